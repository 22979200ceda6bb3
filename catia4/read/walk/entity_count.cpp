// The estimate of the entities a workspace makes.
#include "catia4/read/walk/entity_count.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "catia4/read/driver_settings.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/walk_guard.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/records/contour_data.h"
#include "catia4/read/records/csg_history.h"
#include "catia4/read/records/primitive_records.h"
#include "catia4/read/records/solid_record_codes.h"
#include "catia4/read/records/solid_records.h"
#include "catia4/read/walk/element_walk.h"
#include "catia4/read/walk/workspaces.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Accessor for the one count state shared by all the counting functions below: the open sessions,
// the stack of workspaces being counted, and the estimates already found for ditto and draw ditto
// workspaces.
Count_State_V4& counts()
{
    return reader_state_v4.counts;
}

// The lists go to gisetl as its type filter, so an element whose type is missing from a walk's
// list adds nothing to that walk's estimate. default_entity_types joins this list, the drafting
// one when asked for, and the closing one, in that order.
const int model_types[] = {V4_CODE_POINT,     V4_CODE_LINE,        V4_CODE_CURVE,
                           V4_CODE_PLANE,     V4_CODE_SURFACE,     V4_CODE_FACE,
                           V4_CODE_CSG_SOLID, V4_CODE_AXIS_SYSTEM, V4_CODE_EDGE,
                           V4_CODE_SOLID,     V4_CODE_ARC,         V4_CODE_ELLIPSE,
                           V4_CODE_PARABOLA,  V4_CODE_HYPERBOLA,   V4_CODE_COMPOSITE_CURVE,
                           V4_CODE_DITTO,     V4_CODE_NURBS_CURVE, V4_CODE_NURBS_SURFACE,
                           V4_CODE_CONSTRAINT};
const int drafting_types[] = {
    V4_CODE_DRAW_POINT,        V4_CODE_DRAW_LINE,       V4_CODE_DRAW_CIRCLE_82,
    V4_CODE_BACKGROUND_PLANE,  V4_CODE_DRAW_ELLIPSE_86, V4_CODE_DRAW_PARABOLA_87,
    V4_CODE_DRAW_HYPERBOLA_88, V4_CODE_DRAW_CURVE,      V4_CODE_DRAW_93,
    V4_CODE_ANNOTATION_100,    V4_CODE_ANNOTATION_102,  V4_CODE_DIMENSION,
    V4_CODE_DRAW_TEXT,         V4_CODE_ANNOTATION,      V4_CODE_DRAW_DITTO,
    V4_CODE_DRAW_SYMBOL,       V4_CODE_DRAW_CIRCLE,     V4_CODE_DRAW_ELLIPSE,
    V4_CODE_DRAW_PARABOLA,     V4_CODE_DRAW_HYPERBOLA};
const int closing_types[] = {
    V4_CODE_CONIC, V4_CODE_FACETED_SOLID, V4_CODE_PIPE,       V4_CODE_POLYHEDRAL_SOLID,
    V4_CODE_SKIN,  V4_CODE_SKIN_2,        V4_CODE_PIPE_CURVE, V4_CODE_165,
    V4_CODE_STR};
// The complete list of a draw ditto walk, used without default_entity_types. It holds drafting
// types and no solids or model dittos, which is why draw_ditto_walk_weight needs just one special
// case.
const int draw_ditto_types[] = {
    V4_CODE_DRAW_DITTO,        V4_CODE_DRAW_POINT,       V4_CODE_DRAW_LINE,
    V4_CODE_DRAW_CIRCLE_82,    V4_CODE_BACKGROUND_PLANE, V4_CODE_DRAW_84,
    V4_CODE_DRAW_POINT_GRID,   V4_CODE_DRAW_ELLIPSE_86,  V4_CODE_DRAW_PARABOLA_87,
    V4_CODE_DRAW_HYPERBOLA_88, V4_CODE_DRAW_CURVE,       V4_CODE_DRAW_LINE_GRID,
    V4_CODE_DRAW_93,           V4_CODE_ANNOTATION_100,   V4_CODE_DRAW_101,
    V4_CODE_ANNOTATION_102,    V4_CODE_DRAW_104,         V4_CODE_DRAW_110,
    V4_CODE_DIMENSION,         V4_CODE_DRAW_TEXT,        V4_CODE_ANNOTATION,
    V4_CODE_DRAW_CIRCLE,       V4_CODE_DRAW_ELLIPSE,     V4_CODE_DRAW_PARABOLA,
    V4_CODE_DRAW_HYPERBOLA};

