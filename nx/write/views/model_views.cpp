// The 3D views of the model as named NX modelling views, and each PMI dimension limited to the
// views that show it. Every view is set up on the work view (a scratch "Dummy" view saved from
// it first) and then saved under the view's cleaned name.
#include "nx/write/views/model_views.h"

#include <cmath>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "gco/store/attributes.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "nx/write/views/model_view_data.h"
#include "nx/write/views/model_views_internal.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_views.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace model_views_internal {

GCO_View3d* view_record(GCO_Data* slots, int id)
{
    const GCO_Data& s = slots[id];
    if (s.header == nullptr || s.header->entity_type != GCO_VIEW_3D) return nullptr;
    return static_cast<GCO_View3d*>(s.entity);
}

const char* view_name(const GCO_View3d* view)
{
    return view->name != nullptr ? view->name : "";
}

bool layer_flags(GCO_Data* slots, int id, int flags[MODEL_VIEW_LAYER_FLAGS])
{
    int row = -1;
    if (find_attribute(slots, id, KW_GCO_VIEW_3D_LAYMASK, &row) != 0 || row < 0) return false;
    int code = 0, n = 0;
    char type = 0;
    if (get_attribute_info(slots, id, row, &code, &type, &n) != 0 || n <= 0) return false;
    // The row's values as they are; a short row leaves its missing layers off.
    std::vector<int32_t> values(static_cast<size_t>(n));
    if (get_int_attribute_values(slots, id, row, &n, values.data()) != 0) return false;
    for (int i = 0; i < MODEL_VIEW_LAYER_FLAGS; ++i) flags[i] = i < n ? values[i] : 0;
    return true;
}

} // namespace model_views_internal

using namespace model_views_internal;

