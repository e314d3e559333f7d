#pragma once

#include "src/quarvel/lang/caption_texts.h"

#include <QString>

#include <array>
#include <mutex>
#include <string>

namespace quarvel::lang {

enum class Language { Russian, English, Ukrainian };

// The built-in text of an entry (0 to 221) in a language.
QString builtinCaption(int entry, Language language);

// CaptionTable: the program's 222 interface texts in the language in effect, read by entry number.
// Only the GUI thread fills it, but the scan thread reads status texts while the fitter may switch
// the language, so each entry is replaced whole under a lock and a reader gets its own copy.
class CaptionTable {
public:
    using Texts = std::array<QString, kCaptionCount>;

    // Empty until the first fill(). An entry outside 0..221 is a programming error (std::out_of_range).
    QString Caption(int entry) const;
    // Replaces every entry, in entry order, with the texts of the language.
    void fill(const Texts& texts, Language language);
    // The language of the last fill(); Russian, the menu's first choice, before it.
    Language language() const;

private:
    mutable std::mutex mutex_;
    Texts entries_;
    Language language_ = Language::Russian;
};

// The one table of the program.
CaptionTable& captionTable();

}  // namespace quarvel::lang

namespace quarvel {

// The text of a message-table entry in the language in effect.
inline QString captionText(int entry) { return lang::captionTable().Caption(entry); }

// A text the message table does not hold, in the language in effect.
QString localText(const lang::BuiltinCaption& text);

// A file that could not be written: the fitter's sentence naming it, in the language in effect,
// then the system's reason on a line of its own.
QString fileNotWrittenText(const QString& path, const std::string& reason);

}  // namespace quarvel
