/*
 * Lets a language file override each message and combo item of Hrm2Texts, gives this tool's
 * port-state defaults for the shared status texts, and loads both from a language file. fields()
 * hands out pointers into the object it is called on. LoadHubTexts therefore builds that table
 * from the same texts it fills and uses it straight away.
 */
#include "src/hrm2/core/hub_texts.h"

namespace hrm2 {

// Each entry pairs a language-file key with the address of the member it overwrites. The pointers
// stay valid only while this object lives where it is, so a copy or move of the object leaves the
// table pointing at the old members.
std::vector<lqtool::LngText> Hrm2Texts::fields()
{
    std::vector<lqtool::LngText> f = {
        {"msg_error_open_port", &msg_error_open_port},
        {"msg_firmware_version_wrong", &msg_firmware_version_wrong},
        {"msg_hub_data_version_wrong", &msg_hub_data_version_wrong},
        {"msg_hub_data_crc_wrong", &msg_hub_data_crc_wrong},
        {"msg_hub_data_len_wrong", &msg_hub_data_len_wrong},
        {"msg_device_wrong", &msg_device_wrong},
        {"msg_update_program", &msg_update_program},
        {"msg_max_devices_in_group", &msg_max_devices_in_group},
        {"msg_wrong_device_addr", &msg_wrong_device_addr},
        {"msg_tare_table_too_big", &msg_tare_table_too_big},
        {"msg_code_too_big", &msg_code_too_big},
        {"msg_tank_volume_undefinded", &msg_tank_volume_undefinded},
        {"msg_liters_bigger_than_tank", &msg_liters_bigger_than_tank},
        {"msg_liters_negative", &msg_liters_negative},
        {"msg_zero_point_in_table", &msg_zero_point_in_table},
        {"msg_liters_stored_as_zero", &msg_liters_stored_as_zero},
        {"msg_file_open_error", &msg_file_open_error},
        {"msg_file_write_error", &msg_file_write_error},
        {"msg_file_read_error", &msg_file_read_error},
        {"msg_file_format_wrong", &msg_file_format_wrong},
        {"msg_file_version_wrong", &msg_file_version_wrong},
        {"msg_settings_changed", &msg_settings_changed},
        {"msg_read_drops_changes", &msg_read_drops_changes},
        {"msg_hub_write_interrupted", &msg_hub_write_interrupted},
        {"msg_hub_write_unanswered", &msg_hub_write_unanswered},
        {"msg_hub_switch_unconfirmed", &msg_hub_switch_unconfirmed},
        {"msg_tare_tables_empty_hub_active", &msg_tare_tables_empty_hub_active},
        {"msg_params_write_interrupted", &msg_params_write_interrupted},
        {"msg_change_language", &msg_change_language},
        {"msg_save_proposition", &msg_save_proposition},
    };
    // Appends one entry per array item, keyed by the base key plus the item's index from 0. For
    // example, the four items of str_cmb_bits become str_cmb_bits0 to str_cmb_bits3. The generic
    // parameter lets one lambda serve arrays of every size.
    const auto numbered = [&f](const std::string& key, auto& items) {
        for (size_t i = 0; i < items.size(); ++i)
            f.push_back({key + std::to_string(i), &items[i]});
    };
    // Gives the eight keys msg_wrong_tank_volume_dev0 to msg_wrong_tank_volume_dev7, one for each
    // device's text.
    numbered("msg_wrong_tank_volume_dev", msg_wrong_tank_volume_dev);
    numbered("str_cmb_dev_type", str_cmb_dev_type);
    numbered("str_cmb_dev_group", str_cmb_dev_group);
    numbered("str_cmb_bits", str_cmb_bits);
    numbered("str_cmb_PassiveMode", str_cmb_PassiveMode);
    numbered("Absolut", Absolut);
    return f;
}

// Only the three port states get this tool's own text; every other status keeps what a
// default-built StatusTexts holds.
lqtool::StatusTexts HubStatusTexts()
{
    lqtool::StatusTexts texts;
    texts.set(lqtool::StatusTexts::kPortOpened, "Статус порта: Порт открыт");
    texts.set(lqtool::StatusTexts::kPortClosed, "Статус порта: Порт закрыт");
    texts.set(lqtool::StatusTexts::kPortError, "Статус порта: Ошибка открытия");
    return texts;
}

void LoadHubTexts(const lqtool::LngFile& lng, Hrm2Texts& texts, lqtool::StatusTexts& statusTexts)
{
    // The messages are read into `texts` itself through its field table; the status texts are read
    // afterwards into their separate object.
    lqtool::ReadLngTexts(lng, texts.fields());
    lqtool::ReadStatusTexts(lng, statusTexts);
}

}  // namespace hrm2
