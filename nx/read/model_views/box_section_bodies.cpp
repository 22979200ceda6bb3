// A box section's targets intersected with an extruded box tool in the NX part, the pieces read
// back as B-rep shown in the view and the targets hidden there; the part taken back to the
// "Box Section" mark on every way out.
#include "nx/read/model_views/section_bodies.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/gco_block.h"
#include "geometry/curves/curve_intersect.h"
#include "nx/read/model_views/section_cut_faces.h"
#include "nx/read/model_views/view_slots.h"
#include "nx/read/reader_environment.h"
#include "nx/read/views/view_visibility.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_modl.h"
#include "runtime/messages.h"

namespace {

constexpr const char* BOX_ROUTINE = "create_body_rep_of_box_section";
constexpr const char* BOX_UNDO_MARK = "Box Section";
constexpr int BOX_PLANES = 6;
// Planes of Box_Section: the start plane of each axis follows its far plane.
constexpr int X_START = 1, Y_START = 3, Z_START = 5;
constexpr int TOOL_LINES = 4;

struct Box_Run {
    const Section_View& view;
    const Box_Section& box;
    const Section_Targets& targets;
    std::string name;
    tag_t work = NULL_TAG;
    bool full = false; // the block has no room left: nothing more is appended
};

void print_box(const Box_Section& box)
{
    static const char* const origin_names[BOX_PLANES] = {"orgX  ", "orgX3 ", "orgY  ",
                                                         "orgY3 ", "orgZ  ", "orgZ3 "};
    static const char* const normal_names[BOX_PLANES] = {"normX  ", "normX3 ", "normY  ",
                                                         "normY3 ", "normZ  ", "normZ3 "};
    for (int j = 0; j < BOX_PLANES; ++j)
        print_debug_message("%s= %f %f %f\n", origin_names[j], box.origins[3 * j],
                            box.origins[3 * j + 1], box.origins[3 * j + 2]);
    for (int j = 0; j < BOX_PLANES; ++j)
        print_debug_message("%s= %f %f %f\n", normal_names[j], box.normals[3 * j],
                            box.normals[3 * j + 1], box.normals[3 * j + 2]);
}

// The base rectangle P, P + tX DX, + tY DY, - tX DX, back to P: four lines in a new list.
uf_list_p_t box_base_lines(const Box_Section& box, const double p[3])
{
    double corners[TOOL_LINES + 1][3];
    const double* dx = box.directions;
    const double* dy = box.directions + 3;
    for (int k = 0; k < 3; ++k) {
        corners[0][k] = p[k];
        corners[1][k] = p[k] + box.thicknesses[0] * dx[k];
        corners[2][k] = corners[1][k] + box.thicknesses[1] * dy[k];
        corners[3][k] = corners[2][k] - box.thicknesses[0] * dx[k];
        corners[4][k] = p[k];
    }
    uf_list_p_t lines = nullptr;
    if (UF_MODL_create_list(&lines) != 0) return nullptr;
    for (int n = 0; n < TOOL_LINES; ++n) {
        UF_CURVE_line_t line;
        for (int k = 0; k < 3; ++k) {
            line.start_point[k] = corners[n][k];
            line.end_point[k] = corners[n + 1][k];
        }
        print_debug_message(" line%d (%f %f %f)  (%f %f %f)\n", n + 1, line.start_point[0],
                            line.start_point[1], line.start_point[2], line.end_point[0],
                            line.end_point[1], line.end_point[2]);
        char context[64];
        std::snprintf(context, sizeof context, "UF_CURVE_create_line for extrude tool line %d",
                      n + 1);
        tag_t object = NULL_TAG;
        if (report_uf_failure(context, UF_CURVE_create_line(&line, &object)) != 0) continue;
        report_uf_failure("UF_MODL_put_list_item for extrude tool",
                          UF_MODL_put_list_item(lines, object));
    }
    return lines;
}

// The type of the object; -1 when NX cannot give it.
int type_of(tag_t object, const char* context, int* subtype)
{
    int type = -1;
    *subtype = -1;
    if (report_uf_failure(context, UF_OBJ_ask_type_and_subtype(object, &type, subtype)) != 0)
        return -1;
    return type;
}

// The tool body of the extrusion: the last listed feature's; NULL_TAG when it is no feature
// with a body.
tag_t extrusion_tool(uf_list_p_t features)
{
    int count = 0;
    if (report_uf_failure("calling UF_MODL_ask_list_count for extrude features",
                          UF_MODL_ask_list_count(features, &count)) != 0)
        count = 0;
    tag_t tool = NULL_TAG;
    for (int i = 0; i < count; ++i) {
        tag_t feature = NULL_TAG;
        if (report_uf_failure("UF_MODL_ask_list_item",
                              UF_MODL_ask_list_item(features, i, &feature)) != 0)
            feature = NULL_TAG;
        // Only the last one counts: a feature before it that gives a body is not the tool.
        tool = section_feature_body(feature);
    }
    UF_MODL_delete_list(&features);
    return tool;
}

// The box extruded from its corner along DZ; NULL_TAG when no tool body was made.
tag_t make_box_tool(const Box_Section& box, double p[3])
{
    char lengths[3][40];
    for (int k = 0; k < 3; ++k)
        std::snprintf(lengths[k], sizeof lengths[k], "%f", box.thicknesses[k]);
    print_debug_message("INFO : 3 section plane intersection pt (%f %f %f)\n", p[0], p[1], p[2]);
    print_debug_message("INFO : Edge lengths (%s %s %s)\n", lengths[0], lengths[1], lengths[2]);
    uf_list_p_t lines = box_base_lines(box, p);
    if (lines == nullptr) return NULL_TAG;
    char taper[] = "0.0";
    char start[] = "0.0";
    char* limits[2] = {start, lengths[2]};
    double direction[3] = {box.directions[6], box.directions[7], box.directions[8]};
    uf_list_p_t features = nullptr;
    const int status = report_uf_failure(
        "UF_MODL_create_extruded",
        UF_MODL_create_extruded(lines, taper, limits, p, direction, UF_NULLSIGN, &features));
    UF_MODL_delete_list(&lines);
    if (status != 0 || features == nullptr) {
        if (features != nullptr) UF_MODL_delete_list(&features);
        return NULL_TAG;
    }
    return extrusion_tool(features);
}

// The result bodies of a target's intersection: NX's list (UF_free) or ours (free).
struct Box_Results {
    tag_t* tags = nullptr;
    int count = 0;
    bool ours = false;
    ~Box_Results() { release(); }
    void release()
    {
        if (ours)
            std::free(tags);
        else
            UF_free(tags);
        tags = nullptr;
        count = 0;
    }
};

// True with results when the last call succeeded and gave some.
bool intersect_target(tag_t target, tag_t tool, bool foreign, Box_Results* r)
{
    int status = UF_MODL_intersect_bodies(target, tool, &r->count, &r->tags);
    report_uf_failure("UF_MODL_intersect_bodies", status);
    if (status != 0) print_debug_message("irc = %d\n", status);
    if ((status != 0 || r->count <= 0) && foreign) {
        r->release();
        print_debug_message("INFO : Promoting body tag %d\n", static_cast<int>(target));
        tag_t promotion = NULL_TAG;
        if (report_uf_failure("UF_MODL_create_promotion ",
                              UF_MODL_create_promotion(target, &promotion)) != 0)
            return false;
        const tag_t promoted = section_feature_body(promotion);
        if (promoted == NULL_TAG) return false;
        r->ours = true;
        status = intersect_promoted_body(promoted, tool, &r->tags, &r->count);
        print_debug_message("INFO : No of feature tags from Promoted Body intersection = %d\n",
                            r->count);
    }
    return status == 0 && r->tags != nullptr && r->count > 0;
}

// The B-rep entities from the last appended slot down to the first new one: TAG and shown.
void mark_box_breps(const Box_Run& run, int first)
{
    const Section_View& v = run.view;
    for (int id = *v.counter - 1; id >= first; --id) {
        if (!is_section_brep(v, id)) continue;
        add_tag_attribute(v.slots, id, run.name.c_str());
        set_3d_view_vis_attribute(section_row_count(v), v.slots, id, v.view_slot,
                                  static_cast<int>(v.view), VIEW_VIS_VIEW_DEPENDENT);
        print_debug_message("INFO LW Box section BREP at gco id %d view '%s\n", id,
                            run.name.c_str());
        if (nx_read_debugging())
            print_debug_message("INFO LW Box section BREP nfaces = %d\n",
                                section_brep_face_count(v, id));
        print_debug_message("INFO : Cut body (gco id %d) added to view '%s'\n", id,
                            run.name.c_str());
    }
}

// Each result body (a solid as it is, a feature's body) marked and read.
void read_box_results(Box_Run& run, const Box_Results& r)
{
    for (int i = 0; i < r.count && !run.full; ++i) {
        const tag_t result = r.tags[i];
        if (result == NULL_TAG) continue;
        int subtype = 0;
        const int type = type_of(result, "UF_OBJ_ask_type_and_subtype ", &subtype);
        tag_t body = NULL_TAG;
        if (type == UF_solid_type && subtype == UF_solid_body_subtype)
            body = result;
        else if (type == UF_feature_type)
            body = section_feature_body(result);
        if (body == NULL_TAG) continue;
        mark_section_cut_faces(body, run.box.origins, BOX_PLANES, run.targets);
        int first = 0;
        const Section_Read read =
            read_section_body(run.view, body, run.targets.layer, BOX_ROUTINE, &first);
        run.full = read == SECTION_BLOCK_FULL;
        if (read == SECTION_READ_OK) mark_box_breps(run, first);
    }
}

// One target cut by its own box tool, its pieces read and the target hidden.
void cut_box_target(Box_Run& run, int i)
{
    tag_t tag = NULL_TAG;
    bool foreign = false;
    if (!section_target_tag(run.view, run.targets, i, run.work, &tag, &foreign) || tag == NULL_TAG)
        return;
    const Box_Section& b = run.box;
    double p[3];
    if (intersect_3_planes(b.origins + 3 * X_START, b.normals + 3 * X_START,
                           b.origins + 3 * Y_START, b.normals + 3 * Y_START,
                           b.origins + 3 * Z_START, b.normals + 3 * Z_START, p) != 0)
        return;
    const tag_t tool = make_box_tool(b, p);
    if (tool == NULL_TAG) return;
    Box_Results results;
    if (intersect_target(tag, tool, foreign, &results)) read_box_results(run, results);
    // A target whose cut body found no room keeps its visibility: nothing shows it otherwise.
    if (run.full) return;
    const int gco_id = run.targets.gco_ids[i];
    print_debug_message("INFO : Make original body (gco id %d, Tag %d) invisible in view '%s'\n",
                        gco_id, static_cast<int>(tag), run.name.c_str());
    set_3d_view_vis_attribute(section_row_count(run.view), run.view.slots, gco_id,
                              run.view.view_slot, static_cast<int>(run.view.view), VIEW_VIS_HIDDEN);
}

} // namespace

