// Form features on the edges and faces of one solid body of the work part: the active body,
// face types, the faces a feature made, blends, chamfers, tapers, hollows and face offsets. Each
// form feature keeps its body, the labels of the edges or faces it works on and its texts, and
// is applied by form_kernel.cpp when made and at a replay.
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/bodies/body_topology.h"
#include "platform/nx/bodies/object_lists.h"
#include "platform/nx/core/call.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/features/feature_references.h"
#include "platform/nx/features/model_kernel.h"
#include "platform/nx/features/modelling.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_body_features.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace nx;

namespace {

// Every surface but the three named shares NX_FACE_OTHER. A failed lookup (0) is turned into an
// error by UF_MODL_ask_face_type before it gets here, so it is not mistaken for such a face.
int face_type_of_surface(int surface_type)
{
    switch (surface_type) {
    case KI_surface_plane: return UF_MODL_PLANAR_FACE;
    case KI_surface_cylinder: return UF_MODL_CYLINDRICAL_FACE;
    case KI_surface_cone: return UF_MODL_CONICAL_FACE;
    default: return NX_FACE_OTHER;
    }
}

// What a form feature works on: its body and the labels of its edges or faces, in order.
struct Form_Target {
    Object* body = nullptr;
    // Position k here and in items stands for the same edge or face. The kernel work finds its
    // entities again by these labels; items serve to record the references.
    std::vector<int> labels;
    std::vector<tag_t> items; // the edges or faces, as given
};

// Each item an alive edge (face) object of one solid body of the work part, labelled, once.
int take_target(const std::vector<tag_t>& items, Topology kind, Form_Target* target)
{
    for (tag_t t : items) {
        const Object* o = alive_object(store(), t);
        if (o == nullptr) return NX_status_bad_tag;
        // A label below 1 is refused because 0 stands for an edge or face without a label, which
        // the kernel work could not find again.
        if (!is_topology(*o) || o->subtype != static_cast<int>(kind) || o->label < 1 ||
            o->part != store().work_part)
            return NX_status_wrong_type;
        Object* body = body_of_topology(*o);
        if (body == nullptr || !is_solid_body(*body)) return NX_status_wrong_type;
        // The first item sets the body, and every later one must lie on that same body.
        if (target->body != nullptr && target->body != body) return NX_status_bad_value;
        target->body = body;
        // Comparing labels is enough to find a repeated item, as all items so far lie on one body.
        // An edge given twice is refused, not merged.
        if (std::find(target->labels.begin(), target->labels.end(), o->label) !=
            target->labels.end())
            return NX_status_bad_value;
        target->labels.push_back(o->label);
        target->items.push_back(t);
    }
    // The body is still null here only when the list was empty, which is refused as a bad value.
    return target->body == nullptr ? NX_status_bad_value : 0;
}

int list_target(uf_list_p_t list, Topology kind, Form_Target* target)
{
    std::vector<tag_t> items;
    if (int status = object_list_items(list, &items)) return status;
    return take_target(items, kind, target);
}

// The form feature of the kind made on the target from the texts and values, applied; its tag
// or NULL_TAG with *status (nothing left behind).
tag_t make_form(const char* kind, const Form_Target& target, std::vector<std::string> texts,
                std::vector<double> values, int* status)
{
    Part* part = work_part(store());
    if (part == nullptr) return *status = NX_status_no_work_part, NULL_TAG;
    Object* f = add_object(store(), *part, UF_feature_type, NX_feature_subtype);
    if (f == nullptr) return *status = NX_status_tags_exhausted, NULL_TAG;
    f->text = kind;
    // apply_form_feature takes its body from here and refuses a feature with any other number of
    // inputs than one.
    f->inputs = {target.body->tag};
    f->values = std::move(values);
    f->model.texts = std::move(texts);
    f->model.form_labels = target.labels;
    add_body_parent(*part, *f, target.body->tag);
    // form_face stands for the kinds not named below, such as the taper and the face offset.
    Reference_Role role = Reference_Role::form_face;
    if (f->text == NX_FEATURE_BLEND) role = Reference_Role::blend_edge;
    if (f->text == NX_FEATURE_CHAMFER) role = Reference_Role::chamfer_edge;
    if (f->text == NX_FEATURE_HOLLOW) role = Reference_Role::pierced_face;
    for (tag_t t : target.items) add_reference(*f, role, t);
    // Applies the feature, so the inputs, values, texts and labels that apply_form_feature reads
    // must all be set before this line.
    if ((*status = make_feature_with_texts(*part, *f)) != 0) return NULL_TAG;
    return f->tag;
}

// The ending of a call that makes a form feature.
int finish_form(Call& c, tag_t made, int status, tag_t* feature)
{
    // The callers have set *feature to NULL_TAG by now, and a failure leaves it so.
    if (status != 0) return c.finish(status);
    *feature = made;
    c.out_tag("feature", made);
    return c.finish(0);
}

} // namespace

