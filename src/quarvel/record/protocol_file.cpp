/*
 * Saves the calibration record to a file atomically and loads it back after checking the file's
 * size and stored row count. A load writes into the caller's record only after every check has
 * passed. Named files and "Temp.qvrn" differ only in the largest row count they accept.
 */
#include "src/quarvel/record/protocol_file.h"

#include "platform/atomic_file.h"
#include "platform/regular_file.h"
#include "src/quarvel/lang/caption_numbers.h"
#include "src/quarvel/lang/caption_table.h"

#include <QDir>
#include <QFile>

#include <optional>
#include <string>
#include <string_view>

namespace quarvel {

namespace {

// The largest stored RowCount each kind of file may hold besides 65535 (a record without rows).
constexpr uint16_t kLastRowIndex = CalibrationProtocol::kTableRows - 1;
// 500 is taken only from "Temp.qvrn", where it is the row count after a finish; named files stop
// at the last-row index 499.
constexpr uint16_t kRowCountAfterFinish = CalibrationProtocol::kTableRows;

ProtocolLoad readProtocol(CalibrationProtocol& record, const QString& path, uint16_t largestRowCount)
{
    platform::FileRefusal refusal {};
    const std::optional<std::string> bytes =
        platform::readRegularFile(QFile::encodeName(path).toStdString(), CalibrationProtocol::kSize, &refusal);
    if (!bytes)
        return refusal == platform::FileRefusal::TooLarge ? ProtocolLoad::NotAProtocol : ProtocolLoad::NotOpened;
    // A shorter file is not a protocol either.
    if (bytes->size() != CalibrationProtocol::kSize)
        return ProtocolLoad::NotAProtocol;
    CalibrationProtocol loaded = CalibrationProtocol::decode(reinterpret_cast<const uint8_t*>(bytes->data()));
    // For example a stored 499 passes both loads, 500 only the temp load, 65535 both, and 600
    // neither.
    if (loaded.RowCount > largestRowCount && loaded.RowCount != CalibrationProtocol::kNoRowsIndex)
        return ProtocolLoad::NotAProtocol;
    // Assigning only here leaves the caller's record untouched on every failure.
    record = loaded;
    return ProtocolLoad::Loaded;
}

}  // namespace

QString tempProtocolPath(const QString& folder) { return QDir(folder).filePath(QStringLiteral("Temp.qvrn")); }

bool SaveProtocolFile(const CalibrationProtocol& record, const QString& name, const QString& startupFolder,
                      MainView& view)
{
    // An empty name selects "Temp.qvrn" in the start-up folder.
    const QString path = name.isEmpty() ? tempProtocolPath(startupFolder) : name;
    const std::vector<uint8_t> bytes = record.encode();
    std::string reason;
    const bool written = platform::writeFileAtomically(
        QFile::encodeName(path).toStdString(),
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &reason);
    // The message puts the caption and the path with its reason on separate lines.
    if (!written)
        view.showMessageText(captionText(caption::kFileNotCreated) + QLatin1Char('\n') +
                             fileNotWrittenText(path, reason));
    return written;
}

ProtocolLoad LoadProtocolFile(CalibrationProtocol& record, const QString& name)
{
    return readProtocol(record, name, kLastRowIndex);
}

ProtocolLoad LoadTempProtocol(CalibrationProtocol& record, const QString& folder)
{
    return readProtocol(record, tempProtocolPath(folder), kRowCountAfterFinish);
}

}  // namespace quarvel
