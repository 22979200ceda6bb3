// The contour of a sweep taken from a planar face of the finished feature, for a sweep with
// offsets (its section curves lie off the solid) or whose section curves gave no plane: the
// first face not parallel to the direction gives the plane and, through its edges' curves, the
// profile with its outer loop first.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/tables/entity_types.h"
#include "gco/store/topology_records.h"
#include "geometry/brep/loop_nesting.h"
#include "geometry/curves/curve_intersect.h"
#include "nx/read/features/create_time_booleans.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/form_features/trim_faces.h"
#include "nx/read/profiles/contour_planes.h"
#include "nx/read/profiles/loop_order.h"
#include "nx/read/profiles/sweep_steps.h"
#include "nx/read/reader_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bridge/readback_settings.h"
#include "parasolid/readback/rd_faces.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_forms.h"
#include "runtime/messages.h"

namespace {

constexpr double PARALLEL_DOT = 1e-6;  // |normal . direction| below: the face runs along the sweep
constexpr double ON_PLANE = 1e-6;      // a profile point this close lies on the face's plane
constexpr double SQUARE_DOT = 1e-4;    // ||dot| - 1| above: the face is not square to the sweep
constexpr double START_AT_ZERO = 1e-4; // a start limit within this stays where it is
constexpr int SIDE_LIMITS = 2;         // the start limit, then the end limit
constexpr int SIDE_TRIES = 2;          // along the test direction, then against it
constexpr int OUTER_LOOP = -1;         // classify_profile_loops: a loop inside no other
constexpr int SUBTRACTED_SENSE = 1;
constexpr int UNITED_SENSE = -1;
constexpr const char* NO_OFFSET = "0.0";
constexpr int LIMIT_TEXT_SIZE = 31; // a limit written with "%.16g" takes at most 30 characters

enum class Line { trace, notice, error };

// One line where the options' channel puts it (a trace only with KWL_DEBUG).
void contour_line(const Face_Contour_Options& o, Line kind, const char* format, ...)
    QUILLON_PRINTF(3, 4);
void contour_line(const Face_Contour_Options& o, Line kind, const char* format, ...)
{
    if (kind == Line::trace && !nx_reader_environment.debug) return;
    char text[FORMAT_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0) return;
    if (o.channel == Check_Channel::progress_file)
        write_raw_trace("%s", text);
    else if (kind == Line::error)
        print_error_message("%s", text);
    else
        print_debug_message("%s", text);
}

// What one call works on.
struct Contour_Call {
    Sweep_Work* w;
    Sweep_Parameters* p;
    const Face_Contour_Options& o;
    int sense = 0; // SUBTRACTED_SENSE or UNITED_SENSE when booleaned at creation, else 0
};

// One face of the feature read as a plane.
struct Planar_Face {
    int face_id = -1;
    int first = 0; // the first slot the read added
    const GCO_Face* face = nullptr;
    const GCO_Plane* plane = nullptr;
};

template <typename T>
const T* record_at(const Feature_Read& r, int id, int type)
{
    if (id < 0 || id >= *r.num_ents) return nullptr;
    const GCO_Data& s = r.slots[id];
    if (s.header == nullptr || s.header->entity_type != type) return nullptr;
    return static_cast<const T*>(s.entity);
}

// A sweep booleaned with its target when it was made has the faces of the combined body: the
// direction must follow the face's normal (the primitive is marked on the way).
int creation_sense(const Contour_Call& c, int* prim_ops)
{
    const Sweep_Work& w = *c.w;
    if (w.read.alone || w.read.rec == nullptr || w.read.feats == nullptr || prim_ops == nullptr)
        return 0;
    const int boolean = w.read.rec->ug_boolean;
    const bool subtract = boolean == NX_FEATURE_BOOLEAN_SUBTRACT;
    if (!subtract && !(c.o.unite_too && boolean == NX_FEATURE_BOOLEAN_UNITE)) return 0;
    const int before = *prim_ops;
    check_booleaned_at_create_time(w.read.feats, w.read.idx, w.count, prim_ops);
    if (*prim_ops == before) return 0;
    if (c.o.unite_too)
        contour_line(c.o, Line::trace,
                     "<FEAT> : Extrude feature subtracted/united at create time - profile checks "
                     "reqd\n");
    else
        contour_line(c.o, Line::trace,
                     "<FEAT> : Extrude feature subtracted at create time - profile checks reqd\n");
    return subtract ? SUBTRACTED_SENSE : UNITED_SENSE;
}

// The feature's faces in NX's order; false when NX cannot give them.
bool feature_faces(const Contour_Call& c, std::vector<tag_t>* faces)
{
    uf_list_p_t list = nullptr;
    int n = 0;
    bool asked = report_uf_failure("UF_MODL_ask_feature_faces for extrusion",
                                   UF_MODL_ask_feat_faces(c.w->read.feature, &list)) == 0 &&
                 UF_MODL_ask_list_count(list, &n) == 0;
    for (int k = 0; asked && k < n; ++k) {
        tag_t face = NULL_TAG;
        asked = UF_MODL_ask_list_item(list, k, &face) == 0;
        if (asked) faces->push_back(face);
    }
    if (list != nullptr) UF_MODL_delete_list(&list);
    if (asked) contour_line(c.o, Line::trace, "<FEAT> : No of faces in EXTRUSIOn = %d\n", n);
    return asked;
}

// The face read through the kernel when its surface is a plane; false (the next face is tried)
// when it is not or cannot be read. The slots of a read stay.
bool read_planar_face(const Contour_Call& c, int k, tag_t face, Planar_Face* out)
{
    const Feature_Read& r = c.w->read;
    tag_t ps = NULL_TAG;
    if (report_uf_failure("calling UF_PS_ask_ps_tag_of_object",
                          UF_PS_ask_ps_tag_of_object(face, &ps)) != 0)
        return false;
    int kind = 0;
    if (const int s = read_face_surface_ps(as_int(ps), &kind); s != 0) {
        contour_line(c.o, Line::error,
                     "Error : %d reading surftype for face via PS (ps tag = %d)\n", s, as_int(ps));
        return false;
    }
    if (kind != KERNEL_PLANE_CLASS) {
        contour_line(c.o, Line::notice,
                     "<FEAT> : surface type for face %d is type '%d', plane expected\n", k, kind);
        return false;
    }
    contour_line(c.o, Line::trace, "<FEAT> : Face tag = %d PS tag %d\n", as_int(face), as_int(ps));
    out->first = *r.num_ents;
    int surface_class = 0;
    if (const int s = rd_face(as_int(ps), r.slots, r.capacity, r.num_ents, out->first,
                              &out->face_id, &surface_class);
        s != 0) {
        contour_line(c.o, Line::error, "Error : %d reading face via PS (ps tag = %d)\n", s,
                     as_int(ps));
        return false;
    }
    out->face = record_at<GCO_Face>(r, out->face_id, GCO_FACE);
    const int surface = out->face != nullptr ? out->face->surfid : -1;
    contour_line(c.o, Line::trace, "<FEAT> : Face (gco id %d) Surface (gco id %d) Type %d\n",
                 out->face_id, surface, surface_class);
    out->plane = record_at<GCO_Plane>(r, surface, GCO_PLANE);
    return out->face != nullptr && out->plane != nullptr;
}

bool is_curve(const Feature_Read& r, int id)
{
    for (int type : {GCO_CONIC, GCO_STRING, GCO_PCURVE})
        if (record_at<void>(r, id, type) != nullptr) return true;
    return false;
}

// The curve of each edge of the face, loop after loop, with the curves per loop; loops without
// an edge curve (a vertex loop) are left out.
void face_loops(const Feature_Read& r, const GCO_Face& face, std::vector<int>* curves,
                std::vector<int>* counts)
{
    for (int d = 0, at = 0; d < face.ndom && face.nedges != nullptr; ++d) {
        int n = 0;
        for (int e = 0; e < face.nedges[d]; ++e, ++at) {
            const GCO_Edge* edge = record_at<GCO_Edge>(r, face.edgeptr[at], GCO_EDGE);
            if (edge == nullptr || !is_curve(r, edge->curvid)) continue;
            curves->push_back(edge->curvid);
            ++n;
        }
        if (n > 0) counts->push_back(n);
    }
}

// Which side of the profile the face lies on, from the first profile curve moved to each limit:
// a united sweep whose face lies at its start keeps its direction.
void side_test(Contour_Call* c, const GCO_Plane& plane)
{
    const Sweep_Work& w = *c->w;
    if (w.profile.empty()) return;
    const double normal[3] = {plane.a, plane.b, plane.c};
    const double origin[3] = {plane.org.x, plane.org.y, plane.org.z};
    double test[3] = {c->p->direction[0], c->p->direction[1], c->p->direction[2]};
    for (int j = 0; j < SIDE_LIMITS; ++j)
        for (int t = 0; t < SIDE_TRIES; ++t) {
            const double limit = c->p->limits[j];
            if (c->o.sense_from_side)
                contour_line(c->o, Line::trace,
                             "<FEAT> - loop (j=%d), try2 = %d, using dir (%f %f %f),  limit "
                             "dist[%d] = %f\n",
                             j, t, test[0], test[1], test[2], j, limit);
            double point[3] = {0, 0, 0}, vector[3] = {0, 0, 0}, foot[3] = {0, 0, 0};
            get_profile_limit_point(w.read.slots, w.profile[0], test, limit, point, vector);
            const bool met = intersect_line_plane(point, normal, origin, normal, foot) == 0;
            contour_line(c->o, Line::trace, "<FEAT> - Intersection point = %f %f %f\n", foot[0],
                         foot[1], foot[2]);
            if (c->o.sense_from_side)
                contour_line(c->o, Line::trace, "<FEAT> -      Profile point = %f %f %f\n",
                             point[0], point[1], point[2]);
            const double dist =
                met ? std::hypot(point[0] - foot[0], point[1] - foot[1], point[2] - foot[2])
                    : HUGE_VAL;
            contour_line(c->o, Line::trace, "<FEAT> - Dist = %f\n", dist);
            if (dist <= ON_PLANE) {
                if (j == 0 && c->sense == UNITED_SENSE && c->o.sense_from_side) c->sense = 0;
                return;
            }
            contour_line(c->o, Line::notice,
                         "<FEAT> - Warning - Profile point does not lie on face plane - retry\n");
            for (double& v : test) v = -v;
        }
}

// The direction turned by the face's normal for a sweep booleaned at creation.
void turn_direction(const Contour_Call& c, double dot)
{
    double* d = c.p->direction;
    contour_line(c.o, Line::trace, "<FEAT> - dot product = %f\n", dot);
    if (std::fabs(std::fabs(dot) - 1.0) > SQUARE_DOT) {
        contour_line(c.o, Line::notice,
                     "<FEAT> - Warning - Extrude with offset is subtracted at create time\n");
        contour_line(c.o, Line::notice,
                     "<FEAT> - Warning -   but Face used to derive contour is not perpendicular\n");
        contour_line(c.o, Line::notice, "<FEAT> - Warning -   to original extrude direction\n");
    }
    if (c.sense != 0)
        for (int k = 0; k < 3; ++k) d[k] *= c.sense * dot;
    if (c.o.sense_from_side)
        print_debug_message("<FEAT> - direction set to %f %f %f)\n", d[0], d[1], d[2]);
}

std::string limit_text(double value)
{
    char text[LIMIT_TEXT_SIZE];
    std::snprintf(text, sizeof text, "%.16g", value);
    return text;
}

// The face lies at the start of the sweep: the sweep runs from 0 over the same length.
void rebase_limits(Sweep_Parameters* p)
{
    if (std::fabs(p->limits[0]) <= START_AT_ZERO) return;
    p->limits[1] -= p->limits[0];
    p->limits[0] = 0.0;
    for (int k = 0; k < 2; ++k) p->limit_texts[k] = limit_text(p->limits[k]);
}

// The face's curves become the profile; of the slots its read added only they keep a he_id.
void take_face_profile(const Contour_Call& c, const Planar_Face& f, std::vector<int> curves,
                       std::vector<int> counts)
{
    Sweep_Work& w = *c.w;
    contour_line(c.o, Line::trace, "<FEAT> - No. of domains = %d, ncurves = %d\n",
                 static_cast<int>(counts.size()), static_cast<int>(curves.size()));
    for (int id = f.first; id < *w.read.num_ents; ++id) {
        bool kept = false;
        for (int curve : curves) kept = kept || curve == id;
        if (!kept) w.read.slots[id].he_id = -1;
    }
    w.profile = std::move(curves);
    w.domains = std::move(counts);
    const GCO_Plane& plane = *f.plane;
    const Vec3* axes[3] = {&plane.org, &plane.uvec, &plane.vvec};
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 3; ++i) w.cpln[3 * k + i] = (*axes[k])[i];
    w.plane_known = true;
}

