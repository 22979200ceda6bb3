/*
 * Builds, edits, copies, compares and frees lists of relation entries, each list being a header
 * with a count and one owned array. create_relations makes the header and fills the array from its
 * variable arguments; modify_relations picks a helper by mode, and the two appending helpers
 * enlarge the array through grow_entries before they raise the count. The count is 16-bit, so
 * creation and growth test the new size before it is stored. copy_relations builds its result with
 * create_relations, and replacing a list relies on that copy. Failures are reported through
 * print_gco_error.
 */
#include "gco/store/relations.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "gco/store/attributes.h"
#include "gco/store/tables/gco_errors.h"
#include "gco/store/gco_header.h"
#include "gco/store/record_fields_impl.h"

namespace {

// Grows the entry array by `extra` entries; false (list unchanged) when the count would pass the
// 16-bit limit or memory runs out.
bool grow_entries(GCO_Relations* list, long extra, int alloc_code)
{
    // The sum is formed as long, before anything is narrowed to the int16_t count. A total equal
    // to GCO_MAX_INT16_COUNT still passes; one more is refused.
    if ((long)list->count + extra > GCO_MAX_INT16_COUNT) {
        print_gco_error(GCO_ERR_MODIFY_ARG, "modify_relations");
        return false;
    }
    size_t n = (size_t)list->count + (size_t)extra;
    void* p = list->entries == nullptr ? gco_malloc(n * sizeof(GCO_Relation))
                                       : gco_realloc(list->entries, n * sizeof(GCO_Relation));
    // The new pointer enters the list only after this test, so a failed call does not overwrite
    // the old one. The count is left to the caller, which raises it once the new entries are
    // written.
    if (p == nullptr) {
        print_gco_error(alloc_code, "modify_relations");
        return false;
    }
    list->entries = static_cast<GCO_Relation*>(p);
    return true;
}

} // namespace

GCO_Relations* create_relations(int mode, int n, ...)
{
    GCO_Relations* list = static_cast<GCO_Relations*>(gco_calloc(1, sizeof(GCO_Relations)));
    if (list == nullptr) {
        print_gco_error(GCO_ERR_ALLOC, "create_relations");
        return nullptr;
    }
    // The zeroed header is already a valid empty list: count 0 and null entries. n is not looked
    // at in these modes.
    if (mode == GCO_MODE_EMPTY || mode == GCO_MODE_DEFAULT) return list;
    if (mode != GCO_RELATIONS_TRIPLES && mode != GCO_RELATIONS_COPY &&
        mode != GCO_RELATIONS_SHARED) {
        print_gco_error(GCO_ERR_CREATE_ARG, "create_relations");
        gco_free(list);
        return nullptr;
    }
    // A negative n passes only in the shared mode, where it gives an empty list just as 0 does;
    // with n = -1 the other two filling modes report an error and give null.
    if (n > GCO_MAX_INT16_COUNT || (n < 0 && mode != GCO_RELATIONS_SHARED)) {
        print_gco_error(GCO_ERR_CREATE_ARG, "create_relations");
        gco_free(list);
        return nullptr;
    }
    if (n < 1) return list;
    list->entries = static_cast<GCO_Relation*>(gco_calloc((size_t)n, sizeof(GCO_Relation)));
    if (list->entries == nullptr) {
        print_gco_error(GCO_ERR_ALLOC, "create_relations");
        gco_free(list);
        return nullptr;
    }
    va_list ap;
    va_start(ap, n);
    if (mode == GCO_RELATIONS_TRIPLES) {
        for (int i = 0; i < n; ++i) {
            // The arguments come as code, flag, value, although the structure stores the flag
            // first. A char passed through "..." arrives as an int, so the flag has to be read as
            // int and then narrowed.
            list->entries[i].code = va_arg(ap, int);
            list->entries[i].flag = static_cast<char>(va_arg(ap, int));
            list->entries[i].value = va_arg(ap, int);
        }
    } else if (mode == GCO_RELATIONS_COPY) {
        const GCO_Relation* src = va_arg(ap, const GCO_Relation*);
        // With a null source the n entries stay zeroed and the count still becomes n.
        if (src != nullptr) std::memcpy(list->entries, src, (size_t)n * sizeof(GCO_Relation));
    } else {
        // One code and one flag serve the whole list: n = 3 with values 7, 8, 9 gives three
        // entries that differ only in value.
        int code = va_arg(ap, int);
        char flag = static_cast<char>(va_arg(ap, int));
        const int32_t* values = va_arg(ap, const int32_t*);
        for (int i = 0; i < n; ++i) {
            list->entries[i].code = code;
            list->entries[i].flag = flag;
            list->entries[i].value = values != nullptr ? values[i] : 0;
        }
    }
    va_end(ap);
    list->count = static_cast<int16_t>(n);
    return list;
}

