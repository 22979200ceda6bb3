/*
 * Walks the boundary of split cells in two ways. For cells that hold uses, the loop tracer follows
 * links between uses and, where a use ends on a cell line, searches counter-clockwise along the
 * cell's sides for the next start, counting the boundary edges needed. It writes links and use
 * counts back into the shared codes, so later traces see the results of earlier ones. For free
 * edges, records are chained by matching vertices until cell corners are reached, with step limits
 * that stop endless rings.
 */
#include "geometry/face_prep/cell_face_tracing.h"

#include <algorithm>
#include <cmath>

#include "geometry/face_prep/facet_settings.h"
#include "runtime/messages.h"

namespace {

// +1 when a counter-clockwise walk round cell c runs along line a with rising parameter.
int walk_direction(int a, int c)
{
    switch (a) {
    case 1:
    case 6: return -1;
    case 2:
    case 5: return 1;
    case 4: return c <= 2 ? -1 : 1;
    default: return c == 1 || c == 3 ? 1 : -1;
    }
}

bool same_line(int code, int a)
{
    // The min and max lines of a closed direction are one curve on the surface, and their codes
    // differ by 4 (1 and 5, 2 and 6). A neighbour's start may carry either code.
    return code == a || std::abs(code - a) == 4;
}

struct Side_Search {
    int next = -1, fallback = -1, others = 0;
};

// One side: the nearest start of cell c ahead of x, and the other cells' starts passed.
Side_Search search_side(int a, double x, int c, const Cell_Use_Codes& u, double tol, double limit)
{
    Side_Search s;
    const int dir = walk_direction(a, c);
    double best = 0.0;
    for (int j = 0; j < u.n; ++j) {
        if (u.cells[j] != c || u.start_code[j] != a) continue;
        const double ahead = dir * (u.start_param[j] - x);
        if (ahead > 1e-4 * tol && ahead < limit && (s.next < 0 || ahead < best)) {
            s.next = j;
            best = ahead;
        } else if (std::fabs(ahead) <= tol && s.fallback < 0) {
            // A start practically at x is kept aside, since it would close the gap without a
            // boundary edge.
            s.fallback = j;
        }
    }
    if (s.fallback == s.next) s.fallback = -1;
    const double until = s.next >= 0 ? best : limit;
    for (int j = 0; j < u.n; ++j) {
        // Starts of other cells break the boundary between x and the chosen start, and each break
        // adds one edge. Linked starts have codes of 0 or below and are skipped.
        if (u.cells[j] == c || u.start_code[j] <= 0 || !same_line(u.start_code[j], a)) continue;
        const double ahead = dir * (u.start_param[j] - x);
        if (ahead > tol && ahead < until) ++s.others;
    }
    return s;
}

} // namespace

int find_next_boundary_edge(int a, double x, int c, const Cell_Use_Codes& u, int* next, int* edges)
{
    const Split_Lines& l = u.lines;
    const double ur = l.umax - l.umin, vr = l.vmax - l.vmin;
    const double tol = ur > 10000 ? 1e-5 * vr : 1e-5 * 2 * std::max(ur, vr);
    // Twice the larger range reaches beyond any side, so this limit cuts nothing off within the
    // cell.
    const double window = 2 * std::max(ur, vr);
    int count = 1, fallback = -1;
    // Five passes cover the four sides and then the first one again, for a start that lies behind
    // x on the side where the walk began.
    for (int turn = 0; turn <= 4; ++turn) {
        int next_line = 0, slot = 0;
        double p_this = 0.0, p_next = 0.0;
        const bool has_corner = next_cell_corner(l, a, c, &next_line, &p_this, &slot, &p_next) == 0;
        // On a surface closed both ways the side ends at its corner; otherwise it is searched
        // whole.
        const double limit = u.closure == 3 && has_corner
                                 ? walk_direction(a, c) * (p_this - x) + 1e-4 * tol
                                 : window;
        const Side_Search s = search_side(a, x, c, u, tol, limit);
        // The fallback nearest the beginning of the walk wins; later sides cannot replace it.
        if (fallback < 0) fallback = s.fallback;
        count += s.others;
        if (s.next >= 0) {
            *next = s.next;
            *edges = count;
            return 0;
        }
        if (u.closure != 3 || !has_corner) break;
        // A corner ends one boundary edge and begins another. Passing one foreign start, turning
        // once and then finding the next use gives 1 + 1 + 1 = 3 edges.
        ++count;
        a = next_line;
        x = p_next;
    }
    if (fallback < 0) return -1;
    *next = fallback;
    *edges = 0;
    return 0;
}

