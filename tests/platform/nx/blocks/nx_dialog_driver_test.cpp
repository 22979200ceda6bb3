// The headless driver: handlers in order, the script's events, how a dialog closes; faults of
// the methods; the message box and help calls; the work part's path.
#include "tests/platform/nx/blocks/nx_blocks_fixture.h"

#include <cstdlib>

using namespace NXOpen;
using namespace NXOpen::BlockStyler;

namespace {

// Each line gives a block's name, its type and its properties; the first is the dialog itself. The
// order matters: the fault test reaches name as blocks[0] and on as blocks[4]. The list's items
// are 0 to 2 and the tab pages 0 and 1, which the range checks of the damaged scripts count on.
constexpr const char* LAYOUT = "block Dialog dialog Label=T\n"
                               "block name string\n"
                               "block secret string Password=true\n"
                               "block off string Enable=false\n"
                               "block hidden string Show=false\n"
                               "block on toggle\n"
                               "block go button\n"
                               "block list list_box ListItems=a,b,c\n"
                               "block tabs tab_control PageCount=2\n";

// A dialog library's handlers: each call recorded; answers steered by the test.
struct Recorder {
    std::vector<std::string> calls;
    std::vector<int> ok_answers; // in turn; 0 when used up
    bool allow_ok = true;
    bool with_enable_ok = true;

