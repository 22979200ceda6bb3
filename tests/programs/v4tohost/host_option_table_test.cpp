// v4tohost's table of selected and default options in the progress file.
#include <cstdio>
#include <fstream>

#include "programs/v4tohost/host_masks.h"
#include "programs/v4tohost/host_option_table.h"
#include "tests/programs/v4tohost/host_test_support.h"

namespace {

// The rows of a run without keywords, in print order and each ending in a newline. One test
// compares them character for character, so even a changed blank fails it. The OFF row for keep
// bodies stands here twice, so the tests that replace rows compare counts with the default table
// instead of asking whether a row is present. A long name such as create_materials is split over
// two rows, the second with an empty value cell.
const char* const default_rows =
    "| concat_assy   | OFF                | Assy toplevel name NOT prefixed  |\n"
    "| delete_parts  | OFF                | Use pre-existing assembly parts  |\n"
    "| Polys to tris | ON                 | Convert polygons to tristrips    |\n"
    "| create_       | OFF                | Dont create material entities -  |\n"
    "| materials     |                    | store colours on solids          |\n"
    "| remove_axis_  | OFF                | Create file listing attributes   |\n"
    "| system_groups |                    |                                  |\n"
    "| model         | 1                  | CATIA model number to process    |\n"
    "| read face col | ON                 | Use solide face colours          |\n"
    "| Pipelines     | UNGROUP            | Group pipeline segments in detail|\n"
    "| Axis Txt name | ON                 | Use name from Text ent not Axis  |\n"
    "| facet_colour  | OFF                | Read facet colour on SOLIDM's    |\n"
    "| poly_sol      | ON                 | Produce NX facetted solids       |\n"
    "| wr_attrs      | ON                 | Write attributes to NX           |\n"
    "| Heal NX bodies| 0.0095             | Tolerance for healing            |\n"
    "| keep bodies   | OFF                | Remove any extra sewn bodies     |\n"
    "| Solid Summary | ON                 | Report success count             |\n"
    "| no_match      | OFF                | Match curves and edges           |\n"
    "| nocheck       | ON                 | Suppress Parasolid Checking      |\n"
    "| fix small feat| OFF (default)      | Don't fix small features in solid|\n"
    "| fix opensolid | OFF (default)      | Don't fix opensolids             |\n"
    "| pstolmodel    | 3                  | Tolerant Modelling factor        |\n"
    "| brep_prep     | ON                 | Prepare brep solids              |\n"
    "| pssew         | -1                 | Tolerance for Sewing failed brep |\n"
    "| PS fixup      | ON (default)       | Fix data for PS write            |\n"
    "| fix degen     | ON (default)       | Fix degenerate faces/edges       |\n"
    "| face_edge_tol |  0.0000060 Metres  | Face/edge creation tolerance val |\n"
    "| fix pdegen    | OFF (default)      | Dont fix partially degen surfaces|\n"
    "|validate_solid | OFF (default)      | Dont Run validate solid          |\n"
    "| keep bodies   | OFF                | Remove any extra sewn bodies     |\n"
    "| repair bodies | ON                 | Attempt PS repair on bodies      |\n"
    "| Surf Monikers | ON                 | Use surface ids for face monikers|\n";

} // namespace

class HostTableTest : public HostTest {
protected:
    // Takes one set of keywords through parse, mask reset and print, and returns just the text the
    // table added to the log. Some tests call it for dozens of cases; the log is opened and
    // removed within the call, so a result does not contain the table of the case before.
    std::string table(std::vector<std::string> words)
    {
        // An ASSERT cannot stand here, because it returns without a value and this method returns
        // a string. After a failed parse the table is therefore still printed, and the caller's
        // own checks run on it as well.
        EXPECT_EQ(parse(words), 0);
        open_log();
        const size_t prolog = log_text().size(); // the XML form's prolog, none in plain form
        // Runs between parse and print, so the table shows the settings as the reset and the mask
        // file leave them. A draft named in a mask file reaches its row by this path.
        reset_masks_and_read_mask_file(mask_name);
        print_options_table(mask_name);
        // Cutting at the length measured before the print leaves the table alone in both forms. In
        // plain form that length is 0 and the whole log is returned.
        const std::string t = log_text().substr(prolog);
        remove_log();
        return t;
    }
};

