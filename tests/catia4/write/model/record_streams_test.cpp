/*
 * Checks the calls that append records to the Data stream T3 and the Index stream T5, and those
 * that read or patch words already written. An append takes its length from the record's own head
 * and moves a shared counter in catia_output_model, which starts at 1 and counts units of 8 bytes.
 * Word access counts 4-byte words from 1 and must leave the stream so that the next append still
 * lands at its end. The statuses tell a missing position, the end of the stream and a failed
 * transfer apart.
 */
#include "catia4/write/model/record_streams.h"

#include "tests/catia4/write/model/catia4_write_test_support.h"

namespace {

using namespace catia4_write_test;

class RecordStreams : public CatiaWriteTest {
protected:
    void SetUp() override
    {
        CatiaWriteTest::SetUp();
        // The streams are opened in the state that init prepares, so init comes first. A failed
        // ASSERT here keeps the test body from running.
        ASSERT_EQ(init_model_catia(1.0, 10000.0), 0);
        ASSERT_EQ(open_temp_streams_catia(), 0);
    }
    FILE* t3() { return catia_stream(CATIA_T3); }
    FILE* t5() { return catia_stream(CATIA_T5); }
    const char* t3_path() { return catia_stream_path(CATIA_T3); }

    // A Data record whose length word says units, filled with the byte.
    static Bytes data_record(uint32_t units, unsigned char fill, size_t bytes)
    {
        // The size is not worked out from the units: the caller must pass at least 8 bytes for
        // each unit, since an append takes that many from the buffer.
        Bytes r(bytes, fill);
        put_be32_at(r.data(), 4, units);
        return r;
    }
};

TEST_F(RecordStreams, AppendsTakeTheLengthFromTheHeadAndRefuseEmptyOrNegativeOnes)
{
    struct Case {
        bool index;
        int length; // the word at byte 4, or the halfword at byte 0
        int status;
        int advance;
    };
    const Case cases[] = {
        {false, 3, 0, 3}, {false, 0, 4, 0}, {false, -2, 4, 0},
        {true, 5, 0, 5},  {true, 0, 4, 0},  {true, -5, 4, 0}, // halfword 0xFFFB
    };
    for (const Case& c : cases) {
        Catia_Output_Model& m = catia_output_model;
        const int32_t before = c.index ? m.t5_counter : m.t3_counter;
        const size_t stream_before = stream_bytes(c.index ? CATIA_T5 : CATIA_T3).size();
        // Room for the longest record accepted here, 5 units or 40 bytes.
        Bytes r(64, 0xAB);
        int status;
        if (c.index) {
            // The Index length is a signed halfword. Read as unsigned, 0xFFFB would be 65531
            // units, far more than the buffer holds, instead of a refused -5.
            put_be16_at(r.data(), 0, c.length & 0xFFFF);
            status = put_short_record_catia(t5(), r.data());
        } else {
            put_be32_at(r.data(), 4, static_cast<uint32_t>(c.length));
            status = put_long_record_catia(t3(), r.data());
        }
        const int32_t after = c.index ? m.t5_counter : m.t3_counter;
        EXPECT_EQ(status, c.status) << c.index << " " << c.length;
        // Counter and stream move together: 3 units add 3 to the counter and 24 bytes to the
        // stream, and a refused record changes neither.
        EXPECT_EQ(after - before, c.advance);
        EXPECT_EQ(stream_bytes(c.index ? CATIA_T5 : CATIA_T3).size() - stream_before,
                  8u * static_cast<size_t>(c.advance));
    }
}

TEST_F(RecordStreams, AFailedWriteOrFlushLeavesTheCounterUnchanged)
{
    // The flush belongs to the append, so a record counts as written only once its flush has
    // succeeded too.
    for (Catia_File_Op op : {CATIA_OP_WRITE, CATIA_OP_FLUSH}) {
        arm_catia_file_fault(op, 1);
        const Bytes r = data_record(2, 0x11, 16);
        EXPECT_EQ(put_long_record_catia(t3(), r.data()), 4);
        EXPECT_EQ(catia_output_model.t3_counter, 1);
        reset_catia_file_faults();
    }
}

// Ring pointers hold 24-bit addresses: the Index may not grow past 0xFFFFFF.
// The Data section head holds 8 × the T3 counter in one word.
TEST_F(RecordStreams, CountersStayWithinWhatTheirWordsHold)
{
    Bytes entry(40, 0);
    put_be16_at(entry.data(), 0, 5);
    // Set by hand to get near the limit without writing that much. Five more units give exactly
    // 0xFFFFFF, which is still allowed, and the next entry is refused.
    catia_output_model.t5_counter = 0xFFFFFA;
    EXPECT_EQ(put_short_record_catia(t5(), entry.data()), 0);
    EXPECT_EQ(catia_output_model.t5_counter, 0xFFFFFF);
    EXPECT_EQ(catia_output_model.full, CATIA_NOT_FULL);
    EXPECT_EQ(put_short_record_catia(t5(), entry.data()), 4);
    EXPECT_EQ(catia_output_model.t5_counter, 0xFFFFFF);
    EXPECT_EQ(catia_output_model.full, CATIA_INDEX_FULL) << "the model's limit, not the disk's";
    catia_output_model.full = CATIA_NOT_FULL;
    // Two more units give 0x1FFFFFFF, and 8 times that is 0xFFFFFFF8, which still fits in 32 bits.
    // One unit more would need 0x100000000.
    catia_output_model.t3_counter = 0x1FFFFFFD;
    EXPECT_EQ(put_long_record_catia(t3(), data_record(2, 0, 16).data()), 0);
    EXPECT_EQ(catia_output_model.full, CATIA_NOT_FULL);
    EXPECT_EQ(put_long_record_catia(t3(), data_record(1, 0, 8).data()), 4);
    EXPECT_EQ(catia_output_model.t3_counter, 0x1FFFFFFF);
    EXPECT_EQ(catia_output_model.full, CATIA_DATA_FULL);
    // A failed write is no full model.
    catia_output_model.full = CATIA_NOT_FULL;
    // Far from the limit again, so that the armed write is the sole reason for the failure. The
    // status is 4 in both cases, and full is what tells them apart.
    catia_output_model.t3_counter = 1;
    arm_catia_file_fault(CATIA_OP_WRITE, 1);
    EXPECT_EQ(put_long_record_catia(t3(), data_record(1, 0, 8).data()), 4);
    EXPECT_EQ(catia_output_model.full, CATIA_NOT_FULL);
    // Each model starts with room.
    catia_output_model.full = CATIA_DATA_FULL;
    ASSERT_EQ(init_model_catia(1.0, 10000.0), 0);
    EXPECT_EQ(catia_output_model.full, CATIA_NOT_FULL);
}

TEST_F(RecordStreams, WordAccessReadsAndPatchesInPlaceAndAppendsStillLandAtTheEnd)
{
    ASSERT_EQ(put_long_record_catia(t3(), data_record(2, 0x11, 16).data()), 0);
    ASSERT_EQ(put_long_record_catia(t3(), data_record(1, 0x22, 8).data()), 0);
    unsigned char word[4];
    ASSERT_EQ(read_word_catia(t3(), t3_path(), 1, word), 0); // the first 4 bytes
    EXPECT_EQ(word[0], 0x11);
    // Word n begins at byte 4 × (n - 1). The value is stored in the host's byte order, so on a
    // little-endian host the bytes become DE AD BE EF, and the host word read below turns them
    // into 0xDEADBEEF.
    ASSERT_EQ(write_word_catia(t3(), t3_path(), 5, 0xEFBEADDE), 0); // bytes 16-19, as stored
    uint32_t value = 0;
    ASSERT_EQ(read_host_word_catia(t3(), t3_path(), 5, &value), 0);
    EXPECT_EQ(value, 0xDEADBEEFu);
    const uint32_t pair[2] = {0x01000000, 0x02000000};
    // Address 2 and count 2 cover bytes 4 to 11. On a little-endian host 0x01000000 is stored as
    // 00 00 00 01, which puts the 1 in the fourth byte.
    ASSERT_EQ(write_words_catia(t3(), t3_path(), 2, 2, pair), 0);
    unsigned char both[8];
    ASSERT_EQ(read_words_catia(t3(), t3_path(), 2, 2, both), 0);
    EXPECT_EQ(both[3], 1);
    EXPECT_EQ(both[7], 2);
    ASSERT_EQ(put_long_record_catia(t3(), data_record(1, 0x33, 8).data()), 0);
    const Bytes all = stream_bytes(CATIA_T3);
    ASSERT_EQ(all.size(), 32u);
    EXPECT_EQ(all[24], 0x33); // the append after the word access lands at the end
    EXPECT_EQ(be32(all, 16), 0xDEADBEEFu);
    // The counter starts at 1 and the appends add 2, 1 and 1. The patches in between do not count.
    EXPECT_EQ(catia_output_model.t3_counter, 5);
}

TEST_F(RecordStreams, WordAccessFailuresGiveTheirStatusesAndKeepThePosition)
{
    ASSERT_EQ(put_long_record_catia(t3(), data_record(2, 0x11, 16).data()), 0);
    unsigned char word[8];
    const uint32_t words[2] = {0, 0};
    struct Case {
        Catia_File_Op op; // the call that fails (CATIA_FILE_OPS: none)
        int64_t word_address;
        int read_word, read_words, write_word, write_words;
    };
    const Case cases[] = {
        {CATIA_OP_READ, 1, -3, -3, 0, 0},
        {CATIA_OP_WRITE, 1, 0, 0, -4, -4},
        {CATIA_FILE_OPS, 0, -3, -3, -4, -3}, // there is no word 0
    };
    for (const Case& c : cases) {
        // Clears what is left before arming again: a fault on writes is not used up by a read and
        // would otherwise stay for a later call.
        auto arm = [&] {
            reset_catia_file_faults();
            if (c.op != CATIA_FILE_OPS) arm_catia_file_fault(c.op, 1);
        };
        arm();
        EXPECT_EQ(read_word_catia(t3(), t3_path(), c.word_address, word), c.read_word) << c.op;
        arm();
        EXPECT_EQ(read_words_catia(t3(), t3_path(), c.word_address, 2, word), c.read_words) << c.op;
        arm();
        EXPECT_EQ(write_word_catia(t3(), t3_path(), c.word_address, 0), c.write_word) << c.op;
        arm();
        EXPECT_EQ(write_words_catia(t3(), t3_path(), c.word_address, 2, words), c.write_words)
            << c.op;
        reset_catia_file_faults();
        // Whatever failed, the next append goes to the end of the stream.
        const size_t before = stream_bytes(CATIA_T3).size();
        ASSERT_EQ(put_long_record_catia(t3(), data_record(1, 0x44, 8).data()), 0);
        // Had a failed call left the position at the first words, the append would overwrite them
        // and the size would not grow by 8.
        EXPECT_EQ(stream_bytes(CATIA_T3).size(), before + 8) << c.op;
    }
    // Past the end: the reads find the end (a read_words of the last word and one more too).
    EXPECT_EQ(read_word_catia(t3(), t3_path(), 100, word), -1);
    // The counter is 6 by now, which means 5 units or 10 words. The address is therefore 10, the
    // last word, and the second word asked for lies past the end.
    EXPECT_EQ(read_words_catia(t3(), t3_path(), 2 * catia_output_model.t3_counter - 2, 2, word),
              -1);
}

// A stream without a position (a pipe), and a stream not open.
TEST_F(RecordStreams, WordAccessNeedsAStreamWithAPosition)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    FILE* in = fdopen(fds[0], "rb");
    FILE* out = fdopen(fds[1], "wb");
    unsigned char word[8];
    const uint32_t words[2] = {0, 0};
    // The calls have to give up before any transfer: the pipe is empty while its writing end is
    // open, so a real read would wait without end. Reads report -2 here and writes -1.
    for (FILE* f : {in, out, static_cast<FILE*>(nullptr)}) {
        EXPECT_EQ(read_word_catia(f, "pipe", 1, word), -2);
        EXPECT_EQ(read_words_catia(f, "pipe", 1, 2, word), -2);
        EXPECT_EQ(write_word_catia(f, "pipe", 1, 0), -1);
        EXPECT_EQ(write_words_catia(f, "pipe", 1, 2, words), -1);
    }
    std::fclose(in);
    std::fclose(out);
}

