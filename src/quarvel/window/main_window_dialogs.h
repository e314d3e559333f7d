#pragma once

#include "src/quarvel/record/main_view.h"

class QWidget;

namespace quarvel {

// The main window's side of MainView: message boxes and file dialogs through the dialogs seam,
// and the desktop's default application for written files.
class MainWindowDialogs : public MainView {
public:
    explicit MainWindowDialogs(QWidget* parent) : parent_(parent) {}

    void showMessageText(const QString& text) override;
    bool confirmYesNo(const QString& text) override;
    // The file dialogs open in the fitter's home folder; the text export proposes "Protocol".
    QString askProtocolToOpen() override;
    QString askProtocolToSave() override;
    QString askTextToSave() override;
    void openDocument(const QString& path, platform::OpenOutcome opened) override;

private:
    QWidget* parent_;
};

}  // namespace quarvel
