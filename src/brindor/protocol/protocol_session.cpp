/*
 * Turns a protocol's stored points into drawn values and flaws, carries them into the session's
 * counters and litre table, and fills empty general-data texts before a header is saved.
 */
#include "src/brindor/protocol/protocol_session.h"

namespace brindor {

ProtocolPoints readProtocolPoints(const ProtocolFile& file)
{
    ProtocolPoints points;
    for (const StoredPoint& p : file.points()) {
        // lastIndex follows every stored point, so it also covers a final point that cannot be
        // read and is left out of drawn.
        points.lastIndex = p.index;
        PointReading read = readPoint(p);
        if (read.values)
            points.drawn.push_back(*read.values);
        if (read.flaws.any())
            points.flaws.push_back(std::move(read.flaws));
    }
    return points;
}

}  // namespace brindor

namespace brindor {

void takeUpLoaded(ProtocolSession& s, const ProtocolPoints& points)
{
    // Widened to 64 bits so a last index of INT_MAX gives one past it without overflow.
    s.NextPointIndex = int64_t {points.lastIndex} + 1;
    // last() is only the last point when it was drawn; otherwise the calibration time restarts at
    // 0.
    s.MonitorSampleCounter = points.last() ? points.last()->time : 0;
    s.LastUserSaveN = -1;
    s.AutoSaveReferenceN = 0;
    s.DateProtokol.Calibrate.clear();
    for (const PointValues& p : points.drawn) {
        if (p.userSaved()) {
            s.LastUserSaveN = p.N;
            s.DateProtokol.Calibrate.add(p.N, p.litres);
        }
        // This ends as the N of the last drawn point of any status, while only user-saved points
        // enter the table.
        s.AutoSaveReferenceN = p.N;
    }
}

void fillNotDefined(GeneralData& d)
{
    const QString notDefined = QStringLiteral("n.d.");
    // A text of blanks only counts as empty and is replaced.
    for (QString* text : {&d.CompanyName, &d.Firma, &d.ProizvMashine, &d.NameMashine, &d.Year, &d.NamberMashine,
                          &d.NameUser, &d.NambePlomb})
        if (text->trimmed().isEmpty())
            *text = notDefined;
}

}  // namespace brindor