int create_body_rep_of_box_section(const Section_View& view, const Box_Section& box,
                                   const Section_Targets& targets)
{
    const bool tracing = nx_read_tracing();
    if (tracing) print_debug_message("DEBG : Begin %s\n", BOX_ROUTINE);
    if (!section_input_usable(view, targets)) {
        if (tracing) print_debug_message("DEBG : End %s [0]\n", BOX_ROUTINE);
        return 0;
    }
    Box_Run run{view, box, targets, view_3d_slot_name(view.slots, view.view_slot)};
    print_box(box);
    bool marked = false;
    try {
        NXOpen::Session* session = NXOpen::Session::GetSession();
        run.work = UF_ASSEM_ask_work_part();
        session->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, BOX_UNDO_MARK);
        marked = true;
        for (int i = 0; i < targets.count && !run.full; ++i) cut_box_target(run, i);
    } catch (const NXOpen::NXException& e) {
        std::printf("ERROR : Exception thrown in '%s' for tag %d Message : %s Code : %d\n",
                    BOX_ROUTINE, static_cast<int>(view.view), e.Message().c_str(), e.ErrorCode());
        std::fflush(stdout);
    } catch (...) {
        std::printf("ERROR : Unknown Exception thrown for %s Tag %d\n", BOX_ROUTINE,
                    static_cast<int>(view.view));
        std::fflush(stdout);
    }
    // Taken back on every way out, an exception's too: the tools and promotions are the
    // reader's, never the part's.
    if (marked) section_undo_last_mark(BOX_ROUTINE);
    if (tracing) print_debug_message("DEBG : End %s [0]\n", BOX_ROUTINE);
    return 0;
}

