// Checks of body objects on the kernel: tiny geometry by a rule of ours, mass properties of
// several bodies together, the kernel checker's faults as our consistency codes, healing by the
// kernel's repairs, and the density saved with a body.
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_pk.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/bodies/body_topology.h"
#include "platform/nx/bodies/kernel_curves.h"
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace nx;

namespace {

// A kernel call that refuses what the body holds.
constexpr int kernel_refused = NX_status_bad_value;
constexpr double metres_per_inch = 0.0254;
// An edge near the tolerance is measured along this many chords of its curve.
constexpr int edge_length_chords = 32;
constexpr int max_bodies = 100000;
// Where mass_props holds the mass: after the volume.
constexpr int mass_position = NX_MASS_VOLUME + 1;

// --- Kernel lists: read, then deleted (the caller owns what the kernel handed out).

// The list's values through the kernel's reader of its type, and the list deleted.
template <typename T, void (*read)(const int*, const int*, const int*, T*, int*)>
std::vector<T> take_list(int list)
{
    std::vector<T> values;
    int count = 0, ifail = 0;
    if (list == 0) return values;
    COLIST(&list, &count, &ifail);
    if (ifail == 0 && count > 0) {
        values.resize(static_cast<std::size_t>(count));
        const int from = 1;
        read(&list, &from, &count, values.data(), &ifail);
        if (ifail != 0) values.clear();
    }
    delete_kernel_entities({list});
    return values;
}

std::vector<int> take_tags(int list)
{
    return take_list<int, GTTGLI>(list);
}

std::vector<int> take_ints(int list)
{
    return take_list<int, GTINLI>(list);
}

std::vector<double> take_reals(int list)
{
    return take_list<double, GTRLLI>(list);
}

// The entities of a class connected to the kernel entity (its faces, edges ...).
int connected(int entity, int entity_class, std::vector<int>* tags)
{
    int list = 0, count = 0, ifail = 0;
    IDCOEN(&entity, &entity_class, &list, &count, &ifail);
    if (ifail != 0) return kernel_refused;
    *tags = take_tags(list);
    return 0;
}

int entity_class(int entity)
{
    int ntypes = 0, types[3] = {0, 0, 0}, ifail = 0;
    ENENTY(&entity, &ntypes, types, &ifail);
    return ifail == 0 ? types[1] : 0;
}

// --- Body objects.

// The alive body object with its kernel body, or null with the status that refuses it.
Object* body_object(tag_t body, int* status)
{
    Object* o = alive_of_type(body, UF_solid_type, status);
    if (o == nullptr) return nullptr;
    if (o->subtype != UF_solid_body_subtype) {
        *status = NX_status_wrong_type;
        return nullptr;
    }
    if (o->kernel_body == 0) {
        *status = NX_status_no_kernel_entity;
        return nullptr;
    }
    return o;
}

// Kernel units (metres) per unit of the body's part.
double scale_of(const Object& body)
{
    const Part* part = find_part(store(), body.part);
    return part == nullptr ? 1 : kernel_scale(*part);
}

// The face or edge object of a kernel face or edge of the body, else the body itself.
tag_t object_at_fault(const Object& body, int entity)
{
    const tag_t object = entity == 0 ? NULL_TAG : topology_object_of_entity(entity);
    return object != NULL_TAG ? object : body.tag;
}

// --- Tiny geometry.

double diagonal(const double box[6])
{
    return std::hypot(box[3] - box[0], box[4] - box[1], box[5] - box[2]);
}

// The edge's length as chords of its curve between its ends (kernel units).
int edge_length(int edge, double* length)
{
    int curve = 0, type = 0, sense = 0, ifail = 0;
    double range[2], ends[6];
    OUGEEF(&edge, &curve, &type, range, ends, &sense, &ifail);
    if (ifail != 0) return kernel_refused;
    double last[3] = {ends[0], ends[1], ends[2]};
    *length = 0;
    const int nderivs = 0;
    for (int i = 1; i <= edge_length_chords && ifail == 0; ++i) {
        const double t = range[0] + (range[1] - range[0]) * i / edge_length_chords;
        double p[3];
        ENPOPC(&curve, &t, &nderivs, p, &ifail);
        *length += std::hypot(p[0] - last[0], p[1] - last[1], p[2] - last[2]);
        std::copy(p, p + 3, last);
    }
    return ifail == 0 ? 0 : kernel_refused;
}

// Whether a face's box diagonal, or an edge's length, is below the tolerance (kernel units).
// An edge is no shorter than the largest side of its box, so only an edge whose box is small
// is measured.
int tiny_of(int body, double tolerance, int* tiny)
{
    *tiny = 0;
    std::vector<int> faces, edges;
    if (connected(body, KI_class_face, &faces) != 0 || connected(body, KI_class_edge, &edges) != 0)
        return kernel_refused;
    double box[6];
    int ifail = 0;
    for (int face : faces) {
        ENBXEN(&face, box, &ifail);
        if (ifail != 0) return kernel_refused;
        if (diagonal(box) < tolerance) return *tiny = 1, 0;
    }
    for (int edge : edges) {
        ENBXEN(&edge, box, &ifail);
        if (ifail != 0) return kernel_refused;
        const double side = std::max({box[3] - box[0], box[4] - box[1], box[5] - box[2]});
        if (side >= tolerance) continue;
        double length = 0;
        if (edge_length(edge, &length) != 0) return kernel_refused;
        if (length < tolerance) return *tiny = 1, 0;
    }
    return 0;
}

// --- Mass properties.

struct Mass_Request {
    const tag_t* bodies = nullptr;
    int count = 0, type = 0, units = 0;
    double density = 0;
    int accuracy = 0;
    const double* accuracy_values = nullptr;
};

// A body of a mass request: its kernel body and, for a body occurrence (its prototype's kernel
// body), the occurrence's placement (rows, the translation in kernel units in the last column).
struct Mass_Body {
    int kernel_body = 0;
    bool placed = false;
    double transform[16] = {};
};

// The body object of a body or of a body occurrence (its prototype), placement filled for the
// latter: null with *status when it has none.
const Object* mass_body_object(tag_t tag, Mass_Body* body, int* status)
{
    const Object* o = alive_object(store(), tag);
    if (o == nullptr || !o->occurrence || o->type != UF_solid_type) return body_object(tag, status);
    const Object* prototype = body_object(o->prototype, status);
    const Part* owner = find_part(store(), o->part);
    if (prototype == nullptr || owner == nullptr) {
        if (prototype != nullptr) *status = NX_status_bad_tag;
        return nullptr;
    }
    const Object* placement = alive_object(store(), o->part_occurrence);
    if (placement == nullptr) return *status = NX_status_bad_tag, nullptr;
    body->placed = true;
    std::copy(placement->transform, placement->transform + 16, body->transform);
    for (int r = 0; r < 3; ++r) body->transform[r * 4 + 3] *= kernel_scale(*owner);
    return prototype;
}

// The request checked, the kernel bodies gathered: 0 or the status.
int mass_bodies(const Mass_Request& r, std::vector<Mass_Body>* bodies)
{
    if (r.count < 1 || r.count > max_bodies) return NX_status_bad_value;
    if (r.type != NX_MASS_SOLID && r.type != NX_MASS_SHEET) return NX_status_bad_value;
    if (r.units != NX_MASS_UNITS_INCH && r.units != NX_MASS_UNITS_METRE) return NX_status_bad_value;
    if (!std::isfinite(r.density) || r.density < 0) return NX_status_bad_value;
    if (r.accuracy != NX_MASS_ACCURACY_RELATIVE) return NX_status_bad_value;
    if (!(r.accuracy_values[0] > 0 && r.accuracy_values[0] <= 1)) return NX_status_bad_value;
    const int wanted = r.type == NX_MASS_SOLID ? KI_body_solid : KI_body_sheet;
    for (int i = 0; i < r.count; ++i) {
        int status = 0, type = 0, ifail = 0;
        Mass_Body body;
        const Object* o = mass_body_object(r.bodies[i], &body, &status);
        if (o == nullptr) return status;
        ENBYTY(&o->kernel_body, &type, &ifail);
        if (ifail != 0) return kernel_refused;
        if (type != wanted) return NX_status_wrong_type;
        body.kernel_body = o->kernel_body;
        bodies->push_back(body);
    }
    return 0;
}

// The kernel's amount, periphery and centre of the bodies together (kernel units).
struct Kernel_Mass {
    double amount = 0, periphery = 0;
    double centre[3] = {0, 0, 0};
};

int kernel_mass(const std::vector<int>& bodies, double accuracy, Kernel_Mass* m)
{
    const int n = static_cast<int>(bodies.size()), option = KI_mass_centre;
    int amount = 0, mass = 0, centre = 0, inertia = 0, periphery = 0, ifail = 0;
    MASSPR(&n, bodies.data(), &option, &accuracy, &amount, &mass, &centre, &inertia, &periphery,
           &ifail);
    if (ifail != 0) return kernel_refused;
    const std::vector<double> a = take_reals(amount), p = take_reals(periphery);
    const std::vector<double> c = take_reals(centre);
    take_reals(mass);
    take_reals(inertia);
    if (a.size() != 1 || p.size() != 1) return kernel_refused;
    m->amount = a[0];
    m->periphery = p[0];
    if (c.size() == 3) std::copy(c.begin(), c.end(), m->centre);
    return 0;
}

// The figures of the bodies together: in one kernel call when none is placed, else body by
// body (a placement moves the centre and keeps amount and periphery), the centre weighted by
// the amounts.
int bodies_mass(const std::vector<Mass_Body>& bodies, double accuracy, Kernel_Mass* m)
{
    const bool placed =
        std::any_of(bodies.begin(), bodies.end(), [](const Mass_Body& b) { return b.placed; });
    std::vector<int> kernel_bodies;
    for (const Mass_Body& b : bodies) kernel_bodies.push_back(b.kernel_body);
    if (!placed) return kernel_mass(kernel_bodies, accuracy, m);
    double weighted[3] = {0, 0, 0};
    for (const Mass_Body& b : bodies) {
        Kernel_Mass one;
        if (int refused = kernel_mass({b.kernel_body}, accuracy, &one)) return refused;
        double centre[3] = {one.centre[0], one.centre[1], one.centre[2]};
        if (b.placed)
            for (int r = 0; r < 3; ++r)
                centre[r] = b.transform[r * 4] * one.centre[0] +
                            b.transform[r * 4 + 1] * one.centre[1] +
                            b.transform[r * 4 + 2] * one.centre[2] + b.transform[r * 4 + 3];
        m->amount += one.amount;
        m->periphery += one.periphery;
        for (int i = 0; i < 3; ++i) weighted[i] += centre[i] * one.amount;
    }
    for (int i = 0; i < 3; ++i) m->centre[i] = m->amount > 0 ? weighted[i] / m->amount : 0;
    return 0;
}

// The kernel's figures in the units asked: a solid's area is its periphery, a sheet's its
// amount; the mass is the amount times the density (1 when 0).
void mass_props_of(const Mass_Request& r, const Kernel_Mass& m, double* props)
{
    const double l = r.units == NX_MASS_UNITS_INCH ? 1 / metres_per_inch : 1;
    std::fill(props, props + NX_MASS_PROPS_COUNT, 0.0);
    const bool solid = r.type == NX_MASS_SOLID;
    props[NX_MASS_AREA] = (solid ? m.periphery : m.amount) * l * l;
    props[NX_MASS_VOLUME] = solid ? m.amount * l * l * l : 0;
    const double density = r.density > 0 ? r.density : 1;
    props[mass_position] = (solid ? props[NX_MASS_VOLUME] : props[NX_MASS_AREA]) * density;
    for (int i = 0; i < 3; ++i) props[NX_MASS_CENTROID + i] = m.centre[i] * l;
}

std::string tags_text(const tag_t* tags, int count)
{
    std::string text = "[";
    for (int i = 0; i < count; ++i) text += (i > 0 ? ", " : "") + std::to_string(tags[i]);
    return text + "]";
}

// --- The checker's faults: our consistency code and heal state of each kind of fault.

constexpr int heal_bad_loop = 209;
constexpr int heal_topology_error = 212;
constexpr int heal_unknown_fault = 213;
constexpr int heal_inside_out = 214;
constexpr int heal_self_intersecting = 215;
constexpr int heal_degenerate = 216;
constexpr int heal_invalid_geometry = 217;
constexpr int heal_face_face = 218;
constexpr int heal_uncategorisable_face = 219;
constexpr int heal_vertex_not_on_curve = 220;
constexpr int heal_vertex_not_on_surface = 222;
constexpr int heal_edge_not_on_surface = 223;

// How the kernel's repairs take a fault on.
enum class Repair { shells, loops, edge_gaps, mend };

struct Fault_Kind {
    int token;
    int code;
    int heal_state;
    Repair repair;
};

constexpr Fault_Kind fault_kinds[] = {
    {KI_fault_inside_out, NX_CONSISTENCY_INSIDE_OUT, heal_inside_out, Repair::shells},
    {KI_fault_face_self_int, NX_CONSISTENCY_FACE_SELF_INTERSECTS, heal_self_intersecting,
     Repair::mend},
    {KI_fault_geom_self_int, NX_CONSISTENCY_GEOMETRY_SELF_INTERSECTS, heal_self_intersecting,
     Repair::mend},
    {KI_fault_degenerate, NX_CONSISTENCY_DEGENERATE, heal_degenerate, Repair::mend},
    {KI_fault_bad_geom_tag, NX_CONSISTENCY_BAD_GEOMETRY, heal_invalid_geometry, Repair::mend},
    {KI_fault_face_face, NX_CONSISTENCY_FACE_FACE, heal_face_face, Repair::shells},
    {KI_fault_vertex_not_on_curve, NX_CONSISTENCY_VERTEX_NOT_ON_CURVE, heal_vertex_not_on_curve,
     Repair::edge_gaps},
    {KI_fault_vertices_touch, NX_CONSISTENCY_VERTICES_TOUCH, heal_degenerate, Repair::mend},
    {KI_fault_vertex_not_on_surface, NX_CONSISTENCY_VERTEX_NOT_ON_SURFACE,
     heal_vertex_not_on_surface, Repair::edge_gaps},
    {KI_fault_edge_not_on_surface, NX_CONSISTENCY_EDGE_NOT_ON_SURFACE, heal_edge_not_on_surface,
     Repair::edge_gaps},
    {KI_fault_missing_vertex, NX_CONSISTENCY_MISSING_VERTEX, heal_topology_error, Repair::mend},
    {KI_fault_bad_loops, NX_CONSISTENCY_BAD_LOOPS, heal_bad_loop, Repair::loops},
    {KI_fault_checker_failed, NX_CONSISTENCY_CHECKER_FAILED, heal_uncategorisable_face,
     Repair::mend},
};
// A token the table does not know.
constexpr Fault_Kind other_fault = {0, NX_CONSISTENCY_OTHER, heal_unknown_fault, Repair::mend};

const Fault_Kind& kind_of(int token)
{
    for (const Fault_Kind& k : fault_kinds)
        if (k.token == token) return k;
    return other_fault;
}

struct Kernel_Fault {
    int token = 0;
    int entity = 0; // the face, edge or body at fault; the first face of a face-to-face fault
};

bool operator<(const Kernel_Fault& a, const Kernel_Fault& b)
{
    return std::pair(a.token, a.entity) < std::pair(b.token, b.entity);
}

// The entity at fault of a checker entry: the entity, or the first of a list of two faces.
int fault_entity(int entry)
{
    if (entity_class(entry) != KI_class_list) return entry;
    const std::vector<int> pair = take_tags(entry);
    return pair.empty() ? 0 : pair.front();
}

// The checker's faults of the kernel body: 0 or kernel_refused.
int check_faults(int body, std::vector<Kernel_Fault>* faults)
{
    const int noptions = 0;
    int nfaults = 0, tokens = 0, entities = 0, positions = 0, ifail = 0;
    CHCKEN(&body, &noptions, nullptr, &nfaults, &tokens, &entities, &positions, &ifail);
    if (ifail != 0) return kernel_refused;
    const std::vector<int> t = take_ints(tokens), e = take_tags(entities);
    for (int list : take_tags(positions)) delete_kernel_entities({list});
    if (t.size() != static_cast<std::size_t>(nfaults) || e.size() != t.size())
        return kernel_refused;
    faults->clear();
    for (std::size_t i = 0; i < t.size(); ++i) faults->push_back({t[i], fault_entity(e[i])});
    return 0;
}

// --- Healing.

// The edges whose gaps a fault names: the edge at fault, or the edges of the face at fault.
void gap_edges(const Kernel_Fault& f, std::set<int>* edges)
{
    const int cls = entity_class(f.entity);
    if (cls == KI_class_edge) edges->insert(f.entity);
    std::vector<int> of_face;
    if (cls == KI_class_face && connected(f.entity, KI_class_edge, &of_face) == 0)
        edges->insert(of_face.begin(), of_face.end());
}

// The kernel's repairs the faults call for; each repair is all or nothing, so one that fails
// leaves the body as it was. True when one of them succeeded.
bool targeted_repairs(int body, const std::vector<Kernel_Fault>& faults, double tolerance)
{
    bool shells = false, repaired = false;
    std::set<int> faces, edges;
    for (const Kernel_Fault& f : faults) {
        const Repair r = kind_of(f.token).repair;
        if (r == Repair::shells) shells = true;
        if (r == Repair::loops && entity_class(f.entity) == KI_class_face) faces.insert(f.entity);
        if (r == Repair::edge_gaps) gap_edges(f, &edges);
    }
    if (shells) {
        PK_BODY_repair_shells_o_t options;
        int status = 0;
        repaired = PK_BODY_repair_shells(body, &options, nullptr, &status) == 0 &&
                   status == KI_shells_repaired;
    }
    PK_FACE_repair_o_t face_options;
    face_options.want_tracking = PK_LOGICAL_false;
    for (int face : faces) repaired |= PK_FACE_repair(1, &face, &face_options, nullptr) == 0;
    PK_EDGE_repair_o_t edge_options;
    edge_options.max_tolerance = tolerance;
    edge_options.want_tracking = PK_LOGICAL_false;
    // Edge by edge: a gap beyond the tolerance refuses only its own edge.
    for (int edge : edges) repaired |= PK_EDGE_repair(1, &edge, &edge_options, nullptr) == 0;
    return repaired;
}

// Repairs the body's faults (kernel units): the targeted repairs, then the kernel's mend for
// what is left of the faults only it takes on (gaps beyond the tolerance are not mended: the mend
// would close them by any tolerance). *after: the checker's faults then. True when a repair
// succeeded.
bool repair(int body, const std::vector<Kernel_Fault>& before, double tolerance,
            std::vector<Kernel_Fault>* after, int* status)
{
    const bool repaired = targeted_repairs(body, before, tolerance);
    if ((*status = check_faults(body, after)) != 0) return repaired;
    const bool mendable = std::any_of(after->begin(), after->end(), [](const Kernel_Fault& f) {
        return kind_of(f.token).repair == Repair::mend;
    });
    if (!mendable) return repaired;
    int state = 0, ifail = 0;
    MENDEN(&body, &state, &ifail);
    if (ifail != 0 || state != KI_mend_done) return repaired;
    *status = check_faults(body, after);
    return true;
}

// One state per fault found before: fixed when the check after no longer has it (the same kind
// at the same entity, or at all when that entity is gone).
std::vector<UF_BREP_state_t> heal_states(const std::vector<Kernel_Fault>& before,
                                         const std::vector<Kernel_Fault>& after)
{
    const std::set<Kernel_Fault> left(after.begin(), after.end());
    std::set<int> left_tokens;
    for (const Kernel_Fault& f : after) left_tokens.insert(f.token);
    std::vector<UF_BREP_state_t> states;
    for (const Kernel_Fault& f : before) {
        const bool gone = f.entity == 0 || entity_class(f.entity) == 0;
        const bool still = left.count(f) != 0 || (gone && left_tokens.count(f.token) != 0);
        UF_BREP_state_t s;
        s.code = kind_of(f.token).heal_state;
        s.flags = still ? 0 : NX_HEAL_STATE_FIXED;
        states.push_back(s);
    }
    return states;
}

} // namespace

