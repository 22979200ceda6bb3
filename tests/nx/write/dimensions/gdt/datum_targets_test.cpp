/*
 * Checks how datum targets are written along with their datum, how a target's number is read from
 * its label, and how the smart points beneath them are built. Most target tests go through
 * datum_with, which puts the target ids on a new datum feature and writes it; the targets are then
 * read back from the kept feature. The number and smart point tests call their functions directly.
 * Failures are judged from the log and run_status.write_status, since a failed target doesn't fail
 * its datum.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "nx/write/dimensions/gdt/datum_writers.h"
#include "nx/write/dimensions/gdt_writers.h"
#include "tests/nx/write/dimensions/gdt/datum_writer_fixture.h"

using namespace gdt_test;

namespace {

class Datum_Target_Test : public Gdt_Writer_Test {
protected:
    // The datum feature "A" on the top face with the targets, written: its tag.
    tag_t datum_with(std::vector<int> targets, std::string* out = nullptr)
    {
        // The id is kept in the fixture because error messages name the datum by it, and the
        // caller gets only the tag back.
        datum_ = datum_feature({top()}, "A", targets);
        int result = 0;
        const std::string text = messages(
            [&] { result = create_datum_identifier_ug(slots(), block_.num_ents, datum_); });
        if (out != nullptr) *out = text;
        // An EXPECT and not an ASSERT: the fatal form returns without a value and doesn't compile
        // in a method that returns a tag.
        EXPECT_GT(result, 0) << text;
        return static_cast<tag_t>(result);
    }
    // The point a smart point answers.
    static Vec3 point_of(tag_t point)
    {
        double xyz[3] = {0, 0, 0};
        EXPECT_EQ(UF_CURVE_ask_point_data(point, xyz), 0);
        return {xyz[0], xyz[1], xyz[2]};
    }
    int datum_ = -1;
};

// A refused label pairs result -1 with number 0, so the number is checked on failure too.
struct Number_Case {
    const char* label;
    int result;
    int number;
};

// The digits of the label read as one number, at most 19 of them and within int range.
TEST_F(Datum_Target_Test, TheTargetNumberIsTheLabelsDigits)
{
    // Letters are skipped wherever they stand, so A1B2 gives 12, and a label without digits gives
    // 0 as a success. Leading zeros count towards the 19 digits: the last two labels both have the
    // value 7, but the one with 20 digits is refused.
    const Number_Case cases[] = {
        {"A12", 0, 12},
        {"A1B2", 0, 12},
        {"A", 0, 0},
        {"2147483647", 0, INT_MAX},
        {"A2147483648", -1, 0},
        {"A99999999999", -1, 0},
        {"0000000000000000007", 0, 7},   // 19 digits
        {"00000000000000000007", -1, 0}, // 20
    };
    for (const Number_Case& c : cases) {
        SCOPED_TRACE(c.label);
        const int t = datum_target(TARGET_POINT, c.label, {0, 0, 0});
        // No case expects -5, so a function that left the number untouched would be noticed, also
        // where it returns -1.
        int number = -5;
        EXPECT_EQ(datum_target_number(dim(t), &number), c.result);
        EXPECT_EQ(number, c.number);
    }
}

TEST_F(Datum_Target_Test, EveryKindIsMadeOnTheDatum)
{
    // The labels run from A1 to A4 in the order the targets are passed on, which is why the loop
    // below can expect number i + 1 at index i.
    const int point = datum_target(TARGET_POINT, "A1", {1, 2, 10});
    const int line = datum_target(TARGET_LINE, "A2", {0, 0, 10}, {10, 0, 10});
    // The empty braces leave the second point unused; the pair after them holds the two sizes,
    // here 3 and 0.5.
    const int circle = datum_target(TARGET_CIRCLE, "A3", {5, 5, 10}, {}, {3, 0.5});
    const int rectangle = datum_target(TARGET_RECTANGLE, "A4", {4, 6, 10}, {}, {4, 2});
    std::string out;
    const tag_t datum = datum_with({point, line, circle, rectangle}, &out);
    const Feature_Kept k = feature_kept(datum);
    // Fatal on purpose, as the loop below reads four elements of the list.
    ASSERT_EQ(k.targets.size(), 4u) << out;
    EXPECT_EQ(run_status.write_status, 0);
    Nx_Gdt_Target_Data t[4];
    for (int i = 0; i < 4; ++i) {
        t[i] = target_kept(k.targets[i]);
        EXPECT_EQ(t[i].datum, datum);
        EXPECT_EQ(t[i].number, i + 1);
    }
    // The point target: its smart point and location at the point entity.
    EXPECT_EQ(t[0].kind, UF_GDT_DATUM_TARGET_POINT_TYPE);
    const Vec3 p = point_of(t[0].points[0]);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 2);
    EXPECT_EQ(p.z, 10);
    EXPECT_EQ(t[0].location[0], 1);
    EXPECT_EQ(t[0].location[1], 2);
    EXPECT_EQ(t[0].location[2], 10);
    // The smart points are made in the context of the datum face's solid.
    EXPECT_EQ(smart_kept(t[0].points[0]).context, body_);
    EXPECT_EQ(smart_kept(t[0].points[0]).update_option, 3);
    // The line target between its two points.
    EXPECT_EQ(t[1].kind, UF_GDT_DATUM_TARGET_LINE_TYPE);
    EXPECT_EQ(point_of(t[1].points[0]).x, 0);
    EXPECT_EQ(point_of(t[1].points[1]).x, 10);
    // The areas: their two sizes, each with the field 2 after it, the byte 1 and a 0.
    EXPECT_EQ(t[2].kind, UF_GDT_DATUM_TARGET_DIA_TYPE);
    EXPECT_EQ(point_of(t[2].points[0]).y, 5);
    EXPECT_EQ(t[2].sizes[0], 3);
    EXPECT_EQ(t[2].sizes[1], 0.5);
    EXPECT_EQ(t[3].kind, UF_GDT_DATUM_TARGET_RECT_TYPE);
    EXPECT_EQ(point_of(t[3].points[0]).y, 6);
    EXPECT_EQ(t[3].sizes[0], 4);
    EXPECT_EQ(t[3].sizes[1], 2);
    for (int i : {2, 3}) {
        EXPECT_EQ(t[i].size_fields[0], 2);
        EXPECT_EQ(t[i].size_fields[1], 2);
        EXPECT_EQ(t[i].flag, 1);
        EXPECT_EQ(t[i].flag_field, 0);
    }
}

TEST_F(Datum_Target_Test, ATargetThatCannotBeMadeIsSkippedAndTheDatumStands)
{
    // The one target that can be made. It comes first, and the five after it must neither remove
    // it nor stop the datum.
    const int made = datum_target(TARGET_POINT, "A1", {1, 1, 10});
    const int huge = datum_target(TARGET_POINT, "A99999999999", {2, 2, 10});
    const int unsized = datum_target(TARGET_CIRCLE, "A3", {3, 3, 10}, {}, {2, 2});
    // The target was built with two sizes; cutting the count to 1 makes the second one missing for
    // the writer.
    dim(unsized)->nvals = 1;
    const int pointless = datum_target(TARGET_LINE, "A4", {0, 0, 10}, {1, 0, 10});
    // Likewise the line keeps a single point of its two, so the message names point 2.
    dim(pointless)->ndatum = 1;
    const int other = datum_target(TARGET_POINT, "A5", {5, 5, 10});
    dim(other)->sub_type = 5300; // no NX target of this kind: nothing, quietly
    std::string out;
    // The last id belongs to an entity that is no annotation, so its message also names the datum
    // that listed it.
    const tag_t datum = datum_with({made, huge, unsized, pointless, other, solid_}, &out);
    const Feature_Kept k = feature_kept(datum);
    ASSERT_EQ(k.targets.size(), 1u) << out;
    EXPECT_EQ(target_kept(k.targets[0]).number, 1);
    const std::string lines[] = {
        "Error : Datum target gco id " + std::to_string(huge) +
            " has a number of more than 19 digits or beyond 2147483647 - target skipped\n",
        "Error : Datum target gco id " + std::to_string(unsized) +
            " has 1 values, 2 needed - target skipped\n",
        "Error : Datum target gco id " + std::to_string(pointless) +
            " has no point 2 - target skipped\n",
        "Error : Datum target gco id " + std::to_string(solid_) + " of datum " +
            std::to_string(datum_) + " is no annotation - target skipped\n",
    };
    // Exactly one line per bad target, so a message that is repeated is caught as well as one that
    // is absent.
    for (const std::string& line : lines) EXPECT_EQ(occurrences(out, line), 1) << out;
    EXPECT_FALSE(has(out, "gco id " + std::to_string(other))) << out;
    // The datum keeps its tag although the write status is 1: skipped targets are reported but
    // don't undo the datum.
    EXPECT_EQ(slot(datum_).tg_id, static_cast<int>(datum));
    EXPECT_EQ(run_status.write_status, 1);
}

TEST_F(Datum_Target_Test, AFailedTargetCallIsReported)
{
    const int t = datum_target(TARGET_POINT, "A1", {1, 1, 10});
    // Only the target's call fails. The datum itself is still created, and datum_with checks that
    // its tag is positive.
    ASSERT_EQ(nx_inject_faults("UF_GDT_create_target_point=ifail:947004@1"), 0);
    std::string out;
    const tag_t datum = datum_with({t}, &out);
    EXPECT_TRUE(feature_kept(datum).targets.empty());
    EXPECT_TRUE(has(out, "ERROR : calling UF_GDT_create_target_point - ")) << out;
    EXPECT_EQ(run_status.write_status, 1);
}

TEST_F(Datum_Target_Test, ASmartPointTakesItsContextFromTheDatumsFirstEntity)
{
    const int face = top();
    const int d = datum_feature({face}, "A");
    const int p = add(GCO_POINT, create_point(GCO_POINT_XYZ, 1.5, -2.0, 7.25));
    // The two ids have different roles: d supplies the context through its first entity, p the
    // coordinates.
    tag_t point = create_smart_point_ug(slots(), block_.num_ents, d, p);
    ASSERT_NE(point, NULL_TAG);
    const Vec3 at = point_of(point);
    EXPECT_EQ(at.x, 1.5);
    EXPECT_EQ(at.y, -2.0);
    EXPECT_EQ(at.z, 7.25);
    // The point stands on three scalars of its coordinates, all in the solid's context.
    const Nx_Smart_Data made = smart_kept(point);
    EXPECT_EQ(made.context, body_);
    // The update option differs by level: 3 on the point, 0 on the scalars it stands on.
    EXPECT_EQ(made.update_option, 3);
    const double xyz[3] = {1.5, -2.0, 7.25};
    for (int k = 0; k < 3; ++k) {
        const Nx_Smart_Data scalar = smart_kept(made.scalars[k]);
        EXPECT_EQ(scalar.context, body_);
        EXPECT_EQ(scalar.update_option, 0);
        EXPECT_EQ(scalar.values[0], xyz[k]);
    }
    // A face of no solid: the face itself.
    static_cast<GCO_Face*>(slot(face).entity)->solid = -1;
    point = create_smart_point_ug(slots(), block_.num_ents, d, p);
    ASSERT_NE(point, NULL_TAG);
    EXPECT_EQ(smart_kept(point).context, tag_of(face));
}

TEST_F(Datum_Target_Test, ASmartPointNeedsAPointAndItsCalls)
{
    const int d = datum_feature({top()}, "A");
    // An existing entity that is no point gives NULL_TAG and one message.
    std::string out = messages(
        [&] { EXPECT_EQ(create_smart_point_ug(slots(), block_.num_ents, d, solid_), NULL_TAG); });
    EXPECT_EQ(out,
              "Error : Datum target point gco id " + std::to_string(solid_) + " is no point\n");
    const int p = add(GCO_POINT, create_point(GCO_POINT_XYZ, 1.0, 2.0, 3.0));
    // A point needs three scalars, so @2 fails in the middle of them, with one already made. The
    // second fault lets all three succeed and fails the point built on them.
    for (const char* fault : {"UF_SO_create_scalar_double=ifail:947004@2",
                              "UF_SO_create_point_3_scalars=ifail:947004@1"}) {
        SCOPED_TRACE(fault);
        // Removes the fault of the round before, so that each round fails for its own reason.
        nx_clear_faults();
        ASSERT_EQ(nx_inject_faults(fault), 0);
        out = messages(
            [&] { EXPECT_EQ(create_smart_point_ug(slots(), block_.num_ents, d, p), NULL_TAG); });
        // Both faults are reported under the name of the point call, even when it was a scalar
        // that failed. The two spaces before the dash are part of the text.
        EXPECT_TRUE(has(out, "ERROR : calling UF_SO_create_point_3_scalars  - ")) << out;
    }
}

} // namespace
