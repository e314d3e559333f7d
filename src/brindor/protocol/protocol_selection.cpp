/*
 * Drives the protocol selection: a new protocol is named, checked against existing files, created
 * and added to the recent ring, while a continued one is loaded through ProtocolFile and its
 * points are passed to the session and the monitor. Both paths share ProtocolSession, whose
 * ProtocolPath is cleared whenever no valid protocol is open. Both end in closeSelection, which
 * stores the ring. BitBtn4Click needs an open session: it writes the header, may send the probe
 * variant to the device, then starts the calibration.
 */
#include "src/brindor/protocol/protocol_selection.h"

#include "src/brindor/core/request_machine.h"
#include "src/brindor/link/comander.h"
#include "src/brindor/protocol/calibration_monitor.h"
#include "src/brindor/protocol/protocol_text.h"
#include "src/brindor/texts/ui_text_ids.h"
#include "src/brindor/texts/ui_texts.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace brindor {

namespace {

const QString kBdx = QStringLiteral(".bdx");

}  // namespace

QString proposedProtocolName(const QDateTime& now)
{
    // The format gives fourteen digits with no separators, so names proposed in different seconds
    // always differ.
    return uiText(texts::ProtocolName) + now.toString(QStringLiteral("yyyyMMddHHmmss"));
}

bool protocolNameTaken(const QString& name)
{
    const QFileInfo info(name);
    // Any entry whose name is the base name plus a dot counts, whatever its extension and whether
    // file or directory: "P1" is taken by "P1.bdx" or "P1.txt" but not by "P10.bdx".
    const QString prefix = info.fileName() + QLatin1Char('.');
    const QDir dir = info.absoluteDir();
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (entry.startsWith(prefix))
            return true;
    return false;
}

ProtocolSelection::ProtocolSelection(RequestMachine& machine, ProtocolSession& session, CalibrationMonitor& monitor,
                                     SelectionView& view, CalibrationHost& host, PagesView& pages,
                                     SettingsStore& store)
    : machine_(machine),
      session_(session),
      monitor_(monitor),
      view_(view),
      host_(host),
      pages_(pages),
      store_(store)
{
}

void ProtocolSelection::FormCreate()
{
    // Only paths that are still regular files are kept, and the session is closed so no earlier
    // protocol stays open behind the selection.
    recent_ = RecentProtocols::read(store_, [](const QString& path) { return QFileInfo(path).isFile(); });
    view_.showEntries(recent_.entries);
    session_.close();
}

void ProtocolSelection::showSelection()
{
    view_.showSelection();
    // The main form stays disabled while the selection is up; BitBtn4Click enables it again once a
    // header is written.
    host_.setMainFormEnabled(false);
}

void ProtocolSelection::BitBtn1Click()
{
    QString name = view_.askNewProtocolName(proposedProtocolName(QDateTime::currentDateTime()));
    if (name.isEmpty())
        return;
    // The dialog may hand the name back with the extension typed: it is not doubled.
    if (name.endsWith(kBdx, Qt::CaseInsensitive))
        name.chop(kBdx.size());
    // The check runs on the name without its extension, so any existing "X.*" rejects "X".
    if (protocolNameTaken(name)) {
        view_.showMessage(uiText(texts::ProtocolExists));
        return;
    }
    const QString path = name + kBdx;
    if (!NewProtocol(path))
        return;
    // The path enters the ring and the settings only after the file was created; a failed create
    // leaves both untouched.
    recent_.add(path);
    store_.setValue(settings::Protocol_Name, QStringLiteral("SPName"), path);
    closeSelection();
}

void ProtocolSelection::BitBtn2Click()
{
    const int entry = view_.selectedEntry();
    // A negative index means nothing is selected; an index past the ring is ignored too.
    if (entry < 0 || entry >= static_cast<int>(recent_.entries.size()))
        return;
    if (OpenProtocol(recent_.entries[static_cast<size_t>(entry)]))
        closeSelection();
}

void ProtocolSelection::SpeedButton1Click()
{
    const QString path = view_.askProtocolFile();
    if (!path.isEmpty() && OpenProtocol(path))
        closeSelection();
}

void ProtocolSelection::BitBtn3Click()
{
    host_.showFirstPage();
    host_.showMainForm();
    view_.hideSelection();
}

void ProtocolSelection::openGivenPath(const QString& path)
{
    // The path replaces the ring's first entry rather than being inserted, and is then selected so
    // BitBtn2Click opens it exactly like a user's choice.
    recent_.entries[0] = path;
    view_.showEntries(recent_.entries);
    view_.selectEntry(0);
    BitBtn2Click();
}

