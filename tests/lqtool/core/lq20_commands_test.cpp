/*
 * Runs each Lq20Commands routine on the test's thread against the simulated device, and checks
 * four results together: the command codes the device read, the code left in the mailbox slot, the
 * calls made on the recording view, and the record or device state afterwards. CommandsBench owns
 * the bench, mailbox, view and texts and builds the routines over them. Each case calls clear()
 * first, so traffic, view calls and the slot reflect only the routine under test. Faults queued in
 * the simulator make the device stay silent, refuse, or corrupt a reply at a chosen request.
 */
#include "tests/lqtool/core/lq20_bench.h"
#include "tests/lqtool/core/recording_view.h"

#include "src/lqtool/core/lq20_commands.h"
#include "src/lqtool/core/probe_table.h"
#include "src/lqtool/shared/text_format.h"
#include "src/protocols/sensor/uart_speed.h"

#include <gtest/gtest.h>

#include <functional>

using namespace lqtool;

namespace {

// Records the display steps the routines run and answers their collection steps with what the
// test put in the pages.
class RecordingDeviceView : public RecordingView<Lq20View> {
public:
    void ShowRecordStatus(const std::string& text) override { add("status", text); }
    void ShowInfo(const DeviceRecord&) override
    {
        add("info");
        if (onInfo)
            onInfo();
    }
    void ShowLiveLevel(const DeviceRecord&) override { add("live"); }
    void ShowParams(const DeviceRecord&) override { add("params"); }
    // Lets a test edit the record as the params page would; with no hook set, the record goes out
    // as it was read.
    void CollectParams(DeviceRecord& r) override
    {
        if (params)
            params(r);
    }
    void ShowScale(const DeviceRecord&) override { add("scale"); }
    // Hands the routine the scale values the test set, overwriting whatever the device gave.
    void CollectScale(DeviceRecord& r) override
    {
        r.scaleStart = scaleStart;
        r.scaleEnd = scaleEnd;
        r.fsmFlag = fsmFlag;
    }
    void ShowScaleLevel(const DeviceRecord&) override { add("scale level"); }
    void ShowProbe(const DeviceRecord&) override { add("probe"); }
    // Sets the typed probe length, then fills the preset fields from the probe table, as the page
    // does before a write.
    void ApplyProbeLength(DeviceRecord& r) override
    {
        r.probeLength = probeLength;
        ApplyProbeTable(r);
    }
    void ShowProbeLive(const DeviceRecord&) override { add("probe live"); }
    // Records the table's version as text, so tests can check the header shown even when the table
    // is then rejected.
    void ShowTankHeader(const DeviceRecord& r) override { add("tank header", HubVersionText(r.hubData.Version())); }
    void ShowTankFields(const DeviceRecord&) override { add("tank fields"); }
    TankPageInput CollectTankPage() override { return tankPage; }
    void ShowTankUnwritten(bool unwritten) override { add("unwritten", unwritten ? "yes" : "no"); }
    // Records the question's text and answers it with the answer field.
    bool AskYesNo(const std::string& text) override
    {
        add("question", text);
        return answer;
    }
    void EnableTankButtons() override { add("enable tank"); }
    void ShowTareLevel(uint32_t maxLevel, uint32_t level, int bar) override
    {
        add("tare level", std::to_string(maxLevel) + " " + std::to_string(level) + " " + std::to_string(bar));
    }

    // Hooks a test sets before calling a routine; onInfo runs inside ShowInfo, while the routine
    // is still running.
    std::function<void(DeviceRecord&)> params;
    std::function<void()> onInfo;
    uint32_t scaleStart = 0, scaleEnd = 0, fsmFlag = 0, probeLength = 0;
    TankPageInput tankPage;
    bool answer = false;
};

// The routines run on the test's thread against a simulated device, with a record as the
// device pages hold it.
struct CommandsBench {
    // Points the mailbox's settings at the simulator's port with the config's speed and address,
    // then opens the line at that speed. It also creates the record every routine needs; without a
    // record a routine sends nothing, as the last test shows.
    explicit CommandsBench(sim::Lq20Device::Config c = Lq20Bench::config()) : lq(c)
    {
        mailbox.changeSettings([&](UartSettings& s) { s = {lq.sim.path(), c.baud, c.address}; });
        lq.open(c.baud);
        commands.CreateRecord();
    }

