// Primitive contours: reading, splitting, joining and orienting their curves.
#include "catia4/read/primitives/primitive_contours.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "catia4/read/driver_settings.h"
#include "catia4/read/elements/contour_curves.h"
#include "catia4/read/elements/contours/conic_pcurves.h"
#include "catia4/read/elements/contours/contour_edits.h"
#include "catia4/read/elements/contours/contour_order.h"
#include "catia4/read/elements/element_dispatch.h"
#include "catia4/read/gco_ids.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/primitives/primitive_codes.h"
#include "catia4/read/primitives/primitive_support.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/records/composite_members.h"
#include "catia4/read/records/element_values.h"
#include "catia4/read/records/primitive_planes.h"
#include "catia4/read/walk/element_walk.h"
#include "gco/store/contours.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int COMPOSITE_TYPE = 24, COMPOSITE_PRIMITIVE_TYPE = 212;
// Elements of these two types are cut into pcurves by read_curve_pieces and may fill several
// slots. Any other type goes through the element dispatch and fills exactly one.
constexpr int CURVE_TYPE = 3, CURVE_PRIMITIVE_TYPE = 203;
constexpr int EXPANSION_PASSES = 5;
// Counted in 8-byte values, so the first buffer dr_cat_contr allocates is 4000 bytes.
constexpr int VALUE_BUFFER = 500;

// True at exactly this debug level, not from it upwards: a higher level does not switch the
// feature traces on.
bool feature_debug()
{
    return debug_level == PRIMITIVE_FEATURE_DEBUG;
}

bool is_composite(int type)
{
    return type == COMPOSITE_TYPE || type == COMPOSITE_PRIMITIVE_TYPE;
}

// The caller must look at *ier before it relies on the type; the other answers of the query are
// dropped.
int type_of(int model, int n, int* ier)
{
    int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, coldef = 0;
    *ier = entity_info(model, n, &ptype, &stype, &lmat, &lay, &sho, &col, &coldef);
    return ptype;
}

} // namespace

// Works in two passes over the same lists: the first only adds up the members of the composites,
// the second builds new lists. The caller's lists are replaced at the very end, so a failed query
// leaves them as they were.
int util_chk_ccv(int model, Contour_Lists_V4* lists, int* changed, int* status)
{
    *changed = 0;
    *status = V4_OK;
    long long extra = 0;
    for (int n : lists->current) {
        const int type = type_of(model, n, status);
        if (*status != V4_OK) {
            print_error_message("Contour curve processing read error %d\n", *status);
            return -1;
        }
        if (!is_composite(type)) continue;
        int count = 0;
        get_member_count_v4(&model, &n, &count, status);
        if (*status != V4_OK) {
            print_error_message("util_chk_ccv: Contour curve processing error %d\n", *status);
            return -1;
        }
        extra += count > 0 ? count : 0;
    }
    // With no members to put in, the lists stay untouched and *changed stays 0, which ends the
    // caller's loop. A composite without members therefore remains in the list when no other
    // composite has any.
    if (extra < 1) return 0;
    Contour_Lists_V4 out;
    size_t at = 0;
    // For example, counts {2, 1} over {A, C, B}, with C a composite of three valid members, become
    // counts {4, 1} over {A, c1, c2, c3, B}: members take the place of their composite, so the
    // order along the domain is kept.
    for (int count : lists->counts) {
        int made = 0;
        for (int k = 0; k < count && at < lists->current.size(); ++k, ++at) {
            int n = lists->current[at], members = 0, type = type_of(model, n, status);
            if (!is_composite(type)) {
                out.current.push_back(n);
                out.source.push_back(lists->source[at]);
                ++made;
                continue;
            }
            std::vector<int> ids;
            read_ccv_members_v4(&model, &n, &members, &ids, status);
            if (*status != V4_OK) {
                print_error_message("Contour curve processing error\n");
                return -1;
            }
            for (int i = 0; i < members && i < static_cast<int>(ids.size()); ++i)
                if (ids[i] > 0) {
                    out.current.push_back(ids[i]);
                    // The source is the composite opened in this pass. For nested composites that
                    // is the innermost one holding the curve, since a later pass overwrites what
                    // an earlier one recorded.
                    out.source.push_back(n);
                    ++made;
                }
        }
        // A domain keeps its entry even when nothing was made for it, so the position of a domain
        // in counts does not shift.
        out.counts.push_back(made);
    }
    *lists = std::move(out);
    *changed = 1;
    return 0;
}

