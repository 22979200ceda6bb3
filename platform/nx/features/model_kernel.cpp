// The kernel work of the modelling features: primitives made whole and combined by their sign,
// Booleans of two bodies, trims and patches by a sheet or plane, revolutions and extrusions of
// curves (thin walled, an extrusion tapered and trimmed at faces and combined by its sign), and
// sheets thickened.
#include "platform/nx/features/model_kernel.h"

#include "platform/kernel/kernel_facets.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_pk.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/bodies/kernel_curves.h"
#include "platform/nx/core/kernel_labels.h"
#include "platform/nx/features/modelling.h"
#include "platform/nx/features/sketch_model.h"
#include "platform/nx/features/sweep_kernel.h"
#include "platform/nx/features/sweep_model.h"
#include "platform/nx/features/wave_model.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace nx;

namespace {

constexpr double pi = 3.14159265358979323846;
// Volumes below this share of the smaller body's are contact, not overlap.
constexpr double contact_share = 1e-9;
// Bodies nearer than this (kernel units) meet.
constexpr double contact_gap = 1e-9;
// A trimmed sweep runs past the trim body's box by this share of its span and this many part
// tolerances, so that the trim planes cut it rather than touch its ends.
constexpr double trim_pad_share = 1e-3;
constexpr double trim_pad_tolerances = 10;
// A sweep direction within this cosine of a trim plane runs along it.
constexpr double along_plane = 1e-9;
// Sample points a curve for where a profile lies.
constexpr int origin_samples = 8;

int tag_list(const std::vector<int>& tags, int* list)
{
    const int type = KI_list_tags;
    int ifail = 0;
    CRLIST(&type, list, &ifail);
    if (ifail != 0 || tags.empty()) return ifail;
    const int position = 1, count = static_cast<int>(tags.size());
    PTTGLI(list, &position, &count, tags.data(), &ifail);
    return ifail;
}

std::vector<int> list_tags(int list, int count)
{
    std::vector<int> tags(static_cast<size_t>(count > 0 ? count : 0));
    if (count > 0) {
        const int position = 1;
        int ifail = 0;
        GTTGLI(&list, &position, &count, tags.data(), &ifail);
        if (ifail != 0) tags.clear();
    }
    delete_kernel_entities({list});
    return tags;
}

// A body used up by a Boolean: gone with its faces and edges (their records kept for a replay).
void consume(Object& body)
{
    body.status = NX_OBJ_DELETED;
    body.kernel_body = 0;
    for (tag_t t : body.links)
        if (Object* o = find_object(store(), t); o != nullptr && is_topology(*o))
            o->status = NX_OBJ_DELETED;
}

double volume_of(int kernel_body)
{
    const PK_TOPOL_eval_mass_props_o_t options;
    double amount = 0, mass = 0, centre[3], inertia[9], periphery = 0;
    if (PK_TOPOL_eval_mass_props(1, &kernel_body, 0.99, &options, &amount, &mass, centre, inertia,
                                 &periphery) != 0)
        return 0;
    return amount;
}

// The kernel's Boolean of the target with one tool: the results, the target first.
int kernel_boolean(int kind, int target, int tool, std::vector<int>* results)
{
    int tools = 0, list = 0, n = 0, ifail = tag_list({tool}, &tools);
    if (ifail == 0) {
        if (kind == NX_FEATURE_BOOLEAN_UNITE)
            UNIBYS(&target, &tools, &list, &n, &ifail);
        else if (kind == NX_FEATURE_BOOLEAN_SUBTRACT)
            SUBBYS(&target, &tools, &list, &n, &ifail);
        else
            ifail = kernel_intersect_bodies(target, tools, &list, &n);
    }
    delete_kernel_entities({tools});
    if (ifail != 0) return ifail;
    *results = list_tags(list, n);
    return 0;
}

// The body objects after a Boolean of target and tool: the target keeps its object, the tool's
// is consumed, further pieces get the feature's body objects.
// An intersection or subtraction that shares no volume (touching at most) is refused by its
// result: the feature's roll-back undoes the kernel's work.
int combine(Part& part, Object& f, Object& target, Object& tool, int kind, size_t first_link)
{
    const bool by_volume = kind != NX_FEATURE_BOOLEAN_UNITE;
    const double target_volume = by_volume ? volume_of(target.kernel_body) : 0;
    const double tool_volume = by_volume ? volume_of(tool.kernel_body) : 0;
    std::vector<int> results;
    const int code = kernel_boolean(kind, target.kernel_body, tool.kernel_body, &results);
    if (code == KI_no_common_volume || (code == 0 && results.empty()))
        return NX_status_tool_outside;
    if (code != 0) return NX_status_kernel_failed;
    if (by_volume) {
        double left = 0;
        for (int r : results) left += volume_of(r);
        const double shared = kind == NX_FEATURE_BOOLEAN_SUBTRACT ? target_volume - left : left;
        if (shared <= contact_share * std::min(target_volume, tool_volume))
            return NX_status_tool_outside;
    }
    consume(tool);
    target.kernel_body = results[0];
    mark_modified(store(), target);
    for (size_t i = 1; i < results.size(); ++i)
        if (place_body(part, f, first_link + i - 1, results[i]) == nullptr)
            return NX_status_tags_exhausted;
    return 0;
}

// Whether the boxes of two kernel bodies lie apart by more than the gap (kernel units).
bool boxes_apart(int a, int b, double gap)
{
    const PK_TOPOL_find_box_o_t options;
    PK_BOX_t ba{}, bb{};
    if (PK_TOPOL_find_box_2(a, &options, &ba) != 0 || PK_TOPOL_find_box_2(b, &options, &bb) != 0)
        return false;
    for (int i = 0; i < 3; ++i)
        if (ba.coord[i] > bb.coord[3 + i] + gap || bb.coord[i] > ba.coord[3 + i] + gap) return true;
    return false;
}

// The clash of two kernel bodies, on copies so that nothing changes.
int kernel_clash(int a, int b, int* clash)
{
    const double gap = contact_gap;
    if (boxes_apart(a, b, gap)) {
        *clash = NX_CLASH_NONE;
        return 0;
    }
    PK_range_result_t range{};
    if (PK_TOPOL_range(a, b, &range) != 0) return NX_status_kernel_failed;
    if (range.result == KI_range_found && range.distance > gap) {
        *clash = NX_CLASH_NONE;
        return 0;
    }
    int ca = 0, cb = 0;
    if (kernel_copy_body(a, &ca) != 0 || kernel_copy_body(b, &cb) != 0) {
        delete_kernel_entities({ca, cb});
        return NX_status_kernel_failed;
    }
    std::vector<int> results;
    const int code = kernel_boolean(NX_FEATURE_BOOLEAN_INTERSECT, ca, cb, &results);
    double shared = 0;
    for (int r : results) shared += volume_of(r);
    const double smaller = std::min(volume_of(a), volume_of(b));
    for (int r : results) delete_kernel_entities({r});
    delete_kernel_entities({ca, cb}); // a refused intersection leaves both
    *clash = code == 0 && shared > contact_share * smaller ? NX_CLASH_VOLUME : NX_CLASH_TOUCHING;
    return 0;
}

// NX_status_tool_outside for bodies apart; whether bodies that meet share volume is told by the
// Boolean's result (combine).
int check_overlap(int target, int tool)
{
    if (boxes_apart(target, tool, contact_gap)) return NX_status_tool_outside;
    PK_range_result_t range{};
    if (PK_TOPOL_range(target, tool, &range) != 0) return NX_status_kernel_failed;
    return range.result == KI_range_found && range.distance > contact_gap ? NX_status_tool_outside
                                                                          : 0;
}

// --- Primitives

void scaled(const double* v, double s, double out[3])
{
    for (int i = 0; i < 3; ++i) out[i] = v[i] * s;
}

int primitive_body(const Part& part, const Object& f, const std::vector<double>& t, int* body)
{
    const double s = kernel_scale(part);
    const double* v = f.values.data();
    double point[3];
    scaled(v, s, point);
    if (f.text == NX_FEATURE_BLOCK) {
        if (f.values.size() != block_value_count || t.size() != 3) return NX_status_bad_value;
        const double lengths[3] = {t[0] * s, t[1] * s, t[2] * s};
        if (!(t[0] > 0 && t[1] > 0 && t[2] > 0)) return NX_status_bad_value;
        return kernel_make_block(point, v + 3, v + 6, lengths, body) == 0 ? 0 : NX_status_bad_value;
    }
    if (f.text == NX_FEATURE_SPHERE) {
        if (f.values.size() != sphere_value_count || t.size() != 1 || !(t[0] > 0))
            return NX_status_bad_value;
        return kernel_make_sphere(point, t[0] / 2 * s, body) == 0 ? 0 : NX_status_bad_value;
    }
    if (f.values.size() != axis_value_count) return NX_status_bad_value;
    const bool cone = f.text == NX_FEATURE_CONE;
    if (t.size() != (cone ? 3u : 2u) || !(t[0] > 0)) return NX_status_bad_value;
    const double base = t[1] / 2 * s, top = (cone ? t[2] : t[1]) / 2 * s;
    if (base < 0 || top < 0 || !(base > 0 || top > 0)) return NX_status_bad_value;
    return kernel_make_cone(point, v + 3, base, top, t[0] * s, body) == 0 ? 0 : NX_status_bad_value;
}

int sign_kind(int sign)
{
    return sign == UF_POSITIVE   ? NX_FEATURE_BOOLEAN_UNITE
           : sign == UF_NEGATIVE ? NX_FEATURE_BOOLEAN_SUBTRACT
                                 : NX_FEATURE_BOOLEAN_INTERSECT;
}

int apply_primitive(Part& part, Object& f, const std::vector<double>& texts)
{
    int body = 0;
    if (int status = primitive_body(part, f, texts, &body)) return status;
    if (f.model.sign == UF_NULLSIGN) {
        Object* o = place_body(part, f, 0, body);
        if (o == nullptr) return NX_status_tags_exhausted;
        f.reference = o->tag;
        return 0;
    }
    Object* target = f.inputs.empty() ? nullptr : alive_object(store(), f.inputs[0]);
    if (target == nullptr || target->kernel_body == 0) {
        delete_kernel_entities({body});
        return NX_status_bad_value;
    }
    if (int status = check_overlap(target->kernel_body, body)) return status;
    Object tool;
    tool.kernel_body = body;
    f.reference = target->tag;
    return combine(part, f, *target, tool, sign_kind(f.model.sign), 0);
}

// --- Booleans, trims, patches

// The tool's faces and edges pass into the target with the labels of the tool's own feature,
// which the target's may already hold: unlabelled, they take the Boolean's labels, kept at its
// first application and given again at each replay, so their objects are found again. The tool
// is used up (its objects go with it), and a failure goes back to the mark, labels and all.
int unlabel_tool(int tool)
{
    int definition = 0;
    if (label_definition(&definition) != 0) return NX_status_kernel_failed;
    for (int kernel_class : {KI_class_face, KI_class_edge}) {
        std::vector<int> entities;
        if (kernel_topology(tool, kernel_class, &entities) != 0) return NX_status_kernel_failed;
        for (int e : entities)
            if (write_label(definition, e, 0) != 0) return NX_status_kernel_failed;
    }
    return 0;
}

int apply_boolean(Part& part, Object& f)
{
    Object* target = f.inputs.size() == 2 ? alive_object(store(), f.inputs[0]) : nullptr;
    Object* tool = f.inputs.size() == 2 ? alive_object(store(), f.inputs[1]) : nullptr;
    if (target == nullptr || tool == nullptr || target->kernel_body == 0 || tool->kernel_body == 0)
        return NX_status_bad_value;
    if (int status = check_overlap(target->kernel_body, tool->kernel_body)) return status;
    if (int status = unlabel_tool(tool->kernel_body)) return status;
    f.reference = target->tag;
    return combine(part, f, *target, *tool, f.boolean, 0);
}

// The cutter of a trim or patch tool: a sheet face's or sheet's body, a plane, a datum plane.
int cutter_of(const Part& part, const Object& tool, Kernel_Cutter* cutter)
{
    const double s = kernel_scale(part);
    const Object* sheet = &tool;
    if (is_topology(tool)) sheet = alive_object(store(), tool.body);
    if (sheet != nullptr && sheet->type == UF_solid_type && sheet->kernel_body != 0 &&
        (is_topology(tool) || tool.subtype == UF_solid_body_subtype)) {
        // A face of a solid, or a solid, cuts nothing: only a sheet has sides.
        int type = 0, ifail = 0;
        ENBYTY(&sheet->kernel_body, &type, &ifail);
        if (ifail != 0 || type == KI_body_solid) return NX_status_wrong_type;
        cutter->sheet = sheet->kernel_body;
        return 0;
    }
    // A B-surface cuts as a sheet of its whole surface, made for the cut and deleted after it.
    if (tool.type == UF_bsurf_type)
        return make_kernel_bsurf_sheet(tool, s, &cutter->sheet) == 0 ? 0 : NX_status_bad_value;
    if ((tool.type == UF_plane_type || tool.type == UF_datum_plane_type) &&
        tool.values.size() >= 6) {
        scaled(tool.values.data(), s, cutter->point);
        for (int i = 0; i < 3; ++i) cutter->normal[i] = tool.values[3 + i];
        return 0;
    }
    return NX_status_wrong_type;
}

int apply_cut(Part& part, Object& f)
{
    Object* body = f.inputs.size() == 2 ? alive_object(store(), f.inputs[0]) : nullptr;
    Object* tool = f.inputs.size() == 2 ? alive_object(store(), f.inputs[1]) : nullptr;
    if (body == nullptr || tool == nullptr || body->kernel_body == 0 || f.values.size() != 1)
        return NX_status_bad_value;
    Kernel_Cutter cutter;
    if (int status = cutter_of(part, *tool, &cutter)) return status;
    const bool patch = f.text == NX_FEATURE_PATCH;
    const bool front = patch ? f.values[0] != 0 : f.values[0] == NX_TRIM_KEEP_FRONT;
    int list = 0;
    const int code = kernel_trim_body(body->kernel_body, &cutter,
                                      front ? KI_trim_keep_front : KI_trim_keep_back, &list);
    if (tool->type == UF_bsurf_type) delete_kernel_entities({cutter.sheet});
    if (code == KI_plane_misses_body || code == KI_trim_keeps_nothing)
        return NX_status_tool_outside;
    if (code != 0) return NX_status_bad_value;
    int n = 0, ifail = 0;
    COLIST(&list, &n, &ifail);
    const std::vector<int> kept = list_tags(list, n);
    if (kept.empty()) return NX_status_tool_outside;
    body->kernel_body = kept[0];
    f.reference = body->tag;
    for (size_t i = 1; i < kept.size(); ++i)
        if (place_body(part, f, i - 1, kept[i]) == nullptr) return NX_status_tags_exhausted;
    if (patch && tool->type == UF_solid_type && !is_topology(*tool)) consume(*tool);
    return 0;
}

// --- Revolutions

struct Profile {
    std::vector<int> curves;
    bool closed = false;
    double normal[3] = {0, 0, 0};
    double point[3] = {0, 0, 0};
};

int curve_points(int curve, int samples, std::vector<double>* points)
{
    double range[2];
    int periodic = 0, ifail = 0;
    ENCUPA(&curve, range, &periodic, &ifail);
    for (int i = 0; ifail == 0 && i <= samples; ++i) {
        const double t = range[0] + (range[1] - range[0]) * i / samples;
        const int nderivs = 0;
        double p[3];
        ENPOPC(&curve, &t, &nderivs, p, &ifail);
        points->insert(points->end(), p, p + 3);
    }
    return ifail;
}

// Whether the curves run on into one closed chain, and the plane it lies in (Newell's normal).
void close_profile(Profile& p, double tolerance)
{
    std::vector<double> all;
    bool chained = true;
    double first[3] = {0, 0, 0}, last[3] = {0, 0, 0};
    for (size_t i = 0; i < p.curves.size(); ++i) {
        std::vector<double> pts;
        if (curve_points(p.curves[i], 16, &pts) != 0) return;
        const size_t n = pts.size();
        if (i == 0) std::memcpy(first, pts.data(), sizeof first);
        if (i > 0)
            chained = chained &&
                      std::hypot(pts[0] - last[0], pts[1] - last[1], pts[2] - last[2]) <= tolerance;
        std::memcpy(last, pts.data() + n - 3, sizeof last);
        all.insert(all.end(), pts.begin(), pts.end() - 3);
    }
    chained = chained &&
              std::hypot(first[0] - last[0], first[1] - last[1], first[2] - last[2]) <= tolerance;
    const size_t n = all.size() / 3;
    for (size_t i = 0; i < n; ++i) {
        const double* a = &all[3 * i];
        const double* b = &all[3 * ((i + 1) % n)];
        p.normal[0] += (a[1] - b[1]) * (a[2] + b[2]);
        p.normal[1] += (a[2] - b[2]) * (a[0] + b[0]);
        p.normal[2] += (a[0] - b[0]) * (a[1] + b[1]);
        for (int k = 0; k < 3; ++k) p.point[k] += a[k] / static_cast<double>(n);
    }
    const double length = std::hypot(p.normal[0], p.normal[1], p.normal[2]);
    p.closed = chained && n >= 3 && length > 0;
    if (p.closed)
        for (double& c : p.normal) c /= length;
}

// The planar sheet the closed chain bounds.
int planar_sheet(const Profile& p, double tolerance, int* sheet)
{
    int surface = 0, ifail = 0, loop = 0, loops = 0;
    CRPLSU(p.point, p.normal, &surface, &ifail);
    if (ifail == 0) ifail = tag_list(p.curves, &loop);
    if (ifail == 0) ifail = tag_list({loop}, &loops);
    int face = 0, state = 0;
    if (ifail == 0) {
        const int spcurves = 0, check = 1, option = KI_crtsfa_repair;
        CRTSFA(&surface, &spcurves, &loops, &tolerance, &tolerance, &check, &option, sheet, &face,
               &state, &ifail);
    }
    delete_kernel_entities({loops, loop});
    if (ifail == 0 && state == KI_face_ok && *sheet != 0) return 0;
    delete_kernel_entities({surface});
    return NX_status_bad_value;
}

double axis_distance(const double* q, const double* point, const double* axis)
{
    double v[3];
    for (int k = 0; k < 3; ++k) v[k] = q[k] - point[k];
    const double along = v[0] * axis[0] + v[1] * axis[1] + v[2] * axis[2];
    return std::sqrt(std::fmax(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] - along * along, 0));
}

