/*
 * Tests the pure decoding and table functions behind sensor identification. These cover the
 * identity bytes, the mode byte in both directions, the page order, the control-state tables by
 * firmware and model, and the checks on serial, date and password writes. reply() builds sparse
 * replies, and finalStates() folds control tables so a case states only the final values it cares
 * about. Most tests are table-driven, with SCOPED_TRACE naming the failing case.
 */
#include "src/brindor/core/identification.h"
#include "src/brindor/texts/ui_texts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using brindor::ControlStates;
using brindor::Firmware;
using brindor::Page;
using brindor::ReplyFields;

// Holds only the listed index-to-byte pairs; every other field keeps ReplyFields' default.
ReplyFields reply(std::initializer_list<std::pair<size_t, uint8_t>> bytes)
{
    ReplyFields f;
    for (const auto& [i, b] : bytes)
        f.entries[i] = b;
    return f;
}

// What a table leaves on each control: later states win.
struct Final {
    // Each stays empty until some state in the table sets it.
    std::optional<bool> enabled, visible, checked;
};
// Folds the table in order, so a later state overrides only the fields it sets and an unset field
// never clears an earlier value. out[s.name] creates an entry even for a state that sets nothing,
// so a name's presence means the table mentions it at all.
std::map<std::string, Final> finalStates(const ControlStates& states)
{
    std::map<std::string, Final> out;
    for (const auto& s : states) {
        Final& f = out[s.name];
        if (s.enabled)
            f.enabled = s.enabled;
        if (s.visible)
            f.visible = s.visible;
        if (s.checked)
            f.checked = s.checked;
    }
    return out;
}

