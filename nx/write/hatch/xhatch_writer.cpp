// The cross hatch writer: where the hatch goes (model, drawing, view), its boundary curves, the
// crosshatch preferences and the crosshatch itself, checked against the hatch's own lines; every
// failure on the way ends in the assorted parts fallback.
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

#include "gco/attributes/colour_attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/drafting/slot_records.h"
#include "nx/write/entities/entity_common.h"
#include "nx/write/hatch/xhatch.h"
#include "nx/write/hatch/xhatch_steps.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/drawing_of_entity.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bridge/bridge_settings.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_crosshatch.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The hatch tolerance NX takes when the hatch carries none: 0.001 mm in model units.
constexpr double DEFAULT_HATCH_TOLERANCE_MM = 0.001;
// Views whose names begin so hold section hatching NX makes itself.
constexpr const char* SECTION_VIEW_PREFIX = "SX@";
constexpr const char* SHEET_VIEW_SUFFIX = "@0";
constexpr int TAGS_PER_TRACE_LINE = 5;

// The NX material of the hatch types NX has no own number for; any other type is general use.
struct Material_Row {
    int hatch_type;
    int material;
};
constexpr int NX_MATERIAL_GENERAL = 1;
constexpr Material_Row MATERIALS[] = {
    {11, 4},  // aluminium 2
    {12, 7},  // brick
    {13, 8},  // herringbone
    {14, 7},  // hexagon
    {15, 10}, // ply
    {16, 7},  // soil
};

// Where the hatch goes.
enum Placement : int {
    PLACED = 0,
    PLACE_SKIPPED = 1, // a section view's hatch: nothing is made
    PLACE_FAILED = -1, // the fallback makes it
};

bool dim_diags()
{
    return nx_write_settings.dim_diags == NX_DIM_DIAGS_ON;
}

// The view slot of the given number; -1 when there is none.
int view_slot_of_number(GCO_Data* slots, int num_ents, int number)
{
    for (int k = 0; k < num_ents; ++k)
        if (const auto* v = slot_record<GCO_View>(slots, num_ents, k, GCO_VIEW))
            if (v->number == number) return k;
    return -1;
}

// The drawing's own sheet view, asked by its name; NULL_TAG after the error lines.
tag_t sheet_view_of(const GCO_Drawing* d)
{
    std::string name = d->name != nullptr ? d->name : "";
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    name += SHEET_VIEW_SUFFIX;
    tag_t view = NULL_TAG;
    const int status = UF_VIEW_ask_tag_of_view_name(name.c_str(), &view);
    if (status != 0) {
        print_error_message("Error in getting view tag for drawing view %s\n", name.c_str());
        print_error_message("Error code %d, %s\n", status,
                            nx_entity_fail_text_short(status).c_str());
        return NULL_TAG;
    }
    if (dim_diags())
        print_debug_message("<DIM_INFO> - cross hatching creation in dwg view '%s'\n",
                            name.c_str());
    return view;
}

// A drawing hatch: its drawing opened; a negative tolerance names its view, else (or when that
// view is not there) the drawing's sheet view.
Placement place_on_drawing(Xhatch_Run& r)
{
    if (open_drawing_of_entity_ug(r.slots, r.num_ents, r.id, &r.drawing) != 0 || r.drawing < 0)
        return PLACE_FAILED;
    const int number = r.x->tolerance < 0 ? static_cast<int>(-r.x->tolerance) : 0;
    const int view = r.x->tolerance < 0 ? view_slot_of_number(r.slots, r.num_ents, number) : -1;
    if (view >= 0) {
        r.view = static_cast<tag_t>(r.slots[view].tg_id);
        if (dim_diags()) {
            const auto* v = static_cast<const GCO_View*>(r.slots[view].entity);
            print_debug_message("<DIM_INFO> - cross hatching creation in view %s\n",
                                v->name != nullptr ? v->name : "");
        }
    } else {
        r.view = sheet_view_of(static_cast<const GCO_Drawing*>(r.slots[r.drawing].entity));
    }
    if (dim_diags())
        print_debug_message("<DIM_INFO> - cross hatching view picture = %d, tag = %d\n", number,
                            static_cast<int>(r.view));
    return PLACED;
}

Placement place_in_view(Xhatch_Run& r)
{
    std::string name;
    if (find_xhatch_view_ug(r.slots, r.num_ents, r.id, &r.drawing, &r.view, &name) != 0)
        return PLACE_FAILED;
    if (name.rfind(SECTION_VIEW_PREFIX, 0) == 0) {
        if (dim_diags())
            print_debug_message("<DIM_INFO> - cross hatching creation in view %s ignored\n",
                                name.c_str());
        return PLACE_SKIPPED;
    }
    return PLACED;
}

