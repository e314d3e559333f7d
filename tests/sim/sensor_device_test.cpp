/*
 * Exercises the simulated level sensor over a pseudo-terminal: addressing and speed, frame checks,
 * address change, table chunks, injected faults, the capacitance, probe and tank models, option
 * parsing and the devsim executable. Each test builds a Config through config(), starts a
 * SimulatedDevice<SensorDevice> and sends requests through a Client whose exchange returns the
 * reply frame or nothing. The test changes the device from its own side through
 * device().withState, setBroadcastIgnored and faults().add, and sees the effect in the replies
 * that follow. traffic() logs each request with the speed it came at.
 */
#include "sim/capacitance_model.h"
#include "sim/sensor_device.h"

#include "platform/serial_port.h"
#include "src/protocols/sensor/command_family.h"
#include "src/protocols/sensor/sensor_frame.h"
#include "tests/sim/sim_client.h"
#include "tests/support/poll_until.h"
#include "tests/support/simulated_device.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <csignal>
#include <sys/wait.h>

using Sensor = testsupport::SimulatedDevice<sim::SensorDevice>;
using Bytes = testsupport::Bytes;
using testsupport::Client;

namespace {

// Address 3 is the one every test talks to by default; the type byte is 0 only for LQ20 and 1 for
// any other identity.
sim::SensorDevice::Config config(const std::string& identity, uint8_t address = 3)
{
    sim::SensorDevice::Config c;
    c.identity = identity;
    c.address = address;
    c.typeByte = identity == "LQ20" ? 0 : 1;
    return c;
}

}  // namespace

TEST(SensorDevice, AnswersAtItsAddressAndBroadcastAtItsSpeedOnly)
{
    Sensor sensor({}, config("LQ11"));
    Client client(sensor.path());
    // GET_DEVICE_TYPE gets an 8-byte reply at the sensor's own address 3 and at broadcast 255;
    // address 4 gets none.
    EXPECT_EQ(client.exchange(3, sensor::GET_DEVICE_TYPE).size(), 8u);
    EXPECT_EQ(client.exchange(255, sensor::GET_DEVICE_TYPE).size(), 8u);
    EXPECT_TRUE(client.exchange(4, sensor::GET_DEVICE_TYPE).empty());
    sensor.device().setBroadcastIgnored(true);
    EXPECT_TRUE(client.exchange(255, sensor::GET_DEVICE_TYPE).empty());
    // At 9600 the request goes unanswered, yet it is still logged with that speed.
    client.port().setBaud(9600);
    EXPECT_TRUE(client.exchange(3, sensor::GET_DEVICE_TYPE).empty());
    // Flipping the lowest bit of the frame's last byte spoils the request, so the sensor does not
    // answer it.
    auto bad = sensor::buildRequest(3, sensor::READ_PARAM);
    bad.back() ^= 1;
    client.port().setBaud(19200);
    client.port().write(bad.data(), bad.size(), 200);
    EXPECT_TRUE(client.collect(100).empty());
    // Every request is in the traffic log with the speed it came at.
    const auto entries = sensor.traffic().entries();
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const auto& e) { return e.baud == 9600; }));
}

TEST(SensorDevice, AddressChangeIsAcknowledgedFromTheOldAddress)
{
    Sensor sensor({}, config("LQ11", 3));
    Client client(sensor.path());
    // The acknowledgement carries the old address 3 in byte 1 and status 0 in byte 3. After it,
    // only address 7 answers.
    const Bytes ack = client.exchange(3, sensor::SET_ADDR, {7});
    ASSERT_EQ(ack.size(), 5u);
    EXPECT_EQ(ack[1], 3);
    EXPECT_EQ(ack[3], 0);
    EXPECT_TRUE(client.exchange(3, sensor::READ_CAPDAC_A).empty());
    EXPECT_EQ(client.exchange(7, sensor::READ_CAPDAC_A).size(), 5u);
}

