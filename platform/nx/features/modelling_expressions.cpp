// The revolution call, the expression calls the feature writers use (dissect, delete, edit, the
// update that replays), what a modelling feature keeps for readers, and the angle tolerance.
#include "platform/nx/bodies/object_lists.h"
#include "platform/nx/core/call.h"
#include "platform/nx/core/expression_parser.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/features/feature_references.h"
#include "platform/nx/features/model_kernel.h"
#include "platform/nx/features/modelling.h"
#include "platform/nx/features/sketch_model.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <set>

using namespace nx;

namespace {

// A sweep's profile from the list: alive curves of the work part, or one sketch of it, which
// stands as its feature (the sweep its child; its members the curves).
int revolution_curves(uf_list_p_t objects, std::vector<tag_t>* curves)
{
    int count = 0;
    // The list is checked to be a known one before it is walked, and an empty list is refused, so
    // the first item read below exists.
    if (!known_object_list(objects) || UF_MODL_ask_list_count(objects, &count) != 0 || count < 1)
        return NX_status_bad_value;
    tag_t first = NULL_TAG;
    UF_MODL_ask_list_item(objects, 0, &first);
    // A sketch is taken only as the sole item. In a longer list it falls through to the loop,
    // where its type is refused as no curve.
    if (const Object* s = alive_object(store(), first);
        count == 1 && s != nullptr && s->type == UF_sketch_type) {
        const Object* f = alive_object(store(), s->reference);
        // The sketch refers to its feature, and one without curves gives nothing to sweep. The
        // feature's tag is kept, not the curves' tags, so the input remains the sketch as a whole.
        if (s->part != store().work_part || f == nullptr || sketch_feature_curves(*f).empty())
            return NX_status_bad_value;
        curves->push_back(f->tag);
        return 0;
    }
    // The curves keep the list's order. On a refusal the vector may be partly filled, so callers
    // use it only after a status of 0.
    for (int i = 0; i < count; ++i) {
        tag_t t = NULL_TAG;
        UF_MODL_ask_list_item(objects, i, &t);
        const Object* o = alive_object(store(), t);
        if (o == nullptr || o->part != store().work_part ||
            (o->type != UF_line_type && o->type != UF_circle_type && o->type != UF_spline_type &&
             o->type != UF_conic_type))
            return NX_status_wrong_type;
        curves->push_back(t);
    }
    return 0;
}

bool texts_given(char* const* texts)
{
    return texts != nullptr && texts[0] && texts[1];
}

// The sweep made, as NX reports it: a script may say how many features (the one made, given
// that many times).
int report_features(Call& c, const Object& f, tag_t** features, int* count)
{
    // One feature is reported unless an injected answer says otherwise: a code of 3 gives the same
    // tag three times with a count of 3, and a negative code gives a count of 0.
    int reported = 1;
    if (const calls::Fault_Entry* e = c.injected();
        e != nullptr && e->kind == calls::Fault_Kind::answer)
        reported = e->code < 0 ? 0 : e->code;
    if (!hand_out_tags(std::vector<tag_t>(static_cast<size_t>(reported), f.tag), features))
        return NX_status_no_memory;
    *count = reported;
    c.out_tag("feature", f.tag).out("count", *count);
    return 0;
}

// The trim record taken into the feature: each face alive, of one solid body of the work part,
// labelled, once; the option matching the count. The body joins the inputs (last), its feature
// the parents, each face the reference parents (as NX lists a trim face, for the readers).
int take_trim(const UF_MODL_SWEEP_TRIM_object_s* trim, Object& f)
{
    // No trim record leaves the feature as it is. Otherwise f is filled step by step, so after a
    // refusal it may hold some faces already and the caller has to delete it.
    if (trim == nullptr) return 0;
    // Trimming through bodies is not taken: a record that carries any is refused, not silently
    // ignored.
    if (trim->trim_count < 0 || trim->thru_count != 0 || trim->thru_bodies != nullptr ||
        (trim->trim_count > 0 && trim->trim_objects == nullptr))
        return NX_status_bad_value;
    const int option = trim->trim_option;
    if ((option == NX_SWEEP_TRIM_TO_FACE && trim->trim_count != 1) ||
        (option == NX_SWEEP_TRIM_BETWEEN_FACES && trim->trim_count != 2) ||
        (option != NX_SWEEP_TRIM_NONE && option != NX_SWEEP_TRIM_TO_FACE &&
         option != NX_SWEEP_TRIM_BETWEEN_FACES))
        return NX_status_bad_value;
    tag_t body = NULL_TAG;
    for (int i = 0; i < trim->trim_count; ++i) {
        const Object* face = alive_object(store(), trim->trim_objects[i]);
        if (face == nullptr || face->type != UF_solid_type ||
            face->subtype != UF_solid_face_subtype || face->label < 1 ||
            face->part != store().work_part)
            return NX_status_wrong_type;
        // All faces must lie on one body, since only one body joins the inputs. The first face
        // sets it and each later one is compared with it.
        if (body != NULL_TAG && face->body != body) return NX_status_bad_value;
        body = face->body;
        // The labels are compared, so the same face given for both ends of a trim between faces is
        // refused.
        if (std::find(f.model.trim_labels.begin(), f.model.trim_labels.end(), face->label) !=
            f.model.trim_labels.end())
            return NX_status_bad_value;
        // Each face is recorded twice: by label for the feature's own work and by tag for the
        // readers of its references.
        f.model.trim_labels.push_back(face->label);
        add_reference(f, Reference_Role::trim_face, face->tag);
    }
    // With no faces body is still NULL_TAG, no object is found and the inputs stay the profile
    // alone.
    const Object* b = alive_object(store(), body);
    if (trim->trim_count > 0 && (b == nullptr || b->kernel_body == 0)) return NX_status_bad_value;
    // The body has to be the last input: UF_MODL_create_extrusion takes inputs.back() as the trim
    // body.
    if (b != nullptr) f.inputs.push_back(body);
    f.model.trim_option = option;
    return 0;
}

// The expression's value again from its formula, those it names first; false on a cycle.
bool revalue(const Part& part, Object& exp, std::set<tag_t>& busy, std::set<tag_t>& done)
{
    // The set done holds expressions already valued in this pass, busy those on the path being
    // followed. Meeting a busy one again is a cycle: with a=b+1 and b=a, valuing a asks for b,
    // which asks for a.
    if (done.count(exp.tag) != 0) return true;
    if (!busy.insert(exp.tag).second) return false;
    // A text without an equals sign is all formula, because npos + 1 wraps to 0.
    const size_t equals = exp.text.find('=');
    bool ok = true;
    // Each name is valued before it is used: for a=b+c, b=c*2, c=2, the formula of a gets b as 4
    // and c as 2, and comes to 6. An unknown name or a cycle below fails the whole chain.
    const Expression_Result r =
        evaluate_formula(exp.text.substr(equals + 1), [&](const std::string& n, double* v) {
            Object* e = part_expression(part, n);
            if (e == nullptr || !revalue(part, *e, busy, done)) return ok = false;
            *v = e->values[0];
            return true;
        });
    // The expression leaves the path whether it worked or not, so two formulas that both name c
    // are not mistaken for a cycle.
    busy.erase(exp.tag);
    if (!ok || !r.ok) return false;
    // The value is replaced in place and stays replaced if a later expression fails, so the caller
    // must keep the old values to go back to.
    exp.values = {r.value};
    done.insert(exp.tag);
    return true;
}

// Common frame of the feature readers: it opens the call, finds the live feature and finishes with
// the status fn returns. The readers test their pointers before coming here, so a null one is
// answered without a journal line.
template <typename Fn>
int feature_query(const char* name, tag_t feature, Fn fn)
{
    Call c(name);
    c.in_tag("feature", feature);
    if (!c.proceed()) return c.status();
    int status = 0;
    const Object* o = alive_of_type(feature, UF_feature_type, &status);
    if (o == nullptr) return c.finish(status);
    return c.finish(fn(*o));
}

} // namespace

