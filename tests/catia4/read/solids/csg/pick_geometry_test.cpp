// Pick resolution on geometry: trim states, meeting and tangent curves,
// edges on surfaces and box overlaps on hand-made entities; then a cube read
// as the local solid at the history step, whose picked faces give the edge
// between them as a parent edge of a fillet, and the faces of a face pick.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "catia4/read/solids/brep/brep_slots.h"
#include "catia4/read/records/csg_codes.h"
#include "catia4/read/solids/csg/edge_picking.h"
#include "catia4/read/solids/csg/feature_readers.h"
#include "catia4/read/solids/csg/feature_slots.h"
#include "catia4/read/solids/csg/pick_geometry.h"
#include "catia4/read/solids/csg/pick_resolution.h"
#include "gco/store/curve_records.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "tests/support/catia4/catia4_smart_solid_support.h"

namespace {

// Fixture for geometry tests on hand-made entities. Each helper appends one record to the block
// and returns its id, so the curves, planes and edges a test needs are named by plain integers.
// The tests pass these ids to the functions under test together with block.gco_data.
class Catia4PickGeometryTest : public Catia4SmartSolidTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, and the block is then grown before anything is written to
        // it. A failed assertion here is fatal, so googletest does not run the test body on a
        // block without slots.
        Catia4SmartSolidTest::SetUp();
        ASSERT_EQ(expand_gco_block(&block, 16), 0);
        // The first record put gets id 1. Slot 0 is not handed out, which lets TrimStates use 0 as
        // a trim id that names nothing.
        block.num_ents = 1;
    }
    // Stores the pointer itself in the next slot, so the record must be a heap record from a
    // create function and not be used for a second slot. The type has to match the record, since
    // the void pointer carries none of its own.
    int put(void* record, int type)
    {
        const int id = block.num_ents;
        // Room is asked for on each put because a test can outgrow the 16 slots of the set-up:
        // four edges with their curves and vertices already fill ids 1 to 16.
        EXPECT_TRUE(brep_room(&block, id, 1));
        block.gco_data[id].entity = record;
        block.gco_data[id].header = brep_header(type, 1, 'g');
        block.num_ents = id + 1;
        return id;
    }
    // The segment keeps its direction, a first and c last. The tests depend on this, as trim
    // states tell start from end and the meeting test looks at the end of its first curve.
    int line(Point3 a, Point3 c)
    {
        const double seg[6] = {a[0], a[1], a[2], c[0], c[1], c[2]};
        return put(create_string(GCO_STRING_SEGMENT_ARRAY, seg, GCO_STRING_END), GCO_STRING);
    }
    // The plane through o spanned by u and v.
    int plane(Point3 o, Point3 u, Point3 v)
    {
        // The normal is the cross product of u and v and is not scaled, so the callers pass
        // perpendicular unit vectors. For x_plane(10), u = (0, 1, 0) and v = (0, 0, 1) give the
        // normal (1, 0, 0), and its product with the origin (10, 0, 0) gives the distance 10.
        const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                             u[0] * v[1] - u[1] * v[0]};
        return put(create_plane(GCO_PLANE_FULL, n[0], n[1], n[2],
                                n[0] * o[0] + n[1] * o[1] + n[2] * o[2], o.data(), u.data(),
                                v.data()),
                   GCO_PLANE);
    }
    int x_plane(double x) { return plane({x, 0, 0}, {0, 1, 0}, {0, 0, 1}); }
};

