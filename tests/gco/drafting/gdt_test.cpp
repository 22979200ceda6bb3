// GD&T annotations: the builders of frames, datum targets and datum features, the symbol
// tables, and the queries of the writers (applied geometry, variable-axis dimensions, frame
// compartments, datum references, zone codes).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/drafting/gdt_builders.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "store_ops/operations/gdt_queries.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/drafting_fixtures.h"

using namespace quillon_test;
using quillon_test::stdout_of;

namespace {

// Gives the relations as code and value pairs in stored order. A slot without a list gives an
// empty vector, so tests can compare against an empty one without checking for null.
std::vector<std::pair<int, int>> relations_of(const GCO_Data& slot)
{
    std::vector<std::pair<int, int>> out;
    const GCO_Relations* r = slot.relations;
    for (int i = 0; r != nullptr && i < r->count; ++i)
        out.emplace_back(r->entries[i].code, r->entries[i].value);
    return out;
}

// Takes nchars units and leaves out the closing one. Tests that care about the unit after the text
// read gco_chars directly.
std::vector<int> chars_of(const GCO_Dim2_Subtext* s)
{
    return std::vector<int>(s->string->gco_chars, s->string->gco_chars + s->string->nchars);
}

// Widens characters to ints so that a plain string can be compared with stored text units.
std::vector<int> codes(const std::string& text)
{
    return std::vector<int>(text.begin(), text.end());
}

std::vector<int> taken(int* list, int count)
{
    std::vector<int> v(list, list + count);
    std::free(list);
    return v;
}

// Frees the text that the lookup returns. A missing attribute becomes a marker string, so it
// cannot be confused with an attribute holding an empty text.
std::string text_attribute(Model* m, int id, int code)
{
    char* t = get_text_attribute(m->slots(), id, code);
    std::string s = t != nullptr ? t : "<none>";
    std::free(t);
    return s;
}

// A frame dimension2 whose blocks hold the given first characters, framed as told.
int frame_with_blocks(Model* m, std::initializer_list<std::pair<int, int>> first_char_and_frame)
{
    GCO_Dimension2* d = create_dimension2(0);
    d->dim_type = DIM2_GDT;
    for (auto [c, frame] : first_char_and_frame) {
        Gco_char_block2* b = add_block(d, 0, 0, 0);
        if (c == 0) continue; // a block without sub-texts
        GCO_Dim2_Subtext* s = add_subtext(b, {c, 'x'});
        s->nline = 1;
        // A negative frame number means no frame at all, while 0 makes a frame of type 0. The two
        // cases are different records for the query.
        if (frame >= 0) {
            s->frame = zeroed_array<GCO_Text_Frame>();
            s->frame->type = frame;
        }
    }
    return m->add(GCO_DIMENSION2, d);
}

// Appends a datum by growing the pointer list one place. A null list works too, as realloc then
// allocates. The point defaults to DATUM_NO_POINT for datums that name an entity without one of
// its points.
GCO_Dim2_Datum* add_datum(GCO_Dimension2* d, int id, int type, int point = DATUM_NO_POINT)
{
    GCO_Dim2_Datum* t = zeroed_array<GCO_Dim2_Datum>();
    *t = {id, 0, type, point};
    d->datum = static_cast<GCO_Dim2_Datum**>(
        std::realloc(d->datum, sizeof(GCO_Dim2_Datum*) * (d->ndatum + 1)));
    d->datum[d->ndatum++] = t;
    return t;
}

} // namespace

TEST(GdtBuilders, FrameEntityWithItsRelationsGrowsTheBlock)
{
    // The block starts with no slots at all, so the first builder call has to make room before it
    // can store anything.
    GCO_Block block{nullptr, 0, 0, -1};
    int next = 0;
    const int faces[2] = {12, 15};
    int id = create_gdt_dim2(&block, &next, faces, 2, 3, 1);
    ASSERT_EQ(id, 0);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(block.num_ents, 1);
    ASSERT_GE(block.max_ents, 1);
    GCO_Dimension2* d = static_cast<GCO_Dimension2*>(block.gco_data[0].entity);
    EXPECT_EQ(d->dim_type, DIM2_GDT);
    EXPECT_EQ(d->ntext, 0);
    EXPECT_EQ(d->nvals, 0);
    EXPECT_EQ(d->value_factor, 1.0);
    // The text and value arrays exist although ntext and nvals are 0.
    ASSERT_NE(d->text, nullptr);
    ASSERT_NE(d->dual_upper_tol_value, nullptr);
    EXPECT_EQ(block.gco_data[0].header->entity_type, GCO_DIMENSION2);
    EXPECT_EQ(block.gco_data[0].header->layer_number, 1);
    using R = std::vector<std::pair<int, int>>;
    // The flag argument 1 becomes the 1025 entry and comes first, followed by one 1022 entry per
    // face in the given order.
    EXPECT_EQ(relations_of(block.gco_data[0]), (R{{1025, 1}, {1022, 12}, {1022, 15}}));
    // Far beyond the block's room: it grows.
    next = 200;
    // The entity lands in the slot that next names, not in the next free one, and num_ents becomes
    // that id plus one. Without faces and with flag 0 the slot has no relations.
    EXPECT_EQ(create_gdt_dim2(&block, &next, nullptr, 0, 1, 0), 200);
    EXPECT_EQ(block.num_ents, 201);
    EXPECT_EQ(relations_of(block.gco_data[200]), R{});
    const int more[1] = {30};
    // Faces can be added after the build. They get the code 1026, which keeps them apart from the
    // 1022 entries of the builder.
    EXPECT_EQ(add_gdt_directed_faces(block.gco_data, 200, 1, more), 0);
    EXPECT_EQ(relations_of(block.gco_data[200]), (R{{1026, 30}}));
    // This block is a plain local and not part of a Model, so the test must release it itself.
    free_gco_block(&block);
}

