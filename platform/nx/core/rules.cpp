#include "platform/nx/core/rules.h"
#include "platform/nx/nx_uf_gdt.h"

#include "platform/nx/nx_uf_notes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <iterator>

namespace nx {
bool rows_as_lines(int count, const char (*rows)[NX_NOTE_ROW_SIZE], std::vector<std::string>* lines)
{
    for (int i = 0; i < count; ++i) {
        const void* end = std::memchr(rows[i], '\0', NX_NOTE_ROW_SIZE);
        if (end == nullptr) return false;
        lines->emplace_back(rows[i], static_cast<const char*>(end));
        if (lines->back().find('\n') != std::string::npos) return false;
    }
    return true;
}

bool valid_label_rows(const std::vector<std::string>& rows)
{
    if (rows.empty() || rows.size() > static_cast<size_t>(NX_NOTE_ROWS_MAX)) return false;
    return std::all_of(rows.begin(), rows.end(), [](const std::string& row) {
        return row.size() <= static_cast<size_t>(NX_NOTE_ROW_TEXT) &&
               row.find_first_of(std::string("\n\0", 2)) == std::string::npos;
    });
}

bool valid_leader_attach(int attach_type)
{
    return attach_type == NX_LEADER_ATTACH_OBJECT || attach_type == NX_LEADER_ATTACH_POSITION;
}

namespace {

// How far the matrix's rows may be from unit length and from square to each other.
constexpr double matrix_tolerance = 1e-9;

// Titles the session keeps for itself (ours).
constexpr const char* reserved_titles[] = {"DB_PART_NAME", "DB_PART_REV", "DB_PART_DESC",
                                           "DB_PART_TYPE"};

double dot(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

bool valid_attribute_type(int type)
{
    return (type >= UF_ATTR_integer && type <= UF_ATTR_string) || type == UF_ATTR_reference;
}

} // namespace

bool valid_layer(int layer)
{
    return layer >= NX_LAYER_MIN && layer <= NX_LAYER_MAX;
}

bool valid_color(int color)
{
    return color >= NX_COLOR_MIN && color <= NX_COLOR_MAX;
}

bool valid_font(int font)
{
    return font >= NX_FONT_MIN && font <= NX_FONT_MAX;
}

bool valid_width(int width)
{
    return (width >= NX_WIDTH_NORMAL && width <= NX_WIDTH_THIN) ||
           (width >= NX_WIDTH_NUMBERED_MIN && width <= NX_WIDTH_NUMBERED_MAX);
}

bool valid_blank(int blank)
{
    return blank == UF_OBJ_NOT_BLANKED || blank == UF_OBJ_BLANKED;
}

int check_display(const Display& d)
{
    const bool ok = valid_layer(d.layer) && valid_color(d.color) && valid_font(d.font) &&
                    valid_width(d.width) && valid_blank(d.blank);
    return ok ? 0 : NX_status_bad_value;
}

int check_name(const char* name)
{
    if (name == nullptr) return NX_status_null_argument;
    return std::strlen(name) > static_cast<size_t>(NX_OBJ_NAME_MAX) ? NX_status_name_too_long : 0;
}

bool finite_values(const double* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(values[i])) return false;
    return true;
}

bool valid_tabular_size(double size)
{
    return std::isfinite(size) && size >= 0;
}

bool valid_tabular_text(const std::string& text)
{
    return text.size() <= static_cast<std::size_t>(NX_TABNOT_TEXT_MAX) &&
           text.find('\0') == std::string::npos;
}

bool valid_tabular_cell_prefs(const UF_TABNOT_cell_prefs_t& prefs)
{
    return std::isfinite(prefs.text_angle) && valid_tabular_size(prefs.text_height) &&
           valid_tabular_size(prefs.text_aspect_ratio);
}

bool valid_tabular_alignment(int alignment)
{
    return alignment >= NX_TABNOT_ALIGNMENT_TOP_LEFT &&
           alignment <= NX_TABNOT_ALIGNMENT_BOTTOM_RIGHT;
}

namespace {

using Cells = std::vector<std::vector<Nx_Tabular_Cell_Spec>>;

bool valid_cells(const Cells& cells, std::size_t columns)
{
    for (const auto& row : cells) {
        if (row.size() != columns) return false;
        for (const Nx_Tabular_Cell_Spec& cell : row)
            if (!valid_tabular_text(cell.text) || !valid_tabular_text(cell.evaluated) ||
                !valid_tabular_cell_prefs(cell.prefs))
                return false;
    }
    return true;
}

bool valid_counts(const Nx_Tabular_Note_Spec& s)
{
    const std::size_t rows = s.row_heights.size(), columns = s.column_widths.size();
    const std::size_t all_rows = rows + s.header_cells.size();
    return rows <= static_cast<std::size_t>(NX_TABNOT_ROWS_MAX) &&
           s.header_cells.size() <= static_cast<std::size_t>(NX_TABNOT_ROWS_MAX) &&
           columns <= static_cast<std::size_t>(NX_TABNOT_COLUMNS_MAX) &&
           all_rows * columns <= static_cast<std::size_t>(NX_TABNOT_CELLS_MAX) &&
           s.cells.size() == rows && (s.row_head_cfws.empty() || s.row_head_cfws.size() == rows) &&
           (s.header_row_heights.empty() || s.header_row_heights.size() == s.header_cells.size()) &&
           (s.header_head_cfws.empty() || s.header_head_cfws.size() == s.header_cells.size());
}

bool valid_sizes(const Nx_Tabular_Note_Spec& s)
{
    const double sizes[] = {s.builder_column_width, s.builder_row_height, s.text_size,
                            s.section_prefs.max_height};
    return std::all_of(s.row_heights.begin(), s.row_heights.end(), valid_tabular_size) &&
           std::all_of(s.header_row_heights.begin(), s.header_row_heights.end(),
                       valid_tabular_size) &&
           std::all_of(s.column_widths.begin(), s.column_widths.end(), valid_tabular_size) &&
           std::all_of(std::begin(sizes), std::end(sizes), valid_tabular_size) &&
           valid_tabular_size(s.text_aspect_ratio) && valid_tabular_size(s.text_char_space_factor);
}

bool overlap(const Nx_Tabular_Merge_Spec& a, const Nx_Tabular_Merge_Spec& b)
{
    return a.row <= b.end_row && b.row <= a.end_row && a.column <= b.end_column &&
           b.column <= a.end_column;
}

bool valid_merges(const Nx_Tabular_Note_Spec& s)
{
    const int rows = static_cast<int>(s.row_heights.size());
    const int columns = static_cast<int>(s.column_widths.size());
    for (std::size_t i = 0; i < s.merges.size(); ++i) {
        const Nx_Tabular_Merge_Spec& m = s.merges[i];
        if (m.row < 0 || m.end_row < m.row || m.end_row >= rows || m.column < 0 ||
            m.end_column < m.column || m.end_column >= columns)
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (overlap(m, s.merges[j])) return false;
    }
    return true;
}

// The rows of each section: as given (each at least one, summing to the rows), else one section
// of them all; empty when refused.
std::vector<int> section_rows(const Nx_Tabular_Note_Spec& s)
{
    const int rows = static_cast<int>(s.row_heights.size());
    if (s.section_rows.empty()) return {rows};
    if (s.section_rows.size() > static_cast<std::size_t>(NX_TABNOT_SECTIONS_MAX)) return {};
    long sum = 0;
    for (int n : s.section_rows) {
        if (n < 1) return {};
        sum += n;
    }
    return sum == rows ? s.section_rows : std::vector<int>{};
}

bool valid_note_spec(const Nx_Tabular_Note_Spec& s)
{
    return valid_counts(s) && finite_values(s.origin, 3) && valid_matrix(s.matrix) &&
           valid_sizes(s) && valid_cells(s.cells, s.column_widths.size()) &&
           valid_cells(s.header_cells, s.column_widths.size()) && valid_merges(s) &&
           !section_rows(s).empty() && valid_tabular_alignment(s.text_alignment);
}

} // namespace

bool valid_tabular_note_spec(const Nx_Tabular_Note_Spec& spec)
{
    return valid_note_spec(spec);
}

std::vector<int> tabular_section_rows(const Nx_Tabular_Note_Spec& spec)
{
    return section_rows(spec);
}

namespace {

bool valid_kanji_code(int code)
{
    const int row = code / NX_KANJI_ROW_FACTOR, cell = code % NX_KANJI_ROW_FACTOR;
    return row >= 1 && row <= NX_KANJI_CELL_MAX && cell >= 1 && cell <= NX_KANJI_CELL_MAX;
}

} // namespace

int kanji_code_length(const int* codes, int available)
{
    int i = 0;
    while (i < available) {
        const int count = codes[i++];
        if (count == 0) return i > 1 ? i : 0;              // a note of no line is none
        if (count < 0 || count >= available - i) return 0; // its 0 count would lie past the end
        for (const int* end = codes + i + count; codes + i < end; ++i)
            if (!valid_kanji_code(codes[i])) return 0;
    }
    return 0;
}

bool valid_pmi_object(int type, int subtype)
{
    constexpr int pmi_types[] = {UF_drafting_entity_type, UF_dimension_type,
                                 UF_drafting_region_type, UF_smart_object_type,
                                 UF_tabular_note_type,    UF_gdt_type};
    if (type == UF_gdt_type && subtype == NX_gdt_feature_subtype) return false;
    return std::find(std::begin(pmi_types), std::end(pmi_types), type) != std::end(pmi_types) &&
           subtype >= 0 && subtype <= NX_PMI_SUBTYPE_MAX;
}

bool traceable_type(int type)
{
    return type == UF_point_type || type == UF_line_type || type == UF_circle_type ||
           type == UF_conic_type || type == UF_spline_type;
}

bool drawable_type(int type)
{
    return traceable_type(type) || type == UF_drafting_entity_type || type == UF_dimension_type;
}

bool expression_buffer_text(const char (&buffer)[NX_EXPRESSION_TEXT_SIZE], std::string* text)
{
    const void* end = std::memchr(buffer, '\0', sizeof buffer);
    if (end == nullptr) return false;
    text->assign(buffer, static_cast<const char*>(end));
    return true;
}

bool fits_expression_buffer(const std::string& text)
{
    return text.size() <= static_cast<size_t>(NX_EXPRESSION_TEXT_MAX) &&
           text.find('\0') == std::string::npos;
}

bool valid_expression_group(const std::string& name)
{
    return name.size() <= static_cast<size_t>(NX_EXPRESSION_NAME_MAX) &&
           std::none_of(name.begin(), name.end(),
                        [](char ch) { return static_cast<unsigned char>(ch) < ' '; });
}

bool valid_matrix(const double m[9])
{
    if (!finite_values(m, 9)) return false;
    const double* rows[3] = {m, m + 3, m + 6};
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(dot(rows[i], rows[i]) - 1) > matrix_tolerance) return false;
        if (std::fabs(dot(rows[i], rows[(i + 1) % 3])) > matrix_tolerance) return false;
    }
    const double cross[3] = {m[1] * m[5] - m[2] * m[4], m[2] * m[3] - m[0] * m[5],
                             m[0] * m[4] - m[1] * m[3]};
    return dot(cross, rows[2]) > 0;
}