// Copies n codes to types from position at and returns the next free position, so calls can be
// chained. There is no bound check: the joined lists must fit TYPE_LIST_ENTRIES. At present that
// takes 19 + 20 + 9 = 48 entries with drafting and 28 without.
int append(const int* from, int n, int at, int types[TYPE_LIST_ENTRIES])
{
    for (int i = 0; i < n; ++i) types[at++] = from[i];
    return at;
}

template <size_t N>
int count_of(const int (&)[N])
{
    return static_cast<int>(N);
}

// Adds in 64 bits and holds the result in the int range, so a huge model stays at INT_MAX and does
// not wrap to a negative count: INT_MAX + 5 gives INT_MAX. The casts to int in the debug lines
// rely on this.
long long capped_add(long long a, long long b)
{
    const long long sum = a + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : sum;
}

// Which walk is counting: its debug line names it.
enum class Walker { CATIA, DITTO, DRAW_DITTO };

// The weight of one element of a walk.
using Weigher = long long (*)(int model, int jent, int ptype, int workspace);

// What one counting_walk needs. The walk hands workspace on to weigh, so a weigher that counts a
// nested ditto can have this workspace made current again before the walk asks for its next
// element.
struct Walk {
    int model;
    const int* types;
    int ntypes;
    int* largest;
    Walker walker;
    int workspace; // the workspace walked (its Index pointer)
    Weigher weigh;
};

// The counting walk: the estimate; *status the status it stopped on (0 at the end).
long long counting_walk(const Walk& w, int* status)
{
    long long estimate = 0;
    int current = 0, end = 0, ier = 0;
    // A ring that turned back on itself gives its elements again and again: the walk is over
    // once an element comes again, as the read's own walk ends there, not after the bound.
    Walk_Guard_V4 ring;
    for (int round = 0; round < COUNT_WALK_ROUNDS && end == 0 && ier == 0; ++round) {
        // Done at the top of the round, so the last element is still taken into account in the
        // round that then finds the end. An empty workspace leaves the caller's 0.
        if (current > *w.largest) *w.largest = current;
        int found = 0;
        gisetl(&w.model, &w.ntypes, w.types, nullptr, &current, &found, &end, &ier);
        // Tested before the weighing, so an element that comes again is not counted twice. Leaving
        // here for a revisit or the end keeps ier at 0, which the caller sees as a normal finish.
        if (ier != 0 || end != 0 || ring.revisits(found)) break;
        int ptype = 0, stype = 0, reserved = 0, tier = 0;
        cirtps(&w.model, &found, &ptype, &stype, &reserved, &tier);
        // A ditto whose workspace cannot be found answers -1: it adds nothing, so one damaged
        // ditto never brings the model's count to 0 (a model counting 0 is not read).
        estimate = capped_add(estimate, std::max(0LL, w.weigh(w.model, found, ptype, w.workspace)));
        if (debug_level == V4_DEBUG_COUNTS && w.walker != Walker::DRAW_DITTO)
            print_debug_message(
                w.walker == Walker::CATIA
                    ? "Debug: count_ents_catia jadp %d jadf %d ier %d count %d ptype %d stype %d\n"
                    : "Debug: count_ents_ditto jadp %d jadf %d ier %d count %d ptype %d stype %d\n",
                current, found, ier, static_cast<int>(estimate), ptype, stype);
        // The search resumes after this element. The weigher may have switched to another
        // workspace in between, so it must have restored this one by now.
        current = found;
    }
    *status = ier;
    if (ier != 0) print_error_message("Error: unexpected end of entity count - ier %d\n", ier);
    return estimate;
}

