// Support of the neutral file reader tests: files made from bytes or by the writer, read back
// into a fresh block, and slots compared field by field.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "gco/attributes.h"
#include "gco/gco_header.h"
#include "gco/neutral_file/neutral_reader.h"
#include "gco/neutral_file/polygon_conversion.h"
#include "gco/neutral_file/reader_settings.h"
#include "gco/record_kinds.h"
#include "gco/relations.h"
#include "tests/gco/kvn_test_support.h"

namespace kvn_test {

// A block get_gco fills, freed with what it holds.
struct Read_Block {
    GCO_Block block{nullptr, 0, 0, -1};
    ~Read_Block() { free_gco_block(&block); }
    GCO_Data& slot(int id) { return block.gco_data[id]; }
    template <class T>
    T* record(int id)
    {
        return static_cast<T*>(block.gco_data[id].entity);
    }
};

class Reader_Test : public Writer_Test {
protected:
    void SetUp() override
    {
        Writer_Test::SetUp();
        reset_reader_settings();
        reset_polygon_conversion_notes();
    }
    void TearDown() override
    {
        reset_reader_settings();
        reset_polygon_conversion_notes();
        Writer_Test::TearDown();
    }
    // get_gco of a file holding the bytes.
    int read_bytes(const std::string& bytes, Read_Block& out)
    {
        FILE* f = std::fopen(input_.path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return get_gco(input_.path.c_str(), &out.block);
    }
    // The model written by put_gco in the form of mode, and read back.
    int read_back(Model& m, int mode, Read_Block& out, int count = -1)
    {
        EXPECT_EQ(
            put_gco(input_.path.c_str(), mode, &m.block, count < 0 ? m.block.num_ents : count), 0);
        return get_gco(input_.path.c_str(), &out.block);
    }
    std::string input_path() const { return input_.path; }
    Scratch input_;
};

// Slot ids, header, relations, attributes and record alike.
inline void expect_same_slot(const GCO_Data& a, const GCO_Data& b)
{
    EXPECT_EQ(a.he_id, b.he_id);
    EXPECT_EQ(a.tg_id, b.tg_id);
    ASSERT_NE(a.header, nullptr);
    ASSERT_NE(b.header, nullptr);
    const GCO_Header &x = *a.header, &y = *b.header;
    EXPECT_EQ(x.entity_type, y.entity_type);
    EXPECT_EQ(x.layer_number, y.layer_number);
    EXPECT_EQ(x.realm, y.realm);
    EXPECT_EQ(x.realm_id, y.realm_id);
    EXPECT_EQ(x.status, y.status);
    EXPECT_EQ(x.visible, y.visible);
    EXPECT_EQ(x.usage, y.usage);
    EXPECT_TRUE(relations_equal(a.relations, b.relations));
    EXPECT_TRUE(attributes_equal(a.attributes, b.attributes));
    EXPECT_TRUE(gco_entity_equal(x.entity_type, a.entity, b.entity));
}

} // namespace kvn_test
