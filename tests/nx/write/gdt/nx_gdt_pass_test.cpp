/*
 * Runs the GD&T pass over annotations built in a small store and checks what it leaves in each
 * slot: the relations kept, or dropped in favour of a plain datum on the same face. The face has
 * no record behind it, so a tolerance writer that is asked must fail, and its message naming the
 * annotation is the proof that it was asked. Silence therefore matters as much as text in these
 * tests. One further test covers the lookup and opening of the drawing that an entity belongs to.
 */
#include "nx/write/gdt/nx_gdt_pass.h"

#include <gtest/gtest.h>

#include <string>

#include "gco/drafting/gdt_builders.h"
#include "gco/store/memory/store_memory.h"
#include "nx/write/utilities/drawing_of_entity.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

using writer_test::has;
using writer_test::occurrences;
using writer_test::Writer_Test;

namespace {

class Gdt_Test : public Writer_Test {
protected:
    // A feature control frame of the characteristic on the face.
    int add_frame(int face, int code, int kind = DIM2_GDT)
    {
        int next = block_.num_ents;
        const int id = create_gdt_dim2(&block_, &next, &face, 1, 1, 0);
        EXPECT_GE(id, 0);
        // With he_id equal to the slot index, a test can look for the same number in a message and
        // in the store.
        slot(id).he_id = id;
        auto* d = dim(id);
        // The type is overwritten after building, so one builder serves GD&T, linear, radial and
        // angular annotations that differ only in what the pass reads.
        d->dim_type = kind;
        d->ntext = 0;
        Gco_char_block2* b = quillon_test::add_block(d, 0, 0, 0);
        quillon_test::add_subtext(b, {gdt_code_to_gco_char(code)});
        return id;
    }
    int add_size(int face, int code, int kind)
    {
        int next = block_.num_ents;
        const int id = create_gdt_dim2(&block_, &next, &face, 1, 1, 0);
        slot(id).he_id = id;
        EXPECT_EQ(set_gdt_size_tolerance(slots(), id, code, 10.0, 0.1, -0.1), 0);
        dim(id)->dim_type = kind;
        return id;
    }
    GCO_Dimension2* dim(int id) { return static_cast<GCO_Dimension2*>(slot(id).entity); }
    int face_ = -1;
    void SetUp() override
    {
        Writer_Test::SetUp();
        // The point goes in first, so the face gets a later slot than the first one added here.
        add(GCO_POINT, nullptr);
        face_ = add(GCO_FACE, nullptr);
    }
};

} // namespace

TEST_F(Gdt_Test, NonAssociativeGdtMakesEveryAnnotationPlain)
{
    set_env("KW_UG_CREATE_NON_ASSOCIATIVE", "GDT");
    const int frame = add_frame(face_, 5001);
    const int size = add_size(face_, 5020, DIM2_LINEAR);
    std::string out =
        messages([&] { EXPECT_EQ(wr_true_GDT_UG(slots(), block_.num_ents, part_), 0); });
    EXPECT_FALSE(has(out, "not available")) << out; // no GD&T creator was asked
    EXPECT_EQ(run_status.write_status, 0);
    // One relation must become exactly one datum that still points at the face; dropping the
    // relation alone would lose what the annotation refers to.
    for (int id : {frame, size}) {
        EXPECT_EQ(slot(id).relations, nullptr);
        ASSERT_EQ(dim(id)->ndatum, 1);
        EXPECT_EQ(dim(id)->datum[0]->he_id, face_);
        EXPECT_EQ(dim(id)->datum[0]->type, DATUM_FACE);
    }
    int standard = 0, selection = 0;
    ASSERT_EQ(nx_gdt_settings(part_, &standard, &selection), 0);
    EXPECT_EQ(standard, 2);
    EXPECT_EQ(selection, 3);
}

