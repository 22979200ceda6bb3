// A part's bodies through the class interface (its own solids and sheets in creation order, no
// occurrences, none deleted) and the selection collectors over dumb body rules.
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/platform/nx/nx_bodies_fixture.h"

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_reading.h"

#include <string>
#include <vector>

using nx_bodies_test::body_object;
using nx_bodies_test::kernel_block;

namespace {

// The fixture makes bodies through the UF calls and reads them back through the classes. Its two
// tags_of overloads reduce a collection or a vector to tags, so both compare directly with
// expected lists in which order and duplicates count.
class Nx_Body_Collector_Classes : public Nx_Test {
protected:
    // a.prt with one component B1 of b.prt, which holds one block; a opened, the work part.
    tag_t open_assembly()
    {
        const std::string solid = nx_test::block_solid_record(path("shape.prt"));
        EXPECT_FALSE(solid.empty());
        nx_test::write_text(path("b.prt"), nx_test::part_file("b", 2, {solid}));
        // b.prt is written before a.prt is opened, because a.prt names it as its component.
        nx_test::write_text(
            path("a.prt"),
            nx_test::part_file("a", 2, {nx_test::component(1, "b.prt", "MODEL", "B1")}));
        tag_t part = NULL_TAG;
        UF_PART_load_status_t status;
        EXPECT_EQ(UF_PART_open(path("a.prt").c_str(), &part, &status), 0);
        UF_PART_free_load_status(&status);
        return part;
    }

    // The block has edges of 10 from the given x, so bodies made at 0, 20 and 40, or at 0, 50 and
    // 100, do not touch. UF_NULLSIGN makes a new body instead of combining with an existing one.
    tag_t block_feature_body(double x)
    {
        double corner[3] = {x, 0, 0};
        char l[] = "10";
        char* lengths[3] = {l, l, l};
        tag_t feature = NULL_TAG, body = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature), 0);
        EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
        return body;
    }

    tag_t segment(double x0, double y0, double x1, double y1)
    {
        UF_CURVE_line_t data;
        data.start_point[0] = x0;
        data.start_point[1] = y0;
        data.end_point[0] = x1;
        data.end_point[1] = y1;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&data, &tag), 0);
        return tag;
    }

    // A bilinear B-surface trimmed to a rectangle: a sheet body.
    tag_t sheet()
    {
        const double k[4] = {0, 0, 1, 1};
        // Each pole is x, y, z and a weight of 1, so the four make a flat rectangle of 10 by 4 at
        // z = 0. With 2 poles of order 2 in each direction, 2 + 2 = 4 knots are needed, which is
        // the length of k.
        const double poles[16] = {0, 0, 0, 1, 10, 0, 0, 1, 0, 4, 0, 1, 10, 4, 0, 1};
        tag_t surface = NULL_TAG;
        int kf = 0, pf = 0;
        EXPECT_EQ(UF_MODL_create_bsurf(2, 2, 2, 2, k, k, poles, &surface, &kf, &pf), 0);
        // The loop runs from (1,1) over (9,1), (9,3) and (1,3) back to (1,1), inside the 10 by 4
        // surface. Every segment starts where the one before ends, so the senses are all 1.
        const std::vector<tag_t> curves = {segment(1, 1, 9, 1), segment(9, 1, 9, 3),
                                           segment(9, 3, 1, 3), segment(1, 3, 1, 1)};
        const std::vector<int> counts = {4}, types = {NX_TRIM_LOOP_BOUNDARY}, senses = {1, 1, 1, 1};
        const double tolerance = 0.01;
        const int flag = NX_TRIM_FLAG, loops = 1;
        int status = -1;
        uf5409(&surface, &tolerance, &flag, &loops, counts.data(), types.data(), curves.data(),
               senses.data(), &status);
        EXPECT_EQ(status, NX_TRIM_OK);
        return surface;
    }

    static std::vector<tag_t> tags_of(NXOpen::BodyCollection* bodies)
    {
        std::vector<tag_t> tags;
        // The range-for calls begin() on each walk, so every call of this helper reads the part's
        // bodies afresh.
        for (NXOpen::Body* body : *bodies) tags.push_back(body->Tag());
        return tags;
    }

    static std::vector<tag_t> tags_of(const std::vector<NXOpen::Body*>& bodies)
    {
        std::vector<tag_t> tags;
        for (const NXOpen::Body* body : bodies) tags.push_back(body->Tag());
        return tags;
    }

    static NXOpen::Body* body(tag_t tag)
    {
        // The result is null when the tag's object is not a Body, and such a null would be refused
        // by the rule factory.
        return dynamic_cast<NXOpen::Body*>(NXOpen::NXObjectManager::Get(tag));
    }

    template <typename F>
    static int code_of(F&& f)
    {
        // A call that throws nothing gives 0, so a comparison with an error code fails when the
        // expected exception is missing. Exceptions of other types pass through.
        try {
            f();
        } catch (const NXOpen::NXException& e) {
            return e.ErrorCode();
        }
        return 0;
    }
};