Object* nx::active_body(const Part& part)
{
    // The part keeps only a tag, so it is checked at each read: a body deleted, or no longer a
    // solid, since it was made active answers null.
    Object* body = alive_object(store(), part.active_body);
    return body != nullptr && body->part == part.tag && is_solid_body(*body) ? body : nullptr;
}

int UF_MODL_active_part(tag_t body, int flag)
{
    Call c("UF_MODL_active_part");
    c.in_tag("body", body).in("flag", flag);
    if (!c.proceed()) return c.status();
    if (flag != NX_ACTIVE_PART_BODY) return c.finish(NX_status_bad_value);
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    int status = 0;
    const Object* o = alive(body, &status);
    if (o == nullptr) return c.finish(status);
    if (!is_solid_body(*o) || o->part != part->tag) return c.finish(NX_status_wrong_type);
    part->active_body = body;
    return c.finish(0);
}

bool nx::is_solid_body(const Object& o)
{
    // A kernel tag of 0 is sorted out before the kernel is asked. The object's type alone does not
    // settle the matter: a body that the kernel holds as a sheet fails the last test.
    if (o.type != UF_solid_type || o.subtype != UF_solid_body_subtype || o.kernel_body == 0)
        return false;
    int type = 0, ifail = 0;
    ENBYTY(&o.kernel_body, &type, &ifail);
    return ifail == 0 && type == KI_body_solid;
}

// Goes from the face to its surface and takes the surface's type from the third entry that ENENTY
// fills. The answer 0 stands both for a face without a kernel entity and for a kernel failure.
int nx::face_surface_type(const Object& face)
{
    const int kernel_face = kernel_entity_of(face);
    int surface = 0, sense = 0, ifail = 0, ntypes = 0, types[3] = {0, 0, 0};
    if (kernel_face == 0) return 0;
    IDSOFF(&kernel_face, &surface, &sense, &ifail);
    if (ifail == 0) ENENTY(&surface, &ntypes, types, &ifail);
    return ifail == 0 ? types[2] : 0;
}

int UF_MODL_ask_face_type(tag_t face, int* type)
{
    Call c("UF_MODL_ask_face_type");
    c.in_tag("face", face);
    if (!c.proceed()) return c.status();
    if (type == nullptr) return c.finish(NX_status_null_argument);
    *type = NX_FACE_OTHER;
    int status = 0;
    const Object* o = alive(face, &status);
    if (o == nullptr) return c.finish(status);
    if (!is_topology(*o) || o->subtype != UF_solid_face_subtype)
        return c.finish(NX_status_wrong_type);
    // Tested apart because face_surface_type answers 0 for this case and for a kernel failure
    // alike, and the two have different statuses.
    if (kernel_entity_of(*o) == 0) return c.finish(NX_status_no_kernel_entity);
    const int surface_type = face_surface_type(*o);
    if (surface_type == 0) return c.finish(NX_status_kernel_failed);
    *type = face_type_of_surface(surface_type);
    c.out("type", *type);
    return c.finish(0);
}

int UF_MODL_ask_feat_faces(tag_t feature, uf_list_s** faces)
{
    Call c("UF_MODL_ask_feat_faces");
    c.in_tag("feature", feature);
    if (!c.proceed()) return c.status();
    if (faces == nullptr) return c.finish(NX_status_null_argument);
    *faces = nullptr;
    int status = 0;
    const Object* f = alive_of_type(feature, UF_feature_type, &status);
    if (f == nullptr) return c.finish(status);
    std::vector<tag_t> made;
    Object* body = alive_object(store(), f->reference);
    // A feature read as a body made all of its body; the others the faces they labelled.
    const bool whole = !f->model.modelled && nx_feature_makes_body_whole(f->text);
    // A feature whose body is gone, or that labelled no faces, ends with a count of 0 and status
    // 0, not with an error.
    if (body != nullptr && body->type == UF_solid_type && body->kernel_body != 0 &&
        (whole || !f->model.face_labels.empty())) {
        std::vector<tag_t> all;
        if ((status = body_topology_objects(*body, Topology::face, &all)) != 0)
            return c.finish(status);
        // The labels are looked for on the body as it is now, and the faces come in the body's
        // order. With labels 4 and 7 on a body whose faces are labelled 1, 7 and 9, only face 7 is
        // answered.
        const std::vector<int>& labels = f->model.face_labels;
        for (tag_t t : all)
            if (const Object* o = alive_object(store(), t);
                o != nullptr &&
                (whole || std::find(labels.begin(), labels.end(), o->label) != labels.end()))
                made.push_back(t);
    }
    *faces = new_object_list(made);
    c.out("count", static_cast<int>(made.size()));
    return c.finish(0);
}