TEST(GdtBuilders, SizeToleranceComesFirst)
{
    Progress_Capture log;
    Model m;
    int next = m.block.num_ents;
    int id = create_gdt_dim2(&m.block, &next, nullptr, 0, 3, 0);
    // The first call on an empty frame makes the text block and its single value together. The
    // symbol for GDT_SIZE_DIAMETER is stored as character 131.
    ASSERT_EQ(set_gdt_size_tolerance(m.slots(), id, GDT_SIZE_DIAMETER, 12.0, 0.1, -0.2), 0);
    GCO_Dimension2* d = m.record<GCO_Dimension2>(id);
    EXPECT_EQ(d->ntext, 1);
    EXPECT_EQ(d->nvals, 1);
    ASSERT_EQ(d->text[0]->nstxt, 1);
    EXPECT_EQ(chars_of(d->text[0]->stxt[0]), std::vector<int>{131});
    EXPECT_EQ(d->text[0]->stxt[0]->string->gco_chars[1], 0); // the closing unit
    EXPECT_EQ(d->text[0]->orient.m[2][2], 1.0);
    EXPECT_EQ(log.written([&] {
        // The second call returns -2 and logs an error, yet it still replaces the value and both
        // tolerances; just the text is left as it was. A caller must not read -2 as nothing
        // changed.
        EXPECT_EQ(set_gdt_size_tolerance(m.slots(), id, 5021, 13.0, 0.3, -0.4), -2);
    }),
              "Error - Size tolerance must be entered first\n        FCF info already entered\n");
    EXPECT_EQ(d->ntext, 1);
    EXPECT_EQ(d->value[0], 13.0);
    EXPECT_EQ(d->upper_tol_value[0], 0.3);
    EXPECT_EQ(d->lower_tol_value[0], -0.4);

    GCO_Dimension2* arc = create_dimension2(-1);
    // An arc length is refused with -1 and a message naming the id, while the linear dimension
    // further down is accepted.
    arc->dim_type = DIM2_ARC_LENGTH;
    int arc_id = m.add(GCO_DIMENSION2, arc);
    EXPECT_EQ(log.written(
                  [&] { EXPECT_EQ(set_gdt_size_tolerance(m.slots(), arc_id, 5020, 1, 0, 0), -1); }),
              "Error - ZID id 1 is not a GDT Feature\n");
    // A linear dimension without text blocks or values gets them.
    int linear = m.add(GCO_DIMENSION2, create_dimension2(-1));
    EXPECT_EQ(set_gdt_size_tolerance(m.slots(), linear, 5022, 4, 0, 0), 0);
    EXPECT_EQ(chars_of(m.record<GCO_Dimension2>(linear)->text[0]->stxt[0]), std::vector<int>{82});
}

TEST(GdtBuilders, SymbolTables)
{
    // This is the direction from code to character. The cases below go back from the first
    // character of a line to its code.
    EXPECT_EQ(gdt_code_to_gco_char(5001), 157);
    EXPECT_EQ(gdt_code_to_gco_char(5014), 164);
    EXPECT_EQ(gdt_code_to_gco_char(5103), 169);
    EXPECT_EQ(gdt_code_to_gco_char(5015), 32);
    Model m;
    // A first character that stands for no symbol gives -4, as 167 and 65 do. The last case stores
    // 157 - 256 = -99, which must be read as 157 and give 5001 again.
    struct Case {
        int first_char, code;
    } cases[] = {{157, 5001}, {164, 5014}, {82, 5022},       {146, 5023},
                 {167, -4},   {65, -4},    {157 - 256, 5001}}; // stored from a signed byte
    for (const Case& c : cases) {
        int id = frame_with_blocks(&m, {{c.first_char, -1}});
        EXPECT_EQ(get_gdt_symbol_code(m.slots(), id, 1), c.code) << c.first_char;
    }
}

TEST(GdtBuilders, SymbolCodeOfALine)
{
    Model m;
    // Two blocks whose first sub-texts are both composite frames: line 2 reads block 1.
    int composite =
        frame_with_blocks(&m, {{157, TEXT_FRAME_COMPOSITE}, {163, TEXT_FRAME_COMPOSITE}});
    // The answer is 5001, from the 157 in the first block. Taking the second block's 163 would
    // give 5002.
    EXPECT_EQ(get_gdt_symbol_code(m.slots(), composite, 2), 5001);
    int plain = frame_with_blocks(&m, {{157, 0}, {163, TEXT_FRAME_COMPOSITE}});
    EXPECT_EQ(get_gdt_symbol_code(m.slots(), plain, 2), 5002);
    // A line beyond the blocks, held by a composite frame of the first block.
    GCO_Dimension2* d = m.record<GCO_Dimension2>(composite);
    d->text[0]->stxt[0]->nline = 3;
    EXPECT_EQ(get_gdt_symbol_code(m.slots(), composite, 3), 5001);
    EXPECT_EQ(get_gdt_symbol_code(m.slots(), plain, 3), -5);
    EXPECT_EQ(get_gdt_symbol_code(m.slots(), frame_with_blocks(&m, {{0, 0}}), 1), -2);
    EXPECT_EQ(get_gdt_symbol_code(m.slots(), frame_with_blocks(&m, {}), 1), -5);
    EXPECT_EQ(get_gdt_symbol_code(m.slots(), plain, 0), -2);
    // The text stays as it was, so the -1 comes from the changed dimension type alone.
    m.record<GCO_Dimension2>(plain)->dim_type = DIM2_ANGULAR;
    EXPECT_EQ(get_gdt_symbol_code(m.slots(), plain, 1), -1);
    EXPECT_EQ(get_gdt_symbol_code(m.slots(), m.add(GCO_POINT, create_point(-1)), 1), -1);
}

