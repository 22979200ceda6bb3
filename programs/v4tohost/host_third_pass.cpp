// The third pass of a turn: the NX writer's ordered tests, then the faceting tests, each on
// the word at the cursor when it is made.
#include <initializer_list>

#include "geometry/face_prep/facet_settings.h"
#include "nx/write/settings/nx_write_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "programs/v4tohost/host_options.h"
#include "runtime/messages.h"

namespace {

// The solid faceting tolerance: the faceting's chord and the read-back surface check's.
void apply_soltol(Option_Cursor& c)
{
    double t = -1.0;
    take_tolerance(c, &t, "SOLTOL option specified with no tolerance value\n",
                   "Invalid SOLTOL supplied\n");
    if (t <= 0.0) return;
    surf_facet_tol = t;
    readback_facet_tol = t;
}

void apply_edgetol(Option_Cursor& c)
{
    take_tolerance(c, &edge_facet_tol, "EDGETOL option specified with no tolerance value\n",
                   "Invalid EDGE_TOL supplied\n");
}

bool at(const Option_Cursor& c, const char* lower)
{
    return c.position < c.argc && c.word() != nullptr && settings_keyword_is(c.word(), lower);
}

bool at_any(const Option_Cursor& c, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (at(c, w)) return true;
    return false;
}

} // namespace

void apply_third_pass(Option_Cursor& c)
{
    if (apply_nx_write_third_pass(c.argc, c.argv, &c.position)) return;
    if (at_any(c, {"force", "force_cont"})) force_continuity = 1;
    if (at(c, "noforce")) force_continuity = 0;
    if (at_any(c, {"soltol", "sol_tol", "facet_tol"})) apply_soltol(c);
    if (at_any(c, {"edgetol", "curve_tol", "curvetol", "edge_tol"})) apply_edgetol(c);
    if (at_any(c, {"soldiags", "soldiag"})) solid_diags = 1;
}
