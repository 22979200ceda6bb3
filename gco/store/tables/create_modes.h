// The mode codes of the store's create_* and modify_* functions. Each kind has a band of its own
// (100 point, 200 conic ... 3700 composite curve); the digits within the band choose a variant.
// Modes 0 and -1 give every kind its empty and its default record.
#pragma once

enum Gco_Create_Mode {
    GCO_MODE_EMPTY = 0,
    GCO_MODE_DEFAULT = -1,

    GCO_POINT_XYZ = 100,   // x, y, z
    GCO_POINT_ARRAY = 101, // const double *

    GCO_CONIC_ARC = 200,
    GCO_CONIC_ELLIPSE = 204,
    GCO_CONIC_HYPERBOLA = 206,
    GCO_CONIC_PARABOLA = 208,

    // Section codes of create_string's list.
    GCO_STRING_POINTS = 300,        // n, then 3n doubles
    GCO_STRING_POINT_ARRAY = 301,   // n, const double *
    GCO_STRING_SEGMENT = 302,       // 6 doubles
    GCO_STRING_SEGMENT_ARRAY = 303, // const double * (6)
    GCO_STRING_END = 304,
    // Modes of modify_string.
    GCO_STRING_APPEND = 1,
    GCO_STRING_REPLACE = 61,

    GCO_TEXT_FULL = 500,

    GCO_HEADER_FULL = 600,
    GCO_HEADER_TYPE = 601,

    GCO_PCURVE_BSPLINE = 700,
    GCO_PCURVE_BEZIER = 701,
    GCO_PCURVE_NURBS = 702,

    GCO_PSURFACE_BSPLINE = 800,
    GCO_PSURFACE_BEZIER = 801,
    GCO_PSURFACE_NURBS = 802,

    GCO_DESIGN_FULL = 900,
    GCO_TCYLINDER_FULL = 1100,
    GCO_GENERATOR_COPY = 1200,
    GCO_SREVOLUTION_FULL = 1300,
    GCO_RSURFACE_FULL = 1400,

    GCO_RELATIONS_TRIPLES = 1700,
    GCO_RELATIONS_COPY = 1701,
    GCO_RELATIONS_SHARED = 1703,
    // Modes of modify_relations besides '='.
    GCO_RELATIONS_APPEND_LIST = 999,
    GCO_RELATIONS_APPEND_ONE = 1001,

    GCO_ESPACE_FULL = 1800,

    GCO_DRAWING_FULL = 1000,
    GCO_VIEW_FULL = 1600,   // without draw data; -1 display parameters
    GCO_VIEW_PLACED = 1601, // with draw data; -1 display parameters
    GCO_VIEW_PARMS = 1602,  // with draw data, display parameters and view kind
    GCO_VIEW3D_FRAME = 3401,
    GCO_VIEW3D_VARIABLE = 3402,
    GCO_VIEW3D_FULL = 3403,

    GCO_ATTRIBUTES_VALUES = 1900,
    GCO_ATTRIBUTES_COPY = 1901,
    GCO_ATTRIBUTES_ARRAYS = 1902,

    GCO_FACE_FULL = 2100,
    GCO_EDGE_FULL = 2200,
    GCO_VERTEX_FULL = 2300,
    GCO_BSOLID_FULL = 2400,
    GCO_PLANE_FULL = 2500,

    GCO_DETAIL_MEMBERS = 2700,
    GCO_GROUP_MEMBERS = 2701,
    GCO_GROUP_EMPTY = 2,
    GCO_GROUP_DEFAULT = -2,
    GCO_DITTO_FULL = 2710,

    // Feature primitives, their feature information, contours and fillet records.
    GCO_FEATURE_FULL = 2600,
    GCO_CSOL_FULL = 2800,

    GCO_FSOL_SIZES = 2851,
    GCO_FSOL2_SIZES = 2861,
    GCO_CST_FULL = 2900,

    GCO_CYLINDER_FULL = 3000,
    GCO_CONE_FULL = 3100,
    GCO_SPHERE_FULL = 3200,
    GCO_TORUS_FULL = 3300,
    GCO_SKETCH_FULL = 3400,
    GCO_CONSTRAINT_FULL = 3500, // constraints and their geometry
    GCO_EXPRESSION_FULL = 3600,
    // The analytic surfaces' point-only modes are their full mode + 2.
    GCO_ANALYTIC_POINT_ONLY = 2,

    GCO_MATERIAL_COPIES = 3501,
    GCO_MATERIAL_TAKES = 3502,
    GCO_PARAMETER_VALUES = 3601,
    GCO_PARAMETER_COPY = 3602,

    GCO_COMP_CRV_FULL = 3700,
};

// Modes of create_dimension2.
enum Gco_Dim2_Create_Mode {
    GCO_DIM2_LINEAR_STYLED = -2, // linear, an appearance with the styled value format
    GCO_DIM2_LINEAR = -1,        // linear, no appearance
    GCO_DIM2_EMPTY = 0,          // undefined kind, no appearance
    GCO_DIM2_BLANK_STYLED = 1,   // undefined kind, an appearance with a blank value format
};
