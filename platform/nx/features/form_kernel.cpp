// The kernel work of the form features: the edges or faces found again by label on the body,
// then blended, chamfered, tapered, shelled or offset in place by the kernel's features, or (a
// flange) a face swept out of the body and united with it.
#include "platform/kernel/kernel_features.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/bodies/kernel_curves.h"
#include "platform/nx/core/kernel_labels.h"
#include "platform/nx/features/model_kernel.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

using namespace nx;

namespace {

constexpr double degrees_per_half_turn = 180.0;
// A taper turns a face by less than a right angle; a chamfer's angle lies strictly between 0
// and a right angle.
constexpr double right_angle = 90.0;
constexpr int taper_value_count = 6; // origin, unit direction
constexpr int chamfer_value_count = 1;

double radians(double degrees)
{
    return degrees / degrees_per_half_turn * std::numbers::pi;
}

// The kernel entities of the class on the body with the labels, in the labels' order;
// NX_status_form_failed when one is gone (an earlier step took it).
int entities_by_label(int body, int kernel_class, const std::vector<int>& labels,
                      std::vector<int>* out)
{
    int definition = 0;
    std::vector<int> all;
    if (label_definition(&definition) != 0 || kernel_topology(body, kernel_class, &all) != 0)
        return NX_status_kernel_failed;
    for (int wanted : labels) {
        const auto it = std::find_if(all.begin(), all.end(), [&](int e) {
            int label = 0;
            return read_label(definition, e, &label) == 0 && label == wanted;
        });
        if (it == all.end()) return NX_status_form_failed;
        out->push_back(*it);
    }
    return 0;
}

// A kernel refusal as the stand-in answers it: a bad size is a bad value, anything else the
// engine could not do.
int form_status(int code)
{
    if (code == 0) return 0;
    if (code == KI_radius_eq_0 || code == KI_bad_argument || code == KI_bad_thickness)
        return NX_status_bad_value;
    return NX_status_form_failed;
}

struct Form_Work {
    Part& part;
    Object& f;
    Object& body;
    const std::vector<double>& texts;
    double scale = 1;
};

int blend_constant(const Form_Work& w, const std::vector<int>& labels, double radius)
{
    if (!(radius > 0)) return NX_status_bad_value;
    std::vector<int> edges;
    if (int status = entities_by_label(w.body.kernel_body, KI_class_edge, labels, &edges))
        return status;
    return form_status(kernel_blend_edges(static_cast<int>(edges.size()), edges.data(),
                                          radius * w.scale, nullptr));
}

// One edge of an edge blend: its radius points in increasing parameter.
int blend_varying(const Form_Work& w, int label, std::vector<Kernel_Radius_Point> points)
{
    std::sort(points.begin(), points.end(),
              [](const Kernel_Radius_Point& a, const Kernel_Radius_Point& b) { return a.t < b.t; });
    for (size_t i = 0; i < points.size(); ++i) {
        if (!(points[i].radius > 0)) return NX_status_bad_value;
        if (i > 0 && points[i].t == points[i - 1].t) return NX_status_bad_value;
        points[i].radius *= w.scale;
    }
    std::vector<int> edges;
    if (int status = entities_by_label(w.body.kernel_body, KI_class_edge, {label}, &edges))
        return status;
    return form_status(kernel_blend_edges_varying(1, edges.data(), static_cast<int>(points.size()),
                                                  points.data(), nullptr));
}

// The edges without points blended together at the default radius, then each edge with points
// alone along them.
int apply_edge_blend(const Form_Work& w)
{
    const std::vector<double>& v = w.f.values;
    const std::vector<int>& labels = w.f.model.form_labels;
    std::vector<int> plain;
    std::vector<std::pair<int, std::vector<Kernel_Radius_Point>>> varying;
    size_t at = 0, text = 1;
    for (int label : labels) {
        if (at >= v.size()) return NX_status_bad_value;
        const size_t count = static_cast<size_t>(v[at++]);
        if (at + count > v.size() || text + count > w.texts.size()) return NX_status_bad_value;
        if (count == 0) plain.push_back(label);
        std::vector<Kernel_Radius_Point> points;
        for (size_t k = 0; k < count; ++k) points.push_back({v[at++], w.texts[text++]});
        if (count > 0) varying.emplace_back(label, std::move(points));
    }
    if (at != v.size() || text != w.texts.size()) return NX_status_bad_value;
    if (!plain.empty())
        if (int status = blend_constant(w, plain, w.texts[0])) return status;
    for (const auto& [label, points] : varying)
        if (int status = blend_varying(w, label, points)) return status;
    return 0;
}

int apply_chamfer(const Form_Work& w)
{
    if (w.f.values.size() != chamfer_value_count || w.texts.empty()) return NX_status_bad_value;
    const int subtype = static_cast<int>(w.f.values[0]);
    const size_t wanted = subtype == NX_CHAMFER_SINGLE_OFFSET ? 1 : 2;
    if (w.texts.size() != wanted || !(w.texts[0] > 0)) return NX_status_bad_value;
    std::vector<int> edges;
    if (int status =
            entities_by_label(w.body.kernel_body, KI_class_edge, w.f.model.form_labels, &edges))
        return status;
    const int n = static_cast<int>(edges.size());
    const double first = w.texts[0] * w.scale;
    if (subtype == NX_CHAMFER_SINGLE_OFFSET)
        return form_status(kernel_chamfer_edges(n, edges.data(), first, nullptr));
    if (subtype == NX_CHAMFER_DOUBLE_OFFSET) {
        if (!(w.texts[1] > 0)) return NX_status_bad_value;
        return form_status(
            kernel_chamfer_edges_two(n, edges.data(), first, w.texts[1] * w.scale, nullptr));
    }
    if (subtype != NX_CHAMFER_OFFSET_ANGLE || !(w.texts[1] > 0 && w.texts[1] < right_angle))
        return NX_status_bad_value;
    return form_status(
        kernel_chamfer_edges_angle(n, edges.data(), first, radians(w.texts[1]), nullptr));
}

int target_faces(const Form_Work& w, std::vector<int>* faces)
{
    return entities_by_label(w.body.kernel_body, KI_class_face, w.f.model.form_labels, faces);
}

int apply_taper(const Form_Work& w)
{
    if (w.f.values.size() != taper_value_count || w.texts.size() != 1 ||
        !(std::fabs(w.texts[0]) < right_angle))
        return NX_status_bad_value;
    std::vector<int> faces;
    if (int status = target_faces(w, &faces)) return status;
    const double origin[3] = {w.f.values[0] * w.scale, w.f.values[1] * w.scale,
                              w.f.values[2] * w.scale};
    const double direction[3] = {w.f.values[3], w.f.values[4], w.f.values[5]};
    return form_status(kernel_draft_faces(static_cast<int>(faces.size()), faces.data(), origin,
                                          direction, radians(w.texts[0])));
}

// The kernel shells inward for a positive thickness: the hollow's thickness is taken negated,
// so that the negative thickness callers pass for a wall inside shells inward.
int apply_hollow(const Form_Work& w)
{
    if (w.texts.size() != 1 || w.texts[0] == 0) return NX_status_bad_value;
    std::vector<int> faces;
    if (int status = target_faces(w, &faces)) return status;
    return form_status(kernel_shell_body(w.body.kernel_body, static_cast<int>(faces.size()),
                                         faces.data(), -w.texts[0] * w.scale, nullptr));
}

int apply_offset(const Form_Work& w)
{
    if (w.texts.size() != 1) return NX_status_bad_value;
    std::vector<int> faces;
    if (int status = target_faces(w, &faces)) return status;
    return form_status(
        kernel_offset_faces(static_cast<int>(faces.size()), faces.data(), w.texts[0] * w.scale));
}

// --- Flanges: the attachment face's region swept along its outward normal by the height and
// united with the body.

// The face's plane: a point on it and its outward unit normal (the surface's, turned when the
// face runs against it). NX_status_wrong_type for a face that is not planar.
int outward_plane(int face, double point[3], double normal[3])
{
    int surface = 0, reversed = 0, ifail = 0, type = 0, sense = 0;
    double r1 = 0, r2 = 0;
    IDSOFF(&face, &surface, &reversed, &ifail);
    if (ifail == 0) OUTSUR(&surface, &type, point, normal, &r1, &r2, &sense, &ifail);
    if (ifail != 0) return NX_status_kernel_failed;
    if (type != KI_surface_plane) return NX_status_wrong_type;
    const double turn = reversed == 1 ? -1 : 1;
    for (int k = 0; k < 3; ++k) normal[k] *= turn;
    return 0;
}

// Takes our labels off every face and edge of the kernel body: a tool's faces pass into the body
// it is united with, and must not stand for the faces they were copied from.
int unlabel(int body)
{
    int definition = 0;
    if (label_definition(&definition) != 0) return NX_status_kernel_failed;
    for (int kernel_class : {KI_class_face, KI_class_edge}) {
        std::vector<int> entities;
        if (kernel_topology(body, kernel_class, &entities) != 0) return NX_status_kernel_failed;
        for (int e : entities)
            if (write_label(definition, e, 0) != 0) return NX_status_kernel_failed;
    }
    return 0;
}

// A sheet of the face alone, holes and all: a copy of its body with every other face taken out.
int face_sheet(int body, int label, int* sheet)
{
    if (kernel_copy_body(body, sheet) != 0) return NX_status_kernel_failed;
    std::vector<int> faces, kept;
    int ifail = 0;
    if (kernel_topology(*sheet, KI_class_face, &faces) != 0 ||
        entities_by_label(*sheet, KI_class_face, {label}, &kept) != 0)
        ifail = NX_status_kernel_failed;
    for (size_t i = 0; ifail == 0 && i < faces.size(); ++i)
        if (faces[i] != kept[0]) PIERCE(&faces[i], &ifail);
    if (ifail == 0 && unlabel(*sheet) == 0) return 0;
    delete_kernel_entities({*sheet});
    return NX_status_form_failed;
}

// The flange's tool: the face alone swept out of the body along its outward normal.
int flange_tool(int body, int face, int label, double height, int* tool)
{
    double point[3], normal[3];
    if (int status = outward_plane(face, point, normal)) return status;
    int sheet = 0;
    if (int status = face_sheet(body, label, &sheet)) return status;
    const double vector[3] = {normal[0] * height, normal[1] * height, normal[2] * height};
    int laterals = 0, ifail = 0;
    SWEENT(&sheet, vector, &laterals, &ifail);
    delete_kernel_entities({laterals});
    int type = 0;
    if (ifail == 0) ENBYTY(&sheet, &type, &ifail);
    if (ifail != 0 || type != KI_body_solid) {
        delete_kernel_entities({sheet});
        return NX_status_form_failed;
    }
    *tool = sheet;
    return 0;
}

int apply_flange(const Form_Work& w)
{
    if (w.texts.size() != 1 || !(w.texts[0] > 0) || w.f.model.form_labels.size() != 1)
        return NX_status_bad_value;
    std::vector<int> faces;
    if (int status = target_faces(w, &faces)) return status;
    int tool = 0;
    if (int status = flange_tool(w.body.kernel_body, faces[0], w.f.model.form_labels[0],
                                 w.texts[0] * w.scale, &tool))
        return status;
    return combine_tool(w.part, w.f, w.body, tool, UF_POSITIVE);
}

} // namespace

