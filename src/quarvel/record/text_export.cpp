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
    const QString chosen = view.AskTextToSave();
    if (chosen.isEmpty())
        return;
    const QString path = chosen + QStringLiteral(".txt");
    if (QFileInfo::exists(path) && !view.ConfirmYesNo(CaptionText(caption::kReplaceFile)))
        return;
    const QByteArray bytes = CalibrationTextTable(record, rows, header, locale.decimalPoint());
    if (!platform::writeFileAtomically(QFile::encodeName(path).toStdString(),
                                       std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))))
        view.ShowMessageText(CaptionText(caption::kFileNotCreated));
}

}  // namespace

QString FormatLitres(float litres, const QString& decimalPoint)
{
    QString text = QString::number(static_cast<double>(litres), 'f', 2);
    return text.replace(QLatin1Char('.'), decimalPoint);
}

QByteArray CalibrationTextTable(const CalibrationProtocol& record, size_t rows, const QString& header,
                                const QString& decimalPoint)
{
    static const QString kLineEnd = QStringLiteral("\r\n");
    static const QString kSeparator = QStringLiteral("\t       ");
    QByteArray out;
    appendUtf16Le(out, header + kLineEnd);
    const auto& codes = record.ExportTable();
    for (size_t i = 0; i < std::min(rows, CalibrationProtocol::kTableRows); ++i)
        appendUtf16Le(out, QString::number(codes[i].LevelCode) + kSeparator
                               + FormatLitres(record.NormalTable[i].Litres, decimalPoint) + kLineEnd);
    return out;
}

void ExportProtocolText(const CalibrationProtocol& record, MainView& view, const QLocale& locale)
{
    writeTextTable(record, record.Rows(), kMemoryTextHeader, view, locale);
}

void ExportProtocolFileText(MainView& view, const QLocale& locale)
{
    const QString name = view.AskProtocolToOpen();
    if (name.isEmpty())
        return;
    auto file = std::make_unique<CalibrationProtocol>();
    if (LoadProtocolFile(*file, name) != ProtocolLoad::Loaded) {
        view.ShowMessageText(CaptionText(caption::kIncorrectFileName) + QLatin1Char('\n') + name);
        return;
    }
    writeTextTable(*file, CalibrationProtocol::RowsFromLastIndex(file->RowCount), kFileTextHeader, view, locale);
}

}  // namespace quarvel
