// Checks, tolerances, mass and distances: CHCKEN SEINTP OUINTP SETLEN OUTLEN
// MASSPR CLPTEN.
#include "platform/kernel/check/checker.h"
#include "platform/kernel/check/distance.h"
#include "platform/kernel/check/mass.h"
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/geometry/vectors.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/topology/body_edit.h"

#include <cmath>
#include <vector>

using namespace kernel;

namespace {

int check_entity(int entity, const Fault_Entry* injected, int* nfaults, int* tokens, int* entities,
                 int* positions)
{
    if (int code = check_topology(entity)) return code;
    // The check covers the whole body even when a face or an edge is passed in.
    const int body = body_of(entity);
    std::vector<Check_Fault> faults;
    // An injected list takes the place of the real check, so the body is not analysed at all.
    if (injected != nullptr && injected->kind == Fault_Kind::faults)
        faults = injected_faults(body, injected->faults);
    else if (int code = check_body(body, &faults))
        return code;
    std::vector<int> token_list, entity_list, position_list;
    // The three lists run in parallel, one item per fault. A face-to-face fault puts the tag of a
    // nested list of two faces where the others have an entity, and each position is itself a list
    // of three reals.
    for (const Check_Fault& f : faults) {
        token_list.push_back(f.token);
        entity_list.push_back(f.pair.empty() ? f.entity : make_tag_list(f.pair));
        position_list.push_back(make_real_list({f.where.X(), f.where.Y(), f.where.Z()}));
    }
    *nfaults = static_cast<int>(faults.size());
    *tokens = make_int_list(token_list);
    *entities = make_tag_list(entity_list);
    *positions = make_tag_list(position_list);
    return 0;
}

int set_tolerance(int entity, double tolerance, int* replacements)
{
    const Entity* e = find_entity(entity);
    if (e == nullptr) return KI_bad_tag;
    if (e->cls != KI_class_edge && e->cls != KI_class_vertex) return KI_wrong_class;
    // A NaN would pass both range comparisons below, as each of them is false for it, and would
    // then be stored.
    if (!std::isfinite(tolerance)) return KI_bad_argument;
    // Below the session precision or beyond the model space: no tolerance at all.
    if (tolerance < precision || tolerance > 1.0) return KI_bad_tolerance;
    // All tests come before this first write, so a refused value leaves the entity unchanged. Both
    // limits themselves, the session precision and 1.0, are accepted.
    edit_entity(entity)->topo().tolerance = tolerance;
    touch_geometry(body_of(entity));
    *replacements = make_tag_list({entity});
    return 0;
}

// Amount and mass get the same number, as for a density of one. A list the option does not call
// for comes back as 0: periphery is left out for the amount alone, and inertia is given only for
// its own option.
int mass_lists(int n, const int* entities, int option, double accuracy, int* amount, int* mass,
               int* centre, int* inertia, int* periphery)
{
    if (n < 1 || n > max_items) return KI_bad_argument;
    if (option != KI_mass_amount && option != KI_mass_periphery && option != KI_mass_centre &&
        option != KI_mass_inertia)
        return KI_bad_argument;
    // Written as a negation so that NaN, for which both comparisons are false, is refused too.
    if (!(accuracy > 0 && accuracy <= 1)) return KI_bad_argument;
    Mass total;
    if (int code = mass_of_all(n, entities, accuracy, &total)) return code;
    *amount = make_real_list({total.amount});
    *mass = make_real_list({total.amount});
    *periphery = option == KI_mass_amount ? 0 : make_real_list({total.periphery});
    // The inertia is taken about the centre, so asking for it brings the centre along. A total
    // amount of 0 has no centre, and 0 is returned in place of a list.
    const bool with_centre = option == KI_mass_centre || option == KI_mass_inertia;
    *centre = with_centre && total.amount != 0
                  ? make_real_list({total.centre.X(), total.centre.Y(), total.centre.Z()})
                  : 0;
    *inertia = option == KI_mass_inertia
                   ? make_real_list(std::vector<double>(total.inertia, total.inertia + 9))
                   : 0;
    return 0;
}

} // namespace

void CHCKEN(const int* entity, const int* noptions, const int* options, int* nfaults, int* tokens,
            int* entities, int* positions, int* ifail)
{
    // The entry points share one order: the pointers are checked before their values are read, the
    // inputs are handed to in, and proceed can end the call before run does any work.
    Call c("CHCKEN", ifail);
    if (!c.check(entity, noptions, nfaults, tokens, entities, positions)) return;
    if (*noptions > 0 && !c.check(options)) return;
    c.in("entity", *entity).in("noptions", *noptions);
    // A count of 1000 or more is passed on as 0, so a wild value does not set how far the array is
    // read.
    c.in("options", options, *noptions > 0 && *noptions < 1000 ? *noptions : 0);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        return check_entity(*entity, c.injected(), nfaults, tokens, entities, positions);
    });
    c.out("nfaults", *nfaults).out("tokens", *tokens).out("entities", *entities);
    c.out("positions", *positions);
}

