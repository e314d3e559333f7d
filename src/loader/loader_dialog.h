#pragma once

#include "src/loader/core/action_hand_over.h"
#include "src/loader/core/boot_link.h"
#include "src/loader/core/loader_actions.h"
#include "src/loader/core/loader_view.h"
#include "src/loader/core/loader_worker.h"

#include <QDialog>
#include <QStringList>

#include <atomic>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The text after the program's name on the command line, unchanged: the initial module file name.
QString initialModuleFileName(const QStringList& arguments);

// LQ25_AppLoader's only window. It stores each press for the worker, which runs the actions and
// reaches the controls, message boxes and file dialogs through blocking calls onto this thread.
class LoaderDialog : public QDialog, public loader::LoaderView {
    Q_OBJECT

public:
    explicit LoaderDialog(const QString& initialModuleFile, QWidget* parent = nullptr);
    ~LoaderDialog() override;

    // A command of the dialog by its control id: an action press, "Stop" or "Exit".
    void LoaderDlgProc(int command);
    void LoaderDisableActions();
    void LoaderEnableActions();
    void LoaderCenterDialog();

    // The close box and Escape are "Exit".
    void reject() override;

    loader::LoaderInputs readInputs() override;
    void showInfo(const loader::BootInfoTexts& texts) override;
    void showStatus(const std::string& text, const std::string& percent) override;
    void setModuleFileName(const std::string& path) override;
    std::optional<std::string> askModuleFile(const std::string& initialFolder) override;
    std::optional<std::string> askBackupFile(const std::string& initialPath) override;
    bool confirmReplace(const std::string& path) override;
    void showError(const std::string& text) override;
    void setActionsEnabled(bool enabled) override;
    void postExit() override;

private:
    void buildLayout();
    void fillPortList();
    QList<QPushButton*> actionButtons() const;

    QComboBox* portCombo = nullptr;
    QPushButton* findButton = nullptr;
    QLineEdit* addressEdit = nullptr;
    QPushButton* stopButton = nullptr;
    QLineEdit* fileNameEdit = nullptr;
    QPushButton* browseButton = nullptr;
    QPushButton* loadButton = nullptr;
    QPushButton* saveCalibrationButton = nullptr;
    QPushButton* saveConfigurationButton = nullptr;
    QPushButton* activateButton = nullptr;
    QPushButton* exitButton = nullptr;
    QLabel* deviceTypeText = nullptr;
    QLabel* serialNumberText = nullptr;
    QLabel* bootVersionText = nullptr;
    QLabel* appVersionText = nullptr;
    QLabel* requiredBootVersionText = nullptr;
    QLabel* statusText = nullptr;
    QLabel* percentText = nullptr;

    loader::ActionHandOver ActionEvent;
    loader::BootLink link_;
    loader::LoaderActions actions_;
    std::unique_ptr<loader::LoaderWorker> worker_;
    // Set while the dialog is destroyed: the worker's calls then show nothing more.
    std::atomic<bool> closing_ {false};
};
