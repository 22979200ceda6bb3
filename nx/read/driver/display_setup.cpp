/*
 * Fetches from the NX session what a part read needs before geometry is touched: default colours
 * and the colour table, the layers to read, the work view, the view fitting option, the number of
 * section views and the reference sets in use. The public functions stand alone, except that the
 * reference set collection walks the assembly from its root and hands each occurrence to
 * add_valid_refset. Results go to the caller's pointers or into two shared places, layer_mask and
 * the reader state's valid_refsets. NXOpen exceptions are caught and reported inside the functions
 * that make such calls, so callers see return values only.
 */
#include "nx/read/driver/display_setup.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "addin/options/addin_settings.h"
#include "catia4/read/driver_settings.h"
#include "nx/read/displayed_view.h"
#include "nx/read/driver/pending_reader_parts.h"
#include "nx/read/driver/section_view_listing.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/read/views/model_views.h"
#include "nx/read/views/std_views.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

constexpr const char* OBJECT_COLOUR_DEFAULT = "UG_objectColor";
constexpr const char* VIEW_FITTING_DEFAULT = "UG_viewFittingOption";
// Both names are compared with case, so "EMPTY" or "Facet" counts as an ordinary reference set.
constexpr const char* EMPTY_REFSET = "Empty";
constexpr const char* FACET_REFSET = "FACET";
// The view fitting values the log names (any other is "Saved").
constexpr int VIEW_FITTING_FIT = 0;
constexpr int VIEW_FITTING_CURRENT = 1;
// Layers per line of the layer status log.
constexpr int LAYERS_PER_LOG_LINE = 10;

// The decimal number the whole text spells, or false (a sign, a blank, an empty text or a value
// beyond an int is none).
bool decimal_value(const char* text, int* value)
{
    if (text == nullptr || text[0] == '\0') return false;
    // Checked before the conversion because strtol accepts leading blanks and a sign and stops
    // quietly at the first other character: "12abc" would give 12. Leading zeros pass, "007"
    // giving 7.
    for (const char* c = text; *c != '\0'; ++c)
        if (*c < '0' || *c > '9') return false;
    // strtol sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would refuse a good number.
    errno = 0;
    const long v = std::strtol(text, nullptr, 10);
    // Both tests are needed because the width of long differs between platforms. 3000000000
    // overflows a 32-bit long and shows in errno; a 64-bit long holds it, and the comparison with
    // INT_MAX refuses it.
    if (errno != 0 || v > INT_MAX) return false;
    *value = static_cast<int>(v);
    return true;
}

} // namespace

// ---- colours

int get_default_colours_ug(int* default_object_colour, int* default_create_colour)
{
    // The two colours are independent: the customer default may be missing or no number, and the
    // creation colour is still asked. An output whose value was not found is left untouched, so
    // the caller's preset stays in force.
    char* value = nullptr;
    const int s = UF_get_customer_default(OBJECT_COLOUR_DEFAULT, 0, &value);
    if (report_uf_failure("UF_get_customer_default", s) == 0 && value != nullptr) {
        print_info_message("INFO: Default object colour is '%s'\n", value);
        int colour = 0;
        if (decimal_value(value, &colour)) {
            if (default_object_colour != nullptr) *default_object_colour = colour;
            print_info_message("INFO: Default customer object colour No. is %d\n", colour);
        } else {
            print_warn_message(
                "Unable to set default object color no. from customer default '%s'\n", value);
        }
    }
    UF_free(value);
    int colour = 0, font = 0, width = 0;
    const int t = report_uf_failure("UF_OBJ_ask_def_cre_settings",
                                    UF_OBJ_ask_def_cre_settings(&colour, &font, &width));
    if (t == 0) {
        if (default_create_colour != nullptr) *default_create_colour = colour;
        print_info_message("INFO: Default NX create object colour No. is %d\n", colour);
    }
    // Only the status of the creation settings is returned; trouble with the customer default
    // shows in the log alone.
    return t;
}

