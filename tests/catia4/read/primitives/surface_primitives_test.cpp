// Primitives that designate another element through the CSG step: offset,
// polyhedral surface, close, planar face and projection, and isolates of one
// and two bodies.
#include "catia4/read/primitives/primitive_codes.h"
#include "catia4/read/primitives/project_primitive.h"
#include "catia4/read/primitives/surface_primitives.h"
#include "catia4/read/walk/entity_count.h"
#include "gco/store/attributes.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/support/catia4/catia4_primitive_test_support.h"

namespace {

// Checks how primitives that point at another element are turned into entities of a GCO block.
// Most tests build a model in memory with Catia4Builder, add a CSG solid, the designated elements
// and the primitives, then call load and run step on each primitive. Whatever a step is to use
// must be in the builder before load, because step works on the loaded model. The results are read
// back from the fixture's block by slot number, and messages through take_log. Some tests go on to
// call a lower-level function on the block, and the last one works on surfaces it makes itself,
// without a model. The enum values are the type codes handed to catia4_add_primitive.
enum Stype { ISOLATE = 0, OFFSET = 12, PROJECT = 14, CLOSE = 18, POLYHEDRAL = 102, PLANAR = 104 };

// A bilinear surface element x = a . (1, u, v, uv) and so on; its Index pointer.
uint32_t add_surface(Catia4Builder& b, const std::vector<double>& x, const std::vector<double>& y,
                     const std::vector<double>& z, int colour = 0)
{
    // One patch of order 2 by 2 takes four coefficients per coordinate, in the order 1, u, v, uv.
    // With x = {0, 10, 0, 0} the patch gives x = 10u, so x runs from 0 to 10 as u goes from 0 to
    // 1.
    Catia4Patch p;
    p.order_u = p.order_v = 2;
    p.x = x;
    p.y = y;
    p.z = z;
    Catia4Entry e = typed(5);
    e.layer = 3;
    // A colour of 0 means none: the flag bit 0x80 is then left out. Any other colour is stored one
    // lower, so colour 4 is written as 3 with flags 0x84.
    e.flags = colour ? 0x84 : 0x04;
    e.colour = colour ? colour - 1 : 0;
    return catia4_entry_of(b,
                           catia4_add_element(b, e,
                                              {{1, catia4_text("SKIN1", b.flavour)},
                                               {2, catia4_surface_patches(1, 1, {p}, b.flavour)}}));
}

// The flat square 10 x 10 at z = 0.
uint32_t flat_square(Catia4Builder& b)
{
    // x = 10u, y = 10v and z = 0, so the corner u = v = 0 is the origin and u = v = 1 is (10, 10,
    // 0). The mirrored and placed cases below rely on these corners.
    return add_surface(b, {0, 10, 0, 0}, {0, 0, 10, 0}, {0, 0, 0, 0});
}

// Lays out the 40 bytes of an offset primitive: the two offsets as doubles at bytes 24 and 32, and
// two 16-bit big-endian counts at bytes 16 and 18. The counts default to 0.
Bytes offset_fields(double first, double second, int cu = 0, int cv = 0)
{
    Bytes f = doubles_at(40, {{24, {first, second}}});
    put_be16(f, 16, cu);
    put_be16(f, 18, cv);
    return f;
}

// The cast checks nothing, so id must be the slot of a GCO_PSURFACE.
const GCO_Psurface* psurface_at(const GCO_Block& block, int id)
{
    return static_cast<const GCO_Psurface*>(block.gco_data[id].entity);
}

} // namespace

