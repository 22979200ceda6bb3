// Sub-records, continuation records, identifiers and the annotation cache.
#include <cstdlib>
#include <cstring>

#include "catia4/read/model/index_entries.h"
#include "tests/support/catia4/catia4_read_test_support.h"

namespace {

// Checks how sub-records are found, copied and bounded, for elements whose data may run on into a
// continuation record or be replaced by a cached buffer. The helpers build a line with such a
// continuation and turn an element id into the byte offset that the lookup routines take. Each
// test writes records with the builder, in places with false lengths, counts or ids, loads them
// and compares the returned status. The cache is state shared by the lookups: while it is set it
// answers in place of the file, so tests clear it before they expect the element's own bytes
// again.
struct LineWithContinuation {
    uint32_t line;
    uint32_t continuation;
};

// A line (type code 2) whose second link of type 122 leads to a continuation
// entry of the given type byte.
LineWithContinuation line_with_continuation(Catia4Builder& b, int continuation_type)
{
    Catia4Entry cont;
    cont.type = continuation_type;
    // The id the continuation will get has to be noted before its record is written, because
    // writing moves next_data on. The entry and the record then name each other through word5 and
    // the entry pointer.
    const uint32_t c = b.next_data;
    const uint32_t cp = catia4_new_entry(b, 5);
    cont.word5 = c;
    put_index_entry(b.index, cp, cont);
    b.next_data += put_data_record(b.data, c, cp, {{7, Bytes(8, 7)}, {2, Bytes(16, 0x33)}});
    Catia4Entry line;
    line.type = 2;
    // Both links have type 122, and the first leads to the workspace entry 11. A lookup that
    // followed the first one would miss the continuation.
    line.links = {catia4_link(122, 11), catia4_link(122, cp)};
    const uint32_t n =
        catia4_add_element(b, line, {{2, Bytes(8, 0x11)}, {3, Bytes(16, 0)}, {2, Bytes(24, 0x22)}});
    return {n, c};
}

// Ids count 8-byte units from 1, so id 1 lies at offset 0 and id 3 at offset 16.
int record(uint32_t n)
{
    return static_cast<int>((n - 1) * 8);
}

} // namespace

// The line holds sub-record 2 twice, with 8 and 24 bytes, and its continuation holds it once more
// with 16. Occurrences are numbered across both records, so the third one is the continuation's.
// The failures are kept apart: -6 for too few occurrences, -5 for a type that is absent, -4 for
// occurrence 0 and -3 for a negative record offset.
TEST_F(Catia4ReadTest, OccurrencesCountAcrossTheContinuation)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const LineWithContinuation e = line_with_continuation(b, 256 - 10);
    ASSERT_EQ(load_single(b), 0);
    int off = -1, len = -1;
    EXPECT_EQ(find_subrecord_v4(record(e.line), 2, 2, &off, &len), 0);
    EXPECT_EQ(len, 24);
    EXPECT_EQ(find_subrecord_v4(record(e.line), 2, 3, &off, &len), 0);
    EXPECT_EQ(len, 16);
    // the continuation's record: header 16 bytes, sub-record 7 (16 bytes), then the header of 2
    EXPECT_EQ(off, record(e.continuation) + 16 + 16 + 8);
    EXPECT_EQ(find_subrecord_v4(record(e.line), 2, 4, &off, &len), -6);
    EXPECT_EQ(off, 0);
    EXPECT_EQ(len, 0);
    EXPECT_EQ(find_subrecord_v4(record(e.line), 99, 1, &off, &len), -5);
    EXPECT_EQ(find_subrecord_v4(record(e.line), 2, 0, &off, &len), -4);
    EXPECT_EQ(find_subrecord_v4(-8, 2, 1, &off, &len), -3);
    int length = 0, ier = -7;
    // The copy is allocated for the caller, who has to release it with free. Its last byte, 0x33,
    // shows that it came from the continuation and not from the line.
    unsigned char* copy = get_subrecord_v4(record(e.line), 2, 3, &length, &ier);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(length, 16);
    EXPECT_EQ(copy[15], 0x33);
    std::free(copy);
}

