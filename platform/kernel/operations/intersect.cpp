// Intersection of bodies: kernel_intersect_bodies.
#include "platform/kernel/core/call.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/operations/booleans.h"

using namespace kernel;

// Passes the target and its list of tools to run_boolean, which replaces all of those bodies with
// what the target shares with the tools.
int kernel_intersect_bodies(int target, int tools, int* results, int* nresults)
{
    Call c("kernel_intersect_bodies");
    if (!c.check(results, nresults)) return c.code();
    c.in("target", target).in("tools", tools);
    if (!c.proceed()) return c.code();
    c.run(
        [&]() -> int {
            // Blocks that only touch at a face share no solid, so this returns KI_no_common_volume
            // before any body is replaced.
            return run_boolean(target, tools, Boolean_Kind::intersect, results, nresults);
        },
        KI_cant_do_intersect);
    c.out("results", *results).out("nresults", *nresults);
    return c.code();
}
