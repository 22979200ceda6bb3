// NX Manager of the stand-in: off until a part is registered; names, numbers and database tags
// of the registered parts; refusals that leave the outputs as they were; rooms never overrun.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

// A room of exactly MAX_FSPEC_BUFSIZE bytes on the heap, so that an overrun is caught; it starts
// filled with a mark that shows whether a call wrote it.
struct Room {
    std::vector<char> bytes = std::vector<char>(MAX_FSPEC_BUFSIZE, '#');
    Room() { bytes.back() = '\0'; }
    char* data() { return bytes.data(); }
    std::string text() const { return bytes.data(); }
    bool untouched() const { return text() == std::string(MAX_FSPEC_BUFSIZE - 1, '#'); }
};

class NxManager : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        loaded_file_ = path("123_A.prt");
        loaded_ = new_part("123_A.prt");
        nx_journal_clear();
    }

    // The loaded part 123/A and the part 456/B that is in the database only.
    void register_both()
    {
        Nx_Manager_Part loaded;
        loaded.encoded_name = "@DB/123/A";
        loaded.cli_name = "-p 123 -r A";
        loaded.number = "123";
        loaded.revision = "A";
        loaded.file_type = "master";
        loaded.file_name = loaded_file_.c_str();
        loaded.part_name = "123/A bracket";
        loaded.description = "Bracket";
        ASSERT_EQ(nx_ugmgr_register_part(&loaded), 0);
        Nx_Manager_Part stored;
        stored.encoded_name = "%UGMGR=V1 PN=456 RV=B";
        stored.cli_name = "-p 456 -r B";
        stored.number = "456";
        stored.revision = "B";
        stored.file_type = "spec";
        stored.file_name = "/db/456_B.prt";
        stored.part_name = "456/B plate";
        stored.description = "";
        ASSERT_EQ(nx_ugmgr_register_part(&stored), 0);
    }

    std::string loaded_file_;
    tag_t loaded_ = NULL_TAG;
};

// The five calls while the manager is off: not initialised, every output as it was.
void expect_off()
{
    logical active = 7;
    EXPECT_EQ(UF_is_ugmanager_active(&active), 0);
    EXPECT_EQ(active, 0);
    Room a, b, c, d;
    EXPECT_EQ(UF_UGMGR_convert_name_to_cli("@DB/123/A", a.data()), NX_status_not_initialized);
    EXPECT_EQ(UF_UGMGR_decode_part_filename("@DB/123/A", a.data(), b.data(), c.data(), d.data()),
              NX_status_not_initialized);
    UF_UGMGR_tag_t tag = 99;
    EXPECT_EQ(UF_UGMGR_ask_part_tag("123", &tag), NX_status_not_initialized);
    EXPECT_EQ(tag, 99u);
    EXPECT_EQ(UF_UGMGR_ask_part_name_desc(1, a.data(), b.data()), NX_status_not_initialized);
    EXPECT_TRUE(a.untouched() && b.untouched() && c.untouched() && d.untouched());
}

} // namespace

TEST_F(NxManager, OffUntilAPartIsRegisteredAndAfterTheClear)
{
    expect_off();
    register_both();
    logical active = 0;
    ASSERT_EQ(UF_is_ugmanager_active(&active), 0);
    EXPECT_EQ(active, 1);
    nx_ugmgr_clear();
    expect_off();
}

TEST_F(NxManager, NamesOfEachRegisteredPart)
{
    register_both();
    struct Case {
        const char* encoded;
        const char* cli;
        const char* number;
        const char* revision;
        const char* type;
        std::string file;
    } cases[] = {
        {"@DB/123/A", "-p 123 -r A", "123", "A", "master", loaded_file_},
        {"%UGMGR=V1 PN=456 RV=B", "-p 456 -r B", "456", "B", "spec", "/db/456_B.prt"},
    };
    for (const Case& c : cases) {
        Room cli, number, revision, type, file;
        ASSERT_EQ(UF_UGMGR_convert_name_to_cli(c.encoded, cli.data()), 0) << c.encoded;
        EXPECT_EQ(cli.text(), c.cli);
        ASSERT_EQ(UF_UGMGR_decode_part_filename(c.encoded, number.data(), revision.data(),
                                                type.data(), file.data()),
                  0)
            << c.encoded;
        EXPECT_EQ(number.text(), c.number);
        EXPECT_EQ(revision.text(), c.revision);
        EXPECT_EQ(type.text(), c.type);
        EXPECT_EQ(file.text(), c.file);
    }
}

