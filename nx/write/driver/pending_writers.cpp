#include "nx/write/driver/pending_writers.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "nx/write/driver/process_entity.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// ZID attribute codes the pending passes look for.
constexpr int ATTR_NAMED_TEXT = 11001;

int no_creator(tag_t* tag)
{
    if (tag != nullptr) *tag = NULL_TAG;
    return -1;
}

// The pass cannot be done here: said once per call, the write status set.
int pending_pass(const char* what)
{
    print_error_message("ERROR : %s not written - not available in this build\n", what);
    run_status.write_status = RUN_STATUS_FAILED;
    return -1;
}

int type_of(const GCO_Data& s)
{
    return s.header != nullptr ? static_cast<int>(s.header->entity_type) : 0;
}

bool holds_type(const GCO_Block* block, std::initializer_list<int> types)
{
    if (block == nullptr) return false;
    for (int i = 0; i < block->num_ents; ++i) {
        const GCO_Data& s = block->gco_data[i];
        if (s.he_id < 0) continue;
        for (int t : types)
            if (type_of(s) == t) return true;
    }
    return false;
}

bool holds_attribute(GCO_Data* slots, int count, int code, int type = -1)
{
    for (int i = 0; i < count; ++i) {
        if (slots[i].he_id < 0 || (type >= 0 && type_of(slots[i]) != type)) continue;
        int row = 0;
        if (find_attribute(slots, i, code, &row) == 0) return true;
    }
    return false;
}

bool views_share_a_number(const GCO_Block* block)
{
    if (block == nullptr) return false;
    std::vector<int> numbers;
    for (int i = 0; i < block->num_ents; ++i) {
        const GCO_Data& s = block->gco_data[i];
        if (s.he_id < 0 || type_of(s) != GCO_VIEW || s.entity == nullptr) continue;
        const int n = static_cast<const GCO_View*>(s.entity)->number;
        if (std::find(numbers.begin(), numbers.end(), n) != numbers.end()) return true;
        numbers.push_back(n);
    }
    return false;
}

} // namespace


int wr_csg_solid_features_ug(const char*, GCO_Data*, int, int, int* tag_count, tag_t** tags)
{
    if (tag_count != nullptr) *tag_count = 0;
    if (tags != nullptr) *tags = nullptr;
    return -1;
}

// The sketch pass has no wrapper's report of its own: the failure is named here.
int create_sketch_ug(GCO_Data*, int, int id, tag_t* tag)
{
    no_creator(tag);
    report_entity_write_ug(id, NULL_TAG, -1, "sketch");
    return -1;
}
int wr_dimension_ug(GCO_Data*, int, int, tag_t* tag)
{
    return no_creator(tag);
}
int wr_text_ug(GCO_Data*, int, int, tag_t* tag)
{
    return no_creator(tag);
}
int wr_xhatch_ug(GCO_Data*, int, int, tag_t* tag)
{
    return no_creator(tag);
}



int prepare_multiple_views_ug(const char*, int, int, double, const double*, int* extra,
                              GCO_Block* block)
{
    if (extra != nullptr) *extra = 0;
    return views_share_a_number(block) ? pending_pass("Views sharing a number") : 0;
}


int create_3d_views_ug(GCO_Block* block, int)
{
    return holds_type(block, {GCO_VIEW_3D}) ? pending_pass("3D views") : 0;
}

int process_ent_visibility_in_3d_views(GCO_Block*, int)
{
    return 0;
}


int blank_datums_and_sketches_ug()
{
    return pending_pass("Blanking of sketches");
}

int create_groups_from_sets_ug(GCO_Data* slots, int count)
{
    return holds_attribute(slots, count, ATTR_NAMED_TEXT) ? pending_pass("Groups of sets") : 0;
}






int process_master_model(GCO_Block*, tag_t)
{
    return pending_pass("Master-model drawing parts");
}

int process_master_model_one_part(GCO_Block*, tag_t)
{
    return pending_pass("Master-model drawing part");
}

int update_out_of_date_drawings_ug(tag_t)
{
    return 0;
}

int set_iso_layout_view_ug(const char* view_name)
{
    print_warn_message("WARN : Layout of view '%s' not set - not available in this build\n",
                       view_name != nullptr ? view_name : "");
    return -1;
}


int ask_default_view_attrs(char** name, int* he_id, GCO_Data*, int)
{
    if (name != nullptr) *name = nullptr;
    if (he_id != nullptr) *he_id = -1;
    return 0;
}
