// The semantic GD&T reader: a tolerance object's size tolerance, directed dimension and frames as
// GD&T feature records with their values, codes, datum references and face relations; datum
// identifiers read once; the temporary display record merged; the type summary; a full block.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "addin/options/addin_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/reader_settings.h"
#include "gco/drafting/dim2_helpers.h"
#include "gco/drafting/gdt_builders.h"
#include "gco/drafting/gdt_codes.h"
#include "gco/store/attributes.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/relations.h"
#include "gco/store/structure_records.h"
#include "nx/read/entities/entity_reader.h"
#include "nx/read/pmi/gdt/gdt_display_merge.h"
#include "nx/read/pmi/gdt/gdt_info_names.h"
#include "nx/read/pmi/gdt/gdt_readers.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/reader_environment.h"
#include "platform/nx/nx_session.h"
#include "runtime/settings.h"
#include "tests/nx/read/pmi/gdt/gdt_fixture.h"

namespace {

using gdt_test::has;
using Relation = std::tuple<int, char, int>; // code, kind, value

// Short for "no datum" in the frame lists: build() leaves out the reference of a datum that is
// NULL_TAG, so {a, kNone, kNone} gives a frame with a primary datum only.
constexpr tag_t kNone = NULL_TAG;

// Runs the semantic reader on one object and turns the slots it filled into plain vectors, so that
// a test compares a whole record at once, the order of its entries included. The reader's return
// code says little here: the tests expect 0 even when an object could not be read, and look at the
// slot counter, the log and run_status instead.
class Gdt_Info_Test : public gdt_test::Gdt_Reader_Test {
protected:
    void SetUp() override
    {
        Gdt_Reader_Test::SetUp();
        // Semantic is the starting mode. A test that needs another one sets it before its own
        // read.
        addin_options.view.read_pmi = PMI_READ_SEMANTIC;
    }
    // Gives the relations in their stored order, which carries meaning: a datum reference belongs
    // to the frame opened last before it. A slot without relations gives an empty vector.
    std::vector<Relation> relations(int id) const
    {
        std::vector<Relation> out;
        const GCO_Relations* r = block_.gco_data[id].relations;
        for (int k = 0; r != nullptr && k < r->count; ++k)
            out.emplace_back(r->entries[k].code, r->entries[k].flag, r->entries[k].value);
        return out;
    }
    // Needs a dimension2 record at the slot, as neither the pointer nor the type is checked here.
    // Where the read may have failed, check the record or the counter first.
    std::vector<double> values(int id) const
    {
        const GCO_Dimension2* d = record(id);
        return std::vector<double>(d->value, d->value + d->nvals);
    }
    // The symbol character of the record's first text (the size tolerance's).
    int first_symbol(int id) const
    {
        // Gives -1 when the record has no text or its first text has no string, so a missing
        // symbol shows up as a failed comparison and not as a bad access.
        const GCO_Dimension2* d = record(id);
        if (d->ntext < 1 || d->text[0]->nstxt < 1) return -1;
        return d->text[0]->stxt[0]->string->gco_chars[0];
    }
    // On entry *gco is the next free slot, and on return it has moved past what was read: 2 in and
    // 3 out means one record, at slot 2. The log is replaced by this call's messages, not added
    // to.
    int read(tag_t object, int* gco, std::string* log = nullptr)
    {
        int rc = 0;
        const std::string written = messages([&] { rc = RD_GDT_info_UG(object, 0, slots(), gco); });
        if (log != nullptr) *log = written;
        return rc;
    }
    // Relations hold a face as its tag cast to int, so expected values are cast the same way.
    int face(int k) const { return static_cast<int>(faces_[k]); }
    void add_size(tag_t feature, int type, double nominal, double upper, double lower)
    {
        UF_GDT_size_s s = size_record(type, nominal, upper, lower);
        ASSERT_EQ(UF_GDT_add_size_tolerance(feature, &s), 0);
    }
    // Makes a feature with a size tolerance and no FCF, its limits fixed at 0.1 and -0.1. The
    // faces come by value because feature_over() keeps a pointer into the vector, which must live
    // until the create call is done.
    tag_t size_only(std::vector<tag_t> faces, int type, double nominal)
    {
        UF_GDT_feature_s f = feature_over(faces);
        UF_GDT_size_s s = size_record(type, nominal, 0.1, -0.1);
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_GDT_create_size_tolerance(&f, &s, &t), 0);
        return t;
    }
};

