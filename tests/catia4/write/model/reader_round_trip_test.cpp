// Models written without a start part, read back by the CATIA V4 reader.
#include "catia4/read/driver/read_driver.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/reader_settings.h"
#include "gco/store/gco_block.h"
#include "runtime/settings.h"
#include "tests/catia4/write/model/catia4_write_test_support.h"
#include "tests/catia4/write/model/start_part_test_support.h"

namespace {

using namespace catia4_write_test;

// Runs each test once as a workstation model (false) and once as a mainframe model (true). Writer
// and reader both keep their state in globals, so the reader is reset before and after each test
// on top of what the base fixture does.
class ReaderRoundTrip : public CatiaWriteTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        CatiaWriteTest::SetUp();
        reset_catia4_reader_v4();
        reset_catia4_read_settings();
    }
    void TearDown() override
    {
        // Also reached when an ASSERT ends a test early, with the start part or the model still
        // open. Both are closed before the reader's state is reset.
        close_start_part();
        close_cat_model(0);
        reset_catia4_reader_v4();
        mainframe_model = 0;
        // Opening a model for reading sets this global to the model's unit, 25.4 in the first
        // test, and it would otherwise carry over into later tests.
        units_factor = 1.0;
        CatiaWriteTest::TearDown();
    }
};

TEST_P(ReaderRoundTrip, TheReaderFindsTitleMastersCountersToleranceAndDisplayBytes)
{
    const bool mvs = GetParam();
    mainframe_model = mvs ? 1 : 0;
    const double u = 25.4, d = 400.0;
    ASSERT_EQ(open_model(u, d), 0);
    // Two elements with their display bytes patched as the element writers do.
    const int32_t shown = append_element(1);
    int status = 0;
    put_colour_catia(shown, 7, &status);
    put_thickness_catia(shown, 3, &status);
    put_line_style_catia(shown, 3, &status);
    const int32_t hidden = append_element(1);
    put_show_flag_catia(hidden, 0, &status);
    ASSERT_EQ(status, 0);
    // Taken before the close, which still appends the master work space of 26 units to the Data
    // section. The free pointer in the file must count those units as well. The Index counter
    // below needs no such addition, as it already has its final value.
    const int32_t data_free = catia_output_model.t3_counter + 26; // the master work space to come
    const int32_t index_free = catia_output_model.t5_counter;
    ASSERT_EQ(close_model("ROUND TRIP MODEL"), 0);

    char title[81] = {};
    ASSERT_EQ(open_cat_model(title, model_path.c_str(), 0, 1), 0);
    EXPECT_EQ(mainframe_model, mvs ? 1 : 0);
    // The title comes back in EBCDIC in both flavours, 80 bytes of it, and is converted before the
    // comparison.
    Bytes title_bytes(title, title + 80);
    EXPECT_EQ(ebcdic_text(title_bytes, 0, 16), "ROUND TRIP MODEL");
    // Index addresses of the nine masters, counted from 1. The reader gives them counted from 0,
    // hence the + 1 below.
    const int entries[9] = {1, 6, 11, 17, 22, 28, 34, 39, 44};
    for (int k = 0; k < 9; ++k) EXPECT_EQ(get_ira_head_v4(k) + 1, entries[k]) << k;
    int value = 0;
    get_data_free_pointer_v4(&value);
    EXPECT_EQ(value, data_free);
    get_index_free_pointer_v4(&value);
    EXPECT_EQ(value, index_free);
    EXPECT_DOUBLE_EQ(model_dimension_v4(), d);
    // Both tolerances follow from the model dimension: for 400 they are 0.004 for curves and
    // 0.00004 for points.
    EXPECT_DOUBLE_EQ(model_curve_tolerance_v4(), 1e-5 * d);
    EXPECT_DOUBLE_EQ(model_point_tolerance_v4(), 1e-7 * d);
    EXPECT_DOUBLE_EQ(units_factor, u);

    struct Display {
        int32_t element;
        int sho, pic, col, thk, lng;
    };
    // The reader gives the thickness one higher than it was put: 3 comes back as 4. The hidden
    // element had just its show flag patched, so its other values are the ones an element starts
    // with.
    const Display displays[2] = {{shown, 1, 1, 7, 4, 3}, {hidden, 0, 1, 0, 2, 1}};
    const int model = 1;
    for (const Display& e : displays) {
        // No expected value is -1, so an output that cirvis leaves unset fails its check.
        int sho = -1, pic = -1, col = -1, blnk = -1, thk = -1, lng = -1, ier = -1;
        cirvis(&model, &e.element, &sho, &pic, &col, &blnk, &thk, &lng, &ier);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(sho, e.sho) << e.element;
        EXPECT_EQ(pic, e.pic) << e.element;
        EXPECT_EQ(col, e.col) << e.element;
        EXPECT_EQ(thk, e.thk) << e.element;
        EXPECT_EQ(lng, e.lng) << e.element;
    }
}

