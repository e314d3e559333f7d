/*
 * Tests the Qt control wrappers the device windows rely on, then the windows themselves on a
 * simulated sensor. It checks which names, lists and poll each class opens with, and that a
 * settings page disables and blanks every control whose read went unanswered. It checks that apply
 * and a profile choice name every setting they did not write, and it walks the choose, save and
 * delete steps of the shared profile table. main.fault makes chosen request codes go silent or be
 * refused. sentCodes drains the codes sent so far, so each step sees only its own.
 */
#include "tests/quarvel/devices/device_window_fixture.h"

#include "src/protocols/sensor/command_family.h"
#include "src/quarvel/devices/device_controls.h"
#include "src/quarvel/devices/device_window_classes.h"
#include "src/quarvel/devices/settings_page.h"
#include "src/quarvel/lang/caption_table.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <string>

using namespace quarvel;

namespace {

using testsupport::DeviceWindowTest;

TEST(Controls, QtBehavesAsTheWindowsExpect)
{
    // An index in range is kept and -1 clears the choice. 3 is out of range for two items, so the
    // index stays at 1.
    RadioGroup group;
    group.setItems({"10 bit", "12 bit"}, 1);
    const std::pair<int, int> indexes[] = {{1, 1}, {-1, -1}, {3, 1}, {0, 0}};
    for (const auto& [set, shown] : indexes) {
        group.setItemIndex(set);
        EXPECT_EQ(group.itemIndex(), shown) << set;
    }

    QCheckBox box;
    int clicks = 0;
    // The handler is counted once, because the second setChecked(true) changes nothing.
    onCheckBoxClick(&box, [&] { ++clicks; });
    box.setChecked(true);
    box.setChecked(true);
    EXPECT_EQ(clicks, 1) << "a state set from code that changes runs the handler once";

    QComboBox list;
    list.addItems({"a", "b", "c"});
    int picks = 0;
    // Only a user's pick counts: Key_Up moves from index 2 to 1 and runs the handler once.
    onComboSelect(&list, [&](int) { ++picks; });
    list.setCurrentIndex(2);
    EXPECT_EQ(picks, 0) << "an index set from code runs nothing";
    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_EQ(picks, 1);

    QSpinBox spin;
    spin.setRange(-40, 80);
    int changes = 0;
    onSpinChange(&spin, [&] { ++changes; });
    // 120 is clamped to the top of the range (80), and the value still changed, so the handler
    // runs once.
    spin.setValue(120);
    EXPECT_EQ(spin.value(), 80) << "a value set from code is clamped";
    EXPECT_EQ(changes, 1);

    RadioGroup modes;
    modes.setItems({"manual", "automatic"}, 2);
    int modeClicks = 0;
    onRadioGroupClick(&modes, [&] { ++modeClicks; });
    // The repeated index 1 is no change, and clearing to -1 does not run the handler either, so
    // the count stays at 1.
    modes.setItemIndex(1);
    modes.setItemIndex(1);
    modes.setItemIndex(-1);
    EXPECT_EQ(modeClicks, 1) << "a change from code runs the handler; no index shows none";
    EXPECT_EQ(modes.itemIndex(), -1);
}

// A masked edit shows the number as written, right-aligned, whether it was set or typed, and hands
// the parse its fixed layout.
TEST(Controls, MaskedNumberEditsShowTheNumberAsWritten)
{
    struct Shown {
        const MaskedNumberFormat& format;
        QString set;  // as the show functions give it
        const char* shown;
        const char* layout;
    };
    // A set text shows as given, while maskedText pads it on the left to the mask's width, so
    // "0.0" becomes "  0.0".
    const Shown shown[] = {
        {kPermittivityFormat, ShowPermittivity(2.1), "2.10", " 2.10"},
        {kAzimuthFormat, ShowAzimuth(0), "0.0", "  0.0"},
        {kAzimuthFormat, ShowAzimuth(359.5), "359.5", "359.5"},
        {kZeroCapacitanceFormat, ShowZeroCapacitance(3), "3.0000", " 3.0000"},
        {kCoefficientFormat, ShowTermoCoeff(30000), "3.000", " 3.000"},
        {kCoefficientFormat, ShowTermoCoeff(-1400), "-0.140", "-0.140"},
    };
    for (const Shown& s : shown) {
        SCOPED_TRACE(s.shown);
        MaskedNumberEdit edit(s.format);
        edit.setText(s.set);
        EXPECT_EQ(edit.displayText(), QString::fromLatin1(s.shown));
        EXPECT_EQ(edit.maskedText(), QString::fromLatin1(s.layout));
        EXPECT_TRUE(edit.alignment() & Qt::AlignRight);
    }

    struct Typed {
        const MaskedNumberFormat& format;
        const char* keys;
        const char* shown;
        const char* layout;
    };
    // A typed comma becomes the decimal point, and keys the mask cannot take are dropped:
    // "-123.456" keeps "12.34", and "3595" fills the azimuth as 359.5. Positions left untyped stay
    // blank in the layout, as in "- .5  ".
    const Typed typed[] = {
        {kPermittivityFormat, "2.1", "2.1", " 2.1 "},
        {kPermittivityFormat, "2,15", "2.15", " 2.15"},
        {kPermittivityFormat, "-123.456", "12.34", "12.34"},
        {kAzimuthFormat, "3595", "359.5", "359.5"},
        {kAzimuthFormat, "0x.0", "0.0", "  0.0"},
        {kCoefficientFormat, "-0140", "-0.140", "-0.140"},
        {kCoefficientFormat, "-.5", "-.5", "- .5  "},
    };
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.keys);
        MaskedNumberEdit edit(t.format);
        QTest::keyClicks(&edit, QString::fromLatin1(t.keys));
        EXPECT_EQ(edit.displayText(), QString::fromLatin1(t.shown));
        EXPECT_EQ(edit.maskedText(), QString::fromLatin1(t.layout));
    }
    MaskedNumberEdit azimuth(kAzimuthFormat);
    QTest::keyClicks(&azimuth, QStringLiteral("3595"));
    // The parse reads the fixed layout, not the displayed text.
    EXPECT_EQ(ParseAzimuth(azimuth.maskedText()), 359.5f);
}

