// get_section_view_data: a master-cut section view's copy body read as B-rep
// shown in the view, the master cut's targets hidden there.
#include <cstdio>
#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "gco/store/topology_records.h"
#include "nx/read/assemblies/listing_values.h"
#include "nx/read/bodies/ps_bodies.h"
#include "nx/read/model_views/model_view_sections.h"
#include "nx/read/model_views/view_slots.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/read/sketches/feature_sets.h"
#include "nx/read/views/view_visibility.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_body_features.h"
#include "runtime/messages.h"

namespace {

// Turns a master-cut section view into stored geometry: the cut's copy body is read into the block
// as B-rep shown in that view, and the bodies it was cut from are hidden there.
// get_section_view_data sets an undo mark and read_section_view goes from view to master cut to
// builder. read_master_cut then collects the targets before it reads the copy body, because that
// body takes its layer from them. The steps share one Cut_Read, whose slots and counter belong to
// the caller.
constexpr const char* ROUTINE = "get_section_view_data";
constexpr const char* UNDO_MARK_NAME = "Start";
constexpr const char* SECTION_INPUT_KEY = "SECTION VIEW INPUT";
constexpr const char* SECTION_INPUT_PARAMETERS = "PARAMETERS";
// The master cut's name from this character on is its parenthesised number.
constexpr std::size_t MASTER_CUT_NUMBER_AT = 10;
constexpr int MASTER_CUT_NAME_SIZE = 133;
// Zero also covers a view that is no master-cut view and a reading ended by an exception; -1 is
// kept for a cut, display part or builder that could not be had.
constexpr int RESULT_DONE = 0;
constexpr int RESULT_NO_CUT = -1;

bool is_brep_slot(const GCO_Data& slot)
{
    return slot.header != nullptr &&
           (slot.header->entity_type == GCO_BREP || slot.header->entity_type == GCO_OPEN_SOLID);
}

// The first B-rep slot before count read from the body; -1 when none.
int brep_slot_of_body(const GCO_Data* slots, int count, tag_t body)
{
    for (int id = 0; id < count; ++id)
        if (is_brep_slot(slots[id]) && slots[id].he_id == static_cast<int>(body)) return id;
    return -1;
}

// One view's working state, filled by position in get_section_view_data, so the order of the
// members matters. The block and the counter are borrowed, and counter points at the caller's own
// count.
struct Cut_Read {
    tag_t view;
    int view_slot;
    GCO_Data* slots;
    int* counter;
    std::string view_name;
    std::vector<int> targets; // gco ids of the targets' B-rep entities
    int layer = 0;            // the last target's
};

// The read targets among the master cut's components: their gco ids and the last one's layer.
void collect_targets(const std::vector<NXOpen::NXObject*>& components, Cut_Read* cut)
{
    print_debug_message("INFO :No. of Target bodies before section Cut = %d\n",
                        static_cast<int>(components.size()));
    for (NXOpen::NXObject* component : components) {
        const tag_t tag = component != nullptr ? component->Tag() : NULL_TAG;
        if (tag == NULL_TAG) continue;
        int type = 0, subtype = 0;
        report_uf_failure("UF_OBJ_ask_type_and_subtype for Target Component tag",
                          UF_OBJ_ask_type_and_subtype(tag, &type, &subtype));
        print_debug_message("INFO : targetComp %d type, stype %d %d\n", static_cast<int>(tag), type,
                            subtype);
        if (type != UF_solid_type || subtype != UF_solid_body_subtype) continue;
        // The search stops at the counter, which at this point has not moved past the view's own
        // slot, so only bodies stored before the view can match. A target that was never read is
        // left out and later hides nothing.
        const int id = brep_slot_of_body(cut->slots, *cut->counter, tag);
        if (id < 0) continue;
        cut->targets.push_back(id);
        cut->layer = cut->slots[id].header->layer_number;
    }
}

// The copy body feature's cut body; NULL_TAG when it has none.
tag_t cut_body_of(NXOpen::Part* part, const std::string& master_cut_name)
{
    // The copy feature carries the same number as its master cut: a name of ten characters
    // followed by (3) gives the suffix (3), which is put after the copy prefix. The caller has
    // made sure that the name is longer than ten characters; substr would throw on one shorter
    // than ten.
    const std::string copy_name =
        std::string(NX_COPY_BODY_CUT_NAME) + master_cut_name.substr(MASTER_CUT_NUMBER_AT);
    NXOpen::Features::Feature* copy = part->Features()->FindObject(copy_name);
    const tag_t feature = copy != nullptr ? copy->Tag() : NULL_TAG;
    int type = 0, subtype = 0;
    report_uf_failure("UF_OBJ_ask_type_and_subtype for cutBodyCopy Feature Tag",
                      UF_OBJ_ask_type_and_subtype(feature, &type, &subtype));
    print_debug_message("INFO : Extrude Feature Tag %d type, stype %d %d\n",
                        static_cast<int>(feature), type, subtype);
    tag_t body = NULL_TAG;
    if (report_uf_failure("UF_MODL_ask_feat_body for CutBodyCopy feature",
                          UF_MODL_ask_feat_body(feature, &body)) != 0)
        return NULL_TAG;
    return body;
}

// Adds up the faces of the shells, so shells of 6 and 4 faces give 10; a slot without an entity or
// a face table gives 0. Only the debug line uses it.
int face_count(const GCO_Data& slot)
{
    const auto* brep = static_cast<const GCO_Brep*>(slot.entity);
    if (brep == nullptr || brep->nfaces == nullptr) return 0;
    int n = 0;
    for (int s = 0; s < brep->nshells; ++s) n += brep->nfaces[s];
    return n;
}

// The cut body's B-rep at the next slots, labelled and shown in the view; the
// targets hidden there once it was read.
void read_cut_body(tag_t body, Cut_Read* cut)
{
    // The view's record sits at the index the counter held on entry, so it is committed before the
    // counter is used as the start of the new B-reps.
    commit_view_slot(cut->slots, cut->counter);
    // The block is the part reader's and is not grown here: a full one reads
    // nothing.
    if (!view_block_has_room(cut->counter, 1, ROUTINE, cut->view_slot)) return;
    const int first = *cut->counter;
    int merge_status = 0;
    RD_ps_solid_UG(body, 0, cut->slots, nx_reader_state.initial_capacity, cut->counter,
                   &merge_status, 0);
    // An unmoved counter means that nothing was read. Leaving here keeps the targets visible, so
    // the view does not lose them with no cut body in their place.
    if (*cut->counter <= first) return;
    const int view_tag = static_cast<int>(cut->view);
    // With first at 41 and the counter at 46 after the read, slots 45 down to 41 are visited.
    // Those that are no B-rep get no layer, label or visibility.
    for (int id = *cut->counter - 1; id >= first; --id) {
        GCO_Data& slot = cut->slots[id];
        if (!is_brep_slot(slot)) continue;
        // The layer is that of the last target found in the block, or 0 when none was found.
        slot.header->layer_number = cut->layer;
        add_tag_attribute(cut->slots, id, cut->view_name.c_str());
        set_3d_view_vis_attribute(*cut->counter, cut->slots, id, cut->view_slot, view_tag,
                                  VIEW_VIS_VIEW_DEPENDENT);
        print_debug_message("INFO Cut Body Copy BREP at gco id %d view '%s\n", id,
                            cut->view_name.c_str());
        if (nx_read_debugging())
            print_debug_message("INFO Cut Body Copy BREP nfaces = %d\n", face_count(slot));
    }
    for (const int target : cut->targets)
        set_3d_view_vis_attribute(*cut->counter, cut->slots, target, cut->view_slot, view_tag,
                                  VIEW_VIS_HIDDEN);
}

// The builder's targets and the cut body; the builder is destroyed on every way
// out.
void read_master_cut(NXOpen::Part* part, NXOpen::Features::MasterCutBuilder* builder,
                     const std::string& master_cut_name, Cut_Read* cut)
{
    try {
        // A master cut without targets has nothing shown in the view.
        const std::vector<NXOpen::NXObject*> components = builder->TargetComponents();
        if (!components.empty()) {
            collect_targets(components, cut);
            const tag_t body = cut_body_of(part, master_cut_name);
            if (body != NULL_TAG) read_cut_body(body, cut);
        }
    } catch (...) {
        // The exception is passed on after the clean-up, so that get_section_view_data can report
        // it.
        builder->Destroy();
        throw;
    }
    builder->Destroy();
}

// The listing value must match exactly. The caller checks only that the key is there, so views
// with another value under it are turned away here.
bool is_master_cut_view(tag_t view)
{
    std::string value;
    return ask_object_listing_value_ug(view, SECTION_INPUT_KEY, &value) == 1 &&
           value == SECTION_INPUT_PARAMETERS;
}

std::string view_name_of(tag_t view)
{
    auto* object = dynamic_cast<NXOpen::NXObject*>(NXOpen::NXObjectManager::Get(view));
    return object != nullptr ? object->Name() : std::string();
}

// Writes the closing trace line and hands the result back unchanged, so each return of
// read_section_view can go through it.
int end_trace(int result)
{
    if (nx_read_tracing()) print_info_message("DEBG : End get_section_view_data [%d]\n", result);
    return result;
}

// The steps after the mark.
int read_section_view(Cut_Read* cut)
{
    if (!is_master_cut_view(cut->view)) return end_trace(RESULT_DONE);
    cut->view_name = view_name_of(cut->view);
    char master_cut[MASTER_CUT_NAME_SIZE] = "";
    get_master_cut_feature_for_view(cut->view_name.c_str(), master_cut, MASTER_CUT_NAME_SIZE);
    const std::string master_cut_name = master_cut;
    // A name of exactly ten characters is refused too, as it has no number to find the copy
    // feature by. The buffer starts empty, so a lookup that writes nothing also ends here.
    if (master_cut_name.size() <= MASTER_CUT_NUMBER_AT) return end_trace(RESULT_NO_CUT);
    NXOpen::Part* part = NXOpen::Session::GetSession()->Parts()->Display();
    if (part == nullptr) return end_trace(RESULT_NO_CUT);
    NXOpen::Features::FeatureCollection* features = part->Features();
    auto* feature = dynamic_cast<NXOpen::Features::MasterCut*>(features->FindObject(master_cut));
    NXOpen::Features::MasterCutBuilder* builder = features->CreateMasterCutBuilder(feature);
    if (builder == nullptr) {
        print_info_message("Error: Unable to get cutting details for section view '%s'\n",
                           cut->view_name.c_str());
        return end_trace(RESULT_NO_CUT);
    }
    read_master_cut(part, builder, master_cut_name, cut);
    // Done does not promise new slots: a cut without targets, a missing copy body or a full block
    // ends here as well.
    return end_trace(RESULT_DONE);
}

} // namespace

