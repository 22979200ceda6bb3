/*
 * Keeps one global colour table that is filled on first need, then read, extended and packed for
 * storage. Loading lays down the built-in values first and lets a start part overwrite entries
 * from 6 up, so a stored table that is absent or short still leaves each entry defined. Mapping
 * turns an attribute's colour into a table number, through fixed lists for the simple kinds and a
 * nearest-colour search for RGB, which may add an entry. The state field tells whether a load is
 * still due, and components are held as fractions from 0 to 1.
 */
#include "catia4/write/model/colour_table.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/start_part.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/write_settings.h"
#include "gco/attributes/slot_attributes.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

Catia_Colour_Table catia_colour_table;

namespace {

constexpr int COLOUR_DEBUG_LEVEL = 20;
constexpr int MATCH_DISTANCE = 8;        // within this of every component: taken at once
// The squared distance from black to white, the largest there can be. The search wants a strictly
// smaller value, so a colour this far away is not chosen.
constexpr double NO_DISTANCE = 195075.0; // 3 × 255²
constexpr int COLOUR_SUBRECORD_TYPE = 17;
constexpr int RAMP_STEPS = 15;
// Header card 16 bytes 12 and 13: both 1 when the model stores its table.
constexpr int COLOUR_FLAGS_CARD = 16;
constexpr int COLOUR_FLAGS_BYTE = 12;

// Indexed by image word, not by colour number: colour i has its companion at i + 2, so colour 6
// uses entry 8 and colour 125 the last one, 127.
const uint16_t default_companion[CATIA_COMPANION_ENTRIES] = {
    1280, 111,  1312, 4095, 1075, 1380, 514, 2307, 257,  547,  1280, 288,  2464, 1339, 615,  2826,
    4,    4048, 207,  0,    0,    0,    0,   0,    0,    0,    0,    2,    3,    3,    4,    4,
    5,    5,    6,    6,    7,    7,    0,   16,   16,   32,   32,   48,   48,   64,   64,   80,
    80,   96,   96,   112,  112,  0,    256, 256,  512,  512,  768,  768,  1024, 1024, 1280, 1280,
    1536, 1536, 1792, 1792, 0,    17,   17,  34,   34,   51,   51,   68,   68,   85,   85,   102,
    102,  119,  119,  0,    257,  257,  514, 514,  771,  771,  1028, 1028, 1285, 1285, 1542, 1542,
    1799, 1799, 0,    272,  272,  544,  544, 816,  816,  1088, 1088, 1360, 1360, 1632, 1632, 1904,
    1904, 48,   304,  304,  560,  560,  816, 816,  1072, 1072, 1328, 1328, 1584, 1584, 1840, 1840};

// Second halfwords of the image words 0 to 7, before the colours.
const uint16_t fixed_image_words[8] = {1380, 111, 1380, 4095, 15, 240, 3952, 255};

// Kind 0 values 3 to 10 and kind 5 values 1 to 15.
const int number_colours[8] = {1, 15, 2, 65, 3, 95, 5, 110};
// Value v sits at v - 1, so index 3 gives colour 110. The list above starts at value 3 instead, so
// number 6 gives number_colours[3], which is 65.
const int nx_colours[15] = {65, 3, 110, 2, 95, 5, 1, 42, 28, 85, 80, 90, 30, 100, 15};

struct Pure_Colour {
    int32_t rgb;
    int colour;
};
// These numbers must agree with entries 1 to 5 as fill_default_table sets them. Neither the start
// part load nor set_table_colour_catia touches those entries, so the pairs hold after loading too.
const Pure_Colour pure_colours[5] = {
    {0xFFFFFF, 1}, {0xFF0000, 2}, {0x00FF00, 3}, {0x0000FF, 4}, {0xFFFF00, 5}};

// Rounded to six decimals, so ramp(7) is 0.466667, the same figure as the fixed green of the last
// ramp below.
double ramp(int k)
{
    return std::round(k / static_cast<double>(RAMP_STEPS) * 1e6) / 1e6;
}

void set_rgb(int index, double r, double g, double b)
{
    double* e = catia_colour_table.rgb[index];
    e[0] = r;
    e[1] = g;
    e[2] = b;
}

void fill_default_table()
{
    set_rgb(0, 1, 1, 1);
    set_rgb(1, 1, 1, 1);
    set_rgb(2, 1, 0, 0);
    set_rgb(3, 0, 1, 0);
    set_rgb(4, 0, 0, 1);
    set_rgb(5, 1, 1, 0);
    // Eight ramps of 15 entries follow the five pure colours and end exactly at the last index: 5
    // + 8 × 15 = 125. The two darkest greys take 0.07 and 0.13 in place of the ramp's 0.066667 and
    // 0.133333.
    for (int k = 1; k <= RAMP_STEPS; ++k) {
        const double v = ramp(k);
        const double grey = k == 1 ? 0.07 : k == 2 ? 0.13 : v;
        set_rgb(5 + k, grey, grey, grey);
        set_rgb(20 + k, v, 0, 0);
        set_rgb(35 + k, 0, v, 0);
        set_rgb(50 + k, 0, 0, v);
        set_rgb(65 + k, v, v, 0);
        set_rgb(80 + k, v, 0, v);
        set_rgb(95 + k, 0, v, v);
        set_rgb(110 + k, 0, 0.466667, v);
    }
    std::memcpy(catia_colour_table.companion, default_companion, sizeof default_companion);
}

// Tests for exactly this level; a higher debug level does not switch these messages on.
bool debugging()
{
    return debug_level == COLOUR_DEBUG_LEVEL;
}

void progress_line(const char* format, int index, double r, double g, double b)
{
    if (progress_log.progress_file != nullptr)
        std::fprintf(progress_log.progress_file, format, index, r, g, b);
}

// The nearest of colours 1 to count; within 8 of every component it is
// taken at once (*close set). 0 when none.
int nearest_colour(const int rgb[3], int count, bool* close)
{
    double best_distance = NO_DISTANCE;
    int best = 0;
    *close = false;
    for (int i = 1; i <= count; ++i) {
        double c[3];
        int status = 0;
        get_table_colour_catia(i, &c[0], &c[1], &c[2], &status);
        // Fractions are cut, not rounded, to 0 to 255: grey 0.07 gives 17.85 and so 17. The match
        // tolerance also absorbs the unit that a stored colour can lose here.
        const int a = static_cast<int>(255 * c[0]), b = static_cast<int>(255 * c[1]),
                  d = static_cast<int>(255 * c[2]);
        // The first entry in range ends the search, even if a later one is nearer. With the
        // built-in table a request for 20, 20, 20 takes colour 6, which reads as 17, 17, 17.
        if (std::abs(rgb[0] - a) <= MATCH_DISTANCE && std::abs(rgb[1] - b) <= MATCH_DISTANCE &&
            std::abs(rgb[2] - d) <= MATCH_DISTANCE) {
            *close = true;
            return i;
        }
        const double distance = double(rgb[0] - a) * (rgb[0] - a) +
                                double(rgb[1] - b) * (rgb[1] - b) +
                                double(rgb[2] - d) * (rgb[2] - d);
        if (debugging())
            print_debug_message("DEBUG RGB %d %d %d to %d %d %d %f %d\n", rgb[0], rgb[1], rgb[2], a,
                                b, d, distance, best);
        // Strictly smaller, so the lowest number wins among equally distant colours.
        if (distance < best_distance) {
            best_distance = distance;
            best = i;
        }
    }
    return best;
}

int map_rgb(int* value)
{
    if (!colour_table_available_catia()) load_colour_table_catia();
    int32_t rgb[3];
    unpack_rgb(*value, rgb);
    const int components[3] = {rgb[0], rgb[1], rgb[2]};
    Catia_Colour_Table& t = catia_colour_table;
    const bool grow = catia_write_settings.override_colours;
    bool close = false;
    // When growing, the search stops at the last entry in use, so built-in or start part colours
    // above it are not matched. Otherwise all of 1 to 125 are candidates.
    int colour = nearest_colour(components, grow ? t.defined : CATIA_COLOUR_ENTRIES - 1, &close);
    if (debugging())
        print_debug_message("DEBUG mapping RGB %d %d %d to colour id %d\n", rgb[0], rgb[1], rgb[2],
                            colour);
    // The counter starts at 5, so the first new colour overwrites entry 6. Once it reaches 125
    // nothing more is added and the nearest existing colour serves.
    if (grow && !close && t.defined < CATIA_COLOUR_ENTRIES - 1) {
        colour = ++t.defined;
        int status = 0;
        // The setter takes percentages: a component of 128 is passed as about 50.2 and stored as
        // about 0.502, which a later search finds close again.
        set_table_colour_catia(colour, 100.0 * rgb[0] / 255, 100.0 * rgb[1] / 255,
                               100.0 * rgb[2] / 255, &status);
    }
    if (colour == 0) return -1;
    *value = colour;
    return 0;
}

void debug_line(const char* line, bool always)
{
    if ((always || debugging()) && progress_log.progress_file != nullptr)
        std::fputs(line, progress_log.progress_file);
}

// Colours 6 to 125 from the start part's stored table (words 8 to 127 of
// its misc 1 record's sub-record 17, as make_colour_table_catia writes them:
// the companion in the first halfword, then blue, and green over red, each
// 0 to 15); words past a short sub-record leave their defaults. False, with
// its debug line, when the start part stores no table.
bool load_start_part_colours()
{
    const unsigned char* card = start_part_header_card(COLOUR_FLAGS_CARD);
    if (card == nullptr) {
        debug_line("DEBUG Model record 16 not found in start part\n", false);
        return false;
    }
    if (card[COLOUR_FLAGS_BYTE] != 1 || card[COLOUR_FLAGS_BYTE + 1] != 1) {
        debug_line("DEBUG Colour table not stored in start part\n", true);
        return false;
    }
    const Start_Part_Bytes misc1 = read_start_part_ira_record(CATIA_IRA_MISC1);
    if (misc1.empty()) {
        debug_line("DEBUG misc1 record not found in start part\n", true);
        return false;
    }
    const int word = find_colour_subrecord_catia(misc1.data());
    if (word == 0) {
        debug_line("DEBUG Colour table not found in start part\n", true);
        return false;
    }
    const int at = 4 * word;
    const int64_t end = at + subrecord_bytes_at(misc1.data(), at);
    for (int i = CATIA_FIRST_FREE_COLOUR; i < CATIA_COLOUR_ENTRIES; ++i) {
        const int64_t w = at + CATIA_SUBRECORD_HEADER_BYTES + 4 * (i + 2);
        // Checks that the whole four-byte word lies inside the sub-record before it is read; the
        // words rise with i, so the first that does not fit ends the loop.
        if (w + 4 > end) break;
        const unsigned char* v = misc1.data() + w;
        // Goes straight to set_rgb because the state is still loading, and set_table_colour_catia
        // would refuse. A second halfword of 0x073F gives red 15/15, green 3/15 and blue 7/15.
        set_rgb(i, (v[3] & 0x0F) / double(RAMP_STEPS), (v[3] >> 4) / double(RAMP_STEPS),
                v[2] / double(RAMP_STEPS));
        catia_colour_table.companion[i + 2] = static_cast<uint16_t>(v[0] << 8 | v[1]);
    }
    return true;
}

} // namespace

