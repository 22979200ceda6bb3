// NX feature sets into group details: a top-level set's member features as the bodies (a solid
// as 26, a sheet as 27), objects or nested sets they made; a member whose child feature made a
// body passed over; a set that the class interface cannot find ends the read.
#include "tests/nx/read/sketches/group_read_fixture.h"

#include "platform/nx/nx_session.h"

namespace {

using namespace group_read_test;

class Feature_Set_Details : public Group_Read_Test {};

TEST_F(Feature_Set_Details, ASetMemberBodyIsFoundAsASolidOrASheetByItsOwnType)
{
    const tag_t solid = solid_block(), sheet_body = sheet();
    const tag_t made_solid = made_feature("EXTRUDED", solid);
    const tag_t made_sheet = made_feature("EXTRUDED", sheet_body);
    const tag_t set = feature_set({made_solid, made_sheet});
    slot(GCO_OPEN_SOLID, solid); // the solid's tag but the sheet's type: not it
    const int solid_slot = slot(GCO_BREP, solid);
    slot(GCO_BREP, sheet_body);
    const int sheet_slot = slot(GCO_OPEN_SOLID, sheet_body);

    const std::string trace = read_groups();

    const int detail = detail_of(set);
    ASSERT_GE(detail, 0) << trace;
    EXPECT_EQ(members_of(detail), (std::vector<int>{solid_slot, sheet_slot}));
    EXPECT_EQ(usage(detail), 'n');
    // A feature has no display of its own: layer 0, shown.
    EXPECT_EQ(model_.slot(detail).header->layer_number, 0);
    EXPECT_EQ(model_.slot(detail).header->visible, 'y');
    EXPECT_EQ(usage(solid_slot), 'g');
    EXPECT_TRUE(has(trace, "INFO : BodyType is  a SHEET body"));
    EXPECT_TRUE(has(trace, "INFO : BodyType is  a SOLID body"));
    EXPECT_TRUE(has(trace, "INFO : FSET tag " + std::to_string(set) + " is TOP LEVEL group tag"));
    EXPECT_TRUE(has(trace, "INFO : Gco id " + std::to_string(solid_slot) +
                               " (type 26) added to group " + std::to_string(detail)));
}

TEST_F(Feature_Set_Details, AMemberWhoseChildFeatureMadeABodyIsPassedOver)
{
    const tag_t body = solid_block(), other = solid_block(1);
    const tag_t member = made_feature("EXTRUDED", body);
    made_feature("EXTRUDED", other, {member}); // a child of the member, with a body of its own
    const tag_t kept = made_feature("EXTRUDED", other);
    const tag_t set = feature_set({member, kept});
    slot(GCO_BREP, body);
    const int other_slot = slot(GCO_BREP, other);

    const std::string trace = read_groups();

    EXPECT_EQ(members_of(detail_of(set)), std::vector<int>{other_slot});
    EXPECT_TRUE(has(trace, "INFO : skipping (subordinate) body " + std::to_string(body) +
                               " - child body exists"))
        << trace;
}

TEST_F(Feature_Set_Details, AMemberWithoutABodyGivesItsObjectsOrADatumCsysItsCoordinateSystem)
{
    const tag_t p = point(1, 2, 3);
    const tag_t l = line(0, 0, 0, 1, 0, 0);
    const tag_t points = made_feature("POINT_SET", NULL_TAG, {}, {p, l});
    double origin[3] = {0, 0, 0}, matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tag_t matrix_tag = NULL_TAG, csys = NULL_TAG;
    ASSERT_EQ(UF_CSYS_create_matrix(matrix, &matrix_tag), 0);
    ASSERT_EQ(UF_CSYS_create_csys(origin, matrix_tag, &csys), 0);
    const tag_t csys_point = point(0, 0, 0);
    const tag_t datum_csys = made_feature(NX_FEATURE_DATUM_CSYS, NULL_TAG, {}, {csys_point, csys});
    const tag_t nothing = made_feature("EMPTY", NULL_TAG);
    const tag_t set = feature_set({points, datum_csys, nothing});
    const int p_slot = slot(GCO_POINT, p);
    const int l_by_target = slot(GCO_STRING, 999, -static_cast<int>(l)); // found by |tg_id|
    slot(GCO_POINT, csys_point);
    const int csys_slot = slot(GCO_ESPACE, csys);

    const std::string trace = read_groups();

    EXPECT_EQ(members_of(detail_of(set)), (std::vector<int>{p_slot, l_by_target, csys_slot}))
        << trace;
    EXPECT_TRUE(
        has(trace, "INFO : Feat object Tag " + std::to_string(p) + ", (1 of 2) is type (2 0)"));
    EXPECT_TRUE(has(trace, "INFO : Feature Type 205 is unsupported")); // the empty feature itself
}

TEST_F(Feature_Set_Details, ANestedSetIsOneDetailOfUsageGInTheSetThatHoldsIt)
{
    const tag_t b1 = solid_block(), b2 = solid_block(1);
    const tag_t f1 = made_feature("EXTRUDED", b1), f2 = made_feature("EXTRUDED", b2);
    const tag_t inner = feature_set({f1});
    const tag_t outer = feature_set({inner, f2});
    const int s1 = slot(GCO_BREP, b1), s2 = slot(GCO_BREP, b2);
    const int first = model_.block.num_ents;

    const std::string trace = read_groups();

    ASSERT_EQ(details(first).size(), 2u) << trace;
    const int d_outer = detail_of(outer), d_inner = detail_of(inner);
    EXPECT_EQ(members_of(d_outer), (std::vector<int>{d_inner, s2}));
    EXPECT_EQ(members_of(d_inner), std::vector<int>{s1});
    EXPECT_EQ(usage(d_outer), 'n');
    EXPECT_EQ(usage(d_inner), 'g');
    EXPECT_EQ(occurrences(trace, "is TOP LEVEL group tag"), 1);
    EXPECT_TRUE(has(trace, "INFO : Gco id " + std::to_string(d_inner) +
                               " (type 45) added to group " + std::to_string(d_outer)));
}

TEST_F(Feature_Set_Details, ASetTheClassInterfaceCannotFindEndsTheRead)
{
    const tag_t body = solid_block();
    const tag_t f = made_feature("EXTRUDED", body);
    const tag_t set = feature_set({f});
    ASSERT_EQ(UF_OBJ_set_name(set, "Set(99)"), 0); // journal name FEATURE_SET(99): none
    const tag_t later = feature_set({made_feature("EXTRUDED", body)});
    group({point(0, 0, 0)});
    slot(GCO_BREP, body);

    std::string out;
    read_groups(&out);

    const std::string opening = "ERROR : Exception thrown in 'get_feature_set_info' : Message : ";
    ASSERT_EQ(out.rfind(opening, 0), 0u) << out;
    EXPECT_TRUE(has(out, " Code : " + std::to_string(NX_status_not_found) + "\n"));
    EXPECT_GE(detail_of(set), 0);    // read before the set was looked for
    EXPECT_EQ(detail_of(later), -1); // later features and the groups are not read
    EXPECT_EQ(details().size(), 1u);
}

TEST_F(Feature_Set_Details, AFailureInsideTheMembersEndsThatSetOnly)
{
    const tag_t body = solid_block();
    const tag_t set = feature_set({made_feature("EXTRUDED", body)});
    const tag_t g = group({point(0, 0, 0)});
    slot(GCO_BREP, body);
    const std::string fault = "NXOpen::Features::Feature::GetAllChildren=ifail:" +
                              std::to_string(NX_status_kernel_failed) + "@1";
    ASSERT_EQ(nx_inject_faults(fault.c_str()), 0);

    std::string out;
    read_groups(&out);

    EXPECT_TRUE(has(out, "ERROR : Exception thrown in 'process_feature_children_ug' : Message : "))
        << out;
    EXPECT_EQ(members_of(detail_of(set)), std::vector<int>{});
    EXPECT_GE(detail_of(g), 0); // the read went on with the groups
}

TEST_F(Feature_Set_Details, TheMembersOfASetAreReadOnlyIntoItsOwnDetail)
{
    const tag_t body = solid_block();
    const tag_t f = made_feature("EXTRUDED", body);
    const tag_t set = feature_set({f});
    const tag_t p = point(0, 0, 0);
    slot(GCO_BREP, body);
    read_groups();
    const int detail = detail_of(set);
    ASSERT_GE(detail, 0);
    EXPECT_EQ(process_feature_children_ug(&model_.block, 0, set, 1, &f, detail), 0);
    EXPECT_EQ(process_feature_children_ug(&model_.block, 0, p, 1, &f, detail), -1);
    EXPECT_EQ(process_feature_children_ug(&model_.block, 0, set, 1, &f, 0), -1);
    EXPECT_EQ(members_of(detail).size(), 1u);
}

} // namespace
