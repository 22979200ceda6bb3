// A kernel session per test, started without the environment's variables.
#pragma once

#include <gtest/gtest.h>

#include "platform/kernel/kernel_session.h"

class Kernel_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        Kernel_Start_Options options;
        options.ignore_environment = true;
        options.journal_in_memory = true;
        start_options(&options);
        ASSERT_EQ(kernel_start(&options), 0);
    }
    void TearDown() override { kernel_stop(); }
    // Tests that need other start options change them here.
    virtual void start_options(Kernel_Start_Options*) {}
};
