#pragma once

#include "src/lqtool/shared/lng_file.h"
#include "src/lqtool/shared/sheet_texts.h"

#include <string>
#include <string_view>
#include <vector>

namespace lqtool {

// The tank-table editor's texts, each with its built-in default: the messages a grid refuses with,
// the column titles, the window's caption and what an import says.
struct TareTexts {
    std::string msg_wrong_code_value = "Неверное значение кода";
    std::string msg_wrong_code_value_row = "Неверное значение кода, строка %d";  // OK: a code out of range
    // OK: a point that would end the device's table.
    std::string msg_zero_point_row =
        "Строка %d: точка с кодом 0 должна иметь не меньше 1 л, так как на точке с кодом 0 и 0 л таблица "
        "устройства заканчивается. Исправьте или удалите эту строку.";
    std::string msg_fill_tank_proposition = "Заполнить объем бака автоматически?";
    std::string msg_excel_save_error = "Ошибка сохранения файла Excel: %s";  // the reason follows
    std::string msg_accuracy_value_wrong = "Неверное значение чувствительности";
    std::string msg_fuel_portion_wrong = "Неверное значение порции топлива";
    std::string msg_fuel_portion_too_small = "Порция топлива менее допустимой";
    std::string msg_code_change_less_than_accuracy = "Изменение кода не превышает установленной чувствительности";
    std::string msg_drain_portion_too_big = "Порция слива превышает остаток топлива в баке";
    std::string msg_zero_set_only_with_empty_table = "Установка нуля возможна только при пустой таблице";
    std::string msg_tare_table_too_big = "Размер тарировочной таблицы превышает %d записей";
    // The count, then the workbook: a text of an older language file without the workbook still reads.
    std::string msg_import_rows_dropped =
        "Строк без числа литров или кода: %d (книга %s). Эти строки не будут сохранены.";
    std::string msg_import_xls_formulas =
        "Ячейки с формулами в файле .xls читаются пустыми: сохраните его как .xlsx или .ods.";
    std::string msg_import_too_many_rows = "Лист книги %s занимает строк: %d, а таблица вмещает не более %d.";
    std::string sg_tare_column0 = "№";
    std::string sg_tare_column1 = "Литры";
    std::string sg_tare_column2 = "Код";
    std::string Form_Tare1 = "Тарировочная таблица";
    SheetTexts sheet;  // what an import says of a refused workbook

    std::vector<LngText> fields();
    // The text of a message key a grid answers with; a key outside the table is a programming error.
    const std::string& Message(std::string_view key);
};

// The point dialog's texts: its caption and the messages for a code and litres that are not numbers.
struct PointDialogTexts {
    std::string Form_Add = "Добавить";
    std::string msg_wrong_code_value = "Неверное значение кода";
    std::string msg_wrong_litres_value = "Неверное значение литров";

    std::vector<LngText> fields();
};

}  // namespace lqtool
