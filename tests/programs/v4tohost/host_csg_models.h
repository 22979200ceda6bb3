// The CSG solid model of the v4tohost feature tests: "BRACKET", a block with a bore through its
// thickness, united with a sphere that lies apart from it, as a V4 solid whose history combines
// three analytic primitives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/programs/program_runner.h"
#include "tests/support/catia4/catia4_model_builder.h"

namespace host_csg_models {

// Secondary types of the primitives (type byte 232) and the history's operator codes.
enum Primitive_Stype { CUBOID_STYPE = 3, SPHERE_STYPE = 5, CYLINDER_STYPE = 7 };
enum History_Code { HISTORY_UNION = 1, HISTORY_SUBTRACT = 3 };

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

} // namespace host_csg_models