    // The handlers hold a pointer to this recorder, so it must be alive whenever the dialog is
    // shown. with_enable_ok is read here, once, and must be set before the call; allow_ok and
    // ok_answers are read as the handlers run and may be set later.
    void attach(BlockDialog* d)
    {
        d->AddOkHandler([this] {
            calls.push_back("ok");
            // An answer of 0 lets the dialog close and another keeps it open: with {3} the first
            // ok gets 3 and stays open, the second finds the list empty, gets 0 and closes.
            if (ok_answers.empty()) return 0;
            const int a = ok_answers.front();
            ok_answers.erase(ok_answers.begin());
            return a;
        });
        d->AddCancelHandler([this] {
            calls.push_back("cancel");
            // The answer is not 0, yet the cancel cases expect the dialog to close: unlike an OK
            // handler's, it does not keep the dialog open.
            return 99;
        });
        d->AddUpdateHandler([this](UIBlock* b) {
            calls.push_back("update " + b->Name());
            return 0;
        });
        d->AddInitializeHandler([this] { calls.push_back("initialize"); });
        d->AddDialogShownHandler([this] { calls.push_back("shown"); });
        // Registered after the others, the place the journal order test expects it in.
        if (with_enable_ok)
            d->AddEnableOKButtonHandler([this] {
                calls.push_back("enable");
                return allow_ok;
            });
    }
};

using Calls = std::vector<std::string>;

// Counts the places where the words start. The search goes on one character after each find, so
// overlapping finds count too: "aa" is in "aaa" twice.
std::size_t count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

TEST_F(Nx_Blocks_Test, HandlersAreJournalledInTheOrderRegistered)
{
    BlockDialog* d = dialog(LAYOUT);
    // Cleared after the dialog is made, so the search sees the registrations and not the creation.
    nx_journal_clear();
    Recorder r;
    r.attach(d);
    const std::string j = nx_journal_text();
    const char* order[] = {"AddOkHandler",          "AddCancelHandler",
                           "AddUpdateHandler",      "AddInitializeHandler",
                           "AddDialogShownHandler", "AddEnableOKButtonHandler"};
    std::size_t at = 0;
    for (const char* name : order) {
        const std::size_t found = j.find(name, at);
        ASSERT_NE(found, std::string::npos) << name;
        // The next search starts from here, so a name journalled only before this one is not found
        // and the order is checked, not just the presence.
        at = found;
    }
}

TEST_F(Nx_Blocks_Test, ScriptEventsEditBlocksAndCallHandlers)
{
    // Each case gives a script, the handler calls it must lead to in exact order, and the response
    // of Show. A script that runs out with the dialog open ends in DialogResponseClose, with
    // neither the ok nor the cancel handler called.
    const struct {
        const char* what;
        const char* script;
        Calls calls;
        BlockDialog::DialogResponse response;
    } cases[] = {
        {"no events: closed without a handler",
         "",
         {"initialize", "shown"},
         BlockDialog::DialogResponseClose},
        {"edits then ok",
         "# a comment\nset name Value \"my part\"\ntoggle on\npress go\nselect list 2\n"
         "tab tabs 1\n\nok\n",
         {"initialize", "shown", "update name", "update on", "update go", "update list",
          "update tabs", "enable", "ok"},
         BlockDialog::DialogResponseOk},
        {"ok kept open by its answer, then closed",
         "ok\nok\n",
         {"initialize", "shown", "enable", "ok", "enable", "ok"},
         BlockDialog::DialogResponseOk},
        {"cancel",
         "cancel\nok\n",
         {"initialize", "shown", "cancel"},
         BlockDialog::DialogResponseCancel},
        {"events after the close are not played",
         "ok\nset name Value x\n",
         {"initialize", "shown", "enable", "ok"},
         BlockDialog::DialogResponseOk},
        {"ends open",
         "set name Value x\n",
         {"initialize", "shown", "update name"},
         BlockDialog::DialogResponseClose},
        {"a selection emptied",
         "select list\n",
         {"initialize", "shown", "update list"},
         BlockDialog::DialogResponseClose},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        BlockDialog* d = dialog(LAYOUT);
        Recorder r;
        // The case is picked by the words "kept open" in its description, so rewording that text
        // would drop the answer 3 and the first ok would close the dialog.
        if (std::string(k.what).find("kept open") != std::string::npos) r.ok_answers = {3};
        r.attach(d);
        nx_set_dialog_script(k.script);
        EXPECT_EQ(d->Show(), k.response);
        EXPECT_EQ(r.calls, k.calls);
    }
    // Dialogs are added to made_ in the order of the cases, so index 1 is the one of "edits then
    // ok"; a case put in before it would move it. They are disposed of only in TearDown, so the
    // values can still be read after Show.
    BlockDialog* d = made_[1];
    EXPECT_STREQ(static_cast<StringBlock*>(d->top()->FindBlock("name"))->Value().GetText(),
                 "my part");
    // In "toggle on" the word on is the block's name, not a state; the one event leaves it true.
    EXPECT_TRUE(static_cast<Toggle*>(d->top()->FindBlock("on"))->Value());
    // Items count from 0, so "select list 2" picks c, the third.
    EXPECT_EQ(static_cast<ListBox*>(d->top()->FindBlock("list"))->GetSelectedItems(),
              std::vector<int>{2});
    EXPECT_EQ(static_cast<TabControl*>(d->top()->FindBlock("tabs"))->ActivePage(), 1);
}

TEST_F(Nx_Blocks_Test, RefusedOkIsJournalledAndTheScriptGoesOn)
{
    BlockDialog* d = dialog(LAYOUT);
    Recorder r;
    // With false the ok event ends at the enable handler: "ok" is not recorded, the dialog stays
    // open and the next event, cancel, closes it.
    r.allow_ok = false;
    r.attach(d);
    nx_set_dialog_script("ok\ncancel\n");
    nx_journal_clear();
    EXPECT_EQ(d->Launch(), BlockDialog::DialogResponseCancel);
    EXPECT_EQ(r.calls, (Calls{"initialize", "shown", "enable", "cancel"}));
    EXPECT_NE(nx_journal_text().find("OK refused"), std::string::npos);
    // Without an enable-OK handler, ok goes straight to the OK handler.
    BlockDialog* plain = dialog(LAYOUT);
    Recorder q;
    // Set before attach, which decides there whether to register the handler.
    q.with_enable_ok = false;
    q.attach(plain);
    nx_set_dialog_script("ok\n");
    EXPECT_EQ(plain->Show(), BlockDialog::DialogResponseOk);
    EXPECT_EQ(q.calls, (Calls{"initialize", "shown", "ok"}));
}

TEST_F(Nx_Blocks_Test, DialogWithoutHandlersClosesOnOkOrCancel)
{
    // With no handlers registered there is nothing to refuse an ok or to hold the dialog open, and
    // the edits of the script still reach the blocks.
    const struct {
        const char* script;
        BlockDialog::DialogResponse response;
    } cases[] = {
        {"toggle on\nset go Label Run\nok\n", BlockDialog::DialogResponseOk},
        {"cancel\n", BlockDialog::DialogResponseCancel},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.script);
        BlockDialog* d = dialog(LAYOUT);
        nx_set_dialog_script(k.script);
        EXPECT_EQ(d->Show(BlockDialog::DialogModeEdit), k.response);
    }
    // Index 0 is the dialog of the first case, whose script toggled on and changed the label of
    // go.
    EXPECT_TRUE(static_cast<Toggle*>(made_[0]->top()->FindBlock("on"))->Value());
    EXPECT_STREQ(made_[0]->top()->FindBlock("go")->Label().GetText(), "Run");
}