TEST(Identification, DecodesDateSerialFirmwareAndModel)
{
    struct Case {
        const char* name;
        ReplyFields reply;
        QDate date;
        int serial;
        QString firmware;
        QString model;
    };
    // Bytes 0x40 0x42 0x0F read little-endian give 1000000, one over the limit; 0x39 0x30 0x00
    // give 12345. The firmware byte splits into nibbles, 0x83 to v.8.3 and 0x0A to v.0.10. Without
    // bytes 4 to 6 the date is 2000-01-01, and without 7 to 9 the serial is 0.
    const Case cases[] = {
        {"month byte 13 is December", reply({{4, 16}, {5, 13}, {6, 0}, {10, 1}, {11, 0x53}}), QDate(2016, 12, 1), 0,
         "v.5.3", "KT4-0800"},
        {"31 February 2012 runs into March", reply({{4, 12}, {5, 1}, {6, 31}, {10, 176}, {11, 0x0A}}),
         QDate(2012, 3, 2), 0, "v.0.10", "KW2"},
        {"serial clamped to 999999", reply({{7, 0x40}, {8, 0x42}, {9, 0x0F}, {10, 183}, {11, 0x83}}), QDate(2000, 1, 1),
         999999, "v.8.3", "KQ6R"},
        {"serial 12345, unknown model, no firmware", reply({{7, 0x39}, {8, 0x30}, {9, 0x00}, {10, 99}, {11, 0xFF}}),
         QDate(2000, 1, 1), 12345, "Error", "Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const brindor::Identity id = brindor::decodeIdentity(c.reply);
        EXPECT_EQ(id.date, c.date);
        EXPECT_EQ(id.serial, c.serial);
        EXPECT_EQ(brindor::firmwareText(id.firmware), c.firmware);
        EXPECT_EQ(brindor::modelName(id.modelCode), c.model);
    }
}

TEST(ModeByte, DecodesTheSwitchesAndBuildsTheByteByFirmware)
{
    // With only bit 0 set, periodic output is on, averaging reads as on, and speed code 0 maps to
    // list index 3.
    const brindor::ModeSettings read = brindor::decodeModeByte(0x01);
    EXPECT_TRUE(read.averaging);
    EXPECT_FALSE(read.textFormat);
    EXPECT_TRUE(read.periodic);
    EXPECT_EQ(read.speedIndex, 3);  // code 0: 19200
    EXPECT_EQ(read.widthIndex, 0);

    struct Case {
        bool averaging;
        int speedIndex;
        int width;
        Firmware firmware;
        uint8_t mode;
    };
    // Averaging off adds 0x40 only from 4.10 on: 4.5 gives 0x91 either way, while 4.10 gives 0xD1.
    // With averaging on, no speed and width 0, only the periodic bit 0x01 is left.
    const Case cases[] = {
        {true, 3, 1, {4, 5}, 0x91},
        {false, 3, 1, {4, 5}, 0x91},  // firmware 4 below minor 10 cannot switch averaging off
        {false, 3, 1, {4, 10}, 0xD1},
        {false, 6, 3, {8, 3}, 0xDD},
        {true, -1, 0, {5, 3}, 0x01},  // no speed chosen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        brindor::ModeSettings s;
        // Every case keeps periodic output on, so bit 0 is set in each expected byte.
        s.periodic = true;
        s.averaging = c.averaging;
        s.speedIndex = c.speedIndex;
        s.widthIndex = c.width;
        EXPECT_EQ(brindor::encodeModeByte(s, c.firmware), c.mode);
    }
}

TEST(PageOrder, FollowsFirmwareAndModel)
{
    using enum Page;
    struct Case {
        int major, model;
        std::optional<std::vector<Page>> order;
    };
    // Model 17, and model 176 on firmware 4, drop pages from the order; firmware 3 has no order at
    // all, reported as nullopt.
    const Case cases[] = {
        {1, 1, std::vector {TabSheet3, TabSheet1, TabSheet2, TabSheet4}},
        {4, 176, std::vector {TabSheet3, TabSheet1, TabSheet4}},
        {5, 2, std::vector {TabSheet3, TabSheet1, TabSheet2, TabSheet5, TabSheet4}},
        {5, 17, std::vector {TabSheet3, TabSheet1, TabSheet5, TabSheet4}},
        {8, 176, std::vector {TabSheet3, TabSheet1, TabSheet6, TabSheet7, TabSheet4}},
        {3, 1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(brindor::pageOrder(c.major, c.model), c.order) << c.major << " " << c.model;
}

TEST(ControlStates, ConfigurationForVersion)
{
    // A field left nullopt, written {} in a case, is not checked.
    struct Expect {
        const char* control;
        std::optional<bool> enabled = std::nullopt, visible = std::nullopt, checked = std::nullopt;
    };
    struct Case {
        Firmware firmware;
        std::vector<Expect> expected;
        std::vector<const char*> untouched;
    };
    // Each case lists controls whose final fields must match and controls the table must not name
    // at all. cbCenter goes from disabled on 4.5 to enabled on 4.10, the same minor-10 boundary
    // the mode-byte test uses.
    const Case cases[] = {
        {{4, 5},
         {{"cbCenter", false}, {"cbtextbinformat", false}, {"cbModeFreqOut", false}, {"edFreq", {}, false},
          {"SpinEdit1", false}, {"cbConfigPort", false}},
         {"cbSetingProperty", "Label97"}},
        {{4, 10}, {{"cbCenter", true}, {"Label70", false}}, {"cbtextbinformat", "cbPeriod"}},
        {{5, 2},
         {{"cbSetingProperty", false, {}, false}, {"cbCenter", true}, {"edFreq", {}, true}, {"cbConfigPort", false},
          {"cbModeFreqOut", true}},
         {"cbtextbinformat"}},
        {{5, 3}, {{"cbSetingProperty", true}}, {}},
        {{8, 3},
         {{"cbModeIncl", true}, {"cbVisableIncAdr", true}, {"Label97", {}, false}, {"cbConfigPort", true},
          {"cbtextbinformat", true}, {"SpinEdit1", true}},
         {"cbSetingProperty"}},
        {{8, 2}, {{"cbModeIncl", false}, {"Label97", {}, true}, {"Image2", {}, true}}, {}},
        {{2, 5}, {{"cbCenter", false}, {"Label94", false}, {"edFreq", {}, false}, {"cbtextbinformat", true}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1.%2").arg(c.firmware.major).arg(c.firmware.minor).toStdString());
        const auto states = finalStates(brindor::configurationForVersion(c.firmware));
        for (const Expect& e : c.expected) {
            SCOPED_TRACE(e.control);
            ASSERT_TRUE(states.count(e.control));
            const Final& f = states.at(e.control);
            if (e.enabled) {
                EXPECT_EQ(f.enabled, e.enabled);
            }
            if (e.visible) {
                EXPECT_EQ(f.visible, e.visible);
            }
            if (e.checked) {
                EXPECT_EQ(f.checked, e.checked);
            }
        }
        // Untouched means absent from the folded map, not merely present with every field unset.
        for (const char* name : c.untouched)
            EXPECT_FALSE(states.count(name)) << name;
    }
}

TEST(ControlStates, ModelSetupLocksTheProbeOfEveryModelButTheKt0800)
{
    struct Case {
        int model;
        Firmware firmware;
        bool locked;
        std::map<std::string, bool> visible;
        std::map<std::string, bool> enabled;
    };
    // Only model 1 leaves the probe unlocked; 176, 178, 17 and the unknown 99 lock it. Model 176
    // on 8.2 shows Label97 and disables cbConfigPort, the reverse of 178 on 8.3.
    const Case cases[] = {
        {1, {5, 4}, false, {{"edMetrNull", true}, {"N9", true}, {"bbDublTarirovanie", false}}, {}},
        {176, {8, 2}, true, {{"edMetrNull", false}, {"TabSheet2", false}, {"Label97", true}}, {{"cbConfigPort", false}}},
        {178, {8, 3}, true, {{"Label97", false}}, {{"cbConfigPort", true}, {"Label94", true}}},
        {17, {5, 4}, true, {{"Label97", false}, {"TabSheet2", false}}, {}},
        {99, {5, 4}, true, {{"TabSheet2", false}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        const brindor::ModelSetup setup = brindor::modelSetup(c.model, c.firmware);
        EXPECT_EQ(setup.probeSetupLocked, c.locked);
        const auto states = finalStates(setup.states);
        // at() throws for a control the setup never names, and the test reports that as a failure.
        for (const auto& [name, on] : c.visible)
            EXPECT_EQ(states.at(name).visible, std::optional<bool>(on)) << name;
        for (const auto& [name, on] : c.enabled)
            EXPECT_EQ(states.at(name).enabled, std::optional<bool>(on)) << name;
    }
}

TEST(IdentityWrites, SerialAndDateAreCheckedBeforeAnythingGoesOut)
{
    brindor::LanguageIndex = 0;
    struct Case {
        QDate date;
        QString serial;
        std::vector<uint8_t> data;  // empty: refused with a message
    };
    // Accepted data is year minus 2000, then month and day counted from zero, then the serial in
    // three little-endian bytes: 654321 is 0x09FBF1, sent as F1 FB 09. Years 1999 and 2256, whose
    // year-minus-2000 would be -1 and 256, are refused like the blank serial.
    const Case cases[] = {
        {QDate(2016, 1, 1), QStringLiteral("654321"), {16, 0, 0, 0xF1, 0xFB, 0x09}},
        {QDate(2021, 12, 31), QStringLiteral("999999"), {21, 11, 30, 0x3F, 0x42, 0x0F}},
        {QDate(2016, 1, 1), QStringLiteral("      "), {}},
        {QDate(1999, 12, 31), QStringLiteral("000001"), {}},
        {QDate(2256, 1, 1), QStringLiteral("000001"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serial.toStdString() + " " + c.date.toString().toStdString());
        const brindor::SerialWrite w = brindor::serialWriteData(c.date, c.serial);
        EXPECT_EQ(w.data, c.data);
        // A write carries either data or a message, never both and never neither.
        EXPECT_EQ(w.error.isEmpty(), !c.data.empty());
    }

    // Password bytes are the typed characters as they stand. 251 characters pass, but 252
    // characters or a non-Latin password are refused with empty data.
    EXPECT_EQ(brindor::passwordData(QStringLiteral("7777")).data, (std::vector<uint8_t> {'7', '7', '7', '7'}));
    EXPECT_TRUE(brindor::passwordData(QString(251, QLatin1Char('a'))).error.isEmpty());
    for (const QString& refused : {QString(252, QLatin1Char('a')), QString::fromUtf8("пароль")}) {
        const brindor::PasswordData p = brindor::passwordData(refused);
        EXPECT_FALSE(p.error.isEmpty());
        EXPECT_TRUE(p.data.empty());
    }
}

}  // namespace