    DeviceRecord& record() { return *commands.Record(); }
    TarePoints& table() { return commands.tarePoints(); }
    // Resets traffic and view calls and empties the slot, so a case sees only what its own routine
    // posts; a poll that posts nothing then leaves CmdEmpty.
    void clear()
    {
        lq.sim.traffic().clear();
        view.clear();
        // An empty slot, as the command thread leaves it when it takes a code.
        mailbox.PostCmd(CmdNone);
        int taken = CmdNone;
        mailbox.TakeCmd(0, taken);
    }
    // The command codes the device read, in order.
    std::vector<uint8_t> wire()
    {
        std::vector<uint8_t> codes;
        for (const auto& request : lq.sim.traffic().requests())
            codes.push_back(request[2]);
        return codes;
    }
    // Unlike wire(), keeps whole entries, including the speed each went out at, and only those the
    // program sent.
    std::vector<sim::TrafficEntry> requests()
    {
        std::vector<sim::TrafficEntry> out;
        for (const auto& e : lq.sim.traffic().entries())
            if (e.fromProgram)
                out.push_back(e);
        return out;
    }
    // Runs f on the device's state and returns whatever f returns, so a test can read or change
    // the state between routines.
    template <typename F>
    auto device(F&& f)
    {
        return lq.device().withState(std::forward<F>(f));
    }

    Lq20Bench lq;
    CmdMailbox mailbox;
    RecordingDeviceView view;
    StatusTexts statusTexts;
    Lq20Texts texts;
    // Built last, from references to the members above; those exist by then because members are
    // constructed in declaration order.
    Lq20Commands commands {{mailbox, lq.uart, view, statusTexts, texts}};
};

// The status line texts a routine shows on a good exchange and on no answer.
const std::string kOk = "Статус устройства: ОК";
const std::string kNoAnswer = "Статус устройства: Устройство не отвечает";

// Appends one block code for each of the table's chunks, then the codes after them; with 16
// chunks, withBlocks({0x6F}, 0x6E, {0x6F}) is 18 codes.
std::vector<uint8_t> withBlocks(std::vector<uint8_t> codes, uint8_t block, std::vector<uint8_t> after = {})
{
    codes.insert(codes.end(), sensor::HubDataV2::kChunkCount, block);
    codes.insert(codes.end(), after.begin(), after.end());
    return codes;
}

// A valid three-point table of length 512 for a 100-litre tank, sealed before use; the table tests
// start from it and compare against its bytes.
sensor::HubDataV2 deviceTable()
{
    sensor::HubDataV2 h;
    h.setLength(512);
    h.setTankVolume(100.0f);
    h.setMlPerBit(10);
    h.setFlags(sensor::HubDataV2::kFlagLitresOutput);
    h.setPointCount(3);
    h.setPoint(0, 100, 0);
    h.setPoint(1, 2000, 32768);
    h.setPoint(2, 4000, 65535);
    h.seal();
    return h;
}

}  // namespace

