/*
 * Writes the NX part file of a detail placed by a ditto, at the ditto's scale and mirror sign,
 * after the parts of the dittos nested in it. create_scaled_detail_part_ug fills one Subpart_Job,
 * and each step reads and updates it: naming and listing, preparing the entities, nested
 * sub-parts, the part itself, then clean-up. The list subpart_nodes lets dittos that share a file
 * name share one part. The run's status and error count are set aside while a part is written and
 * merged back in clean_up, which also runs when a step fails.
 */
#include "nx/write/driver/subparts.h"

#include <cmath>
#include <string>
#include <vector>

#include "catia4/read/driver_settings.h"
#include "gco/attributes/slot_attributes.h"
#include "gco/copy/details.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "nx/write/assemblies/occurrence_passes.h"
#include "nx/write/attributes/part_attributes.h"
#include "nx/write/bodies/mass_properties.h"
#include "nx/write/bodies/solid_writer.h"
#include "nx/write/driver/pending_writers.h"
#include "nx/write/driver/process_entity.h"
#include "nx/write/driver/subpart_names.h"
#include "nx/write/driver/write_wrappers.h"
#include "nx/write/palette/colour_palette.h"
#include "nx/write/reports/nx_write_reports.h"
#include "nx/write/session/nx_part_setup.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_failure_text.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_occurrence_data.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/strings.h"
#include "store_ops/transforms/entity_transforms.h"

namespace {

constexpr int ATTR_PART_LAYMASK = 20150422;
constexpr int LAYER_STATES = 256;
constexpr double INCH_FACTOR = 25.4, MILLIMETRE_FACTOR = 1.0, UNITS_MATCH = 0.01;
constexpr int MACRO_OPERAND = 1, PLAIN_OPERAND = 0;
constexpr const char* PART_ENDING = ".prt";

// The guard before each cast of an entity: an id out of range, a negative he_id, another type or a
// null entity gives false.
bool holds(const GCO_Data* slots, int count, int id, int type)
{
    return id >= 0 && id < count && slots[id].he_id >= 0 && slots[id].header != nullptr &&
           slots[id].header->entity_type == type && slots[id].entity != nullptr;
}

// Returns a new vector of ids that are in range and have a header, so callers may read the header
// unchecked, but not the entity. A slot that holds no detail gives an empty list.
std::vector<int> members_of(const GCO_Data* slots, int count, int detail_id)
{
    if (!holds(slots, count, detail_id, GCO_DETAIL)) return {};
    const auto* d = static_cast<const GCO_Detail*>(slots[detail_id].entity);
    std::vector<int> ids;
    for (int i = 0; d->ents != nullptr && i < d->num_ents; ++i)
        if (d->ents[i] >= 0 && d->ents[i] < count && slots[d->ents[i]].header != nullptr)
            ids.push_back(d->ents[i]);
    return ids;
}

// Only the sign matters to the caller: diag(1, 1, -1) gives -1, a mirrored placement.
double determinant_of(const double m[9])
{
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
           m[2] * (m[3] * m[7] - m[4] * m[6]);
}

// The details a sub-part is being written for: one placed inside itself is refused.
std::vector<int>& details_being_written()
{
    static std::vector<int> path;
    return path;
}

// One sub-part's work: the model, the block its entities come from (the model's own or a
// scaled copy), its names and what the clean-up gives back.
struct Subpart_Job {
    // The model's slots, borrowed from the caller; nested sub-parts are written from them even
    // when this job works on a copy.
    GCO_Data* slots = nullptr;
    int count = 0;
    int ditto_id = -1, detail_id = -1;
    double matrix[12] = {}; // the ditto matrix (rows) then a zero offset: only its 3x3 is used
    double scale = 1.0;
    int macro = 0;
    int mirror = 1;
    std::string file_name, node_name, part_name;
    GCO_Block copy{};
    // Each flag records a step that clean_up has to undo or take into account, so it is set as
    // soon as that step has taken effect.
    bool copied = false, members_switched = false, has_dittos = false;
    // saved turns true after the first successful save; from then on the file exists and its node
    // stays in the list even if a later step fails.
    bool counters_reset = false, saved = false;
    int caller_write_status = 0, caller_error_count = 0, objects_before = 0;
    int nx_status = 0;
    tag_t part = NULL_TAG;

