// Start parts for the writer's tests: a crafted model laid down entry by
// entry (any type, ring and extra pointer, the master record addresses and
// their second copies in the header cards), and the fixture that reads one,
// closes it after each test and captures the standard output.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "catia4/write/model/start_part.h"
#include "tests/catia4/write/model/catia4_write_test_support.h"
#include "tests/support/catia4/catia4_model_builder.h"

namespace catia4_write_test {

// Model section bytes (card k byte b at (k - 5) × 80 + b) of the cards the
// start part reader takes: the IRA addresses with their second copies, the
// colour flags, the unit and dimension.
constexpr size_t card_byte(int card, int byte)
{
    return static_cast<size_t>(card - 5) * 80 + static_cast<size_t>(byte);
}

struct Crafted_Start_Part {
    Catia4Flavour flavour = CATIA4_WORKSTATION;
    Bytes data, index;
    uint32_t next_data = 1, next_index = 1;
    uint32_t ira[9] = {};
    double unit = 1.0, dimension = 1000.0;
    bool colour_table = false;

    // An entry with its Data record (no sub-records: none, word 5 = 0); word
    // 9 its own address. Returns its Index address.
    uint32_t add(int type, int subtype, const std::vector<Catia4SubRecord>& subs,
                 const std::vector<uint32_t>& extras = {}, int number = 0)
    {
        Catia4Entry e;
        e.type = type;
        e.stype = subtype;
        e.plane = number;
        e.links = extras;
        const uint32_t p = next_index;
        if (!subs.empty()) {
            e.word5 = next_data;
            const int units = put_data_record(data, next_data, p, subs);
            put_be32(data, 8 * (size_t(next_data) - 1) + 4, static_cast<uint32_t>(units));
            put_be32(data, 8 * (size_t(next_data) - 1) + 12, 100 + next_data); // a record number
            next_data += static_cast<uint32_t>(units);
        }
        put_index_entry(index, p, e);
        put_be32(index, 8 * (size_t(p) - 1) + 36, p);
        next_index += static_cast<uint32_t>(catia4_entry_units(e));
        return p;
    }

    // The entries' ring pointers (words 6 and 7) make one ring in this order.
    void ring(const std::vector<uint32_t>& members)
    {
        const size_t n = members.size();
        for (size_t i = 0; i < n; ++i) {
            const size_t at = 8 * (size_t(members[i]) - 1);
            put_be32(index, at + 24, members[(i + n - 1) % n]);
            put_be32(index, at + 28, members[(i + 1) % n]);
        }
    }

    // Word w of the entry at p.
    void set_word(uint32_t p, int w, uint32_t value)
    {
        put_be32(index, 8 * (size_t(p) - 1) + 4 * size_t(w), value);
    }
    uint32_t word(uint32_t p, int w) const
    {
        return be32(index, 8 * (size_t(p) - 1) + 4 * size_t(w));
    }

    Bytes model_section() const
    {
        Bytes m(1568, 0);
        const struct {
            int card, byte, slot;
        } places[] = {{12, 24, 0}, {12, 32, 3}, {12, 40, 6}, {12, 44, 7}, {12, 52, 4}, {12, 68, 5},
                      {13, 8, 2},  {13, 60, 8}, {15, 72, 1}, {13, 16, 3}, {13, 56, 2}, {13, 64, 3},
                      {13, 72, 6}, {13, 76, 7}, {14, 4, 4},  {14, 20, 5}};
        for (const auto& p : places) put_be32(m, card_byte(p.card, p.byte), ira[p.slot]);
        if (colour_table) {
            put_u8(m, card_byte(16, 12), 1);
            put_u8(m, card_byte(16, 13), 1);
        }
        put_model_double(m, card_byte(20, 8), unit, flavour);
        put_model_double(m, card_byte(20, 16), dimension, flavour);
        return m;
    }

    Catia4Structure structure(const std::string& title = "START PART") const
    {
        Bytes d = data, x = index;
        d.resize((next_data - 1) * 8 + 8, 0);
        x.resize((next_index - 1) * 8 + 8, 0);
        Catia4Structure s;
        s.title = title;
        s.identification = catia4_identification(flavour);
        s.sections = {model_section(), d, x};
        return s;
    }

