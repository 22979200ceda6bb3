// Helpers the record sources share: allocation, holder checks, the frees' common body, and the
// operations generated from the field lists (record_kinds.cpp) for every described record:
//   gco_release_fields(r)      releases what the record owns (not the record)
//   gco_copy_fields(c, s)      c holds a byte copy of s: gives c its own copies of what s owns;
//                              false when a part cannot be copied, every owned pointer of c then
//                              null or its own, so that gco_release_fields(c) cleans up
//   gco_deep_copy(s)           a new deep copy, or null (nothing left behind)
//   gco_fields_equal(a, b)     deep comparison (null equals null)
//   gco_copy_owned(s)          the copy an owner makes of s: the type's copy routine for an
//                              entity record, the deep copy for a member record
//   gco_kind_of(r)             the field descriptors of the record's kind
// Included by the record sources only.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "gco/store/tables/entity_types.h"
#include "gco/store/tables/gco_errors.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/record_fields.h"
#include "gco/store/record_kinds.h"
#include "gco/store/records.h"
#include "gco/store/memory/store_memory.h"

inline size_t gco_count(long long n)
{
    return n > 0 ? (size_t)n : 0;
}
inline size_t gco_at_least_one(long long n)
{
    return n > 1 ? (size_t)n : 1;
}

// ---- generated operations, declared for every described record

#define GCO_DECLARE_FIELD_OPS(name, Type, ...)                                                     \
    void gco_release_fields(Type* r);                                                              \
    bool gco_copy_fields(Type* copy, const Type* source);                                          \
    bool gco_fields_equal(const Type* a, const Type* b);                                           \
    Type* gco_deep_copy(const Type* source);                                                       \
    const Gco_Record_Kind* gco_kind_of(const Type*);
#define GCO_DECLARE_OWNED_COPY(name, Type, ...) Type* gco_copy_owned(const Type* source);

// What a row of the entity-type list contributes, by its role.
#define GCO_IF_DESCRIBES_own(...) __VA_ARGS__
#define GCO_IF_DESCRIBES_alias(...)
#define GCO_IF_DESCRIBES_member(...)
#define GCO_IF_DESCRIBES_hand(...)
#define GCO_IF_DESCRIBES_pending(...)
#define GCO_IF_DESCRIBES_none(...)

#define GCO_DECLARE_ENTITY_OPS(code, enum_name, name, Record, role, fields, ...)                   \
    GCO_IF_DESCRIBES_##role(GCO_DECLARE_FIELD_OPS(name, Record)                                    \
                                GCO_DECLARE_OWNED_COPY(name, Record))

GCO_ENTITY_TYPES(GCO_DECLARE_ENTITY_OPS)
GCO_MEMBER_RECORDS(GCO_DECLARE_FIELD_OPS)
GCO_MEMBER_RECORDS(GCO_DECLARE_OWNED_COPY)
GCO_ELEMENT_RECORDS(GCO_DECLARE_FIELD_OPS)

// Releases an owned record of a described kind and nulls the holder.
template <class T>
void gco_free_owned(T** holder)
{
    if (*holder == nullptr) return;
    gco_release_fields(*holder);
    gco_free(*holder);
    *holder = nullptr;
}

// The alternative of a choice member that holds an owned record of the described structure T.
template <class T>
const Gco_Choice* gco_choice_of()
{
    static const Gco_Choice choice = {
        [] { return gco_kind_of(static_cast<const T*>(nullptr)); },
        [](void** member) {
            T* record = static_cast<T*>(*member);
            gco_free_owned(&record);
            *member = nullptr;
        },
        [](const void* record) -> void* { return gco_copy_owned(static_cast<const T*>(record)); },
        [](const void* a, const void* b) {
            return gco_fields_equal(static_cast<const T*>(a), static_cast<const T*>(b));
        },
        false};
    return &choice;
}

// The alternative of a choice member that holds an inline gco id.
inline const Gco_Choice* gco_choice_inline_id()
{
    static const Gco_Choice choice = {nullptr, nullptr, nullptr, nullptr, true};
    return &choice;
}

// ---- allocation

// A zeroed record carrying its type code; a failed allocation is reported for the routine.
template <class T>
T* gco_alloc_record(int type, const char* routine)
{
    T* r = static_cast<T*>(gco_calloc(1, sizeof(T)));
    if (r == nullptr) {
        print_gco_error(GCO_ERR_ALLOC, routine);
        return nullptr;
    }
    r->record_type = type;
    return r;
}

