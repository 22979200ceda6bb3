#include "nx/read/views/cutting_planes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/drafting/dim2_helpers.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "gco/store/tables/drafting_codes.h"
#include "maths/vecmath.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/read/views/cutting_plane_arrows.h"
#include "nx/read/views/cutting_plane_solids.h"
#include "nx/read/views/view_visibility.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

constexpr const char* UNDO_MARK_NAME = "Start";
constexpr double OWNER_ORIGIN_TOLERANCE = 0.001;
constexpr int SECTION_VIEW_SUBTYPE = 17;
constexpr double PER_CENT = 100.0;
constexpr const char* LABEL_PREFIX = "Cutting Plane Symbol ";

// The outline of the plane in the symbol's graphics.
constexpr int OUTLINE_COLOUR = 10;
constexpr int OUTLINE_FONT = 7;
constexpr int OUTLINE_DENSITY = 2;
constexpr double OUTLINE_WIDTH = -1.0;

Vec3 vec(const NXOpen::Point3d& p)
{
    return {p.X, p.Y, p.Z};
}

Vec3 vec(const NXOpen::Vector3d& p)
{
    return {p.X, p.Y, p.Z};
}

Mat3 transposed(const Mat3& m)
{
    Mat3 t;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) t.m[r][c] = m.m[c][r];
    return t;
}

Vec3 applied(const Mat3& m, const Vec3& v)
{
    Vec3 out;
    mat3_apply(m, v, &out);
    return out;
}

// The symbol's slot as the pass takes it: in the block, a header, he_id 0 or more, a dimension2
// of kind DIM2_CUTTING_PLANE with a text block; null otherwise.
GCO_Dimension2* symbol_record(const GCO_Block* block, int id)
{
    if (id < 0 || id >= block->num_ents) return nullptr;
    const GCO_Data& s = block->gco_data[id];
    if (s.header == nullptr || s.he_id < 0 || s.header->entity_type != GCO_DIMENSION2)
        return nullptr;
    auto* d = static_cast<GCO_Dimension2*>(s.entity);
    if (d == nullptr || d->ntext < 1 || d->text == nullptr || d->text[0] == nullptr ||
        d->dim_type != DIM2_CUTTING_PLANE)
        return nullptr;
    return d;
}

Cutting_Plane_Symbol symbol_of(const GCO_Block* block, int id, GCO_Dimension2* d)
{
    Cutting_Plane_Symbol s;
    s.id = id;
    s.record = d;
    const Gco_char_block2* t = d->text[0];
    if (t->nstxt > 0 && t->stxt != nullptr && t->stxt[0] != nullptr)
        s.colour = t->stxt[0]->params.colour;
    s.tag = block->gco_data[id].he_id;
    s.layer = block->gco_data[id].header->layer_number;
    s.anchor = t->origin;
    return s;
}

// A view_3d with a positive he_id and attributes whose section plane origin lies near the
// anchor.
bool owns(GCO_Block* block, int view, const Vec3& anchor)
{
    const GCO_Data& v = block->gco_data[view];
    if (v.header == nullptr || v.header->entity_type != GCO_VIEW_3D || v.he_id <= 0 ||
        v.attributes == nullptr)
        return false;
    double origin[3];
    if (get_section_plane_origin(block->gco_data, view, origin) != 1) return false;
    const double o[3] = {anchor.x, anchor.y, anchor.z};
    return distance3(origin, o) <= OWNER_ORIGIN_TOLERANCE;
}

// Ends the builder whatever happens after it was made.
struct Builder_End {
    NXOpen::Builder* builder = nullptr;
    ~Builder_End()
    {
        if (builder != nullptr) builder->Destroy();
    }
};

void report_style(const Cutting_Plane_Style& s)
{
    print_debug_message("INFO :  cuttingPlane Text '%s'\n", s.text.c_str());
    print_debug_message("     :  cuttingPlane Text Size = %f, Arrow Length = %f\n", s.text_size,
                        s.arrow_length);
}

Cutting_Plane_Style style_of(NXOpen::Annotations::CuttingPlaneSymbolBuilder* symbol)
{
    Cutting_Plane_Style s;
    NXOpen::Annotations::StyleBuilder* style = symbol->Style();
    s.arrow_length = style->LineArrowStyle()->ArrowheadLength();
    s.text_size = style->LetteringStyle()->GeneralTextSize();
    s.text_font = style->LetteringStyle()->GeneralTextFont();
    s.text = symbol->CuttingPlaneSymbolText();
    s.direction = symbol->ArrowDirection();
    s.two_arrows = symbol->UseTwoArrows();
    report_style(s);
    return s;
}

