// The CSG solid models of the v4tohost feature tests: "BRACKET", a block with a bore through its
// thickness, united with a sphere that lies apart from it, as a V4 solid whose history combines
// three analytic primitives; "PLATE", a smart solid of a block, an until-limited cylinder taken
// away and a fillet; "ROUNDED", a smart solid of the bracket's block less its bore with a fillet
// on the four top edges.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/programs/program_runner.h"
#include "tests/support/catia4/catia4_model_builder.h"
#include "tests/support/catia4/smart_solid_seed_models.h"

namespace host_csg_models {

// Secondary types of the primitives (type byte 232) and the history's operator codes.
enum Primitive_Stype { CUBOID_STYPE = 3, SPHERE_STYPE = 5, CYLINDER_STYPE = 7 };
enum History_Code {
    HISTORY_UNION = 1,
    HISTORY_SUBTRACT = 3,
    HISTORY_FILLET = 11,
    HISTORY_UNTIL = 20
};

constexpr double PI = 3.141592653589793;

// The bracket as built: a block 100 x 50 x 20 from the origin, a bore of radius 10 about the
// block's vertical centre line running from 5 below to 5 above it, and a sphere of radius 10
// centred 100 beyond the block's far end.
struct Bracket {
    double centre[3] = {50, 25, 10};
    double edges[3][3] = {{100, 0, 0}, {0, 50, 0}, {0, 0, 20}};
    double bore_radius = 10, bore_from[3] = {50, 25, -5}, bore_to[3] = {50, 25, 25};
    double sphere_radius = 10, sphere_centre[3] = {200, 25, 10};
};
constexpr Bracket bracket{};

// The volumes the result bodies must have: the block less the bore's 20 mm within it, and the
// sphere alone.
constexpr double BRACKET_VOLUME = 100000 - 2000 * PI;
constexpr double SPHERE_VOLUME = 4000 * PI / 3;

// Sub-record 14 of a cuboid: centre at byte 24, the three edge vectors from byte 48, the extra
// length at 120 (none).
inline Bytes cuboid_fields(const Bracket& m, Catia4Flavour f)
{
    Bytes b(128, 0);
    for (int k = 0; k < 3; ++k) put_model_double(b, 24 + 8 * k, m.centre[k], f);
    for (int e = 0; e < 3; ++e)
        for (int k = 0; k < 3; ++k) put_model_double(b, 48 + 24 * e + 8 * k, m.edges[e][k], f);
    return b;
}

// Sub-record 14 of a sphere (72 bytes) or a cylinder (96): radius at byte 32, the inner or
// second radius at 40 (none), the first point at 48, a cylinder's second point at 72.
inline Bytes round_fields(size_t size, double radius, const double* p1, const double* p2,
                          Catia4Flavour f)
{
    Bytes b(size, 0);
    put_model_double(b, 32, radius, f);
    for (int k = 0; k < 3; ++k) put_model_double(b, 48 + 8 * k, p1[k], f);
    if (p2 != nullptr)
        for (int k = 0; k < 3; ++k) put_model_double(b, 72 + 8 * k, p2[k], f);
    return b;
}

// The solid "BRACKET": union(subtract(block, bore), sphere). Its history lists the operators
// before their operands (an operator taking the two items after it), so union, subtract, then
// operands 1, 2 and 3: the block, the bore and the sphere.
inline void add_bracket(Catia4Builder& b, const Bracket& m = bracket)
{
    const Catia4Flavour f = b.flavour;
    const std::vector<double> placement = catia4_identity_placement();
    const uint32_t block = catia4_add_primitive(b, CUBOID_STYPE, cuboid_fields(m, f), placement);
    const uint32_t bore = catia4_add_primitive(
        b, CYLINDER_STYPE, round_fields(96, m.bore_radius, m.bore_from, m.bore_to, f), placement);
    const uint32_t sphere = catia4_add_primitive(
        b, SPHERE_STYPE, round_fields(72, m.sphere_radius, m.sphere_centre, nullptr, f), placement);
    Catia4HistorySolid solid;
    solid.items = {catia4_history_operator(HISTORY_UNION),
                   catia4_history_operator(HISTORY_SUBTRACT), 1, 2, 3};
    solid.operand_entries = {catia4_entry_of(b, block), catia4_entry_of(b, bore),
                             catia4_entry_of(b, sphere)};
    solid.ident = "BRACKET";
    catia4_add_history_solid(b, solid);
}

inline std::string write_bracket_model(const program_test::Scratch& s, const std::string& name)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    add_bracket(b);
    const std::string path = s.path(name);
    catia4_write_file(path, catia4_file_bytes({catia4_structure(b)}));
    return path;
}