    // Entity ids from block_ids are valid only in these slots, while ids from members_of belong to
    // the model.
    GCO_Data* block_slots() { return copied ? copy.gco_data : slots; }
    int block_count() const { return copied ? copy.num_ents : count; }
};

// The pointer leads into the list itself, so it must not be kept across an insertion or a removal.
Subpart_Node* node_named(const std::string& file)
{
    for (Subpart_Node& node : subpart_nodes)
        if (node.file_name == file) return &node;
    return nullptr;
}

// Step 3: true when the file is in the list already (the ditto added to its node).
bool add_to_list(const Subpart_Job& j)
{
    // ditto_ids and node_names run in parallel, entry i of one belonging to entry i of the other.
    // Two dittos with the same file name give one node with two entries, and the part is written
    // once.
    if (Subpart_Node* node = node_named(j.file_name)) {
        for (int id : node->ditto_ids)
            if (id == j.ditto_id) return true;
        node->ditto_ids.push_back(j.ditto_id);
        node->node_names.push_back(j.node_name);
        return true;
    }
    Subpart_Node node;
    node.file_name = j.file_name;
    node.detail_id = j.detail_id;
    node.ditto_ids.push_back(j.ditto_id);
    node.node_names.push_back(j.node_name);
    node.scale = j.scale;
    node.mirror = j.mirror;
    subpart_nodes.push_back(node);
    return false;
}

// Step 4: true when an existing part is used in place of a new one.
bool reuse_existing_part(Subpart_Job& j)
{
    std::string found;
    if (find_part_in_search_path(j.file_name, &found) != 1 || nx_write_settings.delete_parts != 0)
        return false;
    print_warn_message("WARNING : Sub-part %s already exists\n", j.file_name.c_str());
    print_warn_message("        : as %s\n", found.c_str());
    print_info_message("INFO : - this will be used in the assembly\n");
    // The node is there because needs_writing calls add_to_list first; without that order this
    // pointer would be null.
    Subpart_Node* node = node_named(j.file_name);
    node->reused = 1;
    // From here on the node carries the path where the part was found instead of the composed
    // name.
    node->file_name = found;
    if (mprops == MPROPS_ON) {
        UF_PART_load_status_t status;
        tag_t part = NULL_TAG;
        const int opened = UF_PART_open(found.c_str(), &part, &status);
        UF_PART_free_load_status(&status);
        // The properties are applied only if the part opened. A failure prints an error, but the
        // existing part is still used.
        if (opened != 0 || apply_detail_valprops(part, j.slots, j.detail_id, j.count) != 0)
            print_error_message("ERROR : Error getting Mass Props for part %s\n", found.c_str());
    }
    return true;
}

// Step 6: 0, or -1 when the detail could not be copied or scaled.
int prepare_block(Subpart_Job& j)
{
    // A mirror is written as a scale of -1 about the origin: diag(1, 1, -1) is -1 times diag(-1,
    // -1, 1), and that second matrix is a plain half turn about z.
    const double x = j.scale * j.mirror;
    if (std::fabs(x - 1.0) > SUBPART_UNIT_SCALE_TOLERANCE) {
        const GCO_Block model{j.slots, j.count, j.count, 0};
        if (copy_detail_block(&model, j.detail_id, &j.copy) != 0) {
            print_error_message("ERROR : Error copying detail to gco block\n");
            return -1;
        }
        // Set before the scaling, so that clean_up frees the copy when the transform fails.
        j.copied = true;
        const Transform4x3 t{{{x, 0, 0}, {0, x, 0}, {0, 0, x}, {0, 0, 0}}};
        // A copy left unscaled would be written as the detail at the wrong size.
        if (transform_entity_range(&j.copy, 1, j.copy.num_ents, t) != 0) {
            print_error_message("ERROR : Error scaling detail \n");
            return -1;
        }
        return 0;
    }
    // At scale 1 without mirror no copy is made: the members are switched to normal use in the
    // model itself and clean_up switches them back to generator use.
    for (int m : members_of(j.slots, j.count, j.detail_id))
        j.slots[m].header->usage = GCO_USAGE_NORMAL;
    j.members_switched = true;
    return 0;
}

// The ids the sub-part's passes walk: every slot of the copy but its header slot, or the
// detail's members.
std::vector<int> block_ids(Subpart_Job& j)
{
    // Ids of the model in this case, ids of the copy below; they are to be used with block_slots
    // only.
    if (!j.copied) return members_of(j.slots, j.count, j.detail_id);
    std::vector<int> ids;
    for (int i = 1; i < j.copy.num_ents; ++i)
        if (j.copy.gco_data[i].he_id >= 0 && j.copy.gco_data[i].header != nullptr &&
            j.copy.gco_data[i].entity != nullptr &&
            j.copy.gco_data[i].header->usage == GCO_USAGE_NORMAL)
            ids.push_back(i);
    return ids;
}

std::vector<int> ids_of_type(Subpart_Job& j, int type)
{
    std::vector<int> ids;
    for (int id : block_ids(j))
        if (j.block_slots()[id].header->entity_type == type) ids.push_back(id);
    return ids;
}

// Step 7: 0, or the failure of a nested sub-part.
int write_nested_subparts(Subpart_Job& j)
{
    if (nx_write_environment.debug)
        print_debug_message("Processing any DITTOs found in current detail\n");
    // Works on the model and not on the scaled copy, since scale and matrix are handed down as
    // arguments. It runs before this part is created, because each nested call opens, saves and
    // closes a part of its own.
    for (int m : members_of(j.slots, j.count, j.detail_id)) {
        if (holds(j.slots, j.count, m, GCO_DITTO)) {
            const auto* d = static_cast<const GCO_Ditto*>(j.slots[m].entity);
            // The member's placement followed by this one's (rows map points).
            Mat3 outer, member, product;
            // The first nine numbers of the job's matrix are its rows; the zero offset behind them
            // is left out.
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) outer.m[r][c] = j.matrix[3 * r + c];
            member = d->matrix;
            mat3_multiply(member, outer, &product);
            const int r =
                create_scaled_detail_part_ug(j.slots, j.count, m, d->detail_id, &product.m[0][0],
                                             d->scale * j.scale, PLAIN_OPERAND);
            // The first nested failure ends the walk, and the caller then does not write the outer
            // part either.
            if (r != 0) {
                print_error_message("ERROR : Error Creating Scaled Detail \n");
                return r;
            }
            j.macro = PLAIN_OPERAND;
            // Also set when the nested part was already listed or reused, since the call returns 0
            // then too; create_new_part_ug is told that this part will have dittos.
            j.has_dittos = true;
        } else if (holds(j.slots, j.count, m, GCO_CSOL)) {
            // Operands of a solid that are dittos get parts of their own, with the operand's own
            // matrix and scale.
            const auto* c = static_cast<const GCO_Csol*>(j.slots[m].entity);
            for (int k = 0; c->ops != nullptr && k < c->num_ops; ++k)
                for (int operand : {c->ops[k].left, c->ops[k].right}) {
                    if (operand <= 0 || !holds(j.slots, j.count, operand, GCO_DITTO)) continue;
                    const auto* d = static_cast<const GCO_Ditto*>(j.slots[operand].entity);
                    const int r =
                        create_scaled_detail_part_ug(j.slots, j.count, operand, d->detail_id,
                                                     &d->matrix.m[0][0], d->scale, MACRO_OPERAND);
                    if (r != 0) {
                        print_error_message("ERROR : Error Creating Scaled Macro Primitive \n");
                        return r;
                    }
                }
            j.macro = MACRO_OPERAND;
        }
    }
    return 0;
}