TEST_F(Nx_Blocks_Test, ASecondHandlerOfAKindReplacesTheFirst)
{
    BlockDialog* d = dialog(LAYOUT);
    std::vector<std::string> calls;
    d->AddOkHandler([&] {
        calls.push_back("first");
        return 0;
    });
    d->AddOkHandler([&] {
        calls.push_back("second");
        return 0;
    });
    nx_set_dialog_script("ok\n");
    EXPECT_EQ(d->Show(), BlockDialog::DialogResponseOk);
    // Comparing the whole list shows that the first handler did not run at all, before or after
    // the second.
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
}

TEST_F(Nx_Blocks_Test, FinalBlockStatesAreJournalledPasswordMasked)
{
    BlockDialog* d = dialog(LAYOUT);
    // The script has no ok, so the closing entry is checked for a dialog whose events simply ran
    // out.
    nx_set_dialog_script("set secret Value hunter2\nset name Value n1\n");
    nx_journal_clear();
    d->Show();
    const std::string j = nx_journal_text();
    const std::size_t closed = j.find("NXOpen::BlockStyler::BlockDialog::Closed");
    ASSERT_NE(closed, std::string::npos);
    // Cut from the closing entry to the end of its line, so the checks on the line see the final
    // states and not the entries of the set events before it.
    const std::string line = j.substr(closed, j.find('\n', closed) - closed);
    EXPECT_NE(line.find("name string:"), std::string::npos) << line;
    EXPECT_NE(line.find("Value=\"n1\""), std::string::npos) << line;
    EXPECT_NE(line.find("list list_box:"), std::string::npos) << line;
    // Searched in the whole journal, since the password also passes through the set event, not
    // just the final states.
    EXPECT_EQ(j.find("hunter2"), std::string::npos); // nowhere in the journal
    EXPECT_NE(line.find("********"), std::string::npos);
    EXPECT_EQ(count(j, "BlockDialog::Closed"), 1u);
}

TEST_F(Nx_Blocks_Test, DamagedScriptClosesTheDialogWithItsLine)
{
    const struct {
        const char* script;
        const char* message;
        bool handlers_ran; // damage found while playing, after the first handlers
    } cases[] = {
        {"jump\n", "(test script): line 1: unknown event jump", false},
        {"ok now\n", "(test script): line 1: wrong number of words for ok", false},
        {"set name Value\n", "(test script): line 1: wrong number of words for set", false},
        {"toggle\n", "(test script): line 1: wrong number of words for toggle", false},
        {"select list one\n", "(test script): line 1: \"one\" is not a whole number", false},
        {"set name Value \"x\n", "(test script): line 1: a quote is not closed", false},
        {"\nset nope Value x\n", "(test script): line 2: no block nope", true},
        {"toggle name\n", "(test script): line 1: toggle takes a toggle, name is a string", true},
        {"press on\n", "(test script): line 1: press takes a button, on is a toggle", true},
        {"set off Value x\n", "(test script): line 1: block off is disabled", true},
        {"set hidden Value x\n", "(test script): line 1: block hidden is hidden", true},
        {"select list 5\n", "(test script): line 1: block list: item 5 is not in the list of 3",
         true},
        {"select list 0 1\n", "(test script): line 1: block list: a single selection", true},
        {"tab tabs 2\n", "(test script): line 1: block tabs: page 2 is not one of the 2", true},
        {"set name Nope x\n", "(test script): line 1: block name has no property Nope", true},
        {"set on Value maybe\n", "(test script): line 1: Value: a logical value is true", true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.script);
        BlockDialog* d = dialog(LAYOUT);
        Recorder r;
        r.attach(d);
        nx_set_dialog_script(k.script);
        nx_journal_clear();
        try {
            d->Show();
            ADD_FAILURE() << "no exception";
        } catch (const NXException& e) {
            EXPECT_EQ(e.ErrorCode(), NX_status_bad_value);
            // A find from the end limited to position 0 matches only at the start, so the message
            // may go on after the expected text.
            EXPECT_EQ(e.Message().rfind(k.message, 0), 0u) << e.Message();
        }
        // The recorder must be empty exactly when the damage was to be found before the handlers.
        EXPECT_EQ(r.calls.empty(), !k.handlers_ran);
        // A refused event must not reach the update handler: its block was not edited.
        for (const std::string& call : r.calls)
            EXPECT_EQ(call.rfind("update", 0), std::string::npos);
        // The dialog is journalled as closed once, though Show was left by an exception.
        EXPECT_EQ(count(nx_journal_text(), "BlockDialog::Closed"), 1u);
    }
}

