#include "runtime/text_rows.h"

#include <cstdlib>
#include <cstring>

#include "runtime/messages.h"

int append_text_row(char** rows, int count, const char* text, int row)
{
    if (row < 0 || row >= count) {
        print_warn_message("Warning : ZID Dimension Text has too many Rows\n");
        print_warn_message("Text will be truncated\n");
        return 1;
    }
    size_t had = rows[row] != nullptr ? std::strlen(rows[row]) : 0;
    size_t add = text != nullptr ? std::strlen(text) : 0;
    auto* grown = static_cast<char*>(std::realloc(rows[row], had + add + 1));
    if (grown == nullptr) return -1;
    if (add > 0) std::memcpy(grown + had, text, add);
    grown[had + add] = '\0';
    rows[row] = grown;
    return 0;
}

void free_text_rows(char** rows, int count)
{
    for (int k = 0; k < count; ++k) {
        std::free(rows[k]);
        rows[k] = nullptr;
    }
}
