// A ditto becomes a component of the part being written: its matrix checked and made
// orthonormal, its handedness matched to the sub-part written for it, the component added with
// the DITTO_ID keys on the instance and its part occurrence, then colour, mass properties,
// blanking and the closing of the sub-part.
#include "nx/write/assemblies/ditto_components.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "gco/attributes/colour_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "maths/vecmath.h"
#include "nx/write/assemblies/occurrence_passes.h"
#include "nx/write/bodies/mass_properties.h"
#include "nx/write/reports/nx_write_reports.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int MIRRORED = -1, UNMIRRORED = 1;
constexpr int BLANKED = 1;
constexpr int WORK_LAYER = 0;

// Reads just the first nine values, row by row, so the twelve-value transforms can be passed whole
// and their translation plays no part. The identity with one row negated gives -1, which is how a
// mirror shows.
double determinant(const double m[9])
{
    Mat3 a{{{m[0], m[1], m[2]}, {m[3], m[4], m[5]}, {m[6], m[7], m[8]}}};
    double d = 0;
    triple_product(a, &d);
    return d;
}

// What one ditto asks of the sub-part list and of NX.
struct Ditto_Placement {
    // Borrowed from the slot array, not owned. wr_ditto_ug sets it before place_ditto, which reads
    // it without a check.
    const GCO_Ditto* ditto = nullptr;
    double matrix[12] = {}; // re-orthonormalised, a proper rotation, then the translation
    double origin[3] = {0, 0, 0};
    double scale = 1;        // the ditto's scale times the outer factor
    int mirror = UNMIRRORED; // outer sign times the ditto's
    // Set when the detail itself holds a ditto; add_component then asks for no reference set.
    bool subassembly = false;
};

// Steps of the matrix: checked, handedness found, origin placed. False when refused.
bool place_ditto(GCO_Data* slots, int count, int id, double factor, const double outer[12],
                 Ditto_Placement* p)
{
    // The matrix is flattened row by row with the offset after it, the layout
    // check_ditto_transform takes. The raw values stay in the local array, because the handedness
    // and the origin below are worked out from them and not from the corrected matrix.
    const GCO_Ditto* d = p->ditto;
    double in[12];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) in[r * 3 + c] = d->matrix.m[r][c];
    in[9] = d->offset.x, in[10] = d->offset.y, in[11] = d->offset.z;
    if (check_ditto_transform(in, p->matrix) != 0) return false;
    // The outer determinant is kept whole as well as by sign: the sign goes into the mirror, the
    // value into the origin. A determinant of exactly 0 counts as unmirrored.
    const double d_outer = determinant(outer);
    const int s_outer = d_outer < 0 ? MIRRORED : UNMIRRORED;
    const int s_ditto = determinant(in) < 0 ? MIRRORED : UNMIRRORED;
    // Two mirrors cancel: an outer -1 with a ditto -1 gives 1, so the ditto is looked up among the
    // unmirrored sub-parts.
    p->mirror = s_outer * s_ditto;
    // Negating all nine values of a 3x3 matrix changes the sign of its determinant, which turns a
    // mirrored matrix into a proper rotation. The reflection is not lost, since find_subpart picks
    // a sub-part by p->mirror. Just the ditto's own sign matters here, because the outer matrix is
    // not part of p->matrix.
    if (s_ditto == MIRRORED)
        for (int i = 0; i < 9; ++i) p->matrix[i] = -p->matrix[i];
    // The outer determinant's value scales the origin, not only its sign.
    for (int i = 0; i < 3; ++i) p->origin[i] = in[9 + i] * factor * d_outer;
    // This scale carries no sign and no outer determinant; the sign lives in p->mirror, and the
    // traces multiply the two back together. With a ditto scale of 3 and a factor of 2 it is 6.
    p->scale = d->scale * factor;
    // A detail id outside the slots gives no detail, which leaves subassembly false and does not
    // refuse the ditto.
    const GCO_Detail* detail = d->detail_id >= 0 && d->detail_id < count
                                   ? static_cast<const GCO_Detail*>(slots[d->detail_id].entity)
                                   : nullptr;
    for (int i = 0; detail != nullptr && i < detail->num_ents; ++i) {
        // Members with an id out of range or without a header are passed over, so an incomplete
        // detail can still be placed.
        const int m = detail->ents[i];
        if (m >= 0 && m < count && slots[m].header != nullptr &&
            slots[m].header->entity_type == GCO_DITTO)
            p->subassembly = true;
    }
    if (nx_write_environment.debug) {
        print_write_message("Ditto %d is an instance of detail %d at scale %g\n", id, d->detail_id,
                            p->scale * p->mirror);
        print_write_message("Translation vector = %f %f %f\n", in[9], in[10], in[11]);
        print_write_message("ditto_scale = %f, det = %f\n", p->scale * p->mirror, d_outer);
    }
    return true;
}