TEST_F(Catia4PickGeometryTest, TrimStates)
{
    // All trims are planes across the x axis except y0, which contains the x axis. Every test line
    // runs along that axis, so it crosses the first kind at a point and lies wholly in y0.
    const int x0 = x_plane(0), x10 = x_plane(10), xm10 = x_plane(-10);
    const int y0 = plane({0, 0, 0}, {1, 0, 0}, {0, 0, 1});
    struct Case {
        const char* name;
        Point3 a, c;
        std::vector<int> trims;
        // Expected code: 1 when the trims bound the line, -1 or -2 when just its start or its end
        // touches one of two trims, -3 when it lies on one and does not reach the other, and 0
        // when it is not bounded at all.
        int state;
    };
    // The same line from x = 0 to x = 5 shows how the second trim decides: with x = 0 and x = 10
    // it gives -1, as it runs towards the other trim, but with x = 0 and x = -10 it gives 0, as it
    // runs away from it.
    const std::vector<Case> cases = {
        {"from one trim to the other", {0, 0, 0}, {10, 0, 0}, {x0, x10}, 1},
        {"touching one trim at its start", {0, 0, 0}, {5, 0, 0}, {x0, x10}, -1},
        {"touching one trim at its end", {5, 0, 0}, {10, 0, 0}, {x0, x10}, -2},
        {"one trim touched at one end", {0, 0, 0}, {5, 0, 0}, {x0}, 1},
        {"touching neither", {2, 0, 0}, {5, 0, 0}, {x0, x10}, 0},
        {"touching at the end nearer the other trim", {0, 0, 0}, {5, 0, 0}, {x0, xm10}, 0},
        {"lying on one of two trims", {0, 0, 0}, {5, 0, 0}, {y0, x10}, -3},
        {"lying on one, ending on the other", {0, 0, 0}, {10, 0, 0}, {y0, x10}, 1},
        {"a trim id below 1 is passed over", {0, 0, 0}, {10, 0, 0}, {0, x0, x10}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int curve = line(c.a, c.c);
        // The count covers every id in the list, also one that is passed over: the last case
        // passes 3 for the ids 0, x0 and x10.
        EXPECT_EQ(edge_trim_state_gco(curve, static_cast<int>(c.trims.size()), c.trims.data(),
                                      pick_tolerance(), block.gco_data),
                  c.state);
    }
}

TEST_F(Catia4PickGeometryTest, MeetingAndTangentCurves)
{
    // The end of this curve, (1, 0, 0), is the point where the others join it: square and ahead
    // start there, back ends there, and apart has no point in common with it.
    const int a = line({0, 0, 0}, {1, 0, 0});
    const int square = line({1, 0, 0}, {1, 1, 0});
    const int ahead = line({1, 0, 0}, {2, 0, 0});
    const int back = line({2, 0, 0}, {1, 0, 0});
    const int apart = line({5, 5, 5}, {6, 5, 5});
    const double tol = pick_tolerance();
    // A reference into the global reading state, so whatever is set here is what the called
    // functions see, and it stays set until it is changed again.
    Csg_Environment_V4& env = csg_read_state_v4.environment;
    struct Case {
        int b;
        bool check;
        int meets;
    };
    // With the check off a shared point is enough, so the square corner counts as a meeting; with
    // it on the same pair fails. The opposite direction of back still counts as tangent.
    for (const Case c : {Case{square, false, 1}, Case{square, true, 0}, Case{ahead, true, 1},
                         Case{back, true, 1}, Case{apart, false, 0}}) {
        env.check_tangency = c.check;
        env.tangency_threshold = 0.001;
        EXPECT_EQ(curves_meet_tangent_gco(a, c.b, tol, block.gco_data), c.meets) << c.b;
    }
    // B's end must meet A's start the other way round.
    env.check_tangency = false;
    // The order of the arguments matters even without the tangency check: square ends at (1, 1,
    // 0), which is neither end of a, although the two curves share (1, 0, 0).
    EXPECT_EQ(curves_meet_tangent_gco(square, a, tol, block.gco_data), 0);

    struct Env {
        const char* value;
        double threshold;
    };
    // Setting the variable turns the check on whatever its text. A number becomes the threshold,
    // while text such as "tangent" leaves the default of 0.1.
    for (const Env e : {Env{"0.001", 0.001}, Env{"tangent", 0.1}, Env{"", 0.1}}) {
        setenv("KW_CHECK_CURVES_ARE_TANGENTIAL", e.value, 1);
        apply_csg_environment_v4();
        EXPECT_TRUE(env.check_tangency);
        EXPECT_EQ(env.tangency_threshold, e.threshold) << e.value;
    }
    // The process environment outlives the test, so the variable is removed and the settings are
    // applied again; otherwise later tests in the same run would start with the tangency check on.
    unsetenv("KW_CHECK_CURVES_ARE_TANGENTIAL");
    apply_csg_environment_v4();
    EXPECT_FALSE(env.check_tangency);
}

TEST_F(Catia4PickGeometryTest, EdgesOnSurfaces)
{
    const int z0 = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    // Builds an edge on an existing curve with two vertices of its own and no faces. The end
    // points are given apart from the curve, so they must agree with its ends.
    auto edge = [&](Point3 a, Point3 c, int curve) {
        // The vertices list no curves, but the create call still takes a list pointer, so a
        // one-element array stands in beside the count of 0.
        const int32_t none[1] = {0};
        const int v0 = put(create_vertex(GCO_VERTEX_FULL, a.data(), -1, 0, none), GCO_VERTEX);
        const int v1 = put(create_vertex(GCO_VERTEX_FULL, c.data(), -1, 0, none), GCO_VERTEX);
        const int32_t faces[2] = {-1, -1}, verts[2] = {v0, v1};
        return put(create_edge(GCO_EDGE_FULL, curve, 0, faces, verts), GCO_EDGE);
    };
    const double tol = pick_tolerance();
    EXPECT_EQ(edge_on_surface_gco(edge({0, 0, 0}, {4, 0, 0}, line({0, 0, 0}, {4, 0, 0})), z0, tol,
                                  block.gco_data),
              1);
    EXPECT_EQ(edge_on_surface_gco(edge({0, 0, 0}, {4, 0, 1}, line({0, 0, 0}, {4, 0, 1})), z0, tol,
                                  block.gco_data),
              0);
    // Ends on the plane, the curve between them off it.
    const double centre[3] = {2, 0, 0}, axes[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
    // The half circle of radius 2 about (2, 0, 0) has its second axis along z. It starts at (4, 0,
    // 0), passes through (2, 0, 2) and ends at (0, 0, 0), so a test of the end points alone would
    // wrongly accept it.
    const int arc = put(create_conic(GCO_CONIC_ARC, centre, 2.0, 0.0, M_PI, axes), GCO_CONIC);
    EXPECT_EQ(edge_on_surface_gco(edge({4, 0, 0}, {0, 0, 0}, arc), z0, tol, block.gco_data), 0);
}

// A face element with its box (sub-record 180) on its own surface; loops
// of edges as catia4_add_face lays them.
// values: the face's loop record in place of the one its loops give.
uint32_t face_with_box(Catia4Builder& b, uint32_t surface,
                       const std::vector<std::vector<uint32_t>>& loops, const double box[6],
                       const Bytes* values = nullptr)
{
    // The face does not link to its surface directly: an index entry of type 200 holds the surface
    // as its third link, and the face names that entry. The holder therefore has to be in the
    // index before the face is laid.
    Catia4Entry base;
    base.type = 200;
    base.links = {0, 0, catia4_entry_of(b, surface)};
    const uint32_t holder = catia4_new_entry(b, catia4_entry_units(base));
    put_index_entry(b.index, holder, base);
    Catia4Entry f;
    f.type = 6;
    f.flags = 0x84;
    f.links = {holder};
    // The edges of all loops go into one flat list of links after the holder, so these counts are
    // what splits them into loops again. A cube face gives the single count 4, and a face without
    // loops gives an empty list.
    std::vector<int> counts;
    for (const std::vector<uint32_t>& loop : loops) {
        counts.push_back(static_cast<int>(loop.size()));
        for (uint32_t e : loop) f.links.push_back(catia4_entry_of(b, e));
    }
    // Six singles from byte 8 on, at 8, 12 and so on to 28, fill the 32 bytes exactly. Their order
    // is low and high x, then y, then z. The whole numbers used in the tests survive the narrowing
    // to float, so comparisons at equal bounds stay exact.
    Bytes box180(32, 0);
    for (int i = 0; i < 6; ++i)
        put_model_single(box180, 8 + 4 * i, static_cast<float>(box[i]), b.flavour);
    return catia4_add_element(b, f,
                              {{2, values ? *values : catia4_face_loops(counts)}, {180, box180}});
}

TEST_F(Catia4PickGeometryTest, BoxesOverlapStrictly)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    // All the faces share this one plane and have no loops, since the selection is judged by their
    // boxes.
    const uint32_t S = bare_plane(b);
    struct Case {
        double box[6];
        bool candidate;
    };
    // A face is a candidate when its box overlaps the search box strictly on all three axes. In
    // the first case y and z pass, but the x range 0 to 10 equals the search range, so neither has
    // a bound strictly inside the other and the face is left out.
    const std::vector<Case> cases = {
        {{0, 10, 2, 3, 2, 3}, false},  // equal to the search box on both x bounds
        {{-1, 11, 2, 3, 2, 3}, true},  // around it
        {{5, 20, 2, 3, 2, 3}, true},   // one end inside
        {{10, 20, 2, 3, 2, 3}, false}, // touching only
        {{2, 3, 2, 3, 20, 30}, false}, // apart on z
    };
    std::vector<int> faces;
    for (const Case& c : cases) faces.push_back(static_cast<int>(face_with_box(b, S, {}, c.box)));
    load(b);
    const double search[6] = {0, 10, 0, 10, 0, 10};
    const std::vector<int> found = select_candidate_faces_gco(faces, search, 0, 0);
    // Built in the order of the input, so the comparison also requires the selection to keep that
    // order.
    std::vector<int> expected;
    for (size_t i = 0; i < cases.size(); ++i)
        if (cases[i].candidate) expected.push_back(faces[i]);
    EXPECT_EQ(found, expected);
    double box[6];
    int status = 0;
    // The plane is not a face and was given no box, so the read reports failure through both its
    // result and the status.
    EXPECT_FALSE(get_face_box_v4(static_cast<int>(S), box, &status));
    EXPECT_EQ(status, -1);
}

// A cube of side 10 whose faces carry their boxes; face `damaged` with a loop
// count that reaches past its values.
std::vector<uint32_t> boxed_cube(Brep_Model& m, size_t damaged = 6)
{
    // The record claims 9 where it has just 8 bytes in all. It replaces the loop record of the
    // face whose index equals damaged; the default of 6 matches none, as the six faces have
    // indices 0 to 5.
    Bytes past(8, 0);
    put_be16(past, 0, 9);
    std::vector<uint32_t> faces;
    for (Frame f : unit_cube_frames()) {
        Point3 lo{}, hi{};
        for (int c = 0; c < 3; ++c) {
            // The origin is scaled and u and v stay unit vectors, so a far corner is the origin
            // plus 10 times a direction. For faces parallel to the axes, three corners are enough
            // for the box, which has no thickness along the face's normal.
            f.o[c] *= 10;
            lo[c] = std::min({f.o[c], f.o[c] + 10 * f.u[c], f.o[c] + 10 * f.v[c]});
            hi[c] = std::max({f.o[c], f.o[c] + 10 * f.u[c], f.o[c] + 10 * f.v[c]});
        }
        const uint32_t s = m.plane(f);
        std::vector<uint32_t> loop;
        std::vector<Uv> square;
        for (const Uv& p : unit_square) square.push_back({10 * p[0], 10 * p[1]});
        // The modulo joins the last corner to the first, which closes the loop.
        for (size_t k = 0; k < 4; ++k) loop.push_back(m.edge(f, square[k], square[(k + 1) % 4]));
        const double box[6] = {lo[0], hi[0], lo[1], hi[1], lo[2], hi[2]};
        faces.push_back(
            face_with_box(m.b, s, {loop}, box, faces.size() == damaged ? &past : nullptr));
    }
    return faces;
}

// Fixture for picks on a cube. The order of calls matters: make_cube and the feature elements fill
// the builder, load(b) follows, then at_step lays the map, and after that features are placed and
// picks read.
class Catia4CubePickTest : public Catia4PickGeometryTest {
protected:
    // Declared before m because members are initialised in this order and m is made from it.
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Brep_Model m{b};
    // Element numbers in the order of the frames, which the tests index directly: 0 bottom, 1 top,
    // 2 front, 3 back, and 4 and 5 the left and right pair.
    std::vector<uint32_t> faces;
    uint32_t local = 0;

    // The cube's faces as the local solid at the history step (operand 2 of
    // step 1: the local solid of operand 1 is searched).
    void make_cube()
    {
        faces = boxed_cube(m);
        local = element_with_pointers(b, BYTE_FACE_LIST, 0, static_cast<int>(faces.size()));
        // Extra pointers are counted from 1, so face i goes to pointer i + 1.
        for (size_t i = 0; i < faces.size(); ++i)
            set_extra(b, local, static_cast<int>(i) + 1, faces[i]);
    }
    void at_step()
    {
        // Needs local, so the cube must have been made before. The solid is laid at entry 4, one
        // past the step base of 3, which places it at operand 1, ahead of the current operand 2.
        lay_map(2, {}, {{4, static_cast<int>(local)}});
        csg_read_state_v4.history_step_base = 3;
        csg_read_state_v4.history_operand_number = 2;
    }
    // A fillet or draft psol with an empty feature information.
    int empty_feature(int kind)
    {
        // This information is needed just to create the record and is freed before the record is
        // placed. Tests must reach the feature's own information through slot_feature_info.
        GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
        // Any kind other than PSOL_FILLET gets a draft record, so a further kind needs its own
        // branch. Both casts to void pointer are needed to give the conditional one common type.
        void* r = kind == PSOL_FILLET
                      ? static_cast<void*>(create_pfill(GCO_FEATURE_FULL, fi, {1.0, "1"}))
                      : static_cast<void*>(create_pdrft(GCO_FEATURE_FULL, fi, {0.1, "0.1"}));
        free_feature_info(&fi);
        return place_feature_psol(&block, kind, r, 77, 'n');
    }
    // A draft whose one pick names the face directly.
    uint32_t draft_picking(uint32_t face)
    {
        // A pick table is a head of 24 bytes, with the number of entries at byte 6, followed by
        // entries of 6 bytes. Each entry has three 16-bit values: the pick type, the constraint it
        // belongs to and the reference to what is picked.
        Bytes table(24 + 6, 0);
        put_be16(table, 4, 9);
        put_be16(table, 6, 1);
        put_be16(table, 24, 2);
        put_be16(table, 26, 1);
        put_be16(table, 28, -1);
        const uint32_t draft =
            element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 28, 2, {{224, table}});
        // A negative reference -n names extra pointer 2n, so the -1 in the table is found at
        // pointer 2.
        set_extra(b, draft, 2, face);
        return draft;
    }
    // Keeps plain pointers to the map and the block, so call it after at_step has laid the map.
    // The solid number 77 is the one empty_feature gives its psols.
    Feature_Read reader(uint32_t primitive)
    {
        Feature_Read r;
        r.solid = 77;
        r.primitive = static_cast<int>(primitive);
        r.gco_ids = map.data();
        r.block = &block;
        return r;
    }
    // The element of the line the two faces share.
    uint32_t shared_line(int f1, int f2)
    {
        // Works out the corners of both faces again and keeps those they share. The top and front
        // faces have (0, 0, 10) and (10, 0, 10) in common. The faces must be neighbours, since
        // opposite ones share no corner to look a line up with.
        const std::vector<Frame> frames = unit_cube_frames();
        std::vector<Point3> corners[2];
        for (int k = 0; k < 2; ++k) {
            Frame f = frames[k == 0 ? f1 : f2];
            for (int c = 0; c < 3; ++c) f.o[c] *= 10;
            // The corners are compared with ==, so both sides go through the same rounding first;
            // without it a tiny difference in the arithmetic could hide a shared corner.
            for (const Uv& p : unit_square)
                corners[k].push_back(Brep_Model::rounded(f.at({10 * p[0], 10 * p[1]})));
        }
        std::vector<Point3> common;
        for (const Point3& p : corners[0])
            for (const Point3& q : corners[1])
                if (p == q) common.push_back(p);
        EXPECT_EQ(common.size(), 2u);
        return m.line_of(common[0], common[1]);
    }
};

