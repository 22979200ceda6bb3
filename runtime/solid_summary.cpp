/*
 * Prints the outcomes gathered in the global solid_outcomes, as tables or as XML.
 * print_solid_processing_summary counts the successes, hands them to the XML or the text form of
 * the B solid part, then adds the CSG table and the open solids where there are some. The table
 * lines go through print_info_message, while the XML elements are written straight to
 * progress_log.progress_file and are left out when that file is null. The outcomes are only read
 * here, so they must be complete before the call.
 */
#include "runtime/solid_summary.h"

#include <cstdio>
#include <string>

#include "runtime/messages.h"
#include "runtime/progress.h"

// Starts empty, which prints nothing. The printing code does not clear it, so a second call
// reports the same solids again.
Solid_Outcomes solid_outcomes;

namespace {

const char* const rule = "|------------------------------------------------|\n";
// 107 dashes between two bars.
const std::string long_rule = "|" + std::string(107, '-') + "|\n";
// Columns of 13, 18 and 15 characters and four bars make 50, the width of rule. The B solid, CSG
// and open solid tables share this row, so a change of width here must be made in rule and in
// their headings too.
const char* const number_row = "|%7d      |%7d           |%7d        |\n";
// Eight characters and the "." of a shortened name make nine, which is the %-9s column of both
// forms.
constexpr size_t CSG_NAME_SHOWN = 8;

// The description goes out unescaped, so it must be plain text without quotes or markup
// characters; the callers pass literals.
void xml_element(FILE* f, const char* element, const char* description, int value, bool indent)
{
    std::fprintf(f, "%s<%s Description=\"%s\"> %d </%s>\n", indent ? "  " : "", element,
                 description, value, element);
}

// The CSG lines carry names: each is escaped as it is written.
void xml_csg_lines(FILE* f, const Solid_Outcomes& o, int successes)
{
    const int c = static_cast<int>(o.csgs.size());
    std::fprintf(f, "<SPS> CSG solids= \" %7d \" Successful= \" %7d \" Failed= \" %7d \" </SPS>\n",
                 c, successes, c - successes);
    std::fputs("<CSG_Solid_Summary>\n", f);
    for (const Csg_Outcome& s : o.csgs) {
        char name[16];
        // The name is padded to nine characters before it is escaped. Escaping can lengthen the
        // text, so padding afterwards would give a different shown width. Nine characters and the
        // terminator fit the 16 bytes.
        std::snprintf(name, sizeof name, "%-9s", csg_summary_name(s.name).c_str());
        std::fprintf(f, "<CSG_SS>CSG gcoid: \" %7d \" Name: \" ", s.gco_id);
        write_xml_escaped(name);
        std::fprintf(f, " \" Success: \" %3s \" </CSG_SS>\n", s.success ? "Yes" : "No");
    }
    std::fputs("</CSG_Solid_Summary>\n<Fillet_Processing_Summary>\n", f);
    // These lines carry no solid number. They match the CSG_SS lines by position alone, so the
    // three loops must walk o.csgs in the same order.
    for (const Csg_Outcome& s : o.csgs)
        std::fprintf(f, "<FPS> Success: \" %7d \" Failed: \" %7d \" Problem?: \" %7d \" </FPS>\n",
                     s.fillets_ok, s.fillets_failed, s.fillets_problem);
    std::fputs("</Fillet_Processing_Summary>\n<Chamfer_Processing_Summary>\n", f);
    for (const Csg_Outcome& s : o.csgs)
        std::fprintf(f, "<CPS> Success: \" %7d \" Failed: \" %7d \" Problem?: \" %7d \" </CPS>\n",
                     s.chamfers_ok, s.chamfers_failed, s.chamfers_problem);
    std::fputs("</Chamfer_Processing_Summary>\n", f);
}

void xml_summary(const Solid_Outcomes& o, int bsolid_ok, int csg_ok)
{
    FILE* f = progress_log.progress_file;
    if (f == nullptr) return;
    const int b = static_cast<int>(o.bsolids.size());
    std::fputs("<Solid_Processing_Summary>\n", f);
    if (b > 0) {
        xml_element(f, "B_Solid", "Number of B Solids processed", b, false);
        xml_element(f, "B_Solid", "Number of B Solids successful", bsolid_ok, false);
        xml_element(f, "B_Solid", "Number of B Solids failed", b - bsolid_ok, false);
    }
    // Without B solids both counts are 0, so the failure block is skipped as well.
    if (bsolid_ok < b) {
        std::fputs("<Solid_Processing_Failure>\n", f);
        for (const Bsolid_Outcome& s : o.bsolids) {
            if (s.success) continue;
            xml_element(f, "B_Solid_Failure", "B Solid ZID ID", s.gco_id, true);
            xml_element(f, "B_Solid_Failure", "Successful Faces", s.faces_ok, true);
            xml_element(f, "B_Solid_Failure", "Failed Faces", s.faces_failed, true);
        }
        std::fputs("</Solid_Processing_Failure>\n", f);
    }
    // The CSG elements are nested in Solid_Processing_Summary, so they must be written before its
    // closing tag.
    if (!o.csgs.empty()) xml_csg_lines(f, o, csg_ok);
    std::fputs("</Solid_Processing_Summary>\n", f);
    // Pushes the finished element out of the stream's buffer before the CSG table lines are
    // printed.
    std::fflush(f);
}

// The title is printed even when there are no B solids, because in the text form it also heads the
// CSG and open solid tables that may follow.
void text_bsolids(const Solid_Outcomes& o, int ok)
{
    const int b = static_cast<int>(o.bsolids.size());
    print_info_message("\n");
    print_info_message("%s", rule);
    print_info_message("|     Solid Processing Summary                   |\n");
    print_info_message("%s", rule);
    if (b > 0) {
        print_info_message("| B solids    | Successful       | Failed        |\n");
        print_info_message("%s", rule);
        print_info_message(number_row, b, ok, b - ok);
        print_info_message("%s", rule);
    }
    // Lists the failed solids only. With 5 solids and 3 successful, the table above shows 5, 3, 2
    // and this one gets two rows.
    if (ok < b) {
        print_info_message("| Bsol gco id | Successful Faces | Failed Faces  |\n");
        print_info_message("%s", rule);
        for (const Bsolid_Outcome& s : o.bsolids)
            if (!s.success) print_info_message(number_row, s.gco_id, s.faces_ok, s.faces_failed);
        print_info_message("%s", rule);
    }
}

// Runs in both forms, so an XML log gets this table besides the elements of xml_csg_lines.
void text_csgs(const Solid_Outcomes& o, int ok)
{
    const int c = static_cast<int>(o.csgs.size());
    print_info_message("\n");
    print_info_message("%s", rule);
    print_info_message("| CSG solids  | Successful       | Failed        |\n");
    print_info_message("%s", rule);
    print_info_message(number_row, c, ok, c - ok);
    print_info_message("%s", rule);
    print_info_message("\n");
    print_info_message("%s", long_rule.c_str());
    print_info_message(
        "|        CSG Solid Summary        |     Fillet Processing Summary      |    "
        "Chamfer Processing Summary      |\n");
    print_info_message("%s", long_rule.c_str());
    print_info_message("| CSG gcoid | Name      | Success | Success   | Failed    | Problem?   | "
                       "Success   | Failed    | Problem?   |\n");
    print_info_message("%s", long_rule.c_str());
    // Columns of 11, 11, 9, 11, 11, 12, 11, 11 and 12 characters with the eight bars between them
    // make the 107 of long_rule. A number of more than seven digits pushes the later bars to the
    // right.
    for (const Csg_Outcome& s : o.csgs)
        print_info_message(
            "|%7d    | %-9s | %3s     |%7d    |%7d    |%7d     |%7d    |%7d    |%7d     |\n",
            s.gco_id, csg_summary_name(s.name).c_str(), s.success ? "Yes" : "No", s.fillets_ok,
            s.fillets_failed, s.fillets_problem, s.chamfers_ok, s.chamfers_failed,
            s.chamfers_problem);
    print_info_message("%s", long_rule.c_str());
}

// In the XML form this is an element of its own, written after Solid_Processing_Summary has been
// closed. The file matters in that form only; the table goes through the message printer.
void open_solids(const Solid_Outcomes& o)
{
    FILE* f = progress_log.progress_file;
    if (progress_log.xml_mode) {
        if (f == nullptr) return;
        std::fputs("<Open_Solid_Process_Status>\n", f);
        xml_element(f, "Open_Solid", "Number of Open Solids processed", o.open_solids, false);
        xml_element(f, "Open_Solid", "Number of Successful Faces", o.open_faces_ok, false);
        xml_element(f, "Open_Solid", "Number of Failed Faces", o.open_faces_failed, false);
        std::fputs("</Open_Solid_Process_Status>\n", f);
        return;
    }
    print_info_message("| Open Solids | Successful Faces | Failed Faces  |\n");
    print_info_message("%s", rule);
    print_info_message(number_row, o.open_solids, o.open_faces_ok, o.open_faces_failed);
    print_info_message("%s\n", std::string(50, '-').c_str());
}

} // namespace

