#pragma once

#include "src/brindor/core/page_views.h"
#include "src/brindor/protocol/calibration_window_views.h"
#include "src/brindor/protocol/protocol_session.h"
#include "src/brindor/settings/recent_lists.h"

#include <QStringList>

namespace brindor {

class CalibrationMonitor;
class RequestMachine;
class SettingsStore;

// The protocol selection (TForm6) and the general-data page's save: a new protocol, a continued
// one, the ring of recent protocols, and the header written before a calibration starts.
class ProtocolSelection {
public:
    ProtocolSelection(RequestMachine& machine, ProtocolSession& session, CalibrationMonitor& monitor,
                      SelectionView& view, CalibrationHost& host, PagesView& pages, SettingsStore& store);

    // FormCreate: the recent protocols that still exist.
    void FormCreate();
    // The main form's "Загрузить данные тарировки": the selection over the main form.
    void showSelection();

    void BitBtn1Click();       // a new protocol
    void BitBtn2Click();       // continue the selected one
    void SpeedButton1Click();  // another file
    void BitBtn3Click();       // back
    // The path as the first entry, selected and continued (a protocol opened again, or named on
    // the command line).
    void openGivenPath(const QString& path);
    // TimerSetProtocol: the first argument, when it names a "bdx" file (that case exactly).
    void openFromCommandLine(const QStringList& arguments);

    // The file side of a new and of a loaded protocol; false when nothing was opened. A load tells
    // the fitter which points it left out and which it took as auto-saved, and writes nothing.
    bool NewProtocol(const QString& path);
    bool OpenProtocol(const QString& path);

    // BitBtn4 of the general-data page: the header written, then the calibration starts.
    void BitBtn4Click();

    const RecentProtocols& recent() const { return recent_; }

private:
    // After a new or an opened protocol: the ring stored, the selection hidden.
    void closeSelection();

    RequestMachine& machine_;
    ProtocolSession& session_;
    CalibrationMonitor& monitor_;
    SelectionView& view_;
    CalibrationHost& host_;
    PagesView& pages_;
    SettingsStore& store_;
    RecentProtocols recent_;
};

// The name a new protocol proposes: "Протокол тарировки " and the local date and time.
QString proposedProtocolName(const QDateTime& now);
// A protocol of this name (without its extension) exists when any file is named so with an
// extension.
bool protocolNameTaken(const QString& name);

}  // namespace brindor
