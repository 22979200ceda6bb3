// A GD&T display instance as NX draws it: each text object of the instance stroked into its own
// entity (the stroke readers replaced by the test's own, which leave one text block in the plane
// z = 5 and note whom they were handed), ordered top to bottom and left to right when PMI
// attributes are asked for, the instance's curves laid on the first entity.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/relations.h"
#include "gco/store/tables/drafting_codes.h"
#include "maths/vecmath.h"
#include "nx/read/display_props.h"
#include "nx/read/notes/gdt_display_readers.h"
#include "nx/read/pmi/gdt/gdt_render.h"
#include "nx/read/pmi/gdt/gdt_stroke.h"
#include "nx/read/pmi/pmi_readers.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_crosshatch.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_notes.h"
#include "tests/nx/read/pmi/gdt/gdt_fixture.h"

namespace {

using gdt_test::has;

constexpr double kPlaneZ = 5.0;
constexpr int kStrayLayer = 7;

struct Stroked {
    tag_t tag;
    int subtype;
    int slot;
    bool dimension; // handed to the dimension stroke reader
};
std::vector<Stroked> stroked;
int stroke_answer = 0;
int refused_calls = 0;  // the first calls answered -2 (nothing stored), whatever stroke_answer is
int stroke_members = 0; // point entities a reader adds after its record, the counter on the last

// What a stroke reader leaves: a dimension2 with one text block in the plane z = kPlaneZ, a
// header, relation and attribute of its own that the render path replaces or drops.
int fake_stroke(tag_t tag, int subtype, GCO_Data* slots, int* counter)
{
    stroked.push_back(Stroked{tag, subtype, *counter, false});
    if (static_cast<int>(stroked.size()) <= refused_calls) return -2;
    if (stroke_answer != 0) return stroke_answer;
    GCO_Data& s = slots[*counter];
    GCO_Dimension2* d = create_dimension2(GCO_DIM2_EMPTY);
    d->sub_type = DIM2_SUB_RENDERED;
    d->text = static_cast<Gco_char_block2**>(std::calloc(1, sizeof(void*)));
    d->text[0] = create_dim2_text(0);
    d->ntext = 1;
    mat3_identity(&d->text[0]->orient);
    d->text[0]->origin.z = kPlaneZ;
    s.entity = d;
    s.header = create_entity_header(GCO_HEADER_FULL, GCO_DIMENSION2, kStrayLayer, GCO_REALM_MODEL,
                                    DRAFT_YES, DRAFT_YES, DRAFT_USAGE_SERVING);
    s.relations = create_relations(GCO_RELATIONS_TRIPLES, 1, 1022, ATTR_KNOWN, 99);
    add_tag_attribute(slots, *counter, "stroked");
    for (int k = 0; k < stroke_members; ++k) {
        GCO_Data& m = slots[++*counter];
        const double xyz[3] = {0, 0, 0};
        m.entity = create_point(GCO_POINT_ARRAY, xyz);
        m.header = create_entity_header(GCO_HEADER_FULL, GCO_POINT, 1, GCO_REALM_MODEL, DRAFT_YES,
                                        DRAFT_YES, DRAFT_USAGE_SERVING);
    }
    return 0;
}

int fake_dimension_stroke(tag_t tag, int subtype, GCO_Data* slots, int* counter)
{
    const int answer = fake_stroke(tag, subtype, slots, counter);
    stroked.back().dimension = true;
    return answer;
}

class Gdt_Render_Test : public gdt_test::Gdt_Reader_Test {
protected:
    void SetUp() override
    {
        Gdt_Reader_Test::SetUp();
        stroked.clear();
        stroke_answer = 0;
        stroke_members = 0;
        refused_calls = 0;
        nx_pmi_readers = default_pmi_readers();
        nx_pmi_readers.drafting_aid2_stroke = fake_stroke;
        nx_pmi_readers.dimension2_stroke = fake_dimension_stroke;
        addin_options.view.read_pmi = PMI_READ_RENDERED;
        tag_t fcf = NULL_TAG;
        fcf_on({faces_[2]}, {{0.1, {NULL_TAG, NULL_TAG, NULL_TAG}}}, &fcf);
        shown_ = fcf;
    }
    void TearDown() override
    {
        nx_pmi_readers = default_pmi_readers();
        Gdt_Reader_Test::TearDown();
    }
    tag_t note_at(double x, double y, double z = kPlaneZ)
    {
        char text[] = "A";
        char* lines[] = {text};
        const double at[3] = {x, y, z};
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_note(1, lines, at, NX_NOTE_ORIENTATION_HORIZONTAL, &t), 0);
        return t;
    }
    tag_t line(const double a[3], const double b[3])
    {
        UF_CURVE_line_t l{{a[0], a[1], a[2]}, {b[0], b[1], b[2]}};
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
        return t;
    }
    // An arc of radius 2 from 0.25 to 1.0 radians about centre (frame coordinates) in the frame
    // of the matrix rows.
    tag_t arc(const double rows[9], const double centre[3])
    {
        UF_CURVE_arc_t a;
        EXPECT_EQ(UF_CSYS_create_matrix(rows, &a.matrix_tag), 0);
        a.start_angle = 0.25;
        a.end_angle = 1.0;
        a.arc_center[0] = centre[0];
        a.arc_center[1] = centre[1];
        a.arc_center[2] = centre[2];
        a.radius = 2.0;
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_arc(&a, &t), 0);
        return t;
    }
    void draws(const std::vector<tag_t>& curves, const std::vector<tag_t>& texts)
    {
        ASSERT_EQ(nx_set_gdt_drawn_objects(shown_, static_cast<int>(curves.size()), curves.data(),
                                           static_cast<int>(texts.size()), texts.data()),
                  0);
    }
    std::string render(int* gco)
    {
        return messages([&] { util_gdt_render_display_instance(shown_, slots(), gco); });
    }
    bool has_attribute(int id, int code)
    {
        int row = 0;
        return find_attribute(slots(), id, code, &row) == 0;
    }
    tag_t shown_ = NULL_TAG;
};

