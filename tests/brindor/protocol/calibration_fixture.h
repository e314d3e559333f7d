/*
 * Provides a single test double that stands in for the calibration window, the protocol selection
 * window and the main form together. It records everything the core shows and answers the core's
 * questions and file dialogs from queues. A fixture template wires a CalibrationMonitor and a
 * ProtocolSelection to one shared session and this fake. The fake calls back into the monitor when
 * a row is selected, and into the selection when the protocol is reopened, so the fixture sets
 * both back-references in its constructor. Tests feed readings through reading() and begin
 * recording with startRecording().
 */
#pragma once

#include "tests/brindor/core/machine_fixture.h"

#include "src/brindor/protocol/calibration_monitor.h"
#include "src/brindor/protocol/protocol_selection.h"
#include "src/brindor/settings/settings_store.h"
#include "src/brindor/texts/ui_texts.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <deque>

namespace brindortest {

// The calibration's windows and the main form's part, as the core sees them: each keeps what it
// was shown, and a test sets what the fitter entered or answers.
struct FakeCalibration : brindor::MonitorView, brindor::SelectionView, brindor::CalibrationHost {
    // The monitor.
    std::vector<std::pair<int64_t, int>> level;
    // A marked point on the chart: its time, its N, and the label text the monitor built for it.
    struct UserPoint {
        int64_t time;
        int N;
        QString mark;
    };
    std::vector<UserPoint> user;
    // One list row: time and N, plus the protocol index that selectRow passes back to the monitor.
    struct Row {
        int64_t time;
        int N;
        int point;
    };
    std::vector<Row> rows;
    // The selected row, -1 when none is selected; clearList resets it.
    int current = -1;
    brindor::AxisRange timeAxis;
    int levelMax = 0;
    // -1 while no cursor has been shown; clearChart sets it back to -1.
    int64_t cursor = -1;
    // The initial texts follow the fields' formats: four integer digits for litres and three for
    // the step, each with two decimals after a comma.
    QString litres = QStringLiteral("0000,00");
    QString stepText = QStringLiteral("000,00");
    QString start = QStringLiteral("0000,00");
    bool drain = false;
    QString lastLevel;
    bool replyLost = false;
    brindor::MonitorButtons buttons;
    bool isZoomed = false;
    bool visible = false;
    bool calibrationMode = false;
    bool stepFocused = false;
    brindor::PointPropertiesText properties;
    QString correction;
    bool correctionShown = false;

    // Messages and questions, answered from the queue (Yes / OK by default) after whatever
    // happens while a question is open.
    QStringList messages, questions;
    // The answers are consumed one per question, in order. Once the queue is empty, every question
    // is answered Yes.
    std::deque<brindor::Answer> answers;
    // Runs inside each question before its answer is taken, so a test can deliver a reading or a
    // lost poll while the dialog is open.
    std::function<void()> whileAsked;

    // The selection.
    std::array<QString, 9> entries;
    int selected = -1;
    bool selectionShown = false;
    std::deque<QString> fileAnswers;  // the dialogs' answers; empty: cancelled

    // The main form.
    bool autoSave = false;
    // Returned by autoSaveConstant. With 5, the auto-save tests see a change of 5 from the
    // reference ignored and a change of 6 saved.
    int autoSaveK = 5;
    bool mainEnabled = true;
    // Counters only: each call of the matching host method adds one, so tests can check how many
    // times it happened.
    int portClosings = 0, exports = 0, reopenings = 0, firstPageShown = 0;
    brindor::GeneralData general;
    // Index into probeVariantItems(); probeVariantText and probeHeader both derive their text from
    // it.
    int variant = 3;
    QString serial = QStringLiteral("012345");
    int width = 0;
    // Set by CalibrationOn. While it is null, selectRow only records the row and does not notify
    // the monitor.
    brindor::CalibrationMonitor* monitor = nullptr;
    std::function<void()> reopen;