TEST_F(Gdt_Test, TheNonAssociativeValueIsExact)
{
    // Only the case differs from the value in the test above, and that is enough for the setting
    // not to apply.
    set_env("KW_UG_CREATE_NON_ASSOCIATIVE", "gdt");
    const int frame = add_frame(face_, 5001);
    std::string out = messages([&] { wr_true_GDT_UG(slots(), block_.num_ents, part_); });
    // The frame went to its writer, which finds no face record to tolerance: a plain
    // annotation.
    EXPECT_EQ(occurrences(out, "Error : Failure to identify tolerance feature for gco id " +
                                   std::to_string(frame) + "\n"),
              1)
        << out;
    EXPECT_EQ(slot(frame).relations, nullptr);
    EXPECT_EQ(dim(frame)->ndatum, 1);
}

TEST_F(Gdt_Test, RenderedAnnotationsAreLeftAlone)
{
    const int frame = add_frame(face_, 5001);
    dim(frame)->sub_type = DIM2_SUB_RENDERED;
    EXPECT_EQ(messages([&] { wr_true_GDT_UG(slots(), block_.num_ents, part_); }), "");
    // Relations still present and no datum show that the pass neither wrote nor converted this
    // one. It also shows that the builder does attach relations, which gives the null checks
    // elsewhere their meaning.
    ASSERT_NE(slot(frame).relations, nullptr);
    EXPECT_EQ(dim(frame)->ndatum, 0);
}

TEST_F(Gdt_Test, LinearSizeSymbolsChooseBetweenToleranceAndDatums)
{
    const int directed = add_size(face_, 5023, DIM2_LINEAR);
    const int plain = add_size(face_, 5020, DIM2_RADIAL);
    const std::string out = messages([&] { wr_true_GDT_UG(slots(), block_.num_ents, part_); });
    // 5023 is no size tolerance of a linear annotation: its relations become datums quietly.
    EXPECT_FALSE(has(out, "gco id " + std::to_string(directed) + " ")) << out;
    EXPECT_EQ(dim(directed)->ndatum, 1);
    // The size tolerance writer was asked: its face is no face record, so it falls back.
    EXPECT_TRUE(has(out, "Error : Failure to identify tolerance feature for gco id " +
                             std::to_string(plain) + "\n"))
        << out;
    EXPECT_EQ(dim(plain)->ndatum, 1);
}

TEST_F(Gdt_Test, DatumFeaturesWithATagGetNoSecondIdentifier)
{
    int next = block_.num_ents;
    // Both calls share next, so the second annotation relies on the first call having moved it on.
    const int tagged = create_datum_feature_dim2(&block_, &next, &face_, 1, "A", 0, nullptr);
    const int untagged = create_datum_feature_dim2(&block_, &next, &face_, 1, "B", 0, nullptr);
    // Any real tag would do for 77; -1 marks an annotation that has not been made in NX yet.
    slot(tagged).tg_id = 77;
    slot(untagged).tg_id = -1;
    slot(tagged).he_id = tagged;
    slot(untagged).he_id = untagged;
    const std::string out = messages([&] { wr_true_GDT_UG(slots(), block_.num_ents, part_); });
    // Only the untagged one was asked for (its face is no face record: it cannot be made).
    EXPECT_EQ(occurrences(out, "Error : Failure to identify tolerance feature for gco id "), 1)
        << out;
    EXPECT_TRUE(has(out, "gco id " + std::to_string(untagged) + "\n")) << out;
    EXPECT_NE(slot(tagged).relations, nullptr);
}

TEST_F(Gdt_Test, OtherKindsLoseTheirRelations)
{
    // Code 5001 sends a GD&T annotation to the frame writer; here the angular type alone decides,
    // so nothing is said.
    const int angular = add_frame(face_, 5001, DIM2_ANGULAR);
    EXPECT_EQ(messages([&] { wr_true_GDT_UG(slots(), block_.num_ents, part_); }), "");
    EXPECT_EQ(slot(angular).relations, nullptr);
    EXPECT_EQ(dim(angular)->ndatum, 1);
}

TEST_F(Gdt_Test, ManyListedAnnotationsGrowTheList)
{
    std::vector<int> ids;
    for (int i = 0; i < 120; ++i) ids.push_back(add_size(face_, 5023, DIM2_LINEAR));
    EXPECT_EQ(wr_true_GDT_UG(slots(), block_.num_ents, part_), 0);
    // Every slot is checked, because an entry lost while the list grows would show only as one
    // annotation still holding its relations.
    for (int id : ids) EXPECT_EQ(slot(id).relations, nullptr);
}

