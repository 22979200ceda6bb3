// The feature records on the debug channel, for the code debug dumps around the history table.
#include <string>

#include "nx/read/features/suppression_queries.h"
#include "nx/read/history/line_counts.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"

namespace {

// The records hold only tags for their relatives, so each name is looked up from its tag while
// printing. The temporary text lives until the print call ends, which keeps its c_str() valid.
void print_relatives(int i, const char* kind, const std::vector<tag_t>& tags)
{
    for (std::size_t k = 0; k < tags.size(); ++k)
        print_debug_message("<FEAT> - feat[%d].%s[%d] = %d, Name = '%s'\n", i, kind,
                            static_cast<int>(k), static_cast<int>(tags[k]),
                            feature_name_text(tags[k], "UF_MODL_ask_feat_name").c_str());
}

// References are plain ints here, not tags, so they are printed as numbers with no name lookup.
void print_references(int i, const char* kind, const std::vector<int>& refs)
{
    for (std::size_t k = 0; k < refs.size(); ++k)
        print_debug_message("<FEAT> - feat[%d].%s[%d] = %d\n", i, kind, static_cast<int>(k),
                            refs[k]);
}

// The parent and child counts come from the sizes of the vectors, so a printed count always agrees
// with the entries listed after it. The index i heads each line and ties it to the record's place
// in the array.
void print_record(int i, const Feat_struc& r)
{
    print_debug_message("<FEAT> - feat[%d].ftype = %s\n", i, r.ftype.c_str());
    print_debug_message("<FEAT> - feat[%d].ftype_id = %d\n", i, r.ftype_id);
    print_debug_message("<FEAT> - feat[%d].fname = %s\n", i, r.fname.c_str());
    print_debug_message("<FEAT> - feat[%d].ug_tag = %d\n", i, static_cast<int>(r.ug_tag));
    print_debug_message("<FEAT> - feat[%d].gco_id = %d\n", i, r.gco_id);
    print_debug_message("<FEAT> - feat[%d].work_id = %d\n", i, r.work_id);
    print_debug_message("<FEAT> - feat[%d].num_parents = %d\n", i,
                        static_cast<int>(r.parent_tags.size()));
    print_relatives(i, "parent_tags", r.parent_tags);
    print_debug_message("<FEAT> - feat[%d].num_childs = %d\n", i,
                        static_cast<int>(r.child_tags.size()));
    print_relatives(i, "child_tags", r.child_tags);
    print_debug_message("<FEAT> - feat[%d].hist_proc_no = %d\n", i, r.hist_proc_no);
    print_debug_message("<FEAT> - feat[%d].target_ref = %d\n", i, r.target_ref);
    print_debug_message("<FEAT> - feat[%d].tool_ref = %d\n", i, r.tool_ref);
    print_debug_message("<FEAT> - feat[%d].ug_boolean = %d\n", i, r.ug_boolean);
    print_debug_message("<FEAT> - feat[%d].suppressed = %d\n", i, r.suppressed);
    print_references(i, "target_ref_feats", r.target_ref_feats);
    print_references(i, "tool_ref_feats", r.tool_ref_feats);
}

} // namespace

void print_feature_records(const Feat_struc* feat, int count)
{
    // A null array or a count of 0 or less prints no record, just the closing blank line. The
    // history driver calls this before the table is built and again once it is in the CSG solid,
    // so the two dumps can be compared.
    for (int i = 0; feat != nullptr && i < count; ++i) print_record(i, feat[i]);
    print_debug_message("\n");
}