// Three texts: with PMI attributes ordered by height (top first), then along each row by x; the
// slots they take get the render header, no relations, the text's tag and the polyline
// attributes. Without PMI attributes NX's order stays and the slots keep no attributes.
TEST_F(Gdt_Render_Test, TextsTakeOneSlotEachOrderedOnlyWithPmiAttributes)
{
    const tag_t a = note_at(5, 10), b = note_at(9, 20), c = note_at(1, 20);
    draws({}, {a, b, c});
    struct Case {
        int pmi_attr;
        std::vector<tag_t> order;
    };
    const Case cases[] = {{1, {c, b, a}}, {0, {a, b, c}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pmi_attr);
        addin_options.view.pmi_attr = k.pmi_attr;
        stroked.clear();
        int gco = 2;
        const std::string log = render(&gco);
        EXPECT_EQ(gco, 5);
        ASSERT_EQ(stroked.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const GCO_Data& s = slot(2 + i);
            EXPECT_EQ(s.he_id, static_cast<int>(k.order[i]));
            EXPECT_EQ(stroked[i].tag, k.order[i]);
            EXPECT_EQ(stroked[i].subtype, UF_draft_note_subtype);
            ASSERT_NE(s.header, nullptr);
            EXPECT_EQ(s.header->entity_type, GCO_DIMENSION2);
            EXPECT_EQ(s.header->layer_number, 1);
            EXPECT_EQ(s.header->realm, 'm');
            EXPECT_EQ(s.header->status, 'y');
            EXPECT_EQ(s.header->visible, 'y');
            EXPECT_EQ(s.header->usage, 'n');
            EXPECT_EQ(s.relations, nullptr);
            EXPECT_EQ(has_attribute(2 + i, GCO_ATTR_PMI_POLYLINE_LEN_CODE), k.pmi_attr != 0);
            EXPECT_EQ(has_attribute(2 + i, GCO_ATTR_TAG_CODE), k.pmi_attr != 0);
        }
        EXPECT_EQ(has(log, "INFO : Re-ordering GDT texts for y coord\n"), k.pmi_attr != 0) << log;
        EXPECT_EQ(has(log, "INFO : Re-ordering GDT texts for x coord\n"), k.pmi_attr != 0) << log;
        EXPECT_EQ(has(log, "INFO : text 2 tag " + std::to_string(c) +
                               " has org (1.000000, 20.000000 5.000000)\n"),
                  k.pmi_attr != 0)
            << log;
        EXPECT_TRUE(has(log, "UF_GDT_ask_tags (util_gdt_render_display_instance) for tag " +
                                 std::to_string(shown_) + " returns 0 curves, 3 texts\n"))
            << log;
        for (int id = 2; id < 5; ++id) remove_gco_entity(slots(), id);
    }
    EXPECT_EQ(nx_allocated_count(), 0u);
}

