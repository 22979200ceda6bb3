/*
 * Builds, copies, frees and edits the boundary and facetted-solid records that the slots of a gco
 * block hold. Each create function allocates a record, then reads its variable arguments only for
 * the one full or sizes mode it knows. The copy and free functions take a pointer to the caller's
 * pointer and mostly pass it to shared guarded helpers. The slot functions at the end follow ids
 * from record to record, checking each id against the slot count before using it as an index.
 * Splitting an edge relies on the creators and frees above it, so that a failure can be undone
 * before the block is touched.
 */
#include "gco/store/topology_records.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "gco/store/attributes.h"
#include "gco/store/tables/gco_errors.h"
#include "gco/store/gco_header.h"
#include "gco/store/record_fields_impl.h"
#include "gco/store/relations.h"
#include "runtime/messages.h"

size_t facet_loop_size(const int32_t* loops, int32_t nloops)
{
    if (loops == nullptr) return 0;
    // A negative nloops counts by its magnitude, so 2 and -2 walk the same two loops.
    long n = nloops < 0 ? -(long)nloops : nloops;
    size_t pos = 0;
    for (long l = 0; l < n; ++l) {
        int32_t count = loops[pos];
        // Steps over the count and its point indices. For loops {3, a, b, c, 4, d, e, f, g} and
        // nloops 2, pos goes 0, 4, 9, and 9 is returned. A negative count takes up just its own
        // value.
        pos += 1 + (count > 0 ? (size_t)count : 0);
    }
    return pos;
}

size_t face_entry_count(const GCO_Face* face)
{
    if (face == nullptr || face->nedges == nullptr) return 1;
    size_t total = 0;
    for (int i = 0; i < face->ndom; ++i) total += face->nedges[i] > 0 ? (size_t)face->nedges[i] : 0;
    // The result is at least 1 even for a null or empty face, matching create_face, which makes
    // room for one entry when there are none. With nedges {4, 3} it is 7.
    return total > 1 ? total : 1;
}

size_t brep_face_count(const GCO_Brep* brep)
{
    if (brep == nullptr || brep->nfaces == nullptr) return 0;
    size_t total = 0;
    // Negative shell counts add nothing; nfaces {6, 2} gives 8.
    for (int i = 0; i < brep->nshells; ++i)
        total += brep->nfaces[i] > 0 ? (size_t)brep->nfaces[i] : 0;
    return total;
}

namespace {

template <class T>
T* dup_array(const T* src, size_t n)
{
    return gco_dup_array(src, n);
}

} // namespace

GCO_Vertex* create_vertex(int mode, ...)
{
    GCO_Vertex* v = gco_alloc_record<GCO_Vertex>(GCO_VERTEX, "create_vertex");
    if (v == nullptr) return nullptr;
    if (mode == GCO_MODE_EMPTY || mode == GCO_MODE_DEFAULT) return v;
    // An unknown mode is reported but still yields the bare record, so a non-null result does not
    // prove that the arguments were read.
    if (mode != GCO_VERTEX_FULL) {
        print_gco_error(GCO_ERR_CREATE_ARG, "create_vertex");
        return v;
    }
    va_list ap;
    va_start(ap, mode);
    // The arguments carry no type information, so the order and types read here must match the
    // call exactly: pointer, int, int, pointer.
    const double* org = va_arg(ap, const double*);
    v->solid = va_arg(ap, int);
    int n = va_arg(ap, int);
    const int32_t* edges = va_arg(ap, const int32_t*);
    va_end(ap);
    if (org != nullptr) v->org = Vec3{org[0], org[1], org[2]};
    v->ncurves = n > 0 ? n : 0;
    if (v->ncurves > 0) {
        v->edgelist = dup_array(edges, (size_t)v->ncurves);
        if (v->edgelist == nullptr) {
            print_gco_error(GCO_ERR_ALLOC, "create_vertex");
            // edgelist is null here, so the record owns no array and freeing it alone is enough.
            gco_free(v);
            return nullptr;
        }
    }
    return v;
}

