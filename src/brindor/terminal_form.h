#pragma once

#include <QWidget>

#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace brindor {

// TForm3: the terminal window: every frame Brindor sends or receives, in hexadecimal.
class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget* mainForm);

    QPlainTextEdit* Memo1 = nullptr;  // the trace
    QWidget* Panel1 = nullptr;         // the bottom panel
    QPushButton* Button2 = nullptr;    // "Clear"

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

}  // namespace brindor
