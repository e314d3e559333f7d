/*
 * Shared dialog for editing tank tables, with one column per sensor: a grid with row actions, plus
 * a live level display. The constructor builds the layout, binds each column's actions to its
 * index, and starts a 100 ms timer that polls every sensor through the session. Each show reloads
 * texts from the language file and refills each grid from its slot's table in the session. OK
 * stores every grid into copies, stops at the first refusal, and only then writes the tables back,
 * updates the main window's length and volume edits, and may offer to fill volumes. Subclasses
 * supply the add and empty-tank actions, texts, the fill question and the failed-poll behaviour.
 */
#include "src/hrm2/hub_tare_editor.h"

#include "platform/gui/dialogs.h"
#include "platform/gui/named.h"
#include "src/lqtool/shared/device_texts.h"
#include "src/lqtool/shared/gui/lng_captions.h"
#include "src/lqtool/shared/gui/tare_actions_group.h"
#include "src/lqtool/shared/gui/tare_grid_view.h"
#include "src/lqtool/shared/lng_file.h"
#include "src/lqtool/shared/text_format.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <clocale>

namespace hrm2 {

using platform::named;

namespace {

// One tick polls each sensor once, in column order.
constexpr int kPollMs = 100;

}  // namespace

// `names` must hold at least as many entries as `sensors`, since `buildLayout` indexes it by
// column. The table and level pointers start null and are set by `buildLayout`, which must run
// before `connectColumn` and the `gb_tare` connections that dereference them.
HubTareEditor::HubTareEditor(int kind, TareEditorLinks links, std::vector<TareSensor> sensors,
                             std::span<const TareColumnNames> names, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      kind_(kind),
      links_(std::move(links))
{
    setWindowTitle(QString::fromUtf8("Тарировочная таблица"));
    for (const TareSensor& s : sensors)
        columns_.push_back({s, nullptr, nullptr, {}});
    buildLayout(names);
    for (size_t k = 0; k < columns_.size(); ++k)
        connectColumn(k);
    connect(gb_tare->btn_add, &QPushButton::clicked, this, [this] { btn_addClick(); });
    connect(gb_tare->btn_zero_point, &QPushButton::clicked, this, [this] { btn_zero_pointClick(); });
    connect(btn_OK, &QPushButton::clicked, this, &HubTareEditor::btn_OKClick);
    connect(btn_Cancel, &QPushButton::clicked, this, &HubTareEditor::btn_CancelClick);

    // The level polls run from the editor's creation to its end, dialogs of its own included.
    Timer1 = named(new QTimer(this), "Timer1");
    // The timer is parented to the dialog, so it stops and is deleted with it.
    Timer1->setInterval(kPollMs);
    connect(Timer1, &QTimer::timeout, this, &HubTareEditor::Timer1Timer);
    Timer1->start();
}

void HubTareEditor::buildLayout(std::span<const TareColumnNames> names)
{
    // With one sensor, the level display and the actions group stack to the right of the grid.
    // With several, each level sits beside its grid and the actions group spans a row underneath.
    const bool single = columns_.size() == 1;
    auto* sensorsRow = new QHBoxLayout;
    for (size_t k = 0; k < columns_.size(); ++k) {
        Column& c = columns_[k];
        c.table = new lqtool::TareTableGroup(names[k].table, lqtool::TareGrid::CodeRule::WholeOnly);
        c.table->view->setMinimumWidth(260);
        c.level = new lqtool::TareLevelGroup(names[k].level);
        sensorsRow->addWidget(c.table, 1);
        if (!single)
            sensorsRow->addWidget(c.level);
    }

    gb_tare = new lqtool::TareActionsGroup(single ? lqtool::TareActionsGroup::Arrangement::Column
                                                  : lqtool::TareActionsGroup::Arrangement::Row);

    btn_OK = named<QPushButton>("btn_OK", QStringLiteral("OK"));
    btn_Cancel = named<QPushButton>("btn_Cancel", QString::fromUtf8("Отмена"));
    btn_OK->setDefault(true);
    btn_Cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn_OK);
    buttons->addWidget(btn_Cancel);

    auto* layout = new QVBoxLayout(this);
    if (single) {
        auto* right = new QVBoxLayout;
        right->addWidget(columns_[0].level);
        right->addWidget(gb_tare);
        right->addStretch();
        sensorsRow->addLayout(right);
        layout->addLayout(sensorsRow);
    } else {
        layout->addLayout(sensorsRow);
        layout->addWidget(gb_tare);
    }
    layout->addLayout(buttons);
    // A fixed size constraint makes the dialog follow its layout's size hint and keeps it from
    // being resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Tab order runs through each column's import, export, add, delete and grid in turn, then the
    // actions group, OK and Cancel; each pair is chained to the next.
    std::vector<QWidget*> order;
    for (const Column& c : columns_)
        order.insert(order.end(), {c.table->imp, c.table->exp, c.table->add, c.table->del, c.table->view});
    order.insert(order.end(), {gb_tare->edit_accuracy, gb_tare->edit_portion, gb_tare->btn_add, gb_tare->btn_zero_point,
                               btn_OK, btn_Cancel});
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void HubTareEditor::connectColumn(size_t k)
{
    const lqtool::TareTableGroup* t = columns_[k].table;
    // `on` binds a member action to column k, so each column's menu entry and tool button reach
    // the same handler with that column's index.
    const auto on = [this, k](void (HubTareEditor::*action)(size_t)) { return [this, k, action] { (this->*action)(k); }; };
    connect(t->menuAdd, &QAction::triggered, this, on(&HubTareEditor::addRowClick));
    connect(t->add, &QToolButton::clicked, this, on(&HubTareEditor::addRowClick));
    connect(t->menuRem, &QAction::triggered, this, on(&HubTareEditor::removeRowsClick));
    connect(t->del, &QToolButton::clicked, this, on(&HubTareEditor::removeRowsClick));
    connect(t->menuImp, &QAction::triggered, this, on(&HubTareEditor::importClick));
    connect(t->imp, &QToolButton::clicked, this, on(&HubTareEditor::importClick));
    connect(t->menuExp, &QAction::triggered, this, on(&HubTareEditor::exportClick));
    connect(t->exp, &QToolButton::clicked, this, on(&HubTareEditor::exportClick));
}

// `at` throws `std::out_of_range` for a column index past the last sensor.
lqtool::TareGrid& HubTareEditor::editableGrid(size_t k) { return columns_.at(k).table->view->grid(); }

const lqtool::TareGrid& HubTareEditor::grid(size_t k) const { return columns_.at(k).table->view->grid(); }

// Unlike the main window, the editor reruns `FormShow` on every show event.
void HubTareEditor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void HubTareEditor::FormShow()
{
    modified = 0;
    // Selects the user's locale for the C library, which affects number formatting done through
    // it.
    std::setlocale(LC_ALL, "");
    const lqtool::LngFile lng(links_.lngPath);
    lqtool::ApplyLngCaptions(this, lng);
    // Cleared before reading, so a text absent from the file is left empty rather than kept from
    // the previous show.
    texts_ = {};
    lqtool::ReadLngTexts(lng, texts_.fields());
    loadTexts(lng);
    const HubTables& tables = links_.session.tables();
    for (size_t k = 0; k < columns_.size(); ++k) {
        Column& c = columns_[k];
        c.level->SetMaximum(LevelMaximum(c.sensor.dev_bits));
        lqtool::TareGrid& g = editableGrid(k);
        g.SetTitles({texts_.sg_tare_column0, texts_.sg_tare_column1, texts_.sg_tare_column2});
        // The sensor's slot picks its table in the session; `at` throws if the slot lies outside
        // the tables.
        g.Fill(tables.at(static_cast<size_t>(c.sensor.table_slot)));
        c.table->view->Refresh();
    }
    // Assumes at least one column exists.
    columns_[0].table->view->setFocus();
}

void HubTareEditor::Timer1Timer()
{
    for (Column& c : columns_) {
        lqtool::UartLevel level;
        // `Skipped` returns from the whole tick, so the remaining sensors wait for the next one.
        // `Done` stores and shows the new level. `Failed` zeroes the display only when the
        // subclass asks; otherwise the last value stays.
        switch (links_.session.PollLevel(static_cast<uint8_t>(c.sensor.dev_addr), level)) {
        case HubSession::Poll::Skipped:
            return;
        case HubSession::Poll::Done:
            c.poll = level;
            showLevel(c);
            break;
        case HubSession::Poll::Failed:
            if (zeroOnFailedPoll()) {
                c.poll = {};
                showLevel(c);
            }
            break;
        }
    }
}

void HubTareEditor::showLevel(Column& c)
{
    const LevelShown shown = ShowLevelOf(c.sensor.dev_bits, c.poll);
    c.level->ShowLevel(shown.value, shown.barHeight);
}

void HubTareEditor::refuse(const std::string& text)
{
    platform::showMessage(this, QMessageBox::Critical, windowTitle(), QString::fromStdString(text));
}

// Every grid is refreshed whether or not the change was refused; an empty refusal key means
// success.
bool HubTareEditor::accepted(std::string_view refusal)
{
    for (Column& c : columns_)
        c.table->view->Refresh();
    if (refusal.empty())
        return true;
    refuse(texts_.Message(refusal));
    return false;
}

std::string HubTareEditor::rowRefusal(size_t, std::string_view key, int row)
{
    // By default the column index is ignored and the row number is put into the keyed message.
    return lqtool::FormatText(texts_.Message(key), {row});
}

void HubTareEditor::AddPointTo(size_t k, float litres, long long code)
{
    // The flag is set even when the grid refuses the point.
    modified = 1;
    accepted(editableGrid(k).AddPoint(litres, code));
}

void HubTareEditor::AddTypedPoint(int tare_kind, int tare_channel, float litres, long long code)
{
    if (tare_kind != kind_)
        return;
    // Points of another editor kind are dropped, as are channels that `PointGrid` maps to no index
    // or to a column this editor lacks.
    if (const std::optional<int> k = PointGrid(tare_kind, tare_channel); k && static_cast<size_t>(*k) < columns_.size())
        AddPointTo(static_cast<size_t>(*k), litres, code);
}

void HubTareEditor::addRowClick(size_t k)
{
    lqtool::Unit_Add::TForm_Add dialog(*this, links_.lngPath, this);
    dialog.tare_kind = kind_;
    // The point dialog reports back through `AddTypedPoint` on this editor; its channel is the
    // column index plus one, so column 0 sends channel 1.
    dialog.tare_channel = static_cast<int>(k) + 1;
    dialog.exec();
}

void HubTareEditor::removeRowsClick(size_t k)
{
    // The flag is set before deleting, even if no rows are selected.
    modified = 1;
    lqtool::TareGridView* view = columns_[k].table->view;
    editableGrid(k).DeleteRows(view->SelectedRows());
    view->Refresh();
}

void HubTareEditor::importClick(size_t k)
{
    // Only a successful import marks the editor changed; `kTablePoints` caps the rows taken in.
    if (lqtool::ImportTareWorkbook(this, *columns_[k].table->view, kTablePoints, texts_))
        modified = 1;
}

void HubTareEditor::exportClick(size_t k)
{
    lqtool::ExportTareWorkbook(this, grid(k), texts_.msg_excel_save_error, true);
}

void HubTareEditor::btn_OKClick()
{
    // Every grid is stored into a copy first: a refused grid leaves every slot's table as it was.
    std::vector<HubTable> stored(columns_.size());
    // `results[k]` matches column k, because each grid that passes pushes exactly one entry and
    // any refusal returns before the second loop.
    std::vector<lqtool::TareGrid::Stored> results;
    for (size_t k = 0; k < columns_.size(); ++k) {
        const lqtool::TareGrid::Stored result = grid(k).Store(stored[k]);
        // An oversized table gets a message with the point limit filled in, and no row is
        // selected. Any other refusal selects and focuses the offending row of that grid.
        if (result.refusal == lqtool::tare_msg::kTableTooBig) {
            refuse(lqtool::FormatText(texts_.Message(result.refusal), {static_cast<int>(kTablePoints)}));
            return;
        }
        if (!result.refusal.empty()) {
            lqtool::TareGridView* view = columns_[k].table->view;
            view->SelectRow(result.row);
            view->setFocus();
            refuse(rowRefusal(k, result.refusal, result.row));
            return;
        }
        results.push_back(result);
    }
    bool anyStored = false;
    // Slot tables are replaced only after every grid has passed. A slot with no length edit is
    // skipped, and for the others the edit shows the stored point count.
    for (size_t k = 0; k < columns_.size(); ++k) {
        const auto slot = static_cast<size_t>(columns_[k].sensor.table_slot);
        links_.session.tables().at(slot) = stored[k];
        if (QLineEdit* length = links_.edit_table_len.at(slot))
            length->setText(QString::number(results[k].count));
        anyStored = anyStored || results[k].lastLitres.has_value();
    }
    // The settings are marked changed whenever a grid action ran, even if the fill question is
    // answered No. Volumes are filled only for grids that stored a last point.
    if (modified) {
        links_.session.MarkSettingsModified();
        // A grid that stored no point has no volume to offer.
        if (anyStored && platform::showMessage(this, QMessageBox::Question, windowTitle(),
                                               QString::fromStdString(fillQuestion()), QMessageBox::Yes | QMessageBox::No,
                                               QMessageBox::Yes) == QMessageBox::Yes) {
            for (size_t k = 0; k < columns_.size(); ++k) {
                QLineEdit* volume = links_.edit_dev_vol.at(static_cast<size_t>(columns_[k].sensor.table_slot));
                if (volume && results[k].lastLitres)
                    volume->setText(QString::fromStdString(lqtool::VolumeText(*results[k].lastLitres)));
            }
        }
    }
    // The dialog closes as accepted whether or not anything changed.
    accept();
}

// The session's tables are left as they were, since only OK writes them.
void HubTareEditor::btn_CancelClick() { reject(); }

}  // namespace hrm2
