// The extrude feature as data as a history reader asks it: its section, direction object,
// limits, offsets and taper as its fixture gave them (a text given none answered null), the
// faces it made answered by UF_MODL_ask_feat_faces, and the fixture's refusals.
#include "tests/platform/nx/form_reading/nx_form_reading_fixture.h"

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_sweep_reading.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using nx_form_test::cube_face;
using nx_form_test::items_of;

// The struct's text fields are char*, so a literal has to lose its const to be put in one. Writing
// through the result is undefined, so it may go only to calls that read it.
char* text(const char* t)
{
    return const_cast<char*>(t);
}

// Takes ownership of a text the query handed out: the copy is made before UF_free, and t must not
// be used afterwards. Null becomes nullopt while "" becomes an optional holding an empty string,
// so the tests can tell a text not given from an empty one.
std::optional<std::string> taken(char* t)
{
    std::optional<std::string> out;
    if (t != nullptr) out = t;
    UF_free(t);
    return out;
}

// What UF_MODL_mswp_ask_extrude answered, its texts given back.
struct Asked_Extrude {
    int status = -1;
    // The constructor frees the texts, so the text pointers in here dangle afterwards. Read texts
    // instead; the tags, types and flags stay usable.
    UF_MODL_mswp_extrude_s data;
    std::optional<std::string> texts[5];

    // The texts are taken whatever the status, so a refusing query must leave each pointer null or
    // allocated.
    explicit Asked_Extrude(tag_t feature)
    {
        status = UF_MODL_mswp_ask_extrude(feature, &data);
        // This order fixes the indexes the tests use: 0 start limit, 1 end limit, 2 start offset,
        // 3 end offset, 4 taper angle.
        char* all[5] = {data.start_limit.value, data.end_limit.value, data.start_offset,
                        data.end_offset, data.taper_angle};
        for (int k = 0; k < 5; ++k) texts[k] = taken(all[k]);
    }
};

class NxExtrudeData : public nx_form_test::Form_Reading_Test {
protected:
    // A fatal assertion in here keeps the test body from running, so the tests may rely on both
    // tags having been made.
    void SetUp() override
    {
        Form_Reading_Test::SetUp();
        const double z[3] = {0, 0, 1};
        ASSERT_EQ(nx_create_direction(z, &direction_), 0);
        Nx_Section_Spec spec;
        ASSERT_EQ(nx_create_section(&spec, &section_), 0);
        // The feature starts with no extrude data; each test sets it itself, which lets the first
        // one see the state before.
        extrude_ = data_feature(NX_FEATURE_EXTRUDE, {}, {});
        data_.section = section_;
        data_.direction = direction_;
        // The texts given all differ, so two fields mixed up on the way in or out would show.
        data_.start_limit = {NX_EXTRUDE_LIMIT_VALUE, text("10")};
        // This limit carries a type but no text, the case that has to come back as null.
        data_.end_limit = {NX_EXTRUDE_LIMIT_UNTIL_SELECTED, nullptr};
        data_.offset_flag = 1;
        data_.start_offset = text("o1=2");
        data_.end_offset = text("3");
        data_.taper_type = NX_EXTRUDE_TAPER_FROM_START;
        data_.taper_angle = text("5");
    }

    // Copies the tags out of the list before deleting it, so the caller owns nothing of NX's. The
    // check is an EXPECT because a gtest ASSERT cannot be used in a function that returns a value.
    std::vector<tag_t> feat_faces(tag_t feature)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_ask_feat_faces(feature, &list), 0);
        std::vector<tag_t> out = items_of(list);
        UF_MODL_delete_list(&list);
        return out;
    }

    tag_t direction_ = NULL_TAG, section_ = NULL_TAG, extrude_ = NULL_TAG;
    // Its texts point at string literals, so copying the struct copies pointers that stay valid
    // for the whole run.
    UF_MODL_mswp_extrude_s data_;
};

