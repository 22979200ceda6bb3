// PMI regions through the class interface: every kind made by nx_create_pmi_region handed out as
// a Region whose builder tells the kind; its boundary and hatch curves, associated objects, plane
// and origin point as made; the fixture's refusals (nothing made), the builder creator's
// refusals, journal lines and injected failures.
#include "tests/platform/nx/cpp/class_test_helpers.h"
#include "tests/platform/nx/nx_fixture.h"

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using nx_class_test::as;
using nx_class_test::code_of;

namespace A = NXOpen::Annotations;

A::PmiRegionCollection* regions()
{
    return NXOpen::Session::GetSession()->Parts()->Display()->PmiManager()->PmiRegions();
}

int regions_in(tag_t part)
{
    int count = 0;
    for (tag_t t = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_drafting_region_type, &t) == 0 && t != NULL_TAG;)
        ++count;
    return count;
}

class Region_Classes_Test : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        part_ = new_part("regions.prt");
    }

    tag_t region(int subtype, int type)
    {
        tag_t t = NULL_TAG;
        EXPECT_EQ(nx_create_pmi_region(nx_region_of_kind(subtype, type), &t), 0);
        return t;
    }

    tag_t line(double x0, double y0, double x1, double y1)
    {
        UF_CURVE_line_t l{{x0, y0, 0}, {x1, y1, 0}};
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
        return t;
    }

    tag_t arc(double radius)
    {
        const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        UF_CURVE_arc_t a;
        EXPECT_EQ(UF_CSYS_create_matrix(m, &a.matrix_tag), 0);
        a.end_angle = 3;
        a.radius = radius;
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_arc(&a, &t), 0);
        return t;
    }

    tag_t spline()
    {
        const double knots[4] = {0, 0, 1, 1};
        const double poles[8] = {0, 0, 0, 1, 5, 0, 0, 1};
        tag_t t = NULL_TAG;
        int kf = 0, pf = 0;
        EXPECT_EQ(UF_MODL_create_spline(2, 2, knots, poles, &t, &kf, &pf), 0);
        return t;
    }

    tag_t part_ = NULL_TAG;
};

std::vector<tag_t> tags_of(const std::vector<NXOpen::Curve*>& curves)
{
    std::vector<tag_t> tags;
    for (NXOpen::Curve* c : curves) tags.push_back(c->Tag());
    return tags;
}

TEST_F(Region_Classes_Test, EveryKindIsARegionWhoseBuilderTellsIt)
{
    for (int subtype = 0; subtype <= NX_REGION_SUBTYPE_MAX; ++subtype)
        for (int type = 0; type <= NX_REGION_TYPE_MAX; ++type) {
            SCOPED_TRACE(std::to_string(subtype) + "/" + std::to_string(type));
            const tag_t t = region(subtype, type);
            int object_type = 0, object_subtype = 0;
            ASSERT_EQ(UF_OBJ_ask_type_and_subtype(t, &object_type, &object_subtype), 0);
            EXPECT_EQ(object_type, UF_drafting_region_type);
            EXPECT_EQ(object_subtype, subtype);
            A::Region* r = as<A::Region>(t);
            ASSERT_NE(r, nullptr);
            EXPECT_NE(as<A::Annotation>(t), nullptr);
            EXPECT_EQ(as<A::SimpleDraftingAid>(t), nullptr);
            A::RegionBuilder* b = regions()->CreateRegionBuilder(r);
            EXPECT_EQ(b->Type(), type);
            EXPECT_EQ(b->Commit(), r);
            b->Destroy();
        }
    EXPECT_EQ(A::RegionBuilder::TypesCylindrical, 3);
    EXPECT_EQ(A::RegionBuilder::TypesArbitrary, NX_REGION_TYPE_MAX);
    EXPECT_EQ(regions_in(part_), 2 * (NX_REGION_TYPE_MAX + 1));
    // A region without data (the PMI fixture's) is rectangular.
    tag_t bare = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_region_type, 0, &bare), 0);
    A::RegionBuilder* b = regions()->CreateRegionBuilder(as<A::Region>(bare));
    EXPECT_EQ(b->Type(), A::RegionBuilder::TypesRectangular);
    b->Destroy();
}

