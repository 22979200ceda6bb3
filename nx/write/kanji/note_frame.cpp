// The frame the Kanji and Chinese note writers share.
#include "nx/write/kanji/note_frame.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/drafting/drf_preferences.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/text/note_support.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_notes.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

// Finds or adds fonts in the display part's font table, switches the text mode and makes single
// notes whose look travels through NX's drafting preferences. A run is started (or just prepared,
// inside another run), makes its notes and is finished; start() records the font preference and
// finish() puts it back. For each note the look is written into the preferences first, and view
// independence, colour and name follow once the note exists. The run reads slots[id] unchecked, so
// the id must have passed cjk_dimension() before.
const Cjk_Note_Calls CJK_KANJI_CALLS = {"UF_DRF_set_preferences before Kanji Note create",
                                        "UF_DRF_create_note in kanji font",
                                        "Error : Failure creating ZID Kanji Text %d\n"};
const Cjk_Note_Calls CJK_CHINESE_CALLS = {"UF_DRF_set_preferences before Chinese Note create",
                                          "UF_DRF_create_note in chinese font",
                                          "Error : Failure creating ZID Chinese Text %d\n"};
const Cjk_Note_Calls CJK_LATIN_CALLS = {"UF_DRF_set_preferences",
                                        "UF_DRF_create_note in non-chinese font",
                                        "Error : Failure creating ZID NON-Chinese Text %d\n"};

namespace {

constexpr int FONT_PREFERENCE = DRF_AID_TEXT.integer_base + DRF_KIND_FONT;
constexpr int SIZE_PREFERENCE = DRF_AID_TEXT.real_base + DRF_KIND_SIZE;
constexpr int ASPECT_PREFERENCE = DRF_AID_TEXT.real_base + DRF_KIND_ASPECT;
// Sites count from 1, row by row, so this is the first site of the bottom row.
constexpr int BOTTOM_LEFT_SITE = DRF_SITE_ROW_BOTTOM * DRF_SITES_PER_ROW + 1;
constexpr double FULL_TURN_DEGREES = 360.0;
constexpr double CENTRE_FACTOR = 0.5;
constexpr const char* NO_VIEW = "";
// The justification letters between the two ends.
constexpr char JUSTIFY_CENTRE = 'c';
constexpr char JUSTIFY_MIDDLE = 'm';

void fail_write()
{
    run_status.write_status = RUN_STATUS_FAILED;
}

bool debug_on()
{
    return nx_write_environment.debug;
}

tag_t display_font_table()
{
    // The cycle starts from NULL_TAG and is called once, so the first font table found is taken;
    // without a display part or a table the result is NULL_TAG.
    tag_t table = NULL_TAG;
    const tag_t part = UF_PART_ask_display_part();
    if (part != NULL_TAG) UF_OBJ_cycle_objs_in_part(part, UF_font_table_type, &table);
    return table;
}

// The preferences in force: 0, or NX's status (reported).
int ask_preferences(Drf_Preference_Arrays* p)
{
    return report_uf_failure(
        "UF_DRF_ask_preferences",
        UF_DRF_ask_preferences(p->integers, p->reals, p->radius_symbol, p->diameter_symbol));
}

int set_preferences(const Drf_Preference_Arrays& p, const char* context)
{
    return report_uf_failure(
        context, UF_DRF_set_preferences(p.integers, p.reals, p.radius_symbol, p.diameter_symbol));
}

// The note's preferences of its look; false when they could not be asked.
bool set_note_preferences(const Cjk_Note_Look& look, const char* context)
{
    // The whole arrays are set at once, so the values in force are read first and those the look
    // does not cover go back unchanged.
    Drf_Preference_Arrays p;
    if (ask_preferences(&p) != 0) return false;
    // A font the table lacks is no position: the font in force stays (a note of a position
    // that is no font would be a part file NX cannot open again).
    if (look.font != CJK_NO_FONT) p.integers[FONT_PREFERENCE] = look.font;
    if (look.bottom_left) {
        p.integers[DRF_I_HORIZONTAL_JUSTIFICATION] = DRF_JUSTIFY_LEFT;
        p.integers[DRF_I_ENTITY_SITE] = BOTTOM_LEFT_SITE;
        p.integers[DRF_I_VERTICAL_JUSTIFICATION] = DRF_VERTICAL_BOTTOM;
    }
    p.reals[DRF_R_TEXT_ANGLE] = cjk_angle_degrees(look.angle);
    const GCO_Dim2_Subtext* st = look.sized;
    if (st != nullptr) {
        // Width 3 and height 4 give size 4 and aspect 0.75.
        p.reals[SIZE_PREFERENCE] = st->params.height;
        // A sub-text of no height keeps the aspect in force rather than one of no number.
        if (st->params.height > 0)
            p.reals[ASPECT_PREFERENCE] = st->params.width / st->params.height;
    }
    set_preferences(p, context);
    return true;
}

// The note's colour: the sub-text's own as RGB when it has one, else the attribute's.
void colour_note(tag_t note, const Cjk_Attributes& a, const GCO_Dim2_Subtext* sized)
{
    // Without a COLOUR attribute the note keeps the colour it was created with, even when the
    // sub-text has its own. Sub-text colours count from 1; 0 or less falls back to the attribute.
    if (!a.has_colour) return;
    int colour = 0;
    if (sized != nullptr && sized->params.colour >= 1)
        map_catia_colour(GCO_COLOUR_SOURCE_RGB, sized->params.colour, &colour);
    else
        map_catia_colour(a.colour_kind, a.colour_value, &colour);
    UF_OBJ_set_color(note, colour);
}

} // namespace

