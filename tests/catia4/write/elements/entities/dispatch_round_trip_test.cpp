// A small model written through the write passes (a detail with two dittos,
// then the model: points, curves, a plane, an axis system, texts), closed and
// read back by the CATIA V4 reader.
#include <cmath>
#include <cstring>
#include <map>

#include "catia4/write/elements/entities/detail_records.h"
#include "catia4/write/elements/entities/ditto_elements.h"
#include "catia4/write/elements/entities/entity_dispatch.h"
#include "catia4/write/font_table.h"
#include "catia4/write/tgid_map.h"
#include "gco/store/curve_records.h"
#include "gco/store/structure_records.h"
#include "gco/store/surface_records.h"
#include "tests/catia4/write/elements/element_test_support.h"
#include "tests/catia4/write/elements/entities/entity_test_support.h"

namespace {

using namespace element_test;
using entity_test::Test_Block;

// The id map and the detail view are global state that write() fills. They are cleared before the
// base teardown, so the next test starts with neither ids nor a view left from this model.
class DispatchRoundTrip : public ReadBackTest {
protected:
    void TearDown() override
    {
        free_catia_tgid_map();
        catia_detail_view = Catia_Detail_View{};
        ReadBackTest::TearDown();
    }
};

// Owns every record the block's entities refer to, so it has to outlive the write passes. Several
// members point at their neighbours (section at line_points, line at section, text_line at the
// storage of chars), so a default copy would still point into the original; it is passed by
// reference throughout.
struct Model {
    Test_Block b;
    GCO_Point points[3] = {{GCO_POINT, 1, 2, 3}, {GCO_POINT, 4, 5, 6}, {GCO_POINT, 0, 0, 7}};
    GCO_Conic arc{};
    double line_points[6] = {0, 0, 0, 10, 0, 0};
    GCO_String_Section section{2, line_points};
    GCO_String line{GCO_STRING, 1, &section};
    GCO_Plane plane{};
    GCO_Espace axes{};
    char axes_name[8] = "FRAME";
    std::vector<int32_t> chars = {'A', 'B'};
    Text_Line text_line{2, chars.data()};
    GCO_Text text{};
    int32_t member = 0;
    GCO_Detail detail{};
    GCO_Ditto dittos[2]{};
    // Gco ids by slot: 0 the detail, 1 and 2 the points, 3 the arc, 4 the line, 5 the plane, 6 the
    // axis system, 7 the text, 8 and 9 the dittos.
    int ids[16] = {};
};

void build(Model& m)
{
    Test_Block& b = m.b;
    // The member goes in first because the detail's list holds its gco id. The 'm', 'g' marks make
    // it a detail member, which the model pass leaves out.
    m.member = b.add(GCO_POINT, &m.points[2], 'm', 'g');
    m.detail = GCO_Detail{GCO_DETAIL, 1, &m.member};
    m.ids[0] = b.add(GCO_DETAIL, &m.detail);
    b.tag(m.ids[0], "STUD");
    m.ids[1] = b.add(GCO_POINT, &m.points[0], 'm', 'n', 12);
    b.tag(m.ids[1], "corner");
    b.colour(m.ids[1], 1, 5);
    m.ids[2] = b.add(GCO_POINT, &m.points[1], 'm', 'n', 3);
    m.arc.record_type = GCO_CONIC;
    m.arc.type = 'a';
    m.arc.hmajor = m.arc.hminor = 5.0;
    m.arc.end_angle = 1.5;
    // The record starts zeroed, so the diagonal has to be set to get an identity orientation; the
    // other matrices below are filled the same way.
    for (int i = 0; i < 3; ++i) m.arc.orient.m[i][i] = 1.0;
    m.ids[3] = b.add(GCO_CONIC, &m.arc);
    b.colour(m.ids[3], 1, 3);
    m.ids[4] = b.add(GCO_STRING, &m.line, 'm', 'n', 7);
    m.plane.record_type = GCO_PLANE;
    m.plane.org = {1, 1, 1};
    m.plane.uvec = {1, 0, 0};
    m.plane.vvec = {0, 1, 0};
    m.ids[5] = b.add(GCO_PLANE, &m.plane);
    m.axes.record_type = GCO_ESPACE;
    m.axes.name = m.axes_name;
    m.axes.offset = {5, 6, 7};
    for (int i = 0; i < 3; ++i) m.axes.mapping.m[i][i] = 1.0;
    m.ids[6] = b.add(GCO_ESPACE, &m.axes);
    m.text.record_type = GCO_TEXT;
    m.text.nlines = 1;
    m.text.string = &m.text_line;
    m.text.origin = {2, 2, 2};
    m.text.params.height = 3.0;
    for (int i = 0; i < 3; ++i) m.text.orient.m[i][i] = 1.0;
    m.ids[7] = b.add(GCO_TEXT, &m.text);
    // Both dittos carry the same tag, which gives the renaming step a duplicate to resolve. Their
    // x offsets are 100 and 200, so the copies can be told apart after reading.
    for (int k = 0; k < 2; ++k) {
        GCO_Ditto& d = m.dittos[k];
        d.record_type = GCO_DITTO;
        d.detail_id = m.ids[0];
        d.scale = 1.0;
        for (int i = 0; i < 3; ++i) d.matrix.m[i][i] = 1.0;
        d.offset = {100.0 * (k + 1), 0, 0};
        m.ids[8 + k] = b.add(GCO_DITTO, &d);
        b.tag(m.ids[8 + k], "BOLT");
    }
}

// The driver's steps: ditto names, the detail frame and pass, the model pass.
void write(Model& m, int* written, int* errors)
{
    Test_Block& b = m.b;
    // Names are settled before any ditto is written, since the pass takes them from the tags.
    make_ditto_names_unique_catia(&b.block, b.block.num_ents);
    compute_detail_view_catia(&b.block, m.ids[0]);
    char name[32] = "STUD";
    shorten_detail_name_catia(name);
    Catia_Detail_Addresses a;
    // An ASSERT in a helper leaves only the helper: the test goes on after write() returns, and
    // its own checks on the counts follow.
    ASSERT_EQ(wr_detail_records_catia(name, sizeof name, &a), 0);
    // No pass writes the detail entity itself, so its id is mapped here by hand, to the position
    // of its count word.
    b[m.ids[0]].tg_id = map_catia_tgid(m.ids[0], static_cast<int>(a.count_position));
    // Pairs the detail's gco id with its written address; the model pass needs it to tie each
    // ditto to its detail.
    Catia_Detail_Table table = {{m.ids[0], a.det}};
    Catia_Write_Pass pass;
    pass.block = &b.block;
    pass.kind = CATIA_PASS_DETAIL;
    pass.detail_id = m.ids[0];
    pass.det = a.det;
    pass.set = a.set;
    pass.axs = a.axs;
    pass.details_written = true;
    pass.details = &table;
    // The detail pass comes first, so that the detail is complete when the model pass writes the
    // dittos that refer to it.
    ASSERT_EQ(wr_gco_entities_catia(pass, written, errors), 0);
    // The same pass object serves again with only its kind and detail id changed. The counters are
    // not reset between the passes, so they end up holding the sum of both.
    pass.kind = CATIA_PASS_MODEL;
    pass.detail_id = -1;
    ASSERT_EQ(wr_gco_entities_catia(pass, written, errors), 0);
}

TEST_F(DispatchRoundTrip, EntitiesNamesColoursLayersAndDittosComeBack)
{
    open();
    Model m;
    build(m);
    int written = 0, errors = 0;
    write(m, &written, &errors);
    EXPECT_EQ(errors, 0) << captured();
    // The nine are two points, the arc, the line, the plane, the axis system, the text and two
    // dittos. The detail is not counted.
    EXPECT_EQ(written, 1 + 9) << "the member, then the model's nine";
    ASSERT_EQ(close_model("DISPATCH"), 0);
    ReadBack r;
    ASSERT_EQ(r.read(model_path), 0);
    std::map<int, int> types;
    for (int i = 0; i < r.block.num_ents; ++i)
        if (r.block.gco_data[i].header != nullptr) ++types[r.block.gco_data[i].header->entity_type];

    // Entities are found again by the element id stored at writing, not by position, as the reader
    // numbers its own block.
    const GCO_Data* corner = r.slot_of(m.b[m.ids[1]].tg_id);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->header->entity_type, GCO_POINT);
    EXPECT_EQ(corner->header->layer_number, 12);
    const auto* p = static_cast<const GCO_Point*>(corner->entity);
    EXPECT_EQ(p->x, 1.0);
    EXPECT_EQ(p->z, 3.0);
    char tag[100] = "";
    // The attribute calls take a slot index, which is the distance of the found slot from the
    // start of the array.
    get_tag_attribute(r.block.gco_data, static_cast<int>(corner - r.block.gco_data), tag,
                      sizeof tag);
    EXPECT_STREQ(tag, "CORNER");
    int kind = 0, colour = 0;
    EXPECT_EQ(get_colour_attribute(r.block.gco_data, static_cast<int>(corner - r.block.gco_data),
                                   &kind, &colour),
              0);

