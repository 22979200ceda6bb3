#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nx/write/dimensions/gdt_writers.h"
#include "tests/nx/write/dimensions/gdt/datum_writer_fixture.h"

using namespace gdt_test;

namespace {

class Size_Tolerance_Test : public Gdt_Writer_Test {
protected:
    // The size tolerance of the annotation written: its messages.
    std::string write(int id)
    {
        int ids[] = {-7, id}; // the annotation is the list's second entry
        return messages(
            [&] { EXPECT_EQ(create_size_tolerance_ug(slots(), block_.num_ents, ids, 1), 0); });
    }
    // The one tolerance feature over the neutral face's NX face, or NULL_TAG (reported).
    tag_t feature_on(int face)
    {
        const std::vector<tag_t> f = features_of(tag_of(face));
        EXPECT_EQ(f.size(), 1u);
        return f.empty() ? NULL_TAG : f[0];
    }
    // True when the annotation became a plain one on its faces.
    bool fell_back(int id) { return slot(id).relations == nullptr && dim(id)->ndatum > 0; }
};

struct Symbol_Case {
    int code;
    int type; // the NX size tolerance type
};

class Size_Symbols : public Size_Tolerance_Test,
                     public ::testing::WithParamInterface<Symbol_Case> {};

// One face, no origin face: the symbol gives the type; the values go as they are, the lower
// deviation negated; no directed dimension.
TEST_P(Size_Symbols, GiveTheTypeAndTheValues)
{
    const Symbol_Case c = GetParam();
    const int top = this->top();
    const int id = size_annotation({top}, c.code, 12.5, 0.2, 0.1);
    const std::string out = write(id);
    const tag_t f = feature_on(top);
    ASSERT_NE(f, NULL_TAG) << out;
    const Feature_Kept k = feature_kept(f);
    ASSERT_TRUE(k.has_size);
    EXPECT_EQ(k.size.type, c.type);
    EXPECT_DOUBLE_EQ(k.size.nominal, 12.5);
    EXPECT_DOUBLE_EQ(k.size.upper, 0.2);
    EXPECT_DOUBLE_EQ(k.size.lower, -0.1);
    EXPECT_EQ(k.size.fields, (std::vector<int>{0, 4, 0, 4, 6, 4}));
    EXPECT_EQ(k.size.display_values, std::vector<int>{5});
    EXPECT_FALSE(k.has_directed);
    // The new feature: named after the first face, its type that of a plane, one face set.
    EXPECT_EQ(k.faces, std::vector<tag_t>{tag_of(top)});
    EXPECT_EQ(k.name, "#" + std::to_string(top));
    EXPECT_EQ(k.description, " ");
    EXPECT_EQ(k.feature_type, UF_GDT_PLANE_FEATURE);
    EXPECT_EQ(k.option, 0);
    EXPECT_EQ(k.display_values, std::vector<int>{5});
    ASSERT_EQ(k.face_sets.size(), 1u);
    EXPECT_EQ(k.face_sets[0], std::vector<tag_t>{tag_of(top)});
    EXPECT_TRUE(has(out, "Create size tolerance for gco id " + std::to_string(id) + "\n")) << out;
    EXPECT_TRUE(has(out, "Create size tolerance returns 0, tag " +
                             std::to_string(static_cast<int>(f)) + "\n  toltype " +
                             std::to_string(c.code) + "\n"))
        << out;
    // The annotation keeps its relations: it is GD&T, not a plain dimension.
    EXPECT_NE(slot(id).relations, nullptr);
    EXPECT_EQ(run_status.write_status, 0);
}

INSTANTIATE_TEST_SUITE_P(Codes, Size_Symbols,
                         ::testing::Values(Symbol_Case{5021, 1}, Symbol_Case{5022, 2},
                                           Symbol_Case{5020, 3}, Symbol_Case{5023, 5}));

TEST_F(Size_Tolerance_Test, ADiameterOverTwoFacesIsARadiusOfHalfTheValues)
{
    const int top = this->top(), bottom = this->bottom();
    const int id = size_annotation({top, bottom}, GDT_SIZE_DIAMETER, 20.0, 0.2, 0.1);
    write(id);
    const tag_t f = feature_on(top);
    ASSERT_NE(f, NULL_TAG);
    const Feature_Kept k = feature_kept(f);
    EXPECT_EQ(k.size.type, 2);
    EXPECT_DOUBLE_EQ(k.size.nominal, 10.0);
    EXPECT_DOUBLE_EQ(k.size.upper, 0.1);
    EXPECT_DOUBLE_EQ(k.size.lower, -0.05);
    // Both faces carry the feature; its one face set holds the first.
    EXPECT_EQ(k.faces, (std::vector<tag_t>{tag_of(top), tag_of(bottom)}));
    ASSERT_EQ(k.face_sets.size(), 1u);
    EXPECT_EQ(k.face_sets[0], std::vector<tag_t>{tag_of(top)});
    EXPECT_EQ(features_of(tag_of(bottom)), std::vector<tag_t>{f});
}

struct Directed_Case {
    int code;
    int origins;   // origin faces related (bottom, then side)
    bool directed; // a directed dimension is set
    int kind;      // its kind
    size_t faces;  // faces of the feature: the toleranced one and the origin faces
};

class Directed_Dimensions : public Size_Tolerance_Test,
                            public ::testing::WithParamInterface<Directed_Case> {};

TEST_P(Directed_Dimensions, FollowTheSymbolAndTheOriginFaces)
{
    const Directed_Case c = GetParam();
    const int top = this->top();
    const std::vector<int> origins = {bottom(), side()};
    const int id = size_annotation({top}, c.code, 8.0, 0.1, 0.1);
    add_gdt_directed_faces(slots(), id, c.origins, origins.data());
    write(id);
    const tag_t f = feature_on(top);
    ASSERT_NE(f, NULL_TAG);
    const Feature_Kept k = feature_kept(f);
    EXPECT_EQ(k.faces.size(), c.faces);
    ASSERT_EQ(k.has_directed, c.directed);
    if (!c.directed) return;
    EXPECT_EQ(k.directed_kind, c.kind);
    std::vector<tag_t> expected;
    for (int i = 0; i < c.origins; ++i) expected.push_back(tag_of(origins[i]));
    EXPECT_EQ(k.origins, expected);
    // The directed dimension holds the size record as it was handed over.
    EXPECT_DOUBLE_EQ(k.directed_size.nominal, 8.0);
    EXPECT_DOUBLE_EQ(k.directed_size.lower, -0.1);
    EXPECT_EQ(k.directed_size.type, k.size.type);
}

INSTANTIATE_TEST_SUITE_P(Origins, Directed_Dimensions,
                         ::testing::Values(Directed_Case{5021, 2, true, 0, 3},
                                           Directed_Case{5023, 1, true, 1, 2},
                                           Directed_Case{5021, 0, false, 0, 1},
                                           Directed_Case{5022, 1, false, 0, 2},
                                           Directed_Case{5020, 1, false, 0, 2}));

TEST_F(Size_Tolerance_Test, AllOverMarksTheFeature)
{
    const int top = this->top();
    write(size_annotation({top}, GDT_SIZE_DIAMETER, 5.0, 0.1, 0.1, DIM2_GDT, 1));
    const tag_t f = feature_on(top);
    ASSERT_NE(f, NULL_TAG);
    EXPECT_EQ(feature_kept(f).option, UF_GDT_ALL_OVER_OPTION);
}

TEST_F(Size_Tolerance_Test, FacesWithAFeatureGetTheSizeAdded)
{
    const int top = this->top();
    const int datum = datum_feature({top}, "A");
    const int feature = create_datum_identifier_ug(slots(), block_.num_ents, datum);
    ASSERT_GT(feature, 0);
    const int id = size_annotation({top}, 5022, 3.0, 0.1, 0.1, DIM2_RADIAL);
    const std::string out = write(id);
    EXPECT_TRUE(has(out, "Add size tolerance feat_tag " + std::to_string(feature) +
                             "\nAdd size tolerance returns 0\n  toltype 5022\n"))
        << out;
    EXPECT_EQ(features_of(tag_of(top)), std::vector<tag_t>{static_cast<tag_t>(feature)});
    const Feature_Kept k = feature_kept(static_cast<tag_t>(feature));
    ASSERT_TRUE(k.has_size);
    EXPECT_EQ(k.size.type, 2);
    EXPECT_NE(slot(id).relations, nullptr);
    EXPECT_EQ(calls("UF_GDT_create_size_tolerance"), 0);
}

TEST_F(Size_Tolerance_Test, WithoutValuesNothingIsMadeAndTheAnnotationIsPlain)
{
    const int top = this->top();
    const int id = size_annotation({top}, GDT_SIZE_DIAMETER, 5.0, 0.1, 0.1);
    dim(id)->nvals = 0;
    const std::string out = write(id);
    EXPECT_EQ(out, "Error : No size value for gco id " + std::to_string(id) + "\n");
    EXPECT_TRUE(fell_back(id));
    EXPECT_EQ(dim(id)->datum[0]->he_id, top);
    EXPECT_EQ(calls("UF_GDT_"), 0) << nx_journal_text();
    EXPECT_TRUE(features_of(tag_of(top)).empty());
    EXPECT_EQ(run_status.write_status, 1);
}

TEST_F(Size_Tolerance_Test, WithoutAFaceNothingIsMadeAndTheAnnotationIsPlain)
{
    const int edge = nx_edge();
    const int id = size_annotation({edge}, GDT_SIZE_DIAMETER, 5.0, 0.1, 0.1);
    const std::string out = write(id);
    EXPECT_TRUE(has(out, "Error : Failure to identify tolerance feature for gco id " +
                             std::to_string(id) + "\n"))
        << out;
    EXPECT_TRUE(fell_back(id));
    EXPECT_EQ(calls("UF_GDT_create_size_tolerance"), 0);
}

struct Failure_Case {
    const char* fault;
    bool existing;   // the faces carry a feature first
    bool falls_back; // the annotation becomes plain
};

class Size_Failures : public Size_Tolerance_Test,
                      public ::testing::WithParamInterface<Failure_Case> {};

// A failed NX call is reported and the write is not complete; only a failed create leaves the
// annotation to be written plain.
TEST_P(Size_Failures, AreReported)
{
    const Failure_Case c = GetParam();
    const int top = this->top();
    if (c.existing) {
        ASSERT_GT(create_datum_identifier_ug(slots(), block_.num_ents, datum_feature({top}, "A")),
                  0);
    }
    const int id = size_annotation({top}, 5021, 8.0, 0.1, 0.1);
    add_gdt_directed_faces(slots(), id, 1, std::vector<int>{bottom()}.data());
    ASSERT_EQ(nx_inject_faults(c.fault), 0);
    const std::string out = write(id);
    EXPECT_TRUE(has(out, "ERROR : calling UF_GDT_create/add_size_tolerance - ")) << out;
    EXPECT_EQ(run_status.write_status, 1);
    EXPECT_EQ(fell_back(id), c.falls_back);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, Size_Failures,
    ::testing::Values(Failure_Case{"UF_GDT_create_size_tolerance=ifail:947004@1", false, true},
                      Failure_Case{"UF_GDT_add_size_tolerance=ifail:947004@1", true, false},
                      Failure_Case{"UF_GDT_set_directed_dimension=ifail:947004@1", false, false},
                      Failure_Case{"UF_GDT_init=ifail:947004@1", false, true}));

TEST_F(Size_Tolerance_Test, AnIdOfNoAnnotationIsRefused)
{
    for (int id : {solid_, -3, 500}) {
        SCOPED_TRACE(id);
        run_status.write_status = 0;
        EXPECT_EQ(write(id), "Error : gco id " + std::to_string(id) + " is no size annotation\n");
        EXPECT_EQ(run_status.write_status, 1);
    }
    EXPECT_EQ(calls("UF_GDT_"), 0);
}

} // namespace
