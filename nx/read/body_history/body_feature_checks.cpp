// The checks the body pass makes around a body's feature route: its mass properties onto its CSG
// solid, the features a promotion left suppressed in it brought back, a body no longer alive
// brought back by unsuppressing its features, convergent bodies, and a linked body's source
// attributes.
#include "nx/read/body_history/body_feature_checks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/attributes/transform_attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/attributes/user_attributes.h"
#include "nx/read/history/feature_lists.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"

namespace {

constexpr int NOT_A_FEATURE = -1;
constexpr const char* CONVERGENT_MARK = "Convergent";
constexpr const char* UNDO_MARK_NAME = "Start";
constexpr int FEATURE_SUPPRESSED = 1; // UF_MODL_ask_suppress_feature's answer
constexpr int FEATURE_ACTIVE = 0;
constexpr logical ALLOW_BROKEN_LINKS = 1;

const Feature_Process_Entry* find_entry(tag_t body, const Feature_Process_List* list)
{
    if (list == nullptr) return nullptr;
    for (const Feature_Process_Entry& e : *list)
        if (std::abs(e.body_tag) == static_cast<int>(body)) return &e;
    return nullptr;
}

int suppressed_state(tag_t feature, const char* failure)
{
    int suppressed = 0;
    if (report_uf_failure(failure, UF_MODL_ask_suppress_feature(feature, &suppressed)) != 0)
        return -1;
    return suppressed;
}

int list_count(uf_list_s* list)
{
    int n = 0;
    if (UF_MODL_ask_list_count(list, &n) != 0) return 0;
    return n;
}

// ---- a promoted body's parent

void trace_promote_record(tag_t body, const Promote_Body& p)
{
    print_debug_message("<FEAT> - solid '%d' is parent of promoted body %d\n",
                        static_cast<int>(body), static_cast<int>(p.body_tag));
    for (size_t i = 0; i < p.feature_tags.size(); ++i)
        print_debug_message("<FEAT> -  feat %d - Tag %d '%s', suppressed = %d\n",
                            static_cast<int>(i), static_cast<int>(p.feature_tags[i]),
                            i < p.feature_types.size() ? p.feature_types[i].c_str() : "",
                            i < p.feature_states.size() ? p.feature_states[i] : 0);
}

// The record's features it still holds suppressed brought back; its flag cleared once it had
// any to bring back.
void restore_record(Promote_Body* p)
{
    uf_list_s* list = nullptr;
    if (report_uf_failure("calling UF_MODL_create_list", UF_MODL_create_list(&list)) != 0) return;
    const size_t n = std::min(p->feature_tags.size(), p->feature_states.size());
    std::vector<size_t> listed;
    for (size_t i = 0; i < n; ++i) {
        if (p->feature_states[i] != PROMOTE_FEATURE_SUPPRESSED_HERE) continue;
        const int s = suppressed_state(p->feature_tags[i], "calling UF_MODL_ask_suppress_feature");
        if (s == FEATURE_SUPPRESSED && UF_MODL_put_list_item(list, p->feature_tags[i]) == 0)
            listed.push_back(i);
        else if (s == FEATURE_ACTIVE)
            p->feature_states[i] = PROMOTE_FEATURE_ACTIVE; // back already: nothing of ours left
        // Unknown: the mark stays, so that a later call may still bring the feature back.
    }
    if (!listed.empty()) {
        if (report_uf_failure("calling UF_MODL_unsuppress_feature",
                              UF_MODL_unsuppress_feature(list)) == 0) {
            for (size_t i : listed)
                if (suppressed_state(p->feature_tags[i], "calling UF_MODL_ask_suppress_feature") ==
                    FEATURE_ACTIVE)
                    p->feature_states[i] = PROMOTE_FEATURE_ACTIVE;
        }
        p->suppress_flag = 0;
    }
    UF_MODL_delete_list(&list);
}

// ---- a body no longer alive

// The body's suppressed features onto the list.
void list_suppressed_features(const Feature_Process_Entry& e, uf_list_s* list)
{
    const bool debug = nx_read_debugging();
    for (int tag : e.feat_tags) {
        const tag_t feature = static_cast<tag_t>(tag);
        const int s = suppressed_state(feature, "Failure enquiring if body feature suppressed");
        if (s < 0) continue;
        if (debug)
            print_debug_message(s == FEATURE_SUPPRESSED
                                    ? "<FEAT> - feature %d is suppressed \n"
                                    : "<FEAT> - feature %d is not suppressed \n",
                                tag);
        if (s == FEATURE_SUPPRESSED) UF_MODL_put_list_item(list, feature);
    }
}

void unsuppress_body_features(tag_t body, uf_list_s* list, int* body_type)
{
    if (report_uf_failure("Failure to unsuppress body feature list",
                          UF_MODL_unsuppress_feature(list)) != 0)
        return;
    if (UF_OBJ_ask_status(body) == UF_OBJ_ALIVE) {
        print_debug_message("<FEAT> - Body %d status OK\n", static_cast<int>(body));
        int type = 0;
        report_uf_failure("UF_MODL_ask_body_type", UF_MODL_ask_body_type(body, &type));
        if (body_type != nullptr) *body_type = type;
    } else {
        print_debug_message("<FEAT> - <ERROR> Body %d still has an invalid status\n",
                            static_cast<int>(body));
        print_debug_message("<FEAT> - <ERROR>  after unsuppression of features\n");
    }
}

// ---- convergent bodies

bool holds_mark(const std::string& text)
{
    return text.find(CONVERGENT_MARK) != std::string::npos;
}

// The feature's names asked through the class interface; *result raised as soon as one holds
// the mark, so that an exception part way leaves what was found.
void ask_convergent(tag_t feature, int* result)
{
    int type = 0, subtype = 0;
    if (report_uf_failure("UF_OBJ_ask_type_and_subtype",
                          UF_OBJ_ask_type_and_subtype(feature, &type, &subtype)) != 0 ||
        type != UF_feature_type) {
        *result = NOT_A_FEATURE;
        return;
    }
    auto* f = dynamic_cast<NXOpen::Features::Feature*>(NXOpen::NXObjectManager::Get(feature));
    if (f == nullptr) {
        *result = NOT_A_FEATURE;
        return;
    }
    const std::string first = f->Name();
    if (holds_mark(first)) *result = 1;
    char name[UF_OBJ_NAME_BUFSIZE] = {};
    const int s = UF_OBJ_ask_name(feature, name);
    if (s != NX_status_not_found) report_uf_failure("UF_OBJ_ask_name", s); // unnamed is no fault
    const std::string second = f->Name();
    if (holds_mark(second)) *result = 1;
    const std::string feature_name = f->GetFeatureName();
    if (holds_mark(feature_name)) *result = 1;
    const std::string feature_type = f->FeatureType();
    print_debug_message("Feature name = '%s' '%s' '%s', Type '%s' Tag %d\n", feature_name.c_str(),
                        second.c_str(), first.c_str(), feature_type.c_str(),
                        static_cast<int>(feature));
}

void report_convergent_exception(const NXOpen::NXException& e)
{
    std::printf("ERROR : Exception thrown in 'is_convergent_body' : Message : %s Code : %d\n",
                e.Message().c_str(), e.ErrorCode());
    std::fflush(stdout);
}

// ---- a linked body's attributes

// The one LINKED_BODY feature of the body, or NULL_TAG (none, several, or NX gave no list).
tag_t linked_body_feature(tag_t body)
{
    uf_list_s* features = nullptr;
    if (report_uf_failure("Failure to get body feature list",
                          UF_MODL_ask_body_feats(body, &features)) != 0)
        return NULL_TAG;
    int count = 0;
    report_uf_failure("Failure to ask body feature count",
                      UF_MODL_ask_list_count(features, &count));
    std::vector<tag_t> linked;
    const int n =
        count > 0 ? list_body_features_ug(features, count, &linked, NX_FEATURE_LINKED_BODY) : 0;
    UF_MODL_delete_list(&features);
    if (n > 1) {
        print_debug_message("<FEAT> - Error - Body %d is linked to more than one source body. "
                            "Cannot copy attributes from more than one source body to linked "
                            "body\n",
                            static_cast<int>(body));
        return NULL_TAG;
    }
    return n == 1 && !linked.empty() ? linked[0] : NULL_TAG;
}

} // namespace

