/*
 * Builds the widgets of the "Тарирование" group with their object names and design defaults
 * (sensitivity 1, portion 10), then lays them out either as a form column or as one row. The group
 * handles no clicks itself; the owner reads the fields and connects the buttons through the public
 * members once construction is done.
 */
#include "src/lqtool/shared/gui/tare_actions_group.h"

#include "platform/gui/named.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lqtool {

using platform::named;

TareActionsGroup::TareActionsGroup(Arrangement arrangement, QWidget* parent)
    : QGroupBox(QString::fromUtf8("Тарирование"), parent)
{
    setObjectName(QStringLiteral("gb_tare"));
    lbl_accuracy = named<QLabel>("lbl_accuracy", QString::fromUtf8("Чувствит, ед:"));
    edit_accuracy = named<QLineEdit>("edit_accuracy", QStringLiteral("1"));
    lbl_portion = named<QLabel>("lbl_portion", QString::fromUtf8("Порция, л:"));
    edit_portion = named<QLineEdit>("edit_portion", QStringLiteral("10"));
    btn_add = named<QPushButton>("btn_add", QString::fromUtf8("Добавить"));
    btn_zero_point = named<QPushButton>("btn_zero_point", QString::fromUtf8("Пустой бак"));
    // Neither takes Enter from the editor's default button.
    btn_add->setAutoDefault(false);
    btn_zero_point->setAutoDefault(false);
    // Each label is made the buddy of the field it names, so focus given through the label lands
    // in that field.
    lbl_accuracy->setBuddy(edit_accuracy);
    lbl_portion->setBuddy(edit_portion);
    if (arrangement == Arrangement::Column) {
        auto* layout = new QFormLayout(this);
        layout->addRow(lbl_accuracy, edit_accuracy);
        layout->addRow(lbl_portion, edit_portion);
        layout->addRow(btn_add);
        layout->addRow(btn_zero_point);
        // Returning here keeps the row layout below from being built as well, since the group
        // already has the form layout set on it.
        return;
    }
    auto* layout = new QHBoxLayout(this);
    // In the row, the two fields are capped at 100 pixels, and the trailing stretch takes the
    // spare width, so the widgets stay packed to the left.
    for (QLineEdit* edit : {edit_accuracy, edit_portion})
        edit->setMaximumWidth(100);
    for (QWidget* w : std::initializer_list<QWidget*> {lbl_accuracy, edit_accuracy, lbl_portion, edit_portion, btn_add,
                                                        btn_zero_point})
        layout->addWidget(w);
    layout->addStretch();
}

}  // namespace lqtool
