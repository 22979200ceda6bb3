// Rules of the facetted solid bodies: the facets and their loops, laid out by hand, every point
// index checked against the solid's points, and the closing value the older form lacks.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "store_ops/neutral_file/neutral_bodies.h"
#include "store_ops/neutral_file/body_reader.h"
#include "gco/store/records.h"
#include "gco/store/memory/store_memory.h"

namespace {

// The form of the older facetted solids, whose facets carry no closing value.
constexpr int kOlderFacettedForm = KVN_FORM_BREP;

bool older_form(const GcoFileReader* r)
{
    return r->body_form == kOlderFacettedForm;
}

// Per loop: its vertex count, then that many point indices, each below the solid's point count
// (a facet pointing outside its points would be read past them by every user).
int read_loops(GcoFileReader* r, int32_t nloops, int32_t** loops)
{
    if (nloops < 0) return KVN_READ_END;
    if (nloops == 0) return 0;
    if (kvn_check_count(r, nloops, 4) != 0) return KVN_READ_END;
    std::vector<int32_t> all;
    all.reserve(4 * (size_t)nloops);
    for (int32_t l = 0; l < nloops; ++l) {
        int32_t n = 0;
        int result = get_gco_int(r, &n);
        if (result != 0) return result;
        if (kvn_check_count(r, n, 4) != 0) return KVN_READ_END;
        all.push_back(n);
        for (int32_t i = 0; i < n; ++i) {
            int32_t index = 0;
            result = get_gco_int(r, &index);
            if (result != 0) return result;
            if (index < 0 || index >= r->point_count) return KVN_READ_END;
            all.push_back(index);
        }
    }
    int32_t* copy = static_cast<int32_t*>(gco_malloc(all.size() * sizeof(int32_t)));
    if (copy == nullptr) return KVN_BODY_REFUSED;
    std::memcpy(copy, all.data(), all.size() * sizeof(int32_t));
    *loops = copy;
    return 0;
}

int closing_value(GcoFileReader* r, int32_t* value)
{
    if (older_form(r)) {
        *value = FACET_NO_COLOUR;
        return 0;
    }
    return get_gco_int(r, value);
}

// Each facet: its loop count, its normal, its loops, its closing value.
int read_fsol_facets(GcoFileReader* r, const Kvn_Step&, void* record)
{
    GCO_Fsol* s = static_cast<GCO_Fsol*>(record);
    if (kvn_check_count(r, s->nfac, 4 + 24) != 0) return KVN_READ_END;
    if (s->nfac == 0) return 0;
    s->facets = static_cast<Fsol_Facet*>(gco_calloc((size_t)s->nfac, sizeof(Fsol_Facet)));
    if (s->facets == nullptr) return KVN_BODY_REFUSED;
    for (int i = 0; i < s->nfac; ++i) s->facets[i].colour = FACET_NO_COLOUR;
    for (int i = 0; i < s->nfac; ++i) {
        Fsol_Facet& f = s->facets[i];
        int result = get_gco_int(r, &f.nloops);
        if (result == 0) result = get_gco_point(r, &f.normal.x);
        if (result == 0) result = read_loops(r, f.nloops, &f.loops);
        if (result == 0) result = closing_value(r, &f.colour);
        if (result != 0) return result;
    }
    return 0;
}

int read_facet2_loops(GcoFileReader* r, const Kvn_Step&, void* record)
{
    Facet2* f = static_cast<Facet2*>(record);
    return read_loops(r, f->nloops, &f->loops);
}

bool current_form(const GcoFileReader* r)
{
    return !older_form(r);
}

int no_closing_value(void* record)
{
    static_cast<Facet2*>(record)->colour = FACET_NO_COLOUR;
    return 0;
}

// The point count bounds the loops' indices, the facet count the per-face facet lists.
int fsol_points_bound(GcoFileReader* r, void* record)
{
    r->point_count = static_cast<GCO_Fsol*>(record)->npts;
    return 0;
}

int fsol2_points_bound(GcoFileReader* r, void* record)
{
    r->point_count = static_cast<GCO_Fsol2*>(record)->npts;
    return 0;
}

int fsol2_facets_bound(GcoFileReader* r, void* record)
{
    r->facet_count = static_cast<GCO_Fsol2*>(record)->nfac;
    return 0;
}

int face_facets_check(GcoFileReader* r, void* record)
{
    const Face_facets* f = static_cast<Face_facets*>(record);
    for (int i = 0; i < f->nfacets; ++i)
        if (f->facets[i] < 0 || f->facets[i] >= r->facet_count) return KVN_READ_END;
    return 0;
}

const Kvn_Field_Rule kFieldRules[] = {
    {"fsol", "npts", nullptr, nullptr, nullptr, fsol_points_bound},
    {"fsol", "facets", read_fsol_facets},
    {"fsol2", "npts", nullptr, nullptr, nullptr, fsol2_points_bound},
    {"fsol2", "nfac", nullptr, nullptr, nullptr, fsol2_facets_bound},
    {"facet2", "loops", read_facet2_loops},
    {"facet2", "colour", nullptr, current_form, no_closing_value},
    {"face_facets", "facets", nullptr, nullptr, nullptr, face_facets_check},
};

using When = Kvn_Message_When;

const Kvn_Kind_Rule kKindRules[] = {
    {"fsol", "Error in creation of fsol object\n", When::made_only},
    {"fsol2", "Error in creation of fsol2 object\n", When::made_only},
    {"face_facets", "Error in creation of fsol2 (Face_facets) object\n", When::made_only},
};

} // namespace

std::span<const Kvn_Field_Rule> kvn_facet_field_rules()
{
    return kFieldRules;
}

std::span<const Kvn_Kind_Rule> kvn_facet_kind_rules()
{
    return kKindRules;
}
