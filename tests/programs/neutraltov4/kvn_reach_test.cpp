// Options that reach their setting and change the model: entity_colour (the
// entity summary colours every entity), units (the readers take the option's
// unit in place of the file's, in both programs), export without a header
// (said on the info channel and in the summary), and a failed run that never
// calls its output a success.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "gco/attributes/colour_attributes.h"
#include "gco/store/gco_block.h"
#include "store_ops/neutral_file/neutral_reader.h"
#include "store_ops/reports/entity_colour.h"
#include "tests/programs/neutraltov4/kvn_test_support.h"
#include "tests/programs/program_runner.h"

using program_test::run_program;
using program_test::Scratch;
using quillon_test::read_file;

namespace {

// The bytes as the file's whole content.
void write_bytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

const std::string fixtures = std::string(QUILLON_FIXTURES) + "/programs/";

program_test::Run_Result kvn(const Scratch& s, std::vector<std::string> args,
                             const std::string& progress = "")
{
    return run_program(s, std::move(args), progress, NEUTRALTOV4_PATH);
}

// The sample as a neutral file, by v4toneutral (with its keywords).
std::string sample_kvn(const Scratch& s, const std::string& name,
                       std::vector<std::string> keywords = {})
{
    const std::string path = s.path(name);
    std::vector<std::string> args = {fixtures + "sample.model", path};
    args.insert(args.end(), keywords.begin(), keywords.end());
    const auto r = run_program(s, args, s.path(name + ".log"));
    EXPECT_EQ(r.code, 0) << r.screen;
    return path;
}

struct Read_Back {
    GCO_Block block{};
    double units = 0;
    ~Read_Back() { free_gco_block(&block); }
};

// A neutral file read in this process, with the unit its file states.
void read_back(const std::string& path, Read_Back* r)
{
    testing::internal::CaptureStdout();
    EXPECT_GT(get_gco(path.c_str(), &r->block), 0);
    testing::internal::GetCapturedStdout();
    r->units = units_factor;
}

// The RGB colours the slots' colour attributes hold.
std::vector<int> rgb_colours(const GCO_Block& b)
{
    std::vector<int> colours;
    for (int id = 0; id < b.num_ents; ++id) {
        int source = 0, colour = 0;
        if (get_colour_attribute(b.gco_data, id, &source, &colour) == 0 &&
            source == GCO_COLOUR_SOURCE_RGB)
            colours.push_back(colour);
    }
    return colours;
}

} // namespace

TEST_F(KvnTest, EntityColourAndUnitsReachTheirSettings)
{
    ASSERT_EQ(parse({"entity_colour", "255", "0", "0"}), 0);
    EXPECT_EQ(entity_colour_request.red, 255);
    EXPECT_EQ(entity_colour_request.green, 0);
    EXPECT_EQ(entity_colour_request.blue, 0);
    ASSERT_EQ(parse({"units", "inches"}), 0);
    EXPECT_EQ(units_option, 25.4);
    EXPECT_EQ(entity_colour_request.red, -1) << "each parse starts from the defaults";
    ASSERT_EQ(parse({}), 0);
    EXPECT_EQ(units_option, 0.0);
    // The reader takes the option's unit, and says so.
    Scratch s("kvn_units_reader");
    const std::string in = sample_kvn(s, "in.kvn");
    units_option = 25.4;
    open_log();
    Read_Back r;
    read_back(in, &r);
    EXPECT_EQ(r.units, 25.4);
    EXPECT_NE(log_text().find("Info: units 25.4 of the option used in place of the file's 1\n"),
              std::string::npos)
        << log_text();
    units_option = 0.0;
}

