#include "nx/read/pmi/dimension_stroking/dim_text_layout.h"
#include "nx/read/pmi/stroking/view_matching.h"

#include <cmath>

#include "gco/store/drafting_records.h"
#include "maths/vecmath.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "runtime/messages.h"

namespace {

constexpr double kRowTolerance = 0.5;  // texts closer in y than this many heights share a row
constexpr double kTextGap = 0.3;       // heights between texts of one row
constexpr double kRowSpacing = 0.5;    // heights between rows, beyond the text height
constexpr double kBoxTextRatio = 1.33; // a basic tolerance box's height over its text's
constexpr double kNoGap = 1e-4;        // a smaller box gap counts as none

bool is_appended(int type)
{
    return type == NX_DIM_TEXT_APPENDED || type == NX_DIM_TEXT_APPENDED_AFTER;
}
bool either_dual(const UF_DRF_draft_aid_text_info_s& a, const UF_DRF_draft_aid_text_info_s& b)
{
    return a.text_type == NX_DIM_TEXT_DUAL || b.text_type == NX_DIM_TEXT_DUAL;
}

void log_ints(const std::vector<int>& values)
{
    for (int v : values) print_debug_message(" %d", v);
    print_debug_message("\n");
}

// Ordering step 1: the arrays at their start, the y order sorted highest first.
void start_order(const UF_DRF_draft_aid_text_info_s* texts, int n, const double corner[3],
                 Dim_Text_Order* o)
{
    *o = Dim_Text_Order{};
    o->ntexts = n;
    o->x_order.resize(n);
    o->link.assign(n, -1);
    o->line_number.assign(n, 1);
    o->box_offset.resize(n);
    o->y_order.resize(n);
    std::vector<double> y(n);
    for (int t = 0; t < n; ++t) {
        o->x_order[t] = o->y_order[t] = t;
        o->box_offset[t] = std::fabs(texts[t].origin[0] - corner[0]);
        y[t] = texts[t].origin[1];
    }
    sort_desc_with_index(y.data(), o->y_order.data(), n);
    print_debug_message("Y-coord order :\n");
    log_ints(o->y_order);
}

// Ordering step 2: texts of one row linked to its first position and put left to right.
void order_rows(const UF_DRF_draft_aid_text_info_s* texts, double h, Dim_Text_Order* o)
{
    for (int p = 0; p < o->ntexts; ++p) {
        for (int q = p + 1; q < o->ntexts; ++q) {
            const auto& a = texts[o->x_order[p]];
            const auto& b = texts[o->x_order[q]];
            if (std::fabs(a.origin[1] - b.origin[1]) >= kRowTolerance * h) continue;
            o->link[p] = p;
            o->link[q] = p;
            if (either_dual(a, b)) ++o->same_row_dual;
            if (a.origin[0] > b.origin[0]) {
                std::swap(o->x_order[p], o->x_order[q]);
                print_debug_message("INFO : Re-ordering text in x-order\n");
            }
        }
    }
}

// Ordering step 3: row numbers down the y order, a new row past a text height's gap.
void number_rows(const UF_DRF_draft_aid_text_info_s* texts, double h, Dim_Text_Order* o)
{
    for (int r = 0; r + 1 < o->ntexts; ++r) {
        const int a = o->y_order[r], b = o->y_order[r + 1];
        const double ya = texts[a].origin[1], yb = texts[b].origin[1];
        if (std::fabs(ya - yb) > h) {
            if (either_dual(texts[a], texts[b])) ++o->row_gap_dual;
            if (ya > yb) {
                o->line_number[b] = ++o->row_count;
                print_debug_message("INFO : Assigning line num in y-order\n");
            }
        } else {
            o->line_number[a] = o->line_number[b] = o->row_count;
        }
    }
}

// Ordering step 4: the arrays logged, the last text of each kind along the x order.
void find_kinds(const UF_DRF_draft_aid_text_info_s* texts, Dim_Text_Order* o)
{
    print_debug_message("Text index x-coord order = \n");
    log_ints(o->x_order);
    print_debug_message("Text x-offset from  box edge = \n");
    for (double v : o->box_offset) print_debug_message(" %f", v);
    print_debug_message("\n");
    print_debug_message("Line num (nlines= %d) y-coord order = \n", o->row_count);
    for (int t : o->y_order) print_debug_message(" %d", o->line_number[t]);
    print_debug_message("\n");
    for (int t : o->x_order) {
        const int type = texts[t].text_type;
        if (type == NX_DIM_TEXT_VALUE) o->value_text = t;
        if (type == NX_DIM_TEXT_DUAL) o->dual_text = t;
        if (type == NX_DIM_TEXT_PREFIX) o->prefix_text = t;
        if (is_appended(type)) o->appended_text = t;
    }
}

// An order the placement can index: arrays of the texts' count, indices among the texts.
bool order_fits(const Dim_Text_Order& o, int n)
{
    const size_t size = static_cast<size_t>(n);
    if (o.ntexts != n || o.x_order.size() != size || o.link.size() != size ||
        o.line_number.size() != size || o.box_offset.size() != size || o.y_order.size() != size)
        return false;
    for (int t = 0; t < n; ++t)
        if (o.x_order[t] < 0 || o.x_order[t] >= n || o.y_order[t] < 0 || o.y_order[t] >= n)
            return false;
    for (int k : {o.value_text, o.dual_text, o.prefix_text, o.appended_text})
        if (k < -1 || k >= n) return false;
    return true;
}

Vec3 apply(const Mat3& m, const double p[3])
{
    Vec3 r;
    mat3_apply(m, {p[0], p[1], p[2]}, &r);
    return r;
}

// The placement's working values.
struct Placing {
    const Dim_Text_Placement& place;
    Mat3 a_t, v, v_t;
    int base = -1; // the text the vertical adjustment keeps its distances to
    std::vector<double> adjust;
};

// Placement step 2: each text's distance below the base text as NX laid them out, or the box
// gap for the base text's row; computed for two texts or more with a prefix or value text.
void vertical_adjustment(const GCO_Dimension2* d, const UF_DRF_draft_aid_text_info_s* texts,
                         const Dim_Text_Order& o, Placing* w)
{
    w->base = o.prefix_text >= 0 ? o.prefix_text : o.value_text;
    if (o.ntexts < 2 || w->base < 0) {
        w->base = -1;
        return;
    }
    const double h = w->place.h;
    const double base_y = texts[w->base].origin[1];
    double g = 0;
    double box[TOL_FRAME_BOX_VALUES];
    if (o.appended_text >= 0 && o.dual_text < 0 && w->place.basic_count > 0 &&
        basic_tol_box_extents(d, w->place.basic_count, w->place.basic_list, box) == 0)
        g = (box[5] - box[1]) - h / kBoxTextRatio;
    w->adjust.assign(o.ntexts, 0);
    const int base_row = o.line_number[w->base];
    for (int t = 0; t < o.ntexts; ++t) {
        const double y = texts[t].origin[1];
        if (t == w->base || o.line_number[t] == base_row)
            w->adjust[t] = o.line_number[t] > 1 ? g : 0;
        else
            w->adjust[t] = g < kNoGap ? base_y - y : base_y + g - y - h;
    }
    print_debug_message("INFO : Y adj = :-\n");
    for (double a : w->adjust) print_debug_message(" %f", a);
    print_debug_message("\n");
}

void log_read_origin(int r, int t, const double* o, const Placing& w)
{
    const Vec3 abs = apply(w.a_t, o);
    const double abs_p[3] = {abs.x, abs.y, abs.z};
    const Vec3 view = apply(w.v, abs_p);
    const double view_p[3] = {view.x, view.y, view.z};
    const Vec3 back = apply(w.v_t, view_p);
    print_debug_message("INFO : (orig) text %d (%d), org (%f %f %f)\n", r, t, o[0], o[1], o[2]);
    print_debug_message("INFO : (orig) text %d (%d), orgAbs (%f %f %f)\n", r, t, abs.x, abs.y,
                        abs.z);
    print_debug_message("INFO : (orig) text %d (%d), org2D (View) (%f %f %f)\n", r, t, view.x,
                        view.y, view.z);
    print_debug_message("INFO : (orig) text %d (%d), orgAbs (back) (%f %f %f)\n", r, t, back.x,
                        back.y, back.z);
}

// Placement step 3: rows from the top-left corner of the extents, each row's texts one after the
// other from the first's offset to the text box edge.
void place_rows(const GCO_Dimension2* d, UF_DRF_draft_aid_text_info_s* texts,
                const Dim_Text_Order& o, const Placing& w)
{
    const double h = w.place.h;
    const double xmin = w.place.extents[0], ymax = w.place.extents[5];
    const double z = d->text[0]->origin.z + w.place.box_vector_z;
    print_debug_message("INFO : Nun Text = %d\n", o.ntexts);
    double running = 0;
    for (int r = 0; r < o.ntexts; ++r) {
        const int t = o.x_order[r];
        log_read_origin(r, t, texts[t].origin, w);
        double x_offset = 0;
        if (r == 0) {
            x_offset = o.box_offset[t];
        } else if (o.row_count > 1 && o.line_number[r - 1] != o.line_number[r]) {
            x_offset = o.box_offset[t];
            running = 0;
        }
        print_debug_message("INFO : xoffset for text %d (%d) = %f (cum_text_len = %f)\n", r, t,
                            x_offset, running);
        texts[t].origin[0] = xmin + x_offset + running;
        if (o.link[t] >= 0) running += texts[t].length + kTextGap * h + x_offset;
        const int row = o.line_number[r];
        texts[r].origin[1] = ymax - (h * row + (row - 1) * kRowSpacing * h);
        texts[r].origin[2] = z;
    }
    for (int r = 0; r < o.ntexts; ++r) {
        const int t = o.x_order[r];
        const double* p = texts[t].origin;
        const Vec3 abs = apply(w.v_t, p);
        print_debug_message("INFO : (after) text %d (%d), org (%f %f %f)\n", r, t, p[0], p[1],
                            p[2]);
        print_debug_message("INFO : (after) text %d (%d), orgAbs (%f %f %f)\n", r, t, abs.x, abs.y,
                            abs.z);
    }
}

// Placement step 5: down the y order, each text its distance below the base text as it now
// stands.
void apply_vertical_adjustment(UF_DRF_draft_aid_text_info_s* texts, const Dim_Text_Order& o,
                               const Placing& w)
{
    for (int r = 0; r < o.ntexts; ++r) {
        const int t = o.y_order[r];
        double* p = texts[t].origin;
        const double was[3] = {p[0], p[1], p[2]};
        p[1] = texts[w.base].origin[1] - w.adjust[t];
        print_debug_message("INFO : Orig (%f %f %f) => (after y_adj) text %d (%d), org (%f %f "
                            "%f)\n",
                            was[0], was[1], was[2], r, t, p[0], p[1], p[2]);
    }
}

// Placement steps 6 and 7: the basic tolerance box and the dual brackets onto the texts. A frame
// that cannot be moved has said why and stays where it was.
void move_frames(GCO_Dimension2* d, const UF_DRF_draft_aid_text_info_s* texts,
                 const Dim_Text_Order& o, const Dim_Text_Placement& place)
{
    if (place.basic_count > 0 && o.appended_text >= 0)
        reposition_basic_tol_lines(d, texts, o.ntexts, place.box_length, place.box_height,
                                   place.basic_count, place.basic_list);
    if ((o.same_row_dual != 0 || o.row_gap_dual != 0) && o.dual_text >= 0 &&
        place.dual_count == DUAL_BRACKET_LINES)
        reposition_dual_brackets(d, place.x_flip, place.y_flip, texts, o.dual_text,
                                 place.dual_count, place.dual_list);
}

} // namespace

