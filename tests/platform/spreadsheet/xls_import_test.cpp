#include "platform/spreadsheet/spreadsheet_reader.h"

#include "platform/byte_order.h"
#include "tests/support/sheet_failure.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

// In sheet.xls (made by LibreOffice) the date cell C4 is an RK record whose value lies at this
// offset, and the workbook's DATEMODE record (the date system) at the other.
constexpr size_t kDateValueAt = 0x7E9;
constexpr size_t kDateModeAt = 0x2FC;

// The fixture with C4 holding the whole serial number and the date system given.
std::string sheetWithDate(uint32_t serial, bool system1904)
{
    std::string bytes = testsupport::readFile(FIXTURES "/sheet.xls");
    uint8_t field[4];
    platform::putU32(field, serial << 2 | 2);  // an RK of a whole number
    bytes.replace(kDateValueAt, 4, reinterpret_cast<const char*>(field), 4);
    bytes[kDateModeAt] = system1904 ? 1 : 0;
    return bytes;
}

}  // namespace

// A date cell reads as the serial number the spreadsheet shows for it, also before 1 March 1900,
// where the 1900 system counts a 29 February, and in the 1904 system.
TEST(XlsImport, ADateReadsAsItsSerialNumber)
{
    const struct {
        uint32_t serial;
        bool system1904;
    } cases[] = {{2, false}, {31, false}, {59, false}, {60, false}, {61, false}, {45352, false},
                 {1, true}, {59, true}, {45352, true}};
    testsupport::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.serial) + (c.system1904 ? " in 1904" : " in 1900"));
        testsupport::writeFile(dir.file("date.xls"), sheetWithDate(c.serial, c.system1904));
        platform::SheetFailure failure;
        const auto sheet = platform::readFirstSheet(dir.file("date.xls"), &failure);
        ASSERT_TRUE(sheet) << failure;
        ASSERT_NE(sheet->at(4, 3), nullptr);
        EXPECT_EQ(sheet->at(4, 3)->number, c.serial);
        EXPECT_FALSE(sheet->formulasRead);
    }
}