// The expected pair comes from negating the first stored offset and then sorting. Stored 2, 5
// gives -2, 5. Stored -9, 5 gives 9, 5, which is put in order as 5, 9. A mirroring placement
// reverses the side the offsets are measured to, so -2, 5 is negated to 2, -5 and ordered as -5,
// 2.
TEST_F(Catia4PrimitiveTest, OffsetNegatedOrderedAndMirrored)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t solid = catia4_add_csg_solid(b, {1}, {});
    struct Case {
        const char* name;
        double stored1, stored2;
        std::vector<double> trasfc;
        double offset1, offset2;
        const char* text1;
    } cases[] = {
        {"stored 2, 5", 2, 5, moved(0, 0, 0), -2, 5, "-2"},
        {"mirrored", 2, 5, moved(0, 0, 0, -1, 1, 1), -5, 2, "-5"},
        {"the first beyond the second", -9, 5, moved(0, 0, 0), 5, 9, "5"},
    };
    // Filled in the order of cases, so that index i pairs a primitive with its expected values in
    // the loop after load. Each primitive designates a flat square of its own.
    std::vector<uint32_t> offsets;
    for (const Case& c : cases)
        offsets.push_back(catia4_add_primitive(b, OFFSET, offset_fields(c.stored1, c.stored2),
                                               c.trasfc, {flat_square(b)}));
    load(b);
    for (size_t i = 0; i < offsets.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        capture_all();
        const Csg_Step_Result r = step(solid, offsets[i]);
        ASSERT_EQ(r.status, 0) << take_log();
        const GCO_Pofst* p = psol_at(r.gco_id)->prim.pofst;
        EXPECT_DOUBLE_EQ(p->offset1, cases[i].offset1);
        EXPECT_DOUBLE_EQ(p->offset2, cases[i].offset2);
        // The offset is also kept as text, and the text has to follow the final value after
        // negating, swapping and ordering, not the stored one. In the third case that is "5",
        // although the first stored value is -9.
        EXPECT_STREQ(p->offset1_exp, cases[i].text1);
        ASSERT_EQ(type_at(p->ref_id), GCO_PSURFACE);
        EXPECT_EQ(block.gco_data[p->ref_id].header->usage, 'g');
        // The layer is the 3 that add_surface gives the designated surface.
        EXPECT_EQ(block.gco_data[r.gco_id].header->layer_number, 3);
        EXPECT_NE(
            take_log().find("Offset simplification of surf id " + std::to_string(p->ref_id) + "\n"),
            std::string::npos);
    }
}

TEST_F(Catia4PrimitiveTest, PrimSurfRedefinesTheOffsetSurface)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t solid = catia4_add_csg_solid(b, {1}, {});
    // The last two arguments, 2 and 5, are the counts at bytes 16 and 18 of the fields. They are
    // non-zero here, unlike in the other offset tests.
    const uint32_t offset = catia4_add_primitive(b, OFFSET, offset_fields(1, 2, 2, 5),
                                                 moved(0, 0, 0), {flat_square(b)});
    load(b);
    // Set after load and before step, so it is the step that has to honour it. The surface
    // referenced by the offset then has 8 columns by 12 rows of poles, though the source is a
    // single bilinear patch.
    catia4_driver_settings.prim_surf = 1;
    const Csg_Step_Result r = step(solid, offset);
    ASSERT_EQ(r.status, 0);
    const GCO_Psurface* ps = psurface_at(block, psol_at(r.gco_id)->prim.pofst->ref_id);
    EXPECT_EQ(ps->ncols, 8);
    EXPECT_EQ(ps->nrows, 12);
}

