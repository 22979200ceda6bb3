// A closed one-shell brep of nu x nv quad faces laid on a torus (the grid wraps round both ways:
// V = nu nv vertices, E = 2 nu nv line edges, F = nu nv faces), every face a plane through its
// corners' mean. Each face's loop runs u-edge, v-edge, reversed u-edge, reversed v-edge. For the
// kernel topology tests and benchmarks: its topology is what the kernel checks, its geometry
// only roughly follows it.
#pragma once

#include "tests/support/breps/brep_fixtures.h"

namespace quad_torus {

// Radii R (major) and r (minor) about the z axis; the solid in slot 0, every he_id its gco id.
// nu, nv at least 3. 0, or -1 when a record cannot be made.
int build_quad_torus(int nu, int nv, double R, double r, brep_fixtures::Brep_Model* model);

// The gco ids of the grid's entities (valid after build_quad_torus with the same nu, nv).
struct Ids {
    int nu, nv;
    int vertex(int i, int j) const { return 1 + index(i, j); }
    int u_edge(int i, int j) const { return 1 + nu * nv + 2 * index(i, j); }
    int v_edge(int i, int j) const { return u_edge(i, j) + 1; }
    int face(int i, int j) const { return 1 + 3 * nu * nv + 2 * index(i, j); }
    int index(int i, int j) const { return ((j % nv + nv) % nv) * nu + ((i % nu + nu) % nu); }
};

} // namespace quad_torus
