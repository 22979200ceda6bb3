// Shells of a kernel body into one brep solid or open solid.
#include "parasolid/readback/rd_bodies.h"

#include <algorithm>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/attributes/transform_attributes.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/face_split/face_splits.h"
#include "geometry/topology/topology_edits.h"
#include "parasolid/bridge/bridge_messages.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "parasolid/prep/readback_faces/readback_face_finish.h"
#include "parasolid/readback/rd_attributes.h"
#include "parasolid/readback/rd_faces.h"
#include "parasolid/readback/rd_single_face.h"
#include "parasolid/readback/readback_support.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int DENSITY_CODE = 80002;
constexpr const char* DENSITY_NAME = "DENSITY";
constexpr int BREP_SOLID_COMPLET = 0;
constexpr int OPEN_SOLID_COMPLET = 1;

// One call's state: where it began, the faces read with their kernel surface types, the brep.
struct Body_Read {
    GCO_Block* block;
    int* num_ents;
    int body;
    int body_type;
    int first;       // *num_ents at entry
    int block_count; // block->num_ents at entry
    std::vector<int> per_shell, faces, kinds;
    int brep = -1;
    bool lost_face = false;
};

GCO_Data* slots_of(const Body_Read& r)
{
    return r.block->gco_data;
}

GCO_Face* face_at(const Body_Read& r, int id)
{
    const GCO_Data& s = slots_of(r)[id];
    return s.header && s.entity && s.header->entity_type == GCO_FACE
               ? static_cast<GCO_Face*>(s.entity)
               : nullptr;
}

GCO_Vertex* vertex_at(const Body_Read& r, int id)
{
    if (id < 0 || id >= *r.num_ents) return nullptr;
    const GCO_Data& s = slots_of(r)[id];
    return s.header && s.entity && s.header->entity_type == GCO_VERTEX
               ? static_cast<GCO_Vertex*>(s.entity)
               : nullptr;
}

GCO_Brep* brep_of(const Body_Read& r)
{
    return static_cast<GCO_Brep*>(slots_of(r)[r.brep].entity);
}

void keep_block_count(const Body_Read& r)
{
    r.block->num_ents = std::max(r.block->num_ents, *r.num_ents);
}

// The faces the session gives each shell. false, reported, when a shell cannot be asked.
bool count_shell_faces(const int* shells, int n, std::vector<int>* counts)
{
    for (int s = 0; s < n; ++s) {
        int shell = shells[s], list = 0, count = 0, ifail = 0;
        const int cls = KI_class_face;
        IDCOEN(&shell, &cls, &list, &count, &ifail);
        if (ifail != 0) {
            print_error_message("Error %d in identifying face list for shell %d\n", ifail,
                                ps_identifier_of(shell));
            return false;
        }
        drop_kernel_entity(list);
        counts->push_back(count);
    }
    return true;
}

// Every shell read with its faces together; a shell that reads fewer faces than it has makes
// the body a sheet for the rest of the call.
void read_shells(Body_Read& r, const int* shells, const std::vector<int>& counts)
{
    for (size_t s = 0; s < counts.size(); ++s) {
        int count = counts[s];
        std::vector<int> ids(std::max(count, 0)), kinds(std::max(count, 0));
        RD_shell(shells[s], r.block, r.num_ents, &count, ids.data(), kinds.data());
        keep_block_count(r);
        if (count < counts[s]) r.body_type = KI_body_sheet;
        r.per_shell.push_back(count);
        r.faces.insert(r.faces.end(), ids.begin(), ids.begin() + count);
        r.kinds.insert(r.kinds.end(), kinds.begin(), kinds.begin() + count);
    }
}

// Every slot the call made given back, the counts as they were at entry.
void take_back(Body_Read& r)
{
    for (int id = *r.num_ents - 1; id >= r.first; --id) release_readback_slot(slots_of(r), id);
    *r.num_ents = r.first;
    r.block->num_ents = r.block_count;
}

// The brep record at slot *num_ents, after its faces. The slot's room is tested first: no
// reader writes past the caller's capacity. false (the call's slots given back) without it.
bool make_brep_slot(Body_Read& r)
{
    if (*r.num_ents >= r.block->max_ents) {
        report_entity_input_mismatch(r.block->max_ents, *r.num_ents + 1);
        take_back(r);
        return false;
    }
    const bool solid = r.body_type == KI_body_solid;
    GCO_Brep* brep =
        create_bsolid(GCO_BSOLID_FULL, solid ? BREP_SOLID_COMPLET : OPEN_SOLID_COMPLET,
                      static_cast<int>(r.per_shell.size()), r.per_shell.data(), r.faces.data());
    const int id = *r.num_ents;
    if (!brep || place_readback_slot(slots_of(r), id, solid ? GCO_BREP : GCO_OPEN_SOLID, brep,
                                     READBACK_USAGE_NATIVE, r.body) != 0) {
        if (brep) free_brep(&brep);
        take_back(r);
        return false;
    }
    r.brep = id;
    ++*r.num_ents;
    keep_block_count(r);
    return true;
}