// An open chain whose two free ends lie on the axis is closed along the axis, as NX does.
void close_by_axis(Profile& p, const double* point, const double* axis, double tolerance)
{
    std::vector<double> a, b;
    if (curve_points(p.curves.front(), 1, &a) != 0 || curve_points(p.curves.back(), 1, &b) != 0)
        return;
    const double* from = b.data() + 3;
    const double* to = a.data();
    const double gap = std::hypot(to[0] - from[0], to[1] - from[1], to[2] - from[2]);
    if (axis_distance(from, point, axis) > tolerance ||
        axis_distance(to, point, axis) > tolerance || gap <= tolerance)
        return;
    const double d[3] = {(to[0] - from[0]) / gap, (to[1] - from[1]) / gap, (to[2] - from[2]) / gap};
    const double ends[6] = {from[0], from[1], from[2], to[0], to[1], to[2]};
    const int two = 2;
    int line = 0, bounded = 0, ifail = 0;
    CRLICU(from, d, &line, &ifail);
    if (ifail == 0) CRCUPC(&line, &two, ends, &bounded, &ifail);
    if (ifail == 0) p.curves.push_back(bounded);
}

// One closed circle centred on the axis, in a plane holding it, turned whole: the ball (the
// disc would sweep it twice). 0 with *ball 0 when the profile is not such a circle.
int ball_of_circle(const Profile& p, const double* point, const double* axis, double sweep,
                   double tolerance, int* ball)
{
    *ball = 0;
    const double across = p.normal[0] * axis[0] + p.normal[1] * axis[1] + p.normal[2] * axis[2];
    if (p.curves.size() != 1 || !p.closed || std::fabs(sweep - 2 * pi) > 1e-9 ||
        std::fabs(across) > 1e-9 || axis_distance(p.point, point, axis) > tolerance)
        return 0;
    std::vector<double> pts;
    if (curve_points(p.curves[0], 32, &pts) != 0) return 0;
    const double* c = p.point;
    const double r = std::hypot(pts[0] - c[0], pts[1] - c[1], pts[2] - c[2]);
    for (size_t i = 0; i + 2 < pts.size(); i += 3)
        if (std::fabs(std::hypot(pts[i] - c[0], pts[i + 1] - c[1], pts[i + 2] - c[2]) - r) >
            tolerance)
            return 0;
    return kernel_make_sphere(c, r, ball) == 0 ? 0 : NX_status_bad_value;
}