TEST(GdtBuilders, DatumTargetsWithTheirSizeTextAndPoints)
{
    // Equal rectangle sizes are written once after character 150, so {2, 2} gives that character
    // and " 2.0000". Unequal ones are written as "2.0000 X 3.0000". A circle writes its first size
    // after character 131. Line and point targets get no size text.
    struct Case {
        int kind;
        double sizes[2];
        std::vector<int> size_text; // empty: no second sub-text
        int points;
    } cases[] = {
        {TARGET_RECTANGLE,
         {2, 2},
         [] {
             auto v = codes(" 2.0000");
             v.insert(v.begin(), 150);
             return v;
         }(),
         1},
        {TARGET_RECTANGLE, {2, 3}, codes("2.0000 X 3.0000"), 1},
        {TARGET_CIRCLE,
         {4.5, 0},
         [] {
             auto v = codes(" 4.5000");
             v.insert(v.begin(), 131);
             return v;
         }(),
         1},
        {TARGET_LINE, {0, 0}, {}, 2},
        {TARGET_POINT, {0, 0}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Model m(1);
        int next = 1; // slot 0 is taken
        // The point takes id 0, so the target is expected at 1 and its own points from 2 on.
        m.add(GCO_POINT, create_point(-1));
        int t = -1;
        // Each new slot takes its first header: no free of a header it never had.
        const std::string out = quillon_test::stdout_of([&] {
            t = create_datum_target_dim2(&m.block, &next, c.kind, "A1", c.sizes, Vec3{1, 2, 3},
                                         Vec3{4, 5, 6});
        });
        EXPECT_FALSE(quillon_test::has_free_error(out)) << out;
        ASSERT_EQ(t, 1);
        // next moves past the target and its points. For a line target that is the target at 1,
        // points at 2 and 3, and next at 4.
        EXPECT_EQ(next, 2 + c.points);
        EXPECT_EQ(m.block.num_ents, next);
        GCO_Dimension2* d = m.record<GCO_Dimension2>(t);
        EXPECT_EQ(d->dim_type, DIM2_DATUM_TARGET);
        EXPECT_EQ(d->sub_type, c.kind);
        ASSERT_EQ(d->ntext, 1);
        EXPECT_EQ(chars_of(d->text[0]->stxt[0]), codes("A1"));
        if (c.size_text.empty()) {
            EXPECT_EQ(d->text[0]->nstxt, 1);
            EXPECT_EQ(d->nvals, 0);
        } else {
            ASSERT_EQ(d->text[0]->nstxt, 2);
            EXPECT_EQ(chars_of(d->text[0]->stxt[1]), c.size_text);
            // Two values are stored whenever there is a size text, even for the circle, whose
            // second size is 0.
            EXPECT_EQ(d->nvals, 2);
            EXPECT_EQ(d->value[1], c.sizes[1]);
        }
        ASSERT_EQ(d->ndatum, c.points);
        for (int k = 0; k < c.points; ++k) {
            int p = d->datum[k]->he_id;
            EXPECT_EQ(p, 2 + k);
            EXPECT_EQ(d->datum[k]->type, DATUM_POINT);
            EXPECT_EQ(d->datum[k]->dim_point, -1);
            EXPECT_EQ(m.slot(p).he_id, -2);
            EXPECT_EQ(m.slot(p).header->usage, 'g');
            // The first point takes the first vector, x = 1, and a line's second point takes the
            // other one, x = 4. The remaining kinds ignore the second vector.
            EXPECT_EQ(m.record<GCO_Point>(p)->x, k == 0 ? 1.0 : 4.0);
        }
        EXPECT_EQ(text_attribute(&m, t, GCO_ATTR_TAG_CODE), "A1");
    }
}

TEST(GdtBuilders, DatumTargetOnARenderedAnnotationTakesOnlyValues)
{
    Model m;
    GCO_Dimension2* rendered = create_dimension2(-1);
    rendered->sub_type = DIM2_SUB_RENDERED;
    add_graphics(rendered, line_of(0, 0, 1, 1));
    rendered->nvals = 1;
    rendered->value = zeroed_array<double>();
    // The record has room for one dual tolerance, but the target will store two values. Keeping
    // the array would leave it shorter than nvals, so the test expects it to be null afterwards.
    rendered->dual_lower_tol_value = zeroed_array<double>(); // sized for one value
    int id = m.add(GCO_DIMENSION2, rendered);
    // Pointing next at an existing annotation makes the builder reuse that slot, and the returned
    // id is the same one.
    int next = id;
    const double sizes[2] = {5, 6};
    ASSERT_EQ(
        create_datum_target_dim2(&m.block, &next, TARGET_RECTANGLE, "B", sizes, Vec3{}, Vec3{}),
        id);
    EXPECT_EQ(rendered->ngraphics, 1); // the rendering stays
    // The label is not added as text here, because the annotation already has its drawing.
    EXPECT_EQ(rendered->ntext, 0);
    EXPECT_EQ(rendered->nvals, 2);
    EXPECT_EQ(rendered->value[1], 6.0);
    EXPECT_EQ(rendered->dual_lower_tol_value, nullptr);
    EXPECT_EQ(rendered->dim_type, DIM2_DATUM_TARGET);
    // The annotation kept its slot and a single point was added behind it, so next ends two past
    // the id.
    EXPECT_EQ(next, id + 2);
}

// A record read from a store whose arrays are slab objects: the target's values and datums replace
// them through the store's release (free() of a slab object is a fault the sanitizer reports).
TEST(GdtBuilders, DatumTargetOverSlabArraysReleasesThemThroughTheStore)
{
    // The slab setting outlives this test, so the previous one is kept and put back at the end.
    const bool slabs = gco_use_slabs(true);
    Model m;
    GCO_Dimension2* shown = create_dimension2(-1);
    // One value with slab arrays forces the builder to replace them, since a target stores two.
    shown->nvals = 1;
    shown->value = static_cast<double*>(gco_slab_calloc(1, sizeof(double)));
    shown->lower_tol_value = static_cast<double*>(gco_slab_calloc(1, sizeof(double)));
    shown->upper_tol_value = static_cast<double*>(gco_slab_calloc(1, sizeof(double)));
    const int id = m.add(GCO_DIMENSION2, shown);
    int next = id;
    const double sizes[2] = {6, 2};
    EXPECT_EQ(
        create_datum_target_dim2(&m.block, &next, TARGET_CIRCLE, "C", sizes, Vec3{1, 2, 3}, Vec3{}),
        id);
    EXPECT_EQ(shown->nvals, 2);
    EXPECT_EQ(shown->value[0], 6.0);
    EXPECT_EQ(shown->value[1], 2.0);
    EXPECT_EQ(shown->ndatum, 1);
    gco_use_slabs(slabs);
}

TEST(GdtBuilders, DatumFeatureOnFacesWithTargets)
{
    Model m;
    int next = 0;
    const int faces[2] = {12, 15}, targets[1] = {40};
    // The slot at next is empty, so a new feature is made at id 0. Its relations will list the
    // faces first and then the target.
    int d = create_datum_feature_dim2(&m.block, &next, faces, 2, "B", 1, targets);
    ASSERT_EQ(d, 0);
    EXPECT_EQ(next, 1);
    GCO_Dimension2* dim = m.record<GCO_Dimension2>(d);
    EXPECT_EQ(dim->dim_type, DIM2_DATUM_FEATURE);
    EXPECT_EQ(chars_of(dim->text[0]->stxt[0]), codes("B"));
    EXPECT_EQ(dim->text[0]->stxt[0]->params.inter_char_spacing, 1.25);
    // The attached faces are written as one text attribute of type and id pairs, in addition to
    // the 1022 relations. The two must agree.
    EXPECT_EQ(text_attribute(&m, d, GCO_ATTR_AT_TYPE_CODE), "FACE,12,FACE,15");
    EXPECT_EQ(text_attribute(&m, d, GCO_ATTR_TAG_CODE), "B");
    using R = std::vector<std::pair<int, int>>;
    EXPECT_EQ(relations_of(m.slot(d)), (R{{1022, 12}, {1022, 15}, {1027, 40}}));

    // An annotation rendered before becomes the feature: its appearance goes, its relations
    // give way to the faces'.
    int rendered = m.add(GCO_DIMENSION2, create_dimension2(-2));
    // An unrelated relation is put on the slot first, so the check below can show that the old
    // list is replaced and not extended.
    m.slot(rendered).relations = create_relations(1700, 1, 1099, 'k', 3);
    next = rendered;
    const int one[1] = {7};
    ASSERT_EQ(create_datum_feature_dim2(&m.block, &next, one, 1, "C", 0, nullptr), rendered);
    EXPECT_EQ(m.record<GCO_Dimension2>(rendered)->appearance, nullptr);
    EXPECT_EQ(m.record<GCO_Dimension2>(rendered)->dim_type, DIM2_DATUM_FEATURE);
    EXPECT_EQ(relations_of(m.slot(rendered)), (R{{1022, 7}}));
    // A slot holding something else is refused.
    int point = m.add(GCO_POINT, create_point(-1));
    // next names a slot that already holds a point. The builder returns -1 and leaves next where
    // it was.
    next = point;
    EXPECT_EQ(create_datum_feature_dim2(&m.block, &next, one, 1, "D", 0, nullptr), -1);
    EXPECT_EQ(next, point);
}

// A display that drew no text leaves the datum feature its label as its text; one that drew
// texts keeps them whole.
TEST(GdtBuilders, DatumFeatureOverADisplayWithoutTextsTakesItsLabelAsText)
{
    struct Case {
        const char* what;
        bool empty_list; // a text list allocated but holding no block
        bool own_text;   // the display drew a text of its own ("Q", 'x')
    };
    const Case cases[] = {
        {"no text list", false, false},
        {"an empty text list", true, false},
        {"a text of its own", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Model m;
        GCO_Dimension2* shown = create_dimension2(GCO_DIM2_EMPTY);
        shown->sub_type = 1;
        add_graphics(shown, line_of(0, 0, 12, 0, -1)); // a frame line
        // A list with one null place while ntext is 0: the builder has to go by the count, not by
        // whether the list exists.
        if (c.empty_list) shown->text = zeroed_array<Gco_char_block2*>();
        Gco_char_block2* own = nullptr;
        // The assignment inside the call keeps the block's address in own, so the test can check
        // later that the very same block is still there.
        if (c.own_text) add_subtext(own = add_block(shown, 3, 4, 0), {'Q', 'x'});
        const int id = m.add(GCO_DIMENSION2, shown);
        int next = id;
        const int face[1] = {9};
        ASSERT_EQ(create_datum_feature_dim2(&m.block, &next, face, 1, "AB", 0, nullptr), id);
        // A datum feature adds no points of its own, so next moves by one, unlike for a datum
        // target.
        EXPECT_EQ(next, id + 1);
        EXPECT_EQ(shown->ngraphics, 1);
        EXPECT_EQ(shown->sub_type, 1);
        EXPECT_EQ(text_attribute(&m, id, GCO_ATTR_TAG_CODE), "AB");
        ASSERT_EQ(shown->ntext, 1);
        ASSERT_EQ(shown->text[0]->nstxt, 1);
        if (c.own_text) {
            // The display's own text wins: the label \"AB\" goes into the attribute but adds no
            // second block and does not alter \"Qx\".
            EXPECT_EQ(shown->text[0], own);
            EXPECT_EQ(chars_of(shown->text[0]->stxt[0]), codes("Qx"));
            EXPECT_EQ(shown->text[0]->origin.x, 3.0);
            continue;
        }
        const Gco_char_block2* b = shown->text[0];
        EXPECT_EQ(chars_of(b->stxt[0]), (std::vector<int>{'A', 'B'}));
        EXPECT_EQ(b->stxt[0]->nline, 1);
        EXPECT_EQ(b->stxt[0]->params.inter_char_spacing, 1.25);
        // The new text block must carry an identity orientation, since there is no earlier block
        // to take one from.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_EQ(b->orient.m[i][j], i == j ? 1.0 : 0.0);
    }
}

TEST(GdtBuilders, DatumFeatureWhoseLabelTextCannotBeMadeIsRefused)
{
    Model m;
    GCO_Dimension2* shown = create_dimension2(GCO_DIM2_EMPTY);
    const int id = m.add(GCO_DIMENSION2, shown);
    // Every allocation of the label's text refused in turn: refused, the record untouched, until
    // the text can be made.
    long budget = 0;
    // The same record is used in each round. The checks after a refusal therefore also show that
    // nothing is left over for the next attempt.
    for (;; ++budget) {
        SCOPED_TRACE(budget);
        ASSERT_LT(budget, 64) << "the label text is never made";
        int next = id;
        gco_fail_allocations_after(budget);
        const int made = create_datum_feature_dim2(&m.block, &next, nullptr, 0, "A", 0, nullptr);
        gco_fail_allocations_after(-1);
        // The builder returns the id of the reused slot on success, so this is the one way out of
        // the loop besides the bound of 64.
        if (made == id) break;
        EXPECT_EQ(made, -1);
        EXPECT_EQ(next, id);
        EXPECT_EQ(shown->ntext, 0);
        EXPECT_EQ(shown->text, nullptr);
    }
    EXPECT_GE(budget, 3); // the list, the block and the string each refused once
    ASSERT_EQ(shown->ntext, 1);
    EXPECT_EQ(chars_of(shown->text[0]->stxt[0]), codes("A"));
}

// ---- queries

TEST(GdtQueries, ToleranceFeaturesFromRelationsOrDatums)
{
    Model m;
    m.add(GCO_POINT, create_point(-1)); // gco id 0 names no datum
    int face1 = m.add(GCO_FACE, create_face(2100, 0, 0, 0, 0, 1));
    int face2 = m.add(GCO_FACE, create_face(2100, 0, 0, 0, 0, 1));
    int edge = m.add(GCO_EDGE, create_edge(2200, 0, 0, nullptr, nullptr));
    int point = m.add(GCO_POINT, create_point(-1));
    int conic = m.add(GCO_CONIC, create_conic(-1));
    // Wraps the query and takes over its list. count starts at -1, so a query that did not set it
    // would not pass unnoticed.
    auto ids_of = [&](int id, int* flag) {
        int* list = nullptr;
        int count = -1;
        EXPECT_EQ(get_tolerance_feature_ids(&m.block, id, &list, &count, flag), 0);
        return taken(list, count);
    };
    int flag = -1;

    GCO_Dimension2* related = create_dimension2(0);
    int r = m.add(GCO_DIMENSION2, related);
    // The arguments after the count come in threes: code, 'k' and value. The 1025 entry sets the
    // flag and the two 1022 entries give the ids, so the list has two ids, not three.
    m.slot(r).relations =
        create_relations(1700, 3, 1025, 'k', 1, 1022, 'k', face1, 1022, 'k', face2);
    EXPECT_EQ(ids_of(r, &flag), (std::vector<int>{face1, face2}));
    EXPECT_EQ(flag, 1);

    GCO_Dimension2* datums = create_dimension2(0);
    add_datum(datums, face1, DATUM_FACE);
    add_datum(datums, conic, DATUM_LINE);
    add_datum(datums, conic, DATUM_LINE);
    add_datum(datums, face2, DATUM_FACE);
    int d = m.add(GCO_DIMENSION2, datums);
    // The faces decide here, so the conic is not listed. The query also changes the record: it
    // removes the two line datums, and ndatum drops from 4 to 2 with face2 moving up to index 1.
    EXPECT_EQ(ids_of(d, &flag), (std::vector<int>{face1, face2}));
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(datums->ndatum, 2); // the line datums are gone
    EXPECT_EQ(datums->datum[1]->he_id, face2);

    GCO_Dimension2* other = create_dimension2(0);
    add_datum(other, edge, DATUM_EDGE);
    add_datum(other, face2, DATUM_EDGE); // a face named by an edge datum: its entity decides
    int o = m.add(GCO_DIMENSION2, other);
    GCO_Dimension2* via = create_dimension2(0);
    add_datum(via, o, DATUM_LINE);
    int v = m.add(GCO_DIMENSION2, via);
    // The datum of via names another dimension, so the query goes on to that one's datums. There
    // it finds face2 by its entity type, although an edge datum names it, and the edge is not
    // listed.
    EXPECT_EQ(ids_of(v, &flag), (std::vector<int>{face2}));

    GCO_Dimension2* curves = create_dimension2(0);
    add_datum(curves, point, DATUM_POINT);
    add_datum(curves, conic, DATUM_ARC);
    add_datum(curves, 9999, DATUM_ARC); // outside the block: never read
    EXPECT_EQ(ids_of(m.add(GCO_DIMENSION2, curves), &flag), (std::vector<int>{point, conic}));
    // Asked directly, the same dimension gives its edge and not face2. The face counted above
    // because the search came in through via.
    EXPECT_EQ(ids_of(o, &flag), (std::vector<int>{edge})); // own edge datums
    EXPECT_EQ(ids_of(point, &flag), std::vector<int>{});

    int* list = nullptr;
    int count = -1;
    m.slot(point).relations = create_relations(1700, 2, 1027, 'k', 5, 1022, 'k', 6);
    // The 1027 entry is a datum target and the 1022 entry is not, so 5 is the single id returned.
    // The entity being a point does not matter to this query.
    ASSERT_EQ(get_datum_target_ids(&m.block, point, &list, &count), 0);
    EXPECT_EQ(taken(list, count), std::vector<int>{5});
}

namespace {

// A face on the plane z = 0 and an edge along a line from (0, 0, 1) to (0, 0, top).
struct Face_And_Edge {
    Model m;
    int face, edge;
    explicit Face_And_Edge(double top)
    {
        // The origin and the two axes place the face in the plane z = 0, so a point's distance
        // from it is its z coordinate.
        const double org[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        int plane = m.add(GCO_PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, org, u, v));
        face = m.add(GCO_FACE, create_face(2100, 0, plane, 0, 0, 1));
        // Two points in a row, (0, 0, 1) and (0, 0, top). The second end lies at distance top from
        // the face, and that is the length a dimension value is compared with.
        const double ends[6] = {0, 0, 1, 0, 0, top};
        int line = m.add(GCO_STRING, create_string(303, ends, 304));
        edge = m.add(GCO_EDGE, create_edge(2200, line, 0, nullptr, nullptr));
    }
    // Builds a dimension between the face and the edge's second end, with the datums in either
    // order. The face datum has point 0, so a swap can be followed by dim_point as well as by id.
    int dimension(double value, bool edge_first)
    {
        GCO_Dimension2* d = create_dimension2(-1);
        d->nvals = 1;
        d->value = zeroed_array<double>();
        d->value[0] = value;
        if (edge_first) add_datum(d, edge, DATUM_EDGE, DATUM_END_2);
        add_datum(d, face, DATUM_FACE, 0);
        if (!edge_first) add_datum(d, edge, DATUM_EDGE, DATUM_END_2);
        return m.add(GCO_DIMENSION2, d);
    }
};

} // namespace

TEST(GdtQueries, FaceToEdgeEndDimensionBecomesVariableAxis)
{
    // The value is 12.5. An end at 12.5004 is off by 0.0004 and still matches, while 12.502 is off
    // by 0.002 and does not. The order of the datums has no influence on the match.
    struct Case {
        double top;
        bool edge_first;
        int sub_type;
    } cases[] = {{12.5004, true, DIM2_SUB_VARIABLE_AXIS},
                 {12.502, true, DIM2_SUB_UNDEFINED},
                 {12.5004, false, DIM2_SUB_VARIABLE_AXIS}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        Face_And_Edge fe(c.top);
        int id = fe.dimension(12.5, c.edge_first);
        // The result is 0 whether or not the dimension was changed, so sub_type is what tells the
        // two apart.
        ASSERT_EQ(set_face_edge_dim2_variable_axis(&fe.m.block, id), 0);
        GCO_Dimension2* d = fe.m.record<GCO_Dimension2>(id);
        EXPECT_EQ(d->sub_type, c.sub_type);
        bool changed = c.sub_type == DIM2_SUB_VARIABLE_AXIS;
        // Face first once it is a variable-axis dimension; else as it was.
        int first = changed || !c.edge_first ? fe.face : fe.edge;
        EXPECT_EQ(d->datum[0]->he_id, first);
        // The end must move together with its edge. After a swap, index 1 is the edge with
        // DATUM_END_2; in the case left unchanged, index 1 is still the face with point 0.
        EXPECT_EQ(d->datum[1]->dim_point, changed || !c.edge_first ? DATUM_END_2 : 0);
    }
    Face_And_Edge fe(12.5);
    int id = fe.dimension(12.5, true);
    // The distance would match exactly here, so the missing end is the single reason why the
    // dimension stays as it was.
    fe.m.record<GCO_Dimension2>(id)->datum[0]->dim_point = 0; // no end named
    set_face_edge_dim2_variable_axis(&fe.m.block, id);
    EXPECT_EQ(fe.m.record<GCO_Dimension2>(id)->sub_type, DIM2_SUB_UNDEFINED);
}

TEST(GdtQueries, OrthogonalFrames)
{
    Mat3 m;
    mat3_identity(&m);
    // The function answers whether the matrix is not orthogonal, so 0 is the good result.
    EXPECT_EQ(mat3_not_orthogonal(m, 1e-10), 0);
    m.m[0][1] = 0;
    // Stretching one axis by 1.001 keeps the axes perpendicular, but its squared length becomes
    // 1.002001, far outside 1e-10. Unit length is therefore part of the test.
    for (int r = 0; r < 3; ++r) m.m[r][2] *= 1.001;
    EXPECT_EQ(mat3_not_orthogonal(m, 1e-10), 1);
    const double c = std::cos(0.3), s = std::sin(0.3);
    // A turn by 0.3 has rows of length 1 that are perpendicular, since c * s and -s * c cancel.
    // Rounding stays well within the tolerance.
    Mat3 turn{{{c, s, 0}, {-s, c, 0}, {0, 0, 1}}};
    EXPECT_EQ(mat3_not_orthogonal(turn, 1e-10), 0);
}

TEST(GdtQueries, SplitFrameTextIntoCompartments)
{
    Progress_Capture log;
    // Markers in a row give no empty piece, unlike in split_dim2_text_compartments. Blanks before
    // a marker are dropped, but a piece of nothing but blanks keeps one. A marker at the very
    // start does not split, and one stored as 200 - 256 = -56 still counts as 200.
    struct Case {
        const char* what;
        std::vector<int> text;
        std::vector<std::vector<int>> pieces;
    } cases[] = {
        {"three compartments", {'A', 200, 'B', ' ', ' ', 200, 200, 'C'}, {{'A'}, {'B'}, {'C'}}},
        {"a leading marker alone", {200, 'A', 'B'}, {{200, 'A', 'B'}}},
        {"blanks keep one", {'A', 200, ' ', ' ', 200, 'C'}, {{'A'}, {' '}, {'C'}}},
        {"a trailing marker leaves a blank", {'A', 200}, {{'A'}, {' '}}},
        {"markers stored signed", {'A', 200 - 256, 'B'}, {{'A'}, {'B'}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Model m;
        GCO_Dimension2* d = create_dimension2(0);
        d->dim_type = DIM2_GDT;
        Gco_char_block2* b = add_block(d, 0, 0, 0);
        GCO_Dim2_Subtext* s = add_subtext(b, {});
        std::free(s->string->gco_chars);
        // The buffer has exactly the size of the text with no closing zero, so the split has to
        // stop at nchars.
        s->string->gco_chars = zeroed_array<int32_t>(c.text.size());
        std::copy(c.text.begin(), c.text.end(), s->string->gco_chars);
        s->string->nchars = static_cast<int>(c.text.size());
        s->params.height = 2.5;
        s->params.colour = 4;
        int id = m.add(GCO_DIMENSION2, d);
        std::string said = log.written([&] { EXPECT_EQ(split_frame_text(m.slots(), id, 1), 0); });
        ASSERT_EQ(b->nstxt, static_cast<int>(c.pieces.size()));
        for (size_t p = 0; p < c.pieces.size(); ++p) EXPECT_EQ(chars_of(b->stxt[p]), c.pieces[p]);
        // The first case stays in one piece or splits by its markers, and the copied height and
        // new frame can be checked only where a second piece exists. The source had no frame, so
        // the new one takes its colour 4 from the text.
        if (c.pieces.size() > 1) {
            EXPECT_EQ(b->stxt[1]->params.height, 2.5);
            ASSERT_NE(b->stxt[1]->frame, nullptr);
            EXPECT_EQ(b->stxt[1]->frame->length, -1.0);
            EXPECT_EQ(b->stxt[1]->frame->int_colour, 4);
            EXPECT_NE(said.find("final istxt"), std::string::npos);
        }
        EXPECT_EQ(split_frame_text(m.slots(), id, 2), -5);
    }
}

TEST(GdtQueries, DatumReferencesOfAFrame)
{
    Model m;
    // A point without relations is accepted: the query goes by the relations and not by the entity
    // type, and returns 0 with three absent places.
    int id = m.add(GCO_POINT, create_point(-1));
    int a = 0, b = 0, c = 0;
    EXPECT_EQ(get_frame_datum_refs(m.slots(), id, 1, &a, &b, &c), 0);
    EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({-1, -1, -1}));
    // The 1024 entries separate the frames. The first holds 10, the second holds 20, 30, 40 and 50
    // with an unrelated 1022 entry between them, and nothing follows the last separator. Frame 2
    // therefore gives 20, 30, 40, and frame 3 is empty.
    m.slot(id).relations =
        create_relations(1700, 8, 1023, 'k', 10, 1024, 'k', 0, 1023, 'k', 20, 1022, 'k', 99, 1023,
                         'k', 30, 1023, 'k', 40, 1023, 'k', 50, 1024, 'k', 0);
    EXPECT_EQ(get_frame_datum_refs(m.slots(), id, 1, &a, &b, &c), 0);
    EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({10, -1, -1}));
    EXPECT_EQ(get_frame_datum_refs(m.slots(), id, 2, &a, &b, &c), 0);
    EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({20, 30, 40})); // the first three
    EXPECT_EQ(get_frame_datum_refs(m.slots(), id, 3, &a, &b, &c), 0);
    EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({-1, -1, -1}));
    int* list = nullptr;
    int count = 0;
    // Entry 3 is the one with value 99. Given the code 1026, it becomes the only relation that
    // collect_relation_ids picks up.
    m.slot(id).relations->entries[3].code = 1026;
    collect_relation_ids(m.slots(), id, &list, &count);
    EXPECT_EQ(taken(list, count), std::vector<int>{99});
}

