#pragma once

#include <QPointer>
#include <QWidget>

#include <cstddef>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quarvel {

// What the KM dialogs need of the main window: they hold it (and with it the KM window) while
// they are shown.
class KmDialogHost {
public:
    virtual ~KmDialogHost() = default;
    virtual void setMainWindowEnabled(bool enabled) = 0;
};

// The KM window's table page as the point editor edits it.
class PointEditorTarget {
public:
    virtual ~PointEditorTarget() = default;
    // The volume typed for the point handed over: taken or refused, then the page redrawn.
    virtual void applyPointVolume(size_t point, const QString& text) = 0;
};

// TForm11: the point editor, made once at start-up and hidden until a KM window's grid menu shows
// it. It has no parent, so that disabling the main window leaves it usable.
class TForm11 : public QWidget {
    Q_OBJECT
public:
    explicit TForm11(KmDialogHost& host);

    // Edits the volume of a point of the page: its code N and volume as the grid shows them.
    // `page` is the target as a widget, so that a page gone meanwhile is never called.
    void showFor(QWidget* page, PointEditorTarget& target, size_t point, const QString& codeN,
                 const QString& volume);

    void FormShow();
    void FormClose();
    void bbOkClick();
    void bbCloseClick();

    QLabel* Label1;  // Label1: "Code N"
    QLineEdit* edCodeN;
    QLabel* Label2;  // Label2: "Volume in liters"
    QLineEdit* edFuelVolume;
    QPushButton* bbOk;
    QPushButton* bbClose;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    KmDialogHost& host_;
    QPointer<QWidget> page_;
    PointEditorTarget* target_ = nullptr;
    size_t point_ = 0;
};

}  // namespace quarvel
