/*
 * Drives ReportCommands' three exports (the workbook, the .odt report and the .wlp file) against a
 * protocol written into a temporary folder, with RecordingView standing in for the user interface.
 * Each test sets the answers the view will give (the auto-save question, the chosen file name, the
 * replace confirmation), runs a command, and then checks what was asked, what reached the disk,
 * which document went to the desktop and which messages appeared. The fixture writes the six-point
 * protocol before every test and switches the message language, putting it back on destruction.
 * Looping tests assign a fresh RecordingView to the same member on each pass rather than building
 * a new one, so the view the commands were constructed with is still the one the test reads.
 */
#include "tests/brindor/reports/report_fixture.h"

#include "src/brindor/protocol/protocol_text.h"
#include "src/brindor/reports/report_commands.h"
#include "src/brindor/texts/ui_texts.h"

#include "platform/spreadsheet/spreadsheet_reader.h"
#include "tests/support/document_text.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QXmlStreamReader>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>

namespace {

using brindor::ReportView;
using testsupport::TempDir;

// Answers the commands' questions as a test sets them and records what they showed.
class RecordingView : public ReportView {
public:
    // This is given back to every auto-save question. None plays a closed question, and the "on,
    // closed" case shows that nothing is written then.
    Answer answer = Answer::Yes;
    std::optional<QString> fileName;  // nothing: the save dialog is cancelled
    bool replace = true;

    // questions holds the auto-save question texts, proposed holds the initial names offered to
    // the save dialog, replaceAsked holds only paths that already existed, and messages holds
    // everything shown.
    QStringList questions, proposed, replaceAsked, messages;
    std::vector<std::string> opened;
    std::vector<platform::OpenOutcome> outcomes;  // the desktop answers when the test says
    // progressShown stays true once any show call has happened, while progressVisible drops again
    // on hide. Shown and not visible therefore means the progress appeared and was hidden again.
    bool progressShown = false;
    bool progressVisible = false;

    Answer askExportAutoSavePoints(const QString& text) override
    {
        questions << text;
        return answer;
    }
    QString askReportFileName(const QString& initial, const QString&) override
    {
        proposed << initial;
        return fileName.value_or(QString());
    }
    bool confirmReplace(const QString& path) override
    {
        // The path is recorded only when the file exists, so replaceAsked lists real replace
        // questions and not calls made for new names.
        if (std::filesystem::exists(path.toStdString()))
            replaceAsked << path;
        // A missing file always passes. An existing one passes only while replace is set, so
        // replace = false keeps old files but still lets new names through.
        return replace || !std::filesystem::exists(path.toStdString());
    }
    void showReportProgress(int, int) override { progressShown = progressVisible = true; }
    void hideReportProgress() override { progressVisible = false; }
    void showMessage(const QString& text) override { messages << text; }
    // The outcome is stored and not called. A test calls it later to play the desktop's answer
    // after the command has returned.
    void openDocument(const std::string& path, platform::OpenOutcome outcome) override
    {
        opened.push_back(path);
        outcomes.push_back(std::move(outcome));
    }
};

class ReportCommandsTest : public ::testing::Test {
protected:
    ReportCommandsTest() : commands(view)
    {
        brindor::LanguageIndex = 1;  // the messages' Russian texts
        testsupport::writeFile(dir.file("truck.bdx"), reportfixture::protocol(reportfixture::sixPoints()));
    }

    ~ReportCommandsTest() override { brindor::LanguageIndex = language; }

    QString path(const std::string& name) const { return QString::fromStdString(dir.file(name)); }
    QString protocol() const { return path("truck.bdx"); }
    // This counts rows downward from row 2 while column 8 holds a value and stops at the first
    // empty cell. A sheet that does not read gives 0.
    int workbookRows(const std::string& name) const
    {
        const auto sheet = platform::readFirstSheet(dir.file(name));
        int rows = 0;
        for (int r = 2; sheet && sheet->at(r, 8); ++r)
            ++rows;
        return rows;
    }

    // Members are initialised before the constructor body sets LanguageIndex, so this holds the
    // index from before the test. The destructor restores it.
    const int language = brindor::LanguageIndex;
    TempDir dir;
    RecordingView view;
    // It is declared after view, so view already exists when the commands are constructed with it.
    brindor::ReportCommands commands;
};

}  // namespace

