/*
 * Builds the per-view entries that say where an entity is hidden, shown or drawn in another font,
 * as byte blocks in catia_pending_views. For the trim block each view is taken in turn: an erased
 * entity gets a hidden entry; otherwise its depth is clipped against the view planes, then its
 * visibility edits are applied, and a font change comes last because it rewrites visible entries
 * already there. View_Trim carries the range and progress through these steps. The visibility
 * block records erasure alone. Trims of a conic can afterwards be moved to the parameters of a
 * pcurve.
 */
#include "catia4/write/elements/entities/view_visibility.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "catia4/write/elements/element_frame.h"
#include "catia4/write/elements/entities/entity_attributes.h"
#include "catia4/write/model/index_entries.h"
#include "catia4/write/model/output_model.h"
#include "gco/drafting/drafting_visibility.h"
#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/curves/curve_length.h"
#include "maths/vecmath.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/curve_extents.h"
#include "geometry/splines/pcurve_eval.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int DEBUG_VIEWS = 20;
constexpr int MASK_HIDDEN = 8;
constexpr int MASK_FONT = 1;
// Below this size at both ends, a range counts as none and the entry speaks for the whole entity.
constexpr double RANGED_MIN = 1e-4;
constexpr double LO_ZERO = 1e-4;
constexpr double SNAP = 1e-4;
constexpr double EMPTY_EDIT = 1e-5;
constexpr double CADDS_END = 1e-5;
constexpr double PCURVE_END = 1e-4;
constexpr double LINE_END = 1e-6;
constexpr double LINE_TOLERANCE = 0.01;
constexpr double TRIM_ADJUST_MIN = 1e-6;
constexpr double CLOSED_END = 1e-6;
// The clip position is only as fine as one twentieth of the entity's range.
constexpr int CLIP_SAMPLES = 20;
// An odd count gives 250 equal steps of 0.004 from 0 to 1, both ends included.
constexpr int EXTENT_SAMPLES = 251;
constexpr double PI = 3.14159265358979323846;
constexpr char ARC_LETTER = 'a';

bool debug_views()
{
    return debug_level == DEBUG_VIEWS;
}

// New bytes are zero, so callers fill in only what differs from 0. The pointer is good until the
// next append, which may move the vector's storage.
unsigned char* append_entry(std::vector<unsigned char>* block, int size)
{
    const size_t at = block->size();
    block->resize(at + static_cast<size_t>(size), 0);
    return block->data() + at;
}

// High byte first: 300 is stored as 1, 44. Values outside 0 to 65535 lose their upper bits and
// would no longer match in the be16 comparisons below.
void put_be16(unsigned char* p, int v)
{
    p[0] = static_cast<unsigned char>((v >> 8) & 0xFF);
    p[1] = static_cast<unsigned char>(v & 0xFF);
}

int be16(const unsigned char* p)
{
    return (p[0] << 8) | p[1];
}

int trim_entries()
{
    return view_trim_entries_catia();
}

void debug_entry(bool hidden, double start, double end)
{
    if (debug_views())
        print_debug_message("DEBUG %d %s start %g end %g\n", trim_entries(),
                            hidden ? "Hidden " : "Visible", start, end);
}

} // namespace

void add_view_trim_entry_catia(int kind, int bpln, bool hidden, double start, double end)
{
    // A range running backwards is dropped without an entry; equal ends are accepted, which the
    // whole-entity entries with 0 and 0 depend on.
    if (start > end) {
        if (debug_views())
            print_debug_message("DEBUG %d %s ERROR start %g > end %g\n", trim_entries(),
                                hidden ? "Hidden " : "Visible", start, end);
        return;
    }
    unsigned char* e = append_entry(&catia_pending_views.trim, CATIA_VIEW_TRIM_ENTRY);
    // Either end is enough: 0 to 0.5 is ranged, 0 to 0 is not.
    const bool ranged = std::fabs(start) >= RANGED_MIN || std::fabs(end) >= RANGED_MIN;
    put_be16(e, bpln);
    e[2] = hidden ? 1 : 0;
    e[3] = ranged ? 1 : 0;
    e[7] = hidden ? MASK_HIDDEN : 0;
    // Only strings and pcurves with a real range get segment 1; conics and whole-entity entries
    // keep 0.
    const int segment = ranged && (kind == GCO_STRING || kind == GCO_PCURVE) ? 1 : 0;
    put_be16(e + 8, segment);
    put_be16(e + 10, segment);
    set_view_trim_range_catia(e, start, end);
    // Printed after the append, so the number shown is that of the new entry, counted from 1.
    debug_entry(hidden, start, end);
}

