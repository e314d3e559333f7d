#include "src/brindor/main_form.h"

#include "src/brindor/monitor_form.h"

#include "src/brindor/pages/general_page.h"
#include "src/brindor/texts/ui_text_ids.h"
#include "src/brindor/texts/ui_texts.h"

#include "platform/serial_port.h"
#include "src/protocols/sensor/uart_speed.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

#include <array>

// The main form's port: the port list, opening and closing it with what the form shows meanwhile,
// and the modem lines.
namespace brindor {

namespace {

// cbSpeedCom lists the sensor's speeds: each item selects the port component's value of its rate (a
// rate the component does not name stops the build).
constexpr auto kSpeeds = [] {
    std::array<TBaudRate, sensor::kUartSpeeds.size()> rates {};
    for (size_t i = 0; i < rates.size(); ++i)
        rates[i] = baudRateOf(sensor::kUartSpeeds[i]).value();
    return rates;
}();

}  // namespace

void TForm1::CreateComPort()
{
    for (const std::string& path : platform::listSerialPorts())
        cbComNum->addItem(QString::fromStdString(path));
}

void TForm1::Button1Click()
{
    cbComNum->clear();
    CreateComPort();
    cbComNum->setCurrentIndex(0);
    cbComNum->setFocus();
}

bool TForm1::PortStart()
{
    FPort.Close();
    const QString port = cbComNum->currentText().trimmed();
    if (!port.isEmpty())
        FPort.setComNumber(port.toStdString());
    const int speed = cbSpeedCom->currentIndex();
    if (speed >= 0 && speed < static_cast<int>(std::size(kSpeeds))) {
        FPort.ComProp.BaudRate = kSpeeds[speed];
    } else {
        FPort.ComProp.BaudRate = kSpeeds[kFactorySpeedIndex];
        cbSpeedCom->setCurrentIndex(kFactorySpeedIndex);
    }
    FPort.Open();
    const QString name = QString::fromStdString(FPort.ComNumber());
    if (FPort.Connected()) {
        // The port is a device path, which names itself: no "COM port #" before it.
        showPortState(name + uiText(texts::PortOpenedTail));
    } else {
        // Closing writes "Port closed" to the same panel, so the failure is shown after it.
        COM2Click();
        showPortState(uiTextBeforePath(texts::PortOpenFailed, name));
        if (FPort.lastOpenResult() == platform::OpenResult::NoPermission)
            showMessage(QString::fromStdString(platform::describeOpenResult(FPort.lastOpenResult(), FPort.ComNumber())));
    }
    FPort.setReadActive(true);
    return FPort.Connected();
}

void TForm1::PortStop()
{
    FPort.Close();
    showPortState(uiText(texts::PortClosed));
}

void TForm1::showPortState(const QString& text)
{
    StatusPanels[0]->setText(text);
    // The form keeps to its status bar's set minimum width, not to what the panels need: that
    // minimum follows the bar's layout, brought up to date with the text first.
    statusBar()->layout()->activate();
    statusBar()->setMinimumWidth(statusBar()->minimumSizeHint().width());
}

void TForm1::COM1Click()
{
    machine->TimerStart.setInterval(200);
    sInd->show();
    if (cbComNum->currentText().trimmed().isEmpty()) {
        showMessage(uiText(texts::NoPortChosen));
        activateWindow();
        return;
    }
    if (!PortStart())
        return;
    COM1->setEnabled(false);
    COM2->setEnabled(true);
    machine->TimerStart.start();
    cbComNum->setEnabled(false);
    TabSheet1->bbNewAdres->setEnabled(true);
    TabSheet1->bbConnect->setEnabled(true);
    showPageControl(true);
    N6->setEnabled(true);
    bbDublComOpen->setEnabled(false);
    bbDublComClose->setEnabled(true);
    machine->TimerWriteDataParam.start();
    monitor->portOpened();
}

void TForm1::COM2Click()
{
    machine->extended.Button10Click();
    PortStop();
    sInd->hide();
    selectPosition(0);
    COM1->setEnabled(true);
    COM2->setEnabled(false);
    cbComNum->setEnabled(true);
    TabSheet1->bbNewAdres->setEnabled(false);
    TabSheet1->bbConnect->setEnabled(false);
    machine->portClosed();
    Animate->hide();
    showPageControl(false);
    machine->TimerStartWindows.start();
    bbDublComOpen->setEnabled(true);
    bbDublComClose->setEnabled(false);
    monitor->portClosed();
}

void TForm1::cbRTSClick() { FPort.ComProp.EnableRTS = cbRTS->isChecked(); }

void TForm1::cbDTRClick() { FPort.ComProp.EnableDTR = cbDTR->isChecked(); }

}  // namespace brindor