TEST_F(HostTableTest, WithoutKeywordsExactlyTheDefaultRowsEach73Characters)
{
    const std::string t = table({});
    // One comparison covers the order, the spelling and the absence of further rows. The loop
    // below then checks the width separately, so that a row mistyped in the same way in the
    // expected text and in the program is still noticed if its length is off.
    EXPECT_EQ(t, std::string(OPTION_TABLE_HEAD) + default_rows + OPTION_TABLE_FOOT);
    for (size_t from = 0, to; (to = t.find('\n', from)) != std::string::npos; from = to + 1) {
        const std::string line = t.substr(from, to - from);
        // Lines that do not start with a bar, such as the closing border of + and - signs, are
        // passed over. The width is made of cells of 15, 20 and 34 characters and four bars: 15 +
        // 20 + 34 + 4 = 73. The check is confined to the default table; the Composite Curves row,
        // which a keyword adds, is wider.
        if (!line.empty() && line[0] == '|') {
            EXPECT_EQ(line.size(), 73u) << line;
        }
    }
}

TEST_F(HostTableTest, RowsAppearWhenTheirSettingLeavesItsDefault)
{
    struct Case {
        std::vector<std::string> words;
        std::string added; // rows the default table does not hold, in table order
    };
    // The pairs show what the table does with a value. The scale of 1000 is the default and adds
    // no row, inches appears as its factor 25.4, and psver 12 is printed as 12.0. One keyword can
    // bring two rows, as off_ditto does. Names given in lower case to read_set and read_tag are
    // listed in upper case, after a row for the mask as a whole, and their numbering starts at 0.
    const Case cases[] = {
        {{"units", "inches"},
         "| units         | 25.4               | Units Factor (1.0 = mm.)         |\n"},
        {{"scale", "1000"}, ""},
        {{"assoc", "qex"},
         "| assoc         | ON                 | Produce Associative Dimensions   |\n"
         "| QEX option    | ON                 | Q/E/X special processing required|\n"},
        {{"no_set_instance_colours"},
         "| Inst Colour   | ON                 | Set instance colours             |\n"},
        {{"psver", "12"},
         "| psver         | 12.0               | Parasolid transmit file version  |\n"},
        {{"heal", "0.01"},
         "| heal          | 0.01               | Tolerance for Healing            |\n"},
        {{"off_ditto"},
         "| off_ditto     | ON                 | Remove Assembly Structure        |\n"
         "| offditto      | ON                 | Explode ditto/detail Structure   |\n"},
        {{"read_set", "pipes", "read_tag", "t1"},
         "| Set Mask      | Off                | Mask for sets                    |\n"
         "| Set   0       | PIPES                                              On  |\n"
         "| Ent Tag Mask  | Off                | Mask for ents                    |\n"
         "| Ent Tag     0 | T1                 | On                               |\n"},
        {{"surf_check", "surf_check_diags", "surf_check_tol", "0.5"},
         "| Surf_Check    | ON                 | Check accuracy of points stored  |\n"
         "|               |                    | on original surfaces against new |\n"
         "|Surf_Check Info| ON                 | Summary Surf Check Report        |\n"
         "| Surf_Check_Tol| 0.5                | Surf Checking tolerance          |\n"},
    };
    // The baseline is taken once, before any case. The comparisons hold just as long as parse
    // starts from the defaults again: a keyword left over from one case would add its row to the
    // tables of the cases after it.
    const std::string plain = table({});
    for (const Case& c : cases) {
        const std::string t = table(c.words);
        // Absent rows are gathered into one string and compared with the empty string, so a
        // failure prints the rows that were not found instead of a bare false.
        std::string missing;
        for (size_t from = 0, to; (to = c.added.find('\n', from)) != std::string::npos;
             from = to + 1) {
            // The newline is kept in the piece, so a match has to reach the end of the line in the
            // table and a row with trailing text does not pass.
            const std::string row = c.added.substr(from, to - from + 1);
            if (t.find(row) == std::string::npos) missing += row;
        }
        EXPECT_EQ(missing, "") << c.words[0];
        // The search above finds what is missing, and the length finds what is too much. For assoc
        // the table must grow by two rows of 74 characters with their newlines, 148 in all. For
        // the scale of 1000 there is nothing to search for, and this line alone shows that no row
        // was added.
        EXPECT_EQ(t.size(), plain.size() + c.added.size()) << c.words[0];
    }
}