TEST_F(Gdt_Info_Test, SizeAndGeometricToleranceInOneFrameGiveOneRecordSizeFirst)
{
    const tag_t a = datum(faces_[0], "A");
    // A's record stands at slot 1 under A's tag, so the reader can find it there. The reference
    // below must then give slot 1, and no second record may be made for A.
    put_datum_feature(1, a);
    tag_t fcf = NULL_TAG;
    const tag_t feature =
        fcf_on({faces_[2], faces_[3]}, {{0.05, {a, kNone, kNone}}}, &fcf, UF_GDT_ALL_OVER_OPTION);
    add_size(feature, 3, 10.0, 0.1, -0.2);
    int gco = 2;
    std::string log;
    EXPECT_EQ(read(feature, &gco, &log), 0);
    EXPECT_EQ(gco, 3) << log;
    ASSERT_NE(record(2), nullptr);
    EXPECT_EQ(slot(2).he_id, static_cast<int>(feature));
    EXPECT_EQ(slot(2).header->entity_type, GCO_DIMENSION2);
    EXPECT_EQ(slot(2).header->layer_number, 1);
    EXPECT_EQ(record(2)->dim_type, DIM2_GDT);
    // Entry 0 is the nominal size and entry 1 the frame's tolerance. The size limits 0.1 and -0.2
    // therefore sit at index 0 of the tolerance arrays.
    EXPECT_EQ(values(2), (std::vector<double>{10.0, 0.05}));
    EXPECT_EQ(record(2)->upper_tol_value[0], 0.1);
    EXPECT_EQ(record(2)->lower_tol_value[0], -0.2);
    EXPECT_EQ(first_symbol(2), gdt_code_to_gco_char(GDT_SIZE_DIAMETER));
    // The order matters. The all over option comes first as a flag, then the faces by tag.
    // REL_NEXT_FRAME then closes the size entry and opens the geometric one, so the datum
    // reference after it belongs to 0.05 and not to the size. Its value 1 is the slot of A's
    // record, not A's tag.
    EXPECT_EQ(relations(2), (std::vector<Relation>{{REL_GDT_FLAG, 'k', 1},
                                                   {REL_APPLIES_TO, 'k', face(2)},
                                                   {REL_APPLIES_TO, 'k', face(3)},
                                                   {REL_NEXT_FRAME, 'u', 1},
                                                   {REL_DATUM_REFERENCE, 'k', 1}}));
    // The size request is logged as -1 here, where the size tolerance shares the record of a
    // frame, and as 1 in the tests where it stands alone.
    EXPECT_TRUE(has(log, "dir_dim_req=0, size_dim_req=-1\n")) << log;
    EXPECT_FALSE(has(log, "ERROR")) << log;
    EXPECT_EQ(nx_allocated_count(), 0u) << "every NX record released";
}

TEST_F(Gdt_Info_Test, TwoFrameTagsGiveTwoRecordsTheSizeOnTheFirst)
{
    tag_t fcf = NULL_TAG;
    const tag_t feature = fcf_on({faces_[2]}, {{0.05, {kNone, kNone, kNone}}}, &fcf);
    // This hangs a second FCF, with two frames, on the same feature. The reader meets two FCF
    // tags, hence two records, although there are three frames in all.
    add_fcf(feature, {{0.2, {kNone, kNone, kNone}}, {0.3, {kNone, kNone, kNone}}});
    add_size(feature, 0, 8.0, 0.0, 0.0);
    int gco = 1;
    std::string log;
    read(feature, &gco, &log);
    EXPECT_EQ(gco, 3) << log;
    EXPECT_EQ(values(1), (std::vector<double>{8.0, 0.05}));
    EXPECT_EQ(first_symbol(1), gdt_code_to_gco_char(GDT_SIZE_RADIUS));
    // The second: two frames of its own, the second entry opening the next frame.
    EXPECT_EQ(values(2), (std::vector<double>{0.2, 0.3}));
    // The size and its text go to the first FCF's record only. A text here would mean the size had
    // been written twice.
    EXPECT_EQ(record(2)->ntext, 0);
    EXPECT_EQ(relations(2),
              (std::vector<Relation>{{REL_APPLIES_TO, 'k', face(2)}, {REL_NEXT_FRAME, 'u', 1}}));
    EXPECT_TRUE(has(log, "UF_GDT_ask_fcf_tags  returns 2 tags\n")) << log;
    // The counter is 3 both before and after the frames are processed: the record takes one slot,
    // and its frames become entries of it without slots of their own.
    EXPECT_TRUE(has(log, "Number of frames 2 - ngco 3\n")) << log;
    EXPECT_TRUE(has(log, "Number of frames 2 - ngco 3 after processing\n")) << log;
}

// A size tolerance alone: one entry, its code by NX's kind; with a directed dimension by the
// directed kind, the directed faces taken out of the feature's into relations 1026.
struct Size_Case {
    // The size type given to NX, both for the size tolerance and for the size inside the directed
    // dimension.
    int size_type;
    int directed_kind; // -1 none
    // The code whose character must open the record's text.
    int code;
};
class Gdt_Size_Code_Test : public Gdt_Info_Test, public ::testing::WithParamInterface<Size_Case> {};

