/*
 * Keeps the attribute lists that hang on the slots of a gco table: building them from variable
 * arguments, copying, merging, searching, reading, rewriting and comparing them. A list owns its
 * row array, a row owns its cells, and text and mask cells own their buffers, so rows enter a list
 * as deep copies and the caller keeps what it passed in. A mask row is a special form with a bit
 * count in cell 0 and a byte buffer in cell 1, and code that handles texts has to rule it out
 * first. append_rows replaces the row array, so row pointers and cell pointers must not be
 * confused: only the cells outlive an append.
 */
#include "gco/attributes.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "gco/gco_errors.h"
#include "gco/gco_header.h"
#include "gco/record_fields_impl.h"
#include "runtime/messages.h"

namespace {

// The whole field is cleared first, so a name cut to GCO_ATTR_NAME_SIZE - 1 bytes is still
// terminated and a null name becomes an empty one. The name must not be the row's own, which the
// clearing would wipe.
void set_row_name(GCO_Attribute* row, const char* name)
{
    std::memset(row->name, 0, sizeof row->name);
    if (name == nullptr) return;
    size_t n = strnlen(name, GCO_ATTR_NAME_SIZE - 1);
    std::memcpy(row->name, name, n);
}

// The code alone is not enough: a row with the mask code but another letter is an ordinary value
// row.
bool is_mask_row(const GCO_Attribute* row)
{
    return row->code == GCO_ATTR_MASK_CODE && (row->value_type == 'i' || row->value_type == 't');
}

// Bytes of a visibility mask of n bits.
size_t mask_bytes(int32_t bits)
{
    // Rounds up to whole bytes: 8 bits take 1 byte, 9 bits take (9 + 7) / 8 = 2, and zero or a
    // negative count takes none. The cast comes before the addition, so a count near the int32
    // limit does not overflow.
    return bits > 0 ? ((size_t)bits + 7) / 8 : 0;
}

// Deep copy of one row into dst (whose previous content is not released). False on allocation
// failure, with dst left owning nothing.
bool copy_row(GCO_Attribute* dst, const GCO_Attribute* src)
{
    dst->unknown = src->unknown;
    dst->code = src->code;
    set_row_name(dst, src->name);
    dst->value_type = src->value_type;
    dst->nvalues = src->nvalues;
    dst->values = nullptr;
    if (src->nvalues < 1) return true;
    dst->values =
        static_cast<GCO_Value_Cell*>(gco_calloc((size_t)src->nvalues, sizeof(GCO_Value_Cell)));
    if (dst->values == nullptr) return false;
    // A source that states a count but has no array gives a copy with that many zeroed cells.
    if (src->values == nullptr) return true;
    // Must come before the 't' branch: a mask row can carry that letter too, and its cells are no
    // strings to duplicate.
    if (is_mask_row(src)) {
        dst->values[0] = src->values[0];
        if (src->nvalues >= 2) {
            dst->values[1].raw = 0;
            const unsigned char* buf = src->values[1].bytes;
            size_t n = mask_bytes(src->values[0].i);
            if (buf != nullptr) {
                // At least one byte is allocated, so a buffer for zero bits stays non-null in the
                // copy; attributes_equal tells a null buffer from a present one.
                unsigned char* copy = static_cast<unsigned char*>(gco_calloc(n > 0 ? n : 1, 1));
                if (copy == nullptr) {
                    std::free(dst->values);
                    dst->values = nullptr;
                    return false;
                }
                std::memcpy(copy, buf, n);
                dst->values[1].bytes = copy;
            }
            for (int i = 2; i < src->nvalues; ++i) dst->values[i] = src->values[i];
        }
        return true;
    }
    if (src->value_type == 't') {
        for (int i = 0; i < src->nvalues; ++i) {
            dst->values[i].t = gco_dup_text(src->values[i].t);
            if (dst->values[i].t == nullptr) {
                // Only the texts before i exist, so just these are released along with the array.
                for (int k = 0; k < i; ++k) std::free(dst->values[k].t);
                std::free(dst->values);
                dst->values = nullptr;
                return false;
            }
        }
        return true;
    }
    // The remaining letters hold their value in the cell itself, so a plain byte copy shares
    // nothing with the source.
    std::memcpy(dst->values, src->values, (size_t)src->nvalues * sizeof(GCO_Value_Cell));
    return true;
}

// Releases the value array of a row and what its cells own: the texts of a 't' row, the buffer
// of a mask row (whose first cell is its bit count, whatever its letter).
void release_row_values(GCO_Attribute* row)
{
    // nvalues must still describe the array when this runs, since it decides how many cells are
    // released. It is left unchanged, so a caller that keeps the row has to bring count and array
    // back into step. A second call finds null and does nothing.
    if (row->values != nullptr) {
        if (is_mask_row(row)) {
            if (row->nvalues >= 2) std::free(row->values[1].bytes);
        } else if (row->value_type == 't') {
            for (int i = 0; i < row->nvalues; ++i) std::free(row->values[i].t);
        }
    }
    std::free(row->values);
    row->values = nullptr;
}

// A row whose cells are texts: letter 't' and not the mask form.
bool is_text_row(const GCO_Attribute* row)
{
    return row->value_type == 't' && !is_mask_row(row);
}

GCO_Attributes* attributes_of(GCO_Data* slots, int id)
{
    // Only the lower bound of id is checked; the caller must keep it within the slot table.
    if (slots == nullptr || id < 0) return nullptr;
    return slots[id].attributes;
}

GCO_Attribute* row_of(GCO_Data* slots, int id, int row)
{
    GCO_Attributes* list = attributes_of(slots, id);
    if (list == nullptr || row < 0 || row >= list->count || list->rows == nullptr) return nullptr;
    // Points into the list's array, so it goes stale as soon as append_rows replaces that array or
    // delete_attribute shifts the rows.
    return &list->rows[row];
}

// Appends deep copies of n rows; false (list unchanged) on failure. The rows are copied into a
// new array before the old one is released, since they may be rows of this very list.
bool append_rows(GCO_Attributes* list, const GCO_Attribute* rows, int n, const char* routine)
{
    if (n <= 0) return true;
    // The count is stored in 16 bits; the sum is formed as a long and tested before anything is
    // allocated.
    if ((long)list->count + n > GCO_MAX_INT16_COUNT) {
        print_gco_error(GCO_ERR_MODIFY_ARG, routine);
        return false;
    }
    int old = list->rows != nullptr ? list->count : 0;
    GCO_Attribute* fresh =
        static_cast<GCO_Attribute*>(gco_malloc(((size_t)old + (size_t)n) * sizeof(GCO_Attribute)));
    if (fresh == nullptr) {
        print_gco_error(GCO_ERR_ALLOC, routine);
        return false;
    }
    // The new rows go behind the places kept for the old ones: with 3 old rows and 2 new ones they
    // fill places 3 and 4, and the count ends at 5.
    for (int i = 0; i < n; ++i) {
        if (!copy_row(&fresh[old + i], &rows[i])) {
            // copy_row leaves a failed row owning nothing, so only the rows before i need
            // releasing.
            for (int k = 0; k < i; ++k) free_attribute(&fresh[old + k]);
            std::free(fresh);
            print_gco_error(GCO_ERR_ALLOC, routine);
            return false;
        }
    }
    // The old rows move as bytes and take their cells with them. That is why only the old array is
    // freed afterwards; releasing its rows would free cells the new array now owns.
    if (old > 0) std::memcpy(fresh, list->rows, (size_t)old * sizeof(GCO_Attribute));
    std::free(list->rows);
    list->rows = fresh;
    list->count = static_cast<int16_t>(old + n);
    return true;
}

bool fill_row_1900(GCO_Attribute* row, va_list* ap)
{
    // Reads one argument per value, in the type that default promotion gives it, which is why
    // chars and shorts are fetched as int. On success the second cell of a mask row still holds
    // the caller's pointer; create_attributes exchanges it for an own copy right after.
    int nvalues = row->nvalues;
    if (nvalues >= 1) {
        // Zeroed cells let free_attributes release a text row that was only partly filled.
        row->values =
            static_cast<GCO_Value_Cell*>(gco_calloc((size_t)nvalues, sizeof(GCO_Value_Cell)));
        if (row->values == nullptr) return false;
    }
    switch (row->value_type) {
    case 'c':
        for (int i = 0; i < nvalues; ++i) row->values[i].c = static_cast<char>(va_arg(*ap, int));
        break;
    case 'd':
        for (int i = 0; i < nvalues; ++i) row->values[i].d = va_arg(*ap, double);
        break;
    case 'f':
    case 'i':
        for (int i = 0; i < nvalues; ++i) {
            // A pointer-sized argument in the second place of a mask row is its byte buffer.
            if (is_mask_row(row) && i == 1)
                row->values[i].bytes = static_cast<unsigned char*>(va_arg(*ap, void*));
            else
                row->values[i].i = va_arg(*ap, int);
        }
        break;
    case 's':
        for (int i = 0; i < nvalues; ++i) row->values[i].s = static_cast<int16_t>(va_arg(*ap, int));
        break;
    case 't':
        for (int i = 0; i < nvalues; ++i) {
            const char* t = va_arg(*ap, const char*);
            if (is_mask_row(row) && i == 1) {
                row->values[i].bytes = (unsigned char*)t;
                continue;
            }
            if (is_mask_row(row) && i == 0) {
                row->values[i].raw = 0;
                row->values[i].i = (int32_t)(intptr_t)t;
                continue;
            }
            row->values[i].t = gco_dup_text(t);
            if (row->values[i].t == nullptr) return false;
        }
        break;
    // A letter without a case takes nothing from the argument list, so the caller must pass no
    // values for it or the next row is read from the wrong place.
    default: break;
    }
    return true;
}

bool fill_row_1902(GCO_Attribute* row, va_list* ap)
{
    int nvalues = row->nvalues;
    // The row brings one array pointer instead of single values. It is fetched even for a count of
    // 0, because the caller passes it for each row and the next row's arguments start behind it.
    const void* array = va_arg(*ap, const void*);
    row->values = static_cast<GCO_Value_Cell*>(
        gco_calloc(nvalues > 0 ? (size_t)nvalues : 1, sizeof(GCO_Value_Cell)));
    if (row->values == nullptr) return false;
    // A null array is a valid way to ask for a row of zeroed cells.
    if (array == nullptr) return true;
    for (int i = 0; i < nvalues; ++i) {
        GCO_Value_Cell& cell = row->values[i];
        switch (row->value_type) {
        case 'c': cell.c = static_cast<const char*>(array)[i]; break;
        case 'd': cell.d = static_cast<const double*>(array)[i]; break;
        case 'f': cell.f = static_cast<const float*>(array)[i]; break;
        case 'i': cell.i = static_cast<const int32_t*>(array)[i]; break;
        case 's': cell.s = static_cast<const int16_t*>(array)[i]; break;
        case 't':
            // The array holds string pointers; each string is duplicated, so the caller's array
            // and texts stay its own.
            cell.t = gco_dup_text(static_cast<const char* const*>(array)[i]);
            if (cell.t == nullptr) return false;
            break;
        default: break;
        }
    }
    return true;
}

} // namespace

