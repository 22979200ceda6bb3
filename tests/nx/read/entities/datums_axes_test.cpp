// Datum axes as two-point strings: a stand-alone DATUM_AXIS feature's axis in output units on the
// caller's layer with CSYS_TYPE "Axis"; its length from the size, the box or 100; axes not read
// (no feature, a subordinate one, read already, NX failures); the feature's relatives listed.
#include <gtest/gtest.h>

#include "gco/attributes/named_attributes_more.h"
#include "gco/store/memory/store_memory.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/nx/read/entities/datums_fixture.h"

namespace {

using namespace datums_test;

// Makes datum axes and the features that hold them, reads them with read_datum_axis_ug, and checks
// the answer, the log and the two-point string left in the slots. The read helper passes slots_
// and count_, and the reader puts a new string at index count_ and raises it, so tests that read
// twice find the second string in the next slot. Faults are injected after the axis is made, so
// only the read meets them. The unit cases and the unread cases run as parameters on fixtures
// derived from the common one.
constexpr int kLayer = 7;

// Holds the axis's feature and the slot count for one test. gtest builds a new fixture object for
// each test, so both start afresh, but within a test count_ carries on from read to read.
class NxReadDatumAxes : public Datums_Test {
protected:
    // A fixed axis from (1, 2, 3) to (1, 2, 13), held by a feature of the kind (none: no feature).
    tag_t axis(const char* kind = "DATUM_AXIS", const tag_t* inputs = nullptr, int inputs_n = 0)
    {
        // The axis runs along z and is 10 long. A right length therefore ends at z = 13, and the
        // fallback length of 100 ends at z = 103.
        const double from[3] = {1, 2, 3}, to[3] = {1, 2, 13};
        tag_t a = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_fixed_daxis(from, to, &a), 0);
        // feature_ is kept for tests that hang relatives on it; it stays NULL_TAG when no kind is
        // given.
        if (kind != nullptr) feature_ = feature(kind, &a, 1, inputs, inputs_n);
        return a;
    }
    // A feature passed among the inputs becomes a parent of the new one. The relatives test uses
    // this both ways: the csys is an input of the axis's feature, which is itself an input of the
    // extrude.
    tag_t feature(const char* kind, const tag_t* objects, int objects_n,
                  const tag_t* inputs = nullptr, int inputs_n = 0)
    {
        Nx_Feature_Spec spec;
        spec.kind = kind;
        spec.objects = objects;
        spec.object_count = objects_n;
        spec.inputs = inputs;
        spec.input_count = inputs_n;
        tag_t f = NULL_TAG;
        EXPECT_EQ(nx_create_feature(&spec, &f), 0);
        return f;
    }

    int read(tag_t tag, std::string* log = nullptr)
    {
        int result = 99;
        const std::string text =
            messages([&] { result = read_datum_axis_ug(tag, kLayer, slots_, &count_); });
        // The text is replaced, not appended, so after two reads the log holds only the lines of
        // the second.
        if (log != nullptr) *log = text;
        return result;
    }

    void expect_axis(int id, tag_t tag, const double from[3], const double to[3], char visible)
    {
        // A failed ASSERT leaves only this helper, before the header is used; the calling test
        // goes on.
        ASSERT_EQ(type_of(id), GCO_STRING);
        // The layer comes from the argument of the read, not from the axis.
        EXPECT_EQ(slots_[id].header->layer_number, kLayer);
        EXPECT_EQ(slots_[id].header->visible, visible);
        EXPECT_EQ(slots_[id].header->realm, 'm');
        EXPECT_EQ(slots_[id].header->status, 'y');
        EXPECT_EQ(slots_[id].header->usage, 'n');
        EXPECT_EQ(slots_[id].he_id, static_cast<int32_t>(tag));
        EXPECT_EQ(text(id, GCO_ATTR_CSYS_TYPE_CODE), "Axis");
        double a[3], b[3];
        segment(id, a, b);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(a[i], from[i], 1e-9) << i;
            EXPECT_NEAR(b[i], to[i], 1e-9) << i;
        }
    }

    int count_ = 0;
    tag_t feature_ = NULL_TAG;
};

class NxReadDatumAxesUnits : public NxReadDatumAxes,
                             public ::testing::WithParamInterface<Units_Case> {};

TEST_P(NxReadDatumAxesUnits, AStandAloneAxisIsAStringInOutputUnitsOnTheCallersLayer)
{
    const Units_Case& u = GetParam();
    const tag_t a = axis();
    // The units are set once the axis exists, so its own coordinates are the same in each case and
    // only the result is scaled. Both the start and the length must follow: a factor of 2 would
    // give (2, 4, 6) to (2, 4, 26).
    set_units(u);
    EXPECT_EQ(read(a), 0);
    ASSERT_EQ(count_, 1);
    const double from[3] = {1 * u.factor, 2 * u.factor, 3 * u.factor};
    const double to[3] = {1 * u.factor, 2 * u.factor, 13 * u.factor};
    expect_axis(0, a, from, to, 'y');
}

