/*
 * Reads one distance dimension into a GCO_Dimension2. dr_cat_distance_dim runs the steps in order,
 * and they share a Distance holding the query results, the graphic tables and the geometry worked
 * out from them. Counts and angles come first, then the tables and symbol points, then the
 * extension segments and the ANSI text placement. The segment count and the break points left by
 * those two decide how the dimension line is laid out when it is drawn. Datums are settled last,
 * once the graphics are in the record. cirddl is a separate query that takes the origin and both
 * angles from the dimension's block.
 */
#include "catia4/read/dimensions/distance_dimensions.h"

#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <utility>
#include <vector>

#include "catia4/read/dimensions/ansi_text_placement.h"
#include "catia4/read/dimensions/dimension_block.h"
#include "catia4/read/dimensions/dimension_codes.h"
#include "catia4/read/dimensions/dimension_common.h"
#include "catia4/read/dimensions/dimension_datums.h"
#include "catia4/read/drafting/arrows_areas.h"
#include "catia4/read/drafting/drafting_codes.h"
#include "catia4/read/reader_codes.h"
#include "gco/store/drafting_records.h"
#include "geometry/curves/curve_inversion.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int DIM2_SUB_PARALLEL = 4; // 'parallel / length (1 datum)'
constexpr double RIGHT_ANGLE = 90.0, HALF_TURN = 180.0;
// Shares of the leader's length: a symbol foot within the first or last 5 percent counts as lying
// at that end, and no extension segment is made there.
constexpr double SEGMENT_START = 0.05, SEGMENT_END = 0.95;
// Compared with the x and y lengths added together, not with the true length: a piece of 0.0004 by
// 0.0005 sums to 0.0009 and is not drawn.
constexpr double MIN_SEGMENT = 0.001;
// extension_segments adds at most one piece before the symbols and one after them; the size of
// Distance::segments rests on this.
constexpr int MAX_SEGMENTS = 2;
constexpr int FALLBACK_PRECISION = 4;

bool trace()
{
    return debug_level == DRAFT_DEBUG_STEPS;
}

// Callback for read_dim_parents that ignores the parent's data. datum_points later rewrites the
// datums it keeps with the same type and the part it found.
int datum_point_type(const GCO_Data&)
{
    return DATUM_POINT;
}

// What the steps of one reading share.
struct Distance {
    Distance(int m, int j, const Dim_Reader_Place& place, GCO_Dimension2* record)
        : model(m), jdim(j), p(place), d(record)
    {}
    int model, jdim;
    // Held by reference, so the caller's place must outlive the reading.
    const Dim_Reader_Place& p;
    GCO_Dimension2* d;
    Dim_General g;
    Dim_Standard s;
    Dim_Graphic_Counts c;
    Dim_Table_Store store;
    Dim_Symbols symbols;
    double segments[4 * MAX_SEGMENTS] = {};
    int nsegments = 0;
    // The end of the line's first piece (0, 1) and the start of its second (2, 3). Read only for
    // an ANSI dimension without extension segments.
    double breaks[4] = {0, 0, 0, 0};
};

// The nvals and ndatum stored here are the counts that dimension_lines and datum_points loop over
// later. The statuses are not examined; when cirddl fails, both angles are 0.
void read_general(Distance& r)
{
    GCO_Dimension2* d = r.d;
    int ier = 0;
    cirdig(r.model, r.jdim, &r.g, &ier);
    d->nvals = r.g.nbval;
    d->ndatum = r.g.nbpar;
    if (trace())
        print_debug_message("Debug: cirdig - jent %d ityp %d dim->nvals %d nbtxt %d dim->ndatum %d "
                            "nbwit %d iwitns %d itolm %d %d\n",
                            r.jdim, r.g.ityp, d->nvals, r.g.nbtxt, d->ndatum, r.g.nbwit, r.g.iwitns,
                            r.g.itolm[0], r.g.itolm[1]);
    cirdis(r.model, r.jdim, &r.s, &ier);
    if (trace())
        print_debug_message("Debug: cirdis - jent %d istand %d ifram %d preci %f %f itprec %d unit "
                            "%f %f\n",
                            r.jdim, r.s.istand, r.s.ifram, r.s.preci[0], r.s.preci[1], r.s.itprec,
                            r.s.unit[0], r.s.unit[1]);
    d->value_factor = r.s.unit[0];
    // The point serves only the trace; the two angles go straight into the record.
    double dimpt[2];
    cirddl(r.model, r.jdim, dimpt, &d->dim_angle, &d->proj_angle, &ier);
    if (trace())
        print_debug_message("Debug: cirddl - jent %d dimpt %f %f dim->dim_angle %f "
                            "dim->proj_angle %f\n",
                            r.jdim, dimpt[0], dimpt[1], d->dim_angle, d->proj_angle);
}

