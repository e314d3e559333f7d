#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>

// Brindor's interface texts: pairs of a Russian text (entry 2j) and an English text (entry 2j+1).
namespace brindor {

constexpr size_t kUiTextCount = 594;

extern const std::array<const char*, kUiTextCount> UiTexts;

// 1 Russian, 0 English; one value for the whole program.
extern int LanguageIndex;

// The text of the pair whose Russian entry is n, in the current language.
QString uiText(int n);

// The text of pair n put before a device path: a trailing number sign ("№", "#") is for a port
// number, so it gives way to a space.
QString uiTextBeforePath(int n, const QString& path);

// A text the table does not hold, given in both languages; the current language picks one.
QString localText(const char* russian, const char* english);

// The sensor's silence, as the monitor shows it and as the reason a live value is not taken.
QString noReplyText();

// The items of the probe-variant list in the current language (fixed texts, not pairs).
QStringList probeVariantItems();

}  // namespace brindor
