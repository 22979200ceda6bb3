// Attribute codes, names and marks that the model transforms, scaling and extents read or
// rewrite, named once.
#pragma once

#include <cstdint>

#include "gco/attributes/output_prep.h" // GCO_ATTR_FACET_POINT_CODE, GCO_USAGE_TRANSFORMED, GCO_USAGE_USED

// Values of a surface-check point (GCO_ATTR_FACET_POINT_CODE): x, y, z, u, v.
constexpr int GCO_FACET_POINT_VALUES = 5;

// Mass properties: volume, area, centre of gravity x, y, z.
constexpr int32_t GCO_ATTR_MPROPS_CODE = 80001;
constexpr const char* GCO_ATTR_MPROPS_NAME = "MPROPS";
constexpr int GCO_MPROPS_VALUES = 5;

// Placement of a design or ditto: value 0 kept, values 1 to 12 a Transform4x3 (rows, then the
// offset row at values 10 to 12).
constexpr int32_t GCO_ATTR_PLACEMENT_CODE = 44445;
constexpr int GCO_PLACEMENT_VALUES = 13;
constexpr int GCO_PLACEMENT_FIRST = 1;
constexpr int GCO_PLACEMENT_OFFSET = 10;

// Points and directions of a 3D view: three doubles under the drafting extents code.
constexpr int32_t GCO_ATTR_VIEW_VECTOR_CODE = 444445;
constexpr const char* GCO_VIEW_CAMERA_TARGET = "CAMERA_TARGET";
constexpr const char* GCO_VIEW_CLIP_PLANE_ORG = "CLIP_PLANE_ORG";
constexpr const char* GCO_VIEW_CLIP_PLANE_NORM = "CLIP_PLANE_NORM";
constexpr const char* GCO_VIEW_CAMERA_POSITION = "CAMERA_POSITION";
// A 3D view's camera magnification and field-of-view angle: one double each.
constexpr int32_t GCO_ATTR_VIEW_MAGNIFICATION_CODE = 30306;
constexpr int32_t GCO_ATTR_VIEW_ANGLE_CODE = 30307;

// An integer attribute that keeps an entity out of the extents in skip mode.
constexpr int32_t GCO_ATTR_EXTENTS_SKIP_CODE = 30318;

// Partial degeneracy mark the CATIA V4 reader puts on a psurface (one integer): a whole
// boundary span collapsed (5), or collapsed over part of a side (6, split after the read).
constexpr int32_t GCO_ATTR_PDEGEN_CODE = 200108;
constexpr int32_t GCO_PDEGEN_SPAN = 5;
constexpr int32_t GCO_PDEGEN_PARTIAL = 6;

// Kinds of a facetted solid (get_cgr_texture_flag): the share of its point entries that are
// positions is one, a half or a third.
enum Fsol_Kind { FSOL_PLAIN = 0, FSOL_CGR = 1, FSOL_TEXTURE = 2 };

// Usage mark of a top-level entity; members of groups carry GCO_USAGE_USED, and
// GCO_USAGE_TRANSFORMED while a detail transform runs.
constexpr char GCO_USAGE_TOP = 'n';
