// The CSG history of a solid: its size and its table of operations.
#include "catia4/read/records/csg_history.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "catia4/read/model/big_endian.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/records/primitive_records.h"
#include "catia4/read/records/solid_record_codes.h"

namespace {

// Items of the history list: operators lie below this, their code is the item
// plus OPERATOR_BASE; 0x8007 and the item after it are no part of the expression.
constexpr int OPERATOR_BELOW = -32000;
constexpr int OPERATOR_BASE = 32768;
constexpr int DROPPED_ITEM = -32761; // 0x8007
constexpr int SINGLE_OPERAND = 2;    // a list of n = 2 is one primitive
constexpr int OPERAND_LINK_OFFSET = 11;
constexpr int WORD_DATA = 5;
// The split flag of sub-record 14 (a signed 16-bit field at data bytes 4-5).
constexpr int SPLIT_FLAG_BYTE = 4;
constexpr int SPLIT_KEEP_FIRST = 1;
// Statuses of the sub-record search that mean "no history".
constexpr int SUBRECORD_NONE = -5, SUBRECORD_TOO_FEW = -6;

bool is_operator(int item)
{
    return item < OPERATOR_BELOW;
}

// The items of sub-record 11 of element id: n and the list; false when the
// record cannot be read or n does not fit in it (status in *ier).
bool read_items(int id, std::vector<int>* items, int* ier)
{
    int length = 0;
    unsigned char* copy = valid_catia_id_v4(id)
                              ? get_subrecord_v4((id - 1) * 8, V4_SUB_HISTORY, 1, &length, ier)
                              : nullptr;
    if (!copy) {
        if (!valid_catia_id_v4(id)) *ier = V4_BROKEN_LINK;
        return false;
    }
    const int n = length >= 2 ? be_int16_v4(copy) : 0;
    // The count is the file's: the list must lie in the sub-record.
    const bool fits = n >= 1 && 2LL * n <= length;
    if (fits)
        for (int k = 0; k < n; ++k) items->push_back(be_int16_v4(copy + 2 * k));
    std::free(copy);
    if (!fits) *ier = V4_WALK_BOUND;
    return fits;
}

// The CATIA id of the element at link k + 11 of the entry w; 0 when none.
int operand_element(int w, int k)
{
    const int linked = get_index_link_v4(w, k + OPERAND_LINK_OFFSET);
    const int r = linked >= 0 ? get_index_link_v4(linked, WORD_DATA) : -1;
    return r >= 0 ? r / 2 + 1 : 0;
}

int operand_of(int w, int item)
{
    return item <= 0 ? item : operand_element(w, item);
}

int operator_code(int item, int first_operand)
{
    int code = item + OPERATOR_BASE;
    if (code == HISTORY_SPLIT && first_operand > 0) {
        int ier = 0;
        resolve_split_operator_v4(&first_operand, &code, &ier);
        if (ier != V4_OK) code = HISTORY_SPLIT;
    } else if (code == HISTORY_CODE_8) {
        code = HISTORY_SPLIT;
    } else if (code == HISTORY_CODE_9) {
        code = HISTORY_SPLIT_KEEP;
    }
    return code;
}

// Reduces operation j: the first operator followed by two operands within the
// first `window` items. False when there is none.
bool reduce_one(std::vector<int>& work, int w, int j, size_t window, int* row)
{
    const size_t limit = window < work.size() ? window : work.size();
    for (size_t i = 0; i + 2 < work.size() && i < limit; ++i) {
        if (!is_operator(work[i]) || is_operator(work[i + 1]) || is_operator(work[i + 2])) continue;
        row[1] = operand_of(w, work[i + 1]);
        row[2] = operand_of(w, work[i + 2]);
        row[0] = operator_code(work[i], row[1]);
        work[i] = -j;
        work.erase(work.begin() + static_cast<long>(i) + 1,
                   work.begin() + static_cast<long>(i) + 3);
        return true;
    }
    return false;
}

} // namespace

void get_history_size_v4(const int*, const int* id, int* count, int* ier)
{
    *count = 0;
    std::vector<int> items;
    if (!read_items(*id, &items, ier)) {
        if (*ier == SUBRECORD_NONE || *ier == SUBRECORD_TOO_FEW) *ier = V4_OK;
        return;
    }
    *ier = V4_OK;
    const int n = items[0];
    if (n == SINGLE_OPERAND) {
        *count = 1;
        return;
    }
    for (int k = 1; k <= n - 2; ++k)
        if (items[k] < 0 && items[k] != DROPPED_ITEM) ++*count;
}

void get_history_table_v4(const int*, const int ids[2], const int* count, int* table, int* ier)
{
    std::vector<int> items;
    if (*count <= 0 || !read_items(ids[0], &items, ier)) {
        *ier = V4_WALK_BOUND;
        return;
    }
    *ier = V4_OK;
    std::memset(table, 0, sizeof(int) * 3 * static_cast<size_t>(*count));
    const int w = element_entry_word_v4(ids[1] != 0 ? ids[1] : ids[0]);
    const int n = items[0];
    if (n == SINGLE_OPERAND) {
        table[0] = 0;
        table[1] = operand_element(w, items[1]);
        table[2] = 0;
        return;
    }
    std::vector<int> work;
    for (int k = 1; k < n; ++k) {
        if (items[k] == DROPPED_ITEM) {
            ++k; // its follower goes with it
            continue;
        }
        work.push_back(items[k]);
    }
    const size_t window = 2 * static_cast<size_t>(*count) + 1;
    for (int j = 1; j <= *count; ++j)
        if (!reduce_one(work, w, j, window, table + 3 * (j - 1))) {
            // An operation that cannot be found leaves no row to trust.
            std::memset(table, 0, sizeof(int) * 3 * static_cast<size_t>(*count));
            *ier = V4_WALK_BOUND;
            return;
        }
}

void resolve_split_operator_v4(const int* id, int* code, int* ier)
{
    *code = HISTORY_SPLIT_KEEP;
    Primitive_Subrecord_V4 found;
    *ier = find_primitive_subrecord_v4(*id, V4_SUB_CHARACTERISTICS, &found);
    if (*ier != V4_OK) return;
    int flag = 0;
    if (found.bytes < SPLIT_FLAG_BYTE + 2 ||
        !read_data_i16_v4(found.data + SPLIT_FLAG_BYTE, &flag)) {
        *ier = V4_INVALID_VALUES;
        return;
    }
    *code = flag == SPLIT_KEEP_FIRST ? HISTORY_SPLIT : HISTORY_SPLIT_KEEP;
}
