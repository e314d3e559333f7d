/*
 * Builds the main window's widgets and lays them out: three tab pages, a progress gauge under
 * them, a three-panel status bar and the hub-read timer. Each control is made through named(),
 * which gives it the object name of the member that keeps it, and is stored in the window's public
 * pointer fields, so the handlers and the HubView calls reach the same controls. The hub page is a
 * grid with one column per slot, and each slot's controls are named and described for a screen
 * reader by their slot number.
 */
#include "src/hrm2/main_window.h"

#include "platform/gui/controls.h"
#include "platform/gui/default_button.h"
#include "platform/gui/named.h"
#include "src/protocols/sensor/uart_speed.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace hrm2::Form_Main {

namespace {

using platform::addSpeedItems;
using platform::named;
using platform::progressGauge;
using platform::readOnlyEdit;
using platform::spinBox;

// Turns the UTF-8 captions written in this file into QStrings.
QString utf8(const char* text) { return QString::fromUtf8(text); }

// The design name of a control of slot `slot`: its column's name and the slot's number.
std::string slotName(const char* name, size_t slot) { return std::string(name) + std::to_string(slot); }

}  // namespace

void TForm1::buildLayout()
{
    // The tabs are added in the order of the Page enum, so tab index 0, 1 and 2 are the program,
    // hub and device-parameters pages.
    PageControl1 = named<QTabWidget>("PageControl1");
    ts_program_settings = buildProgramPage();
    ts_hub_settings = buildHubPage();
    ts_device_settings = buildDeviceParamsPage();
    PageControl1->addTab(ts_program_settings, utf8("Программа"));
    PageControl1->addTab(ts_hub_settings, utf8("Концентратор"));
    PageControl1->addTab(ts_device_settings, utf8("Параметры устройства"));

    // The gauge sits under the tabs rather than in the status bar, so the status bar holds only
    // the three text panels.
    ProgressBar1 = progressGauge("ProgressBar1", 65);
    ProgressBar1->setAccessibleName(utf8("Ход обмена"));
    // A plain container widget stacks the tab control above the progress gauge, because the main
    // window takes a single central widget.
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(PageControl1);
    layout->addWidget(ProgressBar1);
    setCentralWidget(central);
    buildStatusBar();

    // The timer is parented to the window, so it is destroyed with it. It is only configured here
    // and is not started.
    tmr_hub_read = named(new QTimer(this), "tmr_hub_read");
    // The timer fires every 100 ms once it is started.
    tmr_hub_read->setInterval(100);
}

void TForm1::buildStatusBar()
{
    auto* status = named<QStatusBar>("StatusBar1");
    // These are fixed pixel widths for panels 0, 1 and 2, in the same order as StatusPanels. The
    // loop uses index i for both arrays, so the two must stay the same length.
    const int widths[3] = {310, 310, 150};
    for (size_t i = 0; i < StatusPanels.size(); ++i) {
        StatusPanels[i] = named<QLabel>(("StatusBar1Panel" + std::to_string(i)).c_str());
        StatusPanels[i]->setFixedWidth(widths[i]);
        status->addWidget(StatusPanels[i]);
    }
    // Without the size grip, the fixed-width panels fill the bar with no corner handle.
    status->setSizeGripEnabled(false);
    setStatusBar(status);
}

