// The two summary tables of the feature route's queue on the read channel: before the feature
// pass, what each body will be read as; after it, what each was read as and how its features went.
#include <cstdlib>
#include <iterator>

#include "nx/read/body_history/feature_preprocess.h"
#include "nx/read/features/feature_records.h"
#include "runtime/messages.h"

namespace {

constexpr const char* PRE_RULE =
    "+-----------------------------------------------------------------+\n";
constexpr const char* PRE_ROW_RULE =
    "+---------+----------+-------+-------+-------+-----------+--------+\n";
constexpr const char* POST_RULE =
    "+------------------------------------------------------------------+\n";
constexpr const char* POST_ROW_RULE =
    "+---------+----------+-------+------+-------+-------+-------+------+\n";
constexpr const char* NO_COUNT = "-   ";

void print_lines(const char* const* lines, int n)
{
    for (int i = 0; i < n; ++i) print_read_message("%s", lines[i]);
}

// ---- before the feature pass

void print_pre_head()
{
    const char* lines[] = {
        "\n",
        "+--------------------------------+\n",
        "| Feature Pre Processing Summary |\n",
        "+--------------------------------+\n",
        "\n",
        PRE_RULE,
        "|         | No. of   |     Numbers of                    |Attempt |\n",
        "| Body Id | features | Prims | Bools | Opers | Noproc    | Action |\n",
        PRE_ROW_RULE,
    };
    print_lines(lines, static_cast<int>(std::size(lines)));
}

void print_pre_row(const Feature_Process_Entry& e)
{
    const int body = std::abs(e.body_tag);
    if (e.num_noproc_ref > 0) {
        print_read_message("| %-7d | %-7d  | %-6d| %-6d| %-6d| %-3d (%-3d) |   PS   |\n", body,
                           e.num_feat, e.num_prim, e.num_bool, e.num_oper, e.num_unsupported,
                           e.num_noproc_ref);
    } else if (e.num_unsupported > 0) {
        const bool some_read = e.num_feat - e.num_suppressed - e.num_unsupported > 0;
        print_read_message("| %-7d | %-7d  | %-6d| %-6d| %-6d| %-3d       |   %s   |\n", body,
                           e.num_feat, e.num_prim, e.num_bool, e.num_oper, e.num_unsupported,
                           some_read ? "FX" : "PS");
    } else {
        print_read_message("| %-7d | %-7d  | %-6d| %-6d| %-6d| %-3d       |   F    |\n", body,
                           e.num_feat, e.num_prim, e.num_bool, e.num_oper, e.num_unsupported);
    }
}

void print_pre_keys(bool referenced)
{
    const char* lines[] = {
        "\n",
        "+--------------------------------+\n",
        "|    Action Attempt - KEY        |\n",
        "+--------------------------------+\n",
        "| F  -  Feature processing       |\n",
        "| FX -  Feature processing except|\n",
        "|        unsupported features    |\n",
        "| PS -  via Parasolid            |\n",
        "+--------------------------------+\n",
        "\n",
        "+-------------------------------------------------------------+\n",
        "| Prims       - Primitives (e.g. Cone, block, ...)            |\n",
        "| Bools       - Booleans   (e.g. Unite, Subtract, ...)        |\n",
        "| Opers       - Tool Operations (e.g. Chamfer, Hole, ...)     |\n",
        referenced ? "| Noproc(ref) - Not supported, (& referenced children) - Abort|\n"
                   : "| Noproc      - Not supported, not processed                  |\n",
        "+-------------------------------------------------------------+\n",
        "\n",
    };
    print_lines(lines, static_cast<int>(std::size(lines)));
}

void print_pre_table(const Feature_Process_List& list)
{
    int referenced = 0, unsupported_bodies = 0, unsupported = 0;
    for (const Feature_Process_Entry& e : list) {
        if (e.num_noproc_ref > 0) ++referenced;
        if (e.num_unsupported > 0) ++unsupported_bodies;
        unsupported += e.num_unsupported;
    }
    print_pre_head();
    for (size_t i = 0; i < list.size(); ++i) {
        print_pre_row(list[i]);
        print_read_message("%s", i + 1 < list.size() ? PRE_ROW_RULE : PRE_RULE);
    }
    print_pre_keys(referenced > 0);
    // A body with referenced unsupported features goes whole through the kernel: the abort key
    // says so, and no features are left out of a body read by its features.
    if (unsupported_bodies == 0 || referenced > 0) return;
    print_screen_message("\n<FEAT> - Warning - %d features unsupported - not processed\n\n",
                         unsupported);
    print_read_message("\n");
    print_read_message("<FEAT> - Warning - %d features unsupported - not processed\n", unsupported);
    print_read_message("\n");
}

// ---- after the feature pass

// Bodies with referenced unsupported features were never tried: they take no part.
bool takes_part(const Feature_Process_Entry& e)
{
    return e.num_noproc_ref == 0;
}

bool read_by_features(const Feature_Process_Entry& e)
{
    return e.status == FEATURE_READ || e.status == FEATURE_READ_PARTLY ||
           e.status == FEATURE_READ_FAILED;
}

void print_post_bodies(int bodies, int succeeded)
{
    const char* head[] = {
        "\n",
        "+---------------------------------+\n",
        "| Feature Post Processing Summary |\n",
        "+---------------------------------+\n",
        "\n",
        "+-----------------------------+\n",
        "| No. of  |         |         |\n",
        "| Bodies  | Success | Failed  |\n",
        "+---------+---------+---------+\n",
    };
    print_lines(head, static_cast<int>(std::size(head)));
    print_read_message("| %-6d  | %-6d  | %-6d  |\n", bodies, succeeded, bodies - succeeded);
    const char* tail[] = {
        "+---------+----------+--------+\n",
        "\n",
        "\n",
        POST_RULE,
        "|         | No. of   | Processing   |    No. Features processed    |\n",
        "| Body Id | features |Attempt|Actual|Success|Failed |Partial|Noproc|\n",
        POST_ROW_RULE,
    };
    print_lines(tail, static_cast<int>(std::size(tail)));
}

void print_post_row(const Feature_Process_Entry& e)
{
    const int body = std::abs(e.body_tag);
    const char* attempt = e.num_unsupported <= 0 ? "F " : "FX";
    if (!read_by_features(e)) {
        print_read_message("| %-7d | %-7d  |  %s   |  %s  | %s  | %s  | %s  | %s |\n", body,
                           e.num_feat, attempt, "PS", NO_COUNT, NO_COUNT, NO_COUNT, NO_COUNT);
        return;
    }
    const int succeeded =
        e.num_feat - e.num_failed - e.num_partial - e.num_suppressed - e.num_unsupported;
    print_read_message("| %-7d | %-7d  |  %s   |  %s  | %-5d | %-5d | %-5d | %-4d |\n", body,
                       e.num_feat, attempt, attempt, succeeded, e.num_failed, e.num_partial,
                       e.num_unsupported);
}

void print_post_table(const Feature_Process_List& list)
{
    int bodies = 0, succeeded = 0;
    size_t last = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!takes_part(list[i])) continue;
        ++bodies;
        if (list[i].status == FEATURE_READ) ++succeeded;
        last = i;
    }
    if (bodies == 0) return;
    print_post_bodies(bodies, succeeded);
    for (size_t i = 0; i < list.size(); ++i) {
        if (!takes_part(list[i])) continue;
        print_post_row(list[i]);
        // The table closes after its own last row, whatever bodies follow it in the list.
        print_read_message("%s", i < last ? POST_ROW_RULE : POST_RULE);
    }
    print_read_message("\n");
}

} // namespace

void print_feature_summary(const Feature_Process_List& list, int pass)
{
    if (pass == FEATURE_SUMMARY_PRE)
        print_pre_table(list);
    else if (pass == FEATURE_SUMMARY_POST)
        print_post_table(list);
}
