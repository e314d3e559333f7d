#include "calibration_page.h"

#include "src/brindor/core/ui_texts.h"

#include "platform/gui/named.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brindor {

using platform::named;

CalibrationPage::CalibrationPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet2"));
    Label6 = named<QLabel>("Label6");
    cbFlesh = named<QComboBox>("cbFlesh");
    meCAPDAC = named<QLineEdit>("meCAPDAC");
    meCAPDAC->setInputMask(QStringLiteral("99"));
    meCAPOFF = named<QLineEdit>("meCAPOFF");
    meCAPOFF->setInputMask(QStringLiteral("99999"));
    BitBtn10 = named<QPushButton>("BitBtn10");
    auto* layout = new QFormLayout(this);
    layout->addRow(Label6, cbFlesh);
    layout->addRow(QStringLiteral("CAPDAC"), meCAPDAC);
    layout->addRow(QStringLiteral("CAPOFF"), meCAPOFF);
    layout->addRow(BitBtn10);

    meCAPDAC->setText(QStringLiteral("00"));
    meCAPOFF->setText(QStringLiteral("00000"));
    cbFlesh->addItems(probeVariantItems());
    cbFlesh->setCurrentIndex(0);
}

int CalibrationPage::probeVariantIndex() const { return cbFlesh->currentIndex(); }

}  // namespace brindor