    // Colours come back as the model's table gives them: the two coloured
    // entities differ from each other and from the uncoloured point.
    const GCO_Data* arc = r.slot_of(m.b[m.ids[3]].tg_id);
    const GCO_Data* plain = r.slot_of(m.b[m.ids[2]].tg_id);
    ASSERT_NE(arc, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(arc->header->entity_type, GCO_CONIC);
    int arc_kind = 0, arc_colour = 0, plain_kind = 0, plain_colour = 0;
    EXPECT_EQ(get_colour_attribute(r.block.gco_data, static_cast<int>(arc - r.block.gco_data),
                                   &arc_kind, &arc_colour),
              0);
    EXPECT_NE(arc_colour, colour);
    // The uncoloured point may come back with no colour attribute at all; the comparison is made
    // only when one is found.
    if (get_colour_attribute(r.block.gco_data, static_cast<int>(plain - r.block.gco_data),
                             &plain_kind, &plain_colour) == 0) {
        EXPECT_NE(plain_colour, colour);
        EXPECT_NE(plain_colour, arc_colour);
    }
    const GCO_Data* text = r.slot_of(m.b[m.ids[7]].tg_id);
    ASSERT_NE(text, nullptr) << "the text element comes back as its point";
    EXPECT_EQ(static_cast<const GCO_Point*>(text->entity)->x, 2.0);
    const GCO_Data* plane = r.slot_of(m.b[m.ids[5]].tg_id);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(static_cast<const GCO_Plane*>(plane->entity)->org.z, 1.0);
    const GCO_Data* line = r.slot_of(m.b[m.ids[4]].tg_id);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->header->layer_number, 7);
    EXPECT_EQ(types[GCO_CONIC], 1);
    EXPECT_EQ(types[GCO_PLANE], 1);
    // Only a lower bound, so further axis systems in the file that was read do not matter; the
    // dittos are counted exactly.
    EXPECT_EQ(types[GCO_ESPACE] >= 1, true);
    EXPECT_EQ(types[GCO_DITTO], 2);
    EXPECT_EQ(types[GCO_DETAIL] >= 1, true);