TEST_P(Gdt_Size_Code_Test, SizeToleranceAloneIsOneRecordOfItsCode)
{
    const Size_Case& c = GetParam();
    // Both faces belong to the feature. Face 4 is also the origin of the directed dimension in the
    // cases that have one.
    const tag_t t = size_only({faces_[1], faces_[4]}, c.size_type, 20.0);
    if (c.directed_kind >= 0) {
        UF_GDT_directed_s d;
        ASSERT_EQ(UF_GDT_init(UF_GDT_DIRECTED_KIND, &d), 0);
        d.kind = c.directed_kind;
        d.size = size_record(c.size_type, 20.0, 0.1, -0.1);
        tag_t origin = faces_[4];
        d.origin_count = 1;
        d.origins = &origin;
        ASSERT_EQ(UF_GDT_set_directed_dimension(t, &d), 0);
    }
    int gco = 3;
    std::string log;
    read(t, &gco, &log);
    // The counter starts at 3, so 4 means a single record, even where the object has a size
    // tolerance and a directed dimension.
    ASSERT_EQ(gco, 4) << "read once, though both types ask" << log;
    EXPECT_EQ(values(3), (std::vector<double>{20.0}));
    EXPECT_EQ(record(3)->upper_tol_value[0], 0.1);
    EXPECT_EQ(record(3)->lower_tol_value[0], -0.1);
    EXPECT_EQ(first_symbol(3), gdt_code_to_gco_char(c.code));
    // Face 4 appears once in either case: as a plain face without a directed dimension, as a
    // directed face with one. Finding it under both codes would be a failure.
    std::vector<Relation> expected = {{REL_APPLIES_TO, 'k', face(1)}};
    if (c.directed_kind < 0)
        expected.emplace_back(REL_APPLIES_TO, 'k', face(4));
    else
        expected.emplace_back(REL_DIRECTED_FACE, 'k', face(4));
    EXPECT_EQ(relations(3), expected);
    EXPECT_TRUE(has(log, c.directed_kind < 0 ? "dir_dim_req=0, size_dim_req=1\n"
                                             : "dir_dim_req=1, size_dim_req=1\n"))
        << log;
    EXPECT_EQ(nx_allocated_count(), 0u);
}
// The first and third cases have the same size type 3 but give diameter alone and distance with
// directed kind 0: where there is a directed dimension, its kind decides the code.
INSTANTIATE_TEST_SUITE_P(Codes, Gdt_Size_Code_Test,
                         ::testing::Values(Size_Case{3, -1, GDT_SIZE_DIAMETER},
                                           Size_Case{1, -1, GDT_SIZE_RADIUS},
                                           Size_Case{3, 0, GDT_SIZE_DISTANCE},
                                           Size_Case{0, 1, GDT_SIZE_LAST}));

TEST_F(Gdt_Info_Test, FacesNxGivesSignedAreRelatedByTheirAbsoluteTag)
{
    tag_t fcf = NULL_TAG;
    const tag_t feature = fcf_on({faces_[2], faces_[5]}, {{0.1, {kNone, kNone, kNone}}}, &fcf);
    // This fault changes the answer of the query and does not make it fail, so the object is still
    // read. The relations must hold the plain tags, as a negative value would not equal the tag of
    // the face.
    ASSERT_EQ(nx_inject_faults("UF_GDT_ask_feature_parms=answer:1@1"), 0);
    int gco = 1;
    read(feature, &gco);
    EXPECT_EQ(relations(1), (std::vector<Relation>{{REL_APPLIES_TO, 'k', face(2)},
                                                   {REL_APPLIES_TO, 'k', face(5)}}));
}

TEST_F(Gdt_Info_Test, DatumReferencesFoundOrReadInTheirOrder)
{
    const tag_t a = datum(faces_[0], "A"), b = datum(faces_[1], "B"), c = datum(faces_[4], "C");
    put_datum_feature(1, a);
    // B's compound datum was read before: a group naming A.
    const tag_t ab = multiple({a});
    // Members of a group are slot numbers, not tags: 1 is the slot where A's record was put above.
    const int members[1] = {1};
    // The tag in he_id is what ties the slot to the compound datum, so the frame's reference to it
    // can be resolved to slot 2 without another read.
    slot(2).he_id = static_cast<int>(ab);
    slot(2).entity = create_detail(GCO_GROUP_MEMBERS, 1, members);
    slot(2).header = create_entity_header(GCO_HEADER_FULL, GCO_GROUP, 0, GCO_REALM_MODEL, DRAFT_YES,
                                          DRAFT_YES, DRAFT_USAGE_SERVING);
    tag_t fcf = NULL_TAG;
    const tag_t feature = fcf_on({faces_[2]}, {{0.1, {ab, c, a}}, {0.2, {b, kNone, kNone}}}, &fcf);
    // Slots 1 and 2 are taken, so the FCF's record goes to 3, and the datums read on demand follow
    // it: C at 4, B at 5. The first frame's references then read 2, 4, 1, which is primary,
    // secondary, tertiary and not slot order.
    int gco = 3;
    std::string log;
    read(feature, &gco, &log);
    // C and B are not read yet: the identifier reader reads them after the record, in the order
    // the frames name them.
    EXPECT_EQ(relations(3), (std::vector<Relation>{{REL_APPLIES_TO, 'k', face(2)},
                                                   {REL_DATUM_REFERENCE, 'k', 2},
                                                   {REL_DATUM_REFERENCE, 'k', 4},
                                                   {REL_DATUM_REFERENCE, 'k', 1},
                                                   {REL_NEXT_FRAME, 'u', 1},
                                                   {REL_DATUM_REFERENCE, 'k', 5}}));
    EXPECT_EQ(slot(4).he_id, static_cast<int>(c));
    EXPECT_EQ(slot(5).he_id, static_cast<int>(b));
    EXPECT_EQ(run_status.read_status, 0) << log;
    EXPECT_EQ(values(3), (std::vector<double>{0.1, 0.2}));
}