int UF_MODL_create_revolution(uf_list_p_t objects, UF_MODL_SWEEP_TRIM_object_s* trim,
                              char* limits[2], char* offsets[2], double region_point[3],
                              logical region_specified, logical solid_creation,
                              double axis_point[3], double direction[3], UF_FEATURE_SIGN sign,
                              tag_t** features, int* count)
{
    Call c("UF_MODL_create_revolution");
    if (limits != nullptr && limits[0] != nullptr && limits[1] != nullptr)
        c.in_text("start", limits[0]).in_text("end", limits[1]);
    c.in("axis_point", axis_point, axis_point == nullptr ? 0 : 3);
    c.in("direction", direction, direction == nullptr ? 0 : 3).in("sign", sign);
    if (!c.proceed()) return c.status();
    if (limits == nullptr || offsets == nullptr || limits[0] == nullptr || limits[1] == nullptr ||
        offsets[0] == nullptr || offsets[1] == nullptr || axis_point == nullptr ||
        direction == nullptr || features == nullptr || count == nullptr)
        return c.finish(NX_status_null_argument);
    *features = nullptr;
    *count = 0;
    // The point has no use here, as a call that specifies a region is refused below.
    static_cast<void>(region_point);
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    const double length = std::hypot(direction[0], direction[1], direction[2]);
    // A revolution takes no trim, region or sign and is refused with any of them, so the feature
    // made below needs no target body.
    if (trim != nullptr || region_specified != 0 || sign != UF_NULLSIGN ||
        !finite_values(axis_point, 3) || !finite_values(direction, 3) || !(length > 0))
        return c.finish(NX_status_bad_value);
    std::vector<tag_t> curves;
    if (int status = revolution_curves(objects, &curves)) return c.finish(status);
    Object* f = add_object(store(), *part, UF_feature_type, NX_feature_subtype);
    if (f == nullptr) return c.finish(NX_status_tags_exhausted);
    f->text = NX_FEATURE_REVOLUTION;
    // The name carries the object's id, so a feature with id 12 ends in (12) and differs from the
    // other revolutions of its part.
    f->name = std::string(NX_REVOLUTION_NAME) + "(" + std::to_string(f->id) + ")";
    f->inputs = curves;
    // Values 0 to 2 are the axis point, 3 to 5 the unit direction and 6 is 1 for a solid, 0
    // otherwise. The length was tested above, so the division is defined.
    f->values = {axis_point[0],
                 axis_point[1],
                 axis_point[2],
                 direction[0] / length,
                 direction[1] / length,
                 direction[2] / length,
                 solid_creation ? 1.0 : 0.0};
    // The order is start, end, then the two offsets. Values are later read from the texts by
    // position, so it must not change.
    f->model.texts = {limits[0], limits[1], offsets[0], offsets[1]};
    if (int status = make_feature_with_texts(*part, *f)) return c.finish(status);
    return c.finish(report_features(c, *f, features, count));
}