int expand_contour_composites(int model, Contour_Lists_V4* lists, int* status)
{
    // Starts at 1 so that the first pass runs. A composite nested in another takes two passes to
    // open and a third to find nothing left; the pass limit also ends the loop if composites
    // contain each other.
    int changed = 1;
    for (int pass = 0; pass < EXPANSION_PASSES && changed == 1; ++pass)
        if (util_chk_ccv(model, lists, &changed, status) != 0) return -1;
    return 0;
}

namespace {

// What one curve of a contour is read from: the element, its source and its query answers.
struct Contour_Curve {
    int element, source;
    // Filled by read_contour_curve from entity_info; until then only element and source are valid.
    int ptype = 0, stype = 0, lmat = 0, layer = 0;
};

// Both limits matter: count may reach past the end of the list, and printing then stops at the
// last entry.
void trace_list(const char* head, const std::vector<int>& list, size_t from, int count)
{
    print_debug_message("%s", head);
    for (int k = 0; k < count && from + k < list.size(); ++k)
        print_message_continuation(" %d", list[from + k]);
    print_message_continuation(" \n");
}

// A slot made for the curve: its he_id, gco_ids entry and trace.
void commit_curve_slot(const Contour_Curve& c, int id, int* gco_ids, GCO_Block* block)
{
    // A curve cut into several pieces comes here once for each piece, so all of its slots carry
    // the same source id.
    block->gco_data[id].he_id = c.source;
    set_gco_id(gco_ids, c.source, id);
    if (feature_debug())
        print_debug_message("<FEAT> : contour curve catia id %d type %d - gco id %d\n", c.element,
                            c.ptype, id);
}

// The pieces of one curve element in new slots; their number, or -1.
int read_curve_pieces(const Contour_Curve& c, unsigned char* values, int* gco_ids, GCO_Block* block,
                      int* next)
{
    std::vector<GCO_Pcurve*> pieces;
    if (util_curve_to_pcurves(values, c.lmat, &pieces) != 0) return -1;
    int made = 0;
    // Taken by reference so that a piece refused by its slot can be freed through its own list
    // entry. Until new_primitive_slot_v4 succeeds the piece belongs to this function.
    for (GCO_Pcurve*& piece : pieces) {
        const int id =
            new_primitive_slot_v4(block, next, GCO_PCURVE, c.layer, 'g', piece, c.source);
        if (id < 0) {
            free_pcurve(&piece);
            continue;
        }
        commit_curve_slot(c, id, gco_ids, block);
        ++made;
    }
    // Zero is a valid result, distinct from -1: the curve then adds nothing to its domain and
    // reading goes on.
    return made;
}

// One curve of the contour into new slots; the number of slots, or -1 (status set).
int read_contour_curve(int model, Contour_Curve& c, unsigned char** values, int* capacity,
                       int* gco_ids, GCO_Block* block, int* next, int* status)
{
    int sho = 0, col = 0, coldef = 0;
    *status =
        entity_info(model, c.element, &c.ptype, &c.stype, &c.lmat, &c.layer, &sho, &col, &coldef);
    if (*status != V4_OK) {
        print_error_message("ERROR  : in contour curve processing %d", *status);
        print_message_continuation("  curve %d\n", c.element);
        return -1;
    }
    *status = read_element_buffer_v4(&model, &c.element, c.lmat, values, capacity);
    if (*status != V4_OK) {
        print_error_message("ERROR  : in contour curve access %d", *status);
        print_message_continuation("  curve %d\n", c.element);
        return -1;
    }
    // Stays -1 unless one of the branches succeeds, so missing room and a refused element both end
    // in the common error below.
    int made = -1;
    if (c.ptype == CURVE_TYPE || c.ptype == CURVE_PRIMITIVE_TYPE) {
        made = read_curve_pieces(c, *values, gco_ids, block, next);
    } else if (primitive_room_v4(block, next, 1) &&
               read_element_gco(model, c.element, *values, c.lmat, c.ptype, c.stype, c.layer, 'g',
                                &block->gco_data[*next]) == 0) {
        // The slot counter moves on only after a successful read, so a failed element does not use
        // up a slot number. Room is asked for before the slot's address is taken, because making
        // room may grow the block.
        commit_curve_slot(c, (*next)++, gco_ids, block);
        made = 1;
    }
    if (made < 0) {
        print_error_message("ERROR  : in contour curve read - catia id %d type %d\n", c.element,
                            c.ptype);
        *status = PRIMITIVE_FAILED;
    }
    return made;
}

} // namespace