void trace_profile(const Contour_Call& c)
{
    for (size_t k = 0; k < c.w->profile.size(); ++k)
        contour_line(c.o, Line::trace, "pcurves[%d] = %d\n", static_cast<int>(k), c.w->profile[k]);
}

// The one loop inside no other moved first, the loops before it next, then those after it.
void order_loops(const Contour_Call& c, const GCO_Plane& plane)
{
    Sweep_Work& w = *c.w;
    const int n = static_cast<int>(w.domains.size());
    if (n < 2) return;
    std::vector<int> flags(static_cast<size_t>(n), OUTER_LOOP);
    GCO_Block block{};
    block.gco_data = w.read.slots;
    block.num_ents = *w.read.num_ents;
    block.max_ents = w.read.capacity;
    classify_profile_loops(n, flags.data(), w.domains.data(), w.profile.data(), &plane, &block, 0);
    std::vector<bool> outer(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        contour_line(c.o, Line::trace, "inout flag %d = %d\n", k, flags[k]);
        outer[k] = flags[k] == OUTER_LOOP;
    }
    trace_profile(c);
    const bool first = outer[0];
    const int outers = outer_loop_first(&w.profile, &w.domains, outer);
    if (outers != 1)
        contour_line(c.o, Line::notice, "<FEAT> - Multiple domain inout problem %d\n", outers);
    else if (first)
        contour_line(c.o, Line::trace, "<FEAT> - domain order OK\n");
    else
        trace_profile(c);
}

