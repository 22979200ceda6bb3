// The read-back driver: label, check, merge, body type, then region by region.
#include "parasolid/readback/read_ps_bodies.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/attributes/transform_settings.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "parasolid/bridge/readback_settings.h"
#include "parasolid/bridge/signal_frame.h"
#include "parasolid/readback/rd_bodies.h"
#include "parasolid/readback/rd_single_face.h"
#include "parasolid/readback/rd_surface_check.h"
#include "parasolid/readback/rd_wire_bodies.h"
#include "parasolid/readback/readback_support.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_pk.h"
#include "platform/kernel/kernel_tokens.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr const char* LABEL_TYPE = "QUILLON_LABEL";
constexpr int LABEL_MAX_CHARS = 256;

// One body's read: where it began, its type, the status of the last reader.
struct Body_Walk {
    int body;
    GCO_Block* block;
    int* num_ents;
    int first;
    int type = 0;
    int status = 0;
};

// The first integer of the body's "QUILLON_LABEL" attribute; 0 when any step fails (reported).
int read_product_label(int body)
{
    const int length = static_cast<int>(std::strlen(LABEL_TYPE));
    int definition = 0, attribute = 0, ifail = 0;
    if (ps_call(ENDFNM, LABEL_TYPE, &length, &definition, &ifail) != 0) {
        print_error_message("Error %d reading attribute type for QUILLON_LABEL\n", ifail);
        return 0;
    }
    if (definition == 0) return 0;
    if (ps_call(IDATEN, &body, &definition, &attribute, &ifail) != 0) {
        print_error_message("Error %d reading QUILLON_LABEL attribute for body %d\n", ifail, body);
        return 0;
    }
    if (attribute == 0) return 0;
    int ints = 0, reals = 0, strings = 0;
    const int max_chars = LABEL_MAX_CHARS;
    if (ps_call(OUTATT, &attribute, &max_chars, &ints, &reals, &strings, &ifail) != 0) {
        print_error_message("Error %d outputting QUILLON_LABEL attribute for body %d\n", ifail,
                            body);
        return 0;
    }
    int label = 0;
    const int first = 1, one = 1;
    if (ps_call(GTINLI, &ints, &first, &one, &label, &ifail) != 0) {
        print_error_message("Error %d extracting QUILLON_LABEL attribute for body %d\n", ifail,
                            body);
        label = 0;
    }
    for (int list : {ints, reals, strings}) drop_kernel_entity(list);
    return label;
}

// MERGEN while the drafting value is negative, MERGEN is on and the assembly structure off.
void merge_body(int body, int* mergen_status)
{
    *mergen_status = MERGEN_NOT_RUN;
    if (!(draft < 0 && mergen && !ditto)) return;
    int ifail = 0;
    ps_call(MERGEN, &body, &ifail);
    *mergen_status = ifail;
    if (!read_diags) return;
    if (ifail == 0)
        print_read_message("Entities merged via MERGEN on tag %d\n", body);
    else if (ifail == KI_nothing_merged)
        print_read_message("No entities merged via MERGEN on tag %d\n", body);
    else
        print_error_message("Error %d in MERGEN call for BODY tag %d\n", ifail, body);
}

// "INFO : Parasolid body ..." started; the body type continues it.
void start_body_line(int body, int label)
{
    int identifier = 0, ifail = 0;
    const bool has_id = ps_call(OUIDEN, &body, &identifier, &ifail) == 0;
    if (has_id && label != 0)
        print_read_message("INFO : Parasolid body id %d (tag %d) QUILLON_LABEL = %d ", identifier,
                           body, label);
    else if (has_id)
        print_read_message("INFO : Parasolid body id %d (tag %d) ", identifier, body);
    else if (label != 0)
        print_read_message("INFO : Parasolid body tag %d QUILLON_LABEL = %d ", body, label);
    else
        print_read_message("INFO : Parasolid body tag %d ", body);
}

// The body type, continuing the body's line. false (reported) when it cannot be had.
bool ask_body_type(int body, int* type)
{
    int ifail = 0;
    if (ps_call(ENBYTY, &body, type, &ifail) != 0) {
        print_error_message("Error %d in determination of body %d type\n", ifail, body);
        return false;
    }
    switch (*type) {
    case KI_body_solid: print_message_continuation("type SOLID body\n"); break;
    case KI_body_sheet: print_message_continuation("type SHEET body\n"); break;
    case KI_body_minimum: print_message_continuation("type MINIMUM body\n"); break;
    case KI_body_wire: print_message_continuation("type WIRE body\n"); break;
    default: break;
    }
    return true;
}

