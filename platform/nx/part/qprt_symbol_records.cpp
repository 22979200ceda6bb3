// Symbols in the part file: a lightweight section's clip, cutting plane symbol and listing label;
// ID symbols and user-defined symbols, what their fixtures made them from and the plane they lie
// in; tabular notes with their rows, columns, cells, merges and sections. Every count is checked against its list before a value is read, so a
// damaged file is refused whole, never read past a list.
#include "platform/nx/part/qprt_symbol_records.h"

#include "platform/nx/core/rules.h"
#include "platform/nx/core/section_symbol.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nx::qprt {
namespace {

// How many values one item takes in the flat lists. add_symbol_records writes the items in this
// layout and the readers step through the lists by these counts, so the two sides must change
// together.
constexpr int LINE_VALUES = 6;  // start (3), end (3)
constexpr int ARC_VALUES = 6;   // centre (3), radius, start and end angle
constexpr int POINT_VALUES = 3; // pen status, x, y

// Copies count values, so the Value does not depend on the array it was made from.
Value reals(const double* v, int count)
{
    Value value;
    value.reals.assign(v, v + count);
    return value;
}

// Passes the address of its own parameter, which is sound because reals copies the value before
// returning.
Value real(double v)
{
    return reals(&v, 1);
}

Value text(const std::string& t)
{
    Value value;
    value.text = t;
    return value;
}

// A 0 or 1 field as a flag; false with the error for another value.
bool flag(Check& c, const Record& r, const char* key, bool* out)
{
    // The caller's flag is set only for 0 or 1. A value of 2 in the clip field fails with "bad
    // clip flag" and leaves it as it was.
    const long long v = field(r, key).integer;
    if (v != 0 && v != 1) return fail(c, std::string("bad ") + key + " flag");
    *out = v == 1;
    return true;
}

// An empty list passes; NaN and both infinities do not.
bool all_finite(const std::vector<double>& values)
{
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// The symbol's plane (matrix rows and origin), checked; false with the error.
bool read_symbol_plane(Check& c, const Record& r, Drafting_Object* d)
{
    const std::vector<double>& matrix = field(r, "matrix").reals;
    const std::vector<double>& plane = field(r, "plane").reals;
    // Both fields are tested before either is copied. The record's own word goes into the message,
    // as ID symbols and user-defined symbols share this reader.
    if (!valid_matrix(matrix.data()) || !all_finite(plane))
        return fail(c, std::string("bad ") + r.kind->word + " plane");
    std::copy(matrix.begin(), matrix.end(), d->matrix);
    std::copy(plane.begin(), plane.end(), d->origin);
    return true;
}

// Lines and arcs of an ID symbol: lists of whole curves, at most NX_ID_SYMBOL_CURVES_MAX each,
// finite, radii above 0.
bool read_id_geometry(Check& c, const Record& r, Symbol_Kept* k)
{
    const std::vector<double>& lines = field(r, "lines").reals;
    const std::vector<double>& arcs = field(r, "arcs").reals;
    // Whole curves are required first: 12 values are two lines, 13 are refused. That keeps the
    // reads at i + 3 to i + 5 in the loops below within the lists.
    if (lines.size() % LINE_VALUES != 0 || arcs.size() % ARC_VALUES != 0 ||
        lines.size() / LINE_VALUES > NX_ID_SYMBOL_CURVES_MAX ||
        arcs.size() / ARC_VALUES > NX_ID_SYMBOL_CURVES_MAX)
        return fail(c, "bad id_symbol geometry counts");
    if (!all_finite(lines) || !all_finite(arcs)) return fail(c, "bad id_symbol geometry values");
    for (size_t i = 0; i < lines.size(); i += LINE_VALUES) {
        UF_DRF_symbol_line_s l;
        std::copy_n(&lines[i], 3, l.start);
        std::copy_n(&lines[i + 3], 3, l.end);
        k->lines.push_back(l);
    }
    for (size_t i = 0; i < arcs.size(); i += ARC_VALUES) {
        UF_DRF_symbol_arc_s a;
        std::copy_n(&arcs[i], 3, a.center);
        a.radius = arcs[i + 3], a.start_angle = arcs[i + 4], a.end_angle = arcs[i + 5];
        // Stands in the loop because it needs the radius by itself, the fourth of the six values.
        // An arc of radius 0 is refused as well.
        if (!(a.radius > 0)) return fail(c, "bad id_symbol geometry values");
        k->arcs.push_back(a);
    }
    return true;
}

// Checks and collects everything in a local symbol, and moves it into the object at the end. The
// object is made only once type, size, origin and geometry have passed.
bool check_id_symbol(Check& c, const Record& r)
{
    const long long type = field(r, "type").integer;
    const double size = field(r, "size").reals[0];
    if (type < NX_ID_SYMBOL_TYPE_MIN || type > NX_ID_SYMBOL_TYPE_MAX)
        return fail(c, "bad id_symbol type");
    // Written as not above 0, so that NaN fails too; an infinite size needs the second test.
    if (!(size > 0) || !std::isfinite(size) || !all_finite(field(r, "origin").reals))
        return fail(c, "bad id_symbol origin or size");
    Symbol_Kept k;
    if (!read_id_geometry(c, r, &k)) return false;
    Object* o = new_object(c, r, UF_drafting_entity_type, UF_draft_id_symbol_subtype);
    if (o == nullptr || !read_symbol_plane(c, r, &o->drafting)) return false;
    // add_symbol_records skips a symbol without this mark, so it is what gets a loaded symbol
    // written again.
    k.made = true;
    k.id.type = static_cast<int>(type);
    std::copy_n(field(r, "origin").reals.begin(), 3, k.id.origin);
    k.id.size = size;
    o->drafting.symbol = std::move(k);
    return true;
}

// Reads the symbol itself. Its font entries come in ud_symbol_entry records after it, and their
// announced number is remembered for check_ud_symbol_entry and symbols_valid.
bool check_ud_symbol(Check& c, const Record& r)
{
    const long long entries = field(r, "entries").integer;
    if (entries < 1 || entries > NX_UD_SYMBOL_ENTRIES_MAX) return fail(c, "bad ud_symbol entries");
    UF_DRF_symbol_data_t d;
    std::copy_n(field(r, "anchor").reals.begin(), 3, d.anchor_point);
    d.angle = field(r, "angle").reals[0];
    d.length = field(r, "length").reals[0];
    d.height = field(r, "height").reals[0];
    // The lengths need both tests: infinity is above 0, and only the finite test refuses it.
    if (!all_finite(field(r, "anchor").reals) || !std::isfinite(d.angle) ||
        !std::isfinite(d.length) || !std::isfinite(d.height) || !(d.length > 0) || !(d.height > 0))
        return fail(c, "bad ud_symbol data");
    Object* o = new_object(c, r, UF_drafting_entity_type, UF_draft_user_defined_subtype);
    if (o == nullptr || !read_symbol_plane(c, r, &o->drafting)) return false;
    o->drafting.symbol.made = true;
    o->drafting.symbol.data = d;
    // The number of entries still to come, with the line to blame if they never do.
    c.ud_symbol_entries[o->id] = {entries, r.line};
    return true;
}

// Takes one font entry and lowers the number its symbol still expects. The symbol must have been
// read before.
bool check_ud_symbol_entry(Check& c, const Record& r)
{
    Object* o = owner_of_type(c, r, UF_drafting_entity_type, "user-defined symbol");
    if (o == nullptr) return false;
    const auto due = c.ud_symbol_entries.find(o->id);
    // Other drafting entities, such as ID symbols, pass the type test above, so the subtype and
    // the open count decide.
    if (o->subtype != UF_draft_user_defined_subtype || due == c.ud_symbol_entries.end())
        return fail(c, reference_text(o->id) + " names no user-defined symbol");
    // The count has run down to 0, so this entry is one too many.
    if (due->second.first == 0) return fail(c, "more ud_symbol_entry records than announced");
    const long long anchor = field(r, "anchor").integer;
    const long long count = field(r, "count").integer;
    const std::vector<long long>& points = field(r, "points").integers;
    if (!nx_valid_ud_anchor(anchor)) return fail(c, "bad ud_symbol_entry anchor");
    // The upper bound on count is tested before the multiplication, so the product stays small. A
    // count of 4 needs exactly 12 integers.
    if (count < 1 || count > NX_UD_SYMBOL_POINTS_MAX ||
        points.size() != static_cast<size_t>(count) * POINT_VALUES)
        return fail(c, "ud_symbol_entry point count does not match its points");
    // The points are collected apart, so an entry with a bad point adds nothing to the symbol.
    std::vector<UF_DRF_symbol_font_point_s> kept;
    for (size_t i = 0; i < points.size(); i += POINT_VALUES) {
        if (!nx_valid_ud_point(points[i], points[i + 1], points[i + 2]))
            return fail(c, "bad ud_symbol_entry point (pen 0 or 1, x and y within -127..127)");
        kept.push_back({static_cast<int>(points[i]), static_cast<int>(points[i + 1]),
                        static_cast<int>(points[i + 2])});
    }
    // Anchor and points are added as a pair, because add_symbol_records uses one index for both
    // lists.
    o->drafting.symbol.anchors.push_back(static_cast<int>(anchor));
    o->drafting.symbol.points.push_back(std::move(kept));
    --due->second.first;
    return true;
}

} // namespace

// A section with a new section's values writes nothing, and on loading it simply keeps the values
// it was made with.
void add_section_symbol_record(std::string* out, const Object& o)
{
    if (o.type != NX_lightweight_section_type || is_default_section_symbol(o.section_symbol))
        return;
    const Section_Symbol& s = o.section_symbol;
    add_record(out, Kind::lwsection_symbol,
               {integer(o.id), integer(s.show_clip ? 1 : 0), integer(s.displayed ? 1 : 0),
                text(s.text), real(s.text_size), integer(s.text_font), real(s.arrow_length),
                integer(s.arrow_direction), integer(s.two_arrows ? 1 : 0), integer(s.listing)});
}

bool check_section_symbol_record(Check& c, const Record& r)
{
    Object* o = owner_of_type(c, r, NX_lightweight_section_type, "lightweight section");
    if (o == nullptr) return false;
    // The insert reports whether the id was new, so one call both finds a repeated record and
    // remembers the first.
    if (!c.section_symbols.insert(o->id).second)
        return fail(c, "a second lwsection_symbol of the section");
    // Filled apart and assigned at the end, so the section keeps its old values when a field is
    // refused.
    Section_Symbol s;
    if (!flag(c, r, "clip", &s.show_clip) || !flag(c, r, "displayed", &s.displayed) ||
        !flag(c, r, "two_arrows", &s.two_arrows))
        return false;
    // Integers as read lie within 32 bits.
    s.text_font = integer_field(r, "font");
    s.arrow_direction = integer_field(r, "direction");
    s.listing = integer_field(r, "listing");
    s.text = field(r, "text").text;
    s.text_size = field(r, "size").reals[0];
    s.arrow_length = field(r, "arrow_length").reals[0];
    // The rules are tested on the complete set of values, after the flags and integers have been
    // read.
    if (!valid_section_symbol(s))
        return fail(c, "the section's symbol values break their rules (text at most 1024 "
                       "characters, size and arrow length above 0, font 0 or more, direction "
                       "0-1, listing 0-2)");
    o->section_symbol = s;
    return true;
}

// Writes ID symbols as one record, and user-defined symbols as one record followed by their
// entries. Other drafting entities and symbols without the made mark write nothing.
void add_symbol_records(std::string* out, const Object& o)
{
    const Symbol_Kept& k = o.drafting.symbol;
    if (o.type != UF_drafting_entity_type || !k.made) return;
    const Drafting_Object& d = o.drafting;
    if (o.subtype == UF_draft_id_symbol_subtype) {
        Value lines, arcs;
        // Start before end, in the order in which read_id_geometry cuts the list up again.
        for (const UF_DRF_symbol_line_s& l : k.lines) {
            lines.reals.insert(lines.reals.end(), l.start, l.start + 3);
            lines.reals.insert(lines.reals.end(), l.end, l.end + 3);
        }
        for (const UF_DRF_symbol_arc_s& a : k.arcs) {
            // Centre, radius, start angle and end angle make the six values of an arc.
            arcs.reals.insert(arcs.reals.end(), a.center, a.center + 3);
            arcs.reals.insert(arcs.reals.end(), {a.radius, a.start_angle, a.end_angle});
        }
        add_record(out, Kind::id_symbol,
                   {integer(o.id), integer(k.id.type), reals(k.id.origin, 3), real(k.id.size),
                    std::move(lines), std::move(arcs), reals(d.matrix, 9), reals(d.origin, 3)});
        return;
    }
    if (o.subtype != UF_draft_user_defined_subtype) return;
    // Announces as many entries as the loop below writes. symbols_valid refuses a file in which
    // the two differ.
    add_record(out, Kind::ud_symbol,
               {integer(o.id), reals(k.data.anchor_point, 3), real(k.data.angle),
                real(k.data.length), real(k.data.height),
                integer(static_cast<long long>(k.anchors.size())), reals(d.matrix, 9),
                reals(d.origin, 3)});
    for (size_t i = 0; i < k.anchors.size(); ++i) {
        Value points;
        // Three integers per point, so the count written below is a third of this list's length.
        for (const UF_DRF_symbol_font_point_s& p : k.points[i])
            points.integers.insert(points.integers.end(), {p.pen_status, p.x, p.y});
        add_record(out, Kind::ud_symbol_entry,
                   {integer(o.id), integer(k.anchors[i]),
                    integer(static_cast<long long>(k.points[i].size())), std::move(points)});
    }
}

// The default takes ud_symbol_entry, so a new record kind sent here needs its own case.
bool check_symbol_record(Check& c, const Record& r)
{
    switch (r.kind->kind) {
    case Kind::id_symbol: return check_id_symbol(c, r);
    case Kind::ud_symbol: return check_ud_symbol(c, r);
    default: return check_ud_symbol_entry(c, r);
    }
}

// Run it when all records are read. Extra entries are refused as they are read, but missing ones
// show only at the end, as a count that has not come down to 0.
bool symbols_valid(Check& c)
{
    for (const auto& [id, due] : c.ud_symbol_entries)
        if (due.first != 0) {
            // Reading is past the symbol by now, so the error is pointed back at the symbol's own
            // record.
            c.line = due.second;
            return fail(c, "a ud_symbol without the font entries it announced");
        }
    return true;
}

} // namespace nx::qprt

