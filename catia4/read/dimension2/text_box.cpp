/*
 * Computes the box around chosen text items by growing it item by item. text_part_box_v4 either
 * asks for the whole text's box or reads all items and passes them to text_box_of_items_v4. There
 * a Walk holds two opposite corners: a first value or fraction places them, and later items push
 * them outwards along the text or its normal. Tolerance and fraction pieces are only gathered on
 * the way and appended as columns at the end. The result therefore depends on the order of the
 * items.
 */
#include "catia4/read/dimension2/text_box.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "catia4/read/dimension2/access/annotation_queries.h"
#include "catia4/read/dimension2/access/dim_descriptor.h"
#include "catia4/read/dimension2/access/dimension2_codes.h"
#include "catia4/read/dimension2/dim_text_query.h"
#include "catia4/read/dimension2/member_readers.h"

namespace {

constexpr double STACK_FACTOR = 1.25; // fraction and tolerance pieces stacked
constexpr double ABOVE_FACTOR = 3.0;  // texts above and below
constexpr int SCOPE_WHOLE_A = 5, SCOPE_WHOLE_B = 6;
constexpr int SIZES_FAILED = 1 - STEP_4;

struct V2 {
    double x = 0.0, y = 0.0;
};
V2 operator+(V2 a, V2 b)
{
    return {a.x + b.x, a.y + b.y};
}
V2 operator-(V2 a, V2 b)
{
    return {a.x - b.x, a.y - b.y};
}
V2 operator*(double k, V2 a)
{
    return {k * a.x, k * a.y};
}

bool in(int code, int lo, int hi)
{
    return code >= lo && code <= hi;
}

// Decides which codes a scope leaves out. The plain value goes only in scope 4, chamfer values in
// 1 to 3 and chamfer signs in 1 to 4; scopes 5 and 6 drop nothing. The range tests rely on the
// numeric order of the item codes, so a new code inside a range is dropped with it.
bool excluded(int code, int scope)
{
    if (code == ITEM_VALUE) return scope == 4;
    if (in(code, 2, 5) || code == ITEM_AFTER || code == ITEM_EXTRA_2 || in(code, 402, 405) ||
        in(code, 502, 505))
        return scope == 1 || scope == 4;
    if (in(code, ITEM_PREFIX, ITEM_BELOW)) return scope == 1 || scope == 2 || scope == 4;
    if (code == ITEM_CHAMFER_VALUE || code == ITEM_DUAL_CHAMFER_VALUE) return in(scope, 1, 3);
    if (code == ITEM_CHAMFER_SIGN || code == ITEM_DUAL_CHAMFER_SIGN) return in(scope, 1, 4);
    return false;
}

// A selection other than 0, 3 or 4 takes no item.
bool taken(const Text_Box_Item_V4& item, int scope, int selection)
{
    const bool selected = selection == BOX_ALL_ITEMS ||
                          (selection == BOX_MAIN_LINE && item.group == 0) ||
                          (selection == BOX_DUAL_LINE && item.group == 1);
    return selected && !excluded(item.code, scope);
}

// T is the top right corner and B the bottom left, d the text direction and n its normal. W must
// always match the distance from B to T along d. Hc is the height with the texts above and below,
// Hm that of the line alone, which the columns are compared with. A is the index of the last
// numerator, -1 for none. The first four members are initialised by position, so they must stay
// first and in this order.
struct Walk {
    const std::vector<Text_Box_Item_V4>& items;
    V2 d, n;
    double s2;
    V2 T{}, B{};
    double W = 0, Hc = 0, Hm = 0;
    int A = -1;
    double Uw = 0, Uh = 0, Lw = 0, Lh = 0, Fw = 0, Fw2 = 0, Fh = 0, Fs = 0;
    bool placed = false;
};

V2 centre_of(const Text_Box_Item_V4& i)
{
    return {i.centre[0], i.centre[1]};
}

void place_alone(Walk& k, const Text_Box_Item_V4& i)
{
    const V2 c = centre_of(i);
    k.T = c + (i.width / 2) * k.d + (i.height / 2) * k.n;
    k.B = c - (i.width / 2) * k.d - (i.height / 2) * k.n;
    k.W = i.width;
    k.Hc = k.Hm = i.height;
    k.placed = true;
}

// Before the box is placed only a value places it; a denominator places it
// from its numerator, or alone when no numerator came before it.
void place(Walk& k, const Text_Box_Item_V4& i, int index)
{
    switch (i.code) {
    case ITEM_VALUE:
    case ITEM_CHAMFER_VALUE:
    case ITEM_DUAL_CHAMFER_VALUE: place_alone(k, i); break;
    case ITEM_NUMERATOR: k.A = index; break;
    case ITEM_DENOMINATOR: {
        if (k.A < 0) {
            place_alone(k, i);
            break;
        }
        const Text_Box_Item_V4& a = k.items[static_cast<size_t>(k.A)];
        // The top comes from the numerator's centre and the bottom from the denominator's, while
        // the width is the denominator's alone. Heights 4 and 4 give a line height of 1.25 * 8 =
        // 10.
        k.T = centre_of(a) + (i.width / 2) * k.d + (a.height / 2) * k.n;
        k.B = centre_of(i) - (i.width / 2) * k.d - (i.height / 2) * k.n;
        k.W = i.width;
        k.Hc = k.Hm = STACK_FACTOR * a.height + STACK_FACTOR * i.height;
        k.placed = true;
        break;
    }
    default: break;
    }
}

// Items along the line: the width grows, the line may grow taller.
bool along(Walk& k, const Text_Box_Item_V4& i)
{
    const double w = i.width, h = i.height;
    double e = w;
    switch (i.code) {
    case ITEM_VALUE:
    case ITEM_SUFFIX:
    case ITEM_AFTER:
    case ITEM_CHAMFER_VALUE:
    case ITEM_DUAL_CHAMFER_VALUE: k.T = k.T + w * k.d; break;
    case ITEM_PREFIX: k.B = k.B - w * k.d; break;
    case ITEM_EXTRA:
        // The part spacing belongs to the width, so it goes into both the corner and W.
        e = w + k.s2;
        k.B = k.B - e * k.d;
        break;
    case ITEM_EXTRA_2:
        e = w + k.s2;
        k.T = k.T + e * k.d;
        break;
    case ITEM_CHAMFER_SIGN:
    case ITEM_DUAL_CHAMFER_SIGN:
        e = (1 + 2 * static_cast<double>(SEPARATOR_FACTOR)) * w;
        k.T = k.T + e * k.d;
        break;
    default: return false;
    }
    k.W += e;
    k.Hm = std::max(k.Hm, h);
    if (h > k.Hc) {
        // Half the excess goes to each side, which keeps the line centred: from height 4 to 6,
        // each corner moves by 1.
        const double xh = (h - k.Hc) / 2;
        k.T = k.T + xh * k.n;
        k.B = k.B - xh * k.n;
        k.Hc = h;
    }
    return true;
}

// Items above or below, and the pieces of tolerance and fraction columns.
void stacked(Walk& k, const Text_Box_Item_V4& i, int index)
{
    const double w = i.width, h = i.height;
    const int c = i.code;
    if (c == ITEM_ABOVE || c == ITEM_BELOW) {
        // Only Hc grows, not Hm. A text of height 3 pushes its own side out by 9 and leaves the
        // other side in place.
        k.Hc += ABOVE_FACTOR * h;
        if (c == ITEM_ABOVE)
            k.T = k.T + ABOVE_FACTOR * h * k.n;
        else
            k.B = k.B - ABOVE_FACTOR * h * k.n;
        if (w > k.W) {
            const double xw = (w - k.W) / 2;
            k.B = k.B - xw * k.d;
            k.T = k.T + xw * k.d;
            k.W = w;
        }
    } else if (c == ITEM_UPPER_TOL || c == ITEM_UPPER_TOL_2) {
        // Pieces of one tolerance row stand side by side: widths add up, the tallest gives the
        // height.
        k.Uw += w, k.Uh = std::max(k.Uh, h);
    } else if (c == ITEM_LOWER_TOL || c == ITEM_LOWER_TOL_2) {
        k.Lw += w, k.Lh = std::max(k.Lh, h);
    } else if (c == ITEM_NUMERATOR) {
        k.A = index;
    } else if (c == 402 || c == 404) {
        // Codes 402 and 404 start the sum afresh, the later pieces add to it: four pieces of
        // height 2 bring Fs to 2.5, 5, 7.5 and 10.
        k.Fs = STACK_FACTOR * h;
    } else if (c == 403 || c == 405) {
        k.Fs += STACK_FACTOR * h;
    } else if (c == ITEM_DENOMINATOR) {
        const double ha = k.A >= 0 ? k.items[static_cast<size_t>(k.A)].height : 0.0;
        k.Fw = w;
        k.Fh = STACK_FACTOR * ha + STACK_FACTOR * h;
    } else if (c == 502 || c == 504) {
        k.Fs += STACK_FACTOR * h;
        k.Fw2 = w;
    } else if (c == 503 || c == 505) {
        k.Fw2 = std::max(k.Fw2, w);
        k.Fs += STACK_FACTOR * h;
    }
}

// A column after the line: centred on the line's height when taller, then appended.
void column(Walk& k, double width, double height)
{
    // With Hm 4 and a column height of 10, T and B each move out by 3.
    if (height > k.Hm) {
        const double grow = (height - k.Hm) / 2;
        k.T = k.T + grow * k.n;
        k.B = k.B - grow * k.n;
    }
    k.T = k.T + width * k.d;
    k.W += width;
}

void corners(V2 T, V2 B, double W, V2 d, Text_Box_V4* out)
{
    // The two missing corners follow from W, so a wrong W would skew the box even with T and B
    // right.
    const V2 tl = T - W * d, br = B + W * d;
    const V2 c[4] = {tl, B, br, T};
    for (int i = 0; i < 4; ++i) out->box[2 * i] = c[i].x, out->box[2 * i + 1] = c[i].y;
    out->centre[0] = (tl.x + br.x) / 2;
    out->centre[1] = (B.y + T.y) / 2;
    out->direction[0] = d.x;
    out->direction[1] = d.y;
}

} // namespace

