// Drawings (their sheet view's layers and sheet data), the display settings of model views, the
// placements of member and section views, and drafting objects made from loose pieces (with
// their texts, inspection display and preferences) in the part file.
#include "platform/nx/core/rules.h"
#include "platform/nx/core/store.h"
#include "platform/nx/core/view_display.h"
#include "platform/nx/nx_uf_crosshatch.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/part/qprt_drawings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <type_traits>

namespace nx::qprt {
namespace {

// One pass against the left neighbour settles both order and duplicates: 3, 7, 9 passes, while 3,
// 7, 7 fails at the second 7 and 7, 3 fails at the 3. An empty list passes.
bool valid_layers(const std::vector<long long>& layers)
{
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i] < NX_LAYER_MIN || layers[i] > NX_LAYER_MAX ||
            (i > 0 && layers[i] <= layers[i - 1]))
            return false;
    return true;
}

// The layer list is judged before new_object runs, so a bad list adds no object to the part. The
// drawing's name is not judged here: the record is queued, and late_drawing tests the name once
// the rest has been read.
bool check_drawing(Check& c, const Record& r)
{
    const std::vector<long long>& layers = field(r, "layers").integers;
    if (!valid_layers(layers)) return fail(c, "the sheet's layers must be ascending layer numbers");
    Object* o = new_object(c, r, UF_drawing_type, NX_drawing_subtype);
    if (o == nullptr) return false;
    o->layers.assign(layers.begin(), layers.end());
    c.late.push_back(r);
    c.late.back().line = c.line;
    return true;
}

// The values are gathered in a local display and reach the view in one assignment after the last
// test, so a view never carries half of a refused record. The set of view ids is what tells a
// second record, since a display's own values do not show whether a record set them.
bool check_view_display(Check& c, const Record& r)
{
    Object* view = owner_of_type(c, r, UF_view_type, "model view");
    if (view == nullptr) return false;
    if (!c.view_displays.insert(view->id).second)
        return fail(c, "a second view display of the view");
    UF_DRAW_view_display_s display;
    // Fields are matched with members by position: values[0] is the owner, values[1] belongs to
    // the first member of the table, and so on. add_drawing_records walks the same table when
    // writing, so moving or inserting a member there shifts the meaning of the fields in files
    // already written.
    size_t i = 1; // the fields after "of", one per member in order
    for (const View_Display_Member& m : view_display_members()) {
        const Value& v = r.values[i++];
        double value = m.real != nullptr ? v.reals[0] : static_cast<double>(v.integer);
        // For a numbered member that may be left out, an integer 0 in the record stands for no
        // width and is turned into the constant for that before the member is set.
        if (m.numbered && m.optional && v.integer == 0) value = NX_VIEW_NUMBERED_WIDTH_NONE;
        if (!set_view_display_value(&display, m, value))
            return fail(c, std::string("bad view display ") + m.key);
    }
    // Each member has passed its own test by now; this one looks at the display as a whole before
    // it is handed to the view.
    if (!valid_view_display(display)) return fail(c, "a view display value out of its range");
    view->view_display = display;
    return true;
}

Value reals(std::initializer_list<double> values)
{
    Value value;
    value.reals = values;
    return value;
}

// Refuses NaN and both infinities. An empty list passes, so the number of values has to be settled
// elsewhere by the caller or the record's format.
bool finite_reals(const Record& r, const char* key)
{
    for (double v : field(r, key).reals)
        if (!std::isfinite(v)) return false;
    return true;
}

// The callers turn such a field into a bool with == 1 or copy it as an integer. A 2 would then
// quietly read as false or be kept as it is, so anything but 0 and 1 is refused first.
bool flag_field(const Record& r, const char* key)
{
    const long long v = field(r, key).integer;
    return v == 0 || v == 1;
}

// The values are written straight into the drawing's sheet and valid_sheet then judges them
// together, so a false return comes with the sheet already filled in and marked as set.
bool check_sheet(Check& c, const Record& r)
{
    Object* drawing = owner_of_type(c, r, UF_drawing_type, "drawing");
    if (drawing == nullptr) return false;
    if (!c.sheets.insert(drawing->id).second) return fail(c, "a second sheet of the drawing");
    Sheet_Data& s = drawing->sheet;
    s.set = true;
    s.size_state = integer_field(r, "size_state");
    s.size_code = integer_field(r, "code");
    s.size[0] = field(r, "size").reals[0];
    s.size[1] = field(r, "size").reals[1];
    s.scale = field(r, "scale").reals[0];
    s.units = integer_field(r, "units");
    s.projection = integer_field(r, "projection");
    // The raw field is compared with the stored member, so a size state that the conversion to the
    // member's type altered is refused instead of being judged in its altered form.
    if (field(r, "size_state").integer != s.size_state || !valid_sheet(s))
        return fail(c, "a sheet value out of its range");
    return true;
}

// The rectangle has to be finite in any case, but its corners need to be in order just when the
// view is bounded. With bounded 1, the rectangle 0, 0, 10, 5 passes and 0, 0, 0, 5 fails for
// having no width; with bounded 0 both pass. A bounded value of 2 skips the corner test but is
// caught by flag_field.
bool member_values_valid(const Record& r)
{
    const std::vector<double>& rect = field(r, "rect").reals;
    const bool bounded = field(r, "bounded").integer == 1;
    return finite_reals(r, "reference") && finite_reals(r, "rect") &&
           std::isfinite(field(r, "scale").reals[0]) && field(r, "scale").reals[0] > 0 &&
           std::isfinite(field(r, "angle").reals[0]) && flag_field(r, "bounded") &&
           flag_field(r, "perspective") && (!bounded || (rect[0] < rect[2] && rect[1] < rect[3]));
}

// All tests come before the first write to view->member. What the record names by id, the drawing
// and the source view, may stand later in the file, so it is stored unchecked and the record is
// queued for late_member_view.
bool check_member_view(Check& c, const Record& r)
{
    Object* view = owner_of_type(c, r, UF_view_type, "model view");
    if (view == nullptr) return false;
    if (view->view_type != NX_VIEW_TYPE_DRAWING_MEMBER)
        return fail(c, "a placement of a view that is no member view");
    if (!c.member_views.insert(view->id).second) return fail(c, "a second placement of the view");
    const long long order = field(r, "order").integer;
    if (order < 1 || order > c.out->part.next_id) return fail(c, "a placement order out of range");
    // The set of orders is shared by the views of all drawings, so two views may not have the same
    // order even when they lie on different drawings.
    if (!c.member_orders.insert(order).second) return fail(c, "a placement order given twice");
    if (!member_values_valid(r)) return fail(c, "a member view value out of its range");
    Member_View& m = view->member;
    // Both are still file ids held in tag members. late_member_view accepts 0 for the source,
    // meaning none, but looks up the drawing in every case.
    m.drawing = static_cast<tag_t>(field(r, "drawing").integer);
    m.source = static_cast<tag_t>(field(r, "view").integer);
    m.order = static_cast<int>(order);
    m.reference[0] = field(r, "reference").reals[0];
    m.reference[1] = field(r, "reference").reals[1];
    m.scale = field(r, "scale").reals[0];
    m.bounded = field(r, "bounded").integer == 1;
    for (int i = 0; i < 4; ++i) m.rect[i] = field(r, "rect").reals[i];
    m.angle = field(r, "angle").reals[0];
    m.perspective = field(r, "perspective").integer == 1;
    c.late.push_back(r);
    c.late.back().line = c.line;
    return true;
}

// Asks for a finite vector with at least one component that is not exactly 0. The length is
// neither tested nor normalised, so 0, 0, 1e-9 is a valid direction. The field has to hold three
// values.
bool non_zero_direction(const Record& r, const char* key)
{
    const std::vector<double>& v = field(r, key).reals;
    return finite_reals(r, key) && (v[0] != 0 || v[1] != 0 || v[2] != 0);
}