TEST_F(HostTableTest, ALongSurfaceCheckFileGoesOnItsOwnLine)
{
    // A name of 60 characters does not fit into the row's value field, which the short name below
    // shows to be 50 wide. The row is then printed with blanks and the name follows on a line
    // without bars.
    const std::string file(60, 's');
    const std::string t = table({"surf_check_file", file});
    EXPECT_NE(t.find("| surf check file |                                                     |\n" +
                     file + "\n"),
              std::string::npos);
    const std::string short_file(10, 's');
    // The short name of 10 characters stays in the row and is filled up with 40 blanks, so the
    // closing bar keeps its place.
    EXPECT_NE(table({"surf_check_file", short_file})
                  .find("| surf check file | " + short_file + std::string(40, ' ') + " |\n"),
              std::string::npos);
}

TEST_F(HostTableTest, XmlModeWithTheOptionsChannelOffWritesNothing)
{
    // The XML prolog is written when the log is opened and has been cut off by table, so the empty
    // string means that the print itself wrote nothing, neither rows nor an empty element.
    EXPECT_EQ(table({"progress_xml", "nooptions"}), "");
    const std::string t = table({"progress_xml"});
    // A reverse search limited to position 0 is a test for a prefix: the element has to open
    // directly after the prolog, with nothing printed in between.
    EXPECT_EQ(t.rfind("<kw_options Description=\"Print of Selected and Default Options\">\n", 0),
              0u);
    EXPECT_NE(t.find("</kw_options>\n"), std::string::npos);
}

TEST_F(HostTableTest, RowsShowTheSettingsFromTheirHomes)
{
    // Keywords and row names need not agree. The keywords overwrite and contained show up as ON in
    // the rows delete_parts and concat_assy, and max_nerr appears under "max no. err's".
    const std::string t = table({"from", "4", "to", "9", "max_nerr", "7", "overwrite", "contained",
                                 "report_issues", "gco_tag_map", "debug_level", "3"});
    // Most strings hold one row and may be found anywhere in the table. The last one runs over two
    // rows and the closing border, so it also fixes their order and that nothing is printed after
    // gco_tag_map.
    for (const char* row : {
             "| from          | 4                  | ZID id to start output from      |\n",
             "| to            | 9                  | ZID id to end output at          |\n",
             "| max no. err's | 7                  | Maximnum number of err's         |\n",
             "| concat_assy   | ON                 | Assy toplevel name prefixed      |\n",
             "| delete_parts  | ON                 | Delete existing assembly parts   |\n",
             "| debug_level   | 3                  | Level of Debugging Messages      |\n",
             // The issue list's row before the tag map's, closing the table.
             "| report_issues | ON                 | Report Issues Writing Into PS    |\n"
             "| gco_tag_map   | ON                 | GCO_TAG_MAP lines added to log   |\n"
             "+---------------+--------------------+----------------------------------+\n",
         })
        EXPECT_NE(t.find(row), std::string::npos) << row;
    // The ON row for delete_parts has to replace the default one. A table with both rows would
    // pass the loop above and fails here.
    EXPECT_EQ(t.find("Use pre-existing assembly parts"), std::string::npos);
}

namespace {

// Rows of the table for one set of keywords: rows added to the default table, and default rows
// that the keywords replace or drop.
struct Row_Change {
    std::vector<std::string> words;
    // Whole rows with their newlines, several of them joined where a keyword changes more than
    // one. An empty string means that nothing is added or nothing is dropped.
    std::string added, removed;
};

// Returns the number of places where the row occurs, which the tests need because a row can
// legitimately stand in the table more than once. The search goes on one character after the last
// hit.
size_t count_of(const std::string& text, const std::string& row)
{
    size_t n = 0;
    for (size_t at = text.find(row); at != std::string::npos; at = text.find(row, at + 1)) ++n;
    return n;
}

// Splits joined rows at the newlines and leaves the newline on each piece. Text after the last
// newline is dropped, so expected rows have to end in one. A font name printed on its own line
// counts as a row too and is checked like the others.
std::vector<std::string> rows_of(const std::string& rows)
{
    std::vector<std::string> out;
    for (size_t from = 0, to; (to = rows.find('\n', from)) != std::string::npos; from = to + 1)
        out.push_back(rows.substr(from, to - from + 1));
    return out;
}

} // namespace

