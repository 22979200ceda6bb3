// Features with their objects and body, the datum and composite curve builders, groups and the
// classes NXObjectManager gives.
#include <gtest/gtest.h>

#include <vector>

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

// Builds features directly from a spec and through the NXOpen builders, then reads the result back
// by tag through the UF calls. A builder is created with null for a new feature, filled by its
// setters, committed and destroyed, and the feature from Commit is used after the builder is gone.
// The two list readers copy the returned array and free it. Most of the tests also delete
// something or leave something out, to show which lists shrink and which calls refuse.
class NxFeatures : public Nx_Test {};

tag_t line(double x0, double y0, double x1, double y1)
{
    UF_CURVE_line_t l{{x0, y0, 0}, {x1, y1, 0}};
    tag_t tag = NULL_TAG;
    EXPECT_EQ(UF_CURVE_create_line(&l, &tag), 0);
    return tag;
}

std::vector<tag_t> feature_objects(tag_t feature)
{
    int count = -1;
    tag_t* objects = nullptr;
    EXPECT_EQ(UF_MODL_ask_feat_object(feature, &count, &objects), 0);
    // The count stays -1 if the call fails, and taking it as 0 then gives an empty vector instead
    // of a range that ends before it begins.
    std::vector<tag_t> out(objects, objects + (count > 0 ? count : 0));
    UF_free(objects);
    return out;
}

std::vector<tag_t> group_members(tag_t group)
{
    int count = -1;
    tag_t* members = nullptr;
    // The array comes before the count here, the other way round from UF_MODL_ask_feat_object.
    EXPECT_EQ(UF_GROUP_ask_group_data(group, &members, &count), 0);
    std::vector<tag_t> out(members, members + (count > 0 ? count : 0));
    UF_free(members);
    return out;
}

TEST_F(NxFeatures, AFeatureKeepsItsObjectsInOrderAndAnswersForThoseAlive)
{
    new_part("f.prt");
    const tag_t a = point(0, 0, 0), b = point(1, 0, 0), l = line(0, 0, 1, 0);
    const tag_t objects[] = {b, l};
    const double parameters[] = {2.5};
    // The spec only points at a, parameters and objects, so these locals must live as long as it
    // and the copies made from it below are in use.
    Nx_Feature_Spec spec;
    spec.kind = "TEST";
    spec.inputs = &a;
    spec.input_count = 1;
    spec.parameters = parameters;
    spec.parameter_count = 1;
    spec.objects = objects;
    spec.object_count = 2;
    tag_t feature = NULL_TAG;
    ASSERT_EQ(nx_create_feature(&spec, &feature), 0);
    int type = 0, subtype = -1;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(feature, &type, &subtype), 0);
    EXPECT_EQ(type, UF_feature_type);
    EXPECT_EQ(feature_objects(feature), (std::vector<tag_t>{b, l}));
    // 1 is there to be overwritten: a feature without a body succeeds and writes NULL_TAG.
    tag_t body = 1;
    EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
    EXPECT_EQ(body, NULL_TAG) << "no body made";
    ASSERT_EQ(UF_OBJ_delete_object(b), 0);
    EXPECT_EQ(feature_objects(feature), (std::vector<tag_t>{l})) << "a deleted object is gone";

    // A feature the part cannot hold is not made.
    Nx_Feature_Spec bad = spec;
    bad.objects = &b; // deleted
    bad.object_count = 1;
    // 7 shows that the refusal clears the output tag and does not leave the old value in it.
    tag_t none = 7;
    EXPECT_EQ(nx_create_feature(&bad, &none), NX_status_bad_value);
    EXPECT_EQ(none, NULL_TAG);
    bad = spec;
    bad.kind = "";
    EXPECT_EQ(nx_create_feature(&bad, &none), NX_status_bad_value);
    bad = spec;
    bad.body = l; // not a body
    EXPECT_EQ(nx_create_feature(&bad, &none), NX_status_bad_value);

    int count = 0;
    tag_t* list = nullptr;
    // A live line is of the wrong type for a feature query, while the feature deleted next is a
    // bad tag.
    EXPECT_EQ(UF_MODL_ask_feat_object(l, &count, &list), NX_status_wrong_type);
    ASSERT_EQ(UF_OBJ_delete_object(feature), 0);
    EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), NX_status_bad_tag);
}

