// What readers ask of GD&T objects: a feature's record, FCF tags and records, size tolerance,
// directed dimension and multiple datum answer what they were made with, whole, in blocks that
// UF_GDT_free gives back whole; refused asks answer nothing.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_gdt.h"
#include "platform/nx/nx_uf_modl.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

// Tests that make GD&T objects on the faces of a test block, ask for them back through the UF_GDT
// calls and compare the answers with what went in. The fixture opens a part with the block and
// fills input records whose pointers lead into its own members and the caller's vectors, so a
// later fill changes what an earlier record points to. Tests of the queries mostly run the same
// way: create, take the allocation count into held_, ask, compare, free, then check that the count
// is back. Records go back through UF_GDT_free with their kind, and plain arrays through UF_free.
class Nx_Gdt_Queries : public Nx_Test {
protected:
    // The allocation count is taken last, once the part and the block exist. Tests that create
    // more objects take held_ again afterwards, so that only blocks handed out by the asks are
    // counted against it.
    void SetUp() override
    {
        Nx_Test::SetUp();
        new_part("queries.prt");
        const Nx_Test_Block block = make_test_block();
        ASSERT_EQ(block.faces.size(), 6u);
        faces_ = block.faces;
        body_ = block.body;
        held_ = nx_allocated_count();
    }

    // A feature record over the faces, named, displayed with [5] and [0], one face set of them.
    UF_GDT_feature_s feature_over(std::vector<tag_t>& faces, int type = UF_GDT_PIN_FEATURE)
    {
        UF_GDT_feature_s f;
        EXPECT_EQ(UF_GDT_init(UF_GDT_FEATURE_KIND, &f), 0);
        f.face_count = static_cast<int>(faces.size());
        f.faces = faces.data();
        name_.name = name_text_;
        name_.description = blank_;
        f.name = &name_;
        f.feature_type = type;
        f.option = UF_GDT_ALL_OVER_OPTION;
        display_.count = 1;
        display_.values = &five_;
        display_.last_count = 1;
        display_.last_values = &zero_;
        f.display = &display_;
        set_.count = f.face_count;
        set_.faces = faces.data();
        // With no faces the record carries no face set at all, rather than one set of zero faces;
        // the multiple datum test relies on this and expects a face_set_count of 0 back.
        f.face_set_count = faces.empty() ? 0 : 1;
        f.face_sets = faces.empty() ? nullptr : &set_;
        return f;
    }