// ---- Tabular notes: the note with its rows, columns, cells and merges, then its sections.
namespace nx::qprt {
namespace {

using Id_Of = std::function<long long(tag_t)>;

// Colour, font, width: cfw_of reads the three back by position.
Value integers3(const UF_TABNOT_cfw_t& p)
{
    Value value;
    value.integers = {p.color, p.font, p.width};
    return value;
}

// A note and its sections share one type and differ only in subtype, so both must be tested.
bool is_note(const Object& o)
{
    return o.type == UF_tabular_note_type && o.subtype == UF_tabular_note_subtype;
}

// A member's place among its note's rows or columns (-1 for none).
long long place_of(Store& store, tag_t member)
{
    const Object* m = find_object(store, member);
    return m == nullptr ? -1 : m->table.place;
}

// Writes rows, then columns, cells and merges. Row and cell records carry no position of their
// own: the reader derives it from how many came before, so the order written here is part of the
// format.
void add_note_members(std::string* out, Store& store, const Object& o)
{
    const Tabular_Kept& t = o.table;
    // Header rows go first, because check_row takes the first rows it meets, up to the announced
    // number, as header rows.
    std::vector<tag_t> rows = t.header_rows;
    rows.insert(rows.end(), t.rows.begin(), t.rows.end());
    for (tag_t r : rows)
        if (const Object* m = find_object(store, r))
            add_record(out, Kind::tabular_row,
                       {integer(o.id), real(m->table.size), integers3(m->table.head_cfw)});
    for (tag_t k : t.columns)
        if (const Object* m = find_object(store, k))
            add_record(out, Kind::tabular_column, {integer(o.id), real(m->table.size)});
    // A row's place counts the header rows too, while a merge record counts from the first body
    // row. With one header row, the row at place 3 is written as 2.
    const long long header = static_cast<long long>(t.header_rows.size());
    // The cells must run row by row, header rows first, since check_cell works out row and column
    // from the number of cells read.
    for (tag_t k : t.cells) {
        const Object* m = find_object(store, k);
        if (m == nullptr) continue;
        const Tabular_Kept& e = m->table;
        const UF_TABNOT_cell_prefs_t& p = e.cell_prefs;
        Value just;
        just.integers = {p.horiz_just, p.vert_just};
        add_record(out, Kind::tabular_cell,
                   {integer(o.id), text(e.text), text(e.evaluated), just, real(p.text_angle),
                    integers3(p.text_cfw), real(p.text_height), integer(p.text_font),
                    real(p.text_aspect_ratio)});
    }
    // A merge is written once, by its first cell.
    for (tag_t k : t.cells) {
        // The cells of a merge carry its corners. The one whose own row and column are the merge's
        // first corner writes it; without that test the merge would be written again by its other
        // cells, and check_merge refuses overlaps.
        const Object* m = find_object(store, k);
        if (m == nullptr || m->table.merge_end_row == NULL_TAG ||
            m->table.merge_row != m->table.row || m->table.merge_column != m->table.column)
            continue;
        const Tabular_Kept& e = m->table;
        add_record(out, Kind::tabular_merge,
                   {integer(o.id), integer(place_of(store, e.merge_row) - header),
                    integer(place_of(store, e.merge_column)),
                    integer(place_of(store, e.merge_end_row) - header),
                    integer(place_of(store, e.merge_end_column))});
    }
}

// The counts come first, so the reader can refuse surplus members as they arrive and missing ones
// at the end. The sections are announced here but written by add_section_record, as objects of
// their own.
void add_note_record(std::string* out, Store& store, const Object& o)
{
    const Tabular_Kept& t = o.table;
    Value builder;
    builder.reals = {t.builder_column_width, t.builder_row_height, t.text_size, t.text_aspect_ratio,
                     t.text_char_space_factor};
    add_record(out, Kind::tabular_note,
               {integer(o.id), integer(static_cast<long long>(t.header_rows.size())),
                integer(static_cast<long long>(t.rows.size())),
                integer(static_cast<long long>(t.columns.size())),
                integer(static_cast<long long>(t.sections.size())), builder, integer(t.text_font),
                integer(t.text_alignment)});
    add_note_members(out, store, o);
}

// A section names its note by the id that id_of gives, and check_section accepts it only after the
// note's own record.
void add_section_record(std::string* out, const Object& o, const Id_Of& id_of)
{
    const Tabular_Kept& t = o.table;
    const Drafting_Object& d = o.drafting;
    add_record(out, Kind::tabular_section,
               {integer(o.id), integer(id_of(t.note)), integer(t.first_row), integer(t.row_count),
                reals(d.matrix, 9), reals(d.origin, 3), integers3(t.section_prefs.border_cfw),
                real(t.section_prefs.max_height)});
}

// --- Loading.

// A pen field's three values (the parser keeps integers within 32 bits).
UF_TABNOT_cfw_t cfw_of(const Record& r, const char* key)
{
    const std::vector<long long>& v = field(r, key).integers;
    return {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2])};
}

