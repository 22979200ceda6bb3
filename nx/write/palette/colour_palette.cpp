/*
 * Plans a new palette in memory from the slots' distinct RGB colours, writes it to the NX work
 * part, then turns the slots' colour attributes into NX numbers. The colour table is sorted by use
 * before palette rows are claimed, because the first colour to reach a row fixes its values. All
 * nearest-entry questions of the planning come before the first change to the palette, so they are
 * answered from the palette as it was. The conversion has to run last, since it looks each colour
 * up again in the palette just set.
 */
#include "nx/write/palette/colour_palette.h"

#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/slot_attributes.h"
#include "gco/store/records.h"
#include "nx/write/prep/nx_model_prep.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

constexpr double RGB_SCALE = 255.0;
// Marks a row that no colour has reached yet.
constexpr double RGB_UNSET = -1.0;
constexpr const char* NO_NX_MESSAGE = "Unable to obtain error message";

struct Distinct_Colour {
    int32_t packed = 0;
    int uses = 0;
    int nx_colour = 0; // 0 until found
    double rgb[3] = {0, 0, 0};
};

struct Palette_Row {
    char name[NX_PALETTE_NAME_MAX + 1] = {};
    bool used = false;
    double rgb[3] = {RGB_UNSET, RGB_UNSET, RGB_UNSET};
};

using Palette = std::vector<Palette_Row>; // indexed by NX colour number, 0 unused

// Collection and conversion share this test; the conversion also skips faces, so a face's colour
// can claim a palette entry while its own attribute stays as it is.
bool counted(const GCO_Data& s)
{
    return s.he_id >= 0 && entity_passes_masks(&s) != 0;
}

// Step 1: the distinct packed colours in order of first use, with their use counts.
std::vector<Distinct_Colour> collect_colours(GCO_Data* slots, int count)
{
    std::vector<Distinct_Colour> table;
    std::unordered_map<int32_t, size_t> row_of;
    for (int i = 0; i < count; ++i) {
        int kind = 0, value = 0;
        if (!counted(slots[i]) || get_colour_attribute(slots, i, &kind, &value) != 0 ||
            kind != NX_COLOUR_KIND_RGB)
            continue;
        // table.size() is the index the new row will get, so it must be read before the push.
        // Values 7, 9, 7 give row 0 with two uses and row 1 with one.
        const auto [at, added] = row_of.emplace(value, table.size());
        if (added)
            table.push_back({value, 1, 0, {0, 0, 0}});
        else
            ++table[at->second].uses;
    }
    return table;
}

// Step 2: each position takes any later row used more often, in turn.
void sort_by_uses(std::vector<Distinct_Colour>& table)
{
    // Equal counts can change their order: A, B, C with 1, 1, 2 uses become C, B, A. A library
    // sort could order ties differently and so change which colour keeps a shared entry.
    for (size_t i = 0; i < table.size(); ++i)
        for (size_t k = i + 1; k < table.size(); ++k)
            if (table[k].uses > table[i].uses) std::swap(table[i], table[k]);
}

// An entry's name, cut to what the entry holds: an NX name and "#" (number below 0), or a shared
// entry's name and a number.
void name_entry(Palette_Row& p, const char* base, int number)
{
    // "Red" with -1 gives "Red#", and "Red#" with 2 gives "Red#2". A base that fills the buffer
    // loses the "#" or the number, so cut names may coincide.
    const int n = number < 0 ? std::snprintf(p.name, sizeof p.name, "%s#", base)
                             : std::snprintf(p.name, sizeof p.name, "%s%d", base, number);
    if (n < 0) p.name[0] = '\0';
}

const char* nx_message(int status, char* buffer)
{
    // The result may point into the caller's buffer, so it is valid only as long as that buffer.
    return UF_get_fail_message(status, buffer) == 0 ? buffer : NO_NX_MESSAGE;
}