// A model hatch is made in the modelling display state; a drawing hatch's graphics are moved by
// the drawing's corner.
Placement prepare_state(Xhatch_Run& r)
{
    if (r.drawing >= 0) {
        const auto* d = static_cast<const GCO_Drawing*>(r.slots[r.drawing].entity);
        r.offset[0] = d->extents.min_extent.x;
        r.offset[1] = d->extents.min_extent.y;
        return PLACED;
    }
    tag_t work_view = NULL_TAG;
    UF_VIEW_ask_work_view(&work_view);
    if (xhatch_debug())
        print_debug_message("<DIM_INFO> - Current work view tag = %d\n",
                            static_cast<int>(work_view));
    if (r.x->ngraphics <= 0 && r.x->nents <= 0) return PLACED;
    const int status = UF_DRAW_set_display_state(NX_DISPLAY_STATE_MODELLING);
    if (status == 0) return PLACED;
    print_error_message("Error %d setting modelling state\n", status);
    return PLACE_FAILED;
}

Placement place_hatch(Xhatch_Run& r)
{
    const char realm = r.slots[r.id].header->realm;
    Placement p = PLACED;
    if (realm == GCO_REALM_DRAWING)
        p = place_on_drawing(r);
    else if (realm != GCO_REALM_MODEL)
        p = place_in_view(r);
    return p == PLACED ? prepare_state(r) : p;
}

// The boundary curves from graphics or entities; -1 when there are none or they cannot be used.
int gather_boundary(Xhatch_Run& r)
{
    int status = -1;
    if (r.x->ngraphics > 0)
        status = xhatch_graphics_boundary(r);
    else if (r.x->nents > 0)
        status = xhatch_entity_boundary(r);
    else
        print_error_message("Error No boundary geometry for Cross Hatching %d\n", r.id);
    if (status != 0) return -1;
    long total = 0;
    bool all_tagged = !r.curves.empty();
    for (int n : r.counts) total += n;
    for (tag_t t : r.curves) all_tagged = all_tagged && t != NULL_TAG;
    // NX reads as many curves as the counts add up to: they must be exactly the list.
    if (!all_tagged || total != static_cast<long>(r.curves.size()) || r.counts.empty()) {
        print_error_message("Error Cannot set UG tags for Cross Hatching %d\n", r.id);
        return -1;
    }
    return 0;
}

// The crosshatch preferences from the hatch: material, colour, thin lines, angle, distance and
// tolerance.
int set_hatch_preferences(const Xhatch_Run& r)
{
    int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr[NX_DRF_REAL_PREFERENCES] = {};
    char radius[NX_DRF_SYMBOL_BUFSIZE] = {}, diameter[NX_DRF_SYMBOL_BUFSIZE] = {};
    int status = UF_DRF_ask_preferences(mpi, mpr, radius, diameter);
    if (status != 0) return status;
    mpi[DRF_I_CROSSHATCH_MATERIAL] = xhatch_material(r.x->hatch_type);
    if (r.has_colour) mpi[DRF_I_CROSSHATCH_COLOUR] = r.colour;
    mpi[DRF_I_CROSSHATCH_DENSITY] = DRF_DENSITY_THIN;
    mpr[DRF_R_CROSSHATCH_ANGLE] = r.x->angle * 180.0 / std::numbers::pi;
    mpr[DRF_R_CROSSHATCH_DISTANCE] = r.x->offset;
    mpr[DRF_R_CROSSHATCH_TOLERANCE] =
        r.x->tolerance > 0 ? r.x->tolerance : model_tolerance(DEFAULT_HATCH_TOLERANCE_MM);
    return UF_DRF_set_preferences(mpi, mpr, radius, diameter);
}

void trace_tags(const Xhatch_Run& r)
{
    print_debug_message("<DIM_INFO> - Line tags for Xhatch creation :-\n");
    const size_t n = r.curves.size();
    for (size_t k = 0; k < n; ++k) {
        const bool line_end = (k + 1) % TAGS_PER_TRACE_LINE == 0 || k + 1 == n;
        print_error_message("%d%c", static_cast<int>(r.curves[k]), line_end ? '\n' : ' ');
    }
}