// Fills the section half of the Member_View that check_member_view began, which is why the
// placement has to be read first; add_member_records writes the two in that order. The parent may
// come later in the file and is left to late_section_view.
bool check_section_view(Check& c, const Record& r)
{
    Object* view = owner_of_type(c, r, UF_view_type, "model view");
    if (view == nullptr) return false;
    // Being in member_views also shows that the view is a drawing member view, because
    // check_member_view tests the type before it inserts the id. No second type test is needed
    // here.
    if (c.member_views.count(view->id) == 0)
        return fail(c, "a section view without its placement before it");
    if (!c.sxviews.insert(view->id).second) return fail(c, "a second section of the view");
    if (!non_zero_direction(r, "step") || !non_zero_direction(r, "arrow") ||
        !finite_reals(r, "point") || !flag_field(r, "background") || !flag_field(r, "crosshatch"))
        return fail(c, "a section view value out of its range");
    Member_View& m = view->member;
    m.section = true;
    m.parent = static_cast<tag_t>(field(r, "parent").integer);
    for (int i = 0; i < 3; ++i) {
        m.step[i] = field(r, "step").reals[i];
        m.arrow[i] = field(r, "arrow").reals[i];
    }
    m.point[0] = field(r, "point").reals[0];
    m.point[1] = field(r, "point").reals[1];
    m.background = integer_field(r, "background");
    m.crosshatch = integer_field(r, "crosshatch");
    c.late.push_back(r);
    c.late.back().line = c.line;
    return true;
}

// The object a reference field names, of the type; null with the error.
const Object* referred(Check& c, const Record& r, const char* key, int type, const char* what)
{
    // object_of_id gives the index of an object in out->objects for a file id. This works for ids
    // that appear later in the file than the record naming them only when it is called from the
    // late checks.
    const long long id = field(r, key).integer;
    const auto it = c.object_of_id.find(id);
    // The comma operator runs fail for its message and then yields the null pointer, as fail's own
    // result is a truth value and not a pointer.
    if (it == c.object_of_id.end() || c.out->objects[it->second].type != type)
        return fail(c, reference_text(id) + " names no " + what), nullptr;
    return &c.out->objects[it->second];
}

// A member view has to lie on a drawing that was read, but it may have no source: a source of 0
// ends the check with success. A source that is given has to be a modelling view, so a member view
// cannot be taken from another member view.
bool late_member_view(Check& c, const Record& r)
{
    if (referred(c, r, "drawing", UF_drawing_type, "drawing") == nullptr) return false;
    if (field(r, "view").integer == 0) return true;
    const Object* from = referred(c, r, "view", UF_view_type, "model view");
    if (from == nullptr) return false;
    return from->view_type == NX_VIEW_TYPE_MODELING ||
           fail(c, reference_text(field(r, "view").integer) + " names no modelling view");
}

// Runs late because the parent's placement may follow the child's section record. The parent has
// to be another view, have a placement of its own and lie on the same drawing. Both drawing
// members were filled from the records' drawing fields, so comparing them compares file ids.
bool late_section_view(Check& c, const Record& r)
{
    const Object* parent = referred(c, r, "parent", UF_view_type, "model view");
    if (parent == nullptr) return false;
    // The lookup with at relies on check_section_view having found the view by this same field
    // before it queued the record.
    const Object& view = c.out->objects[c.object_of_id.at(field(r, "of").integer)];
    if (parent->id == view.id || c.member_views.count(parent->id) == 0 ||
        parent->member.drawing != view.member.drawing)
        return fail(c, "a section view's parent is no member view of its drawing");
    return true;
}

// The values are given by position while check_sheet asks for them by name. Two integers swapped
// here would still compile and be read back into the wrong members.
void add_sheet_record(std::string* out, const Object& o)
{
    const Sheet_Data& s = o.sheet;
    add_record(out, Kind::drawing_sheet,
               {integer(o.id), integer(s.size_state), integer(s.size_code),
                reals({s.size[0], s.size[1]}), reals({s.scale}), integer(s.units),
                integer(s.projection)});
}

// The id of the alive object of the same part, or 0.
long long id_of(Store& store, const Object& o, tag_t tag)
{
    // A live object of another part counts as gone, because the ids written to the file are those
    // of this part's objects. The callers decide what a 0 means: a missing drawing drops a
    // placement, a missing source is written as 0.
    const Object* other = alive_object(store, tag);
    return other != nullptr && other->part == o.part ? other->id : 0;
}

// Writes up to two records for one view, the placement first since check_section_view refuses a
// section without it. A source view that is gone goes out as 0, which late_member_view accepts.
void add_member_records(std::string* out, Store& store, const Object& o)
{
    const Member_View& m = o.member;
    const long long drawing = id_of(store, o, m.drawing);
    if (drawing == 0) return; // its drawing is gone: an unplaced view
    add_record(out, Kind::member_view,
               {integer(o.id), integer(drawing), integer(id_of(store, o, m.source)),
                integer(m.order), reals({m.reference[0], m.reference[1]}), reals({m.scale}),
                integer(m.bounded ? 1 : 0), reals({m.rect[0], m.rect[1], m.rect[2], m.rect[3]}),
                reals({m.angle}), integer(m.perspective ? 1 : 0)});
    // A section whose parent is gone is written as a plain placement. Writing the section record
    // with a parent of 0 would give a file that late_section_view has no parent for.
    const long long parent = id_of(store, o, m.parent);
    if (!m.section || parent == 0) return;
    add_record(out, Kind::section_view,
               {integer(o.id), integer(parent), reals({m.step[0], m.step[1], m.step[2]}),
                reals({m.arrow[0], m.arrow[1], m.arrow[2]}), reals({m.point[0], m.point[1]}),
                integer(m.background), integer(m.crosshatch)});
}

// --- Drafting objects made from loose pieces.

bool drafting_object_type(int type)
{
    return type == UF_dimension_type || type == UF_drafting_entity_type;
}

// Doubles go to the real list, other element types are widened into the integer list. The branch
// has to be if constexpr: with a plain if, both assignments would be compiled for each type, and a
// vector of int cannot be assigned to the reals.
template <typename T>
Value list(const std::vector<T>& values)
{
    Value v;
    if constexpr (std::is_same_v<T, double>)
        v.reals = values;
    else
        v.integers.assign(values.begin(), values.end());
    return v;
}

Value text_value(const std::string& text)
{
    Value v;
    v.text = text;
    return v;
}

// The matrix and the origin are plain arrays of 9 and 3 values and are copied into vectors so that
// list can take them. The remaining lists go out in pairs, the integers of a kind of piece before
// its reals, which is how items_match and segments_match compare them again.
void add_assorted_parts(std::string* out, Store& store, const Object& o)
{
    const Drafting_Object& d = o.drafting;
    add_record(out, Kind::assorted_parts,
               {integer(o.id), integer(o.type), integer(id_of(store, o, d.drawing)),
                list(std::vector<double>(d.matrix, d.matrix + 9)),
                list(std::vector<double>(d.origin, d.origin + 3)), list(d.arc_flags), list(d.arcs),
                list(d.arrow_types), list(d.arrows), list(d.line_segments), list(d.lines),
                list(d.text_flags), list(d.text_positions)});
    // The strings follow the main record, one record a string and in their order. Reading appends
    // them as they come, so the order of records is all that ties a string to its text.
    for (const std::string& s : d.strings)
        add_record(out, Kind::assorted_string, {integer(o.id), text_value(s)});
}

// The integers are later narrowed to int without a further test, so the range is settled here on
// the wide values.
bool int32_values(const std::vector<long long>& values, long long low)
{
    return std::all_of(values.begin(), values.end(),
                       [low](long long v) { return v >= low && v <= INT32_MAX; });
}

// Items of per reals each with an integer each, their count within what an int counts.
bool items_match(const Record& r, const char* integers, const char* reals, size_t per)
{
    const size_t n = field(r, integers).integers.size();
    // The division comes first and guards the product: n * per is worked out only when it fits an
    // int. With 3 reals an item, 2 integers need exactly 6 reals; 5 or 7 fail.
    return n <= static_cast<size_t>(INT32_MAX) / per && field(r, reals).reals.size() == n * per &&
           int32_values(field(r, integers).integers, INT32_MIN) && finite_reals(r, reals);
}

// The segment counts, each not below 0, make up the lines' reals exactly; the running total is
// bounded by them, so no count however large overflows it.
bool segments_match(const Record& r)
{
    const std::vector<long long>& segments = field(r, "segments").integers;
    const size_t values = field(r, "lines").reals.size();
    const size_t per = NX_ASSORT_SEGMENT_VALUES;
    // INT32_MAX / per * per is the largest multiple of per that an int holds, so neither the
    // number of reals nor the total worked out from it can pass the int range.
    if (segments.size() > static_cast<size_t>(INT32_MAX) || values > INT32_MAX / per * per)
        return false;
    size_t total = 0;
    for (long long n : segments) {
        // total never exceeds values / per, so the subtraction cannot wrap. Take 4 values a
        // segment and 12 reals, which is room for 3 segments: counts 2, 1 fit, while counts 2, 2
        // fail at the second, as 2 is more than the 3 - 2 left.
        if (n < 0 || static_cast<unsigned long long>(n) > values / per - total) return false;
        total += static_cast<size_t>(n);
    }
    // The loop stops an excess; this catches a shortfall and leftover reals. With 4 values a
    // segment and 13 reals, counts adding up to 3 pass the loop, but 3 * 4 is 12 and not 13.
    return total * per == values && finite_reals(r, "lines");
}