TEST(Lq20Commands, EveryReadAndPollSendsItsChainAndPostsItsNext)
{
    // next is the code the routine must leave in the slot, shown is the view calls in order, and
    // again is what the routine returns, which is true only for the polls.
    struct Case {
        int code;
        bool (Lq20Commands::*routine)();
        std::vector<uint8_t> wire;
        int next;
        std::vector<std::string> shown;
        bool again;
    };
    const Case cases[] = {
        {101, &Lq20Commands::CmdReadInfo, {0x41, 0x60, 0x4D}, 102, {"status", "info"}, false},
        {102, &Lq20Commands::CmdPollInfo, {0x06}, CmdEmpty, {"status", "live"}, true},
        {103, &Lq20Commands::CmdReadParams, {0x41, 0x60}, 105, {"status", "params"}, false},
        {105, &Lq20Commands::CmdPollParams, {0x06}, CmdEmpty, {"status"}, true},
        {109, &Lq20Commands::CmdReadScale, {0x41, 0x60}, 113, {"status", "scale"}, false},
        {113, &Lq20Commands::CmdPollScale, {0x06}, CmdEmpty, {"status", "scale level"}, true},
        {114, &Lq20Commands::CmdReadProbe, {0x4D, 0x50, 0x57, 0x5A, 0x60}, 116, {"status", "probe"}, false},
        {116, &Lq20Commands::CmdPollProbe, {0x50, 0x06, 0x60}, CmdEmpty, {"status", "probe live"}, true},
        {117, &Lq20Commands::CmdReadTankTable, withBlocks({0x4D, 0x41, 0x60}, 0x6D), 119,
         {"status", "tank header", "tank fields", "enable tank"}, false},
        {119, &Lq20Commands::CmdPollTankPage, {0x06}, CmdEmpty, {"status"}, true},
        {120, &Lq20Commands::CmdPollTareEditor, {0x06}, CmdEmpty, {"status", "tare level"}, true},
    };
    // One bench serves all cases, so each read leaves the record its poll then uses, and the
    // checks after the loop see every read's result.
    CommandsBench bench;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        bench.clear();
        EXPECT_EQ((bench.commands.*c.routine)(), c.again);
        EXPECT_EQ(bench.wire(), c.wire);
        EXPECT_EQ(bench.mailbox.slot(), c.next);
        EXPECT_EQ(bench.view.whats(), c.shown);
        EXPECT_EQ(bench.view.texts("status"), std::vector<std::string> {kOk});
    }
    // The record now holds what the reads took from the device, with Done as the last status.
    const DeviceRecord& r = bench.record();
    EXPECT_EQ(r.serial, 4321u);
    EXPECT_EQ(r.probeLength, 1000u);
    EXPECT_EQ(r.supplyMv, 12000u);
    EXPECT_EQ(r.levelN, 512u);
    // The flags as read and the flags as edited agree, since nothing edited them.
    EXPECT_EQ(r.flagsRead, r.flags);
    EXPECT_EQ(r.status, uart_status::Done);
}

TEST(Lq20Commands, ACodePostedWhileARoutineRunsIsNotOverwritten)
{
    CommandsBench bench;
    bench.clear();
    bench.view.onInfo = [&] { bench.mailbox.PostCmd(CmdNone); };  // the fitter leaves for the protocol page
    // The read would otherwise post 102; the CmdNone posted during ShowInfo must be what remains
    // in the slot.
    EXPECT_FALSE(bench.commands.CmdReadInfo());
    EXPECT_EQ(bench.mailbox.slot(), CmdNone);
}

