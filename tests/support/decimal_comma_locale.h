#pragma once

#include "tests/support/temp_dir.h"

namespace testsupport {

// Sets LC_NUMERIC to a locale with a decimal comma, compiling one into the folder when none is
// installed; false when neither works. The caller sets "C" back.
bool useDecimalCommaLocale(const TempDir& dir);

}  // namespace testsupport