    // Makes a datum identifier on one face and returns its tag. The face list and the label text
    // are locals that end with this call, and set_ is left pointing at that dead list, so call
    // this before filling a feature record that is still to be used.
    tag_t datum(tag_t face, const char* label)
    {
        std::vector<tag_t> faces = {face};
        UF_GDT_feature_s f = feature_over(faces, UF_GDT_PLANE_FEATURE);
        UF_GDT_datum_s d;
        EXPECT_EQ(UF_GDT_init(UF_GDT_DATUM_KIND, &d), 0);
        std::string text = label;
        d.label = text.data();
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_GDT_create_datum_identifier(&f, &d, &t), 0);
        return t;
    }

    // An FCF record of frames: values and datums (NULL_TAG absent), the first datum with
    // modifier 2.
    struct Frames {
        // The FCF record points into these arrays, so a filled Frames must stay where it is and
        // must not be copied: a copy would still point into the first one.
        UF_GDT_tolerance_s tolerance[2];
        UF_GDT_datum_ref_s refs[2][3];
        UF_GDT_frame_s frame[2];
        int modifier = 2;
        UF_GDT_fcf_s fcf;
    };
    // Fills p for count frames, at most 2, and wires the pointers between its parts. A failed
    // ASSERT leaves only this method, so the caller runs on with a half-filled record. The same p
    // may be built again, since the records of the frames in use are initialised anew.
    void build(Frames* p, int count, const double values[2], const tag_t datums[2][3])
    {
        ASSERT_EQ(UF_GDT_init(UF_GDT_FCF_KIND, &p->fcf), 0);
        for (int k = 0; k < count; ++k) {
            ASSERT_EQ(UF_GDT_init(UF_GDT_TOLERANCE_KIND, &p->tolerance[k]), 0);
            ASSERT_EQ(UF_GDT_init(UF_GDT_FRAME_KIND, &p->frame[k]), 0);
            p->tolerance[k].zone_shape = 1;
            p->tolerance[k].value = values[k];
            p->tolerance[k].field4 = 4;
            p->frame[k].tolerance = &p->tolerance[k];
            // Maps the column of datums to a place in the frame: 0 is primary, 1 secondary, 2
            // tertiary. A NULL_TAG column is skipped without closing the gap, so {NULL_TAG,
            // NULL_TAG, a} fills tertiary alone and leaves the other two as UF_GDT_init set them.
            UF_GDT_datum_ref_s** slots[3] = {&p->frame[k].primary, &p->frame[k].secondary,
                                             &p->frame[k].tertiary};
            for (int i = 0; i < 3; ++i) {
                if (datums[k][i] == NULL_TAG) continue;
                p->refs[k][i] = UF_GDT_datum_ref_s{};
                p->refs[k][i].datum = datums[k][i];
                // Only the primary reference gets a modifier. For the row {a, b, NULL_TAG}, a has
                // modifier_count 1 and b keeps the 0 and null of its value-initialised record,
                // which lets a test tell the two cases apart.
                if (i == 0) {
                    p->refs[k][i].modifiers = &p->modifier;
                    p->refs[k][i].modifier_count = 1;
                }
                *slots[i] = &p->refs[k][i];
            }
        }
        p->fcf.characteristic = 9;
        p->fcf.frame_count = count;
        p->fcf.frames = p->frame;
    }

    // Datum A on the first face and one frame of the value to it over the third face.
    struct One_Frame {
        tag_t datum = NULL_TAG, feature = NULL_TAG, fcf = NULL_TAG;
    };
    // Returns tags only, as the records used to create the objects end with this call. If creation
    // fails, fcf is set to NULL_TAG, and that is the tag callers check before they go on.
    One_Frame frame_over_third_face(double value)
    {
        One_Frame made;
        // The datum comes first because its own feature_over call refills set_; made after f, it
        // would leave f's face set pointing at a list that no longer exists.
        made.datum = datum(faces_[0], "A");
        std::vector<tag_t> faces = {faces_[2]};
        UF_GDT_feature_s f = feature_over(faces);
        Frames p;
        const double values[2] = {value, 0};
        const tag_t datums[2][3] = {{made.datum, NULL_TAG, NULL_TAG}, {}};
        build(&p, 1, values, datums);
        if (UF_GDT_create_fcf(&f, &p.fcf, &made.feature, &made.fcf) != 0) made.fcf = NULL_TAG;
        return made;
    }

    // The numbered fields get different values, each equal to its field's number, so two fields
    // swapped on the way out show up in the comparison. The display is the shared display_, which
    // is filled by feature_over, so a feature record must have been made before this one is handed
    // to a create call.
    UF_GDT_size_s size_record(double nominal)
    {
        UF_GDT_size_s s;
        EXPECT_EQ(UF_GDT_init(UF_GDT_SIZE_KIND, &s), 0);
        s.type = 3;
        s.nominal = nominal;
        s.upper = 0.1;
        s.lower = -0.2;
        s.field2 = 2;
        s.field4 = 4;
        s.field5 = 5;
        s.field7 = 7;
        s.field8 = 8;
        s.field10 = 10;
        s.display = &display_;
        return s;
    }

    // Compares the live allocation count with the last baseline. It fails for a block not given
    // back and also for one freed too many, so it must come after every answered block has been
    // released.
    void expect_nothing_held() { EXPECT_EQ(nx_allocated_count(), held_); }

    std::vector<tag_t> faces_;
    tag_t body_ = NULL_TAG;
    std::size_t held_ = 0;
    // Members rather than locals of feature_over, because the records it returns by value hold
    // pointers to them.
    UF_GDT_name_s name_;
    char name_text_[8] = "#12";
    char blank_[2] = " ";
    // Each serves as a one-element array: display_ points at them with a count of 1.
    int five_ = 5, zero_ = 0;
    UF_GDT_display_s display_;
    UF_GDT_face_set_s set_;
};

// Copies the tags into a vector, so the result can still be compared after the block is freed. A
// null pointer gives an empty list whatever the count, even -1; with a list that is not null the
// count must not be negative.
std::vector<tag_t> list_of(int count, const tag_t* tags)
{
    return tags == nullptr ? std::vector<tag_t>{} : std::vector<tag_t>(tags, tags + count);
}