TEST_F(HostTableTest, ReaderWriterAndKernelRowsAsTheTableSpellsThem)
{
    // Many cases come in families whose members must not be confused. The words of cvm give 1 for
    // set, 3 for etype and 4 for view; pstolmodel shows its factor 3 by default, ON without a
    // value and OFF with nopstolmodel. A number does not have to be shown: pdegen 0.5 and
    // isolate_face 3 both print ON. The minimum 0.00001 is printed as 0.0000100 Metres, while
    // 0.000005 leaves the table as it was. Where a row is replaced its label may change too, as
    // no_match becomes "no match" and nocheck becomes check.
    const Row_Change cases[] = {
        {{"cont", "0.2"},
         "| cont          | 0.2                | Tolerance for Continuity Checks  |\n",
         ""},
        {{"prim_surf"},
         "| prim_surf     | ON                 | Redefine Primitive Surfaces      |\n",
         ""},
        {{"cvm", "set"},
         "| cvm           | 1                  | Set Colour Visualization Mode    |\n",
         ""},
        {{"cvm", "etype"},
         "| cvm           | 3                  | Element Colour Visualization Mode|\n",
         ""},
        {{"cvm", "view"},
         "| cvm           | 4                  | View Colour Visualization Mode   |\n",
         ""},
        {{"set_read"},
         "| set_read      | ON                 | Process Catia SETS               |\n",
         ""},
        {{"heal_degen_surf", "0.3"},
         "| heal_degen_surf | 0.3              | Heal degenerate surfaces         |\n",
         ""},
        {{"pdegen", "0.5"},
         "| pdegen        | ON                 | Fix partially degenerate surfaces|\n",
         ""},
        {{"show_info"},
         "| show info     | ON                 | Display Comment page for model   |\n",
         ""},
        {{"merge_edges"},
         "| merge edges   | ON                 | Merge ill defined edges in volume|\n",
         ""},
        {{"solid_colours"},
         "",
         "| read face col | ON                 | Use solide face colours          |\n"},
        {{"keep_cntr_form"},
         "| keep cntr form| ON                 | Keep contours in original form   |\n",
         ""},
        {{"fea_analysis"},
         "| FEA_ANALYSIS  | ON                 | Read FEA Data contained in model |\n",
         ""},
        {{"catia_fonts", "f.fnt"},
         "| font file     | Use font file      | f.fnt                            |\n",
         ""},
        // A name of 32 characters or more goes on its own line.
        {{"catia_fonts", std::string(32, 'f')},
         "| font file     | Use font file      |                                  |\n" +
             std::string(32, 'f') + "\n",
         ""},
        {{"only_use_search_path"},
         "| Search path   | Only use           | Use only search path directories |\n",
         ""},
        {{"group_pipes"},
         "| Pipelines     | group_pipes        | Maintain pipe groups             |\n",
         "| Pipelines     | UNGROUP            | Group pipeline segments in detail|\n"},
        {{"group_pipelines"},
         "| Pipelines     | GROUP              | Group pipeline segments in detail|\n",
         "| Pipelines     | UNGROUP            | Group pipeline segments in detail|\n"},
        {{"use_axs_name"},
         "| Axis Txt name | OFF                | Use name from Axis not Text ent  |\n",
         "| Axis Txt name | ON                 | Use name from Text ent not Axis  |\n"},
        {{"pipeline_layer"},
         "| pipeline_layer| ON                 | Use pipeline layer for pipe segs |\n",
         ""},
        {{"facet_colour"},
         "| facet_colour  | ON                 | Read facet colour on SOLIDM's    |\n",
         "| facet_colour  | OFF                | Read facet colour on SOLIDM's    |\n"},
        {{"poly_diags"},
         "| poly_diags    | ON                 | NX facetted solids diagnostics   |\n",
         ""},
        {{"dim_diags"},
         "| dim_diags     | ON                 | NX 2D drafting diagnostics       |\n",
         ""},
        {{"no_poly_sol"},
         "",
         "| poly_sol      | ON                 | Produce NX facetted solids       |\n"},
        {{"no_plane_create"},
         "| Plane Surfs   | OFF                | Don't conv 2x2 psurfs to planes  |\n",
         ""},
        {{"plane_create"},
         "| Plane Surfs   | ON                 | Convert 2x2 psurfs to planes     |\n",
         ""},
        {{"all_views"},
         "| all_views     | ON                 | Process all views (incl. empty)  |\n",
         ""},
        {{"tfont_file", "t.map"},
         "| Font Mapping  | ON                 | Using user text font mapping file|\n",
         ""},
        {{"leaf_geom"},
         "| leaf_geom     | ON                 | Geometry at leaf nodes only      |\n",
         ""},
        {{"feat_diags"},
         "| feat_diags    | ON                 | NX feature write diagnostics     |\n",
         ""},
        {{"no_convert_untils"},
         "| convert_untils| OFF                | UNTILs NOT converted to features |\n",
         ""},
        {{"seed", "s.prt"}, "| seed part     | s.prt" + std::string(48, ' ') + " |\n", ""},
        {{"seed_assy", "a.prt"}, "| seed assembly | a.prt" + std::string(48, ' ') + " |\n", ""},
        {{"assy_close"},
         "| assy_close    | ON                 | NX assy subparts closed asap     |\n",
         ""},
        {{"write_attrs_all"},
         "| wr_attrs      | ON                 | Write all attributes to UG       |\n",
         "| wr_attrs      | ON                 | Write attributes to NX           |\n"},
        {{"no_write_attrs"},
         "",
         "| wr_attrs      | ON                 | Write attributes to NX           |\n"},
        {{"assy_ref_set", "MODEL"},
         "| assy_ref_set  | MODEL              | Reference Set used for assemblies|\n",
         ""},
        {{"cmm_xml_reportbasename", "c"},
         "| cmm_file      | c" + std::string(52, ' ') + " |\n",
         ""},
        {{"cmm_port_id", "4"},
         "| CMM port id   | 4                  | CMM port id number               |\n",
         ""},
        {{"no_heal_nx"},
         "| Heal NX bodies| OFF                | Don't try and heal NX bodies     |\n",
         "| Heal NX bodies| 0.0095             | Tolerance for healing            |\n"},
        {{"heal_nx", "0.02"},
         "| Heal NX bodies| 0.02               | Tolerance for healing            |\n",
         "| Heal NX bodies| 0.0095             | Tolerance for healing            |\n"},
        {{"keep_all_bodies"},
         "| keep bodies   | ON                 | Keep all extra sewn bodies       |\n",
         "| keep bodies   | OFF                | Remove any extra sewn bodies     |\n"},
        {{"write_pmi"},
         "| Write PMI     | ON                 | Write proper PMI                 |\n",
         ""},
        {{"cad_prop_map_file", "p.map"},
         "| Prop Map file | p.map" + std::string(48, ' ') + " |\n",
         ""},
        {{"create_empty_part"},
         "| Empty Part    | ON                 | Create empty parts               |\n",
         ""},
        {{"no_append_scale"},
         "| Scale apend   | OFF                | Do not append                    |\n",
         ""},
        {{"nx_extra_save"},
         "| Extra Save    | ON                 | Save file throughout process     |\n",
         ""},
        {{"print_solid_summary_off"},
         "| Solid Summary | OFF                | Don't report success count       |\n",
         "| Solid Summary | ON                 | Report success count             |\n"},
        {{"create_composite_curve_from_group"},
         "| Composite Curves | ON              | Create composite curves from groups |\n",
         ""},
        {{"no_match"},
         "| no match      | ON                 | Omit matching edges and curves   |\n",
         "| no_match      | OFF                | Match curves and edges           |\n"},
        {{"check"},
         "| check         | ON                 | Parasolid Checking ON            |\n",
         "| nocheck       | ON                 | Suppress Parasolid Checking      |\n"},
        {{"ps_use2d"},
         "| use_2D curves | ON                 | Use native 2D edge curves for PS |\n",
         ""},
        {{"ps_fix_small"},
         "| fix small feat| ON                 | Fix small features in solid      |\n",
         "| fix small feat| OFF (default)      | Don't fix small features in solid|\n"},
        {{"ps_fix_osol"},
         "| fix opensolid | ON                 | Fix opensolids                   |\n",
         "| fix opensolid | OFF (default)      | Don't fix opensolids             |\n"},
        {{"filefail"},
         "| filefail      | ON                 | File Failed Booleans             |\n",
         ""},
        {{"csg_prep", "0.5"},
         "| csg_prep      | 0.5                | Tolerance for CSG Preparation    |\n",
         ""},
        {{"csg_shift", "2"},
         "| csg_shift     | 2                  | Distance for CSG Shift           |\n",
         ""},
        {{"simplify", "0.2"},
         "| simplify      | 0.2                | Tol. for simplify (Quillon)      |\n",
         ""},
        {{"nopstolmodel"},
         "| pstolmodel    | OFF                | Suppress Tolerant Modelling      |\n",
         "| pstolmodel    | 3                  | Tolerant Modelling factor        |\n"},
        {{"pstolmodel"},
         "| pstolmodel    | ON                 | Tolerant Mdlng (default factor)  |\n",
         "| pstolmodel    | 3                  | Tolerant Modelling factor        |\n"},
        {{"tolm_diags"},
         "| tolm_diags    | ON                 | Print Tolerant Mdlng diagnostics |\n",
         ""},
        {{"pstolmin", "0.00001"},
         "| pstolmin      |  0.0000100 Metres  | Tolerant Modelling Minimum Value |\n",
         ""},
        {{"pstolmin", "0.000005"}, "", ""},
        {{"split_brep"},
         "| split_brep    | ON                 | Split Breps to Faces             |\n",
         ""},
        {{"create_osol_topol"},
         "| osol_topology | ON                 | Create opensolid topology if poss|\n",
         ""},
        {{"no_sew_increm"},
         "| sew_increm    | OFF                | No incremental sewing            |\n",
         ""},
        {{"sew_increm", "5"},
         "| sew_increm    | 5                  | Incremental sewing specified     |\n",
         ""},
        {{"no_brep_prep"},
         "| no_brep_prep  | ON                 | Do not prepare brep solids       |\n",
         "| brep_prep     | ON                 | Prepare brep solids              |\n"},
        {{"csgfix"},
         "| csgfix        | ON                 | Fix CSG primitives               |\n",
         ""},
        {{"create_wire"},
         "| create_wire   | ON                 | Create wire bodies               |\n",
         ""},
        {{"ps_assy"},
         "| ps_assy       | ON                 | Create Parasolid Assemblies      |\n",
         ""},
        {{"pssew", "0.2"},
         "| pssew         | 0.2                | Tolerance for Sewing failed brep |\n",
         "| pssew         | -1                 | Tolerance for Sewing failed brep |\n"},
        {{"nosew"},
         "| nosew         | ON                 | Suppress all Sewing              |\n",
         "| pssew         | -1                 | Tolerance for Sewing failed brep |\n"},
        {{"pssimp"},
         "| pssimp        | ON                 | Simplify Brep Solids (SIMPEN)    |\n",
         ""},
        {{"pstrim"},
         "| pstrim        | ON                 | Trim circles in Parasolid        |\n",
         ""},
        {{"nomergen"},
         "| mergen        | OFF                | Dont run MERGEN on created bodies|\n",
         ""},
        {{"vertex_check"},
         "| vertex_check  | ON                 | Additional vertex tolerance calcs|\n",
         ""},
        {{"no_fsol_fix"},
         "| fsol_fix      | OFF                | Do not fix facetted solids       |\n",
         ""},
        {{"no_ps_fixup"},
         "| PS fixup      | OFF                | Don't Fix data for PS write      |\n",
         "| PS fixup      | ON (default)       | Fix data for PS write            |\n"},
        {{"no_fix_degen"},
         "| fix degen     | OFF                | Don't fix degenerate faces/edges |\n",
         "| fix degen     | ON (default)       | Fix degenerate faces/edges       |\n"},
        {{"no_face_edge_tol"},
         "",
         "| face_edge_tol |  0.0000060 Metres  | Face/edge creation tolerance val |\n"},
        {{"fix_pdegen"},
         "| fix pdegen    | ON                 | Fix partially degen surfaces     |\n",
         "| fix pdegen    | OFF (default)      | Dont fix partially degen surfaces|\n"},
        {{"validate_solid"},
         "|validate_solid | ON                 | Run validate solid               |\n",
         "|validate_solid | OFF (default)      | Dont Run validate solid          |\n"},
        {{"keep_bodies"},
         "| keep bodies   | ON                 | Keep all extra sewn bodies       |\n",
         "| keep bodies   | OFF                | Remove any extra sewn bodies     |\n"},
        {{"no_repair_bodies"},
         "| repair bodies | OFF                | Suppress PS repair on bodies      |\n",
         "| repair bodies | ON                 | Attempt PS repair on bodies      |\n"},
        {{"timing_file", "t.txt"}, "| Timing file   | t.txt" + std::string(48, ' ') + " |\n", ""},
        {{"face_monikers"},
         "",
         "| Surf Monikers | ON                 | Use surface ids for face monikers|\n"},
        {{"isolate_face", "3"},
         "| isolate_face  | ON                 | Debug option process single face |\n",
         ""},
    };
    // The default table is printed by the same method as the cases and not taken from
    // default_rows, so head, foot and any repeated rows are part of the counts and lengths on both
    // sides.
    const std::string plain = table({});
    for (const Row_Change& c : cases) {
        const std::string t = table(c.words);
        // The label is the first word of the case alone. For cases that share it, such as those of
        // cvm or catia_fonts, the row printed after it tells them apart.
        const std::string label = c.words[0];
        // An added row must occur exactly once more than in the default table, so a row printed
        // twice fails here as well as a missing one.
        for (const std::string& row : rows_of(c.added))
            EXPECT_EQ(count_of(t, row), count_of(plain, row) + 1) << label << ": " << row;
        // A removed row must occur once less, which is not the same as being gone. With
        // keep_bodies the OFF row falls from two to one, and 1 + 1 equals the 2 of the default
        // table. The check is written as a sum because the counts are unsigned and a difference
        // could wrap below zero.
        for (const std::string& row : rows_of(c.removed))
            EXPECT_EQ(count_of(t, row) + 1, count_of(plain, row)) << label << ": " << row;
        // Balances the lengths to catch rows that the case does not name. For no_match one row of
        // 74 characters goes and one of 74 comes, so the size stays the same; for solid_colours
        // the table is 74 shorter, and adding the removed row brings both sides level. Like the
        // counts, it uses sums to stay clear of unsigned differences.
        EXPECT_EQ(t.size() + c.removed.size(), plain.size() + c.added.size()) << label;
    }
}

