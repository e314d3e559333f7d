#pragma once

#include "src/brindor/core/request_machine.h"
#include "src/brindor/link/com_port.h"
#include "src/brindor/link/comander.h"

#include "src/protocols/sensor/sensor_frame.h"

#include "tests/brindor/link/sensor_fixture.h"

#include "sim/capacitance_model.h"

#include <QElapsedTimer>
#include <QDate>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace brindortest {

// The main form and its pages as the core sees them: each view keeps what it was shown, and a
// test sets what the fitter entered.
struct FakeView : brindor::MachineView,
                  brindor::PagesView,
                  brindor::GeneralView,
                  brindor::CalibrationView,
                  brindor::ScaleView,
                  brindor::FsmScaleView,
                  brindor::CoordinationView,
                  brindor::ChecksView,
                  brindor::ProgressView {
    QElapsedTimer clock;
    QStringList trace;
    std::vector<qint64> requestTimes;  // ms since the fixture started, one per request traced
    std::vector<qint64> searchingTimes;
    std::vector<size_t> requestsAtSearching;  // the requests sent by then
    QStringList messages;
    // Run as each message is shown: a test notes there what holds at that moment.
    std::function<void()> onMessage;
    std::deque<bool> answers;  // OK or Yes (true), Cancel or No; default OK / Yes
    QStringList questions;
    int indicatorToggles = 0;
    int aliveCount = 0;

    // The page control: the pages in their order, the visible ones, the selected one.
    std::vector<brindor::Page> order {brindor::Page::TabSheet3, brindor::Page::TabSheet1, brindor::Page::TabSheet2,
                                      brindor::Page::TabSheet5, brindor::Page::TabSheet6, brindor::Page::TabSheet7,
                                      brindor::Page::TabSheet4};
    std::set<brindor::Page> visible {brindor::Page::TabSheet3};
    brindor::Page page = brindor::Page::TabSheet3;
    std::map<std::string, brindor::ControlState> controls;
    bool protocol = false;
    int formHeight = 0;
    std::deque<bool> protocolAnswers;  // Yes (true) or No to the protocol question, default No
    int protocolQuestions = 0;
    int protocolSelections = 0;

    // The general-parameters page.
    int current = 255;
    int fresh = 255;
    QString countdown;
    QDate date;
    int serial = -1;
    QString version, model;
    QString typedSerial = QStringLiteral("000000");
    std::optional<QString> password;  // the fitter's answer; nothing cancels
    brindor::ModeSettings mode;
    bool wide = false;
    int period = 1;
    int averaging = 0;
    bool freqOut = false, errMode = false, network = false;
    int ports = 0;
    bool inclOutput = false;
    int inclAddress = 0;
    QString supply;

    // The calibration, scale and coordination pages.
    int variant = 0;
    int capDac = -1, capOff = -1;
    int capDacUpDown = 0, capOffUpDown = 0;
    QString probeLength;
    bool fullScaleProbe = false, fullScale5 = false;
    brindor::ScaleBound up, down;
    int fsmOffsetValue = 0, fsmScaleValue = 0;
    bool fsmMode = false, hubOn = false, autoRef = false;
    int probeTypeIndex = 0, permittivity = 0;
    brindor::TFsmCalcParams fsmCalcShown;
    int azimuth = 0;
    float azimuthShown = 0;
    QString angleX, angleY;
    bool pollRunning = false;
    QString zeroLen, permittivityShown;
    int zeroLenUpDown = 0;

    // The engineering checks.
    bool checkZH = false, checkZL = false, checkNull = false, checkAbsolute = false;
    QString pointA, pointAHint, pointB, pointBHint, nominal, scaleRange, scaleZoom;
    int referenceTemperature = 0;
    bool nullCleared = false;
    QString temperatureOffset = QStringLiteral("0");

    // The progress window.
    bool progressVisible = false;
    QString progressCaption = QString::fromUtf8("Поиск нулевого значения");
    QString progressComment, attempt;
    int progressMax = 0, progressPosition = 0;
    std::vector<qint64> progressHidden;  // ms since the fixture started

    FakeView() { clock.start(); }

    // The pages the fitter has walked to, and the one shown.
    void onPages(std::initializer_list<brindor::Page> shown, brindor::Page selected)
    {
        visible = shown;
        page = selected;
    }

    brindor::MachineViews views() { return {*this, *this, *this, *this, *this, *this, *this, *this, *this}; }

    // MachineView
    void traceLine(const QString& line) override
    {
        trace << line;
        if (line.startsWith(QStringLiteral("<= ")))
            requestTimes.push_back(clock.elapsed());
    }
    void showReplyAccepted() override { ++indicatorToggles; }
    void showLinkAlive() override { ++aliveCount; }
    void showSearching() override
    {
        searchingTimes.push_back(clock.elapsed());
        requestsAtSearching.push_back(requestTimes.size());
    }
    void showMessage(const QString& text) override
    {
        if (onMessage)
            onMessage();
        messages << text;
    }
    bool answer(const QString& text)
    {
        questions << text;
        if (answers.empty())
            return true;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    bool askOkCancel(const QString& text) override { return answer(text); }
    bool askYesNo(const QString& text) override { return answer(text); }

    // PagesView
    std::vector<brindor::Page> visiblePages() const
    {
        std::vector<brindor::Page> shown;
        for (brindor::Page p : order)
            if (visible.count(p))
                shown.push_back(p);
        return shown;
    }
    int pagePosition() const override
    {
        const auto shown = visiblePages();
        return static_cast<int>(std::find(shown.begin(), shown.end(), page) - shown.begin());
    }
    brindor::Page shownPage() const override { return page; }
    void selectPage(brindor::Page p) override
    {
        visible.insert(p);
        page = p;
    }
    void selectPosition(int position) override
    {
        const auto shown = visiblePages();
        if (position >= 0 && position < static_cast<int>(shown.size()))
            page = shown[static_cast<size_t>(position)];
    }
    void setPageVisible(brindor::Page p, bool on) override
    {
        if (on)
            visible.insert(p);
        else
            visible.erase(p);
    }
    void applyPageOrder(const std::vector<brindor::Page>& first) override
    {
        std::vector<brindor::Page> rest;
        for (brindor::Page p : order)
            if (std::find(first.begin(), first.end(), p) == first.end())
                rest.push_back(p);
        order = first;
        order.insert(order.end(), rest.begin(), rest.end());
    }
    void applyControlStates(const brindor::ControlStates& states) override
    {
        for (const brindor::ControlState& s : states) {
            brindor::ControlState& c = controls.try_emplace(s.name, brindor::ControlState {s.name}).first->second;
            if (s.enabled)
                c.enabled = s.enabled;
            if (s.visible)
                c.visible = s.visible;
            if (s.checked)
                c.checked = s.checked;
        }
    }
    void setFormHeight(int height) override { formHeight = height; }
    bool protocolOpen() const override { return protocol; }
    void closeProtocol() override { protocol = false; }
    bool askProtocolQuestion() override
    {
        ++protocolQuestions;
        if (protocolAnswers.empty())
            return false;
        const bool yes = protocolAnswers.front();
        protocolAnswers.pop_front();
        return yes;
    }
    void openProtocolSelection() override { ++protocolSelections; }
    bool monitorPlaying() const override { return false; }
    bool monitorHidden() const override { return true; }

    // GeneralView
    int currentAddress() const override { return current; }
    int newAddress() const override { return fresh; }
    void setCurrentAddress(int address) override { current = address; }
    void setNewAddress(int address) override { fresh = address; }
    void setCountdownLabel(const QString& text) override { countdown = text; }
    void showIdentity(const QDate& d, int s) override
    {
        date = d;
        serial = s;
    }
    void showVersion(const QString& text) override { version = text; }
    void showModel(const QString& text) override { model = text; }
    QDate manufactureDate() const override { return date; }
    QString serialText() const override { return typedSerial; }
    bool askPassword(QString& typed) override
    {
        if (!password)
            return false;
        typed = *password;
        return true;
    }
    brindor::ModeSettings modeSettings() const override { return mode; }
    void showModeSettings(const brindor::ModeSettings& s) override { mode = s; }
    void setWideOutput(bool on) override { wide = on; }
    void showWidthItem(int item) override { mode.widthIndex = item; }
    int periodPosition() const override { return period; }
    void showPeriodPosition(int position) override { period = position; }
    int averagingTime() const override { return averaging; }
    void showAveragingTime(int value) override { averaging = value; }
    bool freqOutput() const override { return freqOut; }
    bool errorMode() const override { return errMode; }
    bool networkMode() const override { return network; }
    int portAssignment() const override { return ports; }
    void showExtendedSwitches(bool f, bool e, bool n, int p) override
    {
        freqOut = f;
        errMode = e;
        network = n;
        ports = p;
    }
    bool inclinometerOutput() const override { return inclOutput; }
    void showInclinometerOutput(bool on) override { inclOutput = on; }
    int inclinometerAddress() const override { return inclAddress; }
    void showInclinometerAddress(int address) override { inclAddress = address; }
    void showSupplyVoltage(const QString& volts) override { supply = volts; }

    // CalibrationView
    int probeVariantIndex() const override { return variant; }
    void selectProbeVariant(int item) override { variant = item; }
    void showOffsets(int dac, int off) override
    {
        capDac = dac;
        capOff = off;
    }
    void showCapDac(int value) override { capDac = value; }
    void showCapOff(int value) override { capOff = value; }
    std::optional<int> capDacText() const override { return capDac < 0 ? std::nullopt : std::optional<int>(capDac); }
    std::optional<int> capOffText() const override { return capOff < 0 ? std::nullopt : std::optional<int>(capOff); }
    int capDacPosition() const override { return capDacUpDown; }
    int capOffPosition() const override { return capOffUpDown; }
    void showProbeLength(const QString& text) override { probeLength = text; }
    bool sbModeFSMDown() const override { return fullScaleProbe; }
    void showSbModeFSM(bool down) override { fullScaleProbe = down; }

    // ScaleView
    void showBound(brindor::ScaleEnd end, const brindor::ScaleBound& bound) override
    {
        (end == brindor::ScaleEnd::Start ? up : down) = bound;
    }
    int boundValue(brindor::ScaleEnd end) const override { return (end == brindor::ScaleEnd::Start ? up : down).value; }
    bool speedButton1Down() const override { return fullScale5; }
    void showSpeedButton1(bool down) override { fullScale5 = down; }

    // FsmScaleView
    void showFsmBounds(int offset, int scale) override
    {
        fsmOffsetValue = offset;
        fsmScaleValue = scale;
    }
    int fsmOffset() const override { return fsmOffsetValue; }
    int fsmScale() const override { return fsmScaleValue; }
    bool modeFsm() const override { return fsmMode; }
    void showModeFsm(bool on) override { fsmMode = on; }
    bool hub() const override { return hubOn; }
    void showHub(bool on) override { hubOn = on; }
    bool autoReference() const override { return autoRef; }
    bool manualReference() const override { return !autoRef; }
    void showAutoReference(bool on) override { autoRef = on; }
    int probeType() const override { return probeTypeIndex; }
    int permittivityPosition() const override { return permittivity; }
    void showFsmCalc(const brindor::TFsmCalcParams& params) override
    {
        fsmCalcShown = params;
        probeTypeIndex = params.CalcIndex;
        // Held within the page box's range, as the box holds any number the sensor sends.
        const float hundredths = params.Permittivity * 100.0f;
        permittivity = std::isnan(hundredths) ? 0 : static_cast<int>(std::clamp(hundredths, 0.0f, 9999.0f));
    }

    // CoordinationView
    int azimuthPosition() const override { return azimuth; }
    void showAzimuth(float degrees) override { azimuthShown = degrees; }
    void showAngles(const QString& x, const QString& y) override
    {
        angleX = x;
        angleY = y;
    }
    void showPollRunning(bool running) override { pollRunning = running; }
    QString zeroLenText() const override { return zeroLen; }
    void showZeroLenText(const QString& text) override { zeroLen = text; }
    int zeroLenPosition() const override { return zeroLenUpDown; }
    void showZeroLenPosition(int position) override { zeroLenUpDown = position; }
    QString permittivityText() const override { return permittivityShown; }
    void showPermittivityText(const QString& text) override { permittivityShown = text; }
    void showPermittivityPosition(int position) override { permittivity = position; }

    // ChecksView
    bool refZHDown() const override { return checkZH; }
    bool refZLDown() const override { return checkZL; }
    bool refZNullDown() const override { return checkNull; }
    bool absoluteDown() const override { return checkAbsolute; }
    void showChecks(bool zh, bool zl, bool zNull) override
    {
        checkZH = zh;
        checkZL = zl;
        checkNull = zNull;
    }
    void showPointA(const QString& text, const QString& hint) override
    {
        pointA = text;
        pointAHint = hint;
    }
    void showPointB(const QString& text, const QString& hint) override
    {
        pointB = text;
        pointBHint = hint;
    }
    void showPointBHint(const QString& hint) override { pointBHint = hint; }
    void clearNullCheck() override { nullCleared = true; }
    void showCalData(const QString& n, int temperature) override
    {
        nominal = n;
        referenceTemperature = temperature;
    }
    void showScale(const QString& range, const QString& zoom) override
    {
        scaleRange = range;
        scaleZoom = zoom;
    }
    QString temperatureOffsetText() const override { return temperatureOffset; }

    // ProgressView
    void showProgress(const QString& caption, const QString& comment, int maximum) override
    {
        if (!caption.isEmpty())
            progressCaption = caption;
        progressComment = comment;
        progressMax = maximum;
        progressPosition = 0;
        progressVisible = true;
    }
    void setProgressPosition(int position) override { progressPosition = position; }
    void setAttemptLabel(const QString& text) override { attempt = text; }
    void hideProgress() override
    {
        progressVisible = false;
        progressHidden.push_back(clock.elapsed());
    }
    bool progressShown() const override { return progressVisible; }

    // Every request so far has had its reply: a request sent now is the only one on the line (a
    // reply still due would be taken with the new request's length).
    bool lineIdle() const { return !trace.isEmpty() && trace.last().startsWith(QStringLiteral("=> ")); }

    // The command bytes of the requests traced so far, from the first one at index `from`.
    std::vector<uint8_t> requestCodes(int from = 0) const
    {
        std::vector<uint8_t> codes;
        for (const QString& line : trace)
            if (line.startsWith(QStringLiteral("<= ")))
                codes.push_back(static_cast<uint8_t>(line.split(QStringLiteral("  ")).value(2).toInt(nullptr, 16)));
        codes.erase(codes.begin(), codes.begin() + std::min<size_t>(static_cast<size_t>(from), codes.size()));
        return codes;
    }
    // The data bytes of the last request with this command (empty when there was none).
    std::vector<uint8_t> lastDataOf(uint8_t command) const
    {
        for (auto it = trace.rbegin(); it != trace.rend(); ++it) {
            const QStringList bytes = it->mid(3).split(QStringLiteral("  "));
            if (!it->startsWith(QStringLiteral("<= ")) || bytes.value(2).toInt(nullptr, 16) != command)
                continue;
            std::vector<uint8_t> data;
            for (int i = 3; i + 1 < bytes.size(); ++i)
                data.push_back(static_cast<uint8_t>(bytes[i].toInt(nullptr, 16)));
            return data;
        }
        return {};
    }
    // The time of the first request with this command among the requests from index `from` on,
    // -1 when there is none.
    qint64 firstTimeOf(uint8_t command, size_t from) const
    {
        const auto codes = requestCodes();
        for (size_t i = from; i < codes.size() && i < requestTimes.size(); ++i)
            if (codes[i] == command)
                return requestTimes[i];
        return -1;
    }
    // The address byte of the last request with this command.
    int lastAddressOf(uint8_t command) const
    {
        for (auto it = trace.rbegin(); it != trace.rend(); ++it) {
            const QStringList bytes = it->mid(3).split(QStringLiteral("  "));
            if (it->startsWith(QStringLiteral("<= ")) && bytes.value(2).toInt(nullptr, 16) == command)
                return bytes.value(1).toInt(nullptr, 16);
        }
        return -1;
    }
};

// A machine on a port opened to a simulated sensor, the way the open action leaves it.
struct MachineOnSensor {
    Sensor sensor;
    brindor::TComPort port;
    FakeView view;
    brindor::RequestMachine machine {port, view.views()};

    explicit MachineOnSensor(const sim::SensorDevice::Config& config) : sensor(sim::PtyServer::Options {}, config)
    {
        port.ComProp.BaudRate = brindor::br19200;
        port.ComProp.ByteSize = brindor::bs8;
        port.setInBufSize(500);
        port.setComNumber(sensor.path());
        port.Open();
        port.setReadActive(true);
    }

    void startSearch()
    {
        machine.TimerStart.setInterval(200);
        machine.TimerStart.start();
    }
    // The probe-length estimate's ticks and an awaited write's wait, as long as a loaded machine
    // takes to bring the replies they wait for: the estimate asks for its readings on its ticks and
    // counts a reply that comes after its last one lost, as the wait does an acknowledgement.
    static constexpr int kEstimateTickMs = 3000;
    static constexpr int kAckWaitMs = 3000;
    void giveTheEstimateTime()
    {
        machine.TimerControlZond.setInterval(kEstimateTickMs);
        machine.awaitedAckWait.setInterval(kAckWaitMs);
    }
    // How long a message an awaited write's wait still owes may take to show.
    static constexpr std::chrono::milliseconds kAckWaitShows {kAckWaitMs + 200};
};

// A KT4-0800 on firmware 5.4 on the calibration page (page position 2).
struct OnCalibrationPage : MachineOnSensor {
    explicit OnCalibrationPage(double probePicofarads = sim::kDefaultProbePicofarads)
        : MachineOnSensor(withProbe(probePicofarads))
    {
        onThePage();
        startSearch();
    }
    void onThePage()
    {
        view.onPages({brindor::Page::TabSheet3, brindor::Page::TabSheet1, brindor::Page::TabSheet2},
                     brindor::Page::TabSheet2);
    }
    // Identified, which hides the pages of a sensor seen for the first time, walked to the page
    // again, and the read chain run to its end.
    bool identified()
    {
        if (!testsupport::waitUntil([&] { return readChainDone(); }, 30000))
            return false;
        onThePage();
        return true;
    }
    static sim::SensorDevice::Config withProbe(double picofarads)
    {
        auto config = sensorConfig(0x54);
        config.probePicofarads = picofarads;
        return config;
    }
    bool readChainDone() const
    {
        const auto codes = view.requestCodes();
        return std::count(codes.begin(), codes.end(), brindor::Comander.READ_CAL_DATA) > 0 && view.lineIdle();
    }
    int sensorC()
    {
        return sensor.device().withState([](sim::SensorDevice::State& s) {
            return sim::capacitanceCode(s.capDacA, s.capOff, *s.probePicofarads);
        });
    }
    std::pair<int, int> sensorOffsets()
    {
        return sensor.device().withState(
            [](sim::SensorDevice::State& s) { return std::pair<int, int>(s.capDacA, s.capOff); });
    }
};

// A machine on a closed port: its requests are traced but go nowhere, and a test hands it replies
// as the receiver would.
struct BareMachine {
    brindor::TComPort port;
    FakeView view;
    brindor::RequestMachine machine {port, view.views()};

    // A good reply to the request last sent.
    void feed(uint8_t command, const std::vector<uint8_t>& data, uint8_t address = 1)
    {
        const std::vector<uint8_t> frame = sensor::buildReply(address, command, data);
        machine.link.ExpectedReplyLength = static_cast<int>(frame.size());
        machine.link.FPortReadPacket(frame.data(), static_cast<int>(frame.size()));
    }
    // The poll's reply: a reading of C.
    void reading(int C)
    {
        feed(brindor::Comander.DATA_READ, {22, 0, 2, static_cast<uint8_t>(C & 0xFF), static_cast<uint8_t>(C >> 8)});
    }
    void firmware(int major, int minor, int model = 1)
    {
        machine.ParamKT.Version_H = major;
        machine.ParamKT.Version_L = minor;
        machine.ParamKT.IntModel = model;
    }
};

// A parameter reply ('A'): identity and general parameters, as the sensor sends them.
inline std::vector<uint8_t> paramData(uint8_t type, uint8_t firmware, uint32_t serial = 12345, uint8_t mode = 0x91,
                                      uint8_t address = 1)
{
    return {16, 0, 0, uint8_t(serial), uint8_t(serial >> 8), uint8_t(serial >> 16), type, firmware, 20, 0, 0xE8, 0x03,
            0, 0, address, 0, 4, mode};
}

}  // namespace brindortest