TEST_F(Nx_Blocks_Test, HandlerExceptionClosesTheDialogAndPassesOn)
{
    BlockDialog* d = dialog(LAYOUT);
    // The exception comes from the first event, press go, so the ok after it is not what closes
    // the dialog.
    d->AddUpdateHandler([](UIBlock*) -> int { throw NXException::Create(NX_status_bad_tag); });
    nx_set_dialog_script("press go\nok\n");
    nx_journal_clear();
    EXPECT_THROW(d->Show(), NXException);
    EXPECT_EQ(count(nx_journal_text(), "BlockDialog::Closed"), 1u);
}

class Nx_Blocks_Env_Test : public Nx_Blocks_Test {
protected:
    void SetUp() override
    {
        Nx_Blocks_Test::SetUp();
        // The value is copied because the tests change the variable; had_ tells a variable that
        // was unset from one set to an empty text, so TearDown can restore either.
        if (const char* v = std::getenv("QUILLON_NX_SCRIPT")) saved_ = v;
        had_ = std::getenv("QUILLON_NX_SCRIPT") != nullptr;
    }
    void TearDown() override
    {
        if (had_)
            setenv("QUILLON_NX_SCRIPT", saved_.c_str(), 1);
        else
            unsetenv("QUILLON_NX_SCRIPT");
        Nx_Blocks_Test::TearDown();
    }
    // A session restarted with the variable as given (the session reads it at its start).
    void restart_with_script(const std::string& file)
    {
        // The running session has already read the variable, so it is stopped before the new value
        // is set and a new one started.
        nx_stop();
        setenv("QUILLON_NX_SCRIPT", file.c_str(), 1);
        Nx_Start_Options options;
        options.journal_in_memory = true;
        ASSERT_EQ(nx_start(&options), 0);
    }
    std::string saved_;
    bool had_ = false;
};

TEST_F(Nx_Blocks_Env_Test, SessionScriptFileIsReplayedAndAMissingOneRefused)
{
    write("answers.txt", "select list 1\nok\n");
    // The dialog is made after the restart, so it belongs to the session that read the variable.
    restart_with_script(path("answers.txt"));
    EXPECT_EQ(std::string(nx_script_path()), path("answers.txt"));
    BlockDialog* d = dialog(LAYOUT);
    Recorder r;
    r.attach(d);
    EXPECT_EQ(d->Show(), BlockDialog::DialogResponseOk);
    EXPECT_EQ(r.calls, (Calls{"initialize", "shown", "update list", "enable", "ok"}));
    // A test's script takes the place of the file's, once.
    nx_set_dialog_script("cancel\n");
    EXPECT_EQ(d->Show(), BlockDialog::DialogResponseCancel);
    // The same dialog shown again plays the file from its first line, so it ends in ok as it did
    // the first time.
    EXPECT_EQ(d->Show(), BlockDialog::DialogResponseOk);

    write("bad.txt", "select list 1\nfly\n");
    restart_with_script(path("bad.txt"));
    BlockDialog* bad = dialog(LAYOUT);
    try {
        bad->Show();
        ADD_FAILURE() << "no exception";
    } catch (const NXException& e) {
        // The message opens with the file's path where a script set by a test has "(test script)".
        EXPECT_EQ(e.Message(), path("bad.txt") + ": line 2: unknown event fly");
    }
    // The session starts even though the file is missing, as the helper checks; the refusal comes
    // from Show.
    restart_with_script(path("missing.txt"));
    BlockDialog* none = dialog(LAYOUT);
    try {
        none->Show();
        ADD_FAILURE() << "no exception";
    } catch (const NXException& e) {
        EXPECT_EQ(e.ErrorCode(), NX_status_file_missing);
        EXPECT_EQ(e.Message(), path("missing.txt") + ": cannot be read");
    }
}

