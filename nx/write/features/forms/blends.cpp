// Edge blends of a fillet operation on the matched edges of each body: a constant radius over all
// edges at once, falling back to one ribbon of connected parent edges at a time; a variable radius
// through its radius points, with the same fallback. Also what the chamfers share with them.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gco/features/feature_slots.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "nx/write/features/feature_expressions.h"
#include "nx/write/features/form_features.h"
#include "nx/write/features/forms/form_steps.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"
#include "runtime/solid_summary.h"

// ---- shared with the chamfers

const GCO_Psol* edge_feature_primitive(const GCO_Data* slots, int entity_count, int prim_id,
                                       int kind)
{
    // The creators read prim.pfill or prim.pvfll without checking again, and
    // start_edge_feature_run dereferences the feature info, so the kind, the record and the info
    // must all hold before the primitive is handed back.
    const auto* psol = feature_record<const GCO_Psol>(slots, entity_count, prim_id, GCO_PSOL);
    if (psol == nullptr || psol->prim_type != kind || psol->prim.record == nullptr ||
        psol_feature_info(psol) == nullptr) {
        print_error_message("ERROR : gco id %d is no primitive of kind %d\n", prim_id, kind);
        return nullptr;
    }
    return psol;
}

// Expects a primitive that edge_feature_primitive has accepted, as r.info is dereferenced
// unchecked, and a feature pointer that is not null, which is why the creators put a local tag in
// its place.
Edge_Feature_Run start_edge_feature_run(GCO_Data* slots, int entity_count, int prim_id,
                                        const GCO_Psol* psol, tag_t* feature)
{
    Edge_Feature_Run r;
    r.slots = slots;
    r.entity_count = entity_count;
    r.prim_id = prim_id;
    r.info = psol_feature_info(psol);
    // A missing id array or a count below 1 becomes 0 parent edges. The ribbon walk then makes no
    // pass, and the mismatch test at the end, selected < 0, cannot hold.
    r.parent_edges = r.info->edge_ids != nullptr && r.info->num_edges > 0 ? r.info->num_edges : 0;
    r.feature = feature;
    *feature = NULL_TAG;
    return r;
}

// With ribbon 0 the matcher is asked for all the matched edges of the body; with 1 for the next
// ribbon from *start, which it moves past the parent edges it took. The list in the result belongs
// to the caller, who ends it with delete_edge_list. The details carry the parameters that
// fill_points reads later.
Edge_Selection select_edges(const Edge_Feature_Run& r, tag_t body, int body_index, int ribbon,
                            int* start)
{
    Edge_Selection e;
    e.details.entity_count = r.entity_count;
    int own_start = 0;
    int* senses = nullptr;
    e.status = select_feature_edges_ug(r.slots, r.prim_id, body, body_index, ribbon,
                                       start != nullptr ? start : &own_start, &e.count, &e.list,
                                       &senses, &e.details);
    // The senses are not passed on, so they are released here; free accepts the null left by a
    // selection that made none.
    std::free(senses);
    // A count without a list is dropped, so the ribbon visitors can test the count alone before
    // they use the list.
    if (e.list == nullptr) e.count = 0;
    return e;
}

// No list counts as success, so this can be called after a selection that found nothing. In the
// walks here the status is ignored: a list that cannot be deleted is reported but does not fail
// the blend.
int delete_edge_list(Edge_Selection& e, const char* context)
{
    if (e.list == nullptr) return 0;
    return report_uf_failure(context, UF_MODL_delete_list(&e.list));
}