// Texts from the first whose origin NX cannot give on keep NX's order after the ones ordered.
TEST_F(Gdt_Render_Test, TextsWithoutOriginStayInNxOrderAfterTheOrderedOnes)
{
    addin_options.view.pmi_attr = 1;
    const tag_t a = note_at(5, 10), b = note_at(9, 20), c = note_at(1, 20);
    draws({}, {a, b, c});
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_origin=ifail:947002@3"), 0);
    int gco = 0;
    const std::string log = render(&gco);
    ASSERT_EQ(gco, 3);
    EXPECT_EQ(slot(0).he_id, static_cast<int>(b));
    EXPECT_EQ(slot(1).he_id, static_cast<int>(a));
    EXPECT_EQ(slot(2).he_id, static_cast<int>(c));
    EXPECT_FALSE(has(log, "INFO : text 2 tag " + std::to_string(c) + " has org")) << log;
    EXPECT_TRUE(has(log, "INFO : text_annot[2] = " + std::to_string(c))) << log;
}

TEST_F(Gdt_Render_Test, OneTextIsOneSlotAndNeverOrdered)
{
    addin_options.view.pmi_attr = 1;
    const tag_t a = note_at(5, 10);
    draws({}, {a});
    int gco = 0;
    const std::string log = render(&gco);
    EXPECT_EQ(gco, 1);
    EXPECT_EQ(slot(0).he_id, static_cast<int>(a));
    EXPECT_FALSE(has(log, "has org")) << log;
    EXPECT_FALSE(has(log, "Re-ordering")) << log;
}