bool cjk_font_begins(const GCO_Dim2_Subtext* subtext, const char* prefix)
{
    // Compares over the prefix's length alone, case included, so a name beginning "chinese_KAN"
    // matches the Chinese prefix but not "KAN".
    return subtext != nullptr &&
           std::strncmp(subtext->params.font_name, prefix, std::strlen(prefix)) == 0;
}

GCO_Dimension2* cjk_dimension(GCO_Data* slots, int count, int id)
{
    // The range is tested before slots is indexed, and the entity type before the cast below,
    // because the cast itself checks nothing.
    const GCO_Header* h = slots != nullptr && id >= 0 && id < count ? slots[id].header : nullptr;
    if (h == nullptr || h->entity_type != GCO_DIMENSION2 || slots[id].entity == nullptr) {
        print_error_message("Error - Dimension %d does not have correct type\n", id);
        fail_write();
        return nullptr;
    }
    return static_cast<GCO_Dimension2*>(slots[id].entity);
}

int cjk_text_count(const GCO_Dimension2* d)
{
    // Null pointers and negative counts become 0, so callers can loop over the texts without
    // checks of their own.
    return d != nullptr && d->text != nullptr && d->ntext > 0 ? d->ntext : 0;
}

int cjk_subtext_count(const Gco_char_block2* t)
{
    return t != nullptr && t->stxt != nullptr && t->nstxt > 0 ? t->nstxt : 0;
}

int cjk_find_font(const char* name, Cjk_Font_Trace trace)
{
    auto print = trace.info_channel ? print_info_message : print_debug_message;
    const tag_t table = display_font_table();
    int fonts = 0;
    if (report_uf_failure("UF_UGFONT_ask_number_of_fonts",
                          UF_UGFONT_ask_number_of_fonts(table, &fonts)) != 0)
        fonts = 0;
    if (debug_on()) print("<INFO> - No of fonts = %d\n", fonts);
    int found = CJK_NO_FONT;
    for (int i = 1; i <= fonts; ++i) {
        char* font = nullptr;
        if (report_uf_failure("UF_UGFONT_ask_font_name",
                              UF_UGFONT_ask_font_name(table, i, &font)) != 0 ||
            font == nullptr)
            continue;
        if (trace.list_fonts && debug_on()) print("<INFO> Font %d = '%s'\n", i, font);
        // Keeps the first exact match but lets the loop run on, so the remaining fonts can still
        // be listed. Positions count from 1 and cannot collide with CJK_NO_FONT.
        if (found == CJK_NO_FONT && std::strcmp(font, name) == 0) found = i;
        UF_free(font);
    }
    return found;
}

