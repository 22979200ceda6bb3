// A kernel session and a fresh progress file per test, the bridge's settings at their defaults,
// the run status clear; what a call writes on the screen and in the progress file.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "parasolid/bridge/bridge_settings.h"
#include "platform/kernel/kernel_session.h"
#include "runtime/settings.h"
#include "tests/support/progress_capture.h"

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

private:
    quillon_test::Progress_Capture capture_;
};