namespace {

// '=': the holder's list replaced by a copy of the source's.
GCO_Relations* replace_relations(GCO_Relations** holder, GCO_Relations** source)
{
    if (check_gco_structure(GCO_KIND_RELATIONS, source) != 0)
        print_gco_error(GCO_ERR_BAD_OBJECT, "modify_relations");
    if (source == nullptr || *source == nullptr || holder == nullptr)
        return holder ? *holder : nullptr;
    // The copy is made and checked before the old list is released. A copy that fails the check
    // therefore leaves the holder's list in place, and holder and source may be the same.
    GCO_Relations* copy = copy_relations(source);
    if (check_gco_structure(GCO_KIND_RELATIONS, &copy) != 0) {
        print_gco_error(GCO_ERR_BAD_OBJECT, "modify_relations");
        return *holder;
    }
    if (*holder != nullptr) free_relations(holder);
    *holder = copy;
    return *holder;
}

// 999: the source's entries appended.
GCO_Relations* append_relations(GCO_Relations** holder, GCO_Relations** source)
{
    if (holder == nullptr || *holder == nullptr || source == nullptr || *source == nullptr ||
        (*source)->count < 0) {
        print_gco_error(GCO_ERR_BAD_OBJECT, "modify_relations");
        return holder ? *holder : nullptr;
    }
    const GCO_Relations* src = *source;
    // Tested before the entries pointer, because an empty list normally has null entries and
    // appending it is no error.
    if (src->count == 0) return *holder;
    if (src->entries == nullptr) {
        print_gco_error(GCO_ERR_BAD_OBJECT, "modify_relations");
        return *holder;
    }
    GCO_Relations* list = *holder;
    int add = src->count;
    // Copy first: the source may be the list itself.
    GCO_Relation* tmp = static_cast<GCO_Relation*>(gco_malloc((size_t)add * sizeof(GCO_Relation)));
    if (tmp == nullptr) {
        print_gco_error(GCO_ERR_ALLOC, "modify_relations");
        return list;
    }
    std::memcpy(tmp, src->entries, (size_t)add * sizeof(GCO_Relation));
    // A list of 3 appended to itself: tmp holds 3 entries, the array grows to 6, the copies land
    // at indexes 3 to 5 and the count becomes 6.
    if (grow_entries(list, add, GCO_ERR_BAD_OBJECT)) {
        std::memcpy(list->entries + list->count, tmp, (size_t)add * sizeof(GCO_Relation));
        list->count = static_cast<int16_t>(list->count + add);
    }
    gco_free(tmp);
    return list;
}

// 1001: one entry appended.
GCO_Relations* append_relation(GCO_Relations** holder, const GCO_Relation* entry)
{
    if (holder == nullptr || *holder == nullptr) {
        print_gco_error(GCO_ERR_BAD_OBJECT, "modify_relations");
        return holder ? *holder : nullptr;
    }
    if (entry == nullptr) {
        print_gco_error(GCO_ERR_NULL_POINTER, "modify_relations");
        return *holder;
    }
    // Taken by value before growing: the entry may lie in this list's own array, which the
    // reallocation can move.
    GCO_Relation e = *entry;
    GCO_Relations* list = *holder;
    if (grow_entries(list, 1, GCO_ERR_ALLOC)) {
        list->entries[list->count] = e;
        list->count = static_cast<int16_t>(list->count + 1);
    }
    return list;
}

} // namespace

// Each known mode reads exactly one further argument, whose type the compiler cannot check; an
// unknown mode reads none. The result is the holder's current list even after a failure, so it
// does not tell whether the change was made.
GCO_Relations* modify_relations(GCO_Relations** holder, int mode, ...)
{
    va_list ap;
    va_start(ap, mode);
    GCO_Relations* result = nullptr;
    if (mode == '=') {
        result = replace_relations(holder, va_arg(ap, GCO_Relations**));
    } else if (mode == GCO_RELATIONS_APPEND_LIST) {
        result = append_relations(holder, va_arg(ap, GCO_Relations**));
    } else if (mode == GCO_RELATIONS_APPEND_ONE) {
        result = append_relation(holder, va_arg(ap, const GCO_Relation*));
    } else {
        print_gco_error(GCO_ERR_MODIFY_ARG, "modify_relations");
        result = holder ? *holder : nullptr;
    }
    va_end(ap);
    return result;
}

GCO_Relations* copy_relations(GCO_Relations* const* holder)
{
    if (check_gco_structure(GCO_KIND_RELATIONS, holder) != 0) {
        print_gco_error(GCO_ERR_BAD_OBJECT, "copy_relations");
        return nullptr;
    }
    if (check_null_structure(GCO_KIND_RELATIONS, holder) == 0)
        return create_relations(GCO_MODE_EMPTY, 0);
    // The entries are duplicated, so copy and source can be changed and freed independently.
    GCO_Relations* copy =
        create_relations(GCO_RELATIONS_COPY, (*holder)->count, (*holder)->entries);
    return gco_checked_copy(GCO_KIND_RELATIONS, copy, "copy_relations");
}

void free_relations(GCO_Relations** holder)
{
    if (check_gco_structure(GCO_KIND_RELATIONS, holder) != 0) {
        print_gco_error(GCO_ERR_BAD_OBJECT, "free_relations");
        return;
    }
    // The entries go first, since their pointer is read from the header. A list that failed the
    // check above is not freed and its holder keeps its value.
    gco_free((*holder)->entries);
    gco_free(*holder);
    *holder = nullptr;
}

bool relations_equal(const GCO_Relations* a, const GCO_Relations* b)
{
    if (a == b) return true;
    if (a == nullptr || b == nullptr || a->count != b->count) return false;
    // Order counts: the same entries in another order are unequal. Fields are compared one by one
    // because the padding between flag and code may differ in equal entries, which would mislead a
    // memcmp.
    for (int i = 0; i < a->count; ++i) {
        const GCO_Relation &x = a->entries[i], &y = b->entries[i];
        if (x.flag != y.flag || x.code != y.code || x.value != y.value) return false;
    }
    return true;
}
