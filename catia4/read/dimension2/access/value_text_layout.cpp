/*
 * Lays out a dimension's value and tolerance texts as character groups. value_text_layout_v4
 * gathers the shared numbers into a Context, then formats the values and after them the
 * tolerances, appending to one string and to parallel lists of group sizes. A consumer cuts the
 * string by walking the group counts in order, so whatever adds a character must also be counted
 * in a group. The first failure ends the work and leaves the earlier groups in place.
 */
#include "catia4/read/dimension2/access/value_text_layout.h"

#include <cstdlib>
#include <cstring>

#include "catia4/read/dimension2/access/annotation_accessors.h"
#include "catia4/read/dimension2/access/annotation_queries.h"
#include "catia4/read/dimension2/access/annotation_subrecords.h"
#include "catia4/read/dimension2/access/description_accessors.h"
#include "catia4/read/dimension2/access/dimension2_codes.h"
#include "catia4/read/dimension2/access/value_formatting.h"
#include "catia4/read/dimension2/access/value_sign.h"

namespace {

constexpr float TOLERANCE_HEIGHT = 0.7f;
constexpr int SIGN_ALWAYS = 2; // a sign rule of 2 leaves a same-direction value unsigned
constexpr int DIRECTION_OPPOSITE = 1, DIRECTION_SAME = 2;

// One formatted text with its groups.
struct Formatted {
    int count = 0;
    int widths[VALUE_FIELDS_MAX] = {};
    char* text = nullptr;
    // The formatters return a malloc buffer, and freeing it here covers the early returns of the
    // layout functions.
    ~Formatted() { std::free(text); }
};

// What every value and tolerance of one layout shares.
struct Context {
    int position = 0;
    int type = 0;
    int dual = 0;
    float base_height = 0.0f;
    Annotation_Values_V4 v;
};

int format(const Context& c, int i, double x, int mark, Formatted* f)
{
    // A chamfer can mix lengths and an angle, so the choice is made for each value by its own
    // format. Both formatters share one signature, which lets a single pointer serve.
    const bool angle =
        c.type == ANN_ANGULAR || (c.type == ANN_CHAMFER && format_is_angle(c.v.format[i]));
    auto fn = angle ? format_angle_text_v4 : format_value_text_v4;
    return fn(x, c.v.format[i], c.v.mode[i], c.v.precision[i], mark, &f->count, f->widths,
              &f->text);
}

// The sign a chained value carries: 0 none, else '-' or '+'.
char chain_sign(const Context& c)
{
    if (c.type != ANN_DISTANCE && c.type != ANN_ANGULAR) return 0;
    int linked = 0;
    Link_Params_V4 p;
    // A dimension that is not linked, a failed query or a sign rule of 1 or less means no sign;
    // the value is still laid out.
    if (annotation_is_linked_v4(c.position, &linked) != 0 || !linked ||
        linked_dimension_params_v4(c.position, &p) != 0 || p.sign_rule <= 1)
        return 0;
    int direction = 0;
    if (linked_dimension_direction_v4(c.position, &direction) != 0) return 0;
    // Under rule 2 just the opposite direction is marked, with '-'; a higher rule also gives the
    // same direction a '+'.
    if (p.sign_rule == SIGN_ALWAYS && direction == DIRECTION_SAME) return 0;
    return direction == DIRECTION_OPPOSITE ? '-' : '+';
}

int value_mark(const Context& c, int i)
{
    if (c.type != ANN_CHAMFER) return i == 0 ? c.v.mark : c.v.dual_mark;
    // Of four chamfer values the last two are the dual ones; of two, the second is dual only when
    // the dual mode is on. Two values without it are both main values and share the main mark.
    const bool dual_value =
        (c.v.count == 4 && (i == 2 || i == 3)) || (c.v.count == 2 && c.dual && i == 1);
    return dual_value ? c.v.dual_mark : c.v.mark;
}

// Appends count characters of text (blanks past its end).
void append_chars(std::string* to, const char* text, int count)
{
    const int length = static_cast<int>(std::strlen(text));
    // Padding keeps the string as long as its groups claim, even when the text is shorter than its
    // widths.
    for (int k = 0; k < count; ++k) to->push_back(k < length ? text[k] : ' ');
}

void add_group(Value_Text_Layout_V4* l, int n, float height, bool tolerance)
{
    (tolerance ? l->tolerance_chars : l->value_chars).push_back(n);
    (tolerance ? l->tolerance_widths : l->value_widths).push_back(group_width_v4(n, height));
}

// The groups of value i appended to the layout; 0 or the formatting status - 40.
int lay_out_value(const Context& c, int i, bool separator_after, Value_Text_Layout_V4* l)
{
    const float h = c.v.height[i] * c.base_height;
    l->value_height[i] = h;
    l->value_flag[i] = c.v.mode[i];
    Formatted f;
    const int status = format(c, i, c.v.value[i], value_mark(c, i), &f);
    if (status != 0) return status - STEP_4;
    const char sign = chain_sign(c);
    // A minus the formatter put in front is not in its widths: the first
    // group takes it, so that the string and the groups stay in step.
    const bool minus = f.text[0] == '-';
    int groups = 0, total = 0;
    for (int g = 0; g < f.count; ++g) {
        // The empty field that starts a fraction gets no group here, so the sign goes to the first
        // group that has characters.
        if (f.widths[g] == 0) continue;
        // Text "238" with widths 0, 1, 1, 1 and a '-' from the chain gives groups of 2, 1 and 1
        // for the string "-238".
        const int n = f.widths[g] + (groups == 0 ? (sign != 0) + minus : 0);
        add_group(l, n, h, false);
        total += f.widths[g];
        ++groups;
    }
    if (sign != 0) l->value_string.push_back(sign);
    append_chars(&l->value_string, f.text, total + (minus ? 1 : 0));
    if (separator_after) {
        // The chamfer sign is a group of its own, one character at the value's height, and counts
        // in value_groups.
        add_group(l, 1, h, false);
        l->value_string.push_back(static_cast<char>(CHAR_CHAMFER_SIGN));
        ++groups;
    }
    l->value_groups[i] = groups;
    return ANN_OK;
}

int lay_out_tolerance(const Context& c, int j, Value_Text_Layout_V4* l)
{
    const int i = j / 2; // texts 0 and 1 belong to the first value, 2 and 3 to the second
    const float h = TOLERANCE_HEIGHT * c.v.height[i] * c.base_height;
    l->tolerance_height[j] = h;
    Formatted f;
    const double t = j % 2 == 0 ? c.v.upper[i] : c.v.lower[i];
    const int status = format(c, i, t, i == 0 ? c.v.mark : c.v.dual_mark, &f);
    if (status != 0) return status - STEP_4;
    int groups = 0, g_sum = 0;
    for (int g = 0; g < f.count; ++g) {
        // Unlike in a value, an empty first field is kept and becomes a group for the sign alone:
        // 3/8 as an upper tolerance is "+38" in groups 1, 1, 1.
        if (f.widths[g] == 0 && g != 0) continue;
        add_group(l, f.widths[g] + (groups == 0 ? 1 : 0), h, true);
        g_sum += f.widths[g];
        ++groups;
    }
    l->tolerance_groups[j] = groups;
    // An upper tolerance shows its "+"; a lower one the first g + 1 characters,
    // where the formatter's minus (or a blank) takes the extra place.
    if (j % 2 == 0) {
        l->tolerance_string.push_back('+');
        append_chars(&l->tolerance_string, f.text, g_sum);
    } else {
        append_chars(&l->tolerance_string, f.text, g_sum + 1);
    }
    return ANN_OK;
}

int gather(int position, const Ann_Subrecord& texts, Context* c)
{
    c->position = position;
    // The height is stored once as a base; values and tolerances multiply it by their own factor.
    if (!texts.f32(TEXTS_HEIGHT_AT, &c->base_height)) return ANN_UNREADABLE;
    int status = annotation_values_v4(position, &c->v);
    if (status != 0) return status - STEP_1;
    int sub_type = 0;
    status = annotation_type_v4(position, &c->type, &sub_type);
    if (status != 0) return status - STEP_2;
    status = annotation_dual_mode_v4(position, &c->dual);
    if (status != 0) return status - STEP_3;
    return ANN_OK;
}

} // namespace