// MPROPS (kernel values scaled into model units) and DENSITY, as asked.
void add_body_attributes(const Body_Read& r, double area, double volume, const double centre[3])
{
    if (mprops == MPROPS_ON) {
        const double s = scale_factor;
        const double values[GCO_MPROPS_VALUES] = {volume * s * s * s, area * s * s, centre[0] * s,
                                                  centre[1] * s, centre[2] * s};
        add_named_double_array_attribute(slots_of(r), r.brep, GCO_ATTR_MPROPS_CODE,
                                         GCO_ATTR_MPROPS_NAME, GCO_MPROPS_VALUES, values);
    }
    double d = 0;
    if (density && read_ps_body_density(r.body, &d) == 0)
        add_named_double_attribute(slots_of(r), r.brep, DENSITY_CODE, DENSITY_NAME, d);
}

// The face out of the brep with what only it used; the first one makes the brep an open solid.
bool take_face_out(Body_Read& r, int face_id)
{
    if (delete_face_from_solid(r.block, face_id) != 0) return false;
    GCO_Brep* brep = brep_of(r);
    brep->record_type = GCO_OPEN_SOLID;
    brep->complet = OPEN_SOLID_COMPLET;
    slots_of(r)[r.brep].header->entity_type = GCO_OPEN_SOLID;
    r.lost_face = true;
    return true;
}

// The brep's faces as its record lists them now, shell after shell.
std::vector<int> brep_faces(const Body_Read& r)
{
    const GCO_Brep* b = brep_of(r);
    int n = 0;
    for (int s = 0; s < b->nshells; ++s) n += b->nfaces[s];
    return std::vector<int>(b->faceid, b->faceid + n);
}

bool is_cone_or_sphere(int kind)
{
    return kind == KI_surface_cone || kind == KI_surface_sphere;
}

} // namespace

