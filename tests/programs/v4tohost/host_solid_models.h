// The solid models the v4tohost tests write, and the environment the outside B-rep converter's
// double runs in.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/programs/program_runner.h"
#include "tests/support/catia4/catia4_solid_test_support.h"

// A namespace of their own: the writer has a Converter_Environment of its own.
namespace host_models {

// A cube of side 10 from the origin, a volume of six planar faces.
inline std::string write_cube_model(const program_test::Scratch& s, const std::string& name)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Brep_Model m(b);
    const std::vector<uint32_t> faces = cube_faces(m, 10);
    constexpr int VOLUME = 7;
    const uint32_t volume =
        catia4_add_owner(b, VOLUME, 0, faces,
                         {{59, catia4_volume_faces({static_cast<int>(faces.size())},
                                                   std::vector<int>(faces.size(), 1))}});
    (void)volume;
    const std::string path = s.path(name);
    catia4_write_file(path, catia4_file_bytes({catia4_structure(b)}));
    return path;
}

// Values of a model's stored mass properties (sub-record 13): volume, centre, then area.
struct Stored_Mass {
    double volume, area, centre[3];
};

inline Bytes stored_mass(const Stored_Mass& m, Catia4Flavour flavour)
{
    return catia4_mass_properties(
        {m.volume, m.centre[0], m.centre[1], m.centre[2], 0, 0, 0, 0, 0, 0, m.area}, flavour);
}

// The cube of side 10 at the origin: 1000 mm^3, 600 mm^2, centre (5, 5, 5).
constexpr Stored_Mass cube_mass = {1000, 600, {5, 5, 5}};

// The cube of write_cube_model with its mass properties stored on its volume.
inline std::string write_block_model(const program_test::Scratch& s, const std::string& name)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Brep_Model m(b);
    const std::vector<uint32_t> faces = cube_faces(m, 10);
    constexpr int VOLUME = 7;
    catia4_add_owner(b, VOLUME, 0, faces,
                     {{59, catia4_volume_faces({static_cast<int>(faces.size())},
                                               std::vector<int>(faces.size(), 1))},
                      {13, stored_mass(cube_mass, b.flavour)}});
    const std::string path = s.path(name);
    catia4_write_file(path, catia4_file_bytes({catia4_structure(b)}));
    return path;
}

// The cylinder of radius 5 about (30, 0) from z 0 to 10: 250 pi mm^3, 150 pi mm^2 (its side
// 100 pi, its ends 25 pi each), centre (30, 0, 5).
constexpr double cylinder_pi = 3.141592653589793;
constexpr Stored_Mass cylinder_mass = {250 * cylinder_pi, 150 * cylinder_pi, {30, 0, 5}};

// A solid whose history is one prism primitive sweeping the full circle of radius 5 about
// (30, 0, 0) on the plane z = 0 by 10 along z, with its stored mass properties.
inline void add_cylinder(Catia4Builder& b)
{
    const Catia4Flavour f = b.flavour;
    const uint32_t plane = catia4_add_element(b, catia4_typed_entry(4),
                                              {{2, model_doubles({0, 1, 0, 0, 0, 1, 0, 0, 0}, f)}});
    Catia4Entry arc = catia4_typed_entry(3);
    arc.links = {0, 0, 0, 0, catia4_entry_of(b, plane)}; // link 14: the support plane
    const uint32_t circle = catia4_add_element(
        b, arc, {{2, model_doubles({0, 30, 0, 5, 0, 0, 2 * cylinder_pi}, f)}, {3, Bytes(24, 0)}});
    // Sub-record 14 of a prism: sweep, start and end planes z = 0 and z = 10, the contour's
    // plane z = 0, one domain of one curve.
    constexpr int PRISM = 4;
    Bytes prism(148, 0);
    const double fields[][5] = {
        {24, 0, 0, 1, 0}, {48, 0, 0, 1, 0}, {80, 0, 0, 1, -10}, {112, 0, 0, 1, 0}};
    for (const auto& field : fields)
        for (int k = 0; k < (field[0] == 24 ? 3 : 4); ++k)
            put_model_double(prism, static_cast<size_t>(field[0]) + 8 * k, field[1 + k], f);
    put_be16(prism, 144, 1);
    put_be16(prism, 146, 1);
    const uint32_t primitive = catia4_add_primitive(b, PRISM, prism, catia4_identity_placement(),
                                                    {catia4_entry_of(b, circle)});
    Catia4HistorySolid cylinder;
    cylinder.items = {1};
    cylinder.operand_entries = {catia4_entry_of(b, primitive)};
    cylinder.ident = "CYLINDER";
    cylinder.subs = {{13, stored_mass(cylinder_mass, f)}};
    catia4_add_history_solid(b, cylinder);
}

// The block and the cylinder in one model.
inline std::string write_block_and_cylinder_model(const program_test::Scratch& s,
                                                  const std::string& name)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Brep_Model m(b);
    const std::vector<uint32_t> faces = cube_faces(m, 10);
    constexpr int VOLUME = 7;
    catia4_add_owner(b, VOLUME, 0, faces,
                     {{59, catia4_volume_faces({static_cast<int>(faces.size())},
                                               std::vector<int>(faces.size(), 1))},
                      {13, stored_mass(cube_mass, b.flavour)}});
    add_cylinder(b);
    const std::string path = s.path(name);
    catia4_write_file(path, catia4_file_bytes({catia4_structure(b)}));
    return path;
}

// Points the converter's search at the doubles, the schema folder at the scratch folder (which
// exists) and the temporary files into it.
struct Converter_Environment {
    explicit Converter_Environment(const program_test::Scratch& s)
    {
        setenv("KWC_LOAD_LIB", QUILLON_BINARY_DIR "/tools/doubles", 1);
        setenv("P_SCHEMA", s.dir().c_str(), 1);
        setenv("KWC_TEMP_DIR", s.dir().c_str(), 1);
    }
    ~Converter_Environment()
    {
        unsetenv("KWC_LOAD_LIB");
        unsetenv("P_SCHEMA");
        unsetenv("KWC_TEMP_DIR");
    }
};

} // namespace host_models