int add_csol_mprops_ug(tag_t body, int first, int end, GCO_Data* slots,
                       const Feature_Process_List& list)
{
    const Feature_Process_Entry* e = find_entry(body, &list);
    if (e == nullptr || slots == nullptr) return 0; // nothing known of the body
    if (nx_read_debugging()) {
        print_debug_message("<FEAT> - mprops for solid %d\n", static_cast<int>(body));
        print_debug_message("<FEAT> - vol = %f, area = %f\n", e->mprops[0], e->mprops[1]);
        print_debug_message("<FEAT> - CofG = %f %f %f\n", e->mprops[2], e->mprops[3], e->mprops[4]);
    }
    int csg = -1;
    for (int id = end - 1; id >= std::max(first, 0) && csg < 0; --id)
        if (slots[id].header != nullptr && slots[id].header->entity_type == GCO_CSOL) csg = id;
    if (csg < 0) {
        print_debug_message("<FEAT> - Error - No CSGSOL found in gco range (%d - %d)\n", first,
                            end);
        print_debug_message("<FEAT> -   No mass property attributes added\n");
        return 0;
    }
    if (add_named_double_array_attribute(slots, csg, GCO_ATTR_MPROPS_CODE, GCO_ATTR_MPROPS_NAME,
                                         GCO_MPROPS_VALUES, e->mprops) != 0)
        print_error_message("<FEAT> - Error - MPROPS not added to CSG solid %d\n", csg);
    return 0;
}