// 25.4 gives inches and 1 gives millimetres, each within 0.01; any other factor gives 0.
int units_code()
{
    if (std::fabs(units_factor - INCH_FACTOR) < UNITS_MATCH) return NX_UNITS_INCHES;
    if (std::fabs(units_factor - MILLIMETRE_FACTOR) < UNITS_MATCH) return NX_UNITS_MILLIMETRES;
    return 0;
}

// Step 11.
void set_up_part(Subpart_Job& j)
{
    set_colour_palette_ug(j.block_slots(), j.block_count());
    int32_t* states = nullptr;
    // Read from slot 0 of the model even when the entities come from a copy.
    const int n = j.count > 0 ? get_int_attribute_array(j.slots, 0, ATTR_PART_LAYMASK, &states) : 0;
    // The states are used only when there is one for each of the 256 layers; a shorter or longer
    // array leaves the layers as they are.
    if (n == LAYER_STATES) set_layer_status_from_mask_ug(states, n);
    gco_free(states);
    forget_solid_temp_files();
    if (catia4_driver_settings.smart == 0) return;
    // Expressions are created here, before write_entities writes any sketch or other entity.
    const std::vector<int> expressions = ids_of_type(j, GCO_EXPRESSION);
    if (!expressions.empty())
        create_expressions_ug(j.block_slots(), j.block_count(),
                              static_cast<int>(expressions.size()), expressions.data());
}