// The sub-part file and component name of the ditto; false when no node holds it.
bool find_subpart(int id, const Ditto_Placement& p, std::string* file, std::string* name)
{
    // A node must agree on mirror, scale and ditto id together, as one detail may have been
    // written several times at different scales or hands.
    for (const Subpart_Node& node : subpart_nodes) {
        // Scales are compared as a ratio, so the tolerance means the same for large and small
        // ones: 1001 against 1000 differs by 0.001, just as 1.001 against 1 does. The zero test
        // comes first to keep the division defined, and the negated comparison also turns away a
        // ratio that is not a number.
        if (node.mirror != p.mirror || node.scale == 0 ||
            !(std::fabs(p.scale / node.scale - 1) < DITTO_SCALE_RATIO_TOLERANCE))
            continue;
        // node_names runs parallel to ditto_ids. If it is shorter, the ditto is still found, with
        // an empty component name.
        for (size_t k = 0; k < node.ditto_ids.size(); ++k) {
            if (node.ditto_ids[k] != id) continue;
            *file = node.file_name;
            *name = k < node.node_names.size() ? node.node_names[k] : std::string();
            // The front is cut and the end kept: a name of 400 characters loses its first 16.
            if (name->size() > DITTO_NODE_NAME_MAX)
                name->erase(0, name->size() - DITTO_NODE_NAME_MAX);
            return true;
        }
    }
    return false;
}

std::string fail_message(int status)
{
    // The buffer starts empty, so the result is an empty string if NX writes no text for the code.
    char message[UF_UI_MAX_STRING_BUFSIZE] = "";
    UF_get_fail_message(status, message);
    return message;
}

void trace_add(const Ditto_Placement& p, const std::string& file)
{
    if (!nx_write_environment.debug) return;
    print_debug_message("   <DIAGS> - calling UF_ASSEM_add_part_to_assembly\n");
    print_debug_message("             translate[] = %f %f %f\n", p.origin[0], p.origin[1],
                        p.origin[2]);
    print_debug_message("             tra[] = \n");
    // Four rows of three: the first three are the rotation, the fourth is the translation stored
    // after it. That translation is the one from the matrix check, while the component is placed
    // by p.origin printed above.
    for (int r = 0; r < 4; ++r)
        print_debug_message(" %f  %f  %f \n", p.matrix[r * 3], p.matrix[r * 3 + 1],
                            p.matrix[r * 3 + 2]);
    if (nx_write_settings.assy_close != 0)
        print_debug_message(UF_PART_is_loaded(file.c_str()) != NX_PART_NOT_LOADED
                                ? "<ASSY_INFO> - Adding detail '%s' (loaded)\n"
                                : "<ASSY_INFO> - Adding detail '%s' (NOT loaded)\n",
                            file.c_str());
}

