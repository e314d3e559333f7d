/*
 * Checks the extended parameter codecs without a machine. Replies are laid into ReplyFields by
 * byte index and decoded into the parameter structs. The encoders must then give the same bytes
 * back. In every reply built here the data starts at index 4.
 */
#include "src/brindor/core/extended_param_codecs.h"

#include "platform/byte_order.h"

#include <gtest/gtest.h>

namespace {

using brindor::ReplyFields;

// Builds a reply from index/byte pairs; a later pair for the same index overwrites the earlier
// one.
ReplyFields fields(std::initializer_list<std::pair<size_t, uint8_t>> bytes)
{
    ReplyFields f;
    for (const auto& [i, b] : bytes)
        f.entries[i] = b;
    return f;
}

TEST(ExtParam, BoardFlags2AndCpuTemperature)
{
    brindor::TParametrSDA sda;
    // Byte 10, 0xF6, must come out as the signed CPU temperature -10, and bytes 8 and 9, both
    // 0xFF, as FSMScale 65535.
    brindor::readExtParam(fields({{4, 0x0D}, {5, 0x48}, {6, 0x00}, {7, 0x80}, {8, 0xFF}, {9, 0xFF}, {10, 0xF6}, {11, 8}}),
                          sda);
    EXPECT_EQ(sda.TypeCard, QStringLiteral("RS232"));
    EXPECT_EQ(sda.NamberRev, 6);
    EXPECT_EQ(sda.CPUTmp, -10);
    EXPECT_EQ(sda.FSMOffset, 32768);
    EXPECT_EQ(sda.FSMScale, 65535);
    EXPECT_EQ(sda.AvrgTime, 8);
    EXPECT_FALSE(sda.ModeFreqOut || sda.ModeFSM || sda.CurMode || sda.MashtabAXLS || sda.ModeSeting);
    // The flags2 byte, 0x48 here, also sets the hub and automatic reference switches, with port
    // assignment 0.
    const brindor::Flags2Controls controls = brindor::flags2Controls(0x48);
    EXPECT_TRUE(controls.hub);
    EXPECT_TRUE(controls.autoReference);
    EXPECT_EQ(controls.portAssignment, 0);

    // Written back from what was read, the byte is the same.
    brindor::Flags2 back;
    back.freqOut = sda.ModeFreqOut;
    back.fsm = sda.ModeFSM;
    back.errMode = sda.CurMode;
    back.hub = controls.hub;
    back.portAssignment = controls.portAssignment;
    back.scaleFlag = sda.MashtabAXLS;
    back.autoReference = controls.autoReference;
    back.networkMode = sda.ModeSeting;
    EXPECT_EQ(brindor::encodeFlags2(back), 0x48);
}

TEST(RepMode3, WidthAndInclinometerBothWays)
{
    struct Read {
        uint8_t byte;
        int radioGrupIndex;
        int item;
        const char* digits;
        bool inclinometer;
    };
    // The same byte 0x41 gives width item 2 and "14" under radio group 0, but item 3 and "16"
    // under group 1.
    const Read reads[] = {{0x41, 0, 2, "14", false}, {0x41, 1, 3, "16", false}, {0x00, 1, 1, "12", true}};
    for (const Read& r : reads) {
        const brindor::RepMode3Reading got = brindor::readRepMode3(r.byte, r.radioGrupIndex);
        EXPECT_EQ(got.widthItem, r.item);
        EXPECT_EQ(got.digitData, QString::fromLatin1(r.digits));
        EXPECT_EQ(got.inclinometerOutput, r.inclinometer);
    }
    EXPECT_EQ(brindor::buildRepMode3(0x41, 2, false), 0x41);  // unchanged controls, unchanged byte
    // Turning the inclinometer output on with width 0 clears the byte to 0x00.
    EXPECT_EQ(brindor::buildRepMode3(0x41, 0, true), 0x00);
    EXPECT_EQ(brindor::buildRepMode3(0x40, -1, false), 0x40);  // no width chosen: bit 0 stays
}

TEST(ScaleEdits, TheFourFormsOfABound)
{
    struct Case {
        const char* digitData;
        int code;
    };
    // For the same value 32768, the code depends on the digit data: 2047 for "12", 511 for "14"
    // and "10". Percent and frequency stay 50 and 1000.
    for (const Case c : {Case {"12", 2047}, Case {"14", 511}, Case {"10", 511}}) {
        SCOPED_TRACE(c.digitData);
        const brindor::ScaleBound b = brindor::boundFromValue(32768, brindor::codeRange(QString::fromLatin1(c.digitData)));
        EXPECT_EQ(b.code, c.code);
        EXPECT_EQ(b.percent, 50);
        EXPECT_EQ(b.frequency, 1000);
    }
    // A value above 65535 is clamped to 65535.
    EXPECT_EQ(brindor::boundFromValue(70000, 4095).value, 65535);
    const brindor::ScaleBound fromPercent = brindor::boundFromPercent(50, 4095);
    // 50 percent of the range gives 32767, so the value is rounded down.
    EXPECT_EQ(fromPercent.value, 32767);
    EXPECT_EQ(fromPercent.code, 2047);
    EXPECT_EQ(fromPercent.frequency, 1000);
    const brindor::ScaleBound fromFrequency = brindor::boundFromFrequency(1000, 1023);
    EXPECT_EQ(fromFrequency.value, 32767);
    EXPECT_EQ(fromFrequency.percent, 50);
    EXPECT_EQ(brindor::boundFromCode(4095, 4095).value, 65535);
    // The track position for the top value, 65535, is 0.
    EXPECT_EQ(brindor::trackPosition(65535), 0);

    // scaleBoundData refuses any value above 65535 rather than clamping it, and gives two bytes
    // for 65535.
    EXPECT_EQ(brindor::scaleBoundData(70000), std::nullopt);
    EXPECT_EQ(brindor::scaleBoundData(65535), (std::optional<std::vector<uint8_t>> {{0xFF, 0xFF}}));
}

TEST(FsmCalcParam, TheBlockGoesBackAsItCame)
{
    std::array<float, 8> zero {};
    for (size_t i = 0; i < zero.size(); ++i)
        zero[i] = 10.5f + static_cast<float>(i);
    // The block is 37 bytes. It is laid back in at index 4 as the sensor's reply would place it.
    const std::vector<uint8_t> data = brindor::fsmCalcParamData(3, 2.1f, zero);
    ASSERT_EQ(data.size(), 37u);
    ReplyFields f;
    for (size_t i = 0; i < data.size(); ++i)
        f.entries[4 + i] = data[i];
    // AutoRef comes from the second argument, not from the block.
    const brindor::TFsmCalcParams read = brindor::readFsmCalcParam(f, true);
    EXPECT_EQ(read.CalcIndex, 3);
    EXPECT_FLOAT_EQ(read.Permittivity, 2.1f);
    EXPECT_EQ(read.ZeroLen, zero);
    EXPECT_TRUE(read.AutoRef);
}

TEST(Inclinometer, AnglesAndAzimuth)
{
    brindor::TInclinometerValues v;
    brindor::readInclinometerData(fields({{4, 0x00}, {5, 0x01}, {6, 0x00}, {7, 0xFE}}), v);
    EXPECT_EQ(v.InclX, 256);
    EXPECT_EQ(v.InclY, -512);
    // The azimuth is four bytes and must read back exactly, not just nearly.
    const std::vector<uint8_t> azimuth = brindor::azimuthData(123.5f);
    ReplyFields f;
    for (size_t i = 0; i < 4; ++i)
        f.entries[4 + i] = azimuth[i];
    brindor::readAzimuth(f, v);
    EXPECT_FLOAT_EQ(v.Azimuth, 123.5f);
}

}  // namespace