int trace_split_face_loop(int start, Cell_Use_Codes* u, std::vector<int>* loop, int* edges)
{
    loop->assign(1, start);
    ++u->used[start];
    *edges = 0;
    const int c = u->cells[start];
    if (face_split_diags) print_info_message("face %d start curve %d\n", c, start);
    int cur = start;
    // A loop through all n uses needs n steps, the last one returning to start. A walk that
    // circles without meeting start therefore runs out of steps and fails.
    for (int step = 0; step < u->n; ++step) {
        int next = -1;
        // Zero is a valid link, to use 0, so only codes above 0 mean a cell line.
        if (u->end_code[cur] > 0) {
            int count = 0;
            if (find_next_boundary_edge(u->end_code[cur], u->end_param[cur], c, *u, &next,
                                        &count) != 0) {
                print_error_message("Error in split face assembly - unlinked gap in boundary\n");
                return -1;
            }
            *edges += count;
            if (count == 0) {
                // Linking both sides saves a later search and also takes this start out of the
                // running for other gaps, because its code no longer names a line.
                u->end_code[cur] = -next;
                u->start_code[next] = -cur;
            }
        } else {
            next = -u->end_code[cur];
        }
        if (next < 0 || next >= u->n) break;
        if (next == start) return 0;
        loop->push_back(next);
        ++u->used[next];
        cur = next;
    }
    print_error_message("Error in split face assembly - face not closed\n");
    return -1;
}

namespace {

int corner_of(const int32_t* corners, int vertex)
{
    for (int k = 0; k < 4; ++k)
        if (corners[k] == vertex) return k;
    return -1;
}

} // namespace

int trace_free_edge_corners(int r, const std::vector<Free_Edge_Record>& records,
                            const int32_t* corners, std::vector<int>* chain, int* forward_corner,
                            int* backward_corner)
{
    const int n = static_cast<int>(records.size());
    chain->assign(1, r);
    int end = records[r].end_vertex;
    // No step is taken if the record already ends at a corner. Otherwise each step takes the first
    // record that starts where the chain stands.
    for (int step = 0; corner_of(corners, end) < 0; ++step) {
        int k = 0;
        while (k < n && records[k].start_vertex != end) ++k;
        if (k == n || step >= n) {
            print_error_message("Error in trace of free edge - no initial corner located\n");
            return -1;
        }
        chain->push_back(k);
        end = records[k].end_vertex;
    }
    *forward_corner = corner_of(corners, end);
    // Reversing puts the forward corner's record first, so the backward records can simply be
    // appended. With record 1 leading to 2 and preceded by 0, {1, 2} becomes {2, 1} and then {2,
    // 1, 0}.
    std::reverse(chain->begin(), chain->end());
    int start = records[r].start_vertex;
    for (int step = 0; corner_of(corners, start) < 0; ++step) {
        int k = 0;
        while (k < n && records[k].end_vertex != start) ++k;
        if (k == n || step >= n) {
            print_error_message("Error in trace of free edge - no final corner located\n");
            return -1;
        }
        chain->push_back(k);
        start = records[k].start_vertex;
    }
    *backward_corner = corner_of(corners, start);
    return 0;
}

int collect_free_edges_on_side(int from, int to, int s, int line,
                               const std::vector<Free_Edge_Record>& records, const int32_t* corners,
                               std::vector<int>* found)
{
    found->clear();
    const int n = static_cast<int>(records.size());
    int at = corners[from];
    for (int step = 0; step <= n; ++step) {
        // The test waits for the first step so that a side whose two corner slots hold the same
        // vertex is still walked.
        if (at == corners[to] && step > 0) return 0;
        int k = 0;
        while (k < n && !(records[k].end_vertex == at && records[k].sense == -s &&
                          records[k].line % 2 == line % 2))
            ++k;
        if (k == n) break;
        found->push_back(k);
        at = records[k].start_vertex;
        if (at == corners[to]) return 0;
    }
    // No record at the first corner is a valid result, told by an empty list; only a chain that
    // breaks off partway is an error.
    if (found->empty()) return 0;
    print_error_message("Error in trace of free edge - incomplete trace\n");
    return -1;
}
