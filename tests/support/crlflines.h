// A report text taken apart at its line ends (CR LF), as tests compare it.
#pragma once

#include <string>
#include <vector>

namespace pellidor::test {

// The lines of `text` without their CR LF; a last line without one counts.
inline std::vector<std::string> crlfLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

} // namespace pellidor::test
