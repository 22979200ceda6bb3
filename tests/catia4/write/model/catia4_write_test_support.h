// Fixture of the CATIA V4 model writer tests: a scratch temporary folder
// (KWC_TEMP_DIR), the writer's settings, faults and colour table reset, the
// progress file captured, and the model file of the test. Also an Index
// walker of our own that reads a written model file without the reader's
// code, and a small element appended the way the element writers do it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "catia4/write/model/address_lists.h"
#include "catia4/write/model/colour_table.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/held_streams.h"
#include "catia4/write/model/index_entries.h"
#include "catia4/write/model/model_close.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/record_streams.h"
#include "catia4/write/model/temp_streams.h"
#include "catia4/write/write_settings.h"
#include "runtime/byte_order.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/support/scratch_dir.h"

namespace catia4_write_test {

using Bytes = std::vector<unsigned char>;

inline uint32_t be32(const Bytes& b, size_t at)
{
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) |
           b[at + 3];
}
inline int be16(const Bytes& b, size_t at)
{
    return (b[at] << 8) | b[at + 1];
}
inline double be_double(const Bytes& b, size_t at)
{
    return read_be_double(b.data() + at);
}
inline double ibm_double(const Bytes& b, size_t at)
{
    return ibm_to_ieee_double(b.data() + at);
}
inline float be_single(const Bytes& b, size_t at)
{
    return read_be_float(b.data() + at);
}
inline std::string text(const Bytes& b, size_t at, size_t n)
{
    return std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
}
inline std::string ebcdic_text(const Bytes& b, size_t at, size_t n)
{
    Bytes part(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
    convert_ebcdic_ascii(part.data(), static_cast<int>(n), 0);
    return std::string(part.begin(), part.end());
}

// The sections of a model file as the layout gives them.
struct Model_File {
    Bytes all;
    Bytes cards; // 24 × 80
    uint32_t data_head = 0, index_head = 0;
    Bytes data, index; // each its whole section, padding included
    Bytes end_blocks;
    size_t offset = 0; // bytes before the first card (an export header)

    // Card k (1 to 24).
    Bytes card(int k) const { return Bytes(cards.begin() + 80 * (k - 1), cards.begin() + 80 * k); }
    // The Index entry at address a (its length halfword tells how long).
    Bytes entry(uint32_t a) const
    {
        const size_t at = 8 * (size_t(a) - 1);
        const size_t units = static_cast<size_t>(be16(index, at));
        return Bytes(index.begin() + static_cast<long>(at),
                     index.begin() + static_cast<long>(at + 8 * units));
    }
    // The Data record at address a.
    Bytes record(uint32_t a) const
    {
        const size_t at = 8 * (size_t(a) - 1);
        const size_t units = be32(data, at + 4);
        return Bytes(data.begin() + static_cast<long>(at),
                     data.begin() + static_cast<long>(at + 8 * units));
    }
};

inline size_t blocks_for(uint32_t bytes)
{
    return (bytes + 79) / 80;
}

// Splits a written model file; offset skips an export header.
inline Model_File split_model(const Bytes& all, size_t offset = 0)
{
    Model_File m;
    m.all = all;
    m.offset = offset;
    size_t at = offset;
    m.cards.assign(all.begin() + static_cast<long>(at), all.begin() + static_cast<long>(at + 1920));
    at += 1920;
    m.data_head = be32(all, at);
    at += 80;
    const size_t data_bytes = 80 * blocks_for(m.data_head);
    m.data.assign(all.begin() + static_cast<long>(at),
                  all.begin() + static_cast<long>(at + data_bytes));
    at += data_bytes;
    m.index_head = be32(all, at);
    at += 80;
    const size_t index_bytes = 80 * blocks_for(m.index_head);
    m.index.assign(all.begin() + static_cast<long>(at),
                   all.begin() + static_cast<long>(at + index_bytes));
    at += index_bytes;
    m.end_blocks.assign(all.begin() + static_cast<long>(at), all.end());
    return m;
}

// Walks the Index section from address 1 to the free pointer: every entry's
// forward pointer leads to an entry whose back pointer comes back, and every
// ring returns to its start. Returns the entries' addresses; failures are
// reported to gtest.
inline std::vector<uint32_t> check_rings(const Model_File& m, uint32_t index_free)
{
    std::vector<uint32_t> entries;
    for (uint32_t a = 1; a < index_free;) {
        const int units = be16(m.index, 8 * (size_t(a) - 1));
        if (units <= 0) {
            ADD_FAILURE() << "entry " << a << " has length " << units;
            break;
        }
        entries.push_back(a);
        a += static_cast<uint32_t>(units);
    }
    auto back_of = [&](uint32_t a) { return be32(m.index, 8 * (size_t(a) - 1) + 24) & 0xFFFFFF; };
    auto forward_of = [&](uint32_t a) {
        return be32(m.index, 8 * (size_t(a) - 1) + 28) & 0xFFFFFF;
    };
    for (uint32_t a : entries) {
        const uint32_t f = forward_of(a), b = back_of(a);
        EXPECT_EQ(back_of(f), a) << "forward of " << a << " is " << f;
        EXPECT_EQ(forward_of(b), a) << "back of " << a << " is " << b;
        uint32_t at = f;
        size_t steps = 0;
        while (at != a && steps <= entries.size()) {
            at = forward_of(at);
            ++steps;
        }
        EXPECT_EQ(at, a) << "the ring of " << a << " does not come back";
    }
    return entries;
}

class CatiaWriteTest : public ::testing::Test {
protected:
    std::string dir;
    std::string model_path;
    FILE* log = nullptr;

    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir = (std::filesystem::temp_directory_path() /
               ("quillon_c4w_" + std::to_string(getpid()) + "_" + name))
                  .string();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        model_path = dir + "/out.model";
        clear_environment();
        setenv("KWC_TEMP_DIR", dir.c_str(), 1);
        reset_catia_write_settings();
        mainframe_model = 0;
        debug_level = 0;
        reset_catia_file_faults();
        reset_colour_table_catia();
        log = std::tmpfile();
        progress_log.progress_file = log;
        progress_log.xml_mode = 0;
        progress_log.classify_mode = 0;
        progress_log.info_on = 1;
        progress_log.warnings_on = 1;
        progress_log.write_ents_on = 1;
        progress_log.screen_on = 0;
    }

    void TearDown() override
    {
        reset_catia_file_faults();
        close_temp_streams_catia();
        Catia_Output_Model& m = catia_output_model;
        if (m.model_file != nullptr) std::fclose(m.model_file);
        m.model_file = nullptr;
        free_model_state_catia();
        std::filesystem::remove_all(dir);
        clear_environment();
        reset_catia_write_settings();
        mainframe_model = 0;
        debug_level = 0;
        reset_colour_table_catia();
        progress_log.progress_file = nullptr;
        progress_log.xml_mode = 0;
        progress_log.screen_on = 1;
        if (log) std::fclose(log);
    }

    static void clear_environment()
    {
        for (const char* v :
             {"KWC_TEMP_DIR", "TEMP", "KW_CATIA_EXPORT_HEADER", "KW_CATIA_EXPORT_HDR", "KW_INST",
              "KW_INCLUDE_2DP", "KW_DONT_INCLUDE_2DP", "KW_DONT_COPY_DIM_STD"})
            unsetenv(v);
    }

    // The driver's part of the open: the model file, the user name, the
    // default view; then init_model_catia and open_model_streams_catia.
    int open_model(double u = 1.0, double d = 10000.0)
    {
        Catia_Output_Model& m = catia_output_model;
        m.model_file = std::fopen(model_path.c_str(), "wb");
        std::memcpy(m.user_name, "catia   ", 8);
        m.view_zoom = 0.025;
        m.view_centre[0] = 1.0;
        m.view_centre[1] = 2.0;
        m.view_centre[2] = 3.0;
        const int status = init_model_catia(u, d);
        if (status != 0) return status;
        return open_model_streams_catia();
    }

    // The driver's close: the title upper-cased and blank-padded to 80.
    int close_model(const std::string& title = "EMPTY MODEL")
    {
        std::string padded = title;
        padded.resize(80, ' ');
        return close_model_catia(padded.c_str());
    }

    Bytes file_bytes() const
    {
        const std::string all = quillon_test::read_file(model_path);
        return Bytes(all.begin(), all.end());
    }

    // What a stream holds so far (written out to its file).
    static Bytes stream_bytes(Catia_Stream s)
    {
        if (Catia_Held_Stream* held = held_stream_catia(catia_stream(s)))
            EXPECT_EQ(write_out_held_stream_catia(held), 0);
        else
            std::fflush(catia_stream(s));
        const std::string all = quillon_test::read_file(catia_stream_path(s));
        return Bytes(all.begin(), all.end());
    }

    std::string captured()
    {
        std::fflush(log);
        return quillon_test::read_from_start(log);
    }

    // The temporary files in the scratch folder, by their prefix.
    std::vector<std::string> temp_files(const std::string& prefix) const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        }
        return names;
    }
};