// The component, retried without the reference set when NX refuses it with one: the status.
int add_component(tag_t part, const char* part_name, const Ditto_Placement& p,
                  const std::string& file, const std::string& name, tag_t* instance)
{
    // A null reference set means the entire part. It is used when none is configured and for a
    // sub-part that itself holds dittos.
    const std::string& wanted = nx_write_settings.assy_ref_set;
    const char* refset = !wanted.empty() && !p.subassembly ? wanted.c_str() : nullptr;
    UF_PART_load_status_t status{};
    int s = UF_ASSEM_add_part_to_assembly(part, file.c_str(), refset, name.c_str(), p.origin,
                                          p.matrix, WORK_LAYER, instance, &status);
    // The load status holds memory allocated by NX, so it is released after each call and before
    // the retry below fills the same structure again.
    UF_PART_free_load_status(&status);
    if (s != 0 && refset != nullptr) {
        print_info_message("<ASSY_INFO> - Failed to add '%s' to assembly using ref set '%s' \n",
                           file.c_str(), refset);
        print_info_message("<ASSY_INFO> : Code %d Message :- %s\n", s, fail_message(s).c_str());
        // Cleared so that the closing message reports the entire part if the retry succeeds. The
        // retry also overwrites the status, so a failure cured by it is reported as information
        // and does not raise the error count.
        refset = nullptr;
        s = UF_ASSEM_add_part_to_assembly(part, file.c_str(), nullptr, name.c_str(), p.origin,
                                          p.matrix, WORK_LAYER, instance, &status);
        UF_PART_free_load_status(&status);
    }
    if (s != 0) {
        print_error_message("ERROR : Error adding part (%s), nodename (%s) to assembly %s\n",
                            file.c_str(), name.c_str(), part_name);
        print_error_message("ERROR : Error code %d Message :- %s\n", s, fail_message(s).c_str());
        ++nx_write_run.error_count;
        *instance = NULL_TAG;
    } else if (refset != nullptr) {
        print_write_message("INFO : Added part '%s', nodename (%s) to assembly '%s' using ref "
                            "set '%s'\n",
                            file.c_str(), name.c_str(), part_name, refset);
    } else {
        print_write_message("INFO : Added part '%s', nodename (%s) to assembly '%s' using ref "
                            "set 'Entire Part'\n",
                            file.c_str(), name.c_str(), part_name);
    }
    return s;
}

bool attributes_on()
{
    return nx_write_settings.write_attrs != NX_WRITE_ATTRS_NONE;
}

// A DITTO_ID row appended to the slot, then the slot's attributes written to the object.
void key_object(GCO_Data* slots, int count, int id, int key, tag_t object, const char* format)
{
    // The row goes into the slot first because write_user_attributes_ug works from the slot's
    // attributes, not from a single key. The return code is only traced; what decides whether
    // anything is written is the attribute count below.
    const int irc =
        add_int_attribute_k_u(slots, id, DITTO_ID_ATTR_CODE, DITTO_ID_TITLE, key, ATTR_UNKNOWN);
    print_debug_message(format, irc, static_cast<int>(object), id);
    if (slots[id].attributes == nullptr || slots[id].attributes->count == 0) return;
    // A temporary block that borrows the slot array, needed because the attribute writer takes a
    // block and not bare slots. It owns nothing, so there is nothing to release afterwards.
    GCO_Block view{};
    view.gco_data = slots;
    view.num_ents = view.max_ents = count;
    tag_t t = object;
    write_user_attributes_ug(&view, id, &t);
}

// What the part occurrence is given: its key and attributes, colour, mass check and blanking.
void finish_occurrence(GCO_Data* slots, int count, int id, tag_t occ, const std::string& file)
{
    // The occurrence gets the negated id, which tells it apart from its instance: ditto 12 is
    // keyed 12 on the instance and -12 here.
    if (attributes_on())
        key_object(slots, count, id, -id, occ,
                   "INFO : irc=%d, from adding part_occ (%d) attr DITTO_ID=%d * (-1)\n");
    int kind = 0, value = 0;
    // A ditto without a colour attribute, or with a negative value, keeps the colour NX gave the
    // occurrence.
    if (get_colour_attribute(slots, id, &kind, &value) == 0 && value >= 0) {
        int colour = 0;
        map_catia_colour(kind, value, &colour);
        report_uf_failure("UF_OBJ_set_color", UF_OBJ_set_color(occ, colour));
    }
    if (mprops == MPROPS_ON) {
        UF_PART_load_status_t status{};
        // Loaded before the check, since the bodies to be measured are found by walking the
        // occurrence. The status of the check is not passed on, so it does not alter the result of
        // wr_ditto_ug.
        UF_ASSEM_ensure_child_loaded(occ, &status);
        UF_PART_free_load_status(&status);
        apply_ditto_valprops(occ, slots, count, id);
    }
    // The blanking call is made only for a hidden ditto, and the message only when NX accepted it.
    // The header is known to exist, because ditto_of has already tested it.
    if (slots[id].header->visible == DITTO_HIDDEN &&
        report_uf_failure("UF_OBJ_set_blank_status", UF_OBJ_set_blank_status(occ, BLANKED)) == 0)
        print_info_message("INFO : ditto '%s' occ tag %d has been hidden in the assembly\n",
                           file.c_str(), static_cast<int>(occ));
}

