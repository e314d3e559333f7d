/*
 * Builds the loader's fixed-size window and implements the view for the worker thread. Presses go
 * into the hand-over as control ids. The worker takes them and calls back into the dialog through
 * callOnThreadOf, which runs each call on the dialog's thread while the worker waits. closing_
 * keeps those calls from showing anything while the destructor waits for the worker. Exit either
 * ends the dialog once the worker has ended or posts the exit and waits for postExit to bring it
 * back.
 */
#include "src/loader/loader_dialog.h"

#include "src/loader/core/boot_errors.h"

#include "platform/gui/controls.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/named.h"
#include "platform/sync_call.h"
#include "platform/serial_port.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

// Both file dialogs list only ".q25" files.
const QString kModuleFilter = QStringLiteral("Orsana LQ25 Module (.q25) (*.q25)");
// Most characters the file name field accepts.
constexpr int kFileNameLimit = 1280;
// How long an Exit press waits for the worker to end before handing it the exit instead.
constexpr int kExitWaitMs = 100;
constexpr int kSunken = QFrame::Panel | QFrame::Sunken;

// Dialog units of the dialog's font: a quarter of the average character width across and an
// eighth of the character height down.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font)
    {
        const QFontMetrics fm(font);
        const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        // Rounds the average width of the 52 letters to the nearest pixel: an advance of 290 gives
        // (290 + 26) / 52 = 6.
        baseX_ = (fm.horizontalAdvance(letters) + 26) / 52;
        baseY_ = fm.height();
    }
    QRect rect(int left, int top, int width, int height) const
    {
        return {x(left), y(top), x(width), y(height)};
    }
    // With a base of 6, 263 units are 263 * 6 / 4 = 394 pixels.
    int x(int units) const { return units * baseX_ / 4; }
    // With a height of 13, 311 units are 311 * 13 / 8 = 505 pixels.
    int y(int units) const { return units * baseY_ / 8; }

private:
    int baseX_ = 6;
    int baseY_ = 13;
};

