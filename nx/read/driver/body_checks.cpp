// The smart option's checks of a part's solid bodies: a promoted or WAVE linked body is listed
// with its features and has them suppressed, so that the feature route can rebuild it from its
// tool body; an extracted body's EXTRACT_BODY features are listed with the body they came from.
#include "nx/read/driver/body_checks.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "catia4/read/driver_settings.h"
#include "nx/read/history/feature_lists.h"
#include "nx/read/nx_list.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

// The three names are compared whole and with case against the type texts NX returns, and two of
// them also serve as the filter handed to list_body_features_ug. A type that only starts with one
// of them does not match.
constexpr const char* LINKED_BODY_FEATURE = "LINKED_BODY";
constexpr const char* PROMOTION_FEATURE = "PROMOTION";
constexpr const char* EXTRACT_BODY_FEATURE = "EXTRACT_BODY";
constexpr logical ALLOW_BROKEN_LINK = 1;

// tag_t is unsigned, while the log formats print tags with %d and add_extract_entry negates one,
// so both need a signed int.
int tag_int(tag_t tag)
{
    return static_cast<int>(tag);
}

bool debug_on()
{
    return nx_reader_environment.debug;
}

// Gates what changes the part or the reader's lists. With the option off the three checks still
// query and log, but they store no entry and suppress no feature.
bool smart_on()
{
    return catia4_driver_settings.smart != 0;
}

bool body_alive(tag_t body)
{
    return UF_OBJ_ask_status(body) == UF_OBJ_ALIVE;
}

// Callers only test the result against nullptr, to keep a solid from being filled twice. A second
// fill would meet the features the first one had suppressed and record them as already suppressed
// by the part, losing the difference between the two states.
Promote_Body* listed_promote_body(tag_t body)
{
    for (Promote_Body& entry : nx_reader_state.promote_bodies)
        if (entry.body_tag == body) return &entry;
    return nullptr;
}

// The body's features and their number; 0, or the status (reported with the two contexts).
int ask_body_features(tag_t body, Nx_List* features, int* count, const char* list_context,
                      const char* count_context)
{
    *count = 0;
    // The count is already 0 here, so a caller that ignores the status, as check_extract_body and
    // check_linked_body do, goes on with no features and not with an unset number.
    const int status = UF_MODL_ask_body_feats(body, &features->list);
    if (report_uf_failure(list_context, status) != 0) return status;
    return report_uf_failure(count_context, UF_MODL_ask_list_count(features->list, count));
}

// The feature's type into *type; 0, or the status (reported).
int feature_type(tag_t feature, std::string* type)
{
    char* text = nullptr;
    const int status = UF_MODL_ask_feat_type(feature, &text);
    if (report_uf_failure("calling UF_MODL_ask_feat_type", status) != 0) return status;
    *type = text != nullptr ? text : "";
    // The text belongs to NX and is released here, after the copy into the string. A null text has
    // become an empty type, which matches none of the feature names above.
    UF_free(text);
    return 0;
}

// The first reference parent of the feature whose description is a tool body's, NULL_TAG for
// none; 0, or the status of the references (reported).
int tool_body_parent(tag_t feature, tag_t* tool)
{
    *tool = NULL_TAG;
    tag_t* parents = nullptr;
    char** descriptions = nullptr;
    int count = 0;
    const int status =
        UF_MODL_ask_references_of_features(&feature, 1, &parents, &descriptions, &count);
    if (report_uf_failure("Failure to ask references_of_features", status) != 0) return status;
    if (debug_on()) print_debug_message("<FEAT> -   num_ref_parents = %d\n", count);
    // The two arrays run in parallel, descriptions[i] telling what parents[i] is. The scan ends at
    // the first tool body: with the second and third of three descriptions classed as TOOL_BODY,
    // the result is parents[1].
    for (int i = 0; i < count && *tool == NULL_TAG; ++i)
        if (descriptions != nullptr && descriptions[i] != nullptr &&
            get_parent_type_from_string(descriptions[i]) == TOOL_BODY)
            *tool = parents[i];
    UF_free(parents);
    // Needs the count because it releases each string as well as the array that holds them;
    // parents is one flat block, so UF_free is enough for it.
    UF_free_string_array(count, descriptions);
    return 0;
}

