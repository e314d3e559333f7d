/*
 * Runs the modal tank-table editor. The constructor builds the groups and wires their buttons,
 * menu items and speed buttons to the handlers. Each showing reloads the language texts, refills
 * the grid from the caller's table and then posts the poll code. Point handlers change the grid
 * through editableGrid and pass its refusal to accepted, which redraws the view and shows any
 * message. OK stores the grid back into setup_.table and closes only when the store refuses
 * nothing. done posts the close code once, however the dialog ends.
 */
#include "src/lqtool/tare_editor.h"

#include "platform/gui/dialogs.h"
#include "platform/gui/named.h"
#include "src/lqtool/shared/device_texts.h"
#include "src/lqtool/shared/gui/lng_captions.h"
#include "src/lqtool/shared/gui/tare_actions_group.h"
#include "src/lqtool/shared/gui/tare_grid_view.h"
#include "src/lqtool/shared/gui/tare_level_group.h"
#include "src/lqtool/shared/gui/tare_table_group.h"
#include "src/lqtool/shared/lng_file.h"
#include "src/lqtool/shared/text_format.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <clocale>

namespace lqtool::Unit_Tare {

using platform::named;

namespace {

constexpr TareTableNames kTableNames {"gb_table", "spd_imp", "spd_exp", "spd_add", "spd_del", "sg_tare1",
                                      "PopupMenu1", "Menu_Add", "Menu_Rem", "N1", "Menu_Excel_Imp", "Menu_Excel_Exp"};
constexpr TareLevelNames kLevelNames {"gb_level", "shape_box", "lbl_max", "lbl_min", "shape_fuel", "lbl_fuel"};
// The tare kind this editor answers to: Menu_AddClick hands it to the point dialog, and
// AddTypedPoint drops points of any other kind.
constexpr int kLqEditorKind = 1;

}  // namespace

TForm_Tare1::TForm_Tare1(TareEditorSetup setup, QWidget* owner)
    : QDialog(owner), setup_(std::move(setup))
{
    setObjectName(QStringLiteral("Form_Tare1"));
    setWindowTitle(QString::fromUtf8("Тарировочная таблица"));
    buildLayout();
    connectHandlers();
}

void TForm_Tare1::buildLayout()
{
    gb_table = new TareTableGroup(kTableNames);
    gb_table->view->setMinimumWidth(260);
    gb_level = new TareLevelGroup(kLevelNames);
    gb_tare = new TareActionsGroup(TareActionsGroup::Arrangement::Column);

    // OK is the default button so Enter runs it; Cancel is not auto-default, so focusing it does
    // not take Enter over.
    btn_OK = named<QPushButton>("btn_OK", QStringLiteral("OK"));
    btn_Cancel = named<QPushButton>("btn_Cancel", QString::fromUtf8("Отмена"));
    btn_OK->setDefault(true);
    btn_Cancel->setAutoDefault(false);

    auto* right = new QVBoxLayout;
    right->addWidget(gb_level);
    right->addWidget(gb_tare);
    right->addStretch();
    auto* groups = new QHBoxLayout;
    // Stretch 1 gives the table group the spare width, while the right-hand column keeps its
    // natural size.
    groups->addWidget(gb_table, 1);
    groups->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn_OK);
    buttons->addWidget(btn_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);

