/*
 * Builds the terminal window as a top-level widget with a read-only, unwrapped, fixed-font trace
 * capped in lines and a Clear button; each show places it beside the main form, and closing it
 * runs the owner's callback.
 */
#include "src/brindor/terminal_form.h"

#include <QCloseEvent>
#include <QFont>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brindor {

namespace {

// The trace grows for as long as the program runs; the oldest lines go past this.
constexpr int kMaxLines = 20000;

}  // namespace

// No parent, only the Qt::Window flag, so it is a separate top-level window; the main form is kept
// just to place it.
TForm3::TForm3(QWidget* mainForm) : QWidget(nullptr, Qt::Window), mainForm_(mainForm)
{
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(QString::fromUtf8("Терминальное окно"));
    resize(520, 420);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setMaximumBlockCount(kMaxLines);
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Button2 = new QPushButton(QStringLiteral("Clear"), Panel1);
    Button2->setObjectName(QStringLiteral("Button2"));
    auto* panelLayout = new QHBoxLayout(Panel1);
    panelLayout->addStretch();
    panelLayout->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1, 1);
    layout->addWidget(Panel1);
    connect(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
}

void TForm3::addLine(const QString& line) { Memo1->appendPlainText(line); }

void TForm3::FormShow()
{
    // Its left edge meets the main form's right frame edge at the same top: a main form at x 100
    // with frame width 640 puts it at x 740.
    if (mainForm_)
        move(mainForm_->x() + mainForm_->frameGeometry().width(), mainForm_->y());
}

void TForm3::Button2Click() { Memo1->clear(); }

void TForm3::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TForm3::closeEvent(QCloseEvent* event)
{
    event->accept();  // closing only hides the window
    if (onClosed)
        onClosed();
}

}  // namespace brindor