TEST_F(DeviceWindowTest, TheKt0800EngineeringWindowOpensOnItsSettingsPageFilledFromTheSensor)
{
    // The arguments are the identity, the type byte and the firmware, in the order of the Case
    // fields below.
    main.connect("LQ11", 1, 0x54);
    main.preset([](auto& s) {
        s.reportModeA = 0x91;  // periodic output, speed 19200 (bits 4), class bit 1
        s.periodAuto = 4;
        s.reportMode2 = 0x01;
        s.timerAvanteg = 6;
        s.reportMode3 = 0x11;
        s.thermoRecord = {0xE7, 0x48, 0xF5, 0, 0};  // -25 degrees, -0.2744 shown as -0.274
    });
    // Opening reads the sensor, shows the device panel and starts the poll timer. Of the four
    // tabs, the last is hidden.
    DeviceWindow& w = open(DeviceWindowKind::TForm3);
    EXPECT_EQ(main.panel, "123456 KT4 - 0800 42370");
    EXPECT_EQ(w.objectName(), "TForm3");
    EXPECT_EQ(w.PollTimer->objectName(), "TimerScanLevel");
    EXPECT_TRUE(w.PollTimer->isActive());
    EXPECT_EQ(w.PageControl1->currentIndex(), 0);
    EXPECT_EQ(w.PageControl1->count(), 4);
    EXPECT_FALSE(w.PageControl1->isTabVisible(3)) << "the tank-calibration page waits";
    EXPECT_TRUE(dialogs.messages().isEmpty());

    SettingsPage& p = page();
    EXPECT_EQ(p.ApplyButton->objectName(), "Button7");
    EXPECT_EQ(p.MainGroup->objectName(), "GroupBox7");
    EXPECT_EQ(p.BaseTemperatureLabel->objectName(), "Label21");
    EXPECT_TRUE(p.cbAutoData->isChecked());
    EXPECT_TRUE(p.cbInterAutoData->isEnabled()) << "the check box set from code ran its handler";
    // The interval list is filled from periodAuto (4), and the address index comes from the search
    // that found the sensor.
    EXPECT_EQ(p.cbInterAutoData->currentIndex(), 4);
    EXPECT_EQ(p.cbInterAutoData->count(), 255);
    EXPECT_EQ(p.cbNetAddrDev->currentIndex(), 3);
    EXPECT_EQ(p.cbSpeedUart->currentText(), "19200");
    EXPECT_TRUE(p.cbFreqOut->isChecked());
    EXPECT_EQ(p.cbTimeFilter->currentIndex(), 6);
    EXPECT_EQ(p.rgDataClass->count(), 4);
    EXPECT_EQ(p.rgDataClass->itemIndex(), 3);
    EXPECT_TRUE(p.cbOnOffTermoComp->isChecked());
    EXPECT_EQ(p.seTempComp->value(), -25);
    EXPECT_EQ(p.meKoeffTermoComp->maskedText(), "-0.274");
    EXPECT_EQ(p.cbProffile->count(), 5);

    // Tab leads through the fields in the layout's order, and every field's label names it.
    EXPECT_TRUE(qobject_cast<QRadioButton*>(p.cbTimeFilter->nextInFocusChain()));
    for (QLabel* label : p.findChildren<QLabel*>())
        EXPECT_NE(label->buddy(), nullptr) << label->objectName().toStdString();
}

