/*
 * Prints the summaries of the analysis and holds the helpers that its checks share for reading
 * attributes and choosing bands. For each solid print_size_block comes first and print_solid_tail
 * second; each prints a section only for counts above zero and adds those counts to the
 * Part_Totals as it does so. print_part_summaries then prints the totals once, after the last
 * solid. report_hooked_pcurves stands apart from the counts and reads the pcurves directly from
 * the block.
 */
#include "store_ops/reports/model_analysis_report.h"

#include <cmath>
#include <string>

#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/face_split/face_loop_checks.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Upper ends of the bands in degrees. They must rise, because angle_band takes the first limit
// above the value.
const double angle_limits[ANALYSIS_BANDS] = {0.005, 0.05, 0.5, 5.0};
const double size_factors[ANALYSIS_BANDS] = {0.001, 0.01, 0.1, 1.0};

// The text goes through "%s", so a percent sign in it is not taken as a conversion.
void line(const char* text)
{
    print_info_message("%s\n", text);
}

// The code, a blank, then the asterisks.
void rule(const char* code, int stars)
{
    print_info_message("%s %s\n", code, std::string(static_cast<size_t>(stars), '*').c_str());
}

// Formats for print_bands, which have to match what it passes: the alone texts get one or two
// limits and no count, the some texts get the int count first and then the limits.
struct Band_Texts {
    const char* alone_low;   // the band holds every entity (band 1)
    const char* alone_range; // ... (bands 2 and 3)
    const char* some_low;    // the band holds some
    const char* some_range;
};

// Bands of a count: a band that holds all of them gets its limits alone.
void print_bands(const int* bands, int total, const double* limits, const Band_Texts& t)
{
    for (int b = 0; b < ANALYSIS_BANDS; ++b) {
        const int n = bands[b];
        if (n <= 0) continue;
        const double low = b == 0 ? 0.0 : limits[b - 1], high = limits[b];
        // When all lie in the last band neither branch prints, as the headline already gives that
        // limit. Example with t = 0.01 and 6 small edges: 2 in band 0 and 4 in band 3 print "2
        // edges (length < 0.000010)" and "4 edges (0.001000 < length < 0.010000)", while 6 in band
        // 3 print no band line.
        if (n == total && b < 3) {
            if (b == 0)
                print_info_message(t.alone_low, high);
            else
                print_info_message(t.alone_range, low, high);
        } else if (n < total) {
            if (b == 0)
                print_info_message(t.some_low, n, high);
            else
                print_info_message(t.some_range, n, low, high);
        }
    }
}

// Takes over the size counts only. Gaps are added by print_gap_block and wrong orientations by
// print_solid_tail, each beside its own output.
void add_to_part(const Solid_Counts& c, Part_Totals* p)
{
    p->small_edges += c.small_edges;
    p->slivers += c.slivers;
    p->pinched += c.pinched;
    p->self_intersecting += c.self_intersecting;
    p->spikes += c.spikes;
    p->connectivity += c.connectivity;
    p->small_angles += c.small_angles;
}