QWidget* TForm1::buildProgramPage()
{
    auto* page = named<QWidget>("ts_program_settings");
    gb_lang = named<QGroupBox>("gb_lang", utf8("Язык"));
    cmb_lang = named<QComboBox>("cmb_lang");
    cmb_lang->setAccessibleName(utf8("Язык"));
    auto* langLayout = new QVBoxLayout(gb_lang);
    langLayout->addWidget(cmb_lang);

    gb_COM = named<QGroupBox>("gb_COM", utf8("Настройки порта"));
    lbl_COM = named<QLabel>("lbl_COM", utf8("Порт"));
    lbl_BAUD = named<QLabel>("lbl_BAUD", utf8("Скорость"));
    lbl_addr = named<QLabel>("lbl_addr", utf8("Адрес"));
    cmb_COM = named<QComboBox>("cmb_COM");
    // A minimum contents length of 14 characters keeps the port combo wide enough for long port
    // names, even while it is still empty.
    cmb_COM->setMinimumContentsLength(14);
    cmb_BAUD = named<QComboBox>("cmb_BAUD");
    addSpeedItems(cmb_BAUD, sensor::kUartSpeeds);
    // Index -1 leaves no speed chosen, so the combo starts blank instead of showing its first
    // speed.
    cmb_BAUD->setCurrentIndex(-1);
    edit_addr = named<QLineEdit>("edit_addr");
    // sb_addr only holds the two arrow buttons. Zero margins and zero spacing stack them tightly
    // beside the address edit.
    sb_addr = named<QWidget>("sb_addr");
    sb_addrUp = named<QToolButton>("sb_addrUp");
    sb_addrUp->setArrowType(Qt::UpArrow);
    sb_addrUp->setAccessibleName(utf8("Адрес больше"));
    sb_addrDown = named<QToolButton>("sb_addrDown");
    sb_addrDown->setArrowType(Qt::DownArrow);
    sb_addrDown->setAccessibleName(utf8("Адрес меньше"));
    auto* sbLayout = new QVBoxLayout(sb_addr);
    sbLayout->setContentsMargins(0, 0, 0, 0);
    sbLayout->setSpacing(0);
    sbLayout->addWidget(sb_addrUp);
    sbLayout->addWidget(sb_addrDown);
    auto* addrRow = new QHBoxLayout;
    addrRow->addWidget(edit_addr);
    addrRow->addWidget(sb_addr);
    // The buddies let each label's mnemonic move focus to its control, and tell a screen reader
    // which control the label belongs to.
    lbl_COM->setBuddy(cmb_COM);
    lbl_BAUD->setBuddy(cmb_BAUD);
    lbl_addr->setBuddy(edit_addr);

    btn_COM_open = named<QPushButton>("btn_COM_open", utf8("Открыть"));
    btn_COM_close = named<QPushButton>("btn_COM_close", utf8("Закрыть"));
    btn_search_device = named<QPushButton>("btn_search_device", utf8("Поиск устройства"));
    // "Открыть" is the window's default button: Enter presses it while the program page shows.
    platform::pressOnEnter(this, btn_COM_open);

    auto* portLayout = new QGridLayout(gb_COM);
    portLayout->addWidget(lbl_COM, 0, 0);
    portLayout->addWidget(cmb_COM, 0, 1);
    portLayout->addWidget(lbl_BAUD, 1, 0);
    portLayout->addWidget(cmb_BAUD, 1, 1);
    portLayout->addWidget(lbl_addr, 2, 0);
    portLayout->addLayout(addrRow, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btn_COM_open);
    buttons->addWidget(btn_COM_close);
    buttons->addWidget(btn_search_device);
    // The button row spans both grid columns in row 3, under the three label and control rows.
    portLayout->addLayout(buttons, 3, 0, 1, 2);

    auto* layout = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    row->addWidget(gb_lang, 0, Qt::AlignTop);
    row->addWidget(gb_COM, 0, Qt::AlignTop);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    return page;
}

