#pragma once

#include "src/brindor/core/extended_param_codecs.h"
#include "src/brindor/core/page_views.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace brindor {

class RequestMachine;

// The extended devices' parameters: the decoders of their read chain, the data of their writes and
// the handlers of the scale and coordination pages.
class ExtendedParameters {
public:
    ExtendedParameters(RequestMachine& machine, const MachineViews& views);

    // Decoders.
    void ReadExtParam();
    // The scale pages' edits and switches after GET_EXT_PARAM.
    void fillScaleEdits();
    void ReadFSMCalcParam();
    void ReadAxisK();
    void ReadAzimuth();
    void ReadInclinometerData();
    void ReadREPMODE3();
    void ReadINCLLANADR();
    // SET_REP_MODE acknowledged: the switches it wrote become the sensor's.
    void storeRepModeSwitches();
    // The full-scale mode: TabSheet6's cbModeFSM on firmware 8, the sensor's flag otherwise.
    bool scaleModeOn() const;

    // The data of the writes; nothing when the value was never read from this sensor or is out of
    // range.
    std::optional<std::vector<uint8_t>> repModeData() const;  // TimerSetRepMode's flags2
    std::optional<std::vector<uint8_t>> averagingData() const;
    std::optional<std::vector<uint8_t>> fsmOffsetData() const;
    std::optional<std::vector<uint8_t>> fsmScaleData() const;
    std::optional<std::vector<uint8_t>> fsmCalcParamData() const;
    std::optional<std::vector<uint8_t>> repMode3Data() const;
    std::optional<std::vector<uint8_t>> inclinometerAddressData() const;

    // Full-scale switches of the calibration page (sbModeFSM) and of TabSheet5 (SpeedButton1).
    void sbModeFSMClick();
    void SpeedButton1Click();
    void WriteFullTanck();
    // "Установить текущее значение": the last reading into the scale start (13) or end (14);
    // nothing while the reading is lost.
    void BitBtn13Click();
    void BitBtn14Click();
    // A scale edit the fitter changed, as the other three show it.
    ScaleBound boundFromValue(int value) const;
    ScaleBound boundFromCode(int code) const;
    ScaleBound boundFromPercent(int percent) const;
    ScaleBound boundFromFrequency(int frequency) const;

    // TabSheet6: apply, reset, and the switches that write flags2 at once.
    void BitBtn17Click();
    void BitBtn18Click();
    void rbFRMAutoRefClick();
    void rbFRMRefClick();
    void cbModeFSMClick();
    void cbHUBonOffClick();

    // TabSheet7: the azimuth write and the inclinometer poll.
    void Button8Click();
    void Button9Click();
    void Button10Click();

private:
    void fullScaleSwitch(bool down, const QString& refusal);
    void scalePageFlags2Write();
    void showCurrentBound(ScaleEnd end);
    std::optional<std::vector<uint8_t>> flags2Data(const Flags2& bits) const;
    int codeRange() const;

    RequestMachine& machine_;
    MachineViews views_;
};

}  // namespace brindor
