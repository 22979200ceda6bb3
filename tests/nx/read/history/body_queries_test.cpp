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

constexpr int DEFAULT_OBJECT_COLOUR = NX_DEFAULT_COLOR;
constexpr int DEFAULT_CREATE_COLOUR = 87;
constexpr int OWN_COLOUR = 186;

class Body_Queries_Test : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        nx_reader_state.colours.default_object_colour = DEFAULT_OBJECT_COLOUR;
        nx_reader_state.colours.default_create_colour = DEFAULT_CREATE_COLOUR;
    }

    static void promote(tag_t body, std::vector<std::string> types)
    {
        Promote_Body entry;
        entry.body_tag = body;
        entry.num_feat = static_cast<int>(types.size());
        entry.feature_types = std::move(types);
        nx_reader_state.promote_bodies.push_back(entry);
    }

    // A slot of the type whose he_id is the tag (a psol of the primitive kind).
    static int slot(Model& m, int type, tag_t tag, int prim = PSOL_NONE)
    {
        void* record = nullptr;
        if (type == GCO_PSOL) record = create_psol(GCO_FEATURE_FULL, prim);
        if (type == GCO_CSOL) record = create_csol(GCO_MODE_EMPTY);
        if (type == GCO_BREP || type == GCO_OPEN_SOLID) record = create_bsolid(GCO_MODE_EMPTY);
        return m.add(type, record, GCO_REALM_MODEL, 0, static_cast<int>(tag));
    }

    static int detail(Model& m, const std::vector<int32_t>& members)
    {
        return m.add(GCO_DETAIL,
                     create_detail(2700, static_cast<int>(members.size()), members.data()),
                     GCO_REALM_MODEL, 0, 0);
    }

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

