/*
 * Gives message-table captions by entry number: builtinCaption picks one of the compiled-in UTF-8
 * texts by language, while the single CaptionTable reached through captionTable() holds
 * replaceable texts that Fill writes and Caption reads under a mutex. Both reject entries outside
 * 0 to kCaptionCount - 1 with std::out_of_range.
 */
#include "caption_table.h"

#include <stdexcept>
#include <string>

namespace quarvel::lang {

QString builtinCaption(int entry, Language language)
{
    if (entry < 0 || entry >= kCaptionCount)
        throw std::out_of_range("no message-table entry " + std::to_string(entry));
    const BuiltinCaption& texts = kBuiltinCaptions[static_cast<size_t>(entry)];
    switch (language) {
    case Language::Russian:
        return QString::fromUtf8(texts.russian);
    case Language::English:
        return QString::fromUtf8(texts.english);
    case Language::Ukrainian:
        // Ukrainian, and any value outside the three named ones, falls through to the Ukrainian
        // text below.
        break;
    }
    return QString::fromUtf8(texts.ukrainian);
}

QString CaptionTable::Caption(int entry) const
{
    if (entry < 0 || entry >= kCaptionCount)
        throw std::out_of_range("no message-table entry " + std::to_string(entry));
    std::lock_guard lock(mutex_);
    return entries_[static_cast<size_t>(entry)];
}

void CaptionTable::Fill(const Texts& texts)
{
    for (size_t n = 0; n < texts.size(); ++n) {
        std::lock_guard lock(mutex_);
        entries_[n] = texts[n];
    }
}

CaptionTable& captionTable()
{
    static CaptionTable table;
    return table;
}

}  // namespace quarvel::lang
