/*
 * Moves the surfaces, curves and vertices of a brep solid through a transform in place.
 * transform_brep_solid first collects the ids of the members, each once although neighbouring
 * faces share edges, and then sends them one by one to move_member, which chooses the routine by
 * entity type. If the transform mirrors, the faces are turned round at the end, after the geometry
 * has moved. A member that cannot be followed or moved does not stop the others, but the result is
 * then -1 and the faces are not turned.
 */
#include "store_ops/transforms/brep_transforms.h"

#include "gco/store/records.h"
#include "store_ops/transforms/entity_transforms.h"
#include "store_ops/transforms/record_transforms.h"
#include "geometry/curves/curve_transforms.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/topology/brep_access.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Edge-data tolerance of the re-sided faces: 1e-4 model units, in millimetres when the model
// unit allows.
constexpr double kResideTolerance = 1e-4;

// The member list being built: ids once each, in order of first appearance, and the ids that
// could not be followed (outside the block, or an entry that names no edge).
struct Member_List {
    GCO_Block* block;
    std::vector<int32_t>* ids;
    std::vector<char> seen;
    std::vector<int32_t> left_out;

    void add(int id)
    {
        // Must come before seen[id], which has room only for the ids of the block. Refused ids are
        // not checked for repeats, so left_out can name one id several times.
        if (!block_has_id(block, id)) {
            left_out.push_back(id);
            return;
        }
        if (seen[id]) return;
        seen[id] = 1;
        ids->push_back(id);
    }
    void add_entry(int entry)
    {
        // The sign tells what an entry names: -57 adds entity 57 itself, while 57 is looked up as
        // an edge record that contributes its curve and both end vertices. Zero is an empty entry.
        if (entry == 0) return;
        // INT32_MIN has no positive counterpart, so negating it would overflow; it is passed on
        // unchanged for block_has_id to judge.
        if (entry < 0) return add(entry == INT32_MIN ? entry : -entry);
        const GCO_Edge* e = static_cast<const GCO_Edge*>(block_record(block, entry, GCO_EDGE));
        if (e == nullptr) {
            left_out.push_back(entry);
            return;
        }
        add(e->curvid);
        add(e->vertid[0]);
        add(e->vertid[1]);
    }
};

// The generator of a swept surface moved rigidly through m.
int move_generator(const Transform4x3& m, GCO_Generator* g)
{
    // A missing generator counts as success, as does a curve type not listed below.
    if (g == nullptr) return 0;
    switch (g->curve_type) {
    case GCO_CONIC: return rotate_conic(m, reinterpret_cast<GCO_Conic**>(&g->curve));
    case GCO_STRING: return transform_string(m, reinterpret_cast<GCO_String**>(&g->curve));
    case GCO_PCURVE: return transform_pcurve(m, reinterpret_cast<GCO_Pcurve**>(&g->curve));
    default: return 0;
    }
}

// The cast checks nothing: T has to be the record type that matches the slot's entity_type, as
// each case of move_member ensures.
template <class T>
T** holder_of(GCO_Data* slot)
{
    return reinterpret_cast<T**>(&slot->entity);
}

// One member through m; false for a kind that cannot be moved.
bool move_member(GCO_Data* slot, const Transform4x3& m)
{
    if (slot->header == nullptr) return false;
    switch (slot->header->entity_type) {
    case GCO_CONIC: rotate_conic(m, holder_of<GCO_Conic>(slot)); return true;
    case GCO_STRING: transform_string(m, holder_of<GCO_String>(slot)); return true;
    case GCO_PCURVE: transform_pcurve(m, holder_of<GCO_Pcurve>(slot)); return true;
    case GCO_PSURFACE: transform_psurface(m, holder_of<GCO_Psurface>(slot)); return true;
    case GCO_TCYLINDER: rotate_tcyl(m, holder_of<GCO_Tcyl>(slot)); return true;
    case GCO_SREVOLUTION: rotate_srev(m, holder_of<GCO_Srev>(slot)); return true;
    case GCO_RSURFACE: transform_rsurface_rigid(m, holder_of<GCO_Rsurface>(slot)); return true;
    case GCO_PLANE: transform_plane_rigid(m, holder_of<GCO_Plane>(slot)); return true;
    case GCO_VERTEX: transform_vertex(m, holder_of<GCO_Vertex>(slot)); return true;
    case GCO_CYLINDER: rotate_cylinder(m, holder_of<GCO_Cylinder>(slot)); return true;
    case GCO_CONE: rotate_cone(m, holder_of<GCO_Cone>(slot)); return true;
    case GCO_SPHERE: rotate_sphere(m, holder_of<GCO_Sphere>(slot)); return true;
    case GCO_TORUS: rotate_torus(m, holder_of<GCO_Torus>(slot)); return true;
    default: return false;
    }
}

void report_unsupported(int type, int id)
{
    print_error_message("Error - transform brep solid - unsupported entity\n");
    print_error_message("Entity type %d - gco id %d\n", type, id);
}

