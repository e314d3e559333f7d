/*
 * Builds two small windows used by the calibration monitor. TForm8 shows the texts of one stored
 * point in selectable labels, and TForm15 takes a new litre value for a point through a masked
 * field. Each window is filled and raised by its show method and reports back only through its
 * std::function callbacks. On any close, each window hides itself before calling onClose, so the
 * object stays alive and is shown again by the next show call.
 */
#include "src/brindor/point_forms.h"

#include "platform/gui/named.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace brindor {

using platform::named;

TForm8::TForm8()
{
    setObjectName(QStringLiteral("TForm8"));
    lbPropertyNummberPoint = named<QLabel>("lbPropertyNummberPoint");
    lbPropertyN = named<QLabel>("lbPropertyN");
    lbVolumeCistern = named<QLabel>("lbVolumeCistern");
    lbPropertyTime = named<QLabel>("lbPropertyTime");
    lbPropertySystemTime = named<QLabel>("lbPropertySystemTime");
    lbPropertyWhoSave = named<QLabel>("lbPropertyWhoSave");
    BitBtn1 = named<QPushButton>("BitBtn1", QStringLiteral("OK"));
    BitBtn1->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    // Selectable labels let the fitter copy a point's values out of the window.
    for (QLabel* label : {lbPropertyNummberPoint, lbPropertyN, lbVolumeCistern, lbPropertyTime, lbPropertySystemTime,
                          lbPropertyWhoSave}) {
        label->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
        layout->addWidget(label);
    }
    layout->addWidget(BitBtn1, 0, Qt::AlignRight);
    // OK and Esc both close the window through closeEvent, so onClose runs whichever way the
    // fitter leaves.
    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);
    new QShortcut(QKeySequence::Cancel, this, this, &QWidget::close);
}

void TForm8::showProperties(const PointPropertiesText& t)
{
    setWindowTitle(t.caption);
    lbPropertyNummberPoint->setText(t.number);
    lbPropertyN->setText(t.level);
    lbVolumeCistern->setText(t.volume);
    lbPropertyTime->setText(t.time);
    lbPropertySystemTime->setText(t.clock);
    lbPropertyWhoSave->setText(t.status);
    show();
    raise();
    activateWindow();
    // With focus on OK, Enter dismisses the window at once.
    BitBtn1->setFocus();
}

void TForm8::closeEvent(QCloseEvent* event)
{
    // Hiding rather than destroying keeps the widgets for the next showProperties; hiding before
    // onClose lets the callback re-enable other windows without this one on top.
    hide();
    if (onClose)
        onClose();
    event->accept();
}

TForm15::TForm15()
{
    setObjectName(QStringLiteral("TForm15"));
    lblavelfuil = named<QLabel>("lblavelfuil");
    meEnterFuil = named<QLineEdit>("meEnterFuil");
    // Four integer digits and two decimals; an empty place reads as "0".
    meEnterFuil->setInputMask(QStringLiteral("9999,99;0"));
    OKBtn = named<QPushButton>("OKBtn", QStringLiteral("OK"));
    OKBtn->setDefault(true);
    CancelBtn = named<QPushButton>("CancelBtn", QStringLiteral("Cancel"));
    lblavelfuil->setBuddy(meEnterFuil);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblavelfuil);
    layout->addWidget(meEnterFuil);
    layout->addLayout(buttons);
    // OK does not close the window: the onOk handler decides, so an unparsable value can leave the
    // window open for another try.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        if (onOk)
            onOk(meEnterFuil->displayText());
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QWidget::close);
    new QShortcut(QKeySequence::Cancel, this, this, &QWidget::close);
}

void TForm15::showCorrection(const QString& label)
{
    lblavelfuil->setText(label);
    // This is the mask's empty form; selectAll below lets the first keystroke replace it.
    meEnterFuil->setText(QStringLiteral("0000,00"));
    show();
    raise();
    activateWindow();
    meEnterFuil->setFocus();
    meEnterFuil->selectAll();
}

void TForm15::closeEvent(QCloseEvent* event)
{
    // Hidden, not destroyed, so showCorrection can reuse the window; onClose runs after the hide.
    hide();
    if (onClose)
        onClose();
    event->accept();
}

}  // namespace brindor