void free_attribute(GCO_Attribute* row)
{
    if (row == nullptr) {
        print_gco_error(GCO_ERR_BAD_OBJECT, "free_attribute");
        return;
    }
    // The row itself is not freed, since rows live inside a list's array.
    release_row_values(row);
}

// Modes 0 and -1 give an empty list. Mode 1901 deep-copies n rows from one array. Modes 1900 and
// 1902 read per row the code, the unknown flag, the name, the value letter and the value count,
// followed by single values (1900) or one array pointer (1902). add_int_attribute_k_u shows a full
// call: 1900, 1, code, flag, name, 'i', 1, value. A failure gives nullptr.
GCO_Attributes* create_attributes(int mode, int n, ...)
{
    GCO_Attributes* list = static_cast<GCO_Attributes*>(gco_calloc(1, sizeof(GCO_Attributes)));
    if (list == nullptr) {
        print_gco_error(GCO_ERR_ALLOC, "create_attributes");
        return nullptr;
    }
    if (mode == 0 || mode == -1) return list;
    if (mode != 1900 && mode != 1901 && mode != 1902) {
        print_gco_error(GCO_ERR_CREATE_ARG, "create_attributes");
        std::free(list);
        return nullptr;
    }
    if (n < 0 || n > GCO_MAX_INT16_COUNT) {
        print_gco_error(GCO_ERR_CREATE_ARG, "create_attributes");
        std::free(list);
        return nullptr;
    }
    // Returns before the argument list is opened, so with n = 0 no row arguments are looked at,
    // not even a null row pointer in mode 1901.
    if (n == 0) return list;
    va_list ap;
    va_start(ap, n);
    bool ok = true;
    if (mode == 1901) {
        const GCO_Attribute* src = va_arg(ap, const GCO_Attribute*);
        if (src == nullptr) {
            ok = false;
        } else {
            ok = append_rows(list, src, n, "create_attributes");
        }
        va_end(ap);
        if (!ok) {
            print_gco_error(GCO_ERR_ALLOC, "create_attributes");
            free_attributes(&list);
            return nullptr;
        }
        return list;
    }
    // Zeroed rows have null values, so a row whose values were not yet allocated can be released
    // as it stands.
    list->rows = static_cast<GCO_Attribute*>(gco_calloc((size_t)n, sizeof(GCO_Attribute)));
    if (list->rows == nullptr) {
        va_end(ap);
        print_gco_error(GCO_ERR_ALLOC, "create_attributes");
        std::free(list);
        return nullptr;
    }
    for (int r = 0; r < n && ok; ++r) {
        GCO_Attribute* row = &list->rows[r];
        row->code = va_arg(ap, int);
        row->unknown = static_cast<char>(va_arg(ap, int));
        set_row_name(row, va_arg(ap, const char*));
        row->value_type = static_cast<char>(va_arg(ap, int));
        int nvalues = va_arg(ap, int);
        // The count grows with the row being built, before its values are read. On a failure
        // free_attributes then covers exactly the rows begun so far, the unfinished one included.
        list->count = static_cast<int16_t>(r + 1);
        // The count is checked as an int, before it is narrowed to 16 bits.
        if (nvalues < 0 || nvalues > GCO_MAX_INT16_COUNT) {
            print_gco_error(GCO_ERR_CREATE_ARG, "create_attributes");
            row->nvalues = 0;
            ok = false;
            break;
        }
        row->nvalues = static_cast<int16_t>(nvalues);
        if (!(mode == 1900 ? fill_row_1900(row, &ap) : fill_row_1902(row, &ap))) {
            print_gco_error(GCO_ERR_ALLOC, "create_attributes");
            ok = false;
        }
        // A caller may pass the int 0 for a null mask buffer. A given buffer stays the caller's:
        // the row keeps its own copy.
        if (mode == 1900 && ok && is_mask_row(row) && row->nvalues >= 2 && row->values != nullptr) {
            // An int 0 read back as a pointer has no dependable upper half, so the low 32 bits
            // decide, and the whole cell is then cleared to a proper null.
            if ((uint32_t)(row->values[1].raw & 0xffffffffu) == 0) {
                row->values[1].raw = 0;
            } else {
                const unsigned char* given = row->values[1].bytes;
                // The bit count fixes how much is read from the caller's buffer: 12 bits need 2
                // bytes there.
                size_t nbytes = mask_bytes(row->values[0].i);
                unsigned char* own =
                    static_cast<unsigned char*>(gco_calloc(nbytes > 0 ? nbytes : 1, 1));
                // Stored before the null test on purpose of ownership: if the allocation failed,
                // the cell holds null and not the caller's pointer, which free_attributes would
                // otherwise free.
                row->values[1].bytes = own;
                if (own == nullptr) {
                    print_gco_error(GCO_ERR_ALLOC, "create_attributes");
                    ok = false;
                } else {
                    std::memcpy(own, given, nbytes);
                }
            }
        }
    }
    va_end(ap);
    if (!ok) {
        free_attributes(&list);
        return nullptr;
    }
    return list;
}

