// The part's named views walked: model views read and made the work view in turn, standard
// views left out on request, the publish-for-disclosure flag, and the layers views show.
#include "nx/read/views/model_views.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "nx/read/displayed_view.h"
#include "nx/read/reader_environment.h"
#include "nx/read/views/std_views.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

Nx_Model_View_Readers nx_model_view_readers = default_model_view_readers();

namespace {

constexpr const char* DISCLOSURE_TITLE = "NX_Disclosure";

// The view's standard-view test as ignore_std_views asks it: by name alone when PMI is not
// read, else a standard view showing PMI counts as a user view.
bool left_out_as_standard(const Nx_View_Cycle& cycle)
{
    if (addin_options.view.ignore_std_views == 0) return false;
    const int check_contents = addin_options.view.read_pmi == PMI_READ_NONE ? 0 : 1;
    return is_a_std_view(cycle.view, cycle.name, check_contents) == 1;
}

// Makes the view the work view; when NX cannot, the view is shown as the displayed view.
void make_work_view(tag_t view, const char* name)
{
    tag_t work = NULL_TAG;
    bool failed = report_uf_failure("UF_VIEW_ask_work_view", UF_VIEW_ask_work_view(&work)) != 0;
    if (!failed && work != view) {
        const int status = uc6449(name);
        if (status != 0) {
            print_debug_message("Error %d from uc6449 (changing work view [read_3d_views])\n",
                                status);
            failed = true;
        }
    }
    if (failed) make_displayed_view(view, name);
}

// One named view: its type, its reading and its becoming the work view.
void read_model_view(Nx_View_Cycle* cycle, GCO_Data* slots, int* counter)
{
    int type = 0, subtype = 0;
    if (report_uf_failure("UF_VIEW_ask_type", UF_VIEW_ask_type(cycle->view, &type, &subtype)) != 0)
        return;
    if (type != NX_VIEW_TYPE_MODELING) {
        print_info_message("INFO : View %d name %s is not model type (type %d)\n",
                           static_cast<int>(cycle->view), cycle->name, type);
        cycle->report_next = false;
        return;
    }
    print_info_message("INFO : 3D View %d name %s, subtype %d\n", static_cast<int>(cycle->view),
                       cycle->name, subtype);
    if (nx_model_view_readers.view_3d(cycle->view, cycle->name, slots, counter) == -1) {
        // A view asked for and not read leaves the model without it.
        print_error_message("Error - 3D view %d '%s' could not be read\n",
                            static_cast<int>(cycle->view), cycle->name);
        run_status.read_status = RUN_STATUS_FAILED;
        return;
    }
    make_work_view(cycle->view, cycle->name);
}

} // namespace

bool nx_next_named_view(Nx_View_Cycle* cycle)
{
    for (;;) {
        const int status = UF_OBJ_cycle_objs_in_part(cycle->part, UF_view_type, &cycle->view);
        if (cycle->report_next)
            report_uf_failure(cycle->first ? "UF_OBJ_cycle_objs_in_part (view type)"
                                           : "UF_OBJ_cycle_objs_in_part (visible )",
                              status);
        cycle->first = false;
        cycle->report_next = true;
        if (status != 0 || cycle->view == NULL_TAG) return false;
        cycle->name[0] = '\0';
        if (report_uf_failure("UF_OBJ_ask_name (for view)",
                              UF_OBJ_ask_name(cycle->view, cycle->name)) == 0 &&
            cycle->name[0] != '\0')
            return true;
    }
}

Nx_Model_View_Readers default_model_view_readers()
{
    return {RD_view_3d_UG};
}

int read_3d_views(tag_t part, GCO_Data* slots, int* counter)
{
    const bool tracing = nx_read_tracing();
    if (tracing) print_info_message("DEBG : Begin read_3d_views\n");
    print_debug_message("INFO : Cycling 3D views\n");
    Nx_View_Cycle cycle;
    cycle.part = part;
    while (nx_next_named_view(&cycle))
        if (!left_out_as_standard(cycle)) read_model_view(&cycle, slots, counter);
    if (tracing) print_info_message("DEBG : End read_3d_views\n");
    return 0;
}

int is_publish_for_disclosure(tag_t view)
{
    try {
        auto* object = dynamic_cast<NXOpen::ModelingView*>(NXOpen::NXObjectManager::Get(view));
        if (object == nullptr) return NX_VIEW_NOT_PUBLISHED;
        for (const NXOpen::NXObject::AttributeInformation& a : object->GetUserAttributes())
            if (a.Title == DISCLOSURE_TITLE)
                return a.BooleanValue ? NX_VIEW_PUBLISHED : NX_VIEW_NOT_PUBLISHED;
        return NX_VIEW_NOT_PUBLISHED;
    } catch (const NXOpen::NXException& e) {
        std::printf("ERROR : Exception thown in 'is_publish_for_disclosure' for tag %d Message : "
                    "%s Code : %d\n",
                    static_cast<int>(view), e.Message().c_str(), e.ErrorCode());
        std::fflush(stdout);
        return NX_VIEW_NOT_PUBLISHED;
    } catch (...) {
        std::printf("ERROR : Unknown Exception thown for Tag %d in is_publish_for_disclosure\n",
                    static_cast<int>(view));
        std::fflush(stdout);
        return NX_VIEW_PUBLISH_UNKNOWN;
    }
}

int get_visible_layers_in_3d_views(tag_t part, int* layer_flags)
{
    print_debug_message("INFO : Cycling 3D views for layer status\n");
    if (layer_flags == nullptr) return 0;
    Nx_View_Cycle cycle;
    cycle.part = part;
    while (nx_next_named_view(&cycle)) {
        int flags[NX_LAYER_MAX] = {};
        const int status = uc6446(cycle.name, flags);
        if (status != 0) {
            print_info_message(
                "Error %d from uc6446 (layer mask) view %s (in get_visible_layers_in_3d_views)\n",
                status, cycle.name);
            continue;
        }
        // Every view of ours holds a mask of its own (the mask mode that names flags), so each
        // answer counts.
        for (int layer = 1; layer <= NX_LAYER_MAX; ++layer)
            if (flags[layer - 1] == 1) layer_flags[layer] = 1;
    }
    return 0;
}