// The same line as before, but the linked entry has code -9 instead of -10. It is not accepted, so
// the third sub-record 2 does not exist (-6) and type 7 is absent altogether (-5).
TEST_F(Catia4ReadTest, ContinuationOfTheWrongCodeIsNotSearched)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const LineWithContinuation e = line_with_continuation(b, 256 - 9);
    ASSERT_EQ(load_single(b), 0);
    EXPECT_EQ(find_continuation_record_v4(record(e.line)), -9);
    int off, len;
    EXPECT_EQ(find_subrecord_v4(record(e.line), 2, 3, &off, &len), -6);
    EXPECT_EQ(find_subrecord_v4(record(e.line), 7, 1, &off, &len), -5);
}

TEST_F(Catia4ReadTest, SubRecordLengthRunningOutOfTheBlockIsAReadError)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Entry e;
    e.type = 1;
    const uint32_t n = catia4_add_element(b, e, {{2, Bytes(24, 0)}});
    // The length word is the second word of the sub-record header, which follows the 16-byte
    // record header. It counts 8-byte units, so 0x00100000 means 1048576 * 8 bytes, far past the
    // end of the block.
    put_be32(b.data, record(n) + 16 + 4, 0x00100000u); // a sub-record of 8 MB
    ASSERT_EQ(load_single(b), 0);
    int off, len;
    EXPECT_EQ(find_subrecord_v4(record(n), 2, 1, &off, &len), -2);
    unsigned char buffer[8];
    EXPECT_EQ(read_data_bytes_v4(8, 8, buffer), -3);
    // The read starts inside the block, four bytes before its end, but asks for eight. It is
    // refused as a whole.
    EXPECT_EQ(read_data_bytes_v4(get_block_size_v4(DATA_BLOCK_V4) - 4, 8, buffer), -2);
}

TEST_F(Catia4ReadTest, Identifiers)
{
    for (Catia4Flavour flavour : {CATIA4_WORKSTATION, CATIA4_MAINFRAME}) {
        // Both flavours run in one test, so the file and state of the first round have to be
        // dropped before the second is built.
        close_model_file_v4();
        reset_reader_state_v4();
        Catia4Builder b = catia4_builder(flavour);
        Catia4Entry e;
        e.type = 1;
        // Mainframe files store text in EBCDIC, where 0xC1 to 0xC3 are the letters A to C and 0xC4
        // is D. The same ASCII result is expected for both flavours.
        const Bytes abc =
            flavour == CATIA4_MAINFRAME ? Bytes{0xC1, 0xC2, 0xC3} : Bytes{'A', 'B', 'C'};
        const uint32_t named = catia4_add_element(b, e, {{1, abc}});
        const uint32_t unnamed = catia4_add_element(b, e, {{2, Bytes(24, 0)}});
        const uint32_t long_named =
            catia4_add_element(b, e, {{1, Bytes(300, flavour == CATIA4_MAINFRAME ? 0xC4 : 'D')}});
        ASSERT_EQ(load_single(b), 0);
        char buffer[81];
        int length = -1, ier = -1;
        const int id = static_cast<int>(named);
        get_ident(nullptr, &id, &length, buffer, sizeof buffer, &ier);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(length, 8); // the whole 8-byte unit: three letters and their padding
        EXPECT_EQ(std::string(buffer, 3), "ABC") << flavour;
        const int none = static_cast<int>(unnamed);
        get_ident(nullptr, &none, &length, buffer, sizeof buffer, &ier);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(length, 0);
        EXPECT_STREQ(buffer, "");
        // 300 characters into 81 bytes: cut to 80 and the terminator
        const int longer = static_cast<int>(long_named);
        get_ident(nullptr, &longer, &length, buffer, sizeof buffer, &ier);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(length, 80);
        EXPECT_EQ(std::string(buffer), std::string(80, 'D'));
        // The buffer would hold all 300 characters, yet the length is still 80. The limit belongs
        // to the identifier routine and not just to the size passed in.
        char wide[400];
        const int p = static_cast<int>(catia4_entry_of(b, long_named));
        get_entry_ident_v4(nullptr, &p, &length, wide, sizeof wide, &ier);
        EXPECT_EQ(length, 80);
        EXPECT_EQ(std::strlen(wide), 80u);
        // Entry pointer 0 has its own status, 8001, while an element id outside the file gives
        // 1992 below.
        const int zero = 0;
        get_entry_ident_v4(nullptr, &zero, &length, wide, sizeof wide, &ier);
        EXPECT_EQ(ier, 8001);
        const int outside = 1 << 20;
        get_ident(nullptr, &outside, &length, buffer, sizeof buffer, &ier);
        EXPECT_EQ(ier, 1992);
        EXPECT_EQ(length, 0);
    }
}

