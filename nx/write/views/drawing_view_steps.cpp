/*
 * Holds the small lookups, debug listings and switches that the drawing and section view writers
 * call. The layer flags are asked for one layer at a time through check_layer_visibility and
 * returned as one array, while the listing is a by-product for KWL_DEBUG. The switches read the
 * global settings afresh at each call, so nothing is cached here.
 */
#include "nx/write/views/drawing_view_steps.h"

#include "gco/drafting/drafting_visibility.h"
#include "gco/store/records.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_failure_text.h"
#include "nx/write/views/view_erase.h"
#include "runtime/messages.h"

#include <cctype>

namespace {

// The numbers of one listing, a line break after every tenth of the whole count.
struct Listing {
    std::string text;
    int count = 0;

    void add(int number)
    {
        text += ' ';
        text += std::to_string(number);
        if (++count % 10 == 0) text += "\n    ";
    }
};

} // namespace

int find_view_drawing(const GCO_Data* slots, int from, int to, int he_id)
{
    // A slot needs a header of drawing type as well as the he_id, so another kind of entity with
    // the same number is passed over; the first match wins.
    for (int i = from; i < to; ++i)
        if (slots[i].header != nullptr && slots[i].header->entity_type == GCO_DRAWING &&
            slots[i].he_id == he_id)
            return i;
    return -1;
}

void print_view_error_code(int status)
{
    print_error_message("Error code %d, %s\n", status, nx_fail_text_or_unknown(status).c_str());
}

void layer_flags_of(GCO_Data* slots, int id, const char* heading, const std::string& name,
                    int flags[NX_LAYER_MAX])
{
    // Layer NX_LAYER_MIN lands in flags[0]; an answer other than 1 counts as hidden.
    for (int layer = NX_LAYER_MIN; layer <= NX_LAYER_MAX; ++layer)
        flags[layer - NX_LAYER_MIN] = check_layer_visibility(slots, id, layer) == 1 ? 1 : 0;
    if (!kwl_debug()) return;
    Listing listing;
    for (int layer = NX_LAYER_MIN; layer <= NX_LAYER_MAX; ++layer)
        if (flags[layer - NX_LAYER_MIN] == 1) listing.add(layer);
    const std::string layers = listing.text;
    // The text is emptied but the count runs on: after 13 layers the first break among the types
    // follows the seventh one.
    listing.text.clear();
    for (int type = 0; type < GCO_ENTITY_TYPE_LISTED; ++type)
        if (is_ent_type_erased_in_view(slots, id, type) == 0) listing.add(type);
    print_debug_message("<DIAGS> - %s is '%s'\n", heading, name.c_str());
    print_debug_message("<DIAGS> - visible layers are :-\n    %s\n", layers.c_str());
    print_debug_message("<DIAGS> - visible ent types are :-\n    %s\n", listing.text.c_str());
}

bool kwl_debug()
{
    return nx_write_environment.debug;
}

bool dim_diags_on()
{
    return nx_write_settings.dim_diags != 0;
}

bool routine_trace_on()
{
    return nx_write_settings.dev_debug != 0;
}

bool no_set_view_hlr()
{
    return nx_write_settings.qex != 0 && nx_write_environment.no_set_view_hlr;
}

void to_upper(std::string& text)
{
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}
