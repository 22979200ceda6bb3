// The questions about promoted, linked and extracted bodies (answered from the part's promoted
// and extracted body lists) and the colour question of a detail's bodies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/store/records.h"
#include "nx/read/history/body_queries.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

using quillon_test::Model;
using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

// The colour tests rest on OWN_COLOUR differing from both defaults; if it equalled either, a
// coloured body or face could no longer be told from an untouched one.
constexpr int DEFAULT_OBJECT_COLOUR = NX_DEFAULT_COLOR;
constexpr int DEFAULT_CREATE_COLOUR = 87;
constexpr int OWN_COLOUR = 186;

// The functions under test read the global nx_reader_state, so a test prepares its lists and
// colours there, creates bodies through the NX calls, and wraps their tags in the slots of a local
// Model when the question is asked about gco ids.
class Body_Queries_Test : public Reader_Filter_Test {
protected:
    // The two colours are set after the base set-up, so they hold whatever that leaves in the
    // state.
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        nx_reader_state.colours.default_object_colour = DEFAULT_OBJECT_COLOUR;
        nx_reader_state.colours.default_create_colour = DEFAULT_CREATE_COLOUR;
    }

    // A promote record of the body, with its parent and tool bodies and its noted feature types.
    static void promote(tag_t body, std::vector<std::string> types, tag_t parent = NULL_TAG,
                        tag_t tool = NULL_TAG)
    {
        Promote_Body entry;
        entry.body_tag = body;
        entry.parent_body_tag = parent;
        entry.tool_body_tag = tool;
        // The count has to be taken before the next line moves the vector away; afterwards types
        // no longer reliably holds its entries.
        entry.num_feat = static_cast<int>(types.size());
        entry.feature_types = std::move(types);
        nx_reader_state.promote_bodies.push_back(entry);
    }

    // A slot of the type whose he_id is the tag (a psol of the primitive kind).
    static int slot(Model& m, int type, tag_t tag, int prim = PSOL_NONE)
    {
        // A type not named below keeps a null record. Breps and open solids share the bsolid
        // record, and prim matters for a psol alone.
        void* record = nullptr;
        if (type == GCO_PSOL) record = create_psol(GCO_FEATURE_FULL, prim);
        if (type == GCO_CSOL) record = create_csol(GCO_MODE_EMPTY);
        if (type == GCO_BREP || type == GCO_OPEN_SOLID) record = create_bsolid(GCO_MODE_EMPTY);
        return m.add(type, record, GCO_REALM_MODEL, 0, static_cast<int>(tag));
    }

    // The member ids are stored as given, without a check, which lets a test put in -5 or an id
    // far past the block.
    static int detail(Model& m, const std::vector<int32_t>& members)
    {
        return m.add(GCO_DETAIL,
                     create_detail(2700, static_cast<int>(members.size()), members.data()),
                     GCO_REALM_MODEL, 0, 0);
    }

    // The list is NX memory and is given back here; the face tag stays usable because it names the
    // face and not the list entry.
    static tag_t first_face(tag_t body)
    {
        uf_list_p_t faces = nullptr;
        EXPECT_EQ(UF_MODL_ask_body_faces(body, &faces), 0);
        tag_t face = NULL_TAG;
        EXPECT_EQ(UF_MODL_ask_list_item(faces, 0, &face), 0);
        UF_MODL_delete_list(&faces);
        return face;
    }
};

TEST_F(Body_Queries_Test, ABodyIsAParentOfADerivedBodyByAPromoteRecordsParentOrAnExtractRecord)
{
    // Every role has a body of its own, so an answer of 1 can be traced to a single record.
    const tag_t linked = solid_block(0), promoted = solid_block(1), plain = solid_block(2);
    const tag_t extracted = solid_block(3), parent = solid_block(4), negated = solid_block(5);
    const tag_t link_source = solid_block(6), promote_source = solid_block(7);
    const tag_t plain_source = solid_block(8);
    promote(linked, {"BLOCK", "LINKED_BODY"}, link_source);
    promote(promoted, {"PROMOTE_BODY"}, promote_source);
    promote(plain, {"BLOCK", "BLEND"}, plain_source);
    Extract_Body e;
    e.body_id = extracted;
    e.parent_body_id = static_cast<int>(parent);
    nx_reader_state.extract_bodies.push_back(e);
    // The same variable can be used again because push_back stored a copy. With no body in this
    // record, a plain comparison would match the NULL_TAG asked about in the last row, which must
    // still answer 0.
    e.body_id = NULL_TAG;
    // If the tag is 50 the record holds -50, and asking about 50 has to match it by magnitude.
    e.parent_body_id = -static_cast<int>(negated); // still minus the NX tag
    nx_reader_state.extract_bodies.push_back(e);
    const struct {
        tag_t tag;
        int expected;
        const char* why;
    } cases[] = {
        {link_source, 1, "parent of a record with a LINKED_BODY feature"},
        {promote_source, 1, "parent of a record with a PROMOTE_BODY feature"},
        {plain_source, 0, "parent of a record with neither feature type"},
        {linked, 0, "the derived body itself is no parent"},
        {promoted, 0, "the derived body itself is no parent"},
        {extracted, 1, "an extract record's body"},
        {parent, 1, "an extract record's parent"},
        {negated, 1, "an extract record's parent by magnitude"},
        {solid_block(9), 0, "in no list"},
        {NULL_TAG, 0, "no tag"},
    };
    for (const auto& c : cases) EXPECT_EQ(is_parent_of_derived_body(c.tag), c.expected) << c.why;
}

