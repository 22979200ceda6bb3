// The displayed part and the NX Manager names of a part.
#include <gtest/gtest.h>

#include <array>

#include "host_fixture.h"

#include "hostaddin/host/display_part.h"
#include "platform/nx/nx_uf_assemblies.h"

namespace {

using Display_Part = Host_Test;

// Pins the three answers handed back through pointers when the call returns 0: the part's full
// path, its tag and the NX version as a plain number. That number also shows up in the run names
// of the entry, such as NX2606_Read.
TEST_F(Display_Part, TheDisplayedPartsNameTagAndVersion)
{
    const tag_t part = displayed_part("shown.prt", true);
    std::string name;
    tag_t tag = NULL_TAG;
    int version = 0;
    EXPECT_EQ(find_display_part(&name, &tag, &version, ACTION_EXPORT_SAVED), 0);
    EXPECT_EQ(name, path("shown.prt"));
    EXPECT_EQ(tag, part);
    EXPECT_EQ(version, 2606);
}

// The result is -1 in all four modes, imports included, and the name handed in stays as it was.
// Whether a missing part ends the command is decided by the caller: the entry goes on with an
// import and stops an export.
TEST_F(Display_Part, NoDisplayedPartIsAFailureInEveryMode)
{
    set_variable("KW_DEBUG", "1");
    set_installation();
    for (int mode : {ACTION_NONE, ACTION_EXPORT_SAVED, ACTION_EXPORT_LOADED, ACTION_IMPORT}) {
        std::string name = "kept";
        tag_t tag = NULL_TAG;
        int version = 0;
        EXPECT_EQ(find_display_part(&name, &tag, &version, mode), -1) << mode;
        EXPECT_EQ(name, "kept");
    }
}

TEST_F(Display_Part, ANameThatCannotBeHadIsAFailure)
{
    displayed_part("shown.prt", true);
    ASSERT_EQ(nx_inject_faults("UF_PART_ask_part_name=ifail:947014@1"), 0);
    std::string name;
    tag_t tag = NULL_TAG;
    int version = 0;
    EXPECT_EQ(find_display_part(&name, &tag, &version, ACTION_EXPORT_SAVED), -1);
    EXPECT_EQ(name, "");
}

TEST_F(Display_Part, NxOpenThatCannotStartIsAFailure)
{
    // Both faults are needed. The first makes NX answer that it is not initialized, so that
    // UF_initialize is reached, and the second makes that call fail.
    ASSERT_EQ(nx_inject_faults("UF_is_initialized=answer:0@1;UF_initialize=ifail:947014@1"), 0);
    std::string name;
    tag_t tag = NULL_TAG;
    int version = 0;
    EXPECT_EQ(find_display_part(&name, &tag, &version, ACTION_IMPORT), -1);
}

class Manager_Names : public Host_Test {
protected:
    void SetUp() override
    {
        Host_Test::SetUp();
        // Loaded parts with files, each a name the manager may give.
        for (const char* name : {"cli.prt", "num.prt", "desc.prt", "db.prt"})
            displayed_part(name, true);
        // The part loaded last is the displayed one, so display_ is the tag of db.prt. Changing
        // the order of the names above would break the tests that expect db.prt.
        display_ = UF_PART_ask_display_part();
    }
    // Registers a part under the encoded name; "" texts become unique names of nothing.
    void add(const std::string& encoded, const std::string& cli, const std::string& number,
             const std::string& described, const std::string& file)
    {
        // The order of the five texts matters, since they are read back by index: 3 becomes the
        // part_name and 4 the file_name. The description is a fixed text and plays no part in the
        // cases.
        texts_.push_back({encoded, cli, number, described, file});
        const auto& t = texts_.back();
        Nx_Manager_Part part;
        part.encoded_name = t[0].c_str();
        part.cli_name = t[1].c_str();
        part.number = t[2].c_str();
        part.revision = "A";
        part.file_type = "master";
        part.file_name = t[4].c_str();
        part.part_name = t[3].c_str();
        part.description = "a part";
        // A failed ASSERT leaves only this helper, not the test that called it, so the test runs
        // on with the part unregistered.
        ASSERT_EQ(nx_ugmgr_register_part(&part), 0);
    }
    tag_t display_ = NULL_TAG;
    std::vector<std::array<std::string, 5>> texts_;
};

// The first four rows name a loaded part in one of their texts, and the kind follows from which
// one it is. In %k8 both cli.prt and db.prt are loaded and the file, db.prt, is taken. In the
// later rows nothing named is loaded, so the preference decides, and with preference 0 the
// variable that is set.
TEST_F(Manager_Names, KindsByWhatIsLoadedThenByPreference)
{
    const std::string cli = path("cli.prt"), num = path("num.prt"), desc = path("desc.prt");
    const std::string db = path("db.prt"), absent = path("absent.prt");
    const struct {
        const char* encoded;
        std::string cli, number, described, file;
        // 1 asks for the command line name, 2 for the described name and 3 for the number. 0
        // leaves the choice to the variables, and with none set the encoded name stays, as in %e0.
        int preference;
        const char* variable; // set for the case, "" none
        std::string name;
        int kind;
    } cases[] = {
        {"%k4", cli, "N4", "D4", absent, 0, "", cli, MANAGER_NAME_CLI_LOADED},
        {"%k5", "C5", num, "D5", absent, 3, "", num, MANAGER_NAME_NUMBER_LOADED},
        {"%k6", "C6", "N6", desc, absent, 1, "", absent, MANAGER_NAME_DECODED_FILE},
        {"%k8", cli, "N8", "D8", db, 1, "", db, MANAGER_NAME_DATABASE_FILE},
        {"%k1", "C1", "N1", "D1", absent, 1, "", "C1", MANAGER_NAME_CLI},
        {"%k2", "C2", "N2", "D2", absent, 2, "", "D2", MANAGER_NAME_DESCRIBED},
        {"%k3", "C3", "N3", "D3", absent, 3, "", "N3", MANAGER_NAME_NUMBER},
        {"%e1", "C7", "N7", "D7", absent, 0, "KW_USE_CLI_NAME", "C7", MANAGER_NAME_CLI},
        {"%e2", "C8", "N8b", "D8b", absent, 0, "KW_USE_UGM_NAME", "D8b", MANAGER_NAME_DESCRIBED},
        {"%e3", "C9", "N9", "D9", absent, 0, "KW_USE_UGM_NUM", "N9", MANAGER_NAME_NUMBER},
        {"%e0", "C0", "N0", "D0", absent, 0, "", "%e0", MANAGER_NAME_NONE},
    };
    // All rows register in one session, so each needs an encoded name of its own.
    for (const auto& c : cases) {
        add(c.encoded, c.cli, c.number, c.described, c.file);
        if (*c.variable != '\0') set_variable(c.variable, "1");
        std::string name = c.encoded;
        int kind = MANAGER_NAME_NONE;
        EXPECT_EQ(resolve_manager_part_name(&name, display_, &kind, c.preference), 0) << c.encoded;
        EXPECT_EQ(name, c.name) << c.encoded;
        EXPECT_EQ(kind, c.kind) << c.encoded;
        // Unset before the next row, or %e2 would still see KW_USE_CLI_NAME and %e0 would not be a
        // case without a variable.
        if (*c.variable != '\0') unset_variable(c.variable);
    }
}

TEST_F(Manager_Names, AnotherDisplayedPartWithAFileIsTaken)
{
    add("%other", "C", "N", "D", path("absent.prt"));
    std::string name = "%other";
    int kind = MANAGER_NAME_NONE;
    // The part asked about is not the displayed one: the displayed part's file wins.
    EXPECT_EQ(resolve_manager_part_name(&name, NULL_TAG, &kind, 1), 0);
    EXPECT_EQ(name, path("db.prt"));
    // The kind stays MANAGER_NAME_NONE although the name has changed, so this kind alone does not
    // tell a caller that the name was left as it was.
    EXPECT_EQ(kind, MANAGER_NAME_NONE);
}

TEST_F(Manager_Names, OnlyPercentNamesAreResolved)
{
    add("%p", "C", "N", "D", path("absent.prt"));
    for (const char* plain : {"/parts/a.prt", "@DB/123/A", ""}) {
        std::string name = plain;
        int kind = MANAGER_NAME_NONE;
        // Preference 1 would put "C" in the name if a lookup were made. A name without the leading
        // percent sign, the empty one included, counts as success and comes back unchanged.
        EXPECT_EQ(resolve_manager_part_name(&name, display_, &kind, 1), 0) << plain;
        EXPECT_EQ(name, plain);
        EXPECT_EQ(kind, MANAGER_NAME_NONE);
    }
}

TEST_F(Manager_Names, AnUnknownNameKeepsItsTextAndGivesTheStatus)
{
    add("%known", "C", "N", "D", path("absent.prt"));
    std::string name = "%unknown";
    int kind = MANAGER_NAME_NONE;
    EXPECT_EQ(resolve_manager_part_name(&name, display_, &kind, 0), NX_status_not_found);
    EXPECT_EQ(name, "%unknown");
    EXPECT_EQ(kind, MANAGER_NAME_NONE);
}

// A preferred name the manager could not give is not taken (the name would be empty).
TEST_F(Display_Part, WithTheManagerOffAPercentNameStaysAndTheStatusSaysSo)
{
    set_variable("KW_DEBUG", "1");
    set_installation();
    displayed_part("a.prt", true);
    std::string name = "%x";
    int kind = MANAGER_NAME_NONE;
    EXPECT_EQ(resolve_manager_part_name(&name, UF_PART_ask_display_part(), &kind, 1),
              NX_status_not_initialized);
    EXPECT_EQ(name, "%x");
}

// A saved-part export of a manager part: the entry takes the manager's name when it has a file.
class Manager_Entry : public Manager_Names {};

// Runs the same export twice in one NX session: first with a command line name that is loaded and
// has a file, then with one that has neither.
TEST_F(Manager_Entry, ASavedExportUsesTheManagersNameOrSaysWhichKindFailed)
{
    set_installation();
    set_variable("KW_DEBUG", "1");
    add("%entry", path("cli.prt"), "N", "D", path("absent.prt"));
    // The displayed part's name as the manager hands it out.
    ASSERT_EQ(nx_inject_faults("UF_PART_ask_part_name=text:%entry@1"), 0);
    call("QUILLON_TO_XR");
    EXPECT_TRUE(boxes_titled(BOX_TITLE_ERROR).empty());
    EXPECT_EQ(addin_session.run_name, "NX2606_Read");
    const std::string log = read_file(path("hostaddin.txt"));
    // This line is in the log only because KW_DEBUG is set above. The access value 0 means that
    // the file was found.
    EXPECT_NE(log.find("<INFO> - UG Manager command line name = '" + path("cli.prt") +
                       "', load_status = 1, access = 0\n"),
              std::string::npos);
    EXPECT_NE(
        log.find("<INFO> - UF_PART_ask_part_tag for name '" + path("cli.prt") + "' gives tag "),
        std::string::npos);

    add("%missing", "/no/such/cli.prt", "N2", "D2", path("absent.prt"));
    ASSERT_EQ(nx_inject_faults("UF_PART_ask_part_name=text:%missing@1"), 0);
    // Nothing is loaded under the second name, so the command line name is taken only because this
    // variable prefers it. The rc in the box then stands for the kind of name chosen.
    set_variable("KW_USE_CLI_NAME", "1");
    // Clears the run name left by the first export; otherwise the last check would find
    // NX2606_Read.
    reset_addin_session();
    nx_clear_message_boxes();
    call("QUILLON_TO_XR");
    const auto errors = boxes_titled(BOX_TITLE_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].texts[0], "Error: 'Export (Saved)' selected but NX part '/no/such/cli.prt' "
                                  "does not exist (rc=1)");
    EXPECT_EQ(addin_session.run_name, "");
}

} // namespace
