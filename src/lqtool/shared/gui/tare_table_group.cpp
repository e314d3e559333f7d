#include "src/lqtool/shared/gui/tare_table_group.h"

#include "src/lqtool/shared/gui/tare_grid_view.h"

#include "platform/gui/controls.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/named.h"
#include "src/lqtool/shared/text_format.h"
#include "src/lqtool/shared/xls.h"

#include <QFile>
#include <QHBoxLayout>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace lqtool {

namespace {

using platform::named;
using platform::toolButton;

const QString kWorkbookFilter = QStringLiteral("Excel Files (*.xls *.xlsx)");
constexpr const char* kSheetName = "Tare table";

std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

TareTableGroup::TareTableGroup(const TareTableNames& names, TareGrid::CodeRule codeRule, QWidget* parent)
    : QGroupBox(QString::fromUtf8(kCaption), parent)
{
    setObjectName(QLatin1String(names.group));
    imp = toolButton(names.imp, QStyle::SP_DialogOpenButton, QString::fromUtf8("Импорт из Excel"));
    exp = toolButton(names.exp, QStyle::SP_DialogSaveButton, QString::fromUtf8("Экспорт в Excel"));
    add = toolButton(names.add, QStyle::SP_FileDialogNewFolder, QString::fromUtf8("Добавить строку"));
    del = toolButton(names.del, QStyle::SP_TrashIcon, QString::fromUtf8("Удалить строку"));
    view = named(new TareGridView(codeRule), names.grid);

    menu = named(new QMenu(this), names.menu);
    menuAdd = named(menu->addAction(QString::fromUtf8("Добавить строку")), names.menuAdd);
    menuRem = named(menu->addAction(QString::fromUtf8("Удалить строку")), names.menuRem);
    separator = named(menu->addSeparator(), names.separator);
    menuImp = named(menu->addAction(QString::fromUtf8("Импорт из Excel")), names.menuImp);
    menuExp = named(menu->addAction(QString::fromUtf8("Экспорт в Excel")), names.menuExp);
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

bool ImportTareWorkbook(QWidget* parent, TareGridView& view, size_t tablePoints, const std::string& droppedRowsText)
{
    // A sheet may carry a title row above its points; more rows than that could never be stored.
    const size_t maxRows = tablePoints + 1;
    TareGrid& grid = view.grid();
    const QString chosen = platform::askOpenFileName(parent, {}, {}, kWorkbookFilter);
    if (chosen.isEmpty())
        return false;
    CellTable cells = grid.Cells();
    std::string error;
    if (!Xls_To_StringGrid(cells, localPath(chosen), maxRows, &error)) {
        platform::showMessage(parent, QMessageBox::Critical, parent->windowTitle(),
                              QString::fromStdString(kXlsReadError + error));
        return true;
    }
    grid.Import(cells);
    view.Refresh();
    view.ShowFirstRow();
    // An .xls gives no formula's result, so such a row reads with an empty cell; the fitter
    // hears of it now rather than losing the row on OK.
    if (const int dropped = grid.incompleteRows(); dropped > 0)
        platform::showMessage(parent, QMessageBox::Warning, parent->windowTitle(),
                              QString::fromStdString(FormatText(droppedRowsText, {dropped})));
    return true;
}

void ExportTareWorkbook(QWidget* parent, const TareGrid& grid, const std::string& saveErrorText,
                        bool addMissingExtension)
{
    const QString chosen = platform::askSaveFileName(parent, {}, {}, kWorkbookFilter);
    if (chosen.isEmpty())
        return;
    const std::string path = WorkbookFileName(localPath(chosen), addMissingExtension);
    if (!platform::confirmReplace(parent, parent->windowTitle(), QFile::decodeName(path.c_str())))
        return;
    std::string error;
    if (!SaveAsExcelFile(grid.Cells(), kSheetName, path, &error))
        platform::showMessage(parent, QMessageBox::Critical, parent->windowTitle(),
                              QString::fromStdString(FormatText(saveErrorText, {path}) + '\n' + error));
}

}  // namespace lqtool
