/*
 * Maps an NX feature type string to the reader that handles it, and settles the operation code and
 * status the history walk gets back. find_dispatch_row picks a row by exact type; dispatch_feature
 * calls that row's reader through a thin adapter, then writes the operation code and returns the
 * status. The adapters unpack one shared Feature_Read_Call, so readers with different argument
 * lists fit one function type. Nothing is kept here between calls: the id counter, the slots and
 * the trim and patch operations belong to the caller and change through the pointers in the call.
 */
#include "nx/read/history/dispatch_table.h"

#include <cstring>
#include <iterator>

#include "gco/store/csg_records.h"
#include "nx/read/features/blend_features.h"
#include "nx/read/features/body_feature_readers.h"
#include "nx/read/features/chamfer_feature.h"
#include "nx/read/features/flange_feature.h"
#include "nx/read/features/primitive_features.h"
#include "nx/read/form_features/face_operations.h"
#include "nx/read/form_features/instance_sets.h"
#include "nx/read/form_features/placed_features.h"
#include "nx/read/form_features/transform_features.h"
#include "nx/read/form_features/trim_patch.h"
#include "nx/read/history/record_completion.h"
#include "nx/read/profiles/extrude_feature.h"
#include "nx/read/profiles/swept_features.h"
#include "platform/nx/nx_tokens.h"
#include "runtime/messages.h"