TEST_F(Body_Queries_Test, APromotionToolBodyIsARecordsToolBodyNotItsBodyOrParent)
{
    const tag_t promoted = solid_block(0), source = solid_block(1), tool = solid_block(2);
    // Asked before any promote call, as the list has to be empty here.
    EXPECT_EQ(is_promotion_tool_body(tool), 0) << "an empty list answers 0";
    EXPECT_EQ(is_promotion_tool_body(NULL_TAG), 0) << "an empty list answers 0";
    promote(promoted, {"LINKED_BODY"}, source, tool);
    // Its tool_body_tag stays NULL_TAG, so a comparison of tags alone would answer 1 to the
    // NULL_TAG question at the end.
    promote(solid_block(3), {"PROMOTION"}); // a record whose tool body was not found
    EXPECT_EQ(is_promotion_tool_body(tool), 1);
    EXPECT_EQ(is_promotion_tool_body(promoted), 0) << "the promoted body";
    EXPECT_EQ(is_promotion_tool_body(source), 0) << "a linked body's link source";
    EXPECT_EQ(is_promotion_tool_body(NULL_TAG), 0) << "never the record without a tool body";
}

TEST_F(Body_Queries_Test, OnlyAFeatureNxCallsBrepIsABrepFeatureAndIsTraced)
{
    const tag_t body = solid_block();
    const tag_t brep = feature("BREP", body), block = feature("BLOCK", body);
    nx_reader_environment.debug = true;
    std::string log = messages([&] { EXPECT_EQ(is_brep_feature(brep), 1); });
    EXPECT_TRUE(has(log, "<INFO> - Feat " + std::to_string(brep) + " is type 'BREP'\n")) << log;
    log = messages([&] { EXPECT_EQ(is_brep_feature(block), 0); });
    EXPECT_FALSE(has(log, "<INFO> - Feat ")) << log;
    // A body tag is passed where a feature is expected: NX's error is reported and the answer is
    // still 0, so a caller cannot tell this from a feature of another type by the value.
    log = messages([&] { EXPECT_EQ(is_brep_feature(body), 0); });
    EXPECT_TRUE(has(log, "UF_MODL_ask_feat_type in BREP check")) << "no feature: reported";
    // Switching debug off may silence the trace but must not change the answer.
    nx_reader_environment.debug = false;
    log = messages([&] { EXPECT_EQ(is_brep_feature(brep), 1); });
    EXPECT_FALSE(has(log, "<INFO> - Feat ")) << "a debug trace";
}