int get_section_view_data(tag_t view, GCO_Data* slots, int* counter)
{
    if (nx_read_tracing()) print_info_message("DEBG : Begin get_section_view_data\n");
    // The view's slot is taken from the counter now, before the reading moves it on.
    Cut_Read cut{view, *counter, slots, counter, {}, {}, 0};
    bool marked = false;
    NXOpen::Session* session = nullptr;
    int result = RESULT_DONE;
    try {
        session = NXOpen::Session::GetSession();
        // The mark has to be visible, because the undo at the end counts visible marks only.
        session->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, UNDO_MARK_NAME);
        // Set only once the mark exists. If setting it throws, the undo is skipped, as it would
        // otherwise take back the mark that get_pmi_model_view_data set before calling.
        marked = true;
        result = read_section_view(&cut);
    } catch (const NXOpen::NXException& e) {
        std::printf("ERROR : Exception thrown in 'get_section_view_data' for tag "
                    "%d Message : %s "
                    "Code : %d\n",
                    static_cast<int>(view), e.Message().c_str(), e.ErrorCode());
        std::fflush(stdout);
        result = RESULT_DONE;
    } catch (...) {
        std::printf("ERROR : Unknown Exception thrown for Setion View Tag %d\n",
                    static_cast<int>(view));
        std::fflush(stdout);
        result = RESULT_DONE;
    }
    // The mark goes on every way out, so that nothing of ours stays in the part.
    if (marked) session->UndoLastNVisibleMarks(1);
    return result;
}