// How a promoted or a linked body's entry is built.
struct Entry_Options {
    bool linked = false;          // only LINKED_BODY features name the tool body
    tag_t link_source = NULL_TAG; // a linked body's parent
};

// The tool body of a PROMOTION or LINKED_BODY feature into the entry, the first one met kept (a
// linked body's parent stays its link source); 0, or -1 when the feature has none or its parents
// cannot be asked.
int take_tool_body(Promote_Body* entry, tag_t feature, const std::string& type,
                   const Entry_Options& options)
{
    // A promoted body may name its tool through either feature type, a linked one through
    // LINKED_BODY alone. A PROMOTION feature met while filling a linked body, like a feature of
    // another type, returns 0 here and stays stored without a tool search.
    const bool names_tool =
        type == LINKED_BODY_FEATURE || (!options.linked && type == PROMOTION_FEATURE);
    if (!names_tool) return 0;
    tag_t tool = NULL_TAG;
    if (tool_body_parent(feature, &tool) != 0) return -1;
    if (tool == NULL_TAG) {
        if (debug_on())
            print_debug_message("<FEAT> - Error - Can't find tool body for solid '%d'\n",
                                tag_int(entry->body_tag));
        // Ends the fill of the whole entry: store_feature and fill_promote_entry pass the -1 up
        // before suppress_listed runs, so no feature of this body is suppressed.
        return -1;
    }
    // For a promotion both fields take the same tag: a first tool 501 gives tool 501 and parent
    // 501. For a linked body whose source is 700 the parent was set to 700 before the fill, so
    // tool 501 goes into tool_body_tag only. Tools of later features change neither.
    if (entry->tool_body_tag == NULL_TAG) entry->tool_body_tag = tool;
    if (!options.linked && entry->parent_body_tag == NULL_TAG) entry->parent_body_tag = tool;
    return 0;
}

// Stores the index-th feature of the list in the entry (num_feat counts it at once) and puts an
// active one into the list to suppress; 0, or -1.
int store_feature(Promote_Body* entry, uf_list_s* features, int index, uf_list_s* to_suppress,
                  const Entry_Options& options)
{
    tag_t feature = NULL_TAG;
    if (report_uf_failure("calling UF_MODL_ask_list_item",
                          UF_MODL_ask_list_item(features, index, &feature)) != 0)
        return -1;
    std::string type;
    if (feature_type(feature, &type) != 0) return -1;
    // The three vectors share one index and grow together with num_feat, before the calls below
    // that can fail. An entry left behind by a failure therefore still has matching lengths. The
    // active state is provisional until the suppress query has answered.
    entry->feature_tags.push_back(feature);
    entry->feature_types.push_back(type);
    entry->feature_states.push_back(PROMOTE_FEATURE_ACTIVE);
    ++entry->num_feat;
    if (take_tool_body(entry, feature, type, options) != 0) return -1;
    int suppressed = 0;
    if (report_uf_failure("calling UF_MODL_ask_suppress_feature",
                          UF_MODL_ask_suppress_feature(feature, &suppressed)) != 0)
        return -1;
    print_debug_message("<FEAT> - feat %d, type '%s', suppress ind=%d\n", tag_int(feature),
                        type.c_str(), suppressed);
    // A feature the part itself had suppressed stays off the list to suppress. Its own state keeps
    // it apart from those suppressed by this reader, which matters to code that wants to restore
    // only the latter.
    if (suppressed != 0) {
        entry->feature_states.back() = PROMOTE_FEATURE_ALREADY_SUPPRESSED;
        return 0;
    }
    return report_uf_failure("calling UF_MODL_put_list_item",
                             UF_MODL_put_list_item(to_suppress, feature)) != 0
               ? -1
               : 0;
}

