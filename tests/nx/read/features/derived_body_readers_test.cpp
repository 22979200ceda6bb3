// Bodies copied from another body: the copying feature's ditto of the copied body's detail, the
// records it takes and fills, and the failures that make nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "gco/store/structure_records.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/features/body_feature_readers.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_session.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

using quillon_test::Model;
using reader_filter_test::has;

namespace {

constexpr int LAYER = 7;
constexpr int OTHER_DETAIL = 1;

class Derived_Body_Test : public reader_filter_test::Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        nx_reader_environment.debug = 1;
        detail_ = m_.add(GCO_DETAIL, create_detail(GCO_MODE_DEFAULT));
        m_.add(GCO_DETAIL, create_detail(GCO_MODE_DEFAULT)); // OTHER_DETAIL
        copied_ = solid_block(0.1);
    }

    // The record of a copying feature whose tool body reference is the copied body.
    static Feat_struc record_of(tag_t feature, const char* name, int tool_ref)
    {
        Feat_struc f;
        f.ug_tag = feature;
        f.fname = name;
        f.tool_ref = tool_ref;
        return f;
    }
    static Extract_Body& extract_record(tag_t feature, int detail_id = -1)
    {
        Extract_Body e;
        e.extract_tag = feature;
        e.detail_id = detail_id;
        nx_reader_state.extract_bodies.push_back(e);
        return nx_reader_state.extract_bodies.back();
    }
    void copied_body_detail()
    {
        Part_Struc p;
        p.part_name = "part.prt";
        p.body_tag = static_cast<int>(copied_);
        p.gco_detail_id = detail_;
        nx_reader_state.part_struc.push_back(p);
    }

    using Reader = int (*)(tag_t, tag_t, int, int, Feat_struc*, int, GCO_Data*, int, int*);
    int read(Reader reader, tag_t body, Feat_struc* rec, int* next_id, std::string* log = nullptr)
    {
        int result = 0;
        const std::string text = messages([&] {
            result =
                reader(body, rec->ug_tag, LAYER, 0, rec, 1, m_.slots(), m_.block.max_ents, next_id);
        });
        if (log != nullptr) *log = text;
        m_.block.num_ents = std::max(m_.block.num_ents, *next_id);
        return result;
    }

    // The slot holds a ditto of the detail placed where the copy stands.
    void expect_identity_ditto(int id, int detail, int he_id)
    {
        ASSERT_NE(m_.slot(id).header, nullptr);
        EXPECT_EQ(m_.slot(id).header->entity_type, GCO_DITTO);
        EXPECT_EQ(m_.slot(id).header->usage, 'g');
        EXPECT_EQ(m_.slot(id).header->layer_number, LAYER);
        EXPECT_EQ(m_.slot(id).he_id, he_id);
        EXPECT_EQ(m_.slot(id).attributes, nullptr);
        const auto* d = m_.record<GCO_Ditto>(id);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->detail_id, detail);
        EXPECT_EQ(d->scale, 1.0);
        const double identity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        const double* m = &d->matrix.m[0][0];
        for (int k = 0; k < 9; ++k) EXPECT_EQ(m[k], identity[k / 3][k % 3]) << k;
        EXPECT_EQ(d->offset.x, 0.0);
        EXPECT_EQ(d->offset.y, 0.0);
        EXPECT_EQ(d->offset.z, 0.0);
    }

    Model m_{8};
    int detail_ = -1;
    tag_t copied_ = NULL_TAG;
};