void report_point(const char* label, const Vec3& p)
{
    print_debug_message("INFO : %s (%f %f %f)\n", label, p.x, p.y, p.z);
}

void report_corners(const char* title, const Vec3 corners[4])
{
    print_debug_message("%s", title);
    const char* names[4] = {"Pt1", "Pt2", "Pt3", "Pt4"};
    for (int k = 0; k < 4; ++k) report_point(names[k], corners[k]);
}

// The datum plane of the builder's active plane: its normal, origin and corners.
void datum_plane_of(NXOpen::Display::DynamicSectionBuilder* builder, Cutting_Plane_Frame* f,
                    Vec3 corners[4])
{
    NXOpen::Point3d origin;
    NXOpen::Vector3d normal;
    builder->GetActivePlane(&origin, &normal);
    NXOpen::DatumPlane* plane = builder->CreateDatumPlane(origin, normal);
    const Vec3 n = vec(plane->Normal());
    f->origin = vec(plane->Origin());
    NXOpen::Point3d c[4];
    plane->GetCornerPoints(&c[0], &c[1], &c[2], &c[3]);
    print_debug_message("INFO : datumPlane Normal = %f %f %f\n", n.x, n.y, n.z);
    print_debug_message("INFO : datumPlane Origin = %f %f %f\n", f->origin.x, f->origin.y,
                        f->origin.z);
    for (int k = 0; k < 4; ++k) corners[k] = vec(c[k]);
    report_corners("INFO : datum Plane corner points\n", corners);
}

Vec3 side(const Vec3& from, const Vec3& to, const char* name)
{
    Vec3 v{to.x - from.x, to.y - from.y, to.z - from.z};
    print_debug_message("INFO : %s = (%f %f %f), vMag%c = %f\n", name, v.x, v.y, v.z, name[3],
                        vec_length(v));
    vec_normalise_or_zero(&v);
    return v;
}

// The frame of the datum plane's corners: X along its first side, Y its fourth, Z = X x Y.
void frame_of(const Vec3 corners[4], Cutting_Plane_Frame* f)
{
    f->x = side(corners[0], corners[1], "vecX");
    f->y = side(corners[0], corners[3], "vecY");
    vec_cross(f->x, f->y, &f->z);
    print_debug_message("vecZ (x^y) = %f %f %f\n", f->z.x, f->z.y, f->z.z);
    for (int r = 0; r < 3; ++r) {
        f->m.m[r][0] = f->x[r];
        f->m.m[r][1] = f->y[r];
        f->m.m[r][2] = f->z[r];
    }
    f->mt = transposed(f->m);
}

// The corners made to reach past the model's extent in the plane by the extension factors,
// each keeping its own height above the plane.
void extend_corners(const Cutting_Plane_Frame& f, Vec3 corners[4])
{
    const double* lo = nx_reader_state.extents_min;
    const double* hi = nx_reader_state.extents_max;
    const Vec3 extent{hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};
    const Vec3 oriented = applied(f.m, extent);
    print_debug_message("INFO : Oriented Ext Vec %f %f %f, Mag = %f\n", oriented.x, oriented.y,
                        oriented.z, vec_length(oriented));
    const Vec3 a = applied(f.mt, {lo[0], lo[1], lo[2]}), b = applied(f.mt, {hi[0], hi[1], hi[2]});
    print_debug_message("INFO : 2D Model Extent points\n");
    print_debug_message("INFO : (%f %f %f)\n", a.x, a.y, a.z);
    print_debug_message("INFO : (%f %f %f)\n", b.x, b.y, b.z);
    const double xmin = std::fmin(a.x, b.x), xmax = std::fmax(a.x, b.x);
    const double ymin = std::fmin(a.y, b.y), ymax = std::fmax(a.y, b.y);
    Vec3 local[4];
    for (int k = 0; k < 4; ++k) local[k] = applied(f.mt, corners[k]);
    report_corners("INFO : 2D datum Plane corner points\n", local);
    const Nx_Reader_Environment& env = nx_reader_environment;
    const double ex = (xmax - xmin) * env.cutting_plane_x_fac / PER_CENT;
    const double ey = (ymax - ymin) * env.cutting_plane_y_fac / PER_CENT;
    const double xs[4] = {xmin - ex, xmax + ex, xmax + ex, xmin - ex};
    const double ys[4] = {ymin - ey, ymin - ey, ymax + ey, ymax + ey};
    for (int k = 0; k < 4; ++k) corners[k] = applied(f.m, {xs[k], ys[k], local[k].z});
    report_corners("INFO : datum Plane corner points - EXTENDED\n", corners);
}