// Counts, values and plane are all judged before new_object, so a refused record leaves no object
// behind. The record's type picks the subtype too: a dimension and a drafting entity have
// different subtypes for loose pieces.
bool check_assorted_parts(Check& c, const Record& r)
{
    const long long type = field(r, "type").integer;
    if (type != UF_dimension_type && type != UF_drafting_entity_type)
        return fail(c, "bad assorted parts type");
    if (!items_match(r, "arc_flags", "arcs", NX_ASSORT_ARC_VALUES) ||
        !items_match(r, "arrow_types", "arrows", NX_ASSORT_ARROW_VALUES) ||
        !items_match(r, "text_flags", "texts", NX_ASSORT_TEXT_VALUES) || !segments_match(r))
        return fail(c, "the assorted parts' counts do not match their values");
    const std::vector<double>& matrix = field(r, "matrix").reals;
    if (!valid_matrix(matrix.data()) || !finite_reals(r, "origin"))
        return fail(c, "bad assorted parts plane");
    Object* o = new_object(c, r, static_cast<int>(type),
                           type == UF_dimension_type ? UF_dim_assorted_parts_subtype
                                                     : UF_draft_assorted_parts_subtype);
    if (o == nullptr) return false;
    Drafting_Object& d = o->drafting;
    // This flag is what check_assorted_string and the writer go by to tell such an object from
    // other dimensions and drafting entities of the same type.
    d.assorted = true;
    d.drawing = static_cast<tag_t>(field(r, "drawing").integer);
    std::copy(matrix.begin(), matrix.end(), d.matrix);
    std::copy_n(field(r, "origin").reals.begin(), 3, d.origin);
    // Narrows a list to int without a test of its own. items_match has bounded the flags and arrow
    // types, and segments_match has bounded the segment counts through the number of line reals,
    // so it has to run after both.
    auto ints = [&r](const char* key) {
        const std::vector<long long>& v = field(r, key).integers;
        return std::vector<int>(v.begin(), v.end());
    };
    d.arc_flags = ints("arc_flags"), d.arrow_types = ints("arrow_types");
    d.line_segments = ints("segments"), d.text_flags = ints("text_flags");
    d.arcs = field(r, "arcs").reals, d.arrows = field(r, "arrows").reals;
    d.lines = field(r, "lines").reals, d.text_positions = field(r, "texts").reals;
    // The strings come in records of their own after this one, so whether there are enough of them
    // can be told only in late_assorted_parts.
    c.late.push_back(r);
    c.late.back().line = c.line;
    return true;
}

// A string of the texts of an assorted parts object read before it, no more than its texts.
bool check_assorted_string(Check& c, const Record& r)
{
    // owner reports the object's index as well, which is not used here.
    size_t index = 0;
    Object* o = owner(c, r, &index);
    if (o == nullptr) return false;
    if (!o->drafting.assorted)
        return fail(c, reference_text(o->id) + " names no assorted parts object");
    Drafting_Object& d = o->drafting;
    // The number of text flags is the number of texts. An object with 2 text flags takes two
    // strings and fails on the third; too few strings are found later by late_assorted_parts.
    if (d.strings.size() >= d.text_flags.size())
        return fail(c, "more strings than texts of " + reference_text(o->id));
    d.strings.push_back(field(r, "text").text);
    return true;
}

// Only the "on" value is accepted, because a dimension without inspection is written with no
// record at all. The member itself tells a second record: it is still at its "none" value when the
// first one arrives.
bool check_dim_inspection(Check& c, const Record& r)
{
    Object* o = owner_of_type(c, r, UF_dimension_type, "dimension");
    if (o == nullptr) return false;
    if (field(r, "type").integer != NX_DIM_INSPECTION_ON) return fail(c, "bad inspection type");
    if (o->drafting.inspection != NX_DIM_INSPECTION_NONE)
        return fail(c, "a second inspection type of " + reference_text(o->id));
    o->drafting.inspection = NX_DIM_INSPECTION_ON;
    return true;
}

// Once every record is read: the drawing it lies on, and a string for every text.
bool late_assorted_parts(Check& c, const Record& r)
{
    if (field(r, "drawing").integer != 0 &&
        referred(c, r, "drawing", UF_drawing_type, "drawing") == nullptr)
        return false;
    const Object& o = c.out->objects[c.object_of_id.at(field(r, "id").integer)];
    // check_assorted_string has already refused any string beyond the texts, so a difference here
    // can only be a shortfall.
    return o.drafting.strings.size() == o.drafting.text_flags.size() ||
           fail(c, "fewer strings than texts of " + reference_text(o.id));
}

void add_drafting_preferences(std::string* out, const Object& o)
{
    const Object_Preferences& p = o.drafting.preferences;
    // A list of exactly the full number of integer preferences is the sign that the object keeps
    // preferences. Any other size, an empty list included, writes no record.
    if (p.integers.size() != static_cast<size_t>(NX_DRF_INTEGER_PREFERENCES)) return;
    add_record(out, Kind::object_preferences,
               {integer(o.id), list(p.integers), list(p.reals), text_value(p.radius_symbol),
                text_value(p.diameter_symbol), list(p.text_integers), list(p.text_reals)});
}

// --- Notes: the plane they were made in, a Kanji note's codes and values.

bool note_object(const Object& o)
{
    return o.type == UF_drafting_entity_type && o.subtype == UF_draft_note_subtype;
}

// Whether the note lies elsewhere than a plane left out reads as (no drawing, identity at 0).
bool placed_note(const Drafting_Object& d)
{
    static const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The comparison is exact, without a tolerance. A matrix that differs from the identity in its
    // last digit still gets its record; leaving it out would make it read back as the identity.
    return d.drawing != NULL_TAG || !std::equal(d.matrix, d.matrix + 9, identity) ||
           d.origin[0] != 0 || d.origin[1] != 0 || d.origin[2] != 0;
}

// Whether a plane is written depends on the note's raw drawing tag, not on the drawing still being
// there. For a note whose drawing is gone the plane record goes out with a drawing of 0, which
// late_note_plane accepts.
void add_note_records(std::string* out, Store& store, const Object& o)
{
    const Drafting_Object& d = o.drafting;
    if (placed_note(d))
        add_record(out, Kind::note_plane,
                   {integer(o.id), integer(id_of(store, o, d.drawing)),
                    list(std::vector<double>(d.matrix, d.matrix + 9)),
                    list(std::vector<double>(d.origin, d.origin + 3))});
    const Kanji_Note& k = d.kanji;
    if (k.made)
        add_record(out, Kind::kanji_note,
                   {integer(o.id), list(k.codes), integer(k.mode), integer(k.flag),
                    list(std::vector<double>{k.scale, k.angle, k.height, k.width, k.gap})});
}

// The note an of=@id field names; null with the error.
Object* note_of(Check& c, const Record& r)
{
    Object* o = owner_of_type(c, r, UF_drafting_entity_type, "note");
    // The test for null keeps the error that owner_of_type already gave for a wrong type; this one
    // adds the subtype, since labels, symbols and crosshatches share the note's type.
    if (o != nullptr && o->subtype != UF_draft_note_subtype)
        return fail(c, reference_text(o->id) + " names no note"), nullptr;
    return o;
}

bool check_note_plane(Check& c, const Record& r)
{
    Object* o = note_of(c, r);
    if (o == nullptr) return false;
    // A set is needed to tell a second plane record: a record may give the very plane a note has
    // without one, so the plane's values prove nothing.
    if (!c.note_planes.insert(o->id).second)
        return fail(c, "a second plane of " + reference_text(o->id));
    const std::vector<double>& matrix = field(r, "matrix").reals;
    if (!valid_matrix(matrix.data()) || !finite_reals(r, "origin"))
        return fail(c, "bad note plane");
    Drafting_Object& d = o->drafting;
    d.drawing = static_cast<tag_t>(field(r, "drawing").integer);
    std::copy(matrix.begin(), matrix.end(), d.matrix);
    std::copy_n(field(r, "origin").reals.begin(), 3, d.origin);
    c.late.push_back(r);
    c.late.back().line = c.line;
    return true;
}