// The profile's kernel curves: the inputs', a sketch feature standing for its members.
int profile_curves(const Part& part, const Object& f, Profile* p)
{
    std::vector<tag_t> tags;
    for (tag_t t : f.inputs) {
        const Object* o = alive_object(store(), t);
        if (o != nullptr && o->type == UF_feature_type) {
            const std::vector<tag_t> members = sketch_feature_curves(*o);
            tags.insert(tags.end(), members.begin(), members.end());
        } else if (o == nullptr || o->type != UF_solid_type) { // a trim body is no profile
            tags.push_back(t);
        }
    }
    const double s = kernel_scale(part);
    for (tag_t c : tags) {
        const Object* o = alive_object(store(), c);
        int curve = 0;
        if (o == nullptr || make_kernel_curve(*o, false, s, &curve) != 0) {
            for (int k : p->curves) delete_kernel_entities({k});
            p->curves.clear();
            return NX_status_bad_value;
        }
        p->curves.push_back(curve);
    }
    return p->curves.empty() ? NX_status_bad_value : 0;
}

// A wire body of each of the profile's curves, in order.
int curve_wires(const Profile& p, std::vector<int>* wires)
{
    for (int c : p.curves) {
        const int noptions = 0;
        int body = 0, ifail = 0, copy = c;
        CRBYGE(&copy, &noptions, nullptr, nullptr, &body, &ifail);
        if (ifail != 0) return NX_status_bad_value;
        wires->push_back(body);
    }
    return 0;
}

