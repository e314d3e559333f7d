/*
 * Holds the messages for refused workbook imports. A table pairs each SheetReason with its
 * language-file key and default text, and a compile-time check holds it to the enumeration's order
 * and count. The constructor fills reasons from the table. fields exposes the six refusal
 * sentences and every reason text to ReadLngTexts under their keys. Refusal picks the sentence by
 * the failure's kind, then adds the reason's text with its value and any system words.
 */
#include "src/lqtool/shared/sheet_texts.h"

#include "src/lqtool/shared/text_format.h"

#include <iterator>

namespace lqtool {

namespace {

using platform::SheetReason;

// One row per reason: the enumerator, its key in the language file and its default text, whose %s
// takes the failure's value.
struct ReasonText {
    SheetReason reason;
    const char* key;
    const char* text;
};

// The rows must follow the SheetReason numbering, with no gaps. A new reason needs its row at its
// number here, or the static_assert below stops the build.
constexpr ReasonText kReasonTexts[] = {
    {SheetReason::FileMissing, "msg_sheet_file_missing", "Файл не существует."},
    {SheetReason::FileNotOpened, "msg_sheet_file_not_opened", "Файл не удаётся открыть: нет прав на чтение или он недоступен."},
    {SheetReason::FileNotRegular, "msg_sheet_file_not_regular", "Это не файл, а папка, канал или устройство."},
    {SheetReason::FileTooLarge, "msg_sheet_file_too_large", "Файл больше любой книги, которую читает программа."},
    {SheetReason::FileReadFailed, "msg_sheet_file_read_failed", "При чтении файла произошла ошибка."},
    {SheetReason::ReaderNotStarted, "msg_sheet_reader_not_started", "Программа чтения книг: %s."},
    {SheetReason::ReaderInterrupted, "msg_sheet_reader_interrupted", "Программа чтения книг завершена извне."},
    {SheetReason::TakesTooLong, "msg_sheet_takes_too_long", "Чтение остановлено по истечении отведённого на него времени."},
    {SheetReason::TakesTooMuchMemory, "msg_sheet_takes_too_much_memory",
     "Для чтения книги нужно больше памяти, чем позволяет программа."},
    {SheetReason::OutOfMemory, "msg_sheet_out_of_memory", "Для чтения книги не хватает памяти."},
    {SheetReason::Damaged, "msg_sheet_damaged", "Книга повреждена и не может быть прочитана."},
    {SheetReason::NotAnArchive, "msg_sheet_not_an_archive",
     "Файл не является ни архивом книги .xlsx или .ods, ни книгой .xls."},
    {SheetReason::EntryPastFile, "msg_sheet_entry_past_file", "Архив книги указывает части больше самого файла."},
    {SheetReason::EntryTooLarge, "msg_sheet_entry_too_large", "Архив книги содержит часть больше, чем читает программа."},
    {SheetReason::MissingPart, "msg_sheet_missing_part", "В архиве книги нет части %s."},
    {SheetReason::PartDamaged, "msg_sheet_part_damaged",
     "Часть %s архива книги повреждена: её содержимое не совпадает с контрольной суммой."},
    {SheetReason::XmlCutShort, "msg_sheet_xml_cut_short", "XML книги обрывается внутри элемента."},
    {SheetReason::XmlNoCharacter, "msg_sheet_xml_no_character", "XML книги содержит ссылку на символ, не обозначающую символа."},
    {SheetReason::XmlTooDeep, "msg_sheet_xml_too_deep", "Вложенность XML книги глубже, чем читает программа."},
    {SheetReason::XmlMisnested, "msg_sheet_xml_misnested", "Элементы XML книги вложены неверно."},
    {SheetReason::NoWorksheet, "msg_sheet_no_worksheet", "В книге нет листа."},
    {SheetReason::NoSheetPart, "msg_sheet_no_sheet_part", "Первый лист книги не найден в её архиве."},
    {SheetReason::RowUnreadable, "msg_sheet_row_unreadable", "Номер строки (%s) не читается."},
    {SheetReason::RowOutsideSheet, "msg_sheet_row_outside_sheet",
     "Строка имеет номер %s, а строки листа нумеруются от 1 до 1048576."},
    {SheetReason::ReferenceUnreadable, "msg_sheet_reference_unreadable", "Ссылка на ячейку (%s) не читается."},
    {SheetReason::ColumnPastSheet, "msg_sheet_column_past_sheet",
     "Ссылка на ячейку (%s) лежит за последним столбцом листа, XFD."},
    {SheetReason::ReferenceOutsideRows, "msg_sheet_reference_outside_rows",
     "Ссылка на ячейку (%s) лежит вне строк листа с 1 по 1048576."},
    {SheetReason::TooManyRows, "msg_sheet_too_many_rows", "На листе больше строк, чем 1048576 строк листа."},
    {SheetReason::TooManyColumns, "msg_sheet_too_many_columns", "В строке листа больше ячеек, чем 16384 столбца листа."},
    {SheetReason::MissingString, "msg_sheet_missing_string", "Ячейка ссылается на строку, которой нет в книге."},
    {SheetReason::BadNumber, "msg_sheet_bad_number", "Ячейка содержит число, которое не читается."},
    {SheetReason::BadDate, "msg_sheet_bad_date", "Ячейка содержит несуществующую дату."},
    {SheetReason::BadTime, "msg_sheet_bad_time", "Ячейка содержит время, которое не читается."},
    {SheetReason::BadTruthValue, "msg_sheet_bad_truth_value", "Ячейка содержит логическое значение, которое не читается."},
    {SheetReason::CellTooLong, "msg_sheet_cell_too_long", "Ячейка содержит больше текста, чем читает программа."},
    {SheetReason::TooManyCells, "msg_sheet_too_many_cells", "Лист содержит больше ячеек, чем читает программа."},
    {SheetReason::TooMuchText, "msg_sheet_too_much_text", "Лист содержит больше текста, чем читает программа."},
    {SheetReason::XlsUnreadable, "msg_sheet_xls_unreadable",
     "Книга .xls повреждена или неизвестной версии (код ошибки libfreexl %s)."},
    {SheetReason::XlsPastSheet, "msg_sheet_xls_past_sheet", "Размеры листа книги .xls выходят за пределы листа."},
    {SheetReason::PasswordProtected, "msg_sheet_password_protected",
     "Книга защищена паролем: сохраните её без пароля и повторите импорт."},
    {SheetReason::RowsPastTable, "msg_sheet_rows_past_table", "Лист занимает строк: %s, больше, чем вмещает таблица."},
};

// Each reason's text stands at its number, so none is left without one.
constexpr bool inReasonOrder()
{
    // Row i must hold the reason whose number is i; a swap or a gap fails here, and rows missing
    // at the end fail the count check below.
    for (size_t i = 0; i < std::size(kReasonTexts); ++i)
        if (static_cast<size_t>(kReasonTexts[i].reason) != i)
            return false;
    return std::size(kReasonTexts) == platform::kSheetReasonCount;
}
// With this checked at compile time, indexing reasons and kReasonTexts by a reason's number stays
// in range in the constructor and in Refusal.
static_assert(inReasonOrder());

}  // namespace

SheetTexts::SheetTexts()
{
    // The array's size equals the table's size, which the static_assert guarantees.
    for (size_t i = 0; i < reasons.size(); ++i)
        reasons[i] = kReasonTexts[i].text;
}

std::vector<LngText> SheetTexts::fields()
{
    // The six refusal sentences come first, then the reasons in table order. The pointers point
    // into this object, so the list serves only this SheetTexts, and a copy needs its own call.
    std::vector<LngText> texts = {
        {"msg_import_file_unreadable", &msg_import_file_unreadable},
        {"msg_import_not_workbook", &msg_import_not_workbook},
        {"msg_import_too_large", &msg_import_too_large},
        {"msg_import_too_slow", &msg_import_too_slow},
        {"msg_import_interrupted", &msg_import_interrupted},
        {"msg_import_no_reader", &msg_import_no_reader},
    };
    for (size_t i = 0; i < reasons.size(); ++i)
        texts.push_back({kReasonTexts[i].key, &reasons[i]});
    return texts;
}

std::string SheetTexts::Refusal(const std::string& file, const platform::SheetFailure& failure) const
{
    // Starting from the not-a-workbook sentence covers NotAWorkbook, which the switch leaves as it
    // is.
    const std::string* sentence = &msg_import_not_workbook;
    switch (failure.refusal()) {
    case platform::SheetRefusal::CannotRead:
        sentence = &msg_import_file_unreadable;
        break;
    case platform::SheetRefusal::TooLarge:
        sentence = &msg_import_too_large;
        break;
    case platform::SheetRefusal::TooSlow:
        sentence = &msg_import_too_slow;
        break;
    case platform::SheetRefusal::Interrupted:
        sentence = &msg_import_interrupted;
        break;
    case platform::SheetRefusal::NoReader:
        sentence = &msg_import_no_reader;
        break;
    case platform::SheetRefusal::NotAWorkbook:
        break;
    }
    // The file fills the sentence's %s, and the failure's value fills the reason's. MissingPart
    // with the value xl/workbook.xml, for example, gives the second line "В архиве книги нет части
    // xl/workbook.xml.".
    std::string text = FormatText(*sentence, {file}) + "\n" +
                       FormatText(reasons[static_cast<size_t>(failure.reason)], {failure.value});
    // The system text is added only when there is some, so the message never ends in an empty
    // line.
    if (!failure.systemText.empty())
        text += "\n" + failure.systemText;
    return text;
}

}  // namespace lqtool
