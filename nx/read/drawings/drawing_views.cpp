// A member view of a drawing into a neutral view: what NX says of its display, layers, place on
// the drawing, borders, scale, clipping, matrix and angle.
#include "nx/read/drawings/drawing_views.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "maths/vecmath.h"
#include "nx/read/display_props.h"
#include "nx/read/drawings/drawings.h"
#include "nx/read/views/model_views.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_views.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr char DETAIL_PREFIX[] = "DETAIL@";
constexpr char SECTION_PREFIX[] = "SX@";
constexpr int VIEW_TYPE_NORMAL = 0;
constexpr int VIEW_TYPE_DETAIL = 2;
constexpr int NOT_YET_KNOWN = -1; // parent view and section line, set by the section line reader
constexpr double NO_CLIP = 1e20;
constexpr double MATRIX_UNSET = -9999.0;
constexpr double MATRIX_ZERO = 1e-9;
constexpr double INCH = 25.4;
constexpr int DENSITY_NORMAL = 1;
constexpr int DENSITY_HEAVY = 2;
constexpr int DENSITY_THIN = 3;
constexpr double LINE_WIDTH_UNSET = -1.0;
constexpr int FONT_OWN_MIN = 0;
constexpr int FONT_OWN_MAX = 7;
constexpr int FONT_SOLID = 1;
constexpr int LAYER_LAST = 256;

