// Text as UTF-8, the encoding every document of the tools declares: text a
// user gave (a file's header, a file name) may hold bytes of another
// encoding, which become U+FFFD, the replacement character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace meldon {

// The replacement character U+FFFD in UTF-8.
inline constexpr std::string_view kReplacementChar = "\xEF\xBF\xBD";

// The length of the UTF-8 sequence at s[i] (1 to 4), or 0 when the bytes
// there are no well-formed sequence: no overlong form, no surrogate,
// nothing above U+10FFFF, no sequence cut short.
std::size_t utf8Length(std::string_view s, std::size_t i);

// text with every byte that begins no well-formed sequence replaced by
// U+FFFD.
std::string validUtf8(std::string_view text);

}  // namespace meldon
