// The fixtures that give a feature as data (nx_create_feature) of kind BLEND, FACE_BLEND or
// CHAMFER what a history reader asks back of it (blend_queries.cpp), each text checked against
// NX's expression buffer and every edge an edge of the feature's part.
#include "platform/nx/core/call.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_form_reading.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

using namespace nx;

namespace {

// The feature as data of the kind, or null with the call finished (NX_status_wrong_type for a
// made feature or another kind).
Object* data_feature(Call& c, tag_t feature, const char* kind)
{
    int status = 0;
    Object* f = alive_of_type(feature, UF_feature_type, &status);
    // A modelled feature is refused even when its kind matches, because the queries read a
    // modelled blend or chamfer from its own texts and values first.
    if (f != nullptr && (f->text != kind || f->model.modelled))
        f = nullptr, status = NX_status_wrong_type;
    // The call is finished here, so callers that get null return c.status() and must not finish it
    // again.
    if (f == nullptr) c.finish(status);
    return f;
}

// A text of at most NX_EXPRESSION_TEXT_MAX characters, never read further.
bool bounded_text(const char* text, std::string* out)
{
    if (text == nullptr) return false;
    // strnlen stops after NX_EXPRESSION_TEXT_SIZE characters, so a text without a terminator is
    // not read past that count and is then refused by its length.
    const size_t length = strnlen(text, static_cast<size_t>(NX_EXPRESSION_TEXT_SIZE));
    if (length > static_cast<size_t>(NX_EXPRESSION_TEXT_MAX)) return false;
    out->assign(text, length);
    return true;
}

// An edge of the part, alive or consumed by a feature (NULL_TAG when allowed): 0,
// NX_status_bad_tag or NX_status_wrong_type.
int part_edge(tag_t edge, tag_t part, bool none_allowed)
{
    if (edge == NULL_TAG && none_allowed) return 0;
    const Object* o = topology_as_made(store(), edge);
    // With no topology found, the second lookup picks the status: a tag that is not alive is a bad
    // tag, while a live object of another sort is a wrong type.
    if (o == nullptr)
        return alive_object(store(), edge) == nullptr ? NX_status_bad_tag : NX_status_wrong_type;
    return o->subtype == UF_solid_edge_subtype && o->part == part ? 0 : NX_status_wrong_type;
}

// Checks one edge entry while copying it. A refusal can leave *out partly filled, so the caller
// must drop it on any nonzero status.
int data_edge(const UF_MODL_edge_blend_edge_s& e, tag_t part, Blend_Edge* out)
{
    // A null points array is accepted only with a count of zero, which means an edge without
    // points of its own.
    if (e.point_count < 0 || (e.point_count > 0 && e.points == nullptr)) return NX_status_bad_value;
    if (const int status = part_edge(e.edge, part, false); status != 0) return status;
    // The cliff edge is optional, unlike the blend edge above, so NULL_TAG passes and is kept as
    // such.
    if (const int status = part_edge(e.cliff_edge, part, true); status != 0) return status;
    out->edge = e.edge;
    out->cliff_edge = e.cliff_edge;
    if (!expression_buffer_text(e.first_text, &out->first_text) ||
        !expression_buffer_text(e.second_text, &out->second_text))
        return NX_status_bad_value;
    for (int k = 0; k < e.point_count; ++k) {
        Blend_Point p;
        p.parameter = e.points[k].parameter;
        // The parameter runs from 0 to 1 with both ends allowed: 0.5 passes and 1.2 is refused.
        // The negated form refuses NaN as well.
        if (!(p.parameter >= 0 && p.parameter <= 1) ||
            !expression_buffer_text(e.points[k].radius, &p.radius))
            return NX_status_bad_value;
        out->points.push_back(std::move(p));
    }
    return 0;
}

// The whole edge blend data, checked; 0 or the status refusing it.
int data_edge_blend(const UF_MODL_edge_blend_data_s& data, tag_t part, Form_Data* out)
{
    if (data.edge_count < 0 || (data.edge_count > 0 && data.edges == nullptr) ||
        !std::isfinite(data.tolerance) ||
        !expression_buffer_text(data.default_radius, &out->radius))
        return NX_status_bad_value;
    // The queries answer NX_status_not_found for a feature as data until this mark is set.
    out->kept = true;
    out->flag = data.flag;
    // The order must match the one in hand_out_edge_blend, which writes the options back by index.
    const char options[NX_EDGE_BLEND_OPTION_COUNT] = {data.option_1, data.option_2, data.option_3,
                                                      data.option_4, data.option_5};
    std::copy(std::begin(options), std::end(options), out->options);
    out->tolerance = data.tolerance;
    for (int i = 0; i < data.edge_count; ++i) {
        Blend_Edge e;
        if (const int status = data_edge(data.edges[i], part, &e); status != 0) return status;
        out->edges.push_back(std::move(e));
    }
    return 0;
}

} // namespace

