#include "catia4/read/driver/dittos.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "catia4/read/appearance/colours.h"
#include "catia4/read/drafting/drafting_slots.h"
#include "catia4/read/driver/workspace_loop.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/elements/slot_reset.h"
#include "catia4/read/gco_ids.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/reader_state.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/walk/element_walk.h"
#include "catia4/read/walk/entity_count.h"
#include "catia4/read/walk/workspaces.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "store_ops/transforms/entity_transforms.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int PLACEMENT_VALUES = 12;
constexpr int PLACEMENT_BYTES = 96;
// Dittos inside dittos deeper than this are taken as damaged: each level
// reads a workspace inside the one around it.
constexpr int MAX_DITTO_NESTING = 32;
constexpr int LAYER_UNKNOWN = 256;
constexpr int IDENT_BUFFER = 257;
// A detail's member list starts at this many entries per element counted.
constexpr int MEMBERS_PER_ELEMENT = 5;
constexpr const char* MASTER_COMPONENT = "*MASTER";

// The workspace on the stack of workspaces being read while the guard lives.
struct Workspace_Being_Read {
    explicit Workspace_Being_Read(int workspace)
    {
        reader_state_v4.workspaces_read.push_back(workspace);
    }
    ~Workspace_Being_Read() { reader_state_v4.workspaces_read.pop_back(); }
    Workspace_Being_Read(const Workspace_Being_Read&) = delete;
    Workspace_Being_Read& operator=(const Workspace_Being_Read&) = delete;
};

double placement_scale(const double m[PLACEMENT_VALUES])
{
    return std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
}

// A ditto that cannot be read: of a workspace being read (it would read it
// inside itself without end), nested too deep, or a placement that is no
// placement (a number that is not one; in structure a first row without
// length, by which the ditto's matrix is divided).
bool refused_ditto(int workspace, const double m[PLACEMENT_VALUES])
{
    const std::vector<int>& reading = reader_state_v4.workspaces_read;
    for (int w : reading)
        if (w == workspace) return true;
    if (static_cast<int>(reading.size()) >= MAX_DITTO_NESTING) return true;
    for (int i = 0; i < PLACEMENT_VALUES; ++i)
        if (!std::isfinite(m[i])) return true;
    return catia4_driver_settings.ditto_structure == 1 && !(placement_scale(m) > 0.0);
}

void restore_workspace(int model, int parent, int* result)
{
    int ier = 0;
    if (parent != 0)
        make_workspace_current_v4(model, parent, &ier);
    else
        reset_workspace_v4(nullptr, &ier);
    if (ier != 0 && (*result == 0 || *result == 1)) *result = ier;
}

void debug_ditto(int ditto, int workspace, int ier, int parent)
{
    if (debug_level != V4_DEBUG_STEPS) return;
    print_debug_message("Debug: space ditto %d wsp %d ier %d\n", ditto, workspace, ier);
    if (parent != 0)
        print_debug_message("Debug: nested ditto inside wsp %d\n", parent);
    else
        print_debug_message("Debug: ditto referenced from master wsp \n");
}

// The ditto entity made last: the ditto element's id, name and colour.
void commit_ditto_slot(int model, int ditto, GCO_Block* block)
{
    const int id = block->num_ents - 1;
    GCO_Data* slots = block->gco_data;
    slots[id].he_id = ditto;
    int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, coldef = 0;
    if (entity_info(model, ditto, &ptype, &stype, &lmat, &lay, &sho, &col, &coldef) != V4_OK)
        lay = LAYER_UNKNOWN;
    log_processed_entity(model, ditto, lay, "ditto", id);
    char ident[IDENT_BUFFER];
    if (element_identifier(model, ditto, ident, IDENT_BUFFER) > 0)
        add_tag_attribute(slots, id, ident);
    if (col > 0) {
        colour_index_to_rgb_v4(model, &col);
        add_colour_attribute(slots, id, GCO_COLOUR_SOURCE_RGB, col);
    }
}

// Every exploded copy that belongs to an element takes the ditto's colour.
void colour_copies(int model, int ditto, GCO_Block* block, int first)
{
    int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, coldef = 0;
    if (entity_info(model, ditto, &ptype, &stype, &lmat, &lay, &sho, &col, &coldef) != V4_OK ||
        col == 0)
        return;
    colour_index_to_rgb_v4(model, &col);
    for (int id = first; id < block->num_ents; ++id)
        if (block->gco_data[id].he_id > 0)
            set_colour_attribute(block->gco_data, id, GCO_COLOUR_SOURCE_RGB, col);
}

} // namespace