// The database tag of a loaded part is the part's own; of a part not loaded, one that names
// no part; both describe their part, and so does the loaded part's tag.
TEST_F(NxManager, DatabaseTagsAndTheirNamesAndDescriptions)
{
    register_both();
    UF_UGMGR_tag_t loaded_db = NULL_TAG, stored_db = NULL_TAG;
    ASSERT_EQ(UF_UGMGR_ask_part_tag("123", &loaded_db), 0);
    EXPECT_EQ(loaded_db, loaded_);
    ASSERT_EQ(UF_UGMGR_ask_part_tag("456", &stored_db), 0);
    EXPECT_NE(stored_db, NULL_TAG);
    EXPECT_NE(stored_db, loaded_);
    char name[MAX_FSPEC_BUFSIZE] = "";
    EXPECT_NE(UF_PART_ask_part_name(stored_db, name), 0);

    struct Case {
        UF_UGMGR_tag_t tag;
        const char* part_name;
        const char* description;
    } cases[] = {{loaded_db, "123/A bracket", "Bracket"}, {stored_db, "456/B plate", ""}};
    for (const Case& c : cases) {
        Room part_name, description;
        ASSERT_EQ(UF_UGMGR_ask_part_name_desc(c.tag, part_name.data(), description.data()), 0);
        EXPECT_EQ(part_name.text(), c.part_name);
        EXPECT_EQ(description.text(), c.description);
    }
    // Once the part is closed its number gives the tag of ours, which the old tag no longer
    // describes.
    ASSERT_EQ(UF_PART_close_all(), 0);
    UF_UGMGR_tag_t again = NULL_TAG;
    ASSERT_EQ(UF_UGMGR_ask_part_tag("123", &again), 0);
    EXPECT_NE(again, loaded_);
    Room part_name, description;
    EXPECT_EQ(UF_UGMGR_ask_part_name_desc(loaded_, part_name.data(), description.data()),
              NX_status_not_found);
    ASSERT_EQ(UF_UGMGR_ask_part_name_desc(again, part_name.data(), description.data()), 0);
    EXPECT_EQ(part_name.text(), "123/A bracket");
}

TEST_F(NxManager, UnknownNamesTagsAndNullArgumentsAreRefusedOutputsUntouched)
{
    register_both();
    const tag_t other = new_part("other.prt"); // loaded, but no registered part names its file
    struct Case {
        const char* name;
        int expected;
        int (*call)(Room*, tag_t);
    } cases[] = {
        {"cli of an unknown name", NX_status_not_found,
         [](Room* r, tag_t) { return UF_UGMGR_convert_name_to_cli("@DB/999/A", r[0].data()); }},
        {"cli of a number", NX_status_not_found,
         [](Room* r, tag_t) { return UF_UGMGR_convert_name_to_cli("123", r[0].data()); }},
        {"decode an unknown name", NX_status_not_found,
         [](Room* r, tag_t) {
             return UF_UGMGR_decode_part_filename("@DB/999/A", r[0].data(), r[1].data(),
                                                  r[2].data(), r[3].data());
         }},
        {"description of an unregistered part", NX_status_not_found,
         [](Room* r, tag_t t) { return UF_UGMGR_ask_part_name_desc(t, r[0].data(), r[1].data()); }},
        {"description of the null tag", NX_status_not_found,
         [](Room* r, tag_t) {
             return UF_UGMGR_ask_part_name_desc(NULL_TAG, r[0].data(), r[1].data());
         }},
        {"null encoded name", NX_status_null_argument,
         [](Room* r, tag_t) { return UF_UGMGR_convert_name_to_cli(nullptr, r[0].data()); }},
        {"null cli room", NX_status_null_argument,
         [](Room*, tag_t) { return UF_UGMGR_convert_name_to_cli("@DB/123/A", nullptr); }},
        {"null revision room", NX_status_null_argument,
         [](Room* r, tag_t) {
             return UF_UGMGR_decode_part_filename("@DB/123/A", r[0].data(), nullptr, r[2].data(),
                                                  r[3].data());
         }},
        {"null description room", NX_status_null_argument,
         [](Room* r, tag_t t) { return UF_UGMGR_ask_part_name_desc(t, r[0].data(), nullptr); }},
    };
    for (const Case& c : cases) {
        Room rooms[4];
        EXPECT_EQ(c.call(rooms, other), c.expected) << c.name;
        for (const Room& r : rooms) EXPECT_TRUE(r.untouched()) << c.name;
    }
    UF_UGMGR_tag_t tag = 99;
    EXPECT_EQ(UF_UGMGR_ask_part_tag("999", &tag), NX_status_not_found);
    EXPECT_EQ(UF_UGMGR_ask_part_tag(nullptr, &tag), NX_status_null_argument);
    EXPECT_EQ(UF_UGMGR_ask_part_tag("123", nullptr), NX_status_null_argument);
    EXPECT_EQ(tag, 99u);
    EXPECT_EQ(UF_is_ugmanager_active(nullptr), NX_status_null_argument);
}

