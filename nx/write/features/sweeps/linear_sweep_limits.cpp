// The limits of a linear sweep: its trimming objects from the limit analysis, the other
// operand's bodies, and the faces of those bodies the extrusion runs up to, which let the
// extrusion take the operation's Boolean over.
#include "gco/store/csg_records.h"
#include "gco/store/feature_records.h"
#include "nx/write/features/sweeps.h"
#include "nx/write/features/sweeps/linear_sweep_steps.h"
#include "nx/write/features/trim_faces.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "runtime/messages.h"

namespace {

// The limits come from the primitive's limit elements for this limit type, else from the
// record's own two planes.
constexpr int LIMITS_FROM_ELEMENTS = 1;
// The operand a subtraction takes away.
constexpr int SUBTRACTED_OPERAND = 1;

// The extrusion's sign for the operation it takes over; UF_NULLSIGN when it takes none. A
// subtraction is the other operand less the sweep, which a subtracting extrusion makes only when
// the sweep is the right operand.
int boolean_sign(int operation, int operand)
{
    switch (operation) {
    case CSG_UNION: return UF_POSITIVE;
    case CSG_INTERSECT: return UF_UNSIGNED;
    case CSG_SUBTRACT: return operand == SUBTRACTED_OPERAND ? UF_NEGATIVE : UF_NULLSIGN;
    default: return UF_NULLSIGN;
    }
}

int trim_option(size_t faces)
{
    if (faces == 1) return NX_SWEEP_TRIM_TO_FACE;
    if (faces == 2) return NX_SWEEP_TRIM_BETWEEN_FACES;
    return NX_SWEEP_TRIM_NONE;
}

// The faces of one body's list appended in order; false when a list call failed.
bool gather_list_faces(Linear_Sweep& s, uf_list_p_t list)
{
    int count = 0;
    if (report_uf_failure("Failure to ask prism trim body face count",
                          UF_MODL_ask_list_count(list, &count)) != 0)
        return false;
    if (sweep_diags())
        print_debug_message("<FEAT> : No. of faces in prism trim body = %d\n", count);
    for (int i = 0; i < count; ++i) {
        tag_t face = NULL_TAG;
        if (report_uf_failure("Failure to ask body face list item",
                              UF_MODL_ask_list_item(list, i, &face)) != 0)
            return false;
        if (face == NULL_TAG) continue;
        if (sweep_diags()) print_debug_message("<FEAT> : Trim face found tag = %d\n", face);
        s.trim_faces.push_back(face);
    }
    return true;
}

// The selection's faces in body order; the lists deleted whatever happened.
bool gather_trim_faces(Linear_Sweep& s, std::vector<uf_list_p_t>& lists, int quality)
{
    bool ok = quality != TRIM_FACES_SEVERAL_BODIES;
    for (uf_list_p_t& list : lists) {
        if (ok && list != nullptr) ok = gather_list_faces(s, list);
        if (list != nullptr) UF_MODL_delete_list(&list);
    }
    if (!ok) s.trim_faces.clear();
    return ok;
}

} // namespace

void find_sweep_limits(Linear_Sweep& s)
{
    const int status = s.sweep->parallel_limits == LIMITS_FROM_ELEMENTS
                           ? analyse_sweep_limits_ug(s.slots, *s.entity_count, s.id, s.trim_objects,
                                                     s.trim_directions, s.limits)
                           : create_limit_planes_ug(s.slots, *s.entity_count, s.id, s.trim_objects,
                                                    s.trim_directions, s.limits);
    s.limits_found = status == 0;
    // A failed analysis leaves limits and sides unset for objects it made: splitting by them
    // would keep an arbitrary side of an extrusion 5000 mm long. The sweep keeps its lengths.
    if (!s.limits_found) blank_trim_objects(s);
}

void blank_trim_objects(Linear_Sweep& s)
{
    for (tag_t& object : s.trim_objects) {
        if (object != NULL_TAG && UF_OBJ_ask_status(object) == UF_OBJ_ALIVE)
            report_uf_failure("Failure to blank prism trimming object",
                              UF_OBJ_set_blank_status(object, UF_OBJ_BLANKED));
        object = NULL_TAG;
    }
}

void read_trim_bodies(Linear_Sweep& s)
{
    uf_list_p_t list = s.record->body_lists[1 - s.operand];
    if (list == nullptr) return;
    int count = 0;
    if (report_uf_failure("Failure to ask body count for trim prism",
                          UF_MODL_ask_list_count(list, &count)) != 0) {
        s.trim_bodies_read = false;
        return;
    }
    if (count > 1) print_warn_message("WARNING : More than one trim body \n");
    for (int i = 0; i < count; ++i) {
        tag_t body = NULL_TAG;
        if (report_uf_failure("Failure to ask prism body list item",
                              UF_MODL_ask_list_item(list, i, &body)) != 0) {
            s.trim_bodies.clear();
            s.trim_bodies_read = false;
            return;
        }
        s.trim_bodies.push_back(body);
    }
}

void select_sweep_trim_faces(Linear_Sweep& s)
{
    const GCO_Feature_Info* info = s.sweep->feature_info;
    if (info == nullptr || info->num_faces <= 0 || !s.limits_found || !s.trim_bodies_read ||
        s.trim_bodies.empty())
        return;
    const int body_count = static_cast<int>(s.trim_bodies.size());
    std::vector<uf_list_p_t> lists(s.trim_bodies.size(), nullptr);
    int quality = TRIM_FACES_CLOSE;
    const int status = select_trim_faces_ug(s.slots, *s.entity_count, s.id, body_count,
                                            s.trim_bodies.data(), &quality, lists.data());
    // Faces of a selection that stopped on a failure are not all the limits.
    if (!gather_trim_faces(s, lists, status == 0 ? quality : TRIM_FACES_SEVERAL_BODIES) ||
        s.trim_faces.empty())
        return;
    s.face_trim = true;
    s.sign = boolean_sign(s.operation, s.operand);
    if (s.sign != UF_NULLSIGN) s.record->operation = CSG_NULL;
    s.trim_objects[SWEEP_START] = s.trim_objects[SWEEP_FINISH] = NULL_TAG;
}

void drop_face_trim(Linear_Sweep& s)
{
    s.face_trim = false;
    s.sign = UF_NULLSIGN;
    s.record->operation = s.operation;
}

UF_MODL_SWEEP_TRIM_object_s sweep_trim_record(Linear_Sweep& s)
{
    UF_MODL_SWEEP_TRIM_object_s trim;
    trim.trim_objects = s.trim_faces.data();
    trim.trim_count = static_cast<int>(s.trim_faces.size());
    trim.trim_option = trim_option(s.trim_faces.size());
    return trim;
}