// The wires to sweep: the closed planar chain's face (a solid), else a wire body a curve.
int extrusion_wires(Part& part, const Object& f, Profile& p, std::vector<int>* wires)
{
    const double tolerance = part.tolerance * kernel_scale(part);
    if (f.values[3] != 0) close_profile(p, tolerance);
    if (f.values[3] != 0 && p.closed) {
        int sheet = 0;
        if (int status = planar_sheet(p, tolerance, &sheet)) return status;
        wires->push_back(sheet);
        return 0;
    }
    return curve_wires(p, wires);
}

// A swept or revolved body with its side faces (the laterals, tapered and moved for a wall; all
// of a ball's).
struct Swept {
    int body = 0;
    std::vector<int> laterals;
};

int revolve_wire(const double* point, const double* axis, double start, double sweep, int wire,
                 Swept* out)
{
    int ifail = 0, laterals = 0;
    out->body = wire;
    if (start != 0) {
        int transform = 0;
        CREROT(point, axis, &start, &transform, &ifail);
        if (ifail == 0) APPTRA(&wire, &transform, &ifail);
        delete_kernel_entities({transform});
    }
    if (ifail == 0) SWIENT(&wire, point, axis, &sweep, &laterals, &ifail);
    if (ifail != 0) return NX_status_bad_value;
    int n = 0;
    COLIST(&laterals, &n, &ifail);
    out->laterals = list_tags(laterals, ifail == 0 ? n : 0);
    return 0;
}

