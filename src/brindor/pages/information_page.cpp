#include "information_page.h"

#include "platform/gui/named.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace brindor {

InformationPage::InformationPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet3"));
    GroupBox9 = platform::named<QGroupBox>("GroupBox9");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox9, 1);
}

}  // namespace brindor