// Turns current from CATIA ids into gco ids. The lists are replaced only when every curve was
// read; on failure they keep the CATIA ids, while *next stays past the slots already made.
int dr_cat_contr(int model, Contour_Lists_V4* lists, int* gco_ids, GCO_Block* block, int* next,
                 int* status)
{
    *status = V4_OK;
    int capacity = VALUE_BUFFER;
    unsigned char* values = static_cast<unsigned char*>(std::malloc(8 * VALUE_BUFFER));
    // With a capacity of 0 the reader is told that there is no buffer yet. Pointer and capacity
    // are both passed by address, so they have to stay in step.
    if (!values) capacity = 0;
    Contour_Lists_V4 out;
    size_t at = 0;
    for (int count : lists->counts) {
        if (feature_debug()) {
            trace_list("<FEAT> : Contour curves ", lists->current, at, count);
            trace_list("<FEAT> : Original ids   ", lists->source, at, count);
        }
        int made = 0;
        for (int k = 0; k < count && at < lists->current.size(); ++k, ++at) {
            Contour_Curve c{lists->current[at], lists->source[at]};
            const int first = *next;
            const int pieces =
                read_contour_curve(model, c, &values, &capacity, gco_ids, block, next, status);
            if (pieces < 0) {
                std::free(values);
                return -1;
            }
            // Everything between the old and the new value of *next came from this curve. With
            // *next at 40, a curve of three pieces and then one of a single piece give current
            // {40, 41, 42, 43} and a count of 4.
            for (int id = first; id < *next; ++id) {
                out.current.push_back(id);
                out.source.push_back(c.source);
            }
            made += pieces;
        }
        out.counts.push_back(made);
    }
    std::free(values);
    *lists = std::move(out);
    return 0;
}

// Cuts the flat list by the counts: counts {2, 1} over {40, 41, 42} give {40, 41} and {42}. A list
// that ends early gives shorter or empty domains instead of reading past its end.
std::vector<std::vector<int>> contour_domains(const Contour_Lists_V4& lists)
{
    std::vector<std::vector<int>> domains;
    size_t at = 0;
    for (int count : lists.counts) {
        std::vector<int> d;
        for (int k = 0; k < count && at < lists.current.size(); ++k)
            d.push_back(lists.current[at++]);
        domains.push_back(d);
    }
    return domains;
}

int split_single_curve_domains(std::vector<std::vector<int>>* domains, GCO_Block* block, int* next)
{
    for (std::vector<int>& d : *domains) {
        // Empty domains and those of two or more curves pass unchanged.
        if (d.size() != 1) continue;
        // The order of the test matters: the slot addresses are formed only after room was made,
        // since growing the block could move its slots.
        if (!primitive_room_v4(block, next, 1) ||
            util_split_curve(&block->gco_data[d[0]], &block->gco_data[*next]) != 0)
            return -1;
        // Appended after the first half, so the domain still runs in the curve's sense: {40} with
        // *next at 43 becomes {40, 43}.
        d.push_back((*next)++);
    }
    return 0;
}

