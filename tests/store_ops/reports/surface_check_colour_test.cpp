// The colour change of the entity_colour option and the surface check summary.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "store_ops/reports/entity_colour.h"
#include "store_ops/reports/surface_check_summary.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "runtime/messages.h"
#include "tests/support/scratch_dir.h"

namespace {

// Collects what is logged during one scope. Tests open it in an inner block, or just before the
// call of interest, so that the text holds the messages of that call and can be compared whole.
struct Info_Log {
    FILE* saved = progress_log.progress_file;
    FILE* file = std::tmpfile();
    Info_Log()
    {
        progress_log.progress_file = file;
        progress_log.info_on = 1;
    }
    ~Info_Log()
    {
        // The former file goes back into the log first; closing first would leave progress_log
        // with a dead stream for a moment.
        progress_log.progress_file = saved;
        std::fclose(file);
    }
    std::string text() { return quillon_test::read_from_start(file); }
};

struct Small_Block {
    GCO_Block block{nullptr, 0, 0, -1};
    explicit Small_Block(int n)
    {
        expand_gco_block(&block, n);
        block.num_ents = n;
    }
    ~Small_Block() { free_gco_block(&block); }
    void header(int id, int type)
    {
        block.gco_data[id].he_id = id;
        block.gco_data[id].header = create_entity_header(600, type, 0, 'm', 'y', 'y', 'n');
    }
};

} // namespace

TEST(EntityColour, RedGoesIntoTheColourAttributeAndBadValuesChangeNothing)
{
    Small_Block m(1);
    m.header(0, GCO_POINT);
    // The entity needs a colour attribute to start from: the test then shows both of its values
    // replaced, 1 by 100 and 7 by the packed colour.
    add_colour_attribute(m.block.gco_data, 0, 1, 7);
    entity_colour_request = Entity_Colour_Request{255, 0, 0, false};
    {
        Info_Log log;
        apply_entity_colour(m.block.gco_data, 0);
        EXPECT_EQ(log.text(), "INFO : colour change [255 0 0] applied to entities\n");
    }
    int row = 0, n = 2, values[2] = {0, 0};
    ASSERT_EQ(find_attribute(m.block.gco_data, 0, 1002, &row), 0);
    get_int_attribute_values(m.block.gco_data, 0, row, &n, values);
    EXPECT_EQ(values[0], 100);
    // Red sits in the third byte: 255 * 65536 + 0 * 256 + 0 = 16711680.
    EXPECT_EQ(values[1], 16711680);
    entity_colour_request = Entity_Colour_Request{-1, 0, 0, false};
    add_colour_attribute(m.block.gco_data, 0, 1, 7);
    apply_entity_colour(m.block.gco_data, 0); // red -1: not even looked at
    // Here red is valid and green is not, so the request is examined and refused with a message,
    // unlike a request whose red is -1.
    entity_colour_request = Entity_Colour_Request{3, -2, 0, false};
    {
        Info_Log log;
        apply_entity_colour(m.block.gco_data, 0);
        // The second call must stay silent: the expected text holds the refusal once for two
        // calls, so a model of many entities does not repeat it for each.
        apply_entity_colour(m.block.gco_data, 0);
        EXPECT_EQ(log.text(), "INFO : NO colour change applied to entities\n"
                              "     :    Invalid RGB values supplied [3 -2 0]\n");
    }
    // The request is global, so it is put back to its defaults for the tests that follow.
    entity_colour_request = Entity_Colour_Request{};
}

TEST(SurfaceCheck, ClosestPairAndFacesWithoutPoints)
{
    // Four points as x, y, z triples. The second, (10, 0, 0), and the third, (10, 0.5, 0), are 0.5
    // apart; the next closest pair, the first and the last, is about 5.2 apart. The pair comes
    // back in list order.
    const double points[] = {0, 0, 0, 10, 0, 0, 10, 0.5, 0, 3, 3, 3};
    double d = 0, pair[2][3];
    progress_log.debug_on = 0;
    find_closest_face_points(4, points, &d, pair);
    EXPECT_DOUBLE_EQ(d, 0.5);
    EXPECT_EQ(pair[0][0], 10.0);
    EXPECT_EQ(pair[1][1], 0.5);
    // A face of a solid in slot 0 on a plane in slot 2; one FACET_POINT row.
    Small_Block m(3);
    m.header(0, GCO_BREP);
    m.header(1, GCO_FACE);
    m.header(2, GCO_PLANE);
    GCO_Face face{};
    face.record_type = GCO_FACE;
    face.solid = 0;
    face.surfid = 2;
    // The record lives on the stack and is destroyed before m, so the slot is emptied at the end
    // of the test, ahead of the destructor that frees the block.
    m.block.gco_data[1].entity = &face;
    surface_check_request = Surface_Check_Request{1, 1, -1.0};
    std::vector<Surface_Check_Body> bodies;
    EXPECT_EQ(record_face_check(m.block.gco_data, 3, 1, &bodies), -1); // no points yet
    const double p[3] = {1, 2, 3};
    // Three doubles make one x, y, z row, hence the point count of 1 expected below.
    add_named_double_array_attribute(m.block.gco_data, 1, ATTR_FACET_POINT, "FACET_POINT", 3, p);
    EXPECT_EQ(record_face_check(m.block.gco_data, 3, 1, &bodies), 0);
    ASSERT_EQ(bodies.size(), 1u);
    // The first call returned -1 for lack of points but still left an entry for the face, so the
    // entry with the point is the one at index 1.
    ASSERT_EQ(bodies[0].faces.size(), 2u);
    EXPECT_EQ(bodies[0].faces[1].point_count, 1);
    EXPECT_EQ(bodies[0].faces[1].surface_label, "PLANE ");
    Info_Log log;
    EXPECT_EQ(print_read_leg_summary(&bodies), 0);
    const std::string text = log.text();
    EXPECT_NE(text.find("<CHCK>|  0         | 1       | PLANE      |       0           |\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("(this is the default value)"), std::string::npos);
    m.block.gco_data[1].entity = nullptr;
    surface_check_request = Surface_Check_Request{};
}
