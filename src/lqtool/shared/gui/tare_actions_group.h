#pragma once

#include <QGroupBox>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lqtool {

// The group "Тарирование" of a tank-table editor (gb_tare): the sensitivity in code units and the
// portion in litres with their labels, "Добавить" and "Пустой бак". A column beside one grid's
// level, or a row under the grids of a group.
class TareActionsGroup : public QGroupBox {
    Q_OBJECT
public:
    enum class Arrangement { Column, Row };
    explicit TareActionsGroup(Arrangement arrangement, QWidget* parent = nullptr);

    QLabel *lbl_accuracy, *lbl_portion;
    QLineEdit *edit_accuracy, *edit_portion;
    QPushButton *btn_add, *btn_zero_point;
};

}  // namespace lqtool