void print_table_head(size_t rows)
{
    print_info_message("No. of Colour Codes Present in ZID = %d\n", static_cast<int>(rows));
    print_info_message("Max No of UG colours = %d\n\n", NX_COLOR_MAX);
    print_info_message("Colour Codes Present in ZID\n");
    print_info_message("---------------------------\n");
    print_info_message("Colour Code   Times Used   Red  Green  Blue  UG Colour  Name\n");
    print_info_message("===========   ==========   ===  =====  ====  =========  ====\n");
}

// Step 5 for one row: its nearest entry, whose name (with "#") the palette row takes, and whose
// values the first row to reach it decides.
void find_nearest_entry(Distinct_Colour& c, int row_number, Palette& palette, bool print)
{
    int32_t rgb[3];
    unpack_rgb(c.packed, rgb);
    // NX takes components as fractions: 255 becomes 1.0 and 51 becomes 0.2.
    for (int j = 0; j < 3; ++j) c.rgb[j] = rgb[j] / RGB_SCALE;
    if (print)
        print_info_message("%11d   %10d   %3d  %5d  %4d", c.packed, c.uses, rgb[0], rgb[1], rgb[2]);
    char message[UF_UI_MAX_STRING_BUFSIZE];
    int nearest = 0;
    int status =
        UF_DISP_ask_closest_color(NX_COLOR_MODEL_RGB, c.rgb, NX_COLOR_MATCH_RGB_DISTANCE, &nearest);
    // The range test also protects the index into palette below. A colour that fails here keeps
    // nx_colour 0 and give_free_entries passes over it.
    if (status != 0 || nearest < NX_COLOR_MIN || nearest > NX_COLOR_MAX) {
        print_error_message("Error %d Asking Closest Colour %d - %s\n", status, row_number,
                            nx_message(status, message));
        return;
    }
    char* name = nullptr;
    status = UF_DISP_ask_color(nearest, NX_COLOR_MODEL_RGB, &name, nullptr);
    if (status != 0) {
        print_error_message("Error %d Asking Colour %d - %s\n", status, row_number,
                            nx_message(status, message));
        return;
    }
    c.nx_colour = nearest;
    Palette_Row& p = palette[nearest];
    name_entry(p, name != nullptr ? name : "", -1);
    p.used = true;
    // Red alone is tested because the three components are set together. Later colours on this row
    // leave the values of the most used one.
    if (p.rgb[0] == RGB_UNSET)
        for (int j = 0; j < 3; ++j) p.rgb[j] = c.rgb[j];
    if (print)
        print_info_message("  %9d  %s RGB %f %f %f\n", nearest, name != nullptr ? name : "",
                           c.rgb[0], c.rgb[1], c.rgb[2]);
    UF_free(name);
}

int lowest_unused(const Palette& palette)
{
    for (int n = NX_COLOR_MIN; n <= NX_COLOR_MAX; ++n)
        if (!palette[n].used) return n;
    return 0;
}

// Step 7: later colours on an entry already taken move to free entries, named after the shared
// entry and their count, until some entry has more sharers than the palette had free entries.
void give_free_entries(std::vector<Distinct_Colour>& table, Palette& palette)
{
    // Counted once and not lowered as entries are handed out; it is the limit for each shared
    // entry's sharers.
    int free_entries = 0;
    for (int n = NX_COLOR_MIN; n <= NX_COLOR_MAX; ++n)
        if (!palette[n].used) ++free_entries;
    if (free_entries == 0) return;
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].nx_colour == 0) continue;
        int sharers = 0;
        for (size_t k = i + 1; k < table.size(); ++k) {
            if (table[k].nx_colour != table[i].nx_colour) continue;
            // Ends the whole step, not just this group. With 2 free entries and 4 colours on one
            // entry, sharers 1 and 2 move and the third stops everything, leaving later groups
            // shared.
            if (++sharers > free_entries) return;
            const int entry = lowest_unused(palette);
            // Earlier groups may have used up the free entries; this colour then stays on the
            // shared one.
            if (entry == 0) continue;
            Palette_Row& p = palette[entry];
            p.used = true;
            name_entry(p, palette[table[i].nx_colour].name, sharers);
            for (int j = 0; j < 3; ++j) p.rgb[j] = table[k].rgb[j];
            // A moved colour is alone on its new entry, so it finds no sharers when i reaches it.
            table[k].nx_colour = entry;
        }
    }
}

