#pragma once

#include "src/hrm2/hub_tare_editor.h"

class QAction;
class QFrame;
class QMenu;
class QToolButton;

namespace lqtool {
class TareGridView;
}

namespace hrm2::Unit_Tare {

// TForm_Tare1: the tank-table editor of one fuel sensor of the hub (a slot without a group, or
// its group's only member). It polls the sensor itself, adds points by pouring or draining
// measured portions, by the empty-tank point, the point dialog or a workbook, and OK writes the
// grid back into the slot's table.
class TForm_Tare1 : public HubTareEditor {
    Q_OBJECT
public:
    TForm_Tare1(TareEditorLinks links, TareSensor sensor, QWidget* owner);

    // The slot, address and resolution of the sensor (table_slot, dev_addr, dev_bits).
    const TareSensor& inputs() const { return sensor(0); }
    // The last poll that succeeded (dev_temp, dev_level, dev_code).
    const lqtool::UartLevel& lastPoll() const { return columns_[0].poll; }

    void btn_addClick() override;
    void btn_zero_pointClick() override;
    void Menu_AddClick() { addRowClick(0); }
    void spd_addClick() { Menu_AddClick(); }
    void Menu_RemClick() { removeRowsClick(0); }
    void spd_delClick() { Menu_RemClick(); }
    void Menu_Excel_ImpClick() { importClick(0); }
    void spd_impClick() { Menu_Excel_ImpClick(); }
    void Menu_Excel_ExpClick() { exportClick(0); }
    void spd_expClick() { Menu_Excel_ExpClick(); }
    void AddPoint(float litres, long long code) { AddPointTo(0, litres, code); }
    void ShowLevel() { showLevel(columns_[0]); }

    lqtool::TareTableGroup* gb_table;
    QToolButton *spd_imp, *spd_exp, *spd_add, *spd_del;
    lqtool::TareGridView* sg_tare1;
    QMenu* PopupMenu1;
    QAction *Menu_Add, *Menu_Rem, *N1, *Menu_Excel_Imp, *Menu_Excel_Exp;  // N1: the menu's separator
    lqtool::TareLevelGroup* gb_level;
    QFrame *Shape1, *shape_fuel;  // Shape1: the level bar's frame
    QLabel *lbl_max, *lbl_min, *lbl_fuel;

protected:
    void loadTexts(const lqtool::LngFile& lng) override;
    const std::string& fillQuestion() const override { return texts_.msg_fill_tank_proposition; }
    // A sensor that does not answer keeps its last value on screen, which the next add uses.
    bool zeroOnFailedPoll() const override { return false; }
};

}  // namespace hrm2::Unit_Tare
