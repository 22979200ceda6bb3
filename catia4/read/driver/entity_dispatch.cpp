// The read of a model's main workspace, phase by phase, and its sets.
#include "catia4/read/driver/entity_dispatch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "catia4/read/annotations/drafting_phases.h"
#include "catia4/read/dimensions/drawing_planes.h"
#include "catia4/read/drafting/drafting_index.h"
#include "catia4/read/drafting/drafting_slots.h"
#include "catia4/read/drafting/sets.h"
#include "catia4/read/driver/brep_backups.h"
#include "catia4/read/driver/read_context.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/reader_state.h"
#include "catia4/read/model/walk_guard.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/reader_settings.h"
#include "catia4/read/solids/csg/csg_solid_reader.h"
#include "catia4/read/solids/solid_phases.h"
#include "catia4/read/walk/walk_table.h"
#include "gco/store/csg_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "geometry/face_split/degenerate_brep.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr const char* MASTER_COMPONENT = "*MASTER";
// The extra pointer the single-entity search starts from.
constexpr int SINGLE_ENTITY_FIRST_POINTER = 3;

const int* drawing_list(const Read_Context_V4& r)
{
    return r.drawings.empty() ? nullptr : r.drawings.data();
}

int drawing_count(const Read_Context_V4& r)
{
    return static_cast<int>(r.drawings.size());
}

// A phase that failed ends the read.
int phase_failed(const char* message, int status, bool sets_read_status)
{
    print_error_message(message, status);
    if (sets_read_status) run_status.read_status = 1;
    return -1;
}

// Component selection and structure only borrow the entity mask.
void borrow_mask(Read_Context_V4& r)
{
    Catia4_Driver_Settings& s = catia4_driver_settings;
    if (s.component_mode != COMPONENT_NONE) {
        r.mask_borrowed = true;
        if (s.component_name == MASTER_COMPONENT) {
            if (s.component_mode == COMPONENT_EXPLODED) s.ditto_structure = 0;
            if (s.component_mode == COMPONENT_SUBASSY) s.ditto_structure = 1;
        } else {
            for (int k = 0; k <= LAST_MASK_KIND; ++k) entity_mask[k] = 0;
        }
    }
    if (s.struct_read) {
        r.mask_borrowed = true;
        s.ditto_structure = 1;
        for (int k = 0; k <= LAST_MASK_KIND; ++k) entity_mask[k] = 0;
    }
}

int drafts_and_solids(Read_Context_V4& r)
{
    if (catia4_driver_settings.drafting_level > 0) {
        const int s = read_drafts_gco(r.model, r.block, &r.drawings);
        if (s != 0) return phase_failed("Error: processing drafts %d\n", s, true);
    }
    borrow_mask(r);
    if (catia4_driver_settings.smart) {
        if (read_csg_gco(r.model, r.count, 0, r.saved_mask, r.gco_ids, r.block,
                         &r.block->num_ents) != 0)
            return phase_failed("ERROR : processing csg solids\n", 0, true);
        if (debug_level == V4_DEBUG_COUNTS)
            print_debug_message("Debug: in read_cat_gco after read_csg_gco()\n");
    }
    if (debug_level == V4_DEBUG_STEPS)
        print_debug_message("Debug: entmask[MASK_BREP] %d\n", entity_mask[MASK_BREP]);
    if (entity_mask[MASK_BREP] == 1) {
        if (read_solide_gco(r.model, r.gco_ids, r.block, drawing_count(r), drawing_list(r)) != 0)
            return phase_failed("Error: processing exact solids\n", 0, false);
        if (debug_level == V4_DEBUG_COUNTS)
            print_debug_message("Debug: in read_cat_gco after read_solide_gco()\n");
    }
    return 0;
}

void arm_single_entity()
{
    if (csg_entity <= 0) return;
    reader_state_v4.single_entity_id = csg_entity;
    reader_state_v4.single_entity_cursor = SINGLE_ENTITY_FIRST_POINTER;
}

int volumes_and_skins(Read_Context_V4& r)
{
    if (entity_mask[MASK_BREP] == 1) {
        arm_single_entity();
        const int s =
            read_body_entities_cat(r.model, r.gco_ids, r.block, drawing_count(r), drawing_list(r));
        if (s != 0) return phase_failed("Error: processing volumes %d\n", s, true);
    }
    if (entity_mask[MASK_SKIN] == 1) {
        arm_single_entity();
        const int s = read_skin_entities_cat(r.model, 1, r.gco_ids, r.block, drawing_count(r),
                                             drawing_list(r));
        if (s != 0) return phase_failed("Error: processing skins %d\n", s, true);
    }
    reader_state_v4.single_entity_id = 0;
    reader_state_v4.single_entity_cursor = 0;
    if (debug_level == V4_DEBUG_COUNTS)
        print_debug_message("Debug: in read_cat_gco after read_vol_gco()\n");
    return 0;
}

