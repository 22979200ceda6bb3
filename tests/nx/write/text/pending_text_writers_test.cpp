// The drafting text answers the associative dimension writers get while the text writers are not
// built: the appended texts are counted, and only a dimension without any gets its text origin
// and no position code; the rest answers failure, so that no dimension is made without its texts.
#include <gtest/gtest.h>

#include <vector>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/write/frames/frame_analysis.h"
#include "nx/write/frames/text_rows.h"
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

TEST(Pending_Text_Writers, EveryAppendedKindIsCountedAndNoOther)
{
    Dimension_Holder h{
        dimension_of({TEXT_KIND_VALUE, TEXT_KIND_PREFIX, TEXT_KIND_SUFFIX, TEXT_KIND_BEFORE,
                      TEXT_KIND_AFTER, TEXT_KIND_ABOVE, TEXT_KIND_BELOW, TEXT_KIND_UPPER_TOL,
                      TEXT_KIND_LOWER_TOL, DIM2_TEXT_FAKE, 8})};
    EXPECT_EQ(count_appended_texts(h.d), 6);
    free_dimension2_text(&h.d->text[1]);
    ASSERT_EQ(h.d->text[1], nullptr);
    EXPECT_EQ(count_appended_texts(h.d), 5) << "a missing text is passed over";
    EXPECT_EQ(count_appended_texts(nullptr), 0);
}

TEST(Pending_Text_Writers, OnlyADimensionWithoutAppendedTextsGetsItsTextOrigin)
{
    char rows[10][TEXT_ROW_SIZE];
    int count = -1, code = -1;
    double origin[2] = {-1, -1};
    Dimension_Holder plain{dimension_of({TEXT_KIND_VALUE, TEXT_KIND_UPPER_TOL})};
    ASSERT_EQ(make_appended_text_rows(plain.d, 10, &count, &code, rows, origin), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(code, NX_TEXT_POSITION_NONE);
    EXPECT_DOUBLE_EQ(origin[0], 1);
    EXPECT_DOUBLE_EQ(origin[1], 2);
    // A relative sub-text's origin is no drawing position: the text's own origin is taken.
    plain.d->text[0]->stxt[0]->origin_in_use = DIM2_ORIGIN_RELATIVE;
    plain.d->text[0]->origin = Vec3{7, 8, 0};
    ASSERT_EQ(make_appended_text_rows(plain.d, 10, &count, &code, rows, origin), 0);
    EXPECT_DOUBLE_EQ(origin[0], 7);
    EXPECT_DOUBLE_EQ(origin[1], 8);

    Dimension_Holder appended{dimension_of({TEXT_KIND_VALUE, TEXT_KIND_SUFFIX})};
    EXPECT_EQ(make_appended_text_rows(appended.d, 10, &count, &code, rows, origin), -1);
    Dimension_Holder textless{dimension_of({})};
    EXPECT_EQ(make_appended_text_rows(textless.d, 10, &count, &code, rows, origin), -1);
    plain.d->text[0]->nstxt = 0;
    EXPECT_EQ(make_appended_text_rows(plain.d, 10, &count, &code, rows, origin), -1)
        << "no sub-text to take the origin from";
    plain.d->text[0]->nstxt = 1;
}

TEST(Pending_Text_Writers, TheAppendedTextSettersAnswerFailure)
{
    Dimension_Holder h{dimension_of({TEXT_KIND_VALUE})};
    EXPECT_EQ(count_graphics_frames(h.d), 0);
    EXPECT_NE(set_appended_text_ug(NULL_TAG, h.d), 0);
    EXPECT_NE(set_framed_appended_text_ug(NULL_TAG, h.d, 1, 6), 0);
}

} // namespace