TEST_F(ReportCommandsTest, TheWorkbookAsksForTheAutoSavePointsOnlyWhenAutoSaveIsOn)
{
    struct Case {
        const char* name;
        bool autoSaveOn;
        ReportView::Answer answer;
        int questions;
        int rows;  // -1: nothing written
    };
    // With sixPoints the two User Save points give 2 rows. Answering Yes takes in the auto-saved
    // and close-saved points as well, for all 6. No keeps 2, and a closed question writes nothing.
    const Case cases[] = {
        {"off", false, ReportView::Answer::Yes, 0, 2},
        {"on, Yes", true, ReportView::Answer::Yes, 1, 6},
        {"on, No", true, ReportView::Answer::No, 1, 2},
        {"on, closed", true, ReportView::Answer::None, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is removed so that each case's existence check sees only what that case wrote.
        std::filesystem::remove(dir.file("truck.xlsx"));
        view = RecordingView {};
        view.answer = c.answer;
        view.fileName = path("truck.xlsx");
        commands.exportWorkbook(protocol(), c.autoSaveOn, {});
        EXPECT_EQ(view.questions.size(), c.questions);
        EXPECT_EQ(std::filesystem::exists(dir.file("truck.xlsx")), c.rows >= 0);
        if (c.rows < 0)
            continue;
        EXPECT_EQ(workbookRows("truck.xlsx"), c.rows);
        // The dialog is offered the protocol's base name with .xlsx in the protocol's folder,
        // whatever name the view then returns.
        EXPECT_EQ(view.proposed, QStringList {path("truck.xlsx")});
        EXPECT_EQ(view.opened, std::vector<std::string> {dir.file("truck.xlsx")});
        EXPECT_TRUE(view.progressShown);
        EXPECT_FALSE(view.progressVisible);
        EXPECT_TRUE(view.messages.isEmpty());
    }
}

TEST_F(ReportCommandsTest, TheReportGoesWhereTheFitterChoseWithItsExtension)
{
    // The name is chosen without an extension, so the command must append .odt itself.
    view.fileName = path("report");
    commands.writeReport(protocol());
    EXPECT_EQ(view.proposed, QStringList {path("truck.odt")});
    ASSERT_EQ(view.opened, std::vector<std::string> {dir.file("report.odt")});
    // The title is looked for inside the zip's content.xml, in the language the fixture set.
    EXPECT_TRUE(testsupport::zipEntry(path("report.odt"), QStringLiteral("content.xml"))
                    .contains(QString::fromUtf8("Результаты тарирования.")));
    EXPECT_FALSE(view.progressVisible);
}

// The desktop tells only later whether an application took the document (xdg-open's exit).
TEST_F(ReportCommandsTest, ADocumentNoApplicationOpensIsNamedAsSavedOnceTheDesktopSaysSo)
{
    struct Case {
        const char* file;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"truck.xlsx", [&] { commands.exportWorkbook(protocol(), false, {}); }},
        {"report.odt", [&] { commands.writeReport(protocol()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        view = RecordingView {};
        view.fileName = path(c.file);
        c.run();
        EXPECT_TRUE(std::filesystem::exists(dir.file(c.file)));
        ASSERT_EQ(view.outcomes.size(), 1u);
        // Before the desktop answers, nothing is shown, even though the file is already on disk.
        EXPECT_TRUE(view.messages.isEmpty());
        // This plays the desktop reporting that no application took the file. Only now must the
        // saved-as message appear.
        view.outcomes[0](false);
        EXPECT_EQ(view.messages, QStringList {QString::fromUtf8("Файл сохранён: ") + path(c.file) +
                                              QString::fromUtf8("\nНе назначено приложение для открытия файлов этого типа.")});
    }
}

TEST_F(ReportCommandsTest, TheVigilFileIsWrittenAndNotOpened)
{
    view.fileName = path("unit.wlp");
    // The settings are the prefix "<", the suffix ">" and integer mode. The User Save points 0 and
    // 3 give 1234 with 10,50 litres as 1234:10, and 2345 with 20,00 as 2345:20.
    commands.exportVigil(protocol(), {QStringLiteral("<"), QStringLiteral(">"), true});
    EXPECT_EQ(testsupport::readFile(dir.file("unit.wlp")), "<1234:10:2345:20>");
    // The .wlp file is only written. Unlike the other two documents, it is never handed to the
    // desktop.
    EXPECT_TRUE(view.opened.empty());
    EXPECT_FALSE(view.progressVisible);
}

TEST_F(ReportCommandsTest, EachDocumentNamesThePointsItLeftOutAndThoseTakenAsAutoSaved)
{
    // Point 1 lacks its FilterN key, point 2's litres do not read as a number, and point 3 has no
    // Status_Save, so it counts as auto-saved.
    testsupport::writeFile(dir.file("truck.bdx"),
                           reportfixture::protocol({{0, "User Save", 1234, "0010,50"},
                                                    {1, "User Save", 1300, "0011,00", "FilterN"},
                                                    {2, "User Save", 1400, "12,5x"},
                                                    {3, "", 1500, "0013,00"}}));
    const QString told = QString::fromUtf8(
        "Точки протокола, у которых нет значения или значение не читается как число, не показаны на диаграмме и не "
        "вошли в документы:\nточка 1: нет FilterN\nточка 2: не число: liter\n"
        "Точки без Status_Save считаются автосохранёнными (Auto Save): 3.");
    struct Case {
        const char* file;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"truck.xlsx", [&] { commands.exportWorkbook(protocol(), false, {}); }},
        {"truck.odt", [&] { commands.writeReport(protocol()); }},
        {"truck.wlp", [&] { commands.exportVigil(protocol(), {QStringLiteral("<"), QStringLiteral(">"), true}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        view = RecordingView {};
        view.fileName = path(c.file);
        c.run();
        EXPECT_TRUE(std::filesystem::exists(dir.file(c.file)));
        EXPECT_EQ(view.messages, QStringList {told});
    }
    // Only point 0 remains: 1 and 2 are left out, and 3 is auto-saved, which the .wlp file never
    // takes.
    EXPECT_EQ(testsupport::readFile(dir.file("truck.wlp")), "<1234:10>");
}

TEST_F(ReportCommandsTest, NothingIsWrittenWithoutProtocolOnCancelOrWhenNotToReplace)
{
    // The names are sorted so the before-and-after comparison does not depend on directory order.
    const auto files = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    testsupport::writeFile(dir.file("old.xlsx"), "old");
    testsupport::writeFile(dir.file("old.odt"), "old");
    testsupport::writeFile(dir.file("old.wlp"), "old");
    const auto before = files();

    // No protocol: no question, no dialog.
    view.fileName = path("new");
    // With an empty protocol path, the commands stop before both the auto-save question and the
    // save dialog.
    commands.exportWorkbook(QString(), true, {});
    commands.exportVigil(QString(), {});
    EXPECT_TRUE(view.questions.isEmpty());
    EXPECT_TRUE(view.proposed.isEmpty());

    // Cancelled.
    view.fileName.reset();
    commands.exportWorkbook(protocol(), true, {});
    commands.writeReport(protocol());
    commands.exportVigil(protocol(), {});
    // One dialog is shown per command. The workbook's auto-save question is answered Yes, so the
    // dialog is still reached.
    EXPECT_EQ(view.proposed.size(), 3);

    // An existing file the fitter keeps.
    view.replace = false;
    view.fileName = path("old.xlsx");
    commands.exportWorkbook(protocol(), false, {});
    view.fileName = path("old.odt");
    commands.writeReport(protocol());
    view.fileName = path("old.wlp");
    commands.exportVigil(protocol(), {});
    EXPECT_EQ(view.replaceAsked, QStringList({path("old.xlsx"), path("old.odt"), path("old.wlp")}));
    // The folder is unchanged, so no temporary or partial file is left behind by a refused
    // replace.
    EXPECT_EQ(files(), before);
    for (const char* name : {"old.xlsx", "old.odt", "old.wlp"})
        EXPECT_EQ(testsupport::readFile(dir.file(name)), "old");
    EXPECT_TRUE(view.opened.empty());
    // Progress only starts once a file has been chosen and accepted, so none of these paths ever
    // shows it.
    EXPECT_FALSE(view.progressShown);
    EXPECT_TRUE(view.messages.isEmpty());
}

TEST_F(ReportCommandsTest, AFolderThatCannotBeWrittenGivesTheReasonAndNoFile)
{
    // A file where the folder should be stops even root.
    testsupport::writeFile(dir.file("folder"), "");
    struct Case {
        const char* name;
        std::function<void()> run;
        const char* file;
    };
    const Case cases[] = {
        {"workbook", [&] { commands.exportWorkbook(protocol(), false, {}); }, "folder/out.xlsx"},
        {"report", [&] { commands.writeReport(protocol()); }, "folder/out.odt"},
        {"VIGIL", [&] { commands.exportVigil(protocol(), {}); }, "folder/out.wlp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view = RecordingView {};
        // The extension is appended before the write fails, so the message names folder/out with
        // its extension.
        view.fileName = path("folder/out");
        c.run();
        EXPECT_EQ(view.messages, QStringList {QString::fromUtf8("Файл не записан: ") + path(c.file) + "\n" +
                                              std::strerror(ENOTDIR)});
        EXPECT_TRUE(view.opened.empty());
        // The progress is shown and then hidden again, even though the write fails.
        EXPECT_TRUE(view.progressShown);
        EXPECT_FALSE(view.progressVisible);
    }
    // The command does not turn the blocking file into a folder.
    EXPECT_FALSE(std::filesystem::is_directory(dir.file("folder")));
}

// On a full disk (here a file-size limit) Qt's .odt writer went on past the failed write and the
// report replaced the old one with an empty file: every document keeps the old file byte for byte.
TEST_F(ReportCommandsTest, ADocumentThatCannotBeWrittenOnAFullDiskKeepsTheOldFile)
{
    struct Case {
        const char* file;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"truck.xlsx", [&] { commands.exportWorkbook(protocol(), false, {}); }},
        {"truck.odt", [&] { commands.writeReport(protocol()); }},
        {"truck.wlp", [&] { commands.exportVigil(protocol(), {}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The old file is 5000 bytes, far above the 64-byte limit, so the write can only fail
        // partway and the old content must come back untouched.
        const std::string old(5000, 'o');
        testsupport::writeFile(dir.file(c.file), old);
        view = RecordingView {};
        view.fileName = path(c.file);
        {
            const testsupport::FileSizeLimit full(64);
            c.run();
        }
        EXPECT_TRUE(testsupport::readFile(dir.file(c.file)) == old) << "the old file was replaced";
        EXPECT_EQ(view.messages, QStringList {QString::fromUtf8("Файл не записан: ") + path(c.file) + "\n" +
                                              std::strerror(EFBIG)});
        EXPECT_TRUE(view.opened.empty());
    }
    // The four entries are truck.bdx and the three old documents.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 4) << "no temporary file left";
}

// A header text that ends in half a character (a field cut inside a surrogate pair, a code edited by
// hand) reads with U+FFFD in its place: the report's XML is whole, with every line after it, and the
// workbook holds the same text.
TEST_F(ReportCommandsTest, AHeaderTextEndingInHalfACharacterGivesWholeDocuments)
{
    // The value is long enough that the cut falls at its end. The coded characters are followed by
    // one more code, which is the half character the test is about.
    const QString company = QString::fromUtf8("Ж").repeated(340);
    const auto coded = [](const char* text) { return brindor::StrToUTF16(QString::fromUtf8(text)); };
    testsupport::writeFile(dir.file("truck.bdx"),
                           reportfixture::protocol(reportfixture::sixPoints(),
                                                   "CompanyName=" + brindor::StrToUTF16(company) + "#55357\n" +
                                                       "ProizvMashine=" + coded("MAN") + "\nNamberMashine=" +
                                                       coded("А123ВС") + "\nUpDown2=400\nNameUser=" +
                                                       coded("Иванов") + "\nFirma=" + coded("Петров") + "\n"));
    // This is what both documents must show for the company: the characters, then U+FFFD.
    const QString shown = company + QChar::ReplacementCharacter;

    view.fileName = path("truck.odt");
    commands.writeReport(protocol());
    ASSERT_EQ(view.opened, std::vector<std::string> {dir.file("truck.odt")});
    EXPECT_TRUE(view.messages.isEmpty());
    const QString content = testsupport::zipEntry(path("truck.odt"), QStringLiteral("content.xml"));
    // The reader runs to the end of the XML, so any malformed spot anywhere in content.xml sets
    // hasError.
    QXmlStreamReader xml(content);
    while (!xml.atEnd())
        xml.readNext();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(content.contains(QString::fromUtf8("Название компании: ") + shown));
    // Every header line after the broken field must still be there, which shows the text was not
    // cut short at it.
    for (const char* line : {"Производитель ТС: MAN", "Гос. номер ТС: А123ВС", "Объем бака: 400",
                             "Тарировку выполнил: Иванов", "Представитель заказчика: Петров"})
        EXPECT_TRUE(content.contains(QString::fromUtf8(line))) << line;

    view.fileName = path("truck.xlsx");
    commands.exportWorkbook(protocol(), false, {});
    ASSERT_EQ(view.opened.size(), 2u);
    // The workbook keeps its texts in the shared strings, and they must hold the same replaced
    // form.
    EXPECT_TRUE(testsupport::zipEntry(path("truck.xlsx"), QStringLiteral("xl/sharedStrings.xml")).contains(shown));
}

TEST_F(ReportCommandsTest, APrefixTheCodePageCannotHoldIsRefusedBeforeAnyDialog)
{
    view.fileName = path("unit");
    // This character has no form in the code page, so the command refuses with one message before
    // the save dialog is offered.
    commands.exportVigil(protocol(), {QString::fromUtf8("油"), {}, false});
    EXPECT_EQ(view.messages.size(), 1);
    EXPECT_TRUE(view.proposed.isEmpty());
    EXPECT_FALSE(std::filesystem::exists(dir.file("unit.wlp")));
}

TEST_F(ReportCommandsTest, AProtocolUpToTheLargestIndexExportsWhatTheSheetHolds)
{
    // Rows count from point index + 2: the point at 1048574 takes the sheet's last row, the ones
    // above it (up to the largest index) have none.
    const int largest = std::numeric_limits<int>::max();
    testsupport::writeFile(dir.file("truck.bdx"),
                           reportfixture::protocol({{0, "User Save", 1234, "0010,50"},
                                                    {1048574, "Auto Save", 1500},
                                                    {1048575, "Auto Save", 1600},
                                                    {largest - 1, "User Save", 2345, "0020,00"},
                                                    {largest, "Save Before Exit", 2345}}));
    view.fileName = path("truck.xlsx");
    commands.exportWorkbook(protocol(), true, {});
    ASSERT_EQ(view.messages.size(), 1);
    EXPECT_TRUE(view.messages[0].contains(QStringLiteral("1048576")) && view.messages[0].endsWith(QStringLiteral(": 3.")))
        << view.messages[0].toStdString();
    const auto sheet = platform::readFirstSheet(dir.file("truck.xlsx"));
    ASSERT_TRUE(sheet);
    // Point 0 sits at row 2, and point 1048574 sits at 1048574 + 2, the sheet's last row.
    EXPECT_TRUE(sheet->at(2, 8));
    EXPECT_TRUE(sheet->at(platform::kLastSheetRow, 8));

    view = RecordingView {};
    view.fileName = path("truck.odt");
    commands.writeReport(protocol());
    view.fileName = path("truck.wlp");
    commands.exportVigil(protocol(), {QStringLiteral("<"), QStringLiteral(">"), true});
    // Only the report is opened. The .wlp file is only written.
    EXPECT_EQ(view.opened, std::vector<std::string> {dir.file("truck.odt")});
    // The point at largest - 1 is the second User Save point, so it exports as 2345:20 beside
    // point 0.
    EXPECT_EQ(testsupport::readFile(dir.file("truck.wlp")), "<1234:10:2345:20>");
    // The row limit concerns only the workbook. The report and the .wlp file show no message.
    EXPECT_TRUE(view.messages.isEmpty());
}
