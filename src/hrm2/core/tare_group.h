#pragma once

#include "src/lqtool/shared/lng_file.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The tank-table editors of a group of two or three sensors without their widgets: their own
// texts, and one portion poured into the joined tanks split among the sensors.
namespace hrm2 {

// The group editors' texts beyond a single grid's (lqtool::TareTexts), each with its default.
struct TareGroupTexts {
    // A sensor's current code is no whole number. Sensor 3's text is read under sensor 2's key:
    // a language file that sets it shows one text for both.
    std::array<std::string, 3> msg_wrong_code_value_channel = {
        "Неверное значение кода канала 1", "Неверное значение кода канала 2", "Неверное значение кода канала 3"};
    std::string msg_fill_tanks_proposition = "Заполнить объем баков автоматически?";
    std::string msg_zero_set_only_with_empty_tables = "Установка нуля возможна только при пустых таблицах";
    std::string msg_drain_unaccesible = "Тарировка методом слива недоступна для многобаковой конфигурации";
    // OK's refusal of a code out of range: the slot and the row.
    std::string msg_wrong_code_value_device_row = "Неверное значение кода%cУстройство %d, строка %d";
    // OK's refusal of a point that would end the device's table: the slot and the row.
    std::string msg_zero_point_device_row =
        "Точка с кодом 0 должна иметь не меньше 1 л, так как на точке с кодом 0 и 0 л таблица устройства "
        "заканчивается. Исправьте или удалите эту строку.%cУстройство %d, строка %d";
    // What a column's captions add, so that similar grids are told apart: its slot and address.
    std::string str_tare_device = "устройство %d, адрес %d";
    std::string caption = "Тарировочная таблица";

    // Every text with its key; the caption under captionKey (Form_Tare2, Form_Tare3).
    std::vector<lqtool::LngText> fields(const std::string& captionKey);
};

// The keys a pour is refused with beyond a grid's own (lqtool::tare_msg).
namespace group_msg {
inline constexpr std::string_view kWrongCodeValueChannel = "msg_wrong_code_value_channel";  // + the sensor
inline constexpr std::string_view kDrainUnaccesible = "msg_drain_unaccesible";
inline constexpr std::string_view kZeroSetOnlyWithEmptyTables = "msg_zero_set_only_with_empty_tables";
}  // namespace group_msg

// The index (from 0) of the sensor that takes a split's remainder: the one of the largest
// weight, a tie going to the later sensor.
size_t LargestRise(std::span<const float> weights);

// Each sensor's share of the portion by its weight (the weights are not all 0): weight x portion
// / sum of the weights, rounded half up to 0.1 L, every step in 32-bit floats; the sensor of
// LargestRise takes the portion less the others' shares instead, so the shares add up to it.
std::vector<float> SplitPortion(std::span<const float> weights, float portion);

// One sensor of a group as the editor shows it.
struct GroupSensor {
    std::string level;       // its value label: the current code
    std::string lastLitres;  // its grid's last row
    std::string lastCode;
    int dev_bits = 0;        // its SlotResolution
};

// A point for grid `sensor`.
struct GroupPoint {
    size_t sensor = 0;
    float litres = 0;
    long long code = 0;
};

// The pour's outcome: its refusal (a grid's key or one of group_msg; `sensor` names the channel of
// kWrongCodeValueChannel), or a point for each sensor whose code rose by the sensitivity from its
// grid's last row, at that row's litres plus its share.
struct GroupPour {
    std::string_view refusal;
    size_t sensor = 0;
    std::vector<GroupPoint> points;
};
// The rises count on the 16-bit scale; a fall counts as no rise. Only filling: a negative portion
// is refused.
GroupPour PourIntoGroup(std::span<const GroupSensor> sensors, const std::string& sensitivity,
                        const std::string& portion);

}  // namespace hrm2
