/*
 * Fills the port list and reads or steps the address edit. Signal blockers keep list and edit
 * changes made here from running their change handlers, except in StepAddress, where the handler
 * is meant to take the stepped value.
 */
#include "src/lqtool/shared/gui/connection_controls.h"

#include "platform/serial_port.h"
#include "src/lqtool/shared/uart_settings_file.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

namespace lqtool {

namespace {

// Leading and trailing blanks are dropped, so " 12 " reads as 12, while an empty text, "1.5" or a
// number beyond long long gives nothing.
std::optional<long long> wholeNumber(const QLineEdit* edit)
{
    bool ok = false;
    const long long n = edit->text().trimmed().toLongLong(&ok);
    return ok ? std::optional<long long>(n) : std::nullopt;
}

}  // namespace

void FillPortList(QComboBox* list)
{
    // The blocker keeps clear, addItem and the index reset from emitting change signals.
    const QSignalBlocker block(list);
    list->clear();
    for (const std::string& port : platform::listSerialPorts())
        list->addItem(QString::fromStdString(port));
    list->setCurrentIndex(-1);
}

std::optional<uint32_t> TakeTypedAddress(QLineEdit* edit)
{
    const std::optional<long long> typed = wholeNumber(edit);
    if (!typed)
        return std::nullopt;
    const uint32_t address = ClampAddress(*typed);
    // The edit is rewritten only when ClampAddress changed the number, e.g. a typed 300.
    if (static_cast<long long>(address) != *typed) {
        const QSignalBlocker block(edit);
        edit->setText(QString::number(address));
    }
    return address;
}

void StepAddress(QLineEdit* edit, int step)
{
    // The text is set without a blocker so the change handler runs and takes the new address; 255
    // stepped up stays 255.
    if (const std::optional<long long> n = wholeNumber(edit))
        edit->setText(QString::number(std::clamp<long long>(*n + step, 0, 255)));
}

}  // namespace lqtool
