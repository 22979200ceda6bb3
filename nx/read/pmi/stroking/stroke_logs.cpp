// Small pieces the stroked readers of drafting aids and dimensions share.
#include "nx/read/pmi/stroking/stroke_logs.h"

#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "nx/write/utilities/pen_data.h"
#include "runtime/messages.h"

namespace {

// Three independent helpers that share no state: a lookup in a fixed name table, a debug print of
// nine matrix values, and the release of a record's text blocks.
constexpr const char* ENTITY_SITES[] = {"Top Left",    "Top Center",    "Top Right",
                                        "Mid Left",    "Mid Center",    "Mid Right",
                                        "Bottom Left", "Bottom Center", "Bottom Right"};

} // namespace

const char* stroked_entity_site_name(int site)
{
    const int n = static_cast<int>(sizeof(ENTITY_SITES) / sizeof(ENTITY_SITES[0]));
    // Sites count from 1, so 5 reads index 4, "Mid Center"; 0 or 10 falls back to index 0.
    return site >= 1 && site <= n ? ENTITY_SITES[site - 1] : ENTITY_SITES[0];
}

void log_stroked_pen_orient(const Pen_Data& pen)
{
    print_debug_message("INFO : Orient matrix is\n");
    for (int k = 0; k < 9; ++k) {
        print_debug_message("%f%c", pen.orient[k], ' ');
        if (k % 3 == 2) print_debug_message("\n");
    }
}

void free_dimension2_texts(GCO_Dimension2* d)
{
    if (d == nullptr) return;
    // What each block holds goes first, since the loop reads the array freed next.
    for (int k = 0; k < d->ntext; ++k) free_dimension2_text(&d->text[k]);
    gco_free(d->text);
    // Pointer and count are reset together, so a later loop over the texts runs zero times.
    d->text = nullptr;
    d->ntext = 0;
}
