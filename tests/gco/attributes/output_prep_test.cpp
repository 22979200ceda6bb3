// Output preparation: material properties, facet point scaling, transform composition, colours
// passed to the parts of a solid, edge simplification and the members of groups moved once.
#include "gco/attributes/output_prep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "gco/attributes/colour_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/records.h"
#include "gco/store/memory/store_memory.h"
#include "store_ops/transforms/output_prep_moves.h"
#include "geometry/analysis/analysis_attributes.h"
#include "geometry/curves/curve_convert.h"
#include "tests/support/store/kvn_test_models.h"
#include "tests/support/store/kvn_test_support.h"
#include "tests/support/progress_capture.h"

using kvn_test::Model;

namespace {

// The two values of the slot's first row with the code, as doubles; {} without one.
std::vector<double> pair_of(const GCO_Data* slots, int id, int code)
{
    const GCO_Attributes* list = slots[id].attributes;
    for (int i = 0; list != nullptr && i < list->count; ++i) {
        const GCO_Attribute& r = list->rows[i];
        if (r.code != code || r.nvalues < 2) continue;
        if (r.value_type == 'i') return {(double)r.values[0].i, (double)r.values[1].i};
        return {r.values[0].d, r.values[1].d};
    }
    return {};
}

int rows_with(const GCO_Data* slots, int id, int code)
{
    int n = 0;
    const GCO_Attributes* list = slots[id].attributes;
    for (int i = 0; list != nullptr && i < list->count; ++i) n += list->rows[i].code == code;
    return n;
}

} // namespace

TEST(MaterialProperties, ByNumberOrCode)
{
    EXPECT_EQ(gco_material_property(5), gco_material_property(99991005));
    EXPECT_STREQ(gco_material_property(GCO_SHININESS)->name, "SHININESS");
    EXPECT_STREQ(gco_material_property(99991010)->name, "TRANSPARENCY_COLOUR");
    EXPECT_EQ(gco_material_property(99991010)->value_type, 'i');
    EXPECT_EQ(gco_material_property(15)->value_type, 'd');
    for (int outside : {0, 16, -1, 99991000, 99991016})
        EXPECT_EQ(gco_material_property(outside), nullptr);
}

TEST(MaterialProperties, SetAndGet)
{
    quillon_test::Progress_Capture log;
    Model m(1);
    m.put(0, GCO_POINT, create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0));
    GCO_Data* s = m.slots();
    // A colour property holds ints: the value truncated.
    EXPECT_EQ(set_material_attribute(s, 0, 100, 7.9, GCO_DIFFUSE_COLOUR), 1);
    EXPECT_EQ(pair_of(s, 0, 99991002), (std::vector<double>{100, 7}));
    EXPECT_EQ(s[0].attributes->rows[0].value_type, 'i');
    EXPECT_EQ(s[0].attributes->rows[0].unknown, 'k');
    EXPECT_STREQ(s[0].attributes->rows[0].name, "DIFFUSE_COLOUR");
    // A second set replaces the values.
    EXPECT_EQ(set_material_attribute(s, 0, 100, 9.2, 99991002), 0);
    EXPECT_EQ(pair_of(s, 0, 99991002), (std::vector<double>{100, 9}));
    EXPECT_EQ(rows_with(s, 0, 99991002), 1);
    double v = 0;
    EXPECT_EQ(get_material_attribute(s, 0, &v, GCO_DIFFUSE_COLOUR), 0);
    EXPECT_EQ(v, 9.0);

    // Shininess outside 0 to 1 is reported and stored.
    std::string said =
        log.written([&] { EXPECT_EQ(set_material_attribute(s, 0, 100, 1.5, GCO_SHININESS), 1); });
    EXPECT_EQ(said, "Shininess value 1.5 outside ZID range 0.0 - 1.0\n");
    EXPECT_EQ(get_material_attribute(s, 0, &v, 5), 0);
    EXPECT_EQ(v, 1.5);
    EXPECT_EQ(get_material_attribute(s, 0, &v, 99991005), 0);
    EXPECT_EQ(log.written([&] { set_material_attribute(s, 0, 100, 0.5, 5); }), "");

    // Outside the table, or a property the slot lacks.
    EXPECT_EQ(set_material_attribute(s, 0, 100, 1.0, 16), -1);
    EXPECT_EQ(get_material_attribute(s, 0, &v, 16), -1);
    EXPECT_EQ(get_material_attribute(s, 0, &v, GCO_OPACITY), -1);
    Model bare(1);
    EXPECT_EQ(get_material_attribute(bare.slots(), 0, &v, GCO_OPACITY), -1);
}

