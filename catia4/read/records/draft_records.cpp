// The draft table and the view definition.
#include "catia4/read/records/draft_records.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/model/walk_guard.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/records/drafting_state.h"
#include "runtime/byte_order.h"
#include "runtime/settings.h"

namespace {

Draft_Table_V4& drafts = reader_state_v4.drafts;

// Statuses of the table build.
enum { BUILD_NO_MEMORY = -1, BUILD_BROKEN = -3, BUILD_TWO_WORKSPACES = -4 };
// The table grows in steps of 256 entries.
constexpr size_t TABLE_STEP = 256;
// Bytes 8-9 or 16-17 of two EBCDIC blanks mark the unused rest of the Index.
constexpr int EBCDIC_BLANKS = 0x4040;

// Room for `needed` more entries; false when there is no memory.
bool room(size_t needed)
{
    std::vector<int>& rows = drafts.rows;
    if (rows.capacity() - rows.size() >= needed) return true;
    try {
        rows.reserve(rows.capacity() + TABLE_STEP);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool is_draft_entry(int e)
{
    const int s = entity_stype_at_v4(e);
    return entity_ptype_at_v4(e) == V4_CODE_WORKSPACE &&
           (s == V4_STYPE_DRAFT || s == V4_STYPE_DRAFT_2);
}

int ensure_built()
{
    if (!drafts.built) build_draft_table_v4();
    return drafts.status;
}

double model_single(const unsigned char* bytes)
{
    return mainframe_model == 1 ? ibm_to_ieee_single(bytes)
                                : static_cast<double>(read_be_float(bytes));
}

int walk_bound()
{
    return reader_state_v4.index_count;
}
int current_workspace()
{
    return reader_state_v4.workspace_entry;
}

// Row positions: a row takes 3 + 2v entries.
int row_end(int i)
{
    return i + 3 + 2 * drafts.rows[i + 2];
}

// The views on the ring from the draft entry e, appended to the row at `row`.
int add_views(int e, size_t row)
{
    std::vector<int>& t = drafts.rows;
    const int bound = walk_bound();
    Walk_Guard_V4 guard;
    int d = e;
    for (int step = 0;; ++step) {
        if (step > bound) return BUILD_BROKEN;
        d = get_ring_next_v4(d);
        if (d < 0 || guard.revisits(d)) return BUILD_BROKEN;
        if (is_draft_entry(d)) return 0;
        if (entity_ptype_at_v4(d) != V4_CODE_VIEW) continue;
        const int vslot = get_entity_slot_v4(d);
        if (vslot <= 0) return BUILD_BROKEN;
        if (!room(2)) return BUILD_NO_MEMORY;
        const int plane = get_entry_plane_v4(d);
        if (plane < 0) return BUILD_BROKEN;
        t.push_back(vslot / 8 + 1);
        t.push_back(plane);
        ++t[row + 2];
        const int ws = find_nth_link_v4(d, V4_LINK_VIEW_WORKSPACE, 1);
        if (ws < 0) return BUILD_BROKEN;
        const int pointer = ws / 8 + 1;
        if (t[row + 1] == 0)
            t[row + 1] = pointer;
        else if (t[row + 1] != pointer)
            return BUILD_TWO_WORKSPACES;
    }
}

// One scan of the Index block, entry by entry, a row per draft.
int build_table()
{
    drafts.rows = std::vector<int>{};
    drafts.built = true;
    if (!room(TABLE_STEP)) return BUILD_NO_MEMORY;
    long long pos = 0;
    for (;;) {
        int length, f8, f16;
        if (!read_index_i16_v4(pos, &length)) break;
        if ((read_index_i16_v4(pos + 8, &f8) && f8 == EBCDIC_BLANKS) ||
            (read_index_i16_v4(pos + 16, &f16) && f16 == EBCDIC_BLANKS))
            break;
        if (length < 1) break;
        const int e = static_cast<int>(pos);
        if (is_draft_entry(e)) {
            const int slot = get_entity_slot_v4(e);
            if (slot <= 0) return BUILD_BROKEN;
            if (!room(5)) return BUILD_NO_MEMORY;
            const size_t row = drafts.rows.size();
            drafts.rows.insert(drafts.rows.end(), {slot / 8 + 1, 0, 0});
            const int res = add_views(e, row);
            if (res != 0) return res;
        }
        pos += static_cast<long long>(length) * 8;
    }
    return 0;
}

} // namespace

void free_draft_table_v4()
{
    drafts = Draft_Table_V4{};
}

const int* get_draft_table_v4(int* entries)
{
    *entries = static_cast<int>(drafts.rows.size());
    return drafts.rows.empty() ? nullptr : drafts.rows.data();
}

int build_draft_table_v4()
{
    // The table counts as built even when this fails; the queries then answer 1994.
    drafts.status = build_table();
    return drafts.status;
}

void get_next_draft_v4(const int*, const int* previous, int* draft, int* none, int* ier)
{
    *ier = V4_OK;
    *draft = 0;
    if (ensure_built() != 0) {
        *ier = V4_NO_DRAFT_DATA;
        *none = 1;
        return;
    }
    const std::vector<int>& t = drafts.rows;
    const int used = static_cast<int>(t.size());
    const int w = current_workspace();
    bool searching = *previous == 0;
    for (int i = 0; i + 2 < used; i = row_end(i)) {
        if (searching) {
            if (t[i + 1] == w) {
                *draft = t[i];
                break;
            }
        } else if (t[i] == *previous) {
            searching = true;
        }
    }
    *none = *draft == 0 ? 1 : 0;
}

namespace {

// The rows cisvi1 looks at: the row of draft jsht alone, or every row; an
// empty range when jsht is no draft of the table.
void view_rows(int jsht, int* first, int* last)
{
    const int used = static_cast<int>(drafts.rows.size());
    *first = 0;
    *last = used;
    if (jsht == 0) return;
    *first = *last = -1;
    for (int i = 0; i + 2 < used; i = row_end(i))
        if (drafts.rows[i] == jsht) {
            *first = i;
            *last = row_end(i);
            return;
        }
}

// Table position of the first view to visit: after jadp, or the first view
// when jadp is 0; -1 when there is none.
int first_view_to_visit(int first, int last, int jadp, int w)
{
    const std::vector<int>& t = drafts.rows;
    if (first < 0) return -1;
    for (int i = first; i + 2 < last; i = row_end(i)) {
        if (t[i + 1] != w) continue;
        for (int k = 0; k < t[i + 2]; ++k) {
            const int at = i + 3 + 2 * k;
            if (jadp == 0) return at;
            if (t[at] == jadp) return at + 2; // the view after it, in this row or the next
        }
    }
    return -1;
}

} // namespace

void cisvi1(const int*, const int* numpln, const int* jsht, const int* jadp, int* jadf, int* iend,
            int* ier)
{
    *ier = V4_OK;
    *jadf = 0;
    *iend = 0;
    if (ensure_built() != 0) {
        *ier = V4_NO_DRAFT_DATA;
        return;
    }
    const std::vector<int>& t = drafts.rows;
    const int w = current_workspace();
    int first, last; // row range, in table positions
    view_rows(*jsht, &first, &last);
    const int start = first_view_to_visit(first, last, *jadp, w);
    if (*jadp != 0 && start < 0) {
        *ier = V4_VIEW_NOT_IN_DRAFT;
        return;
    }
    if (start >= 0) {
        for (int i = first; i + 2 < last; i = row_end(i)) {
            if (row_end(i) <= start || t[i + 1] != w) continue;
            for (int at = start > i + 3 ? start : i + 3; at < row_end(i); at += 2)
                if (*numpln == 0 || t[at + 1] == *numpln) {
                    *jadf = t[at];
                    return;
                }
        }
    }
    *iend = 1;
}

namespace {

// The view definition: the first 112 bytes of sub-record 6, of which the
// fields read take the first 56 (a view written with just its thirteen
// parameters has no more).
constexpr int VIEW_DEFINITION_BYTES = 112;
constexpr int VIEW_FIELDS_BYTES = 56;

// The draft on the view's ring: its CATIA id, or 0.
int draft_of_view(int e)
{
    const int bound = walk_bound();
    Walk_Guard_V4 guard;
    int d = e;
    for (int step = 0; step <= bound; ++step) {
        d = get_ring_next_v4(d);
        if (d < 0 || guard.revisits(d)) return 0;
        if (is_draft_entry(d)) {
            const int slot = get_entity_slot_v4(d);
            return slot < 1 ? 0 : slot / 8 + 1;
        }
    }
    return 0;
}

// The angle, in degrees, of a cosine and a sine.
double view_angle(double c, double s)
{
    const double cc = c > 1.0 ? 1.0 : c < -1.0 ? -1.0 : c;
    const double sc = s > 1.0 ? 1.0 : s < -1.0 ? -1.0 : s;
    double a;
    if (s >= 0)
        a = std::acos(cc);
    else if (c >= 0)
        a = std::asin(sc);
    else
        a = -std::acos(cc);
    return a * 45.0 / std::atan(1.0);
}

} // namespace

void cirvie(const int*, const int* jview, int* jsht, int* jwsp, int* ityp, int* npl, int* jaxs,
            double* scale, int* isym, double* ang, double tr[2], double clip[4], int* ishow,
            int* ier)
{
    *ier = V4_OK;
    *jsht = 0;
    *jaxs = 0;
    *ityp = 1;
    *isym = 0;
    const long long position = 8LL * *jview - 8;
    const int r = static_cast<int>(position);
    int off, len;
    unsigned char def[VIEW_DEFINITION_BYTES] = {};
    const int e = position < 1 || !valid_catia_id_v4(*jview) ? -1 : get_index_entry_offset_v4(r);
    if (e < 0 || find_subrecord_v4(r, V4_SUB_VIEW, 1, &off, &len) != 0 || len < VIEW_FIELDS_BYTES ||
        read_data_bytes_v4(off, std::min(len, VIEW_DEFINITION_BYTES), def) != 0) {
        *ier = V4_NO_DRAFT_DATA;
        return;
    }
    *jsht = draft_of_view(e);
    const int ws = find_nth_link_v4(e, V4_LINK_VIEW_WORKSPACE, 1);
    const int wslot = ws >= 0 ? get_entity_slot_v4(ws) : -1;
    if (*jsht == 0 || wslot < 1) {
        *ier = V4_NO_DRAFT_DATA;
        return;
    }
    *jwsp = wslot / 8 + 1;
    *npl = get_entry_plane_v4(e);
    if (*npl < 0) {
        *npl = 0;
        *ier = V4_NO_DRAFT_DATA;
        return;
    }
    *scale = model_single(def + 32);
    *ang = view_angle(model_single(def + 8), model_single(def + 12));
    *ishow = static_cast<signed char>(def[0]);
    tr[0] = model_single(def + 24);
    tr[1] = model_single(def + 28);
    clip[0] = model_single(def + 40);
    clip[1] = model_single(def + 44);
    clip[2] = model_single(def + 52);
    clip[3] = model_single(def + 48);
}

int draft_current_layer_v4(const int* mnum)
{
    int workspace, flag1, search, plane, flag2, layer, status;
    get_draft_settings_v4(mnum, &workspace, &flag1, &search, &plane, &flag2, &layer, &status);
    return status == 0 ? layer : -1;
}
