/*
 * Builds the information page's widgets and fills them from an InformationSummary. The constructor
 * lays out a grid of caption/value groups made by item, a codes box with two gauges, and the
 * protocol and walk buttons. attach wires the walk button to a RequestMachine. showSummary writes
 * the protocol fields and sets Gauge3's range, then passes the level to showLevel, or to
 * showNoLevel when the reading is lost, so the range is in place before showLevel sets the gauge's
 * value.
 */
#include "src/brindor/pages/information_page.h"

#include "src/brindor/core/information_summary.h"
#include "src/brindor/core/request_machine.h"
#include "src/brindor/texts/ui_text_ids.h"
#include "src/brindor/texts/ui_texts.h"

#include "platform/gui/controls.h"
#include "platform/gui/named.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace brindor {

using platform::named;
using platform::progressGauge;

namespace {

// A group of the summary: its caption label and its value, side by side.
QGroupBox* item(const char* group, QLabel*& caption, const char* captionName, QLabel*& value, const char* valueName)
{
    auto* box = named<QGroupBox>(group);
    caption = named<QLabel>(captionName);
    // The value shows "-" until a summary arrives.
    value = named<QLabel>(valueName, QStringLiteral("-"));
    // The value is selectable and reachable by Tab so that its text can be copied.
    value->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    value->setFocusPolicy(Qt::TabFocus);
    // The buddy lets the caption's mnemonic move focus to the value.
    caption->setBuddy(value);
    auto* row = new QHBoxLayout(box);
    // Stretch 1 on the caption pushes the value to the right edge of the box.
    row->addWidget(caption, 1);
    row->addWidget(value);
    return box;
}

void setRed(QLabel* label, bool red) { label->setStyleSheet(red ? QStringLiteral("color: red") : QString()); }

}  // namespace

InformationPage::InformationPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet3"));
    GroupBox9 = named<QGroupBox>("GroupBox9");
    GroupBox12 = item("GroupBox12", Label41, "Label41", Label38, "Label38");
    // The litres value is drawn bold and six points larger than its own font.
    QFont large = Label38->font();
    large.setPointSize(large.pointSize() + 6);
    large.setBold(true);
    Label38->setFont(large);
    GroupBox15 = item("GroupBox15", Label47, "Label47", Label45, "Label45");
    GroupBox16 = item("GroupBox16", Label43, "Label43", Label48, "Label48");
    GroupBox17 = item("GroupBox17", Label51, "Label51", Label49, "Label49");
    GroupBox13 = item("GroupBox13", Label53, "Label53", Label42, "Label42");
    GroupBox18 = item("GroupBox18", Label52, "Label52", Label50, "Label50");
    GroupBox25 = item("GroupBox25", Label69, "Label69", Label68, "Label68");
    GroupBox19 = item("GroupBox19", Label70, "Label70", Label71, "Label71");
    GroupBox14 = item("GroupBox14", Label46, "Label46", Label44, "Label44");

    GroupBox11 = named<QGroupBox>("GroupBox11");
    LevelCaption = named<QLabel>("LevelCaption");
    Label37 = named<QLabel>("Label37", QStringLiteral("0"));
    Gauge3 = progressGauge("Gauge3", 1);
    Label54 = named<QLabel>("Label54", QStringLiteral("0%"));
    CodeCaption = named<QLabel>("CodeCaption");
    Label36 = named<QLabel>("Label36", QStringLiteral("0"));
    Label96 = named<QLabel>("Label96", QStringLiteral("0"));
    // Label96 stays hidden but keeps its grid cell, and showLevel and showNoLevel still update it.
    Label96->hide();
    Gauge4 = progressGauge("Gauge4", 65535);
    LevelCaption->setBuddy(Label37);
    CodeCaption->setBuddy(Label36);
    // The two code values take Tab focus like the values made by item.
    for (QLabel* value : {Label37, Label36})
        value->setFocusPolicy(Qt::TabFocus);
    auto* codes = new QGridLayout(GroupBox11);
    codes->addWidget(LevelCaption, 0, 0);
    codes->addWidget(Label37, 0, 1);
    codes->addWidget(Gauge3, 0, 2);
    codes->addWidget(Label54, 0, 3);
    codes->addWidget(CodeCaption, 1, 0);
    codes->addWidget(Label36, 1, 1);
    codes->addWidget(Gauge4, 1, 2);
    codes->addWidget(Label96, 1, 3);
    // Column 2 holds both gauges, so they take all the spare width of the codes box.
    codes->setColumnStretch(2, 1);

    BitBtn3 = named<QPushButton>("BitBtn3");
    bbOpenDiagram1 = named<QPushButton>("bbOpenDiagram1");
    // Disabled until showSummary sees an open protocol.
    bbOpenDiagram1->setEnabled(false);
    BitBtn5 = named<QPushButton>("BitBtn5");

    auto* summary = new QGridLayout(GroupBox9);
    summary->addWidget(GroupBox12, 0, 0);
    summary->addWidget(GroupBox15, 0, 1);
    // The codes box and the probe-variant box span both columns; the other groups sit two per row.
    summary->addWidget(GroupBox11, 1, 0, 1, 2);
    summary->addWidget(GroupBox16, 2, 0);
    summary->addWidget(GroupBox17, 2, 1);
    summary->addWidget(GroupBox13, 3, 0);
    summary->addWidget(GroupBox18, 3, 1);
    summary->addWidget(GroupBox25, 4, 0);
    summary->addWidget(GroupBox19, 4, 1);
    summary->addWidget(GroupBox14, 5, 0, 1, 2);
    auto* protocol = new QHBoxLayout;
    protocol->addWidget(BitBtn3);
    protocol->addWidget(bbOpenDiagram1);
    protocol->addStretch();
    summary->addLayout(protocol, 6, 0, 1, 2);

    auto* walk = new QHBoxLayout;
    walk->addStretch();
    walk->addWidget(BitBtn5);
    auto* layout = new QVBoxLayout(this);
    // Stretch 1 gives the summary box the page's spare height, which keeps the walk button at the
    // bottom right.
    layout->addWidget(GroupBox9, 1);
    layout->addLayout(walk);
}

