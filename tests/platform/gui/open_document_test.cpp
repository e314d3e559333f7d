#include "platform/gui/open_document.h"

#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>

#include <QObject>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

namespace {

using testsupport::waitUntil;

// A desktop whose xdg-open is a script of the test's, alone on PATH, run in the test's folder; it
// notes the file it was given in "offered". An empty script: no xdg-open at all.
class FakeDesktop {
public:
    explicit FakeDesktop(const std::string& script)
    {
        if (!script.empty()) {
            const std::string program = dir.file("xdg-open");
            testsupport::writeFile(program,
                                   "#!/bin/sh\ncd '" + dir.path().string() + "'\necho \"$1\" > offered\n" + script + "\n");
            std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        }
        setenv("PATH", dir.path().c_str(), 1);
    }
    ~FakeDesktop() { setenv("PATH", previousPath.c_str(), 1); }
    FakeDesktop(const FakeDesktop&) = delete;
    FakeDesktop& operator=(const FakeDesktop&) = delete;

    testsupport::TempDir dir;
    const std::string previousPath = std::getenv("PATH");
};

}  // namespace

TEST(OpenDocument, TheOutcomeIsXdgOpensExitStatus)
{
    struct Case {
        const char* name;
        const char* script;
        bool opened;
    };
    const Case cases[] = {
        {"an application took it", "exit 0", true},
        {"no method available", "exit 4", false},
        {"no xdg-open", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDesktop desktop(c.script);
        QObject window;
        std::optional<bool> outcome;
        platform::openDocument(QStringLiteral("/home/fitter/Protocol 1.xlsx"), &window,
                               [&](bool opened) { outcome = opened; });
        ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
        EXPECT_EQ(*outcome, c.opened);
        if (*c.script) {
            EXPECT_EQ(testsupport::readFile(desktop.dir.file("offered")), "/home/fitter/Protocol 1.xlsx\n");
        }
    }
}

// xdg-open may last as long as the application it starts: the window never waits for it, and a
// window closed meanwhile hears nothing.
TEST(OpenDocument, TheWindowGoesOnWhileTheOpenerRunsAndAClosedOneHearsNothing)
{
    FakeDesktop desktop("while [ ! -e go ]; do /bin/sleep 0.01; done\nexit 4");
    QObject window;
    auto closed = std::make_unique<QObject>();
    std::optional<bool> outcome;
    bool closedHeard = false;
    platform::openDocument(QStringLiteral("a.xlsx"), &window, [&](bool opened) { outcome = opened; });
    platform::openDocument(QStringLiteral("b.xlsx"), closed.get(), [&](bool) { closedHeard = true; });
    closed.reset();
    EXPECT_TRUE(testsupport::staysTrueFor([&] { return !outcome; }, std::chrono::milliseconds(200)));

    testsupport::writeFile(desktop.dir.file("go"), "");
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    EXPECT_FALSE(*outcome);
    EXPECT_TRUE(testsupport::staysTrueFor([&] { return !closedHeard; }, std::chrono::milliseconds(300)));
}
