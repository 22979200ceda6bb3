// Facet models asked back: their facets in order, each facet's vertices and normals, their facet
// faces and the solid they were faceted from.
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_facets.h"
#include "platform/nx/objects/access.h"

#include <cmath>
#include <vector>

using namespace nx;

namespace {

// Leaves the status to the caller, who passes it to c.finish.
Object* model_of(tag_t model, int* status)
{
    return alive_of_type(model, UF_faceted_model_type, status);
}

// The facet of the id, or null with *status NX_status_bad_value.
const Facet* facet_of(const Object& model, int facet_id, int* status)
{
    // A facet's id is its index in model.facets, so a model with 12 facets has ids 0 to 11. The
    // returned pointer points into that vector and must not be kept across a change to it.
    if (facet_id < 0 || static_cast<size_t>(facet_id) >= model.facets.size()) {
        *status = NX_status_bad_value;
        return nullptr;
    }
    return &model.facets[static_cast<size_t>(facet_id)];
}

// The vertices lie flat as x, y, z one after another, so 12 numbers make 4 vertices.
int vertex_count(const Facet& f)
{
    return static_cast<int>(f.vertices.size() / 3);
}

// The polygon's unit normal by Newell's sum over its edges (vertices anticlockwise).
void polygon_normal(const Facet& f, double n[3])
{
    n[0] = n[1] = n[2] = 0;
    const size_t count = f.vertices.size() / 3;
    for (size_t i = 0; i < count; ++i) {
        const double* a = &f.vertices[3 * i];
        // The modulo closes the polygon: after the last vertex the next one is vertex 0. Without
        // it the closing edge would be missing from the sum.
        const double* b = &f.vertices[3 * ((i + 1) % count)];
        // For the square (0,0,0), (1,0,0), (1,1,0), (0,1,0) only the edge from (1,1,0) to (0,1,0)
        // adds anything, (1 - 0) * (1 + 1) = 2 to n[2]. The sum (0, 0, 2) has twice the area as
        // its length and becomes (0, 0, 1).
        n[0] += (a[1] - b[1]) * (a[2] + b[2]);
        n[1] += (a[2] - b[2]) * (a[0] + b[0]);
        n[2] += (a[0] - b[0]) * (a[1] + b[1]);
    }
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // A polygon without area, or one without vertices, keeps the normal (0, 0, 0) instead of being
    // divided by zero.
    if (length > 0)
        for (int k = 0; k < 3; ++k) n[k] /= length;
}

// The id after facet_id (NX_FACET_CYCLE_END starts) among the facets that pass, or the end.
template <typename Pass>
int next_facet(const Object& model, int facet_id, Pass pass)
{
    // The search starts at facet_id + 1, so the end value also serves as the start value; adding
    // one to it has to give id 0.
    const int count = static_cast<int>(model.facets.size());
    for (int id = facet_id + 1; id < count; ++id)
        if (pass(model.facets[static_cast<size_t>(id)])) return id;
    // Reached after the last facet that passes and at once for an empty model. Since the end value
    // also starts a cycle, a caller must stop on it or the walk begins again.
    return NX_FACET_CYCLE_END;
}

// Face ids run without gaps from 0 to facet_faces - 1, whether or not a facet refers to them.
bool valid_face(const Object& model, int face_id)
{
    return face_id >= 0 && face_id < model.facet_faces;
}

} // namespace