// Suppresses the listed features in one call and records which of them NX suppressed.
void suppress_listed(Promote_Body* entry, uf_list_s* to_suppress)
{
    int count = 0;
    // With nothing active there is no call to make, and suppress_flag keeps its value.
    if (UF_MODL_ask_list_count(to_suppress, &count) != 0 || count == 0) return;
    // When NX refuses the call, the states stay as store_feature set them and suppress_flag is not
    // raised.
    if (report_uf_failure("calling UF_MODL_suppress_feature",
                          UF_MODL_suppress_feature(to_suppress)) != 0)
        return;
    // One forward cursor is enough because store_feature filled to_suppress in the order of
    // feature_tags, leaving out the ones already suppressed. With tags 11, 12, 13, 14 and 12 left
    // out, the list is 11, 13, 14 and the cursor stops at 0, 2 and 3. Adding to either list in
    // another order would break the match, and the cursor would run to the end.
    size_t at = 0;
    for (int k = 0; k < count; ++k) {
        tag_t feature = NULL_TAG;
        if (UF_MODL_ask_list_item(to_suppress, k, &feature) != 0) continue;
        while (at < entry->feature_tags.size() && entry->feature_tags[at] != feature) ++at;
        if (at == entry->feature_tags.size()) break;
        int suppressed = 0;
        // Asked again for each feature, so that the state records what NX reports after the call
        // and not what was requested.
        UF_MODL_ask_suppress_feature(feature, &suppressed);
        int& state = entry->feature_states[at];
        if (suppressed == 0)
            state = PROMOTE_FEATURE_ACTIVE;
        else if (state == PROMOTE_FEATURE_ACTIVE)
            state = PROMOTE_FEATURE_SUPPRESSED_HERE;
    }
    // Raised once the suppress call has succeeded, whatever the single states say; the states tell
    // which features were really suppressed.
    entry->suppress_flag = 1;
}

void print_linked_features(const Promote_Body& entry)
{
    print_debug_message("<FEAT> - BODY tag %d contains the following features: \n",
                        tag_int(entry.body_tag));
    for (size_t i = 0; i < entry.feature_tags.size(); ++i)
        print_debug_message("\t\t<FEAT> - feat %d, feat_tag %d, type '%s', suppressed status =%d\n",
                            static_cast<int>(i), tag_int(entry.feature_tags[i]),
                            entry.feature_types[i].c_str(), entry.feature_states[i]);
}

// The features of the entry, stored and the active ones suppressed; 0, or -1.
int fill_promote_entry(Promote_Body* entry, const Entry_Options& options)
{
    // Two lists are needed: the first holds the body's features as NX gives them, the second
    // gathers the active ones while the first is walked.
    Nx_List features;
    int count = 0;
    if (ask_body_features(entry->body_tag, &features, &count, "calling UF_MODL_ask_body_feats",
                          "calling UF_MODL_ask_list_count") != 0)
        return -1;
    Nx_List to_suppress;
    if (report_uf_failure("calling UF_MODL_create_list", UF_MODL_create_list(&to_suppress.list)) !=
        0)
        return -1;
    // A failed allocation here or in the push_backs of store_feature throws std::bad_alloc, which
    // add_promote_entry catches and turns into -1.
    entry->feature_tags.reserve(count);
    entry->feature_types.reserve(count);
    entry->feature_states.reserve(count);
    for (int i = 0; i < count; ++i)
        if (store_feature(entry, features.list, i, to_suppress.list, options) != 0) return -1;
    // Runs after the loop, since suppressing changes what NX reports and store_feature has to
    // record the states the part came with.
    suppress_listed(entry, to_suppress.list);
    if (options.linked && entry->suppress_flag != 0) print_linked_features(*entry);
    return 0;
}

// Appends the solid's entry to the promoted body list and fills it; 0, or -1 (what was stored
// before a failure stays listed).
int add_promote_entry(tag_t solid, const Entry_Options& options)
{
    try {
        nx_reader_state.promote_bodies.emplace_back();
        // The entry is filled in place in the shared list, so this reference must stay valid until
        // the fill is done. Nothing called during the fill may append to promote_bodies.
        Promote_Body& entry = nx_reader_state.promote_bodies.back();
        entry.body_tag = solid;
        // Set before the fill, because take_tool_body leaves the parent of a linked body alone.
        if (options.linked) entry.parent_body_tag = options.link_source;
        return fill_promote_entry(&entry, options);
    } catch (const std::bad_alloc&) {
        print_debug_message("<FEAT> - Error - unable to malloc Feature_promote_body_list\n");
        return -1;
    }
}

