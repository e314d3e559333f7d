/*
 * Fills language-file texts and converts between numbers and cell text in the C run time's current
 * locale. FormatText walks the text once and takes its values in order. WithPortPath rewrites a
 * port text to name a device path, then hands it to FormatText. FormatFloat, ParseFloat and
 * ParseWhole are what grid cells are written and read with.
 */
#include "src/lqtool/shared/text_format.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace lqtool {

std::string FormatText(std::string_view text, std::initializer_list<TextArg> args)
{
    std::string out;
    auto next = args.begin();
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        const char letter = i + 1 < text.size() ? text[i + 1] : '\0';
        // "%%" becomes one percent sign and uses up no value.
        if (ch == '%' && letter == '%') {
            out += '%';
            ++i;
        } else if (ch == '%' && (letter == 'd' || letter == 'c' || letter == 's') && next != args.end()) {
            if (next->isText)
                out += next->text;
            else if (letter == 'c')
                out += static_cast<char>(next->number);
            else
                out += std::to_string(next->number);
            ++next;
            ++i;
        } else {
            out += ch;
        }
    }
    return out;
}

// E.g. "Port COM%d busy" loses its "COM" and takes the path at %d; "Cannot open COM" drops the
// trailing "COM" and has the path appended.
std::string WithPortPath(std::string_view text, const std::string& path)
{
    constexpr std::string_view kCom = "COM";
    std::string shown(text);
    if (const size_t at = shown.find("COM%d"); at != std::string::npos)
        shown.erase(at, kCom.size());
    if (shown.find("%d") != std::string::npos)
        return FormatText(shown, {path});
    if (shown.ends_with(kCom))
        shown.resize(shown.size() - kCom.size());
    return shown + path;
}

std::string FormatFloat(const char* format, double value)
{
    char buf[64];
    // snprintf returns the full length even when it cuts the output, so a longer result is
    // formatted again into a buffer of exactly that size.
    const int n = std::snprintf(buf, sizeof buf, format, value);
    if (n < 0)
        return {};
    if (static_cast<size_t>(n) < sizeof buf)
        return std::string(buf, static_cast<size_t>(n));
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::snprintf(big.data(), big.size(), format, value);
    return std::string(big.data(), static_cast<size_t>(n));
}

std::optional<float> ParseFloat(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    const size_t last = text.find_last_not_of(" \t");
    const std::string s = text.substr(first, last - first + 1);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(s.c_str(), &end);
    // The whole trimmed text must be used up and the value must fit a float; strtod reads the
    // decimal separator of the current locale.
    if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(v) || std::fabs(v) > 3.4028234e38)
        return std::nullopt;
    return static_cast<float>(v);
}

std::optional<long long> ParseWhole(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    const size_t last = text.find_last_not_of(" \t");
    const std::string s = text.substr(first, last - first + 1);
    // A lone sign is refused, and so is any non-digit after the sign, so "12.0" and "1e3" are not
    // whole numbers.
    const size_t digits = s[0] == '-' || s[0] == '+' ? 1 : 0;
    if (digits == s.size() || s.find_first_not_of("0123456789", digits) != std::string::npos)
        return std::nullopt;
    errno = 0;
    const long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (errno == ERANGE)
        return std::nullopt;
    return v;
}

}  // namespace lqtool