// Hands visit the edges of each ribbon in turn, with the index of its first parent edge and the
// number it took. With 5 parent edges in ribbons of 3 and 2, visit gets (0, 3) and then (3, 2).
// The list is deleted as soon as visit returns, so visit must neither keep nor delete it.
// Returning false ends the walk.
void for_each_ribbon(const Edge_Feature_Run& r, tag_t body, int body_index,
                     const std::function<bool(Edge_Selection&, int, int)>& visit)
{
    int start = 0;
    while (start < r.parent_edges) {
        const int first = start;
        Edge_Selection e = select_edges(r, body, body_index, 1, &start);
        // A ribbon that took no parent edge would be asked for again and again.
        const bool advanced = start > first;
        // The visit comes before the test for progress, so a ribbon that took no parent edge is
        // still seen once, with length 0, before the walk ends.
        const bool more = visit(e, first, start - first);
        delete_edge_list(e, "Failure to delete to blend edge list");
        if (!more || !advanced) break;
    }
}

// Called after a creation that succeeded. Each new tag overwrites the one before, so the creator's
// caller ends up with the last feature made.
void take_edge_feature(Edge_Feature_Run& r, Edge_Feature_Kind kind, tag_t feature, tag_t body)
{
    // Counted before the tag is looked at: a blend that NX reports as done without giving a tag
    // still keeps the run from ending as one that made nothing.
    ++r.made;
    if (feature == NULL_TAG) return;
    *r.feature = feature;
    char* name = nullptr;
    const int status =
        report_uf_failure("Failure to ask feature name", UF_MODL_ask_feat_name(feature, &name));
    // The name is for the message alone, so a failed or empty answer prints as an empty text and
    // the feature still counts.
    const char* shown = status == 0 && name != nullptr ? name : "";
    if (kind == Edge_Feature_Kind::blend)
        print_debug_message("<FEAT> : Blend feature %d name %s created on solid %d\n", feature,
                            shown, body);
    else
        print_debug_message("<FEAT> : Chamfer feature %d name %s created on solid %d\n", feature,
                            shown, body);
    // NX allocated the name, so it goes back through UF_free and not std::free.
    UF_free(name);
}

// The comparison is strict to leave room for the closing zero: a text of NX_EXPRESSION_TEXT_SIZE -
// 1 characters fits, one more is refused. Null fits, as copy_text writes it as an empty text.
bool expression_text_fits(const char* text, int prim_id)
{
    if (text == nullptr || std::strlen(text) < static_cast<size_t>(NX_EXPRESSION_TEXT_SIZE))
        return true;
    print_error_message("ERROR : expression text of feature %d longer than %d characters\n",
                        prim_id, NX_EXPRESSION_TEXT_SIZE - 1);
    return false;
}

// Turns the run's totals into counters and the final status. With 10 parent edges, 8 selected and
// 2 features made without error, the problem counter grows by 2 and the result is 0; with all 10
// selected the 2 go to the ok counter. When a body has already left an error, no counter is
// changed here.
int finish_edge_feature_run(Edge_Feature_Run& r, const Edge_Feature_Counters& counters)
{
    if (nx_write_settings.feat_diags != 0) {
        print_debug_message("<FEAT> : No. of parent edges in input part = %d\n", r.parent_edges);
        print_debug_message("<FEAT> : No. of edges selected for feature = %d\n", r.selected);
    }
    // Too few edges only warn and choose the counter; they do not make the run fail.
    const bool mismatch = r.selected < r.parent_edges;
    if (mismatch) {
        print_warn_message("WARNING : Mismatch in the number of edges selected for feature \n");
        print_warn_message("WARNING : This may cause a modelling error - check output part \n");
    }
    // No feature and no error arises when no body yielded any edges. It is turned into -1 here so
    // that the creators see a failure and file the reference edges.
    if (r.made == 0 && r.result == 0) {
        ++*counters.failed;
        r.result = -1;
    } else if (r.result == 0) {
        *(mismatch ? counters.problem : counters.ok) += r.made;
    }
    return r.result;
}

// ---- constant radius

