// The annotation a PMI's origin is aligned with: only an origin at a point with alignment 1 on a
// drafting aid or dimension is measured, by the stroked reader of its kind (a test's own in the
// readers' table) into a scratch slot with the PMI pcurves setting off for the time; failed or
// rejected reads, records without extents and exceptions all answer -1.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/pmi/stroking/view_orientation.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_gdt.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/support/progress_capture.h"

using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

namespace A = NXOpen::Annotations;

// What the test reader saw and does.
struct Reader_Log {
    // Both wrappers below go through test_reader, so this total is the sum of aid_calls and
    // dimension_calls and can alone show that no reader ran.
    int calls = 0;
    int aid_calls = 0, dimension_calls = 0;
    tag_t tag = NULL_TAG;
    int subtype = -1;
    // Starts at -1, a value the tests never give the setting, so a reader that never ran can't
    // pass for one that saw it switched off.
    int pcurves = -1;
    GCO_Header header{};
    bool had_header = false;
    int he_id = 0, tg_id = 0, counter = -1;
    // What it does: 0 store a record with extents, 1 a record without, 2 fail, 3 throw.
    int behaviour = 0;
};
Reader_Log reader_log;

// Four corners as x, y pairs: (1, 2), (9, 2), (1, 6), (9, 6). The box is 9 - 1 = 8 across and 6 -
// 2 = 4 up, in the corner order the view test relies on when it subtracts.
constexpr double kExtents[8] = {1, 2, 9, 2, 1, 6, 9, 6};

// Records what it was handed before it acts on the behaviour, so a run that fails or throws leaves
// its log filled as well. On success it follows the readers' contract: a record in the slot, the
// counter moved on by one, 0 returned.
int test_reader(tag_t tag, int subtype, GCO_Data* slots, int* counter)
{
    Reader_Log& r = reader_log;
    ++r.calls;
    r.tag = tag;
    r.subtype = subtype;
    // Read during the call, since the setting is back to its old value by the time the test can
    // look at it.
    r.pcurves = addin_options.view.pmi_pcurves;
    GCO_Data& slot = slots[*counter];
    r.had_header = slot.header != nullptr;
    // Copied by value, because the tests look at it after the check has returned and must not
    // depend on the slot's header still being there.
    if (r.had_header) r.header = *slot.header;
    r.he_id = slot.he_id;
    r.tg_id = slot.tg_id;
    r.counter = *counter;
    if (r.behaviour == 2) return -1;
    // Not an NXException, so it takes the check's unknown exception path, not the one that prints
    // a message and code.
    if (r.behaviour == 3) throw std::runtime_error("not NX's");
    // Made for behaviour 1 too: that case is a read that succeeds and moves the counter on, with
    // only the extents lacking.
    slot.entity = create_dimension2(0);
    if (r.behaviour == 0) set_dim_extents_attribute(slots, *counter, kExtents);
    ++*counter;
    return 0;
}
// The two wrappers differ only in the count they raise, which tells the tests which entry of the
// readers' table was chosen.
int aid_reader(tag_t tag, int subtype, GCO_Data* slots, int* counter)
{
    ++reader_log.aid_calls;
    return test_reader(tag, subtype, slots, counter);
}
int dimension_reader(tag_t tag, int subtype, GCO_Data* slots, int* counter)
{
    ++reader_log.dimension_calls;
    return test_reader(tag, subtype, slots, counter);
}

template <typename T>
T* as(tag_t tag)
{
    // Null when the object is of another class, and a null object stays null through the cast.
    // place hands the result on unchecked, so a test that needs a real annotation has to assert it
    // first.
    return dynamic_cast<T*>(NXOpen::NXObjectManager::Get(tag));
}