int nx::body_check_states(int kernel_body, std::vector<int>* codes)
{
    std::vector<Kernel_Fault> faults;
    if (int refused = check_faults(kernel_body, &faults)) return refused;
    codes->clear();
    for (const Kernel_Fault& f : faults) codes->push_back(kind_of(f.token).heal_state);
    return 0;
}

int UF_MODL_ask_tiny_geometry(tag_t body, double tolerance, int* tiny)
{
    Call c("UF_MODL_ask_tiny_geometry");
    c.in_tag("body", body).in("tolerance", tolerance);
    if (!c.proceed()) return c.status();
    if (tiny == nullptr) return c.finish(NX_status_null_argument);
    if (!std::isfinite(tolerance) || tolerance < 0) return c.finish(NX_status_bad_value);
    int status = 0;
    const Object* o = body_object(body, &status);
    if (o == nullptr) return c.finish(status);
    const Part* part = find_part(store(), o->part);
    if (part == nullptr) return c.finish(NX_status_bad_tag);
    const double tol = (tolerance > 0 ? tolerance : part->tolerance) * kernel_scale(*part);
    int answer = 0;
    if (int refused = tiny_of(o->kernel_body, tol, &answer)) return c.finish(refused);
    *tiny = answer;
    c.out("tiny", *tiny);
    return c.finish(0);
}

