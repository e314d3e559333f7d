#include "platform/spreadsheet/reader/reader_wire.h"

#include "platform/spreadsheet/reader/sheet_import.h"

#include "platform/byte_order.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <optional>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::sheet_import {

namespace {

// The sheet: its used rows, last row and last column (32 bits each) and whether it read formulas
// (a byte), then each cell: its row and column (32 bits each), its kind (a byte), its number (64
// bits), its text and its formula. A refusal: its reason (a byte), its value and its system text.
// Each text is a 32-bit length and the bytes.
constexpr size_t kSheetHeadBytes = 1 + 3 * 4 + 1;
constexpr size_t kCellBytes = 2 * 4 + 1 + 8 + 2 * 4;  // and its texts

void putBytes(std::string& out, uint64_t value, size_t width)
{
    uint8_t bytes[8];
    putU64(bytes, value);
    out.append(reinterpret_cast<const char*>(bytes), width);
}

void putText(std::string& out, std::string_view text)
{
    putBytes(out, text.size(), 4);
    out += text;
}

std::string encodeSheet(const SheetData& sheet)
{
    std::string out = "S";
    for (const int value : {sheet.usedRows, sheet.lastRow, sheet.lastColumn})
        putBytes(out, static_cast<uint32_t>(value), 4);
    putBytes(out, sheet.formulasRead, 1);
    for (const auto& [at, cell] : sheet.cells) {
        putBytes(out, static_cast<uint32_t>(at.first), 4);
        putBytes(out, static_cast<uint32_t>(at.second), 4);
        putBytes(out, static_cast<uint8_t>(cell.kind), 1);
        putBytes(out, std::bit_cast<uint64_t>(cell.number), 8);
        putText(out, cell.text);
        putText(out, cell.formula);
    }
    return out;
}

std::string encodeRefusal(const SheetFailure& failure)
{
    std::string out = "E";
    putBytes(out, static_cast<uint8_t>(failure.reason), 1);
    putText(out, failure.value);
    putText(out, failure.systemText);
    return out;
}

// Takes the answer's fields from the front; a field past its end means the reader broke off.
class AnswerReader {
public:
    explicit AnswerReader(std::string_view answer) : rest_(answer) {}
    bool empty() const { return rest_.empty(); }
    uint64_t number(size_t width)
    {
        const std::string_view field = take(width);
        uint8_t bytes[8] = {};
        std::memcpy(bytes, field.data(), width);
        return getU64(bytes);
    }
    std::string_view take(size_t n)
    {
        if (n > rest_.size())
            refuse(SheetReason::Damaged);
        const std::string_view field = rest_.substr(0, n);
        rest_.remove_prefix(n);
        return field;
    }
    std::string_view text() { return take(number(4)); }

private:
    std::string_view rest_;
};

SheetData decodeSheet(AnswerReader& reader)
{
    SheetData sheet;
    const auto usedRows = static_cast<int>(reader.number(4));
    const auto lastRow = static_cast<int>(reader.number(4));
    const auto lastColumn = static_cast<int>(reader.number(4));
    sheet.formulasRead = reader.number(1) != 0;
    while (!reader.empty()) {
        const auto row = static_cast<int>(reader.number(4));
        const auto column = static_cast<int>(reader.number(4));
        const auto kind = reader.number(1) == 0 ? SheetCell::Kind::Text : SheetCell::Kind::Number;
        const auto number = std::bit_cast<double>(reader.number(8));
        const std::string_view text = reader.text();
        putCell(sheet, row, column, kind, text, number, reader.text());
    }
    // The sheet's last row and column count the cells the table left out.
    sheet.lastRow = std::max(sheet.lastRow, lastRow);
    sheet.lastColumn = std::max(sheet.lastColumn, lastColumn);
    useRow(sheet, usedRows);
    return sheet;
}

[[noreturn]] void throwRefusal(AnswerReader& reader)
{
    const auto reason = reader.number(1);
    if (reason >= kSheetReasonCount)
        refuse(SheetReason::Damaged);
    // A reader that broke its bounds may name anything: the program shows no more of it than
    // the reader would have.
    std::string value = shownText(reader.text());
    refuse(static_cast<SheetReason>(reason), std::move(value), shownText(reader.text()));
}

std::string runRead(WorkbookRead read, std::string_view bytes, const std::string& path, const SheetTable& table)
{
    try {
        SheetData sheet = read(bytes, path);
        fitTable(sheet, table);
        return encodeSheet(sheet);
    } catch (const SheetError& e) {
        return encodeRefusal(e.failure());
    } catch (const std::bad_alloc&) {
        return encodeRefusal({SheetReason::OutOfMemory, {}, {}});
    } catch (const std::exception& e) {
        return encodeRefusal({SheetReason::Damaged, {}, shownText(e.what())});  // the libraries' own refusals
    } catch (...) {
        return encodeRefusal({SheetReason::Damaged, {}, {}});
    }
}

bool readAll(int fd, char* to, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::read(fd, to, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        to += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Reads and drops a job's bytes, so that its answer follows the whole job.
bool skipAll(int fd, size_t size)
{
    char buffer[65536];
    for (size_t n = 0; size > 0; size -= n) {
        n = std::min(size, sizeof buffer);
        if (!readAll(fd, buffer, n))
            return false;
    }
    return true;
}

// Without SIGPIPE: a program that has ended makes the send fail, not the reader end.
bool sendAll(int socket, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// A job's bytes, received into a file in memory. The readers take them as bytes, and libfreexl,
// which opens a workbook only by its path, takes the same bytes through the file's path: the
// workbook is read from the file once, by the program, whose checks (a regular file, its size) are
// of the bytes parsed here, and the reader opens no file of the fitter's, which could have
// changed or been replaced since.
class JobFile {
public:
    // A file of size bytes to receive them into; error() is errno's when it cannot be made.
    explicit JobFile(size_t size) : size_(size)
    {
        fd_ = ::memfd_create("workbook", MFD_CLOEXEC);
        if (fd_ < 0 || ::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
            error_ = errno;
            return;
        }
        if (size == 0)
            return;
        void* map = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
        if (map == MAP_FAILED)
            error_ = errno;
        else
            data_ = static_cast<char*>(map);
    }
    ~JobFile()
    {
        if (data_)
            ::munmap(data_, size_);
        if (fd_ >= 0)
            ::close(fd_);
    }
    JobFile(const JobFile&) = delete;
    JobFile& operator=(const JobFile&) = delete;

    int error() const { return error_; }
    char* data() const { return data_; }
    std::string_view bytes() const { return {data_, data_ ? size_ : 0}; }
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    size_t size_;
    int fd_ = -1;
    char* data_ = nullptr;
    int error_ = 0;
};

// The job whose head came: its bytes received and read, or the reason they could not be taken.
// Nothing when the program's end closed before the job was whole.
std::optional<std::string> answerJob(int socket, const uint8_t* head, WorkbookRead read)
{
    const SheetTable table {static_cast<int>(getU32(head)), static_cast<int>(getU32(head + 4))};
    const uint64_t size = getU64(head + 8);
    const JobFile file(size);
    if (file.error() != 0) {
        if (!skipAll(socket, size))
            return std::nullopt;
        return encodeRefusal({SheetReason::OutOfMemory, {}, std::strerror(file.error())});
    }
    if (!readAll(socket, file.data(), size))
        return std::nullopt;
    return runRead(read, file.bytes(), file.path(), table);
}

}  // namespace

std::string jobHead(size_t bytes, const SheetTable& table)
{
    std::string head;
    putBytes(head, static_cast<uint32_t>(std::max(table.rows, 0)), 4);
    putBytes(head, static_cast<uint32_t>(std::max(table.columns, 0)), 4);
    putBytes(head, bytes, 8);
    return head;
}

size_t answerBound(const SheetTable& table)
{
    const uint64_t tableCells = uint64_t {static_cast<uint32_t>(std::max(table.rows, 0))} *
                                static_cast<uint32_t>(std::max(table.columns, 0));
    const size_t cells = static_cast<size_t>(std::min<uint64_t>(tableCells, kMaxCells));
    // Each cell keeps at most kMaxKeptTextBytes of its text and of its formula.
    return kSheetHeadBytes + cells * kCellBytes + std::min(kMaxTextBytes, cells * 2 * kMaxKeptTextBytes);
}

SheetData decodeAnswer(std::string_view answer)
{
    AnswerReader reader(answer);
    const std::string_view kind = reader.take(1);
    if (kind == "E")
        throwRefusal(reader);
    if (kind != "S")
        refuse(SheetReason::Damaged);
    return decodeSheet(reader);
}

void serveJobs(int socket, WorkbookRead read)
{
    // Should memory run out before the program's watch ends the reader, the system ends it first.
    if (const int score = ::open("/proc/self/oom_score_adj", O_WRONLY | O_CLOEXEC); score >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(score, "1000", 4);
        ::close(score);
    }
    for (;;) {
        pollfd p {socket, POLLIN, 0};
        uint8_t head[16];
        if (::poll(&p, 1, kIdleMs) <= 0 || !readAll(socket, reinterpret_cast<char*>(head), sizeof head))
            ::_exit(kIdleExit);
        const std::optional<std::string> answer = answerJob(socket, head, read);
        if (!answer)
            ::_exit(1);
        std::string length;
        putBytes(length, answer->size(), 8);
        if (!sendAll(socket, length) || !sendAll(socket, *answer))
            ::_exit(1);
        if (answer->front() == 'E')
            ::_exit(0);
    }
}

}  // namespace platform::sheet_import
