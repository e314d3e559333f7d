#include "protocol_data_page.h"

#include "platform/gui/named.h"

#include <QComboBox>
#include <QFormLayout>

namespace brindor {

using platform::named;

ProtocolDataPage::ProtocolDataPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet4"));
    cbNameUser = named<QComboBox>("cbNameUser");
    cbNameMashine = named<QComboBox>("cbNameMashine");
    cbYear = named<QComboBox>("cbYear");
    for (QComboBox* box : {cbNameUser, cbNameMashine})
        box->setEditable(true);
    auto* layout = new QFormLayout(this);
    layout->addRow(cbNameUser);
    layout->addRow(cbNameMashine);
    layout->addRow(cbYear);
    for (int year = 1960; year <= 2008; ++year)
        cbYear->addItem(QString::number(year));
}

}  // namespace brindor