// '=' replaces the list by a deep copy of another, 'c' appends another list's rows, 'e' appends
// one row and 'g' drops the rows with a given code. The result is the list now in the holder and
// mostly no sign of success: a refused append returns the unchanged list, so a caller that must
// know compares the counts, as add_attribute_record does.
GCO_Attributes* modify_attributes(GCO_Attributes** holder, int mode, ...)
{
    va_list ap;
    va_start(ap, mode);
    switch (mode) {
    case '=': {
        GCO_Attributes** source = va_arg(ap, GCO_Attributes**);
        va_end(ap);
        if (check_gco_structure(GCO_KIND_ATTRIBUTES, source) != 0)
            print_gco_error(GCO_ERR_BAD_OBJECT, "modify_attributes");
        if (source == nullptr || *source == nullptr || holder == nullptr)
            return holder ? *holder : nullptr;
        // The copy is complete before the old list is freed, so the source may be the holder's own
        // list and a rejected copy leaves the old list in place.
        GCO_Attributes* copy = copy_attributes(source);
        if (check_gco_structure(GCO_KIND_ATTRIBUTES, &copy) != 0) {
            print_gco_error(GCO_ERR_BAD_OBJECT, "modify_attributes");
            return *holder;
        }
        if (*holder != nullptr) free_attributes(holder);
        *holder = copy;
        return *holder;
    }
    case 'c': {
        GCO_Attributes** source = va_arg(ap, GCO_Attributes**);
        va_end(ap);
        if (holder == nullptr || *holder == nullptr) {
            print_gco_error(GCO_ERR_BAD_OBJECT, "modify_attributes");
            return holder ? *holder : nullptr;
        }
        if (source == nullptr || *source == nullptr) {
            print_gco_error(GCO_ERR_NULL_POINTER, "modify_attributes");
            return *holder;
        }
        const GCO_Attributes* src = *source;
        if (src->count <= 0 || src->rows == nullptr) return *holder;
        // The source may be this very list: its count is passed by value and append_rows copies
        // the rows before it frees their array.
        append_rows(*holder, src->rows, src->count, "modify_attributes");
        return *holder;
    }
    case 'e': {
        const GCO_Attribute* row = va_arg(ap, const GCO_Attribute*);
        va_end(ap);
        if (holder == nullptr || *holder == nullptr) {
            print_gco_error(GCO_ERR_BAD_OBJECT, "modify_attributes");
            return holder ? *holder : nullptr;
        }
        if (row == nullptr) {
            print_gco_error(GCO_ERR_NULL_POINTER, "modify_attributes");
            return *holder;
        }
        append_rows(*holder, row, 1, "modify_attributes");
        return *holder;
    }
    case 'g': {
        int code = va_arg(ap, int);
        va_end(ap);
        if (holder == nullptr || *holder == nullptr) {
            print_gco_error(GCO_ERR_BAD_OBJECT, "modify_attributes");
            return nullptr;
        }
        // Without a new list the answer is nullptr, but the holder still has its old list.
        GCO_Attributes* fresh = create_attributes(0, 0);
        if (fresh == nullptr) return nullptr;
        GCO_Attributes* old = *holder;
        // The kept rows are deep-copied in their old order. The old list has to stay whole until
        // the loop ends, because each appended row is read from it.
        for (int i = 0; i < old->count; ++i)
            if (old->rows[i].code != code) modify_attributes(&fresh, 'e', &old->rows[i]);
        free_attributes(holder);
        *holder = fresh;
        return *holder;
    }
    default:
        va_end(ap);
        print_gco_error(GCO_ERR_MODIFY_ARG, "modify_attributes");
        return holder ? *holder : nullptr;
    }
}

