// PK enquiries and small makers: bodies, regions, shells, boxes, mass, points,
// distances, deletion.
#include "platform/kernel/check/distance.h"
#include "platform/kernel/check/mass.h"
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/geometry/vectors.h"
#include "platform/kernel/kernel_pk.h"
#include "platform/kernel/pk/pk_arrays.h"
#include "platform/kernel/topology/body_edit.h"
#include "platform/kernel/topology/shapes.h"

#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Solid.hxx>

#include <cmath>

using namespace kernel;

namespace {

// A list of tags from a walk of a body (or region), as a PK array.
template <typename F>
PK_ERROR_code_t ask_tags(const char* name, int tag, int cls, int* n, int** out, F walk)
{
    Call c(name);
    if (!c.check(n, out)) return c.code();
    c.in("entity", tag);
    if (!c.proceed()) return c.code();
    // The walk is called only once the tag is known to have the wanted class, so the walks passed
    // in can rely on that.
    c.run([&]() -> int {
        if (int code = check_tag(tag, cls)) return code;
        return give_array(walk(tag), n, out);
    });
    // A failed call may return before give_array has set the array and its length, so they are
    // recorded only on success.
    if (c.code() == 0) c.out("tags", *out, *n);
    return c.code();
}

int shell_sign(int shell, int* sign)
{
    const int body = body_of(shell);
    // A shell of a body that is not solid bounds no material, so it is open and no volume is
    // computed.
    if (find_entity(body)->topo().body_type != KI_body_solid) {
        *sign = KI_shell_open;
        return 0;
    }
    std::shared_ptr<const Shape_Cache> cache;
    if (int code = body_shape(body, &cache)) return code;
    const TopoDS_Shape s = part_shape(*cache, shell);
    if (s.IsNull()) return KI_missing_geom;
    // The shell's own volume: positive when it bounds the material from outside.
    GProp_GProps props;
    // The volume is signed by the direction of the faces, which point away from the material. In a
    // cube of side 10 with a cubic hollow of side 2, the outer shell gives 1000 and the hollow's
    // shell -8, so the second is a void.
    BRepGProp::VolumeProperties(BRepBuilderAPI_MakeSolid(TopoDS::Shell(s)).Solid(), props);
    *sign = props.Mass() >= 0 ? KI_shell_external : KI_shell_void;
    return 0;
}

int face_uvbox(int face, PK_UVBOX_t* box)
{
    if (int code = check_tag(face, KI_class_face)) return code;
    std::shared_ptr<const Shape_Cache> cache;
    if (int code = body_shape(body_of(face), &cache)) return code;
    const TopoDS_Shape f = part_shape(*cache, face);
    if (f.IsNull()) return KI_missing_geom;
    // UVBounds returns both u limits and then both v limits, while the box holds the low corner
    // and then the high one, hence the order 0, 2, 1, 3. With u from 0 to 6 and v from 1 to 5 the
    // box reads 0, 1, 6, 5.
    BRepTools::UVBounds(TopoDS::Face(f), box->param[0], box->param[2], box->param[1],
                        box->param[3]);
    return 0;
}

int surface_uvbox(int surface, PK_UVBOX_t* box)
{
    int code = 0;
    const Geometry* g = need_surface(surface, &code);
    if (g == nullptr) return code;
    // The limits go straight into the caller's box, so it is filled even when the answer is
    // KI_bad_parameter. The library marks an infinite limit by a finite number, 2e100, which
    // all_finite alone would accept; an endless cylinder is refused for its v limits.
    g->surface->Bounds(box->param[0], box->param[2], box->param[1], box->param[3]);
    // An unbounded surface has no box.
    return all_finite(box->param, 4) && std::fabs(box->param[0]) < 1e99 &&
                   std::fabs(box->param[1]) < 1e99 && std::fabs(box->param[2]) < 1e99 &&
                   std::fabs(box->param[3]) < 1e99
               ? 0
               : KI_bad_parameter;
}

int evaluate_mass(int n, const int* topols, double accuracy, const PK_TOPOL_eval_mass_props_o_t* o,
                  double* amount, double* mass, double c_of_g[3], double m_of_i[9],
                  double* periphery)
{
    // Written as a negated range so that a NaN accuracy, for which both comparisons are false, is
    // refused too.
    if (n < 1 || !(accuracy > 0 && accuracy <= 1)) return KI_bad_argument;
    // The options are optional, but when given they must carry this version before any of their
    // fields is acted on.
    if (o != nullptr && o->o_t_version != 7) return KI_bad_argument;
    if (o != nullptr && o->inertia != KI_mass_inertia_no && o->inertia != KI_mass_inertia_yes)
        return KI_bad_argument;
    Mass total;
    // Amount and mass both receive total.amount, so the two outputs are equal.
    if (int code = mass_of_all(n, topols, accuracy, &total)) return code;
    *amount = *mass = total.amount;
    *periphery = total.periphery;
    put_xyz(total.centre.XYZ(), c_of_g);
    const bool inertia = o != nullptr && o->inertia == KI_mass_inertia_yes;
    // All nine values are written either way; without options, or when inertia is not asked for,
    // they are zeros and not what the caller had there.
    for (int i = 0; i < 9; ++i) m_of_i[i] = inertia ? total.inertia[i] : 0;
    return 0;
}

int delete_one(int tag)
{
    const Entity* e = find_entity(tag);
    if (e == nullptr) return KI_bad_tag;
    // Bodies come first because they are topology as well, and the general refusal of topology
    // below would catch them.
    if (e->cls == KI_class_body) {
        delete_body(tag);
        return 0;
    }
    // Faces, edges and other parts of a body cannot be deleted on their own.
    if (e->is_topology()) return KI_wrong_class;
    // Geometry that something still uses is kept, so that its users are not left with a tag that
    // leads nowhere.
    if (e->is_geometry() && !users_of(tag).empty()) return KI_geometry_in_use;
    // Attributes are removed while the entity they belong to still exists.
    delete_attributes(tag);
    erase_entity(tag);
    return 0;
}

} // namespace