TEST_F(Nx_Blocks_Test, InjectedFaultsThrowFromEachMethod)
{
    BlockDialog* d = dialog(LAYOUT);
    // A fault names a method and what it does: ifail gives a code, text a code and a message after
    // the slash, and @1 strikes the first use. Each call runs twice, first refused and then let
    // through, so it must be one that can be repeated.
    const struct {
        const char* fault;
        std::function<void()> call;
        int code;
        const char* message; // "" for our text of the code
    } cases[] = {
        {"NXOpen::UI::CreateDialog=ifail:947004@1",
         [&] { made_.push_back(UI::GetUI()->CreateDialog(path("Test.dlx"))); }, NX_status_bad_value,
         ""},
        {"NXOpen::BlockStyler::BlockDialog::Show=text:12/no display@1", [&] { d->Show(); }, 12,
         "no display"},
        {"NXOpen::BlockStyler::BlockDialog::Launch=ifail:947002@1", [&] { d->Launch(); },
         NX_status_bad_tag, ""},
        {"NXOpen::BlockStyler::BlockDialog::AddOkHandler=text:7/refused@1",
         [&] { d->AddOkHandler([] { return 0; }); }, 7, "refused"},
        {"NXOpen::BlockStyler::BlockDialog::TopBlock=ifail:947004@1", [&] { d->TopBlock(); },
         NX_status_bad_value, ""},
        {"NXOpen::BlockStyler::BlockDialog::GetBlockProperties=ifail:947004@1",
         [&] { d->GetBlockProperties("name"); }, NX_status_bad_value, ""},
        {"NXOpen::BlockStyler::CompositeBlock::FindBlock=text:5/lost@1",
         [&] { d->top()->FindBlock("name"); }, 5, "lost"},
        {"NXOpen::BlockStyler::PropertyList::GetString=text:9/gone@1",
         [&] { static_cast<StringBlock*>(d->top()->blocks[0].get())->Value(); }, 9, "gone"},
        {"NXOpen::BlockStyler::PropertyList::SetLogical=ifail:947004@1",
         [&] { static_cast<Toggle*>(d->top()->blocks[4].get())->SetValue(true); },
         NX_status_bad_value, ""},
        {"NXOpen::NXMessageBox::Show=text:4/no box@1",
         [&] { UI::GetUI()->NXMessageBox()->Show("t", NXMessageBox::DialogTypeError, "m"); }, 4,
         "no box"},
        {"NXOpen::Part::FullPath=ifail:947004@1",
         [&] { Session::GetSession()->Parts()->Work()->FullPath(); }, NX_status_bad_value, ""},
    };
    // The FullPath case needs a work part, so one is made before the loop.
    new_part("work.prt");
    for (const auto& k : cases) {
        SCOPED_TRACE(k.fault);
        nx_clear_faults();
        ASSERT_EQ(nx_inject_faults(k.fault), 0);
        try {
            k.call();
            ADD_FAILURE() << "no exception";
        } catch (const NXException& e) {
            EXPECT_EQ(e.ErrorCode(), k.code);
            // Codes without a message of their own are checked by code alone.
            if (*k.message != 0) {
                EXPECT_EQ(e.Message(), k.message);
            }
        }
        k.call(); // the fault was for the first use only
    }
    nx_clear_faults();
    // The refused creation made nothing; a refused box was not kept.
    EXPECT_EQ(nx_open_dialog_count(), static_cast<int>(made_.size()));
    EXPECT_EQ(nx_ui_message_boxes().size(), 1u); // the second call's
}