TEST(GdtQueries, ToleranceZoneAndCompartmentModifiers)
{
    Model m;
    GCO_Dimension2* d = create_dimension2(0);
    d->dim_type = DIM2_GDT;
    d->nvals = 2;
    d->value = zeroed_array<double>(2);
    d->upper_tol_value = zeroed_array<double>(2);
    d->lower_tol_value = zeroed_array<double>(2);
    // The two values differ so that the checks can tell which one a call has picked.
    d->value[0] = 0.05;
    d->value[1] = 0.2;
    // Block 1, split: symbol, tolerance with 167 then 169, a datum with 168.
    Gco_char_block2* split = add_block(d, 0, 0, 0);
    add_subtext(split, {157});
    add_subtext(split, {167, '0', 169});
    add_subtext(split, {'A', 168});
    // Block 2: one sub-text on line 1: its tolerance sits in block 3.
    add_subtext(add_block(d, 0, 0, 0), {157})->nline = 1;
    add_subtext(add_block(d, 0, 0, 0), {'x', 168});
    int id = m.add(GCO_DIMENSION2, d);
    double value = 0;
    int zone = 0;
    EXPECT_EQ(get_frame_tolerance(m.slots(), id, 1, 1, &value, &zone), 0);
    EXPECT_EQ(value, 0.05);
    EXPECT_EQ(zone, 5103); // the last zone character wins
    // The second block has one sub-text, so its tolerance is looked up in the block after it.
    // There, the 168 behind 'x' gives 5102.
    EXPECT_EQ(get_frame_tolerance(m.slots(), id, 2, 2, &value, &zone), 0);
    EXPECT_EQ(value, 0.2);
    EXPECT_EQ(zone, 5102);
    EXPECT_EQ(get_frame_tolerance(m.slots(), id, 3, 1, &value, &zone), -2);

    // The third sub-text holds 'A' and 168, which gives 5102. Code 0 instead reads the tolerance
    // compartment, where 169 follows 167 and gives 5103, the same answer as get_frame_tolerance.
    EXPECT_EQ(gdt_compartment_modifier(m.slots(), id, 1, GDT_PRIMARY_DATUM), 5102);
    EXPECT_EQ(gdt_compartment_modifier(m.slots(), id, 1, 0), 5103);
    EXPECT_EQ(gdt_compartment_modifier(m.slots(), id, 1, GDT_SECONDARY_DATUM), -3);
    for (int code :
         {0, int(GDT_PRIMARY_DATUM), int(GDT_TERTIARY_DATUM)}) // never split: no compartments
        EXPECT_EQ(gdt_compartment_modifier(m.slots(), id, 2, code), -3);
    EXPECT_EQ(gdt_compartment_modifier(m.slots(), id, 4, 0), -2);

    double v = 0, up = 0, lo = 0;
    d->upper_tol_value[0] = 0.01;
    EXPECT_EQ(get_dim2_first_value(m.slots(), id, &v, &up, &lo), 0);
    EXPECT_EQ(v, 0.05);
    EXPECT_EQ(up, 0.01);
    // The frame queries refuse a linear dimension with -1, but get_dim2_first_value has no such
    // condition on the type.
    d->dim_type = DIM2_LINEAR;
    EXPECT_EQ(get_frame_tolerance(m.slots(), id, 1, 1, &value, &zone), -1);
    EXPECT_EQ(gdt_compartment_modifier(m.slots(), id, 1, 0), -1);
    // The value array is still there, so the -2 shows that the count decides.
    d->nvals = 0;
    EXPECT_EQ(get_dim2_first_value(m.slots(), id, &v, &up, &lo), -2);
}

