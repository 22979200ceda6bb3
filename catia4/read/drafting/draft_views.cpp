// The views of a draft, and the equivalent view of a drawing.
#include "catia4/read/drafting/draft_views.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "catia4/read/drafting/drafting_codes.h"
#include "catia4/read/drafting/drafting_index.h"
#include "catia4/read/drafting/drafts.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/records/draft_records.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double PI = 3.141592653589793;
// The placement's clip holds four values and no depth, so every view made here gets this same
// fixed z range.
constexpr double VIEW_ZMIN = -1000000.0;
constexpr double VIEW_ZMAX = 1000000.0;
constexpr int NAME_BUFFER = 80;
constexpr int MASK_BYTES = 32;
// One bit per layer fills the 32 mask bytes exactly, so this and MASK_BYTES must change together.
constexpr int LAYERS = 256;
constexpr int LAST_FILTERED_LAYER = 254; // layer 255 always stays shown
constexpr int FILTER_RESTRICTS = 0;      // the only filter kind that hides layers
constexpr const char* BITMASK_NAME = "VIEW ENT VIS BITMASK";
constexpr double UNIT_SCALE_TOLERANCE = 0.001;

bool trace()
{
    return debug_level == DRAFT_DEBUG_STEPS;
}

Draft_Mask mask_of(const unsigned char bytes[MASK_BYTES])
{
    Draft_Mask m;
    // Joins each byte pair with the first byte low, by shifts, so the words come out the same on
    // any host: bytes 0x80 and 0x01 give 0x0180. Layer 0, the top bit of byte 0, is therefore bit
    // 7 of word 0, and layer 8 is bit 15.
    for (int k = 0; k < MASK_BYTES / 2; ++k)
        m.words[k] = static_cast<uint16_t>(bytes[2 * k] | (bytes[2 * k + 1] << 8));
    return m;
}

void trace_placement(int model, int jview, const View_Placement& p, int ier)
{
    print_debug_message("Debug: girvie(mnum %d,jview %d,jsht %d,jwsp %d,ityp %d\n", model, jview,
                        p.jsht, p.jwsp, p.ityp);
    print_debug_message("\tnpl %d,jaxs %d,scale %f,isym %d,ang %f\n", p.npl, p.jaxs, p.scale,
                        p.isym, p.ang);
    print_debug_message("\ttr[0] %f, tr[1] %f\n", p.tr[0], p.tr[1]);
    print_debug_message("\tclip[0] %f,clip[1] %f,clip[2] %f,clip[3] %f\n", p.clip[0], p.clip[1],
                        p.clip[2], p.clip[3]);
    print_debug_message("\tishow %d, ier %d )\n", p.ishow, ier);
}

void trace_rows(const char* format, const double m[9])
{
    for (int r = 0; r < 3; ++r)
        print_debug_message(format, r, m[3 * r], m[3 * r + 1], m[3 * r + 2]);
}

// The view's layer mask: every layer, or with a restricting filter only the
// layers it shows (the current layer among them; 255 always).
Draft_Mask view_layer_mask(int model, int jview, int current_layer)
{
    unsigned char bytes[MASK_BYTES];
    // Starts with every layer shown and only ever clears bits, so a failed filter read or another
    // kind of filter leaves the full mask.
    std::memset(bytes, 0xFF, sizeof bytes);
    unsigned char flags[LAYERS];
    int kind = 1, ier = 0;
    circfi(&model, &jview, &kind, flags, &ier);
    if (ier != 0) print_error_message("Error: returned by circfi in RD_draft_CATIA\n");
    if (ier == 0 && kind == FILTER_RESTRICTS) {
        // The range test guards the write into flags. A current layer outside 0 to 255 is simply
        // not added.
        if (current_layer >= 0 && current_layer < LAYERS) flags[current_layer] = 1;
        // Layers count from the top bit of each byte. Hiding layer 10 touches byte 1 with 0x80 >>
        // 2 = 0x20 and turns 0xFF into 0xDF.
        for (int layer = 0; layer <= LAST_FILTERED_LAYER; ++layer)
            if (flags[layer] == 0)
                bytes[layer / 8] &= static_cast<unsigned char>(~(0x80 >> (layer % 8)));
    }
    return mask_of(bytes);
}

