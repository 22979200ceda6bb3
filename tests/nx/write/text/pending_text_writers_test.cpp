// The drafting text answers the associative dimension writers get while the appended-text
// setters are not built: they answer failure, so that the callers keep no dimension that would
// lose its texts.
#include <gtest/gtest.h>

#include <vector>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/write/text/pending_text_writers.h"

namespace {

// A dimension2 whose texts are of the kinds given, each with one sub-text at (10 k + 1, 2).
GCO_Dimension2* dimension_of(const std::vector<int>& kinds)
{
    GCO_Dimension2* d = create_dimension2(0);
    d->ntext = static_cast<int>(kinds.size());
    d->text = static_cast<Gco_char_block2**>(gco_calloc(kinds.size() + 1, sizeof(void*)));
    for (size_t k = 0; k < kinds.size(); ++k) {
        Gco_char_block2* t = create_dim2_text(0);
        t->text_type = kinds[k];
        t->nstxt = 1;
        t->stxt = static_cast<GCO_Dim2_Subtext**>(gco_calloc(1, sizeof(void*)));
        t->stxt[0] = create_dim2_subtext(0);
        t->stxt[0]->origin_in_use = DIM2_ORIGIN_ABSOLUTE;
        t->stxt[0]->origin = Vec2{10.0 * static_cast<double>(k) + 1, 2};
        d->text[k] = t;
    }
    return d;
}

struct Dimension_Holder {
    GCO_Dimension2* d;
    ~Dimension_Holder() { free_dimension2(&d); }
};

TEST(Pending_Text_Writers, TheAppendedTextSettersAnswerFailure)
{
    Dimension_Holder h{dimension_of({TEXT_KIND_VALUE, TEXT_KIND_PREFIX})};
    EXPECT_NE(set_appended_text_ug(NULL_TAG, h.d), 0);
    EXPECT_NE(set_framed_appended_text_ug(NULL_TAG, h.d, 1, 6), 0);
}

} // namespace
