/*
 * Checks the text each probe page field shows for a value.
 */
#include "src/lqtool/core/probe_texts.h"

#include <gtest/gtest.h>

using namespace lqtool;

TEST(ProbeTexts, PageFields)
{
    EXPECT_EQ(FFBitText(19), "10.0");
    EXPECT_EQ(SupplyText(12345), "12.345");
}
