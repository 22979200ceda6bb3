// The solid element over a written volume and its bodies: result nodes that
// hold the bodies, the primitive node that says what the solid came from, and
// the *SOL element itself.
//
// Every element is a Data record (T3) and its Index entry (T5), appended
// one after the other; the entries join element address list 1. Links are
// (kind << 24) | Index address; a link "with use count" also raises the
// linked entry's use count (bytes 34-35). Elements already appended stay
// when a later one fails.
#pragma once

#include <cstdint>
#include <ctime>

#include "catia4/write/solids/bodies/solid_records.h"
#include "maths/vecmath.h"

enum Catia_Solid_Element_Status {
    CATIA_SOLID_ELEMENT_FAILED = 1994, // a node or the solid could not be built or appended
};

// What the volume builder leaves for the solid element.
struct Catia_Solid_Shape {
    int shells = 0;
    const int* shell_faces = nullptr; // faces per shell
    int faces = 0;                    // all shells
    Box3 box{};                       // the solid box
};

struct Catia_Solid_Element_Input {
    int32_t volume = 0; // 0 in solide mode 3
    int32_t body1 = 0;
    int32_t body2 = 0; // 0 in solidv mode 2
    Catia_Solid_Shape shape;
};

// Writes the nodes and the solid element for the current (positive) solid
// writing mode. *solid the solid element number. 0, 1994, or the
// identifier's 1001 / 1002.
int write_solid_element_catia(const Catia_Solid_Element_Input& in, int32_t* solid);

// The local time of the date stamps; tests set a fixed one (null restores
// the clock).
void local_time_catia(std::tm* out);
void set_local_time_catia(const std::tm* fixed);
// "%4d.%03d%02d.%02d.%02d": year, day of the year from 1, hour, minute,
// second; 16 characters and the terminator.
void date_stamp_catia(char stamp[17]);
