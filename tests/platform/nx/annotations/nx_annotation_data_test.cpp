// Annotation data of notes: one text item per text of a note, its lines the segments, origin and
// angle, cycled until the flag comes back 0; a segment's text by uc5574 (1-based, long lines cut
// at the buffer); masks without texts, refused arguments and stale data blocks; the angle saved
// and reopened, damaged angles refused. Also UF_ATTR_read_value.
#include <cstring>
#include <string>
#include <vector>

#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_attributes.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

const int kTexts[NX_ANN_MASK_SIZE] = {0, 0, 1, 0};

struct Item {
    int cycle = 0;
    int type = 0, form = 0, segments = 0;
    double origin[3] = {0, 0, 0};
    double angle = 0;
    int data[NX_ANN_DATA_SIZE] = {};
};

class Nx_Annotation_Data : public Nx_Test {
protected:
    // A part of a note (id 2) with two texts and a point (id 1).
    tag_t load(const std::string& name, const std::string& extra = "")
    {
        const std::string text =
            "QPRT version=1\n"
            "part file_id=\"ann\" units=1 tolerance=0.01 modified=0 next_id=3 objects=2\n"
            "point id=1 at=0,0,0\n"
            "note id=2\n"
            "note_text of=@2 type=1 font=0 origin=1,2,3 size=2.5 height=3 gap=0.5 "
            "line_spacing=1 aspect=0.5 lines=\"FIRST\\nSECOND LINE\" angle=30\n"
            "note_text of=@2 type=1 font=0 origin=4,5,6 size=2.5 height=3 gap=0.5 "
            "line_spacing=1 aspect=0.5 lines=\"" +
            std::string(NX_ANN_TEXT_MAX + 5, 'x') + "\"\n" + extra;
        tag_t part = NULL_TAG;
        std::string message;
        EXPECT_EQ(nx_load_part_text(text.data(), text.size(), path(name).c_str(), &part, &message),
                  0)
            << message;
        EXPECT_EQ(UF_PART_set_display_part(part), 0);
        return part;
    }

    static tag_t first(tag_t part, int type)
    {
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_OBJ_cycle_objs_in_part(part, type, &t), 0);
        return t;
    }

    // Every item the mask gives, the cycle run to its end.
    static std::vector<Item> items(tag_t object, const int mask[NX_ANN_MASK_SIZE])
    {
        std::vector<Item> out;
        int cycle = 0;
        do {
            Item i;
            EXPECT_EQ(UF_DRF_ask_ann_data(&object, mask, &cycle, i.data, &i.type, &i.form,
                                          &i.segments, i.origin, &i.angle),
                      0);
            i.cycle = cycle;
            if (cycle != 0) out.push_back(i);
        } while (cycle != 0 && out.size() < 10);
        return out;
    }

    static std::string segment(const Item& item, int n, int* status = nullptr,
                               int* length = nullptr)
    {
        char text[NX_ANN_TEXT_BUFSIZE] = "stale";
        int got = -1;
        const int s = uc5574(n, item.data, text, &got);
        if (status != nullptr) *status = s;
        if (s != 0) {
            EXPECT_EQ(got, 0) << "a refused call gives no length";
        }
        if (length != nullptr) *length = got;
        return text;
    }
};

