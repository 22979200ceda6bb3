// Choosing the model of a multi-model file, and the open sequence.
#include <cstring>
#include <unistd.h>

#include "catia4/read/model/queries.h"
#include "tests/support/catia4/catia4_read_test_support.h"

namespace {

// A model of 31 records: title, identification, header, Model section
// (1 + 20 records), Data and Index sections (1 + 2 records each), closing record.
Catia4Structure small_model(const std::string& title, Catia4Flavour flavour = CATIA4_WORKSTATION)
{
    // Both counts fit the two 160-byte sections below: 160 / 8 = 20.
    Catia4Header h;
    h.data_free = 20;
    h.index_free = 20;
    Catia4Structure s;
    s.title = title;
    s.identification = catia4_identification(flavour);
    s.sections = {catia4_model_section(h, flavour), Bytes(160, 0), Bytes(160, 0)};
    return s;
}

std::string title_of(const char* t)
{
    // Takes exactly 80 characters without looking for a terminator, so a title that is not padded
    // with blanks to its full width fails the comparison.
    return std::string(t, 80);
}

} // namespace

// Model numbers count from 1 in load_model_v4 and get_current_model_v4, but
// get_model_start_record_v4 takes an index from 0, so model 3 has index 2.
TEST_F(Catia4ReadTest, ThirdModelRecordsTheStartsOfTheFirstTwo)
{
    open_file(catia4_file_bytes(
        {foreign_structure(), small_model("ONE"), small_model("TWO"), small_model("THREE")}));
    const int three = 3;
    char title[81];
    int ier = -7;
    load_model_v4(&three, path.c_str(), title, nullptr, nullptr, &ier);
    ASSERT_EQ(ier, 0);
    EXPECT_EQ(title_of(title), "THREE" + std::string(75, ' '));
    int start = -1;
    get_model_start_record_v4(0, &start);
    // The foreign structure fills records 0 to 5 and is not counted as a model. Each small model
    // then takes 31 records: 6, 6 + 31 = 37, 37 + 31 = 68.
    EXPECT_EQ(start, 6);
    get_model_start_record_v4(1, &start);
    EXPECT_EQ(start, 37);
    get_model_start_record_v4(2, &start);
    EXPECT_EQ(start, 68);
    int current = 0;
    get_current_model_v4(&current);
    EXPECT_EQ(current, 3);

    // Spoil the structure in front: a scan would now fail on its pointer record.
    Bytes file = catia4_file_bytes(
        {foreign_structure(), small_model("ONE"), small_model("TWO"), small_model("THREE")});
    file[3 * 80 + 3] = 0x02; // section length 82: not a multiple of 4
    catia4_write_file(path, file);
    const int one = 1;
    // Models 1 and 2 lie behind the spoiled record, so these loads depend on the starts 6 and 37
    // noted while model 3 was being looked for.
    load_model_v4(&one, path.c_str(), title, nullptr, nullptr, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(title_of(title), "ONE" + std::string(77, ' '));
    const int two = 2;
    load_model_v4(&two, path.c_str(), title, nullptr, nullptr, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(title_of(title), "TWO" + std::string(77, ' '));
}

// A number past the last model and a negative number have separate statuses. The title pointer is
// null here, so a caller that needs only the status may leave it out.
TEST_F(Catia4ReadTest, ModelBeyondTheLastGives217)
{
    open_file(catia4_file_bytes({small_model("ONE"), small_model("TWO"), small_model("THREE")}));
    const int four = 4;
    int ier = 0;
    load_model_v4(&four, path.c_str(), nullptr, nullptr, nullptr, &ier);
    EXPECT_EQ(ier, 217);
    const int negative = -1;
    load_model_v4(&negative, path.c_str(), nullptr, nullptr, nullptr, &ier);
    EXPECT_EQ(ier, 220);
}

TEST_F(Catia4ReadTest, ReloadingTheCurrentModelReadsNothing)
{
    open_file(catia4_file_bytes({small_model("ONE")}));
    const int one = 1;
    int ier = 0;
    load_model_v4(&one, path.c_str(), nullptr, nullptr, nullptr, &ier);
    ASSERT_EQ(ier, 0);
    // The file is emptied under the open stream: any read would meet its end.
    ASSERT_EQ(truncate(path.c_str(), 0), 0);
    char title[81];
    // The model number and path are those of the load above, so the title has to come from what is
    // already in memory.
    load_model_v4(&one, path.c_str(), title, nullptr, nullptr, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(title_of(title), "ONE" + std::string(77, ' '));
    const int mode = 1;
    // read_model_blocks_v4 has no such shortcut: it fails even for the loaded model. The leading
    // digit of the status tells the modes apart: mode 1 gives 11994, mode 2 gives 21994, and mode
    // 5 gives 31994.
    read_model_blocks_v4(&one, &mode, path.c_str(), &ier);
    EXPECT_EQ(ier, 11994);
    const int two = 2, data_mode = 2, odd_mode = 5;
    read_model_blocks_v4(&two, &data_mode, path.c_str(), &ier);
    EXPECT_EQ(ier, 21994);
    read_model_blocks_v4(&two, &odd_mode, path.c_str(), &ier);
    EXPECT_EQ(ier, 31994);
}

TEST_F(Catia4ReadTest, FailedLoadLeavesNoStaleBlocks)
{
    // Model 2's Index section is cut short by the end of the file.
    Bytes file = catia4_file_bytes({small_model("ONE"), small_model("TWO")}, true);
    // A model ends with a closing record, so removing one record of 80 bytes would not reach the
    // Index section. Two records have to go.
    file.resize(file.size() - 2 * 80);
    open_file(file);
    const int one = 1, two = 2;
    int ier = 0;
    load_model_v4(&one, path.c_str(), nullptr, nullptr, nullptr, &ier);
    ASSERT_EQ(ier, 0);
    // Proves that model 1 filled the Index block; without this, the zero size expected below could
    // also mean that nothing was ever loaded.
    ASSERT_GT(get_block_size_v4(INDEX_BLOCK_V4), 0);
    load_model_v4(&two, path.c_str(), nullptr, nullptr, nullptr, &ier);
    EXPECT_EQ(ier, 204);
    // The Model and Data sections of model 2 come before the cut, yet their blocks must be empty
    // too: a load gives all three blocks or none.
    EXPECT_EQ(get_block_size_v4(MODEL_BLOCK_V4), 0);
    EXPECT_EQ(get_block_size_v4(DATA_BLOCK_V4), 0);
    EXPECT_EQ(get_block_size_v4(INDEX_BLOCK_V4), 0);
    int current = -1;
    get_current_model_v4(&current);
    // Zero stands for no current model. If 1 stayed here, the next load of model 1 could be taken
    // for a reload and skip the reading while the blocks are empty.
    EXPECT_EQ(current, 0);
    // model 1 loads again from its recorded start
    char title[81];
    load_model_v4(&one, path.c_str(), title, nullptr, nullptr, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(title_of(title), "ONE" + std::string(77, ' '));
}

// Both files are loaded with model number 1, so a reader that compared only the number would hand
// back the title FIRST for the second file.
TEST_F(Catia4ReadTest, OpeningAnotherFileForgetsTheLoadedModel)
{
    open_file(catia4_file_bytes({small_model("FIRST")}));
    const int one = 1;
    int ier = 0;
    load_model_v4(&one, path.c_str(), nullptr, nullptr, nullptr, &ier);
    ASSERT_EQ(ier, 0);
    const std::string second = path + ".second";
    catia4_write_file(second, catia4_file_bytes({small_model("SECOND")}));
    ASSERT_EQ(open_model_file_v4(second.c_str()), 0);
    // The blocks are already empty after the open alone, before any model of the new file is
    // loaded.
    EXPECT_EQ(get_block_size_v4(MODEL_BLOCK_V4), 0);
    char title[81];
    load_model_v4(&one, second.c_str(), title, nullptr, nullptr, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(title_of(title), "SECOND" + std::string(74, ' '));
    std::remove(second.c_str());
}

TEST_F(Catia4ReadTest, OpenSequenceGivesTheTitleAndTheModelUnit)
{
    for (Catia4Flavour flavour : {CATIA4_WORKSTATION, CATIA4_MAINFRAME}) {
        // Closing and resetting at the top of each pass keeps the state of the workstation pass
        // out of the mainframe pass.
        close_model_file_v4();
        reset_reader_state_v4();
        Catia4Structure s = small_model("INCH MODEL", flavour);
        Catia4Header h;
        h.data_free = 20;
        h.index_free = 20;
        h.unit = 25.4;
        // Only the second model gets the 25.4 unit, so the factor checked below shows that the
        // header of the chosen model was used and not that of the first.
        s.sections[0] = catia4_model_section(h, flavour);
        catia4_write_file(path, catia4_file_bytes({small_model("FIRST", flavour), s}));
        // Both globals start from values other than the expected ones, so the sequence must really
        // set the factor and clear the warning count.
        units_factor = 1.0;
        read_warning_count = 3;
        char title[81] = "0123456789";
        const int two = 2;
        EXPECT_EQ(open_model_sequence_v4("MODEL   ", title, path.c_str(), &two), 0);
        // The initialiser zeroes the rest of the array, so a length of 80 means that the blanks
        // fill every position up to the last byte, which is still zero.
        EXPECT_EQ(std::strlen(title), 80u);
        EXPECT_EQ(std::string(title), "INCH MODEL" + std::string(70, ' '));
        EXPECT_DOUBLE_EQ(units_factor, 25.4) << flavour;
        EXPECT_EQ(read_warning_count, 0);
    }
}

TEST_F(Catia4ReadTest, OpenSequenceFailures)
{
    char title[81] = "MISSING";
    const int one = 1;
    run_status.read_status = 0;
    EXPECT_EQ(open_model_sequence_v4("MODEL   ", title, "/nonexistent/catia.model", &one), 71994);
    // The caller's title is padded to 80 characters even when the open fails: 7 letters and 73
    // blanks.
    EXPECT_EQ(std::string(title), "MISSING" + std::string(73, ' '));
    open_file(catia4_file_bytes({small_model("ONE")}));
    const int two = 2;
    EXPECT_EQ(open_model_sequence_v4("MODEL   ", title, path.c_str(), &two), 217);
    EXPECT_EQ(run_status.read_status, 1);
    // run_status outlives this test, so the failure flag is cleared again for whatever runs next.
    run_status.read_status = 0;
}

TEST_F(Catia4ReadTest, ModelsBeyondTheRecordedStartsAreFoundByScanning)
{
    std::vector<Catia4Structure> models;
    for (int k = 1; k <= 202; ++k) models.push_back(small_model("M" + std::to_string(k)));
    open_file(catia4_file_bytes(models));
    char title[81];
    int ier = -1;
    struct Step {
        int model;
        const char* title;
    };
    // 202 after a scan; 201 back again (its start was passed but not kept); then
    // 200 and 1 by their recorded starts.
    const Step steps[] = {{202, "M202"}, {201, "M201"}, {200, "M200"}, {1, "M1"}, {202, "M202"}};
    // The last step asks for 202 while model 1 is current, so a model without a kept start must
    // also be found after a jump back to the front.
    for (const Step& s : steps) {
        load_model_v4(&s.model, path.c_str(), title, nullptr, nullptr, &ier);
        EXPECT_EQ(ier, 0) << s.model;
        EXPECT_EQ(title_of(title), s.title + std::string(80 - std::strlen(s.title), ' '))
            << s.model;
    }
    int start = -1;
    get_model_start_record_v4(199, &start);
    // Index 199 is model 200, the last one whose start is kept. It has 199 models of 31 records in
    // front of it, so it starts at record 6169.
    EXPECT_EQ(start, 199 * 31);
    const int beyond = 203;
    load_model_v4(&beyond, path.c_str(), title, nullptr, nullptr, &ier);
    EXPECT_EQ(ier, 217);
}