void add_view_erased_entry_catia(int bpln)
{
    // At most one entry is changed or added. A visible entry for the same bpln does not satisfy
    // the search and is left as it is.
    for (int k = 0; k < trim_entries(); ++k) {
        unsigned char* e = view_trim_entry_catia(k);
        if (be16(e) != bpln) continue;
        // A font entry is turned into a hidden one in place; its range and style byte stay.
        if (e[7] == MASK_FONT) {
            e[7] = MASK_HIDDEN;
            return;
        }
        if (e[7] == MASK_HIDDEN) return;
    }
    // Byte 3 stays 0 and the range is 0 to 0, so the entry covers the whole entity.
    unsigned char* e = append_entry(&catia_pending_views.trim, CATIA_VIEW_TRIM_ENTRY);
    put_be16(e, bpln);
    e[2] = 1;
    e[7] = MASK_HIDDEN;
    set_view_trim_range_catia(e, 0.0, 0.0);
    debug_entry(true, 0.0, 0.0);
}

void add_view_font_entry_catia(int bpln, int line_type)
{
    // The style sits in the upper four bits: line type 1 gives 0, type 3 gives 32, and type 17
    // wraps round to 0.
    const auto style = static_cast<unsigned char>(((line_type - 1) * 16) & 0xFF);
    bool any = false;
    for (int k = 0; k < trim_entries(); ++k) {
        unsigned char* e = view_trim_entry_catia(k);
        if (be16(e) != bpln) continue;
        any = true;
        // Byte 2 is set on hidden entries and on those that already have a font, so only visible
        // ranges take the new font, each keeping its range.
        if (e[2] != 0) continue;
        e[2] = 1;
        e[3] = 1;
        e[7] = MASK_FONT;
        e[15] = style;
    }
    // If the view has nothing but hidden entries, no font entry is added; one for the whole entity
    // would contradict them.
    if (any) return;
    unsigned char* e = append_entry(&catia_pending_views.trim, CATIA_VIEW_TRIM_ENTRY);
    put_be16(e, bpln);
    e[2] = 1;
    e[7] = MASK_FONT;
    e[15] = style;
    set_view_trim_range_catia(e, 0.0, 0.0);
}

void add_view_hidden_entry_catia(int bpln)
{
    // Goes to the visibility block, whose entries have their own size, and is appended without a
    // search for an earlier entry of the same bpln.
    unsigned char* e = append_entry(&catia_pending_views.visibility, CATIA_VIEW_VISIBILITY_ENTRY);
    put_be16(e, bpln);
    e[2] = 1;
    e[7] = MASK_HIDDEN;
    if (debug_views())
        print_debug_message("DEBUG %d %s\n",
                            static_cast<int>(catia_pending_views.visibility.size()) /
                                CATIA_VIEW_VISIBILITY_ENTRY,
                            "Hidden ");
}

namespace {

const GCO_Data* view_slot(GCO_Block* block, int gco_id)
{
    // Callers get null for a number outside the block and must test for it.
    if (gco_id < 0 || gco_id >= block->num_ents) return nullptr;
    return &block->gco_data[gco_id];
}

bool erased_in(GCO_Block* block, const Catia_Drawing_View& v, int gco_id)
{
    const GCO_Data* slot = view_slot(block, v.gco_id);
    // A view that cannot be found, or that has no attributes, erases nothing.
    return slot != nullptr && slot->attributes != nullptr &&
           is_ent_erased_in_view(slot->attributes, gco_id) != 0;
}

} // namespace