// Colour ids index the three vectors directly. If NX reports no colours the result is 0 and the
// outputs are left as they were, so *count should be preset by the caller.
int load_colour_table_ug(int* count, std::vector<int>* rgb, std::vector<std::string>* names,
                         std::vector<char>* has_name)
{
    // Loaded first because the count and the colours asked below are those of the current table. A
    // failure is reported, and whatever count NX then gives decides.
    report_uf_failure("UF_DISP_load_color_table", UF_DISP_load_color_table());
    int n = 0;
    report_uf_failure("UF_DISP_ask_colour_count", UF_DISP_ask_color_count(&n));
    if (n < 1) return 0;
    // Filled as locals and moved out at the end, so an early return never leaves the caller with
    // half a table or vectors of different lengths.
    std::vector<int> values;
    std::vector<std::string> texts;
    std::vector<char> named;
    try {
        // Colours NX does not report stay unset (-1): the readers then ask NX again.
        values.assign(static_cast<std::size_t>(n) + 1, -1);
        texts.assign(static_cast<std::size_t>(n) + 1, std::string());
        named.assign(static_cast<std::size_t>(n) + 1, 0);
    } catch (const std::bad_alloc&) {
        print_error_message("ERROR: Malloc error loading colour table\n");
        return -1;
    }
    // Slot 0 is set by hand and not asked from NX. With a count of 5 the vectors have 6 slots: ids
    // 1 to 4 are asked, slot 0 holds 0 and slot 5 keeps -1.
    values[0] = 0;
    for (int i = 1; i < n; ++i) {
        char* name = nullptr;
        double c[3] = {0, 0, 0};
        const int s = UF_DISP_ask_color(i, NX_COLOR_MODEL_RGB, &name, c);
        if (s != 0) {
            print_error_message("ERROR: %d from UF_DISP_ask_color for colour id %d\n", s, i);
            report_uf_failure("UF_DISP_ask_color", s);
            // One failing colour does not end the load. Its slot keeps -1 and its name stays
            // marked as absent.
            continue;
        }
        const std::size_t at = static_cast<std::size_t>(i);
        values[at] = nx_packed_rgb(c);
        // The flag is kept apart from the text so that a colour with an empty name can be told
        // from one for which NX gave no name.
        if (name != nullptr) {
            texts[at] = name;
            named[at] = 1;
        }
        print_debug_message("INFO : Colour (%d) name '%s', RGB %f %f %f, (%d)\n", i,
                            name != nullptr ? name : "", c[0], c[1], c[2], values[at]);
        UF_free(name);
    }
    *count = n;
    *rgb = std::move(values);
    *names = std::move(texts);
    *has_name = std::move(named);
    return 0;
}

// ---- layers

namespace {

// The layer status log: "%d(%d)" per layer, a line ending after layers 9, 19, 29 ... and 256.
void log_layer_statuses(const int* statuses)
{
    std::string line;
    char item[32];
    for (int layer = NX_LAYER_MIN; layer <= NX_LAYER_MAX; ++layer) {
        // Layer 9 ends the first line, so it holds nine layers, the following ones hold ten each,
        // and the last runs from 250 to 256. The second condition closes that short line, which
        // would otherwise never be printed.
        const bool ends_line =
            layer % LAYERS_PER_LOG_LINE == LAYERS_PER_LOG_LINE - 1 || layer == NX_LAYER_MAX;
        std::snprintf(item, sizeof item, "%d(%d)%c", layer, statuses[layer],
                      ends_line ? '\n' : ' ');
        line += item;
        if (ends_line) {
            print_debug_message("%s", line.c_str());
            line.clear();
        }
    }
}

bool layer_is_shown(int status)
{
    return status == NX_LAYER_STATUS_WORK || status == NX_LAYER_STATUS_SELECTABLE ||
           status == NX_LAYER_STATUS_VISIBLE;
}

} // namespace

