// PMI regions through the class interface: every kind made by nx_create_pmi_region handed out as
// a Region whose builder tells the kind; the fixture's refusals (nothing made), the builder
// creator's refusals, journal lines and injected failures.
#include "tests/platform/nx/cpp/class_test_helpers.h"
#include "tests/platform/nx/nx_fixture.h"

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"

#include <string>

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

    tag_t part_ = NULL_TAG;
};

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
                               "nx_create_pmi_region=ifail:947014@1"),
              0);
    EXPECT_EQ(code_of([&] { regions()->CreateRegionBuilder(r); }), NX_status_bad_value);
    A::RegionBuilder* b = regions()->CreateRegionBuilder(r);
    EXPECT_THROW(b->Type(), std::runtime_error);
    EXPECT_EQ(b->Type(), 4);
    b->Destroy();
    tag_t again = NULL_TAG;
    EXPECT_EQ(nx_create_pmi_region(nx_region_of_kind(0, 1), &again), NX_status_not_found);
    EXPECT_EQ(regions_in(UF_ASSEM_ask_work_part()), 1);
    const std::string journal = nx_journal_text();
    for (const char* line : {"NXOpen::Annotations::PmiRegionCollection::CreateRegionBuilder(",
                             "NXOpen::Annotations::RegionBuilder::Type(", "nx_create_pmi_region("})
        EXPECT_NE(journal.find(line), std::string::npos) << line;
}

} // namespace
