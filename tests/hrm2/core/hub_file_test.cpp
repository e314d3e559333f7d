/*
 * Checks exporting and importing a hub image file through the session. It checks the written
 * file's name, size and bytes, and that a failed write leaves the previous file untouched and
 * reports why. Each kind of broken file must be refused with its own message and change nothing.
 * Reserved bytes and flag bits the page does not edit must pass unchanged through an import and a
 * second export.
 */
#include "tests/hrm2/core/session_bench.h"

#include "platform/byte_order.h"
#include "src/hrm2/core/hub_file.h"
#include "tests/support/file_size_limit.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

using namespace hrm2;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// A session whose blocks came from a hub with one sensor, its reserved bytes and the flag bits
// the page leaves alone set.
struct FileBench : SessionBench {
    FileBench() : SessionBench(HubBench::config(115200, 1, {{2, 12, 0}}))
    {
        // Marks bytes that the page never edits, so that their survival can be seen after the
        // round trip.
        hub().withState([](sim::Hrm2Hub::State& s) {
            s.settings[8] = 0x5A;               // reserved
            s.settings[16 + 2] |= 0xA0;         // slot 0's flag bits 4-7
            s.settings[2] |= 0x80;              // a flag bit of the block
            s.data[8] = 0x77;                   // reserved
            // The check word at data offset 2 is rebuilt so the 16-bit words up to the byte length
            // at offset 0 sum to zero. With that word zeroed, a sum of 0x1234 stores 0xEDCC, and
            // 0x1234 + 0xEDCC wraps to 0.
            platform::putU16(&s.data[2], 0);
            uint16_t sum = 0;
            for (size_t at = 0; at < platform::getU16(&s.data[0]); at += 2)
                sum = static_cast<uint16_t>(sum + platform::getU16(&s.data[at]));
            platform::putU16(&s.data[2], static_cast<uint16_t>(-sum));
        });
        connect();
        // Reading the hub loads both blocks into the session, and the exports below are made from
        // them.
        EXPECT_TRUE(session.HubRead());
    }
    std::string file(const char* name) { return dir.file(name); }
};

}  // namespace

TEST(HubFile, ExportWritesTheImageUnderItsName)
{
    FileBench bench;
    // A name without an extension gets .hbd; a name ending in .bin keeps it.
    const std::pair<const char*, const char*> names[] = {{"hub", "hub.hbd"}, {"hub.bin", "hub.bin"}};
    for (const auto& [chosen, written] : names) {
        bench.view.fileToSave = bench.file(chosen);
        bench.session.ExportHubFile();
        EXPECT_TRUE(bench.view.errors().empty());
        const std::string bytes = readFile(bench.file(written));
        ASSERT_EQ(bytes.size(), 4156u) << chosen;
        EXPECT_EQ(bytes.substr(0, 8), std::string("HRM2\x00\x01\x00\x00", 8));
        EXPECT_EQ(bytes, HbdFileBytes(bench.session.blocks()));
    }
    // A folder that is not there: the open error, and no file.
    bench.view.fileToSave = bench.file("missing/hub.hbd");
    bench.session.ExportHubFile();
    EXPECT_EQ(bench.view.errors(), std::vector<std::string> {"Ошибка открытия файла"});
    EXPECT_FALSE(std::filesystem::exists(bench.file("missing")));
}

// On a full disk (here a file-size limit) the file saved before stays byte for byte, and the
// fitter learns which file and why.
TEST(HubFile, AnExportThatCannotBeWrittenKeepsTheOldFileAndSaysWhy)
{
    FileBench bench;
    const std::string path = bench.file("hub.hbd");
    const std::string old(5000, 'o');
    writeFile(path, old);
    bench.view.fileToSave = path;
    {
        // A 1024-byte file-size limit, lifted when the scope closes, makes writing the 4156-byte
        // image fail with EFBIG.
        const testsupport::FileSizeLimit full(1024);
        bench.session.ExportHubFile();
    }
    // The 5000-byte old file is compared whole, so a file that was shortened or partly overwritten
    // also fails.
    EXPECT_TRUE(readFile(path) == old) << "the old file was replaced";
    EXPECT_EQ(bench.view.errors(),
              std::vector<std::string> {"Ошибка записи в файл: " + path + "\n" + std::strerror(EFBIG)});
}

