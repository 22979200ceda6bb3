// The writers and passes the driver and the write wrappers call that this build does not have
// yet. Each answers as its callers expect a failure: a creator delivers tag 0 and -1 (the
// wrapper's report line then names the entity); a pass over entity kinds it cannot write says
// so once, sets the write status and gives -1, and gives 0 only when the block holds nothing
// for it, so that no part is ever reported as complete when it is not. One place, so that the
// work that builds a writer takes it out of here.
#pragma once

#include "platform/nx/nx_tokens.h"

// The solid, open-solid, JT and validation-property writers that have landed.
#include "nx/write/bodies/jt_output.h"
#include "nx/write/bodies/mass_properties.h"
#include "nx/write/bodies/open_solid_writer.h"
#include "nx/write/bodies/solid_writer.h"

// Assemblies, dittos, sub-parts, occurrence passes and patterns.
#include "nx/write/assemblies/ditto_components.h"
#include "nx/write/assemblies/drawing_patterns.h"
#include "nx/write/assemblies/occurrence_passes.h"
#include "nx/write/driver/subparts.h"

struct GCO_Data;
struct GCO_Block;

// Features, sketches, drafting, dimensions and texts.
int wr_csg_solid_features_ug(const char* part_name, GCO_Data* slots, int count, int id,
                             int* tag_count, tag_t** tags);
int create_sketch_ug(GCO_Data* slots, int count, int id, tag_t* tag);
int wr_dimension_ug(GCO_Data* slots, int count, int id, tag_t* tag);
int wr_text_ug(GCO_Data* slots, int count, int id, tag_t* tag);
int wr_xhatch_ug(GCO_Data* slots, int count, int id, tag_t* tag);
int wr_drawing_ug(GCO_Data* slots, int count, int id, tag_t* tag);
int wr_view_ug(GCO_Data* slots, int count, int id, tag_t* tag);


// The view-dependent look of a written curve (view gco id -1: none).
int wr_visattr_ug(tag_t tag, GCO_Data* slots, int count, int id, int view_id);

// Passes of the driver. The block's kinds each one would write decide between 0 and -1.
int prepare_multiple_views_ug(const char* part_name, int start, int end, double scale,
                              const double transform[12], int* extra, GCO_Block* block);
int process_drawing_views_ug(const char* part_name, int start, int end, int extra, double scale,
                             const double transform[12], GCO_Block* block);
int erase_drafting_in_views_ug(int start, int end, GCO_Block* block);
int create_3d_views_ug(GCO_Block* block);
int process_ent_visibility_in_3d_views(GCO_Block* block);
int blank_datums_and_sketches_ug(GCO_Block* block);
int create_groups_from_sets_ug(GCO_Data* slots, int count);
int process_master_model(GCO_Block* block, tag_t part);
int process_master_model_one_part(GCO_Block* block, tag_t part);
int update_out_of_date_drawings_ug(tag_t part);
int set_iso_layout_view_ug(const char* view_name);

// The model's default view: a name, or the he_id of a 3D view; false when it has none.
bool ask_default_view_attrs(GCO_Block* block, char* name, int name_size, int* view_he_id);
