// The transmit file: the layer's own text format. Lines of blank-separated
// words; reals in round-trip precision; every count comes before its items.
//
//   QUILLON-KERNEL-TRANSMIT 1
//   types N                      then N lines: T <name> <class> <n> owners <n> fields
//   geometry N                   then N lines: G <kind> <values...>
//   bodies N                     then per body:
//     body <type> <nentities>    then nentities lines:
//       E <class> <identifier> <geometry> <sense> <tolerance> <solid>
//         <pcurve> <first> <last> <n> (<child> <sense>)...
//     attributes <n>             then n lines:
//       A <entity> <type> <n> ints <n> reals <n> (<length>:<characters>)...
//   end
//
// Names and strings are written as <length>:<characters> (any characters).
// Geometry refers to earlier geometry lines by number (from 0), entities to
// the entities of their body by number (from 0), -1 for none; the first
// entity of a body is the body itself. A fin may name the sp-curve record of
// its edge's curve in its face's surface, with the range it uses.
#pragma once

namespace kernel {

constexpr const char* transmit_magic = "QUILLON-KERNEL-TRANSMIT";
constexpr int transmit_version = 1;

// The geometry kinds of G lines.
enum class Geom_Record : int {
    point = 1,     // x y z
    line = 2,      // location, direction
    circle = 3,    // location, axis, x direction, radius
    ellipse = 4,   // location, axis, x direction, major radius, minor radius
    bcurve = 5,    // dimension order count, count x dimension reals, count + order knots
    trimmed = 6,   // basis, first, last (a curve or sp-curve)
    plane = 7,     // location, axis, x direction
    cylinder = 8,  // location, axis, x direction, radius
    cone = 9,      // location, axis, x direction, radius, half angle
    sphere = 10,   // location, axis, x direction, radius
    torus = 11,    // location, axis, x direction, major radius, minor radius
    bsurface = 12, // dimension order_u order_v count_u count_v, points, knots u, knots v
    swung = 13,    // basis curve, axis location, axis direction
    swept = 14,    // basis curve, direction
    bounded = 15,  // basis surface, u1 u2 v1 v2
    offset = 16,   // basis surface, distance
    spcurve = 17,  // surface, dimension order count, count x dimension reals, count + order knots
};

// Most items a file may give for one count (a guard: counts are checked
// against what remains of the file as well).
constexpr long transmit_max_count = 10000000;

} // namespace kernel
