/*
 * Builds text tables of calibration records and writes them to a file the fitter names.
 * exportProtocolText takes the record in memory with its row count. exportProtocolFileText loads a
 * protocol file into a separate record and turns its last-row index into a count. Both go through
 * writeTextTable, which asks for the name, confirms a replacement and writes
 * calibrationTextTable's bytes atomically.
 */
#include "src/quarvel/record/text_export.h"

#include "src/quarvel/record/protocol_file.h"

#include "platform/atomic_file.h"
#include "src/quarvel/lang/caption_numbers.h"
#include "src/quarvel/lang/caption_table.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <memory>
#include <string_view>

namespace quarvel {

namespace {

void appendUtf16Le(QByteArray& out, const QString& text)
{
    // Each UTF-16 code unit becomes two bytes, low byte first; e.g. 'N' (0x004E) gives 0x4E 0x00.
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        out.append(static_cast<char>(unit & 0xFF));
        out.append(static_cast<char>(unit >> 8));
    }
}

// The export file: the chosen name with ".txt" appended, whatever it already ends in. An earlier
// export of that name is replaced only when the fitter says so, as for the protocol file.
void writeTextTable(const CalibrationProtocol& record, size_t rows, const QString& header, MainView& view,
                    const QLocale& locale)
{
    const QString chosen = view.askTextToSave();
    if (chosen.isEmpty())
        return;
    // E.g. a chosen "table.txt" is written as "table.txt.txt".
    const QString path = chosen + QStringLiteral(".txt");
    if (QFileInfo::exists(path) && !view.confirmYesNo(captionText(caption::kReplaceFile)))
        return;
    const QByteArray bytes = calibrationTextTable(record, rows, header, locale.decimalPoint());
    std::string reason;
    // On failure the reason filled in by the write is shown together with the path.
    if (!platform::writeFileAtomically(QFile::encodeName(path).toStdString(),
                                       std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), &reason))
        view.showMessageText(captionText(caption::kFileNotCreated) + QLatin1Char('\n') +
                             fileNotWrittenText(path, reason));
}

}  // namespace

QString formatLitres(float litres, const QString& decimalPoint)
{
    // E.g. 7.5 with "," gives "7.50" and then "7,50".
    QString text = QString::number(static_cast<double>(litres), 'f', 2);
    return text.replace(QLatin1Char('.'), decimalPoint);
}

QByteArray calibrationTextTable(const CalibrationProtocol& record, size_t rows, const QString& header,
                                const QString& decimalPoint)
{
    static const QString kLineEnd = QStringLiteral("\r\n");
    static const QString kSeparator = QStringLiteral("\t       ");
    QByteArray out;
    appendUtf16Le(out, header + kLineEnd);
    const auto& codes = record.exportTable();
    // The count is capped at kTableRows, so a larger count from a file never reads past the
    // tables.
    for (size_t i = 0; i < std::min(rows, CalibrationProtocol::kTableRows); ++i)
        appendUtf16Le(out, QString::number(codes[i].LevelCode) + kSeparator
                               + formatLitres(record.NormalTable[i].Litres, decimalPoint) + kLineEnd);
    return out;
}

void exportProtocolText(const CalibrationProtocol& record, MainView& view, const QLocale& locale)
{
    writeTextTable(record, record.rows(), kMemoryTextHeader, view, locale);
}

void exportProtocolFileText(MainView& view, const QLocale& locale)
{
    const QString name = view.askProtocolToOpen();
    if (name.isEmpty())
        return;
    // The loaded file goes into its own heap record, leaving the shared record untouched.
    auto file = std::make_unique<CalibrationProtocol>();
    if (LoadProtocolFile(*file, name) != ProtocolLoad::Loaded) {
        view.showMessageText(captionText(caption::kIncorrectFileName) + QLatin1Char('\n') + name);
        return;
    }
    // A protocol file's RowCount is the last-row index, so it is turned into a count first.
    writeTextTable(*file, CalibrationProtocol::rowsFromLastIndex(file->RowCount), kFileTextHeader, view, locale);
}

}  // namespace quarvel
