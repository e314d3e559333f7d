/*
 * Checks how a UART speed is packed into bits 2 to 4 of a settings byte. uartSpeedIndex maps a
 * baud rate to a table index, withSpeedIndex stores index + 1 in those bits, and speedIndexIn and
 * speedIn read it back.
 */
#include "src/protocols/sensor/uart_speed.h"

#include <gtest/gtest.h>

using namespace sensor;

TEST(UartSpeed, EachSpeedGoesIntoBitsTwoToFourAsItsIndexPlusOneAndBackLeavingTheOtherBits)
{
    const struct {
        uint32_t baud;
        uint8_t code;
    } cases[] = {{2400, 1}, {4800, 2}, {9600, 3}, {19200, 4}, {38400, 5}, {57600, 6}, {115200, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.baud);
        const int index = uartSpeedIndex(c.baud);
        for (const uint8_t others : {uint8_t {0x00}, uint8_t {0xE3}}) {
            // The field is set to all ones first, to show it is overwritten rather than OR-ed. For
            // 9600, 0xE3 | (3 << 2) gives 0xEF.
            const uint8_t byteA = withSpeedIndex(static_cast<uint8_t>(others | kUartSpeedMask), index);
            EXPECT_EQ(byteA, others | (c.code << 2));
            EXPECT_EQ(speedIndexIn(byteA), index);
            EXPECT_EQ(speedIn(byteA), c.baud);
        }
    }
}

TEST(UartSpeed, CodeZeroAndASpeedOutsideTheTableMeanNoneChosen)
{
    EXPECT_EQ(speedIndexIn(0xE3), -1);
    EXPECT_EQ(speedIn(0xE3), std::nullopt);
    for (const uint32_t baud : {0u, 1200u, 14400u, 56000u}) {
        SCOPED_TRACE(baud);
        EXPECT_EQ(uartSpeedIndex(baud), -1);
        // Index −1 clears the field, so 0xFF becomes 0xE3.
        EXPECT_EQ(withSpeedIndex(0xFF, uartSpeedIndex(baud)), 0xE3);
    }
}
