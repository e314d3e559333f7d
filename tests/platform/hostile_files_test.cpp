// Every reader of a file the fitter or the start-up folder supplies, given what is no file of its
// kind: each must come back at once with what it gives for a missing file, or its refusal.
#include "platform/ini_file.h"
#include "platform/regular_file.h"
#include "platform/settings/checked_settings.h"
#include "platform/spreadsheet/spreadsheet_reader.h"
#include "src/brindor/protocol/protocol_file.h"
#include "src/brindor/settings/settings_store.h"
#include "src/hrm2/core/hub_file.h"
#include "src/loader/core/module_file.h"
#include "src/lqtool/core/work_sheet.h"
#include "src/lqtool/shared/lng_file.h"
#include "src/lqtool/shared/uart_settings_file.h"
#include "src/quarvel/lang/caption_table.h"
#include "src/quarvel/lang/translation_file.h"
#include "src/quarvel/record/protocol_file.h"
#include "tests/support/hostile_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sys/stat.h>

namespace {

using testsupport::Hostile;
using testsupport::nameOf;

// A reader under the name it reads, and whether it came back as for a missing file or refused.
struct Reader {
    // Label that names the reader in failure messages.
    const char* what;
    // Name the file takes in the temporary folder, of the kind the reader expects.
    const char* fileName;
    // Returns true when the reader gives its missing-file result or its refusal; it takes the
    // folder as well as the path because the autosave loader is given the folder.
    std::function<bool(const testsupport::TempDir& dir, const std::string& path)> treatsAsAbsent;
};

// Built once on first call as a function-local static and reused by every loop pass.
const std::vector<Reader>& readers()
{
    static const std::vector<Reader> all = {
        {"LQ20 language file", "LQ20_Install.lng",
         [](const auto&, const std::string& path) {
             const lqtool::LngFile lng(path);
             // The missing-file result: English selected, no languages, and Text falling back to
             // its default.
             return lng.Selected() == "English" && lng.Languages().empty() && lng.Text("msg", "def") == "def";
         }},
        {"HRM2 settings file", "HRM2_Install.ini",
         [](const auto&, const std::string& path) {
             const lqtool::UartSettings s = lqtool::ReadUartSettings(path);
             // Expected without a file: the default port, 19200 baud and address 1.
             return s.NUM == lqtool::kDefaultPort && s.BAUD == 19200 && s.ADDR == 1;
         }},
        {"LQ protocol sheet", "sheet.bd2",
         [](const auto&, const std::string& path) { return lqtool::ReadWorkSheet(path) == lqtool::WorkSheet {}; }},
        {"Brindor settings", "Brindor.ini",
         [](const auto&, const std::string& path) {
             const brindor::SettingsStore store(QString::fromStdString(path));
             const brindor::MainFormSettings s = store.readMainForm();
             // Zeroed form fields and the caller's default 1 for Save show that nothing was read.
             return s.Form1_Top == 0 && s.View == 0 && !s.RTS && s.vallatguage == 0 &&
                    store.value(brindor::settings::AvtoSave, "Save", 1).toInt() == 1;
         }},
        {"settings store", "Quarvel.ini",
         [](const auto&, const std::string& path) {
             const platform::CheckedSettings store(QString::fromStdString(path));
             // The default 148 coming back means no value came from the file.
             return store.value("FormPosition/Top", 148).toInt() == 148;
         }},
        {"FMS parameter file", "FMSParameter.ini",
         [](const auto&, const std::string& path) {
             // Without a file the reader gives the eight items 0 to 7.
             return brindor::readFmsCalcParamItems(path) == QStringList {"0", "1", "2", "3", "4", "5", "6", "7"};
         }},
        {"Brindor protocol", "protocol.bdx",
         [](const auto&, const std::string& path) {
             // Anything that fails to read as a protocol counts, so isProtocol must be false.
             return !brindor::ProtocolFile(QString::fromStdString(path)).isProtocol();
         }},
        {"translation file", "Translator.ini",
         [](const auto&, const std::string& path) {
             using quarvel::lang::Language;
             const auto texts = quarvel::lang::readCaptionTexts(Language::English, path);
             // Caption 5 must equal the built-in English text, so the file contributed nothing
             // there.
             return texts[5] == quarvel::lang::builtinCaption(5, Language::English);
         }},
        {"workbook", "table.xlsx",
         [](const auto&, const std::string& path) {
             // refused for what the path is, before the reader sees a byte of it
             platform::SheetFailure failure;
             // Either refusal passes: the path cannot be read, or it is refused by its size, as a
             // huge sparse file may be.
             return !platform::readFirstSheet(path, &failure) &&
                    (failure.refusal() == platform::SheetRefusal::CannotRead ||
                     failure.reason == platform::SheetReason::FileTooLarge);
         }},
        {"Quarvel protocol", "points.qvrn",
         [](const auto&, const std::string& path) {
             auto record = std::make_unique<quarvel::CalibrationProtocol>();
             // RowCount is set beforehand and must still be 7 afterwards, so a failed load leaves
             // the record as it was.
             record->RowCount = 7;
             return quarvel::LoadProtocolFile(*record, QString::fromStdString(path)) != quarvel::ProtocolLoad::Loaded &&
                    record->RowCount == 7;
         }},
        {"Quarvel autosave", "Temp.qvrn",
         [](const testsupport::TempDir& dir, const auto&) {
             auto record = std::make_unique<quarvel::CalibrationProtocol>();
             record->RowCount = 7;
             // This loader gets the folder, not the path; the hostile object is made as Temp.qvrn
             // inside that folder.
             return quarvel::LoadTempProtocol(*record, QString::fromStdString(dir.path().string())) !=
                        quarvel::ProtocolLoad::Loaded &&
                    record->RowCount == 7;
         }},
        {"hub file", "hub.hbd",
         [](const auto&, const std::string& path) {
             // The std::string alternative of the result is taken as the refusal.
             return std::holds_alternative<std::string>(hrm2::ReadHbdFile(path, hrm2::Hrm2Texts {}));
         }},
        {"module file", "app.q25",
         [](const auto&, const std::string& path) {
             std::vector<uint8_t> records;
             // A nonzero return with no records gathered counts as refusal.
             return loader::readModuleFile(path, records) != 0 && records.empty();
         }},
    };
    return all;
}

}  // namespace

