#include "nx/read/history/history_table_steps.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "nx/read/history/history_table.h"
#include "nx/read/reader_environment.h"
#include "platform/nx/nx_tokens.h"
#include "runtime/messages.h"

namespace {

constexpr const char* INSTANCE_SET_MARK = "_ISET";
constexpr const char* INSTANCE_WORD = "INSTANCE";
constexpr const char* FIRST_INSTANCE_MARK = "INSTANCE[0]";

// How the search for an operation's target ended.
enum class Target { FOUND, MISSING, FATAL };

bool contains(const std::string& text, const char* word)
{
    return text.find(word) != std::string::npos;
}

bool invalidated(const Feat_struc& f)
{
    return f.ftype_id == FEAT_NOPROCESS;
}

tag_t tag_of_reference(int ref)
{
    return static_cast<tag_t>(-static_cast<std::int64_t>(ref));
}

// A reference names a body by its work id when positive, else a feature by minus its tag.
int first_match_before(const History_Build* b, int ref, int end)
{
    for (int j = 0; ref != 0 && j < end; ++j) {
        const Feat_struc& f = b->feat[j];
        if (ref > 0 ? f.work_id == ref : f.ug_tag == tag_of_reference(ref)) return j;
    }
    return -1;
}

// A record as an operand: its own entity while unused, else the line its body now is.
int operand_of(const Feat_struc& f)
{
    return f.hist_proc_no == 1 ? f.gco_id : f.hist_proc_no;
}

// Record k's body (a line's result) is the first operand and becomes the line being built. (The
// latest line's value less one is that marker only while its holder keeps it; the marker always
// is.)
void take_line_of(History_Build* b, int last, int* first)
{
    *first = b->feat[last].hist_proc_no;
    b->feat[last].hist_proc_no = b->marker();
    b->ipos = last;
}

// No target: the body of the latest line, or the first record's entity before any line.
// (An operation names that body as its target from then on; a booleaned primitive does not.)
void last_operation_fallback(History_Build* b, bool operation, int* first)
{
    Feat_struc& f = b->feat[b->m];
    if (nx_reader_environment.debug) {
        if (operation)
            print_debug_message("<FEAT> - Warning - No FEAT_PRIM found for feature %s\n",
                                f.fname.c_str());
        else
            print_debug_message("<FEAT> - Warning - no FEAT_PRIM found for feat %s\n",
                                f.fname.c_str());
        print_debug_message("<FEAT> -           assuming feature applied to last operation\n");
    }
    const int last = find_last_operation(b->feat, b->m);
    if (last < 0) {
        *first = b->feat[0].gco_id;
        b->feat[0].hist_proc_no = b->marker();
        return;
    }
    take_line_of(b, last, first);
    if (operation) f.target_ref = -static_cast<int>(b->feat[last].ug_tag);
}

void trace_true_target(const char* format, int j, const Feat_struc& f)
{
    if (nx_reader_environment.debug) print_debug_message(format, j, f.fname.c_str());
}

// The feature that now carries the body of an invalidated one (its body replaced by a later
// feature): a later one on the same entity, a later child, else the nearest earlier parent.
int true_target(const History_Build* b, int k)
{
    const Feat_struc* feat = b->feat;
    for (int j = k + 1; j < b->m; ++j)
        if (feat[j].gco_id == feat[k].gco_id && !invalidated(feat[j])) {
            trace_true_target("<FEAT> - Found true feature target 'feat[%d] '%s'\n", j, feat[j]);
            return j;
        }
    for (tag_t child : feat[k].child_tags)
        for (int j = k + 1; j < b->m; ++j)
            if (feat[j].ug_tag == child && !invalidated(feat[j])) {
                trace_true_target("<FEAT> - found true feature target 'feat[%d] '%s'\n", j,
                                  feat[j]);
                return j;
            }
    for (tag_t parent : feat[k].parent_tags)
        for (int j = k - 1; j >= 0; --j)
            if (feat[j].ug_tag == parent && !invalidated(feat[j])) {
                trace_true_target("<FEAT> - found true feature target 'feat[%d] '%s'\n", j,
                                  feat[j]);
                return j;
            }
    if (nx_reader_environment.debug)
        print_debug_message(
            "<FEAT> - Error - target %d has been invalidated and unable to trace parent\n", k);
    return k;
}

// Where an invalidated link of a chain points on: its own reference, else that of a later valid
// feature on its entity; -1 when there is none.
int next_of_invalidated(const History_Build* b, int k)
{
    if (b->feat[k].target_ref != 0) return k;
    for (int j = k + 1; j < b->m; ++j) {
        const Feat_struc& f = b->feat[j];
        if (f.gco_id == b->feat[k].gco_id && !invalidated(f) && f.target_ref != 0) return j;
    }
    return -1;
}

// From an absorbed body (a boolean's tool) along the targets it went into, to the body that
// holds it now. A chain that dead-ends or comes back to itself has no such body: MISSING.
Target absorption_chain(History_Build* b, int start, int* first)
{
    std::vector<char> visited(static_cast<std::size_t>(b->count), 0);
    for (int o = start;;) {
        if (visited[static_cast<std::size_t>(o)] != 0) return Target::MISSING;
        visited[static_cast<std::size_t>(o)] = 1;
        const int ref = b->feat[o].target_ref;
        if (ref == 0) {
            const int last = find_last_operation(b->feat, b->m);
            if (last < 0) return Target::MISSING;
            take_line_of(b, last, first);
            return Target::FOUND;
        }
        const int k = first_match_before(b, ref, b->m);
        if (k < 0) return Target::MISSING;
        if (b->feat[k].hist_proc_no >= 0) {
            o = k;
            continue;
        }
        if (!invalidated(b->feat[k])) {
            take_line_of(b, k, first);
            return Target::FOUND;
        }
        o = next_of_invalidated(b, k);
        if (o < 0) {
            if (nx_reader_environment.debug)
                print_debug_message("<FEAT> - Error processing history\n");
            return Target::FATAL;
        }
    }
}

// The target record k as the operation's first operand; mark_always: it takes the line's
// marker even when absorbed (a target found through the parents).
Target take_target(History_Build* b, int k, bool mark_always, int* first)
{
    Feat_struc& target = b->feat[k];
    if (target.hist_proc_no == 1) {
        *first = target.gco_id;
        b->ipos = k;
    } else if (target.hist_proc_no == 0) {
        const Target t = absorption_chain(b, k, first);
        if (t != Target::FOUND) return t;
    } else if (contains(b->feat[b->m].fname, INSTANCE_WORD) &&
               find_last_operation(b->feat, b->m) >= 0) {
        // An instance acts on the latest body, whichever feature its reference names.
        take_line_of(b, find_last_operation(b->feat, b->m), first);
    } else {
        *first = target.hist_proc_no;
        b->ipos = k;
    }
    if (mark_always || target.hist_proc_no != 0) target.hist_proc_no = b->marker();
    return Target::FOUND;
}

// A first instance's master is the set's operand; the body the master went into follows it.
bool instance_set_master(History_Build* b, int* first)
{
    const Feat_struc& f = b->feat[b->m];
    if (!contains(f.ftype, INSTANCE_SET_MARK) || f.tool_ref == 0) return false;
    int k = 0;
    while (k < b->m && b->feat[k].ug_tag != static_cast<tag_t>(f.tool_ref)) ++k;
    if (k == b->m) return false;
    Feat_struc& master = b->feat[k];
    *first = master.gco_id;
    b->ipos = k;
    master.hist_proc_no = b->marker();
    if (nx_reader_environment.debug)
        print_debug_message("<FEAT> - processing feat %s using master instance %d\n",
                            f.fname.c_str(), static_cast<int>(master.ug_tag));
    if (!contains(master.fname, FIRST_INSTANCE_MARK)) return true;
    const int t = std::abs(master.target_ref);
    for (int j = 0; j < k; ++j) {
        Feat_struc& body = b->feat[j];
        if (body.ug_tag != static_cast<tag_t>(t) && !(master.target_ref > 0 && body.work_id == t))
            continue;
        if (body.hist_proc_no < 0) {
            if (nx_reader_environment.debug)
                print_debug_message("<FEAT> - updated hist_proc_no of feat '%s' from %d to %d\n",
                                    body.fname.c_str(), body.hist_proc_no, master.hist_proc_no);
            body.hist_proc_no = master.hist_proc_no;
        }
        break;
    }
    return true;
}

Target target_from_parents(History_Build* b, int* first)
{
    for (tag_t parent : b->feat[b->m].parent_tags) {
        const int j = find_feature_by_tag(parent, b->feat, b->count);
        if (j >= 0 && b->feat[j].ftype_id == FEAT_PRIM) return take_target(b, j, true, first);
    }
    return Target::MISSING;
}

// The key an operation's target is named by: 0 (find it through the parents) for a reference to
// an instance feature itself.
int operation_target_key(const History_Build* b)
{
    const int key = b->feat[b->m].target_ref;
    if (key > 0) return key;
    const int j = first_match_before(b, key, b->m);
    return j >= 0 && b->feat[j].ftype == NX_FEATURE_INSTANCE ? 0 : key;
}

Target operation_target(History_Build* b, int* first)
{
    const int key = operation_target_key(b);
    if (key == 0) return target_from_parents(b, first);
    if (nx_reader_environment.debug)
        print_debug_message("<FEAT> - processing feat '%s' using target ref %d\n",
                            b->feat[b->m].fname.c_str(), key);
    int k = first_match_before(b, key, b->m);
    if (k < 0) return Target::MISSING;
    if (invalidated(b->feat[k])) k = true_target(b, k);
    return take_target(b, k, false, first);
}

} // namespace