// The codes as uf5505 takes them, exactly; the note's one text (written before) keeps no lines.
bool check_kanji_note(Check& c, const Record& r)
{
    Object* o = note_of(c, r);
    if (o == nullptr) return false;
    Kanji_Note& k = o->drafting.kanji;
    // made is false until the assignment below, which sets it together with the values, so a
    // refused first record does not count.
    if (k.made) return fail(c, "a second Kanji record of " + reference_text(o->id));
    if (o->texts.size() != 1) return fail(c, "a Kanji note without its one text");
    const std::vector<long long>& codes = field(r, "codes").integers;
    if (codes.size() > static_cast<size_t>(NX_KANJI_CODES_MAX))
        return fail(c, "too many Kanji codes");
    const std::vector<int> values(codes.begin(), codes.end()); // the parser keeps them in an int
    // The empty list is refused before its data is passed on. After that the length found in the
    // codes has to equal the number given, so neither a list cut short nor one with codes left
    // over passes.
    if (values.empty() || kanji_code_length(values.data(), static_cast<int>(values.size())) !=
                              static_cast<int>(values.size()))
        return fail(c, "bad Kanji codes");
    if (!finite_reals(r, "values")) return fail(c, "bad Kanji values");
    const std::vector<double>& v = field(r, "values").reals;
    // The braces fill Kanji_Note by position, and add_note_records writes scale, angle, height,
    // width and gap in that order. A new member or a change of order has to be made in both
    // places.
    k = {true, values, integer_field(r, "mode"), integer_field(r, "flag"), v[0], v[1], v[2],
         v[3], v[4]};
    o->texts.front().lines.clear();
    return true;
}

// Once every record is read: the drawing a note lies on is one.
bool late_note_plane(Check& c, const Record& r)
{
    return field(r, "drawing").integer == 0 ||
           referred(c, r, "drawing", UF_drawing_type, "drawing") != nullptr;
}

// --- Associative dimensions and ordinates.

// Made by the dimension or ordinate calls, with the association records they keep: an assorted
// parts or PMI object keeps none.
bool associative_drafting(const Object& o)
{
    // A margin qualifies even with no association, as association_counts lets it have none. A
    // dimension needs at least one, so a dimension made of loose pieces is left to its assorted
    // parts record.
    return (o.type == UF_dimension_type && !o.drafting.associations.empty()) ||
           o.type == NX_ordinate_margin_type;
}

bool ordinate_dimension_subtype(long long subtype)
{
    return subtype == UF_dim_ordinate_horiz_subtype || subtype == UF_dim_ordinate_vert_subtype;
}

// The first test takes in the whole run of numbers from horizontal to vertical ordinate. The
// ordinate origin is named on its own beside that range.
bool dimension_subtype(long long subtype)
{
    return (subtype >= UF_dim_horizontal_subtype && subtype <= UF_dim_ordinate_vert_subtype) ||
           subtype == UF_dim_ordinate_origin_subtype;
}

// How many association records the object's kind takes: low..high.
void association_counts(const Object& o, size_t* low, size_t* high)
{
    if (o.type == NX_ordinate_margin_type) {
        *low = 0, *high = 1;
        return;
    }
    // Linear and angular dimensions measure between two things and need two records, as does a
    // concentric circle dimension; the other subtypes take exactly one. Low and high differ only
    // for a margin, which may have none or one.
    const bool pair =
        (o.subtype >= UF_dim_horizontal_subtype && o.subtype <= UF_dim_angular_major_subtype) ||
        o.subtype == UF_dim_concentric_circle_subtype;
    *low = *high = pair ? 2 : 1;
}

using Id_Of = std::function<long long(tag_t)>;

// Copies count values from a plain array, which has to hold at least that many. It serves points,
// directions and drawing positions as well as planes.
Value plane_reals(const double* values, int count)
{
    Value v;
    v.reals.assign(values, values + count);
    return v;
}

// The counterpart of split_lines: "a", "", "b" becomes "a\n\nb" and splits back into the same
// three. No lines and one empty line both give an empty text, which splits back into one empty
// line.
std::string joined_lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) (text += i ? "\n" : "") += lines[i];
    return text;
}

// The parameter id_of hides the function of that name above and takes just a tag. The records go
// out in the order of the associations, and check_dim_object appends them in that order again, so
// the first and second measured object keep their places.
void add_dim_objects(std::string* out, const Object& o, const Id_Of& id_of)
{
    for (const UF_DRF_object_s& a : o.drafting.associations)
        add_record(out, Kind::dim_object,
                   {integer(o.id), integer(id_of(a.object_tag)), integer(id_of(a.object_view_tag)),
                    integer(a.object_assoc_type), integer(a.object_assoc_modifier),
                    integer(id_of(a.object2_tag)),
                    reals({a.assoc_dwg_pos[0], a.assoc_dwg_pos[1]})});
}

// The dimension's own record has to come first: the records after it name it as their owner, and
// dimension_owner accepts an id only once check_dimension has entered it.
void add_dimension(std::string* out, const Object& o, const Id_Of& id_of)
{
    const Drafting_Object& d = o.drafting;
    add_record(out, Kind::dimension,
               {integer(o.id), integer(o.subtype), integer(id_of(d.drawing)),
                plane_reals(d.matrix, 9), plane_reals(d.origin, 3),
                plane_reals(d.dimension_origin, 3), text_value(d.user_text)});
    add_dim_objects(out, o, id_of);
    for (const std::string& line : d.appended_text)
        add_record(out, Kind::dim_text, {integer(o.id), text_value(line)});
    for (const Nx_Appended_Text& e : d.appended_entries)
        add_record(out, Kind::dim_appended,
                   {integer(o.id), integer(e.location), text_value(joined_lines(e.lines))});
    // These two records depend on the subtype, and counts_complete refuses a file in which an
    // ordinate origin or ordinate dimension lacks its own.
    if (o.subtype == UF_dim_ordinate_origin_subtype)
        add_record(out, Kind::ordinate_origin,
                   {integer(o.id), integer(d.pos_quad), integer(d.inherit), integer(d.display)});
    if (ordinate_dimension_subtype(o.subtype))
        add_record(out, Kind::ordinate_dim,
                   {integer(o.id), integer(id_of(d.ordinate_margin)),
                    reals({d.dogleg_angle, d.dogleg_distance}), integer(d.text_origin_flag)});
}

// Two different origins are written here: the id of the ordinate origin object, read back from the
// field "origin", and the origin of the margin's plane, read back from the field "plane".
void add_margin(std::string* out, const Object& o, const Id_Of& id_of)
{
    const Drafting_Object& d = o.drafting;
    add_record(out, Kind::ordinate_margin,
               {integer(o.id), integer(id_of(d.ordinate_origin)), integer(d.margin_type),
                integer(id_of(d.drawing)), plane_reals(d.matrix, 9), plane_reals(d.origin, 3),
                plane_reals(d.margin_point, 3), plane_reals(d.margin_direction, 3),
                reals({d.margin_offset})});
    add_dim_objects(out, o, id_of);
}

// Queues a copy of the record for the late checks and notes on it the line being read now, as
// c.line will have moved on by the time they run.
void keep_late(Check& c, const Record& r)
{
    c.late.push_back(r);
    c.late.back().line = c.line;
}

// The plane fields of a dimension or margin record; false with the error.
bool read_plane(Check& c, const Record& r, const char* origin_key, Drafting_Object* d)
{
    const std::vector<double>& matrix = field(r, "matrix").reals;
    // Tested before anything is copied, so a refused plane leaves d as it was. The key of the
    // origin varies: a dimension keeps it under "origin", while margins and labels use that name
    // for something else and pass "plane".
    if (!valid_matrix(matrix.data()) || !finite_reals(r, origin_key))
        return fail(c, std::string("bad ") + r.kind->word + " plane");
    std::copy(matrix.begin(), matrix.end(), d->matrix);
    std::copy_n(field(r, origin_key).reals.begin(), 3, d->origin);
    d->drawing = static_cast<tag_t>(field(r, "drawing").integer);
    return true;
}

// The id enters dimension_ids last, after the plane has been read, so a dimension refused halfway
// cannot own later records. The association and ordinate records follow this one, which is why
// their number is left to late_dimension.
bool check_dimension(Check& c, const Record& r)
{
    const long long subtype = field(r, "subtype").integer;
    if (!dimension_subtype(subtype)) return fail(c, "bad dimension subtype");
    if (!finite_reals(r, "at")) return fail(c, "bad dimension origin");
    Object* o = new_object(c, r, UF_dimension_type, static_cast<int>(subtype));
    if (o == nullptr) return false;
    Drafting_Object& d = o->drafting;
    if (!read_plane(c, r, "origin", &d)) return false;
    std::copy_n(field(r, "at").reals.begin(), 3, d.dimension_origin);
    d.user_text = field(r, "user_text").text;
    c.dimension_ids.insert(o->id);
    keep_late(c, r);
    return true;
}