TEST_F(Gdt_Info_Test, DatumIdentifierAlreadyReadCreatesNothingNew)
{
    const tag_t a = datum(faces_[0], "A");
    put_datum_feature(1, a);
    int gco = 2;
    std::string log;
    std::string journal = journal_of([&] { read(a, &gco, &log); });
    // A known datum leaves the counter where it was and slot 2 empty, and it is neither an error
    // nor an unprocessed type.
    EXPECT_EQ(gco, 2);
    EXPECT_EQ(slot(2).entity, nullptr);
    EXPECT_FALSE(has(log, "not available")) << log;
    EXPECT_FALSE(has(log, "Unprocessed")) << log;
    EXPECT_EQ(run_status.read_status, 0);
    // Not read before: the identifier reader reads it into the next slot.
    const tag_t b = datum(faces_[1], "B");
    // The counter is still 2 after the first read, so B must land in slot 2.
    read(b, &gco, &log);
    EXPECT_EQ(gco, 3);
    ASSERT_NE(record(2), nullptr) << log;
    EXPECT_EQ(record(2)->dim_type, DIM2_DATUM_FEATURE);
    EXPECT_EQ(slot(2).he_id, static_cast<int>(b));
}

TEST_F(Gdt_Info_Test, DatumTypeThatGivesACompoundDatumLeavesItWhole)
{
    const tag_t a = datum(faces_[0], "A");
    put_datum_feature(1, a);
    const tag_t m = multiple({a});
    // The object reports two types, the identifier one first. The result must still be one group
    // record: neither a datum feature made from the first type nor a second record for the second.
    const int types[2] = {UF_GDT_DATUM_IDENTIFIER_TYPE, UF_GDT_DATUM_MULTIPLE_TYPE};
    ASSERT_EQ(nx_set_gdt_tolerance_types(m, 2, types), 0);
    int gco = 2;
    read(m, &gco);
    ASSERT_EQ(gco, 3);
    EXPECT_EQ(slot(2).header->entity_type, GCO_GROUP);
    const auto* group = static_cast<const GCO_Detail*>(slot(2).entity);
    EXPECT_EQ(group->record_type, GCO_GROUP);
    ASSERT_EQ(group->num_ents, 1);
    // The member is the slot of A's existing record, so A was found and not read again.
    EXPECT_EQ(group->ents[0], 1);
}

TEST_F(Gdt_Info_Test, TypeNamesAndTheSummaryOfUnprocessedTypes)
{
    // The cases take the lowest and highest known types, 0 and 15, the gap at 2, and the values
    // just outside, 16 and -1. Each name starts with a blank because the summary joins them
    // without a separator.
    const std::vector<std::pair<int, std::string>> names = {
        {0, " UF_GDT_DATUM_TARGET_POINT_TYPE"},
        {3, " UF_GDT_DATUM_IDENTIFIER_TYPE"},
        {9, " UF_GDT_DIRECTED_DIMENSION_TYPE"},
        {13, " UF_GDT_LIMITS_AND_FITS_TOLERANCE_TYPE"},
        {15, " UF_GDT_DATUM_TARGET_USER_DEFINED_TYPE"},
        {2, " Unknown tolerance type 2"},
        {16, " Unknown tolerance type 16"},
        {-1, " Unknown tolerance type -1"}};
    for (const auto& [type, name] : names) EXPECT_EQ(gdt_tolerance_type_name(type), name);

    // Six names of 38 characters and a short one: five fit below 198, nothing after them.
    const tag_t t = size_only({faces_[1]}, 3, 5.0);
    // Five names make 5 x 38 = 190 characters. A sixth would make 228, and even the short name of
    // type 2, with 25 characters, would make 215, so both stay out.
    const int types[7] = {13, 13, 13, 13, 13, 13, 2};
    ASSERT_EQ(nx_set_gdt_tolerance_types(t, 7, types), 0);
    nx_reader_environment.routine_tracing = true;
    int gco = 1;
    std::string log;
    read(t, &gco, &log);
    std::string five;
    for (int k = 0; k < 5; ++k) five += " UF_GDT_LIMITS_AND_FITS_TOLERANCE_TYPE";
    ASSERT_EQ(five.size(), 190u);
    EXPECT_TRUE(has(log, "Unprocessed gdt tolerance type " + five + "\n")) << log;
    // The 6 is the position in the list, counted from 0, and the 2 is the type. This line is
    // written for the last type although the summary had no room for it.
    EXPECT_TRUE(has(log, "Tolerance type 6  Unknown tolerance type 2\n")) << log;
    EXPECT_TRUE(has(log, "DEBG : Begin RD_GDT_info_UG\n")) << log;
    EXPECT_TRUE(has(log, "DEBG : End RD_GDT_info_UG [0]\n")) << log;
    // The object does have a size tolerance, but the list of types was replaced by ones that are
    // not read, so no record is made: the reported types decide what the reader does.
    EXPECT_EQ(gco, 1);
}

