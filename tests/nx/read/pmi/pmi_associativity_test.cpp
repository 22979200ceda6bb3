// The datums of an annotation from the PMI association model, after the drafting ones: the
// objects of the PMI it displays (else of the datum feature symbol or feature control frame it
// is, a frame's associative origin annotation after them), typed by their NX type; an object a
// datum already has is passed over unless occurrences were met; the limit; exceptions written
// to the standard output, the datums found so far kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/store/drafting_records.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/pmi/dimension_associativity.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_gdt.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/support/progress_capture.h"

using reader_filter_test::has;
using reader_filter_test::occurrences;
using reader_filter_test::Reader_Filter_Test;

namespace {

namespace A = NXOpen::Annotations;

// A datum's three compared fields by value, so that a whole list can be checked in one EXPECT_EQ,
// order included.
struct Datum {
    int he_id;
    int type;
    int dim_point;
    bool operator==(const Datum&) const = default;
};

// Lets googletest print the datums of a failed comparison; it is found through Datum's namespace,
// so it has to stay beside the type.
std::ostream& operator<<(std::ostream& os, const Datum& d)
{
    return os << "{" << d.he_id << ", " << d.type << ", " << d.dim_point << "}";
}

// Datums hold their object as an int in he_id while NX hands out tag_t, so expected ids and log
// texts go through this cast.
int id(tag_t t)
{
    return static_cast<int>(t);
}

// Gives null when the object is of another class, and the callers here pass the result on
// unchecked, so the tag must really be a T.
template <typename T>
T* as(tag_t tag)
{
    return dynamic_cast<T*>(NXOpen::NXObjectManager::Get(tag));
}

// Each test makes an annotation, ties objects to it and runs dr_ug_dim2_associativity on the empty
// record_, then compares the datums and the log.
class Pmi_Associativity : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        record_ = create_dimension2(0);
        ASSERT_NE(record_, nullptr);
        body_ = solid_block();
        uf_list_p_t l = nullptr;
        ASSERT_EQ(UF_MODL_ask_body_faces(body_, &l), 0);
        int n = 0;
        UF_MODL_ask_list_count(l, &n);
        // Copied out so that the NX list can be deleted at once. The tests index faces_ up to 5,
        // so the block must have at least six faces.
        faces_.resize(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) UF_MODL_ask_list_item(l, k, &faces_[k]);
        UF_MODL_delete_list(&l);
        // PMI reading is on by default for these tests; those about another mode overwrite it
        // before they call run.
        addin_options.view.pmi_assoc = PMI_ASSOC_NEW;
    }
    void TearDown() override
    {
        free_dimension2(&record_);
        Reader_Filter_Test::TearDown();
    }

    // With no entries the object gets no associativity data, so the drafting pass finds nothing
    // and any datum comes from the PMI side. Tests also use such an object as something to be
    // associated with.
    tag_t drafting_aid(const std::vector<UF_DRF_assoc_data_t>& entries = {})
    {
        tag_t t = NULL_TAG;
        // The subtype given here comes back in the log, where such an object used as a datum is
        // traced as type (25 6).
        EXPECT_EQ(nx_create_pmi_object(UF_drafting_entity_type, 6, &t), 0);
        if (!entries.empty()) {
            EXPECT_EQ(
                nx_set_associativity_data(t, static_cast<int>(entries.size()), entries.data()), 0);
        }
        return t;
    }

    // Makes a PMI in the work part that is displayed by the annotations in shown and associated
    // with objects. Their order matters, as the tests expect datums and log lines in it. The part
    // that holds the tags must therefore be the work part by now.
    A::Pmi* pmi(std::vector<tag_t> shown, std::vector<tag_t> objects, int kind = NX_PMI_KIND_OTHER)
    {
        std::vector<A::Annotation*> annotations;
        for (tag_t t : shown) annotations.push_back(as<A::Annotation>(t));
        std::vector<NXOpen::NXObject*> associated;
        for (tag_t t : objects) associated.push_back(as<NXOpen::NXObject>(t));
        return NXOpen::Session::GetSession()->Parts()->Work()->PmiManager()->Pmis()->CreatePmi(
            kind, annotations, associated, "");
    }

    // A GD&T display instance over the faces: a datum identifier's (one face) or an FCF's.
    tag_t gdt_instance(bool datum, std::vector<tag_t> faces)
    {
        UF_GDT_feature_s f;
        EXPECT_EQ(UF_GDT_init(UF_GDT_FEATURE_KIND, &f), 0);
        f.face_count = static_cast<int>(faces.size());
        // The feature points into the vector, which was passed by value and so lives until the
        // instance has been made.
        f.faces = faces.data();
        f.feature_type = UF_GDT_PLANE_FEATURE;
        tag_t made = NULL_TAG, feature = NULL_TAG, instance = NULL_TAG;
        if (datum) {
            UF_GDT_datum_s d;
            EXPECT_EQ(UF_GDT_init(UF_GDT_DATUM_KIND, &d), 0);
            // A string of its own gives the label a writable buffer that outlives the create call;
            // the label is expected in the log as "Datum label B".
            std::string label = "B";
            d.label = label.data();
            EXPECT_EQ(UF_GDT_create_datum_identifier(&f, &d, &made), 0);
        } else {
            UF_GDT_tolerance_s tolerance;
            EXPECT_EQ(UF_GDT_init(UF_GDT_TOLERANCE_KIND, &tolerance), 0);
            tolerance.value = 0.1;
            tolerance.material_modifier = NX_GDT_MODIFIER_NONE;
            // The structures are chained by pointer, fcf to frame to tolerance, so all three must
            // stay in scope until UF_GDT_create_fcf has run.
            UF_GDT_frame_s frame;
            EXPECT_EQ(UF_GDT_init(UF_GDT_FRAME_KIND, &frame), 0);
            frame.tolerance = &tolerance;
            UF_GDT_fcf_s fcf;
            EXPECT_EQ(UF_GDT_init(UF_GDT_FCF_KIND, &fcf), 0);
            fcf.characteristic = 1;
            fcf.frame_count = 1;
            fcf.frames = &frame;
            EXPECT_EQ(UF_GDT_create_fcf(&f, &fcf, &feature, &made), 0);
        }
        const double at[3] = {1, 1, 10}, origin[3] = {1, -5, 10};
        // The two kinds are instanced from different tags: a datum identifier from the object
        // made, a feature control frame from the feature returned beside it. The instance is
        // attached to faces[0], so faces must not be empty.
        EXPECT_EQ(UF_GDT_create_instance(datum ? UF_GDT_DATUM_INSTANCE : UF_GDT_FCF_INSTANCE,
                                         datum ? made : feature, NULL_TAG, faces[0], origin, at,
                                         &instance),
                  0);
        return instance;
    }

    // Checks the status inside the capture and returns the messages, so a test can look at the log
    // and at record_ after one call.
    std::string run(tag_t tag, int expected = 0)
    {
        return messages([&] { EXPECT_EQ(dr_ug_dim2_associativity(tag, record_), expected); });
    }

    std::vector<Datum> datums() const
    {
        std::vector<Datum> out;
        for (int k = 0; k < record_->ndatum; ++k)
            out.push_back(
                {record_->datum[k]->he_id, record_->datum[k]->type, record_->datum[k]->dim_point});
        return out;
    }

    GCO_Dimension2* record_ = nullptr;
    tag_t body_ = NULL_TAG;
    std::vector<tag_t> faces_;
};

