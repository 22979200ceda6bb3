// The progress file of an in-process program test: a file of the test's own,
// opened as the run's, and what it holds so far; the XML check of its text.
#pragma once

#include <gtest/gtest.h>

#include <expat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "runtime/messages.h"
#include "runtime/progress.h"
#include "tests/support/scratch_dir.h"

class Progress_File_Test : public testing::Test {
protected:
    std::string log_path;

    // prefix names the program ("program_test_", "kvn_test_").
    void name_log(const char* prefix)
    {
        log_path = std::string(QUILLON_BINARY_DIR) + "/" + prefix +
                   testing::UnitTest::GetInstance()->current_test_info()->name() + ".log";
    }

    void remove_log()
    {
        close_progress_log();
        std::remove(log_path.c_str());
    }

    // Opens the test's progress file as the run's.
    void open_log()
    {
        std::snprintf(progress_log.progress_path, sizeof progress_log.progress_path, "%s",
                      log_path.c_str());
        progress_log.append_progress = 0;
        ASSERT_EQ(open_progress_log(), 0);
    }

    std::string log_text()
    {
        if (progress_log.progress_file != nullptr) std::fflush(progress_log.progress_file);
        return quillon_test::read_file(log_path);
    }

    // A program's parser over its leading words and the keywords. The words live on until the
    // next parse: a parser may keep a word itself (cops_data).
    using Option_Parser = int (*)(int argc, char** argv, char* mask_name);
    int parse_words(Option_Parser parser, std::vector<std::string> leading,
                    const std::vector<std::string>& keywords, char* mask_name)
    {
        leading.insert(leading.end(), keywords.begin(), keywords.end());
        parsed_words_ = std::move(leading);
        std::vector<char*> argv;
        for (std::string& w : parsed_words_) argv.push_back(w.data());
        return parser(static_cast<int>(argv.size()), argv.data(), mask_name);
    }

private:
    std::vector<std::string> parsed_words_;
};

inline bool well_formed_xml_text(const std::string& text)
{
    XML_Parser p = XML_ParserCreate(nullptr);
    const bool ok = XML_Parse(p, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(p);
    return ok;
}

// The frame of the plain option table: the system line and the title box
// before the rows, the rule after them.
constexpr const char* OPTION_TABLE_HEAD =
    "\n"
    "  System Information   : Windows\n"
    "\n"
    "+-----------------------------------------------------------------------+\n"
    "|     Print of Selected and Default Options                             |\n"
    "+-----------------------------------------------------------------------+\n"
    "| Option        | Value              | Description                      |\n"
    "+---------------+--------------------+----------------------------------+\n";
constexpr const char* OPTION_TABLE_FOOT =
    "+---------------+--------------------+----------------------------------+\n\n";

// The keyword section of a user page between its markers against the one
// the keyword tables give; QUILLON_UPDATE_DOC=1 rewrites it instead.
inline void expect_generated_page_section(const std::string& page_path,
                                          const std::string& generated, const char* filter)
{
    const std::string begin_mark = "<!-- keywords: generated from the keyword tables -->\n";
    const std::string end_mark = "<!-- end of keywords -->\n";
    std::ifstream in(page_path);
    ASSERT_TRUE(in.good()) << page_path;
    std::stringstream whole;
    whole << in.rdbuf();
    std::string page = whole.str();
    const size_t from = page.find(begin_mark);
    const size_t to = page.find(end_mark);
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    const size_t start = from + begin_mark.size();
    if (std::getenv("QUILLON_UPDATE_DOC") != nullptr) {
        page.replace(start, to - start, generated);
        std::ofstream(page_path) << page;
        return;
    }
    EXPECT_EQ(page.substr(start, to - start), generated)
        << "run QUILLON_UPDATE_DOC=1 tests_programs --gtest_filter=" << filter << " to regenerate";
}