PK_ERROR_code_t PK_BODY_ask_type(PK_BODY_t body, int* type)
{
    Call c("PK_BODY_ask_type");
    if (!c.check(type)) return c.code();
    c.in("body", body);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int {
        int code = 0;
        const Entity* b = need(body, KI_class_body, &code);
        // On a wrong tag the type is left untouched, and the code set by need is returned.
        if (b != nullptr) *type = b->topo().body_type;
        return code;
    });
    c.out("type", *type);
    return c.code();
}

PK_ERROR_code_t PK_BODY_ask_shells(PK_BODY_t body, int* n_shells, PK_SHELL_t** shells)
{
    return ask_tags("PK_BODY_ask_shells", body, KI_class_body, n_shells, shells, shells_of);
}

PK_ERROR_code_t PK_BODY_ask_faces(PK_BODY_t body, int* n_faces, PK_FACE_t** faces)
{
    return ask_tags("PK_BODY_ask_faces", body, KI_class_body, n_faces, faces, faces_of);
}

PK_ERROR_code_t PK_BODY_ask_regions(PK_BODY_t body, int* n_regions, PK_REGION_t** regions)
{
    return ask_tags("PK_BODY_ask_regions", body, KI_class_body, n_regions, regions, regions_of);
}

PK_ERROR_code_t PK_REGION_ask_shells(PK_REGION_t region, int* n_shells, PK_SHELL_t** shells)
{
    // A region's children are its shells, so the general walk serves here without one of its own.
    return ask_tags("PK_REGION_ask_shells", region, KI_class_region, n_shells, shells, children_of);
}

PK_ERROR_code_t PK_REGION_is_solid(PK_REGION_t region, PK_LOGICAL_t* is_solid)
{
    Call c("PK_REGION_is_solid");
    if (!c.check(is_solid)) return c.code();
    c.in("region", region);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int {
        int code = 0;
        const Entity* r = need(region, KI_class_region, &code);
        // The entity's own flag is translated to the PK values and not passed on as a C++ bool.
        if (r != nullptr) *is_solid = r->topo().solid ? PK_LOGICAL_true : PK_LOGICAL_false;
        return code;
    });
    c.out("is_solid", *is_solid);
    return c.code();
}

