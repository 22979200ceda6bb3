// The component tree walks of the occurrence passes (re-keying, colours, blanking) through the
// class interface, and the occurrence actions they share with later callers.
#include "nx/write/assemblies/occurrence_passes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_occurrence_data.h"
#include "runtime/messages.h"

namespace {

// Spaces per level in the trace of walk_below: a child at depth 1 is indented by 4, one at depth 3
// by 12.
constexpr int INDENT_STEP = 4;
constexpr int FIT_AFTER_SHOW_OR_HIDE = 1;

// The pass selects the action in act, and it also decides whether the walk goes on below a match:
// blanking stops there, the other two continue.
enum class Pass { rekey, colour, blank };

// What a walk carries: its pass, the ditto id list and what its action changes.
struct Walk {
    Pass pass;
    // Borrowed from the caller, like the block and the slots, so the list must outlive the walk.
    const int* ids;
    int n;
    GCO_Block* block; // re-keying
    GCO_Data* slots;  // colouring
    // Null when the walk is built; walk_tree fills it in before any action runs, and the colour
    // pass reads it.
    NXOpen::Part* display;
};

bool routine_trace()
{
    return nx_write_settings.dev_debug != 0;
}

// A plain linear search, so the list needs no order and duplicates do no harm.
bool in_list(const int* ids, int n, int id)
{
    for (int i = 0; i < n; ++i)
        if (ids[i] == id) return true;
    return false;
}

struct Child_Facts {
    std::string name;
    tag_t tag = NULL_TAG;
    int type = 0, subtype = 0;
};

Child_Facts facts_of(NXOpen::Assemblies::Component* child)
{
    Child_Facts f;
    f.name = child->Name();
    f.tag = child->Tag();
    UF_OBJ_ask_type_and_subtype(f.tag, &f.type, &f.subtype);
    return f;
}

// The pass's action on a matched occurrence, with its top-level line.
void act(Walk& w, NXOpen::Assemblies::Component* child, const Child_Facts& f, int id, bool top)
{
    if (w.pass == Pass::rekey) {
        // The ditto id is used directly as the slot index, so the ids in the caller's list must be
        // slots of this block. The slot then refers to the occurrence by its tag.
        w.block->gco_data[id].tg_id = static_cast<int32_t>(f.tag);
        if (top)
            print_info_message("INFO :  [Child '%s' Tag %d Type (%d %d) tg_id reset for gco id "
                               "%d]\n",
                               f.name.c_str(), f.tag, f.type, f.subtype, id);
    } else if (w.pass == Pass::colour) {
        NXOpen::Assemblies::AssembliesGeneralPropertiesBuilder* builder =
            w.display->PropertiesManager()->CreateAssembliesGeneralPropertiesBuilder({child});
        builder->SetSpecificColor(true);
        // The colour comes from the ditto's own slot, not from the walk. The returned status is
        // not used, so a colour that can't be set doesn't end the walk.
        set_ditto_occ_colour_ug(w.slots, id, f.tag);
        if (top)
            print_info_message("INFO :  [Child '%s' Tag %d Type (%d %d) has been coloured in the "
                               "assembly]\n",
                               f.name.c_str(), f.tag, f.type, f.subtype);
    } else {
        hide_assembly_occ(f.tag);
        if (top)
            print_info_message("INFO :  [Child '%s' Tag %d Type (%d %d) has been BLANKED in the "
                               "assembly]\n",
                               f.name.c_str(), f.tag, f.type, f.subtype);
    }
}

// Whether the child matches (and was acted on).
bool match_and_act(Walk& w, NXOpen::Assemblies::Component* child, const Child_Facts& f, bool top)
{
    // Only part occurrences are asked for a ditto id; other components are still walked through by
    // the callers.
    if (f.type != UF_component_type || f.subtype != UF_part_occurrence_subtype) return false;
    const int id = ask_occ_ditto_id(f.tag);
    // Ask_occ_ditto_id gives 0 for no id and -1 for a failed query, and both are refused here. As
    // a result slot 0 can't be matched, even if the list holds 0.
    if (id <= 0 || !in_list(w.ids, w.n, id)) return false;
    act(w, child, f, id, top);
    return true;
}

void walk_below(Walk& w, NXOpen::Assemblies::Component* parent, int depth)
{
    const std::string indent(static_cast<size_t>(depth * INDENT_STEP), ' ');
    // Recurses through all levels below parent. Matches found here are acted on with top false, so
    // they get no INFO line of their own.
    for (NXOpen::Assemblies::Component* child : parent->GetChildren()) {
        if (child == nullptr) continue;
        const Child_Facts f = facts_of(child);
        print_debug_message("     : %sChild '%s' Tag %d Instance (%d) Type (%d %d)\n",
                            indent.c_str(), f.name.c_str(), f.tag,
                            UF_ASSEM_ask_inst_of_part_occ(f.tag), f.type, f.subtype);
        // The match must stand first in this condition, since it carries out the action for every
        // pass. Below a blanked occurrence the walk stops; after re-keying or colouring it goes
        // on, because a nested ditto may have its own id in the list.
        if (match_and_act(w, child, f, false) && w.pass == Pass::blank) continue;
        walk_below(w, child, depth + 1);
    }
}

// Steps 1-6 of the walk; the pass's exception lines are its caller's.
void walk_tree(Walk& w)
{
    NXOpen::Session* session = NXOpen::Session::GetSession();
    w.display = session->Parts()->Display();
    // Without a displayed part, or below without a root component, the walk does nothing and the
    // pass still ends normally.
    if (w.display == nullptr) return;
    NXOpen::Assemblies::Component* root = w.display->ComponentAssembly()->RootComponent();
    if (root == nullptr) return;
    // The top-level children are fetched before the loop so that their number can be given in the
    // line below.
    const std::vector<NXOpen::Assemblies::Component*> children = root->GetChildren();
    print_debug_message("\n>>>>>>>>>>>>>\n");
    const char* format = w.pass == Pass::rekey
                             ? "INFO : Processing Assembly from Node '%s' (%d child components) \n"
                             : "INFO : Processing Assembly from Node '%s (%d child components) \n";
    print_info_message(format, root->DisplayName().c_str(), static_cast<int>(children.size()));
    for (NXOpen::Assemblies::Component* child : children) {
        if (child == nullptr) continue;
        const Child_Facts f = facts_of(child);
        print_debug_message("INFO : Child '%s' Tag %d Type (%d %d)\n", f.name.c_str(), f.tag,
                            f.type, f.subtype);
        // The same rule as in walk_below, but with top true, so that act reports the match in an
        // INFO line.
        if (match_and_act(w, child, f, true) && w.pass == Pass::blank) continue;
        walk_below(w, child, 1);
    }
    print_debug_message(">>>>>>>>>>>>>\n\n");
}

// The lead text, NX's message, " Code : " and the code, on the standard output.
void print_exception(const std::string& lead, const NXOpen::NXException& e)
{
    std::printf("%s%s Code : %d\n", lead.c_str(), e.Message().c_str(), e.ErrorCode());
    // Flushed at once, so the line doesn't wait in the output buffer while the session goes on.
    std::fflush(stdout);
}

void print_line(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// The walk with the pass's exception lines.
void run_walk(Walk& w, const char* routine, const std::string& unknown_line)
{
    try {
        walk_tree(w);
    } catch (const NXOpen::NXException& e) {
        print_exception(std::string("ERROR : Exception thrown in '") + routine + "' - Message : ",
                        e);
    } catch (...) {
        print_line(unknown_line);
    }
}

} // namespace

// The part tag appears only in the exception text; the tree walked is that of the displayed part,
// so the part must be on display for its occurrences to be re-keyed.
int reset_assembly_occ_tg_ids(tag_t part, GCO_Block* block, int n, const int* ids)
{
    if (routine_trace()) print_info_message("DEBG : Begin reset_assembly_occ_tg_ids\n");
    // The block has to be tested before its gco_data is read for the walk. An empty or missing
    // list means no walk.
    if (block != nullptr && ids != nullptr && n > 0) {
        Walk w{Pass::rekey, ids, n, block, block->gco_data, nullptr};
        run_walk(w, "reset_assembly_occ_tg_ids",
                 "ERROR : Unknown Exception thrown for part Tag " + std::to_string(part));
    }
    if (routine_trace()) print_info_message("DEBG : End reset_assembly_occ_tg_ids [0]\n");
    return 0;
}

// Here the list comes before its length, the reverse of reset_assembly_occ_tg_ids.
int cycle_and_colour_assembly_occs(GCO_Data* slots, const int* ids, int n)
{
    if (routine_trace()) print_info_message("DEBG : Begin cycle_and_colour_assembly_occs\n");
    if (slots != nullptr && ids != nullptr && n > 0) {
        Walk w{Pass::colour, ids, n, nullptr, slots, nullptr};
        run_walk(w, "cycle_and_colour_assembly_occs",
                 "ERROR : Unknown Exception thrown in 'cycle_and_colour_assembly_occs");
    }
    if (routine_trace()) print_info_message("DEBG : End cycle_and_colour_assembly_occs [0]\n");
    return 0;
}

// As in the re-keying pass, the tag only goes into the exception text, and the displayed part is
// what gets walked.
int cycle_and_blank_assembly_occs(tag_t display_part, const int* ids, int n)
{
    if (routine_trace()) print_info_message("DEBG : Begin cycle_and_blank_assembly_occs(int)\n");
    if (ids != nullptr && n > 0) {
        Walk w{Pass::blank, ids, n, nullptr, nullptr, nullptr};
        run_walk(w, "cycle_and_blank_assembly_occs",
                 "ERROR : Unknown Exception thrown for occ Tag " + std::to_string(display_part));
    }
    return 0;
}

// Three kinds of result: the id as a positive number, 0 if there is none or the first query fails,
// and -1 if the attributes can't be read. Callers must therefore test for id > 0 before using it
// as an index.
int ask_occ_ditto_id(tag_t part_occ)
{
    logical has = 0;
    if (UF_ATTR_has_user_attribute_with_title_and_type(part_occ, DITTO_ID_TITLE, UF_ATTR_integer,
                                                       UF_ATTR_NOT_ARRAY, &has) != 0)
        return 0;
    int count = 0;
    UF_ATTR_part_attr_p_t attributes = nullptr;
    if (UF_ATTR_ask_part_attrs(part_occ, &count, &attributes) != 0) return -1;
    int id = 0;
    for (int i = 0; i < count; ++i)
        if (attributes[i].value.type == UF_ATTR_integer &&
            std::strcmp(attributes[i].title, DITTO_ID_TITLE) == 0) {
            // The sign is dropped, so a stored -17 gives 17. The value is read before the array is
            // freed below.
            id = std::abs(attributes[i].value.value.integer);
            break;
        }
    UF_free(attributes);
    return id;
}

int set_ditto_occ_colour_ug(GCO_Data* slots, int gco_id, tag_t part_occ)
{
    // Slot 0 is accepted here, unlike in the walks. The id must lie within the slots, as only its
    // lower end is tested.
    if (slots == nullptr || gco_id < 0) return 0;
    const GCO_Data& slot = slots[gco_id];
    int kind = 0, value = 0;
    // The order matters: the header is tested for null before its type is read, and value is
    // meaningful only once get_colour_attribute has returned 0. A slot that is no ditto or has no
    // usable colour is no error and gives 0.
    if (slot.he_id < 0 || slot.header == nullptr || slot.header->entity_type != GCO_DITTO ||
        get_colour_attribute(slots, gco_id, &kind, &value) != 0 || value < 0)
        return 0;
    int colour = 0;
    map_catia_colour(kind, value, &colour);
    // The copy belongs to this function until gco_free below, and shown may point into it, so it's
    // freed only after the last trace line.
    char* tag_text = dup_tag_attribute(slots, gco_id);
    const char* shown = tag_text != nullptr ? tag_text : "";
    int type = 0, subtype = 0, status = 0;
    // With no occurrence there is nothing to colour: the case is traced and the status stays 0.
    if (part_occ == NULL_TAG) {
        print_debug_message("INFO : Ditto %d (%d) '%s' Type (%d, %d)  has instance colour (%d) "
                            "set, but tg_id invalid\n",
                            gco_id, part_occ, shown, type, subtype, colour);
    } else {
        UF_OBJ_ask_type_and_subtype(part_occ, &type, &subtype);
        status =
            report_uf_failure("UF_OBJ_set_color on ditto ", UF_OBJ_set_color(part_occ, colour));
        if (status == 0)
            print_debug_message("INFO : Ditto %d (tag %d) '%s' Type (%d, %d) has instance colour "
                                "(%d) set OK\n",
                                gco_id, part_occ, shown, type, subtype, colour);
    }
    gco_free(tag_text);
    return status;
}

// Returns 0 in every case; failures show only as lines on the standard output. The blank pass
// relies on this to go on to the next occurrence.
int hide_assembly_occ(tag_t part_occ)
{
    if (routine_trace()) print_info_message("DEBG : Begin hide_assembly_occ\n");
    try {
        auto* object = dynamic_cast<NXOpen::NXObject*>(NXOpen::NXObjectManager::Get(part_occ));
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(part_occ, &type, &subtype);
        print_debug_message("INFO : Occ => Tag %d Type (%d %d)\n", part_occ, type, subtype);
        NXOpen::Session* session = NXOpen::Session::GetSession();
        session->DisplayManager()->BlankObjects({object});
        NXOpen::Part* display = session->Parts()->Display();
        NXOpen::ModelingView* view =
            display == nullptr ? nullptr : display->ModelingViews()->WorkView();
        // Comes after the blanking, which stands even if there is no displayed part or work view
        // to set this on.
        if (view != nullptr) view->FitAfterShowOrHide(FIT_AFTER_SHOW_OR_HIDE);
    } catch (const NXOpen::NXException& e) {
        print_exception("ERROR : Exception thrown in 'hide_assembly_occ' for inst tag " +
                            std::to_string(part_occ) + " Message : ",
                        e);
    } catch (...) {
        print_line("ERROR : Unknown Exception thrown for Inst Tag " + std::to_string(part_occ));
    }
    if (routine_trace()) print_info_message("DEBG : End hide_assembly_occ [0]\n");
    return 0;
}

// The first parameter is not used. Unlike hide_assembly_occ, this hides the component through a
// builder of the displayed part's assembly manager instead of blanking the object.
int hide_instance_in_view(tag_t, tag_t part_occ)
{
    try {
        NXOpen::Part* display = NXOpen::Session::GetSession()->Parts()->Display();
        if (display == nullptr) return 0;
        NXOpen::ModelingView* view = display->ModelingViews()->WorkView();
        // The view is used for this trace line only and is not passed to the builder, so a missing
        // work view doesn't prevent the hiding.
        if (view != nullptr)
            print_debug_message("INFO : Hiding occurrence %d in work view '%s' (tag %d)\n",
                                part_occ, view->Name().c_str(), view->Tag());
        auto* component = dynamic_cast<NXOpen::NXObject*>(NXOpen::NXObjectManager::Get(part_occ));
        NXOpen::Assemblies::HideComponentBuilder* builder =
            display->AssemblyManager()->CreateHideComponentBuilder();
        builder->Components()->Add(component);
        // The builder only collects components until it is committed, so the occurrence has to be
        // added first.
        builder->Commit();
    } catch (const NXOpen::NXException& e) {
        print_exception("ERROR : Exception thown in 'hide_instance_in_view' Message : ", e);
    } catch (...) {
        print_line("ERROR : Unknown Exception thrown in 'hide_instance_in_view'");
    }
    return 0;
}