int UF_MODL_ask_mass_props_3d(const tag_t* bodies, int count, int type, int units, double density,
                              int accuracy, const double* accuracy_values, double* mass_props,
                              double* statistics)
{
    Call c("UF_MODL_ask_mass_props_3d");
    const int shown = bodies != nullptr && count > 0 && count <= max_bodies ? count : 0;
    c.in("count", count).in_raw("bodies", tags_text(bodies, shown));
    c.in("type", type).in("units", units).in("density", density).in("accuracy", accuracy);
    c.in("accuracy_values", accuracy_values, accuracy_values != nullptr ? 1 : 0);
    if (!c.proceed()) return c.status();
    if (bodies == nullptr || accuracy_values == nullptr || mass_props == nullptr)
        return c.finish(NX_status_null_argument);
    const Mass_Request r{bodies, count, type, units, density, accuracy, accuracy_values};
    std::vector<Mass_Body> kernel_bodies;
    if (int status = mass_bodies(r, &kernel_bodies)) return c.finish(status);
    Kernel_Mass m;
    if (int refused = bodies_mass(kernel_bodies, accuracy_values[0], &m)) return c.finish(refused);
    mass_props_of(r, m, mass_props);
    // No error estimates are made: the statistics are zeros.
    if (statistics != nullptr) std::fill(statistics, statistics + NX_MASS_STATISTICS_COUNT, 0.0);
    c.out("area", mass_props[NX_MASS_AREA]).out("volume", mass_props[NX_MASS_VOLUME]);
    c.out("centroid", mass_props + NX_MASS_CENTROID, 3);
    return c.finish(0);
}