TEST_F(Nx_Gdt_Queries, FeatureAndFcfRecordsAnswerWhatTheyWereMadeWith)
{
    const tag_t a = datum(faces_[0], "A"), b = datum(faces_[1], "B");
    std::vector<tag_t> faces = {faces_[2], faces_[3]};
    UF_GDT_feature_s f = feature_over(faces);
    Frames p;
    const double values[2] = {0.1, 0.05};
    const tag_t datums[2][3] = {{a, b, NULL_TAG}, {NULL_TAG, NULL_TAG, a}};
    build(&p, 2, values, datums);
    tag_t feature = NULL_TAG, fcf = NULL_TAG, second = NULL_TAG;
    ASSERT_EQ(UF_GDT_create_fcf(&f, &p.fcf, &feature, &fcf), 0);
    // Reuses p for a second FCF of one frame. The ask of the first FCF below still expects 2
    // frames, so what was created must not depend on the caller's record after the call.
    build(&p, 1, values, datums);
    ASSERT_EQ(UF_GDT_add_fcf(feature, &p.fcf, &second), 0);
    held_ = nx_allocated_count();

    // The feature record, asked of the feature and of an FCF standing for it.
    for (tag_t asked : {feature, second}) {
        UF_GDT_feature_s* parms = nullptr;
        ASSERT_EQ(UF_GDT_ask_feature_parms(asked, &parms), 0);
        ASSERT_NE(parms, nullptr);
        EXPECT_EQ(list_of(parms->face_count, parms->faces), faces);
        EXPECT_STREQ(parms->name->name, "#12");
        EXPECT_STREQ(parms->name->description, " ");
        EXPECT_EQ(parms->feature_type, UF_GDT_PIN_FEATURE);
        EXPECT_EQ(parms->option, UF_GDT_ALL_OVER_OPTION);
        // The counts are asserted, not just expected, because the next line reads element 0 and
        // must not run on an empty list.
        ASSERT_EQ(parms->display->count, 1);
        EXPECT_EQ(parms->display->values[0], 5);
        ASSERT_EQ(parms->display->last_count, 1);
        EXPECT_EQ(parms->display->last_values[0], 0);
        ASSERT_EQ(parms->face_set_count, 1);
        EXPECT_EQ(list_of(parms->face_sets[0].count, parms->face_sets[0].faces), faces);
        EXPECT_EQ(UF_GDT_free(UF_GDT_FEATURE_KIND, parms), 0);
        // Checked in each pass, so a block kept by the ask through the FCF can't hide behind the
        // ask through the feature.
        expect_nothing_held();
    }

    int count = 0;
    tag_t* fcfs = nullptr;
    ASSERT_EQ(UF_GDT_ask_fcf_tags(feature, &count, &fcfs), 0);
    EXPECT_EQ(list_of(count, fcfs), (std::vector<tag_t>{fcf, second}));
    // The tag list is a plain array and goes back through UF_free. The records hold further blocks
    // inside, which UF_GDT_free releases together with them.
    UF_free(fcfs);

    // Two frames: values, datum references in their places with their modifiers.
    UF_GDT_fcf_s* parms = nullptr;
    ASSERT_EQ(UF_GDT_ask_fcf_parms(fcf, &parms), 0);
    EXPECT_EQ(parms->characteristic, 9);
    ASSERT_EQ(parms->frame_count, 2);
    const UF_GDT_frame_s& first = parms->frames[0];
    // Compared exactly, without a tolerance: the value is expected back as the very double that
    // was put in, not recomputed.
    EXPECT_EQ(first.tolerance->value, 0.1);
    EXPECT_EQ(first.tolerance->zone_shape, 1);
    EXPECT_EQ(first.tolerance->field4, 4);
    // build sets no material modifier, so this checks that the default comes back as the "none"
    // value.
    EXPECT_EQ(first.tolerance->material_modifier, NX_GDT_MODIFIER_NONE);
    ASSERT_NE(first.primary, nullptr);
    EXPECT_EQ(first.primary->datum, a);
    ASSERT_EQ(first.primary->modifier_count, 1);
    EXPECT_EQ(first.primary->modifiers[0], 2);
    ASSERT_NE(first.secondary, nullptr);
    EXPECT_EQ(first.secondary->datum, b);
    EXPECT_EQ(first.secondary->modifier_count, 0);
    EXPECT_EQ(first.secondary->modifiers, nullptr);
    EXPECT_EQ(first.tertiary, nullptr);
    const UF_GDT_frame_s& next = parms->frames[1];
    EXPECT_EQ(next.tolerance->value, 0.05);
    // The second frame was made with a tertiary datum alone. The empty places must stay empty and
    // a must not move up to primary.
    EXPECT_EQ(next.primary, nullptr);
    EXPECT_EQ(next.secondary, nullptr);
    ASSERT_NE(next.tertiary, nullptr);
    EXPECT_EQ(next.tertiary->datum, a);
    // build gives the frames no display, yet the answer holds a display record with a count of 0
    // rather than a null pointer.
    ASSERT_NE(next.display, nullptr);
    EXPECT_EQ(next.display->count, 0);
    EXPECT_EQ(UF_GDT_free(UF_GDT_FCF_KIND, parms), 0);
    expect_nothing_held();

    // A feature of a datum has no FCF; nor size nor directed dimension: none, answered 0.
    ASSERT_EQ(UF_GDT_ask_fcf_tags(a, &count, &fcfs), 0);
    // count was 2 and fcfs still held the freed list before this ask, so 0 and null show that the
    // call writes both outputs even when there is nothing to list.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(fcfs, nullptr);
    // Starts as a pointer that is not null, so the null expected below must have been written by
    // the call. The address is only a marker and is never read through; directed below is set up
    // the same way.
    UF_GDT_size_s* size = reinterpret_cast<UF_GDT_size_s*>(&f);
    ASSERT_EQ(UF_GDT_ask_size_tolerance_parms(feature, &size), 0);
    EXPECT_EQ(size, nullptr);
    UF_GDT_directed_s* directed = reinterpret_cast<UF_GDT_directed_s*>(&f);
    ASSERT_EQ(UF_GDT_ask_directed_dimension(feature, &directed), 0);
    EXPECT_EQ(directed, nullptr);
    expect_nothing_held();
}

