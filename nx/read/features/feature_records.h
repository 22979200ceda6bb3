// The feature record of a body's history: one Feat_struc per feature of the body's feature list,
// in history order, held in one array (`feat`) for one run of the history driver. Every
// per-feature reader takes the array and its feature's index; a feature read on its own (a face's
// feature, single_feature_mode) has no records: the array is null and the count 0, and readers then
// touch no record.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/nx/nx_tokens.h"

// A tag as the traces print it (%d).
inline int as_int(tag_t tag)
{
    return static_cast<int>(tag);
}

// ftype_id: how the history takes a feature.
enum Feature_Class : int {
    FEAT_OPER = 0,         // a tool operation on a body
    FEAT_PRIM = 1,         // a primitive: the feature makes a body
    FEAT_BOOL = 2,         // a boolean feature
    FEAT_PRIMBOOL = 3,     // a primitive NX booleaned with a target when it was made
    FEAT_UNSUPPORTED = -1, // a type no reader takes
    FEAT_SUPPRESSED = -2,  // its reader gave it up (counted with the suppressed features)
    FEAT_NOPROCESS = -3,   // not processed (a later instance, a replaced body, SUBDIVIDE_FACE)
};

// A per-feature reader's result.
enum Feature_Read_Result : int {
    FEATURE_READ = 0,              // processed
    FEATURE_READ_PARTLY = -1,      // partially processed: the body entry's num_partial + 1
    FEATURE_READ_FAILED = -2,      // failed, the feature skipped: num_failed + 1
    FEATURE_NOT_READ = -3,         // not processed
    FEATURE_HISTORY_ABANDON = -99, // the body's history given up: the body goes through the kernel
};

// The longest type and name a record keeps (NX's 388- and 772-byte buffers less the terminator);
// longer texts are cut there.
constexpr std::size_t FEAT_TYPE_MAX = 387;
constexpr std::size_t FEAT_NAME_MAX = 771;
// ug_boolean before the feature was asked.
constexpr int FEAT_BOOLEAN_UNASKED = -2;

struct Feat_struc {
    std::string ftype; // NX feature type, "CYLINDER", "SWP104"
    int ftype_id = FEAT_UNSUPPORTED;
    std::string fname; // NX feature name: a name, then the sequence number in parentheses
    tag_t ug_tag = NULL_TAG;
    int gco_id = 0;                 // the entity that stands for the feature
    int work_id = -1;               // the body tag the feature works on
    std::vector<tag_t> parent_tags; // parent features (num_parents is its size)
    std::vector<tag_t> child_tags;  // child features (num_childs is its size)
    int hist_proc_no = 1;           // the history table's state of the feature's body
    int target_ref = -1;            // the latest TARGET_BODY reference
    int tool_ref = -1; // the latest TOOL_BODY reference (a first instance: the instance)
    std::vector<int> target_ref_feats;     // TARGET_BODY references, later the target's primitives
    std::vector<int> tool_ref_feats;       // TOOL_BODY references, later the tool's primitives
    int ug_boolean = FEAT_BOOLEAN_UNASKED; // NX_FEATURE_BOOLEAN_* or what NX gave
    int suppressed = 0; // 1: suppressed by the reader or found so, to be brought back
};

// Every record at its initial values.
void init_feature_records(Feat_struc* feat, int count);
// The number in the name's last parentheses ("BLOCK(12)" 12); -1, always traced, when there are
// none or what stands there is no number or longer than 29 characters.
int feature_sequence_number(const char* name);
// A text cut to what a record keeps.
std::string feature_record_text(const char* text, std::size_t most);
// The first index whose ug_tag is the tag, or -1; get_ftype_id_of_tag that record's ftype_id.
int find_feature_by_tag(tag_t tag, const Feat_struc* feat, int count);
int get_ftype_id_of_tag(tag_t tag, const Feat_struc* feat, int count);
