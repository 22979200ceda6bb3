/*
 * Turns feature records into history lines by walking them in order, handing each to the step
 * function for its type and storing the line that step builds. The state shared with those steps
 * is one History_Build, which holds the record index, the next line and the record just acted on.
 * The records change as the walk goes: hist_proc_no is 1 for an unused body, 0 for an absorbed one
 * and negative for the result of a line.
 */
#include "nx/read/history/history_table.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "nx/read/history/history_table_steps.h"
#include "nx/read/reader_environment.h"
#include "runtime/messages.h"

// Line results are negative line numbers, so the most negative is the latest: for 1, -2, 0, -3 the
// index is 3.
int find_last_operation(const Feat_struc* feat, int count)
{
    int last = -1;
    for (int i = 0; feat != nullptr && i < count; ++i)
        if (feat[i].hist_proc_no < 0 &&
            (last < 0 || feat[i].hist_proc_no < feat[last].hist_proc_no))
            last = i;
    return last;
}

namespace {

constexpr int NO_POSITION = -1;

// One primitive and no operations: the solid is the primitive alone.
int single_primitive_history(const Feat_struc* feat, int count, Csg_Operation* table, int room)
{
    int prims = 0, last = -1;
    for (int i = 0; i < count; ++i)
        if (feat[i].ftype_id == FEAT_PRIM) {
            ++prims;
            last = i;
        }
    if (prims != 1) {
        if (nx_reader_environment.debug)
            print_debug_message("<FEAT> - ERROR - lhis = 0 and num_prims = %d\n", prims);
        return 1;
    }
    if (table == nullptr || room < 1) return 1;
    // The caller's expected line count stays 0 although this entry is filled.
    table[0] = Csg_Operation{CSG_NULL, feat[last].gco_id, 0};
    if (nx_reader_environment.debug)
        print_debug_message("<FEAT> - hist[0 1 2] = %d %d %d\n", table[0].code, table[0].left,
                            table[0].right);
    return 0;
}

// Earlier features that stand for the same entity as the one a line acted on share its state.
void share_state_of_position(History_Build* b)
{
    if (nx_reader_environment.debug)
        print_debug_message("<FEAT> - i = %d, ipos = %d\n", b->m, b->ipos);
    if (b->ipos == NO_POSITION) return;
    const Feat_struc& at = b->feat[b->ipos];
    for (int j = 0; j < b->m; ++j) {
        Feat_struc& other = b->feat[j];
        if (j == b->ipos || other.ftype_id == FEAT_BOOL || other.gco_id != at.gco_id) continue;
        if (nx_reader_environment.debug) {
            print_debug_message("<FEAT> - feat[%d] has same gco_id as feat[%d]\n", j, b->ipos);
            print_debug_message("<FEAT> - feat[%d].hist_proc_no changed from '%d' to '%d'\n", j,
                                other.hist_proc_no, at.hist_proc_no);
        }
        // Without this, a later reference to the other record would see an outdated body. If
        // records 0 and 2 share an entity and a line sets record 2 to -1, record 0 becomes -1 too.
        other.hist_proc_no = at.hist_proc_no;
    }
}

int line_of_feature(History_Build* b)
{
    switch (b->feat[b->m].ftype_id) {
    case FEAT_BOOL: return boolean_line(b);
    case FEAT_OPER: return operation_line(b);
    case FEAT_PRIMBOOL: return b->prim_ops > 0 ? booleaned_primitive_line(b) : 0;
    default: return 0; // primitives and what is not read make no line
    }
}

} // namespace

int write_history_line(History_Build* b, Csg_Operation line)
{
    if (b->table == nullptr || b->line >= b->room) {
        print_debug_message("<FEAT> - ERROR - history table full at %d lines\n", b->room);
        return 1;
    }
    b->table[b->line] = line;
    if (nx_reader_environment.debug)
        print_debug_message("<FEAT> - hist[%d %d %d] = %d %d %d\n", 3 * b->line, 3 * b->line + 1,
                            3 * b->line + 2, line.code, line.left, line.right);
    // Advances only after the store, so a refused line leaves the count as it was.
    ++b->line;
    return 0;
}

int process_history(Feat_struc* feat, int count, int* lhis, Csg_Operation* table, int room,
                    const int* feat_oper, int prim_ops)
{
    if (lhis == nullptr || count < 0 || (count > 0 && (feat == nullptr || feat_oper == nullptr)))
        return 1;
    if (*lhis == 0) return single_primitive_history(feat, count, table, room);

    History_Build b{feat, count, table, room, feat_oper, prim_ops};
    for (b.m = 0; b.m < count; ++b.m) {
        b.ipos = NO_POSITION;
        // A failure stops midway: records and table keep the changes made so far, and *lhis is not
        // updated.
        if (line_of_feature(&b) != 0) return 1;
        share_state_of_position(&b);
    }
    // A differing count is no failure; the lines really written replace the expected number.
    if (b.line != *lhis) {
        if (nx_reader_environment.debug) {
            print_debug_message("<FEAT> - WARNING - history line mis-match between calculated (%d) "
                                "and actual (%d)\n",
                                *lhis, b.line);
            print_debug_message("<FEAT> -           history line changed to actual\n");
        }
        *lhis = b.line;
    }
    return 0;
}
