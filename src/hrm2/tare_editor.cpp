/*
 * TForm_Tare1 is the single-sensor version of HubTareEditor: it passes one sensor and one column's
 * set of control names to the shared editor. Its two add handlers mark the table as modified and
 * hand the grid's answer to accepted().
 */
#include "src/hrm2/tare_editor.h"

#include "src/lqtool/shared/gui/tare_actions_group.h"

#include <QLineEdit>

namespace hrm2::Unit_Tare {

namespace {

// The single entry gives the object names of column 0's table controls and level controls, in the
// order the header lists them.
const TareColumnNames kNames[] = {
    {{"gb_table", "spd_imp", "spd_exp", "spd_add", "spd_del", "sg_tare1", "PopupMenu1", "Menu_Add", "Menu_Rem", "N1",
      "Menu_Excel_Imp", "Menu_Excel_Exp"},
     {"gb_level", "Shape1", "lbl_max", "lbl_min", "shape_fuel", "lbl_fuel"}}};

}  // namespace

TForm_Tare1::TForm_Tare1(TareEditorLinks links, TareSensor sensor, QWidget* owner)
    : HubTareEditor(kSingleSensorEditor, std::move(links), {sensor}, kNames, owner)
{
    setObjectName(QStringLiteral("Form_Tare1"));
}

void TForm_Tare1::loadTexts(const lqtool::LngFile&) { setWindowTitle(QString::fromStdString(texts_.Form_Tare1)); }

void TForm_Tare1::btn_addClick()
{
    // The modified flag is set before the point is added, whatever the result of the add.
    modified = 1;
    // The point's level is the level shown on screen. Accuracy and portion go to the grid as raw
    // text.
    accepted(editableGrid(0).AddMeasuredPoint(columns_[0].level->Value().toStdString(),
                                              gb_tare->edit_accuracy->text().toStdString(),
                                              gb_tare->edit_portion->text().toStdString()));
}

void TForm_Tare1::btn_zero_pointClick()
{
    modified = 1;
    accepted(editableGrid(0).AddEmptyTankPoint(columns_[0].level->Value().toStdString()));
}

}  // namespace hrm2::Unit_Tare
