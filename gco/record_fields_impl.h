// Expansion of the field lists of record_fields.h into deep release and deep comparison, and the
// allocation and holder checks the record sources share. Included by the record sources only.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "gco/gco_errors.h"
#include "gco/gco_header.h"
#include "gco/record_fields.h"

inline size_t gco_count(long long n)
{
    return n > 0 ? (size_t)n : 0;
}
inline size_t gco_at_least_one(long long n)
{
    return n > 1 ? (size_t)n : 1;
}

// A zeroed record carrying its type code; a failed allocation is reported for the routine.
template <class T>
T* gco_alloc_record(int type, const char* routine)
{
    T* r = static_cast<T*>(std::calloc(1, sizeof(T)));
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
    double* d = static_cast<double*>(std::malloc((n > 0 ? n : 1) * sizeof(double)));
    if (d != nullptr && src != nullptr && n > 0) std::memcpy(d, src, n * sizeof(double));
    return d;
}

// A malloc'ed copy of the text, an empty one for null.
inline char* gco_dup_text(const char* s)
{
    if (s == nullptr) s = "";
    size_t n = std::strlen(s);
    char* t = static_cast<char*>(std::malloc(n + 1));
    if (t != nullptr) std::memcpy(t, s, n + 1);
    return t;
}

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

// The body of free_*: the owned parts go first (release may be null), then the record, and the
// caller's pointer is nulled.
template <class T>
void gco_free_record(int kind, T** holder, const char* routine, Gco_Guard guard,
                     void (*release)(T*) = nullptr)
{
    if (gco_holder_refused(kind, holder, routine, guard)) return;
    if (release != nullptr) release(*holder);
    std::free(*holder);
    *holder = nullptr;
}

template <class T>
bool gco_mem_equal(const T* a, const T* b, size_t n)
{
    if (a == b || n == 0) return true;
    if (a == nullptr || b == nullptr) return false;
    return std::memcmp(a, b, n * sizeof(T)) == 0;
}

inline bool gco_text_equal(const char* a, const char* b)
{
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    return std::strcmp(a, b) == 0;
}

template <class T, class Eq>
bool gco_ptr_array_equal(T* const* a, T* const* b, size_t n, Eq eq)
{
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    for (size_t i = 0; i < n; ++i)
        if (!eq(a[i], b[i])) return false;
    return true;
}

// Comparison: a and b are the two records; r names the record a count expression reads.
#define GCO_EQ_S(f)                                                                                \
    if (std::memcmp(&a->f, &b->f, sizeof(a->f)) != 0) return false;
#define GCO_EQ_A(f, n)                                                                             \
    {                                                                                              \
        const auto* r = a;                                                                         \
        (void)r;                                                                                   \
        if ((a->f == nullptr) != (b->f == nullptr)) return false;                                  \
        if (!gco_mem_equal(a->f, b->f, gco_count((long long)(n)))) return false;                   \
    }
#define GCO_EQ_T(f)                                                                                \
    if (!gco_text_equal(a->f, b->f)) return false;
#define GCO_EQ_R(f, kind)                                                                          \
    if (!kind##_equal(a->f, b->f)) return false;
#define GCO_EQ_RA(f, n, kind)                                                                      \
    {                                                                                              \
        const auto* r = a;                                                                         \
        (void)r;                                                                                   \
        if (!gco_ptr_array_equal(a->f, b->f, gco_count((long long)(n)), kind##_equal))             \
            return false;                                                                          \
    }
#define GCO_EQ_SA(f, n, elem)                                                                      \
    {                                                                                              \
        const auto* r = a;                                                                         \
        (void)r;                                                                                   \
        if ((a->f == nullptr) != (b->f == nullptr)) return false;                                  \
        if (a->f != nullptr) {                                                                     \
            size_t cnt_ = gco_count((long long)(n));                                               \
            for (size_t i_ = 0; i_ < cnt_; ++i_)                                                   \
                if (!elem##_members_equal(&a->f[i_], &b->f[i_])) return false;                     \
        }                                                                                          \
    }
#define GCO_EQ_C(f, release)

#define GCO_DEFINE_EQUAL(fn, Type, LIST)                                                           \
    bool fn(const Type* a, const Type* b)                                                          \
    {                                                                                              \
        if (a == b) return true;                                                                   \
        if (a == nullptr || b == nullptr) return false;                                            \
        LIST(GCO_EQ_S, GCO_EQ_A, GCO_EQ_T, GCO_EQ_R, GCO_EQ_RA, GCO_EQ_SA, GCO_EQ_C)               \
        return true;                                                                               \
    }

// Release, in two passes: owned records, record arrays, structure arrays and caches first (their
// counts may read arrays of the record), then the plain arrays and texts.
#define GCO_NOP_1(f)
#define GCO_NOP_2(f, x)
#define GCO_NOP_3(f, x, y)
#define GCO_REL1_R(f, kind)                                                                        \
    if (r->f != nullptr) free_##kind(&r->f);
#define GCO_REL1_RA(f, n, kind)                                                                    \
    if (r->f != nullptr) {                                                                         \
        size_t cnt_ = gco_count((long long)(n));                                                   \
        for (size_t i_ = 0; i_ < cnt_; ++i_)                                                       \
            if (r->f[i_] != nullptr) free_##kind(&r->f[i_]);                                       \
        std::free(r->f);                                                                           \
        r->f = nullptr;                                                                            \
    }
#define GCO_REL1_SA(f, n, elem)                                                                    \
    if (r->f != nullptr) {                                                                         \
        size_t cnt_ = gco_count((long long)(n));                                                   \
        for (size_t i_ = 0; i_ < cnt_; ++i_) elem##_release_members(&r->f[i_]);                    \
        std::free(r->f);                                                                           \
        r->f = nullptr;                                                                            \
    }
#define GCO_REL1_C(f, release) release(&r->f);
#define GCO_REL2_A(f, n)                                                                           \
    std::free(r->f);                                                                               \
    r->f = nullptr;
#define GCO_REL2_T(f)                                                                              \
    std::free(r->f);                                                                               \
    r->f = nullptr;

#define GCO_DEFINE_RELEASE(fn, Type, LIST)                                                         \
    void fn(Type* r)                                                                               \
    {                                                                                              \
        if (r == nullptr) return;                                                                  \
        LIST(GCO_NOP_1, GCO_NOP_2, GCO_NOP_1, GCO_REL1_R, GCO_REL1_RA, GCO_REL1_SA, GCO_REL1_C)    \
        LIST(GCO_NOP_1, GCO_REL2_A, GCO_REL2_T, GCO_NOP_2, GCO_NOP_3, GCO_NOP_3, GCO_NOP_2)        \
    }
