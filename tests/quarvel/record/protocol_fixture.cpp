/*
 * Builds the records and files shared by the record tests: English captions, records of n points
 * whose fields differ from row to row, and raw byte reading and writing of files.
 * useEnglishCaptions fills every caption slot with the built-in English text.
 */
#include "tests/quarvel/record/protocol_fixture.h"

#include "src/quarvel/lang/caption_table.h"

#include <fstream>
#include <iterator>

using namespace quarvel;

namespace fixture {

void useEnglishCaptions()
{
    lang::CaptionTable::Texts texts;
    for (int n = 0; n < lang::kCaptionCount; ++n)
        texts[static_cast<size_t>(n)] = lang::builtinCaption(n, lang::Language::English);
    lang::captionTable().fill(texts, lang::Language::English);
}

// Row i has capacitance 1000 + i, level 100·(i+1) in the normal table and 1000·(i+1) in the
// stretched one, temperature 20 + i, litres 10·(i+1) and time 45000.5 + i. For example, row 2 has
// 1002, 300 or 3000, 22, 30 and 45002.5.
std::unique_ptr<CalibrationProtocol> points(size_t n)
{
    auto r = std::make_unique<CalibrationProtocol>();
    r->Unfinished = 1;
    r->RowCount = static_cast<uint16_t>(n);
    r->StepLitres = 10;
    r->Device.TypeByte = 1;
    r->Device.SerialNumber = 123456;
    r->Device.FMSOffSet = 1000;
    r->Device.FMSScale = 5000;
    for (size_t i = 0; i < n; ++i) {
        CalibrationRow row;
        row.CapacitanceCode = static_cast<uint16_t>(1000 + i);
        row.LevelCode = static_cast<uint16_t>(100 * (i + 1));
        row.Temperature = static_cast<uint8_t>(20 + i);
        row.Litres = 10.0f * static_cast<float>(i + 1);
        row.TakenAt = 45000.5 + static_cast<double>(i);
        r->NormalTable[i] = row;
        row.LevelCode = static_cast<uint16_t>(1000 * (i + 1));
        r->StretchedTable[i] = row;
    }
    return r;
}

std::unique_ptr<CalibrationProtocol> threePoints()
{
    auto r = points(3);
    // These two values make the litres of rows 1 and 2 differ from the simple 10·(i+1) pattern.
    r->NormalTable[1].Litres = r->StretchedTable[1].Litres = 20.5f;
    r->NormalTable[2].Litres = r->StretchedTable[2].Litres = 30.25f;
    return r;
}

std::vector<uint8_t> readBytes(const std::string& path)
{
    // A file that cannot be opened reads as an empty vector.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // Opening the stream without append replaces any existing content of the file.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

QByteArray utf16le(const QString& text)
{
    QByteArray out;
    // Each 16-bit code unit is written low byte first, so 'A' becomes 0x41 0x00.
    for (const QChar c : text) {
        out.append(static_cast<char>(c.unicode() & 0xFF));
        out.append(static_cast<char>(c.unicode() >> 8));
    }
    return out;
}

}  // namespace fixture
