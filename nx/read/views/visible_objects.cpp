// A model view's visible objects and bodies: the view made the work view of the display part's
// current layout (left alone when it already is), fitted, and asked; what the view shows of the
// assembly's "Original"-layer components and of its view-dependent objects recorded on the way.
#include "nx/read/views/visible_objects.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "nx/read/display_props.h"
#include "nx/read/reader_environment.h"
#include "nx/read/sketches/group_details.h"
#include "nx/read/views/view_visibility.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "nx/write/views/model_views.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

// The view made current: the work view of the display part, its visible objects asked.
std::vector<NXOpen::NXObject*> current_view_objects(tag_t view_tag, const char* name)
{
    // Both failures here leave as NXException, so the public functions' catch blocks turn a
    // missing display part, layout or work view into a printed error.
    NXOpen::Part* display = NXOpen::Session::GetSession()->Parts()->Display();
    if (display == nullptr) throw NXOpen::NXException::Create(NX_status_not_part);
    NXOpen::ModelingView* work = display->ModelingViews()->WorkView();
    tag_t work_tag = work == nullptr ? NULL_TAG : work->Tag();
    // The UF call may have touched work_tag before it failed, so the fallback takes the tag from
    // the ModelingView object again.
    if (report_uf_failure("UF_VIEW_ask_work_view", UF_VIEW_ask_work_view(&work_tag)) != 0)
        work_tag = work == nullptr ? NULL_TAG : work->Tag();
    print_debug_message("INFO : Current work view (Tag %d) is '%s'\n", static_cast<int>(view_tag),
                        work == nullptr ? "" : work->Name().c_str());
    // Tags decide, not names: when the wanted view is already the work view, the layout stays
    // untouched and name is never looked up.
    if (work_tag != view_tag) {
        NXOpen::Layout* layout = display->Layouts()->Current();
        if (layout == nullptr) throw NXOpen::NXException::Create(NX_status_not_found);
        const std::string layout_name = layout->Name();
        print_debug_message("INFO : Current View Layout '%s'\n", layout_name.c_str());
        const std::vector<NXOpen::ModelingView*> views = layout->GetViews();
        print_debug_message("INFO : No of views in Layout '%s' = %d\n", layout_name.c_str(),
                            static_cast<int>(views.size()));
        for (size_t i = 0; i < views.size(); ++i)
            print_debug_message("INFO : View %d, Tag %d, Name '%s'\n", static_cast<int>(i + 1),
                                static_cast<int>(views[i]->Tag()), views[i]->Name().c_str());
        layout->ReplaceView(work, display->ModelingViews()->FindObject(name), false);
        // ReplaceView leaves the local pointer on the view that was replaced, so the work view is
        // fetched again. Without this, the fit and the query below would go to the old view.
        work = display->ModelingViews()->WorkView();
        print_debug_message("INFO : New work view (Tag %d) is '%s'\n",
                            work == nullptr ? 0 : static_cast<int>(work->Tag()),
                            work == nullptr ? "" : work->Name().c_str());
    }
    // Serves both paths: no work view to begin with, or none after the replacement.
    if (work == nullptr) throw NXOpen::NXException::Create(NX_status_not_found);
    // The fit alters the view even when no switch was needed, so the caller's undo mark matters on
    // both paths.
    work->Fit();
    return work->AskVisibleObjects();
}

// The walk's result: what the view shows, handed back as a malloc'ed array.
bool hand_back(const std::vector<int>& tags, int* count, int** list)
{
    // An empty list counts as success and leaves *count and *list unwritten, so callers must have
    // set them to 0 and null first.
    if (tags.empty()) return true;
    int* out = static_cast<int*>(std::malloc(tags.size() * sizeof(int)));
    // True and false separate "nothing to show" from "no memory"; on false the outputs are also
    // unwritten.
    if (out == nullptr) return false;
    std::copy(tags.begin(), tags.end(), out);
    *list = out;
    *count = static_cast<int>(tags.size());
    return true;
}

struct Object_Facts {
    int type = 0, subtype = 0, layer = 0, colour = 0;
};

// When NX gives no display properties, layer and colour stay 0. Layers count from 1, so
// layer_shown answers false for such a layer.
Object_Facts facts_of(tag_t object)
{
    Object_Facts f;
    UF_OBJ_ask_type_and_subtype(object, &f.type, &f.subtype);
    UF_OBJ_disp_props_t props;
    if (UF_OBJ_ask_display_properties(object, &props) == 0) {
        f.layer = props.layer;
        f.colour = props.color;
    }
    return f;
}