// A PK array of tags taken into a vector (the array freed).
std::vector<int> taken(int n, int* tags)
{
    std::vector<int> out(tags, tags + (tags && n > 0 ? n : 0));
    if (tags) PK_MEMORY_free(tags);
    return out;
}

} // namespace

namespace {

// The mass properties of a region on the solid path (kernel units).
struct Region_Mass {
    double area = 0, volume = 0, centre[3] = {0, 0, 0};
};

void evaluate_region_mass(const Body_Walk& w, int region, int index, Region_Mass* m)
{
    const double accuracy = readback_environment.mass_accuracy;
    print_info_message("INFO : Using Accuracy of %f for Mass Props calculation\n", accuracy);
    int topology = 0;
    if (w.type == KI_body_solid)
        topology = region;
    else if (index == 0)
        topology = w.body;
    else
        return;
    PK_TOPOL_eval_mass_props_o_t options;
    options.mass = KI_mass_centre;
    options.periphery = KI_mass_periphery_yes;
    options.inertia = KI_mass_inertia_no;
    double amount = 0, mass = 0, inertia[9], periphery = 0;
    const int code = pk_call(PK_TOPOL_eval_mass_props, 1, &topology, accuracy, &options, &amount,
                             &mass, m->centre, inertia, &periphery);
    if (code != 0) {
        print_error_message("ERROR %d evaluating mass properties for region %d.\n", code, region);
        return;
    }
    const bool solid = w.type == KI_body_solid;
    m->volume = solid ? amount : 0.0;
    m->area = solid ? periphery : amount;
    print_info_message("INFO : Body tag %d Region %d volume %.10f m**3 surface area %.8f m**2\n",
                       w.body, region, m->volume, m->area);
    print_info_message("INFO : Body tag %d Region %d centre of gravity(m) x = %.6f y = %.6f z = "
                       "%.6f\n",
                       w.body, region, m->centre[0], m->centre[1], m->centre[2]);
}

// The signs of a solid region's shells; a shell whose sign cannot be found is dropped when it
// follows the first of several, else taken as external.
void shell_signs(const Body_Walk& w, int region, std::vector<int>* shells, std::vector<int>* signs)
{
    int outer = 0, inner = 0;
    for (size_t s = 0; s < shells->size();) {
        int sign = 0;
        const int code = pk_call(PK_SHELL_find_sign, (*shells)[s], &sign);
        if (code != 0) {
            print_error_message("ERROR %d finding sign for shell %d.\n", code, (*shells)[s]);
            if (s > 0 && shells->size() > 1) {
                shells->erase(shells->begin() + static_cast<long>(s));
                continue;
            }
            sign = KI_shell_external;
        }
        if (sign == KI_shell_external) {
            print_debug_message("External Shell %d in region %d \n", (*shells)[s], region);
            ++outer;
        } else if (sign == KI_shell_void) {
            print_debug_message("Void Shell %d in region %d \n", (*shells)[s], region);
            ++inner;
        } else {
            print_error_message("Open Shell %d in region %d ignored \n", (*shells)[s], region);
        }
        signs->push_back(sign);
        ++s;
    }
    if (outer > 1) {
        print_error_message("ERROR : inconsistent shells in region %d for body %d\n", region,
                            w.body);
        print_error_message("ERROR : %d Outer shells and %d Inner shells \n", outer, inner);
    }
}

} // namespace