// A fillet picking the top and front faces directly (references -1 and
// -2: extra pointers 2 and 4), twice: the edge between them is stored once.
TEST_F(Catia4CubePickTest, FilletEdgeBetweenTwoPickedFaces)
{
    make_cube();
    const uint32_t top = faces[1], front = faces[2];
    Bytes table(24 + 24, 0);
    put_be16(table, 4, 9);
    put_be16(table, 6, 4);
    // Constraint 1 names top then front, and constraint 2 names front then top. Both lead to the
    // same edge, so the second must be recognised as a repeat whatever the order of its faces.
    const int entries[4][3] = {{2, 1, -1}, {2, 1, -2}, {2, 2, -2}, {2, 2, -1}};
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 3; ++j) put_be16(table, 24 + 6 * k + 2 * j, entries[k][j]);
    const uint32_t fillet = element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 26, 4, {{224, table}});
    set_extra(b, fillet, 2, top);
    set_extra(b, fillet, 4, front);
    const uint32_t expected_line = shared_line(1, 2);
    load(b);
    at_step();
    const int feature = empty_feature(PSOL_FILLET);
    // Taken after the psol is placed, so the difference later counts just what reading the edges
    // added.
    const int before = block.num_ents;
    int status = -1;
    read_feature_edges_gco(1, 26, static_cast<int>(fillet), nullptr, map.data(), &block, feature,
                           &status);
    EXPECT_EQ(status, 0);
    const GCO_Feature_Info* fi = slot_feature_info(&block, feature);
    ASSERT_EQ(fi->num_edges, 1);
    // The curve, its two vertices and the edge; nothing of the scratch stays.
    EXPECT_EQ(block.num_ents, before + 4);
    const GCO_Edge* e = brep_edge(&block, fi->edge_ids[0]);
    ASSERT_NE(e, nullptr);
    // A curve in the block keeps the number of the element it was read from, which ties the stored
    // edge back to the line found from the geometry.
    EXPECT_EQ(block.gco_data[e->curvid].he_id, static_cast<int>(expected_line));
    EXPECT_EQ(type_at(e->curvid), GCO_STRING);
    EXPECT_EQ(usage_at(fi->edge_ids[0]), 'g');
    // The edge stands alone: the cube's faces served to find it but are not attached to it.
    EXPECT_EQ(e->nface, 0);
    EXPECT_EQ(type_at(e->vertid[0]), GCO_VERTEX);
    // Slots used during the search must be emptied and not merely left beyond num_ents, or a later
    // read could come upon an old entity there.
    for (int id = before + 4; id < block.max_ents; ++id)
        EXPECT_EQ(block.gco_data[id].entity, nullptr);
    // The map leads from element numbers to block ids. An entry still naming a freed slot would
    // point to an unrelated entity as soon as that slot is filled again.
    for (size_t n = 1; n < map.size(); ++n)
        EXPECT_TRUE(map[n] < before + 4) << "map entry of " << n << " names a freed slot";
}

