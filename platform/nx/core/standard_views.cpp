/*
 * Gives a new part its model views and first layout, and maps former view names to present ones.
 * add_standard_views makes one view object per table row, remembers the one named
 * NX_NEW_PART_WORK_VIEW, then ties the layout and the part's work view settings to it. Objects
 * made before a failure stay in the part.
 */
#include "platform/nx/core/standard_views.h"

#include "platform/nx/core/part_settings.h"
#include "platform/nx/nx_types.h"

#include <cstring>

namespace nx {
namespace {

// A view's name, X axis and Y axis (made unit by view_matrix_from_axes).
struct Standard_View {
    const char* name;
    double x[3];
    double y[3];
};
// The viewing direction is X cross Y: for the Isometric (-1, 1, 0) x (-1, -1, 2) = (2, 2, 2),
// along (1, 1, 1). Keep the two axes at right angles when adding a row.
constexpr Standard_View standard_views[] = {
    {"Back", {-1, 0, 0}, {0, 0, 1}},          {"Bottom", {1, 0, 0}, {0, -1, 0}},
    {"Front", {1, 0, 0}, {0, 0, 1}},          {"Left", {0, -1, 0}, {0, 0, 1}},
    {"Right", {0, 1, 0}, {0, 0, 1}},          {"Top", {1, 0, 0}, {0, 1, 0}},
    {"Isometric", {-1, 1, 0}, {-1, -1, 2}},   // looking from (1, 1, 1)
    {"Trimetric", {-2, 1, 0}, {-1.5, -3, 5}}, // looking from (1, 2, 1.5)
};

// Former names of standard views and the views they stand for.
constexpr const char* former_names[][2] = {{"TFR-ISO", "Isometric"}, {"TFR-TRI", "Trimetric"}};

} // namespace

const char* standard_view_of_former_name(const std::string& name)
{
    for (const auto& f : former_names)
        if (name == f[0]) return f[1];
    return nullptr;
}

int add_standard_views(Store& store, Part& part)
{
    Object* work = nullptr;
    for (const Standard_View& v : standard_views) {
        Object* o = add_object(store, part, UF_view_type, NX_view_subtype);
        if (o == nullptr) return NX_status_tags_exhausted;
        o->name = v.name;
        o->view_type = NX_VIEW_TYPE_MODELING;
        view_matrix_from_axes(v.x, v.y, o->view_state.matrix);
        // The same nine numbers are kept twice, in the view state and in the object's values.
        o->values.assign(o->view_state.matrix, o->view_state.matrix + 9);
        for (int l = NX_LAYER_MIN; l <= NX_LAYER_MAX; ++l) o->layers.push_back(l);
        if (std::strcmp(v.name, NX_NEW_PART_WORK_VIEW) == 0) work = o;
    }
    Object* layout = add_object(store, part, NX_layout_type, NX_layout_subtype);
    // The work view is also missing when no row bears its name; that gives the same status.
    if (layout == nullptr || work == nullptr) return NX_status_tags_exhausted;
    layout->name = NX_FIRST_LAYOUT_NAME;
    layout->links = {work->tag};
    layout->reference = work->tag;
    part.layout = layout->tag;
    part.settings.work_view = work->view_state;
    return 0;
}

} // namespace nx
