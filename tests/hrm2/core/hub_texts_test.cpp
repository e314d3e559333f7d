/*
 * Checks that LoadHubTexts fills Hrm2Texts and the status texts, key by key over built-in
 * defaults, from the language-file section named by SELECTED.
 */
#include "src/hrm2/core/hub_texts.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using namespace hrm2;

TEST(HubTexts, LanguageFileReplacesTheDefaultsByKey)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("HRM2_Install.lng");
    // The first pass has no file. In the second pass, keys absent from the file, such as the port
    // error and status 229, keep their defaults.
    for (const bool withFile : {false, true}) {
        SCOPED_TRACE(withFile);
        if (withFile)
            testsupport::writeFile(path, "[LANG]\nSELECTED=English\n[English]\nmsg_wrong_tank_volume_dev3=Bad volume%c3\n"
                                         "sta_port_closed=Port closed\nmsg_file_read_error=\nstr_cmb_dev_type4=Other\n");
        Hrm2Texts texts;
        lqtool::StatusTexts status = HubStatusTexts();
        LoadHubTexts(lqtool::LngFile(path), texts, status);
        // A key ending in a digit fills that index of an array text, and %c is kept as written.
        EXPECT_EQ(texts.msg_wrong_tank_volume_dev[3], withFile ? "Bad volume%c3" : "Неверный объем бака%cУстройство 3");
        EXPECT_EQ(status[lqtool::StatusTexts::kPortClosed], withFile ? "Port closed" : "Статус порта: Порт закрыт");
        // An empty value replaces the default with empty text.
        EXPECT_EQ(texts.msg_file_read_error, withFile ? "" : "Ошибка чтения файла");
        EXPECT_EQ(status[lqtool::StatusTexts::kPortError], "Статус порта: Ошибка открытия");
        EXPECT_EQ(status[229], "Статус устройства: Хаб активен");
        EXPECT_EQ(texts.msg_error_open_port, "Ошибка открытия порта COM%d");
        EXPECT_EQ(texts.str_cmb_dev_type[4], withFile ? "Other" : "Другие");
        EXPECT_EQ(texts.Absolut[4], "10 л/бит");
    }
}