// A slot without a header answers false, which is why callers may read slot.header straight after
// a true result.
bool slot_of_type(const GCO_Data& slot, int type)
{
    return slot.header != nullptr && slot.header->entity_type == type;
}

// Layers count from 1 and flags from 0: layer 12 reads flags[11]. Layer 0, a negative layer or one
// past the end of flags is not shown, and neither is a flag other than 1.
bool layer_shown(const std::vector<int>& flags, int layer)
{
    return layer >= 1 && layer <= static_cast<int>(flags.size()) && flags[layer - 1] == 1;
}

// The state of one view's walk over the block.
struct View_Walk {
    // Doubles as the view's own index in slots when it lies within 0 to num - 1; it selects the
    // layer flags and names the view in the visibility states.
    int view_id = 0;
    tag_t view_tag = NULL_TAG;
    const char* name = "";
    // The caller's block, not a copy: layers and visibility states set during the walk stay in it
    // after the walk ends.
    GCO_Data* slots = nullptr;
    int num = 0;
    std::vector<int> layer_flags;
    // Grows through all three steps in order: visible objects, dittos on the original layer,
    // dependent objects. Only the last step checks for a tag that is already present.
    std::vector<int> tags;
};

// A body of a component whose objects keep their own layers: the component's ditto takes the
// body's layer and the component counts as shown.
void take_component_layer(View_Walk* w, NXOpen::Body* body, int layer)
{
    NXOpen::Assemblies::Component* owner = body->OwningComponent();
    if (owner == nullptr) return;
    const tag_t component = owner->Tag();
    const int option = owner->GetLayerOption();
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(component, &type, &subtype);
    // Stays null unless the component is a part occurrence, since only that has an instance to ask
    // for.
    tag_t instance = NULL_TAG;
    if (type == UF_component_type && subtype == UF_part_occurrence_subtype)
        instance = UF_ASSEM_ask_inst_of_part_occ(component);
    // Without an instance no ditto is the component's (a null tag would match any untagged one).
    if (option == NXOpen::NX_COMPONENT_LAYER_ORIGINAL && instance != NULL_TAG) {
        // Slots are matched by he_id; with this option tg_id counts as well, its sign ignored. For
        // instance 512, a tg_id of 512 or -512 matches. The widening to long long keeps abs
        // defined for the smallest 32-bit value.
        const bool by_tg = addin_options.assembly.unique_occ != 0;
        for (int id = 0; id < w->num; ++id) {
            GCO_Data& slot = w->slots[id];
            if (!slot_of_type(slot, GCO_DITTO)) continue;
            const bool match = slot.he_id == static_cast<int32_t>(instance) ||
                               (by_tg && std::abs(static_cast<long long>(slot.tg_id)) ==
                                             static_cast<long long>(instance));
            if (!match) continue;
            // A later visible body of the same component finds the same slot and overwrites the
            // layer: bodies on layers 5 and then 12 leave the ditto on 12.
            slot.header->layer_number = layer;
            // The list gets the component's occurrence tag, while the slot was found by its
            // instance tag; the two are different NX objects.
            w->tags.push_back(static_cast<int>(component));
            print_debug_message(
                "INFO : Adding Ditto gco id %d (tag %d), layer %d to vis_tags for instance %d\n",
                id, slot.he_id, layer, static_cast<int>(instance));
            // Only the first matching ditto takes the layer; later slots with the same instance
            // keep theirs.
            break;
        }
    }
    print_debug_message("     : is a Body Occurrence - component owner = '%s', tag %d (%d %d), "
                        "inst_tag = %d, LayerOption = %d\n",
                        owner->DisplayName().c_str(), static_cast<int>(component), type, subtype,
                        static_cast<int>(instance), option);
}

void take_visible_objects(View_Walk* w, const std::vector<NXOpen::NXObject*>& objects)
{
    print_debug_message("INFO : there are %d visible objects in view '%s'\n",
                        static_cast<int>(objects.size()), w->name);
    for (NXOpen::NXObject* object : objects) {
        const tag_t tag = object->Tag();
        const Object_Facts f = facts_of(tag);
        // The type filter comes before the body check, so a body whose type takes no part in view
        // visibility does not move its component's ditto either.
        if (is_view_vis_type_ug(f.type, f.subtype) == 0) continue;
        print_debug_message("INFO : vis tag %d Type (%d, %d), Name '%s' Colour %d, on layer %d in "
                            "view gco id %d\n",
                            static_cast<int>(tag), f.type, f.subtype, object->Name().c_str(),
                            f.colour, f.layer, w->view_id);
        w->tags.push_back(static_cast<int>(tag));
        auto* body = dynamic_cast<NXOpen::Body*>(object);
        // Bodies that belong to the display part itself have no owning component; only occurrences
        // can pass a layer on.
        if (body != nullptr && body->IsOccurrence()) take_component_layer(w, body, f.layer);
    }
}

