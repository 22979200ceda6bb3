// The function interface of the NX stand-in, continued: features whose body is read as a body
// rather than rebuilt from parameters: sewn sheets, sheets through section curves, swept skins,
// imported bodies and extracted bodies. Each is a feature of the work part whose body is a real
// kernel body, made once when the feature is made (a feature as data: replays leave it as it is,
// as they leave a body made by no feature), with its reference parents and their descriptions.
// Saved with the part by its feature, body and feature_parent records (a skin also by its
// sweep_path). The rules of nx_uf.h's opening hold (journalled, injectable); lengths part units.
// The creators are ours, for tests, where no call of NX's is known to make the kind.
#pragma once

#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf_form_parms.h"
#include "platform/nx/nx_uf_sweeps.h"

#include <string_view>

// The kinds (UF_MODL_ask_feat_type) and the descriptions their reference parents carry.
constexpr const char* NX_FEATURE_SEW = "SEW";
constexpr const char* NX_FEATURE_THRU_CURVE = "THRU_CURVE";
constexpr const char* NX_FEATURE_SKIN = "SKIN";
constexpr const char* NX_FEATURE_BREP = "BREP";
constexpr const char* NX_FEATURE_EXTRACT_BODY = "EXTRACT_BODY";
constexpr const char* NX_FEATURE_PROMOTION = "PROMOTION";
constexpr const char* NX_SEW_TARGET_TEXT = " target sheet body";
constexpr const char* NX_SEW_TOOL_TEXT = " tool sheet body";
constexpr const char* NX_THRU_CURVE_SECTION_TEXT = "section String Object ";
constexpr const char* NX_SKIN_GUIDE_TEXT = "guide String Object ";
constexpr const char* NX_SKIN_SECTION_TEXT = "profile String Object ";
constexpr const char* NX_COPIED_BODY_TEXT = "Tool Body";
// Whether a feature of the kind, made as data, made its body whole (UF_MODL_ask_feat_faces
// gives every face of its body).
inline bool nx_feature_makes_body_whole(std::string_view kind)
{
    for (std::string_view k :
         {NX_FEATURE_SEW, NX_FEATURE_THRU_CURVE, NX_FEATURE_BREP, NX_FEATURE_EXTRACT_BODY,
          NX_FEATURE_PROMOTION, NX_FEATURE_TRIM_SHEET})
        if (kind == k) return true;
    return false;
}
// At most this many sheets sewn, or sections of a sheet through curves, in one feature.
constexpr int NX_BODY_FEATURE_ITEMS_MAX = 1000;

// Ours, for tests: "SEW": the tool sheets sewn onto the target sheet within tolerance (above 0,
// part units). The target keeps its tag and becomes the sewn body (a solid when the sheets
// close, else a sheet); the tools are used up (not alive), as a Boolean's tool. Parents: the
// target (NX_SEW_TARGET_TEXT), then each tool (NX_SEW_TOOL_TEXT), the used-up tools named by
// their tags. Sheets alive sheet bodies of the work part in one partition, each once, at least
// one tool (NX_status_bad_value, NX_status_wrong_type for a solid or another object); a sheet a
// modelling feature made or changed is NX_status_not_built (its replay would undo the sewing);
// sheets that do not sew into one body NX_status_form_failed. Nothing changes on any failure.
int nx_create_sew_feature(tag_t target, const tag_t* tools, int tool_count, double tolerance,
                          tag_t* feature);

// Ours, for tests: "THRU_CURVE": a new sheet body through the section curves in order (lines,
// arcs, splines of the work part, 2 or more, each once), ruled between each section and the
// next; more than two sections make one sheet of the strips sewn together. Parents: each curve
// (NX_THRU_CURVE_SECTION_TEXT); inputs the curves. NX_status_form_failed when the kernel cannot
// rule or sew them.
int nx_create_thru_curve_feature(const tag_t* sections, int section_count, tag_t* feature);

// Ours, for tests: "SKIN": the free-form sweep of UF_MODL_create_sweep (its arguments, checks
// and body) made as a feature of this kind, replayed as that sweep is; an open section makes
// sheets. Parents: the guide curves (NX_SKIN_GUIDE_TEXT), then the section curves
// (NX_SKIN_SECTION_TEXT). *feature the feature (its body UF_MODL_ask_feat_body's).
int nx_create_skin_feature(UF_STRING_p_t guide, UF_STRING_p_t section, UF_STRING_p_t spine,
                           UF_METHOD_s* orientation, UF_METHOD_s* scaling, int* alignment,
                           int* interpolation, int* body_type, double tolerances[3],
                           tag_t* feature);

// What a skin was made from: UF_MODL_ask_sweep (nx_uf_sweeps.h).

// Ours, for tests: "BREP": the feature of a body made by no feature (imported by UF_PART_import
// or UF_PS_import_data, or made plain), a solid or sheet of the work part; no parents.
// NX_status_in_use for a body some feature already has.
int nx_create_brep_feature(tag_t body, tag_t* feature);

// Ours, for tests: "EXTRACT_BODY": a new body of the work part, a copy of the source body (a
// solid or sheet of the work part) as it stands now, its features made so far; its name's
// number ("EXTRACT_BODY(id)") tells which of the source's features it holds (those numbered
// below it). Parent: the source (NX_COPIED_BODY_TEXT). Made once: later changes of the source
// are not copied.
int nx_create_extract_body_feature(tag_t source, tag_t* feature);

// Ours, for tests: "PROMOTION": the feature of a promotion (a body of the work part that
// promotes a component's body: UF_OBJ_is_object_a_promotion), whose parent is the promoted body
// occurrence (NX_COPIED_BODY_TEXT; given again from the promotion when the part is reopened).
// NX_status_wrong_type for a body that is no promotion, NX_status_not_found while the promoted
// body is not loaded, NX_status_in_use for a promotion that has its feature.
int nx_create_promotion_feature(tag_t promotion, tag_t* feature);

// --- Master cuts of section views. Ours, for tests: the three features NX keeps for a section
// view made with a master cut, in this order: a "CUT" feature named "<view name> cut", the copy
// body feature NX_COPY_BODY_CUT_NAME "(n)" whose body (UF_MODL_ask_feat_body) is the cut: a copy
// of the targets' shapes (occurrences under their transforms) trimmed at the plane, the side
// against its normal kept, and the master cut NX_MASTER_CUT_NAME "(n)" listing the targets
// (MasterCutBuilder::TargetComponents); n is the master cut's own tag. The view's information
// listing then holds the line NX_SECTION_INPUT_LISTING_LINE. A view of the work part, alive solid
// bodies (at least one), a plane that cuts them (NX_status_tool_outside when it misses all).
constexpr const char* NX_CUT_FEATURE_KIND = "CUT";
constexpr const char* NX_MASTER_CUT_NAME = "MASTER_CUT";
constexpr const char* NX_COPY_BODY_CUT_NAME = "COPY_BODY_CUT";
constexpr const char* NX_SECTION_INPUT_LISTING_LINE = "SECTION VIEW INPUT: PARAMETERS";
struct Nx_Master_Cut_Spec {
    tag_t view = NULL_TAG;
    const tag_t* targets = nullptr;
    int target_count = 0;
    double plane_origin[3] = {};
    double plane_normal[3] = {0, 0, 1};
};
int nx_create_master_cut_section(const Nx_Master_Cut_Spec* spec, tag_t* master_cut);
