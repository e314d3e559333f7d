/*
 * Identifies the connected sensor and opens the device window for its model. It also holds the
 * main window's report-mode writes and its device-window bookkeeping. IdentifyDevice checks the
 * identity, reads the device information, resolves the model, copies the information into state()
 * and calls makeDeviceWindow. Each failure goes through refuseDevice, which closes the port and
 * shows a caption. deviceWindowCreated records windows by kind; freeDeviceWindows empties that
 * record, and makeDeviceWindow calls it before creating a new window.
 */
#include "src/quarvel/window/main_window.h"

#include "src/quarvel/window/category_panel.h"

#include "src/quarvel/devices/device_window.h"
#include "src/quarvel/devices/device_window_classes.h"
#include "src/quarvel/lang/caption_numbers.h"
#include "src/quarvel/lang/caption_table.h"

#include <QAction>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace quarvel {

namespace {

// Day 0 of the day counts DeviceState keeps.
const QDate kDayCountOrigin(1899, 12, 30);

}  // namespace

void TForm1::IdentifyDevice(const std::string& identity)
{
    THandlerCommand1& link = handlerCommand1();
    // A false ErrorRead means the read of the identity failed, so nothing is decided on it.
    if (!link.ErrorRead)
        return;
    if (!isServedIdentity(identity)) {
        refuseDevice(caption::kUnknownDeviceModel);
        return;
    }
    sensor::DeviceInfo info;
    link.ReadDeviceInfo(info);
    if (!link.ErrorRead || !link.Conected()) {
        // Without its device information the sensor's model and settings are unknown (a closed
        // port skips the request and leaves ErrorRead as it was).
        refuseDevice(caption::kReadWriteError);
        return;
    }
    const std::optional<sensor::SensorModel> model = modelForIdentity(identity, info.typeByte());
    if (!model) {
        refuseDevice(caption::kUnknownDeviceModel);
        return;
    }
    DeviceState& state = this->state();
    state.ManufactureDate = info.manufactureDate;
    state.SerialNumber = info.serialNumber;
    state.TypeByte = info.typeByte();
    state.FirmwareVersion = info.firmwareVersion();
    state.InfoByte11 = info.raw[11];
    state.InfoByte12 = info.raw[12];
    // Little-endian word from bytes 13 and 14; e.g. 0x34 and 0x12 give 0x1234.
    state.InfoWord13 = static_cast<uint16_t>(info.raw[13] | (info.raw[14] << 8));
    state.Address = info.netAddress();
    state.PeriodAuto = info.periodAuto();
    state.ModeA = info.reportModeA();
    makeDeviceWindow(*model);
    // Both views are checked because the window made or kept is of the view N5 chose.
    if (deviceWindowOf(windowFor(*model, View::Normal).kind) != nullptr
        || deviceWindowOf(windowFor(*model, View::Engineering).kind) != nullptr)
        cpRefCOMPort->setCollapsed(true);
}

void TForm1::refuseDevice(int captionEntry)
{
    lbCloseComClick();
    dialogs_.showMessageText(captionText(captionEntry));
}

void TForm1::makeDeviceWindow(sensor::SensorModel model)
{
    // A window of the chosen kind that already exists is kept; nothing is freed, created or
    // re-captioned.
    const DeviceWindowRow& choice = windowFor(model, N5->isChecked() ? View::Engineering : View::Normal);
    if (deviceWindowOf(choice.kind) != nullptr)
        return;
    // Every recorded device window is freed before the new one is created.
    freeDeviceWindows();
    DeviceWindow* window = createDeviceWindow(choice.kind, *this);
    window->setWindowTitle(QString::fromLatin1(choice.caption));
    // No border icons: the fitter cannot close or shrink a device window.
    QMdiSubWindow* frame = MdiArea->addSubWindow(window, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    frame->setObjectName(QString::fromLatin1(choice.className) + QStringLiteral("Frame"));
    frame->showMaximized();
    // Captions are applied after the window is added, so the new window gets them too.
    ApplyLanguage();
}

void TForm1::deviceWindowCreated(DeviceWindow* window)
{
    // The slot is indexed by the window's kind; QPointer reads as null once the window is deleted.
    deviceWindows_[static_cast<size_t>(window->row().kind)] = window;
}

void TForm1::freeDeviceWindows()
{
    for (QPointer<DeviceWindow>& window : deviceWindows_) {
        if (window == nullptr)
            continue;
        // A device window's own handler may have closed the port: it goes once that handler returned,
        // and polls no more meanwhile.
        window->stopPolling();
        QWidget* frame = window->parentWidget();
        frame->hide();
        frame->deleteLater();
        // The slot is cleared at once, so deviceWindowOf no longer finds the window while its
        // deletion is pending.
        window = nullptr;
    }
}

bool TForm1::ApplyPReportMode()
{
    handlerCommand1().SetPReportMode(state().ModeA);
    // ErrorWrite is read straight after the set, before any other command can change it.
    return handlerCommand1().ErrorWrite;
}

bool TForm1::ApplyReportMode2()
{
    handlerCommand1().SetReportMode2(state().ModeB);
    return handlerCommand1().ErrorWrite;
}

bool TForm1::ApplyReportMode3()
{
    handlerCommand1().SetReportMode3(state().ModeC);
    return handlerCommand1().ErrorWrite;
}

void TForm1::showDevicePanel(uint32_t serialNumber, std::optional<QString> model, double manufactureDate)
{
    cpTypeDevise->show();
    cpTypeDevise->setCollapsed(false);
    edSN->setText(QString::number(serialNumber));
    if (model)
        edTypeDev->setText(*model);
    // The day count's fraction is dropped; e.g. 45000.7 counts as 45000 days from the origin.
    dtpManuf->setDate(kDayCountOrigin.addDays(static_cast<qint64>(manufactureDate)));
}

void TForm1::showProfileDeleteDialog(const QStringList& names, int chosen)
{
    // Without the dialog nothing is shown.
    if (Form8 != nullptr)
        Form8->showFor(names, chosen);
}

void TForm1::shareProfileList(const QStringList& names)
{
    // Every open device window gets the same list.
    for (const DeviceWindowRow& row : kDeviceWindows)
        if (DeviceWindow* window = deviceWindowOf(row.kind))
            window->setProfileList(names);
}

}  // namespace quarvel