int read_ditto_gco(int model, int ditto, int parent, const int* saved_mask, int spare,
                   double matrix[12], GCO_Block* block, int* gco_ids, int drawing_count,
                   const int* drawing_ids)
{
    int workspace = 0, ier = 0;
    unsigned char raw[PLACEMENT_BYTES];
    get_ditto_workspace_v4(&model, &ditto, &workspace, raw, &ier);
    if (ier != V4_OK) print_error_message("ERROR : finding workspace from ditto \n");
    debug_ditto(ditto, workspace, ier, parent);
    if (ier != V4_OK) {
        // A ditto of no workspace is lost: the element failed.
        fail_entity(model, ditto, V4_CODE_DITTO);
        return ier;
    }
    for (int i = 0; i < PLACEMENT_VALUES; ++i) matrix[i] = model_double_v4(raw + 8 * i);
    if (refused_ditto(workspace, matrix)) {
        fail_entity(model, ditto, V4_CODE_DITTO);
        return -1;
    }
    make_workspace_current_v4(model, workspace, &ier);
    if (ier != V4_OK) return ier;
    int result = 0;
    {
        Workspace_Being_Read reading(workspace);
        int num_ents = block->num_ents;
        if (catia4_driver_settings.ditto_structure == 1) {
            result =
                read_detail_workspace_gco(model, ditto, spare, workspace, matrix, saved_mask, block,
                                          gco_ids, &num_ents, drawing_count, drawing_ids);
            if (result == 0) commit_ditto_slot(model, ditto, block);
        } else {
            const int first = block->num_ents;
            result = read_ditto_workspace_gco(model, workspace, matrix, saved_mask, block, gco_ids,
                                              &num_ents, drawing_count, drawing_ids);
            colour_copies(model, ditto, block, first);
        }
    }
    // The walk the ditto was met in goes on in its own workspace, whatever happened here.
    restore_workspace(model, parent, &result);
    return result;
}

// ---------------------------------------------------------------- details