// The note a member's field names: a tabular note read before it; null with the error.
Check::Tabular_Load* note_named(Check& c, const Record& r, const char* key)
{
    const long long id = field(r, key).integer;
    // Only check_note adds to this map, so an id found here belongs to a tabular note already
    // read.
    const auto it = c.tabular.find(id);
    if (it == c.tabular.end())
        return fail(c, reference_text(id) + " names no tabular note read before"), nullptr;
    return &it->second;
}

// Limits the counts before anything is made. A note without body rows has exactly one section, and
// otherwise there are at most as many sections as body rows, since each has to show at least one.
bool check_note(Check& c, const Record& r)
{
    const long long header = field(r, "header_rows").integer, rows = field(r, "rows").integer;
    const long long columns = field(r, "columns").integer;
    const long long sections = field(r, "sections").integer;
    // Bounded one by one before the product, so that nothing wraps.
    if (header < 0 || header > NX_TABNOT_ROWS_MAX || rows < 0 || rows > NX_TABNOT_ROWS_MAX ||
        columns < 0 || columns > NX_TABNOT_COLUMNS_MAX || sections < 1 ||
        sections > NX_TABNOT_SECTIONS_MAX || (header + rows) * columns > NX_TABNOT_CELLS_MAX ||
        (rows == 0 && sections != 1) || sections > std::max(rows, 1LL))
        return fail(c, "bad tabular note counts");
    // The builder list holds column width, row height, text size, aspect ratio and character space
    // factor, in the order add_note_record writes them.
    const std::vector<double>& b = field(r, "builder").reals;
    const long long alignment = field(r, "alignment").integer;
    if (!std::all_of(b.begin(), b.end(), valid_tabular_size) ||
        !valid_tabular_alignment(static_cast<int>(alignment)))
        return fail(c, "bad tabular note values");
    Object* o = new_object(c, r, UF_tabular_note_type, UF_tabular_note_subtype);
    if (o == nullptr) return false;
    Check::Tabular_Load& t = c.tabular[o->id];
    // The same values are kept twice: in the spec, from which the members are made at commit, and
    // in the note object itself.
    Nx_Tabular_Note_Spec& s = t.spec;
    s.builder_column_width = b[0], s.builder_row_height = b[1], s.text_size = b[2];
    s.text_aspect_ratio = b[3], s.text_char_space_factor = b[4];
    s.text_font = integer_field(r, "font"), s.text_alignment = static_cast<int>(alignment);
    Tabular_Kept& k = o->table;
    k.builder_column_width = b[0], k.builder_row_height = b[1], k.text_size = b[2];
    k.text_aspect_ratio = b[3], k.text_char_space_factor = b[4];
    k.text_font = s.text_font, k.text_alignment = s.text_alignment;
    // The announced counts, against which rows, columns, cells and sections are measured as they
    // come in.
    t.header_rows = header, t.rows = rows, t.columns = columns, t.sections = sections;
    t.line = c.line;
    return true;
}