TEST_F(Gdt_Test, DrawingOfAnEntity)
{
    const double extents[4] = {0, 0, 100, 100};
    const int sheet =
        add(GCO_DRAWING,
            create_drawing(GCO_DRAWING_FULL, "SHEET1", 3, 1.0, extents[0], extents[1], extents[2],
                           extents[3], 1.0, 0, nullptr, 0, nullptr, 0, nullptr, 0, 0));
    const int model = add(GCO_POINT, nullptr);
    const int on_sheet = add(GCO_POINT, nullptr);
    slot(on_sheet).header->realm = GCO_REALM_DRAWING;
    // The realm id is matched with the drawing's own number, 3, and not with its slot index.
    slot(on_sheet).header->realm_id = 3;
    const int qex_numbered = add(GCO_POINT, nullptr);
    slot(qex_numbered).header->realm = GCO_REALM_DRAWING;
    // This is 100000 + 3: it matches no drawing until qex is set, and then it means drawing 3.
    slot(qex_numbered).header->realm_id = 100003;
    // Starting from 5, which is not an expected answer, shows that the call itself writes -1 for a
    // model entity. Having no drawing is a success there, not an error.
    int drawing = 5;
    EXPECT_EQ(open_drawing_of_entity_ug(slots(), block_.num_ents, model, &drawing), 0);
    EXPECT_EQ(drawing, -1);
    // The stand-in has no drawings yet: the one found cannot be opened.
    std::string out = messages([&] {
        EXPECT_EQ(open_drawing_of_entity_ug(slots(), block_.num_ents, on_sheet, &drawing), -1);
    });
    // The drawing is reported even though opening it failed, so a caller must test the result and
    // not just the index.
    EXPECT_EQ(drawing, sheet);
    EXPECT_EQ(out,
              "Error " + std::to_string(NX_status_not_found) + " in retrieving drawing SHEET1\n");
    EXPECT_EQ(run_status.write_status, 1);
    out = messages([&] {
        EXPECT_EQ(open_drawing_of_entity_ug(slots(), block_.num_ents, qex_numbered, &drawing), -1);
    });
    EXPECT_EQ(out, "Error - Cannot find Drawing for Entity " + std::to_string(qex_numbered) + "\n");
    EXPECT_EQ(drawing, -1);
    nx_write_settings.qex = 1;
    out = messages(
        [&] { open_drawing_of_entity_ug(slots(), block_.num_ents, qex_numbered, &drawing); });
    // Opening still fails, but the index and the message now show that the lookup got as far as
    // the sheet.
    EXPECT_EQ(drawing, sheet);
    EXPECT_TRUE(has(out, "in retrieving drawing SHEET1")) << out;
}

TEST_F(Gdt_Test, AGdtAnnotationWithASizeSymbolAsksForASizeTolerance)
{
    const int size = add_size(face_, 5021, DIM2_GDT);
    const std::string out = messages([&] { wr_true_GDT_UG(slots(), block_.num_ents, part_); });
    EXPECT_EQ(occurrences(out, "Error : Failure to identify tolerance feature for gco id " +
                                   std::to_string(size) + "\n"),
              1)
        << out;
    // The size symbol decides the writer even though the annotation's type is GD&T, so the frame
    // writer must stay silent.
    EXPECT_FALSE(has(out, "feature control frames")) << out;
}

TEST_F(Gdt_Test, NoMemoryForTheListFailsThePass)
{
    add_frame(face_, 5001);
    // The frame is built before allocations start to fail, since the failure is meant to hit the
    // pass and not the builder.
    gco_fail_allocations_after(0);
    std::string out;
    out = messages([&] { EXPECT_EQ(wr_true_GDT_UG(slots(), block_.num_ents, part_), -1); });
    // Failing is switched off again before the checks, so that it does not reach later tests.
    gco_fail_allocations_after(-1);
    EXPECT_EQ(out, "Error - Memory Allocation error in wr_true_GDT_UG\n");
    EXPECT_EQ(run_status.write_status, 1);
}
