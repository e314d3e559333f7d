#pragma once

#include <optional>
#include <vector>

namespace brindor {

// What a table sets on one control of the main form, found by its name; what it leaves out stays.
// A page's name stands for its tab.
struct ControlState {
    const char* name;
    std::optional<bool> enabled = std::nullopt;
    std::optional<bool> visible = std::nullopt;
    // A check box set without running its handler.
    std::optional<bool> checked = std::nullopt;
};

using ControlStates = std::vector<ControlState>;

inline ControlState enable(const char* name, bool on) { return {name, on}; }
inline ControlState show(const char* name, bool on) { return {name, std::nullopt, on}; }

}  // namespace brindor
