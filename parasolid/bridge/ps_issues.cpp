/*
 * Turns kernel failure codes into names and collects repair issues as finished lines of text.
 * add_ps_issue builds each line with ki_error_name, and print_ps_issues writes them out later. The
 * list is capped while a separate counter runs on, so the report can give the full number of
 * issues. The list, the counter and the name buffer are shared by the whole program and have no
 * locking.
 */
#include "parasolid/bridge/ps_issues.h"

#include <cstdio>
#include <string>
#include <vector>

#include "parasolid/bridge/bridge_settings.h"
#include "runtime/messages.h"

namespace {

struct Code_Name {
    int code;
    const char* name;
};

// The lookup is a linear search, so it does not depend on the order of the rows. Adding or
// removing a row means changing the number in the static_assert below.
const Code_Name code_names[] = {
    {1, "KI_bad_angle"},
    {3, "KI_radii_both_0"},
    {4, "KI_cone_too_sharp"},
    {61, "KI_no_geometry"},
    {96, "KI_missing_geom"},
    {103, "KI_corrupt_body"},
    {105, "KI_bad_geom_topol"},
    {106, "KI_negative_body"},
    {120, "KI_bad_parameter"},
    {129, "KI_discontinuous_surface"},
    {131, "KI_discontinuous_curve"},
    {132, "KI_order_lt_2"},
    {141, "KI_su_self_intersect"},
    {157, "KI_cant_do_intersect"},
    {531, "KI_closed_faces"},
    {532, "KI_at_singularity"},
    {546, "KI_invalid_bodies"},
    {547, "KI_non_manifold"},
    {911, "KI_bad_position"},
    {915, "KI_not_on_surface"},
    {925, "KI_radius_eq_0"},
    {926, "KI_radius_too_large"},
    {927, "KI_distance_too_large"},
    {930, "KI_bad_precision"},
    {941, "KI_bad_end_points"},
    {942, "KI_crossing_edge"},
    {943, "KI_crossing_vertex"},
    {944, "KI_bad_vertex"},
    {952, "KI_coplanar"},
    {962, "KI_non_orth_matrix"},
    {969, "KI_all_faces_in_body"},
    {978, "KI_bad_knots"},
    {979, "KI_bad_derivative"},
    {980, "KI_wrong_number_knots"},
    {981, "KI_wrong_number_derivs"},
    {983, "KI_repeated_knots"},
    {985, "KI_insufficient_curves"},
    {986, "KI_bad_curves"},
    {987, "KI_bad_order"},
    {988, "KI_insufficient_points"},
    {992, "KI_incompatible_curves"},
    {993, "KI_cant_make_bspline"},
    {996, "KI_face_not_planar"},
    {999, "KI_invalid_geometry"},
    {1001, "KI_too_many_control_pts"},
    {1012, "KI_bad_degen_vertices"},
    {1013, "KI_not_on_edge"},
    {1019, "KI_topol_not_from_body"},
    {1026, "KI_solid_body"},
    {1028, "KI_wrong_number_edges"},
    {1031, "KI_edges_intersect"},
    {1032, "KI_not_in_same_body"},
    {1034, "KI_cu_self_intersect"},
    {1041, "KI_bodies_dont_knit"},
    {1043, "KI_bad_tolerance"},
    {1044, "KI_cant_extract_geom"},
    {1056, "KI_curve_already_trimmed"},
    {1057, "KI_curve_too_short"},
    {1059, "KI_duplicate_item"},
    {1060, "KI_failed_to_trim"},
    {1061, "KI_unsuitable_loop"},
    {1063, "KI_failed_to_create_sp"},
    {1064, "KI_tolerances_too_tight"},
    {1071, "KI_general_body"},
    {1072, "KI_bad_thickness"},
    {1073, "KI_non_smooth_edge"},
    {1074, "KI_degenerate_vertex"},
    {1076, "KI_crossing_face"},
    {1078, "KI_empty_body"},
};
static_assert(sizeof(code_names) / sizeof(code_names[0]) == 69, "the table has 69 codes");

// Large enough for the longest text made here: the fallback with an 11-character code such as
// -2147483648 takes 46 characters and the terminator.
char name_buffer[64];

std::vector<std::string> issues;
int issues_met = 0;

} // namespace

const char* ki_error_name(int code)
{
    for (const Code_Name& row : code_names) {
        if (row.code != code) continue;
        std::snprintf(name_buffer, sizeof name_buffer, "%s", row.name);
        return name_buffer;
    }
    std::snprintf(name_buffer, sizeof name_buffer, "PS code %d - needs mapping to string!", code);
    return name_buffer;
}

void add_ps_issue(const char* text, int code, int gco_id, int tag)
{
    if (!report_issues) return;
    // Counted before the size tests, so issues beyond the cap are included: after 300 issues the
    // counter is 300 and the list holds 256 entries.
    ++issues_met;
    // A size above the cap means the closing text is already in the list. At exactly 255 entries
    // the next issue adds that text in place of its own, so it appears once.
    if (static_cast<int>(issues.size()) > PS_MAX_ISSUES) return;
    if (static_cast<int>(issues.size()) == PS_MAX_ISSUES) {
        issues.emplace_back(PS_ISSUES_FULL_TEXT);
        return;
    }
    // The name is copied into the line at once, so later use of the shared buffer cannot change
    // it. For example, text "Edge", code 993, gco id 12 and tag -1 give "Edge
    // [KI_cant_make_bspline] ZID ID 12".
    std::string line = std::string(text != nullptr ? text : "") + " [" + ki_error_name(code) + "]";
    if (gco_id >= 0) line += " ZID ID " + std::to_string(gco_id);
    if (tag >= 0) line += " PS TAG " + std::to_string(tag);
    issues.push_back(line);
}

int ps_issue_count()
{
    return static_cast<int>(issues.size());
}

int ps_issues_met()
{
    return issues_met;
}

const char* ps_issue_text(int n)
{
    if (n < 0 || n >= static_cast<int>(issues.size())) return nullptr;
    // The pointer belongs to the list: adding an issue may move the strings and clearing destroys
    // them, so a caller copies a text it wants to keep.
    return issues[n].c_str();
}

void clear_ps_issues()
{
    issues.clear();
    issues_met = 0;
}

void print_ps_issues()
{
    if (issues.empty()) return;
    // Gives the issues met, not the lines that follow, so the number can be larger than the lines
    // printed.
    print_info_message("PS Issues : %d\n", issues_met);
    // Passed through "%s" so that a percent sign in an issue text is not read as a format.
    for (const std::string& line : issues) print_info_message("%s\n", line.c_str());
}