TEST_F(Body_Queries_Test, AReferencedBodyIsACsolOrVolumePsolStandingForAToolBody)
{
    const tag_t tool = solid_block(0), promoted = solid_block(1), plain = solid_block(2);
    const tag_t face = first_face(plain);
    promote(promoted, {"PROMOTION"}, tool, tool);
    // A record naming a face as tool body: a face is never a referenced body.
    promote(solid_block(3), {"PROMOTION"}, face, face);
    Model m;
    const int face_csol = slot(m, GCO_CSOL, face);
    const int dropped = slot(m, GCO_PSOL, tool, PSOL_VOLUME);
    // The slot is made with the right tag and then negated. Unlike the parent in an extract
    // record, a negative he_id is not taken by magnitude: it gives no candidate at all.
    m.slot(dropped).he_id = -static_cast<int>(tool);
    const struct {
        int id;
        int expected;
        tag_t ftag; // the candidate traced, NULL_TAG for none
        const char* why;
    } cases[] = {
        {slot(m, GCO_CSOL, tool), 1, tool, "a csol of a tool body"},
        {slot(m, GCO_PSOL, tool, PSOL_VOLUME), 1, tool, "a volume psol of a tool body"},
        {slot(m, GCO_PSOL, tool, PSOL_CYLINDER), 0, NULL_TAG, "a cylinder psol, whatever its tag"},
        {slot(m, GCO_BREP, tool), 0, NULL_TAG, "a brep solid is not asked about"},
        {slot(m, GCO_CSOL, promoted), 0, promoted, "the promoted body is no tool body"},
        {slot(m, GCO_CSOL, plain), 0, plain, "in no record"},
        {face_csol, 0, face, "a face tag equal to a record's tool body"},
        {dropped, 0, NULL_TAG, "a dropped psol's negated he_id"},
    };
    nx_reader_environment.debug = true;
    // The ftag line tells how far each row got. A cylinder psol or a brep leaves NULL_TAG, while
    // the promoted body's csol becomes a candidate and fails only against the records.
    for (const auto& c : cases) {
        const std::string log =
            messages([&] { EXPECT_EQ(is_referenced_body(m.slots(), c.id), c.expected) << c.why; });
        EXPECT_TRUE(has(log, "<INFO> - ftag = " + std::to_string(c.ftag) + "\n")) << c.why << log;
        EXPECT_EQ(has(log, "<INFO> - ftag is a referenced body\n"), c.expected == 1) << c.why;
        // The negative verdict is expected only where there was a candidate. For the brep row ftag
        // is NULL_TAG, so neither verdict may appear.
        EXPECT_EQ(has(log, "<INFO> - ftag is NOT a referenced body\n"),
                  c.ftag != NULL_TAG && c.expected == 0)
            << c.why;
    }
    // The face is asked about once more for the line that gives its NX type and subtype, the
    // reason it is turned down.
    const std::string log = messages([&] { is_referenced_body(m.slots(), face_csol); });
    EXPECT_TRUE(has(log, "<INFO> - ftag is type 70, stype 2\n")) << log;
    nx_reader_environment.debug = false;
    EXPECT_FALSE(has(messages([&] { is_referenced_body(m.slots(), cases[0].id); }), "<INFO>"))
        << "debug traces";
    // Null slots and a negative id both answer 0, the same value as a body that is not referenced.
    EXPECT_EQ(is_referenced_body(nullptr, 0), 0);
    EXPECT_EQ(is_referenced_body(m.slots(), -1), 0);
}

TEST_F(Body_Queries_Test, TheLinkedBodyCountIsTheLastBodysAndTheInfoLinesNameEachBody)
{
    const tag_t first = solid_block(0), second = solid_block(1), source = solid_block(2);
    UF_OBJ_set_color(first, DEFAULT_OBJECT_COLOUR);
    UF_OBJ_set_color(second, DEFAULT_CREATE_COLOUR);
    // The first body gets two links and the second one, so the two possible results differ: a
    // count kept per body ends at 1, a running total at 3.
    feature("LINKED_BODY", first, {source}, {"Tool Body"}, source);
    feature("LINKED_BODY", first, {source}, {"Tool Body"}, source);
    feature("BLOCK", second);
    feature("LINKED_BODY", second, {source}, {"Tool Body"}, source);
    Model m;
    const int a = slot(m, GCO_BREP, first), b = slot(m, GCO_OPEN_SOLID, second);
    // A negative tg_id is printed by magnitude, so the line expected below says 44.
    m.slot(b).tg_id = -44;
    const int d = detail(m, {a, b});
    // Starting from -7 shows that the count is really written, as no count can be negative.
    int linked = -7;
    // The first argument is the end of the member ids, one past the last allowed. The detail was
    // added after a and b, so d + 1 covers both. The answer is 0 because the bodies carry the two
    // default colours.
    const std::string log =
        messages([&] { EXPECT_EQ(detail_has_own_colour(d + 1, m.slots(), d, &linked), 0); });
    EXPECT_EQ(linked, 1) << "the second body's one LINKED_BODY feature, not 2 + 1";
    const std::string second_line = "INFO : Detail " + std::to_string(d) + " contains body (tag " +
                                    std::to_string(second) + ", 44), gco id " + std::to_string(b) +
                                    "\n";
    EXPECT_TRUE(has(log, second_line)) << log;
    EXPECT_TRUE(has(log, "<FEAT> - No of feats = 2\n")) << log;
    EXPECT_TRUE(
        has(log, "INFO : Body tag " + std::to_string(first) + " has 2 LINKED_BODY features\n"))
        << log;
    EXPECT_EQ(nx_allocated_count(), 0u) << "every NX list and text given back";
}