int UF_MODL_ask_body_consistency(tag_t body, int* count, tag_t** objects, int** codes)
{
    Call c("UF_MODL_ask_body_consistency");
    c.in_tag("body", body);
    if (!c.proceed()) return c.status();
    if (count == nullptr || objects == nullptr || codes == nullptr)
        return c.finish(NX_status_null_argument);
    *count = 0;
    *objects = nullptr;
    *codes = nullptr;
    int status = 0;
    const Object* o = body_object(body, &status);
    if (o == nullptr) return c.finish(status);
    std::vector<Kernel_Fault> faults;
    if (int refused = check_faults(o->kernel_body, &faults)) return c.finish(refused);
    std::vector<tag_t> at;
    std::vector<int> kinds;
    for (const Kernel_Fault& f : faults) {
        at.push_back(object_at_fault(*o, f.entity));
        kinds.push_back(kind_of(f.token).code);
    }
    if (!hand_out(at, objects) || !hand_out(kinds, codes)) {
        UF_free(*objects);
        *objects = nullptr;
        return c.finish(NX_status_no_memory);
    }
    *count = static_cast<int>(faults.size());
    c.out("count", *count).out_raw("objects", tags_text(*objects, *count));
    c.out("codes", *codes, *count);
    return c.finish(0);
}