int UF_MODL_create_extrusion(uf_list_s* objects, UF_MODL_SWEEP_TRIM_object_s* trim,
                             char* taper_angle, char* limits[2], char* offsets[2],
                             double region_point[3], logical region_specified,
                             logical solid_creation, double direction[3], UF_FEATURE_SIGN sign,
                             tag_t** features, int* count)
{
    Call c("UF_MODL_create_extrusion");
    c.in_text("taper", taper_angle);
    if (limits != nullptr && limits[0] != nullptr && limits[1] != nullptr)
        c.in_text("start", limits[0]).in_text("end", limits[1]);
    c.in("direction", direction, direction == nullptr ? 0 : 3).in("sign", sign);
    if (!c.proceed()) return c.status();
    if (taper_angle == nullptr || !texts_given(limits) || !texts_given(offsets) ||
        direction == nullptr || features == nullptr || count == nullptr)
        return c.finish(NX_status_null_argument);
    *features = nullptr;
    *count = 0;
    static_cast<void>(region_point);
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    const double length = std::hypot(direction[0], direction[1], direction[2]);
    // Unlike a revolution, an extrusion may have a sign and a trim; take_trim and the test after
    // it decide whether the two fit together.
    if (region_specified != 0 || sign < UF_NULLSIGN || sign > UF_UNSIGNED ||
        !finite_values(direction, 3) || !(length > 0))
        return c.finish(NX_status_bad_value);
    std::vector<tag_t> curves;
    if (int status = revolution_curves(objects, &curves)) return c.finish(status);
    Object* f = add_object(store(), *part, UF_feature_type, NX_feature_subtype);
    if (f == nullptr) return c.finish(NX_status_tags_exhausted);
    f->text = NX_FEATURE_EXTRUSION;
    f->name = std::string(NX_EXTRUSION_NAME) + "(" + std::to_string(f->id) + ")";
    f->inputs = curves;
    // There is no axis point here, so the direction sits at 0 to 2 and the solid flag at 3, not at
    // the places a revolution uses.
    f->values = {direction[0] / length, direction[1] / length, direction[2] / length,
                 solid_creation ? 1.0 : 0.0};
    f->model.sign = sign;
    // The taper goes last, so the first four texts have the same places as in a revolution.
    f->model.texts = {limits[0], limits[1], offsets[0], offsets[1], taper_angle};
    // The trim is written into the feature, so it can only be read once the object exists; that is
    // why refusals from here on must delete it.
    int status = take_trim(trim, *f);
    // A sign combines with the trim faces' body: without one there is nothing to combine with.
    if (status == 0 && sign != UF_NULLSIGN && f->model.trim_labels.empty())
        status = NX_status_bad_value;
    // With at least one label take_trim has put the body last in the inputs, so back() is the body
    // and not a profile curve.
    if (status == 0 && !f->model.trim_labels.empty()) add_body_parent(*part, *f, f->inputs.back());
    // prepare_texts runs only when trim and sign were accepted, so a refused call makes no
    // expressions. The three kinds of refusal share this one exit.
    if (status != 0 || (status = prepare_texts(*part, *f))) {
        f->status = NX_OBJ_DELETED;
        return c.finish(status);
    }
    // From here the helper itself deletes the feature on failure, so its status is not marked
    // again.
    if ((status = make_modelling_feature(*part, *f))) return c.finish(status);
    return c.finish(report_features(c, *f, features, count));
}