// A dimension goes to the dimension stroke reader, a note to the drafting aid one, each with its
// subtype; a cross hatch logs its hatch and makes nothing, any other object is passed over.
TEST_F(Gdt_Render_Test, EachTextKindGoesToItsReaderOthersMakeNothing)
{
    const tag_t a = note_at(5, 10);
    const double p0[3] = {0, 0, kPlaneZ}, p1[3] = {10, 0, kPlaneZ};
    const tag_t not_text = line(p0, p1);
    UF_DRF_object_s first, last;
    first.object_tag = last.object_tag = not_text;
    first.object_assoc_type = last.object_assoc_type = NX_DRF_ASSOC_END_POINT;
    first.object_assoc_modifier = NX_DRF_END_FIRST;
    last.object_assoc_modifier = NX_DRF_END_LAST;
    UF_DRF_text_s text;
    double at[3] = {5, 8, kPlaneZ};
    tag_t dim = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_horizontal_dim(&first, &last, &text, at, &dim), 0);
    int dim_type = 0, dim_subtype = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(dim, &dim_type, &dim_subtype), 0);
    const double rows[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, centre[3] = {20, 20, kPlaneZ};
    UF_CURVE_arc_t circle;
    ASSERT_EQ(UF_CSYS_create_matrix(rows, &circle.matrix_tag), 0);
    circle.end_angle = 2 * std::numbers::pi;
    std::copy_n(centre, 3, circle.arc_center);
    circle.radius = 3;
    tag_t boundary = NULL_TAG, hatch = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_arc(&circle, &boundary), 0);
    const int counts[1] = {1};
    int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr[NX_DRF_REAL_PREFERENCES] = {};
    char radius[NX_DRF_SYMBOL_BUFSIZE] = {}, diameter[NX_DRF_SYMBOL_BUFSIZE] = {};
    ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, radius, diameter), 0);
    mpi[NX_DRF_MPI_CROSSHATCH_MATERIAL] = 1;
    mpi[NX_DRF_MPI_CROSSHATCH_COLOR] = 1;
    mpi[NX_DRF_MPI_CROSSHATCH_DENSITY] = 1;
    mpr[NX_DRF_MPR_CROSSHATCH_ANGLE] = 45;
    mpr[NX_DRF_MPR_CROSSHATCH_DISTANCE] = 1;
    mpr[NX_DRF_MPR_CROSSHATCH_TOLERANCE] = 0.001;
    ASSERT_EQ(UF_DRF_set_preferences(mpi, mpr, radius, diameter), 0);
    ASSERT_EQ(UF_DRF_create_crosshatch(1, counts, &boundary, NULL_TAG, &hatch), 0);
    ASSERT_EQ(nx_set_gdt_target_xhatch(hatch, 2.5, 45.0), 0);
    draws({}, {not_text, a, hatch, dim});
    int gco = 0;
    const std::string log = render(&gco);
    EXPECT_EQ(gco, 2);
    ASSERT_EQ(stroked.size(), 2u);
    EXPECT_EQ(stroked[0].tag, a);
    EXPECT_FALSE(stroked[0].dimension);
    EXPECT_EQ(stroked[1].tag, dim);
    EXPECT_TRUE(stroked[1].dimension);
    EXPECT_EQ(stroked[1].subtype, dim_subtype);
    EXPECT_EQ(slot(1).he_id, static_cast<int>(dim));
    EXPECT_TRUE(has(log, "render_display_instance type 3 sub type 0 not supported\n")) << log;
    EXPECT_TRUE(has(log, "INFO : text 1 tag " + std::to_string(a) + " is type, subtype (25, 1)\n"))
        << log;
    EXPECT_TRUE(has(log, "render_display_instance xhatch found\n     xhatch dist 2.500000 angle "
                         "45.000000\n     xhatch dia area call failed\n"))
        << log;
    EXPECT_EQ(nx_allocated_count(), 0u);
}

// A reader that adds entities after its record leaves the counter on the last of them: the next
// text takes the slot after it.
TEST_F(Gdt_Render_Test, NextTextStartsPastTheEntitiesAReaderAdded)
{
    stroke_members = 1;
    const tag_t a = note_at(0, 10), b = note_at(0, 0);
    draws({}, {a, b});
    int gco = 1;
    render(&gco);
    EXPECT_EQ(gco, 5);
    EXPECT_EQ(slot(1).he_id, static_cast<int>(a));
    EXPECT_EQ(slot(3).he_id, static_cast<int>(b));
    ASSERT_NE(slot(2).header, nullptr);
    EXPECT_EQ(slot(2).header->entity_type, GCO_POINT);
}