// An element the way the element writers append one: a Data record of
// record_units doublewords (one sub-record) and an entry of 5 doublewords
// with the current layer, show and pick, on the given list (negative: the
// address starts a ring). Returns the element number (T3 address).
inline int32_t append_element(int type, int record_units = 25, int row = CATIA_LIST_SET,
                              bool new_ring = false)
{
    Catia_Output_Model& m = catia_output_model;
    Bytes record(8 * size_t(record_units), 0);
    put_record_head(record.data(), m.t5_counter, record_units, CATIA_RECORD_FLAG_PLAIN, 1,
                    m.record_number++);
    put_subrecord_header(record.data(), 16, 1, 1, record_units - 2);
    Catia_Entry_Frame f;
    f.type = type;
    f.layer = m.current_layer;
    f.flags = current_flag_byte_catia();
    unsigned char* entry = new_index_entry_catia(f, 8 * record_units);
    const int32_t element = m.t3_counter;
    const int32_t address = m.t5_counter;
    EXPECT_EQ(put_long_record_catia(catia_stream(CATIA_T3), record.data()), 0);
    EXPECT_EQ(put_short_record_catia(catia_stream(CATIA_T5), entry), 0);
    std::free(entry);
    EXPECT_EQ(add_element_address_catia(row, new_ring ? -address : address), 0);
    return element;
}

} // namespace catia4_write_test