int restore_promoted_parent_features(tag_t body)
{
    // Every flagged record of the parent: a second promoted body of it may hold features of
    // its own suppressed, which one call must bring back too.
    int found = 0;
    for (Promote_Body& p : nx_reader_state.promote_bodies) {
        if (p.parent_body_tag != body || p.suppress_flag == 0) continue;
        found = 1;
        if (nx_read_debugging()) trace_promote_record(body, p);
        restore_record(&p);
    }
    if (found != 0 && nx_read_debugging()) print_promote_body_info_ug();
    return found;
}

int check_body_feature_suppression_ug(tag_t body, Feature_Process_List* list, int* body_type)
{
    const int status = UF_OBJ_ask_status(body);
    if (status == UF_OBJ_ALIVE) return status;
    print_debug_message("<FEAT> - Warning - Body %d has an invalid status (%d)\n",
                        static_cast<int>(body), status);
    print_debug_message("<FEAT> - Warning -  checking suppression of body features...\n");
    const Feature_Process_Entry* e = find_entry(body, list);
    uf_list_s* suppressed = nullptr;
    if (e == nullptr ||
        report_uf_failure("UF_MODL_create_list", UF_MODL_create_list(&suppressed)) != 0)
        return UF_OBJ_ask_status(body);
    list_suppressed_features(*e, suppressed);
    if (list_count(suppressed) > 0) unsuppress_body_features(body, suppressed, body_type);
    UF_MODL_delete_list(&suppressed);
    return UF_OBJ_ask_status(body);
}

int is_convergent_body(tag_t feature)
{
    int result = 0;
    NXOpen::Session* session = nullptr;
    bool marked = false;
    try {
        session = NXOpen::Session::GetSession();
        session->Parts()->Display();
        session->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, UNDO_MARK_NAME);
        marked = true;
        session->Parts()->Work();
        ask_convergent(feature, &result);
        // The mark goes on every way out once set, so that none of ours stays in the session.
        marked = false;
        session->UndoLastNVisibleMarks(1);
    } catch (const NXOpen::NXException& e) {
        report_convergent_exception(e);
    } catch (...) {
        report_unknown_exception("in is_convergent_body ");
    }
    if (!marked) return result;
    try {
        session->UndoLastNVisibleMarks(1);
    } catch (const NXOpen::NXException& e) {
        report_convergent_exception(e);
    } catch (...) {
        report_unknown_exception("in is_convergent_body ");
    }
    return result;
}

int copy_linked_body_attributes(GCO_Data* slots, int gco_id, tag_t body)
{
    const tag_t link = linked_body_feature(body);
    if (link == NULL_TAG) return 0;
    tag_t source = NULL_TAG;
    report_uf_failure("UF_WAVE_ask_link_source",
                      UF_WAVE_ask_link_source(link, ALLOW_BROKEN_LINKS, &source));
    logical broken = 0;
    report_uf_failure("UF_WAVE_is_link_broken", UF_WAVE_is_link_broken(link, &broken));
    if (broken != 0)
        print_debug_message(
            "<FEAT> - Warning BROKEN - - - LINK from source body tag %d to LINKED_BODY tag %d\n",
            static_cast<int>(source), static_cast<int>(link));
    print_debug_message("<FEAT> - link body src tag = %d for LINKED_BODY tag %d\n",
                        static_cast<int>(source), static_cast<int>(link));
    // No source, nothing to copy from.
    if (source != NULL_TAG) read_linked_body_attributes_ug(slots, gco_id, source, nullptr);
    return 0;
}