// The first LINKED_BODY feature of the solid into *base (NULL_TAG for none); 0, or -1.
int first_linked_feature(tag_t solid, tag_t* base)
{
    *base = NULL_TAG;
    Nx_List features;
    int count = 0;
    if (ask_body_features(solid, &features, &count, "calling UF_MODL_ask_body_feats",
                          "calling UF_MODL_ask_list_count") != 0)
        return -1;
    for (int i = 0; i < count; ++i) {
        tag_t feature = NULL_TAG;
        if (report_uf_failure("calling UF_MODL_ask_list_item",
                              UF_MODL_ask_list_item(features.list, i, &feature)) != 0)
            return -1;
        std::string type;
        if (feature_type(feature, &type) != 0) return -1;
        // Only the first match counts here; further LINKED_BODY features of the same solid are
        // handled by check_linked_body.
        if (type == LINKED_BODY_FEATURE) {
            *base = feature;
            print_debug_message("<FEAT> - linked solid '%d has LINKED_BODY tag %d\n",
                                tag_int(solid), tag_int(feature));
            return 0;
        }
    }
    return 0;
}

} // namespace

// Looks for a LINKED_BODY feature on the solid, then for a promotion on the prototype, and under
// the smart option lists the solid and suppresses its active features. A promotion gives 1 with or
// without that option. A solid known by its LINKED_BODY feature gives 0 on the visit that lists it
// and 1 on a later one, when the entry is found.
int check_promoted_body(tag_t prototype, tag_t solid)
{
    if (!body_alive(solid)) return -1;
    if (debug_on())
        print_debug_message("<FEAT> - PROMOTE body check - occ_tag '%d', sol_tag '%d'\n",
                            tag_int(prototype), tag_int(solid));
    tag_t base = NULL_TAG;
    if (first_linked_feature(solid, &base) != 0) return -1;
    int result = 0;
    // The promotion question is put only when no LINKED_BODY feature was found, so a body that
    // would answer to both is treated as linked and base keeps the link's tag.
    const bool promotion = base == NULL_TAG && UF_OBJ_is_object_a_promotion(prototype) != 0;
    if (promotion) {
        result = 1;
        // A failure is only reported. If base then stays NULL_TAG, the block below is skipped and
        // no entry is made, yet the result is still 1.
        report_uf_failure("UF_MODL_ask_prom_feat_of_solid",
                          UF_MODL_ask_prom_feat_of_solid(prototype, &base));
        print_debug_message("<FEAT> - promoted solid '%d has PROMOTION tag %d\n",
                            tag_int(prototype), tag_int(base));
    }
    if (smart_on() && base != NULL_TAG) {
        // The feature's body is only logged, but a feature whose body cannot be asked ends the
        // check before anything is listed or suppressed.
        tag_t feature_body = NULL_TAG;
        if (report_uf_failure("UF_MODL_ask_feat_body",
                              UF_MODL_ask_feat_body(base, &feature_body)) != 0)
            return -1;
        print_debug_message("<FEAT> - feat_body is %d\n", tag_int(feature_body));
        if (listed_promote_body(solid) != nullptr) return 1;
        // The default options mark the entry as not linked, so the first tool body found becomes
        // its parent as well, even when a LINKED_BODY feature led here.
        if (add_promote_entry(solid, Entry_Options{}) != 0) return -1;
        if (debug_on()) print_promote_body_info_ug();
    } else if (!promotion && debug_on()) {
        print_debug_message("<FEAT> - solid '%d' is not a promotion\n", tag_int(solid));
    }
    return result;
}