TEST_F(Nx_Blocks_Test, MessageBoxesAreKeptWithTheirAnswer)
{
    UI* ui = UI::GetUI();
    // Without a fault the box answers 1; the injected answer below makes it 2 for one use.
    EXPECT_EQ(ui->NXMessageBox()->Show("Block Styler", NXMessageBox::DialogTypeError, "boom"), 1);
    ASSERT_EQ(nx_inject_faults("NXOpen::NXMessageBox::Show=answer:2@1"), 0);
    EXPECT_EQ(ui->NXMessageBox()->Show("Q", NXMessageBox::DialogTypeQuestion, "sure?"), 2);
    // Type 9 is outside the enumeration. The refused box is not kept, so two boxes are found below
    // after three calls.
    EXPECT_THROW(
        ui->NXMessageBox()->Show("x", static_cast<NXMessageBox::DialogType>(9), "bad type"),
        NXException);
    const std::vector<Nx_Message_Box> boxes = nx_ui_message_boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, "Block Styler");
    EXPECT_EQ(boxes[0].type, NXMessageBox::DialogTypeError);
    EXPECT_EQ(boxes[0].texts, std::vector<std::string>{"boom"});
    EXPECT_EQ(boxes[0].response, 1);
    EXPECT_EQ(boxes[1].response, 2);
    EXPECT_NE(nx_journal_text().find("NXOpen::NXMessageBox::Show"), std::string::npos);
    nx_stop();
    EXPECT_EQ(nx_ui_message_boxes().size(), 2u); // kept across sessions until cleared
    // Without a session the box is refused, though the UI pointer was taken while one ran.
    EXPECT_THROW(ui->NXMessageBox()->Show("t", NXMessageBox::DialogTypeError, "m"), NXException);
    nx_clear_ui_message_boxes();
    EXPECT_TRUE(nx_ui_message_boxes().empty());
}

TEST_F(Nx_Blocks_Test, HelpCallsAnswerZeroOrTheirFault)
{
    const struct {
        const char* name;
        std::function<int()> call;
    } calls[] = {
        {"UF_HELP_set_context_debug", [] { return UF_HELP_set_context_debug(1); }},
        {"UF_HELP_load_map_file", [] { return UF_HELP_load_map_file("/inst/QuillonHelp.map"); }},
        {"UF_HELP_unload_map_file", [] { return UF_HELP_unload_map_file(); }},
        {"UF_HELP_push_context", [] { return UF_HELP_push_context("Quillon_context_1"); }},
    };
    for (const auto& k : calls) {
        SCOPED_TRACE(k.name);
        nx_journal_clear();
        EXPECT_EQ(k.call(), 0);
        EXPECT_NE(nx_journal_text().find(k.name), std::string::npos);
        // The joined text is a temporary that lives to the end of this statement, long enough for
        // the call that reads it.
        ASSERT_EQ(nx_inject_faults((std::string(k.name) + "=ifail:947004@1").c_str()), 0);
        EXPECT_EQ(k.call(), NX_status_bad_value);
        // The fault is used up by the call before, so this one answers 0 again.
        EXPECT_EQ(k.call(), 0);
        nx_clear_faults();
    }
    // The journal is cleared at the start of each round, so it still holds the last one alone;
    // UF_HELP_push_context must stay last in the table for its argument to be found here.
    EXPECT_NE(nx_journal_text().find("Quillon_context_1"), std::string::npos);
    EXPECT_EQ(UF_HELP_load_map_file(nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_HELP_push_context(nullptr), NX_status_null_argument);
    // Stopped last, as the null checks above need a running session to give their own status.
    nx_stop();
    EXPECT_EQ(UF_HELP_unload_map_file(), NX_status_not_initialized);
}

TEST_F(Nx_Blocks_Test, WorkPartFullPathAndTag)
{
    // The file name has blanks in it, and the full path must come back with them unchanged.
    const tag_t part = new_part("bracket with blank.prt");
    Part* work = Session::GetSession()->Parts()->Work();
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->Tag(), part);
    EXPECT_STREQ(work->FullPath().GetUTF8Text(), path("bracket with blank.prt").c_str());
}
