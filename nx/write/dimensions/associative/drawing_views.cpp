/*
 * Links the member views that NX holds on a drawing to the neutral views in the slot block, by
 * name. The neutral views are collected once with their names in NX form; each NX name is then cut
 * at its last underscore and looked up among them. The result is an allocated array, indexed by
 * NX's view order, that holds gco ids. The drawing's slot must already carry its NX tag, since the
 * views are asked for by that tag. A separate strict test tells whether a point lies inside a
 * view's extents.
 */
#include "nx/write/dimensions/associative/drawing_views.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "gco/store/records.h"
#include "nx/write/drafting/slot_records.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "runtime/messages.h"

namespace {

// NX member views are named "<view>_D@<n>": what follows the last '_' is NX's, not the view's.
constexpr char MEMBER_NAME_CUT = '_';

bool kwl_debug()
{
    return nx_write_environment.debug;
}

// Cuts at the last underscore, so underscores in the view's own name survive: "FRONT_A_D@12" gives
// "FRONT_A". A name without an underscore is kept whole.
std::string match_name_of(const char* nx_name)
{
    std::string name(nx_name);
    const std::size_t cut = name.rfind(MEMBER_NAME_CUT);
    if (cut != std::string::npos) name.erase(cut);
    return name;
}

// The neutral view's name as the views writer gave it to NX: cleaned and in capitals.
std::string nx_form_of(const GCO_View& view)
{
    // A view without a name takes part with an empty string, because a std::string must not be
    // built from a null pointer.
    std::string name(view.name != nullptr ? view.name : "");
    sanitise_part_name(name);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char outside ASCII can have.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

void print_match(int index, tag_t nx_view, int id, const GCO_Data& slot, const GCO_View& view)
{
    print_debug_message("View %d, id %d, gco id %d, name '%s', number = %d\n", index,
                        static_cast<int>(nx_view), id, view.name != nullptr ? view.name : "",
                        view.number);
    print_debug_message("View Extents (%f, %f)  (%f, %f)\n", view.extents.min_extent.x,
                        view.extents.min_extent.y, view.extents.max_extent.x,
                        view.extents.max_extent.y);
    print_debug_message("View Tag = %d\n", slot.tg_id);
}

// A neutral view of the block and its NX form, collected once a map: the block is scanned once,
// not once a member view.
struct View_Slot {
    int id = -1;
    // Points into the slot block and owns nothing, so a View_Slot must not outlive the records it
    // was collected from.
    const GCO_View* view = nullptr;
    std::string nx_form;
};

// Slots are taken in ascending id order, which makes the lowest gco id win when two views share a
// name.
std::vector<View_Slot> view_slots(GCO_Data* slots, int count)
{
    std::vector<View_Slot> found;
    for (int id = 0; id < count; ++id) {
        const auto* view = slot_record<GCO_View>(slots, count, id, GCO_VIEW);
        if (view != nullptr) found.push_back(View_Slot{id, view, nx_form_of(*view)});
    }
    return found;
}

// The gco id of the first neutral view whose NX form is the match name; VIEW_MAP_NONE for none.
int neutral_view_of(GCO_Data* slots, const std::vector<View_Slot>& views, int index, tag_t nx_view,
                    const std::string& match)
{
    for (const View_Slot& v : views) {
        if (kwl_debug())
            print_debug_message(
                "View found at gco id %d, name = '%s', number = %d, mod_name = '%s'\n", v.id,
                v.view->name != nullptr ? v.view->name : "", v.view->number, v.nx_form.c_str());
        // The comparison is exact and case-sensitive. Only the neutral name has been put in
        // capitals; the NX name is used as NX returns it.
        if (v.nx_form != match) continue;
        if (kwl_debug()) print_match(index, nx_view, v.id, slots[v.id], *v.view);
        return v.id;
    }
    return VIEW_MAP_NONE;
}

// The entry of one NX member view; the status of reading its name.
int map_entry(GCO_Data* slots, const std::vector<View_Slot>& views, int index, tag_t nx_view,
              int* entry)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    const int status = report_uf_failure("UF_OBJ_ask_name", UF_OBJ_ask_name(nx_view, name));
    // After a failed read the buffer is emptied, so the lookup does not run on leftover
    // characters. The entry is still filled and the failing status returned.
    if (status != 0) name[0] = '\0';
    const std::string match = match_name_of(name);
    if (kwl_debug()) {
        print_debug_message("View %d, name '%s'\n", index, name);
        print_debug_message("View %d, truncated name '%s'\n", index, match.c_str());
    }
    *entry = neutral_view_of(slots, views, index, nx_view, match);
    return status;
}

} // namespace

int map_drawing_views_ug(GCO_Data* slots, int count, int drawing, int** view_map, int* view_count)
{
    if (view_map == nullptr || view_count == nullptr) return -1;
    *view_map = nullptr;
    *view_count = 0;
    // Checks the index and the record type together; the direct uses of slots[drawing] below rely
    // on it.
    const auto* d = slot_record<GCO_Drawing>(slots, count, drawing, GCO_DRAWING);
    if (d == nullptr) return -1;
    const tag_t tag = static_cast<tag_t>(slots[drawing].tg_id);
    int nx_count = 0;
    // This count is only printed for comparison with the neutral one; the mapping does not use it.
    if (uc6498(d->name != nullptr ? d->name : "", &nx_count) == 0 && kwl_debug())
        print_debug_message("Drawing has %d views (uc6498), %d view (gco)\n", nx_count,
                            d->view_count);
    int listed = 0;
    report_uf_failure("UF_DRAW_ask_num_views", UF_DRAW_ask_num_views(tag, &listed));
    tag_t* views = nullptr;
    // Sets both the array and the count that the loop below runs over, replacing the count asked
    // for before.
    int status = report_uf_failure("UF_DRAW_ask_views", UF_DRAW_ask_views(tag, &listed, &views));
    if (status != 0) {
        print_error_message("<ERROR> - Unable to get views for drawing tg_id = %d\n",
                            slots[drawing].tg_id);
        // The earlier query may have left a count above 0. Clearing it sends a failed call into
        // the early return with a null map.
        listed = 0;
    }
    if (listed <= 0 || views == nullptr) {
        // The array comes from NX and must go back through UF_free, on this path as on the others.
        // A drawing without views returns here with status 0 and a null map.
        UF_free(views);
        return status;
    }
    int* map = static_cast<int*>(std::malloc(sizeof(int) * static_cast<std::size_t>(listed)));
    if (map == nullptr) {
        UF_free(views);
        return -1;
    }
    const std::vector<View_Slot> neutral = view_slots(slots, count);
    // Every entry is written, VIEW_MAP_NONE included, before the map is handed out, so the caller
    // finds no uninitialised values. The status is replaced on each pass and ends as that of the
    // last view.
    for (int i = 0; i < listed; ++i) status = map_entry(slots, neutral, i, views[i], &map[i]);
    UF_free(views);
    *view_map = map;
    *view_count = listed;
    return status;
}

// With extents (0, 0) to (100, 50), the point (99.9, 20) is inside and (100, 20) is not. A point
// on the shared border of two adjoining views therefore belongs to neither.
bool is_point_in_view(const GCO_View& view, double x, double y)
{
    return view.extents.min_extent.x < x && x < view.extents.max_extent.x &&
           view.extents.min_extent.y < y && y < view.extents.max_extent.y;
}
