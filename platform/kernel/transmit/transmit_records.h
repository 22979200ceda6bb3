// The records of a transmit file as read, before they are checked and made
// into entities.
#pragma once

#include "platform/kernel/core/store.h"
#include "platform/kernel/transmit/transmit_geometry.h"
#include "platform/kernel/transmit/transmit_scanner.h"

#include <string>
#include <vector>

namespace kernel {

struct Read_Type {
    std::string name;
    int attrib_class = 0;
    std::vector<int> owners, fields;
};

struct Read_Entity {
    int cls = 0, identifier = 0, geometry = -1, sense = 1, solid = 0;
    int pcurve = -1; // fins: the record of their parameter curve
    double pcurve_first = 0, pcurve_last = 0;
    double tolerance = -1;
    std::vector<Child> children; // indices into the body's entities
};

struct Read_Attribute {
    int entity = 0, type = 0;
    std::vector<int> ints;
    std::vector<double> reals;
    std::vector<std::string> strings;
};

struct Read_Body {
    int type = 0;
    std::vector<Read_Entity> entities;
    std::vector<Read_Attribute> attributes;
};

struct Read_File {
    std::vector<Read_Type> types;
    std::vector<Read_Geometry> geometry;
    std::vector<Read_Body> bodies;
};

// Reads a whole file; false with the scanner's error set.
bool read_file(Scanner& s, Read_File* f);

} // namespace kernel
