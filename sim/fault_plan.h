#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sim {

enum class FaultKind {
    Silence,          // the reply is not sent
    Late,             // the reply is sent `param` ms late
    CorruptChecksum,  // the reply's checksum is spoiled
    NoiseBefore,      // `param` noise bytes (default 3) go out before the reply
    Fragments,        // the reply goes out in `param` pieces (default 3) with 20 ms pauses
    DoubleFrame,      // the reply goes out twice in one write
    Refuse,           // the device refuses the write with status `param` (device-specific)
    DropBytes,        // only the first `param` bytes of the reply go out, then silence
    WrongStart,       // the reply's start byte is replaced
    WrongAddress,     // the reply carries another address
    Held,             // the reply goes out once the next request has come, before that one's reply
    Unheard,          // the request is lost on a dead line: the device neither takes nor answers it
                      // (the sensor-family devices)
};

// One rule: applies to replies of `code` (-1: any), after `skip` matching replies passed
// untouched, `times` times (-1: for ever).
struct Fault {
    FaultKind kind = FaultKind::Silence;
    int code = -1;
    int times = 1;
    int param = 0;
    int skip = 0;
};

// Parses KIND[:CODE[:TIMES[:PARAM[:SKIP]]]], e.g. "silence:0x41:2" or "refuse:0x6e:1:226:5".
std::optional<Fault> parseFault(const std::string& text);

// The faults still to inject; the serving thread and a test's thread share it.
class FaultPlan {
public:
    void add(const Fault& fault);
    void clear();
    // The faults that apply to this reply; each counts one use.
    std::vector<Fault> take(int code);
    // Takes the first rule of that kind for this code, if any.
    std::optional<Fault> takeKind(FaultKind kind, int code);

private:
    std::mutex mutex_;
    std::vector<Fault> faults_;
};

}  // namespace sim
