// The work part's settings: distance tolerance, display system parameters, GD&T settings,
// layer statuses and the work layer, and the creation defaults of new objects.
#include "platform/nx/core/call.h"
#include "platform/nx/core/part_settings.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/core/session.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_occurrence_data.h"

#include <algorithm>
#include <vector>

using namespace nx;

namespace {

// The work part for a call that went ahead, or null with the call finished.
Part* work(Call& c)
{
    Part* part = work_part(session()->store);
    // The call is already finished when null is returned, so callers return c.status() and do not
    // finish it again.
    if (part == nullptr) c.finish(NX_status_no_work_part);
    return part;
}

// Sets one integer setting of the work part (`field` of the part's settings) through its check.
template <typename Field>
int set_checked(const char* name, const char* label, int value, bool (*valid)(int), Field field)
{
    Call c(name);
    c.in(label, value);
    if (!c.proceed()) return c.status();
    Part* part = work(c);
    if (part == nullptr) return c.status();
    // The work part is looked up before the value is checked, so a bad value without a work part
    // reports the missing part. A valid value marks the part modified even when it equals the old
    // one.
    if (!valid(value)) return c.finish(NX_status_bad_value);
    field(part->settings) = value;
    part->modified = true;
    return c.finish(0);
}

int set_setting(const char* name, const char* label, int value, bool (*valid)(int),
                int Part_Settings::*setting)
{
    // The lambda has to name int& as its return type; without it, it would return a copy of the
    // setting and there would be nothing to assign to.
    return set_checked(name, label, value, valid,
                       [setting](Part_Settings& s) -> int& { return s.*setting; });
}

// A creation default: new objects are stamped with it.
int set_default(const char* name, const char* label, int value, bool (*valid)(int),
                int Creation_Defaults::*setting)
{
    return set_checked(name, label, value, valid,
                       [setting](Part_Settings& s) -> int& { return s.creation.*setting; });
}

} // namespace

int UF_MODL_ask_distance_tolerance(double* tolerance)
{
    Call c("UF_MODL_ask_distance_tolerance");
    if (!c.proceed()) return c.status();
    if (tolerance == nullptr) return c.finish(NX_status_null_argument);
    const Part* part = work(c);
    if (part == nullptr) return c.status();
    *tolerance = part->tolerance;
    c.out("tolerance", *tolerance);
    return c.finish(0);
}

int UF_MODL_set_distance_tolerance(double tolerance)
{
    Call c("UF_MODL_set_distance_tolerance");
    c.in("tolerance", tolerance);
    if (!c.proceed()) return c.status();
    Part* part = work(c);
    if (part == nullptr) return c.status();
    // The check comes before both writes, so a refused tolerance changes neither the part nor its
    // modified flag.
    if (!valid_tolerance(tolerance)) return c.finish(NX_status_bad_value);
    part->tolerance = tolerance;
    part->modified = true;
    return c.finish(0);
}

int UF_DISP_ask_system_parameters(UF_DISP_system_params_p_t parameters)
{
    Call c("UF_DISP_ask_system_parameters");
    if (!c.proceed()) return c.status();
    if (parameters == nullptr) return c.finish(NX_status_null_argument);
    const Part* part = work(c);
    if (part == nullptr) return c.status();
    // The length of the stored vector decides how much is written, so it must not exceed the
    // caller's array. UF_DISP_set_system_parameters keeps to this by storing exactly
    // NX_DISP_SYSTEM_PARAMETER_COUNT values.
    std::copy(part->settings.display_parameters.begin(), part->settings.display_parameters.end(),
              parameters->parameters);
    c.out("parameters", parameters->parameters, NX_DISP_SYSTEM_PARAMETER_COUNT);
    return c.finish(0);
}

int UF_DISP_set_system_parameters(const UF_DISP_system_params_s* parameters)
{
    Call c("UF_DISP_set_system_parameters");
    // The inputs are passed on before the null check below, so the pointer has to be tested here
    // as well.
    c.in("parameters", parameters == nullptr ? nullptr : parameters->parameters,
         NX_DISP_SYSTEM_PARAMETER_COUNT);
    if (!c.proceed()) return c.status();
    if (parameters == nullptr) return c.finish(NX_status_null_argument);
    Part* part = work(c);
    if (part == nullptr) return c.status();
    // The caller's array is copied into a vector first, so the values that were checked are the
    // ones stored.
    const std::vector<int> values(parameters->parameters,
                                  parameters->parameters + NX_DISP_SYSTEM_PARAMETER_COUNT);
    if (!valid_display_parameters(values)) return c.finish(NX_status_bad_value);
    part->settings.display_parameters = values;
    part->modified = true;
    return c.finish(0);
}

