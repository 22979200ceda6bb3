// neutraltov4's table of selected and default options.
#include "catia4/write/write_settings.h"
#include "programs/neutraltov4/kvn_mask_file.h"
#include "programs/neutraltov4/kvn_option_table.h"
#include "tests/programs/neutraltov4/kvn_test_support.h"

namespace {

// The literals join into one string that is compared as a whole, so the order of the rows and
// every blank count. Two options take two rows each, because their names are split: create_ with
// materials, and remove_axis_ with system_groups. The rows of draw_model_text and
// ignore_model_text have a wider first column than the others.
const char* const default_rows =
    "| concat_assy   | OFF                | Assy toplevel name NOT prefixed  |\n"
    "| delete_parts  | OFF                | Use pre-existing assembly parts  |\n"
    "| Polys to tris | ON                 | Convert polygons to tristrips    |\n"
    "| create_       | OFF                | Dont create material entities -  |\n"
    "| materials     |                    | store colours on solids          |\n"
    "| remove_axis_  | OFF                | Remove groups with axis systems  |\n"
    "| system_groups |                    |                                  |\n"
    "| force_cont    | ON                 | Force Continuity for facet       |\n"
    "| file type     | model              | Produce a CATIA model            |\n"
    "| mvs           | OFF                | Produce a UNIX (AIX) CATIA model |\n"
    "| catiav3       | OFF                | Produce a CATIA V4 model         |\n"
    "| Skin Create   | On                 | Create *SKI for open solids      |\n"
    "| pcurve_to_arc | 0.0001             | Tolerance - Pcurve to Arc conv   |\n"
    "| Surf trimming | ON                 | Trim surfs to face extents       |\n"
    "| Nsmooth       | ON                 | Use new edge nsmooth algorythm   |\n"
    "| routed        | ON                 | Write routed geometry as BREP    |\n"
    "| facet_colour  | ON                 | Write separate facet colours     |\n"
    "| draw_wr_90_90 | ON                 | Text writing rule -90 - +90      |\n"
    "| draw_model_text| OFF               | Dont Create model text on drawing|\n"
    "| ignore_model_text| OFF             | Dont Ignore model text on drawing|\n";

} // namespace

// No keyword is given here, so a change to a default, to a row's text or to the order of printing
// shows up in this test. Whoever changes one of them must change default_rows too.
TEST_F(KvnTest, ADefaultRunShowsExactlyTheDefaultRows)
{
    ASSERT_EQ(parse({}), 0);
    open_log();
    // The mask step runs between the opening of the log and the print, the same order as in the
    // tests that do give a mask. Whatever it logged in a run without a mask would land before the
    // table head and fail the comparison.
    read_mask_file_abbreviated(mask_name);
    print_gco_to_catia_options(mask_name);
    // Full equality, not a search: a row too many fails as well as a row missing, and nothing may
    // stand before the head or after the foot.
    EXPECT_EQ(log_text(), std::string(OPTION_TABLE_HEAD) + default_rows + OPTION_TABLE_FOOT);
}

