// The dittos of derived bodies in the assembly pass: the mass properties of a component's solid
// bodies onto its ditto, and the placement of a promoted body's detail given to the ditto whose
// extract feature lies nearest the new origin.
#include "nx/read/history/derived_dittos.h"

#include <cmath>
#include <new>

#include "gco/attributes/transform_attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "nx/read/bodies/solid_mass.h"
#include "nx/read/nx_list.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/bodies/mass_properties.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/nx_uf_components.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// A placement is 12 numbers: nine of the matrix, row by row, then the three of the origin at 9, 10
// and 11.
constexpr int TRANSFORM_VALUES = 12;
constexpr int ORIGIN_AT = 9;
constexpr int VALUES_A_ROW = 3;
// A distance below this counts as zero: the face lies at the origin and no other can be
// meaningfully nearer.
constexpr double FACE_REACHED = 1e-11;

bool debug_on()
{
    return nx_reader_environment.debug;
}

// The questions are asked in turn and stop at the first that fails or does not fit, so the body
// type is asked only of solid body objects. A failed question counts as "no".
bool is_solid_body(tag_t object)
{
    int type = 0, subtype = 0, body_type = 0;
    return UF_OBJ_ask_type_and_subtype(object, &type, &subtype) == 0 && type == UF_solid_type &&
           subtype == UF_solid_body_subtype && UF_MODL_ask_body_type(object, &body_type) == 0 &&
           body_type == NX_BODY_TYPE_SOLID;
}

// Appends the body, growing the room by a step when it is full.
void append_solid(tag_t body, std::vector<tag_t>* tags)
{
    // Capacity grows by a fixed step instead of the vector's own growth. reserve may throw
    // std::bad_alloc, which collect_occurrence_solids catches.
    if (tags->size() == tags->capacity()) tags->reserve(tags->capacity() + OCCURRENCE_SOLIDS_STEP);
    tags->push_back(body);
}

// Depth first: the occurrence's own solids come before those of its children, and each child is
// handled the same way down to the leaves.
void collect_below(tag_t part_occ, std::vector<tag_t>* tags)
{
    // NULL_TAG starts the cycle, the last object found moves it on, and NULL_TAG comes back at the
    // end.
    for (tag_t o = UF_ASSEM_cycle_ents_in_part_occ(part_occ, NULL_TAG); o != NULL_TAG;
         o = UF_ASSEM_cycle_ents_in_part_occ(part_occ, o))
        if (is_solid_body(o)) append_solid(o, tags);
    tag_t* children = nullptr;
    const int n = UF_ASSEM_ask_part_occ_children(part_occ, &children);
    // Frees the child list on every way out, including a std::bad_alloc thrown from a deeper
    // level, which would skip a plain call after the loop.
    struct Freed {
        tag_t* p;
        ~Freed() { UF_free(p); }
    } freed{children};
    for (int i = 0; i < n; ++i) collect_below(children[i], tags);
}

bool holds_ditto(const GCO_Block* block, int id)
{
    return block != nullptr && block->gco_data != nullptr && id >= 0 && id < block->num_ents &&
           block->gco_data[id].header != nullptr &&
           block->gco_data[id].header->entity_type == GCO_DITTO &&
           block->gco_data[id].entity != nullptr;
}

} // namespace

// Adds to what the vector already holds. On a shortage of memory it answers -1, and the bodies
// gathered up to then stay in the vector.
int collect_occurrence_solids(tag_t part_occ, std::vector<tag_t>* tags)
{
    if (tags == nullptr) return -1;
    try {
        collect_below(part_occ, tags);
    } catch (const std::bad_alloc&) {
        // The exception ends here; the flag and the -1 carry the shortage on to the callers.
        memory_shortage_flag = 1;
        print_warn_message("Warning - Unable to process Val Props due to severe memory loss \n");
        return -1;
    }
    return 0;
}

// Gathers the solids under the occurrence, has their mass properties computed for the ditto, then
// sums these for the debug output. The slot is checked first, so nothing is gathered for an id
// that is not a ditto.
int apply_ditto_valprops(tag_t part_occ, GCO_Block* block, int ditto_id)
{
    if (!holds_ditto(block, ditto_id)) {
        print_error_message("Error - gco id %d is not a ditto - no mass properties\n", ditto_id);
        return -1;
    }
    // The ditto's own placement, combined with none.
    const double identity[TRANSFORM_VALUES] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    std::vector<tag_t> bodies;
    try {
        // Makes room for the first step in advance, so append_solid grows the vector only beyond
        // that many bodies.
        bodies.reserve(OCCURRENCE_SOLIDS_STEP);
    } catch (const std::bad_alloc&) {
        memory_shortage_flag = 1;
        print_warn_message("Warning - Unable to process Val Props due to memory loss\n");
        return -1;
    }
    if (collect_occurrence_solids(part_occ, &bodies) != 0) return -1;
    int status = 0;
    // An occurrence without solids is no error: nothing is computed and the status stays 0.
    if (!bodies.empty())
        status =
            compute_mass_props_ug(block, ditto_id, static_cast<int>(bodies.size()), bodies.data());
    print_debug_message("apply_ditto_valprops ditto %d  check properties\n", ditto_id);
    // The sum goes only to the debug messages; the status returned is that of the computation.
    double props[GCO_MPROPS_VALUES] = {0, 0, 0, 0, 0};
    sum_ditto_mprops(block, ditto_id, props, MASS_SUM_MEMBERS, identity);
    print_debug_message("             %f, %f,  %f, %f, %f\n", props[0], props[1], props[2],
                        props[3], props[4]);
    print_debug_message("apply_ditto_valprops ditto %d  end\n", ditto_id);
    return status;
}

