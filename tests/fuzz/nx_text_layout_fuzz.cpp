// Lays out any bytes as the lines of a text (one line per newline), as a note's lines read
// from a part file reach the renderer: codes cut short, numbers out of range and bytes without
// a glyph must lay out in bounded time without overreading.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/nx/drafting/text_layout.h"

namespace {

constexpr size_t kMaxLines = 64;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] != '\n') {
            lines.back() += static_cast<char>(data[i]);
        } else if (lines.size() < kMaxLines) {
            lines.emplace_back();
        }
    }
    std::vector<const char*> pointers;
    for (const std::string& l : lines) pointers.push_back(l.c_str());
    const nx::Text_Layout_Start start{2.5, 0.8, 0.25, 1.5, 1};
    const std::vector<nx::Laid_Line> out =
        nx::lay_out_text(start, static_cast<int>(pointers.size()), pointers.data());
    return out.size() == pointers.size() ? 0 : 1;
}
