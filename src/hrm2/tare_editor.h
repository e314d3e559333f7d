#pragma once

#include "src/hrm2/hub_tare_editor.h"

namespace hrm2::Unit_Tare {

// TForm_Tare1: the tank-table editor of one fuel sensor of the hub (a slot without a group, or
// its group's only member). It polls the sensor itself, adds points by pouring or draining
// measured portions, by the empty-tank point, the point dialog or a workbook, and OK writes the
// grid back into the slot's table.
//
// Its controls are reached through column(0): gb_table is .table, holding spd_imp, spd_exp,
// spd_add, spd_del (imp, exp, add, del), sg_tare1 (view) and PopupMenu1 (menu) with Menu_Add,
// Menu_Rem, N1, Menu_Excel_Imp, Menu_Excel_Exp (menuAdd, menuRem, separator, menuImp, menuExp);
// gb_level is .level, holding Shape1, shape_fuel, lbl_max, lbl_min, lbl_fuel (box, bar, max, min,
// value). A button and its menu item run the same action.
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

protected:
    void loadTexts(const lqtool::LngFile& lng) override;
    const std::string& fillQuestion() const override { return texts_.msg_fill_tank_proposition; }
    // A sensor that does not answer keeps its last value on screen, which the next add uses.
    bool zeroOnFailedPoll() const override { return false; }
};

}  // namespace hrm2::Unit_Tare