GCO_Edge* create_edge(int mode, ...)
{
    GCO_Edge* e = gco_alloc_record<GCO_Edge>(GCO_EDGE, "create_edge");
    if (e == nullptr) return nullptr;
    if (mode == GCO_MODE_EMPTY || mode == GCO_MODE_DEFAULT) return e;
    if (mode != GCO_EDGE_FULL) {
        print_gco_error(GCO_ERR_CREATE_ARG, "create_edge");
        return e;
    }
    va_list ap;
    va_start(ap, mode);
    e->curvid = va_arg(ap, int);
    e->nface = va_arg(ap, int);
    const int32_t* faces = va_arg(ap, const int32_t*);
    const int32_t* verts = va_arg(ap, const int32_t*);
    va_end(ap);
    // faceid has two places whatever nface says. With nface 1 and faces {7, 9} the result is {7,
    // -1}; the 9 is not read. nface itself is stored as given.
    for (int i = 0; i < 2; ++i) e->faceid[i] = (i < e->nface && faces != nullptr) ? faces[i] : -1;
    for (int i = 0; i < 2; ++i) e->vertid[i] = verts != nullptr ? verts[i] : 0;
    return e;
}

GCO_Face* create_face(int mode, ...)
{
    GCO_Face* f = gco_alloc_record<GCO_Face>(GCO_FACE, "create_face");
    if (f == nullptr) return nullptr;
    // Set ahead of the mode tests so that empty and default faces also get a positive direction.
    f->dirn = 1;
    if (mode == GCO_MODE_EMPTY || mode == GCO_MODE_DEFAULT) return f;
    if (mode != GCO_FACE_FULL) {
        print_gco_error(GCO_ERR_CREATE_ARG, "create_face");
        return f;
    }
    va_list ap;
    va_start(ap, mode);
    f->solid = va_arg(ap, int);
    f->surfid = va_arg(ap, int);
    int ndom = va_arg(ap, int);
    int total = va_arg(ap, int);
    f->dirn = va_arg(ap, int);
    va_end(ap);
    f->ndom = ndom > 0 ? ndom : 0;
    // The arrays are sized from the total argument, not from nedges, which starts as zeros. The
    // caller fills nedges afterwards and must keep its sum within total.
    size_t nt = gco_at_least_one(total);
    f->nedges = static_cast<int32_t*>(gco_calloc(gco_at_least_one(ndom), sizeof(int32_t)));
    f->edgeptr = static_cast<int32_t*>(gco_calloc(nt, sizeof(int32_t)));
    f->direction = static_cast<int32_t*>(gco_malloc(nt * sizeof(int32_t)));
    f->edgecurve = static_cast<GCO_Pcurve**>(gco_calloc(nt, sizeof(GCO_Pcurve*)));
    // All four pointers are already in the record when they are tested, so one failure hands the
    // whole record, with whatever was obtained, to gco_discard.
    if (!f->nedges || !f->edgeptr || !f->direction || !f->edgecurve) {
        print_gco_error(GCO_ERR_ALLOC, "create_face");
        return gco_discard(f);
    }
    // Every allocated entry is set, including the spare one of a face without edges, because this
    // array comes from gco_malloc and has no defined contents yet.
    for (size_t i = 0; i < nt; ++i) f->direction[i] = 1;
    return f;
}