TEST(SensorDevice, TableChunksAssembleAndARefusalHitsTheKthChunk)
{
    Sensor sensor({}, config("LQ20"));
    Client client(sensor.path());
    // Refuse once with status 226, aimed at the chunk whose index is the fault's last value, 5.
    sensor.faults().add({sim::FaultKind::Refuse, sensor::SET_HUB_DATA, 1, 226, 5});
    for (uint8_t i = 0; i < 16; ++i) {
        Bytes payload {i};
        // Each chunk is its index followed by 32 bytes of index plus one, so chunk 15 holds 16.
        payload.resize(33, static_cast<uint8_t>(i + 1));
        const Bytes ack = client.exchange(3, sensor::SET_HUB_DATA, payload);
        ASSERT_EQ(ack.size(), 5u);
        EXPECT_EQ(ack[3], i == 5 ? 226 : 0) << int(i);
    }
    // Chunk 15 reads back as a 36-byte frame whose byte 3 is the first stored value, 16.
    const Bytes chunk = client.exchange(3, sensor::GET_HUB_DATA, {15});
    ASSERT_EQ(chunk.size(), 36u);
    EXPECT_EQ(chunk[3], 16);
    const Bytes refused = client.exchange(3, sensor::GET_HUB_DATA, {5});
    EXPECT_EQ(refused[3], 0);  // the refused chunk was not stored
    // A chunk lost on a dead line is neither answered nor stored.
    sensor.faults().add({sim::FaultKind::Unheard, sensor::SET_HUB_DATA, 1});
    Bytes lost {15};
    lost.resize(33, 0xEE);
    // The Unheard fault drops the write: there is no acknowledgement, and chunk 15 still reads 16,
    // not 0xEE.
    EXPECT_TRUE(client.exchange(3, sensor::SET_HUB_DATA, lost).empty());
    EXPECT_EQ(client.exchange(3, sensor::GET_HUB_DATA, {15})[3], 16);
    // The KM family answers the probe length in its long form.
    EXPECT_EQ(client.exchange(3, sensor::READ_SOND_LEN).size(), 6u);
}

TEST(SensorDevice, CapacitanceFollowsTheOffsetsAndTheProbeAndTheReferencesAreKept)
{
    sim::SensorDevice::Config withPicofarads = config("LQ11");
    withPicofarads.probePicofarads = sim::kDefaultProbePicofarads;
    Sensor sensor({}, withPicofarads);
    Client client(sensor.path());
    // C is the little-endian code in bytes 6 and 7 of a 9-byte DATA_READ reply; a reply of any
    // other length gives -1.
    const auto codeC = [&] {
        const Bytes r = client.exchange(3, sensor::DATA_READ);
        return r.size() == 9 ? r[6] | (r[7] << 8) : -1;
    };
    EXPECT_EQ(codeC(), 30000);  // the default probe at the default offsets
    EXPECT_EQ(client.exchange(3, sensor::SET_CAPDAC_A, {0}).size(), 5u);
    // CAPOFF is sent low byte first, so {0x00, 0x80} is 0x8000.
    EXPECT_EQ(client.exchange(3, sensor::SET_CAPOFF, {0x00, 0x80}).size(), 5u);
    // The probe's capacitance is set directly in the device state, with no command.
    sensor.device().withState([](sim::SensorDevice::State& s) { s.probePicofarads = 2.5; });
    EXPECT_EQ(codeC(), 32768 + 10000);  // 4000 codes a picofarad at CAPDAC 0, CAPOFF 0x8000
    client.exchange(3, sensor::SET_CAPDAC_A, {1});
    // One CAPDAC step lowers the code from 42768, by less than 2000.
    const int oneStep = codeC();
    EXPECT_LT(oneStep, 42768);
    EXPECT_GT(oneStep, 42768 - 2000);
    // CAPOFF 0xFFFF lowers it by more than 4000 further.
    client.exchange(3, sensor::SET_CAPOFF, {0xFF, 0xFF});
    EXPECT_LT(codeC(), oneStep - 4000);

    // The factory's point "В": 8.192 pF read 35000 at its offsets.
    EXPECT_EQ(sim::capacitanceCode(sim::kFactoryRefCapDac, sim::kFactoryRefCapOff, 8.192), 35000);
    EXPECT_EQ(client.exchange(3, sensor::READ_CAL_DATA),
              sensor::buildReply(3, sensor::READ_CAL_DATA, Bytes {16, 0xEF, 0x84, 0xB8, 0x88, 0xB8, 0x08, 20}));
    // The current code is taken before the set commands that store it.
    const uint16_t c = static_cast<uint16_t>(codeC());
    EXPECT_EQ(client.exchange(3, sensor::SET_CAL_DATA).size(), 5u);
    EXPECT_EQ(client.exchange(3, sensor::SET_EMPTY_DATA).size(), 5u);
    EXPECT_EQ(client.exchange(3, sensor::SET_TEMP_OFFSET, {0xFB}).size(), 5u);
    const uint8_t lo = c & 0xFF, hi = c >> 8;
    // After the sets, the reply holds that code twice, low byte first, and the temperature offset
    // 0xFB last.
    EXPECT_EQ(client.exchange(3, sensor::READ_CAL_DATA),
              sensor::buildReply(3, sensor::READ_CAL_DATA, Bytes {1, 0xFF, 0xFF, lo, hi, lo, hi, 0xFB}));
}

