#include "src/hrm2/tare_editor.h"

#include "src/lqtool/shared/gui/tare_grid_view.h"

#include <QLabel>
#include <QLineEdit>

namespace hrm2::Unit_Tare {

namespace {

const TareColumnNames kNames[] = {
    {{"gb_table", "spd_imp", "spd_exp", "spd_add", "spd_del", "sg_tare1", "PopupMenu1", "Menu_Add", "Menu_Rem", "N1",
      "Menu_Excel_Imp", "Menu_Excel_Exp"},
     {"gb_level", "Shape1", "lbl_max", "lbl_min", "shape_fuel", "lbl_fuel"}}};

}  // namespace

TForm_Tare1::TForm_Tare1(TareEditorLinks links, TareSensor sensor, QWidget* owner)
    : HubTareEditor(kSingleSensorEditor, std::move(links), {sensor}, kNames, owner)
{
    setObjectName(QStringLiteral("Form_Tare1"));
    const Column& c = columns_[0];
    gb_table = c.table;
    spd_imp = c.table->imp;
    spd_exp = c.table->exp;
    spd_add = c.table->add;
    spd_del = c.table->del;
    sg_tare1 = c.table->view;
    PopupMenu1 = c.table->menu;
    Menu_Add = c.table->menuAdd;
    Menu_Rem = c.table->menuRem;
    N1 = c.table->separator;
    Menu_Excel_Imp = c.table->menuImp;
    Menu_Excel_Exp = c.table->menuExp;
    gb_level = c.level;
    Shape1 = c.level->box;
    shape_fuel = c.level->bar;
    lbl_max = c.level->max;
    lbl_min = c.level->min;
    lbl_fuel = c.level->value;
}

void TForm_Tare1::loadTexts(const lqtool::LngFile&) { setWindowTitle(QString::fromStdString(texts_.Form_Tare1)); }

void TForm_Tare1::btn_addClick()
{
    modified = 1;
    accepted(editableGrid(0).AddMeasuredPoint(lbl_fuel->text().toStdString(), edit_accuracy->text().toStdString(),
                                              edit_portion->text().toStdString()));
}

void TForm_Tare1::btn_zero_pointClick()
{
    modified = 1;
    accepted(editableGrid(0).AddEmptyTankPoint(lbl_fuel->text().toStdString()));
}

}  // namespace hrm2::Unit_Tare