namespace {

constexpr const char* PROMOTED_ROUTINE = "intersect_promoted_body";
constexpr double BOOLEAN_TOLERANCE = 0.01;

void add_once(std::vector<tag_t>* bodies, tag_t body)
{
    for (const tag_t b : *bodies)
        if (b == body) return;
    bodies->push_back(body);
}

// The bodies one committed object made: a feature's solid bodies, then the bodies of its faces.
void collect_feature_bodies(NXOpen::NXObject* object, std::vector<tag_t>* bodies)
{
    int subtype = 0;
    const tag_t feature = object != nullptr ? object->Tag() : NULL_TAG;
    if (feature == NULL_TAG ||
        type_of(feature, "UF_OBJ_ask_type_and_subtype for promBody intersect", &subtype) !=
            UF_feature_type)
        return;
    auto* f = dynamic_cast<NXOpen::Features::Feature*>(object);
    if (f != nullptr)
        for (NXOpen::NXObject* entity : f->GetEntities()) {
            const tag_t tag = entity != nullptr ? entity->Tag() : NULL_TAG;
            if (tag != NULL_TAG &&
                type_of(tag, "UF_OBJ_ask_type_and_subtype for Feature intersect entity",
                        &subtype) == UF_solid_type &&
                subtype == UF_solid_body_subtype)
                bodies->push_back(tag);
        }
    uf_list_p_t faces = nullptr;
    if (report_uf_failure("UF_MODL_ask_feat_faces", UF_MODL_ask_feat_faces(feature, &faces)) != 0)
        return;
    int count = 0;
    if (UF_MODL_ask_list_count(faces, &count) != 0) count = 0;
    print_debug_message("INFO : No of faces for feat %d = %d\n", static_cast<int>(feature), count);
    for (int i = 0; i < count; ++i) {
        tag_t face = NULL_TAG, body = NULL_TAG;
        if (UF_MODL_ask_list_item(faces, i, &face) != 0 ||
            report_uf_failure("UF_MODL_ask_face_body", UF_MODL_ask_face_body(face, &body)) != 0)
            continue;
        print_debug_message("INFO : face (%d of %d) tag %d is of body %d\n", i + 1, count,
                            static_cast<int>(face), static_cast<int>(body));
        add_once(bodies, body);
    }
    UF_MODL_delete_list(&faces);
}

// The builder intersecting the promoted body with the tool body.
// *made holds the builder as soon as it exists, so that an exception after it still ends it.
NXOpen::Features::BooleanBuilder* boolean_builder(NXOpen::Part* display, tag_t promoted, tag_t tool,
                                                  NXOpen::Features::BooleanBuilder** made)
{
    NXOpen::Features::BooleanBuilder* builder =
        display->Features()->CreateBooleanBuilderUsingCollector(nullptr);
    *made = builder;
    builder->SetTolerance(BOOLEAN_TOLERANCE);
    builder->SetOperation(NX_BOOLEAN_INTERSECT);
    auto* target = dynamic_cast<NXOpen::Body*>(NXOpen::NXObjectManager::Get(promoted));
    builder->Targets()->Add(target);
    const std::vector<NXOpen::TaggedObject*> targets{target};
    builder->BooleanRegionSelect()->AssignTargets(targets);
    NXOpen::ScCollector* collector = display->ScCollectors()->CreateCollector();
    auto* tool_body = dynamic_cast<NXOpen::Body*>(NXOpen::NXObjectManager::Get(tool));
    const std::vector<NXOpen::Body*> tools{tool_body};
    const std::vector<NXOpen::SelectionIntentRule*> rules{
        display->ScRuleFactory()->CreateRuleBodyDumb(tools, true)};
    collector->ReplaceRules(rules, false);
    builder->SetToolBodyCollector(collector);
    builder->BooleanRegionSelect()->AssignTargets(targets);
    return builder;
}

// The bodies handed to the caller in a malloc'ed list.
void hand_over(const std::vector<tag_t>& bodies, tag_t** results, int* count)
{
    if (bodies.empty()) return;
    *results = static_cast<tag_t*>(std::malloc(bodies.size() * sizeof(tag_t)));
    if (*results == nullptr) return;
    for (size_t i = 0; i < bodies.size(); ++i) (*results)[i] = bodies[i];
    *count = static_cast<int>(bodies.size());
}

} // namespace

