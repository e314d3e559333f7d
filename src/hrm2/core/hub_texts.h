/*
 * Holds every text the main window shows, each starting with a built-in Russian default so the
 * tool works without a language file; fields() ties each member to its key. Many messages are
 * templates with %d, %c and %s placeholders, so a replacement text has to keep the same
 * placeholders in the same order.
 */
#pragma once

#include "src/lqtool/shared/lng_file.h"
#include "src/lqtool/shared/uart_status.h"

#include <array>
#include <string>
#include <vector>

namespace hrm2 {

// The main window's messages (connection, hub blocks, hub file, language change, the editor's save
// question) and its combo items, each with its built-in Russian default; "HRM2_Install.lng"
// replaces them by key.
struct Hrm2Texts {
    // %d is the number appended to "COM".
    std::string msg_error_open_port = "Ошибка открытия порта COM%d";
    std::string msg_firmware_version_wrong = "Версия встроенного ПО не поддерживается программой";
    std::string msg_hub_data_version_wrong = "Версия структуры HUB_DATA не поддерживается программой";
    std::string msg_hub_data_crc_wrong = "Неверная CRC структуры HUB_DATA";
    std::string msg_hub_data_len_wrong = "Неверная длина структуры HUB_DATA";
    std::string msg_device_wrong = "Устройство не поддерживается программой";
    std::string msg_update_program = "Пожалуйста, обновите программу";
    std::string msg_max_devices_in_group = "Превышено максимальное кол-во устройств в группе";
    // One text per device 0 to 7, each under its own numbered key. %c stands between the message
    // and the device part.
    std::array<std::string, 8> msg_wrong_tank_volume_dev = {
        "Неверный объем бака%cУстройство 0", "Неверный объем бака%cУстройство 1", "Неверный объем бака%cУстройство 2",
        "Неверный объем бака%cУстройство 3", "Неверный объем бака%cУстройство 4", "Неверный объем бака%cУстройство 5",
        "Неверный объем бака%cУстройство 6", "Неверный объем бака%cУстройство 7"};
    // %d is the device address that clashes.
    std::string msg_wrong_device_addr = "Адрес устройства %d совпадает с адресом индикатора";
    // %d is the largest number of table entries.
    std::string msg_tare_table_too_big = "Размер тарировочной таблицы превышает %d записей";
    // After %c come the device and the row, both as %d.
    std::string msg_code_too_big = "Значение кода превышает максимально допустимое%cУстройство %d , строка %d";
    std::string msg_tank_volume_undefinded = "Не введен объем бака%cУстройство %d";
    std::string msg_liters_bigger_than_tank = "Значение в литрах превышает объем бака%cУстройство %d, строка %d";
    std::string msg_liters_negative = "Значение в литрах меньше нуля%cУстройство %d, строка %d";
    // Adjacent literals join into one string. After the sentences come %c, then the device and the
    // row.
    std::string msg_zero_point_in_table =
        "Точка с кодом 0 и 0 л заканчивает таблицу, и точки после неё не были бы записаны. Запись не выполнена. "
        "Откройте таблицу и исправьте или удалите эту строку.%cУстройство %d, строка %d";
    // The point's litres, the tank volume, the fewest litres a point of code 0 needs there; the slot, the row.
    std::string msg_liters_stored_as_zero =
        "Точка с кодом 0 и %s л в баке объёмом %s л хранится в концентраторе с литрами 0 и заканчивает таблицу. "
        "Запись не выполнена. Точке с кодом 0 в таком баке нужно не меньше %s л: откройте таблицу и исправьте или "
        "удалите эту строку.%cУстройство %d, строка %d";
    // The hub file's errors: opening, writing, reading, a wrong format and an unsupported version.
    std::string msg_file_open_error = "Ошибка открытия файла";
    std::string msg_file_write_error = "Ошибка записи в файл";
    std::string msg_file_read_error = "Ошибка чтения файла";
    std::string msg_file_format_wrong = "Неверный формат файла";
    std::string msg_file_version_wrong = "Версия файла не поддерживается программой";
    std::string msg_settings_changed = "Настройки изменены, сохранить?";
    // \n breaks the question over two lines, and the button name is quoted with escaped double
    // quotes.
    std::string msg_read_drops_changes =
        "Настройки и таблицы на странице изменены и не записаны в концентратор. Прочитать настройки и таблицы "
        "из концентратора вместо них?\n\"Нет\" оставит настройки и таблицы страницы для записи кнопкой "
        "\"Записать\".";
    // For a write stopped after the hub may have left active mode: HubWrite's settings or chunk
    // step failed.
    std::string msg_hub_write_interrupted =
        "Запись в концентратор прервана: концентратор оставлен неактивным и может хранить только часть новых "
        "настроек и таблиц. Повторите запись.";
    // For the first write step, switching active mode off, when the hub gives no answer.
    // writeBlocks passes it through unlessRefused, so a refusal does not show it.
    std::string msg_hub_write_unanswered =
        "Запись в концентратор прервана: концентратор не ответил на выключение активного режима. Он хранит "
        "прежние настройки и таблицы и может быть оставлен неактивным. Повторите запись.";
    // For the closing switch of the write when it goes unconfirmed: all blocks went out, but the
    // hub may stay inactive.
    std::string msg_hub_switch_unconfirmed =
        "Запись в концентратор не завершена: концентратор не подтвердил последний шаг записи. Новые настройки и "
        "таблицы записаны, концентратор может быть оставлен неактивным. Повторите запись.";
    // HubWrite shows this and sends nothing when the active flag is set but the data ends at
    // kEntriesStart, that is, the tables hold no point.
    std::string msg_tare_tables_empty_hub_active =
        "Тарировочные таблицы не содержат точек: запись с включённым флажком \"Активный режим\" не выполнена. "
        "Заполните таблицы или снимите флажок \"Активный режим\".";
    // For the device-parameters write when a step fails partway.
    std::string msg_params_write_interrupted =
        "Запись параметров прервана: концентратор может быть оставлен неактивным и хранить только часть новых "
        "параметров. Повторите запись.";
    std::string msg_change_language = "Необходимо перезапустить программу, чтобы изменения вступили в силу";
    // %c separates the statement from the question.
    std::string msg_save_proposition =
        "Перед открытием тарировочной таблицы, необходимо записать настройки в концентратор.%cЗаписать настройки сейчас?";

