#include "fsm_scale_page.h"

#include "platform/gui/named.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace brindor {

FsmScalePage::FsmScalePage(const QStringList& probeTypes, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet6"));
    cbFMSCALCPARAM = platform::named<QComboBox>("cbFMSCALCPARAM");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cbFMSCALCPARAM);
    layout->addStretch();
    cbFMSCALCPARAM->addItems(probeTypes);
}

}  // namespace brindor
