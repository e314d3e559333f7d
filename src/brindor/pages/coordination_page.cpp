#include "coordination_page.h"

#include "platform/gui/named.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

namespace brindor {

using platform::named;

CoordinationPage::CoordinationPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet7"));
    Label99 = named<QLabel>("Label99");
    cbVisableIncAdr = named<QComboBox>("cbVisableIncAdr");
    Label99->setBuddy(cbVisableIncAdr);
    auto* layout = new QFormLayout(this);
    layout->addRow(Label99, cbVisableIncAdr);
    for (int i = 0; i <= 254; ++i)
        cbVisableIncAdr->addItem(QString::number(i));
}

}  // namespace brindor