// Prints one section per kind of finding that occurred. Edges, slivers and angles are broken down
// into bands as well; the other kinds have a count alone.
void print_size_counts(const Solid_Counts& c, double t)
{
    double sizes[ANALYSIS_BANDS];
    for (int b = 0; b < ANALYSIS_BANDS; ++b) sizes[b] = t * size_factors[b];
    if (c.small_edges > 0) {
        line("#AMSG1");
        print_info_message("#AMSG1  %5d Small edges  (length < tolerance %f)\n", c.small_edges, t);
        print_bands(c.edge_bands, c.small_edges, sizes,
                    {"#AMSG1                     (length < %f)\n",
                     "#AMSG1                     (%f < length < %f)\n",
                     "#AMSG1        %5d edges  (length < %f)\n",
                     "#AMSG1        %5d edges  (%f < length < %f)\n"});
    }
    if (c.slivers > 0) {
        line("#AMSG1");
        print_info_message("#AMSG1  %5d Sliver faces (width < tolerance %f)\n", c.slivers, t);
        print_bands(c.sliver_bands, c.slivers, sizes,
                    {"#AMSG1                     ( width < %f)\n",
                     "#AMSG1                     (%f < width < %f)\n",
                     "#AMSG1        %5d faces  ( width < %f)\n",
                     "#AMSG1        %5d faces  (%f < width < %f)\n"});
    }
    if (c.pinched > 0) {
        line("#AMSG1");
        print_info_message("#AMSG1  %5d Pinched faces (gap between unconnected edge points < %f)\n",
                           c.pinched, t);
    }
    if (c.self_intersecting > 0) {
        line("#AMSG1");
        print_info_message(
            "#AMSG1  %5d Self intersecting faces (edge intersections not at vertices )\n",
            c.self_intersecting);
    }
    if (c.spikes > 0) {
        line("#AMSG1");
        print_info_message("#AMSG1  %5d Face spikes (max gap between adjacent face edges < %f)\n",
                           c.spikes, t);
    }
    if (c.connectivity > 0) {
        line("#AMSG1");
        print_info_message("#AMSG1  %5d Edge topological connectivity errors\n", c.connectivity);
    }
    if (c.small_angles > 0) {
        line("#AMSG1");
        print_info_message("#AMSG1  %5d Small angles ( angle < %f degrees)\n", c.small_angles,
                           angle_limits[3]);
        // The angle limits go in unscaled because they do not depend on t.
        print_bands(c.angle_bands, c.small_angles, angle_limits,
                    {"#AMSG1                     ( angle < %f degrees)\n",
                     "#AMSG1                     (%f < angle < %f degrees)\n",
                     "#AMSG1        %5d angles ( angle < %f degrees)\n",
                     "#AMSG1        %5d angles (%f < angle < %f degrees)\n"});
    }
}

} // namespace

// Only the first three limits are tested and the rest falls into band 3, including a sliver width
// of 1.0005 x t. A value equal to a limit belongs to the band above it. With t = 0.01 a value of
// 0.00005 is not below 0.00001 but below 0.0001, which gives band 1.
int size_band(double value, double t)
{
    for (int b = 0; b < ANALYSIS_BANDS - 1; ++b)
        if (value < t * size_factors[b]) return b;
    return ANALYSIS_BANDS - 1;
}

// Works like size_band with fixed limits: 0.3 degrees is first below 0.5 and gives band 2, and
// exactly 0.005 gives band 1.
int angle_band(double degrees)
{
    for (int b = 0; b < ANALYSIS_BANDS - 1; ++b)
        if (degrees < angle_limits[b]) return b;
    return ANALYSIS_BANDS - 1;
}

// Keeps a missing attribute apart from a broken one, since callers pass over the first and report
// the second. values needs room for n numbers and is to be used only after ATTRIBUTE_READ; a row
// that yields fewer than n is unreadable.
Attribute_Read read_reals(GCO_Block* block, int id, int code, int n, double* values)
{
    int row = 0;
    if (find_attribute(block->gco_data, id, code, &row) != 0) return ATTRIBUTE_ABSENT;
    int got = n;
    if (get_double_attribute_values(block->gco_data, id, row, &got, values) != 0 || got < n)
        return ATTRIBUTE_UNREADABLE;
    return ATTRIBUTE_READ;
}

Attribute_Read read_real(GCO_Block* block, int id, int code, double* value)
{
    return read_reals(block, id, code, 1, value);
}

// The factor is millimetres per part unit, so 25.4 means inches. The margin of 0.001 allows for
// rounding in the stored factor; other units, such as 304.8, print the number itself.
void print_units_line()
{
    if (std::fabs(units_factor - 25.4) < 0.001)
        line("#AMSG99 Part units are in inches");
    else if (std::fabs(units_factor - 1.0) < 0.001)
        line("#AMSG99 Part units are in mms");
    else
        print_info_message("#AMSG99 Part unit factor is %f\n", units_factor);
}