namespace {

constexpr const char* DUMMY_VIEW_NAME = "Dummy";
constexpr const char* STANDARD_VIEW_PREFIX = "imp-";
// The longest name a new view is given.
constexpr size_t NEW_VIEW_NAME_MAX = NX_MODEL_VIEW_NAME_BUFSIZE - 1;
// uc6450's two flags as this pass passes them.
constexpr int SAVE_FLAG = 1;
// A 3D view's extents say nothing when their minimum is this value (within the tolerance).
constexpr double UNSET_EXTENT = 1000.0;
constexpr double UNSET_EXTENT_TOLERANCE = 0.1;

const char* const standard_view_names[] = {"Back",  "Bottom", "Front",     "Left",
                                           "Right", "Top",    "Isometric", "Trimetric"};

bool is_standard_view_name(const char* name)
{
    for (const char* n : standard_view_names)
        if (strcasecmp(name, n) == 0) return true;
    return false;
}

// Trailing blanks go; the first character stays.
void trim_trailing_blanks(char* name)
{
    size_t n = std::strlen(name);
    while (n > 1 && name[n - 1] == ' ') name[--n] = '\0';
}

// The record's name replaced by a copy of the text; false without memory (the name unchanged).
bool replace_name(GCO_View3d* view, const std::string& text)
{
    char* copy = gco_text_copy(text.c_str());
    if (copy == nullptr) return false;
    gco_free(view->name);
    view->name = copy;
    return true;
}

tag_t ask_view_tag(const char* name, bool report)
{
    tag_t view = NULL_TAG;
    const int status = UF_VIEW_ask_tag_of_view_name(name, &view);
    if (report) report_uf_failure("UF_VIEW_ask_tag_of_view_name", status);
    return status == 0 ? view : NULL_TAG;
}

void save_dummy_view()
{
    const int status = uc6450("", DUMMY_VIEW_NAME, SAVE_FLAG, SAVE_FLAG);
    if (status != 0)
        print_error_message("Error %d creating dummy view\n", status);
    else
        nx_write_run.dummy_view_created = 1;
}

// The scratch work view "Dummy": saved from the work view once a write, made the work view
// whenever this pass made it.
void use_dummy_view(char* work_view_name)
{
    if (nx_write_run.dummy_view_created == 0 &&
        ask_view_tag(DUMMY_VIEW_NAME, progress_log.debug_on != 0) == NULL_TAG)
        save_dummy_view();
    if (nx_write_run.dummy_view_created != 0 && uc6449(DUMMY_VIEW_NAME) == NX_VIEW_STATUS_NO_VIEW) {
        nx_write_run.dummy_view_created = 0;
        if (ask_view_tag(DUMMY_VIEW_NAME, true) == NULL_TAG) save_dummy_view();
    }
    std::strcpy(work_view_name, DUMMY_VIEW_NAME);
}

// The view data completed; a section view made in its place becomes the slot's view.
tag_t complete_view(GCO_Data* slots, int id, tag_t view)
{
    slots[id].tg_id = static_cast<int32_t>(view);
    tag_t completed = view;
    if (set_pmi_model_view_data(&completed, slots, id) == 0 && completed != view) {
        print_debug_message("INFO : view tag recreated as lightweight section view\n");
        slots[id].tg_id = static_cast<int32_t>(completed);
    }
    return static_cast<tag_t>(slots[id].tg_id);
}

// Centre, orientation, scale or fit and depth clipping of the work view from the record.
bool set_up_work_view(const GCO_View3d* v)
{
    const double centre[3] = {v->origin.x, v->origin.y, v->origin.z};
    int status = uc6431("", centre, 1.0);
    if (status != 0)
        return print_error_message("Error %d modifying view centre definition\n", status), false;
    const double axes[6] = {v->xvec.x, v->xvec.y, v->xvec.z, v->yvec.x, v->yvec.y, v->yvec.z};
    status = uc6434("", NX_VIEW_MATRIX_BY_X_AND_Y, NULL_TAG, axes);
    if (status != 0)
        return print_error_message("Error %d modifying view matrix definition\n", status), false;
    if (v->autofit == DRAFT_ON) {
        status = uc6432("", NX_VIEW_FIT);
        if (status != 0)
            return print_error_message("Error %d modifying view to autofit\n", status), false;
        print_debug_message("INFO : View autofit set OK\n");
    } else {
        status = uc6431("", centre, v->scale);
        if (status != 0)
            return print_error_message("Error %d modifying view origin + scale\n", status), false;
        print_debug_message("INFO : View scale (%f) set OK\n", v->scale);
    }
    if (v->zclip == DRAFT_ON) {
        status = uc6437("", NX_VIEW_CLIP_AT_DISTANCE, NX_VIEW_CLIP_AT_DISTANCE, v->zmax, v->zmin);
        if (status != 0) {
            print_error_message("Error %d modifying view z clipping planes\n", status);
            report_uf_failure("uc6437", status);
            return false;
        }
        print_debug_message("INFO : Z- clip set OK (%f %f)\n", v->zmax, v->zmin);
    }
    return true;
}

// The work view's tag and name; false, reported, when NX gives neither.
bool ask_work_view(tag_t* view, char* work_view_name)
{
    int status = UF_VIEW_ask_work_view(view);
    if (status != 0) {
        print_error_message("Error retrieving work view tag %d\n", status);
        report_uf_failure("UF_VIEW_ask_work_view", status);
        return false;
    }
    status = UF_OBJ_ask_name(*view, work_view_name);
    if (status != 0)
        return print_error_message("Error retrieving work view name %d\n", status), false;
    print_debug_message("Current work view tag %d '%s'\n", static_cast<int>(*view), work_view_name);
    return true;
}

// The view's layers: the row's flags, or every layer when it has none.
void set_new_view_layers(GCO_Data* slots, int id, const char* name)
{
    int flags[MODEL_VIEW_LAYER_FLAGS];
    if (layer_flags(slots, id, flags)) {
        const int status = uc6447(name, flags, NX_VIEW_LAYERS_FROM_FLAGS);
        if (status != 0) print_error_message("Error %d setting view layer mask (uc6447)\n", status);
        return;
    }
    for (int& f : flags) f = 1;
    const int status = uc6447(name, flags, NX_VIEW_LAYERS_FROM_PART);
    if (status != 0)
        print_error_message("Error %d setting global view '%s' layer mask (uc6447)\n", status,
                            name);
    else
        print_debug_message("GLOBAL view layer mask (uc6447) set OK on view '%s'\n", name);
}

bool extents_given(const GCO_View3d* v)
{
    return (std::fabs(v->xmin - UNSET_EXTENT) > UNSET_EXTENT_TOLERANCE ||
            std::fabs(v->ymin - UNSET_EXTENT) > UNSET_EXTENT_TOLERANCE) &&
           v->xmax > v->xmin && v->ymax > v->ymin && v->autofit != DRAFT_ON;
}

// Saves the set-up work view under the record's cleaned name and makes that the work view;
// its tag, or NULL_TAG after the error line.
tag_t save_as_new_view(GCO_Data* slots, int id, GCO_View3d* v, const char* work_view_name)
{
    std::string name = view_name(v);
    if (name.size() > NEW_VIEW_NAME_MAX) name.resize(NEW_VIEW_NAME_MAX);
    std::vector<char> cleaned(name.begin(), name.end());
    cleaned.push_back('\0');
    clean_view_name_ug(cleaned.data());
    if (!replace_name(v, cleaned.data())) return NULL_TAG;
    const char* new_name = view_name(v);
    print_info_message("Saving modified work view as '%s'\n", new_name);
    int status = uc6450(work_view_name, new_name, SAVE_FLAG, SAVE_FLAG);
    if (status == NX_VIEW_STATUS_EXISTS) return NULL_TAG;
    if (status != 0) {
        print_error_message("Error %d saving new view '%s' (work view '%s')\n", status, new_name,
                            work_view_name);
        return NULL_TAG;
    }
    status = uc6449(new_name);
    if (status != 0) {
        print_error_message("Error %d resetting work view to new view %s\n", status, new_name);
        return NULL_TAG;
    }
    tag_t view = NULL_TAG;
    status = UF_VIEW_ask_work_view(&view);
    if (status != 0)
        return print_error_message("Error retrieving modified work view tag %d\n", status),
               NULL_TAG;
    set_new_view_layers(slots, id, new_name);
    if (extents_given(v)) {
        const double centre[3] = {v->origin.x, v->origin.y, v->origin.z};
        uc6432("", NX_VIEW_FIT); // the fit only places the centre: its status does not matter
        uc6431("", centre, 1.0);
    }
    status = uc6450("", "", SAVE_FLAG, SAVE_FLAG);
    if (status != 0)
        return print_error_message("Error %d saving new view %s\n", status, new_name), NULL_TAG;
    return view;
}

} // namespace