// Every face of the mirrored solid turned round; the sum of the edge data results.
int reside_faces(GCO_Block* block, const GCO_Brep* brep)
{
    // Converts the tolerance to model units: a units_factor of 25.4 gives about 3.9e-6. A factor
    // of 1e-4 or less, zero included, is not divided by and leaves 1e-4.
    const double tol =
        units_factor > kResideTolerance ? kResideTolerance / units_factor : kResideTolerance;
    int result = 0;
    const int n = brep_face_total(brep);
    for (int k = 0; k < n; ++k) {
        const int face_id = brep->faceid[k];
        GCO_Face* face = block_face(block, face_id);
        if (face == nullptr) continue;
        // Every readable face has its direction flipped, whatever its surface; the steps after the
        // type test apply to a smaller set.
        face->dirn = -face->dirn;
        const int surface = block_entity_type(block, face->surfid);
        // Relies on the numeric order of the entity types: whatever is numbered from GCO_CYLINDER
        // to GCO_TORUS passes, so a type inserted between them would be treated the same way.
        if (surface < GCO_CYLINDER || surface > GCO_TORUS) continue;
        // The sense is reversed first because the edge data is then generated from the face as it
        // stands.
        reverse_face_sense(face);
        result += generate_face_edge_data(block, face_id, tol, 1);
    }
    return result;
}

} // namespace

// Searches and, when the value is missing, appends it, so the array needs room for one more. With
// {4, 9} and the value 7 the list becomes {4, 9, 7}, the count 3 and the result -1; a second call
// with 7 returns 1 and changes nothing.
int list_contains_int(int32_t* list, int* count, int value)
{
    for (int i = 0; i < *count; ++i)
        if (list[i] == value) return 1;
    list[(*count)++] = value;
    return -1;
}

// Returns how many ids were left out, or -1 without a brep or a list. New ids are appended to ids,
// which is not cleared, and entries already in it are not considered when repeats are dropped.
int collect_brep_member_ids(GCO_Block* block, int brep_id, std::vector<int32_t>* ids,
                            std::vector<int32_t>* left_out)
{
    const GCO_Brep* brep = block_brep(block, brep_id);
    if (brep == nullptr || ids == nullptr) return -1;
    Member_List list{block, ids, std::vector<char>((size_t)block->num_ents, 0), {}};
    const int n = brep_face_total(brep);
    for (int k = 0; k < n; ++k) {
        const GCO_Face* face = block_face(block, brep->faceid[k]);
        // An unreadable face is noted under its own id and the remaining faces are still
        // collected.
        if (face == nullptr) {
            list.left_out.push_back(brep->faceid[k]);
            continue;
        }
        list.add(face->surfid);
        const int entries = face_entry_total(face);
        for (int e = 0; e < entries; ++e) list.add_entry(face->edgeptr[e]);
    }
    if (left_out != nullptr) *left_out = list.left_out;
    return (int)list.left_out.size();
}

int rotate_tcyl(const Transform4x3& m, GCO_Tcyl** holder)
{
    if (holder == nullptr || *holder == nullptr) return -1;
    GCO_Tcyl* t = *holder;
    // Tested before anything is freed or moved, so a surface without a string as directrix is
    // refused unchanged.
    if (t->directrix == nullptr || t->directrix->curve_type != GCO_STRING) return -1;
    // The cached evaluation data belongs to the old position and has to go before the surface is
    // evaluated again.
    free_tcylinder_eval_data(&t->eval_cache);
    if (rotate_string(m, reinterpret_cast<GCO_String**>(&t->directrix->curve)) != 0) return -1;
    return move_generator(m, t->generator);
}

int rotate_srev(const Transform4x3& m, GCO_Srev** holder)
{
    if (holder == nullptr || *holder == nullptr) return -1;
    GCO_Srev* r = *holder;
    if (r->axis != nullptr) transform_string(m, &r->axis);
    move_generator(m, r->generator);
    free_srevolution_eval_data(&r->eval_cache);
    return 0;
}

// The order matters: the offset in row 3 is added after the rotation, since translating first
// would rotate the offset as well.
int transform_rsurface_rigid(const Transform4x3& m, GCO_Rsurface** holder)
{
    if (rotate_rsurface(m, holder) != 0) return -1;
    return translate_rsurface(m.m[3], holder);
}

int transform_brep_solid(GCO_Block* block, int max_id, const Transform4x3& m, int brep_id)
{
    (void)max_id; // the member list grows with the ids met, whatever the caller's bound
    const GCO_Brep* brep = block_brep(block, brep_id);
    if (brep == nullptr) return -1;
    std::vector<int32_t> members;
    std::vector<int32_t> left_out;
    // The whole list is built before the first move, so an edge curve shared by two faces is moved
    // once and not once per face.
    collect_brep_member_ids(block, brep_id, &members, &left_out);
    bool unsupported = !left_out.empty();
    for (int32_t id : left_out) report_unsupported(block_entity_type(block, id), id);
    for (int32_t id : members) {
        GCO_Data* slot = &block->gco_data[id];
        if (move_member(slot, m)) continue;
        report_unsupported(slot->header ? slot->header->entity_type : -1, id);
        unsupported = true;
    }
    // By now the supported members have already been moved; -1 does not mean that the solid is
    // unchanged.
    if (unsupported) return -1;
    double det = 0.0;
    triple_product(transform_mat3(m), &det);
    // A negative determinant means a mirror, for example -1 when x becomes -x, which turns the
    // solid inside out unless its faces are reversed. The negated test also ends here for a
    // determinant that is not a number.
    if (!(det < 0.0)) return 0;
    return reside_faces(block, brep);
}