// Every failure makes nothing and leaves the next free gco id: a feature no extract record
// knows, a copied body without a detail (also a record without a tool body reference, which must
// not match an entry that has no body either), an extract record still without its detail, and
// a full block.
TEST_F(Derived_Body_Test, AFailureMakesNothingAndSaysWhy)
{
    struct Case {
        const char* what;
        bool promotion;
        bool record;
        int record_detail;
        int part_body; // 0: no entry; -1: an entry without body; 1: the copied body; 2: the
                       // copied body without its detail
        int tool_ref;  // 1: the copied body
        bool full;
        const char* line;
    };
    const Case cases[] = {
        {"no record", false, false, 0, 1, 1, false,
         "<FEAT> - Error - EXTRACT_BODY 'COPY(2)' not yet processed\n"},
        {"no promotion record", true, false, 0, 1, 1, false,
         "<FEAT> - Error - PROMOTION 'COPY(2)' not yet processed\n"},
        {"no detail", false, true, 0, 0, 1, false, "No matching detail id\n"},
        {"no tool body", true, true, -1, -1, -1, false, "No matching detail id\n"},
        {"entry without detail", true, true, -1, 2, 1, false, "No matching detail id\n"},
        {"record without detail", false, true, -1, 1, 1, false,
         "<FEAT> - Error - No gco detail id for EXTRACT_BODY 'COPY(2)'\n"},
        {"full block", true, true, 0, 1, 1, true, "no room for the ditto"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nx_reader_state = Nx_Reader_State{};
        nx_reader_environment.debug = 0; // every one of these lines is written all the same
        const tag_t body = solid_block();
        const tag_t f = feature(c.promotion ? "PROMOTION" : "EXTRACT_BODY", body);
        if (c.record) extract_record(f, c.record_detail == 0 ? detail_ : c.record_detail);
        if (c.part_body != 0) {
            Part_Struc p;
            p.body_tag = c.part_body > 0 ? static_cast<int>(copied_) : -1;
            p.gco_detail_id = c.part_body == 2 ? -1 : detail_;
            nx_reader_state.part_struc.push_back(p);
        }
        Feat_struc rec = record_of(f, "COPY(2)", c.tool_ref == 1 ? static_cast<int>(copied_) : -1);
        int next_id = c.full ? m_.block.max_ents : m_.block.num_ents;
        const int before = next_id;
        std::string log;
        EXPECT_EQ(read(c.promotion ? read_promotion_feature : read_extract_body_feature, body, &rec,
                       &next_id, &log),
                  FEATURE_READ_PARTLY);
        EXPECT_TRUE(has(log, c.line)) << log;
        EXPECT_EQ(next_id, before);
        EXPECT_EQ(m_.slot(2).header, nullptr);
        EXPECT_EQ(rec.gco_id, 0);
    }
}

// Without its record (a feature read on its own has none) a copy makes nothing.
TEST_F(Derived_Body_Test, ACopyWithoutItsFeatureRecordMakesNothing)
{
    copied_body_detail();
    const tag_t body = solid_block();
    const tag_t f = feature("PROMOTION", body);
    extract_record(f, detail_);
    int next_id = m_.block.num_ents;
    EXPECT_EQ(read_promotion_feature(body, f, LAYER, 0, nullptr, 0, m_.slots(), m_.block.max_ents,
                                     &next_id),
              FEATURE_READ_PARTLY);
    EXPECT_EQ(next_id, m_.block.num_ents);
    EXPECT_EQ(nx_reader_state.extract_bodies.front().ditto_id, -1);
}

// "No matching detail id" is an information line: it goes with the info channel, not the
// debug channel.
TEST_F(Derived_Body_Test, NoMatchingDetailIsWrittenOnTheInfoChannel)
{
    const tag_t body = solid_block();
    const tag_t f = feature("EXTRACT_BODY", body);
    extract_record(f, detail_);
    Feat_struc rec = record_of(f, "EXTRACT_BODY(3)", static_cast<int>(copied_));
    int next_id = m_.block.num_ents;
    std::string log;
    progress_log.debug_on = 0;
    read(read_extract_body_feature, body, &rec, &next_id, &log);
    EXPECT_TRUE(has(log, "No matching detail id\n")) << log;
    progress_log.debug_on = 1;
    progress_log.info_on = 0;
    read(read_extract_body_feature, body, &rec, &next_id, &log);
    EXPECT_FALSE(has(log, "No matching detail id")) << log;
}

// Two bodies extracting the one body: both dittos refer to its one detail, each with scale 1, the
// identity and no translation, each the gco id of its feature's record.
TEST_F(Derived_Body_Test, TwoBodiesExtractingOneBodyMakeTwoDittosOfTheOneDetail)
{
    copied_body_detail();
    const tag_t first = solid_block(), second = solid_block(0.05);
    const tag_t f1 = feature("EXTRACT_BODY", first), f2 = feature("EXTRACT_BODY", second);
    extract_record(f1, detail_);
    extract_record(f2, detail_);
    Feat_struc r1 = record_of(f1, "EXTRACT_BODY(1)", static_cast<int>(copied_));
    Feat_struc r2 = record_of(f2, "EXTRACT_BODY(2)", static_cast<int>(copied_));
    int next_id = m_.block.num_ents;
    std::string log;
    ASSERT_EQ(read(read_extract_body_feature, first, &r1, &next_id, &log), FEATURE_READ);
    EXPECT_TRUE(has(log, "<FEAT> - EXTRACT_BODY 'EXTRACT_BODY(1)' is gco detail 0\n")) << log;
    EXPECT_TRUE(has(log, "Ditto created at gco id 2, referencing detail 0\n")) << log;
    ASSERT_EQ(read(read_extract_body_feature, second, &r2, &next_id), FEATURE_READ);
    EXPECT_EQ(next_id, 4);
    EXPECT_EQ(r1.gco_id, 2);
    EXPECT_EQ(r2.gco_id, 3);
    // Neither body is an occurrence or a solid's prototype: each ditto stands for its own body.
    expect_identity_ditto(2, detail_, static_cast<int>(first));
    expect_identity_ditto(3, detail_, static_cast<int>(second));
    for (const Extract_Body& e : nx_reader_state.extract_bodies) {
        EXPECT_EQ(e.detail_id, detail_);
        EXPECT_EQ(e.ditto_id, -1); // an extract's ditto is its record's gco id only
    }
}

// An extracted body that a solid entry has as its prototype: the ditto stands for that solid;
// an occurrence stands for itself whatever the solids say.
TEST_F(Derived_Body_Test, AnExtractDittoStandsForTheSolidWhoseOccurrenceTheBodyIs)
{
    for (const bool occurrence : {false, true}) {
        SCOPED_TRACE(occurrence ? "occurrence" : "prototype");
        nx_reader_state = Nx_Reader_State{};
        copied_body_detail();
        const tag_t body = solid_block(), occurrence_solid = solid_block(0.2);
        Solid_Req other, holder;
        other.tag = solid_block(0.3);
        holder.tag = occurrence_solid;
        holder.sol_occ = body;
        nx_reader_state.solids = {other, holder};
        const tag_t f = feature("EXTRACT_BODY", body);
        extract_record(f, detail_);
        Feat_struc rec = record_of(f, "EXTRACT_BODY(1)", static_cast<int>(copied_));
        int next_id = m_.block.num_ents;
        const int id = next_id;
        if (occurrence) {
            ASSERT_EQ(nx_inject_faults("UF_ASSEM_is_occurrence=answer:1@1"), 0);
        }
        std::string log;
        ASSERT_EQ(read(read_extract_body_feature, body, &rec, &next_id, &log), FEATURE_READ);
        nx_clear_faults();
        expect_identity_ditto(id, detail_, static_cast<int>(occurrence ? body : occurrence_solid));
        EXPECT_EQ(has(log, "<FEAT> - Body " + std::to_string(body) + " has occ " +
                               std::to_string(occurrence_solid) + "\n"),
                  !occurrence)
            << log;
        EXPECT_EQ(has(log, "<FEAT> - solids[1].sol_list = " + std::to_string(occurrence_solid) +
                               ", solids[1].sol_occ_list = " + std::to_string(body) + "\n"),
                  !occurrence)
            << log;
    }
}

// A promotion record without its detail takes the copied body's, and its ditto_id the ditto; one
// that has a detail keeps it. A promoted ditto stands for its body whatever the solids say.
TEST_F(Derived_Body_Test, APromotionRecordWithoutDetailTakesItAndItsDitto)
{
    struct Case {
        const char* kind;
        int record_detail;
        int detail_after;
    };
    const Case cases[] = {{"PROMOTION", -1, 0}, {"LINKED_BODY", OTHER_DETAIL, OTHER_DETAIL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        nx_reader_state = Nx_Reader_State{};
        copied_body_detail();
        const tag_t body = solid_block();
        Solid_Req holder;
        holder.tag = solid_block(0.2);
        holder.sol_occ = body;
        nx_reader_state.solids = {holder};
        const tag_t f = feature(c.kind, body);
        extract_record(f, c.record_detail);
        Feat_struc rec = record_of(f, "PROMOTION(1)", static_cast<int>(copied_));
        int next_id = m_.block.num_ents;
        const int id = next_id;
        std::string log;
        ASSERT_EQ(read(read_promotion_feature, body, &rec, &next_id, &log), FEATURE_READ);
        EXPECT_TRUE(has(log, "<FEAT> - PROMOTION 'PROMOTION(1)' is gco detail " +
                                 std::to_string(c.record_detail) + "\n"))
            << log;
        expect_identity_ditto(id, detail_, static_cast<int>(body));
        const Extract_Body& e = nx_reader_state.extract_bodies.front();
        EXPECT_EQ(e.detail_id, c.detail_after);
        EXPECT_EQ(e.ditto_id, id);
        EXPECT_EQ(rec.gco_id, id);
    }
}

} // namespace
