// Rules of the drafting bodies: texts, dimensions, dimension2, drawings, views, 3D views, espaces
// and cross hatches. What the writer lays out by hand (value groups, a line's end point given y
// first, the packed mask words), the fields older forms lack with the defaults they then take,
// and the -1 the writer puts for a missing 3D view.
#include <cstdlib>
#include <cstring>

#include <utility>

#include "store_ops/neutral_file/neutral_bodies.h"
#include "store_ops/neutral_file/body_reader.h"
#include "store_ops/neutral_file/dimension_create.h"
#include "gco/store/records.h"
#include "gco/store/memory/store_memory.h"

namespace {

// Forms from which a body carries a field.
constexpr int kDim2ValueFactorForm = 8;
constexpr int kViewDrawDataForm = 2;
constexpr int kViewParmsForm = 3;
constexpr int kView3dWindowForm = 4;

// What older forms take in place of the fields they lack.
constexpr int32_t kUnknownViewParm = -1;
constexpr int32_t kNoViewLink = -1;
constexpr double kView3dWindow = 1000.0;

// ---- dimension2

bool dim2_has_value_factor(const GcoFileReader* r)
{
    return r->body_form >= kDim2ValueFactorForm;
}

double* new_doubles(int n)
{
    return static_cast<double*>(gco_calloc((size_t)n, sizeof(double)));
}

// Value by value: the value and its two tolerances, then the dual tolerances when the
// appearance has a dual value.
int read_dim2_values(GcoFileReader* r, const Kvn_Step&, void* record)
{
    GCO_Dimension2* d = static_cast<GCO_Dimension2*>(record);
    bool dual = d->appearance != nullptr && d->appearance->dual_value != nullptr;
    if (kvn_check_count(r, (dual ? 5LL : 3LL) * d->nvals, 8) != 0) return KVN_READ_END;
    if (d->nvals == 0) return 0;
    double** arrays[5] = {&d->value, &d->lower_tol_value, &d->upper_tol_value,
                          &d->dual_lower_tol_value, &d->dual_upper_tol_value};
    int used = dual ? 5 : 3;
    for (int a = 0; a < used; ++a)
        if ((*arrays[a] = new_doubles(d->nvals)) == nullptr) return KVN_BODY_REFUSED;
    for (int i = 0; i < d->nvals; ++i)
        for (int a = 0; a < used; ++a) {
            int result = get_gco_double(r, &(*arrays[a])[i]);
            if (result != 0) return result;
        }
    return 0;
}

int read_chars(GcoFileReader* r, char* const* targets, int n)
{
    for (int i = 0; i < n; ++i) {
        int32_t v = 0;
        int result = get_gco_byte(r, &v);
        if (result != 0) return result;
        *targets[i] = (char)v;
    }
    return 0;
}

int read_doubles(GcoFileReader* r, double* const* targets, int n)
{
    for (int i = 0; i < n; ++i) {
        int result = get_gco_double(r, targets[i]);
        if (result != 0) return result;
    }
    return 0;
}

int read_ints(GcoFileReader* r, int32_t* const* targets, int n)
{
    for (int i = 0; i < n; ++i) {
        int result = get_gco_int(r, targets[i]);
        if (result != 0) return result;
    }
    return 0;
}

int read_dim2_block_params(GcoFileReader* r, const Kvn_Step&, void* record)
{
    GCO_Dim2_Block_Params& p = static_cast<Gco_char_block2*>(record)->params;
    char* const chars[6] = {&p.justification, &p.vjustification, &p.horiz_just,
                            &p.proportional,  &p.mirror,         &p.direction};
    int result = read_chars(r, chars, 6);
    return result != 0 ? result : get_gco_double(r, &p.base_angle);
}

int read_dim2_subtext_params(GcoFileReader* r, const Kvn_Step&, void* record)
{
    GCO_Dim2_Subtext_Params& p = static_cast<GCO_Dim2_Subtext*>(record)->params;
    double* const sizes[5] = {&p.height, &p.slant, &p.width, &p.line_spacing,
                              &p.inter_char_spacing};
    int32_t* const ids[2] = {&p.colour, &p.font_id};
    int result = read_doubles(r, sizes, 5);
    if (result == 0) result = read_ints(r, ids, 2);
    if (result == 0)
        result = read_scalars(r, {Kvn_Scalar::text, DIM2_FONT_NAME_SIZE}, p.font_name, 1);
    if (result == 0) result = get_gco_int(r, &p.text_density);
    return result != 0 ? result : get_gco_double(r, &p.text_width);
}

// A line's end point comes y first.
int read_dim2_geometry(GcoFileReader* r, const Kvn_Step&, void* record)
{
    GCO_Dim2_Graphics* g = static_cast<GCO_Dim2_Graphics*>(record);
    Dim2_Graphics_Geometry& geometry = g->dim_graphics;
    if (g->sub_type == DIM2_GEOM_LINE) {
        Dim2_Line& l = geometry.dim_line;
        double* const items[4] = {&l.start.x, &l.start.y, &l.end.y, &l.end.x};
        return read_doubles(r, items, 4);
    }
    if (g->sub_type == DIM2_GEOM_ARC) {
        Dim2_Arc& a = geometry.dim_arc;
        double* const items[5] = {&a.origin.x, &a.origin.y, &a.radius, &a.start_angle,
                                  &a.end_angle};
        return read_doubles(r, items, 5);
    }
    if (dim2_geometry_is_entity(g->sub_type)) return get_gco_int(r, &geometry.dim_conic);
    return 0;
}

// ---- dimension

// The upper tolerances come before the lower ones.
int read_dimension_tolerances(GcoFileReader* r, const Kvn_Step&, void* record)
{
    GCO_Dimension* d = static_cast<GCO_Dimension*>(record);
    if (kvn_check_count(r, 2LL * d->nvals, 8) != 0) return KVN_READ_END;
    if (d->nvals == 0) return 0;
    if ((d->upper_tol_value = new_doubles(d->nvals)) == nullptr) return KVN_BODY_REFUSED;
    if ((d->lower_tol_value = new_doubles(d->nvals)) == nullptr) return KVN_BODY_REFUSED;
    for (double* values : {d->upper_tol_value, d->lower_tol_value})
        for (int i = 0; i < d->nvals; ++i) {
            int result = get_gco_double(r, &values[i]);
            if (result != 0) return result;
        }
    return 0;
}

// A mode field as a text (a full field keeps no terminator).
struct Mode_Text {
    char text[DIM_MODE_SIZE + 1] = {};
    explicit Mode_Text(const char* field) { std::memcpy(text, field, DIM_MODE_SIZE); }
};

// The dimension as its creator makes it from the values read; it then takes over the values,
// texts, lines, arcs and datums read in place of the empty ones it made.
int dimension_by_creator(GcoFileReader*, void** record)
{
    GCO_Dimension* d = static_cast<GCO_Dimension*>(*record);
    const GCO_Dim_Appearance& a = *d->appearance;
    Mode_Text tolerance(a.tolerance_type), first(a.first_mode), second(a.second_mode);
    GCO_Dimension* made = create_dimension(
        GCO_DIMENSION_VALUES, d->value_factor, d->nvals, d->ndimline, d->nextline, d->ndimarc,
        d->ndatum, d->dim_type, d->sub_type, a.standard, a.value_show, a.prefix_show, a.suffix_show,
        a.text_show, a.linear_precision, a.toler_precision, a.angular_precision,
        a.decimal_separator, a.tolerance_show, tolerance.text, a.dual_mode, first.text, second.text,
        a.arrow_type, a.arrows_in, a.arrow_diam, a.arrow_length, d->picture_number, d->dim_angle,
        d->proj_angle, d->associative);
    if (made == nullptr) return KVN_BODY_REFUSED;
    std::swap(made->value, d->value);
    std::swap(made->lower_tol_value, d->lower_tol_value);
    std::swap(made->upper_tol_value, d->upper_tol_value);
    for (GCO_Text** GCO_Dimension::*texts :
         {&GCO_Dimension::value_text, &GCO_Dimension::upper_tol_text,
          &GCO_Dimension::lower_tol_text, &GCO_Dimension::prefix, &GCO_Dimension::suffix,
          &GCO_Dimension::text})
        std::swap(made->*texts, d->*texts);
    std::swap(made->dimline, d->dimline);
    std::swap(made->extline, d->extline);
    std::swap(made->dimarc, d->dimarc);
    std::swap(made->datum, d->datum);
    release_record(gco_record_kind(GCO_DIMENSION), d);
    *record = made;
    return 0;
}

// ---- drawings and views

// Each word of a mask is an int whose bits 8 to 15 are its first byte and bits 0 to 7 its
// second, so that the mask's first flag is the top bit of its first byte.
int read_mask_words(GcoFileReader* r, long long words, uint16_t** mask)
{
    if (words <= 0) return 0;
    if (kvn_check_count(r, words, 4) != 0) return KVN_READ_END;
    unsigned char* bytes = static_cast<unsigned char*>(gco_calloc((size_t)words, 2));
    if (bytes == nullptr) return KVN_BODY_REFUSED;
    *mask = reinterpret_cast<uint16_t*>(bytes);
    for (long long i = 0; i < words; ++i) {
        int32_t word = 0;
        int result = get_gco_int(r, &word);
        if (result != 0) return result;
        bytes[2 * i] = (unsigned char)(word >> 8);
        bytes[2 * i + 1] = (unsigned char)word;
    }
    return 0;
}

// A drawing keeps no mask for a count below 1, and the count 0.
int read_drawing_mask(GcoFileReader* r, int32_t* count, uint16_t** mask)
{
    if (*count < 1) {
        *count = 0;
        return 0;
    }
    return read_mask_words(r, draft_mask_words(*count), mask);
}

int read_drawing_layer_mask(GcoFileReader* r, const Kvn_Step&, void* record)
{
    GCO_Drawing* d = static_cast<GCO_Drawing*>(record);
    return read_drawing_mask(r, &d->layer_mask_count, &d->layer_mask);
}

int read_drawing_entity_mask(GcoFileReader* r, const Kvn_Step&, void* record)
{
    GCO_Drawing* d = static_cast<GCO_Drawing*>(record);
    return read_drawing_mask(r, &d->entity_mask_count, &d->entity_mask);
}

// A view's layer count may be negative, its magnitude counting the flags; the lowest int has
// none.
int read_view_layer_mask(GcoFileReader* r, const Kvn_Step&, void* record)
{
    GCO_View* v = static_cast<GCO_View*>(record);
    if (v->layer_mask_count == 0 || v->layer_mask_count == INT32_MIN) return 0;
    return read_mask_words(r, draft_mask_words(v->layer_mask_count), &v->layer_mask);
}

int read_view_entity_mask(GcoFileReader* r, const Kvn_Step&, void* record)
{
    GCO_View* v = static_cast<GCO_View*>(record);
    if (v->entity_mask_count < 1) return 0;
    return read_mask_words(r, draft_mask_words(v->entity_mask_count), &v->entity_mask);
}

bool view_has_draw_data(const GcoFileReader* r)
{
    return r->body_form >= kViewDrawDataForm;
}

bool view_has_parms(const GcoFileReader* r)
{
    return r->body_form >= kViewParmsForm;
}

// Without them a view's display parameters are unknown (-1, the widths 0).
int unknown_view_parms(void* record)
{
    GCO_View* v = static_cast<GCO_View*>(record);
    GCO_View_Parms* p = static_cast<GCO_View_Parms*>(gco_calloc(1, sizeof(GCO_View_Parms)));
    if (p == nullptr) return KVN_BODY_REFUSED;
    for (int32_t* f :
         {&p->hidden_line, &p->hidden_line_colour, &p->hidden_line_font, &p->hidden_line_density,
          &p->smooth_edges, &p->smooth_edge_colour, &p->smooth_edge_font, &p->smooth_edge_density,
          &p->silhouettes, &p->section_background, &p->section_xhatch})
        *f = kUnknownViewParm;
    v->parms = p;
    return 0;
}

int no_parent_view(void* record)
{
    static_cast<GCO_View*>(record)->parent_view = kNoViewLink;
    return 0;
}

int no_section_line(void* record)
{
    static_cast<GCO_View*>(record)->section_line = kNoViewLink;
    return 0;
}

// ---- 3D views and cross hatches

// The writer puts -1 in place of the name of a missing 3D view.
int read_view_3d_name(GcoFileReader* r, const Kvn_Step&, void* record)
{
    return read_text_or_missing(r, &static_cast<GCO_View3d*>(record)->name);
}

bool view_3d_has_window(const GcoFileReader* r)
{
    return r->body_form >= kView3dWindowForm;
}

// The window of an older 3D view: -1000 to 1000 in x and y.
template <double GCO_View3d::*Bound, int Sign>
int default_window(void* record)
{
    static_cast<GCO_View3d*>(record)->*Bound = Sign * kView3dWindow;
    return 0;
}

// The cross hatch's kind comes from the file; any other kind than its own would make the
// store refuse to free it.
int xhatch_kind_check(GcoFileReader*, void* record)
{
    int32_t kind = static_cast<GCO_Xhatch*>(record)->record_type;
    return kind == GCO_XHATCH ? 0 : KVN_READ_END;
}

const Kvn_Field_Rule kFieldRules[] = {
    {"dimension2", "value_factor", nullptr, dim2_has_value_factor},
    {"dimension2", "value", read_dim2_values},
    {"dim2_text", "params", read_dim2_block_params},
    {"dim2_subtext", "params", read_dim2_subtext_params},
    {"dim2_graphics", "dim_graphics", read_dim2_geometry},
    {"dimension", "lower_tol_value", read_dimension_tolerances},
    {"drawing", "layer_mask_count", nullptr, nullptr, nullptr, nullptr, true},
    {"drawing", "layer_mask", read_drawing_layer_mask},
    {"drawing", "entity_mask_count", nullptr, nullptr, nullptr, nullptr, true},
    {"drawing", "entity_mask", read_drawing_entity_mask},
    {"view", "layer_mask_count", nullptr, nullptr, nullptr, nullptr, true},
    {"view", "layer_mask", read_view_layer_mask},
    {"view", "entity_mask", read_view_entity_mask},
    {"view", "draw_data", nullptr, view_has_draw_data},
    {"view", "draw_angle", nullptr, view_has_draw_data},
    {"view", "draw_tr", nullptr, view_has_draw_data},
    {"view", "parms", nullptr, view_has_parms, unknown_view_parms},
    {"view", "view_type", nullptr, view_has_parms},
    {"view", "parent_view", nullptr, view_has_parms, no_parent_view},
    {"view", "section_line", nullptr, view_has_parms, no_section_line},
    {"view_3d", "name", read_view_3d_name},
    {"view_3d", "xmin", nullptr, view_3d_has_window, default_window<&GCO_View3d::xmin, -1>},
    {"view_3d", "xmax", nullptr, view_3d_has_window, default_window<&GCO_View3d::xmax, 1>},
    {"view_3d", "ymin", nullptr, view_3d_has_window, default_window<&GCO_View3d::ymin, -1>},
    {"view_3d", "ymax", nullptr, view_3d_has_window, default_window<&GCO_View3d::ymax, 1>},
    {"xhatch", "record_type", nullptr, nullptr, nullptr, xhatch_kind_check},
};

using When = Kvn_Message_When;

const Kvn_Kind_Rule kKindRules[] = {
    {"text", "Error in creation of text object\n", When::from_field, "nlines"},
    {"drawing",
     "Error in creation of drawing object\n",
     When::always,
     {},
     nullptr,
     nullptr,
     false,
     true},
    {"view", "Error in creation of view object\n", When::always},
    {"espace", "Error in creation of espace object\n", When::made_only},
    {"view_3d", "Error in creation of view_3d object\n", When::made_only},
    // Any text-slot flag but 0 means a text follows.
    {"dimension", nullptr, When::made_only, {}, nullptr, dimension_by_creator, true},
};

} // namespace

std::span<const Kvn_Field_Rule> kvn_drafting_field_rules()
{
    return kFieldRules;
}

std::span<const Kvn_Kind_Rule> kvn_drafting_kind_rules()
{
    return kKindRules;
}
