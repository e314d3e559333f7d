#include "information_page.h"

#include "src/brindor/core/request_machine.h"

#include "platform/gui/named.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace brindor {

InformationPage::InformationPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet3"));
    GroupBox9 = platform::named<QGroupBox>("GroupBox9");
    BitBtn5 = platform::named<QPushButton>("BitBtn5");
    auto* walk = new QHBoxLayout;
    walk->addStretch();
    walk->addWidget(BitBtn5);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox9, 1);
    layout->addLayout(walk);
}

void InformationPage::attach(RequestMachine& machine)
{
    connect(BitBtn5, &QPushButton::clicked, this, [&machine] { machine.walk.press(WalkButton::BitBtn5); });
}

}  // namespace brindor
