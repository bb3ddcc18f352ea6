// A catalogue text as its fixed-width field holds it: filled with blanks to
// the field's width in characters.
#pragma once

#include <cstddef>
#include <string>

namespace pellidor::test {

// `text` (UTF-8) followed by blanks up to `width` characters.
inline std::string padded(std::string text, std::size_t width)
{
    std::size_t characters = 0;
    for (const char c : text)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (characters < width)
        text.append(width - characters, ' ');
    return text;
}

} // namespace pellidor::test