void SEINTP(const int* parameter, const int* value, int* ifail)
{
    Call c("SEINTP", ifail);
    if (!c.check(parameter, value)) return;
    c.in("parameter", *parameter).in("value", *value);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        const bool switch_param =
            *parameter == KI_param_self_int_check || *parameter == KI_param_attach_lenient;
        // Only these two switches are held to 0 and 1; values of other parameters are stored as
        // given.
        if (switch_param && *value != 0 && *value != 1) return KI_bad_argument;
        session()->interface_params[*parameter] = *value;
        return 0;
    });
}

void OUINTP(const int* parameter, int* value, int* ifail)
{
    Call c("OUINTP", ifail);
    if (!c.check(parameter, value)) return;
    c.in("parameter", *parameter);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        const auto& params = session()->interface_params;
        // Looked up with find, so asking for a parameter that has no entry is an error and does
        // not create one.
        const auto it = params.find(*parameter);
        if (it == params.end()) return KI_bad_argument;
        *value = it->second;
        return 0;
    });
    c.out("value", *value);
}

void SETLEN(const int* entity, const double* tolerance, int* replacements, int* ifail)
{
    Call c("SETLEN", ifail);
    if (!c.check(entity, tolerance, replacements)) return;
    c.in("entity", *entity).in("tolerance", *tolerance);
    if (!c.proceed()) return;
    c.run([&]() -> int { return set_tolerance(*entity, *tolerance, replacements); });
    c.out("replacements", *replacements);
}

void OUTLEN(const int* entity, double* tolerance, int* ifail)
{
    Call c("OUTLEN", ifail);
    if (!c.check(entity, tolerance)) return;
    c.in("entity", *entity);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        const Entity* e = find_entity(*entity);
        if (e == nullptr) return KI_bad_tag;
        // The same two classes that SETLEN accepts, so a tolerance set there can be read back
        // here.
        if (e->cls != KI_class_edge && e->cls != KI_class_vertex) return KI_wrong_class;
        // An exact entity has the session precision.
        *tolerance = e->topo().tolerance > 0 ? e->topo().tolerance : precision;
        return 0;
    });
    c.out("tolerance", *tolerance);
}

void MASSPR(const int* nentities, const int* entities, const int* option, const double* accuracy,
            int* amount, int* mass, int* centre, int* inertia, int* periphery, int* ifail)
{
    Call c("MASSPR", ifail);
    if (!c.check(nentities, entities, option, accuracy, amount, mass, centre, inertia, periphery))
        return;
    // Guards the array before the count has been judged: outside 1 to 100000 no entities are read.
    // A count of -3 makes n 0, and the mismatch is refused inside run; a count of 0 matches and is
    // refused by mass_lists.
    const int n = *nentities > 0 && *nentities <= 100000 ? *nentities : 0;
    c.in("nentities", *nentities).in("entities", entities, n).in("option", *option);
    c.in("accuracy", *accuracy);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        if (n != *nentities) return KI_bad_argument;
        return mass_lists(n, entities, *option, *accuracy, amount, mass, centre, inertia,
                          periphery);
    });
    c.out("amount", *amount).out("mass", *mass).out("centre", *centre).out("periphery", *periphery);
}

void CLPTEN(const double point[3], const int* entities, double* distance, double closest[3],
            double parameters[2], int* nearest, int* ifail)
{
    Call c("CLPTEN", ifail);
    if (!c.check(point, entities, distance, closest, parameters, nearest)) return;
    c.in("point", point, 3).in("entities", *entities);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        // Non-finite coordinates are refused before the point reaches the extrema code.
        if (!all_finite(point, 3)) return KI_bad_argument;
        const List* list = nullptr;
        if (int code = need_list(*entities, KI_list_tags, &list)) return code;
        Closest best;
        // The outputs are written only after this succeeds, so a failed search leaves the caller's
        // values alone. An empty list is refused in the search itself.
        if (int code = closest_to_entities(to_pnt(point), list->ints, &best)) return code;
        *distance = best.distance;
        // The nearest entity goes out as a list with one tag, which may be an edge or vertex of a
        // listed body and not the listed tag. For an edge the second parameter is 0, for a vertex
        // both are.
        put_xyz(best.point.XYZ(), closest);
        parameters[0] = best.parameters[0];
        parameters[1] = best.parameters[1];
        *nearest = make_tag_list({best.entity});
        return 0;
    });
    c.out("distance", *distance).out("closest", closest, 3).out("parameters", parameters, 2);
    c.out("nearest", *nearest);
}