int UF_MODL_create_blend(char* radius, uf_list_s* edges, int smooth_overflow, int cliff_overflow,
                         int notch_overflow, double vrb_tolerance, tag_t* feature)
{
    Call c("UF_MODL_create_blend");
    c.in_text("radius", radius).in("smooth", smooth_overflow).in("cliff", cliff_overflow);
    c.in("notch", notch_overflow).in("tolerance", vrb_tolerance);
    if (!c.proceed()) return c.status();
    if (radius == nullptr || feature == nullptr) return c.finish(NX_status_null_argument);
    *feature = NULL_TAG;
    Form_Target target;
    int status = list_target(edges, Topology::edge, &target);
    if (status != 0) return c.finish(status);
    // The empty values list makes apply_form_feature blend all edges at one radius.
    // UF_MODL_create_edge_blend shares the kind, but its list holds at least one point count,
    // which leads to apply_edge_blend instead.
    const tag_t made = make_form(NX_FEATURE_BLEND, target, {radius}, {}, &status);
    return finish_form(c, made, status, feature);
}

namespace {

// The edge blend's edges, texts (the default radius, then every point's radius in order) and
// values (per edge its point count, then its points' parameters).
int edge_blend_request(const UF_MODL_edge_blend_data_s& data, Form_Target* target,
                       std::vector<std::string>* texts, std::vector<double>* values)
{
    // With default radius "5", a first edge without points and a second with radius "2" at 0 and
    // "4" at 1, the texts become 5, 2, 4 and the values 0, 2, 0, 1. apply_edge_blend walks both
    // lists in this order and refuses them when they do not come out even, so the two functions
    // must change together.
    if (data.edge_count < 1 || data.edges == nullptr) return NX_status_bad_value;
    std::string text;
    if (!expression_buffer_text(data.default_radius, &text)) return NX_status_bad_value;
    texts->push_back(text);
    std::vector<tag_t> edges;
    for (int i = 0; i < data.edge_count; ++i) {
        const UF_MODL_edge_blend_edge_s& e = data.edges[i];
        if (e.point_count < 0 || (e.point_count > 0 && e.points == nullptr))
            return NX_status_bad_value;
        edges.push_back(e.edge);
        values->push_back(e.point_count);
        for (int k = 0; k < e.point_count; ++k) {
            const double t = e.points[k].parameter;
            // Written as a negation so that a NaN is refused too; both ends, 0 and 1, are allowed.
            // Points may come in any order, since blend_varying sorts them, but it refuses two at
            // the same parameter.
            if (!(t >= 0 && t <= 1) || !expression_buffer_text(e.points[k].radius, &text))
                return NX_status_bad_value;
            texts->push_back(text);
            values->push_back(t);
        }
    }
    return take_target(edges, Topology::edge, target);
}

// What the edge blend was made with that no replay uses, for readers that ask it back: the flag,
// options, tolerance and per edge its cliff edge (NULL_TAG, or an edge of the work part) and two
// texts (each ended within its buffer).
int kept_edge_blend(const UF_MODL_edge_blend_data_s& data, Form_Data* kept)
{
    kept->kept = true;
    kept->flag = data.flag;
    const char options[NX_EDGE_BLEND_OPTION_COUNT] = {data.option_1, data.option_2, data.option_3,
                                                      data.option_4, data.option_5};
    std::copy(std::begin(options), std::end(options), kept->options);
    kept->tolerance = data.tolerance;
    // Relies on edge_blend_request having checked the edge count and array, so it must run after
    // it. Entry i of the kept edges belongs to edge i of the request.
    for (int i = 0; i < data.edge_count; ++i) {
        const UF_MODL_edge_blend_edge_s& e = data.edges[i];
        Blend_Edge edge;
        if (!expression_buffer_text(e.first_text, &edge.first_text) ||
            !expression_buffer_text(e.second_text, &edge.second_text))
            return NX_status_bad_value;
        // The cliff edge is optional. It must be an edge of the work part, but it is not required
        // to lie on the blended body.
        if (e.cliff_edge != NULL_TAG) {
            const Object* cliff = alive_object(store(), e.cliff_edge);
            if (cliff == nullptr) return NX_status_bad_tag;
            if (!is_topology(*cliff) || cliff->subtype != UF_solid_edge_subtype ||
                cliff->part != store().work_part)
                return NX_status_wrong_type;
        }
        edge.cliff_edge = e.cliff_edge;
        kept->edges.push_back(std::move(edge));
    }
    return 0;
}

void journal_edge_blend(Call& c, const UF_MODL_edge_blend_data_s* data)
{
    // Runs before the public call's own null test, so a null request has to be let through here.
    if (data == nullptr) return;
    c.in("flag", data->flag).in("option_1", data->option_1).in("option_2", data->option_2);
    c.in("tolerance", data->tolerance).in("option_3", data->option_3);
    c.in("option_4", data->option_4).in("option_5", data->option_5);
    c.in("edge_count", data->edge_count);
}

} // namespace

