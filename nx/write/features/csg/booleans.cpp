// Booleans of a CSG solid's history: every body of the first list with every body of the second
// that clashes with it, pair by pair, through NX's unite, intersect and subtract.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "gco/store/csg_records.h"
#include "nx/write/features/csg_features.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

bool alive(tag_t body)
{
    return body != NULL_TAG && UF_OBJ_ask_status(body) == UF_OBJ_ALIVE;
}

bool holds(const std::vector<tag_t>& tags, tag_t tag)
{
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

void append_new(std::vector<tag_t>& tags, tag_t tag)
{
    if (!holds(tags, tag)) tags.push_back(tag);
}

// The tags as a malloc'd array the caller owns (never null, so that it can always be freed).
int hand_out(const std::vector<tag_t>& tags, int* count, tag_t** result)
{
    *count = 0;
    *result = static_cast<tag_t*>(std::malloc(std::max<size_t>(tags.size(), 1) * sizeof(tag_t)));
    if (*result == nullptr) {
        print_error_message("ERROR : out of memory for the bodies of a boolean operation\n");
        return -1;
    }
    std::copy(tags.begin(), tags.end(), *result);
    *count = static_cast<int>(tags.size());
    return 0;
}

bool is_boolean_code(int code)
{
    return code == CSG_UNION || code == CSG_INTERSECT || code == CSG_SUBTRACT;
}

// --- Announcement.

struct Boolean_Words {
    const char* verb;
    const char* link;
};

Boolean_Words boolean_words(int code)
{
    if (code == CSG_INTERSECT) return {"Intersect", "with"};
    if (code == CSG_SUBTRACT) return {"Subtract", "from"};
    return {"Union", "and"};
}

// One side: its tag when it is a single body, else its count of bodies.
int side_number(int count, const tag_t* tags)
{
    return count == 1 ? static_cast<int>(tags[0]) : count;
}

void announce_boolean(int code, int count1, const tag_t* tags1, int count2, const tag_t* tags2)
{
    const Boolean_Words w = boolean_words(code);
    // A subtraction names its tools first: "Subtract <tools> from <targets>".
    const bool tools_first = code == CSG_SUBTRACT;
    const int n1 = tools_first ? count2 : count1, n2 = tools_first ? count1 : count2;
    const int a = side_number(n1, tools_first ? tags2 : tags1);
    const int b = side_number(n2, tools_first ? tags1 : tags2);
    if (n1 == 1 && n2 == 1)
        print_write_message("INFO : %s %d %s %d\n", w.verb, a, w.link, b);
    else if (n2 == 1)
        print_write_message("INFO : %s %d bodies %s %d\n", w.verb, a, w.link, b);
    else if (n1 == 1)
        print_write_message("INFO : %s %d %s %d bodies\n", w.verb, a, w.link, b);
    else
        print_write_message("INFO : %s %d bodies %s %d bodies\n", w.verb, a, w.link, b);
}

// --- The pairs.

struct Boolean_Run {
    int code = 0;
    int count1 = 0;
    tag_t* tags1 = nullptr;
    int count2 = 0;
    tag_t* tags2 = nullptr;
    std::vector<int> clash; // count1 rows of count2 codes
    std::vector<tag_t> result;
};

int& clash_at(Boolean_Run& run, int i, int j)
{
    return run
        .clash[static_cast<size_t>(i) * static_cast<size_t>(run.count2) + static_cast<size_t>(j)];
}

// Row i of the clash table. A failed check of the whole row is redone body by body, and a body
// whose own check fails counts as clashing, so that no pair is lost to a failed check.
void fill_clash_row(Boolean_Run& run, int i)
{
    if (run.count2 == 0) return;
    int status = 0;
    uf6544(&run.tags1[i], run.tags2, &run.count2, &status, &clash_at(run, i, 0));
    if (status == 0) return;
    print_error_message("ERROR : %d checking multiple body clashes\n", status);
    run_status.write_status = RUN_STATUS_FAILED;
    const int one = 1;
    for (int j = 0; j < run.count2; ++j) {
        int code = NX_CLASH_NONE;
        uf6544(&run.tags1[i], &run.tags2[j], &one, &status, &code);
        clash_at(run, i, j) = status != 0 ? NX_CLASH_VOLUME : code;
    }
}

bool pair_combines(Boolean_Run& run, int i, int j)
{
    const int code = clash_at(run, i, j);
    return code == NX_CLASH_VOLUME || (run.code == CSG_UNION && code == NX_CLASH_TOUCHING);
}

bool later_in_row(Boolean_Run& run, int i, int j)
{
    for (int k = j + 1; k < run.count2; ++k)
        if (clash_at(run, i, k) == NX_CLASH_VOLUME) return true;
    return false;
}

bool later_in_column(Boolean_Run& run, int i, int j)
{
    for (int k = i + 1; k < run.count1; ++k)
        if (clash_at(run, k, j) == NX_CLASH_VOLUME) return true;
    return false;
}

// The body NX would have a Boolean use for this one while the body takes part in later pairs: a
// copy that the Boolean may consume, the body left for them. NULL_TAG when NX gives none: the
// body itself would be used up by this pair and the later ones lost.
tag_t counterpart(tag_t body)
{
    tag_t used = NULL_TAG;
    uf6511(&body, &used);
    if (used == NULL_TAG)
        print_error_message("ERROR : no counterpart of body %d for boolean\n",
                            static_cast<int>(body));
    return used;
}

struct Pair_Operands {
    tag_t target = NULL_TAG;
    tag_t tool = NULL_TAG;
};

// A counterpart that no Boolean took would stay in the part beside its body.
void drop_counterparts(const Boolean_Run& run, int i, int j, const Pair_Operands& p)
{
    for (tag_t made : {p.target == run.tags1[i] ? NULL_TAG : p.target,
                       p.tool == run.tags2[j] ? NULL_TAG : p.tool})
        if (alive(made))
            report_uf_failure("Failure to delete tool body after boolean operation",
                              UF_OBJ_delete_object(made));
}

int run_pair(Boolean_Run& run, int i, int j)
{
    Pair_Operands p{run.tags1[i], run.tags2[j]};
    if (run.code == CSG_INTERSECT && later_in_row(run, i, j)) p.target = counterpart(p.target);
    if (run.code != CSG_UNION && later_in_column(run, i, j) && p.target != NULL_TAG)
        p.tool = counterpart(p.tool);
    if (p.target == NULL_TAG || p.tool == NULL_TAG) {
        drop_counterparts(run, i, j, p);
        return -1;
    }
    int count = 0;
    tag_t* bodies = nullptr;
    const int status = boolean_bodies_ug(run.code, p.target, 1, &p.tool, &count, &bodies);
    if (status == 0)
        for (int k = 0; k < count; ++k) append_new(run.result, bodies[k]);
    std::free(bodies);
    if (status != 0) {
        drop_counterparts(run, i, j, p);
        return status;
    }
    // Both lists name the surviving body of a union for the pairs that follow.
    if (run.code == CSG_UNION) {
        if (alive(run.tags1[i]))
            run.tags2[j] = run.tags1[i];
        else
            run.tags1[i] = run.tags2[j];
    }
    return 0;
}

int run_pairs(Boolean_Run& run)
{
    for (int i = 0; i < run.count1; ++i)
        for (int j = 0; j < run.count2; ++j) {
            if (run.tags1[i] == run.tags2[j]) continue;
            if (!alive(run.tags1[i]) || !alive(run.tags2[j]) || !pair_combines(run, i, j)) continue;
            if (int status = run_pair(run, i, j)) return status;
        }
    return 0;
}

// The bodies left: the alive results, then the alive targets; a tool nothing consumed stays
// beside a union and is deleted by an intersection or a subtraction.
void gather_survivors(Boolean_Run& run)
{
    std::erase_if(run.result, [](tag_t t) { return !alive(t); });
    for (int i = 0; i < run.count1; ++i)
        if (alive(run.tags1[i])) append_new(run.result, run.tags1[i]);
    for (int j = 0; j < run.count2; ++j) {
        const tag_t tool = run.tags2[j];
        if (!alive(tool) || holds(run.result, tool)) continue;
        if (run.code == CSG_UNION)
            run.result.push_back(tool);
        else
            report_uf_failure("Failure to delete tool body after boolean operation",
                              UF_OBJ_delete_object(tool));
    }
}

bool lists_given(int count1, const tag_t* tags1, int count2, const tag_t* tags2)
{
    return count1 >= 0 && count2 >= 0 && (count1 == 0 || tags1 != nullptr) &&
           (count2 == 0 || tags2 != nullptr);
}

// --- One target with its tools.

// The body of a Boolean operand (which: 1 the target, 2 a tool): a body itself, or a feature's.
int operand_body(int which, tag_t object, tag_t* body)
{
    *body = NULL_TAG;
    int type = 0, subtype = 0;
    int status = UF_OBJ_ask_type_and_subtype(object, &type, &subtype);
    if (status != 0)
        return report_uf_failure(which == 1 ? "Failure to ask boolean solid 1 type"
                                            : "Failure to ask boolean solid 2 type",
                                 status);
    if (type == UF_feature_type) {
        status = UF_MODL_ask_feat_body(object, body);
        if (status != 0)
            return report_uf_failure(which == 1 ? "Failure to find body 1 tag from feature"
                                                : "Failure to find body 2 tag from feature",
                                     status);
        if (*body != NULL_TAG) return 0;
    } else if (type == UF_solid_type && subtype == UF_solid_body_subtype) {
        *body = object;
        return 0;
    }
    if (which == 1)
        print_error_message("ERROR : solid 1 tag %d is invalid for boolean\n", object);
    else
        print_error_message("ERROR : solid 2 tag %d is invalid for boolean\n", object);
    return -1;
}

// A tool that misses the target: a union keeps both, the others keep the target alone.
int tool_outside(int code, tag_t target, tag_t tool, std::vector<tag_t>& bodies)
{
    print_warn_message("WARNING : Tool body completely outside target body\n");
    bodies.push_back(target);
    if (code == CSG_UNION) {
        print_info_message("INFO : Continuing with both bodies\n");
        bodies.push_back(tool);
        return 0;
    }
    return report_uf_failure("Failure to delete tool body after boolean operation",
                             UF_OBJ_delete_object(tool));
}

// The target with one tool; the bodies that come of it into bodies. A union NX refuses in the
// order (target, tool) is tried as (tool, target), and the tool is then the target.
int combine(int code, tag_t* target, tag_t tool, std::vector<tag_t>& bodies)
{
    int count = 0;
    tag_t* made = nullptr;
    int status = 0;
    if (code == CSG_UNION) {
        status = UF_MODL_unite_bodies(*target, tool);
        if (status == NX_status_unite_refused) {
            status = UF_MODL_unite_bodies(tool, *target);
            if (status == 0) *target = tool;
        }
        if (status == 0) bodies.push_back(*target);
    } else if (code == CSG_INTERSECT) {
        status = UF_MODL_intersect_bodies(*target, tool, &count, &made);
    } else {
        status = UF_MODL_subtract_bodies(*target, tool, &count, &made);
    }
    if (status == 0)
        for (int k = 0; k < count; ++k) bodies.push_back(made[k]);
    UF_free(made);
    if (status == NX_status_tool_outside) return tool_outside(code, *target, tool, bodies);
    return report_uf_failure("Failure to perform boolean operation", status);
}

} // namespace