// The detail a ditto slot places, or null.
const GCO_Detail* placed_detail(const View_Walk& w, const GCO_Data& ditto)
{
    const auto* record = static_cast<const GCO_Ditto*>(ditto.entity);
    // detail_id is an index into the block, so it is checked against both ends before use; a ditto
    // without a record or with a dangling index places nothing.
    if (record == nullptr || record->detail_id < 0 || record->detail_id >= w.num) return nullptr;
    const GCO_Data& detail = w.slots[record->detail_id];
    if (!slot_of_type(detail, GCO_DETAIL) || detail.entity == nullptr) return nullptr;
    return static_cast<const GCO_Detail*>(detail.entity);
}

// A ditto on the "Original" layer takes the first layer of its members' dittos the view shows.
void place_original_layer_dittos(View_Walk* w)
{
    if (addin_options.assembly.use_assy_original_layer == 0) return;
    // Runs after take_visible_objects: a ditto already given a body's layer there is normally off
    // the original layer and is passed over here. Layers change in place as id rises, so a nested
    // ditto with a lower id already counts with its new layer, while one with a higher id may
    // still be on the original layer and is skipped.
    for (int id = 0; id < w->num; ++id) {
        GCO_Data& slot = w->slots[id];
        // The he_id is what goes into the list, so a ditto without a positive one has nothing to
        // add.
        if (!slot_of_type(slot, GCO_DITTO) || slot.he_id <= 0 ||
            slot.header->layer_number != COMPONENT_ORIGINAL_LAYER)
            continue;
        print_debug_message("INFO :  Ditto gco id %d (tag %d), layer 'Original' ", id, slot.he_id);
        const GCO_Detail* detail = placed_detail(*w, slot);
        // A null detail skips the loop but still reaches the newline that closes the trace line
        // begun above.
        for (int m = 0; detail != nullptr && m < detail->num_ents; ++m) {
            const int member = detail->ents[m];
            if (member < 0 || member >= w->num || !slot_of_type(w->slots[member], GCO_DITTO))
                continue;
            const int layer = w->slots[member].header->layer_number;
            // A member still on the original layer says nothing about a real layer. With members
            // on layers 40 and 12, in that order, and only 12 shown by the view, 40 is passed over
            // and the ditto moves to 12.
            if (layer < 1 || layer >= COMPONENT_ORIGINAL_LAYER ||
                !layer_shown(w->layer_flags, layer))
                continue;
            slot.header->layer_number = layer;
            print_debug_message(" - added to vis_tags");
            w->tags.push_back(slot.he_id);
            set_3d_view_vis_attribute(w->num, w->slots, id, w->view_id,
                                      static_cast<int>(w->view_tag), VIEW_VIS_VISIBLE);
            // The first shown member settles the layer; going on would append the same tag once
            // per shown member.
            break;
        }
        print_debug_message("\n");
    }
}

// One view-dependent object: a PMI object linked to the view, and appended when it shows.
void take_dependent_object(View_Walk* w, tag_t object)
{
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(object, &type, &subtype);
    print_info_message("   View %d dependent : object %d : %d,%d\n", static_cast<int>(w->view_tag),
                       static_cast<int>(object), type, subtype);
    bool takes_part = is_view_vis_type_ug(type, subtype) != 0;
    // Done before the duplicate test below, so a dimension already listed as visible still gets
    // its view-dependent state. A view_id of 0 or less sets no state.
    if (takes_part && (type == UF_drafting_entity_type || type == UF_dimension_type) &&
        w->view_id > 0) {
        int id = -1;
        if (find_slot_by_he_id(static_cast<int>(object), w->slots, w->num, GCO_DIMENSION2, 0,
                               &id) == 0)
            set_3d_view_vis_attribute(w->num, w->slots, id, w->view_id,
                                      static_cast<int>(w->view_tag), VIEW_VIS_VIEW_DEPENDENT);
    }
    // The visible objects were appended first, so a dependent object NX also reported there is not
    // listed twice. The search is linear over the whole list.
    if (std::find(w->tags.begin(), w->tags.end(), static_cast<int>(object)) != w->tags.end())
        takes_part = false;
    if (!takes_part) {
        print_info_message("\n");
        return;
    }
    int displayable = 0;
    if (UF_OBJ_is_displayable(object, &displayable) != 0) return;
    UF_OBJ_disp_props_t props;
    if (UF_OBJ_ask_display_properties(object, &props) != 0) return;
    // Only the blank status decides here; the layer goes no further than the trace line.
    const int visible = props.blank_status == UF_OBJ_NOT_BLANKED ? 1 : 0;
    print_debug_message("INFO : vis tag %d Type (%d, %d) on layer %d, visible = %d\n",
                        static_cast<int>(object), type, subtype, props.layer, visible);
    if (visible == 1) w->tags.push_back(static_cast<int>(object));
}

