#pragma once

#include "src/hrm2/hub_tare_editor.h"

#include "src/hrm2/core/tare_group.h"

namespace hrm2::Unit_Tare2 {

// TForm_Tare2: the tank-table editor of a group of two fuel sensors whose tanks are filled
// together, one column per sensor. A portion poured into the joined tanks is split among the
// sensors by how far each one's code rose; each sensor that rose by the sensitivity gets a point.
// Draining is not offered for a group.
//
// Sensor N's controls are reached through column(N-1): gb_tableN is .table, holding spd_impN,
// spd_expN, spd_addN, spd_delN (imp, exp, add, del), sg_tareN (view) and PopupMenuN (menu) with
// its items menuAdd, menuRem, separator, menuImp and menuExp: Menu_Add, Menu_Rem, N1,
// Menu_Excel_Imp, Menu_Excel_Exp for sensor 1, MenuItem1 to MenuItem5 for sensor 2, MenuItem6 to
// MenuItem10 for sensor 3; gb_levelN is .level, holding ShapeN, shape_fuelN, lbl_maxN, lbl_minN,
// lbl_fuelN (box, bar, max, min, value). A button and its menu item run the same action; the point
// dialog's points (AddPointN) reach grid N through AddTypedPoint.
class TForm_Tare2 : public HubTareEditor {
    Q_OBJECT
public:
    // The group's members in slot order (table_slot1, dev_addr1, dev_bits1, ...).
    TForm_Tare2(TareEditorLinks links, const std::array<TareSensor, 2>& sensors, QWidget* owner);

    void btn_addClick() override;
    void btn_zero_pointClick() override;

    // The sensors' last polls (dev_temp, dev_level, dev_code; all 0 after a failed one).
    const lqtool::UartLevel& lastPoll(size_t k) const { return columns_.at(k).poll; }

protected:
    TForm_Tare2(int kind, TareEditorLinks links, std::vector<TareSensor> sensors, std::span<const TareColumnNames> names,
                const char* captionKey, QWidget* owner);

    void loadTexts(const lqtool::LngFile& lng) override;
    const std::string& fillQuestion() const override { return groupTexts_.msg_fill_tanks_proposition; }
    // A sensor that does not answer shows 0, and so rises by nothing.
    bool zeroOnFailedPoll() const override { return true; }
    std::string rowRefusal(size_t k, std::string_view key, int row) override;

private:
    // Each column's table and level captions and its controls' accessible names say its slot and
    // address, so that the similar grids cannot be mixed up.
    void nameColumns(const lqtool::LngFile& lng);
    // The text of a refusal of the group's actions (a sensor's channel message names it).
    const std::string& message(std::string_view key, size_t sensor);

    const char* captionKey_;
    TareGroupTexts groupTexts_;
};

}  // namespace hrm2::Unit_Tare2

namespace hrm2::Unit_Tare3 {

// TForm_Tare3: TForm_Tare2 for a group of three sensors.
class TForm_Tare3 : public Unit_Tare2::TForm_Tare2 {
    Q_OBJECT
public:
    TForm_Tare3(TareEditorLinks links, const std::array<TareSensor, 3>& sensors, QWidget* owner);
};

}  // namespace hrm2::Unit_Tare3
