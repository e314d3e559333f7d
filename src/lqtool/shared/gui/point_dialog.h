#pragma once

#include "src/lqtool/shared/tare_texts.h"

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lqtool::Unit_Add {

// TForm_Add: the point dialog, in which the fitter types points (litres and code) into the grid of
// the tank-table editor that opened it; it stays open for further points until "Выход".
class TForm_Add : public QDialog {
    Q_OBJECT
public:
    // Where the typed points go: the editor that opened the dialog, which hands each to the grid
    // that tare_kind and tare_channel name and shows that grid's own refusal.
    class Target {
    public:
        virtual ~Target() = default;
        virtual void AddTypedPoint(int tare_kind, int tare_channel, float litres, long long code) = 0;
    };

    // Texts and captions come from the language file at lngPath when shown.
    TForm_Add(Target& target, std::string lngPath, QWidget* owner);

    int tare_kind = 0;     // the kind of the opening editor (the LQ tool's editor sets 1)
    int tare_channel = 0;  // the grid of that editor that receives the points

    void FormShow();
    void btn_addClick();
    void btn_exitClick();

    QLabel *lbl_litr, *lbl_code;
    QLineEdit *edit_litr, *edit_code;
    QPushButton *btn_add, *btn_exit;

protected:
    void showEvent(QShowEvent* event) override;

private:
    Target& target_;
    std::string lngPath_;
    PointDialogTexts texts_;
};

}  // namespace lqtool::Unit_Add