namespace {

// ---- Adapters: each row's reader with the arguments it takes.

int cylinder(const Feature_Read_Call& c)
{
    // The adapters check no pointer and pass them on as they are. For a feature read on its own
    // c.feat is null and c.count is 0, so a reader whose row says Single::read has to cope with
    // having no records.
    return read_cylinder_feature(c.feature, c.layer, c.idx, c.feat, c.count, c.x_dir, c.location,
                                 c.slots, c.capacity, c.next_id);
}
int sphere(const Feature_Read_Call& c)
{
    return read_sphere_feature(c.feature, c.layer, c.idx, c.feat, c.count, c.location, c.slots,
                               c.capacity, c.next_id);
}
int cone(const Feature_Read_Call& c)
{
    return read_cone_feature(c.feature, c.layer, c.idx, c.feat, c.count, c.x_dir, c.location,
                             c.slots, c.capacity, c.next_id);
}
int block(const Feature_Read_Call& c)
{
    // Both directions are passed, since a block's orientation is not fixed by one axis. The
    // cylinder and cone get x_dir alone, and the sphere only its location.
    return read_block_feature(c.feature, c.layer, c.idx, c.feat, c.count, c.x_dir, c.y_dir,
                              c.location, c.slots, c.capacity, c.next_id);
}
int sew(const Feature_Read_Call& c)
{
    return read_sew_feature(c.feature, c.layer, c.idx, c.feat, c.count, c.slots, c.capacity,
                            c.next_id, c.merge_status, c.colour);
}
int thru_curve(const Feature_Read_Call& c)
{
    // Serves both THRU_CURVE and THRU_CURVE_MESH. The call carries no type string, so a reader
    // shared by several rows can tell them apart only through the feature itself or its record.
    return read_thru_curve_feature(c.feature, c.layer, c.idx, c.feat, c.count, c.slots, c.capacity,
                                   c.next_id, c.merge_status, c.colour);
}
int brep(const Feature_Read_Call& c)
{
    return read_brep_feature(c.feature, c.layer, c.idx, c.feat, c.count, c.slots, c.capacity,
                             c.next_id, c.merge_status, c.colour);
}
int skin(const Feature_Read_Call& c)
{
    return read_skin_feature(c.feature, c.layer, c.idx, c.feat, c.count, c.slots, c.capacity,
                             c.next_id, c.merge_status, c.colour);
}
int extract_body(const Feature_Read_Call& c)
{
    // This adapter and promotion are the two that pass c.body. A feature read on its own leaves it
    // NULL_TAG, which does no harm because their rows are all Single::no_primitive and the reader
    // is then not reached.
    return read_extract_body_feature(c.body, c.feature, c.layer, c.idx, c.feat, c.count, c.slots,
                                     c.capacity, c.next_id);
}
int promotion(const Feature_Read_Call& c)
{
    return read_promotion_feature(c.body, c.feature, c.layer, c.idx, c.feat, c.count, c.slots,
                                  c.capacity, c.next_id);
}
// A blend is tried as a variable blend first when asked; when that made nothing the
// constant-radius reader takes it.
int blend(const Feature_Read_Call& c)
{
    // Both readers advance the same c.next_id, so what the first one returns decides whether the
    // second may run. Any result other than read or partly read, failure codes included, goes on
    // to the constant-radius reader, and the status of that second call is the one returned.
    if (c.var_blend) {
        const int result = read_variable_blend_feature(c.feature, c.layer, c.idx, c.feat, c.count,
                                                       c.slots, c.capacity, c.next_id);
        // A variable primitive made (even in part) stands: a second one would orphan it.
        if (result == FEATURE_READ || result == FEATURE_READ_PARTLY) return result;
    }
    return read_blend_feature(c.feature, c.layer, c.idx, c.feat, c.count, c.slots, c.capacity,
                              c.next_id);
}
int face_blend(const Feature_Read_Call& c)
{
    return read_face_blend_feature(c.feature, c.layer, c.idx, c.feat, c.count, c.slots, c.capacity,
                                   c.next_id);
}
int chamfer(const Feature_Read_Call& c)
{
    return read_chamfer_feature(c.feature, c.layer, c.idx, c.feat, c.count, c.slots, c.capacity,
                                c.next_id);
}
int flange(const Feature_Read_Call& c)
{
    return read_flange_feature(c.feature, c.layer, c.idx, c.feat, c.count, c.slots, c.capacity,
                               c.next_id);
}
int instance(const Feature_Read_Call& c)
{
    // Gets neither the slots nor the id counter, so unlike the other readers it is given no place
    // to store a new entity. It has only the feature, its index and the records to work on.
    return read_instance_feature(c.feature, c.layer, c.idx, c.feat);
}
int taper(const Feature_Read_Call& c)
{
    return read_taper_feature(c.feature, c.layer, c.idx, c.feat, c.count, c.x_dir, c.location,
                              c.slots, c.capacity, c.next_id);
}
int offset(const Feature_Read_Call& c)
{
    return read_offset_feature(c.feature, c.layer, c.idx, c.feat, c.count, c.slots, c.capacity,
                               c.next_id);
}
int hollow(const Feature_Read_Call& c)
{
    return read_hollow_feature(c.feature, c.layer, c.idx, c.feat, c.count, c.slots, c.capacity,
                               c.next_id);
}
int thicken_sheet(const Feature_Read_Call& c)
{
    return read_thicken_sheet_feature(c.feature, c.layer, c.idx, c.feat, c.count, c.slots,
                                      c.capacity, c.next_id, c.merge_status, c.colour);
}
int subdivide_face(const Feature_Read_Call& c)
{
    return read_subdivide_face_feature(c.feature, c.layer, c.idx, c.feat, c.count, c.slots,
                                       c.capacity, c.next_id);
}
int scale(const Feature_Read_Call& c)
{
    return read_scale_feature(c.feature, c.layer, c.idx, c.feat, c.count, c.slots, c.capacity,
                              c.next_id);
}
int mirror(const Feature_Read_Call& c)
{
    return read_mirror_feature(c.feature, c.layer, c.idx, c.feat, c.count, c.slots, c.capacity,
                               c.next_id);
}
int trim_sheet(const Feature_Read_Call& c)
{
    // c.trim_operation is a pointer because the reader may change it. dispatch_feature reads it
    // back after this call to set the feature's operation code; patch does the same with
    // c.patch_operation.
    return read_trim_sheet_feature(c.feature, c.layer, c.idx, c.feat, c.count, c.slots, c.capacity,
                                   c.next_id, c.merge_status, c.colour, c.trim_operation);
}
int patch(const Feature_Read_Call& c)
{
    return read_patch_feature(c.feature, c.layer, c.idx, c.feat, c.count, c.slots, c.capacity,
                              c.next_id, c.merge_status, c.colour, c.patch_operation);
}
int boss(const Feature_Read_Call& c)
{
    return read_boss_feature(c.feature, c.layer, c.idx, c.feat, c.count, c.x_dir, c.location,
                             c.slots, c.capacity, c.next_id);
}
int pad(const Feature_Read_Call& c)
{
    return read_pad_feature(c.feature, c.layer, c.idx, c.feat, c.count, c.x_dir, c.y_dir,
                            c.location, c.slots, c.capacity, c.next_id);
}
int pocket(const Feature_Read_Call& c)
{
    return read_pocket_feature(c.feature, c.layer, c.idx, c.feat, c.count, c.x_dir, c.y_dir,
                               c.location, c.slots, c.capacity, c.next_id);
}
int slot(const Feature_Read_Call& c)
{
    // Five slot types share this reader and one operation code, CSG_ADD_SLOT. The pockets, grooves
    // and holes are grouped in the same way.
    return read_slot_feature(c.feature, c.layer, c.idx, c.feat, c.count, c.x_dir, c.y_dir,
                             c.location, c.slots, c.capacity, c.next_id);
}
int groove(const Feature_Read_Call& c)
{
    return read_groove_feature(c.feature, c.layer, c.idx, c.feat, c.count, c.x_dir, c.location,
                               c.slots, c.capacity, c.next_id);
}
int hole(const Feature_Read_Call& c)
{
    return read_hole_feature(c.feature, c.layer, c.idx, c.feat, c.count, c.x_dir, c.location,
                             c.slots, c.capacity, c.next_id);
}
int circular_iset(const Feature_Read_Call& c)
{
    // The status returned here is dropped, because the rows of both instance sets and of the boss
    // are NOT_USED; the walk sees FEATURE_READ whatever happened.
    return read_circular_iset_feature(c.feature, c.layer, c.idx, c.feat, c.count, c.x_dir, c.y_dir,
                                      c.location, c.slots, c.capacity, c.next_id);
}
int linear_iset(const Feature_Read_Call& c)
{
    return read_linear_iset_feature(c.feature, c.layer, c.idx, c.feat, c.count, c.x_dir, c.y_dir,
                                    c.location, c.slots, c.capacity, c.next_id);
}
int swept(const Feature_Read_Call& c)
{
    // Only this reader and the extrude reader get processed_primbools, the count that the walk
    // also hands to record completion and to its closing check of create-time booleans. It must
    // stay one shared counter for the whole walk.
    return get_swept_feature_info(c.feature, c.layer, c.idx, c.feat, c.count, c.slots, c.capacity,
                                  c.next_id, c.processed_primbools);
}
int extrude(const Feature_Read_Call& c)
{
    return get_extrude_feature_info(c.feature, c.layer, c.idx, c.feat, c.count, c.slots, c.capacity,
                                    c.next_id, c.processed_primbools);
}
// A boolean feature has nothing of its own to read: its line combines what the others made.
int boolean_feature(const Feature_Read_Call&)
{
    // Success is returned without touching the id counter. The row is Oper::completed, so the
    // operation code found by record completion still reaches feat_oper, which is all this feature
    // contributes.
    return FEATURE_READ;
}

using Oper = Feat_Oper_Rule;
using Single = Single_Feature_Rule;
// Names for the result_used column, so that a row does not show a bare true or false next to its
// other fields.
constexpr bool USED = true;
constexpr bool NOT_USED = false;

// Columns are type, reader, operation rule, code, result use and single-read rule. The code counts
// only with Oper::fixed; the CSG_NULL of the other rows is a filler that is not read. Types are
// compared whole and the first match wins, so the order of rows matters only if a type were
// entered twice, when the later row would not be reached. The single-read rule is independent of
// the reader: BREP and extrude have readers for the walk, yet are unsupported on their own.
const Feature_Dispatch_Row rows[] = {
    {NX_FEATURE_CYLINDER, cylinder, Oper::completed, CSG_NULL, USED, Single::read},
    {NX_FEATURE_SPHERE, sphere, Oper::completed, CSG_NULL, USED, Single::read},
    {NX_FEATURE_CONE, cone, Oper::completed, CSG_NULL, USED, Single::read},
    {NX_FEATURE_BLEND, blend, Oper::fixed, CSG_FILLET, USED, Single::read},
    {NX_FEATURE_FACE_BLEND, face_blend, Oper::fixed, CSG_FILLET, USED, Single::read},
    {"SEW", sew, Oper::completed, CSG_NULL, USED, Single::no_primitive},
    {NX_FEATURE_FLANGE, flange, Oper::completed, CSG_NULL, USED, Single::no_primitive},
    {"THRU_CURVE", thru_curve, Oper::completed, CSG_NULL, USED, Single::no_primitive},
    {"THRU_CURVE_MESH", thru_curve, Oper::completed, CSG_NULL, USED, Single::no_primitive},
    {NX_FEATURE_THICKEN, thicken_sheet, Oper::completed, CSG_NULL, USED, Single::read},
    {"SUBDIVIDE_FACE", subdivide_face, Oper::completed, CSG_NULL, USED, Single::no_primitive},
    {"EXTRACT_BODY", extract_body, Oper::completed, CSG_NULL, USED, Single::no_primitive},
    {"PROMOTION", promotion, Oper::completed, CSG_NULL, USED, Single::no_primitive},
    {NX_FEATURE_LINKED_BODY, promotion, Oper::completed, CSG_NULL, USED, Single::no_primitive},
    {NX_FEATURE_BOSS, boss, Oper::fixed, CSG_ADD_BOSS, NOT_USED, Single::read},
    {NX_FEATURE_CIRCULAR_ISET, circular_iset, Oper::fixed, CSG_INSTANCE, NOT_USED, Single::read},
    {NX_FEATURE_LINEAR_ISET, linear_iset, Oper::fixed, CSG_INSTANCE, NOT_USED, Single::read},
    {NX_FEATURE_RECT_PAD, pad, Oper::fixed, CSG_ADD_PAD, USED, Single::read},
    {NX_FEATURE_RECT_POCKET, pocket, Oper::fixed, CSG_ADD_POCKET, USED, Single::read},
    {NX_FEATURE_CYL_POCKET, pocket, Oper::fixed, CSG_ADD_POCKET, USED, Single::read},
    {NX_FEATURE_RECT_SLOT, slot, Oper::fixed, CSG_ADD_SLOT, USED, Single::read},
    {NX_FEATURE_BALL_SLOT, slot, Oper::fixed, CSG_ADD_SLOT, USED, Single::read},
    {NX_FEATURE_U_SLOT, slot, Oper::fixed, CSG_ADD_SLOT, USED, Single::read},
    {NX_FEATURE_T_SLOT, slot, Oper::fixed, CSG_ADD_SLOT, USED, Single::read},
    {NX_FEATURE_DOVE_TAIL_SLOT, slot, Oper::fixed, CSG_ADD_SLOT, USED, Single::read},
    {NX_FEATURE_CHAMFER, chamfer, Oper::fixed, CSG_CHAMFER, USED, Single::read},
    {"TRIM_SHT", trim_sheet, Oper::trim_sheet, CSG_NULL, USED, Single::no_primitive},
    {NX_FEATURE_PATCH, patch, Oper::patch, CSG_NULL, USED, Single::no_primitive},
    {"BREP", brep, Oper::completed, CSG_NULL, USED, Single::unsupported},
    {NX_FEATURE_RECT_GROOVE, groove, Oper::fixed, CSG_ADD_GROOVE, USED, Single::read},
    {NX_FEATURE_BALL_GROOVE, groove, Oper::fixed, CSG_ADD_GROOVE, USED, Single::read},
    {NX_FEATURE_U_GROOVE, groove, Oper::fixed, CSG_ADD_GROOVE, USED, Single::read},
    {NX_FEATURE_SIMPLE_HOLE, hole, Oper::fixed, CSG_ADD_HOLE, USED, Single::read},
    {NX_FEATURE_CBORE_HOLE, hole, Oper::fixed, CSG_ADD_HOLE, USED, Single::read},
    {NX_FEATURE_CSUNK_HOLE, hole, Oper::fixed, CSG_ADD_HOLE, USED, Single::read},
    {NX_FEATURE_INSTANCE, instance, Oper::completed, CSG_NULL, USED, Single::refused},
    {NX_FEATURE_TAPER, taper, Oper::fixed, CSG_DRAFT, USED, Single::read},
    {NX_FEATURE_HOLLOW, hollow, Oper::fixed, CSG_SHELL, USED, Single::read},
    {NX_FEATURE_SCALE, scale, Oper::fixed, CSG_TRANSFORM, USED, Single::read},
    {NX_FEATURE_MIRROR, mirror, Oper::fixed, CSG_TRANSFORM, USED, Single::read},
    {NX_FEATURE_OFFSET, offset, Oper::fixed, CSG_THICK, USED, Single::read},
    {"SKIN", skin, Oper::completed, CSG_NULL, USED, Single::no_primitive},
    {NX_FEATURE_REVOLUTION, swept, Oper::completed, CSG_NULL, USED, Single::read},
    {NX_FEATURE_EXTRUDE, extrude, Oper::completed, CSG_NULL, USED, Single::unsupported},
    {NX_FEATURE_BLOCK, block, Oper::completed, CSG_NULL, USED, Single::read},
    {NX_FEATURE_BOOLEAN, boolean_feature, Oper::completed, CSG_NULL, USED, Single::no_primitive},
};

// Stands for every type without a row. Its null reader makes dispatch_feature give up before
// feat_oper is touched, and its single-read rule leads to the unsupported message. It is kept
// outside the array so that the search does not compare against its empty type.
const Feature_Dispatch_Row any_other_type = {"",       nullptr, Oper::left,
                                             CSG_NULL, USED,    Single::unsupported};

// The sweep kinds the swept feature reader knows; it is called for the others all the same.
constexpr const char* sweep_kinds[] = {"REVOLVED", "SWEEP", "CABLE", "EXTRUDED"};

// Compares only the length of each kind, so a name may carry a suffix: "SWEEP(4)" matches "SWEEP"
// on its first five characters. The kind must stand at the start, in capitals; "MY_SWEEP" does not
// match.
bool known_sweep(const char* name)
{
    if (name == nullptr) return false;
    for (const char* kind : sweep_kinds)
        if (std::strncmp(name, kind, std::strlen(kind)) == 0) return true;
    return false;
}

} // namespace