// Weights every walk shares: composite curves their members, pipes their
// segments, edges 4, faces 2; 0 when the query fails.
long long common_weight(int model, int jent, int ptype)
{
    int count = 0, ier = 0;
    switch (ptype) {
    // The count of a composite curve or pipe can be 0 here. The walks then add nothing, while
    // element_weight raises it to 1.
    case V4_CODE_COMPOSITE_CURVE:
        get_member_count_v4(&model, &jent, &count, &ier);
        return ier == 0 ? count : 0;
    case V4_CODE_PIPE:
        count_pipe_segments_v4(&model, &jent, &count, &ier);
        return ier == 0 ? count : 0;
    case V4_CODE_EDGE: return 4;
    case V4_CODE_FACE: return 2;
    default: return 1;
    }
}

// Either mask is enough to have solids counted. With both off the walks give a solid weight 0, and
// other types keep their weights.
bool solids_counted()
{
    return entity_mask[MASK_SOLID] == 1 || entity_mask[MASK_CSG] == 1;
}

// The types weighed through their history by count_ents_csg. V4_CODE_CSG_SOLID and
// V4_CODE_POLYHEDRAL_SOLID are not among them and get the default weight 1.
bool is_solid(int ptype)
{
    return ptype == V4_CODE_SOLID || ptype == V4_CODE_FACETED_SOLID;
}

// Weigher inside a ditto's workspace. It passes that workspace as the one to go back to, so nested
// dittos return here and not to the master. The local largest keeps ids of the nested workspace
// out of the caller's result.
long long ditto_walk_weight(int model, int jent, int ptype, int workspace)
{
    int largest = 0;
    if (ptype == V4_CODE_DITTO) return count_ents_ditto(model, &largest, jent, 0, workspace);
    if (is_solid(ptype)) return solids_counted() ? count_ents_csg(model, jent, workspace) : 0;
    return common_weight(model, jent, ptype);
}

// A nested draw ditto is counted through its own workspace and comes back to this one; other
// drafting elements weigh 1 each.
long long draw_ditto_walk_weight(int model, int jent, int ptype, int workspace)
{
    int largest = 0;
    return ptype == V4_CODE_DRAW_DITTO ? cnt_ents_dditto(model, &largest, jent, workspace) : 1;
}

// The workspaces the top walk has counted a ditto of (ditto structure on).
std::vector<int>* counted_workspaces = nullptr;

// Weigher of the top walk; it passes 0 as the workspace to go back to, which makes
// restore_workspace reset to the master. With ditto structure on, a workspace counts at its first
// ditto only: three dittos of a workspace estimated at 11 add 11, and with it off they add 33.
long long catia_walk_weight(int model, int jent, int ptype, int)
{
    int largest = 0;
    if (ptype == V4_CODE_DRAW_DITTO) return cnt_ents_dditto(model, &largest, jent, 0);
    if (is_solid(ptype)) return solids_counted() ? count_ents_csg(model, jent, 0) : 0;
    if (ptype != V4_CODE_DITTO) return common_weight(model, jent, ptype);
    if (catia4_driver_settings.ditto_structure != 1 || counted_workspaces == nullptr)
        return count_ents_ditto(model, &largest, jent, 0, 0);
    int workspace = 0, ier = 0;
    unsigned char matrix[96];
    get_ditto_workspace_v4(&model, &jent, &workspace, matrix, &ier);
    // Without a workspace there is nothing to look up in the seen list, so the ditto goes the
    // ordinary way, where a failure comes back as -1 and the walk adds 0.
    if (ier != 0) return count_ents_ditto(model, &largest, jent, 0, 0);
    std::vector<int>& seen = *counted_workspaces;
    if (std::find(seen.begin(), seen.end(), workspace) != seen.end()) return 0;
    // Noted before the counting, so later dittos of this workspace add 0 whatever the count below
    // gives.
    seen.push_back(workspace);
    return count_ents_ditto(model, &largest, jent, 0, 0);
}

// Ends a nested count: back is the workspace of the walk to be resumed, 0 for the master. A walk
// continued in the wrong workspace would search for its next element among another workspace's
// elements.
void restore_workspace(int model, int back)
{
    int ier = 0;
    if (back != 0)
        make_workspace_current_v4(model, back, &ier);
    else
        reset_workspace_v4(nullptr, &ier);
}

int clamp(long long v)
{
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

} // namespace