TEST_F(Pmi_Associativity, ThePmiShownGivesItsObjectsTypedAfterTheDraftingOnes)
{
    const tag_t p = point(1, 2, 3), other = drafting_aid();
    UF_DRF_assoc_data_t first;
    // The drafting entry names a face that the PMI lists too, which sets up the duplicate.
    first.assoc_object_1 = faces_[0];
    const tag_t aid = drafting_aid({first});
    pmi({aid}, {faces_[0], faces_[1], p, body_, other});
    const std::string log = run(aid);
    // faces_[0] is already a datum: passed over.
    EXPECT_EQ(datums(), (std::vector<Datum>{{id(faces_[0]), DATUM_FACE, 0},
                                            {id(faces_[1]), DATUM_FACE, 0},
                                            {id(p), DATUM_POINT, 0},
                                            {id(body_), DATUM_SOLID_BODY, 0},
                                            {id(other), DATUM_PMI_OBJECT, DATUM_AT_OBJECT}}));
    EXPECT_EQ(record_->associative, 'y');
    // The log counts before duplicates are dropped: 5 associations are met with 1 datum present,
    // and one of them repeats it, so 1 + 5 - 1 = 5 datums remain.
    EXPECT_TRUE(has(log, "Pmi Tag " + std::to_string(id(aid)) + ", Assocs 5 \n")) << log;
    EXPECT_TRUE(has(log, "INFO : 5 new PMI associations (dim2->ndatum = 1)\n")) << log;
    EXPECT_TRUE(has(log, "       datum " + std::to_string(id(faces_[1])) + "\n")) << log;
    // Datum 1 is faces_[1]; 70 and 2 are the NX type and subtype of a face.
    EXPECT_TRUE(has(log, "INFO : datum[1] is type (70 2)\n")) << log;
    EXPECT_TRUE(has(log, "INFO : datum[4] is type (25 6)\n")) << log;
    EXPECT_TRUE(has(log, "INFO : (dim2->ndatum = 5)\n")) << log;
    // Datum 0 came from the drafting entry, so the PMI pass must not trace it as one of its own.
    EXPECT_FALSE(has(log, "INFO : datum[0] is type")) << log;
}