namespace {

constexpr int NO_OVERFLOW = 0;
constexpr double NO_VRB_TOLERANCE = 0.0;

bool feat_diags()
{
    return nx_write_settings.feat_diags != 0;
}

// The counters are pointers into the summary, which must outlive them: finish_edge_feature_run
// writes through them.
Edge_Feature_Counters fillet_counters(Csg_Outcome& summary)
{
    return {&summary.fillets_ok, &summary.fillets_failed, &summary.fillets_problem};
}

// The radius goes to NX as text, so it can name an expression as well as carry a number.
int blend_edges(char* radius, uf_list_p_t edges, tag_t* feature)
{
    *feature = NULL_TAG;
    return UF_MODL_create_blend(radius, edges, NO_OVERFLOW, NO_OVERFLOW, NO_OVERFLOW,
                                NO_VRB_TOLERANCE, feature);
}

// The ribbons of a body whose blend over all its edges failed; the body's error.
int blend_ribbons(Edge_Feature_Run& r, Csg_Outcome& summary, char* radius, tag_t body,
                  int body_index, int first_count, int first_status)
{
    report_uf_failure("1st Attempt to blend body failed", first_status);
    if (feat_diags()) print_debug_message("<FEAT> : Attempting to blend with separate ribbons\n");
    int error = 0;
    for_each_ribbon(r, body, body_index, [&](Edge_Selection& e, int, int) {
        // A ribbon is part of the body's matched edges, so comparing the counts is enough. If 6
        // edges failed together, ribbons of 4 and 2 are both tried, but a single ribbon of 6 is
        // not sent to NX again.
        if (e.count == first_count) {
            // The ribbon is the whole set again: it would fail as the first attempt did.
            error = first_status;
            // Counted here because the error makes the run's result nonzero, and
            // finish_edge_feature_run counts a failure only while the result is still 0.
            ++summary.fillets_failed;
        } else if (e.count > 0) {
            if (feat_diags())
                print_debug_message("<FEAT> : 2nd Attempt to blend (with %d edges) \n", e.count);
            error = 0;
            tag_t feature = NULL_TAG;
            const int status =
                report_uf_failure("Failure to blend body", blend_edges(radius, e.list, &feature));
            if (status == 0 && feature != NULL_TAG)
                take_edge_feature(r, Edge_Feature_Kind::blend, feature, body);
            else if (status != 0)
                error = status;
        }
        // The walk goes on whatever happened to this ribbon, so one that cannot be blended does
        // not cost the others their blend.
        return true;
    });
    return error;
}

// One body's blend: all its matched edges at once, then ribbon by ribbon. The body's error.
int blend_body(Edge_Feature_Run& r, Csg_Outcome& summary, char* radius, tag_t body, int index)
{
    Edge_Selection e = select_edges(r, body, index, 0, nullptr);
    // Only the whole-body selection is added to the total. Adding the ribbons of the fallback as
    // well would count the same edges twice and could hide a mismatch.
    r.selected += e.count;
    // A selection may succeed and still give no list. The body then returns 0 and does not fail
    // the run by itself; if no other body gives a feature or an error, finish_edge_feature_run
    // makes the result -1.
    if (e.status != 0 || e.list == nullptr) {
        print_warn_message("WARNING : Edges for blend feature %d on solid %d not obtained\n",
                           r.prim_id, index);
        return e.status;
    }
    if (feat_diags())
        print_debug_message("<FEAT> : 1st Attempt to blend (with %d edges) \n", e.count);
    tag_t feature = NULL_TAG;
    const int status = blend_edges(radius, e.list, &feature);
    // The list is finished with before the fallback, which selects its edges anew for each ribbon.
    // Only the count is still needed, to recognise a ribbon equal to the whole set.
    delete_edge_list(e, "Failure to delete to blend edge list");
    if (status == 0) {
        take_edge_feature(r, Edge_Feature_Kind::blend, feature, body);
        return 0;
    }
    return blend_ribbons(r, summary, radius, body, index, e.count, status);
}

// The status of the filing is not used: the run has already failed, and its own status is the one
// to return.
void file_failed_blend(const Edge_Feature_Run& r, const char* radius)
{
    print_debug_message("<FEAT> : Failure to create blend %d radius %s\n", r.prim_id,
                        radius != nullptr ? radius : "");
    print_debug_message("<FEAT> : Reference edges will be filed as red curves\n");
    file_reference_edges_ug(r.slots, r.prim_id);
}

} // namespace

