#pragma once

#include "src/brindor/core/cap_reference.h"
#include "src/brindor/core/probe_length.h"
#include "src/brindor/link/reply_fields.h"

#include <QString>

#include <optional>

// The live measurement: what a DATA_READ reply ('06') and a READ_VCC reply ('P') show.
namespace brindor {

// One reading of the poll, as ReadData takes it from ReplyBytes.
struct Reading {
    int temperature = 0;  // degrees Celsius, signed
    int N = 0;            // level code
    int C = 0;            // capacitance code
};

// Decodes the entries as they stand; a level code that is not hexadecimal keeps `previousN`.
Reading readingFrom(const ReplyFields& reply, int previousN);

// How the relative-position label is shown.
enum class Blink { Normal, Blink, Keep };

// The readouts a reading gives, as texts and numbers for the controls (numbers with ",").
struct ReadingDisplay {
    QString lbT;           // "t=+22*C" or "-5"
    QString temperature;   // edTetmo1: "+22" or "-5"
    QString lbN;           // "N = 512"
    QString lbC;           // "C = 2000" or "C = -2000"
    QString lbProc;        // "4,00%" or "-4,00%"
    QString lbRuhProc;     // "+4,00%" or "-4,00%"
    QString edCProc;       // "4,00" or "-4,00"
    QString edC;           // "2000" or "-2000"
    Blink blink = Blink::Keep;
    int frequency = 0;     // edFreq, hertz
    QString absolute;      // edAbsolute, picofarads
    QString refZH;         // edRefZH, never below 0
    QString refZL;         // edRefZL, never below 0
    QString metrNull;      // edMetrNull, temperature-compensated, may be negative
};

// The relative position's gauges: their widths and ranges follow the probe variant (the page's
// layout places them side by side).
struct GaugeLayout {
    int gauge1Width, gauge1Max;
    int gauge2Width, gauge2Max;
    int gauge2Offset;  // Gauge2 shows C minus this
    const char* scaleText;  // Label4
    int trackBarMax;        // TrackBar1
};

GaugeLayout gaugeLayout(int probeVariant);
ReadingDisplay readingDisplay(const Reading& reading, int probeVariant, const CapReference& reference);

// The supply voltage of a READ_VCC reply ("%2.3f" volts), or nothing when the sensor sent 0xFFFF.
std::optional<QString> supplyVoltage(const ReplyFields& reply);

}  // namespace brindor