TEST_F(Body_Queries_Test, ABodyIsLinkedOrPromotedByItsListEntryOrAnExtractEntry)
{
    const tag_t linked = solid_block(0), promoted = solid_block(1), plain = solid_block(2);
    const tag_t extracted = solid_block(3), parent = solid_block(4), negated = solid_block(5);
    promote(linked, {"BLOCK", "LINKED_BODY"});
    promote(promoted, {"PROMOTE_BODY"});
    promote(plain, {"BLOCK", "BLEND"});
    Extract_Body e;
    e.body_id = extracted;
    e.parent_body_id = static_cast<int>(parent);
    nx_reader_state.extract_bodies.push_back(e);
    e.body_id = NULL_TAG;
    e.parent_body_id = -static_cast<int>(negated); // still minus the NX tag
    nx_reader_state.extract_bodies.push_back(e);
    const struct {
        tag_t tag;
        int expected;
        const char* why;
    } cases[] = {
        {linked, 1, "a LINKED_BODY feature in its entry"},
        {promoted, 1, "a PROMOTE_BODY feature in its entry"},
        {plain, 0, "listed, but with neither feature type"},
        {extracted, 1, "an extract entry's body"},
        {parent, 1, "an extract entry's parent"},
        {negated, 1, "an extract entry's parent by magnitude"},
        {solid_block(6), 0, "in no list"},
        {NULL_TAG, 0, "no tag"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_parent_of_derived_body(c.tag), c.expected) << c.why;
}

TEST_F(Body_Queries_Test, APromotedBodyIsOneThePromotedListHoldsWhateverItsFeatures)
{
    const tag_t listed = solid_block(0), other = solid_block(1);
    promote(listed, {"BLOCK"});
    EXPECT_EQ(is_promotion_tool_body(listed), 1);
    EXPECT_EQ(is_promotion_tool_body(other), 0);
    EXPECT_EQ(is_promotion_tool_body(NULL_TAG), 0);
}

TEST_F(Body_Queries_Test, OnlyAFeatureNxCallsBrepIsABrepFeature)
{
    const tag_t body = solid_block();
    EXPECT_EQ(is_brep_feature(feature("BREP", body)), 1);
    EXPECT_EQ(is_brep_feature(feature("BLOCK", body)), 0);
    EXPECT_EQ(is_brep_feature(body), 0) << "no feature: its type cannot be asked";
}

TEST_F(Body_Queries_Test, AReferencedBodyIsACsolOrVolumePsolStandingForAPromotedSolidBody)
{
    const tag_t promoted = solid_block(0), plain = solid_block(1);
    promote(promoted, {"PROMOTION"});
    const tag_t promoted_line = line(0, 0, 0, 1, 0, 0);
    promote(promoted_line, {"PROMOTION"});
    Model m;
    const struct {
        int id;
        int expected;
        const char* why;
    } cases[] = {
        {slot(m, GCO_CSOL, promoted), 1, "a csol of a promoted body"},
        {slot(m, GCO_PSOL, promoted, PSOL_VOLUME), 1, "a volume psol of a promoted body"},
        {slot(m, GCO_PSOL, promoted, PSOL_BOX), 0, "a psol of another kind"},
        {slot(m, GCO_BREP, promoted), 0, "a brep solid is not asked about"},
        {slot(m, GCO_CSOL, plain), 0, "the body is not promoted"},
        {slot(m, GCO_CSOL, promoted_line), 0, "listed, but not a solid body"},
        {slot(m, GCO_CSOL, NULL_TAG), 0, "no NX object"},
    };
    nx_reader_environment.debug = true;
    for (const auto& c : cases) {
        const std::string log = messages(
            [&] { EXPECT_EQ(is_referenced_body(m.slots(), c.id), c.expected) << c.why; });
        EXPECT_EQ(has(log, "<INFO> - ftag is a referenced body\n"), c.expected == 1) << c.why;
    }
    EXPECT_EQ(is_referenced_body(nullptr, 0), 0);
    EXPECT_EQ(is_referenced_body(m.slots(), -1), 0);
}

TEST_F(Body_Queries_Test, ADetailOfDefaultColouredBodiesAnswersZeroAndCountsTheirLinks)
{
    const tag_t first = solid_block(0), second = solid_block(1), source = solid_block(2);
    UF_OBJ_set_color(first, DEFAULT_OBJECT_COLOUR);
    UF_OBJ_set_color(second, DEFAULT_CREATE_COLOUR);
    feature("LINKED_BODY", first, {source}, {"Tool Body"}, source);
    feature("BLOCK", second);
    feature("LINKED_BODY", second, {source}, {"Tool Body"}, source);
    Model m;
    const int a = slot(m, GCO_BREP, first), b = slot(m, GCO_OPEN_SOLID, second);
    const int d = detail(m, {a, b});
    int linked = -7;
    EXPECT_EQ(detail_has_own_colour(d + 1, m.slots(), d, &linked), 0);
    EXPECT_EQ(linked, 2) << "one LINKED_BODY feature on each body";
    EXPECT_EQ(nx_allocated_count(), 0u) << "every NX list and text given back";
}

TEST_F(Body_Queries_Test, ABodyOrOneFaceOfItsOwnColourAnswersOne)
{
    const struct {
        bool body_coloured, face_coloured;
        int expected;
    } cases[] = {{false, false, 0}, {true, false, 1}, {false, true, 1}};
    for (const auto& c : cases) {
        const tag_t body = solid_block();
        UF_OBJ_set_color(body, c.body_coloured ? OWN_COLOUR : DEFAULT_OBJECT_COLOUR);
        const tag_t face = first_face(body);
        UF_OBJ_set_color(face, c.face_coloured ? OWN_COLOUR : DEFAULT_CREATE_COLOUR);
        Model m;
        const int d = detail(m, {slot(m, GCO_BREP, body)});
        int linked = -1;
        EXPECT_EQ(detail_has_own_colour(d + 1, m.slots(), d, &linked), c.expected)
            << "body coloured " << c.body_coloured << ", face coloured " << c.face_coloured;
        EXPECT_EQ(linked, 0);
    }
}

TEST_F(Body_Queries_Test, OnlyBrepMembersBelowTheDittoCountAndNoneAnswersMinusOne)
{
    const tag_t coloured = solid_block(0);
    UF_OBJ_set_color(coloured, OWN_COLOUR);
    Model m;
    const int csol = slot(m, GCO_CSOL, coloured);
    const int ditto = m.add(GCO_DITTO, create_ditto(GCO_MODE_EMPTY), GCO_REALM_MODEL, 0, 0);
    const int above = slot(m, GCO_BREP, coloured); // made after the ditto
    const int d = detail(m, {csol, above});
    int linked = -1;
    EXPECT_EQ(detail_has_own_colour(ditto, m.slots(), d, &linked), -1)
        << "the csol is no brep solid, the brep lies above the ditto";
    EXPECT_EQ(linked, 0);
    EXPECT_EQ(detail_has_own_colour(above + 1, m.slots(), d, &linked), 1);
    EXPECT_EQ(detail_has_own_colour(ditto, m.slots(), csol, &linked), -1)
        << "a slot that holds no detail";
    EXPECT_EQ(detail_has_own_colour(ditto, nullptr, d, nullptr), -1);
}

} // namespace
