// What a reader asks of a dimension whole: its type, origin and everything it draws (texts with
// their lines, line sets with their segments and associated objects, arcs, arrows), and what an
// ordinate dimension or origin hangs on. An associative dimension answers as it is measured now,
// an assorted parts one its pieces, an ordinate origin its point.
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/drafting/dimension_measures.h"
#include "platform/nx/drafting/dimension_objects.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <vector>

using namespace nx;

namespace {

// The dimension text entries and arrowhead entries of the drafting preferences (from 0).
constexpr size_t TEXT_SIZE_REAL = 32, TEXT_ASPECT_REAL = 33, TEXT_GAP_REAL = 34,
                 TEXT_SPACING_REAL = 35;
// The integer entries are read through integer_of and the real ones through real_of. All of them
// count from 0, so they are used as they stand, where NX_MPR_TEXT_ANGLE has 1 taken off before it
// serves as an index.
constexpr size_t TEXT_FONT_INTEGER = 79;
constexpr size_t ARROW_SIZE_REAL = 5, ARROW_ANGLE_REAL = 27;
constexpr size_t ARROWHEAD_INTEGER = 29, FILLED_ARROWHEAD_INTEGER = 39;
constexpr int FILLED_YES = 1;

// A dimension that keeps fewer reals than the index needs answers 0 instead of reading past the
// end; a text size missing this way gives a text of no length and no height.
double real_of(const Object& o, size_t at)
{
    const std::vector<double>& r = o.drafting.preferences.reals;
    return at < r.size() ? r[at] : 0.0;
}

// A short list answers 0, which is not FILLED_YES, so a closed arrowhead without that preference
// stays unfilled.
int integer_of(const Object& o, size_t at)
{
    const std::vector<int>& i = dimension_integers(o);
    return at < i.size() ? i[at] : 0;
}

// What the answer is built from before it is handed out in blocks of ours.
struct Text_Answer {
    // The info's own text pointer and line count are not used here; hand_out_text resets both and
    // fills them from the lines below.
    UF_DRF_dim_text_info_s info;
    std::vector<std::string> lines;
};
struct Line_Answer {
    // Flat numbers, NX_ASSORT_SEGMENT_VALUES to a segment; hand_out_answer divides by that to get
    // the segment count.
    std::vector<double> segments;
    std::vector<UF_DRF_object_s> objects;
};
// Stays empty for a dimension that is neither assorted nor measured; the caller then still gets an
// info block, with nothing in it.
struct Answer {
    std::vector<Text_Answer> texts;
    std::vector<Line_Answer> lines;
    std::vector<UF_DRF_dim_arc_info_s> arcs;
    std::vector<UF_DRF_dim_arrow_info_s> arrows;
};

// Length and height are estimates from the size alone, not measured glyphs: the longest line's
// count times the size, and the number of lines times the size. Lines "12.5" and "TYP" at size 3
// give a length of 4 * 3 = 12 and a height of 2 * 3 = 6.
Text_Answer text_answer(const Object& o, const double origin[3], double angle,
                        std::vector<std::string> lines)
{
    Text_Answer t;
    UF_DRF_dim_text_info_s& i = t.info;
    i.text_font = integer_of(o, TEXT_FONT_INTEGER);
    i.size = real_of(o, TEXT_SIZE_REAL);
    i.aspect_ratio = real_of(o, TEXT_ASPECT_REAL);
    i.gap = real_of(o, TEXT_GAP_REAL);
    i.line_spacing = real_of(o, TEXT_SPACING_REAL);
    i.angle = angle;
    std::copy_n(origin, 3, i.origin);
    size_t longest = 0;
    for (const std::string& l : lines) longest = std::max(longest, l.size());
    i.length = static_cast<double>(longest) * i.size;
    i.height = static_cast<double>(lines.size()) * i.size;
    // Moved only now, since the longest line and the line count above are read from the list.
    t.lines = std::move(lines);
    return t;
}

UF_DRF_dim_arrow_info_s arrow_answer(const Object& o, int type, double x, double y, double angle)
{
    UF_DRF_dim_arrow_info_s a;
    a.type = type;
    a.origin[0] = x;
    a.origin[1] = y;
    a.angle = angle;
    a.included_angle = real_of(o, ARROW_ANGLE_REAL);
    a.height = real_of(o, ARROW_SIZE_REAL);
    // The included angle is in degrees and is halved and turned to radians in one step by pi /
    // 360. An arrow 3 high with 30 degrees included is 2 * 3 * tan(15) = about 1.61 wide.
    a.width = 2 * a.height * std::tan(a.included_angle * std::numbers::pi / 360.0);
    // The filled type is filled whatever the preferences say, the closed type only when the filled
    // arrowhead preference is yes, and other types not at all.
    a.filled =
        type == NX_ARROWHEAD_FILLED || (type == NX_ARROWHEAD_CLOSED &&
                                        integer_of(o, FILLED_ARROWHEAD_INTEGER) == FILLED_YES)
            ? 1
            : 0;
    return a;
}

// An associative dimension as measured now: its extension lines take its associations in turn.
void measured_answer(const Object& o, Answer* a)
{
    // Counts the associations already taken. Only extension lines advance it, so the dimension
    // lines between them do not shift the pairing, and an extension line beyond the last
    // association gets no object.
    size_t extension = 0;
    const std::vector<UF_DRF_object_s>& records = o.drafting.associations;
    for (const Ann_Item& item : dimension_items(o)) {
        if (item.type == NX_ANN_TYPE_LINE) {
            Line_Answer l;
            // A line without pieces is one segment from its origin to its end, in x and y only;
            // one with pieces answers those in place of the whole run.
            if (item.pieces.empty())
                l.segments = {item.origin[0], item.origin[1], item.end[0], item.end[1]};
            else
                l.segments = item.pieces;
            if (item.form == NX_ANN_FORM_EXTENSION_LINE && extension < records.size())
                l.objects = {given_record(records[extension++])};
            a->lines.push_back(std::move(l));
        } else if (item.type == NX_ANN_TYPE_ARC) {
            UF_DRF_dim_arc_info_s arc;
            std::copy_n(item.origin, 3, arc.center);
            // The same item field is a radius for an arc but an angle for a text or an arrow, so
            // it must be read by the item's type.
            arc.radius = item.radius_angle;
            arc.start_angle = item.arc_start;
            arc.end_angle = item.arc_end;
            a->arcs.push_back(arc);
        } else if (item.type == NX_ANN_TYPE_TEXT) {
            a->texts.push_back(text_answer(o, item.origin, item.radius_angle, item.lines));
        } else if (item.type == NX_ANN_TYPE_ARROW) {
            // The arrowhead comes from the dimension's one preference, so its arrows all share a
            // type; an assorted dimension keeps a type for each arrow.
            a->arrows.push_back(arrow_answer(o, integer_of(o, ARROWHEAD_INTEGER), item.origin[0],
                                             item.origin[1], item.radius_angle));
        }
    }
}

// An assorted parts dimension: its pieces as it was made from them.
void assorted_answer(const Object& o, Answer* a)
{
    const Drafting_Object& d = o.drafting;
    // Where the next line set starts in d.lines, which holds the numbers of all sets end to end.
    // Counts of 2 and 1 take the first two segments' numbers for one line and the third segment's
    // for the next.
    size_t at = 0;
    for (int count : d.line_segments) {
        const size_t n = static_cast<size_t>(count) * NX_ASSORT_SEGMENT_VALUES;
        // A set reaching past the stored numbers ends the walk, because the start of each later
        // set depends on this one's length; the sets already taken stay.
        if (at + n > d.lines.size()) break;
        Line_Answer l;
        l.segments.assign(d.lines.begin() + static_cast<long>(at),
                          d.lines.begin() + static_cast<long>(at + n));
        at += n;
        a->lines.push_back(std::move(l));
    }
    // Runs over whole arcs only, so a few numbers left at the end are ignored. The values are
    // centre x, centre y, radius, start angle and end angle.
    for (size_t i = 0; (i + 1) * NX_ASSORT_ARC_VALUES <= d.arcs.size(); ++i) {
        const double* v = d.arcs.data() + i * NX_ASSORT_ARC_VALUES;
        UF_DRF_dim_arc_info_s arc;
        arc.center[0] = v[0], arc.center[1] = v[1];
        arc.radius = v[2], arc.start_angle = v[3], arc.end_angle = v[4];
        a->arcs.push_back(arc);
    }
    // An arrow needs both a type and a full run of values, so the shorter of the two lists decides
    // how many are given.
    for (size_t i = 0;
         i < d.arrow_types.size() && (i + 1) * NX_ASSORT_ARROW_VALUES <= d.arrows.size(); ++i) {
        const double* v = d.arrows.data() + i * NX_ASSORT_ARROW_VALUES;
        a->arrows.push_back(arrow_answer(o, d.arrow_types[i], v[0], v[1], v[2]));
    }
    for (size_t i = 0;
         i < d.strings.size() && (i + 1) * NX_ASSORT_TEXT_VALUES <= d.text_positions.size(); ++i) {
        const double* v = d.text_positions.data() + i * NX_ASSORT_TEXT_VALUES;
        // The stored position has no z that is read here, so the origin lies at z 0. Each string
        // becomes a text of one line, and all of them share the dimension's text angle preference.
        const double origin[3] = {v[0], v[1], 0};
        a->texts.push_back(
            text_answer(o, origin, real_of(o, NX_MPR_TEXT_ANGLE - 1), {d.strings[i]}));
    }
}

// --- The answer into blocks of ours, and back.

void free_texts(UF_DRF_dim_text_info_s* texts, int count)
{
    if (texts == nullptr) return;
    for (int i = 0; i < count; ++i) {
        UF_DRF_dim_text_line_s* lines = texts[i].text;
        if (lines == nullptr) continue;
        // The count covers only lines whose string was allocated, so a text cut short by lack of
        // memory is released exactly as far as it was filled.
        for (int j = 0; j < texts[i].num_lines; ++j) release(lines[j].string);
        release(lines);
    }
    release(texts);
}

void free_lines(UF_DRF_dim_line_info_s* lines, int count)
{
    if (lines == nullptr) return;
    for (int i = 0; i < count; ++i) {
        release(lines[i].segments);
        release(lines[i].assoc_objs);
    }
    release(lines);
}

// Serves both a finished answer and one that hand_out_answer left half built, which is why the
// counts must match what is filled at every step. Inner blocks go before the block that points to
// them.
void free_info(UF_DRF_dimension_info_s* info)
{
    free_texts(info->text_info, info->num_text);
    free_lines(info->line_info, info->num_lines);
    release(info->arc_info);
    release(info->arrow_info);
    release(info);
}

bool hand_out_text(const Text_Answer& t, UF_DRF_dim_text_info_s* info)
{
    *info = t.info;
    // Cleared before the first allocation that can fail: the copied info must not leave free_texts
    // a pointer or a count that belongs to no block.
    info->text = nullptr;
    info->num_lines = 0;
    std::vector<UF_DRF_dim_text_line_s> lines(t.lines.size());
    if (!hand_out(lines, &info->text)) return false;
    for (const std::string& l : t.lines) {
        UF_DRF_dim_text_line_s& line = info->text[info->num_lines];
        line = UF_DRF_dim_text_line_s{};
        if ((line.string = allocate_text(l)) == nullptr) return false;
        line.num_chars = static_cast<int>(l.size());
        // Raised only once the line has its string, the opposite of num_text and num_lines in
        // hand_out_answer, whose entries are counted before they are filled.
        ++info->num_lines;
    }
    return true;
}

// On false the info holds a partial answer that the caller must pass to free_info; nothing is
// released here.
bool hand_out_answer(const Answer& a, UF_DRF_dimension_info_s* info)
{
    std::vector<UF_DRF_dim_text_info_s> texts(a.texts.size());
    if (!hand_out(texts, &info->text_info)) return false;
    // Counted before it is filled, so that a text failing halfway is still reached by free_texts
    // and its finished lines are released.
    for (const Text_Answer& t : a.texts)
        if (!hand_out_text(t, &info->text_info[info->num_text++])) return false;
    std::vector<UF_DRF_dim_line_info_s> lines(a.lines.size());
    if (!hand_out(lines, &info->line_info)) return false;
    for (const Line_Answer& l : a.lines) {
        // Counted first for the same reason: if the objects cannot be handed out, the segments of
        // this line are still released.
        UF_DRF_dim_line_info_s& line = info->line_info[info->num_lines++];
        if (!hand_out(l.segments, &line.segments) || !hand_out(l.objects, &line.assoc_objs))
            return false;
        line.num_segments = static_cast<int>(l.segments.size() / NX_ASSORT_SEGMENT_VALUES);
        line.num_assoc_objs = static_cast<int>(l.objects.size());
    }
    // Arcs and arrows hold no blocks of their own, so free_info needs no counts for them and these
    // can be set after both succeed.
    if (!hand_out(a.arcs, &info->arc_info) || !hand_out(a.arrows, &info->arrow_info)) return false;
    info->num_arcs = static_cast<int>(a.arcs.size());
    info->num_arrows = static_cast<int>(a.arrows.size());
    return true;
}

// Null means the status says why: what alive reported for the tag, or the wrong type for an object
// that is not a dimension.
const Object* dimension_of(tag_t tag, int* status)
{
    const Object* o = alive(tag, status);
    if (o != nullptr && o->type != UF_dimension_type) {
        *status = NX_status_wrong_type;
        return nullptr;
    }
    return o;
}

// Only the horizontal and vertical ordinate dimensions; the ordinate origin has a subtype of its
// own, which UF_DRF_ask_ordorigin_info takes.
bool ordinate_dimension(const Object& o)
{
    return o.subtype == UF_dim_ordinate_horiz_subtype || o.subtype == UF_dim_ordinate_vert_subtype;
}

} // namespace

