// A uniform SCALE into a transformation primitive: the factor (its text the feature's expression,
// else the factor printed), and the translation (1 - factor) x point that keeps the scale point
// fixed. Axisymmetric and general scales have no such primitive and are given up.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "gco/store/feature_records.h"
#include "nx/read/features/feature_suppression.h"
#include "nx/read/features/parameter_expressions.h"
#include "nx/read/features/parent_types.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/form_features/transform_features.h"
#include "nx/read/form_features/transform_primitive.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_form_parms.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/nx_uf_reading.h"

namespace {

constexpr double EXPRESSION_TOLERANCE = 1e-5;
constexpr int TRANSLATION_AT = 9;

struct Scale_Parms {
    int type = 0;
    tag_t point = NULL_TAG, direction = NULL_TAG, csys = NULL_TAG;
    char factors[NX_SCALE_FACTOR_COUNT][NX_SCALE_FACTOR_SIZE] = {};
};

// What one read works on, and what it found.
struct Scale_Read {
    tag_t feature;
    int idx;
    Feat_struc* feat;
    Feat_struc* rec; // null in single_feature_mode
    double factor = 0.0;
    double matrix[12] = {};
    int status = 0; // the last status-returning step's
};

// The scale's type traced; false (with the error line) for a type other than uniform.
bool uniform(const Scale_Parms& p)
{
    static constexpr const char* FACTOR_LINES[NX_SCALE_FACTOR_COUNT] = {
        "<FEAT> -   factor[0] = '%s'\n", "<FEAT> -   factor[1] = '%s'\n",
        "<FEAT> -   factor[2] = '%s'\n"};
    int factors = 0;
    if (p.type == NX_SCALE_UNIFORM) {
        FEAT_TRACE("<FEAT> -   Scale = %d (UNIFORM)\n", p.type);
        factors = 1;
    } else if (p.type == NX_SCALE_AXISYMMETRIC) {
        FEAT_TRACE("<FEAT> -   Scale = %d (AXISYMMETRIC)\n", p.type);
        factors = 2;
    } else if (p.type == NX_SCALE_GENERAL) {
        FEAT_TRACE("<FEAT> -   Scale = %d (GENERAL)\n", p.type);
        factors = 3;
    } else {
        print_debug_message("<FEAT> -   Scale = %d (UNKNOWN)\n", p.type);
    }
    for (int k = 0; k < factors; ++k) FEAT_TRACE(FACTOR_LINES[k], p.factors[k]);
    if (p.type == NX_SCALE_UNIFORM) return true;
    print_debug_message("<FEAT> - Error - Unsupported scale type\n");
    return false;
}

// The factor text: the feature's first expression's, else the factor printed (%g). The status
// of the last query.
int factor_text(tag_t feature, double factor, std::string* text)
{
    char printed[64];
    std::snprintf(printed, sizeof printed, "%g", factor);
    *text = printed;
    Nx_Array<tag_t> exps;
    int status = report_uf_failure("Failure to ask expressions of feature",
                                   UF_MODL_ask_exps_of_feature(feature, &exps.count, &exps.data));
    FEAT_TRACE("<FEAT> -   num_exps = %d\n", exps.count);
    if (status != 0 || exps.count < 1 || exps.data == nullptr) {
        FEAT_TRACE("<FEAT> -     NO exp[0] (x scale) ASSUME string = %s value = %f\n", printed,
                   factor);
        return status;
    }
    char* exp = nullptr;
    status = report_uf_failure("Failure to ask expression 0 string",
                               UF_MODL_ask_exp_tag_string(exps.data[0], &exp));
    if (status == 0 && exp != nullptr) *text = exp;
    UF_free(exp);
    if (status != 0) return status;
    double value = 0.0;
    status = report_uf_failure("Failure to ask expression 0 value",
                               UF_MODL_ask_exp_tag_value(exps.data[0], &value));
    if (status != 0) return status;
    if (std::fabs(value - factor) > EXPRESSION_TOLERANCE)
        print_error_message("<ERROR> -     exp[0] (x scale) string = %s value = %f != %f \n",
                            text->c_str(), value, factor);
    else
        FEAT_TRACE("<FEAT> -     exp[0] (x scale) string = %s value = %f\n", text->c_str(), value);
    return status;
}

// A point object's position into the translation that keeps it fixed; another object leaves the
// translation as it is. The status of the last query.
int point_translation(tag_t point, Scale_Read* r)
{
    int type = 0, subtype = 0;
    int status = report_uf_failure("Failure from UF_OBJ_ask_type_and_subtype",
                                   UF_OBJ_ask_type_and_subtype(point, &type, &subtype));
    if (status != 0 || type != UF_point_type) return status;
    FEAT_TRACE("<FEAT> - Tag %d is type %d, %d\n", as_int(point), type, subtype);
    double xyz[3] = {0, 0, 0};
    status = report_uf_failure("Failure from UF_CURVE_ask_point_data",
                               UF_CURVE_ask_point_data(point, xyz));
    if (status != 0) return status;
    FEAT_TRACE("<FEAT> - Pt (tag %d) - xyz (%f %f %f)\n", as_int(point), xyz[0], xyz[1], xyz[2]);
    for (int k = 0; k < 3; ++k) r->matrix[TRANSLATION_AT + k] = (1.0 - r->factor) * xyz[k];
    return status;
}

// With the model rolled back: a smart point among the references sets the translation (the last
// one decides).
void smart_point_references(Scale_Read* r)
{
    uf_list_p_t list = nullptr;
    suppress_feature_for_parents(r->feat, r->idx, &list);
    Nx_Array<tag_t> parents;
    Nx_Texts names;
    r->status = report_uf_failure("Failure to ask references_of_features",
                                  UF_MODL_ask_references_of_features(&r->feature, 1, &parents.data,
                                                                     &names.data, &parents.count));
    names.count = parents.count;
    for (int k = 0; parents.data != nullptr && k < parents.count; ++k) {
        FEAT_TRACE("<FEAT> - ref_parents[%d] = %d\n", k, as_int(parents.data[k]));
        if (get_parent_type_from_string(names.at(k)) == SMART_POINT)
            r->status = point_translation(parents.data[k], r);
    }
    const int back = unsuppress_feature_after_read(r->feat, r->idx, &list);
    if (back != 0) r->status = back;
}

} // namespace