// With assy_close: the sub-part closed with its components, and the undo marks dropped.
void close_subpart(const std::string& file)
{
    const bool debug = nx_write_environment.debug;
    const int loaded = UF_PART_is_loaded(file.c_str());
    if (loaded == NX_PART_NOT_LOADED) {
        if (debug) print_debug_message("<ASSY_INFO> - detail '%s' is NOT loaded\n", file.c_str());
        return;
    }
    if (debug) print_debug_message("<ASSY_INFO> - detail '%s' is loaded\n", file.c_str());
    const tag_t sub = UF_PART_ask_part_tag(file.c_str());
    // The close takes the sub-part's components with it and goes ahead even if they were modified,
    // so whatever still needs them must be done before.
    if (report_uf_failure("UF_PART_close", UF_PART_close(sub, NX_PART_CLOSE_WITH_COMPONENTS,
                                                         NX_PART_CLOSE_EVEN_IF_MODIFIED)) == 0)
        print_info_message("<ASSY_INFO> - detail '%s' and any subcomponents closed OK\n",
                           file.c_str());
    if (debug)
        print_debug_message("<ASSY_INFO> - UF_PART_is_loaded returns %d\n",
                            UF_PART_is_loaded(file.c_str()));
    // Done whether or not the close succeeded. The load state is traced on both sides of it, so a
    // log shows which of the two steps released the part.
    UF_UNDO_delete_all_marks();
    if (debug)
        print_debug_message("<ASSY_INFO> - UF_PART_is_loaded (after UNDO) returns %d\n",
                            UF_PART_is_loaded(file.c_str()));
}

// The one gate for the slot index and type. The functions called after it index slots[id] and its
// header without testing them again.
const GCO_Ditto* ditto_of(GCO_Data* slots, int count, int id)
{
    if (slots == nullptr || id < 0 || id >= count || slots[id].header == nullptr ||
        slots[id].header->entity_type != GCO_DITTO)
        return nullptr;
    return static_cast<const GCO_Ditto*>(slots[id].entity);
}

// The part being written as the displayed part: its tag, or NULL_TAG (one write error).
tag_t assembly_part(const char* part_name)
{
    const tag_t part = part_name == nullptr ? NULL_TAG : UF_PART_ask_part_tag(part_name);
    if (part == NULL_TAG) {
        print_error_message("ERROR : Error getting part tag for part %s\n",
                            part_name == nullptr ? "" : part_name);
        ++nx_write_run.error_count;
        return NULL_TAG;
    }
    // A refused display change is reported but does not stop the ditto, nor does it raise the
    // error count; the part's tag is still returned.
    if (UF_PART_set_display_part(part) != 0)
        print_error_message("ERROR : Error setting the displayed part\n");
    return part;
}

