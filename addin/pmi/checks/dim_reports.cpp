/*
 * Turns printf-style findings into counted reports, and gives the repairs checked sub-text access
 * and lists that grow by one entry at a time.
 */
#include "addin/pmi/checks/dim_reports.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "addin/pmi/checks/dim_check_state.h"
#include "gco/drafting/dim2_helpers.h"
#include "gco/store/records.h"
#include "gco/store/memory/store_memory.h"
#include "runtime/strings.h"

void report_dim2(int* count, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = format_text_va(format, args);
    va_end(args);
    // Formatting is finished here; the text travels on as plain data.
    report_dim2_error(text.c_str(), count);
}

bool append_int_value(int32_t** list, int32_t* n, int32_t value)
{
    auto* grown =
        static_cast<int32_t*>(gco_realloc(*list, (static_cast<size_t>(*n) + 1) * sizeof(int32_t)));
    if (grown == nullptr) return false;
    // The count is the index before it is raised: with n = 2 the value lands in slot 2 and n
    // becomes 3.
    grown[(*n)++] = value;
    *list = grown;
    return true;
}

bool append_graphics_entry(GCO_Dimension2* d, GCO_Dim2_Graphics* g)
{
    if (!grow_dim2_graphics(d, 1)) return false;
    d->graphics[d->ngraphics++] = g;
    return true;
}

GCO_Dim2_Subtext* dim2_subtext_at(const GCO_Dimension2* d, int ti, int si)
{
    // A null text or sub-text inside the range also gives null.
    if (d == nullptr || d->text == nullptr || ti < 0 || ti >= d->ntext || d->text[ti] == nullptr)
        return nullptr;
    const Gco_char_block2* b = d->text[ti];
    if (b->stxt == nullptr || si < 0 || si >= b->nstxt) return nullptr;
    return b->stxt[si];
}
