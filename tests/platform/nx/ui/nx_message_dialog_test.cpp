// The stand-in's message box: what is kept and journalled, the response (scripted, the first
// shown button's, or 1 without buttons), refused arguments, and the release of the session.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

// Drives the message box call and checks what it answers, what it records and what it writes to
// the journal. A test may script the answer first, then shows a box and compares the returned
// status and response with the recorded boxes or the journal text. The record belongs to the
// process and outlives a session, so the fixture empties it before and after a test, and counts of
// boxes start from zero. The last test uses the same fixture for the release number of the
// session.
class NxMessageDialog : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        nx_clear_message_boxes();
        nx_journal_clear();
    }
    void TearDown() override
    {
        nx_clear_message_boxes();
        Nx_Test::TearDown();
    }
};

// The answer of the "Modified Part" question's buttons, in the order the add-in gives them.
UF_UI_message_buttons_t yes_continue_no()
{
    // The response numbers belong to the buttons and not to their place on screen, so hiding the
    // first button leaves Continue with 2 and No with 3.
    UF_UI_message_buttons_t b;
    b.button1 = b.button2 = b.button3 = 1;
    b.label1 = "Yes";
    b.label2 = "Continue";
    b.label3 = "No";
    b.response1 = 1;
    b.response2 = 2;
    b.response3 = 3;
    return b;
}

} // namespace

TEST_F(NxMessageDialog, ResponseIsScriptedElseTheFirstShownButtons)
{
    // The rows pair a scripted or unscripted answer with a shown or hidden first button. With Yes
    // hidden and no script, the first button left is Continue, so 2 is expected.
    struct Case {
        const char* faults; // null: none
        bool first_hidden;  // button1 not shown
        int expected;
    } cases[] = {
        {nullptr, false, 1},                           // the first button
        {nullptr, true, 2},                            // the first SHOWN button
        {"UF_UI_message_dialog=answer:3@1", false, 3}, // the user's No
        {"UF_UI_message_dialog=answer:2@1", true, 2},
    };
    for (const Case& c : cases) {
        // Boxes pile up across the rows, so the record is emptied here for the size check below to
        // find exactly one.
        nx_clear_message_boxes();
        if (c.faults != nullptr) {
            ASSERT_EQ(nx_inject_faults(c.faults), 0);
        }
        UF_UI_message_buttons_t buttons = yes_continue_no();
        // Only the flag is turned off. The label and response of the button stay filled in, so the
        // call has to go by the flag.
        if (c.first_hidden) buttons.button1 = 0;
        char line1[] = "The following part has been modified:";
        char line2[] = "        /parts/a.prt";
        char* texts[] = {line1, line2};
        // No button answers -7, so a call that forgot to write the response would show.
        int response = -7;
        ASSERT_EQ(UF_UI_message_dialog("Modified Part", UF_UI_MESSAGE_WARNING, texts, 2, 0,
                                       &buttons, &response),
                  0);
        EXPECT_EQ(response, c.expected) << (c.faults ? c.faults : "no fault");
        const std::vector<Nx_Message_Box> boxes = nx_message_boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "Modified Part");
        EXPECT_EQ(boxes[0].type, 1);
        EXPECT_EQ(boxes[0].texts, (std::vector<std::string>{line1, line2}));
        // The record lists the shown buttons only, so "Yes" is absent when its flag is off.
        const std::vector<std::string> labels =
            c.first_hidden ? std::vector<std::string>{"Continue", "No"}
                           : std::vector<std::string>{"Yes", "Continue", "No"};
        EXPECT_EQ(boxes[0].buttons, labels);
        EXPECT_EQ(boxes[0].response, c.expected);
        nx_clear_faults();
    }
}

// A box without buttons has its one OK button: response 1, none listed; a null text is kept
// readable, and boxes pile up oldest first until the clear.
TEST_F(NxMessageDialog, BoxWithoutButtonsAnswersOne)
{
    char text[] = "Process Completed";
    // The second text is a null pointer within a count of 2, and it is expected back as the words
    // "(null)".
    char* texts[] = {text, nullptr};
    int response = 0;
    ASSERT_EQ(UF_UI_message_dialog("Translation Summary", UF_UI_MESSAGE_INFORMATION, texts, 2, 0,
                                   nullptr, &response),
              0);
    EXPECT_EQ(response, 1);
    UF_UI_message_buttons_t none; // every flag off
    // Reset so that the 1 left by the first box cannot pass for the answer of the second.
    response = 0;
    // Null texts are accepted here because the count is 0. The same null with a count of 1 is
    // refused as a bad value.
    ASSERT_EQ(UF_UI_message_dialog("Translation Error", UF_UI_MESSAGE_ERROR, nullptr, 0, 0, &none,
                                   &response),
              0);
    EXPECT_EQ(response, 1);
    const std::vector<Nx_Message_Box> boxes = nx_message_boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, "Translation Summary");
    EXPECT_EQ(boxes[0].type, 2);
    EXPECT_EQ(boxes[0].texts, (std::vector<std::string>{"Process Completed", "(null)"}));
    EXPECT_TRUE(boxes[0].buttons.empty());
    EXPECT_EQ(boxes[1].title, "Translation Error");
    EXPECT_TRUE(boxes[1].texts.empty());
    nx_clear_message_boxes();
    EXPECT_TRUE(nx_message_boxes().empty());
}