bool check_row(Check& c, const Record& r)
{
    Check::Tabular_Load* t = note_named(c, r, "of");
    if (t == nullptr) return false;
    Nx_Tabular_Note_Spec& s = t->spec;
    // Rows read so far, which is also this row's place. With one header row and three body rows,
    // the row after 0 is the header, those after 1 to 3 are body rows, and a fifth is refused.
    const long long read =
        static_cast<long long>(s.header_row_heights.size() + s.row_heights.size());
    if (read >= t->header_rows + t->rows) return fail(c, "more tabular rows than announced");
    const double height = field(r, "height").reals[0];
    if (!valid_tabular_size(height)) return fail(c, "bad tabular row height");
    // The header rows come first.
    const bool header = read < t->header_rows;
    (header ? s.header_row_heights : s.row_heights).push_back(height);
    (header ? s.header_head_cfws : s.row_head_cfws).push_back(cfw_of(r, "cfw"));
    return true;
}

bool check_column(Check& c, const Record& r)
{
    Check::Tabular_Load* t = note_named(c, r, "of");
    if (t == nullptr) return false;
    // The width list is itself the counter: it grows by one for each column accepted.
    if (static_cast<long long>(t->spec.column_widths.size()) >= t->columns)
        return fail(c, "more tabular columns than announced");
    const double width = field(r, "width").reals[0];
    if (!valid_tabular_size(width)) return fail(c, "bad tabular column width");
    t->spec.column_widths.push_back(width);
    return true;
}

// Fills the cell the caller passes in and tests its texts and preferences. On false the cell may
// be half filled, and check_cell drops it.
bool read_cell(Check& c, const Record& r, Nx_Tabular_Cell_Spec* cell)
{
    cell->text = field(r, "text").text;
    cell->evaluated = field(r, "evaluated").text;
    if (!valid_tabular_text(cell->text) || !valid_tabular_text(cell->evaluated))
        return fail(c, "bad tabular cell text");
    const std::vector<long long>& just = field(r, "just").integers;
    UF_TABNOT_cell_prefs_t& p = cell->prefs;
    p.horiz_just = static_cast<int>(just[0]);
    p.vert_just = static_cast<int>(just[1]);
    p.text_angle = field(r, "angle").reals[0];
    p.text_height = field(r, "height").reals[0];
    p.text_font = integer_field(r, "font");
    p.text_aspect_ratio = field(r, "aspect").reals[0];
    p.text_cfw = cfw_of(r, "cfw");
    return valid_tabular_cell_prefs(p) || fail(c, "bad tabular cell values");
}

