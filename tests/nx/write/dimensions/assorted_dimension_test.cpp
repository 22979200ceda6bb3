// A drawing dimension2 as an NX assorted parts dimension: termination symbols as arrows by the
// arrowhead table (the others and invisible ones left to their graphics), lines and arcs less
// the drawing's corner, graphics it cannot draw and symbols' graphics lists naming no graphics
// entry reported and left out, texts left out while their rows cannot be made, and NX's refusal.
#include "nx/write/dimensions/assorted_dimension.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "gco/store/records.h"
#include "nx/write/dimensions/assorted_sets.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

using writer_test::has;
using writer_test::occurrences;

namespace {

constexpr double PI = std::numbers::pi;
constexpr double TURN = 2 * PI;
constexpr double DEG = PI / 180;
constexpr int SHEET_NUMBER = 3;
// The drawing's corner: every position NX gets is taken from it.
constexpr double X0 = 100, Y0 = 50;

class Assorted_Dimension_Test : public writer_test::Writer_Test {
protected:
    void SetUp() override
    {
        Writer_Test::SetUp();
        sheet_ = add(GCO_DRAWING,
                     create_drawing(GCO_DRAWING_FULL, "SHEET1", SHEET_NUMBER, 1.0, X0, Y0, 500.0,
                                    350.0, 1.0, 0, nullptr, 0, nullptr, 0, nullptr, 0, 0));
        id_ = add(GCO_DIMENSION2, create_dimension2(0));
        slot(id_).header->realm = GCO_REALM_DRAWING;
        slot(id_).header->realm_id = SHEET_NUMBER;
        d()->associative = DRAFT_YES;
    }

    GCO_Dimension2* d() { return static_cast<GCO_Dimension2*>(slot(id_).entity); }

    GCO_Dim2_Term_Symbol* symbol(int kind, int variant, double x, double y, double degrees,
                                 std::initializer_list<int32_t> graphics = {})
    {
        GCO_Dim2_Term_Symbol* s = quillon_test::add_symbol(d(), kind, variant, x, y);
        s->angle = degrees;
        if (graphics.size() > 0) {
            s->ngraphics = static_cast<int32_t>(graphics.size());
            s->graphics = quillon_test::int_array(graphics);
        }
        return s;
    }
    void line(double x0, double y0, double x1, double y1)
    {
        quillon_test::add_graphics(d(), quillon_test::line_of(x0, y0, x1, y1));
    }

    struct Outcome {
        int result = 0;
        tag_t tag = NULL_TAG;
        std::string out;
    };
    Outcome write()
    {
        Outcome o;
        o.out = messages([&] {
            o.result =
                create_non_associative_dimension2_ug(slots(), block_.num_ents, id_, sheet_, &o.tag);
        });
        return o;
    }
    int sheet_ = -1, id_ = -1;
};

TEST(Drawing_Arrowheads, ByTypeAndVariant)
{
    struct Case {
        int type, variant, arrowhead;
    } cases[] = {
        {TERM_NONE, TERM_VARIANT_NONE, NX_ARROWHEAD_NONE},
        {TERM_ARROW, TERM_OPEN, NX_ARROWHEAD_OPEN},
        {TERM_ARROW, TERM_VARIANT_NONE, NX_ARROWHEAD_CLOSED},
        {TERM_ARROW, TERM_CLOSED, NX_ARROWHEAD_CLOSED},
        {TERM_ARROW, TERM_FILLED, NX_ARROWHEAD_CLOSED},
        {TERM_CROSS, TERM_VARIANT_NONE, NX_ARROWHEAD_ARCH_CROSS},
        {TERM_X, TERM_VARIANT_NONE, NX_ARROWHEAD_ARCH_CROSS},
        {TERM_SLASH, TERM_VARIANT_NONE, NX_ARROWHEAD_ARCH_CROSS},
        {TERM_DOT, TERM_FILLED, NX_ARROWHEAD_DOT},
        {TERM_CIRCLE, TERM_VARIANT_NONE, NX_ARROWHEAD_ORIGIN_SYMBOL},
        {TERM_TRIANGLE, TERM_OPEN, NX_ARROWHEAD_FILLED},
        {TERM_TRIANGLE, TERM_FILLED, NX_ARROWHEAD_FILLED},
        {TERM_UNDEFINED, TERM_VARIANT_NONE, NX_ARROWHEAD_AS_GRAPHICS},
        {TERM_PLUS, TERM_VARIANT_NONE, NX_ARROWHEAD_AS_GRAPHICS},
        {TERM_SQUARE, TERM_OPEN, NX_ARROWHEAD_AS_GRAPHICS},
        {99, TERM_OPEN, NX_ARROWHEAD_AS_GRAPHICS},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drawing_arrowhead_type(c.type, c.variant), c.arrowhead)
            << c.type << "/" << c.variant;
    }
    // The numbers NX takes.
    EXPECT_EQ(NX_ARROWHEAD_NONE, 6);
    EXPECT_EQ(NX_ARROWHEAD_OPEN, 2);
    EXPECT_EQ(NX_ARROWHEAD_CLOSED, 1);
    EXPECT_EQ(NX_ARROWHEAD_ARCH_CROSS, 3);
    EXPECT_EQ(NX_ARROWHEAD_DOT, 4);
    EXPECT_EQ(NX_ARROWHEAD_ORIGIN_SYMBOL, 5);
    EXPECT_EQ(NX_ARROWHEAD_FILLED, 7);
}

