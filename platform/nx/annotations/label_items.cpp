// The annotation data of a label or GD&T symbol: its leader, its rows and the arrow at the
// leader's end.
#include "platform/nx/annotations/annotation_items.h"
#include "platform/nx/nx_uf_drafting_objects.h"

#include <algorithm>
#include <cmath>

namespace nx {
namespace {

// Leaders shorter than this draw nothing and give no direction.
constexpr double no_length = 1e-9;

// The type of the first arrowhead its preferences give (closed outside the types).
int first_arrowhead(const Object& object)
{
    const std::vector<int>& integers = dimension_integers(object);
    const size_t at = static_cast<size_t>(NX_MPI_ARROWHEAD_1 - 1);
    const int type = at < integers.size() ? integers[at] : NX_ARROWHEAD_CLOSED;
    return type >= NX_ARROWHEAD_CLOSED && type <= NX_ARROWHEAD_FILLED ? type : NX_ARROWHEAD_CLOSED;
}

} // namespace

std::vector<Ann_Item> label_items(const Object& object)
{
    std::vector<Ann_Item> items;
    const Label_Kept& k = object.drafting.label;
    if (!k.made) return items;
    const double dx = k.origin[0] - k.model_position[0], dy = k.origin[1] - k.model_position[1];
    const bool leader = std::hypot(dx, dy) > no_length;
    if (leader) {
        Ann_Item line;
        line.type = NX_ANN_TYPE_LINE;
        line.form = NX_ANN_LINE_LEADER;
        line.origin[0] = k.model_position[0], line.origin[1] = k.model_position[1];
        line.end[0] = k.origin[0], line.end[1] = k.origin[1];
        items.push_back(line);
    }
    Ann_Item text;
    text.type = NX_ANN_TYPE_TEXT;
    text.form = NX_ANN_FORM_NOTE_TEXT;
    text.segments = static_cast<int>(k.rows.size());
    std::copy_n(k.origin, 3, text.origin);
    text.lines = k.rows;
    items.push_back(std::move(text));
    if (leader) {
        Ann_Item arrow;
        arrow.type = NX_ANN_TYPE_ARROW;
        arrow.form = first_arrowhead(object);
        arrow.origin[0] = k.model_position[0], arrow.origin[1] = k.model_position[1];
        // It points from the text along the leader to its end.
        arrow.radius_angle = std::atan2(-dy, -dx);
        arrow.arrow_number = 1;
        items.push_back(arrow);
    }
    return items;
}

} // namespace nx