// Places a cell by counting. Neither row nor column stands in the record, so a missing cell is
// found by the total in tabular_notes_valid.
bool check_cell(Check& c, const Record& r)
{
    Check::Tabular_Load* t = note_named(c, r, "of");
    if (t == nullptr) return false;
    // Also guards the division below: a note of no columns expects 0 cells, so any cell is refused
    // before the count is divided by 0.
    if (t->cells_read >= (t->header_rows + t->rows) * t->columns)
        return fail(c, "more tabular cells than announced");
    Nx_Tabular_Cell_Spec cell;
    if (!read_cell(c, r, &cell)) return false;
    // With three columns and one header row, the cell after seven others is in row 7 / 3 = 2,
    // which is body row 1.
    const long long row = t->cells_read / t->columns;
    auto& cells = row < t->header_rows ? t->spec.header_cells : t->spec.cells;
    const auto at = static_cast<std::size_t>(row < t->header_rows ? row : row - t->header_rows);
    // The first cell of a row makes the row's list; the later cells of that row find it.
    if (cells.size() <= at) cells.resize(at + 1);
    cells[at].push_back(std::move(cell));
    ++t->cells_read;
    return true;
}

// Rows count from the first body row, so a merge cannot reach into the header. Both corners are
// included, and a merge must end at or after its start.
bool check_merge(Check& c, const Record& r)
{
    Check::Tabular_Load* t = note_named(c, r, "of");
    if (t == nullptr) return false;
    const long long row = field(r, "row").integer, column = field(r, "column").integer;
    const long long end_row = field(r, "end_row").integer;
    const long long end_column = field(r, "end_column").integer;
    if (row < 0 || end_row < row || end_row >= t->rows || column < 0 || end_column < column ||
        end_column >= t->columns)
        return fail(c, "a tabular merge names a missing row or column");
    const Nx_Tabular_Merge_Spec m{static_cast<int>(row), static_cast<int>(column),
                                  static_cast<int>(end_row), static_cast<int>(end_column)};
    // Two merges overlap when their row ranges and their column ranges both meet. Rows 0-1 with
    // columns 0-1 and rows 1-2 with columns 1-2 share cell 1, 1 and are refused; beside columns
    // 2-3 the first would pass.
    for (const Nx_Tabular_Merge_Spec& g : t->spec.merges)
        if (m.row <= g.end_row && g.row <= m.end_row && m.column <= g.end_column &&
            g.column <= m.end_column)
            return fail(c, "overlapping tabular merges");
    t->spec.merges.push_back(m);
    return true;
}

// Makes the section object and joins it to its note. Sections must come in row order without gaps:
// in a note of five rows, one from row 0 with two rows must be followed by one from row 2.
bool check_section(Check& c, const Record& r)
{
    Check::Tabular_Load* t = note_named(c, r, "note");
    if (t == nullptr) return false;
    if (t->sections_read >= t->sections) return fail(c, "more tabular sections than announced");
    const long long first = field(r, "first_row").integer, rows = field(r, "rows").integer;
    // Each section shows the rows from where the one before ends; only a note of no rows has a
    // section of none.
    if (first != t->next_row || rows < (t->rows == 0 ? 0 : 1) || rows > t->rows - first)
        return fail(c, "a tabular section out of its place");
    const std::vector<double>& matrix = field(r, "matrix").reals;
    const std::vector<double>& origin = field(r, "origin").reals;
    const double max_height = field(r, "max_height").reals[0];
    if (!valid_matrix(matrix.data()) || !all_finite(origin) || !valid_tabular_size(max_height))
        return fail(c, "bad tabular section values");
    const long long note = field(r, "note").integer;
    Object* o = new_object(c, r, UF_tabular_note_type, UF_tabular_note_section_subtype);
    if (o == nullptr) return false;
    o->table.section_prefs.border_cfw = cfw_of(r, "border");
    o->table.section_prefs.max_height = max_height;
    o->table.note = static_cast<tag_t>(note); // an id until the commit
    o->table.first_row = static_cast<int>(first);
    o->table.row_count = static_cast<int>(rows);
    std::copy(matrix.begin(), matrix.end(), o->drafting.matrix);
    std::copy(origin.begin(), origin.end(), o->drafting.origin);
    const tag_t section = static_cast<tag_t>(o->id);
    // The note lists its sections by id for now; make_tabular_members turns them into tags.
    c.out->objects[c.object_of_id[note]].table.sections.push_back(section);
    // The one section of a note without rows adds no entry to the spec's row counts.
    if (rows > 0) t->spec.section_rows.push_back(static_cast<int>(rows));
    // Where the next section has to start. tabular_notes_valid expects it to end at the note's row
    // count.
    t->next_row += rows;
    ++t->sections_read;
    return true;
}

} // namespace

// Says whether the object has tabular records: a note needs at least one section, and a section
// needs its note.
bool tabular_records_object(const Object& o)
{
    if (o.type != UF_tabular_note_type) return false;
    if (is_note(o)) return !o.table.sections.empty();
    return is_tabular_section(o) && o.table.note != NULL_TAG;
}

void add_tabular_records(std::string* out, Store& store, const Object& o, const Id_Of& id_of)
{
    if (!tabular_records_object(o)) return;
    if (is_note(o))
        add_note_record(out, store, o);
    else
        add_section_record(out, o, id_of);
}

// Dispatches by kind. Members and sections find their note through note_named, so the note's
// record has to come first.
bool check_tabular_record(Check& c, const Record& r)
{
    switch (r.kind->kind) {
    case Kind::tabular_note: return check_note(c, r);
    case Kind::tabular_section: return check_section(c, r);
    case Kind::tabular_row: return check_row(c, r);
    case Kind::tabular_column: return check_column(c, r);
    case Kind::tabular_cell: return check_cell(c, r);
    case Kind::tabular_merge: return check_merge(c, r);
    default: return true;
    }
}