// A body whose features cannot be had counts no link; one without a tag is still a body looked at.
TEST_F(Body_Queries_Test, ABodyWhoseFeaturesCannotBeHadCountsNoLinkedBodies)
{
    const tag_t body = solid_block(0), source = solid_block(1);
    feature("LINKED_BODY", body, {source}, {"Tool Body"}, source);
    Model m;
    const int with_tag = slot(m, GCO_BREP, body), without = slot(m, GCO_BREP, NULL_TAG);
    const int d = detail(m, {with_tag}), d_without = detail(m, {without});
    int linked = -1;
    // The fault hits the first UF_MODL_ask_body_feats call. The failure is logged and the count
    // becomes 0, but it does not turn the colour answer into an error.
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_body_feats=ifail:947002@1"), 0);
    const std::string log =
        messages([&] { EXPECT_EQ(detail_has_own_colour(d + 1, m.slots(), d, &linked), 0); });
    EXPECT_EQ(linked, 0);
    EXPECT_TRUE(has(log, "UF_MODL_ask_body_feats")) << log;
    // The fault is lifted first, so the second detail is judged by its missing tag alone.
    nx_clear_faults();
    EXPECT_EQ(detail_has_own_colour(d_without + 1, m.slots(), d_without, &linked), 0);
    EXPECT_EQ(linked, 0);
}

TEST_F(Body_Queries_Test, ABodyOrOneFaceOfItsOwnColourAnswersOne)
{
    const struct {
        bool body_coloured, face_coloured;
        int expected;
    } cases[] = {{false, false, 0}, {true, false, 1}, {false, true, 1}};
    // The uncoloured row gives the body one default and the face the other, so an answer of 0
    // shows that both defaults count as no colour of their own.
    for (const auto& c : cases) {
        const tag_t body = solid_block();
        UF_OBJ_set_color(body, c.body_coloured ? OWN_COLOUR : DEFAULT_OBJECT_COLOUR);
        const tag_t face = first_face(body);
        // The face is coloured after the body, so it has the colour its row asks for whatever
        // colouring the body did to its faces.
        UF_OBJ_set_color(face, c.face_coloured ? OWN_COLOUR : DEFAULT_CREATE_COLOUR);
        Model m;
        const int d = detail(m, {slot(m, GCO_BREP, body)});
        int linked = -1;
        EXPECT_EQ(detail_has_own_colour(d + 1, m.slots(), d, &linked), c.expected)
            << "body coloured " << c.body_coloured << ", face coloured " << c.face_coloured;
        EXPECT_EQ(linked, 0);
    }
}

TEST_F(Body_Queries_Test, AFirstMemberThatIsNoBodyAnswersMinusOneWithoutLookingFurther)
{
    const tag_t coloured = solid_block(0);
    UF_OBJ_set_color(coloured, OWN_COLOUR);
    Model m;
    const int point = m.add(GCO_POINT, create_point(GCO_MODE_EMPTY), GCO_REALM_MODEL, 0, 0);
    const int body = slot(m, GCO_BREP, coloured);
    const int csol = slot(m, GCO_CSOL, coloured);
    // Taken before the details of the loop are added, so their own ids lie at or past end. They
    // are answered all the same: the limit applies to the members and not to the detail asked
    // about.
    const int end = m.block.num_ents;
    // The first member inside the slots decides. A point or csol there ends the search with -1,
    // whereas -5 and 1 << 20 are passed over and the body behind them is still found.
    const struct {
        std::vector<int32_t> members;
        int expected;
        const char* why;
    } cases[] = {
        {{point, body}, -1, "a point first: the coloured body is never looked at"},
        {{body, point}, 1, "after a body other members are skipped"},
        {{csol, body}, -1, "a csol is no body"},
        {{-5, 1 << 20, body}, 1, "member ids outside the slots are skipped"},
        {{}, -1, "no members"},
    };
    for (const auto& c : cases) {
        const int d = detail(m, c.members);
        int linked = -1;
        const std::string log = messages([&] {
            EXPECT_EQ(detail_has_own_colour(end, m.slots(), d, &linked), c.expected) << c.why;
        });
        // The info line has to appear exactly where a body was looked at. In the rows that answer
        // -1 its absence shows that the coloured body was never reached.
        EXPECT_EQ(has(log, "contains body"), c.expected != -1) << c.why;
        EXPECT_EQ(linked, 0) << c.why;
    }
    const int d = detail(m, {body});
    int linked = -1;
    // The end is exclusive: with end equal to the body's id, that body is skipped, no member is
    // left, and the answer is -1 although the body is coloured.
    EXPECT_EQ(detail_has_own_colour(body, m.slots(), d, &linked), -1) << "the body lies at the end";
    EXPECT_EQ(detail_has_own_colour(end, m.slots(), csol, &linked), -1) << "no detail";
    // Null slots are refused, and on this path a null count pointer is accepted too.
    EXPECT_EQ(detail_has_own_colour(end, nullptr, d, nullptr), -1);
}

} // namespace