// The object of an of=@id field made by a dimension or margin record; null with the error.
Object* dimension_owner(Check& c, const Record& r)
{
    size_t index = 0;
    Object* o = owner(c, r, &index);
    if (o == nullptr) return nullptr;
    // Membership is tested and not the type, because a dimension made of loose pieces has the same
    // type and must not take association or text records.
    if (c.dimension_ids.count(o->id) == 0)
        return fail(c, reference_text(o->id) + " names no associative dimension"), nullptr;
    return o;
}

bool association_values_valid(const Record& r)
{
    const long long type = field(r, "type").integer, modifier = field(r, "modifier").integer;
    if (!finite_reals(r, "position") || modifier < INT32_MIN || modifier > INT32_MAX) return false;
    // The switch runs on the wide integer, so a number outside the int range ends in the default
    // and is not narrowed into one of the known types. The modifier's range is tested above for
    // the same reason: it is narrowed afterwards.
    switch (type) {
    case NX_DRF_ASSOC_END_POINT: return modifier == NX_DRF_END_FIRST || modifier == NX_DRF_END_LAST;
    case NX_DRF_ASSOC_ARC_CENTER: return true;
    case NX_DRF_ASSOC_TANGENCY: return modifier == NX_DRF_TANGENCY_MODIFIER;
    // A drawing position belongs to a view (checked once every object is read); its modifier
    // is kept as given.
    case NX_DRF_ASSOC_DRAWING_POSITION: return true;
    default: return false;
    }
}

// The kinds the creators give drawing positions: linear and angular dimensions.
bool takes_drawing_position(const Object& o)
{
    // The type comes first because a margin's subtype belongs to another type and must not be
    // compared with the dimension subtypes.
    if (o.type != UF_dimension_type) return false;
    switch (o.subtype) {
    case UF_dim_horizontal_subtype:
    case UF_dim_vertical_subtype:
    case UF_dim_parallel_subtype:
    case UF_dim_perpendicular_subtype:
    case UF_dim_angular_minor_subtype:
    case UF_dim_angular_major_subtype: return true;
    default: return false;
    }
}

// Values are judged against the record alone and against the kind of its owner; whether the named
// objects exist and fit is left to late_dim_object.
bool check_dim_object(Check& c, const Record& r)
{
    Object* o = dimension_owner(c, r);
    if (o == nullptr) return false;
    if (!association_values_valid(r)) return fail(c, "bad association values");
    if (field(r, "type").integer == NX_DRF_ASSOC_DRAWING_POSITION && !takes_drawing_position(*o))
        return fail(c, reference_text(o->id) + " takes no drawing position");
    size_t low = 0, high = 0;
    association_counts(*o, &low, &high);
    // Tested before the push, so the list never grows past high. A horizontal dimension takes 2:
    // its third record finds two already kept and fails. The lower bound has to wait for
    // counts_complete.
    if (o->drafting.associations.size() >= high)
        return fail(c, "more association records than the kind of " + reference_text(o->id) +
                           " takes");
    UF_DRF_object_s a;
    // The tag members hold file ids for now; resolve_dimension_links replaces them with tags once
    // the objects have theirs.
    a.object_tag = static_cast<tag_t>(field(r, "object").integer);
    a.object_view_tag = static_cast<tag_t>(field(r, "view").integer);
    a.object_assoc_type = integer_field(r, "type");
    a.object_assoc_modifier = integer_field(r, "modifier");
    a.object2_tag = static_cast<tag_t>(field(r, "object2").integer);
    a.assoc_dwg_pos[0] = field(r, "position").reals[0];
    a.assoc_dwg_pos[1] = field(r, "position").reals[1];
    o->drafting.associations.push_back(a);
    keep_late(c, r);
    return true;
}

// One record carries one line and the lines are kept in the order of the records, matching the
// loop in add_dimension.
bool check_dim_text(Check& c, const Record& r)
{
    Object* o = dimension_owner(c, r);
    if (o == nullptr) return false;
    if (o->type != UF_dimension_type)
        return fail(c, reference_text(o->id) + " is a margin: it has no text");
    o->drafting.appended_text.push_back(field(r, "text").text);
    return true;
}