void reset_colour_table_catia()
{
    // This also puts the count of colours in use back to 5, so the next added colour takes entry 6
    // again.
    catia_colour_table = Catia_Colour_Table{};
}

bool colour_table_available_catia()
{
    const int s = catia_colour_table.state;
    return s == CATIA_COLOURS_FROM_START_PART || s == CATIA_COLOURS_DEFAULT;
}

void load_colour_table_catia()
{
    Catia_Colour_Table& t = catia_colour_table;
    // Also returns while a load is under way, so a colour read in the middle of loading cannot
    // start a second load.
    if (t.state != CATIA_COLOURS_NOT_LOADED) return;
    fill_default_table();
    t.state = CATIA_COLOURS_LOADING;
    if (start_part_loaded() && load_start_part_colours())
        t.state = CATIA_COLOURS_FROM_START_PART;
    else
        t.state = CATIA_COLOURS_DEFAULT;
}

void get_table_colour_catia(int index, double* red, double* green, double* blue, int* status)
{
    const int s = catia_colour_table.state;
    if (s == CATIA_COLOURS_NOT_LOADED || s == CATIA_COLOURS_LOADING) load_colour_table_catia();
    // Entry 0 exists in the array but is refused here, as 0 stands for no colour in the search.
    if (index < 1 || index >= CATIA_COLOUR_ENTRIES) {
        *red = *green = *blue = 0.0;
        *status = 1;
        return;
    }
    const double* e = catia_colour_table.rgb[index];
    *red = e[0];
    *green = e[1];
    *blue = e[2];
    *status = 0;
}

