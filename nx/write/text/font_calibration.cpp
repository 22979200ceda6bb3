// The font calibration: notes of one and two characters of the font measured as NX renders
// them, printed as the font's ABC file and as a source table, then checked on notes of ten.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/text/abc_font_widths.h"
#include "nx/write/text/dimension_note_steps.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Must equal the number of characters in CALIBRATION_RANGES, here 95 + 4 + 1 + 1 + 16 + 10 + 1 =
// 128, because list_codes writes one entry per character into an array of this size. With fewer,
// the entries left over would stay 0 and be measured as character 0.
constexpr int CALIBRATION_CODES = 128;
constexpr int CALIBRATION_STRING = 10; // the longest note of the calibration
// Twelve strings of ten use the first 120 of the 128 codes. The product must stay within
// CALIBRATION_CODES, since check_strings indexes codes by it.
constexpr int CHECK_STRINGS = 12;      // notes of ten characters checked
constexpr int FIRST_TABLE_CODE = 32;   // the source table's rows before it are zero
constexpr int LAST_TABLE_CODE = 199;
constexpr int FIRST_AVERAGED = 33; // the printable characters the averages are taken over
constexpr int LAST_AVERAGED = 125;
constexpr int FIRST_FILLED = 127; // codes from here on with no width take the averages
constexpr int LAST_FILE_CODE = 254;
constexpr double MEASURED = 0.0001; // a row whose values sum past this was measured
constexpr double NO_WIDTH = 1.0;    // character width and height of the notes
constexpr int LAST_SPACING = 2;     // spacings 1 and 2 give the gap step
constexpr int PLAIN_TEXT_TYPE = 0;

// The characters measured, in this order.
struct Code_Range {
    int first, last;
};
constexpr Code_Range CALIBRATION_RANGES[] = {{32, 126},  {130, 133}, {137, 137}, {139, 139},
                                             {150, 165}, {167, 176}, {200, 200}};

// State shared by the steps of one run. The slots belong to the caller, and subtext points into
// the dimension held there, so a change made through it changes the note written next.
struct Calibration {
    GCO_Data* slots = nullptr;
    int count = 0;
    int id = 0;
    GCO_Dim2_Subtext* subtext = nullptr;
    int codes[CALIBRATION_CODES] = {};
    Abc_Font_Table table = {};
    double averages[3] = {0, 0, 0};
    std::string font;
};

// Flattens the ranges so that a position stands for a character: 0 is code 32, 95 is code 130 and
// 127 is code 200.
void list_codes(int codes[CALIBRATION_CODES])
{
    int n = 0;
    for (const Code_Range& r : CALIBRATION_RANGES)
        for (int c = r.first; c <= r.last; ++c) codes[n++] = c;
}

void free_graphics_and_symbols(GCO_Dimension2* d)
{
    for (int g = 0; d->graphics != nullptr && g < d->ngraphics; ++g)
        free_dim2_graphics(&d->graphics[g]);
    for (int s = 0; d->term_symbols != nullptr && s < d->nsymbols; ++s) {
        if (d->term_symbols[s] != nullptr) std::free(d->term_symbols[s]->graphics);
        std::free(d->term_symbols[s]);
        d->term_symbols[s] = nullptr;
    }
    for (int k = 0; d->datum != nullptr && k < d->ndatum; ++k) {
        std::free(d->datum[k]);
        d->datum[k] = nullptr;
    }
    // The pointer arrays themselves stay allocated; the zero counts keep loops bounded by them
    // from visiting the emptied entries.
    d->ngraphics = d->nsymbols = d->ndatum = 0;
}

// The dimension as one text of one unframed sub-text of CALIBRATION_STRING blanks; the texts,
// sub-texts and graphics it no longer has are freed.
bool make_single_text(GCO_Dimension2* d, GCO_Dim2_Subtext** subtext)
{
    // Allocated before anything is changed, so that running out of memory leaves the dimension as
    // it was.
    int32_t* chars = static_cast<int32_t*>(std::calloc(CALIBRATION_STRING, sizeof(int32_t)));
    if (chars == nullptr) return false;
    d->dim_type = DIM2_TEXT;
    for (int i = 1; i < d->ntext; ++i) free_dimension2_text(&d->text[i]);
    d->ntext = 1;
    Gco_char_block2* t = d->text[0];
    t->text_type = PLAIN_TEXT_TYPE;
    for (int k = 1; k < t->nstxt; ++k) free_dim2_subtext(&t->stxt[k]);
    t->nstxt = 1;
    GCO_Dim2_Subtext* st = t->stxt[0];
    for (int c = 0; c < CALIBRATION_STRING; ++c) chars[c] = ZID_CHAR_BLANK;
    std::free(st->string->gco_chars);
    st->string->gco_chars = chars;
    // The buffer keeps this capacity for the whole run while measure sets nchars to the note at
    // hand, so no note may be longer than CALIBRATION_STRING.
    st->string->nchars = CALIBRATION_STRING;
    st->params.width = st->params.height = st->params.inter_char_spacing = NO_WIDTH;
    free_text_frame(&st->frame);
    free_graphics_and_symbols(d);
    *subtext = st;
    return true;
}