TEST_F(Region_Classes_Test, TheFixtureRefusesWhatIsOutOfRangeMakingNothing)
{
    struct Refusal {
        const char* what;
        Nx_Pmi_Region_Spec spec;
    };
    const Refusal refusals[] = {
        {"subtype below", nx_region_of_kind(-1, 0)},
        {"subtype above", nx_region_of_kind(NX_REGION_SUBTYPE_MAX + 1, 0)},
        {"type below", nx_region_of_kind(0, -1)},
        {"type above", nx_region_of_kind(0, NX_REGION_TYPE_MAX + 1)},
    };
    for (const Refusal& r : refusals) {
        tag_t t = 123;
        EXPECT_EQ(nx_create_pmi_region(r.spec, &t), NX_status_bad_value) << r.what;
        EXPECT_EQ(t, NULL_TAG) << r.what;
    }
    EXPECT_EQ(nx_create_pmi_region({}, nullptr), NX_status_null_argument);
    EXPECT_EQ(regions_in(part_), 0);
    UF_PART_close_all();
    tag_t t = NULL_TAG;
    EXPECT_EQ(nx_create_pmi_region({}, &t), NX_status_no_work_part);
}

TEST_F(Region_Classes_Test, ARegionGivesItsCurvesObjectsPlaneAndOriginPointAsMade)
{
    const tag_t a = line(0, 0, 10, 0), b = arc(5), s = spline(), h = line(0, 1, 10, 1);
    const tag_t other = line(0, 5, 1, 5);
    Nx_Pmi_Region_Spec spec = nx_region_of_kind(1, A::RegionBuilder::TypesCylindrical);
    spec.boundary = {s, a, b};
    spec.hatch = {h};
    spec.associated = {other, a};
    spec.has_plane = true;
    spec.plane_origin = {1, 2, 3};
    spec.plane_orientation = {0, 1, 0, -1, 0, 0, 0, 0, 1}; // X along y, Y along -x
    spec.has_origin_point = true;
    spec.origin_point = {4, 5, 6};
    tag_t t = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_region(spec, &t), 0);
    ASSERT_EQ(UF_OBJ_set_layer(t, 42), 0);
    A::Region* r = as<A::Region>(t);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(tags_of(r->GetBoundaryCurves()), (std::vector<tag_t>{s, a, b}));
    EXPECT_NE(dynamic_cast<NXOpen::Spline*>(r->GetBoundaryCurves()[0]), nullptr);
    EXPECT_NE(dynamic_cast<NXOpen::Arc*>(r->GetBoundaryCurves()[2]), nullptr);
    EXPECT_EQ(tags_of(r->GetHatchCurves()), (std::vector<tag_t>{h}));
    std::vector<NXOpen::NXObject*> objects = r->GetAssociatedObject()->GetObjects();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]->Tag(), other);
    EXPECT_EQ(objects[1]->Tag(), a);
    NXOpen::Xform* plane = r->AnnotationPlane();
    ASSERT_NE(plane, nullptr);
    const NXOpen::Matrix3x3 m = plane->Orientation();
    EXPECT_EQ(std::vector<double>({m.Xx, m.Xy, m.Xz, m.Yx, m.Yy, m.Yz, m.Zx, m.Zy, m.Zz}),
              std::vector<double>({0, 1, 0, -1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(plane->Origin().Z, 3);
    const NXOpen::Point3d origin = r->AnnotationOrigin();
    EXPECT_EQ(std::vector<double>({origin.X, origin.Y, origin.Z}), std::vector<double>({1, 2, 3}));
    A::RegionBuilder* builder = regions()->CreateRegionBuilder(r);
    ASSERT_NE(builder->Origin(), nullptr);
    const NXOpen::Point3d picked = builder->Origin()->Coordinates();
    EXPECT_EQ(std::vector<double>({picked.X, picked.Y, picked.Z}), std::vector<double>({4, 5, 6}));
    EXPECT_EQ(builder->Origin()->Tag(), NULL_TAG) << "no object of the part";
    builder->Destroy();
    UF_OBJ_disp_props_t props;
    ASSERT_EQ(UF_OBJ_ask_display_properties(t, &props), 0);
    EXPECT_EQ(props.layer, 42);
    // A curve deleted since is left out of its list, and of the objects.
    ASSERT_EQ(UF_OBJ_delete_object(a), 0);
    EXPECT_EQ(tags_of(r->GetBoundaryCurves()), (std::vector<tag_t>{s, b}));
    EXPECT_EQ(r->GetAssociatedObject()->GetObjects().size(), 1u);
    ASSERT_EQ(UF_OBJ_delete_object(t), 0);
    EXPECT_EQ(code_of([&] { r->GetHatchCurves(); }), NX_status_bad_tag);
}

TEST_F(Region_Classes_Test, ARegionWithoutPlaneOrOriginPointHasNone)
{
    A::Region* r = as<A::Region>(region(0, A::RegionBuilder::TypesArbitrary));
    EXPECT_EQ(r->AnnotationPlane(), nullptr);
    const NXOpen::Point3d origin = r->AnnotationOrigin();
    EXPECT_EQ(std::vector<double>({origin.X, origin.Y, origin.Z}), std::vector<double>(3, 0));
    EXPECT_TRUE(r->GetBoundaryCurves().empty());
    EXPECT_TRUE(r->GetHatchCurves().empty());
    EXPECT_TRUE(r->GetAssociatedObject()->GetObjects().empty());
    A::RegionBuilder* b = regions()->CreateRegionBuilder(r);
    EXPECT_EQ(b->Origin(), nullptr);
    b->Destroy();
    // Without objects of its own it is associated with its PMI's.
    const tag_t l = line(0, 0, 1, 0);
    A::PmiCollection* pmis =
        NXOpen::Session::GetSession()->Parts()->Display()->PmiManager()->Pmis();
    pmis->CreatePmi(NX_PMI_KIND_OTHER, {r}, {as<NXOpen::NXObject>(l)}, "");
    ASSERT_EQ(r->GetAssociatedObject()->GetObjects().size(), 1u);
    EXPECT_EQ(r->GetAssociatedObject()->GetObjects()[0]->Tag(), l);
}

TEST_F(Region_Classes_Test, TheFixtureRefusesCurvesObjectsAndPlacesItCannotKeep)
{
    const tag_t a = line(0, 0, 1, 0), b = line(0, 1, 1, 1), gone = line(0, 2, 1, 2);
    const tag_t p = point(0, 0, 0);
    ASSERT_EQ(UF_OBJ_delete_object(gone), 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Refusal {
        const char* what;
        void (*change)(Nx_Pmi_Region_Spec&, tag_t, tag_t, tag_t, tag_t, double);
    };
    const Refusal refusals[] = {
        {"a curve twice in the boundary",
         [](Nx_Pmi_Region_Spec& s, tag_t a, tag_t, tag_t, tag_t, double) {
             s.boundary = {a, a};
         }},
        {"a curve in boundary and hatch",
         [](Nx_Pmi_Region_Spec& s, tag_t a, tag_t, tag_t, tag_t, double) { s.hatch = {a}; }},
        {"a point as a hatch curve",
         [](Nx_Pmi_Region_Spec& s, tag_t, tag_t, tag_t, tag_t p, double) { s.hatch = {p}; }},
        {"a deleted curve",
         [](Nx_Pmi_Region_Spec& s, tag_t, tag_t, tag_t g, tag_t, double) { s.hatch = {g}; }},
        {"a null curve",
         [](Nx_Pmi_Region_Spec& s, tag_t, tag_t, tag_t, tag_t, double) { s.hatch = {NULL_TAG}; }},
        {"an object twice",
         [](Nx_Pmi_Region_Spec& s, tag_t, tag_t b, tag_t, tag_t, double) {
             s.associated = {b, b};
         }},
        {"a deleted object",
         [](Nx_Pmi_Region_Spec& s, tag_t, tag_t, tag_t g, tag_t, double) { s.associated = {g}; }},
        {"a plane not orthonormal",
         [](Nx_Pmi_Region_Spec& s, tag_t, tag_t, tag_t, tag_t, double) {
             s.has_plane = true;
             s.plane_orientation.Xx = 2;
         }},
        {"a left-handed plane",
         [](Nx_Pmi_Region_Spec& s, tag_t, tag_t, tag_t, tag_t, double) {
             s.has_plane = true;
             s.plane_orientation.Zz = -1;
         }},
        {"a plane origin not finite",
         [](Nx_Pmi_Region_Spec& s, tag_t, tag_t, tag_t, tag_t, double n) {
             s.has_plane = true;
             s.plane_origin.Y = n;
         }},
        {"an origin point not finite",
         [](Nx_Pmi_Region_Spec& s, tag_t, tag_t, tag_t, tag_t, double n) {
             s.has_origin_point = true;
             s.origin_point.X = n;
         }},
    };
    for (const Refusal& r : refusals) {
        Nx_Pmi_Region_Spec spec = nx_region_of_kind(0, A::RegionBuilder::TypesRectangular);
        spec.boundary = {a};
        r.change(spec, a, b, gone, p, nan);
        tag_t t = 123;
        EXPECT_EQ(nx_create_pmi_region(spec, &t), NX_status_bad_value) << r.what;
        EXPECT_EQ(t, NULL_TAG) << r.what;
    }
    EXPECT_EQ(regions_in(part_), 0);
    // The curves of another part are not this one's.
    new_part("other.prt");
    Nx_Pmi_Region_Spec spec = nx_region_of_kind(0, 0);
    spec.boundary = {a};
    tag_t t = NULL_TAG;
    EXPECT_EQ(nx_create_pmi_region(spec, &t), NX_status_bad_value);
    // A plane or origin point not asked for is not looked at.
    spec.boundary.clear();
    spec.plane_orientation.Xx = nan;
    spec.origin_point.X = nan;
    EXPECT_EQ(nx_create_pmi_region(spec, &t), 0);
}

TEST_F(Region_Classes_Test, TheCreatorTakesAnAliveRegionOfItsPart)
{
    const tag_t t = region(0, 3);
    A::Region* r = as<A::Region>(t);
    A::PmiRegionCollection* mine = regions();
    EXPECT_EQ(code_of([&] { mine->CreateRegionBuilder(nullptr); }), NX_status_null_argument);
    new_part("other.prt");
    UF_PART_set_display_part(UF_ASSEM_ask_work_part());
    EXPECT_EQ(code_of([&] { regions()->CreateRegionBuilder(r); }), NX_status_bad_value);
    // A builder made before the region goes commits nothing then.
    A::RegionBuilder* kept = mine->CreateRegionBuilder(r);
    ASSERT_EQ(UF_OBJ_delete_object(t), 0);
    EXPECT_EQ(code_of([&] { mine->CreateRegionBuilder(r); }), NX_status_bad_tag);
    EXPECT_EQ(code_of([&] { kept->Commit(); }), NX_status_bad_tag);
    EXPECT_EQ(kept->Type(), 3);
    kept->Destroy();
}

TEST_F(Region_Classes_Test, ARegionDisplaysAPmiOnlyOnce)
{
    const tag_t t = region(0, 2);
    A::Region* r = as<A::Region>(t);
    A::PmiCollection* pmis =
        NXOpen::Session::GetSession()->Parts()->Display()->PmiManager()->Pmis();
    A::Pmi* p = pmis->CreatePmi(NX_PMI_KIND_OTHER, {r}, {}, "");
    ASSERT_EQ(p->GetDisplayInstances().size(), 1u);
    EXPECT_EQ(p->GetDisplayInstances()[0], r);
    EXPECT_EQ(as<A::Region>(t), r); // still the region it was
    EXPECT_EQ(code_of([&] { pmis->CreatePmi(NX_PMI_KIND_OTHER, {r}, {}, ""); }),
              NX_status_bad_value);
    // Once its PMI is gone it may display another.
    ASSERT_EQ(UF_OBJ_delete_object(p->Tag()), 0);
    EXPECT_EQ(pmis->CreatePmi(NX_PMI_KIND_OTHER, {r}, {}, "")->GetDisplayInstances().size(), 1u);
}

TEST_F(Region_Classes_Test, CallsAreJournalledAndInjectable)
{
    const tag_t t = region(0, 4);
    A::Region* r = as<A::Region>(t);
    nx_journal_clear();
    ASSERT_EQ(nx_inject_faults("NXOpen::Annotations::PmiRegionCollection::CreateRegionBuilder="
                               "ifail:947004@1;"
                               "NXOpen::Annotations::RegionBuilder::Type=text:boom@1;"
                               "NXOpen::Annotations::RegionBuilder::Origin=ifail:947004@1;"
                               "NXOpen::Annotations::Region::GetBoundaryCurves=ifail:947004@1;"
                               "NXOpen::Annotations::Region::GetHatchCurves=text:7/hatch@1;"
                               "nx_create_pmi_region=ifail:947014@1"),
              0);
    EXPECT_EQ(code_of([&] { r->GetBoundaryCurves(); }), NX_status_bad_value);
    EXPECT_EQ(code_of([&] { r->GetHatchCurves(); }), 7);
    EXPECT_TRUE(r->GetBoundaryCurves().empty());
    EXPECT_EQ(code_of([&] { regions()->CreateRegionBuilder(r); }), NX_status_bad_value);
    A::RegionBuilder* b = regions()->CreateRegionBuilder(r);
    EXPECT_THROW(b->Type(), std::runtime_error);
    EXPECT_EQ(b->Type(), 4);
    EXPECT_EQ(code_of([&] { b->Origin(); }), NX_status_bad_value);
    EXPECT_EQ(b->Origin(), nullptr);
    b->Destroy();
    tag_t again = NULL_TAG;
    EXPECT_EQ(nx_create_pmi_region(nx_region_of_kind(0, 1), &again), NX_status_not_found);
    EXPECT_EQ(regions_in(UF_ASSEM_ask_work_part()), 1);
    const std::string journal = nx_journal_text();
    for (const char* line :
         {"NXOpen::Annotations::PmiRegionCollection::CreateRegionBuilder(",
          "NXOpen::Annotations::RegionBuilder::Type(",
          "NXOpen::Annotations::RegionBuilder::Origin(",
          "NXOpen::Annotations::Region::GetBoundaryCurves(",
          "NXOpen::Annotations::Region::GetHatchCurves(", "nx_create_pmi_region("})
        EXPECT_NE(journal.find(line), std::string::npos) << line;
}

} // namespace
