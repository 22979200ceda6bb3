// One contour solid of a sweep along a guide made in NX: first as a free-form swept body, when
// the primitive says how the profile is held and the solid has a single domain, else (or when
// that fails) as a sweep along the guide feature.
#include <cstdlib>

#include "gco/store/feature_records.h"
#include "nx/write/features/feature_expressions.h"
#include "nx/write/features/sweeps/guide_sweep_steps.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "runtime/messages.h"

namespace {

const char* const MORE_SOLIDS = "WARNING : more solids than expected from sweep feature\n";

int solid_count(const Guide_Sweep& s)
{
    return static_cast<int>(s.solids.size());
}

// A result NX made, kept while fewer are kept than there are contour solids.
void keep_result(Guide_Sweep& s, tag_t result)
{
    if (static_cast<int>(s.kept.size()) < solid_count(s)) s.kept.push_back(result);
}

int free_form_sweep(Guide_Sweep& s, const Guide_Sweep_Solid& solid, tag_t* body)
{
    UF_STRING_s section{};
    int status = report_uf_failure("Failure creating Free Form Swept feature",
                                   UF_MODL_init_string_list(&section));
    if (status == 0)
        status = report_uf_failure("Failure creating Free Form Swept feature",
                                   UF_MODL_create_string_list(1, solid.sections, &section));
    if (status != 0) return status;
    section.string[0] = solid.sections;
    section.dir[0] = NX_STRING_DIR_FORWARD;
    for (int c = 0; c < solid.sections; ++c) section.id[c] = s.section_tags[solid.start + c];
    UF_METHOD_s orientation{};
    orientation.method = NX_SWEEP_ORIENT_VECTOR;
    for (int i = 0; i < 3; ++i) orientation.value[i] = s.direction[i];
    UF_METHOD_s scaling{};
    scaling.method = NX_SWEEP_SCALE_CONSTANT;
    scaling.value[0] = 1.0;
    int alignment = NX_SWEEP_ALIGN_PARAMETER, interpolation = NX_SWEEP_INTERP_CUBIC,
        body_type = NX_SWEEP_BODY_SOLID;
    double tolerances[3] = {GUIDE_SWEEP_TOLERANCE, GUIDE_SWEEP_TOLERANCE, GUIDE_SWEEP_TOLERANCE};
    status = report_uf_failure("Failure creating Free Form Swept feature",
                               UF_MODL_create_sweep(&s.guide, &section, &s.spine, &orientation,
                                                    &scaling, &alignment, &interpolation,
                                                    &body_type, UF_NULLSIGN, tolerances, body));
    UF_MODL_free_string_list(&section);
    return status;
}

// The free-form body kept when it is a solid; anything else is deleted and the solid goes to
// the guide path.
int keep_free_form_body(Guide_Sweep& s, tag_t body)
{
    int type = 0;
    const int status = report_uf_failure("Failure to ask swept feature body type",
                                         UF_MODL_ask_body_type(body, &type));
    if (status != 0) fail_guide_sweep_write();
    if (status == 0 && type == NX_BODY_TYPE_SOLID) {
        keep_result(s, body);
        if (++s.made > solid_count(s)) print_write_message("%s", MORE_SOLIDS);
        return 0;
    }
    if (status == 0) print_error_message("ERROR : Sheet body created as Swept Feature\n");
    // The guide sweep takes the solid's place: the body would be left in the part beside it.
    delete_sweep_result(body);
    return status != 0 ? status : -1;
}

// The offsets of the second solid on name the expressions the first one made.
char** later_offsets(Guide_Sweep& s)
{
    if (s.later_offsets[0] == nullptr) {
        s.later_offsets[0] = make_expression_string_ug(s.offsets[0], s.record->offset1);
        s.later_offsets[1] = make_expression_string_ug(s.offsets[1], s.record->offset2);
    }
    if (s.later_offsets[0] != nullptr && s.later_offsets[1] != nullptr) return s.later_offsets;
    print_error_message("ERROR : no memory for the offsets of the sweep primitive\n");
    return nullptr;
}

// A new list of the objects; a null tag (a curve not written) is left out for NX to find the
// chain incomplete.
int object_list(const tag_t* objects, int n, uf_list_p_t* list)
{
    int status = report_uf_failure("Failure to create sweep curve list", UF_MODL_create_list(list));
    for (int i = 0; status == 0 && i < n; ++i)
        if (objects[i] != NULL_TAG)
            status = report_uf_failure("Failure to add to sweep curve list",
                                       UF_MODL_put_list_item(*list, objects[i]));
    return status;
}

int guide_path_sweep(Guide_Sweep& s, const Guide_Sweep_Solid& solid, char** offsets,
                     tag_t** features, int* n)
{
    uf_list_p_t sections = nullptr, guides = nullptr;
    int status = object_list(s.section_tags.data() + solid.start, solid.sections, &sections);
    if (status == 0)
        status = object_list(s.guide_tags.data(), static_cast<int>(s.guide_tags.size()), &guides);
    double region[3] = {0, 0, 0};
    if (status == 0)
        status = report_uf_failure(
            "Creating Sweep along a Guide Solid",
            UF_MODL_create_extrusion_path1(sections, guides, nullptr, offsets, region, false, true,
                                           NX_PATH_OPTION_DEFAULT, UF_NULLSIGN, features, n));
    if (sections != nullptr) UF_MODL_delete_list(&sections);
    if (guides != nullptr) UF_MODL_delete_list(&guides);
    return status;
}

} // namespace

