// The 24 header cards. Card 1 is the title, card 2 the identification, card
// 3 the date and flavour, card 4 the pointer record of the Model section,
// and cards 5 to 24 that section: the counters, the master record addresses
// (the IRA table), the counts of the elements written, the tolerances and
// the sheet. With a start part most cards are its own, with this model's
// counters, counts and dates put in; cards 18 to 24 (tolerances, unit,
// dimension, sheet) stay the start part's unless the model dimension option
// gave one.
#include <cstring>

#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/model_close.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/start_part.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/write_settings.h"
#include "runtime/byte_order.h"

namespace {

// With 80-byte cards this is cards 5 to 23 whole and the first 48 bytes of card 24: 19 × 80 + 48 =
// 1568. card_last blanks the bytes past that, so the two figures change together.
constexpr int MODEL_SECTION_BYTES = 1568;
constexpr int EBCDIC_BLANK = 0x40;
// The date part of the workstation flavour's card 3 without v3.
const char* const empty_dates = "00.00000.00.0000.00000.000";

const Catia_Output_Model& model()
{
    return catia_output_model;
}

bool mainframe()
{
    return model().mainframe;
}

// Word i starts at byte 4 * i. The value comes in as 64 bits so that a doubled counter does not
// overflow on the way; the cast keeps the low 32 bits.
void word(unsigned char* card, int i, int64_t value)
{
    put_be32_at(card, 4 * i, static_cast<uint32_t>(value));
}

void half(unsigned char* card, int j, int value)
{
    put_be16_at(card, 2 * j, value);
}

// Real k covers words 2k and 2k + 1. The flavour is passed on with the value, so a double must not
// be copied into a card directly.
void real(unsigned char* card, int k, double value)
{
    put_double_at(card, 8 * k, value, mainframe());
}

// Reals 0 to count - 1 of the card.
template <int count>
void reals(unsigned char* card, const double (&values)[count])
{
    // The count is the array's own length; ten reals fill an 80-byte card and an eleventh would
    // run past it.
    for (int k = 0; k < count; ++k) real(card, k, values[k]);
}

// The counters run one ahead of the elements: a counter of 5 gives a count of 4. Cards 8 and 9
// store the raw counter of views and details instead.
int count_of(Catia_Element_Kind kind)
{
    return model().kind_counters[kind] - 1;
}

int ira(Catia_Ira_Slot slot)
{
    return model().ira[slot];
}

bool v3()
{
    return catia_write_settings.catia_v3_model != 0;
}

void card_title(unsigned char* card)
{
    std::memcpy(card, model().title, CATIA_TITLE_BYTES);
}

void card_identification(unsigned char* card)
{
    put_text_at(card, 0, "CATIA", 8, mainframe());
    word(card, 8, 7);
}

// The date part of card 3, bytes 0-47.
void card_date_part(unsigned char* card)
{
    // Runs on a zeroed card and on a start part's copy alike. The mainframe branch clears bytes
    // 28-47, so none of the copy's bytes stay there.
    const Catia_Output_Model& m = model();
    std::memcpy(card, m.date_stamp, CATIA_DATE_STAMP_BYTES);
    if (mainframe()) {
        std::memcpy(card + 14, m.date_stamp, CATIA_DATE_STAMP_BYTES);
        std::memset(card + 28, 0, 20);
    } else if (v3()) {
        std::memcpy(card + 14, m.date_stamp, CATIA_DATE_STAMP_BYTES);
        std::memcpy(card + 28, m.date_stamp, 6);
        std::memcpy(card + 34, m.date_stamp, 6);
    } else {
        put_text_at(card, 14, empty_dates, 26, true);
    }
}

// Used only when card 3 is built. A copied card gets card_date_part alone, so its marker at byte
// 48 and its word 13 stay the start part's.
void card_date(unsigned char* card)
{
    card_date_part(card);
    if (!mainframe() && v3()) {
        word(card, 10, 1);
        word(card, 11, 12940);
    }
    std::memcpy(card + 48, model().flavour_marker, 4);
    // With v3 the mainframe gets 4 and the workstation 0; without v3 the mainframe gets 0 and the
    // workstation 120.
    word(card, 13, v3() ? (mainframe() ? 4 : 0) : (mainframe() ? 0 : 120));
}

void card_section_pointer(unsigned char* card)
{
    word(card, 0, MODEL_SECTION_BYTES);
    std::memset(card + 4, EBCDIC_BLANK, CATIA_BLOCK_BYTES - 4);
}

// T3 and T5 take turns: doubled in words 3 to 6, plain in words 10, 11, 14 and 15. A T3 counter of
// 500 puts 1000 in words 3 and 5 and 500 in words 10 and 14. Halves 16 and 17 make up word 8, and
// word 2 stays 0 from the caller's zero fill.
void card_counters(unsigned char* card)
{
    const Catia_Output_Model& m = model();
    word(card, 0, MODEL_SECTION_BYTES);
    word(card, 1, 256);
    word(card, 3, 2 * static_cast<int64_t>(m.t3_counter));
    word(card, 5, 2 * static_cast<int64_t>(m.t3_counter));
    word(card, 4, 2 * static_cast<int64_t>(m.t5_counter));
    word(card, 6, 2 * static_cast<int64_t>(m.t5_counter));
    word(card, 7, MODEL_SECTION_BYTES);
    half(card, 16, 86);
    half(card, 17, 32192);
    word(card, 9, 501);
    word(card, 10, m.t3_counter);
    word(card, 14, m.t3_counter);
    word(card, 11, m.t5_counter);
    word(card, 15, m.t5_counter);
    for (int i : {12, 13, 16, 17, 18}) word(card, i, 1);
    word(card, 19, 191);
}

// The start part's counters card: the section sizes it holds, raised to
// this model's where smaller, and this model's counters.
void card_counters_copied(unsigned char* card)
{
    const Catia_Output_Model& m = model();
    if (static_cast<int32_t>(be32_at(card, 12)) < m.t3_counter)
        word(card, 3, 2 * static_cast<int64_t>(m.t3_counter));
    if (static_cast<int32_t>(be32_at(card, 16)) < m.t5_counter)
        word(card, 4, 2 * static_cast<int64_t>(m.t5_counter));
    word(card, 10, m.t3_counter);
    word(card, 14, m.t3_counter);
    word(card, 11, m.t5_counter);
    word(card, 15, m.t5_counter);
}

// Card 6's fields in both cases: 1.0, the last view number and six counts.
void card_counts_common(unsigned char* card)
{
    real(card, 0, model().real_one);
    word(card, 3, model().last_view_number);
    // The order of this list is the layout: points go to word 14, lines to word 15, and faces to
    // word 19. A kind put in the middle would shift those after it.
    const Catia_Element_Kind kinds[6] = {CATIA_POINTS, CATIA_LINES,    CATIA_CURVES,
                                         CATIA_PLANES, CATIA_SURFACES, CATIA_FACES};
    for (int i = 0; i < 6; ++i) word(card, 14 + i, count_of(kinds[i]));
}

void card_counts(unsigned char* card)
{
    half(card, 16, 33553);
    half(card, 17, 7680);
    half(card, 18, 17);
    card_counts_common(card);
}

// Built even with a start part, so nothing of that part's card 7 is carried over; the words not
// set here are 0.
void card_solid_counts(unsigned char* card)
{
    word(card, 0, count_of(CATIA_VOLUMES));
    word(card, 1, count_of(CATIA_AXIS));
    word(card, 6, count_of(CATIA_SKIN));
    word(card, 7, count_of(CATIA_CST));
    word(card, 10, count_of(CATIA_SOLIDS));
}

void card_dittos_copied(unsigned char* card)
{
    word(card, 1, count_of(CATIA_DITTOS));
}

void card_dittos(unsigned char* card)
{
    card_dittos_copied(card);
    word(card, 3, model().kind_counters[CATIA_VIEWS]);
}

// Serves both as builder and as the change to a copy. With 3 details word 18 holds the raw
// counter, 4, while word 5 of card 16 holds the count, 3.
void card_details(unsigned char* card)
{
    word(card, 18, model().kind_counters[CATIA_DETAILS]);
}

// A built card 10 is just the zeros make_header_card_catia laid down; a copied one is the start
// part's, unchanged.
void card_empty(unsigned char*) {}

void card_flags(unsigned char* card)
{
    half(card, 20, 1);
    half(card, 21, 7);
    put_text_at(card, 45, "S", 1, mainframe());
}

// Cards 12 to 15 are built even with a start part, because these addresses are this model's own
// and a copied one would belong to another model's records. A word not set is 0.
void card_master_heads(unsigned char* card)
{
    word(card, 6, ira(CATIA_IRA_ROOT));
    word(card, 8, ira(CATIA_IRA_DRAFT));
    word(card, 9, model().constant_34);
    word(card, 10, ira(CATIA_IRA_AXIS));
    word(card, 11, ira(CATIA_IRA_MISC2));
    word(card, 13, ira(CATIA_IRA_VIEW));
    word(card, 17, ira(CATIA_IRA_SET));
}

// From word 14 on, this card and card 14 repeat the layout of card 12 from its word 6, 28 words
// later, with the master work space in the root's place. Draft, constant, axis and misc2 stand in
// words 16-19 here and in words 8-11 there, so a change to one run has to be weighed for the
// other.
void card_workspace_heads(unsigned char* card)
{
    word(card, 2, ira(CATIA_IRA_MASTER_WORK_SPACE));
    word(card, 4, ira(CATIA_IRA_DRAFT));
    word(card, 14, ira(CATIA_IRA_MASTER_WORK_SPACE));
    word(card, 15, ira(CATIA_IRA_DISPLAY));
    word(card, 16, ira(CATIA_IRA_DRAFT));
    word(card, 17, model().constant_34);
    word(card, 18, ira(CATIA_IRA_AXIS));
    word(card, 19, ira(CATIA_IRA_MISC2));
}

void card_view_heads(unsigned char* card)
{
    word(card, 1, ira(CATIA_IRA_VIEW));
    word(card, 5, ira(CATIA_IRA_SET));
}

void card_misc_heads(unsigned char* card)
{
    word(card, 18, ira(CATIA_IRA_MISC1));
    // The chain's address goes in only in SOLIDV mode and once the list has an entry; otherwise
    // word 10 stays 0 from the zero fill.
    const Catia_Address_List& solide = model().lists[CATIA_LIST_SOLIDE];
    if (catia_write_settings.solid_mode == CATIA_SOLID_MODE_SOLIDV && solide.last >= 1)
        word(card, 10, ira(CATIA_IRA_SOLIDE_CHAIN));
}

// Card 16's fields in both cases: the count of details, the stored colour table.
void card_options_common(unsigned char* card)
{
    word(card, 5, count_of(CATIA_DETAILS));
    // These two bytes are the upper half of word 3. They are set but not cleared here, so with the
    // option off a copied card keeps the start part's.
    if (catia_write_settings.override_colours) card[12] = card[13] = 1;
}

void card_options_copied(unsigned char* card)
{
    if (catia_drafting_on()) word(card, 0, 1);
    card_options_common(card);
}

void card_options(unsigned char* card)
{
    word(card, 0, 1);
    word(card, 11, 8193);
    card[48] = 3;
    word(card, 15, 3);
    card_options_common(card);
}

void card_unit_reals_copied(unsigned char* card)
{
    // Words 2-5 are reals 1 and 2, words 10-13 reals 5 and 6: the ones card_unit_reals leaves at 0
    // between its 1.0 values. Reals 0, 3, 4 and 7 of the copy are kept.
    for (int i : {2, 3, 4, 5, 10, 11, 12, 13}) word(card, i, 0);
}

void card_unit_reals(unsigned char* card)
{
    for (int k : {0, 3, 4, 7}) real(card, k, 1.0);
}

double dimension()
{
    return model().model_dimension;
}

// Cards 21 to 23 repeat the reals of cards 18 to 20 one real earlier, across card ends too: real 8
// here is real 7 of card 21, the first value of card 19 closes card 21, and the leading 1.0 of
// card 20 closes card 22. Change both runs together.
void card_tolerances(unsigned char* card)
{
    real(card, 8, 1e-5 * dimension());
    real(card, 9, 1e-7 * dimension());
}

// Cards 19 and 22: the tolerance table, 22 shifted by one real and ended by 1.0.
void card_tolerance_table(unsigned char* card)
{
    // With D = 10000, point is 0.001 and the table begins 100000, 1e-6, 1e-6, 0.03, 20, 0.01. The
    // plain 1e-6, 0.1, 0.004 and 1e-12 do not scale with D.
    const double d = dimension(), point = 1e-7 * d;
    const double values[10] = {10 * d,   point * point, 1e-6,  3e-6 * d, 0.002 * d,
                               1e-6 * d, 0.1,           0.004, point,    1e-12};
    reals(card, values);
}

void card_tolerance_table_shifted(unsigned char* card)
{
    const double d = dimension(), point = 1e-7 * d;
    const double values[10] = {point * point, 1e-6,  3e-6 * d, 0.002 * d, 1e-6 * d,
                               0.1,           0.004, point,    1e-12,     1.0};
    reals(card, values);
}

// The sheet: 46.77165 × 33.07087 in an inch model, else 1188 mm × 840 mm.
void sheet(double* width, double* height)
{
    // The inch figures are the same sheet: 1188 / 25.4 = 46.77165. The window from 25 to 26 also
    // takes a factor that is not exactly 25.4. A factor of 10 gives 118.8 × 84; it must not be 0,
    // as it divides.
    const double u = model().unit_factor;
    const bool inches = u > 25.0 && u < 26.0;
    *width = inches ? 46.77165 : 1188.0 / u;
    *height = inches ? 33.07087 : 840.0 / u;
}

// Cards 20 and 23: 1.0 (card 20 only), u, D and the sheet.
void card_units(unsigned char* card)
{
    double w, h;
    sheet(&w, &h);
    const double values[5] = {1.0, model().unit_factor, dimension(), w, h};
    reals(card, values);
}

void card_units_without_one(unsigned char* card)
{
    double w, h;
    sheet(&w, &h);
    const double values[4] = {model().unit_factor, dimension(), w, h};
    reals(card, values);
}

void card_tolerance_words(unsigned char* card)
{
    word(card, 2, 5);
    word(card, 3, 5);
    word(card, 4, 9);
    real(card, 7, 1e-5 * dimension());
    real(card, 8, 1e-7 * dimension());
    real(card, 9, 10 * dimension());
}

// Words 0 to 2 hold the same values as words 2 to 4 of card 21. Bytes 12-47 stay zero, and the
// blanks start where the Model section ends.
void card_last(unsigned char* card)
{
    word(card, 0, 5);
    word(card, 1, 5);
    word(card, 2, 9);
    std::memset(card + 48, EBCDIC_BLANK, CATIA_BLOCK_BYTES - 48);
}

using Card_Builder = void (*)(unsigned char* card);
// How a card is made: built, or with a start part copied from the start
// part's card of the same number, then given the copy's fields (none: kept
// whole).
enum Card_Source { CARD_BUILT, CARD_COPIED, CARD_COPIED_UNLESS_DIMENSION };
// Each row needs a build function, since a card meant for copying is built when no start part is
// loaded. after_copy is read on the copy route only.
struct Card {
    Card_Builder build;
    Card_Source source;
    Card_Builder after_copy;
};
// Row k - 1 makes card k, so the order of the rows is the order of the cards in the file.
const Card cards[CATIA_HEADER_CARDS] = {
    {card_title, CARD_BUILT, nullptr},
    {card_identification, CARD_COPIED, nullptr},
    {card_date, CARD_COPIED, card_date_part},
    {card_section_pointer, CARD_COPIED, nullptr},
    {card_counters, CARD_COPIED, card_counters_copied},
    {card_counts, CARD_COPIED, card_counts_common},
    {card_solid_counts, CARD_BUILT, nullptr},
    {card_dittos, CARD_COPIED, card_dittos_copied},
    {card_details, CARD_COPIED, card_details},
    {card_empty, CARD_COPIED, nullptr},
    {card_flags, CARD_COPIED, nullptr},
    {card_master_heads, CARD_BUILT, nullptr},
    {card_workspace_heads, CARD_BUILT, nullptr},
    {card_view_heads, CARD_BUILT, nullptr},
    {card_misc_heads, CARD_BUILT, nullptr},
    {card_options, CARD_COPIED, card_options_copied},
    {card_unit_reals, CARD_COPIED, card_unit_reals_copied},
    {card_tolerances, CARD_COPIED_UNLESS_DIMENSION, nullptr},
    {card_tolerance_table, CARD_COPIED_UNLESS_DIMENSION, nullptr},
    {card_units, CARD_COPIED_UNLESS_DIMENSION, nullptr},
    {card_tolerance_words, CARD_COPIED_UNLESS_DIMENSION, nullptr},
    {card_tolerance_table_shifted, CARD_COPIED_UNLESS_DIMENSION, nullptr},
    {card_units_without_one, CARD_COPIED_UNLESS_DIMENSION, nullptr},
    {card_last, CARD_COPIED_UNLESS_DIMENSION, nullptr}};

// The start part's card k when this card is copied from it; null else.
const unsigned char* start_part_card(const Card& c, int k)
{
    // Null sends make_header_card_catia to the build route. The dimension test gives one answer
    // for all of cards 18 to 24, so tolerances of the start part are not mixed with ones computed
    // from the new dimension.
    if (c.source == CARD_BUILT || !start_part_loaded()) return nullptr;
    const Catia_Model_Dimension& d = catia_write_settings.model_dimension;
    if (c.source == CARD_COPIED_UNLESS_DIMENSION && d.marker == CATIA_DIMENSION_FROM_OPTION &&
        d.value > 0)
        return nullptr;
    return start_part_header_card(k);
}

constexpr int SUMMARY_CARD = 16;

} // namespace

