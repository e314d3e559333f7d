#pragma once

#include <string>
#include <vector>

namespace lqtool {

// The texts of a table grid as a string grid holds them: row 0 the column titles, column 0 the row
// numbers, the data from row 1 and column 1; every row as wide as the first.
using CellTable = std::vector<std::vector<std::string>>;

}  // namespace lqtool
