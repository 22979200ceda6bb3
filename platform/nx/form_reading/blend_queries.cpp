// The parameters of blends, face blends and chamfers as a history reader asks them: a made
// feature's from what applies it (its texts, values and reference parents) with what it kept
// beside (Form_Data), a feature as data's from its fixture (blend_data.cpp).
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/features/feature_references.h"
#include "platform/nx/features/modelling.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_form_reading.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/objects/access.h"

#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <vector>

using namespace nx;

namespace {

bool is_edge(const Object* o)
{
    return o != nullptr && is_topology(*o) && o->subtype == UF_solid_edge_subtype;
}

// The made blend's edges: its blend edge reference parents in order (an edge it consumed keeps
// its tag), or, when they are not one a target (a fixture gave it other parents), each target's
// edge of its body by label; NULL_TAG for one its body no longer holds.
std::vector<tag_t> made_blend_edges(const Object& f)
{
    const Reference_Text* row = reference_text(NX_FEATURE_BLEND, Reference_Role::blend_edge);
    std::vector<tag_t> edges;
    for (const Feature_Parent& p : f.parents)
        if (row != nullptr && p.description.starts_with(row->text) &&
            is_edge(find_object(store(), p.parent)))
            edges.push_back(p.parent);
    if (edges.size() == f.model.form_labels.size()) return edges;
    edges.assign(f.model.form_labels.size(), NULL_TAG);
    const Object* body = f.inputs.empty() ? nullptr : find_object(store(), f.inputs[0]);
    for (size_t i = 0; body != nullptr && i < edges.size(); ++i)
        for (tag_t t : body->links)
            if (const Object* o = topology_as_made(store(), t);
                is_edge(o) && o->label == f.model.form_labels[i])
                edges[i] = t;
    return edges;
}

// A made edge blend's radius points: per edge its point count then their parameters among the
// values, one radius text each after the default radius. False when they do not fit.
bool take_points(const Object& f, size_t* value, size_t* text, Blend_Edge* out)
{
    const std::vector<double>& v = f.values;
    const std::vector<std::string>& t = f.model.texts;
    if (v.empty()) return true; // one radius over every edge
    if (*value >= v.size() || !(v[*value] >= 0) || v[*value] > static_cast<double>(v.size()))
        return false;
    const auto count = static_cast<size_t>(v[(*value)++]);
    if (count > v.size() - *value || *text > t.size() || count > t.size() - *text) return false;
    for (size_t k = 0; k < count; ++k) out->points.push_back({t[(*text)++], v[(*value)++]});
    return true;
}

// The edge blend data of a made blend: its default radius text, its edges with their points,
// and what UF_MODL_create_edge_blend kept.
int made_edge_blend(const Object& f, Form_Data* view)
{
    if (f.model.texts.empty()) return NX_status_not_found;
    const Form_Data& kept = f.form_data;
    if (kept.kept) *view = kept;
    view->radius = f.model.texts[0];
    view->edges.clear();
    const std::vector<tag_t> parents = made_blend_edges(f);
    size_t value = 0, text = 1;
    for (size_t i = 0; i < f.model.form_labels.size(); ++i) {
        Blend_Edge e;
        if (kept.kept && i < kept.edges.size()) e = kept.edges[i];
        e.edge = i < parents.size() ? parents[i] : NULL_TAG;
        e.points.clear();
        if (!take_points(f, &value, &text, &e)) return NX_status_not_found;
        view->edges.push_back(std::move(e));
    }
    return 0;
}

// The text into NX's buffer; false when it does not fit (never written past its end).
bool to_buffer(const std::string& text, char (&buffer)[NX_EXPRESSION_TEXT_SIZE])
{
    if (!fits_expression_buffer(text)) return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

void free_edges(UF_MODL_edge_blend_edge_s* edges, size_t count)
{
    if (edges == nullptr) return;
    for (size_t i = 0; i < count; ++i) release(edges[i].points);
    release(edges);
}

// One edge entry, its points from the one allocator. 0, NX_status_bad_value (a text that does
// not fit) or NX_status_no_memory.
int fill_edge(const Blend_Edge& e, UF_MODL_edge_blend_edge_s* out)
{
    out->edge = e.edge;
    out->cliff_edge = e.cliff_edge;
    if (!to_buffer(e.first_text, out->first_text) || !to_buffer(e.second_text, out->second_text))
        return NX_status_bad_value;
    if (e.points.empty()) return 0;
    void* block = allocate(sizeof(UF_MODL_edge_blend_point_s) * e.points.size());
    if (block == nullptr) return NX_status_no_memory;
    auto* points = static_cast<UF_MODL_edge_blend_point_s*>(block);
    for (size_t k = 0; k < e.points.size(); ++k) new (&points[k]) UF_MODL_edge_blend_point_s{};
    out->points = points;
    out->point_count = static_cast<int>(e.points.size());
    for (size_t k = 0; k < e.points.size(); ++k) {
        if (!to_buffer(e.points[k].radius, points[k].radius)) return NX_status_bad_value;
        points[k].parameter = e.points[k].parameter;
    }
    return 0;
}

// The data into NX's struct, all or nothing handed out.
int hand_out_edge_blend(const Form_Data& view, UF_MODL_edge_blend_data_s* data)
{
    data->flag = view.flag;
    char* options[NX_EDGE_BLEND_OPTION_COUNT] = {&data->option_1, &data->option_2, &data->option_3,
                                                 &data->option_4, &data->option_5};
    for (int k = 0; k < NX_EDGE_BLEND_OPTION_COUNT; ++k)
        *options[k] = static_cast<char>(view.options[k]);
    data->tolerance = view.tolerance;
    if (!to_buffer(view.radius, data->default_radius)) return NX_status_bad_value;
    const size_t n = view.edges.size();
    if (n == 0) return 0;
    void* block = allocate(sizeof(UF_MODL_edge_blend_edge_s) * n);
    if (block == nullptr) return NX_status_no_memory;
    auto* edges = static_cast<UF_MODL_edge_blend_edge_s*>(block);
    for (size_t i = 0; i < n; ++i) new (&edges[i]) UF_MODL_edge_blend_edge_s{};
    for (size_t i = 0; i < n; ++i)
        if (const int status = fill_edge(view.edges[i], &edges[i]); status != 0) {
            free_edges(edges, n);
            return status;
        }
    data->edges = edges;
    data->edge_count = static_cast<int>(n);
    return 0;
}

// The alive feature of the kind, or null with the call finished (NX_status_wrong_type for one of
// another kind).
const Object* feature_of_kind(Call& c, tag_t feature, const char* kind)
{
    int status = 0;
    const Object* f = alive_of_type(feature, UF_feature_type, &status);
    if (f != nullptr && f->text != kind) f = nullptr, status = NX_status_wrong_type;
    if (f == nullptr) c.finish(status);
    return f;
}

// The faces a face blend joins as its reference parents list them: a face, or the faces of a
// face container, each count (consumed faces too).
int face_parent_count(const Object& f)
{
    int count = 0;
    for (const Feature_Parent& p : f.parents) {
        const Object* o = find_object(store(), p.parent);
        if (o == nullptr) continue;
        if (is_topology(*o) && o->subtype == UF_solid_face_subtype) ++count;
        if (o->type == UF_smart_container_type && o->subtype == NX_SMART_FACE_CONTAINER)
            count += static_cast<int>(o->links.size());
    }
    return count;
}

// A made chamfer's texts: those its subtype applies as their expressions read now, the others
// as given.
void made_chamfer_texts(const Object& f, int subtype, std::vector<std::string>* texts)
{
    const Form_Data& kept = f.form_data;
    for (int k = 0; k < NX_CHAMFER_TEXT_COUNT; ++k)
        texts->push_back(kept.kept ? kept.chamfer_texts[k] : std::string());
    // The places of offset 1, offset 2 and the angle among the three texts.
    constexpr size_t offset1 = 0, offset2 = 1, angle = 2;
    const size_t used[] = {offset1, subtype == NX_CHAMFER_OFFSET_ANGLE ? angle : offset2};
    const size_t applied = f.model.texts.size();
    for (size_t j = 0; j < applied && j < std::size(used); ++j)
        (*texts)[used[j]] = parameter_text(f, f.model.texts[j]);
}

} // namespace

int UF_MODL_ask_blend_parms(tag_t feature, int edit, char** radius)
{
    Call c("UF_MODL_ask_blend_parms");
    c.in_tag("feature", feature).in("edit", edit);
    if (!c.proceed()) return c.status();
    if (radius == nullptr) return c.finish(NX_status_null_argument);
    *radius = nullptr;
    const Object* f = feature_of_kind(c, feature, NX_FEATURE_BLEND);
    if (f == nullptr) return c.status();
    if (edit != NX_PARMS_EDIT) return c.finish(NX_status_bad_value);
    std::string text;
    if (f->model.modelled && !f->model.texts.empty())
        text = parameter_text(*f, f->model.texts[0]);
    else if (!f->model.modelled && f->form_data.kept)
        text = f->form_data.radius;
    else
        return c.finish(NX_status_not_found);
    char** outs[] = {radius};
    return c.finish(hand_out_texts(c, {text}, outs));
}

int UF_MODL_ask_edge_blend(tag_t feature, UF_MODL_edge_blend_data_s* data)
{
    Call c("UF_MODL_ask_edge_blend");
    c.in_tag("feature", feature);
    if (!c.proceed()) return c.status();
    if (data == nullptr) return c.finish(NX_status_null_argument);
    *data = UF_MODL_edge_blend_data_s{};
    const Object* f = feature_of_kind(c, feature, NX_FEATURE_BLEND);
    if (f == nullptr) return c.status();
    Form_Data view;
    int status = 0;
    if (f->model.modelled)
        status = made_edge_blend(*f, &view);
    else if (f->form_data.kept)
        view = f->form_data;
    else
        status = NX_status_not_found;
    if (status == 0) status = hand_out_edge_blend(view, data);
    if (status != 0) return c.finish(status);
    c.out("edge_count", data->edge_count);
    return c.finish(0);
}

int UF_MODL_ask_blend_face_data(tag_t feature, UF_MODL_blend_face_data_s* data,
                                UF_MODL_blend_face_limits_s* limits)
{
    Call c("UF_MODL_ask_blend_face_data");
    c.in_tag("feature", feature);
    if (!c.proceed()) return c.status();
    if (data == nullptr || limits == nullptr) return c.finish(NX_status_null_argument);
    *data = UF_MODL_blend_face_data_s{};
    *limits = UF_MODL_blend_face_limits_s{};
    const Object* f = feature_of_kind(c, feature, NX_FEATURE_FACE_BLEND);
    if (f == nullptr) return c.status();
    if (!f->form_data.kept) return c.finish(NX_status_not_found);
    char** outs[] = {&data->radius};
    if (const int status = hand_out_texts(c, {f->form_data.radius}, outs); status != 0)
        return c.finish(status);
    data->face_count = face_parent_count(*f);
    c.out("face_count", data->face_count);
    return c.finish(0);
}

int UF_MODL_ask_chamfer_parms(tag_t feature, int edit, int* subtype, char** offset1, char** offset2,
                              char** angle)
{
    Call c("UF_MODL_ask_chamfer_parms");
    c.in_tag("feature", feature).in("edit", edit);
    if (!c.proceed()) return c.status();
    if (subtype == nullptr || offset1 == nullptr || offset2 == nullptr || angle == nullptr)
        return c.finish(NX_status_null_argument);
    *subtype = 0;
    *offset1 = *offset2 = *angle = nullptr;
    const Object* f = feature_of_kind(c, feature, NX_FEATURE_CHAMFER);
    if (f == nullptr) return c.status();
    if (edit != NX_PARMS_EDIT) return c.finish(NX_status_bad_value);
    std::vector<std::string> texts;
    int kind = 0;
    if (f->model.modelled && f->values.size() == 1) {
        kind = static_cast<int>(f->values[0]);
        made_chamfer_texts(*f, kind, &texts);
    } else if (!f->model.modelled && f->form_data.kept) {
        kind = f->form_data.subtype;
        texts.assign(std::begin(f->form_data.chamfer_texts), std::end(f->form_data.chamfer_texts));
    } else {
        return c.finish(NX_status_not_found);
    }
    char** outs[] = {offset1, offset2, angle};
    if (const int status = hand_out_texts(c, texts, outs); status != 0) return c.finish(status);
    *subtype = kind;
    c.out("subtype", kind);
    return c.finish(0);
}