TEST_F(Catia4CubePickTest, PicksWithoutEdgesGiveMinus10)
{
    make_cube();
    // The top and bottom faces share no edge.
    Bytes table(24 + 12, 0);
    put_be16(table, 4, 9);
    put_be16(table, 6, 2);
    // Both references belong to constraint 1, so they form one pick between two faces.
    const int entries[2][3] = {{2, 1, -1}, {2, 1, -2}};
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 3; ++j) put_be16(table, 24 + 6 * k + 2 * j, entries[k][j]);
    const uint32_t fillet = element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 26, 4, {{224, table}});
    set_extra(b, fillet, 2, faces[0]);
    set_extra(b, fillet, 4, faces[1]);
    load(b);
    at_step();
    const int feature = empty_feature(PSOL_FILLET);
    // Starts at 0 so that -10 must come from the read; tests that expect success start from -1 for
    // the same reason.
    int status = 0;
    read_feature_edges_gco(1, 26, static_cast<int>(fillet), nullptr, map.data(), &block, feature,
                           &status);
    EXPECT_EQ(status, -10);
    EXPECT_EQ(slot_feature_info(&block, feature)->num_edges, 0);
}

TEST_F(Catia4CubePickTest, FacePickReadsTheFaceOnThePickedSurface)
{
    make_cube();
    // A draft whose one pick names the top face directly.
    const uint32_t draft = draft_picking(faces[1]);
    load(b);
    at_step();
    int count = 0, status = 0;
    std::vector<Feature_Pick> picks = get_face_picks_v4(static_cast<int>(draft), &count, &status);
    ASSERT_EQ(count, 1);
    const int before = block.num_ents;
    // The search returns element numbers, not block ids, and leaves the entity count as it was.
    // Storing the face in the block is the task of read_feature_faces_cat below.
    const std::vector<int> found =
        find_pick_faces_gco(1, 28, picks[0], map.data(), &block, &count, &status);
    EXPECT_EQ(found, std::vector<int>{static_cast<int>(faces[1])});
    EXPECT_EQ(block.num_ents, before);

    const int feature = empty_feature(PSOL_DRAFT);
    read_feature_faces_cat(reader(draft), 28, feature, &status);
    const GCO_Feature_Info* fi = slot_feature_info(&block, feature);
    ASSERT_EQ(fi->num_faces, 1);
    EXPECT_EQ(type_at(fi->face_ids[0]), GCO_FACE);
    // The feature lists block ids, so the way back to the picked element goes through he_id.
    EXPECT_EQ(block.gco_data[fi->face_ids[0]].he_id, static_cast<int>(faces[1]));
}