TEST(SensorDevice, GenericFaultsShapeTheReply)
{
    Sensor sensor({}, config("LQ16"));
    Client client(sensor.path());
    // Silence with count 2: the first two READ_PARAM requests go unanswered, and the third gets
    // its 22-byte reply.
    sensor.faults().add({sim::FaultKind::Silence, sensor::READ_PARAM, 2, 0, 0});
    EXPECT_TRUE(client.exchange(3, sensor::READ_PARAM).empty());
    EXPECT_TRUE(client.exchange(3, sensor::READ_PARAM).empty());
    EXPECT_EQ(client.exchange(3, sensor::READ_PARAM).size(), 22u);

    // Command -1 aims the fault at whatever request comes next; that reply fails the frame check.
    sensor.faults().add({sim::FaultKind::CorruptChecksum, -1, 1, 0, 0});
    Bytes reply = client.exchange(3, sensor::DATA_READ);
    EXPECT_FALSE(sensor::checkAndRestore(reply.data(), reply.size(), sensor::FrameForm::Normal));

    sensor.faults().add({sim::FaultKind::DoubleFrame, sensor::DATA_READ, 1, 0, 0});
    // A zero timeout sends without waiting for an answer, so both 9-byte frames of the doubled
    // reply are collected together.
    client.exchange(3, sensor::DATA_READ, {}, 0);
    EXPECT_EQ(client.collect(150, 18).size(), 18u);

    // Late by 300 ms: nothing arrives within the 100 ms exchange, and the 9-byte reply comes
    // within the next 400 ms.
    sensor.faults().add({sim::FaultKind::Late, sensor::DATA_READ, 1, 300, 0});
    EXPECT_TRUE(client.exchange(3, sensor::DATA_READ, {}, 100).empty());
    EXPECT_EQ(client.collect(400).size(), 9u);

    // WrongAddress answers from address 4 with a frame that still passes the check.
    sensor.faults().add({sim::FaultKind::WrongAddress, sensor::DATA_READ, 1, 0, 0});
    reply = client.exchange(3, sensor::DATA_READ);
    EXPECT_EQ(reply[1], 4);
    EXPECT_TRUE(sensor::checkAndRestore(reply.data(), reply.size(), sensor::FrameForm::Normal));
}