// Step 12. Every entity that fails counts one error, the last one too.
void write_entities(Subpart_Job& j)
{
    // Sketches go through their own writer in a first pass, ahead of the entities of the second
    // pass.
    for (int id : ids_of_type(j, GCO_SKETCH)) {
        if (wr_sketch_entity_ug(j.block_slots(), j.block_count(), id) != 0)
            ++nx_write_run.error_count;
    }
    for (int id : block_ids(j)) {
        // Dittos are left to write_ditto_members, which places them after the other entities and
        // the views.
        if (j.block_slots()[id].header->entity_type == GCO_DITTO) continue;
        if (process_entity(j.file_name.c_str(), j.block_slots(), j.block_count(), id, j.scale,
                           j.matrix) != 0)
            ++nx_write_run.error_count;
    }
}

// Step 14: the detail's dittos placed as components of this part.
void write_ditto_members(Subpart_Job& j)
{
    for (int m : members_of(j.slots, j.count, j.detail_id)) {
        if (!holds(j.slots, j.count, m, GCO_DITTO)) continue;
        if (nx_write_environment.debug) {
            print_debug_message("   <DIAGS> - calling process_entity for ditto %d\n", m);
            print_debug_message("   <DIAGS> - ug2file = '%s'\n", j.file_name.c_str());
        }
        // The usage is normal only for the length of the call. The ids are the model's, so when
        // the job works on a copy the members still have their old usage here.
        j.slots[m].header->usage = GCO_USAGE_NORMAL;
        process_entity(j.file_name.c_str(), j.slots, j.count, m, j.scale, j.matrix);
        j.slots[m].header->usage = GCO_USAGE_GENERATOR;
    }
}

// Steps 15 and 16.
void finish_part(Subpart_Job& j)
{
    if (mprops == MPROPS_ON) apply_detail_valprops(j.part, j.slots, j.detail_id, j.count);
    if (nx_write_settings.write_attrs != NX_WRITE_ATTRS_NONE) {
        int written = 0;
        write_part_attributes_ug(j.slots, j.detail_id, j.part, &written);
    }
    // A failure here or in the tolerance below marks the write status instead of returning, so the
    // part is still saved and closed, and the run learns of it in clean_up.
    if (setup_work_view_ug() != 0) {
        print_error_message("ERROR : Error in defining view for sub-part in Unigraphics system\n");
        run_status.write_status = RUN_STATUS_FAILED;
    }
    if (catia4_driver_settings.smart != 0) blank_datums_and_sketches_ug();
    if (nx_write_run.distance_tolerance_kept) {
        const int s = UF_MODL_set_distance_tolerance(nx_write_run.kept_distance_tolerance);
        if (s != 0) {
            j.nx_status = s;
            print_error_message(
                "ERROR : Error %d in setting distance tolerance in Unigraphics system\n", s);
            print_nx_fail_line(s);
            run_status.write_status = RUN_STATUS_FAILED;
        }
    }
}

// UF_PART_save takes no tag and saves the work part, so the sub-part must still be the work part
// at this point.
bool save_part(Subpart_Job& j)
{
    const int s = UF_PART_save();
    if (s == 0) return true;
    j.nx_status = s;
    print_error_message("ERROR : Error %d in saving a sub-part in Unigraphics system\n", s);
    print_nx_fail_line(s);
    return false;
}

