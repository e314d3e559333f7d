#include "protocol_data_page.h"

#include "src/brindor/core/request_machine.h"

#include "platform/gui/named.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>

namespace brindor {

using platform::named;

ProtocolDataPage::ProtocolDataPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet4"));
    cbNameUser = named<QComboBox>("cbNameUser");
    cbNameMashine = named<QComboBox>("cbNameMashine");
    cbYear = named<QComboBox>("cbYear");
    BitBtn11 = named<QPushButton>("BitBtn11");
    for (QComboBox* box : {cbNameUser, cbNameMashine})
        box->setEditable(true);
    auto* layout = new QFormLayout(this);
    layout->addRow(cbNameUser);
    layout->addRow(cbNameMashine);
    layout->addRow(cbYear);
    layout->addRow(BitBtn11);
    for (int year = 1960; year <= 2008; ++year)
        cbYear->addItem(QString::number(year));
}

void ProtocolDataPage::attach(RequestMachine& machine)
{
    connect(BitBtn11, &QPushButton::clicked, this, [&machine] { machine.walk.press(WalkButton::BitBtn11); });
}

}  // namespace brindor