TEST_F(Pmi_Associativity, TheLimitCountsEveryDatum)
{
    std::vector<tag_t> five;
    for (int k = 0; k < 5; ++k) five.push_back(point(k, 0, 0));
    const tag_t aid = drafting_aid();
    pmi({aid}, five);
    // Five points against a limit of 2: the first two in PMI order are kept and the other three
    // left out.
    addin_options.view.pmi_assoc_limit = 2;
    const std::string log = run(aid);
    EXPECT_EQ(datums(),
              (std::vector<Datum>{{id(five[0]), DATUM_POINT, 0}, {id(five[1]), DATUM_POINT, 0}}));
    // One warning in all, not one for each of the three points left out.
    EXPECT_EQ(occurrences(log, "WARNING : PMI association limit reached (2)\n"), 1) << log;
}

TEST_F(Pmi_Associativity, AnObjectTwiceIsOneDatumUnlessOccurrencesWereMet)
{
    UF_DRF_assoc_data_t first;
    first.assoc_object_1 = faces_[0];
    const tag_t aid = drafting_aid({first});
    pmi({aid}, {faces_[0], faces_[1]});
    run(aid);
    EXPECT_EQ(datums(),
              (std::vector<Datum>{{id(faces_[0]), DATUM_FACE, 0}, {id(faces_[1]), DATUM_FACE, 0}}));
    // NX calls the first associated object an occurrence in the survey of unique_occ: one
    // occurrence seen, and every association is a datum of its own.
    free_dimension2(&record_);
    // A new record, because a second run on the old one would find both faces there already.
    record_ = create_dimension2(0);
    addin_options.assembly.unique_occ = 1;
    // The drafting pass asks once per datum; the survey's first question is the third.
    ASSERT_EQ(nx_inject_faults("UF_ASSEM_is_occurrence=answer:1@2"), 0);
    const std::string log = run(aid);
    // Cleared before the checks, so that the injected answer cannot reach later NX calls.
    nx_clear_faults();
    // Three datums where the run above gave two: the drafting entry's face, then both
    // associations, the repeated face included.
    EXPECT_EQ(datums(), (std::vector<Datum>{{id(faces_[0]), DATUM_FACE, 0},
                                            {id(faces_[0]), DATUM_FACE, 0},
                                            {id(faces_[1]), DATUM_FACE, 0}}));
    EXPECT_TRUE(has(log, "INFO : Occurrence Objtag " + std::to_string(id(faces_[0])))) << log;
    // The object said to be an occurrence is a face and not a component, so no component is
    // counted.
    EXPECT_TRUE(has(log, "INFO : there 0 associated component types\n")) << log;
}

// An assembly "top" with its own point OWN and a component B1 of "bolt", whose one point has
// an occurrence in top: a PMI shown by a drafting aid of top associated with OWN, B1 and the
// point occurrence.
class Pmi_Occurrences : public Pmi_Associativity {
protected:
    void SetUp() override
    {
        // The base makes its block and faces first, but close_all below closes the part they are
        // in, so body_ and faces_ must not be used in the tests of this fixture. The record is not
        // part data and stays valid.
        Pmi_Associativity::SetUp();
        // Two points, and each has an occurrence in top: occurrence_ and second_. The PMI made
        // below is associated with the first alone; second_ is for the test that builds its own
        // PMI.
        nx_test::write_text(
            path("bolt.prt"),
            nx_test::part_file("bolt", 3, {"point id=1 at=1,2,3", "point id=2 at=4,5,6"}));
        nx_test::write_text(path("top.prt"),
                            nx_test::part_file("top", 3,
                                               {"point id=1 at=5,5,5", "name of=@1 text=\"OWN\"",
                                                nx_test::component(2, "bolt.prt", "", "B1")}));
        UF_PART_close_all();
        tag_t top = NULL_TAG;
        UF_PART_load_status_t status;
        ASSERT_EQ(UF_PART_open(path("top.prt").c_str(), &top, &status), 0);
        UF_PART_free_load_status(&status);
        b1_ = nx_test::children_of(UF_ASSEM_ask_root_part_occ(top)).at(0);
        // Sorts top's points: the one that is not an occurrence is OWN, the others fill
        // occurrence_ and then second_ in the order NX lists them.
        for (tag_t t : nx_test::objects_of_type(top, UF_point_type)) {
            if (!UF_ASSEM_is_occurrence(t))
                own_ = t;
            else if (occurrence_ == NULL_TAG)
                occurrence_ = t;
            else
                second_ = t;
        }
        // Covers occurrence_ as well, since second_ is filled only after it.
        ASSERT_NE(second_, NULL_TAG);
        aid_ = drafting_aid();
        pmi({aid_}, {own_, b1_, occurrence_});
    }
    tag_t b1_ = NULL_TAG, own_ = NULL_TAG, occurrence_ = NULL_TAG, second_ = NULL_TAG;
    tag_t aid_ = NULL_TAG;
};