// The first slot gets the curves in its plane (z = 5, identity axes): a line starting within 1.0
// of the plane as it is, one at z -5 mirrored (y and z negated), one further off dropped; an arc
// facing the same way as it is, one facing back with its angles negated and swapped, a tilted one
// a conic. The later slots get none.
TEST_F(Gdt_Render_Test, CurvesLieOnTheFirstSlotInItsPlane)
{
    const double near0[3] = {1, 2, 5.5}, near1[3] = {4, 6, 5.5};
    const double mirror0[3] = {1, 2, -5}, mirror1[3] = {3, 3, -5};
    const double off0[3] = {1, 2, 9}, off1[3] = {3, 3, 9};
    const double same[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double back[9] = {1, 0, 0, 0, -1, 0, 0, 0, -1};
    const double tilted[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
    const double centre[3] = {3, 0, kPlaneZ};
    const tag_t kept = line(near0, near1), mirrored = line(mirror0, mirror1),
                dropped = line(off0, off1);
    const tag_t flat = arc(same, centre), facing_back = arc(back, centre),
                conic = arc(tilted, centre);
    const double red[3] = {1, 0, 0};
    ASSERT_EQ(UF_DISP_set_color(4, NX_COLOR_MODEL_RGB, "Red", red), 0);
    ASSERT_EQ(UF_OBJ_set_color(kept, 4), 0);
    ASSERT_EQ(UF_OBJ_set_font(kept, 2), 0);
    ASSERT_EQ(UF_OBJ_set_line_width(kept, 2), 0);
    tag_t point = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(near0, &point), 0);
    draws({kept, mirrored, dropped, flat, facing_back, conic, point},
          {note_at(0, 0), note_at(0, 10)});
    int gco = 0;
    const std::string log = render(&gco);
    ASSERT_EQ(gco, 2);
    const GCO_Dimension2* d = record(0);
    ASSERT_EQ(d->ngraphics, 5) << log;
    const Dim2_Line& l0 = d->graphics[0]->dim_graphics.dim_line;
    EXPECT_DOUBLE_EQ(l0.start.x, 1);
    EXPECT_DOUBLE_EQ(l0.start.y, 2);
    EXPECT_DOUBLE_EQ(l0.end.x, 4);
    EXPECT_DOUBLE_EQ(l0.end.y, 6);
    EXPECT_EQ(d->graphics[0]->colour, 0xFF0000);
    EXPECT_EQ(d->graphics[0]->line_font, 2);
    EXPECT_DOUBLE_EQ(d->graphics[0]->line_width, 2.0);
    const Dim2_Line& l1 = d->graphics[1]->dim_graphics.dim_line;
    EXPECT_DOUBLE_EQ(l1.start.y, -2);
    EXPECT_DOUBLE_EQ(l1.end.x, 3);
    EXPECT_DOUBLE_EQ(l1.end.y, -3);
    EXPECT_TRUE(has(log, "Re-oriented line values inconsistent with previous plane\n")) << log;
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(d->graphics[k]->type, DIM2_ROLE_RENDER);
        EXPECT_EQ(d->graphics[k]->visible, 'y');
        EXPECT_EQ(d->graphics[k]->line_density, LINE_DENSITY_NORMAL);
    }
    const Dim2_Arc& a2 = d->graphics[2]->dim_graphics.dim_arc;
    EXPECT_EQ(d->graphics[2]->sub_type, DIM2_GEOM_ARC);
    EXPECT_DOUBLE_EQ(a2.origin.x, 3);
    EXPECT_DOUBLE_EQ(a2.radius, 2);
    EXPECT_DOUBLE_EQ(a2.start_angle, 0.25);
    EXPECT_DOUBLE_EQ(a2.end_angle, 1.0);
    const Dim2_Arc& a3 = d->graphics[3]->dim_graphics.dim_arc;
    EXPECT_EQ(d->graphics[3]->sub_type, DIM2_GEOM_ARC);
    EXPECT_DOUBLE_EQ(a3.start_angle, -1.0);
    EXPECT_DOUBLE_EQ(a3.end_angle, -0.25);
    EXPECT_EQ(d->graphics[4]->sub_type, DIM2_GEOM_CONIC);
    EXPECT_NE(gdt_render_conic(d->graphics[4]), nullptr);
    EXPECT_EQ(record(1)->ngraphics, 0);
    EXPECT_TRUE(has(log, "Curve annot 2 of type 3 ")) << log;
    EXPECT_TRUE(has(log, "Unsupported curve type 2\n")) << log;
    EXPECT_EQ(nx_allocated_count(), 0u);
}