namespace {

constexpr double CONTOUR_TOLERANCE_MM = 0.1;
// One hundredth of the squared tolerance is a tenth of the tolerance as a length: for 0.1 the
// limit is 0.0001 squared, or 0.01.
constexpr double INSIGNIFICANT_SHARE = 0.01; // of the squared tolerance

// The tolerance in model units: with a units factor of 25.4 it is 0.1 / 25.4, about 0.0039. A
// factor of 0.1 or less leaves it at 0.1, which also keeps a zero factor out of the division.
double contour_tolerance()
{
    return units_factor > CONTOUR_TOLERANCE_MM ? CONTOUR_TOLERANCE_MM / units_factor
                                               : CONTOUR_TOLERANCE_MM;
}

int slot_type(GCO_Block* block, int id)
{
    const GCO_Data& s = block->gco_data[id];
    // An empty slot gives -1, which matches no entity type, so callers pass over it without a test
    // of their own.
    return s.header && s.entity ? s.header->entity_type : -1;
}

// A trimmed straight pcurve rebuilt as the segment between its trimmed ends,
// any other trimmed pcurve cut to its trim range. 0 or -1.
int untrim(GCO_Pcurve** holder)
{
    GCO_Pcurve* pc = *holder;
    double ends[6];
    // Only a straight segment with two control points can be rebuilt from its ends alone; if the
    // ends cannot be evaluated it takes the general cut instead.
    if (pc->degree == 1 && pc->npoints == 2 && pcurve_end_points(pc, ends) == 0) {
        // The trim range becomes the whole knot range of the new line, so parameters inside it
        // keep their values.
        const double knots[2] = {pc->extents[0], pc->extents[1]}, extents[2] = {knots[0], knots[1]};
        // Control points are stored relative to the pcurve's origin, here the start point. Ends
        // (5, 0, 0) and (8, 0, 0) give the points (0, 0, 0) and (3, 0, 0), each with weight 1.
        const double points[8] = {
            0, 0, 0, 1, ends[3] - ends[0], ends[4] - ends[1], ends[5] - ends[2], 1};
        GCO_Pcurve* line =
            create_pcurve(GCO_PCURVE_NURBS, 1, 2, points, knots, ends, 0, extents, pc->uniform,
                          pc->rational, pc->closed, pc->iges_type, pc->planar);
        if (!line) return -1;
        // Freed only once the replacement exists, so a failure leaves the slot with its old
        // pcurve.
        free_pcurve(holder);
        *holder = line;
        return 0;
    }
    return trim_pcurve(holder);
}

// Phases 1-3: conics and strings made pcurves (unless the form is kept), trims applied.
int convert_domain(GCO_Block* block, const std::vector<int>& d)
{
    // Keeping the form spares conics and strings the conversion, but trims on pcurves are still
    // applied.
    const bool keep = catia4_driver_settings.keep_contour_form != 0;
    for (int id : d) {
        GCO_Data* s = &block->gco_data[id];
        // The slot type is read again for each step because a conversion changes it: a conic that
        // has just become a trimmed pcurve is untrimmed in the same round.
        if (!keep && slot_type(block, id) == GCO_CONIC && conic_to_pcurve_in_place(s) != 0)
            return -1;
        if (slot_type(block, id) == GCO_PCURVE && static_cast<GCO_Pcurve*>(s->entity)->trim == 1 &&
            untrim(reinterpret_cast<GCO_Pcurve**>(&s->entity)) != 0)
            return -1;
        if (!keep && slot_type(block, id) == GCO_STRING) util_line_string_to_pcurve(s);
    }
    return 0;
}

// Phase 4: the contour frame, every curve carried by traspa then trasfc. 0 or -1.
int place_domain(GCO_Block* block, const std::vector<int>& d, const double plane[9],
                 const Transform4x3& traspa, const Transform4x3& trasfc, double frame[12])
{
    double own[12];
    // Checked before any curve moves, so a degenerate plane leaves the domain where it was.
    if (plane_frame_from_block(plane, own) != 0) return -1;
    for (int id : d)
        if (rotate_curve(traspa, &block->gco_data[id]) != 0) return -1;
    for (int id : d)
        if (rotate_curve(trasfc, &block->gco_data[id]) != 0) return -1;
    // The frame takes only trasfc, while the curves take both transforms: traspa brings them into
    // the space in which the plane is given, and trasfc then carries curves and plane together.
    return transform_plane_frame(trasfc, own, frame);
}

// The squared distance between two points; no root is taken.
double squared(const double* a, const double* b)
{
    const double x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
    return x * x + y * y + z * z;
}

// Phase 6: curves shorter than a tenth of the tolerance leave the domain.
void drop_insignificant(std::vector<int>* d, std::vector<double>* ends, double tol)
{
    // A single curve is kept however short it is. This matters for a closed one, whose ends
    // coincide.
    if (d->size() < 2) return;
    std::vector<int> kept;
    std::vector<double> kept_ends;
    for (size_t k = 0; k < d->size(); ++k) {
        const double* e = &(*ends)[6 * k];
        // Measured straight between the ends and squared, not along the curve: a curve that
        // returns to its start counts as having no length.
        const double length = squared(e, e + 3);
        const bool drop = length < INSIGNIFICANT_SHARE * tol * tol;
        if (feature_debug())
            print_info_message("<FEAT> : %3d length %8g%s", static_cast<int>(k), length,
                               drop ? "- insignificant\n" : "\n");
        if (drop) continue;
        // Ids and ends must stay parallel, six doubles for each curve, because ordering and
        // joining index both by the same position.
        kept.push_back((*d)[k]);
        kept_ends.insert(kept_ends.end(), e, e + 6);
    }
    d->swap(kept);
    ends->swap(kept_ends);
}

// Phases 8-9: each end meets the next start at their midpoint. False at a gap.
bool join_ends(std::vector<double>* ends, int n, bool closed, double tol)
{
    // Changes only the table of ends, not the curves; join_contour_domain fits the curves to it
    // afterwards. An end at x = 10 and a start at x = 10.02 both become 10.01.
    auto meet = [&](int a, int b, int index) {
        double* end = &(*ends)[6 * a + 3];
        double* start = &(*ends)[6 * b];
        const double gap = squared(end, start);
        if (feature_debug()) print_info_message("<FEAT> : %3d %8g", index, gap);
        if (gap > tol) {
            if (feature_debug()) print_message_continuation("\n");
            print_error_message("Error: gap in contour - non joined elements\n");
            return false;
        }
        for (int q = 0; q < 3; ++q) end[q] = start[q] = 0.5 * (end[q] + start[q]);
        if (feature_debug()) print_message_continuation(" %8g %10g %10g\n", end[0], end[1], end[2]);
        return true;
    };
    for (int k = 1; k < n; ++k)
        if (!meet(k - 1, k, k)) return false;
    // A closed domain also joins its last end to its first start. With one curve left, these are
    // the two ends of that same curve.
    return !closed || meet(n - 1, 0, 0);
}

} // namespace

