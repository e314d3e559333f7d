/*
 * Lists every language-file key with the address of the text it fills, then loads the texts
 * through that list. The addresses point into this object, so the list serves only this Lq20Texts
 * and only while it lives. Fixed keys come first, then one key per array entry, then the protocol
 * sheet's captions.
 */
#include "src/lqtool/core/lq20_texts.h"

namespace lqtool {

std::vector<LngText> Lq20Texts::fields()
{
    std::vector<LngText> f = {
        {"msg_change_language", &msg_change_language},
        {"msg_error_open_port", &cmd.msg_error_open_port},
        {"msg_firmware_version_wrong", &cmd.msg_firmware_version_wrong},
        {"msg_device_wrong", &cmd.msg_device_wrong},
        {"msg_update_program", &cmd.msg_update_program},
        {"msg_hub_data_version_wrong", &cmd.msg_hub_data_version_wrong},
        {"msg_hub_data_crc_wrong", &msg_hub_data_crc_wrong},
        {"msg_hub_data_len_wrong", &msg_hub_data_len_wrong},
        {"msg_wrong_tank_volume_dev0", &msg_wrong_tank_volume_dev0},
        {"msg_tank_volume_undefinded", &msg_tank_volume_undefinded},
        {"msg_liters_bigger_than_tank", &msg_liters_bigger_than_tank},
        {"msg_liters_negative", &msg_liters_negative},
        {"msg_tank_table_write_interrupted", &msg_tank_table_write_interrupted},
        {"msg_tank_table_write_unanswered", &msg_tank_table_write_unanswered},
        {"msg_tank_table_switch_unconfirmed", &msg_tank_table_switch_unconfirmed},
        {"msg_tank_table_unwritten_replace", &msg_tank_table_unwritten_replace},
        {"msg_tank_table_empty_hub_active", &msg_tank_table_empty_hub_active},
        {"msg_tank_table_zero_point", &msg_tank_table_zero_point},
        {"msg_tank_table_liters_stored_as_zero", &msg_tank_table_liters_stored_as_zero},
        {"msg_scale_less_than_offset", &msg_scale_less_than_offset},
        {"msg_export_excel_proposition", &msg_export_excel_proposition},
        {"msg_file_saved_not_opened", &msg_file_saved_not_opened},
        {"msg_excel_save_error", &msg_excel_save_error},
        {"msg_protocol_write_error", &msg_protocol_write_error},
        {"msg_protocol_not_loaded", &msg_protocol_not_loaded},
        {"msg_offset_not_zero", &msg_offset_not_zero},
        {"str_disable", &str_disable},
        {"str_enable", &str_enable},
    };
    // An array entry's key is the array's key followed by its index: str_CmbBits has four entries,
    // read as str_CmbBits0 to str_CmbBits3, so an entry added to an array gets its key here
    // without a change.
    const auto items = [&](const std::string& key, auto& texts) {
        for (size_t i = 0; i < texts.size(); ++i)
            f.push_back({key + std::to_string(i), &texts[i]});
    };
    items("str_Cmb255Ans", str_Cmb255Ans);
    items("str_CmbBits", str_CmbBits);
    items("str_CmbMlPerBit", str_CmbMlPerBit);
    // The captions' keys follow the window's own keys, in the order the caption structure lists
    // them.
    for (const LngText& t : xls.fields())
        f.push_back(t);
    return f;
}

void LoadTexts(const LngFile& lng, Lq20Texts& texts, StatusTexts& statusTexts)
{
    // fields() is built on the object being filled, so each text read lands in `texts` itself; the
    // status texts are read separately from the same file.
    ReadLngTexts(lng, texts.fields());
    ReadStatusTexts(lng, statusTexts);
}

}  // namespace lqtool