// What the reader makes of a model: its masters, free pointers, dimension
// and the entities read into a block.
struct Read_Back {
    int heads[9] = {};
    int data_free = 0, index_free = 0;
    double dimension = 0;
    int entities = 0;
    // Stays -1 when the model cannot be opened. Two failed reads compare equal, so a caller has to
    // check the status of one of them as well.
    int status = -1;
    bool operator==(const Read_Back& o) const
    {
        return std::equal(heads, heads + 9, o.heads) && data_free == o.data_free &&
               index_free == o.index_free && dimension == o.dimension && entities == o.entities &&
               status == o.status;
    }
};

Read_Back read_back(const std::string& path)
{
    Read_Back r;
    char title[81] = {};
    if (open_cat_model(title, path.c_str(), 0, 1) != 0) return r;
    for (int k = 0; k < 9; ++k) r.heads[k] = get_ira_head_v4(k);
    get_data_free_pointer_v4(&r.data_free);
    get_index_free_pointer_v4(&r.index_free);
    r.dimension = model_dimension_v4();
    GCO_Block block{};
    r.status = get_cat_gco(&block);
    // The count is copied out before the block is freed, and the block is freed while the model is
    // still open.
    r.entities = block.num_ents;
    free_gco_block(&block);
    close_cat_model(0);
    return r;
}

TEST_P(ReaderRoundTrip, ModelsWrittenWithAStartPartReadBackAsTheStartPartDoes)
{
    const bool mvs = GetParam();
    mainframe_model = mvs;
    const std::string first = dir + "/first.model", second = dir + "/second.model";
    model_path = first;
    ASSERT_EQ(open_model(), 0);
    ASSERT_EQ(close_model(), 0);
    // The first model, written without a start part, now serves as the start part of the second.
    // Reading both back must give the same masters, free pointers, dimension and number of
    // entities.
    ASSERT_EQ(read_start_part(first.c_str()), START_PART_OK);
    model_path = second;
    ASSERT_EQ(open_model(), 0);
    ASSERT_EQ(close_model(), 0);
    close_start_part();
    const Read_Back a = read_back(first), b = read_back(second);
    EXPECT_EQ(a.status, 0);
    EXPECT_TRUE(a == b);

    // A start part with drafts, views, sets and a standard.
    Crafted_Start_Part s;
    s.flavour = mvs ? CATIA4_MAINFRAME : CATIA4_WORKSTATION;
    add_crafted_masters(s);
    const uint32_t view = s.add(30, 0, {{1, catia4_text("*VU 2   ", s.flavour)}}, {}, 2);
    s.ring({s.ira[3], s.ira[4], view});
    // An extra pointer carries a tag in its top byte and the Index address in the lower 24 bits.
    // The view is added first because its address is needed here.
    const uint32_t set =
        s.add(98, 1, {{1, catia4_text("SET2    ", s.flavour)}}, {0x01000000 | view});
    s.ring({s.ira[5], set});
    const uint32_t standard = s.add(0, 30, {{1, Bytes(8, 'S')}}, {s.ira[5], s.ira[2]});
    const uint32_t member = s.add(9, 0, {{1, Bytes(8, 'M')}}, {set});
    s.ring({standard, member});
    // Word 11 of the set master's entry is its second extra pointer, the way into the standards
    // ring. Without it the standard and its member could not be reached from the masters.
    s.set_word(s.ira[5], 11, 0x7A000000 | standard);
    const std::string crafted = dir + "/crafted.model", third = dir + "/third.model";
    catia4_write_file(crafted, s.file());
    ASSERT_EQ(read_start_part(crafted.c_str()), START_PART_OK);
    model_path = third;
    catia_write_settings.drafting_mode = 1;
    ASSERT_EQ(open_model(), 0);
    ASSERT_EQ(close_model(), 0);
    close_start_part();
    const Read_Back c = read_back(third);
    EXPECT_EQ(c.status, 0);
    // The same addresses as in a model written without a start part: the added view, set and
    // standard must not move the masters.
    const int entries[9] = {1, 6, 11, 17, 22, 28, 34, 39, 44};
    for (int k = 0; k < 9; ++k) EXPECT_EQ(c.heads[k] + 1, entries[k]) << k;
    EXPECT_EQ(run_status.read_status, 0);
}

INSTANTIATE_TEST_SUITE_P(Flavours, ReaderRoundTrip, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // The returned text becomes part of the test's name, so it has to be
                             // unique and made of letters, digits or underscores.
                             return info.param ? std::string("Mainframe")
                                               : std::string("Workstation");
                         });

} // namespace