int join_contour_domain(GCO_Block* block, std::vector<int>* domain, int closed,
                        const double plane[9], const Transform4x3& traspa,
                        const Transform4x3& trasfc, double frame[12])
{
    std::vector<int>& d = *domain;
    // Conversion comes first, so that placement and evaluation work on the final form of each
    // curve.
    if (convert_domain(block, d) != 0 || place_domain(block, d, plane, traspa, trasfc, frame) != 0)
        return -1;
    std::vector<double> ends(6 * d.size());
    // The two ends of each curve, evaluated after placement and therefore in model space, like the
    // frame.
    static const double params[2] = {0.0, 1.0};
    for (size_t k = 0; k < d.size(); ++k) {
        double* e = &ends[6 * k];
        if (eval_curve_pts(block->gco_data, d[k], 2, params, 1, e) != 0) return -1;
        if (feature_debug())
            print_info_message("<FEAT> : %3d - %8g %8g %8g   %8g %10g %10g\n", static_cast<int>(k),
                               e[0], e[1], e[2], e[3], e[4], e[5]);
    }
    const double tol = contour_tolerance();
    drop_insignificant(&d, &ends, tol);
    // A domain whose every curve was dropped has nothing left to join.
    if (d.empty()) return -1;
    const int n = static_cast<int>(d.size());
    if (n > 1) {
        std::vector<int> signs(n, 1);
        util_order_contour_curves(ends.data(), d.data(), n, signs.data());
        for (int k = 0; k < n; ++k)
            if (signs[k] < 0) {
                // The curve and its entry in the table have to be turned together; otherwise
                // join_ends would compare the wrong ends and the fit would pull the curve onto the
                // opposite ones.
                util_reverse_curve(&block->gco_data[d[k]]);
                for (int q = 0; q < 3; ++q) std::swap(ends[6 * k + q], ends[6 * k + 3 + q]);
            }
    }
    if (!join_ends(&ends, n, closed == 1, tol)) return -1;
    // Moves the curves onto the shared midpoints. A conic kept in its form matches neither branch
    // and stays as placed.
    for (int k = 0; k < n; ++k) {
        GCO_Data& s = block->gco_data[d[k]];
        if (slot_type(block, d[k]) == GCO_STRING)
            util_fit_string_to_plane(static_cast<GCO_String*>(s.entity), &ends[6 * k], frame);
        else if (slot_type(block, d[k]) == GCO_PCURVE)
            util_fit_pcurve_to_plane(static_cast<GCO_Pcurve*>(s.entity), &ends[6 * k], frame);
    }
    return 0;
}

