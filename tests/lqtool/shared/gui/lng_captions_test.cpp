/*
 * Checks that ApplyLngCaptions gives labels, push buttons, check boxes, tab pages, menus and menu
 * actions the text stored under their object name in the selected language section. Radio buttons,
 * tool buttons, line edits and keys with an empty value keep the form's own text. It also checks
 * that FillLanguageList lists the LANGn entries and selects the SELECTED one, or nothing when it
 * is not listed, without emitting index changes.
 */
#include "src/lqtool/shared/gui/lng_captions.h"
#include "src/lqtool/shared/lng_file.h"
#include "tests/support/temp_dir.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace lqtool;

namespace {

// Creates a T with its caption and the form as parent, names it after its language key and adds it
// to the form's layout, which must already be set because layout() otherwise gives null.
template <typename T>
T* addControl(QWidget* parent, const char* name, const char* text)
{
    auto* w = new T(QString::fromUtf8(text), parent);
    w->setObjectName(QString::fromUtf8(name));
    parent->layout()->addWidget(w);
    return w;
}

}  // namespace

TEST(LngCaptions, OnlyCaptionKindsTakeTheirText)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("tool.lng");
    // The selected English section holds one key per control; Empty1 has an empty value, which is
    // expected to leave its button's text alone.
    testsupport::writeFile(path, "[LANG]\nSELECTED=English\n[English]\nLabel1=label\nButton1=button\nCheck1=check\n"
                                 "Radio1=radio\nTool1=tool\nEdit1=edit\nPage1=page\nMenu1=menu\nItem1=item\n"
                                 "Empty1=\n");
    QWidget form;
    form.setLayout(new QVBoxLayout);
    auto* label = addControl<QLabel>(&form, "Label1", "Л");
    auto* button = addControl<QPushButton>(&form, "Button1", "К");
    auto* check = addControl<QCheckBox>(&form, "Check1", "Ф");
    auto* radio = addControl<QRadioButton>(&form, "Radio1", "Р");
    auto* empty = addControl<QPushButton>(&form, "Empty1", "Пусто");
    auto* edit = new QLineEdit(QStringLiteral("П"), &form);
    edit->setObjectName(QStringLiteral("Edit1"));
    auto* tool = new QToolButton(&form);
    tool->setObjectName(QStringLiteral("Tool1"));
    tool->setText(QStringLiteral("▲"));
    auto* tabs = new QTabWidget(&form);
    // The page has no parent until addTab takes it, and the tab's text is expected to come from
    // the page's key, Page1.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Page1"));
    tabs->addTab(page, QStringLiteral("Стр"));
    auto* menu = new QMenu(QStringLiteral("Меню"), &form);
    menu->setObjectName(QStringLiteral("Menu1"));
    QAction* item = menu->addAction(QStringLiteral("Пункт"));
    item->setObjectName(QStringLiteral("Item1"));

    ApplyLngCaptions(&form, LngFile(path));
    EXPECT_EQ(label->text(), "label");
    EXPECT_EQ(button->text(), "button");
    EXPECT_EQ(check->text(), "check");
    EXPECT_EQ(tabs->tabText(0), "page");
    EXPECT_EQ(menu->title(), "menu");
    EXPECT_EQ(item->text(), "item");
    // These keep the form's texts.
    EXPECT_EQ(radio->text(), "Р");
    EXPECT_EQ(tool->text(), "▲");
    EXPECT_EQ(edit->text(), "П");
    EXPECT_EQ(empty->text(), "Пусто");
}

TEST(LngCaptions, LanguageListSelectsTheChosenOneOrNone)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("tool.lng");
    QComboBox list;
    int changes = 0;
    // Counts index changes, so the check at the end shows that neither fill emitted one, even
    // though the selection moves from 1 to -1.
    QObject::connect(&list, &QComboBox::currentIndexChanged, [&] { ++changes; });
    const std::pair<const char*, int> cases[] = {{"Russian", 1}, {"Deutsch", -1}};
    for (const auto& [selected, index] : cases) {
        testsupport::writeFile(path, std::string("[LANG]\nSELECTED=") + selected + "\nLANG1=English\nLANG2=Russian\n");
        FillLanguageList(&list, LngFile(path));
        // Still two items on the second pass, so a fill replaces the list rather than adding to
        // it.
        EXPECT_EQ(list.count(), 2);
        EXPECT_EQ(list.currentIndex(), index) << selected;
    }
    EXPECT_EQ(changes, 0);
}