int intersect_promoted_body(tag_t promoted, tag_t tool, tag_t** results, int* count)
{
    *results = nullptr;
    *count = 0;
    NXOpen::Session* session = nullptr;
    NXOpen::Session::UndoMarkId start = 0, intersect = 0;
    bool started = false, kept = false;
    int result = 0;
    std::vector<tag_t> bodies;
    NXOpen::Features::BooleanBuilder* builder = nullptr;
    try {
        session = NXOpen::Session::GetSession();
        start = session->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, "Start");
        started = true;
        builder = boolean_builder(session->Parts()->Display(), promoted, tool, &builder);
        intersect = session->SetUndoMark(NXOpen::Session::MarkVisibilityInvisible, "Intersect");
        if (!builder->Validate()) {
            result = -1;
        } else {
            builder->Commit();
            for (NXOpen::NXObject* object : builder->GetCommittedObjects())
                collect_feature_bodies(object, &bodies);
        }
        NXOpen::Features::BooleanBuilder* done = builder;
        builder = nullptr;
        done->Destroy();
        // The result bodies must outlive this call: the caller reads them, and its own mark
        // takes them back. Undoing to "Start" here would delete them before they are read.
        if (result == 0) {
            session->DeleteUndoMark(intersect, "Intersect");
            session->DeleteUndoMark(start, "Start");
            kept = true;
            hand_over(bodies, results, count);
        }
    } catch (const NXOpen::NXException& e) {
        std::printf("ERROR : Exception thrown in '%s' for tag %d Message : %sCode : %d\n",
                    PROMOTED_ROUTINE, static_cast<int>(promoted), e.Message().c_str(),
                    e.ErrorCode());
        std::fflush(stdout);
        std::free(*results);
        *results = nullptr;
        *count = 0;
        result = 0;
    } catch (...) {
        std::printf("ERROR : Unknown Exception thrown for %s Tag %d\n", PROMOTED_ROUTINE,
                    static_cast<int>(promoted));
        std::fflush(stdout);
        std::free(*results);
        *results = nullptr;
        *count = 0;
        result = 0;
    }
    if (builder != nullptr) builder->Destroy();
    if (started && !kept) section_undo_last_mark(PROMOTED_ROUTINE);
    return result;
}