int attempt_free_form(Guide_Sweep& s, int j)
{
    if (!s.has_axis && !s.has_plane) {
        print_debug_message("<FEAT> : NOT Creating Sweep as Swept Free-Form Feature\n");
        print_debug_message("<FEAT> : no reference or axis information available\n");
        return -1;
    }
    const Guide_Sweep_Solid& solid = s.solids[j];
    if (solid.domains != 1) {
        print_write_message(
            "WARNING : Multiple Domains are not allowed in Free-Form Swept Feature\n");
        return -1;
    }
    print_debug_message("<FEAT> : Creating Sweep as Swept Free-Form Feature\n");
    tag_t body = NULL_TAG;
    const int status = free_form_sweep(s, solid, &body);
    if (status != 0) return status;
    return keep_free_form_body(s, body);
}

void attempt_along_guide(Guide_Sweep& s, int j)
{
    char** offsets = j == 0 ? s.offsets : later_offsets(s);
    print_debug_message("<FEAT> : Retry as Sweep Along Guide Feature\n");
    tag_t* features = nullptr;
    int n = 0;
    const int status =
        offsets != nullptr ? guide_path_sweep(s, s.solids[j], offsets, &features, &n) : -1;
    if (status != 0) {
        ++s.failures;
        s.last_failure = status;
    } else {
        for (int i = 0; features != nullptr && i < n; ++i) keep_result(s, features[i]);
        s.made += n;
        if (s.made > solid_count(s)) print_write_message("%s", MORE_SOLIDS);
    }
    UF_free(features);
}

void delete_sweep_result(tag_t result)
{
    int type = 0, subtype = 0;
    tag_t feature = result, body = NULL_TAG;
    if (UF_OBJ_ask_type_and_subtype(result, &type, &subtype) == 0 && type == UF_feature_type) {
        UF_MODL_ask_feat_body(result, &body);
    } else {
        body = result;
        if (UF_MODL_ask_object_feat(body, &feature) != 0) feature = NULL_TAG;
    }
    // The feature takes the bodies it made; a sheet it leaves goes after it.
    if (feature != NULL_TAG)
        report_uf_failure("Failure to delete sheet body sweep feature",
                          UF_OBJ_delete_object(feature));
    if (body != NULL_TAG && UF_OBJ_ask_status(body) == UF_OBJ_ALIVE)
        report_uf_failure("Failure to delete sheet body sweep feature", UF_OBJ_delete_object(body));
}

void release_guide_sweep(Guide_Sweep& s)
{
    if (s.guide_made) UF_MODL_free_string_list(&s.guide);
    UF_MODL_free_string_list(&s.spine);
    for (int k = 0; k < 2; ++k) {
        std::free(s.offsets[k]);
        std::free(s.later_offsets[k]);
        s.offsets[k] = s.later_offsets[k] = nullptr;
    }
}
