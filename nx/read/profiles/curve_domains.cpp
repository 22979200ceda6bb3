// An ordered list of profile curves split into its closed chains (domains), and the gap between a
// curve's two ends.
#include <cmath>
#include <vector>

#include "geometry/curves/curve_edit.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/profiles/profile_curves.h"

namespace {

// Ends match when each coordinate differs by less than this (model units, whatever the unit).
constexpr double DOMAIN_POINT_TOL = 0.01;

struct Domain_Entry {
    int domain = 0; // from 1
    int curve_id = -1;
    double start[3] = {0, 0, 0};
    double end[3] = {0, 0, 0};
};

bool same_point(const double* p, const double* q)
{
    for (int k = 0; k < 3; ++k)
        if (!(std::fabs(p[k] - q[k]) < DOMAIN_POINT_TOL)) return false;
    return true;
}

// Whichever ends meet: a curve listed the other way round still joins.
bool curves_meet(const Domain_Entry& a, const Domain_Entry& b)
{
    return same_point(a.start, b.end) || same_point(a.start, b.start) ||
           same_point(a.end, b.start) || same_point(a.end, b.end);
}

// Step one: each curve's ends. False after the error line of a curve that has none.
bool fill_entries(GCO_Data* slots, const int* ids, int count, std::vector<Domain_Entry>* entries)
{
    entries->resize(static_cast<size_t>(count));
    FEAT_TRACE("<FEAT> - ncurves = %d\n", count);
    for (int p = 0; p < count; ++p) {
        Domain_Entry& e = (*entries)[p];
        double ends[6];
        if (curve_end_points(slots, ids[p], ends) != 0) {
            print_error_message("<FEAT> - Error - no end points for profile curve (gco id %d)\n",
                                ids[p]);
            return false;
        }
        e.curve_id = ids[p];
        for (int k = 0; k < 3; ++k) {
            e.start[k] = ends[k];
            e.end[k] = ends[3 + k];
        }
        FEAT_TRACE("<FEAT> - Curve %d (%f %f %f) (%f %f %f)\n", p, ends[0], ends[1], ends[2],
                   ends[3], ends[4], ends[5]);
    }
    return true;
}

// Steps two and three: the domain numbers, a new domain after each curve that does not meet the
// next.
void number_domains(std::vector<Domain_Entry>& entries)
{
    int domain = 1, first = 0;
    entries[0].domain = domain;
    for (int p = 0; p + 1 < static_cast<int>(entries.size()); ++p) {
        if (curves_meet(entries[p], entries[p + 1])) {
            FEAT_TRACE("<FEAT> - Start of line (%d) matches end of line (%d)\n", p, p + 1);
        } else {
            if (curves_meet(entries[p], entries[first])) {
                FEAT_TRACE("<FEAT> - start of pt (%d) matches end of pt (%d)\n", p, first);
            } else {
                print_debug_message("<FEAT> - <ERROR?\?> - Processing curve_domains\n");
                print_debug_message("<FEAT> -           - start pt of last curve (%d) does not "
                                    "match\n",
                                    p);
                print_debug_message("<FEAT> -             end of first pt (%d)\n", first);
            }
            ++domain;
            first = p + 1;
        }
        entries[p + 1].domain = domain;
    }
}

} // namespace

int get_curve_domains(GCO_Data* slots, const int* ids, int count, std::vector<int>* counts)
{
    if (counts != nullptr) counts->clear();
    if (slots == nullptr || ids == nullptr || counts == nullptr || count < 1) {
        print_error_message("<FEAT> - Error - no profile curves to split into domains\n");
        return -1;
    }
    std::vector<Domain_Entry> entries;
    if (!fill_entries(slots, ids, count, &entries)) return -1;
    number_domains(entries);
    // Step four: the runs of equal domain numbers.
    FEAT_TRACE("<FEAT> - ncurves = %d\n", count);
    for (int p = 0; p < count; ++p) {
        FEAT_TRACE("<FEAT> - dom_info[%d].domain = %d, dom_info[%d].curveid = %d\n", p,
                   entries[p].domain, p, entries[p].curve_id);
        if (p == 0 || entries[p].domain != entries[p - 1].domain)
            counts->push_back(1);
        else
            ++counts->back();
    }
    int total = 0;
    for (size_t d = 0; d < counts->size(); ++d) {
        FEAT_TRACE("<FEAT> - No curves on domain (%d) = %d\n", static_cast<int>(d) + 1,
                   (*counts)[d]);
        total += (*counts)[d];
    }
    FEAT_TRACE("<FEAT> - tot_ncurves = %d, ncurves = %d\n", total, count);
    return static_cast<int>(counts->size());
}

void curve_end_gap(const double* ends, double* distance)
{
    if (ends == nullptr || distance == nullptr) return;
    const double dx = ends[3] - ends[0], dy = ends[4] - ends[1], dz = ends[5] - ends[2];
    *distance = std::sqrt(dx * dx + dy * dy + dz * dz);
}