// The face gives the contour when it is a plane across the direction with edge curves.
bool contour_from_face(Contour_Call* c, int k, tag_t face)
{
    Planar_Face f;
    if (!read_planar_face(*c, k, face, &f)) return false;
    const GCO_Plane& plane = *f.plane;
    contour_line(c->o, Line::trace, "<FEAT> - face plane normal = (%f %f %f)\n", plane.a, plane.b,
                 plane.c);
    const double* d = c->p->direction;
    const double dot = plane.a * d[0] + plane.b * d[1] + plane.c * d[2];
    if (std::fabs(dot) < PARALLEL_DOT) {
        contour_line(c->o, Line::trace,
                     "<FEAT> - this face is parallel to extrude direction - try next one\n");
        return false;
    }
    std::vector<int> curves, counts;
    face_loops(c->w->read, *f.face, &curves, &counts);
    if (curves.empty()) return false;
    side_test(c, plane);
    turn_direction(*c, dot);
    rebase_limits(c->p);
    take_face_profile(*c, f, std::move(curves), std::move(counts));
    order_loops(*c, plane);
    return true;
}

} // namespace

int contour_from_feature_faces(Sweep_Work* w, Sweep_Parameters* p, int* prim_ops,
                               const Face_Contour_Options& options)
{
    if (w == nullptr || p == nullptr || w->read.slots == nullptr || w->read.num_ents == nullptr)
        return FEATURE_READ_FAILED;
    const int entry = prim_ops != nullptr ? *prim_ops : 0;
    Contour_Call c{w, p, options};
    c.sense = creation_sense(c, prim_ops);
    contour_line(options, Line::notice,
                 "<FEAT> -  Warning - Sweep offsets - get feature face info\n");
    // The finished feature's faces exist only once the roll-back is undone.
    finish_sweep_work(w);
    std::vector<tag_t> faces;
    const bool asked = feature_faces(c, &faces);
    if (asked && faces.empty()) {
        contour_line(options, Line::error, "Error : No. of feature faces returned = 0\n");
        if (prim_ops != nullptr) *prim_ops = entry;
        return FEATURE_READ_FAILED;
    }
    set_readback_scale_factor();
    for (int k = 0; asked && k < static_cast<int>(faces.size()); ++k)
        if (contour_from_face(&c, k, faces[static_cast<size_t>(k)])) {
            for (int i = 0; i < 2; ++i) {
                p->offsets[i] = 0.0;
                p->offset_texts[i] = NO_OFFSET;
            }
            return FEATURE_READ;
        }
    contour_line(options, Line::error, "Error : Unable to determine extrusion plane\n");
    if (prim_ops != nullptr) *prim_ops = entry;
    return FEATURE_READ_FAILED;
}
