#include "programs/common/catia_output_rows.h"

#include <cmath>
#include <string>

#include "catia4/write/write_keywords.h"
#include "catia4/write/write_settings.h"
#include "geometry/face_prep/facet_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "programs/common/option_rows.h"
#include "runtime/mask_table.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

Catia_Write_Settings& w = catia_write_settings;

constexpr int THICKNESS_DEFAULT = 2;
constexpr double TENTHS_PER_MM = 10.0;
constexpr double PCURVE_TO_ARC_DEFAULT = 1e-4;
constexpr double PCURVE_TO_ARC_NEAR = 1e-6;
constexpr double SEW_CHECK_FRACTION = 1e-5;
constexpr int LAST_POINT_TYPE = 3;
constexpr int LAST_LINE_TYPE = 4;
constexpr int LAST_BOUNDARY_TYPE = 3;
constexpr int CONIC_CENTRE_LAST_LAYER = 254;

// The value pieces of the three-piece rows, nineteen characters each.
const char* const type_words[] = {"Solid              ", "Dotted             ",
                                  "Dashed             ", "Dot Dashed         ",
                                  "Phantom            "};
const char* const point_words[] = {". Dot              ", "+ Plus             ",
                                   "x Cross            ", "* Star             "};
constexpr const char* UNKNOWN_WORD = "Unknown            ";

const char* type_word(int type, int last)
{
    return type >= 0 && type <= last ? type_words[type] : UNKNOWN_WORD;
}

const char* point_word(int type)
{
    return type >= 0 && type <= LAST_POINT_TYPE ? point_words[type] : UNKNOWN_WORD;
}

// A row of three pieces: its name cell, the type word, its description cell.
void typed_row(const char* name_cell, const char* word, const char* description_cell)
{
    print_option_row("%s%s%s", name_cell, word, description_cell);
}

// A drafting type outside its range is shown as unknown and set back to 0.
void draft_type_row(int* type, int last, const char* name_cell, const char* description_cell,
                    bool point)
{
    if (*type == 0) return;
    typed_row(name_cell, point ? point_word(*type) : type_word(*type, last), description_cell);
    if (*type < 0 || *type > last) *type = 0;
}

int visu(int row, int column)
{
    return w.visu_settings_table[row].options[column];
}

void print_facet_rows()
{
    print_option_row(
        force_continuity
            ? "| force_cont    | ON                 | Force Continuity for facet       |\n"
            : "| force_cont    | OFF                | Do NOT Force Continuity for facet|\n");
    if (surf_facet_tol != KVN_FACET_TOL_UNSET)
        print_option_row("| soltol        | %-7g            | Tolerance for Solid Facetting    |\n",
                         surf_facet_tol);
    if (edge_facet_tol != EDGE_FACET_TOL_UNSET)
        print_option_row("| edge_tol      | %-7g            | Tolerance for Solid Edges   |\n",
                         edge_facet_tol);
    if (solid_diags) option_on("soldiags", "Print solid processing diagnostic");
}

void print_file_type_rows()
{
    static const struct {
        int type;
        const char* row;
    } file_rows[] = {
        {CATIA_FILE_MODEL,
         "| file type     | model              | Produce a CATIA model            |\n"},
        {CATIA_FILE_SESSION,
         "| file type     | session            | Produce a CATIA sessions file    |\n"},
        {CATIA_FILE_ASSEMBLY,
         "| file type     | assembly           | Produce a CATIA assembly file    |\n"},
        {CATIA_FILE_EXPORT,
         "| file type     | export             | Produce a CATIA export file      |\n"},
        {CATIA_FILE_PS_ASSY,
         "| file type     | ps_assy            | Produce an _ps CADDS Structure   |\n"},
    };
    for (const auto& r : file_rows)
        if (r.type == w.catia_file_type) print_option_row("%s", r.row);
    if (w.catia_file_type == CATIA_FILE_EXPORT && !w.export_header_text.empty())
        option_span("export_header", w.export_header_text.c_str());
    if (!w.version.empty())
        print_option_row(
            "| version       | %3s                 | Produce a specific   CATIA model |\n",
            w.version.c_str());
    print_option_row(
        mainframe_model
            ? "| mvs           | ON                 | Produce a Mainframe (MVS) model  |\n"
            : "| mvs           | OFF                | Produce a UNIX (AIX) CATIA model |\n");
    print_option_row(
        w.catia_v3_model == CATIA_V3_MODEL_ON
            ? "| catiav3       | ON                 | Produce a CATIA V3 model         |\n"
            : "| catiav3       | OFF                | Produce a CATIA V4 model         |\n");
}

