/*
 * Finds the background plane an element lies on and leaves it current, then helps to use it:
 * whether the plane belongs to something read, its transform, and a draw symbol's placement on it.
 * entity_bpln sorts element types into those whose Index entry names the plane, those found by
 * trying a query plane by plane, and those with no plane. The queries work on the workspace's
 * current plane, a shared state set through cicbpl, so each try sets the plane first. Two
 * searches, a full walk and a shortcut, must give the same plane and status.
 */
#include "catia4/read/dimensions/drawing_planes.h"

#include <cmath>
#include <cstdlib>

#include "catia4/read/dimensions/dimension_reader.h"
#include "catia4/read/drafting/drafting_codes.h"
#include "catia4/read/drafting/drafting_index.h"
#include "catia4/read/drafting/drafts.h"
#include "catia4/read/drafting/text_records.h"
#include "catia4/read/driver_codes.h"
#include "catia4/read/model/background_planes.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/reader_codes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

int drawing_exists_gco(const GCO_Data* slots, int count, int plane)
{
    if (slots == nullptr || count <= 0) return 0;
    return find_drawing_gco(slots, count, plane) >= 0 ? 1 : 0;
}

int is_required_bpln(int plane, const GCO_Data* slots, int count)
{
    // Tested before the slots, so plane 0 is required even when the block is null or empty.
    if (plane == 0) return 1;
    if (slots == nullptr || count <= 0) return 0;
    const int first = first_drawing_gco(slots, count);
    if (first < 0) return 0;
    // Only the first drawing is compared; later ones count through their views.
    if (static_cast<const GCO_Drawing*>(slots[first].entity)->number == plane) return 1;
    return find_view_gco(slots, count, plane) >= 0 ? 1 : 0;
}

// ---------------------------------------------------------------- the plane of an element