QWidget* TForm1::buildHubPage()
{
    auto* page = named<QWidget>("ts_hub_settings");
    auto* lbl_hub_version = named<QLabel>("lbl_hub_version", utf8("Версия"));
    edit_hub_version = readOnlyEdit("edit_hub_version");
    edit_hub_version->setMaximumWidth(60);
    auto* lbl_hub_name = named<QLabel>("lbl_hub_name", utf8("Имя"));
    edit_hub_name = named<QLineEdit>("edit_hub_name");
    // The hub name and each slot name accept at most 15 characters.
    edit_hub_name->setMaxLength(15);
    edit_hub_name->setMaximumWidth(160);
    lbl_hub_version->setBuddy(edit_hub_version);
    lbl_hub_name->setBuddy(edit_hub_name);
    chk_hub_active = named<QCheckBox>("chk_hub_active", utf8("Активный режим"));
    chk_temp_avg = named<QCheckBox>("chk_temp_avg", utf8("Усреднение температуры"));
    auto* head = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*> {lbl_hub_version, edit_hub_version, lbl_hub_name, edit_hub_name,
                                                        chk_hub_active, chk_temp_avg})
        head->addWidget(w);
    head->addStretch();

    // One row per kind of control, one column per slot; each control says its row and slot to a
    // screen reader, since a grid's row label can be the buddy of one control only.
    const char* rows[] = {"Тип", "Адрес", "Разрядность", "Таймаут", "Группа", "Объем, л", "Имя", "Точек"};
    // rowNames[r] is the object name of the label whose caption is rows[r]. Both arrays are
    // indexed 0 to 7, in the same row order as the controls array below.
    const char* rowNames[] = {"lbl_dev_type",  "lbl_dev_addr", "lbl_dev_bits", "lbl_dev_to",
                              "lbl_dev_group", "lbl_dev_vol",  "lbl_dev_name", "lbl_table_len"};
    auto* slots = new QGridLayout;
    slots->setHorizontalSpacing(4);
    slots->setVerticalSpacing(2);
    // The row labels go in column 0, rows 1 to 8. Row 0 holds the slot headers, and row 9 holds
    // the table buttons.
    for (int r = 0; r < 8; ++r)
        slots->addWidget(named<QLabel>(rowNames[r], utf8(rows[r])), r + 1, 0);
    for (size_t i = 0; i < kSlots; ++i) {
        // Column 0 holds the labels, so slot i sits in column i + 1. For example, slot 3 is in
        // column 4.
        const int column = static_cast<int>(i) + 1;
        // slotName appends the slot number, so slot 3's header is named lbl_slot3 and its type
        // combo cmb_dev_type3.
        auto* header = named<QLabel>(slotName("lbl_slot", i).c_str());
        header->setText(QString::number(i));
        slots->addWidget(header, 0, column, Qt::AlignHCenter);
        cmb_dev_type[i] = named<QComboBox>(slotName("cmb_dev_type", i).c_str());
        spin_dev_addr[i] = spinBox(slotName("spin_dev_addr", i).c_str(), 0, 255);
        cmb_dev_bits[i] = named<QComboBox>(slotName("cmb_dev_bits", i).c_str());
        // The resolution items are 10, 12, 14 and 16, at indexes 0 to 3 in that order.
        for (const char* bits : {"10", "12", "14", "16"})
            cmb_dev_bits[i]->addItem(QString::fromLatin1(bits));
        spin_dev_to[i] = spinBox(slotName("spin_dev_to", i).c_str(), 0, 255);
        // Both spin boxes take values from 0 to 255, and the timeout starts at 2 until a hub or
        // file fills it.
        spin_dev_to[i]->setValue(2);
        cmb_dev_group[i] = named<QComboBox>(slotName("cmb_dev_group", i).c_str());
        edit_dev_vol[i] = named<QLineEdit>(slotName("edit_dev_vol", i).c_str());
        edit_dev_name[i] = named<QLineEdit>(slotName("edit_dev_name", i).c_str());
        edit_dev_name[i]->setMaxLength(15);
        edit_table_len[i] = readOnlyEdit(slotName("edit_table_len", i).c_str());
        btn_open_table[i] = named<QPushButton>(slotName("btn_open_table", i).c_str());
        btn_open_table[i]->setText(utf8("Открыть"));
        // The Tag property carries the slot index. The table button's handler reads it to know
        // which slot's table to open.
        btn_open_table[i]->setProperty("Tag", static_cast<int>(i));
        // This order must match rows[]. The control at index r goes into grid row r + 1, and its
        // accessible name uses rows[r].
        QWidget* controls[] = {cmb_dev_type[i], spin_dev_addr[i], cmb_dev_bits[i], spin_dev_to[i],
                               cmb_dev_group[i], edit_dev_vol[i], edit_dev_name[i], edit_table_len[i]};
        for (int r = 0; r < 8; ++r) {
            // For example, slot 2's volume edit is announced as "Объем, л, устройство 2".
            controls[r]->setAccessibleName(utf8(rows[r]) + utf8(", устройство ") + QString::number(i));
            slots->addWidget(controls[r], r + 1, column);
        }
        btn_open_table[i]->setAccessibleName(utf8("Тарировочная таблица, устройство ") + QString::number(i));
        // The eight columns share the window's width equally, whatever their texts would ask.
        for (QWidget* w : controls)
            w->setSizePolicy(QSizePolicy::Ignored, w->sizePolicy().verticalPolicy());
        // The table buttons are ignored for width like the other controls, but keep a fixed
        // height.
        btn_open_table[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        slots->addWidget(btn_open_table[i], 9, column);
        // All slot columns get the same stretch factor of 1, while the label column gets none.
        // Only the slot columns grow with the window.
        slots->setColumnStretch(column, 1);
    }

    btn_hub_read = named<QPushButton>("btn_hub_read", utf8("Прочитать"));
    btn_hub_write = named<QPushButton>("btn_hub_write", utf8("Записать"));
    btn_imp = named<QPushButton>("btn_imp", utf8("Импорт"));
    btn_exp = named<QPushButton>("btn_exp", utf8("Экспорт"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btn_hub_read, btn_hub_write, btn_imp, btn_exp})
        buttons->addWidget(b);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(head);
    layout->addLayout(slots);
    // The stretch pushes the read, write, import and export buttons to the bottom of the page.
    layout->addStretch();
    layout->addLayout(buttons);
    return page;
}

