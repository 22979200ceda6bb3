// The texts NX feature calls take for their dimensions: the expression text itself, the name of
// an expression already in use, or the bare value; and the multiplied expressions (diameters from
// radii) made under a name NX chooses.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gco/store/sketches.h"
#include "nx/write/features/feature_expressions.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

// An expression in use keeps its name in a feature call when its value is this close.
constexpr double EXPRESSION_MATCH_TOLERANCE = 0.001;
// Room for any double printed with "%.16g".
constexpr size_t NUMBER_TEXT_SIZE = 32;

bool feat_diags()
{
    return nx_write_settings.feat_diags != 0;
}

char* number_text(double value)
{
    char text[NUMBER_TEXT_SIZE];
    std::snprintf(text, sizeof text, "%.16g", value);
    return strdup(text);
}

// The two sides NX gave back from a dissection, released with the dissection's owner.
struct Dissected {
    char* lhs = nullptr;
    char* rhs = nullptr;
    tag_t exp = NULL_TAG;
    ~Dissected()
    {
        UF_free(lhs);
        UF_free(rhs);
    }
};

// The name of the expression in use when its value is the value's, else the value.
char* in_use_text(const Dissected& d, double value)
{
    double existing = 0;
    const int status = report_uf_failure("Failure to ask expression value",
                                         UF_MODL_ask_exp_tag_value(d.exp, &existing));
    if (status == 0 && std::fabs(value - existing) < EXPRESSION_MATCH_TOLERANCE)
        return strdup(d.lhs);
    return number_text(value);
}

char* computed_text(const char* text, double value)
{
    if (text == nullptr || text[0] == '\0') return number_text(value);
    Dissected d;
    const int status = report_uf_failure("Failure to dissect expression",
                                         UF_MODL_dissect_exp_string(text, &d.lhs, &d.rhs, &d.exp));
    if (status != 0 || d.lhs == nullptr || d.lhs[0] == '\0') return strdup(text);
    if (feat_diags())
        print_debug_message("<FEAT> : Dissected expression tag %d string '%s=%s'\n",
                            static_cast<int>(d.exp), d.lhs, d.rhs != nullptr ? d.rhs : "");
    if (d.exp == NULL_TAG) return strdup(text);
    const int deleted = UF_MODL_delete_exp(d.lhs);
    if (deleted == 0) return strdup(text);
    if (feat_diags()) report_uf_failure("Failure to delete expression", deleted);
    // The expression stays (a feature uses it): the text would name it a second time.
    return in_use_text(d, value);
}

} // namespace

char* make_expression_string_ug(const char* text, double value)
{
    if (feat_diags()) {
        if (text != nullptr)
            print_debug_message("<FEAT> : Desired expression string '%s' value %f \n", text, value);
        else
            print_debug_message("<FEAT> : Desired expression string NULL value %f \n", value);
    }
    char* result = computed_text(text, value);
    if (result == nullptr) {
        print_error_message("ERROR : out of memory for expression string\n");
        return nullptr;
    }
    if (feat_diags()) print_debug_message("<FEAT> : Computed expression string '%s'\n", result);
    return result;
}

char* create_multiplied_expression_ug(const char* text, double value, double factor)
{
    char* multiplied = multiply_expression(text, value, factor);
    if (multiplied == nullptr) return nullptr;
    tag_t exp = NULL_TAG;
    char* string = nullptr;
    if (report_uf_failure("Failure to create expression",
                          UF_MODL_create_exp_tag(multiplied, &exp)) == 0 &&
        report_uf_failure("Failure to ask expression tag string",
                          UF_MODL_ask_exp_tag_string(exp, &string)) != 0)
        string = nullptr;
    std::free(multiplied);
    if (string != nullptr && feat_diags())
        print_debug_message("<FEAT> : Multiplied expression string '%s'\n", string);
    return string;
}

int delete_expression_ug(const char* string)
{
    if (string == nullptr || string[0] == '\0') return 0;
    Dissected d;
    int status = report_uf_failure("Failure to dissect expression",
                                   UF_MODL_dissect_exp_string(string, &d.lhs, &d.rhs, &d.exp));
    if (status == 0 && d.lhs != nullptr && d.lhs[0] != '\0' && d.exp != NULL_TAG) {
        status = report_uf_failure("Failure to delete expression", UF_MODL_delete_exp(d.lhs));
        if (status == 0 && feat_diags())
            print_debug_message("<FEAT> : Deleted expression string '%s'\n", d.lhs);
    }
    return status;
}