int read_scale_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                       GCO_Data* slots, int capacity, int* num_ents)
{
    const bool single = nx_reader_state.single_feature_mode != 0;
    Scale_Read r{feature, idx, feat, nullptr};
    if (!single && feat != nullptr && idx >= 0 && idx < count) r.rec = &feat[idx];
    if (slots == nullptr || num_ents == nullptr || *num_ents < 0 || (!single && r.rec == nullptr)) {
        print_error_message("<FEAT> - Error - SCALE %d read without its record\n", as_int(feature));
        return FEATURE_READ_FAILED;
    }
    Scale_Parms p;
    if (UF_MODL_ask_scale(feature, &p.type, &p.point, &p.direction, &p.csys, p.factors) != 0) {
        print_debug_message("<FEAT> - Error obtaining SCALE parameters for entity %d\n",
                            as_int(feature));
        return transform_failure_result(r.rec);
    }
    // A factor that fills its buffer is cut at its end rather than read past it.
    for (char* f : p.factors) f[NX_SCALE_FACTOR_SIZE - 1] = '\0';
    if (!uniform(p)) return transform_failure_result(r.rec);
    FEAT_TRACE("<FEAT> - so_point = %d\n", as_int(p.point));
    FEAT_TRACE("<FEAT> - so_dir = %d\n", as_int(p.direction));
    FEAT_TRACE("<FEAT> - so_csys = %d\n", as_int(p.csys));
    FEAT_TRACE("<FEAT> - factor = %d\n", as_int(p.csys));
    identity_transform(r.matrix);
    r.factor = evaluate_parameter_expression(p.factors[0]);
    // Each step's status replaces the one before it: the last one's stands.
    std::string text;
    r.status = factor_text(feature, r.factor, &text);
    r.status = point_translation(p.point, &r);
    if (!single) smart_point_references(&r);
    FEAT_TRACE("<FEAT> -    creating transform (scale) prim at gco id %d\n", *num_ents);
    Transform_Primitive t{feature, layer, PTRANSF_SCALE, r.factor, text.c_str(), {}};
    std::copy(std::begin(r.matrix), std::end(r.matrix), std::begin(t.matrix));
    if (!place_transform_primitive(t, r.rec, slots, capacity, num_ents))
        return transform_failure_result(r.rec);
    // A step that failed on the way leaves the primitive short of what it read.
    return r.status == 0 ? FEATURE_READ : FEATURE_READ_PARTLY;
}