TEST_F(NxFeatures, TheDatumAxisBuilderMakesAnAxisOfTheEndDistanceAlongTheVector)
{
    new_part("axis.prt");
    NXOpen::Part* part = NXOpen::Session::GetSession()->Parts()->Display();
    ASSERT_NE(part, nullptr);
    auto* builder = part->Features()->CreateDatumAxisBuilder(nullptr);
    builder->SetType(NX_DATUM_AXIS_POINT_AND_VECTOR);
    NXOpen::Point* start = part->Points()->CreatePoint({1, 2, 3});
    NXOpen::Point* end = part->Points()->CreatePoint({1, 2, 5});
    // From (1,2,3) to (1,2,5) the direction is +Z and the points are 2 apart. Their distance must
    // not scale the axis: an end distance of 4 puts the end at z = 3 + 4 = 7, where an unscaled
    // vector would give 3 + 2 * 4 = 11.
    NXOpen::Direction* direction = part->Directions()->CreateDirection(start, end, 1);
    builder->SetPoint(start);
    builder->SetVector(direction);
    builder->SetResizedEndDistance(4);
    EXPECT_EQ(builder->GetPoint(), start) << "the builder keeps what is set";
    EXPECT_EQ(builder->ResizedEndDistance(), 4);
    NXOpen::NXObject* feature = builder->Commit();
    builder->Destroy();
    ASSERT_NE(dynamic_cast<NXOpen::Features::Feature*>(feature), nullptr);
    const std::vector<tag_t> objects = feature_objects(feature->Tag());
    ASSERT_EQ(objects.size(), 1u);
    double from[3], to[3];
    ASSERT_EQ(nx_datum_axis_points(objects[0], from, to), 0);
    EXPECT_EQ(std::vector<double>(from, from + 3), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(std::vector<double>(to, to + 3), (std::vector<double>{1, 2, 7}));
    // NULL_TAG starts the cycle and is also what ends it, so getting it back on the first call
    // means the part has no points. start and end exist for the builder only.
    tag_t p = NULL_TAG;
    EXPECT_EQ(UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_point_type, &p), 0);
    EXPECT_EQ(p, NULL_TAG) << "smart points are not the part's points";

    // Without a vector, or with another type, nothing is made.
    auto* unset = part->Features()->CreateDatumAxisBuilder(nullptr);
    unset->SetType(NX_DATUM_AXIS_POINT_AND_VECTOR);
    unset->SetPoint(start);
    // Type and point are set, so the missing vector is what stops this commit.
    EXPECT_THROW(unset->Commit(), NXOpen::NXException);
    unset->Destroy();
    // Two equal points have no direction between them.
    EXPECT_THROW(part->Directions()->CreateDirection(start, start, 1), NXOpen::NXException);
    // A point of the part gives its own position to a direction.
    auto* real = dynamic_cast<NXOpen::Point*>(NXOpen::NXObjectManager::Get(point(1, 2, 4)));
    ASSERT_NE(real, nullptr);
    // start lies at z = 3 and real at z = 4 with the same x and y, so the vector is (0, 0, 1).
    const NXOpen::Vector3d v = part->Directions()->CreateDirection(start, real, 1)->Vector();
    EXPECT_EQ(v.Z, 1);
    EXPECT_EQ(v.X, 0);
    EXPECT_THROW(
        part->Features()->CreateDatumAxisBuilder(dynamic_cast<NXOpen::Features::Feature*>(feature)),
        NXOpen::NXException)
        << "no feature to edit";
}

int count_of_type(tag_t part, int type)
{
    int n = 0;
    // Each call takes the last tag and gives the next one. The count ends at NULL_TAG or at the
    // first status that is not 0, so a failing cycle returns what was counted so far.
    for (tag_t o = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, type, &o) == 0 && o != NULL_TAG;) ++n;
    return n;
}

