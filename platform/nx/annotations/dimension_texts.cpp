// A dimension's texts as their records give them: its own value text (unless one was given) and
// appended text around those nx_set_dimension_texts gave it, the frames drawn round them, and
// the calls that ask for them whole.
#include "platform/nx/annotations/annotation_items.h"
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/drafting/dimension_measures.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

using namespace nx;

namespace {

// Assorted dimensions are left out: they get no text records, and nx_set_dimension_texts refuses
// them too.
bool text_dimension(const Object& o)
{
    return o.type == UF_dimension_type && !o.drafting.assorted;
}

// The value text's angle (degrees) as the walk gives it: a radius dimension's towards its
// origin, else the text angle preference the dimension keeps.
double value_text_angle(const Object& o)
{
    double angle = 0;
    if (radius_text_angle(o, &angle)) return angle;
    const std::vector<double>& reals = o.drafting.preferences.reals;
    // The preference number counts from 1 and the list from 0. A list too short to hold it gives
    // an angle of 0.
    const size_t at = static_cast<size_t>(NX_MPR_TEXT_ANGLE - 1);
    return at < reals.size() ? reals[at] : 0;
}

// The texts beside the value take the value's preferences; the appended kinds the appended
// text's.
int size_preference_of(int type)
{
    // Relies on the order of the type numbers: every appended kind must lie at or above
    // NX_DIM_TEXT_APPENDED, and the value and the texts beside it below.
    return type >= NX_DIM_TEXT_APPENDED ? NX_APPENDED_TEXT_SIZE_REAL : NX_DIM_TEXT_SIZE_REAL;
}

Note_Text text_record(const Object& o, int type, const double origin[3], double angle,
                      const std::vector<std::string>& lines)
{
    Note_Text t;
    t.type = type;
    std::copy_n(origin, 3, t.origin);
    t.angle = angle;
    t.lines = lines;
    const std::vector<double>* reals = &o.drafting.preferences.reals;
    const Part* part = find_part(store(), o.part);
    // A dimension that keeps no preferences takes its part's drafting settings; without a part the
    // empty list stays.
    if (reals->empty() && part != nullptr) reals = &part->settings.drafting.reals;
    // The height is worked out only when the preferences could be read, since the extent is taken
    // from the text they were applied to. It spans from the lowest to the highest point.
    if (text_preferences(*reals, size_preference_of(type), &t)) {
        const Text_Extent e = text_extent(t);
        t.height = e.top - e.bottom;
    }
    return t;
}

// Gives the first match, or null. The pointer leads into the given list, which must outlive it.
const Ann_Item* own_text(const std::vector<Ann_Item>& items, int form)
{
    for (const Ann_Item& item : items)
        if (item.type == NX_ANN_TYPE_TEXT && item.form == form) return &item;
    return nullptr;
}

// --- The frames.

// A point of a text's own frame in the plane.
void to_plane(const Note_Text& t, double x, double y, double out[2])
{
    // Turns the point by the text's angle and then shifts it to the text's origin. At 90 degrees
    // the point (2, 0) lands 2 above the origin.
    const double a = t.angle * std::numbers::pi / 180;
    out[0] = t.origin[0] + x * std::cos(a) - y * std::sin(a);
    out[1] = t.origin[1] + x * std::sin(a) + y * std::cos(a);
}

void add_frame_line(const Note_Text& t, int form, const double from[2], const double to[2],
                    std::vector<Ann_Item>* lines)
{
    Ann_Item line;
    line.type = NX_ANN_TYPE_LINE;
    line.form = form;
    to_plane(t, from[0], from[1], line.origin);
    // to_plane writes only x and y, so the text's z is carried over separately.
    line.origin[2] = t.origin[2];
    to_plane(t, to[0], to[1], line.end);
    lines->push_back(std::move(line));
}

// The box a frame stands on round a text's glyphs, in the text's frame (x low, high, y low,
// high); false for a text without size or glyphs.
bool frame_box(const Note_Text& t, double box[4])
{
    // Written as a negation so that a NaN size is refused along with zero and negative ones; an
    // infinite size needs the second test.
    if (!(t.size > 0) || !std::isfinite(t.size)) return false;
    const Text_Extent e = text_extent(t);
    if (!e.drawn || !std::isfinite(e.width) || !std::isfinite(e.top) || !std::isfinite(e.bottom))
        return false;
    // The clearance grows with the text size. With a clearance of 1.5, a text 10 wide gets a box
    // from x = -1.5 to x = 11.5.
    const double c = NX_DIM_FRAME_CLEARANCE * t.size;
    box[0] = -c;
    box[1] = e.width + c;
    box[2] = e.bottom - c;
    box[3] = e.top + c;
    return true;
}

// Bottom, right, top, left.
void add_basic_box(const Note_Text& t, std::vector<Ann_Item>* lines)
{
    double b[4];
    if (!frame_box(t, b)) return;
    // The first corner is repeated as the fifth, so four lines between neighbours close the box.
    const double corners[5][2] = {
        {b[0], b[2]}, {b[1], b[2]}, {b[1], b[3]}, {b[0], b[3]}, {b[0], b[2]}};
    for (int k = 0; k < 4; ++k)
        add_frame_line(t, NX_ANN_LINE_BASIC_TOL_BOX, corners[k], corners[k + 1], lines);
}

// A "[" on the left, a "]" on the right: each its upright, then its top and bottom tick
// pointing in towards the text.
void add_brackets(const Note_Text& t, std::vector<Ann_Item>* lines)
{
    double b[4];
    if (!frame_box(t, b)) return;
    const double tick = NX_DIM_BRACKET_TICK * t.size;
    // One pass draws both brackets: the tick is added at the low x and taken off at the high x, so
    // both point inwards. For a box from -1.5 to 11.5 and a tick of 2, they end at 0.5 and 9.5.
    for (const auto& [x, inward] : {std::pair{b[0], tick}, std::pair{b[1], -tick}}) {
        const double top[2] = {x, b[3]}, bottom[2] = {x, b[2]};
        const double top_in[2] = {x + inward, b[3]}, bottom_in[2] = {x + inward, b[2]};
        add_frame_line(t, NX_ANN_LINE_DUAL_BRACKET, top, bottom, lines);
        add_frame_line(t, NX_ANN_LINE_DUAL_BRACKET, top, top_in, lines);
        add_frame_line(t, NX_ANN_LINE_DUAL_BRACKET, bottom, bottom_in, lines);
    }
}

// With several texts of one type only the first is found, so of several dual texts just the first
// gets brackets. The pointer leads into the records.
const Note_Text* first_of_type(const std::vector<Note_Text>& records, int type)
{
    for (const Note_Text& t : records)
        if (t.type == type) return &t;
    return nullptr;
}

// --- The checks of nx_set_dimension_texts.

// A line is one line of characters: no line end, no NUL that would cut it short.
bool valid_line(const std::string& line)
{
    // The length is counted in bytes, and a line of exactly the maximum passes, as does an empty
    // one.
    return line.size() <= static_cast<size_t>(NX_DIM_TEXT_LINE_MAX) &&
           line.find('\0') == std::string::npos && line.find('\n') == std::string::npos;
}

// Types are checked as one range from the value to the appended-after kind. A text must have at
// least one line, though that line may be empty, and its origin must be finite.
bool valid_text(const Nx_Dimension_Text_Spec& t)
{
    return t.type >= NX_DIM_TEXT_VALUE && t.type <= NX_DIM_TEXT_APPENDED_AFTER &&
           !t.lines.empty() && t.lines.size() <= static_cast<size_t>(NX_DIM_TEXT_LINES_MAX) &&
           std::all_of(t.lines.begin(), t.lines.end(), valid_line) && finite_values(t.origin, 3);
}

// The lines of every text record, in order.
std::vector<std::string> all_lines(const Object& o)
{
    // Follows the order of the records, so where one text ends and the next starts is no longer
    // visible in the result.
    std::vector<std::string> lines;
    for (const Note_Text& t : dimension_text_records(o))
        lines.insert(lines.end(), t.lines.begin(), t.lines.end());
    return lines;
}

// The texts as a string array of the one allocator (null for none); false without memory.
bool hand_out_lines(const std::vector<std::string>& lines, char*** out)
{
    *out = nullptr;
    if (lines.empty()) return true;
    auto** array = static_cast<char**>(allocate(sizeof(char*) * lines.size()));
    if (array == nullptr) return false;
    for (size_t i = 0; i < lines.size(); ++i) {
        array[i] = allocate_text(lines[i]);
        if (array[i] != nullptr) continue;
        // Only the first i entries have been written, so i and not the full size is passed; the
        // entries after the failed one hold nothing that could be freed.
        UF_free_string_array(static_cast<int>(i), array);
        return false;
    }
    *out = array;
    return true;
}

// The records from the dimension's own items (its walk as measured, measured once).
std::vector<Note_Text> records_of(const Object& o, const std::vector<Ann_Item>& items)
{
    std::vector<Note_Text> records;
    // Tested here as well as in dimension_text_records, because dimension_walk_items calls this
    // directly.
    if (!text_dimension(o)) return records;
    const std::vector<Nx_Dimension_Text_Spec>& given = o.drafting.dimension_texts;
    const bool value_given =
        std::any_of(given.begin(), given.end(),
                    [](const Nx_Dimension_Text_Spec& t) { return t.type == NX_DIM_TEXT_VALUE; });
    // Looked up even when a value text was given: the dimension's own text is then not recorded,
    // but its angle still turns all the others.
    const Ann_Item* value = own_text(items, NX_ANN_FORM_DIMENSION_TEXT);
    // The walk gives its own texts the value text's angle; without one it is worked out alike.
    const double angle = value != nullptr ? value->radius_angle : value_text_angle(o);
    // A given value text takes the place of the measured one. With a dual text given instead, the
    // records are the measured value, the dual text, and then the dimension's own appended text if
    // it has one.
    if (!value_given && value != nullptr)
        records.push_back(text_record(o, NX_DIM_TEXT_VALUE, value->origin, angle, value->lines));
    for (const Nx_Dimension_Text_Spec& t : given)
        records.push_back(text_record(o, t.type, t.origin, angle, t.lines));
    // The dimension's own appended text comes last, and is added whether or not the given texts
    // include an appended kind.
    if (const Ann_Item* appended = own_text(items, NX_ANN_FORM_APPENDED_AFTER))
        records.push_back(
            text_record(o, NX_DIM_TEXT_APPENDED_AFTER, appended->origin, angle, appended->lines));
    return records;
}

} // namespace