TEST_F(Nx_Body_Collector_Classes, APartsBodiesAreItsOwnSolidsAndSheetsInCreationOrder)
{
    const tag_t a = open_assembly();
    ASSERT_NE(a, NULL_TAG);
    // The occurrence of b's block is a solid in a as well; checking that it exists gives meaning
    // to its absence from Bodies() below.
    ASSERT_EQ(nx_test::objects_of_type(a, UF_solid_type).size(), 1u); // the occurrence
    const tag_t first = block_feature_body(0);
    const tag_t surface = sheet();
    // This body is made between two that stay and is deleted before the first walk, so the list
    // must close over the gap and keep the order of the rest.
    const tag_t gone = body_object(kernel_block(0, 0, 0, 0.01, 0.01, 0.01));
    const tag_t last = block_feature_body(50);
    ASSERT_EQ(UF_OBJ_delete_object(gone), 0);
    auto* part = dynamic_cast<NXOpen::Part*>(NXOpen::NXObjectManager::Get(a));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(tags_of(part->Bodies()), (std::vector<tag_t>{first, surface, last}));
    // A snapshot at each begin: a body made since is there the next time.
    const tag_t later = block_feature_body(100);
    EXPECT_EQ(tags_of(part->Bodies()), (std::vector<tag_t>{first, surface, last, later}));
    // The component's part has its block, the prototype of the occurrence.
    const tag_t b = UF_PART_ask_part_tag(path("b.prt").c_str());
    auto* child = dynamic_cast<NXOpen::Part*>(NXOpen::NXObjectManager::Get(b));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(tags_of(child->Bodies()), nx_test::objects_of_type(b, UF_solid_type));
    // The count of 4 belongs to the second walk, over first, surface, last and later; the first
    // walk found 3.
    EXPECT_NE(nx_journal_text().find("NXOpen::BodyCollection::begin(part=" + std::to_string(a) +
                                     ") -> bodies=4"),
              std::string::npos)
        << nx_journal_text();
    ASSERT_EQ(nx_inject_faults("NXOpen::BodyCollection::begin=ifail:947004@1"), 0);
    // begin() is called directly since the fault is set on it; the expected NX_status_bad_value is
    // the 947004 of the fault text.
    EXPECT_EQ(code_of([&] { part->Bodies()->begin(); }), NX_status_bad_value);
}

TEST_F(Nx_Body_Collector_Classes, ACollectorGivesTheBodiesOfItsBodyRulesEachOnceInOrder)
{
    new_part("c.prt");
    const tag_t b1 = block_feature_body(0), b2 = block_feature_body(20),
                b3 = block_feature_body(40);
    NXOpen::Part* part = NXOpen::Session::GetSession()->Parts()->Work();
    NXOpen::ScRuleFactory* rules = part->ScRuleFactory();
    // b2 is given twice on purpose: the rule keeps its list as given, and leaving out repeats is
    // the collector's work.
    NXOpen::BodyDumbRule* first = rules->CreateRuleBodyDumb({body(b2), body(b1), body(b2)}, true);
    EXPECT_TRUE(first->IncludeSheets());
    EXPECT_EQ(tags_of(first->Bodies()), (std::vector<tag_t>{b2, b1, b2})); // as given
    NXOpen::BodyDumbRule* second = rules->CreateRuleBodyDumb({body(b3), body(b1)}, false);
    // A curve rule among the body rules adds no bodies and must not disturb the others.
    NXOpen::SelectionIntentRule* curves = rules->CreateRuleBaseCurveDumb({});
    NXOpen::ScCollector* collector = part->ScCollectors()->CreateCollector();
    ASSERT_NE(collector, nullptr);
    EXPECT_TRUE(collector->GetBodies().empty());
    // The rules are walked in order and a body counts at its first place: b2 and b1 from the first
    // rule, its second b2 dropped, nothing from the curves, then b3, with b1 dropped as already
    // there.
    collector->ReplaceRules({first, curves, second}, false);
    EXPECT_EQ(tags_of(collector->GetBodies()), (std::vector<tag_t>{b2, b1, b3}));
    // The new rules take the place of the old ones and are not added to them: b2 is gone, and the
    // order is now that of the second rule, b3 before b1.
    collector->ReplaceRules({second}, true);
    EXPECT_EQ(tags_of(collector->GetBodies()), (std::vector<tag_t>{b3, b1}));
    // Collectors are apart from each other.
    NXOpen::ScCollector* other = part->ScCollectors()->CreateCollector();
    EXPECT_NE(other, collector);
    EXPECT_TRUE(other->GetBodies().empty());

    // A null rule or body is refused; the collector keeps what it had.
    EXPECT_EQ(code_of([&] {
                  // The null stands after a valid rule, so the list must be refused as a whole;
                  // had the first rule been applied, the collector would give b2 and b1 instead of
                  // b3 and b1.
                  collector->ReplaceRules({first, nullptr}, false);
              }),
              NX_status_null_argument);
    EXPECT_EQ(tags_of(collector->GetBodies()), (std::vector<tag_t>{b3, b1}));
    EXPECT_EQ(code_of([&] {
                  rules->CreateRuleBodyDumb({body(b1), nullptr}, false);
              }),
              NX_status_null_argument);
    const std::string journal = nx_journal_text();
    // The count in the journal is of bodies as passed, 3 with the repeated b2, and the body named
    // is the first one.
    EXPECT_NE(journal.find("NXOpen::ScRuleFactory::CreateRuleBodyDumb(bodies=3, include_sheets=1, "
                           "body=" +
                           std::to_string(b2)),
              std::string::npos)
        << journal;
    EXPECT_NE(journal.find("NXOpen::ScCollector::ReplaceRules(rules=3, create_only=0)"),
              std::string::npos)
        << journal;
    // One string sets both faults, separated by a semicolon. They name different methods, so each
    // of the two calls below meets its own.
    ASSERT_EQ(nx_inject_faults("NXOpen::ScCollectorCollection::CreateCollector=ifail:947004@1;"
                               "NXOpen::ScCollector::GetBodies=ifail:947004@1"),
              0);
    EXPECT_EQ(code_of([&] { part->ScCollectors()->CreateCollector(); }), NX_status_bad_value);
    EXPECT_EQ(code_of([&] { collector->GetBodies(); }), NX_status_bad_value);
}

} // namespace
