/*
 * Checks the calibration chart widget. Points added with addPoint are kept sorted by litres and
 * shown in a marker series. Each point has a text mark with its N, placed wholly inside the plot
 * area and hidden when the point lies above the level axis. show resizes the widget and runs the
 * event loop, so the chart is laid out before the marks are measured.
 */
#include "src/quarvel/devices/calibration_chart.h"

#include <gtest/gtest.h>

#include <QChart>
#include <QCoreApplication>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QScatterSeries>

#include <algorithm>
#include <vector>

using namespace quarvel;

namespace {

void show(CalibrationChart& chart, QSize size)
{
    chart.resize(size);
    chart.show();
    // Without this pass the plot area and the marks' positions would not be updated yet.
    QCoreApplication::processEvents();
}

// Every point's mark shows its N, whole and inside the plot.
void expectMarksInsidePlot(const CalibrationChart& chart)
{
    const QRectF plot = chart.chart()->plotArea();
    const QList<QPointF> points = chart.Points();
    ASSERT_EQ(chart.marks().size(), points.size());
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QGraphicsSimpleTextItem* mark = chart.marks()[i];
        SCOPED_TRACE(mark->text().toStdString());
        EXPECT_EQ(mark->text(), QString::number(points[i].y()));
        EXPECT_TRUE(mark->isVisible());
        // The mark's whole rectangle, not just its anchor, must lie inside the plot.
        EXPECT_TRUE(plot.contains(mark->mapRectToParent(mark->boundingRect())));
    }
}

TEST(CalibrationChart, EachPointHasADownTriangleAndItsMarkWhollyInsideThePlot)
{
    struct Case {
        QSize size;
        double litres;  // the axes' maxima
        double level;
        std::vector<QPointF> points;
    };
    // Points on the plot's corners and edges, where a label centred above its point would be cut.
    const Case cases[] = {
        {{400, 300}, 100, 4095, {{50, 2000}, {0, 138}, {100, 4095}}},
        {{400, 300}, 100, 65535, {{0, 65535}, {100, 0}}},
        {{250, 200}, 1000, 1024, {{0, 0}, {999, 1023}, {1000, 1024}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.width());
        CalibrationChart chart;
        chart.setLitresMaximum(c.litres);
        chart.setLevelMaximum(c.level);
        for (QPointF p : c.points)
            chart.addPoint(p);
        show(chart, c.size);

        const QList<QPointF> points = chart.Points();
        // The first case adds its points out of order, so this checks that the chart sorts them.
        EXPECT_TRUE(std::is_sorted(points.begin(), points.end(),
                                   [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); }));
        EXPECT_TRUE(chart.chart()->series().contains(chart.markers()));
        EXPECT_EQ(chart.markers()->points(), points);
        expectMarksInsidePlot(chart);
    }

    // The marker is a down triangle: filled across its top, at its bottom only in the middle.
    CalibrationChart chart;
    const QImage marker = chart.markers()->lightMarker();
    ASSERT_FALSE(marker.isNull());
    // A pixel counts as filled only above half opacity.
    const auto filled = [&](int x, int y) { return qAlpha(marker.pixel(x, y)) > 128; };
    // right and bottom sit one pixel in from the image's far edges, mirroring the samples at 1.
    const int right = marker.width() - 2;
    const int bottom = marker.height() - 2;
    EXPECT_TRUE(filled(1, 1) && filled(right, 1));
    EXPECT_FALSE(filled(1, bottom) || filled(right, bottom));
    EXPECT_TRUE(filled(marker.width() / 2, bottom));
}

TEST(CalibrationChart, MarksFollowTheAxesAndThePlotsSize)
{
    CalibrationChart chart;
    chart.setLevelMaximum(1024);
    chart.addPoint({20, 500});
    chart.addPoint({100, 2000});
    show(chart, {400, 300});
    EXPECT_TRUE(chart.marks()[0]->isVisible());
    // 2000 lies above the axis maximum of 1024.
    EXPECT_FALSE(chart.marks()[1]->isVisible()) << "a point above the axis has no mark";

    // Raising the maximum brings the second mark back once events have run, and the later smaller
    // size must keep both marks inside the plot.
    chart.setLevelMaximum(65535);
    QCoreApplication::processEvents();
    expectMarksInsidePlot(chart);
    show(chart, {220, 160});
    expectMarksInsidePlot(chart);

    chart.clearPoints();
    // Clearing removes the marks as well as the series' points.
    EXPECT_TRUE(chart.marks().isEmpty());
    EXPECT_TRUE(chart.markers()->points().isEmpty());
}

}  // namespace