// ---------------------------------------------------------------- the plate of form features

// "PLATE": a block 100 x 100 x 20 from the origin, less a cylinder of radius 5 about (80, 50)
// limited by the block's top and bottom faces (a V4 "until"), with a fillet of radius 2 on the
// edge from (0, 0, 20) to (100, 0, 20) between the top face and the front face y = 0. The V4
// history has no instance operation: the hole stays one.
struct Plate {
    double lengths[3] = {100, 100, 20};
    double hole_radius = 5, hole_top[3] = {80, 50, 20}, hole_bottom[3] = {80, 50, 0};
    double fillet_radius = 2;
    bool local_solids = true; // the smart solid's ring of local solids, where fillets find faces
};
constexpr Plate plate{};

// The block less the hole, less the fillet's (1 - pi/4) r^2 section along the 100 mm edge.
constexpr double PLATE_VOLUME = 200000 - 500 * PI - (1 - PI / 4) * 4 * 100;

// Secondary types of the feature primitives (type byte 255) and the pick types they hold.
enum Feature_Stype { FILLET_STYPE = 26, UNTIL_STYPE = 36 };
enum Pick_Type { PICK_EDGE_FACE = 2, PICK_LIMIT_FACE = 4 };
constexpr int FEATURE_BYTE = 255, SUB_SOLID_BYTE = 254, MARK_STYPE = 2;
// A sub-record no reader looks for: a record of the ring that holds nothing else.
constexpr int RING_RECORD = 250;
constexpr int NOT_SHOWN = 0x80; // entry flags: coloured, the shown bit clear

// A face on the surface bounded by one loop of edges, with its box; not shown, as the faces of a
// solid's local solids are no geometry of their own.
inline uint32_t plate_face(Catia4Builder& b, uint32_t surface, const std::vector<uint32_t>& loop,
                           const double box[6])
{
    Catia4Entry base;
    base.type = 200; // an entry that is no member
    base.links = {0, 0, catia4_entry_of(b, surface)};
    const uint32_t holder = catia4_new_entry(b, catia4_entry_units(base));
    put_index_entry(b.index, holder, base);
    Catia4Entry face;
    face.type = 6;
    face.flags = NOT_SHOWN;
    face.links = {holder};
    for (uint32_t e : loop) face.links.push_back(catia4_entry_of(b, e));
    Bytes box180(32, 0);
    for (int i = 0; i < 6; ++i)
        put_model_single(box180, 8 + 4 * i, static_cast<float>(box[i]), b.flavour);
    return catia4_add_element(
        b, face, {{2, catia4_face_loops({static_cast<int>(loop.size())})}, {180, box180}});
}