// Each symbol at (200 + 10k, 100 + k), angle 30k degrees; those without an arrowhead warn.
// Graphics 0 and 1 draw the visible arrow, graphic 2 the invisible one, graphic 3 the
// undefined symbol, graphic 4 is the dimension line: the arrow alone hides its graphics.
// Arcs less the corner, their ends turned: 350 to 10 degrees gains a turn, a sweep of three
// half turns is one full circle from its start; invisible graphics are not drawn.
// A conic, a pcurve and an fsol cannot be drawn here: each is an error and the write status,
// the rest is still made.
// The symbols' graphics lists come from the file: an index naming no graphics entry is skipped
// (never read past the graphics), and so is a list missing for its count; the graphics they
// would have hidden are drawn.
// Until the text rows can be made a dimension's texts are left out: it is made from its
// graphics, and the loss is an error line and the write status.
TEST_F(Assorted_Dimension_Test, WhatIsNotADimensionOrDrawingIsAnError)
{
    const int point = add(GCO_POINT, nullptr);
    struct Case {
        int id, drawing;
        std::string line;
    } cases[] = {
        {point, sheet_, "Dimension " + std::to_string(point) + " is not a dimension2 entity"},
        {-1, sheet_, "Dimension -1 is not a dimension2 entity"},
        {1000, sheet_, "Dimension 1000 is not a dimension2 entity"},
        {id_, point, "Drawing " + std::to_string(point) + " of dimension"},
        {id_, -1, "Drawing -1 of dimension"},
    };
    for (const Case& c : cases) {
        run_status.write_status = 0;
        tag_t tag = 99;
        const std::string out = messages([&] {
            EXPECT_EQ(create_non_associative_dimension2_ug(slots(), block_.num_ents, c.id,
                                                           c.drawing, &tag),
                      -1);
        });
        EXPECT_EQ(tag, NULL_TAG) << c.line;
        EXPECT_TRUE(has(out, c.line)) << out;
        EXPECT_TRUE(has(out, "Error creating non-associative UG dimension \n")) << out;
        EXPECT_EQ(run_status.write_status, 1) << c.line;
    }
    tag_t tag = NULL_TAG;
    EXPECT_EQ(create_non_associative_dimension2_ug(nullptr, 0, 0, 0, &tag), -1);
    EXPECT_EQ(create_non_associative_dimension2_ug(slots(), block_.num_ents, id_, sheet_, nullptr),
              -1);
}

} // namespace
