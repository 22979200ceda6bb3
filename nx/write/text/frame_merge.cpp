// Framed texts that the source split into one text per line joined back into one text, so that
// their frame is written once around all the lines.
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "gco/store/drafting_records.h"
#include "gco/store/entity_dumps.h"
#include "nx/write/text/dimension_notes.h"
#include "runtime/messages.h"

namespace {

// How far below or above a text the next line of its frame may lie, in character heights per
// line of the text.
constexpr double MERGE_HEIGHT_FACTOR = 2.5;

int line_count_of(const Gco_char_block2* t)
{
    int n = 1;
    for (int k = 1; k < t->nstxt; ++k)
        if (t->stxt[k]->nline != t->stxt[k - 1]->nline) ++n;
    return n;
}

bool all_framed(const Gco_char_block2* t)
{
    if (t == nullptr || t->nstxt < 1 || t->stxt == nullptr) return false;
    for (int k = 0; k < t->nstxt; ++k)
        if (t->stxt[k] == nullptr || t->stxt[k]->frame == nullptr) return false;
    return true;
}

bool lines_of_one_frame(const Gco_char_block2* a, const Gco_char_block2* b, int a_lines)
{
    const GCO_Dim2_Subtext_Params& p = b->stxt[0]->params;
    return std::fabs(a->origin.x - b->origin.x) < p.width &&
           std::fabs(a->origin.y - b->origin.y) < MERGE_HEIGHT_FACTOR * p.height * a_lines;
}

// Text l's sub-texts after text i's, on the lines below them; text l leaves the array. False
// when memory runs out (nothing changed).
bool join_texts(GCO_Dimension2* d, std::vector<int>* counts, int i, int l)
{
    Gco_char_block2* a = d->text[i];
    Gco_char_block2* b = d->text[l];
    const size_t n = static_cast<size_t>(a->nstxt) + static_cast<size_t>(b->nstxt);
    auto* joined = static_cast<GCO_Dim2_Subtext**>(std::malloc(n * sizeof(GCO_Dim2_Subtext*)));
    if (joined == nullptr) return false;
    a->origin.y = b->origin.y;
    for (int k = 0; k < a->nstxt; ++k) joined[k] = a->stxt[k];
    for (int k = 0; k < b->nstxt; ++k) {
        b->stxt[k]->nline += (*counts)[i];
        joined[a->nstxt + k] = b->stxt[k];
    }
    std::free(a->stxt);
    a->stxt = joined;
    a->nstxt = static_cast<int32_t>(n);
    // Later joins add their lines below all the lines joined so far.
    (*counts)[i] += (*counts)[l];
    std::free(b->stxt);
    b->stxt = nullptr;
    b->nstxt = 0;
    free_dimension2_text(&b);
    for (int m = l; m + 1 < d->ntext; ++m) {
        d->text[m] = d->text[m + 1];
        (*counts)[m] = (*counts)[m + 1];
    }
    --d->ntext;
    counts->pop_back();
    return true;
}

// The later texts that are lines of text i's frame, joined into it: 0, or -1 (memory).
int merge_into(GCO_Dimension2* d, std::vector<int>* counts, int i, bool* merged)
{
    int l = i + 1;
    while (l < d->ntext) {
        if (!all_framed(d->text[l]) || !lines_of_one_frame(d->text[i], d->text[l], (*counts)[i])) {
            ++l;
            continue;
        }
        print_info_message("Merge frame %d and %d for dim2\n", i, l);
        if (!*merged) print_dimension2(d);
        *merged = true;
        if (d->text[l]->origin.y > d->text[i]->origin.y) {
            std::swap(d->text[i], d->text[l]);
            std::swap((*counts)[i], (*counts)[l]);
        }
        if (!join_texts(d, counts, i, l)) return -1;
    }
    return 0;
}

} // namespace

int merge_dim2_text_frames(GCO_Dimension2* dimension)
{
    if (dimension == nullptr || dimension->ntext < 1 || dimension->text == nullptr) return 0;
    GCO_Dimension2* d = dimension;
    std::vector<int> counts(static_cast<size_t>(d->ntext), 0);
    for (int i = 0; i < d->ntext; ++i)
        if (all_framed(d->text[i])) counts[static_cast<size_t>(i)] = line_count_of(d->text[i]);
    bool merged = false;
    for (int i = 0; i < d->ntext; ++i) {
        if (!all_framed(d->text[i])) continue;
        if (merge_into(d, &counts, i, &merged) != 0) return -1;
    }
    if (merged) print_dimension2(d);
    return 0;
}
