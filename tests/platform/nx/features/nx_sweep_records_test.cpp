// The part file's records of trimmed, tapered and thin-walled sweeps and of thickened sheets:
// saved, reopened in another process as made, and damaged ones refusing the file with a reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/features/nx_face_lookup.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

// The properties come back in metres, so the factor 1e9 turns cubic metres into mm3: a cube of
// side 100 reads 0.001 and returns 1e6. A failed query gives -1, which no solid's volume equals.
double volume(tag_t body)
{
    double props[NX_MASS_PROPS_COUNT] = {};
    const double accuracy[1] = {0.999};
    if (UF_MODL_ask_mass_props_3d(&body, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0,
                                  NX_MASS_ACCURACY_RELATIVE, accuracy, props, nullptr) != 0)
        return -1;
    return props[NX_MASS_VOLUME] * 1e9;
}

// The lines of the text that start with the word.
std::string lines_of(const std::string& text, const std::string& word)
{
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line))
        if (line.rfind(word + " ", 0) == 0) out += line + "\n";
    return out;
}

// Each feature: kind, name, sign, input count and its body's volume (mm3, to 0.1); then the
// feature_model records of the part saved again (beside the file named in `beside`).
std::string describe_saved(tag_t part, const std::string& beside)
{
    std::ostringstream out;
    // The cycle continues from the tag it is handed, so it must start at NULL_TAG; it hands
    // NULL_TAG back after the last feature.
    tag_t f = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_feature_type, &f) == 0 && f != NULL_TAG) {
        char* kind = nullptr;
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        // The sign starts at -1 so that a failed query prints as -1 and not as the 0 of a feature
        // made with UF_NULLSIGN.
        UF_FEATURE_SIGN sign = -1;
        int inputs = 0;
        tag_t *in = nullptr, body = NULL_TAG;
        nx_feature_kind(f, &kind);
        UF_OBJ_ask_name(f, name);
        nx_feature_sign(f, &sign);
        nx_feature_inputs(f, &inputs, &in);
        UF_MODL_ask_feat_body(f, &body);
        char v[64];
        // One decimal hides the last digits of the computed volume, so descriptions from two
        // processes can be compared as plain text. A feature with no body prints 0.0 without a
        // query.
        std::snprintf(v, sizeof v, "%.1f", body == NULL_TAG ? 0.0 : volume(body));
        out << (kind == nullptr ? "?" : kind) << " " << name << " sign " << sign << " inputs "
            << inputs << " volume " << v << "\n";
        // The kind and the array of inputs were allocated by the queries and must be released for
        // each feature; the name sits in a local buffer.
        UF_free(kind);
        UF_free(in);
    }
    const std::string again = beside + ".again.prt";
    // UF_PART_save_as takes no part tag and writes the work part, so `part` has to be the work
    // part for the records to belong to the features listed above.
    EXPECT_EQ(UF_PART_save_as(again.c_str()), 0);
    return out.str() + lines_of(quillon_test::read_all(again), "feature_model");
}

std::string describe(tag_t part)
{
    // The child finds the path of its output in the environment and saves its copy next to it,
    // which keeps that copy apart from the parent's file.
    const char* out = std::getenv(nx_test::CHILD_OUT_VARIABLE);
    return describe_saved(part, out == nullptr ? "child" : out);
}

class NxSweepRecords : public Nx_Test {
protected:
    // A failed creation is reported with EXPECT, since gtest's ASSERT macros cannot be used in a
    // function that returns a value; the caller then gets NULL_TAG.
    static tag_t line(double x0, double y0, double z0, double x1, double y1, double z1)
    {
        UF_CURVE_line_s l;
        l.start_point[0] = x0, l.start_point[1] = y0, l.start_point[2] = z0;
        l.end_point[0] = x1, l.end_point[1] = y1, l.end_point[2] = z1;
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
        return t;
    }