namespace {

// The key is the pair of body and feature: a body with two EXTRACT_BODY features gets two entries,
// and meeting the same body again through another occurrence adds none.
bool extract_listed(tag_t body, tag_t feature)
{
    for (const Extract_Body& entry : nx_reader_state.extract_bodies)
        if (entry.body_id == body && entry.extract_tag == feature) return true;
    return false;
}

// One EXTRACT_BODY feature of the body into the extracted body list; 0, or -1.
int add_extract_entry(tag_t body, tag_t feature)
{
    try {
        nx_reader_state.extract_bodies.emplace_back();
    } catch (const std::bad_alloc&) {
        print_debug_message("<FEAT> - Error - unable to malloc Feature_extract_body_list\n");
        return -1;
    }
    Extract_Body& entry = nx_reader_state.extract_bodies.back();
    entry.extract_tag = feature;
    entry.body_id = body;
    // The name is optional. If NX cannot give it, extract_name stays as it was created and the
    // entry is kept.
    char* name = nullptr;
    const int status = UF_MODL_ask_feat_name(feature, &name);
    if (report_uf_failure("UF_MODL_ask_feat_name for extract_body", status) == 0 && name != nullptr)
        entry.extract_name = name;
    UF_free(name);
    tag_t tool = NULL_TAG;
    // The tool's tag is stored negated, 4711 as -4711, so code reading parent_body_id must turn
    // the sign round to get the tag. Without a tool body the field keeps its initial value and the
    // function still succeeds.
    if (tool_body_parent(feature, &tool) == 0 && tool != NULL_TAG)
        entry.parent_body_id = -tag_int(tool);
    return 0;
}

} // namespace

// Works on the prototype, unlike the other two checks: its features are read and its tag keys the
// entries, while the solid appears only in messages. No feature is suppressed here.
int check_extract_body(tag_t prototype, tag_t solid)
{
    if (debug_on())
        print_debug_message("<FEAT> - EXTRACT_BODY check - occ_tag '%d', sol_tag '%d'\n",
                            tag_int(prototype), tag_int(solid));
    int body_type = 0;
    // The body type itself is not used. A failed query ends the check only if the body is also no
    // longer alive; for a living body the check goes on.
    if (report_uf_failure("UF_MODL_ask_body_type", UF_MODL_ask_body_type(prototype, &body_type)) !=
            0 &&
        !body_alive(prototype)) {
        print_debug_message("<FEAT> - Body tag %d is not alive\n", tag_int(prototype));
        return -1;
    }
    Nx_List features;
    int count = 0;
    ask_body_features(prototype, &features, &count, "Failure to get body feature list",
                      "Failure to ask body feature count");
    std::vector<tag_t> extracts;
    // Gathers the features of the wanted type into extracts and gives their number, a negative
    // value meaning failure.
    const int n = list_body_features_ug(features.list, count, &extracts, EXTRACT_BODY_FEATURE);
    if (n < 0) return -1;
    if (n == 0) return 0;
    if (debug_on())
        print_debug_message("<FEAT> - %d EXTRACT_BODY types in sol %d\n", n, tag_int(prototype));
    if (n > 1)
        print_debug_message("<FEAT> - INFO -- %d EXTRACT_BODY types in sol %d\n", n,
                            tag_int(solid));
    // Features already listed are passed over, so repeated checks of one prototype add nothing.
    // The -1 can only come from a failed allocation of an entry, and entries added before it stay.
    if (smart_on())
        for (const tag_t feature : extracts)
            if (!extract_listed(prototype, feature) && add_extract_entry(prototype, feature) != 0)
                return -1;
    if (debug_on()) print_extract_body_info(nullptr);
    return 0;
}

