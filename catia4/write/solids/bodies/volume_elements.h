// The volume element (*VOL) over the ordinary copies of a solid's faces, and
// the body elements over their solid copies that the solid element's result
// nodes hold.
#pragma once

#include <cstdint>
#include <vector>

#include "maths/vecmath.h"

constexpr int CATIA_BODY_LIST_KIND = 59; // the body's shell and orientation sub-record

struct Catia_Volume_Input {
    int shells = 0;
    const int* shell_faces = nullptr; // faces per shell, their sum F
    // 2F face elements: the ordinary copies, then the solid copies, shell
    // after shell.
    const int32_t* faces = nullptr;
    const int* orientations = nullptr; // F values of 1 or -1
    const int* colours = nullptr;      // F colour indexes, 0 for none
    Box3 box{};
};

// Kept from the last body written for the solid element's primitive nodes.
struct Catia_Volume_Kept {
    int shells = 0;
    int faces = 0;
    std::vector<int> shell_faces;
};
extern Catia_Volume_Kept catia_volume_kept;

// The face table of the volume record: the shell count and face counts
// padded to whole doublewords, then a halfword per pair of faces from their
// orientations, zeros to the doubleword.
std::vector<unsigned char> volume_face_table_catia(const Catia_Volume_Input& in);

// Writes the volume (not in solide mode 3) and, in the positive solid
// writing modes, one (2) or two (3) bodies. element[0] the volume, [1] and
// [2] the bodies. 0, 1001 / 1002 (identifier), 1, 3, 4, 951-953.
int write_volume_catia(const Catia_Volume_Input& in, int32_t element[3]);