    std::vector<double> offsets;
    std::vector<std::string> names;
    for (int i = 0; i < r.block.num_ents; ++i) {
        const GCO_Data& s = r.block.gco_data[i];
        if (s.header == nullptr || s.header->entity_type != GCO_DITTO) continue;
        offsets.push_back(static_cast<const GCO_Ditto*>(s.entity)->offset.x);
        char t[100] = "";
        get_tag_attribute(r.block.gco_data, i, t, sizeof t);
        names.push_back(t);
    }
    ASSERT_EQ(offsets.size(), 2u);
    // The sum, 100 + 200, holds in whichever order the reader returns the two dittos.
    EXPECT_DOUBLE_EQ(offsets[0] + offsets[1], 300.0);
    EXPECT_EQ(names.size(), 2u);
    for (int i = 0; i < r.block.num_ents; ++i) {
        const GCO_Data& s = r.block.gco_data[i];
        if (s.header == nullptr || s.header->entity_type != GCO_ESPACE) continue;
        const auto* e = static_cast<const GCO_Espace*>(s.entity);
        // Only the first five characters are compared, so padding after the name has no effect.
        if (e->name != nullptr && std::strncmp(e->name, "FRAME", 5) == 0) {
            EXPECT_EQ(e->offset.z, 7.0);
        }
    }
}

} // namespace