// The collected candidates of one part occurrence, then its children's: false when the array
// could not grow.
bool collect_below(tag_t part_occ, int* count, tag_t** tags, int* capacity)
{
    // The entities are listed before they are handed on because the collector takes an array. The
    // cycle starts from NULL_TAG and ends when NX returns it again.
    std::vector<tag_t> found;
    for (tag_t o = UF_ASSEM_cycle_ents_in_part_occ(part_occ, NULL_TAG); o != NULL_TAG;
         o = UF_ASSEM_cycle_ents_in_part_occ(part_occ, o))
        found.push_back(o);
    if (collect_solid_bodies_ug(NULL_TAG, count, tags, capacity, static_cast<int>(found.size()),
                                found.data()) != 0)
        return false;
    // NX allocates the list of children, so it is released with UF_free, also after a failure
    // deeper down. The flag stops the walk at the first child whose bodies could not be stored.
    tag_t* children = nullptr;
    const int n = UF_ASSEM_ask_part_occ_children(part_occ, &children);
    bool whole = true;
    for (int i = 0; whole && i < n; ++i) whole = collect_below(children[i], count, tags, capacity);
    UF_free(children);
    return whole;
}

} // namespace

int wr_ditto_ug(const char* part_name, GCO_Data* slots, int count, int id, double scale,
                const double transform[12], tag_t* tag)
{
    // Cleared before any test, so a caller reading the tag after an early return finds NULL_TAG
    // and not a stale value.
    if (tag != nullptr) *tag = NULL_TAG;
    Ditto_Placement p;
    if (tag == nullptr || transform == nullptr || (p.ditto = ditto_of(slots, count, id)) == nullptr)
        return -1;
    if (nx_write_environment.debug) print_write_message("ug2file = %s\n", part_name);
    const tag_t part = assembly_part(part_name);
    if (part == NULL_TAG) return -1;
    if (!place_ditto(slots, count, id, scale, transform, &p)) {
        ++nx_write_run.error_count;
        return -1;
    }
    std::string file, name;
    if (!find_subpart(id, p, &file, &name)) {
        print_error_message("ERROR : Error - Ditto id %d not found in parts list\n", id);
        return -1;
    }
    trace_add(p, file);
    tag_t instance = NULL_TAG;
    const int status = add_component(part, part_name, p, file, name, &instance);
    *tag = instance;
    // The instance is keyed first, with the positive id, and finish_occurrence then keys the
    // occurrence with the negative one.
    if (instance != NULL_TAG && attributes_on())
        key_object(slots, count, id, id, instance,
                   "INFO : irc=%d, from adding inst (%d) attr DITTO_ID=%d\n");
    const tag_t occ =
        instance == NULL_TAG ? NULL_TAG : UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, instance);
    if (occ != NULL_TAG) {
        *tag = occ;
        finish_occurrence(slots, count, id, occ, file);
    }
    // Last on purpose: the attributes, colour, mass check and blanking above work on the placed
    // component. It is also reached when NX refused the component, so the sub-part does not stay
    // loaded.
    if (nx_write_settings.assy_close != 0) close_subpart(file);
    return status;
}

int collect_occ_solid_bodies_ug(tag_t part_occ, int* count, tag_t** tags, int* capacity)
{
    if (count == nullptr || tags == nullptr || capacity == nullptr) return -1;
    // Appends after the *count entries already present. After -1 the array still belongs to the
    // caller and must be freed.
    return collect_below(part_occ, count, tags, capacity) ? 0 : -1;
}

int apply_ditto_valprops(tag_t part_occ, GCO_Data* slots, int count, int ditto_id)
{
    if (slots == nullptr || ditto_id < 0 || ditto_id >= count) return -1;
    int capacity = DITTO_BODY_ARRAY_STEP;
    // Taken from malloc because the collector may have to grow it. Its address is passed on so
    // that a moved array is the one used and freed below.
    auto* bodies = static_cast<tag_t*>(std::malloc(capacity * sizeof(tag_t)));
    if (bodies == nullptr) {
        memory_shortage_flag = 1;
        print_warn_message("Warning - Unable to process Val Props due to memory loss\n");
        return -1;
    }
    int n = 0;
    int status = collect_occ_solid_bodies_ug(part_occ, &n, &bodies, &capacity);
    // Without a solid body there is nothing to compare, and the collector's 0 is returned as it
    // stands.
    if (status == 0 && n > 0)
        status = check_mass_props_ug(slots, count, ditto_id, n, bodies, nullptr, nullptr);
    std::free(bodies);
    return status;
}
