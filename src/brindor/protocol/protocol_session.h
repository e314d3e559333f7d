#pragma once

#include "src/brindor/core/live_litres.h"
#include "src/brindor/protocol/point_reading.h"
#include "src/brindor/protocol/protocol_file.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace brindor {

// TDateProtokol: the open protocol in memory.
struct TDateProtokol {
    QString LengthProbe = QStringLiteral("0");
    int SerialNamProtocol = 0;
    // DateOfCalibrate with LevelOfCalibrate: the user-saved points of the last load.
    LitreTable Calibrate;
    int VersionBDX = 0;
};

// The open calibration protocol and the calibration's state on it: one for the program.
struct ProtocolSession {
    // Empty while no protocol is open.
    QString ProtocolPath;
    TDateProtokol DateProtokol;
    // One past kLastPointIndex once the protocol's indices are used up.
    int64_t NextPointIndex = 0;
    // Calibration time in seconds: the readings taken while recording; the x of the next one.
    int64_t MonitorSampleCounter = 0;
    int64_t MonitorViewPosition = 0;
    int SelectedPointIndex = -1;
    int LastUserSaveN = -1;
    int AutoSaveReferenceN = 0;
    double OldPointLitres = 0;

    bool open() const { return !ProtocolPath.isEmpty(); }
    ProtocolFile file() const { return ProtocolFile(ProtocolPath); }
    void close() { ProtocolPath.clear(); }
};

// The points of a protocol as a load or a reload draws them.
struct ProtocolPoints {
    std::vector<PointValues> drawn;  // in index order; a point that cannot be read is left out
    int lastIndex = -1;              // the index of the last point, drawn or not
    std::vector<PointFlaws> flaws;   // of the points that have any
    // The last point when it is drawn.
    const PointValues* last() const
    {
        return !drawn.empty() && drawn.back().index == lastIndex ? &drawn.back() : nullptr;
    }
};

ProtocolPoints readProtocolPoints(const ProtocolFile& file);

}  // namespace brindor

namespace brindor {

// What a load takes up from the points: the next point goes after the last one, the calibration
// time goes on from the last point's, the last user-saved and the last level codes, and the litre
// table of the user-saved points, built afresh.
void takeUpLoaded(ProtocolSession& session, const ProtocolPoints& points);

// The general data as a header is saved: an empty text is "n.d." (the vehicle type excepted).
void fillNotDefined(GeneralData& data);

}  // namespace brindor
