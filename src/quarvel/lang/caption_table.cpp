/*
 * Keeps the program's one table of interface texts and picks an entry's built-in text by language.
 * Caption() and fill() share one mutex, and entries are bounds-checked before any lock is taken.
 * Texts outside the table follow the language of the table's last fill.
 */
#include "src/quarvel/lang/caption_table.h"

#include <stdexcept>
#include <string>

namespace quarvel::lang {

namespace {

QString inLanguage(const BuiltinCaption& texts, Language language)
{
    // Ukrainian, and any value outside the three listed, falls through to the Ukrainian text.
    switch (language) {
    case Language::Russian:
        return QString::fromUtf8(texts.russian);
    case Language::English:
        return QString::fromUtf8(texts.english);
    case Language::Ukrainian:
        break;
    }
    return QString::fromUtf8(texts.ukrainian);
}

}  // namespace

QString builtinCaption(int entry, Language language)
{
    if (entry < 0 || entry >= kCaptionCount)
        throw std::out_of_range("no message-table entry " + std::to_string(entry));
    return inLanguage(kBuiltinCaptions[static_cast<size_t>(entry)], language);
}

QString CaptionTable::Caption(int entry) const
{
    if (entry < 0 || entry >= kCaptionCount)
        throw std::out_of_range("no message-table entry " + std::to_string(entry));
    std::lock_guard lock(mutex_);
    return entries_[static_cast<size_t>(entry)];
}

void CaptionTable::fill(const Texts& texts, Language language)
{
    // Each entry takes its own lock, so a reader on another thread waits for one assignment, not
    // for the whole fill.
    for (size_t n = 0; n < texts.size(); ++n) {
        std::lock_guard lock(mutex_);
        entries_[n] = texts[n];
    }
    std::lock_guard lock(mutex_);
    language_ = language;
}

Language CaptionTable::language() const
{
    std::lock_guard lock(mutex_);
    return language_;
}

CaptionTable& captionTable()
{
    // Constructed on first use; every caller gets this same object.
    static CaptionTable table;
    return table;
}

}  // namespace quarvel::lang

namespace quarvel {

QString localText(const lang::BuiltinCaption& text) { return lang::inLanguage(text, lang::captionTable().language()); }

QString fileNotWrittenText(const QString& path, const std::string& reason)
{
    // With the path "a.ini", %1 becomes a.ini, and the reason follows after a newline.
    return localText(lang::kFileNotWritten).arg(path) + QLatin1Char('\n') + QString::fromStdString(reason);
}

}  // namespace quarvel
