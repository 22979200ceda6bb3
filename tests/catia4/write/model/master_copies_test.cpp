// The master data a model takes from its start part: the master records,
// the settings the root and display records hand to the run, the numbers of
// the view and misc 2 entries, the DIM STD record, the colour table and the
// header cards; and a model written with a start part read back.
#include "catia4/write/model/colour_table.h"
#include "catia4/write/model/dim_std.h"
#include "catia4/write/model/master_records.h"
#include "tests/catia4/write/model/start_part_test_support.h"

#include "runtime/settings.h"
namespace {

using namespace catia4_write_test;

// Opens a model with a crafted start part and looks at the resulting records through the T5
// entries that lead to them. Tests that open a model in several rounds must close the start part
// before the next one is read.
class MasterCopies : public StartPartTest {
protected:
    // Reads the crafted start part, then opens a model with it.
    void open_with(const Crafted_Start_Part& s)
    {
        // Set before the model is opened, so that the model is written in its start part's
        // flavour.
        mainframe_model = s.flavour == CATIA4_MAINFRAME;
        ASSERT_EQ(read_start_part(start_part_file(s.file()).c_str()), START_PART_OK);
        ASSERT_EQ(open_model(), 0);
    }
    Bytes t3() { return stream_bytes(CATIA_T3); }
    Bytes t5() { return stream_bytes(CATIA_T5); }
    // Addresses count units of 8 bytes from one: address 22 is byte 168.
    static size_t at(int32_t address) { return 8 * (size_t(address) - 1); }
    // The Data record of the T5 entry at the address, from the streams.
    Bytes record_of(int32_t entry)
    {
        const Bytes x = t5(), d = t3();
        // The word at byte 20 of an entry is its record's T3 address, and the record's second word
        // is its length in units of 8 bytes: a length of 4 gives 32 bytes.
        const size_t r = at(static_cast<int32_t>(be32(x, at(entry) + 20)));
        return Bytes(d.begin() + long(r), d.begin() + long(r + 8 * size_t(be32(d, r + 4))));
    }
    int cell(int row, int column)
    {
        return catia_write_settings.visu_settings_table[row].options[column];
    }
};

Bytes bytes_of(std::initializer_list<int> values, size_t size)
{
    // The size must be at least the number of values; the bytes after them stay zero.
    Bytes b(size, 0);
    size_t i = 0;
    for (int v : values) b[i++] = static_cast<unsigned char>(v);
    return b;
}

TEST_F(MasterCopies, TheRootRecordTakesThisRunsNameAndDateInEveryIdentificationAndGivesItsSettings)
{
    Crafted_Start_Part s;
    add_crafted_masters(s);
    // Content bytes 0-7 and 10-23 are replaced by this run's name and date; the X at 8 and 9 and
    // the release text from 24 must stay.
    Bytes ident(72, 'X');
    const std::string release = "RELEASE OF THE START PART";
    std::copy(release.begin(), release.end(), ident.begin() + 24);
    // Sub-record 46 bytes 8-23 and 47 bytes 9-12 (content from byte 8).
    const Bytes display = bytes_of({4, 1, 3, 7, 0, 2, 2, 0x81, 5, 2, 9, 8, 1, 6, 3, 4}, 24);
    // The first byte is not one of the fields. The next four give thickness 3 and the types 1, 2
    // and 3, one less than the stored 2, 3 and 4.
    const Bytes draw = bytes_of({0, 3, 2, 3, 4}, 8);
    // The two short sub-records stand last, so taking them would overwrite what the full ones
    // gave.
    s.ira[0] = s.add(0, 32,
                     {{108, Bytes(8, 0)},
                      {46, display},
                      {47, draw},
                      {117, ident},
                      {117, ident},
                      {200, Bytes(16, 0)},
                      // Too short for the fields: left as they are.
                      {117, Bytes(16, 'Y')},
                      {46, Bytes(8, 9)}});
    s.ring({s.ira[0], s.ira[1], s.ira[8]});
    open_with(s);

    const Bytes root = record_of(1);
    EXPECT_EQ(be32(root, 0), 1u);
    EXPECT_EQ(be32(root, 12), 1u);
    // Offsets of the two full identifications. The record starts with a 16-byte header, and a
    // sub-record has 8 bytes before its content: 16 + 16 + 32 + 16 gives 80, and another 80 gives
    // 160.
    for (size_t sub : {80u, 160u}) {
        EXPECT_EQ(text(root, sub + 8, 8), "catia   ");
        EXPECT_EQ(text(root, sub + 16, 2), "XX");
        EXPECT_EQ(text(root, sub + 18, 14), catia_output_model.date_stamp_plain);
        EXPECT_EQ(text(root, sub + 32, release.size()), release);
    }
    EXPECT_EQ(text(root, 264 + 8, 16), std::string(16, 'Y'));
    const int cells[][3] = {{3, 3, 3}, {3, 12, 0}, {2, 3, 2},  {3, 8, 1},  {1, 1, 0},  {1, 9, 1},
                            {3, 0, 1}, {2, 0, 0},  {2, 2, 0},  {1, 0, 0},  {6, 2, 0},  {6, 1, 0},
                            {6, 9, 0}, {1, 2, 1},  {6, 3, 4},  {6, 12, 1}, {6, 14, 9}, {6, 15, 8},
                            {1, 3, 0}, {1, 12, 5}, {1, 14, 3}, {1, 15, 4}};
    for (const auto& c : cells) EXPECT_EQ(cell(c[0], c[1]), c[2]) << c[0] << "," << c[1];
    const Catia_Display_Settings& d = catia_write_settings.display_settings;
    EXPECT_EQ(d.thickness, 7);
    EXPECT_EQ(d.draw_thickness, 3);
    EXPECT_EQ(d.draw_curve_type, 1);
    EXPECT_EQ(d.draw_point_type, 2);
    EXPECT_EQ(d.draw_line_type, 3);
    // The settings taken give the bytes back when a root record is built.
    unsigned char* built = nullptr;
    int size = 0;
    ASSERT_EQ(make_root_record_catia(&built, &size), 0);
    // The built record holds sub-record 46 at byte 32 and 47 at byte 64, so their contents start
    // at 40 and 72; the first content byte of 47 is not compared.
    EXPECT_EQ(Bytes(built + 40, built + 56), Bytes(display.begin(), display.begin() + 16));
    EXPECT_EQ(Bytes(built + 73, built + 77), Bytes(draw.begin() + 1, draw.begin() + 5));
    std::free(built);
}

TEST_F(MasterCopies, TheDisplayRecordGivesItsStoredZoomAndCentreInEitherFlavour)
{
    // Singles are stored according to the flavour, so the same values must come back from both.
    for (Catia4Flavour f : {CATIA4_WORKSTATION, CATIA4_MAINFRAME}) {
        SCOPED_TRACE(f);
        Crafted_Start_Part s;
        s.flavour = f;
        add_crafted_masters(s);
        Bytes view(88, 0);
        // These three half-words mark the view that is taken; its zoom lies at byte 20 and its
        // centre at bytes 60 to 71.
        put_be16(view, 8, 257);
        put_be16(view, 10, 265);
        put_be16(view, 12, 2561);
        put_model_single(view, 20, 3.5f, f);
        for (int i = 0; i < 3; ++i) put_model_single(view, 60 + 4 * size_t(i), 1.0f + i, f);
        Bytes other = view;
        put_be16(other, 12, 2560); // modes of another view: passed over
        put_model_single(other, 20, 9.0f, f);
        // The right modes, but too short to hold the centre.
        const Bytes short_view(view.begin(), view.begin() + 64);
        // Both decoys come before the right sub-record, so a search that stopped at the first 107
        // would read a zoom of 9.0. The short one ends at byte 64, after the first coordinate of
        // the centre, and must be passed over as well.
        s.ira[8] = s.add(201, 0, {{107, other}, {107, short_view}, {107, view}});
        s.ring({s.ira[0], s.ira[1], s.ira[8]});
        open_with(s);
        const Catia_Output_Model& m = catia_output_model;
        EXPECT_DOUBLE_EQ(m.view_zoom, 3.5); // as stored, not 1.22 × Z
        EXPECT_DOUBLE_EQ(m.view_centre[0], 1.0);
        EXPECT_DOUBLE_EQ(m.view_centre[2], 3.0);
        const Bytes display = record_of(44);
        // The first 16 bytes are the record's header and are left out; the rest must equal the
        // start part's record, decoys included.
        EXPECT_EQ(Bytes(display.begin() + 16, display.end()),
                  Bytes(s.data.begin() + long(at(s.word(s.ira[8], 5)) + 16),
                        s.data.begin() + long(at(s.word(s.ira[8], 5)) + display.size())));
        // The next round opens another model, so this one's start part, state and streams go
        // first.
        close_start_part();
        free_model_state_catia();
        close_temp_streams_catia();
    }
}

TEST_F(MasterCopies, WithoutDrawingsTheViewAndMisc2EntriesTakeTheStartPartsNumbers)
{
    Crafted_Start_Part s;
    add_crafted_masters(s);
    const std::string path = start_part_file(s.file());
    struct Case {
        int drafting;
        int view_number, misc2_number;
        int view_record_bytes; // the start part's view record, or the built one
    };
    // Without drawings the numbers 7 and 9 and the 32-byte view record come from the start part;
    // with them both numbers are 1 and the view record is the built one of 136 bytes.
    const Case cases[] = {{0, 7, 9, 32}, {1, 1, 1, 136}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drafting);
        catia_write_settings.drafting_mode = c.drafting;
        ASSERT_EQ(read_start_part(path.c_str()), START_PART_OK);
        ASSERT_EQ(open_model(), 0);
        const Bytes x = t5();
        // An entry's number is the half-word at byte 6; 22 is the address of the view entry and 39
        // that of misc 2.
        EXPECT_EQ(be16(x, at(22) + 6), c.view_number);
        EXPECT_EQ(be16(x, at(39) + 6), c.misc2_number);
        EXPECT_EQ(catia_output_model.view_table[0].view_number, c.view_number);
        EXPECT_EQ(catia_output_model.current_view_number, c.view_number);
        EXPECT_EQ(record_of(22).size(), size_t(c.view_record_bytes));
        // The draft and set records are the start part's own, renumbered.
        const Bytes draft = record_of(17), set = record_of(28);
        EXPECT_EQ(text(draft, 24, 8), "*DRAFT  ");
        EXPECT_EQ(be32(draft, 0), 17u);
        EXPECT_EQ(be32(draft, 12), 3u);
        EXPECT_EQ(be32(set, 12), 1u);
        EXPECT_EQ(draft.size(), 32u); // not the built 48 bytes
        close_start_part();
        free_model_state_catia();
        close_temp_streams_catia();
    }
}

