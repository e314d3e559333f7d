#pragma once

#include <QString>

#include <array>
#include <cstdint>

// The program-wide records of the connected sensor that the decoders fill and the pages and
// writes read.
namespace brindor {

// TParamKT: the identified sensor and its last readings.
struct TParamKT {
    QString Model;            // the model text shown in edType
    int IntModel = 0;         // the model code
    QString Version;          // the firmware text shown in edVersionPo
    int Version_H = 0;        // firmware major
    int Version_L = 0;        // firmware minor
    QString DigitData = QStringLiteral("10");  // output width text
    int NETADDR = 0;          // the address of the last parameter reply
    int Centre = 0;           // averaging on (1) or off (0)
    int FormatDate = 0;       // text output format
    int SetPeriodDate = 0;    // periodic output
    int Val_N = 0;            // the last level code N
    int Val_C = 0;            // the last capacitance code C
    QString SondLen;          // the probe variant's label ("440", "H", ...), "н.д." when unknown
    QString ProtocolLengProbe;  // the effective probe length the last estimate found, mm
};

// TParametrSDA: the extended device's parameters.
struct TParametrSDA {
    int SN_DA = 0;
    int Date_Year_Manufact = 0;
    int Date_month_Manufact = 0;
    int Date_Day_Manufact = 0;
    int Version_DA_Up = 0;    // firmware major (as Version_H)
    int Version_DA_Down = 0;  // firmware minor (as Version_L)
    QString TypeCard;         // port type: "RS232" or "RS485"
    uint8_t NamberRev = 0;    // board revision
    bool ModeFreqOut = false;
    bool ModeFSM = false;
    int FSMOffset = 0;
    int FSMScale = 0;
    int CPUTmp = 0;
    bool CurMode = false;     // extended error mode
    int AvrgTime = 0;
    bool MashtabAXLS = false;  // flags2 bit 5, the scale flag
    bool ModeSeting = false;   // network mode
    uint8_t RepMode3 = 0;
    int RadioGrupIndex = 0;    // 0 for 10-bit, 1 for 12-bit output
    int RadioGrupIndex2 = 0;   // the width item chosen from RadioGrupIndex and RepMode3
};

// FsmCalcParams: the FSM calculation parameters.
struct TFsmCalcParams {
    bool AutoRef = false;
    int CalcIndex = 0;
    float Permittivity = 0;
    std::array<float, 8> ZeroLen {};
};

// InclinometerValues: axis coefficients, azimuth and the inclinometer's angles.
struct TInclinometerValues {
    uint32_t AxisK1 = 0, AxisK2 = 0, AxisK3 = 0;
    float Azimuth = 0;
    int InclX = 0, InclY = 0;  // 1/256 degree
};

// Which blocks this sensor has answered since it was identified: only those are written back.
struct ReadsSinceIdentified {
    bool extParam = false;     // GET_EXT_PARAM: flags2, the FSM bounds, the averaging time
    bool fsmCalc = false;      // GET_FSM_CALC_PARAM: the FSM block
    bool repMode3 = false;     // GET_REP_MODE_3
    bool inclAddress = false;  // GET_INCL_LAN_ADR
};

}  // namespace brindor