void text_box_of_items_v4(const std::vector<Text_Box_Item_V4>& items, double part_spacing,
                          int scope, int selection, Text_Box_V4* out)
{
    // The first item gives the direction even when scope or selection leaves it out.
    const double theta = items.empty() ? 0.0 : items.front().angle * PI_V4 / 180.0;
    Walk k{items,
           {std::cos(theta), std::sin(theta)},
           {-std::sin(theta), std::cos(theta)},
           part_spacing};
    for (size_t j = 0; j < items.size(); ++j) {
        const Text_Box_Item_V4& i = items[j];
        if (!taken(i, scope, selection)) continue;
        if (!k.placed) {
            place(k, i, static_cast<int>(j));
            continue;
        }
        if (!along(k, i)) stacked(k, i, static_cast<int>(j));
    }
    // The two rows share one column, as wide as the wider: rows 6 and 8 wide and both 2 high give
    // 8 by 5. The fraction column comes after it, further along the line.
    if (k.Uw > 0) column(k, std::max(k.Uw, k.Lw), STACK_FACTOR * (k.Uh + k.Lh));
    if (k.Fw > 0 || k.Fw2 > 0) column(k, k.Fw + k.Fw2, std::max(k.Fh, k.Fs));
    corners(k.T, k.B, k.W, k.d, out);
}