GCO_Attributes* copy_attributes(GCO_Attributes* const* holder)
{
    if (check_gco_structure(GCO_KIND_ATTRIBUTES, holder) != 0) {
        print_gco_error(GCO_ERR_BAD_OBJECT, "copy_attributes");
        return nullptr;
    }
    // A 0 from check_null_structure is taken as nothing to copy and gives a new empty list, not
    // null.
    if (check_null_structure(GCO_KIND_ATTRIBUTES, holder) == 0) return create_attributes(0, 0);
    GCO_Attributes* copy = create_attributes(1901, (*holder)->count, (*holder)->rows);
    return gco_checked_copy(GCO_KIND_ATTRIBUTES, copy, "copy_attributes");
}

void free_attributes(GCO_Attributes** holder)
{
    if (check_gco_structure(GCO_KIND_ATTRIBUTES, holder) != 0) {
        print_gco_error(GCO_ERR_BAD_OBJECT, "free_attributes");
        return;
    }
    GCO_Attributes* list = *holder;
    // The cells go first, then the array that holds the rows, then the list: each step needs the
    // one freed after it. The holder is nulled at the end, but other copies of the list pointer
    // are left dangling.
    if (list->rows != nullptr)
        for (int i = 0; i < list->count; ++i) free_attribute(&list->rows[i]);
    std::free(list->rows);
    std::free(list);
    *holder = nullptr;
}