TEST_F(DeviceWindowTest, EachClassTakesItsOwnControlNamesListsAndPoll)
{
    struct Case {
        DeviceWindowKind kind;
        const char* identity;
        uint8_t type;
        uint8_t firmware;
        const char* apply;
        const char* save;
        int dataClasses;
        int intervals;
        bool polls;
        bool thermoUsable;
    };
    // The firmware differs between cases so each class is opened on a sensor it serves; polls says
    // whether the poll timer starts.
    const Case cases[] = {
        {DeviceWindowKind::TForm2, "LQ11", 2, 0x55, "Button1", "Button5", 2, 255, false, false},
        {DeviceWindowKind::TForm4, "LQ33", 146, 0x60, "Button1", "Button5", 4, 256, false, true},
        {DeviceWindowKind::TForm5, "LQ11", 17, 0x55, "Button1", "Button6", 4, 255, true, true},
        {DeviceWindowKind::TForm6, "LQ16", 177, 0x81, "Button1", "Button6", 2, 255, false, false},
        {DeviceWindowKind::TForm7, "LQ16", 180, 0x82, "Button1", "Button10", 4, 255, true, false},
        {DeviceWindowKind::TForm12, "LQ21", 2, 0x10, "Button7", "Button5", 4, 255, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(deviceWindowRow(c.kind).className);
        main.connect(c.identity, c.type, c.firmware);
        DeviceWindow& w = open(c.kind);
        EXPECT_EQ(page().ApplyButton->objectName(), c.apply);
        EXPECT_EQ(page().SaveProfileButton->objectName(), c.save);
        EXPECT_EQ(page().rgDataClass->count(), c.dataClasses);
        EXPECT_EQ(page().cbInterAutoData->count(), c.intervals);
        EXPECT_EQ(w.PollTimer->isActive(), c.polls);
        EXPECT_EQ(!page().seTempComp->isHidden() && page().seTempComp->isEnabled(), c.thermoUsable);
        // A guided window starts with only its first tab shown and the next-page button ready.
        if (w.row().guided) {
            EXPECT_TRUE(w.PageControl1->isTabVisible(0));
            EXPECT_FALSE(w.PageControl1->isTabVisible(1));
            EXPECT_TRUE(page().bbNextPage->isEnabled()) << "on to the preparation page";
        }
    }
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// Disabled and showing no value: no list item, no check mark, no digit.
bool showsNoValue(QWidget* control)
{
    // An enabled control never counts as blank, and a widget type not listed here never does
    // either.
    if (control->isEnabled())
        return false;
    if (auto* list = qobject_cast<QComboBox*>(control))
        return list->currentIndex() == -1;
    if (auto* box = qobject_cast<QCheckBox*>(control))
        return !box->isChecked();
    if (auto* group = qobject_cast<RadioGroup*>(control))
        return group->itemIndex() == -1;
    if (auto* spin = qobject_cast<QSpinBox*>(control))
        return spin->text().isEmpty();
    if (auto* edit = qobject_cast<MaskedNumberEdit*>(control))
        return !edit->maskedText().contains(QRegularExpression(QStringLiteral("[0-9]")));
    return false;
}

// The lines a message names after its first paragraph.
QStringList namedSettings(const QString& message)
{
    // With no blank line the message names nothing; "A\n\nB\nC" names B and C.
    const qsizetype gap = message.indexOf(QStringLiteral("\n\n"));
    return gap < 0 ? QStringList {} : message.mid(gap + 2).split(QLatin1Char('\n'));
}

TEST_F(DeviceWindowTest, ASettingsPageShowsNoValueItDidNotRead)
{
    main.connect("LQ11", 1, 0x54);
    main.preset([](auto& s) {
        s.reportModeA = 0x93;  // periodic output, text format, averaging, 19200, class bit 1
        s.reportMode2 = 0x01;
        s.reportMode3 = 0x11;
    });
    struct Case {
        const char* what;
        int silentCode;
        std::vector<const char*> blank;
    };
    // silentCode -1 silences every read. Otherwise only that request goes unanswered, and its list
    // holds exactly the controls filled from its reply.
    const Case cases[] = {
        {"every read unanswered", -1,
         {"cbAutoData", "cbInterAutoData", "cbFilter", "cbTimeFilter", "rgDataClass", "cbTextFormat", "cbFreqOut",
          "cbNetMode", "cbSpeedUart", "cbOnOffTermoComp", "seTempComp", "meKoeffTermoComp"}},
        {"the mode frame unanswered", sensor::GET_EXT_PARAM, {"cbTimeFilter", "cbFreqOut", "cbNetMode"}},
        {"byte C unanswered", sensor::GET_REP_MODE_3, {"rgDataClass", "cbOnOffTermoComp"}},
        {"the thermo parameters unanswered", sensor::GET_TERMO_PARAM, {"seTempComp", "meKoeffTermoComp"}},
    };
    const char* const controls[] = {"cbNetAddrDev", "cbAutoData", "cbInterAutoData", "cbFilter", "cbTimeFilter",
                                    "rgDataClass", "cbTextFormat", "cbFreqOut", "cbNetMode", "cbSpeedUart",
                                    "cbOnOffTermoComp", "seTempComp", "meKoeffTermoComp"};
    // Each control must be blank and disabled exactly when it is listed; cbNetAddrDev is never
    // listed, since the search already found the address.
    const auto expectBlank = [&](const std::vector<const char*>& blank) {
        for (const char* name : controls) {
            const bool expected = std::find_if(blank.begin(), blank.end(), [&](const char* b) {
                                      return std::string(b) == name;
                                  }) != blank.end();
            auto* control = page().findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_NE(control, nullptr) << name;
            EXPECT_EQ(showsNoValue(control), expected) << name;
            EXPECT_EQ(control->isEnabled(), !expected) << name;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        main.fault(sim::FaultKind::Silence, c.silentCode);
        open(DeviceWindowKind::TForm3);
        expectBlank(c.blank);
        EXPECT_EQ(page().cbNetAddrDev->currentIndex(), 3) << "the address the search found it at";

        // A read that gets its replies fills the page.
        main.sensor->faults().clear();
        dialogs.clear();
        page().bbReLoad->click();
        expectBlank({});
        EXPECT_TRUE(dialogs.messages().isEmpty());
    }

    // A profile picked on a page that read nothing writes only the address and leaves the rest unshown.
    main.fault(sim::FaultKind::Silence, -1);
    DeviceWindow& w = open(DeviceWindowKind::TForm3);
    EXPECT_EQ(dialogs.messages().last(), caption(139));
    main.sensor->faults().clear();
    dialogs.clear();
    sentCodes();
    // Only the address is sent, because nothing else was read; the message names caption 30 and
    // the page stays blank.
    w.cbProffileSelect(2);
    EXPECT_EQ(sentCodes(), std::vector<uint8_t> {sensor::SET_ADDR});
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith(caption(139)));
    EXPECT_TRUE(namedSettings(dialogs.messages()[0]).contains(caption(30)));
    expectBlank(cases[0].blank);
}

TEST_F(DeviceWindowTest, ApplyNamesEverySettingItDidNotWrite)
{
    main.connect("LQ11", 1, 0x54);
    // Only the thermo read is silent here, and the open shows no message.
    main.fault(sim::FaultKind::Silence, sensor::GET_TERMO_PARAM);
    DeviceWindow& w = open(DeviceWindowKind::TForm3);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    main.sensor->faults().clear();
    sentCodes();

    // Never read, refused, unanswered: each named, whatever became of byte A, the last write.
    main.fault(sim::FaultKind::Refuse, sensor::SET_PERIOD, 1, 226);
    main.fault(sim::FaultKind::Silence, sensor::SET_REP_MODE, 1);
    page().ApplyButton->click();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith(caption(139)));
    EXPECT_EQ(namedSettings(dialogs.messages()[0]),
              (QStringList {"Retry interval", "On. frequency output mode", "On. network mode", "Basic T °C",
                            "Deviation %/°C"}));
    const auto sent = sentCodes();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), sensor::SET_TERMO_PARAM), 0);
    EXPECT_EQ(sent.back(), sensor::SET_AUTO_MODE);

    // A profile's apply is held to the same rule.
    main.fault(sim::FaultKind::Refuse, sensor::SET_AVRG_TIME, 1, 226);
    dialogs.clear();
    w.cbProffileSelect(1);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(namedSettings(dialogs.messages()[0]).contains(caption(32)));

    // Text in the coefficient edit that is no number sends nothing.
    dialogs.clear();
    sentCodes();
    // "1x5" does not parse, so apply shows only caption 139 and sends nothing.
    page().meKoeffTermoComp->setText(QStringLiteral("1x5"));
    w.Button1Click();
    EXPECT_EQ(dialogs.messages(), QStringList {caption(139)});
    EXPECT_TRUE(sentCodes().empty());
}

