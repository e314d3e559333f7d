#pragma once

#include <cstdint>
#include <optional>

class QComboBox;
class QLineEdit;

// The connection page's port list and address edit with its up/down buttons, as both tools
// handle them.
namespace lqtool {

// The serial ports the system offers, none selected, without running the list's change handler.
void FillPortList(QComboBox* list);

// The address typed: none while the text is no whole number; otherwise limited to 0..255, and
// the edit shows the limited value (without running its change handler again).
std::optional<uint32_t> TakeTypedAddress(QLineEdit* edit);
// The edit's whole number one up or down, within 0..255; nothing when it holds no whole number.
// The edit's change handler then takes the new address.
void StepAddress(QLineEdit* edit, int step);

}  // namespace lqtool