    // The items of the main window's combos, each item under its key with the item's number.
    std::array<std::string, 5> str_cmb_dev_type = {"НЕТ", "ДУТ", "МЕТКА", "ТЕРМО", "Другие"};
    // Each array's size fixes how many numbered keys fields() makes for it: here four,
    // str_cmb_dev_group0 to str_cmb_dev_group3.
    std::array<std::string, 4> str_cmb_dev_group = {"Нет", "1", "2", "3"};
    std::array<std::string, 4> str_cmb_bits = {"10 бит", "12 бит", "14 бит", "16 бит"};
    std::array<std::string, 2> str_cmb_PassiveMode = {"Активный", "Пассивный"};
    // Five steps from 1 mL to 10 L per bit, read under the keys Absolut0 to Absolut4.
    std::array<std::string, 5> Absolut = {"1 мл/бит", "10 мл/бит", "100 мл/бит", "1 л/бит", "10 л/бит"};

    // Every text with its key.
    std::vector<lqtool::LngText> fields();
};

// The status texts with this tool's port-state defaults ("Статус порта: ...").
lqtool::StatusTexts HubStatusTexts();

// Every message and status text from the language file, each keeping its default when its key
// is missing.
void LoadHubTexts(const lqtool::LngFile& lng, Hrm2Texts& texts, lqtool::StatusTexts& statusTexts);

}  // namespace hrm2