// The wires to revolve: the closed chain's planar sheet, else a wire body a curve; a full
// circle about the axis is the ball itself (its one face its side).
int revolution_wires(const Part& part, const Object& f, Profile& p, double sweep,
                     std::vector<int>* wires, Swept* ball)
{
    const double s = kernel_scale(part);
    double point[3];
    scaled(f.values.data(), s, point);
    const double* axis = f.values.data() + 3;
    const bool solid = f.values[6] != 0;
    const double tolerance = part.tolerance * s;
    if (solid) close_by_axis(p, point, axis, tolerance);
    if (solid) close_profile(p, tolerance);
    if (solid && ball_of_circle(p, point, axis, sweep, tolerance, &ball->body) == 0 &&
        ball->body != 0) {
        for (int k : p.curves) delete_kernel_entities({k});
        return kernel_topology(ball->body, KI_class_face, &ball->laterals) == 0
                   ? 0
                   : NX_status_kernel_failed;
    }
    if (solid && p.closed) {
        int sheet = 0;
        if (int status = planar_sheet(p, tolerance, &sheet)) return status;
        wires->push_back(sheet);
        return 0;
    }
    return curve_wires(p, wires);
}

// The profile revolved, a solid's side faces moved out by move.
int revolve_profile(Part& part, const Object& f, double start, double sweep, double move,
                    std::vector<Swept>* out)
{
    Profile p;
    if (int status = profile_curves(part, f, &p)) return status;
    std::vector<int> wires;
    Swept ball;
    if (int status = revolution_wires(part, f, p, sweep, &wires, &ball)) {
        for (int k : p.curves) delete_kernel_entities({k});
        return status;
    }
    if (ball.body != 0) out->push_back(ball);
    double point[3];
    scaled(f.values.data(), kernel_scale(part), point);
    for (int w : wires) {
        Swept r;
        const int status = revolve_wire(point, f.values.data() + 3, start, sweep, w, &r);
        out->push_back(r);
        if (status != 0) return status;
    }
    int type = 0, ifail = 0;
    ENBYTY(&out->front().body, &type, &ifail);
    if (ifail != 0 || type != KI_body_solid) return 0;
    return move_faces(out->front().laterals, move);
}

// --- Extrusions

// What an extrusion sweeps: its span from the profile along the direction (kernel units), the
// taper and the side faces' move, and where its start limit lies.
struct Extrude_Span {
    double from = 0, length = 0;
    double start = 0;
    double origin[3] = {0, 0, 0}; // the profile's, set for a trim
    double taper = 0;             // radians
    double neutral = 0;           // the start limit, the taper's plane
    double move = 0;
};

void delete_swept(const std::vector<Swept>& bodies)
{
    for (const Swept& b : bodies) delete_kernel_entities({b.body});
}

// The mean of the profile curves' sample points: where the start limit is measured from.
void profile_origin(const Profile& p, double origin[3])
{
    std::vector<double> all;
    for (int c : p.curves) curve_points(c, origin_samples, &all);
    const double n = static_cast<double>(all.size() / 3);
    for (int k = 0; k < 3; ++k) origin[k] = 0;
    for (size_t i = 0; i + 2 < all.size(); i += 3)
        for (int k = 0; k < 3; ++k) origin[k] += all[i + k] / n;
}

