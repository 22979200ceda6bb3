// Contour definitions: the profile of a swept primitive (vase, prism, sweep along a guide) as a
// plane and contour solids, each a list of domains, each domain a chain of curve entities of the
// gco block; their creators, copy and free, and the end points of a composite curve.
//
// The creators take their mode first (a 16-bit signed value): GCO_MODE_EMPTY and
// GCO_MODE_DEFAULT give an empty record, GCO_FEATURE_FULL fills it from the arguments (templates
// have the layout of the record they stand for), any other mode reports code 2 under the
// creator's name and gives the empty record. Code 6 on allocation failure and code 7 on a null
// required input give null.
#pragma once

#include <cstdint>

#include "gco/store/tables/create_modes.h"
#include "maths/vecmath.h"

// A plane: normal x_axis x y_axis.
struct Plane_Frame {
    Vec3 origin;
    Vec3 x_axis;
    Vec3 y_axis;
};

struct GCO_Cont_Dom {
    int32_t num_curves;
    int32_t* curve_ids; // chain order; each curve may run either way
    double* curve_values;
    char** curve_value_exps;
};

struct GCO_Cont_Sol {
    int32_t num_doms;
    GCO_Cont_Dom** doms; // the outer loop first
    int32_t closed;
};

struct GCO_Cont_Def {
    int32_t num_sols;
    GCO_Cont_Sol** sols;
    Plane_Frame plane;
};

// With at least one curve the ids, values and texts are copied (each required).
GCO_Cont_Dom* create_cont_dom(int mode, int num_curves = 0, const int32_t* curve_ids = nullptr,
                              const double* values = nullptr, const char* const* texts = nullptr);
GCO_Cont_Sol* create_cont_sol(int mode, int num_doms = 0, const GCO_Cont_Dom* const* doms = nullptr,
                              int closed = 0);
GCO_Cont_Def* create_cont_def(int mode, int num_sols = 0, const GCO_Cont_Sol* const* sols = nullptr,
                              const Plane_Frame* plane = nullptr);
// One contour solid of num_doms domains; counts[i] curves of the concatenated ids per domain,
// each with value 0 and text "0.0".
GCO_Cont_Def* build_cont_def(int num_doms, const int32_t* counts, const int32_t* curve_ids,
                             int closed, const Plane_Frame* plane);
// Null reports code 1; a source without solids copies as an empty definition.
GCO_Cont_Def* copy_cont_def(GCO_Cont_Def* const* holder, const Plane_Frame* unused = nullptr);

void free_cont_def(GCO_Cont_Def** holder);
void free_cont_sol(GCO_Cont_Sol** holder);
void free_cont_dom(GCO_Cont_Dom** holder);

bool cont_def_equal(const GCO_Cont_Def* a, const GCO_Cont_Def* b);

// Visits every curve id of every domain of the definition, in order: visit(solid, domain, id).
template <class Visit>
void for_each_contour_curve(const GCO_Cont_Def* def, Visit&& visit)
{
    if (def == nullptr || def->sols == nullptr) return;
    for (int i = 0; i < def->num_sols; ++i) {
        const GCO_Cont_Sol* sol = def->sols[i];
        if (sol == nullptr || sol->doms == nullptr) continue;
        for (int j = 0; j < sol->num_doms; ++j) {
            const GCO_Cont_Dom* dom = sol->doms[j];
            if (dom == nullptr || dom->curve_ids == nullptr) continue;
            for (int k = 0; k < dom->num_curves; ++k) visit(i, j, dom->curve_ids[k]);
        }
    }
}