int clean_view_name_ug(char* name)
{
    if (name == nullptr) return 0;
    size_t lead = 0;
    while (name[lead] == ' ') ++lead;
    if (lead > 0) std::memmove(name, name + lead, std::strlen(name + lead) + 1);
    trim_trailing_blanks(name);
    static const char kept[] = "-_.,#/'~[]{}() ";
    for (char* p = name; *p != '\0'; ++p) {
        const char ch = *p;
        const bool plain = (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') ||
                           (ch >= 'A' && ch <= 'Z') || std::strchr(kept, ch) != nullptr;
        if (!plain) *p = '_';
    }
    return static_cast<int>(std::strlen(name));
}

tag_t create_model_view_ug(GCO_Data* slots, int id, int* created, char* work_view_name)
{
    *created = 0;
    GCO_View3d* v = slots != nullptr && id >= 0 ? view_record(slots, id) : nullptr;
    if (v == nullptr) return static_cast<tag_t>(-1);
    if (slots[id].tg_id > 0) {
        print_debug_message("INFO : view (gco id %d) '%s' already exists\n", id, view_name(v));
        return static_cast<tag_t>(slots[id].tg_id);
    }
    use_dummy_view(work_view_name);
    print_debug_message("INFO : Processing view (gco id %d) '%s'\n", id, view_name(v));
    if (v->name != nullptr) trim_trailing_blanks(v->name);
    if (is_standard_view_name(view_name(v))) {
        if (!replace_name(v, std::string(STANDARD_VIEW_PREFIX) + view_name(v)))
            return static_cast<tag_t>(-1);
        const tag_t existing = ask_view_tag(view_name(v), false);
        if (existing != NULL_TAG) {
            *created = 1;
            return complete_view(slots, id, existing);
        }
    }
    if (!set_up_work_view(v)) return static_cast<tag_t>(-1);
    tag_t work = NULL_TAG;
    if (!ask_work_view(&work, work_view_name)) return static_cast<tag_t>(-1);
    const tag_t view = save_as_new_view(slots, id, v, work_view_name);
    if (view == NULL_TAG) return static_cast<tag_t>(-1);
    print_info_message("Id of view %s [%d] eid %d\n", view_name(v), id, static_cast<int>(view));
    *created = 1;
    return complete_view(slots, id, view);
}

int is_view_vis_type_ug(int type, int subtype)
{
    for (int t : VIEW_VISIBILITY_TYPES)
        if (t == type) return 1;
    if (type == UF_component_type) return subtype == UF_part_occurrence_subtype ? 1 : 0;
    if (type == UF_solid_type) return subtype == UF_solid_body_subtype ? 1 : 0;
    return 0;
}
