#include "tests/quarvel/devices/device_window_fixture.h"

#include "src/quarvel/devices/point_editor.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>

using namespace quarvel;

namespace {

using PointEditorTest = testsupport::DeviceWindowTest;

// The code N only shows which point is edited: a screen reader hears it is read-only, not merely
// greyed, and each edit is named by its label.
TEST_F(PointEditorTest, TheCodeIsReadOnlyToAScreenReaderAndEachEditIsNamedByItsLabel)
{
    TForm11& editor = *main.form11;
    editor.FormShow();
    const auto state = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->state(); };
    EXPECT_TRUE(editor.edCodeN->isReadOnly());
    EXPECT_TRUE(state(editor.edCodeN).readOnly);
    EXPECT_FALSE(state(editor.edFuelVolume).readOnly);
    for (const auto& [label, edit] : {std::pair {editor.Label1, editor.edCodeN}, {editor.Label2, editor.edFuelVolume}}) {
        EXPECT_EQ(label->buddy(), edit);
        EXPECT_FALSE(label->text().isEmpty());
        EXPECT_EQ(QAccessible::queryAccessibleInterface(edit)->text(QAccessible::Name), label->text());
    }
}

}  // namespace