void set_table_colour_catia(int index, double red, double green, double blue, int* status)
{
    const int s = catia_colour_table.state;
    if (s == CATIA_COLOURS_NOT_LOADED || s == CATIA_COLOURS_LOADING) load_colour_table_catia();
    // Reached when the call comes during loading, since the load above then returns without
    // finishing the state.
    if (!colour_table_available_catia()) {
        *status = CATIA_COLOUR_NOT_LOADED;
        return;
    }
    if (index < CATIA_FIRST_FREE_COLOUR || index >= CATIA_COLOUR_ENTRIES) {
        if (debugging() && progress_log.progress_file != nullptr)
            std::fputs("WARNING Invalid Colour index setting to white\n",
                       progress_log.progress_file);
        *status = CATIA_BAD_COLOUR;
        return;
    }
    const double pct[3] = {red, green, blue};
    const int range_codes[3] = {CATIA_COLOUR_RED_RANGE, CATIA_COLOUR_GREEN_RANGE,
                                CATIA_COLOUR_BLUE_RANGE};
    // Checks all three before storing, so a bad component leaves the entry as it was; the first
    // one out of range picks the status.
    for (int c = 0; c < 3; ++c) {
        if (pct[c] < 0.0 || pct[c] > 100.0) {
            *status = range_codes[c];
            return;
        }
    }
    set_rgb(index, red / 100, green / 100, blue / 100);
    progress_line("set col %d %f %f %f\n", index, red, green, blue);
    *status = CATIA_OK;
}