void print_model_rows()
{
    if (w.surface_opt)
        print_option_row("| surfopt       | %-7g            | Tolerance - Surface Optimisation |\n",
                         w.surface_opt_tolerance);
    if (w.max_facet_tolerance > 0.0)
        print_option_row("| maxtol        | %-7g            | Maximum Tolerance-Solid Facetting|\n",
                         w.max_facet_tolerance);
    const Catia_Model_Dimension& d = w.model_dimension;
    if (d.marker == CATIA_DIMENSION_FROM_OPTION) {
        const char* row =
            d.unit == CATIA_DIMENSION_MM
                ? "| mdim          | %-7g mm         | Model Dimension Value            |\n"
            : d.unit == CATIA_DIMENSION_INCH
                ? "| mdim          | %-7g inches     | Model Dimension Value            |\n"
                : "| mdim          | %-7g part units | Model Dimension Value            |\n";
        print_option_row(row, d.value);
    }
    if (!w.start_part_path.empty())
        print_option_row("| startpart     | %-18s | Start Part File name             |\n",
                         w.start_part_path.c_str());
    if (!w.start_part_prefix.empty())
        print_option_row("| startpartprefix| %-17s | Start Part Prefix File name    |\n",
                         w.start_part_prefix.c_str());
    print_vantry_option_row();
    if (w.solid_mode != CATIA_SOLID_MODE_OFF) option_on("solide", "Create solide's");
    if (w.solidm) option_on("solidm", "Create solidm's");
    if (w.override_colours) option_row("colour table", "Stored", "Stores RGB values");
    if (w.nurbs_output) option_row("create nurbs", "True", "Creates nurbs");
    if (w.tmp_files) option_row("Keep tmp/files", "True", "Keeps temporary files");
    if (w.no_sigtrp) option_row("No Signal Trap", "True", "Signal trapping not invoked");
    if (w.create_edge_curves) option_row("Edge curves", "Created", "Create geometric edge curves");
    if (w.simplify)
        print_option_row("| simplify      | %-7g            | Tol. for simplify (Quillon)      |\n",
                         w.simplify_tolerance);
}

void print_plane_and_surface_rows()
{
    if (visu(CATIA_VISU_STDVOL, CATIA_VISU_AUTOID))
        option_row("Volume ids", "Displayed", "Display volume ids");
    if (w.plane_ids) option_row("Plane ids", "Displayed", "Display plane ids");
    if (!w.plane_boundary) option_row("Plane boundary", "Invisible", "Display plane boundary");
    if (w.plane_boundary_type != 0)
        typed_row("| Plane type    | ", type_word(w.plane_boundary_type, LAST_BOUNDARY_TYPE),
                  "| Solid plane boundary type    |\n");
    const int s = CATIA_VISU_STDSURF;
    if (!visu(s, CATIA_VISU_BOUNDSHO))
        option_row("Surf boundary", "Invisible", "Display surface boundary");
    if (visu(s, CATIA_VISU_BOUNDPK)) option_row("Surf b pick", "Pick", "No pick surface boundary");
    if (visu(s, CATIA_VISU_BOUNDTYP) != 0)
        typed_row("| Surf b type   | ", type_word(visu(s, CATIA_VISU_BOUNDTYP), LAST_BOUNDARY_TYPE),
                  "| Displayed surface boundary type  |\n");
    if (visu(s, CATIA_VISU_NU) != 1)
        print_option_row("| Surf nu parms | %-5d            | Surface isoparms along u      |\n",
                         visu(s, CATIA_VISU_NU));
    if (visu(s, CATIA_VISU_NV) != 1)
        print_option_row("| Surf nv parms | %-5d            | Surface isoparms along v      |\n",
                         visu(s, CATIA_VISU_NV));
    if (!visu(s, CATIA_VISU_ISOPK)) option_row("Surf i pick", "Pick off", "Pick surface isoparms");
    if (visu(s, CATIA_VISU_ISOTYP) != 2)
        typed_row("| Surf i type   | ", type_word(visu(s, CATIA_VISU_ISOTYP), LAST_BOUNDARY_TYPE),
                  "| Displayed surface isoparm type   |\n");
}