Cjk_Attributes cjk_attributes(const GCO_Data* slots, int id)
{
    Cjk_Attributes a;
    a.has_colour = get_colour_attribute(slots, id, &a.colour_kind, &a.colour_value) == 0;
    // The duplicate belongs to this function: it is sanitised in place, copied into base_name and
    // then freed.
    char* tag = dup_tag_attribute(slots, id);
    if (tag != nullptr) {
        sanitise_name(tag);
        a.base_name = tag;
        std::free(tag);
    }
    return a;
}

bool cjk_drawing_offset(GCO_Data* slots, int count, int id, int drawing, Vec2* offset)
{
    *offset = {0, 0};
    // A model dimension or a negative drawing id is no error; the offset stays 0.
    if (slots[id].header->realm != GCO_REALM_DRAWING || drawing < 0) return true;
    const GCO_Header* h = drawing < count ? slots[drawing].header : nullptr;
    if (h == nullptr || h->entity_type != GCO_DRAWING || slots[drawing].entity == nullptr) {
        print_error_message("Error - Drawing %d of dimension %d is not a drawing\n", drawing, id);
        fail_write();
        return false;
    }
    *offset = static_cast<const GCO_Drawing*>(slots[drawing].entity)->extents.min_extent;
    return true;
}

Cjk_Note_Run::Cjk_Note_Run(GCO_Data* s, int n, int gco_id, int drawing_id, GCO_Dimension2* d)
    : slots(s), count(n), id(gco_id), drawing(drawing_id), dimension(d)
{}

int Cjk_Note_Run::start(const std::vector<const char*>& fonts, Cjk_Font_Trace trace,
                        std::vector<int>* positions)
{
    // Attributes, offset and fonts are settled before the preference is kept and the text mode
    // switched, so a -1 return from a new run leaves finish() nothing to undo.
    if (prepare() != 0) return -1;
    positions->clear();
    for (const char* name : fonts) {
        int at = cjk_find_font(name, trace);
        if (at == CJK_NO_FONT) {
            if (report_uf_failure("UF_UGFONT_add_font",
                                  UF_UGFONT_add_font(display_font_table(), name, &at)) != 0) {
                print_error_message("Error - unable to add '%s' font to font table\n", name);
                return -1;
            }
            print_info_message("Font %s added at pos %d\n", name, at);
        }
        // Positions follow the order of the requested names, so a caller's fonts[0] is the first
        // name it passed.
        positions->push_back(at);
    }
    Drf_Preference_Arrays p;
    // If the preferences cannot be asked, kept_ stays false and finish() does not write back a
    // font that was never read.
    if (ask_preferences(&p) == 0) {
        kept_font_ = p.integers[FONT_PREFERENCE];
        kept_ = true;
    }
    report_uf_failure("UF_TEXT_set_text_mode to UTF8", UF_TEXT_set_text_mode(NX_TEXT_MODE_UTF8));
    // Set whatever status the call gave, so finish() returns to locale mode after a reported
    // failure too.
    utf8_ = true;
    return 0;
}

int Cjk_Note_Run::prepare()
{
    attributes = cjk_attributes(slots, id);
    return cjk_drawing_offset(slots, count, id, drawing, &offset_) ? 0 : -1;
}

void Cjk_Note_Run::finish()
{
    // Each flag is cleared as it is handled, so the destructor does nothing after an explicit
    // finish(). A run that was only prepared has both flags false and leaves the outer run's font
    // and mode alone.
    if (kept_) {
        kept_ = false;
        Drf_Preference_Arrays p;
        // Asked afresh so that the font alone is put back; size, angle and justification stay as
        // the last note set them.
        if (ask_preferences(&p) == 0) {
            p.integers[FONT_PREFERENCE] = kept_font_;
            set_preferences(p, "UF_DRF_set_preferences");
        }
    }
    if (utf8_) {
        utf8_ = false;
        report_uf_failure("UF_TEXT_set_text_mode to LOCALE",
                          UF_TEXT_set_text_mode(NX_TEXT_MODE_LOCALE));
    }
}

