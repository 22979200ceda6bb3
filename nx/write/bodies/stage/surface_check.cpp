/*
 * Measures the check points stored with a solid's gco faces against the faces of the matching NX
 * body and prints either a table of the points that lie too far off or an OK box. The tolerance
 * and plotting switches are settled once, on first use, and kept in one shared record until it is
 * reset. For a body, each listed NX face is traced back to its gco face, whose points are then
 * measured by check_face_points_ug. Failing points of all faces collect in one row list, which is
 * sorted and printed after the last face.
 */
#include "nx/write/bodies/surface_check.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gco/store/gco_block.h"
#include "gco/store/memory/store_memory.h"
#include "nx/write/bodies/stage/body_slots.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/text_rows.h"

namespace {

// The default surface offset tolerance, in millimetres.
constexpr double DEFAULT_TOLERANCE_MM = 0.0001;

// Changed in place only, since settle_surface_check_run hands out references to it: a reset shows
// through a reference that is still held.
Surface_Check_Run surface_check_run;

constexpr const char* BOX_BLANK =
    "<CHCK>|                                                                     |\n";
constexpr const char* TABLE_SEPARATOR =
    "<CHCK>|------------+---------+----------------------------------+-----------+\n";

// The hint about the variable and the option appears only while the default tolerance is in force.
// The value printed is the one already divided by units_factor.
void print_tolerance_lines(const Surface_Check_Run& r)
{
    if (r.tolerance_given) {
        print_info_message(
            "<CHCK>| User Surface Offset Tolerance Setting : %1.10f             mm |\n",
            r.tolerance);
        return;
    }
    print_info_message("<CHCK>| Default Surface Offset Tolerance      : %1.10f             mm |\n",
                       r.tolerance);
    print_info_message(
        "<CHCK>| (please note environment variable 'KWL_SURF_CHCK_TOL' or command    |\n");
    print_info_message(
        "<CHCK>|  line option 'surf_check_tol' can be used to set this value)        |\n");
}

void print_plotting_lines(const Surface_Check_Run& r)
{
    print_info_message("%s", BOX_BLANK);
    if (r.plot_errors) {
        print_info_message(
            "<CHCK>| Error point plotting ENABLED                                        |\n");
    } else {
        print_info_message(
            "<CHCK>| (please note environment variable 'KWL_CREATE_ERR_PTS' or command   |\n");
        print_info_message(
            "<CHCK>|  line option 'plot_surf_check_error_pts' can be used to set this    |\n");
        print_info_message(
            "<CHCK>|  value)                                                             |\n");
    }
    print_info_message("%s", BOX_BLANK);
    if (r.plot_points) {
        print_info_message(
            "<CHCK>| Facet point plotting ENABLED                                        |\n");
    } else {
        print_info_message(
            "<CHCK>| (please note environment variable 'KWL_CREATE_FACET_PTS' can be used|\n");
        print_info_message(
            "<CHCK>|  to enable Facet point plotting)                                    |\n");
    }
}

void print_options_box(const Surface_Check_Run& r)
{
    print_info_message("\n");
    print_info_message(
        "<CHCK>+----------------------Surface Checking Options-----------------------+\n");
    print_info_message("%s", BOX_BLANK);
    print_tolerance_lines(r);
    print_plotting_lines(r);
    print_info_message(
        "<CHCK>+---------------------------------------------------------------------+\n");
}

} // namespace

const Surface_Check_Run& settle_surface_check_run()
{
    Surface_Check_Run& r = surface_check_run;
    if (r.settled) return r;
    r.settled = true;
    const double option = nx_write_settings.surf_check_tolerance;
    const Nx_Env_Text& variable = nx_write_environment.surf_chck_tol;
    // The option wins over the environment variable, and zero or a negative option counts as not
    // given.
    if (option > 0) {
        r.tolerance = option / units_factor;
        r.tolerance_given = true;
    } else if (variable.set) {
        r.tolerance = std::atof(variable.c_str()) / units_factor;
        r.tolerance_given = true;
    } else {
        // Distances are compared in part units, so the millimetre value is divided by the factor:
        // with a units_factor of 25.4, 0.0001 becomes about 0.0000039.
        r.tolerance = DEFAULT_TOLERANCE_MM / units_factor;
    }
    // Either source is enough to switch error points on; facet points have the environment
    // variable alone.
    r.plot_errors =
        nx_write_settings.plot_surf_check_errors != 0 || nx_write_environment.create_err_pts;
    r.plot_points = nx_write_environment.create_facet_pts;
    print_options_box(r);
    return r;
}

