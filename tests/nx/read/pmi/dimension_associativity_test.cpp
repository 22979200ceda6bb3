// The datums of an annotation from NX's drafting associativity: every entry naming an object, at
// most the association limit; with the body preference a body's entries rather than its faces';
// a point moved to the face (else the edge) it was made on, one neither shown nor alive removed;
// faces and edges typed; mode 0 none at all; the lines of the trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/pmi/dimension_associativity.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "tests/nx/read/filter_fixture.h"

using reader_filter_test::has;
using reader_filter_test::occurrences;
using reader_filter_test::Reader_Filter_Test;

namespace {

// A plain copy of the three record fields the tests compare. The defaulted equality lets EXPECT_EQ
// check whole vectors, so the order of the datums counts as well as their values.
struct Datum {
    int he_id;
    int type;
    int dim_point;
    bool operator==(const Datum&) const = default;
};

// googletest finds this by argument-dependent lookup and prints a failed comparison as {he_id,
// type, dim_point}; it has to stay in the namespace of Datum for that.
std::ostream& operator<<(std::ostream& os, const Datum& d)
{
    return os << "{" << d.he_id << ", " << d.type << ", " << d.dim_point << "}";
}

// The record keeps a tag as an int while tag_t is unsigned. Converting here avoids mixed-sign
// comparisons and gives std::to_string the number the trace prints.
int id(tag_t t)
{
    return static_cast<int>(t);
}

// The defaults give an entry with object 1 alone. NULL_TAG as the first argument gives one with
// object 2 alone, or one naming nothing if the second is left out too.
UF_DRF_assoc_data_t entry(tag_t object1, tag_t object2 = NULL_TAG, int point_type = 0)
{
    UF_DRF_assoc_data_t e;
    e.assoc_object_1 = object1;
    e.assoc_object_2 = object2;
    e.point_type = point_type;
    return e;
}

// Each test starts with an empty record and a solid block, whose faces and edges serve as objects
// to associate. The tests build an annotation, run the routine into record_ and compare datums()
// and the trace.
class Dimension_Associativity : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        record_ = create_dimension2(0);
        // A fatal failure in SetUp makes googletest skip the test body, so the tests use record_
        // without checking it again.
        ASSERT_NE(record_, nullptr);
        body_ = solid_block();
        faces_ = list(&UF_MODL_ask_body_faces);
        edges_ = list(&UF_MODL_ask_body_edges);
    }
    void TearDown() override
    {
        // The record goes before the base fixture is torn down, the reverse of the order in SetUp.
        free_dimension2(&record_);
        Reader_Filter_Test::TearDown();
    }

    // Takes the UF function as an argument so faces and edges share one path. body_ must be set
    // first. The tags are copied out before the NX list is deleted, so the vector does not depend
    // on it.
    std::vector<tag_t> list(int (*ask)(tag_t, uf_list_p_t*))
    {
        uf_list_p_t l = nullptr;
        EXPECT_EQ(ask(body_, &l), 0);
        int n = 0;
        UF_MODL_ask_list_count(l, &n);
        std::vector<tag_t> out(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) UF_MODL_ask_list_item(l, k, &out[k]);
        UF_MODL_delete_list(&l);
        return out;
    }

    // A PMI object associated through the entries.
    tag_t annotation(const std::vector<UF_DRF_assoc_data_t>& entries)
    {
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void. The entries
        // keep their order, which the tests rely on when they compare datums by position.
        tag_t t = NULL_TAG;
        EXPECT_EQ(nx_create_pmi_object(UF_gdt_type, 0, &t), 0);
        EXPECT_EQ(nx_set_associativity_data(t, static_cast<int>(entries.size()), entries.data()),
                  0);
        return t;
    }

    // Reads into record_ without clearing it, so a second call in one test adds to the datums of
    // the first. The result is the text of the messages.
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
    std::vector<tag_t> faces_, edges_;
};

