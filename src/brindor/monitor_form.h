#pragma once

#include "src/brindor/protocol/calibration_window_views.h"

#include <QWidget>

#include <memory>
#include <span>
#include <vector>

class QAbstractSeries;
class QAction;
class QAreaSeries;
class QChart;
class QChartView;
class QGraphicsSimpleTextItem;
class QLabel;
class QLineEdit;
class QLineSeries;
class QMenu;
class QProgressBar;
class QScatterSeries;
class QTableWidget;
class QToolButton;
class QValueAxis;

namespace brindor {

class CalibrationMonitor;
class SettingsStore;
class TForm8;
class TForm15;
class UpDown;

// Diagram_Tarirovca_U.TForm5: the tank-calibration monitor: the level curve of every reading, the
// user points with their marks, the value list of the protocol's points, the control panel with
// the litre fields and the state buttons, the navigation, and the pop-up menu that deletes,
// inspects and corrects points.
class TForm5 : public QWidget, public MonitorView {
    Q_OBJECT
public:
    TForm5(SettingsStore& store, CalibrationHost& host);
    ~TForm5() override;

    // Connects the window's handlers to the calibration.
    void attach(CalibrationMonitor& monitor);

    QChartView* Chart = nullptr;
    QAreaSeries* Series1 = nullptr;    // the level curve
    QScatterSeries* Series2 = nullptr;  // the user points
    QLineSeries* Series3 = nullptr;    // the cursor line
    QTableWidget* ValueListEditor = nullptr;

    QWidget* Panel1 = nullptr;  // the control panel (calibration mode only)
    QLabel* Label3 = nullptr;   // start-value label
    QLineEdit* meStartLiter = nullptr;
    UpDown* UpDown3 = nullptr;  // the start value's integer part
    QLabel* Label1 = nullptr;   // step label
    QLineEdit* meIncrem = nullptr;
    UpDown* UpDown1 = nullptr;  // the step's integer part
    QLabel* Label2 = nullptr;   // next-value label
    QLineEdit* meliter = nullptr;
    QToolButton* sbProc = nullptr;  // "+" fills, "-" drains
    QLabel* Label4 = nullptr;       // level-code label
    QLabel* lbNN = nullptr;
    QLabel* noReplyLabel = nullptr;  // shown while the sensor leaves the poll unanswered
    QToolButton* sbPlay = nullptr;
    QToolButton* sbPause = nullptr;
    QToolButton* sbStop = nullptr;
    QToolButton* sbRec = nullptr;
    QToolButton* sbSpeedDown = nullptr;
    QToolButton* sbDown = nullptr;
    QToolButton* sbUp = nullptr;
    QToolButton* sbSpeedUp = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    QMenu* PopupMenu1 = nullptr;
    QAction* N5 = nullptr;  // correct the selected point's litres
    QAction* N7 = nullptr;  // delete the selected point
    QAction* N4 = nullptr;  // show the whole chart
    QAction* N1 = nullptr;  // show the point on the chart
    QAction* N3 = nullptr;  // the point's properties
    // The state buttons' twins with their shortcuts; off in view mode.
    QAction* Play1 = nullptr;
    QAction* Pause1 = nullptr;
    QAction* Rec1 = nullptr;

    TForm8* Form8 = nullptr;
    TForm15* Form15 = nullptr;

    // The chart's axis titles in the current language.
    void retranslate();
    // The marks of the user points, in their order, drawn or not.
    QStringList userMarks() const;
    // The marks drawn now, each with its box in the chart's coordinates.
    struct ShownMark {
        QString text;
        QRectF box;
    };
    std::vector<ShownMark> shownMarks() const;

    // MonitorView
    void clearChart() override;
    void clearLevelCurve() override;
    void addLevel(int64_t time, int N) override;
    void addUserPoint(int64_t time, int N, const QString& mark) override;
    void addPoints(std::span<const PlottedPoint> points) override;
    void showCursor(int64_t x) override;
    void setTimeAxis(const AxisRange& range) override;
    void setLevelAxis(int max) override;
    void clearList() override;
    void addRow(int64_t time, int N, int pointIndex) override;
    void selectLastRow() override;
    bool selectRowAt(int64_t time) override;
    int currentRow() const override;
    QString nextLitres() const override;
    void showNextLitres(const QString& text) override;
    QString step() const override;
    void showStep(const QString& text) override;
    void showStartLitres(const QString& text) override;
    bool draining() const override;
    void showLastLevel(const QString& text) override;
    void showReplyLost(bool lost) override;
    void focusStep() override;
    void showButtons(const MonitorButtons& buttons) override;
    bool zoomed() const override;
    void setZoomed(bool zoomed) override;
    void showProgress(int maximum) override;
    void setProgress(int position) override;
    void hideProgress() override;
    void showMonitor(bool calibrationMode) override;
    void hideMonitor() override;
    bool monitorVisible() const override;
    void storePosition() override;
    void showPointProperties(const PointPropertiesText& text) override;
    void showCorrection(const QString& label) override;
    void hideCorrection() override;
    void showMessage(const QString& text) override;
    bool askYesNo(const QString& text) override;
    bool askOkCancel(const QString& text) override;
    Answer askYesNoCancel(const QString& text) override;

    // The edits' own handlers.
    void UpDown1Click();
    void UpDown3Click();
    void meIncremChange();
    void meStartLiterChange();
    void meliterChange();
    void sbProcClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    QWidget* buildPanel();
    QWidget* buildNavigation();
    void buildMenus();
    void selectRow(int row);
    void setRow(int row, int64_t time, int N, int pointIndex);
    // TForm8 and TForm15 keep the monitor from taking input while they are shown.
    void setMonitorEnabled(bool on) { setEnabled(on); }
    // The marks follow their points when the axes or the plot area change; one that would cover
    // another is not drawn.
    void placeMarks();
    QSizeF markSize(const QString& mark) const;

    SettingsStore& store_;
    CalibrationHost& host_;
    CalibrationMonitor* monitor_ = nullptr;
    QChart* chart_ = nullptr;
    QLineSeries* level_ = nullptr;  // Series1's upper line
    QValueAxis* timeAxis_ = nullptr;
    QValueAxis* levelAxis_ = nullptr;
    struct Mark {
        QPointF point;
        QString text;
        QSizeF size;
    };
    std::vector<Mark> marks_;
    // The items that draw the marks, reused by every placement: no more than fit on the chart.
    std::vector<QGraphicsSimpleTextItem*> markItems_;
    QFont markFont_;
    Qt::MouseButton lastButton_ = Qt::NoButton;
    std::unique_ptr<TForm8> form8_;
    std::unique_ptr<TForm15> form15_;
};

}  // namespace brindor