void build_view_visibility_block_catia(GCO_Block* block, int gco_id,
                                       const Catia_Drawing_View_Lists& lists)
{
    catia_pending_views.visibility.clear();
    // Entry 0 of each list is passed over, as in the trim block; a list with one entry or none
    // adds nothing.
    for (const Catia_Drawing_View_List& list : lists)
        for (size_t i = 1; i < list.size(); ++i)
            if (erased_in(block, list[i], gco_id)) add_view_hidden_entry_catia(list[i].bpln);
}

// ---------------------------------------------------------------- extents

void pcurve_sampled_extents(GCO_Pcurve* pcurve, Box3* box)
{
    // The box is grown and not reset, so the caller has to pass one that is empty, with min above
    // max, or already meaningful.
    double t[EXTENT_SAMPLES];
    for (int i = 0; i < EXTENT_SAMPLES; ++i) t[i] = i / static_cast<double>(EXTENT_SAMPLES - 1);
    std::vector<double> p(3 * EXTENT_SAMPLES);
    if (eval_pcurve_pts(pcurve, EXTENT_SAMPLES, t, 1, p.data()) == 0) {
        for (int i = 0; i < EXTENT_SAMPLES; ++i)
            box_add_xyz(p[3 * i], p[3 * i + 1], p[3 * i + 2], box);
        return;
    }
    // Used when the evaluation fails: the box takes in the stored points instead, four values
    // apart and relative to the pcurve's origin. With no points it stays unchanged.
    for (int i = 0; i < pcurve->npoints && pcurve->points != nullptr; ++i) {
        const double* q = pcurve->points + 4 * i;
        box_add_xyz(q[0] + pcurve->origin.x, q[1] + pcurve->origin.y, q[2] + pcurve->origin.z, box);
    }
}

void zclip_extents_catia(GCO_Data* slot, Box3* box)
{
    switch (slot->header != nullptr ? slot->header->entity_type : 0) {
    case GCO_CONIC: conic_extents(slot, box); return;
    case GCO_STRING: string_extents(slot, box); return;
    case GCO_PCURVE: pcurve_sampled_extents(static_cast<GCO_Pcurve*>(slot->entity), box); return;
    default:
        // Min above max marks an empty box for kinds without extents.
        for (int c = 0; c < 3; ++c) box->min[c] = 1.0, box->max[c] = -1.0;
    }
}

// ---------------------------------------------------------------- trim block