TEST_F(Catia4CubePickTest, AFailedPickedFaceKeepsItsBaseSurfaceInTheBlock)
{
    // The top face's loop count reaches past its values: the face fails with
    // -100 after its base surface was read, which stays as a standalone entity.
    faces = boxed_cube(m, 1);
    // Lays the face list by hand because make_cube would build an undamaged cube. It has to set
    // local as make_cube does, since at_step reads it.
    local = element_with_pointers(b, BYTE_FACE_LIST, 0, static_cast<int>(faces.size()));
    for (size_t i = 0; i < faces.size(); ++i)
        set_extra(b, local, static_cast<int>(i) + 1, faces[i]);
    const uint32_t draft = draft_picking(faces[1]);
    load(b);
    at_step();
    const int feature = empty_feature(PSOL_DRAFT);
    const int before = block.num_ents;
    int status = 0;
    // The "until" mode takes the picked face itself.
    read_feature_faces_cat(reader(draft), FEATURE_STYPE_UNTIL, feature, &status);
    EXPECT_EQ(status, -100);
    EXPECT_EQ(slot_feature_info(&block, feature)->num_faces, 0);
    // The base surface's slot is the block's, not free for the next read.
    ASSERT_EQ(block.num_ents, before + 1);
    // A header in place means the slot is taken. The usage 'n' differs from the 'g' that a stored
    // parent edge carries.
    EXPECT_NE(block.gco_data[before].header, nullptr);
    EXPECT_EQ(block.gco_data[before].header->usage, 'n');
}

} // namespace