// Clears the settled flag too, so the next settle reads the settings again and prints the options
// box again.
void reset_surface_check_run()
{
    surface_check_run = Surface_Check_Run{};
}

namespace {

// The face's name for the table; a face without one is named first.
void face_name(tag_t face, char* name)
{
    int length = 0;
    ask_ent_name_ug(face, name, &length);
    // A length of zero means the object has no name yet. The body's own name is fetched through
    // here as well, so checking can name both bodies and faces.
    if (length > 0) return;
    set_ent_name_ug(face);
    ask_ent_name_ug(face, name, &length);
}

// Reads the coordinates back from the row's text, so the point has the precision shown in the
// table: an x of -1234.567891 was cut to ten characters and is plotted at -1234.5678.
void plot_error_point(const char* text)
{
    double p[3];
    if (std::sscanf(text, "%lf %lf %lf", &p[0], &p[1], &p[2]) != 3) return;
    tag_t point = NULL_TAG;
    report_uf_failure("UF_CURVE_create_point for error point", UF_CURVE_create_point(p, &point));
}

void print_error_table(const char* body_name, Surface_Check_Rows* rows, bool plot)
{
    // The name test in the loop compares neighbouring rows only, so one face's rows must stand
    // together. Tags and texts are passed together because they are parallel arrays.
    sort_tagged_rows(rows->tags, rows->texts, rows->count);
    print_error_message("\n");
    print_error_message(
        "<CHCK>+----------------------Surface Checking Errors------------------------+\n");
    print_error_message("%s", TABLE_SEPARATOR);
    print_error_message(
        "<CHCK>| Body Id    | Face Id |       Point                      |  Offset   |\n");
    print_error_message("%s", TABLE_SEPARATOR);
    for (int i = 0; i < rows->count; ++i) {
        char name[NX_OBJECT_NAME_BUFFER] = "        ";
        if (i == 0 || rows->tags[i] != rows->tags[i - 1])
            face_name(static_cast<tag_t>(rows->tags[i]), name);
        // Rows that continue a face keep the blank name and so get no separator. With tags 41, 41,
        // 57, names are fetched for the first and third rows, and a line is drawn above the third
        // if its name starts with E.
        if (i > 0 && name[0] == 'E') print_error_message("%s", TABLE_SEPARATOR);
        print_error_message("<CHCK>| %-10.10s | %-7.7s | %s\n", i == 0 ? body_name : "          ",
                            name, rows->texts[i]);
        if (plot) plot_error_point(rows->texts[i]);
    }
    print_error_message("%s", TABLE_SEPARATOR);
}

void print_ok_box(const char* body_name)
{
    print_info_message(
        "<CHCK>+----------------------------------------------------------------+\n");
    print_info_message("<CHCK>|                  Surface Checking OK for body '%10.10s'     |\n",
                       body_name);
    print_info_message(
        "<CHCK>+----------------------------------------------------------------+\n");
}

// What stays the same for all faces of one body. It owns nothing: check_body_surfaces_ug frees the
// flags and rows. The done flags are indexed by gco id, not by NX tag.
struct Body_Check {
    GCO_Data* slots;
    int lowest, highest;
    char* done;
    Surface_Check_Rows* rows;
};

void log_outcome(int face_id, tag_t face, int ok, int failed)
{
    // Tested first because a kernel failure stops the face part way, when ok may already be above
    // zero. This message does not depend on the debug switch.
    if (failed < 0) {
        print_error_message("<SURF_CHCK> : ERROR - evaluating min dist for face %d\n", face_id);
        return;
    }
    if (!nx_write_environment.debug) return;
    if (ok > 0 && failed > 0)
        print_debug_message("<SURF_CHCK> : Warning - %d points failed (%d OK) on face tag %d\n",
                            failed, ok, static_cast<int>(face));
    else if (ok > 0)
        print_debug_message("<SURF_CHCK> :  Successful (%d) face point checking for gco face id "
                            "%d (ug_face_tag = %d)\n",
                            ok, face_id, static_cast<int>(face));
    else
        print_debug_message("<SURF_CHCK> : ERROR - No matching points (%d failed) on gco face %d\n",
                            failed, face_id);
}

// Starts after face_id because the search returned the lowest slot with this tag. A face found
// through its split list gets no further lines, as that search runs only when no slot in the range
// has the tag as tg_id.
void trace_matches(const Body_Check& b, int face_id, tag_t face)
{
    print_debug_message("<SURF_CHCK> : UG face (tag %d) matches gco face %d\n",
                        static_cast<int>(face), face_id);
    for (int i = face_id + 1; i <= b.highest; ++i)
        if (body_face_record(b.slots, i) != nullptr &&
            b.slots[i].tg_id == static_cast<int32_t>(face))
            print_debug_message("<SURF_CHCK> : UG face (tag %d) also matches gco face %d\n",
                                static_cast<int>(face), i);
}

void check_nx_face(const Body_Check& b, tag_t face)
{
    int face_id = -1, count = 0;
    tag_t* tags = nullptr;
    if (!find_gco_face_of_tag(b.slots, b.lowest, b.highest, face, &face_id, &count, &tags)) {
        print_error_message("<SURF_CHCK : ERR> - no matching gco face found for UG face tag %d\n",
                            static_cast<int>(face));
        return;
    }
    if (nx_write_environment.debug) trace_matches(b, face_id, face);
    // Several NX faces can lead to one gco face. If slot 5 lists tags 71 and 72 in its first split
    // row, face 71 measures the points against both, and face 72 then finds the flag set; a second
    // pass would repeat the work.
    if (b.done[face_id] != 0) {
        if (nx_write_environment.debug)
            print_debug_message("<SURF_CHCK> : UG face (tag %d) already processed in gco face %d\n",
                                static_cast<int>(face), face_id);
    } else {
        b.done[face_id] = 1;
        int failed = 0;
        const int ok = check_face_points_ug(b.slots, face_id, count, tags, face, &failed, b.rows);
        log_outcome(face_id, face, ok, failed);
    }
    // The array was allocated by the search and is freed on both paths; when the search fails it
    // leaves a null pointer, so the early return has nothing to free.
    std::free(tags);
}

// The body's faces: 0, or -1 after the report of the failed listing.
int body_faces(tag_t body, uf_list_p_t* list, int* count)
{
    int rc = UF_MODL_ask_body_faces(body, list);
    if (rc != 0) {
        report_uf_failure("Error from UF_MODL_ask_body_faces", rc);
        return -1;
    }
    rc = UF_MODL_ask_list_count(*list, count);
    if (rc != 0) {
        report_uf_failure("Error from UF_MODL_ask_list_count for body faces", rc);
        // The caller deletes the list only after success, so a failed count must release it here.
        UF_MODL_delete_list(list);
        return -1;
    }
    return 0;
}

} // namespace

