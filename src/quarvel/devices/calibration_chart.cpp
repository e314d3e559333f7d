/*
 * Draws a calibration curve of level against litres as a translucent area with down-pointing
 * triangle markers, and labels each point with its level. addPoint() keeps the points sorted by
 * litres, and pointsChanged() brings markers and labels in line with them. placeMarks() positions
 * the labels, which belong to no series, and runs again whenever the plot area or an axis range
 * changes.
 */
#include "src/quarvel/devices/calibration_chart.h"

#include <QAreaSeries>
#include <QBrush>
#include <QChart>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QPainterPath>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>

namespace quarvel {

namespace {

// Starting ranges until setLitresMaximum or setLevelMaximum replaces the maximum; the minimum
// stays 0.
constexpr double kInitialLitres = 100;
constexpr double kInitialLevel = 4095;
constexpr qreal kAreaOpacity = 0.6;  // 40 % transparent
constexpr int kMarkerSize = 11;
constexpr qreal kMarkGap = 1;
// Above the area and its markers.
constexpr qreal kMarkLayer = 100;

QImage downTriangle(const QColor& fill)
{
    QImage image(kMarkerSize, kMarkerSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The corners sit half a pixel in, so the 1-pixel outline falls inside the image instead of
    // being clipped.
    path.moveTo(0.5, 0.5);
    path.lineTo(kMarkerSize - 0.5, 0.5);
    path.lineTo(kMarkerSize / 2.0, kMarkerSize - 0.5);
    path.closeSubpath();
    painter.fillPath(path, fill);
    painter.setPen(QPen(fill.darker(), 1));
    painter.drawPath(path);
    return image;
}

// Where a value of the axis lies along a stretch of `length` pixels from its minimum.
qreal alongAxis(const QValueAxis* axis, qreal value, qreal length)
{
    // A zero or reversed range maps every value to 0 instead of dividing by it; e.g. range 0-4095,
    // value 2047.5 and length 400 give 200.
    const qreal span = axis->max() - axis->min();
    return span > 0 ? (value - axis->min()) / span * length : 0;
}

}  // namespace

CalibrationChart::CalibrationChart(QWidget* parent) : QChartView(new QChart, parent)
{
    QChart* chart = this->chart();
    chart->legend()->hide();
    // The line series is never added to the chart itself; it only holds the points as the area's
    // upper edge.
    points_ = new QLineSeries(chart);
    area_ = new QAreaSeries(points_);
    area_->setOpacity(kAreaOpacity);
    chart->addSeries(area_);
    markers_ = new QScatterSeries(chart);
    markers_->setMarkerSize(kMarkerSize);
    chart->addSeries(markers_);
    // The triangle takes the area's colour so the markers match the fill.
    markers_->setLightMarker(downTriangle(area_->color()));
    litresAxis_ = new QValueAxis(chart);
    litresAxis_->setRange(0, kInitialLitres);
    levelAxis_ = new QValueAxis(chart);
    levelAxis_->setRange(0, kInitialLevel);
    chart->addAxis(litresAxis_, Qt::AlignBottom);
    chart->addAxis(levelAxis_, Qt::AlignLeft);
    for (QAbstractSeries* series : {static_cast<QAbstractSeries*>(area_), static_cast<QAbstractSeries*>(markers_)}) {
        series->attachAxis(litresAxis_);
        series->attachAxis(levelAxis_);
    }
    setRenderHint(QPainter::Antialiasing);

    // Marks are plain graphics items, so they must be moved by hand when the plot area or a range
    // changes.
    connect(chart, &QChart::plotAreaChanged, this, [this] { placeMarks(); });
    for (QValueAxis* axis : {litresAxis_, levelAxis_})
        connect(axis, &QValueAxis::rangeChanged, this, [this] { placeMarks(); });
}

void CalibrationChart::setAxisTitles(const QString& litres, const QString& level)
{
    litresAxis_->setTitleText(litres);
    levelAxis_->setTitleText(level);
}

void CalibrationChart::clearPoints()
{
    points_->clear();
    pointsChanged();
}

void CalibrationChart::addPoint(QPointF point)
{
    const QList<QPointF> all = points_->points();
    // upper_bound keeps points sorted by litres and puts an equal x after those already there;
    // with x values 10, 20, 20, 30, a new 20 goes in at index 3.
    const auto at = std::upper_bound(all.begin(), all.end(), point.x(),
                                     [](double x, const QPointF& p) { return x < p.x(); });
    points_->insert(static_cast<int>(at - all.begin()), point);
    pointsChanged();
}

QList<QPointF> CalibrationChart::Points() const { return points_->points(); }

void CalibrationChart::setLitresMaximum(double litres) { litresAxis_->setMax(litres); }

void CalibrationChart::setLevelMaximum(double level) { levelAxis_->setMax(level); }

double CalibrationChart::levelMaximum() const { return levelAxis_->max(); }

void CalibrationChart::pointsChanged()
{
    const QList<QPointF> all = points_->points();
    markers_->replace(all);
    while (marks_.size() > all.size())
        delete marks_.takeLast();
    while (marks_.size() < all.size()) {
        // Parented to the chart item so it draws with the chart; surplus marks are deleted by the
        // loop above.
        auto* mark = new QGraphicsSimpleTextItem(chart());
        mark->setFont(markers_->pointLabelsFont());
        mark->setBrush(markers_->pointLabelsColor());
        mark->setZValue(kMarkLayer);
        marks_.append(mark);
    }
    for (qsizetype i = 0; i < all.size(); ++i)
        marks_[i]->setText(QString::number(all[i].y()));
    placeMarks();
}

// Each mark stands centred above its marker, below it where the plot's top is too near, and is
// pushed in from the plot's sides; a point outside the axes' ranges shows no mark.
void CalibrationChart::placeMarks()
{
    const QRectF plot = chart()->plotArea();
    const QList<QPointF> all = points_->points();
    for (qsizetype i = 0; i < marks_.size() && i < all.size(); ++i) {
        QGraphicsSimpleTextItem* mark = marks_[i];
        const QPointF at(plot.left() + alongAxis(litresAxis_, all[i].x(), plot.width()),
                         plot.bottom() - alongAxis(levelAxis_, all[i].y(), plot.height()));
        // Half a pixel of slack keeps points lying on an edge visible despite rounding.
        const bool shown = !plot.isEmpty() && plot.adjusted(-0.5, -0.5, 0.5, 0.5).contains(at);
        mark->setVisible(shown);
        if (!shown)
            continue;
        const QSizeF size = mark->boundingRect().size();
        const qreal half = kMarkerSize / 2.0 + kMarkGap;
        // With plot top 10, marker at y 20 and mark height 14: 20 - 6.5 - 14 = -0.5 lies above the
        // top, so the mark moves to 26.5, below the marker.
        qreal y = at.y() - half - size.height();
        if (y < plot.top())
            y = at.y() + half;
        // Clamping keeps the mark inside the plot; a mark wider than the plot is pinned to its
        // left edge.
        const qreal x = std::max(plot.left(), std::min(at.x() - size.width() / 2, plot.right() - size.width()));
        y = std::max(plot.top(), std::min(y, plot.bottom() - size.height()));
        mark->setPos(x, y);
    }
}

}  // namespace quarvel