TEST_F(Dimension_Associativity, EachEntryBecomesADatumWithItsTrace)
{
    const tag_t p = point(1, 2, 3), q = point(4, 5, 6);
    // An arc centre takes no point on its object; an entry of object 2 alone takes that one; an
    // entry naming nothing is passed over.
    const tag_t a =
        annotation({entry(p, NULL_TAG, NX_DRF_ASSOC_ARC_CENTER), entry(NULL_TAG, q),
                    entry(NULL_TAG), entry(faces_[0], NULL_TAG, NX_DRF_ASSOC_END_POINT)});
    // Four entries are read and three counted, since the entry naming nothing is dropped: hence
    // "read(4), calc (3)" below.
    const std::string log = run(a);
    EXPECT_EQ(datums(), (std::vector<Datum>{{id(p), DATUM_POINT, DATUM_NO_POINT},
                                            {id(q), DATUM_POINT, 0},
                                            {id(faces_[0]), DATUM_FACE, 0}}));
    EXPECT_EQ(record_->associative, 'y');
    EXPECT_TRUE(has(log, "INFO : number of associative items 4\n")) << log;
    EXPECT_TRUE(has(log, "DEBUG: No of assoc objects read(4), calc (3)\n")) << log;
    char* handle = UF_TAG_ask_handle_of_tag(p);
    // Stops the test before a null pointer is joined to a std::string. The handle belongs to the
    // caller and is released with UF_free below.
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(has(log, "Assoc obj " + std::to_string(id(p)) + ", persis '" + handle +
                             "' (type = 2, subtype = 0)\n"))
        << log;
    UF_free(handle);
    EXPECT_TRUE(has(log, "DEBUG: ndatum populated = 3\n")) << log;
    EXPECT_TRUE(has(log, "datum point type 2\n")) << log;
    EXPECT_TRUE(has(log, "datum " + std::to_string(id(faces_[0])) + " face\n")) << log;
    EXPECT_TRUE(has(log, "INFO : (dim2->ndatum = 3)\n")) << log;
}

TEST_F(Dimension_Associativity, TheLimitStopsTheDatumsWithOneWarning)
{
    std::vector<UF_DRF_assoc_data_t> five;
    for (int k = 0; k < 5; ++k) five.push_back(entry(point(k, 0, 0)));
    const tag_t a = annotation(five);
    // With five entries and a limit of 2, the first two in entry order are kept; the three left
    // over share a single warning.
    addin_options.view.pmi_assoc_limit = 2;
    const std::string log = run(a);
    EXPECT_EQ(record_->ndatum, 2);
    EXPECT_EQ(record_->datum[1]->he_id, id(five[1].assoc_object_1));
    EXPECT_EQ(occurrences(log, "WARNING : PMI association limit reached (2)\n"), 1) << log;
    EXPECT_TRUE(has(log, "DEBUG: ndatum populated = 2\n")) << log;
}

TEST_F(Dimension_Associativity, TheBodyPreferenceKeepsABodyOverItsFacesAndEdges)
{
    // A body's datum is expected with type 0, as the typing covers faces and edges. In the last
    // case f1 is ignored as a second object, the body is taken, and e1 then gives way to the body.
    const tag_t body = body_, f1 = faces_[0], f2 = faces_[1], e1 = edges_[0];
    const struct {
        const char* name;
        bool prefer;
        std::vector<UF_DRF_assoc_data_t> entries;
        std::vector<Datum> expected;
    } cases[] = {
        {"body and two faces", true, {entry(body), entry(f1), entry(f2)}, {{id(body), 0, 0}}},
        {"faces only",
         true,
         {entry(f1), entry(f2)},
         {{id(f1), DATUM_FACE, 0}, {id(f2), DATUM_FACE, 0}}},
        {"no preference",
         false,
         {entry(f1), entry(body), entry(e1)},
         {{id(f1), DATUM_FACE, 0}, {id(body), 0, 0}, {id(e1), DATUM_EDGE, 0}}},
        // Object 2 alone: taken only when it is a body.
        {"second objects",
         true,
         {entry(NULL_TAG, f1), entry(NULL_TAG, body), entry(e1)},
         {{id(body), 0, 0}}},
    };
    for (const auto& c : cases) {
        // Datums are appended to the record, so each case needs a new one; otherwise the datums of
        // the case before would still be there.
        free_dimension2(&record_);
        record_ = create_dimension2(0);
        addin_options.view.pmi_assoc_body_prefer = c.prefer ? 1 : 0;
        run(annotation(c.entries));
        EXPECT_EQ(datums(), c.expected) << c.name;
    }
}