// A text that would not fit its room is refused when registered; the longest that fits comes out
// whole into a room of MAX_FSPEC_BUFSIZE bytes.
TEST_F(NxManager, RegistrationRefusesWhatNoRoomHolds)
{
    const std::string longest(NX_FILE_NAME_MAX, 'n');
    const std::string too_long(NX_FILE_NAME_MAX + 1, 'n');
    Nx_Manager_Part part;
    part.encoded_name = "@DB/1/A";
    part.cli_name = too_long.c_str();
    EXPECT_EQ(nx_ugmgr_register_part(&part), NX_status_bad_value);
    part.cli_name = "ok";
    part.description = too_long.c_str();
    EXPECT_EQ(nx_ugmgr_register_part(&part), NX_status_bad_value);
    part.description = nullptr;
    EXPECT_EQ(nx_ugmgr_register_part(&part), NX_status_bad_value);
    part.description = "";
    part.encoded_name = "";
    EXPECT_EQ(nx_ugmgr_register_part(&part), NX_status_bad_value);
    EXPECT_EQ(nx_ugmgr_register_part(nullptr), NX_status_bad_value);
    expect_off(); // nothing refused turned the manager on

    part.encoded_name = "@DB/1/A";
    part.file_name = longest.c_str();
    ASSERT_EQ(nx_ugmgr_register_part(&part), 0);
    EXPECT_EQ(nx_ugmgr_register_part(&part), NX_status_bad_value); // the same name twice
    Room number, revision, type, file;
    ASSERT_EQ(UF_UGMGR_decode_part_filename("@DB/1/A", number.data(), revision.data(), type.data(),
                                            file.data()),
              0);
    EXPECT_EQ(file.text(), longest);
}

// The registry is the session's: a new session starts with the manager off, and none can be
// registered without a session.
TEST_F(NxManager, ANewSessionStartsWithTheManagerOff)
{
    register_both();
    UF_PART_close_all();
    ASSERT_EQ(nx_stop(), 0);
    Nx_Manager_Part part;
    part.encoded_name = "@DB/7/A";
    EXPECT_EQ(nx_ugmgr_register_part(&part), NX_status_not_initialized);
    Nx_Start_Options options;
    options.ignore_environment = true;
    options.journal_in_memory = true;
    ASSERT_EQ(nx_start(&options), 0);
    expect_off();
}

TEST_F(NxManager, CallsAreJournalled)
{
    register_both();
    Room cli;
    ASSERT_EQ(UF_UGMGR_convert_name_to_cli("@DB/123/A", cli.data()), 0);
    UF_UGMGR_tag_t tag = NULL_TAG;
    EXPECT_EQ(UF_UGMGR_ask_part_tag("999", &tag), NX_status_not_found);
    const std::string journal = nx_journal_text();
    EXPECT_NE(journal.find("UF_UGMGR_convert_name_to_cli(encoded_name=\"@DB/123/A\") -> "
                           "cli_name=\"-p 123 -r A\" status=0"),
              std::string::npos)
        << journal;
    EXPECT_NE(journal.find("UF_UGMGR_ask_part_tag(part_number=\"999\") -> status=" +
                           std::to_string(NX_status_not_found)),
              std::string::npos)
        << journal;
    // An injected answer turns the manager's flag, as any scripted call.
    ASSERT_EQ(nx_inject_faults("UF_is_ugmanager_active=answer:0@1"), 0);
    logical active = 1;
    ASSERT_EQ(UF_is_ugmanager_active(&active), 0);
    EXPECT_EQ(active, 0);
}