void print_face_rows()
{
    const int f = CATIA_VISU_STDFACE;
    if (visu(f, CATIA_VISU_AUTOID)) option_row("Face ids", "Displayed", "Display face ids");
    if (!visu(f, CATIA_VISU_BOUNDSHO))
        print_option_row(
            "| Face boundary | Invisible          | Display face boundary         |\n");
    if (visu(f, CATIA_VISU_BOUNDPK))
        print_option_row(
            "| Face b pick   | Pick                 | No pick face boundary              |\n");
    if (visu(f, CATIA_VISU_BOUNDTYP) != 0)
        typed_row("| Face b type   | ", type_word(visu(f, CATIA_VISU_BOUNDTYP), LAST_BOUNDARY_TYPE),
                  "| Displayed face boundary type     |\n");
    if (visu(f, CATIA_VISU_NU) != 1)
        print_option_row("| Face nu parms | %-5d            | Face isoparms along u      |\n",
                         visu(f, CATIA_VISU_NU));
    if (visu(f, CATIA_VISU_NV) != 1)
        print_option_row("| Face nv parms | %-5d            | Face isoparms along v      |\n",
                         visu(f, CATIA_VISU_NV));
    if (!visu(f, CATIA_VISU_ISOPK))
        print_option_row(
            "| Face i pick   | No Pick              | Pick face isoparms              |\n");
    if (!visu(f, CATIA_VISU_MASK))
        print_option_row(
            "| Face surface  | Mask Off             | Don't Mask face surfaces        |\n");
    if (visu(f, CATIA_VISU_ISOTYP) != 1)
        typed_row("| Face i type   | ", type_word(visu(f, CATIA_VISU_ISOTYP), LAST_BOUNDARY_TYPE),
                  "| Displayed face isoparm type      |\n");
}

void print_display_rows()
{
    Catia_Display_Settings& d = w.display_settings;
    if (d.point_ids) option_row("Point ids", "Displayed", "Display point ids");
    if (d.point_type != 0)
        typed_row("| Point type    | ", point_word(d.point_type),
                  "| Displayed point type             |\n");
    if (d.line_type != 0)
        typed_row("| Line type     | ", type_word(d.line_type, LAST_LINE_TYPE),
                  "| Displayed line type              |\n");
    if (d.curve_type != 0)
        typed_row("| Curve type    | ", type_word(d.curve_type, LAST_LINE_TYPE),
                  "| Displayed curve type             |\n");
    if (d.thickness != THICKNESS_DEFAULT)
        print_option_row("| Thickness     | %-7g            | Thickness                        |\n",
                         d.thickness / TENTHS_PER_MM);
    draft_type_row(&d.draw_point_type, LAST_POINT_TYPE, "| Draw Point type | ",
                   "| Displayed draw point type dot   |\n", true);
    draft_type_row(&d.draw_line_type, LAST_LINE_TYPE, "| Draw Line type | ",
                   "| Displayed draw line type solid   |\n", false);
    draft_type_row(&d.draw_curve_type, LAST_LINE_TYPE, "| Draw Curve type | ",
                   "| Displayed draw curve type solid  |\n", false);
    if (d.draw_thickness != THICKNESS_DEFAULT)
        print_option_row(
            "| Draw Thickness | %-7g            | Draw Thickness 0.2mm                |\n",
            d.draw_thickness / TENTHS_PER_MM);
}

