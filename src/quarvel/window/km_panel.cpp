// The main window's KM panel cpRefLitrToBit and its side of the KM windows' dialogs.
#include "src/quarvel/window/category_panel.h"
#include "src/quarvel/window/main_window.h"

#include "src/quarvel/devices/core/km_panel.h"
#include "src/quarvel/devices/device_window.h"
#include "src/quarvel/devices/km_window.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace quarvel {

// The engineering KM window is the one of kind TForm10; its km() part may be null, which is passed
// on.
KmWindow* TForm1::kmEngineeringWindow() const
{
    DeviceWindow* window = deviceWindowOf(DeviceWindowKind::TForm10);
    return window != nullptr ? window->km() : nullptr;
}

void TForm1::showKmPanel(bool show)
{
    // Showing the panel also unfolds it, and hiding it folds it.
    cpRefLitrToBit->setVisible(show);
    cpRefLitrToBit->setCollapsed(!show);
}

void TForm1::setKmPanelBoxes(bool litresOutput, bool scaleStretching)
{
    // These sets are not blocked, so anything connected to the boxes' changes runs.
    cbLiterToBit->setChecked(litresOutput);
    cbFullScale1->setChecked(scaleStretching);
}

void TForm1::setFullScaleBox(bool checked) { cbFullScale1->setChecked(checked); }

bool TForm1::fullScaleChecked() const { return cbFullScale1->isChecked(); }

bool TForm1::litresChecked() const { return cbLiterToBit->isChecked(); }

void TForm1::showLitresOutput(bool on)
{
    // The blocker suppresses the box's signals for this set, so nothing connected to its change
    // runs.
    const QSignalBlocker quiet(cbLiterToBit);
    cbLiterToBit->setChecked(on);
}

void TForm1::showStartCode(const QString& text) { edOffSetReal->setText(text); }

void TForm1::cbFullScale1Click()
{
    // Without an engineering KM window the click does nothing; the box's new state is handed over.
    if (KmWindow* km = kmEngineeringWindow())
        fullScale1Click(*this, *km, cbFullScale1->isChecked());
}

void TForm1::cbLiterToBitClick()
{
    if (KmWindow* km = kmEngineeringWindow())
        literToBitClick(*this, *km, dialogs_, cbLiterToBit->isChecked());
}

void TForm1::bbResetOffSetClick()
{
    // The reset needs both the KM window and the dialogs, so it is skipped without the window.
    if (KmWindow* km = kmEngineeringWindow())
        resetOffSetClick(*this, *km, dialogs_);
}

void TForm1::showPointEditor(QWidget* page, PointEditorTarget& target, size_t point, const QString& codeN,
                             const QString& volume)
{
    // Without the editor dialog nothing is shown.
    if (Form11 != nullptr)
        Form11->showFor(page, target, point, codeN, volume);
}

void TForm1::preselectLitresPerBit(uint16_t mlPerBit)
{
    // The preselection is skipped when the dialog does not exist.
    if (DialSelLitToDit != nullptr)
        DialSelLitToDit->preselect(mlPerBit);
}

void TForm1::showLitresDialog(QWidget* window, LitresDialogTarget& target)
{
    if (DialSelLitToDit != nullptr)
        DialSelLitToDit->showFor(window, target);
}

void TForm1::releaseSensorFromWindows()
{
    // Each open device window lets go of the sensor; empty slots are skipped.
    for (const QPointer<DeviceWindow>& window : deviceWindows_)
        if (window != nullptr)
            window->releaseSensor();
}

}  // namespace quarvel