TEST(MaterialProperties, RowsOfEitherLetter)
{
    Model m(1);
    GCO_Data* s = m.slots();
    const int32_t ints[2] = {100, 3};
    const double reals[2] = {100, 0.25};
    s[0].attributes =
        create_attributes(GCO_ATTRIBUTES_ARRAYS, 4, 99991001, 'k', "AMBIENT_COLOUR", 'i', 2, ints,
                          99991001, 'k', "AMBIENT_COLOUR", 'd', 2, reals, 99991006, 'k', "OPACITY",
                          'i', 2, ints, 99991006, 'k', "OPACITY", 't', 1, nullptr);
    double v = 0;
    // The last matching row wins; a 'd' row answers any property.
    EXPECT_EQ(get_material_attribute(s, 0, &v, GCO_AMBIENT_COLOUR), 0);
    EXPECT_EQ(v, 0.25);
    // An 'i' row answers only the colour properties; a row of one value none.
    EXPECT_EQ(get_material_attribute(s, 0, &v, GCO_OPACITY), -1);
    // Setting a double property over its 'i' row makes it a row of two doubles.
    EXPECT_EQ(set_material_attribute(s, 0, 100, 0.75, GCO_OPACITY), 0);
    EXPECT_EQ(s[0].attributes->rows[2].value_type, 'd');
    EXPECT_EQ(get_material_attribute(s, 0, &v, GCO_OPACITY), 0);
    EXPECT_EQ(v, 0.75);
}

TEST(MaterialProperties, AFailedAddIsReported)
{
    // Memory runs out at each allocation the add makes in turn (making the
    // row, then adding it to the entity): the one line, and nothing kept.
    for (int step = 0; step < 12; ++step) {
        const int after = step % 6;
        SCOPED_TRACE(step);
        quillon_test::Progress_Capture log;
        Model m(1);
        if (step >= 6) // an entity with attributes already
            m.slot(0).attributes =
                create_attributes(GCO_ATTRIBUTES_VALUES, 1, 5, 'k', "OTHER", 'd', 1, 7.0);
        int result = 0;
        std::string screen;
        std::string said = log.written([&] {
            testing::internal::CaptureStdout();
            gco_fail_allocations_after(after);
            result = set_material_attribute(m.slots(), 0, 100, 0.5, GCO_OPACITY);
            gco_fail_allocations_after(-1);
            screen = testing::internal::GetCapturedStdout();
        });
        // No record is freed that was never made.
        EXPECT_EQ(screen.find("[free_attributes]"), std::string::npos) << screen;
        if (result == 1) continue; // enough memory
        EXPECT_EQ(result, -1);
        EXPECT_EQ(said, "Failed to add attribute to ZID Entity\n");
        if (step < 6)
            EXPECT_EQ(m.slot(0).attributes, nullptr);
        else
            EXPECT_EQ(m.slot(0).attributes->count, 1);
    }
}

