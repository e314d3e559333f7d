/*
 * Builds the tank-table editors for groups of two or three fuel sensors on top of HubTareEditor,
 * which receives the sensors, the per-column object names and an editor kind. A file-local table
 * gives each sensor column the object names of its table and level controls; the two-sensor form
 * takes its first two rows and the three-sensor form takes all three. loadTexts reads the group's
 * texts, nameColumns labels each column with its sensor, and the add and zero-point actions check
 * the columns before handing points to the grids.
 */
#include "src/hrm2/tare_group_editor.h"

#include "src/lqtool/shared/gui/tare_actions_group.h"
#include "src/lqtool/shared/gui/tare_grid_view.h"
#include "src/lqtool/shared/lng_file.h"
#include "src/lqtool/shared/tare_grid.h"
#include "src/lqtool/shared/text_format.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace hrm2 {

namespace {

// Builds the object names of sensor n's column, with n counted from 1: n - 1 indexes each
// three-entry name array, so only 1, 2 and 3 are in range. The popup menu and its items come from
// the caller because their names follow no numbered pattern.
TareColumnNames columnNames(int n, const char* menu, std::array<const char*, 5> items)
{
    static const char* const tables[] = {"gb_table1", "gb_table2", "gb_table3"};
    static const char* const grids[] = {"sg_tare1", "sg_tare2", "sg_tare3"};
    static const char* const imp[] = {"spd_imp1", "spd_imp2", "spd_imp3"};
    static const char* const exp[] = {"spd_exp1", "spd_exp2", "spd_exp3"};
    static const char* const add[] = {"spd_add1", "spd_add2", "spd_add3"};
    static const char* const del[] = {"spd_del1", "spd_del2", "spd_del3"};
    static const char* const levels[] = {"gb_level1", "gb_level2", "gb_level3"};
    static const char* const frames[] = {"Shape1", "Shape2", "Shape3"};
    static const char* const max[] = {"lbl_max1", "lbl_max2", "lbl_max3"};
    static const char* const min[] = {"lbl_min1", "lbl_min2", "lbl_min3"};
    static const char* const bars[] = {"shape_fuel1", "shape_fuel2", "shape_fuel3"};
    static const char* const values[] = {"lbl_fuel1", "lbl_fuel2", "lbl_fuel3"};
    const auto i = static_cast<size_t>(n - 1);
    return {{tables[i], imp[i], exp[i], add[i], del[i], grids[i], menu, items[0], items[1], items[2], items[3], items[4]},
            {levels[i], frames[i], max[i], min[i], bars[i], values[i]}};
}

const TareColumnNames kColumns[] = {
    columnNames(1, "PopupMenu1", {"Menu_Add", "Menu_Rem", "N1", "Menu_Excel_Imp", "Menu_Excel_Exp"}),
    columnNames(2, "PopupMenu2", {"MenuItem1", "MenuItem2", "MenuItem3", "MenuItem4", "MenuItem5"}),
    columnNames(3, "PopupMenu3", {"MenuItem6", "MenuItem7", "MenuItem8", "MenuItem9", "MenuItem10"}),
};

}  // namespace

