/*
 * Builds the main window's widgets in code. buildLayout creates the tab widget, calls one builder
 * per page and adds a two-panel status bar. Each builder makes its controls with the platform
 * helpers, which take a name and, for some controls, a caption, a range or a maximum. The builder
 * stores each control in the window's pointer fields and arranges it with Qt layouts. Those
 * layouts are parented to the page or group, which keeps the widgets alive. The fields must be set
 * here before connectHandlers connects them and FormShow fills them. The captions written here are
 * the default texts.
 */
#include "src/lqtool/core/device_record.h"
#include "src/lqtool/core/scale_arithmetic.h"
#include "src/lqtool/main_window.h"

#include "platform/gui/controls.h"
#include "platform/gui/named.h"
#include "src/lqtool/shared/gui/level_bar.h"
#include "src/protocols/sensor/uart_speed.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace lqtool::Unit_Main {

namespace {

// Both scale sliders take this height.
constexpr int kTrackHeight = 330;  // as tall as a level bar's box

using platform::addSpeedItems;
using platform::named;
using platform::readOnlyEdit;
using platform::spinBox;
using platform::trackBar;

}  // namespace

void TForm1::buildLayout()
{
    // buildLayout runs from the constructor, before any handler is connected, so nothing fires
    // while the pages are built.
    PageControl1 = named<QTabWidget>("PageControl1");
    TsProgram = buildProgramPage();
    TsLQ20_v100_Info = buildInfoPage();
    TsLQ20_v100_Params = buildParamsPage();
    TsLQ20_v100_Sond = buildSondPage();
    TsLQ20_v100_FullScale = buildFullScalePage();
    TsLQ20_v100_Protocol = buildProtocolPage();
    TsLQ20_v100_Tare = buildTarePage();
    // Tabs are added in Page order, so a tab index equals its Page value. pageCode, selectPage and
    // the PageInfo..PageCount loop in setDevicePagesVisible all rely on this.
    pages = {TsProgram, TsLQ20_v100_Info, TsLQ20_v100_Params, TsLQ20_v100_Sond, TsLQ20_v100_FullScale,
             TsLQ20_v100_Protocol, TsLQ20_v100_Tare};
    // One caption per Page value, in the same order as pages.
    const char* captions[PageCount] = {"Программа",       "Информация",       "Общие настройки", "Настройки зонда",
                                       "Настройки шкалы", "Данные протокола", "Тарировка"};
    for (int i = 0; i < PageCount; ++i)
        PageControl1->addTab(pages[i], QString::fromUtf8(captions[i]));
    // The tab widget fills the window.
    setCentralWidget(PageControl1);

    auto* status = named<QStatusBar>("StatusBar1");
    // Fixed pixel widths: panel 0 holds the port state and panel 1 the status of the last
    // exchange.
    const int widths[2] = {100, 214};
    for (int i = 0; i < 2; ++i) {
        StatusPanels[i] = named<QLabel>(i == 0 ? "StatusBar1Panel0" : "StatusBar1Panel1");
        StatusPanels[i]->setFixedWidth(widths[i]);
        status->addWidget(StatusPanels[i]);
    }
    setStatusBar(status);
}