int delete_attribute(GCO_Data* slots, int id, int row)
{
    GCO_Attributes* list = attributes_of(slots, id);
    if (list == nullptr || row < 0 || row >= list->count) return -1;
    // The values are released before the shift, which overwrites the row and with it the only
    // pointer to them.
    free_attribute(&list->rows[row]);
    // Rows move down as plain structs and keep their cells: deleting row 1 of 4 moves rows 2 and 3
    // to 1 and 2. A search that goes on after a deletion must therefore pass row - 1 to
    // find_next_attribute, or it skips the row that moved up.
    for (int i = row; i + 1 < list->count; ++i) list->rows[i] = list->rows[i + 1];
    list->count = static_cast<int16_t>(list->count - 1);
    // The slot keeps an empty list with no array; append_rows can fill it again.
    if (list->count == 0) {
        std::free(list->rows);
        list->rows = nullptr;
    }
    return 0;
}

int add_attribute_record(GCO_Data* slots, int id, GCO_Attributes* list)
{
    if (slots == nullptr || id < 0) return -1;
    // The rows are deep-copied in both branches, so the caller still owns the list and has to free
    // it, as add_int_attribute_k_u does. modify_attributes wants the address of a list pointer,
    // hence the local.
    GCO_Attributes* source = list;
    GCO_Attributes** holder = &slots[id].attributes;
    if (*holder == nullptr) {
        modify_attributes(holder, '=', &source);
        // In this branch the slot had no list, so a list now present is the proof that the copy
        // was made.
        return *holder != nullptr ? 0 : -1;
    }
    // The merge leaves the list as it was when it refuses the rows (16-bit count) or runs out of
    // memory: only a list that grew by every row took them.
    int before = (*holder)->count;
    modify_attributes(holder, 'c', &source);
    int added = source != nullptr ? source->count : 0;
    return (*holder)->count == before + added ? 0 : -1;
}

