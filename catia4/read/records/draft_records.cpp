// The draft table and the view definition.
#include "catia4/read/records/draft_records.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "catia4/read/drafting/drafting_state.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/subrecords.h"
#include "runtime/byte_order.h"
#include "runtime/settings.h"

namespace {

int* table = nullptr;
int used = 0;
int capacity = 0;
bool built = false;
int build_status = 0;

bool room(int needed)
{
    if (capacity - used >= needed) return true;
    int* grown = static_cast<int*>(std::realloc(table, (capacity + 256) * sizeof(int)));
    if (!grown) return false;
    table = grown;
    capacity += 256;
    return true;
}

bool is_draft_entry(int e)
{
    const int s = entity_stype_at_v4(e);
    return entity_ptype_at_v4(e) == 0 && (s == 33 || s == 161);
}

int build_table();

int ensure_built()
{
    if (!built) build_draft_table_v4();
    return build_status;
}

double model_single(const unsigned char* bytes)
{
    return mainframe_model == 1 ? ibm_to_ieee_single(bytes)
                                : static_cast<double>(read_be_float(bytes));
}

int walk_bound()
{
    int v;
    get_index_count_v4(&v);
    return v;
}
int current_workspace()
{
    int v;
    get_workspace_entry_v4(&v);
    return v;
}

} // namespace

void free_draft_table_v4()
{
    std::free(table);
    table = nullptr;
    used = capacity = 0;
    built = false;
    build_status = 0;
}

const int* get_draft_table_v4(int* entries)
{
    *entries = used;
    return table;
}

int build_draft_table_v4()
{
    // The table counts as built even when this fails; the queries then answer 1994.
    build_status = build_table();
    return build_status;
}

namespace {

int build_table()
{
    std::free(table);
    table = nullptr;
    used = capacity = 0;
    built = true;
    table = static_cast<int*>(std::malloc(256 * sizeof(int)));
    if (!table) return -1;
    capacity = 256;
    const int bound = walk_bound();
    long long pos = 0;
    for (;;) {
        int length, f8, f16;
        if (!read_index_i16_v4(pos, &length)) break;
        if ((read_index_i16_v4(pos + 8, &f8) && f8 == 0x4040) ||
            (read_index_i16_v4(pos + 16, &f16) && f16 == 0x4040))
            break;
        if (length < 1) break;
        const int e = static_cast<int>(pos);
        if (is_draft_entry(e)) {
            const int slot = get_entity_slot_v4(e);
            if (slot <= 0) return -3;
            if (!room(5)) return -1;
            const int row = used;
            table[used++] = slot / 8 + 1;
            table[used++] = 0;
            table[used++] = 0;
            int d = e;
            for (int step = 0;; ++step) {
                if (step > bound) return -3;
                d = get_ring_next_v4(d);
                if (d < 0) return -3;
                if (is_draft_entry(d)) break;
                if (entity_ptype_at_v4(d) != 30) continue;
                const int vslot = get_entity_slot_v4(d);
                if (vslot <= 0) return -3;
                if (!room(2)) return -1;
                const int plane = get_entry_plane_v4(d);
                if (plane < 0) return -3;
                table[used++] = vslot / 8 + 1;
                table[used++] = plane;
                ++table[row + 2];
                const int ws = find_nth_link_v4(d, 80, 1);
                if (ws < 0) return -3;
                const int pointer = ws / 8 + 1;
                if (table[row + 1] == 0)
                    table[row + 1] = pointer;
                else if (table[row + 1] != pointer)
                    return -4;
            }
        }
        pos += static_cast<long long>(length) * 8;
    }
    return 0;
}

} // namespace

void get_next_draft_v4(const int*, const int* previous, int* draft, int* none, int* ier)
{
    *ier = 0;
    *draft = 0;
    if (ensure_built() != 0) {
        *ier = 1994;
        *none = 1;
        return;
    }
    const int w = current_workspace();
    bool searching = *previous == 0;
    for (int i = 0; i + 2 < used; i += 3 + 2 * table[i + 2]) {
        if (searching) {
            if (table[i + 1] == w) {
                *draft = table[i];
                break;
            }
        } else if (table[i] == *previous) {
            searching = true;
        }
    }
    *none = *draft == 0 ? 1 : 0;
}

