/*
 * Checks that the calibration, general and information pages fill their live readouts from a
 * reading and blank them again once a poll is lost. Each readout's text is gathered into one list,
 * which is then tested as all empty or none empty. The information page is checked through its
 * summary, where only the level part is blanked and the sensor settings remain.
 */
#include "src/brindor/pages/calibration_page.h"
#include "src/brindor/pages/general_page.h"
#include "src/brindor/pages/information_page.h"

#include "src/brindor/core/cap_reference.h"
#include "src/brindor/core/information_summary.h"
#include "src/brindor/core/measurement.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

using namespace brindor;

namespace {

// One fixed reading is fed to both pages; the test only needs it to produce non-empty readouts,
// not particular values.
const Reading kReading {22, 512, 2000};

// Builds the display texts with 0 and a default-constructed CapReference as the other arguments,
// so no calibration data is needed.
ReadingDisplay displayOf(const Reading& reading) { return readingDisplay(reading, 0, CapReference {}); }

// Labels and line edits contribute their text in the given order; any other widget type is skipped
// without a trace, so it would not count in either check below.
QStringList texts(std::initializer_list<const QWidget*> readouts)
{
    QStringList all;
    for (const QWidget* w : readouts) {
        if (const auto* label = qobject_cast<const QLabel*>(w))
            all << label->text();
        else if (const auto* edit = qobject_cast<const QLineEdit*>(w))
            all << edit->text();
    }
    return all;
}

// On an empty list std::all_of returns true, so an empty readout list passes.
bool allEmpty(const QStringList& shown)
{
    return std::all_of(shown.begin(), shown.end(), [](const QString& t) { return t.isEmpty(); });
}

// Also true on an empty list, like allEmpty; both checks rely on the lists being non-empty.
bool noneEmpty(const QStringList& shown)
{
    return std::none_of(shown.begin(), shown.end(), [](const QString& t) { return t.isEmpty(); });
}

}  // namespace

// A reading fills a page's live readouts; once a poll is lost none of them shows it as current,
// until the next reading.
TEST(PageReadouts, AReadingFillsThemAndALostPollEmptiesThem)
{
    CalibrationPage calibration;
    GeneralPage general;
    const auto calibrationReadouts = [&] {
        return texts({calibration.lbT, calibration.lbN, calibration.lbC, calibration.lbProc, calibration.edCCod});
    };
    const auto generalReadouts = [&] { return texts({general.edN, general.edFreq, general.edC, general.edCProc}); };

    // Both pages are driven through their ReadingObserver base, so the overrides of readingTaken
    // are the ones called.
    for (ReadingObserver* page : {static_cast<ReadingObserver*>(&calibration), static_cast<ReadingObserver*>(&general)})
        page->readingTaken(kReading, displayOf(kReading));
    EXPECT_TRUE(noneEmpty(calibrationReadouts())) << calibrationReadouts().join(u'|').toStdString();
    EXPECT_TRUE(noneEmpty(generalReadouts())) << generalReadouts().join(u'|').toStdString();
    // Summed over both gauges, because the reading only has to move one of them above zero.
    EXPECT_GT(calibration.Gauge1->value() + calibration.Gauge2->value(), 0);

    calibration.pollLost();
    general.pollLost();
    EXPECT_TRUE(allEmpty(calibrationReadouts())) << calibrationReadouts().join(u'|').toStdString();
    EXPECT_TRUE(allEmpty(generalReadouts())) << generalReadouts().join(u'|').toStdString();
    // QProgressBar::reset puts the value at minimum - 1, which the bar shows as empty; a value
    // below the minimum therefore means the gauge was reset.
    EXPECT_LT(calibration.Gauge1->value(), calibration.Gauge1->minimum());  // reset: no value
    EXPECT_LT(calibration.Gauge2->value(), calibration.Gauge2->minimum());

    // A fresh reading after the loss fills the readouts again, so the blanking lasts only until
    // the next reading.
    calibration.readingTaken(kReading, displayOf(kReading));
    EXPECT_TRUE(noneEmpty(calibrationReadouts()));
}

// The information page's summary shows the level, or nothing of it while the reading is lost; the
// sensor's settings stay shown either way.
TEST(PageReadouts, TheInformationPageShowsNoLevelWhileTheReadingIsLost)
{
    InformationPage page;
    InformationSummary summary;
    // N = 512 lies within scaleMax 1023, so Gauge3 can show it unchanged and Label37 shows it as
    // text.
    summary.scaleMax = 1023;
    summary.N = 512;
    summary.C = 2000;
    summary.litres = QStringLiteral("12,5");
    summary.address = QStringLiteral("1");
    page.showSummary(summary);
    EXPECT_EQ(page.Label37->text(), QStringLiteral("512"));
    EXPECT_EQ(page.Label38->text(), QStringLiteral("12,5"));
    EXPECT_EQ(page.Gauge3->value(), 512);

    // Only readingLost changes between the two calls, so any difference in the labels comes from
    // that flag alone.
    summary.readingLost = true;
    page.showSummary(summary);
    EXPECT_TRUE(page.Label37->text().isEmpty());
    EXPECT_TRUE(page.Label38->text().isEmpty());
    EXPECT_LT(page.Gauge3->value(), page.Gauge3->minimum());
    // Label48 keeps the address "1" while the reading is lost, showing that the settings are not
    // blanked with the level.
    EXPECT_EQ(page.Label48->text(), QStringLiteral("1"));
}