namespace {

// The call whose status tells whether an element answers on the current plane; NONE marks the
// types for which no call is made.
enum class Plane_Query { NONE, SIZE, DRAW_DITTO, DIMENSION, DRAW_TEXT };

Plane_Query query_of(int type)
{
    switch (type) {
    case V4_CODE_DRAW_POINT:
    case V4_CODE_DRAW_LINE:
    case V4_CODE_DRAW_CIRCLE_82:
    case V4_CODE_BACKGROUND_PLANE:
    case V4_CODE_DRAW_ELLIPSE_86:
    case V4_CODE_DRAW_PARABOLA_87:
    case V4_CODE_DRAW_HYPERBOLA_88:
    case V4_CODE_DRAW_CURVE:
    case V4_CODE_DRAW_93:
    case V4_CODE_DRAW_CIRCLE:
    case V4_CODE_DRAW_ELLIPSE:
    case V4_CODE_DRAW_PARABOLA:
    case V4_CODE_DRAW_HYPERBOLA: return Plane_Query::SIZE;
    case V4_CODE_DRAW_DITTO: return Plane_Query::DRAW_DITTO;
    case V4_CODE_DIMENSION: return Plane_Query::DIMENSION;
    case V4_CODE_DRAW_TEXT: return Plane_Query::DRAW_TEXT;
    default: return Plane_Query::NONE;
    }
}

bool on_its_own_plane(int type)
{
    return type == V4_CODE_DRAW_SYMBOL || type == V4_CODE_ANNOTATION ||
           type == V4_CODE_ANNOTATION_100 || type == V4_CODE_ANNOTATION_102;
}

// The element's query with the current plane: 0 when it answers there.
int ask(int model, int jele, Plane_Query q, int plane)
{
    // The queries get no plane as an argument and rely on the current one; the plane passed in
    // here serves only the trace. What they return besides the status is thrown away.
    int ier = 0;
    switch (q) {
    case Plane_Query::SIZE: {
        int lmat = 0;
        cirsiz(&model, &jele, &lmat, &ier);
        break;
    }
    case Plane_Query::DRAW_DITTO: {
        int workspace = 0;
        double placement[6];
        get_draw_ditto_v4(&model, &jele, &workspace, placement, &ier);
        break;
    }
    case Plane_Query::DIMENSION: {
        Dim_General g;
        cirdig(model, jele, &g, &ier);
        break;
    }
    case Plane_Query::DRAW_TEXT: {
        Draw_Text_General g;
        cirdtg(model, jele, &g, &ier);
        if (debug_level == DRAFT_DEBUG_STEPS)
            print_debug_message("Debug: entity_bpln CAT_DTEXT ier %d bpln %d\n", ier, plane);
        break;
    }
    case Plane_Query::NONE: break;
    }
    return ier;
}

// The plane must be current before the query runs. It stays current afterwards, so the caller is
// left with the last plane tried.
int try_plane(int model, int jele, Plane_Query q, int plane)
{
    int ier = 0;
    cicbpl(&model, &plane, &ier);
    return ask(model, jele, q, plane);
}

void trace_cisbpl(int nump, int numf, int iend, int ier)
{
    if (debug_level == DRAFT_DEBUG_STEPS)
        print_debug_message("Debug: cisbpl nump %d numf %d iend %d ier1 %d\n", nump, numf, iend,
                            ier);
}

// The planes in the order cisbpl gives them, each asked in turn. A ring whose
// plane numbers repeat would give them again and again: the walk ends after
// the planes a walk can meet once.
int walk_every_plane(int model, int jele, Plane_Query q, int* bpln)
{
    const int bound = planes_tried_v4(current_plane_table_v4());
    int status = DRAFT_NO_PLANE, nump = 0, numf = 0, iend = 0, ier = 0;
    *bpln = 0;
    // A previous number of 0 asks for the first plane, and each number is then handed back to get
    // the next. Planes 5 and 7 come as 5 after 0, then 7 after 5, and then iend stops the loop.
    cisbpl(&model, &nump, &numf, &iend, &ier);
    trace_cisbpl(nump, numf, iend, ier);
    for (int k = 0; k < bound && status != 0 && iend == 0; ++k) {
        *bpln = numf;
        status = try_plane(model, jele, q, numf);
        nump = numf;
        // This step also runs after a plane has answered, so numf may already be the next plane;
        // *bpln still names the one that was asked.
        cisbpl(&model, &nump, &numf, &iend, &ier);
        trace_cisbpl(nump, numf, iend, ier);
    }
    return status;
}

// The same answer without asking every plane: each query refuses every plane
// but the element's own (bytes 6-7 of its Index entry) alike, so only the
// element's plane, and then the last plane a walk would try, need asking.
int ask_own_plane(int model, int jele, Plane_Query q, int* bpln)
{
    const Plane_Table_V4& table = current_plane_table_v4();
    const int tried = planes_tried_v4(table);
    const int w = element_entry_word_v4(jele);
    // An element without an Index entry is looked up as plane -1. A position at or beyond tried is
    // a plane the walk would not reach, so it is not asked.
    const int own = first_plane_position_v4(table, w >= 0 ? get_entry_plane_v4(w * 4) : -1);
    *bpln = 0;
    int status = DRAFT_NO_PLANE;
    if (own >= 0 && own < tried) {
        status = try_plane(model, jele, q, table.numbers[own]);
        if (status == 0) *bpln = table.numbers[own];
    }
    // A refusal must end as the walk does, with the last plane current, stored in *bpln and its
    // status returned. With planes 3, 8 and 12 all tried and 8 in the entry, 8 is asked first; if
    // it refuses, 12 is asked and reported.
    if (status != 0 && tried > 0) {
        *bpln = table.numbers[tried - 1];
        status = try_plane(model, jele, q, *bpln);
    }
    return status;
}

} // namespace

int entity_bpln(int model, int jele, int type, int, int* bpln)
{
    if (on_its_own_plane(type)) {
        // No query is made here: the plane in the entry is taken as it stands, with a missing
        // entry or a negative plane read as 0, and made current.
        const int w = element_entry_word_v4(jele);
        const int p = w >= 0 ? get_entry_plane_v4(w * 4) : 0;
        *bpln = p < 0 ? 0 : p;
        int ier = 0;
        cicbpl(&model, bpln, &ier);
        return 0;
    }
    const Plane_Query q = query_of(type);
    // These types report plane 0 without a call to cicbpl, so the current plane stays what it was.
    if (q == Plane_Query::NONE) {
        *bpln = 0;
        return 0;
    }
    // The traces show every plane asked: at their level the planes are walked.
    return debug_level == DRAFT_DEBUG_STEPS ? walk_every_plane(model, jele, q, bpln)
                                            : ask_own_plane(model, jele, q, bpln);
}