GCO_Brep* create_bsolid(int mode, ...)
{
    GCO_Brep* b = gco_alloc_record<GCO_Brep>(GCO_BREP, "create_bsolid");
    if (b == nullptr) return nullptr;
    if (mode == GCO_MODE_EMPTY || mode == GCO_MODE_DEFAULT) return b;
    if (mode != GCO_BSOLID_FULL) {
        print_gco_error(GCO_ERR_CREATE_ARG, "create_bsolid");
        return b;
    }
    va_list ap;
    va_start(ap, mode);
    b->complet = va_arg(ap, int);
    int nshells = va_arg(ap, int);
    const int32_t* nfaces = va_arg(ap, const int32_t*);
    const int32_t* faceids = va_arg(ap, const int32_t*);
    va_end(ap);
    b->nshells = nshells > 0 ? nshells : 0;
    if (b->nshells > 0) {
        // The shell counts must be copied first: brep_face_count reads them from the new record to
        // find how many face ids to copy. Counts {6, 2} mean that faceids must supply 8 values.
        b->nfaces = dup_array(nfaces, (size_t)b->nshells);
        size_t total = b->nfaces ? brep_face_count(b) : 0;
        b->faceid = b->nfaces ? dup_array(faceids, total) : nullptr;
        if (b->nfaces == nullptr || b->faceid == nullptr) {
            print_gco_error(GCO_ERR_ALLOC, "create_bsolid");
            return gco_discard(b);
        }
    }
    return b;
}

GCO_Fsol* create_fsol(int mode, ...)
{
    GCO_Fsol* s = gco_alloc_record<GCO_Fsol>(GCO_FSOL, "create_fsol");
    if (s == nullptr) return nullptr;
    // Only the low 16 bits of the mode choose the branch. va_start still has to name mode, since
    // it needs the last declared parameter.
    int16_t m = static_cast<int16_t>(mode);
    if (m == GCO_MODE_EMPTY || m == GCO_MODE_DEFAULT) return s;
    if (m != GCO_FSOL_SIZES) {
        print_gco_error(GCO_ERR_CREATE_ARG, "create_fsol");
        return s;
    }
    va_list ap;
    va_start(ap, mode);
    int npts = va_arg(ap, int), nfac = va_arg(ap, int);
    va_end(ap);
    s->npts = npts > 0 ? npts : 0;
    s->nfac = nfac > 0 ? nfac : 0;
    // Three coordinates per point, so 5 points take 15 doubles. The minimum of one keeps the
    // pointer non-null for an empty solid, and a null result then always means a failed
    // allocation.
    s->points = static_cast<double*>(gco_calloc(3 * gco_at_least_one(s->npts), sizeof(double)));
    s->facets = static_cast<Fsol_Facet*>(gco_calloc(gco_at_least_one(s->nfac), sizeof(Fsol_Facet)));
    if (s->points == nullptr || s->facets == nullptr) {
        print_gco_error(GCO_ERR_ALLOC, "create_fsol");
        return gco_discard(s);
    }
    // Zero is not the no-colour value, so zeroed facets must be marked one by one.
    for (int i = 0; i < s->nfac; ++i) s->facets[i].colour = FACET_NO_COLOUR;
    return s;
}

GCO_Fsol2* create_fsol2(int mode, ...)
{
    GCO_Fsol2* s = gco_alloc_record<GCO_Fsol2>(GCO_FSOL2, "create_fsol2");
    if (s == nullptr) return nullptr;
    int16_t m = static_cast<int16_t>(mode);
    if (m == GCO_MODE_EMPTY || m == GCO_MODE_DEFAULT) return s;
    if (m != GCO_FSOL2_SIZES) {
        print_gco_error(GCO_ERR_CREATE_ARG, "create_fsol2");
        return s;
    }
    va_list ap;
    va_start(ap, mode);
    int npts = va_arg(ap, int), nfac = va_arg(ap, int);
    va_end(ap);
    s->npts = npts > 0 ? npts : 0;
    s->nfac = nfac > 0 ? nfac : 0;
    s->points = static_cast<double*>(gco_calloc(3 * gco_at_least_one(s->npts), sizeof(double)));
    // Normals run parallel to the points, three doubles for each point.
    s->normals = static_cast<double*>(gco_calloc(3 * gco_at_least_one(s->npts), sizeof(double)));
    s->facets = static_cast<Facet2*>(gco_calloc(gco_at_least_one(s->nfac), sizeof(Facet2)));
    if (s->points == nullptr || s->normals == nullptr || s->facets == nullptr) {
        print_gco_error(GCO_ERR_ALLOC, "create_fsol2");
        return gco_discard(s);
    }
    // Replaces the whole facet: no loops, no owning face and no colour until the caller fills it
    // in.
    for (int i = 0; i < s->nfac; ++i)
        s->facets[i] = Facet2{-1, 0, -1, -1, nullptr, FACET_NO_COLOUR};
    return s;
}

