#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nx/write/dimensions/gdt/datum_writers.h"
#include "nx/write/dimensions/gdt_writers.h"
#include "tests/nx/write/dimensions/gdt/datum_writer_fixture.h"

using namespace gdt_test;

namespace {

// Both wrappers read block_.num_ents when they run, so annotations added by the test up to that
// point lie within the count handed to the writer.
class Datum_Identifier_Test : public Gdt_Writer_Test {
protected:
    int identify(int id, std::string* out = nullptr)
    {
        // Starts at 0, which is neither the -1 of a refusal nor a positive tag, so a writer that
        // never ran can't pass for either outcome. The text is captured even when the caller
        // passes no out.
        int result = 0;
        const std::string text =
            messages([&] { result = create_datum_identifier_ug(slots(), block_.num_ents, id); });
        if (out != nullptr) *out = text;
        return result;
    }
    int identify_multiple(int id, std::string* out = nullptr)
    {
        int result = 0;
        const std::string text =
            messages([&] { result = create_datum_multiple_ug(slots(), block_.num_ents, id); });
        if (out != nullptr) *out = text;
        return result;
    }
};

// The plane flag picks the geometry of the first face, and feature_type is what NX must be asked
// for because of it.
struct Surface_Case {
    bool plane;
    int feature_type;
};

class Datum_Surfaces : public Datum_Identifier_Test,
                       public ::testing::WithParamInterface<Surface_Case> {};

// A new feature over the faces, named by the label, a plane feature when its first face lies
// on a plane; the datum keeps its tag.
TEST_P(Datum_Surfaces, GiveANewFeatureNamedByTheLabel)
{
    const Surface_Case c = GetParam();
    const int face = face_at(5, 5, 10, c.plane);
    // The second face is the same in both cases, so a change in the expected feature type can only
    // come from the first one.
    const int other = bottom();
    const int d = datum_feature({face, other}, "B");
    std::string out;
    const int result = identify(d, &out);
    ASSERT_GT(result, 0) << out;
    // The return value and the slot must agree, since later calls and multiple datums take the tag
    // from the slot.
    EXPECT_EQ(slot(d).tg_id, result);
    const Feature_Kept k = feature_kept(static_cast<tag_t>(result));
    EXPECT_EQ(k.faces, (std::vector<tag_t>{tag_of(face), tag_of(other)}));
    EXPECT_EQ(k.name, "B");
    EXPECT_EQ(k.description, " ");
    EXPECT_EQ(k.feature_type, c.feature_type);
    ASSERT_TRUE(k.has_label);
    EXPECT_EQ(k.label, "B");
    EXPECT_EQ(features_of(tag_of(face)), std::vector<tag_t>{static_cast<tag_t>(result)});
    // 66 is the character code of B, so the first line shows the same letter twice, as a number
    // and as a character.
    EXPECT_TRUE(has(out, "DEBUG - ZID Chars are 66 , B\n"
                         "DEBUG - TAG Chars are B\n"
                         "DEBUG - DATUM Label is --B--\n"))
        << out;
    EXPECT_TRUE(has(out, "DEBUG - Adding to New Feature\n")) << out;
    EXPECT_TRUE(has(out, "DEBUG - Ready to add Datum\nDEBUG - Datum Identifier is B\n")) << out;
    EXPECT_EQ(run_status.write_status, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Datum_Surfaces,
                         ::testing::Values(Surface_Case{true, UF_GDT_PLANE_FEATURE},
                                           Surface_Case{false, UF_GDT_GENERAL_FEATURE}));

TEST_F(Datum_Identifier_Test, IsWrittenOnceHoweverManyFramesNameIt)
{
    const int d = datum_feature({top()}, "A");
    const int first = identify(d);
    ASSERT_GT(first, 0);
    // Drops the calls of the first write, so the count of UF_ calls at the end covers the two
    // repeats alone.
    nx_journal_clear();
    for (int frame = 2; frame <= 3; ++frame) {
        std::string out;
        EXPECT_EQ(identify(d, &out), first);
        EXPECT_EQ(out, "DEBUG - Already got it\n");
    }
    EXPECT_EQ(calls("UF_"), 0); // no NX call for a datum already written
}

TEST_F(Datum_Identifier_Test, WithoutATagTextTheTagLineIsEmpty)
{
    const int d = datum_feature({top()}, "C");
    // With the attributes gone the tag line has nothing to show, yet the label line still reads C,
    // so the label doesn't depend on them.
    free_attributes(&slot(d).attributes);
    std::string out;
    ASSERT_GT(identify(d, &out), 0);
    EXPECT_TRUE(has(out, "DEBUG - TAG Chars are \nDEBUG - DATUM Label is --C--\n")) << out;
    // A percent sign in the log would mean that a format directive was printed instead of being
    // filled in.
    EXPECT_FALSE(has(out, "%")) << out;
}

TEST_F(Datum_Identifier_Test, WithoutAFaceNothingIsMade)
{
    // An edge is the only entity here, so there is no face to find or make a feature on, and the
    // writer stops before its NX call for the identifier.
    const int d = datum_feature({nx_edge()}, "A");
    std::string out;
    EXPECT_EQ(identify(d, &out), -1);
    EXPECT_EQ(out, "Error : Failure to identify tolerance feature for gco id " + std::to_string(d) +
                       "\n");
    // The slot must keep -1: a tag left here would make the next call report the datum as already
    // written.
    EXPECT_EQ(slot(d).tg_id, -1);
    EXPECT_EQ(calls("UF_GDT_create_datum_identifier"), 0);
    EXPECT_EQ(run_status.write_status, 1);
}

TEST_F(Datum_Identifier_Test, IdsOfNoAnnotationAreRefused)
{
    // One negative id, zero, the id of an entity of another kind and a large id: all must end in
    // the same message and -1, whatever the reason for the refusal.
    for (int id : {-1, 0, solid_, 1000}) {
        std::string out;
        EXPECT_EQ(identify(id, &out), -1);
        EXPECT_EQ(out,
                  "Error : gco id " + std::to_string(id) + " is no datum feature annotation\n");
    }
}

TEST_F(Datum_Identifier_Test, FacesWithAFeatureGetTheIdentifierAdded)
{
    // The this-> is needed: the new local is already in scope in its own initializer and hides the
    // fixture's method of the same name.
    const int top = this->top();
    int next = block_.num_ents;
    const int size = create_gdt_dim2(&block_, &next, &top, 1, 1, 0);
    ASSERT_EQ(set_gdt_size_tolerance(slots(), size, GDT_SIZE_DIAMETER, 4.0, 0.1, 0.1), 0);
    int ids[] = {size};
    // The size tolerance has to be written first, because this is what gives the face the feature
    // that the datum must then find.
    create_size_tolerance_ug(slots(), block_.num_ents, ids, 0);
    const std::vector<tag_t> features = features_of(tag_of(top));
    ASSERT_EQ(features.size(), 1u);
    const int d = datum_feature({top}, "A");
    std::string out;
    // The answer is the tag of the size tolerance's feature, not of a new one. The last check
    // confirms that the face still has just that one feature.
    EXPECT_EQ(identify(d, &out), static_cast<int>(features[0]));
    EXPECT_TRUE(has(out, "DEBUG - Adding to existing Feature\n")) << out;
    EXPECT_FALSE(has(out, "Adding to New Feature")) << out;
    EXPECT_EQ(feature_kept(features[0]).label, "A");
    EXPECT_EQ(features_of(tag_of(top)), features);
}

TEST_F(Datum_Identifier_Test, AFailedCallLeavesTheDatumForALaterTry)
{
    const int d = datum_feature({top()}, "A");
    // The fault strikes the first call alone. It isn't cleared before the second identify, which
    // nevertheless succeeds and so shows that the failure left nothing behind that blocks a retry.
    ASSERT_EQ(nx_inject_faults("UF_GDT_create_datum_identifier=ifail:947004@1"), 0);
    std::string out;
    EXPECT_EQ(identify(d, &out), -1);
    EXPECT_TRUE(has(out, "ERROR : calling UF_GDT_create_datum_identifier - ")) << out;
    EXPECT_EQ(slot(d).tg_id, -1);
    EXPECT_EQ(run_status.write_status, 1);
    const int later = identify(d);
    EXPECT_GT(later, 0);
    EXPECT_EQ(slot(d).tg_id, later);
}

// The instance count is 0 or 1; the log check below relies on this when it compares the count with
// 1.
struct Instance_Case {
    int sub_type;
    int instances;
};

class Datum_Instances : public Datum_Identifier_Test,
                        public ::testing::WithParamInterface<Instance_Case> {};

// With display instances asked for, a datum feature gets one attached to the entity its first
// datum names, unless its sub_type says none.
TEST_P(Datum_Instances, FollowTheSubType)
{
    const Instance_Case c = GetParam();
    set_env("KW_CREATE_DISPLAY_INSTANCE", "1");
    const int edge = nx_edge();
    const int d = datum_feature({top()}, "A");
    // The feature lies on the top face while the datum names an edge. The two tags differ, so the
    // check of attach can tell which of them the instance was given.
    add_datum(d, edge, DATUM_EDGE);
    dim(d)->sub_type = c.sub_type;
    std::string out;
    const int result = identify(d, &out);
    ASSERT_GT(result, 0) << out;
    const Feature_Kept k = feature_kept(static_cast<tag_t>(result));
    ASSERT_EQ(static_cast<int>(k.instances.size()), c.instances) << out;
    EXPECT_EQ(has(out, "Found a Display Instance for A\n"), c.instances == 1) << out;
    // Without an instance the list is empty, and reading its first element below would be out of
    // range.
    if (c.instances == 0) return;
    const Nx_Gdt_Instance_Data instance = instance_kept(k.instances[0]);
    EXPECT_EQ(instance.instance_type, UF_GDT_DATUM_INSTANCE);
    EXPECT_EQ(instance.object, static_cast<tag_t>(result));
    EXPECT_EQ(instance.attach, tag_of(edge));
    EXPECT_TRUE(has(out, "Create dim2 display instance returns inst_tag " +
                             std::to_string(static_cast<int>(k.instances[0])) + "\n"))
        << out;
}

INSTANTIATE_TEST_SUITE_P(SubTypes, Datum_Instances,
                         ::testing::Values(Instance_Case{0, 1},
                                           Instance_Case{DIM2_SUB_NO_DISPLAY_INSTANCE, 0}));

TEST_F(Datum_Identifier_Test, AMultipleDatumJoinsItsMembersTags)
{
    const int a = datum_feature({top()}, "A");
    const int b = datum_feature({bottom()}, "B");
    // A is written beforehand and B is not, so the multiple datum has to take one tag from the
    // slot and create the other on the way.
    ASSERT_GT(identify(a), 0); // written before, for a frame
    const int m = multiple({a, b});
    std::string out;
    const int result = identify_multiple(m, &out);
    ASSERT_GT(result, 0) << out;
    EXPECT_EQ(slot(m).tg_id, result);
    EXPECT_GT(slot(b).tg_id, 0);
    const Feature_Kept k = feature_kept(static_cast<tag_t>(result));
    // The member tags must come in the order given to the multiple datum; the name A-B below
    // follows the same order, joined by a hyphen.
    EXPECT_EQ(k.members, (std::vector<tag_t>{static_cast<tag_t>(slot(a).tg_id), tag_of(b)}));
    EXPECT_EQ(k.multiple_field2, 0);
    EXPECT_EQ(k.name, "A-B");
    EXPECT_EQ(k.description, " ");
    EXPECT_EQ(k.feature_type, UF_GDT_PLANE_FEATURE);
    EXPECT_TRUE(k.faces.empty());
    EXPECT_TRUE(has(out, "DEBUG - Already got it\n")) << out; // member A
    EXPECT_TRUE(has(out, "DEBUG - Ready to add Multiple Datum\n"
                         "DEBUG - Datum Identifier is A-B\n"))
        << out;
    nx_journal_clear();
    EXPECT_EQ(identify_multiple(m, &out), result);
    EXPECT_EQ(out, "DEBUG - Already got it\n");
    EXPECT_EQ(calls("UF_"), 0);
}

TEST_F(Datum_Identifier_Test, MultipleDatumsOfNoneOrMoreThanThreeMembersAreRefused)
{
    std::vector<int> members;
    const char* labels[] = {"A", "B", "C", "D"};
    for (const char* label : labels) members.push_back(datum_feature({top()}, label));
    // The counts just outside the allowed range of 1 to 3.
    for (size_t n : {size_t{0}, size_t{4}}) {
        SCOPED_TRACE(n);
        const int m = multiple(std::vector<int>(members.begin(), members.begin() + n));
        std::string out;
        // Reset in each round, or the 1 set by the round with no members would hide a missing
        // status in the round with four.
        run_status.write_status = 0;
        EXPECT_EQ(identify_multiple(m, &out), -1);
        EXPECT_EQ(out, "Error : Multiple datum gco id " + std::to_string(m) + " has " +
                           std::to_string(n) + " members, 1 to 3 can be written\n");
        EXPECT_EQ(slot(m).tg_id, GCO_ID_NONE);
        EXPECT_EQ(run_status.write_status, 1);
    }
    // Refused before any member was written.
    for (int d : members) EXPECT_EQ(slot(d).tg_id, -1);
    EXPECT_EQ(calls("UF_GDT_"), 0);
}

TEST_F(Datum_Identifier_Test, AMultipleDatumWithAnUnwritableMemberIsRefused)
{
    const int a = datum_feature({top()}, "A");
    // This member has an edge and no face, so its own identifier fails. The multiple datum must
    // then stop, even though A could be written.
    const int lost = datum_feature({nx_edge()}, "B");
    const int m = multiple({a, lost});
    std::string out;
    EXPECT_EQ(identify_multiple(m, &out), -1);
    // Looked for inside the text rather than compared with all of it, because writing the members
    // logs lines of its own.
    EXPECT_TRUE(has(out, "Error : Datum " + std::to_string(lost) + " of multiple datum gco id " +
                             std::to_string(m) + " not written\n"))
        << out;
    EXPECT_EQ(calls("UF_GDT_create_datum_multiple"), 0);
    EXPECT_EQ(slot(m).tg_id, GCO_ID_NONE);
    std::string refused;
    EXPECT_EQ(identify_multiple(solid_, &refused), -1);
    EXPECT_EQ(refused, "Error : gco id " + std::to_string(solid_) + " is no multiple datum\n");
}

TEST_F(Datum_Identifier_Test, AFailedMultipleDatumIsReported)
{
    // Both members can be written, so the injected fault on the multiple datum's own NX call is
    // the one thing left to fail.
    const int m = multiple({datum_feature({top()}, "A"), datum_feature({bottom()}, "B")});
    ASSERT_EQ(nx_inject_faults("UF_GDT_create_datum_multiple=ifail:947004@1"), 0);
    std::string out;
    EXPECT_EQ(identify_multiple(m, &out), -1);
    EXPECT_TRUE(has(out, "ERROR : calling UF_GDT_create_datum_multiple - ")) << out;
    EXPECT_EQ(slot(m).tg_id, GCO_ID_NONE);
    EXPECT_EQ(run_status.write_status, 1);
}

} // namespace
