/*
 * Turns a dimension's values, tolerances and text parts into a flat list of items with one shared
 * character string, and measures its two text lines. The inputs must be gathered successfully
 * first; the block is then measured, and the main line's items are appended before the dual ones.
 * The layout keeps segments in groups, so a value or tolerance is found by counting the groups and
 * characters ahead of it. An item stores no offset into the string: its count and the order of
 * appending tie the two together.
 */
#include "catia4/read/dimension2/access/text_items.h"

#include <algorithm>

#include "catia4/read/dimension2/access/annotation_accessors.h"
#include "catia4/read/dimension2/access/annotation_queries.h"
#include "catia4/read/dimension2/access/dimension2_codes.h"

namespace {

constexpr float STACK_FACTOR = 2.5f;
constexpr float SPACING_FACTOR = 0.05f;
constexpr float ABOVE_BELOW = 3.0f;

float larger(float a, float b)
{
    return a > b ? a : b;
}

// The first index and count of the groups of value (or tolerance) k.
struct Run {
    int first = 0, count = 0;
    size_t chars_at = 0;
};
// Sums the groups before k to find its first segment, then the characters before that segment.
// With groups {3, 1} and chars {2, 1, 1, 4}, k = 1 gives first 3, count 1 and chars_at 4. k must
// be a valid index of groups.
Run run_of(const int* groups, const std::vector<int>& chars, int k)
{
    Run r;
    for (int i = 0; i < k; ++i) r.first += groups[i];
    for (int i = 0; i < r.first && i < static_cast<int>(chars.size()); ++i)
        r.chars_at += static_cast<size_t>(chars[i]);
    r.count = groups[k];
    return r;
}

float run_width(const Run& r, const std::vector<float>& widths)
{
    float w = 0.0f;
    for (int i = r.first; i < r.first + r.count && i < static_cast<int>(widths.size()); ++i)
        w += widths[i];
    return w;
}

bool chamfer_signed(const Text_Inputs_V4& in)
{
    const int V = in.layout.value_count;
    return in.type == ANN_CHAMFER && (V == 4 || (V == 2 && !in.dual));
}

// The value runs A1 and A2.
void value_runs(const Text_Inputs_V4& in, const std::vector<float>& widths, float* a1, float* a2)
{
    const Value_Text_Layout_V4& l = in.layout;
    const int V = l.value_count;
    auto w = [&](int k) { return run_width(run_of(l.value_groups, l.value_chars, k), widths); };
    const float start = chamfer_signed(in) ? 2 * SEPARATOR_FACTOR * in.sign_size : 0.0f;
    *a1 = start;
    *a2 = chamfer_signed(in) && V == 4 ? start : 0.0f;
    // Four values pair up by line, 0 and 2 on the main one, 1 and 3 on the dual one; two values
    // with dual take a line each, and without it both go on the main line.
    if (in.type == ANN_CHAMFER && V == 4) {
        *a1 += w(0) + w(2);
        *a2 += w(1) + w(3);
    } else if (in.type == ANN_CHAMFER && V == 2 && in.dual) {
        *a1 += w(0);
        *a2 += w(1);
    } else if (in.type == ANN_CHAMFER) {
        for (int k = 0; k < V; ++k) *a1 += w(k);
    } else {
        if (V > 0) *a1 += w(0);
        if (in.dual && V > 1) *a2 += w(1);
    }
}

// Upper and lower tolerance share one column, so the wider one alone sets its width: 5 and 6 take
// 6. A tolerance past the count is 0 wide.
float tolerance_column(const Text_Inputs_V4& in, int first)
{
    const Value_Text_Layout_V4& l = in.layout;
    auto w = [&](int j) {
        return j < l.tolerance_count
                   ? run_width(run_of(l.tolerance_groups, l.tolerance_chars, j), l.tolerance_widths)
                   : 0.0f;
    };
    const float a = w(first), b = w(first + 1);
    return a > b ? a : b;
}

} // namespace

