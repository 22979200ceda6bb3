// The suppression the history driver changes: the booleans asked with the read-time suppressed
// features briefly back, children suppressed when a feature will not go alone, and everything
// brought back when the run ends.
#include <string>
#include <vector>

#include "nx/read/features/suppression_queries.h"
#include "nx/read/history/history_driver.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_face_features.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"

namespace {

bool traced()
{
    return nx_reader_environment.debug;
}

// A new list of the tags ("" failure texts: the ones of the caller's step); null when NX gives
// none.
uf_list_p_t make_list(const std::vector<tag_t>& tags, const char* create_text, const char* put_text)
{
    // Stays null until NX creates the list, so callers can test it. The caller owns the returned
    // list and must delete it.
    uf_list_p_t list = nullptr;
    if (report_uf_failure(create_text, UF_MODL_create_list(&list)) != 0) return nullptr;
    // A tag that cannot be put is reported and the rest still go in, so the list may end up
    // shorter than tags. An empty vector still gives a real list with no members.
    for (tag_t t : tags) report_uf_failure(put_text, UF_MODL_put_list_item(list, t));
    return list;
}

// The children of the feature (none when NX cannot say: false).
bool ask_children(tag_t feature, std::vector<tag_t>* children)
{
    int np = 0, nc = 0;
    tag_t* parents = nullptr;
    tag_t* kids = nullptr;
    const int status =
        report_uf_failure("UF_MODL_ask_feat_relatives",
                          UF_MODL_ask_feat_relatives(feature, &np, &parents, &nc, &kids));
    // The child tags are copied into the vector here because the array that holds them is freed
    // just below. On a failure, or a success with a null array, the vector keeps what it held.
    if (status == 0 && kids != nullptr) children->assign(kids, kids + nc);
    UF_free(parents);
    UF_free(kids);
    return status == 0;
}

// Step 3 of record_read_time_suppression: the list back, and on a failure each member's state.
void unsuppress_for_booleans(uf_list_p_t list, int count)
{
    int n = 0;
    UF_MODL_ask_list_count(list, &n);
    // An empty list does get here, since make_list builds one for zero tags too; NX is then not
    // asked to unsuppress anything.
    if (n == 0) return;
    if (report_uf_failure("Failure to unsuppress feature list", UF_MODL_unsuppress_feature(list)) ==
        0) {
        if (traced()) print_debug_message("<FEAT> - features unsuppressed OK\n");
        return;
    }
    print_debug_message("<FEAT> - ERROR - unsuppressing features To feat %d\n", count);
    print_debug_message("               - No in unsuppress list = %d\n", n);
    // The failure stands for the list as a whole, so its members are asked one by one to show
    // which are still suppressed. Nothing is retried and no status goes back: the caller asks the
    // booleans next whatever happened here.
    for (int i = 0; i < n; ++i) {
        tag_t t = NULL_TAG;
        int flag = 0;
        report_uf_failure("Error calling UF_MODL_ask_list_item",
                          UF_MODL_ask_list_item(list, i, &t));
        report_uf_failure("Error calling UF_MODL_ask_suppress_feature",
                          UF_MODL_ask_suppress_feature(t, &flag));
        if (traced())
            print_debug_message("<FEAT> - feature (%d) suppress flag = %d\n", static_cast<int>(t),
                                flag);
    }
}

} // namespace

// The order of the steps matters. The suppressed tags must be gathered before anything is
// unsuppressed, because NX would no longer report them afterwards, and the booleans must be asked
// before the features are suppressed again. The record's own suppressed field is left at 0, also
// for features that go back to being suppressed.
void record_read_time_suppression(Feat_struc* feat, int count)
{
    std::vector<tag_t> held, extract;
    for (int i = 0; i < count; ++i) {
        feat[i].suppressed = 0;
        int suppressed = 0;
        if (report_uf_failure("Failure enquiring if feature suppressed",
                              UF_MODL_ask_suppress_feature(feat[i].ug_tag, &suppressed)) != 0 ||
            suppressed != 1)
            continue;
        // The solid count does not change inside this loop, so one call fills just one of the two
        // lists: extract when the count is above 0, held otherwise. The choice decides whether the
        // features are suppressed again at the end.
        if (nx_reader_state.num_extract_body_solids > 0) {
            if (traced()) {
                print_debug_message("<FEAT> - feature %d is suppressed at read time\n",
                                    static_cast<int>(feat[i].ug_tag));
                print_debug_message("         but EXTRACT_BODY dependence\n");
            }
            extract.push_back(feat[i].ug_tag);
        } else {
            held.push_back(feat[i].ug_tag);
        }
    }
    uf_list_p_t temporary =
        make_list(held, "Failure to create feature list", "Failure to put feature list item");
    uf_list_p_t extracts =
        make_list(extract, "Failure to create feature list", "Failure to put feature list item");
    if (temporary != nullptr) unsuppress_for_booleans(temporary, count);
    if (extracts != nullptr) unsuppress_for_booleans(extracts, count);
    for (int i = 0; i < count; ++i) {
        const int status = UF_MODL_ask_feature_boolean(feat[i].ug_tag, &feat[i].ug_boolean);
        if (status != 0) {
            // NX gives no boolean for it: the record keeps "not asked" rather than a stale value.
            feat[i].ug_boolean = FEAT_BOOLEAN_UNASKED;
            const std::string text = "Failure enquiring boolean status of feat " +
                                     std::to_string(static_cast<int>(feat[i].ug_tag));
            report_uf_failure(text.c_str(), status);
        }
    }
    // Only held is suppressed again; features in extract stay active after the call. With three
    // suppressed features and a solid count of 0, held has 3 tags, which are unsuppressed, asked
    // and suppressed again; with a count of 1 the same three remain unsuppressed. The test of held
    // keeps an empty list from going to NX.
    if (!held.empty() && temporary != nullptr &&
        report_uf_failure("Failure to resuppress feature list",
                          UF_MODL_suppress_feature(temporary)) == 0 &&
        traced())
        print_debug_message("<FEAT> - %d features suppressed initially\n",
                            static_cast<int>(held.size()));
    if (temporary != nullptr) UF_MODL_delete_list(&temporary);
    if (extracts != nullptr) UF_MODL_delete_list(&extracts);
}