bool Cjk_Note_Run::in_drawing() const
{
    return slots[id].header->realm == GCO_REALM_DRAWING;
}

Vec3 Cjk_Note_Run::placed(double x, double y, double z) const
{
    // With the drawing's corner at (10, 20), the point (15, 26) becomes (5, 6); in the model the
    // offset is 0.
    return {x - offset_.x, y - offset_.y, z};
}

int Cjk_Note_Run::make_note(const std::vector<std::string>& lines, Vec3 at,
                            const Cjk_Note_Look& look, const Cjk_Note_Calls& calls, tag_t* note)
{
    *note = NULL_TAG;
    // Must come before the creation, because a new note takes its look from the preferences in
    // force.
    set_note_preferences(look, calls.set_prefs);
    std::vector<char*> texts;
    // The NX call takes char pointers; these borrow the strings' storage, so lines must stay
    // unchanged until it returns.
    for (const std::string& line : lines) texts.push_back(const_cast<char*>(line.c_str()));
    const double origin[3] = {at.x, at.y, at.z};
    report_uf_failure(calls.create,
                      UF_DRF_create_note(static_cast<int>(texts.size()), texts.data(), origin,
                                         NX_NOTE_ORIENTATION_HORIZONTAL, note));
    // The tag, not the reported status, decides whether a note exists.
    if (*note == NULL_TAG) {
        print_error_message(calls.no_note, id);
        fail_write();
        return -1;
    }
    last = *note;
    // Counts over all texts of the run and is raised before the naming, so the first note is
    // number 1.
    ++notes_;
    if (print_preferences && !printed_ && debug_on()) {
        printed_ = true;
        print_drf_preferences(id, *note, 0);
    }
    if (!in_drawing()) {
        // Done for model notes alone. A failure returns before the colour and name are set, while
        // the note stays in the part and in last.
        const int status = uc6401(NO_VIEW, *note);
        if (status != 0) {
            print_error_message("Error %d removing view dependency from UG entity %d \n", status,
                                static_cast<int>(*note));
            fail_write();
            return -1;
        }
    }
    colour_note(*note, attributes, look.sized);
    if (look.tag_name)
        name_note_ug(*note, attributes.base_name.c_str(), notes_);
    else
        set_ent_name_ug(*note);
    return 0;
}

std::string cjk_utf8(const std::vector<uint16_t>& units)
{
    std::vector<uint16_t> in(units);
    // The converter is given no input length, so the units need a closing 0.
    in.push_back(0);
    // A unit is at most three bytes (a lone surrogate becomes U+FFFD, also three).
    std::string out(units.size() * 3 + 1, '\0');
    char* buffer = out.data();
    const int n = utf16_to_utf8(in.data(), &buffer, out.size());
    // Cuts the worst-case buffer to the converted length: 2 units reserve 7 bytes, and two ASCII
    // characters leave 2.
    out.resize(static_cast<size_t>(n));
    return out;
}

double cjk_angle_degrees(double radians)
{
    // An angle of -pi/2 gives -90 and then 270. At most one turn is added, so the result is in
    // range for angles within one turn of 0.
    const double degrees = radians * 180.0 / M_PI;
    return degrees < 0 ? degrees + FULL_TURN_DEGREES : degrees;
}

double cjk_horizontal_factor(char justification)
{
    // The caller multiplies this by the text's extent and takes it off x: an extent of 10 moves
    // the position by 5 when centred and by 10 when right justified. Other letters count as left.
    if (justification == JUSTIFY_CENTRE) return CENTRE_FACTOR;
    if (justification == DIM2_JUSTIFY_RIGHT) return 1.0;
    return 0.0;
}

double cjk_vertical_factor(char vjustification)
{
    // Works on the height in the same way, measured from the bottom; letters other than middle and
    // top leave y alone.
    if (vjustification == JUSTIFY_MIDDLE) return CENTRE_FACTOR;
    if (vjustification == DIM2_JUSTIFY_TOP) return 1.0;
    return 0.0;
}
