/*
 * Builds the "Таблица" group (four tool buttons, the grid view and its pop-up menu) and holds the
 * two functions that move a grid to and from a workbook. The import reads into a copy of the
 * grid's cells and hands them to the grid only after a successful read, so a failed read leaves
 * the grid untouched. The export writes the grid's cells as one sheet once replacing any existing
 * file is confirmed. Both report problems in message boxes titled with the parent window's title.
 */
#include "src/lqtool/shared/gui/tare_table_group.h"

#include "src/lqtool/shared/gui/tare_grid_view.h"

#include "platform/gui/controls.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/named.h"
#include "platform/gui/wait_cursor.h"
#include "src/lqtool/shared/text_format.h"
#include "src/lqtool/shared/xls.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace lqtool {

namespace {

using platform::named;
using platform::toolButton;

// Saving offers only Excel types; the import filter adds .ods.
const QString kWorkbookFilter = QStringLiteral("Excel Files (*.xls *.xlsx)");
const QString kImportFilter = QStringLiteral("Excel Files (*.xls *.xlsx *.ods)");
constexpr const char* kSheetName = "Tare table";

// QFile::encodeName gives the path in the local file-system encoding, as the std::string that the
// workbook reader and writer take.
std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Why an import read nothing, in the texts' language.
std::string importFailure(const TareTexts& texts, const std::string& file, size_t maxRows, const SheetImport& import)
{
    // A reader failure gets the sheet texts' full refusal message. Otherwise the read stopped only
    // on its row limit, and the message names the file, the sheet's row count and the limit, for
    // example 101 for a table of 100 points.
    if (import.failure)
        return texts.sheet.Refusal(file, *import.failure);
    return FormatText(texts.msg_import_too_many_rows, {file, import.sheetRows, static_cast<long long>(maxRows)});
}

}  // namespace

TareTableGroup::TareTableGroup(const TareTableNames& names, TareGrid::CodeRule codeRule, QWidget* parent)
    : QGroupBox(QString::fromUtf8(kCaption), parent)
{
    setObjectName(QLatin1String(names.group));
    imp = toolButton(names.imp, QStyle::SP_DialogOpenButton, QString::fromUtf8("Импорт из Excel"));
    exp = toolButton(names.exp, QStyle::SP_DialogSaveButton, QString::fromUtf8("Экспорт в Excel"));
    add = toolButton(names.add, QStyle::SP_FileDialogNewFolder, QString::fromUtf8("Добавить строку"));
    del = toolButton(names.del, QStyle::SP_TrashIcon, QString::fromUtf8("Удалить строку"));
    // The view is created without a parent and is reparented to the group when the layout below
    // takes it.
    view = named(new TareGridView(codeRule), names.grid);

    menu = named(new QMenu(this), names.menu);
    menuAdd = named(menu->addAction(QString::fromUtf8("Добавить строку")), names.menuAdd);
    menuRem = named(menu->addAction(QString::fromUtf8("Удалить строку")), names.menuRem);
    separator = named(menu->addSeparator(), names.separator);
    menuImp = named(menu->addAction(QString::fromUtf8("Импорт из Excel")), names.menuImp);
    menuExp = named(menu->addAction(QString::fromUtf8("Экспорт в Excel")), names.menuExp);
    // The view's policy is CustomContextMenu, so a right click emits this signal; the point comes
    // in viewport coordinates and is mapped to the screen for popup.
    connect(view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu->popup(view->viewport()->mapToGlobal(at)); });

    auto* buttons = new QHBoxLayout;
    for (QToolButton* b : {imp, exp, add, del})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(view);
}

bool ImportTareWorkbook(QWidget* parent, TareGridView& view, size_t tablePoints, const TareTexts& texts)
{
    // A sheet may carry a title row above its points; more rows than that could never be stored.
    const size_t maxRows = tablePoints + 1;
    TareGrid& grid = view.grid();
    const QString chosen = platform::askOpenFileName(parent, {}, {}, kImportFilter);
    if (chosen.isEmpty())
        return false;
    // The read fills a copy, so the grid itself is changed only at Import below.
    CellTable cells = grid.Cells();
    SheetImport import;
    // A large or damaged file may take its reader a while, up to its time limit.
    platform::WaitCursor reading;
    reading.show();
    const bool read = Xls_To_StringGrid(cells, localPath(chosen), maxRows, &import);
    // The cursor is restored before any message box, so the boxes below are not shown under the
    // wait cursor.
    reading.restore();
    const std::string file = QFileInfo(chosen).fileName().toStdString();
    if (!read) {
        platform::showMessage(parent, QMessageBox::Critical, parent->windowTitle(),
                              QString::fromStdString(importFailure(texts, file, maxRows, import)));
        // The failed read touched only the copy, so nothing needs undoing here.
        return true;
    }
    // The grid takes the read cells; the view is then re-read and scrolled to the first data row,
    // because the old cursor row says nothing about the new contents.
    grid.Import(cells);
    view.Refresh();
    view.ShowFirstRow();
    // The fitter hears of the rows OK would leave out now rather than losing them unseen; an .xls
    // gives no formula's result, so a row of formulas reads as empty there.
    if (const int dropped = grid.rowsLeftOut(import.usedRows); dropped > 0) {
        std::string text = FormatText(texts.msg_import_rows_dropped, {dropped, file});
        // The note on .xls formulas is added only when the reader could not give formula results.
        if (!import.formulasRead)
            text += " " + texts.msg_import_xls_formulas;
        platform::showMessage(parent, QMessageBox::Warning, parent->windowTitle(), QString::fromStdString(text));
    }
    return true;
}

void ExportTareWorkbook(QWidget* parent, const TareGrid& grid, const std::string& saveErrorText,
                        bool addMissingExtension)
{
    const QString chosen = platform::askSaveFileName(parent, {}, {}, kWorkbookFilter);
    if (chosen.isEmpty())
        return;
    const std::string path = WorkbookFileName(localPath(chosen), addMissingExtension);
    // The replace question names the path after the extension was adjusted, so it asks about the
    // file that will actually be written.
    if (!platform::confirmReplace(parent, parent->windowTitle(), QFile::decodeName(path.c_str())))
        return;
    std::string error;
    // On failure, saveErrorText gets the path in its %s, and the writer's own reason follows on
    // the next line.
    if (!SaveAsExcelFile(grid.Cells(), kSheetName, path, &error))
        platform::showMessage(parent, QMessageBox::Critical, parent->windowTitle(),
                              QString::fromStdString(FormatText(saveErrorText, {path}) + '\n' + error));
}

}  // namespace lqtool