int boolean_line(History_Build* b)
{
    Feat_struc& f = b->feat[b->m];
    if (f.tool_ref == 0 || f.target_ref == 0) return 1;
    const int operation = b->feat_oper[b->m];
    std::optional<int> first, second;
    for (int k = 0; k < b->m; ++k) {
        Feat_struc& other = b->feat[k];
        if (other.work_id == f.target_ref) {
            first = operand_of(other);
            b->ipos = k;
            other.hist_proc_no = b->marker();
        }
        if (other.work_id == f.tool_ref) {
            if (other.hist_proc_no != 1 && other.hist_proc_no >= 0) {
                if (nx_reader_environment.debug)
                    print_debug_message("<FEAT> - Error processing tool ref\n");
                return 1;
            }
            second = operand_of(other);
            // The tool body now lives in the target body.
            other.hist_proc_no = 0;
            other.target_ref = f.target_ref;
        }
    }
    f.hist_proc_no = 0;
    if (!first || !second) {
        print_debug_message("<FEAT> - ERROR - no feature carries the %s (work id %d) of %s\n",
                            !first ? "target" : "tool", !first ? f.target_ref : f.tool_ref,
                            f.fname.c_str());
        return 1;
    }
    if (operation == CSG_SEW_POSITIVE) return write_history_line(b, {operation, *second, *first});
    return write_history_line(b, {operation, *first, *second});
}