int set_part_layer_mask_ug()
{
    const tag_t part = UF_PART_ask_display_part();
    // One slot more than the highest layer, so that the layer number is the index.
    int flags[NX_LAYER_MAX + 1] = {};
    int in_views[NX_LAYER_MAX + 1] = {};
    int statuses[NX_LAYER_MAX + 1] = {};
    // With view reading off, in_views stays all zero and a layer hidden in the part can only end
    // as skipped.
    if (addin_options.view.read_views > 0) get_visible_layers_in_3d_views(part, in_views);
    int s = 0;
    for (int layer = NX_LAYER_MIN; layer <= NX_LAYER_MAX; ++layer) {
        int status = 0;
        s = report_uf_failure("UF_LAYER_ask_status", UF_LAYER_ask_status(layer, &status));
        statuses[layer] = status;
        // The part's own status decides first, and the views matter only for layers it hides.
        // Layer 20, hidden in the part but visible in a 3D view, becomes NX_LAYER_SHOWN_IN_VIEW;
        // hidden in both it becomes NX_LAYER_SKIPPED; shown in the part it is NX_LAYER_READ
        // whatever the views say.
        if (layer_is_shown(status))
            flags[layer] = NX_LAYER_READ;
        else
            flags[layer] = in_views[layer] != 0 ? NX_LAYER_SHOWN_IN_VIEW : NX_LAYER_SKIPPED;
    }
    log_layer_statuses(statuses);
    print_debug_message("INFO : Setting laymask for part (tag = %d)\n", static_cast<int>(part));
    // The shared mask is written only after all layers have been asked, and only from NX_LAYER_MIN
    // up.
    for (int layer = NX_LAYER_MIN; layer <= NX_LAYER_MAX; ++layer) layer_mask[layer] = flags[layer];
    return s;
}

// ---- display and views

int set_display_part_opt()
{
    try {
        // A setting of the whole session, not of one part, and it is not restored here. If it
        // cannot be changed, the exception is reported and the caller still gets 0.
        NXOpen::Session::GetSession()->Parts()->SetAllowMultipleDisplayedParts(false);
    } catch (const NXOpen::NXException& e) {
        report_nx_exception("set_display_part_opt", e.Message().c_str(), e.ErrorCode());
    } catch (...) {
        report_unknown_exception("for set_display_part_opt ");
    }
    return 0;
}

// Goes from the view's name to its tag, as uc6448 gives only the name. Either output pointer may
// be null.
int ask_work_view_ug(std::string* name, tag_t* tag)
{
    char view_name[UF_OBJ_NAME_BUFSIZE] = "";
    const int s = report_uf_failure("uc6448", uc6448(view_name));
    if (s != 0) return s;
    tag_t view = NULL_TAG;
    const int t = report_uf_failure("UF_VIEW_ask_tag_of_view_name",
                                    UF_VIEW_ask_tag_of_view_name(view_name, &view));
    // Name and tag are written together or not at all, so that they cannot describe different
    // views. Without a tag the caller's values stay.
    if (view != NULL_TAG) {
        if (name != nullptr) *name = view_name;
        if (tag != nullptr) *tag = view;
    }
    return t;
}

// What this leaves in the session is one visible undo mark. The work and display parts are fetched
// but their results are not used, and an exception from any of these calls is logged while 0 is
// returned.
int set_modeling_application()
{
    const bool tracing = nx_read_tracing();
    if (tracing) print_debug_message("DEBG : Begin set_modeling_application\n");
    try {
        NXOpen::Session* session = NXOpen::Session::GetSession();
        session->Parts()->Work();
        session->Parts()->Display();
        session->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, "Enter Modeling");
    } catch (const NXOpen::NXException& e) {
        report_nx_exception("set_modeling_application", e.Message().c_str(), e.ErrorCode());
    } catch (...) {
        report_unknown_exception("setting Modeling Application ");
    }
    if (tracing) print_debug_message("DEBG : End set_modeling_application [0]\n");
    return 0;
}