void take_dependent_objects(View_Walk* w)
{
    print_debug_message("INFO : START Cycling VIEW Dependent objects in view %d (%s)\n",
                        static_cast<int>(w->view_tag), w->name);
    // A null tag starts the cycle, and NX gives a null tag back at its end. The object variable
    // must therefore carry the last tag unchanged into the next call.
    tag_t object = NULL_TAG, previous = NULL_TAG;
    const char* context = "UF_VIEW_cycle_objects (Dependent)";
    for (;;) {
        const int status = report_uf_failure(
            context, UF_VIEW_cycle_objects(w->view_tag, NX_VIEW_CYCLE_DEPENDENT, &object));
        // Only the wording of a failure changes: the capital D marks the first call, the small one
        // any later call.
        context = "UF_VIEW_cycle_objects (dependent)";
        // The same tag twice in a row would walk for ever.
        if (status != 0 || object == NULL_TAG || object == previous) break;
        previous = object;
        take_dependent_object(w, object);
    }
    print_debug_message("INFO : END Cycling VIEW DEPENDENT object in view %d (%s)\n",
                        static_cast<int>(w->view_tag), w->name);
}

// Goes to standard output rather than the message functions, and is flushed so that the text does
// not wait in the buffer.
void report_exception(const char* routine, tag_t view, const NXOpen::NXException& e)
{
    std::printf("ERROR : Exception thrown in '%s' for view tag %d Message : %s Code : %d\n",
                routine, static_cast<int>(view), e.Message().c_str(), e.ErrorCode());
    std::fflush(stdout);
}

void report_unknown(tag_t view)
{
    std::printf("ERROR : Unknown Exception thrown for View Tag %d\n", static_cast<int>(view));
    std::fflush(stdout);
}

// The view's visible objects under an undo mark, undone once they are asked.
std::vector<NXOpen::NXObject*> objects_under_mark(tag_t view_tag, const char* name)
{
    NXOpen::Session* session = NXOpen::Session::GetSession();
    // Set before the view is touched, so that the layout change and the fit both fall under the
    // mark. The caller ends it with end_mark once it has finished with the view.
    session->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, NX_READ_GROUP_UNDO_MARK);
    std::vector<NXOpen::NXObject*> objects = current_view_objects(view_tag, name);
    return objects;
}

void end_mark()
{
    // Undoes exactly one visible mark, so code between objects_under_mark and this call must not
    // set another; that one would be undone instead.
    NXOpen::Session::GetSession()->UndoLastNVisibleMarks(1);
}

int end_objects(bool tracing, int result)
{
    if (tracing) print_info_message("DEBG : End list_vis_objects_in_view [%d]\n", result);
    return result;
}

} // namespace

