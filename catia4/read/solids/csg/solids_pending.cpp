// Interim answers of the solids readers the CSG road calls (see the header).
#include "catia4/read/solids/csg/solids_pending.h"

#include "catia4/read/solids/csg/csg_walk.h"
#include "catia4/read/solids/pending_solid_readers.h"
#include "gco/gco_block.h"

namespace {

constexpr int FEATURE_NOT_READ = -1;

} // namespace

// All three outputs are written without a null check. A map the caller still holds in slot_map
// would be lost, so it must be freed beforehand.
void build_history_map_pending(int, int, int** slot_map, int* updated, int* status)
{
    *slot_map = nullptr;
    *updated = 1;
    *status = CSG_NOT_A_SMART_SOLID;
}

// Does nothing, so the null map from build_history_map_pending may be passed in.
void print_history_table_pending(int, int, int, const int*, const int*) {}

// Nothing to release, since build_history_map_pending allocates nothing.
void free_history_map_pending() {}

void set_history_position_pending(int, int) {}

void clear_fillet_chamfer_list_pending() {}

void split_fillet_chamfer_operations_pending(GCO_Block*, int) {}

void split_thickness_operations_pending(GCO_Block*, int) {}

// A missing identifier is a success here: length 0 with status 0. The buffer may be null;
// otherwise it is ended at once so that it reads as an empty string.
void get_primitive_ident_stub_pending(int, int, int, int* length, char* buffer, int* status)
{
    *length = 0;
    if (buffer) buffer[0] = '\0';
    *status = 0;
}

// Active 0 is the answer for an active primitive, and status 0 says the query itself worked.
void get_primitive_active_stub_pending(int, int, int* active, int* status)
{
    *active = 0;
    *status = 0;
}

// Like the feature readers below, this sets only the status. The call's gco_id and next stay as
// the caller left them, so the status must be tested before they are used.
void read_fillet_feature_cat_pending(const Csg_Feature_Call_V4&, int* status)
{
    *status = FEATURE_NOT_READ;
}

void read_var_fillet_feature_cat_pending(const Csg_Feature_Call_V4&, int* status)
{
    *status = FEATURE_NOT_READ;
}

void read_draft_feature_cat_pending(const Csg_Feature_Call_V4&, int* status)
{
    *status = FEATURE_NOT_READ;
}

void read_chamfer_feature_cat_pending(const Csg_Feature_Call_V4&, int* status)
{
    *status = FEATURE_NOT_READ;
}

void read_shell_feature_cat_pending(const Csg_Feature_Call_V4&, int* status)
{
    *status = FEATURE_NOT_READ;
}

void read_thickness_feature_cat_pending(const Csg_Feature_Call_V4&, int* status)
{
    *status = FEATURE_NOT_READ;
}

void read_transform_feature_cat_pending(const Csg_Feature_Call_V4&, int* status)
{
    *status = FEATURE_NOT_READ;
}

void read_until_feature_cat_pending(const Csg_Feature_Call_V4&, int* status)
{
    *status = FEATURE_NOT_READ;
}

void read_until_parent_faces_cat_pending(int, int, int, const unsigned char*, const unsigned char*,
                                         int*, GCO_Block*, int, int* status)
{
    *status = FEATURE_NOT_READ;
}

void read_macro_feature_cat_pending(const Csg_Feature_Call_V4&, int, const int*, int* status)
{
    *status = FEATURE_NOT_READ;
}
