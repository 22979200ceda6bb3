// The outside reference of the NX stand-in's parts: a loaded part's points, lines, arcs, splines,
// sheets and solids as an Open CASCADE XCAF document (names, layers), written as STEP AP242 and read
// back with Open CASCADE's own reader. What the read-back holds is compared with what the part
// holds.
#pragma once

#include <string>
#include <vector>

#include "platform/nx/nx_tokens.h"

namespace xcaf_reference {

enum class Kind { point, line, arc, spline, sheet, solid };

struct Item {
    Kind kind = Kind::point;
    tag_t object = NULL_TAG; // the part's object (its shape is made from it), 0 when read back
    std::string name;
    std::vector<std::string> layers;
    double points[6] = {0, 0, 0, 0, 0, 0}; // a point's place, or a curve's two ends
    double radius = 0;                     // an arc's
    int poles = 0, degree = 0;             // a spline's
    double area = 0;                       // a sheet's, in the part's units squared
    double volume = 0; // a solid's, in the part's units cubed; its centre in points[0..2]
};

// The kind's word in reports: "point", "line", "arc", "spline", "sheet", "solid".
const char* kind_name(Kind kind);
// One line of an item for reports and comparisons: "<name> <kind> <layers joined by ,>" and
// the place of a point or a curve's ends, then " r <radius>" for an arc, " poles <n> degree
// <d>" for a spline, a sheet's " area <a>" in place of any coordinates, a solid's " volume <v>
// centre <x> <y> <z>"; numbers as a
// stream prints them, each rounded to 1e-6.
std::string item_line(const Item& item);
// The part's points, lines, arcs, splines, sheets and solids as Items (the part's own view, for the
// comparison). A curve's ends are its end points; a sheet's area is Open CASCADE's of its
// kernel body's shape.
std::vector<Item> part_items(tag_t part);
// Writes the items through XCAF as STEP AP242 to the path and reads the file back into Items;
// the part of the items stays loaded meanwhile (arcs, splines and sheets are made from their
// objects). False with the reason when a step fails.
bool step_round_trip(const std::vector<Item>& items, const std::string& path,
                     std::vector<Item>* read_back, std::string* error);

// One child part occurrence of an assembly: its 4x4 (rows, the translation in the last column,
// the part's units) and the items of its part.
struct Component {
    double transform[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    std::vector<Item> items;
};
// The child part occurrences of the part's root part occurrence, in their order, each with its
// part's items (part_items of the loaded child part).
std::vector<Component> part_components(tag_t part);
// The components as an XCAF assembly (each one's items as one prototype shape, placed by its 4x4)
// written as STEP AP242 and read back with Open CASCADE's reader: each component of the read-back
// with its location and its solids (volumes, centres in the prototype's own frame). The parts of
// the components stay loaded meanwhile. False with the reason when a step fails.
bool assembly_step_round_trip(const std::vector<Component>& components, const std::string& path,
                              std::vector<Component>* read_back, std::string* error);
// One line of a component's solid for comparisons: " at <tx> <ty> <tz> volume <v> centre <x> <y>
// <z>", the centre placed by the 4x4; numbers rounded to 1e-6.
std::string placed_solid_line(const Component& component, const Item& solid);

} // namespace xcaf_reference