// Each case gives the keywords of one run and the row that run must print. The other rows of the
// table are not looked at, so a case stays valid when an unrelated default changes.
TEST_F(KvnTest, RowsShowTheOptionsGiven)
{
    // The words go to the parse in the order given, values included. The row is the printed text
    // up to its line end, and it may hold two rows when one case sets two options.
    struct Case {
        std::vector<std::string> words;
        const char* row;
    };
    // The padding is part of the expectation and is not uniform: the version row has one blank
    // more after its value than the units row, and the isoparm count rows are narrower. A keyword
    // without its value shows what is used instead, as draw_layer shows 9. Values are printed in
    // their final form: "10 inch" becomes "10      inches", and sew_check with a model dimension
    // of 5000 shows 5000 * 0.00001 = 0.05.
    const Case cases[] = {
        {{"units", "25.4"},
         "| units         | 25.4               | Units Factor (1.0 = mm.)         |\n"},
        {{"mdim", "10", "inch"},
         "| mdim          | 10      inches     | Model Dimension Value            |\n"},
        {{"export"}, "| file type     | export             | Produce a CATIA export file      |\n"},
        {{"session"},
         "| file type     | session            | Produce a CATIA sessions file    |\n"},
        {{"ps_assy"},
         "| file type     | ps_assy            | Produce an _ps CADDS Structure   |\n"},
        {{"mvs"}, "| mvs           | ON                 | Produce a Mainframe (MVS) model  |\n"},
        {{"v3"}, "| catiav3       | ON                 | Produce a CATIA V3 model         |\n"},
        {{"version", "4.2"},
         "| version       | 4.2                 | Produce a specific   CATIA model |\n"},
        {{"surface_boundary", "dashed"},
         "| Surf b type   | Dashed             | Displayed surface boundary type  |\n"},
        {{"point_type", "star"},
         "| Point type    | * Star             | Displayed point type             |\n"},
        {{"thickness", "0.5"},
         "| Thickness     | 0.5                | Thickness                        |\n"},
        {{"conic_centers", "12"},
         "| conic_centers | ON Layer 12        | Create conic edge centers    |\n"},
        {{"no_conic_edges", "conic_centers"},
         "| no_edge_conics| ON                 | Write solid edge conic as Pcrv |\n"},
        {{"sew_check", "0.5"},
         "| Sew Checking  | ON Tol 0.5         | Check edge sewing to tolerance   |\n"},
        {{"draw_layer"},
         "| draw_layer    | 9                  | Create dimensions on layer       |\n"},
        {{"use_tag"},
         "| Tag names     | ON                 | Tag names will be written        |\n"},
        {{"no_ent_messages"},
         "| ent_messages  | OFF                | No entity conversion messages    |\n"},
        {{"draft"}, "| draft         | ON                 | Process ALL drafts               |\n"},
        {{"max_nerr", "9"},
         "| max no. err's | 9                  | Maximnum number of err's         |\n"},
        {{"smart", "csg_brep"},
         "| Brep back-up  | ON                 | Breps created as back-up for CSG |\n"},
        {{"soltol", "0.3"},
         "| soltol        | 0.3                | Tolerance for Solid Facetting    |\n"},
        {{"noforce"},
         "| force_cont    | OFF                | Do NOT Force Continuity for facet|\n"},
        {{"maxtol", "0.2"},
         "| maxtol        | 0.2                | Maximum Tolerance-Solid Facetting|\n"},
        {{"tmp_files"},
         "| Keep tmp/files| True               | Keeps temporary files            |\n"},
        // The display of planes, surfaces, volumes and faces.
        {{"plane_ids"},
         "| Plane ids     | Displayed          | Display plane ids                |\n"},
        {{"plane_boundary", "off"},
         "| Plane boundary| Invisible          | Display plane boundary           |\n"},
        {{"plane_boundary", "dashed"},
         "| Plane type    | Dashed             | Solid plane boundary type    |\n"},
        {{"vol_ids"},
         "| Volume ids    | Displayed          | Display volume ids               |\n"},
        {{"surface_boundary_pick"},
         "| Surf b pick   | Pick               | No pick surface boundary         |\n"},
        {{"surface_isoparms_nopick"},
         "| Surf i pick   | Pick off           | Pick surface isoparms            |\n"},
        {{"surface_isoparms_nv", "4"},
         "| Surf nv parms | 4                | Surface isoparms along v      |\n"},
        {{"face_ids"},
         "| Face ids      | Displayed          | Display face ids                 |\n"},
        {{"face_boundary", "off"},
         "| Face boundary | Invisible          | Display face boundary         |\n"},
        {{"face_boundary", "dotted"},
         "| Face b type   | Dotted             | Displayed face boundary type     |\n"},
        {{"face_isoparms_nu", "3"},
         "| Face nu parms | 3                | Face isoparms along u      |\n"},
        {{"face_isoparms_nopick"},
         "| Face i pick   | No Pick              | Pick face isoparms              |\n"},
        {{"face_isoparms"},
         "| Face i type   | Solid              | Displayed face isoparm type      |\n"},
        {{"dont_mask_face_surfaces"},
         "| Face surface  | Mask Off             | Don't Mask face surfaces        |\n"},
        {{"shade_faces"},
         "| Shade Faces   | On                 | Shade faces for open solids      |\n"},
        // Points and drawings.
        {{"point_ids"},
         "| Point ids     | Displayed          | Display point ids                |\n"},
        {{"draw_point_type", "plus"},
         "| Draw Point type | + Plus             | Displayed draw point type dot   |\n"},
        {{"draw_wr_geo"},
         "| draw_wr_geo   | ON                 | Text writing rule geometric      |\n"},
        {{"noshow_ents", "/tmp/ns.txt"},
         "| Noshow file   |                                           /tmp/ns.txt !\n"},
        // Solids.
        {{"skins"}, "| Skin Create   | On                 | Create *SKI for open solids      |\n"},
        {{"face_colours"},
         "| Face colours  | Used               | Display face colours             |\n"},
        {{"no_plane_create"},
         "| Plane Surfs   | Off                | Don't conv 2x2 psurfs to planes  |\n"},
        {{"catia_fillet", "0.1"},
         "| Catia fillet  | ON Tol 0.1         | Recognize and replace fillets    |\n"},
        {{"catia_fillet"},
         "| Catia fillet  | ON                 | Recognize and replace fillets    |\n"},
        {{"split_brep"},
         "| Split Brep    | ON                 | Split volume to faces            |\n"},
        {{"routed"}, "| routed        | ON                 | Write routed geometry as BREP    |\n"},
        {{"no_routed"},
         "| routed        | OFF                | Dont write routed geometry BREP  |\n"},
        {{"no_routed_inner_radius"},
         "| routed        | NO INNER RADIUS    | Ignore routed inner radius       |\n"},
        {{"noskins"},
         "| Skin Create   | Off                | Create *FAC for open solids      |\n"},
        {{"use_default_colours"},
         "| Entity colour | Set to default     | Make entities use default colour |\n"},
        {{"ident_curve_tol", "0.02"},
         "| Ident crve tol| 0.02               | Tolerance - Identical Curves     |\n"},
        // Mode 1: 0.00001 of the model dimension given.
        {{"mdim", "5000", "sew_check"},
         "| Sew Checking  | ON Tol 0.05        | Check edge sewing to model dim   |\n"},
        {{"edgetol", "0.02"},
         "| edge_tol      | 0.02               | Tolerance for Solid Edges   |\n"},
        {{"export_header", "head.txt"},
         "| export_header | head.txt                                              |\n"},
        {{"surfopt", "0.003"},
         "| surfopt       | 0.003              | Tolerance - Surface Optimisation |\n"},
        {{"start_part_prefix", "std"},
         "| startpartprefix| std               | Start Part Prefix File name    |\n"},
        {{"simplify", "0.05"},
         "| simplify      | 0.05               | Tol. for simplify (Quillon)      |\n"},
        {{"surface_boundary", "off"},
         "| Surf boundary | Invisible          | Display surface boundary         |\n"},
        {{"surface_isoparms_nu", "7"},
         "| Surf nu parms | 7                | Surface isoparms along u      |\n"},
        {{"surface_isoparms", "dotted"},
         "| Surf i type   | Dotted             | Displayed surface isoparm type   |\n"},
        {{"face_boundary_pick"},
         "| Face b pick   | Pick                 | No pick face boundary              |\n"},
        {{"face_isoparms_nv", "6"},
         "| Face nv parms | 6                | Face isoparms along v      |\n"},
        {{"line_type", "phantom"},
         "| Line type     | Phantom            | Displayed line type              |\n"},
        {{"curve_type", "dot-dash"},
         "| Curve type    | Dot Dashed         | Displayed curve type             |\n"},
        {{"draw_thickness", "0.4"},
         "| Draw Thickness | 0.4                | Draw Thickness 0.2mm                |\n"},
        {{"draw_symbols"},
         "| draw_symdols  | ON                 | Create dimensions draw syms      |\n"},
        {{"draw_2d_lines"},
         "| draw_lines    | ON                 | Create draw symbols on layer     |\n"},
        {{"draw_wr_0_360"},
         "| draw_wr_0_360 | ON                 | Text writing rule 0 - 360        |\n"},
        {{"draw_nfigs"},
         "| draw_nfigs    | ON                 | Create draw symbols for NFIGS    |\n"},
        {{"draw_model_text", "ignore_model_text"},
         "| draw_model_text| ON                | Create model text on drawing     |\n"
         "| ignore_model_text| ON              | Ignore model text on drawing     |\n"},
        {{"no_facet_colour"},
         "| facet_colour  | OFF                | Write separate facet colours     |\n"},
        {{"catia_fonts", "f.fnt"},
         "| Font file     |                                                 f.fnt !\n"},
    };
    // The whole sequence of parse, open, read, print and close is run once for each case, so the
    // row found comes from that case's words and not from an earlier table.
    for (const Case& c : cases) {
        // Only the first word names the case in a failure. Several cases share one, such as the
        // two of catia_fillet, and then the printed log tells them apart.
        SCOPED_TRACE(c.words[0]);
        // The cases rely on a parse that starts from the defaults again. For example, catia_fillet
        // with 0.1 expects "ON Tol 0.1", and the next case, catia_fillet alone, expects a plain
        // "ON"; a tolerance left over from the first would break the second.
        ASSERT_EQ(parse(c.words), 0);
        open_log();
        read_mask_file_abbreviated(mask_name);
        print_gco_to_catia_options(mask_name);
        // A search is enough here, since the rows of the defaults stand around the one that is
        // wanted. The full log is added to the failure, which makes a difference of one blank
        // visible.
        EXPECT_NE(log_text().find(c.row), std::string::npos) << log_text();
        // The log is closed at the end of each pass because the next pass opens it again and then
        // reads its text from the start.
        close_progress_log();
    }
}