TEST_F(Catia4PrimitiveTest, PolyhedralAndCloseOfASurface)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t solid = catia4_add_csg_solid(b, {1}, {});
    // A polyhedral primitive of a surface yields no primitive solid: r.gco_id is the slot of the
    // surface. That is why the results below are read with psurface_at, while the close result
    // goes through psol_at.
    const uint32_t straight =
        catia4_add_primitive(b, POLYHEDRAL, Bytes(24, 0), moved(0, 0, 0), {flat_square(b)});
    const uint32_t mirrored = catia4_add_primitive(b, POLYHEDRAL, Bytes(24, 0),
                                                   moved(0, 0, 0, -1, 1, 1), {flat_square(b)});
    // This surface has a colour, 4, and a placement that lifts it by 1 in z, so the checks below
    // can see that attributes and placement both reach the referenced surface.
    const uint32_t close =
        catia4_add_primitive(b, CLOSE, Bytes(24, 0), moved(0, 0, 1),
                             {add_surface(b, {0, 10, 0, 0}, {0, 0, 10, 0}, {0, 0, 0, 0}, 4)});
    load(b);
    Csg_Step_Result r = step(solid, straight);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(type_at(r.gco_id), GCO_PSURFACE); // the surface itself is the result
    EXPECT_DOUBLE_EQ(psurface_at(block, r.gco_id)->rows[0][0], 0.0);
    r = step(solid, mirrored);
    ASSERT_EQ(r.status, 0);
    // Mirrored in x, then turned in u: the first pole is the mirrored (10, 0).
    const GCO_Psurface* m = psurface_at(block, r.gco_id);
    // Poles are stored relative to the surface's origin, so the origin is added back. The mirror
    // turns x = 10u into -10u, which would start at 0. Reversing u as well makes the first pole
    // the one at -10.
    EXPECT_DOUBLE_EQ(m->rows[0][0] + m->origin.x, -10.0);
    r = step(solid, close);
    ASSERT_EQ(r.status, 0);
    const GCO_Pclos* c = psol_at(r.gco_id)->prim.pclos;
    ASSERT_EQ(type_at(c->ref_id), GCO_PSURFACE);
    EXPECT_EQ(block.gco_data[c->ref_id].header->usage, 'g');
    char tag[32];
    // "SKIN1" is the text add_surface put in section 1 of the element, so the name has travelled
    // from the element to the surface's tag.
    ASSERT_EQ(get_tag_attribute(block.gco_data, c->ref_id, tag, sizeof tag), 0);
    EXPECT_STREQ(tag, "SKIN1");
    int row = -1;
    EXPECT_EQ(find_attribute(block.gco_data, c->ref_id, 1002, &row), 0);
    double ends[3];
    const double corner[2] = {0, 0};
    // The parameters (0, 0) pick the corner that lies at the origin in the model, so its z after
    // the step is exactly the shift of the placement, 0 + 1.
    ASSERT_EQ(eval_surface_pts(block.gco_data, c->ref_id, 1, corner, ends), 0);
    EXPECT_DOUBLE_EQ(ends[2], 1.0); // placed by trasfc
}

TEST_F(Catia4PrimitiveTest, ImportGrowthMovesTheSlotsAndKeepsThem)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t solid = catia4_add_csg_solid(b, {1}, {});
    const uint32_t poly =
        catia4_add_primitive(b, POLYHEDRAL, Bytes(24, 0), moved(0, 0, 0), {flat_square(b)});
    load(b);
    Csg_Step_Result r = step(solid, poly);
    ASSERT_EQ(r.status, 0);
    // The growth reallocates the slots (under ASan every reallocation moves
    // them): what held the old array would be caught reading freed memory.
    const int used = block.num_ents, before = block.max_ents;
    // The entity pointer is noted before the growth. Only the array of slots is reallocated, so
    // the same address must be found in the slot afterwards. A pointer to the slot itself could
    // not be kept this way.
    const void* surface = block.gco_data[r.gco_id].entity;
    int largest = 0;
    // Counted before the growth, because the same number is needed twice: as the least amount of
    // added room and in the expected log line.
    const int count = count_ents_catia(1, &largest);
    ASSERT_GT(count, 0);
    capture_all();
    debug_level = PRIMITIVE_FEATURE_DEBUG;
    const int grown = grow_block_for_import_v4(1, static_cast<int>(solid), &block);
    // Put back before the assertion, since a failed ASSERT leaves the test at once and would skip
    // this line.
    debug_level = 0;
    ASSERT_EQ(grown, 0);
    EXPECT_GE(block.max_ents, before + count); // room for every entity of the model
    // Growing adds room but no entities, so the number in use stays as it was.
    EXPECT_EQ(block.num_ents, used);
    // The slots taken afresh hold what they held; the new ones are empty.
    EXPECT_EQ(block.gco_data[r.gco_id].entity, surface);
    EXPECT_EQ(type_at(r.gco_id), GCO_PSURFACE);
    // Slots from the old limit up to the new one must look unused: he_id of -1 and no entity.
    for (int id = before; id < block.max_ents; ++id) {
        EXPECT_EQ(block.gco_data[id].he_id, -1) << id;
        EXPECT_EQ(block.gco_data[id].entity, nullptr) << id;
    }
    const std::string line = "<FEAT>: increasing gco_block by " + std::to_string(count) +
                             " for primitive - solid " + std::to_string(solid) + "\n";
    EXPECT_NE(take_log().find(line), std::string::npos);
}