TEST(SensorDevice, TheProbeFollowsTheLevelFileAndNTheDataWidthAndStretching)
{
    testsupport::TempDir dir;
    const std::string level = dir.file("level");
    // The level file is rewritten between reads to move the simulated fill.
    testsupport::writeFile(level, "0\n");
    sim::SensorDevice::Config c = config("LQ11");
    c.probe = sim::ProbeConfig {};
    c.probe->lengthMm = 320;  // the middle of class 3, which the sensor holds
    c.probe->levelFile = level;
    Sensor sensor({}, c);
    Client client(sensor.path());
    const auto codes = [&] {
        const Bytes reply = client.exchange(3, sensor::DATA_READ);
        const auto data = sensor::decodeLevelData(reply.data());
        return std::pair<int, int>(data.codeC, data.codeN);
    };
    const auto [empty, emptyN] = codes();
    EXPECT_NEAR(empty, 10000, 2) << "a zeroed probe at an empty tank";
    // At 10 bits, N is C times 1023 over 65535.
    EXPECT_EQ(emptyN, empty * 1023 / 65535) << "10 bit";
    // Only the leading number counts; the text after it is ignored.
    testsupport::writeFile(level, "0.5 litres of no matter\n");
    const int half = codes().first;
    EXPECT_EQ(half - empty, 111 * 80) << "half full: a quarter more capacitance";
    testsupport::writeFile(level, "");
    EXPECT_EQ(codes().first, half) << "an empty file keeps the last fill";

    // reportModeA 0x80 with reportMode3 0x01 selects 16 bits, where N equals C.
    sensor.device().withState([](auto& s) {
        s.reportModeA = 0x80;
        s.reportMode3 = 0x01;  // 16 bit
    });
    EXPECT_EQ(codes().second, half);
    // Byte B 0x02 stretches N between fmsOffset and fmsScale. Half lies midway between half -
    // 10000 and half + 10000, so N is 32767.
    sensor.device().withState([half](auto& s) {
        s.reportMode2 = 0x02;
        s.fmsOffset = static_cast<uint16_t>(half - 10000);
        s.fmsScale = static_cast<uint16_t>(half + 10000);
    });
    EXPECT_EQ(codes().second, 32767) << "halfway between start and end";
    // CAPDAC 62 pulls C below the start, and N reads 0.
    client.exchange(3, sensor::SET_CAPDAC_A, {62});
    EXPECT_EQ(codes().second, 0);
}

TEST(SensorDevice, AKwProbeStretchesToTheUpperLimitItsReferenceBlockGives)
{
    sim::SensorDevice::Config c = config("LQ16");
    c.typeByte = 178;
    c.probe = sim::ProbeConfig {};  // 400 mm in an empty tank
    c.angles = std::array<int16_t, 2> {-384, 512};
    Sensor sensor({}, c);
    Client client(sensor.path());
    const auto codes = [&] {
        const auto data = sensor::decodeLevelData(client.exchange(3, sensor::DATA_READ).data());
        return std::pair<int, int>(data.codeC, data.codeN);
    };
    // An empty 400 mm probe reads 40 + 25 x 400 = 10040.
    EXPECT_EQ(codes().first, 40 + 25 * 400);
    const auto stretched = [&](uint8_t byteB, float permittivity) {
        sensor.device().withState([=](auto& s) {
            sensor::ProbeReferenceBlock block;
            block.ProbeType = 2;
            block.Permittivity = permittivity;
            block.ZeroCapacitance[2] = 100;  // a zero-length probe reads 1000
            s.probeReference = sensor::encodeProbeReference(block);
            s.reportModeA = 0x80;
            s.reportMode3 = 0x01;  // 16 bit
            s.reportMode2 = byteB;
            s.fmsOffset = 9040;
            s.fmsScale = 11040;
        });
        return codes().second;
    };
    // With byte B 0x02 the manual limit 11040 applies. 10040 lies midway between 9040 and 11040,
    // so N is 32767.
    EXPECT_EQ(stretched(0x02, 2), 32767) << "the manual upper limit FMSScale";
    // Byte B 0x42 takes the limit from the block: 1000 + (9040 - 1000) x 2 = 17080. So N = (10040
    // - 9040) x 65535 / (17080 - 9040).
    EXPECT_EQ(stretched(0x42, 2), 1000 * 65535 / 8040) << "up to 1000 + (9040 - 1000) x 2";
    // Permittivity 3 gives 1000 + 8040 x 3 = 25120, a span of 16080 above 9040.
    EXPECT_EQ(stretched(0x42, 3), 1000 * 65535 / 16080) << "a higher permittivity, a higher limit";

    for (int read = 0; read < 2; ++read) {
        const Bytes angles = client.exchange(3, sensor::GET_INCLINOMETER_DATA);
        ASSERT_EQ(angles.size(), 8u);
        // The angles are little-endian signed words in bytes 3-4 and 5-6, and they are the same on
        // both reads.
        EXPECT_EQ(static_cast<int16_t>(angles[3] | angles[4] << 8), -384) << "held steady";
        EXPECT_EQ(static_cast<int16_t>(angles[5] | angles[6] << 8), 512);
    }
}

