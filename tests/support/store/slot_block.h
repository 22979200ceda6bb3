// A gco block of records for tests: each record in the next slot, freed with the
// block.
#pragma once

#include <gtest/gtest.h>

#include "gco/store/tables/create_modes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"

class Slot_Block {
public:
    Slot_Block() = default;
    Slot_Block(const Slot_Block&) = delete;
    Slot_Block& operator=(const Slot_Block&) = delete;
    ~Slot_Block() { free_gco_block(&block_); }

    // The record in the next slot (he_id its gco id); the gco id.
    int add(int type, void* record)
    {
        if (block_.num_ents >= block_.max_ents) {
            EXPECT_EQ(expand_gco_block(&block_, 16), 0);
        }
        const int id = block_.num_ents++;
        GCO_Data& s = block_.gco_data[id];
        s.header = create_entity_header(GCO_HEADER_FULL, type, 0, 'm', 'y', 'y', 'g');
        s.entity = record;
        s.he_id = id;
        return id;
    }
    template <typename T>
    T* rec(int id)
    {
        return static_cast<T*>(block_.gco_data[id].entity);
    }
    GCO_Block* block() { return &block_; }

private:
    GCO_Block block_{};
};