TEST_F(Catia4PrimitiveTest, PlanarFaceOfAPlaneOrOfAnotherType)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t solid = catia4_add_csg_solid(b, {1}, {});
    // The nine doubles are grouped by coordinate: x (0, 1, 0), y (0, 0, 1), z (2, 0, 0). Taking
    // the first of each group gives the origin (0, 0, 2), the second the axis (1, 0, 0) and the
    // third the axis (0, 1, 0), which is the plane z = 2.
    const uint32_t plane = catia4_entry_of(
        b, catia4_add_element(b, typed(4),
                              {{2, model_doubles({0, 1, 0, 0, 0, 1, 2, 0, 0}, b.flavour)}}));
    const uint32_t straight =
        catia4_add_primitive(b, PLANAR, Bytes(24, 0), moved(0, 0, 0), {plane});
    const uint32_t mirrored =
        catia4_add_primitive(b, PLANAR, Bytes(24, 0), moved(0, 0, 0, 1, 1, -1), {plane});
    // Designates the CSG solid itself, an element that is neither a plane nor a face, to reach the
    // type error checked at the end.
    const uint32_t of_solid =
        catia4_add_primitive(b, PLANAR, Bytes(24, 0), moved(0, 0, 0), {catia4_entry_of(b, solid)});
    load(b);
    struct Case {
        uint32_t primitive;
        Vec3 normal;
        double d;
    } cases[] = {{straight, v3(0, 0, 1), -2}, {mirrored, v3(0, 0, 1), -2}};
    // The mirror in z carries the plane z = 2 to z = -2 and turns it back to face +z.
    cases[1].d = 2;
    for (const Case& c : cases) {
        const Csg_Step_Result r = step(solid, c.primitive);
        ASSERT_EQ(r.status, 0);
        ASSERT_EQ(type_at(r.gco_id), GCO_PLANE);
        const GCO_Plane* p = static_cast<const GCO_Plane*>(block.gco_data[r.gco_id].entity);
        EXPECT_VEC3_NEAR(v3(p->a, p->b, p->c), c.normal, 1e-12);
        EXPECT_NEAR(p->d, c.d, 1e-12);
    }
    capture_all();
    EXPECT_EQ(step(solid, of_solid).status, -1);
    EXPECT_NE(take_log().find("Plane approximation processing type error\n"), std::string::npos);
}

TEST_F(Catia4PrimitiveTest, ProjectionMakesASheetOfTheSurface)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t solid = catia4_add_csg_solid(b, {1}, {});
    // The 120 bytes hold the direction (0, 0, 2) at byte 24 and, at byte 48, a plane grouped by
    // coordinate: origin 0 with the x and y axes. The direction is given a length of 2 on purpose,
    // so the check for (0, 0, 1) shows it is normalised.
    auto projection = [&](uint32_t surface) {
        return catia4_add_primitive(
            b, PROJECT, doubles_at(120, {{24, {0, 0, 2}}, {48, {0, 1, 0, 0, 0, 1, 0, 0, 0}}}),
            moved(0, 0, 0), {surface});
    };
    const uint32_t square = projection(flat_square(b));
    // x = 10 u v, y = 10 v: the side v = 0 collapses to the origin.
    const uint32_t fan = projection(add_surface(b, {0, 0, 0, 10}, {0, 0, 10, 0}, {0, 0, 0, 0}));
    load(b);
    struct Case {
        const char* name;
        uint32_t primitive;
        int curves;
    } cases[] = {{"four sides", square, 4}, {"one side collapsed", fan, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The slot of the next entity. The step appends in a fixed order, so every new entity is
        // found by its distance from first.
        const int first = block.num_ents;
        const Csg_Step_Result r = step(solid, c.primitive);
        ASSERT_EQ(r.status, 0);
        const GCO_Pproj* p = psol_at(r.gco_id)->prim.pproj;
        EXPECT_VEC3_NEAR(p->proj_dir, v3(0, 0, 1), 1e-12);
        ASSERT_EQ(type_at(p->ref_id), GCO_FACE);
        // The surface, its curves, edges and vertices, the open solid, the face, the psol.
        const int i = c.curves;
        // For four sides the surface is at 0, curves at 1 to 4, edges at 5 to 8, vertices at 9 to
        // 12, the open solid at 13, the face at 14 and the psol at 15. For the fan, with three
        // curves, the psol is at 12.
        EXPECT_EQ(r.gco_id - first, 1 + 3 * i + 2);
        for (int k = 0; k < i; ++k) {
            EXPECT_EQ(type_at(first + 1 + k), GCO_PCURVE);
            EXPECT_EQ(type_at(first + 1 + i + k), GCO_EDGE);
            EXPECT_EQ(type_at(first + 1 + 2 * i + k), GCO_VERTEX);
        }
        EXPECT_EQ(type_at(first + 1 + 3 * i), GCO_OPEN_SOLID);
        const GCO_Face* f = static_cast<const GCO_Face*>(block.gco_data[p->ref_id].entity);
        EXPECT_EQ(f->surfid, first);
        int missing = 0;
        // A face of a surface has four edge places, and a collapsed side leaves its place at 0.
        // The fan therefore has one zero and the square none.
        for (int k = 0; k < 4; ++k) missing += f->edgeptr[k] == 0 ? 1 : 0;
        EXPECT_EQ(missing, 4 - i);
    }
}