TEST_F(Nx_Gdt_Queries, SizeToleranceAndDirectedDimensionAnswerTheirFieldsAndOrigins)
{
    std::vector<tag_t> faces = {faces_[0], faces_[1]};
    UF_GDT_feature_s f = feature_over(faces);
    UF_GDT_size_s s = size_record(20);
    tag_t t = NULL_TAG;
    ASSERT_EQ(UF_GDT_create_size_tolerance(&f, &s, &t), 0);
    UF_GDT_directed_s d;
    ASSERT_EQ(UF_GDT_init(UF_GDT_DIRECTED_KIND, &d), 0);
    d.kind = 1;
    // Nominal 30 against the 20 of the size tolerance on the same feature, so an ask that returned
    // the other record would be noticed.
    d.size = size_record(30);
    tag_t origins[2] = {faces_[4], faces_[5]};
    d.origins = origins;
    d.origin_count = 2;
    ASSERT_EQ(UF_GDT_set_directed_dimension(t, &d), 0);
    held_ = nx_allocated_count();

    UF_GDT_size_s* size = nullptr;
    ASSERT_EQ(UF_GDT_ask_size_tolerance_parms(t, &size), 0);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->type, 3);
    EXPECT_EQ(size->nominal, 20);
    EXPECT_EQ(size->upper, 0.1);
    EXPECT_EQ(size->lower, -0.2);
    const int fields[6] = {size->field2, size->field4, size->field5,
                           size->field7, size->field8, size->field10};
    EXPECT_EQ(std::vector<int>(fields, fields + 6), (std::vector<int>{2, 4, 5, 7, 8, 10}));
    ASSERT_NE(size->display, nullptr);
    ASSERT_EQ(size->display->count, 1);
    EXPECT_EQ(size->display->values[0], 5);
    EXPECT_EQ(UF_GDT_free(UF_GDT_SIZE_KIND, size), 0);

    UF_GDT_directed_s* directed = nullptr;
    ASSERT_EQ(UF_GDT_ask_directed_dimension(t, &directed), 0);
    ASSERT_NE(directed, nullptr);
    EXPECT_EQ(directed->kind, 1);
    EXPECT_EQ(directed->size.nominal, 30);
    EXPECT_EQ(directed->size.field10, 10);
    ASSERT_NE(directed->size.display, nullptr);
    EXPECT_EQ(directed->size.display->last_count, 1);
    EXPECT_EQ(list_of(directed->origin_count, directed->origins),
              (std::vector<tag_t>{faces_[4], faces_[5]}));
    EXPECT_EQ(UF_GDT_free(UF_GDT_DIRECTED_KIND, directed), 0);
    expect_nothing_held();
}

TEST_F(Nx_Gdt_Queries, MultipleDatumAnswersItsMembersInOrder)
{
    const tag_t a = datum(faces_[0], "A"), b = datum(faces_[1], "B"), c = datum(faces_[2], "C");
    std::vector<tag_t> none;
    UF_GDT_feature_s mf = feature_over(none);
    UF_GDT_multiple_s m;
    ASSERT_EQ(UF_GDT_init(UF_GDT_MULTIPLE_KIND, &m), 0);
    m.count = 3;
    // The order c, a, b differs from the order of creation a, b, c, so an answer sorted by tag or
    // by age would fail the comparison.
    m.datums[0] = c;
    m.datums[1] = a;
    m.datums[2] = b;
    m.field2 = 7;
    tag_t multiple = NULL_TAG;
    ASSERT_EQ(UF_GDT_create_datum_multiple(&mf, &m, &multiple), 0);
    held_ = nx_allocated_count();
    UF_GDT_multiple_s* parms = nullptr;
    ASSERT_EQ(UF_GDT_ask_datum_multiple_parms(multiple, &parms), 0);
    ASSERT_EQ(parms->count, 3);
    EXPECT_EQ(list_of(3, parms->datums), (std::vector<tag_t>{c, a, b}));
    EXPECT_EQ(parms->field2, 7);
    EXPECT_EQ(UF_GDT_free(UF_GDT_MULTIPLE_KIND, parms), 0);
    // A multiple datum's feature has no faces; an identifier is no multiple datum.
    UF_GDT_feature_s* feature = nullptr;
    ASSERT_EQ(UF_GDT_ask_feature_parms(multiple, &feature), 0);
    EXPECT_EQ(feature->face_count, 0);
    EXPECT_EQ(feature->faces, nullptr);
    EXPECT_EQ(feature->face_set_count, 0);
    EXPECT_EQ(UF_GDT_free(UF_GDT_FEATURE_KIND, feature), 0);
    // parms was freed above; it is pointed at a live record so that the null after the refusal is
    // seen to come from the call.
    parms = reinterpret_cast<UF_GDT_multiple_s*>(&m);
    EXPECT_EQ(UF_GDT_ask_datum_multiple_parms(a, &parms), NX_status_wrong_type);
    EXPECT_EQ(parms, nullptr);
    expect_nothing_held();
}