int UF_DRF_ask_dim_info(tag_t dimension, int* type, double origin[3],
                        UF_DRF_dimension_info_t** info)
{
    Call c("UF_DRF_ask_dim_info");
    c.in_tag("dimension", dimension);
    // Cleared ahead of every check, so a failed call does not leave the caller an old pointer to
    // free.
    if (info != nullptr) *info = nullptr;
    if (!c.proceed()) return c.status();
    if (type == nullptr || origin == nullptr || info == nullptr)
        return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = dimension_of(dimension, &status);
    if (o == nullptr) return c.finish(status);
    Answer a;
    if (o->drafting.assorted)
        assorted_answer(*o, &a);
    else if (measured_dimension(*o))
        measured_answer(*o, &a);
    if (const int s = dimension_origin(*o, origin)) return c.finish(s);
    // The block comes from our allocator because UF_DRF_free_dimension refuses a pointer that owns
    // does not recognise.
    auto* given = static_cast<UF_DRF_dimension_info_s*>(allocate(sizeof(UF_DRF_dimension_info_s)));
    if (given == nullptr) return c.finish(NX_status_no_memory);
    *given = UF_DRF_dimension_info_s{};
    // Type and info are set only after this succeeds, so a caller never receives a partly filled
    // answer.
    if (!hand_out_answer(a, given)) {
        free_info(given);
        return c.finish(NX_status_no_memory);
    }
    *type = o->subtype;
    *info = given;
    c.out("type", *type).out("origin", origin, 3);
    c.out("texts", given->num_text).out("lines", given->num_lines);
    c.out("arcs", given->num_arcs).out("arrows", given->num_arrows);
    return c.finish(0);
}