    QWidget* order[] = {gb_table->imp, gb_table->exp, gb_table->add, gb_table->del, gb_table->view,
                        gb_tare->edit_accuracy, gb_tare->edit_portion, gb_tare->btn_add, gb_tare->btn_zero_point,
                        btn_OK, btn_Cancel};
    // Chains the tab order pairwise, each widget to the next: the eleven widgets give ten
    // setTabOrder calls, from the import button to Cancel.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TForm_Tare1::connectHandlers()
{
    connect(gb_tare->btn_add, &QPushButton::clicked, this, &TForm_Tare1::btn_addClick);
    connect(gb_tare->btn_zero_point, &QPushButton::clicked, this, &TForm_Tare1::btn_zero_pointClick);
    connect(btn_OK, &QPushButton::clicked, this, &TForm_Tare1::btn_OKClick);
    connect(btn_Cancel, &QPushButton::clicked, this, &TForm_Tare1::btn_CancelClick);
    connect(gb_table->menuAdd, &QAction::triggered, this, &TForm_Tare1::Menu_AddClick);
    connect(gb_table->menuRem, &QAction::triggered, this, &TForm_Tare1::Menu_RemClick);
    connect(gb_table->menuImp, &QAction::triggered, this, &TForm_Tare1::Menu_Excel_ImpClick);
    connect(gb_table->menuExp, &QAction::triggered, this, &TForm_Tare1::Menu_Excel_ExpClick);
    connect(gb_table->add, &QToolButton::clicked, this, &TForm_Tare1::Menu_AddClick);
    connect(gb_table->del, &QToolButton::clicked, this, &TForm_Tare1::Menu_RemClick);
    connect(gb_table->imp, &QToolButton::clicked, this, &TForm_Tare1::Menu_Excel_ImpClick);
    connect(gb_table->exp, &QToolButton::clicked, this, &TForm_Tare1::Menu_Excel_ExpClick);
}

TareGrid& TForm_Tare1::editableGrid() { return gb_table->view->grid(); }

const TareGrid& TForm_Tare1::grid() const { return gb_table->view->grid(); }

void TForm_Tare1::showEvent(QShowEvent* event)
{
    // Qt's own show handling runs first. FormShow then runs on every showing, so each one resets
    // Modified and refills the grid from setup_.table.
    QDialog::showEvent(event);
    FormShow();
}

void TForm_Tare1::FormShow()
{
    Modified = false;
    // Takes the C run time's locale from the environment, the user's format in which the workbook
    // numbers are read and written.
    std::setlocale(LC_ALL, "");
    const LngFile lng(setup_.lngPath);
    ApplyLngCaptions(this, lng);
    // Reset before reading, so a key that the language file lacks keeps a fresh TareTexts value
    // rather than one from an earlier showing.
    texts_ = {};
    ReadLngTexts(lng, texts_.fields());
    setWindowTitle(QString::fromStdString(texts_.Form_Tare1));
    // A maximum for the level display until ShowTareLevel passes the device's own.
    gb_level->SetMaximum(65535);
    editableGrid().SetTitles({texts_.sg_tare_column0, texts_.sg_tare_column1, texts_.sg_tare_column2});
    editableGrid().Fill(setup_.table);
    gb_table->view->Refresh();
    gb_table->view->setFocus();
    // Posted only once the grid holds the caller's table.
    setup_.post(setup_.pollCode);
}

void TForm_Tare1::done(int result)
{
    // closed_ limits the close code to a single post, even if done is reached again.
    if (!closed_) {
        closed_ = true;
        setup_.post(setup_.closeCode);
    }
    QDialog::done(result);
}

void TForm_Tare1::refuse(const std::string& text)
{
    platform::showMessage(this, QMessageBox::Critical, windowTitle(), QString::fromStdString(text));
}

bool TForm_Tare1::accepted(std::string_view refusal)
{
    // The view is redrawn whether or not the grid refused the change.
    gb_table->view->Refresh();
    if (refusal.empty())
        return true;
    refuse(texts_.Message(refusal));
    return false;
}

void TForm_Tare1::AddPoint(float litres, long long code)
{
    Modified = true;
    accepted(editableGrid().AddPoint(litres, code));
}

void TForm_Tare1::AddTypedPoint(int tare_kind, int, float litres, long long code)
{
    // The channel argument is unused, because this editor has one grid.
    if (tare_kind == kLqEditorKind)
        AddPoint(litres, code);
}

void TForm_Tare1::btn_addClick()
{
    Modified = true;
    accepted(editableGrid().AddMeasuredPoint(gb_level->Value().toStdString(),
                                             gb_tare->edit_accuracy->text().toStdString(),
                                             gb_tare->edit_portion->text().toStdString()));
}

void TForm_Tare1::btn_zero_pointClick()
{
    Modified = true;
    accepted(editableGrid().AddEmptyTankPoint(gb_level->Value().toStdString()));
}

void TForm_Tare1::Menu_RemClick()
{
    Modified = true;
    editableGrid().DeleteRows(gb_table->view->SelectedRows());
    gb_table->view->Refresh();
}

void TForm_Tare1::Menu_AddClick()
{
    // The point dialog gets this editor as its target, so the points it sends come back through
    // AddTypedPoint with the kind set here.
    Unit_Add::TForm_Add dialog(*this, setup_.lngPath, this);
    dialog.tare_kind = kLqEditorKind;
    dialog.tare_channel = 1;
    dialog.exec();
}

void TForm_Tare1::Menu_Excel_ImpClick()
{
    // The caller's table size bounds what an import may bring in; Modified changes only when the
    // import reports success.
    if (ImportTareWorkbook(this, *gb_table->view, setup_.table.size(), texts_))
        Modified = true;
}

void TForm_Tare1::Menu_Excel_ExpClick() { ExportTareWorkbook(this, grid(), texts_.msg_excel_save_error); }

void TForm_Tare1::btn_OKClick()
{
    // Store writes the grid into setup_.table. It reports a refusal with the row it concerns, the
    // count stored and, when there is one, the last point's litres.
    const TareGrid::Stored stored = editableGrid().Store(setup_.table);
    if (!stored.refusal.empty()) {
        // A too-big refusal is formatted with the capacity (a 200-point table puts 200 in the
        // message); any other refusal selects and names its row.
        if (stored.refusal == tare_msg::kTableTooBig) {
            refuse(FormatText(texts_.Message(stored.refusal), {static_cast<long long>(setup_.table.size())}));
        } else {
            gb_table->view->SelectRow(stored.row);
            gb_table->view->setFocus();
            refuse(FormatText(texts_.Message(stored.refusal), {stored.row}));
        }
        // On a refusal the dialog stays open, so the fitter can correct the row.
        return;
    }
    // The length edit is optional; the stored count is written as a decimal number.
    if (setup_.tableLength)
        setup_.tableLength->setText(QString::number(stored.count));
    // The fill-tank question is asked only when the grid changed during this showing and the store
    // gave last litres. Yes is the default answer, and the volume edit, if any, takes VolumeText
    // of those litres.
    if (Modified && stored.lastLitres) {
        const auto answer = platform::showMessage(this, QMessageBox::Question, windowTitle(),
                                                  QString::fromStdString(texts_.msg_fill_tank_proposition),
                                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer == QMessageBox::Yes && setup_.tankVolume)
            setup_.tankVolume->setText(QString::fromStdString(VolumeText(*stored.lastLitres)));
    }
    // accept ends through done, which posts the close code.
    accept();
}

void TForm_Tare1::btn_CancelClick() { reject(); }

void TForm_Tare1::ShowTareLevel(uint32_t maxLevel, uint32_t level, int barHeight)
{
    // The maximum is set first, ahead of the level it bounds.
    gb_level->SetMaximum(maxLevel);
    gb_level->ShowLevel(level, barHeight);
}

}  // namespace lqtool::Unit_Tare