void set_precision(Distance& r)
{
    // Used without a null test, so the record's appearance and its first_value must exist before
    // this step.
    GCO_Dim2_Value_Format* f = r.d->appearance->first_value;
    static const char codes[] = {'l', 'd', 'm', 's'};
    // itprec is itself the index into codes, so both bounds must stay within 0 to 3. An angular
    // code leaves the linear precisions alone, and any other code leaves the angular one alone.
    if (r.s.itprec >= ANGULAR_DECIMAL && r.s.itprec <= ANGULAR_SECONDS) {
        f->angular_precision = codes[r.s.itprec];
    } else {
        f->linear_precision = f->toler_precision = dim_precision(r.s.preci[0], FALLBACK_PRECISION);
    }
    if (trace())
        print_debug_message("Debug: linear_precision %d,angular_precision '%c'\n",
                            f->linear_precision, f->angular_precision);
}

// The parts of the first leader beyond the first two symbol points.
void extension_segments(Distance& r)
{
    // The line's ends are read up to word 5, behind the table's head word and the line's own,
    // hence the LINE_WORDS + 1 words. Two symbol points are needed to bound the middle part.
    if (r.c.nbldl <= 0 || r.c.lenldl <= LINE_WORDS || r.symbols.count() < 2 ||
        r.store.ldl.size() < LINE_WORDS + 1)
        return;
    const double* A = r.store.ldl.data() + 2;
    const double* B = r.store.ldl.data() + 4;
    const double* pts = r.symbols.points.data();
    double f1[3], f2[3], t1 = 0, t2 = 0, d1 = 0, d2 = 0;
    project_point_to_segment(A, B, pts, 2, f1, &t1, &d1);
    project_point_to_segment(A, B, pts + 2, 2, f2, &t2, &d2);
    // The symbol points may run against the leader's direction. After the swap f1 is the foot
    // nearer A, so the pieces A to f1 and f2 to B do not overlap.
    if (t1 > t2) {
        std::swap(t1, t2);
        std::swap(f1, f2);
    }
    auto add = [&](const double* a, const double* b) {
        double* s = r.segments + 4 * r.nsegments++;
        s[0] = a[0], s[1] = a[1], s[2] = b[0], s[3] = b[1];
    };
    // Feet at 0.2 and 0.8 of a leader 100 long give the pieces 0 to 20 and 80 to 100; a foot at
    // 0.03 gives no piece at A.
    if (t1 > SEGMENT_START) add(A, f1);
    if (t2 < SEGMENT_END) add(f2, B);
}

// p is the index of the pair's first point: its coordinates are at 2p, those of its partner at 2p
// + 2. The end symbol is turned half round from the start symbol. first and second are the
// graphics the symbols hang on: the two pieces of a broken line, or one line given twice.
void symbol_pair(Distance& r, int first, int second, int p)
{
    const double* pt = r.symbols.points.data();
    add_dim_term_symbol(r.d,
                        new_dim_symbol(r.symbols, TERM_LOCATION_START, r.d->dim_angle, pt[2 * p],
                                       pt[2 * p + 1], r.p.colour, SYMBOL_INSIDE),
                        first);
    add_dim_term_symbol(r.d,
                        new_dim_symbol(r.symbols, TERM_LOCATION_END, r.d->dim_angle - HALF_TURN,
                                       pt[2 * p + 2], pt[2 * p + 3], r.p.colour, SYMBOL_INSIDE),
                        second);
}

// One dimension line a value, between consecutive pairs of symbol points; an
// ANSI line without extension segments is broken around the texts.
void dimension_lines(Distance& r, double width)
{
    // An odd point left over forms no pair and is ignored.
    const int pairs = r.symbols.count() / 2;
    if (pairs < 1) return;
    const double* pt = r.symbols.points.data();
    const bool broken = r.s.istand == 1 && r.nsegments == 0;
    for (int line = 0; line < r.d->nvals; ++line) {
        // Values beyond the last pair reuse it: 3 values over 2 pairs start at points 0, 2 and 2.
        const int p = 2 * (line < pairs ? line : pairs - 1);
        // breaks describes a single gap, so only the first value's line is broken; the lines of
        // further values are drawn whole.
        if (broken && line == 0) {
            const int a = add_dim_line(r.d, DIM2_ROLE_DIMENSION, width, r.p.colour, pt[2 * p],
                                       pt[2 * p + 1], r.breaks[0], r.breaks[1]);
            const int b = add_dim_line(r.d, DIM2_ROLE_DIMENSION, width, r.p.colour, r.breaks[2],
                                       r.breaks[3], pt[2 * p + 2], pt[2 * p + 3]);
            symbol_pair(r, a, b, p);
        } else {
            const int a = add_dim_line(r.d, DIM2_ROLE_DIMENSION, width, r.p.colour, pt[2 * p],
                                       pt[2 * p + 1], pt[2 * p + 2], pt[2 * p + 3]);
            symbol_pair(r, a, a, p);
        }
    }
}