// ---------------------------------------------------------------- transforms and placements

int get_bpln_transform(int model, int bpln, Transform4x3* t)
{
    const bool trace = debug_level == DRAFT_DEBUG_STEPS;
    if (trace) print_debug_message("Debug: in get_bpln_transform\n");
    Vec3 pt{}, v1{}, v2{};
    int ier = 0;
    ccrbpl(model, bpln, &pt, &v1, &v2, &ier);
    if (trace) {
        print_debug_message("Debug: in get_bpln_transform ccrbpl err %d\n", ier);
        print_debug_message("Debug: pt %f %f %f\n", pt.x, pt.y, pt.z);
        print_debug_message("Debug: v1 %f %f %f\n", v1.x, v1.y, v1.z);
        print_debug_message("Debug: v2 %f %f %f\n", v2.x, v2.y, v2.z);
    }
    if (ier == 0) {
        Vec3 n{};
        // The order of the factors fixes the side the normal points to: v1 (1,0,0) and v2 (0,1,0)
        // give (0,0,1), swapped they give (0,0,-1). Nothing is normalised, so n has unit length
        // only if v1 and v2 are perpendicular unit vectors.
        vec_cross(v1, v2, &n);
        *t = Transform4x3{
            {{v1.x, v1.y, v1.z}, {v2.x, v2.y, v2.z}, {n.x, n.y, n.z}, {pt.x, pt.y, pt.z}}};
    } else {
        *t = Transform4x3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}};
    }
    if (trace) print_debug_message("Debug: in get_bpln_transform transform set ier %d\n", ier);
    return ier;
}

namespace {

// Four doubles of 8 bytes: x0, y0, the angle in radians and the scale.
constexpr int PLACEMENT_BYTES = 32;
constexpr int IDENT_BUFFER = 81;
// The symbol's Index pointer to its definition.
constexpr int DEFINITION_POINTER = 1;

} // namespace

void get_bpln_axes_v4(int model, int jele, int* jsym, double placement[6], int* ier)
{
    *ier = V4_NO_DRAFT_DATA;
    if (!valid_catia_id_v4(jele)) return;
    int length = 0;
    // The returned buffer belongs to this function: it is freed on the short-length path and
    // again, on the normal path, as soon as the four numbers are copied out.
    unsigned char* data = get_subrecord_v4((jele - 1) * 8, V4_SUB_GEOMETRY, 1, &length, ier);
    if (data == nullptr) return;
    if (length < PLACEMENT_BYTES) {
        std::free(data);
        *ier = V4_NO_DRAFT_DATA;
        return;
    }
    const double x0 = model_double_v4(data), y0 = model_double_v4(data + 8);
    const double t = model_double_v4(data + 16), s = model_double_v4(data + 24);
    std::free(data);
    const int w = element_entry_word_v4(jele);
    int flag = 0;
    // Links are followed in byte offsets while entries are counted in 4-byte words, hence the
    // times 4 going in and the division by 4 on the result.
    const int definition = w < 0 ? -1 : get_link_typed_v4(w * 4, DEFINITION_POINTER, &flag);
    uint32_t n = 0;
    if (definition < 0 || !entry_catia_id_v4(definition / 4, &n) || !valid_catia_id_v4(n)) {
        *ier = V4_NO_DRAFT_DATA;
        return;
    }
    // Only the first axis takes the sign of s. With t = 0 and s = -2 the matrix is (-2, 0, 0, 2),
    // so (1, 1) goes to (x0 - 2, y0 + 2). With s = 2 and a quarter turn it is (0, 2, -2, 0), so
    // (1, 0) goes to (x0, y0 + 2).
    placement[0] = s * std::cos(t);
    placement[1] = s * std::sin(t);
    placement[2] = -std::fabs(s) * std::sin(t);
    placement[3] = std::fabs(s) * std::cos(t);
    placement[4] = x0;
    placement[5] = y0;
    *jsym = static_cast<int>(n);
    char ident[IDENT_BUFFER];
    int ident_length = 0, status = 0;
    get_ident(&model, jsym, &ident_length, ident, IDENT_BUFFER, &status);
    // A failed identifier read does not fail the placement: an empty text is written and ier still
    // becomes V4_OK.
    if (status != 0) ident[0] = 0;
    print_info_message("%s", ident);
    *ier = V4_OK;
}