// The count is a 16-bit number that may have its bytes in either order. Read high byte first, 01
// 00 would be 256, which 16 bytes cannot hold, so the swapped reading, 1, is taken. For 00 02 the
// first reading, 2, fits and stands.
TEST_F(Catia4ReadTest, SubRecord75CountStoredEitherWay)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Entry e;
    e.type = 5;
    Bytes swapped(16, 0);
    swapped[0] = 0x01; // reads 0x0100 = 256, more than 16 bytes hold
    Bytes plain(16, 0);
    plain[1] = 0x02;
    const uint32_t a = catia4_add_element(b, e, {{75, swapped}});
    const uint32_t c = catia4_add_element(b, e, {{75, plain}});
    ASSERT_EQ(load_single(b), 0);
    int count = 0, ier = 0;
    const int ia = static_cast<int>(a), ic = static_cast<int>(c);
    get_subrecord75_count_v4(nullptr, &ia, &count, &ier);
    EXPECT_EQ(count, 1);
    get_subrecord75_count_v4(nullptr, &ic, &count, &ier);
    EXPECT_EQ(count, 2);
}

TEST_F(Catia4ReadTest, AnnotationCacheServesSubRecords)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Entry e;
    e.type = 1;
    const uint32_t n = catia4_add_element(b, e, {{2, Bytes(24, 0x55)}});
    ASSERT_EQ(load_single(b), 0);
    // kind 98: a directory of 8 units, then sub-records 160 (1 unit) and 161 (2 units)
    Bytes cached(8 * 11, 0);
    // Directory entries are 8 bytes each with the length in the second word, so the words at 4 and
    // 12 belong to types 160 and 161. The contents begin behind the 64-byte directory: 160 at byte
    // 64, and 161 one unit later at byte 72.
    put_be32(cached, 4, 1);
    put_be32(cached, 12, 2);
    cached[64] = 0xA0;
    cached[72] = 0xA1;
    set_cached_entity_v4(98, 500, 11, cached.data());
    int length = 0, ier = 0;
    // With the cache set, asking for sub-record 2 returns the whole buffer, 11 * 8 = 88 bytes,
    // instead of the element's own 24.
    unsigned char* whole = get_subrecord_v4(record(n), 2, 1, &length, &ier);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(length, 88);
    std::free(whole);
    unsigned char* part = get_subrecord_v4(record(n), 161, 1, &length, &ier);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(length, 16);
    EXPECT_EQ(part[0], 0xA1);
    std::free(part);
    // a directory that claims more than the cache holds
    put_be32(cached, 20, 50);
    EXPECT_EQ(get_subrecord_v4(record(n), 162, 1, &length, &ier), nullptr);
    EXPECT_EQ(ier, -2);
    clear_cached_entity_v4();
    unsigned char* own = get_subrecord_v4(record(n), 2, 1, &length, &ier);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(length, 24);
    std::free(own);
    // Kind 91 affects the geometry length, which is counted in units: 11 from the cache, and 24 /
    // 8 = 3 from the element once it is cleared.
    set_cached_entity_v4(91, 500, 11, cached.data());
    EXPECT_EQ(get_geometry_subrecord_len_v4(record(n)), 11);
    clear_cached_entity_v4();
    EXPECT_EQ(get_geometry_subrecord_len_v4(record(n)), 3);
}

