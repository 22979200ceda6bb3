// The rendered GD&T reader's pieces (RD_GDT_stroke_info_UG itself is declared in
// nx/read/pmi/pmi_readers.h): which display instances each tolerance type is shown by, the
// merge of the rendered entities that lie in one plane, and the conics a render carries turned
// into entities of their own.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Conic;
struct GCO_Data;
struct GCO_Dimension2;
struct GCO_Dim2_Graphics;

// NX tolerance types the rendered reader tells apart that nx_uf_gdt.h does not name.
constexpr int GDT_TYPE_CYLINDRICAL_TARGET = 10;
constexpr int GDT_TYPE_WALL_THICKNESS = 11;
constexpr int GDT_TYPE_DEPTH_TOLERANCE = 12;
// No display instance is asked for the type.
constexpr int GDT_INSTANCE_NONE = -1;

// Two orient matrices (nine values) differ when any pair of elements does by more than this;
// two planes of one orientation are one plane when their origins' z differ by no more.
constexpr double GDT_ORIENT_TOL = 1e-5;
constexpr double GDT_PLANE_Z_TOL = 1e-4;

// The size requirement of a type list: -1 with a geometric tolerance, 1 without one but with a
// size tolerance or directed dimension, else 0. The target area requirement: 1 when a type is a
// circular target.
int gdt_stroke_size_requirement(const int* types, int count);
int gdt_stroke_target_area_requirement(const int* types, int count);
// The display instance subtype (GDT_INSTANCE_*) a tolerance type is shown by under the two
// requirements, the first row that fits of: datum identifier; geometric tolerance, any type
// under the size requirement, wall thickness, depth tolerance; circular target, any type under
// the target area requirement; rectangular, cylindrical, line, point target. GDT_INSTANCE_NONE
// for another type.
int gdt_stroke_instance_subtype(int type, int size_req, int target_area_req);

// 1 when any pair of the two matrices' elements differs by more than GDT_ORIENT_TOL, else 0.
int orient_matrices_differ(const double a[9], const double b[9]);
// b's graphics entries moved after a's (a's list grown, or made); b's list freed and its count
// 0. Nothing happens when b has none, a is b, or memory runs out (both unchanged).
void append_dim2_graphics(GCO_Dimension2* a, GCO_Dimension2* b);

// The rendered dimension2 entities of slots first+1 .. *gco_id-1 merged into slot first's when
// all lie in its plane (orient within GDT_ORIENT_TOL, text 0's origin z within GDT_PLANE_Z_TOL):
// their graphics moved to it, with the PMI attributes switch their PMI_POLYLINE_UNICODE texts
// appended to its own after "\x" and its polyline attributes measured again, then removed.
// *gco_id comes back past the last slot still holding an entity (first + 1 when only merged
// dimension2s stood there). Nothing changes with fewer than two entities, a slot first that
// holds no dimension2, or a later dimension2 in another or a parallel plane (an info line).
void gdt_stroke_merge_instances(GCO_Data* slots, int first, int* gco_id);

// A render entry (type render, sub_type conic) holds its conic record, until the rendered
// reader gives it an entity of its own, where other entries hold their symbol list; its
// nsymbols is then 0 (a record is freed with the conic it holds, but not copied while it holds
// one: a copy keeps only the first four bytes). The record held, or null; the record given to
// the entry (which must hold no symbol list).
GCO_Conic* gdt_render_conic(const GCO_Dim2_Graphics* entry);
void gdt_hold_render_conic(GCO_Dim2_Graphics* entry, GCO_Conic* conic);
// Each render conic of the dimension2 entities of slots first .. *gco_id-1 as a conic entity
// (he_id the GD&T object's tag, layer 0, usage 'g') at the next gco id, which the entry's
// dim_conic then names; *gco_id advanced over them. The block is never grown: with no free
// slot below its capacity the entry is dropped with its conic, an error line written and the
// read status set. 0, or -1 when an entity could not be made or had no room.
int gdt_stroke_add_render_conics(tag_t tag, GCO_Data* slots, int first, int* gco_id);