QWidget* TForm1::buildProgramPage()
{
    auto* page = named<QWidget>("TsProgram");
    GroupBoxLang = named<QGroupBox>("GroupBoxLang", QString::fromUtf8("Локализация"));
    CmbLang = named<QComboBox>("CmbLang");
    auto* langLayout = new QVBoxLayout(GroupBoxLang);
    langLayout->addWidget(CmbLang);

    GroupBoxPort = named<QGroupBox>("GroupBoxPort", QString::fromUtf8("Настройки порта"));
    LabelCom = named<QLabel>("LabelCom", QString::fromUtf8("Порт"));
    LabelBaud = named<QLabel>("LabelBaud", QString::fromUtf8("Скорость"));
    LabelAddr = named<QLabel>("LabelAddr", QString::fromUtf8("Адрес"));
    CmbCom = named<QComboBox>("CmbCom");
    // The combo is kept wide enough for 14 characters, whatever port names FormShow later lists.
    CmbCom->setMinimumContentsLength(14);
    CmbBaud = named<QComboBox>("CmbBaud");
    // FormShow finds the saved speed by its decimal text, and CmbBaudChange parses the chosen text
    // back with toUInt. The items' text must therefore be the plain number.
    addSpeedItems(CmbBaud, sensor::kUartSpeeds);
    // No speed is selected until FormShow picks the saved one. Because handlers are connected only
    // later, this change runs no handler.
    CmbBaud->setCurrentIndex(-1);
    EditAddr = named<QLineEdit>("EditAddr");
    SbAddr = named<QWidget>("SbAddr");
    SbAddrUp = named<QToolButton>("SbAddrUp");
    SbAddrUp->setArrowType(Qt::UpArrow);
    SbAddrDown = named<QToolButton>("SbAddrDown");
    SbAddrDown->setArrowType(Qt::DownArrow);
    // Zero margins and spacing stack the two arrow buttons tightly, so they fit beside the address
    // edit.
    auto* sbLayout = new QVBoxLayout(SbAddr);
    sbLayout->setContentsMargins(0, 0, 0, 0);
    sbLayout->setSpacing(0);
    sbLayout->addWidget(SbAddrUp);
    sbLayout->addWidget(SbAddrDown);
    auto* addrRow = new QHBoxLayout;
    addrRow->addWidget(EditAddr);
    addrRow->addWidget(SbAddr);

    BtnOpen = named<QPushButton>("BtnOpen", QString::fromUtf8("Открыть"));
    BtnClose = named<QPushButton>("BtnClose", QString::fromUtf8("Закрыть"));
    BtnSearch = named<QPushButton>("BtnSearch", QString::fromUtf8("Поиск устройства"));

    auto* portLayout = new QGridLayout(GroupBoxPort);
    portLayout->addWidget(LabelCom, 0, 0);
    portLayout->addWidget(CmbCom, 0, 1);
    portLayout->addWidget(LabelBaud, 1, 0);
    portLayout->addWidget(CmbBaud, 1, 1);
    portLayout->addWidget(LabelAddr, 2, 0);
    // The address row nests the edit and the arrow pair into the grid's second column.
    portLayout->addLayout(addrRow, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnOpen);
    buttons->addWidget(BtnClose);
    buttons->addWidget(BtnSearch);
    // The three buttons take row 3 and span both columns.
    portLayout->addLayout(buttons, 3, 0, 1, 2);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(GroupBoxLang);
    layout->addWidget(GroupBoxPort);
    // The stretch keeps both groups at the top of the page.
    layout->addStretch();
    return page;
}

