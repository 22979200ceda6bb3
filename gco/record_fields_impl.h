// Expansion of the field lists of record_fields.h into deep release and deep comparison.
// Included by the record sources only.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "gco/record_fields.h"

inline size_t gco_count(long long n) { return n > 0 ? (size_t)n : 0; }
inline size_t gco_at_least_one(long long n) { return n > 1 ? (size_t)n : 1; }

template <class T>
bool gco_mem_equal(const T *a, const T *b, size_t n) {
    if (a == b || n == 0) return true;
    if (a == nullptr || b == nullptr) return false;
    return std::memcmp(a, b, n * sizeof(T)) == 0;
}

inline bool gco_text_equal(const char *a, const char *b) {
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    return std::strcmp(a, b) == 0;
}

template <class T, class Eq>
bool gco_ptr_array_equal(T *const *a, T *const *b, size_t n, Eq eq) {
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    for (size_t i = 0; i < n; ++i)
        if (!eq(a[i], b[i])) return false;
    return true;
}

// Comparison: a and b are the two records; r names the record a count expression reads.
#define GCO_EQ_S(f)                                                                               \
    if (std::memcmp(&a->f, &b->f, sizeof(a->f)) != 0) return false;
#define GCO_EQ_A(f, n)                                                                            \
    {                                                                                             \
        const auto *r = a;                                                                        \
        (void)r;                                                                                  \
        if ((a->f == nullptr) != (b->f == nullptr)) return false;                                 \
        if (!gco_mem_equal(a->f, b->f, gco_count((long long)(n)))) return false;                  \
    }
#define GCO_EQ_T(f)                                                                               \
    if (!gco_text_equal(a->f, b->f)) return false;
#define GCO_EQ_R(f, kind)                                                                         \
    if (!kind##_equal(a->f, b->f)) return false;
#define GCO_EQ_RA(f, n, kind)                                                                     \
    {                                                                                             \
        const auto *r = a;                                                                        \
        (void)r;                                                                                  \
        if (!gco_ptr_array_equal(a->f, b->f, gco_count((long long)(n)), kind##_equal))            \
            return false;                                                                         \
    }
#define GCO_EQ_SA(f, n, elem)                                                                     \
    {                                                                                             \
        const auto *r = a;                                                                        \
        (void)r;                                                                                  \
        if ((a->f == nullptr) != (b->f == nullptr)) return false;                                 \
        if (a->f != nullptr) {                                                                    \
            size_t cnt_ = gco_count((long long)(n));                                              \
            for (size_t i_ = 0; i_ < cnt_; ++i_)                                                  \
                if (!elem##_members_equal(&a->f[i_], &b->f[i_])) return false;                   \
        }                                                                                         \
    }
#define GCO_EQ_C(f, release)

#define GCO_DEFINE_EQUAL(fn, Type, LIST)                                                          \
    bool fn(const Type *a, const Type *b) {                                                       \
        if (a == b) return true;                                                                  \
        if (a == nullptr || b == nullptr) return false;                                           \
        LIST(GCO_EQ_S, GCO_EQ_A, GCO_EQ_T, GCO_EQ_R, GCO_EQ_RA, GCO_EQ_SA, GCO_EQ_C)              \
        return true;                                                                              \
    }

// Release, in two passes: owned records, record arrays, structure arrays and caches first (their
// counts may read arrays of the record), then the plain arrays and texts.
#define GCO_NOP_1(f)
#define GCO_NOP_2(f, x)
#define GCO_NOP_3(f, x, y)
#define GCO_REL1_R(f, kind)                                                                       \
    if (r->f != nullptr) free_##kind(&r->f);
#define GCO_REL1_RA(f, n, kind)                                                                   \
    if (r->f != nullptr) {                                                                        \
        size_t cnt_ = gco_count((long long)(n));                                                  \
        for (size_t i_ = 0; i_ < cnt_; ++i_)                                                      \
            if (r->f[i_] != nullptr) free_##kind(&r->f[i_]);                              \
        std::free(r->f);                                                                          \
        r->f = nullptr;                                                                           \
    }
#define GCO_REL1_SA(f, n, elem)                                                                   \
    if (r->f != nullptr) {                                                                        \
        size_t cnt_ = gco_count((long long)(n));                                                  \
        for (size_t i_ = 0; i_ < cnt_; ++i_) elem##_release_members(&r->f[i_]);                   \
        std::free(r->f);                                                                          \
        r->f = nullptr;                                                                           \
    }
#define GCO_REL1_C(f, release) release(&r->f);
#define GCO_REL2_A(f, n)                                                                          \
    std::free(r->f);                                                                              \
    r->f = nullptr;
#define GCO_REL2_T(f)                                                                             \
    std::free(r->f);                                                                              \
    r->f = nullptr;

#define GCO_DEFINE_RELEASE(fn, Type, LIST)                                                        \
    void fn(Type *r) {                                                                            \
        if (r == nullptr) return;                                                                 \
        LIST(GCO_NOP_1, GCO_NOP_2, GCO_NOP_1, GCO_REL1_R, GCO_REL1_RA, GCO_REL1_SA, GCO_REL1_C)   \
        LIST(GCO_NOP_1, GCO_REL2_A, GCO_REL2_T, GCO_NOP_2, GCO_NOP_3, GCO_NOP_3, GCO_NOP_2)       \
    }
