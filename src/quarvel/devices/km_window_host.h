#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

class QWidget;

namespace quarvel {

class LitresDialogTarget;
class PointEditorTarget;

// What the KM windows need of the main window beyond every device window's host: its KM panel
// cpRefLitrToBit and the two dialogs the KM table page opens.
class KmWindowHost {
public:
    virtual ~KmWindowHost() = default;

    // cpRefLitrToBit shown and expanded (true), or hidden and collapsed.
    virtual void showKmPanel(bool show) = 0;
    // Read all: cbLiterToBit := litres output, then cbFullScale1 := scale stretching; a box whose
    // state changes runs its handler.
    virtual void setKmPanelBoxes(bool litresOutput, bool scaleStretching) = 0;
    // cbFullScale1 set by the scale page's box; its handler runs when the state changes.
    virtual void setFullScaleBox(bool checked) = 0;
    virtual bool fullScaleChecked() const = 0;
    virtual bool litresChecked() const = 0;
    // cbLiterToBit shows the state given without running its handler.
    virtual void showLitresOutput(bool on) = 0;
    // edOffSetReal: the start code as the scale page shows it.
    virtual void showStartCode(const QString& text) = 0;

    // TForm11 on a point of the page.
    virtual void showPointEditor(QWidget* page, PointEditorTarget& target, size_t point, const QString& codeN,
                                 const QString& volume) = 0;
    // TDialSelLitToDit: its list preselected from a table's division price, then shown for the window.
    virtual void preselectLitresPerBit(uint16_t mlPerBit) = 0;
    virtual void showLitresDialog(QWidget* window, LitresDialogTarget& target) = 0;
};

}  // namespace quarvel
