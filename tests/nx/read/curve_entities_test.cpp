// An NX curve into a model slot: the record its kind gives, he_id the tag, the header from the
// curve's display (layer, blanked), its colour as COLOUR and MATERIAL_NAME; a display or data
// NX cannot give leaves the slot and the index alone.
#include <gtest/gtest.h>

#include <string>

#include "gco/attributes/colour_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/curve_entities.h"
#include "platform/nx/nx_uf_modl.h"
#include "tests/nx/read/base_fixture.h"

namespace {

using namespace reader_base_test;

// The tests hand this code to get_text_attribute to read back the colour's name that was stored
// with the curve.
constexpr int MATERIAL_NAME_CODE = 60000;

// The helpers build real NX objects with plain UF calls in a part saved for the test, and hand
// back their tags. The tests then pass a tag, the slots of block_ and an index to
// add_ug_curve_entity, and look at what has landed in the slot.
class NxCurveEntity : public Reader_Base_Test {
public:
    void SetUp() override
    {
        Reader_Base_Test::SetUp();
        saved_part("curves.prt");
        ASSERT_EQ(expand_gco_block(&block_, 4), 0);
        // The whole block counts as in use although no slot is filled yet, because the tests write
        // straight to slot 0, 1 or 2 without filling those before it.
        block_.num_ents = block_.max_ents;
        // progress_log outlives the fixture, so its level is kept before it is changed and
        // TearDown puts it back for the tests that follow.
        debug_was_ = progress_log.debug_on;
        progress_log.debug_on = 1;
    }
    void TearDown() override
    {
        progress_log.debug_on = debug_was_;
        free_gco_block(&block_);
        Reader_Base_Test::TearDown();
    }

    tag_t line()
    {
        UF_CURVE_line_t l;
        l.start_point[0] = 1;
        l.end_point[0] = 4;
        l.end_point[1] = 4;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &tag), 0);
        return tag;
    }
    tag_t arc()
    {
        // Unit axes leave the arc parallel to the XY plane. The arc refers to its orientation by
        // tag, so the matrix object has to exist before UF_CURVE_create_arc is called.
        const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        UF_CURVE_arc_t a;
        EXPECT_EQ(UF_CSYS_create_matrix(identity, &a.matrix_tag), 0);
        a.start_angle = 0;
        // Angles are in radians: 0 to 1.5 is a little under a quarter turn, so the arc stays open.
        a.end_angle = 1.5;
        a.radius = 3;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_arc(&a, &tag), 0);
        return tag;
    }
    tag_t spline()
    {
        // Three poles of order 3 need 3 + 3 = 6 knots. The triple knots at both ends make the
        // curve start and end on its outer poles.
        const double knots[6] = {0, 0, 0, 1, 1, 1};
        // Four numbers a pole, the last being the weight: (0,0,0), (1,2,0) and (2,0,0), each of
        // weight 1. Leaving out a weight would shift the poles after it.
        const double poles[12] = {0, 0, 0, 1, 1, 2, 0, 1, 2, 0, 0, 1};
        tag_t tag = NULL_TAG;
        int kf = 0, pf = 0;
        EXPECT_EQ(UF_MODL_create_spline(3, 3, knots, poles, &tag, &kf, &pf), 0);
        return tag;
    }

    // Serves as the object that is not a curve, so that reading curve data from it has to fail
    // without an injected fault.
    tag_t point(double x, double y, double z)
    {
        const double p[3] = {x, y, z};
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_point(p, &tag), 0);
        return tag;
    }

    GCO_Data* slots() { return block_.gco_data; }

    GCO_Block block_{};
    int debug_was_ = 0;
};

TEST_F(NxCurveEntity, EachCurveKindBecomesItsRecordWithTheTagLayerAndNormalUsage)
{
    struct Case {
        const char* kind;
        // A pointer to the fixture's builder rather than a tag: the table can be written before
        // any curve exists, and the object is made when its turn comes.
        tag_t (NxCurveEntity::*make)();
        int entity_type;
        int layer;
    };
    const Case cases[] = {{"line", &NxCurveEntity::line, GCO_STRING, 12},
                          {"arc", &NxCurveEntity::arc, GCO_CONIC, 1},
                          {"spline", &NxCurveEntity::spline, GCO_PCURVE, 200}};
    // Not reset between the cases, so the three curves go to slots 0, 1 and 2 and the step from
    // one slot to the next is tested as well.
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const tag_t curve = (this->*c.make)();
        ASSERT_EQ(UF_OBJ_set_layer(curve, c.layer), 0);
        // The call moves index on, so the slot it is about to fill has to be remembered here.
        const int id = index;
        std::string text;
        int result = 0;
        // The result is carried out of the lambda because an ASSERT inside it would leave the
        // lambda and not the test. Outside, the captured text can also be shown when the call
        // fails.
        text = messages([&] { result = add_ug_curve_entity(curve, slots(), &index); });
        ASSERT_EQ(result, 0) << text;
        EXPECT_EQ(index, id + 1);
        const GCO_Data& s = slots()[id];
        EXPECT_EQ(s.he_id, static_cast<int32_t>(curve));
        ASSERT_NE(s.header, nullptr);
        ASSERT_NE(s.entity, nullptr);
        EXPECT_EQ(s.header->entity_type, c.entity_type);
        // The record starts with its own type as a 32-bit integer, whatever its kind. It has to
        // agree with the header, which is filled separately from it.
        EXPECT_EQ(*static_cast<const int32_t*>(s.entity), c.entity_type);
        EXPECT_EQ(s.header->layer_number, c.layer);
        EXPECT_EQ(s.header->realm, 'm');
        EXPECT_EQ(s.header->status, 'y');
        EXPECT_EQ(s.header->visible, 'y');
        EXPECT_EQ(s.header->usage, 'n');
        int type = 0, subtype = 0;
        // The expected numbers are asked of NX, so the logged line is compared with the real type
        // and subtype of each kind instead of constants written here.
        ASSERT_EQ(UF_OBJ_ask_type_and_subtype(curve, &type, &subtype), 0);
        EXPECT_TRUE(has(text, "INFO : curve " + std::to_string(curve) + " is of type " +
                                  std::to_string(type) + ", subtype " + std::to_string(subtype) +
                                  "\n"))
            << text;
    }
}

