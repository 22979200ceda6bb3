// Expressions of the work part: "name=formula", valued when made from the part's other
// expressions (a formula naming one not yet made is refused, so callers retry later).
#include "platform/nx/core/call.h"
#include "platform/nx/core/expression_parser.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/features/modelling.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <cstdio>
#include <cstring>

using namespace nx;

namespace {

// The alive expression of the part with the name, or null.
const Object* expression_named(const Part& part, const std::string& name)
{
    for (tag_t t : part.objects) {
        const Object* o = alive_object(store(), t);
        if (o != nullptr && o->type == NX_expression_type &&
            o->text.compare(0, o->text.find('='), name) == 0)
            return o;
    }
    return nullptr;
}

// The name and value of "name=formula" in the part; 0 or NX_status_bad_value.
int value_of(const Part& part, const std::string& text, std::string* name, double* value)
{
    const size_t equals = text.find('=');
    if (equals == std::string::npos) return NX_status_bad_value;
    *name = without_blanks(text.substr(0, equals));
    if (!valid_expression_name(*name) || expression_named(part, *name) != nullptr)
        return NX_status_bad_value;
    const Expression_Lookup lookup = [&part](const std::string& n, double* v) {
        const Object* o = expression_named(part, n);
        if (o != nullptr) *v = o->values[0];
        return o != nullptr;
    };
    const Expression_Result r = evaluate_formula(text.substr(equals + 1), lookup);
    *value = r.value;
    return r.ok ? 0 : NX_status_bad_value;
}

} // namespace

// "p%d" with the first number from the part's next object id whose name is free.
std::string nx::bare_name(const Part& part)
{
    for (int n = part.next_id;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, NX_EXPRESSION_BARE_NAME, n);
        if (expression_named(part, name) == nullptr) return name;
    }
}

int UF_MODL_create_exp_tag(const char* expression, tag_t* exp)
{
    Call c("UF_MODL_create_exp_tag");
    c.in_text("expression", expression);
    if (!c.proceed()) return c.status();
    if (expression == nullptr || exp == nullptr) return c.finish(NX_status_null_argument);
    *exp = NULL_TAG;
    if (std::strlen(expression) > static_cast<size_t>(NX_EXPRESSION_MAX))
        return c.finish(NX_status_name_too_long);
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    std::string name, text = expression;
    // A bare formula is given a name of NX's form, the first of them not taken.
    if (text.find('=') == std::string::npos) text = bare_name(*part) + "=" + text;
    double value = 0;
    if (const int status = value_of(*part, text, &name, &value); status != 0)
        return c.finish(status);
    Object* o = add_object(store(), *part, NX_expression_type, NX_expression_subtype);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    o->text = without_blanks(text);
    o->values = {value};
    *exp = o->tag;
    c.out_tag("exp", *exp).out("value", value);
    return c.finish(0);
}

int UF_MODL_ask_exp_tag_value(tag_t exp, double* value)
{
    Call c("UF_MODL_ask_exp_tag_value");
    c.in_tag("exp", exp);
    if (!c.proceed()) return c.status();
    if (value == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = alive_of_type(exp, NX_expression_type, &status);
    if (o == nullptr) return c.finish(status);
    *value = o->values[0];
    c.out("value", *value);
    return c.finish(0);
}

int UF_MODL_ask_exp_tag_string(tag_t exp, char** string)
{
    Call c("UF_MODL_ask_exp_tag_string");
    c.in_tag("exp", exp);
    if (!c.proceed()) return c.status();
    if (string == nullptr) return c.finish(NX_status_null_argument);
    *string = nullptr;
    int status = 0;
    const Object* o = alive_of_type(exp, NX_expression_type, &status);
    if (o == nullptr) return c.finish(status);
    if ((*string = allocate_text(o->text)) == nullptr) return c.finish(NX_status_no_memory);
    c.out_text("string", *string);
    return c.finish(0);
}

int nx_set_expression_group(tag_t exp, const char* group)
{
    Call c("nx_set_expression_group");
    c.in_tag("exp", exp).in_text("group", group);
    if (!c.proceed()) return c.status();
    if (group == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    Object* o = alive_of_type(exp, NX_expression_type, &status);
    if (o == nullptr) return c.finish(status);
    if (std::strlen(group) > static_cast<size_t>(NX_EXPRESSION_NAME_MAX))
        return c.finish(NX_status_name_too_long);
    if (!valid_expression_group(group)) return c.finish(NX_status_bad_value);
    if (o->group != group) mark_modified(store(), *o);
    o->group = group;
    return c.finish(0);
}