namespace {

constexpr int CONIC_SAMPLES = 9;

// The points of a curve whose steps the orientation sums: a string's first
// section, a rational or short pcurve sampled, a pcurve's control points, a
// conic sampled.
std::vector<double> orientation_points(GCO_Block* block, int id)
{
    std::vector<double> p;
    GCO_Data& s = block->gco_data[id];
    const int type = slot_type(block, id);
    if (type == GCO_STRING) {
        const GCO_String* st = static_cast<const GCO_String*>(s.entity);
        if (st->nsections > 0)
            p.assign(st->sections[0].points, st->sections[0].points + 3 * st->sections[0].npts);
    } else if (type == GCO_PCURVE) {
        GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(s.entity);
        // Control points of a rational curve carry weights, and a curve with very few can be
        // poorly outlined by them, so points on the curve are used. Degree 3 with 4 points is
        // below 5 and gets 7 samples.
        if (pc->rational == 1 || pc->npoints < pc->degree + 2) {
            const int n = pc->npoints + pc->degree;
            double a = 0.0, b = 1.0;
            pcurve_param_range(pc, &a, &b);
            std::vector<double> t(n);
            for (int k = 0; k < n; ++k) t[k] = n > 1 ? a + (b - a) * k / (n - 1) : a;
            p.resize(3 * static_cast<size_t>(n));
            // A curve that cannot be evaluated gives no points and so adds nothing to the area.
            if (eval_pcurve_pts(pc, n, t.data(), 0, p.data()) != 0) p.clear();
        } else {
            // Four doubles per control point, the last being the weight, and the origin added back
            // to get model coordinates. The polygon is close enough, as only the sign of the sum
            // is used.
            for (int k = 0; k < pc->npoints; ++k)
                p.insert(p.end(),
                         {pc->points[4 * k] + pc->origin.x, pc->points[4 * k + 1] + pc->origin.y,
                          pc->points[4 * k + 2] + pc->origin.z});
        }
    } else if (type == GCO_CONIC) {
        double t[CONIC_SAMPLES];
        for (int k = 0; k < CONIC_SAMPLES; ++k) t[k] = static_cast<double>(k) / (CONIC_SAMPLES - 1);
        p.resize(3 * CONIC_SAMPLES);
        if (eval_curve_pts(block->gco_data, id, CONIC_SAMPLES, t, 1, p.data()) != 0) p.clear();
    }
    return p;
}

// Half (y_a + y_b)(x_b - x_a) over the steps of the points, in the frame's axes.
double area_steps(const std::vector<double>& p, const double frame[12])
{
    double sum = 0.0;
    const size_t n = p.size() / 3;
    // This is the integral of y dx, negative for a counterclockwise loop: the unit square (0,0),
    // (1,0), (1,1), (0,1) sums to -1, and run the other way to +1. Fewer than two points give 0.
    for (size_t k = 1; k < n; ++k) {
        const double* a = &p[3 * (k - 1)];
        const double* b = &p[3 * k];
        auto x = [&](const double* q) {
            return (q[0] - frame[0]) * frame[3] + (q[1] - frame[1]) * frame[4] +
                   (q[2] - frame[2]) * frame[5];
        };
        auto y = [&](const double* q) {
            return (q[0] - frame[0]) * frame[6] + (q[1] - frame[1]) * frame[7] +
                   (q[2] - frame[2]) * frame[8];
        };
        sum += 0.5 * (y(a) + y(b)) * (x(b) - x(a));
    }
    return sum;
}

} // namespace