int wr_boolean_ug(int code, int count1, tag_t* tags1, int count2, tag_t* tags2, int* count,
                  tag_t** result)
{
    if (count == nullptr || result == nullptr) return -1;
    *count = 0;
    *result = nullptr;
    if (!is_boolean_code(code) || !lists_given(count1, tags1, count2, tags2)) {
        print_error_message("ERROR : boolean operation %d on %d and %d bodies is invalid\n", code,
                            count1, count2);
        return -1;
    }
    announce_boolean(code, count1, tags1, count2, tags2);
    Boolean_Run run{code, count1, tags1, count2, tags2, {}, {}};
    run.clash.assign(static_cast<size_t>(count1) * static_cast<size_t>(count2), NX_CLASH_NONE);
    run.result.reserve(static_cast<size_t>(count1) + static_cast<size_t>(count2));
    for (int i = 0; i < count1; ++i) fill_clash_row(run, i);
    const int status = run_pairs(run);
    if (status != 0) {
        // What the pairs before the failure made stays with the caller.
        std::erase_if(run.result, [](tag_t t) { return !alive(t); });
        hand_out(run.result, count, result);
        return status;
    }
    gather_survivors(run);
    return hand_out(run.result, count, result);
}

int boolean_bodies_ug(int code, tag_t target, int tool_count, const tag_t* tools, int* count,
                      tag_t** result)
{
    if (count == nullptr || result == nullptr) return -1;
    *count = 0;
    *result = nullptr;
    if (!is_boolean_code(code) || tool_count < 0 || (tool_count > 0 && tools == nullptr)) {
        print_error_message("ERROR : boolean operation %d with %d tools is invalid\n", code,
                            tool_count);
        return -1;
    }
    tag_t body = NULL_TAG;
    if (int status = operand_body(1, target, &body)) return status;
    std::vector<tag_t> bodies;
    bodies.reserve(static_cast<size_t>(tool_count) + 1);
    int status = 0;
    for (int k = 0; k < tool_count && status == 0; ++k) {
        tag_t tool = NULL_TAG;
        std::vector<tag_t> made;
        status = operand_body(2, tools[k], &tool);
        if (status == 0) status = combine(code, &body, tool, made);
        for (tag_t t : made) append_new(bodies, t);
    }
    const int handed = hand_out(bodies, count, result);
    return status != 0 ? status : handed;
}
