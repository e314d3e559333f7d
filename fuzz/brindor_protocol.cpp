// Brindor's calibration protocol file (.bdx) on any contents: its header and points read, and a
// point's deletion and a litres correction made. The points come in index order without repeats,
// a correction's sums read back as the numbers written, and no edit makes a protocol stop being one.

#include "fuzz/fuzz_input.h"

#include "src/brindor/protocol/point_reading.h"
#include "src/brindor/protocol/protocol_file.h"
#include "src/brindor/protocol/protocol_text.h"

#include <QString>

#include <cmath>
#include <map>

namespace {

void checkPoints(const std::vector<brindor::StoredPoint>& points)
{
    for (size_t i = 1; i < points.size(); ++i)
        if (points[i].index <= points[i - 1].index)
            fuzzinput::fail("the points come in index order without repeats");
    for (const brindor::StoredPoint& p : points) {
        const brindor::PointReading read = brindor::readPoint(p);
        if (read.values.has_value() == read.flaws.leftOut())
            fuzzinput::fail("a point reads unless it is left out for what it lacks");
    }
    (void)brindor::pointFlawsText(brindor::pointFlaws(points));
}

// The litres of every point that reads them as a number.
std::map<int, double> litres(const std::vector<brindor::StoredPoint>& points)
{
    std::map<int, double> out;
    for (const brindor::StoredPoint& p : points)
        if (const auto l = p.liter ? brindor::storedNumber(*p.liter) : std::nullopt)
            out[p.index] = *l;
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzzinput::writeInputFile(data, size, "protocol.bdx");
    brindor::ProtocolFile file(QString::fromStdString(path));
    const bool protocol = file.isProtocol();
    const brindor::ProtocolHeader header = file.header();
    for (const QString& text : {header.general.CompanyName, header.general.NameUser, header.TypeProbe, header.Flesh})
        if (brindor::UTF16ToStr(brindor::StrToUTF16(text)) != text)
            fuzzinput::fail("a header text reads back from its coded form");
    const std::vector<brindor::StoredPoint> points = file.points();
    checkPoints(points);
    if (points.empty())
        return 0;

    // Every point from the first on corrected by a quarter litre.
    const std::map<int, double> before = litres(points);
    const int first = points.front().index;
    if (!file.correctLitres(first, 0.25, true).written)
        fuzzinput::fail("the corrected protocol can be written");
    const std::map<int, double> after = litres(file.points());
    for (const auto& [index, value] : before) {
        const double expected = value + 0.25;
        const auto it = after.find(index);
        if (std::isfinite(expected) &&
            (it == after.end() || std::fabs(it->second - expected) > 1e-12 * std::max(1.0, std::fabs(expected))))
            fuzzinput::fail("a corrected litres value reads back as the sum written");
    }

    if (!file.deletePoint(first))
        fuzzinput::fail("the protocol without a point can be written");
    checkPoints(file.points());
    if (file.isProtocol() != protocol)
        fuzzinput::fail("an edit keeps whether the file is a protocol");
    return 0;
}