bool nx::is_form_feature(const Object& f)
{
    return f.text == NX_FEATURE_BLEND || f.text == NX_FEATURE_CHAMFER ||
           f.text == NX_FEATURE_TAPER || f.text == NX_FEATURE_HOLLOW ||
           f.text == NX_FEATURE_OFFSET || f.text == NX_FEATURE_FLANGE;
}

int nx::apply_form_feature(Part& part, Object& f, const std::vector<double>& texts)
{
    Object* body = f.inputs.size() == 1 ? alive_object(store(), f.inputs[0]) : nullptr;
    if (body == nullptr || body->type != UF_solid_type || body->kernel_body == 0 ||
        f.model.form_labels.empty())
        return NX_status_bad_value;
    const Form_Work w{part, f, *body, texts, kernel_scale(part)};
    int status = NX_status_bad_value;
    if (f.text == NX_FEATURE_BLEND && f.values.empty() && texts.size() == 1)
        status = blend_constant(w, f.model.form_labels, texts[0]);
    else if (f.text == NX_FEATURE_BLEND && !f.values.empty())
        status = apply_edge_blend(w);
    else if (f.text == NX_FEATURE_CHAMFER)
        status = apply_chamfer(w);
    else if (f.text == NX_FEATURE_TAPER)
        status = apply_taper(w);
    else if (f.text == NX_FEATURE_HOLLOW)
        status = apply_hollow(w);
    else if (f.text == NX_FEATURE_OFFSET)
        status = apply_offset(w);
    else if (f.text == NX_FEATURE_FLANGE)
        status = apply_flange(w);
    if (status != 0) return status;
    f.reference = body->tag;
    mark_modified(store(), *body);
    return 0;
}