bool append_outline(GCO_Dimension2* d, const Vec2& a, const Vec2& b)
{
    GCO_Dim2_Graphics* g =
        append_dim2_graphic(d, DIM2_ROLE_RENDER, DIM2_GEOM_LINE,
                            {OUTLINE_COLOUR, OUTLINE_FONT, OUTLINE_DENSITY, OUTLINE_WIDTH});
    if (g == nullptr) return false;
    g->dim_graphics.dim_line = {a, b};
    return true;
}

void add_outline(const Cutting_Plane_Frame& f, const Vec3 corners[4], GCO_Dimension2* d)
{
    for (int k = 0; k < 4; ++k) {
        const Vec3 a = applied(f.mt, corners[k]), b = applied(f.mt, corners[(k + 1) % 4]);
        if (!append_outline(d, {a.x, a.y}, {b.x, b.y})) return;
    }
}

// The symbol's text block in the plane: its axes the frame's, its anchor in plane coordinates.
void place_text_block(const Cutting_Plane_Frame& f, const Cutting_Plane_Symbol& s)
{
    Gco_char_block2* t = s.record->text[0];
    t->orient = f.m;
    t->origin = applied(f.mt, s.anchor);
}

// The plane as an entity, when asked for.
void make_plane_entity(GCO_Block* block, const Cutting_Plane_Symbol& s,
                       const Cutting_Plane_Frame& f, const Vec3 corners[4],
                       const Cutting_Plane_Place& place)
{
    double c[4][3];
    for (int k = 0; k < 4; ++k)
        c[k][0] = corners[k].x, c[k][1] = corners[k].y, c[k][2] = corners[k].z;
    const double o[3] = {f.origin.x, f.origin.y, f.origin.z};
    const double x[3] = {f.x.x, f.x.y, f.x.z}, y[3] = {f.y.x, f.y.y, f.y.z},
                 z[3] = {f.z.x, f.z.y, f.z.z};
    if (addin_options.view.cut_plane_section_face)
        make_cutting_plane_face_ug(block, place, o, x, y, z, c);
    else if (addin_options.view.cut_plane_section)
        make_cutting_plane_fsol_ug(block, s.record, place, c);
}

// The label in the symbol's TAG row: added when it has none; else replacing its text, with the
// part of that text from its first "(" kept after the label.
void label_tag(GCO_Block* block, int id, std::string label)
{
    int row = -1;
    if (find_attribute(block->gco_data, id, GCO_ATTR_TAG_CODE, &row) != 0) {
        add_tag_attribute(block->gco_data, id, label.c_str());
        return;
    }
    const GCO_Attribute& r = block->gco_data[id].attributes->rows[row];
    if (r.value_type == 't' && r.nvalues >= 1 && r.values != nullptr && r.values[0].t != nullptr) {
        const std::string present = r.values[0].t;
        if (const size_t open = present.find('('); open != std::string::npos)
            label += present.substr(open);
    }
    const char* texts[1] = {label.c_str()};
    set_text_attribute_values(block->gco_data, id, row, 1, texts);
}

// Everything the owning view's section gives the symbol.
void rebuild_in_section(GCO_Block* block, const Cutting_Plane_Symbol& s, int view,
                        NXOpen::Annotations::LightweightSectionBuilder* builder)
{
    const Cutting_Plane_Style style = style_of(builder->CuttingPlaneSymbol());
    add_section_plane_text_attribute(block->gco_data, s.id, style.text.c_str());
    // Sized from the text: a long symbol text keeps all of it.
    const std::string label = LABEL_PREFIX + style.text + " ";
    Cutting_Plane_Frame f;
    Vec3 corners[4];
    datum_plane_of(builder, &f, corners);
    frame_of(corners, &f);
    extend_corners(f, corners);
    place_text_block(f, s);
    const Cutting_Plane_Place place{s.id,    view,     block->gco_data[view].he_id,
                                    s.layer, s.colour, label.c_str()};
    make_plane_entity(block, s, f, corners, place);
    add_outline(f, corners, s.record);
    add_cutting_plane_arrow(block, s, f, style, corners[0]);
    if (style.two_arrows) add_cutting_plane_arrow(block, s, f, style, corners[2]);
    label_tag(block, s.id, label);
    if (nx_read_debugging()) print_dimension2(s.record);
}

