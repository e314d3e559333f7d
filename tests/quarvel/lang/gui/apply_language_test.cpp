/*
 * Checks that setCaptions writes table texts into each kind of named control and skips the subtree
 * passed as foreign. Also checks that fillCaptionTable without a language leaves the table as it
 * was.
 */
#include "src/quarvel/lang/gui/apply_language.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace quarvel::lang;

namespace {

template <typename T>
T* named(T* control, const char* name)
{
    // Sets the object name that setCaptions looks controls up by, and returns the control so it
    // can be created and named in one expression.
    control->setObjectName(QLatin1String(name));
    return control;
}

QString english(int entry) { return builtinCaption(entry, Language::English); }

}  // namespace

// Each kind of control shows its caption where it shows text; a name no control carries is
// skipped, and a control inside a foreign window keeps its own caption.
TEST(SetCaptions, CaptionsEachKindOfControlByNameAndLeavesForeignOnes)
{
    testsupport::TempDir folder;  // no translation file: the built-in texts
    fillCaptionTable(Language::English, folder.path().string());

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new QMenuBar(&window);
    QMenu* menu = named(bar->addMenu(QStringLiteral("?")), "N1");
    QAction* item = named(menu->addAction(QStringLiteral("?")), "N3");
    auto* group = named(new QGroupBox(QStringLiteral("?")), "cpFindDevise");
    auto* tabs = new QTabWidget;
    auto* page = named(new QWidget, "cpTypeDevise");
    tabs->addTab(page, QStringLiteral("?"));
    auto* button = named(new QPushButton(QStringLiteral("?")), "bbExportToExel");
    auto* box = named(new QCheckBox(QStringLiteral("?")), "cbFMSScale");
    auto* label = named(new QLabel(QStringLiteral("?")), "lbSN");
    auto* foreign = new QWidget;
    // This label shares the name lbSN with label, so only the foreign argument keeps it from being
    // captioned.
    auto* foreignLabel = named(new QLabel(QStringLiteral("its own"), foreign), "lbSN");
    for (QWidget* w : {static_cast<QWidget*>(bar), static_cast<QWidget*>(group), static_cast<QWidget*>(tabs),
                       static_cast<QWidget*>(button), static_cast<QWidget*>(box), static_cast<QWidget*>(label), foreign})
        layout->addWidget(w);

    // noSuchControl matches nothing and must be skipped without error; each other row pairs a
    // control name with an entry.
    const CaptionAssignment captions[] = {{"N1", 215}, {"N3", 4},  {"cpFindDevise", 17}, {"cpTypeDevise", 18},
                                          {"bbExportToExel", 25}, {"cbFMSScale", 16}, {"lbSN", 20}, {"noSuchControl", 21}};
    setCaptions(&window, captions, foreign);

    EXPECT_EQ(menu->title(), english(215));
    EXPECT_EQ(item->text(), english(4));
    EXPECT_EQ(group->title(), english(17));
    // The page's caption goes to its tab text, since a plain widget shows no text of its own.
    EXPECT_EQ(tabs->tabText(0), english(18));
    EXPECT_EQ(button->text(), english(25));
    EXPECT_EQ(box->text(), english(16));
    EXPECT_EQ(label->text(), english(20));
    EXPECT_EQ(foreignLabel->text(), QStringLiteral("its own"));
}

// A fill names its language; none leaves the table as it is.
TEST(FillCaptionTable, TakesTheLanguageGivenAndWithoutOneKeepsTheTable)
{
    testsupport::TempDir folder;
    fillCaptionTable(Language::Ukrainian, folder.path().string());
    EXPECT_EQ(captionTable().language(), Language::Ukrainian);
    EXPECT_EQ(captionTable().Caption(25), builtinCaption(25, Language::Ukrainian));

    // Passing nullopt changes neither the language nor the texts.
    fillCaptionTable(std::nullopt, folder.path().string());
    EXPECT_EQ(captionTable().language(), Language::Ukrainian);
    EXPECT_EQ(captionTable().Caption(25), builtinCaption(25, Language::Ukrainian));
}