TEST(KvnReach, EntityColourColoursTheWrittenModel)
{
    Scratch s("kvn_entity_colour");
    const std::string in = sample_kvn(s, "in.kvn");
    for (const bool coloured : {false, true}) {
        std::vector<std::string> args = {in, s.path("out.model"), "T"};
        if (coloured) args.insert(args.end(), {"entity_colour", "255", "0", "0"});
        const auto r = kvn(s, args);
        ASSERT_EQ(r.code, 0) << r.screen;
        const std::string back = sample_kvn(s, "back.kvn");
        const auto v = run_program(s, {s.path("out.model"), back}, s.path("back.log"));
        ASSERT_EQ(v.code, 0) << v.screen;
        Read_Back b;
        read_back(back, &b);
        const std::vector<int> colours = rgb_colours(b.block);
        ASSERT_FALSE(colours.empty());
        int red = 0;
        for (int c : colours) red += c == 0xFF0000;
        if (coloured) {
            EXPECT_EQ(red, static_cast<int>(colours.size())) << "every entity red";
        } else {
            EXPECT_LT(red, static_cast<int>(colours.size())) << "the sample's own colours";
        }
        if (coloured) {
            EXPECT_NE(read_file(s.path("prog.log"))
                          .find("INFO : colour change [255 0 0] applied to entities"),
                      std::string::npos);
        }
    }
}

TEST(KvnReach, UnitsGiveTheModelTheOptionsUnitInBothPrograms)
{
    Scratch s("kvn_units");
    // v4toneutral: the neutral file states the option's unit, not the model's.
    Read_Back plain, inches;
    read_back(sample_kvn(s, "plain.kvn"), &plain);
    read_back(sample_kvn(s, "inches.kvn", {"units", "inches"}), &inches);
    EXPECT_EQ(plain.units, 1.0);
    EXPECT_EQ(inches.units, 25.4);
    // neutraltov4: the CATIA model is an inch model; its coordinates are not scaled.
    const auto r = kvn(s, {s.path("plain.kvn"), s.path("inch.model"), "T", "units", "inches"});
    ASSERT_EQ(r.code, 0) << r.screen;
    const auto v = run_program(s, {s.path("inch.model"), s.path("back.kvn")}, s.path("back.log"));
    ASSERT_EQ(v.code, 0) << v.screen;
    Read_Back back;
    read_back(s.path("back.kvn"), &back);
    EXPECT_EQ(back.units, 25.4);
    EXPECT_EQ(back.block.num_ents, plain.block.num_ents);
}

TEST(KvnReach, AnExportWithoutItsHeaderSaysSoAndNamesWhereTheHeaderIsLookedFor)
{
    Scratch s("kvn_export_no_header");
    const std::string in = sample_kvn(s, "in.kvn");
    const auto r = kvn(s, {in, s.path("out.model"), "T", "export"});
    EXPECT_EQ(r.code, 0) << r.screen;
    EXPECT_NE(r.screen.find("No export header: a model file is written, not an export file"),
              std::string::npos)
        << r.screen;
    const std::string log = read_file(s.path("prog.log"));
    for (const char* text : {"Info: no export header - a model file is written in place of the "
                             "export file\n",
                             "KW_CATIA_EXPORT_HEADER, KW_CATIA_EXPORT_HDR, "
                             "$KW_INST/data/catia/export_header or "
                             "/opt/quillon/data/catia/export_header\n",
                             "  No export header: a model file is written, not an export file\n"})
        EXPECT_NE(log.find(text), std::string::npos) << text << "\n" << log;
    // With the header the summary says nothing of it.
    write_bytes(s.path("header"), std::string(80, ' '));
    const auto h = kvn(s, {in, s.path("out2.model"), "T", "export_header", s.path("header")});
    EXPECT_EQ(h.code, 0) << h.screen;
    EXPECT_EQ(h.screen.find("No export header"), std::string::npos) << h.screen;
}

TEST(KvnReach, ARunThatEndsWithCode1NeverCallsItsOutputASuccess)
{
    Scratch s("code1_no_success");
    // An option error sets the read status: v4toneutral ends with code 1.
    const auto r = run_program(s, {fixtures + "sample.model", s.path("o.kvn"), "from"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.screen.find("successfully"), std::string::npos) << r.screen;
    EXPECT_NE(r.screen.find("KVN file created - read errors in translation"), std::string::npos)
        << r.screen;
}

TEST(KvnReach, AnOutputThatIsNoRegularFileIsWrittenInPlace)
{
    // No unfinished file can go beside a device: the model is written to it directly.
    Scratch s("kvn_device_output");
    const std::string in = sample_kvn(s, "in.kvn");
    const auto r = kvn(s, {in, "/dev/null", "T"});
    EXPECT_EQ(r.code, 0) << r.screen;
    EXPECT_NE(r.screen.find("CATIA file successfully created"), std::string::npos) << r.screen;
}
