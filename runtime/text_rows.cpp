/*
 * Grows, frees and sorts tables of heap texts; rows pass through realloc and free, so each must be
 * null or come from the malloc family.
 */
#include "runtime/text_rows.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <numeric>
#include <vector>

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
    // A null row makes realloc act as malloc, so even a null text turns it into an empty string.
    // The text must not lie inside this row, since realloc may move it.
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

bool sort_tagged_rows(int* tags, char** texts, int count)
{
    if (tags == nullptr || texts == nullptr || count < 2) return true;
    try {
        const size_t n = static_cast<size_t>(count);
        std::vector<size_t> order(n);
        std::iota(order.begin(), order.end(), size_t{0});
        // Sorts positions, not rows: tags 3,1,3 give the order 1,0,2, which then picks both arrays
        // alike.
        std::stable_sort(order.begin(), order.end(),
                         [tags](size_t a, size_t b) { return tags[a] < tags[b]; });
        std::vector<int> sorted_tags(n);
        std::vector<char*> sorted_texts(n);
        for (size_t i = 0; i < n; ++i) {
            sorted_tags[i] = tags[order[i]];
            sorted_texts[i] = texts[order[i]];
        }
        // Every allocation is done by now, so a bad_alloc can't leave tags and texts half sorted.
        std::copy(sorted_tags.begin(), sorted_tags.end(), tags);
        std::copy(sorted_texts.begin(), sorted_texts.end(), texts);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}