// The table print does more than print: it also puts an unknown drafting line or curve type back
// to solid. Code that uses these two settings sees a different value before and after the call.
TEST_F(KvnTest, UnknownDraftingTypesAreShownSoAndSetToSolid)
{
    // The two spellings of break check that the value is matched without regard to case. The
    // nooptions at the end switches the table off, so the reset can be seen apart from the
    // printing.
    ASSERT_EQ(parse({"draw_line_type", "break", "draw_curve_type", "BREAK", "nooptions"}), 0);
    // This is the precondition of the test: the parse accepts break and stores it as 5. Without
    // the check, a parse that left the type at 0 would make the later comparison pass for the
    // wrong reason.
    ASSERT_EQ(catia_write_settings.display_settings.draw_line_type, 5);
    open_log();
    // With the options channel off this call has no table to show, yet it must still run through
    // the drafting types.
    print_gco_to_catia_options(mask_name);
    EXPECT_EQ(catia_write_settings.display_settings.draw_line_type, 0)
        << "set back even with the options channel off";
    // The curve type is checked on its own, as it is a separate setting with its own reset.
    EXPECT_EQ(catia_write_settings.display_settings.draw_curve_type, 0);
    close_progress_log();
    // The second run leaves nooptions out, so the row itself can be read. The parse sets the type
    // to 5 again after the first print had set it to 0.
    ASSERT_EQ(parse({"draw_line_type", "break"}), 0);
    open_log();
    print_gco_to_catia_options(mask_name);
    // The row shows both sides of the reset: the value column says Unknown for the 5 that was
    // given, and the text beside it already names solid, the type used from then on.
    EXPECT_NE(log_text().find(
                  "| Draw Line type | Unknown            | Displayed draw line type solid   |\n"),
              std::string::npos)
        << log_text();
}