bool nx_valid_dimension_texts(const std::vector<Nx_Dimension_Text_Spec>& texts, int frames)
{
    const auto count = [&texts](int type) {
        return std::count_if(texts.begin(), texts.end(),
                             [type](const Nx_Dimension_Text_Spec& t) { return t.type == type; });
    };
    constexpr int all_frames = NX_DIM_FRAME_BASIC_BOX | NX_DIM_FRAME_DUAL_BRACKETS;
    // A text list may hold one value text at most, and frame bits outside the two known ones are
    // refused. Brackets need a dual text in the same list, while the basic box needs no given
    // value, since the measured one can stand in it. An empty list with no frames is valid.
    return texts.size() <= static_cast<size_t>(NX_DIM_TEXTS_MAX) &&
           std::all_of(texts.begin(), texts.end(), valid_text) && count(NX_DIM_TEXT_VALUE) <= 1 &&
           (frames & ~all_frames) == 0 &&
           ((frames & NX_DIM_FRAME_DUAL_BRACKETS) == 0 || count(NX_DIM_TEXT_DUAL) > 0);
}

std::vector<Note_Text> nx::dimension_text_records(const Object& o)
{
    // The type is tested before the items are asked for, so an object without text records is not
    // measured for nothing.
    return text_dimension(o) ? records_of(o, dimension_items(o)) : std::vector<Note_Text>{};
}