// Step 17's reference sets, after the first save.
void make_reference_sets(Subpart_Job& j)
{
    if (nx_write_environment.debug)
        print_debug_message("INFO : checking refsets of solids in part '%s' after save\n",
                            j.part_name.c_str());
    check_model_ref_set_ug(j.part);
    const std::string& name = nx_write_settings.assy_ref_set;
    // The extra set is made only for a detail without members, and it is empty: a null member list
    // with a count of 0.
    if (name.empty() || !members_of(j.slots, j.count, j.detail_id).empty()) return;
    static const double origin[3] = {0, 0, 0}, identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tag_t set = NULL_TAG;
    const int s = UF_ASSEM_create_ref_set(name.c_str(), origin, identity, nullptr, 0, &set);
    if (s == 0) return;
    // Only reported: the second save and the close go on, and the sub-part still counts as
    // written.
    print_error_message("ERROR : Error %d in creating ref set '%s'\n", s, name.c_str());
    print_nx_fail_line(s);
}

// Steps 8 to 18 once the block is ready: 0 or the first failure's status.
int write_subpart(Subpart_Job& j)
{
    // Taken after the nested sub-parts have run, so objects_before leaves their objects out of
    // this part's count and their errors are part of the caller's totals.
    j.caller_write_status = run_status.write_status;
    j.caller_error_count = nx_write_run.error_count;
    j.objects_before = nx_write_run.objects_written;
    run_status.write_status = 0;
    nx_write_run.error_count = 0;
    // Marks that the caller's values are set aside. It comes before the part is created, so that a
    // failure there restores them too.
    j.counters_reset = true;
    if (create_new_part_ug(j.part_name.c_str(), NX_SEED_NONE, units_code(), j.has_dittos ? 1 : 0,
                           &j.part) != 0) {
        print_screen_message("Error in opening a sub-part (%s) in Unigraphics system\n",
                             j.part_name.c_str());
        print_error_message("ERROR : Error in opening a sub-part (%s) in Unigraphics system\n",
                            j.part_name.c_str());
        return -1;
    }
    set_up_part(j);
    write_entities(j);
    GCO_Block block{j.block_slots(), j.block_count(), j.block_count(), 0};
    // A copied block holds the detail alone; otherwise its members are picked from the model.
    create_3d_views_ug(&block, j.copied ? 0 : j.detail_id);
    // The detail's dittos become components only in a plain sub-part; with the macro mark they are
    // not placed here.
    if (j.macro == PLAIN_OPERAND) write_ditto_members(j);
    finish_part(j);
    if (!save_part(j)) return j.nx_status;
    j.saved = true;
    make_reference_sets(j);
    // The first save came before the reference sets were checked and made, so a second one is
    // needed to keep them in the file.
    if (!save_part(j)) return j.nx_status;
    // Closes even a modified part, which is why both saves must have succeeded first.
    const int closed =
        UF_PART_close(j.part, NX_PART_CLOSE_WITH_COMPONENTS, NX_PART_CLOSE_EVEN_IF_MODIFIED);
    if (closed != 0) {
        j.nx_status = closed;
        print_error_message("ERROR : Error %d in closing a sub-part in Unigraphics system\n",
                            closed);
        print_nx_fail_line(closed);
        return closed;
    }
    // finish_part reports its failures through the write status alone, so that status is added to
    // the error count here.
    nx_write_run.error_count += run_status.write_status;
    return 0;
}

// Compares with the composed file name, which the node still has because clean_up does not run for
// a reused part.
void remove_node(const std::string& file)
{
    for (size_t i = 0; i < subpart_nodes.size(); ++i)
        if (subpart_nodes[i].file_name == file) {
            subpart_nodes.erase(subpart_nodes.begin() + static_cast<long>(i));
            return;
        }
}