// Asks NX for the children as they stand now and does not use the record's child_tags, unlike
// unsuppress_suppressed_children.
int suppress_unsuppressed_children(Feat_struc* feat, int idx)
{
    std::vector<tag_t> children;
    if (!ask_children(feat[idx].ug_tag, &children)) return -1;
    std::vector<tag_t> active;
    for (tag_t child : children) {
        int suppressed = 0;
        // A failed query ends the scan but not the function: children gathered so far are still
        // suppressed below, and later ones are neither asked nor counted.
        if (report_uf_failure("UF_MODL_ask_suppress_feature",
                              UF_MODL_ask_suppress_feature(child, &suppressed)) != 0)
            break;
        if (suppressed != 0) continue;
        if (traced())
            print_debug_message("<FEAT> - Child '%s' is not suppressed\n",
                                feature_name_text(child, "UF_MODL_ask_feat_name").c_str());
        active.push_back(child);
    }
    if (active.empty()) return 0;
    uf_list_p_t list = make_list(active, "UF_MODL_create_list", "UF_MODL_put_list_item");
    if (list != nullptr) {
        report_uf_failure("UF_MODL_suppress_feature", UF_MODL_suppress_feature(list));
        UF_MODL_delete_list(&list);
    }
    // The number is of children found active; a failed suppress call is reported and does not
    // lower it.
    return static_cast<int>(active.size());
}

int reset_feature_suppression(Feat_struc* feat, int count)
{
    uf_list_p_t list = nullptr;
    if (report_uf_failure("Failure to unsuppress feature list", UF_MODL_create_list(&list)) != 0)
        return 1;
    int listed = 0;
    for (int i = 0; i < count; ++i) {
        int suppressed = 0;
        if (report_uf_failure("UF_MODL_ask_suppress_feature",
                              UF_MODL_ask_suppress_feature(feat[i].ug_tag, &suppressed)) != 0 ||
            suppressed != 1)
            continue;
        UF_MODL_put_list_item(list, feat[i].ug_tag);
        // Cleared as the tag is listed, before NX is asked to unsuppress, so the field does not
        // depend on how that call ends.
        feat[i].suppressed = 0;
        ++listed;
        if (traced()) print_error_message("Feat %d is suppressed\n", i);
    }
    if (listed > 0)
        report_uf_failure("Failure trying to reset feature suppress status",
                          UF_MODL_unsuppress_feature(list));
    // The list was created before the scan, so it is deleted even when nothing was listed. A
    // failed unsuppress shows in its report and not in this status.
    return UF_MODL_delete_list(&list);
}

// Finishes one record before it queries the next, so a shared child is not counted twice once it
// is back: if records 0 and 2 both name a suppressed child, record 0 unsuppresses it and record 2
// then finds it active, for a total of 1.
int unsuppress_suppressed_children(Feat_struc* feat, int count)
{
    int total = 0;
    for (int i = 0; i < count; ++i) {
        if (feat[i].child_tags.empty()) continue;
        std::vector<tag_t> held;
        for (tag_t child : feat[i].child_tags) {
            int suppressed = 0;
            if (report_uf_failure("UF_MODL_ask_suppress_feature",
                                  UF_MODL_ask_suppress_feature(child, &suppressed)) != 0)
                break;
            if (suppressed == 0) continue;
            if (traced())
                print_debug_message("<FEAT> - Child '%s' is suppressed\n",
                                    feature_name_text(child, "UF_MODL_ask_feat_name").c_str());
            held.push_back(child);
        }
        if (held.empty()) continue;
        // Added before the list is made, so the total counts children found suppressed, whether or
        // not NX then brings them back.
        total += static_cast<int>(held.size());
        uf_list_p_t list = make_list(held, "UF_MODL_create_list", "UF_MODL_put_list_item");
        if (list == nullptr) continue;
        report_uf_failure("UF_MODL_unsuppress_feature", UF_MODL_unsuppress_feature(list));
        UF_MODL_delete_list(&list);
    }
    return total;
}
