// Creators, copy and frees of the contour definitions of swept primitives.
#include "gco/store/contours.h"

#include "gco/store/feature_build.h"

// The three source arrays run in parallel: curve i has its id, value and text at index i, so each
// must hold at least num_curves entries.
GCO_Cont_Dom* create_cont_dom(int mode, int num_curves, const int32_t* curve_ids,
                              const double* values, const char* const* texts)
{
    GCO_Cont_Dom* r = feature_alloc<GCO_Cont_Dom>("create_cont_dom");
    if (r == nullptr) return nullptr;
    if (!feature_mode_fills(mode, GCO_FEATURE_FULL, "create_cont_dom")) return r;
    // The builder carries the outcome of the copies below. A null required source or a failed
    // allocation shows up at finish, which then gives null instead of a half-filled record.
    Feature_Build b{"create_cont_dom"};
    r->num_curves = num_curves;
    r->curve_ids = b.array(curve_ids, num_curves);
    r->curve_values = b.array(values, num_curves);
    r->curve_value_exps = b.texts(texts, num_curves);
    return b.finish(r);
}

GCO_Cont_Sol* create_cont_sol(int mode, int num_doms, const GCO_Cont_Dom* const* doms, int closed)
{
    GCO_Cont_Sol* r = feature_alloc<GCO_Cont_Sol>("create_cont_sol");
    if (r == nullptr) return nullptr;
    if (!feature_mode_fills(mode, GCO_FEATURE_FULL, "create_cont_sol")) return r;
    Feature_Build b{"create_cont_sol"};
    r->num_doms = num_doms;
    // Each source domain is rebuilt through its own creator, so the solid owns deep copies and the
    // caller still owns, and must free, the domains it passed in.
    r->doms = b.records<GCO_Cont_Dom>(doms, num_doms, [](const GCO_Cont_Dom& d) {
        return create_cont_dom(GCO_FEATURE_FULL, d.num_curves, d.curve_ids, d.curve_values,
                               d.curve_value_exps);
    });
    r->closed = closed;
    return b.finish(r);
}

GCO_Cont_Def* create_cont_def(int mode, int num_sols, const GCO_Cont_Sol* const* sols,
                              const Plane_Frame* plane)
{
    GCO_Cont_Def* r = feature_alloc<GCO_Cont_Def>("create_cont_def");
    if (r == nullptr) return nullptr;
    if (!feature_mode_fills(mode, GCO_FEATURE_FULL, "create_cont_def")) return r;
    Feature_Build b{"create_cont_def"};
    r->num_sols = num_sols;
    // Copies level by level: each solid goes through create_cont_sol, which in turn copies its
    // domains. The new definition shares no record with its source.
    r->sols = b.records<GCO_Cont_Sol>(sols, num_sols, [](const GCO_Cont_Sol& s) {
        return create_cont_sol(GCO_FEATURE_FULL, s.num_doms, s.doms, s.closed);
    });
    b.value(&r->plane, plane);
    return b.finish(r);
}

GCO_Cont_Def* build_cont_def(int num_doms, const int32_t* counts, const int32_t* curve_ids,
                             int closed, const Plane_Frame* plane)
{
    // counts may be null only when there are no domains.
    if (num_doms < 0 || (num_doms > 0 && counts == nullptr)) {
        print_gco_error(GCO_ERR_NULL_POINTER, "build_cont_def");
        return nullptr;
    }
    // Phase 1: n values 0 and texts "0.0" shared by every domain.
    long long n = 0;
    // Negative counts add nothing, and the 64-bit sum cannot overflow from int32 counts. Counts
    // {3, 0, 2} give n = 5.
    for (int i = 0; i < num_doms; ++i) n += counts[i] > 0 ? counts[i] : 0;
    // At least one element is requested, so a null result means that memory ran out and not that
    // there was nothing to allocate.
    double* values = static_cast<double*>(gco_calloc(n > 0 ? (size_t)n : 1, sizeof(double)));
    const char** texts =
        static_cast<const char**>(gco_calloc(n > 0 ? (size_t)n : 1, sizeof(const char*)));
    GCO_Cont_Dom** doms = static_cast<GCO_Cont_Dom**>(
        gco_calloc(num_doms > 0 ? (size_t)num_doms : 1, sizeof(GCO_Cont_Dom*)));
    GCO_Cont_Def* def = nullptr;
    if (values != nullptr && texts != nullptr && doms != nullptr) {
        // The entries point at a literal, so only the array itself is freed at the end.
        for (long long k = 0; k < n; ++k) texts[k] = "0.0";
        // Phase 2: a domain per count over the next ids, then the solid and the definition.
        bool made = true;
        long long at = 0;
        for (int i = 0; i < num_doms && made; ++i) {
            // With counts {3, 2} the first domain reads ids 0 to 2 and the second ids 3 and 4.
            // Values and texts are read from their start each time, which works because all
            // entries are alike and n is no less than any one count.
            const int32_t* ids = curve_ids != nullptr ? curve_ids + at : nullptr;
            doms[i] = create_cont_dom(GCO_FEATURE_FULL, counts[i], ids, values, texts);
            made = doms[i] != nullptr;
            at += counts[i] > 0 ? counts[i] : 0;
        }
        GCO_Cont_Sol* sol =
            made ? create_cont_sol(GCO_FEATURE_FULL, num_doms, doms, closed) : nullptr;
        if (sol != nullptr) def = create_cont_def(GCO_FEATURE_FULL, 1, &sol, plane);
        // The definition holds its own copy of the solid, so this one goes on success as well.
        free_cont_sol(&sol);
    } else {
        print_gco_error(GCO_ERR_ALLOC, "build_cont_def");
    }
    // Phase 3: the temporaries go.
    for (int i = 0; doms != nullptr && i < num_doms; ++i) free_cont_dom(&doms[i]);
    gco_free(doms);
    gco_free(texts);
    gco_free(values);
    return def;
}

GCO_Cont_Def* copy_cont_def(GCO_Cont_Def* const* holder, const Plane_Frame*)
{
    if (holder == nullptr || *holder == nullptr) {
        print_gco_error(GCO_ERR_BAD_OBJECT, "copy_cont_def");
        return nullptr;
    }
    const GCO_Cont_Def* s = *holder;
    // The empty mode takes no arguments, so the plane of such a source is not carried over.
    if (s->sols == nullptr) return create_cont_def(GCO_MODE_EMPTY);
    GCO_Cont_Def* copy = create_cont_def(GCO_FEATURE_FULL, s->num_sols, s->sols, &s->plane);
    if (copy == nullptr) print_gco_error(GCO_ERR_BAD_OBJECT, "copy_cont_def");
    return copy;
}

void free_cont_def(GCO_Cont_Def** holder)
{
    if (holder != nullptr) gco_free_owned(holder);
}

void free_cont_sol(GCO_Cont_Sol** holder)
{
    if (holder != nullptr) gco_free_owned(holder);
}

void free_cont_dom(GCO_Cont_Dom** holder)
{
    if (holder != nullptr) gco_free_owned(holder);
}
