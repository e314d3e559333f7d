#pragma once

#include "src/brindor/core/control_state.h"
#include "src/brindor/core/page.h"
#include "src/brindor/link/reply_fields.h"

#include "src/protocols/sensor/uart_speed.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The identification of a sensor from its parameter ('A') and serial-number ('B') replies, its
// mode byte, and what the identity decides of the main form: page order and control states.
namespace brindor {

struct Firmware {
    int major = 0;
    int minor = 0;
};

struct Identity {
    QDate date;
    int serial = 0;                    // clamped to 999999
    std::optional<Firmware> firmware;  // nothing for the byte 0xFF
    int modelCode = 0;
};

// Both replies carry the identity in bytes 4 to 11.
Identity decodeIdentity(const ReplyFields& reply);

// The model of a code, "Error" for a code outside the table.
QString modelName(int code);
// The firmware as shown in edVersionPo: "v.5.3", or "Error".
QString firmwareText(const std::optional<Firmware>& firmware);

// The speed a sensor answers at from the factory: the port opens at it, and a sensor whose mode
// byte names no speed is shown at it.
inline constexpr uint32_t kFactoryBaud = 19200;
inline constexpr int kFactorySpeedIndex = sensor::uartSpeedIndex(kFactoryBaud);
static_assert(kFactorySpeedIndex >= 0, "the factory speed is one a sensor can be set to");

// The switches of the mode byte, as its controls show them.
struct ModeSettings {
    bool averaging = true;    // cbCenter
    bool textFormat = false;  // cbtextbinformat
    bool periodic = false;    // cbPeriod
    int speedIndex = kFactorySpeedIndex;  // cbSpeedUart; -1 when none is chosen
    int widthIndex = 0;       // RadioGroup item: 0/2 for 10 or 14 bit, 1/3 for 12 or 16 bit
};

inline constexpr uint8_t kNoModeData = 0xFF;

ModeSettings decodeModeByte(uint8_t mode);
// Firmware 1 or 4 with a minor below 10 cannot switch averaging off: bit 6 stays 0.
uint8_t encodeModeByte(const ModeSettings& settings, Firmware firmware);

// The visible pages' order for the firmware and model; nothing leaves the order as it is.
std::optional<std::vector<Page>> pageOrder(int major, int modelCode);
// The general-parameters controls the firmware offers.
ControlStates configurationForVersion(Firmware firmware);

// The model's set-up: the probe set-up lock and the controls of the probe calibration.
struct ModelSetup {
    bool probeSetupLocked = true;
    ControlStates states;
};
ModelSetup modelSetup(int modelCode, Firmware firmware);
// The main form's height once a sensor is identified, whatever its model: every page fits it.
inline constexpr int kIdentifiedFormHeight = 590;

// Firmware 8.3 and above offer 14 and 16 bit and the inclinometer's output.
bool wideOutput(Firmware firmware);
ControlStates outputWidthStates(Firmware firmware);

// The pages a change of sensor hides; the information page stays.
std::vector<Page> sensorPages();

// The six data bytes of SET_SN, or the reason they cannot be written.
struct SerialWrite {
    std::vector<uint8_t> data;
    QString error;  // empty when data holds the request
};
SerialWrite serialWriteData(const QDate& date, const QString& serialText);

// The typed password as RESET_SN's data (one byte per character), or the reason it cannot go.
struct PasswordData {
    std::vector<uint8_t> data;
    QString error;
};
PasswordData passwordData(const QString& typed);

}  // namespace brindor