TEST_F(Pmi_Occurrences, WithoutUniqueOccurrencesAnOccurrenceIsItsPrototype)
{
    run(aid_);
    const tag_t prototype = UF_ASSEM_ask_prototype_of_occ(occurrence_);
    ASSERT_NE(prototype, NULL_TAG);
    ASSERT_EQ(record_->ndatum, 3);
    EXPECT_EQ(record_->datum[0]->he_id, id(own_));
    // The component is replaced by its prototype just as the point occurrence is.
    EXPECT_EQ(record_->datum[1]->he_id, id(UF_ASSEM_ask_prototype_of_occ(b1_)));
    // Both sides have dim_point set to 0, so this compares the object and its type and leaves
    // dim_point out.
    EXPECT_EQ((Datum{record_->datum[2]->he_id, record_->datum[2]->type, 0}),
              (Datum{id(prototype), DATUM_POINT, 0}));
}

TEST_F(Pmi_Occurrences, WithUniqueOccurrencesTheComponentStandsForWhatLiesInIt)
{
    addin_options.assembly.unique_occ = 1;
    const std::string log = run(aid_);
    // OWN as it is, then B1's group: B1 alone, its point occurrence taken by it.
    EXPECT_EQ(datums(), (std::vector<Datum>{{id(own_), DATUM_POINT, 0},
                                            {id(b1_), DATUM_COMPONENT, DATUM_AT_OBJECT}}));
    EXPECT_TRUE(has(log, "INFO : there 1 associated component types\n")) << log;
    EXPECT_TRUE(has(log, "INFO : Occurrence Objtag " + std::to_string(id(b1_)) + " 'B1'")) << log;
    // Numbered by its place in the PMI's list, third of the three objects; 2 and 0 are the NX type
    // and subtype of a point.
    EXPECT_TRUE(has(log, "INFO : Assoc obj " + std::to_string(id(occurrence_)) +
                             " (3 of 3) type, stype 2, 0 is in part occ " +
                             std::to_string(id(b1_)) + " 'B1'\n"))
        << log;
}

TEST_F(Pmi_Occurrences, OccurrencesOfNoAssociatedComponentGroupUnderTheirPartOccurrence)
{
    const tag_t aid = drafting_aid();
    // OWN is put between the two occurrences on purpose: it must come out first, ahead of the
    // group.
    pmi({aid}, {occurrence_, own_, second_});
    addin_options.assembly.unique_occ = 1;
    run(aid);
    const tag_t p1 = UF_ASSEM_ask_prototype_of_occ(occurrence_);
    const tag_t p2 = UF_ASSEM_ask_prototype_of_occ(second_);
    std::vector<int> ids;
    for (const Datum& d : datums()) ids.push_back(d.he_id);
    // Three associations become four datums: B1 is added to head its group although the PMI does
    // not name it, and the two points follow it as their prototypes.
    EXPECT_EQ(ids, (std::vector<int>{id(own_), id(b1_), id(p1), id(p2)}));
}

TEST_F(Pmi_Occurrences, ADraftingEntryOnAnOccurrenceIsItsPrototype)
{
    UF_DRF_assoc_data_t e;
    e.assoc_object_1 = occurrence_;
    const tag_t aid = drafting_aid({e});
    // No PMI shows this aid, so the single datum can come only from the drafting entry.
    addin_options.view.pmi_assoc = PMI_ASSOC_UNSET;
    run(aid);
    EXPECT_EQ(datums(), (std::vector<Datum>{
                            {id(UF_ASSEM_ask_prototype_of_occ(occurrence_)), DATUM_POINT, 0}}));
}

