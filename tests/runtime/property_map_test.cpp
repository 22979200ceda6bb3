#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/windows/fs.h"
#include "runtime/messages.h"
#include "runtime/property_map.h"
#include "tests/support/scratch_dir.h"

namespace {

using quillon_test::read_all;

struct Map_Fixture : ::testing::Test {
    std::string dir, log, map;
    void SetUp() override
    {
        char pattern[] = "/tmp/quillon_mapXXXXXX";
        dir = mkdtemp(pattern);
        log = dir + "/progress.log";
        map = dir + "/props.csv";
        free_property_mappings();
        reset_progress_log_switches();
        progress_log.debug_on = 1;
        progress_log.progress_file = fopen(log.c_str(), "w");
    }
    void TearDown() override
    {
        free_property_mappings();
        fclose(progress_log.progress_file);
        progress_log.progress_file = nullptr;
        reset_progress_log_switches();
        platform_remove_tree(dir.c_str());
    }
    void write_map(const char* content)
    {
        FILE* f = fopen(map.c_str(), "w");
        fputs(content, f);
        fclose(f);
    }
    std::string logged()
    {
        fflush(progress_log.progress_file);
        return read_all(log);
    }
    struct Result {
        int found;
        std::string target;
        int derive;
        std::string value, type, units;
    };
    Result look(const char* name)
    {
        const char* target = "-";
        const char* value = "-";
        const char* type = "-";
        const char* units = "-";
        int32_t derive = -9;
        int found = map_cad_property(map.c_str(), name, &target, &derive, &value, &type, &units);
        return {found, target, derive, value, type, units};
    }
};

} // namespace

TEST_F(Map_Fixture, EscapedNamesDefaultsAndMessages)
{
    write_map("# comment\n"
              "price\\,net,cost,1,0,text,EUR\r\n"
              "a\\\\,b,x,y,1,2,3\n" // the second comma of the escaped pair splits: ignored
              "one,two,three\n"
              ",,0,,,\n"
              "NULL,,1,,,\n"
              "hidden,h2,6,d,t,u\n"
              "odd,o2,3,d,t,u\n");
    Result r = look("price,net");
    EXPECT_EQ(r.found, 1);
    EXPECT_EQ(r.target, "cost");
    EXPECT_EQ(r.derive, 1);
    EXPECT_EQ(r.type, "text");
    EXPECT_EQ(r.units, "EUR");

    Result d = look("unlisted");
    EXPECT_EQ(d.found, 1);
    EXPECT_EQ(d.derive, 1); // the last default line
    EXPECT_EQ(d.target, "unlisted");
    EXPECT_EQ(d.value, "-"); // other outputs unchanged

    EXPECT_EQ(look("odd").found, 1);
    EXPECT_EQ(look("odd").derive, 3);
    EXPECT_EQ(look("hidden").target, "h2");

    std::string text = logged();
    EXPECT_NE(text.find("Ignoring line in property mapping table :- \"a\\\\,b,x,y,1,2,3\"\n"),
              std::string::npos);
    EXPECT_NE(text.find("Ignoring line in property mapping table :- \"one,two,three\"\n"),
              std::string::npos);
    EXPECT_NE(text.find("contains 5 mappings\n"), std::string::npos);
    EXPECT_NE(text.find("CAD Property Mapping price,net, cost, 1, 0, text,\n"), std::string::npos);
    EXPECT_NE(text.find("CAD Property price,net : Mapped to cost by CAD Property Mapping\n"),
              std::string::npos);
    EXPECT_NE(text.find("CAD Property hidden : Mapped to h2 and HIDDEN by CAD Property Mapping\n"),
              std::string::npos);
    std::string invalid = "CAD Property odd : Suppressed by invalid \"derive from\" setting in CAD "
                          "Property Mapping\n";
    size_t first = text.find(invalid);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find(invalid, first + 1), std::string::npos); // reported once
    EXPECT_EQ(text.find("unlisted"), std::string::npos);         // a default mapping is silent
}

TEST_F(Map_Fixture, NoMatchWithoutDefaults)
{
    write_map("a,b,0,,,\n");
    EXPECT_EQ(look("a").derive, 0);
    EXPECT_EQ(look("z").found, 0);
    EXPECT_NE(logged().find("CAD Property a : Suppressed by CAD Property Mapping\n"),
              std::string::npos);
    EXPECT_NE(logged().find("No mapping found for CAD Property z in CAD Property Mapping file\n"),
              std::string::npos);
}

TEST_F(Map_Fixture, MissingFileBecomesTemplateOfNamesMet)
{
    for (const char* name : {"A", "B", "A", "x,y"}) EXPECT_EQ(look(name).found, 0);
    EXPECT_EQ(read_all(map),
              "# Mapping from input attribute name to JT property name\n"
              "#\n"
              "# Line Format:-\n"
              "# Source name,Target name,Data derived from,Default Value,Value Type,Default Units\n"
              "#     Data derived from:-\n"
              "#     0 - Do not convert\n"
              "#     1 - Use the source values as given\n"
              "#     2 - Calculate the values form the source data\n"
              "#     3 - Always use the default values\n"
              "#     4 - Use the default values where no other values are found\n"
              "#     5 - Use null values only where no other values are found\n"
              "#     6 - Use the source values as given and hide\n"
              "#\n"
              "A,A,1,0,0,0\n"
              "B,B,1,0,0,0\n"
              "x\\,y,x\\,y,1,0,0,0\n");
    EXPECT_NE(logged().find("CAD Property File " + map + " : created \n"), std::string::npos);

    // The template reads back in a later run: the escaped name maps to itself.
    free_property_mappings();
    Result r = look("x,y");
    EXPECT_EQ(r.found, 1);
    EXPECT_EQ(r.target, "x,y");
}

// A file of comments alone loads nothing: lookups give 0 with the outputs
// unchanged, and the file is read again at the next lookup.
TEST_F(Map_Fixture, CommentsOnlyFileIsReadAgain)
{
    write_map("# nothing yet\n#\n");
    Result r = look("a");
    EXPECT_EQ(r.found, 0);
    EXPECT_EQ(r.target, "-");
    EXPECT_EQ(r.derive, -9);
    EXPECT_EQ(logged().find("contains"), std::string::npos);
    write_map("# now\na,b,6,v,t,u\n");
    r = look("a");
    EXPECT_EQ(r.found, 1);
    EXPECT_EQ(r.target, "b");
    EXPECT_EQ(r.derive, DERIVE_SOURCE_VALUES_HIDDEN);
    EXPECT_NE(logged().find("CAD Property a : Mapped to b and HIDDEN by CAD Property Mapping\n"),
              std::string::npos);
}