QString toQt(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Joins the arguments after the program's name with spaces: "My" and "File.q25" give "My
// File.q25"; no arguments give an empty name.
QString initialModuleFileName(const QStringList& arguments) { return arguments.mid(1).join(QLatin1Char(' ')); }

LoaderDialog::LoaderDialog(const QString& initialModuleFile, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      link_([this] { return ActionEvent.isSignalled(); }),
      actions_(link_, *this, QCoreApplication::applicationDirPath().toStdString())
{
    buildLayout();
    fillPortList();
    fileNameEdit->setMaxLength(kFileNameLimit);
    // The address field starts at 255.
    addressEdit->setText(QStringLiteral("255"));
    if (!initialModuleFile.isEmpty())
        fileNameEdit->setText(initialModuleFile);
    LoaderCenterDialog();

    // The worker needs the actions, the view and the hand-over, all built by now.
    worker_ = std::make_unique<loader::LoaderWorker>(actions_, *this, ActionEvent);
    // Without a worker no press can be served, so the action buttons stay disabled and the error
    // box is shown at once.
    if (!worker_->start()) {
        worker_.reset();
        LoaderDisableActions();
        actions_.LoaderShowError(loader::kUnknownError);
    }
}

LoaderDialog::~LoaderDialog()
{
    if (!worker_)
        return;
    // Destroyed without the exit hand-over: end the worker, serving its calls meanwhile.
    closing_ = true;
    ActionEvent.post(loader::kExitCommand);
    // Serving events while polling lets the worker's blocking calls onto this thread finish, so it
    // can reach the exit.
    while (!worker_->waitEnded(10))
        QCoreApplication::processEvents();
    // The port is closed once the worker can no longer use it.
    link_.BootClosePort();
}

void LoaderDialog::buildLayout()
{
    setWindowTitle(QStringLiteral("LQ25_AppLoader"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    const DialogUnits du(font());
    setFixedSize(du.x(263), du.y(311));

    const auto label = [&](const QString& text, int left, int top, int width) {
        auto* l = new QLabel(text, this);
        l->setGeometry(du.rect(left, top, width, 9));
        return l;
    };
    const auto field = [&](const char* name, int left, int top, int width, int height, int frameStyle) {
        auto* f = platform::named<QLabel>(name, this);
        f->setFrameStyle(frameStyle);
        f->setGeometry(du.rect(left, top, width, height));
        return f;
    };
    const auto button = [&](const char* name, const QString& text, int id, QRect rect) {
        auto* b = platform::named<QPushButton>(name, text, this);
        // Only the Find button is the default, so Enter presses Find.
        b->setAutoDefault(false);
        b->setGeometry(rect);
        // Every button, Exit included, goes through LoaderDlgProc with its control id.
        connect(b, &QPushButton::clicked, this, [this, id] { LoaderDlgProc(id); });
        return b;
    };

    auto* deviceGroup = new QGroupBox(QStringLiteral("Device Settings"), this);
    deviceGroup->setGeometry(du.rect(7, 76, 246, 104));
    auto* fileGroup = new QGroupBox(this);
    fileGroup->setGeometry(du.rect(7, 186, 246, 96));

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(32, 32));
    // The icon is placed in units but sized in pixels, 32 by 32.
    icon->setGeometry(du.x(7), du.y(7), 32, 32);
    label(QStringLiteral("LQ25_AppLoader 1.0: firmware modules for the Orsana LQ25"), 35, 12, 215);

    label(QStringLiteral("COM-Port:"), 13, 36, 43);
    portCombo = platform::editableCombo("portCombo", this);
    // Ports are device paths (/dev/ttyUSB0 and longer): the list may be wider than the field.
    portCombo->view()->setMinimumWidth(du.x(110));
    portCombo->setGeometry(du.rect(57, 33, 62, 13));
    findButton = button("findButton", QStringLiteral("Find / Get Info"), loader::kFindButton, du.rect(123, 32, 116, 14));
    findButton->setDefault(true);

    label(QStringLiteral("485 N:"), 13, 56, 43);
    addressEdit = platform::named<QLineEdit>("addressEdit", this);
    addressEdit->setGeometry(du.rect(57, 55, 49, 12));
    stopButton = button("stopButton", QStringLiteral("Stop"), loader::kStopButton, du.rect(123, 54, 116, 14));

    label(QStringLiteral("Device Type:"), 17, 92, 90);
    label(QStringLiteral("Serial Number:"), 17, 110, 90);
    label(QStringLiteral("BOOT Version (Date):"), 17, 126, 90);
    label(QStringLiteral("APP Version (Date):"), 17, 145, 90);
    label(QStringLiteral("Required BOOT Version:"), 17, 162, 90);
    deviceTypeText = field("deviceTypeText", 109, 90, 131, 12, kSunken);
    serialNumberText = field("serialNumberText", 109, 108, 131, 12, kSunken);
    bootVersionText = field("bootVersionText", 109, 126, 131, 12, kSunken);
    appVersionText = field("appVersionText", 109, 142, 131, 12, kSunken);
    requiredBootVersionText = field("requiredBootVersionText", 109, 159, 131, 12, kSunken);

    label(QStringLiteral("Filename :"), 15, 198, 66);
    fileNameEdit = platform::named<QLineEdit>("fileNameEdit", this);
    fileNameEdit->setGeometry(du.rect(83, 196, 161, 14));
    browseButton = button("browseButton", QStringLiteral("Browse File"), loader::kBrowseFileButton, du.rect(13, 217, 74, 14));
    loadButton = button("loadButton", QStringLiteral("Load module into device"), loader::kLoadModuleButton,
                        du.rect(97, 217, 147, 14));
    saveCalibrationButton = button("saveCalibrationButton", QStringLiteral("Save Calibration"),
                                   loader::kSaveCalibrationButton, du.rect(14, 239, 113, 14));
    saveConfigurationButton = button("saveConfigurationButton", QStringLiteral("Save Configuration"),
                                     loader::kSaveConfigurationButton, du.rect(133, 238, 111, 14));
    activateButton = button("activateButton", QStringLiteral("Activate Application"), loader::kActivateButton,
                            du.rect(14, 260, 230, 14));

    label(QStringLiteral("Status :"), 13, 293, 31);
    statusText = field("statusText", 45, 293, 102, 11, QFrame::Box);
    percentText = field("percentText", 151, 293, 28, 11, QFrame::Box);
    exitButton = button("exitButton", QStringLiteral("Exit"), loader::kExitCommand, du.rect(195, 290, 50, 14));

    QWidget* tabOrder[] = {portCombo, findButton, addressEdit, stopButton, fileNameEdit, browseButton,
                           loadButton, saveCalibrationButton, saveConfigurationButton, activateButton, exitButton};
    // Chains each control to the next, in the array's order.
    for (size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void LoaderDialog::fillPortList()
{
    for (const std::string& port : platform::listSerialPorts())
        if (loader::BootLink::BootPortExists(port))
            portCombo->addItem(toQt(port));
    // An empty list selects nothing and leaves the field blank.
    portCombo->setCurrentIndex(portCombo->count() > 0 ? 0 : -1);
}

QList<QPushButton*> LoaderDialog::actionButtons() const
{
    // Stop and Exit are left out, so they stay enabled while an action runs.
    return {findButton, loadButton, browseButton, saveConfigurationButton, saveCalibrationButton, activateButton};
}

void LoaderDialog::LoaderDisableActions()
{
    for (QPushButton* b : actionButtons())
        b->setEnabled(false);
}

void LoaderDialog::LoaderEnableActions()
{
    for (QPushButton* b : actionButtons())
        b->setEnabled(true);
}

void LoaderDialog::LoaderCenterDialog()
{
    // Centred on the primary screen; without a screen the window is not moved.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect desktop = screen->geometry();
    move(desktop.x() + (desktop.width() - width()) / 2, desktop.y() + (desktop.height() - height()) / 2);
}

void LoaderDialog::LoaderDlgProc(int command)
{
    if (command != loader::kExitCommand) {
        // Presses made when there is no worker are dropped; Stop is posted like any other press.
        if (worker_)
            ActionEvent.post(command);
        return;
    }
    // Exit: the worker hands the exit back once it has taken it, and then this finds it ended.
    if (worker_ && !worker_->waitEnded(kExitWaitMs)) {
        ActionEvent.post(loader::kExitCommand);
        return;
    }
    // Resetting joins the thread, and the destructor then finds no worker to end.
    worker_.reset();
    link_.BootClosePort();
    done(0);
}

void LoaderDialog::reject() { LoaderDlgProc(loader::kExitCommand); }

loader::LoaderInputs LoaderDialog::readInputs()
{
    loader::LoaderInputs inputs;
    // The lambda captures `inputs` by reference, which holds because the call returns only after
    // it ran.
    platform::callOnThreadOf(this, [&] {
        inputs.port = portCombo->currentText().toStdString();
        inputs.address = addressEdit->text().toStdString();
        inputs.moduleFile = fileNameEdit->text().toStdString();
    });
    return inputs;
}

void LoaderDialog::showInfo(const loader::BootInfoTexts& texts)
{
    platform::callOnThreadOf(this, [&] {
        deviceTypeText->setText(toQt(texts.deviceType));
        serialNumberText->setText(toQt(texts.serialNumber));
        bootVersionText->setText(toQt(texts.bootVersion));
        appVersionText->setText(toQt(texts.appVersion));
        requiredBootVersionText->setText(toQt(texts.requiredBootVersion));
    });
}

void LoaderDialog::showStatus(const std::string& text, const std::string& percent)
{
    platform::callOnThreadOf(this, [&] {
        statusText->setText(toQt(text));
        percentText->setText(toQt(percent));
    });
}

void LoaderDialog::setModuleFileName(const std::string& path)
{
    platform::callOnThreadOf(this, [&] { fileNameEdit->setText(toQt(path)); });
}

std::optional<std::string> LoaderDialog::askModuleFile(const std::string& initialFolder)
{
    QString chosen;
    platform::callOnThreadOf(this, [&] {
        // While closing, no dialog opens, and the empty name reads as a cancel.
        if (!closing_)
            chosen = platform::askOpenFileName(this, QStringLiteral("Open"), toQt(initialFolder), kModuleFilter);
    });
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.toStdString();
}

std::optional<std::string> LoaderDialog::askBackupFile(const std::string& initialPath)
{
    QString chosen;
    platform::callOnThreadOf(this, [&] {
        if (!closing_)
            chosen = platform::askSaveFileName(this, QStringLiteral("Save As"), toQt(initialPath), kModuleFilter);
    });
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.toStdString();
}

bool LoaderDialog::confirmReplace(const std::string& path)
{
    bool replace = false;
    // While closing the answer is No.
    platform::callOnThreadOf(this, [&] { replace = !closing_ && platform::confirmReplace(this, QStringLiteral("Save As"), toQt(path)); });
    return replace;
}

void LoaderDialog::showError(const std::string& text)
{
    platform::callOnThreadOf(this, [&] {
        // While closing the error is not shown.
        if (!closing_)
            platform::showMessage(this, QMessageBox::Critical, QStringLiteral("Error!"), toQt(text));
    });
}

void LoaderDialog::setActionsEnabled(bool enabled)
{
    platform::callOnThreadOf(this, [&] { enabled ? LoaderEnableActions() : LoaderDisableActions(); });
}

void LoaderDialog::postExit()
{
    // Queued, so the worker does not wait for the dialog. The destructor sets closing_ while it
    // ends the worker itself, and the call is then ignored.
    QMetaObject::invokeMethod(this, platform::HandedOver([this] {
                                  if (!closing_)
                                      LoaderDlgProc(loader::kExitCommand);
                              }),
                              Qt::QueuedConnection);
}
