// What the creators of the feature records share: the mode check and the filling of a new
// record from caller-owned inputs, each failure reported once under the creator's name.
// Included by the feature record sources only.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "gco/store/feature_records.h"
#include "gco/store/record_fields_impl.h"

// Reads the mode as 16 bits: true to fill the record from the arguments, false for its defaults
// (an unknown mode is reported with code 2 first).
inline bool feature_mode_fills(int mode, int full_mode, const char* routine)
{
    int16_t m = static_cast<int16_t>(mode);
    if (m == full_mode) return true;
    if (m != GCO_MODE_EMPTY && m != GCO_MODE_DEFAULT) print_gco_error(GCO_ERR_CREATE_ARG, routine);
    return false;
}

// A zeroed record; a failed allocation is reported for the routine.
template <class T>
T* feature_alloc(const char* routine)
{
    T* r = static_cast<T*>(gco_calloc(1, sizeof(T)));
    if (r == nullptr) print_gco_error(GCO_ERR_ALLOC, routine);
    return r;
}

// The filling of one record: every step after a failure does nothing; finish() discards a
// record whose filling failed.
struct Feature_Build {
    const char* routine;
    bool failed = false;

    void fail(int code)
    {
        if (!failed) print_gco_error(code, routine);
        failed = true;
    }
    // True when p is there; a missing required input is code 7.
    bool require(const void* p)
    {
        if (!failed && p == nullptr) fail(GCO_ERR_NULL_POINTER);
        return !failed;
    }
    // A sub-record made by its own creator, which has reported its failure.
    template <class T>
    T* sub(T* made)
    {
        if (made == nullptr) failed = true;
        return made;
    }
    char* text(const char* t)
    {
        if (!require(t)) return nullptr;
        char* copy = gco_dup_text(t);
        if (copy == nullptr) fail(GCO_ERR_ALLOC);
        return copy;
    }
    void pair(double* value, char** text_out, Feature_Value v)
    {
        *value = v.value;
        *text_out = text(v.exp);
    }
    // n elements of src; null for a count below 1.
    template <class T>
    T* array(const T* src, long long n)
    {
        if (n < 1 || !require(src)) return nullptr;
        T* copy = gco_dup_array(src, static_cast<size_t>(n));
        if (copy == nullptr) fail(GCO_ERR_ALLOC);
        return copy;
    }
    // n owned texts copied from src; null for a count below 1.
    char** texts(const char* const* src, long long n)
    {
        if (n < 1 || !require(src)) return nullptr;
        char** copy = static_cast<char**>(gco_calloc(static_cast<size_t>(n), sizeof(char*)));
        if (copy == nullptr) {
            fail(GCO_ERR_ALLOC);
            return nullptr;
        }
        for (long long i = 0; i < n && !failed; ++i) copy[i] = text(src[i]);
        return copy; // released with the record on failure
    }
    // n owned records, each made from its template by make.
    template <class T, class Template, class Make>
    T** records(const Template* const* src, long long n, Make make)
    {
        if (n < 1 || !require(src)) return nullptr;
        T** made = static_cast<T**>(gco_calloc(static_cast<size_t>(n), sizeof(T*)));
        if (made == nullptr) {
            fail(GCO_ERR_ALLOC);
            return nullptr;
        }
        for (long long i = 0; i < n && !failed; ++i)
            if (require(src[i])) made[i] = sub(make(*src[i]));
        return made;
    }
    template <class T>
    void value(T* dst, const T* src)
    {
        if (require(src)) *dst = *src;
    }
    GCO_Feature_Info* info(const GCO_Feature_Info* fi)
    {
        if (!require(fi)) return nullptr;
        return sub(create_feature_info(GCO_FEATURE_FULL, fi));
    }
    GCO_Cont_Def* contour(const GCO_Cont_Def* def)
    {
        if (!require(def)) return nullptr;
        return sub(create_cont_def(GCO_FEATURE_FULL, def->num_sols, def->sols, &def->plane));
    }
    template <class T>
    T* finish(T* record)
    {
        if (!failed) return record;
        return gco_discard(record);
    }
};