TEST(Lq20Commands, WriteParamsMovesAddressThenSpeed)
{
    // Starts at 19200 and address 1, so that both moves show in the traffic.
    CommandsBench bench(Lq20Bench::config(19200, 1));
    bench.device([](sim::Lq20Device::State& s) { s.flags2 = 0x5A; });  // bits 1, 3, 4, 6 set, 5 clear
    // Reads first, so that flags2Read holds the device's byte the page keeps bits from.
    ASSERT_FALSE(bench.commands.CmdReadParams());
    bench.clear();
    bench.view.params = [](DeviceRecord& r) {
        r.address = 7;
        r.interval = 5;
        r.averaging = 20;
        // The speed index for 57600 is packed into flags alongside three flag bits.
        r.flags = sensor::withSpeedIndex(flags_bits::Periodic | flags_bits::AnswerOwnAddress | flags_bits::ResolutionLow,
                                         sensor::uartSpeedIndex(57600));
        // Keeps the device's bits the settings page does not own and sets two of the page's own.
        r.flags2 = (r.flags2Read & flags2_bits::KeptBySettingsPage) | flags2_bits::FrequencyOutput |
                   flags2_bits::ResolutionHigh;
    };
    EXPECT_FALSE(bench.commands.CmdWriteParams());

    struct Expected {
        uint8_t code, address;
        uint32_t baud;
    };
    // The address write still goes to address 1 at 19200, and the flags write goes to the new
    // address at the old speed. Everything after it goes at 57600, because the device changes
    // speed only once that write is acknowledged.
    const Expected expected[] = {{0x56, 1, 19200}, {0x55, 7, 19200}, {0x54, 7, 57600},
                                 {0x66, 7, 57600}, {0x62, 7, 57600}, {0x06, 7, 57600}};
    const auto requests = bench.requests();
    ASSERT_EQ(requests.size(), std::size(expected));
    for (size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(requests[i].bytes[2], expected[i].code);
        EXPECT_EQ(requests[i].bytes[1], expected[i].address);
        EXPECT_EQ(requests[i].baud, expected[i].baud);
    }
    // The data byte of the address write carries the new address, 7.
    EXPECT_EQ(requests[0].bytes[3], 7);
    bench.device([](sim::Lq20Device::State& s) {
        EXPECT_EQ(s.address, 7);
        EXPECT_EQ(s.interval, 5);
        EXPECT_EQ(s.averaging, 20);
        EXPECT_EQ(s.flags, 0x01 | 0x18 | 0x20 | 0x80);
        // The device's earlier 0x5A survives in full, with two bits added.
        EXPECT_EQ(s.flags2, 0x5A | 0x01 | 0x20);
    });
    EXPECT_EQ(bench.lq.device().baud(), 57600u);
    EXPECT_EQ(bench.mailbox.settings().ADDR, 7u);
    EXPECT_EQ(bench.mailbox.settings().BAUD, 57600u);
    // The view showed the settings after each move, address first and then speed.
    EXPECT_EQ(bench.view.texts("settings"), (std::vector<std::string> {"19200 7", "57600 7"}));
    EXPECT_TRUE(bench.view.texts("error").empty());
    // Even after a write, the routine hands over to the params poll.
    EXPECT_EQ(bench.mailbox.slot(), CmdCodePollParams);
}

TEST(Lq20Commands, ARefusedWriteStopsTheChainWithItsText)
{
    CommandsBench bench;
    ASSERT_FALSE(bench.commands.CmdReadParams());
    bench.clear();
    // The device refuses the flags write, 0x55, with status 225, whose text is the cold-flash one.
    bench.lq.sim.faults().add({sim::FaultKind::Refuse, 0x55, 1, 225});
    bench.view.params = [](DeviceRecord& r) { r.flags = sensor::withSpeedIndex(0, sensor::uartSpeedIndex(115200)); };
    EXPECT_FALSE(bench.commands.CmdWriteParams());
    const std::string cold = "Статус устройства: Низкая температура для записи в Flash";
    // The chain stops at the refused write: the address write went through, and nothing after 0x55
    // is sent.
    EXPECT_EQ(bench.wire(), (std::vector<uint8_t> {0x56, 0x55}));
    EXPECT_EQ(bench.view.texts("error"), std::vector<std::string> {cold});
    EXPECT_EQ(bench.view.texts("status"), std::vector<std::string> {cold});
    // The record keeps the status exactly as the device gave it.
    EXPECT_EQ(bench.record().status, 225u);
    EXPECT_EQ(bench.view.texts("settings").size(), 1u);  // the address moved, the speed did not
    // A failed write also returns to the params poll.
    EXPECT_EQ(bench.mailbox.slot(), CmdCodePollParams);
}

TEST(Lq20Commands, WriteScaleSetsTheStretchBitOfTheDevicesByte)
{
    CommandsBench bench;
    // The device byte starts at 0x08, and the write must add one bit to it, giving 0x0A, rather
    // than replace it.
    bench.device([](sim::Lq20Device::State& s) { s.flags2 = 0x08; });
    bench.clear();
    bench.view.scaleStart = 100;
    bench.view.scaleEnd = 60000;
    bench.view.fsmFlag = 1;
    EXPECT_FALSE(bench.commands.CmdWriteScale());
    EXPECT_EQ(bench.wire(), (std::vector<uint8_t> {0x60, 0x63, 0x64, 0x62, 0x06}));
    bench.device([](sim::Lq20Device::State& s) {
        EXPECT_EQ(s.scaleStart, 100);
        EXPECT_EQ(s.scaleEnd, 60000);
        EXPECT_EQ(s.flags2, 0x0A);
    });
    // Only the status and the scale page are shown, with no error box.
    EXPECT_EQ(bench.view.whats(), (std::vector<std::string> {"status", "scale"}));
    EXPECT_EQ(bench.mailbox.slot(), CmdCodePollScale);
}