int UF_BREP_heal_body(tag_t body, int option, double tolerance, int* count,
                      UF_BREP_state_t** states)
{
    Call c("UF_BREP_heal_body");
    c.in_tag("body", body).in("option", option).in("tolerance", tolerance);
    if (!c.proceed()) return c.status();
    if (count == nullptr || states == nullptr) return c.finish(NX_status_null_argument);
    *count = 0;
    *states = nullptr;
    if (option != NX_HEAL_OPTION_ALL || !std::isfinite(tolerance) || !(tolerance > 0))
        return c.finish(NX_status_bad_value);
    int status = 0;
    Object* o = body_object(body, &status);
    if (o == nullptr) return c.finish(status);
    std::vector<Kernel_Fault> before, after;
    if (int refused = check_faults(o->kernel_body, &before)) return c.finish(refused);
    if (!before.empty()) {
        if (repair(o->kernel_body, before, tolerance * scale_of(*o), &after, &status)) {
            // The kernel may have changed faces and edges: their objects follow by label.
            std::vector<tag_t> objects;
            const int faces = body_topology_objects(*o, Topology::face, &objects);
            const int edges = body_topology_objects(*o, Topology::edge, &objects);
            mark_modified(store(), *o);
            if (status == 0) status = faces != 0 ? faces : edges;
        }
        if (status != 0) return c.finish(status);
    }
    const std::vector<UF_BREP_state_t> out = heal_states(before, after);
    if (!hand_out(out, states)) return c.finish(NX_status_no_memory);
    *count = static_cast<int>(out.size());
    std::string text = "[";
    for (const UF_BREP_state_t& st : out)
        text += (text.size() > 1 ? ", " : "") + std::to_string(st.code) + "/" +
                std::to_string(st.flags);
    c.out("count", *count).out_raw("states", text + "]");
    return c.finish(0);
}