// One wire swept over the span: moved to its start, swept, its side faces taken; a solid's
// tapered about the start limit's plane and moved out.
int sweep_wire(int wire, const double* d, const double* origin, const Extrude_Span& sp, Swept* out)
{
    int ifail = 0, laterals = 0;
    if (sp.from != 0) {
        int transform = 0;
        CRETRA(d, &sp.from, &transform, &ifail);
        if (ifail == 0) APPTRA(&wire, &transform, &ifail);
        delete_kernel_entities({transform});
    }
    const double vector[3] = {d[0] * sp.length, d[1] * sp.length, d[2] * sp.length};
    if (ifail == 0) SWEENT(&wire, vector, &laterals, &ifail);
    out->body = wire;
    if (ifail != 0) return NX_status_bad_value;
    int n = 0;
    COLIST(&laterals, &n, &ifail);
    out->laterals = list_tags(laterals, ifail == 0 ? n : 0);
    int type = 0;
    ENBYTY(&wire, &type, &ifail);
    const bool solid = ifail == 0 && type == KI_body_solid;
    if (!solid) return sp.taper != 0 ? NX_status_bad_value : 0;
    if (sp.taper != 0) {
        double neutral[3];
        for (int k = 0; k < 3; ++k) neutral[k] = origin[k] + d[k] * sp.neutral;
        if (int status = taper_faces(out->laterals, neutral, d, sp.taper)) return status;
    }
    return move_faces(out->laterals, sp.move);
}

// The profile swept over the span, a body a wire (a solid for a closed planar chain).
int sweep_profile(Part& part, const Object& f, const Extrude_Span& sp, std::vector<Swept>* out)
{
    Profile p;
    if (int status = profile_curves(part, f, &p)) return status;
    double origin[3];
    profile_origin(p, origin);
    std::vector<int> wires;
    if (int status = extrusion_wires(part, f, p, &wires)) {
        for (int k : p.curves) delete_kernel_entities({k});
        return status;
    }
    for (int w : wires) {
        Swept b;
        const int status = sweep_wire(w, f.values.data(), origin, sp, &b);
        out->push_back(b);
        if (status != 0) return status;
    }
    return 0;
}

// A thin wall between the side faces moved out by lo and by hi (lo below hi), of the bodies
// make(move, bodies) gives: a solid's outer body less its inner one, a sheet thickened; full
// bodies when both are 0. Extrusions and revolutions share it.
template <typename Make>
int walled(Make make, double lo, double hi, std::vector<Swept>* out)
{
    if (int status = make(hi, out)) return status;
    if (lo == 0 && hi == 0) return 0;
    int type = 0, ifail = 0;
    ENBYTY(&out->front().body, &type, &ifail);
    if (ifail != 0) return NX_status_kernel_failed;
    if (type != KI_body_solid) {
        for (const Swept& b : *out)
            if (int status = thicken(b.body, hi, -lo)) return status;
        return 0;
    }
    std::vector<Swept> inner;
    if (int status = make(lo, &inner)) {
        delete_swept(inner);
        return status;
    }
    std::vector<int> results;
    const int code = kernel_boolean(NX_FEATURE_BOOLEAN_SUBTRACT, out->front().body,
                                    inner.front().body, &results);
    if (code != 0 || results.size() != 1) return NX_status_bad_value;
    out->front().body = results[0];
    return 0;
}

int walled_sweep(Part& part, const Object& f, Extrude_Span sp, double lo, double hi,
                 std::vector<Swept>* out)
{
    auto make = [&](double move, std::vector<Swept>* bodies) {
        sp.move = move;
        return sweep_profile(part, f, sp, bodies);
    };
    return walled(make, lo, hi, out);
}

int walled_revolution(Part& part, const Object& f, double start, double sweep, double lo, double hi,
                      std::vector<Swept>* out)
{
    auto make = [&](double move, std::vector<Swept>* bodies) {
        return revolve_profile(part, f, start, sweep, move, bodies);
    };
    return walled(make, lo, hi, out);
}

// texts: start and end angles (degrees), two offsets.
int apply_revolution(Part& part, Object& f, const std::vector<double>& t)
{
    if (f.values.size() != revolution_value_count || t.size() != 4) return NX_status_bad_value;
    const double start = t[0], sweep = t[1] - t[0];
    if (!(sweep > 0) || sweep > 360) return NX_status_bad_value;
    const double s = kernel_scale(part);
    const double lo = std::min(t[2], t[3]) * s, hi = std::max(t[2], t[3]) * s;
    if (lo == hi && lo != 0) return NX_status_bad_value;
    std::vector<Swept> bodies;
    if (int status =
            walled_revolution(part, f, start * pi / 180, sweep * pi / 180, lo, hi, &bodies))
        return status;
    for (size_t i = 0; i < bodies.size(); ++i) {
        Object* o = place_body(part, f, i, bodies[i].body);
        if (o == nullptr) return NX_status_tags_exhausted;
        if (i == 0) f.reference = o->tag;
    }
    return 0;
}

// The trim of an extrusion: its solid input (the trim faces' body) and the faces' planes.
struct Extrude_Trim {
    Object* body = nullptr;
    std::vector<Trim_Plane> planes;
};

int extrusion_trim(const Object& f, Extrude_Trim* trim)
{
    for (tag_t t : f.inputs)
        if (Object* o = alive_object(store(), t);
            o != nullptr && o->type == UF_solid_type && o->subtype == UF_solid_body_subtype)
            trim->body = o;
    if (f.model.trim_labels.empty()) return 0;
    if (trim->body == nullptr || trim->body->kernel_body == 0) return NX_status_bad_value;
    std::vector<int> faces;
    if (int status = faces_by_label(trim->body->kernel_body, f.model.trim_labels, &faces))
        return status;
    if (f.model.trim_option == NX_SWEEP_TRIM_NONE) return 0;
    for (int face : faces) {
        Trim_Plane plane;
        if (int status = face_plane(face, &plane)) return status;
        trim->planes.push_back(plane);
    }
    return 0;
}