TEST(Lq20Commands, WriteProbeSendsThePresetOfItsLength)
{
    CommandsBench bench;
    // Reads first, so the record holds the device's flags2 that the preset then changes.
    ASSERT_FALSE(bench.commands.CmdReadProbe());
    bench.clear();
    // 700 falls in row 6 of the probe table, whose preset is gain 2 and code 3 with the probe
    // class bit set, as the table test also expects.
    bench.view.probeLength = 700;
    EXPECT_FALSE(bench.commands.CmdWriteProbe());
    EXPECT_EQ(bench.wire(), (std::vector<uint8_t> {0x4E, 0x58, 0x5B, 0x62, 0x06}));
    const auto requests = bench.lq.sim.traffic().requests();
    EXPECT_EQ(requests[0].size(), 6u);  // two bytes of length
    bench.device([](sim::Lq20Device::State& s) {
        EXPECT_EQ(s.probeLength, 700);
        EXPECT_EQ(s.gain, 2);
        EXPECT_EQ(s.ffCode, 3);
        EXPECT_EQ(s.flags2 & flags2_bits::ProbeClass, flags2_bits::ProbeClass);
    });
    EXPECT_EQ(bench.mailbox.slot(), CmdCodePollProbe);
}

TEST(Lq20Commands, PollsHandOverToTheLinkCheckWhenTheDeviceIsSilent)
{
    // silent is the code the device leaves unanswered, which is the first of each poll's chain;
    // statusShown says whether the poll writes the no-answer status.
    struct Case {
        bool (Lq20Commands::*routine)();
        uint8_t silent;
        bool statusShown;
    };
    const Case cases[] = {
        {&Lq20Commands::CmdPollInfo, 0x06, true},      {&Lq20Commands::CmdPollParams, 0x06, true},
        {&Lq20Commands::CmdPollScale, 0x06, true},     {&Lq20Commands::CmdPollTankPage, 0x06, false},
        {&Lq20Commands::CmdPollTareEditor, 0x06, false}, {&Lq20Commands::CmdPollProbe, 0x50, true},
    };
    CommandsBench bench;
    for (const Case& c : cases) {
        bench.clear();
        bench.lq.sim.faults().add({sim::FaultKind::Silence, c.silent, 1});
        // A silent device makes every poll post the link check and return false, without an error
        // box.
        EXPECT_FALSE((bench.commands.*c.routine)());
        EXPECT_EQ(bench.mailbox.slot(), CmdCodeCheckLink);
        EXPECT_TRUE(bench.view.texts("error").empty());
        EXPECT_EQ(bench.view.texts("status"),
                  c.statusShown ? std::vector<std::string> {kNoAnswer} : std::vector<std::string> {});
    }
    // The probe poll passes over a supply reading that failed otherwise.
    bench.clear();
    bench.lq.sim.faults().add({sim::FaultKind::CorruptChecksum, 0x50, 1});
    // Here the poll still returns true and sends its whole chain, ending with an OK status.
    EXPECT_TRUE(bench.commands.CmdPollProbe());
    EXPECT_EQ(bench.wire(), (std::vector<uint8_t> {0x50, 0x06, 0x60}));
    EXPECT_EQ(bench.view.texts("status"), std::vector<std::string> {kOk});
}

