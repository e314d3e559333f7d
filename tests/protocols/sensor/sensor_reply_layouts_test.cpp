/*
 * Checks how the sensor's reply layouts are decoded. This covers dates and fields of the device
 * info reply, and the family and model picked from an identity string and a type byte. It also
 * covers round trips of the compensation and probe reference records, the hub data table's check
 * word, and reply and request lengths per command and payload form.
 */
#include "src/protocols/sensor/command_family.h"
#include "src/protocols/sensor/hub_data.h"
#include "src/protocols/sensor/sensor_reply_layouts.h"

#include <gtest/gtest.h>


using namespace sensor;

TEST(DeviceRecords, ManufactureDates)
{
    struct Case {
        uint8_t year, month, day;
        int32_t expected;
    };
    // The year counts from 2000 and month and day count from zero, so {16, 0, 0} is 1 January
    // 2016. An impossible date, or one past 99999 days, gives 1.
    const Case cases[] = {
        {16, 0, 0, 42370},   // 1 January 2016
        {0, 11, 30, 36891},  // 31 December 2000
        {0, 1, 30, 1},       // 30 February: not a date
        {0, 12, 0, 1},       // a 13th month
        {0, 1, 28, 36585},   // 29 February 2000
        {173, 9, 30, 1},     // past the 99999 days
    };
    for (const auto& c : cases)
        EXPECT_EQ(manufactureDayCount(c.year, c.month, c.day), c.expected) << int(c.year) << "/" << int(c.month);
}

TEST(DeviceRecords, DeviceInfoFields)
{
    // The date sits at bytes 3 to 5 and the serial at 6 to 8, low byte first (0x01E240 = 123456).
    // The type byte is at 9 and firmware at 10. CapOff is at 13 and 14, low byte first. The
    // address is at 17, the automatic period at 19 and report mode A at 20.
    uint8_t reply[22] = {0x3E, 7, 0x41, 16, 0, 0, 0x40, 0xE2, 0x01, 180, 0x83, 21, 9, 0x34, 0x12, 0, 0, 7, 0, 3, 0x81, 0};
    const DeviceInfo info = decodeDeviceInfo(reply);
    EXPECT_EQ(info.manufactureDate, 42370);
    EXPECT_EQ(info.serialNumber, 123456u);
    EXPECT_EQ(info.typeByte(), 180);
    EXPECT_EQ(info.firmwareVersion(), 0x83);
    EXPECT_EQ(info.capOff(), 0x1234);
    EXPECT_EQ(info.netAddress(), 7);
    EXPECT_EQ(info.periodAuto(), 3);
    EXPECT_EQ(info.reportModeA(), 0x81);
}

TEST(DeviceRecords, IdentityAndTypeByteChooseTheModel)
{
    EXPECT_EQ(familyOfIdentity("LQ11"), SensorFamily::KT);
    EXPECT_EQ(familyOfIdentity("LQ31"), SensorFamily::KT);  // letter by letter from LQ11 or LQ33
    EXPECT_EQ(familyOfIdentity("LQ16"), SensorFamily::KW);
    EXPECT_EQ(familyOfIdentity("LQ25"), SensorFamily::KM);
    EXPECT_EQ(familyOfIdentity("LQ"), SensorFamily::Unknown);
    EXPECT_EQ(modelOf(SensorFamily::KT, 2), SensorModel::KT0800);
    EXPECT_EQ(modelOf(SensorFamily::KT, 17), SensorModel::KTXXL);
    EXPECT_EQ(modelOf(SensorFamily::KT, 146), SensorModel::KTXXL);
    EXPECT_EQ(modelOf(SensorFamily::KT, 162), std::nullopt);  // k = 10
    EXPECT_EQ(modelOf(SensorFamily::KT, 19), std::nullopt);
    EXPECT_EQ(modelOf(SensorFamily::KW, 180), SensorModel::KW);
    EXPECT_EQ(modelOf(SensorFamily::KW, 184), std::nullopt);
    EXPECT_EQ(modelOf(SensorFamily::KM, 7), SensorModel::KM);
    EXPECT_EQ(modelOf(SensorFamily::KM, 8), std::nullopt);
}

TEST(DeviceRecords, RecordsRoundTrip)
{
    ThermoCompRecord t {-12, -345, {0, 0}};
    const auto tb = encodeThermoComp(t);
    // -12 is stored as its two's-complement byte, 0xF4.
    EXPECT_EQ(tb[0], 0xF4);
    EXPECT_EQ(decodeThermoComp(tb.data()).coefficient, -345);
    ProbeReferenceBlock p;
    p.ProbeType = 5;
    p.Permittivity = 2.05f;
    p.ZeroCapacitance[7] = 33.5f;
    const auto pb = encodeProbeReference(p);
    const auto back = decodeProbeReference(pb.data());
    EXPECT_EQ(back.ProbeType, 5);
    EXPECT_EQ(back.Permittivity, 2.05f);
    EXPECT_EQ(back.ZeroCapacitance[7], 33.5f);
}

TEST(HubData, CheckWordAndValidity)
{
    HubDataV2 table;
    // A table with only its length set seals to the check word 0xFC00.
    table.setLength(512);
    table.seal();
    EXPECT_EQ(table.CheckWord(), 0xFC00);
    EXPECT_TRUE(table.isValid());

    table.setPointCount(2);
    table.setTankVolume(80.0f);
    table.setPoint(1, 4000, 65535);
    // An edit made after seal leaves the check word stale until seal runs again.
    EXPECT_FALSE(table.isValid());
    table.seal();
    EXPECT_TRUE(table.isValid());
    EXPECT_EQ(table.LevelCode(1), 4000);

    table.bytes[0] = 0xFF;  // a Length far past the table is summed over the 512 bytes only
    table.bytes[1] = 0xFF;
    EXPECT_FALSE(table.isValid());
    table.bytes[5] = 1;
    EXPECT_FALSE(table.isValid());  // major version 1
}

TEST(CommandFamily, ReplyLengthsDependOnTheForm)
{
    // The same command's reply is one byte longer in the KM form than in the short form.
    EXPECT_EQ(replyLength(READ_SOND_LEN, PayloadForm::Short), 5);
    EXPECT_EQ(replyLength(READ_SOND_LEN, PayloadForm::KM), 6);
    EXPECT_EQ(requestPayloadLength(SET_SOND_LEN, PayloadForm::KM), 2);
    EXPECT_EQ(replyLength(READ_PARAM, PayloadForm::Short), 22);
    EXPECT_EQ(replyLength(SET_HUB_DATA, PayloadForm::KM), 5);
    EXPECT_EQ(requestPayloadLength(SET_HUB_DATA, PayloadForm::KM), 33);
    // A code outside the command table has no known reply length.
    EXPECT_EQ(replyLength(0x99, PayloadForm::Short), std::nullopt);
    EXPECT_EQ(commandName(0x56), "SET_ADDR");
    EXPECT_TRUE(isAcknowledgedWrite(SET_TERMO_PARAM));
    EXPECT_FALSE(isAcknowledgedWrite(GET_TERMO_PARAM));
}