// Takes the records from the caller so that the dimension is not measured again for its frames. A
// frame whose text is not among them is left out.
std::vector<Ann_Item> nx::dimension_frame_lines(const Object& o,
                                                const std::vector<Note_Text>& records)
{
    std::vector<Ann_Item> lines;
    const int frames = o.drafting.dimension_frames;
    if ((frames & NX_DIM_FRAME_BASIC_BOX) != 0)
        if (const Note_Text* value = first_of_type(records, NX_DIM_TEXT_VALUE))
            add_basic_box(*value, &lines);
    if ((frames & NX_DIM_FRAME_DUAL_BRACKETS) != 0)
        if (const Note_Text* dual = first_of_type(records, NX_DIM_TEXT_DUAL))
            add_brackets(*dual, &lines);
    return lines;
}

std::vector<Ann_Item> nx::dimension_walk_items(const Object& o)
{
    // Measured once here; the records and the copied lines, arcs and arrows all come from this one
    // walk and so agree with each other.
    const std::vector<Ann_Item> own = dimension_items(o);
    const std::vector<Note_Text> records = records_of(o, own);
    // Copies one type at a time, keeping the order within it. The dimension's own text items are
    // never copied, because the records below stand for them; copying them too would give the
    // value text twice.
    const auto of_type = [&own](int type, std::vector<Ann_Item>* into) {
        for (const Ann_Item& item : own)
            if (item.type == type) into->push_back(item);
    };
    std::vector<Ann_Item> items;
    of_type(NX_ANN_TYPE_LINE, &items);
    for (Ann_Item& line : dimension_frame_lines(o, records)) items.push_back(std::move(line));
    of_type(NX_ANN_TYPE_ARC, &items);
    for (const Note_Text& t : records) {
        Ann_Item text;
        text.type = NX_ANN_TYPE_TEXT;
        // The form carries the record's text type here, not the form the walk gave its own text.
        text.form = t.type;
        text.segments = static_cast<int>(t.lines.size());
        std::copy_n(t.origin, 3, text.origin);
        text.radius_angle = t.angle;
        text.lines = t.lines;
        items.push_back(std::move(text));
    }
    of_type(NX_ANN_TYPE_ARROW, &items);
    return items;
}