// The closing check after all records: surplus was refused while reading, so what is left to find
// is a shortfall. Notes that pass hand their specs to c.out for the commit.
bool tabular_notes_valid(Check& c)
{
    for (auto& [id, t] : c.tabular) {
        // Set before the tests, so any error below names the note's own record.
        c.line = t.line;
        if (static_cast<long long>(t.spec.row_heights.size()) != t.rows ||
            static_cast<long long>(t.spec.header_row_heights.size()) != t.header_rows ||
            static_cast<long long>(t.spec.column_widths.size()) != t.columns ||
            t.cells_read != (t.header_rows + t.rows) * t.columns)
            return fail(c, "fewer tabular rows, columns or cells than announced");
        // Both are needed: two sections may have been read as announced and still show only three
        // of five rows.
        if (t.sections_read != t.sections || t.next_row != t.rows)
            return fail(c, "fewer tabular sections than announced");
        // A note of no columns still has its rows: each row's (empty) cell list.
        t.spec.cells.resize(t.spec.row_heights.size());
        t.spec.header_cells.resize(static_cast<std::size_t>(t.header_rows));
        if (!valid_tabular_note_spec(t.spec)) return fail(c, "a damaged tabular note");
        // Moves the spec out, so c.tabular keeps only the counts and this check cannot be run
        // twice.
        c.out->tabular_notes[id] = std::move(t.spec);
    }
    return true;
}

// The commit step for tabular notes: turns the links between note and sections into tags, then
// builds rows, columns, cells and merges from the checked spec. The note and section objects must
// already be in the store, with their tags in tag_of_id.
bool make_tabular_members(Store& store, Part& part, const Loaded& loaded,
                          std::map<int, tag_t>& tag_of_id)
{
    // Remembered and put back at the end, so that building members while loading does not leave
    // the part marked as changed.
    const bool modified = part.modified;
    for (const auto& [id, spec] : loaded.tabular_notes) {
        Object& note = store.objects[tag_of_id[static_cast<int>(id)]];
        // The note's list leads to its sections, and each section's own link, an id until now,
        // gets the note's tag in the same step.
        for (tag_t& s : note.table.sections) {
            s = tag_of_id[static_cast<int>(s)];
            if (Object* section = find_object(store, s)) section->table.note = note.tag;
        }
        if (!add_tabular_members(store, part, note, spec)) return false;
    }
    part.modified = modified;
    return true;
}

} // namespace nx::qprt