void uf6548(const tag_t* body, const double* density, const int* units, int* status)
{
    Call c("uf6548");
    c.in_tag("body", body == nullptr ? NULL_TAG : *body);
    if (density != nullptr) c.in("density", *density);
    if (units != nullptr) c.in("units", *units);
    if (!c.proceed()) {
        if (status != nullptr) *status = c.status();
        return;
    }
    if (status == nullptr || body == nullptr || density == nullptr || units == nullptr) {
        if (status != nullptr) *status = NX_status_null_argument;
        c.finish(NX_status_null_argument);
        return;
    }
    int s = 0;
    Object* o = body_object(*body, &s);
    if (o != nullptr && (!std::isfinite(*density) || !(*density > 0) ||
                         (*units != NX_DENSITY_UNITS_INCH && *units != NX_DENSITY_UNITS_METRE)))
        s = NX_status_bad_value;
    if (s == 0) {
        o->density = *density;
        o->density_units = *units;
        mark_modified(store(), *o);
    }
    *status = s;
    c.out("status", s);
    c.finish(s);
}

int nx_body_density(tag_t body, double* density, int* units)
{
    Call c("nx_body_density");
    c.in_tag("body", body);
    if (!c.proceed()) return c.status();
    if (density == nullptr || units == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = alive_of_type(body, UF_solid_type, &status);
    if (o == nullptr) return c.finish(status);
    if (o->subtype != UF_solid_body_subtype) return c.finish(NX_status_wrong_type);
    *density = o->density;
    *units = o->density_units;
    c.out("density", *density).out("units", *units);
    return c.finish(0);
}
