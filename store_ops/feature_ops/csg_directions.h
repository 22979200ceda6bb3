// Squaring of the directions that the operands of one CSG solid hold: directions parallel or
// opposite within a tight tolerance become exactly parallel, directions lying almost along a
// coordinate axis become that axis, and directions almost perpendicular to one another become
// exactly perpendicular. The feature rebuild then finds exact relations where the source model
// had them only to rounding.
#pragma once

struct Csg_Operand_Geometry;

// Tolerances of the squaring.
constexpr double CSG_AXIS_COMPONENT_TOL = 1e-10; // a component this small counts as zero
constexpr double CSG_PARALLEL_TOL = 1e-7;        // |d1.d2 -+ 1| below it: parallel or opposite
constexpr double CSG_PERPENDICULAR_TOL = 1e-4;   // |d1.d2| below it: perpendicular

// Squares, in place, the plane normals (doubles 0 to 2 of each plane entry), the axis directions
// (doubles 3 to 5 of each axis entry) and the free directions of count records, taken record by
// record in that order. Points, offsets and radii are not touched. Directions shorter than the
// component tolerance in every coordinate (zero vectors) take no part. Always 0.
int align_csg_directions(Csg_Operand_Geometry* records, int count);