TEST_F(HostTableTest, RowsBothBatchProgramsPrintShowTheSettingsFromThisProgramsHomes)
{
    // In these cases the third member is empty: the keywords add rows and drop none. Some rows
    // depend on others. The keyword csg_brep shows nothing by itself and gets its row together
    // with smart, while smart_sketch brings the smart solids row with it. Stroking the PMI also
    // brings the pre-processing row. The words component, components and subassy take the same
    // value here but have to lead to three different rows, and confirm 2 is shown as ON without
    // its number.
    const Row_Change cases[] = {
        {{"scale", "250"},
         "| scale         | 250                | Scale Factor (Default 1000)      |\n",
         ""},
        {{"pt_assoc"},
         "| pt assoc dim  | ON                 | Allow point associative dims     |\n",
         ""},
        {{"smart", "csg_brep"},
         "| smart solids  | ON                 | Feature processing enabled       |\n"
         "| Brep back-up  | ON                 | Breps created as back-up for CSG |\n",
         ""},
        {{"csg_brep"}, "", ""}, // shown only with smart
        {{"smart_sketch"},
         "| smart solids  | ON                 | Feature processing enabled       |\n"
         "| smart sketch  | ON                 | Use sketches for feature creation|\n",
         ""},
        {{"quiet"},
         "| quiet         | ON                 | Suppress selective screen output |\n",
         ""},
        {{"mprops"},
         "| mprops        | ON                 | Print Mass Properties            |\n",
         ""},
        {{"stroke_all_pmi"},
         "| Stroke all PMI| ON                 | Stroke ALL PMI data              |\n",
         ""},
        {{"write_stroked_pmi"},
         "| Stroke PMI    | ON                 | Stroke PMI data                  |\n"
         "| PreProc PMI   | ON                 | Pre-process PMI data             |\n",
         ""},
        {{"pmi_attr"},
         "| PMI attr      | ON                 | PMI polyline attr processing     |\n",
         ""},
        {{"density"},
         "| Density       | ON                 | Exchange Solid Density           |\n",
         ""},
        {{"confirm", "2"},
         "| confirm       | ON                 | Create file containing exit code |\n",
         ""},
        {{"component", "A"},
         "| component     | A                  | Geometry from component only     |\n",
         ""},
        {{"components", "A"},
         "| components    | A                  | Exploded geom from comp and below|\n",
         ""},
        {{"subassy", "A"},
         "| subassy       | A                  | Assembly/geom from comp and below|\n",
         ""},
        {{"entity_list", "e.txt"},
         "| entity_list   | e.txt              | Entities specified in file only  |\n",
         ""},
        {{"struct_read"},
         "| struct_read   | ON                 | Read structure only (no geometry)|\n",
         ""},
        {{"viewer"},
         "| viewer        | ON                 | Processing for Oculane           |\n",
         ""},
        {{"search_path", "/p"},
         "| search_path   | /p                                                    |\n",
         ""},
        {{"map_font_stroked", "s.map"},
         "| Stroked map   | s.map                                                 |\n",
         ""},
        {{"env_file", "e.env"},
         "| env_file      | e.env                                                 |\n",
         ""},
        {{"analyse", "0.5"},
         "| analyse option| ON                 | Perform quality checks on solids |\n"
         "| analyse tol   | 0.5                | Upper limit for gaps             |\n"
         "|               |                    | Lower limit for entity magnitude |\n",
         ""},
        {{"no_ent_messages"},
         "| ent_messages  | OFF                | No entity conversion messages    |\n",
         ""},
        {{"groups_on"},
         "| Hierarchy     | ON                 | Create Group hierarchy           |\n",
         ""},
        {{"cycle_layer", "base_layer", "3"},
         "| Cycle Layers  | ON                 | Cycle out of range layers        |\n"
         "| Base Layer    | 3                  | Out of range layers to base lay  |\n",
         ""},
        {{"progress_bar_wr"},
         "| Progress Bar  | ON                 | Output progress bar data         |\n",
         ""},
        {{"make_face_force"},
         "|make_face_force| ON                 | Force edge calcs to converge     |\n",
         ""},
        {{"face_feat_attr"},
         "| Face Feat Attr| ON                 | Add feature attributes to faces  |\n",
         ""},
        {{"validate", "check_tol", "0.01"},
         "| validate      | ON                 | Translation verify/validate      |\n"
         "| check_tol     | 0.01               | Validation checking tolerance    |\n",
         ""},
        {{"tess_output"},
         "| tess_output   | ON                 | Tessellate Brep data             |\n",
         ""},
        {{"mfclt_check"},
         "| mfclt_check   | ON                 | Special check on faces           |\n",
         ""},
        {{"entity_colour", "1", "2", "3"},
         "| entity colour | 1   2   3          | Colour all entities              |\n",
         ""},
        {{"dev_debug"},
         "| Dev Debug     | ON                 | Print current routine            |\n",
         ""},
        {{"use_iseg_n"},
         "| g_use_iseg_n  | ON                 | Run seg to np rather than np-1   |\n",
         ""},
        {{"cvm", "layer"},
         "| cvm           | 2                  | Layer Colour Visualization Mode  |\n",
         ""},
    };
    // As in the test before, one table without keywords serves as the baseline for the whole list,
    // so a setting that outlived its own case would show up as a wrong length in the following
    // ones.
    const std::string plain = table({});
    for (const Row_Change& c : cases) {
        const std::string t = table(c.words);
        const std::string label = c.words[0];
        // The count is compared with the baseline plus one, which also rejects a row that is
        // printed by both the shared part of the table and this program's own part.
        for (const std::string& row : rows_of(c.added))
            EXPECT_EQ(count_of(t, row), count_of(plain, row) + 1) << label << ": " << row;
        // With nothing to take away, the growth must equal the added rows alone. For cycle_layer
        // with base_layer that is two rows; for csg_brep without smart it is zero, and this
        // comparison is then the sole check of the case.
        EXPECT_EQ(t.size(), plain.size() + c.added.size()) << label;
    }
}