QWidget* TForm1::buildInfoPage()
{
    auto* page = named<QWidget>("TsLQ20_v100_Info");
    auto* form = new QFormLayout;
    // Each row adds a captioned label next to its edit. The edit field is assigned inside the
    // call's argument, so the field is set as the row is added.
    const auto row = [&](const char* labelName, const char* caption, QLineEdit* edit) {
        form->addRow(named<QLabel>(labelName, QString::fromUtf8(caption)), edit);
    };
    row("LabelLQ20_v100_Date", "Дата изготовления", EditLQ20_v100_Date = readOnlyEdit("EditLQ20_v100_Date"));
    row("LabelLQ20_v100_SN", "Серийный номер", EditLQ20_v100_SN = readOnlyEdit("EditLQ20_v100_SN"));
    row("LabelLQ20_v100_Model", "Модель", EditLQ20_v100_Model = readOnlyEdit("EditLQ20_v100_Model"));
    row("LabelLQ20_v100_Ver", "Версия ПО", EditLQ20_v100_Ver = readOnlyEdit("EditLQ20_v100_Ver"));
    row("LabelLQ20_v100_Rev", "Ревизия платы", EditLQ20_v100_Rev = readOnlyEdit("EditLQ20_v100_Rev"));
    row("LabelLQ20_v100_Addr", "Сетевой адрес", EditLQ20_v100_Addr = readOnlyEdit("EditLQ20_v100_Addr"));
    row("LabelLQ20_v100_Bits", "Разрядность, бит", EditLQ20_v100_Bits = readOnlyEdit("EditLQ20_v100_Bits"));
    row("LabelLQ20_v100_TextFormat", "Текстовый формат",
        EditLQ20_v100_TextFormat = readOnlyEdit("EditLQ20_v100_TextFormat"));
    row("LabelLQ20_v100_Periodic", "Периодическая выдача", EditLQ20_v100_Periodic = readOnlyEdit("EditLQ20_v100_Periodic"));
    row("LabelLQ20_v100_Avrg", "Усреднение", EditLQ20_v100_Avrg = readOnlyEdit("EditLQ20_v100_Avrg"));
    row("LabelLQ20_v100_FreqOut", "Частотный выход", EditLQ20_v100_FreqOut = readOnlyEdit("EditLQ20_v100_FreqOut"));
    row("LabelLQ20_v100_SondLen", "Длина зонда, мм", EditLQ20_v100_SondLen = readOnlyEdit("EditLQ20_v100_SondLen"));
    row("LabelLQ20_v100_NData", "Уровень N", EditLQ20_v100_NData = readOnlyEdit("EditLQ20_v100_NData"));
    row("LabelLQ20_v100_CData", "Код C", EditLQ20_v100_CData = readOnlyEdit("EditLQ20_v100_CData"));

    ShapeLQ20_v100_Box = lqtool::levelBarBox("ShapeLQ20_v100_Box");
    // The fuel bar is created with the box as its parent, so it is drawn inside the box.
    ShapeLQ20_v100_Fuel = lqtool::levelBar("ShapeLQ20_v100_Fuel", ShapeLQ20_v100_Box);
    LblLQ20_v100_Max = named<QLabel>("LblLQ20_v100_Max", QStringLiteral("0"));
    LblLQ20_v100_Zero = named<QLabel>("LblLQ20_v100_Zero", QStringLiteral("0"));
    LblLQ20_v100_Fuel = named<QLabel>("LblLQ20_v100_Fuel", QStringLiteral("0"));
    // The stretch pushes LblLQ20_v100_Max to the top and LblLQ20_v100_Zero to the bottom, beside
    // the box, marking the bar's two ends.
    auto* scale = new QVBoxLayout;
    scale->addWidget(LblLQ20_v100_Max);
    scale->addStretch();
    scale->addWidget(LblLQ20_v100_Zero);
    auto* barRow = new QHBoxLayout;
    barRow->addWidget(ShapeLQ20_v100_Box);
    barRow->addLayout(scale);
    auto* barColumn = new QVBoxLayout;
    barColumn->addLayout(barRow);
    barColumn->addWidget(LblLQ20_v100_Fuel);
    barColumn->addStretch();

    auto* layout = new QHBoxLayout(page);
    // Stretch factor 1 gives the form all extra width, so the bar column keeps its own width.
    layout->addLayout(form, 1);
    layout->addSpacing(16);
    layout->addLayout(barColumn);
    return page;
}