TEST(OutputPrep, FacetPointsOfFacesAreScaled)
{
    Model m(2);
    m.put(0, GCO_FACE, create_face(GCO_FACE_FULL, 1, 2, 0, 0, 1));
    m.put(1, GCO_POINT, create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0));
    for (int id = 0; id < 2; ++id)
        m.slot(id).attributes =
            create_attributes(GCO_ATTRIBUTES_VALUES, 3, 241103, 'k', "FACET_POINT", 'd', 5, 1.0,
                              2.0, 3.0, 0.5, 0.25, 241103, 'k', "FACET_POINT", 'd', 5, -1.0, 0.0,
                              4.0, 0.0, 1.0, 5, 'k', "OTHER", 'd', 1, 7.0);
    EXPECT_EQ(scale_facet_point_attributes(&m.block, 25.4), 0);
    const GCO_Attribute* r = m.slot(0).attributes->rows;
    EXPECT_EQ(r[0].values[0].d, 25.4);
    EXPECT_EQ(r[0].values[2].d, 3.0 * 25.4);
    EXPECT_EQ(r[0].values[3].d, 0.5); // (u,v) stay
    EXPECT_EQ(r[1].values[0].d, -25.4);
    EXPECT_EQ(r[2].values[0].d, 7.0);
    EXPECT_EQ(m.slot(1).attributes->rows[0].values[0].d, 1.0); // not a face
}

TEST(OutputPrep, ComposedTransformAppliesTheFirstThenTheSecond)
{
    // first: a quarter turn about z, then 1 along x; second: a scale of 2, then 5 along z.
    const Transform4x3 first = {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {1, 0, 0}}};
    const Transform4x3 second = {{{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {0, 0, 5}}};
    Transform4x3 r;
    EXPECT_EQ(compose_transform_matrix(second, first, &r), 0);
    const Transform4x3 expected = {{{0, 2, 0}, {-2, 0, 0}, {0, 0, 2}, {2, 0, 5}}};
    EXPECT_EQ(std::memcmp(&r, &expected, sizeof r), 0);
    // (1, 0, 0) goes to (1, 1, 0), then to (2, 2, 5).
    double p[3] = {1, 0, 0}, q[3];
    for (int j = 0; j < 3; ++j)
        q[j] = p[0] * r.m[0][j] + p[1] * r.m[1][j] + p[2] * r.m[2][j] + r.m[3][j];
    EXPECT_EQ(q[0], 2.0);
    EXPECT_EQ(q[1], 2.0);
    EXPECT_EQ(q[2], 5.0);
    Transform4x3 in_place = first;
    compose_transform_matrix(second, in_place, &in_place);
    EXPECT_EQ(std::memcmp(&in_place, &expected, sizeof r), 0);
}

namespace {

GCO_Pcurve* straight_pcurve()
{
    GCO_Pcurve* p = nullptr;
    line_pcurve_from_points(0, 0, 0, 1, 0, 0, &p);
    return p;
}

// The exact rational form of a half circle of the radius.
GCO_Pcurve* arc_pcurve(double radius)
{
    const double centre[3] = {0, 0, 0};
    GCO_Conic* arc = create_conic(GCO_CONIC_ARC, centre, radius, 0.0, 3.0, kvn_test::unit_axes());
    GCO_Pcurve* p = nullptr;
    conic_to_pcurve_exact(arc, &p);
    free_conic(&arc);
    return p;
}

// A one-face solid: brep 0, face 1 on surface 2 with edge 3 and a vertex loop at 4, curve 5 of
// edge 3.
void one_face_solid(Model& m)
{
    const int32_t nf[1] = {1}, faces[1] = {1};
    m.put(0, GCO_BREP, create_bsolid(GCO_BSOLID_FULL, 0, 1, nf, faces));
    GCO_Face* face = create_face(GCO_FACE_FULL, 0, 2, 2, 2, 1);
    face->nedges[0] = face->nedges[1] = 1;
    face->edgeptr[0] = 3;
    face->edgeptr[1] = -4;
    m.put(1, GCO_FACE, face, 'g');
    const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    m.put(2, GCO_PLANE, create_plane(GCO_PLANE_FULL, 0.0, 0.0, 1.0, 0.0, o, u, v), 'g');
    const int32_t fids[2] = {1, -1}, vids[2] = {4, 4};
    m.put(3, GCO_EDGE, create_edge(GCO_EDGE_FULL, 5, 1, fids, vids), 'g');
    m.put(4, GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, o, 0, 0, nullptr), 'g');
    m.put(5, GCO_PCURVE, straight_pcurve(), 'g');
}

} // namespace

