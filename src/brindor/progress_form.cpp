/*
 * Shows a modal progress dialog for a procedure that runs elsewhere. It implements ProgressView,
 * so the procedure sets the caption, comment, range, position and attempt label, and hides the
 * window itself through hideProgress. The dialog never closes on its own. Its button, Esc through
 * reject and the window's close button all reach bbForm2CenselClick, which only calls onClose and
 * leaves the window visible until the procedure ends.
 */
#include "src/brindor/progress_form.h"

#include "platform/gui/named.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace brindor {

using platform::named;

TForm2::TForm2(QWidget* mainForm) : QDialog(mainForm)
{
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QString::fromUtf8("Поиск нулевого значения"));
    setWindowModality(Qt::ApplicationModal);
    lbComent = named<QLabel>("lbComent", QString::fromUtf8("Статус поиска нулевого значения"));
    lbSprob = named<QLabel>("lbSprob", QString::fromUtf8("Попытка 1"));
    ProgressBar = named<QProgressBar>("ProgressBar");
    // A starting range only; showProgress replaces it with the procedure's maximum.
    ProgressBar->setRange(0, 20);
    bbForm2Censel = named<QPushButton>("bbForm2Censel");
    lbComent->setBuddy(ProgressBar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbComent);
    layout->addWidget(lbSprob);
    layout->addWidget(ProgressBar);
    layout->addWidget(bbForm2Censel, 0, Qt::AlignHCenter);
    // The dialog keeps the size of its contents and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(bbForm2Censel, &QPushButton::clicked, this, &TForm2::bbForm2CenselClick);
}

void TForm2::showProgress(const QString& caption, const QString& comment, int maximum)
{
    // An empty caption keeps the title that is already shown.
    if (!caption.isEmpty())
        setWindowTitle(caption);
    lbComent->setText(comment);
    // Each procedure starts at zero within its own range, whatever the last one reached.
    ProgressBar->setRange(0, maximum);
    ProgressBar->setValue(0);
    show();
    raise();
    activateWindow();
}

void TForm2::setProgressPosition(int position) { ProgressBar->setValue(position); }

void TForm2::setAttemptLabel(const QString& text) { lbSprob->setText(text); }

void TForm2::hideProgress()
{
    hide();
    // Focus goes back to the main form, which was blocked while this modal dialog was shown.
    if (QWidget* mainForm = parentWidget()) {
        mainForm->activateWindow();
        mainForm->setFocus();
    }
}

bool TForm2::progressShown() const { return isVisible(); }

void TForm2::bbForm2CenselClick()
{
    // Without a handler the button does nothing and the window stays open.
    if (onClose)
        onClose();
}

void TForm2::reject() { bbForm2CenselClick(); }

void TForm2::closeEvent(QCloseEvent* event)
{
    // The procedure decides when the window goes: it hides it as it ends.
    event->ignore();
    bbForm2CenselClick();
}

}  // namespace brindor