// The view's lightweight section, when it shows its clip and symbol: the symbol rebuilt.
void process_owner(GCO_Block* block, const Cutting_Plane_Symbol& s, int view,
                   NXOpen::Annotations::PmiLightweightSectionCollection* sections)
{
    const tag_t view_tag = block->gco_data[view].he_id;
    auto* object = dynamic_cast<NXOpen::NXObject*>(NXOpen::NXObjectManager::Get(view_tag));
    const std::string name = object != nullptr ? object->Name() : std::string();
    print_debug_message("INFO : Section View %d (tag %d) '%s' is owner of cuttingPlaneSymbol %d "
                        "(tag %d)\n",
                        view, static_cast<int>(view_tag), name.c_str(), s.id,
                        static_cast<int>(s.tag));
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(view_tag, &type, &subtype);
    print_debug_message("INFO : View type is %d %d\n", type, subtype);
    if (type != UF_view_type && subtype != SECTION_VIEW_SUBTYPE) return;
    NXOpen::Annotations::LightweightSection* section = nullptr;
    try {
        section = sections->FindObject(name);
    } catch (const NXOpen::NXException& e) {
        e.AssertErrorCode(NX_status_not_found); // none of the name: passed over
        return;
    }
    Builder_End end{sections->CreateLightweightSectionBuilder(section)};
    auto* builder = static_cast<NXOpen::Annotations::LightweightSectionBuilder*>(end.builder);
    if (!builder->ShowClip() || !builder->CuttingPlaneSymbol()->DisplayCuttingPlaneSymbol()) return;
    rebuild_in_section(block, s, view, builder);
}

void report_factors()
{
    const Nx_Reader_Environment& env = nx_reader_environment;
    if (env.cutting_plane_x_fac_set)
        print_info_message(
            "INFO : PMI cutting plane X extension %f %% (KW_PMI_CUTTING_PLANE_X_FAC)\n",
            env.cutting_plane_x_fac);
    if (env.cutting_plane_y_fac_set)
        print_info_message(
            "INFO : PMI cutting plane Y extension %f %% (KW_PMI_CUTTING_PLANE_Y_FAC)\n",
            env.cutting_plane_y_fac);
    const double* lo = nx_reader_state.extents_min;
    const double* hi = nx_reader_state.extents_max;
    print_debug_message("INFO : Model Extents dist = %f\n", distance3(lo, hi));
    print_debug_message("INFO : Model width extents X Y Z = %f %f %f\n", hi[0] - lo[0],
                        hi[1] - lo[1], hi[2] - lo[2]);
}

void process_symbols(GCO_Block* block, int first_view, NXOpen::Part* part)
{
    NXOpen::Annotations::PmiLightweightSectionCollection* sections =
        part->PmiManager()->PmiLightweightSections();
    // The list is copied: nothing the pass calls may change it under the loop.
    const std::vector<int> symbols = nx_reader_state.cutting_plane_symbols;
    for (int id : symbols) {
        GCO_Dimension2* d = symbol_record(block, id);
        if (d == nullptr) continue;
        const Cutting_Plane_Symbol s = symbol_of(block, id, d);
        for (int view = std::max(first_view, 0); view < block->num_ents; ++view)
            if (owns(block, view, s.anchor)) process_owner(block, s, view, sections);
    }
}

// The pass within an undo mark, so that the datum planes it makes go again; the mark is taken
// back on an exception too.
void symbols_within_mark(GCO_Block* block, int first_view)
{
    NXOpen::Session* session = NXOpen::Session::GetSession();
    NXOpen::Part* part = session->Parts()->Display();
    if (nx_read_debugging())
        print_debug_message("INFO :  Current part tag = %d '%s'\n",
                            part != nullptr ? static_cast<int>(part->Tag()) : 0,
                            nx_reader_state.current_part_name.c_str());
    if (part == nullptr) throw NXOpen::NXException::Create(NX_status_not_part);
    session->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, UNDO_MARK_NAME);
    try {
        report_factors();
        process_symbols(block, first_view, part);
    } catch (...) {
        session->UndoLastNVisibleMarks(1);
        throw;
    }
    session->UndoLastNVisibleMarks(1);
}

} // namespace

int process_pmi_cutting_plane_symbols(GCO_Block* block, int first_view)
{
    if (block == nullptr || nx_reader_state.cutting_plane_symbols.empty()) return -1;
    try {
        symbols_within_mark(block, first_view);
    } catch (const NXOpen::NXException& e) {
        std::printf("ERROR : Exception thrown in 'process_pmi_cutting_plane_symbols' : Message : "
                    "%s Code : %d\n",
                    e.Message().c_str(), e.ErrorCode());
        std::fflush(stdout);
    } catch (...) {
        std::printf("ERROR : Unknown Exception thrown processing PMI CuttingPlane Symbols ");
        std::fflush(stdout);
    }
    return 0;
}