// Each CSG solid lists the B-rep solids of its element, which become members ('g').
void brep_backups(Read_Context_V4& r)
{
    if (!catia4_driver_settings.csg_brep) return;
    for (int c : list_csg_brep_backups(r.block))
        fail_entity(r.model, r.block->gco_data[c].he_id, V4_CODE_CSG_SOLID);
}

// The element's background plane; false when its plane is on no drawing or view read.
bool on_required_plane(Read_Context_V4& r, const Element_V4& e)
{
    r.plane = 0;
    if (catia4_driver_settings.drafting_level <= 0) return true;
    entity_bpln(r.model, e.jent, e.ptype, e.stype, &r.plane);
    return r.plane <= 0 || is_required_bpln(r.plane, r.block->gco_data, r.block->num_ents) != 0;
}

// Rounds between two lettings go of the file pages the loop has passed: a few megabytes of a
// model of points and lines.
constexpr long long ROUNDS_PER_PAGE_DROP = 1 << 16;

// The element loop's rounds: one element each, until the walk ends or an element comes again.
int element_rounds(Read_Context_V4& r, Element_V4& e, std::vector<bool>& met)
{
    GCO_Block* block = r.block;
    for (long long round = 0; round < block->max_ents && e.jent >= 0; ++round) {
        if (round % ROUNDS_PER_PAGE_DROP == ROUNDS_PER_PAGE_DROP - 1) drop_block_pages_v4();
        if (1.5 * block->num_ents > block->max_ents)
            realloc_gco_data(block, 3 * block->num_ents, drawing_count(r), drawing_list(r));
        const int s = next_entity(r.model, &e);
        if (s != V4_OK) {
            print_error_message("Error: next entity error %d\n", s);
            if (s != V4_ANOTHER_PLANE) {
                run_status.read_status = 1;
                return -1;
            }
        }
        if (debug_level == V4_DEBUG_COUNTS)
            print_debug_message("Debug: in read_cat_gco after next_entity(),jent %d\n", e.jent);
        if (e.jent < 0) break;
        if (e.jent < static_cast<int>(met.size())) {
            if (met[e.jent]) break;
            met[e.jent] = true;
        }
        bool wanted = element_wanted(r.model, r.gco_ids, &e);
        // An element whose queries failed fails alone; the read goes on.
        if (wanted && e.info_status != V4_OK && e.info_status != V4_ANOTHER_PLANE) {
            fail_entity(r.model, e.jent, e.ptype);
            continue;
        }
        wanted = wanted && on_required_plane(r, e);
        if (debug_level == V4_DEBUG_STEPS)
            print_debug_message("Debug: in read_cat_gco_block jent %d wanted %d\n", e.jent,
                                wanted ? 1 : 0);
        if (wanted && !dispatch_element(r, e)) return -1;
    }
    return 0;
}

int element_loop(Read_Context_V4& r)
{
    Element_V4 e;
    // A workspace ring delivers each element once: one that comes again means
    // the ring turned back on itself, and the walk is over.
    std::vector<bool> met(static_cast<size_t>(-static_cast<long long>(r.gco_ids[0])) + 1, false);
    // The last walk over the workspace: the answers kept from the phases' walks go as it passes.
    release_walk_behind(true);
    const int result = element_rounds(r, e, met);
    release_walk_behind(false);
    return result;
}

int faces_elements_annotations(Read_Context_V4& r)
{
    if (entity_mask[MASK_FACE] == 1) {
        const int s =
            read_fac_gco_block(r.model, r.gco_ids, r.block, drawing_count(r), drawing_list(r));
        if (s != 0) return phase_failed("Error: processing faces %d\n", s, true);
        if (debug_level == V4_DEBUG_COUNTS)
            print_debug_message("Debug: in read_cat_gco after read_fac_gco()\n");
        print_info_message(" \n");
    }
    if (element_loop(r) != 0) return -1;
    if (catia4_driver_settings.drafting_level > 0) {
        const int s =
            read_draw_annotations_gco(r.model, reader_state_v4.index_count, r.gco_ids, r.block);
        if (s != 0) return phase_failed("Error: %d processing annotation.\n", s, true);
    }
    if (debug_level == V4_DEBUG_STEPS)
        print_debug_message("Debug: in read_cat_gco before return(0) gco_block->num_ents %d\n",
                            r.block->num_ents);
    if (catia4_driver_settings.set_read) read_sets_cat(r.model, r.block, r.count);
    return 0;
}