bool valid_pd_text(const std::string& text)
{
    return text.size() <= static_cast<std::size_t>(NX_PD_TEXT_MAX);
}

bool valid_pd_count(std::size_t count)
{
    return count <= static_cast<std::size_t>(NX_PD_LIST_MAX);
}

namespace {

bool valid_pd_type(int type)
{
    return type >= 0 && type <= NX_PD_TYPE_MAX;
}

bool valid_pd_titled_list(const std::vector<Nx_Pd_Titled_Strings>& entries)
{
    return valid_pd_count(entries.size()) &&
           std::all_of(entries.begin(), entries.end(), valid_pd_titled);
}

} // namespace

bool valid_pd_titled(const Nx_Pd_Titled_Strings& entry)
{
    return valid_pd_text(entry.title) && valid_pd_count(entry.strings.size()) &&
           std::all_of(entry.strings.begin(), entry.strings.end(), valid_pd_text);
}

bool valid_pd_record(const Nx_Pd_Record_Spec& r)
{
    return valid_pd_type(r.type) && valid_pd_text(r.group) && valid_pd_text(r.name) &&
           valid_pd_text(r.symbol_display) && valid_pd_titled_list(r.texts);
}

bool valid_pd_value(const Nx_Pd_Value_Spec& v)
{
    return v.type >= UF_PD_VALUE_INTEGER && v.type <= UF_PD_VALUE_URL_NOTE &&
           std::isfinite(v.number_value) && valid_pd_text(v.title) && valid_pd_text(v.string_value);
}

