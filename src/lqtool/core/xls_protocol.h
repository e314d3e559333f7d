#pragma once

#include "platform/save_and_open.h"
#include "platform/spreadsheet/spreadsheet_writer.h"
#include "src/lqtool/shared/lng_file.h"
#include "src/lqtool/shared/tare_table.h"

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace lqtool {

// The protocol sheet's captions: language-file keys with their built-in defaults.
struct ProtocolCaptions {
    std::string str_XlsVolume = "Пользовательские";
    std::string str_XlsCode = "Измеренные";
    std::string str_XlsCompany = "Название компании";
    std::string str_XlsAgentFIO = "Ф.И.О. представителя";
    std::string str_XlsVehBrand = "Марка автомобиля";
    std::string str_XlsVehType = "Тип автомобиля";
    std::string str_XlsVehModel = "Модель автомобиля";
    std::string str_XlsGosNum = "Государственный номер";
    std::string str_XlsVehYear = "Год выпуска";
    std::string str_XlsTankVolume = "Объем бака, л";
    std::string str_XlsTankHeight = "Высота бака, мм";
    std::string str_XlsSondLen = "Длина зонда";
    std::string str_XlsPerFIO = "Ф.И.О. установщика";
    std::string str_XlsSondExec = "Исполнение зонда";
    std::string str_XlsCoarse = "Грубо";
    std::string str_XlsFine = "Точно";
    std::string str_XlsSN = "SN";
    std::string str_XlsPerfSealNum = "Номер пломбы";

    // Every caption with its key, in the order of the sheet.
    std::vector<LngText> fields();
};

// The values the protocol sheet lists beside its captions, as the protocol and information
// pages show them.
struct ProtocolInfo {
    std::string Company;
    std::string AgentFIO;
    std::string VehBrand;
    std::string VehType;
    std::string VehModel;
    std::string GosNum;
    std::string VehYear;
    std::string TankVolume;
    std::string TankHeight;
    std::string SondLen;
    std::string PerFIO;
    std::string SondExec;
    std::string Coarse;
    std::string Fine;
    std::string SN;
    std::string PerfSealNum;
};

// The protocol workbook of one export: built in memory call by call, then written to a file of
// its own and opened for the fitter, in place of the spreadsheet program's unsaved workbook.
class XlsProtocol {
public:
    // The sheet's frame: columns A and B 18 and 14 wide, the two headers in row 1, the captions in
    // column I (rows 3 to 17 and 19).
    bool XlsCreateProtocol(const ProtocolCaptions& captions);
    // Each value in column L beside its caption; a number in the user's format as a number.
    bool XlsWriteProtocolInfo(const ProtocolInfo& info);
    // Litres in column A and the code in column B of the row.
    bool XlsWriteProtocolData(int row, double litres, unsigned code);
    // Writes the workbook as "Protocol-XXXXXX.xlsx" in folder and opens it with open; false with
    // the reason in result when it was not saved. notOpened hears later if no application took it.
    bool XlsCloseProtocol(const std::string& folder, const platform::DocumentOpen& open,
                          const platform::NotOpened& notOpened, platform::SaveAndOpenResult* result = nullptr);

    const platform::Workbook* workbook() const { return book_ ? &*book_ : nullptr; }

private:
    std::optional<platform::Workbook> book_;
    platform::Worksheet* sheet_ = nullptr;  // the workbook's only sheet
};

// The protocol with the table's points (those whose code or litres is not 0, point i in row i + 2),
// written and opened as XlsCloseProtocol does.
platform::SaveAndOpenResult ExportProtocolToExcel(const ProtocolCaptions& captions, const ProtocolInfo& info,
                                                  std::span<const TarePoint> points, const std::string& folder,
                                                  const platform::DocumentOpen& open,
                                                  const platform::NotOpened& notOpened);

}  // namespace lqtool
