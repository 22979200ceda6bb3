#include "nx/read/pmi/gdt/gdt_display_merge.h"

#include <cmath>

#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "runtime/messages.h"

namespace {

// Below this the orientation of a text was never set: an identity or any rotation adds up to more.
constexpr double kUnsetOrientSum = 0.1;

bool orient_never_set(const GCO_Dimension2* d)
{
    if (d->ntext < 1 || d->text == nullptr || d->text[0] == nullptr) return false;
    double sum = 0;
    for (const auto& row : d->text[0]->orient.m)
        for (double v : row) sum += v;
    return std::fabs(sum) < kUnsetOrientSum;
}

// The temporary record's list of count entries taken over; the record's own, which holds no
// entry (a record's text list may: its blocks are released by the caller), released.
template <typename T>
void take_list(T*** to, int* to_count, T*** from, int* from_count)
{
    gco_free(*to);
    *to = *from;
    *to_count = *from_count;
    *from = nullptr;
    *from_count = 0;
}

} // namespace

int gdt_merge_display_record(GCO_Dimension2* r, int record_id, GCO_Dimension2* t, bool frame)
{
    if (r == nullptr) return -1;
    if (t == nullptr) return 0;
    if (r->ngraphics == 0 && t->ngraphics > 0) {
        take_list(&r->graphics, &r->ngraphics, &t->graphics, &t->ngraphics);
        print_debug_message("Graphics reset for dimension2 id %d\n", record_id);
    }
    if (frame && r->nsymbols == 0 && t->nsymbols > 0) {
        take_list(&r->term_symbols, &r->nsymbols, &t->term_symbols, &t->nsymbols);
        print_debug_message("Graphic symbols reset for dimension2 id %d\n", record_id);
    }
    if (t->ntext > 0 && (r->ntext == 0 || orient_never_set(r))) {
        for (int k = 0; r->text != nullptr && k < r->ntext; ++k) free_dimension2_text(&r->text[k]);
        take_list(&r->text, &r->ntext, &t->text, &t->ntext);
        print_debug_message("Text reset for dimension2 id %d\n", record_id);
    }
    return 0;
}