// The faces of a block from the origin: bottom, top, front (y = 0), back, left (x = 0), right;
// each on a plane of its own with its box (sub-record 180), its edges on lines shared with its
// neighbours.
enum Block_Face { BOTTOM_FACE, TOP_FACE, FRONT_FACE, BACK_FACE, LEFT_FACE, RIGHT_FACE };
inline std::vector<uint32_t> block_faces(Brep_Model& m, const double lengths[3])
{
    std::vector<uint32_t> faces;
    for (Frame f : unit_cube_frames()) {
        double lu = 0, lv = 0, box[6];
        for (int c = 0; c < 3; ++c) {
            f.o[c] *= lengths[c];
            lu += std::abs(f.u[c]) * lengths[c];
            lv += std::abs(f.v[c]) * lengths[c];
        }
        for (int c = 0; c < 3; ++c) {
            const double a = f.o[c], b = f.o[c] + lu * f.u[c] + lv * f.v[c];
            box[2 * c] = std::min(a, b);
            box[2 * c + 1] = std::max(a, b);
        }
        const std::vector<Uv> corners = {{0, 0}, {lu, 0}, {lu, lv}, {0, lv}};
        std::vector<uint32_t> loop;
        for (size_t k = 0; k < corners.size(); ++k)
            loop.push_back(m.edge(f, corners[k], corners[(k + 1) % corners.size()]));
        faces.push_back(plate_face(m.b, m.plane(f), loop, box));
    }
    return faces;
}

// A history sub-record (11) of the items: its count, then the items.
inline Bytes history_items(const std::vector<int>& items)
{
    Bytes d;
    put_be16(d, 0, static_cast<int>(items.size()) + 1);
    for (size_t i = 0; i < items.size(); ++i) put_be16(d, 2 * (i + 1), items[i]);
    return d;
}

// A feature primitive with its placement (the identity), its sub-records, and the elements its
// extra pointers name (extra pointer k + 1 the k-th; 0 none).
inline uint32_t feature_primitive(Catia4Builder& b, int stype, std::vector<Catia4SubRecord> subs,
                                  const std::vector<uint32_t>& extras)
{
    subs.insert(subs.begin(), {2, model_doubles(catia4_identity_placement(), b.flavour)});
    const uint32_t n =
        smart_seed::with_pointers(b, FEATURE_BYTE, stype, static_cast<int>(extras.size()), subs);
    for (size_t k = 0; k < extras.size(); ++k)
        if (extras[k] != 0) smart_seed::extra(b, n, static_cast<int>(k) + 1, extras[k]);
    return n;
}

// Sub-record 14 of a fillet: one constraint of one plain record of the radius.
inline Bytes fillet_values(double radius, Catia4Flavour f)
{
    Bytes d(64, 0);
    put_be32(d, 20, 1); // constraints
    put_be16(d, 26, 1); // records of the first
    put_be16(d, 34, 1); // its code: a constant radius
    put_model_double(d, 56, radius, f);
    return d;
}

// A fillet on the edges between one face and each of the others: pair k (from 1) picks the
// first face through reference -1 and its other face through -(k + 1). Picks name faces through
// extra pointers, reference -k the pointer 2k; the odd pointers stay empty.
struct Edge_Face_Picks {
    Bytes table;                  // sub-record 224
    std::vector<uint32_t> extras; // the primitive's extra pointers, from the first
};
inline Edge_Face_Picks edge_face_picks(uint32_t common, const std::vector<uint32_t>& others)
{
    std::vector<std::array<int, 3>> entries;
    Edge_Face_Picks p;
    p.extras = {0, common};
    for (size_t k = 0; k < others.size(); ++k) {
        const int pick = static_cast<int>(k) + 1;
        entries.push_back({PICK_EDGE_FACE, pick, -1});
        entries.push_back({PICK_EDGE_FACE, pick, -(pick + 1)});
        p.extras.insert(p.extras.end(), {0, others[k]});
    }
    p.table = smart_seed::pick_table(entries);
    return p;
}