int nx_set_edge_blend_data(tag_t feature, const UF_MODL_edge_blend_data_s* data)
{
    Call c("nx_set_edge_blend_data");
    c.in_tag("feature", feature);
    // The count is journalled before the null check below, so this line needs its own test of the
    // pointer.
    if (data != nullptr) c.in("edge_count", data->edge_count);
    if (!c.proceed()) return c.status();
    if (data == nullptr) return c.finish(NX_status_null_argument);
    Object* f = data_feature(c, feature, NX_FEATURE_BLEND);
    if (f == nullptr) return c.status();
    // The data is built in a local and moved in only once all of it has passed, so a refused call
    // leaves the feature's earlier data untouched. On success everything kept before is replaced.
    Form_Data kept;
    if (const int status = data_edge_blend(*data, f->part, &kept); status != 0)
        return c.finish(status);
    f->form_data = std::move(kept);
    mark_modified(store(), *f);
    return c.finish(0);
}

int nx_set_face_blend_data(tag_t feature, const char* radius)
{
    Call c("nx_set_face_blend_data");
    c.in_tag("feature", feature);
    if (!c.proceed()) return c.status();
    if (radius == nullptr) return c.finish(NX_status_null_argument);
    Object* f = data_feature(c, feature, NX_FEATURE_FACE_BLEND);
    if (f == nullptr) return c.status();
    Form_Data kept;
    if (!bounded_text(radius, &kept.radius)) return c.finish(NX_status_bad_value);
    // Only the radius is kept; the face count a query returns is counted from the feature's
    // reference parents.
    kept.kept = true;
    f->form_data = std::move(kept);
    mark_modified(store(), *f);
    return c.finish(0);
}

int nx_set_chamfer_data(tag_t feature, int subtype, const char* offset1, const char* offset2,
                        const char* angle)
{
    Call c("nx_set_chamfer_data");
    c.in_tag("feature", feature).in("subtype", subtype);
    if (!c.proceed()) return c.status();
    if (offset1 == nullptr || offset2 == nullptr || angle == nullptr)
        return c.finish(NX_status_null_argument);
    Object* f = data_feature(c, feature, NX_FEATURE_CHAMFER);
    if (f == nullptr) return c.status();
    // The range test relies on the chamfer subtypes being numbered in a row between these two
    // constants.
    if (subtype < NX_CHAMFER_SINGLE_OFFSET || subtype > NX_CHAMFER_OFFSET_ANGLE)
        return c.finish(NX_status_bad_value);
    Form_Data kept;
    // The array order is the order in which UF_MODL_ask_chamfer_parms hands the texts back. All
    // three must be given whatever the subtype, though an empty text passes.
    const char* given[NX_CHAMFER_TEXT_COUNT] = {offset1, offset2, angle};
    for (int k = 0; k < NX_CHAMFER_TEXT_COUNT; ++k)
        if (!bounded_text(given[k], &kept.chamfer_texts[k])) return c.finish(NX_status_bad_value);
    kept.kept = true;
    kept.subtype = subtype;
    f->form_data = std::move(kept);
    mark_modified(store(), *f);
    return c.finish(0);
}
