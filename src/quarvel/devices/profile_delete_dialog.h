#pragma once

#include "src/quarvel/record/profile_table.h"

#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace quarvel {

// What the profile delete dialog needs of the main window.
class ProfileDialogHost {
public:
    virtual ~ProfileDialogHost() = default;
    // The dialog holds the main window (and with it every device window) while it is shown.
    virtual void setMainWindowEnabled(bool enabled) = 0;
    virtual ProfileTable& profiles() = 0;
    // Every open device window takes the list and selects its first item.
    virtual void shareProfileList(const QStringList& names) = 0;
};

// TForm8: the profile delete dialog, made once at start-up and hidden until a device window's
// delete button shows it. It has no parent, so that disabling the main window leaves it usable.
class TForm8 : public QWidget {
    Q_OBJECT
public:
    explicit TForm8(ProfileDialogHost& host);

    // Shows the dialog with a window's profile list, its chosen item preselected.
    void showFor(const QStringList& names, int chosen);

    void FormShow();
    void FormClose();
    void Button1Click();
    void Button2Click();

    QLabel* Label1;  // Label1: "Select the profile to delete"
    QComboBox* cbNameProff;
    QPushButton* Button1;  // Button1: delete
    QPushButton* Button2;  // Button2: cancel

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    ProfileDialogHost& host_;
};

}  // namespace quarvel