namespace {

void read_view_fitting(NXOpen::Session* session, int* setting)
{
    // This integer is the value that is kept. The customer default read further down as text is
    // only logged, so a failure there does not affect the setting.
    const int value = session->OptionsManager()->GetIntValue(VIEW_FITTING_DEFAULT);
    // 0 prints as Fit, 1 as Current, and another number, such as 2 or 7, as Saved; the number
    // itself is stored unchanged.
    const char* kind = value == VIEW_FITTING_FIT       ? " 'Fit'\n"
                       : value == VIEW_FITTING_CURRENT ? " 'Current'\n"
                                                       : " 'Saved'\n";
    print_info_message("INFO : Customer Default View Scale = %d %s", value, kind);
    *setting = value;
    char* text = nullptr;
    const int s = UF_get_customer_default(VIEW_FITTING_DEFAULT, 0, &text);
    if (report_uf_failure("UF_get_customer_default", s) == 0 && text != nullptr)
        print_info_message("INFO : Default view fitting option = %s\n", text);
    UF_free(text);
}

void report_view_fitting_exception(const NXOpen::NXException& e)
{
    report_nx_exception("get_view_fitting_option", e.Message().c_str(), e.ErrorCode());
}

} // namespace

// A setting of -1 means not read yet, so the caller has to initialise it to that. When the read
// throws before a value is stored, it stays -1 and the next call tries again. The return value is
// 0 in each case.
int get_view_fitting_option(int* setting)
{
    // Read once a process: a later read keeps the first value.
    if (setting == nullptr || *setting != -1) return 0;
    NXOpen::Session* session = nullptr;
    try {
        session = NXOpen::Session::GetSession();
        // The mark has to exist before the read, as the undo below takes back the latest visible
        // one. If setting it fails, the function returns early, so that the undo cannot remove a
        // mark that belongs to the user.
        session->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, "Start");
    } catch (const NXOpen::NXException& e) {
        report_view_fitting_exception(e);
        return 0;
    } catch (...) {
        report_unknown_exception("for View  ");
        return 0;
    }
    try {
        read_view_fitting(session, setting);
    } catch (const NXOpen::NXException& e) {
        report_view_fitting_exception(e);
    } catch (...) {
        report_unknown_exception("for View  ");
    }
    // The mark goes whatever the read gave, so that no mark of ours stays in the session.
    try {
        // Takes back exactly one mark, the "Start" mark set above. Code added between the two must
        // not leave another visible mark, or that one would be undone in its place.
        session->UndoLastNVisibleMarks(1);
    } catch (const NXOpen::NXException& e) {
        report_view_fitting_exception(e);
    } catch (...) {
        report_unknown_exception("for View  ");
    }
    return 0;
}

namespace {

// A view counts: a named model view, no standard one, holding a section.
bool is_counted_section_view(tag_t view)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    const int s = report_uf_failure("UF_OBJ_ask_name (for view)", UF_OBJ_ask_name(view, name));
    int type = -1, subtype = 0;
    const int t = report_uf_failure("UF_VIEW_ask_type", UF_VIEW_ask_type(view, &type, &subtype));
    // The cheap conditions come first, and the standard view test below relies on them because it
    // needs a name that was really read.
    if (s != 0 || t != 0 || type != NX_VIEW_TYPE_MODELING || name[0] == '\0') return false;
    if (is_a_std_view(view, name, 0) != 0) return false;
    // Only an answer of exactly 1 counts, so an error value is not taken for a section.
    return is_a_section_view(view) == 1;
}

} // namespace

