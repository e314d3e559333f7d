// The workbook reader program: reads the workbooks the programs send it on its standard input
// (a socket) and answers there (see reader_wire.h).
#include "platform/spreadsheet/reader/reader_wire.h"
#include "platform/spreadsheet/reader/sheet_import.h"

#include <unistd.h>

namespace {

using namespace platform::sheet_import;

// The first sheet of the workbook, told apart by its content: path names the same bytes for
// libfreexl, which opens .xls files itself.
platform::SheetData readWorkbook(std::string_view bytes, const std::string& path)
{
    // The compound-file signature of .xls, and of an .xlsx saved with a password; .xlsx and .ods
    // are zip archives.
    static constexpr std::string_view kCompoundFile("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (bytes.starts_with(kCompoundFile)) {
        if (isEncryptedPackage(bytes))
            refuse(platform::SheetReason::PasswordProtected);
        return readXls(path);
    }
    return readZipWorkbook(bytes);
}

}  // namespace

int main() { serveJobs(STDIN_FILENO, &readWorkbook); }