namespace {

// The slots from `first` on emptied, and the table's entries that named them
// forgotten: the elements are read again when met again.
void drop_slots_from(GCO_Block* block, int* gco_ids, int first)
{
    empty_slots_v4(block->gco_data, first, block->num_ents);
    for (long long n = 1; n <= -static_cast<long long>(gco_ids[0]); ++n)
        if (gco_ids[n] >= first) gco_ids[n] = -1;
    block->num_ents = first;
}

// The context of one workspace's read: the tables it shares with the read.
bool start_workspace_read(Read_Context_V4* r, int model, GCO_Block* block, int* gco_ids,
                          const int* saved_mask, int drawing_count, const int* drawing_ids)
{
    r->model = model;
    r->block = block;
    r->gco_ids = gco_ids;
    if (saved_mask) std::memcpy(r->saved_mask, saved_mask, sizeof r->saved_mask);
    if (drawing_count > 0 && drawing_ids)
        r->drawings.assign(drawing_ids, drawing_ids + drawing_count);
    return start_values(&r->xmat);
}

// The first detail made for the workspace in this read; -1 when none.
int find_detail(const GCO_Block* block, int workspace)
{
    for (int id : reader_state_v4.workspace_details) {
        if (id < 0 || id >= block->num_ents) continue;
        const GCO_Data& s = block->gco_data[id];
        if (s.header && s.header->entity_type == GCO_DETAIL && s.he_id == workspace) return id;
    }
    return -1;
}

std::string workspace_name(int workspace)
{
    char name[IDENT_BUFFER];
    int length = 0, ier = 0;
    get_entry_ident_v4(nullptr, &workspace, &length, name, IDENT_BUFFER, &ier);
    if (ier != V4_OK || length < 0) return std::string();
    while (length > 0 && (name[length - 1] == ' ' || name[length - 1] == 0)) --length;
    return std::string(name, static_cast<size_t>(length));
}

// Component selection: the workspace named by the component (or any, for
// "*MASTER") is found; its entity mask comes back. True when it is the one.
bool select_component(const std::string& name, const int* saved_mask)
{
    Catia4_Driver_Settings& s = catia4_driver_settings;
    if (s.component_mode == COMPONENT_NONE ||
        (s.component_name != name && s.component_name != MASTER_COMPONENT))
        return false;
    read_run_state_v4.component_found = 1;
    if (s.struct_read == 0 && saved_mask) std::memcpy(entity_mask, saved_mask, sizeof entity_mask);
    if (s.component_mode == COMPONENT_EXPLODED) s.ditto_structure = 0;
    if (s.component_mode == COMPONENT_SUBASSY) s.ditto_structure = 1;
    return s.component_name == name;
}

// The slots of the solids phases that a detail lists: solids read whole.
void list_solids(const GCO_Block* block, int first, std::vector<int>* members)
{
    for (int id = first; id < block->num_ents; ++id) {
        const GCO_Header* h = block->gco_data[id].header;
        if (!h || h->usage != 'n') continue;
        const int t = h->entity_type;
        if (t == GCO_CSOL || t == GCO_OPEN_SOLID || t == GCO_BREP || t == GCO_FSOL)
            members->push_back(id);
    }
}

// The detail entity of the members, in the next slot: its gco id, or -1.
int make_detail(Read_Context_V4& r, int workspace, const std::string& name, int first,
                const std::vector<int>& members)
{
    GCO_Block* block = r.block;
    if (first < block->num_ents)
        print_read_message("***detail entities from %d to %d\n", first, block->num_ents - 1);
    if (realloc_gco_data(block, block->num_ents + 2, static_cast<int>(r.drawings.size()),
                         r.drawings.empty() ? nullptr : r.drawings.data()) != 0)
        return -1;
    GCO_Detail* detail =
        create_detail(GCO_DETAIL_MEMBERS, static_cast<int>(members.size()), members.data());
    GCO_Header* header = create_entity_header(GCO_HEADER_FULL, GCO_DETAIL, 0, 'm', 'y', 'y', 'g');
    const int id = block->num_ents;
    GCO_Data* slots = block->gco_data;
    slots[id].entity = detail;
    slots[id].header = header;
    if (!detail || !header) {
        if (!header) free_detail(&detail);
        empty_slots_v4(slots, id, id + 1);
        return -1;
    }
    slots[id].he_id = workspace;
    reader_state_v4.workspace_details.push_back(id);
    if (!name.empty()) add_tag_attribute(slots, id, name.c_str());
    if (name.empty())
        print_read_message("catia detail id %d processed - gco id %d\n", workspace, id);
    else
        print_read_message("catia detail %s id %d processed - gco id %d\n", name.c_str(), workspace,
                           id);
    block->num_ents += 1;
    for (int m : members)
        if (slots[m].header) slots[m].header->usage = 'g';
    return id;
}

// The selected component is complete: nothing more is read.
void close_component()
{
    read_run_state_v4.detail_reading_on = 0;
    read_run_state_v4.component_found = 0;
    catia4_driver_settings.ditto_structure = 1;
    for (int k = 0; k <= LAST_MASK_KIND; ++k) entity_mask[k] = 0;
}

// The workspace read as a detail: 0 with *detail its gco id (or -1 when the
// component reading made none), 1 when nothing was read, -1 fatal.
int read_detail(Read_Context_V4& r, int ditto, int workspace, int* detail)
{
    const Catia4_Driver_Settings& s = catia4_driver_settings;
    const int first0 = r.block->num_ents;
    const std::string name = workspace_name(workspace);
    const bool selected = select_component(name, r.saved_mask);
    int largest = 0;
    r.count = count_ents_ditto(r.model, &largest, ditto, 0, workspace);
    const int first = r.block->num_ents;
    if (workspace_solid_phases(r) != 0) return -1;
    if (r.count <= 0 && s.struct_read) r.count = 1;
    std::vector<int> members;
    const long long made = r.block->num_ents - first;
    members.reserve(static_cast<size_t>(MEMBERS_PER_ELEMENT * (r.count > made ? r.count : made)));
    list_solids(r.block, first, &members);
    const Workspace_Loop_V4 loop{true, workspace, selected ? 'n' : 'g', 'g', &members};
    if (workspace_element_loop(r, loop) != 0) return -1;
    if (r.block->num_ents == first0 && !s.struct_read && s.component_mode != COMPONENT_ONLY)
        return 1;
    *detail = -1;
    const bool found = read_run_state_v4.component_found != 0;
    if (s.component_mode == COMPONENT_NONE || (found && name != s.component_name)) {
        *detail = make_detail(r, workspace, name, first0, members);
        if (*detail < 0) return -1;
    }
    if (found && s.component_mode != COMPONENT_NONE && name == s.component_name) close_component();
    return 0;
}

// The ditto entity of the detail in the next slot, its matrix the placement
// without its scale. 0, or -1 when it cannot be made.
int make_ditto(GCO_Block* block, int detail, const double m[PLACEMENT_VALUES],
               const std::vector<int>& drawings)
{
    if (realloc_gco_data(block, block->num_ents + 1, static_cast<int>(drawings.size()),
                         drawings.empty() ? nullptr : drawings.data()) != 0)
        return -1;
    const double scale = placement_scale(m);
    double unit[PLACEMENT_VALUES];
    for (int i = 0; i < 9; ++i) unit[i] = m[i] / scale;
    for (int i = 9; i < PLACEMENT_VALUES; ++i) unit[i] = m[i];
    GCO_Ditto* ditto = create_ditto(GCO_DITTO_FULL, detail, scale, unit);
    GCO_Header* header = create_entity_header(GCO_HEADER_FULL, GCO_DITTO, 0, 'm', 'y', 'y', 'n');
    GCO_Data& slot = block->gco_data[block->num_ents];
    slot.entity = ditto;
    slot.header = header;
    if (!ditto || !header) {
        if (!header) free_ditto(&ditto);
        empty_slots_v4(block->gco_data, block->num_ents, block->num_ents + 1);
        return -1;
    }
    block->num_ents += 1;
    return 0;
}

} // namespace