TEST(OutputPrep, ColourReachesEveryPartOfASolid)
{
    Model m(7);
    one_face_solid(m);
    set_colour_attribute(m.slots(), 2, 100, 1); // replaced, not doubled
    propagate_brep_colour(&m.block, 0, 100, 0x00FF00);
    for (int id : {1, 2, 3, 5}) {
        SCOPED_TRACE(id);
        int first = 0, colour = 0;
        EXPECT_EQ(get_colour_attribute(m.slots(), id, &first, &colour), 0);
        EXPECT_EQ(first, 100);
        EXPECT_EQ(colour, 0x00FF00);
        EXPECT_EQ(rows_with(m.slots(), id, 1002), 1);
    }
    EXPECT_EQ(m.slot(0).attributes, nullptr); // the solid itself
    EXPECT_EQ(m.slot(4).attributes, nullptr); // a vertex loop
    // Other types are left alone.
    propagate_brep_colour(&m.block, 1, 100, 5);
    int first = 0, colour = 0;
    get_colour_attribute(m.slots(), 1, &first, &colour);
    EXPECT_EQ(colour, 0x00FF00);
}

TEST(OutputPrep, EdgeSimplificationAnalysesEachSolidFirst)
{
    Model m(7);
    one_face_solid(m);
    m.slot(0).he_id = 0;
    // Solids with a negative he_id, and the slots beyond the count, are passed over.
    m.slot(0).he_id = -1;
    EXPECT_EQ(simplify_brep_edges(&m.block, 7, 1e-7), 0);
    m.slot(0).he_id = 0;
    EXPECT_EQ(simplify_brep_edges(&m.block, 0, 1e-7), 0);
    EXPECT_EQ(m.slot(5).header->entity_type, GCO_PCURVE);
    EXPECT_EQ(rows_with(m.slots(), 3, ATTR_EDGE_TOL), 0);
    // A solid in the count: its tolerances are analysed (the edge gets its tolerance
    // attribute once) and its straight edge curve becomes a string.
    EXPECT_EQ(simplify_brep_edges(&m.block, 7, 1e-7), 0);
    EXPECT_EQ(rows_with(m.slots(), 3, ATTR_EDGE_TOL), 1);
    EXPECT_EQ(m.slot(5).header->entity_type, GCO_STRING);
    EXPECT_EQ(simplify_brep_edges(&m.block, 7, 1e-7), 0);
    EXPECT_EQ(rows_with(m.slots(), 3, ATTR_EDGE_TOL), 1); // replaced, not doubled
}

