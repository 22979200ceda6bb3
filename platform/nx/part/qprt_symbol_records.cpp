// Symbols in the part file: a lightweight section's clip, cutting plane symbol and listing label;
// ID symbols and user-defined symbols, what their fixtures made them from and the plane they lie
// in. Every count is checked against its list before a value is read, so a
// damaged file is refused whole, never read past a list.
#include "platform/nx/part/qprt_symbol_records.h"

#include "platform/nx/core/rules.h"
#include "platform/nx/core/section_symbol.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf_labels.h"

#include <cmath>

namespace nx::qprt {
namespace {

constexpr int LINE_VALUES = 6;  // start (3), end (3)
constexpr int ARC_VALUES = 6;   // centre (3), radius, start and end angle
constexpr int POINT_VALUES = 3; // pen status, x, y

Value reals(const double* v, int count)
{
    Value value;
    value.reals.assign(v, v + count);
    return value;
}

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
    const long long v = field(r, key).integer;
    if (v != 0 && v != 1) return fail(c, std::string("bad ") + key + " flag");
    *out = v == 1;
    return true;
}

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
        if (!(a.radius > 0)) return fail(c, "bad id_symbol geometry values");
        k->arcs.push_back(a);
    }
    return true;
}

bool check_id_symbol(Check& c, const Record& r)
{
    const long long type = field(r, "type").integer;
    const double size = field(r, "size").reals[0];
    if (type < NX_ID_SYMBOL_TYPE_MIN || type > NX_ID_SYMBOL_TYPE_MAX)
        return fail(c, "bad id_symbol type");
    if (!(size > 0) || !std::isfinite(size) || !all_finite(field(r, "origin").reals))
        return fail(c, "bad id_symbol origin or size");
    Symbol_Kept k;
    if (!read_id_geometry(c, r, &k)) return false;
    Object* o = new_object(c, r, UF_drafting_entity_type, UF_draft_id_symbol_subtype);
    if (o == nullptr || !read_symbol_plane(c, r, &o->drafting)) return false;
    k.made = true;
    k.id.type = static_cast<int>(type);
    std::copy_n(field(r, "origin").reals.begin(), 3, k.id.origin);
    k.id.size = size;
    o->drafting.symbol = std::move(k);
    return true;
}

bool check_ud_symbol(Check& c, const Record& r)
{
    const long long entries = field(r, "entries").integer;
    if (entries < 1 || entries > NX_UD_SYMBOL_ENTRIES_MAX) return fail(c, "bad ud_symbol entries");
    UF_DRF_symbol_data_t d;
    std::copy_n(field(r, "anchor").reals.begin(), 3, d.anchor_point);
    d.angle = field(r, "angle").reals[0];
    d.length = field(r, "length").reals[0];
    d.height = field(r, "height").reals[0];
    if (!all_finite(field(r, "anchor").reals) || !std::isfinite(d.angle) ||
        !std::isfinite(d.length) || !std::isfinite(d.height) || !(d.length > 0) || !(d.height > 0))
        return fail(c, "bad ud_symbol data");
    Object* o = new_object(c, r, UF_drafting_entity_type, UF_draft_user_defined_subtype);
    if (o == nullptr || !read_symbol_plane(c, r, &o->drafting)) return false;
    o->drafting.symbol.made = true;
    o->drafting.symbol.data = d;
    c.ud_symbol_entries[o->id] = {entries, r.line};
    return true;
}