class Aligned_Origin : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        // The log is a global, so without this the counts and behaviour of one test would carry
        // over to the next.
        reader_log = Reader_Log{};
        nx_pmi_readers.drafting_aid2_stroke = aid_reader;
        nx_pmi_readers.dimension2_stroke = dimension_reader;
        // On beforehand, so that the 0 seen by the reader and the 1 found afterwards are both real
        // changes, not the setting's starting value.
        addin_options.view.pmi_pcurves = 1;
        note_ = object(UF_drafting_entity_type, UF_draft_note_subtype);
        pmi_ = object(UF_drafting_entity_type, 6);
    }
    void TearDown() override
    {
        // The table is shared by the whole process; left as it is, later tests would read through
        // this file's readers.
        nx_pmi_readers = default_pmi_readers();
        Reader_Filter_Test::TearDown();
    }

    static tag_t object(int type, int subtype)
    {
        tag_t t = NULL_TAG;
        // EXPECT, because gtest's ASSERT macros return void and can't be used in a function
        // returning a tag. On failure the caller goes on with whatever tag it got.
        EXPECT_EQ(nx_create_pmi_object(type, subtype, &t), 0);
        return t;
    }
    // A GD&T display instance of a datum identifier on a face of a block: an annotation of
    // neither kind.
    tag_t datum_instance()
    {
        uf_list_p_t l = nullptr;
        EXPECT_EQ(UF_MODL_ask_body_faces(solid_block(), &l), 0);
        tag_t face = NULL_TAG;
        UF_MODL_ask_list_item(l, 0, &face);
        // The list is freed only after the face's tag has been copied out of it.
        UF_MODL_delete_list(&l);
        UF_GDT_feature_s f;
        EXPECT_EQ(UF_GDT_init(UF_GDT_FEATURE_KIND, &f), 0);
        f.face_count = 1;
        // Points at the local tag, as d.label points into the local string: both must live until
        // the identifier has been created.
        f.faces = &face;
        f.feature_type = UF_GDT_PLANE_FEATURE;
        UF_GDT_datum_s d;
        EXPECT_EQ(UF_GDT_init(UF_GDT_DATUM_KIND, &d), 0);
        std::string label = "B";
        d.label = label.data();
        tag_t datum = NULL_TAG, instance = NULL_TAG;
        EXPECT_EQ(UF_GDT_create_datum_identifier(&f, &d, &datum), 0);
        const double at[3] = {1, 1, 10}, origin[3] = {1, -5, 10};
        EXPECT_EQ(UF_GDT_create_instance(UF_GDT_DATUM_INSTANCE, datum, NULL_TAG, face, origin, at,
                                         &instance),
                  0);
        return instance;
    }
    void place(tag_t on, int type, int alignment, tag_t other)
    {
        A::AssociativeOriginData data;
        data.OriginType = type;
        data.AlignmentPosition = alignment;
        data.OtherAnnotation = as<A::Annotation>(other);
        as<A::Annotation>(on)->SetAssociativeOrigin(data, {1, 2, 3});
    }
    int check(tag_t annotation, std::string* log = nullptr)
    {
        // Neither of the check's answers, 0 or -1, so a result that was never assigned shows up.
        int result = 99;
        const std::string written = messages([&] {
            result = check_pmi_aligned_origin(annotation, &offset_, &alignment_, extents_);
        });
        if (log != nullptr) *log = written;
        return result;
    }

    tag_t note_ = NULL_TAG, pmi_ = NULL_TAG;
    // These outputs keep their values from one check to the next within a test. Their starting
    // values, NULL_TAG and -1, are how the tests show that a check answering -1 wrote nothing to
    // them.
    tag_t offset_ = NULL_TAG;
    int alignment_ = -1;
    double extents_[8] = {};
};

TEST_F(Aligned_Origin, ANoteAlignedWithGivesItsExtentsReadInAScratchSlot)
{
    place(pmi_, A::AssociativeOriginTypeAtAPoint, 1, note_);
    std::string log;
    ASSERT_EQ(check(pmi_, &log), 0);
    EXPECT_EQ(offset_, note_);
    EXPECT_EQ(alignment_, 1);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(extents_[i], kExtents[i]) << i;
    EXPECT_TRUE(has(log, "INFO : offset Tag = " + std::to_string(note_) + "\n")) << log;
    EXPECT_EQ(reader_log.aid_calls, 1);
    EXPECT_EQ(reader_log.tag, note_);
    EXPECT_EQ(reader_log.subtype, UF_draft_note_subtype);
    EXPECT_EQ(reader_log.counter, 0);
    EXPECT_EQ(reader_log.he_id, -1);
    EXPECT_EQ(reader_log.tg_id, -1);
    // ASSERT, because without a header the logged copy is all zeros and the comparisons below
    // would say nothing about the slot.
    ASSERT_TRUE(reader_log.had_header);
    EXPECT_EQ(reader_log.header.entity_type, 37);
    EXPECT_EQ(reader_log.header.layer_number, 0);
    EXPECT_EQ(reader_log.header.realm, 'm');
    EXPECT_EQ(reader_log.header.status, 'y');
    EXPECT_EQ(reader_log.header.visible, 'y');
    EXPECT_EQ(reader_log.header.usage, 'n');
    // Off while it read, back on after.
    EXPECT_EQ(reader_log.pcurves, 0);
    EXPECT_EQ(addin_options.view.pmi_pcurves, 1);
}