// The two volumes have the same shells and differ in the face count alone. The first returns both
// tables in full. The second claims 30000 faces in a 16-byte sub-record and has to fail with 1889
// before any face is looked up by that count.
TEST_F(Catia4ReadTest, VolumeTablesCheckTheirCounts)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Entry face;
    face.type = 6;
    const uint32_t f1 = catia4_add_element(b, face, {{2, Bytes(8, 0)}});
    const uint32_t f2 = catia4_add_element(b, face, {{2, Bytes(8, 0)}});
    // shells: 1 group of 2 faces (flag 128, shell byte 0) and the box
    Bytes shells(40 + 16 + 8, 0);
    put_be32(shells, 0, 1);
    put_be32(shells, 4, 77);
    // The box is stored in single precision and returned as doubles. 1.5 is exact in both, so the
    // comparison needs no tolerance.
    put_model_single(shells, 16, 1.5f, CATIA4_WORKSTATION);
    put_be16(shells, 42, 2);
    shells[44] = 128;
    shells[45] = 0;
    put_be32(shells, 56, 2);
    put_be32(shells, 60, 1);
    // faces: 1 shell of 2 faces, orientation bytes at 8 * ((1 + 1) / 4) + 8 = 8
    Bytes faces(16, 0);
    put_be16(faces, 0, 1);
    put_be16(faces, 2, 2);
    faces[8] = 1;
    faces[9] = 0;
    Catia4Entry volume;
    volume.type = 254;
    // The links hold index pointers, while the face query returns data ids, which is what the
    // member checks below compare.
    volume.links = {catia4_entry_of(b, f1), catia4_entry_of(b, f2)};
    const uint32_t v = catia4_add_element(b, volume, {{2, shells}, {59, faces}});
    Bytes bad = faces;
    put_be16(bad, 2, 30000);
    const uint32_t vb = catia4_add_element(b, volume, {{2, shells}, {59, bad}});
    ASSERT_EQ(load_single(b), 0);
    const int iv = static_cast<int>(v);
    int value = 0, count = 0, status = 0;
    double box[6];
    int* table = nullptr;
    read_volume_shells_v4(nullptr, &iv, &value, &count, box, &table, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(value, 77);
    EXPECT_EQ(count, 2);
    EXPECT_DOUBLE_EQ(box[0], 1.5);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table[0], 1);
    EXPECT_EQ(table[1], 1);
    // The shell table is allocated by the call and belongs to the caller.
    std::free(table);
    int shell_count = 0, per_shell[4], members[4] = {0, 0, 0, 0}, orientations[4], ier = 0;
    read_volume_faces_v4(nullptr, &iv, &shell_count, per_shell, members, orientations, 4, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(shell_count, 1);
    EXPECT_EQ(per_shell[0], 2);
    // Orientation bytes are translated, not copied: a stored 1 stays 1 and a stored 0 becomes 2.
    EXPECT_EQ(orientations[0], 1);
    EXPECT_EQ(orientations[1], 2);
    EXPECT_EQ(members[0], static_cast<int>(f1));
    EXPECT_EQ(members[1], static_cast<int>(f2));
    const int ib = static_cast<int>(vb);
    read_volume_faces_v4(nullptr, &ib, &shell_count, per_shell, members, orientations, 4, &ier);
    EXPECT_EQ(ier, 1889);
}

TEST_F(Catia4ReadTest, SubRecordCopiesAreCutToTheDestination)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Entry e;
    e.type = 1;
    const uint32_t n = catia4_add_element(b, e, {{2, Bytes(64, 0x77)}});
    Bytes lying(40 + 16, 0);
    put_be32(lying, 0, 1000); // a thousand groups claimed in 56 bytes
    Catia4Entry volume;
    volume.type = 254;
    const uint32_t v = catia4_add_element(b, volume, {{2, lying}});
    ASSERT_EQ(load_single(b), 0);
    // Four bytes larger than the size passed in, so a copy that ran past 16 would show in byte 16.
    // Cutting the 64 stored bytes to fit is not an error, and the status is 0.
    unsigned char small[20];
    std::memset(small, 0, sizeof small);
    int ier = -1;
    read_subrecord_v4(record(n), 2, small, 16, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(small[15], 0x77);
    EXPECT_EQ(small[16], 0);
    const int iv = static_cast<int>(v);
    int value = 0, count = -1, status = 0;
    double box[6];
    int* table = nullptr;
    read_volume_shells_v4(nullptr, &iv, &value, &count, box, &table, &status);
    // The group count is compared with the length of the sub-record before a table is allocated,
    // so the count stays 0 and the pointer null.
    EXPECT_EQ(status, -3);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(table, nullptr);
}