TEST_F(Nx_Gdt_Queries, RefusedAsksAnswerNothing)
{
    const One_Frame one = frame_over_third_face(0.1);
    ASSERT_NE(one.fcf, NULL_TAG);
    tag_t a = one.datum, feature = one.feature, fcf = one.fcf;
    held_ = nx_allocated_count();
    // Each ask: dead tag, an object of another kind, a null out pointer.
    struct Ask {
        const char* name;
        // One signature for asks with different record types. The lambdas capture nothing, so they
        // convert to this plain function pointer, and each casts out to the type its call wants.
        int (*call)(tag_t, void**);
        tag_t other; // an object of another kind for the call
    };
    const Ask asks[] = {
        {"feature_parms",
         [](tag_t t, void** out) {
             return UF_GDT_ask_feature_parms(t, reinterpret_cast<UF_GDT_feature_s**>(out));
         },
         body_},
        {"fcf_parms",
         [](tag_t t, void** out) {
             return UF_GDT_ask_fcf_parms(t, reinterpret_cast<UF_GDT_fcf_s**>(out));
         },
         feature},
        {"size",
         [](tag_t t, void** out) {
             return UF_GDT_ask_size_tolerance_parms(t, reinterpret_cast<UF_GDT_size_s**>(out));
         },
         faces_[1]},
        {"directed",
         [](tag_t t, void** out) {
             return UF_GDT_ask_directed_dimension(t, reinterpret_cast<UF_GDT_directed_s**>(out));
         },
         body_},
        {"multiple",
         [](tag_t t, void** out) {
             return UF_GDT_ask_datum_multiple_parms(t, reinterpret_cast<UF_GDT_multiple_s**>(out));
         },
         fcf},
        {"fcf_tags",
         [](tag_t t, void** out) {
             // Starts at -1, so a 0 afterwards shows the refused call wrote it. The count is
             // checked only when an output pointer was given; for the null argument case just the
             // status is compared.
             int count = -1;
             const int s = UF_GDT_ask_fcf_tags(t, &count, reinterpret_cast<tag_t**>(out));
             if (out != nullptr) {
                 EXPECT_EQ(count, 0);
             }
             return s;
         },
         body_},
    };
    int sentinel = 0;
    for (const Ask& ask : asks) {
        // out is set to the sentinel's address before each refused call, since the call before has
        // set it to null and a leftover null would prove nothing.
        void* out = &sentinel;
        EXPECT_EQ(ask.call(424242, &out), NX_status_bad_tag) << ask.name;
        EXPECT_EQ(out, nullptr) << ask.name;
        out = &sentinel;
        EXPECT_EQ(ask.call(ask.other, &out), NX_status_wrong_type) << ask.name;
        EXPECT_EQ(out, nullptr) << ask.name;
        // A null output is reported ahead of a wrong kind: feature is the wrong kind for
        // fcf_parms, as its table row says, yet the answer here is the null argument status.
        EXPECT_EQ(ask.call(feature, nullptr), NX_status_null_argument) << ask.name;
    }
    int count = 0;
    EXPECT_EQ(UF_GDT_ask_fcf_tags(feature, &count, nullptr), NX_status_null_argument);
    // A deleted feature is gone for every ask.
    ASSERT_EQ(UF_OBJ_delete_object(a), 0);
    UF_GDT_feature_s* parms = nullptr;
    EXPECT_EQ(UF_GDT_ask_feature_parms(a, &parms), NX_status_bad_tag);
    expect_nothing_held();
}

TEST_F(Nx_Gdt_Queries, JournalledInjectedAndSignedFaces)
{
    std::vector<tag_t> faces = {faces_[2], faces_[3]};
    UF_GDT_feature_s f = feature_over(faces);
    UF_GDT_size_s s = size_record(20);
    tag_t t = NULL_TAG;
    ASSERT_EQ(UF_GDT_create_size_tolerance(&f, &s, &t), 0);
    held_ = nx_allocated_count();
    // Empties the journal, so the text searched below can't hold matching lines from the creation
    // above.
    nx_journal_clear();
    UF_GDT_feature_s* parms = nullptr;
    ASSERT_EQ(UF_GDT_ask_feature_parms(t, &parms), 0);
    ASSERT_EQ(UF_GDT_free(UF_GDT_FEATURE_KIND, parms), 0);
    const std::string journal = nx_journal_text();
    // The type and option that feature_over set appear in the journal as plain numbers, followed
    // by the face tags in the order they were given.
    const std::string expected = "UF_GDT_ask_feature_parms(object=" + std::to_string(t) +
                                 ") -> feature_type=4, option=3, faces=[" +
                                 std::to_string(faces_[2]) + ", " + std::to_string(faces_[3]) + "]";
    EXPECT_NE(journal.find(expected), std::string::npos) << journal;
    EXPECT_NE(journal.find("UF_GDT_free(kind=16)"), std::string::npos) << journal;

    // Signed tags: each face's absolute value is its tag; the next ask is plain again.
    ASSERT_EQ(nx_inject_faults("UF_GDT_ask_feature_parms=answer:1@1"), 0);
    ASSERT_EQ(UF_GDT_ask_feature_parms(t, &parms), 0);
    ASSERT_EQ(parms->face_count, 2);
    for (int i = 0; i < 2; ++i) {
        // tag_t is unsigned, so the sign shows only after the cast to int. A face with tag 50
        // would arrive as 4294967246, read as -50, and its absolute value is 50 again.
        const int signed_tag = static_cast<int>(parms->faces[i]);
        EXPECT_LT(signed_tag, 0);
        EXPECT_EQ(static_cast<tag_t>(std::abs(signed_tag)), faces[i]);
    }
    ASSERT_EQ(UF_GDT_free(UF_GDT_FEATURE_KIND, parms), 0);
    ASSERT_EQ(UF_GDT_ask_feature_parms(t, &parms), 0);
    EXPECT_EQ(parms->faces[0], faces[0]);
    ASSERT_EQ(UF_GDT_free(UF_GDT_FEATURE_KIND, parms), 0);

    // An injected failure answers its code and nothing.
    ASSERT_EQ(nx_inject_faults("UF_GDT_ask_size_tolerance_parms=ifail:947004@1;"
                               "UF_GDT_ask_fcf_tags=ifail:947005@1"),
              0);
    UF_GDT_size_s* size = nullptr;
    EXPECT_EQ(UF_GDT_ask_size_tolerance_parms(t, &size), 947004);
    EXPECT_EQ(size, nullptr);
    int count = 0;
    tag_t* fcfs = nullptr;
    EXPECT_EQ(UF_GDT_ask_fcf_tags(t, &count, &fcfs), 947005);
    EXPECT_EQ(fcfs, nullptr);
    ASSERT_EQ(UF_GDT_ask_size_tolerance_parms(t, &size), 0);
    EXPECT_EQ(size->nominal, 20);
    ASSERT_EQ(UF_GDT_free(UF_GDT_SIZE_KIND, size), 0);
    expect_nothing_held();
}