// Sessions nest. The outermost one starts with an empty state and the inner ones, opened by each
// nested count, share it, so an estimate found deep in one ditto serves the next. A caller that
// counts many elements can hold a session of its own to keep the estimates between calls.
Count_Session_V4::Count_Session_V4()
{
    Count_State_V4& c = counts();
    if (c.sessions == 0) c = Count_State_V4{};
    ++c.sessions;
}

// The last session to close drops the estimates. They are keyed by workspace number alone, so they
// must not outlive the model they were counted in.
Count_Session_V4::~Count_Session_V4()
{
    if (--counts().sessions == 0) counts() = Count_State_V4{};
}

// Returns the number of codes filled in; the rest of types is zeroed, and stypes is zeroed
// throughout. Drafting types join only for a drafting_level above 0.
int default_entity_types(int drafting_level, int types[TYPE_LIST_ENTRIES],
                         int stypes[TYPE_LIST_ENTRIES])
{
    int n = append(model_types, count_of(model_types), 0, types);
    if (drafting_level > 0) n = append(drafting_types, count_of(drafting_types), n, types);
    n = append(closing_types, count_of(closing_types), n, types);
    for (int i = n; i < TYPE_LIST_ENTRIES; ++i) types[i] = 0;
    for (int i = 0; i < TYPE_LIST_ENTRIES; ++i) stypes[i] = 0;
    return n;
}

int count_ents_catia(int model, int* largest)
{
    Count_Session_V4 session;
    *largest = 0;
    int types[TYPE_LIST_ENTRIES], stypes[TYPE_LIST_ENTRIES];
    const int n = default_entity_types(catia4_driver_settings.drafting_level, types, stypes);
    if (debug_level == V4_DEBUG_COUNTS)
        print_debug_message("Debug: in count_ents_catia ntyp %d\n", n);
    // Lives on this stack frame and is reached by catia_walk_weight through counted_workspaces, so
    // the pointer must be cleared again before the function returns.
    std::vector<int> seen;
    counted_workspaces = &seen;
    // The master workspace is being counted: a ditto of it adds nothing.
    counts().counting.push_back(reader_state_v4.workspace_entry);
    int status = 0;
    const long long estimate = counting_walk({model, types, n, largest, Walker::CATIA,
                                              reader_state_v4.workspace_entry, catia_walk_weight},
                                             &status);
    counts().counting.pop_back();
    counted_workspaces = nullptr;
    // A walk that broke off marks the read status, yet the estimate gathered up to that point is
    // still returned.
    if (status != 0) run_status.read_status = 1;
    return clamp(estimate);
}

// Gives 1 for the ditto itself plus the weights in its workspace, so a workspace of ten points
// makes 11. The result is -1 when the workspace cannot be found or made current, and 0 when it is
// already being counted. *largest stays 0 when the walk is not run, as with a known estimate.
int count_ents_ditto(int model, int* largest, int ditto, int, int back)
{
    Count_Session_V4 session;
    *largest = 0;
    int workspace = 0, ier = 0;
    unsigned char matrix[96];
    get_ditto_workspace_v4(&model, &ditto, &workspace, matrix, &ier);
    if (ier != 0) return -1;
    Count_State_V4& c = counts();
    // A workspace holding a ditto of itself (or of a workspace around it)
    // would be counted without end.
    if (std::find(c.counting.begin(), c.counting.end(), workspace) != c.counting.end()) return 0;
    // Looked up before the switch of workspace, so a repeated ditto costs no walk and needs no
    // restore.
    const auto known = c.estimates.find(workspace);
    if (known != c.estimates.end()) return clamp(known->second);
    make_workspace_current_v4(model, workspace, &ier);
    if (ier != 0) return -1;
    if (debug_level == V4_DEBUG_COUNTS)
        print_debug_message("Debug: count_ents_ditto detail wsp %d\n", workspace);
    int types[TYPE_LIST_ENTRIES], stypes[TYPE_LIST_ENTRIES];
    // Level 0 leaves the drafting types out, whatever the driver's setting, so a draw ditto is not
    // met in this walk.
    const int n = default_entity_types(0, types, stypes);
    // From here until the pop, a ditto of this workspace met at any depth, also through a macro
    // primitive of a solid, answers 0 and ends the recursion.
    c.counting.push_back(workspace);
    int status = 0;
    const long long estimate = capped_add(
        1, counting_walk({model, types, n, largest, Walker::DITTO, workspace, ditto_walk_weight},
                         &status));
    c.counting.pop_back();
    c.estimates[workspace] = estimate;
    restore_workspace(model, back);
    return clamp(estimate);
}