void orient_contour_domain(GCO_Block* block, std::vector<int>* domain, int closed,
                           const double closure[12], const double frame[12], int sign)
{
    double sum = 0.0;
    // Steps are summed curve by curve, in each curve's own sense, so the domain must already have
    // been ordered and joined to run head to tail.
    for (int id : *domain) sum += area_steps(orientation_points(block, id), frame);
    if (closed == 0) {
        const std::vector<double> path = {closure[6],  closure[7],  closure[8], closure[9],
                                          closure[10], closure[11], closure[3], closure[4],
                                          closure[5],  closure[0],  closure[1], closure[2]};
        sum += area_steps(path, frame);
    }
    // An outer domain (sign 1) ends up counterclockwise in the frame's axes and a hole (sign -1)
    // clockwise. A counterclockwise hole has sum -1, the product is 1, and it is reversed. A zero
    // sum leaves the domain alone.
    if (sum * sign <= 0.0) return;
    // Both reversals are needed to keep the chain joined: {40, 41, 42} becomes {42, 41, 40}, and
    // each curve then starts where the one before it ends.
    std::reverse(domain->begin(), domain->end());
    for (int id : *domain) util_reverse_curve(&block->gco_data[id]);
}

GCO_Cont_Def* contour_definition(const std::vector<std::vector<int>>& domains, int closed,
                                 const double frame[12])
{
    // The inverse of contour_domains: {40, 41} and {42} become counts {2, 1} and ids {40, 41, 42}.
    // The order of the domains is kept, so the outer boundary stays first.
    std::vector<int32_t> counts, ids;
    for (const std::vector<int>& d : domains) {
        counts.push_back(static_cast<int32_t>(d.size()));
        ids.insert(ids.end(), d.begin(), d.end());
    }
    const Plane_Frame plane{Vec3{frame[0], frame[1], frame[2]}, Vec3{frame[3], frame[4], frame[5]},
                            Vec3{frame[6], frame[7], frame[8]}};
    return build_cont_def(static_cast<int>(domains.size()), counts.data(), ids.data(), closed,
                          &plane);
}

int read_contour_curves_v4(int model, const std::vector<int>& counts,
                           const std::vector<int>& curves, int* gco_ids, GCO_Block* block,
                           int* next, std::vector<std::vector<int>>* domains)
{
    // At the start each curve is its own source; only the expansion of composites makes the two
    // differ.
    Contour_Lists_V4 lists{counts, curves, curves};
    int status = V4_OK;
    if (expand_contour_composites(model, &lists, &status) != 0 ||
        dr_cat_contr(model, &lists, gco_ids, block, next, &status) != 0)
        return status != V4_OK ? status : PRIMITIVE_FAILED;
    *domains = contour_domains(lists);
    return V4_OK;
}

int primitive_curve_links_v4(int primitive, int count, std::vector<int>* curves)
{
    constexpr int FIRST_CURVE_LINK = 10;
    // Cleared before any check, so a refused count leaves an empty list. A broken link leaves the
    // ids found before it, so the list is complete only with V4_OK.
    curves->clear();
    const int w = element_entry_word_v4(primitive);
    // The count is the file's: the entry must hold a link for every curve.
    if (w < 0 || count < 0 || count > get_index_pointer_count_v4(w * 4)) return V4_INVALID_VALUES;
    for (int k = 0; k < count; ++k) {
        const int linked = get_index_link_v4(w, FIRST_CURVE_LINK + k);
        uint32_t n = 0;
        if (linked < 0 || !entry_catia_id_v4(linked, &n) || n == 0) return V4_BROKEN_LINK;
        curves->push_back(static_cast<int>(n));
    }
    return V4_OK;
}
