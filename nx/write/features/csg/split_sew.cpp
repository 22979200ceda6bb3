// Splits and sews of a CSG solid's history: each body of a list trimmed by a sheet, a plane or a
// datum plane, or patched by a sheet. The bodies keep their tags, so the result is the targets.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gco/store/csg_records.h"
#include "nx/write/features/csg_features.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "runtime/messages.h"

namespace {

// What tells a split from a sew: the texts of its failures and its NX call.
struct Cut_Kind {
    bool sew;
    const char* ask_type;
    const char* feature_body;
    const char* cut_failure;
};

constexpr Cut_Kind SPLIT = {false, "Failure to ask type of split object",
                            "Failure to find body tag from split feature", "Failure to trim body"};
constexpr Cut_Kind SEW = {true, "Failure to ask type of sew object",
                          "Failure to find body tag from sew feature", "Failure to patch body"};

// The tool as the NX call takes it, and the object that is blanked after the cuts.
struct Cut_Tool {
    tag_t cutter = NULL_TAG;
    tag_t shown = NULL_TAG;
};

int invalid_tool(const Cut_Kind& kind, tag_t object, int type)
{
    if (kind.sew)
        print_error_message("ERROR : object tag %d type %d is invalid for sew\n", object, type);
    else
        print_error_message("ERROR : object tag %d type %d is invalid for split\n", object, type);
    return -1;
}

// A split cuts with the last face of a sheet body: the sheet's own surface.
int last_face(tag_t body, tag_t* face)
{
    uf_list_p_t faces = nullptr;
    int status = UF_MODL_ask_body_faces(body, &faces);
    if (status != 0) return report_uf_failure("Getting faces for UG body", status);
    int count = 0;
    status = UF_MODL_ask_list_count(faces, &count);
    if (status != 0) report_uf_failure("Getting no of faces for UG body", status);
    if (status == 0 && count > 0)
        status = report_uf_failure("Getting faces for UG body",
                                   UF_MODL_ask_list_item(faces, count - 1, face));
    UF_MODL_delete_list(&faces);
    if (status == 0 && count == 0) {
        print_error_message("ERROR : body tag %d has no face to split with\n", body);
        return -1;
    }
    return status;
}

// A feature gives its body; a split also takes a plane, a datum plane or a B-surface (a sheet of
// one face, cutting by itself). A sew has no sheet body to sew for these, so it refuses them.
int resolve_tool(const Cut_Kind& kind, tag_t object, Cut_Tool* tool)
{
    int type = 0, subtype = 0;
    int status = UF_OBJ_ask_type_and_subtype(object, &type, &subtype);
    if (status != 0) return report_uf_failure(kind.ask_type, status);
    tag_t body = NULL_TAG;
    if (type == UF_feature_type) {
        status = UF_MODL_ask_feat_body(object, &body);
        if (status != 0) return report_uf_failure(kind.feature_body, status);
        if (body == NULL_TAG) return invalid_tool(kind, object, type);
    } else if (type == UF_solid_type && subtype == UF_solid_body_subtype) {
        body = object;
    } else if (!kind.sew &&
               (type == UF_plane_type || type == UF_datum_plane_type || type == UF_bsurf_type)) {
        *tool = {object, object};
        return 0;
    } else {
        return invalid_tool(kind, object, type);
    }
    tool->shown = body;
    tool->cutter = body;
    return kind.sew ? 0 : last_face(body, &tool->cutter);
}

// The kept side: a split's NX_TRIM_KEEP_* flag, a sew's reverse flag.
int side_flag(int code)
{
    switch (code) {
    case CSG_SPLIT_POSITIVE: return NX_TRIM_KEEP_FRONT;
    case CSG_SPLIT_NEGATIVE: return NX_TRIM_KEEP_BACK;
    case CSG_SEW_POSITIVE: return NX_PATCH_KEEP_BEHIND;
    case CSG_SEW_NEGATIVE: return NX_PATCH_KEEP_FRONT;
    default: return -1;
    }
}

bool code_fits(const Cut_Kind& kind, int code)
{
    return kind.sew ? (code == CSG_SEW_POSITIVE || code == CSG_SEW_NEGATIVE)
                    : (code == CSG_SPLIT_POSITIVE || code == CSG_SPLIT_NEGATIVE);
}

// The trim or patch feature's name into the caller's buffer; empty when there is none.
void keep_feature_name(tag_t feature, char* feature_name)
{
    if (feature_name == nullptr) return;
    feature_name[0] = '\0';
    if (feature == NULL_TAG) return;
    char* name = nullptr;
    if (report_uf_failure("Failure to ask feature name", UF_MODL_ask_feat_name(feature, &name)) ==
            0 &&
        name != nullptr) {
        std::strncpy(feature_name, name, CSG_FEATURE_NAME_SIZE - 1);
        feature_name[CSG_FEATURE_NAME_SIZE - 1] = '\0';
    }
    UF_free(name);
}

// One target: a tool that misses it leaves it as it was, and is no failure.
int cut_target(const Cut_Kind& kind, const Cut_Tool& tool, int flag, tag_t target,
               char* feature_name)
{
    tag_t feature = NULL_TAG;
    int status = kind.sew ? UF_MODL_patch_body(target, tool.cutter, flag, &feature)
                          : UF_MODL_trim_body(target, tool.cutter, flag, &feature);
    if (status == NX_status_tool_outside) {
        if (kind.sew)
            print_warn_message("WARNING : Tool body completely outside target body for sew\n");
        else
            print_warn_message("WARNING : Tool body completely outside target body for split\n");
        print_info_message("INFO : Continuing with target body\n");
        status = 0;
    }
    report_uf_failure(kind.cut_failure, status);
    keep_feature_name(status == 0 ? feature : NULL_TAG, feature_name);
    return status;
}

int run_cuts(const Cut_Kind& kind, int code, tag_t tool, int count2, const tag_t* targets,
             char* feature_name, int* count, tag_t** result)
{
    if (count == nullptr || result == nullptr) return -1;
    *count = 0;
    *result = nullptr;
    if (!code_fits(kind, code) || count2 < 0 || (count2 > 0 && targets == nullptr)) {
        print_error_message("ERROR : %s operation %d on %d bodies is invalid\n",
                            kind.sew ? "sew" : "split", code, count2);
        return -1;
    }
    *result = static_cast<tag_t*>(std::malloc(std::max(count2, 1) * sizeof(tag_t)));
    if (*result == nullptr) return print_error_return("ERROR : out of memory for split bodies\n");
    std::copy(targets, targets + count2, *result);
    *count = count2;
    Cut_Tool cut;
    if (int status = resolve_tool(kind, tool, &cut)) return status;
    const int flag = side_flag(code);
    int last_failure = 0;
    // A target that fails keeps its tag in the result, and the others are still cut.
    for (int k = 0; k < count2; ++k)
        if (int status = cut_target(kind, cut, flag, targets[k], feature_name))
            last_failure = status;
    // A patch consumes its sheet: only what is left of the tool is blanked.
    if (UF_OBJ_ask_status(cut.shown) == UF_OBJ_ALIVE)
        report_uf_failure("Failure to blank tool",
                          UF_OBJ_set_blank_status(cut.shown, UF_OBJ_BLANKED));
    return last_failure;
}

} // namespace

int wr_split_ug(int code, tag_t tool, int count2, const tag_t* targets, char* feature_name,
                int* count, tag_t** result)
{
    return run_cuts(SPLIT, code, tool, count2, targets, feature_name, count, result);
}

int wr_sew_ug(int code, tag_t tool, int count2, const tag_t* targets, char* feature_name,
              int* count, tag_t** result)
{
    return run_cuts(SEW, code, tool, count2, targets, feature_name, count, result);
}
