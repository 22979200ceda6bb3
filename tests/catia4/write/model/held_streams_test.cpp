// Streams held in memory blocks: whatever mix of appends, patches and reads
// reaches them, in memory or in blocks already written out, the file ends with
// the bytes a plain file would hold; a block that cannot be written out fails
// the write that needed the room, and the close.
#include "catia4/write/model/held_streams.h"

#include <random>
#include <sys/stat.h>

#include "catia4/write/model/writer_codes.h"
#include "tests/catia4/write/model/catia4_write_test_support.h"

namespace {

using namespace catia4_write_test;

class HeldStreams : public CatiaWriteTest {
protected:
    FILE* stream = nullptr;
    std::string path;

    void SetUp() override
    {
        CatiaWriteTest::SetUp();
        catia_held_block_budget = 3;
        char name[4096];
        ASSERT_EQ(catia_create_stream(dir.c_str(), "H", name, sizeof name, &stream), 0);
        path = name;
        ASSERT_EQ(hold_stream_catia(stream), 0);
    }
    void TearDown() override
    {
        if (stream != nullptr) catia_fclose(stream);
        catia_held_block_budget = CATIA_HELD_DEFAULT_BUDGET;
        CatiaWriteTest::TearDown();
    }
    // Closes the stream and gives what its file holds.
    Bytes closed_bytes()
    {
        EXPECT_EQ(catia_fclose(stream), 0);
        stream = nullptr;
        const std::string all = quillon_test::read_file(path);
        return Bytes(all.begin(), all.end());
    }
    long long file_size() const
    {
        struct stat st;
        return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
    }
};

constexpr size_t BLOCK = static_cast<size_t>(CATIA_HELD_BLOCK_BYTES);

TEST_F(HeldStreams, AnyMixOfAppendsPatchesAndReadsEndsWithThePlainFilesBytes)
{
    std::mt19937 random(92);
    Bytes expected;
    auto bytes = [&](size_t n) {
        Bytes b(n);
        for (unsigned char& c : b) c = static_cast<unsigned char>(random());
        return b;
    };
    // Appends of record sizes, up to ten blocks: most of them leave memory.
    while (expected.size() < 10 * BLOCK) {
        const Bytes record = bytes(8 * (1 + random() % 400));
        ASSERT_EQ(catia_fwrite(record.data(), record.size(), 1, stream), 1u);
        ASSERT_EQ(catia_fflush(stream), 0);
        expected.insert(expected.end(), record.begin(), record.end());
        // Now and then a word patched and read anywhere, and a run read across a block's end.
        if (random() % 8 != 0) continue;
        const Bytes word = bytes(4);
        const size_t at = 4 * (random() % (expected.size() / 4));
        ASSERT_EQ(catia_pwrite(stream, word.data(), 4, static_cast<long>(at)), 4);
        std::copy(word.begin(), word.end(), expected.begin() + static_cast<long>(at));
        const size_t from = expected.size() > BLOCK ? BLOCK - 100 : 0;
        Bytes run(std::min<size_t>(300, expected.size() - from));
        ASSERT_EQ(catia_pread(stream, run.data(), run.size(), static_cast<long>(from)),
                  static_cast<long>(run.size()));
        EXPECT_TRUE(std::equal(run.begin(), run.end(), expected.begin() + static_cast<long>(from)));
    }
    EXPECT_GE(file_size(), static_cast<long long>(6 * BLOCK)) << "the oldest blocks left memory";
    EXPECT_EQ(catia_ftell(stream), static_cast<long>(expected.size()));
    // A patch across two blocks written out, one across the newest two.
    const Bytes across = bytes(16);
    for (size_t at : {2 * BLOCK - 8, (expected.size() / BLOCK) * BLOCK - 8}) {
        ASSERT_EQ(catia_pwrite(stream, across.data(), across.size(), static_cast<long>(at)), 16);
        std::copy(across.begin(), across.end(), expected.begin() + static_cast<long>(at));
    }
    // Reads at the position after a seek, past the end too; the position is the append's.
    ASSERT_EQ(catia_fseek(stream, static_cast<long>(BLOCK - 40), SEEK_SET), 0);
    unsigned char block[80];
    ASSERT_EQ(read_block_catia(block, 80, stream), CATIA_BLOCK_OK);
    EXPECT_TRUE(std::equal(block, block + 80, expected.begin() + static_cast<long>(BLOCK - 40)));
    ASSERT_EQ(catia_fseek(stream, -40, SEEK_END), 0);
    EXPECT_EQ(read_block_catia(block, 80, stream), CATIA_BLOCK_END);
    EXPECT_EQ(catia_pread(stream, block, 80, static_cast<long>(expected.size())), 0);
    ASSERT_EQ(catia_fseek(stream, 0, SEEK_END), 0);
    const Bytes tail = bytes(24);
    ASSERT_EQ(catia_fwrite(tail.data(), 1, tail.size(), stream), tail.size());
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(held_size_catia(held_stream_catia(stream)), static_cast<int64_t>(expected.size()));
    EXPECT_EQ(closed_bytes(), expected);
}

TEST_F(HeldStreams, ABlockThatCannotBeWrittenOutFailsTheWriteThatNeededTheRoomAndTheClose)
{
    Bytes expected;
    const Bytes quarter(BLOCK / 4, 0x5A);
    // Three blocks fit the budget; the fourth needs the second written out.
    for (int k = 0; k < 12; ++k) {
        ASSERT_EQ(catia_fwrite(quarter.data(), quarter.size(), 1, stream), 1u);
        expected.insert(expected.end(), quarter.begin(), quarter.end());
    }
    arm_catia_file_fault(CATIA_OP_BLOCK_WRITE, 1);
    EXPECT_EQ(catia_fwrite(quarter.data(), quarter.size(), 1, stream), 0u);
    EXPECT_TRUE(catia_ferror(stream));
    EXPECT_EQ(held_size_catia(held_stream_catia(stream)), static_cast<int64_t>(expected.size()))
        << "nothing of the failed write is kept";
    reset_catia_file_faults();
    ASSERT_EQ(catia_fwrite(quarter.data(), quarter.size(), 1, stream), 1u);
    expected.insert(expected.end(), quarter.begin(), quarter.end());
    EXPECT_EQ(closed_bytes(), expected);

    // The close writes out what memory holds: a failure there fails the close.
    char name[4096];
    ASSERT_EQ(catia_create_stream(dir.c_str(), "H", name, sizeof name, &stream), 0);
    ASSERT_EQ(hold_stream_catia(stream), 0);
    ASSERT_EQ(catia_fwrite(quarter.data(), quarter.size(), 1, stream), 1u);
    arm_catia_file_fault(CATIA_OP_BLOCK_WRITE, 1);
    EXPECT_EQ(catia_fclose(stream), EOF);
    stream = nullptr;
    EXPECT_EQ(held_stream_catia(stream), nullptr);
}

// A record append that needs a block written out, through the record streams.
TEST_F(HeldStreams, ARecordAppendWithoutRoomLeavesTheCounterAsItWas)
{
    ASSERT_EQ(init_model_catia(1.0, 10000.0), 0);
    ASSERT_EQ(open_temp_streams_catia(), 0);
    FILE* t3 = catia_stream(CATIA_T3);
    ASSERT_NE(held_stream_catia(t3), nullptr) << "the model's streams are held";
    Bytes record(BLOCK / 2, 0);
    put_be32_at(record.data(), 4, static_cast<uint32_t>(record.size() / 8));
    for (int k = 0; k < 6; ++k) ASSERT_EQ(put_long_record_catia(t3, record.data()), 0);
    const int32_t counter = catia_output_model.t3_counter;
    arm_catia_file_fault(CATIA_OP_BLOCK_WRITE, 1);
    EXPECT_EQ(put_long_record_catia(t3, record.data()), CATIA_APPEND_FAILED);
    EXPECT_EQ(catia_output_model.t3_counter, counter);
    EXPECT_EQ(catia_output_model.full, CATIA_NOT_FULL) << "a disk failure, not a full model";
    reset_catia_file_faults();
    EXPECT_EQ(put_long_record_catia(t3, record.data()), 0);
    EXPECT_EQ(stream_bytes(CATIA_T3).size(), 7 * record.size()) << "the failed append left nothing";
}

TEST_F(HeldStreams, AStreamIsHeldOnceAndTheTableIsBounded)
{
    EXPECT_EQ(hold_stream_catia(stream), -1);
    EXPECT_EQ(hold_stream_catia(nullptr), -1);
    std::vector<FILE*> others;
    int held = 1;
    for (int k = 0; k < CATIA_HELD_STREAMS + 1; ++k) {
        char name[4096];
        FILE* other = nullptr;
        ASSERT_EQ(catia_create_stream(dir.c_str(), "O", name, sizeof name, &other), 0);
        if (hold_stream_catia(other) == 0) ++held;
        others.push_back(other);
    }
    EXPECT_EQ(held, CATIA_HELD_STREAMS) << "model streams of this fixture are not open";
    // One not held works through its file as any stream.
    FILE* plain = others.back();
    EXPECT_EQ(held_stream_catia(plain), nullptr);
    const uint32_t word = 0x01020304;
    ASSERT_EQ(catia_fwrite(&word, 4, 1, plain), 1u);
    uint32_t back = 0;
    EXPECT_EQ(catia_pread(plain, &back, 4, 0), 4);
    EXPECT_EQ(back, word);
    for (FILE* f : others) EXPECT_EQ(catia_fclose(f), 0);
}

} // namespace