int operation_line(History_Build* b)
{
    Feat_struc& f = b->feat[b->m];
    const int operation = b->feat_oper[b->m];
    int first = 0;
    if (!instance_set_master(b, &first)) {
        const Target t = operation_target(b, &first);
        if (t == Target::FATAL) return 1;
        if (t == Target::MISSING) last_operation_fallback(b, true, &first);
    }
    const int second = f.gco_id;
    f.hist_proc_no = 0;
    if (operation == CSG_SPLIT_POSITIVE || operation == CSG_SPLIT_NEGATIVE)
        return write_history_line(b, {operation, second, first});
    return write_history_line(b, {operation, first, second});
}

namespace {

// A booleaned primitive without a target reference: the parent that is an earlier plain
// primitive with no parents of its own (the last such), as minus its tag; 0 when none.
int primbool_parent_key(const History_Build* b)
{
    const Feat_struc& f = b->feat[b->m];
    if (f.parent_tags.empty()) {
        if (nx_reader_environment.debug)
            print_debug_message(
                "<FEAT> - WARNING - FEAT_PRIMBOOL has NO parents - can't establish target\n");
        return 0;
    }
    int matches = 0;
    tag_t key = NULL_TAG;
    for (tag_t parent : f.parent_tags)
        for (int j = 0; j < b->m; ++j) {
            const Feat_struc& p = b->feat[j];
            if (p.ftype_id != FEAT_PRIM || !p.parent_tags.empty() || p.ug_tag != parent) continue;
            ++matches;
            key = parent;
            break;
        }
    if (matches != 1 && nx_reader_environment.debug)
        print_debug_message("<FEAT> - WARNING - FEAT_PRIMBOOL has %d possible targets\n", matches);
    return -static_cast<int>(key);
}

} // namespace

int booleaned_primitive_line(History_Build* b)
{
    Feat_struc& f = b->feat[b->m];
    const int operation = b->feat_oper[b->m];
    const int key = f.target_ref != 0 ? f.target_ref : primbool_parent_key(b);
    if (key == 0) return 0;
    if (nx_reader_environment.debug)
        print_debug_message("<FEAT> - processing feat %s using target ref %d\n", f.fname.c_str(),
                            key);
    int first = 0;
    const int k = first_match_before(b, key, b->m);
    if (k >= 0) {
        first = operand_of(b->feat[k]);
        b->ipos = k;
        b->feat[k].hist_proc_no = b->marker();
    } else {
        last_operation_fallback(b, false, &first);
    }
    const int second = f.gco_id;
    f.hist_proc_no = 0;
    return write_history_line(b, {operation, first, second});
}
