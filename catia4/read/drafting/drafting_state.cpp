#include "catia4/read/drafting/drafting_state.h"

#include "catia4/read/model/background_planes.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/walk_guard.h"
#include "catia4/read/reader_codes.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The misc records hang on the ring of IRA list 0.
constexpr int IRA_MISC = 0;

} // namespace

int find_misc_record_v4(int kind, int* position)
{
    const int head = get_ira_head_v4(IRA_MISC);
    if (head < 0) return V4_MISC_NO_HEAD;
    const int anchor = head * 8; // bounded by get_ira_head_v4
    const int bound = reader_state_v4.index_count;
    int d = anchor;
    Walk_Guard_V4 guard;
    // The ring is untrusted: bounded by the Index's entry count like every walk,
    // and a ring that closes elsewhere than at its head ends as at that bound.
    for (int step = 0; step < bound; ++step) {
        d = get_ring_next_v4(d);
        if (d < 0) return V4_MISC_NO_HEAD;
        if (d == anchor || guard.revisits(d)) return V4_MISC_RING_ROUND;
        if (entity_ptype_at_v4(d) == V4_CODE_MISC_RECORD && entity_stype_at_v4(d) == kind) {
            int32_t n;
            if (!read_index_i32_v4(static_cast<long long>(d) + 20, &n) || n == 0)
                return V4_MISC_NO_DATA;
            const int r = get_entity_slot_v4(d);
            if (r < 0) return V4_MISC_NO_DATA;
            *position = r;
            return 0;
        }
    }
    return V4_MISC_RING_ROUND;
}

void get_draft_state_v4(const int*, int* workspace, int* flag1, int* search_entry,
                        int* background_plane, int* flag2, int* current_layer, int* status)
{
    get_workspace_entry_v4(workspace);
    get_background_plane_v4(background_plane);
    get_current_layer_v4(current_layer);
    get_last_search_entry_v4(search_entry);
    *flag1 = 1;
    *flag2 = 1;
    *status = 0;
}

namespace {

// Drafting elements whose plane is confirmed by the size query.
bool searched_with_size_query(int t)
{
    switch (t) {
    case V4_CODE_DRAW_POINT:
    case V4_CODE_DRAW_LINE:
    case V4_BYTE_DRAW_CIRCLE:
    case V4_CODE_BACKGROUND_PLANE:
    case V4_BYTE_DRAW_ELLIPSE:
    case V4_BYTE_DRAW_PARABOLA:
    case V4_BYTE_DRAW_HYPERBOLA:
    case V4_CODE_DRAW_CURVE:
    case V4_CODE_DRAW_93:
    case V4_CODE_DRAW_CIRCLE:
    case V4_CODE_DRAW_ELLIPSE:
    case V4_CODE_DRAW_PARABOLA:
    case V4_CODE_DRAW_HYPERBOLA: return true;
    default: return false;
    }
}

// Elements that name their own plane.
bool on_its_own_plane(int t)
{
    return t == V4_CODE_DRAW_SYMBOL || t == V4_CODE_ANNOTATION || t == V4_CODE_ANNOTATION_100 ||
           t == V4_CODE_ANNOTATION_102;
}

// The queries of the element with `plane` made current; 0 when they answer.
int try_plane(int model, int catia_id, int t, int plane)
{
    int ier;
    cicbpl(&model, &plane, &ier);
    int status = 0;
    if (t == V4_CODE_DRAW_DITTO) {
        int workspace = 0;
        double transform[6];
        get_draw_ditto_v4(&model, &catia_id, &workspace, transform, &status);
    } else if (t == V4_CODE_DIMENSION || t == V4_CODE_DRAW_TEXT) {
        // The dimension and draw text queries belong to the drafting reader,
        // which is not built yet: no plane can be confirmed for them.
        status = V4_ANOTHER_PLANE;
    } else {
        int lmat = 0;
        cirsiz(&model, &catia_id, &lmat, &status);
    }
    return status;
}

// The lines of the plane walk at level 4: one per cisbpl call of the search,
// the first from plane 0, then one after each of the `tries` planes tried.
void print_plane_walk(const Plane_Table_V4& t, int tries)
{
    const int count = static_cast<int>(t.numbers.size());
    int after = 0, next = count > 0 ? 0 : -1;
    for (int line = 0; line <= tries; ++line) {
        const bool end = next < 0 || next >= count;
        const int numf = end ? 0 : t.numbers[next];
        print_debug_message("Debug: cisbpl nump %d numf %d iend %d ier1 %d\n", after, numf,
                            end ? 1 : 0, end ? t.end_status : 0);
        if (end) return;
        after = numf;
        const int first = first_plane_position_v4(t, numf);
        next = first + 1;
    }
}

} // namespace

int find_entity_bpln_cat(int model, int catia_id, int primary_type, int, int* plane)
{
    const int t = primary_type;
    if (on_its_own_plane(t)) {
        const int w = element_entry_word_v4(catia_id);
        const int p = w >= 0 ? get_entry_plane_v4(w * 4) : 0;
        int ier;
        cicbpl(&model, &p, &ier);
        *plane = p;
        return 0;
    }
    *plane = 0;
    if (!searched_with_size_query(t) && t != V4_CODE_DRAW_DITTO && t != V4_CODE_DIMENSION &&
        t != V4_CODE_DRAW_TEXT)
        return 0;
    // The planes are tried in the order cisbpl gives them, until the element's
    // queries answer or the walk comes back to a plane it tried. Those queries
    // refuse every plane but the element's own (bytes 6-7 of its entry) alike,
    // so only two planes need asking: the element's, and the last one tried.
    const Plane_Table_V4& table = current_plane_table_v4();
    const int tried = planes_tried_v4(table);
    const int w = element_entry_word_v4(catia_id);
    const int own = first_plane_position_v4(table, w >= 0 ? get_entry_plane_v4(w * 4) : -1);
    int tries = tried;
    int status = 1; // no plane to try
    if (own >= 0 && own < tried) {
        status = try_plane(model, catia_id, t, table.numbers[own]);
        if (status == 0) {
            tries = own + 1;
            *plane = table.numbers[own];
        }
    }
    if (status != 0 && tried > 0) {
        *plane = table.numbers[tried - 1];
        status = try_plane(model, catia_id, t, *plane);
    }
    if (debug_level == V4_DEBUG_ERRORS) print_plane_walk(table, tries);
    return status;
}
