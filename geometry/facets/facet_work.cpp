/*
 * Allocates, grows, fills and releases the arrays that faceting results are built in. Requests
 * pass through three allocators that return null above a byte limit, so a refused request and an
 * exhausted store take the same failure path. Work arrays start with an allocation that may settle
 * for less than was asked, then points are appended and the array grows on demand. Finished
 * surfaces are joined by copying points and handing over facet ownership. Counts say what is
 * filled and capacities what is allocated, so a count rises only after room exists.
 */
#include "geometry/facets/facet_work.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gco/store/memory/store_memory.h"
#include "runtime/messages.h"

size_t facet_allocation_byte_limit = 0;

namespace {

bool over_limit(size_t bytes)
{
    return facet_allocation_byte_limit != 0 && bytes > facet_allocation_byte_limit;
}

} // namespace

void* facet_malloc(size_t bytes)
{
    return over_limit(bytes) ? nullptr : gco_malloc(bytes);
}

void* facet_calloc(size_t count, size_t size)
{
    // The division catches a product that would wrap: with a 64-bit size_t, 2^61 items of 16 bytes
    // would multiply to 0 and pass the limit test. Size 0 is tested first to avoid dividing by
    // zero.
    if (size != 0 && count > static_cast<size_t>(-1) / size) return nullptr;
    return over_limit(count * size) ? nullptr : gco_calloc(count, size);
}

// A refusal by the limit returns null without touching p, so the caller still owns the old block
// and must not overwrite its only pointer with the result.
void* facet_realloc(void* p, size_t bytes)
{
    return over_limit(bytes) ? nullptr : gco_realloc(p, bytes);
}

namespace {

void report_grow_failure()
{
    print_error_message("Memory allocation error - cannot allocate additional memory");
    print_error_message(" for ogl facetted surface points update\n");
}

// Points and (u,v) pairs to the new capacity; the capacity rises only when both arrays have it.
bool grow_points(OGL_Fsurf* f, int capacity)
{
    double* points = static_cast<double*>(
        facet_realloc(f->points, sizeof(double) * 3 * static_cast<size_t>(capacity)));
    if (points == nullptr) return false;
    // Stored before the (u,v) request, because the old address may no longer be valid once the
    // reallocation succeeds. If the second request fails, the points array is merely larger than
    // point_capacity says.
    f->points = points;
    double* uv = static_cast<double*>(
        facet_realloc(f->uv, sizeof(double) * 2 * static_cast<size_t>(capacity)));
    if (uv == nullptr) return false;
    f->uv = uv;
    f->point_capacity = capacity;
    return true;
}

bool grow_facets(OGL_Fsurf* f, int capacity)
{
    OGL_Facet* facets = static_cast<OGL_Facet*>(
        facet_realloc(f->facets, sizeof(OGL_Facet) * static_cast<size_t>(capacity)));
    if (facets == nullptr) return false;
    f->facets = facets;
    f->facet_capacity = capacity;
    return true;
}

// Raises every point index of a facet's loops by offset.
void shift_loop_indices(OGL_Facet* facet, int offset)
{
    int32_t* loops = facet->loops;
    if (loops == nullptr) return;
    // pos stands on a loop's count, which must not be shifted. With offset 10 the loops {3, 0, 1,
    // 2} become {3, 10, 11, 12}. A count of zero or less has no indices and moves pos by one.
    int pos = 0;
    for (int l = 0; l < facet->nloops; ++l) {
        const int count = loops[pos];
        for (int k = 1; k <= count; ++k) loops[pos + k] += offset;
        pos += 1 + (count > 0 ? count : 0);
    }
}

} // namespace

int grow_ogl_fsurf(OGL_Fsurf* fsurf, int extra_points, int extra_facets)
{
    if (fsurf == nullptr || extra_points < 0 || extra_facets < 0) return -1;
    const long points = static_cast<long>(fsurf->point_capacity) + extra_points;
    const long facets = static_cast<long>(fsurf->facet_capacity) + extra_facets;
    bool ok = points <= INT32_MAX && facets <= INT32_MAX;
    // Points grow before facets. If the facets then fail, the larger points array stays together
    // with its raised capacity, and npts and nfacets are unchanged either way.
    if (ok && extra_points > 0) ok = grow_points(fsurf, static_cast<int>(points));
    if (ok && extra_facets > 0) ok = grow_facets(fsurf, static_cast<int>(facets));
    if (ok) return 0;
    report_grow_failure();
    return -1;
}