TEST_F(MasterCopies, AMasterRecordTheStartPartCannotGiveIsBuilt)
{
    Crafted_Start_Part s;
    add_crafted_masters(s);
    s.ira[3] = s.add(0, 161, {}); // a draft master without a Data record
    s.ring({s.ira[3], s.ira[4]});
    open_with(s);
    const Bytes draft = record_of(17);
    // The name is the same either way, so the size tells the source: a built record has 48 bytes,
    // the crafted start part's own has 32.
    EXPECT_EQ(draft.size(), 48u);
    EXPECT_EQ(text(draft, 24, 8), "*DRAFT  ");
}

TEST_F(MasterCopies, TheDimStdRecordIsCopiedFromTheRootRingOrBuiltWithAWarningOnce)
{
    struct Case {
        const char* what;
        bool has_dim_std, dont_copy, broken_ring;
        size_t bytes;
        int warnings;
    };
    // A copied record is 16 header bytes, 8 for the sub-record's head and 16 of content, 40 in
    // all. The environment variable turns the copy off even with a record on the ring, and that
    // case gives no warning.
    const Case cases[] = {
        {"copied", true, false, false, 40, 0},
        {"none on the ring", false, false, false, CATIA_DIM_STD_BYTES, 1},
        {"KW_DONT_COPY_DIM_STD", true, true, false, CATIA_DIM_STD_BYTES, 0},
        {"a ring that never comes back", false, false, true, CATIA_DIM_STD_BYTES, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Crafted_Start_Part s;
        add_crafted_masters(s);
        std::vector<uint32_t> ring = {s.ira[0], s.ira[1], s.ira[8]};
        if (c.has_dim_std) ring.push_back(s.add(202, 2, {{168, Bytes(16, 5)}}));
        // This entry closes the ring, so the walk back from the root meets it before the DIM STD
        // entry.
        ring.push_back(s.add(202, 1, {{2, Bytes(8, 0)}}));
        s.ring(ring);
        // The back-walk from the root meets an entry whose back pointer
        // leads to the misc 1 entry, and from there round again.
        if (c.broken_ring) s.set_word(s.ira[1], 6, ring.back());
        // In the broken ring the walk goes from the last entry to the display entry, to misc 1 and
        // back to the last entry, never to the root, so coming back to the root cannot be what
        // ends it.
        if (c.dont_copy) setenv("KW_DONT_COPY_DIM_STD", "1", 1);
        catia_write_settings.drafting_mode = 1;
        // The log runs on through the rounds, so warnings are counted from this point.
        const size_t logged = captured().size();
        open_with(s);
        const int32_t counter = catia_output_model.record_number;
        unsigned char* record = nullptr;
        int length = 0;
        ASSERT_EQ(make_dim_std_record_catia(&record, &length), 0);
        EXPECT_EQ(size_t(length), c.bytes);
        const Bytes r(record, record + length);
        std::free(record);
        // The record carries the address the next T5 entry will get; no entry has been appended
        // for it yet.
        EXPECT_EQ(be32(r, 0), uint32_t(catia_output_model.t5_counter));
        // A copy takes number 1 and leaves the counter alone; a built record uses the counter's
        // number and moves it on by one.
        EXPECT_EQ(be32(r, 12), c.bytes == 40 ? 1u : uint32_t(counter));
        EXPECT_EQ(catia_output_model.record_number, c.bytes == 40 ? counter : counter + 1);
        if (c.bytes == 40) {
            EXPECT_EQ(r[24], 5);
        }
        const std::string log_text = captured().substr(logged);
        size_t found = 0;
        for (size_t p = log_text.find("Warn: Failed to locate DIM STD record\n");
             p != std::string::npos; p = log_text.find("Warn: Failed to locate DIM STD", p + 1))
            ++found;
        EXPECT_EQ(int(found), c.warnings) << log_text;
        unsetenv("KW_DONT_COPY_DIM_STD");
        close_start_part();
        free_model_state_catia();
        close_temp_streams_catia();
    }
}

TEST_F(MasterCopies, TheColourTableIsTheStartPartsWhenCard16SaysItIsStored)
{
    // Word k of the stored table: companion, blue, green over red.
    Bytes table(512, 0);
    // Word 8 becomes companion 1008, then 0x08 and 0x9A: blue 8, green 9, red 10. The words before
    // it stay zero, as the lowest colour checked, 6, is word 8.
    for (int k = 8; k < 128; ++k) {
        put_be16(table, 4 * size_t(k), 1000 + k);
        table[4 * size_t(k) + 2] = static_cast<unsigned char>(k % 16);
        table[4 * size_t(k) + 3] = static_cast<unsigned char>(((k + 1) % 16) << 4 | (k + 2) % 16);
    }
    // The built-in table, to tell the entries the start part did not give.
    reset_colour_table_catia();
    load_colour_table_catia();
    const Catia_Colour_Table built = catia_colour_table;
    struct Case {
        const char* what;
        bool flags;
        size_t words; // of the sub-record's content
        int state;
        int last_loaded; // the last colour from the start part
    };
    // Colour i is word i + 2, so 128 words reach colour 125, and 10 words, the last being word 9,
    // reach colour 7. A last colour of 5 means that none of those checked came from the start
    // part. Counts of 0 and 1 stand for a missing Data record and a missing table sub-record.
    const Case cases[] = {{"stored", true, 128, CATIA_COLOURS_FROM_START_PART, 125},
                          {"a short sub-record", true, 10, CATIA_COLOURS_FROM_START_PART, 7},
                          {"not stored", false, 128, CATIA_COLOURS_DEFAULT, 5},
                          {"no misc1 record", true, 0, CATIA_COLOURS_DEFAULT, 5},
                          {"no table in it", true, 1, CATIA_COLOURS_DEFAULT, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Crafted_Start_Part s;
        add_crafted_masters(s);
        s.colour_table = c.flags;
        std::vector<Catia4SubRecord> subs = {
            {16, Bytes(8, 0)}, {17, Bytes(table.begin(), table.begin() + long(4 * c.words))}};
        if (c.words == 0) subs.clear(); // an entry without a Data record
        if (c.words == 1) subs.pop_back();
        s.ira[1] = s.add(202, 0, subs);
        s.ring({s.ira[0], s.ira[1], s.ira[8]});
        // Drops the table of the round before, so the state checked below is this round's.
        reset_colour_table_catia();
        open_with(s);
        load_colour_table_catia();
        EXPECT_EQ(catia_colour_table.state, c.state);
        // 6 and 7 lie within the short table, 8 is the first colour past it and 125 the last of
        // the full one.
        for (int i : {6, 7, 8, 125}) {
            double r = 0, g = 0, b = 0;
            int status = 0;
            get_table_colour_catia(i, &r, &g, &b, &status);
            if (i <= c.last_loaded) {
                const int k = i + 2;
                // Levels from 0 to 15 are scaled to the range 0 to 1: colour 6 is word 8, whose
                // red of 10 gives 10 / 15.
                EXPECT_DOUBLE_EQ(r, ((k + 2) % 16) / 15.0) << i;
                EXPECT_DOUBLE_EQ(g, ((k + 1) % 16) / 15.0) << i;
                EXPECT_DOUBLE_EQ(b, (k % 16) / 15.0) << i;
                EXPECT_EQ(catia_colour_table.companion[k], 1000 + k) << i;
            } else {
                EXPECT_DOUBLE_EQ(r, built.rgb[i][0]) << i;
                EXPECT_DOUBLE_EQ(b, built.rgb[i][2]) << i;
                EXPECT_EQ(catia_colour_table.companion[i + 2], built.companion[i + 2]) << i;
            }
        }
        const char* line = !c.flags       ? "DEBUG Colour table not stored in start part\n"
                           : c.words == 0 ? "DEBUG misc1 record not found in start part\n"
                           : c.words == 1 ? "DEBUG Colour table not found in start part\n"
                                          : nullptr;
        if (line != nullptr) {
            EXPECT_NE(captured().find(line), std::string::npos) << line;
        }
        close_start_part();
        free_model_state_catia();
        close_temp_streams_catia();
    }
}

TEST_F(MasterCopies, CardsFromTheStartPartKeepTheirBytesButThisModelsCountersAndDates)
{
    Crafted_Start_Part s;
    add_crafted_masters(s);
    s.unit = 25.4;
    // Differs from the 50 given to open_model, so the cards show which of the two was used.
    s.dimension = 123.0;
    Bytes section = s.model_section();
    section.resize(1600, 0); // cards 5 to 24, the last one padded
    for (bool option : {false, true}) {
        SCOPED_TRACE(option);
        catia_write_settings.model_dimension = Catia_Model_Dimension{};
        catia_write_settings.drafting_mode = 1;
        ASSERT_EQ(read_start_part(start_part_file(s.file()).c_str()), START_PART_OK);
        if (option)
            catia_write_settings.model_dimension = {50.0, CATIA_DIMENSION_INCH,
                                                    CATIA_DIMENSION_FROM_OPTION};
        model_path = dir + "/out.model";
        ASSERT_EQ(open_model(25.4, 50.0), 0);
        const int32_t t3_counter = catia_output_model.t3_counter;
        ASSERT_EQ(close_model(), 0);
        const Model_File m = split_model(file_bytes());
        // Without the option these cards are the start part's byte for byte; with it each one
        // differs.
        for (int card = 18; card <= 24; ++card) {
            const Bytes theirs(section.begin() + long(card_byte(card, 0)),
                               section.begin() + long(card_byte(card, 80)));
            if (option) {
                EXPECT_NE(m.card(card), theirs) << card;
            } else {
                EXPECT_EQ(m.card(card), theirs) << card;
            }
        }
        if (option) {
            EXPECT_DOUBLE_EQ(be_double(m.card(20), 16), 50.0);
        }
        EXPECT_EQ(be32(m.card(16), 0), 1u);                            // drawings written
        // Card 5 gives the same quantity twice, at byte 12 in words of 4 bytes and at byte 40 in
        // units of 8: a data_head of 4000 gives 1000 and 500.
        EXPECT_EQ(be32(m.card(5), 12), uint32_t(2 * m.data_head / 8)); // raised from 0
        EXPECT_EQ(be32(m.card(5), 40), m.data_head / 8);
        EXPECT_GT(m.data_head / 8, uint32_t(t3_counter)); // the drafting masters came after
        EXPECT_EQ(be32(m.card(12), 24), 1u);              // built in both cases
        close_start_part();
    }
}

// The empty model as the start part of a second model with the same
// settings: the same file but for the date stamps, and the reader reads both
// alike.
TEST_F(MasterCopies, AnEmptyModelAsItsOwnStartPartGivesTheSameFileButForItsDates)
{
    for (bool mvs : {false, true}) {
        SCOPED_TRACE(mvs);
        mainframe_model = mvs;
        const Bytes first = written_model("first.model");
        ASSERT_EQ(read_start_part((dir + "/first.model").c_str()), START_PART_OK);
        Bytes second = written_model("second.model");
        close_start_part();
        ASSERT_EQ(second.size(), first.size());
        Bytes a = first;
        // Card 3's date part, and the root record's date stamp (bytes 98-111).
        for (Bytes* b : {&a, &second}) {
            // Two cards of 80 bytes come before card 3, hence 160. The root record starts at byte
            // 2000; its identification lies 80 bytes in and the date 18 bytes into that, which
            // gives 98.
            std::fill(b->begin() + 160, b->begin() + 160 + 40, 0);
            std::fill(b->begin() + 2000 + 98, b->begin() + 2000 + 112, 0);
        }
        EXPECT_TRUE(a == second);
        for (size_t i = 0; i < a.size() && a != second; ++i) {
            if (a[i] != second[i]) {
                ADD_FAILURE() << "first difference at byte " << i;
                break;
            }
        }
    }
}

TEST_F(MasterCopies, AnExportFileTakesTheStartPartsHeadOrWarnsThatThereIsNone)
{
    const Bytes head = export_head({Bytes(100, 3)});
    Bytes exported = head;
    const Bytes model = written_model("plain.model");
    // An export file is a head followed by a whole model; the head is the part the output must
    // take over.
    exported.insert(exported.end(), model.begin(), model.end());

    // Stays set for the three outputs below; the start part and the armed fault decide whether a
    // head is written.
    catia_write_settings.catia_file_type = CATIA_FILE_EXPORT;
    ASSERT_EQ(read_start_part(start_part_file(exported, "export.model").c_str()), START_PART_OK);
    const Bytes with_head = written_model("out1.model");
    close_start_part();
    ASSERT_GT(with_head.size(), head.size());
    EXPECT_TRUE(std::equal(head.begin(), head.end(), with_head.begin()));
    EXPECT_EQ(with_head.size(), head.size() + model.size());

    // A head that cannot be copied: the model alone, with the two lines.
    ASSERT_EQ(read_start_part((dir + "/export.model").c_str()), START_PART_OK);
    model_path = dir + "/out3.model";
    ASSERT_EQ(open_model(), 0);
    // Armed after the open, so that the allocation that fails is one made by the close, which
    // still succeeds and writes the model alone.
    arm_catia_file_fault(CATIA_OP_ALLOC, 1);
    ASSERT_EQ(close_model(), 0);
    reset_catia_file_faults();
    close_start_part();
    EXPECT_EQ(file_bytes().size(), model.size());
    EXPECT_NE(captured().find("Warning: Unable to create export file\n"
                              "         Created model file instead\n\n"),
              std::string::npos);

    ASSERT_EQ(read_start_part((dir + "/plain.model").c_str()), START_PART_OK);
    const Bytes plain = written_model("out2.model");
    EXPECT_EQ(plain.size(), model.size());
    EXPECT_NE(captured().find("Warning: Unable to create export file because\n"
                              "         start part isn't an export file\n\n"
                              "         Created model file instead\n\n"),
              std::string::npos)
        << captured();
}

} // namespace
