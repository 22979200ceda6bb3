// The list of created elements at the close: on the write-entities channel,
// or as XML elements straight into an XML progress file.
#include <cstdio>

#include "catia4/write/model/model_close.h"
#include "catia4/write/model/output_model.h"
#include "runtime/messages.h"

namespace {

// Ties a counter to its two output forms. Both strings are used as printf formats with a single
// int argument, so each needs exactly one %d.
struct Summary_Line {
    Catia_Element_Kind kind;
    const char* plain;
    const char* xml;
};

// The order here is the order of the printed list. Each kind also serves as an index into the
// output model's kind_counters, so a new line needs a kind that has a counter there.
const Summary_Line summary_lines[] = {
    {CATIA_POINTS, "     Points    - %d\n", "<kw_list Type= \"Points\"  > %d </kw_list>\n"},
    {CATIA_LINES, "     Lines     - %d\n", "<kw_list Type= \"Lines\"> %d </kw_list>\n"},
    {CATIA_CURVES, "     Curves    - %d\n", "<kw_list Type= \"Curves\"  > %d </kw_list>\n"},
    {CATIA_PLANES, "     Planes    - %d\n", "<kw_list Type= \"Planes\"  > %d </kw_list>\n"},
    {CATIA_SURFACES, "     Surfaces  - %d\n", "<kw_list Type= \"Surfaces\"> %d </kw_list>\n"},
    {CATIA_FACES, "     Faces     - %d\n", "<kw_list Type= \"Faces\"   > %d </kw_list>\n"},
    {CATIA_EDGES, "     Edges     - %d\n", "<kw_list Type= \"Edges\"   > %d </kw_list>\n"},
    {CATIA_SKIN, "     Skin      - %d\n", "<kw_list Type= \"Skin\"    > %d </kw_list>\n"},
    {CATIA_VOLUMES, "     Volumes   - %d\n", "<kw_list Type= \"Volumes\" > %d </kw_list>\n"},
    {CATIA_SOLIDS, "     Solids    - %d\n", "<kw_list Type= \"Solids\"  > %d </kw_list>\n"},
    {CATIA_DETAILS, "     Details   - %d\n", "<kw_list Type= \"Details\" > %d </kw_list>\n"},
    {CATIA_DITTOS, "     Dittos    - %d\n", "<kw_list Type= \"Dittos\"  > %d </kw_list>\n"},
    {CATIA_AXIS, "     Axis      - %d\n", "<kw_list Type= \"Axis\"    > %d </kw_list>\n"},
    {CATIA_DRAFTS, "     Drafts    - %d\n", "<kw_list Type= \"Drafts\"  > %d </kw_list>\n"},
    {CATIA_VIEWS, "     Views     - %d\n", "<kw_list Type= \"Views\"   > %d </kw_list>\n"},
    {CATIA_SETS, "     Sets      - %d\n", "<kw_list Type= \"Sets\"    > %d </kw_list>\n"},
};

} // namespace

void print_created_summary_catia()
{
    FILE* progress = progress_log.progress_file;
    // XML mode without an open progress file falls back to the plain list, so the writes to the
    // file below never see a null pointer.
    const bool xml = progress_log.xml_mode && progress != nullptr;
    if (xml)
        std::fputs("<kw_entities Description= \"List of Created Entities\">\n", progress);
    else
        print_write_message("\n  Created :-\n");
    for (const Summary_Line& line : summary_lines) {
        // The counter stands one above the number reported: 5 prints as 4, and a kind whose
        // counter is 1 or less is left out of the list.
        const int count = catia_output_model.kind_counters[line.kind] - 1;
        if (count < 1) continue;
        if (xml)
            std::fprintf(progress, line.xml, count);
        else
            print_message_continuation(line.plain, count);
    }
    // Uses the same flag as the opening, so the element is closed even when no kind had anything
    // to report.
    if (xml)
        std::fputs("</kw_entities>\n", progress);
    else
        print_message_continuation("\n");
}