TEST_F(Aligned_Origin, ADimensionIsReadByTheDimensionReader)
{
    const tag_t dimension = object(UF_dimension_type, 1);
    place(pmi_, A::AssociativeOriginTypeAtAPoint, 1, dimension);
    ASSERT_EQ(check(pmi_), 0);
    EXPECT_EQ(offset_, dimension);
    EXPECT_EQ(reader_log.dimension_calls, 1);
    EXPECT_EQ(reader_log.aid_calls, 0);
    EXPECT_EQ(reader_log.subtype, 1);
}

// The process's own stroked dimension reader measures a dimension it turns to face the view that
// draws it flipped (seen from behind): its text box, in that view, NX's length across and height
// up. Not turned, it stores no extents: -1.
TEST_F(Aligned_Origin, ADimensionIsMeasuredByTheProcesssOwnStrokedReader)
{
    // Undoes SetUp's replacement, so reader_log plays no part in this test.
    nx_pmi_readers = default_pmi_readers();
    const tag_t dimension = object(UF_dimension_type, UF_dim_vertical_subtype);
    Nx_Dimension_Text_Spec value;
    value.type = NX_DIM_TEXT_VALUE;
    value.lines = {"12"};
    ASSERT_EQ(nx_set_dimension_texts(dimension, {value}, 0), 0);
    place(pmi_, A::AssociativeOriginTypeAtAPoint, 1, dimension);
    std::string log;
    EXPECT_EQ(check(pmi_, &log), -1);
    EXPECT_FALSE(has(log, "not available")) << log;

    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // A half turn about the y axis: x and z are reversed and y is kept, so the rows still form a
    // right-handed frame.
    const double behind[9] = {-1, 0, 0, 0, 1, 0, 0, 0, -1};
    tag_t views[2] = {NULL_TAG, NULL_TAG};
    for (int k = 0; k < 2; ++k) {
        Nx_Model_View_Spec spec;
        spec.name = k == 0 ? "W" : "B";
        spec.matrix = k == 0 ? identity : behind;
        ASSERT_EQ(nx_create_model_view(&spec, &views[k]), 0);
    }
    tag_t layout = NULL_TAG;
    ASSERT_EQ(nx_create_layout("L", &views[0], 1, views[0], &layout), 0);
    // The dimension belongs to the view from behind, while the layout was created with the
    // identity view only.
    ASSERT_EQ(nx_set_annotation_views(dimension, {views[1]}), 0);
    A::PmiCollection* pmis = NXOpen::Session::GetSession()->Parts()->Work()->PmiManager()->Pmis();
    ASSERT_NE(pmis->CreatePmi(NX_PMI_KIND_OTHER, {as<A::Annotation>(dimension)}, {}, ""), nullptr);
    addin_options.view.orient_pmi_in_view = 1;
    double corner[3] = {}, length = 0, height = 0;
    // The expected size is asked of NX, not written down, so the test doesn't depend on the text's
    // font or size.
    ASSERT_EQ(UF_DRF_ask_annotation_text_box(dimension, corner, &length, &height), 0);
    ASSERT_EQ(check(pmi_, &log), 0) << log;
    EXPECT_EQ(offset_, dimension);
    // A signed difference: a box left mirrored would give -length here and fail. Only the size is
    // compared, not where the box lies.
    EXPECT_NEAR(extents_[2] - extents_[0], length, 1e-9);
    EXPECT_NEAR(extents_[5] - extents_[1], height, 1e-9);
}

