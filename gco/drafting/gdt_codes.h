// Codes of semantic GD&T in the neutral model: characteristics and their symbol characters,
// datum target kinds, zone codes and compartments of a feature control frame, and the relation
// codes that tie an annotation to the model geometry it applies to.
#pragma once

// Characteristic codes: 5001-5014 the characteristics, 5020-5023 the symbols before a size
// value, 5101-5103 the zone shapes.
enum Gdt_Code {
    GDT_FIRST_CHARACTERISTIC = 5001,
    GDT_LAST_CHARACTERISTIC = 5014,
    GDT_SIZE_DIAMETER = 5020,
    GDT_SIZE_DISTANCE = 5021,
    GDT_SIZE_RADIUS = 5022,
    GDT_SIZE_LAST = 5023, // the size symbol 146
    GDT_ZONE_NONE = 5100,
    GDT_ZONE_167 = 5101,
    GDT_ZONE_168 = 5102,
    GDT_ZONE_169 = 5103,
};

// The zone shape characters of a tolerance compartment.
constexpr int ZID_CHAR_ZONE_FIRST = 167;
constexpr int ZID_CHAR_ZONE_LAST = 169;

// Compartments of a split frame text (sub-text index 2, 3, 4); any other code: the tolerance.
enum Gdt_Compartment {
    GDT_PRIMARY_DATUM = 5201,
    GDT_SECONDARY_DATUM = 5202,
    GDT_TERTIARY_DATUM = 5203,
};

// Datum target kinds (sub_type of a datum target); others are built like a point.
enum Datum_Target_Kind {
    TARGET_CIRCLE = 5204,    // one size, a diameter
    TARGET_RECTANGLE = 5205, // two sizes
    TARGET_LINE = 5206,      // two points
    TARGET_POINT = 5207,
};

// Relation codes of annotations.
enum Gdt_Relation {
    REL_DATUM_REFERENCE = 1023, // a datum reference of a frame
    REL_NEXT_FRAME = 1024,      // opens the next frame of a multi-frame control
    REL_APPLIES_TO = 1022,      // an entity the tolerance or datum feature applies to
    REL_GDT_FLAG = 1025,        // flag relation (value 1) asked for by the builder's caller
    REL_DIRECTED_FACE = 1026,   // a face of the directed dimension of a size tolerance
    REL_DATUM_TARGET = 1027,    // a datum target of a datum feature
};
