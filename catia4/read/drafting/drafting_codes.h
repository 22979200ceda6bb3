// The numbers of the drafting reader, each named once: the debug levels of its
// traces, the statuses of its queries, the sub-records and Index bytes it
// reads, and the codes of the neutral records it fills that the store does not
// name.
#pragma once

// Each class of traces is written when the debug level equals its level.
enum Drafting_Debug_Level : int {
    DRAFT_DEBUG_DUMPS = 2,   // the dump of each dimension2 the annotation pass makes
    DRAFT_DEBUG_STEPS = 4,   // drafts, views, planes, the annotation pass, texts, visibility
    DRAFT_DEBUG_DIM2 = 10,   // graphic components
    DRAFT_DEBUG_DETAIL = 20, // notes, 3D texts, areas, the dumps around an instance transform
    DRAFT_DEBUG_INNER = 25,  // the inner traces of dittos, symbols and the equivalent view
};

// Statuses of the drafting queries besides those of reader_codes.h.
enum Drafting_Status : int {
    DRAFT_DIM_UNKNOWN_TYPE = 5063,  // a dimension of unknown secondary type
    DRAFT_DIM_NOT_CONVERTED = 5064, // a dimension kind that is not converted
    DRAFT_NO_PLANE = 1,             // a plane search that found no plane to try
    DRAFT_FAILED = -1,              // a reader's failure
};

// Sub-records the drafting reader reads besides those of reader_codes.h.
enum Drafting_Subrecord : int {
    DRAFT_SUB_PLANES = 9,           // the background planes of a workspace
    DRAFT_SUB_SUPPRESSED = 42,      // the suppressed members of a symbol instance
    DRAFT_SUB_VISIBILITY = 44,      // per-view visibility
    DRAFT_SUB_DRAFTING_DEFAULTS = 2 // of the misc1 record of kind 1
};
constexpr int DRAFT_MISC_DEFAULTS_KIND = 1;

// The realm option: 231097 keeps annotations in their views, 0 moves them
// onto the drawing.
constexpr int DIM_VIEW_REALM = 231097;
constexpr int DIM_DRAW_REALM = 0;
// How read_ann_gco places what it reads.
enum Dim_Realm_Mode : int {
    DIM_REALM_VIEW = 0,
    DIM_REALM_DRAW = 1,
    DIM_REALM_MEMBER = -1, // a member of a draw ditto or draw symbol
};

// The set_draft values (the driver's drafting level).
enum Set_Draft : int { SET_DRAFT_LISTED = 1, SET_DRAFT_ALL = 2 };

// Plot types of a graphic component.
enum Plot_Type : int { PLOT_LINEAR = 1, PLOT_CIRCULAR = 2 };
// Line textures of the model.
constexpr int TEXTURE_SOLID = 1;
// Symbol locations on their graphic.
constexpr int TERM_LOCATION_START = 1;
// Colour source of the COLOUR attributes the drafting reader adds.
constexpr int DRAFT_COLOUR_SOURCE = 100;
// Text block codes: a simple text, placed by angle relative to the view.
constexpr int DIM2_TEXT_SIMPLE = 0;
constexpr int DIM2_TEXT_BY_ANGLE = 3;
constexpr int DIM2_DENSITY_SPECIFIED = 0;
// Dimension2 kinds the drafting reader makes that the store does not name.
constexpr int DIM2_ARROW = 21;

// The attribute rows of drafting.
constexpr int ATTR_CODE_ENT_VIS = 2;
constexpr int ATTR_CODE_DSYM = 11001;
