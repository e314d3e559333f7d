#pragma once

#include "src/lqtool/shared/xls.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// A workbook of (litres, code) rows at path, as a tank-table editor imports it.
inline std::string writeTareWorkbook(const std::string& path,
                                     const std::vector<std::pair<std::string, std::string>>& points)
{
    lqtool::CellTable cells {{"", "", ""}};
    for (const auto& [litres, code] : points)
        cells.push_back({"", litres, code});
    EXPECT_TRUE(lqtool::SaveAsExcelFile(cells, "Tare table", path));
    return path;
}