// gtest builds test names from these, so each must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Units, NxReadDatumAxesUnits, ::testing::ValuesIn(kUnitsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NxReadDatumAxes, ABlankedAxisIsInvisibleAndGoesAfterTheSlotsInUse)
{
    const tag_t a = axis();
    ASSERT_EQ(UF_OBJ_set_blank_status(a, UF_OBJ_BLANKED), 0);
    // Stands for three slots in use without filling them; the axis must go to index 3 and leave
    // the count at 4.
    count_ = 3;
    EXPECT_EQ(read(a), 0);
    ASSERT_EQ(count_, 4);
    const double from[3] = {1, 2, 3}, to[3] = {1, 2, 13};
    expect_axis(3, a, from, to, 'n');
}

// The length when NX gives no size: the box's diagonal, else 100 and the box's status.
TEST_F(NxReadDatumAxes, WithoutASizeTheBoxGivesTheLengthAndWithoutABoxItIs100)
{
    const tag_t a = axis();
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_daxis_size=ifail:947004@1"), 0);
    std::string log;
    EXPECT_EQ(read(a, &log), 0);
    // The box of an axis along z has no width, so its diagonal is the length itself, 10, and the
    // end point is the same as with a size.
    const double from[3] = {1, 2, 3}, to[3] = {1, 2, 13};
    expect_axis(0, a, from, to, 'y');
    // Reported only while debugging, as here.
    EXPECT_TRUE(has(log, "ERROR : UF_MODL_ask_daxis_size - ")) << log;

    nx_clear_faults();
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_daxis_size=ifail:947004@1;"
                               "UF_MODL_ask_bounding_box=ifail:947005@1"),
              0);
    // With its string still in slot 0 the axis would count as read already and the answer would be
    // -1. count_ stays at 1, so the new string goes to slot 1.
    clear_gco_entity(slots_, 0); // read afresh into the next slot
    // The answer is a failure status although a string is added, so a non-zero answer does not by
    // itself mean that the slots are unchanged.
    EXPECT_EQ(read(a, &log), NX_status_wrong_type);
    ASSERT_EQ(count_, 2);
    const double far[3] = {1, 2, 103};
    expect_axis(1, a, from, far, 'y');
    EXPECT_TRUE(has(log, "ERROR : UF_MODL_ask_bounding_box - ")) << log;
}

TEST_F(NxReadDatumAxes, TheSizeFailureIsQuietWithoutDebugging)
{
    const tag_t a = axis();
    // Only the report depends on this switch; the box still gives the length and the read still
    // answers 0.
    progress_log.debug_on = 0;
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_daxis_size=ifail:947004@1"), 0);
    std::string log;
    EXPECT_EQ(read(a, &log), 0);
    EXPECT_FALSE(has(log, "UF_MODL_ask_daxis_size")) << log;
    EXPECT_EQ(count_, 1);
}

// Axes that are not read: nothing added, the answer each case gives.
struct Unread_Case {
    const char* name;
    const char* kind;  // of the axis's feature (null: none)
    const char* fault; // injected before the read ("" none)
    int result;
    const char* line;   // in the log ("" none)
    const char* absent; // not in the log ("" none)
};

class NxReadDatumAxesUnread : public NxReadDatumAxes,
                              public ::testing::WithParamInterface<Unread_Case> {};

// The expected lines also fix the order of the steps: a failing display query comes before the
// "Standalone" line, failing parameters after it. An axis without a feature is no error and
// answers 0, while a failed type query is treated like a subordinate axis. For the parameters,
// ifail 650004 gives -1 with no error line, and 947004 gives -1 with one.
const Unread_Case kUnreadCases[] = {
    {"no_feature", nullptr, "", 0, "", "Standalone"},
    {"subordinate", "DATUM_CSYS", "", -1, "INFO : Subordinate Datum Axis - NOT processed\n",
     "Standalone"},
    {"feature_query_fails", "DATUM_AXIS", "UF_MODL_ask_object_feat=ifail:947014@1",
     NX_status_not_found, "ERROR : UF_MODL_ask_object_feat - ", "Standalone"},
    {"feature_type_unknown", "DATUM_AXIS", "UF_MODL_ask_feat_type=ifail:947004@1", -1,
     "INFO : Subordinate Datum Axis - NOT processed\n", "Standalone"},
    {"display_fails", "DATUM_AXIS", "UF_OBJ_ask_display_properties=ifail:947018@1", -1,
     "ERROR : UF_OBJ_ask_display_properties - ", "Standalone"},
    {"no_parameters_quiet", "DATUM_AXIS", "UF_MODL_ask_datum_axis_parms=ifail:650004@1", -1,
     "INFO : Standalone Datum Axis - to be processed\n", "UF_MODL_ask_datum_axis_parms"},
    {"parameters_fail", "DATUM_AXIS", "UF_MODL_ask_datum_axis_parms=ifail:947004@1", -1,
     "ERROR : UF_MODL_ask_datum_axis_parms - ", ""},
};