// The visibility bitmap of a view: one bit per gco id of the block.
GCO_Attributes* view_bitmap(int capacity, int ishow)
{
    // Leaves room for the ids 0 to capacity, both included: capacity 15 needs 2 bytes and capacity
    // 16 needs 3. Even capacity 0 gives one byte, so reading bitmap[0] is valid.
    const size_t bytes = (static_cast<size_t>(capacity) + 8) / 8;
    // Every bit starts alike, taken from ishow. get_draw_equiv_view relies on this when it judges
    // a view by the first byte alone.
    std::vector<unsigned char> bitmap(bytes, ishow == 0 ? 0x00 : 0xFF);
    if (trace())
        print_debug_message("Debug: gco_id_visible[0] = %d\n", static_cast<signed char>(bitmap[0]));
    return create_attributes(GCO_ATTRIBUTES_VALUES, 1, GCO_ATTR_MASK_CODE, ATTR_KNOWN, BITMASK_NAME,
                             'i', 2, capacity, bitmap.data());
}

// The plane of the view; an identity frame at the origin when it cannot be read.
void view_plane(int model, int npl, double pt[3], double v1[3], double v2[3])
{
    Vec3 p{0, 0, 0}, a{1, 0, 0}, b{0, 1, 0};
    int ier = 0;
    ccrbpl(model, npl, &p, &a, &b, &ier);
    if (trace())
        print_debug_message(
            "Debug: gcrbpl(mnum %d,npl %d,pt %f %f %f,v1 %f %f %f,v2 %f %f %f,ier %d )\n", model,
            npl, p.x, p.y, p.z, a.x, a.y, a.z, b.x, b.y, b.z, ier);
    // The frame is set again in full, so nothing the call wrote before it failed gets into the
    // view.
    if (ier != 0) {
        print_error_message("Error: reading bpl information\n");
        p = Vec3{0, 0, 0};
        a = Vec3{1, 0, 0};
        b = Vec3{0, 1, 0};
    }
    const Vec3* in[3] = {&p, &a, &b};
    double* out[3] = {pt, v1, v2};
    for (int k = 0; k < 3; ++k) {
        out[k][0] = in[k]->x;
        out[k][1] = in[k]->y;
        out[k][2] = in[k]->z;
    }
}

} // namespace

// Returns the error code of cirvie, 0 when the view was read; the placement is to be used only
// then.
int read_view_placement(int model, int jview, View_Placement* p)
{
    int ier = 0;
    cirvie(&model, &jview, &p->jsht, &p->jwsp, &p->ityp, &p->npl, &p->jaxs, &p->scale, &p->isym,
           &p->ang, p->tr, p->clip, &p->ishow, &ier);
    if (trace()) trace_placement(model, jview, *p, ier);
    return ier;
}

Draft_Mask full_draft_mask()
{
    unsigned char bytes[MASK_BYTES];
    std::memset(bytes, 0xFF, sizeof bytes);
    return mask_of(bytes);
}

std::string trimmed_identifier(int model, int n)
{
    char buffer[NAME_BUFFER];
    int length = 0, ier = 0;
    get_ident(&model, &n, &length, buffer, NAME_BUFFER, &ier);
    // A failed read counts as an empty name, so the buffer is not looked at.
    if (ier != 0 || length < 0) length = 0;
    if (length > NAME_BUFFER - 1) length = NAME_BUFFER - 1;
    // Trailing blanks and zero bytes are dropped, but the first character always stays: "AB"
    // followed by two blanks becomes "AB", while a name of blanks only becomes one blank.
    int end = length;
    while (end > 1 && (buffer[end - 1] == ' ' || buffer[end - 1] == 0)) --end;
    // Going through c_str() ends the name at its first zero byte, even one in the middle that the
    // loop above does not reach.
    return std::string(buffer, static_cast<size_t>(end)).c_str();
}