int count_section_views_ug(const char* part_name, int* count)
{
    // Nothing is counted without an output. Otherwise the count has been reset before the first
    // query and is raised view by view.
    if (count == nullptr) return 0;
    *count = 0;
    const bool internal = addin_options.run.internal_mode != 0;
    print_debug_message("2 - hostaddin = %d\n", addin_options.run.internal_mode);
    // In internal mode the displayed part is used and part_name is ignored; otherwise the part is
    // looked up by name, a null name being passed as an empty text.
    const tag_t part = internal ? UF_PART_ask_display_part()
                                : UF_PART_ask_part_tag(part_name != nullptr ? part_name : "");
    if (part == NULL_TAG) {
        if (internal)
            print_info_message("ERROR: NULL part tag from UF_PART_ask_display_part in internal "
                               "mode\n");
        else
            print_info_message("ERROR: NULL part tag from UF_PART_ask_part_tag for part '%s'\n",
                               part_name != nullptr ? part_name : "");
    }
    print_debug_message("INFO : Cycling 3D views\n");
    // The cycle takes the previous object and gives the next, so it must start from NULL_TAG, and
    // it gives NULL_TAG again after the last view. Changing this variable inside the loop would
    // restart or misdirect the walk.
    tag_t view = NULL_TAG;
    const char* context = "UF_OBJ_cycle_objs_in_part (view type)";
    for (;;) {
        const int s =
            report_uf_failure(context, UF_OBJ_cycle_objs_in_part(part, UF_view_type, &view));
        // From the second call on, a failure is reported under the other text, so the log shows
        // whether the walk failed at its start or on the way.
        context = "UF_OBJ_cycle_objs_in_part (visible )";
        if (s != 0 || view == NULL_TAG) break;
        if (is_counted_section_view(view)) ++*count;
    }
    // A walk that breaks off is not passed on as a failure; the views counted until then stand.
    return 0;
}

// ---- valid reference sets

namespace {

bool kwl_debug()
{
    return nx_reader_environment.debug;
}

// The reference set after the force and facet substitutions.
std::string substituted_refset(const std::string& part_name, std::string refset)
{
    const Addin_Assembly_Options& a = addin_options.assembly;
    // At most one substitution is made and the forced set is tried first. With force "SOLID" and
    // facet "LIGHT", "BODY" and "FACET" both become "SOLID" while "Empty" stays, so that
    // add_valid_refset can still refuse it. With no forced set, only "FACET" changes, to "LIGHT".
    if (!a.force_ref_set.empty() && refset != a.force_ref_set && refset != EMPTY_REFSET) {
        refset = a.force_ref_set;
        if (kwl_debug())
            print_debug_message("FORCE_REF_SET: Part name %s refset_name = %s\n", part_name.c_str(),
                                refset.c_str());
    } else if (!a.facet_ref_set.empty() && refset == FACET_REFSET) {
        refset = a.facet_ref_set;
        if (kwl_debug())
            print_debug_message("FACET_REF_SET: Part name %s refset_name = %s\n", part_name.c_str(),
                                refset.c_str());
    }
    return refset;
}

// The occurrence's part and reference set names; both unset ("") when NX cannot give them.
void component_names(tag_t occ, std::string* part_name, std::string* refset)
{
    char part[MAX_FSPEC_BUFSIZE] = "";
    char set[NX_REFSET_NAME_BUFSIZE] = "";
    char instance[UF_OBJ_NAME_BUFSIZE] = "";
    double origin[3] = {0, 0, 0}, matrix[9] = {}, transform[4][4] = {};
    const int s = UF_ASSEM_ask_component_data(occ, part, set, instance, origin, matrix, transform);
    // The outputs keep the empty strings the caller created. Its walk goes on to the children, so
    // one unreadable component does not hide those below it.
    if (s != 0) return;
    *part_name = part;
    if (kwl_debug()) {
        print_debug_message("UF_ASSEM_ask_component_data for comp %d :\n", static_cast<int>(occ));
        print_debug_message("refset_name = %s\n", set);
        const tag_t inst = UF_ASSEM_ask_inst_of_part_occ(occ);
        print_debug_message("part_name = %s, instance = %d, instance_name = %s\n", part,
                            static_cast<int>(inst), instance);
        print_debug_message("UF_ASSEM_ask_inst_of_part_occ gives inst = %d\n",
                            static_cast<int>(inst));
    }
    *refset = substituted_refset(*part_name, set);
}

void log_refset(const char* format, const char* refset, const char* part, tag_t occ)
{
    // The format must take two strings and an int, in that order: reference set, part, occurrence.
    if (kwl_debug()) print_debug_message(format, refset, part, static_cast<int>(occ));
}

} // namespace

int collect_valid_refsets_ug(tag_t part)
{
    if (part == NULL_TAG) return 0;
    // A part that is no assembly has no root occurrence; that is not an error and adds nothing.
    const tag_t root = UF_ASSEM_ask_root_part_occ(part);
    return root != NULL_TAG ? collect_component_refsets_ug(root) : 0;
}