QWidget* TForm1::buildParamsPage()
{
    auto* page = named<QWidget>("TsLQ20_v100_Params");
    ChkLQ20_v100_Periodic2 = named<QCheckBox>("ChkLQ20_v100_Periodic2", QString::fromUtf8("Периодическая выдача"));
    ChkLQ20_v100_TextFormat2 = named<QCheckBox>("ChkLQ20_v100_TextFormat2", QString::fromUtf8("Текстовый формат"));
    ChkLQ20_v100_Avrg2 = named<QCheckBox>("ChkLQ20_v100_Avrg2", QString::fromUtf8("Усреднение"));
    ChkLQ20_v100_FreqOut2 = named<QCheckBox>("ChkLQ20_v100_FreqOut2", QString::fromUtf8("Частотный выход"));
    ChkLQ20_v100_ExtendErr2 = named<QCheckBox>("ChkLQ20_v100_ExtendErr2", QString::fromUtf8("Расширенный режим ошибок"));
    ChkLQ20_v100_BroadcastDisable2 =
        named<QCheckBox>("ChkLQ20_v100_BroadcastDisable2", QString::fromUtf8("Не отвечать на адрес 255"));
    CmbLQ20_v100_Baud2 = named<QComboBox>("CmbLQ20_v100_Baud2");
    addSpeedItems(CmbLQ20_v100_Baud2, sensor::kUartSpeeds);
    CmbLQ20_v100_255Ans2 = named<QComboBox>("CmbLQ20_v100_255Ans2");
    CmbLQ20_v100_Bits2 = named<QComboBox>("CmbLQ20_v100_Bits2");
    // Address and interval range from 0 to 255, averaging from 0 to 128.
    SpinLQ20_v100_Addr2 = spinBox("SpinLQ20_v100_Addr2", 0, 255);
    SpinLQ20_v100_Interval2 = spinBox("SpinLQ20_v100_Interval2", 0, 255);
    SpinLQ20_v100_Avrg2 = spinBox("SpinLQ20_v100_Avrg2", 0, 128);
    LblLQ20_v100_Interval2 = named<QLabel>("LblLQ20_v100_Interval2", QString::fromUtf8("Период выдачи"));
    LblLQ20_v100_Avrg2 = named<QLabel>("LblLQ20_v100_Avrg2", QString::fromUtf8("Время усреднения"));
    BtnLQ20_v100_ParamsWrite2 = named<QPushButton>("BtnLQ20_v100_ParamsWrite2", QString::fromUtf8("Установить"));

    auto* grid = new QGridLayout;
    int row = 0;
    // labelled puts a captioned label in column 0 and the control in column 1, then moves row on
    // by one.
    const auto labelled = [&](const char* name, const char* caption, QWidget* control) {
        grid->addWidget(named<QLabel>(name, QString::fromUtf8(caption)), row, 0);
        grid->addWidget(control, row++, 1);
    };
    labelled("LabelLQ20_v100_Addr2", "Сетевой адрес", SpinLQ20_v100_Addr2);
    labelled("LabelLQ20_v100_Baud2", "Скорость", CmbLQ20_v100_Baud2);
    labelled("LabelLQ20_v100_255Ans2", "Ответ на адрес 255", CmbLQ20_v100_255Ans2);
    labelled("LabelLQ20_v100_Bits2", "Разрядность", CmbLQ20_v100_Bits2);
    // Each of these check boxes spans both columns and sits right above the label and spin box of
    // its value: Periodic2 over the interval, Avrg2 over the averaging time.
    grid->addWidget(ChkLQ20_v100_Periodic2, row++, 0, 1, 2);
    grid->addWidget(LblLQ20_v100_Interval2, row, 0);
    grid->addWidget(SpinLQ20_v100_Interval2, row++, 1);
    grid->addWidget(ChkLQ20_v100_Avrg2, row++, 0, 1, 2);
    grid->addWidget(LblLQ20_v100_Avrg2, row, 0);
    grid->addWidget(SpinLQ20_v100_Avrg2, row++, 1);
    // The remaining four options each take a full-width row of their own, in this order.
    for (QCheckBox* c : {ChkLQ20_v100_TextFormat2, ChkLQ20_v100_FreqOut2, ChkLQ20_v100_ExtendErr2,
                         ChkLQ20_v100_BroadcastDisable2})
        grid->addWidget(c, row++, 0, 1, 2);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addStretch();
    // The stretch above keeps the write button at the bottom right, under the settings.
    layout->addWidget(BtnLQ20_v100_ParamsWrite2, 0, Qt::AlignRight);
    return page;
}

QWidget* TForm1::buildSondPage()
{
    auto* page = named<QWidget>("TsLQ20_v100_Sond");
    // The probe length's spin box accepts 150 to 4000.
    SpinLQ20_v100_SondLen = spinBox("SpinLQ20_v100_SondLen", 150, 4000);
    auto* form = new QFormLayout;
    form->addRow(named<QLabel>("LabelLQ20_v100_SondLen2", QString::fromUtf8("Длина зонда, мм")), SpinLQ20_v100_SondLen);
    const auto row = [&](const char* labelName, const char* caption, QLineEdit* edit) {
        form->addRow(named<QLabel>(labelName, QString::fromUtf8(caption)), edit);
    };
    // The remaining probe values are read-only edits, filled from the device.
    row("LabelLQ20_v100_Ku", "Коэффициент усиления", EditLQ20_v100_Ku = readOnlyEdit("EditLQ20_v100_Ku"));
    row("LabelLQ20_v100_FFBit", "Шаг, фФ/бит", EditLQ20_v100_FFBit = readOnlyEdit("EditLQ20_v100_FFBit"));
    row("LabelLQ20_v100_Vcc", "Напряжение питания, В", EditLQ20_v100_Vcc = readOnlyEdit("EditLQ20_v100_Vcc"));
    row("LabelLQ20_v100_SondTmpr", "Температура зонда", EditLQ20_v100_SondTmpr = readOnlyEdit("EditLQ20_v100_SondTmpr"));
    row("LabelLQ20_v100_CpuTmpr", "Температура процессора",
        EditLQ20_v100_CpuTmpr = readOnlyEdit("EditLQ20_v100_CpuTmpr"));
    BtnLQ20_v100_SetSond = named<QPushButton>("BtnLQ20_v100_SetSond", QString::fromUtf8("Установить"));

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addStretch();
    // Like the settings page, the write button sits at the bottom right, below a stretch.
    layout->addWidget(BtnLQ20_v100_SetSond, 0, Qt::AlignRight);
    return page;
}