bool valid_pd_attribute(const Nx_Pd_Attribute_Spec& a)
{
    return valid_pd_type(a.type) && valid_pd_text(a.type_name) && valid_pd_text(a.name) &&
           valid_pd_count(a.values.size()) &&
           std::all_of(a.values.begin(), a.values.end(), valid_pd_value) &&
           valid_pd_titled_list(a.value_dats);
}

bool valid_pattern_parameters(const double p[NX_PATTERN_PARAMETER_COUNT])
{
    const double flipped[9] = {p[0], p[1], p[2], p[3], p[4], p[5], -p[6], -p[7], -p[8]};
    return finite_values(p, NX_PATTERN_PARAMETER_COUNT) &&
           (valid_matrix(p) || valid_matrix(flipped)) && p[NX_PATTERN_SCALE_AT] != 0;
}

bool valid_line(const double v[6])
{
    return finite_values(v, 6) && (v[0] != v[3] || v[1] != v[4] || v[2] != v[5]);
}

bool reserved_title(const std::string& title)
{
    return std::any_of(std::begin(reserved_titles), std::end(reserved_titles),
                       [&](const char* r) { return title == r; });
}

bool valid_layer_category(const std::string& name, const std::string& description,
                          const std::vector<int>& layers)
{
    if (name.empty() || name.size() > static_cast<size_t>(NX_LAYER_CATEGORY_NAME_MAX)) return false;
    if (description.size() > static_cast<size_t>(NX_LAYER_CATEGORY_DESC_MAX)) return false;
    if (name.find('\0') != std::string::npos || description.find('\0') != std::string::npos)
        return false;
    for (size_t i = 0; i < layers.size(); ++i)
        if (!valid_layer(layers[i]) || (i > 0 && layers[i] <= layers[i - 1])) return false;
    return true;
}