// The lines of a text field, one a line; false when there are more than the limit (counted
// before they are split, so that no count however large is split first).
bool split_lines(const std::string& text, long long limit, std::vector<std::string>* lines)
{
    // A text with n line breaks has n + 1 lines, hence >= and not >: with a limit of 3, two breaks
    // are allowed and three are not. An empty text gives one empty line, and "a\n" gives "a" and
    // an empty line.
    if (std::count(text.begin(), text.end(), '\n') >= limit) return false;
    for (size_t start = 0;;) {
        const size_t end = text.find('\n', start);
        // The substring takes the rest of the text when no further break is found, as npos stands
        // for "to the end" in substr.
        lines->push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

// A dimension keeps at most one entry for a location, so the few kept entries are searched one by
// one. The new entry is built apart and moved in after its lines have passed, so a refused record
// adds nothing.
bool check_dim_appended(Check& c, const Record& r)
{
    Object* o = dimension_owner(c, r);
    if (o == nullptr) return false;
    if (o->type != UF_dimension_type)
        return fail(c, reference_text(o->id) + " is a margin: it has no appended text");
    const long long location = field(r, "location").integer;
    if (location < NX_APPENDED_TEXT_BEFORE || location > NX_APPENDED_TEXT_BELOW)
        return fail(c, "bad appended text location");
    std::vector<Nx_Appended_Text>& kept = o->drafting.appended_entries;
    for (const Nx_Appended_Text& e : kept)
        if (e.location == location)
            return fail(c, "a second appended text of one location of " + reference_text(o->id));
    Nx_Appended_Text entry;
    entry.location = static_cast<int>(location);
    if (!split_lines(field(r, "lines").text, NX_APPENDED_TEXT_LINES_MAX, &entry.lines))
        return fail(c, "more appended text lines than a location holds");
    // A NUL is refused besides the length because it would end the line early wherever the line is
    // read as a C string.
    for (const std::string& line : entry.lines)
        if (line.size() > static_cast<size_t>(NX_APPENDED_TEXT_LINE_MAX) ||
            line.find('\0') != std::string::npos)
            return fail(c, "an appended text line longer than a line holds or with a NUL");
    kept.push_back(std::move(entry));
    return true;
}

bool check_ordinate_origin(Check& c, const Record& r)
{
    Object* o = dimension_owner(c, r);
    if (o == nullptr) return false;
    Drafting_Object& d = o->drafting;
    if (o->subtype != UF_dim_ordinate_origin_subtype)
        return fail(c, reference_text(o->id) + " names no ordinate origin");
    // Valid quadrant values start at 1, so 0 is free to mean that no record has been read.
    // counts_complete relies on the same meaning to find an origin without its record.
    if (d.pos_quad != 0)
        return fail(c, "a second ordinate origin record of " + reference_text(o->id));
    const long long quad = field(r, "pos_quad").integer, display = field(r, "display").integer;
    if (quad < 1 || quad > NX_ORD_POS_QUAD_MAX ||
        field(r, "inherit").integer != NX_ORD_INHERIT_VIEW ||
        (display != NX_ORD_DISPLAY_ORIGIN && display != NX_ORD_HIDE_ORIGIN))
        return fail(c, "bad ordinate origin values");
    d.pos_quad = static_cast<int>(quad);
    d.inherit = NX_ORD_INHERIT_VIEW;
    d.display = static_cast<int>(display);
    return true;
}

bool margin_values_valid(const Record& r)
{
    const long long type = field(r, "type").integer;
    if (type != NX_ORD_MARGIN_HORIZONTAL && type != NX_ORD_MARGIN_VERTICAL) return false;
    if (!finite_reals(r, "point") || !finite_reals(r, "direction") || !finite_reals(r, "offset"))
        return false;
    const std::vector<double>& d = field(r, "direction").reals;
    // The direction must have a squared length above 0, which is stricter than non_zero_direction:
    // 1e-200, 0, 0 is refused because its square underflows to 0.
    return d[0] * d[0] + d[1] * d[1] + d[2] * d[2] > 0;
}

bool check_ordinate_margin(Check& c, const Record& r)
{
    if (!margin_values_valid(r)) return fail(c, "bad ordinate margin values");
    Object* o = new_object(c, r, NX_ordinate_margin_type, NX_ordinate_margin_subtype);
    if (o == nullptr) return false;
    Drafting_Object& d = o->drafting;
    if (!read_plane(c, r, "plane", &d)) return false;
    d.margin_type = integer_field(r, "type");
    d.ordinate_origin = static_cast<tag_t>(field(r, "origin").integer);
    // The object's general reference repeats the ordinate origin. Both hold the same file id and
    // resolve_dimension_links resolves them separately, so they have to be set together.
    o->reference = d.ordinate_origin;
    std::copy_n(field(r, "point").reals.begin(), 3, d.margin_point);
    std::copy_n(field(r, "direction").reals.begin(), 3, d.margin_direction);
    d.margin_offset = field(r, "offset").reals[0];
    // A margin enters the same set as the dimensions, so it can own association records. The
    // checks that are for dimensions alone therefore test the type or subtype as well.
    c.dimension_ids.insert(o->id);
    keep_late(c, r);
    return true;
}

// The margin doubles as the sign that the record has been read, which is why a margin of 0 is
// refused: it would leave the dimension looking as if it had no record, both to a second record
// and to counts_complete.
bool check_ordinate_dim(Check& c, const Record& r)
{
    Object* o = dimension_owner(c, r);
    if (o == nullptr) return false;
    Drafting_Object& d = o->drafting;
    if (!ordinate_dimension_subtype(o->subtype))
        return fail(c, reference_text(o->id) + " names no ordinate dimension");
    if (d.ordinate_margin != NULL_TAG)
        return fail(c, "a second ordinate dimension record of " + reference_text(o->id));
    const long long flag = field(r, "text_origin").integer;
    if (field(r, "margin").integer == 0 || !finite_reals(r, "dogleg") ||
        (flag != NX_ORD_TEXT_AT_ORIGIN && flag != NX_ORD_TEXT_AUTOMATIC))
        return fail(c, "bad ordinate dimension values");
    d.ordinate_margin = static_cast<tag_t>(field(r, "margin").integer);
    o->reference = d.ordinate_margin;
    d.dogleg_angle = field(r, "dogleg").reals[0];
    d.dogleg_distance = field(r, "dogleg").reals[1];
    d.text_origin_flag = static_cast<int>(flag);
    keep_late(c, r);
    return true;
}

// The loaded object of a file id, or null.
Object* loaded_object(Check& c, long long id)
{
    // Unlike referred, this gives no error of its own, so the callers can word theirs and add
    // tests of the type. It returns null for an id that was not read.
    const auto it = c.object_of_id.find(id);
    return it == c.object_of_id.end() ? nullptr : &c.out->objects[it->second];
}

// Points, lines, circles, conics and splines can be measured; of the solid type, only an edge can.
bool measurable_type(const Object& o)
{
    return o.type == UF_point_type || o.type == UF_line_type || o.type == UF_circle_type ||
           o.type == UF_conic_type || o.type == UF_spline_type ||
           (o.type == UF_solid_type && o.subtype == UF_solid_edge_subtype);
}

// Once every object is read: what an association record names.
bool late_dim_object(Check& c, const Record& r)
{
    // An id of 0 in any of the three fields means that nothing is named and passes the lookup; any
    // other id has to name a loaded object.
    const long long object = field(r, "object").integer, view = field(r, "view").integer;
    const long long second = field(r, "object2").integer;
    const Object* o = object == 0 ? nullptr : loaded_object(c, object);
    if (object != 0 && (o == nullptr || !measurable_type(*o)))
        return fail(c, reference_text(object) + " names no object a dimension measures");
    const long long type = field(r, "type").integer;
    // measurable_type has already reduced solids to edges, so a solid here is an edge, and it is
    // taken as a possible arc without a look at its shape. With no object named there is nothing
    // to contradict, and the test passes.
    const bool arc = o == nullptr || o->type == UF_circle_type || o->type == UF_solid_type;
    if (type == NX_DRF_ASSOC_DRAWING_POSITION && view == 0)
        return fail(c, "a drawing position without its view");
    // What remains besides end points and drawing positions are arc centres and tangencies, which
    // need a circle or an edge: a line with an arc centre fails here.
    if (type != NX_DRF_ASSOC_END_POINT && type != NX_DRF_ASSOC_DRAWING_POSITION && !arc)
        return fail(c, reference_text(object) + " names no arc");
    const Object* v = view == 0 ? nullptr : loaded_object(c, view);
    // A drawing is accepted in place of a view, as in late_label and late_crosshatch.
    if (view != 0 && (v == nullptr || (v->type != UF_view_type && v->type != UF_drawing_type)))
        return fail(c, reference_text(view) + " names no view");
    if (second != 0 && loaded_object(c, second) == nullptr)
        return fail(c, reference_text(second) + " names no object");
    return true;
}

bool late_plane(Check& c, const Record& r)
{
    return field(r, "drawing").integer == 0 ||
           referred(c, r, "drawing", UF_drawing_type, "drawing") != nullptr;
}

// The other half of the tests made while reading: those stop a surplus record at once, while a
// missing one shows only after the last record. It covers the association records and the one
// record an ordinate origin or ordinate dimension needs.
bool counts_complete(Check& c, const Object& o)
{
    size_t low = 0, high = 0;
    association_counts(o, &low, &high);
    if (o.drafting.associations.size() < low)
        return fail(c, "fewer association records than the kind of " + reference_text(o.id) +
                           " takes");
    if (o.subtype == UF_dim_ordinate_origin_subtype && o.drafting.pos_quad == 0)
        return fail(c, "no ordinate origin record of " + reference_text(o.id));
    if (ordinate_dimension_subtype(o.subtype) && o.drafting.ordinate_margin == NULL_TAG)
        return fail(c, "no ordinate dimension record of " + reference_text(o.id));
    return true;
}

bool late_dimension(Check& c, const Record& r)
{
    if (!late_plane(c, r)) return false;
    // The pointer is used without a test because check_dimension made the object from this
    // record's own id before queueing it.
    return counts_complete(c, *loaded_object(c, field(r, "id").integer));
}

bool late_ordinate_margin(Check& c, const Record& r)
{
    if (!late_plane(c, r)) return false;
    const Object* origin = loaded_object(c, field(r, "origin").integer);
    // dimension_ids rules out dimensions made of loose pieces, which have no ordinate origin
    // record. As margins are in that set too, the type is tested along with the subtype.
    if (origin == nullptr || c.dimension_ids.count(origin->id) == 0 ||
        origin->subtype != UF_dim_ordinate_origin_subtype || origin->type != UF_dimension_type)
        return fail(c, reference_text(field(r, "origin").integer) + " names no ordinate origin");
    return counts_complete(c, *loaded_object(c, field(r, "id").integer));
}

// The margin, of the dimension's direction; the dimension takes the margin's origin.
bool late_ordinate_dim(Check& c, const Record& r)
{
    const Object* m = loaded_object(c, field(r, "margin").integer);
    Object* o = loaded_object(c, field(r, "of").integer);
    // check_ordinate_dim let through just the horizontal and vertical ordinate subtypes, so what
    // is not horizontal is vertical.
    const int type = o->subtype == UF_dim_ordinate_horiz_subtype ? NX_ORD_MARGIN_HORIZONTAL
                                                                 : NX_ORD_MARGIN_VERTICAL;
    if (m == nullptr || m->type != NX_ordinate_margin_type || m->drafting.margin_type != type)
        return fail(c, reference_text(field(r, "margin").integer) +
                           " names no ordinate margin of its direction");
    // The ordinate dimension's record does not name the origin, so it is taken from the margin.
    // The margin's own value was set while its record was first read, so the order of the late
    // checks does not matter. It is still a file id and is resolved with the other links.
    o->drafting.ordinate_origin = m->drafting.ordinate_origin;
    return true;
}

bool check_dimension_record(Check& c, const Record& r)
{
    switch (r.kind->kind) {
    case Kind::dimension: return check_dimension(c, r);
    case Kind::dim_object: return check_dim_object(c, r);
    case Kind::dim_text: return check_dim_text(c, r);
    case Kind::dim_appended: return check_dim_appended(c, r);
    case Kind::ordinate_origin: return check_ordinate_origin(c, r);
    case Kind::ordinate_margin: return check_ordinate_margin(c, r);
    // The default stands for the ordinate dimension record; check_drawing_record passes only the
    // seven kinds of this family.
    default: return check_ordinate_dim(c, r);
    }
}

bool late_dimension_record(Check& c, const Record& r)
{
    switch (r.kind->kind) {
    case Kind::dimension: return late_dimension(c, r);
    case Kind::dim_object: return late_dim_object(c, r);
    case Kind::ordinate_margin: return late_ordinate_margin(c, r);
    case Kind::ordinate_dim: return late_ordinate_dim(c, r);
    // The text, appended text and ordinate origin records name nothing but their owner, which was
    // found when they were read, so they are not queued.
    default: return true;
    }
}

// --- Labels and GD&T symbols.

// The rows of a label record, one a line; false when they break a label's rule.
bool split_rows(const std::string& text, std::vector<std::string>* rows)
{
    return split_lines(text, NX_NOTE_ROWS_MAX, rows) && valid_label_rows(*rows);
}

// Integers the parser bounds to 32 bits; reals finite.
bool label_values_valid(const Record& r)
{
    return valid_leader_attach(integer_field(r, "attach")) && finite_reals(r, "origin") &&
           finite_reals(r, "position") && finite_reals(r, "model");
}

// The label's own fields; its association's references stay file ids until commit.
void read_label(const Record& r, bool gdt_symbol, Label_Kept* k)
{
    k->made = true;
    std::copy_n(field(r, "origin").reals.begin(), 3, k->origin);
    k->attach_type = integer_field(r, "attach");
    UF_DRF_object_s& a = k->association;
    a.object_tag = static_cast<tag_t>(field(r, "object").integer);
    a.object_view_tag = static_cast<tag_t>(field(r, "view").integer);
    a.object_assoc_type = integer_field(r, "assoc_type");
    a.object_assoc_modifier = integer_field(r, "assoc_modifier");
    a.object2_tag = static_cast<tag_t>(field(r, "object2").integer);
    std::copy_n(field(r, "position").reals.begin(), 2, a.assoc_dwg_pos);
    std::copy_n(field(r, "model").reals.begin(), 3, k->model_position);
    k->text_above_leader = integer_field(r, "above");
    // The leader and corner fields belong to the symbol's record alone; a plain label has to
    // return before they are asked for.
    if (!gdt_symbol) return;
    k->leader_type = integer_field(r, "leader");
    k->frame_corner = integer_field(r, "corner");
}

// Labels and GD&T symbols share one path and differ in the subtype and in two further fields. Rows
// and values are judged before the object is made, and the label is moved into it once the plane
// has been read as well.
bool check_label(Check& c, const Record& r)
{
    const bool gdt_symbol = r.kind->kind == Kind::gdt_symbol;
    Label_Kept k;
    if (!split_rows(field(r, "rows").text, &k.rows)) return fail(c, "bad label rows");
    if (!label_values_valid(r)) return fail(c, "a label value out of its range");
    Object* o = new_object(c, r, UF_drafting_entity_type,
                           gdt_symbol ? UF_draft_gdt_subtype : UF_draft_label_subtype);
    // The plane's origin is under "plane" because "origin" is the label's own origin, which
    // read_label takes.
    if (o == nullptr || !read_plane(c, r, "plane", &o->drafting)) return false;
    read_label(r, gdt_symbol, &k);
    o->drafting.label = std::move(k);
    keep_late(c, r);
    return true;
}

// Once every object is read: the drawing it lies on and what its association names.
bool late_label(Check& c, const Record& r)
{
    if (!late_plane(c, r)) return false;
    // Any loaded object will do for a label's association, whereas late_dim_object asks for one
    // that can be measured.
    for (const char* key : {"object", "object2"}) {
        const long long id = field(r, key).integer;
        if (id != 0 && loaded_object(c, id) == nullptr)
            return fail(c, reference_text(id) + " names no object");
    }
    const long long view = field(r, "view").integer;
    const Object* v = view == 0 ? nullptr : loaded_object(c, view);
    if (view != 0 && (v == nullptr || (v->type != UF_view_type && v->type != UF_drawing_type)))
        return fail(c, reference_text(view) + " names no view");
    return true;
}

// --- Crosshatches.

// The most boundaries a crosshatch record holds (ours: the file's lists stay small and every
// count is summed within an int).
constexpr size_t crosshatch_boundaries_max = 1000;

// The integers are compared at full width, before check_crosshatch narrows them into the kept
// values. Distance and tolerance have to be above 0; the angle only has to be finite.
bool crosshatch_values_valid(const Record& r)
{
    const long long material = field(r, "material").integer, color = field(r, "color").integer;
    const long long density = field(r, "density").integer;
    const double distance = field(r, "distance").reals[0];
    const double tolerance = field(r, "tolerance").reals[0];
    return material >= 1 && material <= NX_CROSSHATCH_MATERIAL_MAX && color >= NX_COLOR_MIN &&
           color <= NX_COLOR_MAX && density >= NX_CROSSHATCH_DENSITY_MIN &&
           density <= NX_CROSSHATCH_DENSITY_MAX && std::isfinite(field(r, "angle").reals[0]) &&
           std::isfinite(distance) && distance > 0 && std::isfinite(tolerance) && tolerance > 0;
}

// Counts of 1 or more, as many curves as they add up to, each a file id or 0 (a deleted curve)
// and none twice (integers the parser bounds to 32 bits); the ids stay file ids until commit.
bool read_boundaries(const Record& r, Crosshatch_Kept* k)
{
    const std::vector<long long>& counts = field(r, "counts").integers;
    const std::vector<long long>& curves = field(r, "curves").integers;
    if (counts.empty() || counts.size() > crosshatch_boundaries_max) return false;
    // At most 1000 counts of 32 bits are added, about 2.1e12 at the highest, which a 64-bit total
    // holds easily.
    long long total = 0;
    for (long long n : counts) {
        if (n < 1) return false;
        total += n;
    }
    // Counts 2, 3 need five curves. The list 7, 8, 0, 0, 9 passes, as 0 may repeat, while 7, 8, 7,
    // 0, 9 fails at the second 7.
    if (total != static_cast<long long>(curves.size())) return false;
    std::set<long long> seen;
    for (long long id : curves)
        if (id < 0 || (id != 0 && !seen.insert(id).second)) return false;
    k->counts.assign(counts.begin(), counts.end());
    for (long long id : curves) k->curves.push_back(static_cast<tag_t>(id));
    return true;
}

// The kept values are complete and judged before the object is made. The drawing goes into the
// drafting data shared with the other kinds, while the view and curves stay with the crosshatch.
bool check_crosshatch(Check& c, const Record& r)
{
    Crosshatch_Kept k;
    k.made = true;
    if (!read_boundaries(r, &k)) return fail(c, "bad crosshatch boundaries");
    if (!crosshatch_values_valid(r)) return fail(c, "a crosshatch value out of its range");
    k.material = integer_field(r, "material");
    k.color = integer_field(r, "color");
    k.density = integer_field(r, "density");
    k.angle = field(r, "angle").reals[0];
    k.distance = field(r, "distance").reals[0];
    k.tolerance = field(r, "tolerance").reals[0];
    k.view = static_cast<tag_t>(field(r, "view").integer);
    Object* o = new_object(c, r, UF_drafting_entity_type, UF_draft_crosshatch_subtype);
    if (o == nullptr) return false;
    o->drafting.drawing = static_cast<tag_t>(field(r, "drawing").integer);
    o->drafting.crosshatch = std::move(k);
    keep_late(c, r);
    return true;
}

// An infinite line cannot bound an area and is left out. Solid edges, which a dimension may
// measure, are not accepted as boundary curves either.
bool boundary_curve(const Object& o)
{
    return (o.type == UF_line_type && o.subtype != UF_infinite_line_subtype) ||
           o.type == UF_circle_type || o.type == UF_conic_type || o.type == UF_spline_type;
}

// Once every object is read: its drawing, its view and its curves.
bool late_crosshatch(Check& c, const Record& r)
{
    const long long drawing = field(r, "drawing").integer, view = field(r, "view").integer;
    const Object* d = drawing == 0 ? nullptr : loaded_object(c, drawing);
    if (drawing != 0 && (d == nullptr || d->type != UF_drawing_type))
        return fail(c, reference_text(drawing) + " names no drawing");
    const Object* v = view == 0 ? nullptr : loaded_object(c, view);
    if (view != 0 && (v == nullptr || (v->type != UF_view_type && v->type != UF_drawing_type)))
        return fail(c, reference_text(view) + " names no view");
    for (long long id : field(r, "curves").integers) {
        const Object* curve = id == 0 ? nullptr : loaded_object(c, id);
        if (id != 0 && (curve == nullptr || !boundary_curve(*curve)))
            return fail(c, reference_text(id) + " names no curve");
    }
    return true;
}

} // namespace

void add_crosshatch_record(std::string* out, const Object& o, const Id_Of& id_of)
{
    const Crosshatch_Kept& k = o.drafting.crosshatch;
    if (!k.made) return;
    Value counts, curves;
    counts.integers.assign(k.counts.begin(), k.counts.end());
    // Each curve gets its entry even when id_of gives 0 for it. Skipping it would break the rule
    // that the counts add up to the number of curves, and the record would be refused on reading.
    for (tag_t t : k.curves) curves.integers.push_back(id_of(t));
    add_record(out, Kind::crosshatch,
               {integer(o.id), integer(id_of(o.drafting.drawing)), integer(id_of(k.view)), counts,
                curves, integer(k.material), integer(k.color), integer(k.density), reals({k.angle}),
                reals({k.distance}), reals({k.tolerance})});
}

// A drawing's own record goes before its sheet, which names it as owner. A view may give a
// placement, a section and a display record, the last only if its display differs from a default
// one, since a view without the record has the default.
void add_drawing_records(std::string* out, Store& store, const Object& o)
{
    if (o.type == UF_drawing_type) {
        Value layers;
        layers.integers.assign(o.layers.begin(), o.layers.end());
        add_record(out, Kind::drawing, {integer(o.id), layers});
        if (o.sheet.set) add_sheet_record(out, o);
    }
    if (o.type == UF_view_type && o.view_type == NX_VIEW_TYPE_DRAWING_MEMBER)
        add_member_records(out, store, o);
    if (o.type != UF_view_type || same_view_display(o.view_display, UF_DRAW_view_display_s{}))
        return;
    std::vector<Value> values = {integer(o.id)};
    // The same table and order as in check_view_display. A member with a real pointer is written
    // as a real, the others as integers, and the reader picks the list to look in by the same
    // test.
    for (const View_Display_Member& m : view_display_members()) {
        Value v;
        if (m.real != nullptr)
            v.reals = {o.view_display.*m.real};
        else
            v.integer = static_cast<long long>(view_display_value(o.view_display, m));
        values.push_back(v);
    }
    add_record(out, Kind::view_display, std::move(values));
}

// Tabular note sections and smart model instances write their preferences ahead of the type test,
// which ends the method for objects that are not drafting ones. For the rest, the assorted parts
// record precedes the inspection record that names its object as owner.
void add_drafting_records(std::string* out, Store& store, const Object& o)
{
    // A tabular note's section keeps drafting preferences as a drafting object does.
    if (is_tabular_section(o) && o.table.note != NULL_TAG) add_drafting_preferences(out, o);
    if (is_smart_model_instance(o)) add_drafting_preferences(out, o);
    if (!drafting_object_type(o.type)) return;
    if (o.drafting.assorted) add_assorted_parts(out, store, o);
    if (note_object(o)) add_note_records(out, store, o);
    if (o.type == UF_dimension_type && o.drafting.inspection != NX_DIM_INSPECTION_NONE)
        add_record(out, Kind::dim_inspection, {integer(o.id), integer(o.drafting.inspection)});
    add_drafting_preferences(out, o);
}

void add_dimension_records(std::string* out, const Object& o, const Id_Of& id_of)
{
    if (!associative_drafting(o)) return;
    if (o.type == NX_ordinate_margin_type)
        add_margin(out, o, id_of);
    else
        add_dimension(out, o, id_of);
}

// Builds 15 values for a label and 17 for a GD&T symbol. The rows are joined into one text with
// line breaks, which split_rows takes apart again.
void add_label_records(std::string* out, const Object& o, const Id_Of& id_of)
{
    const Drafting_Object& d = o.drafting;
    const Label_Kept& k = d.label;
    if (!k.made) return;
    const UF_DRF_object_s& a = k.association;
    std::vector<Value> values = {integer(o.id),
                                 integer(id_of(d.drawing)),
                                 plane_reals(d.matrix, 9),
                                 plane_reals(d.origin, 3),
                                 text_value(joined_lines(k.rows)),
                                 plane_reals(k.origin, 3),
                                 integer(k.attach_type),
                                 integer(id_of(a.object_tag)),
                                 integer(id_of(a.object_view_tag)),
                                 integer(a.object_assoc_type),
                                 integer(a.object_assoc_modifier),
                                 integer(id_of(a.object2_tag)),
                                 plane_reals(a.assoc_dwg_pos, 2),
                                 plane_reals(k.model_position, 3),
                                 integer(k.text_above_leader)};
    const bool gdt_symbol = o.subtype == UF_draft_gdt_subtype;
    if (gdt_symbol) {
        values.push_back(integer(k.leader_type));
        values.push_back(integer(k.frame_corner));
    }
    add_record(out, gdt_symbol ? Kind::gdt_symbol : Kind::label, std::move(values));
}

// Replaces the file ids kept while reading with the tags of the placed objects. It must run once
// for an object, because a second run would take the tags for ids. The drafting object's drawing
// is not among the links handled here.
void resolve_dimension_links(Object& placed, std::map<int, tag_t>& tag_of_id)
{
    auto resolve = [&tag_of_id](tag_t& t) {
        // A link of null stays null. An id that is missing from the map gives 0, and the lookup
        // adds that entry to the map, which is why the map cannot be const.
        if (t != NULL_TAG) t = tag_of_id[static_cast<int>(t)];
    };
    if (placed.drafting.crosshatch.made) {
        for (tag_t& t : placed.drafting.crosshatch.curves) resolve(t);
        resolve(placed.drafting.crosshatch.view);
        // A crosshatch and a label keep their links in their own data, so neither goes on to the
        // dimension links below.
        return;
    }
    if (placed.drafting.label.made) {
        UF_DRF_object_s& a = placed.drafting.label.association;
        for (tag_t* t : {&a.object_tag, &a.object_view_tag, &a.object2_tag}) resolve(*t);
        return;
    }
    if (placed.type != UF_dimension_type && placed.type != NX_ordinate_margin_type) return;
    Drafting_Object& d = placed.drafting;
    for (UF_DRF_object_s& a : d.associations) {
        resolve(a.object_tag);
        resolve(a.object_view_tag);
        resolve(a.object2_tag);
    }
    resolve(d.ordinate_origin);
    resolve(d.ordinate_margin);
    // For margins and ordinate dimensions this repeats the ordinate origin or margin resolved just
    // above and so ends up with the same tag.
    resolve(placed.reference);
}

bool check_drawing_record(Check& c, const Record& r)
{
    switch (r.kind->kind) {
    case Kind::dimension:
    case Kind::dim_object:
    case Kind::dim_text:
    case Kind::dim_appended:
    case Kind::ordinate_origin:
    case Kind::ordinate_margin:
    case Kind::ordinate_dim: return check_dimension_record(c, r);
    case Kind::assorted_parts: return check_assorted_parts(c, r);
    case Kind::assorted_string: return check_assorted_string(c, r);
    case Kind::dim_inspection: return check_dim_inspection(c, r);
    case Kind::note_plane: return check_note_plane(c, r);
    case Kind::kanji_note: return check_kanji_note(c, r);
    case Kind::label:
    case Kind::gdt_symbol: return check_label(c, r);
    case Kind::crosshatch: return check_crosshatch(c, r);
    case Kind::drawing: return check_drawing(c, r);
    case Kind::drawing_sheet: return check_sheet(c, r);
    case Kind::member_view: return check_member_view(c, r);
    case Kind::section_view: return check_section_view(c, r);
    // The default stands for the view display record, so a kind sent here without a case of its
    // own would be read as one.
    default: return check_view_display(c, r);
    }
}

bool late_drawing(Check& c, const Record& r)
{
    // The range test relies on the order of the Kind enumeration: the dimension family has to stay
    // together, with dimension first and ordinate_dim last, as any kind placed between them would
    // be sent this way.
    if (r.kind->kind >= Kind::dimension && r.kind->kind <= Kind::ordinate_dim)
        return late_dimension_record(c, r);
    if (r.kind->kind == Kind::assorted_parts) return late_assorted_parts(c, r);
    if (r.kind->kind == Kind::note_plane) return late_note_plane(c, r);
    if (r.kind->kind == Kind::label || r.kind->kind == Kind::gdt_symbol) return late_label(c, r);
    if (r.kind->kind == Kind::crosshatch) return late_crosshatch(c, r);
    if (r.kind->kind == Kind::member_view) return late_member_view(c, r);
    if (r.kind->kind == Kind::section_view) return late_section_view(c, r);
    // What is left are the drawing records. The name is tested here and not in check_drawing so
    // that it may be set after the drawing's record is read.
    const Object& o = c.out->objects[c.object_of_id.at(field(r, "id").integer)];
    if (o.name.empty()) return fail(c, "a drawing without a name");
    // The insertion tests and remembers the name in one step. Names are compared exactly, so two
    // that differ in case count as different.
    return c.drawing_names.insert(o.name).second ||
           fail(c, "a second drawing named \"" + o.name + "\"");
}

} // namespace nx::qprt
