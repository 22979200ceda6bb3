// Rewrites of the neutral model before anything reaches NX: text sizes scaled, planar
// four-point surfaces made planes, transformed CSG operands moved into dittos, details given
// unique names; and the entity and layer mask test every writer pass applies.
#pragma once

struct GCO_Block;
struct GCO_Data;

// Operation code of a CSG Transform (first operand transformed by the second).
constexpr int NX_CSG_OP_TRANSFORM = 30;
// A block with fewer free slots than this grows before a transform becomes a ditto.
constexpr int NX_CSG_DITTO_FREE_SLOTS = 100;
constexpr int NX_CSG_DITTO_GROWTH = 500;
// The longest prefix tried for unnamed details.
constexpr int NX_DETAIL_PREFIX_MAX = 40;
// Added to a duplicated name's length for the longest base tried.
constexpr int NX_DETAIL_BASE_EXTRA = 10;

// params.height and params.width of every sub-text of the block's texts and dimension2
// entities times factor. 0.
int scale_dimension_text(GCO_Block* block, double factor);
// Faces on a 2x2 psurface that is planar within the plane_create tolerance get a plane instead.
// 0.
int convert_planar_psurfaces(GCO_Block* block);
// Every Transform of a CSG solid whose operand is a gco id or an earlier operation moves that
// operand into a new CSG solid under a new detail and ditto. 0, or the failure of growing the
// block.
int csg_transforms_to_dittos(GCO_Block* block);
// marks[index] = 1 and the same for each operand of operation index that refers to an earlier
// operation of the CSG solid csol_id.
void mark_csg_subtree(GCO_Block* block, int csol_id, int index, int* marks);
// Unnamed details get "<prefix><gco id>", duplicated names "<base>1", "<base>2" ... 0, or -1
// (write status 1 on a memory failure). Every slot's he_id and tg_id as they were, whatever the
// way out.
int make_detail_names_unique(GCO_Block* block);
// 0 when no named detail after first_id in the chain of details begins with the candidate, ':'
// appended for each that does; -1 once the candidate reached max_length. The candidate's buffer
// holds max_length + 1 bytes.
int detail_name_prefix_is_free(GCO_Block* block, int first_id, char* candidate, int max_length);
// Non-zero when the entity passes the entity and layer masks (every entity without a mask file).
int entity_passes_masks(const GCO_Data* slot);

// An annotation that is not (or must not be) true NX GD&T: its toleranced faces (code 1022)
// become face datums, unless it is linear with two datums, and its relations go. 0, or -1 when
// the datum list cannot be grown (nothing changed).
int convert_gdt_relations_to_datums(GCO_Data* slots, int num_slots, int gco_id);
// A bare distance annotation (linear, its only text the distance symbol, no graphics, two datums,
// a value) given a text plane, a text 10 mm off the middle of a dimension line between its datums:
// from a point datum to a point, curve, edge or face datum, or from each loop vertex of a face
// datum to a second face (the last pair). 0 whether or not it acted; -1 when the geometry does not
// match the value within 0.01 or the second datum names no entity of its kind (the annotation
// unchanged).
int prepare_gdt_distance_dim2(GCO_Data* slots, int num_slots, int gco_id);
// A datum feature annotation without text orientation, on the last face it applies to, given
// that face's plane (a planar psurface becomes the plane, the face's edges made again on it; put
// back when they cannot be) or identity axes, and a position 5 mm beside the face. 0; -1 when the
// plane's axes are degenerate or the face's surface is outside the block (reported).
int place_datum_feature_text(GCO_Data* slots, int num_slots, int gco_id);

// The driver's preparation steps before NX starts, over the output range's block:
// plane_create planes, the units (a model in neither inches nor millimetres scaled to
// millimetres, surface-check points with it, once), then with smart the CSG transforms to
// dittos and the Until operations. 0.
int prepare_model_for_nx(GCO_Block* block);
// The solid steps after the detail names: with simplify the face surfaces and edge curves, with
// ps_fixup the Parasolid preparation (*count may grow). 0, or -1 with the write status 1 when the
// Parasolid preparation fails.
int prepare_solids_for_nx(GCO_Block* block, int* count);