TEST_F(Nx_Annotation_Data, ANoteGivesOneTextItemPerTextWithItsLines)
{
    const tag_t part = load("a.prt");
    const std::vector<Item> got = items(first(part, UF_drafting_entity_type), kTexts);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].cycle, 1);
    EXPECT_EQ(got[0].type, NX_ANN_TYPE_TEXT);
    EXPECT_EQ(got[0].form, NX_ANN_FORM_NOTE_TEXT);
    EXPECT_EQ(got[0].segments, 2);
    EXPECT_EQ(std::vector<double>(got[0].origin, got[0].origin + 3),
              (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(got[0].angle, 30);
    // A note line's length is its drawn width in 64ths of the character width: cell 2.5 x 0.5
    // = 1.25, advance 1.25 + 0.5 x 2.5 = 2.5. "FIRST" ends with T's ink at 4 x 2.5 + 1.25, so
    // 11.25 / 1.25 x 64; "SECOND LINE" with E's at 10 x 2.5 + 1.25, so 26.25 / 1.25 x 64.
    int length = 0;
    EXPECT_EQ(segment(got[0], 1, nullptr, &length), "FIRST");
    EXPECT_EQ(length, 576);
    EXPECT_EQ(segment(got[0], 2, nullptr, &length), "SECOND LINE");
    EXPECT_EQ(length, 1344);
    EXPECT_EQ(got[1].segments, 1);
    EXPECT_EQ(got[1].angle, 0);
    EXPECT_EQ(got[1].origin[2], 6);
    EXPECT_EQ(segment(got[1], 1, nullptr, &length), std::string(NX_ANN_TEXT_MAX, 'x'))
        << "cut at the buffer";
    // The whole line is measured: 137 x's, each 'x' inked over 0.75 of its cell: (136 x 2.5 +
    // 0.75 x 1.25) / 1.25 x 64.
    EXPECT_EQ(length, 17456);
}

TEST_F(Nx_Annotation_Data, ASegmentOutsideTheItemIsABadIndex)
{
    const std::vector<Item> got = items(first(load("a.prt"), UF_drafting_entity_type), kTexts);
    ASSERT_EQ(got.size(), 2u);
    for (int n : {0, 3, -1}) {
        int status = 0;
        EXPECT_EQ(segment(got[0], n, &status), "") << n;
        EXPECT_EQ(status, NX_status_bad_index) << n;
    }
    // A data block that names no item of a note.
    struct {
        int at, value, status;
    } damaged[] = {{0, 0, NX_status_bad_tag},
                   {1, 2, NX_status_bad_value},
                   {1, -1, NX_status_bad_value},
                   {2, NX_ANN_TYPE_LINE, NX_status_bad_value}};
    for (const auto& d : damaged) {
        Item i = got[0];
        i.data[d.at] = d.value;
        int status = 0;
        segment(i, 1, &status);
        EXPECT_EQ(status, d.status) << d.at << "=" << d.value;
    }
}

TEST_F(Nx_Annotation_Data, MasksWithoutTextsGiveNothingAndOthersAreRefused)
{
    tag_t note = first(load("a.prt"), UF_drafting_entity_type);
    const int lines_arrows[NX_ANN_MASK_SIZE] = {1, 1, 0, 1};
    EXPECT_TRUE(items(note, lines_arrows).empty());
    const int all[NX_ANN_MASK_SIZE] = {1, 1, 1, 1};
    EXPECT_EQ(items(note, all).size(), 2u);

    Item i;
    int cycle = 0;
    const int two[NX_ANN_MASK_SIZE] = {0, 0, 2, 0};
    EXPECT_EQ(UF_DRF_ask_ann_data(&note, two, &cycle, i.data, &i.type, &i.form, &i.segments,
                                  i.origin, &i.angle),
              NX_status_bad_value);
    cycle = -1;
    EXPECT_EQ(UF_DRF_ask_ann_data(&note, kTexts, &cycle, i.data, &i.type, &i.form, &i.segments,
                                  i.origin, &i.angle),
              NX_status_bad_value);
    cycle = 0;
    EXPECT_EQ(UF_DRF_ask_ann_data(&note, nullptr, &cycle, i.data, &i.type, &i.form, &i.segments,
                                  i.origin, &i.angle),
              NX_status_null_argument);
    EXPECT_EQ(UF_DRF_ask_ann_data(&note, kTexts, &cycle, i.data, &i.type, &i.form, &i.segments,
                                  i.origin, nullptr),
              NX_status_null_argument);
    tag_t point = first(UF_PART_ask_display_part(), UF_point_type);
    EXPECT_EQ(UF_DRF_ask_ann_data(&point, kTexts, &cycle, i.data, &i.type, &i.form, &i.segments,
                                  i.origin, &i.angle),
              NX_status_wrong_type);
    ASSERT_EQ(UF_OBJ_delete_object(note), 0);
    EXPECT_EQ(UF_DRF_ask_ann_data(&note, kTexts, &cycle, i.data, &i.type, &i.form, &i.segments,
                                  i.origin, &i.angle),
              NX_status_bad_tag);
    char text[NX_ANN_TEXT_BUFSIZE];
    int length = 0;
    EXPECT_EQ(uc5574(1, nullptr, text, &length), NX_status_null_argument);
}

TEST_F(Nx_Annotation_Data, InjectedFailuresAnswerAndCallsAreJournalled)
{
    tag_t note = first(load("a.prt"), UF_drafting_entity_type);
    nx_journal_clear();
    const std::vector<Item> got = items(note, kTexts);
    ASSERT_EQ(got.size(), 2u);
    segment(got[0], 2);
    const std::string journal = nx_journal_text();
    EXPECT_NE(journal.find("UF_DRF_ask_ann_data"), std::string::npos) << journal;
    EXPECT_NE(journal.find("SECOND LINE"), std::string::npos) << journal;

    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_ann_data=ifail:947004@1;uc5574=ifail:947004@1"), 0);
    Item i;
    int cycle = 1;
    EXPECT_EQ(UF_DRF_ask_ann_data(&note, kTexts, &cycle, i.data, &i.type, &i.form, &i.segments,
                                  i.origin, &i.angle),
              947004);
    EXPECT_EQ(cycle, 0) << "a refused call ends the cycle";
    int status = 0;
    segment(got[0], 1, &status);
    EXPECT_EQ(status, 947004);
    nx_clear_faults();
}

TEST_F(Nx_Annotation_Data, TheAngleIsSavedAndReopened)
{
    const tag_t part = load("a.prt");
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close_all(), 0);
    tag_t reopened = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("a.prt").c_str(), &reopened, &status), 0) << nx_last_load_error();
    UF_PART_free_load_status(&status);
    const std::vector<Item> got = items(first(reopened, UF_drafting_entity_type), kTexts);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].angle, 30);
    EXPECT_EQ(got[1].angle, 0);
    EXPECT_EQ(segment(got[0], 2), "SECOND LINE");
    (void)part;
}