TEST_F(Catia4PrimitiveTest, BackwardEdgesOfAProjectedFaceComeOutForward)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t solid = catia4_add_csg_solid(b, {1}, {});
    const uint32_t square = catia4_add_primitive(
        b, PROJECT, doubles_at(120, {{24, {0, 0, 2}}, {48, {0, 1, 0, 0, 0, 1, 0, 0, 0}}}),
        moved(0, 0, 0), {flat_square(b)});
    load(b);
    const Csg_Step_Result r = step(solid, square);
    ASSERT_EQ(r.status, 0);
    const int face_id = psol_at(r.gco_id)->prim.pproj->ref_id;
    GCO_Face* face = static_cast<GCO_Face*>(block.gco_data[face_id].entity);
    const int sheet = face->solid;
    ASSERT_EQ(type_at(sheet), GCO_OPEN_SOLID);
    // The face as a face read may leave it: its first edge run backwards.
    auto edge_at = [&](int k) {
        return static_cast<GCO_Edge*>(block.gco_data[face->edgeptr[k]].entity);
    };
    auto curve_end = [&](int k, bool last) {
        const GCO_Pcurve* c =
            static_cast<const GCO_Pcurve*>(block.gco_data[edge_at(k)->curvid].entity);
        // Curve points take four doubles each, hence the step of 4. The first three are relative
        // to the curve's origin.
        const double* p = c->points + 4 * (last ? c->npoints - 1 : 0);
        return v3(c->origin.x + p[0], c->origin.y + p[1], c->origin.z + p[2]);
    };
    // Only the first edge is marked backward. The second is explicitly forward and serves as the
    // control that must come through unchanged.
    face->direction[0] = -1;
    face->direction[1] = 1;
    // Positions and vertex ids are copied out by value before the call, because the curves and
    // edges are changed in place.
    const Vec3 end0 = curve_end(0, true), start1 = curve_end(1, false);
    const int v0 = edge_at(0)->vertid[0], v1 = edge_at(0)->vertid[1];
    const int kept[2] = {edge_at(1)->vertid[0], edge_at(1)->vertid[1]};
    forward_face_edges_v4(&block, sheet);
    // Turning an edge takes three changes that must agree: the curve runs the other way, the two
    // vertices change places and the direction becomes 1. Doing only some of them would leave the
    // edge's vertices at the wrong ends of its curve.
    EXPECT_EQ(face->direction[0], 1);
    EXPECT_EQ(face->direction[1], 1);
    EXPECT_VEC3_NEAR(curve_end(0, false), end0, 1e-12); // the curve now starts where it ended
    EXPECT_EQ(edge_at(0)->vertid[0], v1);
    EXPECT_EQ(edge_at(0)->vertid[1], v0);
    // A forward edge is left as it was.
    EXPECT_VEC3_NEAR(curve_end(1, false), start1, 1e-12);
    EXPECT_EQ(edge_at(1)->vertid[0], kept[0]);
    EXPECT_EQ(edge_at(1)->vertid[1], kept[1]);
}