int nx_set_dimension_texts(tag_t dimension, const std::vector<Nx_Dimension_Text_Spec>& texts,
                           int frames)
{
    Call c("nx_set_dimension_texts");
    c.in_tag("dimension", dimension).in("count", static_cast<int>(texts.size()));
    for (const Nx_Dimension_Text_Spec& t : texts)
        c.in("type", t.type).in("origin", t.origin, 3).in_raw("lines", quoted_list(t.lines));
    c.in("frames", frames);
    if (!c.proceed()) return c.status();
    int status = 0;
    Object* o = alive_of_type(dimension, UF_dimension_type, &status);
    if (o == nullptr) return c.finish(status);
    if (o->drafting.assorted) return c.finish(NX_status_wrong_type);
    // The last check before anything is written, so a refused call leaves the dimension's texts
    // and frames as they were.
    if (!nx_valid_dimension_texts(texts, frames)) return c.finish(NX_status_bad_value);
    // Replaces the earlier texts whole. An empty list with no frames brings the dimension back to
    // its own texts.
    o->drafting.dimension_texts = texts;
    o->drafting.dimension_frames = frames;
    mark_modified(store(), *o);
    return c.finish(0);
}

int UF_DRF_ask_dim_reference_type(tag_t dimension, int* reference_type)
{
    Call c("UF_DRF_ask_dim_reference_type");
    c.in_tag("dimension", dimension);
    if (!c.proceed()) return c.status();
    if (reference_type == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = alive_of_type(dimension, UF_dimension_type, &status);
    if (o == nullptr) return c.finish(status);
    *reference_type = o->drafting.pmi_dimension.reference ? NX_DIM_REFERENCE : NX_DIM_NOT_REFERENCE;
    c.out("reference_type", *reference_type);
    return c.finish(0);
}

int UF_DRF_ask_dimension_text(tag_t dimension, tag_t view, int* num_lines, char*** lines)
{
    Call c("UF_DRF_ask_dimension_text");
    c.in_tag("dimension", dimension).in_tag("view", view);
    if (!c.proceed()) return c.status();
    if (num_lines == nullptr || lines == nullptr) return c.finish(NX_status_null_argument);
    *num_lines = 0;
    *lines = nullptr;
    int status = 0;
    const Object* o = alive_of_type(dimension, UF_dimension_type, &status);
    if (o == nullptr) return c.finish(status);
    // The view may be left out; one that is given must be a living view, but it does not alter the
    // lines returned.
    if (view != NULL_TAG && alive_of_type(view, UF_view_type, &status) == nullptr)
        return c.finish(status);
    const std::vector<std::string> texts = all_lines(*o);
    // The count is set only after this succeeds, so it never promises lines the array lacks. An
    // assorted dimension has no records and answers success with 0 lines and a null array.
    if (!hand_out_lines(texts, lines)) return c.finish(NX_status_no_memory);
    *num_lines = static_cast<int>(texts.size());
    c.out("num_lines", *num_lines).out_raw("lines", quoted_list(texts));
    return c.finish(0);
}
