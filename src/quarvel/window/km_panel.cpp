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

KmWindow* TForm1::KmEngineeringWindow() const
{
    DeviceWindow* window = DeviceWindowOf(DeviceWindowKind::TForm10);
    return window != nullptr ? window->Km() : nullptr;
}

void TForm1::ShowKmPanel(bool show)
{
    cpRefLitrToBit->setVisible(show);
    cpRefLitrToBit->SetCollapsed(!show);
}

void TForm1::SetKmPanelBoxes(bool litresOutput, bool scaleStretching)
{
    cbLiterToBit->setChecked(litresOutput);
    cbFullScale1->setChecked(scaleStretching);
}

void TForm1::SetFullScaleBox(bool checked) { cbFullScale1->setChecked(checked); }

bool TForm1::FullScaleChecked() const { return cbFullScale1->isChecked(); }

bool TForm1::LitresChecked() const { return cbLiterToBit->isChecked(); }

void TForm1::ShowStartCode(const QString& text) { edOffSetReal->setText(text); }

void TForm1::cbFullScale1Click()
{
    if (KmWindow* km = KmEngineeringWindow())
        FullScale1Click(*this, *km, cbFullScale1->isChecked());
}

void TForm1::cbLiterToBitClick()
{
    if (KmWindow* km = KmEngineeringWindow())
        LiterToBitClick(*this, *km, cbLiterToBit->isChecked());
}

void TForm1::bbResetOffSetClick()
{
    if (KmWindow* km = KmEngineeringWindow())
        ResetOffSetClick(*this, *km, dialogs_);
}

void TForm1::ShowPointEditor(QWidget* page, PointEditorTarget& target, size_t point, const QString& codeN,
                             const QString& volume)
{
    if (Form11 != nullptr)
        Form11->ShowFor(page, target, point, codeN, volume);
}

void TForm1::PreselectLitresPerBit(uint16_t mlPerBit)
{
    if (DialSelLitToDit != nullptr)
        DialSelLitToDit->Preselect(mlPerBit);
}

void TForm1::ShowLitresDialog(QWidget* window, LitresDialogTarget& target)
{
    if (DialSelLitToDit != nullptr)
        DialSelLitToDit->ShowFor(window, target);
}

void TForm1::ReleaseSensorFromWindows()
{
    for (const QPointer<DeviceWindow>& window : deviceWindows_)
        if (window != nullptr)
            window->ReleaseSensor();
}

}  // namespace quarvel