// The data come back as given, each text new and the one given none null; the faces it made
// are its faces, the cube's other faces not; set again, both are replaced.
TEST_F(NxExtrudeData, DataAndFacesComeBackAsGiven)
{
    // The arguments are the body, the axis and the coordinate on it: axis 2 at 100 is the top, at
    // 0 the bottom.
    const tag_t top = cube_face(block_, 2, 100), bottom = cube_face(block_, 2, 0);
    {
        Asked_Extrude before(extrude_);
        EXPECT_EQ(before.status, NX_status_not_found);
        EXPECT_EQ(before.data.section, NULL_TAG);
    }
    EXPECT_TRUE(feat_faces(extrude_).empty());
    // Counted before the set, so the comparison further down covers both the set and the query,
    // whose texts are freed by then.
    const std::size_t allocated = nx_allocated_count();
    ASSERT_EQ(nx_set_extrude_data(extrude_, &data_, &top, 1), 0);
    {
        Asked_Extrude asked(extrude_);
        ASSERT_EQ(asked.status, 0);
        EXPECT_EQ(asked.data.section, section_);
        EXPECT_EQ(asked.data.direction, direction_);
        EXPECT_EQ(asked.data.start_limit.limit_type, NX_EXTRUDE_LIMIT_VALUE);
        EXPECT_EQ(asked.data.end_limit.limit_type, NX_EXTRUDE_LIMIT_UNTIL_SELECTED);
        EXPECT_EQ(asked.data.offset_flag, 1);
        EXPECT_EQ(asked.data.taper_type, NX_EXTRUDE_TAPER_FROM_START);
        EXPECT_EQ(asked.texts[0], "10");
        EXPECT_EQ(asked.texts[1], std::nullopt);
        EXPECT_EQ(asked.texts[2], "o1=2");
        EXPECT_EQ(asked.texts[3], "3");
        EXPECT_EQ(asked.texts[4], "5");
    }
    EXPECT_EQ(nx_allocated_count(), allocated);
    EXPECT_EQ(feat_faces(extrude_), std::vector<tag_t>{top});
    const tag_t two[] = {bottom, top};
    // Apart from the two limit texts this stays at its defaults. The null section and missing
    // taper text read back below show that a second set replaces the data and does not merge into
    // it.
    UF_MODL_mswp_extrude_s plain;
    plain.start_limit.value = text("0");
    plain.end_limit.value = text("");
    ASSERT_EQ(nx_set_extrude_data(extrude_, &plain, two, 2), 0);
    Asked_Extrude again(extrude_);
    ASSERT_EQ(again.status, 0);
    EXPECT_EQ(again.data.section, NULL_TAG);
    EXPECT_EQ(again.texts[0], "0");
    EXPECT_EQ(again.texts[1], "");
    EXPECT_EQ(again.texts[4], std::nullopt);
    // In the body's order, not the order given.
    std::vector<tag_t> faces = feat_faces(extrude_);
    // Both lists are sorted by tag, so the comparison does not depend on the order of the faces.
    std::sort(faces.begin(), faces.end());
    std::vector<tag_t> want = {top, bottom};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(faces, want);
}