TEST_F(DeviceWindowTest, ProfilesAreChosenSavedAndDeletedInTheSharedTable)
{
    main.connect("LQ11", 1, 0x54);
    DeviceWindow& w = open(DeviceWindowKind::TForm3);
    SettingsPage& p = page();
    sentCodes();

    // Setting the index from code applies nothing, and index 0 is the no-data entry.
    p.cbProffile->setCurrentIndex(2);
    EXPECT_TRUE(sentCodes().empty()) << "setting the list from code applies nothing";
    w.cbProffileSelect(0);
    EXPECT_TRUE(sentCodes().empty()) << "<No Data> applies nothing";
    // The masks check only the bits the profile sets in each mode byte.
    w.cbProffileSelect(2);  // "Frequency mode"
    EXPECT_EQ(dialogs.messages(), QStringList {caption(138)});
    const auto s = main.sensorState();
    EXPECT_EQ(s.periodAuto, 0);
    EXPECT_EQ(s.timerAvanteg, 8);
    EXPECT_EQ(s.address, 1);
    EXPECT_EQ(s.reportMode2 & 0x81, 0x01);
    EXPECT_EQ(s.reportModeA & 0xDF, 0x90);
    EXPECT_EQ(s.thermoRecord[0], 25);
    EXPECT_EQ(s.reportMode3 & 0x31, 0x00);

    // Saving: the name prompt, then the first free user slot; cancelling saves nothing.
    dialogs.clear();
    // Cancelling the prompt adds nothing. Five names then fill slots 5 to 9, taking the list from
    // 5 to 10 entries, and the prompt shows caption 155.
    dialogs.pushCancel();
    p.SaveProfileButton->click();
    EXPECT_EQ(p.cbProffile->count(), 5);
    for (int i = 0; i < 5; ++i) {
        dialogs.pushText(QStringLiteral("user %1").arg(i));
        p.SaveProfileButton->click();
    }
    EXPECT_EQ(dialogs.requests()[0].text, caption(155));
    EXPECT_EQ(dialogs.requests()[0].title, "Quarvel (beta)");
    EXPECT_EQ(p.cbProffile->count(), 10);
    EXPECT_EQ(main.profileTable.Names[5], "user 0");
    // With all ten slots taken, a sixth name gets caption 158.
    dialogs.pushText(QStringLiteral("one too many"));
    p.SaveProfileButton->click();
    EXPECT_EQ(dialogs.messages().last(), caption(158));

    // Deleting: the dialog holds the main window, refuses a fixed profile, closes the gap.
    p.cbProffile->setCurrentIndex(6);
    p.DeleteProfileButton->click();
    TForm8& d = *main.form8;
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(main.mainWindowEnabled);
    EXPECT_EQ(d.cbNameProff->currentIndex(), 6);
    d.cbNameProff->setCurrentIndex(3);
    d.Button1->click();
    EXPECT_EQ(dialogs.messages().last(), caption(157));
    EXPECT_TRUE(d.isVisible());
    // Deleting "user 1" at 6 moves "user 2" into its slot, empties Names[9] and resets the list to
    // index 0.
    d.cbNameProff->setCurrentIndex(6);
    d.Button1->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(main.mainWindowEnabled);
    EXPECT_EQ(p.cbProffile->count(), 9);
    EXPECT_EQ(p.cbProffile->currentIndex(), 0);
    EXPECT_EQ(p.cbProffile->itemText(6), "user 2");
    EXPECT_TRUE(main.profileTable.Names[9].isEmpty());
}

}  // namespace
