#pragma once

#include "src/devices/core/window_table.h"
#include "src/lang/apply_language.h"
#include "src/main/core/calibration_view.h"

#include <QWidget>

#include <span>

class QTabWidget;

namespace quarvel {

// The frame every device window shares: an MDI child of the main window, shown maximised and
// without border icons (the fitter cannot close it; the main window frees it), with one page
// control that holds the window's pages.
class DeviceWindow : public QWidget {
    Q_OBJECT
public:
    DeviceWindow(DeviceWindowKind kind, QWidget* parent);

    DeviceWindowKind Kind() const { return kind_; }

    QTabWidget* PageControl1;

    // The captions ApplyLanguage sets in this window.
    virtual std::span<const lang::CaptionAssignment> CaptionAssignments() const { return {}; }
    // The calibration page the main window's protocol load redraws; null while the window has none.
    virtual CalibrationView* Calibration() { return nullptr; }

private:
    DeviceWindowKind kind_;
};

}  // namespace quarvel