// Blends each body in turn under one radius text and one set of totals, then settles counters and
// status once for all of them.
int create_blend_feature_ug(GCO_Data* slots, int entity_count, int prim_id, int body_count,
                            const tag_t* bodies, Csg_Outcome* summary, tag_t* feature)
{
    tag_t own_feature = NULL_TAG;
    if (feature == nullptr) feature = &own_feature;
    *feature = NULL_TAG;
    // A refused primitive returns before the run starts, so it changes no counter and files no
    // reference edges.
    const GCO_Psol* psol = edge_feature_primitive(slots, entity_count, prim_id, PSOL_FILLET);
    if (psol == nullptr) return -1;
    // Stands in for a null summary, so the steps below can count without testing for one.
    Csg_Outcome own_summary;
    Csg_Outcome& counts = summary != nullptr ? *summary : own_summary;
    Edge_Feature_Run r = start_edge_feature_run(slots, entity_count, prim_id, psol, feature);
    const GCO_Pfill* fillet = psol->prim.pfill;
    char* radius = make_expression_string_ug(fillet->radius_exp, fillet->radius);
    if (radius == nullptr) return -1;
    // A failing body does not stop the ones after it. Bodies that return 0 leave the result alone,
    // so it holds the last error met.
    for (int i = 0; bodies != nullptr && i < body_count; ++i)
        if (const int error = blend_body(r, counts, radius, bodies[i], i); error != 0)
            r.result = error;
    if (finish_edge_feature_run(r, fillet_counters(counts)) != 0) file_failed_blend(r, radius);
    // Freed only now, as every body's blend and the failure message use the same text.
    std::free(radius);
    return r.result;
}

// ---- variable radius