namespace {

// The workspace of a draw ditto, trying the background planes in turn; -1 when none holds it.
int draw_ditto_workspace(int model, int draw_ditto)
{
    int after = 0;
    // The number of index entries bounds the search, so a chain of planes that loops still ends
    // with -1.
    for (int step = 0; step < reader_state_v4.index_count; ++step) {
        int plane = 0, end = 0, ier = 0;
        cisbpl(&model, &after, &plane, &end, &ier);
        if (debug_level == V4_DEBUG_STEPS)
            print_debug_message("Debug: cisbpl nump %d numf %d iend %d ier1 %d\n", after, plane,
                                end, ier);
        if (ier != 0) {
            if (debug_level == V4_DEBUG_STEPS)
                print_error_message("Error: finding next background plane %d\n", ier);
            return -1;
        }
        if (end != 0) return -1;
        cicbpl(&model, &plane, &ier);
        int workspace = 0;
        double transform[6];
        get_draw_ditto_v4(&model, &draw_ditto, &workspace, transform, &ier);
        // The first plane on which the draw ditto can be read decides; a failure just moves the
        // search on to the plane after this one.
        if (ier == 0) return workspace;
        after = plane;
    }
    return -1;
}

} // namespace

// The counterpart of count_ents_ditto for draw dittos, with the same answers: -1, 0 for a
// workspace already being counted, or 1 plus its contents. It shares the stack of workspaces being
// counted.
int cnt_ents_dditto(int model, int* largest, int draw_ditto, int back)
{
    Count_Session_V4 session;
    *largest = 0;
    if (debug_level == V4_DEBUG_SEARCH) print_debug_message("Debug: in cnt_ents_dditto\n");
    const int workspace = draw_ditto_workspace(model, draw_ditto);
    if (workspace < 0) return -1;
    Count_State_V4& c = counts();
    if (std::find(c.counting.begin(), c.counting.end(), workspace) != c.counting.end()) return 0;
    // Kept apart from the ditto estimates because this walk uses another type list: the same
    // workspace number can give a different count in each.
    const auto known = c.draw_estimates.find(workspace);
    if (known != c.draw_estimates.end()) return clamp(known->second);
    int ier = 0;
    make_workspace_current_v4(model, workspace, &ier);
    if (ier != 0) return -1;
    c.counting.push_back(workspace);
    int status = 0;
    const long long estimate =
        capped_add(1, counting_walk({model, draw_ditto_types, count_of(draw_ditto_types), largest,
                                     Walker::DRAW_DITTO, workspace, draw_ditto_walk_weight},
                                    &status));
    c.counting.pop_back();
    c.draw_estimates[workspace] = estimate;
    restore_workspace(model, back);
    return clamp(estimate);
}

// Sums the entities of the primitives named in the solid's history. A solid without a readable
// history is counted by its bodies. The workspace is that of the solid, needed when a macro
// primitive leads into another one.
int count_ents_csg(int model, int solid, int workspace)
{
    const int none = 0;
    int size = 0, ier = 0;
    get_history_size_v4(&model, &solid, &size, &ier);
    if (size <= 0 || ier != 0) return count_primitive_bodies_v4(&model, &solid, &none);
    std::vector<int> table(3 * static_cast<size_t>(size));
    const int ids[2] = {solid, 0};
    get_history_table_v4(&model, ids, &size, table.data(), &ier);
    // A table that cannot be read counts as a solid without history.
    if (ier != 0) return count_primitive_bodies_v4(&model, &solid, &none);
    long long estimate = 0;
    // Each row takes three ints, an operation code and two operands: row 2 has its code at 6 and
    // operands at 7 and 8. Rows with a code from HISTORY_PRIMITIVE_OPERATIONS up are skipped, and
    // an operand of 0 or less names no primitive. A row with operands 120 and 0 adds the count of
    // 120 alone.
    for (int j = 0; j < size; ++j) {
        if (table[3 * j] >= HISTORY_PRIMITIVE_OPERATIONS) continue;
        for (int k = 1; k <= 2; ++k) {
            const int operand = table[3 * j + k];
            if (operand <= 0) continue;
            int count = 0, status = 0;
            count_primitive_entities_v4(&model, &solid, &operand, &workspace, &count, &status);
            // The status has to be tested because the count is preset to 1: a primitive whose data
            // cannot be read adds nothing here.
            if (status == 0) estimate = capped_add(estimate, count);
        }
    }
    if (debug_level == V4_DEBUG_COUNTS)
        print_debug_message("Debug: count_ents_csg count %d\n", static_cast<int>(estimate));
    return clamp(estimate);
}