// ---- Smart model instances and their product definitions
namespace nx::qprt {
namespace {

Value count_of(std::size_t n)
{
    return integer(static_cast<long long>(n));
}

// The record before these must have announced the same number of strings; check_pd_string counts
// them down.
void add_strings(std::string* out, const Object& o, const std::vector<std::string>& strings)
{
    for (const std::string& s : strings) add_record(out, Kind::pd_string, {integer(o.id), text(s)});
}

// Writes the attribute with both its counts, then all values, then each value data entry with its
// strings directly behind it. The checks on loading accept no other order.
void add_attribute_records(std::string* out, const Object& o, const Nx_Pd_Attribute_Spec& a)
{
    add_record(out, Kind::pd_attribute,
               {integer(o.id), integer(a.type), text(a.type_name), text(a.name),
                count_of(a.values.size()), count_of(a.value_dats.size())});
    for (const Nx_Pd_Value_Spec& v : a.values)
        add_record(out, Kind::pd_value,
                   {integer(o.id), integer(v.type), text(v.title), integer(v.integer_value),
                    real(v.number_value), text(v.string_value)});
    for (const Nx_Pd_Titled_Strings& d : a.value_dats) {
        add_record(out, Kind::pd_value_data,
                   {integer(o.id), text(d.title), count_of(d.strings.size())});
        add_strings(out, o, d.strings);
    }
}

// The definition's record, texts, references still written and attributes.
void add_definition_records(std::string* out, Store& store, const Object& o, const Object& pd,
                            const std::function<long long(tag_t)>& id_of)
{
    const Product_Definition_Kept& d = pd.gdt.product;
    // Stands in when there is no record, so that type, texts and names are written as 0 and empty,
    // which check_product_definition demands in that case.
    static const Nx_Pd_Record_Spec none;
    const Nx_Pd_Record_Spec& r = d.has_record ? d.record : none;
    Value references;
    // A reference whose object gets no id above 0 is dropped, since a 0 in the list would be
    // refused on loading.
    for (tag_t t : d.references)
        if (const long long id = id_of(t); id > 0) references.integers.push_back(id);
    // Collected before anything is written, because the definition's record has to give the number
    // of live attributes and not the length of the tag list.
    std::vector<const Nx_Pd_Attribute_Spec*> attributes;
    for (tag_t t : d.attributes)
        if (const Object* a = alive_object(store, t))
            attributes.push_back(&a->gdt.product.attribute);
    // The definition gets no id of its own in the file: this and the records after it carry the
    // instance's id, so an instance has one definition at most.
    add_record(out, Kind::product_definition,
               {integer(o.id), integer(d.has_record ? 1 : 0), integer(r.type), text(r.group),
                text(r.name), text(r.symbol_display), count_of(r.texts.size()),
                std::move(references), count_of(attributes.size())});
    for (const Nx_Pd_Titled_Strings& t : r.texts) {
        add_record(out, Kind::pd_text, {integer(o.id), text(t.title), count_of(t.strings.size())});
        add_strings(out, o, t.strings);
    }
    for (const Nx_Pd_Attribute_Spec* a : attributes) add_attribute_records(out, o, *a);
}

// A count a record announces: 0..NX_PD_LIST_MAX; false with the error.
bool announced(Check& c, const Record& r, const char* key, long long* out)
{
    const long long n = field(r, key).integer;
    // Negative values are refused before the cast, which would turn them into huge sizes.
    if (n < 0 || !valid_pd_count(static_cast<std::size_t>(n)))
        return fail(c, std::string("bad ") + r.kind->word + " " + key + " count");
    *out = n;
    return true;
}

// Tests the named fields in turn and reports the first that is too long.
bool pd_texts(Check& c, const Record& r, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        if (!valid_pd_text(field(r, key).text))
            return fail(c, std::string(r.kind->word) + " " + key + " longer than 1024 bytes");
    return true;
}

// Makes the instance and opens its account of announced records. Lines, definition, texts,
// attributes, values and strings are all counted down in that Smart_Load, and
// smart_instances_valid expects zeros at the end.
bool check_smart_instance(Check& c, const Record& r)
{
    const long long subtype = field(r, "subtype").integer;
    if (subtype < 0 || subtype > NX_SMART_INSTANCE_SUBTYPE_MAX)
        return fail(c, "bad smart_instance subtype");
    const std::vector<double>& matrix = field(r, "matrix").reals;
    if (!valid_matrix(matrix.data())) return fail(c, "bad smart_instance plane");
    bool display_instance = false, definition = false;
    Check::Smart_Load load;
    if (!flag(c, r, "display_instance", &display_instance) ||
        !flag(c, r, "definition", &definition) || !announced(c, r, "lines", &load.lines))
        return false;
    Object* o = new_object(c, r, UF_smart_object_type, static_cast<int>(subtype));
    if (o == nullptr) return false;
    o->gdt.smart.made = true;
    o->gdt.smart.display_instance = display_instance;
    std::copy(matrix.begin(), matrix.end(), o->drafting.matrix);
    std::copy_n(field(r, "origin").reals.begin(), 3, o->drafting.origin);
    // Kept as a count of 1 or 0, so the definition is counted down like the other records.
    load.definition = definition ? 1 : 0;
    load.line = c.line;
    c.smart[o->id] = load;
    return true;
}

// The instance a record of it names and what it still announces; null with the error.
Check::Smart_Load* smart_owner(Check& c, const Record& r, Object** instance)
{
    size_t index = 0;
    Object* o = owner(c, r, &index);
    if (o == nullptr) return nullptr;
    // owner finds any object read before; only smart model instances have an entry in this map.
    const auto it = c.smart.find(o->id);
    if (it == c.smart.end())
        return fail(c, reference_text(o->id) + " names no smart model instance"), nullptr;
    *instance = o;
    return &it->second;
}

bool check_smart_line(Check& c, const Record& r, Object& o, Check::Smart_Load& s)
{
    // The count left is the test, so the line after the last announced one is refused. The lines
    // keep their file order.
    if (s.lines == 0) return fail(c, "a smart_line its instance did not announce");
    if (!pd_texts(c, r, {"text"})) return false;
    o.gdt.smart.lines.push_back(field(r, "text").text);
    --s.lines;
    return true;
}

// The references as ids, each above 0, once, not the instance; resolved once every object is
// read (smart_instances_valid).
bool read_references(Check& c, const Record& r, const Object& o, std::vector<tag_t>* out)
{
    const std::vector<long long>& ids = field(r, "references").integers;
    if (!valid_pd_count(ids.size())) return fail(c, "too many product_definition references");
    for (std::size_t k = 0; k < ids.size(); ++k) {
        // Looks only at the ids before this one, so a repeat fails at its second appearance: in 4,
        // 9, 4 the third entry is refused.
        if (ids[k] < 1 || ids[k] == o.id ||
            std::find(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(k), ids[k]) !=
                ids.begin() + static_cast<std::ptrdiff_t>(k))
            return fail(c, "bad product_definition reference " + reference_text(ids[k]));
        out->push_back(static_cast<tag_t>(ids[k]));
    }
    return true;
}

// Accepts the definition once, after all lines of its instance. The instance's account changes
// only when the whole record has passed.
bool check_product_definition(Check& c, const Record& r, Object& o, Check::Smart_Load& s)
{
    if (s.definition == 0) return fail(c, "a product_definition its instance did not announce");
    if (s.lines != 0) return fail(c, "a product_definition before its instance's lines");
    bool has_record = false;
    // Works on a copy, so a count read before a later field fails does not reach the instance's
    // account.
    Check::Smart_Load next = s;
    if (!flag(c, r, "record", &has_record) || !announced(c, r, "texts", &next.texts) ||
        !announced(c, r, "attributes", &next.attributes) ||
        !pd_texts(c, r, {"group", "name", "symbol"}))
        return false;
    Loaded::Smart_Definition d;
    d.definition.has_record = has_record;
    Nx_Pd_Record_Spec& record = d.definition.record;
    record.type = integer_field(r, "type");
    record.group = field(r, "group").text;
    record.name = field(r, "name").text;
    record.symbol_display = field(r, "symbol").text;
    if (!valid_pd_record(record)) return fail(c, "bad product_definition type");
    // Without a record there is nothing of one to keep.
    if (!has_record && (record.type != 0 || !record.group.empty() || !record.name.empty() ||
                        !record.symbol_display.empty() || next.texts != 0))
        return fail(c, "a product_definition without a record gives record values");
    if (!read_references(c, r, o, &d.definition.references)) return false;
    next.definition = 0;
    // Opens the counts of texts and attributes and closes the definition's own, which makes a
    // second product_definition fail at the first test.
    s = next;
    c.out->smart_definitions[o.id] = std::move(d);
    return true;
}

// What a titled text or value data entry's record opens: its title and strings to come.
bool open_titled(Check& c, const Record& r, Check::Smart_Load& s, bool of_value_data,
                 std::vector<Nx_Pd_Titled_Strings>* to)
{
    // Sets how many strings must follow; until they have been read no further text, attribute or
    // value data entry is accepted.
    if (!pd_texts(c, r, {"title"}) || !announced(c, r, "strings", &s.strings)) return false;
    // Remembered for check_pd_string, whose records do not say which list they belong to.
    s.of_value_data = of_value_data;
    to->push_back({field(r, "title").text, {}});
    return true;
}

bool check_pd_text(Check& c, const Record& r, Loaded::Smart_Definition& d, Check::Smart_Load& s)
{
    // Strings go to the newest text, so the one before must have all of its own before another is
    // opened.
    if (s.strings != 0) return fail(c, "a pd_text before the strings announced");
    if (s.texts == 0) return fail(c, "a pd_text its product_definition did not announce");
    --s.texts;
    return open_titled(c, r, s, false, &d.definition.record.texts);
}

bool check_pd_attribute(Check& c, const Record& r, Loaded::Smart_Definition& d,
                        Check::Smart_Load& s)
{
    // Values and value data go to the newest attribute. Everything announced so far, the
    // definition's texts included, must be read before another attribute becomes the newest.
    if (s.texts != 0 || s.strings != 0 || s.values != 0 || s.value_dats != 0)
        return fail(c, "a pd_attribute before the records announced");
    if (s.attributes == 0) return fail(c, "a pd_attribute its product_definition did not announce");
    Nx_Pd_Attribute_Spec a;
    a.type = integer_field(r, "type");
    a.type_name = field(r, "type_name").text;
    a.name = field(r, "name").text;
    if (!pd_texts(c, r, {"type_name", "name"}) || !announced(c, r, "values", &s.values) ||
        !announced(c, r, "value_dats", &s.value_dats))
        return false;
    if (!valid_pd_attribute(a)) return fail(c, "bad pd_attribute type");
    d.attributes.push_back(std::move(a));
    --s.attributes;
    return true;
}

bool check_pd_value(Check& c, const Record& r, Loaded::Smart_Definition& d, Check::Smart_Load& s)
{
    // The count is above 0 only after check_pd_attribute has added an attribute, so the back()
    // below has one to return.
    if (s.values == 0) return fail(c, "a pd_value its pd_attribute did not announce");
    Nx_Pd_Value_Spec v;
    v.type = integer_field(r, "type");
    v.title = field(r, "title").text;
    v.integer_value = integer_field(r, "integer");
    v.number_value = field(r, "number").reals[0];
    v.string_value = field(r, "text").text;
    if (!pd_texts(c, r, {"title", "text"})) return false;
    if (!valid_pd_value(v)) return fail(c, "bad pd_value type");
    d.attributes.back().values.push_back(std::move(v));
    --s.values;
    return true;
}

bool check_pd_value_data(Check& c, const Record& r, Loaded::Smart_Definition& d,
                         Check::Smart_Load& s)
{
    // Value data entries come after all values of the attribute, and each waits for the strings of
    // the one before it.
    if (s.values != 0 || s.strings != 0)
        return fail(c, "a pd_value_data before the records announced");
    if (s.value_dats == 0) return fail(c, "a pd_value_data its pd_attribute did not announce");
    --s.value_dats;
    return open_titled(c, r, s, true, &d.attributes.back().value_dats);
}

bool check_pd_string(Check& c, const Record& r, Loaded::Smart_Definition& d, Check::Smart_Load& s)
{
    // A count above 0 means open_titled has just added an entry, so the lists below are not empty
    // where back() is used.
    if (s.strings == 0) return fail(c, "a pd_string not announced");
    if (!pd_texts(c, r, {"text"})) return false;
    // The string goes to the newest entry of the kind opened last: value data of the newest
    // attribute, or a text of the definition.
    Nx_Pd_Titled_Strings& to =
        s.of_value_data ? d.attributes.back().value_dats.back() : d.definition.record.texts.back();
    to.strings.push_back(field(r, "text").text);
    --s.strings;
    return true;
}

// A record of the definition: after the definition's own record.
bool check_definition_record(Check& c, const Record& r, Object& o, Check::Smart_Load& s)
{
    // The definition is stored only when its own record has passed, so a text or attribute placed
    // before it is refused here.
    const auto it = c.out->smart_definitions.find(o.id);
    if (it == c.out->smart_definitions.end())
        return fail(c, std::string("a ") + r.kind->word + " before its product_definition");
    Loaded::Smart_Definition& d = it->second;
    switch (r.kind->kind) {
    case Kind::pd_text: return check_pd_text(c, r, d, s);
    case Kind::pd_attribute: return check_pd_attribute(c, r, d, s);
    case Kind::pd_value: return check_pd_value(c, r, d, s);
    case Kind::pd_value_data: return check_pd_value_data(c, r, d, s);
    default: return check_pd_string(c, r, d, s);
    }
}

} // namespace

void add_smart_instance_records(std::string* out, Store& store, const Object& o,
                                const std::function<long long(tag_t)>& id_of)
{
    if (!is_smart_model_instance(o)) return;
    const Smart_Instance_Kept& k = o.gdt.smart;
    // A definition that is no longer alive counts as none: the instance then announces 0 and no
    // definition records follow.
    const Object* pd = alive_object(store, o.gdt.product.product_definition);
    add_record(out, Kind::smart_instance,
               {integer(o.id), integer(o.subtype), reals(o.drafting.origin, 3),
                reals(o.drafting.matrix, 9), integer(k.display_instance ? 1 : 0),
                count_of(k.lines.size()), integer(pd != nullptr ? 1 : 0)});
    // The lines stand before the definition because check_product_definition refuses one while
    // lines are outstanding.
    for (const std::string& line : k.lines)
        add_record(out, Kind::smart_line, {integer(o.id), text(line)});
    if (pd != nullptr) add_definition_records(out, store, o, *pd, id_of);
}

// The instance record makes its object; all others must name an instance read before, found
// through smart_owner.
bool check_smart_record(Check& c, const Record& r)
{
    if (r.kind->kind == Kind::smart_instance) return check_smart_instance(c, r);
    Object* o = nullptr;
    Check::Smart_Load* s = smart_owner(c, r, &o);
    if (s == nullptr) return false;
    switch (r.kind->kind) {
    case Kind::smart_line: return check_smart_line(c, r, *o, *s);
    case Kind::product_definition: return check_product_definition(c, r, *o, *s);
    default: return check_definition_record(c, r, *o, *s);
    }
}

// Run it when all records are read. It finds announced records that never came, and only now can
// references be tested, as they may name objects further down in the file.
bool smart_instances_valid(Check& c)
{
    for (const auto& [id, s] : c.smart) {
        c.line = s.line;
        if (s.lines != 0 || s.definition != 0 || s.texts != 0 || s.attributes != 0 ||
            s.values != 0 || s.value_dats != 0 || s.strings != 0)
            return fail(c, "a smart model instance without the records it announced");
    }
    for (const auto& [id, d] : c.out->smart_definitions) {
        // Definitions are stored only for instances with an entry in c.smart, so at() finds one.
        // The error names the instance's line, the one that was kept.
        c.line = c.smart.at(id).line;
        for (tag_t ref : d.definition.references)
            if (c.object_of_id.count(ref) == 0)
                return fail(c, reference_text(ref) + " names no object");
    }
    return true;
}

// The commit step for definitions, run when the loaded objects have their tags. Like
// make_tabular_members it puts the part's modified mark back, so loading does not count as a
// change.
bool make_smart_definitions(Store& store, Part& part, const Loaded& loaded,
                            std::map<int, tag_t>& tag_of_id)
{
    const bool modified = part.modified;
    for (const auto& [id, d] : loaded.smart_definitions) {
        Object& instance = store.objects[tag_of_id[static_cast<int>(id)]];
        // Copied because the loaded data is const and the references have to be rewritten from ids
        // to tags. smart_instances_valid has made sure that each id names an object that was read.
        Product_Definition_Kept definition = d.definition;
        for (tag_t& t : definition.references) t = tag_of_id[static_cast<int>(t)];
        if (!add_product_definition(store, part, instance, definition, d.attributes)) return false;
    }
    part.modified = modified;
    return true;
}

} // namespace nx::qprt
