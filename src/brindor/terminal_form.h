#pragma once

#include <QWidget>

#include <functional>

class QPlainTextEdit;
class QPushButton;

// The terminal window: every frame Brindor sends or receives, in hexadecimal.
namespace Terminal_U {

class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget* mainForm);

    QPlainTextEdit* Memo1 = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* Button2 = nullptr;

    // Traced also while the window is hidden.
    void addLine(const QString& line);

    // Run when the fitter closes the window (the main form unchecks its menu item).
    std::function<void()> onClosed;

    void FormShow();
    void Button2Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* mainForm_;
};

}  // namespace Terminal_U