int find_attribute(GCO_Data* slots, int id, int code, int* row)
{
    GCO_Attributes* list = attributes_of(slots, id);
    if (list == nullptr) return -1;
    // Codes may repeat; this gives the first match. Without one, *row keeps its old value.
    for (int i = 0; i < list->count; ++i)
        if (list->rows[i].code == code) {
            *row = i;
            return 0;
        }
    return -1;
}

int find_next_attribute(GCO_Data* slots, int id, int code, int* row)
{
    GCO_Attributes* list = attributes_of(slots, id);
    if (list == nullptr) return -1;
    // The search starts behind *row, so 2 goes on at row 3, and a negative value starts at row 0.
    // A loop can thus begin with -1 and feed the result back in until -1 is returned.
    int start = *row < 0 ? 0 : *row + 1;
    for (int i = start; i < list->count; ++i)
        if (list->rows[i].code == code) {
            *row = i;
            return 0;
        }
    return -1;
}

int check_attribute_absent(GCO_Data* slots, int id, int code)
{
    GCO_Attributes* list = attributes_of(slots, id);
    // No list counts as absent. A present code answers -2, which sets it apart from the -1 other
    // functions here use for a failure.
    if (list == nullptr) return 0;
    for (int i = 0; i < list->count; ++i)
        if (list->rows[i].code == code) return -2;
    return 0;
}

int get_attribute_info(GCO_Data* slots, int id, int row, int* code, char* value_type, int* nvalues)
{
    GCO_Attribute* r = row_of(slots, id, row);
    // The outputs are written only for a row that exists.
    if (r == nullptr) return -1;
    *code = r->code;
    *value_type = r->value_type;
    *nvalues = r->nvalues;
    return 0;
}

namespace {

// Shared shape of the value getters: the row of the letter, then min(capacity, stored) values.
template <class Copy>
int get_values(GCO_Data* slots, int id, int row, int* n, char letter, Copy copy)
{
    // The letter must match exactly; no value is converted to another type.
    GCO_Attribute* r = row_of(slots, id, row);
    if (r == nullptr || r->value_type != letter || n == nullptr) return -1;
    // *n goes in as the room in the output and comes back as the number copied. With room for 2
    // and 5 stored, two values are copied, *n becomes 2 and the answer is -1, so -1 can come with
    // usable values. A negative room counts as 0.
    int stored = r->nvalues;
    int take = *n < stored ? *n : stored;
    if (take < 0) take = 0;
    // A failed copy returns with *n still at the caller's capacity.
    for (int i = 0; i < take; ++i)
        if (!copy(i, r->values[i])) return -1;
    *n = take;
    return take < stored ? -1 : 0;
}

} // namespace