TEST_F(Dimension_Associativity, APointMovesToTheFaceItWasMadeOnElseToItsEdge)
{
    const tag_t face = faces_[0], edge = edges_[0];
    const tag_t line_parent = line(0, 0, 0, 1, 0, 0);
    const tag_t edge_face = point(1, 0, 0), face_edge = point(2, 0, 0), on_edge = point(3, 0, 0);
    const tag_t two_faces = point(4, 0, 0);
    // The order of the parents matters. Edge then face moves the datum twice; face then edge moves
    // it once and logs the edge as additional. A line is passed over as unused, and of two faces
    // the first is kept.
    const tag_t pe[] = {edge, face}, pf[] = {face, edge}, pl[] = {line_parent, edge};
    const tag_t ff[] = {face, faces_[1]};
    ASSERT_EQ(nx_set_point_parents(edge_face, 2, pe), 0);
    ASSERT_EQ(nx_set_point_parents(face_edge, 2, pf), 0);
    ASSERT_EQ(nx_set_point_parents(on_edge, 2, pl), 0);
    ASSERT_EQ(nx_set_point_parents(two_faces, 2, ff), 0);
    const std::string log =
        run(annotation({entry(edge_face), entry(face_edge), entry(on_edge), entry(two_faces)}));
    EXPECT_EQ(datums(), (std::vector<Datum>{{id(face), DATUM_FACE, 0},
                                            {id(face), DATUM_FACE, 0},
                                            {id(edge), DATUM_EDGE, 0},
                                            {id(face), DATUM_FACE, 0}}));
    EXPECT_TRUE(has(log, "Additional datum face " + std::to_string(id(faces_[1])) + "\n")) << log;
    const std::string f = std::to_string(id(face)), e = std::to_string(id(edge));
    // Both lines are matched as one string, which also proves that the second move starts from the
    // edge and not from the point.
    EXPECT_TRUE(has(log, "Reset datum from " + std::to_string(id(edge_face)) + " to edge " + e +
                             "\nReset datum from " + e + " to face " + f + "\n"))
        << log;
    EXPECT_TRUE(has(log, "Reset datum from " + std::to_string(id(face_edge)) + " to face " + f +
                             "\nAdditional datum " + e + " type 70 stype 3\n"))
        << log;
    EXPECT_TRUE(has(log, "Additional unused datum " + std::to_string(id(line_parent)) +
                             " type 3 stype 0\n"))
        << log;
}

TEST_F(Dimension_Associativity, APointNeitherShownNorAliveWithoutParentsIsRemoved)
{
    const tag_t gone = point(1, 0, 0), hidden = point(2, 0, 0), after = point(3, 0, 0);
    // Both points are blanked, so being alive is what separates them: the first is dropped and the
    // second stays. The third is left shown and moves down one place.
    ASSERT_EQ(UF_OBJ_set_blank_status(gone, UF_OBJ_BLANKED), 0);
    ASSERT_EQ(UF_OBJ_set_blank_status(hidden, UF_OBJ_BLANKED), 0);
    const tag_t a = annotation({entry(gone), entry(hidden), entry(after)});
    // NX reports the first point's object no longer alive; the second is alive, blanked only.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_status=answer:2@1"), 0);
    const std::string log = run(a);
    // Cleared before the checks so that the injected answer cannot reach later NX calls.
    nx_clear_faults();
    EXPECT_EQ(datums(),
              (std::vector<Datum>{{id(hidden), DATUM_POINT, 0}, {id(after), DATUM_POINT, 0}}));
    EXPECT_TRUE(has(log, "Removing non alive datum " + std::to_string(id(gone)) + "\n")) << log;
}