// With a mask, the log holds more than the option rows. The order wanted is the row with the
// mask's file name, then the table of entities, then the table of layers.
TEST_F(KvnTest, TheMaskRowsAndTablesComeFirst)
{
    // The mask is written to the build directory, and its full path is also part of the row
    // searched for below.
    const std::string mask = std::string(QUILLON_BINARY_DIR) + "/kvn_table_mask.txt";
    std::FILE* f = std::fopen(mask.c_str(), "w");
    // One rule is enough: it switches points off, and the entity table must then show OFF for
    // Point.
    std::fputs("OFF POINTS\n", f);
    // The file is closed before the parse and the mask reader use it, since text still in the
    // stream's buffer would not be on disk yet.
    std::fclose(f);
    // The mask keyword takes the path as its value, and print_mask_layer is a second keyword that
    // stands after it.
    ASSERT_EQ(parse({"mask", mask, "print_mask_layer"}), 0);
    open_log();
    // This call is what reads the file named by the mask keyword, so it has to come before the
    // print, which shows the outcome.
    read_mask_file_abbreviated(mask_name);
    print_gco_to_catia_options(mask_name);
    const std::string text = log_text();
    // The three positions are taken from one copy of the log, so that they can be compared with
    // each other. The path follows the row's label directly, without padding.
    const size_t row = text.find("| mask          | " + mask);
    const size_t table = text.find("+-Mask-Entity---+");
    const size_t layers = text.find("| Layer   0- 24 |");
    EXPECT_NE(row, std::string::npos);
    // A text that is not found gives npos, the largest size_t. A missing entity table therefore
    // passes this comparison but fails the next one, where npos can't be less than anything.
    EXPECT_LT(row, table);
    EXPECT_LT(table, layers);
    // The file says POINTS while the table says Point, so this also checks that the rule reached
    // the right row.
    EXPECT_NE(text.find("| Point         | OFF"), std::string::npos) << text;
    std::remove(mask.c_str());
}

// In XML form the options must be an element inside a document that parses, and switching them off
// must leave no trace of the element while the document still parses.
TEST_F(KvnTest, InXmlTheTableIsOneOptionsElementOrNothing)
{
    ASSERT_EQ(parse({"progress_xml"}), 0);
    open_log();
    print_gco_to_catia_options(mask_name);
    // The file is ended before its text is read, because the check for well-formed XML needs the
    // closing part of the document too.
    end_progress_file();
    std::string text = log_text();
    // Only the opening tag is compared. That the element is closed again follows from the check of
    // the whole text below.
    EXPECT_NE(text.find("<kw_options Description=\"Print of Selected and Default Options\">"),
              std::string::npos);
    EXPECT_TRUE(well_formed_xml_text(text)) << text;
    close_progress_log();
    // The same run with the options channel off. The log was closed just before, so the text read
    // next belongs to this run alone.
    ASSERT_EQ(parse({"progress_xml", "nooptions"}), 0);
    open_log();
    print_gco_to_catia_options(mask_name);
    end_progress_file();
    text = log_text();
    // The bare name is searched for, without a bracket, so a stray closing tag would be found as
    // well as an opening one.
    EXPECT_EQ(text.find("kw_options"), std::string::npos) << text;
    EXPECT_TRUE(well_formed_xml_text(text)) << text;
}