// Walks the occurrence tree depth first, the children before their parent, so the parts deepest in
// the assembly come first in valid_refsets. The result is 0 or -1; the 1 that add_valid_refset
// gives for a new entry is not passed on.
int collect_component_refsets_ug(tag_t part_occ)
{
    if (part_occ == NULL_TAG) return 0;
    std::string part_name, refset;
    component_names(part_occ, &part_name, &refset);
    tag_t* children = nullptr;
    const int n = UF_ASSEM_ask_part_occ_children(part_occ, &children);
    int result = 0;
    for (int i = 0; i < n && children != nullptr; ++i) {
        const int r = collect_component_refsets_ug(children[i]);
        // A failure sticks while the walk continues: children giving 0, -1, 0 make -1, and the
        // third is still collected.
        result = result == -1 ? -1 : r;
    }
    UF_free(children);
    const int added = add_valid_refset(part_name.c_str(), part_occ, refset.c_str(), n > 0 ? 1 : 0);
    return added == -1 ? -1 : result;
}

// Gives 1 for a new entry, 0 when none was added and -1 when memory runs out. Entries are keyed by
// part and reference set, so a part used with two different sets normally gets two of them. Null
// names count as empty ones.
int add_valid_refset(const char* part_name, tag_t occ, const char* refset_name, int has_children)
{
    const std::string part = part_name != nullptr ? part_name : "";
    const std::string refset = refset_name != nullptr ? refset_name : "";
    const Addin_Assembly_Options& a = addin_options.assembly;
    const bool refused_empty = refset == EMPTY_REFSET && a.read_empty_parts == 0;
    for (Valid_Refset& e : nx_reader_state.valid_refsets) {
        if (e.part_name != part) continue;
        // With a single set configured, a part keeps one entry. If it is listed with "BODY", the
        // single set is "SOLID" and "FACET" arrives, the entry is renamed to "SOLID" and nothing
        // is added. Components that agree on "BODY" leave it as it is. This comes before the
        // refusal of "Empty", so even a refused set triggers the renaming.
        if (!a.single_ref_set.empty() && e.refset_name != refset) {
            if (kwl_debug()) {
                print_debug_message("SINGLE REF SET: Part %s existing ref set %s new %s\n",
                                    part.c_str(), e.refset_name.c_str(), refset.c_str());
                print_debug_message("SINGLE REF SET: Part %s ref set %s\n", part.c_str(),
                                    a.single_ref_set.c_str());
            }
            e.refset_name = a.single_ref_set;
            return 0;
        }
        if (e.refset_name == refset) {
            log_refset("       refset '%s' for part '%s', Instance '%d' already in refset "
                       "struct\n",
                       refset.c_str(), part.c_str(), occ);
            return 0;
        }
        // A refused set has to reach the first entry of its part because of the single set rule
        // above. After that, further entries could not change the result, which is 0 either way.
        if (refused_empty) break;
    }
    if (refused_empty) {
        log_refset("       refset '%s' for part '%s', Instance '%d' is invalid\n", refset.c_str(),
                   part.c_str(), occ);
        return 0;
    }
    log_refset("Adding refset '%s' for part '%s', Instance '%d' to refset struct\n", refset.c_str(),
               part.c_str(), occ);
    // Asked before the insertion and used only to choose the message if that insertion fails.
    const bool first = nx_reader_state.valid_refsets.empty();
    try {
        // The entry keeps the occurrence and child flag of the first component that brought this
        // pair; later ones with the same pair have returned above.
        nx_reader_state.valid_refsets.push_back(Valid_Refset{refset, part, occ, has_children});
    } catch (const std::bad_alloc&) {
        print_error_message(first ? "<Error> - malloc failure while alloc 'valid_refsets' struct\n"
                                  : "<Error> - malloc failure while adding to 'valid_refsets' "
                                    "struct\n");
        return -1;
    }
    return 1;
}
