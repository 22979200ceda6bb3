/*
 * Appends one 3D view to a block and hangs attributes on it, the last of them a bitmask of the
 * slots visible at that moment. add_capture_view drives the steps: it takes the name from the
 * global request, stops when a view of that name is there, makes room, builds record and header,
 * fills the slot and then adds the attributes. The mask covers just the slots ahead of the view.
 * The two functions at the end work on the attributes of a given slot.
 */
#include "gco/drafting/capture_view.h"

#include <cstring>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_header.h"
#include "runtime/messages.h"

Capture_View_Request capture_view_request;

namespace {

enum Capture_Code {
    ATTR_VISIBILITY_MASK = 1,
    ATTR_CAPTURE_VIEW_TYPE = 30305,
    ATTR_CAPTURE_ZOOM = 30306,
    ATTR_CAPTURE_ANGLE = 30307,
    ATTR_VIEW_TYPE = 30312,
    ATTR_VIEW_VISIBLE_PMI = 30301,
    ATTR_CAMERA_TARGET = 444445,
    ATTR_DEF_VIEW_NAME = 20150213,
    ATTR_DEF_VIEW_HEID = 20150216,
};
constexpr int VIEW_3D_WINDOW_MODE = 3402;

const char* capture_name()
{
    return capture_view_request.name.empty() ? CAPTURE_VIEW_DEFAULT_NAME
                                             : capture_view_request.name.c_str();
}

bool view_exists(GCO_Block* block, const char* name)
{
    for (int id = 0; id < block->num_ents; ++id) {
        const GCO_Data& s = block->gco_data[id];
        // Views with a usage other than 'n' are passed over, so one that bears the same name does
        // not keep the capture view from being added.
        if (s.header == nullptr || s.header->entity_type != GCO_VIEW_3D || s.header->usage != 'n' ||
            s.entity == nullptr)
            continue;
        const GCO_View3d* v = static_cast<const GCO_View3d*>(s.entity);
        if (v->name != nullptr && std::strcmp(v->name, name) == 0) return true;
    }
    return false;
}

GCO_View3d* capture_record(const char* name)
{
    const double origin[3] = {0, 0, 0}, xvec[3] = {1, 1, 0}, yvec[3] = {1, -1, 0};
    GCO_View3d* v =
        create_view_3d(VIEW_3D_WINDOW_MODE, name, origin, xvec, yvec, 1, 0, 0, 0.0, 0.0, 0.0, 0.0);
    if (v != nullptr) v->scale = v->zmin = v->zmax = v->pdist = 0.0;
    return v;
}

void add_view_attributes(GCO_Block* block, int view, const char* name)
{
    GCO_Data* slots = block->gco_data;
    const double target[3] = {0, 0, 0};
    add_text_attribute_k_u(slots, view, ATTR_CAPTURE_VIEW_TYPE, "CAPTURE_VIEW_TYPE",
                           "3DUnknownCamera", ATTR_KNOWN);
    add_text_attribute_k_u(slots, view, ATTR_VIEW_TYPE, "VIEW_TYPE", "Capture", ATTR_KNOWN);
    add_double_attribute_k_u(slots, view, ATTR_CAPTURE_ZOOM, "CAPTURE_ZOOM", 1.0, ATTR_KNOWN);
    add_double_attribute_k_u(slots, view, ATTR_CAPTURE_ANGLE, "CAPTURE_ANGLE", 0.0, ATTR_KNOWN);
    add_double_arr_attribute_k_u(slots, view, ATTR_CAMERA_TARGET, "CAMERA_TARGET", 3, target,
                                 ATTR_KNOWN);
    // The default view is noted on slot 0 only when that slot holds a design. Slot 0 and the view
    // use the same two codes, so a reader tells the rows apart by slot or attribute name, not by
    // code.
    const GCO_Data& first = slots[0];
    if (first.header != nullptr && first.header->entity_type == GCO_DESIGN) {
        add_text_attribute_k_u(slots, 0, ATTR_DEF_VIEW_NAME, "DEF_VIEW_NAME", name, ATTR_KNOWN);
        add_int_attribute_k_u(slots, 0, ATTR_DEF_VIEW_HEID, "DEF_VIEW_HEID", view, ATTR_KNOWN);
    }
    add_text_attribute_k_u(slots, view, ATTR_DEF_VIEW_NAME, "CURRENT CAPTURE", name, ATTR_KNOWN);
    add_int_attribute_k_u(slots, view, ATTR_DEF_VIEW_HEID, "CURRENT CAPTURE HEID", view,
                          ATTR_KNOWN);
}

// One bit per slot below n, the first slot in the top bit of byte 0.
std::vector<unsigned char> visibility_mask(GCO_Block* block, int view, int n)
{
    // The size is at least one byte, so data() has something to point at even for n = 0; n = 8
    // gives 2 bytes. Slot 10 lands in byte 1 as 0x80 >> 2 = 0x20.
    std::vector<unsigned char> mask(static_cast<size_t>(n + 8) / 8, 0);
    for (int id = 0; id < n; ++id) {
        const GCO_Data& s = block->gco_data[id];
        if (s.header == nullptr || s.header->visible != 'y') continue;
        mask[static_cast<size_t>(id / 8)] |= static_cast<unsigned char>(0x80 >> (id % 8));
        if (s.header->entity_type != GCO_DIMENSION2) continue;
        // Building the mask also links each visible dimension2 both ways under one code: the view
        // gets a row with the dimension's id, the dimension a row with the view's id.
        add_int_attribute_k_u(block->gco_data, view, ATTR_VIEW_VISIBLE_PMI, "view_visible_pmi", id,
                              ATTR_KNOWN);
        add_int_attribute_k_u(block->gco_data, id, ATTR_VIEW_VISIBLE_PMI, "view_visible_pmi", view,
                              ATTR_KNOWN);
    }
    return mask;
}

} // namespace