TEST(SensorDevice, AKmProbeReadsNearest21000WithThePresetOfItsLength)
{
    sim::SensorDevice::Config c = config("LQ20");
    c.probe = sim::ProbeConfig {};
    c.probe->lengthMm = 1100;
    Sensor sensor({}, c);
    Client client(sensor.path());
    // Sends SET_KU and SET_FF_PER_BIT with the given values, then reads C.
    const auto codeC = [&](uint8_t ku, uint8_t id) {
        client.exchange(3, sensor::SET_KU, {ku});
        client.exchange(3, sensor::SET_FF_PER_BIT, {id});
        return sensor::decodeLevelData(client.exchange(3, sensor::DATA_READ).data()).codeC;
    };
    EXPECT_EQ(codeC(2, 4), 23500) << "the range for shorter probes reads more";
    EXPECT_EQ(codeC(1, 5), 21000) << "1000 to 1200 mm holds the probe";
    EXPECT_EQ(codeC(1, 6), 18500);
    EXPECT_EQ(codeC(0, 8), 13500) << "three ranges on: below 15000";
    EXPECT_EQ(codeC(4, 5), 21000) << "an unknown gain measures as its resolution's first range";
    // Byte B 0x20 selects 14 bits, so N is C scaled by 16383 / 65535.
    sensor.device().withState([](auto& s) { s.reportMode2 = 0x20; });  // 14 bit
    EXPECT_EQ(sensor::decodeLevelData(client.exchange(3, sensor::DATA_READ).data()).codeN, 21000 * 16383 / 65535);

    // A second sensor with the same config but open wiring reads C below 100.
    c.probe->wiring = sim::ProbeConfig::Wiring::Open;
    Sensor open({}, c);
    Client openClient(open.path());
    EXPECT_LT(sensor::decodeLevelData(openClient.exchange(3, sensor::DATA_READ).data()).codeC, 100);
}

TEST(SensorDevice, AHubTableOptionPresetsASealedTable)
{
    // The option is comma-separated level:volume pairs, and the last volume, 150, becomes the tank
    // volume.
    sim::Arguments args({"--hub-table", "100:0,200:75,300:150"});
    const auto table = sim::hubTableOption(args);
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->isValid());
    EXPECT_EQ(table->PointCount(), 3);
    EXPECT_EQ(table->TankVolume(), 150.0f);
    EXPECT_EQ(table->LevelCode(2), 300);
    // Fractions are volume over tank volume on a 16-bit scale, so 0, 75 and 150 of 150 give 0,
    // 32767 and 65535.
    EXPECT_EQ(table->VolumeFraction(0), 0);
    EXPECT_EQ(table->VolumeFraction(1), 32767);
    EXPECT_EQ(table->VolumeFraction(2), 65535);
    sim::Arguments none({});
    EXPECT_FALSE(sim::hubTableOption(none));
    // Each malformed value ends the process with exit code 2 and a message naming the option.
    // EXPECT_EXIT runs it in a child process.
    for (const char* bad : {"100", "100:x", "70000:1", "1:5,2:0", "1:-1"}) {
        sim::Arguments wrong({"--hub-table", bad});
        EXPECT_EXIT(sim::hubTableOption(wrong), testing::ExitedWithCode(2), "--hub-table") << bad;
    }
}

TEST(SensorDevice, WireTimeDelaysTheReply)
{
    Sensor sensor({true, false}, config("LQ11"));
    Client client(sensor.path(), 2400);
    // Client and device both run at 2400 baud, so the wire time is long enough to measure.
    sensor.device().setBaud(2400);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(client.exchange(3, sensor::READ_PARAM, {}, 400).size(), 22u);
    // 4 + 22 bytes at 10 bits a byte and 2400 baud: about 108 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
}

TEST(Devsim, PrintsItsPortAndStopsOnSigterm)
{
    // The shell starts devsim in the background and echoes its pid. The first line read is that
    // pid, and the second is the port devsim prints.
    FILE* out = popen(DEVSIM_PATH " sensor --identity LQ16 --address 9 --fault silence:0x80:1 & echo $!", "r");
    ASSERT_NE(out, nullptr);
    char line[256] = {};
    ASSERT_NE(fgets(line, sizeof line, out), nullptr);
    const pid_t pid = static_cast<pid_t>(std::atol(line));
    ASSERT_NE(fgets(line, sizeof line, out), nullptr);
    std::string path(line);
    // The trailing newline is cut so the path can be opened.
    path.erase(path.find_last_not_of("\n") + 1);
    EXPECT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;
    {
        Client client(path);
        EXPECT_TRUE(client.exchange(9, sensor::GET_DEVICE_TYPE).empty());  // the injected silence
        const Bytes reply = client.exchange(9, sensor::GET_DEVICE_TYPE);
        ASSERT_EQ(reply.size(), 8u);
        // Bytes 3 to 6 of the reply carry the identity given on the command line.
        EXPECT_EQ(std::string(reply.begin() + 3, reply.begin() + 7), "LQ16");
    }
    // SIGTERM stops the background devsim; pclose then waits for the shell.
    kill(pid, SIGTERM);
    pclose(out);
}