namespace {

// The guard of the vertex, edge and face copies: a record of their own type, reported with
// code 1 otherwise.
template <class T>
bool topology_holder_refused(int type, T* const* holder, const char* routine)
{
    if (gco_wrong_kind(type, holder, routine)) return true;
    // Both pointers are tested before record_type is read. The copy functions dereference the
    // holder only after this guard returns false.
    if (holder == nullptr || *holder == nullptr || (*holder)->record_type != type) {
        print_gco_error(GCO_ERR_BAD_OBJECT, routine);
        return true;
    }
    return false;
}

} // namespace

GCO_Vertex* copy_vertex(GCO_Vertex* const* holder)
{
    if (topology_holder_refused(GCO_VERTEX, holder, "copy_vertex")) return nullptr;
    return gco_deep_copy(*holder);
}

GCO_Edge* copy_edge(GCO_Edge* const* holder)
{
    if (topology_holder_refused(GCO_EDGE, holder, "copy_edge")) return nullptr;
    // Re-created through its mode: faces past nface read -1, the writer's fields restart at 0.
    const GCO_Edge* s = *holder;
    return create_edge(GCO_EDGE_FULL, s->curvid, s->nface, s->faceid, s->vertid);
}

GCO_Face* copy_face(GCO_Face* const* holder)
{
    if (topology_holder_refused(GCO_FACE, holder, "copy_face")) return nullptr;
    GCO_Face* copy = gco_deep_copy(*holder);
    if (copy == nullptr) print_gco_error(GCO_ERR_BAD_OBJECT, "copy_face");
    return copy;
}

GCO_Fsol* copy_fsol(GCO_Fsol* const* holder)
{
    // A facetted solid passes report_null both here and when freed, while the vertex, edge, face
    // and brep frees pass quiet_null.
    return gco_guarded_deep_copy(GCO_FSOL, holder, "copy_fsol", Gco_Guard::report_null);
}

GCO_Fsol2* copy_fsol2(GCO_Fsol2* const* holder)
{
    return gco_guarded_deep_copy(GCO_FSOL2, holder, "copy_fsol2", Gco_Guard::report_null);
}

void free_vertex(GCO_Vertex** holder)
{
    gco_free_record(GCO_VERTEX, holder, "free_vertex", Gco_Guard::quiet_null);
}

void free_edge(GCO_Edge** holder)
{
    gco_free_record(GCO_EDGE, holder, "free_edge", Gco_Guard::quiet_null);
}

void free_face(GCO_Face** holder)
{
    gco_free_record(GCO_FACE, holder, "free_face", Gco_Guard::quiet_null);
}

void free_brep(GCO_Brep** holder)
{
    gco_free_record(GCO_BREP, holder, "free_brep", Gco_Guard::quiet_null);
}

void free_fsol(GCO_Fsol** holder)
{
    gco_free_record(GCO_FSOL, holder, "free_fsol", Gco_Guard::report_null);
}

void free_face_facets(Face_facets** holder)
{
    // Face_facets has no record_type field, so there is no kind to check and only the holder is
    // tested.
    if (holder != nullptr) gco_free_owned(holder);
}

void free_fsol2(GCO_Fsol2** holder)
{
    gco_free_record(GCO_FSOL2, holder, "free_fsol2", Gco_Guard::report_null);
}