// Splits a coded edge form into lines of text. Values below 1000 concern an edge between two
// faces, those from 1000 on an edge on a single face. Values that fit none of the tests, such as 0
// or 50, print nothing.
void print_edge_form(int e, int value, int face0, int face1)
{
    int t = value;
    if (t >= 200 && t <= 999) {
        print_info_message("#AMSG02 Edge %d is partially parallel edge for faces\n", e);
        // Brings the partially parallel forms down to the codes of the parallel ones, so the tests
        // below serve both: 250 is handled as 150, and 200 as 100, a general curve.
        t -= 100;
    } else if (t >= 100 && t <= 999) {
        print_info_message("#AMSG02 Edge %d is parallel edge for faces\n", e);
    }
    if (t == 1) print_info_message("#AMSG02 Edge %d is intersecting edge for faces\n", e);
    if (t >= 101 && t <= 999) {
        // The tens in q tell about face0 and the units in r about face1. 111 (q 1, r 1) is a
        // boundary of both faces, 115 of face0 only, 152 of face1 only; 155 is isoparametric on
        // both, and 150 on face0 alone.
        const int q = (t - 100) / 10, r = (t - 100) % 10;
        const bool side = r >= 1 && r <= 4;
        if (q < 5 && side)
            print_info_message("#AMSG02 Edge %d is surface boundary curve for both faces\n", e);
        else if (q < 5)
            print_info_message("#AMSG02 Edge %d is surface boundary curve for face %d\n", e, face0);
        else if (side)
            print_info_message("#AMSG02 Edge %d is surface boundary curve for face %d\n", e, face1);
        else {
            print_info_message("#AMSG02 Edge %d is isoparametric curve for face %d\n", e, face0);
            if (r > 4)
                print_info_message("#AMSG02        and isoparametric curve for face %d\n", face1);
        }
    }
    if (t == 100) print_info_message("#AMSG02 Edge %d is general curve for both faces\n", e);
    if (t == 1000) print_info_message("#AMSG02 Edge %d is general curve on a single face\n", e);
    if (t >= 1001 && t <= 1004)
        print_info_message("#AMSG02 Edge %d is boundary curve on a single face\n", e);
    if (t >= 1005)
        print_info_message("#AMSG02 Edge %d is isoparametric curve on a single face\n", e);
}

// A solid with no size findings gets a single line and adds nothing to the part.
void print_size_block(int id, const Solid_Counts& c, double t, Part_Totals* part)
{
    if (c.size_total() == 0) {
        print_info_message("#AMSG10 Solid id %d : No entity size exceptions\n", id);
        return;
    }
    line("#AMSG1");
    rule("#AMSG1", 68);
    print_info_message("#AMSG1  Entity size exceptions for solid id %d ...\n", id);
    print_size_counts(c, t);
    line("#AMSG1");
    rule("#AMSG1", 70);
    line("#AMSG1");
    add_to_part(c, part);
}

namespace {

// The same pattern as print_size_block, for gaps: one line when there are none, otherwise a framed
// block, after which the counts go into the part totals.
void print_gap_block(int id, const Solid_Counts& c, double t, Part_Totals* part)
{
    if (c.edge_gaps + c.vertex_gaps == 0) {
        print_info_message("#AMSG12 Solid id %d : No body tolerance (gap) size exceptions\n", id);
        return;
    }
    line("#AMSG12");
    rule("#AMSG12", 67);
    print_info_message("#AMSG12 Body tolerance (gap) exceptions for solid id %d ...\n", id);
    line("#AMSG12");
    if (c.edge_gaps > 0) {
        print_info_message("#AMSG12 %5d edge gaps > tolerance (%f) were found\n", c.edge_gaps, t);
        line("#AMSG12");
    }
    if (c.vertex_gaps > 0) {
        print_info_message("#AMSG12 %5d vertex gaps > tolerance (%f) were found\n", c.vertex_gaps,
                           t);
        line("#AMSG12");
    }
    rule("#AMSG12", 69);
    line("#AMSG12");
    part->edge_gaps += c.edge_gaps;
    part->vertex_gaps += c.vertex_gaps;
}

void print_shells(GCO_Block* block, int id)
{
    const GCO_Data& s = block->gco_data[id];
    // The record can be null here, as analyse_solid clears a solid that has no faces.
    const GCO_Brep* b = s.entity != nullptr ? static_cast<const GCO_Brep*>(s.entity) : nullptr;
    if (b == nullptr || b->nshells <= 1) return;
    line("#AMSG14");
    print_info_message("#AMSG14 Solid id %d : This solid has multiple shells or voids\n", id);
    // Shell 0 is not tested. The printed number starts from 1, so index 1 appears as shell 2.
    for (int shell = 1; shell < b->nshells; ++shell) {
        int outward = 0;
        // Prints only when the check succeeded and says outward; a failed check passes without a
        // message.
        if (check_brep_face_orientation(block, id, shell, &outward) == 0 && outward == 1)
            print_info_message(
                "#AMSG14 Solid id %d : shell %d MAY point outwards (based on simple check)\n", id,
                shell + 1);
    }
    line("#AMSG14");
}

} // namespace

