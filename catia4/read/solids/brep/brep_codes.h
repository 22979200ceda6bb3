// The numbers of the CATIA V4 B-rep readers, each named once: their
// statuses, the debug levels that turn their traces on, their tolerances in
// millimetres and the limits of their walks.
#pragma once

// Statuses of the face reader and of the readers above it.
enum Brep_Read_Status : int {
    BREP_OK = 0,
    FACE_FAILED = -100,     // the face's geometry stays as standalone entities
    FACE_NO_MEMORY = -5000, // ends the whole read
    FACE_READ_ERROR = -1,   // a slot or record could not be made
    SURFACE_INFO_FAILED = -3,
    SURFACE_NOT_READ = -4, // also: the base surface not identified
    SURFACE_NOT_PLANE_OR_SURFACE = -5,
    SURFACE_NOT_CONVERTED = -6,
    EDGE_MEMBER_FAILED = -7,
    EDGE_MEMBER_NOT_EDGE = -8,
    EDGE_INFO_FAILED = -9,
    EDGE_NOT_EDGE = -10,
    CURVE_NOT_SUPPORTED = -11,
    CURVE_NOT_READ = -12,
    EDGE_NOT_READ = -13,
    SKIN_FACE_INFO_FAILED = -19,
    SKIN_MEMBER_NOT_FACE = -20,
    VOLUME_OPEN_AFTER_FACE_FAILURE = -2,
    READER_STATUS_OFFSET = 100, // a face status passed up by a volume or skin reader, less this
};

// Positive statuses of the volume reader: the volume kept as an open solid.
enum Volume_Check_Status : int {
    VOLUME_TOPOLOGY_FAILED = 1,
    VOLUME_SHELLS_FAILED = 2,
    VOLUME_SHELL_DATA_FAILED = 3,
    VOLUME_ORIENTATION_FAILED = 4,
};

// Debug levels of the B-rep readers.
enum Brep_Debug_Level : int {
    BREP_DEBUG_TRACE = 4,       // the readers' routine traces
    BREP_DEBUG_FACE = 5,        // the face reader's steps
    BREP_DEBUG_EDGE_CHECK = 15, // the face domain edge checking
    BREP_DEBUG_FACE_TRACE = 20, // the face reader's entry
    BREP_DEBUG_FEATURES = 21,   // feature traces and face feature attributes
    BREP_DEBUG_FACE_SORT = 100, // face sort conflicts become warnings
    BREP_DEBUG_KEEP_PARTIAL =
        200, // a partial degeneracy neither stops the check nor marks the read
};

// Attribute codes the B-rep readers write besides those of the store.
constexpr int BREP_ATTR_CREATED_CODE = 12407;
constexpr const char* BREP_ATTR_CREATED_NAME = "CREATED";
constexpr const char* BREP_CREATED_TEXT = "CATIA READ";
constexpr int BREP_ATTR_PDEGEN_CODE = 200108;
constexpr const char* BREP_ATTR_PDEGEN_NAME = "PDEGEN";

// Limits of the member walks.
constexpr int MEMBER_WALK_STEPS = 50000;
// The value buffer of a face and its surface, in 8-byte values.
constexpr int FACE_VALUE_BUFFER = 5000;