TEST_F(Catia4PrimitiveTest, FacesAndSkinsWaitForTheSolidsReaderOtherTypesAreRefused)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t solid = catia4_add_csg_solid(b, {1}, {});
    // Makes an element of the given type with a name and four zeros as data. The steps below are
    // expected to fail on it, so it needs no real geometry.
    auto element = [&](int type) {
        return catia4_entry_of(b,
                               catia4_add_element(b, typed(type),
                                                  {{1, catia4_text("E1", b.flavour)},
                                                   {2, model_doubles({0, 0, 0, 0}, b.flavour)}}));
    };
    const uint32_t face = element(DESIGNATED_FACE), skin = element(DESIGNATED_SKIN);
    const uint32_t other = element(DESIGNATED_SOLID);
    const Bytes project = doubles_at(120, {{24, {0, 0, 2}}, {48, {0, 1, 0, 0, 0, 1, 0, 0, 0}}});
    // line is a part of the expected message, not all of it: the entries ending in "solid " are
    // followed by a number in the log. The short cases designate a face but expect the message
    // about the data, not the one about reading a face.
    struct Case {
        const char* name;
        uint32_t primitive;
        const char* line;
    } cases[] = {
        {"polyhedral face",
         catia4_add_primitive(b, POLYHEDRAL, Bytes(24, 0), moved(0, 0, 0), {face}),
         " Error - polyhedral face - read face failure\n"},
        {"planar face", catia4_add_primitive(b, PLANAR, Bytes(24, 0), moved(0, 0, 0), {face}),
         "Error - planar face approximation - read face failure\n"},
        {"offset face",
         catia4_add_primitive(b, OFFSET, offset_fields(1, 2), moved(0, 0, 0), {face}),
         " Error - offset face - read face failure\n"},
        {"offset skin",
         catia4_add_primitive(b, OFFSET, offset_fields(1, 2), moved(0, 0, 0), {skin}),
         "Offset of CATIA skin entity not supported\n"},
        {"offset other",
         catia4_add_primitive(b, OFFSET, offset_fields(1, 2), moved(0, 0, 0), {other}),
         "Offset of CATIA entity type 7 not supported\n"},
        {"offset unlinked", catia4_add_primitive(b, OFFSET, offset_fields(1, 2), moved(0, 0, 0)),
         "Offset surface processing read error 1992\n"},
        {"offset short", catia4_add_primitive(b, OFFSET, Bytes(16, 0), moved(0, 0, 0), {face}),
         "Error: reading offset data - solid "},
        {"close short", catia4_add_primitive(b, CLOSE, Bytes(16, 0), moved(0, 0, 0), {face}),
         "ERROR  : reading close data - solid "},
        {"project short", catia4_add_primitive(b, PROJECT, Bytes(64, 0), moved(0, 0, 0), {face}),
         "Error: reading project data - solid "},
        {"close face", catia4_add_primitive(b, CLOSE, Bytes(24, 0), moved(0, 0, 0), {face}),
         "ERROR  : close face - read face failure\n"},
        {"close skin", catia4_add_primitive(b, CLOSE, Bytes(24, 0), moved(0, 0, 0), {skin}),
         "Contact Quillon Solutions for information\n"},
        {"close other", catia4_add_primitive(b, CLOSE, Bytes(24, 0), moved(0, 0, 0), {other}),
         "ERROR: Close of CATIA entity type 7 not supported\n"},
        {"project face", catia4_add_primitive(b, PROJECT, project, moved(0, 0, 0), {face}),
         " Error - project face - read face failure\n"},
        {"project skin", catia4_add_primitive(b, PROJECT, project, moved(0, 0, 0), {skin}),
         "Project of CATIA skin entity not supported\n"},
        {"project other", catia4_add_primitive(b, PROJECT, project, moved(0, 0, 0), {other}),
         "Projection of CATIA entity type 7 not supported\n"},
    };
    load(b);
    capture_all();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int first = block.num_ents;
        const Csg_Step_Result r = step(solid, c.primitive);
        EXPECT_NE(r.status, 0);
        const std::string log = take_log();
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
        // A refused primitive must not leave a half-made entity behind. first is taken anew for
        // each case, so a leftover is reported under the case that made it.
        EXPECT_EQ(block.num_ents, first); // nothing made
    }
}