// Builds the view's 3×3 matrix in m and the place of the model origin in the draft. The plane's
// two axes and their cross product form the rows of the orientation, which is then combined with
// the turn by p.ang, given in degrees.
void view_transform(const View_Placement& p, const double pt[3], const double v1[3],
                    const double v2[3], double m[9], double origin[2])
{
    Vec3 a{v1[0], v1[1], v1[2]}, b{v2[0], v2[1], v2[2]}, n{};
    vec_cross(a, b, &n);
    const Mat3 orient{{{a.x, a.y, a.z}, {b.x, b.y, b.z}, {n.x, n.y, n.z}}};
    const double angle = p.ang * PI / 180.0;
    const double c = std::cos(angle), s = std::sin(angle);
    const Mat3 rot{{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
    Mat3 mm{};
    mat3_multiply(rot, orient, &mm);
    std::memcpy(m, mm.m, 9 * sizeof(double));
    Vec3 q{};
    mat3_apply(mm, Vec3{pt[0], pt[1], pt[2]}, &q);
    // Chosen so that the plane's point, once scaled, lands on tr. With tr[0] 100, scale 2 and q.x
    // 30, the origin is 100 - 60 = 40, and the point falls at 40 + 2 × 30 = 100. It needs q from
    // the combined matrix, so it comes after the multiplication.
    origin[0] = p.tr[0] - p.scale * q.x;
    origin[1] = p.tr[1] - p.scale * q.y;
    if (trace()) {
        trace_rows("Debug: orient [%d][] = %f, %f, %f\n", &orient.m[0][0]);
        trace_rows("Debug: rotate [%d][] = %f, %f, %f\n", &rot.m[0][0]);
        trace_rows("Debug: orient_and_rotate [%d][] = %f,%f,%f\n", m);
        print_debug_message("Debug: bpln pt in draft space is %f %f\n", q.x, q.y);
    }
}

// Fills one slot of the block from view jview. Returns -1 when the placement cannot be read or the
// header or entity cannot be made; a plane that cannot be read, a failed layer filter or a missing
// bitmap does not stop it.
int make_view(const Draft_Context& c, int jview, int slot)
{
    View_Placement p;
    if (read_view_placement(c.model, jview, &p) != 0) {
        print_error_message("Error: reading view information\n");
        return -1;
    }
    double pt[3], v1[3], v2[3], m[9], origin[2];
    view_plane(c.model, p.npl, pt, v1, v2);
    view_transform(p, pt, v1, v2, m, origin);
    const std::string name = trimmed_identifier(c.model, jview);
    const Draft_Mask layers = view_layer_mask(c.model, jview, c.layer);
    const Draft_Mask all = full_draft_mask();
    GCO_Data& s = c.block->gco_data[slot];
    s.header = create_entity_header(GCO_HEADER_FULL, GCO_VIEW, 0, GCO_REALM_MODEL, DRAFT_YES,
                                    DRAFT_YES, DRAFT_USAGE_NORMAL);
    if (s.header == nullptr) return -1;
    // The view keeps its source number as he_id. The drawing lists its views by this number, and
    // find_view_by_he_id turns it back into a slot index.
    s.he_id = jview;
    // The clip values are passed in the order 0, 3, 1, 2, not as they are stored. The first mask
    // is the filtered one and the second shows every layer; the angle goes in as radians.
    s.entity = create_view(GCO_VIEW_PLACED, name.c_str(), p.npl, p.jsht, p.clip[0], p.clip[3],
                           p.clip[1], p.clip[2], VIEW_ZMIN, VIEW_ZMAX, p.scale, p.scale, origin[0],
                           origin[1], m, DRAFT_MASK_BITS, layers.words, DRAFT_MASK_BITS, all.words,
                           DRAFT_ON, p.ang * PI / 180.0, p.tr[0], p.tr[1]);
    if (s.entity == nullptr) return -1;
    s.attributes = view_bitmap(c.block->max_ents, p.ishow);
    // Only reported: the view stays usable without its bitmap, but first_bitmap_byte then gives
    // -1, so it cannot be chosen as the equivalent view.
    if (s.attributes == nullptr)
        print_error_message("Error: creating view attribute ENTITY VISIBILITY DATA\n");
    note_drafting_slot(c.block->gco_data, slot);
    if (trace()) {
        print_debug_message("Debug: VIEW ZID CREATED ngco %d\n", slot);
        print_view(static_cast<const GCO_View*>(s.entity));
    }
    return 0;
}

// ---------------------------------------------------------------- the equivalent view

namespace {

struct Box {
    double xmin, xmax, ymin, ymax;
};

Box box_of(const GCO_View* v)
{
    return Box{v->extents.min_extent.x, v->extents.max_extent.x, v->extents.min_extent.y,
               v->extents.max_extent.y};
}

bool outside(const Box& that, const Box& in)
{
    // Edges that coincide are not outside, so two views with the same box contain each other and
    // both remain candidates.
    return that.xmin < in.xmin || that.ymin < in.ymin || that.xmax > in.xmax || that.ymax > in.ymax;
}

// The first byte of the view's bitmap; -1 without one.
int first_bitmap_byte(const GCO_Data& slot)
{
    if (slot.attributes == nullptr) return -1;
    for (int r = 0; r < slot.attributes->count; ++r) {
        const GCO_Attribute& row = slot.attributes->rows[r];
        // Looks for the row in the form view_bitmap gives it: value 0 the capacity, value 1 the
        // bytes. A capacity of 0 or more means that at least one byte is there.
        if (row.code == GCO_ATTR_MASK_CODE && row.nvalues >= 2 && row.values != nullptr &&
            row.values[1].bytes != nullptr && row.values[0].i >= 0)
            return row.values[1].bytes[0];
    }
    // Differs from 0 on purpose of the caller's test: a view without a bitmap does not count as
    // one with hidden space geometry.
    return -1;
}

// The views whose box holds every other view's box.
std::vector<int> containing_views(const GCO_Data* slots, const std::vector<int>& ids)
{
    const bool t = trace();
    // Runs parallel to ids, so ok[i] speaks of ids[i]. A flag can only drop from 1 to 0, and a
    // view that is alone in the drawing keeps its 1.
    std::vector<int> ok(ids.size(), 1);
    for (size_t i = 0; i < ids.size(); ++i) {
        // A negative id stands for a listed view that has no slot. It is no candidate itself, and
        // the inner loop passes over it so that it does not rule out the others.
        if (ids[i] < 0) {
            ok[i] = 0;
            continue;
        }
        if (t)
            print_debug_message("Debug: i %d this_he_id %d\n", static_cast<int>(i),
                                slots[ids[i]].he_id);
        const Box in = box_of(static_cast<const GCO_View*>(slots[ids[i]].entity));
        for (size_t k = 0; k < ids.size(); ++k) {
            if (k == i || ids[k] < 0) continue;
            const Box that = box_of(static_cast<const GCO_View*>(slots[ids[k]].entity));
            if (t)
                print_debug_message("Debug: this %f,%f,%f,%f\n     that %f,%f,%f,%f\n", in.xmin,
                                    in.xmax, in.ymin, in.ymax, that.xmin, that.xmax, that.ymin,
                                    that.ymax);
            if (outside(that, in)) {
                ok[i] = 0;
                if (t) print_debug_message("Debug: clip_ok_views[%d] 0\n", static_cast<int>(i));
            }
        }
        if (t)
            print_debug_message("Debug: view he_id %d clip_ok_views[%d] %d\n", slots[ids[i]].he_id,
                                static_cast<int>(i), ok[i]);
    }
    return ok;
}

} // namespace

// Finds the first view, in the drawing's order, that contains all the others, hides its space
// geometry and has scale 1. The return value is 0 either way, so the caller must look at *view,
// which is -1 when no view qualifies.
int get_draw_equiv_view(const GCO_Data* slots, int count, int drawing, int* view)
{
    *view = -1;
    const GCO_Drawing* d = static_cast<const GCO_Drawing*>(slots[drawing].entity);
    if (debug_level == DRAFT_DEBUG_INNER)
        print_debug_message("Debug: in get_draw_equiv_view() nviews %d\n", d->view_count);
    std::vector<int> ids;
    for (int k = 0; k < d->view_count && d->view_ids != nullptr; ++k)
        ids.push_back(find_view_by_he_id(slots, count, d->view_ids[k]));
    const std::vector<int> ok = containing_views(slots, ids);
    const bool t = trace();
    for (size_t i = 0; i < ids.size() && *view < 0; ++i) {
        if (ok[i] == 0) continue;
        if (t) print_debug_message("Debug: view gco id %d clip ok\n", ids[i]);
        // Only an exact 0, which view_bitmap writes for ishow 0, lets the view through; both 0xFF
        // and the -1 for no bitmap are turned away.
        if (first_bitmap_byte(slots[ids[i]]) != 0) {
            if (t) print_debug_message("Debug: space geom visible\n");
            continue;
        }
        if (t) print_debug_message("Debug: space invisible\n");
        const GCO_View* v = static_cast<const GCO_View*>(slots[ids[i]].entity);
        // Testing x is enough for views from make_view, which gives x and y the same scale. A
        // scale of 1.0005 passes and 1.002 does not.
        if (std::fabs(v->scale.x - 1.0) < UNIT_SCALE_TOLERANCE) {
            if (t) print_debug_message("Debug: scale 1.0\n");
            *view = ids[i];
        } else if (t) {
            print_debug_message("Debug: scale != 1.0\n");
        }
    }
    if (t) print_debug_message("Debug: drawing equivalent view gco id %d\n", *view);
    return 0;
}

// Folds the equivalent view into the drawing and moves the remaining views by -tr. The view must
// be a real slot index; the -1 that get_draw_equiv_view gives for none must be caught before this
// call.
int merge_view_draw(GCO_Data* slots, int count, int drawing, int view, const double tr[2])
{
    GCO_Drawing* d = static_cast<GCO_Drawing*>(slots[drawing].entity);
    const GCO_View* equivalent = static_cast<const GCO_View*>(slots[view].entity);
    if (debug_level == DRAFT_DEBUG_INNER)
        print_debug_message("Debug: in merge_view_draw() nviews %d\n", d->view_count);
    d->number = equivalent->number;
    // Taken before the slot loses its he_id at the end, since the list is searched by this number.
    const int gone = slots[view].he_id;
    // Closes the gap in place, which works because kept never runs ahead of k. From 5, 7, 9
    // without 7 remain 5, 9 in their old order.
    int kept = 0;
    for (int k = 0; k < d->view_count; ++k)
        if (d->view_ids[k] != gone) d->view_ids[kept++] = d->view_ids[k];
    d->view_count = kept;
    for (int k = 0; k < d->view_count; ++k) {
        const int id = find_view_by_he_id(slots, count, d->view_ids[k]);
        if (id < 0) continue;
        GCO_View* v = static_cast<GCO_View*>(slots[id].entity);
        // Origin and box move by the same amount, so each view's contents stay where they were
        // within its box. With tr[0] 100, a box from 100 to 300 becomes 0 to 200.
        v->model_origin.x -= tr[0];
        v->extents.min_extent.x -= tr[0];
        v->extents.max_extent.x -= tr[0];
        v->model_origin.y -= tr[1];
        v->extents.min_extent.y -= tr[1];
        v->extents.max_extent.y -= tr[1];
    }
    // The slot keeps its entity but gives up its number, so the merged view no longer answers to
    // the he_id it had.
    slots[view].he_id = GCO_ID_NONE;
    return 0;
}