int UF_MODL_create_edge_blend(const UF_MODL_edge_blend_data_s* data, tag_t* feature)
{
    Call c("UF_MODL_create_edge_blend");
    journal_edge_blend(c, data);
    if (!c.proceed()) return c.status();
    if (data == nullptr || feature == nullptr) return c.finish(NX_status_null_argument);
    *feature = NULL_TAG;
    Form_Target target;
    std::vector<std::string> texts;
    std::vector<double> values;
    int status = edge_blend_request(*data, &target, &texts, &values);
    Form_Data kept;
    // Done before make_form, so a bad cliff edge or text ends the call with no feature made.
    if (status == 0) status = kept_edge_blend(*data, &kept);
    if (status != 0) return c.finish(status);
    const tag_t made = make_form(NX_FEATURE_BLEND, target, texts, values, &status);
    // Attached once the feature is made, as apply_form_feature does not read it. After a failure
    // made is NULL_TAG and there is no feature to attach it to.
    if (Object* f = alive_object(store(), made)) f->form_data = std::move(kept);
    return finish_form(c, made, status, feature);
}

int UF_MODL_create_chamfer(int subtype, char* offset1, char* offset2, char* angle, uf_list_s* edges,
                           tag_t* feature)
{
    Call c("UF_MODL_create_chamfer");
    c.in("subtype", subtype).in_text("offset1", offset1).in_text("offset2", offset2);
    c.in_text("angle", angle);
    if (!c.proceed()) return c.status();
    if (offset1 == nullptr || offset2 == nullptr || angle == nullptr || feature == nullptr)
        return c.finish(NX_status_null_argument);
    *feature = NULL_TAG;
    // Every text is answered back as given, so each must fit NX's expression buffer.
    Form_Data kept;
    kept.kept = true;
    kept.subtype = subtype;
    const char* given[NX_CHAMFER_TEXT_COUNT] = {offset1, offset2, angle};
    for (int k = 0; k < NX_CHAMFER_TEXT_COUNT; ++k) {
        // A text of exactly NX_EXPRESSION_TEXT_MAX characters passes. One that is too long refuses
        // the call even when the subtype has no use for it.
        if (std::strlen(given[k]) > static_cast<size_t>(NX_EXPRESSION_TEXT_MAX))
            return c.finish(NX_status_bad_value);
        kept.chamfer_texts[k] = given[k];
    }
    // Only the texts the subtype uses are applied: an unused one makes no expression.
    std::vector<std::string> texts;
    // For an offset and angle given as "3", "4" and "45", the applied texts are 3 and 45 while all
    // three are kept. The second text is thus an offset or an angle depending on the subtype, and
    // apply_chamfer expects one text for a single offset and two otherwise.
    if (subtype == NX_CHAMFER_SINGLE_OFFSET)
        texts = {offset1};
    else if (subtype == NX_CHAMFER_DOUBLE_OFFSET)
        texts = {offset1, offset2};
    else if (subtype == NX_CHAMFER_OFFSET_ANGLE)
        texts = {offset1, angle};
    else
        return c.finish(NX_status_bad_value);
    Form_Target target;
    int status = list_target(edges, Topology::edge, &target);
    if (status != 0) return c.finish(status);
    // The subtype travels as the only value, so that a replay can tell what the second text means.
    const tag_t made = make_form(NX_FEATURE_CHAMFER, target, texts, {double(subtype)}, &status);
    if (Object* f = alive_object(store(), made)) f->form_data = std::move(kept);
    return finish_form(c, made, status, feature);
}