void draw(Distance& r)
{
    const double width = (r.s.istand == 0 ? DIM2_ISO_LINE_WIDTH : DIM2_LINE_WIDTH) / units_factor;
    dimension_lines(r, width);
    for (int k = 0; k < r.nsegments; ++k) {
        const double* s = r.segments + 4 * k;
        if (std::fabs(s[2] - s[0]) + std::fabs(s[3] - s[1]) > MIN_SEGMENT)
            add_dim_line(r.d, DIM2_ROLE_DIMENSION, DIM2_LINE_WIDTH / units_factor, r.p.colour, s[0],
                         s[1], s[2], s[3]);
    }
    add_dim_witnesses(r.d, Dim_Table{r.store.wit.data(), static_cast<int>(r.store.wit.size())},
                      r.p.colour);
}

// Each datum keeps the part of its parent the dimension touches; one that
// touches none is dropped. A parent met twice is judged once.
void datum_points(Distance& r)
{
    // Kept datums move down over dropped ones: if the second of three is dropped, the third goes
    // to slot 1 and ndatum becomes 2. Slots from ndatum on still hold old pointers, so go by the
    // count.
    GCO_Dimension2* d = r.d;
    std::unordered_map<int, int> judged;
    int kept = 0;
    for (int i = 0; i < d->ndatum; ++i) {
        GCO_Dim2_Datum* datum = d->datum[i];
        if (trace()) print_debug_message("Debug: get datum info for datum %i\n", i);
        auto it = judged.find(datum->he_id);
        if (it == judged.end())
            it = judged
                     .emplace(datum->he_id,
                              check_datum_dim_catia(r.model, r.jdim, r.p.count, r.p.slots,
                                                    datum->he_id, r.p.bpln, d))
                     .first;
        if (it->second < 0) {
            // Released with free, so datums must come from malloc or its kin, each with an
            // allocation of its own even when two name the same parent.
            std::free(datum);
            continue;
        }
        *datum = GCO_Dim2_Datum{datum->he_id, r.p.bpln, DATUM_POINT, it->second};
        d->datum[kept++] = datum;
        if (trace()) {
            print_debug_message("Debug: set datum info for datum %i\n", i);
            print_debug_message("Debug: he_id %d pict %d 2 dim_pt %d\n", datum->he_id, r.p.bpln,
                                it->second);
        }
    }
    d->ndatum = kept;
}

} // namespace

void cirddl(int, int jdim, double dimpt[2], double* dim_angle, double* proj_angle, int* ier)
{
    dimpt[0] = dimpt[1] = *dim_angle = *proj_angle = 0.0;
    Dim_Block b;
    *ier = load_dim_block(jdim, &b);
    if (*ier != 0) return;
    const double x = b.real(DIM_ORIGIN_X), y = b.real(DIM_ORIGIN_Y);
    const double a = b.real(DIM_THETA) * DIM_DEGREES_PER_RADIAN;
    const double delta = b.real(DIM_DELTA) * DIM_DEGREES_PER_RADIAN;
    // One test covers the four reads above. The outputs are set only after it, so a partly read
    // block leaves them at 0.
    if (b.short_read) {
        *ier = V4_NO_DRAFT_DATA;
        return;
    }
    // The projection angle is the dimension angle plus a right angle and delta: a theta of pi/6
    // with delta 0 gives 30 and 120 degrees. Neither angle is brought back into a fixed range.
    dimpt[0] = x;
    dimpt[1] = y;
    *dim_angle = a;
    *proj_angle = a + RIGHT_ANGLE + delta;
}

int dr_cat_distance_dim(int model, int jdim, const Dim_Reader_Place& p, GCO_Dimension2* d)
{
    start_dim_record(d, DIM2_LINEAR, DIM2_SUB_PARALLEL);
    Distance r(model, jdim, p, d);
    read_general(r);
    read_dim_parents(jdim, p, d, datum_point_type, "Debug: cirdie found jpar[%d] = %d\n");
    if (!read_dim_numbers(model, jdim, r.g, d,
                          "Debug: cirdit - jent %d i %d dim->lower_tol_value[%d] %f "
                          "dim->upper_tol_value[%d] %f\n") ||
        !read_dim_tables(jdim, 1, &r.c, &r.store))
        return DRAFT_FAILED;
    d->appearance->standard = dim_standard(r.s.istand);
    if (trace())
        print_debug_message("Debug: preci[] %f,%f, itprec %d, unit %f,%f\n", r.s.preci[0],
                            r.s.preci[1], r.s.itprec, r.s.unit[0], r.s.unit[1]);
    set_precision(r);
    Dim_Tables t = r.store.tables();
    walk_dim_symbols(t.smb, r.c.nbsmb, &r.symbols);
    d->picture_number = p.bpln;
    // Must precede the ANSI placement and draw, which both use the number of segments.
    extension_segments(r);
    // Two points are also what dimension_lines needs for its first pair, so a line drawn broken
    // has had its breaks passed through here.
    if (r.s.istand == 1 && r.symbols.count() >= 2)
        place_ansi_dim_text(t.txt, d->nvals, r.symbols.points.data(), r.breaks, r.nsegments,
                            r.segments, r.symbols.count(), dim_view_angle(p));
    // Takes the text table after the ANSI placement has been given it, so this call must stay
    // below that one.
    build_dim_texts(d, p.colour, t.txt.words, t.txt.length);
    draw(r);
    datum_points(r);
    return 0;
}