namespace {

// The whole text's box comes with its second and fourth corners exchanged.
int whole_text_box(int position, Text_Box_V4* out)
{
    const int status = text_mask_box_v4(position, out->direction, out->box);
    std::swap(out->box[2], out->box[6]);
    std::swap(out->box[3], out->box[7]);
    // x is taken from one diagonal and y from the other, as in corners(); in a rectangle both have
    // the same middle.
    out->centre[0] = (out->box[0] + out->box[4]) / 2;
    out->centre[1] = (out->box[3] + out->box[7]) / 2;
    return status == 0 ? ANN_OK : status - STEP_5;
}

int read_items(int position, std::vector<Text_Box_Item_V4>* items)
{
    int count = 0;
    int status = annotation_text_count_v4(position, &count);
    if (status != 0) return status - STEP_2;
    try {
        // A negative count gives an empty list, and a failed allocation becomes a status instead
        // of an exception.
        items->resize(static_cast<size_t>(std::max(count, 0)));
    } catch (const std::bad_alloc&) {
        return ANN_NO_MEMORY;
    }
    for (int n = 1; n <= count; ++n) {
        Ann_Text_V4 t;
        int group = 0;
        status = get_dim_text_v4(position, n, &t, &group);
        if (status != 0) return status - STEP_3;
        // Texts count from 1 and slots from 0; the order is kept because the walk depends on it.
        Text_Box_Item_V4& i = (*items)[static_cast<size_t>(n - 1)];
        i.code = t.kind;
        i.group = group;
        i.width = t.sizes[0];
        i.height = t.sizes[1];
        i.centre[0] = t.position[0];
        i.centre[1] = t.position[1];
        i.angle = t.sizes[4];
    }
    return ANN_OK;
}

} // namespace

int text_part_box_v4(int position, int scope, int selection, Text_Box_V4* out)
{
    *out = Text_Box_V4{};
    // Scopes 5 and 6 mean the whole text only with selection 0; with 3 or 4 the items of that line
    // are still walked.
    if (selection == BOX_WHOLE_TEXT ||
        (selection == BOX_ALL_ITEMS && (scope == SCOPE_WHOLE_A || scope == SCOPE_WHOLE_B)))
        return whole_text_box(position, out);
    std::vector<Text_Box_Item_V4> items;
    const int status = read_items(position, &items);
    if (status != 0) return status;
    Text_Sizes_V4 sizes;
    if (get_value_text_sizes_v4(position, &sizes) != 0) return SIZES_FAILED;
    text_box_of_items_v4(items, sizes.part_spacing, scope, selection, out);
    return ANN_OK;
}