TEST_F(Nx_Annotation_Data, ADamagedAngleRefusesTheFile)
{
    for (const char* angle : {"angle=abc", "angle=1,2", "angle=nan", "angle="}) {
        const std::string text =
            "QPRT version=1\n"
            "part file_id=\"ann\" units=1 tolerance=0.01 modified=0 next_id=2 objects=1\n"
            "note id=1\n"
            "note_text of=@1 type=1 font=0 origin=0,0,0 size=1 height=1 gap=0 line_spacing=0 "
            "lines=\"A\" " +
            std::string(angle) + "\n";
        tag_t part = 7;
        std::string message;
        EXPECT_EQ(nx_load_part_text(text.data(), text.size(), "bad.prt", &part, &message),
                  NX_status_file_damaged)
            << angle;
        EXPECT_NE(message.find("bad.prt: line 4: "), std::string::npos) << angle << message;
        EXPECT_EQ(part, NULL_TAG);
    }
}

TEST_F(Nx_Annotation_Data, ReadValueGivesTheFirstAttributeOfTheTitle)
{
    new_part("v.prt");
    const tag_t p = point(0, 0, 0);
    ASSERT_EQ(UF_ATTR_set_string_user_attribute(p, "S", UF_ATTR_NOT_ARRAY, "text", 0), 0);
    ASSERT_EQ(UF_ATTR_set_integer_user_attribute(p, "I", UF_ATTR_NOT_ARRAY, 5, 0), 0);
    ASSERT_EQ(UF_ATTR_set_null_user_attribute(p, "N", UF_ATTR_NOT_ARRAY, 0), 0);
    const size_t allocated = nx_allocated_count();
    struct {
        const char* title;
        int type;
        int expected_type;
    } cases[] = {{"S", UF_ATTR_string, UF_ATTR_string},
                 {"S", NX_ATTR_any, UF_ATTR_string},
                 {"S", UF_ATTR_integer, 0},
                 {"I", NX_ATTR_any, UF_ATTR_integer},
                 {"N", NX_ATTR_any, 0},
                 {"NONE", UF_ATTR_string, 0}};
    for (const auto& c : cases) {
        UF_ATTR_value_t v;
        v.type = 99;
        ASSERT_EQ(UF_ATTR_read_value(p, c.title, c.type, &v), 0) << c.title;
        EXPECT_EQ(v.type, c.expected_type) << c.title << " " << c.type;
        if (v.type == UF_ATTR_string) {
            EXPECT_STREQ(v.value.string, "text");
            UF_free(v.value.string);
        }
        if (v.type == UF_ATTR_integer) {
            EXPECT_EQ(v.value.integer, 5);
        }
    }
    EXPECT_EQ(nx_allocated_count(), allocated) << "every text given back";
    UF_ATTR_value_t v;
    EXPECT_EQ(UF_ATTR_read_value(p, nullptr, UF_ATTR_string, &v), NX_status_null_argument);
    EXPECT_EQ(UF_ATTR_read_value(p, "S", UF_ATTR_string, nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_ATTR_read_value(p, "S", 99, &v), NX_status_bad_value);
    EXPECT_EQ(UF_ATTR_read_value(NULL_TAG, "S", UF_ATTR_string, &v), NX_status_bad_tag);
}

} // namespace