// The same from the store's slabs, for the records a model holds by the million (points, lines,
// conics): gco_free releases it as it releases a heap record.
template <class T>
T* gco_alloc_slab_record(int type, const char* routine)
{
    T* r = static_cast<T*>(gco_slab_calloc(1, sizeof(T)));
    if (r == nullptr) {
        print_gco_error(GCO_ERR_ALLOC, routine);
        return nullptr;
    }
    r->record_type = type;
    return r;
}

// n doubles copied from src (left for the caller to fill where src is null); never a zero-size block.
inline double* gco_dup_doubles(const double* src, size_t n)
{
    double* d = static_cast<double*>(gco_malloc((n > 0 ? n : 1) * sizeof(double)));
    if (d != nullptr && src != nullptr && n > 0) std::memcpy(d, src, n * sizeof(double));
    return d;
}

// n elements copied from src (zero where src is null) in a new array of at least one element.
template <class T>
T* gco_dup_array(const T* src, size_t n)
{
    T* d = static_cast<T*>(gco_calloc(n > 0 ? n : 1, sizeof(T)));
    if (d != nullptr && src != nullptr && n > 0) std::memcpy(d, src, n * sizeof(T));
    return d;
}

// A malloc'ed copy of the text, an empty one for null.
inline char* gco_dup_text(const char* s)
{
    return gco_text_copy(s != nullptr ? s : "");
}

// ---- holder checks and the frees' common body

// What copy_* and free_* accept after the kind check: a record that passes the structure check,
// or any record that is there (a missing one reported, or passed over quietly).
enum class Gco_Guard { structure, report_null, quiet_null };

// True, after any message, when the holder is of another kind or its record is not accepted.
template <class T>
bool gco_holder_refused(int kind, T* const* holder, const char* routine, Gco_Guard guard)
{
    if (gco_wrong_kind(kind, holder, routine)) return true;
    bool refused = guard == Gco_Guard::structure ? check_gco_structure(kind, holder) != 0
                                                 : holder == nullptr || *holder == nullptr;
    if (refused && guard != Gco_Guard::quiet_null) print_gco_error(GCO_ERR_BAD_OBJECT, routine);
    return refused;
}

// The made copy when it passes the structure check; otherwise reported and not handed out.
template <class T>
T* gco_checked_copy(int kind, T* copy, const char* routine)
{
    if (check_gco_structure(kind, &copy) != 0) {
        print_gco_error(GCO_ERR_BAD_OBJECT, routine);
        return nullptr;
    }
    return copy;
}

// The generated deep copy of a record the guard accepted; a copy that cannot be made is
// reported with code 1 for the routine.
template <class T>
T* gco_guarded_deep_copy(int kind, T* const* holder, const char* routine, Gco_Guard guard)
{
    if (gco_holder_refused(kind, holder, routine, guard)) return nullptr;
    T* copy = gco_deep_copy(*holder);
    if (copy == nullptr) print_gco_error(GCO_ERR_BAD_OBJECT, routine);
    return copy;
}

// The copy of a record whose empty form (check_null_structure) is copied as its empty record:
// the generated deep copy otherwise, reported with code 1 when it cannot be made.
template <class T, class Make_Empty>
T* gco_copy_or_empty(int kind, T* const* holder, const char* routine, Make_Empty make_empty)
{
    if (gco_holder_refused(kind, holder, routine, Gco_Guard::structure)) return nullptr;
    if (check_null_structure(kind, holder) == 0) return make_empty();
    T* copy = gco_deep_copy(*holder);
    if (copy == nullptr) print_gco_error(GCO_ERR_BAD_OBJECT, routine);
    return copy;
}

// The body of free_*: the owned parts go first, then the record, and the caller's pointer is
// nulled.
template <class T>
void gco_free_record(int kind, T** holder, const char* routine, Gco_Guard guard)
{
    if (gco_holder_refused(kind, holder, routine, guard)) return;
    gco_release_fields(*holder);
    gco_free(*holder);
    *holder = nullptr;
}

// Releases a record that a create could not finish.
template <class T>
std::nullptr_t gco_discard(T* record)
{
    if (record != nullptr) {
        gco_release_fields(record);
        gco_free(record);
    }
    return nullptr;
}

inline bool gco_text_equal(const char* a, const char* b)
{
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    return std::strcmp(a, b) == 0;
}
