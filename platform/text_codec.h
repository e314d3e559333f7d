#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

bool isValidUtf8(std::string_view bytes);
// Appends the code point `cp` in UTF-8.
void appendUtf8(std::string& out, uint32_t cp);
// Windows-1251 stands for "the ANSI code page" of the Windows programs.
std::string cp1251ToUtf8(std::string_view bytes);
// Characters without a Windows-1251 form become '?'.
std::string utf8ToCp1251(std::string_view text);
// Nothing when a character has no Windows-1251 form (or the text is no UTF-8).
std::optional<std::string> utf8ToCp1251Exact(std::string_view text);

// How a text file of the programs' own formats is stored. Files are written in UTF-8; one that is
// not UTF-8 was written by an older tool in Windows-1251, or by a Windows editor in UTF-16 with a
// byte-order mark. A UTF-8 file with a stray byte or two stays UTF-8: it has far more valid
// multi-byte characters than bytes that fit none, where a Windows-1251 text has hardly any.
enum class TextEncoding { Utf8, Cp1251, Utf16LE, Utf16BE };

struct TextForm {
    TextEncoding encoding = TextEncoding::Utf8;
    size_t bomLength = 0;        // the byte-order mark the file starts with, kept when it is written again
    bool needsDecoding = false;  // false: the bytes after the mark are the UTF-8 text itself
};

TextForm textFormOf(std::string_view bytes);

// The whole file as UTF-8; a byte of a UTF-8 file that fits no character reads as U+FFFD. Every
// line feed of the file is one line feed of the text, so the lines of both correspond one to one.
std::string decodeTextFile(std::string_view bytes, const TextForm& form);

// UTF-8 text in the file's encoding (no byte-order mark).
std::string encodeText(std::string_view text, TextEncoding encoding);

}  // namespace platform
