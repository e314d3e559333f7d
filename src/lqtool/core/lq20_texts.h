#pragma once

#include "src/lqtool/core/cmd_view.h"
#include "src/lqtool/core/xls_protocol.h"

#include "src/lqtool/shared/lng_file.h"
#include "src/lqtool/shared/uart_status.h"

#include <array>
#include <string>
#include <vector>

namespace lqtool {

// The main window's message and text keys, each with its built-in Russian default.
struct Lq20Texts {
    CmdTexts cmd;
    std::string msg_change_language = "Необходимо перезапустить программу, чтобы изменения вступили в силу";
    std::string msg_hub_data_crc_wrong = "Неверная CRC структуры HUB_DATA";
    std::string msg_hub_data_len_wrong = "Неверная длина структуры HUB_DATA";
    std::string msg_wrong_tank_volume_dev0 = "Неверный объем бака";
    std::string msg_tank_volume_undefinded = "Не введен объем бака";
    std::string msg_liters_bigger_than_tank = "Значение в литрах превышает объем бака,cтрока %d";
    std::string msg_liters_negative = "Значение в литрах меньше нуля, строка %d";
    std::string msg_tank_table_write_interrupted =
        "Запись таблицы тарировки прервана: устройство может хранить частично записанную таблицу, выдача по "
        "таблице выключена. Повторите запись (\"Установить\").";
    std::string msg_tank_table_write_unanswered =
        "Запись таблицы тарировки прервана: устройство не ответило на выключение выдачи по таблице. Оно хранит "
        "прежнюю таблицу, выдача по таблице может быть выключена. Повторите запись (\"Установить\").";
    std::string msg_tank_table_switch_unconfirmed =
        "Запись таблицы тарировки не завершена: устройство не подтвердило последний шаг записи. Новая таблица "
        "записана, выдача по таблице может быть выключена. Повторите запись (\"Установить\").";
    std::string msg_tank_table_unwritten_replace =
        "Таблица тарировки на странице не записана в устройство, а устройство хранит другую таблицу или "
        "другое состояние выдачи по таблице. Заменить таблицу страницы прочитанной из устройства?\n"
        "\"Нет\" оставит таблицу страницы для записи кнопкой \"Установить\".";
    std::string msg_tank_table_empty_hub_active =
        "Таблица тарировки не содержит точек: запись с включённым флажком \"Хаб активен\" не выполнена. Заполните "
        "таблицу или снимите флажок \"Хаб активен\".";
    std::string msg_tank_table_zero_point =
        "Точка %d таблицы тарировки имеет код 0 и 0 л: на ней таблица устройства заканчивается, и точки после неё "
        "не были бы записаны. Запись не выполнена. Откройте таблицу и исправьте или удалите эту строку.";
    // The row, the point's litres, the tank volume, the fewest litres a point of code 0 needs there.
    std::string msg_tank_table_liters_stored_as_zero =
        "Точка %d таблицы тарировки имеет код 0 и %s л, но в баке объёмом %s л устройство хранит её литры как 0, "
        "и на ней таблица устройства заканчивается. Запись не выполнена. Точке с кодом 0 в таком баке нужно не меньше "
        "%s л: откройте таблицу и исправьте или удалите эту строку.";
    std::string msg_scale_less_than_offset = "Начало шкалы не может быть больше конца шкалы";
    std::string msg_export_excel_proposition = "Экспортировать протокол в Excel?";
    std::string msg_file_saved_not_opened =
        "Файл сохранён: %s%cНе назначено приложение для открытия файлов этого типа.";
    // %s: the file; the system's reason follows on a line of its own.
    std::string msg_excel_save_error = "Ошибка сохранения файла Excel: %s";
    std::string msg_protocol_write_error = "Ошибка записи файла протокола: %s";
    std::string msg_protocol_not_loaded = "Данные протокола не загружены";
    std::string msg_offset_not_zero =
        "Для корректной установки смещения текущее значение смещения должно равняться нулю";
    std::string str_disable = "Выкл";
    std::string str_enable = "Вкл";
    std::array<std::string, 2> str_Cmb255Ans = {"Адресом 255", "Своим адресом"};
    std::array<std::string, 4> str_CmbBits = {"10 бит", "12 бит", "14 бит", "16 бит"};
    std::array<std::string, 5> str_CmbMlPerBit = {"1 мл/бит", "10 мл/бит", "100 мл/бит", "1л/бит", "10л/бит"};
    ProtocolCaptions xls;  // the protocol sheet's captions

    // Every text with its key, in the order the window reads them.
    std::vector<LngText> fields();
};

// Every text of the table and every status text from the language file, each keeping its
// default when its key is missing (an empty value present in the file gives an empty text).
void LoadTexts(const LngFile& lng, Lq20Texts& texts, StatusTexts& statusTexts);

}  // namespace lqtool