namespace {

bool id_in_range(int id, int num_slots, const char* routine)
{
    // The upper bound is exclusive: 10 slots accept ids 0 to 9, and 0 slots refuse every id.
    if (id >= 0 && id < num_slots) return true;
    print_error_message("%s - gco id %d outside the block (0 to %d)\n", routine, id, num_slots - 1);
    return false;
}

template <class T>
T* record_of(GCO_Data* slots, int id, int num_slots, int type, const char* routine)
{
    // Only an id out of range is reported here; an empty slot or one of another kind gives a
    // silent null, which the caller must handle.
    if (!id_in_range(id, num_slots, routine)) return nullptr;
    if (slots[id].entity == nullptr) return nullptr;
    // The kind is taken from the slot's header. A slot without a header is accepted as the
    // requested type.
    if (slots[id].header != nullptr && slots[id].header->entity_type != type) return nullptr;
    return static_cast<T*>(slots[id].entity);
}

// Header, relations and attributes of `from` copied into `to`; false when a copy failed.
bool copy_slot_parts(GCO_Data& from, GCO_Data* to)
{
    // Parts already copied stay in the target when a later one fails, so the caller must release
    // the target slot on false.
    if (from.header != nullptr && (to->header = copy_entity_header(&from.header)) == nullptr)
        return false;
    if (from.relations != nullptr && (to->relations = copy_relations(&from.relations)) == nullptr)
        return false;
    if (from.attributes != nullptr &&
        (to->attributes = copy_attributes(&from.attributes)) == nullptr)
        return false;
    return true;
}

// Frees what was made for a slot that is not stored.
void release_made_slot(GCO_Data* slot, int type)
{
    if (slot->entity != nullptr) {
        // The slot's entity pointer carries no type, so the caller names the kind; anything other
        // than GCO_EDGE is freed as a vertex.
        if (type == GCO_EDGE) {
            GCO_Edge* edge = static_cast<GCO_Edge*>(slot->entity);
            free_edge(&edge);
        } else {
            GCO_Vertex* vertex = static_cast<GCO_Vertex*>(slot->entity);
            free_vertex(&vertex);
        }
    }
    if (slot->header != nullptr) free_entity_header(&slot->header);
    if (slot->relations != nullptr) free_relations(&slot->relations);
    if (slot->attributes != nullptr) free_attributes(&slot->attributes);
    *slot = GCO_Data{};
}

} // namespace

// Splitting edge 5, which runs from vertex 1 to 2, with new edge 8 and new vertex 9 leaves edge 5
// from 1 to 9 and edge 8 from 9 to 2. Vertex 9 lists {5, 8}, the 5 in vertex 2's list becomes 8,
// and vertex 1 is unchanged. The edge lists of faces are not altered here.
int split_edge_entity(GCO_Data* slots, int edge_id, int curve_id, const Vec3& point,
                      int new_edge_id, int new_vertex_id, int num_slots)
{
    const char* routine = "split_edge_entity";
    if (slots == nullptr) return -1;
    GCO_Edge* e = record_of<GCO_Edge>(slots, edge_id, num_slots, GCO_EDGE, routine);
    // The new ids are checked up front because their slots are later indexed directly.
    if (e == nullptr || !id_in_range(new_edge_id, num_slots, routine) ||
        !id_in_range(new_vertex_id, num_slots, routine))
        return -1;
    GCO_Vertex* start = record_of<GCO_Vertex>(slots, e->vertid[0], num_slots, GCO_VERTEX, routine);
    GCO_Vertex* end = record_of<GCO_Vertex>(slots, e->vertid[1], num_slots, GCO_VERTEX, routine);
    if (start == nullptr || end == nullptr) {
        print_error_message("%s - edge %d has no valid end vertices\n", routine, edge_id);
        return -1;
    }
    const int start_id = e->vertid[0];

    // Everything is made first; the block changes only when every part could be made.
    GCO_Data made_edge{}, made_vertex{};
    GCO_Edge* ne = create_edge(GCO_EDGE_FULL, curve_id, e->nface, e->faceid, e->vertid);
    // The new edge starts as a copy of the old ends and keeps the far one; only its start moves to
    // the new vertex.
    if (ne != nullptr) ne->vertid[0] = new_vertex_id;
    made_edge.entity = ne;
    const double org[3] = {point.x, point.y, point.z};
    const int32_t edges[2] = {edge_id, new_edge_id};
    // The new vertex takes its solid, and below its header, relations, attributes and he_id, from
    // the start vertex. create_vertex duplicates the edge list, so passing a local array is fine.
    made_vertex.entity = create_vertex(GCO_VERTEX_FULL, org, start->solid, 2, edges);
    const bool copied = copy_slot_parts(slots[edge_id], &made_edge) &&
                        copy_slot_parts(slots[start_id], &made_vertex);
    if (ne == nullptr || made_vertex.entity == nullptr || !copied) {
        release_made_slot(&made_edge, GCO_EDGE);
        release_made_slot(&made_vertex, GCO_VERTEX);
        return -1;
    }
    made_edge.he_id = slots[edge_id].he_id;
    made_vertex.he_id = slots[start_id].he_id;
    // tg_id stays with the destination slot, so it is read before the assignments below overwrite
    // that slot.
    made_edge.tg_id = slots[new_edge_id].tg_id;
    made_vertex.tg_id = slots[new_vertex_id].tg_id;
    // The block takes over the made records here, so the local slots must not be released after
    // this point.
    slots[new_edge_id] = made_edge;
    slots[new_vertex_id] = made_vertex;
    e->vertid[1] = new_vertex_id;
    // Stops at the first match. A closed edge may be listed twice in one vertex, as {5, 5};
    // changing one entry gives {8, 5}, which is right because both edges now meet there.
    if (end->edgelist != nullptr)
        for (int i = 0; i < end->ncurves; ++i)
            if (end->edgelist[i] == edge_id) {
                end->edgelist[i] = new_edge_id;
                break;
            }
    return 0;
}