// NX gives an arc's centre in its own frame: an arc whose x axis is the plane's y axis lies at
// the centre's place in model space, its angles turned by a quarter; one facing back in a frame
// mirrored in y has its centre mirrored too, so that its points stay where NX draws them.
TEST_F(Gdt_Render_Test, ArcCentreAndAnglesAreTakenIntoThePlane)
{
    const double quarter[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    const double back[9] = {1, 0, 0, 0, -1, 0, 0, 0, -1};
    const double c1[3] = {3, 0, kPlaneZ}, c2[3] = {3, 4, -kPlaneZ};
    draws({arc(quarter, c1), arc(back, c2)}, {note_at(0, 0)});
    int gco = 0;
    render(&gco);
    const GCO_Dimension2* d = record(0);
    ASSERT_EQ(d->ngraphics, 2);
    const double q = std::numbers::pi / 2;
    const Dim2_Arc& a = d->graphics[0]->dim_graphics.dim_arc;
    EXPECT_NEAR(a.origin.x, 0, 1e-12);
    EXPECT_NEAR(a.origin.y, 3, 1e-12);
    EXPECT_NEAR(a.start_angle, 0.25 + q, 1e-12);
    EXPECT_NEAR(a.end_angle, 1.0 + q, 1e-12);
    // A point of the second at 0.5 radians: (3 + 2 cos 0.5, -(4 + 2 sin 0.5)) in model space.
    const Dim2_Arc& b = d->graphics[1]->dim_graphics.dim_arc;
    EXPECT_NEAR(b.origin.x, 3, 1e-12);
    EXPECT_NEAR(b.origin.y, -4, 1e-12);
    EXPECT_NEAR(b.origin.x + 2 * std::cos(-0.5), 3 + 2 * std::cos(0.5), 1e-12);
    EXPECT_NEAR(b.origin.y + 2 * std::sin(-0.5), -(4 + 2 * std::sin(0.5)), 1e-12);
    EXPECT_NEAR(b.start_angle, -1.0, 1e-12);
    EXPECT_NEAR(b.end_angle, -0.25, 1e-12);
}

// A full block: the text that has no slot is an error and the run is told; nothing is written
// past the capacity. A curve record without a plane adds nothing and says so.
TEST_F(Gdt_Render_Test, FullBlockAndPlanelessSlotAreErrorsWithNothingOverrun)
{
    draws({}, {note_at(0, 10), note_at(0, 0)});
    nx_reader_state.initial_capacity = 3;
    int gco = 2;
    const std::string log = render(&gco);
    EXPECT_EQ(gco, 3);
    EXPECT_EQ(stroked.size(), 1u);
    EXPECT_EQ(slot(3).entity, nullptr);
    EXPECT_TRUE(has(log, "ERROR : no free gco id for display instance text of GDT tag " +
                             std::to_string(shown_) + "\n"))
        << log;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    run_status.read_status = 0;
    const double p0[3] = {0, 0, 0}, p1[3] = {1, 0, 0};
    const tag_t l = line(p0, p1);
    std::string planeless =
        messages([&] { EXPECT_EQ(add_gdt_curve_annotations(slots(), 5, 1, &l), -1); });
    EXPECT_TRUE(has(planeless, "ERROR : gco id 5 has no annotation plane - 1 GDT curves dropped\n"))
        << planeless;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
}

// The first text's reader refusing it: the curves go with the first text stroked.
TEST_F(Gdt_Render_Test, CurvesGoWithTheFirstTextStroked)
{
    refused_calls = 1;
    const double p0[3] = {0, 0, kPlaneZ}, p1[3] = {3, 4, kPlaneZ};
    const tag_t a = note_at(0, 10), b = note_at(0, 0), c = note_at(0, -10);
    draws({line(p0, p1)}, {a, b, c});
    int gco = 0;
    render(&gco);
    ASSERT_EQ(gco, 2);
    EXPECT_EQ(slot(0).he_id, static_cast<int>(b));
    ASSERT_EQ(record(0)->ngraphics, 1);
    EXPECT_DOUBLE_EQ(record(0)->graphics[0]->dim_graphics.dim_line.end.y, 4);
    EXPECT_EQ(record(1)->ngraphics, 0);
}

// A reader that fails leaves its slot to the next text; NX not giving the instance's objects
// renders nothing and answers NX's status.
TEST_F(Gdt_Render_Test, FailuresRenderNothing)
{
    draws({}, {note_at(0, 10), note_at(0, 0)});
    stroke_answer = -2;
    int gco = 4;
    render(&gco);
    EXPECT_EQ(gco, 4);
    EXPECT_EQ(stroked.size(), 2u);
    EXPECT_EQ(slot(4).header, nullptr);
    ASSERT_EQ(nx_inject_faults("UF_GDT_ask_tags=ifail:947002@1"), 0);
    stroked.clear();
    std::string log;
    log = messages(
        [&] { EXPECT_EQ(util_gdt_render_display_instance(shown_, slots(), &gco), 947002); });
    EXPECT_TRUE(stroked.empty());
    EXPECT_TRUE(has(log, "UF_GDT_ask_tags")) << log;
}

} // namespace