// The ring of a smart solid, where fillets find the faces of their edges: a head, one local
// solid of the faces whose history is the steps given, and the mark, each holding a record of
// its own.
struct Smart_Ring {
    uint32_t head = 0, mark = 0;
};
inline Smart_Ring add_smart_ring(Catia4Builder& b, const std::vector<uint32_t>& faces,
                                 const std::vector<int>& steps)
{
    const uint32_t sub =
        smart_seed::with_pointers(b, SUB_SOLID_BYTE, 0, 2 + static_cast<int>(faces.size()));
    for (size_t i = 0; i < faces.size(); ++i)
        smart_seed::extra(b, sub, 3 + static_cast<int>(i), faces[i]);
    const uint32_t local =
        smart_seed::with_pointers(b, SUB_SOLID_BYTE, 0, 3, {{11, history_items(steps)}});
    smart_seed::extra(b, local, 3, sub);
    Smart_Ring ring;
    ring.mark =
        smart_seed::with_pointers(b, SUB_SOLID_BYTE, MARK_STYPE, 2, {{RING_RECORD, Bytes(8, 0)}});
    ring.head = smart_seed::with_pointers(b, SUB_SOLID_BYTE, 0, 2, {{RING_RECORD, Bytes(8, 0)}});
    // Extra pointer 2 chains the ring's continuation records: head, local solid, mark.
    smart_seed::extra(b, ring.head, 2, local);
    smart_seed::extra(b, local, 2, ring.mark);
    return ring;
}

// The history solid, made smart by the ring when one is given: its volume entry (extra pointer
// 1) the mark, its link 11 (extra pointer 2) the ring's head.
inline void add_smart_solid(Catia4Builder& b, Catia4HistorySolid solid, const Smart_Ring* ring)
{
    if (ring != nullptr) solid.volume_entry = catia4_entry_of(b, ring->mark);
    const uint32_t made = catia4_add_history_solid(b, solid);
    if (ring != nullptr) smart_seed::extra(b, made, 2, ring->head);
}

// The smart solid "PLATE": fillet(subtract(block, until(cylinder, limits)), fillet picks). Its
// mark and ring hold one local solid, the result of the subtraction, whose faces the fillet's
// edge is searched among.
inline void add_plate(Catia4Builder& b, const Plate& p = plate)
{
    const Catia4Flavour f = b.flavour;
    Brep_Model m(b);
    const std::vector<uint32_t> faces = block_faces(m, p.lengths);
    const uint32_t bottom = faces[BOTTOM_FACE], top = faces[TOP_FACE], front = faces[FRONT_FACE];
    const std::vector<double> placement = catia4_identity_placement();
    const double centre[3] = {p.lengths[0] / 2, p.lengths[1] / 2, p.lengths[2] / 2};
    Bytes block_fields(128, 0);
    for (int k = 0; k < 3; ++k) {
        put_model_double(block_fields, 24 + 8 * k, centre[k], f);
        put_model_double(block_fields, 48 + 32 * k, p.lengths[k], f); // edge k along axis k
    }
    const uint32_t block = catia4_add_primitive(b, CUBOID_STYPE, block_fields, placement);
    const uint32_t cylinder = catia4_add_primitive(
        b, CYLINDER_STYPE, round_fields(96, p.hole_radius, p.hole_top, p.hole_bottom, f),
        placement);
    const uint32_t until = feature_primitive(
        b, UNTIL_STYPE,
        {{224, smart_seed::pick_table({{PICK_LIMIT_FACE, 1, -1}, {PICK_LIMIT_FACE, 2, -2}})}},
        {0, top, 0, bottom});
    const Edge_Face_Picks picks = edge_face_picks(top, {front});
    const uint32_t fillet = feature_primitive(
        b, FILLET_STYPE, {{224, picks.table}, {14, fillet_values(p.fillet_radius, f)}},
        picks.extras);
    const int U = catia4_history_operator(HISTORY_UNTIL),
              S = catia4_history_operator(HISTORY_SUBTRACT),
              F = catia4_history_operator(HISTORY_FILLET);
    // The local solid after the subtraction: its history the solid's first two steps.
    const Smart_Ring ring = add_smart_ring(b, faces, {S, 1, U, 2, 3});
    Catia4HistorySolid solid;
    solid.items = {F, S, 1, U, 2, 3, 4};
    solid.operand_entries = {catia4_entry_of(b, block), catia4_entry_of(b, cylinder),
                             catia4_entry_of(b, until), catia4_entry_of(b, fillet)};
    solid.ident = "PLATE";
    add_smart_solid(b, solid, p.local_solids ? &ring : nullptr);
}