std::string csg_summary_name(const std::string& name)
{
    // The "-" keeps the name column from standing blank. Names of up to eight characters pass
    // unchanged, and "BRACKET01" with nine becomes "BRACKET0.".
    if (name.empty()) return "-";
    if (name.size() > CSG_NAME_SHOWN) return name.substr(0, CSG_NAME_SHOWN) + ".";
    return name;
}

void print_solid_processing_summary()
{
    const Solid_Outcomes& o = solid_outcomes;
    // Open faces alone do not bring up a summary: the test looks at the number of open solids, not
    // at their face counts.
    if (o.bsolids.empty() && o.csgs.empty() && o.open_solids == 0) return;
    int bsolid_ok = 0, csg_ok = 0;
    // success is an int, so any nonzero value counts as one solid.
    for (const Bsolid_Outcome& s : o.bsolids) bsolid_ok += s.success ? 1 : 0;
    for (const Csg_Outcome& s : o.csgs) csg_ok += s.success ? 1 : 0;
    if (progress_log.xml_mode)
        xml_summary(o, bsolid_ok, csg_ok);
    else
        text_bsolids(o, bsolid_ok);
    // In the XML form these lines are kw_info elements.
    if (!o.csgs.empty()) text_csgs(o, csg_ok);
    if (o.open_solids > 0) open_solids(o);
}