int UF_DRF_free_dimension(UF_DRF_dimension_info_t** info)
{
    Call c("UF_DRF_free_dimension");
    if (!c.proceed()) return c.status();
    if (info == nullptr) return c.finish(NX_status_null_argument);
    // Nothing to free counts as success, and since the pointer is nulled after a release, a second
    // call with the same variable ends here.
    if (*info == nullptr) return c.finish(0);
    // Asked before free_info, which follows the pointers and counts inside the block.
    if (!owns(*info)) return c.finish(NX_status_bad_value);
    free_info(*info);
    *info = nullptr;
    return c.finish(0);
}

int UF_DRF_has_associative_origin(tag_t dimension, int* has_origin)
{
    Call c("UF_DRF_has_associative_origin");
    c.in_tag("dimension", dimension);
    if (!c.proceed()) return c.status();
    if (has_origin == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = dimension_of(dimension, &status);
    if (o == nullptr) return c.finish(status);
    if (!ordinate_dimension(*o)) return c.finish(NX_status_wrong_type);
    *has_origin = 0;
    c.out("has_origin", *has_origin);
    return c.finish(0);
}

int UF_DRF_ask_associative_origin(tag_t dimension, UF_DRF_associative_origin_s* origin,
                                  double point[3])
{
    Call c("UF_DRF_ask_associative_origin");
    c.in_tag("dimension", dimension);
    if (!c.proceed()) return c.status();
    if (origin == nullptr || point == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = dimension_of(dimension, &status);
    if (o == nullptr) return c.finish(status);
    if (!ordinate_dimension(*o)) return c.finish(NX_status_wrong_type);
    // Agrees with UF_DRF_has_associative_origin, which answers 0 for these dimensions: there is no
    // origin to give, and both outputs are left as they were.
    return c.finish(NX_status_bad_value);
}

int UF_DRF_ask_ordorigin_info(tag_t origin, UF_DRF_ordorigin_info_s* info)
{
    Call c("UF_DRF_ask_ordorigin_info");
    c.in_tag("origin", origin);
    if (!c.proceed()) return c.status();
    if (info == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = dimension_of(origin, &status);
    if (o == nullptr) return c.finish(status);
    if (o->subtype != UF_dim_ordinate_origin_subtype) return c.finish(NX_status_wrong_type);
    // Filled as a local and copied out at the end, so the caller's struct is untouched when memory
    // runs out.
    UF_DRF_ordorigin_info_s answer;
    answer.pos_quad = o->drafting.pos_quad;
    answer.display = o->drafting.display;
    // A name longer than the field is cut to fit and still ends in a NUL.
    std::snprintf(answer.name, sizeof answer.name, "%s", o->name.c_str());
    std::vector<UF_DRF_object_s> records;
    for (const UF_DRF_object_s& r : o->drafting.associations) records.push_back(given_record(r));
    if (!hand_out(records, &answer.assoc_objs)) return c.finish(NX_status_no_memory);
    answer.num_assoc_objs = static_cast<int>(records.size());
    *info = answer;
    c.out("pos_quad", info->pos_quad).out("display", info->display).out_text("name", info->name);
    c.out("assoc_objs", info->num_assoc_objs);
    return c.finish(0);
}