void set_colour_companion_catia(int index, int value)
{
    // The index is the image word, colour number plus 2. Loading refills the whole array, so a
    // value set before the first load is lost.
    if (index >= 0 && index < CATIA_COMPANION_ENTRIES)
        catia_colour_table.companion[index] = static_cast<uint16_t>(value);
}

int map_colour_to_catia(int kind, int* value)
{
    // Comes before the kind is looked at, so even an unknown kind yields 0 and success under this
    // setting.
    if (catia_write_settings.use_default_colours == CATIA_DEFAULT_COLOURS) {
        *value = 0;
        return 0;
    }
    const int v = *value;
    switch (kind) {
    case CATIA_COLOUR_NUMBER:
        *value = v >= 3 && v <= 10 ? number_colours[v - 3] : 1;
        return v >= 3 && v <= 10 ? 0 : -1;
    case CATIA_COLOUR_NX_INDEX:
        *value = v >= 1 && v <= 15 ? nx_colours[v - 1] : 1;
        return v >= 1 && v <= 15 ? 0 : -1;
    case CATIA_COLOUR_PURE_RGB:
        // Compares the whole value exactly: 0xFFFF00 gives 5, while 0xFFFF01 fails and stays as it
        // is. The table need not be loaded for this.
        for (const Pure_Colour& p : pure_colours) {
            if (p.rgb == v) {
                *value = p.colour;
                return 0;
            }
        }
        return -1;
    case CATIA_COLOUR_RGB: return map_rgb(value);
    default: return -1;
    }
}

int find_colour_subrecord_catia(const unsigned char* record)
{
    if (record == nullptr) return 0;
    // The record's length is stored in doublewords; widening before the multiplication keeps a
    // large count from overflowing.
    const int64_t bytes = 8 * static_cast<int64_t>(static_cast<int32_t>(be32_at(record, 4)));
    const int at = walk_subrecords(record, bytes, subrecord_count_of(record), [&](int s, int) {
        return subrecord_type_at(record, s) == COLOUR_SUBRECORD_TYPE;
    });
    return at < 0 ? 0 : at / 4;
}

int make_colour_table_catia(unsigned char** image, int* size)
{
    if (!colour_table_available_catia()) load_colour_table_catia();
    unsigned char* r =
        static_cast<unsigned char*>(catia_calloc(1, static_cast<size_t>(CATIA_COLOUR_IMAGE_BYTES)));
    // The outputs are not yet written here, so on failure the caller's pointer and size keep their
    // old values.
    if (r == nullptr) return CATIA_RECORD_NO_MEMORY;
    for (int k = 0; k < CATIA_COMPANION_ENTRIES; ++k) {
        put_be16_at(r, 4 * k, catia_colour_table.companion[k]);
        int second = 0;
        if (k < 8) {
            second = fixed_image_words[k];
        } else {
            double c[3];
            int status = 0;
            get_table_colour_catia(k - 2, &c[0], &c[1], &c[2], &status);
            const int red = static_cast<int>(15 * c[0]), green = static_cast<int>(15 * c[1]),
                      blue = static_cast<int>(15 * c[2]);
            // Must mirror the unpacking in load_start_part_colours. Word 8 holds colour 6: 15 ×
            // 0.07 is cut to 1 for each component, giving 0x0111.
            second = (blue << 8) | (green << 4) | red;
        }
        put_be16_at(r, 4 * k + 2, second);
    }
    *image = r;
    *size = CATIA_COLOUR_IMAGE_BYTES;
    return CATIA_OK;
}
