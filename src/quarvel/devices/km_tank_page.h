#pragma once

#include "src/quarvel/devices/litres_dialog.h"
#include "src/quarvel/devices/point_editor.h"
#include "src/quarvel/devices/tank_calibration_page.h"

#include "src/quarvel/devices/core/km_table.h"

class QAction;
class QMenu;
class QTableWidget;

namespace quarvel {

class KmWindowHost;

// The tank-calibration page of the KM windows: the page of the KT and KW windows with the grid
// sgTarTabl of the points (the table the sensor keeps, at most 120 points), whose menu deletes and
// edits them, a button that deletes them all, and an end that builds the sensor's table and asks
// the litres-per-bit question.
class KmTankPage : public TankCalibrationPage, public PointEditorTarget, public LitresDialogTarget {
    Q_OBJECT
public:
    KmTankPage(DeviceFrame& frame, KmWindowHost& km, QWidget* parent = nullptr);

    void bbEndTarirovkaClick() override;
    void N1Click();
    void N3Click();
    void bbClearDateClick();

    // Whether "Temp.qvrn" holds this page's points for a continuation, and whether the
    // calibration was finished.
    bool keepsUnfinished() const { return keepsUnfinished_; }
    bool finished() const { return finished_; }

    // CalibrationView
    Family viewFamily() const override { return Family::KM; }
    void ClearTableGrid() override;
    void AddTableGridRow(uint16_t code, float litres) override;

    // PointEditorTarget
    void applyPointVolume(size_t point, const QString& text) override;
    // LitresDialogTarget
    void litresAnswered(std::optional<int> item) override;
    void litresDialogClosed() override;
    void takeBackFromDialog() override;

    QTableWidget* sgTarTabl;
    QPushButton* bbClearDate;
    QMenu* PMenuRedactTarTabl;
    QAction* N1;  // N1: deletes the selected rows (Delete)
    QAction* N3;  // N3: edits the selected point

protected:
    size_t pointLimit() const override { return kKmTablePoints; }
    void pointTaken(const CalibrationRow& row) override;

private:
    // The grid's selection as rows of the table with its title row as row 0: top and bottom.
    std::pair<int, int> selectedRows() const;
    void tableChanged();

    KmWindowHost& km_;
    bool keepsUnfinished_ = false;
    bool finished_ = false;
    bool litresWasOn_ = false;
};

}  // namespace quarvel
