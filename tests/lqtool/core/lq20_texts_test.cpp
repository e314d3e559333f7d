/*
 * Loads the LQ20 texts and the device status texts from a language file through LoadTexts. The
 * tests check that an absent file yields the built-in defaults and that a present file is read
 * from the section its SELECTED key names.
 */
#include "src/lqtool/core/lq20_texts.h"
#include "src/lqtool/shared/lng_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using namespace lqtool;

TEST(Lq20Texts, MissingFileGivesEveryDefault)
{
    testsupport::TempDir dir;
    const LngFile lng(dir.file("LQ20_Install.lng"));
    Lq20Texts texts;
    StatusTexts status;
    LoadTexts(lng, texts, status);
    EXPECT_EQ(texts.cmd.msg_device_wrong, "Устройство не поддерживается программой");
    EXPECT_EQ(texts.msg_hub_data_len_wrong, "Неверная длина структуры HUB_DATA");
    EXPECT_EQ(texts.str_CmbMlPerBit[3], "1л/бит");
    EXPECT_EQ(status[StatusTexts::kPortClosed], "Порт закрыт");
    EXPECT_EQ(status[225], "Статус устройства: Низкая температура для записи в Flash");
}

TEST(Lq20Texts, ReadTheChosenSection)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("LQ20_Install.lng");
    // SELECTED names Russian, so the English value must not be taken.
    testsupport::writeFile(path, "[LANG]\nSELECTED=Russian\nLANG1=English\nLANG2=Russian\n"
                                 "[English]\nmsg_device_wrong=Device not supported\n"
                                 "[Russian]\nmsg_device_wrong=Не то устройство\nstr_enable=\nsta_device6=Молчит\n"
                                 "str_CmbBits2=14 bits\n");
    Lq20Texts texts;
    StatusTexts status;
    LoadTexts(LngFile(path), texts, status);
    EXPECT_EQ(texts.cmd.msg_device_wrong, "Не то устройство");
    EXPECT_EQ(texts.str_enable, "");  // present but empty
    // A key absent from the chosen section keeps its default.
    EXPECT_EQ(texts.str_disable, "Выкл");
    // Numbered keys fill arrays: str_CmbBits2 is index 2, and sta_device6 is status 6.
    EXPECT_EQ(texts.str_CmbBits[2], "14 bits");
    EXPECT_EQ(status[6], "Молчит");
}