int set_attribute(std::vector<Attribute>* attributes, const Attribute& a)
{
    if (a.title.empty() || !valid_attribute_type(a.type)) return NX_status_bad_value;
    // A text with a NUL in it could never be given through a call, only read from a file.
    if (a.title.find('\0') != std::string::npos || a.text.find('\0') != std::string::npos)
        return NX_status_bad_value;
    if (a.title.size() > static_cast<size_t>(NX_ATTR_TITLE_MAX)) return NX_status_name_too_long;
    if (a.type == UF_ATTR_real && !std::isfinite(a.real)) return NX_status_bad_value;
    if (reserved_title(a.title)) return UF_ATTR_reserved_title;
    int single = -1, entries = 0, same = -1;
    for (size_t i = 0; i < attributes->size(); ++i) {
        const Attribute& held = (*attributes)[i];
        if (held.title != a.title) continue;
        if (held.index == UF_ATTR_NOT_ARRAY)
            single = static_cast<int>(i);
        else
            ++entries;
        if (held.index == a.index) same = static_cast<int>(i);
    }
    if (a.index == UF_ATTR_NOT_ARRAY && entries > 0) return UF_ATTR_several_values;
    if (a.index != UF_ATTR_NOT_ARRAY && (a.index < 0 || single >= 0 || a.index > entries))
        return NX_status_bad_index;
    if (same >= 0 && (*attributes)[static_cast<size_t>(same)].locked)
        return NX_status_attribute_locked;
    if (same >= 0)
        (*attributes)[static_cast<size_t>(same)] = a;
    else
        attributes->push_back(a);
    return 0;
}

int sweep_data_texts(int kind)
{
    constexpr int all = (1 << NX_SWEEP_TEXT_COUNT) - 1;
    constexpr int taper = 1, limits = 6;
    switch (kind) {
    case NX_SWEEP_DATA_EXTRUDED: return all;
    case NX_SWEEP_DATA_REVOLVED: return all & ~taper;
    case NX_SWEEP_DATA_SWEEP:
    case NX_SWEEP_DATA_CABLE: return taper | limits;
    default: return 0;
    }
}

bool sweep_curve_object(const Object& o)
{
    return o.type == UF_line_type || o.type == UF_circle_type || o.type == UF_conic_type ||
           o.type == UF_spline_type || o.type == UF_datum_axis_type ||
           (is_topology(o) && o.subtype == UF_solid_edge_subtype);
}

bool sweep_trim_object(const Object& o)
{
    return o.type == UF_datum_plane_type || o.type == UF_plane_type ||
           (o.type == UF_solid_type && (o.subtype == UF_solid_body_subtype ||
                                        (is_topology(o) && o.subtype == UF_solid_face_subtype)));
}

bool valid_sweep_data(const Sweep_Data& d)
{
    const int used = sweep_data_texts(d.kind);
    if (used == 0 || d.texts.size() != static_cast<size_t>(NX_SWEEP_TEXT_COUNT) ||
        (d.absent & ~used) != 0)
        return false;
    for (int k = 0; k < NX_SWEEP_TEXT_COUNT; ++k) {
        const bool missing = (used & (1 << k)) == 0 || (d.absent & (1 << k)) != 0;
        if ((missing && !d.texts[k].empty()) || !fits_expression_buffer(d.texts[k])) return false;
    }
    const size_t trims = d.trim_objects.size();
    const int option = d.trim_option;
    const bool option_fits = option == NX_SWEEP_TRIM_NONE ||
                             (option == NX_SWEEP_TRIM_TO_FACE && trims == 1) ||
                             (option == NX_SWEEP_TRIM_BETWEEN_FACES && trims == 2);
    if (!option_fits || (!d.trimmed && (trims != 0 || option != NX_SWEEP_TRIM_NONE))) return false;
    for (int flag : {d.region_specified, d.solid_creation})
        if (flag != 0 && flag != 1) return false;
    if (!finite_values(d.region_point, 3) || !finite_values(d.point, 3) ||
        !finite_values(d.direction, 3))
        return false;
    const bool directed = d.kind == NX_SWEEP_DATA_EXTRUDED || d.kind == NX_SWEEP_DATA_REVOLVED;
    return !directed || std::hypot(d.direction[0], d.direction[1], d.direction[2]) > 0;
}