QWidget* TForm1::buildFullScalePage()
{
    auto* page = named<QWidget>("TsLQ20_v100_FullScale");
    ChkLQ20_v100_FSMEnabled = named<QCheckBox>("ChkLQ20_v100_FSMEnabled", QString::fromUtf8("Режим растяжки шкалы"));

    // group builds one box: a slider, four spin boxes and a current-value button. The widgets are
    // written through the references and pointers passed in, so each call sets the caller's fields
    // for its own half of the page.
    const auto group = [&](const char* groupName, const char* title, const char* prefix, QSlider*& track,
                           std::array<QSpinBox**, 4> spins, QPushButton*& current, const char* currentName) {
        auto* box = named<QGroupBox>(groupName, QString::fromUtf8(title));
        // The slider's name is built from the prefix, for example TrackBarLQ20_v100_Offset. Its
        // maximum is lqtool::kScaleMax.
        track = trackBar((std::string("TrackBarLQ20_v100_") + prefix).c_str(), static_cast<int>(lqtool::kScaleMax));
        track->setInvertedAppearance(true);  // position 65535 (the value 0) at the bottom
        track->setFixedHeight(kTrackHeight);
        const char* letters[4] = {"C", "N", "P", "F"};
        const char* captions[4] = {"C", "N", "P, %", "F, Гц"};
        // Ranges follow letters: C and N from 0 to 65535, P from 0 to 100, F from 500 to 1500.
        const int ranges[4][2] = {{0, 65535}, {0, 65535}, {0, 100}, {500, 1500}};
        auto* grid = new QGridLayout;
        for (int i = 0; i < 4; ++i) {
            // Prefix plus letter names each spin box and its label; prefix Offset with letter C
            // gives SpinLQ20_v100_OffsetC and LabelLQ20_v100_OffsetC.
            const std::string name = std::string("SpinLQ20_v100_") + prefix + letters[i];
            *spins[i] = spinBox(name.c_str(), ranges[i][0], ranges[i][1]);
            const std::string labelName = std::string("LabelLQ20_v100_") + prefix + letters[i];
            grid->addWidget(named<QLabel>(labelName.c_str(), QString::fromUtf8(captions[i])), i, 0);
            grid->addWidget(*spins[i], i, 1);
        }
        current = named<QPushButton>(currentName, QString::fromUtf8("Текущее значение"));
        // The current-value button spans both columns in row 4.
        grid->addWidget(current, 4, 0, 1, 2);
        // The stretch in row 5 keeps the spin boxes and the button at the top, beside the tall
        // slider.
        grid->setRowStretch(5, 1);
        auto* layout = new QHBoxLayout(box);
        layout->addWidget(track);
        layout->addLayout(grid);
        return box;
    };
    // The field pointers are listed in the C, N, P, F order of letters, so each spin box gets the
    // matching name and range.
    QGroupBox* start = group("GroupBoxLQ20_v100_Offset", "Начало шкалы", "Offset", TrackBarLQ20_v100_Offset,
                             {&SpinLQ20_v100_OffsetC, &SpinLQ20_v100_OffsetN, &SpinLQ20_v100_OffsetP, &SpinLQ20_v100_OffsetF},
                             BtnLQ20_v100_SetFSMOffset, "BtnLQ20_v100_SetFSMOffset");
    // The scale-end group is built the same way with the prefix Scale.
    QGroupBox* end = group("GroupBoxLQ20_v100_Scale", "Конец шкалы", "Scale", TrackBarLQ20_v100_Scale,
                           {&SpinLQ20_v100_ScaleC, &SpinLQ20_v100_ScaleN, &SpinLQ20_v100_ScaleP, &SpinLQ20_v100_ScaleF},
                           BtnLQ20_v100_SetFSMScale, "BtnLQ20_v100_SetFSMScale");

    ShapeLQ20_v100_Box2 = lqtool::levelBarBox("ShapeLQ20_v100_Box2");
    // A second level bar, inside its own box, shows the live level on this page.
    ShapeLQ20_v100_Fuel2 = lqtool::levelBar("ShapeLQ20_v100_Fuel2", ShapeLQ20_v100_Box2);
    LblLQ20_v100_Fuel2 = named<QLabel>("LblLQ20_v100_Fuel2", QStringLiteral("0"));
    auto* level = new QVBoxLayout;
    level->addWidget(ShapeLQ20_v100_Box2);
    level->addWidget(LblLQ20_v100_Fuel2);
    level->addStretch();
    BtnLQ20_v100_SetFSM = named<QPushButton>("BtnLQ20_v100_SetFSM", QString::fromUtf8("Установить"));

    auto* groups = new QHBoxLayout;
    groups->addWidget(start);
    groups->addWidget(end);
    // Start group, end group and level column stand side by side, under the enable check box.
    groups->addLayout(level);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(ChkLQ20_v100_FSMEnabled);
    layout->addLayout(groups);
    layout->addStretch();
    // The page's write button sits at the bottom right, below the stretch.
    layout->addWidget(BtnLQ20_v100_SetFSM, 0, Qt::AlignRight);
    return page;
}