TEST_F(RecordStreams, AReadErrorOfTheStreamItselfIsAReadError)
{
    // A stream open for writing only fails every read with its error indicator.
    const std::string path = dir + "/write_only";
    FILE* f = std::fopen(path.c_str(), "wb");
    // Gives the file the words asked for below, so that the failure cannot be taken for the end of
    // the stream, which would be -1.
    std::fwrite("abcdefgh", 1, 8, f);
    std::fflush(f);
    unsigned char word[4];
    EXPECT_EQ(read_word_catia(f, path.c_str(), 1, word), -3);
    EXPECT_EQ(read_words_catia(f, path.c_str(), 1, 1, word), -3);
    EXPECT_EQ(read_block_catia(word, 4, f), -99);
    std::fclose(f);
}

TEST_F(RecordStreams, BlocksAreReadWholeOrNotAtAll)
{
    ASSERT_EQ(put_long_record_catia(t3(), data_record(12, 0x5A, 96).data()), 0);
    // read_block_catia reads from the current position, which is at the end after the append. C
    // also asks for a reposition between writing and reading the same stream.
    catia_fseek(t3(), 0, SEEK_SET);
    unsigned char block[80];
    EXPECT_EQ(read_block_catia(block, 80, t3()), 0);
    EXPECT_EQ(block[79], 0x5A);
    EXPECT_EQ(read_block_catia(block, 80, t3()), -1); // 16 bytes left
    // Back at the start a whole block is available again, so -99 can come from the armed read
    // alone.
    catia_fseek(t3(), 0, SEEK_SET);
    arm_catia_file_fault(CATIA_OP_READ, 1);
    EXPECT_EQ(read_block_catia(block, 80, t3()), -99);
}

TEST(RecordStreamsPower, IntegerPowers)
{
    // A negative exponent gives 1, just as 0 does: 5 to the power -2 is 1 here, not a fraction cut
    // to 0.
    const int cases[][3] = {{2, 10, 1024}, {3, 0, 1}, {5, -2, 1}, {10, 1, 10}, {-2, 3, -8}};
    for (const auto& c : cases) EXPECT_EQ(int_power_catia(c[0], c[1]), c[2]);
}

} // namespace