int add_facets_to_fsurf(OGL_Fsurf* source, OGL_Fsurf* target)
{
    if (source == nullptr || target == nullptr) return -1;
    if (source->nfacets <= 0) return 0;
    // phase 1: room in the target
    const int more_points = target->point_capacity < target->npts + source->npts ? source->npts : 0;
    // Growth is by the source's whole count, not by the shortage: with capacity 100, 90 facets
    // used and 20 coming, the capacity becomes 120 rather than 110.
    const int more_facets =
        target->facet_capacity < target->nfacets + source->nfacets ? source->nfacets : 0;
    // Both arrays get their room before anything is moved, so a failure here leaves every facet
    // with the source.
    if ((more_points > 0 || more_facets > 0) &&
        grow_ogl_fsurf(target, more_points, more_facets) != 0)
        return -1;
    // phase 2: points and (u,v) pairs behind the target's
    const int base = target->npts;
    if (source->npts > 0) {
        std::memcpy(target->points + 3 * base, source->points, sizeof(double) * 3 * source->npts);
        std::memcpy(target->uv + 2 * base, source->uv, sizeof(double) * 2 * source->npts);
    }
    // phase 3: facets change owner, their indices follow the points
    for (int i = 0; i < source->nfacets; ++i) {
        OGL_Facet& from = source->facets[i];
        OGL_Facet& to = target->facets[target->nfacets + i];
        // The structure copy makes both facets point to the same loops and normals. The source's
        // pointers are nulled below, otherwise releasing both surfaces would free those arrays
        // twice.
        to = from;
        shift_loop_indices(&to, base);
        from.loops = nullptr;
        from.vertex_normals = nullptr;
    }
    // The target's counts rise last because the copies above are placed by the old ones. The
    // source keeps its counts and its own arrays, which its owner still has to release.
    target->npts += source->npts;
    target->nfacets += source->nfacets;
    return 0;
}

namespace {

// Both arrays or neither: whichever request succeeded is given back, so the next attempt starts
// from nothing. Facets are zeroed, which leaves their loops null until they are filled.
bool try_alloc_work(Fsurf_Work_Arrays* w, int points, int facets)
{
    w->points =
        static_cast<double*>(facet_malloc(sizeof(double) * 3 * static_cast<size_t>(points)));
    w->facets = static_cast<Ogl_Work_Facet*>(
        facet_calloc(static_cast<size_t>(facets), sizeof(Ogl_Work_Facet)));
    if (w->points != nullptr && w->facets != nullptr) return true;
    std::free(w->points);
    std::free(w->facets);
    w->points = nullptr;
    w->facets = nullptr;
    return false;
}

} // namespace

int alloc_fsurf_work_arrays(Fsurf_Work_Arrays* work, int point_capacity, int facet_capacity,
                            int growth_step)
{
    if (work == nullptr || point_capacity < 0 || facet_capacity < 0) return -1;
    work->npts = 0;
    work->nfacets = 0;
    work->growth_step = growth_step;
    int points = point_capacity, facets = facet_capacity;
    // the first try and two reduced ones, at 80 and then 64 percent
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (try_alloc_work(work, points, facets)) {
            // The capacities record what was granted, which may be less than the caller requested.
            work->point_capacity = points;
            work->facet_capacity = facets;
            return 0;
        }
        if (attempt == 2) break;
        print_error_message("Failure to allocate memory for points array\n");
        print_error_message("Continuing with reduced points allocation");
        // Both sizes shrink even when only one request failed, and fractions are cut off: 1001
        // points become 800, then 640.
        points = static_cast<int>(0.8 * points);
        facets = static_cast<int>(0.8 * facets);
    }
    print_error_message("Memory unavailable for reduced number - terminating\n");
    work->point_capacity = 0;
    work->facet_capacity = 0;
    return -1;
}

