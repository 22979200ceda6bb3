// The drawing-view pass: for each view, whether it shows the model; its preparation, import,
// hidden-line, erase and visual-attribute steps; then its view-dependent entities, on the view or,
// for a view that shows nothing of the model, on its sheet.
#include "gco/drafting/drafting_visibility.h"
#include "gco/store/records.h"
#include "nx/write/entity_dispatch.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/views/drawing_view_steps.h"
#include "nx/write/views/drawing_views.h"
#include "nx/write/views/view_erase.h"
#include "nx/write/views/visual_attributes.h"
#include "platform/nx/nx_uf_views.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

#include <algorithm>
#include <string>

namespace {

struct View_Pass {
    const char* part_name;
    GCO_Block* block;
    GCO_Data* slots;
    int num_ents;
    int first, end, extra;
    double scale;
    const double* transform;
    bool skip_hlr;
};

bool all_views()
{
    return nx_write_settings.skip_empty_views == 0;
}

bool live(const GCO_Data& s)
{
    return s.he_id >= 0 && s.header != nullptr;
}

bool drawing_or_view(const GCO_Data& s)
{
    return s.header->entity_type == GCO_DRAWING || s.header->entity_type == GCO_VIEW;
}

// A model entity the view's erase and visual-attribute steps take: written, not a drawing or view.
bool written_model_entity(const GCO_Data& s)
{
    return live(s) && s.header->realm == GCO_REALM_MODEL && s.tg_id > 0 && !drawing_or_view(s);
}

bool counts_for_view(const GCO_Data& s)
{
    return live(s) && s.header->usage != DRAFT_USAGE_SERVING && !drawing_or_view(s);
}

// 1 when the view shows no model entity (and keeps no view-dependent entity in an associative
// run), else 0.
int model_invisible(const View_Pass& p, int v)
{
    const GCO_View* view = static_cast<const GCO_View*>(p.slots[v].entity);
    int invisible = all_views() ? 0 : 1;
    if (kwl_debug()) print_debug_message("ignore_empty_views = %d\n", invisible);
    int own = 0;
    for (int i = p.first; i < p.end + p.extra; ++i) {
        const GCO_Data& s = p.slots[i];
        if (!counts_for_view(s)) continue;
        if (invisible == 1 && s.header->realm == GCO_REALM_MODEL &&
            is_ent_erased_in_view(p.slots[v].attributes, i) == 0)
            invisible = 0;
        if (s.header->realm == GCO_REALM_VIEW && s.header->realm_id == view->number) ++own;
    }
    print_debug_message("model_invisible = %d\n", invisible);
    print_debug_message("No. of view dep ents = %d\n", own);
    const bool associative =
        nx_write_settings.non_assoc == NX_ASSOC || nx_write_settings.pt_assoc != 0;
    if (invisible == 1 && own > 0 && associative) {
        print_debug_message("model_invisible reset to 0, view not deleted\n");
        invisible = 0;
    }
    return invisible;
}

// The first solid that asks for hidden-line removal in the view switches it.
void apply_hlrerase(const View_Pass& p, int v)
{
    for (int s = p.first; s < p.end; ++s) {
        const GCO_Data& d = p.slots[s];
        if (!live(d) || d.header->realm != GCO_REALM_MODEL || d.tg_id <= 0 ||
            (d.header->entity_type != GCO_BREP && d.header->entity_type != GCO_OPEN_SOLID))
            continue;
        if (kwl_debug()) {
            print_debug_message("<DIAGS> : view %s, gco_id = %d, gco_data[%d].tg_id = %d\n",
                                nx_write_run.current_view_name.c_str(), s, s, d.tg_id);
            print_debug_message("<DIAGS> : entity_type = %d\n", d.header->entity_type);
        }
        if (check_hlrerase_ug(p.block, v, s, p.first, p.end) == 1) return;
    }
}

// The view made in NX: prepared, imported (a section view is placed by its preparation), then
// its hidden-line, erase and visual-attribute steps. False when it was not made (nothing to
// import or to erase in); *last the last step's result.
bool create_view(const View_Pass& p, int v, int* last)
{
    *last = process_entity(p.part_name, p.slots, p.num_ents, v, p.scale, p.transform);
    if (*last != 0) return false;
    const GCO_View* view = static_cast<const GCO_View*>(p.slots[v].entity);
    if (view->view_type == GCO_VIEW_TYPE_SECTION)
        ++nx_write_run.member_view_count;
    else if ((*last = import_view_to_drawing_ug(p.slots, p.num_ents, v)) != 0)
        return false;
    if (!p.skip_hlr) apply_hlrerase(p, v);
    for (int i = p.first; i < p.end; ++i)
        if (written_model_entity(p.slots[i])) erase_ent_in_view_ug(p.block, v, i, p.first);
    for (int i = p.first; i < p.end + p.extra; ++i)
        if (written_model_entity(p.slots[i]))
            *last = wr_visattr_ug(static_cast<tag_t>(p.slots[i].tg_id), p.slots,
                                  p.num_ents + p.extra, i, v);
    return true;
}

// The view's entities made dependent on current_view_name (and, on a sheet, moved by the view's
// placement); the last visual-attribute result.
int own_entities(const View_Pass& p, int v, int drawing, int from, int to, bool extra, int last)
{
    const GCO_View* view = static_cast<const GCO_View*>(p.slots[v].entity);
    const std::string& name = nx_write_run.current_view_name;
    const int count = extra ? p.num_ents + p.extra : p.num_ents;
    for (int i = from; i < to; ++i) {
        const GCO_Data& s = p.slots[i];
        if (!live(s) || s.header->realm != GCO_REALM_VIEW || s.header->realm_id != view->number ||
            s.tg_id <= 0)
            continue;
        const tag_t tag = static_cast<tag_t>(s.tg_id);
        const int status = uc6402(name.c_str(), tag);
        if (status != 0) {
            print_error_message(extra ? "Error %d converting Extra entity %d, UG tag %d to view "
                                        "dependent\n"
                                      : "Error %d converting gco entity %d, UG tag %d to view "
                                        "dependent\n",
                                status, i, s.tg_id);
            run_status.write_status = RUN_STATUS_FAILED;
        } else {
            if (kwl_debug()) {
                if (extra)
                    print_debug_message("Extra gco entity %d moved to view %s\n", i, name.c_str());
                else
                    print_debug_message("gco entity %d, UG tag %d, moved to view %s\n", i, s.tg_id,
                                        name.c_str());
            }
            if (drawing >= 0) move_view_entity_to_sheet_ug(p.block, i, v, drawing);
        }
        const int target = status == 0 && drawing >= 0 ? drawing : v;
        last = wr_visattr_ug(tag, p.slots, count, i, target);
    }
    return last;
}

// One view: its result, the last step's (0 when it is left out).
int process_view(const View_Pass& p, int v)
{
    const GCO_Data& s = p.slots[v];
    const GCO_View* view = static_cast<const GCO_View*>(s.entity);
    if (kwl_debug())
        print_debug_message("<INFO> View id %d, name = '%s', visible = %c\n", v,
                            view->name != nullptr ? view->name : "", s.header->visible);
    if (s.header->visible != 'y' && !all_views()) return 0;
    int drawing = -1, last = 0;
    if (model_invisible(p, v) == 1) {
        for (int i = p.first; i < p.end && drawing < 0; ++i)
            if (p.slots[i].header != nullptr && p.slots[i].he_id == view->drawing_id) drawing = i;
        const GCO_Drawing* d =
            drawing < 0 ? nullptr : static_cast<const GCO_Drawing*>(p.slots[drawing].entity);
        if (d == nullptr || p.slots[drawing].header->entity_type != GCO_DRAWING ||
            d->name == nullptr) {
            // No sheet view to receive the view's entities: they keep their model placement.
            print_error_message("Error in finding drawing for view - %d\n", v);
            run_status.write_status = RUN_STATUS_FAILED;
            return -1;
        }
        nx_write_run.current_view_name = d->name;
        to_upper(nx_write_run.current_view_name);
        nx_write_run.current_view_name += NX_SHEET_VIEW_SUFFIX;
    } else if (!create_view(p, v, &last)) {
        return last; // the view was not made: its entities keep their model placement
    }
    last = own_entities(p, v, drawing, p.first, p.end, false, last);
    return own_entities(p, v, drawing, p.num_ents, p.num_ents + p.extra, true, last);
}

} // namespace

int process_drawing_views_ug(const char* part_name, int first_id, int end_id, int extra,
                             double scale, const double transform[12], GCO_Block* block)
{
    if (block == nullptr || block->gco_data == nullptr) return 0;
    View_Pass p{part_name,
                block,
                block->gco_data,
                block->num_ents,
                std::max(first_id, 0),
                std::min(end_id, block->num_ents),
                0,
                scale,
                transform,
                no_set_view_hlr()};
    // The extra slots lie after num_ents: never more than the block holds.
    p.extra = std::clamp(extra, 0, std::max(block->max_ents - block->num_ents, 0));
    nx_write_run.member_view_count = 0;
    int last = 0;
    for (int v = p.first; v < p.end; ++v) {
        if (last != 0) ++nx_write_run.error_count; // the previous view's failure, counted first
        last = 0;
        if (nx_write_run.error_count >= nx_write_settings.max_nerr) return 0;
        const GCO_Data& s = p.slots[v];
        if (s.he_id < 0 || s.header == nullptr || s.header->entity_type != GCO_VIEW) continue;
        last = process_view(p, v);
    }
    if (last != 0) ++nx_write_run.error_count; // the last view's failure counts too
    return 0;
}
