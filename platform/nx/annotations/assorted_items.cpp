// The annotation data of an assorted parts dimension or drafting aid: the pieces it was made
// from, as given, in the walk's order (lines, arcs, texts, arrows).
#include "platform/nx/annotations/annotation_items.h"
#include "platform/nx/nx_uf_drafting_objects.h"

#include <algorithm>

namespace nx {
namespace {

constexpr double two_pi = 2 * 3.141592653589793;

void add_lines(const Drafting_Object& d, std::vector<Ann_Item>* items)
{
    size_t at = 0;
    for (const int segments : d.line_segments) {
        const size_t values = static_cast<size_t>(segments) * NX_ASSORT_SEGMENT_VALUES;
        // A line entry without its segments' values (a damaged record) ends the lines.
        if (segments < 1 || at + values > d.lines.size()) {
            if (segments == 0) continue;
            return;
        }
        Ann_Item i;
        i.type = NX_ANN_TYPE_LINE;
        i.form = NX_ANN_LINE_DIMENSION;
        i.segments = segments;
        i.origin[0] = d.lines[at], i.origin[1] = d.lines[at + 1];
        i.end[0] = d.lines[at + 2], i.end[1] = d.lines[at + 3];
        i.pieces.assign(d.lines.begin() + static_cast<long>(at),
                        d.lines.begin() + static_cast<long>(at + values));
        items->push_back(std::move(i));
        at += values;
    }
}

void add_arcs(const Drafting_Object& d, std::vector<Ann_Item>* items)
{
    const size_t n = d.arcs.size() / NX_ASSORT_ARC_VALUES;
    for (size_t k = 0; k < n; ++k) {
        const double* a = d.arcs.data() + k * NX_ASSORT_ARC_VALUES;
        Ann_Item i;
        i.type = NX_ANN_TYPE_ARC;
        i.form = NX_ANN_FORM_DIMENSION_ARC;
        i.origin[0] = a[0], i.origin[1] = a[1];
        i.radius_angle = a[2];
        // Counter-clockwise from its start: an end given below the start lies a turn on.
        i.arc_start = a[3];
        i.arc_end = a[4] < a[3] ? a[4] + two_pi : a[4];
        items->push_back(i);
    }
}

void add_texts(const Drafting_Object& d, std::vector<Ann_Item>* items)
{
    const size_t n = std::min(d.strings.size(), d.text_positions.size() / NX_ASSORT_TEXT_VALUES);
    for (size_t k = 0; k < n; ++k) {
        Ann_Item i;
        i.type = NX_ANN_TYPE_TEXT;
        i.form = NX_ANN_FORM_NOTE_TEXT;
        i.origin[0] = d.text_positions[k * NX_ASSORT_TEXT_VALUES];
        i.origin[1] = d.text_positions[k * NX_ASSORT_TEXT_VALUES + 1];
        i.lines = {d.strings[k]};
        items->push_back(std::move(i));
    }
}

void add_arrows(const Drafting_Object& d, std::vector<Ann_Item>* items)
{
    const size_t n = std::min(d.arrow_types.size(), d.arrows.size() / NX_ASSORT_ARROW_VALUES);
    for (size_t k = 0; k < n; ++k) {
        const double* a = d.arrows.data() + k * NX_ASSORT_ARROW_VALUES;
        const int type = d.arrow_types[k];
        Ann_Item i;
        i.type = NX_ANN_TYPE_ARROW;
        i.form =
            type >= NX_ARROWHEAD_CLOSED && type <= NX_ARROWHEAD_FILLED ? type : NX_ARROWHEAD_CLOSED;
        i.origin[0] = a[0], i.origin[1] = a[1];
        i.radius_angle = a[2];
        i.arrow_number = static_cast<int>(k) + 1;
        items->push_back(i);
    }
}

} // namespace

std::vector<Ann_Item> assorted_items(const Object& object)
{
    std::vector<Ann_Item> items;
    if (!object.drafting.assorted) return items;
    add_lines(object.drafting, &items);
    add_arcs(object.drafting, &items);
    add_texts(object.drafting, &items);
    add_arrows(object.drafting, &items);
    return items;
}

} // namespace nx