void text_line_widths_v4(const Text_Inputs_V4& in, float* w1, float* w2, std::vector<float>* sw)
{
    const Value_Text_Layout_V4& l = in.layout;
    *sw = l.value_widths;
    // The sign's segment takes the sign size as its width, and this must be done before value_runs
    // adds the widths up. The first character tells whether a segment is the sign, so at has to
    // pass the characters of each segment to reach the next one's start.
    if (chamfer_signed(in)) {
        size_t at = 0;
        for (size_t i = 0; i < sw->size() && i < l.value_chars.size(); ++i) {
            if (at < l.value_string.size() &&
                static_cast<unsigned char>(l.value_string[at]) == CHAR_CHAMFER_SIGN)
                (*sw)[i] = in.sign_size;
            at += static_cast<size_t>(l.value_chars[i]);
        }
    }
    float a1 = 0.0f, a2 = 0.0f;
    value_runs(in, *sw, &a1, &a2);
    const Text_Parts_V4& p = in.parts;
    float W1 = p[TEXT_PREFIX].width + p[TEXT_EXTRA_BEFORE].width + a1 + p[TEXT_AFTER].width +
               tolerance_column(in, 0) + p[TEXT_EXTRA_SECOND].width + p[TEXT_SUFFIX].width;
    // The spacing is added once, even when both extra parts are there.
    if (p[TEXT_EXTRA_BEFORE].width > 0 || p[TEXT_EXTRA_SECOND].width > 0)
        W1 += in.sizes.part_spacing;
    *w1 = W1;
    *w2 = in.dual ? p[TEXT_DUAL_PREFIX].width + a2 + p[TEXT_DUAL_AFTER].width +
                        tolerance_column(in, 2) + p[TEXT_DUAL_SUFFIX].width
                  : 0.0f;
}