namespace {

TEST_F(Catia4PickGeometryTest, TangentPathsOfParentEdges)
{
    // Each edge gets vertices of its own, so edges that meet share a position but not yet a vertex
    // id. Joining those vertices is part of what is tested.
    auto edge = [&](Point3 a, Point3 c) {
        const int curve = line(a, c);
        const int32_t none[1] = {0};
        const int v0 = put(create_vertex(GCO_VERTEX_FULL, a.data(), -1, 0, none), GCO_VERTEX);
        const int v1 = put(create_vertex(GCO_VERTEX_FULL, c.data(), -1, 0, none), GCO_VERTEX);
        const int32_t faces[2] = {-1, -1}, verts[2] = {v0, v1};
        return put(create_edge(GCO_EDGE_FULL, curve, 0, faces, verts), GCO_EDGE);
    };
    const int A = edge({0, 0, 0}, {1, 0, 0});
    const int B = edge({5, 5, 5}, {6, 5, 5});
    const int C = edge({2, 0, 0}, {1, 0, 0}); // meets A's end, running back: tangent
    const int D = edge({1, 0, 0}, {1, 1, 0}); // meets A's end at a corner
    GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
    GCO_Pfill* r = create_pfill(GCO_FEATURE_FULL, fi, {1.0, "1"});
    free_feature_info(&fi);
    const int feature = place_feature_psol(&block, PSOL_FILLET, r, 1, 'n');
    GCO_Feature_Info* own = slot_feature_info(&block, feature);
    const int ids[4] = {A, B, C, D};
    // Fills the slot's own list directly, without reading any picks. The count set below must
    // match the number of ids copied.
    own->edge_ids = static_cast<int32_t*>(std::malloc(sizeof ids));
    std::memcpy(own->edge_ids, ids, sizeof ids);
    own->num_edges = 4;
    // Remembered now because chaining replaces this vertex in C, after which its id could no
    // longer be found through the edge.
    const int c_end = brep_edge(&block, C)->vertid[1];
    int status = -1;
    // Reorders the list so that the first edge of each path comes first: A, B and D take positions
    // 0, 1 and 2 for paths 1, 2 and 3. C belongs to path 1, which A already represents, so it
    // moves behind them.
    chain_parent_edges_gco(&block, feature, &status);
    EXPECT_EQ(status, 0);
    // Paths: A and C (1), B (2), D (3); position k - 1 holds path k.
    EXPECT_EQ(std::vector<int>(own->edge_ids, own->edge_ids + 4), (std::vector<int>{A, B, D, C}));
    // Within a path the shared point becomes one vertex: C takes over the end vertex of A, and its
    // former vertex is marked with he_id -1.
    EXPECT_EQ(brep_edge(&block, C)->vertid[1], brep_edge(&block, A)->vertid[1]);
    EXPECT_EQ(block.gco_data[c_end].he_id, -1);
    // D starts at the same point but turns a corner, so it is a path of its own and keeps its own
    // vertex.
    EXPECT_NE(brep_edge(&block, D)->vertid[0], brep_edge(&block, A)->vertid[1]);
}

TEST_F(Catia4PickGeometryTest, CurveAlreadyStoredRollsTheBlockBack)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const double o[3] = {0, 0, 0}, x[3] = {10, 0, 0}, y[3] = {0, 10, 0};
    const uint32_t forward = catia4_add_line(b, o, x);
    // The same segment with its ends swapped, so the repeat has to be found from the geometry and
    // not from the element number.
    const uint32_t backward = catia4_add_line(b, x, o);
    const uint32_t other = catia4_add_line(b, o, y);
    load(b);
    GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
    GCO_Pfill* r = create_pfill(GCO_FEATURE_FULL, fi, {1.0, "1"});
    free_feature_info(&fi);
    const int feature = place_feature_psol(&block, PSOL_FILLET, r, 1, 'n');
    int status = -1;
    add_parent_edge_gco(1, static_cast<int>(forward), &block, feature, &status);
    EXPECT_EQ(status, 0);
    const int after_first = block.num_ents;
    // The psol sits at feature, the curve at feature + 1, the vertices at + 2 and + 3 and the edge
    // at + 4, which makes feature + 5 the next free id.
    EXPECT_EQ(after_first, feature + 5); // curve, two vertices, edge
    add_parent_edge_gco(1, static_cast<int>(backward), &block, feature, &status);
    EXPECT_EQ(status, 0);
    // The repeat leaves neither a higher count nor an entity in the next slot, yet its status is
    // still 0: a curve already stored is not an error.
    EXPECT_EQ(block.num_ents, after_first);
    EXPECT_EQ(block.gco_data[after_first].entity, nullptr);
    add_parent_edge_gco(1, static_cast<int>(other), &block, feature, &status);
    // This line starts at the same origin as the first but still brings four entities, so vertices
    // are not shared between parent edges at this stage.
    EXPECT_EQ(block.num_ents, after_first + 4);
    EXPECT_EQ(slot_feature_info(&block, feature)->num_edges, 2);
    // The second vertex of the first edge, at the line's end x = 10. The list it keeps holds the
    // id of the edge, feature + 4, and not that of the curve.
    const GCO_Vertex* v = brep_record<GCO_Vertex>(&block, feature + 3, GCO_VERTEX);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->org.x, 10);
    EXPECT_EQ(v->ncurves, 1);
    EXPECT_EQ(v->edgelist[0], feature + 4);
}

