#pragma once

#include <functional>

namespace brindor {

// Where a document being built stands: value of maximum.
using ReportProgress = std::function<void(int value, int maximum)>;

}  // namespace brindor