namespace {

// Fillet edge kinds: those written, the one among them that sets the blend data's flag, the end
// of the records, and the two named when refused.
constexpr int FILLET_EDGE_KINDS_WRITTEN[] = {1, 2, 4};
constexpr int FILLET_EDGE_WITH_FLAG = 4;
constexpr int FILLET_EDGE_END = 0;
constexpr int FILLET_EDGE_FACE_FACE = 3;
constexpr int FILLET_EDGE_TRI_TANGENT = 5;

bool fillet_kind_written(int kind)
{
    for (const int written : FILLET_EDGE_KINDS_WRITTEN)
        if (kind == written) return true;
    return false;
}

// Null for an index past the end as well as for an empty entry, so callers need one test for both.
// The index must not be negative.
const GCO_Fillet_Edge* fillet_edge(const GCO_Pvfll& v, int j)
{
    return v.fillet_edges != nullptr && j < v.num_fillet_edges ? v.fillet_edges[j] : nullptr;
}

// A missing array counts as no records, whatever the stored number says, so loops over this count
// need no test of their own for the array.
int fillet_edge_count(const GCO_Pvfll& v)
{
    return v.fillet_edges != nullptr && v.num_fillet_edges > 0 ? v.num_fillet_edges : 0;
}

// The first fillet edge kind that is not written stops the creator; a kind 0 ends the scan.
bool fillet_kinds_supported(const GCO_Pvfll& v)
{
    for (int j = 0; j < fillet_edge_count(v); ++j) {
        const GCO_Fillet_Edge* edge = fillet_edge(v, j);
        // An empty entry reads as the end of the records and stops the scan without an error.
        // Kinds 1, 4, 0 are accepted; 1, 3 is refused at the second record.
        const int kind = edge != nullptr ? edge->constraint_type : FILLET_EDGE_END;
        if (fillet_kind_written(kind)) continue;
        if (kind == FILLET_EDGE_END) return true;
        if (kind == FILLET_EDGE_FACE_FACE)
            print_error_message("ERROR : Face-Face Fillet not currently supported in UG \n");
        else if (kind == FILLET_EDGE_TRI_TANGENT)
            print_error_message("ERROR : Tri-Tangent Fillet not currently supported in UG \n");
        else
            print_error_message("ERROR : Unknown (Type %d) Fillet not currently supported in UG \n",
                                kind);
        return false;
    }
    return true;
}

// The edge blend data NX takes, with the storage its entries point into.
struct Edge_Blend_Build {
    // Points into the two vectors below, so the whole struct must stay alive until the NX call
    // returns. A copy would still point into the storage of the struct it was copied from.
    UF_MODL_edge_blend_data_s data;
    std::vector<UF_MODL_edge_blend_edge_s> edges;
    std::vector<std::vector<UF_MODL_edge_blend_point_s>> points;
};

// The text copied into an expression buffer; false (the error written) when it does not fit.
bool copy_text(char* buffer, const char* text, int prim_id)
{
    const char* t = text != nullptr ? text : "";
    if (!expression_text_fits(t, prim_id)) return false;
    // The length was checked just above, so nothing is cut. The buffer must hold
    // NX_EXPRESSION_TEXT_SIZE bytes.
    std::snprintf(buffer, NX_EXPRESSION_TEXT_SIZE, "%s", t);
    return true;
}

// Lets make_expression_string_ug choose between the text and the value, then copies its choice
// into the fixed buffer. The made string is freed whether or not it fits; a null one counts as
// failure.
bool copy_expression(char* buffer, const char* text, double value, int prim_id)
{
    char* made = make_expression_string_ug(text, value);
    const bool ok = made != nullptr && copy_text(buffer, made, prim_id);
    std::free(made);
    return ok;
}

// The radius points of fillet edge j, their parameters as the listed edges run.
bool fill_points(std::vector<UF_MODL_edge_blend_point_s>& points, const GCO_Fillet_Edge& fe, int j,
                 const Edge_Match_Details& details, int prim_id)
{
    // Null when the matcher gave no parameters for this edge; the points then keep their own.
    const std::vector<double>* run = j < static_cast<int>(details.fillet_parameters.size())
                                         ? &details.fillet_parameters[j]
                                         : nullptr;
    for (int k = 0; fe.points != nullptr && k < fe.num_points; ++k) {
        const GCO_Fillet_Point* p = fe.points[k];
        // A skipped point leaves the result shorter than num_points, but k still counts the
        // records, so each later point keeps its own matched parameter.
        if (p == nullptr) continue;
        UF_MODL_edge_blend_point_s point;
        if (!copy_expression(point.radius, p->radius_exp, p->radius, prim_id)) return false;
        // The choice is made point by point: with 2 matched parameters for 3 points, the third
        // falls back to the parameter in its record.
        point.parameter =
            run != nullptr && k < static_cast<int>(run->size()) ? (*run)[k] : p->parameter;
        points.push_back(point);
    }
    return true;
}

// The default radius as a fillet edge with points leaves it: its one point's radius text, or the
// first of several points' value.
void set_default_radius(Edge_Blend_Build& b, const GCO_Fillet_Edge& fe,
                        const std::vector<UF_MODL_edge_blend_point_s>& points)
{
    // The blend data has one default radius for all its edges, so the last edge with points
    // decides it, and an edge without points leaves it as it was. A single point passes on its
    // text, which keeps a named expression; with several points a plain number is written.
    if (points.size() == 1) {
        std::memcpy(b.data.default_radius, points[0].radius, sizeof b.data.default_radius);
    } else if (!points.empty()) {
        const GCO_Fillet_Point* first = fe.points[0];
        std::snprintf(b.data.default_radius, sizeof b.data.default_radius, "%.16g",
                      first != nullptr ? first->radius : 0.0);
    }
}

// The entry of fillet edge j on the j-th listed edge.
bool fill_entry(Edge_Blend_Build& b, const GCO_Fillet_Edge& fe, int j, const Edge_Selection& e,
                int prim_id)
{
    // The entry pairs list item j with fillet edge record j, so the order of the matched list
    // decides which edge gets which radii. Its pointer to the points is left for build_edge_blend
    // to set.
    UF_MODL_edge_blend_edge_s entry;
    if (report_uf_failure("Failure to ask edge list item",
                          UF_MODL_ask_list_item(e.list, j, &entry.edge)) != 0)
        return false;
    if (!copy_text(entry.first_text, fe.edge_value1_exp, prim_id) ||
        !copy_text(entry.second_text, fe.edge_value2_exp, prim_id))
        return false;
    // A reference into b.points, which build_edge_blend has already given its full size; resizing
    // it while entries are being filled would leave this dangling.
    std::vector<UF_MODL_edge_blend_point_s>& points = b.points[j];
    if (!fill_points(points, fe, j, e.details, prim_id)) return false;
    // One point is the edge's radius all along: NX takes it as the default radius.
    entry.point_count = points.size() == 1 ? 0 : static_cast<int>(points.size());
    set_default_radius(b, fe, points);
    b.edges.push_back(entry);
    return true;
}

// The blend data over the listed edges, fillet edge records taken from the first in order (as
// many as both have); false with the error written when a text does not fit.
bool build_edge_blend(Edge_Blend_Build& b, const GCO_Pvfll& v, const Edge_Selection& e, int prim_id)
{
    const int records = fillet_edge_count(v);
    // With 5 listed edges and 3 records, 3 entries are tried and the last 2 edges stay out of the
    // blend data.
    const int n = e.count < records ? e.count : records;
    b.points.assign(n, {});
    b.edges.reserve(n);
    // Looks through all the records, not just the first n: one record of this kind sets the flag
    // for the whole blend.
    for (int j = 0; j < records; ++j)
        if (const GCO_Fillet_Edge* fe = fillet_edge(v, j);
            fe != nullptr && fe->constraint_type == FILLET_EDGE_WITH_FLAG)
            b.data.flag = 1;
    b.data.option_1 = static_cast<char>(v.blend_flags[0]);
    b.data.option_2 = static_cast<char>(v.blend_flags[1]);
    b.data.tolerance = v.tolerance;
    b.data.option_3 = static_cast<char>(v.blend_flags[2]);
    b.data.option_4 = static_cast<char>(v.blend_flags[3]);
    b.data.option_5 = static_cast<char>(v.blend_flags[4]);
    for (int j = 0; j < n; ++j) {
        const GCO_Fillet_Edge* fe = fillet_edge(v, j);
        if (fe == nullptr) continue;
        if (!fill_entry(b, *fe, j, e, prim_id)) return false;
    }
    // The points' storage stays put from here on.
    for (size_t j = 0; j < b.edges.size(); ++j)
        b.edges[j].points = b.edges[j].point_count > 0 ? b.points[j].data() : nullptr;
    b.data.edge_count = static_cast<int>(b.edges.size());
    b.data.edges = b.edges.data();
    return true;
}

// Tells two failures apart. When *built is false the data could not be put together and NX was
// never asked to blend; otherwise the return value is the status of the NX call. The callers use
// this to decide whether a retry by ribbons makes sense.
int edge_blend(const GCO_Pvfll& v, const Edge_Selection& e, int prim_id, tag_t* feature,
               bool* built)
{
    *feature = NULL_TAG;
    Edge_Blend_Build b;
    *built = build_edge_blend(b, v, e, prim_id);
    if (!*built) return -1;
    return UF_MODL_create_edge_blend(&b.data, feature);
}

// The ribbons of a body whose variable blend over all its edges failed; the body's error.
int variable_blend_ribbons(Edge_Feature_Run& r, Csg_Outcome& summary, const GCO_Pvfll& v,
                           tag_t body, int body_index, int first_count, int first_status)
{
    int error = 0;
    for_each_ribbon(r, body, body_index, [&](Edge_Selection& e, int, int) {
        // The same test as for constant blends, but here the walk stops: this ribbon already holds
        // all the matched edges of the body.
        if (e.count == first_count) {
            report_uf_failure("Failure to blend body", first_status);
            error = first_status;
            ++summary.fillets_failed;
            return false;
        }
        // None of this ribbon's parent edges matched on this body; the next ribbon may still have
        // some.
        if (e.count == 0) return true;
        tag_t feature = NULL_TAG;
        bool built = true;
        const int status = report_uf_failure("Failure to blend body",
                                             edge_blend(v, e, r.prim_id, &feature, &built));
        if (!built) {
            error = -1; // the same texts go into every ribbon
            return false;
        }
        if (status == 0 && feature != NULL_TAG)
            take_edge_feature(r, Edge_Feature_Kind::blend, feature, body);
        return true;
    });
    return error;
}

// Follows the course of blend_body, with the radii taken from the fillet edge records instead of
// one text.
int variable_blend_body(Edge_Feature_Run& r, Csg_Outcome& summary, const GCO_Pvfll& v, tag_t body,
                        int index)
{
    Edge_Selection e = select_edges(r, body, index, 0, nullptr);
    r.selected += e.count;
    if (e.status != 0 || e.list == nullptr) {
        print_warn_message("WARNING : Edges for blend feature %d on solid %d not obtained\n",
                           r.prim_id, index);
        return e.status;
    }
    tag_t feature = NULL_TAG;
    bool built = true;
    const int status = edge_blend(v, e, r.prim_id, &feature, &built);
    delete_edge_list(e, "Failure to delete to blend edge list");
    // Tested before the status, since data that could not be built gives no reason to try again by
    // ribbons.
    if (!built) return -1;
    if (status == 0) {
        take_edge_feature(r, Edge_Feature_Kind::blend, feature, body);
        return 0;
    }
    return variable_blend_ribbons(r, summary, v, body, index, e.count, status);
}

// Serves the failure message alone. Any missing link, from the edge record to the text, gives an
// empty string, so it can be printed as it is.
const char* first_radius_text(const GCO_Pvfll& v)
{
    const GCO_Fillet_Edge* fe = fillet_edge(v, 0);
    const GCO_Fillet_Point* p =
        fe != nullptr && fe->points != nullptr && fe->num_points > 0 ? fe->points[0] : nullptr;
    return p != nullptr && p->radius_exp != nullptr ? p->radius_exp : "";
}

} // namespace