TEST_F(NxFeatures, TheDatumCsysBuilderMakesTheCoordinateSystemOnlyWhenItCommits)
{
    const tag_t part_tag = new_part("csys.prt");
    NXOpen::Part* part = NXOpen::Session::GetSession()->Parts()->Display();
    // A quarter turn about Z with determinant 1. It is not symmetric, so a transposed result would
    // fail the comparison of the nine values below.
    NXOpen::Matrix3x3 m{0, 1, 0, -1, 0, 0, 0, 0, 1};
    NXOpen::CoordinateSystem* csys =
        part->CoordinateSystems()->CreateCoordinateSystem({5, 6, 7}, m, false);
    ASSERT_NE(csys, nullptr);
    EXPECT_EQ(count_of_type(part_tag, UF_coordinate_system_type), 0) << "a smart csys";

    // An injected failure of the commit is the exception the caller falls back on, and leaves
    // nothing behind.
    ASSERT_EQ(nx_inject_faults("UF_CSYS_create_csys=ifail:9@1"), 0);
    auto* refused = part->Features()->CreateDatumCsysBuilder(nullptr);
    refused->SetCsys(csys);
    EXPECT_THROW(refused->Commit(), NXOpen::NXException);
    refused->Destroy();
    EXPECT_EQ(count_of_type(part_tag, UF_coordinate_system_type), 0);
    // The matrix is an object of its own and is counted separately: a failed commit must leave
    // neither it nor the coordinate system in the part.
    EXPECT_EQ(count_of_type(part_tag, NX_matrix_type), 0);

    // The same smart csys serves a second builder, as the fault was spent on the first commit.
    auto* builder = part->Features()->CreateDatumCsysBuilder(nullptr);
    builder->SetCsys(csys);
    builder->SetDisplayScaleFactor(1.0);
    EXPECT_EQ(builder->Csys(), csys);
    NXOpen::NXObject* feature = builder->Commit();
    builder->Destroy();
    const std::vector<tag_t> objects = feature_objects(feature->Tag());
    // The feature lists the coordinate system alone. Its matrix is reached through
    // UF_CSYS_ask_csys_info.
    ASSERT_EQ(objects.size(), 1u);
    tag_t matrix = NULL_TAG;
    double origin[3], values[9];
    ASSERT_EQ(UF_CSYS_ask_csys_info(objects[0], &matrix, origin), 0);
    ASSERT_EQ(UF_CSYS_ask_matrix_values(matrix, values), 0);
    EXPECT_EQ(std::vector<double>(origin, origin + 3), (std::vector<double>{5, 6, 7}));
    EXPECT_EQ(std::vector<double>(values, values + 9),
              (std::vector<double>{0, 1, 0, -1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(count_of_type(part_tag, NX_matrix_type), 1);

    // Its determinant is -1, since the second row has lost the minus sign it has in m, and the
    // refusal comes at creation, before any builder is involved.
    NXOpen::Matrix3x3 left{0, 1, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_THROW(part->CoordinateSystems()->CreateCoordinateSystem({0, 0, 0}, left, false),
                 NXOpen::NXException)
        << "a left-handed matrix";
}

TEST_F(NxFeatures, TheCompositeCurveBuilderCopiesTheSectionsCurvesIntoOneFeature)
{
    new_part("cc.prt");
    NXOpen::Part* part = NXOpen::Session::GetSession()->Parts()->Work();
    const tag_t a = line(0, 0, 1, 0), b = line(1, 0, 1, 1);
    std::vector<NXOpen::Curve*> curves;
    // The rule takes Curve pointers, so the tags go through the manager; a null entry would mean a
    // line was given some other class.
    for (tag_t t : {a, b})
        curves.push_back(dynamic_cast<NXOpen::Curve*>(NXOpen::NXObjectManager::Get(t)));
    ASSERT_NE(curves[0], nullptr);
    auto* builder = part->Features()->CreateCompositeCurveBuilder(nullptr);
    builder->CurveFitData()->SetTolerance(0.01);
    builder->CurveFitData()->SetAngleTolerance(0.5);
    builder->SetAllowSelfIntersection(true);
    builder->SetParentPart(0);
    builder->SetAssociative(true);
    builder->Section()->AllowSelfIntersection(true);
    builder->Section()->AllowDegenerateCurves(false);
    NXOpen::SelectionIntentRule* rule = part->ScRuleFactory()->CreateRuleBaseCurveDumb(curves);
    // The rule carries both curves into the section in one step, in the order of the vector, and
    // that order is the order of the copies later.
    builder->Section()->AddToSection({rule}, nullptr, nullptr, nullptr, {0, 0, 0}, 0, false);
    EXPECT_EQ(builder->Section()->Curves().size(), 2u);
    EXPECT_EQ(builder->CurveFitData()->AngleTolerance(), 0.5);
    NXOpen::NXObject* feature = builder->Commit();
    builder->Destroy();
    const std::vector<tag_t> copies = feature_objects(feature->Tag());
    ASSERT_EQ(copies.size(), 2u);
    UF_CURVE_line_t l;
    // The second line ends at y = 1 and the first at y = 0, so this one coordinate tells which
    // curve was copied.
    ASSERT_EQ(UF_CURVE_ask_line_data(copies[1], &l), 0);
    EXPECT_EQ(l.end_point[1], 1) << "the second copy is the second curve";
    EXPECT_NE(copies[0], a);
    int count = 0;
    tag_t* inputs = nullptr;
    // The originals are the feature's inputs and the copies its objects, so the two lists share no
    // tag.
    ASSERT_EQ(nx_feature_inputs(feature->Tag(), &count, &inputs), 0);
    EXPECT_EQ(std::vector<tag_t>(inputs, inputs + count), (std::vector<tag_t>{a, b}));
    UF_free(inputs);

    auto* empty = part->Features()->CreateCompositeCurveBuilder(nullptr);
    EXPECT_THROW(empty->Commit(), NXOpen::NXException) << "no curve: no feature";
    empty->Destroy();
}

TEST_F(NxFeatures, TheManagerGivesTheCurveClassesAndThrowsForADeadTag)
{
    // A type and subtype with the class expected for them. The lookup is a table search that needs
    // no part, so it runs before one is made.
    struct Case {
        int type, subtype;
        Nx_Class cls;
    };
    const Case cases[] = {
        {UF_line_type, 0, Nx_Class::line},
        {UF_line_type, UF_infinite_line_subtype, Nx_Class::infinite_line},
        {UF_circle_type, 0, Nx_Class::arc},
        {UF_conic_type, UF_conic_ellipse_subtype, Nx_Class::ellipse},
        {UF_conic_type, UF_conic_parabola_subtype, Nx_Class::parabola},
        {UF_conic_type, UF_conic_hyperbola_subtype, Nx_Class::hyperbola},
        {UF_spline_type, 0, Nx_Class::spline},
        {UF_feature_type, 0, Nx_Class::feature},
        {UF_group_type, 0, Nx_Class::group},
    };
    for (const Case& c : cases) {
        const Nx_Type_Entry* entry = nx_find_type(c.type, c.subtype);
        ASSERT_NE(entry, nullptr) << c.type;
        EXPECT_EQ(entry->cls, c.cls) << c.type << "/" << c.subtype;
    }
    new_part("m.prt");
    const tag_t l = line(0, 0, 1, 0);
    EXPECT_NE(dynamic_cast<NXOpen::Line*>(NXOpen::NXObjectManager::Get(l)), nullptr);
    ASSERT_EQ(UF_OBJ_delete_object(l), 0);
    // Written out as a try block because the error code matters and not just the throw.
    // ADD_FAILURE is reached only if Get returns.
    try {
        NXOpen::NXObjectManager::Get(l);
        ADD_FAILURE() << "a dead tag must throw";
    } catch (const NXOpen::NXException& e) {
        EXPECT_EQ(e.ErrorCode(), NX_status_bad_tag);
    }
}

TEST_F(NxFeatures, AGroupKeepsItsMembersInTheOrderAddedEachOnce)
{
    new_part("g.prt");
    const tag_t placeholder = point(0, 0, 0);
    tag_t group = NULL_TAG;
    ASSERT_EQ(UF_GROUP_create_group(&placeholder, 1, &group), 0);
    const tag_t p = point(1, 1, 1), l = line(0, 0, 2, 0), q = point(2, 2, 2);
    // Adding p a second time succeeds but does not list it again or move it, so the order stays p,
    // l, q.
    for (tag_t member : {p, l, q, p}) ASSERT_EQ(UF_GROUP_add_member_to_group(member, group), 0);
    // Taken out while it is still alive, and after the real members are in, so the group is never
    // empty on the way.
    ASSERT_EQ(UF_GROUP_del_member_from_group(placeholder, group), 0);
    ASSERT_EQ(UF_OBJ_delete_object(placeholder), 0);
    EXPECT_EQ(group_members(group), (std::vector<tag_t>{p, l, q}));
    ASSERT_EQ(UF_OBJ_delete_object(q), 0);
    EXPECT_EQ(group_members(group), (std::vector<tag_t>{p, l})) << "a deleted member is gone";

    // placeholder is deleted as well as no longer a member, and removal answers not found. Adding
    // the deleted q is a bad tag instead.
    EXPECT_EQ(UF_GROUP_del_member_from_group(placeholder, group), NX_status_not_found);
    EXPECT_EQ(UF_GROUP_add_member_to_group(group, group), NX_status_bad_tag);
    EXPECT_EQ(UF_GROUP_add_member_to_group(q, group), NX_status_bad_tag) << "deleted";
    // Here the second argument is wrong: a line cannot take members.
    EXPECT_EQ(UF_GROUP_add_member_to_group(p, l), NX_status_wrong_type);
    tag_t empty = NULL_TAG;
    // A null array is accepted when the count is 0, and the group made is empty.
    ASSERT_EQ(UF_GROUP_create_group(nullptr, 0, &empty), 0);
    EXPECT_TRUE(group_members(empty).empty());
    // The part's tag is what refuses this list. The refusal is of the whole group, so p is not
    // kept in a partial one and the output tag becomes NULL_TAG.
    const tag_t twice[] = {p, p, UF_PART_ask_display_part()};
    tag_t none = 5;
    EXPECT_EQ(UF_GROUP_create_group(twice, 3, &none), NX_status_bad_tag) << "the part";
    EXPECT_EQ(none, NULL_TAG);
    EXPECT_EQ(UF_GROUP_create_group(twice, -1, &none), NX_status_bad_value);
}

} // namespace
