#include "src/brindor/protocol/protocol_file.h"

#include "src/brindor/protocol/protocol_text.h"

#include "platform/text_codec.h"

#include <algorithm>
#include <array>
#include <climits>

namespace brindor {

namespace {

constexpr const char* kProtocol = "Protocol";
constexpr const char* kUserOption = "User_Option";
constexpr const char* kPoint = "Point";
constexpr const char* kPoints = "Protocol_Date";
constexpr const char* kStopPoint = "Stop_Point";

// The seven keys of a point, each followed by the point's index.
constexpr std::array<std::string_view, 7> kPointKeys = {"Time", "FilterN", "FilterC", "Sistem_Time",
                                                         "liter", "Tetmo", "Status_Save"};
using PointField = std::optional<std::string> StoredPoint::*;
constexpr std::array<PointField, 7> kPointFields = {&StoredPoint::Time,    &StoredPoint::FilterN,
                                                     &StoredPoint::FilterC, &StoredPoint::Sistem_Time,
                                                     &StoredPoint::liter,   &StoredPoint::Tetmo,
                                                     &StoredPoint::Status_Save};

std::string pointKey(std::string_view name, int index) { return std::string(name) + std::to_string(index); }

// The point and the field a point key names: the key's name (in any case), then the index in
// decimal without leading zeros.
// Names are matched without regard to the case of ASCII letters, as the profile functions do.
bool sameLetter(char a, char b)
{
    const char lower = static_cast<char>(a | 0x20);
    return a == b || (lower >= 'a' && lower <= 'z' && lower == (b | 0x20));
}

struct KeyOfPoint {
    int index;
    size_t field;
};
std::optional<KeyOfPoint> pointOfKey(std::string_view key)
{
    // No name ends in a digit: the digits at the key's end are all of the index.
    size_t split = key.size();
    while (split > 0 && key[split - 1] >= '0' && key[split - 1] <= '9')
        --split;
    const std::string_view name = key.substr(0, split);
    const std::string_view digits = key.substr(split);
    if (digits.empty() || (digits.size() > 1 && digits.front() == '0'))
        return std::nullopt;
    for (size_t field = 0; field < kPointKeys.size(); ++field) {
        const std::string_view known = kPointKeys[field];
        if (name.size() != known.size() || !std::equal(known.begin(), known.end(), name.begin(), sameLetter))
            continue;
        if (const auto index = storedInteger(digits))
            return KeyOfPoint {*index, field};
        return std::nullopt;
    }
    return std::nullopt;
}

// A number, time or status as the protocol keeps it: without the blanks a field pads it with, which
// would otherwise be kept as part of it.
std::string stored(const QString& text) { return text.trimmed().toStdString(); }
std::string coded(const QString& text) { return StrToUTF16(text); }

void add(std::vector<platform::IniEdit>& edits, const char* section, const std::string& key, std::string value)
{
    edits.push_back({section, key, std::move(value)});
}

// The general data's keys, coded, in the header's order; the tank's numbers where the start
// writes them.
void addGeneral(std::vector<platform::IniEdit>& e, const GeneralData& g, bool withSeal)
{
    add(e, kUserOption, "CompanyName", coded(g.CompanyName));
    add(e, kUserOption, "Firma", coded(g.Firma));
    add(e, kUserOption, "ProizvMashine", coded(g.ProizvMashine));
    add(e, kUserOption, "TypeMashine", coded(g.TypeMashine));
    add(e, kUserOption, "NameMashine", coded(g.NameMashine));
    add(e, kUserOption, "Year", coded(g.Year));
    add(e, kUserOption, "NamberMashine", coded(g.NamberMashine));
    if (withSeal) {
        add(e, kUserOption, "NameUser", coded(g.NameUser));
        add(e, kUserOption, "NambePlomb", coded(g.NambePlomb));
    }
    add(e, kUserOption, "UpDown2", std::to_string(g.UpDown2));
    add(e, kUserOption, "UpDown3", std::to_string(g.UpDown3));
}

}  // namespace

ProtocolFile::ProtocolFile(const QString& path) : ini_(path.toStdString(), platform::IniFile::kProtocolFileLimit) {}

std::optional<std::string> ProtocolFile::value(const char* section, const std::string& key) const
{
    return value(ini_.snapshot(), section, key);
}

std::optional<std::string> ProtocolFile::value(const platform::IniSnapshot& file, const char* section,
                                               const std::string& key)
{
    if (!file.valueExists(section, key))
        return std::nullopt;
    return file.readString(section, key, {});
}

bool ProtocolFile::isProtocol() const { return ini_.readString(kProtocol, "Marking", "Error") == "OK"; }

int ProtocolFile::version() const { return ini_.readInteger(kProtocol, "Version", 0); }

ProtocolHeader ProtocolFile::header() const
{
    // The whole header from one look at the file.
    const platform::IniSnapshot file = ini_.snapshot();
    ProtocolHeader h;
    h.version = file.readInteger(kProtocol, "Version", 0);
    // The value's bytes as the file holds them, which the ini layer decoded with the file.
    const bool decoded = file.encoding() != platform::TextEncoding::Utf8;
    const auto text = [&](const char* key) {
        const std::string value = file.readString(kUserOption, key, {});
        if (h.version < kCodedVersion)
            return headerText(decoded ? platform::utf8ToCp1251(value) : value, h.version);
        // A character more tells whether reading cut the coded form, and whether inside a code.
        const std::string more = file.readString(kUserOption, key, {}, platform::IniFile::kMaxValueChars + 1);
        return headerText(value, h.version,
                          more.size() > value.size() ? std::optional<char>(more[value.size()]) : std::nullopt);
    };
    const auto number = [&](const char* key) -> std::optional<int> {
        const auto v = value(file, kUserOption, key);
        return v ? storedInteger(*v) : std::nullopt;
    };
    const auto raw = [&](const char* key) { return QString::fromStdString(file.readString(kUserOption, key, {})); };
    GeneralData& g = h.general;
    g.CompanyName = text("CompanyName");
    g.Firma = text("Firma");
    g.ProizvMashine = text("ProizvMashine");
    g.TypeMashine = text("TypeMashine");
    g.NameMashine = text("NameMashine");
    g.Year = text("Year");
    g.NamberMashine = text("NamberMashine");
    g.NameUser = text("NameUser");
    g.NambePlomb = text("NambePlomb");
    g.UpDown2 = file.readInteger(kUserOption, "UpDown2", 0);
    g.UpDown3 = file.readInteger(kUserOption, "UpDown3", 0);
    h.LengthProbe = QString::fromStdString(file.readString(kUserOption, "LengthProbe", "0"));
    h.SN = file.readInteger(kUserOption, "SN", 0);
    h.DownCodeCapacyty = number("DownCodeCapacyty");
    h.UpCodeCapacyty = number("UpCodeCapacyty");
    h.DownCodeCapacyty20 = number("DownCodeCapacyty20");
    h.UpCodeCapacyty20 = number("UpCodeCapacyty20");
    h.Version_H = number("Version_H");
    h.Version_L = number("Version_L");
    h.TypeProbe = text("TypeProbe");
    h.ZeroProbeLength = raw("ZeroProbeLength");
    h.OrsanaFuel = raw("OrsanaFuel");
    h.Flesh = text("Flesh");
    h.CAPDAC = raw("CAPDAC");
    h.CAPOFF = raw("CAPOFF");
    return h;
}

std::optional<std::string> ProtocolFile::userOption(const char* key) const { return value(kUserOption, key); }

std::vector<StoredPoint> ProtocolFile::points() const
{
    const platform::IniSnapshot file = ini_.snapshot();
    const auto stop = value(file, kPoint, kStopPoint);
    if (!stop)
        return {};
    // A damaged Stop_Point must not make a reader walk billions of indices: the points are the
    // indices the keys present name. The section is read in one pass, its first entry of a key
    // counting as a lookup of the key would.
    const int last = storedInteger(*stop).value_or(INT_MAX);
    std::vector<StoredPoint> points;
    file.forEachEntry(kPoints, [&](std::string_view key, std::string_view value) {
        const auto at = pointOfKey(key);
        if (!at || at->index < 0 || at->index > last)
            return;
        if (points.empty() || points.back().index != at->index) {
            points.emplace_back();
            points.back().index = at->index;
        }
        std::optional<std::string>& field = points.back().*kPointFields[at->field];
        if (!field)
            field = std::string(value);
    });
    // A point's keys stand together and the points in order, as the writers leave them; keys
    // placed otherwise by hand are gathered here, the first of a key in the file still counting.
    const auto byIndex = [](const StoredPoint& a, const StoredPoint& b) { return a.index < b.index; };
    if (std::adjacent_find(points.begin(), points.end(), [](const StoredPoint& a, const StoredPoint& b) {
            return a.index >= b.index;
        }) == points.end())
        return points;
    std::stable_sort(points.begin(), points.end(), byIndex);
    std::vector<StoredPoint> gathered;
    for (StoredPoint& p : points) {
        if (gathered.empty() || gathered.back().index != p.index) {
            gathered.push_back(std::move(p));
            continue;
        }
        for (const PointField field : kPointFields)
            if (!(gathered.back().*field))
                gathered.back().*field = std::move(p.*field);
    }
    return gathered;
}

std::optional<StoredPoint> ProtocolFile::point(int index) const
{
    for (StoredPoint& p : points())
        if (p.index == index)
            return std::move(p);
    return std::nullopt;
}

int ProtocolFile::lastIndex() const
{
    const auto all = points();
    return all.empty() ? -1 : all.back().index;
}

bool ProtocolFile::write(std::span<const platform::IniEdit> edits) { return ini_.writeBatch(edits); }

bool ProtocolFile::create()
{
    const platform::IniEdit edits[] = {{kProtocol, "Marking", "OK"},
                                       {kProtocol, "Version", std::to_string(kCodedVersion)}};
    return write(edits);
}

bool ProtocolFile::writeHeader(const GeneralData& general, const SensorHeader& s)
{
    std::vector<platform::IniEdit> e;
    add(e, kProtocol, "Version", std::to_string(kCodedVersion));
    addGeneral(e, general, true);
    add(e, kUserOption, "DownCodeCapacyty", std::to_string(s.DownCodeCapacyty));
    add(e, kUserOption, "UpCodeCapacyty", std::to_string(s.UpCodeCapacyty));
    add(e, kUserOption, "DownCodeCapacyty20", std::to_string(s.DownCodeCapacyty20));
    add(e, kUserOption, "UpCodeCapacyty20", std::to_string(s.UpCodeCapacyty20));
    add(e, kUserOption, "TypeProbe", coded(s.TypeProbe));
    add(e, kUserOption, "ZeroProbeLength", stored(s.ZeroProbeLength));
    add(e, kUserOption, "OrsanaFuel", stored(s.OrsanaFuel));
    add(e, kUserOption, "Version_H", std::to_string(s.Version_H));
    add(e, kUserOption, "Version_L", std::to_string(s.Version_L));
    return write(e);
}

bool ProtocolFile::writeStart(const GeneralData& general, const std::optional<ProbeHeader>& probe,
                              const QString& serial)
{
    std::vector<platform::IniEdit> e;
    if (probe) {
        add(e, kUserOption, "Flesh", coded(probe->Flesh));
        add(e, kUserOption, "CAPDAC", stored(probe->CAPDAC));
        add(e, kUserOption, "CAPOFF", stored(probe->CAPOFF));
        addGeneral(e, general, false);
        add(e, kUserOption, "LengthProbe", stored(probe->LengthProbe));
        add(e, kUserOption, "NameUser", coded(general.NameUser));
        add(e, kUserOption, "NambePlomb", coded(general.NambePlomb));
    }
    add(e, kUserOption, "SN", stored(serial));
    return write(e);
}

bool ProtocolFile::storePoints(std::span<const PointRecord> records)
{
    if (records.empty())
        return true;
    std::vector<platform::IniEdit> e;
    for (const PointRecord& r : records) {
        add(e, kPoints, pointKey("Time", r.index), std::to_string(r.time));
        add(e, kPoints, pointKey("FilterN", r.index), std::to_string(r.N));
        add(e, kPoints, pointKey("FilterC", r.index), std::to_string(r.C));
        add(e, kPoints, pointKey("Sistem_Time", r.index), stored(r.systemTime));
        add(e, kPoints, pointKey("liter", r.index), stored(r.liter));
        add(e, kPoints, pointKey("Tetmo", r.index), stored(r.tetmo));
        add(e, kPoints, pointKey("Status_Save", r.index), stored(r.status));
    }
    add(e, kPoint, kStopPoint, std::to_string(records.back().index));
    return write(e);
}

bool ProtocolFile::deletePoint(int index)
{
    const std::vector<StoredPoint> all = points();
    if (all.empty() || index < 0 || index > all.back().index)
        return true;
    std::vector<platform::IniEdit> e;
    // The keys from the deleted index on go first; each later point then comes back one index
    // lower, a key it lacks staying absent.
    for (const StoredPoint& p : all)
        if (p.index >= index)
            for (const std::string_view name : kPointKeys)
                e.push_back({kPoints, pointKey(name, p.index), std::nullopt});
    for (const StoredPoint& p : all) {
        if (p.index <= index)
            continue;
        for (size_t k = 0; k < kPointKeys.size(); ++k)
            e.push_back({kPoints, pointKey(kPointKeys[k], p.index - 1), p.*kPointFields[k]});
    }
    add(e, kPoint, kStopPoint, std::to_string(all.back().index - 1));
    return write(e);
}

ProtocolFile::Correction ProtocolFile::correctLitres(int index, double delta, bool following)
{
    Correction result;
    std::vector<platform::IniEdit> e;
    for (const StoredPoint& p : points()) {
        if (p.index < index || (!following && p.index != index))
            continue;
        const auto litres = p.liter ? storedNumber(*p.liter) : std::nullopt;
        if (!litres)
            continue;
        result.lastLitres = *litres + delta;
        add(e, kPoints, pointKey("liter", p.index), stored(plainNumber(*result.lastLitres)));
    }
    if (!e.empty())
        result.written = write(e);
    return result;
}

}  // namespace brindor