// Runs for every solid analysed, also for one whose topology errors kept it from being measured.
// The gap block always leaves at least one line; the sections after it appear only when there is
// something to tell.
void print_solid_tail(GCO_Block* block, int id, const Solid_Counts& c, double t, Part_Totals* part)
{
    print_gap_block(id, c, t, part);
    if (c.double_edges > 0) {
        line("#AMSG53");
        rule("#AMSG53", 67);
        line("#AMSG53");
        print_info_message("#AMSG53  Solid id %d : This solid has %d face double edge conditions\n",
                           id, c.double_edges);
    }
    if (c.wrong_orientation > 0) {
        line("#AMSG13");
        rule("#AMSG13", 67);
        line("#AMSG13");
        if (c.wrong_orientation == 1)
            print_info_message(
                "#AMSG13  Solid id %d : This solid has 1 incorrectly oriented face\n", id);
        else
            print_info_message(
                "#AMSG13  Solid id %d : This solid has %d incorrectly oriented faces\n", id,
                c.wrong_orientation);
        line("#AMSG13");
        rule("#AMSG13", 67);
        // Added only here, where the solid's own count has just been printed, so the total agrees
        // with the sections above it.
        part->wrong_orientation += c.wrong_orientation;
    }
    print_shells(block, id);
}

namespace {

void print_size_totals(const Part_Totals& p, double t)
{
    line("#AMSG2");
    rule("#AMSG2", 65);
    line("#AMSG2 Entity size exceptions for complete part  ...");
    struct Row {
        int count;
        const char* format;
        bool with_t;
    };
    // The order is the print order, and the small angles must stay at index 6, because the loop
    // below recognises them by that place.
    const Row rows[] = {
        {p.small_edges, "#AMSG2 %5d Small edges  (length < %f)\n", true},
        {p.slivers, "#AMSG2 %5d Sliver faces (width < %f)\n", true},
        {p.pinched, "#AMSG2 %5d Pinched faces (gap between unconnected edge points < %f)\n", true},
        {p.self_intersecting,
         "#AMSG2 %5d Self intersecting faces (edge intersections not at vertices )\n", false},
        {p.spikes, "#AMSG2 %5d Face spikes (max gap between adjacent face edges < %f)\n", true},
        {p.connectivity, "#AMSG2  %5d Edge topological connectivity errors\n", false},
        {p.small_angles, "#AMSG2 %5d Small angles (angle between adjacent edges of face < %f)\n",
         true},
    };
    // r has to be a reference: the loop compares its address with that of rows[6], and a copy
    // would never match, so the angles would be printed with t as their limit.
    for (const Row& r : rows) {
        if (r.count <= 0) continue;
        line("#AMSG2");
        const double value = &r == &rows[6] ? angle_limits[3] : t;
        // with_t must be true exactly when the format has a second conversion, or the arguments
        // and the format would not agree.
        if (r.with_t)
            print_info_message(r.format, r.count, value);
        else
            print_info_message(r.format, r.count);
    }
    rule("#AMSG2", 65);
    line("#AMSG2");
}

void print_gap_totals(const Part_Totals& p, double t, bool after_sizes)
{
    line("#AMSG22");
    // The size section ends with a row of asterisks, so an opening row is needed only when that
    // section was not printed.
    if (!after_sizes) rule("#AMSG22", 67);
    line("#AMSG22 Body tolerance (gap) exceptions for complete part...");
    line("#AMSG22");
    if (p.edge_gaps > 0) {
        print_info_message("#AMSG22 %5d edge gaps > tolerance (%f) were found\n", p.edge_gaps, t);
        line("#AMSG22");
    }
    if (p.vertex_gaps > 0) {
        print_info_message("#AMSG22 %5d vertex gaps > tolerance (%f) were found\n", p.vertex_gaps,
                           t);
        line("#AMSG22");
    }
    rule("#AMSG22", 69);
    line("#AMSG22");
}

void print_orientation_total(const Part_Totals& p, bool alone)
{
    line("#AMSG23");
    // alone means that no section came before this one; otherwise the closing row of the last
    // section already separates them.
    if (alone) {
        rule("#AMSG23", 67);
        line("#AMSG23");
    }
    if (p.wrong_orientation == 1)
        line("#AMSG23 There was 1 incorrectly oriented face boundary in the complete part");
    else
        print_info_message(
            "#AMSG23 There were %d incorrectly oriented face boundaries in the complete part\n",
            p.wrong_orientation);
    line("#AMSG23");
    rule("#AMSG23", 67);
    line("#AMSG23");
}

// rebuildable is part of topology_bodies and never larger, as analyse_solid raises it only
// together with the other. With 5 bodies of which 1 is rebuildable, the second line reads "Of
// these 1 body".
void print_topology_total(const Part_Totals& p, bool alone)
{
    line("#AMSG24");
    if (alone) {
        rule("#AMSG24", 67);
        line("#AMSG24");
    }
    if (p.topology_bodies == 1) {
        line("#AMSG24     1 Body had topology errors");
        if (p.rebuildable > 0) line("#AMSG24       The body may be reconstructable from its faces");
    } else {
        print_info_message("#AMSG24 %5d Bodies had topology errors\n", p.topology_bodies);
        if (p.rebuildable == 1)
            line("#AMSG24       Of these 1 body may be reconstructable from its faces");
        else if (p.rebuildable > 1)
            print_info_message(
                "#AMSG24       Of these %d bodies may be reconstructable from their faces\n",
                p.rebuildable);
    }
    line("#AMSG24");
    rule("#AMSG24", 67);
}

} // namespace

