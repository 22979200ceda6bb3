#include "gco/store/attributes.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "gco/store/tables/gco_errors.h"
#include "gco/store/gco_header.h"
#include "gco/store/record_fields_impl.h"
#include "runtime/messages.h"

namespace {

// False when memory runs out for the name's held copy; the row then has the empty name.
bool set_row_name(GCO_Attribute* row, const char* name)
{
    row->name = gco_attribute_name(name);
    if (row->name != nullptr) return true;
    row->name = "";
    return false;
}

// A row laid out by hand may leave its name null: it reads as the empty name.
const char* name_of(const GCO_Attribute& row)
{
    return row.name != nullptr ? row.name : "";
}

bool is_mask_row(const GCO_Attribute* row)
{
    return row->code == GCO_ATTR_MASK_CODE && (row->value_type == 'i' || row->value_type == 't');
}

// Bytes of a visibility mask of n bits: (n + 8) / 8, so that bit n, which stands for every id
// beyond the mask, is always held.
size_t mask_bytes(int32_t bits)
{
    return bits >= 0 ? ((size_t)bits + 8) / 8 : 0;
}

// Deep copy of one row into dst (whose previous content is not released). False on allocation
// failure, with dst left owning nothing.
bool copy_row(GCO_Attribute* dst, const GCO_Attribute* src)
{
    dst->unknown = src->unknown;
    dst->code = src->code;
    dst->value_type = src->value_type;
    dst->nvalues = src->nvalues;
    dst->values = nullptr;
    if (!set_row_name(dst, src->name)) return false;
    if (src->nvalues < 1) return true;
    dst->values =
        static_cast<GCO_Value_Cell*>(gco_slab_calloc((size_t)src->nvalues, sizeof(GCO_Value_Cell)));
    if (dst->values == nullptr) return false;
    if (src->values == nullptr) return true;
    if (is_mask_row(src)) {
        dst->values[0] = src->values[0];
        if (src->nvalues >= 2) {
            dst->values[1].raw = 0;
            const unsigned char* buf = src->values[1].bytes;
            size_t n = mask_bytes(src->values[0].i);
            if (buf != nullptr) {
                unsigned char* copy = static_cast<unsigned char*>(gco_calloc(n > 0 ? n : 1, 1));
                if (copy == nullptr) {
                    gco_free(dst->values);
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
                for (int k = 0; k < i; ++k) gco_free(dst->values[k].t);
                gco_free(dst->values);
                dst->values = nullptr;
                return false;
            }
        }
        return true;
    }
    std::memcpy(dst->values, src->values, (size_t)src->nvalues * sizeof(GCO_Value_Cell));
    return true;
}

// Releases the value array of a row and what its cells own: the texts of a 't' row, the buffer
// of a mask row (whose first cell is its bit count, whatever its letter).
void release_row_values(GCO_Attribute* row)
{
    if (row->values != nullptr) {
        if (is_mask_row(row)) {
            if (row->nvalues >= 2) gco_free(row->values[1].bytes);
        } else if (row->value_type == 't') {
            for (int i = 0; i < row->nvalues; ++i) gco_free(row->values[i].t);
        }
    }
    gco_free(row->values);
    row->values = nullptr;
}

// A row whose cells are texts: letter 't' and not the mask form.
bool is_text_row(const GCO_Attribute* row)
{
    return row->value_type == 't' && !is_mask_row(row);
}

GCO_Attributes* attributes_of(GCO_Data* slots, int id)
{
    if (slots == nullptr || id < 0) return nullptr;
    return slots[id].attributes;
}

GCO_Attribute* row_of(GCO_Data* slots, int id, int row)
{
    GCO_Attributes* list = attributes_of(slots, id);
    if (list == nullptr || row < 0 || row >= list->count || list->rows == nullptr) return nullptr;
    return &list->rows[row];
}

// Appends deep copies of n rows; false (list unchanged) on failure. The rows are copied into a
// new array before the old one is released, since they may be rows of this very list.
bool append_rows(GCO_Attributes* list, const GCO_Attribute* rows, int n, const char* routine)
{
    if (n <= 0) return true;
    if ((long)list->count + n > GCO_MAX_INT16_COUNT) {
        print_gco_error(GCO_ERR_MODIFY_ARG, routine);
        return false;
    }
    int old = list->rows != nullptr ? list->count : 0;
    GCO_Attribute* fresh = static_cast<GCO_Attribute*>(
        gco_slab_calloc((size_t)old + (size_t)n, sizeof(GCO_Attribute)));
    if (fresh == nullptr) {
        print_gco_error(GCO_ERR_ALLOC, routine);
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (!copy_row(&fresh[old + i], &rows[i])) {
            for (int k = 0; k < i; ++k) free_attribute(&fresh[old + k]);
            gco_free(fresh);
            print_gco_error(GCO_ERR_ALLOC, routine);
            return false;
        }
    }
    if (old > 0) std::memcpy(fresh, list->rows, (size_t)old * sizeof(GCO_Attribute));
    gco_free(list->rows);
    list->rows = fresh;
    list->count = static_cast<int16_t>(old + n);
    return true;
}

// Value cells for a row of nvalues values (at least one cell when `always`); false when memory
// runs out.
bool allocate_cells(GCO_Attribute* row, bool always)
{
    if (row->nvalues < 1 && !always) return true;
    size_t n = row->nvalues > 0 ? (size_t)row->nvalues : 1;
    row->values = static_cast<GCO_Value_Cell*>(gco_slab_calloc(n, sizeof(GCO_Value_Cell)));
    return row->values != nullptr;
}

// Gives a mask row its own copy of the buffer its second cell points to (the caller's), or no
// buffer when the low 32 bits of that cell are 0: a caller may pass the int 0 for none. False
// when the copy cannot be made; the row then holds no buffer.
bool own_mask_buffer(GCO_Attribute* row, const void* given)
{
    GCO_Value_Cell& cell = row->values[1];
    cell.raw = 0;
    if ((uint32_t)((uintptr_t)given & 0xffffffffu) == 0) return true;
    size_t n = mask_bytes(row->values[0].i);
    unsigned char* own = static_cast<unsigned char*>(gco_calloc(n > 0 ? n : 1, 1));
    if (own == nullptr) return false;
    std::memcpy(own, given, n);
    cell.bytes = own;
    return true;
}

// Mode 1900 for a mask row: the bit count (an int; a pointer-sized argument with letter 't'),
// then the caller's buffer, which the row copies. Further values own nothing: their arguments
// are read past and their cells stay 0.
bool fill_mask_row_1900(GCO_Attribute* row, va_list* ap)
{
    if (!allocate_cells(row, false)) return false;
    const void* buffer = nullptr;
    for (int i = 0; i < row->nvalues; ++i) {
        bool pointer_sized = row->value_type == 't' || i == 1;
        intptr_t v = pointer_sized ? (intptr_t)va_arg(*ap, const void*) : va_arg(*ap, int);
        if (i == 0) row->values[0].i = (int32_t)v;
        if (i == 1) buffer = (const void*)v;
    }
    return row->nvalues < 2 || own_mask_buffer(row, buffer);
}

// Mode 1902 for a mask row: element 0 of the array is the bit count; with letter 't' element 1
// is the buffer, which the row copies (an int array holds no buffer).
bool fill_mask_row_1902(GCO_Attribute* row, va_list* ap)
{
    const void* array = va_arg(*ap, const void*);
    if (!allocate_cells(row, true)) return false;
    if (array == nullptr || row->nvalues < 1) return true;
    if (row->value_type == 'i') {
        row->values[0].i = static_cast<const int32_t*>(array)[0];
        return true;
    }
    const char* const* pointers = static_cast<const char* const*>(array);
    row->values[0].i = (int32_t)(intptr_t)pointers[0];
    return row->nvalues < 2 || own_mask_buffer(row, pointers[1]);
}

bool fill_row_1900(GCO_Attribute* row, va_list* ap)
{
    if (!allocate_cells(row, false)) return false;
    for (int i = 0; i < row->nvalues; ++i) {
        GCO_Value_Cell& cell = row->values[i];
        switch (row->value_type) {
        case 'c': cell.c = static_cast<char>(va_arg(*ap, int)); break;
        case 'd': cell.d = va_arg(*ap, double); break;
        case 'f':
        case 'i': cell.i = va_arg(*ap, int); break;
        case 's': cell.s = static_cast<int16_t>(va_arg(*ap, int)); break;
        case 't':
            cell.t = gco_dup_text(va_arg(*ap, const char*));
            if (cell.t == nullptr) return false;
            break;
        default: return true; // other letters take no value arguments
        }
    }
    return true;
}

bool fill_row_1902(GCO_Attribute* row, va_list* ap)
{
    const void* array = va_arg(*ap, const void*);
    if (!allocate_cells(row, true)) return false;
    if (array == nullptr) return true;
    for (int i = 0; i < row->nvalues; ++i) {
        GCO_Value_Cell& cell = row->values[i];
        switch (row->value_type) {
        case 'c': cell.c = static_cast<const char*>(array)[i]; break;
        case 'd': cell.d = static_cast<const double*>(array)[i]; break;
        case 'f': cell.f = static_cast<const float*>(array)[i]; break;
        case 'i': cell.i = static_cast<const int32_t*>(array)[i]; break;
        case 's': cell.s = static_cast<const int16_t*>(array)[i]; break;
        case 't':
            cell.t = gco_dup_text(static_cast<const char* const*>(array)[i]);
            if (cell.t == nullptr) return false;
            break;
        default: return true;
        }
    }
    return true;
}

// Reads one row of mode 1900 or 1902 from the arguments: code, flag, name, letter, count, then
// the values. False after its error report.
bool read_row(GCO_Attribute* row, int mode, va_list* ap)
{
    row->code = va_arg(*ap, int);
    row->unknown = static_cast<char>(va_arg(*ap, int));
    const bool named = set_row_name(row, va_arg(*ap, const char*));
    row->value_type = static_cast<char>(va_arg(*ap, int));
    int nvalues = va_arg(*ap, int);
    if (nvalues < 0 || nvalues > GCO_MAX_INT16_COUNT) {
        print_gco_error(GCO_ERR_CREATE_ARG, "create_attributes");
        return false;
    }
    row->nvalues = static_cast<int16_t>(nvalues);
    bool by_value = mode == GCO_ATTRIBUTES_VALUES;
    bool filled = is_mask_row(row)
                      ? (by_value ? fill_mask_row_1900(row, ap) : fill_mask_row_1902(row, ap))
                      : (by_value ? fill_row_1900(row, ap) : fill_row_1902(row, ap));
    if (!filled || !named) print_gco_error(GCO_ERR_ALLOC, "create_attributes");
    return filled && named;
}

// The n rows of mode 1900 or 1902 into an empty list; false after an error report.
bool rows_from_arguments(GCO_Attributes* list, int mode, int n, va_list* ap)
{
    list->rows = static_cast<GCO_Attribute*>(gco_slab_calloc((size_t)n, sizeof(GCO_Attribute)));
    if (list->rows == nullptr) {
        print_gco_error(GCO_ERR_ALLOC, "create_attributes");
        return false;
    }
    for (int r = 0; r < n; ++r) {
        list->count = static_cast<int16_t>(r + 1);
        if (!read_row(&list->rows[r], mode, ap)) return false;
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
    release_row_values(row);
}

GCO_Attributes* create_attributes(int mode, int n, ...)
{
    GCO_Attributes* list = static_cast<GCO_Attributes*>(gco_slab_calloc(1, sizeof(GCO_Attributes)));
    if (list == nullptr) {
        print_gco_error(GCO_ERR_ALLOC, "create_attributes");
        return nullptr;
    }
    if (mode == GCO_MODE_EMPTY || mode == GCO_MODE_DEFAULT) return list;
    bool known = mode == GCO_ATTRIBUTES_VALUES || mode == GCO_ATTRIBUTES_COPY ||
                 mode == GCO_ATTRIBUTES_ARRAYS;
    if (!known || n < 0 || n > GCO_MAX_INT16_COUNT) {
        print_gco_error(GCO_ERR_CREATE_ARG, "create_attributes");
        gco_free(list);
        return nullptr;
    }
    if (n == 0) return list;
    va_list ap;
    va_start(ap, n);
    bool ok;
    if (mode == GCO_ATTRIBUTES_COPY) {
        const GCO_Attribute* src = va_arg(ap, const GCO_Attribute*);
        ok = src != nullptr && append_rows(list, src, n, "create_attributes");
        if (!ok) print_gco_error(GCO_ERR_ALLOC, "create_attributes");
    } else {
        ok = rows_from_arguments(list, mode, n, &ap);
    }
    va_end(ap);
    if (!ok) free_attributes(&list);
    return list;
}

namespace {

// '=': the holder's list replaced by a copy of the source's.
GCO_Attributes* replace_list(GCO_Attributes** holder, GCO_Attributes** source)
{
    if (check_gco_structure(GCO_KIND_ATTRIBUTES, source) != 0)
        print_gco_error(GCO_ERR_BAD_OBJECT, "modify_attributes");
    if (source == nullptr || *source == nullptr || holder == nullptr)
        return holder ? *holder : nullptr;
    GCO_Attributes* copy = copy_attributes(source);
    if (check_gco_structure(GCO_KIND_ATTRIBUTES, &copy) != 0) {
        print_gco_error(GCO_ERR_BAD_OBJECT, "modify_attributes");
        return *holder;
    }
    if (*holder != nullptr) free_attributes(holder);
    *holder = copy;
    return *holder;
}

// True, after the code 1 report, when the holder holds no list to change.
bool no_list(GCO_Attributes** holder)
{
    if (holder != nullptr && *holder != nullptr) return false;
    print_gco_error(GCO_ERR_BAD_OBJECT, "modify_attributes");
    return true;
}

// 'c': copies of the source's rows appended.
GCO_Attributes* append_list(GCO_Attributes** holder, GCO_Attributes** source)
{
    if (no_list(holder)) return holder ? *holder : nullptr;
    if (source == nullptr || *source == nullptr) {
        print_gco_error(GCO_ERR_NULL_POINTER, "modify_attributes");
        return *holder;
    }
    const GCO_Attributes* src = *source;
    if (src->count > 0 && src->rows != nullptr)
        append_rows(*holder, src->rows, src->count, "modify_attributes");
    return *holder;
}

// 'e': a copy of one row appended.
GCO_Attributes* append_row(GCO_Attributes** holder, const GCO_Attribute* row)
{
    if (no_list(holder)) return holder ? *holder : nullptr;
    if (row == nullptr) {
        print_gco_error(GCO_ERR_NULL_POINTER, "modify_attributes");
        return *holder;
    }
    append_rows(*holder, row, 1, "modify_attributes");
    return *holder;
}

// 'g': every row of the code removed. The list is rebuilt from the other rows; when memory runs
// out on the way the list stays as it was.
GCO_Attributes* remove_code(GCO_Attributes** holder, int code)
{
    if (no_list(holder)) return nullptr;
    GCO_Attributes* fresh = create_attributes(GCO_MODE_EMPTY, 0);
    if (fresh == nullptr) return *holder;
    const GCO_Attributes* old = *holder;
    for (int i = 0; i < old->count; ++i) {
        if (old->rows[i].code == code) continue;
        if (!append_rows(fresh, &old->rows[i], 1, "modify_attributes")) {
            free_attributes(&fresh);
            return *holder;
        }
    }
    free_attributes(holder);
    *holder = fresh;
    return *holder;
}

} // namespace

GCO_Attributes* modify_attributes(GCO_Attributes** holder, int mode, ...)
{
    va_list ap;
    va_start(ap, mode);
    GCO_Attributes* result = nullptr;
    switch (mode) {
    case '=': result = replace_list(holder, va_arg(ap, GCO_Attributes**)); break;
    case 'c': result = append_list(holder, va_arg(ap, GCO_Attributes**)); break;
    case 'e': result = append_row(holder, va_arg(ap, const GCO_Attribute*)); break;
    case 'g': result = remove_code(holder, va_arg(ap, int)); break;
    default:
        print_gco_error(GCO_ERR_MODIFY_ARG, "modify_attributes");
        result = holder ? *holder : nullptr;
        break;
    }
    va_end(ap);
    return result;
}

GCO_Attributes* copy_attributes(GCO_Attributes* const* holder)
{
    if (check_gco_structure(GCO_KIND_ATTRIBUTES, holder) != 0) {
        print_gco_error(GCO_ERR_BAD_OBJECT, "copy_attributes");
        return nullptr;
    }
    if (check_null_structure(GCO_KIND_ATTRIBUTES, holder) == 0)
        return create_attributes(GCO_MODE_EMPTY, 0);
    GCO_Attributes* copy =
        create_attributes(GCO_ATTRIBUTES_COPY, (*holder)->count, (*holder)->rows);
    return gco_checked_copy(GCO_KIND_ATTRIBUTES, copy, "copy_attributes");
}

void free_attributes(GCO_Attributes** holder)
{
    if (check_gco_structure(GCO_KIND_ATTRIBUTES, holder) != 0) {
        print_gco_error(GCO_ERR_BAD_OBJECT, "free_attributes");
        return;
    }
    GCO_Attributes* list = *holder;
    if (list->rows != nullptr)
        for (int i = 0; i < list->count; ++i) free_attribute(&list->rows[i]);
    gco_free(list->rows);
    gco_free(list);
    *holder = nullptr;
}

int delete_attribute(GCO_Data* slots, int id, int row)
{
    GCO_Attributes* list = attributes_of(slots, id);
    if (list == nullptr || row < 0 || row >= list->count) return -1;
    free_attribute(&list->rows[row]);
    for (int i = row; i + 1 < list->count; ++i) list->rows[i] = list->rows[i + 1];
    list->count = static_cast<int16_t>(list->count - 1);
    if (list->count == 0) {
        gco_free(list->rows);
        list->rows = nullptr;
    }
    return 0;
}

int add_attribute_record(GCO_Data* slots, int id, GCO_Attributes* list)
{
    if (slots == nullptr || id < 0) return -1;
    GCO_Attributes* source = list;
    GCO_Attributes** holder = &slots[id].attributes;
    if (*holder == nullptr) {
        modify_attributes(holder, '=', &source);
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
    if (list == nullptr) return 0;
    for (int i = 0; i < list->count; ++i)
        if (list->rows[i].code == code) return -2;
    return 0;
}

int get_attribute_info(GCO_Data* slots, int id, int row, int* code, char* value_type, int* nvalues)
{
    GCO_Attribute* r = row_of(slots, id, row);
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
    GCO_Attribute* r = row_of(slots, id, row);
    if (r == nullptr || r->value_type != letter || n == nullptr) return -1;
    int stored = r->nvalues;
    int take = *n < stored ? *n : stored;
    if (take < 0) take = 0;
    for (int i = 0; i < take; ++i)
        if (!copy(i, r->values[i])) return -1;
    *n = take;
    return take < stored ? -1 : 0;
}

} // namespace

int get_int_attribute_values(GCO_Data* slots, int id, int row, int* n, int32_t* out)
{
    GCO_Attribute* r = row_of(slots, id, row);
    if (r != nullptr && is_mask_row(r)) return -1; // a bit count and a buffer, not two ints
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
    return get_values(slots, id, row, n, 't', [&](int i, const GCO_Value_Cell& c) {
        out[i] = gco_dup_text(c.t);
        return out[i] != nullptr;
    });
}

int fetch_text_attribute_values(GCO_Data* slots, int id, int row, int* n, char*** out_ref)
{
    if (out_ref == nullptr || *out_ref == nullptr) return -1;
    return get_text_attribute_values(slots, id, row, n, *out_ref);
}

char* get_text_attribute(GCO_Data* slots, int id, int code)
{
    GCO_Attributes* list = attributes_of(slots, id);
    if (list == nullptr) return nullptr;
    for (int i = 0; i < list->count; ++i) {
        const GCO_Attribute& r = list->rows[i];
        if (r.code == code && is_text_row(&r) && r.nvalues >= 1 && r.values != nullptr)
            return gco_dup_text(r.values[0].t);
    }
    return nullptr;
}

int resize_attribute_values(GCO_Data* slots, int id, int row, int n, char value_type)
{
    GCO_Attribute* r = row_of(slots, id, row);
    if (r == nullptr || r->value_type != value_type) return -1;
    if (n < 0 || n > GCO_MAX_INT16_COUNT) return -1;
    if (r->nvalues >= n && (r->values != nullptr || n == 0)) return 0;
    GCO_Value_Cell* cells = static_cast<GCO_Value_Cell*>(
        gco_slab_calloc(n > 0 ? (size_t)n : 1, sizeof(GCO_Value_Cell)));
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
    for (int i = n; i < r->nvalues; ++i) {
        gco_free(r->values[i].t);
        r->values[i].t = nullptr;
    }
    r->nvalues = static_cast<int16_t>(n);
    for (int i = 0; i < n; ++i) {
        const char* src = texts[i] != nullptr ? texts[i] : "";
        size_t len = std::strlen(src);
        char* dst = r->values[i].t;
        if (dst == nullptr || std::strlen(dst) < len) {
            gco_free(dst);
            dst = static_cast<char*>(gco_malloc(len + 1));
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
    GCO_Attribute* r = row_of(slots, id, row);
    r->nvalues = static_cast<int16_t>(n);
    for (int i = 0; i < n; ++i) r->values[i].d = values[i];
    return 0;
}

int add_int_attribute_k_u(GCO_Data* slots, int id, int code, const char* name, int value, char flag)
{
    if (flag != ATTR_KNOWN && flag != ATTR_UNKNOWN) {
        print_error_message("ERROR: Invalid 'unknown' flag supplied '%c'\n", flag);
        print_error_message("     :  Must be ATTR_UNKNOWN or ATTR_KNOWN\n");
        print_error_message("     :  (in add_int_attribute_k_u)\n");
        return -1;
    }
    GCO_Attributes* list =
        create_attributes(GCO_ATTRIBUTES_VALUES, 1, code, flag, name, 'i', 1, value);
    if (list == nullptr) return -1;
    int result = add_attribute_record(slots, id, list);
    free_attributes(&list);
    return result;
}

bool attributes_equal(const GCO_Attributes* a, const GCO_Attributes* b)
{
    if (a == b) return true;
    if (a == nullptr || b == nullptr || a->count != b->count) return false;
    for (int i = 0; i < a->count; ++i) {
        const GCO_Attribute &x = a->rows[i], &y = b->rows[i];
        if (x.unknown != y.unknown || x.code != y.code ||
            std::strcmp(name_of(x), name_of(y)) != 0 || x.value_type != y.value_type ||
            x.nvalues != y.nvalues)
            return false;
        if ((x.values == nullptr) != (y.values == nullptr)) return false;
        if (x.values == nullptr) continue;
        if (is_mask_row(&x)) {
            if (x.values[0].i != y.values[0].i) return false;
            if (x.nvalues >= 2) {
                const unsigned char *p = x.values[1].bytes, *q = y.values[1].bytes;
                if ((p == nullptr) != (q == nullptr)) return false;
                if (p != nullptr && std::memcmp(p, q, mask_bytes(x.values[0].i)) != 0) return false;
            }
            continue;
        }
        for (int k = 0; k < x.nvalues; ++k) {
            const GCO_Value_Cell &c = x.values[k], &d = y.values[k];
            bool same = true;
            switch (x.value_type) {
            case 'c': same = c.c == d.c; break;
            case 'd': same = std::memcmp(&c.d, &d.d, sizeof(double)) == 0; break;
            case 'f':
            case 'i': same = c.i == d.i; break;
            case 's': same = c.s == d.s; break;
            case 't':
                same = (c.t == nullptr || d.t == nullptr) ? c.t == d.t : std::strcmp(c.t, d.t) == 0;
                break;
            default: break;
            }
            if (!same) return false;
        }
    }
    return true;
}

int get_cgr_texture_flag(const GCO_Data* slot)
{
    if (slot == nullptr) return 0;
    const GCO_Attributes* list = slot->attributes;
    if (list == nullptr || list->rows == nullptr) return 0;
    int kind = 0;
    for (int i = 0; i < list->count; ++i) {
        const GCO_Attribute& row = list->rows[i];
        if (row.value_type != 't') continue;
        if (row.code == 46239 && std::strcmp(name_of(row), "TEXTURE_UV") == 0) {
            kind = 2;
        } else if (row.code == 46238 && kind != 2 && std::strcmp(name_of(row), "CGR_FLAG") == 0 &&
                   row.nvalues > 0 && row.values != nullptr && row.values[0].t != nullptr &&
                   std::strcmp(row.values[0].t, "CGR") == 0) {
            kind = 1;
        }
    }
    return kind;
}