TEST_F(Catia4ReadTest, ContinuationWithoutDataRecordIsNotSearched)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    // element 1 holds a sub-record 7 that no continuation may lend to another element
    Catia4Entry first;
    first.type = 1;
    catia4_add_element(b, first, {{7, Bytes(8, 7)}});
    const uint32_t cp = catia4_new_entry(b, 5);
    Catia4Entry cont;
    // The code is the accepted -10, so the id 0 in word5 is the one thing that rules this
    // continuation out.
    cont.type = 256 - 10;
    cont.word5 = 0;
    put_index_entry(b.index, cp, cont);
    Catia4Entry line;
    line.type = 2;
    line.links = {catia4_link(122, 11), catia4_link(122, cp)};
    const uint32_t n = catia4_add_element(b, line, {{2, Bytes(8, 0x11)}});
    ASSERT_EQ(load_single(b), 0);
    EXPECT_EQ(find_continuation_record_v4(record(n)), -9);
    int off, len;
    EXPECT_EQ(find_subrecord_v4(record(n), 7, 1, &off, &len), -5);
}

TEST_F(Catia4ReadTest, EntryIdentifierWithATopByteInItsCatiaId)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Entry e;
    e.type = 1;
    const uint32_t n =
        catia4_add_element(b, e, {{1, Bytes{'P', 'T', '1', ' ', ' ', ' ', ' ', ' '}}});
    const uint32_t p = catia4_entry_of(b, n);
    // Puts a 1 into the top byte above the real id, giving 2^24 + n. By default the whole word is
    // taken as the id and names nothing.
    put_be32(b.index, (p - 1) * 8 + 20, 0x01000000u | n);
    ASSERT_EQ(load_single(b), 0);
    char buffer[96];
    int length = -1, ier = -1;
    const int ip = static_cast<int>(p);
    get_entry_ident_v4(nullptr, &ip, &length, buffer, sizeof buffer, &ier);
    EXPECT_EQ(ier, 1992); // 2^24 + n is no element
    EXPECT_EQ(length, 0);
    // With this switch the top byte is ignored, the id is n again and the name is found. The
    // switch is turned off right after the call, as it is shared by all readers.
    catia4_read_environment.full_dra = true;
    get_entry_ident_v4(nullptr, &ip, &length, buffer, sizeof buffer, &ier);
    catia4_read_environment.full_dra = false;
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(length, 8);
    EXPECT_STREQ(buffer, "PT1     ");
}