TEST_F(Nx_Gdt_Queries, FreeTakesOnlyRecordsOfItsKind)
{
    std::vector<tag_t> faces = {faces_[2]};
    UF_GDT_feature_s f = feature_over(faces);
    UF_GDT_size_s s = size_record(20);
    tag_t t = NULL_TAG;
    ASSERT_EQ(UF_GDT_create_size_tolerance(&f, &s, &t), 0);
    held_ = nx_allocated_count();
    UF_GDT_size_s* size = nullptr;
    ASSERT_EQ(UF_GDT_ask_size_tolerance_parms(t, &size), 0);
    // Taken while the size record is still out. The refused frees are measured against this count
    // and not held_, which is lower until the record is really freed.
    const std::size_t asked = nx_allocated_count();
    // A record of another kind, a kind no ask hands out, a block not ours: refused, nothing freed.
    for (int kind : {UF_GDT_FEATURE_KIND, UF_GDT_FCF_KIND, UF_GDT_DIRECTED_KIND,
                     UF_GDT_MULTIPLE_KIND, UF_GDT_TOLERANCE_KIND, 2, -1})
        EXPECT_EQ(UF_GDT_free(kind, size), NX_status_bad_value) << kind;
    EXPECT_EQ(nx_allocated_count(), asked);
    // A record on the stack with the right kind, so the refusal must rest on the block not having
    // been handed out by an ask.
    UF_GDT_size_s mine = size_record(1);
    EXPECT_EQ(UF_GDT_free(UF_GDT_SIZE_KIND, &mine), NX_status_bad_value);
    // Freeing null succeeds and does nothing, so callers may free an answer of "none" without a
    // check.
    EXPECT_EQ(UF_GDT_free(UF_GDT_SIZE_KIND, nullptr), 0);
    EXPECT_EQ(UF_GDT_free(UF_GDT_SIZE_KIND, size), 0);
    expect_nothing_held();
}