// Step 19. A sub-part that failed sets the write status, whatever failed, and never saved leaves
// no node, so that no ditto is placed from a file that is not there; its failure, and what the
// caller had counted before it, stay with the run.
void clean_up(Subpart_Job& j, int result)
{
    // Either a copy was made or the model's members were switched; after a failed copy both flags
    // are false and nothing is undone.
    if (j.copied) free_gco_block(&j.copy);
    if (j.members_switched)
        for (int m : members_of(j.slots, j.count, j.detail_id))
            j.slots[m].header->usage = GCO_USAGE_GENERATOR;
    delete_solid_temp_files();
    if (result != 0) run_status.write_status = RUN_STATUS_FAILED;
    // Kept apart from the write status, so the failure stays on record whatever status is put back
    // below.
    if (run_status.write_status == RUN_STATUS_FAILED) nx_write_run.subpart_write_failed = 1;
    // objects_written is a running total that is not reset, so the part's own share is a
    // difference. Before the counters are set aside objects_before is still 0, and the report gets
    // 0 objects instead of the whole total.
    const int made = nx_write_run.objects_written - j.objects_before;
    report_write_result_ug(j.file_name.c_str(), j.counters_reset ? made : 0, result, j.nx_status,
                           nx_write_run.error_count);
    if (result != 0 && !j.saved) remove_node(j.file_name);
    if (j.counters_reset) {
        // An earlier failure of the caller wins; if there was none, this sub-part's status stays.
        // Error counts add up: 3 before and 2 here give 5.
        if (j.caller_write_status != 0) run_status.write_status = j.caller_write_status;
        nx_write_run.error_count += j.caller_error_count;
    }
}

// Steps 1 to 4: the names and the list. True when the sub-part is to be written.
bool needs_writing(Subpart_Job& j)
{
    // The sign must be known before the name is made, because it becomes part of the named scale.
    j.mirror = determinant_of(j.matrix) < 0 ? -1 : 1;
    if (nx_write_environment.debug) print_time_now();
    if (make_subpart_name_ug(j.slots, j.count, j.ditto_id, j.mirror, j.scale, &j.file_name,
                             &j.node_name) != 0)
        return false;
    // Naming must come before this call, as the info lines depend on the file not being listed
    // yet. A listed file needs no second part, so the search for an existing one is skipped.
    if (add_to_list(j)) return false;
    return !reuse_existing_part(j);
}

} // namespace

int create_scaled_detail_part_ug(GCO_Data* slots, int count, int ditto_id, int detail_id,
                                 const double matrix[9], double scale, int macro)
{
    // detail_id should be the ditto's own detail: the name is made from the ditto's detail, the
    // contents from detail_id.
    if (slots == nullptr || matrix == nullptr || !holds(slots, count, ditto_id, GCO_DITTO) ||
        !holds(slots, count, detail_id, GCO_DETAIL)) {
        print_error_message("ERROR : Error - ditto %d places no detail\n", ditto_id);
        return -1;
    }
    // Detail 5 holding a ditto of 7, which holds a ditto of 5, reaches this with the path 5, 7 and
    // is refused, which ends the recursion. The check precedes the list, where the file would pass
    // as already written.
    for (int d : details_being_written())
        if (d == detail_id) {
            print_error_message("ERROR : Error - detail %d is placed inside itself\n", detail_id);
            return -1;
        }
    Subpart_Job j;
    j.slots = slots;
    j.count = count;
    j.ditto_id = ditto_id;
    j.detail_id = detail_id;
    j.scale = scale;
    j.macro = macro;
    for (int i = 0; i < 9; ++i) j.matrix[i] = matrix[i];
    // Nothing has been copied, switched or set aside yet, so this return needs no clean-up. A
    // listed or reused part counts as success.
    if (!needs_writing(j)) return 0;
    // The file name ends in ".prt", since compose_file_name appends it last, so the subtraction
    // cannot go below zero.
    j.part_name = j.file_name.substr(0, j.file_name.size() - std::string(PART_ENDING).size());
    // The push and the pop enclose all recursive calls with no return between them; a detail left
    // on the path would be refused at its next placement.
    details_being_written().push_back(detail_id);
    int result = prepare_block(j);
    if (result == 0) result = write_nested_subparts(j);
    // Each step runs only if the one before it gave 0, while the pop and clean_up below run in
    // either case.
    if (result == 0) result = write_subpart(j);
    details_being_written().pop_back();
    clean_up(j, result);
    return result;
}