int run_phases(Read_Context_V4& r)
{
    if (csg_entity == 0 && drafts_and_solids(r) != 0) return -1;
    if ((catia4_driver_settings.smart == 0 && csg_entity == 0) || csg_entity == -1) {
        if (read_csg_gco(r.model, r.count, 0, r.saved_mask, r.gco_ids, r.block,
                         &r.block->num_ents) != 0)
            return phase_failed("Error: processing csg solids\n", 0, true);
    }
    if (csg_entity >= 0 && volumes_and_skins(r) != 0) return -1;
    brep_backups(r);
    if (csg_entity == 0 && faces_elements_annotations(r) != 0) return -1;
    if (catia4_driver_settings.pdegen) {
        int failed = 0;
        fix_partial_degeneracy(r.block, &failed);
    }
    return 0;
}

} // namespace

int read_cat_gco(int model, int* gco_ids, GCO_Block* block, int count)
{
    Reader_State_V4& s = reader_state_v4;
    s.single_entity_id = s.single_entity_cursor = s.csg_flag = s.volume_skin_count = 0;
    reset_drafting_index();
    Read_Context_V4 r;
    r.model = model;
    r.gco_ids = gco_ids;
    r.block = block;
    r.count = count;
    if (!start_values(&r.xmat)) {
        print_error_message("Error: no malloc of xmat\n");
        return -1;
    }
    std::memcpy(r.saved_mask, entity_mask, sizeof r.saved_mask);
    release_walk_table();
    const int result = run_phases(r);
    release_walk_table();
    free_values(&r.xmat);
    if (r.mask_borrowed) std::memcpy(entity_mask, r.saved_mask, sizeof r.saved_mask);
    return result;
}

// ---------------------------------------------------------------- sets

namespace {

constexpr int IDENT_BUFFER = 257;
constexpr const char* MASTER_SET = "*MASTER ";
constexpr int MASTER_SET_LENGTH = 8;

// A named set other than the master set.
bool set_to_read(const char* name)
{
    if (name[0] == 0) return false;
    char padded[MASTER_SET_LENGTH + 1];
    std::memset(padded, ' ', MASTER_SET_LENGTH);
    padded[MASTER_SET_LENGTH] = 0;
    for (int i = 0; i < MASTER_SET_LENGTH && name[i]; ++i) padded[i] = name[i];
    return std::strncmp(padded, MASTER_SET, MASTER_SET_LENGTH) != 0;
}

// The slots of each CATIA id, sorted once: a set's members find theirs by search.
std::vector<std::pair<int, int>> slots_by_element(const GCO_Block* block)
{
    std::vector<std::pair<int, int>> index;
    for (int id = 0; id < block->num_ents; ++id) index.emplace_back(block->gco_data[id].he_id, id);
    std::sort(index.begin(), index.end());
    return index;
}

void add_members(int set, const char* name, int member_limit, GCO_Block* block,
                 const std::vector<std::pair<int, int>>& index)
{
    // A set ring holds at most every Index entry; one that turns back on
    // itself gives members again and again: the walk ends there.
    const int limit = std::min(member_limit, reader_state_v4.index_count);
    Walk_Guard_V4 guard;
    int member = 0;
    for (int k = 0; k < limit; ++k) {
        int next = 0, end = 0, status = 0;
        next_set_member_v4(set, member, &next, &end, &status);
        if (status != 0 || end != 0 || next == member || guard.revisits(next)) return;
        member = next;
        auto it = std::lower_bound(index.begin(), index.end(), std::make_pair(member, -1));
        for (; it != index.end() && it->first == member; ++it)
            if (add_set_attribute(block->gco_data, it->second, name) == 0)
                print_read_message("Add entity gco id %d to set name %s\n", it->second, name);
    }
}

} // namespace

int read_sets_cat(int model, GCO_Block* block, int member_limit)
{
    const std::vector<std::pair<int, int>> index = slots_by_element(block);
    int previous = 0, first = 0, taken = 0;
    bool ended = false;
    while (taken < MAX_SETS) {
        int set = 0, end = 0, status = 0;
        next_set_v4(model, previous, &set, &end, &status);
        if (status != 0 || end != 0 || set == first) {
            ended = true;
            break;
        }
        if (first == 0) first = set;
        ++taken;
        char name[IDENT_BUFFER];
        element_identifier(model, set, name, IDENT_BUFFER);
        if (set_to_read(name)) add_members(set, name, member_limit, block, index);
        previous = set;
    }
    if (!ended) print_error_message("Error: Exceeded max set\n");
    return 0;
}
