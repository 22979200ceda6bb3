// Names of the drafting writer: element types and subtypes of its Index
// entries, sub-record types of its Data records, its statuses and the element
// numbers ("jent") its element writers give back.
#pragma once

#include "catia4/write/elements/element_frame.h"

// Index entry byte 4 (element type) of the drafting elements.
enum Catia_Drafting_Type {
    CATIA_TYPE_DRAFT = 0,
    CATIA_TYPE_VIEW = 30,
    CATIA_TYPE_2D_POINT = 80,
    CATIA_TYPE_2D_LINE = 81,
    CATIA_TYPE_2D_CIRCLE = 82,
    CATIA_TYPE_VIEW_AXIS = 83,
    CATIA_TYPE_2D_ELLIPSE = 86,
    CATIA_TYPE_2D_PARABOLA = 87,
    CATIA_TYPE_2D_HYPERBOLA = 88,
    CATIA_TYPE_2D_CURVE = 89,
    CATIA_TYPE_ARROW = 100,
    CATIA_TYPE_LAYER_FILTER = 251
};

// Index entry byte 5 of drafts and views.
enum Catia_Drafting_Subtype {
    CATIA_SUBTYPE_VIEW_NEW_PLANE = 0,
    CATIA_SUBTYPE_VIEW_CURRENT = 128,
    CATIA_SUBTYPE_VIEW_AXIS = 129,
    CATIA_SUBTYPE_DRAFT_WITH_START_PART = 33,
    CATIA_SUBTYPE_DRAFT = 161,
    CATIA_ARROW_SUBTYPE_BASE = 10 // + the arrow kind
};

// Sub-record types beside those of the element frame (identifier, values,
// limits).
enum Catia_Drafting_Subrecord {
    CATIA_SUB_AXIS_LINK = 4,
    CATIA_SUB_VIEW_PARAMETERS = 6,
    CATIA_SUB_PLANE_TABLE = 9,
    CATIA_SUB_VIEW_LAYERS = 21,
    CATIA_SUB_DRAFT_STAMP = 108,
    CATIA_SUB_ARROW_EXTRA = 194
};

// Statuses of the drafting writer.
enum Catia_Drafting_Status {
    CATIA_DRAFTING_OK = 0,
    CATIA_DRAFTING_FAILED = -1,          // another drawing's entity, an unknown kind, no plane
    CATIA_DRAFTING_TOO_SMALL = 100,      // geometry below the smallest length
    CATIA_DRAFTING_RECORD_FAILED = 1994, // a record not built, registered or appended
    CATIA_NOT_A_VIEW = 5014,             // not in the view registry, or the switch failed
    CATIA_NOSHOW_NOT_IN_PLANE = 5041,
    CATIA_NOSHOW_NOT_IN_WORKSPACE = 6
};

// The failures of one drawing (put_drawing_catia)
enum Catia_Drawing_Status {
    CATIA_DRAWING_INVALID = 10001,
    CATIA_DRAWING_NO_DRAFT = 10002,
    CATIA_DRAWING_NO_DRAFT_VIEW = 10003,
    CATIA_DRAWING_NO_CURRENT_VIEW = 10004,
    CATIA_DRAWING_NO_DRAFT_CLIP = 10005,
    CATIA_DRAWING_NO_VIEW = 10006,
    // and of its contents (put_drawing_contents_catia)
    CATIA_DRAWING_NO_VIEW_DISPLAY = 10007,
    CATIA_DRAWING_NO_DRAFT_VIEW_RESET = 10008,
    CATIA_DRAWING_NO_MAIN_VIEW_RESET = 10009
};

// Element numbers given back beside a status.
enum Catia_Jent {
    CATIA_JENT_NOTHING = -2,   // nothing written
    CATIA_JENT_TOO_SMALL = -4, // the geometry was too small to write
    CATIA_JENT_HIDDEN = -5     // a single piece, hidden whole
};

// The named text attribute that gives a drawing entity's symbol name.
constexpr int CATIA_ATTR_SYMBOL_NAME = 11001;

// The writer debug level at which the drafting traces and dumps are written.
constexpr int CATIA_DRAFTING_DEBUG = 20;