// Reads the features of the solid itself and gives how many LINKED_BODY features it has, whether
// or not an entry is made. Only the smart option makes the entry and suppresses the active
// features.
int check_linked_body(tag_t prototype, tag_t solid)
{
    if (!body_alive(solid)) return -1;
    if (debug_on())
        print_debug_message("<FEAT> - LINK_BODY check - occ_tag '%d', sol_tag '%d'\n",
                            tag_int(prototype), tag_int(solid));
    int body_type = 0;
    // Stricter than the extracted body check: a failed type query ends this one even though the
    // solid is alive.
    if (report_uf_failure("UF_MODL_ask_body_type", UF_MODL_ask_body_type(solid, &body_type)) != 0)
        return -1;
    Nx_List features;
    int count = 0;
    ask_body_features(solid, &features, &count, "Failure to get body feature list",
                      "Failure to ask body feature count");
    std::vector<tag_t> links;
    const int n = list_body_features_ug(features.list, count, &links, LINKED_BODY_FEATURE);
    if (n <= 0) return n;
    if (debug_on())
        print_debug_message("<FEAT> - %d LINKED_BODY types in sol %d\n", n, tag_int(solid));
    if (n > 1)
        print_debug_message("<FEAT> - Warning -- contact Veltrano -- %d LINKED_BODY types in sol "
                            "%d\n",
                            n, tag_int(solid));
    // Only the first link can create the entry, since the solid is listed from then on. With two
    // links whose sources are 700 and 800, the entry gets parent 700 and the second pass just logs
    // 800.
    for (const tag_t link : links) {
        tag_t source = NULL_TAG;
        const int status = UF_WAVE_ask_link_source(link, ALLOW_BROKEN_LINK, &source);
        report_uf_failure("UF_WAVE_ask_link_source", status);
        logical broken = 0;
        // Asked before the source status is acted on, so that the debug log names a broken link
        // even when its source could not be found and the function returns 0 just below.
        if (UF_WAVE_is_link_broken(link, &broken) == 0 && broken != 0 && debug_on())
            print_debug_message("<FEAT> - Warning BROKEN - - - LINK to LINKED_BODY tag %d\n",
                                tag_int(link));
        if (status != 0) return 0;
        if (debug_on())
            print_debug_message("<FEAT> - link body src tag = %d for body %d\n", tag_int(source),
                                tag_int(solid));
        if (smart_on() && listed_promote_body(solid) == nullptr &&
            add_promote_entry(solid, Entry_Options{true, source}) != 0)
            return -1;
    }
    if (debug_on()) print_promote_body_info_ug();
    return n;
}

// Serves the log and the optional output, not the return value, which is 0 in each case.
// *component is NULL_TAG for a tag that is no body, a body that is no occurrence, an occurrence
// without owner and an exception; component itself may be null.
int ask_component_of_body_occ(tag_t body, tag_t* component)
{
    if (component != nullptr) *component = NULL_TAG;
    try {
        // The dynamic_cast gives null when the tag stands for an object of another class, which
        // ends the function without a message.
        auto* nx_body = dynamic_cast<NXOpen::Body*>(NXOpen::NXObjectManager::Get(body));
        if (nx_body == nullptr || !nx_body->IsOccurrence()) return 0;
        NXOpen::Assemblies::Component* owner = nx_body->OwningComponent();
        const tag_t prototype = nx_body->Prototype()->Tag();
        // An occurrence without an owning component is still logged, with a null tag, an empty
        // name and layer option 0.
        const tag_t owner_tag = owner != nullptr ? owner->Tag() : NULL_TAG;
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(owner_tag, &type, &subtype);
        const std::string name = owner != nullptr ? owner->DisplayName() : std::string();
        const int layer_option = owner != nullptr ? owner->GetLayerOption() : 0;
        const tag_t instance = UF_ASSEM_ask_inst_of_part_occ(owner_tag);
        print_debug_message("INFO : Body tag %d ", tag_int(body));
        print_message_continuation("     : is a Body Occurrence (occ Tag = %d) - component owner "
                                   "= '%s', tag %d (%d %d), inst_tag = %d, LayerOption = %d\n",
                                   tag_int(prototype), name.c_str(), tag_int(owner_tag), type,
                                   subtype, tag_int(instance), layer_option);
        // Set as the last step, so an exception from a query above leaves the NULL_TAG written at
        // the start.
        if (component != nullptr) *component = owner_tag;
    } catch (const NXOpen::NXException& e) {
        report_nx_exception("ask_component_of_body_occ", e.Message().c_str(), e.ErrorCode());
    } catch (...) {
        report_unknown_exception(("for Body Tag " + std::to_string(tag_int(body))).c_str());
    }
    return 0;
}