TEST_F(Catia4ReadTest, DrawTextCacheServesTheEntityBytes)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Bytes own(16, 0);
    own[0] = 0x77;
    const uint32_t n = catia4_add_element(b, typed(1), {{2, own}});
    const uint32_t none = catia4_add_element(b, typed(1), {{3, Bytes(8, 0)}});
    ASSERT_EQ(load_single(b), 0);
    Bytes cached(16, 0);
    cached[0] = 0x99;
    cached[5] = 0x55;
    cached[6] = 0x66;
    // Kind 99 makes the buffer stand in for entity bytes. The length is in units, so 2 means 16
    // bytes.
    set_cached_entity_v4(99, static_cast<int>(n), 2, cached.data());
    int kind = 0, id = 0, units = 0;
    const unsigned char* buffer = nullptr;
    get_cached_entity_v4(&kind, &id, &units, &buffer);
    EXPECT_EQ(kind, 99);
    EXPECT_EQ(id, static_cast<int>(n));
    EXPECT_EQ(units, 2);
    EXPECT_EQ(buffer, cached.data());
    // Whole 32-bit words from the start of the cached buffer, for any record.
    Bytes out(8, 0xEE);
    // Seven bytes hold one whole 32-bit word, so four bytes are copied and the other four of the
    // output keep their 0xEE. Eight bytes copy two words, which is how byte 5 arrives in the next
    // call.
    EXPECT_EQ(read_entity_subrecord_bytes_v4(record(none), 7, out.data()), 0);
    EXPECT_EQ(out, (Bytes{0x99, 0, 0, 0, 0xEE, 0xEE, 0xEE, 0xEE}));
    EXPECT_EQ(read_entity_subrecord_bytes_v4(record(n), 8, out.data()), 0);
    EXPECT_EQ(out[5], 0x55);
    Bytes beyond(20, 0);
    // 20 bytes are more than the 16 cached, and the request is refused with -3.
    EXPECT_EQ(read_entity_subrecord_bytes_v4(record(n), 20, beyond.data()), -3);
    // Without the cache: the record's own sub-record 2.
    clear_cached_entity_v4();
    EXPECT_EQ(read_entity_subrecord_bytes_v4(record(n), 8, out.data()), 0);
    EXPECT_EQ(out[0], 0x77);
    // This element has sub-record 3 but no sub-record 2, so without the cache there is nothing to
    // read and the status is -2.
    EXPECT_EQ(read_entity_subrecord_bytes_v4(record(none), 8, out.data()), -2);
    Bytes longer(24, 0xEE);
    EXPECT_EQ(read_entity_subrecord_bytes_v4(record(n), 24, longer.data()), -3);
    EXPECT_EQ(longer[16], 0xEE); // the next record's bytes are not handed out
}

// Ids that name no element of the file and volumes whose sub-records are too
// short for their header fail with their status and hand back nothing.
TEST_F(Catia4ReadTest, VolumeTablesRefuseBadIdsAndShortSubRecords)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Entry face;
    face.type = 6;
    const uint32_t f = catia4_add_element(b, face, {{2, Bytes(8, 0)}});
    Catia4Entry volume;
    volume.type = 254;
    volume.links = {catia4_entry_of(b, f)};
    // The shell header takes 40 bytes, so 16 cannot hold it and the status is -3. The next volume
    // has no sub-record 2 at all, which gives -2 instead.
    const uint32_t short_shells = catia4_add_element(b, volume, {{2, Bytes(16, 0)}});
    const uint32_t no_shells = catia4_add_element(b, volume, {{59, Bytes(16, 0)}});
    ASSERT_EQ(load_single(b), 0);
    struct {
        const char* what;
        int id;
        int shells_status; // of read_volume_shells_v4
        int faces_ier;     // of read_volume_faces_v4
    } cases[] = {
        {"id 0", 0, -1, -2},
        {"negative id", -5, -1, -2},
        {"id beyond the Index", 1 << 20, -1, -2},
        {"a face, no volume", static_cast<int>(f), -1, 0},
        {"shells shorter than their header", static_cast<int>(short_shells), -3, 0},
        {"no shell sub-record", static_cast<int>(no_shells), -2, 0},
    };
    for (const auto& c : cases) {
        int value = -7, count = -7, status = 0;
        double box[6];
        // A pointer that is not null, so the check below proves that the call cleared it. It is
        // never followed.
        int* table = reinterpret_cast<int*>(&value);
        read_volume_shells_v4(nullptr, &c.id, &value, &count, box, &table, &status);
        EXPECT_EQ(status, c.shells_status) << c.what;
        EXPECT_EQ(count, 0) << c.what;
        EXPECT_EQ(table, nullptr) << c.what;
        if (c.faces_ier == 0) continue; // the face table of those is read from its own records
        // The shell count starts at -7, so the expected 0 shows that a failed call resets it and
        // does not leave an old value for the caller.
        int shell_count = -7, per_shell[2], members[2], orientations[2], ier = 0;
        read_volume_faces_v4(nullptr, &c.id, &shell_count, per_shell, members, orientations, 2,
                             &ier);
        EXPECT_EQ(ier, c.faces_ier) << c.what;
        EXPECT_EQ(shell_count, 0) << c.what;
        int n75 = -7;
        ier = 0;
        get_subrecord75_count_v4(nullptr, &c.id, &n75, &ier);
        EXPECT_EQ(ier, -2) << c.what;
    }
}