int create_variable_blend_feature_ug(GCO_Data* slots, int entity_count, int prim_id, int body_count,
                                     const tag_t* bodies, Csg_Outcome* summary, tag_t* feature)
{
    tag_t own_feature = NULL_TAG;
    if (feature == nullptr) feature = &own_feature;
    *feature = NULL_TAG;
    const GCO_Psol* psol = edge_feature_primitive(slots, entity_count, prim_id, PSOL_VAR_FILLET);
    if (psol == nullptr) return -1;
    // The reference is sound because edge_feature_primitive has refused a primitive without a
    // record.
    const GCO_Pvfll& v = *psol->prim.pvfll;
    // Tested before the run starts, so an unsupported kind leaves the part and the counters
    // unchanged and files no reference edges.
    if (!fillet_kinds_supported(v)) return -1;
    Csg_Outcome own_summary;
    Csg_Outcome& counts = summary != nullptr ? *summary : own_summary;
    Edge_Feature_Run r = start_edge_feature_run(slots, entity_count, prim_id, psol, feature);
    for (int i = 0; bodies != nullptr && i < body_count; ++i)
        if (const int error = variable_blend_body(r, counts, v, bodies[i], i); error != 0)
            r.result = error;
    // Settles the counters even when all went well; the block below runs only for a failed run.
    if (finish_edge_feature_run(r, fillet_counters(counts)) != 0) {
        print_debug_message("<FEAT> : Failure to create variable blend %d radius[0] %s\n", prim_id,
                            first_radius_text(v));
        print_debug_message("<FEAT> : Reference edges will be filed as red curves\n");
        file_reference_edges_ug(slots, prim_id);
    }
    return r.result;
}