// make_single_text follows text 0, its sub-text 0 and that one's string without testing them, so
// this has to hold before it is called.
bool has_subtext(const GCO_Dimension2* d)
{
    return dim2_text_count(d) > 0 && dim2_subtext_count(d->text[0]) > 0 &&
           d->text[0]->stxt[0] != nullptr && d->text[0]->stxt[0]->string != nullptr;
}

// The dimension made the calibration's note and the font named: 0, or -1.
int start_calibration(Calibration* cal)
{
    // The id is checked before it indexes the slots. A null array, a negative id or an id equal to
    // count gives a null header, which ends in the type error below.
    const GCO_Header* h = cal->slots != nullptr && cal->id >= 0 && cal->id < cal->count
                              ? cal->slots[cal->id].header
                              : nullptr;
    auto* d = static_cast<GCO_Dimension2*>(h != nullptr ? cal->slots[cal->id].entity : nullptr);
    if (h == nullptr || h->entity_type != GCO_DIMENSION2 || d == nullptr) {
        print_error_message("Error - Dimension %d does not have correct type\n", cal->id);
        run_status.write_status = RUN_STATUS_FAILED;
        return -1;
    }
    if (!has_subtext(d)) {
        print_error_message("Error - Dimension %d has no text to calibrate the font with\n",
                            cal->id);
        run_status.write_status = RUN_STATUS_FAILED;
        return -1;
    }
    if (!make_single_text(d, &cal->subtext)) return -1;
    // The dimension has already been rewritten here, so a run that stops for lack of the setting
    // leaves it as ten blanks.
    if (!nx_write_environment.use_font.set) {
        std::printf("KW_USE_FONT not defined\n");
        std::fflush(stdout);
        return -1;
    }
    char* name = cal->subtext->params.font_name;
    std::snprintf(name, DIM2_FONT_NAME_SIZE, "%s", nx_write_environment.use_font.c_str());
    // Taken from the parameter field and not from the setting, so that a name cut to
    // DIM2_FONT_NAME_SIZE is printed just as the notes carry it.
    cal->font = name;
    print_info_message("Font %s defined\n", name);
    return 0;
}

// A note of the characters measured: its NX length and rendered width, 0; -1 when it was not
// made or not asked (the error line of the failed note given).
int measure(Calibration* cal, const int* codes, int n, const char* failure, int index,
            double* length, double* width, char text[NX_ANN_TEXT_BUFSIZE])
{
    GCO_Char_String* s = cal->subtext->string;
    for (int c = 0; c < n; ++c) s->gco_chars[c] = codes[c];
    s->nchars = n;
    tag_t note = NULL_TAG;
    if (wr_dim2_note_ug(cal->slots, cal->count, cal->id, -1, &note) != 0 || note == NULL_TAG) {
        print_error_message(failure, index);
        return -1;
    }
    if (dim2_note_services.note_text(note, NO_WIDTH, text, length) != 0) return -1;
    *width = 0;
    dim2_note_services.text_width(note, width);
    return 0;
}

// Derives a character's row from notes holding it once (w1) and twice (w2). The second character
// adds its width and one gap, so w2 - w1 is the advance and w2 - 2 * w1 the gap alone. With w1 =
// 0.8 and w2 = 1.9 at spacing 1, the advance is 1.1 and the gap 0.3; if w2 grows to 2.2 at spacing
// 2, the gap step is 2.2 - 1.9 = 0.3.
int measure_code(Calibration* cal, int index)
{
    const int c = cal->codes[index];
    const int twice[2] = {c, c};
    Abc_Font_Row& row = cal->table.rows[c];
    for (int spacing = 1; spacing <= LAST_SPACING; ++spacing) {
        cal->subtext->params.inter_char_spacing = spacing;
        char text[NX_ANN_TEXT_BUFSIZE];
        double l1 = 0, l2 = 0, w1 = 0, w2 = 0;
        // The number in the error line is the position in codes and not the character code: 'A',
        // code 65, is reported as 33.
        if (measure(cal, twice, 1, "Error Creating UG 3D text entity for char %d\n", index, &l1,
                    &w1, text) != 0 ||
            measure(cal, twice, 2, "Error Creating UG 3D text entity for 2 char %d\n", index, &l2,
                    &w2, text) != 0)
            return -1;
        print_info_message("character %c(%d), size %f, spacing %f width %.4f, %.4f\n", c, c,
                           NO_WIDTH, static_cast<double>(spacing), l1, l2);
        print_info_message("Character %c(%d), size %f, spacing %f width %.4f, %.4f\n", c, c,
                           NO_WIDTH, static_cast<double>(spacing), w1, w2);
        // At spacing 1 gap_step only holds w2 for the next pass, which replaces it with the
        // difference. The passes must therefore run in this order, and a third one would subtract
        // a finished step.
        if (spacing == 1)
            row = {w2 - w1, w2 - 2 * w1, w2};
        else
            row.gap_step = w2 - row.gap_step;
    }
    return 0;
}

