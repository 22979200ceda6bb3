// What the part file record tests share to damage a saved part's text: one line found by its
// record's opening, the first occurrence of a text replaced, and the check that a damaged text is
// refused with its reason and line.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/nx/nx_session.h"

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

// The text is refused as damaged, no part made, the message naming the reason and the line of
// "bad.prt".
inline void expect_refused(const std::string& text, const std::string& reason)
{
    tag_t part = 7;
    std::string message;
    EXPECT_EQ(nx_load_part_text(text.data(), text.size(), "bad.prt", &part, &message),
              NX_status_file_damaged);
    EXPECT_EQ(part, NULL_TAG);
    EXPECT_NE(message.find(reason), std::string::npos) << message;
    EXPECT_NE(message.find("bad.prt: line "), std::string::npos) << message;
}

} // namespace record_edits