QWidget* TForm1::buildTarePage()
{
    auto* page = named<QWidget>("TsLQ20_v100_Tare");
    EditLQ20_v100_HubTableLen = readOnlyEdit("EditLQ20_v100_HubTableLen");
    // The tank volume is an ordinary edit, while the table length and version are read-only.
    EditLQ20_v100_HubVolume = named<QLineEdit>("EditLQ20_v100_HubVolume");
    EditLQ20_v100_HubVersion = readOnlyEdit("EditLQ20_v100_HubVersion");
    ChkLQ20_v100_HubActive = named<QCheckBox>("ChkLQ20_v100_HubActive", QString::fromUtf8("Хаб активен"));
    ChkLQ20_v100_AbsDataOut = named<QCheckBox>("ChkLQ20_v100_AbsDataOut", QString::fromUtf8("Выдача в литрах"));
    CmbLQ20_v100_MlPerBit = named<QComboBox>("CmbLQ20_v100_MlPerBit");
    BtnLQ20_v100_HubTareTable = named<QPushButton>("BtnLQ20_v100_HubTareTable", QString::fromUtf8("Таблица"));
    BtnLQ20_v100_HubTareSet = named<QPushButton>("BtnLQ20_v100_HubTareSet", QString::fromUtf8("Установить"));
    LblLQ20_v100_HubUnwritten =
        named<QLabel>("LblLQ20_v100_HubUnwritten", QString::fromUtf8("Таблица страницы не записана в устройство"));
    // The label starts hidden.
    LblLQ20_v100_HubUnwritten->setVisible(false);

    auto* form = new QFormLayout;
    // Length, volume, version and resolution form captioned rows; the two check boxes and the
    // notice follow without captions.
    form->addRow(named<QLabel>("LabelLQ20_v100_HubTableLen", QString::fromUtf8("Точек в таблице")), EditLQ20_v100_HubTableLen);
    form->addRow(named<QLabel>("LabelLQ20_v100_HubVolume", QString::fromUtf8("Объем бака, л")), EditLQ20_v100_HubVolume);
    form->addRow(named<QLabel>("LabelLQ20_v100_HubVersion", QString::fromUtf8("Версия HUB_DATA")), EditLQ20_v100_HubVersion);
    form->addRow(named<QLabel>("LabelLQ20_v100_MlPerBit", QString::fromUtf8("Дискретность")), CmbLQ20_v100_MlPerBit);
    form->addRow(ChkLQ20_v100_HubActive);
    form->addRow(ChkLQ20_v100_AbsDataOut);
    form->addRow(LblLQ20_v100_HubUnwritten);
    auto* buttons = new QHBoxLayout;
    // The leading stretch pushes the table and write buttons to the right.
    buttons->addStretch();
    buttons->addWidget(BtnLQ20_v100_HubTareTable);
    buttons->addWidget(BtnLQ20_v100_HubTareSet);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    // The stretch keeps the form at the top and the buttons at the bottom of the page.
    layout->addStretch();
    layout->addLayout(buttons);
    return page;
}

}  // namespace lqtool::Unit_Main