TEST_F(Pmi_Associativity, ADatumSymbolGivesItsObjectsAndLabel)
{
    // No PMI is created for the symbol here, so its face and label are read from the symbol
    // itself.
    const tag_t symbol = gdt_instance(true, {faces_[3]});
    const std::string log = run(symbol);
    EXPECT_EQ(datums(), (std::vector<Datum>{{id(faces_[3]), DATUM_FACE, 0}}));
    EXPECT_TRUE(has(log, "Tag " + std::to_string(id(symbol)) + ", Datum label B Assocs 1 \n"))
        << log;
}

TEST_F(Pmi_Associativity, AFrameGivesItsObjectsThenItsOriginsAnnotation)
{
    const tag_t frame = gdt_instance(false, {faces_[4], faces_[5]});
    const tag_t other = drafting_aid();
    A::AssociativeOriginData data;
    // The origin is given relative to another annotation, and that annotation is what has to turn
    // up as the last datum.
    data.OriginType = A::AssociativeOriginTypeOffset;
    data.OtherAnnotation = as<A::Annotation>(other);
    as<A::Annotation>(frame)->SetAssociativeOrigin(data, {1, 2, 3});
    const std::string log = run(frame);
    EXPECT_EQ(datums(), (std::vector<Datum>{{id(faces_[4]), DATUM_FACE, 0},
                                            {id(faces_[5]), DATUM_FACE, 0},
                                            {id(other), DATUM_PMI_OBJECT, DATUM_AT_OBJECT}}));
    // The count covers the two faces; the annotation of the origin is a third datum outside it.
    EXPECT_TRUE(has(log, "Tag " + std::to_string(id(frame)) + ", FCF Assocs 2\n")) << log;
}

TEST_F(Pmi_Associativity, AnAnnotationOfNoPmiHasNoPmiDatums)
{
    const tag_t aid = drafting_aid();
    const std::string log = run(aid);
    EXPECT_EQ(record_->ndatum, 0);
    EXPECT_TRUE(has(log, "INFO : 0 new PMI associations (dim2->ndatum = 0)\n")) << log;
    // The record is marked associative when datums are found, as in the first test, and not merely
    // because the pass ran.
    EXPECT_NE(record_->associative, 'y');
}

TEST_F(Pmi_Associativity, AnExceptionIsWrittenAndWhatWasFoundKept)
{
    const tag_t aid = drafting_aid();
    pmi({aid}, {faces_[0]});
    // Fails the first walk over the PMI collection, so no PMI is read and the aid has no drafting
    // entry to give a datum either: ndatum stays 0.
    ASSERT_EQ(nx_inject_faults("NXOpen::Annotations::PmiCollection::begin=ifail:947004@1"), 0);
    std::string log;
    // Two captures, one in the other: run collects the log, while the exception's text goes to the
    // standard output. The status run expects is still 0, so an exception does not make the call
    // fail.
    const std::string out = quillon_test::stdout_of([&] { log = run(aid); });
    nx_clear_faults();
    EXPECT_EQ(record_->ndatum, 0);
    EXPECT_TRUE(has(out, "ERROR : Exception thrown in 'read_tag_pmi_assoc_object' for tag " +
                             std::to_string(id(aid)) + " Message : "))
        << out;
    EXPECT_TRUE(has(out, " Code : 947004\n")) << out;
}

TEST_F(Pmi_Associativity, ModeNoneReadsNoPmiEither)
{
    const tag_t aid = drafting_aid();
    // The PMI exists and would give a face in the fixture's mode, so 0 datums shows that the mode
    // kept it from being read.
    pmi({aid}, {faces_[0]});
    addin_options.view.pmi_assoc = PMI_ASSOC_NONE;
    run(aid);
    EXPECT_EQ(record_->ndatum, 0);
}

TEST_F(Pmi_Associativity, TheStandInMakesNoShadowOccurrences)
{
    // Starts as a value that is not NULL_TAG, to show that the failing call resets it.
    tag_t part_occ = 7;
    EXPECT_EQ(UF_ASSEM_ask_exploded_object(faces_[0], &part_occ), NX_status_wrong_type);
    EXPECT_EQ(part_occ, NULL_TAG);
    // The same face with a null output gives the argument error and not the type error, so the
    // pointer is checked first.
    EXPECT_EQ(UF_ASSEM_ask_exploded_object(faces_[0], nullptr), NX_status_null_argument);
}

} // namespace