TEST_F(NxCurveEntity, ABlankedCurveIsNotVisible)
{
    const tag_t curve = line();
    ASSERT_EQ(UF_OBJ_set_blank_status(curve, UF_OBJ_BLANKED), 0);
    // Starting at 2 with slots 0 and 1 empty shows that the index passed in chooses the slot, not
    // the number of slots filled so far.
    int index = 2;
    ASSERT_EQ(add_ug_curve_entity(curve, slots(), &index), 0);
    EXPECT_EQ(index, 3);
    ASSERT_NE(slots()[2].header, nullptr);
    EXPECT_EQ(slots()[2].header->visible, 'n');
}

TEST_F(NxCurveEntity, TheColourComesAsRgbWithItsNameAsMaterial)
{
    const double half[3] = {0.5, 0.5, 0.5};
    ASSERT_EQ(UF_DISP_set_color(20, NX_COLOR_MODEL_RGB, "Half", half), 0);
    const tag_t curve = arc();
    ASSERT_EQ(UF_OBJ_set_color(curve, 20), 0);
    int index = 0;
    ASSERT_EQ(add_ug_curve_entity(curve, slots(), &index), 0);
    int source = 0, rgb = 0;
    ASSERT_EQ(get_colour_attribute(slots(), 0, &source, &rgb), 0);
    EXPECT_EQ(source, GCO_COLOUR_SOURCE_RGB);
    // Half of 255 is 127.5, which is cut to 127. Packed with red in the high byte this gives
    // 0x7F7F7F, or 8355711.
    EXPECT_EQ(rgb, 127 * 65536 + 127 * 256 + 127);
    int row = -1;
    // The row is looked up by code, since its place among the slot's attributes is not fixed by
    // this test. The value must also be marked as known.
    ASSERT_EQ(find_attribute(slots(), 0, GCO_ATTR_COLOUR_CODE, &row), 0);
    ASSERT_NE(slots()[0].attributes, nullptr);
    EXPECT_EQ(slots()[0].attributes->rows[row].unknown, ATTR_KNOWN);
    char* name = get_text_attribute(slots(), 0, MATERIAL_NAME_CODE);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "Half");
    // The text handed back belongs to the caller and is released with the store's own gco_free.
    gco_free(name);
}

TEST_F(NxCurveEntity, WhatNxCannotGiveLeavesTheSlotAndTheIndexAlone)
{
    struct Case {
        const char* what;
        std::string fault;
        bool point; // a point: no curve data to read
    };
    const std::string code = std::to_string(NX_status_bad_value);
    // A fault names the NX function, the error to return and, after the @, which call it hits. The
    // first two cases fail at different stages, the display and then the curve's data.
    const Case cases[] = {
        {"display", "UF_OBJ_ask_display_properties=ifail:" + code + "@1", false},
        {"line data", "UF_CURVE_ask_line_data=ifail:" + code + "@1", false},
        {"not a curve", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const tag_t object = c.point ? point(1, 2, 3) : line();
        if (!c.fault.empty()) {
            ASSERT_EQ(nx_inject_faults(c.fault.c_str()), 0);
        }
        // The three cases share slot 1. That works because a refused object must leave it empty,
        // so what one case left behind would show up in the next.
        int index = 1;
        EXPECT_EQ(add_ug_curve_entity(object, slots(), &index), -1);
        // Cleared before the checks and the next case, so that a fault that was not used up cannot
        // hit a later call.
        nx_clear_faults();
        EXPECT_EQ(index, 1);
        const GCO_Data& s = slots()[1];
        EXPECT_EQ(s.header, nullptr);
        EXPECT_EQ(s.entity, nullptr);
        EXPECT_EQ(s.attributes, nullptr);
        // The tag counts as part of the slot too: it must not be written before the object is
        // known to be readable.
        EXPECT_NE(s.he_id, static_cast<int32_t>(object));
    }
}

} // namespace