TEST(HubFile, ImportRefusesBrokenFilesAndChangesNothing)
{
    FileBench bench;
    bench.view.fileToSave = bench.file("good.hbd");
    bench.session.ExportHubFile();
    const std::string good = readFile(bench.file("good.hbd"));
    struct Case {
        const char* what;
        std::function<void(std::string&)> spoil;
        const char* refusal;
    };
    // Each spoiled copy of a good export must be refused with its own message; the magic case also
    // changes a version byte to show that the magic is judged first.
    const Case cases[] = {
        {"4,155 bytes", [](std::string& f) { f.pop_back(); }, "Ошибка чтения файла"},
        {"another magic, before the version", [](std::string& f) {
             f[3] = '3';
             f[5] = 2;
         }, "Неверный формат файла"},
        {"version 257", [](std::string& f) { f[4] = 1; }, "Версия файла не поддерживается программой"},
        {"length 4001", [](std::string& f) { platform::putU16(reinterpret_cast<uint8_t*>(&f[120]), 4001); },
         "Неверная длина структуры HUB_DATA"},
        {"check word", [](std::string& f) { f[120 + 20] ^= 1; }, "Неверная CRC структуры HUB_DATA"},
    };
    // Blocks and a tare point taken before the attempts; each refused import must leave them
    // unchanged, show no page and keep SettingsModified false.
    const HubBlocks before = bench.session.blocks();
    const TarePoint point = bench.session.tables()[0][1];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = good;
        c.spoil(file);
        writeFile(bench.file("bad.hbd"), file);
        bench.view.fileToOpen = bench.file("bad.hbd");
        // Clearing the view keeps each case's errors apart from those of the case before.
        bench.view.clear();
        bench.session.ImportHubFile();
        EXPECT_EQ(bench.view.errors(), std::vector<std::string> {c.refusal});
        EXPECT_TRUE(bench.view.texts("show page").empty());
        EXPECT_EQ(bench.session.blocks().settings.bytes, before.settings.bytes);
        EXPECT_EQ(bench.session.blocks().data.bytes, before.data.bytes);
        EXPECT_EQ(bench.session.tables()[0][1].code, point.code);
        EXPECT_FALSE(bench.session.SettingsModified());
    }
    bench.view.clear();
    bench.view.fileToOpen = bench.file("no-such.hbd");
    bench.session.ImportHubFile();
    // A file that cannot be opened gives the open error, which differs from the read error of a
    // short file.
    EXPECT_EQ(bench.view.errors(), std::vector<std::string> {"Ошибка открытия файла"});
}

TEST(HubFile, ReservedBytesGoThroughImportAndExport)
{
    FileBench bench;
    bench.view.fileToSave = bench.file("first.hbd");
    bench.session.ExportHubFile();
    const std::string first = readFile(bench.file("first.hbd"));

    // Another session, another hub: the import brings the file's bytes, and so does its export.
    SessionBench other;
    other.view.fileToOpen = bench.file("first.hbd");
    other.session.ImportHubFile();
    EXPECT_TRUE(other.view.errors().empty());
    // Unlike the refused imports above, a good import marks the settings modified, and the page
    // shows the file's sensor at address 2.
    EXPECT_TRUE(other.session.SettingsModified());
    EXPECT_EQ(other.view.page.slots[0].address, 2);
    EXPECT_EQ(other.session.blocks().settings.bytes[8], 0x5A);
    EXPECT_EQ(other.session.blocks().settings.bytes[18] & 0xF0, 0xA0);
    EXPECT_EQ(other.session.blocks().settings.Flags() & 0x80, 0x80);
    EXPECT_EQ(other.session.blocks().data.bytes[8], 0x77);
    other.view.fileToSave = other.dir.file("second.hbd");
    other.session.ExportHubFile();
    // The second export equals the first byte for byte, reserved bytes and flag bits included.
    EXPECT_EQ(readFile(other.dir.file("second.hbd")), first);
}