TEST_F(Dimension_Associativity, ADeletedObjectHasNoHandleAndStaysAnUntypedDatum)
{
    const tag_t gone = point(1, 0, 0);
    const tag_t a = annotation({entry(gone)});
    // Deleted after the annotation is made, so the entry still holds a tag whose object is gone.
    // The datum keeps that tag although no handle can be had for it.
    ASSERT_EQ(UF_OBJ_delete_object(gone), 0);
    const std::string log = run(a);
    // Nothing tells what it was: add_pmi_datum_attributes finds no entity for it later.
    EXPECT_EQ(datums(), (std::vector<Datum>{{id(gone), DATUM_UNKNOWN, 0}}));
    EXPECT_TRUE(has(log, "Assoc obj " + std::to_string(id(gone)) + ", persis tag fail\n")) << log;
}

TEST_F(Dimension_Associativity, ModeNoneReadsNothing)
{
    const tag_t a = annotation({entry(point(1, 0, 0))});
    addin_options.view.pmi_assoc = PMI_ASSOC_NONE;
    // Compared with its earlier value rather than a fixed letter, so the test does not depend on
    // what create_dimension2 puts there.
    const char before = record_->associative;
    const std::string log = run(a);
    EXPECT_EQ(record_->ndatum, 0);
    EXPECT_EQ(record_->associative, before);
    EXPECT_FALSE(has(log, "number of associative items")) << log;
}

TEST_F(Dimension_Associativity, ADimensionGivesItsAssociations)
{
    const tag_t p = point(0, 0, 0), q = point(10, 0, 0);
    UF_DRF_object_t o1, o2;
    UF_DRF_init_object_structure(&o1);
    UF_DRF_init_object_structure(&o2);
    o1.object_tag = p;
    o1.object_assoc_type = NX_DRF_ASSOC_END_POINT;
    o1.object_assoc_modifier = NX_DRF_END_FIRST;
    // Copied once the type and modifier are set, so the two ends differ in their tag alone. The
    // associations here come from creating the dimension, not from annotation().
    o2 = o1;
    o2.object_tag = q;
    UF_DRF_text_t text;
    double origin[3] = {5, 5, 0};
    tag_t dimension = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_horizontal_dim(&o1, &o2, &text, origin, &dimension), 0);
    run(dimension);
    EXPECT_EQ(datums(), (std::vector<Datum>{{id(p), DATUM_POINT, 0}, {id(q), DATUM_POINT, 0}}));
}

TEST_F(Dimension_Associativity, AFailedQueryAddsNothingAndDatumsAreAppended)
{
    const tag_t a = annotation({entry(point(1, 0, 0))});
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_associativity_data=ifail:947004@1"), 0);
    // Still expects 0: a failed query is not reported as a failure to the caller, it just leaves
    // the record without datums and not marked associative.
    run(a);
    nx_clear_faults();
    EXPECT_EQ(record_->ndatum, 0);
    EXPECT_NE(record_->associative, 'y');
    // A second read appends to what the record holds.
    run(a);
    // The same object is read twice and gives two datums, 1 + 1 = 2; duplicates are not merged.
    run(a);
    EXPECT_EQ(record_->ndatum, 2);
}

TEST_F(Dimension_Associativity, MemoryRunningOutIsAFailure)
{
    const tag_t a = annotation({entry(point(1, 0, 0)), entry(point(2, 0, 0))});
    gco_fail_allocations_after(2); // the array and the first datum, not the second
    run(a, -1);
    // Turns the failures off again before anything else allocates.
    gco_fail_allocations_after(-1);
    // The count covers the datum that was allocated and not the one that failed, so the record can
    // still be freed in TearDown.
    EXPECT_EQ(record_->ndatum, 1);
    // Called directly because run() passes record_; a null record gives -1.
    EXPECT_EQ(dr_ug_dim2_associativity(a, nullptr), -1);
}

// The accepted types are separate values, not a range: 152 lies between 151 and 158 and is
// refused, as are 24 and 252 next to 25 and 251. The answer is compared with exactly 1 or 0.
TEST_F(Dimension_Associativity, PmiObjectTypes)
{
    for (int type : {25, 26, 144, 151, 158, 165, 251}) EXPECT_EQ(is_pmi_object_type(type), 1);
    for (int type : {0, 2, 24, 63, 68, 70, 152, 248, 252}) EXPECT_EQ(is_pmi_object_type(type), 0);
}

} // namespace