TEST_F(Gdt_Info_Test, FeatureTypesAreLoggedByName)
{
    // UF_GDT_FEATURE_TYPE_MAX is itself a type with a name, so it belongs to the known cases. The
    // first unknown value is one above it, 33.
    const std::vector<std::pair<int, std::string>> cases = {
        {UF_GDT_GENERAL_FEATURE, "tol 0 feature type UF_GDT_GENERAL_FEATURE\n"},
        {UF_GDT_PIN_FEATURE, "tol 0 feature type UF_GDT_PIN_FEATURE\n"},
        {UF_GDT_EDGE_BLEND_FEATURE, "tol 0 feature type UF_GDT_EDGE_BLEND_FEATURE\n"},
        {UF_GDT_FEATURE_TYPE_MAX, "tol 0 feature type UF_GDT_PIN_MEASUREMENT_FEATURE\n"}};
    // Types NX may give that ours never makes.
    EXPECT_EQ(gdt_feature_type_message(2, UF_GDT_FEATURE_TYPE_MAX + 1),
              "tol 2 unknown feature type 33\n");
    EXPECT_EQ(gdt_feature_type_message(1, -1), "tol 1 unknown feature type -1\n");
    for (const auto& [type, line] : cases) {
        std::vector<tag_t> faces = {faces_[2]};
        UF_GDT_feature_s f = feature_over(faces, type);
        UF_GDT_size_s s = size_record(3, 1.0, 0, 0);
        tag_t t = NULL_TAG;
        ASSERT_EQ(UF_GDT_create_size_tolerance(&f, &s, &t), 0);
        int gco = 1;
        std::string log;
        read(t, &gco, &log);
        EXPECT_TRUE(has(log, line)) << log;
        // The slot is emptied by hand because each round reads into slot 1 again. The entity is
        // freed before the header, as a block does not free the entity of a slot that has no
        // header.
        slot(1).he_id = -1;
        free_gco_entity(slots(), 1);
        free_entity_header(&slot(1).header);
        free_relations(&slot(1).relations);
        // TearDown frees an entity it finds in a slot without a header, so a pointer left here
        // would be freed twice.
        slot(1).entity = nullptr;
    }
}

TEST_F(Gdt_Info_Test, FullBlockIsAnErrorWithNothingWritten)
{
    tag_t fcf = NULL_TAG;
    const tag_t feature = fcf_on({faces_[2]}, {{0.1, {kNone, kNone, kNone}}}, &fcf);
    // With a capacity of 4 the usable slots are 0 to 3, so a counter of 4 is already past the end.
    // The block itself is larger, which is why slot 4 can be looked at afterwards to see that
    // nothing was written.
    nx_reader_state.initial_capacity = 4;
    int gco = 4;
    std::string log;
    EXPECT_EQ(read(feature, &gco, &log), 0);
    EXPECT_EQ(gco, 4);
    EXPECT_EQ(slot(4).header, nullptr);
    EXPECT_EQ(slot(4).entity, nullptr);
    EXPECT_TRUE(has(log, "ERROR : no free gco id for GDT feature of GDT tag " +
                             std::to_string(feature) + "\n"))
        << log;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    EXPECT_EQ(block_.max_ents, kSlots) << "the block is never grown";
}

TEST_F(Gdt_Info_Test, QueriesNxCannotAnswerLeaveTheObjectUnreadAndTheRunTold)
{
    tag_t fcf = NULL_TAG;
    const tag_t feature = fcf_on({faces_[2]}, {{0.1, {kNone, kNone, kNone}}}, &fcf);
    // The object has no size tolerance, yet the size query is in the list: the reader asks it
    // anyway, and its failure must stop the object like the others.
    for (const char* call :
         {"UF_GDT_ask_tolerance_types", "UF_GDT_ask_feature_parms", "UF_GDT_ask_fcf_tags",
          "UF_GDT_ask_size_tolerance_parms", "UF_GDT_ask_fcf_parms"}) {
        // The status is reset in each round, otherwise a failure from the round before would hide
        // a query whose error is not reported.
        run_status.read_status = 0;
        ASSERT_EQ(nx_inject_faults((std::string(call) + "=ifail:947002@1").c_str()), 0);
        int gco = 1;
        std::string log;
        EXPECT_EQ(read(feature, &gco, &log), 0);
        nx_clear_faults();
        EXPECT_EQ(gco, 1) << call;
        // Slot 1 is not cleaned between rounds, since a failed read must leave it empty. A record
        // kept by mistake would show here.
        EXPECT_EQ(slot(1).entity, nullptr) << call;
        EXPECT_TRUE(has(log, call)) << log;
        EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED) << call;
    }
    // Counted after all rounds, this covers the early exits too: what one query returned must be
    // released when a later one fails.
    EXPECT_EQ(nx_allocated_count(), 0u);
}