TEST_F(NxMessageDialog, BadArgumentsShowNoBox)
{
    char text[] = "x";
    char* texts[] = {text};
    // Each row has one bad argument among good ones. The accepted types run from 0 to 3, so -1 and
    // 4 are the nearest values outside. The response flag decides whether the call gets a real
    // pointer or null.
    struct Case {
        const char* name;
        const char* title;
        int type;
        char** messages;
        int count;
        bool response;
        int expected;
    } cases[] = {
        {"null title", nullptr, 0, texts, 1, true, NX_status_bad_value},
        {"type below", "T", -1, texts, 1, true, NX_status_bad_value},
        {"type above", "T", 4, texts, 1, true, NX_status_bad_value},
        {"count below 0", "T", 0, texts, -1, true, NX_status_bad_value},
        {"null texts", "T", 0, nullptr, 1, true, NX_status_bad_value},
        {"null response", "T", 0, texts, 1, false, NX_status_null_argument},
    };
    for (const Case& c : cases) {
        int response = -7;
        EXPECT_EQ(UF_UI_message_dialog(c.title, static_cast<UF_UI_MESSAGE_DIALOG_TYPE>(c.type),
                                       c.messages, c.count, 0, nullptr,
                                       c.response ? &response : nullptr),
                  c.expected)
            << c.name;
        EXPECT_EQ(response, -7) << c.name;
    }
    EXPECT_TRUE(nx_message_boxes().empty());
    // An injected failure: the box is not shown either, and the response stays.
    ASSERT_EQ(nx_inject_faults("UF_UI_message_dialog=ifail:5@1"), 0);
    int response = -7;
    // The scripted number comes back as the status of the call, so 5 is expected although the
    // arguments are good.
    EXPECT_EQ(UF_UI_message_dialog("T", UF_UI_MESSAGE_ERROR, texts, 1, 0, nullptr, &response), 5);
    EXPECT_EQ(response, -7);
    EXPECT_TRUE(nx_message_boxes().empty());
}

TEST_F(NxMessageDialog, JournalLineHoldsTitleTypeTextsButtonsAndResponse)
{
    UF_UI_message_buttons_t buttons = yes_continue_no();
    // The quotes in the text must be escaped in the journal. The expected string is itself a C++
    // literal, so the backslash before each quote is escaped once more there.
    char line1[] = "Say \"yes\"";
    char* texts[] = {line1};
    int response = 0;
    ASSERT_EQ(nx_inject_faults("UF_UI_message_dialog=answer:3@1"), 0);
    ASSERT_EQ(UF_UI_message_dialog("Modified Part", UF_UI_MESSAGE_QUESTION, texts, 1, 1, &buttons,
                                   &response),
              0);
    EXPECT_NE(nx_journal_text().find(
                  "UF_UI_message_dialog(title=\"Modified Part\", type=3, num_messages=1, "
                  "messages=[\"Say \\\"yes\\\"\"], translate=1, "
                  "buttons=[\"Yes\", \"Continue\", \"No\"]) -> response=3 status=0"),
              std::string::npos)
        << nx_journal_text();
}

// The record is the process's: a box shown before the session restarts is still listed.
TEST_F(NxMessageDialog, BoxesOutliveARestartedSession)
{
    int response = 0;
    ASSERT_EQ(UF_UI_message_dialog("Debug Info", UF_UI_MESSAGE_INFORMATION, nullptr, 0, 0, nullptr,
                                   &response),
              0);
    ASSERT_EQ(nx_stop(), 0);
    // The new session ignores the environment and keeps its journal in memory, so the test does
    // not depend on the machine's settings.
    Nx_Start_Options options;
    options.ignore_environment = true;
    options.journal_in_memory = true;
    ASSERT_EQ(nx_start(&options), 0);
    ASSERT_EQ(nx_message_boxes().size(), 1u);
    EXPECT_EQ(nx_message_boxes()[0].title, "Debug Info");
    // No session: nothing is shown.
    ASSERT_EQ(nx_stop(), 0);
    // Without a session the call must fail and add nothing, so the record still holds just the
    // first box.
    EXPECT_NE(UF_UI_message_dialog("T", UF_UI_MESSAGE_ERROR, nullptr, 0, 0, nullptr, &response), 0);
    EXPECT_EQ(nx_message_boxes().size(), 1u);
}

TEST_F(NxMessageDialog, ReleaseNumberIsJournalled)
{
    NXOpen::Session* session = NXOpen::Session::GetSession();
    // This compares with the constant, while the journal check spells the release out. A change of
    // NX_RELEASE_TEXT therefore needs the journal text changed too.
    EXPECT_EQ(session->ReleaseNumber().GetText(), std::string(NX_RELEASE_TEXT));
    EXPECT_NE(nx_journal_text().find("NXOpen::Session::ReleaseNumber() -> release=\"2606.0\" "
                                     "status=0"),
              std::string::npos)
        << nx_journal_text();
    // A scripted failure reaches the caller as NX's exception.
    ASSERT_EQ(nx_inject_faults("NXOpen::Session::ReleaseNumber=ifail:947004@1"), 0);
    // This method returns an object and not a status, so a failure can reach the caller only as an
    // exception.
    EXPECT_THROW(session->ReleaseNumber(), NXOpen::NXException);
}
