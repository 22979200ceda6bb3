// Layer filters: the bits built from the flags, the record and entry
// layout, the copy into a view and the model write's skipped form.
#include "catia4/write/drafting/drafting_codes.h"
#include "catia4/write/drafting/layer_filter.h"
#include "tests/catia4/write/drafting/drafting_test_support.h"

namespace {

using namespace drafting_test;

// Writes layer filters into an open model and checks the stored bytes, then copies a filter's bits
// into a view. Each test opens a model first, since the filter, view and copy calls all work on
// the shared catia_output_model. A filter keeps one bit per layer in the last 32 bytes of its
// record, and the helper builds a filter whose layers all share one flag. A view's record ends in
// 32 such bytes too, and these are what the copy replaces.
class LayerFilter : public DraftingTest {
protected:
    int32_t filter(const std::string& name, int flag_value, int* status)
    {
        int flags[CATIA_FILTER_LAYERS];
        for (int& f : flags) f = flag_value;
        const int length = static_cast<int>(name.size());
        int32_t element = 0;
        create_layer_filter_catia(0, &length, name.c_str(), flags, &element, status);
        return element;
    }
};

TEST_F(LayerFilter, TheBitsAreZeroForShownLayersAndLayer255IsAlwaysShown)
{
    open();
    struct Case {
        int flag;
        std::vector<unsigned char> bits;
    } cases[] = {{1, Bytes(32, 0)}, {0, Bytes(32, 0xFF)}};
    // Layer 255 is the lowest bit of the last byte and stays clear even when its flag is 0, so
    // 0xFF becomes 0xFE there.
    cases[1].bits[31] = 0xFE;
    for (const Case& c : cases) {
        int status = -1;
        const int32_t f = filter("f_0123456789", c.flag, &status);
        ASSERT_EQ(status, 0);
        const Bytes r = record_at(f);
        // The 12-character name is padded to 16 bytes, so the bits start at 24 + 16 + 8 = 48 and
        // end at 80.
        ASSERT_EQ(r.size(), 80u); // A = 2
        EXPECT_EQ(be32(r, 20), 3u);
        EXPECT_EQ(text(r, 24, 16), "f_0123456789    ");
        EXPECT_EQ(be16(r, 42), CATIA_SUB_VALUES);
        EXPECT_EQ(Bytes(r.begin() + 48, r.end()), c.bits);
        EXPECT_EQ(r[8], 128);
        EXPECT_EQ(r[9], 1);
    }
}

TEST_F(LayerFilter, OneLayerHiddenClearsItsBitHighBitFirst)
{
    open();
    int flags[CATIA_FILTER_LAYERS];
    for (int& f : flags) f = 1;
    flags[9] = 0; // byte 1, second bit from the top
    const int length = 4;
    int32_t element = 0;
    int status = -1;
    create_layer_filter_catia(0, &length, "f_AB", flags, &element, &status);
    ASSERT_EQ(status, 0);
    const Bytes r = record_at(element);
    // A 4-character name takes 8 bytes, so here the bits start at 40. Index 9 gives byte 9 / 8 = 1
    // and bit 9 % 8 = 1, and 0x80 >> 1 = 0x40: a set bit means hidden.
    EXPECT_EQ(r[40 + 1], 0x40);
    EXPECT_EQ(r[40], 0);
}

TEST_F(LayerFilter, TheEntryRecordsNoPlaneWhateverViewIsCurrent)
{
    open();
    const Made v = new_view();
    // With no view current, the zero plane expected in the entry below would prove nothing.
    ASSERT_GT(catia_output_model.current_view_number, 1);
    int status = -1;
    const int32_t f = filter("f_X", 1, &status);
    const Bytes e = entry_of(f);
    ASSERT_EQ(e.size(), 40u);
    EXPECT_EQ(e[4], CATIA_TYPE_LAYER_FILTER);
    EXPECT_EQ(be16(e, 6), 0);
    EXPECT_EQ(e[12], 103);
    EXPECT_EQ(e[14], 2);
    EXPECT_EQ(e[16], 1);
    EXPECT_EQ(be16(e, 18), 9);
    EXPECT_EQ(be32(e, 20), uint32_t(f));
    const std::vector<int32_t> root = list_entries(CATIA_LIST_ROOT);
    EXPECT_EQ(root.back(), int32_t(be32(e, 36)));
    (void)v;
}

TEST_F(LayerFilter, ApplyingCopiesTheBitsIntoTheViewAndTheSkippedFormDoesNothing)
{
    open();
    const Made v = new_view();
    int status = -1;
    const int32_t f = filter("f_X", 0, &status);
    const size_t bits = record_at(v.view).size() - 32;
    apply_layer_filter_catia(1, f, v.view);
    const Bytes untouched = record_at(v.view);
    EXPECT_EQ(Bytes(untouched.begin() + long(bits), untouched.end()), Bytes(32, 0xFF));
    int mode = 1;
    apply_layer_filter_catia(0, &f, &mode, &v.view, &status);
    EXPECT_EQ(status, 0);
    // A copy of this filter would have turned the last byte into 0xFE, so 0xFF shows that mode 1
    // wrote nothing.
    EXPECT_EQ(record_at(v.view)[bits + 31], 0xFF);
    mode = 0;
    apply_layer_filter_catia(0, &f, &mode, &v.view, &status);
    ASSERT_EQ(status, 0);
    const Bytes after = record_at(v.view);
    Bytes want(32, 0xFF);
    want[31] = 0xFE;
    EXPECT_EQ(Bytes(after.begin() + long(bits), after.end()), want);
}

TEST_F(LayerFilter, CopyStatusesNameTheRecordThatCannotBeRead)
{
    open();
    const Made v = new_view();
    int status = -1;
    const int32_t f = filter("f_X", 1, &status);
    const int32_t beyond = catia_output_model.t3_counter + 100;
    struct Case {
        int32_t source, target;
        // An unreadable source gives 901 and an unreadable target 904. Filter and view records are
        // accepted on either side.
        int status;
    } cases[] = {{beyond, v.view, 901}, {f, beyond, 904}, {v.view, f, 0}, {f, v.view, 0}};
    for (const Case& c : cases) {
        copy_layer_filter_catia(c.source, 0, c.target, &status);
        EXPECT_EQ(status, c.status) << c.source << " " << c.target;
    }
}

} // namespace