namespace {

// The state of one entity in one view.
struct View_Trim {
    GCO_Block* block;
    int count;
    int gco_id;
    int kind;
    // The range still open to edits. It starts as the entity's own, and clipping at the far end of
    // the parameters lowers hi.
    double lo, hi;
    int nseg;
    int bpln;
    // Set once the whole entity is hidden in the view; the edits are then skipped.
    bool handled = false;
    int line_type = 0;
    // Edits accepted so far, including those that fell outside the range and added no entry.
    int counted = 0;
    // The parameter up to which entries exist; the next visible stretch begins here.
    double last;
};

void hidden(View_Trim& v, double a, double b)
{
    // Sorting the ends keeps a reversed pair from being dropped by the start > end test in
    // add_view_trim_entry_catia.
    add_view_trim_entry_catia(v.kind, v.bpln, true, std::min(a, b), std::max(a, b));
}

void visible(View_Trim& v, double a, double b)
{
    add_view_trim_entry_catia(v.kind, v.bpln, false, std::min(a, b), std::max(a, b));
}

void entity_range(const GCO_Data& slot, int kind, double* lo, double* hi, int* nseg)
{
    *nseg = 0;
    *lo = 0.0;
    *hi = 1.0;
    // A string keeps the default range 0 to 1 with no segments.
    if (kind == GCO_CONIC) {
        const auto* c = static_cast<const GCO_Conic*>(slot.entity);
        *lo = c->start_angle;
        *hi = c->end_angle;
    } else if (kind == GCO_PCURVE) {
        const auto* p = static_cast<const GCO_Pcurve*>(slot.entity);
        // An explicit trim wins over the knots. The member degree counts one more than the
        // polynomial degree: with 7 points and degree 4 the range ends at knots[9] and there are
        // (7 - 1) / 3 = 2 segments. A value of 1 or less yields one segment, which avoids dividing
        // by zero.
        if (p->trim == 1) {
            *lo = p->extents[0];
            *hi = p->extents[1];
        } else if (p->knots != nullptr) {
            *lo = p->knots[0];
            *hi = p->knots[p->npoints + p->degree - 2];
        }
        *nseg = p->degree > 1 ? (p->npoints - 1) / (p->degree - 1) : 1;
    }
    // Lets the later tests against the start work with an exact 0.
    if (std::fabs(*lo) < LO_ZERO) *lo = 0.0;
}

// The view's depth of a model point.
double view_depth(const View_Trim& v, int number, const double* p)
{
    double x = p[0], y = p[1], z = p[2];
    map_point_to_view(v.block->gco_data, v.count, number, &x, &y, &z);
    return z;
}

bool monotonic(const double* z, int n)
{
    // Equal neighbours break neither direction, so a constant depth passes.
    bool up = true, down = true;
    for (int j = 1; j < n; ++j) {
        if (z[j] < z[j - 1]) up = false;
        if (z[j] > z[j - 1]) down = false;
    }
    return up || down;
}

// Whether a partly clipped entity can be clipped by its samples; reversed:
// the entity's depth falls from the min corner of its box to the max corner.
bool qualifies_for_clip(View_Trim& v, const double* z, bool reversed)
{
    GCO_Data& slot = v.block->gco_data[v.gco_id];
    // The clip looks for a single crossing per plane, so depth must not turn back along the
    // entity. A straight string meets this without a test.
    if (v.kind == GCO_STRING) return true;
    if (v.kind == GCO_PCURVE) {
        GCO_String* line = nullptr;
        // The line is made only to learn whether the pcurve is straight within the tolerance, and
        // is freed at once.
        if (pcurve_to_line(static_cast<GCO_Pcurve*>(slot.entity), LINE_TOLERANCE, &line) == 0) {
            free_string(&line);
            if (debug_views())
                print_debug_message("DEBUG gco id %d pcurve -> string for approx zclip\n",
                                    v.gco_id);
            return true;
        }
        if (!monotonic(z, CLIP_SAMPLES)) return false;
        if (reversed && debug_views())
            print_debug_message("DEBUG - pcurve is reversed in z coord\n");
        if (debug_views())
            print_debug_message("DEBUG gco id %d pcurve (z-increasing) for approx zclip\n",
                                v.gco_id);
        return true;
    }
    // Other conics, and arcs of half a turn or more, are left unclipped, as are arcs whose sampled
    // depth turns back.
    const auto* c = static_cast<const GCO_Conic*>(slot.entity);
    if (c->type != ARC_LETTER || std::fabs(v.hi - v.lo) >= PI || !monotonic(z, CLIP_SAMPLES))
        return false;
    if (reversed && debug_views()) print_debug_message("DEBUG - arc is reversed in z coord\n");
    if (debug_views())
        print_debug_message("DEBUG gco id %d arc (z-increasing) for approx zclip\n", v.gco_id);
    return true;
}

// The first sample from `from` on whose depth lies on the other side of the
// plane than sample 0; -1 when none.
int first_crossing(const double* z, int from, double plane, bool rising)
{
    // A sample lying exactly on the plane is not yet across it.
    for (int j = from; j < CLIP_SAMPLES; ++j)
        if (rising ? z[j] > plane : z[j] < plane) return j;
    return -1;
}

// The clip of an entity partly beyond the view's planes, sampled along its
// range from lo to hi (whichever way its depth runs).
void partial_clip(View_Trim& v, const GCO_View& view, double zlo, double zhi, bool reversed)
{
    double t[CLIP_SAMPLES], p[3 * CLIP_SAMPLES], z[CLIP_SAMPLES];
    // Samples start at lo and stop one step short of hi: for 0 to 1 they are 0, 0.05 and so on up
    // to 0.95.
    for (int j = 0; j < CLIP_SAMPLES; ++j) t[j] = v.lo + j * (v.hi - v.lo) / CLIP_SAMPLES;
    // When points cannot be evaluated no clip is recorded, and the view's edits still run, since
    // handled stays false.
    if (eval_curve_pts(v.block->gco_data, v.gco_id, CLIP_SAMPLES, t, 0, p) != 0) return;
    for (int j = 0; j < CLIP_SAMPLES; ++j) z[j] = view_depth(v, view.number, p + 3 * j);
    if (!qualifies_for_clip(v, z, reversed)) return;
    print_info_message(
        "DEBUG gco id %d partial z-clipped view %d\n     z-extents %f, %f, z-clip %f, %f\n",
        v.gco_id, view.number, zlo, zhi, view.zmin, view.zmax);
    if (reversed && debug_views()) print_debug_message("DEBUG - entity is reversed in z coord\n");
    if (view.zmin > zlo) {
        // The side of the first sample decides which end goes: starting below zmin hides the
        // start, otherwise the end is hidden.
        const bool below = z[0] < view.zmin;
        const int j = first_crossing(z, below ? 1 : 0, view.zmin, below);
        if (j >= 0 && below) {
            hidden(v, v.lo, t[j]);
            v.last = t[j];
            print_info_message("DEBUG gco id %d min lower clipped param %f z %f\n", v.gco_id, t[j],
                               z[j]);
        } else if (j >= 0) {
            // The near plane cuts off the end: that end is hidden too.
            print_info_message("DEBUG gco id %d min upper clipped param %f z %f\n", v.gco_id, t[j],
                               z[j]);
            hidden(v, t[j], v.hi);
            // Edits applied later are thereby limited to the part in front of the cut.
            v.hi = t[j];
        }
    }
    // Both planes can cut one entity. Depth from -10 to 10 over parameters 0 to 1, with planes at
    // -5 and 5, has sample depths -10 + j: the first above -5 is j = 6, hiding 0 to 0.3, and the
    // first above 5 is j = 16, hiding 0.8 to 1.
    if (zhi > view.zmax) {
        const bool below = z[0] < view.zmax;
        const int j = first_crossing(z, 0, view.zmax, below);
        if (j >= 0 && below) {
            hidden(v, t[j], v.hi);
            v.hi = t[j];
            v.last = t[j];
            print_info_message("DEBUG gco id %d max upper clipped param %f z %f\n", v.gco_id, t[j],
                               z[j]);
        } else if (j >= 0) {
            hidden(v, v.lo, t[j]);
            v.last = t[j];
            print_info_message("DEBUG gco id %d max lower clipped param %f z %f\n", v.gco_id, t[j],
                               z[j]);
        }
    }
}

void z_clip(View_Trim& v, const GCO_View& view)
{
    const double M = catia_output_model.model_dimension;
    // Starts inside out, so that the first point added sets both corners.
    Box3 box{{M, M, M}, {-M, -M, -M}};
    zclip_extents_catia(&v.block->gco_data[v.gco_id], &box);
    // Only the two opposite corners of the box are mapped, and either may be the deeper one, hence
    // the sorting below.
    const double z1 = view_depth(v, view.number, box.min);
    const double z2 = view_depth(v, view.number, box.max);
    const double zlo = std::min(z1, z2), zhi = std::max(z1, z2);
    if (zlo > view.zmax || zhi < view.zmin) {
        if (debug_views())
            print_debug_message(
                "DEBUG gco id %d z-clipped view %d\n     z-extents %f, %f, z-clip %f, %f\n",
                v.gco_id, view.number, z1, z2, view.zmin, view.zmax);
        // A range of 0 to 0 hides the entity as a whole.
        add_view_trim_entry_catia(v.kind, v.bpln, true, 0.0, 0.0);
        v.handled = true;
        return;
    }
    // z1 above z2 means that depth falls from the min to the max corner; this only affects the
    // debug output further down.
    if (view.zmin > zlo || zhi > view.zmax) partial_clip(v, view, zlo, zhi, z1 > z2);
}

// A range of a conic or pcurve recorded: the visible lead, then the hidden part.
void record_range(View_Trim& v, double s, double e)
{
    // For a range 0 to 10, an edit 2 to 3 records visible 0 to 2 and hidden 2 to 3; a following
    // edit 5 to 12 records visible 3 to 5 and hidden 5 to 10. Edits are taken in the order given
    // and are not sorted, so one that starts before last gets no visible lead.
    if (s > v.lo && v.counted == 0)
        visible(v, v.lo, s);
    else if (v.counted > 0 && s > v.last)
        visible(v, v.last, s);
    if (e <= v.hi) {
        hidden(v, std::max(v.lo, s), e);
        v.last = e;
    } else {
        hidden(v, s, v.hi);
        v.last = v.hi;
    }
}

void whole_hidden(View_Trim& v)
{
    add_view_trim_entry_catia(v.kind, v.bpln, true, 0.0, 0.0);
    v.handled = true;
}

void debug_limits(double s, double e, double lo, double hi)
{
    if (debug_views()) print_debug_message("DEBUG start %g end %g limit %g %g\n", s, e, lo, hi);
}

// One edit of a conic; false stops the edits of the view.
bool conic_edit(View_Trim& v, double s, double e)
{
    debug_limits(s, e, v.lo, v.hi);
    // An edit from 0 to 1 also means the whole conic, whatever its angles are.
    if ((s <= v.lo && e >= v.hi) || (std::fabs(s) < CADDS_END && std::fabs(e - 1.0) < CADDS_END)) {
        if (!(s <= v.lo && e >= v.hi) && debug_views()) print_progress_text("Cadds conic\n");
        whole_hidden(v);
        return false;
    }
    // True lets the loop go on and count the edit. As last still holds its earlier value, the
    // visible lead of the next edit begins in the right place.
    if (v.lo >= s && v.lo >= e) {
        if (debug_views()) print_debug_message("Debug: Less than conic\n");
        return true;
    }
    if (s >= v.hi && e >= v.hi) {
        if (debug_views()) print_debug_message("Debug: Greater than conic\n");
        return true;
    }
    auto* c = static_cast<GCO_Conic*>(v.block->gco_data[v.gco_id].entity);
    const double start = c->start_angle, end = c->end_angle;
    // The conic borrows the edit's limits so that get_conic_length measures just that piece. Its
    // own angles must be put back before anything else reads the entity.
    c->start_angle = s;
    c->end_angle = e;
    double length = 0.0;
    get_conic_length(c, &length);
    c->start_angle = start;
    c->end_angle = end;
    // Pieces this short are left out: at a model dimension of 10000 the limit is 0.001.
    if (length <= 1e-7 * catia_output_model.model_dimension) return true;
    record_range(v, s, e);
    return true;
}

bool pcurve_edit(View_Trim& v, double s, double e)
{
    debug_limits(s, e, v.lo, v.hi);
    // The same convention as for conics: 0 to 1 hides everything, even on a pcurve whose range is
    // 2 to 8.
    if (std::fabs(s) < PCURVE_END && std::fabs(1.0 - e) < PCURVE_END) {
        whole_hidden(v);
        if (debug_views()) print_progress_text("Debug: pcurve 0.0 1.0\n");
        return false;
    }
    debug_limits(s, e, v.lo, v.hi);
    if (s <= v.lo && e >= v.hi) {
        whole_hidden(v);
        v.last = e;
        return false;
    }
    if (s >= v.hi) {
        if (debug_views()) print_debug_message("Debug: Greater than pcurve\n");
        return true;
    }
    if (v.lo >= s && v.lo >= e) {
        if (debug_views()) print_debug_message("Debug: Less than pcurve\n");
        return true;
    }
    record_range(v, s, e);
    return true;
}

bool string_edit(View_Trim& v, double s, double e)
{
    const double span = v.hi - v.lo;
    // For the full range 0 to 1 this changes nothing; the test avoids a division by zero on an
    // empty range.
    if (span != 0.0) {
        s = (s - v.lo) / span;
        e = (e - v.lo) / span;
    }
    debug_limits(s, e, v.lo, v.hi);
    if (s <= 0.0 && e >= v.hi) {
        whole_hidden(v);
        return false;
    }
    if (v.counted == 0 && s >= v.hi) {
        print_progress_text("Greater than line\n");
        return true;
    }
    if (s <= 0.0 && e <= LINE_END) {
        print_progress_text("Less than line\n");
        return true;
    }
    // The first edit's lead starts at 0, later ones at the end of the edit before.
    if (s > 0.0 && v.counted == 0)
        visible(v, 0.0, s);
    else if (v.counted > 0 && s > v.last)
        visible(v, v.last, s);
    hidden(v, s, e);
    v.last = e;
    return true;
}

void view_edits(View_Trim& v, const GCO_View& view)
{
    GCO_Data* slots = v.block->gco_data;
    int row = -1;
    // The search resumes after row, so -1 starts it at the first matching attribute.
    while (find_next_attribute(slots, v.gco_id, CATIA_ATTR_ENT_VIS, &row) == 0) {
        const GCO_Attribute& a = slots[v.gco_id].attributes->rows[row];
        // Rows too short or without values are skipped before their cells are read.
        if (a.nvalues < CATIA_ENT_VIS_VALUES || a.values == nullptr) continue;
        const GCO_Value_Cell* c = a.values;
        if (c[0].i != view.number && c[0].i != CATIA_ENT_VIS_ALL_VIEWS) continue;
        if (debug_views())
            print_debug_message("DEBUG gco id %d type %d view %d bpln %d seg %d start %g seg %d "
                                "end %g font %d thick %d col %d nseg %d\n",
                                v.gco_id, v.kind, c[0].i, v.bpln, c[1].i, c[2].d, c[3].i, c[4].d,
                                c[5].i, c[6].i, c[7].i, v.nseg);
        // A font row sets the line type and nothing else, so its limits are ignored and it is not
        // counted; if several apply, the last one wins.
        if (c[5].i != 0) {
            v.line_type = map_line_font_catia(c[5].i);
            continue;
        }
        // Segment number plus fraction gives one parameter: segment 2 with 0.25 becomes 2.25.
        double s = c[1].i + c[2].d, e = c[3].i + c[4].d;
        // Ends that nearly meet the entity's own become equal to them, so that the full-cover
        // tests succeed and no sliver is recorded.
        if (std::fabs(s - v.lo) < SNAP) s = v.lo;
        if (std::fabs(e - v.hi) < SNAP) e = v.hi;
        if (std::fabs(s - e) <= EMPTY_EDIT) continue;
        const bool go_on = v.kind == GCO_CONIC    ? conic_edit(v, s, e)
                           : v.kind == GCO_PCURVE ? pcurve_edit(v, s, e)
                                                  : string_edit(v, s, e);
        // The whole entity is hidden now, so neither further edits nor a visible tail may follow.
        if (!go_on) return;
        ++v.counted;
    }
    if (v.counted == 0 || catia_pending_views.trim.empty()) return;
    const double end = v.kind == GCO_STRING ? 1.0 : v.hi;
    // Whatever remains after the last hidden part is recorded as visible.
    if (v.last < end) visible(v, v.last, end);
}

} // namespace