int UF_MODL_dissect_exp_string(const char* string, char** lhs, char** rhs, tag_t* exp)
{
    Call c("UF_MODL_dissect_exp_string");
    c.in_text("string", string);
    if (!c.proceed()) return c.status();
    if (string == nullptr || lhs == nullptr || rhs == nullptr || exp == nullptr)
        return c.finish(NX_status_null_argument);
    *lhs = *rhs = nullptr;
    *exp = NULL_TAG;
    // Blanks go first, so " p1 = 2 * 3 " is split into p1 and 2*3, while "5+1" has no name and is
    // all formula.
    const std::string plain = without_blanks(string);
    const size_t equals = plain.find('=');
    const std::string name = equals == std::string::npos ? "" : plain.substr(0, equals);
    const std::string formula = equals == std::string::npos ? plain : plain.substr(equals + 1);
    if ((equals != std::string::npos && !valid_expression_name(name)) || formula.empty() ||
        formula.find('=') != std::string::npos)
        return c.finish(NX_status_bad_value);
    if (!name.empty()) {
        // A name the part does not know is no error: the text is still split and exp stays
        // NULL_TAG.
        if (const Part* part = work_part(store()))
            if (const Object* e = part_expression(*part, name)) *exp = e->tag;
        if ((*lhs = allocate_text(name)) == nullptr) return c.finish(NX_status_no_memory);
    }
    // The left text is given back and its pointer cleared, so a failed call leaves the caller
    // nothing to free.
    if ((*rhs = allocate_text(formula)) == nullptr) {
        UF_free(*lhs);
        *lhs = nullptr;
        return c.finish(NX_status_no_memory);
    }
    c.out_text("lhs", *lhs).out_text("rhs", *rhs).out_tag("exp", *exp);
    return c.finish(0);
}