// Steps 8 to 10: every used entry set in number order.
void set_used_entries(const Palette& palette, bool print)
{
    if (print) {
        print_info_message("Modifications to UG Colour Palette\n");
        print_info_message("----------------------------------\n");
        print_info_message("UG Colour   Red        Green      Blue       Name\n");
        print_info_message("=========   ========   ========   ========   ==============\n");
    }
    char message[UF_UI_MAX_STRING_BUFSIZE];
    for (int n = NX_COLOR_MIN; n <= NX_COLOR_MAX; ++n) {
        const Palette_Row& p = palette[n];
        if (!p.used) continue;
        if (print)
            print_info_message("%9d   %8.5f   %8.5f   %8.5f %s\n", n, p.rgb[0], p.rgb[1], p.rgb[2],
                               p.name);
        // A refused entry is reported and the remaining ones are still set.
        const int status = UF_DISP_set_color(n, NX_COLOR_MODEL_RGB, p.name, p.rgb);
        if (status != 0)
            print_error_message("Error %d Setting Colour %d - %s\n", status, n,
                                nx_message(status, message));
    }
    if (print) print_info_message("----------------------------------\n");
}

} // namespace

int set_colour_palette_ug(GCO_Data* slots, int count)
{
    if (slots == nullptr || count <= 0) return 0;
    std::vector<Distinct_Colour> table = collect_colours(slots, count);
    sort_by_uses(table);
    // Rows are indexed directly by NX number, so the size must be greater than NX_COLOR_MAX.
    Palette palette(NX_COLOR_COUNT);
    const bool print = nx_write_environment.print_colours && !table.empty();
    if (print) print_table_head(table.size());
    for (size_t i = 0; i < table.size(); ++i)
        find_nearest_entry(table[i], static_cast<int>(i) + 1, palette, print);
    if (print) print_info_message("---------------------------\n");
    // Needs every colour's nearest entry first, or an entry still to be claimed would look free.
    give_free_entries(table, palette);
    if (!table.empty()) set_used_entries(palette, print);
    // Runs even with an empty table, since attributes of other kinds still need NX numbers.
    return convert_colour_attributes(slots, count);
}

int convert_colour_attributes(GCO_Data* slots, int count)
{
    // The palette stays as it is while the attributes are rewritten: each true colour's nearest
    // entry is asked of NX once.
    std::unordered_map<int, int> nearest;
    int sum = 0;
    for (int i = 0; slots != nullptr && i < count; ++i) {
        const GCO_Data& s = slots[i];
        int kind = 0, value = 0;
        if (!counted(s) || s.header == nullptr || s.header->entity_type == GCO_FACE ||
            get_colour_attribute(slots, i, &kind, &value) != 0)
            continue;
        int colour = 0;
        // CATIA values at or above the limit are handled as true colours, smaller ones as codes.
        const bool true_colour =
            kind == NX_COLOUR_KIND_RGB ||
            (kind == NX_COLOUR_KIND_CATIA && value >= NX_CATIA_COLOUR_CODE_LIMIT);
        // The key is the value without its kind, so an RGB and a CATIA true colour of equal value
        // share one answer. Other colours get end() and are mapped each time.
        const auto known = true_colour ? nearest.find(value) : nearest.end();
        if (known != nearest.end()) {
            colour = known->second;
        } else {
            map_catia_colour(kind, value, &colour);
            if (true_colour) nearest.emplace(value, colour);
        }
        // A non-zero result does not stop the loop; it only adds to the sum.
        sum += set_colour_attribute(slots, i, NX_COLOUR_KIND_NX, colour);
    }
    return sum;
}
