// A kernel session, the bridge's and the read-back's settings at their defaults, and a gco block
// of free slots that the readers write into from slot `next` on.
#pragma once

#include <gtest/gtest.h>

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "parasolid/bridge/readback_settings.h"
#include "tests/parasolid/bridge/bridge_fixture.h"

class Readback_Test : public Bridge_Test {
protected:
    GCO_Block block{};
    GCO_Data* slots = nullptr;
    int next = 0;

    void SetUp() override
    {
        Bridge_Test::SetUp();
        reset_readback_settings();
        ASSERT_EQ(expand_gco_block(&block, 64), 0);
        slots = block.gco_data;
    }
    void TearDown() override
    {
        block.num_ents = block.max_ents;
        free_gco_block(&block);
        reset_readback_settings();
        Bridge_Test::TearDown();
    }
    int type_of(int id) const
    {
        return slots[id].header != nullptr ? slots[id].header->entity_type : 0;
    }
    template <typename T>
    T* rec(int id)
    {
        return static_cast<T*>(slots[id].entity);
    }
};
