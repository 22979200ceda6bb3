/*
 * Reports the outcome of writing NX parts, both per subpart and for a part as a whole. The subpart
 * summary walks the shared subpart_nodes list and prints it as XML elements or as a boxed table,
 * depending on the progress log's mode. The result report turns object, error and status counts
 * into messages and one output status code. It compares the part's name with the top part's, since
 * the solid summary and the no-data status apply to the top part alone.
 */
#include "nx/write/reports/nx_write_reports.h"

#include <cstring>
#include <string>

#include "nx/write/settings/nx_write_run.h"
#include "nx/write/settings/nx_write_settings.h"
#include "runtime/messages.h"
#include "runtime/output_status.h"
#include "runtime/solid_summary.h"

// In each node ditto_ids and node_names are read in parallel; entry 0 goes on the node's main line
// and later entries on lines of their own.
std::vector<Subpart_Node> subpart_nodes;

namespace {

constexpr int SUMMARY_BOX_WIDTH = 96; // each line, before its line end
constexpr const char* PART_FILE_ENDING = ".prt";
constexpr const char* NX_OUTPUT_TYPE = "Siemens NX";
constexpr const char* NX_RELEASE_TEXT = "(2606)";
// Error counts from this on are "too many", whatever the budget.
constexpr int TOO_MANY_ERRORS = 50;

void print_bar()
{
    print_info_message("|%s|\n", std::string(SUMMARY_BOX_WIDTH - 2, '-').c_str());
}

// The file without its folder: after the last '\'.
const char* file_of(const std::string& path)
{
    // Only a backslash separates folders here. The result points into the string passed in, so it
    // is valid only while that string lives unchanged.
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? path.c_str() : path.c_str() + slash + 1;
}

const char* state_of(const Subpart_Node& node)
{
    return node.reused == 1 ? "Old" : "New";
}

// A node without dittos still gets its main line, with -1 as the ditto id.
int ditto_at(const Subpart_Node& node, size_t k)
{
    return k < node.ditto_ids.size() ? node.ditto_ids[k] : -1;
}

// The name list may be shorter than the ditto list; a missing name prints as empty text.
const char* name_at(const Subpart_Node& node, size_t k)
{
    return k < node.node_names.size() ? node.node_names[k].c_str() : "";
}

void print_xml_summary()
{
    print_progress_raw("<Part_Processing_Summary>\n");
    for (const Subpart_Node& node : subpart_nodes) {
        print_progress_raw("<PPS Ditto_ID= \"%d\" Detail_ID= \"%d\" State= \"%s\" "
                           "UG_Instance_Name= \"%s\" > %s </PPS>\n",
                           ditto_at(node, 0), node.detail_id, state_of(node), name_at(node, 0),
                           file_of(node.file_name));
        // Starts at 1 because the first ditto shares the element that carries the detail id, state
        // and file name.
        for (size_t k = 1; k < node.ditto_ids.size(); ++k) {
            print_progress_raw("<PPS Ditto_ID= \"%d\" ", node.ditto_ids[k]);
            print_progress_raw("UG_Instance_Name= \"%s\" > </PPS>\n", name_at(node, k));
        }
    }
    print_progress_raw("</Part_Processing_Summary>\n");
}

void print_box_summary()
{
    print_info_message("\n");
    print_bar();
    std::string title = "|     Part Processing Summary";
    // Pads the title to 95 characters, so that the closing bar brings the line to the full 96.
    title.resize(SUMMARY_BOX_WIDTH - 1, ' ');
    print_info_message("%s|\n", title.c_str());
    print_bar();
    print_info_message("| Ditto id | Detail id | State | NX Part File Name             | NX "
                       "Instance Name              |\n");
    print_bar();
    for (const Subpart_Node& node : subpart_nodes) {
        // The widths pad but do not cut, so a file or instance name over 30 characters pushes the
        // right border out.
        print_info_message("|%7d   |%7d    | %-6s| %-30s| %-30s|\n", ditto_at(node, 0),
                           node.detail_id, state_of(node), file_of(node.file_name),
                           name_at(node, 0));
        for (size_t k = 1; k < node.ditto_ids.size(); ++k)
            print_info_message("|%7d   |           |       |                               | "
                               "%-30s|\n",
                               node.ditto_ids[k], name_at(node, k));
        print_bar();
    }
    print_info_message("\n");
}

// The name without a trailing ".prt", for the comparisons.
std::string bare_part_name(const char* name)
{
    std::string s = name != nullptr ? name : "";
    const size_t ending = std::strlen(PART_FILE_ENDING);
    // The length test comes first, so the subtraction cannot wrap for names shorter than the
    // ending. The match is case-sensitive: "a.prt" gives "a", "a.PRT" stays.
    if (s.size() >= ending && s.compare(s.size() - ending, ending, PART_FILE_ENDING) == 0)
        s.resize(s.size() - ending);
    return s;
}

void both(const char* text)
{
    // The text is passed as an argument to "%s", so a percent sign in it would print as it is.
    print_screen_message("%s", text);
    print_error_message("%s", text);
}

} // namespace

void print_part_processing_summary()
{
    if (subpart_nodes.empty()) return;
    if (progress_log.xml_mode != 0)
        print_xml_summary();
    else
        print_box_summary();
}

void report_write_result_ug(const char* part_name, int objects_written, int pass_status,
                            int nx_status, int error_count)
{
    const char* shown = part_name != nullptr ? part_name : "";
    // Only the given name loses its ending; top_part_name is compared as stored.
    const bool top = bare_part_name(shown) == nx_write_run.top_part_name;
    if (nx_write_settings.print_solid_summary != 0 && top) print_solid_processing_summary();
    if (error_count > 0) print_screen_message(" \n  Write errors found - see progress file\n \n");
    if (pass_status != 0) {
        // A failed pass that wrote nothing ends here, before any output status is printed.
        if (objects_written <= 0) {
            both("  Failure to write entities to Siemens NX file  \n");
            return;
        }
        both("  Siemens NX write failure during part conversion\n");
        if (error_count >= TOO_MANY_ERRORS) both("  Too many errors encountered\n");
        both("  Not all of part has been converted\n");
    }
    // Stands when no case below matches, such as 12 objects written with 3 errors. The order
    // matters: an NX failure outranks the rest, and a part other than the top one with no objects
    // and no errors counts as created.
    int code = OUTPUT_INCOMPLETE;
    if (nx_status != 0)
        code = OUTPUT_WRITE_FAILED;
    else if (objects_written <= 0 && top)
        code = OUTPUT_NO_DATA;
    else if (pass_status == 0 && error_count == 0)
        code = OUTPUT_CREATED;
    print_output_status(NX_OUTPUT_TYPE, NX_RELEASE_TEXT, shown, 1, code);
}