void sort_desc_with_index(double* values, int* indices, int n)
{
    if (values == nullptr || indices == nullptr) return;
    for (int pass = 0; pass + 1 < n; ++pass) {
        bool swapped = false;
        for (int i = 0; i + 1 < n - pass; ++i) {
            if (values[i] < values[i + 1]) {
                std::swap(values[i], values[i + 1]);
                std::swap(indices[i], indices[i + 1]);
                swapped = true;
            }
        }
        if (!swapped) break;
    }
}

int order_dim_texts(const UF_DRF_draft_aid_text_info_s* texts, int ntexts, const double corner[3],
                    double h, Dim_Text_Order* order)
{
    if (order == nullptr || corner == nullptr || ntexts < 0 || (ntexts > 0 && texts == nullptr))
        return -1;
    *order = Dim_Text_Order{};
    if (ntexts == 0) return 0;
    start_order(texts, ntexts, corner, order);
    order_rows(texts, h, order);
    number_rows(texts, h, order);
    find_kinds(texts, order);
    return 0;
}

int place_reoriented_dim_texts(GCO_Dimension2* dimension2, UF_DRF_draft_aid_text_info_s* texts,
                               int ntexts, const Dim_Text_Order& order,
                               const Dim_Text_Placement& place)
{
    if (dimension2 == nullptr || ntexts < 0 || (ntexts > 0 && texts == nullptr) ||
        !order_fits(order, ntexts))
        return -1;
    if (ntexts > 0 &&
        (dimension2->ntext < 1 || dimension2->text == nullptr || dimension2->text[0] == nullptr))
        return -1; // no text record to take the depth from
    if (ntexts == 0) return 0;
    print_debug_message("INFO : Dim info text angle = %f\n", texts[0].angle);
    if (!place.extents_set) {
        print_debug_message("INFO : No dim extents - text origins kept\n");
        return 0;
    }
    Placing w{place, pmi_to_mat3(place.a_t), pmi_to_mat3(place.v), {}, -1, {}};
    for (int i = 0; i < 9; ++i) w.v_t.m[i % 3][i / 3] = place.v[i];
    vertical_adjustment(dimension2, texts, order, &w);
    place_rows(dimension2, texts, order, w);
    if (w.base >= 0) apply_vertical_adjustment(texts, order, w);
    move_frames(dimension2, texts, order, place);
    return 0;
}