int list_vis_objects_in_view(int view_id, tag_t view_tag, const char* name, int* count, int** list,
                             GCO_Data* slots, int num)
{
    const bool tracing = nx_read_tracing();
    if (tracing) print_info_message("DEBG : Begin list_vis_objects_in_view\n");
    // Nothing can be handed back without both outputs, so this is -1 here, whereas
    // list_vis_bodies_in_view answers 0 in the same case.
    if (count == nullptr || list == nullptr) return end_objects(tracing, -1);
    *count = 0;
    *list = nullptr;
    View_Walk w;
    w.view_id = view_id;
    w.view_tag = view_tag;
    w.name = name == nullptr ? "" : name;
    w.slots = slots;
    // Without a block, num becomes 0 and the loops over slots do nothing; the NX tags are still
    // collected.
    w.num = slots == nullptr ? 0 : num;
    try {
        // A view with no slot in the block has no flags of its own, so every layer up to
        // NX_LAYER_MAX counts as shown.
        if (view_id >= 0 && view_id < w.num)
            view_3d_layer_flags(slots, view_id, &w.layer_flags);
        else
            w.layer_flags.assign(NX_LAYER_MAX, 1);
    } catch (const std::bad_alloc&) {
        return end_objects(tracing, -1);
    }
    try {
        // The order matters: dittos take layers from visible bodies first, then from their
        // members, and the dependent objects come last to be checked against the whole list.
        take_visible_objects(&w, objects_under_mark(view_tag, w.name));
        place_original_layer_dittos(&w);
        take_dependent_objects(&w);
        // The mark ends only after the dependent objects are cycled, so all three steps run while
        // the view is still the work view.
        end_mark();
    } catch (const NXOpen::NXException& e) {
        // *count and *list still hold 0 and null, as hand_back has not run. Slot layers and states
        // already changed stay changed.
        report_exception("list_vis_objects_in_view", view_tag, e);
        return 0;
    } catch (...) {
        report_unknown(view_tag);
        return 0;
    }
    if (!hand_back(w.tags, count, list)) {
        print_error_message("Error in malloc for the visible objects of view '%s'\n", w.name);
        return end_objects(tracing, -1);
    }
    return end_objects(tracing, 0);
}

int list_vis_bodies_in_view(tag_t view_tag, const char* name, int* count, int** list)
{
    const bool tracing = nx_read_tracing();
    if (tracing) print_info_message("DEBG : Begin list_vis_bodies_in_view\n");
    if (count == nullptr || list == nullptr) return 0;
    *count = 0;
    *list = nullptr;
    const char* view_name = name == nullptr ? "" : name;
    std::vector<int> bodies;
    try {
        const std::vector<NXOpen::NXObject*> objects = objects_under_mark(view_tag, view_name);
        print_debug_message("INFO : Processing visible bodies in view '%s'\n", view_name);
        for (NXOpen::NXObject* object : objects) {
            const tag_t tag = object->Tag();
            int type = 0, subtype = 0;
            UF_OBJ_ask_type_and_subtype(tag, &type, &subtype);
            auto* body = dynamic_cast<NXOpen::Body*>(object);
            // The cast gives null for objects that are not bodies, such as curves or dimensions,
            // and these are dropped.
            if (is_view_vis_type_ug(type, subtype) == 0 || body == nullptr) continue;
            if (!body->IsOccurrence()) {
                print_debug_message("INFO : Body  tag %d Type (%d, %d)\n", static_cast<int>(tag),
                                    type, subtype);
                bodies.push_back(static_cast<int>(tag));
                continue;
            }
            // An occurrence exists only in the assembly; its prototype is the body in the
            // component's own part.
            const tag_t prototype = UF_ASSEM_ask_prototype_of_occ(tag);
            print_debug_message("INFO : Body occ  tag %d (%d) Type (%d, %d)\n",
                                static_cast<int>(tag), static_cast<int>(prototype), type, subtype);
            // The prototype stands unless a promotion maps to a real base body; a failed call or a
            // null base keeps it.
            tag_t mapped = prototype;
            if (UF_OBJ_is_object_a_promotion(prototype)) {
                tag_t base = NULL_TAG;
                if (report_uf_failure("UF_MODL_prom_map_object_down",
                                      UF_MODL_prom_map_object_down(prototype, &base)) == 0 &&
                    base != NULL_TAG) {
                    print_debug_message("INFO : Body occ tag %d is a promotion (tag %d)\n",
                                        static_cast<int>(tag), static_cast<int>(base));
                    mapped = base;
                }
            }
            // No duplicate check: two visible occurrences 901 and 902 of prototype 300 put 300 in
            // the list twice, so the count is of occurrences shown, not of distinct bodies.
            bodies.push_back(static_cast<int>(mapped));
        }
        end_mark();
    } catch (const NXOpen::NXException& e) {
        report_exception("list_vis_bodies_in_view", view_tag, e);
        return 0;
    } catch (...) {
        report_unknown(view_tag);
        return 0;
    }
    if (!hand_back(bodies, count, list))
        print_error_message("Error in malloc for the visible bodies of view '%s'\n", view_name);
    print_info_message("INFO : there are %d visible bodies in view '%s'\n", *count, view_name);
    if (tracing) print_info_message("DEBG : End list_vis_bodies_in_view\n");
    return 0;
}