TEST_F(HostTableTest, PropertiesFileAndListedDraftRows)
{
    // An existing file is taken as the properties file and shown right-aligned below its row.
    const std::string props = std::string(QUILLON_BINARY_DIR) + "/host_table_props.txt";
    // The file has to exist before parse sees the keyword, since it is the existence of the file
    // that makes the word a properties file.
    std::ofstream(props) << "P\n";
    const std::string t = table({"props", props});
    // The two lines are searched as one string, so the path has to follow its row directly. It is
    // right-aligned in a field of 70 characters: a path of 50 characters gets 20 blanks in front
    // of it.
    EXPECT_NE(t.find("| Props         | ON                 | Read user properties / attributes|\n"
                     "| " +
                     std::string(70 - props.size(), ' ') + props + " |\n"),
              std::string::npos)
        << t;
    // The checks above are EXPECTs, which let the test go on after a failure, so the file is
    // removed in that case too and the second half still runs.
    std::remove(props.c_str());
    // A named draft in the mask file: only the listed drafts, and no draft name yet.
    const std::string mask = std::string(QUILLON_BINARY_DIR) + "/host_table_drafts.msk";
    // The line names a draft, unlike a bare ON DRA, which asks for all of them. The named draft
    // goes into the mask's list and does not fill the row for the draft's name, so that row is
    // expected with an empty value cell.
    std::ofstream(mask) << "ON DRA D1\n";
    const std::string listed = table({"mask", mask});
    EXPECT_NE(
        listed.find("| draft         |                    | Name of draft to process         |\n"),
        std::string::npos)
        << listed;
    // The row for all drafts must stay away when just listed ones are wanted. The search uses the
    // description alone, so the row is caught whatever its label and value cell hold.
    EXPECT_EQ(listed.find("Process ALL drafts"), std::string::npos);
    std::remove(mask.c_str());
}