TEST(GdtBuilders, RunningOutOfMemoryFailsCleanly)
{
    const int faces[2] = {3, 4};
    const double sizes[2] = {2, 3};
    struct Builder {
        const char* what;
        // Wrapping the builders in one signature lets a single loop run them. A builder made of
        // several steps must turn a failure in any of them into -1.
        std::function<int(GCO_Block*, int*)> build;
    } builders[] = {
        {"frame",
         [&](GCO_Block* b, int* next) { return create_gdt_dim2(b, next, faces, 2, 2, 1); }},
        {"size tolerance",
         [&](GCO_Block* b, int* next) {
             // A frame must exist before its size tolerance can be set, so either step may run out
             // of memory. The id is returned only if both succeed.
             int id = create_gdt_dim2(b, next, faces, 2, 0, 0);
             return id < 0                                                        ? -1
                    : set_gdt_size_tolerance(b->gco_data, id, 5020, 1, 0, 0) == 0 ? id
                                                                                  : -1;
         }},
        {"rectangle target",
         [&](GCO_Block* b, int* next) {
             return create_datum_target_dim2(b, next, TARGET_RECTANGLE, "T1", sizes, Vec3{},
                                             Vec3{});
         }},
        {"line target",
         [&](GCO_Block* b, int* next) {
             return create_datum_target_dim2(b, next, TARGET_LINE, "T2", sizes, Vec3{}, Vec3{});
         }},
        {"datum feature",
         [&](GCO_Block* b, int* next) {
             const int targets[1] = {9};
             return create_datum_feature_dim2(b, next, faces, 2, "A", 1, targets);
         }},
    };
    for (const Builder& c : builders) {
        SCOPED_TRACE(c.what);
        int failures = 0;
        for (long budget = 0; budget < 100; ++budget) {
            GCO_Block block{nullptr, 0, 0, -1};
            // Eight slots are made before allocations are limited, and no builder here needs more
            // than three. The refusals therefore fall on what the builders allocate for their
            // entities.
            ASSERT_EQ(expand_gco_block(&block, 8), 0);
            int next = 0, id = 0;
            // Captures what a failing builder prints, which keeps it out of the test output. The
            // limit is set and lifted inside, so it covers the builder call alone.
            stdout_of([&] {
                gco_fail_allocations_after(budget);
                id = c.build(&block, &next);
                gco_fail_allocations_after(-1);
            });
            free_gco_block(&block); // whatever was put in place goes with the block
            // The block is empty in each round, so success means id 0. Until then the budget rises
            // by one and the refusal moves to a later allocation.
            if (id == 0) break;
            EXPECT_EQ(id, -1);
            ++failures;
        }
        // At least one refusal shows that the limit really reached the builder.
        EXPECT_GE(failures, 1);
    }
}
