/*
 * Builds the printable calibration report as a QTextDocument in one pass with a single cursor. The
 * centred title comes first, then a three-column table with a header row and one row per
 * user-saved point that reads. The vehicle and people lines and the signature line follow below
 * the table. Every insertion carries its own point size, so no text depends on formats inherited
 * from earlier blocks. Progress is reported once for each point row.
 */
#include "src/brindor/reports/calibration_report.h"

#include "src/brindor/protocol/point_reading.h"
#include "src/brindor/protocol/protocol_text.h"

#include <QTextCursor>
#include <QTextTable>

namespace brindor {

namespace {

constexpr qreal kTitleSize = 15;
constexpr qreal kTextSize = 12;
// The table's column widths in points: number, litres, level code.
constexpr qreal kColumnWidths[] = {50, 120, 100};

QString utf8(const char* text) { return QString::fromUtf8(text); }

QTextCharFormat sized(qreal points)
{
    QTextCharFormat format;
    format.setFontPointSize(points);
    return format;
}

QTextBlockFormat aligned(Qt::Alignment alignment)
{
    QTextBlockFormat format;
    format.setAlignment(alignment);
    return format;
}

// Thin borders on every cell, no shading, the fixed column widths.
QTextTableFormat tableFormat()
{
    QTextTableFormat format;
    format.setBorder(0.5);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(Qt::black);
    // Collapsed borders with no cell spacing let neighbouring cells share a single half-point
    // line.
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(2);
    format.setAlignment(Qt::AlignLeft);
    QList<QTextLength> widths;
    for (const qreal w : kColumnWidths)
        widths.append(QTextLength(QTextLength::FixedLength, w));
    format.setColumnWidthConstraints(widths);
    return format;
}

void setCell(QTextTable& table, int row, int column, const QString& text, Qt::Alignment alignment = Qt::AlignLeft)
{
    // Each cell of a new table holds one empty block. A cursor at its start sets that block's
    // alignment and then fills it.
    QTextCursor cursor = table.cellAt(row, column).firstCursorPosition();
    cursor.setBlockFormat(aligned(alignment));
    cursor.insertText(text, sized(kTextSize));
}

}  // namespace

std::unique_ptr<QTextDocument> CalibrationReport(const ProtocolFile& protocol, const ReportProgress& progress)
{
    auto document = std::make_unique<QTextDocument>();
    QFont font = document->defaultFont();
    font.setPointSizeF(kTextSize);
    document->setDefaultFont(font);
    QTextCursor cursor(document.get());
    cursor.setBlockFormat(aligned(Qt::AlignHCenter));
    cursor.insertText(utf8(kReportTitle), sized(kTitleSize));
    // A new block after the title makes the table start on its own left-aligned line below it.
    cursor.insertBlock(aligned(Qt::AlignLeft), sized(kTextSize));

    // The user-saved points that read: the litres as a plain number with "," (0010,50 shows as
    // 10,5), the level code as read.
    std::vector<PointValues> userPoints;
    // A point that does not read, or is not user-saved, gets no row. The running numbers count
    // only the kept points, not their stored indices.
    for (const StoredPoint& p : protocol.points())
        if (const auto values = readPoint(p).values; values && values->userSaved())
            userPoints.push_back(*values);
    // The extra row is the header row. With no user points, the table is the header row alone.
    const int rows = static_cast<int>(userPoints.size()) + 1;
    QTextTable* table = cursor.insertTable(rows, 3, tableFormat());
    setCell(*table, 0, 0, utf8("№"));
    setCell(*table, 0, 1, utf8("Пользовательские, л."));
    setCell(*table, 0, 2, utf8("Измеренные, код"));
    for (int number = 1; number < rows; ++number) {
        const PointValues& p = userPoints[static_cast<size_t>(number - 1)];
        // The progress runs from 1 to the number of points: with three points it reports 1/3, 2/3
        // and 3/3. It is never called when there are no points.
        if (progress)
            progress(number, rows - 1);
        setCell(*table, number, 0, QString::number(number), Qt::AlignHCenter);
        setCell(*table, number, 1, plainNumber(p.litres));
        setCell(*table, number, 2, QString::number(p.N));
    }

    const ProtocolHeader h = protocol.header();
    const GeneralData& g = h.general;
    // insertTable leaves the cursor in the first cell. Moving to the end puts the lines below the
    // table instead of inside it.
    cursor.movePosition(QTextCursor::End);
    // The leading empty line leaves a gap after the table. The two empty lines before the
    // signatures leave room above them.
    const QString lines[] = {
        QString(),
        utf8("Название компании: ") + g.CompanyName,
        utf8("Производитель ТС: ") + g.ProizvMashine,
        utf8("Гос. номер ТС: ") + g.NamberMashine,
        utf8("Объем бака: ") + QString::number(g.UpDown2),
        utf8("Тарировку выполнил: ") + g.NameUser,
        utf8("Представитель заказчика: ") + g.Firma,
        QString(),
        QString(),
        utf8("Подпись исполнителя ") + QString(14, QLatin1Char('_')) + QString(15, QLatin1Char(' ')) +
            utf8("Подпись заказчика ") + QString(14, QLatin1Char('_')),
    };
    for (size_t i = 0; i < std::size(lines); ++i) {
        // Every line after the first opens a new block. The first line goes into the block the
        // cursor already stands in.
        if (i > 0)
            cursor.insertBlock(aligned(Qt::AlignLeft), sized(kTextSize));
        cursor.insertText(lines[i], sized(kTextSize));
    }
    return document;
}

}  // namespace brindor