QWidget* TForm1::buildDeviceParamsPage()
{
    auto* page = named<QWidget>("ts_device_settings");
    gb_info = named<QGroupBox>("gb_info", utf8("Паспорт"));
    auto* info = new QFormLayout(gb_info);
    // The lambda adds a captioned row and returns the edit it was given, so each passport field is
    // stored and laid out in one statement.
    const auto infoRow = [info](const char* labelName, const char* caption, QLineEdit* edit) {
        info->addRow(named<QLabel>(labelName, utf8(caption)), edit);
        return edit;
    };
    edit_date = infoRow("lbl_date", "Дата выпуска", readOnlyEdit("edit_date"));
    edit_sn = infoRow("lbl_sn", "Серийный номер", readOnlyEdit("edit_sn"));
    edit_model = infoRow("lbl_model", "Модель", readOnlyEdit("edit_model"));
    edit_ver = infoRow("lbl_ver", "Версия ПО", readOnlyEdit("edit_ver"));
    edit_rev = infoRow("lbl_rev", "Ревизия", readOnlyEdit("edit_rev"));

    gb_params = named<QGroupBox>("gb_params", utf8("Параметры порта"));
    cmb_bits = named<QComboBox>("cmb_bits");
    spin_addr2 = spinBox("spin_addr2", 0, 255);
    cmb_baud2 = named<QComboBox>("cmb_baud2");
    // This combo gets the same speed list as cmb_BAUD, but its index is not cleared, so it starts
    // on the first speed.
    addSpeedItems(cmb_baud2, sensor::kUartSpeeds);
    cmb_PassiveMode = named<QComboBox>("cmb_PassiveMode");
    auto* params = new QFormLayout(gb_params);
    params->addRow(named<QLabel>("lbl_bits", utf8("Разрядность")), cmb_bits);
    params->addRow(named<QLabel>("lbl_addr2", utf8("Адрес")), spin_addr2);
    params->addRow(named<QLabel>("lbl_baud2", utf8("Скорость")), cmb_baud2);
    params->addRow(named<QLabel>("lbl_PassiveMode", utf8("Режим")), cmb_PassiveMode);

    GroupBox1 = named<QGroupBox>("GroupBox1", utf8("Выходные данные"));
    rb_Percent = named<QRadioButton>("rb_Percent", utf8("Проценты"));
    rb_Absolut = named<QRadioButton>("rb_Absolut", utf8("Абсолютные"));
    // The page starts with percent output chosen, so the unit combo for absolute data starts
    // disabled to match.
    rb_Percent->setChecked(true);
    cmb_Absolut = named<QComboBox>("cmb_Absolut");
    cmb_Absolut->setAccessibleName(utf8("Единица абсолютных данных"));
    cmb_Absolut->setEnabled(false);
    auto* output = new QVBoxLayout(GroupBox1);
    output->addWidget(rb_Percent);
    output->addWidget(rb_Absolut);
    output->addWidget(cmb_Absolut);
    output->addStretch();

    btn_params_write = named<QPushButton>("btn_params_write", utf8("Записать"));
    // Writing the device parameters starts disabled.
    btn_params_write->setEnabled(false);
    auto* groups = new QHBoxLayout;
    groups->addWidget(gb_info, 0, Qt::AlignTop);
    groups->addWidget(gb_params, 0, Qt::AlignTop);
    groups->addWidget(GroupBox1, 0, Qt::AlignTop);
    groups->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btn_params_write);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(groups);
    layout->addStretch();
    layout->addLayout(buttons);
    return page;
}

}  // namespace hrm2::Form_Main