TEST_F(Catia4PrimitiveTest, IsolatesOfOneAndOfTwoBodies)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t solid = catia4_add_csg_solid(b, {1}, {});
    // A triangle of the points (0,0,0), (1,0,0), (0,1,0) (a fourth unused)
    // in the edge form: one face of one loop of edges 1, 2, 3; six edges.
    auto body = [&]() {
        Bytes sr;
        put_be16(sr, 0, 4);
        put_be16(sr, 2, 1);
        put_be16(sr, 4, 6);
        const double points[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
        // Twelve doubles from byte 40 take 96 bytes and end at 136, where the face record starts.
        // Its 8 units of 2 bytes end at 152, where the loop starts.
        for (int i = 0; i < 12; ++i) put_model_double(sr, 40 + 8 * i, points[i], b.flavour);
        put_be16(sr, 136, 8); // the face: 8 units, one loop
        put_be16(sr, 138, 1);
        put_be16(sr, 152, 6); // the loop: one item, its normal, the item of edges
        put_be16(sr, 154, 1);
        // The last component of the loop's normal, which occupies bytes 160 to 183. The other two
        // stay 0, so the normal is (0, 0, 1).
        put_model_double(sr, 176, 1.0, b.flavour);
        const int items[5] = {4, 1, 2, 3, 0};
        for (int k = 0; k < 5; ++k) put_be16(sr, 184 + 2 * k, items[k]);
        // Each edge is a triple of start point, end point and 0, with points numbered from 1.
        // Edges 1, 2 and 3 run 1 to 2, 2 to 3 and 3 to 1, which closes the triangle. Edges 4 to 6
        // lead to the fourth point and are in no loop.
        const int edges[18] = {1, 2, 0, 2, 3, 0, 3, 1, 0, 1, 4, 0, 4, 2, 0, 3, 4, 0};
        for (int i = 0; i < 18; ++i) put_be16(sr, 200 + 2 * i, edges[i]);
        sr.resize(240, 0);
        return sr;
    };
    const uint32_t one = catia4_add_element(b, typed(17), {{2, body()}});
    const uint32_t two = catia4_add_element(b, typed(17), {{2, body()}, {2, body()}});
    const uint32_t single =
        catia4_add_primitive(b, ISOLATE, Bytes(8, 0), moved(5, 0, 0), {catia4_entry_of(b, one)});
    const uint32_t multi =
        catia4_add_primitive(b, ISOLATE, Bytes(8, 0), moved(5, 0, 0), {catia4_entry_of(b, two)});
    // A placement without a first axis cannot carry the body.
    const uint32_t unplaced = catia4_add_primitive(b, ISOLATE, Bytes(8, 0), moved(0, 0, 0, 0, 1, 1),
                                                   {catia4_entry_of(b, one)});
    load(b);
    capture_all();
    const int first = block.num_ents;
    Csg_Step_Result r = step(solid, single);
    ASSERT_EQ(r.status, 0) << take_log();
    EXPECT_EQ(type_at(first), GCO_FSOL);
    EXPECT_EQ(psol_at(r.gco_id)->prim.solid_id, first);
    // gco_ids is indexed by the element, not by the primitive, and leads to the facetted solid
    // made from it.
    EXPECT_EQ(gco_ids[one], first);
    const GCO_Fsol* f = static_cast<const GCO_Fsol*>(block.gco_data[first].entity);
    EXPECT_DOUBLE_EQ(f->points[0], 5.0); // placed by trasfc
    // Drops the messages of the single body, so that the searches below see only those of the
    // two-body step.
    take_log();
    const int second = block.num_ents;
    r = step(solid, multi);
    ASSERT_EQ(r.status, 0);
    // Each body gets its facetted solid followed directly by its own primitive, so the first
    // primitive is at second + 1, the id expected in the message.
    const int types[4] = {GCO_FSOL, GCO_PSOL, GCO_FSOL, GCO_PSOL};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(type_at(second + k), types[k]) << k;
    const std::string log = take_log();
    const std::string line = "catia csol id " + std::to_string(solid) + " - gco id " +
                             std::to_string(second + 1) + " - isolate primitive processed\n";
    EXPECT_NE(log.find(line), std::string::npos) << log;
    // The suffix is 31 characters long, so its first occurrence must be the end of the expected
    // line. No other isolate message may come before the one for the first body.
    EXPECT_EQ(log.find(" - isolate primitive processed\n"), log.find(line) + line.size() - 31);
    // The body stays, unplaced, and the primitive fails with a status of its own.
    const int unplaced_first = block.num_ents;
    r = step(solid, unplaced);
    EXPECT_EQ(r.status, -2);
    EXPECT_NE(take_log().find("Error: in transformation of facetted solid\n"), std::string::npos);
    EXPECT_EQ(type_at(unplaced_first), GCO_FSOL);
    // One entity more than before: the facetted solid was made, but no psol follows it. This
    // differs from the refused primitives above, which add nothing.
    EXPECT_EQ(block.num_ents, unplaced_first + 1);
}