namespace {

// The main and dual value heights.
void value_heights(const Text_Inputs_V4& in, float* main, float* dual)
{
    const Value_Text_Layout_V4& l = in.layout;
    const float* h = l.value_height;
    const float m = in.sign_size;
    const int V = l.value_count;
    *dual = 0.0f;
    if (in.type == ANN_CHAMFER) {
        if (V == 2 && !in.dual) {
            *main = larger(larger(h[0], h[1]), m);
        } else if (V == 2) {
            *main = h[0], *dual = h[1];
        } else if (V == 4) {
            *main = larger(larger(h[0], h[2]), m);
            *dual = larger(larger(h[1], h[3]), m);
        } else {
            *main = h[0];
        }
        return;
    }
    *main = h[0] * (l.value_flag[0] == PRECISION_FRACTION ? STACK_FACTOR : 1.0f);
    if (in.dual) *dual = h[1] * (l.value_flag[1] == PRECISION_FRACTION ? STACK_FACTOR : 1.0f);
}

void line_heights(const Text_Inputs_V4& in, Dim_Text_Block_V4* b)
{
    const Value_Text_Layout_V4& l = in.layout;
    const float C = in.sizes.spacing;
    float main = 0.0f, dual = 0.0f;
    value_heights(in, &main, &dual);
    const float f0 = l.value_flag[0] == PRECISION_FRACTION ? STACK_FACTOR : 1.0f;
    const float f1 = l.value_flag[1] == PRECISION_FRACTION ? STACK_FACTOR : 1.0f;
    // A fraction value enlarges its tolerance stack too: tolerance height 2 and C = 1 give 5.05,
    // and 12.625 with the fraction factor.
    const float stack1 = (STACK_FACTOR * l.tolerance_height[0] + SPACING_FACTOR * C) * f0;
    const float stack2 =
        in.dual ? (STACK_FACTOR * l.tolerance_height[2] + SPACING_FACTOR * C) * f1 : 0.0f;
    float H1 = larger(main, stack1), H2 = larger(dual, stack2);
    const Text_Parts_V4& p = in.parts;
    H1 = larger(H1, p[TEXT_PREFIX].height);
    H2 = larger(H2, p[TEXT_DUAL_PREFIX].height);
    H1 = larger(larger(larger(H1, p[TEXT_EXTRA_BEFORE].height), p[TEXT_EXTRA_SECOND].height),
                p[TEXT_AFTER].height);
    H2 = larger(H2, p[TEXT_DUAL_AFTER].height);
    H1 = larger(H1, p[TEXT_SUFFIX].height);
    H2 = larger(H2, p[TEXT_DUAL_SUFFIX].height);
    b->h1 = H1 + ABOVE_BELOW * (p[TEXT_UPPER].height + p[TEXT_LOWER].height);
    b->h2 = H2 + ABOVE_BELOW * (p[TEXT_DUAL_UPPER].height + p[TEXT_DUAL_LOWER].height);
}

bool is_mark(unsigned char c)
{
    return c == CHAR_DEGREE || c == CHAR_MINUTE || c == CHAR_SECOND;
}

// Appends the segments of one value or tolerance run as items.
struct Item_Source {
    const std::vector<int>* chars;
    const std::vector<float>* widths;
    const std::string* string;
};

// The caller holds p, the fraction state, so that it carries from the upper tolerance into the
// lower. In a stacked run starting at 0, segments cycle through whole, numerator and denominator:
// 5, 1, 8 get base, base + PIECE_NUMERATOR and base + PIECE_DENOMINATOR, and p is back at 0.
void append_run(const Item_Source& s, const Run& r, int base, bool stacked, bool tolerance, int* p,
                int font, float height, Dim_Text_Block_V4* b)
{
    size_t at = r.chars_at;
    for (int i = r.first; i < r.first + r.count && i < static_cast<int>(s.chars->size()); ++i) {
        const int n = (*s.chars)[i];
        const unsigned char c = at < s.string->size() ? (*s.string)[at] : 0;
        // A mark is not a fraction piece, so it takes the plain base code even right after a lone
        // whole number.
        if (is_mark(c)) *p = 0;
        b->items.push_back(Dim_Text_Item_V4{base + *p, font, (*s.widths)[i], height, n});
        // Missing characters become blanks, so that the block's string still grows by exactly n
        // and later items keep their place.
        for (int k = 0; k < n; ++k)
            b->chars.push_back(at + k < s.string->size() ? (*s.string)[at + k] : ' ');
        at += static_cast<size_t>(n);
        if (!stacked) continue;
        // After a degree or minute mark a new whole number begins. A second mark does the same in
        // a tolerance, so that the next one, sharing p, starts afresh; in a value it goes through
        // the cycle instead.
        if (c == CHAR_DEGREE || c == CHAR_MINUTE || (tolerance && c == CHAR_SECOND))
            *p = 0;
        else
            *p = *p == 0 ? PIECE_NUMERATOR : (*p == PIECE_NUMERATOR ? PIECE_DENOMINATOR : 0);
    }
}

void append_part(const Text_Part_V4& part, int code, Dim_Text_Block_V4* b)
{
    // An empty part leaves no item. Otherwise part.chars has to hold part.count characters, or the
    // items after it would be matched with the wrong text.
    if (part.count <= 0) return;
    b->items.push_back(Dim_Text_Item_V4{code, part.font, part.width, part.height, part.count});
    b->chars += part.chars;
}

// Values of a chamfer shown on a line of their own code; the last piece, the
// sign, takes the sign's size as height.
void append_chamfer_value(const Text_Inputs_V4& in, const Item_Source& vs, int k, int code,
                          int sign_code, Dim_Text_Block_V4* b)
{
    const Value_Text_Layout_V4& l = in.layout;
    int p = 0;
    const size_t before = b->items.size();
    append_run(vs, run_of(l.value_groups, l.value_chars, k), code, false, false, &p, l.block_form,
               l.value_height[k], b);
    // An empty run adds nothing, and without this test the last item of an earlier run would be
    // relabelled as the sign.
    if (b->items.size() > before) {
        b->items.back().code = sign_code;
        b->items.back().height = in.sign_size;
    }
}

// The value k and the tolerances t and t + 1 of one line.
void append_line(const Text_Inputs_V4& in, const Item_Source& vs, const Item_Source& ts, int k,
                 int t, Dim_Text_Block_V4* b)
{
    const Value_Text_Layout_V4& l = in.layout;
    // The value's precision decides the stacking of its tolerances as well, and both tolerances
    // take the height stored at t.
    const bool stacked = l.value_flag[k] == PRECISION_FRACTION;
    int p = 0;
    if (k < l.value_count)
        append_run(vs, run_of(l.value_groups, l.value_chars, k), ITEM_VALUE, stacked, false, &p,
                   l.block_form, l.value_height[k], b);
    p = 0;
    for (int j = t; j < t + 2 && j < l.tolerance_count; ++j)
        append_run(ts, run_of(l.tolerance_groups, l.tolerance_chars, j),
                   j == t ? ITEM_UPPER_TOL : ITEM_LOWER_TOL, stacked, true, &p, l.block_form,
                   l.tolerance_height[t], b);
}

} // namespace