TEST_F(Gdt_Info_Test, DirectedDimensionNxCannotGiveLeavesTheObjectUnread)
{
    // The directed query has its own test because the object of the loop above has no directed
    // dimension for it to fail on.
    const tag_t t = size_only({faces_[1], faces_[4]}, 3, 20.0);
    UF_GDT_directed_s d;
    ASSERT_EQ(UF_GDT_init(UF_GDT_DIRECTED_KIND, &d), 0);
    d.size = size_record(3, 20.0, 0.1, -0.1);
    tag_t origin = faces_[4];
    d.origin_count = 1;
    d.origins = &origin;
    ASSERT_EQ(UF_GDT_set_directed_dimension(t, &d), 0);
    ASSERT_EQ(nx_inject_faults("UF_GDT_ask_directed_dimension=ifail:947002@1"), 0);
    int gco = 1;
    std::string log;
    read(t, &gco, &log);
    EXPECT_EQ(gco, 1);
    EXPECT_EQ(slot(1).entity, nullptr);
    EXPECT_TRUE(has(log, "UF_GDT_ask_directed_dimension")) << log;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    EXPECT_EQ(nx_allocated_count(), 0u);
}

TEST_F(Gdt_Info_Test, RecordMemoryCannotHoldIsAnErrorWithNothingStored)
{
    const tag_t t = size_only({faces_[1]}, 3, 20.0);
    int gco = 1;
    std::string log;
    // From here on allocations fail, starting with the next one. The -1 after the read turns this
    // off again, before the checks and the clean-up need memory.
    gco_fail_allocations_after(0);
    read(t, &gco, &log);
    gco_fail_allocations_after(-1);
    // The counter must not move for a record that was not stored, so the next object can use the
    // same slot.
    EXPECT_EQ(gco, 1);
    EXPECT_EQ(slot(1).entity, nullptr);
    EXPECT_EQ(slot(1).header, nullptr);
    EXPECT_TRUE(has(log, "ERROR : GDT feature of tag " + std::to_string(t) + " not stored\n"))
        << log;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
}

TEST_F(Gdt_Info_Test, DisplayInstanceRecordIsMergedFreedAndItsSlotCleared)
{
    tag_t fcf = NULL_TAG;
    const tag_t feature = fcf_on({faces_[2]}, {{0.1, {kNone, kNone, kNone}}}, &fcf);
    const tag_t shown = instance(feature);
    // Both semantic modes must merge the display record. The GD&T record takes slot 1, and the
    // temporary one from the instance is expected to be gone from slot 2, so the counter ends at 2
    // and not 3.
    for (int mode : {PMI_READ_SEMANTIC, PMI_READ_LINKED}) {
        addin_options.view.read_pmi = mode;
        int gco = 1;
        std::string log;
        read(feature, &gco, &log);
        EXPECT_EQ(gco, 2) << mode;
        EXPECT_EQ(record(1)->dim_type, DIM2_GDT);
        // The temporary record the instance gave (it draws nothing, so it holds nothing) is
        // freed: no slot holds it for the next reader.
        EXPECT_EQ(slot(2).entity, nullptr) << mode;
        EXPECT_TRUE(has(log, "UF_GDT_ask_tags (util_gdt_display_instance) for tag " +
                                 std::to_string(shown) + " returns 0 curves, 0 texts\n"))
            << log;
        free_gco_entity(slots(), 1);
        free_entity_header(&slot(1).header);
        free_relations(&slot(1).relations);
        // Cleared so that the next mode starts with an empty slot and TearDown does not free the
        // record again.
        slot(1).entity = nullptr;
    }
}

