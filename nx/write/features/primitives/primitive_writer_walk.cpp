// The walk over a primitive's results: features named, listed on their operand and turned into
// their bodies, solid bodies taken as they are, every body coloured. A failed NX call is
// reported and the walk goes on; its status is what the walk returns, even when later calls
// succeed.
#include <cstdio>
#include <cstdlib>

#include "nx/write/features/primitives/primitive_writer_steps.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

// The walk's status: a failure stays until a later one replaces it.
void keep_failure(int* status, int call)
{
    if (call != 0) *status = call;
}

void copy_feature_name(tag_t feature, char* feature_name, int* status)
{
    char* name = nullptr;
    const int asked =
        report_uf_failure("asking feature name", UF_MODL_ask_feat_name(feature, &name));
    keep_failure(status, asked);
    if (asked == 0 && name != nullptr)
        std::snprintf(feature_name, CSG_FEATURE_NAME_SIZE, "%s", name);
    UF_free(name);
}

// The feature on the operand's feature list, the list made when the operand has none yet.
void list_feature(tag_t feature, uf_list_p_t* list, int* status)
{
    if (*list == nullptr) {
        const int made =
            report_uf_failure("Failure to create feature list", UF_MODL_create_list(list));
        keep_failure(status, made);
        if (made != 0) return;
    }
    keep_failure(status, report_uf_failure("Failure to add to feature list",
                                           UF_MODL_put_list_item(*list, feature)));
}

// The body of the feature; NULL_TAG (reported) when NX gives none.
tag_t feature_body(tag_t feature, int* status)
{
    tag_t body = NULL_TAG;
    const int asked = report_uf_failure("converting feature tag to solid tag",
                                        UF_MODL_ask_feat_body(feature, &body));
    keep_failure(status, asked);
    if (asked == 0 && body == NULL_TAG) {
        print_error_message("ERROR : feature tag %d has no solid body\n",
                            static_cast<int>(feature));
        keep_failure(status, -1);
    }
    return asked == 0 ? body : NULL_TAG;
}

void colour_body(tag_t body, int colour, int* status)
{
    if (colour == 0) return;
    if (nx_write_settings.feat_diags != 0)
        print_debug_message("<FEAT> : Colouring solid tag %d colour code %d\n",
                            static_cast<int>(body), colour);
    keep_failure(status, report_uf_failure("colouring solid", UF_OBJ_set_color(body, colour)));
}

} // namespace

int collect_primitive_bodies_ug(const tag_t* results, int result_count, int colour,
                                Csg_Operation_Record* record, int operand, char* feature_name,
                                int* count, tag_t** tags)
{
    *count = 0;
    *tags = nullptr;
    if (results == nullptr || result_count <= 0) return 0;
    auto* out = static_cast<tag_t*>(std::malloc(sizeof(tag_t) * result_count));
    if (out == nullptr) {
        print_error_message("ERROR : no memory for %d primitive bodies\n", result_count);
        return -1;
    }
    *tags = out;
    int status = 0;
    for (int i = 0; i < result_count; ++i) {
        const tag_t object = results[i];
        int type = 0, subtype = 0;
        const bool known = UF_OBJ_ask_type_and_subtype(object, &type, &subtype) == 0;
        tag_t body = NULL_TAG;
        if (known && type == UF_feature_type) {
            copy_feature_name(object, feature_name, &status);
            list_feature(object, &record->feature_lists[operand], &status);
            body = feature_body(object, &status);
        } else if (known && type == UF_solid_type && subtype == UF_solid_body_subtype) {
            body = object;
        } else {
            print_error_message("ERROR : feature/solid tag %d is invalid\n",
                                static_cast<int>(object));
            return -1;
        }
        if (body == NULL_TAG) continue; // no body to hand back: its failure is kept
        colour_body(body, colour, &status);
        out[(*count)++] = body;
    }
    return status;
}
