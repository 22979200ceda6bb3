// Every keyword of the NX entity reader's settings (the reading driver, datums, entity attributes)
// reaches its one setting, in lower and in upper case.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "addin/pmi/stroke_settings.h"
#include "catia4/read/driver_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "tests/addin/options/addin_test_support.h"

using namespace addin_test;

namespace {

// Drives the NX to CATIA V5 option parser with one keyword at a time and checks the single setting
// that each row names. The small functions below read those settings out of several globals, since
// the parser writes to addin_options, the stroke settings, the driver settings and mprops. The
// table pairs a keyword with one of these functions and the value expected after the parse. The
// test at the end walks the table, builds a full command line per row, parses it in lower and in
// upper case, and only then calls the reader function.
const Addin_Options& o = addin_options;

// One keyword and the setting it must reach. A keyword that changes two settings has a row for
// each, as smart_sketch and create_facet_failed_solid do.
struct Keyword_Case {
    // In the rows that expect 1 for system and null-value attributes this word is a condition and
    // not an opposite: read_attrs has to come first.
    const char* before; // a keyword that sets the opposite first ("" for none)
    const char* word;
    // A function is stored instead of a pointer because mass_properties has to convert what it
    // reads. It is called after the parse, so it sees the new value.
    std::function<int()> setting;
    int expected;
};

// Returns a mode and not a flag. The read_pmi, read_gdt and read_linked_pmi words choose three
// different PMI_READ values of the same setting, so these words replace one another.
int pmi_mode()
{
    return o.view.read_pmi;
}
// Lives outside addin_options, in the stroking settings. The parser also clears it for read_pmi_2
// and read_semantic_pmi: after stroke_pmi gives 1, either word brings it back to 0.
int stroke()
{
    return pmi_stroke_settings.stroke;
}
int assy_pmi()
{
    return o.view.read_assy_pmi;
}
int views()
{
    return o.view.read_views;
}
// The rows that expect 1 turn names off first, while the rows that expect 0 begin from the
// parser's defaults.
int names()
{
    return o.assembly.read_name;
}
// This flag also gates system_attrs and null_attrs below, whose words have no effect unless an
// attributes keyword came earlier on the line.
int attrs()
{
    return o.body.read_attrs;
}
// Both smart and smart_sketch set this driver flag; the sketches function tells the two words
// apart.
int smart()
{
    return catia4_driver_settings.smart;
}
// Becomes 1 for smart_sketch and stays 0 for smart, so a change that treats the two words as
// synonyms fails on this setting.
int sketches()
{
    return o.body.smart_sketch;
}
int mass_properties()
{
    // MPROPS_ON is turned into 1 so that the table can expect 1 and 0. Another value is returned
    // unchanged, so a wrong one still fails the row instead of passing as on.
    return mprops == MPROPS_ON ? 1 : mprops;
}
int csg_brep()
{
    return catia4_driver_settings.csg_brep;
}
// Holds one of three choices: all, failed solids only, or none. Several spellings share a choice,
// for example create_facet_failed_brep gives the same value as create_facet_failed_solid.
int create_facet()
{
    return o.body.create_facet;
}
// Three-way as well: read_facet selects the standalone value, read_facet_all the all value and
// no_read_facet none. The standalone rows begin with no_read_facet so that the keyword itself has
// to make the change.
int read_facet()
{
    return o.body.read_facet;
}
// There is no separate off word in the table: fsol and fsol_on take the setting back to 0 after
// fsol2.
int fsol2()
{
    return o.body.fsol2;
}
// Besides its own off words, the six spellings of the failed-solid facet choice clear this flag.
// Those rows turn it on first, since otherwise a parser that left it alone could not be told from
// one that clears it.
int facet_solid_read()
{
    return o.body.facet_solid_read;
}
int part_cleanup()
{
    return o.body.part_cleanup;
}
int tag_solids()
{
    return o.body.tag_solids;
}
int read_groups()
{
    return o.assembly.read_groups;
}
int pmi_pcurves()
{
    return o.view.pmi_pcurves;
}
int check_stub()
{
    return o.view.check_stub;
}
int calc_dim_extents()
{
    return o.view.calc_dim_extents;
}
int orient_in_view()
{
    return o.view.orient_pmi_in_view;
}
int basic_leaders()
{
    return o.view.basic_leaders;
}
int check_leaders()
{
    return o.view.check_leaders;
}
int vismask()
{
    return o.assembly.print_vismask;
}
int internal()
{
    return o.run.internal_mode;
}
int border()
{
    return o.view.create_datum_plane_border;
}
// Depends on word order: read_attrs then read_system_attrs gives 1, while read_system_attrs by
// itself leaves 0.
int system_attrs()
{
    return o.body.read_system_attrs;
}
// Follows the same order rule as the system attributes, with read_null_value_attrs and
// attrs_null_value_on as its words.
int null_attrs()
{
    return o.body.read_null_value_attrs;
}
int pmi_attr()
{
    return o.view.pmi_attr;
}
int use_text_angle()
{
    return o.view.use_pmi_text_angle;
}
int blank_numbers()
{
    return o.view.blank_pmi_numbers;
}

// Hands out a reference to a table that is built on the first call and lives until the program
// ends, so the loop in the test can hold references to its rows.
const std::vector<Keyword_Case>& cases()
{
    // A row with an empty first word starts from the parser's defaults. A new off word needs a
    // first word that turns the setting on, or the row may pass on the default alone.
    static const std::vector<Keyword_Case> rows = {
        {"", "read_pmi", pmi_mode, PMI_READ_RENDERED},
        {"", "read_pmi_on", pmi_mode, PMI_READ_RENDERED},
        {"", "read_gdt", pmi_mode, PMI_READ_SEMANTIC},
        {"", "read_gdt_on", pmi_mode, PMI_READ_SEMANTIC},
        {"", "read_pmi_2", pmi_mode, PMI_READ_SEMANTIC},
        {"", "read_semantic_pmi", pmi_mode, PMI_READ_SEMANTIC},
        {"", "read_linked_pmi", pmi_mode, PMI_READ_LINKED},
        {"", "read_linked_pmi_on", pmi_mode, PMI_READ_LINKED},
        {"read_pmi", "no_read_pmi", pmi_mode, PMI_READ_NONE},
        {"read_pmi", "read_pmi_off", pmi_mode, PMI_READ_NONE},
        {"", "stroke_pmi", stroke, 1},
        {"", "stroke_all_pmi", stroke, 1},
        {"", "write_stroked_pmi", stroke, 1},
        {"stroke_pmi", "write_non_stroked_pmi", stroke, 0},
        {"stroke_pmi", "read_pmi_2", stroke, 0},
        {"stroke_pmi", "read_semantic_pmi", stroke, 0},
        {"", "read_assy_pmi", assy_pmi, 1},
        {"", "read_assy_pmi_on", assy_pmi, 1},
        {"", "read_subassy_pmi", assy_pmi, 1},
        {"", "read_subassy_pmi_on", assy_pmi, 1},
        {"read_assy_pmi", "no_read_assy_pmi", assy_pmi, 0},
        {"read_assy_pmi", "read_assy_pmi_off", assy_pmi, 0},
        {"read_assy_pmi", "no_read_subassy_pmi", assy_pmi, 0},
        {"read_assy_pmi", "read_subassy_pmi_off", assy_pmi, 0},
        {"", "read_views", views, 1},
        {"", "read_views_on", views, 1},
        {"read_views", "no_read_views", views, 0},
        {"read_views", "read_views_off", views, 0},
        {"no_read_names", "read_name", names, 1},
        {"no_read_names", "read_names", names, 1},
        {"no_read_names", "read_name_on", names, 1},
        {"no_read_names", "read_names_on", names, 1},
        {"", "no_read_name", names, 0},
        {"", "no_read_names", names, 0},
        {"", "read_name_off", names, 0},
        {"", "read_names_off", names, 0},
        {"", "read_attrs", attrs, 1},
        {"", "attr_on", attrs, 1},
        {"", "read_attrs_on", attrs, 1},
        {"read_attrs", "no_read_attrs", attrs, 0},
        {"read_attrs", "attr_off", attrs, 0},
        {"read_attrs", "read_attrs_off", attrs, 0},
        {"", "smart", smart, 1},
        {"", "smart_sketch", smart, 1},
        {"", "smart_sketch", sketches, 1},
        {"", "smart", sketches, 0}, // the history without its sketches
        {"", "mprops", mass_properties, 1},
        {"mprops", "mprops_off", mass_properties, 0},
        {"", "csg_brep", csg_brep, 1},
        {"", "create_facet", create_facet, CREATE_FACET_ALL},
        {"", "create_facets", create_facet, CREATE_FACET_ALL},
        {"", "create_facets_on", create_facet, CREATE_FACET_ALL},
        {"", "create_facet_on", create_facet, CREATE_FACET_ALL},
        {"", "create_facet_failed_solid", create_facet, CREATE_FACET_FAILED_SOLID},
        {"", "create_facet_for_failed_solid", create_facet, CREATE_FACET_FAILED_SOLID},
        {"", "create_facets_failed_solid", create_facet, CREATE_FACET_FAILED_SOLID},
        {"", "create_facet_failed_brep", create_facet, CREATE_FACET_FAILED_SOLID},
        {"", "create_facets_failed_solid_on", create_facet, CREATE_FACET_FAILED_SOLID},
        {"", "create_facet_failed_solid_on", create_facet, CREATE_FACET_FAILED_SOLID},
        {"create_facet", "no_create_facet", create_facet, CREATE_FACET_NONE},
        {"create_facet", "no_create_facets", create_facet, CREATE_FACET_NONE},
        {"create_facet", "create_facets_off", create_facet, CREATE_FACET_NONE},
        {"create_facet", "create_facet_off", create_facet, CREATE_FACET_NONE},
        {"no_read_facet", "read_facet", read_facet, READ_FACET_STANDALONE},
        {"no_read_facet", "read_facets", read_facet, READ_FACET_STANDALONE},
        {"no_read_facet", "read_facets_on", read_facet, READ_FACET_STANDALONE},
        {"no_read_facet", "read_facet_on", read_facet, READ_FACET_STANDALONE},
        {"", "read_facet_all", read_facet, READ_FACET_ALL},
        {"", "read_facets_all", read_facet, READ_FACET_ALL},
        {"", "read_all_facet", read_facet, READ_FACET_ALL},
        {"", "read_all_facets", read_facet, READ_FACET_ALL},
        {"", "read_all_facet_on", read_facet, READ_FACET_ALL},
        {"", "read_all_facets_on", read_facet, READ_FACET_ALL},
        {"", "read_facets_all_on", read_facet, READ_FACET_ALL},
        {"", "read_facet_all_on", read_facet, READ_FACET_ALL},
        {"", "no_read_facet", read_facet, READ_FACET_NONE},
        {"", "no_read_facets", read_facet, READ_FACET_NONE},
        {"", "read_facets_off", read_facet, READ_FACET_NONE},
        {"", "read_facet_off", read_facet, READ_FACET_NONE},
        {"", "fsol2", fsol2, 1},
        {"", "fsol2_on", fsol2, 1},
        {"fsol2", "fsol", fsol2, 0},
        {"fsol2", "fsol_on", fsol2, 0},
        {"", "facet_solid_read", facet_solid_read, 1},
        {"", "facet_solid_read_on", facet_solid_read, 1},
        {"facet_solid_read", "no_facet_solid_read", facet_solid_read, 0},
        {"facet_solid_read", "facet_solid_read_off", facet_solid_read, 0},
        {"facet_solid_read", "create_facet_failed_solid", facet_solid_read, 0},
        {"facet_solid_read", "create_facet_for_failed_solid", facet_solid_read, 0},
        {"facet_solid_read", "create_facets_failed_solid", facet_solid_read, 0},
        {"facet_solid_read", "create_facet_failed_brep", facet_solid_read, 0},
        {"facet_solid_read", "create_facets_failed_solid_on", facet_solid_read, 0},
        {"facet_solid_read", "create_facet_failed_solid_on", facet_solid_read, 0},
        {"", "part_cleanup", part_cleanup, 1},
        {"", "part_cleanup_on", part_cleanup, 1},
        {"part_cleanup", "no_part_cleanup", part_cleanup, 0},
        {"part_cleanup", "part_cleanup_off", part_cleanup, 0},
        {"", "tag_solids", tag_solids, 1},
        {"", "tag_solids_on", tag_solids, 1},
        {"", "read_groups", read_groups, 1},
        {"", "read_groups_on", read_groups, 1},
        {"read_groups", "no_read_groups", read_groups, 0},
        {"read_groups", "read_groups_off", read_groups, 0},
        {"", "pmi_pcurves", pmi_pcurves, 1},
        {"", "pmi_pcurves_on", pmi_pcurves, 1},
        {"pmi_pcurves", "no_pmi_pcurves", pmi_pcurves, 0},
        {"pmi_pcurves", "pmi_pcurves_off", pmi_pcurves, 0},
        {"", "check_stub", check_stub, 1},
        {"", "check_stub_on", check_stub, 1},
        {"check_stub", "no_check_stub", check_stub, 0},
        {"check_stub", "check_stub_off", check_stub, 0},
        {"", "calc_dim_extents", calc_dim_extents, 1},
        {"", "calc_dim_extents_on", calc_dim_extents, 1},
        {"calc_dim_extents", "no_calc_dim_extents", calc_dim_extents, 0},
        {"calc_dim_extents", "calc_dim_extents_off", calc_dim_extents, 0},
        {"", "orient_pmi_in_view", orient_in_view, 1},
        {"", "orient_pmi_in_view_on", orient_in_view, 1},
        {"orient_pmi_in_view", "no_orient_pmi_in_view", orient_in_view, 0},
        {"orient_pmi_in_view", "orient_pmi_in_view_off", orient_in_view, 0},
        {"", "basic_leaders", basic_leaders, 1},
        {"", "basic_leaders_on", basic_leaders, 1},
        {"basic_leaders", "no_basic_leaders", basic_leaders, 0},
        {"basic_leaders", "basic_leaders_off", basic_leaders, 0},
        {"", "check_leaders", check_leaders, 1},
        {"", "check_leaders_on", check_leaders, 1},
        {"check_leaders", "no_check_leaders", check_leaders, 0},
        {"check_leaders", "check_leaders_off", check_leaders, 0},
        {"", "print_vismask", vismask, 1},
        {"", "print_vismask_on", vismask, 1},
        {"", "internal", internal, 1},
        {"", "create_datum_plane_border", border, 1},
        {"", "create_datum_plane_border_on", border, 1},
        {"create_datum_plane_border", "no_create_datum_plane_border", border, 0},
        {"create_datum_plane_border", "create_datum_plane_border_off", border, 0},
        {"read_attrs", "read_system_attrs", system_attrs, 1},
        {"read_attrs", "attrs_system_on", system_attrs, 1},
        {"", "read_system_attrs", system_attrs, 0}, // only after the attributes keyword
        {"", "attrs_system_on", system_attrs, 0},
        {"read_attrs", "read_null_value_attrs", null_attrs, 1},
        {"read_attrs", "attrs_null_value_on", null_attrs, 1},
        {"", "read_null_value_attrs", null_attrs, 0},
        {"", "attrs_null_value_on", null_attrs, 0},
        {"", "pmi_attr", pmi_attr, 1},
        {"", "use_pmi_text_angle", use_text_angle, 1},
        {"", "use_pmi_text_angle_on", use_text_angle, 1},
        {"use_pmi_text_angle", "no_use_pmi_text_angle", use_text_angle, 0},
        {"use_pmi_text_angle", "use_pmi_text_angle_off", use_text_angle, 0},
        {"", "blank_pmi_numbers", blank_numbers, 1},
    };
    return rows;
}

// Takes its argument by value and changes that copy, so the word in the table keeps its lower
// case.
std::string upper(std::string word)
{
    // The cast to unsigned char matters because toupper has undefined behaviour for negative
    // values other than EOF. Digits and underscores pass through, so read_pmi_2 becomes
    // READ_PMI_2.
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return word;
}

// Checks two spellings per row, all lower and all upper. Mixed case is not covered here.
TEST(EntityReaderKeywords, EachKeywordReachesItsSettingInEitherCase)
{
    for (const Keyword_Case& c : cases())
        for (const std::string& word : {std::string(c.word), upper(c.word)}) {
            // The command line opens with three positional words: the command, the part and the
            // output file. The parser refuses a shorter line with its usage text, and the keywords
            // come after these three.
            std::vector<std::string> words = {"hosttoX", "part.prt", "out.file"};
            // An empty first word is left out entirely, so the parser never meets an empty
            // argument. When present, it keeps its lower case in both passes.
            if (*c.before != '\0') words.push_back(c.before);
            words.push_back(word);
            // The list is rebuilt for each spelling and parsed from the defaults, so the order of
            // the table rows does not matter.
            parse(parse_nx_to_catia5_options, Words(words));
            // The message prints the word as it was passed, which tells a failure in upper case
            // from one in lower case.
            EXPECT_EQ(c.setting(), c.expected) << c.before << " " << word;
        }
}

} // namespace