int UF_GDT_set_tolerancing_standard(int standard)
{
    return set_setting("UF_GDT_set_tolerancing_standard", "standard", standard, valid_gdt_standard,
                       &Part_Settings::gdt_standard);
}

int UF_GDT_ask_tolerancing_standard(int* standard)
{
    Call c("UF_GDT_ask_tolerancing_standard");
    if (!c.proceed()) return c.status();
    if (standard == nullptr) return c.finish(NX_status_null_argument);
    const Part* part = work(c);
    if (part == nullptr) return c.status();
    *standard = part->settings.gdt_standard;
    c.out("standard", *standard);
    return c.finish(0);
}

int UF_GDT_set_non_feature_edge_selection(int selection)
{
    return set_setting("UF_GDT_set_non_feature_edge_selection", "selection", selection,
                       valid_gdt_edge_selection, &Part_Settings::gdt_edge_selection);
}

// Reads the settings of the part given, not the work part, and without a Call. Both pointers are
// required, and nothing is written unless the status is 0.
int nx_gdt_settings(tag_t part_tag, int* standard, int* edge_selection)
{
    if (session() == nullptr) return NX_status_not_initialized;
    if (standard == nullptr || edge_selection == nullptr) return NX_status_null_argument;
    const Part* part = find_part(session()->store, part_tag);
    if (part == nullptr) return NX_status_not_part;
    *standard = part->settings.gdt_standard;
    *edge_selection = part->settings.gdt_edge_selection;
    return 0;
}

int UF_LAYER_set_status(int layer, int status)
{
    Call c("UF_LAYER_set_status");
    c.in("layer", layer).in("status", status);
    if (!c.proceed()) return c.status();
    Part* part = work(c);
    if (part == nullptr) return c.status();
    if (!valid_layer(layer) || !valid_layer_status(status)) return c.finish(NX_status_bad_value);
    // The status map is sparse: a selectable layer has no entry, and the work layer is held in
    // work_layer and has none either. Both layer setters must keep it so, as UF_LAYER_ask_status
    // reads a missing entry as selectable.
    Part_Settings& s = part->settings;
    if (layer == s.work_layer) // the work layer stays one until another takes its place
        return c.finish(status == NX_LAYER_STATUS_WORK ? 0 : NX_status_in_use);
    // The old work layer needs no step of its own: having no entry, it becomes selectable. With
    // work layer 1, giving layer 5 the work status makes 5 the work layer, and 1 then reads as
    // selectable.
    if (status == NX_LAYER_STATUS_WORK) {
        s.work_layer = layer;
        // A status left in the map would come back into force once another layer became the work
        // layer.
        s.layer_status.erase(layer);
    } else if (status == NX_LAYER_STATUS_SELECTABLE) {
        s.layer_status.erase(layer);
    } else {
        s.layer_status[layer] = status;
    }
    part->modified = true;
    return c.finish(0);
}

namespace {

// The work layer the entries leave (0 when they are refused): the one entry of the work status,
// else the part's own, which no entry may then give another status; each layer once.
int work_layer_after(const Part& part, int count, const UF_LAYER_status_info_s* statuses)
{
    // One place more than the highest layer, so a layer number can be used directly as the index.
    // valid_layer is tested before seen is read, which keeps the index in range.
    std::vector<bool> seen(NX_LAYER_MAX + 1, false);
    int work = 0;
    for (int i = 0; i < count; ++i) {
        const int layer = statuses[i].layer_number, status = statuses[i].layer_status;
        if (!valid_layer(layer) || !valid_layer_status(status) || seen[layer]) return 0;
        seen[layer] = true;
        if (status != NX_LAYER_STATUS_WORK) continue;
        // Two entries of the work status contradict each other, so the whole list is refused.
        if (work != 0) return 0;
        work = layer;
    }
    if (work != 0) return work;
    // Reached when no entry has the work status, so an entry naming the present work layer would
    // take that status away with no successor. With work layer 1, a list making 1 selectable is
    // refused, but one that also makes 5 the work layer gives 5. An empty list keeps the present
    // layer.
    for (int i = 0; i < count; ++i)
        if (statuses[i].layer_number == part.settings.work_layer) return 0;
    return part.settings.work_layer;
}

} // namespace

