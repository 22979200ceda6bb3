// OutboundPanel.dll, the export dialog's test library: loaded as the add-in loads it, its ufsta
// records the call and the load options file, copies the test's answer onto the dialog options
// file that line 2 names, sets KW_OUT_DIR, and answers the result asked for or the real dialog's
// code for a handshake it cannot complete.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/windows/library.h"
#include "tests/tools/doubles/doubles_fixture.h"

namespace {

using quillon_test::read_all;
using quillon_test::write_file;

using Ufsta = void (*)(char*, int*, int);

class Test_Panel : public doubles_test::Doubles_Test {
protected:
    void SetUp() override
    {
        Doubles_Test::SetUp();
        const char* out_dir = std::getenv("KW_OUT_DIR");
        saved_out_dir_ = out_dir == nullptr ? nullptr : new std::string(out_dir);
        const std::string library = QUILLON_TEST_PANEL_PATH;
        const std::wstring wide(library.begin(), library.end());
        HMODULE handle = LoadLibraryW(wide.c_str());
        ASSERT_NE(handle, nullptr) << platform_library_error();
        ufsta_ = reinterpret_cast<Ufsta>(GetProcAddress(handle, "ufsta"));
        ASSERT_NE(ufsta_, nullptr);
    }
    void TearDown() override
    {
        if (saved_out_dir_ == nullptr)
            unsetenv("KW_OUT_DIR");
        else
            setenv("KW_OUT_DIR", saved_out_dir_->c_str(), 1);
        delete saved_out_dir_;
        Doubles_Test::TearDown();
    }
    // The eight lines the add-in writes, the dialog options file on line 2.
    std::string load_options(const std::string& line_end = "\n") const
    {
        const char* lines[] = {
            "/out/",        nullptr, "CATIA", "NX2606_CATIA", "/inst/bin/runvane.cmd",
            "/tmp/kw_list", "-1",    ".model"};
        std::string text;
        for (const char* line : lines)
            text += (line == nullptr ? path("dialog options.txt") : std::string(line)) + line_end;
        return text;
    }
    int call(const std::string& load_options_file, int length)
    {
        std::string copy = load_options_file;
        int result = 0;
        ufsta_(copy.data(), &result, length);
        return result;
    }

    Ufsta ufsta_ = nullptr;

private:
    std::string* saved_out_dir_ = nullptr;
};

TEST_F(Test_Panel, TheCallIsLoggedTheAnswerCopiedAndTheFolderSet)
{
    const std::string answer = "Translator\n/parts/a.prt\n/out/a.model\nprogress_file\n/out/p.log\n"
                               "default\n0\n";
    write_file(path("answer.txt"), answer.c_str());
    write_file(path("load.txt"), load_options().c_str());
    set_env(TEST_PANEL_LOG_VAR, path("panel.log"));
    set_env(TEST_PANEL_ANSWER_VAR, path("answer.txt"));
    set_env(TEST_PANEL_OUT_DIR_VAR, "/chosen/folder");
    EXPECT_EQ(call(path("load.txt"), 42), 0);
    EXPECT_EQ(read_all(path("dialog options.txt")), answer);
    EXPECT_STREQ(std::getenv("KW_OUT_DIR"), "/chosen/folder");
    // A second call appends; the length is logged as given.
    EXPECT_EQ(call(path("load.txt"), 7), 0);
    const std::string entry = "ufsta " + path("load.txt") + " ";
    EXPECT_EQ(read_all(path("panel.log")),
              entry + "42\n" + load_options() + entry + "7\n" + load_options());
}

TEST_F(Test_Panel, TheResultAskedForOrTheDialogsCodeForAFailedHandshake)
{
    write_file(path("answer.txt"), "Translator\n");
    write_file(path("load.txt"), load_options().c_str());
    write_file(path("load_crlf.txt"), load_options("\r\n").c_str());
    write_file(path("short.txt"), "/out/\n");
    setenv("KW_OUT_DIR", "/before", 1);
    struct Case {
        const char* name;
        std::string load_file;
        const char* answer_file; // null: no answer
        const char* result;      // null: unset
        int expected;
        bool written;
    };
    const Case cases[] = {
        {"no answer", path("load.txt"), nullptr, nullptr, 0, false},
        {"cancelled, answer still written", path("load.txt"), "answer.txt", "99", 99, true},
        {"result 5", path("load.txt"), nullptr, "5", 5, false},
        {"CR LF lines", path("load_crlf.txt"), "answer.txt", nullptr, 0, true},
        {"not a number", path("load.txt"), "answer.txt", "x", 0, true},
        {"no load options file", path("none.txt"), "answer.txt", nullptr, 1, false},
        {"no line 2", path("short.txt"), "answer.txt", nullptr, 3, false},
        {"answer unreadable", path("load.txt"), "missing.txt", nullptr, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(path("dialog options.txt").c_str());
        unsetenv(TEST_PANEL_ANSWER_VAR);
        unsetenv(TEST_PANEL_RESULT_VAR);
        if (c.answer_file != nullptr) set_env(TEST_PANEL_ANSWER_VAR, path(c.answer_file));
        if (c.result != nullptr) set_env(TEST_PANEL_RESULT_VAR, c.result);
        EXPECT_EQ(call(c.load_file, static_cast<int>(c.load_file.size())), c.expected);
        EXPECT_EQ(read_all(path("dialog options.txt")), c.written ? "Translator\n" : "<missing>");
    }
    // Without a folder of the test's the dialog leaves the variable as it was.
    EXPECT_STREQ(std::getenv("KW_OUT_DIR"), "/before");
}

} // namespace
