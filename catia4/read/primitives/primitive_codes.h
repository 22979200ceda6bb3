// Statuses and switches of the CSG primitive readers besides those of the
// records they read.
#pragma once

enum Catia4_Primitive_Status : int {
    PRIMITIVE_FAILED = -1,     // the caller reports it as unsupported
    PRIMITIVE_NOT_PLACED = -2, // what it read could not be carried by its placement
    PRIMITIVE_FACE_FAILED = -15,
    PRIMITIVE_TYPE_REFUSED = -19,
};

// The debug level of the feature traces ("<FEAT> ...").
constexpr int PRIMITIVE_FEATURE_DEBUG = 21;

// Element type codes a primitive may designate.
enum Catia4_Designated_Type : int {
    DESIGNATED_PLANE = 4,
    DESIGNATED_SURFACE = 5,
    DESIGNATED_FACE = 6,
    DESIGNATED_SOLID = 7,
    DESIGNATED_SKIN = 13,
};