int UF_MODL_delete_exp(const char* name)
{
    Call c("UF_MODL_delete_exp");
    c.in_text("name", name);
    if (!c.proceed()) return c.status();
    if (name == nullptr) return c.finish(NX_status_null_argument);
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    Object* e = part_expression(*part, without_blanks(name));
    if (e == nullptr) return c.finish(NX_status_not_found);
    // Deleting an expression that a live feature or another formula names would leave that text
    // without a value, so it is refused.
    if (expression_in_use(*part, *e)) return c.finish(NX_status_expression_in_use);
    // The object stays in the part's list, only marked as deleted; part_expression finds live ones
    // only, so the name becomes free.
    e->status = NX_OBJ_DELETED;
    mark_modified(store(), *e);
    return c.finish(0);
}

int UF_MODL_edit_exp(const char* string)
{
    Call c("UF_MODL_edit_exp");
    c.in_text("string", string);
    if (!c.proceed()) return c.status();
    if (string == nullptr) return c.finish(NX_status_null_argument);
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    const std::string plain = without_blanks(string);
    const size_t equals = plain.find('=');
    // A bare formula names no expression to edit, so the equals sign is required.
    if (equals == std::string::npos || !valid_expression_text(plain))
        return c.finish(NX_status_bad_value);
    Object* e = part_expression(*part, plain.substr(0, equals));
    if (e == nullptr) return c.finish(NX_status_not_found);
    const std::string old_text = e->text;
    const std::vector<double> old_value = e->values;
    // The new text is put in place before the values are worked out, so a cycle running through
    // the edited expression shows up as well.
    e->text = plain;
    // Every expression valued again; a formula that fails or runs in a cycle is refused whole.
    std::vector<std::pair<Object*, std::vector<double>>> before;
    // The two sets are shared by the whole pass, so an expression that several others name is
    // worked out once.
    std::set<tag_t> busy, done;
    bool ok = true;
    for (tag_t t : part->objects)
        if (Object* o = alive_object(store(), t); o != nullptr && o->type == NX_expression_type)
            before.emplace_back(o, o->values);
    // With a=2 and b=a*3, editing a to 5 makes b 15. After the first failure the rest are not
    // worked out.
    for (auto& [o, v] : before) ok = ok && revalue(*part, *o, busy, done);
    if (!ok) {
        // Expressions valued before the failure already hold new numbers, so all values go back
        // and not just the edited one's.
        for (auto& [o, v] : before) o->values = v;
        e->text = old_text;
        e->values = old_value;
        return c.finish(NX_status_bad_value);
    }
    // Only expressions change here. The model keeps its shape until UF_MODL_update replays the
    // features whose values differ.
    mark_modified(store(), *e);
    return c.finish(0);
}

namespace {

bool name_char(char ch)
{
    // The cast is needed because isalnum is undefined for negative char values.
    return std::isalnum(static_cast<unsigned char>(ch)) != 0 || ch == '_';
}

// The text with every name old (a whole name, not a function called) made new.
std::string renamed(const std::string& text, const std::string& old_name, const std::string& name)
{
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        // A name starts at a letter or underscore that does not continue a word or a number. This
        // keeps the exponent in 2e3 or 2.e3 from being taken for an expression called e.
        const bool starts =
            (std::isalpha(static_cast<unsigned char>(text[i])) != 0 || text[i] == '_') &&
            (i == 0 || (!name_char(text[i - 1]) && text[i - 1] != '.'));
        if (!starts) {
            out += text[i++];
            continue;
        }
        size_t j = i;
        while (j < text.size() && name_char(text[j])) ++j;
        const std::string word = text.substr(i, j - i);
        // A word directly before a bracket is a function's name and is kept: renaming a to b turns
        // a+a1*a(2) into b+a1*a(2).
        const bool called = j < text.size() && text[j] == '(';
        out += word == old_name && !called ? name : word;
        i = j;
    }
    return out;
}

} // namespace

