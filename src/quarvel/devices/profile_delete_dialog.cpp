/*
 * Builds a parentless dialog that lists a window's profile names, deletes the chosen one from the
 * host's profile table, and shares the shortened list with the host. showFor fills the list and
 * shows the dialog. The show and close events call FormShow and FormClose, which disable and
 * re-enable the main window through the host. Button1 deletes the chosen profile, and Button2 only
 * closes the dialog.
 */
#include "src/quarvel/devices/profile_delete_dialog.h"

#include "src/quarvel/devices/device_controls.h"

#include "platform/gui/controls.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/named.h"
#include "src/quarvel/devices/core/profiles.h"
#include "src/quarvel/lang/caption_numbers.h"
#include "src/quarvel/lang/caption_table.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace quarvel {

using platform::labelFor;
using platform::named;

TForm8::TForm8(ProfileDialogHost& host)
    : QWidget(nullptr, kDialogWindowFlags),
      host_(host)
{
    setObjectName(QStringLiteral("TForm8"));
    setWindowTitle(QStringLiteral("Quarvel (beta)"));
    auto* layout = new QVBoxLayout(this);
    cbNameProff = named<QComboBox>("cbNameProff", this);
    Label1 = labelFor("Label1", cbNameProff, this);
    Button1 = named<QPushButton>("Button1", this);
    Button2 = named<QPushButton>("Button2", this);
    layout->addWidget(Label1);
    layout->addWidget(cbNameProff);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
    setTabOrder(cbNameProff, Button1);
    setTabOrder(Button1, Button2);
    onButtonClick(Button1, [this] { Button1Click(); });
    onButtonClick(Button2, [this] { Button2Click(); });
}

void TForm8::showFor(const QStringList& names, int chosen)
{
    cbNameProff->clear();
    cbNameProff->addItems(names);
    cbNameProff->setCurrentIndex(chosen);
    showCentred(this);
    cbNameProff->setFocus();
}

void TForm8::FormShow() { host_.setMainWindowEnabled(false); }

void TForm8::FormClose() { host_.setMainWindowEnabled(true); }

void TForm8::Button1Click()
{
    const int k = cbNameProff->currentIndex();
    // The table changes first. If deleteProfile refuses, the combo keeps its item and the dialog
    // stays open.
    if (!deleteProfile(host_.profiles(), k)) {
        platform::showMessage(this, QMessageBox::Information, QStringLiteral("Quarvel"),
                              captionText(caption::kProfileNotDeletable));
        return;
    }
    cbNameProff->removeItem(k);
    // The list shared with the host is rebuilt from the combo's remaining items, in their order.
    QStringList names;
    for (int i = 0; i < cbNameProff->count(); ++i)
        names << cbNameProff->itemText(i);
    host_.shareProfileList(names);
    // Closing goes through closeEvent, which re-enables the main window.
    close();
}

void TForm8::Button2Click() { close(); }

void TForm8::showEvent(QShowEvent* event)
{
    // Only a show made by the program disables the main window. A spontaneous show from the window
    // system, such as a restore, does not run FormShow again.
    if (!event->spontaneous())
        FormShow();
    QWidget::showEvent(event);
}

void TForm8::closeEvent(QCloseEvent* event)
{
    FormClose();
    QWidget::closeEvent(event);
}

}  // namespace quarvel