// Every hostile kind against every reader, each pair in its own fresh folder.
TEST(HostileFiles, EveryReaderTreatsWhatIsNoFileOfItsKindAsAbsent)
{
    for (const Hostile kind : {Hostile::Fifo, Hostile::LinkToDevZero, Hostile::HugeSparseFile, Hostile::Folder}) {
        for (const Reader& reader : readers()) {
            testsupport::TempDir dir;
            const std::string path = dir.file(reader.fileName);
            // First the missing-file baseline, which proves the lambda's checks match the reader's
            // result for no file; then the same check must pass on the hostile object.
            EXPECT_TRUE(reader.treatsAsAbsent(dir, path)) << reader.what << ", missing";
            testsupport::makeHostile(kind, path);
            EXPECT_TRUE(reader.treatsAsAbsent(dir, path)) << reader.what << ", " << nameOf(kind);
        }
    }
}

// A write over a refused file would leave one program's values where the file's contents were.
TEST(HostileFiles, NoStoreWritesOverARefusedFile)
{
    // A store that tries to write over a hostile path; writes is true when it reports a write.
    struct Writer {
        const char* what;
        std::function<bool(const std::string& path)> writes;  // true when it reports a write
    };
    const Writer writers[] = {
        {"ini file", [](const std::string& path) { return lqtool::WriteUartSettings(path, lqtool::UartSettings {}); }},
        {"settings store",
         [](const std::string& path) {
             platform::CheckedSettings store(QString::fromStdString(path));
             store.setValue("FormPosition/Top", 1);
             std::string reason;
             // A failed save counts as a refusal only when it gives a reason; false with an empty
             // reason counts as a write.
             return store.save(&reason) || reason.empty();
         }},
        {"Brindor settings",
         [](const std::string& path) {
             brindor::SettingsStore store(QString::fromStdString(path));
             store.setValue(brindor::settings::AvtoSave, "Save", 0);
             store.writeMainForm(brindor::MainFormSettings {});
             // The value set stays in memory for the run even though the file is refused.
             EXPECT_EQ(store.value(brindor::settings::AvtoSave, "Save", 1).toInt(), 0) << "kept for the run";
             return false;  // the store reports nothing: only the file tells
         }},
    };
    for (const Hostile kind : {Hostile::Fifo, Hostile::LinkToDevZero, Hostile::HugeSparseFile, Hostile::Folder}) {
        for (const Writer& writer : writers) {
            SCOPED_TRACE(std::string(writer.what) + ", " + nameOf(kind));
            testsupport::TempDir dir;
            const std::string path = dir.file("settings.ini");
            testsupport::makeHostile(kind, path);
            // Identity of the hostile object before the write; it must still be the object at the
            // path afterwards.
            const struct stat before = testsupport::identityOf(path);
            EXPECT_FALSE(writer.writes(path));
            EXPECT_TRUE(testsupport::sameFile(testsupport::identityOf(path), before));
        }
    }
}

// Reads /proc/self/maps, whose reported size is 0, under a limit of 1 << 24 = 16777216 bytes.
TEST(HostileFiles, ReadsAFileWhoseSizeSaysNothing)
{
    // /proc gives its files the size 0; the read takes what they hold, up to the limit.
    const auto maps = platform::readRegularFile("/proc/self/maps", size_t {1} << 24);
    ASSERT_TRUE(maps);
    // A line break in the result shows that bytes were read despite the size of 0.
    EXPECT_NE(maps->find("\n"), std::string::npos);
    // Value-initialised, then set through the out-parameter by the refused read.
    platform::FileRefusal refusal {};
    // The test counts on the maps content being longer than 16 bytes, so the read must be refused
    // as TooLarge.
    EXPECT_FALSE(platform::readRegularFile("/proc/self/maps", 16, &refusal));
    EXPECT_EQ(refusal, platform::FileRefusal::TooLarge);
}