void add_capture_view(GCO_Block* block)
{
    if (!capture_view_request.on || block == nullptr) return;
    const char* name = capture_name();
    if (view_exists(block, name)) return;
    if (block->num_ents >= block->max_ents && expand_gco_block(block, 1) != 0) return;
    const int view = block->num_ents;
    GCO_View3d* record = capture_record(name);
    GCO_Header* header =
        record ? create_entity_header(600, GCO_VIEW_3D, 0, 'm', 'y', 'y', 'n') : nullptr;
    if (header == nullptr) {
        free_view_3d(&record);
        return;
    }
    // The slot is touched only now that record and header both exist, so a failure above leaves
    // num_ents as it was. The reference is taken after the block may have grown.
    GCO_Data& s = block->gco_data[view];
    s.he_id = view;
    s.tg_id = 0;
    s.header = header;
    s.entity = record;
    block->num_ents += 1; // the attribute adders check ids against the block
    add_view_attributes(block, view, name);
    // With n = view the mask leaves out the view itself, although its slot is already counted.
    std::vector<unsigned char> mask = visibility_mask(block, view, view);
    GCO_Attributes* row =
        create_attributes(GCO_ATTRIBUTES_VALUES, 1, ATTR_VISIBILITY_MASK, ATTR_KNOWN,
                          "VIEW ENT VIS BITMASK", 'i', 2, view, mask.data());
    if (row != nullptr) {
        add_attribute_record(block->gco_data, view, row);
        free_attributes(&row);
    }
}

int add_double_arr_attribute_k_u(GCO_Data* slots, int id, int code, const char* name, int n,
                                 const double* values, char flag)
{
    if (flag != ATTR_KNOWN && flag != ATTR_UNKNOWN) {
        print_error_message("ERROR: Invalid 'unknown' flag supplied '%c'\n", flag);
        print_error_message("     :  Must be ATTR_UNKNOWN or ATTR_KNOWN\n");
        print_error_message("     :  (in add_double_arr_attribute_k_u)\n");
        return -1;
    }
    GCO_Attributes* row =
        create_attributes(GCO_ATTRIBUTES_ARRAYS, 1, code, flag, name, 'd', n, values);
    if (row == nullptr) return -1;
    // The row stays this function's to free, whether or not it was added.
    const int r = add_attribute_record(slots, id, row);
    free_attributes(&row);
    return r == 0 ? 0 : -1;
}

int has_int_attribute_value(GCO_Data* slots, int id, int code, int value)
{
    int row = 0, n = 1, first = 0;
    // Later rows with this code are not looked at: with rows holding 12 and then 40, asking for 40
    // gives 0. A missing or unreadable row gives 0 as well.
    if (find_attribute(slots, id, code, &row) != 0) return 0;
    if (get_int_attribute_values(slots, id, row, &n, &first) != 0 || n < 1) return 0;
    return first == value ? 1 : 0;
}