double row_sum(const Abc_Font_Row& r)
{
    return r.advance + r.gap + r.gap_step;
}

void take_averages(Calibration* cal)
{
    double sums[3] = {0, 0, 0};
    int n = 0;
    for (int c = FIRST_AVERAGED; c <= LAST_AVERAGED; ++c) {
        const Abc_Font_Row& r = cal->table.rows[c];
        // A character that rendered without width is left out of n as well as the sums, so it does
        // not pull the averages down.
        if (row_sum(r) <= MEASURED) continue;
        sums[0] += r.advance;
        sums[1] += r.gap;
        sums[2] += r.gap_step;
        ++n;
    }
    for (int k = 0; k < 3; ++k) cal->averages[k] = n > 0 ? sums[k] / n : 0;
}

// Has to run before fill_unmeasured: afterwards the codes given averages would pass the MEASURED
// test and be listed as if measured. The averages go out once, as row 0.
void print_font_file(const Calibration& cal)
{
    const char* font = cal.font.c_str();
    const double* a = cal.averages;
    print_info_message("Contents of file %s.txt\n", font);
    print_info_message("0 %.6f %.6f %.6f\n", a[0], a[1], a[2]);
    for (int c = 0; c <= LAST_FILE_CODE; ++c) {
        const Abc_Font_Row& r = cal.table.rows[c];
        if (row_sum(r) > MEASURED)
            print_info_message("%3d %.6f %.6f %.6f\n", c, r.advance, r.gap, r.gap_step);
    }
    print_info_message("End of file %s.txt\n", font);
}

// Code 128, for example, is in no calibration range and takes the averages, while 130 keeps its
// own values. Rows below 127 are never filled.
void fill_unmeasured(Calibration* cal)
{
    for (int c = FIRST_FILLED; c <= LAST_FILE_CODE; ++c) {
        Abc_Font_Row& r = cal->table.rows[c];
        if (row_sum(r) < MEASURED) r = {cal->averages[0], cal->averages[1], cal->averages[2]};
    }
}

// Prints a row for each code from 0 without gaps, so that a row's position is its character code;
// the leading zero rows serve that.
void print_source_table(const Calibration& cal)
{
    print_info_message("static double %s[][3] = {\n", cal.font.c_str());
    for (int c = 0; c < FIRST_TABLE_CODE; ++c) print_info_message("    {0.0,0.0,0.0},\n");
    for (int c = FIRST_TABLE_CODE; c <= LAST_TABLE_CODE; ++c) {
        const Abc_Font_Row& r = cal.table.rows[c];
        print_info_message("    {%.6f,%.6f,%.6f},\n", r.advance, r.gap, r.gap_step);
    }
    print_info_message("  };\n");
}

// Notes of ten characters: their rendered width against the table's advances.
int check_strings(Calibration* cal)
{
    // measure_code leaves the spacing at 2, but the advances were taken at 1, so it is set back
    // before the two are compared.
    cal->subtext->params.inter_char_spacing = NO_WIDTH;
    for (int s = 0; s < CHECK_STRINGS; ++s) {
        const int* codes = cal->codes + s * CALIBRATION_STRING;
        char text[NX_ANN_TEXT_BUFSIZE];
        double length = 0, width = 0;
        if (measure(cal, codes, CALIBRATION_STRING,
                    "Error Creating UG 3D text entity for 10 char %d\n", s * CALIBRATION_STRING,
                    &length, &width, text) != 0)
            return -1;
        print_info_message("Text %s length %f\n", text, length);
        double calced = 0;
        for (int c = 0; c < CALIBRATION_STRING; ++c) calced += cal->table.rows[codes[c]].advance;
        // Each advance includes the gap after its character, and nothing follows the last one. Ten
        // characters of advance 1.1 and gap 0.3 give 11.0 - 0.3 = 10.7, which is ten widths of 0.8
        // plus nine gaps.
        calced -= cal->table.rows[codes[CALIBRATION_STRING - 1]].gap;
        print_info_message("Text length measured %.4f, calced %.4f\n", width, calced);
    }
    return 0;
}

} // namespace

// Rewrites the dimension at id for good, so it cannot be written as itself afterwards. A full run
// makes 128 * 2 * 2 = 512 notes for the table and 12 for the check.
int create_abc_font_file(GCO_Data* slots, int count, int id)
{
    auto cal = std::make_unique<Calibration>();
    cal->slots = slots;
    cal->count = count;
    cal->id = id;
    list_codes(cal->codes);
    int result = start_calibration(cal.get());
    // The first failure ends the loop, and then neither table is printed.
    for (int k = 0; k < CALIBRATION_CODES && result == 0; ++k) result = measure_code(cal.get(), k);
    if (result != 0) return result;
    take_averages(cal.get());
    print_font_file(*cal);
    fill_unmeasured(cal.get());
    print_source_table(*cal);
    return check_strings(cal.get());
}
