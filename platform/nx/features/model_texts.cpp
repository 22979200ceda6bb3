// The parameter texts of modelling features: numbers, formulas of the part's expressions, or
// "name=formula" making the expression with the feature; which expressions a feature uses.
#include "platform/nx/core/expression_parser.h"
#include "platform/nx/features/modelling.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <algorithm>

using namespace nx;

namespace {

// A text with no '=' gives npos from find, so the whole text is then taken as the name.
std::string name_of(const Object& exp)
{
    return exp.text.substr(0, exp.text.find('='));
}

// Keeps the order of first use. That order matters: Feature_Model::applied holds its values at the
// same indexes as the expressions list built here.
void add_once(std::vector<tag_t>* list, tag_t t)
{
    if (std::find(list->begin(), list->end(), t) == list->end()) list->push_back(t);
}

} // namespace

// A linear search by whole, exact name that passes over deleted expressions; null when no alive
// one matches.
Object* nx::part_expression(const Part& part, const std::string& name)
{
    for (tag_t t : part.objects) {
        Object* o = alive_object(store(), t);
        if (o != nullptr && o->type == NX_expression_type && name_of(*o) == name) return o;
    }
    return nullptr;
}

// Gets the names by running the formula with a resolver that records each name asked for; the
// result is dropped, and a name may be listed more than once.
std::vector<std::string> nx::formula_names(const std::string& formula)
{
    std::vector<std::string> names;
    evaluate_formula(formula, [&names](const std::string& n, double* v) {
        names.push_back(n);
        *v = 1;
        return true;
    });
    return names;
}

// The used list may be null when only the value is wanted. On failure it may already hold
// expressions met before the bad name.
int nx::text_value(const Part& part, const std::string& text, double* value,
                   std::vector<tag_t>* used)
{
    const std::string plain = without_blanks(text);
    const size_t equals = plain.find('=');
    // With "d = 2*5" only "d" is looked up and its stored value returned; the right side is not
    // evaluated, so the expression must exist already (prepare_texts makes it) and later edits to
    // it are followed.
    if (equals != std::string::npos) {
        const Object* e = part_expression(part, plain.substr(0, equals));
        if (e == nullptr || e->values.empty()) return NX_status_bad_value;
        *value = e->values[0];
        if (used != nullptr) add_once(used, e->tag);
        return 0;
    }
    const Expression_Result r =
        evaluate_formula(plain, [&part, used](const std::string& n, double* v) {
            const Object* e = part_expression(part, n);
            if (e == nullptr || e->values.empty()) return false;
            *v = e->values[0];
            if (used != nullptr) add_once(used, e->tag);
            return true;
        });
    if (!r.ok) return NX_status_bad_value;
    *value = r.value;
    return 0;
}

// On success made_expressions stays filled, as make_modelling_feature deletes those expressions if
// the kernel work fails.
int nx::prepare_texts(Part& part, Object& f)
{
    for (const std::string& text : f.model.texts) {
        const std::string plain = without_blanks(text);
        if (plain.find('=') == std::string::npos) continue;
        tag_t exp = NULL_TAG;
        const int status = UF_MODL_create_exp_tag(plain.c_str(), &exp);
        if (status != 0) {
            for (tag_t t : f.model.made_expressions)
                if (Object* o = find_object(store(), t)) o->status = NX_OBJ_DELETED;
            f.model.made_expressions.clear();
            return status;
        }
        f.model.made_expressions.push_back(exp);
    }
    // A second pass, begun once every "name=formula" text has its expression, so a text may use a
    // name that a later text defines.
    f.model.expressions.clear();
    for (const std::string& text : f.model.texts) {
        double value = 0;
        if (int status = text_value(part, text, &value, &f.model.expressions)) {
            for (tag_t t : f.model.made_expressions)
                if (Object* o = find_object(store(), t)) o->status = NX_OBJ_DELETED;
            f.model.made_expressions.clear();
            return status;
        }
    }
    return 0;
}

// Gives one value per text, in the order of the texts; on failure the list holds the values before
// the bad text.
int nx::feature_text_values(const Part& part, const Object& f, bool use_applied,
                            std::vector<double>* values)
{
    values->clear();
    for (const std::string& text : f.model.texts) {
        double value = 0;
        if (!use_applied) {
            if (int status = text_value(part, text, &value, nullptr)) return status;
            values->push_back(value);
            continue;
        }
        // The text evaluated with the values the feature last applied.
        const auto applied = [&part, &f](const std::string& n, double* v) {
            // Matched by index, bounded by the shorter list. find_object also returns deleted
            // expressions, so one deleted since still gives its applied value.
            for (size_t i = 0; i < f.model.expressions.size() && i < f.model.applied.size(); ++i) {
                const Object* e = find_object(store(), f.model.expressions[i]);
                if (e != nullptr && name_of(*e) == n) return *v = f.model.applied[i], true;
            }
            // A name the feature has not recorded falls back to its present value.
            const Object* e = part_expression(part, n);
            if (e == nullptr || e->values.empty()) return false;
            return *v = e->values[0], true;
        };
        const std::string plain = without_blanks(text);
        const size_t equals = plain.find('=');
        // For "d=10" the formula becomes just "d", which the lookup above answers: if 10 was
        // applied and d is now 12, this gives 10, where the branch without use_applied gives 12.
        const std::string formula = equals == std::string::npos ? plain : plain.substr(0, equals);
        const Expression_Result r = evaluate_formula(formula, applied);
        if (!r.ok) return NX_status_bad_value;
        values->push_back(r.value);
    }
    return 0;
}

// Features and sketch constraints refer to an expression by tag, other expressions by name inside
// their formula, hence the two ways of comparing.
bool nx::expression_in_use(const Part& part, const Object& exp)
{
    const std::string name = name_of(exp);
    for (tag_t t : part.objects) {
        const Object* o = alive_object(store(), t);
        if (o == nullptr || o->tag == exp.tag) continue;
        if (o->type == UF_feature_type &&
            std::find(o->model.expressions.begin(), o->model.expressions.end(), exp.tag) !=
                o->model.expressions.end())
            return true;
        if (o->type == NX_sketch_constraint_type && o->constraint.expression == exp.tag)
            return true;
        if (o->type != NX_expression_type) continue;
        const size_t equals = o->text.find('=');
        if (equals == std::string::npos) continue;
        // Only the right side is searched: "w=h*2" makes h used, but not w. Whole names are
        // compared, so "h1" does not count as a use of "h".
        const std::vector<std::string> names = formula_names(o->text.substr(equals + 1));
        if (std::find(names.begin(), names.end(), name) != names.end()) return true;
    }
    return false;
}
