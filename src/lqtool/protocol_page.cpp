/*
 * Builds the protocol page's four field groups and its load and save buttons, and moves a
 * WorkSheet between those fields and a protocol file whose path is kept in protocolPath_. Loading
 * a file or choosing one to save sets protocolPath_, and SaveWorkSheet writes the fields to that
 * path. The tank-table button refuses until a path is set. It then runs the tare editor modally on
 * the commands_ table, saves the sheet, and offers an Excel export built from the sheet plus the
 * SondLen and SN edits. Finally it clears the page and the path, so the next tank-table run needs
 * a protocol loaded or chosen again.
 */
#include "src/lqtool/core/work_sheet.h"
#include "src/lqtool/core/xls_protocol.h"
#include "src/lqtool/main_window.h"
#include "src/lqtool/tare_editor.h"

#include "platform/gui/controls.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/named.h"
#include "platform/gui/open_document.h"
#include "platform/gui/text_budget.h"
#include "src/lqtool/shared/text_format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// The protocol page of the main window: the protocol sheet's fields, its file, and the tank-table
// flow of the tank page, which opens the editor and then saves and exports the protocol.
namespace lqtool::Unit_Main {

namespace {

using platform::named;
using platform::spinBox;

// One filter serves both the open and the save dialogs, so only these files are offered by
// default.
const QString kProtocolFilter = QStringLiteral("Brindor v.2.0 Protocol Files (*.bd2)");

// The std::string is read as UTF-8, the same encoding collectWorkSheet writes with toStdString.
QString qs(const std::string& s) { return QString::fromStdString(s); }

// The protocol file's default extension for a name chosen without one.
QString withProtocolExtension(const QString& chosen)
{
    // QFileInfo looks only at the last path component, so "C:/cars/truck" becomes
    // "C:/cars/truck.bd2" while "truck.old" is kept as it is.
    return QFileInfo(chosen).suffix().isEmpty() ? chosen + QStringLiteral(".bd2") : chosen;
}

// QFile::encodeName gives the path in the file system's local 8-bit encoding, which the
// std::string file readers and writers get.
std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// A protocol text as the file keeps it: a pasted line break is the blank the file stores.
QString sheetLine(const QString& text) { return qs(platform::IniFile::oneLine(text.toStdString())); }

}  // namespace

// Each widget is stored in a member so that collectWorkSheet and showWorkSheet can reach it.
// connectProtocolHandlers must run only after this and the tank page have made their buttons,
// because a null sender connects nothing.
QWidget* TForm1::buildProtocolPage()
{
    auto* page = named<QWidget>("TsLQ20_v100_Protocol");
    // Makes one group box whose form layout gets one row per tuple: a named label with its caption
    // beside the given field.
    const auto group = [](const char* name, const char* title,
                          std::initializer_list<std::tuple<const char*, const char*, QWidget*>> rows) {
        auto* box = named<QGroupBox>(name, QString::fromUtf8(title));
        auto* form = new QFormLayout(box);
        for (const auto& [labelName, caption, field] : rows)
            form->addRow(named<QLabel>(labelName, QString::fromUtf8(caption)), field);
        return box;
    };
    // A field takes no more than the protocol file gives back, so what the fitter sees is saved.
    const auto textField = [](const char* name) {
        auto* field = named<QLineEdit>(name);
        // Every unit the budget measures costs one, so the limit is a plain count against
        // kWorkSheetTextChars, taken on the text in the stored form sheetLine gives.
        const auto oneEach = [](QStringView) { return size_t {1}; };
        field->setValidator(new platform::TextBudget(lqtool::kWorkSheetTextChars, oneEach, field, sheetLine));
        return field;
    };
    EditLQ20_v100_Company = textField("EditLQ20_v100_Company");
    EditLQ20_v100_AgentFIO = textField("EditLQ20_v100_AgentFIO");
    EditLQ20_v100_VehBrand = textField("EditLQ20_v100_VehBrand");
    EditLQ20_v100_VehType = textField("EditLQ20_v100_VehType");
    EditLQ20_v100_VehModel = textField("EditLQ20_v100_VehModel");
    EditLQ20_v100_GosNum = textField("EditLQ20_v100_GosNum");
    // These ranges also bind loaded values: QSpinBox::setValue shows a number outside its range as
    // the nearest bound, e.g. a year of 1850 becomes 1900.
    SpinLQ20_v100_VehYear = spinBox("SpinLQ20_v100_VehYear", 1900, 2100);
    SpinLQ20_v100_TankVolume = spinBox("SpinLQ20_v100_TankVolume", 0, 100000);
    SpinLQ20_v100_TankHeight = spinBox("SpinLQ20_v100_TankHeight", 0, 10000);
    EditLQ20_v100_PerfSealNum = textField("EditLQ20_v100_PerfSealNum");
    EditLQ20_v100_PerfFIO = textField("EditLQ20_v100_PerfFIO");

    GroupBoxLQ20_v100_Customer = group("GroupBoxLQ20_v100_Customer", "Заказчик",
                                       {{"LabelLQ20_v100_Company", "Компания", EditLQ20_v100_Company},
                                        {"LabelLQ20_v100_AgentFIO", "Ф.И.О. представителя", EditLQ20_v100_AgentFIO}});
    GroupBoxLQ20_v100_Vehicle = group("GroupBoxLQ20_v100_Vehicle", "Транспортное средство",
                                      {{"LabelLQ20_v100_VehBrand", "Марка", EditLQ20_v100_VehBrand},
                                       {"LabelLQ20_v100_VehType", "Тип", EditLQ20_v100_VehType},
                                       {"LabelLQ20_v100_VehModel", "Модель", EditLQ20_v100_VehModel},
                                       {"LabelLQ20_v100_GosNum", "Гос. номер", EditLQ20_v100_GosNum},
                                       {"LabelLQ20_v100_VehYear", "Год выпуска", SpinLQ20_v100_VehYear}});
    GroupBoxLQ20_v100_Tank = group("GroupBoxLQ20_v100_Tank", "Паспортные данные бака",
                                   {{"LabelLQ20_v100_TankVolume", "Объем, л", SpinLQ20_v100_TankVolume},
                                    {"LabelLQ20_v100_TankHeight", "Высота, мм", SpinLQ20_v100_TankHeight}});
    GroupBoxLQ20_v100_Performer = group("GroupBoxLQ20_v100_Performer", "Исполнитель работ",
                                        {{"LabelLQ20_v100_PerfSealNum", "Номер пломбы", EditLQ20_v100_PerfSealNum},
                                         {"LabelLQ20_v100_PerfFIO", "Ф.И.О.", EditLQ20_v100_PerfFIO}});
    BtnLQ20_v100_LoadProt = named<QPushButton>("BtnLQ20_v100_LoadProt", QString::fromUtf8("Загрузить протокол"));
    BtnLQ20_v100_SaveProt = named<QPushButton>("BtnLQ20_v100_SaveProt", QString::fromUtf8("Сохранить протокол"));

    // Vehicle spans rows 0 and 1 of column 1, beside Customer and Tank, while Performer sits alone
    // under Tank in column 0.
    auto* groups = new QGridLayout;
    groups->addWidget(GroupBoxLQ20_v100_Customer, 0, 0);
    groups->addWidget(GroupBoxLQ20_v100_Vehicle, 0, 1, 2, 1);
    groups->addWidget(GroupBoxLQ20_v100_Tank, 1, 0);
    groups->addWidget(GroupBoxLQ20_v100_Performer, 2, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnLQ20_v100_LoadProt);
    buttons->addWidget(BtnLQ20_v100_SaveProt);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(groups);
    layout->addStretch();
    layout->addLayout(buttons);
    return page;
}

void TForm1::connectProtocolHandlers()
{
    connect(BtnLQ20_v100_LoadProt, &QPushButton::clicked, this, &TForm1::BtnLQ20_v100_LoadProtClick);
    connect(BtnLQ20_v100_SaveProt, &QPushButton::clicked, this, &TForm1::BtnLQ20_v100_SaveProtClick);
    connect(BtnLQ20_v100_HubTareTable, &QPushButton::clicked, this, &TForm1::BtnLQ20_v100_HubTareTableClick);
}

// Text fields go into the sheet as UTF-8 and the spin boxes as their int values, always within
// their ranges.
lqtool::WorkSheet TForm1::collectWorkSheet() const
{
    const auto text = [](const QLineEdit* e) { return e->text().toStdString(); };
    lqtool::WorkSheet s;
    s.Company = text(EditLQ20_v100_Company);
    s.AgentFIO = text(EditLQ20_v100_AgentFIO);
    s.VehBrand = text(EditLQ20_v100_VehBrand);
    s.VehType = text(EditLQ20_v100_VehType);
    s.VehModel = text(EditLQ20_v100_VehModel);
    s.GosNum = text(EditLQ20_v100_GosNum);
    s.VehYear = SpinLQ20_v100_VehYear->value();
    s.TankVolume = SpinLQ20_v100_TankVolume->value();
    s.TankHeight = SpinLQ20_v100_TankHeight->value();
    s.PerfSealNum = text(EditLQ20_v100_PerfSealNum);
    s.PerFIO = text(EditLQ20_v100_PerfFIO);
    return s;
}

// Any text is set without a length check here; the validator's budget applies to what the fitter
// types.
void TForm1::showWorkSheet(const lqtool::WorkSheet& s)
{
    EditLQ20_v100_Company->setText(qs(s.Company));
    EditLQ20_v100_AgentFIO->setText(qs(s.AgentFIO));
    EditLQ20_v100_VehBrand->setText(qs(s.VehBrand));
    EditLQ20_v100_VehType->setText(qs(s.VehType));
    EditLQ20_v100_VehModel->setText(qs(s.VehModel));
    EditLQ20_v100_GosNum->setText(qs(s.GosNum));
    SpinLQ20_v100_VehYear->setValue(s.VehYear);
    SpinLQ20_v100_TankVolume->setValue(s.TankVolume);
    SpinLQ20_v100_TankHeight->setValue(s.TankHeight);
    EditLQ20_v100_PerfSealNum->setText(qs(s.PerfSealNum));
    EditLQ20_v100_PerfFIO->setText(qs(s.PerFIO));
}

// A cancelled dialog leaves both the path and the fields untouched. The chosen name gets the
// extension before reading, so the file read is the one later saved.
void TForm1::LoadWorkSheet()
{
    const QString chosen = platform::askOpenFileName(this, {}, {}, kProtocolFilter);
    if (chosen.isEmpty())
        return;
    protocolPath_ = withProtocolExtension(chosen);
    showWorkSheet(lqtool::ReadWorkSheet(localPath(protocolPath_)));
}

// The path changes only when confirmReplace agrees; otherwise the earlier protocolPath_ stays in
// use.
void TForm1::SelectWorkSheetFile()
{
    const QString chosen = platform::askSaveFileName(this, {}, {}, kProtocolFilter);
    if (chosen.isEmpty())
        return;
    const QString path = withProtocolExtension(chosen);
    if (platform::confirmReplace(this, windowTitle(), path))
        protocolPath_ = path;
}

// WriteWorkSheet fills reason on failure, and the error box shows the formatted message with the
// path, a line break and that reason.
void TForm1::SaveWorkSheet()
{
    std::string reason;
    if (!lqtool::WriteWorkSheet(localPath(protocolPath_), collectWorkSheet(), &reason))
        ShowErrorBox(lqtool::FormatText(texts_.msg_protocol_write_error, {localPath(protocolPath_)}) + '\n' + reason);
}

// Fields take a default-built sheet's values, numbers outside a spin range showing as its nearest
// bound, and the emptied path makes the tank-table button refuse.
void TForm1::ClearWorkSheet()
{
    protocolPath_.clear();
    showWorkSheet({});
}

void TForm1::BtnLQ20_v100_HubTareTableClick()
{
    // Saving later writes to protocolPath_, so the whole flow stops here before the editor opens.
    if (protocolPath_.isEmpty()) {
        ShowErrorBox(texts_.msg_protocol_not_loaded);
        return;
    }
    {
        // The table stays the tank page's also when the line drops and the pages are made anew
        // while the editor is open.
        const lqtool::TarePoints before = commands_.tarePoints();
        lqtool::Unit_Tare::TForm_Tare1 editor({commands_.tarePoints(), [this](int code) { post(code); },
                                               lqtool::CmdCodePollTareEditor, lqtool::CmdCodePollTankPage,
                                               EditLQ20_v100_HubTableLen, EditLQ20_v100_HubVolume,
                                               lngPath().toStdString()},
                                              this);
        // Form_Tare1 points at a stack object and is valid only while exec runs; the inner block
        // destroys the editor right after it is reset to null.
        Form_Tare1 = &editor;
        // The tank page is told of an edit only when the editor was accepted and the points differ
        // from the snapshot; a cancel or an unchanged table triggers nothing.
        if (editor.exec() == QDialog::Accepted && commands_.tarePoints() != before)
            commands_.tableEdited();
        Form_Tare1 = nullptr;
    }
    // The sheet is saved whether or not the editor was accepted.
    SaveWorkSheet();
    const auto answer = platform::showMessage(this, QMessageBox::Question, windowTitle(),
                                              qs(texts_.msg_export_excel_proposition),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        ExportProtocolToExcel();
    // Clearing follows either answer, so every completed run ends with an empty page.
    ClearWorkSheet();
}

void TForm1::ExportProtocolToExcel()
{
    // Fields are read before ClearWorkSheet runs in the caller, so the export carries the same
    // values just saved.
    const lqtool::WorkSheet sheet = collectWorkSheet();
    lqtool::ProtocolInfo info;
    info.Company = sheet.Company;
    info.AgentFIO = sheet.AgentFIO;
    info.VehBrand = sheet.VehBrand;
    info.VehType = sheet.VehType;
    info.VehModel = sheet.VehModel;
    info.GosNum = sheet.GosNum;
    // Spin values become decimal text, e.g. a volume of 120 is written as "120".
    info.VehYear = std::to_string(sheet.VehYear);
    info.TankVolume = std::to_string(sheet.TankVolume);
    info.TankHeight = std::to_string(sheet.TankHeight);
    // SondLen and SN come from edits outside this page and are taken as typed.
    info.SondLen = EditLQ20_v100_SondLen->text().toStdString();
    info.PerFIO = sheet.PerFIO;
    info.SN = EditLQ20_v100_SN->text().toStdString();
    info.PerfSealNum = sheet.PerfSealNum;
    const platform::SaveAndOpenResult done = lqtool::ExportProtocolToExcel(
        texts_.xls, info, commands_.tarePoints(), localPath(QDir::tempPath()), platform::documentOpener(this),
        // A workbook that is kept but was not opened is no failure: the fitter is told where it is.
        [this](const std::string& saved) {
            platform::showMessage(this, QMessageBox::Information, windowTitle(),
                                  qs(lqtool::FormatText(texts_.msg_file_saved_not_opened, {saved, '\n'})));
        });
    // A false result means the workbook could not be saved. The message carries the path from the
    // result and, after a line break, its reason.
    if (!done)
        ShowErrorBox(lqtool::FormatText(texts_.msg_excel_save_error, {done.path}) + '\n' + done.reason);
}

}  // namespace lqtool::Unit_Main