TEST_F(Aligned_Origin, OtherOriginsAndKindsAreNotMeasured)
{
    struct Case {
        int type, alignment;
        bool logged; // the offset line
    };
    // The type is wrong with alignment 1, or the type is right with alignments 0 and 2, on either
    // side of the accepted one. The offset line is expected in all four, so it is logged before
    // the origin is judged.
    const Case cases[] = {
        {A::AssociativeOriginTypeOffset, 1, true},
        {A::AssociativeOriginTypeAtAPoint, 0, true},
        {A::AssociativeOriginTypeAtAPoint, 2, true},
        {A::AssociativeOriginTypeDrag, 1, true},
    };
    for (const Case& c : cases) {
        place(pmi_, c.type, c.alignment, note_);
        std::string log;
        EXPECT_EQ(check(pmi_, &log), -1) << c.type << " " << c.alignment;
        EXPECT_EQ(has(log, "INFO : offset Tag = "), c.logged);
    }
    // Aligned at a point, but with no other annotation, or one of a kind no stroked reader reads.
    place(pmi_, A::AssociativeOriginTypeAtAPoint, 1, NULL_TAG);
    std::string log;
    EXPECT_EQ(check(pmi_, &log), -1);
    EXPECT_FALSE(has(log, "INFO : offset Tag = "));
    const tag_t gdt = datum_instance();
    // Were the cast null, the next placement would only repeat the case above, with no other
    // annotation.
    ASSERT_NE(as<A::Annotation>(gdt), nullptr);
    place(pmi_, A::AssociativeOriginTypeAtAPoint, 1, gdt);
    EXPECT_EQ(check(pmi_, &log), -1);
    EXPECT_TRUE(has(log, "INFO : offset Tag = " + std::to_string(gdt) + "\n"));
    // No associative origin at all.
    EXPECT_EQ(check(note_), -1);
    // Holds for all seven checks above: none reached a reader, and the outputs still have their
    // starting values.
    EXPECT_EQ(reader_log.calls, 0);
    EXPECT_EQ(offset_, NULL_TAG);
    EXPECT_EQ(alignment_, -1);
}

TEST_F(Aligned_Origin, FailedReadsAndRecordsWithoutExtentsAnswerMinusOne)
{
    place(pmi_, A::AssociativeOriginTypeAtAPoint, 1, note_);
    for (int behaviour : {1, 2}) {
        reader_log.behaviour = behaviour;
        EXPECT_EQ(check(pmi_), -1) << behaviour;
        EXPECT_EQ(addin_options.view.pmi_pcurves, 1);
    }
    // Both runs reached the reader, so the -1 came from its outcome and not from the origin being
    // turned down.
    EXPECT_EQ(reader_log.calls, 2);
    EXPECT_EQ(offset_, NULL_TAG);
    // The process's own stroked reader on a note without texts or graphics: it rejects the
    // note, which gives no extents (a note with text: stroked_aid_paths_test.cpp).
    nx_pmi_readers = default_pmi_readers();
    std::string log;
    EXPECT_EQ(check(pmi_, &log), -1);
    EXPECT_TRUE(has(log, "Warning - No valid info returned for PMI tag " + std::to_string(note_)))
        << log;
    EXPECT_FALSE(has(log, "not available")) << log;
}

TEST_F(Aligned_Origin, ExceptionsAreWrittenAndTheSettingRestored)
{
    place(pmi_, A::AssociativeOriginTypeAtAPoint, 1, note_);
    reader_log.behaviour = 3;
    int result = 0;
    // The error line goes to standard output, apart from the log that check collects. The line
    // names the PMI being checked, not the note whose reader threw.
    std::string out = quillon_test::stdout_of([&] { result = check(pmi_); });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(out, "ERROR : Unknown Exception thown for PMI Tag " + std::to_string(pmi_) + "\n");
    EXPECT_EQ(addin_options.view.pmi_pcurves, 1);
    // A deleted annotation's tag: NX throws.
    const tag_t gone = object(UF_drafting_entity_type, 6);
    ASSERT_EQ(UF_OBJ_delete_object(gone), 0);
    out = quillon_test::stdout_of([&] { result = check(gone); });
    EXPECT_EQ(result, -1);
    // Matched in pieces, because the message and code between and after them are NX's own.
    EXPECT_TRUE(has(out, "ERROR : Exception thown in 'check_pmi_aligned_origin' for tag " +
                             std::to_string(gone) + " Message : "))
        << out;
    EXPECT_TRUE(has(out, " Code : ")) << out;
    // A scripted one, written whole.
    ASSERT_EQ(nx_inject_faults(
                  "NXOpen::Annotations::Annotation::GetAssociativeOrigin=text:3520016/No origin@1"),
              0);
    out = quillon_test::stdout_of([&] { result = check(pmi_); });
    EXPECT_EQ(result, -1);
    // The code and text come from the fault set above. The reader would still throw if it were
    // reached, which would print the unknown exception line instead, so this also shows that the
    // origin query failed first.
    EXPECT_EQ(out, "ERROR : Exception thown in 'check_pmi_aligned_origin' for tag " +
                       std::to_string(pmi_) + " Message : No origin Code : 3520016\n");
}

} // namespace