// Flags are only ever set, not cleared, so the caller zeroes them first or lets several breps add
// up. The brep's own id is not marked.
int mark_brep_ids(GCO_Data* slots, int brep_id, int base, int* flags, int num_slots, int nflags)
{
    const char* routine = "mark_brep_ids";
    if (slots == nullptr || flags == nullptr) return 0;
    auto mark = [&](int id) {
        if (!id_in_range(id, num_slots, routine)) return;
        // With base 100, id 103 sets flags[3].
        long idx = (long)id - base;
        if (idx < 0 || idx >= nflags) {
            print_error_message("%s - gco id %d outside the flag range\n", routine, id);
            return;
        }
        flags[idx] = 1;
    };
    if (!id_in_range(brep_id, num_slots, routine) || slots[brep_id].entity == nullptr) return 0;
    const GCO_Brep* b = static_cast<const GCO_Brep*>(slots[brep_id].entity);
    size_t nfaces = brep_face_count(b);
    for (size_t k = 0; k < nfaces && b->faceid != nullptr; ++k) {
        int fid = b->faceid[k];
        // A face or edge id naming a slot of another kind is marked but not read as one.
        const GCO_Face* f = record_of<GCO_Face>(slots, fid, num_slots, GCO_FACE, routine);
        if (f == nullptr) {
            // record_of has already reported an id out of range, so testing the range again avoids
            // a second message. An empty slot stays unmarked.
            if (fid >= 0 && fid < num_slots && slots[fid].entity != nullptr) mark(fid);
            continue;
        }
        mark(fid);
        mark(f->surfid);
        if (f->nedges == nullptr || f->edgeptr == nullptr) continue;
        // Runs on across the domains, since edgeptr is one flat list: with nedges {4, 3} the
        // second domain reads entries 4 to 6.
        size_t pos = 0;
        for (int d = 0; d < f->ndom; ++d)
            for (int i = 0; i < f->nedges[d]; ++i, ++pos) {
                int e = f->edgeptr[pos];
                if (e > 0) {
                    mark(e);
                    const GCO_Edge* ed =
                        record_of<GCO_Edge>(slots, e, num_slots, GCO_EDGE, routine);
                    // The id stays marked, but without an edge record there is no curve or vertex
                    // to follow.
                    if (ed == nullptr) continue;
                    mark(ed->curvid);
                    mark(ed->vertid[0]);
                    mark(ed->vertid[1]);
                } else if (e < 0 && e != INT32_MIN) {
                    mark(-e);
                }
            }
    }
    return 0;
}
