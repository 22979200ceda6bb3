// A kernel session and a fresh progress file per test, the bridge's settings at their defaults,
// the run status clear; what a call writes on the screen and in the progress file.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "parasolid/bridge/bridge_settings.h"
#include "platform/kernel/kernel_session.h"
#include "runtime/settings.h"
#include "tests/support/progress_capture.h"

constexpr double PI = 3.14159265358979323846;

// Two lists of numbers alike within tol, entry by entry.
inline void expect_near(const std::vector<double>& got, const std::vector<double>& want,
                        double tol = 1e-12)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << i;
}

class Bridge_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        Kernel_Start_Options options;
        options.ignore_environment = true;
        options.journal_in_memory = true;
        ASSERT_EQ(kernel_start(&options), 0);
        reset_bridge_settings();
        run_status = {0, 0};
        units_factor = 1.0;
        std::strcpy(source_id_label, "CATIA id");
    }
    void TearDown() override
    {
        kernel_stop();
        reset_bridge_settings();
        run_status = {0, 0};
    }

    // What the call writes in the progress file.
    std::string log_of(const std::function<void()>& call) { return capture_.written(call); }
    // The journal lines written since the last call of this.
    std::string journal()
    {
        std::string text = kernel_journal_text();
        kernel_journal_clear();
        return text;
    }
    static bool has(const std::string& text, const std::string& part)
    {
        return text.find(part) != std::string::npos;
    }

    // The calls of that name in the journal text, in order: one line each.
    static std::vector<std::string> calls_of(const std::string& journal, const std::string& name)
    {
        std::vector<std::string> lines;
        size_t at = 0;
        while (at < journal.size()) {
            size_t end = journal.find('\n', at);
            if (end == std::string::npos) end = journal.size();
            const std::string line = journal.substr(at, end - at);
            if (line.compare(0, name.size() + 1, name + "(") == 0) lines.push_back(line);
            at = end + 1;
        }
        return lines;
    }
    // One input of a journal line, "label=[a, b]" or "label=a", as numbers.
    static std::vector<double> input_of(const std::string& line, const std::string& label)
    {
        const std::string inputs = line.substr(0, line.find(" ->"));
        size_t at = inputs.find("(" + label + "=");
        if (at == std::string::npos) at = inputs.find(", " + label + "=");
        std::vector<double> values;
        if (at == std::string::npos) return values;
        const char* p = inputs.c_str() + inputs.find('=', at) + 1;
        const bool array = *p == '[';
        if (array) ++p;
        while (*p != '\0' && *p != ']') {
            char* end = nullptr;
            values.push_back(std::strtod(p, &end));
            if (end == p || !array) break;
            p = end;
            while (*p == ',' || *p == ' ') ++p;
        }
        return values;
    }

private:
    quillon_test::Progress_Capture capture_;
};