int grow_boundary_points(Fsurf_Work_Arrays* work, int more)
{
    if (work == nullptr || more < 0) return -1;
    const long need = static_cast<long>(work->npts) + more;
    // The pointer is tested as well because free_fsurf_work_arrays leaves the capacity standing
    // after the points are gone.
    if (work->point_capacity >= need && work->points != nullptr) return 0;
    const int step = std::max(work->growth_step, 0);
    // With 500 points in a full array of 500 and a growth step of 100, a request for 1 gives
    // capacity 600 and a request for 150 gives 750.
    long capacity = std::max(work->npts, work->point_capacity) + static_cast<long>(step) +
                    (more >= step ? more : 0);
    capacity = std::max(capacity, need);
    double* points =
        capacity <= INT32_MAX
            ? static_cast<double*>(facet_realloc(work->points, sizeof(double) * 3 * capacity))
            : nullptr;
    if (points == nullptr) {
        print_error_message("Memory allocation error - cannot allocate additional memory");
        print_error_message(" for points creation\n");
        return -1;
    }
    work->points = points;
    work->point_capacity = static_cast<int32_t>(capacity);
    return 0;
}

// The point must not lie inside work->points, since growth may move that array before the copy.
// Keep the returned index rather than an address for the same reason. With growth_step 0, an
// append to a full array reallocates for one point.
int append_work_point(Fsurf_Work_Arrays* work, const double* point)
{
    if (grow_boundary_points(work, 1) != 0) return -1;
    const int index = work->npts++;
    std::memcpy(work->points + 3 * index, point, 3 * sizeof(double));
    return index;
}

void free_fsurf_work_arrays(Fsurf_Work_Arrays* work)
{
    if (work == nullptr) return;
    // Only the first nfacets entries are visited, so a facet must be counted before its loops are
    // released here.
    for (int i = 0; work->facets != nullptr && i < work->nfacets; ++i)
        std::free(work->facets[i].loops);
    std::free(work->facets);
    std::free(work->points);
    work->facets = nullptr;
    work->points = nullptr;
    work->npts = 0;
    work->nfacets = 0;
}

// Domain counts {4, 1} give 5, which is half the length of edge_list. A null record or null nedges
// gives 0.
int face_record_edge_count(const Face_Ogl_Record* face)
{
    int k = 0;
    for (int d = 0; face != nullptr && face->nedges != nullptr && d < face->ndom; ++d)
        k += face->nedges[d];
    return k;
}

// Every record up to the given counts has its pointers freed, so records not yet filled must hold
// null pointers.
void free_ogl_work_records(Face_Ogl_Record* faces, Solid_Edge_Ogl_Record* edges, int nfaces,
                           int nedges)
{
    for (int i = 0; edges != nullptr && i < nedges; ++i) {
        std::free(edges[i].params);
        std::free(edges[i].ipts);
        std::free(edges[i].uv);
    }
    for (int i = 0; faces != nullptr && i < nfaces; ++i) {
        std::free(faces[i].nedges);
        std::free(faces[i].edge_list);
        std::free(faces[i].uvals);
        std::free(faces[i].vvals);
    }
    std::free(edges);
    std::free(faces);
}

void free_solid_vertex_records(Solid_Vertex_Ogl_Record* vertices, int nvertices)
{
    // Owned arrays go before the record array that holds their addresses.
    for (int i = 0; vertices != nullptr && i < nvertices; ++i) {
        std::free(vertices[i].edges);
        std::free(vertices[i].ends);
    }
    std::free(vertices);
}

// With any grid_flag but 1 the grid values stay with the face record. Nulling the pointers makes a
// repeated call harmless, but one block must not stand in two slots.
int release_face_facet_buffers(int status, int grid_flag, Face_Ogl_Record* face,
                               void* buffers[FACE_FACET_BUFFERS])
{
    if (grid_flag == 1 && face != nullptr) {
        std::free(face->uvals);
        std::free(face->vvals);
        face->uvals = nullptr;
        face->vvals = nullptr;
        face->nuvals = 0;
        face->nvvals = 0;
    }
    for (int i = 0; buffers != nullptr && i < FACE_FACET_BUFFERS; ++i) {
        std::free(buffers[i]);
        buffers[i] = nullptr;
    }
    return status;
}
