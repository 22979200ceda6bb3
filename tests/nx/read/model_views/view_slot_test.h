// A section view test's block of its own room and the view slot in it, which the readers under
// test may leave uncounted (the count protocol): counted again before the block is freed.
#pragma once

#include <gtest/gtest.h>

#include "gco/store/gco_block.h"
#include "nx/read/reader_state.h"
#include "tests/nx/read/bodies/solid_test_support.h"

namespace view_slot_test {

constexpr int ROOM = 1200;

class View_Slot_Test : public solid_test::Solid_Test {
protected:
    void SetUp() override
    {
        Solid_Test::SetUp();
        ASSERT_EQ(expand_gco_block(&block_, ROOM), 0);
        nx_reader_state.initial_capacity = block_.max_ents;
    }
    void TearDown() override
    {
        count_view_slot();
        Solid_Test::TearDown();
    }
    void count_view_slot()
    {
        if (view_slot_ >= 0 && block_.num_ents <= view_slot_) block_.num_ents = view_slot_ + 1;
    }
    void fresh_block()
    {
        count_view_slot();
        free_gco_block(&block_);
        block_ = GCO_Block{};
        ASSERT_EQ(expand_gco_block(&block_, ROOM), 0);
        view_slot_ = -1;
    }

    int view_slot_ = -1;
};

} // namespace view_slot_test
