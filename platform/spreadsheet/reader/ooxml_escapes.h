#pragma once

#include <string>
#include <string_view>

// .xlsx writes a character XML cannot hold (a carriage return, a control character) as _xHHHH_,
// its UTF-16 code unit in hex, and a text that holds such a sequence itself has its underscore
// written _x005F_. These two undo each other: decodeText(escapeText(t)) == t.
namespace platform::ooxml {

// Every _xHHHH_ of a text as read back as its character (a surrogate pair as one); an unpaired
// surrogate stays as it stands.
std::string decodeText(std::string_view text);

// A cell's text as .xlsx holds it: the control characters but tab and line feed as _xHHHH_, and
// the underscore of every _xHHHH_ the text holds (or comes to hold, once a control character
// after it is escaped) as _x005F_, so an office program shows the sequence, not the character it
// names. Escaped here rather than by the writer library, which knows nothing of the second.
std::string escapeText(std::string_view text);

}  // namespace platform::ooxml
