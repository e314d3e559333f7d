/*
 * Runs the serial port and the device search. Opening sets the port name and speed, enables the
 * link, clears the device windows, then starts the 10 ms search timer and a bus scan. Each timer
 * tick shows the scan progress; on a find it waits for the thread to end and identifies the
 * device. When a scan ends without a find, it starts another, first reopening the port at the next
 * speed if the automatic item is selected. Every stop and restart of the scan thread goes through
 * waitForScanThread, which keeps serving events and sets waitingForScanThread_ so that timer ticks
 * do nothing meanwhile.
 */
#include "src/quarvel/window/main_window.h"

#include "src/quarvel/window/category_panel.h"

#include "platform/gui/controls.h"
#include "platform/serial_port.h"
#include "src/protocols/sensor/uart_speed.h"
#include "src/quarvel/lang/caption_numbers.h"
#include "src/quarvel/lang/caption_table.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <thread>

namespace quarvel {

namespace {

// Time for the reading thread and a running scan to let go of the port.
constexpr auto kPortSettleTime = std::chrono::milliseconds(500);

}  // namespace

QString TForm1::statusText() const { return StatusPanel0->text(); }

void TForm1::FillComPortList()
{
    cbComPort->clear();
    for (const std::string& path : platform::listSerialPorts())
        cbComPort->addItem(QString::fromStdString(path));
    // With no ports found, nothing is selected and the name passed to the link is empty.
    if (cbComPort->count() > 0)
        cbComPort->setCurrentIndex(0);
}

void TForm1::FillSpeedList()
{
    cbSpeedCOMPort->clear();
    platform::addSpeedItems(cbSpeedCOMPort, sensor::kUartSpeeds);
    cbSpeedCOMPort->addItem(captionText(caption::kAutoSpeedItem));
    // OpenComPort treats indices below kAutoSpeedIndex as entries of kUartSpeeds and
    // kAutoSpeedIndex as the automatic cycle, so the automatic item relies on coming right after
    // the speed items.
    cbSpeedCOMPort->setCurrentIndex(kDefaultSpeedIndex);
}

void TForm1::lbLoadItemCOMClick() { FillComPortList(); }

bool TForm1::OpenComPort()
{
    // Any scan is stopped before the link's speed is changed or the link is enabled.
    endScanDevThread();
    const int index = cbSpeedCOMPort->currentIndex();
    // For example, index 0 takes kUartSpeeds[0]. An index of -1 (an empty list) or one above the
    // automatic item leaves SpeedPort as it was.
    if (index >= 0 && index < kAutoSpeedIndex)
        handlerCommand1().SpeedPort = sensor::kUartSpeeds[static_cast<size_t>(index)];
    else if (index == kAutoSpeedIndex)
        NextAutoSpeed();
    handlerCommand1().SetComEnabled(true);
    return handlerCommand1().Conected();
}

bool TForm1::CloseComPort()
{
    endScanDevThread();
    handlerCommand1().SetComEnabled(false);
    // The 500 ms wait comes before the link's state is read and returned.
    std::this_thread::sleep_for(kPortSettleTime);
    return handlerCommand1().Conected();
}

void TForm1::NextAutoSpeed()
{
    // The bar is shown only when a cycle restarts; each call advances to the next speed and its
    // progress value.
    if (autoSpeed_.AutoSpeedRestart)
        ProgressBar2->show();
    const AutoSpeedState::Pick pick = autoSpeed_.next();
    handlerCommand1().SpeedPort = pick.speed;
    ProgressBar2->setValue(pick.progress);
}

void TForm1::setPortControlsForOpenPort(bool open)
{
    for (QWidget* w : std::initializer_list<QWidget*> {cbComPort, cbSpeedCOMPort, lbLoadItemCOM, lbOpenCom})
        w->setEnabled(!open);
    // Open stays disabled while the port is open, and the Port menu's radio mark follows the
    // state.
    N8->setEnabled(!open);
    (open ? N8 : N9)->setChecked(true);
    lbCloseCom->setEnabled(open);
}

void TForm1::lbOpenComClick()
{
    THandlerCommand1& link = handlerCommand1();
    // The name is taken from the combo's text, so a typed name is used as well as a listed one.
    link.SetComName(cbComPort->currentText().toStdString());
    OpenComPort();
    link.DeleyTimeMs = 500;
    if (link.Conected()) {
        StatusPanel0->setText(captionText(caption::kPortOpened));
        // Old windows are freed before the scan, so the found device gets a fresh window.
        freeDeviceWindows();
        setPortControlsForOpenPort(true);
        TimerSelectDevise->start();
        StartScanDevThread(ScanMode::ScanBus);
    } else {
        StatusPanel0->setText(captionText(caption::kPortNotOpened));
        // Lack of rights is the one failure the fitter can mend himself: name the fix.
        if (link.lastOpenResult() == platform::OpenResult::NoPermission)
            dialogs_.showMessageText(
                QString::fromStdString(platform::describeOpenResult(link.lastOpenResult(), link.GetComName())));
    }
    // The watcher is started whether the port opened or not. It is created only once and lives
    // until stopThreads stops it.
    StartErrorWatcher();
}

void TForm1::lbCloseComClick()
{
    // Sensors are released first, while the port may still be open.
    releaseSensorFromWindows();
    if (handlerCommand1().Conected()) {
        CloseComPort();
        StatusPanel0->setText(captionText(caption::kPortClosed));
        cpRefCOMPort->setCollapsed(false);
    }
    // Also when a reopen of the automatic cycle failed: the panel never stays locked.
    setPortControlsForOpenPort(false);
    autoSpeed_.reset();
    ProgressBar2->hide();
    freeDeviceWindows();
    for (CategoryPanel* panel : {cpFindDevise, cpTypeDevise, cpRefLitrToBit, cpHelpFMSScale, cpImegProbe,
                                 cpControlFileTar}) {
        panel->hide();
        panel->setCollapsed(true);
        panel->setEnabled(true);
    }
    // The next window's read all sets the boxes from its own sensor, and their handlers must run then.
    for (QCheckBox* box : {cbFMSScale, cbFullScale1, cbLiterToBit}) {
        const QSignalBlocker quiet(box);
        box->setChecked(false);
    }
    TimerSelectDevise->stop();
    // scanThread_ stays set after a run ends, so this runs whenever any scan was ever started, and
    // it adds a further 500 ms wait.
    if (scanThread_) {
        endScanDevThread();
        std::this_thread::sleep_for(kPortSettleTime);
    }
}

void TForm1::TimerSelectDeviseTimer()
{
    // Waiting for the previous scan thread serves events, this timer's among them.
    if (waitingForScanThread_ || !scanThread_)
        return;
    // Each tick shows the search panel and copies the number of addresses tried into ProgressBar1.
    cpFindDevise->show();
    cpFindDevise->setCollapsed(false);
    ProgressBar1->setValue(scanThread_->AddressesTried());
    if (scanThread_->Found()) {
        TimerSelectDevise->stop();
        // The scan ends right after its find; identification must not share the link with it.
        waitForScanThread();
        // The identity text is read only after the thread has finished.
        IdentifyDevice(scanThread_->IdentityText());
        cpFindDevise->hide();
        cpFindDevise->setCollapsed(true);
        return;
    }
    if (scanThread_->finished()) {
        // On the automatic item, CloseComPort and then OpenComPort (which calls NextAutoSpeed)
        // move on to the next speed before the new scan starts.
        if (cbSpeedCOMPort->currentIndex() == kAutoSpeedIndex) {
            CloseComPort();
            // A port that does not reopen (an adapter pulled out) is shown; the cycle goes on.
            StatusPanel0->setText(captionText(OpenComPort() ? caption::kPortOpened : caption::kPortNotOpened));
        }
        StartScanDevThread(ScanMode::ScanBus);
    }
}

void TForm1::endScanDevThread()
{
    if (!scanThread_)
        return;
    // terminate only asks the thread to stop; the wait below is what blocks until it has ended.
    scanThread_->terminate();
    waitForScanThread();
}

void TForm1::waitForScanThread()
{
    waitingForScanThread_ = true;
    while (!scanThread_->finished()) {
        // User input is excluded, so clicks and key presses are not handled in the middle of the
        // wait, while the other events, including the thread's synchronised calls, are still
        // served.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // waitFor runs after finished() reports true, completing the thread's end before
    // waitingForScanThread_ is cleared.
    scanThread_->waitFor();
    waitingForScanThread_ = false;
}

void TForm1::StartScanDevThread(ScanMode mode, ScanProcedure procedure)
{
    // The previous run is waited for and its object destroyed before a new one is built on the
    // same link.
    if (scanThread_) {
        waitForScanThread();
        scanThread_.reset();
    }
    scanThread_ = std::make_unique<TScanDevThread>(handlerCommand1());
    scanThread_->Mode = mode;
    scanThread_->start(std::move(procedure));
}

void TForm1::StartErrorWatcher()
{
    // The watcher is made only once; later calls find it and do nothing.
    if (!linkWatcher_)
        linkWatcher_ = std::make_unique<TErrorConnectDev>(handlerCommand1(), this, *this);
}

void TForm1::showLinkError() { dialogs_.showMessageText(captionText(caption::kReadWriteError)); }

}  // namespace quarvel