TEST_F(Nx_Gdt_Queries, DisplayInstancesOfAnObjectAreItsAliveOnesInOrder)
{
    const One_Frame one = frame_over_third_face(0.1);
    ASSERT_NE(one.fcf, NULL_TAG);
    tag_t a = one.datum, feature = one.feature, fcf = one.fcf;
    char label[] = "B";
    UF_GDT_datum_s d;
    ASSERT_EQ(UF_GDT_init(UF_GDT_DATUM_KIND, &d), 0);
    d.label = label;
    // The feature gets a datum label of its own, as the second instance made below shows a datum
    // and not an FCF.
    ASSERT_EQ(UF_GDT_add_datum_identifier(feature, &d), 0);
    const double origin[3] = {5, 6, 7}, at[3] = {1, 2, 3};
    tag_t made[3] = {NULL_TAG, NULL_TAG, NULL_TAG};
    const int kinds[3] = {UF_GDT_FCF_INSTANCE, UF_GDT_DATUM_INSTANCE, UF_GDT_FCF_INSTANCE};
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(
            UF_GDT_create_instance(kinds[i], feature, NULL_TAG, faces_[2], origin, at, &made[i]),
            0);
    held_ = nx_allocated_count();

    // Copies the list before freeing it. An object without instances still answers 0, with an
    // empty list, which is different from the wrong type status for objects that can't have any.
    const auto instances_of = [](tag_t object) {
        int count = -1;
        tag_t* list = nullptr;
        EXPECT_EQ(UF_GDT_ask_tol_feat_instance(object, &count, &list), 0);
        std::vector<tag_t> out = list_of(count, list);
        UF_free(list);
        return out;
    };
    // The feature's, also through its FCF; subtypes tell what each shows.
    EXPECT_EQ(instances_of(feature), (std::vector<tag_t>{made[0], made[1], made[2]}));
    EXPECT_EQ(instances_of(fcf), (std::vector<tag_t>{made[0], made[1], made[2]}));
    int type = -1, subtype = -1;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(made[1], &type, &subtype), 0);
    EXPECT_EQ(type, UF_gdt_instance_type);
    EXPECT_EQ(subtype, NX_GDT_INSTANCE_DATUM_SUBTYPE);
    EXPECT_TRUE(instances_of(a).empty());
    // Three scalars make a point, and the point with datum a makes a target point, so the steps
    // can't change places. The target answers an empty list, while the bare point is refused as a
    // wrong type further down.
    tag_t scalars[3], point = NULL_TAG, target = NULL_TAG;
    for (tag_t& t : scalars) ASSERT_EQ(UF_SO_create_scalar_double(body_, 0, 1.0, &t), 0);
    ASSERT_EQ(UF_SO_create_point_3_scalars(body_, 3, scalars, &point), 0);
    UF_GDT_target_point_s tp;
    ASSERT_EQ(UF_GDT_init(UF_GDT_TARGET_POINT_KIND, &tp), 0);
    tp.point = point;
    tp.datum = a;
    tp.number = 1;
    ASSERT_EQ(UF_GDT_create_target_point(&tp, &target), 0);
    EXPECT_TRUE(instances_of(target).empty());
    // The first instance goes; the others must keep their order. Its tag is used below as the dead
    // one.
    ASSERT_EQ(UF_OBJ_delete_object(made[0]), 0);
    EXPECT_EQ(instances_of(feature), (std::vector<tag_t>{made[1], made[2]}));

    // What an instance draws: ours nothing.
    int curves = -1, texts = -1;
    tag_t* curve_tags = &feature;
    tag_t* text_tags = &feature;
    ASSERT_EQ(UF_GDT_ask_tags(made[1], &curves, &curve_tags, &texts, &text_tags), 0);
    EXPECT_EQ(curves, 0);
    EXPECT_EQ(texts, 0);
    EXPECT_EQ(curve_tags, nullptr);
    EXPECT_EQ(text_tags, nullptr);
    // An FCF is asked as its display is: none either.
    curves = texts = -1;
    ASSERT_EQ(UF_GDT_ask_tags(fcf, &curves, &curve_tags, &texts, &text_tags), 0);
    EXPECT_EQ(curves, 0);
    EXPECT_EQ(texts, 0);

    // Refused: dead tags, objects of other kinds, null outs.
    int count = -1;
    tag_t* list = &feature;
    EXPECT_EQ(UF_GDT_ask_tol_feat_instance(made[0], &count, &list), NX_status_bad_tag);
    EXPECT_EQ(list, nullptr);
    // An instance has no instances of its own, so asking one is a wrong type even though it is
    // alive.
    EXPECT_EQ(UF_GDT_ask_tol_feat_instance(made[1], &count, &list), NX_status_wrong_type);
    EXPECT_EQ(UF_GDT_ask_tol_feat_instance(body_, &count, &list), NX_status_wrong_type);
    EXPECT_EQ(UF_GDT_ask_tol_feat_instance(point, &count, &list), NX_status_wrong_type);
    EXPECT_EQ(UF_GDT_ask_tol_feat_instance(feature, &count, nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_GDT_ask_tags(made[0], &curves, &curve_tags, &texts, &text_tags),
              NX_status_bad_tag);
    // What is drawn can be asked of an instance or an FCF, as above, but not of the feature
    // itself.
    EXPECT_EQ(UF_GDT_ask_tags(feature, &curves, &curve_tags, &texts, &text_tags),
              NX_status_wrong_type);
    EXPECT_EQ(UF_GDT_ask_tags(made[1], &curves, &curve_tags, &texts, nullptr),
              NX_status_null_argument);
    ASSERT_EQ(nx_inject_faults("UF_GDT_ask_tol_feat_instance=ifail:947004@1"), 0);
    // The refusals above set list to null, so it is pointed at feature again to show that the
    // injected failure leaves it alone, unlike a real refusal.
    list = &feature;
    EXPECT_EQ(UF_GDT_ask_tol_feat_instance(feature, &count, &list), 947004);
    EXPECT_EQ(list, &feature); // an injected failure changes nothing
    expect_nothing_held();
}