namespace {

// Faces on cones and spheres split at their degenerate points while nothing failed.
int split_degenerate_faces(Body_Read& r)
{
    int status = 0;
    for (size_t i = 0; i < r.faces.size() && status == 0; ++i)
        if (is_cone_or_sphere(r.kinds[i]))
            status = split_edges_at_degeneracy(r.faces[i], r.block, r.num_ents);
    keep_block_count(r);
    return status;
}

// Every face read finished with its kernel surface type; a face that cannot be is taken out.
void finish_faces_in_order(Body_Read& r)
{
    for (size_t i = 0; i < r.faces.size();) {
        const int face_id = r.faces[i], kind = r.kinds[i];
        if (read_diags)
            print_read_message("Process edges for face %d id %d\n", static_cast<int>(i), face_id);
        const int rc = finish_read_face(r.block, r.num_ents, face_id, kind);
        keep_block_count(r);
        if (rc == 0) {
            if (kind == KI_surface_torus)
                trim_torus_face_surface(r.block, r.num_ents, face_id, kind);
            keep_block_count(r);
            ++i;
            continue;
        }
        if (take_face_out(r, face_id))
            print_error_message("INFO : removing failed face (%d) from brep %d\n", face_id, r.brep);
        else
            print_error_message("Error - removing failed face (%d) from brep %d\n", face_id,
                                r.brep);
        // the walk goes on with the face that followed it
        r.faces.erase(r.faces.begin() + static_cast<long>(i));
        r.kinds.erase(r.kinds.begin() + static_cast<long>(i));
    }
}

int face_surface_type(const Body_Read& r, const GCO_Face* f)
{
    if (f->surfid < 0 || f->surfid >= *r.num_ents) return 0;
    const GCO_Data& s = slots_of(r)[f->surfid];
    return s.header ? s.header->entity_type : 0;
}

// A face of more than one domain finished with kind; taken out when that fails (reported only
// when the taking out fails too). native: the kind is the kernel's and surfaces are read natively,
// so a face on a cone or sphere is split at its degenerate points first and one on a torus gets
// its surface trimmed after.
void finish_multi_domain_face(Body_Read& r, int face_id, int kind, bool native)
{
    const GCO_Face* f = face_at(r, face_id);
    if (!f || f->ndom <= 1) return;
    if (native && is_cone_or_sphere(kind)) split_edges_at_degeneracy(face_id, r.block, r.num_ents);
    keep_block_count(r);
    const int rc = finish_read_face(r.block, r.num_ents, face_id, kind);
    keep_block_count(r);
    if (rc != 0) {
        if (!take_face_out(r, face_id))
            print_error_message("Error - removing failed face (%d) from brep\n", face_id);
        return;
    }
    if (native && kind == KI_surface_torus)
        trim_torus_face_surface(r.block, r.num_ents, face_id, kind);
    keep_block_count(r);
}

// The finishing of the prepare-solid modes.
int finish_prepared(Body_Read& r)
{
    int status = 0;
    if (read_nurbs) {
        status = split_degenerate_faces(r);
        if (!r.faces.empty()) status = 0; // cleared after each face finished
        finish_faces_in_order(r);
    }
    if (status == 0) {
        int next = *r.num_ents;
        status = finish_read_back_brep(r.block, r.brep, r.first, &next);
        *r.num_ents = std::max(*r.num_ents, next);
        keep_block_count(r);
    }
    if (!read_nurbs)
        for (int face_id : brep_faces(r)) {
            const GCO_Face* f = face_at(r, face_id);
            if (f) finish_multi_domain_face(r, face_id, face_surface_type(r, f), false);
        }
    return status;
}

// Without preparation only faces of several domains are finished, with the kernel's types.
void finish_unprepared(Body_Read& r)
{
    const std::vector<int> faces = r.faces, kinds = r.kinds;
    for (size_t i = 0; i < faces.size(); ++i)
        finish_multi_domain_face(r, faces[i], kinds[i], !read_nurbs);
}

// Solid ids, vertex solids and member usages of every face the brep keeps.
void claim_brep_members(const Body_Read& r)
{
    GCO_Data* slots = slots_of(r);
    for (int face_id : brep_faces(r)) {
        GCO_Face* f = face_at(r, face_id);
        if (!f) continue;
        f->solid = r.brep;
        if (slots[face_id].he_id >= 0) {
            int entries = 0;
            for (int d = 0; d < std::max(f->ndom, 1); ++d) entries += f->nedges[d];
            for (int i = 0; i < entries; ++i) {
                const int e = f->edgeptr[i];
                if (e > 0) {
                    const GCO_Edge* edge = static_cast<const GCO_Edge*>(slots[e].entity);
                    for (int v : edge->vertid)
                        if (GCO_Vertex* vx = vertex_at(r, v)) vx->solid = r.brep;
                    if (edge->curvid >= 0)
                        set_readback_usage(slots, edge->curvid, READBACK_USAGE_MEMBER);
                } else if (prepsol != PREPSOL_NONE) {
                    f->edgeptr[i] = 0;
                } else if (GCO_Vertex* vx = e < 0 ? vertex_at(r, -e) : nullptr) {
                    vx->solid = r.brep;
                }
            }
        }
        if (f->surfid >= 0) set_readback_usage(slots, f->surfid, READBACK_USAGE_MEMBER);
    }
}

void report_stored(const Body_Read& r)
{
    if (r.body_type != KI_body_solid) {
        print_read_message("INFO : PS body tag %d Stored as ZID object %d type open solid\n",
                           r.body, r.brep);
    } else if (r.lost_face) {
        print_read_message("ERROR: PS Solid body tag %d Stored as ZID object %d type open solid\n",
                           r.body, r.brep);
        run_status.read_status = RUN_STATUS_FAILED;
    } else {
        print_read_message("INFO : PS body tag %d Stored as ZID object %d type brep solid\n",
                           r.body, r.brep);
    }
}

} // namespace

int ps_body_to_gco(int body, int nshells, const int* shells, int body_type, GCO_Block* block,
                   int* num_ents, double area, double volume, const double centre[3])
{
    std::vector<int> counts;
    if (!count_shell_faces(shells, nshells, &counts)) return -1;
    int total = 0;
    for (int c : counts) total += c;
    if (total == 0) {
        print_info_message(nshells == 1 ? "Shell has no faces \n" : "Body has no faces \n");
        return PS_BODY_NO_FACES;
    }
    Body_Read r{block, num_ents, body, body_type, *num_ents, block->num_ents, {}, {}, {}};
    read_shells(r, shells, counts);
    // no empty brep is made: faces that only read alone stand as open solids of their own, and
    // a group of which nothing could be read at all fails
    if (r.faces.empty()) return *num_ents > r.first ? 0 : -1;
    if (!make_brep_slot(r)) return -1;
    add_body_attributes(r, area, volume, centre);
    for (int face_id : r.faces)
        if (GCO_Face* f = face_at(r, face_id)) f->solid = r.brep;
    const int status = prepsol != PREPSOL_NONE ? finish_prepared(r) : (finish_unprepared(r), 0);
    // a brep whose every face was taken out holds nothing: it gives way and the group fails
    if (brep_faces(r).empty()) {
        clear_brep_he_ids(slots_of(r), r.brep, *r.num_ents);
        return status != 0 ? status : -1;
    }
    claim_brep_members(r);
    if (status == 0) report_stored(r);
    return status;
}