int UF_MODL_rename_exp(char* old_name, char* new_name)
{
    Call c("UF_MODL_rename_exp");
    c.in_text("old_name", old_name).in_text("new_name", new_name);
    if (!c.proceed()) return c.status();
    if (old_name == nullptr || new_name == nullptr) return c.finish(NX_status_null_argument);
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    const std::string from = without_blanks(old_name), to = without_blanks(new_name);
    Object* e = part_expression(*part, from);
    if (e == nullptr) return c.finish(NX_status_not_found);
    // The length is tested before the form of the name, so a name that is too long gets its own
    // status.
    if (to.size() > static_cast<size_t>(NX_EXPRESSION_NAME_MAX))
        return c.finish(NX_status_name_too_long);
    // Renaming an expression to its present name is allowed; the name of another live expression
    // is refused, since lookups go by name.
    if (!valid_expression_name(to) || (to != from && part_expression(*part, to) != nullptr))
        return c.finish(NX_status_bad_value);
    // Every formula and feature text that names it follows.
    for (tag_t t : part->objects) {
        Object* o = alive_object(store(), t);
        if (o == nullptr) continue;
        // The text is the whole "name=formula", so this one step renames the expression itself and
        // each mention in other formulas. The values stay as they are, as no formula changes its
        // meaning.
        if (o->type == NX_expression_type) o->text = renamed(o->text, from, to);
        // Features find their expressions through these texts, so a text left with the old name
        // could no longer be valued at the next replay.
        if (o->type == UF_feature_type)
            for (std::string& text : o->model.texts) text = renamed(text, from, to);
    }
    mark_modified(store(), *e);
    return c.finish(0);
}

int UF_MODL_update(void)
{
    Call c("UF_MODL_update");
    if (!c.proceed()) return c.status();
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    // This is the step that carries edited expressions into the model. It does nothing when no
    // value changed, and a failed replay returns its status with the model as it was.
    return c.finish(replay_part(*part));
}

int nx_feature_expressions(tag_t feature, int* count, tag_t** expressions)
{
    if (count == nullptr || expressions == nullptr) return NX_status_null_argument;
    *count = 0;
    *expressions = nullptr;
    return feature_query("nx_feature_expressions", feature, [&](const Object& o) {
        // The array is handed out before the count is written, so when memory runs out the caller
        // still sees the count of 0 set above.
        if (!hand_out_tags(o.model.expressions, expressions)) return NX_status_no_memory;
        *count = static_cast<int>(o.model.expressions.size());
        return 0;
    });
}

int nx_feature_parents(tag_t feature, int* count, tag_t** parents)
{
    if (count == nullptr || parents == nullptr) return NX_status_null_argument;
    *count = 0;
    *parents = nullptr;
    return feature_query("nx_feature_parents", feature, [&](const Object& o) {
        if (!hand_out_tags(o.model.parents, parents)) return NX_status_no_memory;
        *count = static_cast<int>(o.model.parents.size());
        return 0;
    });
}

int nx_feature_sign(tag_t feature, UF_FEATURE_SIGN* sign)
{
    if (sign == nullptr) return NX_status_null_argument;
    return feature_query("nx_feature_sign", feature, [&](const Object& o) {
        *sign = o.model.sign;
        return 0;
    });
}

int nx_ask_angle_tolerance(double* tolerance)
{
    Call c("nx_ask_angle_tolerance");
    if (!c.proceed()) return c.status();
    if (tolerance == nullptr) return c.finish(NX_status_null_argument);
    *tolerance = session()->angle_tolerance;
    c.out("tolerance", *tolerance);
    return c.finish(0);
}

int nx_set_angle_tolerance(double tolerance)
{
    Call c("nx_set_angle_tolerance");
    c.in("tolerance", tolerance);
    if (!c.proceed()) return c.status();
    // Accepts finite values above 0 and below 180, both ends excluded; NaN and infinity fail the
    // first test.
    if (!std::isfinite(tolerance) || !(tolerance > 0) || tolerance >= 180)
        return c.finish(NX_status_bad_value);
    // The tolerance belongs to the session and not to a part, so it holds across a change of the
    // work part.
    session()->angle_tolerance = tolerance;
    return c.finish(0);
}
