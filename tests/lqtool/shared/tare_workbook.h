#pragma once

#include "platform/spreadsheet/spreadsheet_writer.h"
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

// The last row a sheet can have (1,048,576).
inline constexpr int kLastSheetRow = 1 << 20;

// A small workbook whose only point sits in the sheet's last row.
inline std::string writeFarDownWorkbook(const std::string& path)
{
    platform::Workbook book;
    platform::Worksheet& sheet = book.addSheet("Tare table");
    sheet.setNumber(kLastSheetRow, 1, 10);
    sheet.setNumber(kLastSheetRow, 2, 1000);
    EXPECT_TRUE(book.save(path));
    return path;
}
