// One ZID face's check points against the kernel faces of its NX faces.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/attributes/named_attributes_more.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/memory/store_memory.h"
#include "maths/vecmath.h"
#include "nx/write/bodies/stage/body_slots.h"
#include "nx/write/bodies/surface_check.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bridge/kernel_lists.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

// The colour of plotted check points.
constexpr int FACET_POINT_COLOUR = 4;
constexpr int ROWS_STEP = 100;
constexpr size_t ROW_TEXT_SIZE = 96;

// The tags of the slot's first FACE_SPLIT_LIST row (every row when all is set), appended.
void split_tags(GCO_Data* slots, int id, bool all, std::vector<int32_t>* out)
{
    for (int row = -1; find_next_attribute(slots, id, GCO_ATTR_FACE_SPLIT_LIST_CODE, &row) == 0;) {
        int code = 0, n = 0;
        char type = 0;
        if (get_attribute_info(slots, id, row, &code, &type, &n) != 0 || type != 'i' || n < 1)
            continue;
        const size_t first = out->size();
        out->resize(first + static_cast<size_t>(n));
        if (get_int_attribute_values(slots, id, row, &n, out->data() + first) != 0) n = 0;
        out->resize(first + static_cast<size_t>(n));
        if (!all) return;
    }
}

// The FACE_SPLIT_LIST tags of the slot, then its tg_id face and the tag when not among them: a
// new array. The tg_id face counts too when the tag was found in the split list, so that a
// piece met first is measured with the first piece as well.
bool measure_tags(GCO_Data* slots, int id, tag_t face, int* count, tag_t** tags)
{
    std::vector<int32_t> split;
    split_tags(slots, id, false, &split);
    for (int32_t t : {slots[id].tg_id, static_cast<int32_t>(face)})
        if (t > 0 && std::find(split.begin(), split.end(), t) == split.end()) split.push_back(t);
    const size_t n = split.size();
    auto* list = static_cast<tag_t*>(std::malloc(sizeof(tag_t) * (n > 0 ? n : 1)));
    if (list == nullptr) return false;
    for (size_t i = 0; i < n; ++i) list[i] = static_cast<tag_t>(split[i]);
    *count = static_cast<int>(n);
    *tags = list;
    return true;
}

bool split_list_holds(GCO_Data* slots, int id, tag_t face)
{
    std::vector<int32_t> split;
    split_tags(slots, id, true, &split);
    for (int32_t t : split)
        if (t == static_cast<int32_t>(face)) return true;
    return false;
}

} // namespace

bool find_gco_face_of_tag(GCO_Data* slots, int lowest, int highest, tag_t face, int* face_id,
                          int* tag_count, tag_t** tags)
{
    *face_id = -1;
    *tag_count = 0;
    *tags = nullptr;
    if (slots == nullptr || lowest < 0) return false;
    int found = -1;
    bool by_split = false;
    for (int i = lowest; i <= highest && found < 0; ++i)
        if (body_face_record(slots, i) != nullptr && slots[i].tg_id == static_cast<int32_t>(face))
            found = i;
    for (int i = lowest; i <= highest && found < 0; ++i)
        if (body_face_record(slots, i) != nullptr && split_list_holds(slots, i, face)) {
            found = i;
            by_split = true;
        }
    if (found < 0 || !measure_tags(slots, found, face, tag_count, tags)) return false;
    *face_id = found;
    if (nx_write_environment.debug && !by_split)
        print_debug_message("<SURF_CHCK> - Gco Face %d has matching ug tag %d\n", found,
                            static_cast<int>(face));
    if (nx_write_environment.debug && by_split)
        print_debug_message(
            "<SURF_CHCK> - Gco Face %d (tg_id = %d) has matching label in split face list\n", found,
            slots[found].tg_id);
    return true;
}

void free_surface_check_rows(Surface_Check_Rows* rows)
{
    for (int i = 0; i < rows->count; ++i) std::free(rows->texts[i]);
    std::free(rows->texts);
    std::free(rows->tags);
    *rows = Surface_Check_Rows{};
}