void ProtocolSelection::openFromCommandLine(const QStringList& arguments)
{
    // The timer is stopped first, so the command line is looked at once even when it holds no
    // argument.
    machine_.TimerSetProtocol.stop();
    if (arguments.isEmpty())
        return;
    const QString& first = arguments.front();
    // The test is case-sensitive and without the dot: "a.bdx" is opened, "a.BDX" is not.
    if (first.size() > 3 && first.endsWith(QLatin1String(kProtocolExtension), Qt::CaseSensitive))
        openGivenPath(first);
}

void ProtocolSelection::closeSelection()
{
    recent_.write(store_);
    view_.showEntries(recent_.entries);
    view_.hideSelection();
    // While the calibration monitor is visible the main form is left hidden.
    if (!monitor_.monitorVisible())
        host_.showMainForm();
}

bool ProtocolSelection::NewProtocol(const QString& path)
{
    // LastUserSaveN -1 stands for no user-saved point yet; the counters are reset before the file
    // exists.
    session_.NextPointIndex = 0;
    session_.MonitorSampleCounter = 0;
    session_.AutoSaveReferenceN = 0;
    session_.LastUserSaveN = -1;
    pages_.applyControlStates({enable("TabSheet1", true), enable("TabSheet2", true)});
    session_.DateProtokol = TDateProtokol {};
    GeneralData empty;
    empty.Year = QStringLiteral("1960");  // the year list's first item
    host_.showGeneralData(empty);
    monitor_.resetForNewProtocol();
    // The session is closed before the create, and ProtocolPath is set only after it succeeds, so
    // a failed create leaves no protocol open.
    session_.close();
    ProtocolFile file(path);
    if (!file.create()) {
        view_.showMessage(localText("Протокол не создан: %1", "The protocol could not be created: %1").arg(path));
        return false;
    }
    session_.ProtocolPath = path;
    // A new protocol is written in the coded form, so its version is kCodedVersion from the start.
    session_.DateProtokol.VersionBDX = kCodedVersion;
    return true;
}

bool ProtocolSelection::OpenProtocol(const QString& path)
{
    if (path.isEmpty())
        return false;
    // Path and version are taken before the marking is checked; a file not marked "OK" clears the
    // monitor and closes the session again.
    session_.ProtocolPath = path;
    session_.DateProtokol.Calibrate.clear();
    const ProtocolFile file(path);
    session_.DateProtokol.VersionBDX = file.version();
    if (!file.isProtocol()) {
        monitor_.showLoaded({});
        view_.showMessage(QStringLiteral("Данный протокол не является протоколом тарировки.\n"
                                         "Необходимо выбрать другой протокол."));
        session_.close();
        return false;
    }
    const ProtocolHeader header = file.header();
    host_.showGeneralData(header.general);
    session_.DateProtokol.LengthProbe = header.LengthProbe;
    session_.DateProtokol.SerialNamProtocol = header.SN;
    pages_.applyControlStates({enable("TabSheet1", true), enable("TabSheet2", true)});
    const ProtocolPoints points = readProtocolPoints(file);
    // The progress range is the last index, or 0 for a protocol without points (lastIndex -1).
    view_.showLoadProgress(std::max(points.lastIndex, 0));
    // The session's counters and litre table are rebuilt before the monitor draws; flaws are
    // reported afterwards and the load still counts as done.
    takeUpLoaded(session_, points);
    monitor_.showLoaded(points);
    view_.setLoadProgress(0);
    if (!points.flaws.empty())
        view_.showMessage(pointFlawsText(points.flaws));
    return true;
}

void ProtocolSelection::BitBtn4Click()
{
    if (!session_.open()) {
        if (pages_.askProtocolQuestion())
            pages_.openProtocolSelection();
        else
            pages_.selectPage(Page::TabSheet3);
        return;
    }
    // 1000 ms is the interval with the probe set-up locked; otherwise it becomes 2000 ms and the
    // variant is sent.
    machine_.TimerReadData.setInterval(1000);
    GeneralData general = host_.generalData();
    fillNotDefined(general);
    host_.showGeneralData(general);
    ProtocolFile file = session_.file();
    if (!file.writeHeader(general, host_.sensorHeader())) {
        view_.showMessage(localText("Протокол не записан: %1", "The protocol could not be written: %1")
                              .arg(session_.ProtocolPath));
        return;
    }
    session_.DateProtokol.VersionBDX = kCodedVersion;
    host_.setMainFormEnabled(true);
    if (!machine_.link.ProbeSetupLocked) {
        machine_.TimerReadData.setInterval(2000);
        // The variant chosen on the calibration page: item 0 (710) is 7, item 7 (user L) is 0.
        const int item = host_.probeVariantIndex();
        // Items outside 0..7 send nothing; item 3, for example, sends 4.
        if (item >= 0 && item <= 7) {
            const uint8_t data[] = {static_cast<uint8_t>(7 - item)};
            machine_.sendToCurrent(Comander.SET_SOND_LEN, data);
        }
    }
    // The calibration starts whether or not a variant was sent.
    monitor_.StartCalibration();
}

}  // namespace brindor
