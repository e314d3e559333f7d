#pragma once

#include "src/hrm2/core/hub_session.h"
#include "src/hrm2/core/tare_editor_rules.h"
#include "src/lqtool/shared/gui/point_dialog.h"
#include "src/lqtool/shared/gui/tare_level_group.h"
#include "src/lqtool/shared/gui/tare_table_group.h"
#include "src/lqtool/shared/tare_texts.h"

#include <QDialog>

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QLineEdit;
class QPushButton;
class QTimer;

namespace lqtool {
class TareActionsGroup;
}

namespace hrm2 {

// What an editor takes from the main window: the session (the slots' tables, the level polls,
// the flag of unsaved changes), the language file, and each slot's point-count and tank-volume
// edits, which OK fills.
struct TareEditorLinks {
    HubSession& session;
    std::string lngPath;
    std::array<QLineEdit*, kSlots> edit_table_len {};
    std::array<QLineEdit*, kSlots> edit_dev_vol {};
};

// The object names of one sensor's column: its table group and its level group.
struct TareColumnNames {
    lqtool::TareTableNames table;
    lqtool::TareLevelNames level;
};

// What the tank-table editors of one, two and three sensors share: a column per sensor (its grid
// with the row actions in the group "Таблица", its live level in the group "Уровень"), the group
// "Тарирование", OK and Cancel, the poll of every sensor in order every 100 ms, and OK, which
// writes every grid back into its slot's table. The editors differ in their add and empty-tank
// actions, their texts and what a failed poll shows.
class HubTareEditor : public QDialog, public lqtool::Unit_Add::TForm_Add::Target {
    Q_OBJECT
public:
    // Set by every action that may change a grid; OK then marks the hub's settings changed.
    int modified = 0;

    void FormShow();
    void Timer1Timer();
    virtual void btn_addClick() = 0;
    virtual void btn_zero_pointClick() = 0;
    void btn_OKClick();
    void btn_CancelClick();

    // The point dialog's points, to the grid its kind and channel name.
    void AddTypedPoint(int tare_kind, int tare_channel, float litres, long long code) override;

    // One sensor's column; its controls carry their design names (see each editor's header).
    struct Column {
        TareSensor sensor;
        lqtool::TareTableGroup* table;
        lqtool::TareLevelGroup* level;
        lqtool::UartLevel poll;  // dev_temp, dev_level and dev_code of the last poll that counts
    };
    const Column& column(size_t k) const { return columns_.at(k); }

    const lqtool::TareGrid& grid(size_t k) const;
    const TareSensor& sensor(size_t k) const { return columns_.at(k).sensor; }

    // Holds lbl_accuracy, edit_accuracy, lbl_portion, edit_portion, btn_add and btn_zero_point.
    lqtool::TareActionsGroup* gb_tare;
    QPushButton *btn_OK, *btn_Cancel;
    QTimer* Timer1;

protected:
    // One column per sensor, named by names (as many).
    HubTareEditor(int kind, TareEditorLinks links, std::vector<TareSensor> sensors,
                  std::span<const TareColumnNames> names, QWidget* owner);

    // The editor's own texts and caption, once the grid's texts are read.
    virtual void loadTexts(const lqtool::LngFile& lng) = 0;
    // The question OK asks after a change: whether to fill the tank volumes.
    virtual const std::string& fillQuestion() const = 0;
    // A sensor that does not answer keeps its last value (one sensor) or shows 0 (a group).
    virtual bool zeroOnFailedPoll() const = 0;
    // OK's refusal of row `row` of grid k (a tare_msg row key: a code out of range, a point that
    // would end the table).
    virtual std::string rowRefusal(size_t k, std::string_view key, int row);

    // The row actions of column k: the point dialog, deleting the selected rows, a workbook
    // import and export.
    void addRowClick(size_t k);
    void removeRowsClick(size_t k);
    void importClick(size_t k);
    void exportClick(size_t k);
    // The ordered insertion of a point into grid k; a refusal shows its message.
    void AddPointTo(size_t k, float litres, long long code);

    lqtool::TareGrid& editableGrid(size_t k);
    // Shows the grids anew; a refusal's message, if any. True when there was none.
    bool accepted(std::string_view refusal);
    void refuse(const std::string& text);
    void showLevel(Column& column);

    void showEvent(QShowEvent* event) override;

    std::vector<Column> columns_;
    lqtool::TareTexts texts_;

private:
    void buildLayout(std::span<const TareColumnNames> names);
    void connectColumn(size_t k);

    const int kind_;
    TareEditorLinks links_;
};

}  // namespace hrm2
