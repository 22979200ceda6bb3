// The entity writers: the layer, the encoder, the element hidden with its
// entity, and what each kind adds.
#include <cstring>
#include <string>

#include "catia4/write/elements/entities/detail_records.h"
#include "catia4/write/elements/entities/ditto_elements.h"
#include "catia4/write/elements/entities/entity_writers.h"
#include "catia4/write/model/writer_codes.h"
#include "gco/store/curve_records.h"
#include "gco/store/structure_records.h"
#include "tests/catia4/write/elements/element_test_support.h"
#include "tests/catia4/write/elements/entities/entity_test_support.h"

namespace {

using namespace element_test;
using entity_test::Test_Block;

using EntityWriters = ElementTest;

TEST_F(EntityWriters, ALayerOutsideTheRangeLeavesTheCurrentOneAndIsNoFailure)
{
    open();
    Test_Block b;
    GCO_Point p{GCO_POINT, 1, 2, 3};
    const int good = b.add(GCO_POINT, &p, 'm', 'n', 9);
    const int bad = b.add(GCO_POINT, &p, 'm', 'n', 300);
    int32_t e1 = 0, e2 = 0;
    // The order matters: this point makes layer 9 current and 300 then leaves it alone, so both
    // entries carry 9. The other way round, the second check would depend on whatever layer was
    // current before.
    EXPECT_EQ(wr_point_entity_catia(&b[good], &e1), 0);
    EXPECT_EQ(wr_point_entity_catia(&b[bad], &e2), 0);
    EXPECT_EQ(entry_of(e1)[10], 9);
    EXPECT_EQ(entry_of(e2)[10], 9) << "still the current layer";
}

TEST_F(EntityWriters, AnInvisibleEntityIsHiddenOrItsFailureReported)
{
    open();
    Test_Block b;
    GCO_Point p{GCO_POINT, 1, 2, 3};
    const int id = b.add(GCO_POINT, &p);
    b[id].header->visible = 'n';
    int32_t element = 0;
    EXPECT_EQ(wr_point_entity_catia(&b[id], &element), 0);
    EXPECT_EQ(entry_of(element)[12], 0x23) << "pickable, not shown";
    // Not pickable: the hide is refused; a point fails, a cst does not.
    catia_output_model.current_pick = 0;
    EXPECT_EQ(wr_point_entity_catia(&b[id], &element), CATIA_HIDE_REFUSED);
    Cst_Point_Block block{};
    GCO_Cst cst{GCO_CST, 1, 0, &block};
    const int c = b.add(GCO_CST, &cst);
    b[c].header->visible = 'n';
    // The cst's status stays 0 although its hide was refused too, so a caller learns of it only
    // from the warning checked below.
    EXPECT_EQ(wr_cst_entity_catia(&b[c], &element), 0);
    const std::string log = captured();
    EXPECT_NE(log.find("Warning failed to noshow point"), std::string::npos);
    EXPECT_NE(log.find("Warning failed to noshow cst"), std::string::npos);
}

TEST_F(EntityWriters, ShortConicsAndUnknownLettersWriteNothing)
{
    open();
    Test_Block b;
    GCO_Conic e{};
    e.record_type = GCO_CONIC;
    e.type = 'e';
    // With radii of 0.001 and 0.0005 and an angle of 0.001 the arc is at most a millionth long,
    // which the warning prints as 0.00.
    e.hmajor = 1e-3;
    e.hminor = 5e-4;
    e.end_angle = 1e-3;
    for (int i = 0; i < 3; ++i) e.orient.m[i][i] = 1.0;
    const int id = b.add(GCO_CONIC, &e);
    // One entry is placed beforehand to show that the too-short path also empties the pending
    // trims, which could otherwise be left for a later element.
    catia_pending_views.trim.assign(CATIA_VIEW_TRIM_ENTRY, 0);
    const int32_t t3 = catia_output_model.t3_counter;
    int32_t element = 0;
    EXPECT_EQ(wr_conic_entity_catia(&b[id], &element), CATIA_ELEMENT_TOO_SHORT);
    EXPECT_TRUE(catia_pending_views.trim.empty());
    EXPECT_NE(captured().find("Warning - Ellipse length too small - 0.00"), std::string::npos)
        << captured();
    e.type = 'x';
    e.hmajor = e.hminor = 10.0;
    e.end_angle = 1.0;
    // A stale number goes in so that the 0 below must come from the writer. An unknown letter also
    // returns status 0, so only the element number tells that nothing was written.
    element = 5;
    EXPECT_EQ(wr_conic_entity_catia(&b[id], &element), 0);
    EXPECT_EQ(element, 0);
    EXPECT_EQ(catia_output_model.t3_counter, t3);
}

TEST_F(EntityWriters, ADittoTakesTheFirstSeventyCharactersOfItsName)
{
    open();
    char name[32] = "PART";
    Catia_Detail_Addresses a;
    // The detail is written first because the ditto writer takes its address, a.det.
    ASSERT_EQ(wr_detail_records_catia(name, sizeof name, &a), 0);
    Test_Block b;
    GCO_Ditto d{};
    d.record_type = GCO_DITTO;
    d.scale = 1.0;
    const int id = b.add(GCO_DITTO, &d);
    // The tag is 75 characters long; the record keeps the 70 K's and drops TAILS, then two blanks
    // fill the field to 72.
    const std::string tag = std::string(70, 'K') + "TAILS";
    b.tag(id, tag.c_str());
    int32_t element = 0;
    ASSERT_EQ(wr_ditto_entity_catia(&b.block, id, a.det, &element), 0);
    const Bytes r = record_at(element);
    EXPECT_EQ(be32(r, 20), 10u) << "72 bytes of identifier";
    EXPECT_EQ(text(r, 24, 72), std::string(70, 'K') + "  ");
    EXPECT_TRUE(catia_pending_ditto_name.empty()) << "cleared after the encoder";
}

} // namespace
