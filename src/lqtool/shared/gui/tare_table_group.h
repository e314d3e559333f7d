#pragma once

#include "src/lqtool/shared/tare_grid.h"
#include "src/lqtool/shared/tare_texts.h"

#include <QGroupBox>

#include <cstddef>

class QAction;
class QMenu;
class QToolButton;

namespace lqtool {

class TareGridView;

// The object names of one table group; the editors of the two tools name theirs apart.
struct TareTableNames {
    const char* group;      // the group box "Таблица"
    const char* imp;        // speed buttons: import, export, add, delete
    const char* exp;
    const char* add;
    const char* del;
    const char* grid;
    const char* menu;       // the grid's pop-up menu and its items
    const char* menuAdd;
    const char* menuRem;
    const char* separator;
    const char* menuImp;
    const char* menuExp;
};

// One grid of a tank-table editor in its group "Таблица": the four speed buttons above the grid
// and the grid's pop-up menu ("Добавить строку", "Удалить строку", a separator, "Импорт из Excel",
// "Экспорт в Excel"). The owner connects its own handlers to the buttons and items.
class TareTableGroup : public QGroupBox {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "Таблица";  // the design caption

    TareTableGroup(const TareTableNames& names, TareGrid::CodeRule codeRule = TareGrid::CodeRule::Rounded,
                   QWidget* parent = nullptr);

    QToolButton *imp, *exp, *add, *del;
    TareGridView* view;  // with the grid it shows
    QMenu* menu;
    QAction *menuAdd, *menuRem, *separator, *menuImp, *menuExp;
};

// Asks for a workbook (.xls, .xlsx or .ods) and reads its first worksheet into the grid, which
// starts empty. True when the fitter chose a file (the grid counts as changed then); a file that
// cannot be read, or with more rows than a table of tablePoints points and a title row, leaves
// the grid as it was and says why in the texts' language, the reader's reason after it. The
// rows of the sheet that OK would not store are counted to the fitter, and in an .xls told that
// formula cells read empty.
bool ImportTareWorkbook(QWidget* parent, TareGridView& view, size_t tablePoints, const TareTexts& texts);
// Asks for a file name and saves the grid's litres and codes as the sheet "Tare table"; a name
// ending in ".xls" is saved with an "x" added, a name without extension gets ".xlsx" when
// addMissingExtension is set. An existing file is replaced only when the fitter agrees; a failed
// save shows saveErrorText (its %s: the file) and the system's reason, and keeps what was there.
void ExportTareWorkbook(QWidget* parent, const TareGrid& grid, const std::string& saveErrorText,
                        bool addMissingExtension = false);

}  // namespace lqtool