int get_int_attribute_values(GCO_Data* slots, int id, int row, int* n, int32_t* out)
{
    return get_values(slots, id, row, n, 'i', [&](int i, const GCO_Value_Cell& c) {
        out[i] = c.i;
        return true;
    });
}

int get_double_attribute_values(GCO_Data* slots, int id, int row, int* n, double* out)
{
    return get_values(slots, id, row, n, 'd', [&](int i, const GCO_Value_Cell& c) {
        out[i] = c.d;
        return true;
    });
}

int get_text_attribute_values(GCO_Data* slots, int id, int row, int* n, char** out)
{
    GCO_Attribute* r = row_of(slots, id, row);
    if (r != nullptr && is_mask_row(r)) return -1; // its cells hold a bit count and a buffer
    // Each text handed out is a new copy that the caller must free, also when -1 only reports that
    // the room was too small.
    return get_values(slots, id, row, n, 't', [&](int i, const GCO_Value_Cell& c) {
        out[i] = gco_dup_text(c.t);
        return out[i] != nullptr;
    });
}

int fetch_text_attribute_values(GCO_Data* slots, int id, int row, int* n, char*** out_ref)
{
    // *out_ref must already point to an array with room for *n texts; it is filled, not allocated
    // or replaced.
    if (out_ref == nullptr || *out_ref == nullptr) return -1;
    return get_text_attribute_values(slots, id, row, n, *out_ref);
}

char* get_text_attribute(GCO_Data* slots, int id, int code)
{
    GCO_Attributes* list = attributes_of(slots, id);
    if (list == nullptr) return nullptr;
    for (int i = 0; i < list->count; ++i) {
        const GCO_Attribute& r = list->rows[i];
        // Rows that have the code but hold no text are passed over, so a later text row with the
        // same code is still found. The result is a copy for the caller to free.
        if (r.code == code && is_text_row(&r) && r.nvalues >= 1 && r.values != nullptr)
            return gco_dup_text(r.values[0].t);
    }
    return nullptr;
}

// Makes room for n cells but leaves nvalues as it was, so the caller has to set the count
// afterwards. Growing from 2 to 5 gives five zeroed cells under a count of 2 until then, and the
// old values are gone.
int resize_attribute_values(GCO_Data* slots, int id, int row, int n, char value_type)
{
    GCO_Attribute* r = row_of(slots, id, row);
    if (r == nullptr || r->value_type != value_type) return -1;
    if (n < 0 || n > GCO_MAX_INT16_COUNT) return -1;
    // An array that is large enough stays with its values. Its size is known only through nvalues,
    // so a row cut from 5 to 3 gets a new array when it grows to 4.
    if (r->nvalues >= n && (r->values != nullptr || n == 0)) return 0;
    GCO_Value_Cell* cells =
        static_cast<GCO_Value_Cell*>(gco_calloc(n > 0 ? (size_t)n : 1, sizeof(GCO_Value_Cell)));
    // Tested before the old values are released, so a failed allocation leaves the row intact.
    if (cells == nullptr) return -1;
    release_row_values(r);
    r->values = cells;
    return 0;
}

int set_text_attribute_values(GCO_Data* slots, int id, int row, int n, const char* const* texts)
{
    GCO_Attribute* r = row_of(slots, id, row);
    if (r == nullptr || is_mask_row(r)) return -1; // a mask row holds no texts
    if (resize_attribute_values(slots, id, row, n, 't') != 0) return -1;
    // Texts beyond the new count go now: release_row_values frees only the first nvalues cells and
    // would not reach them once the count has dropped.
    for (int i = n; i < r->nvalues; ++i) {
        std::free(r->values[i].t);
        r->values[i].t = nullptr;
    }
    r->nvalues = static_cast<int16_t>(n);
    for (int i = 0; i < n; ++i) {
        // A null text is stored as an empty string. The given texts must not be the row's own,
        // which may be freed before they are read.
        const char* src = texts[i] != nullptr ? texts[i] : "";
        size_t len = std::strlen(src);
        char* dst = r->values[i].t;
        // A buffer is reused when its present text is at least as long: "xy" fits over "abcd", but
        // "abc" after that gets a new buffer, since only the length of "xy" is then known.
        if (dst == nullptr || std::strlen(dst) < len) {
            std::free(dst);
            dst = static_cast<char*>(gco_malloc(len + 1));
            // Stored before the test, so the cell ends up null and not with the freed pointer when
            // the allocation fails.
            r->values[i].t = dst;
            if (dst == nullptr) return -1;
        }
        std::memcpy(dst, src, len + 1);
    }
    return 0;
}

