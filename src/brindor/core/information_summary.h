#pragma once

#include "src/brindor/core/control_state.h"
#include "src/brindor/core/live_litres.h"
#include "src/brindor/link/sensor_records.h"

#include <QString>

#include <optional>

// The information page's summary ("Комплексная информация") that its timer refreshes twice a
// second while the port is open, and the control states of the calibration and scale pages the
// same refresh keeps in line with their switches.
namespace brindor {

struct InformationSummary {
    bool protocolOpen = false;        // Label38 and Label45 in the text colour (else red), bbOpenDiagram1
    // The sensor's last reading is lost: the litres, the gauges, N, C and the percentage show nothing.
    bool readingLost = false;
    int scaleMax = 0;                 // M: Gauge3's maximum
    std::optional<QString> litres;    // Label38 ("%3.1f"); nothing: "n/a" with the hint of no data
    QString averaging;                // Label68
    QString periodic;                 // Label50
    QString textFormat;               // Label42
    QString freqMode;                 // Label71
    int N = 0;                        // Gauge3, Label37
    int C = 0;                        // Gauge4, Label36, Label96
    std::optional<QString> percent;   // Label54; nothing while M is 0 (the label keeps its text)
    QString address;                  // Label48
    QString width;                    // Label49
    QString probeVersion;             // Label44
    QString protocolLength;           // Label45: the protocol's probe length, "n/a" when it is "0"
};

InformationSummary informationSummary(bool protocolOpen, const LitreTable& table, const QString& lengthProbe,
                                      const TParamKT& sensor, const TParametrSDA& extended, bool readingLost);

// The switches the control states follow.
struct PageSwitches {
    bool speedButton1 = false;  // TabSheet5's full-scale switch down
    bool modeFsm = false;       // cbModeFSM
    bool hub = false;           // cbHUBonOff
    bool manualReference = false;
    bool autoReference = false;
    bool sbModeFSM = false;     // TabSheet2's full-scale switch down
    int probeVariant = 0;       // cbFlesh
};

ControlStates pageSwitchStates(const PageSwitches& switches);
// The caption of a full-scale switch: what pressing it would do.
QString fullScaleCaption(bool down);

}  // namespace brindor