// Does not fail: a null or unknown type gives any_other_type, so callers can use the result
// without a check. The reference is to constant data that lasts as long as the program and may be
// kept.
const Feature_Dispatch_Row& find_dispatch_row(const char* type)
{
    if (type == nullptr) return any_other_type;
    for (const Feature_Dispatch_Row& row : rows)
        if (std::strcmp(row.type, type) == 0) return row;
    return any_other_type;
}

// The caller's operation is used only by rows with Oper::completed. feat_oper may be null when no
// code is wanted, as in the single read, but call.trim_operation and call.patch_operation must be
// set whenever feat_oper is given and the row is a sheet trim or a patch.
int dispatch_feature(const Feature_Dispatch_Row& row, const Feature_Read_Call& call, int operation,
                     int* feat_oper)
{
    // Returns before the operation rule is applied, so *feat_oper keeps whatever the caller had
    // put there.
    if (row.reader == nullptr) return FEATURE_READ_FAILED;
    // Only a message depends on this test; the reader is called either way and its status decides.
    // A feature read alone warns on the read channel, while one met in the walk warns on the debug
    // channel.
    if (std::strcmp(row.type, NX_FEATURE_REVOLUTION) == 0 && !known_sweep(call.name)) {
        if (call.alone)
            print_read_message(
                "<FEAT - WARNING> - UG SWP104 type '%s' not supported (yet?) - ignoring\n",
                call.name);
        else
            print_debug_message(
                "<FEAT - WARNING> - UG SWP104 type '%s' not supported (yet?) - ignoring\n",
                call.name);
    }
    const int result = row.reader(call);
    // Has to come after the reader: the trim and patch operations are in and out, so copying them
    // earlier would record the operation of the feature before. The code is written even when the
    // reader failed.
    if (feat_oper != nullptr) {
        switch (row.oper) {
        case Oper::completed: *feat_oper = operation; break;
        case Oper::fixed: *feat_oper = row.code; break;
        case Oper::trim_sheet: *feat_oper = *call.trim_operation; break;
        case Oper::patch: *feat_oper = *call.patch_operation; break;
        case Oper::left: break;
        }
    }
    // For a NOT_USED row every status becomes FEATURE_READ, FEATURE_HISTORY_ABANDON included, so
    // such a feature can neither stop the walk nor lower its counts.
    return row.result_used ? result : FEATURE_READ;
}