// The span swept for a trim: from the start limit (to a face) or from the body's near side
// (between faces) to past the body's far side, measured from the profile's origin.
int trimmed_span(Part& part, const Object& f, const Extrude_Trim& trim, Extrude_Span* sp)
{
    Profile p;
    if (int status = profile_curves(part, f, &p)) return status;
    double span[2];
    profile_origin(p, sp->origin);
    for (int k : p.curves) delete_kernel_entities({k});
    if (int status = span_along(trim.body->kernel_body, sp->origin, f.values.data(), span))
        return status;
    const double pad = trim_pad_share * (span[1] - span[0]) +
                       trim_pad_tolerances * part.tolerance * kernel_scale(part);
    sp->from = trim.planes.size() == 1 ? sp->start : std::min(span[0], sp->start) - pad;
    sp->length = std::max(span[1], sp->start) + pad - sp->from;
    return 0;
}

// The point the trim keeps: to a face, the start limit's; between faces, midway between where
// the line of the sweep meets their planes (none: the trim cannot be made).
int trim_keep_point(const Object& f, const Extrude_Trim& trim, const Extrude_Span& sp,
                    double keep[3])
{
    const double* d = f.values.data();
    double along = sp.start;
    if (trim.planes.size() == 2) {
        along = 0;
        for (const Trim_Plane& plane : trim.planes) {
            const double across =
                d[0] * plane.normal[0] + d[1] * plane.normal[1] + d[2] * plane.normal[2];
            if (std::fabs(across) < along_plane) return NX_status_tool_outside;
            double v[3];
            for (int k = 0; k < 3; ++k) v[k] = plane.point[k] - sp.origin[k];
            along += (v[0] * plane.normal[0] + v[1] * plane.normal[1] + v[2] * plane.normal[2]) /
                     across / 2;
        }
    }
    for (int k = 0; k < 3; ++k) keep[k] = sp.origin[k] + d[k] * along;
    return 0;
}

// The swept bodies cut at each trim plane, keeping the side that holds the keep point.
int cut_swept(const Object& f, const Extrude_Trim& trim, const Extrude_Span& sp,
              std::vector<Swept>* bodies)
{
    double keep[3];
    if (int status = trim_keep_point(f, trim, sp, keep)) return status;
    std::vector<Swept> kept;
    for (const Swept& b : *bodies) {
        std::vector<int> pieces{b.body};
        for (const Trim_Plane& plane : trim.planes) {
            std::vector<int> next;
            for (int piece : pieces) {
                std::vector<int> cut;
                if (int status = cut_at_plane(piece, plane, keep, f.values.data(), &cut))
                    return status;
                next.insert(next.end(), cut.begin(), cut.end());
            }
            pieces = next;
        }
        for (int piece : pieces) kept.push_back({piece, {}});
    }
    *bodies = kept;
    return 0;
}

// The extrusion's bodies: new ones (sign 0), else the one solid combined with the trim body.
int place_extrusion(Part& part, Object& f, Object* target, const std::vector<Swept>& bodies)
{
    if (f.model.sign == UF_NULLSIGN) {
        for (size_t i = 0; i < bodies.size(); ++i) {
            Object* o = place_body(part, f, i, bodies[i].body);
            if (o == nullptr) return NX_status_tags_exhausted;
            if (i == 0) f.reference = o->tag;
        }
        return 0;
    }
    int type = 0, ifail = 0;
    if (bodies.size() == 1) ENBYTY(&bodies[0].body, &type, &ifail);
    if (target == nullptr || bodies.size() != 1 || ifail != 0 || type != KI_body_solid)
        return NX_status_bad_value;
    if (int status = check_overlap(target->kernel_body, bodies[0].body)) return status;
    Object tool;
    tool.kernel_body = bodies[0].body;
    f.reference = target->tag;
    return combine(part, f, *target, tool, sign_kind(f.model.sign), 0);
}

// texts: start, end, two offsets, taper (degrees).
int apply_extrusion(Part& part, Object& f, const std::vector<double>& t)
{
    if (f.values.size() != extrusion_value_count || t.size() != 5) return NX_status_bad_value;
    const double s = kernel_scale(part);
    Extrude_Trim trim;
    if (int status = extrusion_trim(f, &trim)) return status;
    Extrude_Span sp;
    sp.start = std::min(t[0], t[1]) * s;
    sp.from = sp.start;
    sp.length = std::fabs(t[1] - t[0]) * s;
    sp.taper = t[4] * pi / 180;
    sp.neutral = t[0] * s;
    if (!(std::fabs(t[4]) < 90) || (trim.planes.empty() && !(sp.length > 0)))
        return NX_status_bad_value;
    if (!trim.planes.empty()) {
        sp.start = t[0] * s;
        if (int status = trimmed_span(part, f, trim, &sp)) return status;
    }
    const double lo = std::min(t[2], t[3]) * s, hi = std::max(t[2], t[3]) * s;
    if (lo == hi && lo != 0) return NX_status_bad_value;
    std::vector<Swept> bodies;
    if (int status = walled_sweep(part, f, sp, lo, hi, &bodies)) return status;
    if (int status = cut_swept(f, trim, sp, &bodies)) return status;
    return place_extrusion(part, f, trim.body, bodies);
}

// --- Thickened sheets

// A B-surface's whole sheet, thickened into a new body of the feature (the B-surface stays what
// the feature is made from).
int thicken_bsurf(Part& part, Object& f, const Object& bsurf, double first, double second)
{
    int surface = 0, sheet = 0, ifail = 0;
    const int noptions = 0;
    if (make_kernel_bsurf(bsurf, kernel_scale(part), &surface) != 0) return NX_status_bad_value;
    CRBYGE(&surface, &noptions, nullptr, nullptr, &sheet, &ifail);
    if (ifail != 0) {
        delete_kernel_entities({surface});
        return NX_status_bad_value;
    }
    if (int status = thicken(sheet, first, second)) return status;
    Object* o = place_body(part, f, 0, sheet);
    if (o == nullptr) return NX_status_tags_exhausted;
    f.reference = o->tag;
    return 0;
}