namespace Unit_Tare2 {

// Copies the fixed pair into a vector and passes only the first two column rows, so the sensor
// count and name count match.
TForm_Tare2::TForm_Tare2(TareEditorLinks links, const std::array<TareSensor, 2>& sensors, QWidget* owner)
    : TForm_Tare2(kTwoSensorEditor, std::move(links), {sensors.begin(), sensors.end()}, std::span(kColumns).first(2),
                  "Form_Tare2", owner)
{
}

TForm_Tare2::TForm_Tare2(int kind, TareEditorLinks links, std::vector<TareSensor> sensors,
                         std::span<const TareColumnNames> names, const char* captionKey, QWidget* owner)
    : HubTareEditor(kind, std::move(links), std::move(sensors), names, owner), captionKey_(captionKey)
{
    setObjectName(QLatin1String(captionKey));
}

void TForm_Tare2::loadTexts(const lqtool::LngFile& lng)
{
    // Reset first, so no text from an earlier load survives in a field this read leaves unset; the
    // title and column names below are rebuilt from the new texts.
    groupTexts_ = {};
    lqtool::ReadLngTexts(lng, groupTexts_.fields(captionKey_));
    setWindowTitle(QString::fromStdString(groupTexts_.caption));
    nameColumns(lng);
}

void TForm_Tare2::nameColumns(const lqtool::LngFile& lng)
{
    // The caption the language file gives a group, else its design caption; never what an earlier
    // showing of the editor made of it.
    const auto caption = [&lng](const QObject* group, const char* design) {
        const std::string text = lng.Text(group->objectName().toStdString(), "");
        return QString::fromStdString(text.empty() ? design : text);
    };
    for (const Column& c : columns_) {
        // The sensor's table slot and device address, formatted into the group's device text, are
        // appended to every caption of this column.
        const QString device = QString::fromStdString(
            lqtool::FormatText(groupTexts_.str_tare_device, {c.sensor.table_slot, c.sensor.dev_addr}));
        const auto ofDevice = [&device](const QString& what) { return what + QStringLiteral(", ") + device; };
        const QString table = ofDevice(caption(c.table, lqtool::TareTableGroup::kCaption));
        c.table->setTitle(table);
        c.table->view->setAccessibleName(table);
        // Tooltips are read but never changed here, so each call appends the device to the same
        // text rather than to its own earlier result.
        for (QToolButton* button : {c.table->imp, c.table->exp, c.table->add, c.table->del})
            button->setAccessibleName(ofDevice(button->toolTip()));
        const QString level = ofDevice(caption(c.level, lqtool::TareLevelGroup::kCaption));
        c.level->setAccessibleName(level);
        c.level->value->setAccessibleName(level);
    }
}

std::string TForm_Tare2::rowRefusal(size_t k, std::string_view key, int row)
{
    // Only the zero-point key gets the zero-point text; any other key falls to the wrong-code
    // text.
    const std::string& text = key == lqtool::tare_msg::kZeroPointRow ? groupTexts_.msg_zero_point_device_row
                                                                      : groupTexts_.msg_wrong_code_value_device_row;
    return lqtool::FormatText(text, {'\n', columns_.at(k).sensor.table_slot, row});
}

const std::string& TForm_Tare2::message(std::string_view key, size_t sensor)
{
    // One channel text per sensor, picked with at, so a sensor past that list throws; keys other
    // than the three group ones go to the shared texts.
    if (key == group_msg::kWrongCodeValueChannel)
        return groupTexts_.msg_wrong_code_value_channel.at(sensor);
    if (key == group_msg::kDrainUnaccesible)
        return groupTexts_.msg_drain_unaccesible;
    if (key == group_msg::kZeroSetOnlyWithEmptyTables)
        return groupTexts_.msg_zero_set_only_with_empty_tables;
    return texts_.Message(key);
}

void TForm_Tare2::btn_addClick()
{
    // Marked modified before any check, so a refused pour still counts as a change.
    modified = 1;
    std::vector<GroupSensor> sensors;
    for (size_t k = 0; k < columns_.size(); ++k) {
        const lqtool::TareGrid& g = grid(k);
        // Each sensor contributes its live level text and the litres and code of its grid's last
        // row, from which PourIntoGroup works out the points.
        sensors.push_back({columns_[k].level->Value().toStdString(), g.Litres(g.LastRow()), g.Code(g.LastRow()),
                           columns_[k].sensor.dev_bits});
    }
    const GroupPour pour = PourIntoGroup(sensors, gb_tare->edit_accuracy->text().toStdString(),
                                         gb_tare->edit_portion->text().toStdString());
    if (!pour.refusal.empty()) {
        refuse(message(pour.refusal, pour.sensor));
        return;
    }
    // A grid that refuses its point stops the pour; the points added before it stay.
    for (const GroupPoint& p : pour.points) {
        if (!accepted(editableGrid(p.sensor).AddPoint(p.litres, p.code)))
            return;
    }
}

void TForm_Tare2::btn_zero_pointClick()
{
    modified = 1;
    // All grids are checked before any level, and all levels before any point is added, so a
    // refusal in the first two passes leaves every grid untouched.
    for (size_t k = 0; k < columns_.size(); ++k) {
        if (!grid(k).IsEmpty()) {
            refuse(message(group_msg::kZeroSetOnlyWithEmptyTables, k));
            return;
        }
    }
    for (size_t k = 0; k < columns_.size(); ++k) {
        if (!lqtool::ParseWhole(columns_[k].level->Value().toStdString())) {
            refuse(message(group_msg::kWrongCodeValueChannel, k));
            return;
        }
    }
    // Only this pass can stop partway: if grid 1 refuses, grid 0 keeps its new empty-tank point.
    for (size_t k = 0; k < columns_.size(); ++k) {
        if (!accepted(editableGrid(k).AddEmptyTankPoint(columns_[k].level->Value().toStdString())))
            return;
    }
}

}  // namespace Unit_Tare2

namespace Unit_Tare3 {

TForm_Tare3::TForm_Tare3(TareEditorLinks links, const std::array<TareSensor, 3>& sensors, QWidget* owner)
    : TForm_Tare2(kThreeSensorEditor, std::move(links), {sensors.begin(), sensors.end()}, kColumns, "Form_Tare3", owner)
{
}

}  // namespace Unit_Tare3

}  // namespace hrm2