int read_detail_workspace_gco(int model, int ditto, int, int workspace, const double matrix[12],
                              const int* saved_mask, GCO_Block* block, int* gco_ids, int* num_ents,
                              int drawing_count, const int* drawing_ids)
{
    const Read_Run_State_V4& rs = read_run_state_v4;
    Read_Context_V4 r;
    const bool started =
        start_workspace_read(&r, model, block, gco_ids, saved_mask, drawing_count, drawing_ids);
    int detail = find_detail(block, workspace);
    if (detail < 0 && rs.detail_reading_on == 1) {
        if (!started) {
            print_error_message("Error: malloc of %d failed for xmat\n", 8 * XMAT_START_VALUES);
            return -1;
        }
        const int first = block->num_ents;
        const int result = read_detail(r, ditto, workspace, &detail);
        free_values(&r.xmat);
        // Members of a detail that will not be made belong to nothing.
        if (result < 0) drop_slots_from(block, gco_ids, first);
        *num_ents = block->num_ents;
        if (result != 0) return result;
    } else if (detail >= 0 && rs.detail_reading_on == 1) {
        print_info_message("catia detail id %d previously processed - gco id %d\n", workspace,
                           detail);
    }
    free_values(&r.xmat);
    const bool ditto_wanted = (rs.component_found != 0 && rs.detail_reading_on != 0) ||
                              catia4_driver_settings.component_mode == COMPONENT_NONE;
    if (!ditto_wanted || detail < 0 || make_ditto(block, detail, matrix, r.drawings) != 0) {
        *num_ents = block->num_ents;
        return 1;
    }
    *num_ents = block->num_ents;
    return 0;
}

// ---------------------------------------------------------------- exploded dittos

namespace {

// The workspace's elements read afresh: every entry of the table set back.
int forget_workspace_elements(int model, int* gco_ids)
{
    Element_V4 e;
    int count = 0;
    std::vector<bool> met(static_cast<size_t>(-static_cast<long long>(gco_ids[0])) + 1, false);
    for (int round = 0; round < COUNT_WALK_ROUNDS; ++round) {
        if (next_entity(model, &e) != V4_OK || e.jent < 0) break;
        if (e.jent < static_cast<int>(met.size())) {
            if (met[e.jent]) break;
            met[e.jent] = true;
        }
        if (e.jent > 0) {
            ++count;
            set_gco_id(gco_ids, e.jent, -1);
        }
    }
    return count;
}

Transform4x3 placement_transform(const double m[PLACEMENT_VALUES])
{
    Transform4x3 t;
    for (int k = 0; k < 4; ++k)
        for (int c = 0; c < 3; ++c) t.m[k][c] = m[3 * k + c];
    return t;
}

} // namespace

int read_ditto_workspace_gco(int model, int workspace, const double matrix[12],
                             const int* saved_mask, GCO_Block* block, int* gco_ids, int* num_ents,
                             int drawing_count, const int* drawing_ids)
{
    const int first = block->num_ents;
    Read_Context_V4 r;
    r.count = forget_workspace_elements(model, gco_ids);
    if (!start_workspace_read(&r, model, block, gco_ids, saved_mask, drawing_count, drawing_ids)) {
        print_error_message("no malloc of xmat\n");
        return -1;
    }
    int result = workspace_solid_phases(r);
    if (result == 0) {
        print_error_message(" \n");
        const Workspace_Loop_V4 loop{false, workspace, 'n', 'n', nullptr};
        result = workspace_element_loop(r, loop);
    }
    free_values(&r.xmat);
    if (result == 0 && block->num_ents > first &&
        transform_entity_range(block, first, block->num_ents, placement_transform(matrix)) != 0) {
        // Copies that cannot all be placed would lie where the workspace's
        // own elements lie: none is kept.
        drop_slots_from(block, gco_ids, first);
        run_status.read_status = 1;
        result = -1;
    }
    *num_ents = block->num_ents;
    return result;
}

namespace {

// The readers below the driver read a ditto through this routine (walk/workspaces.h).
[[maybe_unused]] const bool ditto_reader_handed_in = (set_ditto_reader_v4(read_ditto_gco), true);

} // namespace