namespace {

// The row added unless the face has the same row; false when memory ran out.
bool add_error_row(Surface_Check_Rows* rows, tag_t face, const char* text)
{
    for (int i = 0; i < rows->count; ++i)
        if (rows->tags[i] == static_cast<int>(face) && std::strcmp(rows->texts[i], text) == 0)
            return true;
    if (rows->count == rows->capacity) {
        const size_t grown = static_cast<size_t>(rows->capacity) + ROWS_STEP;
        auto* tags = static_cast<int*>(std::realloc(rows->tags, grown * sizeof(int)));
        if (tags != nullptr) rows->tags = tags;
        auto* texts = static_cast<char**>(std::realloc(rows->texts, grown * sizeof(char*)));
        if (texts != nullptr) rows->texts = texts;
        if (tags == nullptr || texts == nullptr) return false;
        rows->capacity = static_cast<int>(grown);
    }
    char* copy = strdup(text);
    if (copy == nullptr) return false;
    rows->tags[rows->count] = static_cast<int>(face);
    rows->texts[rows->count++] = copy;
    return true;
}

// The kernel faces of the NX faces, their surfaces, and what CLPTEN measures: each face's
// surface, or the face itself when its surface cannot be had. A kernel whose CLPTEN measures
// only topology (KI_wrong_class for a surface) is given the faces instead.
struct Measure_Lists {
    std::vector<int> faces, surfaces, targets;
};

Measure_Lists measure_lists(int tag_count, const tag_t* tags)
{
    Measure_Lists m;
    for (int i = 0; i < tag_count; ++i) {
        tag_t ps = NULL_TAG;
        const int rc = UF_PS_ask_ps_tag_of_object(tags[i], &ps);
        if (rc != 0) {
            report_uf_failure("UF_PS_ask_ps_tag_of_object for surface checking", rc);
            continue;
        }
        const int face = static_cast<int>(ps);
        int surface = 0, sense = 0, ifail = 0;
        IDSOFF(&face, &surface, &sense, &ifail);
        m.faces.push_back(face);
        m.surfaces.push_back(ifail == 0 ? surface : 0);
        m.targets.push_back(ifail == 0 ? surface : face);
    }
    return m;
}

// One point's nearest place on the measured entities.
struct Nearest {
    double distance = 0;    // model units
    double closest[3] = {}; // metres
    double parameters[2] = {};
    int entity = 0;
};

// CLPTEN on the measure list: its ifail, *nearest its list of the nearest entity; -1 when the
// list cannot be made.
int closest_on(const std::vector<int>& targets, const double point[3], Nearest* n, int* nearest)
{
    int list = 0;
    if (create_ps_tag_list(targets.data(), static_cast<int>(targets.size()), &list) != 0) {
        print_error_message("<INFO> - Error writing tag_list for faces\n");
        return -1;
    }
    int ifail = 0;
    CLPTEN(point, &list, &n->distance, n->closest, n->parameters, nearest, &ifail);
    drop_kernel_entity(list);
    return ifail;
}

// 0, or the kernel's failure after its line.
int nearest_place(Measure_Lists& m, const double point[3], int face_id, Nearest* n)
{
    int nearest = 0;
    int ifail = closest_on(m.targets, point, n, &nearest);
    if (ifail == KI_wrong_class && m.targets != m.faces) {
        m.targets = m.faces;
        ifail = closest_on(m.targets, point, n, &nearest);
    }
    if (ifail < 0) return -1;
    if (ifail != 0) {
        print_error_message("<INFO> - Error %d getting min dist from gco face %d\n", ifail,
                            face_id);
        return -1;
    }
    const int position = 1, one = 1;
    GTTGLI(&nearest, &position, &one, &n->entity, &ifail);
    drop_kernel_entity(nearest);
    if (ifail != 0) {
        print_error_message("<INFO> - Error %d getting min face ps tag from list\n", ifail);
        return -1;
    }
    n->distance *= kernel_to_model_scale();
    return 0;
}

// Which measured entity the nearest place lies on: the entity itself, or, when the kernel
// names the edge or vertex of a measured face the place lies on, that face. -1 for none.
int measured_index(const Measure_Lists& m, int entity)
{
    for (size_t i = 0; i < m.targets.size(); ++i)
        if (m.targets[i] == entity) return static_cast<int>(i);
    const int cls = KI_class_face;
    int list = 0, count = 0, ifail = 0;
    IDCOEN(&entity, &cls, &list, &count, &ifail);
    int found = -1;
    for (int k = 1; ifail == 0 && k <= count && found < 0; ++k) {
        int face = 0, one = 1;
        GTTGLI(&list, &k, &one, &face, &ifail);
        for (size_t i = 0; ifail == 0 && i < m.faces.size() && found < 0; ++i)
            if (m.faces[i] == face && m.targets[i] == face) found = static_cast<int>(i);
    }
    drop_kernel_entity(list);
    return found;
}

// A point beyond the tolerance measured again along the surface's normal at the nearest
// place; the smaller distance stands. A place on a face's boundary takes the surface's own
// parameters of that place.
void refine_along_normal(const Measure_Lists& m, int index, const double point[3], Nearest* n)
{
    if (index < 0) return;
    const size_t i = static_cast<size_t>(index);
    const int surface = m.targets[i] == m.faces[i] ? m.surfaces[i] : m.targets[i];
    double uv[2] = {n->parameters[0], n->parameters[1]}, foot[3] = {};
    int ifail = 0;
    if (m.targets[i] != n->entity || m.targets[i] == m.faces[i]) {
        ENPAPS(&surface, n->closest, uv, foot, &ifail);
        if (ifail != 0) return;
    }
    const int none = 0, with_normal = 1;
    double values[3] = {}, normal[3] = {};
    ENPOPS(&surface, &uv[0], &uv[1], &none, &none, &with_normal, values, normal, &ifail);
    if (ifail != 0) return;
    Vec3 unit{normal[0], normal[1], normal[2]};
    if (vec_normalise(&unit) != 0) return;
    const Vec3 gap{n->closest[0] - point[0], n->closest[1] - point[1], n->closest[2] - point[2]};
    const double along = std::fabs(dot_point(gap, unit)) * kernel_to_model_scale();
    if (along < n->distance) n->distance = along;
}

tag_t nx_face_of_index(const Measure_Lists& m, int index)
{
    if (index < 0) return NULL_TAG;
    tag_t face = NULL_TAG;
    if (UF_PS_ask_object_of_ps_tag(static_cast<tag_t>(m.faces[static_cast<size_t>(index)]),
                                   &face) != 0)
        return NULL_TAG;
    return face;
}

void plot_check_point(const double model[3])
{
    tag_t point = NULL_TAG;
    const int rc = UF_CURVE_create_point(model, &point);
    report_uf_failure("UF_CURVE_create_point for facet point", rc);
    if (rc == 0)
        report_uf_failure("UF_OBJ_set_color for facet point",
                          UF_OBJ_set_color(point, FACET_POINT_COLOUR));
}

} // namespace