void build_view_trim_block_catia(GCO_Block* block, int count, int gco_id,
                                 const Catia_Drawing_View_Lists& lists)
{
    // Cleared before the kind is tested, so an entity that takes no trims does not inherit those
    // of the previous one.
    catia_pending_views.trim.clear();
    if (gco_id < 0 || gco_id >= block->num_ents) return;
    const GCO_Data& slot = block->gco_data[gco_id];
    if (slot.header == nullptr || slot.entity == nullptr) return;
    const int kind = slot.header->entity_type;
    if (kind != GCO_CONIC && kind != GCO_STRING && kind != GCO_PCURVE) return;
    double lo, hi;
    int nseg;
    entity_range(slot, kind, &lo, &hi, &nseg);
    const double M = catia_output_model.model_dimension;
    for (const Catia_Drawing_View_List& list : lists)
        for (size_t i = 1; i < list.size(); ++i) {
            // Each view starts from fresh copies of lo and hi, because clipping changes them; last
            // begins at lo.
            View_Trim v{block, count, gco_id, kind, lo, hi, nseg, list[i].bpln, false, 0, 0, lo};
            // Erasure settles the view, so clipping, edits and font are not looked at.
            if (erased_in(block, list[i], gco_id)) {
                add_view_erased_entry_catia(v.bpln);
                continue;
            }
            const GCO_Data* vs = view_slot(block, list[i].gco_id);
            const GCO_View* view =
                vs != nullptr && vs->header != nullptr && vs->header->entity_type == GCO_VIEW
                    ? static_cast<const GCO_View*>(vs->entity)
                    : nullptr;
            // Planes at or beyond the model dimension cannot cut anything, so the sampling is
            // saved.
            if (view != nullptr && (view->zmin > -M || view->zmax < M)) z_clip(v, *view);
            if (!v.handled && view != nullptr) view_edits(v, *view);
            // Has to come after the ranges, because it restyles the visible entries found for this
            // bpln.
            if (v.line_type != 0) add_view_font_entry_catia(v.bpln, v.line_type);
        }
}

