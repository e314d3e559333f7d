/*
 * Fills the information page's summary from the sensor's records, the last protocol's litre table
 * and the protocol's probe length, and turns the calibration and scale pages' switches into enable
 * states for their controls. The scale maximum M comes from the table's highest code while a
 * protocol is open, else from the output width's digits. The summary's percentage and litres stay
 * empty whenever M is 0 or N lies outside the table.
 */
#include "src/brindor/core/information_summary.h"

#include "src/brindor/texts/number_format.h"
#include "src/brindor/texts/ui_text_ids.h"
#include "src/brindor/texts/ui_texts.h"

#include <cmath>

namespace brindor {

namespace {

QString onOff(bool on) { return uiText(on ? texts::On : texts::Off); }

// Maps the width text to its full-scale code, 2^bits − 1. Any other text gives 0, which leaves the
// percentage empty.
int widthMax(const QString& digits)
{
    if (digits == QLatin1String("10"))
        return 1023;
    if (digits == QLatin1String("12"))
        return 4095;
    if (digits == QLatin1String("14"))
        return 16383;
    if (digits == QLatin1String("16"))
        return 65535;
    return 0;
}

void addAll(ControlStates& states, std::initializer_list<const char*> names, bool on)
{
    for (const char* name : names)
        states.push_back(enable(name, on));
}

}  // namespace

InformationSummary informationSummary(bool protocolOpen, const LitreTable& table, const QString& lengthProbe,
                                      const TParamKT& sensor, const TParametrSDA& extended, bool readingLost)
{
    InformationSummary s;
    s.protocolOpen = protocolOpen;
    s.readingLost = readingLost;
    // Example: no protocol and DigitData "12" give M = 4095. With a protocol, M is the table's
    // highest code instead.
    s.scaleMax = protocolOpen ? table.highestCode() : widthMax(sensor.DigitData);
    s.N = sensor.Val_N;
    s.C = sensor.Val_C;
    // Litres are set only when N falls inside the table; otherwise the field stays empty.
    if (const auto litres = table.litresAt(sensor.Val_N))
        s.litres = formatNumber(*litres, 1, 3);
    s.averaging = onOff(sensor.Centre != 0);
    s.periodic = onOff(sensor.SetPeriodDate != 0);
    s.textFormat = onOff(sensor.FormatDate != 0);
    s.freqMode = onOff(extended.ModeFreqOut);
    // Guards the division below; floor truncates, so N 2048 of M 4095 (50.01) shows "50%".
    if (s.scaleMax != 0)
        s.percent = QString::number(std::floor(static_cast<double>(s.N) / s.scaleMax * 100)) + QLatin1Char('%');
    s.address = QString::number(sensor.NETADDR);
    s.width = sensor.DigitData;
    s.probeVersion = sensor.SondLen;
    // A length of "0" means the protocol holds none, so the no-data text is shown.
    s.protocolLength = lengthProbe != QLatin1String("0") ? lengthProbe : uiText(texts::NoData);
    return s;
}

ControlStates pageSwitchStates(const PageSwitches& w)
{
    ControlStates states;
    addAll(states,
           {"Label75", "Label76", "Label77", "Label78", "Label79", "Label80", "Label81", "Label82", "seUpVal",
            "seUpNCode", "seUpInterRest", "seUpFreq", "seDownVal", "seDownNCode", "seDownInterRest", "seDownFreq",
            "BitBtn13", "BitBtn14"},
           !w.speedButton1);

    // The FSM calculation's controls need both the FSM mode and the hub off.
    const bool fsmFree = !w.modeFsm && !w.hub;
    addAll(states, {"Label84", "seFSMOffset", "BitBtn15", "rbFRMRef", "rbFRMAutoRef", "BitBtn17", "BitBtn18"}, fsmFree);
    addAll(states, {"Label88", "seFSMScale", "BitBtn16"}, fsmFree && w.manualReference);
    addAll(states, {"Label86", "cbFMSCALCPARAM", "Label85", "meZeroLen", "lbOrsana", "meOrsana"},
           fsmFree && w.autoReference);
    // With the FSM mode or hub on, the two up-downs get no entry at all, while the edits beside
    // them are disabled above.
    if (fsmFree)
        addAll(states, {"udZeroLen", "udOrsana"}, w.autoReference);

    addAll(states, {"Label23", "edLongDA", "Label30", "Label21", "BitBtn2", "Label6", "cbFlesh", "Label24", "Label25",
                    "Label26"},
           !w.sbModeFSM);
    // The offsets and the probe's own zero are the user variants' ("Пользов H", "Пользов L").
    addAll(states, {"bbCalibration", "Label3", "UpDownCAPDAC", "Label5", "UpDownCAPOFF", "bbSetSOND", "BitBtn1"},
           !w.sbModeFSM && w.probeVariant > 5);
    return states;
}

// A down switch is captioned with the text for turning full scale off.
QString fullScaleCaption(bool down) { return uiText(down ? texts::FullScaleOff : texts::FullScaleOn); }

}  // namespace brindor