int UF_LAYER_set_many_layers_status(int count, const UF_LAYER_status_info_s* statuses)
{
    Call c("UF_LAYER_set_many_layers_status");
    c.in("count", count);
    if (!c.proceed()) return c.status();
    if (count > 0 && statuses == nullptr) return c.finish(NX_status_null_argument);
    Part* part = work(c);
    if (part == nullptr) return c.status();
    // No list longer than NX_LAYER_MAX can be valid, since a layer may appear just once.
    if (count < 0 || count > NX_LAYER_MAX) return c.finish(NX_status_bad_value);
    // Goes through the whole list before anything is written, so a refused list leaves all layers
    // as they were.
    const int work_layer = work_layer_after(*part, count, statuses);
    if (work_layer == 0) return c.finish(NX_status_bad_value);
    Part_Settings& s = part->settings;
    s.work_layer = work_layer;
    s.layer_status.erase(work_layer);
    for (int i = 0; i < count; ++i) {
        const int layer = statuses[i].layer_number, status = statuses[i].layer_status;
        // Selectable layers and the work layer are kept out of the map, as in UF_LAYER_set_status.
        // Layers the list does not name keep their status, except a replaced work layer, which
        // becomes selectable.
        if (layer == work_layer || status == NX_LAYER_STATUS_SELECTABLE)
            s.layer_status.erase(layer);
        else
            s.layer_status[layer] = status;
    }
    part->modified = true;
    c.out("work_layer", work_layer);
    return c.finish(0);
}

int UF_LAYER_ask_status(int layer, int* status)
{
    Call c("UF_LAYER_ask_status");
    c.in("layer", layer);
    if (!c.proceed()) return c.status();
    if (status == nullptr) return c.finish(NX_status_null_argument);
    const Part* part = work(c);
    if (part == nullptr) return c.status();
    if (!valid_layer(layer)) return c.finish(NX_status_bad_value);
    const Part_Settings& s = part->settings;
    // The work layer is decided first, then an entry in the map, and a layer with neither is
    // selectable.
    const auto it = s.layer_status.find(layer);
    *status = layer == s.work_layer        ? NX_LAYER_STATUS_WORK
              : it != s.layer_status.end() ? it->second
                                           : NX_LAYER_STATUS_SELECTABLE;
    c.out("status", *status);
    return c.finish(0);
}

int UF_OBJ_ask_def_cre_settings(int* color, int* font, int* width)
{
    Call c("UF_OBJ_ask_def_cre_settings");
    if (!c.proceed()) return c.status();
    if (color == nullptr || font == nullptr || width == nullptr)
        return c.finish(NX_status_null_argument);
    const Part* part = work(c);
    if (part == nullptr) return c.status();
    // These are the general defaults; widths set for a type and subtype by UF_OBJ_set_cre_width
    // are kept apart and do not show here.
    const Creation_Defaults& d = part->settings.creation;
    *color = d.color;
    *font = d.font;
    *width = d.width;
    c.out("color", *color).out("font", *font).out("width", *width);
    return c.finish(0);
}

int UF_OBJ_set_def_cre_width(int width)
{
    return set_default("UF_OBJ_set_def_cre_width", "width", width, valid_width,
                       &Creation_Defaults::width);
}

int UF_OBJ_set_def_cre_line_font(int font)
{
    return set_default("UF_OBJ_set_def_cre_line_font", "font", font, valid_font,
                       &Creation_Defaults::font);
}

int UF_OBJ_set_cre_width(int type, int subtype, int mode, int width)
{
    Call c("UF_OBJ_set_cre_width");
    c.in("type", type).in("subtype", subtype).in("mode", mode).in("width", width);
    if (!c.proceed()) return c.status();
    Part* part = work(c);
    if (part == nullptr) return c.status();
    const Nx_Type_Entry* entry = nx_find_type(type);
    // An unknown type gives a null entry, so that is tested before displayable is read.
    // NX_ANY_SUBTYPE is the lowest subtype accepted; there is no upper check against the type.
    if (entry == nullptr || !entry->displayable || subtype < NX_ANY_SUBTYPE ||
        mode != NX_CRE_WIDTH_MODE || !valid_width(width))
        return c.finish(NX_status_bad_value);
    // Keyed by the pair of type and subtype, so a later call for the same pair replaces the width,
    // while NX_ANY_SUBTYPE has an entry of its own beside those of single subtypes.
    part->settings.creation.widths[{type, subtype}] = width;
    part->modified = true;
    return c.finish(0);
}
