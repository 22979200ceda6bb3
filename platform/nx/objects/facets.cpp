// Facet models: polygons of vertices with optional normals, their adjacencies, and whether
// their edits are done (a model left unfinished stays so through save and reopen).
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <map>

using namespace nx;

namespace {

// Each vertex has its own normal of three values. A zero vector has no direction, so one of them
// refuses the whole set. Length is otherwise free: (0, 0, 2) passes as well as (0, 0, 1).
bool valid_normals(const double* normals, int count)
{
    if (!finite_values(normals, 3 * count)) return false;
    for (int i = 0; i < count; ++i) {
        const double* n = normals + 3 * i;
        if (n[0] == 0 && n[1] == 0 && n[2] == 0) return false;
    }
    return true;
}

// 0, or the status that refuses the facet for a model of facet_count facets.
int check_facet(int count, const double* vertices, const double* normals, const int* adjacencies,
                int facet_count)
{
    // The count is judged first because 3 * count is the length of every later read. The upper
    // bound is the caller's duty: a count above INT_MAX / 3 would overflow that product here.
    if (count < NX_FACET_VERTICES_MIN) return NX_status_bad_value;
    if (!finite_values(vertices, 3 * count)) return NX_status_bad_value;
    if (normals != nullptr && !valid_normals(normals, count)) return NX_status_bad_value;
    // A facet can name only facets already in the model. With 2 present, 0, 1 and
    // NX_FACET_NO_ADJACENCY pass, while 2, the id the new facet would get, is refused.
    if (adjacencies != nullptr)
        for (int i = 0; i < count; ++i)
            if (adjacencies[i] != NX_FACET_NO_ADJACENCY &&
                (adjacencies[i] < 0 || adjacencies[i] >= facet_count))
                return NX_status_bad_value;
    return 0;
}

// On failure the call is already finished with the status, so callers just return it and must not
// finish the call again.
Object* model_of(Call& c, tag_t model, int* status)
{
    Object* o = alive_of_type(model, UF_faceted_model_type, status);
    if (o == nullptr) c.finish(*status);
    return o;
}

using Corner = std::array<double, 3>;
using Edge = std::pair<Corner, Corner>;

// The index wraps, so that the last edge closes the polygon: in a triangle, corner 3 is vertex 0
// and edge 2 runs from vertex 2 to vertex 0. A facet without vertices would divide by zero here.
Corner corner(const Facet& f, size_t i)
{
    const size_t n = f.vertices.size() / 3;
    return {f.vertices[3 * (i % n)], f.vertices[3 * (i % n) + 1], f.vertices[3 * (i % n) + 2]};
}

// The edge from vertex i to the next, its ends in a fixed order so that both facets find it.
Edge edge_key(const Facet& f, size_t i)
{
    // Neighbours may walk a shared edge in opposite directions: (1,0,0) to (0,0,0) and (0,0,0) to
    // (1,0,0) both give {(0,0,0), (1,0,0)}. Coordinates are compared exactly, without a tolerance,
    // so vertices that differ by a rounding error make different edges.
    Corner a = corner(f, i), b = corner(f, i + 1);
    if (b < a) std::swap(a, b);
    return {a, b};
}

} // namespace

int UF_FACET_create_model(tag_t part, tag_t* model)
{
    Call c("UF_FACET_create_model");
    c.in_tag("part", part);
    if (!c.proceed()) return c.status();
    if (model == nullptr) return c.finish(NX_status_null_argument);
    *model = NULL_TAG;
    // A refusal from here on leaves NULL_TAG in *model; the returns above leave it untouched.
    Part* p = find_part(store(), part);
    if (p == nullptr) return c.finish(NX_status_not_part);
    Object* o = add_object(store(), *p, UF_faceted_model_type, NX_facet_model_subtype);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    *model = o->tag;
    c.out_tag("model", *model);
    return c.finish(0);
}

int UF_FACET_add_facet_to_model(tag_t model, int vertex_count, const double vertices[][3],
                                const double normals[][3], const int adjacencies[], int* facet_id)
{
    Call c("UF_FACET_add_facet_to_model");
    c.in_tag("model", model).in("vertex_count", vertex_count);
    // The arrays of triples are read as one flat run of doubles, x, y, z for each vertex, which is
    // also how Facet stores them.
    const double* v = vertices == nullptr ? nullptr : vertices[0];
    const double* n = normals == nullptr ? nullptr : normals[0];
    // A count whose three values a vertex would overflow is refused before anything is read.
    const bool countable = vertex_count >= 0 && vertex_count <= INT_MAX / 3;
    if (v != nullptr && vertex_count > 0 && countable) c.in("vertices", v, 3 * vertex_count);
    if (!c.proceed()) return c.status();
    if (v == nullptr || facet_id == nullptr) return c.finish(NX_status_null_argument);
    // INT_MAX / 3 is 715827882, and three times that is 2147483646, which still fits an int. This
    // must precede check_facet, which multiplies the count without a test of its own.
    if (!countable) return c.finish(NX_status_bad_value);
    int status = 0;
    Object* o = model_of(c, model, &status);
    if (o == nullptr) return status;
    // The size before the push is both the limit for adjacencies and the id of the new facet: the
    // first facet gets 0.
    const int count = static_cast<int>(o->facets.size());
    status = check_facet(vertex_count, v, n, adjacencies, count);
    if (status != 0) return c.finish(status);
    Facet f;
    f.vertices.assign(v, v + 3 * vertex_count);
    if (n != nullptr) f.normals.assign(n, n + 3 * vertex_count);
    // There is one entry for each edge, edge i starting at vertex i, even when the caller gives
    // none. UF_FACET_rebuild_adjacencies takes the number of edges from this array's size, so it
    // must match the vertex count.
    if (adjacencies != nullptr)
        f.adjacencies.assign(adjacencies, adjacencies + vertex_count);
    else
        f.adjacencies.assign(static_cast<size_t>(vertex_count), NX_FACET_NO_ADJACENCY);
    o->facets.push_back(std::move(f));
    // A new facet reopens a model that was done; UF_FACET_model_edits_done has to be called again.
    o->finished = false;
    mark_modified(store(), *o);
    *facet_id = count;
    c.out("facet_id", count);
    return c.finish(0);
}