float group_width_v4(int n, float height)
{
    const float width = static_cast<float>(CHAR_WIDTH_FACTOR) * height;
    const float gap = static_cast<float>(CHAR_GAP_FACTOR) * height;
    // A gap stands between characters, not after the last: 2 characters at height 7 give 2 * 5.1 +
    // 1.4 = 11.6.
    return static_cast<float>(n) * width + static_cast<float>(n - 1) * gap;
}

int value_text_layout_v4(int position, Value_Text_Layout_V4* l)
{
    *l = Value_Text_Layout_V4{};
    Ann_Subrecord texts(position, ANN_SUB_TEXTS);
    if (!texts.ok()) return ANN_UNREADABLE;
    Context c;
    int status = gather(position, texts, &c);
    if (status != 0) return status;
    l->block_form = c.v.font;
    const int nv = c.v.count;
    const bool chamfer = c.type == ANN_CHAMFER;
    // Four chamfer values put the sign after the third and the fourth, two without a dual after
    // the second; two with a dual get none.
    const bool pending = chamfer && (nv == 4 || (nv == 2 && !c.dual));
    // Set before the loop, so after a failure it can be larger than the number of values that have
    // groups.
    l->value_count = nv;
    for (int i = 0; i < nv && status == 0; ++i) {
        const bool third_of_four = chamfer && nv == 4 && i == 2;
        const bool last = pending && i == nv - 1;
        status = lay_out_value(c, i, third_of_four || last, l);
    }
    l->tolerance_count = c.v.tolerance_count;
    // The status carries over from the values, so a value that failed also skips the tolerances.
    for (int j = 0; j < c.v.tolerance_count && status == 0; ++j)
        status = lay_out_tolerance(c, j, l);
    return status;
}