void adjust_view_trims_to_pcurve_catia(const GCO_Conic* conic, GCO_Pcurve* pcurve)
{
    if (catia_pending_views.trim.empty()) return;
    int closed = 0;
    double range[2] = {0.0, 0.0};
    check_pcurve_closed(pcurve, &closed, range);
    for (int k = 0; k < view_trim_entries_catia(); ++k) {
        unsigned char* e = view_trim_entry_catia(k);
        double s = view_trim_start_catia(e), t = view_trim_end_catia(e);
        // Entries of 0 to 0 speak for the whole entity and hold no parameters to convert.
        if (std::fabs(s) <= TRIM_ADJUST_MIN && std::fabs(t) <= TRIM_ADJUST_MIN) continue;
        const double angles[2] = {s, t};
        double p[6];
        // Holds two points: the start at p and the end at p + 3. If they cannot be evaluated the
        // entry keeps its old range.
        if (eval_conic_pts(conic, 2, angles, 0, p) != 0) continue;
        double pt[3], u = 0.0, d = 0.0;
        // Each end is converted separately, and one that cannot be projected keeps its conic
        // parameter.
        if (project_point_to_pcurve(pcurve, p, pt, &u, &d) == 0) {
            if (debug_views()) print_debug_message("Adjusting trim start from %g to %g\n", s, u);
            s = u;
        } else if (debug_views()) {
            print_debug_message("Debug: Failed to project conic start point to pcurve\n");
        }
        if (project_point_to_pcurve(pcurve, p + 3, pt, &u, &d) == 0) {
            if (debug_views()) print_debug_message("Adjusting trim end from %g to %g\n", t, u);
            // On a closed pcurve the first and last points coincide, so an end at the seam may
            // project to the start. With a range of 0 to 1, a result of 0 is taken as 1, which
            // keeps the end after the start.
            if (closed != 0 && std::fabs(u - range[0]) < CLOSED_END) {
                if (debug_views())
                    print_debug_message("Adjusting trim closed end from %g to %g\n", u, range[1]);
                u = range[1];
            }
            t = u;
        } else if (debug_views()) {
            print_debug_message("Debug: Failed to project conic start point to pcurve\n");
        }
        set_view_trim_range_catia(e, s, t);
    }
}