TEST(SensorDevice, ATankFillsByItsStepWithinTheDataWidthAndCFollowsItsLevel)
{
    struct Case {
        const char* name;
        sim::TankConfig tank;
        std::optional<double> picofarads;
        int first;
        int last;  // where the level ends within the 10-bit width
    };
    // With a fill, the 10-bit level moves by its step every interval. last is where the level
    // stops at an edge of the width, or where it stays when there is no fill.
    const Case cases[] = {
        {"filling", {100, sim::TankFill {400, 0.1}}, std::nullopt, 100, 1023},
        {"draining", {700, sim::TankFill {-400, 0.1}}, std::nullopt, 700, 0},
        {"with a capacitance", {0, sim::TankFill {500, 0.1}}, 7.6, 0, 1023},
        {"standing", {321, std::nullopt}, std::nullopt, 321, 321},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::SensorDevice::Config withTank = config("LQ11");
        withTank.tank = c.tank;
        withTank.probePicofarads = c.picofarads;
        Sensor sensor({}, withTank);
        Client client(sensor.path());
        const auto codes = [&] {
            const Bytes reply = client.exchange(3, sensor::DATA_READ);
            const auto data = sensor::decodeLevelData(reply.data());
            return std::pair<int, int>(data.codeN, data.codeC);
        };
        const auto [firstN, firstC] = codes();
        EXPECT_EQ(firstN, c.first);
        // Without a capacitance, C is N scaled back to 16 bits; with one, C is capacitanceCode(20,
        // 1000, pF).
        const int expectedC = c.picofarads ? sim::capacitanceCode(20, 1000, *c.picofarads) : firstN * 65535 / 1023;
        EXPECT_EQ(firstC, expectedC);
        std::vector<int> levels {firstN};
        // Reads again, keeping each level, until the level reaches its end or 5 s pass.
        testsupport::pollUntil(
            [&] {
                if (levels.back() != c.last)
                    levels.push_back(codes().first);
                return levels.back() == c.last;
            },
            std::chrono::seconds(5));
        EXPECT_EQ(levels.back(), c.last);
        // Each move is a whole number of steps, except the last, which is clipped at the edge.
        // Filling from 100 by 400 goes 500, 900, then 1023. With no fill, a step of 1 is used.
        for (size_t i = 1; i < levels.size(); ++i) {
            const int moved = std::abs(levels[i] - levels[i - 1]);
            EXPECT_TRUE(moved % std::abs(c.tank.fill ? c.tank.fill->step : 1) == 0 || levels[i] == c.last) << moved;
        }
        if (c.picofarads) {
            EXPECT_GT(codes().second, firstC) << "a full tank reads a higher C";
        }
    }
}

TEST(SensorDevice, TheTankTakesAFillWithAStepAndLeavesTheProbesFill)
{
    // 40/5 is a step of 40 every 5 seconds, on a tank that starts at level 7.
    sim::Arguments tank({"--fill", "40/5", "--level", "7"});
    const auto filling = sim::tankOptions(tank);
    ASSERT_TRUE(filling && filling->fill);
    EXPECT_EQ(filling->level, 7);
    EXPECT_EQ(filling->fill->step, 40);
    EXPECT_DOUBLE_EQ(filling->fill->seconds, 5);
    // A fill with no slash is not a tank option; probeOptions reads it as the probe's fill, 0.5.
    sim::Arguments probe({"--fill", "0.5"});
    EXPECT_FALSE(sim::tankOptions(probe));
    EXPECT_DOUBLE_EQ(sim::probeOptions(probe, 400).fill, 0.5);
}