// texts: the offsets along the sheet's normals and against them; the sheet becomes the solid.
int apply_thicken(Part& part, Object& f, const std::vector<double>& t)
{
    Object* sheet = f.inputs.size() == 1 ? alive_object(store(), f.inputs[0]) : nullptr;
    if (sheet == nullptr || t.size() != 2) return NX_status_bad_value;
    const double s = kernel_scale(part);
    if (sheet->type == UF_bsurf_type) return thicken_bsurf(part, f, *sheet, t[0] * s, t[1] * s);
    if (sheet->kernel_body == 0) return NX_status_bad_value;
    int type = 0, ifail = 0;
    ENBYTY(&sheet->kernel_body, &type, &ifail);
    if (ifail != 0 || type == KI_body_solid) return NX_status_wrong_type;
    if (int status = thicken(sheet->kernel_body, t[0] * s, t[1] * s)) return status;
    mark_modified(store(), *sheet);
    f.reference = sheet->tag;
    return 0;
}

} // namespace

int nx::combine_tool_body(Part& part, Object& f, Object& target, int tool, int sign,
                          size_t first_link)
{
    if (target.kernel_body == 0) {
        delete_kernel_entities({tool});
        return NX_status_bad_value;
    }
    if (int status = check_overlap(target.kernel_body, tool)) {
        delete_kernel_entities({tool});
        return status;
    }
    Object used;
    used.kernel_body = tool;
    return combine(part, f, target, used, sign_kind(sign), first_link);
}

int nx::combine_tool(Part& part, Object& f, Object& target, int tool, int sign)
{
    f.reference = target.tag;
    return combine_tool_body(part, f, target, tool, sign, 0);
}

int nx::unite_kernel_bodies(int target, int tool)
{
    std::vector<int> results;
    const int code = kernel_boolean(NX_FEATURE_BOOLEAN_UNITE, target, tool, &results);
    if (code != 0 || results.size() != 1) {
        for (size_t i = 1; i < results.size(); ++i) delete_kernel_entities({results[i]});
        return NX_status_kernel_failed;
    }
    return 0;
}

int nx::subtract_kernel_bodies(int target, int tool)
{
    std::vector<int> results;
    const int code = kernel_boolean(NX_FEATURE_BOOLEAN_SUBTRACT, target, tool, &results);
    if (code != 0 || results.size() != 1) {
        for (size_t i = 1; i < results.size(); ++i) delete_kernel_entities({results[i]});
        return NX_status_kernel_failed;
    }
    return 0;
}

int nx::primitive_tool(const Part& part, const Object& f, int* body)
{
    std::vector<double> texts;
    if (int status = feature_text_values(part, f, true, &texts)) return status;
    return primitive_body(part, f, texts, body);
}

int nx::body_clash(const Part&, const Object& a, const Object& b, int* clash)
{
    if (a.kernel_body == 0 || b.kernel_body == 0) return NX_status_bad_value;
    return kernel_clash(a.kernel_body, b.kernel_body, clash);
}

int nx::apply_feature(Part& part, Object& f, bool, bool use_applied)
{
    std::vector<double> texts;
    if (int status = feature_text_values(part, f, use_applied, &texts)) return status;
    if (f.text == NX_FEATURE_BLOCK || f.text == NX_FEATURE_CYLINDER || f.text == NX_FEATURE_CONE ||
        f.text == NX_FEATURE_SPHERE)
        return apply_primitive(part, f, texts);
    if (f.text == NX_FEATURE_BOOLEAN) return apply_boolean(part, f);
    if (f.text == NX_FEATURE_TRIM || f.text == NX_FEATURE_PATCH) return apply_cut(part, f);
    // Revolutions, extrusions and sweeps along a path share NX's kind; what they keep tells
    // them apart.
    if (f.model.sweep.form != NX_SWEEP_FORM_NONE) return apply_path_sweep(part, f, texts);
    if (f.text == NX_FEATURE_EXTRUSION && f.values.size() == extrusion_value_count)
        return apply_extrusion(part, f, texts);
    if (f.text == NX_FEATURE_REVOLUTION) return apply_revolution(part, f, texts);
    if (f.text == NX_FEATURE_THICKEN) return apply_thicken(part, f, texts);
    if (placed_kind(f.text)) return apply_placed(part, f, texts);
    if (is_form_feature(f)) return apply_form_feature(part, f, texts);
    if (f.text == NX_FEATURE_LINKED_BODY) return apply_linked_body(part, f);
    if (f.text == NX_FEATURE_SCALE) return apply_uniform_scale(part, f, texts);
    if (f.text == NX_FEATURE_MIRROR) return apply_mirror_body(part, f);
    if (f.text == NX_FEATURE_CIRCULAR_ISET || f.text == NX_FEATURE_LINEAR_ISET)
        return apply_instance_set(part, f, texts);
    return NX_status_bad_value;
}

Object* nx::place_body(Part& part, Object& f, size_t index, int kernel_body)
{
    Object* o = nullptr;
    if (index < f.links.size()) o = find_object(store(), f.links[index]);
    if (o == nullptr) {
        o = add_object(store(), part, UF_solid_type, UF_solid_body_subtype);
        if (o == nullptr) return nullptr;
        f.links.push_back(o->tag);
    }
    o->status = UF_OBJ_ALIVE;
    o->kernel_body = kernel_body;
    mark_modified(store(), *o);
    return o;
}