// The end to end the readers rely on: a size tolerance and a frame over a block face, saved and
// reopened, answer the same records, the faces and datum those of the reopened part.
TEST_F(Nx_Gdt_Queries, ReopenedPartAnswersTheSameRecords)
{
    const One_Frame one = frame_over_third_face(0.25);
    ASSERT_NE(one.fcf, NULL_TAG);
    tag_t feature = one.feature;
    // Relies on display_ having been filled while the frame was made.
    UF_GDT_size_s s = size_record(40);
    ASSERT_EQ(UF_GDT_add_size_tolerance(feature, &s), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    UF_PART_close_all();

    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("queries.prt").c_str(), &part, &status), 0);
    UF_PART_free_load_status(&status);
    // Taken after the part is open again and its load status freed, so what loading itself
    // allocates is not counted against the asks.
    held_ = nx_allocated_count();
    // The reopened feature: the tolerance feature carrying the FCF.
    tag_t t = NULL_TAG, reopened = NULL_TAG;
    // The cycle starts from NULL_TAG and gives NULL_TAG at its end. Datum A's own feature carries
    // no FCF, so a count of 1 picks the tolerance feature; the tags from before the close are not
    // used to find it.
    while (UF_OBJ_cycle_objs_in_part(part, UF_gdt_type, &t) == 0 && t != NULL_TAG) {
        int count = 0;
        tag_t* fcfs = nullptr;
        if (UF_GDT_ask_fcf_tags(t, &count, &fcfs) == 0 && count == 1) reopened = t;
        // Runs whether or not the ask succeeded and before the break, so no list is left over;
        // fcfs starts as null in each pass.
        UF_free(fcfs);
        if (reopened != NULL_TAG) break;
    }
    ASSERT_NE(reopened, NULL_TAG);
    int count = 0;
    tag_t* face_list = nullptr;
    // A second way to the faces, used as the measure for the feature record's own list below.
    ASSERT_EQ(UF_GDT_ask_faces(reopened, &count, &face_list), 0);
    const std::vector<tag_t> reopened_faces = list_of(count, face_list);
    UF_free(face_list);
    ASSERT_EQ(reopened_faces.size(), 1u);

    UF_GDT_feature_s* parms = nullptr;
    ASSERT_EQ(UF_GDT_ask_feature_parms(reopened, &parms), 0);
    EXPECT_EQ(list_of(parms->face_count, parms->faces), reopened_faces);
    EXPECT_EQ(parms->feature_type, UF_GDT_PIN_FEATURE);
    ASSERT_EQ(UF_GDT_free(UF_GDT_FEATURE_KIND, parms), 0);
    UF_GDT_size_s* size = nullptr;
    ASSERT_EQ(UF_GDT_ask_size_tolerance_parms(reopened, &size), 0);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->nominal, 40);
    ASSERT_EQ(UF_GDT_free(UF_GDT_SIZE_KIND, size), 0);
    tag_t* fcfs = nullptr;
    ASSERT_EQ(UF_GDT_ask_fcf_tags(reopened, &count, &fcfs), 0);
    UF_GDT_fcf_s* frame = nullptr;
    ASSERT_EQ(UF_GDT_ask_fcf_parms(fcfs[0], &frame), 0);
    UF_free(fcfs);
    ASSERT_EQ(frame->frame_count, 1);
    EXPECT_EQ(frame->frames[0].tolerance->value, 0.25);
    ASSERT_NE(frame->frames[0].primary, nullptr);
    int types = 0;
    int* type_list = nullptr;
    // Asks the datum tag read from the reopened FCF, which shows that it names a datum identifier
    // in this part. This must come before frame is freed, as the tag is read out of that record.
    ASSERT_EQ(UF_GDT_ask_tolerance_types(frame->frames[0].primary->datum, &types, &type_list), 0);
    EXPECT_EQ(std::vector<int>(type_list, type_list + types),
              std::vector<int>{UF_GDT_DATUM_IDENTIFIER_TYPE});
    UF_free(type_list);
    ASSERT_EQ(UF_GDT_free(UF_GDT_FCF_KIND, frame), 0);
    expect_nothing_held();
}

TEST_F(Nx_Gdt_Queries, ToleranceTypesATestSetsAreWhatTheFeatureAnswers)
{
    const tag_t a = datum(faces_[0], "A");
    // The datum would answer only the identifier type by itself. Three types, with another one
    // first, can come back only if the list set here replaces that.
    const int types[3] = {UF_GDT_DATUM_MULTIPLE_TYPE, UF_GDT_DATUM_IDENTIFIER_TYPE, 13};
    ASSERT_EQ(nx_set_gdt_tolerance_types(a, 3, types), 0);
    int count = 0;
    int* answer = nullptr;
    ASSERT_EQ(UF_GDT_ask_tolerance_types(a, &count, &answer), 0);
    EXPECT_EQ(std::vector<int>(answer, answer + count), std::vector<int>(types, types + 3));
    UF_free(answer);
    // A null list is accepted with a count of 0 and makes the feature answer no types; with a
    // count of 1 it is refused below.
    ASSERT_EQ(nx_set_gdt_tolerance_types(a, 0, nullptr), 0);
    ASSERT_EQ(UF_GDT_ask_tolerance_types(a, &count, &answer), 0);
    EXPECT_EQ(count, 0);
    UF_free(answer);
    // Refused, the list kept: counts and types out of range, a null list, no feature.
    const int bad[1] = {NX_GDT_TYPE_VALUE_MAX + 1};
    // The count claims more entries than the array of 3 holds, so it has to be refused before the
    // list is read.
    EXPECT_EQ(nx_set_gdt_tolerance_types(a, NX_GDT_TYPES_MAX + 1, types), NX_status_bad_value);
    EXPECT_EQ(nx_set_gdt_tolerance_types(a, -1, types), NX_status_bad_value);
    EXPECT_EQ(nx_set_gdt_tolerance_types(a, 1, bad), NX_status_bad_value);
    EXPECT_EQ(nx_set_gdt_tolerance_types(a, 1, nullptr), NX_status_null_argument);
    EXPECT_EQ(nx_set_gdt_tolerance_types(body_, 1, types), NX_status_bad_tag);
    EXPECT_EQ(nx_set_gdt_tolerance_types(NULL_TAG, 1, types), NX_status_bad_tag);
    UF_PART_close_all();
    // Must stay last, as nothing can be asked after the stop. The part is closed too, so a is no
    // longer a live tag, yet the answer is "not initialized" and not "bad tag": that check comes
    // first.
    nx_stop();
    EXPECT_EQ(nx_set_gdt_tolerance_types(a, 1, types), NX_status_not_initialized);
}

} // namespace
