// The layout reader, where a dialog's file is found, and blocks' typed properties.
#include "tests/platform/nx/blocks/nx_blocks_fixture.h"

#include <climits>
#include <unistd.h>

using namespace NXOpen;
using namespace NXOpen::BlockStyler;

namespace {

// The two tests that read this text depend on its exact numbers: the dialog line plus eleven
// blocks, three items in list_box0 with the last selected, and three pages in tabs. A block or
// item added here changes the expected counts and also moves the limits that the refused index 3
// and page 3 rely on.
constexpr const char* EVERY_KIND =
    "# every kind once\n"
    "block Dialog dialog Label=\"Export - CATIA5 R28\"\n"
    "\n"
    "block group0 group Expanded=true\n"
    "block label02 label Label=Folder\n"
    "block button0 button\n"
    "block sep separator\n"
    "block string0 string Value=\"a \\\"b\\\" c\" ToolTip=tip\n"
    "block toggle0 toggle Value=true Enable=false\n"
    "block list_box0 list_box ListItems=default,\"two words\",\"x,y\" SelectedItems=2\n"
    "block many list_box SingleSelect=false ListItems=a,b,c SelectedItems=0,2\n"
    "block file0 file_selection Path=/tmp/a.model Filter=*.model\n"
    "block folder0 folder_selection Path=/tmp/\n"
    "block tabs tab_control PageCount=3 ActivePage=2\n";

// The pointer belongs to the dialog's tree. No null check is needed, because looking up an unknown
// id throws instead of returning null.
UIBlock* list_block(BlockDialog* d)
{
    return d->TopBlock()->FindBlock("list_box0");
}

} // namespace

TEST_F(Nx_Blocks_Test, LayoutGivesEveryKindItsValuesAndDefaults)
{
    BlockDialog* d = dialog(EVERY_KIND);
    CompositeBlock* top = d->TopBlock();
    EXPECT_EQ(top->Name(), "Dialog");
    EXPECT_STREQ(top->Label().GetText(), "Export - CATIA5 R28");
    // The dialog line becomes the top block itself, and the comment and the blank line add
    // nothing, so eleven remain. Blocks that follow group0 are not nested in it; they are counted
    // here as the top's own.
    ASSERT_EQ(top->blocks.size(), 11u);
    auto* group = dynamic_cast<BlockStyler::Group*>(top->FindBlock("group0"));
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->Expanded());
    auto* text = dynamic_cast<StringBlock*>(top->FindBlock("string0"));
    ASSERT_NE(text, nullptr);
    // Two layers of escaping are undone: the compiler leaves \" in the layout text, then the
    // reader drops the outer quotes and each escaping backslash.
    EXPECT_STREQ(text->Value().GetText(), "a \"b\" c");
    EXPECT_STREQ(text->ToolTip().GetText(), "tip");
    // Neither Password nor Enable is written for string0, so these two lines pin the defaults,
    // false and true.
    EXPECT_FALSE(text->Password());
    EXPECT_TRUE(text->Enable());
    auto* toggle = dynamic_cast<Toggle*>(top->FindBlock("toggle0"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->Value());
    EXPECT_FALSE(toggle->Enable());
    auto* list = dynamic_cast<ListBox*>(top->FindBlock("list_box0"));
    ASSERT_NE(list, nullptr);
    const std::vector<NXString> items = list->GetListItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_STREQ(items[1].GetText(), "two words");
    EXPECT_STREQ(items[2].GetText(), "x,y"); // a quoted comma is no separator
    // SingleSelect is not written for list_box0, so true is the default. Its selection 2 counts
    // from zero and means the third item, "x,y".
    EXPECT_TRUE(list->SingleSelect());
    EXPECT_EQ(list->GetSelectedItems(), std::vector<int>{2});
    auto* many = dynamic_cast<ListBox*>(top->FindBlock("many"));
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(many->GetSelectedItems(), (std::vector<int>{0, 2}));
    auto* file = dynamic_cast<FileSelection*>(top->FindBlock("file0"));
    ASSERT_NE(file, nullptr);
    EXPECT_STREQ(file->Path().GetText(), "/tmp/a.model");
    EXPECT_STREQ(file->Filter().GetText(), "*.model");
    auto* folder = dynamic_cast<FolderSelection*>(top->FindBlock("folder0"));
    ASSERT_NE(folder, nullptr);
    EXPECT_STREQ(folder->Path().GetText(), "/tmp/");
    auto* tabs = dynamic_cast<TabControl*>(top->FindBlock("tabs"));
    ASSERT_NE(tabs, nullptr);
    // Pages count from zero, so with PageCount=3 the valid pages are 0 to 2 and this is the last
    // one.
    EXPECT_EQ(tabs->ActivePage(), 2);
    // For the last three kinds only the class is checked: the cast gives null if the reader built
    // another block type for the kind.
    EXPECT_NE(dynamic_cast<Button*>(top->FindBlock("button0")), nullptr);
    EXPECT_NE(dynamic_cast<Separator*>(top->FindBlock("sep")), nullptr);
    EXPECT_NE(dynamic_cast<Label*>(top->FindBlock("label02")), nullptr);
}