void cisvi1(const int*, const int* numpln, const int* jsht, const int* jadp, int* jadf, int* iend,
            int* ier)
{
    *ier = 0;
    *jadf = 0;
    *iend = 0;
    if (ensure_built() != 0) {
        *ier = 1994;
        return;
    }
    const int w = current_workspace();
    int first = 0, last = used; // row range, in table positions
    if (*jsht != 0) {
        first = last = -1;
        for (int i = 0; i + 2 < used; i += 3 + 2 * table[i + 2])
            if (table[i] == *jsht) {
                first = i;
                last = i + 3 + 2 * table[i + 2];
                break;
            }
    }
    int start = -1; // table position of the first view to visit
    if (first >= 0) {
        for (int i = first; i + 2 < last && start < 0; i += 3 + 2 * table[i + 2]) {
            if (table[i + 1] != w) continue;
            for (int k = 0; k < table[i + 2]; ++k) {
                const int at = i + 3 + 2 * k;
                if (*jadp == 0) {
                    start = at;
                    break;
                }
                if (table[at] == *jadp) {
                    start = at + 2; // the view after it, in this row or the next
                    break;
                }
            }
        }
    }
    if (*jadp != 0 && start < 0) {
        *ier = 5061;
        return;
    }
    if (start >= 0) {
        for (int i = first; i + 2 < last; i += 3 + 2 * table[i + 2]) {
            const int row_end = i + 3 + 2 * table[i + 2];
            if (row_end <= start || table[i + 1] != w) continue;
            for (int at = start > i + 3 ? start : i + 3; at < row_end; at += 2)
                if (*numpln == 0 || table[at + 1] == *numpln) {
                    *jadf = table[at];
                    return;
                }
        }
    }
    *iend = 1;
}

void cirvie(const int*, const int* jview, int* jsht, int* jwsp, int* ityp, int* npl, int* jaxs,
            double* scale, int* isym, double* ang, double tr[2], double clip[4], int* ishow,
            int* ier)
{
    *ier = 0;
    *jsht = 0;
    *jaxs = 0;
    *ityp = 1;
    *isym = 0;
    const long long position = 8LL * *jview - 8;
    if (position < 1 || !valid_catia_id_v4(*jview)) {
        *ier = 1994;
        return;
    }
    const int r = static_cast<int>(position);
    int off, len;
    unsigned char def[112];
    if (find_subrecord_v4(r, 6, 1, &off, &len) != 0 || len < 112 ||
        read_data_bytes_v4(off, 112, def) != 0) {
        *ier = 1994;
        return;
    }
    const int e = get_index_entry_offset_v4(r);
    if (e < 0) {
        *ier = 1994;
        return;
    }
    const int bound = walk_bound();
    int d = e;
    for (int step = 0;; ++step) {
        d = get_ring_next_v4(d);
        if (d < 0 || step > bound) {
            *ier = 1994;
            return;
        }
        if (is_draft_entry(d)) {
            const int slot = get_entity_slot_v4(d);
            if (slot < 1) {
                *ier = 1994;
                return;
            }
            *jsht = slot / 8 + 1;
            break;
        }
    }
    const int ws = find_nth_link_v4(e, 80, 1);
    const int wslot = ws >= 0 ? get_entity_slot_v4(ws) : -1;
    if (wslot < 1) {
        *ier = 1994;
        return;
    }
    *jwsp = wslot / 8 + 1;
    *npl = get_entry_plane_v4(e);
    if (*npl < 0) {
        *npl = 0;
        *ier = 1994;
        return;
    }
    *scale = model_single(def + 32);
    const double c = model_single(def + 8);
    const double s = model_single(def + 12);
    const double cc = c > 1.0 ? 1.0 : c < -1.0 ? -1.0 : c;
    const double sc = s > 1.0 ? 1.0 : s < -1.0 ? -1.0 : s;
    double a;
    if (s >= 0)
        a = std::acos(cc);
    else if (c >= 0)
        a = std::asin(sc);
    else
        a = -std::acos(cc);
    *ang = a * 45.0 / std::atan(1.0);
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
    get_draft_state_v4(mnum, &workspace, &flag1, &search, &plane, &flag2, &layer, &status);
    return status == 0 ? layer : -1;
}
