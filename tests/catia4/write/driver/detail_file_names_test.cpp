// The model file names of an assembly's details: the order of the forms, the list that keeps
// them stable and unique, the character rules, the report, and the names that cannot be made.
#include <string>
#include <vector>

#include "catia4/write/driver/detail_file_names.h"
#include "tests/catia4/write/driver/name_test_models.h"

namespace {

using name_test::Assembly_Block;
using name_test::NameTest;
using name_test::set_name_variable;

class DetailNamesTest : public NameTest {
protected:
    Assembly_Block model;
    Detail_File_Entry* list = nullptr;
    std::string out;

    void SetUp() override
    {
        NameTest::SetUp();
        out = dir + "/out/wing.model";
    }
    void TearDown() override
    {
        free_detail_file_list(&list);
        NameTest::TearDown();
    }
    // The path asked for and the result.
    std::pair<std::string, int> ask(int id, double scale = 1.0, int mirror = 1)
    {
        std::string path;
        const int rc =
            build_detail_file_name(out.c_str(), &model.block, id, mirror, scale, &list, &path);
        return {path, rc};
    }
    std::string in_out(const std::string& name) { return dir + "/out/" + name + ".model"; }
    size_t entries() const
    {
        size_t n = 0;
        for (const Detail_File_Entry* e = list; e != nullptr; e = e->next) ++n;
        return n;
    }
};

TEST_F(DetailNamesTest, NamedDetailKeepsItsFileAndScalesGetTheirOwn)
{
    const int bracket = model.detail("bracket");
    EXPECT_EQ(ask(bracket), std::make_pair(in_out("BRACKET"), 1));
    EXPECT_EQ(ask(bracket), std::make_pair(in_out("BRACKET"), 0));
    // A mirroring placement at the same scale shares the file.
    EXPECT_EQ(ask(bracket, 1.0, -1), std::make_pair(in_out("BRACKET"), 0));
    // Within 1e-7 of 1 is 1; within 1e-5 of a listed scale is that scale.
    EXPECT_EQ(ask(bracket, 1.00000005), std::make_pair(in_out("BRACKET"), 0));
    EXPECT_EQ(ask(bracket, 2.5), std::make_pair(in_out("BRACKET_2.5"), 1));
    EXPECT_EQ(ask(bracket, 2.500004), std::make_pair(in_out("BRACKET_2.5"), 0));
    // -2.5 writes as 2.5 but is another scale: the gco id tells them apart.
    const std::string suffixed = "BRACKET_2.5_" + std::to_string(bracket);
    EXPECT_EQ(ask(bracket, -2.5), std::make_pair(in_out(suffixed), 1));
    EXPECT_EQ(ask(bracket, -2.5), std::make_pair(in_out(suffixed), 0));
    EXPECT_EQ(entries(), 3u);
    EXPECT_EQ(run_status.write_status, RUN_STATUS_OK);
}

TEST_F(DetailNamesTest, TwoDetailsOfOneCleanNameAreToldApartByGcoId)
{
    const int lower = model.detail("bracket");
    const int upper = model.detail("Bracket");
    EXPECT_EQ(ask(lower).first, in_out("BRACKET"));
    EXPECT_EQ(ask(upper), std::make_pair(in_out("BRACKET_" + std::to_string(upper)), 1));
    EXPECT_EQ(ask(upper, 3.0), std::make_pair(in_out("BRACKET_3"), 1));
}

TEST_F(DetailNamesTest, UnnamedDetailTakesItsGcoIdAndAskedAgainWarns)
{
    while (model.block.num_ents < 417) model.member_point();
    const int unnamed = model.detail(nullptr);
    ASSERT_EQ(unnamed, 417);
    EXPECT_EQ(ask(unnamed), std::make_pair(in_out("417"), 1));
    const std::string again =
        logged([&] { EXPECT_EQ(ask(unnamed), std::make_pair(in_out("417"), 0)); });
    EXPECT_NE(again.find("Warning: Unable to generate unique named file\n"), std::string::npos);
    EXPECT_EQ(ask(unnamed, 0.5), std::make_pair(in_out("417_0.5"), 1));
    EXPECT_EQ(entries(), 2u);
    EXPECT_EQ(run_status.write_status, RUN_STATUS_OK);
    // -0.5 writes as 0.5, and the numeric form has no retry: its model must not be taken for
    // the one at 0.5, so the detail fails.
    EXPECT_EQ(ask(unnamed, -0.5).second, DETAIL_NAME_FAILED);
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    EXPECT_EQ(entries(), 2u);
}

TEST_F(DetailNamesTest, BaseNamesLongerThan68TakeTheNumericForm)
{
    const std::string n68(68, 'a'), n69(69, 'b'), n66(66, 'c');
    const int fits = model.detail(n68.c_str());
    const int over = model.detail(n69.c_str());
    const int scaled = model.detail(n66.c_str());
    EXPECT_EQ(ask(fits).first, in_out(std::string(68, 'A')));
    EXPECT_EQ(ask(over).first, in_out(std::to_string(over)));
    // "_2" makes 68: still the name; "_25" makes 69: the numeric form.
    EXPECT_EQ(ask(scaled, 2.0).first, in_out(std::string(66, 'C') + "_2"));
    EXPECT_EQ(ask(scaled, 25.0).first, in_out(std::to_string(scaled) + "_25"));
    // Asked again by its name, the numeric file is found.
    EXPECT_EQ(ask(over), std::make_pair(in_out(std::to_string(over)), 0));
}

TEST_F(DetailNamesTest, SuffixedRetryTooLongFallsBackToTheNumericForm)
{
    const std::string upper(65, 'D');
    const int first = model.detail(std::string(65, 'd').c_str());
    const int second = model.detail(upper.c_str());
    EXPECT_EQ(ask(first).first, in_out(upper));
    // 65 + "_1" is 67: the suffixed form fits.
    EXPECT_EQ(ask(second).first, in_out(upper + "_" + std::to_string(second)));
    while (model.block.num_ents < 100) model.member_point();
    const int third = model.detail((std::string(64, 'd') + "D").c_str());
    ASSERT_EQ(third, 100);
    // 65 + "_100" is 69: the numeric form.
    EXPECT_EQ(ask(third), std::make_pair(in_out("100"), 1));
}

TEST_F(DetailNamesTest, PrefixVariableAndConcatAssy)
{
    const int bracket = model.detail("bracket");
    set_name_variable("KW_CATIA_PREFIX", "P1");
    EXPECT_EQ(ask(bracket).first, in_out("P1.BRACKET"));
    free_detail_file_list(&list);
    name_test::clear_name_environment();
    catia_write_settings.concat_assy = true;
    EXPECT_EQ(ask(bracket).first, out + "_BRACKET.model");
    // No folder in the output name: no prefix without concat_assy.
    catia_write_settings.concat_assy = false;
    free_detail_file_list(&list);
    out = "wing.model";
    EXPECT_EQ(ask(bracket).first, "BRACKET.model");
}

TEST_F(DetailNamesTest, ConcatAssyNumericFormLosesTheEndOfTheTopLevelName)
{
    catia_write_settings.concat_assy = true;
    out = dir + "/out/" + std::string(64, 'w') + ".model";
    const int unnamed = model.detail(nullptr);
    // Base: 64 w, ".model", "_0" is 72: the 4 characters before the end of the output name go.
    EXPECT_EQ(ask(unnamed).first, dir + "/out/" + std::string(64, 'w') + ".m_0.model");
}

TEST_F(DetailNamesTest, LongPrefixVariableThatNoRepairBringsWithin68Fails)
{
    set_name_variable("KW_CATIA_PREFIX", std::string(70, 'P').c_str());
    // Only the one character of the output's base name may go: 72 stays over 68.
    out = dir + "/out/w";
    const int unnamed = model.detail(nullptr);
    const int named = model.detail("bracket");
    for (int id : {unnamed, named}) {
        run_status.write_status = RUN_STATUS_OK;
        std::pair<std::string, int> got;
        const std::string text = logged([&] { got = ask(id); });
        EXPECT_EQ(got.second, DETAIL_NAME_FAILED) << id;
        EXPECT_NE(text.find("no model file name of at most 68 characters"), std::string::npos)
            << text;
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    }
    EXPECT_EQ(list, nullptr);
    // A longer output base gives the repair room: the characters before its end go.
    out = dir + "/out/wing.model";
    EXPECT_EQ(ask(unnamed), std::make_pair(dir + "/out/" + std::string(66, 'P') + ".0.model", 1));
}

struct Clean_Case {
    const char* name;
    bool ps_assy;
    const char* repchar;  // null: KW_CATIA_REPCHAR unset
    const char* outchars; // null: KW_CATIA_OUTCHARS unset
    const char* expected;
};

class CleanCatiaNameTest : public NameTest, public testing::WithParamInterface<Clean_Case> {};

TEST_P(CleanCatiaNameTest, Characters)
{
    const Clean_Case& c = GetParam();
    if (c.repchar != nullptr) setenv("KW_CATIA_REPCHAR", c.repchar, 1);
    if (c.outchars != nullptr) setenv("KW_CATIA_OUTCHARS", c.outchars, 1);
    apply_catia_write_environment();
    catia_write_settings.catia_file_type = c.ps_assy ? CATIA_FILE_PS_ASSY : CATIA_FILE_SESSION;
    std::string name = c.name;
    clean_catia_name(&name, detail_name_options_of_run());
    EXPECT_EQ(name, c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CleanCatiaNameTest,
    testing::Values(Clean_Case{"a b", false, "$", nullptr, "A$B"},
                    Clean_Case{"x/y", false, "$", nullptr, "X$Y"},
                    Clean_Case{"a-b", false, "$", nullptr, "A-B"},
                    Clean_Case{"a b  ", false, nullptr, nullptr, "A_B"},
                    Clean_Case{"   ", false, nullptr, nullptr, "___"},
                    Clean_Case{"a!b~c:d", false, nullptr, nullptr, "A!B~C:D"},
                    Clean_Case{"a!b~c:d", true, nullptr, nullptr, "A_B_C_D"},
                    Clean_Case{"p%q.r-s+t#u@v_w", true, nullptr, nullptr, "P%Q.R-S+T#U@V_W"},
                    Clean_Case{"a.b-c", false, nullptr, "-", "A_B-C"},
                    Clean_Case{"a.b-c", false, nullptr, "", "A_B_C"},
                    // A separator or nothing as replacement would make a folder or cut the name.
                    Clean_Case{"a b", false, "/", nullptr, "A_B"},
                    Clean_Case{"a b", false, "", nullptr, "A_B"},
                    Clean_Case{"a\xe9\x01z", false, "#x", nullptr, "A##Z"}));

TEST_F(DetailNamesTest, ReportOfANewName)
{
    const int bracket = model.detail("bracket");
    const std::string first = logged([&] { ask(bracket, 2.0, -1); });
    const std::string expected = "\nINFO >>>\nINFO ASSY:" + out +
                                 "\nINFO ASSY: DETAIL    :bracket\n" +
                                 "INFO ASSY: GEOM FILE :" + in_out("BRACKET_2") + "\n" +
                                 "INFO ASSY: KWLREF    : " + std::to_string(bracket) +
                                 " :SCALE : 2.000000 :MIRROR : yes\nINFO <<<\n\n";
    EXPECT_NE(first.find(expected), std::string::npos) << first;
    EXPECT_EQ(logged([&] { ask(bracket, 2.0, 1); }), "");
    const std::string unmirrored = logged([&] { ask(bracket, 1.0, 1); });
    EXPECT_NE(unmirrored.find(":SCALE : 1.000000 :MIRROR : no\n"), std::string::npos);
}

TEST_F(DetailNamesTest, PsAssyNamesFromARealMpartname)
{
    catia_write_settings.catia_file_type = CATIA_FILE_PS_ASSY;
    const int plate = model.detail("plate");
    model.mpartname(plate, "Plate-7");
    const int generated = model.detail("nut");
    model.mpartname(generated, "#12");
    EXPECT_EQ(ask(plate).first, in_out("PLATE-7"));
    EXPECT_EQ(ask(plate), std::make_pair(in_out("PLATE-7"), 0));
    EXPECT_EQ(ask(generated).first, in_out("NUT"));
    // Outside ps_assy the MPARTNAME is not looked at.
    catia_write_settings.catia_file_type = CATIA_FILE_SESSION;
    free_detail_file_list(&list);
    EXPECT_EQ(ask(plate).first, in_out("PLATE"));
}

// A clash that the retry does not resolve: the name belongs to another detail, whose file must
// not be written over, so this detail gets none.
TEST_F(DetailNamesTest, ClashWithAnotherDetailsFileFailsTheDetail)
{
    const int bracket = model.detail("bracket");
    const int other = model.detail("Bracket");
    const int holder = model.detail(("bracket_" + std::to_string(other)).c_str());
    EXPECT_EQ(ask(bracket).second, 1);
    EXPECT_EQ(ask(holder).first, in_out("BRACKET_" + std::to_string(other)));
    std::pair<std::string, int> got;
    const std::string text = logged([&] { got = ask(other); });
    EXPECT_EQ(got.second, DETAIL_NAME_FAILED);
    EXPECT_NE(text.find("Warning: Unable to generate unique named file\n"), std::string::npos);
    EXPECT_NE(text.find("Error - detail " + std::to_string(other)), std::string::npos) << text;
    EXPECT_EQ(text.find("INFO ASSY"), std::string::npos);
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    EXPECT_EQ(entries(), 2u);
    // The failed detail is failed again, and its holder keeps its file.
    EXPECT_EQ(ask(other).second, DETAIL_NAME_FAILED);
    EXPECT_EQ(ask(holder), std::make_pair(in_out("BRACKET_" + std::to_string(other)), 0));
}

TEST_F(DetailNamesTest, UnnamedDetailClashingWithANamedOnesFileFails)
{
    model.member_point();
    const int named = model.detail("2");
    const int unnamed = model.detail(nullptr);
    ASSERT_EQ(unnamed, 2);
    EXPECT_EQ(ask(named).first, in_out("2"));
    EXPECT_EQ(ask(unnamed).second, DETAIL_NAME_FAILED);
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
}

TEST_F(DetailNamesTest, PathsUpTo255Characters)
{
    const int bracket = model.detail("bracket");
    // The folder with its separator, then "BRACKET.model" (13): 242 + 13 = 255.
    const std::string folder = dir + "/" + std::string(242 - dir.size() - 2, 'f') + "/";
    ASSERT_EQ(folder.size(), 242u);
    out = folder + "wing.model";
    EXPECT_EQ(ask(bracket), std::make_pair(folder + "BRACKET.model", 1));
    free_detail_file_list(&list);
    out = folder.substr(0, folder.size() - 1) + "g/wing.model";
    std::pair<std::string, int> got;
    const std::string text = logged([&] { got = ask(bracket); });
    EXPECT_EQ(got.second, DETAIL_NAME_FAILED);
    EXPECT_NE(text.find("over 255 characters"), std::string::npos) << text;
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
}

TEST_F(DetailNamesTest, IdsThatAreNoDetailOfTheBlockFail)
{
    const int point = model.member_point();
    const int bracket = model.detail("bracket");
    for (int id : {-1, point, model.block.num_ents, 1 << 30}) {
        run_status.write_status = RUN_STATUS_OK;
        std::pair<std::string, int> got;
        const std::string text = logged([&] { got = ask(id); });
        EXPECT_EQ(got.second, DETAIL_NAME_FAILED) << id;
        EXPECT_NE(text.find("is not a detail of the model"), std::string::npos) << id;
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    }
    std::string path;
    EXPECT_EQ(build_detail_file_name(out.c_str(), nullptr, bracket, 1, 1.0, &list, &path),
              DETAIL_NAME_FAILED);
    EXPECT_EQ(build_detail_file_name(nullptr, &model.block, bracket, 1, 1.0, &list, &path),
              DETAIL_NAME_FAILED);
    EXPECT_EQ(list, nullptr);
}

} // namespace
