// Evaluators of edge objects: the closest point of the edge, bounded by its vertices, found by
// the kernel on the edge itself, in the part's units.
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/bodies/body_topology.h"
#include "platform/nx/bodies/kernel_curves.h"
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <cmath>
#include <iterator>
#include <map>

using namespace nx;

// What the caller holds: a block of the one allocator (UF_EVAL_free gives it back).
struct UF_EVAL_s {
    char unused = 0;
};

namespace {

// The edge object of each evaluator handed out, kept here and not in the caller's block, so a
// block freed and given again for something else is never read as an evaluator. An evaluator
// keeps the edge object, not its kernel edge: an edge deleted since is refused.
std::map<const UF_EVAL_s*, tag_t>& evaluators()
{
    static std::map<const UF_EVAL_s*, tag_t> given;
    return given;
}

// Forgets the evaluators freed since.
void forget_freed()
{
    auto& given = evaluators();
    for (auto it = given.begin(); it != given.end();)
        it = owns(it->first) ? std::next(it) : given.erase(it);
}

// The edge of a live evaluator, or NULL_TAG.
tag_t edge_of(const UF_EVAL_s* e)
{
    const auto it = evaluators().find(e);
    if (it == evaluators().end()) return NULL_TAG;
    if (owns(e)) return it->second;
    evaluators().erase(it);
    return NULL_TAG;
}

// The alive edge object's kernel edge, or 0 with the status.
int kernel_edge(tag_t edge, int* status)
{
    const Object* o = alive_of_type(edge, UF_solid_type, status);
    if (o == nullptr) return 0;
    if (o->subtype != UF_solid_edge_subtype) {
        *status = NX_status_wrong_type;
        return 0;
    }
    const int entity = kernel_entity_of(*o);
    if (entity == 0) *status = NX_status_no_kernel_entity;
    return entity;
}

// The fraction of the way along the edge, from its start to its end, of a point on it.
int edge_fraction(int edge, const double point[3], double* fraction)
{
    int curve = 0, type = 0, sense = 0, periodic = 0, ifail = 0;
    double range[2], ends[6], curve_range[2], t = 0;
    OUGEEF(&edge, &curve, &type, range, ends, &sense, &ifail);
    if (ifail == 0) ENCUPA(&curve, curve_range, &periodic, &ifail);
    if (ifail == 0) ENPAPC(&curve, point, &t, &ifail);
    if (ifail != 0 || !(range[1] > range[0])) return NX_status_bad_value;
    // A periodic curve's parameter may come from another turn than the edge's.
    const double period = curve_range[1] - curve_range[0];
    if (periodic != 0 && period > 0) {
        while (t < range[0] && range[0] - t > 1e-12) t += period;
        while (t > range[1] && t - range[1] > 1e-12 && t - period >= range[0] - 1e-12) t -= period;
    }
    const double f = std::fmin(1.0, std::fmax(0.0, (t - range[0]) / (range[1] - range[0])));
    *fraction = sense != 0 ? f : 1 - f;
    return 0;
}

// The closest point of the edge (part units) and its fraction along the edge.
int closest_on_edge(tag_t edge_tag, int edge, const double point[3], double* fraction,
                    double closest[3])
{
    const Part* part = find_part(store(), find_object(store(), edge_tag)->part);
    if (part == nullptr) return NX_status_bad_tag;
    const double scale = kernel_scale(*part);
    const double p[3] = {point[0] * scale, point[1] * scale, point[2] * scale};
    const int tags = KI_list_tags, one = 1, from = 1;
    int list = 0, nearest = 0, ifail = 0;
    CRLIST(&tags, &list, &ifail);
    if (ifail == 0) PTTGLI(&list, &from, &one, &edge, &ifail);
    double distance = 0, at[3] = {0, 0, 0}, parameters[2] = {0, 0};
    if (ifail == 0) CLPTEN(p, &list, &distance, at, parameters, &nearest, &ifail);
    delete_kernel_entities({list, nearest});
    if (ifail != 0) return NX_status_bad_value;
    if (int status = edge_fraction(edge, at, fraction)) return status;
    for (int i = 0; i < 3; ++i) closest[i] = at[i] / scale;
    return 0;
}

} // namespace

int UF_EVAL_initialize(tag_t edge, UF_EVAL_p_t* evaluator)
{
    Call c("UF_EVAL_initialize");
    c.in_tag("edge", edge);
    if (!c.proceed()) return c.status();
    if (evaluator == nullptr) return c.finish(NX_status_null_argument);
    *evaluator = nullptr;
    int status = 0;
    if (kernel_edge(edge, &status) == 0) return c.finish(status);
    forget_freed();
    auto* e = static_cast<UF_EVAL_s*>(allocate(sizeof(UF_EVAL_s)));
    if (e == nullptr) return c.finish(NX_status_no_memory);
    evaluators()[e] = edge;
    *evaluator = e;
    return c.finish(0);
}

int UF_EVAL_evaluate_closest_point(UF_EVAL_p_t evaluator, const double point[3], double* parameter,
                                   double closest[3])
{
    Call c("UF_EVAL_evaluate_closest_point");
    c.in("point", point, point != nullptr ? 3 : 0);
    if (!c.proceed()) return c.status();
    if (evaluator == nullptr || point == nullptr || parameter == nullptr || closest == nullptr)
        return c.finish(NX_status_null_argument);
    const tag_t edge_tag = edge_of(evaluator);
    c.in_tag("edge", edge_tag);
    if (edge_tag == NULL_TAG || !finite_values(point, 3)) return c.finish(NX_status_bad_value);
    int status = 0;
    const int edge = kernel_edge(edge_tag, &status);
    if (edge == 0) return c.finish(status);
    double fraction = 0, at[3];
    if ((status = closest_on_edge(edge_tag, edge, point, &fraction, at)) != 0)
        return c.finish(status);
    *parameter = fraction;
    for (int i = 0; i < 3; ++i) closest[i] = at[i];
    c.out("parameter", *parameter).out("closest", closest, 3);
    return c.finish(0);
}