void build_text_block_v4(const Text_Inputs_V4& in, Dim_Text_Block_V4* b)
{
    *b = Dim_Text_Block_V4{};
    b->first_dual = NO_DUAL_ITEMS;
    std::vector<float> sw;
    float w1 = 0.0f, w2 = 0.0f;
    text_line_widths_v4(in, &w1, &w2, &sw);
    b->w1 = w1;
    b->w2 = w2;
    line_heights(in, b);
    const Value_Text_Layout_V4& l = in.layout;
    // The values use the adjusted widths in sw, so the sign's item agrees with w1 and w2. The
    // sources merely point at sw and the layout, which must outlive them.
    const Item_Source vs{&l.value_chars, &sw, &l.value_string};
    const Item_Source ts{&l.tolerance_chars, &l.tolerance_widths, &l.tolerance_string};
    const Text_Parts_V4& p = in.parts;
    append_line(in, vs, ts, 0, 0, b);
    const int main_parts[][2] = {{TEXT_EXTRA_BEFORE, ITEM_EXTRA}, {TEXT_EXTRA_SECOND, ITEM_EXTRA_2},
                                 {TEXT_PREFIX, ITEM_PREFIX},      {TEXT_SUFFIX, ITEM_SUFFIX},
                                 {TEXT_AFTER, ITEM_AFTER},        {TEXT_UPPER, ITEM_ABOVE},
                                 {TEXT_LOWER, ITEM_BELOW}};
    for (const auto& m : main_parts) append_part(p[m[0]], m[1], b);
    const int V = l.value_count;
    if (in.dual) {
        b->first_dual = static_cast<int>(b->items.size());
        append_line(in, vs, ts, 1, 2, b);
        const int dual_parts[][2] = {{TEXT_DUAL_PREFIX, ITEM_PREFIX},
                                     {TEXT_DUAL_SUFFIX, ITEM_SUFFIX},
                                     {TEXT_DUAL_AFTER, ITEM_AFTER},
                                     {TEXT_DUAL_UPPER, ITEM_ABOVE},
                                     {TEXT_DUAL_LOWER, ITEM_BELOW}};
        for (const auto& d : dual_parts) append_part(p[d[0]], d[1], b);
        // Values 2 and 3 come last, after first_dual, although value 2 counts in the main line's
        // width; their codes, not their position, show the line.
        if (V == 4) {
            append_chamfer_value(in, vs, 2, ITEM_CHAMFER_VALUE, ITEM_CHAMFER_SIGN, b);
            append_chamfer_value(in, vs, 3, ITEM_DUAL_CHAMFER_VALUE, ITEM_DUAL_CHAMFER_SIGN, b);
        }
    } else if (V == 2) {
        append_chamfer_value(in, vs, 1, ITEM_CHAMFER_VALUE, ITEM_CHAMFER_SIGN, b);
    }
}

// Each step takes its own tens off the status, so -2 from the text parts comes back as -22. The
// inputs are filled step by step and may be partly set on failure, so the callers keep them local
// and build only on 0.
int gather_text_inputs_v4(int position, Text_Inputs_V4* in)
{
    int status = value_text_layout_v4(position, &in->layout);
    if (status != 0) return status - STEP_1;
    status = dr_cat_dim_text_part_strings_v4(position, &in->parts);
    if (status != 0) return status - STEP_2;
    status = get_value_text_sizes_v4(position, &in->sizes);
    if (status != 0) return status - STEP_3;
    status = annotation_dual_mode_v4(position, &in->dual);
    if (status != 0) return status - STEP_4;
    int sub_type = 0;
    status = annotation_type_v4(position, &in->type, &sub_type);
    if (status != 0) return status - STEP_5;
    dr_cat_dim_chamfer_sign_size_v4(position, &in->sign_size);
    return ANN_OK;
}

// The block is left untouched when gathering fails.
int get_dim_text_block_v4(int position, Dim_Text_Block_V4* block)
{
    Text_Inputs_V4 in;
    const int status = gather_text_inputs_v4(position, &in);
    if (status != 0) return status;
    build_text_block_v4(in, block);
    return ANN_OK;
}