PK_ERROR_code_t PK_SHELL_find_sign(PK_SHELL_t shell, int* sign)
{
    Call c("PK_SHELL_find_sign");
    if (!c.check(sign)) return c.code();
    c.in("shell", shell);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int {
        if (int code = check_tag(shell, KI_class_shell)) return code;
        // An injected answer replaces the computed sign, and the call still succeeds. It is looked
        // at after the tag check, so a bad tag fails as usual.
        if (const Fault_Entry* f = c.injected(); f != nullptr && f->kind == Fault_Kind::answer) {
            *sign = f->code;
            return 0;
        }
        return shell_sign(shell, sign);
    });
    c.out("sign", *sign);
    return c.code();
}

PK_ERROR_code_t PK_SHELL_ask_oriented_faces(PK_SHELL_t shell, int* n_faces, PK_FACE_t** faces,
                                            PK_LOGICAL_t** orients)
{
    Call c("PK_SHELL_ask_oriented_faces");
    if (!c.check(n_faces, faces, orients)) return c.code();
    c.in("shell", shell);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int {
        if (int code = check_tag(shell, KI_class_shell)) return code;
        // The list is taken once and its size used for both arrays, so that faces and orients
        // match entry by entry.
        const std::vector<int> list = children_of(shell);
        if (int code = give_array(list, n_faces, faces)) return code;
        // Faces of a shell face away from its material, each as it is.
        return give_array(std::vector<int>(list.size(), PK_LOGICAL_true), n_faces, orients);
    });
    if (c.code() == 0) c.out("faces", *faces, *n_faces);
    return c.code();
}

PK_ERROR_code_t PK_FACE_find_uvbox(PK_FACE_t face, PK_UVBOX_t* uvbox)
{
    Call c("PK_FACE_find_uvbox");
    if (!c.check(uvbox)) return c.code();
    c.in("face", face);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int { return face_uvbox(face, uvbox); });
    c.out("uvbox", uvbox->param, 4);
    return c.code();
}

PK_ERROR_code_t PK_SURF_ask_uvbox(PK_SURF_t surf, PK_UVBOX_t* uvbox)
{
    Call c("PK_SURF_ask_uvbox");
    if (!c.check(uvbox)) return c.code();
    c.in("surf", surf);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int { return surface_uvbox(surf, uvbox); });
    c.out("uvbox", uvbox->param, 4);
    return c.code();
}

PK_ERROR_code_t PK_TOPOL_find_box_2(PK_TOPOL_t topol, const PK_TOPOL_find_box_o_t* options,
                                    PK_BOX_t* box)
{
    Call c("PK_TOPOL_find_box_2");
    if (!c.check(box)) return c.code();
    c.in("topol", topol);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int {
        // The version is the only field of the options looked at; with null options the box is
        // found in the same way.
        if (options != nullptr && options->o_t_version != 3) return KI_bad_argument;
        // Any topological entity is accepted, not just a body, so the check is on the kind and not
        // on one class.
        if (int code = check_topology(topol)) return code;
        return box_of(topol, box->coord);
    });
    c.out("box", box->coord, 6);
    return c.code();
}