TEST_F(Nx_Blocks_Test, LayoutWithoutDialogLineHasTopBlockDialog)
{
    // The closing quote stands right before a CR, and so does the kind "button". A CR kept as part
    // of the line would be text after a closing quote, or an unknown kind. The second line also
    // shows that a leading tab is skipped.
    BlockDialog* d = dialog("block a label Label=\"x y\"\r\n\tblock b button\r\n");
    EXPECT_STREQ(d->TopBlock()->FindBlock("a")->Label().GetText(), "x y"); // CR LF lines
    EXPECT_EQ(d->TopBlock()->FindBlock("b")->Type(), "button");
    EXPECT_EQ(d->TopBlock()->Name(), "Dialog");
    // The top block made without a dialog line can still be reached by its id, and its label reads
    // as empty text instead of throwing.
    EXPECT_STREQ(d->GetBlockProperties("Dialog")->GetString("Label").GetText(), "");
    EXPECT_EQ(d->TopBlock()->FindBlock("a")->Type(), "label");
}

TEST_F(Nx_Blocks_Test, DamagedLayoutSaysFileLineAndWhat)
{
    // A row's message is only the beginning of what is expected, so it may stop early, as for
    // 99999999999, which does not fit a 32-bit int and must be refused, not wrapped. An empty
    // message marks a layout that must be read. Errors in one value name the property, while rules
    // that tie properties together, such as a selection against its items, name the block id.
    const struct {
        const char* text;
        const char* message; // after "<file>: "
    } cases[] = {
        {"block a label\nblock b frame\n", "line 2: unknown block kind frame"},
        {"block a label\nblock a button\n", "line 2: block id a given twice"},
        {"block g group Expanded=yes\n", "line 1: Expanded: a logical value is true or false"},
        {"block t tab_control PageCount=two\n", "line 1: PageCount: \"two\" is not a whole number"},
        {"block t tab_control PageCount=99999999999\n", "line 1: PageCount: \"99999999999\""},
        {"block a label Value=x\n", "line 1: a label has no property Value"},
        {"block s string Value=a Value=b\n", "line 1: property Value given twice"},
        {"block s string Value=\"open\n", "line 1: a quote is not closed"},
        {"block s string Value=\"a\\n\"\n", "line 1: a backslash in quotes must escape"},
        {"block s string Value=\"a\"b\n", "line 1: Value: text after a closing quote"},
        {"block s string Value=a\"b\"\n", "line 1: Value: a quote inside a bare value"},
        {"block s string Value\n", "line 1: \"Value\" is not property=value"},
        {"block s string =x\n", "line 1: \"=x\" is not property=value"},
        {"label a\n", "line 1: a line begins with \"block\", not label"},
        {"block a\n", "line 1: a block needs an id and a kind"},
        {"block a=b label\n", "line 1: a block id holds no quote or '='"},
        {"block a label\nblock D dialog\n", "line 2: the dialog block comes first, and once"},
        {"block D dialog\nblock D label\n", "line 2: block id D given twice"},
        {"block Dialog label\n", "line 1: block id Dialog given twice"}, // the top's
        {"block D dialog\nblock Dialog label\n", ""},                    // a named top frees it
        {"block l list_box ListItems=a SelectedItems=1\n",
         "line 1: l: item 1 is not in the list of 1"},
        {"block l list_box ListItems=a,b SelectedItems=0,1\n",
         "line 1: l: a single selection list selects one item at most"},
        {"block l list_box SingleSelect=false ListItems=a,b SelectedItems=1,1\n",
         "line 1: l: item 1 is selected twice"},
        {"block l list_box SelectedItems=-1\n", "line 1: l: item -1 is not in the list of 0"},
        {"block t tab_control ActivePage=1\n", "line 1: t: page 1 is not one of the 1"},
        {"block l list_box ListItems=a,b SelectedItems=0,x\n",
         "line 1: SelectedItems: \"x\" is not a whole number"},
        {"block l list_box ListItems=a,\"b\n", "line 1: a quote is not closed"},
        {"block l list_box ListItems=a,\"b\"c\n", "line 1: ListItems: text after a closing quote"},
        {"block t tab_control PageCount=0 ActivePage=0\n", "line 1: t: a tab control has one page"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        // Both results are new for each row, so nothing left by an earlier row can satisfy the
        // checks below.
        std::unique_ptr<CompositeBlock> top;
        std::string message;
        const int status = nx_read_dialog_layout(k.text, "x.dlx", &top, &message);
        // A row that must succeed has no message to compare, so it ends here after its status.
        if (*k.message == '\0') {
            EXPECT_EQ(status, 0);
            continue;
        }
        EXPECT_EQ(status, NX_status_file_damaged);
        EXPECT_EQ(top, nullptr);
        // With start position 0, rfind can match only at the beginning, which makes this a "starts
        // with" test.
        EXPECT_EQ(message.rfind(std::string("x.dlx: ") + k.message, 0), 0u) << message;
    }
}

TEST_F(Nx_Blocks_Test, CreateDialogThrowsForMissingOrDamagedFile)
{
    try {
        UI::GetUI()->CreateDialog(path("none.dlx"));
        // Without this line a call that throws nothing would skip the catch block and the test
        // would pass. A plain EXPECT_THROW would not do here, since the code and message are
        // checked too.
        ADD_FAILURE() << "no exception";
    } catch (const NXException& e) {
        EXPECT_EQ(e.ErrorCode(), NX_status_file_missing);
        EXPECT_EQ(e.Message(), path("none.dlx") + ": cannot be read");
    }
    EXPECT_THROW(UI::GetUI()->CreateDialog(dir_), NXException); // a folder is no layout
    write("bad.dlx", "block a label\nblock a label\n");
    try {
        UI::GetUI()->CreateDialog(path("bad.dlx"));
        ADD_FAILURE() << "no exception";
    } catch (const NXException& e) {
        EXPECT_EQ(e.ErrorCode(), NX_status_file_damaged);
        EXPECT_EQ(e.Message(), path("bad.dlx") + ": line 2: block id a given twice");
    }
    // No CreateDialog call above succeeds, so none may leave a dialog counted as open, yet the
    // journal must still name the call.
    EXPECT_EQ(nx_open_dialog_count(), 0);
    EXPECT_NE(nx_journal_text().find("NXOpen::UI::CreateDialog"), std::string::npos);
}

TEST_F(Nx_Blocks_Test, LayoutNameIsFoundBesideTheCallersLibrary)
{
    char exe[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    // readlink writes no terminating null, so the string is built from the count it returned.
    std::string folder(exe, static_cast<std::size_t>(n));
    // The slash is kept, so /a/b/prog becomes /a/b/ and a file name can be appended directly.
    folder.erase(folder.rfind('/') + 1);
    // This test's code lies in the test program: its folder.
    const void* here = reinterpret_cast<const void*>(&nx_dialog_layout_path);
    (void)here;
    // It is static so that its address lies in the program's own image; a local on the stack would
    // not identify the program.
    static const int marker = 0;
    EXPECT_EQ(nx_dialog_layout_path("Panel.dlx", &marker), folder + "Panel.dlx");
    // A name holding any slash, absolute or relative, is returned unchanged, and so is a bare name
    // when there is no address to search from.
    EXPECT_EQ(nx_dialog_layout_path("/opt/x/Panel.dlx", &marker), "/opt/x/Panel.dlx");
    EXPECT_EQ(nx_dialog_layout_path("sub/Panel.dlx", &marker), "sub/Panel.dlx");
    EXPECT_EQ(nx_dialog_layout_path("Panel.dlx", nullptr), "Panel.dlx");
    // A bare name from this program is looked for beside it.
    try {
        // No address is passed here, so the folder in the message shows that CreateDialog works
        // out its caller itself. The name must not exist beside the program, or no exception would
        // come.
        UI::GetUI()->CreateDialog("quillon_no_such_panel.dlx");
        ADD_FAILURE() << "no exception";
    } catch (const NXException& e) {
        EXPECT_EQ(e.Message(), folder + "quillon_no_such_panel.dlx: cannot be read");
    }
}

TEST_F(Nx_Blocks_Test, PropertiesAreTypedAndKeepTheirRules)
{
    BlockDialog* d = dialog(EVERY_KIND);
    PropertyList* list = d->GetBlockProperties("list_box0");
    EXPECT_EQ(list->GetPropertyType("ListItems"), Property_Type::texts);
    const std::vector<std::string> names = list->GetPropertyNames();
    // The comparison is exact, so the names must come in alphabetical order and include properties
    // the layout line never gave, such as Enable and Show.
    EXPECT_EQ(names, (std::vector<std::string>{"Enable", "Label", "ListItems", "SelectedItems",
                                               "Show", "SingleSelect"}));
    // The calls are stored as lambdas so that each runs inside the try block below. Three codes
    // are told apart: an unknown name or id is not found, a known one used as another type or kind
    // is a wrong type, and a value outside the rules is a bad value. So the kind "listbox", which
    // does not exist, is a bad value, while "string", a real kind but not this block's, is a wrong
    // type.
    const struct {
        const char* what;
        std::function<void()> call;
        int code;
    } refusals[] = {
        {"unknown name", [&] { list->GetLogical("Expanded"); }, NX_status_not_found},
        {"type of unknown", [&] { list->GetPropertyType("Nope"); }, NX_status_not_found},
        {"text as logical", [&] { list->GetLogical("Label"); }, NX_status_wrong_type},
        {"logical as text", [&] { list->SetString("SingleSelect", "x"); }, NX_status_wrong_type},
        {"list as integer", [&] { list->GetInteger("SelectedItems"); }, NX_status_wrong_type},
        {"index outside", [&] { list->SetIntegerVector("SelectedItems", {3}); },
         NX_status_bad_value},
        {"two in single",
         [&] {
             // Both indexes are in range for three items; the call is refused only because the
             // list is single selection.
             list->SetIntegerVector("SelectedItems", {0, 1});
         },
         NX_status_bad_value},
        {"page outside", [&] { d->GetBlockProperties("tabs")->SetInteger("ActivePage", 3); },
         NX_status_bad_value},
        {"unknown block", [&] { d->GetBlockProperties("nope"); }, NX_status_not_found},
        {"find by unknown kind", [&] { d->TopBlock()->FindBlock("list_box0", "listbox"); },
         NX_status_bad_value},
        {"find by other kind", [&] { d->TopBlock()->FindBlock("list_box0", "string"); },
         NX_status_wrong_type},
        {"find unknown with kind", [&] { d->TopBlock()->FindBlock("nope", "string"); },
         NX_status_not_found},
        {"find unknown", [&] { d->TopBlock()->FindBlock("nope"); }, NX_status_not_found},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.what);
        try {
            r.call();
            ADD_FAILURE() << "no exception";
        } catch (const NXException& e) {
            EXPECT_EQ(e.ErrorCode(), r.code);
            EXPECT_FALSE(e.Message().empty());
        }
    }
    // Naming the right kind must give the very same block as the lookup by id alone, so pointers
    // are compared.
    EXPECT_EQ(d->TopBlock()->FindBlock("list_box0", "list_box"), list_block(d));
    // A refused value keeps the one before.
    EXPECT_EQ(list->GetIntegerVector("SelectedItems"), std::vector<int>{2});
    // New items drop the selection; a single list can go multiple and back only when it may.
    auto* many = static_cast<ListBox*>(d->TopBlock()->FindBlock("many"));
    // Items 0 and 2 are still selected, which a single selection list may not hold, so the switch
    // is refused and the flag stays false.
    EXPECT_THROW(many->SetSingleSelect(true), NXException);
    EXPECT_FALSE(many->SingleSelect());
    // Replacing the items empties the selection, and that is what lets the same switch to single
    // selection succeed two lines further on.
    many->SetListItems({"p", "q"});
    EXPECT_TRUE(many->GetSelectedItems().empty());
    many->SetSingleSelect(true);
    many->SetSelectedItems({1});
    EXPECT_EQ(many->GetSelectedItems(), std::vector<int>{1});
    // The top block's label by name, as the dialogs set their title.
    d->GetBlockProperties("Dialog")->SetString("Label", "Title");
    // The label was set by name through the property list and is read here through the block, so
    // both must reach one stored value.
    EXPECT_STREQ(d->TopBlock()->Label().GetText(), "Title");
    auto* text = static_cast<StringBlock*>(d->TopBlock()->FindBlock("string0"));
    text->SetValue("v");
    text->SetToolTip("t2");
    text->SetEnable(false);
    text->SetShow(false);
    EXPECT_STREQ(text->Value().GetText(), "v");
    EXPECT_STREQ(text->ToolTip().GetText(), "t2");
    EXPECT_FALSE(text->Enable());
    EXPECT_FALSE(text->Show());
}

TEST_F(Nx_Blocks_Test, ListValuesKeepQuotedCommasEscapesAndEmptyItems)
{
    // Each value is put into the layout text unchanged. Nothing after the equals sign gives no
    // items, while a pair of quotes gives one empty item, and a lone comma separates two empty
    // ones.
    const struct {
        const char* value;
        std::vector<std::string> items;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a,,b", {"a", "", "b"}},
        {",", {"", ""}},
        {"\"x, y\",z", {"x, y", "z"}},
        {"\"say \\\"hi\\\"\",\"back\\\\slash\"", {"say \"hi\"", "back\\slash"}},
        {"\"\"", {""}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.value);
        std::unique_ptr<CompositeBlock> top;
        std::string message;
        // The text has no line end, so this also shows that an unfinished last line is read. It is
        // an ASSERT because the next step uses the first block, which a failed read would not
        // supply.
        ASSERT_EQ(nx_read_dialog_layout(std::string("block l list_box ListItems=") + k.value,
                                        "l.dlx", &top, &message),
                  0)
            << message;
        std::vector<std::string> items;
        // The cast is unchecked and relies on the text above, whose one block is a list_box.
        for (const NXString& s : static_cast<ListBox*>(top->blocks[0].get())->GetListItems())
            items.push_back(s.GetText());
        EXPECT_EQ(items, k.items);
    }
}