// Returns 0 once the faces have been gone through, even when points failed, and -1 when the check
// could not start.
int check_body_surfaces_ug(tag_t body, GCO_Data* slots, int solid_id, int count)
{
    const Surface_Check_Run& run = settle_surface_check_run();
    if (slots == nullptr || count < 1) return -1;
    char* done = static_cast<char*>(gco_calloc(static_cast<size_t>(count), 1));
    if (done == nullptr) {
        print_error_message("<SURF_CHCK> : Error - malloc failed\n");
        return -1;
    }
    char body_name[NX_OBJECT_NAME_BUFFER];
    face_name(body, body_name);
    uf_list_p_t faces = nullptr;
    int n = 0;
    if (body_faces(body, &faces, &n) != 0) {
        std::free(done);
        return -1;
    }
    int lowest = 0, highest = -1;
    // An empty range makes the searches find nothing, so each NX face is reported as having no
    // matching gco face.
    if (get_brep_id_range(slots, solid_id, &lowest, &highest, count) != 0) highest = -1;
    if (nx_write_environment.debug)
        print_debug_message(
            "<SURF_CHCK> : check_brep_ent_range for solid %d (hi=%d, lo=%d, gco_count=%d)\n",
            solid_id, highest, lowest, count);
    Surface_Check_Rows rows;
    const Body_Check b{slots, lowest, highest, done, &rows};
    for (int i = 0; i < n; ++i) {
        tag_t face = NULL_TAG;
        if (UF_MODL_ask_list_item(faces, i, &face) == 0) check_nx_face(b, face);
    }
    UF_MODL_delete_list(&faces);
    std::free(done);
    // Rows alone choose between table and OK box; unmatched faces and kernel failures have had
    // their own messages and add no row.
    if (rows.count > 0)
        print_error_table(body_name, &rows, run.plot_errors);
    else
        print_ok_box(body_name);
    free_surface_check_rows(&rows);
    return 0;
}
