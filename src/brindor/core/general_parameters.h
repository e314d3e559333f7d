#pragma once

#include "src/brindor/core/identification.h"
#include "src/brindor/core/page_views.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace brindor {

class RequestMachine;

// The identification and general parameters: the decoders of the parameter and serial-number
// replies, and the handlers of the general-parameters page that write them.
class GeneralParameters {
public:
    GeneralParameters(RequestMachine& machine, const MachineViews& views);

    // Decoders of the parameter reply ('A', also CONFIG_READ) and of 'A' and 'B' alike.
    void Connect();
    void ReadCAPSET();
    void ReadSN();

    // "Запись" beside the mode controls, and the write chain's last step: SET_AUTO_MODE.
    void bbPeriodClick();
    void bbReadSNClick();
    // The serial-number write: a serial or date that cannot be written is named in a message.
    void bbWriteSNClick();
    // The identity reset with the password the fitter types; it never reaches the trace.
    void bbOutputClick();
    // "Заводские установки": the factory values, then the write chain.
    void bbResetRefClick();

    // SET_PERIOD's data: the period spin's position minus 1.
    std::vector<uint8_t> periodData() const;

    // The identity of the last parameter reply changed (or there was none): the reads of the
    // previous sensor no longer count.
    bool identityChanged();
    void forgetSensor();

private:
    Firmware firmware() const;

    RequestMachine& machine_;
    MachineViews views_;
    // The texts of the previous identification; a change of either hides the sensor's pages.
    QString previousFirmwareText_;
    QString previousModelText_;
    std::optional<std::vector<uint8_t>> identityKey_;
};

}  // namespace brindor
