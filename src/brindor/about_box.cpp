/*
 * Builds a modeless about dialog with the program title, the version text and an OK button stacked
 * vertically.
 */
#include "src/brindor/about_box.h"

#include "src/brindor/texts/program_identity.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brindor {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TAboutBox"));
    // Modeless, so the main window stays usable while it shows.
    setModal(false);
    ProductName = new QLabel(kProgramTitle + QLatin1Char(' '), this);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    Version = new QLabel(kVersionText, this);
    Version->setObjectName(QStringLiteral("Version"));
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ProductName);
    layout->addWidget(Version);
    layout->addWidget(OKButton, 0, Qt::AlignRight);
    // OK calls accept, which hides the dialog rather than destroying it.
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace brindor
