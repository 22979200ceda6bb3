// v4tohost's table of selected and default options in the progress file.
#include "programs/v4tohost/host_masks.h"
#include "programs/v4tohost/host_option_table.h"
#include "tests/programs/v4tohost/host_test_support.h"

namespace {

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
    std::string table(std::vector<std::string> words)
    {
        EXPECT_EQ(parse(words), 0);
        open_log();
        const size_t prolog = log_text().size(); // the XML form's prolog, none in plain form
        reset_masks_and_read_mask_file(mask_name);
        print_options_table(mask_name);
        const std::string t = log_text().substr(prolog);
        remove_log();
        return t;
    }
};

TEST_F(HostTableTest, WithoutKeywordsExactlyTheDefaultRowsEach73Characters)
{
    const std::string t = table({});
    EXPECT_EQ(t, std::string(OPTION_TABLE_HEAD) + default_rows + OPTION_TABLE_FOOT);
    for (size_t from = 0, to; (to = t.find('\n', from)) != std::string::npos; from = to + 1) {
        const std::string line = t.substr(from, to - from);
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
    const std::string plain = table({});
    for (const Case& c : cases) {
        const std::string t = table(c.words);
        std::string missing;
        for (size_t from = 0, to; (to = c.added.find('\n', from)) != std::string::npos;
             from = to + 1) {
            const std::string row = c.added.substr(from, to - from + 1);
            if (t.find(row) == std::string::npos) missing += row;
        }
        EXPECT_EQ(missing, "") << c.words[0];
        EXPECT_EQ(t.size(), plain.size() + c.added.size()) << c.words[0];
    }
}

TEST_F(HostTableTest, ALongSurfaceCheckFileGoesOnItsOwnLine)
{
    const std::string file(60, 's');
    const std::string t = table({"surf_check_file", file});
    EXPECT_NE(t.find("| surf check file |                                                     |\n" +
                     file + "\n"),
              std::string::npos);
    const std::string short_file(10, 's');
    EXPECT_NE(table({"surf_check_file", short_file})
                  .find("| surf check file | " + short_file + std::string(40, ' ') + " |\n"),
              std::string::npos);
}

TEST_F(HostTableTest, XmlModeWithTheOptionsChannelOffWritesNothing)
{
    EXPECT_EQ(table({"progress_xml", "nooptions"}), "");
    const std::string t = table({"progress_xml"});
    EXPECT_EQ(t.rfind("<kw_options Description=\"Print of Selected and Default Options\">\n", 0),
              0u);
    EXPECT_NE(t.find("</kw_options>\n"), std::string::npos);
}

TEST_F(HostTableTest, RowsShowTheSettingsFromTheirHomes)
{
    const std::string t = table({"from", "4", "to", "9", "max_nerr", "7", "overwrite", "contained",
                                 "report_issues", "gco_tag_map", "debug_level", "3"});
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
    EXPECT_EQ(t.find("Use pre-existing assembly parts"), std::string::npos);
}