    // MonitorView
    void clearChart() override
    {
        // Clears only the chart: level curve, user points and cursor. The list is cleared
        // separately through clearList.
        level.clear();
        user.clear();
        cursor = -1;
    }
    void clearLevelCurve() override { level.clear(); }
    void addLevel(int64_t t, int N) override { level.emplace_back(t, N); }
    void addUserPoint(int64_t t, int N, const QString& mark) override { user.push_back({t, N, mark}); }
    // Every plotted point goes into the level curve and the list, but only points carrying a mark
    // also become user points. After a reload, the level and row counts can therefore exceed the
    // user count, for example 9, 3 and 9.
    void addPoints(std::span<const brindor::PlottedPoint> points) override
    {
        for (const brindor::PlottedPoint& p : points) {
            if (p.mark)
                addUserPoint(p.time, p.N, *p.mark);
            addLevel(p.time, p.N);
            addRow(p.time, p.N, p.index);
        }
    }
    void showCursor(int64_t x) override { cursor = x; }
    void setTimeAxis(const brindor::AxisRange& range) override { timeAxis = range; }
    void setLevelAxis(int max) override { levelMax = max; }
    void clearList() override
    {
        rows.clear();
        current = -1;
    }
    void addRow(int64_t t, int N, int point) override { rows.push_back({t, N, point}); }
    // Not part of MonitorView; tests call it to act as the fitter clicking a row. It forwards that
    // row's point index and time to the monitor. For row -1 nothing is forwarded, and the indexing
    // relies on row being a valid index otherwise.
    void selectRow(int row)
    {
        current = row;
        if (monitor && row >= 0)
            monitor->ValueListEditorSelectCell(rows[static_cast<size_t>(row)].point, rows[static_cast<size_t>(row)].time);
    }
    // On an empty list this selects -1, which selectRow stores without calling the monitor.
    void selectLastRow() override { selectRow(static_cast<int>(rows.size()) - 1); }
    // Selects the first row whose time equals t. If no row matches, it returns false and leaves
    // the selection unchanged.
    bool selectRowAt(int64_t t) override
    {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].time == t) {
                selectRow(static_cast<int>(i));
                return true;
            }
        return false;
    }
    int currentRow() const override { return current; }
    QString nextLitres() const override { return litres; }
    void showNextLitres(const QString& text) override { litres = text; }
    QString step() const override { return stepText; }
    void showStep(const QString& text) override { stepText = text; }
    void showStartLitres(const QString& text) override
    {
        start = text;
        litres = text;  // its change handler restarts the next value
    }
    bool draining() const override { return drain; }
    void showLastLevel(const QString& text) override { lastLevel = text; }
    void showReplyLost(bool lost) override { replyLost = lost; }
    void focusStep() override { stepFocused = true; }
    void showButtons(const brindor::MonitorButtons& b) override { buttons = b; }
    bool zoomed() const override { return isZoomed; }
    void setZoomed(bool on) override { isZoomed = on; }
    // The progress calls are accepted and ignored; no test checks them.
    void showProgress(int) override {}
    void setProgress(int) override {}
    void hideProgress() override {}
    void showMonitor(bool calibration) override
    {
        visible = true;
        calibrationMode = calibration;
    }
    void hideMonitor() override { visible = false; }
    bool monitorVisible() const override { return visible; }
    void storePosition() override {}
    void showPointProperties(const brindor::PointPropertiesText& text) override { properties = text; }
    void showCorrection(const QString& label) override
    {
        correction = label;
        correctionShown = true;
    }
    void hideCorrection() override { correctionShown = false; }
    // Every question passes through here: it is recorded first, then whileAsked runs, then the
    // queue supplies the answer. A reading given in whileAsked therefore lands before the core
    // acts on the answer.
    brindor::Answer answer(const QString& text)
    {
        questions << text;
        if (whileAsked)
            whileAsked();
        if (answers.empty())
            return brindor::Answer::Yes;
        const brindor::Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    void showMessage(const QString& text) override { messages << text; }
    // The two-way questions count as confirmed only on Answer::Yes, so queueing No or Cancel
    // refuses them alike.
    bool askYesNo(const QString& text) override { return answer(text) == brindor::Answer::Yes; }
    bool askOkCancel(const QString& text) override { return answer(text) == brindor::Answer::Yes; }
    brindor::Answer askYesNoCancel(const QString& text) override { return answer(text); }

    // SelectionView
    void showEntries(const std::array<QString, 9>& e) override { entries = e; }
    int selectedEntry() const override { return selected; }
    void selectEntry(int entry) override { selected = entry; }
    void showSelection() override { selectionShown = true; }
    void hideSelection() override { selectionShown = false; }
    void showLoadProgress(int) override {}
    void setLoadProgress(int) override {}
    // Pops the answers in order; both file dialogs below share this one queue.
    QString nextFileAnswer()
    {
        if (fileAnswers.empty())
            return {};
        const QString a = fileAnswers.front();
        fileAnswers.pop_front();
        return a;
    }
    QString askNewProtocolName(const QString&) override { return nextFileAnswer(); }
    QString askProtocolFile() override { return nextFileAnswer(); }

    // CalibrationHost
    bool autoSaveOn() const override { return autoSave; }
    int autoSaveConstant() const override { return autoSaveK; }
    void setMainFormEnabled(bool on) override { mainEnabled = on; }
    // Re-enables the main form, just as setMainFormEnabled(true) does; the fake keeps no separate
    // visibility state.
    void showMainForm() override { mainEnabled = true; }
    void showFirstPage() override { ++firstPageShown; }
    void closePort() override { ++portClosings; }
    void exportProtocol() override { ++exports; }
    // Counts the call, then runs the hook the fixture installs, so a reopen really loads the
    // protocol again through the selection.
    void reopenProtocol() override
    {
        ++reopenings;
        if (reopen)
            reopen();
    }
    brindor::GeneralData generalData() const override { return general; }
    void showGeneralData(const brindor::GeneralData& data) override { general = data; }
    // Clears seven text fields; any other members of general keep their values.
    void clearHeaderFields() override
    {
        general.CompanyName.clear();
        general.Firma.clear();
        general.NamberMashine.clear();
        general.NameUser.clear();
        general.NameMashine.clear();
        general.ProizvMashine.clear();
        general.TypeMashine.clear();
    }
    int probeVariantIndex() const override { return variant; }
    QString probeVariantText() const override { return brindor::probeVariantItems().value(variant); }
    brindor::ProbeHeader probeHeader() const override
    {
        // Fixed header texts; only the variant text depends on variant.
        return {probeVariantText(), QStringLiteral("20"), QStringLiteral("01000"), QStringLiteral("380")};
    }
    brindor::SensorHeader sensorHeader() const override { return {}; }
    QString serialText() const override { return serial; }
    int widthItem() const override { return width; }
};