void print_solid_rows()
{
    if (w.face_colours) option_row("Face colours", "Used", "Display face colours");
    if (w.use_default_colours == CATIA_DEFAULT_COLOURS)
        option_row("Entity colour", "Set to default", "Make entities use default colour");
    if (!w.font_file.empty()) print_option_row("| Font file     | %53s !\n", w.font_file.c_str());
    if (w.skins)
        option_row("Skin Create", "On", "Create *SKI for open solids");
    else
        option_row("Skin Create", "Off", "Create *FAC for open solids");
    if (visu(CATIA_VISU_STDFACE, CATIA_VISU_DISPMODE))
        option_row("Shade Faces", "On", "Shade faces for open solids");
    if (!w.plane_create) option_row("Plane Surfs", "Off", "Don't conv 2x2 psurfs to planes");
    if (std::fabs(w.pcurve_to_arc_tolerance - PCURVE_TO_ARC_DEFAULT) < PCURVE_TO_ARC_NEAR)
        print_option_row("| pcurve_to_arc | %-7g            | Tolerance - Pcurve to Arc conv   |\n",
                         w.pcurve_to_arc_tolerance);
    if (w.ident_curve_tolerance > 0.0)
        print_option_row("| Ident crve tol| %-7g            | Tolerance - Identical Curves     |\n",
                         w.ident_curve_tolerance);
    if (w.catia_fillet && w.catia_fillet_tolerance > 0.0)
        print_option_row("| Catia fillet  | ON Tol %-7g     | Recognize and replace fillets    |\n",
                         w.catia_fillet_tolerance);
    else if (w.catia_fillet)
        option_on("Catia fillet", "Recognize and replace fillets");
    if (face_surf_trim_mode != FACE_SURF_TRIM_SURFACE_BOX)
        option_on("Surf trimming", "Trim surfs to face extents");
    if (w.split_brep) option_on("Split Brep", "Split volume to faces");
    if (w.sew_check && w.sew_check_tolerance > 0.0)
        print_option_row("| Sew Checking  | ON Tol %-7g     | Check edge sewing to tolerance   |\n",
                         w.sew_check_tolerance);
    else if (w.sew_check)
        print_option_row("| Sew Checking  | ON Tol %-11g | Check edge sewing to model dim   |\n",
                         SEW_CHECK_FRACTION * w.model_dimension.value);
    if (w.use_tag) option_on("Tag names", "Tag names will be written");
    if (w.nsmooth) option_on("Nsmooth", "Use new edge nsmooth algorythm");
}

void print_routed_rows()
{
    static const char* const routed_rows[] = {
        "| routed        | OFF                | Dont write routed geometry BREP  |\n",
        "| routed        | NO INNER RADIUS    | Ignore routed inner radius       |\n",
        "| routed        | ON                 | Write routed geometry as BREP    |\n"};
    if (w.routed >= CATIA_ROUTED_OFF && w.routed <= CATIA_ROUTED_ON)
        print_option_row("%s", routed_rows[w.routed]);
    if (w.no_conic_edges)
        print_option_row(
            "| no_edge_conics| ON                 | Write solid edge conic as Pcrv |\n");
    else if (w.conic_centers >= 0 && w.conic_centers <= CONIC_CENTRE_LAST_LAYER)
        print_option_row("| conic_centers | ON Layer %-5d     | Create conic edge centers    |\n",
                         w.conic_centers);
    print_option_row("| facet_colour  | %s                | Write separate facet colours     |\n",
                     w.no_facet_colour ? "OFF" : "ON ");
}

void print_drafting_rows()
{
    if (w.draw_symbols != CATIA_NO_DRAW_SYMBOLS)
        option_on("draw_symdols", "Create dimensions draw syms");
    if (w.draw_layer >= 0)
        print_option_row(
            "| draw_layer    | %-5d              | Create dimensions on layer       |\n",
            w.draw_layer);
    if (w.draw_lines != CATIA_DRAW_LINES_OFF)
        option_on("draw_lines", "Create draw symbols on layer");
    if (w.draw_nfigs) option_on("draw_nfigs", "Create draw symbols for NFIGS");
    if (w.text_direction_mode == CATIA_TEXT_WR_0_360)
        option_on("draw_wr_0_360", "Text writing rule 0 - 360");
    if (w.text_direction_mode == CATIA_TEXT_WR_90_90)
        option_on("draw_wr_90_90", "Text writing rule -90 - +90");
    if (w.text_direction_mode == CATIA_TEXT_WR_GEO)
        option_on("draw_wr_geo", "Text writing rule geometric");
    print_option_row(
        w.draw_model_text
            ? "| draw_model_text| ON                | Create model text on drawing     |\n"
            : "| draw_model_text| OFF               | Dont Create model text on drawing|\n");
    print_option_row(
        w.ignore_model_text
            ? "| ignore_model_text| ON              | Ignore model text on drawing     |\n"
            : "| ignore_model_text| OFF             | Dont Ignore model text on drawing|\n");
    if (!w.noshow_element_file.empty())
        print_option_row("| Noshow file   | %53s !\n", w.noshow_element_file.c_str());
}

} // namespace

void print_catia_output_option_rows()
{
    print_facet_rows();
    print_file_type_rows();
    print_model_rows();
    print_plane_and_surface_rows();
    print_face_rows();
    print_display_rows();
    print_solid_rows();
    print_routed_rows();
    print_drafting_rows();
}
