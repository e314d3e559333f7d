#pragma once

#include "src/brindor/core/page_views.h"

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace brindor {

// Load_U.TForm2: the progress of a zero or reference search and of the probe-length estimate. The
// main form takes no input while it is shown; closing it (its button, Esc, the window's close)
// ends the procedure.
class TForm2 : public QDialog, public ProgressView {
    Q_OBJECT
public:
    explicit TForm2(QWidget* mainForm);

    // The procedure's end when the fitter closes the window (the core hides it).
    std::function<void()> onClose;

    QLabel* lbComent = nullptr;
    QLabel* lbSprob = nullptr;  // the attempt
    QProgressBar* ProgressBar = nullptr;
    QPushButton* bbForm2Censel = nullptr;

    // ProgressView
    void showProgress(const QString& caption, const QString& comment, int maximum) override;
    void setProgressPosition(int position) override;
    void setAttemptLabel(const QString& text) override;
    void hideProgress() override;
    bool progressShown() const override;

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void bbForm2CenselClick();
};

}  // namespace brindor