TEST_F(Gdt_Info_Test, FrameEntryOfASlotThatIsNoFrameIsRefused)
{
    const int none[3] = {-1, -1, -1};
    std::string log =
        messages([&] { EXPECT_EQ(add_fcf_frame_to_gdt(slots(), 1, 1, 0.1, none), -1); });
    EXPECT_TRUE(has(log, "Error - ZID id 1 is not a Feature Control Frame\n")) << log;
    const tag_t a = datum(faces_[0], "A");
    put_datum_feature(2, a); // a dimension2, of another kind
    log = messages([&] { EXPECT_EQ(add_fcf_frame_to_gdt(slots(), 2, 1, 0.1, none), -1); });
    EXPECT_TRUE(has(log, "Error - ZID id 2 is not a Feature Control Frame\n")) << log;
    // A frame record takes its entries in order, and grows to hold them.
    int next = 3;
    // The face is just a number here, since no NX object is asked for it. The last check finds it
    // again as the first relation.
    const int f[1] = {42};
    ASSERT_EQ(create_gdt_dim2(&block_, &next, f, 1, 1, 0), 3);
    // A -1 stands for no datum and is skipped: 7, -1, 9 gives two references, 7 and 9, with
    // nothing kept for the empty place.
    const int datums[3] = {7, -1, 9};
    // Entries are numbered from 1 and must come without gaps. Entry 2 on a record with no entries
    // is refused and leaves the count at 0.
    log = messages([&] { EXPECT_EQ(add_fcf_frame_to_gdt(slots(), 3, 2, 0.1, none), -1); });
    EXPECT_EQ(record(3)->nvals, 0);
    EXPECT_EQ(add_fcf_frame_to_gdt(slots(), 3, 1, 0.1, datums), 0);
    EXPECT_EQ(add_fcf_frame_to_gdt(slots(), 3, 2, 0.2, none), 0);
    EXPECT_EQ(add_fcf_frame_to_gdt(slots(), 3, 3, 0.3, none), 0);
    EXPECT_EQ(values(3), (std::vector<double>{0.1, 0.2, 0.3}));
    EXPECT_EQ(record(3)->upper_tol_value[2], 0.0);
    // Three entries give two REL_NEXT_FRAME relations, because the first entry needs none. The
    // datums of entry 1 come before both.
    EXPECT_EQ(relations(3), (std::vector<Relation>{{REL_APPLIES_TO, 'k', 42},
                                                   {REL_DATUM_REFERENCE, 'k', 7},
                                                   {REL_DATUM_REFERENCE, 'k', 9},
                                                   {REL_NEXT_FRAME, 'u', 1},
                                                   {REL_NEXT_FRAME, 'u', 1}}));
    // A record without relations gets its first with the datum.
    int bare = 4;
    // Made with no faces, so the record starts without a relation list, unlike the one at slot 3.
    ASSERT_EQ(create_gdt_dim2(&block_, &bare, nullptr, 0, 1, 0), 4);
    EXPECT_EQ(add_fcf_frame_to_gdt(slots(), 4, 1, 0.5, datums), 0);
    EXPECT_EQ(relations(4), (std::vector<Relation>{{REL_DATUM_REFERENCE, 'k', 7},
                                                   {REL_DATUM_REFERENCE, 'k', 9}}));
    // Out of memory on the way: refused, the entries kept.
    gco_fail_allocations_after(0);
    // Entry 4 is the right next number, so only the failed allocation can be the reason for the
    // refusal.
    EXPECT_EQ(add_fcf_frame_to_gdt(slots(), 3, 4, 0.4, none), -1);
    gco_fail_allocations_after(-1);
    EXPECT_EQ(values(3), (std::vector<double>{0.1, 0.2, 0.3}));
}

// The entity cycle hands a GD&T object to this reader in the semantic modes only.
TEST_F(Gdt_Info_Test, EntityCycleReadsGdtSemanticallyInModesTwoAndThree)
{
    tag_t fcf = NULL_TAG;
    const tag_t feature = fcf_on({faces_[2]}, {{0.05, {kNone, kNone, kNone}}}, &fcf);
    add_size(feature, 3, 10.0, 0.1, -0.2);
    // Every entity kind is switched on and the mode is the only thing changed between rounds, so
    // the mode alone must explain the difference in the result.
    for (int& m : entity_mask) m = 1;
    noshow_option = 0;
    nx_reader_state.top_part_path = path("gdt.prt");
    for (int mode : {PMI_READ_RENDERED, PMI_READ_SEMANTIC, PMI_READ_LINKED}) {
        addin_options.view.read_pmi = mode;
        int counter = 1;
        tag_t tags[1] = {feature};
        const std::string log = messages([&] {
            read_ug_gco(block_.max_ents, slots(), &counter, tags, 1, path("gdt.prt").c_str());
        });
        const GCO_Dimension2* d = record(1);
        const bool semantic = mode != PMI_READ_RENDERED;
        // One comparison serves all modes: the chain of checks must be true in the semantic ones
        // and false in the rendered one, whatever slot 1 holds then. The null checks come first
        // because the slot may be empty.
        ASSERT_EQ(d != nullptr && slot(1).header != nullptr &&
                      slot(1).header->entity_type == GCO_DIMENSION2 && d->dim_type == DIM2_GDT,
                  semantic)
            << mode << log;
        if (semantic) {
            EXPECT_EQ(values(1), (std::vector<double>{10.0, 0.05})) << mode;
            EXPECT_EQ(slot(1).he_id, static_cast<int>(feature));
        }
        // All slots from 1 up are cleared, as the entity cycle may have filled more than the one
        // looked at. Entities without a header are freed apart, since free_gco_entity goes with
        // slots that have one.
        for (int id = 1; id < block_.max_ents; ++id) {
            GCO_Data& s = slot(id);
            if (s.header == nullptr && s.entity != nullptr)
                free_dimension2(reinterpret_cast<GCO_Dimension2**>(&s.entity));
            free_gco_entity(slots(), id);
            if (s.header != nullptr) free_entity_header(&s.header);
            if (s.relations != nullptr) free_relations(&s.relations);
            if (s.attributes != nullptr) free_attributes(&s.attributes);
            // Resetting he_id along with the pointers matters: a tag left behind could make the
            // object look already read in the next mode.
            s = GCO_Data{-1, -1, nullptr, nullptr, nullptr, nullptr};
        }
    }
}

// --- the temporary display record merged