TEST_F(Catia4PrimitiveTest, BoundaryFittedToTheProjectionPlane)
{
    // Three columns by three rows in the plane z = 0, the first row lifted
    // 0.001 (within the tolerance 0.01), the second pole of the first row
    // 0.05 from the corner along x.
    auto surface = [](double second_x) {
        std::vector<double> pts;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                // The columns lie at x = 0, second_x and 10, and each pole is written as x, y, z
                // and a fourth value of 1. So in a row, index 2 is the z of the first pole, 4 the
                // x of the second and 8 the x of the third.
                const double x = c == 1 ? second_x : 10.0 * c / 2.0;
                pts.insert(pts.end(), {x, 5.0 * r, r == 0 ? 0.001 : 0.0, 1.0});
            }
        const double k[4] = {0, 0, 1, 1}, o[3] = {0, 0, 0};
        return create_psurface(GCO_PSURFACE_NURBS, 2, 2, 3, 3, pts.data(), 0.0, k, k, o, 0, 0, 0, 0,
                               0, 0, 0);
    };
    const double frame[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, d[3] = {0, 0, 1};
    GCO_Psurface* near = surface(0.05);
    ASSERT_EQ(fit_surface_boundary_to_plane(frame, near, d, 0.01), 0);
    EXPECT_DOUBLE_EQ(near->rows[0][2], 0.0);    // snapped onto the plane
    // The pole moves from 0.05 to 0.02, twice the tolerance of 0.01. It is corrected although 0.05
    // is itself beyond the tolerance, whereas the pole at 5.0 in the next case keeps its place.
    EXPECT_NEAR(near->rows[0][4], 0.02, 1e-12); // moved out to 2x from the corner
    free_psurface(&near);
    GCO_Psurface* far = surface(5.0);
    ASSERT_EQ(fit_surface_boundary_to_plane(frame, far, d, 0.01), 0);
    EXPECT_DOUBLE_EQ(far->rows[0][4], 5.0);
    free_psurface(&far);
    // Every pole of the first row within x of the corner: the side collapses.
    GCO_Psurface* collapsed = surface(0.001);
    // Moves the third pole of the first row from x = 10 to 0.002. With the second at 0.001, the
    // whole row is within 0.01 of the corner, so no side of usable length is left.
    collapsed->rows[0][8] = 0.002;
    capture_all();
    EXPECT_EQ(fit_surface_boundary_to_plane(frame, collapsed, d, 0.01), -1);
    EXPECT_NE(take_log().find("Error: projection primitive projected surface becomes degenerate\n"),
              std::string::npos);
    // The surface still belongs to the caller after the failure, so it is released here as in the
    // successful cases.
    free_psurface(&collapsed);
}
