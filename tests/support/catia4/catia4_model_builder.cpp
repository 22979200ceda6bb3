/*
 * Builds model and session files byte by byte for the tests. A builder holds two growing byte
 * arrays, Data and Index, whose records and entries are addressed by 1-based numbers of 8-byte
 * units; an entry's word 5 names its Data record and the record's first word names the entry.
 * Functions that add something reserve or write the entry, write its record, and where it belongs
 * to a ring or list, hook it in by changing the link of the entry before it. Some return the Data
 * number and others the Index pointer, and the two must not be mixed. When all is added,
 * catia4_structure closes the builder's arrays into sections and catia4_file_bytes lays these out
 * in 80-byte records; sessions have a builder of their own that writes its Index entries at the
 * end.
 */
#include "tests/support/catia4/catia4_model_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>
#include <utility>

#include "runtime/byte_order.h"

namespace {

// Enlarges with zeros and does not shrink, so the put functions can write in any order and gaps
// between fields read as zero.
void grow(Bytes& b, size_t size)
{
    if (b.size() < size) b.resize(size, 0);
}

Bytes record_of(const Bytes& start)
{
    // A start longer than 80 bytes is cut and a shorter one is followed by zeros, so the result is
    // one whole record.
    Bytes r(80, 0);
    std::memcpy(r.data(), start.data(), start.size() < 80 ? start.size() : 80);
    return r;
}

} // namespace

void put_be16(Bytes& b, size_t offset, int value)
{
    grow(b, offset + 2);
    // Only the low 16 bits are kept, so negative values come out in two's complement: -32767 is
    // stored as 80 01 in hexadecimal.
    b[offset] = static_cast<unsigned char>((value >> 8) & 0xFF);
    b[offset + 1] = static_cast<unsigned char>(value & 0xFF);
}