bool starts_with(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool already_read(const GCO_Block& block, int used, tag_t view)
{
    for (int i = 0; i < used && i < block.max_ents; ++i) {
        const GCO_Data& s = block.gco_data[i];
        if (s.header != nullptr && s.header->entity_type == GCO_VIEW &&
            s.he_id == static_cast<int32_t>(view))
            return true;
    }
    return false;
}

void report_with_fail_text(const char* error, int status)
{
    print_error_message(error, status);
    char text[UF_UI_MAX_STRING_BUFSIZE] = "";
    UF_get_fail_message(status, text);
    print_message_continuation("%s\n", text);
}

// What the view's display settings say; both section switches on unless a section view says.
struct View_Display {
    UF_DRAW_view_display_t draw;
    UF_DRAW_sxview_display_t section;
};

View_Display ask_display(const char* view_name, tag_t view)
{
    View_Display d;
    if (const int s = UF_DRAW_ask_view_display(view, &d.draw); s != 0)
        report_with_fail_text("Error in reading Draw view settings- %d\n", s);
    if (starts_with(view_name, SECTION_PREFIX))
        if (const int s = UF_DRAW_ask_sxview_display(view, &d.section); s != 0)
            report_with_fail_text("Error in reading Section view settings- %d\n", s);
    if (addin_options.run.rddim_diags == 0) return d;
    const UF_DRAW_view_display_t& v = d.draw;
    print_info_message("DRAW VIEW %s SETTINGS:-\n", view_name);
    print_info_message("  hidden_line %d font %d width %d colour %d\n", v.hidden_line,
                       v.hidden_line_font, v.hidden_line_width, v.hidden_line_color);
    print_info_message("  smooth %d font %d width %d colour %d\n", v.smooth, v.smooth_edge_font,
                       v.smooth_edge_width, v.smooth_edge_color);
    print_info_message("  silhouettes %d\n", v.silhouettes);
    print_info_message("  section background %d crosshatch %d\n", d.section.show_background,
                       d.section.show_crosshatch);
    return d;
}

int density_of(int width)
{
    switch (width) {
    case NX_WIDTH_THICK: return DENSITY_HEAVY;
    case NX_WIDTH_THIN: return DENSITY_THIN;
    default: return DENSITY_NORMAL;
    }
}

int font_of(int font)
{
    return font >= FONT_OWN_MIN && font <= FONT_OWN_MAX ? font : FONT_SOLID;
}
int colour_of(int colour)
{
    return colour < 1 ? 0 : ug_colour_to_rgb(colour);
}

GCO_View_Parms parms_of(const View_Display& d, bool section)
{
    const UF_DRAW_view_display_t& v = d.draw;
    GCO_View_Parms p{};
    p.hidden_line = v.hidden_line != 0 ? 1 : 0;
    p.hidden_line_colour = colour_of(v.hidden_line_color);
    p.hidden_line_font = font_of(v.hidden_line_font);
    p.hidden_line_density = density_of(v.hidden_line_width);
    p.hidden_line_width = LINE_WIDTH_UNSET;
    p.smooth_edges = v.smooth != 0 ? 1 : 0;
    p.smooth_edge_colour = colour_of(v.smooth_edge_color);
    p.smooth_edge_font = font_of(v.smooth_edge_font);
    p.smooth_edge_density = density_of(v.smooth_edge_width);
    p.smooth_edge_width = LINE_WIDTH_UNSET;
    p.silhouettes = v.silhouettes != 0 ? 1 : 0;
    p.section_background = !section || d.section.show_background != 0 ? 1 : 0;
    p.section_xhatch = !section || d.section.show_crosshatch != 0 ? 1 : 0;
    return p;
}

// What NX says of where the view stands and what it shows (step by step, each failure ends it).
struct View_Geometry {
    int layer_status = 0;
    int layers[NX_LAYER_MAX] = {};
    double reference[2] = {0, 0};
    double borders[4] = {0, 0, 0, 0};
    double centre[3] = {0, 0, 0};
    double scale = 0;
    double point[3] = {0, 0, 0}; // the model point of the drawing parameters
    int clip_status[2] = {0, 0};
    double clip[2] = {0, 0};
    double matrix[9] = {MATRIX_UNSET, MATRIX_UNSET, MATRIX_UNSET, MATRIX_UNSET, MATRIX_UNSET,
                        MATRIX_UNSET, MATRIX_UNSET, MATRIX_UNSET, MATRIX_UNSET};
};

int ask_geometry(const char* drawing_name, const char* name, tag_t view, View_Geometry* g)
{
    int s = uc6446(name, &g->layer_status, g->layers);
    if (s != 0)
        return print_error_message("Error %d trying to obtain layer visibility of view %s\n", s,
                                   name),
               s;
    if ((s = uc6483(drawing_name, name, g->reference)) != 0)
        return print_error_message("Error %d trying to obtain reference point of view %s\n", s,
                                   name),
               s;
    if ((s = uc6485(name, g->borders)) != 0)
        return print_error_message("Error %d trying to obtain borders for view %s\n", s, name), s;
    if ((s = uc6430(name, g->centre, &g->scale)) != 0)
        return print_error_message("Error %d trying to obtain centre and scale for view %s\n", s,
                                   name),
               s;
    if ((s = uc6442(name, g->point, &g->scale)) != 0)
        return print_error_message("Error %d in getting view %d (%s) drawing parameters\n", s,
                                   static_cast<int>(view), name),
               s;
    if ((s = uc6436(name, &g->clip_status[0], &g->clip_status[1], &g->clip[0], &g->clip[1])) != 0)
        return print_error_message("Error %d trying to obtain clipping for view %s\n", s, name), s;
    if ((s = uc6433(name, g->matrix)) != 0)
        return print_error_message("Error %d trying to obtain matrix for view %s\n", s, name), s;
    return 0;
}

void dump_geometry(const char* name, tag_t view, const View_Geometry& g)
{
    print_info_message("............View %d name is %s, reference point = %.6g , %.6g\n",
                       static_cast<int>(view), name, g.reference[0], g.reference[1]);
    print_info_message("............borders = %.6g , %.6g , %.6g , %.6g\n", g.borders[0],
                       g.borders[1], g.borders[2], g.borders[3]);
    print_info_message("............centre = %.6g , %.6g , %.6g scale = %.6g\n", g.centre[0],
                       g.centre[1], g.centre[2], g.scale);
    print_info_message("............clipping = %d %.6g , %d %.6g\n", g.clip_status[0], g.clip[0],
                       g.clip_status[1], g.clip[1]);
    for (int r = 0; r < 3; ++r)
        print_info_message("............matrix = %.6g , %.6g , %.6g\n", g.matrix[3 * r],
                           g.matrix[3 * r + 1], g.matrix[3 * r + 2]);
}

// Part units (mm per unit) against the drawing's units code.
double unit_factor(int unit_code)
{
    const bool part_inches = units_factor == INCH;
    const bool drawing_inches = unit_code == NX_READ_DRAWING_INCHES;
    if (part_inches == drawing_inches) return 1.0;
    return part_inches ? INCH : 1.0 / INCH;
}

std::vector<uint16_t> layer_mask_of(const View_Geometry& g)
{
    std::vector<uint16_t> words(draft_mask_words(NX_READ_VIEW_MASK_BITS), 0xFFFF);
    const auto clear = [&](int bit) {
        const int byte = bit / 8;
        const int in_word = (byte % 2) * 8 + 7 - bit % 8;
        words[byte / 2] = static_cast<uint16_t>(words[byte / 2] & ~(1u << in_word));
    };
    if (g.layer_status != NX_VIEW_LAYERS_FROM_FLAGS) return words;
    for (int layer = 1; layer <= NX_LAYER_MAX; ++layer)
        if (g.layers[layer - 1] == 0) clear(layer);
    if (g.layers[LAYER_LAST - 1] == 0) clear(0);
    return words;
}

double view_angle(const char* name, tag_t view)
{
    double degrees = 0;
    if (const int s = UF_DRAW_ask_view_angle(view, &degrees); s != 0) {
        report_with_fail_text("Error in getting view angle- %d\n", s);
        degrees = 0;
    }
    if (addin_options.run.rddim_diags != 0)
        print_info_message("INFO : View Name %s : Angle = %f\n", name, degrees);
    return degrees * std::atan(1.0) / 45.0;
}

struct View_Slot {
    const char* name = "";
    tag_t view = NULL_TAG;
    tag_t drawing = NULL_TAG;
    double origin[2] = {0, 0};
    double matrix[9] = {};
    double zmin = -NO_CLIP, zmax = NO_CLIP;
    double angle = 0;
    int view_type = VIEW_TYPE_NORMAL;
    GCO_View_Parms parms{};
};

View_Slot slot_of(const char* name, tag_t view, tag_t drawing, int unit_code,
                  const View_Geometry& g)
{
    View_Slot v;
    v.name = name;
    v.view = view;
    v.drawing = drawing;
    Mat3 transposed;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const double value = g.matrix[3 * r + c];
            v.matrix[3 * r + c] = std::fabs(value) < MATRIX_ZERO ? 0.0 : value;
            transposed.m[c][r] = g.matrix[3 * r + c];
        }
    const double f = unit_factor(unit_code);
    Vec3 q{f * g.point[0], f * g.point[1], f * g.point[2]};
    vec_mat3_multiply(&q, transposed);
    v.origin[0] = g.reference[0] - q.x * g.scale;
    v.origin[1] = g.reference[1] - q.y * g.scale;
    if (g.clip_status[0] != NX_VIEW_CLIP_OFF) v.zmin = g.clip[0];
    if (g.clip_status[1] != NX_VIEW_CLIP_OFF) v.zmax = g.clip[1];
    if (starts_with(name, DETAIL_PREFIX)) v.view_type = VIEW_TYPE_DETAIL;
    return v;
}

