// Frees of drafting and feature records by name: what each releases is checked by the leak
// checker of the sanitised runs, what stays by the tests.
#include "gco/drafting/record_frees.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "gco/store/records.h"
#include "tests/support/store/kvn_test_models.h"

using namespace kvn_test;

TEST(RecordFrees, PsolKindsWithoutRecordReleaseThePsolOnly)
{
    GCO_Psol* volume = create_psol(GCO_FEATURE_FULL, PSOL_VOLUME);
    volume->prim.solid_id = 12; // an id, not a pointer
    free_psol(&volume);
    EXPECT_EQ(volume, nullptr);
    GCO_Psol* isol = create_psol(GCO_FEATURE_FULL, PSOL_ISOL);
    isol->prim.solid_id = 13;
    free_psol(&isol);
    GCO_Psol* unknown = create_psol(GCO_FEATURE_FULL, 99);
    free_psol(&unknown);
    EXPECT_EQ(unknown, nullptr);
    GCO_Psol* empty_hole = create_psol(GCO_FEATURE_FULL, PSOL_HOLE);
    free_psol(&empty_hole);
    GCO_Psol* none = nullptr;
    free_psol(&none);
}

TEST(RecordFrees, EveryPrimitiveLayoutIsReleasedWhole)
{
    // Thick (kind 31), shells with their thickness members, variable fillets with their points,
    // contours: every allocation goes (the leak checker watches).
    for (GCO_Psol* p : psols_of_every_layout()) {
        SCOPED_TRACE(p->prim_type);
        free_psol(&p);
        EXPECT_EQ(p, nullptr);
    }
}

TEST(RecordFrees, FeatureInformationThroughThePrimitive)
{
    static int32_t face = 25, flag = 1;
    GCO_Feature_Info fi = feature_info_of_one_face(&face, &flag);
    GCO_Puser* user = create_puser(GCO_FEATURE_FULL, &fi, 15);
    ASSERT_NE(user->feature_info, nullptr);
    free_feature_info(user);
    EXPECT_EQ(user->feature_info, nullptr);
    EXPECT_EQ(user->ref_id, 15);
    free_feature_info(user); // nothing left to release
    GCO_Puser* none = nullptr;
    free_feature_info(none);
    free_puser(&user);
}

TEST(RecordFrees, CrossHatchBoundaryCountsGoEvenWithoutBoundaries)
{
    // A copy holds an array of boundary counts also when there are none.
    GCO_Xhatch* x = xhatch_full();
    x->nbnds = 0;
    GCO_Xhatch* copy = copy_xhatch(&x);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->nbnd_graphics, nullptr);
    free_xhatch(&copy);
    free_xhatch(&x);
    EXPECT_EQ(x, nullptr);
}

TEST(RecordFrees, TextsTakenOutOfADimension2)
{
    GCO_Dimension2* d = dimension2_full();
    // Three texts: the full one, then two of their creator's defaults marked by their type.
    Gco_char_block2** texts = zeroed<Gco_char_block2*>(3);
    texts[0] = d->text[0];
    for (int i = 1; i < 3; ++i) {
        texts[i] = create_dim2_text(GCO_MODE_EMPTY);
        texts[i]->text_type = 10 + i;
    }
    std::free(d->text);
    d->text = texts;
    d->ntext = 3;
    EXPECT_EQ(remove_dimension2_text(d, 0), 0);
    EXPECT_EQ(d->ntext, 2);
    EXPECT_EQ(d->text[0]->text_type, 11);
    EXPECT_EQ(d->text[1]->text_type, 12);
    // The last one: only the count changes.
    EXPECT_EQ(remove_dimension2_text(d, 1), 0);
    EXPECT_EQ(d->ntext, 1);
    EXPECT_EQ(d->text[0]->text_type, 11);
    // An index outside the texts is refused.
    EXPECT_EQ(remove_dimension2_text(d, 1), -1);
    EXPECT_EQ(remove_dimension2_text(d, -1), -1);
    EXPECT_EQ(remove_dimension2_text(nullptr, 0), -1);
    EXPECT_EQ(d->ntext, 1);
    free_dimension2(&d);
}

TEST(RecordFrees, SubTextsTakenOutOfATextBlock)
{
    Gco_char_block2* t = create_dim2_text(GCO_MODE_EMPTY);
    t->stxt = zeroed<GCO_Dim2_Subtext*>(3);
    t->nstxt = 3;
    for (int j = 0; j < 3; ++j) {
        t->stxt[j] = create_dim2_subtext(GCO_MODE_EMPTY);
        t->stxt[j]->nline = 20 + j;
    }
    EXPECT_EQ(remove_dim2_subtext(t, 1), 0);
    ASSERT_EQ(t->nstxt, 2);
    EXPECT_EQ(t->stxt[0]->nline, 20);
    EXPECT_EQ(t->stxt[1]->nline, 22);
    EXPECT_EQ(t->stxt[2], nullptr) << "the vacated place holds nothing";
    EXPECT_EQ(remove_dim2_subtext(t, 2), -1);
    EXPECT_EQ(remove_dim2_subtext(t, -1), -1);
    EXPECT_EQ(remove_dim2_subtext(nullptr, 0), -1);
    EXPECT_EQ(remove_dim2_subtext(t, 0), 0);
    EXPECT_EQ(t->stxt[0]->nline, 22);
    free_dimension2_text(&t);
}