int UF_FACET_ask_n_facets_in_model(tag_t model, int* count)
{
    Call c("UF_FACET_ask_n_facets_in_model");
    c.in_tag("model", model);
    if (!c.proceed()) return c.status();
    if (count == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = model_of(model, &status);
    if (o == nullptr) return c.finish(status);
    *count = static_cast<int>(o->facets.size());
    c.out("count", *count);
    return c.finish(0);
}

int UF_FACET_cycle_facets(tag_t model, int* facet_id)
{
    Call c("UF_FACET_cycle_facets");
    c.in_tag("model", model);
    // facet_id is both input and output, and it is read here before the null check below, hence
    // the test.
    if (facet_id != nullptr) c.in("facet_id", *facet_id);
    if (!c.proceed()) return c.status();
    if (facet_id == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = model_of(model, &status);
    if (o == nullptr) return c.finish(status);
    // The end value is let through because it starts the cycle. Another id must name an existing
    // facet; otherwise the call fails and *facet_id keeps its value, rather than the cycle seeming
    // to end.
    if (*facet_id != NX_FACET_CYCLE_END && facet_of(*o, *facet_id, &status) == nullptr)
        return c.finish(status);
    *facet_id = next_facet(*o, *facet_id, [](const Facet&) { return true; });
    c.out("facet_id", *facet_id);
    return c.finish(0);
}

int UF_FACET_ask_num_verts_in_facet(tag_t model, int facet_id, int* count)
{
    Call c("UF_FACET_ask_num_verts_in_facet");
    c.in_tag("model", model).in("facet_id", facet_id);
    if (!c.proceed()) return c.status();
    if (count == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = model_of(model, &status);
    // When the model is not found facet_of is not called, so status still holds the reason from
    // model_of.
    const Facet* f = o == nullptr ? nullptr : facet_of(*o, facet_id, &status);
    if (f == nullptr) return c.finish(status);
    *count = vertex_count(*f);
    c.out("count", *count);
    return c.finish(0);
}

int UF_FACET_ask_vertices_of_facet(tag_t model, int facet_id, int* count, double vertices[][3])
{
    Call c("UF_FACET_ask_vertices_of_facet");
    c.in_tag("model", model).in("facet_id", facet_id);
    if (!c.proceed()) return c.status();
    if (count == nullptr || vertices == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = model_of(model, &status);
    const Facet* f = o == nullptr ? nullptr : facet_of(*o, facet_id, &status);
    if (f == nullptr) return c.finish(status);
    *count = vertex_count(*f);
    // The flat numbers are spread over rows of three: number 7 goes to vertices[2][1], the y of
    // the third vertex. No size is passed in, so the caller must have room for as many rows as
    // UF_FACET_ask_num_verts_in_facet answers.
    for (size_t i = 0; i < f->vertices.size(); ++i) vertices[i / 3][i % 3] = f->vertices[i];
    c.out("count", *count).out("vertices", vertices[0], 3 * *count);
    return c.finish(0);
}

int UF_FACET_ask_normals_of_facet(tag_t model, int facet_id, int* count, double normals[][3])
{
    Call c("UF_FACET_ask_normals_of_facet");
    c.in_tag("model", model).in("facet_id", facet_id);
    if (!c.proceed()) return c.status();
    if (count == nullptr || normals == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = model_of(model, &status);
    const Facet* f = o == nullptr ? nullptr : facet_of(*o, facet_id, &status);
    if (f == nullptr) return c.finish(status);
    *count = vertex_count(*f);
    double own[3];
    polygon_normal(*f, own);
    // A facet without stored normals gives each of its vertices the polygon's own normal. Stored
    // ones are laid out like the vertices, so the y of vertex 2 is number 3 * 2 + 1 = 7, and there
    // must be one normal for each vertex.
    for (int i = 0; i < *count; ++i)
        for (int k = 0; k < 3; ++k)
            normals[i][k] =
                f->normals.empty() ? own[k] : f->normals[3 * static_cast<size_t>(i) + k];
    c.out("count", *count).out("normals", normals[0], 3 * *count);
    return c.finish(0);
}

// The count is the one stored with the model, not gathered from its facets, and it is the upper
// bound that valid_face tests against.
int UF_FACET_ask_num_faces(tag_t model, int* count)
{
    Call c("UF_FACET_ask_num_faces");
    c.in_tag("model", model);
    if (!c.proceed()) return c.status();
    if (count == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = model_of(model, &status);
    if (o == nullptr) return c.finish(status);
    *count = o->facet_faces;
    c.out("count", *count);
    return c.finish(0);
}

// Gives the solid's tag as the model stores it, even if that solid is no longer alive.
// UF_FACET_ask_available_solid is the one that checks this.
int UF_FACET_ask_solid_of_model(tag_t model, tag_t* solid)
{
    Call c("UF_FACET_ask_solid_of_model");
    c.in_tag("model", model);
    if (!c.proceed()) return c.status();
    if (solid == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = model_of(model, &status);
    if (o == nullptr) return c.finish(status);
    *solid = o->facet_solid;
    c.out_tag("solid", *solid);
    return c.finish(0);
}

int UF_FACET_ask_available_solid(tag_t model, tag_t* solid)
{
    Call c("UF_FACET_ask_available_solid");
    c.in_tag("model", model);
    if (!c.proceed()) return c.status();
    if (solid == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = model_of(model, &status);
    if (o == nullptr) return c.finish(status);
    // A solid that is gone is not an error here: the call succeeds and answers NULL_TAG, just as
    // for a model that stores no solid.
    const bool alive =
        o->facet_solid != NULL_TAG && alive_object(store(), o->facet_solid) != nullptr;
    *solid = alive ? o->facet_solid : NULL_TAG;
    c.out_tag("solid", *solid);
    return c.finish(0);
}

int UF_FACET_ask_models_of_solid(tag_t solid, int* count, tag_t** models)
{
    Call c("UF_FACET_ask_models_of_solid");
    c.in_tag("solid", solid);
    if (!c.proceed()) return c.status();
    if (count == nullptr || models == nullptr) return c.finish(NX_status_null_argument);
    *count = 0;
    *models = nullptr;
    int status = 0;
    // The solid itself must still be alive, so models that outlive their solid cannot be found
    // through its old tag.
    const Object* body = alive_of_type(solid, UF_solid_type, &status);
    if (body == nullptr) return c.finish(status);
    const Part* part = find_part(store(), body->part);
    std::vector<tag_t> found;
    // The search covers the part that holds the solid, which need not be the work part. A part
    // that is not found counts as an empty list, and the answer is then no models.
    for (tag_t t : part == nullptr ? std::vector<tag_t>{} : part->objects) {
        const Object* o = alive_object(store(), t);
        if (o != nullptr && o->type == UF_faceted_model_type && o->facet_solid == solid)
            found.push_back(t);
    }
    // With no models nothing is allocated, and the call succeeds with count 0 and a null array.
    // Otherwise the array is left to the caller, who has to free it.
    if (!found.empty()) {
        *models = static_cast<tag_t*>(allocate(found.size() * sizeof(tag_t)));
        // *count is still 0 here because it is set last, so a failed allocation does not leave a
        // count beside a null array.
        if (*models == nullptr) return c.finish(NX_status_no_memory);
        std::copy(found.begin(), found.end(), *models);
    }
    *count = static_cast<int>(found.size());
    c.out("count", *count);
    return c.finish(0);
}

int UF_FACET_ask_face_id_of_solid_face(tag_t model, tag_t face, int* face_id)
{
    Call c("UF_FACET_ask_face_id_of_solid_face");
    c.in_tag("model", model).in_tag("face", face);
    if (!c.proceed()) return c.status();
    if (face_id == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = model_of(model, &status);
    if (o == nullptr) return c.finish(status);
    // The position of a solid face in links is its face id, so the order of links must not change.
    // NULL_TAG ends the loop before the first comparison; otherwise it could match an empty entry.
    for (size_t i = 0; face != NULL_TAG && i < o->links.size(); ++i)
        if (o->links[i] == face) {
            *face_id = static_cast<int>(i);
            c.out("face_id", *face_id);
            return c.finish(0);
        }
    // A face that is not linked to this model ends here, with *face_id left unwritten.
    return c.finish(NX_status_bad_value);
}

int UF_FACET_ask_num_facets_in_face(tag_t model, int face_id, int* count)
{
    Call c("UF_FACET_ask_num_facets_in_face");
    c.in_tag("model", model).in("face_id", face_id);
    if (!c.proceed()) return c.status();
    if (count == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = model_of(model, &status);
    if (o == nullptr) return c.finish(status);
    if (!valid_face(*o, face_id)) return c.finish(NX_status_bad_value);
    *count = 0;
    // A valid face that no facet refers to gives 0 and succeeds; an id out of range was refused
    // above.
    for (const Facet& f : o->facets) *count += f.face == face_id ? 1 : 0;
    c.out("count", *count);
    return c.finish(0);
}

int UF_FACET_cycle_facets_in_face(tag_t model, int face_id, int* facet_id)
{
    Call c("UF_FACET_cycle_facets_in_face");
    c.in_tag("model", model).in("face_id", face_id);
    if (facet_id != nullptr) c.in("facet_id", *facet_id);
    if (!c.proceed()) return c.status();
    if (facet_id == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = model_of(model, &status);
    if (o == nullptr) return c.finish(status);
    if (!valid_face(*o, face_id)) return c.finish(NX_status_bad_value);
    // To go on, the id must be a facet of this very face; one of another face is refused even
    // though it exists. With facets on faces 0, 1, 0, 1 and face_id 1, the cycle gives 1, then 3,
    // then the end.
    if (*facet_id != NX_FACET_CYCLE_END) {
        const Facet* f = facet_of(*o, *facet_id, &status);
        if (f == nullptr || f->face != face_id) return c.finish(NX_status_bad_value);
    }
    *facet_id = next_facet(*o, *facet_id, [face_id](const Facet& f) { return f.face == face_id; });
    c.out("facet_id", *facet_id);
    return c.finish(0);
}