TEST_F(Catia4CubePickTest, LoneAutomaticEdgeIsRemovedUnlessKept)
{
    make_cube();
    Bytes table(24 + 12, 0);
    put_be16(table, 4, 9);
    put_be16(table, 6, 2);
    // Type 3 marks an automatic pick. Both entries belong to constraint 1, so the fillet has one
    // edge, between top and front, and no other pick beside it.
    const int entries[2][3] = {{3, 1, -1}, {3, 1, -2}};
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 3; ++j) put_be16(table, 24 + 6 * k + 2 * j, entries[k][j]);
    const uint32_t fillet = element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 26, 4, {{224, table}});
    set_extra(b, fillet, 2, faces[1]);
    set_extra(b, fillet, 4, faces[2]);
    load(b);
    at_step();
    capture_all();
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        csg_read_state_v4.environment.keep_single_auto_picks = keep;
        // Each pass places a new psol, so the edge count of the second pass does not include what
        // the first one left.
        const int feature = empty_feature(PSOL_FILLET);
        int status = -1;
        read_feature_edges_gco(1, 26, static_cast<int>(fillet), nullptr, map.data(), &block,
                               feature, &status);
        EXPECT_EQ(slot_feature_info(&block, feature)->num_edges, keep ? 1 : 0);
        // The message appears in both passes, even when the edge is kept, so the edge count is
        // what tells the two settings apart.
        EXPECT_NE(take_log().find("Info: Removing edge 0\n"), std::string::npos);
    }
}

} // namespace

namespace {

// Builds the pick table from triples of type, constraint and reference. Entry k starts at 24 + 6k,
// so six entries make a table of 60 bytes.
Bytes direct_picks(const std::vector<std::array<int, 3>>& entries)
{
    Bytes table(24 + 6 * entries.size(), 0);
    put_be16(table, 4, 9);
    put_be16(table, 6, static_cast<int>(entries.size()));
    for (size_t k = 0; k < entries.size(); ++k)
        for (int j = 0; j < 3; ++j) put_be16(table, 24 + 6 * k + 2 * j, entries[k][j]);
    return table;
}

// Lays the offsets record: the count at byte 18, then one block of 24 bytes for each offset with
// the number at its start and zeros after it. Three offsets start at bytes 32, 56 and 80. The
// doubles use the workstation form because the fixture's builder does.
Bytes thickness_values(const std::vector<double>& offsets)
{
    Bytes d(32 + 24 * offsets.size(), 0);
    put_be16(d, 18, static_cast<int>(offsets.size()));
    for (size_t i = 0; i < offsets.size(); ++i) {
        const Bytes v = model_doubles({offsets[i]}, CATIA4_WORKSTATION);
        std::copy(v.begin(), v.end(), d.begin() + 32 + 24 * i);
    }
    return d;
}

// Three constraints, two picked faces: the psol lists the two faces read,
// each with the offset of its constraint.
TEST_F(Catia4CubePickTest, ThicknessFacesAndTheirOffsets)
{
    make_cube();
    // Constraint 1 picks the top face and constraint 2 the face at pointer 4. Constraint 3 has
    // type 4 and refers to the top face again; it adds no third face, although the record holds an
    // offset for it.
    const uint32_t thickness =
        element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 40, 4,
                              {{224, direct_picks({{2, 1, -1}, {10, 2, -2}, {4, 3, -1}})},
                               {14, thickness_values({1.5, 2.5, 3.5})}});
    set_extra(b, thickness, 2, faces[1]);
    set_extra(b, thickness, 4, faces[5]);
    load(b);
    at_step();
    int id = -1, status = -1;
    read_thickness_feature_cat(reader(thickness), &id, &status);
    EXPECT_EQ(status, 0);
    const GCO_Psol* p = slot_psol(&block, id);
    ASSERT_NE(p, nullptr);
    const GCO_Pthck* t = p->prim.pthck;
    ASSERT_EQ(t->feature_info->num_faces, 2);
    EXPECT_EQ(block.gco_data[t->feature_info->face_ids[0]].he_id, static_cast<int>(faces[1]));
    EXPECT_EQ(block.gco_data[t->feature_info->face_ids[1]].he_id, static_cast<int>(faces[5]));
    EXPECT_EQ(type_at(t->feature_info->face_ids[1]), GCO_FACE);
    EXPECT_EQ(t->offsets[0], 1.5);
    // The offsets are kept as text beside the numbers, under the same index as the face they
    // belong to.
    EXPECT_STREQ(t->offsets_exp[1], "2.5");
    EXPECT_EQ(block.gco_data[id].he_id, static_cast<int>(thickness));
}

