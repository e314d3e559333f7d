/*
 * Holds the stateless tables and codecs of sensor identification: the identity decoder, model and
 * firmware texts, the mode byte both ways, per-firmware page orders and control states, and the
 * checked data of the serial and password writes. Control states come from ordered rows: each row
 * whose test matches the firmware appends its states. A later row therefore follows an earlier one
 * for the same control. GeneralParameters calls these after each reply.
 */
#include "src/brindor/core/identification.h"

#include "src/brindor/texts/ui_texts.h"
#include "src/protocols/sensor/uart_speed.h"

#include <algorithm>

namespace brindor {

namespace {

// The largest serial accepted for writing and also the cap applied when decoding, though three
// bytes could carry more.
constexpr int kMaxSerial = 999999;
// A request frame is built in 255 bytes: start, address, command, data and checksum.
constexpr int kMaxRequestData = 255 - 4;

struct ModelRow {
    int code;
    const char* name;
};

// Codes absent from this table are shown as "Error".
constexpr ModelRow kModels[] = {
    {1, "KT4-0800"},      {2, "KT2-0800"},      {17, "KT4X-1208"},    {18, "KT2X-1208"},
    {33, "KT4X-1412"},    {34, "KT2X-1412"},    {49, "KT4X-1514"},    {50, "KT2X-1514"},
    {65, "KT4XL-1914"},   {66, "KT2XL-1914"},   {81, "KT4XL-2119"},   {82, "KT2XL-2119"},
    {97, "KT4XL-2221"},   {98, "KT2XL-2221"},   {113, "KT4XXL-2722"}, {114, "KT2XXL-2722"},
    {129, "KT4XXL-2927"}, {130, "KT2XXL-2927"}, {145, "KT4XXL-3029"}, {146, "KT2XXL-3029"},
    {176, "KW2"},         {177, "KW4"},         {178, "KW6"},         {179, "KQ6"},
    {180, "KW2R"},        {181, "KW4R"},        {182, "KW6R"},        {183, "KQ6R"},
};

// One row of a control-state table: applies when its test holds; later rows win.
struct StateRow {
    // Capture-free lambdas convert to this function pointer, so the rows can mix lambdas and named
    // tests.
    bool (*applies)(Firmware f);
    ControlStates states;
};

bool generationOneOrFour(Firmware f) { return f.major == 1 || f.major == 4; }
bool otherGeneration(Firmware f) { return f.major != 1 && f.major != 4 && f.major != 5; }
bool otherWithAveraging(Firmware f) { return otherGeneration(f) && (f.minor >= 10 || f.major >= 5); }

// Sets enabled and checked and leaves the visibility unset.
ControlState check(const char* name, bool enabled, bool checked) { return {name, enabled, std::nullopt, checked}; }

const std::vector<StateRow>& versionRows()
{
    // Order matters. For 4.12 both the generationOneOrFour row and the minor 10 row apply, so
    // cbCenter ends enabled; for 4.8 the minor 10 row disables it. For 8.2, three
    // otherWithAveraging rows apply, the last of them the pre-8.3 one that disables the
    // inclinometer controls and shows Label97.
    static const std::vector<StateRow> rows = {
        {[](Firmware f) { return f.major == 5; }, {enable("Label94", false), enable("cbConfigPort", false)}},
        {[](Firmware f) { return f.major == 5 && f.minor >= 3; }, {enable("cbSetingProperty", true)}},
        {[](Firmware f) { return f.major == 5 && f.minor < 3; }, {check("cbSetingProperty", false, false)}},
        {[](Firmware f) { return f.major < 5 && f.minor < 7 && generationOneOrFour(f); },
         {enable("cbtextbinformat", false), enable("cbPeriod", false), enable("cbSpeedUart", false),
          enable("Label35", false)}},
        {[](Firmware f) { return f.major == 5; },
         {enable("cbCenter", true), enable("Label72", true), enable("SpinEdit1", true), enable("cbModeFreqOut", true),
          enable("Label70", true), enable("Label71", true), show("Label83", true), show("edFreq", true)}},
        {generationOneOrFour,
         {enable("cbModeFreqOut", false), show("Label83", false), show("edFreq", false), enable("Label94", false),
          enable("cbConfigPort", false), enable("Label72", false), enable("SpinEdit1", false),
          enable("Label70", false), enable("Label71", false)}},
        {[](Firmware f) { return generationOneOrFour(f) && f.minor >= 10; }, {enable("cbCenter", true)}},
        {[](Firmware f) { return generationOneOrFour(f) && f.minor < 10; }, {enable("cbCenter", false)}},
        {otherWithAveraging, {enable("cbCenter", true), enable("Label94", true), enable("cbConfigPort", true)}},
        {[](Firmware f) { return otherWithAveraging(f) && f.major >= 5; },
         {enable("Label72", true), enable("SpinEdit1", true), show("Label83", true), show("edFreq", true)}},
        {[](Firmware f) { return otherWithAveraging(f) && f.major < 5; },
         {enable("Label72", false), enable("SpinEdit1", false), show("Label83", false), show("edFreq", false)}},
        {[](Firmware f) { return otherWithAveraging(f) && f.major == 8 && f.minor >= 3; },
         {enable("Label99", true), enable("cbModeIncl", true), enable("cbVisableIncAdr", true), show("Label97", false),
          show("Image2", false)}},
        {[](Firmware f) { return otherWithAveraging(f) && f.major == 8 && f.minor < 3; },
         {enable("Label99", false), enable("cbModeIncl", false), enable("cbVisableIncAdr", false),
          show("Label97", true), show("Image2", true)}},
        {[](Firmware f) { return otherWithAveraging(f) && f.major != 8; }, {show("Label97", false), show("Image2", false)}},
        {[](Firmware f) { return otherGeneration(f) && f.minor < 10 && f.major < 5; },
         {enable("cbCenter", false), enable("Label72", false), enable("SpinEdit1", false), enable("Label94", false),
          enable("cbConfigPort", false), show("Label83", false), show("edFreq", false)}},
        {otherGeneration,
         {enable("cbtextbinformat", true), enable("cbPeriod", true), enable("cbSpeedUart", true),
          enable("Label35", true), enable("cbModeFreqOut", true)}},
    };
    return rows;
}

// The probe calibration's controls, shown for the KT 0800 models only.
constexpr const char* kProbeCalibrationControls[] = {
    "edMetrNull", "edTermo", "edRefNull", "edRefT",    "Panel7", "Label19", "Label12", "Label18",
    "Label28",    "Panel11", "Splitter2", "Label46", "GroupBox14", "Bevel7", "Bevel9", "N9",
};

// Codes 1 and 2 are the 0800 rows of kModels, 176 to 183 its KW and KQ rows.
bool probeModel(int code) { return code == 1 || code == 2; }
bool extendedModel(int code) { return code >= 176 && code <= 183; }

}  // namespace

Identity decodeIdentity(const ReplyFields& reply)
{
    Identity id;
    // The year byte is offset from 2000; the month and day bytes are zero-based and clamped to 11
    // and 30.
    const int year = 2000 + reply.at(4);
    const int month = std::min<int>(reply.at(5), 11);
    const int day = std::min<int>(reply.at(6), 30);
    // A day beyond the month's length runs into the next month.
    id.date = QDate(year, month + 1, 1).addDays(day);
    // Bytes 7 to 9 form the serial, low byte first, capped at 999999.
    id.serial = std::min<int>(static_cast<int>(reply.at(7) | (reply.at(8) << 8) | (reply.at(9) << 16)), kMaxSerial);
    id.modelCode = reply.at(10);
    // A missing byte or 0xFF leaves the firmware empty; otherwise the high nibble is the major and
    // the low nibble the minor, so 0x83 reads as 8.3.
    if (const auto fw = reply.byte(11); fw && *fw != 0xFF)
        id.firmware = Firmware {*fw >> 4, *fw & 0x0F};
    return id;
}

QString modelName(int code)
{
    for (const ModelRow& row : kModels)
        if (row.code == code)
            return QString::fromLatin1(row.name);
    return QStringLiteral("Error");
}

QString firmwareText(const std::optional<Firmware>& firmware)
{
    if (!firmware)
        return QStringLiteral("Error");
    return QStringLiteral("v.%1.%2").arg(firmware->major).arg(firmware->minor);
}

ModeSettings decodeModeByte(uint8_t mode)
{
    ModeSettings s;
    // A set 0x40 bit means averaging off and a set 0x80 bit width index 1; an unknown speed falls
    // back to the factory index.
    s.averaging = (mode & 0x40) == 0;
    s.textFormat = (mode & 0x02) != 0;
    s.periodic = (mode & 0x01) != 0;
    const int speed = sensor::speedIndexIn(mode);
    s.speedIndex = speed < 0 ? kFactorySpeedIndex : speed;
    s.widthIndex = (mode & 0x80) != 0 ? 1 : 0;
    return s;
}

uint8_t encodeModeByte(const ModeSettings& s, Firmware firmware)
{
    uint8_t mode = 0;
    if (s.periodic)
        mode |= 0x01;
    if (s.textFormat)
        mode |= 0x02;
    // Generation 1 and 4 below minor 10 never get the 0x40 bit, so averaging stays on for them
    // whatever the page shows.
    const bool averagingFixed = generationOneOrFour(firmware) && firmware.minor < 10;
    if (!s.averaging && !averagingFixed)
        mode |= 0x40;
    mode = sensor::withSpeedIndex(mode, s.speedIndex);
    // Indices 1 and 3 both set 0x80, so decodeModeByte reads index 3 back as 1.
    if (s.widthIndex == 1 || s.widthIndex == 3)
        mode |= 0x80;
    return mode;
}

std::optional<std::vector<Page>> pageOrder(int major, int modelCode)
{
    using enum Page;
    switch (major) {
    case 1:
        return std::vector {TabSheet3, TabSheet1, TabSheet2, TabSheet4};
    case 4:
        return std::vector {TabSheet3, TabSheet1, TabSheet4};
    case 5:
        // Only the probe models of generation 5 get TabSheet2.
        if (probeModel(modelCode))
            return std::vector {TabSheet3, TabSheet1, TabSheet2, TabSheet5, TabSheet4};
        return std::vector {TabSheet3, TabSheet1, TabSheet5, TabSheet4};
    case 8:
        return std::vector {TabSheet3, TabSheet1, TabSheet6, TabSheet7, TabSheet4};
    default:
        return std::nullopt;
    }
}

ControlStates configurationForVersion(Firmware firmware)
{
    ControlStates states;
    // States are concatenated in row order, with duplicates for the same control kept.
    for (const StateRow& row : versionRows())
        if (row.applies(firmware))
            states.insert(states.end(), row.states.begin(), row.states.end());
    return states;
}

ModelSetup modelSetup(int modelCode, Firmware firmware)
{
    ModelSetup setup;
    const bool probe = probeModel(modelCode);
    // Probe models show the calibration controls and leave probe setup unlocked; all others hide
    // them and TabSheet2.
    setup.probeSetupLocked = !probe;
    for (const char* name : kProbeCalibrationControls)
        setup.states.push_back(show(name, probe));
    if (!probe) {
        setup.states.push_back(show("TabSheet2", false));
        if (extendedModel(modelCode)) {
            // Label97 shows only on extended models with firmware 8 below minor 3, and the port
            // controls are enabled only for codes 178 and 182.
            setup.states.push_back(show("Label97", firmware.major == 8 && firmware.minor < 3));
            const bool ports = modelCode == 178 || modelCode == 182;
            setup.states.push_back(enable("cbConfigPort", ports));
            setup.states.push_back(enable("Label94", ports));
        } else {
            setup.states.push_back(show("Label97", false));
        }
    }
    // bbDublTarirovanie is hidden for every model.
    setup.states.push_back(show("bbDublTarirovanie", false));
    return setup;
}

bool wideOutput(Firmware firmware) { return firmware.major == 8 && firmware.minor >= 3; }

ControlStates outputWidthStates(Firmware firmware)
{
    const bool wide = wideOutput(firmware);
    return {show("Panel19", wide), show("cbModeIncl", wide), show("Label99", wide), show("cbVisableIncAdr", wide)};
}

std::vector<Page> sensorPages()
{
    using enum Page;
    // TabSheet3, first in every page order, is not in this list and so is never hidden on a sensor
    // change.
    return {TabSheet1, TabSheet2, TabSheet5, TabSheet6, TabSheet7, TabSheet4};
}

SerialWrite serialWriteData(const QDate& date, const QString& serialText)
{
    SerialWrite w;
    bool ok = false;
    const int serial = serialText.trimmed().toInt(&ok);
    if (!ok || serial < 0 || serial > kMaxSerial) {
        w.error = localText("Серийный номер должен быть числом от 0 до 999999",
                            "The serial number must be a number from 0 to 999999");
        return w;
    }
    // 2255 is the last year a byte offset from 2000 can hold.
    if (!date.isValid() || date.year() < 2000 || date.year() > 2255) {
        w.error = localText("Дата выпуска должна лежать между 2000 и 2255 годом",
                            "The manufacturing date must lie between the years 2000 and 2255");
        return w;
    }
    // The data reverses decodeIdentity: year minus 2000, zero-based month and day, then the serial
    // low byte first. For example, 15 March 2024 and serial 70000 give 24, 2, 14, 0x70, 0x11,
    // 0x01.
    w.data = {static_cast<uint8_t>(date.year() - 2000), static_cast<uint8_t>(date.month() - 1),
              static_cast<uint8_t>(date.day() - 1), static_cast<uint8_t>(serial), static_cast<uint8_t>(serial >> 8),
              static_cast<uint8_t>(serial >> 16)};
    return w;
}

PasswordData passwordData(const QString& typed)
{
    PasswordData p;
    // Length is checked before the characters, so an over-long password reports its length even if
    // it also holds wide characters.
    if (typed.size() > kMaxRequestData) {
        p.error = localText("Пароль не помещается в запрос: не более 251 знака",
                            "The password does not fit the request: at most 251 characters");
        return p;
    }
    for (const QChar c : typed) {
        // Each character up to U+00FF is sent as its one-byte code; at the first wider one the
        // data built so far is dropped.
        if (c.unicode() > 0xFF) {
            p.error = localText("Пароль содержит знак, который нельзя передать одним байтом",
                                "The password holds a character that cannot be sent as one byte");
            p.data.clear();
            return p;
        }
        p.data.push_back(static_cast<uint8_t>(c.unicode()));
    }
    return p;
}

}  // namespace brindor