PK_ERROR_code_t PK_TOPOL_eval_mass_props(int n_topols, const PK_TOPOL_t* topols, double accuracy,
                                         const PK_TOPOL_eval_mass_props_o_t* options,
                                         double* amount, double* mass, double c_of_g[3],
                                         double m_of_i[9], double* periphery)
{
    Call c("PK_TOPOL_eval_mass_props");
    if (!c.check(topols, amount, mass, c_of_g, m_of_i, periphery)) return c.code();
    // An unusable count becomes 0, so that recording the input reads nothing from the array. The
    // original count is compared later, inside run, where the error can be returned: -1 gives n =
    // 0, and 0 differs from -1.
    const int n = n_topols > 0 && n_topols <= 100000 ? n_topols : 0;
    c.in("topols", topols, n).in("accuracy", accuracy);
    if (options != nullptr)
        c.in("mass", options->mass)
            .in("periphery", options->periphery)
            .in("inertia", options->inertia);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int {
        // A count of 0 passes this test, as n equals it, and is then refused by evaluate_mass,
        // which wants at least one.
        if (n != n_topols) return KI_bad_argument;
        return evaluate_mass(n, topols, accuracy, options, amount, mass, c_of_g, m_of_i, periphery);
    });
    c.out("amount", *amount).out("periphery", *periphery).out("c_of_g", c_of_g, 3);
    return c.code();
}

PK_ERROR_code_t PK_POINT_create(const PK_POINT_sf_t* point_sf, PK_POINT_t* point)
{
    Call c("PK_POINT_create");
    if (!c.check(point_sf, point)) return c.code();
    c.in("position", point_sf->position, 3);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int {
        // Finiteness is tested before the model space, so a NaN is a bad argument while a finite
        // point too far out is a bad position.
        if (!all_finite(point_sf->position, 3)) return KI_bad_argument;
        if (!in_model_space(point_sf->position)) return KI_bad_position;
        *point = add_point(to_pnt(point_sf->position));
        return 0;
    });
    c.out("point", *point);
    return c.code();
}

PK_ERROR_code_t PK_POINT_make_minimum_body(PK_POINT_t point, PK_BODY_t* body)
{
    Call c("PK_POINT_make_minimum_body");
    if (!c.check(body)) return c.code();
    c.in("point", point);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int {
        if (int code = check_tag(point, KI_class_point)) return code;
        // The new body comes with a vertex that has no position of its own from this call;
        // attach_record then ties the caller's point to it.
        int vertex = 0;
        *body = new_minimum_body(&vertex);
        return attach_record(vertex, point);
    });
    c.out("body", *body);
    return c.code();
}

PK_ERROR_code_t PK_TOPOL_range(PK_TOPOL_t first, PK_TOPOL_t second, PK_range_result_t* range)
{
    Call c("PK_TOPOL_range");
    if (!c.check(range)) return c.code();
    c.in("first", first).in("second", second);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int {
        Range_End ends[2];
        const int code = range_between(first, second, &range->distance, ends);
        // Finding no distance is an answer here, not an error: the code becomes 0 and the result
        // field says so. The ends are not filled in that case, so a caller has to look at the
        // result before reading them.
        if (code == KI_cant_do_intersect) {
            range->result = KI_range_not_found;
            return 0;
        }
        if (code != 0) return code;
        range->result = KI_range_found;
        // The ends follow the order of the arguments: end[0] lies on first and end[1] on second.
        for (int i = 0; i < 2; ++i) {
            range->end[i].entity = ends[i].entity;
            put_xyz(ends[i].point.XYZ(), range->end[i].vector);
            range->end[i].parameters[0] = ends[i].parameters[0];
            range->end[i].parameters[1] = ends[i].parameters[1];
        }
        return 0;
    });
    c.out("result", range->result).out("distance", range->distance);
    return c.code();
}

PK_ERROR_code_t PK_ENTITY_delete(int n_entities, const PK_ENTITY_t* entities)
{
    Call c("PK_ENTITY_delete");
    if (!c.check(entities)) return c.code();
    // As with the mass call, a count out of range is turned to 0 for the recording and refused
    // inside run. A count of 0 is accepted here, and nothing is deleted.
    const int n = n_entities > 0 && n_entities <= 100000 ? n_entities : 0;
    c.in("entities", entities, n);
    if (!c.proceed()) return c.code();
    return c.run([&]() -> int {
        if (n != n_entities) return KI_bad_argument;
        // Entities are taken in the order given and the loop stops at the first refusal, so those
        // before it have already been through delete_one and those after it are not tried.
        for (int i = 0; i < n; ++i)
            if (int code = delete_one(entities[i])) return code;
        return 0;
    });
}