// The crosshatch made, compared with the hatch lines and kept or deleted. 0 with *tag, or the
// status that sends the hatch to the fallback.
int create_crosshatch(Xhatch_Run& r, tag_t* tag)
{
    int status = set_hatch_preferences(r);
    if (status != 0) return status;
    if (xhatch_debug()) trace_tags(r);
    tag_t hatch = NULL_TAG;
    status = UF_DRF_create_crosshatch(static_cast<int>(r.counts.size()), r.counts.data(),
                                      r.curves.data(), r.view, &hatch);
    if (status != 0 || hatch == NULL_TAG) return status != 0 ? status : -1;
    if (r.x->nlines > 0) {
        if (xhatch_debug()) {
            int type = 0, subtype = 0;
            UF_OBJ_ask_type_and_subtype(hatch, &type, &subtype);
            print_debug_message("<DIM_INFO> - Xhatch id %d type %d, stype %d\n",
                                static_cast<int>(hatch), type, subtype);
        }
        if (check_xhatch_lines_ug(r.slots, r.num_ents, r.id, hatch) != 0) {
            if (xhatch_debug())
                print_debug_message("<DIM_INFO> - deleting incorrect crosshatch %d\n",
                                    static_cast<int>(hatch));
            UF_OBJ_delete_object(hatch);
            return -1;
        }
    }
    *tag = hatch;
    return 0;
}

// A model crosshatch belongs to no view, and the part goes back to its drawing state.
void finish_model_hatch(tag_t tag)
{
    int status = uc6401("", tag);
    if (status != 0)
        print_error_message("Error %d removing view dependency from UG entity %d \n", status,
                            static_cast<int>(tag));
    status = UF_DRAW_set_display_state(NX_DISPLAY_STATE_DRAWING);
    if (status != 0) print_error_message("Error %d setting drawing state\n", status);
}

int fallback(const Xhatch_Run& r, int status, tag_t* tag)
{
    if (status != 0 && status != -1)
        print_error_message("Error %d Creating UG Cross Hatching %d - %s\n", status, r.id,
                            nx_entity_fail_text_short(status).c_str());
    if (xhatch_debug()) {
        for (size_t b = 0; b < r.counts.size(); ++b)
            print_debug_message("<DIM_INFO> - boundary %d has %d curves\n", static_cast<int>(b),
                                r.counts[b]);
        if (!r.curves.empty()) trace_tags(r);
        print_debug_message("<DIM_INFO> - Attempting non assoc xhatch creation\n");
        print_debug_message("<DIM_INFO> -   drawing gco id = %d\n", r.drawing);
    }
    print_debug_message("<DIM_INFO> - <NON ASSOC> - Creating xhatch as 'Assorted Parts "
                        "Dimension'\n");
    return wr_xhatch_assorted_parts_ug(r.slots, r.num_ents, r.id, r.drawing, tag);
}

void read_colour(Xhatch_Run& r)
{
    int kind = 0, value = 0;
    if (get_colour_attribute(r.slots, r.id, &kind, &value) != 0) return;
    r.has_colour = true;
    map_catia_colour(kind, value, &r.colour);
}

// Steps of the associative path after the placement; 0 with *tag or the fallback's status.
int associative_hatch(Xhatch_Run& r, tag_t* tag)
{
    if (gather_boundary(r) != 0) return -1;
    if (r.x->hatch_type == HATCH_UNDEFINED) {
        *tag = r.curves.front();
        return 0;
    }
    const int status = create_crosshatch(r, tag);
    if (status == 0 && r.drawing < 0) finish_model_hatch(*tag);
    return status;
}

} // namespace

bool xhatch_debug()
{
    return nx_write_environment.debug;
}

int xhatch_material(int hatch_type)
{
    if (hatch_type == HATCH_UNDEFINED) return 0;
    for (const Material_Row& row : MATERIALS)
        if (row.hatch_type == hatch_type) return row.material;
    // The first materials are NX's under the same numbers.
    if (hatch_type >= HATCH_IRON && hatch_type <= NX_CROSSHATCH_MATERIAL_MAX) return hatch_type;
    return NX_MATERIAL_GENERAL;
}

int wr_xhatch_ug(GCO_Data* slots, int num_ents, int id, tag_t* tag)
{
    if (tag == nullptr) return -1;
    *tag = NULL_TAG;
    Xhatch_Run r;
    r.x = slot_record<GCO_Xhatch>(slots, num_ents, id, GCO_XHATCH);
    if (r.x == nullptr) {
        print_error_message("Error - gco id %d is no cross hatch\n", id);
        run_status.write_status = RUN_STATUS_FAILED;
        return -1;
    }
    r.slots = slots;
    r.num_ents = num_ents;
    r.id = id;
    if (dim_diags() || xhatch_debug()) print_xhatch(r.x);
    read_colour(r);
    const Placement p = place_hatch(r);
    if (p == PLACE_SKIPPED) return 0;
    const int status = p == PLACED ? associative_hatch(r, tag) : -1;
    if (status == 0 && *tag != NULL_TAG) return 0;
    *tag = NULL_TAG;
    return fallback(r, status, tag);
}
