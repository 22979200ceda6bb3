// The dump of a face's loop lists of trimmed sp-curves, written when an open-solid face fails.
#include <cstdio>
#include <string>
#include <vector>

#include "parasolid/bridge/signal_frame.h"
#include "parasolid/open_solids/open_solid_faces.h"
#include "platform/kernel/kernel_ki.h"
#include "runtime/messages.h"

namespace {

// Writes a readable dump of a kernel list of loops, descending from the list to each loop, each
// curve and the basis sp-curve of a trimmed curve. Tags and reals are copied from kernel lists
// into vectors sized by the counts the kernel reports. A failure to read a list or a curve's type
// ends the whole dump, whereas a curve that is not trimmed, or whose data cannot be read, costs
// one line and the dump goes on.
std::string types_line(const char* lead, int ntypes, const int* types)
{
    std::string line = lead;
    char value[32];
    for (int i = 0; i < ntypes; ++i) {
        std::snprintf(value, sizeof value, "  %d", types[i]);
        line += value;
    }
    return line + " \n";
}

// The count tags of the list; the kernel code of the read.
int read_tags(int list, int count, std::vector<int>* tags)
{
    // A zero or negative count yields an empty vector and code 0, without a call to the kernel.
    tags->assign((size_t)(count > 0 ? count : 0), 0);
    const int first = 1;
    int ifail = 0;
    if (count > 0) ps_call(GTTGLI, &list, &first, &count, tags->data(), &ifail);
    return ifail;
}

// An empty list is a success with no values; false means that the length or the values could not
// be read.
bool read_reals(int list, std::vector<double>* values)
{
    int count = 0, ifail = 0;
    if (ps_call(COLIST, &list, &count, &ifail) != 0) return false;
    values->assign((size_t)(count > 0 ? count : 0), 0.0);
    const int first = 1;
    return count <= 0 || ps_call(GTRLLI, &list, &first, &count, values->data(), &ifail) == 0;
}

// The basis sp-curve of a trimmed curve: its surface, control points, trim and knots. False
// when its data cannot be read.
bool dump_trimmed(int curve)
{
    int basis = 0, ifail = 0;
    // Two end points of three coordinates each, followed by the parameters at the two ends.
    double ends[6], params[2];
    if (ps_call(OUTRCU, &curve, &basis, ends, params, &ifail) != 0) return false;
    int ntypes = 0, types[3] = {0, 0, 0};
    if (ps_call(ENENTY, &basis, &ntypes, types, &ifail) != 0) return false;
    int surface = 0, vertices = 0, dim = 0, order = 0, count = 0, knots = 0, periodic = 0;
    if (ps_call(OUSPCU, &basis, &surface, &vertices, &dim, &order, &count, &knots, &periodic,
                &ifail) != 0)
        return false;
    std::vector<double> points, knot_values;
    // Everything is read before the first line is printed, so an unreadable curve leaves no
    // partial dump behind.
    if (!read_reals(vertices, &points) || !read_reals(knots, &knot_values)) return false;
    print_write_message("%s", types_line("Basis curve types", ntypes, types).c_str());
    print_write_message("surface %d dim %d order %d nctrl %d per %d\n", surface, dim, order, count,
                        periodic);
    // The loop stops at the last complete point held by the list: with dim 3, count 5 and only 13
    // values, points 0 to 3 are printed, since point 4 would need 15.
    for (int i = 0; i < count && dim > 0 && (size_t)(dim * (i + 1)) <= points.size(); ++i) {
        std::string line = "point " + std::to_string(i);
        char value[64];
        for (int a = 0; a < dim; ++a) {
            std::snprintf(value, sizeof value, " %f", points[(size_t)(dim * i + a)]);
            line += value;
        }
        print_write_message("%s\n", line.c_str());
    }
    print_write_message("trim points  %.8f %.8f %.8f  %.8f %.8f %.8f\n", ends[0], ends[1], ends[2],
                        ends[3], ends[4], ends[5]);
    print_write_message("trim parameters %f %f\n", params[0], params[1]);
    // A B-spline has order + count knots, for example 11 for order 4 and 7 control points; the
    // list length bounds the loop if it is shorter.
    for (int i = 0; i < order + count && (size_t)i < knot_values.size(); ++i)
        print_write_message("knot %d %f\n", i, knot_values[(size_t)i]);
    return true;
}

// One loop's curves; false after a read failure that ends the dump.
bool dump_loop(int loop)
{
    int count = 0, ifail = 0;
    if (ps_call(COLIST, &loop, &count, &ifail) != 0) {
        print_write_message("Error in lists COLIST %d\n", ifail);
        return false;
    }
    std::vector<int> curves;
    if ((ifail = read_tags(loop, count, &curves)) != 0) {
        print_write_message("Error in edges GTTGLI %d\n", ifail);
        return false;
    }
    for (int curve : curves) {
        int ntypes = 0, types[3] = {0, 0, 0};
        if (ps_call(ENENTY, &curve, &ntypes, types, &ifail) != 0) {
            print_write_message("Error in edges ENENTY %d\n", ifail);
            return false;
        }
        print_write_message("%s", types_line("Curve types", ntypes, types).c_str());
        // The third type entry tells the kind of curve and is meaningful only when at least three
        // were returned, hence the count test first.
        if (ntypes < 3 || types[2] != KI_curve_trimmed)
            print_write_message("TYCUTR not found\n");
        else if (!dump_trimmed(curve))
            print_write_message("Error in read of trimmed curve data\n");
    }
    return true;
}

} // namespace

void dump_ps_trimmed_curves(int loops)
{
    int count = 0, ifail = 0;
    if (ps_call(COLIST, &loops, &count, &ifail) != 0) {
        print_write_message("Error in COLIST %d\n", ifail);
        return;
    }
    print_write_message("%d domain lists\n", count);
    std::vector<int> lists;
    if ((ifail = read_tags(loops, count, &lists)) != 0) {
        print_write_message("Error in lists GTTGLI %d\n", ifail);
        return;
    }
    // Later loops are not tried once one has failed.
    for (int loop : lists)
        if (!dump_loop(loop)) return;
}
