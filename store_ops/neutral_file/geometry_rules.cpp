// Rules of the wireframe, surface, topology and assembly bodies: the values a body must hold,
// the bodies that stand for a slot without record, the face's entries and the records the
// store's creators make from what was read.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "store_ops/neutral_file/body_reader.h"
#include "gco/store/records.h"
#include "gco/store/memory/store_memory.h"
#include "runtime/messages.h"

namespace {

// ---- values a body must hold

bool letter_in(char c, const char* letters)
{
    return c != '\0' && std::strchr(letters, c) != nullptr;
}

int conic_type_check(GcoFileReader*, void* record)
{
    return letter_in(static_cast<GCO_Conic*>(record)->type, "aehp") ? 0 : KVN_BODY_REFUSED;
}

// A string is one section of points.
int string_sections_check(GcoFileReader*, void* record)
{
    const GCO_String* s = static_cast<GCO_String*>(record);
    if (s->nsections == 1) return 0;
    print_error_message("Error in string read for nsegs %d\n", s->nsections);
    return KVN_READ_END;
}

int pcurve_kind_check(GcoFileReader*, void* record)
{
    return letter_in(static_cast<GCO_Pcurve*>(record)->kind, "zsn") ? 0 : KVN_READ_END;
}

int pcurve_points_check(GcoFileReader*, void* record)
{
    return static_cast<GCO_Pcurve*>(record)->npoints >= 1 ? 0 : KVN_READ_END;
}

int psurface_kind_check(GcoFileReader*, void* record)
{
    return letter_in(static_cast<GCO_Psurface*>(record)->kind, "zsn") ? 0 : KVN_READ_END;
}

int psurface_net_check(GcoFileReader*, void* record)
{
    const GCO_Psurface* s = static_cast<GCO_Psurface*>(record);
    return s->ncols >= 1 && s->nrows >= 1 ? 0 : KVN_READ_END;
}

int generator_type_check(GcoFileReader*, void* record)
{
    switch (static_cast<GCO_Generator*>(record)->curve_type) {
    case GCO_POINT:
    case GCO_CONIC:
    case GCO_STRING:
    case GCO_PCURVE:
    case GCO_PSURFACE: return 0;
    default: return KVN_READ_END;
    }
}

// An edge has at most two faces: more would name face ids past the record's two.
int edge_faces_check(GcoFileReader*, void* record)
{
    int n = static_cast<GCO_Edge*>(record)->nface;
    return n >= 0 && n <= 2 ? 0 : KVN_READ_END;
}

int brep_shells_check(GcoFileReader*, void* record)
{
    return static_cast<GCO_Brep*>(record)->nshells <= 0 ? KVN_BODY_NONE : 0;
}

int brep_face_counts_check(GcoFileReader*, void* record)
{
    const GCO_Brep* b = static_cast<GCO_Brep*>(record);
    for (int i = 0; i < b->nshells; ++i)
        if (b->nfaces[i] < 0) return KVN_READ_END;
    return 0;
}

int detail_members_check(GcoFileReader*, void* record)
{
    return static_cast<GCO_Detail*>(record)->num_ents < 0 ? KVN_BODY_NONE : 0;
}

// The writer's mark of a ditto without its record.
int ditto_detail_check(GcoFileReader*, void* record)
{
    return static_cast<GCO_Ditto*>(record)->detail_id < 0 ? KVN_BODY_NONE : 0;
}

// ---- the face's entries

// The domain counts, then as many edge ids and directions as they add up to, in the arrays the
// store's face creator makes for that many (one entry at least).
int read_face_entries(GcoFileReader* r, const Kvn_Step&, void* record)
{
    GCO_Face* f = static_cast<GCO_Face*>(record);
    if (kvn_check_count(r, f->ndom, 4, 1) != 0) return KVN_READ_END;
    std::vector<int32_t> counts((size_t)f->ndom);
    long long total = 0;
    for (int32_t& c : counts) {
        int result = get_gco_int(r, &c);
        if (result != 0) return result;
        if (c < 0) return KVN_READ_END;
        total += c;
    }
    if (kvn_check_count(r, 2 * total, 4, 1) != 0) return KVN_READ_END;
    GCO_Face* made = create_face(GCO_FACE_FULL, f->solid, f->surfid, f->ndom, (int)total, 1);
    if (made == nullptr) return KVN_BODY_REFUSED;
    f->nedges = made->nedges;
    f->edgeptr = made->edgeptr;
    f->direction = made->direction;
    f->edgecurve = made->edgecurve;
    std::free(made);
    if (!counts.empty()) std::memcpy(f->nedges, counts.data(), counts.size() * sizeof(int32_t));
    for (long long i = 0; i < total; ++i) {
        int result = get_gco_int(r, &f->edgeptr[i]);
        if (result != 0) return result;
    }
    for (long long i = 0; i < total; ++i) {
        int result = get_gco_int(r, &f->direction[i]);
        if (result != 0) return result;
    }
    return 0;
}

// 1 and a pcurve body (with its form) per entry, or 0 and none.
int read_face_edge_curves(GcoFileReader* r, const Kvn_Step&, void* record)
{
    GCO_Face* f = static_cast<GCO_Face*>(record);
    bool present = false;
    int result = read_presence_flag(r, false, &present);
    if (result != 0 || !present) return result;
    long long n = 0;
    for (int i = 0; i < f->ndom; ++i) n += f->nedges[i];
    const Kvn_Plan* plan = kvn_plan_of_type(GCO_PCURVE);
    for (long long i = 0; i < n; ++i) {
        void* curve = nullptr;
        result = read_new_record(r, plan, true, &curve);
        if (result != 0) return result;
        f->edgecurve[i] = static_cast<GCO_Pcurve*>(curve);
    }
    return 0;
}

// ---- records made by their creators

int conic_mode(char type)
{
    switch (type) {
    case 'a': return GCO_CONIC_ARC;
    case 'e': return GCO_CONIC_ELLIPSE;
    case 'h': return GCO_CONIC_HYPERBOLA;
    default: return GCO_CONIC_PARABOLA;
    }
}

// The creator keeps of each type only what the type has (an arc no theta nor minor axis) and
// makes the frame orthonormal; it refuses a degenerate frame.
int conic_by_creator(GcoFileReader*, void** record)
{
    const GCO_Conic* c = static_cast<GCO_Conic*>(*record);
    const double v[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
    const double* m = &c->orient.m[0][0];
    GCO_Conic* made = nullptr;
    switch (conic_mode(c->type)) {
    case GCO_CONIC_ARC:
        made = create_conic(GCO_CONIC_ARC, v, c->hmajor, c->start_angle, c->end_angle, m);
        break;
    case GCO_CONIC_PARABOLA:
        made = create_conic(GCO_CONIC_PARABOLA, v, c->theta, c->hmajor, c->start_angle,
                            c->end_angle, m);
        break;
    default:
        made = create_conic(conic_mode(c->type), v, c->theta, c->hmajor, c->hminor, c->start_angle,
                            c->end_angle, m);
        break;
    }
    if (made == nullptr) return KVN_BODY_REFUSED;
    std::free(*record);
    *record = made;
    return 0;
}

// Knots that never go down: a knot below the one before it makes no parameter range.
bool knots_ordered(const double* knots, int count)
{
    for (int i = 1; knots != nullptr && i < count; ++i)
        if (knots[i] < knots[i - 1]) return false;
    return true;
}

// The store's pcurve: B-spline and Bezier curves get the uniform knots their kind implies (the
// file has none for them), a NURBS curve its extents from its knots unless it is trimmed.
int pcurve_by_creator(GcoFileReader*, void** record)
{
    static const double kNoKnot[1] = {0.0};
    const GCO_Pcurve* p = static_cast<GCO_Pcurve*>(*record);
    GCO_Pcurve* made = nullptr;
    if (p->kind == 'n' && !knots_ordered(p->knots, p->npoints + p->degree - 1)) return KVN_READ_END;
    if (p->kind == 'n') {
        const double origin[3] = {p->origin.x, p->origin.y, p->origin.z};
        made = create_pcurve(GCO_PCURVE_NURBS, (int)p->degree, (int)p->npoints, p->points,
                             p->knots != nullptr ? p->knots : kNoKnot, origin, (int)p->trim,
                             p->extents, (int)p->uniform, (int)p->rational, (int)p->closed,
                             (int)p->iges_type, (int)p->planar);
    } else {
        made = create_pcurve(p->kind == 's' ? GCO_PCURVE_BSPLINE : GCO_PCURVE_BEZIER,
                             (int)p->degree, (int)p->npoints, p->points);
    }
    if (made == nullptr) return KVN_BODY_REFUSED;
    release_record(gco_record_kind(GCO_PCURVE), *record);
    *record = made;
    return 0;
}

int psurface_by_creator(GcoFileReader*, void** record)
{
    static const double kNoKnot[1] = {0.0};
    const GCO_Psurface* s = static_cast<GCO_Psurface*>(*record);
    const double* net = s->rows[0];
    GCO_Psurface* made = nullptr;
    if (s->kind == 'n' && (!knots_ordered(s->uknots, s->ncols + s->degree_u - 1) ||
                           !knots_ordered(s->vknots, s->nrows + s->degree_v - 1)))
        return KVN_READ_END;
    if (s->kind == 'n') {
        const double origin[3] = {s->origin.x, s->origin.y, s->origin.z};
        made = create_psurface(GCO_PSURFACE_NURBS, (int)s->degree_u, (int)s->degree_v,
                               (int)s->ncols, (int)s->nrows, net, s->aux_value,
                               s->uknots != nullptr ? s->uknots : kNoKnot,
                               s->vknots != nullptr ? s->vknots : kNoKnot, origin,
                               (int)s->uniform_u, (int)s->uniform_v, (int)s->rational,
                               (int)s->uclosed, (int)s->vclosed, (int)s->iges_type, (int)s->planar);
    } else {
        made = create_psurface(s->kind == 's' ? GCO_PSURFACE_BSPLINE : GCO_PSURFACE_BEZIER,
                               (int)s->degree_u, (int)s->degree_v, (int)s->ncols, (int)s->nrows,
                               net, s->aux_value);
    }
    if (made == nullptr) return KVN_BODY_REFUSED;
    release_record(gco_record_kind(GCO_PSURFACE), *record);
    *record = made;
    return 0;
}

// Face ids beyond the edge's face count name no face; the four work ints the writer carries
// are not the edge's.
int edge_by_creator(GcoFileReader*, void** record)
{
    const GCO_Edge* e = static_cast<GCO_Edge*>(*record);
    GCO_Edge* made = create_edge(GCO_EDGE_FULL, e->curvid, e->nface, e->faceid, e->vertid);
    if (made == nullptr) return KVN_BODY_REFUSED;
    std::free(*record);
    *record = made;
    return 0;
}

const Kvn_Field_Rule kFieldRules[] = {
    {"conic", "type", nullptr, nullptr, nullptr, conic_type_check},
    {"string", "nsections", nullptr, nullptr, nullptr, string_sections_check},
    {"pcurve", "kind", nullptr, nullptr, nullptr, pcurve_kind_check},
    {"pcurve", "npoints", nullptr, nullptr, nullptr, pcurve_points_check},
    {"psurface", "kind", nullptr, nullptr, nullptr, psurface_kind_check},
    {"psurface", "nrows", nullptr, nullptr, nullptr, psurface_net_check},
    {"generator", "curve_type", nullptr, nullptr, nullptr, generator_type_check},
    {"edge", "nface", nullptr, nullptr, nullptr, edge_faces_check},
    {"face", "nedges", read_face_entries},
    {"face", "edgecurve", read_face_edge_curves},
    {"brep", "nshells", nullptr, nullptr, nullptr, brep_shells_check},
    {"brep", "nfaces", nullptr, nullptr, nullptr, brep_face_counts_check},
    {"detail", "num_ents", nullptr, nullptr, nullptr, detail_members_check},
    {"ditto", "detail_id", nullptr, nullptr, nullptr, ditto_detail_check},
};

using When = Kvn_Message_When;

const Kvn_Kind_Rule kKindRules[] = {
    {"point", "Error in creation of point object\n", When::always},
    {"conic",
     "Error in creation of conic object\n",
     When::made_only,
     {},
     nullptr,
     conic_by_creator},
    {"string", "Error in creation of string object\n", When::always},
    {"pcurve",
     "Error in creation of pcurve object\n",
     When::always,
     {},
     nullptr,
     pcurve_by_creator},
    {"psurface",
     "Error in creation of psurface object\n",
     When::always,
     {},
     nullptr,
     psurface_by_creator},
    {"generator", "Error in creation of generator object\n", When::always},
    {"tcylinder", "Error in creation of tcylinder object\n", When::always},
    {"srevolution", "Error in creation of srevolution object\n", When::always},
    {"rsurface", "Error in creation of rsurface object\n", When::always},
    {"plane", "Error in creation of plane object\n", When::made_only},
    {"vertex", "Error in creation of vertex object\n", When::made_only},
    {"edge", "Error in creation of edge object\n", When::always, {}, nullptr, edge_by_creator},
    {"face", "Error in creation of face object\n", When::made_only},
    {"brep", "Error in creation of brep object\n", When::from_field, "nfaces"},
    {"cylinder", "Error in creation of cylinder object\n", When::always},
    {"cone", "Error in creation of cone object\n", When::always},
    {"sphere", "Error in creation of sphere object\n", When::always},
    {"torus", "Error in creation of torus object\n", When::always},
    {"detail", "Error in creation of detail object\n", When::made_only},
    {"ditto", "Error in creation of ditto object\n", When::made_only},
};

} // namespace

std::span<const Kvn_Field_Rule> kvn_geometry_field_rules()
{
    return kFieldRules;
}

std::span<const Kvn_Kind_Rule> kvn_geometry_kind_rules()
{
    return kKindRules;
}
