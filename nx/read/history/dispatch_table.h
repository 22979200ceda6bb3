// Which reader takes an NX feature type: one row per type, naming its reader, how the feature's
// csol operation code is set, whether the reader's result counts, and what a feature read on its
// own (a face's feature) gives. A type without a row, and a row whose reader is not built yet,
// is given up (FEATURE_READ_FAILED, the operation code left); the work that builds a reader puts
// it in its row.
#pragma once

#include "nx/read/features/feature_records.h"

struct GCO_Data;

// What one reader call is given; each adapter passes on the arguments its reader takes.
struct Feature_Read_Call {
    tag_t body = NULL_TAG;
    tag_t feature = NULL_TAG;
    int layer = 0;
    int idx = 0;
    Feat_struc* feat = nullptr; // null with count 0 for a feature read on its own
    int count = 0;
    double* x_dir = nullptr; // three each
    double* y_dir = nullptr;
    double* location = nullptr;
    GCO_Data* slots = nullptr;
    int capacity = 0;
    int* next_id = nullptr;
    int* merge_status = nullptr;
    int colour = 0;
    int* processed_primbools = nullptr;
    int* trim_operation = nullptr;  // TRIM_SHT's operation, in and out
    int* patch_operation = nullptr; // PATCH's operation, in and out
    bool var_blend = false;         // blends tried as variable blends first
    const char* name = "";          // the feature's NX name
    bool alone = false;             // a feature read on its own (warnings on the read channel)
};

using Feature_Reader = int (*)(const Feature_Read_Call& call);

// How feat_oper is set for a feature that reaches its row's reader.
enum class Feat_Oper_Rule {
    completed,  // the code complete_feature_record gave
    fixed,      // the row's code
    trim_sheet, // the TRIM_SHT operation after the reader
    patch,      // the PATCH operation after the reader
    left,       // not written
};

// What a feature read on its own gives.
enum class Single_Feature_Rule {
    read,         // the reader (when built; else unsupported)
    no_primitive, // nothing made, 0
    refused,      // an error, FEATURE_HISTORY_ABANDON
    unsupported,  // "Unsupported feature type", FEATURE_NOT_READ
};

struct Feature_Dispatch_Row {
    const char* type;
    Feature_Reader reader; // null: not built yet
    Feat_Oper_Rule oper;
    int code; // with Feat_Oper_Rule::fixed
    bool result_used;
    Single_Feature_Rule single;
};

// The row of the type, or the row every other type takes (no reader, operation left, given up;
// unsupported on its own).
const Feature_Dispatch_Row& find_dispatch_row(const char* type);
// The row's reader called as the history walk calls it: the result as the row uses it (0 when
// not used), FEATURE_READ_FAILED without a reader; *feat_oper set by the row's rule when given.
int dispatch_feature(const Feature_Dispatch_Row& row, const Feature_Read_Call& call, int operation,
                     int* feat_oper);