int make_header_card_catia(int k, unsigned char* card)
{
    if (k < 1 || k > CATIA_HEADER_CARDS) return 1;
    const Card& c = cards[k - 1];
    const unsigned char* copied = start_part_card(c, k);
    if (copied == nullptr) {
        // The builders set only their own fields, so the zero fill has to come first:
        // write_header_cards_catia reuses one buffer, and bytes of the card before would show
        // through.
        std::memset(card, 0, CATIA_BLOCK_BYTES);
        c.build(card);
    } else {
        std::memcpy(card, copied, CATIA_BLOCK_BYTES);
        if (c.after_copy != nullptr) c.after_copy(card);
    }
    return CATIA_OK;
}

int write_header_cards_catia(FILE* t1)
{
    unsigned char card[CATIA_BLOCK_BYTES];
    for (int k = 1; k <= CATIA_HEADER_CARDS; ++k) {
        // The code names both card and step: a failure on card 7 is 7 above one base when making
        // it and 7 above another when writing it. Cards written before it stay in the stream.
        if (make_header_card_catia(k, card) != CATIA_OK) return CATIA_CARD_BUILD_BASE + k;
        // Printed when card 16 is made but not yet written, so a failure on an earlier card leaves
        // the summary out.
        if (k == SUMMARY_CARD) print_created_summary_catia();
        if (catia_fwrite(card, CATIA_BLOCK_BYTES, 1, t1) != 1) return CATIA_CARD_WRITE_BASE + k;
    }
    return CATIA_OK;
}