bool check_ud_symbol_entry(Check& c, const Record& r)
{
    Object* o = owner_of_type(c, r, UF_drafting_entity_type, "user-defined symbol");
    if (o == nullptr) return false;
    const auto due = c.ud_symbol_entries.find(o->id);
    if (o->subtype != UF_draft_user_defined_subtype || due == c.ud_symbol_entries.end())
        return fail(c, reference_text(o->id) + " names no user-defined symbol");
    if (due->second.first == 0) return fail(c, "more ud_symbol_entry records than announced");
    const long long anchor = field(r, "anchor").integer;
    const long long count = field(r, "count").integer;
    const std::vector<long long>& points = field(r, "points").integers;
    if (!nx_valid_ud_anchor(anchor)) return fail(c, "bad ud_symbol_entry anchor");
    if (count < 1 || count > NX_UD_SYMBOL_POINTS_MAX ||
        points.size() != static_cast<size_t>(count) * POINT_VALUES)
        return fail(c, "ud_symbol_entry point count does not match its points");
    std::vector<UF_DRF_symbol_font_point_s> kept;
    for (size_t i = 0; i < points.size(); i += POINT_VALUES) {
        if (!nx_valid_ud_point(points[i], points[i + 1], points[i + 2]))
            return fail(c, "bad ud_symbol_entry point (pen 0 or 1, x and y within -127..127)");
        kept.push_back({static_cast<int>(points[i]), static_cast<int>(points[i + 1]),
                        static_cast<int>(points[i + 2])});
    }
    o->drafting.symbol.anchors.push_back(static_cast<int>(anchor));
    o->drafting.symbol.points.push_back(std::move(kept));
    --due->second.first;
    return true;
}

} // namespace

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
    if (!c.section_symbols.insert(o->id).second)
        return fail(c, "a second lwsection_symbol of the section");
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
    if (!valid_section_symbol(s))
        return fail(c, "the section's symbol values break their rules (text at most 1024 "
                       "characters, size and arrow length above 0, font 0 or more, direction "
                       "0-1, listing 0-2)");
    o->section_symbol = s;
    return true;
}

void add_symbol_records(std::string* out, const Object& o)
{
    const Symbol_Kept& k = o.drafting.symbol;
    if (o.type != UF_drafting_entity_type || !k.made) return;
    const Drafting_Object& d = o.drafting;
    if (o.subtype == UF_draft_id_symbol_subtype) {
        Value lines, arcs;
        for (const UF_DRF_symbol_line_s& l : k.lines) {
            lines.reals.insert(lines.reals.end(), l.start, l.start + 3);
            lines.reals.insert(lines.reals.end(), l.end, l.end + 3);
        }
        for (const UF_DRF_symbol_arc_s& a : k.arcs) {
            arcs.reals.insert(arcs.reals.end(), a.center, a.center + 3);
            arcs.reals.insert(arcs.reals.end(), {a.radius, a.start_angle, a.end_angle});
        }
        add_record(out, Kind::id_symbol,
                   {integer(o.id), integer(k.id.type), reals(k.id.origin, 3), real(k.id.size),
                    std::move(lines), std::move(arcs), reals(d.matrix, 9), reals(d.origin, 3)});
        return;
    }
    if (o.subtype != UF_draft_user_defined_subtype) return;
    add_record(out, Kind::ud_symbol,
               {integer(o.id), reals(k.data.anchor_point, 3), real(k.data.angle),
                real(k.data.length), real(k.data.height),
                integer(static_cast<long long>(k.anchors.size())), reals(d.matrix, 9),
                reals(d.origin, 3)});
    for (size_t i = 0; i < k.anchors.size(); ++i) {
        Value points;
        for (const UF_DRF_symbol_font_point_s& p : k.points[i])
            points.integers.insert(points.integers.end(), {p.pen_status, p.x, p.y});
        add_record(out, Kind::ud_symbol_entry,
                   {integer(o.id), integer(k.anchors[i]),
                    integer(static_cast<long long>(k.points[i].size())), std::move(points)});
    }
}

bool check_symbol_record(Check& c, const Record& r)
{
    switch (r.kind->kind) {
    case Kind::id_symbol: return check_id_symbol(c, r);
    case Kind::ud_symbol: return check_ud_symbol(c, r);
    default: return check_ud_symbol_entry(c, r);
    }
}

bool symbols_valid(Check& c)
{
    for (const auto& [id, due] : c.ud_symbol_entries)
        if (due.first != 0) {
            c.line = due.second;
            return fail(c, "a ud_symbol without the font entries it announced");
        }
    return true;
}

} // namespace nx::qprt