    // The four lines run head to tail, anticlockwise from (x, y), and the last ends where the
    // first starts, so the loop is closed. The list passes to sweep(), which deletes it.
    static uf_list_p_t square(double x, double y, double z, double side)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_create_list(&list), 0);
        UF_MODL_put_list_item(list, line(x, y, z, x + side, y, z));
        UF_MODL_put_list_item(list, line(x + side, y, z, x + side, y + side, z));
        UF_MODL_put_list_item(list, line(x + side, y + side, z, x, y + side, z));
        UF_MODL_put_list_item(list, line(x, y + side, z, x, y, z));
        return list;
    }

    static tag_t face_at_z(tag_t body, double z) { return nx_test::face_at_z(body, z); }

    // Extrudes the profile along +z between the limits 0 and 10. It uses up the list, deleting it
    // whether the call succeeds or fails, so a caller must not touch the list afterwards. An
    // offset of "0" asks for no wall.
    static int sweep(uf_list_p_t profile, UF_MODL_SWEEP_TRIM_object_s* trim, const char* taper,
                     const char* offset, int sign, tag_t* feature)
    {
        char* limits[2] = {const_cast<char*>("0"), const_cast<char*>("10")};
        char* offsets[2] = {const_cast<char*>("0"), const_cast<char*>(offset)};
        double region[3] = {0, 0, 0}, up[3] = {0, 0, 1};
        tag_t* made = nullptr;
        int count = 0;
        const int status = UF_MODL_create_extrusion(profile, trim, const_cast<char*>(taper), limits,
                                                    offsets, region, 0, 1, up, sign, &made, &count);
        *feature = count > 0 ? made[0] : NULL_TAG;
        UF_free(made);
        UF_MODL_delete_list(&profile);
        return status;
    }

    // A cube 100 with a tapered hole between its top and bottom; a thin-walled extrusion
    // beside it; a sheet thickened.
    void make_sweeps()
    {
        // The block has to stay the first feature made, because the damage test takes the first
        // feature_model line of the file for the block's.
        double corner[3] = {0, 0, 0};
        // The first text creates the expression `side`, and the other two refer to it, so it must
        // come first.
        char* lengths[3] = {const_cast<char*>("side=100"), const_cast<char*>("side"),
                            const_cast<char*>("side")};
        tag_t block = NULL_TAG, body = NULL_TAG, f = NULL_TAG;
        ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &block), 0);
        ASSERT_EQ(UF_MODL_ask_feat_body(block, &body), 0);
        // The hole runs through the full height of 100 between these two faces, not just to the
        // limit of 10 that sweep() passes.
        tag_t faces[2] = {face_at_z(body, 100), face_at_z(body, 0)};
        UF_MODL_SWEEP_TRIM_object_s trim;
        trim.trim_objects = faces;
        trim.trim_count = 2;
        trim.trim_option = NX_SWEEP_TRIM_BETWEEN_FACES;
        ASSERT_EQ(sweep(square(45, 45, 0, 10), &trim, "taper=1", "0", UF_NEGATIVE, &f), 0);
        // The hole narrows from 10 at the bottom by 2 tan 1 degree a unit of height.
        const double top = 10 - 200 * std::tan(std::atan(1.0) / 45);
        // The hole is a frustum of height 100. atan(1) / 45 is one degree in radians, so `top` is
        // about 6.509, the hole about 6915 and what is left of the cube about 993085.
        EXPECT_NEAR(volume(body), 1e6 - 100 / 3.0 * (100 + top * top + 10 * top), 0.5);
        ASSERT_EQ(sweep(square(200, 0, 0, 10), nullptr, "0", "wall=2", UF_NULLSIGN, &f), 0);
        uf_list_p_t open = nullptr;
        ASSERT_EQ(UF_MODL_create_list(&open), 0);
        UF_MODL_put_list_item(open, line(300, 0, 0, 310, 0, 0));
        ASSERT_EQ(sweep(open, nullptr, "0", "0", UF_NULLSIGN, &f), 0);
        tag_t sheet = NULL_TAG;
        // `f` still names the open profile's extrusion here, a sheet of 10 by 10; the thickening
        // below then overwrites it with its own feature.
        ASSERT_EQ(UF_MODL_ask_feat_body(f, &sheet), 0);
        ASSERT_EQ(UF_MODL_create_thicken_sheet(sheet, const_cast<char*>("1"),
                                               const_cast<char*>("0.5"), UF_NULLSIGN, &f),
                  0);
    }

    std::string saved_text()
    {
        const tag_t part = new_part("sweeps.prt");
        make_sweeps();
        // Saving and closing first means that the tests load the text with the part no longer
        // open.
        EXPECT_EQ(UF_PART_save(), 0);
        EXPECT_EQ(UF_PART_close(part, 1, 1), 0);
        return quillon_test::read_all(path("sweeps.prt"));
    }
};

TEST(NxSweepRecordsChild, DescribesThePartItIsGiven)
{
    // The parent test passes this suite's name to reopened_in_child, so the two must be renamed
    // together.
    nx_test::describe_in_child("NxSweepRecords", describe);
}

TEST_F(NxSweepRecords, SweepsReopenInAnotherProcessWithTheirTrimsAndParameters)
{
    const tag_t part = new_part("sweeps.prt");
    make_sweeps();
    // Taken while the part is still open. It also writes parent.again.prt, the copy that the child
    // is given below.
    const std::string expected = describe_saved(part, path("parent"));
    // The hole takes over the subtraction: the extrusion's body is the cube's.
    EXPECT_NE(expected.find(" sign 2 inputs 5 volume"), std::string::npos) << expected;
    EXPECT_NE(expected.find("trim_faces="), std::string::npos) << expected;
    EXPECT_NE(expected.find("trim_option=2"), std::string::npos) << expected;
    // The texts stand in the order limits, offsets, taper: 0 and 10, then 0 and 0, then taper=1.
    EXPECT_NE(expected.find("texts=\"0\\n10\\n0\\n0\\ntaper=1\""), std::string::npos) << expected;
    EXPECT_NE(expected.find("THICKEN_SHEET"), std::string::npos) << expected;
    // The sheet of 10 by 10 is thickened by 1 and 0.5, so its volume is 100 x 1.5 = 150.
    EXPECT_NE(expected.find("volume 150.0"), std::string::npos) << expected;
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(part, 1, 1), 0);
    // The child's text includes the records it saved once more, so the face labels must survive a
    // load and a second save unchanged.
    EXPECT_EQ(nx_test::reopened_in_child("NxSweepRecordsChild", path("parent.again.prt"),
                                         path("child.txt")),
              expected);
}