namespace {

// The number of bytes a UTF-8 sequence of this lead byte takes, 0 for a byte no sequence starts
// with (a continuation byte, or a lead that could only be overlong or past U+10FFFF).
int utf8_length(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool continuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The second byte's range that keeps a 3- or 4-byte sequence short of overlong forms,
// surrogates and values past U+10FFFF.
bool second_byte_fits(unsigned char lead, unsigned char second)
{
    if (lead == 0xE0) return second >= 0xA0;
    if (lead == 0xED) return second <= 0x9F;
    if (lead == 0xF0) return second >= 0x90;
    if (lead == 0xF4) return second <= 0x8F;
    return true;
}

} // namespace

bool valid_utf8(const std::string& text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    for (size_t i = 0; i < size;) {
        const int n = utf8_length(bytes[i]);
        if (n == 0 || size - i < static_cast<size_t>(n)) return false;
        for (int k = 1; k < n; ++k)
            if (!continuation(bytes[i + k])) return false;
        if (n > 2 && !second_byte_fits(bytes[i], bytes[i + 1])) return false;
        i += static_cast<size_t>(n);
    }
    return true;
}

bool valid_text_mode(int mode)
{
    return mode == NX_TEXT_MODE_LOCALE || mode == NX_TEXT_MODE_UTF8;
}

bool lines_fit_text_mode(int mode, const std::vector<std::string>& lines)
{
    if (mode != NX_TEXT_MODE_UTF8) return true;
    for (const std::string& line : lines)
        if (!valid_utf8(line)) return false;
    return true;
}

bool valid_hole_callout_text(const std::string& text)
{
    return text.size() <= static_cast<size_t>(NX_HOLE_CALLOUT_TEXT_MAX) &&
           text.find('\0') == std::string::npos && valid_utf8(text);
}

bool valid_hole_callout_affix(const std::string& text)
{
    return valid_hole_callout_text(text) && text.find('\n') == std::string::npos;
}

namespace {

bool valid_affixes(const std::vector<std::string>& texts)
{
    return texts.size() <= static_cast<size_t>(NX_HOLE_CALLOUT_AFFIXES_MAX) &&
           std::all_of(texts.begin(), texts.end(), valid_hole_callout_affix);
}

bool valid_callout_parameter(const Nx_Hole_Callout_Parameter& p)
{
    return valid_affixes(p.prefixes) && valid_hole_callout_text(p.value) &&
           valid_affixes(p.suffixes) && std::isfinite(p.upper_tolerance_metric);
}

} // namespace

bool valid_hole_callout(const std::vector<Nx_Hole_Callout_Feature>& callout)
{
    if (callout.size() > static_cast<size_t>(NX_HOLE_CALLOUT_FEATURES_MAX)) return false;
    for (size_t k = 0; k < callout.size(); ++k) {
        const Nx_Hole_Callout_Feature& f = callout[k];
        for (size_t e = 0; e < k; ++e)
            if (callout[e].type == f.type) return false;
        if (f.parameters.size() > static_cast<size_t>(NX_HOLE_CALLOUT_PARAMETERS_MAX) ||
            !std::all_of(f.parameters.begin(), f.parameters.end(), valid_callout_parameter))
            return false;
    }
    return true;
}

bool valid_hole_package_texts(const Nx_Hole_Package_Spec& spec)
{
    return spec.name.size() <= static_cast<size_t>(NX_OBJ_NAME_MAX) &&
           spec.name.find('\0') == std::string::npos && valid_hole_callout_text(spec.thread_size);
}

bool valid_expression_type(const std::string& type)
{
    return !type.empty() && type.size() <= static_cast<size_t>(NX_EXPRESSION_TYPE_MAX) &&
           std::all_of(type.begin(), type.end(),
                       [](char ch) { return std::isprint(static_cast<unsigned char>(ch)) != 0; });
}

} // namespace nx