TEST_P(NxReadDatumAxesUnread, NothingIsAddedAndTheAnswerSaysWhy)
{
    const Unread_Case& c = GetParam();
    const tag_t a = axis(c.kind);
    if (*c.fault != '\0') {
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
    }
    std::string log;
    EXPECT_EQ(read(a, &log), c.result);
    EXPECT_EQ(count_, 0);
    // The count alone would not show an entity or header left behind in the slot by a read that
    // gave up halfway.
    EXPECT_EQ(slots_[0].entity, nullptr);
    EXPECT_EQ(slots_[0].header, nullptr);
    if (*c.line != '\0') {
        EXPECT_TRUE(has(log, c.line)) << log;
    }
    if (*c.absent != '\0') {
        EXPECT_FALSE(has(log, c.absent)) << log;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NxReadDatumAxesUnread, ::testing::ValuesIn(kUnreadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A string of the axis already in the block stops a second read; a slot of the tag holding
// another type, or a string of another tag, does not.
TEST_F(NxReadDatumAxes, AnAxisReadAlreadyAsAStringIsSkipped)
{
    const tag_t a = axis();
    ASSERT_EQ(read(a), 0);
    ASSERT_EQ(count_, 1);
    std::string log;
    // The slot found is named in the log, and the count must not move.
    EXPECT_EQ(read(a, &log), -1);
    EXPECT_EQ(count_, 1);
    EXPECT_TRUE(has(log, "INFO : Datum Axis already processed at gco id 0\n")) << log;

    slots_[0].header->entity_type = GCO_POINT; // the tag on a slot of another type
    EXPECT_EQ(read(a), 0);
    // The slot still holds a string entity, so its type is put back once the read is done.
    slots_[0].header->entity_type = GCO_STRING;
    EXPECT_EQ(count_, 2);
}

// With debugging on, the feature's parents and children are listed (and nothing more is read).
TEST_F(NxReadDatumAxes, TheFeaturesRelativesAreListedWhileDebugging)
{
    const tag_t held = point(0, 0, 0);
    const tag_t csys = feature("DATUM_CSYS", &held, 1);
    const tag_t a = axis("DATUM_AXIS", &csys, 1);
    const tag_t child = feature("EXTRUDE", nullptr, 0, &feature_, 1);
    ASSERT_NE(child, NULL_TAG);
    const char* const description = "Csys";
    // The parents reach the log by two ways: from the feature's data, which carries the
    // description "Csys", and from its relatives, which come from the inputs. Both are set up so
    // that both groups of lines appear.
    Nx_Feature_Data data;
    data.parents = &csys;
    data.descriptions = &description;
    data.parent_count = 1;
    ASSERT_EQ(nx_set_feature_data(feature_, &data), 0);
    std::string log;
    EXPECT_EQ(read(a, &log), 0);
    EXPECT_EQ(count_, 1);
    const std::string t = std::to_string(csys), h = std::to_string(held);
    EXPECT_TRUE(has(log, "INFO : Feature Tag " + std::to_string(feature_) + " has 1 parents\n"))
        << log;
    EXPECT_TRUE(has(log, "INFO :    Parent 0 (Tag " + t + ") 'Csys' is type, stype (205 0)\n"))
        << log;
    EXPECT_TRUE(has(log, "INFO :   'DATUM_CSYS(")) << log;
    EXPECT_TRUE(has(log, "INFO :   and has 1 feature object ids\n")) << log;
    EXPECT_TRUE(has(log, "INFO :  Obj 0 (Tag " + h + ") is type, stype (2 0)\n")) << log;
    EXPECT_TRUE(has(log, "IFO : Num Parents = 1\n")) << log;
    EXPECT_TRUE(has(log, "INFO : Parent 0 Type (205 0)\n")) << log;
    EXPECT_TRUE(has(log, "INFO : Parent - Type DATUM_CSYS name 'DATUM_CSYS(")) << log;
    EXPECT_TRUE(has(log, "IFO : Num Children = 1\n")) << log;
    EXPECT_TRUE(has(log, "INFO : children - Type EXTRUDE name 'EXTRUDE(")) << log;
    EXPECT_TRUE(has(log, "INFO : Datum Axis (Type DATUM_AXIS) Tag " + std::to_string(a))) << log;
    EXPECT_TRUE(has(log, "INFO : Datum Axis Length = 10.000000\n")) << log;

    progress_log.debug_on = 0;
    // Frees the axis to be read again; otherwise the read would stop at the string in slot 0.
    clear_gco_entity(slots_, 0);
    // The journal is checked rather than the log, so without debugging the relatives must not even
    // be asked for, not just left unprinted.
    const std::string journal = journal_of([&] { EXPECT_EQ(read(a), 0); });
    EXPECT_FALSE(has(journal, "UF_MODL_ask_feat_relatives")) << journal;
}

} // namespace
