/*
 * Holds a fixed table of status and port-state texts. The constructor fills it from the built-in
 * defaults of kKeys. ReadStatusTexts then replaces each keyed entry with the language file's text,
 * passing the current text as the fallback. Lookups and writes outside the table are ignored
 * instead of failing.
 */
#include "src/lqtool/shared/uart_status.h"

#include "src/lqtool/shared/lng_file.h"

namespace lqtool {

namespace {

// Each row gives an index, a language-file key and a default. The port states sit at 256..258,
// past every byte value, so they cannot collide with a device's status byte.
constexpr StatusTexts::Key kKeys[] = {
    {0, "sta_device0", "Статус устройства: ОК"},
    {1, "sta_device1", "Статус устройства: Команда не выполнена"},
    {2, "sta_device2", "Статус устройства: Неверный параметр"},
    {3, "sta_device3", "Статус устройства: Ошибка CRC"},
    {4, "sta_device4", "Статус устройства: Неверная длинна пакета"},
    {5, "sta_device5", "Статус устройства: Неверный ответ"},
    {6, "sta_device6", "Статус устройства: Устройство не отвечает"},
    {7, "sta_device7", "Статус устройства: Ошибка записи в порт"},
    {8, "sta_device8", "Статус устройства: Ошибка порта"},
    {224, "sta_device224", "Статус устройства: Ошибка записи в Flash память"},
    {225, "sta_device225", "Статус устройства: Низкая температура для записи в Flash"},
    {226, "sta_device226", "Статус устройства: Серийный номер уже сужествует"},
    {227, "sta_device227", "Статус устройства: Неверные данные"},
    {228, "sta_device228", "Статус устройства: Неверный параметр"},
    {229, "sta_device229", "Статус устройства: Хаб активен"},
    {StatusTexts::kPortOpened, "sta_port_opened", "Порт открыт"},
    {StatusTexts::kPortClosed, "sta_port_closed", "Порт закрыт"},
    {StatusTexts::kPortError, "sta_port_error", "Ошибка порта"},
};

}  // namespace

std::span<const StatusTexts::Key> StatusTexts::keys() { return kKeys; }

StatusTexts::StatusTexts()
{
    // Indices that are not listed stay empty strings.
    for (const Key& k : kKeys)
        texts_[k.index] = k.defaultText;
}

const std::string& StatusTexts::operator[](size_t index) const
{
    // A static empty string, so the returned reference stays valid for an index past the table.
    static const std::string empty;
    return index < kCount ? texts_[index] : empty;
}

void StatusTexts::set(size_t index, std::string text)
{
    // An index past the table is dropped without notice.
    if (index < kCount)
        texts_[index] = std::move(text);
}

void ReadStatusTexts(const LngFile& lng, StatusTexts& texts)
{
    // The current text is passed as the fallback, so a missing key keeps the default or whatever
    // was set before.
    for (const StatusTexts::Key& k : StatusTexts::keys())
        texts.set(k.index, lng.Text(k.key, texts[k.index]));
}

}  // namespace lqtool
