// The small NX feature queries and lists that the suppression protocol, the mirror set registry
// and the record completion share: NX's allocations are freed here, every status goes to
// report_uf_failure with the caller's failure text.
#pragma once

#include <string>
#include <vector>

#include "nx/read/reader_environment.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

// A "<FEAT>" trace of the feature history: on the debug channel, and only when KWL_DEBUG is set.
#define FEAT_TRACE(...)                                                                            \
    (nx_reader_environment.debug ? static_cast<void>(print_debug_message(__VA_ARGS__))             \
                                 : static_cast<void>(0))

// A trace written straight into the progress file, outside the message channels and whatever
// their switches (the caller gates it); in an XML progress file its text is escaped as the debug
// channel escapes its elements, so that a '<' or '&' of a feature name cannot break the document.
void write_raw_trace(const char* format, ...) QUILLON_PRINTF(1, 2);

// Suppression as NX reports it.
enum Feature_State : int {
    FEATURE_STATE_UNKNOWN = -1, // the query failed
    FEATURE_ACTIVE = 0,
    FEATURE_SUPPRESSED = 1,
};

// The feature's state; *status (when given) the query's status.
int feature_state(tag_t feature, const char* failure, int* status = nullptr);
// The feature's name and type ("" when NX cannot give them).
std::string feature_name_text(tag_t feature, const char* failure);
std::string feature_type_text(tag_t feature, const char* failure);
// A new list holding the features (a failure to create it reported with the failure text); the
// status. *list null when it could not be made, else the caller deletes it (also on a failure to
// put a feature in).
int make_feature_list(const std::vector<tag_t>& features, const char* failure, uf_list_p_t* list);
// Suppresses (or unsuppresses) the features in one new list, deleted after; the status of the
// change (or of making the list).
int change_features(const std::vector<tag_t>& features, bool suppress, const char* failure);
// Suppresses or unsuppresses the list; the status.
int change_list(uf_list_p_t list, bool suppress, const char* failure);

// An array NX hands out, given back with UF_free when the holder goes.
template <typename T>
struct Nx_Array {
    T* data = nullptr;
    int count = 0;
    Nx_Array() = default;
    Nx_Array(const Nx_Array&) = delete;
    Nx_Array& operator=(const Nx_Array&) = delete;
    ~Nx_Array() { UF_free(data); }
    std::vector<T> copy() const
    {
        return data != nullptr ? std::vector<T>(data, data + count) : std::vector<T>();
    }
};
// NX's texts, given back with UF_free_string_array.
struct Nx_Texts {
    char** data = nullptr;
    int count = 0;
    Nx_Texts() = default;
    Nx_Texts(const Nx_Texts&) = delete;
    Nx_Texts& operator=(const Nx_Texts&) = delete;
    ~Nx_Texts() { UF_free_string_array(count, data); }
    const char* at(int k) const { return data != nullptr && data[k] != nullptr ? data[k] : ""; }
};

// 1 and its tag when the feature has a "META" child, else 0.
int has_meta_child(tag_t feature, tag_t* meta);
