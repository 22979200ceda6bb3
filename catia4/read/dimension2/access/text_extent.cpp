/*
 * Estimates the box around a dimension's text from the gathered inputs. The wider of the two text
 * lines gives the width; the tallest of the side-by-side columns, plus room for the text above and
 * below, gives the height. Within a column the main and dual heights are added up, with spacing
 * for each.
 */
#include "catia4/read/dimension2/access/text_extent.h"

#include <vector>

#include "catia4/read/dimension2/access/dimension2_codes.h"
#include "runtime/settings.h"

namespace {

constexpr float STACK_FACTOR = 2.5f;
constexpr float SPACING_FACTOR = 0.05f;
constexpr float DEFAULT_SPACING_MM = 2.0f;
// The line heights of the text items use a factor of 3 for the same parts, so the two constants
// can't be merged without changing a result.
constexpr float ABOVE_BELOW = 2.0f;

float larger(float a, float b)
{
    return a > b ? a : b;
}

float value_stack(const Text_Inputs_V4& in, float C)
{
    const float* h = in.layout.value_height;
    const float m = in.sign_size;
    const int V = in.layout.value_count;
    if (in.type != ANN_CHAMFER) return in.dual ? h[0] + h[1] + 2 * C : h[0] + C;
    if (V == 1) return h[0] + C;
    if (V == 2 && in.dual) return h[0] + h[1] + 2 * C;
    if (V == 2) return larger(larger(h[0], h[1]), m) + C;
    // Four values form two rows, 0 with 2 and 1 with 3, each as tall as its tallest value or the
    // sign.
    return larger(larger(h[0], h[2]), m) + C + larger(larger(h[1], h[3]), m) + C;
}

} // namespace

void text_extent_of_v4(const Text_Inputs_V4& in, double* width, double* height)
{
    float C = in.sizes.spacing;
    // Two millimetres in model units.
    if (C == 0.0f)
        C = units_factor > 0 ? DEFAULT_SPACING_MM / static_cast<float>(units_factor)
                             : DEFAULT_SPACING_MM;
    std::vector<float> sw;
    float w1 = 0.0f, w2 = 0.0f;
    text_line_widths_v4(in, &w1, &w2, &sw);
    const float* t = in.layout.tolerance_height;
    float Ht = STACK_FACTOR * t[0] + SPACING_FACTOR * C;
    if (t[2] != 0.0f) Ht += STACK_FACTOR * t[2] + SPACING_FACTOR * C;
    float H = larger(value_stack(in, C), Ht);
    const Text_Parts_V4& p = in.parts;
    // An absent part adds no spacing; a prefix of 3.5 and a dual prefix of 2.5 with C = 1 make a
    // column of 8.
    auto side = [&](int kind) { return p[kind].height != 0.0f ? p[kind].height + C : 0.0f; };
    const float columns[] = {side(TEXT_PREFIX) + side(TEXT_DUAL_PREFIX), side(TEXT_EXTRA_BEFORE),
                             side(TEXT_AFTER) + side(TEXT_DUAL_AFTER), side(TEXT_EXTRA_SECOND),
                             side(TEXT_SUFFIX) + side(TEXT_DUAL_SUFFIX)};
    for (float c : columns) H = larger(H, c);
    *width = w1 > w2 ? w1 : w2;
    *height = H + ABOVE_BELOW * (p[TEXT_UPPER].height + p[TEXT_DUAL_UPPER].height +
                                 p[TEXT_LOWER].height + p[TEXT_DUAL_LOWER].height);
}

int value_text_extent_v4(int position, double* width, double* height)
{
    Text_Inputs_V4 in;
    const int status = gather_text_inputs_v4(position, &in);
    if (status != 0) return status;
    text_extent_of_v4(in, width, height);
    return ANN_OK;
}