// The weight of a single element outside a walk, at least 1: a ditto that fails (-1) or an empty
// composite curve (0) still counts as one. Solids are not opened up here and weigh 1.
int element_weight(int model, const Element_V4& e)
{
    long long weight = 1;
    int largest = 0;
    if (e.ptype == V4_CODE_DITTO)
        weight = count_ents_ditto(model, &largest, e.jent, 0, 0);
    else if (e.ptype == V4_CODE_DRAW_DITTO)
        weight = cnt_ents_dditto(model, &largest, e.jent, 0);
    else
        weight = common_weight(model, e.jent, e.ptype);
    return weight < 1 ? 1 : clamp(weight);
}

namespace {

// Estimates of the primitives that make more than one entity.
constexpr int ENTITIES_PER_CONTOUR_CURVE = 11;
constexpr int PROJECTION_ENTITIES = 16;

} // namespace

// A primitive of 0 means the whole solid; otherwise the primitive's own solid is looked up first
// and its bodies are counted. A failing query gives 1, so the solid is still reckoned with.
int count_primitive_bodies_v4(const int* mnum, const int* solid, const int* primitive)
{
    int isolated = *solid, ier = V4_OK;
    if (*primitive != 0) get_primitive_solid_v4(mnum, nullptr, primitive, &isolated, &ier);
    if (ier != V4_OK) return 1;
    int count = 0;
    count_isol_bodies_v4(mnum, &isolated, &count, &ier);
    return ier == V4_OK ? count : 1;
}

// Presets the count to 1 and sets it by kind once the data is read. *ier reports that first query
// alone; failures further in show up as a fallback count.
void count_primitive_entities_v4(const int* mnum, const int* solid, const int* primitive,
                                 const int* workspace, int* count, int* ier)
{
    *count = 1;
    int kind = 0, colour = 0;
    unsigned char parameters[PRIMITIVE_PARAMETER_BYTES], placement[PRIMITIVE_PARAMETER_BYTES];
    get_primitive_data_v4(mnum, nullptr, primitive, &kind, &colour, parameters, placement, ier);
    if (*ier != V4_OK) return;
    switch (kind) {
    case PRIM_ISOLATE: *count = count_primitive_bodies_v4(mnum, solid, primitive); break;
    case PRIM_PRISM:
    case PRIM_PYRAMID:
    case PRIM_PIPE:
    case PRIM_VASE: {
        int curves = 0, closed = 0, domains = 0, status = 0;
        double plane[9];
        get_contour_data_v4(*mnum, *primitive, &curves, plane, &closed, &domains, &status);
        // The curves are links of the primitive's entry: no more than it holds.
        const int w = element_entry_word_v4(*primitive);
        const int links = w >= 0 ? get_index_pointer_count_v4(w * 4) : 0;
        // Bounds a damaged curve count before it is multiplied: 4 curves with 9 links give 44,
        // while 5000 curves with 6 links give 66. A primitive without an entry word has 0 links
        // and so counts 0.
        if (curves > links) curves = links;
        *count = ENTITIES_PER_CONTOUR_CURVE * (curves > 0 ? curves : 0);
        break;
    }
    case PRIM_PROJECT: *count = PROJECTION_ENTITIES; break;
    case PRIM_MACRO: {
        int largest = 0;
        // A macro primitive is counted as a ditto, with the solid's workspace as the one to return
        // to, because count_ents_csg goes on to read the solid's other primitives. Answers of 0
        // and -1 both become 1.
        const int n = count_ents_ditto(*mnum, &largest, *primitive, 0, *workspace);
        *count = n > 0 ? n : 1;
        break;
    }
    default: *count = 1; break;
    }
}
