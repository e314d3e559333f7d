#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace lqtool {

// One value for a placeholder of a language-file text.
struct TextArg {
    TextArg(int v) : number(v) {}
    TextArg(long long v) : number(v) {}
    TextArg(unsigned v) : number(v) {}
    TextArg(char c) : number(static_cast<unsigned char>(c)), isChar(true) {}
    // Where a number stood in the text, a text stands here (a port's device path).
    TextArg(const std::string& t) : text(t), isText(true) {}
    long long number = 0;
    bool isChar = false;
    std::string_view text;
    bool isText = false;
};

// Fills the placeholders of a language-file text: %d, %c and %s take the next value in order (a
// text value as it is), %% is a percent sign; anything else (and a placeholder without a value)
// stays as written, since a text from the file is never a format.
std::string FormatText(std::string_view text, std::initializer_list<TextArg> args);

// A language-file text that names the port by its number, at "%d" or at the end, where "COM" may
// stand before it: ports are device paths here, so the path takes the place of the number and of
// the "COM" before it.
std::string WithPortPath(std::string_view text, const std::string& path);

// printf with one floating value in the C run time's current locale (the user's decimal
// separator once the window has set it).
std::string FormatFloat(const char* format, double value);
// The whole text, spaces around it aside, as a number in the current locale; none for anything
// else (an empty text, trailing letters, "inf", "nan", a value past the float range).
std::optional<float> ParseFloat(const std::string& text);
// The whole text, spaces around it aside, as a whole number: a sign and decimal digits; none for
// anything else or a value past the range of long long.
std::optional<long long> ParseWhole(const std::string& text);

}  // namespace lqtool
