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
