/*
 * Builds the protocol selection window and serves it to ProtocolSelection through the
 * SelectionView calls. The controller fills the nine list rows, reads or sets the selected row,
 * shows and hides the window, drives the load progress bar and asks for file names through these
 * calls. attach wires each button to one controller handler, along with Enter on a row, Esc and a
 * close from the window system. Until attach runs, the buttons do nothing and the window cannot be
 * closed. The window keeps no protocol state of its own beyond the texts in its list.
 */
#include "src/brindor/protocol_options_form.h"

#include "src/brindor/protocol/protocol_selection.h"
#include "src/brindor/texts/program_identity.h"

#include "platform/gui/dialogs.h"
#include "platform/gui/named.h"

#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace brindor {

using platform::named;

namespace {

const QString kFilter = QString::fromUtf8("Файл протокола Brindor (*.bdx)");

}  // namespace

TForm6::TForm6()
{
    setObjectName(QStringLiteral("TForm6"));
    // No buttons in the caption: the form ends through its own buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setMinimumWidth(476);
    resize(476, 249);
    tvAdres = named<QTreeWidget>("tvAdres");
    tvAdres->setHeaderHidden(true);
    tvAdres->setRootIsDecorated(false);
    tvAdres->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const QIcon file = style()->standardIcon(QStyle::SP_FileIcon);
    // The list has exactly nine rows, created empty here. showEntries and selectEntry only change
    // existing rows, so indices 0 to 8 always have an item to address.
    for (int i = 0; i < 9; ++i)
        tvAdres->addTopLevelItem(new QTreeWidgetItem(QStringList(QString())));
    for (int i = 0; i < 9; ++i)
        tvAdres->topLevelItem(i)->setIcon(0, file);
    // The buttons and the label are created by name through platform::named, so they carry the
    // object names the form's other code uses.
    SpeedButton1 = named<QPushButton>("SpeedButton1");
    BitBtn1 = named<QPushButton>("BitBtn1");
    BitBtn2 = named<QPushButton>("BitBtn2");
    BitBtn3 = named<QPushButton>("BitBtn3");
    StatusLoad = named<QLabel>("StatusLoad", QStringLiteral("Load"));
    pbLoadfile = named<QProgressBar>("pbLoadfile");
    pbLoadfile->setValue(0);
    auto* buttons = new QHBoxLayout;
    // The buttons sit left to right in this order: another file, new, continue, back.
    for (QPushButton* b : {SpeedButton1, BitBtn1, BitBtn2, BitBtn3})
        buttons->addWidget(b);
    auto* status = new QHBoxLayout;
    status->addWidget(StatusLoad);
    // The stretch factor of 1 gives the progress bar all the width the "Load" label leaves over.
    status->addWidget(pbLoadfile, 1);
    auto* layout = new QVBoxLayout(this);
    // The stretch factor of 1 makes the list take every extra pixel of height when the window
    // grows.
    layout->addWidget(tvAdres, 1);
    layout->addLayout(buttons);
    layout->addLayout(status);
}

void TForm6::attach(ProtocolSelection& selection)
{
    selection_ = &selection;
    // The lambdas capture the controller pointer, not the form. A second call to attach adds
    // another set of connections, because Qt keeps the earlier ones.
    ProtocolSelection* s = selection_;
    connect(BitBtn1, &QPushButton::clicked, this, [s] { s->BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [s] { s->BitBtn2Click(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [s] { s->SpeedButton1Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [s] { s->BitBtn3Click(); });
    // Enter on an entry continues it; Esc goes back.
    connect(tvAdres, &QTreeWidget::itemActivated, this, [s] { s->BitBtn2Click(); });
    // The shortcut is a child of the form, so it lives as long as the form. By default it fires
    // only while this window is active.
    new QShortcut(QKeySequence::Cancel, this, this, [s] { s->BitBtn3Click(); });
}

void TForm6::placeBy(const QWidget& mainForm) { move(mainForm.x() - 3, mainForm.y() + 60); }

void TForm6::showEntries(const std::array<QString, 9>& entries)
{
    for (int i = 0; i < 9; ++i)
        tvAdres->topLevelItem(i)->setText(0, entries[static_cast<size_t>(i)]);
}

int TForm6::selectedEntry() const
{
    QTreeWidgetItem* item = tvAdres->currentItem();
    // The result is -1 when there is no current item, or when the current item is not selected. A
    // row that is current but unselected counts as no choice.
    return item && item->isSelected() ? tvAdres->indexOfTopLevelItem(item) : -1;
}

void TForm6::selectEntry(int entry)
{
    tvAdres->setCurrentItem(tvAdres->topLevelItem(entry));
}

void TForm6::showSelection()
{
    // Shows, raises and activates the window, then focuses the list so that Enter and Esc act on
    // the entries at once.
    show();
    raise();
    activateWindow();
    tvAdres->setFocus();
}

void TForm6::hideSelection() { hide(); }

void TForm6::showLoadProgress(int maximum)
{
    // A maximum of 0 or less becomes 1. A 0..0 range would make QProgressBar show a busy indicator
    // instead of a bar.
    pbLoadfile->setRange(0, std::max(maximum, 1));
    pbLoadfile->setValue(0);
}

void TForm6::setLoadProgress(int position) { pbLoadfile->setValue(position); }

QString TForm6::askNewProtocolName(const QString& proposed)
{
    // A bare proposed name is placed in the current working directory, while an absolute one stays
    // as it is. For example, "p.bdx" becomes "<cwd>/p.bdx".
    return platform::askSaveFileName(this, windowTitle(), QDir::current().filePath(proposed), kFilter);
}

QString TForm6::askProtocolFile()
{
    return platform::askOpenFileName(this, windowTitle(), QDir::currentPath(), kFilter);
}

void TForm6::showMessage(const QString& text)
{
    platform::showMessage(this, QMessageBox::Information, kProgramTitle, text);
}

void TForm6::closeEvent(QCloseEvent* event)
{
    // Closed by the window system (Alt+F4): as the back button.
    event->ignore();
    if (selection_)
        selection_->BitBtn3Click();
}

}  // namespace brindor