void put_be32(Bytes& b, size_t offset, uint32_t value)
{
    grow(b, offset + 4);
    // The most significant byte goes first whatever the host's byte order, because the value is
    // shifted rather than copied.
    for (int i = 0; i < 4; ++i) b[offset + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

void put_u8(Bytes& b, size_t offset, int value)
{
    grow(b, offset + 1);
    // The value is reduced to its low 8 bits: 256 - 54 is stored as 202, and so is -54.
    b[offset] = static_cast<unsigned char>(value);
}

void put_model_double(Bytes& b, size_t offset, double value, Catia4Flavour flavour)
{
    grow(b, offset + 8);
    unsigned char bytes[8];
    std::memcpy(bytes, &value, 8);
    // The swap turns the host's bytes around, which gives big-endian order on a little-endian
    // host. The IBM conversion then works on the big-endian bytes, so it has to come second.
    swap_bytes8(bytes); // big-endian IEEE
    if (flavour == CATIA4_MAINFRAME) ieee_to_ibm_double(bytes);
    std::memcpy(b.data() + offset, bytes, 8);
}

void put_model_single(Bytes& b, size_t offset, float value, Catia4Flavour flavour)
{
    grow(b, offset + 4);
    if (flavour == CATIA4_MAINFRAME) {
        // The IBM short form is the first half of the IBM long form.
        Bytes tmp;
        // The float is widened and converted as a long value, then cut to its first four bytes:
        // the extra fraction digits are dropped, not rounded.
        put_model_double(tmp, 0, value, CATIA4_MAINFRAME);
        std::memcpy(b.data() + offset, tmp.data(), 4);
        return;
    }
    // Copied through an integer so that put_be32 sets the byte order; the bits stay those of the
    // IEEE single.
    uint32_t raw;
    std::memcpy(&raw, &value, 4);
    put_be32(b, offset, raw);
}

Bytes catia4_ebcdic(const std::string& text)
{
    Bytes b(text.begin(), text.end());
    // Converts in place byte for byte, so the length stays that of the text and counts taken from
    // the ASCII string remain valid.
    convert_ebcdic_ascii(b.data(), static_cast<int>(b.size()), 1);
    return b;
}

Bytes catia4_identification(Catia4Flavour flavour)
{
    // The same eight characters in either flavour, in the character code of that flavour.
    if (flavour == CATIA4_MAINFRAME) return catia4_ebcdic("CATIA   ");
    const char* id = "CATIA   ";
    return Bytes(id, id + 8);
}

Bytes catia4_foreign_identification()
{
    const char* id = "SESSION ";
    return Bytes(id, id + 8);
}

Bytes catia4_file_bytes(const std::vector<Catia4Structure>& structures, bool without_end)
{
    // Each structure is written as a title, an identification and a header record, then its
    // sections, then a closing record. All pieces are whole 80-byte records, so every record
    // starts at a multiple of 80.
    Bytes file;
    auto append = [&](const Bytes& record) {
        file.insert(file.end(), record.begin(), record.end());
    };
    for (const Catia4Structure& s : structures) {
        Bytes title(s.title.begin(), s.title.end());
        // Titles are padded with blanks here, before record_of could pad them with zeros; a title
        // beyond 80 characters is cut.
        title.resize(80, ' ');
        append(record_of(title));
        append(record_of(s.identification));
        append(Bytes(80, 0)); // header record, not read
        for (const Bytes& section : s.sections) {
            Bytes pointer(80, 0);
            // The pointer record gives the section's exact byte length, not the padded one. A
            // model section of 1568 bytes is announced as 1568 and then takes 1600 bytes, or 20
            // records.
            put_be32(pointer, 0, static_cast<uint32_t>(section.size()));
            // The other 19 words get the structure's pad value, so a test can choose what stands
            // behind the length.
            for (int w = 1; w < 20; ++w) put_be32(pointer, 4 * w, s.pointer_pad);
            append(pointer);
            Bytes content = section;
            // Rounds up to whole records; an empty section adds no content record at all.
            content.resize((section.size() + 79) / 80 * 80, 0);
            append(content);
        }
        Bytes closing(80, 0);
        // A word of all ones stands where the next section's length would be, and so ends the list
        // of sections.
        put_be32(closing, 0, 0xFFFFFFFFu);
        append(closing);
    }
    // After the last structure a second all-ones record stands where a title would begin. Leaving
    // it out gives a file that stops right after a structure's closing record.
    if (!without_end) {
        Bytes end(80, 0);
        put_be32(end, 0, 0xFFFFFFFFu);
        append(end);
    }
    return file;
}

void catia4_write_file(const std::string& path, const Bytes& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    // Throws when the path cannot be opened, so a test stops here and does not go on to read an
    // older file of that name.
    if (!f) throw std::runtime_error("cannot write " + path);
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::string catia4_test_path(const std::string& name)
{
    // The process id is part of the name so that test processes running side by side do not write
    // to the same file. The name argument keeps several files of one process apart.
    return (std::filesystem::temp_directory_path() /
            ("quillon_catia4_" + std::to_string(getpid()) + "_" + name + ".model"))
        .string();
}

int catia4_entry_units(const Catia4Entry& entry)
{
    // A given length wins over the computed one. Otherwise the size is 40 bytes plus 4 per link,
    // rounded up to units of 8: no links take 5 units, one or two take 6, and three or four take
    // 7.
    if (entry.length > 0) return entry.length;
    const size_t bytes = 40 + 4 * entry.links.size();
    const int units = static_cast<int>((bytes + 7) / 8);
    return units < 5 ? 5 : units;
}

// Index pointers are 24 bits wide in links and in a data record's first word: a model whose
// index grows past them cannot be written, and is refused rather than written corrupt.
namespace {
uint32_t index_pointer(uint64_t pointer)
{
    // The parameter is 64 bits wide so that a sum of pointer and length made by a caller reaches
    // this test without having wrapped around.
    if (pointer > CATIA4_MAX_INDEX_POINTER)
        throw std::length_error("the model's index is beyond the 24-bit pointers");
    return static_cast<uint32_t>(pointer);
}
} // namespace

uint32_t catia4_link(int type, uint32_t pointer)
{
    // The type fills the top byte and the pointer the lower 24 bits: type 80 with pointer 11 gives
    // hexadecimal 5000000B.
    return (static_cast<uint32_t>(type & 0xFF) << 24) | index_pointer(pointer);
}

void put_index_entry(Bytes& index, uint32_t p, const Catia4Entry& e)
{
    // Pointers count 8-byte units from 1, so pointer 11 starts at byte 80. Word k of an entry lies
    // at byte 4 * k from there, which puts word 5 at 20 and link 7 at 28.
    const size_t at = (static_cast<size_t>(p) - 1) * 8;
    const int units = catia4_entry_units(e);
    // Checks the last unit the entry covers, not just its first, and does so before the Index is
    // touched.
    index_pointer(static_cast<uint64_t>(p) + static_cast<uint64_t>(units) - 1);
    grow(index, at + 8 * static_cast<size_t>(units));
    put_be16(index, at, units);
    put_u8(index, at + 4, e.type);
    put_u8(index, at + 5, e.stype);
    put_be16(index, at + 6, e.plane);
    put_u8(index, at + 10, e.layer);
    put_u8(index, at + 12, e.flags);
    put_u8(index, at + 13, e.colour);
    put_u8(index, at + 14, e.thickness);
    put_u8(index, at + 15, e.line_type);
    put_be32(index, at + 20, e.word5);
    put_be32(index, at + 24, e.link6);
    put_be32(index, at + 28, e.link7);
    // The link count is written at byte 32 and the links start at byte 40, which is word 10. So
    // links[0] is link 10, links[1] link 11 and links[4] link 14. Writing a shorter list over an
    // earlier entry does not clear the old links beyond the new count.
    put_be16(index, at + 32, static_cast<int>(e.links.size()));
    for (size_t i = 0; i < e.links.size(); ++i) put_be32(index, at + 40 + 4 * i, e.links[i]);
}

int catia4_record_units(const std::vector<Catia4SubRecord>& subs)
{
    // Two units for the record's head, then for each sub-record one head unit plus its data
    // rounded up. One sub-record of 24 bytes makes 2 + 1 + 3 = 6 units.
    int units = 2;
    for (const Catia4SubRecord& s : subs) units += 1 + static_cast<int>((s.data.size() + 7) / 8);
    return units;
}

int put_data_record(Bytes& data, uint32_t n, uint32_t entry,
                    const std::vector<Catia4SubRecord>& subs)
{
    // Data numbers count 8-byte units from 1, as Index pointers do. The return value is the
    // record's length in units, which callers add to next_data.
    const size_t at = (static_cast<size_t>(n) - 1) * 8;
    const int units = catia4_record_units(subs);
    // The whole record is zeroed in advance, which both pads each sub-record to its unit and gives
    // the memcpy below its room.
    grow(data, at + 8 * static_cast<size_t>(units));
    // The back reference to the Index entry, limited to 24 bits; catia4_entry_of reads it again.
    put_be32(data, at, index_pointer(entry));
    put_be16(data, at + 10, static_cast<int>(subs.size()));
    // Sub-records start after the 16-byte head. Each has its type at byte 2, its length in units
    // with its own head included at byte 4, and its data from byte 8.
    size_t h = at + 16;
    for (const Catia4SubRecord& s : subs) {
        const int len = 1 + static_cast<int>((s.data.size() + 7) / 8);
        put_be16(data, h + 2, s.type);
        put_be32(data, h + 4, static_cast<uint32_t>(len));
        if (!s.data.empty()) std::memcpy(data.data() + h + 8, s.data.data(), s.data.size());
        // The next head is found from the length alone, so an empty sub-record still advances by
        // one unit.
        h += 8 * static_cast<size_t>(len);
    }
    return units;
}

Bytes catia4_model_section(const Catia4Header& h, Catia4Flavour flavour)
{
    Bytes m(1568, 0);
    put_be32(m, 40, h.data_free);
    put_be32(m, 44, h.index_free);
    // Byte offsets of the list heads ira[0] to ira[8]. The third one, 648, is also the workspace
    // word written after the loop, so h.workspace wins over ira[2].
    static const int heads[9] = {584, 872, 648, 592, 612, 628, 712, 604, 700};
    for (int t = 0; t < 9; ++t) put_be32(m, heads[t], h.ira[t]);
    put_be32(m, 648, h.workspace);
    put_be32(m, 888, static_cast<uint32_t>(h.current_layer));
    put_u8(m, 923, h.colour_mode);
    // Copies 32 bytes as they are, without regard to the flavour.
    std::memcpy(m.data() + 1024, h.layer_filter, 32);
    // Without a colour table both bytes keep the zero the section was filled with.
    if (h.colour_table) {
        put_u8(m, 892, 1);
        put_u8(m, 893, 1);
    }
    put_model_double(m, 1104, h.curve_tolerance, flavour);
    put_model_double(m, 1112, h.point_tolerance, flavour);
    put_model_double(m, 1208, h.unit, flavour);
    put_model_double(m, 1216, h.dimension, flavour);
    return m;
}

Catia4Builder catia4_builder(Catia4Flavour flavour)
{
    Catia4Builder b;
    b.flavour = flavour;
    b.next_index = 11;
    // The workspace W and the entry T that closes its ring: the element search
    // ends at a type-0 entry whose link 11 leads back to the workspace.
    const uint32_t w = 11, t = 17;
    // Pointers 1-10: one entry that the reader does not use, so that a scan of
    // the Index from its start steps over it.
    Catia4Entry unused;
    // The length is given outright, since an entry without links would take 5 units and leave
    // pointers 6 to 10 outside any entry.
    unused.length = 10;
    put_index_entry(b.index, 1, unused);
    Catia4Entry ws;
    ws.type = 0;
    // The empty ring: workspace to closing entry by link 7, and back the same way.
    // catia4_add_element later inserts between the two.
    ws.link7 = t;
    ws.links = {0, t};
    put_index_entry(b.index, w, ws);
    Catia4Entry closing;
    closing.type = 0;
    closing.link7 = w;
    closing.links = {0, w};
    put_index_entry(b.index, t, closing);
    b.next_index = t + catia4_entry_units(closing);
    // New elements get this pointer as their link 7, so whichever is last closes the ring.
    // catia4_add_set changes it to the workspace.
    b.ring_end = t;
    b.header.workspace = w;
    b.header.ira[2] = w;
    b.header.ira[4] = w;
    return b;
}

uint32_t catia4_new_entry(Catia4Builder& b, int units)
{
    // Reserves zeroed units and returns their first pointer, for entries whose pointer must be
    // known before their content, such as those naming each other. The caller writes the entry
    // later and must keep it within the reserved units.
    const uint32_t p = b.next_index;
    // Tested before next_index moves, so a refused reservation leaves the builder as it was.
    index_pointer(static_cast<uint64_t>(p) + static_cast<uint64_t>(units) - 1);
    b.next_index += units;
    grow(b.index, (static_cast<size_t>(b.next_index) - 1) * 8);
    return p;
}

uint32_t catia4_add_element(Catia4Builder& b, Catia4Entry entry,
                            const std::vector<Catia4SubRecord>& subs)
{
    // Both numbers are taken first because the entry and the record refer to each other: word 5
    // gets n, and the record's first word gets p.
    const uint32_t n = b.next_data;
    const uint32_t p = b.next_index;
    entry.word5 = n;
    entry.link7 = b.ring_end;
    put_index_entry(b.index, p, entry);
    b.next_index += catia4_entry_units(entry);
    b.next_data += put_data_record(b.data, n, p, subs);
    // Splice into the workspace ring after its last entry.
    put_be32(b.index, (static_cast<size_t>(b.ring_tail) - 1) * 8 + 28, p);
    b.ring_tail = p;
    // The result is the Data number. Functions that want an Index pointer need it passed through
    // catia4_entry_of first.
    return n;
}

uint32_t catia4_entry_of(const Catia4Builder& b, uint32_t n)
{
    // Reads the lower three bytes of the record's first word and leaves the top one out. The
    // number must be that of a record already written, since no bounds are checked.
    const size_t at = (static_cast<size_t>(n) - 1) * 8;
    return (static_cast<uint32_t>(b.data[at + 1]) << 16) |
           (static_cast<uint32_t>(b.data[at + 2]) << 8) | b.data[at + 3];
}

Catia4Structure catia4_structure(Catia4Builder& b, const std::string& title)
{
    // The free pointers go into the header at this moment, so elements added afterwards are not
    // part of the structure returned. The builder is changed by this and by the growth below.
    b.header.data_free = b.next_data;
    b.header.index_free = b.next_index;
    // Brings both arrays up to the free pointers, so that reserved units which were not written
    // still exist as zeros.
    grow(b.data, (static_cast<size_t>(b.next_data) - 1) * 8);
    grow(b.index, (static_cast<size_t>(b.next_index) - 1) * 8);
    Catia4Structure s;
    s.title = title;
    s.identification = catia4_identification(b.flavour);
    // The order matters: the model section comes first, then Data, then Index.
    s.sections = {catia4_model_section(b.header, b.flavour), b.data, b.index};
    return s;
}

Bytes model_doubles(const std::vector<double>& values, Catia4Flavour flavour)
{
    Bytes b;
    // Values follow each other at 8-byte steps without a count; an empty list gives no bytes.
    for (size_t i = 0; i < values.size(); ++i) put_model_double(b, 8 * i, values[i], flavour);
    return b;
}

Bytes catia4_text(const std::string& text, Catia4Flavour flavour)
{
    return flavour == CATIA4_MAINFRAME ? catia4_ebcdic(text) : Bytes(text.begin(), text.end());
}

Bytes catia4_text_subrecord(const std::string& text, Catia4Flavour flavour)
{
    Bytes data(40, 0);
    // The count at byte 34 is the unpadded length. The characters start at byte 40 and are filled
    // to a multiple of 4, so 5 characters give 48 bytes in all.
    put_be16(data, 34, static_cast<int>(text.size()));
    const Bytes stored = catia4_text(text, flavour);
    data.insert(data.end(), stored.begin(), stored.end());
    data.resize(40 + (text.size() + 3) / 4 * 4, 0);
    return data;
}

namespace {

// A type-0 entry (a ring's owner or closing entry) with its ring link and link 11.
void put_ring_entry(Bytes& index, uint32_t p, int stype, uint32_t link7, uint32_t link11,
                    uint32_t word5)
{
    Catia4Entry e;
    e.type = 0;
    e.stype = stype;
    e.link7 = link7;
    e.word5 = word5;
    // With two links the entry takes 6 units, which is what callers reserve for it; link 10 is
    // left zero.
    e.links = {0, link11};
    put_index_entry(index, p, e);
}

void set_word(Bytes& index, uint32_t p, int word, uint32_t value)
{
    // Changes one 4-byte word of an entry and leaves the others alone. Words 10 and up are the
    // links, so word 11 is link 11 and word 7 the ring link.
    put_be32(index, (static_cast<size_t>(p) - 1) * 8 + 4 * static_cast<size_t>(word), value);
}

uint32_t word_of(const Bytes& index, uint32_t p, int word)
{
    // The inverse of set_word. It indexes straight into the array, so the entry must have been
    // written or reserved before.
    const size_t at = (static_cast<size_t>(p) - 1) * 8 + 4 * static_cast<size_t>(word);
    return (static_cast<uint32_t>(index[at]) << 24) | (index[at + 1] << 16) | (index[at + 2] << 8) |
           index[at + 3];
}

// A Data record of its own for an Index entry; its CATIA id.
uint32_t add_record(Catia4Builder& b, uint32_t entry, const std::vector<Catia4SubRecord>& subs)
{
    // Writes the record and moves next_data on, but leaves the entry alone: the caller has to
    // store the returned number in its word 5.
    const uint32_t n = b.next_data;
    b.next_data += put_data_record(b.data, n, entry, subs);
    return n;
}

} // namespace

Catia4Ring catia4_add_workspace(Catia4Builder& b)
{
    Catia4Ring r;
    // Both entries are reserved before either is written, since each names the other in links 7
    // and 11. The result is an empty ring apart from the builder's main one; catia4_add_element_to
    // fills it.
    r.workspace = catia4_new_entry(b, 6);
    r.end = catia4_new_entry(b, 6);
    put_ring_entry(b.index, r.workspace, 0, r.end, r.end, 0);
    put_ring_entry(b.index, r.end, 0, r.workspace, r.workspace, 0);
    // The first element added is hooked behind the workspace entry itself.
    r.tail = r.workspace;
    return r;
}

uint32_t catia4_add_element_to(Catia4Builder& b, Catia4Ring& ring, Catia4Entry entry,
                               const std::vector<Catia4SubRecord>& subs)
{
    const uint32_t p = b.next_index;
    // The number is taken here and used by add_record below. Nothing in between may add a Data
    // record, or word 5 would name the wrong one.
    entry.word5 = b.next_data;
    entry.link7 = ring.end;
    put_index_entry(b.index, p, entry);
    b.next_index += catia4_entry_units(entry);
    add_record(b, p, subs);
    // The old tail's ring link is turned to the new entry, which already leads to the ring's end.
    // The ring is passed by reference because its tail moves with each element.
    set_word(b.index, ring.tail, 7, p);
    ring.tail = p;
    return entry.word5;
}

uint32_t catia4_add_ditto(Catia4Builder& b, Catia4Ring* ring, uint32_t workspace,
                          const std::vector<double>& placement)
{
    Catia4Entry e = catia4_typed_entry(28);
    e.flags = 0x84;
    // Link 10 names the placed workspace by its Index pointer, with a type byte of 0.
    e.links = {catia4_link(0, workspace)};
    const std::vector<Catia4SubRecord> subs = {{2, model_doubles(placement, b.flavour)}};
    // Without a ring the ditto goes into the builder's main workspace, otherwise into the ring
    // given, which allows nesting.
    return ring ? catia4_add_element_to(b, *ring, e, subs) : catia4_add_element(b, e, subs);
}

Catia4Ring catia4_add_set(Catia4Builder& b, const std::string& name, uint32_t* set_id)
{
    const uint32_t w = b.header.workspace;
    // The first set changes how the main ring closes, and this is done once. Elements already
    // there are mended through the tail's link, and later ones take the new ring_end.
    if (!b.has_sets) {
        // The workspace's ring closes on the workspace itself, whose link 11
        // then leads to the sets.
        set_word(b.index, b.ring_tail, 7, w);
        b.ring_end = w;
        // The list of sets starts empty, which is shown by the workspace's link 11 naming the
        // workspace itself.
        set_word(b.index, w, 11, w);
        b.has_sets = true;
    }
    Catia4Ring r;
    // A set is its own start, tail and end: its ring link leads to itself until
    // catia4_add_element_to inserts an element.
    r.workspace = r.tail = r.end = catia4_new_entry(b, 6);
    const uint32_t id = add_record(b, r.workspace, {{1, catia4_text(name, b.flavour)}});
    // The new set takes over the workspace's old link 11 before the next line replaces it, so sets
    // are listed newest first: after A and then B, link 11 leads from the workspace to B, to A,
    // and back.
    put_ring_entry(b.index, r.workspace, 35, r.workspace, word_of(b.index, w, 11), id);
    set_word(b.index, w, 11, r.workspace);
    if (set_id) *set_id = id;
    return r;
}

uint32_t catia4_add_misc_record(Catia4Builder& b, int kind,
                                const std::vector<Catia4SubRecord>& subs)
{
    // The list head is made at the first call, here or in catia4_set_comment_page, with a ring
    // link to itself. Its pointer goes into ira[0], and a misc_head of zero means that there is
    // none yet.
    if (b.misc_head == 0) {
        b.misc_head = catia4_new_entry(b, 6);
        put_ring_entry(b.index, b.misc_head, 0, b.misc_head, 0, 0);
        b.header.ira[0] = b.misc_head;
    }
    const uint32_t m = catia4_new_entry(b, 5);
    // The type is written as a byte, so 256 - 54 stands for the code -54; the kind becomes the
    // sub-type.
    Catia4Entry e = catia4_typed_entry(256 - 54, kind);
    e.word5 = add_record(b, m, subs);
    // Inserted right behind the head: the record takes the head's former link, then the head leads
    // to it. Several records are therefore met newest first, and the oldest leads back to the
    // head.
    e.link7 = word_of(b.index, b.misc_head, 7);
    put_index_entry(b.index, m, e);
    set_word(b.index, b.misc_head, 7, m);
    return e.word5;
}

void catia4_set_comment_page(Catia4Builder& b, const std::vector<std::string>& labels,
                             const std::vector<std::string>& texts)
{
    if (b.misc_head == 0) {
        b.misc_head = catia4_new_entry(b, 6);
        put_ring_entry(b.index, b.misc_head, 0, b.misc_head, 0, 0);
        b.header.ira[0] = b.misc_head;
    }
    std::string page;
    // Each line is exactly 80 characters: the label in the first 10, the text after it, and blanks
    // up to the end. Longer labels and lines are cut. texts must have at least as many items as
    // labels.
    for (size_t i = 0; i < labels.size(); ++i) {
        std::string line = labels[i];
        line.resize(10, ' ');
        line += texts[i];
        line.resize(80, ' ');
        page += line;
    }
    // The page belongs to the list head itself through its word 5. Calling again makes word 5 name
    // the new page, while the earlier record stays in Data.
    set_word(b.index, b.misc_head, 5,
             add_record(b, b.misc_head, {{48, catia4_text(page, b.flavour)}}));
}

uint32_t catia4_add_layer_filter(Catia4Builder& b, const std::string& name, const Bytes& bits)
{
    // The list's head entry is made at the first call and kept in ira[1]. filter_tail moves on
    // with each filter, so it holds the head just once.
    if (b.filter_tail == 0) {
        b.filter_tail = catia4_new_entry(b, 6);
        put_ring_entry(b.index, b.filter_tail, 0, 1, 0, 0);
        b.header.ira[1] = b.filter_tail;
    }
    const uint32_t f = catia4_new_entry(b, 5);
    // Written as a byte, this is the code -5.
    Catia4Entry e = catia4_typed_entry(256 - 5);
    e.word5 = add_record(b, f, {{1, catia4_text(name, b.flavour)}, {2, bits}});
    e.link7 = 1; // the list ends at a link to pointer 1
    put_index_entry(b.index, f, e);
    // Filters are hooked on at the end, so they are met in the order added, unlike the misc
    // records.
    set_word(b.index, b.filter_tail, 7, f);
    b.filter_tail = f;
    return e.word5;
}

Catia4Entry catia4_typed_entry(int type, int stype)
{
    Catia4Entry e;
    e.type = type;
    e.stype = stype;
    return e;
}

namespace {

// Bytes the model's sections take so far (the file adds a few records).
size_t model_bytes(const Catia4Builder& b)
{
    // An estimate for the loops that fill a model to a wanted size: the model section, 8 bytes for
    // each unit of Data and Index, and six 80-byte records.
    return 1568 + 8 * (static_cast<size_t>(b.next_data) + b.next_index) + 6 * 80;
}

void add_stuck_element(Catia4Builder& b, int type)
{
    // The entry that link 11 leads to: a negative code whose Data record is
    // the element's own, so that every chain walk comes back to it.
    const uint32_t back = catia4_new_entry(b, 6);
    Catia4Entry e = catia4_typed_entry(type);
    // The element's link 11 leads to the entry reserved above, which is written only after the
    // element's Data number is known.
    e.links = {0, back};
    const uint32_t n = catia4_add_element(b, e, {{99, Bytes(8, 0)}});
    Catia4Entry loop = catia4_typed_entry(234);
    // The length is given so that the entry fills its 6 reserved units although it has no links.
    loop.length = 6;
    loop.word5 = n;
    put_index_entry(b.index, back, loop);
    const size_t record = (static_cast<size_t>(n) - 1) * 8;
    // The record now claims 32767 sub-records while it holds one.
    put_be16(b.data, record + 10, 32767);
    // The first sub-record's length becomes 0, so a walk that steps on by the length stays at the
    // same sub-record for the whole claimed count.
    put_be32(b.data, record + 16 + 4, 0);
}

// A crafted pipe's ring head (reserved, written by the caller), its two
// nodes and the pipe element naming the head.
struct Crafted_Pipe {
    // Index pointers, not Data numbers, since they go straight into links.
    uint32_t head, node1, node2;
};
Crafted_Pipe start_crafted_pipe(Catia4Builder& b)
{
    // The members are set from left to right, so the head takes 6 units first and the two nodes 5
    // each. The head stays zeroed until the caller writes it.
    Crafted_Pipe p{catia4_new_entry(b, 6), catia4_new_entry(b, 5), catia4_new_entry(b, 5)};
    put_index_entry(b.index, p.node1, catia4_typed_entry(21));
    put_index_entry(b.index, p.node2, catia4_typed_entry(21));
    Catia4Entry pipe = catia4_typed_entry(131);
    pipe.flags = 0x40;
    // Links 10, 11 and 12 all name the ring head.
    pipe.links = {p.head, p.head, p.head};
    catia4_add_element(b, pipe, {{2, Bytes(8, 0)}});
    return p;
}

void add_looping_pipe(Catia4Builder& b, size_t bytes)
{
    // Not a structured binding: the lambda below uses the nodes, and clang 14 captures no
    // binding.
    const Crafted_Pipe pipe = start_crafted_pipe(b);
    // Segments: every other one carries a hidden graphic element at links 14
    // and 15; the last one none, so that its show flag is its own.
    std::vector<uint32_t> segments;
    std::vector<uint32_t> records;
    auto add_segment = [&](bool with_graphic) {
        // Four links fill 7 units and six links fill 8, so the reservation fits the entry written
        // below.
        const uint32_t s = catia4_new_entry(b, with_graphic ? 8 : 7);
        uint32_t graphic = 0;
        if (with_graphic) {
            graphic = catia4_new_entry(b, 5);
            // No flag is set on the graphic, so it lacks the 0x04 that marks an entry as shown.
            Catia4Entry g = catia4_typed_entry(24, 4);
            g.word5 = b.next_data;
            b.next_data += put_data_record(b.data, g.word5, graphic, {{2, Bytes(8, 0)}});
            put_index_entry(b.index, graphic, g);
        }
        const uint32_t d = b.next_data;
        b.next_data += put_data_record(b.data, d, s, {{2, Bytes(8, 0)}});
        segments.push_back(s);
        records.push_back(d);
        Catia4Entry e = catia4_typed_entry(24, 1);
        e.word5 = d;
        e.links = {0, 0, pipe.node1, pipe.node2};
        if (with_graphic) {
            // Added twice on purpose: after the four links above, the two copies become links 14
            // and 15.
            e.links.push_back(graphic);
            e.links.push_back(graphic);
        }
        put_index_entry(b.index, s, e);
    };
    while (model_bytes(b) < bytes || segments.size() < 2) add_segment(segments.size() % 2 == 1);
    // The segments alternate, beginning with one without a graphic. An even count would end on one
    // with a graphic, so one more is added; the count is thus odd and at least 3.
    if (segments.size() % 2 == 0) add_segment(false);
    Catia4Entry h = catia4_typed_entry(23);
    h.flags = 0x04; // shown: the last segment's attributes are read through its record
    h.links = {0, segments.front()};
    put_index_entry(b.index, pipe.head, h);
    for (size_t i = 0; i < segments.size(); ++i) {
        const uint32_t next = i + 1 < segments.size() ? segments[i + 1] : pipe.head;
        // Byte 44 is link 11, which was left zero until all segments existed. It chains them in
        // order, and the last one leads back to the head.
        put_be32(b.index, (static_cast<size_t>(segments[i]) - 1) * 8 + 44, next);
    }
    // The last segment's record names the ring head as its entry.
    put_be32(b.data, (static_cast<size_t>(records.back()) - 1) * 8, pipe.head);
}

} // namespace

// An Index entry of no Data record, its links given (link 10 first).
static uint32_t chain_entry(Catia4Builder& b, const std::vector<uint32_t>& links)
{
    // Reserves exactly the size the links need. The pointers passed in must already exist, so a
    // chain is made from its far end.
    Catia4Entry e = catia4_typed_entry(200);
    e.links = links;
    const uint32_t w = catia4_new_entry(b, catia4_entry_units(e));
    put_index_entry(b.index, w, e);
    return w;
}

static void add_chained_pipe(Catia4Builder& b, size_t bytes)
{
    const auto [head, node1, node2] = start_crafted_pipe(b);
    // The chain, built from its end: the shown graphic element, then steps of
    // a holder F (link 14 a plain entry, link 15 H), H (five links, link 14 X)
    // and X (four links, link 13 the next F).
    const uint32_t graphic = catia4_new_entry(b, 5);
    Catia4Entry g = catia4_typed_entry(24, 4);
    g.flags = 0x04;
    g.word5 = b.next_data;
    b.next_data += put_data_record(b.data, g.word5, graphic, {{2, Bytes(8, 0)}});
    put_index_entry(b.index, graphic, g);
    const uint32_t plain = chain_entry(b, {});
    // The end of the chain: link 14 names the shown graphic and link 15 the plain entry.
    uint32_t f = chain_entry(b, {0, 0, 0, 0, graphic, plain});
    uint32_t h = 0;
    const size_t half = bytes / 2;
    // The chain takes up to about half of the wanted size. The second condition forces at least
    // one step, since the segments below need an h.
    while (model_bytes(b) < half || h == 0) {
        // One step takes 7 + 8 + 8 = 23 units, or 184 bytes. From h the way leads by link 14 to x,
        // by link 13 to the previous f, and by that one's link 15 to the previous h.
        const uint32_t x = chain_entry(b, {0, 0, 0, f});
        h = chain_entry(b, {0, 0, 0, 0, x});
        f = chain_entry(b, {0, 0, 0, 0, plain, h});
    }
    // The segments: each searches from itself through H into the chain.
    std::vector<uint32_t> segments;
    // The other half is filled with segments of 8 Index and 4 Data units, 96 bytes each.
    while (model_bytes(b) < bytes || segments.size() < 2) {
        Catia4Entry e = catia4_typed_entry(24, 1);
        // All segments name the same h, the chain's far start, so a search made for each segment
        // goes through the whole chain each time. The work grows with steps times segments, though
        // the size grows only with their sum.
        e.links = {0, 0, node1, node2, plain, h};
        const uint32_t s = catia4_new_entry(b, catia4_entry_units(e));
        e.word5 = b.next_data;
        b.next_data += put_data_record(b.data, e.word5, s, {{2, Bytes(8, 0)}});
        put_index_entry(b.index, s, e);
        segments.push_back(s);
    }
    Catia4Entry r = catia4_typed_entry(23);
    r.flags = 0x04;
    r.links = {0, segments.front()};
    put_index_entry(b.index, head, r);
    for (size_t i = 0; i < segments.size(); ++i) {
        const uint32_t next = i + 1 < segments.size() ? segments[i + 1] : head;
        // Byte 44 is link 11: each segment leads to the next and the last to the head.
        put_be32(b.index, (static_cast<size_t>(segments[i]) - 1) * 8 + 44, next);
    }
}

Bytes catia4_crafted_model(Catia4CraftedShape shape, size_t bytes)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    if (shape == CATIA4_STUCK_SUBRECORDS) {
        static const int types[3] = {6, 3, 5};
        // At least three elements are made whatever the size asked, so each of the types 6, 3 and
        // 5 occurs.
        for (int i = 0; model_bytes(b) < bytes || i < 3; ++i) add_stuck_element(b, types[i % 3]);
    } else if (shape == CATIA4_LOOPING_PIPE) {
        add_looping_pipe(b, bytes);
    } else if (shape == CATIA4_CHAINED_PIPE) {
        add_chained_pipe(b, bytes);
    } else {
        // Otherwise pairs of a plane entry and a line on that plane are added, each pair with the
        // next plane number and at least two of them. The records hold zeros only.
        for (int number = 1; model_bytes(b) < bytes || number < 3; ++number) {
            Catia4Entry plane = catia4_typed_entry(83, 128);
            plane.plane = number;
            catia4_add_element(b, plane, {{2, Bytes(48, 0)}});
            Catia4Entry line = catia4_typed_entry(81);
            line.plane = number;
            line.flags = 0x84;
            catia4_add_element(b, line, {{2, Bytes(40, 0)}});
        }
    }
    return catia4_file_bytes({catia4_structure(b, "CRAFTED")});
}

// ---------------------------------------------------------------- CSG primitives, solids, pipes

namespace {

constexpr int PRIMITIVE_TYPE_BYTE = 232;
constexpr int CSG_SOLID_TYPE_BYTE = 7;
constexpr int SOLID_TYPE_BYTE = 17;
// Subtracting this sets the top bit of the 16-bit value, which keeps operator codes apart from
// small positive items in a history.
constexpr int HISTORY_OPERATOR_BASE = 32768;
constexpr int PIPE_NODE_BYTE = 21, PIPE_SEGMENT_BYTE = 24, PIPE_RING_BYTE = 23, PIPE_BYTE = 131;
constexpr int GRAPHIC_STYPE = 4;
// Flag bits as these builders combine them: SHOWN for most entries, PIPE_SHOWN for the pipe
// element, and COLOURED when a colour is given.
constexpr int SHOWN = 0x04, PIPE_SHOWN = 0x40, COLOURED = 0x80;

// A Data record for an entry reserved at p, the entry written with word 5 set.
uint32_t record_for(Catia4Builder& b, uint32_t p, Catia4Entry e,
                    const std::vector<Catia4SubRecord>& subs)
{
    // The entry is passed by value, so the caller's copy does not get word 5. The entry must fit
    // the units reserved at p.
    e.word5 = b.next_data;
    b.next_data += put_data_record(b.data, e.word5, p, subs);
    put_index_entry(b.index, p, e);
    return e.word5;
}

std::vector<Catia4SubRecord> with_ident(std::vector<Catia4SubRecord> subs, const std::string& ident,
                                        Catia4Flavour flavour)
{
    // The name goes in front of the other sub-records as type 1; an empty name adds none.
    if (!ident.empty()) subs.insert(subs.begin(), {1, catia4_text(ident, flavour)});
    return subs;
}

} // namespace

std::vector<double> catia4_identity_placement()
{
    // The nine values of a unit matrix, followed by a zero translation.
    return {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
}

uint32_t catia4_add_primitive(Catia4Builder& b, int stype, const Bytes& characteristics,
                              const std::vector<double>& parameters,
                              const std::vector<uint32_t>& links,
                              const std::vector<double>* placement, const std::string& ident,
                              int colour)
{
    // The links given start at link 10. The result is the Data number, as with any element of the
    // main ring.
    Catia4Entry e = catia4_typed_entry(PRIMITIVE_TYPE_BYTE, stype);
    e.links = links;
    // Colours are counted from 1 here and stored from 0, so colour 1 is stored as 0. A colour of 0
    // leaves the flag off, which tells it from a stored 0.
    if (colour > 0) {
        e.flags = COLOURED;
        e.colour = colour - 1;
    }
    std::vector<Catia4SubRecord> subs = {{2, model_doubles(parameters, b.flavour)},
                                         {14, characteristics}};
    // The placement is optional: null leaves sub-record 34 out altogether, which is not the same
    // as passing the identity.
    if (placement) subs.push_back({34, model_doubles(*placement, b.flavour)});
    return catia4_add_element(b, e, with_ident(subs, ident, b.flavour));
}

int catia4_history_operator(int code)
{
    // Code 1 becomes -32767, which put_be16 stores as hexadecimal 8001.
    return code - HISTORY_OPERATOR_BASE;
}

uint32_t catia4_add_csg_solid(Catia4Builder& b, const std::vector<int>& items,
                              const std::vector<uint32_t>& operand_entries)
{
    Bytes history;
    // The first halfword counts itself as well: three items are stored behind a 4.
    put_be16(history, 0, static_cast<int>(items.size()) + 1);
    for (size_t i = 0; i < items.size(); ++i) put_be16(history, 2 * (i + 1), items[i]);
    Catia4Entry e = catia4_typed_entry(CSG_SOLID_TYPE_BYTE);
    // Two zero links come first so that the operands start at link 12. They are Index pointers,
    // not Data numbers.
    e.links = {0, 0};
    e.links.insert(e.links.end(), operand_entries.begin(), operand_entries.end());
    return catia4_add_element(b, e, {{2, Bytes(8, 0)}, {11, history}});
}

uint32_t catia4_add_history_solid(Catia4Builder& b, const Catia4HistorySolid& solid)
{
    Catia4Entry e = catia4_typed_entry(SOLID_TYPE_BYTE);
    // The solid is shown in any case; the colour bit is added when a colour from 1 up is given,
    // and the colour is stored less 1.
    e.flags = SHOWN | (solid.colour > 0 ? COLOURED : 0);
    e.colour = solid.colour > 0 ? solid.colour - 1 : 0;
    e.layer = solid.layer;
    // Link 10 names the volume and link 11 stays zero, so the operands start at link 12 as in
    // catia4_add_csg_solid.
    e.links = {solid.volume_entry, 0};
    e.links.insert(e.links.end(), solid.operand_entries.begin(), solid.operand_entries.end());
    std::vector<Catia4SubRecord> subs = {{2, Bytes(8, 0)}};
    // Without items there is no sub-record 11 at all, rather than an empty history.
    if (!solid.items.empty()) {
        Bytes history;
        put_be16(history, 0, static_cast<int>(solid.items.size()) + 1);
        for (size_t i = 0; i < solid.items.size(); ++i)
            put_be16(history, 2 * (i + 1), solid.items[i]);
        subs.push_back({11, history});
    }
    // The caller's sub-records come after the built-in ones, and with_ident then puts the name in
    // front of them all.
    subs.insert(subs.end(), solid.subs.begin(), solid.subs.end());
    return catia4_add_element(b, e, with_ident(subs, solid.ident, b.flavour));
}

Bytes catia4_mass_properties(const std::vector<double>& values, Catia4Flavour flavour)
{
    // The first 8 bytes stay zero and value k follows at byte 8 + 8 * k.
    Bytes data(8, 0);
    for (size_t k = 0; k < values.size(); ++k)
        put_model_double(data, 8 + 8 * k, values[k], flavour);
    return data;
}

uint32_t catia4_add_pipe_node(Catia4Builder& b, const std::vector<double>& point, double diameter,
                              const std::vector<double>& direction)
{
    // The node is in no ring; it is reached through the links of the segments, so its Index
    // pointer is returned and not its Data number. The point and the direction need three values
    // each.
    const uint32_t p = catia4_new_entry(b, 5);
    Bytes geometry = model_doubles(
        {point[0], point[1], point[2], direction[0], direction[1], direction[2]}, b.flavour);
    Bytes pairs(32, 0);
    // The diameter is the third of four 8-byte slots; the others stay zero.
    put_model_double(pairs, 16, diameter, b.flavour);
    record_for(b, p, catia4_typed_entry(PIPE_NODE_BYTE), {{2, geometry}, {41, pairs}});
    return p;
}

uint32_t catia4_add_pipe_graphic(Catia4Builder& b, const std::string& ident, int colour)
{
    // The returned Index pointer is what a segment takes as its graphic. The entry is in no ring
    // and is told from a segment by its sub-type.
    const uint32_t p = catia4_new_entry(b, 5);
    Catia4Entry e = catia4_typed_entry(PIPE_SEGMENT_BYTE, GRAPHIC_STYPE);
    e.flags = SHOWN | (colour > 0 ? COLOURED : 0);
    e.colour = colour > 0 ? colour - 1 : 0;
    record_for(b, p, e, with_ident({{2, Bytes(8, 0)}}, ident, b.flavour));
    return p;
}

uint32_t catia4_add_pipe(Catia4Builder& b, const std::vector<Catia4PipeSegment>& segments,
                         const std::string& ident, std::vector<uint32_t>* segment_ids)
{
    const uint32_t head = catia4_new_entry(b, 6);
    std::vector<uint32_t> entries;
    // All segments are reserved before any is written, so that each can name the next. Eight units
    // hold 40 + 6 * 4 bytes, so after links 10 to 13 there is room for two more.
    for (size_t i = 0; i < segments.size(); ++i) entries.push_back(catia4_new_entry(b, 8));
    for (size_t i = 0; i < segments.size(); ++i) {
        const Catia4PipeSegment& s = segments[i];
        Catia4Entry e = catia4_typed_entry(PIPE_SEGMENT_BYTE, s.kind);
        e.flags = SHOWN;
        // Link 11 leads to the next segment, and from the last one back to the head.
        e.links = {0, i + 1 < segments.size() ? entries[i + 1] : head, s.node1, s.node2};
        if (s.graphic) e.links.push_back(s.graphic);
        // These begin at link 14 when the segment has no graphic, and at link 15 when it has one.
        if (!s.links_from_14.empty())
            e.links.insert(e.links.end(), s.links_from_14.begin(), s.links_from_14.end());
        const uint32_t id = record_for(b, entries[i], e, with_ident(s.subs, s.ident, b.flavour));
        // The numbers are appended in segment order, so a list that already holds some keeps them.
        if (segment_ids) segment_ids->push_back(id);
    }
    Catia4Entry h = catia4_typed_entry(PIPE_RING_BYTE);
    // Without segments the head leads to itself, which is an empty ring.
    h.links = {0, entries.empty() ? head : entries[0]};
    put_index_entry(b.index, head, h);
    Catia4Entry pipe = catia4_typed_entry(PIPE_BYTE);
    pipe.flags = PIPE_SHOWN;
    pipe.links = {head, head, head};
    return catia4_add_element(b, pipe, with_ident({{2, Bytes(8, 0)}}, ident, b.flavour));
}

uint32_t catia4_add_continuation(Catia4Builder& b, int type_byte,
                                 const std::vector<Catia4SubRecord>& subs)
{
    // Reserved with two zero links in 6 units and put into no ring; the returned Index pointer is
    // for the caller to link from another entry.
    const uint32_t p = catia4_new_entry(b, 6);
    Catia4Entry e = catia4_typed_entry(type_byte);
    e.links = {0, 0};
    record_for(b, p, e, subs);
    return p;
}

// ---------------------------------------------------------------- free-form elements

namespace {

void put_doubles(Bytes& b, size_t at, const std::vector<double>& v, Catia4Flavour f)
{
    // An empty list writes nothing and does not grow the buffer, so callers that need the space
    // set the size themselves.
    for (size_t i = 0; i < v.size(); ++i) put_model_double(b, at + 8 * i, v[i], f);
}

size_t padded8(size_t bytes)
{
    // Rounds up to a multiple of 8: 6 gives 8, 8 stays 8 and 0 stays 0.
    return (bytes + 7) / 8 * 8;
}

// Multiplicities (padded to whole units) then the separate knots, at `at`.
size_t put_knots(Bytes& b, size_t at, const std::vector<int>& mults,
                 const std::vector<double>& knots, Catia4Flavour f)
{
    // Returns the byte after the last knot, where the caller goes on. Three multiplicities take 6
    // bytes padded to 8, and with three knots the result is 32 beyond the start.
    for (size_t i = 0; i < mults.size(); ++i) put_be16(b, at + 2 * i, mults[i]);
    at += padded8(2 * mults.size());
    put_doubles(b, at, knots, f);
    return at + 8 * knots.size();
}

} // namespace

Bytes catia4_curve_limits(int start_segment, int end_segment, double start, double end,
                          Catia4Flavour flavour)
{
    Bytes b(24, 0);
    // The two segment numbers share the first unit; the parameters follow at bytes 8 and 16.
    put_be16(b, 0, start_segment);
    put_be16(b, 2, end_segment);
    put_model_double(b, 8, start, flavour);
    put_model_double(b, 16, end, flavour);
    return b;
}

Bytes catia4_curve_segments(const std::vector<Catia4Segment>& segments, Catia4Flavour flavour)
{
    Bytes b(8, 0);
    put_be16(b, 0, static_cast<int>(segments.size()));
    size_t at = 8;
    for (const Catia4Segment& s : segments) {
        const int order = static_cast<int>(s.x.size());
        // An empty z makes the segment two-dimensional. x, y and z must otherwise be of equal
        // size, because the order is taken from x.
        const int dims = s.z.empty() ? 2 : 3;
        // The length in units counts the segment's head: a segment of order 4 in three dimensions
        // gives 1 + 3 * 4 = 13 units, or 104 bytes.
        put_be16(b, at, 1 + dims * order);
        put_be16(b, at + 2, order);
        // All x coefficients come first, then all y, then all z, not interleaved.
        put_doubles(b, at + 8, s.x, flavour);
        put_doubles(b, at + 8 + 8 * order, s.y, flavour);
        if (dims == 3) put_doubles(b, at + 8 + 16 * order, s.z, flavour);
        at += 8 + 8 * static_cast<size_t>(dims * order);
    }
    b.resize(at, 0);
    return b;
}

Bytes catia4_curve_values(const Bytes& limits, const Bytes& segments)
{
    Bytes b = limits;
    // The limits take a whole number of units, so the segments start right behind them at byte 24
    // when they come from catia4_curve_limits.
    b.insert(b.end(), segments.begin(), segments.end());
    return b;
}

Bytes catia4_surface_patches(int patches_u, int patches_v, const std::vector<Catia4Patch>& patches,
                             Catia4Flavour flavour)
{
    Bytes b(32, 0);
    // The two patch counts are stored as given and are not checked against the number of patches
    // passed.
    put_be16(b, 0, patches_u);
    put_be16(b, 2, patches_v);
    size_t at = 32;
    for (const Catia4Patch& p : patches) {
        const size_t n = static_cast<size_t>(p.order_u) * p.order_v;
        // Five head units plus three coordinates for each of the n coefficients: a patch of order
        // 4 by 4 has n = 16 and takes 53 units, or 424 bytes.
        put_be16(b, at, static_cast<int>(5 + 3 * n));
        put_be16(b, at + 2, p.order_u);
        put_be16(b, at + 4, p.order_v);
        put_doubles(b, at + 40, p.x, flavour);
        put_doubles(b, at + 40 + 8 * n, p.y, flavour);
        put_doubles(b, at + 40 + 16 * n, p.z, flavour);
        // Moves by the same 40 + 24 * n bytes that the stored length states, so the next patch
        // begins where a reader of the lengths would look.
        at += 40 + 24 * n;
    }
    b.resize(at, 0);
    return b;
}

Bytes catia4_edge_segments(const std::vector<Catia4EdgeSegment>& segments, Catia4Flavour flavour)
{
    Bytes b(8, 0);
    put_be16(b, 0, static_cast<int>(segments.size()));
    size_t at = 8;
    for (const Catia4EdgeSegment& s : segments) {
        const int order = static_cast<int>(s.u.size());
        // Two head units plus the u and v coefficients: order 4 gives 10 units, or 80 bytes.
        put_be16(b, at, 2 + 2 * order);
        put_be16(b, at + 2, order);
        // The second head unit names the patch on which the segment lies, by its numbers in u and
        // v.
        put_be16(b, at + 8, s.patch_u);
        put_be16(b, at + 10, s.patch_v);
        put_doubles(b, at + 16, s.u, flavour);
        put_doubles(b, at + 16 + 8 * order, s.v, flavour);
        at += 16 + 16 * static_cast<size_t>(order);
    }
    b.resize(at, 0);
    return b;
}

Bytes catia4_bspline_block(const std::vector<Catia4BsplinePart>& parts, Catia4Flavour flavour,
                           bool swapped)
{
    Bytes b;
    size_t at = 0;
    for (const Catia4BsplinePart& p : parts) {
        // A part's fields start at byte 2, which leaves the first halfword free; in the first part
        // it takes the block's total length.
        put_be16(b, at + 2, p.poles);
        put_be16(b, at + 4, p.degree);
        put_be16(b, at + 10, p.rational);
        put_be16(b, at + 16, p.knot_type);
        put_model_double(b, at + 24, p.start, flavour);
        put_model_double(b, at + 32, p.end, flavour);
        put_doubles(b, at + 40, p.knots, flavour);
        // Each part takes 40 bytes and its knots, so parts follow each other without a gap or a
        // pointer.
        at += 40 + 8 * p.knots.size();
    }
    b.resize(at, 0);
    // The length in units is known only once all parts are placed. One part with 8 knots takes 104
    // bytes and gives 13.
    put_be16(b, 0, static_cast<int>(at / 8));
    // Swaps the bytes within each of the first eight halfwords, as if the head had been written in
    // the other byte order. The fields from byte 16 on, the knot type among them, are not touched.
    if (swapped)
        for (size_t i = 0; i + 1 < 16 && i + 1 < b.size(); i += 2) std::swap(b[i], b[i + 1]);
    return b;
}

std::vector<Catia4SubRecord> catia4_nurbs_curve(const Catia4NurbsCurve& c, Catia4Flavour flavour)
{
    Bytes d(16, 0);
    put_be16(d, 4, c.degree);
    // This counts the separate knots; how often each occurs is in the multiplicities, which must
    // be as many.
    put_be16(d, 6, static_cast<int>(c.knots.size()));
    // Poles are a flat list of x, y, z, so six values make two poles.
    put_be16(d, 8, static_cast<int>(c.poles.size() / 3));
    put_be16(d, 14, c.rational);
    put_doubles(d, 16, c.poles, flavour);
    // The multiplicities start right after the poles, and put_knots gives the place where the
    // weights begin.
    size_t at = put_knots(d, 16 + 8 * c.poles.size(), c.multiplicities, c.knots, flavour);
    put_doubles(d, at, c.weights, flavour);
    // Sets the final size. Without weights the record ends at the last knot.
    d.resize(at + 8 * c.weights.size(), 0);
    Bytes range(24, 0);
    put_model_double(range, 8, c.start, flavour);
    put_model_double(range, 16, c.end, flavour);
    // The parameter range comes as sub-record 3 before the geometry as sub-record 2.
    return {{3, range}, {2, d}};
}

std::vector<Catia4SubRecord> catia4_nurbs_surface(const Catia4NurbsSurface& s,
                                                  Catia4Flavour flavour)
{
    Bytes d(24, 0);
    put_be16(d, 4, s.degree_u);
    put_be16(d, 6, s.degree_v);
    // As for a curve, these are the separate knots of each direction, and the multiplicity lists
    // must match them in length.
    put_be16(d, 8, static_cast<int>(s.knots_u.size()));
    put_be16(d, 10, static_cast<int>(s.knots_v.size()));
    // The pole counts are taken from the caller, not from the length of the pole list, which
    // should hold 3 * poles_u * poles_v values.
    put_be16(d, 12, s.poles_u);
    put_be16(d, 14, s.poles_v);
    put_be16(d, 20, s.rational);
    put_doubles(d, 24, s.poles, flavour);
    size_t at = put_knots(d, 24 + 8 * s.poles.size(), s.multiplicities_u, s.knots_u, flavour);
    // The v knots follow the u knots directly; each group is its own multiplicities, padded, and
    // then its knots.
    at = put_knots(d, at, s.multiplicities_v, s.knots_v, flavour);
    put_doubles(d, at, s.weights, flavour);
    d.resize(at + 8 * s.weights.size(), 0);
    Bytes range(40, 0);
    // The first 8 bytes stay zero, as in the range of a curve; then come both ends in u and both
    // ends in v.
    put_model_double(range, 8, s.start_u, flavour);
    put_model_double(range, 16, s.end_u, flavour);
    put_model_double(range, 24, s.start_v, flavour);
    put_model_double(range, 32, s.end_v, flavour);
    return {{3, range}, {2, d}};
}

uint32_t catia4_add_composite(Catia4Builder& b, Catia4Ring* ring, int count,
                              const std::vector<Catia4Member>& members, const std::string& name,
                              int colour)
{
    // The members' entries first, each leading to the next by link 11.
    std::vector<uint32_t> entries;
    std::vector<Catia4Entry> made;
    for (const Catia4Member& m : members) {
        // Member types are given as negative codes and stored as a byte: -7 becomes 249.
        Catia4Entry e = catia4_typed_entry(256 + m.type);
        e.flags = 0x84;
        e.colour = m.colour;
        e.links = {0, 0};
        e.links.insert(e.links.end(), m.more_links.begin(), m.more_links.end());
        // The size is worked out with the link 11 slot already in place, so filling that slot
        // later does not make the entry outgrow its reservation.
        entries.push_back(catia4_new_entry(b, catia4_entry_units(e)));
        made.push_back(e);
    }
    for (size_t i = 0; i < members.size(); ++i) {
        // Link 11 leads to the next member, and 0 ends the chain. Members are in no ring and are
        // reached through the composite alone.
        made[i].links[1] = i + 1 < members.size() ? entries[i + 1] : 0;
        made[i].word5 = add_record(b, entries[i], members[i].subs);
        put_index_entry(b.index, entries[i], made[i]);
    }
    Catia4Entry c = catia4_typed_entry(12);
    c.flags = 0x84;
    c.colour = colour;
    // The composite's own link 11 starts the chain, or is 0 when there are no members.
    c.links = {0, entries.empty() ? 0 : entries.front()};
    Bytes counted(8, 0);
    // The count is stored as the caller gives it and may differ from the number of members.
    put_be16(counted, 0, count);
    std::vector<Catia4SubRecord> subs;
    if (!name.empty()) subs.push_back({1, catia4_text(name, b.flavour)});
    subs.push_back({2, counted});
    return ring ? catia4_add_element_to(b, *ring, c, subs) : catia4_add_element(b, c, subs);
}

Catia4Ring catia4_add_named_workspace(Catia4Builder& b, const std::string& name)
{
    Catia4Ring r = catia4_add_workspace(b);
    // catia4_add_workspace leaves word 5 at 0; here a Data record with the name is added and word
    // 5 set to it. The ring itself is as for an unnamed workspace.
    const uint32_t id = add_record(b, r.workspace, {{1, catia4_text(name, b.flavour)}});
    set_word(b.index, r.workspace, 5, id);
    return r;
}

// ---------------------------------------------------------------- drafting

namespace {

// Reals for each plane in the table: one left zero, then nine for the origin and the two axes.
constexpr int PLANE_REALS = 10;

void put_text(Bytes& b, size_t at, const std::string& text, Catia4Flavour flavour)
{
    // Writes the characters in the flavour's code without a count or a closing byte; both are left
    // to the caller.
    const Bytes stored = catia4_text(text, flavour);
    grow(b, at + stored.size());
    if (!stored.empty()) std::memcpy(b.data() + at, stored.data(), stored.size());
}

void pad8(Bytes& b)
{
    b.resize((b.size() + 7) / 8 * 8, 0);
}

} // namespace

void catia4_add_planes(Catia4Builder& b, const std::vector<Catia4Plane>& planes)
{
    // The table has a row for each number up to the highest one, and at least one row. Numbers
    // that were not given keep a row of zeros.
    int highest = 1;
    for (const Catia4Plane& p : planes) highest = p.number > highest ? p.number : highest;
    Bytes table(static_cast<size_t>(highest) * PLANE_REALS * 8, 0);
    for (const Catia4Plane& p : planes) {
        if (p.number < 1) continue;
        // Skips the first real of the row: plane 2 starts its values at byte 1 * 80 + 8 = 88.
        const size_t at = (static_cast<size_t>(p.number) - 1) * PLANE_REALS * 8 + 8;
        for (int k = 0; k < 3; ++k) {
            // The values are ordered by coordinate: x of the origin, of v1 and of v2, then the
            // three y values, then the three z values.
            put_model_double(table, at + 8 * (3 * k), p.origin[k], b.flavour);
            put_model_double(table, at + 8 * (3 * k + 1), p.v1[k], b.flavour);
            put_model_double(table, at + 8 * (3 * k + 2), p.v2[k], b.flavour);
        }
        Catia4Entry e = catia4_typed_entry(83, 128);
        e.plane = p.number;
        e.flags = 0x84;
        catia4_add_element(b, e, {{2, Bytes(48, 0)}});
    }
    // The table is a Data record of the main workspace, named by its word 5. Calling again
    // replaces that reference, so all planes have to be passed in one call.
    set_word(b.index, b.header.workspace, 5, add_record(b, b.header.workspace, {{9, table}}));
}

Catia4Draft catia4_add_draft(Catia4Builder& b, const std::string& name)
{
    Catia4Draft d;
    // The draft is its own tail while it has no views.
    d.entry = d.tail = catia4_new_entry(b, 6);
    d.id = add_record(b, d.entry, {{1, catia4_text(name, b.flavour)}});
    Catia4Entry e = catia4_typed_entry(0, 33);
    e.length = 6;
    e.word5 = d.id;
    // The ring link leads to the draft itself, an empty ring of views that catia4_add_view
    // extends.
    e.link7 = d.entry;
    put_index_entry(b.index, d.entry, e);
    return d;
}

Bytes catia4_view_definition(const Catia4View& v, Catia4Flavour flavour)
{
    Bytes d(112, 0);
    // A direct index is fine here because the record has its full size from the start.
    d[0] = static_cast<unsigned char>(v.ishow);
    // The angle comes in degrees and is stored as its cosine and sine: 90 degrees gives about 0 at
    // byte 8 and 1 at byte 12.
    const double a = v.angle_degrees * 3.141592653589793 / 180.0;
    put_model_single(d, 8, static_cast<float>(std::cos(a)), flavour);
    put_model_single(d, 12, static_cast<float>(std::sin(a)), flavour);
    put_model_single(d, 24, static_cast<float>(v.tr[0]), flavour);
    put_model_single(d, 28, static_cast<float>(v.tr[1]), flavour);
    put_model_single(d, 32, static_cast<float>(v.scale), flavour);
    // The four clip values are copied in their given order, with no test that one limit lies below
    // another.
    put_model_single(d, 40, static_cast<float>(v.clip[0]), flavour);
    put_model_single(d, 44, static_cast<float>(v.clip[1]), flavour);
    put_model_single(d, 48, static_cast<float>(v.clip[2]), flavour);
    put_model_single(d, 52, static_cast<float>(v.clip[3]), flavour);
    return d;
}

uint32_t catia4_add_view(Catia4Builder& b, Catia4Draft& draft, const Catia4View& v)
{
    Catia4Entry e = catia4_typed_entry(30);
    e.plane = v.plane;
    // Link 10 carries type 80 and leads to the main workspace, in which the elements seen by the
    // view lie.
    e.links = {catia4_link(80, b.header.workspace)};
    // The new view closes the ring to the draft, and below the former tail is turned to it. Views
    // are therefore met in the order added.
    e.link7 = draft.entry;
    std::vector<Catia4SubRecord> subs = {{1, catia4_text(v.name, b.flavour)},
                                         {6, catia4_view_definition(v, b.flavour)}};
    // An empty filter leaves the sub-record out, which differs from a filter of zero bits.
    if (!v.layer_filter.empty()) subs.push_back({21, v.layer_filter});
    const uint32_t p = catia4_new_entry(b, catia4_entry_units(e));
    e.word5 = add_record(b, p, subs);
    put_index_entry(b.index, p, e);
    set_word(b.index, draft.tail, 7, p);
    draft.tail = p;
    return e.word5;
}

Catia4Entry catia4_draw_entry(int type, int plane)
{
    Catia4Entry e = catia4_typed_entry(type);
    e.flags = 0x04;
    e.plane = plane;
    return e;
}

Bytes catia4_draw_text_record(const Catia4DrawText& t, Catia4Flavour f)
{
    const int n = static_cast<int>(t.left.size() + t.right.size());
    const int nstext = static_cast<int>(t.subtexts.size());
    // n leader points and nstext line words are 8 bytes each, behind a head of 40 and with 8 more
    // to start the strings. Later writes grow the record as needed.
    Bytes r(48 + 8 * static_cast<size_t>(n + nstext), 0);
    put_u8(r, 1, nstext);
    put_u8(r, 4, t.istand);
    put_u8(r, 5, t.note ? 1 : 0);
    put_u8(r, 6, static_cast<int>(t.left.size()));
    put_u8(r, 7, static_cast<int>(t.right.size()));
    put_model_single(r, 8, static_cast<float>(t.anchor[0]), f);
    put_model_single(r, 12, static_cast<float>(t.anchor[1]), f);
    put_model_single(r, 16, static_cast<float>(t.angle), f);
    put_u8(r, 24, t.justification);
    put_u8(r, 25, t.line_reference);
    put_u8(r, 26, t.subtext_justification);
    put_model_single(r, 28, static_cast<float>(t.line_spacing), f);
    put_model_single(r, 32, static_cast<float>(t.box_left), f);
    put_model_single(r, 36, static_cast<float>(t.box_right), f);
    // The left and right leader points form one list, left ones first; the counts at bytes 6 and 7
    // tell where to split it.
    std::vector<std::pair<double, double>> leaders = t.left;
    leaders.insert(leaders.end(), t.right.begin(), t.right.end());
    for (int i = 0; i < n; ++i) {
        put_model_single(r, 40 + 8 * i, static_cast<float>(leaders[i].first), f);
        put_model_single(r, 44 + 8 * i, static_cast<float>(leaders[i].second), f);
    }
    // Line words step by 8 from byte 40 + 8 * n, right behind the leader points. The first one
    // shares its unit with the box height, which takes the unit's second half.
    for (int l = 1; l <= nstext; ++l) put_be32(r, 32 + 8 * (n + l), t.subtexts[l - 1].line);
    put_model_single(r, 44 + 8 * n, static_cast<float>(t.box_height), f);
    // The strings start at an odd byte: with one leader point and one subtext the line word is at
    // 48, the box height at 52 and the first length byte at 57.
    size_t s = 41 + 8 * static_cast<size_t>(n + nstext);
    for (const Catia4Subtext& st : t.subtexts) {
        put_u8(r, s, static_cast<int>(st.chars.size()));
        put_text(r, s + 1, st.chars, f);
        // Each string is a length byte, the characters and a zero byte, hence the step of size +
        // 2.
        put_u8(r, s + 1 + st.chars.size(), 0);
        s += st.chars.size() + 2;
    }
    // s - 1 is the place of the last zero byte, rounded up to a unit. The text AB from byte 57
    // ends with its zero byte at 60, which puts the font part at 64.
    size_t font = (s - 1 + 7) / 8 * 8;
    if (t.note) {
        put_be32(r, font, static_cast<uint32_t>(t.note_count));
        // A note puts its count and 8 more bytes for every two counted in front of the font part:
        // a count of 3 moves it by 8 + 8 = 16 bytes.
        font += 8 * static_cast<size_t>(t.note_count / 2) + 8;
    }
    put_u8(r, font + 1, t.font_index);
    // Rounds up past the font byte so that the four closing singles start on a unit, where they
    // make up the record's last 16 bytes.
    r.resize((font + 2 + 7) / 8 * 8, 0);
    const size_t tail = r.size();
    put_model_single(r, tail, static_cast<float>(t.spacing), f);
    put_model_single(r, tail + 4, static_cast<float>(t.slant), f);
    put_model_single(r, tail + 8, static_cast<float>(t.height), f);
    put_model_single(r, tail + 12, static_cast<float>(t.width), f);
    return r;
}

Bytes catia4_drafting_defaults(const std::vector<std::string>& fonts, int separator,
                               Catia4Flavour flavour)
{
    Bytes d(168, 0);
    d[42] = static_cast<unsigned char>(separator);
    // Four names of four characters each from byte 152. Names not given are blank and longer ones
    // are cut.
    for (size_t k = 0; k < 4; ++k) {
        std::string name = k < fonts.size() ? fonts[k] : "";
        name.resize(4, ' ');
        put_text(d, 152 + 4 * k, name, flavour);
    }
    return d;
}

Bytes catia4_arrow_record(double x, double y, double angle, double length, double scale,
                          int size_flag, int anchor_flag, Catia4Flavour flavour)
{
    // Five reals fill bytes 0 to 39 and the two flags follow at 40 and 42; the rest of the last
    // unit is zero.
    Bytes r = model_doubles({x, y, angle, length, scale}, flavour);
    put_be16(r, 40, size_flag);
    put_be16(r, 42, anchor_flag);
    r.resize(48, 0);
    return r;
}

Bytes catia4_area_record(const std::vector<std::vector<std::pair<double, double>>>& polygons,
                         int hatch, Catia4Flavour flavour)
{
    Bytes r(32, 0);
    put_be16(r, 0, static_cast<int>(polygons.size()));
    size_t b = 32;
    for (const auto& polygon : polygons) {
        // The first point shares a 24-byte cell with the point count, and each further point takes
        // 16 bytes. A polygon must have at least one point, since the first is read without a
        // test.
        put_be16(r, b, static_cast<int>(polygon.size()));
        put_model_double(r, b + 8, polygon[0].first, flavour);
        put_model_double(r, b + 16, polygon[0].second, flavour);
        b += 24;
        for (size_t i = 1; i < polygon.size(); ++i) {
            put_model_double(r, b, polygon[i].first, flavour);
            put_model_double(r, b + 8, polygon[i].second, flavour);
            b += 16;
        }
    }
    // The hatch number goes 14 bytes past the last point: one polygon of four points ends at 32 +
    // 24 + 3 * 16 = 104, so it lies at 118 and the record is 120 bytes long.
    put_be16(r, b + 14, hatch);
    pad8(r);
    return r;
}

uint32_t catia4_add_draw_ditto(Catia4Builder& b, Catia4Ring* ring, uint32_t workspace, int plane,
                               double x0, double y0, double angle, double scale)
{
    Catia4Entry e = catia4_draw_entry(90, plane);
    // The placed workspace is given by its Index pointer. As with catia4_add_ditto, a null ring
    // means the main workspace.
    e.links = {catia4_link(0, workspace)};
    const std::vector<Catia4SubRecord> subs = {
        {2, model_doubles({x0, y0, angle, scale}, b.flavour)}};
    return ring ? catia4_add_element_to(b, *ring, e, subs) : catia4_add_element(b, e, subs);
}

Bytes catia4_symbol_stack(const std::vector<Catia4SymbolMember>& members)
{
    Bytes s;
    for (const Catia4SymbolMember& m : members) {
        Bytes values = m.values;
        pad8(values);
        const size_t at = s.size();
        // The length in units includes the 8-byte head: 20 bytes of values are padded to 24 and
        // give 4.
        const int length = 1 + static_cast<int>(values.size() / 8);
        put_be16(s, at, length);
        put_u8(s, at + 2, m.type);
        put_u8(s, at + 3, m.stype);
        // The colour is stored with 127 added, so 0 is stored as 127.
        put_u8(s, at + 5, m.colour + 127);
        // Fills the head to 8 bytes first, since the values are added at the end of the buffer.
        grow(s, at + 8);
        s.insert(s.end(), values.begin(), values.end());
    }
    return s;
}

uint32_t catia4_add_symbol_definition(Catia4Builder& b, const std::string& name,
                                      const std::vector<Catia4SymbolMember>& members)
{
    // The definition is an ordinary element of the main ring. The Data number returned is what
    // catia4_add_symbol takes.
    return catia4_add_element(
        b, catia4_typed_entry(94),
        {{1, catia4_text(name, b.flavour)}, {49, catia4_symbol_stack(members)}});
}

uint32_t catia4_add_symbol(Catia4Builder& b, uint32_t definition, int plane, double x0, double y0,
                           double angle, double scale, const std::vector<int>& suppressed)
{
    Catia4Entry e = catia4_draw_entry(95, plane);
    // The definition comes as a Data number, but a link needs the Index pointer, so it is looked
    // up. The definition must have been added before.
    e.links = {catia4_link(0, catia4_entry_of(b, definition))};
    std::vector<Catia4SubRecord> subs = {{2, model_doubles({x0, y0, angle, scale}, b.flavour)}};
    if (!suppressed.empty()) {
        Bytes list(8, 0);
        put_be32(list, 0, static_cast<uint32_t>(suppressed.size()));
        // The member numbers are halfwords from byte 8, behind the count in the first word; an
        // empty list adds no sub-record.
        for (size_t i = 0; i < suppressed.size(); ++i) put_be16(list, 8 + 2 * i, suppressed[i]);
        pad8(list);
        subs.push_back({42, list});
    }
    return catia4_add_element(b, e, subs);
}

namespace {

void put_item_flags(Bytes& r, size_t at, const Catia4VisItem& v)
{
    put_be16(r, at, v.plane);
    put_u8(r, at + 2, v.attributes ? 1 : 0);
    // A bit is set for each attribute the item states. A colour below 0 or a line type below 1
    // means that none is stated, so colour 0 still sets its bit.
    int flags = v.hidden ? 0x08 : 0;
    if (v.line_type >= 1) flags |= 0x01;
    if (v.colour >= 0) flags |= 0x20;
    put_u8(r, at + 7, flags);
}

} // namespace

Bytes catia4_curve_visibility(const std::vector<Catia4VisItem>& items, Catia4Flavour flavour)
{
    Bytes r(32 * items.size(), 0);
    for (size_t i = 0; i < items.size(); ++i) {
        const Catia4VisItem& v = items[i];
        const size_t at = 32 * i;
        put_item_flags(r, at, v);
        // Thickness has its bit in a byte of its own, and a negative value means that none is
        // stated.
        if (v.thickness >= 0) put_u8(r, at + 6, 0x04);
        put_be16(r, at + 8, v.start_arc);
        put_be16(r, at + 10, v.end_arc);
        put_u8(r, at + 13, v.colour < 0 ? 0 : v.colour);
        put_u8(r, at + 14, v.thickness < 0 ? 0 : v.thickness);
        // Line types count from 1 and are stored from 0 in the upper half of the byte: type 3
        // gives hexadecimal 20.
        put_u8(r, at + 15, v.line_type >= 1 ? (v.line_type - 1) << 4 : 0);
        put_model_double(r, at + 16, v.start, flavour);
        put_model_double(r, at + 24, v.end, flavour);
    }
    return r;
}

Bytes catia4_element_visibility(const std::vector<Catia4VisItem>& items)
{
    Bytes r(16 * items.size(), 0);
    // The shorter form of 16 bytes an item, with the plane and flags but without arcs, limits or
    // attribute values.
    for (size_t i = 0; i < items.size(); ++i) put_item_flags(r, 16 * i, items[i]);
    return r;
}

uint32_t catia4_add_visibility_record(Catia4Builder& b, const Bytes& items)
{
    // The entry is in no ring; the pointer returned is for a link of the element whose items these
    // are.
    const uint32_t p = catia4_new_entry(b, 5);
    Catia4Entry e = catia4_typed_entry(256 - 40);
    e.length = 5;
    e.word5 = add_record(b, p, {{44, items}});
    put_index_entry(b.index, p, e);
    return p;
}

Bytes catia4_text3d_block(const Catia4Text3d& t, Catia4Flavour f)
{
    const size_t n = t.chars.size();
    // The characters are padded to whole units before the attributes: 10 characters give a = 56,
    // and with attributes the block is 120 bytes long.
    const size_t a = 40 + 8 * ((n + 7) / 8);
    Bytes r(t.attributes ? a + 64 : a, 0);
    // The block states its own length in units, 15 for those 120 bytes.
    put_be16(r, 2, static_cast<int>(r.size() / 8));
    for (int k = 0; k < 3; ++k) put_model_double(r, 8 + 8 * k, t.position[k], f);
    put_be16(r, 34, static_cast<int>(n));
    put_be32(r, 36, static_cast<uint32_t>(t.angle));
    put_text(r, 40, t.chars, f);
    // Without attributes the block ends at the padded characters, and that shorter length is
    // already stored.
    if (!t.attributes) return r;
    // Colour, size and thickness count from 1 and are stored from 0. Colour 0 also stores 0, but
    // sets the bit 0x80 in the byte at a + 4 to say that no colour is given.
    put_u8(r, a + 1, t.colour > 0 ? t.colour - 1 : 0);
    put_u8(r, a + 2, t.size - 1);
    put_u8(r, a + 3, t.thickness - 1);
    put_u8(r, a + 4, (t.centre ? 1 : 0) | (t.colour == 0 ? 0x80 : 0));
    put_u8(r, a + 6, (t.fixed ? 1 : 0) | (t.shown ? 2 : 0));
    put_u8(r, a + 7, t.italic ? 1 : 0);
    std::string font = t.font;
    // The font name takes exactly 8 characters, blank-filled or cut.
    font.resize(8, ' ');
    put_text(r, a + 8, font, f);
    for (int k = 0; k < 3; ++k) {
        put_model_double(r, a + 16 + 8 * k, t.base[k], f);
        put_model_double(r, a + 40 + 8 * k, t.up[k], f);
    }
    return r;
}

// ---------------------------------------------------------------- sessions

namespace {

// Two bytes b1, b2 whose |b1 - b2| * 256 + b2 is the value.
void put_combined(Bytes& b, size_t high, size_t low, int value)
{
    // For 300 the parts are lo = 44 and hi = 1, stored as 45 and 44.
    const int lo = value % 256, hi = value / 256;
    // The high byte can be lo + hi or lo - hi, since only the difference counts. When neither fits
    // a byte, as for 41060 with lo = 100 and hi = 160, the value cannot be written and is refused.
    if (value < 0 || (lo + hi > 255 && lo - hi < 0)) throw std::invalid_argument("combined value");
    put_u8(b, low, lo);
    // The sum is taken when it fits. For 767, lo = 255 and hi = 2 would give 257, so 253 is
    // stored, which differs from 255 by 2 as well.
    put_u8(b, high, lo + hi <= 255 ? lo + hi : lo - hi);
}

} // namespace

void put_session_entry(Bytes& index, uint32_t p, const Catia4SessionEntry& e)
{
    const size_t at = (static_cast<size_t>(p) - 1) * 8;
    // The fixed part is 40 bytes, and the extra words are rounded up to pairs: 3 extra words add
    // 16 bytes.
    grow(index, at + 40 + static_cast<size_t>((e.extra + 1) / 2) * 8);
    put_combined(index, at + 1, at + 2, e.units);
    put_combined(index, at + 33, at + 34, e.extra);
    put_be32(index, at + 36, e.id);
    // With ids, ring and next are plain 16-bit values. Without them the same fields are split into
    // single bytes and the Data number is stored as well.
    if (!e.no_id) {
        put_be16(index, at + 30, e.ring);
        put_be16(index, at + 42, e.next);
        return;
    }
    put_u8(index, at + 22, e.data >> 8);
    put_u8(index, at + 24, e.data & 0xFF);
    put_u8(index, at + 30, e.ring >> 8);
    put_u8(index, at + 32, e.ring & 0xFF);
    // next = the 16-bit value at 42 plus byte 42.
    const int k = e.next / 257, r = e.next % 257;
    // A remainder of 256 does not fit a byte, so 256 itself, for one, cannot be written.
    if (r > 255) throw std::invalid_argument("no-id next pointer");
    put_u8(index, at + 42, k);
    put_u8(index, at + 43, r);
}

Bytes catia4_session_model_section(const uint32_t ira[10])
{
    Bytes m(1568, 0);
    // The session's heads lie at other offsets than those of catia4_model_section from the seventh
    // on, and there are ten of them.
    static const int heads[10] = {584, 872, 648, 592, 612, 628, 600, 604, 700, 840};
    for (int i = 0; i < 10; ++i) put_be32(m, heads[i], ira[i]);
    // The words each head is checked against.
    static const struct {
        int offset, entry;
    } checks[] = {{696, 2}, {656, 3}, {704, 3}, {712, 6}, {716, 7}, {724, 4}, {740, 5}};
    // Each check word repeats one of the heads, so the two agree by construction; a test that
    // wants a mismatch has to change the bytes afterwards.
    for (const auto& c : checks) put_be32(m, c.offset, ira[c.entry]);
    return m;
}

Bytes catia4_session_identification()
{
    // 64 bytes of blanks with the mark in the last eight. record_of later fills the identification
    // record up to 80 with zeros.
    Bytes id(64, ' ');
    std::memcpy(id.data() + 56, "SPOOL   ", 8);
    return id;
}

Bytes catia4_modses_section()
{
    Bytes s(80, ' ');
    std::memcpy(s.data(), "MODSES  ", 8);
    return s;
}

Catia4Structure catia4_session_file_structure(const Bytes& model, const Bytes& data,
                                              const Bytes& index, const std::string& title)
{
    Catia4Structure s;
    s.title = title;
    s.identification = catia4_session_identification();
    // The extra leading section moves model, data and index one place on compared with
    // catia4_structure.
    s.sections = {catia4_modses_section(), model, data, index};
    return s;
}

namespace {

void append_text(Bytes& b, const std::string& text)
{
    b.insert(b.end(), text.begin(), text.end());
}

void pad_to(Bytes& b, size_t multiple)
{
    // Rounds the size up to a multiple of the given step; a size that already fits is left alone.
    b.resize((b.size() + multiple - 1) / multiple * multiple, 0);
}

// "TYPEC1" followed 8 bytes later by the FILE token: L1 (0) at 14, the name's
// length at 22 and the name at 24, the folder's length and the folder after it.
Bytes file_token(const std::string& name, const std::string& folder)
{
    Bytes b;
    append_text(b, "TYPEC1  FILE");
    // The offsets below count from the word FILE, which starts 8 bytes into the text just added.
    const size_t f = 8;
    put_be16(b, f + 14, 0);
    put_be16(b, f + 22, static_cast<int>(name.size()));
    // The buffer must end exactly where the name belongs, because append_text adds at the end.
    grow(b, f + 24);
    append_text(b, name);
    // The folder's length lies 6 bytes after the name's end and the folder 2 bytes later. A name
    // of 5 characters puts them at bytes 43 and 45.
    put_be16(b, f + 30 + name.size(), static_cast<int>(folder.size()));
    grow(b, f + 32 + name.size());
    append_text(b, folder);
    pad_to(b, 8);
    return b;
}

Bytes nick_token(const std::string& name)
{
    Bytes b;
    append_text(b, "NICK");
    // Writing the length at byte 6 leaves the buffer at 8 bytes, so the name follows at once.
    // Padding is to 4 bytes, not 8.
    put_be16(b, 6, static_cast<int>(name.size()));
    append_text(b, name);
    pad_to(b, 4);
    return b;
}

} // namespace

Bytes catia4_file_reference(const std::string& name, const std::string& folder)
{
    return file_token(name, folder);
}

Bytes catia4_nick_reference(const std::string& name)
{
    Bytes b = nick_token(name);
    // The closing mark stands at the next multiple of 4 after the name, since nick_token pads only
    // that far.
    append_text(b, "TYPEC1  SPOL");
    pad_to(b, 8);
    return b;
}

Bytes catia4_nick_and_file_reference(const std::string& nick, const std::string& name,
                                     const std::string& folder)
{
    Bytes b = nick_token(nick);
    // Here the file token has to start on a multiple of 8, so the nick token is padded once more.
    pad_to(b, 8);
    const Bytes f = file_token(name, folder);
    b.insert(b.end(), f.begin(), f.end());
    return b;
}

Bytes catia4_session_transform(const std::vector<double>& values, Catia4Flavour flavour)
{
    // The first 40 bytes stay zero and the values start at byte 40, so 12 values give 136 bytes.
    Bytes b(40, 0);
    for (size_t i = 0; i < values.size(); ++i) put_model_double(b, 40 + 8 * i, values[i], flavour);
    return b;
}

namespace {

// Index pointer of the workspace, the first entry. It also closes the chain of models.
constexpr uint32_t SESSION_WORKSPACE = 1;
constexpr uint32_t SESSION_WORKSPACE_ID = 2;
constexpr int SESSION_ENTRY_UNITS = 6;

size_t add_session_element(Catia4SessionBuilder& b, const std::string& identifier,
                           const std::vector<Catia4SubRecord>& subs)
{
    Catia4SessionElement e;
    e.pointer = b.next_index;
    // Only the place in the Index is reserved here. The entry is written by
    // catia4_session_structure, when chain and rings are complete.
    b.next_index += SESSION_ENTRY_UNITS;
    // The workspace is already in the list, so the first element added gets 50 + 2 * 1 = 52 and
    // the next 54. In a session without ids it stays 0.
    e.id = b.no_id ? 0 : 50 + 2 * static_cast<uint32_t>(b.elements.size());
    e.data = b.next_data;
    std::vector<Catia4SubRecord> all = {{1, Bytes(identifier.begin(), identifier.end())}};
    all.insert(all.end(), subs.begin(), subs.end());
    const int units = put_data_record(b.data, e.data, e.pointer, all);
    // Session records also carry their own length in units in the second word, which
    // put_data_record leaves zero.
    put_be32(b.data, (static_cast<size_t>(e.data) - 1) * 8 + 4, static_cast<uint32_t>(units));
    b.next_data += units;
    b.elements.push_back(e);
    // The result is a position in b.elements, neither an id nor a pointer. It is what the chain,
    // the rings and the callers use.
    return b.elements.size() - 1;
}

} // namespace

Catia4SessionBuilder catia4_session_builder(Catia4Flavour flavour, bool no_id)
{
    Catia4SessionBuilder b;
    b.flavour = flavour;
    b.no_id = no_id;
    Catia4SessionElement workspace;
    workspace.pointer = SESSION_WORKSPACE;
    workspace.id = no_id ? 0 : SESSION_WORKSPACE_ID;
    // The workspace takes position 0, so elements added later start at position 1. It has no Data
    // record of its own.
    b.elements.push_back(workspace);
    b.next_index = SESSION_WORKSPACE + SESSION_ENTRY_UNITS;
    return b;
}

size_t catia4_session_add_model(Catia4SessionBuilder& b, const std::string& identifier,
                                const Bytes& reference)
{
    // The reference to the model's file goes into sub-record 16381, behind the identifier. The
    // position is also put in the chain, which fixes the order of the models.
    const size_t k = add_session_element(b, identifier, {{16381, reference}});
    b.chain.push_back(k);
    return k;
}

size_t catia4_session_add_instance(Catia4SessionBuilder& b, size_t model,
                                   const std::string& identifier,
                                   const std::vector<double>& transform)
{
    std::vector<Catia4SubRecord> subs;
    // An empty transform leaves sub-record 8385 out, so the instance has an identifier only.
    if (!transform.empty()) subs.push_back({8385, catia4_session_transform(transform, b.flavour)});
    const size_t k = add_session_element(b, identifier, subs);
    // Instances hang in their model's ring, not in the chain. model must be a position returned by
    // catia4_session_add_model.
    b.elements[model].ring.push_back(k);
    return k;
}

uint32_t catia4_session_link(const Catia4SessionBuilder& b, size_t element)
{
    const Catia4SessionElement& e = b.elements[element];
    // Sessions without ids link by Index pointer and the others by id, so the links written below
    // go through this choice.
    return b.no_id ? e.pointer : e.id;
}

Catia4Structure catia4_session_structure(Catia4SessionBuilder& b, const std::string& title)
{
    // Fills the common fields of an entry. Its ring link leads to itself at first, which is the
    // empty ring.
    auto entry = [&](size_t k) {
        Catia4SessionEntry e;
        e.units = SESSION_ENTRY_UNITS;
        e.id = b.elements[k].id;
        e.data = static_cast<int>(b.elements[k].data);
        e.no_id = b.no_id;
        e.ring = static_cast<int>(catia4_session_link(b, k));
        return e;
    };
    // The chain from the master workspace through the model elements back to its pointer.
    Catia4SessionEntry w = entry(0);
    // The chain closes with the workspace's pointer 1 in both kinds of session, not with its id 2.
    // An empty chain leads straight back.
    w.next =
        static_cast<int>(b.chain.empty() ? SESSION_WORKSPACE : catia4_session_link(b, b.chain[0]));
    put_session_entry(b.index, SESSION_WORKSPACE, w);
    for (size_t c = 0; c < b.chain.size(); ++c) {
        const size_t k = b.chain[c];
        Catia4SessionEntry e = entry(k);
        e.next = static_cast<int>(c + 1 < b.chain.size() ? catia4_session_link(b, b.chain[c + 1])
                                                         : SESSION_WORKSPACE);
        const std::vector<size_t>& ring = b.elements[k].ring;
        // A model with instances leads to the first one; the instances lead on to each other and
        // the last one back to the model. With two instances the ring is model, first, second,
        // model.
        if (!ring.empty()) e.ring = static_cast<int>(catia4_session_link(b, ring[0]));
        put_session_entry(b.index, b.elements[k].pointer, e);
        for (size_t r = 0; r < ring.size(); ++r) {
            Catia4SessionEntry i = entry(ring[r]);
            i.ring = static_cast<int>(r + 1 < ring.size() ? catia4_session_link(b, ring[r + 1])
                                                          : catia4_session_link(b, k));
            put_session_entry(b.index, b.elements[ring[r]].pointer, i);
        }
    }
    uint32_t ira[10] = {};
    // Only the workspace head is set, and with it the check word at 696; the other heads stay 0.
    ira[2] = SESSION_WORKSPACE;
    return catia4_session_file_structure(catia4_session_model_section(ira), b.data, b.index, title);
}

// ---------------------------------------------------------------- type-91 dimensions

Bytes catia4_dimension_defaults(const Catia4DimDefaults& d, Catia4Flavour flavour)
{
    // The first 168 bytes are the general drafting defaults; the block is then lengthened and the
    // dimension values are put into places left zero there.
    Bytes b = catia4_drafting_defaults(d.fonts, d.separator, flavour);
    b.resize(496, 0);
    b[15] = static_cast<unsigned char>(d.symbol_kind);
    put_model_single(b, 64, static_cast<float>(d.overrun), flavour);
    put_model_single(b, 72, static_cast<float>(d.arrow_angle), flavour);
    put_model_single(b, 76, static_cast<float>(d.arrow_length), flavour);
    // The heights fill bytes 300 to 315 and the widths 316 to 331, so the four pairs are stored as
    // two runs.
    for (int i = 0; i < 4; ++i) {
        put_model_single(b, 300 + 4 * i, static_cast<float>(d.heights[i]), flavour);
        put_model_single(b, 316 + 4 * i, static_cast<float>(d.widths[i]), flavour);
    }
    put_model_single(b, 488, static_cast<float>(d.dot_diameter), flavour);
    return b;
}

namespace {

void put_dim_header(Bytes& b, const Catia4DimBlock& d, Catia4Flavour f)
{
    // The 40 bytes must exist before the lines below, which index the buffer directly.
    grow(b, 40);
    b[1] = static_cast<unsigned char>(d.free_texts.size());
    b[3] = static_cast<unsigned char>(d.text_size);
    b[4] = d.ansi ? 1 : 0;
    b[5] = static_cast<unsigned char>(d.values.size());
    // The byte is 201 for a dual dimension and 0 otherwise.
    b[6] = d.dual ? 201 : 0;
    b[7] = static_cast<unsigned char>(d.format);
    put_model_single(b, 8, static_cast<float>(d.origin[0]), f);
    put_model_single(b, 12, static_cast<float>(d.origin[1]), f);
    put_model_single(b, 16, static_cast<float>(d.theta), f);
}

// Values from byte `at` (one 8-byte slot each), tolerances from `tolerances`
// (upper ones, then lower ones), strings from `strings`.
void put_dim_numbers(Bytes& b, const Catia4DimBlock& d, size_t at, size_t tolerances,
                     size_t strings, Catia4Flavour f)
{
    // The value is a single in the first half of its 8-byte slot. The second half is left free,
    // and put_angle and put_radius use that of the last value.
    for (size_t k = 0; k < d.values.size(); ++k)
        put_model_single(b, at + 8 * k, static_cast<float>(d.values[k]), f);
    // Lower tolerances start after n places for the upper ones, even when fewer upper ones are
    // given.
    const size_t n = d.values.size();
    for (size_t k = 0; k < d.upper.size(); ++k)
        put_model_single(b, tolerances + 4 * k, static_cast<float>(d.upper[k]), f);
    for (size_t k = 0; k < d.lower.size(); ++k)
        put_model_single(b, tolerances + 4 * (n + k), static_cast<float>(d.lower[k]), f);
    // Room for both tolerances of every value exists even if none is given; those places read as
    // zero.
    grow(b, tolerances + 8 * n);
    for (const std::string& s : d.free_texts) {
        // A length byte and then the characters, with no closing byte and no padding between
        // strings.
        put_u8(b, strings, static_cast<int>(s.size()));
        put_text(b, strings + 1, s, f);
        strings += 1 + s.size();
    }
    grow(b, strings);
}

void put_distance(Bytes& b, const Catia4DimBlock& d, Catia4Flavour f)
{
    put_model_single(b, 20, static_cast<float>(d.at20), f);
    put_u8(b, 31, d.tolerance);
    // Cells of 8 bytes begin at byte 36, each with a halfword at 2 and a single at 4, so the first
    // cell's real lies at byte 40. Witness cells come first, then those of the texts.
    size_t cell = 36;
    for (const auto& w : d.witness) {
        put_be16(b, cell + 2, w.first);
        put_model_single(b, cell + 4, static_cast<float>(w.second), f);
        cell += 8;
    }
    for (const auto& t : d.text_cells) {
        put_be16(b, cell + 2, t.first);
        put_model_single(b, cell + 4, static_cast<float>(t.second), f);
        cell += 8;
    }
    // The offsets assume one text cell for each value and each free text. With two witness cells,
    // one value and no free text the value lies at 64, its tolerances at 72 and 76, and the
    // strings at 80.
    const size_t g = d.witness.size(), t = d.values.size() + d.free_texts.size();
    const size_t n = d.values.size();
    put_dim_numbers(b, d, 40 + 8 * (g + t), 40 + 8 * (g + t + n), 40 + 8 * (g + t + 2 * n), f);
}

void put_angle(Bytes& b, const Catia4DimBlock& d, Catia4Flavour f)
{
    put_u8(b, 20, d.tolerance);
    put_u8(b, 23, d.decimals);
    put_model_single(b, 24, static_cast<float>(d.radius), f);
    put_be16(b, 30, d.witness_run);
    put_model_single(b, 32, static_cast<float>(d.witness_length), f);
    // From here on positions are counted in 4-byte words. Type 64 has a fixed part of 8 words and
    // the other angles one of 10.
    const size_t base = d.stype == 64 ? 8 : 10;
    const size_t nf = d.free_texts.size(), n = d.values.size();
    // g is the word where the tolerances start: 2 words for each free text and 4 for each value
    // come before it. For type 64 with one value, g = 12, the value is at byte 40 and the
    // tolerances at 48.
    const size_t g = base + 2 * nf + 4 * n;
    put_dim_numbers(b, d, 4 * (base + 2 * nf + 2 * n), 4 * g, 4 * (g + 2 * n), f);
    // The two decimal counts take the word before g, which is the unused half of the last value's
    // slot: bytes 44 and 45 in that case.
    put_u8(b, 4 * g - 4, d.places[0]);
    put_u8(b, 4 * g - 3, d.places[1]);
}

void put_radius(Bytes& b, const Catia4DimBlock& d, Catia4Flavour f)
{
    put_model_single(b, 20, static_cast<float>(d.at20), f);
    put_u8(b, 24, d.tolerance);
    // Types 83 and 86 have a second angle and length, which makes their fixed part 2 words longer.
    const int k = d.stype - 80;
    if (k == 3 || k == 6) {
        put_model_single(b, 32, static_cast<float>(d.second_angle), f);
        put_model_single(b, 36, static_cast<float>(d.second_length), f);
    }
    // Counted in 4-byte words: 14, or 16 with the second pair, and 2 more when dual words are
    // asked for.
    const size_t base = (k == 3 || k == 6 ? 16 : 14) + (d.dual_words ? 2 : 0);
    const size_t nf = d.free_texts.size(), n = d.values.size();
    const size_t g = base + 2 * nf + 2 * n;
    // sigma takes the word right before the first value. For type 81 with one value that is byte
    // 52, with the value at 56, the decimal counts at 60 and 61, and the tolerances at 64.
    put_model_single(b, 4 * (base + 2 * nf) - 4, static_cast<float>(d.sigma), f);
    put_dim_numbers(b, d, 4 * (base + 2 * nf), 4 * g, 4 * (g + 2 * n), f);
    put_u8(b, 4 * g - 4, d.places[0]);
    put_u8(b, 4 * g - 3, d.places[1]);
}

} // namespace

Bytes catia4_dimension_block(const Catia4DimBlock& d, Catia4Flavour flavour)
{
    Bytes b;
    // The header is common to all kinds and is written first. The sub-type then chooses the
    // layout: 64 to 66 angles, 81 to 86 radii, and any other number a distance.
    put_dim_header(b, d, flavour);
    if (d.stype >= 64 && d.stype <= 66)
        put_angle(b, d, flavour);
    else if (d.stype >= 81 && d.stype <= 86)
        put_radius(b, d, flavour);
    else
        put_distance(b, d, flavour);
    pad8(b);
    return b;
}

Catia4Entry catia4_dimension_entry(int stype, int plane, const std::vector<uint32_t>& parents)
{
    Catia4Entry e = catia4_draw_entry(91, plane);
    e.stype = stype;
    // Parents are stored from link 10 on with type 74; their pointers must be Index pointers
    // within 24 bits.
    for (uint32_t p : parents) e.links.push_back(catia4_link(74, p));
    return e;
}

// ---------------------------------------------------------------- dimension2 annotations

namespace {

Bytes padded(Bytes b)
{
    // Works on its own copy, so the caller's bytes keep their length.
    b.resize((b.size() + 7) / 8 * 8, 0);
    return b;
}

} // namespace

Bytes catia4_ann_general(const Catia4AnnGeneral& g, Catia4Flavour f)
{
    // A fixed 48 bytes: the byte-sized codes lie in the first 24, then the angle and the anchor
    // point as three reals.
    Bytes b(48, 0);
    put_u8(b, 1, g.standard);
    put_u8(b, 4, g.type);
    put_u8(b, 5, g.sub_type);
    put_u8(b, 19, g.link_mode);
    put_model_double(b, 24, g.angle, f);
    put_model_double(b, 32, g.anchor[0], f);
    put_model_double(b, 40, g.anchor[1], f);
    return b;
}

Bytes catia4_ann_description(const Catia4AnnDescription& d, Catia4Flavour f)
{
    Bytes b(16, 0);
    const int words = static_cast<int>(d.reals.size());
    // The reals are counted in two parts that add up to their number: with 5 reals and h1 = 2 the
    // head holds 3 and 2.
    put_be16(b, 0, words - d.h1);
    put_be16(b, 2, d.h1);
    put_be16(b, 4, static_cast<int>(d.singles.size()));
    put_be16(b, 8, static_cast<int>(d.halves.size()));
    size_t at = 16;
    // The values go from widest to narrowest, 8, 4, 2 and then 1 byte, so each kind stays aligned
    // without filler. The number of single bytes is not stored.
    for (double r : d.reals) put_model_double(b, at, r, f), at += 8;
    for (float s : d.singles) put_model_single(b, at, s, f), at += 4;
    for (int h : d.halves) put_be16(b, at, h), at += 2;
    for (int y : d.bytes) put_u8(b, at, y), at += 1;
    return padded(b);
}

Bytes catia4_ann_values(const std::vector<Catia4AnnValue>& values,
                        const std::vector<Catia4AnnTolerance>& tolerances, Catia4Flavour f,
                        int count_word, int font, int direction_code)
{
    // The font code also decides the size of a value's group: 40 bytes for 48, and 32 for any
    // other.
    const size_t group = font == 48 ? 40 : 32;
    Bytes b(8 + group * values.size() + 16 * tolerances.size(), 0);
    put_u8(b, 1, direction_code);
    // A negative count_word stores the true number of values; any other is stored as given, so a
    // test can make it disagree.
    put_be16(b, 2, count_word >= 0 ? count_word : static_cast<int>(values.size()));
    put_u8(b, 5, static_cast<int>(tolerances.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        const size_t at = 8 + group * i;
        const Catia4AnnValue& v = values[i];
        put_model_double(b, at, v.value, f);
        put_model_double(b, at + 8, v.precision, f);
        put_model_single(b, at + 16, v.height, f);
        put_be16(b, at + 20, v.format);
        put_u8(b, at + 25, v.mode);
        put_u8(b, at + 26, v.form);
    }
    // Byte 30 lies within the first value's group, 22 bytes into it, so without values there is no
    // place for the font.
    if (!values.empty()) put_be16(b, 30, font);
    for (size_t i = 0; i < tolerances.size(); ++i) {
        // Tolerances follow the last value group, 16 bytes each, and refer to their value by
        // number.
        const size_t at = 8 + group * values.size() + 16 * i;
        put_be16(b, at + 2, tolerances[i].value_number);
        put_u8(b, at + 4, tolerances[i].kind);
        put_model_double(b, at + 8, tolerances[i].tolerance, f);
    }
    return padded(b);
}

Bytes catia4_ann_texts(const std::vector<Catia4AnnText>& texts, float height, Catia4Flavour f)
{
    Bytes b(16, 0);
    put_be16(b, 2, static_cast<int>(texts.size()));
    put_model_single(b, 8, height, f);
    size_t at = 16;
    for (const Catia4AnnText& t : texts) {
        const size_t n = t.chars.size();
        put_model_single(b, at, t.factor, f);
        put_be16(b, at + 8, static_cast<int>(n));
        put_be16(b, at + 10, t.font);
        put_u8(b, at + 12, t.kind);
        put_u8(b, at + 15, t.group);
        grow(b, at + 28 + n);
        // The characters are copied as they are, without conversion to the flavour's code.
        std::memcpy(b.data() + at + 28, t.chars.data(), n);
        // A 28-byte head and the characters padded to 4: five characters take 28 + 8 = 36 bytes.
        at += 28 + 4 * ((n + 3) / 4);
        // A text of another group than the first one's is followed by 8 more zero bytes.
        if (t.group != texts.front().group) at += 8;
        grow(b, at);
    }
    return padded(b);
}

Bytes catia4_ann_stack(int entries, int mask, const std::vector<int>& halfwords)
{
    Bytes b(10, 0);
    put_u8(b, 3, entries);
    put_be16(b, 6, mask);
    // The halfwords start at byte 10, not on a unit; padding is added only at the end.
    for (size_t i = 0; i < halfwords.size(); ++i) put_be16(b, 10 + 2 * i, halfwords[i]);
    return padded(b);
}

std::vector<int> catia4_stack_entry(int code, int cls, int kind, int n, int halfwords)
{
    // An entry has at least its two leading halfwords, even when fewer are asked for; further ones
    // stay zero.
    std::vector<int> h(static_cast<size_t>(halfwords > 2 ? halfwords : 2), 0);
    // The code fills the upper byte, and class and kind share the lower one: code 2, class 1, kind
    // 3 gives hexadecimal 0213.
    h[0] = (code << 8) | (cls * 16 + kind);
    h[1] = n & 0xFF;
    return h;
}

Bytes catia4_annotation_cache(const std::vector<Bytes>& subrecords)
{
    Bytes b(64, 0);
    // The 64-byte head has eight slots, so sub-records after the eighth are left out. Slot k holds
    // the padded length in units at byte 8 * k + 4, and zero means that there is none.
    for (size_t k = 0; k < subrecords.size() && k < 8; ++k) {
        const Bytes s = padded(subrecords[k]);
        put_be32(b, 8 * k + 4, static_cast<uint32_t>(s.size() / 8));
        // Padded sub-records are appended in order, so the place of each follows from the lengths
        // before it.
        b.insert(b.end(), s.begin(), s.end());
    }
    return b;
}

void catia4_set_link(Catia4Builder& b, uint32_t n, int k, uint32_t link)
{
    const uint32_t p = catia4_entry_of(b, n);
    // k counts from 1, so k = 1 is byte 40, which is link 10. The value is stored as given and the
    // entry's link count does not change, so the link should already exist.
    put_be32(b.index, (static_cast<size_t>(p) - 1) * 8 + 36 + 4 * static_cast<size_t>(k), link);
}

// ---- B-rep elements

void catia4_set_entry_link(Catia4Builder& b, uint32_t n, int word, uint32_t m)
{
    // Here the place is a word number, so link 10 is word 10, and the target is a Data number that
    // is turned into an Index pointer. Zero for m clears the link.
    const size_t at = (static_cast<size_t>(catia4_entry_of(b, n)) - 1) * 8 + 4 * word;
    put_be32(b.index, at, m == 0 ? 0 : catia4_entry_of(b, m));
}

uint32_t catia4_add_plane(Catia4Builder& b, const double o[3], const double u[3], const double v[3])
{
    Catia4Entry e;
    e.type = 4;
    e.flags = 0x84;
    return catia4_add_element(
        b, e,
        {{2, model_doubles({o[0], u[0], v[0], o[1], u[1], v[1], o[2], u[2], v[2]}, b.flavour)}});
}

uint32_t catia4_add_line(Catia4Builder& b, const double A[3], const double B[3])
{
    Catia4Entry e;
    e.type = 2;
    e.flags = 0x84;
    return catia4_add_element(
        b, e,
        {{3, model_doubles({0, 1}, b.flavour)},
         {2, model_doubles({B[0] - A[0], B[1] - A[1], B[2] - A[2], A[0], A[1], A[2]}, b.flavour)}});
}

uint32_t catia4_add_edge(Catia4Builder& b, const std::vector<Catia4EdgeSegment>& segments,
                         uint32_t next)
{
    Catia4Entry e;
    e.type = 249;
    // Link 11 leads to the next edge. It is looked up by Data number, so that edge must exist
    // already, and a chain of edges is made from its last one.
    e.links = {0, next == 0 ? 0 : catia4_entry_of(b, next)};
    const int n = static_cast<int>(segments.size());
    return catia4_add_element(b, e,
                              {{3, catia4_curve_limits(1, n, 0.0, 1.0, b.flavour)},
                               {2, catia4_edge_segments(segments, b.flavour)}});
}

Bytes catia4_face_loops(const std::vector<int>& counts)
{
    Bytes v(8, 0);
    // The number of loops, then the number of edges in each. Three loops fill one unit; a fourth
    // takes a second one.
    put_be16(v, 0, static_cast<int>(counts.size()));
    for (size_t i = 0; i < counts.size(); ++i) put_be16(v, 2 * (i + 1), counts[i]);
    v.resize((v.size() + 7) / 8 * 8, 0);
    return v;
}

uint32_t catia4_add_face(Catia4Builder& b, uint32_t surface,
                         const std::vector<std::vector<uint32_t>>& loops, const Catia4Entry& entry,
                         const Bytes* values)
{
    Catia4Entry base;
    base.type = 200; // an entry that is no member
    // The surface is not linked from the face directly: the face's link 10 names this holder, and
    // the holder's link 12 names the surface.
    base.links = {0, 0, catia4_entry_of(b, surface)};
    const uint32_t holder = catia4_new_entry(b, catia4_entry_units(base));
    put_index_entry(b.index, holder, base);
    // The entry passed in gives the other attributes; its type and links are replaced, and its
    // flags only when they are 0.
    Catia4Entry f = entry;
    f.type = 6;
    if (f.flags == 0) f.flags = 0x84;
    f.links = {holder};
    std::vector<int> counts;
    for (const std::vector<uint32_t>& loop : loops) {
        counts.push_back(static_cast<int>(loop.size()));
        // The edges of all loops follow the holder in one run, so only the counts in sub-record 2
        // tell where a loop ends.
        for (uint32_t e : loop) f.links.push_back(catia4_entry_of(b, e));
    }
    // Values given by the caller replace the computed counts, which lets a test store counts that
    // differ from the links.
    return catia4_add_element(b, f, {{2, values ? *values : catia4_face_loops(counts)}});
}

uint32_t catia4_add_owner(Catia4Builder& b, int type, int stype,
                          const std::vector<uint32_t>& members,
                          const std::vector<Catia4SubRecord>& subs, const Catia4Entry& entry)
{
    Catia4Entry o = entry;
    o.type = type;
    o.stype = stype;
    if (o.flags == 0) o.flags = 0xC4; // shown, for skins (bit 6) and others (bit 2)
    // Members are appended after any links the passed entry already has. They come as Data numbers
    // and must have been added before.
    for (uint32_t m : members) o.links.push_back(catia4_entry_of(b, m));
    return catia4_add_element(b, o, subs);
}

Bytes catia4_volume_faces(const std::vector<int>& per_shell, const std::vector<int>& orientations)
{
    Bytes v;
    const int s = static_cast<int>(per_shell.size());
    put_be16(v, 0, s);
    for (int i = 0; i < s; ++i) put_be16(v, 2 * (i + 1), per_shell[i]);
    // The orientations start on a unit after the counts. One shell gives byte 8; three shells give
    // 16, although the four halfwords end at byte 8.
    const size_t start = 8 * static_cast<size_t>((s + 1) / 4) + 8;
    for (size_t i = 0; i < orientations.size(); ++i) put_u8(v, start + i, orientations[i]);
    // Without orientations the block still reaches their start, so its length does not depend on
    // the counts alone.
    v.resize((std::max(v.size(), start) + 7) / 8 * 8, 0);
    return v;
}

Bytes catia4_skin_orientations(int scale, const std::vector<float>& values, Catia4Flavour flavour)
{
    Bytes v(8, 0);
    put_be16(v, 0, scale);
    // The scale stands alone in the first unit and the values follow as singles from byte 8; an
    // odd number of them is padded to a whole unit.
    for (size_t i = 0; i < values.size(); ++i) put_model_single(v, 8 + 4 * i, values[i], flavour);
    v.resize((v.size() + 7) / 8 * 8, 0);
    return v;
}

uint32_t catia4_add_pipe_to(Catia4Builder& b, Catia4Ring& ring,
                            const std::vector<Catia4PipeSegment>& segments,
                            const std::string& ident)
{
    // Builds the same head and segment ring as catia4_add_pipe, but puts the pipe element into the
    // ring given. It does not use a segment's links_from_14 and does not report segment numbers.
    const uint32_t head = catia4_new_entry(b, 6);
    std::vector<uint32_t> entries;
    for (size_t i = 0; i < segments.size(); ++i) entries.push_back(catia4_new_entry(b, 8));
    for (size_t i = 0; i < segments.size(); ++i) {
        const Catia4PipeSegment& s = segments[i];
        Catia4Entry e = catia4_typed_entry(PIPE_SEGMENT_BYTE, s.kind);
        e.flags = SHOWN;
        // Each segment leads to the next by link 11 and the last to the head, which is why all
        // were reserved first.
        e.links = {0, i + 1 < segments.size() ? entries[i + 1] : head, s.node1, s.node2};
        if (s.graphic) e.links.push_back(s.graphic);
        record_for(b, entries[i], e, with_ident(s.subs, s.ident, b.flavour));
    }
    Catia4Entry h = catia4_typed_entry(PIPE_RING_BYTE);
    // Without segments the head's link 11 leads to itself.
    h.links = {0, entries.empty() ? head : entries[0]};
    put_index_entry(b.index, head, h);
    Catia4Entry pipe = catia4_typed_entry(PIPE_BYTE);
    pipe.flags = PIPE_SHOWN;
    pipe.links = {head, head, head};
    return catia4_add_element_to(b, ring, pipe, with_ident({{2, Bytes(8, 0)}}, ident, b.flavour));
}

uint32_t catia4_add_pipe_node_subs(Catia4Builder& b, const std::vector<Catia4SubRecord>& subs)
{
    const uint32_t p = catia4_new_entry(b, 5);
    // Like catia4_add_pipe_node, but the caller supplies all sub-records, so nodes with other or
    // fewer data can be made. The Index pointer is returned, for use in a segment.
    record_for(b, p, catia4_typed_entry(PIPE_NODE_BYTE), subs);
    return p;
}