TEST_F(NxSweepRecords, DamagedTrimsAndSignsRefuseTheFile)
{
    const std::string good = saved_text();
    const size_t trim_at = good.find("trim_faces=");
    ASSERT_NE(trim_at, std::string::npos) << good;
    // Steps back to the start of the line that holds the trim, so that a case can change this
    // record alone.
    const size_t at = good.rfind('\n', trim_at) + 1;
    const size_t end = good.find('\n', at);
    const std::string record = good.substr(at, end - at);
    // 11 is the length of "trim_faces=". The labels run up to the next space; with "6,5" `first`
    // is "6", and the face-twice case writes "6,6".
    const size_t labels_at = record.find("trim_faces=") + 11;
    const std::string labels = record.substr(labels_at, record.find(' ', labels_at) - labels_at);
    const std::string first = labels.substr(0, labels.find(','));
    // Finds the feature by its kind, then the first feature_model line after it, which relies on a
    // feature being written before its model.
    const size_t thicken_at = good.find("feature_model of=@", good.find("kind=\"THICKEN_SHEET\""));
    const size_t block_at = good.find("feature_model ");
    struct Case {
        const char* what;
        size_t line_at; // the record changed
        std::string from, to;
        std::string reason;
    };
    const Case cases[] = {
        {"option 7", at, "trim_option=2", "trim_option=7", "bad trim option"},
        {"option 1, two faces", at, "trim_option=2", "trim_option=1",
         "the trim option differs from the trim face count"},
        {"a face twice", at, labels, first + "," + first, "a trim face twice"},
        {"a label of 0", at, labels, "0," + first, "bad trim face label"},
        {"a sign with no faces", at, " trim_faces=" + labels + " trim_option=2", "",
         "a feature sign without a body to combine with"},
        {"faces on a block", block_at,
         "edges=", "trim_faces=1 edges=", "trim faces without one trim body"},
        {"a thickened sheet's sign", thicken_at, "sign=0", "sign=1",
         "a feature sign without a body to combine with"},
    };
    for (const Case& c : cases) {
        // The edit stays within one line, so the lines before it keep their numbers and the
        // expected number can be counted in the good text.
        const size_t line_end = good.find('\n', c.line_at);
        std::string r = good.substr(c.line_at, line_end - c.line_at);
        const size_t p = r.find(c.from);
        ASSERT_NE(p, std::string::npos) << c.what << ": " << r;
        r.replace(p, c.from.size(), c.to);
        const std::string text = good.substr(0, c.line_at) + r + good.substr(line_end);
        const int line =
            static_cast<int>(std::count(good.begin(), good.begin() + c.line_at, '\n')) + 1;
        // Starts at a tag other than NULL_TAG, so the check below proves that a refused load
        // clears it.
        tag_t part = 7;
        std::string message;
        EXPECT_EQ(nx_load_part_text(text.data(), text.size(), "bad.prt", &part, &message),
                  NX_status_file_damaged)
            << c.what;
        EXPECT_EQ(part, NULL_TAG) << c.what;
        EXPECT_NE(message.find("bad.prt: line " + std::to_string(line) + ": " + c.reason),
                  std::string::npos)
            << c.what << ": " << message;
    }
    // The unchanged text must still load after the refusals, which ties each refusal to its edit.
    tag_t part = NULL_TAG;
    std::string message;
    EXPECT_EQ(nx_load_part_text(good.data(), good.size(), "good.prt", &part, &message), 0)
        << message;
}

TEST_F(NxSweepRecords, TheSweepFuzzSeedsLoadOrNameTheirFault)
{
    const std::string seeds = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    const std::string text = quillon_test::read_all(seeds + "sweeps.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "sweeps.prt", &part, &message), 0)
        << message;
    // The labels 6,5 are those stored in the seed, so regenerating that file can change this text
    // and the line number expected below.
    EXPECT_NE(describe_saved(part, path("seed")).find("trim_faces=6,5 trim_option=2"),
              std::string::npos);
    // Its damaged twin: the hole's trim names the top face twice.
    const std::string damaged = quillon_test::read_all(seeds + "sweeps_trim_twice.prt");
    tag_t other = 7;
    EXPECT_EQ(nx_load_part_text(damaged.data(), damaged.size(), "twice.prt", &other, &message),
              NX_status_file_damaged);
    EXPECT_EQ(other, NULL_TAG);
    EXPECT_NE(message.find("twice.prt: line 53: a trim face twice"), std::string::npos) << message;
}

} // namespace
