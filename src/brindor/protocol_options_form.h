#pragma once

#include "src/brindor/protocol/calibration_window_views.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace brindor {

class ProtocolSelection;

// Protocol_Options_U.TForm6: the protocol selection: the nine recent protocols, a new protocol,
// the selected one continued, another file, or back to the main form. The main form takes no input
// while it is shown.
class TForm6 : public QWidget, public SelectionView {
    Q_OBJECT
public:
    TForm6();

    void attach(ProtocolSelection& selection);
    // Placed 60 pixels below the main form's top, 3 pixels left of it.
    void placeBy(const QWidget& mainForm);

    QTreeWidget* tvAdres = nullptr;
    QPushButton* SpeedButton1 = nullptr;  // another file
    QPushButton* BitBtn1 = nullptr;       // a new protocol
    QPushButton* BitBtn2 = nullptr;       // continue the selected one
    QPushButton* BitBtn3 = nullptr;       // back
    QLabel* StatusLoad = nullptr;         // the status bar's "Load"
    QProgressBar* pbLoadfile = nullptr;

    // SelectionView
    void showEntries(const std::array<QString, 9>& entries) override;
    int selectedEntry() const override;
    void selectEntry(int entry) override;
    void showSelection() override;
    void hideSelection() override;
    void showLoadProgress(int maximum) override;
    void setLoadProgress(int position) override;
    QString askNewProtocolName(const QString& proposed) override;
    QString askProtocolFile() override;
    void showMessage(const QString& text) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ProtocolSelection* selection_ = nullptr;
};

}  // namespace brindor
