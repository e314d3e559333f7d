#pragma once

#include "machine_view.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The views of the main form's pages, as the request machine sees them. Each page implements its
// own; the main form implements the page control's.
namespace brindor {

// The main form's pages by name; their positions depend on the sensor.
enum class Page {
    TabSheet3,  // information
    TabSheet1,  // general parameters
    TabSheet2,  // calibration (probe)
    TabSheet5,  // scale setting, firmware 5
    TabSheet6,  // scale setting, firmware 8
    TabSheet7,  // coordination (inclinometer)
    TabSheet4,  // general data of the protocol
};

// The page control of the main form.
class PagesView {
public:
    virtual ~PagesView() = default;
    // The position of the shown page among the visible pages, from 0.
    virtual int pagePosition() const = 0;
    virtual Page shownPage() const = 0;
    // Selects the visible page at this position without running the page-change handler.
    virtual void selectPosition(int position) = 0;
    virtual bool protocolOpen() const = 0;
    // The warning that a protocol must be loaded: Yes opens the protocol selection, No selects the
    // information page and hides the protocol page.
    virtual void askForProtocol() = 0;
};

// The general-parameters page (TabSheet1): the address lists and the no-reply countdown.
class GeneralView {
public:
    virtual ~GeneralView() = default;
    // The address list's entry: the current address.
    virtual int currentAddress() const = 0;
    // The new-address list's entry.
    virtual int newAddress() const = 0;
    // Selects the entry without running the list's own handler.
    virtual void setCurrentAddress(int address) = 0;
    virtual void setCountdownLabel(const QString& text) = 0;
};

// The calibration page (TabSheet2).
class CalibrationView {
public:
    virtual ~CalibrationView() = default;
    // cbFlesh: the probe variant chosen.
    virtual int probeVariantIndex() const = 0;
};

// The scale pages' edits after the extended parameters arrive; every value rounded down.
struct ScaleEdits {
    int upVal = 0, downVal = 0;
    int upCode = 0, downCode = 0;
    int upPercent = 0, downPercent = 0;
    int upFreq = 0, downFreq = 0;
};

// What the pages still to be built plug into the machine; until a page exists its hook does nothing.
class PageHooks {
public:
    virtual ~PageHooks() = default;
    // The data of a write, read from the page that holds the value; nothing sends nothing.
    virtual std::optional<std::vector<uint8_t>> writeData(uint8_t) { return std::nullopt; }
    // The pages' decoders of a good reply (ReplyBytes hold it).
    virtual void decodeReply(uint8_t) {}
    virtual void fillScaleEdits(const ScaleEdits&) {}
    virtual bool scaleModeOn() const { return false; }
    virtual bool fsmReferenceManual() const { return false; }  // rbFRMRef
    virtual bool fsmReferenceAuto() const { return false; }    // rbFRMAutoRef
    virtual bool width12() const { return false; }             // output width text "12"
    virtual bool monitorPlaying() const { return false; }
    virtual bool monitorHidden() const { return true; }
    virtual void enableProbeSetupControls(bool, bool /*withBitBtn1*/) {}
    // Button10: stops the inclinometer poll.
    virtual void clickButton10() {}
};

// Every view the machine talks to.
struct MachineViews {
    MachineView& link;
    PagesView& pages;
    GeneralView& general;
    CalibrationView& calibration;
    PageHooks& hooks;
};

}  // namespace brindor