int store_view(const View_Slot& v, const View_Geometry& g, GCO_Block* block, int* next_id)
{
    const int id = *next_id;
    if (id < 0 || id >= block->max_ents) {
        print_error_message("ERROR : no slot left for view %s\n", v.name);
        return -1;
    }
    const std::vector<uint16_t> layers = layer_mask_of(g);
    const std::vector<uint16_t> all(draft_mask_words(NX_READ_VIEW_MASK_BITS), 0xFFFF);
    const GCO_View_Parms& p = v.parms;
    GCO_Data& slot = block->gco_data[id];
    slot.header =
        create_entity_header(GCO_HEADER_FULL, GCO_VIEW, 0, GCO_REALM_MODEL, 'y', 'y', 'n');
    GCO_View* record = create_view(
        GCO_VIEW_PARMS, v.name, static_cast<int>(v.view), static_cast<int>(v.drawing), g.borders[0],
        g.borders[1], g.borders[2], g.borders[3], v.zmin, v.zmax, g.scale, g.scale, v.origin[0],
        v.origin[1], v.matrix, NX_READ_VIEW_MASK_BITS, layers.data(), NX_READ_VIEW_MASK_BITS,
        all.data(), 1, v.angle, v.origin[0], v.origin[1], p.hidden_line, p.hidden_line_colour,
        p.hidden_line_font, p.hidden_line_density, p.hidden_line_width, p.smooth_edges,
        p.smooth_edge_colour, p.smooth_edge_font, p.smooth_edge_density, p.smooth_edge_width,
        p.silhouettes, p.section_background, p.section_xhatch, v.view_type, NOT_YET_KNOWN,
        NOT_YET_KNOWN);
    if (slot.header == nullptr || record == nullptr) {
        free_entity_header(&slot.header);
        free_view(&record);
        return -1;
    }
    slot.entity = record;
    slot.header->realm_id = 0;
    slot.he_id = static_cast<int32_t>(v.view);
    slot.tg_id = 0;
    slot.relations = nullptr;
    slot.attributes = nullptr;
    *next_id = id + 1;
    return 0;
}

// Whether the publish-for-disclosure views filter leaves the view out.
bool filtered_out(const char* name)
{
    tag_t named = NULL_TAG;
    if (UF_VIEW_ask_tag_of_view_name(name, &named) != 0 || named == NULL_TAG) return false;
    return addin_options.view.pfd_views_filter != 0 &&
           is_publish_for_disclosure(named) != NX_VIEW_PUBLISHED;
}

} // namespace

int RD_drawing_view_UG(const char* drawing_name, tag_t drawing, int unit_code,
                       const char* view_name, tag_t view, GCO_Block* block, int* next_id)
{
    if (block == nullptr || block->gco_data == nullptr || next_id == nullptr) return -1;
    const char* name = view_name == nullptr ? "" : view_name;
    if (filtered_out(name)) return 0;
    if (already_read(*block, *next_id, view)) return 0;
    const View_Display display = ask_display(name, view);
    View_Geometry g;
    if (const int s = ask_geometry(drawing_name == nullptr ? "" : drawing_name, name, view, &g);
        s != 0)
        return s;
    if (addin_options.run.rddim_diags != 0) dump_geometry(name, view, g);
    View_Slot v = slot_of(name, view, drawing, unit_code, g);
    v.parms = parms_of(display, starts_with(name, SECTION_PREFIX));
    v.angle = view_angle(name, view);
    return store_view(v, g, block, next_id);
}
