#pragma once

#include "src/hrm2/hub_tare_editor.h"

#include "src/hrm2/core/tare_group.h"

class QAction;
class QFrame;
class QMenu;
class QToolButton;

namespace lqtool {
class TareGridView;
}

namespace hrm2::Unit_Tare2 {

// TForm_Tare2: the tank-table editor of a group of two fuel sensors whose tanks are filled
// together, one column per sensor. A portion poured into the joined tanks is split among the
// sensors by how far each one's code rose; each sensor that rose by the sensitivity gets a point.
// Draining is not offered for a group.
class TForm_Tare2 : public HubTareEditor {
    Q_OBJECT
public:
    // The group's members in slot order (table_slot1, dev_addr1, dev_bits1, ...).
    TForm_Tare2(TareEditorLinks links, const std::array<TareSensor, 2>& sensors, QWidget* owner);

    void btn_addClick() override;
    void btn_zero_pointClick() override;
    void Menu_Add1Click() { addRowClick(0); }
    void spd_add1Click() { Menu_Add1Click(); }
    void Menu_Rem1Click() { removeRowsClick(0); }
    void spd_del1Click() { Menu_Rem1Click(); }
    void Menu_Excel_Imp1Click() { importClick(0); }
    void spd_imp1Click() { Menu_Excel_Imp1Click(); }
    void Menu_Excel_Exp1Click() { exportClick(0); }
    void spd_exp1Click() { Menu_Excel_Exp1Click(); }
    void Menu_Add2Click() { addRowClick(1); }
    void spd_add2Click() { Menu_Add2Click(); }
    void Menu_Rem2Click() { removeRowsClick(1); }
    void spd_del2Click() { Menu_Rem2Click(); }
    void Menu_Excel_Imp2Click() { importClick(1); }
    void spd_imp2Click() { Menu_Excel_Imp2Click(); }
    void Menu_Excel_Exp2Click() { exportClick(1); }
    void spd_exp2Click() { Menu_Excel_Exp2Click(); }
    void AddPoint1(float litres, long long code) { AddPointTo(0, litres, code); }
    void AddPoint2(float litres, long long code) { AddPointTo(1, litres, code); }
    void ShowLevels();

    // The sensors' last polls (dev_temp, dev_level, dev_code; all 0 after a failed one).
    const lqtool::UartLevel& lastPoll(size_t k) const { return columns_.at(k).poll; }

    lqtool::TareTableGroup *gb_table1, *gb_table2;
    QToolButton *spd_imp1, *spd_exp1, *spd_add1, *spd_del1, *spd_imp2, *spd_exp2, *spd_add2, *spd_del2;
    lqtool::TareGridView *sg_tare1, *sg_tare2;
    QMenu *PopupMenu1, *PopupMenu2;
    QAction *Menu_Add, *Menu_Rem, *N1, *Menu_Excel_Imp, *Menu_Excel_Exp;  // N1: the first menu's separator
    QAction *MenuItem1, *MenuItem2, *MenuItem3, *MenuItem4, *MenuItem5;   // the second menu's items
    lqtool::TareLevelGroup *gb_level1, *gb_level2;
    QFrame *Shape1, *Shape2, *shape_fuel1, *shape_fuel2;  // ShapeN: sensor N's level frame
    QLabel *lbl_max1, *lbl_min1, *lbl_fuel1, *lbl_max2, *lbl_min2, *lbl_fuel2;

protected:
    TForm_Tare2(int kind, TareEditorLinks links, std::vector<TareSensor> sensors, std::span<const TareColumnNames> names,
                const char* captionKey, QWidget* owner);

    void loadTexts(const lqtool::LngFile& lng) override;
    const std::string& fillQuestion() const override { return groupTexts_.msg_fill_tanks_proposition; }
    // A sensor that does not answer shows 0, and so rises by nothing.
    bool zeroOnFailedPoll() const override { return true; }
    std::string codeRefusal(size_t k, int row) const override;

private:
    void takeControls();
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

    void Menu_Add3Click() { addRowClick(2); }
    void spd_add3Click() { Menu_Add3Click(); }
    void Menu_Rem3Click() { removeRowsClick(2); }
    void spd_del3Click() { Menu_Rem3Click(); }
    void Menu_Excel_Imp3Click() { importClick(2); }
    void spd_imp3Click() { Menu_Excel_Imp3Click(); }
    void Menu_Excel_Exp3Click() { exportClick(2); }
    void spd_exp3Click() { Menu_Excel_Exp3Click(); }
    void AddPoint3(float litres, long long code) { AddPointTo(2, litres, code); }

    lqtool::TareTableGroup* gb_table3;
    QToolButton *spd_imp3, *spd_exp3, *spd_add3, *spd_del3;
    lqtool::TareGridView* sg_tare3;
    QMenu* PopupMenu3;
    QAction *MenuItem6, *MenuItem7, *MenuItem8, *MenuItem9, *MenuItem10;  // the third menu's items
    lqtool::TareLevelGroup* gb_level3;
    QFrame *Shape3, *shape_fuel3;
    QLabel *lbl_max3, *lbl_min3, *lbl_fuel3;
};

}  // namespace hrm2::Unit_Tare3