// Each section is told whether an earlier one was printed, so that it can leave out its opening
// row. With 3 small edges and 1 wrong face, sizes is true and the orientation section starts
// without one. A part without findings prints nothing here.
void print_part_summaries(const Part_Totals& p, double t)
{
    const bool sizes = p.size_total() > 0;
    const bool gaps = p.edge_gaps + p.vertex_gaps > 0;
    if (sizes) print_size_totals(p, t);
    if (gaps) print_gap_totals(p, t, sizes);
    if (p.wrong_orientation > 0) print_orientation_total(p, !sizes && !gaps);
    if (p.topology_bodies > 0) print_topology_total(p, !sizes && !gaps && p.wrong_orientation == 0);
}

namespace {

// d1 . d2 of the three control points from index i on.
bool turns_back(const GCO_Pcurve* c, int i)
{
    // Each control point takes 4 doubles, of which the first three are used. Points at x = 0, 1
    // and 0.5 give steps of 1 and -0.5 and a product of -0.5, so the curve turns back; a right
    // angle gives 0 and does not. Points i to i + 2 must exist.
    const double* p = c->points;
    double dot = 0.0;
    for (int k = 0; k < 3; ++k)
        dot += (p[4 * (i + 1) + k] - p[4 * i + k]) * (p[4 * (i + 2) + k] - p[4 * (i + 1) + k]);
    return dot < 0.0;
}

void report_hook(int id, const GCO_Pcurve* c, int i)
{
    // The middle of the three points, where the turn lies. The curve's origin is added to give the
    // printed location; turns_back can do without it, since it cancels out in differences.
    const double* m = c->points + 4 * (i + 1);
    print_info_message("#AMSG09 Pcurve %d has hooked end \n", id);
    print_info_message("#AMSG09 location around %.4f %.4f %.4f\n", m[0] + c->origin.x,
                       m[1] + c->origin.y, m[2] + c->origin.z);
}

} // namespace

void report_hooked_pcurves(GCO_Block* block)
{
    for (int id = 0; id < block->num_ents; ++id) {
        const GCO_Data& s = block->gco_data[id];
        if (s.header == nullptr || s.header->entity_type != GCO_PCURVE || s.entity == nullptr)
            continue;
        const GCO_Pcurve* c = static_cast<const GCO_Pcurve*>(s.entity);
        // Leaves out curves with too few control points for their degree: a cubic with 4 points is
        // passed over, one with 5 is tested.
        if (c->points == nullptr || c->npoints <= 3 || c->degree <= 2 ||
            c->npoints <= c->degree + 1)
            continue;
        // Tests the first and the last three control points. At least 5 points are left after the
        // conditions above, so the two triples differ, and a curve hooked at both ends is reported
        // twice.
        if (turns_back(c, 0)) report_hook(id, c, 0);
        if (turns_back(c, c->npoints - 3)) report_hook(id, c, c->npoints - 3);
    }
}
