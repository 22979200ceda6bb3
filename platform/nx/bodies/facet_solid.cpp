// UF_FACET_facet_solid: a solid body's faces meshed by the kernel into a new facet model of the
// solid's part, a facet face per face of the body.
#include "platform/kernel/kernel_facets.h"
#include "platform/nx/bodies/body_topology.h"
#include "platform/nx/bodies/kernel_curves.h"
#include "platform/nx/core/call.h"
#include "platform/nx/core/session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_facets.h"
#include "platform/nx/objects/access.h"

#include <map>
#include <vector>

using namespace nx;

namespace {

// The first failure wins: the kernel_body test runs only while status is still 0, so a subtype
// error is not overwritten. A non-null result therefore comes with status 0, and a body without a
// kernel entity is turned away before meshing.
Object* solid_body(tag_t solid, int* status)
{
    Object* o = alive_of_type(solid, UF_solid_type, status);
    if (o == nullptr) return nullptr;
    if (o->subtype != UF_solid_body_subtype) *status = NX_status_wrong_type;
    if (*status == 0 && o->kernel_body == 0) *status = NX_status_no_kernel_entity;
    return *status == 0 ? o : nullptr;
}

bool valid_parameters(const UF_FACET_parameters_s& p)
{
    return p.max_facet_edges >= NX_FACET_VERTICES_MIN && p.max_facet_edges <= NX_FACET_EDGES_MAX;
}

// The kernel's options for the parameters, lengths from part units to the kernel's.
Kernel_Facet_Options kernel_options(const UF_FACET_parameters_s& p, double scale)
{
    Kernel_Facet_Options k;
    const bool given = p.specify_surface_tolerance != 0;
    // A given chord and the default one are both taken in part units: 0.01 in an inch part becomes
    // 0.01 * 0.0254 = 0.000254. The angle is not a length and stays unscaled.
    k.chord_tolerance = (given ? p.surface_dist_tolerance : NX_FACET_DEFAULT_CHORD) * scale;
    k.angle_tolerance = given ? p.surface_angular_tolerance : NX_FACET_DEFAULT_ANGLE;
    k.max_facet_edges = p.max_facet_edges;
    return k;
}

// The facets of the kernel's mesh in part units, each with its face's place in faces.
std::vector<Facet> model_facets(const Kernel_Facets& mesh, const std::map<int, int>& face_ids,
                                double scale)
{
    std::vector<Facet> facets(static_cast<size_t>(mesh.n_facets));
    for (int f = 0; f < mesh.n_facets; ++f) {
        Facet& out = facets[static_cast<size_t>(f)];
        const auto it = face_ids.find(mesh.facet_face[f]);
        // -1 marks a facet whose kernel face matched none of the body's face objects; the facet
        // itself is kept.
        out.face = it == face_ids.end() ? -1 : it->second;
        // facet_start holds one offset more than there are facets. With {0, 3, 7}, facet 1 takes
        // places 3 to 6 of facet_points and so has four corners. Each place holds a point number
        // p, whose coordinates and normal both begin at 3 * p.
        for (int i = mesh.facet_start[f]; i < mesh.facet_start[f + 1]; ++i) {
            const int p = mesh.facet_points[i];
            for (int k = 0; k < 3; ++k) {
                out.vertices.push_back(mesh.points[3 * p + k] / scale);
                // Normals are directions, so they are not divided by scale as the points are.
                out.normals.push_back(mesh.normals[3 * p + k]);
            }
        }
        // One entry per corner, as vertices holds three numbers for each.
        out.adjacencies.assign(out.vertices.size() / 3, NX_FACET_NO_ADJACENCY);
    }
    return facets;
}

// The mesh of the body's faces (in their order), or a status.
int mesh_body(Object& body, const UF_FACET_parameters_s& p, std::vector<tag_t>* faces,
              std::vector<Facet>* facets)
{
    const int status = body_topology_objects(body, Topology::face, faces);
    if (status != 0) return status;
    std::map<int, int> face_ids;
    for (size_t i = 0; i < faces->size(); ++i) {
        const Object* face = alive_object(store(), (*faces)[i]);
        // A face skipped here still keeps its place in faces, so the places of the others do not
        // shift.
        if (face != nullptr) face_ids[kernel_entity_of(*face)] = static_cast<int>(i);
    }
    const Part* part = find_part(store(), body.part);
    // The factor 1 only lets a body without a part get through meshing: UF_FACET_facet_solid looks
    // the part up again and then ends with NX_status_not_part.
    const double scale = part == nullptr ? 1 : kernel_scale(*part);
    const Kernel_Facet_Options options = kernel_options(p, scale);
    Kernel_Facets mesh;
    if (kernel_facet_body(body.kernel_body, &options, &mesh) != 0) return NX_status_kernel_failed;
    *facets = model_facets(mesh, face_ids, scale);
    // The mesh can go now because model_facets has copied its arrays into vectors.
    kernel_free_facets(&mesh);
    return 0;
}

} // namespace

int UF_FACET_facet_solid(tag_t solid, const UF_FACET_parameters_s* parameters, tag_t* model)
{
    Call c("UF_FACET_facet_solid");
    c.in_tag("solid", solid);
    if (!c.proceed()) return c.status();
    if (model == nullptr) return c.finish(NX_status_null_argument);
    *model = NULL_TAG;
    const UF_FACET_parameters_s p =
        parameters != nullptr ? *parameters : session()->facet_parameters;
    // Tested after the choice of parameters, so the session's own must pass too.
    if (!valid_parameters(p)) return c.finish(NX_status_bad_value);
    int status = 0;
    Object* body = solid_body(solid, &status);
    if (body == nullptr) return c.finish(status);
    std::vector<tag_t> faces;
    std::vector<Facet> facets;
    status = mesh_body(*body, p, &faces, &facets);
    if (status != 0) return c.finish(status);
    Part* part = find_part(store(), body->part);
    // The object is added only once the mesh exists, so a failed check or meshing leaves no
    // half-filled model in the store.
    Object* o = part == nullptr
                    ? nullptr
                    : add_object(store(), *part, UF_faceted_model_type, NX_facet_model_subtype);
    if (o == nullptr)
        return c.finish(part == nullptr ? NX_status_not_part : NX_status_tags_exhausted);
    // facets is moved from here, which is why the count reported below is read from o->facets.
    o->facets = std::move(facets);
    o->facet_solid = solid;
    o->facet_faces = static_cast<int>(faces.size());
    // links keeps the order of faces, so a facet's face number, unless -1, is also its index in
    // links.
    if (p.store_face_tags != 0) o->links = faces;
    o->finished = true;
    mark_modified(store(), *o);
    *model = o->tag;
    c.out_tag("model", *model).out("facets", static_cast<int>(o->facets.size()));
    return c.finish(0);
}