void InformationPage::attach(RequestMachine& machine)
{
    // The lambda holds a reference to machine, so the machine must outlive this page.
    connect(BitBtn5, &QPushButton::clicked, this, [&machine] { machine.walk.press(WalkButton::BitBtn5); });
}

void InformationPage::showSummary(const InformationSummary& s)
{
    // Litres and probe length turn red while no protocol is open, and an empty style sheet
    // restores the default colour. The text later set on Label45 keeps this colour.
    setRed(Label38, !s.protocolOpen);
    setRed(Label45, !s.protocolOpen);
    bbOpenDiagram1->setEnabled(s.protocolOpen);
    Label68->setText(s.averaging);
    Label50->setText(s.periodic);
    Label42->setText(s.textFormat);
    Label71->setText(s.freqMode);
    // A maximum of 0 would make the bar a busy indicator: it shows an empty bar instead.
    Gauge3->setRange(0, std::max(s.scaleMax, 1));
    Label48->setText(s.address);
    Label49->setText(s.width);
    Label44->setText(s.probeVersion);
    Label45->setText(s.protocolLength);
    if (s.readingLost)
        showNoLevel();
    else
        showLevel(s);
}

void InformationPage::showLevel(const InformationSummary& s)
{
    // Without a litres value a placeholder text is shown, and the group's tooltip gives the
    // reason.
    if (s.litres) {
        Label38->setText(*s.litres);
    } else {
        GroupBox12->setToolTip(uiText(texts::NoLitres));
        Label38->setText(uiText(texts::NoData));
    }
    // With scaleMax 1000 and N 1200 the bar shows 1000. With scaleMax 0 the range is 0..1 from
    // showSummary, and the bar shows 0.
    Gauge3->setValue(s.scaleMax == 0 ? 0 : std::clamp(s.N, 0, s.scaleMax));
    // The gauge is clamped to its 0..65535 range, but the labels below show the unclamped number:
    // 70000 gives a full bar and the text 70000.
    Gauge4->setValue(std::clamp(s.C, 0, 65535));
    // Without a percent value Label54 keeps whatever it showed before.
    if (s.percent)
        Label54->setText(*s.percent);
    Label36->setText(QString::number(s.C));
    Label96->setText(QString::number(s.C));
    Label37->setText(QString::number(s.N));
}

void InformationPage::showNoLevel()
{
    // The labels become empty rather than "0" or "-", and reset rewinds both gauges to show no
    // progress, so no earlier level stays visible.
    for (QLabel* label : {Label38, Label54, Label36, Label96, Label37})
        label->clear();
    Gauge3->reset();
    Gauge4->reset();
}

}  // namespace brindor
