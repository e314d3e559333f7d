/*
 * Builds, for a device-window class, the ordered list of control names paired with message-table
 * entries that ApplyLanguage uses to set captions. It walks the class's pages in the order its row
 * gives them. Each page adds its tab sheet's caption first, with the sheet named by position
 * (TabSheet1 to TabSheet4), then fixed groups of that page's controls. The row's model and the
 * window kind choose which optional groups and button names are added. CaptionList collects the
 * pairs in order and hands the vector over once. The profile dialog's captions are a fixed array
 * returned as a span.
 */
#include "src/quarvel/devices/core/window_table.h"

#include <array>
#include <iterator>

namespace quarvel {

namespace {

using lang::CaptionAssignment;

// Indexed by the page's position in deviceWindowCaptions, so the first page always gets TabSheet1;
// four names cover the four slots of a row's pageList.
const std::array<const char*, 4> kTabSheets {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4"};

// The settings page of the KT windows: the thermo-compensation box (its labels' names vary).
constexpr int kThermoCompEntry = 172;
constexpr int kBaseTemperatureEntry = 173;
constexpr int kCoefficientEntry = 174;

// The KW windows' settings page: port assignment and inclinometer output.
constexpr CaptionAssignment kKwSettings[] = {{"Label1", 72}, {"cbOutDataIncl", 73}};

constexpr CaptionAssignment kPreparation[] = {{"bbNextPage2", 42}};

// The sensor-calibration page; the KT 0800 engineering view adds the zero search.
constexpr CaptionAssignment kProbeCalibration[] = {
    {"GroupBox1", 51}, {"Label3", 52}, {"bbFindProbe", 53}, {"GroupBox2", 54},
};
// Added between kProbeCalibration and kProbeCalibrationEnd only when the window is not a KM one,
// so a KM sensor-calibration page lacks these three captions.
constexpr CaptionAssignment kZeroSearch[] = {{"Label1", 55}, {"Label2", 56}, {"bbAutoFindZero", 57}};
constexpr CaptionAssignment kProbeCalibrationEnd[] = {
    {"GroupBox3", 58}, {"Label4", 59}, {"Label5", 60}, {"Label8", 61}, {"bbNextPage2", 42},
};

// The scale-stretching page of the KT and KM windows, before its next button.
constexpr CaptionAssignment kScaleStretching[] = {
    {"GroupBox4", 63}, {"Label12", 64}, {"Label13", 65}, {"Label14", 66}, {"Label15", 67},
    {"bbEnterFMSOffSet", 68}, {"GroupBox5", 69}, {"Label19", 64}, {"Label18", 65}, {"Label17", 66},
    {"Label16", 67}, {"bbEnterFMSScale", 68}, {"GroupBox6", 70}, {"cbFMSMode", 71},
};

// The KW engineering view's own scale-stretching page and its inclinometer page.
constexpr CaptionAssignment kKwScaleStretching[] = {
    {"GroupBox1", 74}, {"Label3", 75}, {"Button3", 68}, {"rgModeRefFMSScale", 76}, {"GroupBox2", 77},
    {"Label2", 78}, {"Button4", 68}, {"GroupBox3", 79}, {"Label4", 80}, {"Label5", 81}, {"Label6", 82},
    {"GroupBox4", 83}, {"cbHUBMode", 84}, {"Label7", 85}, {"cbFMSMode", 71}, {"Button5", 40},
    {"bbReloadFMS", 41}, {"bbNextPage2", 42},
};
// Its Button9 takes entry 40 and its Button6 entry 42, the same entries the settings page's apply
// and next buttons use.
constexpr CaptionAssignment kKwInclinometer[] = {
    {"GroupBox5", 87}, {"Label8", 88}, {"Button9", 40}, {"Label9", 89}, {"Label10", 90},
    {"Button8", 91}, {"Button7", 92}, {"Button6", 42},
};

// Every tank-calibration page gets these five; KM windows then append kKmTable.
constexpr CaptionAssignment kTankCalibration[] = {
    {"lbOllFuel", 45}, {"lbDrinkFuel", 46}, {"lbcodeNlb", 47}, {"Button2", 48}, {"bbEndTarirovka", 49},
};
// The KM windows' table page: the grid's menu and the delete-all button.
constexpr CaptionAssignment kKmTable[] = {{"N1", 175}, {"N3", 176}, {"bbClearDate", 214}};

constexpr std::array<CaptionAssignment, 3> kProfileDialogCaptions {{
    {"Label1", 93}, {"Button1", 94}, {"Button2", 95},
}};

// Appends assignments strictly in the order they are added and keeps repeats, so a control named
// twice gets both entries.
class CaptionList {
public:
    void add(const char* control, int entry) { list_.push_back({control, entry}); }
    // N is deduced from a plain array, so the constexpr tables and addSettingsPage's local array
    // can be appended without passing a count.
    template <size_t N>
    void add(const CaptionAssignment (&captions)[N])
    {
        list_.insert(list_.end(), std::begin(captions), std::end(captions));
    }
    // Moves the vector out, so it is meant to be called once, after the last add.
    std::vector<CaptionAssignment> take() { return std::move(list_); }

private:
    std::vector<CaptionAssignment> list_;
};

void addSettingsPage(CaptionList& list, const DeviceWindowRow& row)
{
    const SettingsControlNames& n = row.names;
    list.add(n.mainGroup, 27);
    // A local array because two of its control names come from the row, so it cannot be a
    // namespace-scope constant like the others.
    const CaptionAssignment common[] = {
        {"lbNetAddrDev", 28}, {"cbAutoData", 29}, {"lbInterAutoData", 30}, {"cbFilter", 31}, {"lbFilter", 32},
        {"rgDataClass", 33},  {n.showMore, 34},   {"gbSecondRef", 35},     {"cbTextFormat", 36},
        {"cbFreqOut", 37},    {"cbNetMode", 38},  {"lbSpeedUart", 39},     {n.apply, 40},
        {"bbReLoad", 41},     {"bbNextPage", 42},
    };
    list.add(common);
    // Depends only on the class's rule, not on a sensor's firmware, so every KT window gets the
    // thermo captions whether or not the connected sensor is the thermo variant.
    if (row.thermo != ThermoRule::Never) {
        list.add("cbOnOffTermoComp", kThermoCompEntry);
        list.add(n.baseTemperatureLabel, kBaseTemperatureEntry);
        list.add(n.coefficientLabel, kCoefficientEntry);
    }
    if (row.model == sensor::SensorModel::KW)
        list.add(kKwSettings);
}

}  // namespace

std::vector<lang::CaptionAssignment> deviceWindowCaptions(DeviceWindowKind kind)
{
    const DeviceWindowRow& row = deviceWindowRow(kind);
    const bool km = row.model == sensor::SensorModel::KM;
    CaptionList list;
    // Runs over the first pageCount pages only, each index also choosing its tab sheet name.
    for (size_t i = 0; i < row.pages().size(); ++i) {
        const char* tab = kTabSheets[i];
        switch (row.pages()[i]) {
        case PageKind::Settings:
            list.add(tab, 26);
            addSettingsPage(list, row);
            break;
        case PageKind::Preparation:
            list.add(tab, 43);
            list.add(kPreparation);
            break;
        case PageKind::SensorCalibration:
            list.add(tab, 50);
            list.add(kProbeCalibration);
            if (!km)
                list.add(kZeroSearch);
            list.add(kProbeCalibrationEnd);
            break;
        case PageKind::ScaleStretching:
            list.add(tab, 62);
            // The KW table already ends with its own next button, so the break skips the shared
            // next-button caption below.
            if (row.model == sensor::SensorModel::KW) {
                list.add(kKwScaleStretching);
                break;
            }
            list.add(kScaleStretching);
            // Both names take entry 42; only TForm5's next button is Button3.
            list.add(kind == DeviceWindowKind::TForm5 ? "Button3" : "bbNext", 42);
            if (km)
                list.add("bbResetSettings", 143);
            break;
        case PageKind::Inclinometer:
            list.add(tab, 86);
            list.add(kKwInclinometer);
            break;
        case PageKind::TankCalibration:
            list.add(tab, 44);
            list.add(kTankCalibration);
            if (km)
                list.add(kKmTable);
            break;
        }
    }
    return list.take();
}

// The span views a namespace-scope array, so it stays valid for the program's life.
std::span<const lang::CaptionAssignment> profileDialogCaptions() { return kProfileDialogCaptions; }

}  // namespace quarvel