inline std::string write_plate_model(const program_test::Scratch& s, const std::string& name,
                                     const Plate& p = plate)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    add_plate(b, p);
    const std::string path = s.path(name);
    catia4_write_file(path, catia4_file_bytes({catia4_structure(b)}));
    return path;
}

// ---------------------------------------------------------------- the rounded bored block

// "ROUNDED": the bracket's block less its bore (a plain subtraction, the bore running 5 mm past
// both faces), with a fillet of radius 2 on the four edges of the top face, as a smart solid:
// fillet(subtract(block, bore), picks of the top face with the front, back, left and right
// faces). The bore keeps 15 mm or more from every side face, so it meets no fillet.
constexpr double ROUNDED_FILLET_RADIUS = 2;
constexpr double ROUNDED_BLOCK_LENGTHS[3] = {100, 50, 20};

// Each fillet takes (1 - pi/4) r^2 along its edge (100 + 50 + 100 + 50 mm); at each of the four
// corners the two fillets take the same piece, the integral over the depth t in [0, r] of
// (r - sqrt(r^2 - t^2))^2, i.e. (5/3 - pi/2) r^3, which is taken once only.
constexpr double ROUNDED_VOLUME =
    BRACKET_VOLUME - (1 - PI / 4) * ROUNDED_FILLET_RADIUS * ROUNDED_FILLET_RADIUS * 300 +
    4 * (5.0 / 3 - PI / 2) * ROUNDED_FILLET_RADIUS * ROUNDED_FILLET_RADIUS * ROUNDED_FILLET_RADIUS;

inline void add_rounded_block(Catia4Builder& b)
{
    const Catia4Flavour f = b.flavour;
    Brep_Model m(b);
    const std::vector<uint32_t> faces = block_faces(m, ROUNDED_BLOCK_LENGTHS);
    const std::vector<double> placement = catia4_identity_placement();
    const uint32_t block =
        catia4_add_primitive(b, CUBOID_STYPE, cuboid_fields(bracket, f), placement);
    const uint32_t bore = catia4_add_primitive(
        b, CYLINDER_STYPE,
        round_fields(96, bracket.bore_radius, bracket.bore_from, bracket.bore_to, f), placement);
    const Edge_Face_Picks picks =
        edge_face_picks(faces[TOP_FACE],
                        {faces[FRONT_FACE], faces[BACK_FACE], faces[LEFT_FACE], faces[RIGHT_FACE]});
    const uint32_t fillet = feature_primitive(
        b, FILLET_STYPE, {{224, picks.table}, {14, fillet_values(ROUNDED_FILLET_RADIUS, f)}},
        picks.extras);
    const int S = catia4_history_operator(HISTORY_SUBTRACT),
              F = catia4_history_operator(HISTORY_FILLET);
    const Smart_Ring ring = add_smart_ring(b, faces, {S, 1, 2});
    Catia4HistorySolid solid;
    solid.items = {F, S, 1, 2, 3};
    solid.operand_entries = {catia4_entry_of(b, block), catia4_entry_of(b, bore),
                             catia4_entry_of(b, fillet)};
    solid.ident = "ROUNDED";
    add_smart_solid(b, solid, &ring);
}

inline std::string write_rounded_block_model(const program_test::Scratch& s,
                                             const std::string& name)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    add_rounded_block(b);
    const std::string path = s.path(name);
    catia4_write_file(path, catia4_file_bytes({catia4_structure(b)}));
    return path;
}

} // namespace host_csg_models
