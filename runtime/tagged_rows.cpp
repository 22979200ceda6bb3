#include "runtime/tagged_rows.h"

// Insertion sort: stable, in place, and the tables it serves hold a few hundred rows at most.
void sort_tagged_rows(int* tags, char** texts, int count)
{
    if (tags == nullptr || texts == nullptr) return;
    for (int i = 1; i < count; ++i) {
        const int tag = tags[i];
        char* text = texts[i];
        int j = i;
        for (; j > 0 && tags[j - 1] > tag; --j) {
            tags[j] = tags[j - 1];
            texts[j] = texts[j - 1];
        }
        tags[j] = tag;
        texts[j] = text;
    }
}