class Gdt_Merge_Test : public ::testing::Test {
protected:
    // Both records are freed after a merge. This works only if a part that moved is gone from the
    // temporary record, otherwise it would be freed twice.
    void TearDown() override
    {
        free_dimension2(&r_);
        free_dimension2(&t_);
    }
    static void add_graphics(GCO_Dimension2* d, int n)
    {
        for (int k = 0; k < n; ++k)
            ASSERT_NE(append_dim2_graphic(d, DIM2_ROLE_RENDER, 0, Dim2_Graphic_Style{}), nullptr);
    }
    // Sets a new array and does not append, so call it once per record. Each symbol is a copy of
    // its own, owned by the record.
    static void add_symbols(GCO_Dimension2* d, int n)
    {
        d->term_symbols = static_cast<GCO_Dim2_Term_Symbol**>(gco_calloc(n, sizeof(void*)));
        const GCO_Dim2_Term_Symbol plain{};
        for (int k = 0; k < n; ++k) d->term_symbols[k] = copy_dim2_term_symbol(&plain);
        d->nsymbols = n;
    }
    // A text whose orientation is the identity, or all zero (never set).
    static void add_text(GCO_Dimension2* d, bool oriented)
    {
        d->text = static_cast<Gco_char_block2**>(gco_calloc(1, sizeof(void*)));
        d->text[0] = create_dim2_text(GCO_MODE_EMPTY);
        // Cleared first so that the result does not depend on what a new text starts with. An
        // all-zero matrix is no rotation, which lets the merge tell "never set" from the identity.
        std::memset(&d->text[0]->orient, 0, sizeof(Mat3));
        for (int k = 0; oriented && k < 3; ++k) d->text[0]->orient.m[k][k] = 1.0;
        d->ntext = 1;
    }
    // The 6 is only the record's id for the log lines. The flag says whether the record is a
    // frame's, which decides if symbols may move.
    std::string merge(bool frame)
    {
        return capture_.written([&] { EXPECT_EQ(gdt_merge_display_record(r_, 6, t_, frame), 0); });
    }
    GCO_Dimension2* r_ = create_dimension2(GCO_DIM2_EMPTY);
    GCO_Dimension2* t_ = create_dimension2(GCO_DIM2_EMPTY);
    quillon_test::Progress_Capture capture_;
};

TEST_F(Gdt_Merge_Test, WhatTheRecordLacksMovesFromTheTemporaryOne)
{
    // This class does not use the shared GD&T fixture, which turns debug output on, so the test
    // does it here for the "reset" lines it looks for.
    const int debug_was = progress_log.debug_on;
    progress_log.debug_on = 1;
    add_graphics(t_, 2);
    add_symbols(t_, 1);
    add_text(t_, true);
    // Kept to show that the text itself moves: the same pointer must turn up in the record, not a
    // copy.
    Gco_char_block2* text = t_->text[0];
    std::string log = merge(false);
    EXPECT_EQ(r_->ngraphics, 2);
    // The temporary record must give up what was taken, or the two would own the same graphics.
    EXPECT_EQ(t_->ngraphics, 0);
    EXPECT_EQ(r_->nsymbols, 0) << "symbols move to a frame's record only";
    EXPECT_EQ(t_->nsymbols, 1);
    ASSERT_EQ(r_->ntext, 1);
    EXPECT_EQ(r_->text[0], text);
    EXPECT_EQ(t_->ntext, 0);
    EXPECT_TRUE(has(log, "Graphics reset for dimension2 id 6\n")) << log;
    EXPECT_TRUE(has(log, "Text reset for dimension2 id 6\n")) << log;
    EXPECT_FALSE(has(log, "Graphic symbols reset")) << log;
    // The second merge works on what the first left. Only the symbols remain to be taken, and now
    // the frame flag lets them move.
    log = merge(true);
    EXPECT_EQ(r_->nsymbols, 1);
    EXPECT_TRUE(has(log, "Graphic symbols reset for dimension2 id 6\n")) << log;
    progress_log.debug_on = debug_was;
}

TEST_F(Gdt_Merge_Test, TextsReplaceTheRecordsOnlyWhenItsOrientationWasNeverSet)
{
    for (bool oriented : {true, false}) {
        // Each round needs fresh records, because the merge before may have moved parts between
        // them.
        free_dimension2(&r_);
        free_dimension2(&t_);
        r_ = create_dimension2(GCO_DIM2_EMPTY);
        t_ = create_dimension2(GCO_DIM2_EMPTY);
        add_graphics(r_, 1);
        add_graphics(t_, 3);
        add_text(r_, oriented);
        add_text(t_, true);
        Gco_char_block2* own = r_->text[0];
        Gco_char_block2* shown = t_->text[0];
        merge(true);
        // With the identity set, the record keeps its own text. With the zero matrix, it takes the
        // temporary record's text although it already had one.
        EXPECT_EQ(r_->text[0], oriented ? own : shown) << oriented;
        EXPECT_EQ(r_->ngraphics, 1) << "graphics it has are kept";
        EXPECT_EQ(t_->ngraphics, 3);
    }
    // Nothing to take: the record as it was.
    EXPECT_EQ(gdt_merge_display_record(r_, 6, nullptr, true), 0);
    // No temporary record is a normal case and gives 0, but no record to merge into is an error
    // and gives -1.
    EXPECT_EQ(gdt_merge_display_record(nullptr, 6, t_, true), -1);
}

} // namespace