    Bytes file() const { return catia4_file_bytes({structure()}); }
};

// The head of an export file: a structure whose marker card is blank with
// "PROJECT " at its byte 56, holding the sections given, without the file's
// end mark (a model follows it).
inline Bytes export_head(const std::vector<Bytes>& sections)
{
    Catia4Structure project;
    project.title = "PROJECT HEAD";
    project.identification = Bytes(56, ' ');
    const std::string name = "PROJECT ";
    project.identification.insert(project.identification.end(), name.begin(), name.end());
    project.sections = sections;
    return catia4_file_bytes({project}, true);
}

// Sub-record contents of the crafted masters.
inline Bytes text_bytes(const std::string& text, Catia4Flavour flavour)
{
    return catia4_text(text, flavour);
}

// The nine master entries in the order and with the rings a written model
// has (root ring root, misc 1, display; master work space ring with the axis
// and misc 2; draft ring draft, view; set ring the set alone), each with a
// small Data record; the master work space's view list holds views 1 and 2.
// The addresses go into ira[].
inline void add_crafted_masters(Crafted_Start_Part& s)
{
    const Catia4Flavour f = s.flavour;
    Bytes view_list(160, 0);
    put_be16(view_list, 0, 1);
    put_be16(view_list, 80, 2);
    s.ira[0] = s.add(0, 32, {{108, Bytes(8, 0)}});
    s.ira[1] = s.add(202, 0, {{17, Bytes(512, 0)}});
    s.ira[2] = s.add(0, 35, {{1, text_bytes("*MASTER ", f)}, {108, Bytes(8, 0)}, {9, view_list}},
                     {0x7A000000, 0x7A000000});
    s.ira[3] = s.add(0, 161, {{1, text_bytes("*DRAFT  ", f)}});
    s.ira[4] = s.add(30, 128, {{1, text_bytes("*VU 1   ", f)}}, {0x50000000 | s.ira[2]}, 7);
    s.ira[5] = s.add(0, 128, {{1, text_bytes("*SET1   ", f)}}, {0x7A000000 | s.ira[2], 0});
    s.ira[6] = s.add(8, 131, {{1, text_bytes("*AXS1   ", f)}});
    s.ira[7] = s.add(83, 129, {{2, Bytes(48, 0)}}, {}, 9);
    s.ira[8] = s.add(201, 0, {{107, Bytes(88, 0)}});
    // The master work space names the set, the set the master work space:
    // the standards ring is empty.
    s.set_word(s.ira[2], 10, 0x7A000000 | s.ira[5]);
    s.set_word(s.ira[2], 11, 0x7A000000 | s.ira[5]);
    s.set_word(s.ira[5], 11, 0x7A000000 | s.ira[2]);
    s.ring({s.ira[0], s.ira[1], s.ira[8]});
    s.ring({s.ira[2], s.ira[6], s.ira[7]});
    s.ring({s.ira[3], s.ira[4]});
    s.ring({s.ira[5]});
}

class StartPartTest : public CatiaWriteTest {
protected:
    void SetUp() override
    {
        CatiaWriteTest::SetUp();
        progress_log.errors_on = 1;
    }
    void TearDown() override
    {
        close_start_part();
        CatiaWriteTest::TearDown();
    }

    // Writes the bytes as a start part file in the scratch folder; its path.
    std::string start_part_file(const Bytes& bytes, const std::string& name = "start.model")
    {
        const std::string path = dir + "/" + name;
        catia4_write_file(path, bytes);
        return path;
    }

    // A model written by the writer (no element), read back as bytes; its
    // path is the fixture's model path until the next write.
    Bytes written_model(const std::string& name = "written.model")
    {
        model_path = dir + "/" + name;
        EXPECT_EQ(open_model(), 0);
        EXPECT_EQ(close_model(), 0);
        return file_bytes();
    }

    // The start part read; the standard output it wrote into *out.
    int read_capturing(const std::string& path, std::string* out)
    {
        std::fflush(stdout);
        ::testing::internal::CaptureStdout();
        const int status = read_start_part(path.c_str());
        std::fflush(stdout);
        *out = ::testing::internal::GetCapturedStdout();
        return status;
    }
};

} // namespace catia4_write_test
