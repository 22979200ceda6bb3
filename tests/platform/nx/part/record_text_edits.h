// What the part file record tests share to damage a saved part's text: one line found by its
// record's opening, and the first occurrence of a text replaced.
#pragma once

#include <string>

namespace record_edits {

// The text with the first occurrence of what replaced by with (unchanged without one).
inline std::string replaced(std::string text, const std::string& what, const std::string& with)
{
    const size_t at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

// The first line (after the first) that begins with prefix, without its line end; "" for none.
inline std::string line_of(const std::string& text, const std::string& prefix)
{
    const size_t at = text.find("\n" + prefix);
    if (at == std::string::npos) return "";
    return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

} // namespace record_edits
