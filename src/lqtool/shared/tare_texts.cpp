/*
 * Pairs each editor text with its language-file key, so that a loader can fill it and a grid's
 * message key can be turned into its text.
 */
#include "src/lqtool/shared/tare_texts.h"

#include <stdexcept>

namespace lqtool {

// Each entry points at a member of this object, so the list is valid only while this object lives
// where it is.
std::vector<LngText> TareTexts::fields()
{
    std::vector<LngText> texts = {
        {"msg_wrong_code_value", &msg_wrong_code_value},
        {"msg_wrong_code_value_row", &msg_wrong_code_value_row},
        {"msg_zero_point_row", &msg_zero_point_row},
        {"msg_fill_tank_proposition", &msg_fill_tank_proposition},
        {"msg_excel_save_error", &msg_excel_save_error},
        {"msg_accuracy_value_wrong", &msg_accuracy_value_wrong},
        {"msg_fuel_portion_wrong", &msg_fuel_portion_wrong},
        {"msg_fuel_portion_too_small", &msg_fuel_portion_too_small},
        {"msg_code_change_less_than_accuracy", &msg_code_change_less_than_accuracy},
        {"msg_drain_portion_too_big", &msg_drain_portion_too_big},
        {"msg_zero_set_only_with_empty_table", &msg_zero_set_only_with_empty_table},
        {"msg_tare_table_too_big", &msg_tare_table_too_big},
        {"msg_import_rows_dropped", &msg_import_rows_dropped},
        {"msg_import_xls_formulas", &msg_import_xls_formulas},
        {"msg_import_too_many_rows", &msg_import_too_many_rows},
        {"sg_tare_column0", &sg_tare_column0},
        {"sg_tare_column1", &sg_tare_column1},
        {"sg_tare_column2", &sg_tare_column2},
        {"Form_Tare1", &Form_Tare1},
    };
    // The sheet's texts follow the editor's own, and Message searches them too.
    const std::vector<LngText> sheetTexts = sheet.fields();
    texts.insert(texts.end(), sheetTexts.begin(), sheetTexts.end());
    return texts;
}

// The list is rebuilt on every call and scanned in order, and the first match wins; a tare_msg key
// missing here makes Message throw.
const std::string& TareTexts::Message(std::string_view key)
{
    for (const LngText& t : fields())
        if (t.key == key)
            return *t.text;
    throw std::out_of_range("no text for the key " + std::string(key));
}

// This struct's msg_wrong_code_value is its own copy, filled separately under the same key.
std::vector<LngText> PointDialogTexts::fields()
{
    return {
        {"Form_Add", &Form_Add},
        {"msg_wrong_code_value", &msg_wrong_code_value},
        {"msg_wrong_litres_value", &msg_wrong_litres_value},
    };
}

}  // namespace lqtool
