#pragma once

#include "platform/spreadsheet/reader/sheet_data.h"

#include <ostream>

namespace platform {

// A refused workbook as a test's message shows it: the reason's number, its value and the
// system's words.
inline std::ostream& operator<<(std::ostream& out, const SheetFailure& failure)
{
    return out << "reason " << static_cast<int>(failure.reason) << " (" << failure.value << ") " << failure.systemText;
}

}  // namespace platform