namespace {

// Every solid the failed reading made among the slots first .. end - 1 invalidated with what it
// uses: the body's breps, and the open solids of faces it read alone, which the re-read reads
// again (kept, they would stand beside their copies).
void invalidate_failed_solids(const Body_Walk& w, int first, int end)
{
    GCO_Data* slots = w.block->gco_data;
    for (int id = first; id < end; ++id) {
        const GCO_Data& s = slots[id];
        if (!s.header || s.he_id < 0 ||
            (s.header->entity_type != GCO_BREP && s.header->entity_type != GCO_OPEN_SOLID))
            continue;
        const int tag = s.he_id;
        if (clear_brep_he_ids(slots, id, *w.num_ents) == 0)
            print_debug_message("INFO : invalidated gco brep %d (tag %d)\n", id, tag);
    }
}

// The shells read again face by face after a failure. failed_from: the slot at which the failed
// reading began; the solids it made from there are invalidated. true when a face was read.
bool reread_faces(Body_Walk& w, int region, const std::vector<int>& shells, int failed_from)
{
    if (prepsol == PREPSOL_NONE) return false;
    if (w.type == KI_body_solid)
        print_error_message("Error in reading region %d for body %d\n", region, w.body);
    run_status.read_status = RUN_STATUS_FAILED;
    if (!mask_face_entry) return false;
    print_info_message("Reprocess body and read shell faces independently ...\n");
    const int start = *w.num_ents;
    bool read = false;
    for (int shell : shells) read = RD_shell_faces(shell, w.block, w.num_ents) == 0 || read;
    if (!read) return false;
    invalidate_failed_solids(w, failed_from, start);
    if (w.type == KI_body_solid && prepsol == PREPSOL_LITE && start > w.first)
        regroup_liteprep_open_solids(w.block->gco_data, start, *w.num_ents);
    return true;
}

// A solid body's region: groups of an external shell (or a lone void one) and the void shells
// after it, each a brep. When one fails the region is read again face by face, once.
void read_solid_region(Body_Walk& w, int region, std::vector<int> shells, const Region_Mass& m)
{
    std::vector<int> signs;
    shell_signs(w, region, &shells, &signs);
    const int region_first = *w.num_ents;
    bool failed = false;
    for (size_t s = 0; s < shells.size(); ++s) {
        const bool opens =
            signs[s] == KI_shell_external || (signs[s] == KI_shell_void && shells.size() == 1);
        if (!opens) continue;
        size_t end = s + 1;
        while (end < shells.size() && signs[end] == KI_shell_void) ++end;
        const int n = static_cast<int>(end - s);
        print_debug_message("INFO : Reading %d shell(s) for solid region %d\n", n, region);
        w.status = ps_body_to_gco(w.body, n, shells.data() + s, w.type, w.block, w.num_ents, m.area,
                                  m.volume, m.centre);
        failed = failed || w.status != 0;
        s = end - 1;
    }
    // the re-read reads every shell of the region: every brep the region made gives way to it
    if (failed && reread_faces(w, region, shells, region_first)) w.status = 0;
}

// A sheet body's region: an open solid per shell, a failed one read again face by face.
void read_sheet_region(Body_Walk& w, int region, const std::vector<int>& shells,
                       const Region_Mass& m)
{
    print_debug_message("INFO : Reading %d shell(s) for open region %d\n",
                        static_cast<int>(shells.size()), region);
    for (int shell : shells) {
        const int from = *w.num_ents;
        w.status = ps_body_to_gco(w.body, 1, &shell, w.type, w.block, w.num_ents, m.area, m.volume,
                                  m.centre);
        if (w.status == PS_BODY_NO_FACES) w.status = 0;
        if (w.status == 0) continue;
        print_error_message("Error in reading shell %d region %d for body %d\n", shell, region,
                            w.body);
        if (reread_faces(w, region, {shell}, from)) w.status = 0;
    }
}

// Every shell of the region read face by face (the mask keeps solids out, faces in).
void read_region_faces(Body_Walk& w, const std::vector<int>& shells)
{
    w.status = -1;
    for (int shell : shells)
        if (RD_shell_faces(shell, w.block, w.num_ents) == 0) w.status = 0;
}

} // namespace