int UF_MODL_create_face_taper(double origin[3], double direction[3], char* angle, uf_list_s* faces,
                              tag_t* feature)
{
    Call c("UF_MODL_create_face_taper");
    c.in("origin", origin, origin == nullptr ? 0 : 3);
    c.in("direction", direction, direction == nullptr ? 0 : 3).in_text("angle", angle);
    if (!c.proceed()) return c.status();
    if (origin == nullptr || direction == nullptr || angle == nullptr || feature == nullptr)
        return c.finish(NX_status_null_argument);
    *feature = NULL_TAG;
    const double length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] +
                                    direction[2] * direction[2]);
    // The negated comparison refuses a zero direction and a NaN. The finite test also catches
    // squares that overflow: a component of 1e200 gives an infinite length, and dividing by it
    // would lose the direction.
    if (!(length > 0) || !std::isfinite(length) || !std::isfinite(origin[0]) ||
        !std::isfinite(origin[1]) || !std::isfinite(origin[2]))
        return c.finish(NX_status_bad_value);
    Form_Target target;
    int status = list_target(faces, Topology::face, &target);
    if (status != 0) return c.finish(status);
    // apply_taper reads exactly these six values in this order. The origin is stored unscaled and
    // multiplied by the kernel scale when applied; the direction is stored at unit length and not
    // scaled, so (0, 0, 2) is kept as (0, 0, 1).
    const std::vector<double> values = {origin[0],
                                        origin[1],
                                        origin[2],
                                        direction[0] / length,
                                        direction[1] / length,
                                        direction[2] / length};
    const tag_t made = make_form(NX_FEATURE_TAPER, target, {angle}, values, &status);
    return finish_form(c, made, status, feature);
}

namespace {

// A hollow or a face offset: one text, the faces.
int face_form(const char* name, const char* kind, char* text, uf_list_s* faces, tag_t* feature)
{
    Call c(name);
    c.in_text("value", text);
    if (!c.proceed()) return c.status();
    if (text == nullptr || feature == nullptr) return c.finish(NX_status_null_argument);
    *feature = NULL_TAG;
    Form_Target target;
    int status = list_target(faces, Topology::face, &target);
    if (status != 0) return c.finish(status);
    // The text's value is not judged here but when the feature is applied: a hollow of 0 is
    // refused there, and a face offset is passed on to the kernel whatever its value.
    const tag_t made = make_form(kind, target, {text}, {}, &status);
    return finish_form(c, made, status, feature);
}

} // namespace

// A thickness of "-2" reaches the kernel as 2 times the kernel scale, since apply_hollow negates
// it, and leaves a wall inside the body's old faces.
int UF_MODL_create_hollow(char* thickness, uf_list_s* faces, tag_t* feature)
{
    return face_form("UF_MODL_create_hollow", NX_FEATURE_HOLLOW, thickness, faces, feature);
}

// Unlike the hollow's thickness, the offset reaches the kernel with its sign unchanged.
int UF_MODL_create_face_offset(char* offset, uf_list_s* faces, tag_t* feature)
{
    return face_form("UF_MODL_create_face_offset", NX_FEATURE_OFFSET, offset, faces, feature);
}

// Takes the feature's effect out of the part by suppressing it and replaying the rest. On success
// the object itself stays in the store, alive and suppressed. The answer is also 0, with nothing
// done, for an object that is not a modelled form feature.
int nx::withdraw_form_feature(Part& part, Object& f)
{
    if (f.type != UF_feature_type || !f.model.modelled || !is_form_feature(f)) return 0;
    // Refused, before anything changes, while another feature in the history names this one as a
    // parent. The test stands ahead of the one for suppression, so a feature already suppressed
    // can still answer that it is in use.
    for (const Object* later : features_in_history(part))
        if (later != &f && std::find(later->model.parents.begin(), later->model.parents.end(),
                                     f.tag) != later->model.parents.end())
            return NX_status_in_use;
    if (f.suppressed) return 0;
    f.suppressed = true;
    const int status = replay_part(part);
    // If the rest cannot be rebuilt without the feature, the flag is put back and the part
    // replayed once more to restore it. The status answered is that of the first replay.
    if (status != 0) {
        f.suppressed = false;
        replay_part(part);
        return status;
    }
    // The expressions its texts made go with it, unless something else uses them: a feature
    // made again with the same "name=formula" texts makes them anew.
    f.status = NX_OBJ_DELETED;
    // The feature stands as deleted during this loop, so that its own use of an expression does
    // not keep that expression, and it is set alive again afterwards. Expressions already gone are
    // passed over.
    for (tag_t t : f.model.made_expressions)
        if (Object* e = alive_object(store(), t); e != nullptr && !expression_in_use(part, *e))
            e->status = NX_OBJ_DELETED;
    f.status = UF_OBJ_ALIVE;
    return 0;
}