TEST(Lq20Commands, TankTableRoundTripThroughTheDevice)
{
    CommandsBench bench;
    bench.device([](sim::Lq20Device::State& s) {
        s.hubData = deviceTable();
        s.flags2 = 0x08;
    });
    // Reads the device's table into the record and into the editor rows.
    ASSERT_FALSE(bench.commands.CmdReadTankTable());
    DeviceRecord& r = bench.record();
    TarePoints& table = bench.table();
    EXPECT_EQ(bench.view.texts("tank header"), std::vector<std::string> {"2.00"});
    EXPECT_EQ(r.hubActive, 1);
    // Point 1, stored with code 2000 and 32768 on the 65535 scale in a 100-litre tank, reads back
    // near 50 litres.
    EXPECT_EQ(table[1].code, 2000);
    EXPECT_NEAR(table[1].litres, 50.0f, 0.001f);
    // There are only three points, so the fourth row stays empty.
    EXPECT_EQ(table[3].code, 0);

    bench.clear();
    // The page is unticked, with volume 200 and a fourth field of 3, which the read-back below
    // gives as 1000 ml per bit.
    bench.view.tankPage = {false, "200", false, 3};
    EXPECT_FALSE(bench.commands.CmdWriteTankTable());
    // An output switch, one write per block, then the switch back.
    EXPECT_EQ(bench.wire(), withBlocks({0x6F}, 0x6E, {0x6F}));
    const auto requests = bench.lq.sim.traffic().requests();
    EXPECT_EQ(requests.front()[3], 0);  // tank output off while the blocks go
    EXPECT_EQ(requests.back()[3], 0);   // then as the page says
    // Not yet written while the blocks go; written once the device took the switch back.
    EXPECT_EQ(bench.view.whats(), (std::vector<std::string> {"unwritten", "status", "unwritten", "enable tank"}));
    EXPECT_EQ(bench.view.texts("unwritten"), (std::vector<std::string> {"yes", "no"}));
    EXPECT_EQ(bench.mailbox.slot(), CmdCodePollTankPage);
    const sensor::HubDataV2 written = bench.device([](sim::Lq20Device::State& s) { return s.hubData; });
    // The device holds exactly the bytes the routine built into the record.
    EXPECT_EQ(written.bytes, r.hubData.bytes);
    // With the page unticked, the switch back leaves flags2 at 0x00, clearing the 0x08 the device
    // started with.
    EXPECT_EQ(bench.device([](sim::Lq20Device::State& s) { return s.flags2; }), 0x00);

    // Clears the editor, so the second read must restore every row from the device.
    const auto before = table;
    table.fill({});
    ASSERT_FALSE(bench.commands.CmdReadTankTable());
    EXPECT_FLOAT_EQ(r.hubData.TankVolume(), 200.0f);
    EXPECT_EQ(r.hubData.MlPerBit(), 1000);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(table[i].code, before[i].code);
        // Litres may move by one code step of a 200-litre tank, which is 200/65535.
        EXPECT_NEAR(table[i].litres, before[i].litres, 200.0 / 65535);
    }
}

