#pragma once

#include <QChartView>
#include <QList>
#include <QPointF>

class QAreaSeries;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace quarvel {

// The tank-calibration chart (Chart1): litres along the bottom axis, the level code N up the left
// one, the points as a 40 % transparent area with a down triangle at each point and the point's N
// written by it. Qt Charts centres its own point labels above the points and cuts them off at the
// plot's edges, so the chart places these marks itself, each wholly inside the plot.
class CalibrationChart : public QChartView {
    Q_OBJECT
public:
    explicit CalibrationChart(QWidget* parent = nullptr);

    void setAxisTitles(const QString& litres, const QString& level);
    void clearPoints();
    // Adds a point where it belongs in ascending litres.
    void addPoint(QPointF point);
    QList<QPointF> Points() const;
    void setLitresMaximum(double litres);
    void setLevelMaximum(double level);
    double levelMaximum() const;

    // The series of the down-triangle markers, and the marks in the points' order.
    QScatterSeries* markers() const { return markers_; }
    const QList<QGraphicsSimpleTextItem*>& marks() const { return marks_; }

private:
    void pointsChanged();
    void placeMarks();

    QLineSeries* points_;
    QAreaSeries* area_;
    QScatterSeries* markers_;
    QValueAxis* litresAxis_;
    QValueAxis* levelAxis_;
    QList<QGraphicsSimpleTextItem*> marks_;
};

}  // namespace quarvel