int UF_FACET_rebuild_adjacencies(tag_t model)
{
    Call c("UF_FACET_rebuild_adjacencies");
    c.in_tag("model", model);
    if (!c.proceed()) return c.status();
    int status = 0;
    Object* o = model_of(c, model, &status);
    if (o == nullptr) return status;
    // One pass pairs the edges: the first facet to show an edge is remembered, and the second is
    // linked to it in both directions.
    std::map<Edge, std::pair<int, int>> first_side; // edge -> facet, edge index
    for (size_t fi = 0; fi < o->facets.size(); ++fi) {
        Facet& f = o->facets[fi];
        // Clearing a facet on its own turn is enough, because links are written only to it and to
        // facets before it, which have been cleared already.
        std::fill(f.adjacencies.begin(), f.adjacencies.end(), NX_FACET_NO_ADJACENCY);
        for (size_t e = 0; e < f.adjacencies.size(); ++e) {
            const auto [it, fresh] =
                first_side.emplace(edge_key(f, e), std::make_pair(static_cast<int>(fi), e));
            // Nothing is linked when the edge is new, when two facets have already been joined
            // along it, or when the same facet comes back along its own edge.
            if (fresh || it->second.first < 0 || it->second.first == static_cast<int>(fi)) continue;
            const auto [other, other_edge] = it->second;
            f.adjacencies[e] = other;
            o->facets[static_cast<size_t>(other)].adjacencies[static_cast<size_t>(other_edge)] =
                static_cast<int>(fi);
            it->second.first = -1; // an edge joins two facets at most
        }
    }
    mark_modified(store(), *o);
    return c.finish(0);
}

int UF_FACET_model_edits_done(tag_t model)
{
    Call c("UF_FACET_model_edits_done");
    c.in_tag("model", model);
    if (!c.proceed()) return c.status();
    int status = 0;
    Object* o = model_of(c, model, &status);
    if (o == nullptr) return status;
    // A model that is already done is not marked modified again, so repeated calls change nothing.
    if (!o->finished) mark_modified(store(), *o);
    o->finished = true;
    return c.finish(0);
}

int nx_facet_model_state(tag_t model, int* facet_count, logical* finished)
{
    if (session() == nullptr) return NX_status_not_initialized;
    if (facet_count == nullptr || finished == nullptr) return NX_status_null_argument;
    int status = 0;
    const Object* o = alive_of_type(model, UF_faceted_model_type, &status);
    if (o == nullptr) return status;
    *facet_count = static_cast<int>(o->facets.size());
    *finished = o->finished ? 1 : 0;
    return 0;
}

namespace {

// An empty vector gives null and leaves ok as it was, so absent normals are not an error. ok is
// only ever lowered, which lets one flag cover several calls.
template <typename T>
T* hand_out(const std::vector<T>& values, bool* ok)
{
    if (values.empty()) return nullptr;
    T* out = static_cast<T*>(allocate(values.size() * sizeof(T)));
    if (out == nullptr) *ok = false;
    if (out != nullptr) std::copy(values.begin(), values.end(), out);
    return out;
}

} // namespace

int nx_facet_data(tag_t model, int facet_id, int* vertex_count, double** vertices, double** normals,
                  int** adjacencies)
{
    if (session() == nullptr) return NX_status_not_initialized;
    if (vertex_count == nullptr || vertices == nullptr || normals == nullptr ||
        adjacencies == nullptr)
        return NX_status_null_argument;
    *vertices = *normals = nullptr;
    *adjacencies = nullptr;
    int status = 0;
    const Object* o = alive_of_type(model, UF_faceted_model_type, &status);
    if (o == nullptr) return status;
    if (facet_id < 0 || static_cast<size_t>(facet_id) >= o->facets.size())
        return NX_status_bad_value;
    const Facet& f = o->facets[static_cast<size_t>(facet_id)];
    bool ok = true;
    *vertices = hand_out(f.vertices, &ok);
    *normals = hand_out(f.normals, &ok);
    *adjacencies = hand_out(f.adjacencies, &ok);
    // The copies are handed out all or none: if one allocation fails, those that succeeded are
    // released and the pointers cleared. *vertex_count is written only on success.
    if (!ok) {
        UF_free(*vertices), UF_free(*normals), UF_free(*adjacencies);
        *vertices = *normals = nullptr;
        *adjacencies = nullptr;
        return NX_status_no_memory;
    }
    *vertex_count = static_cast<int>(f.vertices.size() / 3);
    return 0;
}