namespace {

// The extract records of the detail whose ditto is not placed yet, in list order.
std::vector<Prom_ditto_struct> ditto_candidates(int detail_id)
{
    std::vector<Prom_ditto_struct> found;
    for (const Extract_Body& e : nx_reader_state.extract_bodies) {
        // A negative ditto id marks a ditto already placed, as mark_placed leaves it.
        if (e.detail_id != detail_id || e.ditto_id < 0) continue;
        if (debug_on()) print_debug_message("<FEAT> -    ditto at %d\n", e.ditto_id);
        Prom_ditto_struct c;
        c.ditto_id = e.ditto_id;
        // The tag of the extract feature, held as an int; nearest_face turns it back into a tag to
        // ask for the faces.
        c.promo_tag = static_cast<int>(e.extract_tag);
        found.push_back(c);
    }
    return found;
}

// Runs before any face is measured, so the min_dist shown is the starting value.
void dump_candidates(const std::vector<Prom_ditto_struct>& candidates)
{
    for (size_t i = 0; i < candidates.size(); ++i) {
        const int k = static_cast<int>(i);
        print_debug_message("<FEAT> - pditto[%d].ditto_id = %d\n", k, candidates[i].ditto_id);
        print_debug_message("<FEAT> - pditto[%d].promo_tag = %d\n", k, candidates[i].promo_tag);
        print_debug_message("<FEAT> - pditto[%d].min_dist = %f\n", k, candidates[i].min_dist);
    }
}

double distance(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

// The point NX's face data gives the face; 0 or the NX status (reported).
int face_point(tag_t face, double point[3])
{
    // Only the point is used; the other variables are there because the NX call fills them all.
    int type = 0, norm_dir = 0;
    double dir[3], box[6], radius = 0, rad_data = 0;
    return report_uf_failure(
        "Calling UF_MODL_ask_face_data",
        UF_MODL_ask_face_data(face, &type, point, dir, box, &radius, &rad_data, &norm_dir));
}

// The candidate's min_dist from its feature's faces' points to the origin; 0 or the NX status.
int nearest_face(Prom_ditto_struct* candidate, const double origin[3])
{
    // Lowers min_dist face by face and never raises it. A feature without faces keeps the starting
    // value and still takes part in the choice.
    Nx_List faces;
    const int status =
        UF_MODL_ask_feat_faces(static_cast<tag_t>(candidate->promo_tag), &faces.list);
    if (report_uf_failure("calling UF_MODL_ask_feat_faces", status) != 0) return status;
    int count = 0;
    if (const int s =
            report_uf_failure("UF_MODL_ask_list_count", UF_MODL_ask_list_count(faces.list, &count));
        s != 0)
        return s;
    if (debug_on())
        print_debug_message("<FEAT> -   No of faces for feat %d = %d\n", candidate->promo_tag,
                            count);
    // Stops as soon as a face lies at the origin. With distances 5, 0 and 3 the third face is not
    // asked, because 0 is below 1e-11.
    for (int i = 0; i < count && candidate->min_dist >= FACE_REACHED; ++i) {
        tag_t face = NULL_TAG;
        if (const int s = report_uf_failure("UF_MODL_ask_list_item",
                                            UF_MODL_ask_list_item(faces.list, i, &face));
            s != 0)
            return s;
        double point[3];
        // One face that cannot be asked ends the search with its status, since a minimum over only
        // some of the faces could pick the wrong ditto.
        if (const int s = face_point(face, point); s != 0) return s;
        const double d = distance(origin, point);
        if (d >= candidate->min_dist) continue;
        candidate->min_dist = d;
        if (debug_on()) print_debug_message("<FEAT> -  min dist = %f\n", d);
    }
    return 0;
}

// The ditto id of the nearest candidate (the first on ties), 0 without candidates; -1 when the
// candidates cannot be held, or the failing NX status in *status.
int choose_ditto(int detail_id, const double origin[3], int* status)
{
    *status = 0;
    std::vector<Prom_ditto_struct> candidates;
    try {
        candidates = ditto_candidates(detail_id);
    } catch (const std::bad_alloc&) {
        // Reported through *status, so the 0 returned here is not taken for a choice.
        print_debug_message("<FEAT> - malloc failure for Prom_ditto_struct\n");
        *status = -1;
        return 0;
    }
    if (candidates.empty()) return 0;
    if (debug_on()) dump_candidates(candidates);
    // All distances must be known before they are compared, so the first failing candidate ends
    // the choice.
    for (Prom_ditto_struct& c : candidates)
        if ((*status = nearest_face(&c, origin)) != 0) return 0;
    // Only a strictly smaller distance replaces the best: with 4.0, 1.5 and 1.5 the second
    // candidate is chosen.
    const Prom_ditto_struct* best = &candidates.front();
    for (const Prom_ditto_struct& c : candidates)
        if (c.min_dist < best->min_dist) best = &c;
    return best->ditto_id;
}

// The slot's ditto when it holds one of the detail; else null, the error on the debug channel.
GCO_Ditto* ditto_of_detail(GCO_Block* block, int ditto_id, int detail_id)
{
    // The id comes from the extract records, so the slot is checked against the block before its
    // entity is read as a ditto.
    if (!holds_ditto(block, ditto_id)) {
        print_debug_message("<FEAT> - Error - gco id %d is not a ditto\n", ditto_id);
        return nullptr;
    }
    auto* ditto = static_cast<GCO_Ditto*>(block->gco_data[ditto_id].entity);
    // The ditto must also refer to the detail being placed; otherwise the placement would go to
    // another body's ditto.
    if (ditto->detail_id != detail_id) {
        print_debug_message("<FEAT> - Error - detail '%d' for ditto %d mismatch\n",
                            ditto->detail_id, ditto_id);
        return nullptr;
    }
    return ditto;
}

// Overwrites the ditto's whole placement; nothing is combined with the old one. Index i goes to
// row i / 3 and column i % 3, so transform[5] becomes m[1][2].
void place(GCO_Ditto* ditto, int ditto_id, const double transform[12], double scale)
{
    for (int i = 0; i < ORIGIN_AT; ++i)
        ditto->matrix.m[i / VALUES_A_ROW][i % VALUES_A_ROW] = transform[i];
    ditto->offset = Vec3{transform[ORIGIN_AT], transform[ORIGIN_AT + 1], transform[ORIGIN_AT + 2]};
    ditto->scale = scale;
    if (!debug_on()) return;
    print_debug_message("<FEAT> - updated ditto %d\n", ditto_id);
    print_debug_message("<FEAT> - tra = \n");
    // Four lines of three numbers, the last being the origin.
    for (int i = 0; i < TRANSFORM_VALUES; ++i)
        print_debug_message("%f%c", transform[i], (i + 1) % VALUES_A_ROW == 0 ? '\n' : ' ');
}

// Marks the ditto placed in every record of the detail naming it.
void mark_placed(int detail_id, int ditto_id)
{
    for (Extract_Body& e : nx_reader_state.extract_bodies) {
        if (e.detail_id != detail_id || e.ditto_id != ditto_id) continue;
        if (debug_on())
            print_debug_message("<FEAT> -    resetting extract->ditto_id %d\n", ditto_id);
        // The sign takes the ditto out of later choices while its id stays readable: 42 becomes
        // -42, which ditto_candidates skips.
        e.ditto_id = -ditto_id;
    }
}

} // namespace

// Each success uses up one ditto, so repeated calls for the same detail place its dittos one after
// another, each time the one nearest the new origin. The answer is 0, -1, or the NX status that
// stopped the choice.
int update_promoted_ditto(GCO_Block* block, int detail_id, const double transform[12], double scale)
{
    if (transform == nullptr) return -1;
    const double* origin = transform + ORIGIN_AT;
    if (debug_on()) {
        print_debug_message("<FEAT> - new ditto origin = %f %f %f\n", origin[0], origin[1],
                            origin[2]);
        print_debug_message("<FEAT> - detail '%d' :- \n", detail_id);
    }
    int status = 0;
    const int ditto_id = choose_ditto(detail_id, origin, &status);
    // Nothing has been changed yet at this point, so after a failure the detail's dittos are all
    // still candidates.
    if (status != 0) return status;
    if (debug_on()) print_debug_message("<FEAT> - ditto gco id %d to be transformed\n", ditto_id);
    GCO_Ditto* ditto = ditto_of_detail(block, ditto_id, detail_id);
    if (ditto == nullptr) return -1;
    place(ditto, ditto_id, transform, scale);
    // Comes after the placement, so that only a ditto that really received the transform is
    // marked.
    mark_placed(detail_id, ditto_id);
    return 0;
}