// Each bad datum refuses the data with its status and leaves what the feature had.
TEST_F(NxExtrudeData, BadDataAreRefusedAndChangeNothing)
{
    const tag_t top = cube_face(block_, 2, 100);
    // Good data go in first, so there is something a refusal could wrongly overwrite.
    ASSERT_EQ(nx_set_extrude_data(extrude_, &data_, &top, 1), 0);
    // One character over the limit; longest is exactly at it, so the bound is tested from both
    // sides.
    const std::string too_long(NX_EXPRESSION_TEXT_MAX + 1, '1');
    const std::string longest(NX_EXPRESSION_TEXT_MAX, '1');
    tag_t other_body_face = NULL_TAG;
    {
        const tag_t other = cube();
        other_body_face = cube_face(other, 2, 100);
    }
    const tag_t block_edge = nx_form_test::x_edge(block_, 0, 0);
    struct Case {
        const char* name;
        // A lambda without captures converts to this plain function pointer, so the line's tag and
        // the long text are passed as arguments.
        void (*change)(UF_MODL_mswp_extrude_s&, tag_t, const std::string&);
        // NULL_TAG means the case passes no face at all.
        tag_t face;
        int status;
    };
    // Each case spoils one thing and leaves the rest valid, so the status can come only from that.
    const Case cases[] = {
        {"a line as section",
         [](UF_MODL_mswp_extrude_s& d, tag_t t, const std::string&) { d.section = t; }, NULL_TAG,
         NX_status_wrong_type},
        {"a section as direction",
         [](UF_MODL_mswp_extrude_s& d, tag_t, const std::string&) { d.direction = d.section; },
         NULL_TAG, NX_status_wrong_type},
        {"a limit type beyond ours",
         [](UF_MODL_mswp_extrude_s& d, tag_t, const std::string&) {
             d.end_limit.limit_type = NX_EXTRUDE_LIMIT_TYPE_MAX + 1;
         },
         NULL_TAG, NX_status_bad_value},
        {"a taper type below 0",
         [](UF_MODL_mswp_extrude_s& d, tag_t, const std::string&) { d.taper_type = -1; }, NULL_TAG,
         NX_status_bad_value},
        {"an offset flag of 2",
         [](UF_MODL_mswp_extrude_s& d, tag_t, const std::string&) { d.offset_flag = 2; }, NULL_TAG,
         NX_status_bad_value},
        {"a text longer than NX's buffer",
         [](UF_MODL_mswp_extrude_s& d, tag_t, const std::string& s) {
             // Borrows the characters of too_long, which outlives the loop.
             d.taper_angle = const_cast<char*>(s.c_str());
         },
         NULL_TAG, NX_status_bad_value},
        {"a face of another body", [](UF_MODL_mswp_extrude_s&, tag_t, const std::string&) {},
         other_body_face, NX_status_wrong_type},
        {"an edge as face", [](UF_MODL_mswp_extrude_s&, tag_t, const std::string&) {}, block_edge,
         NX_status_wrong_type},
    };
    const tag_t a_line = [] {
        UF_CURVE_line_s l{{0, 0, 0}, {1, 0, 0}};
        tag_t t = NULL_TAG;
        UF_CURVE_create_line(&l, &t);
        return t;
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so one case's change does not reach the next.
        UF_MODL_mswp_extrude_s d = data_;
        c.change(d, a_line, too_long);
        const tag_t faces[] = {c.face};
        // The array has one element either way; a count of 0 keeps a NULL_TAG in it from being
        // read as a face.
        EXPECT_EQ(nx_set_extrude_data(extrude_, &d, faces, c.face == NULL_TAG ? 0 : 1), c.status);
    }
    // The same face twice is refused as a bad value, though once it was accepted above.
    const tag_t twice[] = {top, top};
    EXPECT_EQ(nx_set_extrude_data(extrude_, &data_, twice, 2), NX_status_bad_value);
    EXPECT_EQ(nx_set_extrude_data(extrude_, &data_, nullptr, 1), NX_status_bad_value);
    // No faces are passed here, so the refusal comes from the feature's kind, as it does for the
    // hole below.
    EXPECT_EQ(nx_set_extrude_data(block_feature_, &data_, nullptr, 0), NX_status_wrong_type);
    const tag_t hole = data_feature(NX_FEATURE_SIMPLE_HOLE, {}, {});
    EXPECT_EQ(nx_set_extrude_data(hole, &data_, nullptr, 0), NX_status_wrong_type);
    UF_MODL_mswp_extrude_s asked_hole;
    EXPECT_EQ(UF_MODL_mswp_ask_extrude(hole, &asked_hole), NX_status_wrong_type);
    // Nothing changed: the first data and face stand.
    Asked_Extrude asked(extrude_);
    ASSERT_EQ(asked.status, 0);
    EXPECT_EQ(asked.texts[4], "5");
    EXPECT_EQ(feat_faces(extrude_), std::vector<tag_t>{top});
    // The longest text the buffer holds is taken whole.
    UF_MODL_mswp_extrude_s d;
    // Only the taper text is set and no face is given, so the section may be null and the face
    // list empty in accepted data.
    d.taper_angle = const_cast<char*>(longest.c_str());
    ASSERT_EQ(nx_set_extrude_data(extrude_, &d, nullptr, 0), 0);
    EXPECT_EQ(Asked_Extrude(extrude_).texts[4], longest);
}

} // namespace
