// The option tables of the four sets: row layout, the rows of the defaults,
// the reader block, the tails and the XML form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "addin/options/mask_file_addin.h"
#include "addin/options/option_tables.h"
#include "runtime/messages.h"
#include "tests/addin/options/addin_test_support.h"
#include "tests/support/scratch_dir.h"

using namespace addin_test;

namespace {

using Printer = void (*)(const char*);

// What the table writes into a fresh progress file, with the switches the parse left.
std::string table_of(Printer printer, const char* mask = "")
{
    // mkstemp replaces the six X characters in place, so the template has to be a writable array
    // and not a pointer to a literal. Each call gets a file name of its own, so runs side by side
    // do not share a table file.
    char name[] = "/tmp/quillon_table_XXXXXX";
    const int fd = mkstemp(name);
    // mkstemp leaves the new file open, but the printers write through a stdio stream. The
    // descriptor is closed here and the file is opened again by name; a negative descriptor means
    // there is nothing to close.
    if (fd >= 0) close(fd);
    // Mode "w+" gives one stream for both directions: the printer writes to it and the text is
    // then read back through the same stream.
    FILE* file = std::fopen(name, "w+");
    // The printers take no file argument. They write to the global progress log, so its file is
    // swapped for the length of the call and the previous one is put back below. The other
    // switches in progress_log stay as the parse left them, which lets the XML test choose the
    // form of the table.
    FILE* previous = progress_log.progress_file;
    progress_log.progress_file = file;
    printer(mask);
    // A stream open for update must be flushed or repositioned between writing and reading. The
    // flush also pushes the buffered rows out before the text is collected.
    std::fflush(file);
    std::string text = quillon_test::read_from_start(file);
    std::fclose(file);
    progress_log.progress_file = previous;
    // Nothing deletes a file made by mkstemp, so it is unlinked here, after the text has been
    // copied into the string.
    unlink(name);
    return text;
}

// Splits at newlines and drops them. An empty line stays as an empty string, while a final newline
// adds no extra entry: "a\n\n" gives "a" and "". Because of this the blank line that ends a table
// can't be told from the line list alone, and the defaults test looks at the raw text for it.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The rows between the column heads and the closing rule.
std::vector<std::string> body_rows(const std::string& table)
{
    // Rows are collected while exactly one full rule has been seen. Title and column heads come
    // before it and are left out, and everything after the second rule is left out too. A table
    // without such a rule gives an empty list.
    const std::vector<std::string> lines = lines_of(table);
    std::vector<std::string> rows;
    // The dashes repeat the column widths 15, 20 and 34. The comparison is for the whole line, so
    // a rule with text in it, like the head of the mask table, does not count and is kept as a
    // row.
    const std::string rule =
        "+---------------+--------------------+----------------------------------+";
    int rules = 0;
    for (const std::string& l : lines) {
        // Only an exact rule moves the counter, and the rule itself is never stored as a row.
        if (l == rule) {
            ++rules;
            continue;
        }
        if (rules == 1) rows.push_back(l);
    }
    return rows;
}

// Rows the table prints with another layout, as given.
bool irregular_row(const std::string& row)
{
    // Searching backwards from position 0 can match only at the start of the string, so each of
    // these is a prefix test. A tab is looked for anywhere in the row, since it makes the
    // character count differ from the printed width.
    return row.find('\t') != std::string::npos || row.rfind("|orient_open_solids|", 0) == 0 ||
           row.rfind("| 3dpdf_template_dir : ", 0) == 0 ||
           row.rfind("| g_3dpdf_templateFile : ", 0) == 0 ||
           row.rfind("| 3dpdf_saveas_args : ", 0) == 0 || row.rfind("| create_default| ", 0) == 0;
}

// Every row: 73 characters, bars after the 15-character label and at the end;
// a value and a description of 20 and 34, or a value spanning both.
void expect_columns(const std::vector<std::string>& rows)
{
    for (const std::string& row : rows) {
        // The exempt rows leave the loop before the length check. A regular row that is added to
        // the tables needs no change here; one with a free-width value has to be added to
        // irregular_row.
        if (irregular_row(row)) continue;
        SCOPED_TRACE(row);
        // The length is asserted before the fixed positions below are indexed, as row[72] needs 73
        // characters. A failed assert returns from this helper, so the rows after the bad one go
        // unchecked, but the calling test carries on.
        ASSERT_EQ(row.size(), 73u);
        EXPECT_EQ(row[0], '|');
        // The positions follow from the widths: the bar at 0, 15 characters of label, the bar at
        // 16, 20 of value, the bar at 37, 34 of description, the bar at 72.
        EXPECT_EQ(row[16], '|');
        EXPECT_EQ(row[72], '|');
        // All bars are counted, including one inside a text. A row of three columns has 4, and a
        // row whose value runs over the description column, like the mask row, has 3. A
        // three-column row with a bar in its value would count 5 and fail.
        const size_t bars = std::count(row.begin(), row.end(), '|');
        if (bars == 4) {
            EXPECT_EQ(row[37], '|');
        }
        EXPECT_TRUE(bars == 3 || bars == 4);
    }
}

// The match is for the whole row, padding and closing bar included, so a value shifted by one
// blank is not found. It says nothing about where the row stands or how often it occurs.
bool has_row(const std::vector<std::string>& rows, const std::string& row)
{
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

// The list is compared as a whole, so a new, missing or moved row fails here. A change to the
// default of a reader option, or a new row that prints by default, has to be entered at its place
// in the list.
TEST(AddinOptionTables, DefaultsOfTheCatia5SetPrintExactlyTheseRows)
{
    // An empty word list leaves the options at what the parser sets by itself, which is what the
    // expected rows describe.
    parse(parse_nx_to_catia5_options, {});
    const std::vector<std::string> expected = {
        "| concat_assy   | OFF                | Assy toplevel name NOT prefixed  |",
        "| delete_parts  | OFF                | Use pre-existing assembly parts  |",
        "| Polys to tris | ON                 | Convert polygons to tristrips    |",
        "| create_       | OFF                | Dont create material entities -  |",
        "| materials     |                    | store colours on solids          |",
        "| remove_axis_  | OFF                | Create file listing attributes   |",
        "| system_groups |                    |                                  |",
        "| g_use_iseg_n  | ON                 | Run seg to np rather than np-1   |",
        "| read_name     | ON                 | Read and keep NX entity names    |",
        "| Arrangements  | OFF                | Default assembly arrangements    |",
        "| Section Cap   |                    | Settings read from Check Box     |",
        "| Inst Colour   |                    | Derive instance/Body colours     |",
        "| Assy Layer    | ON                 | Check (Orig) assy layer setting  |",
        "| Read Views    | OFF                | No reading of 3D views           |",
        "| system attrs  | OFF                | No read of NX system attrs       |",
        "| null attrs    | OFF                | No read of NX null value attrs   |",
        "| ref_set       | ON                 | Reference set processing         |",
        "| Part Layers   | ON                 | Read only ents on visible layers |",
        "| Read JT parts | ON                 | Process JT sub assy parts        |",
        "| ref_set_pname | ON                 | Use ref_set name in part name    |",
        "| read_facet    | ON                 | Read standalone facetted bodies  |",
        "| Facet sol read| OFF                | Dont read solids - just facets   |",
        "| ditto         | ON                 | Read Assembly Structure          |",
        "| Read NURBS    | ON                 | Read surfaces as NURBS surfaces  |",
        "| Prepare Solid | ON                 | Prepare solid faces/edges        |",
        "| Surf trimming | ON                 | Trim ALL surfs to face extents   |",
    };
    // The flag is checked before printing, because printing changes it. As the parse leaves 1, the
    // 0 found further down must come from the printer. An assert is used since the later check
    // would mean nothing without this starting value.
    ASSERT_EQ(addin_options.view.read_exploded_views, 1);
    // The whole text is kept, not just its rows, because the title, the column heads and the end
    // of the table lie outside what body_rows returns.
    const std::string table = table_of(print_nx_to_catia5_options);
    EXPECT_EQ(body_rows(table), expected);
    // Views not read: the read that follows reads no exploded views either.
    EXPECT_EQ(addin_options.view.read_exploded_views, 0);
    const std::vector<std::string> lines = lines_of(table);
    const auto title =
        std::find(lines.begin(), lines.end(),
                  "|     Print of Selected and Default Options                             |");
    ASSERT_NE(title, lines.end());
    // title[2] below reads the second line after the title. This assert makes sure such a line
    // exists before the iterator is indexed.
    ASSERT_LT(title + 2, lines.end());
    EXPECT_EQ(title[2],
              "| Option        | Value              | Description                      |");
    // Two newlines at the end mean that one blank line closes the table. The asserts above have
    // already shown that the text is long enough for the subtraction not to wrap.
    EXPECT_EQ(table.substr(table.size() - 2), "\n\n");
}

// Turns on as many rows as it can in one parse and checks their shape in general, then looks for a
// few rows whose values are formatted in a special way. Unlike the defaults test it does not fix
// the full list, so a new option can be added to the words without listing its row.
TEST(AddinOptionTables, RowsKeepTheirColumnsWithManyOptionsOn)
{
    // Order matters in this list. Some words stand alone and others are followed by their values,
    // as "from" by "1" and "entity_colour" by the three numbers "1", "2", "3". A new word must not
    // be put between an option and its value.
    const std::initializer_list<std::string> words = {"from",
                                                      "1",
                                                      "to",
                                                      "9",
                                                      "units",
                                                      "2",
                                                      "scale",
                                                      "10",
                                                      "assoc",
                                                      "pt_assoc",
                                                      "smart",
                                                      "csg_brep",
                                                      "smart_sketch",
                                                      "quiet",
                                                      "mprops",
                                                      "stroke_pmi",
                                                      "pp_pmi",
                                                      "pmi_attr",
                                                      "density",
                                                      "confirm",
                                                      "2",
                                                      "draft",
                                                      "components",
                                                      "c1",
                                                      "struct_read",
                                                      "viewer",
                                                      "max_nerr",
                                                      "9",
                                                      "concat_assy",
                                                      "overwrite",
                                                      "search_path",
                                                      "/s",
                                                      "map_font_stroked",
                                                      "f.map",
                                                      "env_file",
                                                      "e.env",
                                                      "analyse",
                                                      "0.5",
                                                      "no_ent_messages",
                                                      "qex",
                                                      "map_fig",
                                                      "map_font",
                                                      "surf_check",
                                                      "surf_check_diags_all",
                                                      "surf_check_tol",
                                                      "0.25",
                                                      "plot_surf_check_error_pts",
                                                      "face_feat_attr",
                                                      "groups_on",
                                                      "cycle_layer",
                                                      "base_layer",
                                                      "4",
                                                      "progress_bar",
                                                      "cops_data",
                                                      "c.dat",
                                                      "make_face_force",
                                                      "simplify_faces_cadds",
                                                      "1",
                                                      "simplify_edges",
                                                      "0.5",
                                                      "simplify_diags",
                                                      "validate",
                                                      "check_tol",
                                                      "0.1",
                                                      "assy_script",
                                                      "as_command",
                                                      "cmd",
                                                      "as_top_level_name",
                                                      "top",
                                                      "tess_output",
                                                      "line_tol",
                                                      "0.3",
                                                      "strip_val",
                                                      "2",
                                                      "strip_voids",
                                                      "append_progress_file",
                                                      "p.log",
                                                      "mfclt_check",
                                                      "entity_colour",
                                                      "1",
                                                      "2",
                                                      "3",
                                                      "mprops_tol",
                                                      "0.01",
                                                      "assembly_info_file",
                                                      "ai",
                                                      "no_exploded_views",
                                                      "keep_kw_attrs",
                                                      "material_mapping_file",
                                                      "mm.txt",
                                                      "generate_bom_property",
                                                      "remove_features_orig",
                                                      "orient_open_solids",
                                                      "scale_datum_plane_face",
                                                      "6",
                                                      "create_quads",
                                                      "any_quads",
                                                      "dev_debug",
                                                      "direct_indexing",
                                                      "polys_to_tris_off",
                                                      "collapse_level",
                                                      "2",
                                                      "collapse_file",
                                                      "cf",
                                                      "off_ditto",
                                                      "create_materials",
                                                      "attributes_file",
                                                      "af",
                                                      "remove_groups_with_axis_systems",
                                                      "create_named_visibility_state_view",
                                                      "v1",
                                                      "design_attr_file",
                                                      "da",
                                                      "use_iseg_n_off",
                                                      "rddim_diags",
                                                      "old_dims",
                                                      "no_read_name",
                                                      "read_translucency",
                                                      "read_arrangements",
                                                      "show_cap",
                                                      "use_instance_colour",
                                                      "read_blank",
                                                      "no_use_assy_original_layer",
                                                      "read_linked_pmi",
                                                      "read_assy_pmi",
                                                      "orient_pmi_in_view",
                                                      "use_pmi_text_angle",
                                                      "pmi_assoc_all",
                                                      "no_pmi_pcurves",
                                                      "basic_leaders",
                                                      "pmi_assoc_body_prefer",
                                                      "trim_section_bodies",
                                                      "xsec_org_adjust",
                                                      "1.5",
                                                      "calc_dim_extents",
                                                      "fit_view",
                                                      "print_vismask",
                                                      "read_empty_parts",
                                                      "unique_occ",
                                                      "read_groups",
                                                      "read_datum_axis",
                                                      "read_attrs",
                                                      "read_system_attrs",
                                                      "read_expressions",
                                                      "internal",
                                                      "ref_sets",
                                                      "a|b",
                                                      "top_layer",
                                                      "no_read_jt_parts",
                                                      "port_no",
                                                      "77",
                                                      "read_lay_cat",
                                                      "no_ref_set_part_name",
                                                      "single_ref_set",
                                                      "s",
                                                      "facet_ref_set",
                                                      "f",
                                                      "force_ref_set",
                                                      "g",
                                                      "read_facet_all",
                                                      "create_facet",
                                                      "fsol2",
                                                      "regen_brep",
                                                      "heal_nx_read",
                                                      "part_cleanup",
                                                      "pfd_views_filter",
                                                      "tag_solids",
                                                      "blank_pmi_numbers",
                                                      "ugdiags",
                                                      "noditto",
                                                      "no_read_nurbs",
                                                      "liteprep",
                                                      "trim_face_surfs_tol",
                                                      "0.2",
                                                      "rd_native_edge",
                                                      "checksol",
                                                      "no_mergen",
                                                      "surf_tol",
                                                      "0.05",
                                                      "read_diags",
                                                      "jt_read_diags",
                                                      "ascii",
                                                      "kvn_prep",
                                                      "0.4",
                                                      "force_units_m"};
    parse(parse_nx_to_catia5_options, words);
    // The parser is the one for CATIA 5 but the printer is the GCO one, because its tail has the
    // ascii, kvn_prep and force_units rows. The CATIA 5 printer leaves these out even when the
    // words are given, as the third case of TailsOfTheSets shows.
    const std::vector<std::string> rows = body_rows(table_of(print_nx_to_gco_options, "m.msk"));
    // expect_columns passes on an empty list, so this lower bound proves that the words really
    // produced a long table. It is kept loose so that a few rows may come or go.
    EXPECT_GT(rows.size(), 150u);
    expect_columns(rows);
    // The mask name fills the value and description columns together, 20 + 1 + 34 = 55 characters,
    // and so this row has three bars.
    EXPECT_TRUE(
        has_row(rows, "| mask          | m.msk                                                 |"));
    // Three numbers share one value column and start four characters apart, so the column is still
    // 20 wide.
    EXPECT_TRUE(
        has_row(rows, "| entity colour | 1   2   3          | Colour all entities              |"));
    // With a number after the word the row shows that number. Without one it reads "ON (default
    // tol)", which is covered by the second case of TailsOfTheSets.
    EXPECT_TRUE(
        has_row(rows, "| kvn_prep tol  | 0.4                | Prepare rendering data           |"));
    EXPECT_TRUE(
        has_row(rows, "| force_units   | M                  | Set model units as METERS        |"));
    EXPECT_TRUE(
        has_row(rows, "| ascii         | ON                 | Produce ASCII ZID file           |"));
    // This label needs 14 characters after its leading blank and so touches the bar. One character
    // more would push the bar away from position 16.
    EXPECT_TRUE(
        has_row(rows, "| Surf_Check_Tol| 0.25               | Surf Checking tolerance          |"));
    // The view name column is as wide as the name.
    EXPECT_TRUE(has_row(rows, "| create_default| v1 | Creates a view where the entity  |"));
    EXPECT_TRUE(
        has_row(rows, "| Xsec org adj  | 1.5                | Section origin adjust            |"));
    // The row belongs to the "Surf trimming" row and has blanks where the option name would be.
    // Its description depends on the word used: trim_face_surfs_tol gives this text,
    // trim_infinite_surfs_tol another one.
    EXPECT_TRUE(
        has_row(rows, "|          tol  | 0.2                | extending surf by tol            |"));
}

// Checks that the 3D PDF parser starts with views and PMI switched on, where the CATIA 5 defaults
// above have "Read Views" OFF and no PMI row. Each row is looked up by itself, so their order is
// not tested here.
TEST(AddinOptionTables, Pdf3dDefaultsPrintThePmiAndViewRows)
{
    parse(parse_nx_to_3dpdf_options, {});
    const std::vector<std::string> rows = body_rows(table_of(print_nx_to_3dpdf_options));
    // The loop body is the single EXPECT_TRUE after the list. The row is streamed into the
    // message, so a failure names the missing row.
    for (const char* row : {
             "| Read Views    | ON                 | Read 3D views                    |",
             "| Exploded Views| ON                 | Read of 3D exploded view data    |",
             "| Fit View Saved| ON                 | Fit the View As Saved before read|",
             "| Std view Read | OFF                | NO Reading of 3D standard views  |",
             "| PMI Read      | Rendered           | Read PMI as rendered             |",
             "| PMI orient    | ON                 | Orient of PMI checked in views   |",
             "| PMI Text angle| OFF                | No PMI text angle in flip check  |",
             "| PMI assoc     | ON                 | Use only new PMI associativity   |",
             "| PMI pcurves   | ON                 | Store PMI graphics as Pcurves    |",
             "| PMI assoc max | 500                | PMI association limit            |",
             "| Xsec body trim| ON                 | Sectioned bodies trimmed         |",
             "| Xsec body keep| ON                 | All Sectioned bodies kept        |",
             "| dplane lines  | ON                 | Create datum plane boundary lines|",
         })
        EXPECT_TRUE(has_row(rows, row)) << row;
    // No 3D PDF word: no 3D PDF row, the table ends with the reader's last row.
    EXPECT_EQ(rows.back(),
              "| Surf trimming | ON                 | Trim ALL surfs to face extents   |");
    // Views are read in this set, so printing leaves the flag at 1. This is the counterpart of the
    // defaults test, where the same flag drops to 0 while the table is printed.
    EXPECT_EQ(addin_options.view.read_exploded_views, 1);
}

// Asks for PMI together with the upload, so that the missing PMI rows show the upload's effect and
// not merely a default that is off.
TEST(AddinOptionTables, UploadLeavesTheReaderBlockOut)
{
    parse(parse_nx_to_catia5_options, {"upload_WQX", "read_pmi"});
    const std::vector<std::string> rows = body_rows(table_of(print_nx_to_catia5_options));
    EXPECT_TRUE(
        has_row(rows, "| WQX upload    | ON                 | Upload files for WQX             |"));
    // Three fragments stand for the whole reader block: PMI, views and the entity name row. They
    // are searched anywhere in a row, so any new row of this set that contains "PMI" or "Views"
    // and prints during an upload would fail here.
    for (const std::string& row : rows) {
        EXPECT_EQ(row.find("PMI"), std::string::npos) << row;
        EXPECT_EQ(row.find("Views"), std::string::npos) << row;
        EXPECT_EQ(row.find("read_name"), std::string::npos) << row;
    }
    // The flag keeps its value from the parse, although the defaults of this set clear it when the
    // table is printed. Leaving the reader block out also leaves out that side effect.
    EXPECT_EQ(addin_options.view.read_exploded_views, 1);
}

// One run of a parser and a printer with the exact rows expected at the end of the table.
struct Tail_Case {
    Parser parser;
    // Held apart from the parser because the two need not belong to the same set: the first cases
    // pair the CATIA 5 parser with the GCO printer.
    Printer printer;
    // An initializer_list refers to its strings and does not own them. They live as long as the
    // array of cases in which the braces are written, so a copy of a case must not outlive that
    // array.
    std::initializer_list<std::string> words;
    std::vector<std::string> tail; // the rows after "Surf trimming"
};

// The rows after "Surf trimming" are where the sets differ. The tail is compared exactly, so an
// empty one means that the set adds nothing, even with words such as "ascii" given.
TEST(AddinOptionTables, TailsOfTheSets)
{
    // Some words replace or reverse a row of the CADDS defaults instead of adding one: with
    // "binstruct" the textstruct row is gone, and "no_ext_strip" turns the "part ext strip" row to
    // OFF. "vprop" and "absolute" appear in the words but have no row in the tail. A plain
    // "publish" and "publish off" both give the wide STD row.
    const Tail_Case cases[] = {
        {parse_nx_to_catia5_options,
         print_nx_to_gco_options,
         {},
         {"| binary        | ON                 | Produce BINARY ZID file          |"}},
        {parse_nx_to_catia5_options,
         print_nx_to_gco_options,
         {"kvn_prep", "force_units_inch"},
         {"| binary        | ON                 | Produce BINARY ZID file          |",
          "| kvn_prep      | ON (default tol)   | Prepare rendering data           |",
          "| force_units   | INCH               | Set model units as INCHES        |"}},
        {parse_nx_to_catia5_options, print_nx_to_catia5_options, {"ascii", "kvn_prep"}, {}},
        {parse_nx_to_cadds_options,
         print_nx_to_cadds_options,
         {},
         {"| textstruct    | ON                 | Write Structure to an _ps        |",
          "| part ext strip| ON                 | Strip part extensions            |"}},
        {parse_nx_to_cadds_options,
         print_nx_to_cadds_options,
         {"simplify", "0.01", "split_brep", "single", "asd", "cadds5", "binstruct", "ps_attr",
          "instance_only", "norefit2d", "prep_sols", "ref_assy_write", "no_ext_strip", "vprop",
          "absolute"},
         {"| simplify_cadds| ON                 | Simplify rational geometry       |",
          "| simplify tol  | 0.01               | Simplify option tolerance        |",
          "| split_brep_fac| ON                 | Split brep faces                 |",
          "| single        | ON                 | Single precision part required   |",
          "| asd           | ON                 | Convert curves/surfaces to ASD   |",
          "| cadds5        | ON                 | Create CADDS5 database           |",
          "| binstruct     | ON                 | Write Structure to an _db        |",
          "| ps_attr       | ON                 | Write user attributes to _ps     |",
          "| OMRA          | ON                 | Write Attributes as INSTANCE     |",
          "| norefit2d     | ON                 | Don't refit 2d edges from 3d     |",
          "| prep_sols     | ON                 | Prepare solids                   |",
          "| ref_assy_write| ON                 | Write Reference Assemblies       |",
          "| part ext strip| OFF                | Do not strip part extensions     |"}},
        {parse_nx_to_3dpdf_options,
         print_nx_to_3dpdf_options,
         {"publish"},
         {"| publish       |                                                   STD |"}},
        {parse_nx_to_3dpdf_options,
         print_nx_to_3dpdf_options,
         {"publish", "off"},
         {"| publish       |                                                   STD |"}},
        {parse_nx_to_3dpdf_options,
         print_nx_to_3dpdf_options,
         {"publish", "html5", "3dpdf_template_dir", "tpl", "3dpdf_saveas_args", "-x"},
         {"| publish       | HTML5              | Publish Into A HTML5 File        |",
          "| 3dpdf_template_dir : tpl", "| 3dpdf_saveas_args : -x"}},
        {parse_nx_to_3dpdf_options,
         print_nx_to_3dpdf_options,
         {"3dpdf_template", "3dpdf_template_file", "t.pdf", "password", "secret"},
         {"| 3dpdf_template| ON                 | Output PDF, using template file  |",
          "| g_3dpdf_templateFile : t.pdf"}},
    };
    // The options are global, so the cases rely on each parse dropping what the previous one set.
    // The last case, for example, expects no publish or 3dpdf_saveas_args row, though the case
    // before it turned both on.
    for (const Tail_Case& c : cases) {
        // The first word labels a failure. The default cases have an empty list, which has no
        // first element to read, and get a fixed label instead.
        SCOPED_TRACE(c.words.size() > 0 ? *c.words.begin() : "defaults");
        parse(c.parser, c.words);
        const std::string table = table_of(c.printer);
        std::vector<std::string> rows = body_rows(table);
        // The start of the label is enough to find the row, whatever its value and description
        // are. A tolerance row printed below it would count as part of the tail, so the trim words
        // are tested in RowsOfValuesAndModes.
        auto last = std::find_if(rows.begin(), rows.end(), [](const std::string& r) {
            return r.rfind("| Surf trimming", 0) == 0;
        });
        // Must stop the test on failure, since last + 1 below is not valid when last is the end of
        // the list.
        ASSERT_NE(last, rows.end());
        EXPECT_EQ(std::vector<std::string>(last + 1, rows.end()), c.tail);
        // One case passes a password. The search covers the full text, title and irregular rows
        // included, because the table goes to the progress file and the password must not appear
        // there in any form.
        EXPECT_EQ(table.find("secret"), std::string::npos);
    }
}

// A row of the three columns: 15, 20 and 34 characters between the bars.
std::string row(const char* label, const char* value, const char* description)
{
    // A blank plus a padded text fills each column: 1 + 14, 1 + 19 and 1 + 33 characters, which
    // with four bars makes 73. The widths are minimums, so a longer text moves the bars and the
    // row no longer matches. The buffer has room for a normal row, and snprintf cuts off anything
    // beyond it.
    char text[128];
    std::snprintf(text, sizeof text, "| %-14s| %-19s| %-33s|", label, value, description);
    return text;
}

// Unlike Tail_Case it has no printer, as one printer serves all these cases, and its rows may have
// others between them.
struct Row_Case {
    Parser parser;
    // Must hold at least one word, since the loop below reads the first one for its label. As in
    // Tail_Case, the strings belong to the array of cases.
    std::initializer_list<std::string> words;
    std::vector<std::string> rows; // each printed, in this order
};

// Covers rows whose text depends on a value or on a mode, such as the publish formats, which print
// in capitals even when the word is given as "std" or "u3d".
TEST(AddinOptionTables, RowsOfValuesAndModes)
{
    // Rows that start without a blank after the first bar, such as "|Surf_Check Info|", are
    // written out in full, as row() puts a blank there. The same holds for rows that continue the
    // label above them. Given without numbers, scale_datum_plane_face prints a default minimum and
    // says so in the second description line.
    const Row_Case cases[] = {
        {parse_nx_to_catia5_options,
         {"surf_check", "surf_check_diags"},
         {row("Surf_Check", "ON", "Check accuracy of points stored"),
          "|Surf_Check Info| ON                 | Summary Surf Check Report        |"}},
        {parse_nx_to_catia5_options,
         {"scale_datum_plane_face", "8", "0.25"},
         {"|scale_datum    | 8                  | Target datum plane face size     |",
          "|    _plane_face|                    |                                  |",
          "|datum_plane_min| 0.25               | Minimum edge length to scale     |",
          "| _edge         |                    |                                  |"}},
        {parse_nx_to_catia5_options,
         {"units", "2", "scale_datum_plane_face"},
         {"|datum_plane_min| 500000             | Minimum edge length to scale     |",
          "| _edge         |                    | (default 1km in current units)   |"}},
        {parse_nx_to_catia5_options,
         {"create_quads", "quads_feature_angle", "45", "n_threads", "4", "bq"},
         {row("Create Quads", "ON", "Create Quads"), row("Feat. Ang", "45", "Quads Feature Angle"),
          row("Num. Threads", "4", "Num. threads for tri. to. quads"),
          row("Any Quads", "OFF", "Any Quads"), row("Beautiful Quad", "ON", "Beautify quads")}},
        {parse_nx_to_catia5_options,
         {"no_trim_face_surfs", "trim_infinite_surfs_tol", "0.5"},
         {row("Surf trimming", "OFF", "No Trim surfs to face extents"),
          "|          tol  | 0.5                | except infinite surface types    |"}},
        {parse_nx_to_3dpdf_options,
         {"publish", "std"},
         {row("publish", "STD", "Default Publish Templated Used")}},
        {parse_nx_to_3dpdf_options,
         {"publish", "PRC"},
         {row("publish", "PRC", "Publish Into A PRC File")}},
        {parse_nx_to_3dpdf_options,
         {"publish", "u3d"},
         {row("publish", "U3D", "Publish Into A U3D File")}},
        {parse_nx_to_3dpdf_options, {"3dpdf_file"}, {row("3dpdf_saveas", "ON", "Output PDF file")}},
        {parse_nx_to_3dpdf_options,
         {"3dpdf_report"},
         {row("3dpdf_report", "ON", "Output PDF, PMI report")}},
    };
    for (const Row_Case& c : cases) {
        SCOPED_TRACE(*c.words.begin());
        parse(c.parser, c.words);
        // The 3D PDF printer is used for the CATIA 5 cases too. It writes the shared reader rows
        // as well as the 3D PDF rows, so a single printer can show all the expected rows.
        const std::vector<std::string> rows = body_rows(table_of(print_nx_to_3dpdf_options));
        auto at = rows.begin();
        for (const std::string& expected : c.rows) {
            // Each search starts where the last one stopped, so the rows must come in the given
            // order but need not be adjacent. The start is included, so two equal rows in a case
            // could match the same line. After a miss the iterator stays at the end, and the
            // remaining rows of that case are reported as well.
            at = std::find(at, rows.end(), expected);
            EXPECT_NE(at, rows.end()) << expected;
        }
    }
}

// Checks the order at the top of the table: first the mask name, then the mask table, and the
// option rows after both.
TEST(AddinOptionTables, MaskRowAndMaskTableComeFirst)
{
    // "print_mask_layer" asks for the mask table, and "from 3" supplies an option row to compare
    // its position with.
    parse(parse_nx_to_cadds_options, {"print_mask_layer", "from", "3"});
    read_mask_file_addin("");
    // The name a.msk is just text for the mask row. The test creates no such file and hands a
    // different name to the mask reader.
    const std::vector<std::string> rows = body_rows(table_of(print_nx_to_cadds_options, "a.msk"));
    // The next two checks index the list, so a short table has to stop the test here.
    ASSERT_GT(rows.size(), 50u);
    EXPECT_EQ(rows[0], "| mask          | a.msk                                                 |");
    // The head of the mask table has the widths of the normal rule but carries words. body_rows
    // therefore does not take it for a rule and returns it as the second row.
    EXPECT_EQ(rows[1], "+-Mask-Entity---+-Mask-State---------+----------------------------------+");
    // The mask table ends with its own rule; "from" is the first row after it.
    const std::string table = table_of(print_nx_to_cadds_options, "a.msk");
    // Offsets in the whole text are compared, not places in the row list, so a rule between the
    // two rows does not matter. If the layer row is missing, its offset is npos, the largest
    // value, and the check fails.
    EXPECT_LT(table.find("| Layer"), table.find("| from          | 3 "));
}

// Compares two parses that differ in one word: the first writes the XML form, the second writes
// nothing at all.
TEST(AddinOptionTables, XmlFormWrapsTheRowsOnlyWithTheOptionsChannelOn)
{
    parse(parse_nx_to_catia5_options, {"progress_xml"});
    std::string table = table_of(print_nx_to_catia5_options);
    // The opening element has to be at position 0, so no line of the plain table may come before
    // it.
    EXPECT_EQ(
        table.rfind("<kw_options Description=\"Print of Selected and Default Options\">\n", 0), 0u);
    // The Name attribute keeps the padded label with its blanks, 15 characters as in the plain
    // table. A reader of the XML has to trim it to get the option name.
    EXPECT_NE(table.find("<kw_opt Name=\" concat_assy   \""), std::string::npos);
    EXPECT_NE(table.find("</kw_options>\n"), std::string::npos);
    // The printer has to leave the log in no section when it is done, so that what is logged next
    // is not counted as part of the options.
    EXPECT_EQ(progress_log.section, SECTION_NONE);

    parse(parse_nx_to_catia5_options, {"progress_xml", "nooptions"});
    table = table_of(print_nx_to_catia5_options);
    // The wrapping element is missing as well, not just the rows, so the file stays empty.
    EXPECT_EQ(table, "");
    // The flag is cleared although no row was written. Printing is a step the read depends on, and
    // a caller can't skip it just because the options channel is off.
    EXPECT_EQ(addin_options.view.read_exploded_views, 0);
    // The XML and channel switches are global, and table_of puts back just the file. Without this
    // reset they could carry over into tests that run later in the same process. The checks above
    // are all EXPECT, so this line is reached even when one of them fails.
    reset_progress_log_switches();
}

} // namespace