namespace {

// One region. false when an enquiry of it failed (reported).
bool read_region(Body_Walk& w, int region, int index)
{
    PK_LOGICAL_t solid = PK_LOGICAL_false;
    if (int code = pk_call(PK_REGION_is_solid, region, &solid)) {
        print_error_message("ERROR %d getting sense for region %d.\n", code, region);
        return false;
    }
    if (!solid && w.type == KI_body_solid) {
        print_debug_message("INFO : Body %d Region %d with negative sense ignored\n", w.body,
                            region);
        return true;
    }
    int n = 0, *tags = nullptr;
    if (int code = pk_call(PK_REGION_ask_shells, region, &n, &tags)) {
        print_error_message("ERROR %d asking shells for region %d.\n", code, region);
        return false;
    }
    const std::vector<int> shells = taken(n, tags);
    const bool body_of_faces = w.type == KI_body_solid || w.type == KI_body_sheet;
    const int capacity = w.block->max_ents;
    if (body_of_faces && mask_solid_entry) {
        Region_Mass m;
        if (mprops == MPROPS_ON) evaluate_region_mass(w, region, index, &m);
        if (w.type == KI_body_solid)
            read_solid_region(w, region, shells, m);
        else
            read_sheet_region(w, region, shells, m);
    } else if (body_of_faces && mask_face_entry) {
        read_region_faces(w, shells);
    } else if (w.type == KI_body_wire && shells.size() == 1) {
        w.status = RD_wire_shell(w.body, shells[0], w.block->gco_data, capacity, w.num_ents);
    } else if (w.type == KI_body_minimum && shells.size() == 1) {
        w.status = RD_minimal_shell(w.body, shells[0], w.block->gco_data, capacity, w.num_ents);
    }
    w.block->num_ents = std::max(w.block->num_ents, *w.num_ents);
    return true;
}

// With surf_check on, every new face slot still valid checked against its kernel face.
void check_new_faces(Body_Walk& w)
{
    for (int id = w.first; id < *w.num_ents; ++id) {
        const GCO_Data& s = w.block->gco_data[id];
        if (s.he_id >= 0 && s.header && s.header->entity_type == GCO_FACE)
            w.status = check_ps_faces_against_facets(w.block, id);
    }
}

} // namespace

int read_ps_bodies(int body, GCO_Block* block, int* num_ents, int* mergen_status)
{
    Body_Walk w{body, block, num_ents, *num_ents};
    const int label = read_product_label(body);
    if (checksol) check_ps_body_before_read(body);
    merge_body(body, mergen_status);
    start_body_line(body, label);
    if (!ask_body_type(body, &w.type)) return -1;
    int n = 0, *tags = nullptr;
    if (int code = pk_call(PK_BODY_ask_regions, body, &n, &tags)) {
        print_error_message("ERROR %d retrieving regions for body %d\n", code, body);
        return -1;
    }
    const std::vector<int> regions = taken(n, tags);
    for (size_t i = 0; i < regions.size(); ++i)
        if (!read_region(w, regions[i], static_cast<int>(i))) return -1;
    if (w.status != 0) run_status.read_status = RUN_STATUS_FAILED;
    if (surf_check) check_new_faces(w);
    return w.status;
}

void regroup_liteprep_open_solids(GCO_Data* slots, int first, int end)
{
    if (first >= end) return;
    print_info_message("LITEPREP - Regroup OPEN solids with 1 or 2 faces - range %d-%d\n", first,
                       end);
    int collector = -1;
    std::vector<int32_t> faces;
    for (int id = first; id < end; ++id) {
        GCO_Data& s = slots[id];
        if (!s.header || !s.entity ||
            (s.header->entity_type != GCO_BREP && s.header->entity_type != GCO_OPEN_SOLID))
            continue;
        const GCO_Brep* b = static_cast<const GCO_Brep*>(s.entity);
        if (b->nshells < 1 || b->nfaces[0] < 1) continue;
        // a solid of more shells would lose its other shells' faces to the new list
        if (b->nshells != 1 || b->nfaces[0] > 2) {
            print_info_message("LITEPREP - OPEN solids %d multiple faces - ignored\n", id);
            continue;
        }
        faces.insert(faces.end(), b->faceid, b->faceid + b->nfaces[0]);
        if (collector < 0)
            collector = id;
        else
            s.he_id = GCO_ID_NONE;
    }
    print_info_message("LITEPREP - OPEN solids %d face count %d\n", collector,
                       static_cast<int>(faces.size()));
    if (collector < 0) return;
    GCO_Brep* c = static_cast<GCO_Brep*>(slots[collector].entity);
    int32_t* list = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * faces.size()));
    if (!list) return;
    std::memcpy(list, faces.data(), sizeof(int32_t) * faces.size());
    std::free(c->faceid);
    c->faceid = list;
    c->nfaces[0] = static_cast<int32_t>(faces.size());
    // the gathered faces come before their solids, inside the range
    for (int32_t f : faces)
        if (f >= first && f < end && slots[f].header && slots[f].header->entity_type == GCO_FACE)
            static_cast<GCO_Face*>(slots[f].entity)->solid = collector;
}
