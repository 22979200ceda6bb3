// Sketch dimensions into dimension2 records: the kind by NX type, the value of the expression,
// datums placed by their association, the text styled from the preferences the dimension was
// made with, the lists of a sketch with a dimension that fails, and a full block.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tests/nx/read/sketches/sketch_entity_fixture.h"

namespace sketch_entity_test {
namespace {

// Dimensions are made on the sketch's two lines a_ and b_, its circle c_ or an edge of the solid,
// then read singly or as the list of the sketch. A single read leaves an uncounted record at the
// next gco id, which keep() has to turn into a slot before another read follows; the list reader
// counts its own. Preferences are taken when a dimension is made, whereas injected faults act on
// the calls that come after them, so the tests make their dimensions first and inject afterwards.
// The run status is checked beside the returned status, because a read can return 0 and still mark
// the run.
class Sketch_Dimension_Reading : public Sketch_Entity_Test {
protected:
    // The dimension read into the slot at the next gco id: its status, the record (null when
    // none), the messages.
    int read(tag_t dimension, GCO_Dimension2** out, std::string* text = nullptr,
             tag_t* exp = nullptr)
    {
        tag_t expression = NULL_TAG;
        int status = 0;
        const std::string written = messages([&] {
            // The count is passed by address since an edge needed by a datum is appended during
            // the read. The record is then fetched from the slot after it, at the new next gco id.
            status = read_sketch_dimension_ug(sketch_, dimension, geometry(), m_.slots(),
                                              capacity(), &m_.block.num_ents, &expression);
        });
        if (text != nullptr) *text = written;
        if (exp != nullptr) *exp = expression;
        *out = static_cast<GCO_Dimension2*>(m_.slot(next()).entity);
        return status;
    }
    // The record of the slot at the next gco id becomes the slot's own, so that it is freed.
    void keep(GCO_Dimension2* r)
    {
        // A failed read leaves null, and no empty slot is added for it.
        if (r != nullptr) m_.add(GCO_DIMENSION2, r);
    }
};

TEST_F(Sketch_Dimension_Reading, EachNxTypeGivesItsKindValueAndDatums)
{
    struct Case {
        int nx_type;
        std::vector<UF_SKET_dim_object_t> objects;
        int dim_type, sub_type;
        double value;
        int ndatum;
        // second_point is compared just where two datums are expected, so the 0 of the radius and
        // diameter rows is never looked at.
        int datum_type, first_point, second_point;
    };
    const int end = UF_SKET_end_point, centre = UF_SKET_arc_center;
    // The values fit together: the circle gives 4 as radius and 8 as diameter, and the perimeter
    // of the two lines is 10 + 5 = 15. An end modifier of 0 becomes point 1, and 1 becomes point
    // 2.
    const Case cases[] = {
        {UF_SKET_radius_dim, {{c_, centre, 0}}, 1, 2, 4, 1, DATUM_ARC, DATUM_NO_POINT, 0},
        {UF_SKET_diameter_dim, {{c_, centre, 0}}, 1, 3, 8, 1, DATUM_ARC, DATUM_NO_POINT, 0},
        {UF_SKET_horizontal_dim, {{a_, end, 0}, {b_, end, 1}}, 0, 0, 10, 2, DATUM_POINT, 1, 2},
        {UF_SKET_vertical_dim, {{b_, end, 0}}, 0, 1, 5, 2, DATUM_POINT, 1, 2},
        {UF_SKET_parallel_dim, {{a_, end, 0}}, 0, 4, 10, 2, DATUM_POINT, 1, 2},
        {UF_SKET_perpendicular_dim, {{a_, end, 0}, {b_, end, 1}}, 0, 5, 5, 2, DATUM_POINT, 1, 2},
        {UF_SKET_angular_dim, {{a_, end, 0}, {b_, end, 1}}, 2, -1, 90, 2, DATUM_LINE, 1, 2},
        {UF_SKET_perimeter_dim, {{a_, end, 0}, {b_, end, 1}}, 3, -1, 15, 2, DATUM_POINT, 1, 2},
    };
    for (const Case& k : cases) {
        const tag_t d = dimension(k.nx_type, k.objects, 7);
        GCO_Dimension2* r = nullptr;
        tag_t exp = NULL_TAG;
        ASSERT_EQ(read(d, &r, nullptr, &exp), 0) << k.nx_type;
        ASSERT_NE(r, nullptr) << k.nx_type;
        EXPECT_EQ(r->dim_type, k.dim_type) << k.nx_type;
        EXPECT_EQ(r->sub_type, k.sub_type) << k.nx_type;
        ASSERT_EQ(r->nvals, 1);
        EXPECT_NEAR(r->value[0], k.value, 1e-9) << k.nx_type;
        EXPECT_EQ(r->value_factor, 1.0);
        EXPECT_EQ(r->picture_number, 0);
        // The first entry of each tolerance array has to be zero, so that the record shows no
        // tolerance.
        for (const double* tol : {r->lower_tol_value, r->upper_tol_value, r->dual_lower_tol_value,
                                  r->dual_upper_tol_value})
            EXPECT_EQ(tol[0], 0.0);
        EXPECT_EQ(r->associative, 'y');
        EXPECT_EQ(r->ngraphics, 0);
        EXPECT_EQ(r->nsymbols, 0);
        ASSERT_EQ(r->ntext, 1);
        EXPECT_EQ(r->text[0]->text_type, 1);
        // The 7 handed to dimension() above comes back as the x of the text's origin.
        EXPECT_EQ(r->text[0]->origin.x, 7);
        EXPECT_EQ(r->text[0]->origin.z, 2);
        ASSERT_EQ(r->ndatum, k.ndatum) << k.nx_type;
        const tag_t first = k.objects[0].object_tag;
        // The vertical and parallel rows name one line only. Their second datum is the other end
        // of that line, so it is expected on the first object again.
        const tag_t second = k.objects.size() > 1 ? k.objects[1].object_tag : first;
        // The datum's he_id holds a gco id and not an NX tag, so the tag is turned into its place
        // in ids_: a_ is 0, b_ is 1, and the circle is 2.
        EXPECT_EQ(r->datum[0]->he_id, ids_[first == a_ ? 0 : first == b_ ? 1 : 2]) << k.nx_type;
        EXPECT_EQ(r->datum[0]->type, k.datum_type) << k.nx_type;
        EXPECT_EQ(r->datum[0]->dim_point, k.first_point) << k.nx_type;
        EXPECT_EQ(r->datum[0]->picture, 0);
        if (k.ndatum == 2) {
            // Two datums occur just for the lines, so what is not a_ must be b_.
            EXPECT_EQ(r->datum[1]->he_id, ids_[second == a_ ? 0 : 1]) << k.nx_type;
            EXPECT_EQ(r->datum[1]->type, k.datum_type) << k.nx_type;
            EXPECT_EQ(r->datum[1]->dim_point, k.second_point) << k.nx_type;
        }
        keep(r);
    }
    // None of the supported types may mark the run.
    EXPECT_EQ(run_status.read_status, 0);
}

TEST_F(Sketch_Dimension_Reading, AnotherTypeIsReportedMarksTheRunAndIsStillMade)
{
    const tag_t d = dimension(UF_SKET_vertical_dim, {{b_, UF_SKET_end_point, 0}});
    // The dimension is made as a vertical one, and its type is replaced by 24 when it is read;
    // objects and expression stay those of the vertical dimension.
    ASSERT_EQ(nx_inject_faults("UF_SKET_read_dimension=answer:24@1"), 0);
    GCO_Dimension2* r = nullptr;
    std::string text;
    EXPECT_EQ(read(d, &r, &text), 0);
    EXPECT_TRUE(has(text, "ERROR : Unsupported Sketch Dimension Type 24\n")) << text;
    // The returned status is 0 and the record exists, so the run status is where a caller can see
    // that the kind was not supported.
    EXPECT_EQ(run_status.read_status, 1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->dim_type, -1);
    EXPECT_EQ(r->sub_type, -1);
    // A kind that is not known is given two datums, like the linear ones.
    ASSERT_EQ(r->ndatum, 2);
    EXPECT_EQ(r->datum[0]->he_id, ids_[1]);
    EXPECT_EQ(r->datum[0]->type, 0) << "no datum type for an unknown kind";
    EXPECT_EQ(r->datum[0]->dim_point, 1);
    EXPECT_NEAR(r->value[0], 5, 1e-9);
    keep(r);
}

TEST_F(Sketch_Dimension_Reading, TheAssociationPlacesEachDatum)
{
    struct Case {
        const char* what;
        int nx_type;
        std::vector<UF_SKET_dim_object_t> objects;
        std::vector<std::pair<int, int>> datums; // type, dim_point
        std::vector<const char*> lines;
    };
    const int end = UF_SKET_end_point;
    // A tangency keeps its modifier as it is, 40 giving dim_point 40, while an end point turns
    // modifier 1 into 2. Modifier 7 is neither end: it is warned of and becomes end 1. An
    // association that cannot be processed leaves type 0 and point 0, yet the datum still counts,
    // so ndatum stays 2.
    const Case cases[] = {
        {"an end point on a circle", UF_SKET_radius_dim, {{c_, end, 0}}, {{DATUM_ARC, -1}}, {}},
        {"a tangency: its parameter",
         UF_SKET_horizontal_dim,
         {{a_, end, 1}, {c_, UF_SKET_tangency, 40}},
         {{DATUM_POINT, 2}, {DATUM_TANGENT_POINT, 40}},
         {"assoc_type 1 (UF_SKET_end_point)  : assoc_mod_value 1 (UF_SKET_last_end_point) \n",
          "assoc_type 3 (UF_SKET_tangency)  : assoc_mod_value 40 \n"}},
        {"another modifier: end 1; another association: nothing",
         UF_SKET_perimeter_dim,
         {{a_, end, 7}, {b_, UF_SKET_assoc_type_none, 3}},
         {{DATUM_POINT, 1}, {0, 0}},
         {"WARNING : Associativity modifier 7 - cannot process \n", "INFO : - Setting to End 1\n",
          "WARNING : Associativity type 0 - cannot process \n"}},
        {"no second object: nothing",
         UF_SKET_perimeter_dim,
         {{a_, end, 0}},
         {{DATUM_POINT, 1}, {0, 0}},
         {"WARNING : Associativity type 0 - cannot process \n"}},
    };
    for (const Case& k : cases) {
        const tag_t d = dimension(k.nx_type, k.objects);
        GCO_Dimension2* r = nullptr;
        std::string text;
        ASSERT_EQ(read(d, &r, &text), 0) << k.what;
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(r->ndatum, static_cast<int>(k.datums.size())) << k.what;
        for (size_t i = 0; i < k.datums.size(); ++i) {
            EXPECT_EQ(r->datum[i]->type, k.datums[i].first) << k.what << " " << i;
            EXPECT_EQ(r->datum[i]->dim_point, k.datums[i].second) << k.what << " " << i;
        }
        // Each line may stand anywhere in the trace; a case with no lines leaves the trace
        // unchecked.
        for (const char* line : k.lines) EXPECT_TRUE(has(text, line)) << k.what << ": " << text;
        keep(r);
    }
}

TEST_F(Sketch_Dimension_Reading, AnEdgeOfTheSolidIsReadIntoTheBlockForItsDatum)
{
    const tag_t edge = edges_[0]; // not sketch geometry
    const tag_t d = dimension(UF_SKET_horizontal_dim,
                              {{b_, UF_SKET_end_point, 1}, {edge, UF_SKET_end_point, 1}});
    // Taken before the read, so the range check below proves that the edge was appended by it.
    const int before = next();
    GCO_Dimension2* r = nullptr;
    std::string text;
    ASSERT_EQ(read(d, &r, &text), 0) << text;
    ASSERT_NE(r, nullptr);
    const int edge_id = r->datum[1]->he_id;
    ASSERT_GE(edge_id, before);
    // The edge is already counted, while the dimension's own record still waits in the slot at
    // next().
    ASSERT_LT(edge_id, next());
    EXPECT_EQ(type_of(edge_id), GCO_EDGE);
    EXPECT_EQ(m_.slot(edge_id).he_id, static_cast<int>(edge));
    EXPECT_EQ(m_.slot(edge_id).header->usage, 'g');
    EXPECT_EQ(m_.slot(edge_id).header->layer_number, 0);
    EXPECT_EQ(r->datum[1]->type, DATUM_POINT);
    // The edge is treated like a sketch line: modifier 1 is its second end.
    EXPECT_EQ(r->datum[1]->dim_point, 2);
    keep(r);
}

TEST_F(Sketch_Dimension_Reading, TheTextIsStyledFromThePreferencesItWasMadeWith)
{
    struct Case {
        int orientation, font, density;
        int relative_to, text_orientation;
        double distance;
        const char* font_name;
        int text_density;
    };
    // Orientation 3 is the one that takes the distance to the dimension line, 1.75; the others
    // keep 0 although the preference is set for all. Orientation 7 ends like orientation 1.
    // Densities 2 and 3 pass through, while 0 and 5 fall back to 1. The third font's name is cut
    // to 15 characters.
    const Case cases[] = {
        {1, 1, 2, DIM2_ORIENT_SCREEN, 1, 0, "blockfont", 2},
        {2, 2, 3, DIM2_ORIENT_DIM_LINE, 1, 0, "KANJ", 3},
        {3, 3, 5, DIM2_ORIENT_DIM_LINE, 1, 1.75, "an_unusually_lo", 1},
        {4, 1, 1, DIM2_ORIENT_SCREEN, 3, 0, "blockfont", 1},
        {5, 1, 0, DIM2_ORIENT_DIM_LINE, 2, 0, "blockfont", 1},
        {7, 9, 1, DIM2_ORIENT_SCREEN, 1, 0, "", 1}, // no font 9: the field as it was
    };
    // All the dimensions are made before the first is read, so each must carry its own preferences
    // for the expected values to come out.
    std::vector<tag_t> made;
    for (const Case& k : cases) {
        set_preferences([&](int* integers, double* reals) {
            integers[9] = k.orientation;
            integers[78] = 36; // red
            integers[79] = k.font;
            integers[80] = k.density;
            reals[3] = 30;
            reals[6] = 1.75;
            reals[32] = 3.5;
            reals[33] = 0.6;
            reals[34] = 0.3;
            reals[35] = 2;
        });
        made.push_back(dimension(UF_SKET_parallel_dim, {{a_, UF_SKET_end_point, 0}}));
    }
    // Preferences changed after the dimensions were made change nothing.
    set_preferences([](int* integers, double* reals) { integers[9] = 4, reals[32] = 9; });
    for (size_t i = 0; i < made.size(); ++i) {
        const Case& k = cases[i];
        GCO_Dimension2* r = nullptr;
        ASSERT_EQ(read(made[i], &r), 0);
        ASSERT_NE(r, nullptr);
        const Gco_char_block2* b = r->text[0];
        EXPECT_EQ(b->orientation_relative_to, k.relative_to) << k.orientation;
        EXPECT_EQ(b->text_orientation, k.text_orientation) << k.orientation;
        EXPECT_EQ(b->text_to_dim_line_dist, k.distance) << k.orientation;
        EXPECT_EQ(b->nlines, 1);
        EXPECT_EQ(b->params.proportional, 'n');
        EXPECT_EQ(b->params.mirror, 'n');
        EXPECT_EQ(b->params.direction, 'l');
        // The angle is set as 30 degrees and kept in radians: 30 * pi / 180 = pi / 6.
        EXPECT_NEAR(b->params.base_angle, std::numbers::pi / 6, 1e-12);
        ASSERT_EQ(b->nstxt, 1);
        const GCO_Dim2_Subtext* s = b->stxt[0];
        EXPECT_EQ(s->nline, 1);
        EXPECT_EQ(s->origin_in_use, 0);
        EXPECT_EQ(s->params.height, 3.5);
        // The width is set as a ratio to the height: 3.5 * 0.6 = 2.1.
        EXPECT_NEAR(s->params.width, 2.1, 1e-12);
        EXPECT_NEAR(s->params.line_spacing, 3.0, 1e-12);
        EXPECT_NEAR(s->params.inter_char_spacing, 0.3999, 1e-12);
        EXPECT_EQ(s->params.colour, 0xFF0000);
        // The font number is kept even when it has no name, as with 9.
        EXPECT_EQ(s->params.font_id, k.font);
        EXPECT_EQ(s->params.text_density, k.text_density) << k.density;
        EXPECT_NEAR(s->params.slant, SLANT_DEGREES * std::numbers::pi / 180, 1e-12);
        EXPECT_STREQ(s->params.font_name, k.font_name) << k.font;
        // Styled again, the block keeps its one sub-text.
        set_sketch_dimension_text_ug(r, made[i]);
        EXPECT_EQ(b->nstxt, 1);
        keep(r);
    }
}

TEST_F(Sketch_Dimension_Reading, AFailingCallLeavesNoRecordOrKeepsTheTextUnstyled)
{
    // Made before any fault is set, and read again in each case.
    const tag_t d =
        dimension(UF_SKET_horizontal_dim, {{a_, UF_SKET_end_point, 0}, {b_, UF_SKET_end_point, 1}});
    struct Case {
        const char* fault;
        bool made;
        const char* line;
    };
    // The object types are asked per datum after its object is found: the second ask is the
    // first datum's.
    const Case cases[] = {
        {"UF_SKET_read_dimension=ifail:947004@1", false, "Failure to read sketch dimension"},
        {"UF_MODL_ask_exp_tag_string=ifail:947004@1", false, "Failure to read expression"},
        {"UF_OBJ_ask_type_and_subtype=ifail:947004@2", false, "Failure to ask object type"},
        {"UF_DRF_ask_object_preferences=ifail:947004@1", true,
         "Failure to ask dimension preferences"},
    };
    for (const Case& k : cases) {
        nx_clear_faults();
        ASSERT_EQ(nx_inject_faults(k.fault), 0);
        const int before = next();
        GCO_Dimension2* r = nullptr;
        std::string text;
        const int status = read(d, &r, &text);
        EXPECT_TRUE(has(text, k.line)) << k.fault << ": " << text;
        // No case may move the count: a dropped record takes no slot, and one that was made is not
        // counted until keep().
        EXPECT_EQ(next(), before) << k.fault;
        if (!k.made) {
            EXPECT_EQ(status, NX_status_bad_value) << k.fault;
            EXPECT_EQ(r, nullptr) << k.fault;
            continue;
        }
        EXPECT_EQ(status, 0);
        ASSERT_NE(r, nullptr);
        // The text block is there, since the record has its one text, but no sub-text was added to
        // it.
        EXPECT_EQ(r->text[0]->nstxt, 0) << "unstyled";
        EXPECT_EQ(r->ndatum, 2);
        keep(r);
    }
}

TEST_F(Sketch_Dimension_Reading, TheListsKeepWhatWasReadAndEveryReadOneHasItsHeader)
{
    const tag_t first = dimension(UF_SKET_parallel_dim, {{a_, UF_SKET_end_point, 0}});
    const tag_t failing = dimension(UF_SKET_vertical_dim, {{b_, UF_SKET_end_point, 0}});
    const tag_t last = dimension(UF_SKET_radius_dim, {{c_, UF_SKET_arc_center, 0}});
    std::vector<tag_t> expressions;
    // The expressions are read directly, before any fault is set, to have tags to compare the
    // reader's list with.
    for (tag_t d : {first, failing, last}) {
        int type = 0;
        UF_SKET_dim_object_t o1, o2;
        double origin[3];
        tag_t exp = NULL_TAG;
        ASSERT_EQ(UF_SKET_read_dimension(sketch_, d, &type, &o1, &o2, origin, &exp), 0);
        expressions.push_back(exp);
    }
    // "@2" fails the second read alone, while "@2+" fails from the second on, so in the second
    // pass the last dimension fails too.
    for (const bool last_fails : {false, true}) {
        nx_clear_faults();
        ASSERT_EQ(nx_inject_faults(last_fails ? "UF_SKET_read_dimension=ifail:947004@2+"
                                              : "UF_SKET_read_dimension=ifail:947004@2"),
                  0);
        // Taken anew in each pass, because the records of the first pass stay in the block.
        const int base = next();
        int count = 0, *ids = nullptr;
        tag_t* exps = nullptr;
        int status = -9;
        // Reset so that a mark found afterwards comes from this pass and not from the one before.
        run_status = Run_Status{0, 0};
        const std::string text = messages([&] {
            status = read_sketch_dimensions_ug(m_.slots(), capacity(), &m_.block.num_ents, sketch_,
                                               geometry(), &count, &ids, &exps);
        });
        ASSERT_EQ(count, 3);
        EXPECT_EQ(status, last_fails ? NX_status_bad_value : 0) << "the status of the last one";
        EXPECT_EQ(ids[0], base);
        // A dimension that failed keeps its place, with -1 as its id and a null tag as its
        // expression, so both lists stay in step with the sketch's dimensions.
        EXPECT_EQ(ids[1], -1);
        EXPECT_EQ(ids[2], last_fails ? -1 : base + 1);
        EXPECT_EQ(exps[0], expressions[0]);
        EXPECT_EQ(exps[1], NULL_TAG);
        EXPECT_EQ(exps[2], last_fails ? NULL_TAG : expressions[2]);
        // Slots are spent just on what was read: two in the first pass, one in the second.
        EXPECT_EQ(next(), last_fails ? base + 1 : base + 2);
        // The list reader has already added these slots with headers, so keep() is not called
        // here.
        for (int id = base; id < next(); ++id) {
            const GCO_Data& s = m_.slot(id);
            ASSERT_NE(s.header, nullptr);
            EXPECT_EQ(s.header->entity_type, GCO_DIMENSION2);
            EXPECT_EQ(s.header->usage, 'g');
            EXPECT_EQ(s.header->realm, 'm');
            EXPECT_EQ(s.tg_id, 0);
            EXPECT_NE(s.entity, nullptr);
        }
        EXPECT_EQ(m_.slot(base).he_id, static_cast<int>(first));
        EXPECT_TRUE(has(text, "sketch dimension")) << text;
        // The dimension left out fails the read even when a later one is read.
        EXPECT_TRUE(has(text, "ERROR : sketch dimension NX id " +
                                  std::to_string(static_cast<int>(failing)) + " not read"))
            << text;
        EXPECT_EQ(run_status.read_status, 1);
        // Both lists belong to the caller and are released with std::free.
        std::free(ids);
        std::free(exps);
    }
}

TEST_F(Sketch_Dimension_Reading, AFullBlockTakesNoRecordAndMarksTheRun)
{
    const tag_t d = dimension(UF_SKET_parallel_dim, {{a_, UF_SKET_end_point, 0}});
    tag_t exp = NULL_TAG;
    // The same value serves as capacity and as count, so there is no room left; being a copy, it
    // leaves the model's own count alone.
    int n = next();
    int status = 0;
    const std::string text = messages([&] {
        status = read_sketch_dimension_ug(sketch_, d, geometry(), m_.slots(), n, &n, &exp);
    });
    EXPECT_EQ(status, -2);
    // The count must come back unchanged, or later reads would pass over a slot that holds
    // nothing.
    EXPECT_EQ(n, next());
    EXPECT_EQ(m_.slot(n).entity, nullptr) << "nothing at or past the capacity";
    EXPECT_TRUE(has(text, "ERROR : no room for sketch dimension NX id " +
                              std::to_string(static_cast<int>(d)) + " - gco id " +
                              std::to_string(n) + "\n"))
        << text;
    EXPECT_EQ(run_status.read_status, 1);
}

} // namespace
} // namespace sketch_entity_test