namespace {

// A failing point's row text: x, y and z ("%f", model units) cut to ten characters, then the
// distance.
void row_text(const double model[3], double distance, char* text, size_t size)
{
    char xyz[3][64];
    for (int k = 0; k < 3; ++k) std::snprintf(xyz[k], sizeof xyz[k], "%f", model[k]);
    std::snprintf(text, size, "%10.10s %10.10s %10.10s | %7.7f |", xyz[0], xyz[1], xyz[2],
                  distance);
}

void trace_failed_point(GCO_Data* slots, int face_id, tag_t face, const double model[3],
                        const Nearest& n)
{
    const double s = kernel_to_model_scale();
    print_debug_message("Min Dist from point to gco face %d, he_id = %d (ug_tag = %d) = %f\n",
                        face_id, slots[face_id].he_id, static_cast<int>(face), n.distance);
    print_debug_message("        Point = %f %f %f\n", model[0], model[1], model[2]);
    print_debug_message("Point on face = %f %f %f\n", n.closest[0] * s, n.closest[1] * s,
                        n.closest[2] * s);
}

struct Point_Check {
    GCO_Data* slots;
    int face_id;
    tag_t face;
    Measure_Lists& lists;
    const Surface_Check_Run& run;
    Surface_Check_Rows* rows;
};

// One check point (model units): 1 within the tolerance, 0 beyond it, 2 neither (exactly at
// it), -1 after a kernel failure.
int check_one_point(const Point_Check& c, const double model[3])
{
    if (c.run.plot_points) plot_check_point(model);
    double metres[3];
    for (int k = 0; k < 3; ++k) metres[k] = model[k] * model_to_kernel_scale();
    Nearest n;
    if (nearest_place(c.lists, metres, c.face_id, &n) != 0) return -1;
    const int index = measured_index(c.lists, n.entity);
    if (n.distance >= c.run.tolerance) refine_along_normal(c.lists, index, metres, &n);
    const tag_t nearest_face = nx_face_of_index(c.lists, index);
    if (nx_write_environment.debug)
        print_debug_message("<INFO> - Face (ug tag %d), Pt (%f %f %f) - min dist = %f\n",
                            static_cast<int>(nearest_face), model[0], model[1], model[2],
                            n.distance);
    if (n.distance < c.run.tolerance) return 1;
    if (n.distance == c.run.tolerance) return 2;
    char text[ROW_TEXT_SIZE];
    row_text(model, n.distance, text, sizeof text);
    if (!add_error_row(c.rows, nearest_face, text))
        print_error_message("<SURF_CHCK> : Error - malloc failed\n");
    if (nx_write_environment.debug) trace_failed_point(c.slots, c.face_id, c.face, model, n);
    return 0;
}

} // namespace

int check_face_points_ug(GCO_Data* slots, int face_id, int tag_count, const tag_t* tags, tag_t face,
                         int* failed, Surface_Check_Rows* rows)
{
    *failed = 0;
    const Surface_Check_Run& run = settle_surface_check_run();
    Measure_Lists lists = measure_lists(tag_count, tags);
    const Point_Check check{slots, face_id, face, lists, run, rows};
    int ok = 0;
    for (int row = -1; find_next_attribute(slots, face_id, GCO_ATTR_FACET_POINT_CODE, &row) == 0;) {
        double values[GCO_FACET_POINT_VALUES] = {};
        int n = GCO_FACET_POINT_VALUES;
        if (get_double_attribute_values(slots, face_id, row, &n, values) != 0 || n < 3) continue;
        const int outcome = check_one_point(check, values);
        if (outcome < 0) {
            *failed = -1;
            break;
        }
        if (outcome == 1) ++ok;
        if (outcome == 0) ++*failed;
    }
    return ok;
}