// The line goes dead during "Установить" (or the device refuses the first switch): the box says
// what the device may now hold and to write again, unless the device refused before anything.
TEST(Lq20Commands, ATableWriteCutShortSaysWhatTheDeviceMayHold)
{
    const Lq20Texts texts;
    struct Case {
        const char* what;
        sim::Fault fault;
        size_t requests;  // the last one unanswered or refused
        std::string status;
        std::string consequence;  // after the status, on a line of its own
        bool outputOff;
    };
    // Silence after 5 answered requests leaves the 6th, the fifth block, unanswered: one switch
    // and four blocks got through. Silence after 17 leaves the switch back, the 18th, unanswered.
    const Case cases[] = {
        {"dead after 4 of 16 blocks", {sim::FaultKind::Silence, -1, -1, 0, 5}, 6, kNoAnswer,
         texts.msg_tank_table_write_interrupted, true},
        // Nothing acknowledged: the old table, the output perhaps off.
        {"dead at the output switch", {sim::FaultKind::Silence, -1, -1, 0, 0}, 1, kNoAnswer,
         texts.msg_tank_table_write_unanswered, true},
        // The device took the last switch; its answer was lost.
        {"dead at the switch back", {sim::FaultKind::Silence, -1, -1, 0, 17}, 18, kNoAnswer,
         texts.msg_tank_table_switch_unconfirmed, false},
        {"switch refused", {sim::FaultKind::Refuse, 0x6F, 1, 229, 0}, 1, "Статус устройства: Хаб активен", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CommandsBench bench;
        bench.device([](sim::Lq20Device::State& s) {
            s.hubData = deviceTable();
            s.flags2 = 0x08;  // the table output on
        });
        // A full table, so that every block of it differs from the device's.
        for (size_t i = 0; i < bench.table().size(); ++i)
            bench.table()[i] = {static_cast<uint16_t>(i + 1), static_cast<float>(i)};
        bench.view.tankPage = {true, "200", false, 3};
        bench.clear();
        bench.lq.sim.faults().add(c.fault);
        EXPECT_FALSE(bench.commands.CmdWriteTankTable());
        EXPECT_EQ(bench.wire().size(), c.requests);
        EXPECT_EQ(bench.view.texts("status"), std::vector<std::string> {c.status});
        // The error box joins status and consequence with a newline; the refused case has no
        // consequence and shows the status alone.
        const std::string box = c.consequence.empty() ? c.status : c.status + "\n" + c.consequence;
        EXPECT_EQ(bench.view.texts("error"), std::vector<std::string> {box});
        EXPECT_EQ(bench.view.texts("unwritten"), std::vector<std::string> {"yes"});  // and kept so
        EXPECT_EQ(bench.view.whats().back(), "enable tank");
        EXPECT_EQ(bench.mailbox.slot(), CmdCodePollTankPage);
        const auto [flags2, table] =
            bench.device([](sim::Lq20Device::State& s) { return std::pair(s.flags2, s.hubData); });
        // outputOff holds where the device took the first switch but not the switch back.
        EXPECT_EQ((flags2 & 0x08) == 0, c.outputOff);
        // Only a chain that stopped at its first request leaves the device's old table whole.
        EXPECT_EQ(table.bytes == deviceTable().bytes, c.requests == 1);
        if (c.requests == 6) {
            // The new table up to the block cut off (which the device may have taken), the old one after it.
            const auto& written = bench.record().hubData.bytes;
            const auto old = deviceTable().bytes;
            // With 32-byte blocks (512 over 16), bytes 0 to 127 are the four acknowledged blocks,
            // 128 to 159 the block cut off, and 160 onward the old table. The new table must
            // differ from the old there, or the second check would prove nothing.
            EXPECT_TRUE(std::equal(table.bytes.begin(), table.bytes.begin() + 128, written.begin()));
            EXPECT_TRUE(std::equal(table.bytes.begin() + 160, table.bytes.end(), old.begin() + 160));
            EXPECT_FALSE(std::equal(written.begin() + 160, written.end(), old.begin() + 160));
        }
    }
}

TEST(Lq20Commands, ATableThePageCannotBuildSendsNothing)
{
    struct Case {
        std::string volume;
        std::vector<TarePoint> points;
        std::string error;
    };
    const Case cases[] = {
        {"abc", {{10, 1.0f}}, "Неверный объем бака"},
        {"nan", {{10, 1.0f}}, "Неверный объем бака"},
        {"0", {{10, 1.0f}}, "Не введен объем бака"},
        {"100", {{10, 120.0f}}, "Значение в литрах превышает объем бака,cтрока 1"},
        {"100", {{10, -0.5f}}, "Значение в литрах меньше нуля, строка 1"},
        // No point, "Хаб активен" ticked.
        {"100", {}, Lq20Texts {}.msg_tank_table_empty_hub_active},
        // The device would hold fewer points than the page shows.
        {"100", {{0, 0.0f}, {1000, 10.25f}}, FormatText(Lq20Texts {}.msg_tank_table_zero_point, {1})},
        {"100", {{1000, 10.25f}, {0, 0.0f}, {3000, 30.0f}}, FormatText(Lq20Texts {}.msg_tank_table_zero_point, {2})},
        // The row, its litres as the editor shows them, the volume and the litres a code 0 needs there.
        {"150000",
         {{0, 1.0f}, {1000, 50000.0f}, {2000, 150000.0f}},
         FormatText(Lq20Texts {}.msg_tank_table_liters_stored_as_zero,
                    {1, std::string("1.0"), std::string("150000.0"), std::string("1.2")})},
    };
    CommandsBench bench;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        bench.clear();
        // Rows are cleared before each case, so only that case's points are in the table.
        bench.table().fill({});
        std::copy(c.points.begin(), c.points.end(), bench.table().begin());
        bench.view.tankPage = {true, c.volume, false, 0};
        EXPECT_FALSE(bench.commands.CmdWriteTankTable());
        // When the page cannot build a table nothing reaches the device, yet the tank buttons come
        // back and the page poll is posted.
        EXPECT_TRUE(bench.wire().empty());
        EXPECT_EQ(bench.view.texts("error"), std::vector<std::string> {c.error});
        EXPECT_EQ(bench.view.whats().back(), "enable tank");
        EXPECT_EQ(bench.mailbox.slot(), CmdCodePollTankPage);
    }
}