// A calibration on the main form's machine: on a closed port (BareMachine), where the test hands
// it readings, or on a simulated sensor (MachineOnSensor), whose poll brings them.
template <typename Machine>
struct CalibrationOn {
    // Members are constructed in declaration order. store needs dir, monitor needs main, session
    // and fake, and selection needs monitor. Reordering these members would hand constructors
    // objects that are not built yet. dir is destroyed last, after everything that uses its files.
    testsupport::TempDir dir;
    Machine main;
    FakeCalibration fake;
    brindor::ProtocolSession session;
    brindor::SettingsStore store {QString::fromStdString(dir.file("Brindor.ini"))};
    brindor::CalibrationMonitor monitor {main.machine, session, fake, fake, main.view};
    brindor::ProtocolSelection selection {main.machine, session, monitor, fake, fake, main.view, store};

    // Forwards its arguments to Machine: BareMachine is built with none, MachineOnSensor with a
    // sensor configuration.
    template <typename... Args>
    explicit CalibrationOn(Args&&... args) : main(std::forward<Args>(args)...)
    {
        // Wires the fake back to this fixture's monitor and selection. Without this, row clicks
        // would not reach the monitor and reopenProtocol would load nothing.
        fake.monitor = &monitor;
        fake.reopen = [this] { selection.openGivenPath(session.ProtocolPath); };
    }
    std::string path(const std::string& name) const { return dir.file(name); }
    // A reading as ReadData hands it on.
    void reading(int N, int C = 30000)
    {
        brindor::Reading r;
        r.N = N;
        r.C = C;
        r.temperature = 21;
        brindor::ReadingDisplay d;
        d.temperature = QStringLiteral("+21");
        monitor.readingTaken(r, d);
        main.machine.ParamKT.Val_N = N;
        main.machine.ParamKT.Val_C = C;
    }
    // A new protocol in the test's folder, its general data saved and the monitor recording.
    void startRecording(const QString& step = QStringLiteral("010,00"))
    {
        // Creates p.bdx in the test folder and shows the monitor through BitBtn4Click. Play is
        // then given a step, since Play refuses the fake's default 000,00.
        ASSERT_TRUE(selection.NewProtocol(QString::fromStdString(path("p.bdx"))));
        selection.BitBtn4Click();
        ASSERT_TRUE(fake.visible);
        fake.stepText = step;
        monitor.sbPlayClick(true);
        ASSERT_TRUE(monitor.playing());
    }
};

using Calibration = CalibrationOn<BareMachine>;

}  // namespace brindortest