int set_real_attribute_values(GCO_Data* slots, int id, int row, int n, const double* values)
{
    if (resize_attribute_values(slots, id, row, n, 'd') != 0) return -1;
    // Needs no null test, because resize_attribute_values has just found this row. Surplus doubles
    // own nothing, so lowering the count is enough.
    GCO_Attribute* r = row_of(slots, id, row);
    r->nvalues = static_cast<int16_t>(n);
    for (int i = 0; i < n; ++i) r->values[i].d = values[i];
    return 0;
}

int add_int_attribute_k_u(GCO_Data* slots, int id, int code, const char* name, int value, char flag)
{
    // Checked before anything is allocated, so a bad flag leaves the slot untouched.
    if (flag != ATTR_KNOWN && flag != ATTR_UNKNOWN) {
        print_error_message("ERROR: Invalid 'unknown' flag supplied '%c'\n", flag);
        print_error_message("     :  Must be ATTR_UNKNOWN or ATTR_KNOWN\n");
        print_error_message("     :  (in add_int_attribute_k_u)\n");
        return -1;
    }
    GCO_Attributes* list = create_attributes(1900, 1, code, flag, name, 'i', 1, value);
    if (list == nullptr) return -1;
    int result = add_attribute_record(slots, id, list);
    // The list was only a carrier for the one row, which the slot now holds as a copy, so it is
    // freed whether or not the record was added.
    free_attributes(&list);
    return result;
}

bool attributes_equal(const GCO_Attributes* a, const GCO_Attributes* b)
{
    // Also covers two null lists. Rows are compared place by place, so the same rows in another
    // order are unequal.
    if (a == b) return true;
    if (a == nullptr || b == nullptr || a->count != b->count) return false;
    for (int i = 0; i < a->count; ++i) {
        const GCO_Attribute &x = a->rows[i], &y = b->rows[i];
        if (x.unknown != y.unknown || x.code != y.code || std::strcmp(x.name, y.name) != 0 ||
            x.value_type != y.value_type || x.nvalues != y.nvalues)
            return false;
        // A row without an array differs from one with an array, even when the counts agree.
        if ((x.values == nullptr) != (y.values == nullptr)) return false;
        if (x.values == nullptr) continue;
        // Comes before the letter switch, which would compare a buffer address as a number or read
        // the buffer as a string.
        if (is_mask_row(&x)) {
            if (x.values[0].i != y.values[0].i) return false;
            if (x.nvalues >= 2) {
                const unsigned char *p = x.values[1].bytes, *q = y.values[1].bytes;
                if ((p == nullptr) != (q == nullptr)) return false;
                // Whole bytes are compared: a mask of 9 bits compares 2 bytes, so the 7 spare bits
                // of the second one count as well.
                if (p != nullptr && std::memcmp(p, q, mask_bytes(x.values[0].i)) != 0) return false;
            }
            continue;
        }
        for (int k = 0; k < x.nvalues; ++k) {
            const GCO_Value_Cell &c = x.values[k], &d = y.values[k];
            bool same = true;
            switch (x.value_type) {
            case 'c': same = c.c == d.c; break;
            // The bits are compared, not the numbers: 0.0 and -0.0 differ, while two NaNs with the
            // same bits are equal.
            case 'd': same = std::memcmp(&c.d, &d.d, sizeof(double)) == 0; break;
            case 'f':
            case 'i': same = c.i == d.i; break;
            case 's': same = c.s == d.s; break;
            case 't':
                // Two null texts are equal, and a null text differs from an empty one; strcmp is
                // reached only with two real strings.
                same = (c.t == nullptr || d.t == nullptr) ? c.t == d.t : std::strcmp(c.t, d.t) == 0;
                break;
            default: break;
            }
            if (!same) return false;
        }
    }
    return true;
}