TEST(Lq20Commands, ADeviceTableThatFailsItsChecksIsNotShown)
{
    struct Case {
        const char* what;
        void (*spoil)(sensor::HubDataV2&);
        std::string version, error;
    };
    // Each case spoils one part of an otherwise good table.
    const Case cases[] = {
        {"length 600", [](sensor::HubDataV2& h) { h.setLength(600); }, "2.00", "Неверная длина структуры HUB_DATA"},
        {"121 points", [](sensor::HubDataV2& h) { h.setPointCount(121); }, "2.00", "Неверная длина структуры HUB_DATA"},
        {"version 1", [](sensor::HubDataV2& h) { h.bytes[5] = 1; }, "1.00",
         "Версия структуры HUB_DATA не поддерживается программой"},
        {"check word", [](sensor::HubDataV2& h) { h.bytes[3] ^= 0x10; }, "2.00", "Неверная CRC структуры HUB_DATA"},
    };
    CommandsBench bench;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bench.device([&](sim::Lq20Device::State& s) {
            s.hubData = deviceTable();
            c.spoil(s.hubData);
        });
        bench.clear();
        // Fills the editor with 9s, so any row the routine overwrote would show.
        bench.table().fill({9, 9.0f});
        EXPECT_FALSE(bench.commands.CmdReadTankTable());
        // The header still shows the version read, which is 1.00 for the spoiled byte, before the
        // checks reject the table.
        EXPECT_EQ(bench.view.texts("tank header"), std::vector<std::string> {c.version});
        EXPECT_EQ(bench.view.texts("error"), std::vector<std::string> {c.error});
        EXPECT_TRUE(bench.view.texts("tank fields").empty());
        // The last row is still 9, so the rejected table never reached the editor.
        EXPECT_EQ(bench.table()[119].code, 9);
        EXPECT_EQ(bench.view.whats().back(), "enable tank");
        EXPECT_EQ(bench.mailbox.slot(), CmdCodePollTankPage);
    }
}

TEST(Lq20Commands, AReadFailureReleasesTheTankPage)
{
    CommandsBench bench;
    bench.clear();
    // Silence on the block read after three answered blocks, so the fourth goes unanswered.
    bench.lq.sim.faults().add({sim::FaultKind::Silence, 0x6D, 1, 0, 3});
    EXPECT_FALSE(bench.commands.CmdReadTankTable());
    EXPECT_EQ(bench.wire(), (std::vector<uint8_t> {0x4D, 0x41, 0x60, 0x6D, 0x6D, 0x6D, 0x6D}));  // stops at block 3
    EXPECT_EQ(bench.view.texts("error"), std::vector<std::string> {kNoAnswer});
    EXPECT_EQ(bench.view.whats().back(), "enable tank");
    EXPECT_EQ(bench.mailbox.slot(), CmdCodePollTankPage);
}

TEST(Lq20Commands, FreedRecordStaysValidForItsHolder)
{
    CommandsBench bench;
    // Holds the record as a routine would while it runs.
    const std::shared_ptr<DeviceRecord> routine = bench.commands.Record();
    routine->probeLength = 5;
    bench.commands.FreeRecord();
    // After FreeRecord the commands hold no record, but the holder's copy keeps its value.
    EXPECT_EQ(bench.commands.Record(), nullptr);
    EXPECT_EQ(routine->probeLength, 5u);
    bench.clear();
    EXPECT_FALSE(bench.commands.CmdPollInfo());  // no record: nothing is sent
    EXPECT_TRUE(bench.wire().empty());
    // A new record is a fresh object, not the freed one.
    EXPECT_NE(bench.commands.CreateRecord(), routine);
}
