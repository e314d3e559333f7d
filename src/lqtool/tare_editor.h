#pragma once

#include "src/lqtool/shared/gui/point_dialog.h"
#include "src/lqtool/shared/tare_grid.h"
#include "src/lqtool/shared/tare_texts.h"

#include <QDialog>

#include <functional>
#include <span>
#include <string>

class QLineEdit;
class QPushButton;

namespace lqtool {
class TareActionsGroup;
class TareLevelGroup;
class TareTableGroup;
}  // namespace lqtool

namespace lqtool::Unit_Tare {

// What the opener gives the editor before showing it.
struct TareEditorSetup {
    std::span<TarePoint> table;        // the caller's points; its size is the capacity
    std::function<void(int)> post;     // posts a mailbox code
    int pollCode = 0;                  // posted when the editor is shown
    int closeCode = 0;                 // posted when it closes
    QLineEdit* tableLength = nullptr;  // the main window's table-length and tank-volume edits (may be none)
    QLineEdit* tankVolume = nullptr;
    std::string lngPath;               // the language file
};

// TForm_Tare1: the modal tank-table editor, in which the fitter builds the tank table point by
// point while filling or draining the tank with the live level in view, types points, deletes
// rows and exchanges the table with workbooks; OK writes the grid back into the caller's table.
//
// Its controls are reached through their groups: gb_table holds spd_imp, spd_exp, spd_add,
// spd_del (imp, exp, add, del), sg_tare1 (view) and PopupMenu1 (menu) with Menu_Add, Menu_Rem,
// N1, Menu_Excel_Imp, Menu_Excel_Exp (menuAdd, menuRem, separator, menuImp, menuExp); gb_level
// holds shape_box, shape_fuel, lbl_max, lbl_min, lbl_fuel (box, bar, max, min, value); gb_tare
// holds lbl_accuracy, edit_accuracy, lbl_portion, edit_portion, btn_add and btn_zero_point. A
// speed button runs its menu item's handler (spd_add Menu_AddClick, and so on).
class TForm_Tare1 : public QDialog, public Unit_Add::TForm_Add::Target {
    Q_OBJECT
public:
    TForm_Tare1(TareEditorSetup setup, QWidget* owner);

    const TareGrid& grid() const;
    bool modified() const { return Modified; }

    void FormShow();
    void btn_addClick();
    void btn_zero_pointClick();
    void btn_OKClick();
    void btn_CancelClick();
    void Menu_AddClick();
    void Menu_RemClick();
    void Menu_Excel_ImpClick();
    void Menu_Excel_ExpClick();

    // The ordered insertion of a point; a refusal shows its message.
    void AddPoint(float litres, long long code);
    // The live level, while the command thread polls it.
    void ShowTareLevel(uint32_t maxLevel, uint32_t level, int barHeight);
    // The point dialog's points: this editor has one grid.
    void AddTypedPoint(int tare_kind, int tare_channel, float litres, long long code) override;

    TareTableGroup* gb_table;
    TareLevelGroup* gb_level;
    TareActionsGroup* gb_tare;
    QPushButton *btn_OK, *btn_Cancel;

protected:
    void showEvent(QShowEvent* event) override;
    // Every way out posts the closing code.
    void done(int result) override;

private:
    void buildLayout();
    void connectHandlers();
    // Shows the message of a refusal; true when there was none.
    bool accepted(std::string_view refusal);
    void refuse(const std::string& text);

    TareGrid& editableGrid();

    TareEditorSetup setup_;
    TareTexts texts_;
    bool Modified = false;
    bool closed_ = false;
};

}  // namespace lqtool::Unit_Tare
