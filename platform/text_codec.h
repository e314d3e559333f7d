#pragma once

#include <string>
#include <string_view>

namespace platform {

bool isValidUtf8(std::string_view bytes);
// Windows-1251 stands for "the ANSI code page" of the original programs.
std::string cp1251ToUtf8(std::string_view bytes);
// Characters without a Windows-1251 form become '?'.
std::string utf8ToCp1251(std::string_view text);
// Text files are written in UTF-8; one that is not valid UTF-8 was written by an older tool in 1251.
std::string decodeTextFile(std::string_view bytes);

}  // namespace platform
