#include "geometry/face_split/split_internal_domains.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/topology/face_access.h"
#include "runtime/messages.h"

namespace {

const double kPi = 4.0 * std::atan(1.0);
// Angle steps this close to a half turn are taken as they come.
constexpr double kHalfTurnBand = 3e-6;
// A winding sum this small means the face does not go round the point.
constexpr double kNoWinding = 0.01;

// The hole's entries in loop order. false after the message.
bool trace_hole(int start, int* visits, int n, const int* curvends, std::vector<int>* loop)
{
    loop->assign(1, start);
    ++visits[start];
    for (int cur = start, step = 0; n >= 1 && step < n; ++step) {
        const int next = -curvends[2 * cur + 1];
        if (next < 0) {
            print_error_message("Error tracing internal domain - split edge found\n");
            return false;
        }
        if (next == start) return true;
        if (next >= n) break;
        loop->push_back(next);
        ++visits[next];
        cur = next;
    }
    print_error_message("Error in close of internal domain for split face\n");
    return false;
}

double angle_about(const GCO_Pcurve* pc, int i, double ru, double rv)
{
    return std::atan2(pc->points[4 * i + 1] + pc->origin.y - rv,
                      pc->points[4 * i] + pc->origin.x - ru);
}

// The winding angle of the face's outer boundary about (ru, rv).
double winding_sum(const GCO_Face* f, double ru, double rv)
{
    double sum = 0.0, g = 0.0;
    bool first = true;
    for (int s = 0; f->ndom > 0 && s < f->nedges[0]; ++s) {
        const GCO_Pcurve* pc = f->edgecurve ? f->edgecurve[s] : nullptr;
        if (!pc || !pc->points) continue;
        if (first) g = angle_about(pc, 0, ru, rv), first = false;
        for (int i = 1; i < pc->npoints; ++i) {
            const double a = angle_about(pc, i, ru, rv);
            double o = a - g;
            if (o > kPi - kHalfTurnBand && o < kPi + kHalfTurnBand)
                print_debug_message("Found angle close to pi\n");
            if (o > kPi + kHalfTurnBand) o -= 2.0 * kPi;
            if (o < -kPi - kHalfTurnBand) o += 2.0 * kPi;
            sum += o;
            g = a;
        }
    }
    return sum;
}

// The face record with the hole as its last domain; its curves move over from the old record,
// the hole's are copied from the split face. Null when a copy fails (nothing changed).
GCO_Face* face_with_hole(const GCO_Face* f, const GCO_Face* old, const std::vector<int>& loop)
{
    const int t = face_entry_total(f), a = (int)loop.size();
    GCO_Face* g = create_face(GCO_FACE_FULL, f->solid, f->surfid, f->ndom + 1, t + a, f->dirn);
    if (!g) return nullptr;
    for (int m = 0; m < a; ++m) {
        const int s = loop[m];
        g->edgeptr[t + m] = old->edgeptr[s];
        g->direction[t + m] = old->direction[s];
        g->edgecurve[t + m] = old->edgecurve[s] ? copy_pcurve(&old->edgecurve[s]) : nullptr;
        if (!g->edgecurve[t + m]) {
            for (int j = t; j < t + m; ++j) free_pcurve(&g->edgecurve[j]);
            free_face(&g); // its counts are still 0: only its arrays go
            return nullptr;
        }
    }
    for (int d = 0; d < f->ndom; ++d) g->nedges[d] = f->nedges[d];
    g->nedges[f->ndom] = a;
    for (int j = 0; j < t; ++j) {
        g->edgeptr[j] = f->edgeptr[j];
        g->direction[j] = f->direction[j];
        g->edgecurve[j] = f->edgecurve[j];
    }
    return g;
}

// The record in slot id replaced; the old one's curves now belong to the new one.
void replace_face_record(GCO_Block* block, int id, GCO_Face* g)
{
    GCO_Face* f = static_cast<GCO_Face*>(block->gco_data[id].entity);
    std::free(f->nedges);
    std::free(f->edgeptr);
    std::free(f->direction);
    std::free(f->edgecurve);
    std::free(f);
    block->gco_data[id].entity = g;
}

// The hole's edges name face F[j] where they named the split face.
void hole_edges_to(GCO_Block* block, const GCO_Face* old, const std::vector<int>& loop, int f0,
                   int fj)
{
    for (int s : loop) {
        auto* edge = static_cast<GCO_Edge*>(block_record(block, old->edgeptr[s], GCO_EDGE));
        if (old->edgeptr[s] <= 0 || !edge) continue;
        if (edge->faceid[0] == f0)
            edge->faceid[0] = fj;
        else
            edge->faceid[1] = fj;
    }
}

} // namespace

int assemble_internal_domain(GCO_Block* block, const int* F, const int* sides, int k,
                             const GCO_Face* old_face, const int* edge_side, int* visits, int n,
                             int start, const int* curvends)
{
    std::vector<int> loop;
    if (!trace_hole(start, visits, n, curvends, &loop)) return -1;
    const GCO_Pcurve* first = old_face->edgecurve ? old_face->edgecurve[start] : nullptr;
    if (!first || !first->points) return -1;
    const double ru = first->points[0] + first->origin.x, rv = first->points[1] + first->origin.y;
    print_debug_message("In assemble_internal_domain\n");
    bool found = false;
    for (int j = 0; j < k; ++j) {
        if (sides[j] != edge_side[start]) continue;
        const GCO_Face* f = block_face(block, F[j]);
        if (!f) continue;
        const double sum = winding_sum(f, ru, rv);
        const bool debug = print_debug_message("Face %d Sum is %f \n", j, sum) != 0;
        if (std::fabs(sum) < kNoWinding) {
            if (debug) print_face(f);
            print_debug_message("u0 is %f  v0 is %f \n", ru, rv);
        }
        if (!(sum > kPi)) continue;
        GCO_Face* g = face_with_hole(f, old_face, loop);
        if (!g) {
            print_error_message("Error - Out of Memory in Assemble Internal Domain\n");
            return -1;
        }
        if (j > 0) hole_edges_to(block, old_face, loop, F[0], F[j]);
        replace_face_record(block, F[j], g);
        found = true;
    }
    if (!found) {
        print_error_message("Error in locating split face external domain for internal domain\n");
        return -1;
    }
    return 0;
}