// An until's picks (type 4) add their first faces to the limited psol, after
// the faces it had; the until itself makes no slot.
TEST_F(Catia4CubePickTest, UntilFacesGoToTheLimitedPrimitive)
{
    make_cube();
    // Constraints 1 and 3 have type 4 and give faces 0 and 3. Constraint 2 has type 2 and is
    // skipped, though it names the same face as constraint 3.
    const uint32_t until =
        element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 36, 4,
                              {{224, direct_picks({{4, 1, -1}, {2, 2, -2}, {4, 3, -2}})}});
    set_extra(b, until, 2, faces[0]);
    set_extra(b, until, 4, faces[3]);
    load(b);
    at_step();
    const int limited = empty_feature(PSOL_DRAFT);
    // The id 999 is a marker that refers to no entity. It shows that the faces found later are
    // appended and the list is not rebuilt.
    ASSERT_TRUE(append_feature_face(&block, limited, 999));
    int id = -1, status = -1;
    read_until_feature_cat(reader(until), &id, &status);
    EXPECT_EQ(status, 0);
    // Taken after the until was read, so the growth checked below comes from the faces read for
    // the limited psol.
    const int before = block.num_ents;
    read_until_parent_faces_cat(reader(until), limited, &status);
    EXPECT_EQ(status, 0);
    const GCO_Feature_Info* fi = slot_feature_info(&block, limited);
    ASSERT_EQ(fi->num_faces, 3);
    EXPECT_EQ(fi->face_ids[0], 999);
    EXPECT_EQ(block.gco_data[fi->face_ids[1]].he_id, static_cast<int>(faces[0]));
    EXPECT_EQ(block.gco_data[fi->face_ids[2]].he_id, static_cast<int>(faces[3]));
    EXPECT_GT(block.num_ents, before);
    EXPECT_EQ(fi->face_flags[2], 0);
}

} // namespace

namespace {

// The front and back faces share no edge: the automatic pick naming them
// fails the first search, and the gap search adds edges that link the
// parent edges of the other two picks both ways.
TEST_F(Catia4CubePickTest, GapEdgesLinkTheParentEdges)
{
    make_cube();
    // Constraint 1 is top and front, constraint 2 top and back, constraint 3 the automatic front
    // and back. Reference -3 leads to extra pointer 6, so the element needs six pointers.
    const uint32_t fillet = element_with_pointers(
        b, BYTE_FEATURE_PRIMITIVE, 26, 6,
        {{224,
          direct_picks({{2, 1, -1}, {2, 1, -2}, {2, 2, -1}, {2, 2, -3}, {3, 3, -2}, {3, 3, -3}})}});
    set_extra(b, fillet, 2, faces[1]); // top
    set_extra(b, fillet, 4, faces[2]); // front (y = 0)
    set_extra(b, fillet, 6, faces[3]); // back (y = 1)
    load(b);
    at_step();
    capture_all();
    const int feature = empty_feature(PSOL_FILLET);
    int status = -1;
    read_feature_edges_gco(1, 26, static_cast<int>(fillet), nullptr, map.data(), &block, feature,
                           &status);
    const std::string log = take_log();
    // The warning proves that the first search did fail and the gap search ran; the absence of the
    // error below shows that this second attempt succeeded.
    EXPECT_NE(log.find("Warning: Failed to read full curve list on first attempt to fill gaps\n"),
              std::string::npos);
    EXPECT_EQ(log.find("ERROR  : Failed to read full curve list\n"), std::string::npos);
    const GCO_Feature_Info* fi = slot_feature_info(&block, feature);
    // The two direct picks give one edge each, so anything above 2 was added to close the gap.
    EXPECT_GT(fi->num_edges, 2);
    // The two picked edges come first, each once.
    std::vector<int> curves;
    for (int i = 0; i < fi->num_edges; ++i)
        curves.push_back(block.gco_data[brep_edge(&block, fi->edge_ids[i])->curvid].he_id);
    // adjacent_find compares neighbours alone, so the numbers are sorted first to bring any
    // repeated curve side by side.
    std::sort(curves.begin(), curves.end());
    EXPECT_EQ(std::adjacent_find(curves.begin(), curves.end()), curves.end());
}

} // namespace

namespace {

// The edge between the top and front faces, bounded by trim faces: accepted
// when it runs between the left and right faces or touches the one trim;
// with a trim it never touches, nothing: the edge lies on both faces as seen
// from each of them, an even count, so it is not given as the only one.
TEST_F(Catia4CubePickTest, TrimmedPicks)
{
    make_cube();
    const uint32_t expected = shared_line(1, 2);
    load(b);
    at_step();
    capture_all();
    // Makes a group with one face, as if a pick had already been resolved, so the test reaches the
    // edge search without a pick table.
    auto group = [](uint32_t face) {
        Pick_Faces g;
        g.type = 10;
        g.faces = {static_cast<int>(face)};
        return g;
    };
    struct Case {
        const char* name;
        std::vector<uint32_t> trims;
        bool none;
    };
    // The edge runs from x = 0 to x = 10 at y = 0 and z = 10. The left and right faces hold its
    // ends, while the back face at y = 10 stays clear of it.
    const std::vector<Case> cases = {
        {"between the left and right faces", {faces[4], faces[5]}, false},
        {"touching its one trim", {faces[4]}, false},
        {"never touching its trim: nothing", {faces[3]}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Feature_Pick p;
        p.face1 = group(faces[1]);
        p.face2 = group(faces[2]);
        for (uint32_t t : c.trims) p.trims.push_back(group(t));
        // Taken afresh for each case, as the search must hand back all the room it used, whether
        // or not it finds an edge.
        const int before = block.num_ents;
        int count = 0, status = 0;
        const std::vector<int> found =
            find_pick_edges_gco(1, 26, p, map.data(), &block, &count, &status);
        EXPECT_EQ(found,
                  c.none ? std::vector<int>{} : std::vector<int>{static_cast<int>(expected)});
        EXPECT_EQ(block.num_ents, before);
        // Checked in every case, so the rejected edge must also not be reported as the only one
        // found.
        EXPECT_EQ(take_log().find("only found one edge but failed on trimming"), std::string::npos);
    }
}

} // namespace