TEST(OutputPrep, EdgeCurvesBecomeLinesAndArcs)
{
    Model m(12);
    one_face_solid(m);
    // Three more edges on the face: a small arc, an arc beyond the radius limit, and an edge
    // whose first face is another face (handled from there).
    GCO_Face* face = static_cast<GCO_Face*>(m.slot(1).entity);
    std::free(face->edgeptr);
    face->edgeptr = static_cast<int32_t*>(std::calloc(5, sizeof(int32_t)));
    const int32_t ptrs[5] = {3, 6, 7, 8, -4};
    std::memcpy(face->edgeptr, ptrs, sizeof ptrs);
    face->nedges[0] = 4;
    const int32_t first_here[2] = {1, -1}, elsewhere[2] = {11, 1}, vids[2] = {4, 4};
    m.put(6, GCO_EDGE, create_edge(GCO_EDGE_FULL, 9, 1, first_here, vids), 'g');
    m.put(7, GCO_EDGE, create_edge(GCO_EDGE_FULL, 10, 1, first_here, vids), 'g');
    m.put(8, GCO_EDGE, create_edge(GCO_EDGE_FULL, 11, 2, elsewhere, vids), 'g');
    m.put(9, GCO_PCURVE, arc_pcurve(10.0), 'g');
    m.put(10, GCO_PCURVE, arc_pcurve(2e5), 'g');
    m.put(11, GCO_PCURVE, straight_pcurve(), 'g');
    // The entry arrays of the face hold five entries now.
    std::free(face->direction);
    face->direction = static_cast<int32_t*>(std::calloc(5, sizeof(int32_t)));
    std::free(face->edgecurve);
    face->edgecurve = static_cast<GCO_Pcurve**>(std::calloc(5, sizeof(GCO_Pcurve*)));

    EXPECT_EQ(simplify_brep_edge_curves(&m.block, 0, 1e-6), 2);
    EXPECT_EQ(m.slot(5).header->entity_type, GCO_STRING);
    EXPECT_EQ(m.slot(9).header->entity_type, GCO_CONIC);
    EXPECT_NEAR(static_cast<GCO_Conic*>(m.slot(9).entity)->hmajor, 10.0, 1e-9);
    EXPECT_EQ(m.slot(10).header->entity_type, GCO_PCURVE);
    EXPECT_EQ(m.slot(11).header->entity_type, GCO_PCURVE);
    EXPECT_EQ(simplify_brep_edge_curves(&m.block, 1, 1e-6), -1);
}

TEST(OutputPrep, GroupMembersMoveOnce)
{
    // Group 0 holds a point, itself and group 2; group 2 holds the same point and a conic.
    Model m(5);
    const int32_t outer[3] = {1, 0, 2}, inner[2] = {1, 3};
    m.put(0, GCO_GROUP, create_detail(GCO_GROUP_MEMBERS, 3, outer), 'n');
    m.put(1, GCO_POINT, create_point(GCO_POINT_XYZ, 1.0, 2.0, 3.0), 'g');
    m.put(2, GCO_GROUP, create_detail(GCO_GROUP_MEMBERS, 2, inner), 'g');
    m.put(3, GCO_CONIC, create_conic(GCO_MODE_DEFAULT), 'g');
    m.put(4, GCO_POINT, create_point(GCO_POINT_XYZ, 1.0, 2.0, 3.0), 'g');
    const Transform4x3 t = {{{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {1, 1, 1}}};
    // The point and the conic, each once.
    EXPECT_EQ(transform_detail_members(&m.block, 0, t), 0);
    const GCO_Point* p = static_cast<GCO_Point*>(m.slot(1).entity);
    EXPECT_EQ(p->x, 3.0);
    EXPECT_EQ(p->z, 7.0);
    EXPECT_EQ(static_cast<GCO_Conic*>(m.slot(3).entity)->hmajor, 2.0);
    for (int id : {0, 1, 2, 3}) EXPECT_EQ(m.slot(id).header->usage, 't') << id;
    EXPECT_EQ(m.slot(4).header->usage, 'g');
    // A second pass finds every member marked.
    EXPECT_EQ(transform_detail_members(&m.block, 0, t), 0);
    EXPECT_EQ(clear_transform_marks(&m.block, 0), 0);
    for (int id : {0, 1, 2, 3}) EXPECT_EQ(m.slot(id).header->usage, 'g') << id;
    EXPECT_EQ(transform_detail_members(&m.block, 1, t), -1);
    // A member beyond the block counts as a failed one.
    Model lone(1);
    const int32_t beyond[1] = {99};
    lone.put(0, GCO_GROUP, create_detail(GCO_GROUP_MEMBERS, 1, beyond));
    EXPECT_EQ(transform_detail_members(&lone.block, 0, t), -1);
    EXPECT_EQ(clear_transform_marks(&m.block, 4), -1);
    EXPECT_EQ(clear_transform_marks(nullptr, 0), -1);
}
