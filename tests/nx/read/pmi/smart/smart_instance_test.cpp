// The smart model instance reader on instances made with the stand-in: the record's kind by the
// product definition's type, the entity it completes, what yields nothing (no product
// definition, an unsupported type, an attribute without values, NX refusing its annotation
// data), one text record gathering every attribute without an attribute record, face and edge
// datums, the text box attribute (turned with a surface finish symbol), the text's orient and
// origin (a balloon's moved into its box), the turn to the first view that disagrees, the leader
// from the side of the preference or of the leader point, the PMI attributes, the display part
// given back, and the note reader's lettering laid on the record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "addin/pmi/pmi_codes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/entities/entity_read_state.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/pmi/smart/product_definition_texts.h"
#include "nx/read/pmi/smart/smart_instance_steps.h"
#include "nx/read/pmi/stroking/view_orientation.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/drafting/drf_indices.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "runtime/settings.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/support/progress_capture.h"

using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

// Used both as the array's length and as the capacity the reader checks against; the two have to
// agree, or the reader could accept a slot beyond the array.
constexpr int kSlots = 8;
constexpr int kStart = 1; // slot 0 is the design's
// An arbitrary layer handed to the reader and looked for again in the entity's header.
constexpr int kLayer = 7;

// A string attribute: its one value "T: <value>".
Nx_Pd_Attribute_Spec string_attribute(int type, const std::string& value)
{
    // The last list, the titled value data, stays empty; the tests of value data fill that one and
    // leave the values empty instead.
    return {type, "String", "S", {{UF_PD_VALUE_STRING, "T", 0, 0, value}}, {}};
}

// Takes over the list: the tags are copied out and the list is deleted, so the caller must not use
// it afterwards.
std::vector<tag_t> list_items(uf_list_p_t list)
{
    std::vector<tag_t> items;
    int count = 0;
    UF_MODL_ask_list_count(list, &count);
    for (int k = 0; k < count; ++k) {
        tag_t t = NULL_TAG;
        UF_MODL_ask_list_item(list, k, &t);
        items.push_back(t);
    }
    UF_MODL_delete_list(&list);
    return items;
}

// Plane coordinates of a model point: the matrix (rows) times it.
std::vector<double> in_plane(const double m[9], const double p[3])
{
    std::vector<double> q(3);
    // With the rows (0, 1, 0), (-1, 0, 0), (0, 0, 1) the point (10, 20, 0) becomes (20, -10, 0),
    // the origin expected in the orient test below.
    for (int i = 0; i < 3; ++i) q[i] = m[3 * i] * p[0] + m[3 * i + 1] * p[1] + m[3 * i + 2] * p[2];
    return q;
}

class Smart_Instance : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        // Instances are made in the display part, so the fixture's part has to be displayed before
        // a test calls make(). Tests that display another part do so after making theirs.
        ASSERT_EQ(UF_PART_set_display_part(part_), 0);
        nx_reader_state.initial_capacity = kSlots;
        run_status.read_status = RUN_STATUS_OK;
        // Texts 3.5 high (aspect 0.6, gap 0.1, spacing 1.5): the instances' lines have a box.
        int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
        double mpr[NX_DRF_REAL_PREFERENCES] = {};
        char r[NX_DRF_SYMBOL_BUFSIZE] = {}, d[NX_DRF_SYMBOL_BUFSIZE] = {};
        // The preferences are read first because the setter takes the whole arrays; only the four
        // text sizes are to change.
        ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, r, d), 0);
        mpr[NX_NOTE_SIZE_REAL] = 3.5;
        mpr[NX_NOTE_ASPECT_REAL] = 0.6;
        mpr[NX_NOTE_GAP_REAL] = 0.1;
        mpr[NX_NOTE_LINE_SPACING_REAL] = 1.5;
        ASSERT_EQ(UF_DRF_set_preferences(mpi, mpr, r, d), 0);
    }
    void TearDown() override
    {
        // Goes over the whole block, slot 0 included, because a notice's side text is hung on the
        // input part's slot and not on the note's. The slot holds its record as an untyped
        // pointer, so the record is freed through its own type.
        for (GCO_Data& s : slots_) {
            auto* record = static_cast<GCO_Dimension2*>(s.entity);
            if (record != nullptr) free_dimension2(&record);
            s.entity = nullptr;
            if (s.attributes != nullptr) free_attributes(&s.attributes);
            if (s.header != nullptr) free_entity_header(&s.header);
        }
        // Cleared before the base class tears down, so that an armed fault cannot strike the calls
        // made there.
        nx_clear_faults();
        run_status.read_status = RUN_STATUS_OK;
        Reader_Filter_Test::TearDown();
    }

    // A note of the product definition type with one string attribute, shown as one line at
    // (10, 20, 0).
    static Nx_Smart_Instance_Spec spec(int type, const std::string& symbol = "")
    {
        Nx_Smart_Instance_Spec s;
        s.record.type = type;
        s.record.symbol_display = symbol;
        // The attribute stays of type 2 whatever the record's type is. The record's type alone
        // then decides the kind of entity, and the text is the same in each kind test.
        s.attributes = {string_attribute(2, "v")};
        s.origin[0] = 10;
        s.origin[1] = 20;
        // The shown line is what gives the instance a text box; tests that clear it have no
        // extents to expect.
        s.lines = {"NOTE"};
        return s;
    }
    tag_t make(const Nx_Smart_Instance_Spec& s)
    {
        tag_t t = NULL_TAG;
        EXPECT_EQ(nx_create_smart_model_instance(s, &t), 0);
        return t;
    }
    // Returns the messages of one read. The reader's result is expected to be 0 even when it
    // yields nothing, so a test has to look at counter_ to learn whether an entity was produced.
    std::string read(tag_t t, int top = 1)
    {
        return messages([&] {
            EXPECT_EQ(RD_smart_model_instance_UG(t, 0, slots_, &counter_, kLayer, top), 0);
        });
    }
    // Looks only at slot kStart. A test that reads a second instance has to go to the next slot
    // itself.
    GCO_Dimension2* record() const { return static_cast<GCO_Dimension2*>(slots_[kStart].entity); }
    // The box NX gives the instance, as the reader puts it into the plane (unturned).
    std::vector<double> nx_box(tag_t t, const double matrix[9], double* length = nullptr,
                               double* height = nullptr)
    {
        double u[3] = {}, l = 0, h = 0;
        EXPECT_EQ(UF_DRF_ask_annotation_text_box(t, u, &l, &h), 0);
        if (length != nullptr) *length = l;
        if (height != nullptr) *height = h;
        const std::vector<double> c = in_plane(matrix, u);
        // NX gives the top left corner and the size, so the bottom is the top less the height. A
        // top left of (10, 20) with length 8 and height 4 gives (10, 16), (18, 16), (10, 20), (18,
        // 20).
        return {c[0], c[1] - h, c[0] + l, c[1] - h, c[0], c[1], c[0] + l, c[1]};
    }
    std::vector<double> extents() const
    {
        double v[8] = {};
        // Without the attribute the result is an empty vector; callers check for eight values
        // before they index it.
        if (get_dim_extents_attribute(slots_[kStart].attributes, v) != 1) return {};
        return std::vector<double>(v, v + 8);
    }
    // A leader point for the instance: one associativity entry at p.
    static void leader_at(tag_t t, double x, double y, double z)
    {
        UF_DRF_assoc_data_t e;
        e.assoc_point[0] = x;
        e.assoc_point[1] = y;
        e.assoc_point[2] = z;
        // The instance gets exactly one associated point, which the reader takes as the far end of
        // the leader. An ASSERT in a helper leaves only the helper, so the test itself would go
        // on.
        ASSERT_EQ(nx_set_associativity_data(t, 1, &e), 0);
    }
    // Yielding nothing means the whole slot is clean and the counter still points at it, since the
    // next entity will be written there. A record freed with its header or attributes left behind
    // would fail here.
    void expect_nothing(const std::string& log)
    {
        EXPECT_EQ(counter_, kStart) << log;
        EXPECT_EQ(slots_[kStart].entity, nullptr);
        EXPECT_EQ(slots_[kStart].header, nullptr);
        EXPECT_EQ(slots_[kStart].attributes, nullptr);
    }

    GCO_Data slots_[kSlots] = {};
    int counter_ = kStart;
};

// --- The kind of the record.

struct Kind_Case {
    int type;
    // Only type 9 is tried with a symbol: its name decides the roughness sub type, while the other
    // kinds are given by the type alone.
    const char* symbol;
    int dim_type, sub_type;
};
class Smart_Kind : public Smart_Instance, public ::testing::WithParamInterface<Kind_Case> {};

TEST_P(Smart_Kind, TypeGivesTheKindAndTheEntityIsCompleted)
{
    const Kind_Case& c = GetParam();
    const tag_t t = make(spec(c.type, c.symbol));
    const std::string log = read(t);
    // The counter is checked first, and fatally, because the slot's contents mean something only
    // when an entity was counted.
    ASSERT_EQ(counter_, kStart + 1) << log;
    const GCO_Dimension2* d = record();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->dim_type, c.dim_type);
    EXPECT_EQ(d->sub_type, c.sub_type);
    EXPECT_GT(d->ntext, 0);
    const GCO_Data& s = slots_[kStart];
    // The entity is tied to NX by the instance's own tag, not by the tag of its product
    // definition.
    EXPECT_EQ(s.he_id, static_cast<int32_t>(t));
    ASSERT_NE(s.header, nullptr);
    EXPECT_EQ(s.header->entity_type, GCO_DIMENSION2);
    EXPECT_EQ(s.header->layer_number, kLayer);
    EXPECT_EQ(s.header->realm, 'm');
    EXPECT_EQ(s.header->status, 'y');
    EXPECT_EQ(s.header->visible, 'y');
    EXPECT_EQ(s.header->usage, 'n');
    EXPECT_EQ(s.relations, nullptr);
    // The roughness line is expected in the log only for a sub type that was recognised.
    if (c.dim_type == DIM2_KIND_ROUGHNESS && c.sub_type != DIM2_SUB_ROUGHNESS_UNKNOWN) {
        EXPECT_TRUE(has(log, "INFO : Dim roughness type = " + std::to_string(c.sub_type) + "\n"))
            << log;
    }
}
// Plain notes share one kind with sub type -1. Type 9 splits by symbol, 12 for the full material
// removal name and 21 for the bare "pmi:iso_std", and the locator is the one kind with sub type
// -2.
INSTANTIATE_TEST_SUITE_P(
    Types, Smart_Kind,
    ::testing::Values(Kind_Case{1, "", DIM2_TEXT, -1}, Kind_Case{2, "", DIM2_TEXT, -1},
                      Kind_Case{8, "", DIM2_TEXT, -1}, Kind_Case{11, "", DIM2_TEXT, -1},
                      Kind_Case{14, "", DIM2_TEXT, -1}, Kind_Case{17, "", DIM2_TEXT, -1},
                      Kind_Case{9, "pmi:iso_std_surfin_mrr_with_ra", DIM2_KIND_ROUGHNESS, 12},
                      Kind_Case{9, "pmi:iso_std", DIM2_KIND_ROUGHNESS, 21},
                      Kind_Case{12, "", DIM2_KIND_BALLOON, -1},
                      Kind_Case{13, "", DIM2_KIND_LOCATOR, -2}));

TEST_F(Smart_Instance, OtherTypesYieldNothing)
{
    // 0 and 18 lie directly below and above 1 and 17, the lowest and highest types read in the
    // test before.
    for (int type : {0, 18}) {
        run_status.read_status = RUN_STATUS_OK;
        const tag_t t = make(spec(type));
        std::string log;
        // Nothing to free is not freed: the store reports no bad free.
        const std::string out = quillon_test::stdout_of([&] { log = read(t); });
        EXPECT_FALSE(quillon_test::has_free_error(out)) << out;
        EXPECT_TRUE(has(log, "INFO : Product definition type " + std::to_string(type) +
                                 " not currently supported\n"))
            << log;
        // As nothing was counted in the first round, the second reads into the same slot, so
        // leftovers of the first would show here.
        expect_nothing(log);
        // A note of that kind is not translated: the run says so.
        EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED) << type;
    }
}

TEST_F(Smart_Instance, WithoutAProductDefinitionNothing)
{
    Nx_Smart_Instance_Spec s = spec(2);
    // The instance itself is valid; it merely has no product definition behind it, which is
    // different from a definition of an unsupported type.
    s.has_product_definition = false;
    const tag_t t = make(s);
    const std::string log = read(t);
    // The query did not fail, so the code in the message is 0. Only the empty answer leads here.
    EXPECT_TRUE(has(log, "Error 0 for pd from instance " + std::to_string(t) + "\n")) << log;
    expect_nothing(log);
    // A smart object without a product definition is no note: nothing is lost.
    EXPECT_EQ(run_status.read_status, RUN_STATUS_OK);
}

TEST_F(Smart_Instance, AnAttributeWithoutValuesMakesTheWholeNoteYieldNothing)
{
    // Neither values nor value data, so this attribute has nothing to make a text from.
    const Nx_Pd_Attribute_Spec bare{2, "String", "S", {}, {}};
    // Before or after a good one: a later attribute never makes it good again.
    for (bool bare_first : {true, false}) {
        run_status.read_status = RUN_STATUS_OK;
        Nx_Smart_Instance_Spec s = spec(2);
        // Both orders are tried because a reader that kept only the last attribute's outcome would
        // pass with the bare one at the end and fail with it in front.
        s.attributes = bare_first ? std::vector{bare, string_attribute(2, "v")}
                                  : std::vector{string_attribute(2, "v"), bare};
        const tag_t t = make(s);
        tag_t pd = NULL_TAG;
        // The message names the product definition, not the instance, so its tag has to be asked
        // for before the log can be compared.
        ASSERT_EQ(UF_PD_ask_product_definition_from_instance(t, &pd), 0);
        const std::string log = read(t);
        EXPECT_TRUE(has(log, "ERROR: processing product definition tag " + std::to_string(pd) +
                                 " (attr type 2) NO values\n"))
            << log;
        expect_nothing(log);
        EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED) << bare_first;
    }
    // No attribute at all: no text.
    run_status.read_status = RUN_STATUS_OK;
    // With no attributes there is none to complain about, so the line ends after the type with no
    // "NO values". The outcome is the same: no entity, and a failed run status.
    Nx_Smart_Instance_Spec none = spec(2);
    none.attributes.clear();
    const tag_t t = make(none);
    const std::string log = read(t);
    EXPECT_TRUE(has(log, "(attr type 2)\n")) << log;
    expect_nothing(log);
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
}

TEST_F(Smart_Instance, WithoutAnAttributeRecordOneTextRecordGathersEveryAttribute)
{
    Nx_Smart_Instance_Spec s = spec(2);
    // The product definition exists but its attribute record does not, so no type is available to
    // choose a kind. The result falls back to plain text with sub type -1.
    s.has_record = false;
    // The types differ on purpose: 2, 3 and 0 end up in the same record, one text each and in this
    // order.
    s.attributes = {
        string_attribute(2, "first"), string_attribute(3, "second"), {0, "Empty", "E", {}, {}}};
    const tag_t t = make(s);
    const std::string log = read(t);
    ASSERT_EQ(counter_, kStart + 1) << log;
    const GCO_Dimension2* d = record();
    EXPECT_EQ(d->dim_type, DIM2_TEXT);
    EXPECT_EQ(d->sub_type, -1);
    // Both attributes' texts are kept, then the empty attribute's placeholder.
    ASSERT_EQ(d->ntext, 3) << log;
    // Reads the last subtext of a text block, so it needs at least one. Each stored character is
    // narrowed to a single char, which is enough for the ASCII texts used here.
    auto last_line = [&](int k) {
        const Gco_char_block2* b = d->text[k];
        const GCO_Dim2_Subtext* line = b->stxt[b->nstxt - 1];
        std::string out;
        for (int i = 0; i < line->string->nchars; ++i)
            out += static_cast<char>(static_cast<signed char>(line->string->gco_chars[i]));
        return out;
    };
    EXPECT_EQ(last_line(0), "T: first");
    EXPECT_EQ(last_line(1), "T: second");
    const Gco_char_block2* empty = d->text[2];
    // The placeholder is a complete block, one line with one subtext of zero characters. Code that
    // walks texts and subtexts then needs no special case for an empty attribute.
    EXPECT_EQ(empty->text_type, DIM2_TEXT_FAKE);
    EXPECT_EQ(empty->nlines, 1);
    ASSERT_EQ(empty->nstxt, 1);
    EXPECT_EQ(empty->stxt[0]->string->nchars, 0);
}

// --- Surface finish texts by the standard the symbol names, else the builder's.

struct Finish_Case {
    const char* name;
    const char* symbol;
    int nx_standard; // the builder's, for a symbol that names none
    // Blank lines belong to the layout: a position without a value keeps its line, so the later
    // values stay in their places.
    std::vector<std::string> lines;
};
class Smart_Finish : public Smart_Instance, public ::testing::WithParamInterface<Finish_Case> {};

TEST_P(Smart_Finish, ValueDataTakeTheLayoutOfTheStandard)
{
    const Finish_Case& c = GetParam();
    Nx_Smart_Instance_Spec s = spec(PD_KIND_SURFACE_FINISH, c.symbol);
    s.subtype = 1;
    // Value data position p holds "s<p>".
    std::vector<Nx_Pd_Titled_Strings> dats;
    // Each string carries its own position, so an expected line such as "s5/s6s7" shows directly
    // which values were joined and where they came from.
    for (int p = 0; p <= 7; ++p)
        dats.push_back({"T" + std::to_string(p), {"s" + std::to_string(p)}});
    s.attributes = {{9, "Surface Finish", "SF", {}, dats}};
    const tag_t t = make(s);
    // The builder's standard is set in each case, also where the symbol names one. The JIS case
    // sets 1 and the ISO case sets 2, which is JIS, so taking the builder's number first would
    // fail both.
    ASSERT_EQ(nx_set_surface_finish(t, 0.0, c.nx_standard), 0);
    const std::string log = read(t);
    ASSERT_NE(record(), nullptr) << log;
    EXPECT_EQ(record()->dim_type, DIM2_KIND_ROUGHNESS);
    ASSERT_EQ(record()->ntext, 1);
    const Gco_char_block2* b = record()->text[0];
    std::vector<std::string> lines;
    for (int i = 0; i < b->nstxt; ++i) {
        std::string line;
        for (int k = 0; k < b->stxt[i]->string->nchars; ++k)
            line += static_cast<char>(static_cast<signed char>(b->stxt[i]->string->gco_chars[k]));
        lines.push_back(line);
    }
    EXPECT_EQ(lines, c.lines) << c.name;
}
// Each layout has seven lines for eight values. JIS puts positions 5, 6 and 7 on one line and
// leaves the fourth blank, ISO joins 3 and 6, and ANSI leaves 6 and 7 out and has two blank lines.
// The builder case expects exactly the JIS lines, reached without a standard in the symbol.
INSTANTIATE_TEST_SUITE_P(
    Standards, Smart_Finish,
    ::testing::Values(
        Finish_Case{"JIS",
                    "pmi:jis_std_surfin_mrp_all_around",
                    1,
                    {"s0", "s1", "s4", "", "s2", "s5/s6s7", "s3"}},
        Finish_Case{
            "ANSI", "pmi:ansi_std_surfin_basic", 1, {"", "s0", "s4", "s1", "s2/s5", "", "s3"}},
        Finish_Case{"ISO",
                    "pmi:iso_std_surfin_mrr_with_ra",
                    2,
                    {"s0", "s1", "s5", "s2", "s3/s6", "s7", "s4"}},
        // No standard in the symbol: the builder's (NX's 2 is JIS).
        Finish_Case{
            "builder", "pmi_surfin_basic", 2, {"s0", "s1", "s4", "", "s2", "s5/s6s7", "s3"}}),
    [](const ::testing::TestParamInfo<Finish_Case>& info) { return std::string(info.param.name); });

// --- NX refusing a query on the way.

struct Failure_Case {
    const char* name;
    // One or more refusals, separated by semicolons; the preferences case needs two.
    const char* faults;
    // Whether an entity still comes out. Only the refused attribute data prevents it, since
    // without them there is no text; the other queries have a default to go on with.
    bool produced;
    std::string line; // in the log
    // Turns on the reader's debug messages; the text box case sets it before it looks for its
    // line.
    bool debug = false;
};
class Smart_Failure : public Smart_Instance, public ::testing::WithParamInterface<Failure_Case> {};

TEST_P(Smart_Failure, ReportedAndTheReadGoesOnWithTheDefault)
{
    const Failure_Case& c = GetParam();
    nx_reader_environment.debug = c.debug;
    const tag_t t = make(spec(2));
    // Armed after the instance is made, so the refusal meets the reader's calls and not those of
    // the setup.
    ASSERT_EQ(nx_inject_faults(c.faults), 0) << c.faults;
    const std::string log = read(t);
    EXPECT_TRUE(has(log, c.line)) << c.name << "\n" << log;
    EXPECT_EQ(counter_, c.produced ? kStart + 1 : kStart) << c.name;
    EXPECT_EQ(record() != nullptr, c.produced) << c.name;
}
// A refused display query is treated as a plain "no", hence the message that the tag is not a
// display instance. For the preferences both the object's query and the general one are refused,
// and the report expected is that of the general one, the last source left.
INSTANTIATE_TEST_SUITE_P(
    Queries, Smart_Failure,
    ::testing::Values(Failure_Case{"parents", "UF_SO_ask_parents=ifail:947002@1", true,
                                   "ERROR : calling UF_SO_ask_parents - "},
                      Failure_Case{"attribute data",
                                   "UF_PD_ask_product_attribue_data=ifail:947002@1", false,
                                   "ERROR : UF_PD_ask_product_attribue_data - "},
                      Failure_Case{"display instance",
                                   "UF_DRF_is_pmi_display_instance=ifail:947002@1", true,
                                   "is NOT a display instance\n"},
                      Failure_Case{"text box", "UF_DRF_ask_annotation_text_box=ifail:947002@1",
                                   true, "ERROR : calling UF_DRF_ask_annotation_text_box - ", true},
                      Failure_Case{"matrix values", "UF_CSYS_ask_matrix_values=ifail:947002@2",
                                   true, "Failure to read matrix values : ier = 947002\n"},
                      Failure_Case{"origin", "UF_DRF_ask_origin=ifail:947002@1", true,
                                   "ERROR : calling UF_DRF_ask_origin - "},
                      Failure_Case{"preferences",
                                   "UF_DRF_ask_object_preferences=ifail:947002@1;"
                                   "UF_DRF_ask_preferences=ifail:947002@1",
                                   true, "ERROR : calling UF_DRF_ask_preferences - "}),
    [](const ::testing::TestParamInfo<Failure_Case>& info) {
        // Spaces are not allowed in GoogleTest names, so "text box" becomes "text_box".
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(Smart_Instance, TheDisplayPartThatCannotBeChangedGivesNoProductDefinition)
{
    const tag_t t = make(spec(2));
    const tag_t other = new_part("other.prt");
    ASSERT_EQ(UF_PART_set_display_part(other), 0);
    // Armed only after the test's own call to the same function; before it, the refusal would be
    // used up there and not in the reader.
    ASSERT_EQ(nx_inject_faults("UF_PART_set_display_part=ifail:947002@1"), 0);
    const std::string log = read(t);
    EXPECT_TRUE(has(log, "ERROR : calling UF_PART_set_display_part - ")) << log;
    // The reader could not move to the instance's part, so its product definition is not found.
    // This ends like an instance without one: no entity, and the other part still displayed.
    EXPECT_TRUE(has(log, "Error 0 for pd from instance " + std::to_string(t) + "\n")) << log;
    expect_nothing(log);
    EXPECT_EQ(UF_PART_ask_display_part(), other);
}

TEST_F(Smart_Instance, ValuesOfEveryTypeAndTheRecordsTextsAreLogged)
{
    Nx_Smart_Instance_Spec s = spec(1);
    // One attribute with four values of different types. The first is an integer, which decides
    // the note reader checked at the end of the test.
    s.attributes = {{1,
                     "Mixed",
                     "M",
                     {{UF_PD_VALUE_INTEGER, "I", 42, 0, ""},
                      {UF_PD_VALUE_NUMBER, "N", 0, 2.5, ""},
                      {UF_PD_VALUE_URL_NOTE, "U", 0, 0, "http://x"},
                      {UF_PD_VALUE_LIST, "L", 0, 0, "a,b"}},
                     {}}};
    s.record.texts = {{"Title A", {"one", "two"}}};
    const std::string log = read(make(s));
    ASSERT_NE(record(), nullptr) << log;
    // As many texts as there are values, although the list value is logged as an unrecognised
    // type.
    EXPECT_EQ(record()->ntext, 4);
    for (const char* line :
         {"INFO :      int value = 42\n", "INFO :      num value = 2.500000\n",
          "INFO :      value = 'http://x'\n", "INFO :      unrecognised attr value type 3\n",
          "INFO : PD Text Title = 'Title A'\n", "PD Text String : 'one'\n",
          "PD Text String : 'two'\n"})
        EXPECT_TRUE(has(log, line)) << line << log;
    // The note reader by the first value's type: a fault in the builders' style names it.
    ASSERT_EQ(nx_inject_faults("NXOpen::Annotations::PmiBagBuilder::Style=ifail:947002@1"), 0);
    // The second read goes to the next slot; the first keeps its record, and both are freed in
    // TearDown.
    counter_ = kStart + 1;
    const tag_t t = make(s);
    const std::string out = quillon_test::stdout_of([&] { read(t); });
    EXPECT_TRUE(has(out, "ERROR : Exception thown in 'get_pmi_integer_note_data' for tag " +
                             std::to_string(t) + " "))
        << out;
}

TEST_F(Smart_Instance, WithoutAnAttributeRecordValueDataStillGiveTheirText)
{
    Nx_Smart_Instance_Spec s = spec(2);
    s.has_record = false;
    // The values are empty and only titled value data are given. They are enough for a text, so
    // this attribute does not count as one without values.
    s.attributes = {{PD_KIND_LOCATOR_DESIGNATOR, "Locator", "L", {}, {{"T", {"A"}}, {"T", {"1"}}}}};
    const std::string log = read(make(s));
    ASSERT_NE(record(), nullptr) << log;
    // Without a record the kind is plain text, even though the attribute's own type is that of a
    // locator.
    EXPECT_EQ(record()->dim_type, DIM2_TEXT);
    EXPECT_EQ(record()->ntext, 1) << log;
}

TEST_F(Smart_Instance, ValueDataBecomeTheLinesOfTheirKindAndANoticeKeepsItsSideText)
{
    Nx_Smart_Instance_Spec s = spec(PD_KIND_PART_IDENTIFICATION);
    s.has_record = false;
    // Four entries give one line: the number, the revision in brackets, then the two remaining
    // texts with a comma between them, "123 (B) Bracket, Left".
    s.attributes = {{PD_KIND_PART_IDENTIFICATION,
                     "Part",
                     "P",
                     {},
                     {{"No", {"123"}}, {"Rev", {"B"}}, {"", {"Bracket"}}, {"", {"Left"}}}},
                    {PD_KIND_EXPORT_CONTROL, "Export", "E", {}, {{"", {"EAR99"}}, {"", {"Note"}}}}};
    const std::string log = read(make(s));
    ASSERT_NE(record(), nullptr) << log;
    ASSERT_EQ(record()->ntext, 2) << log;
    // Collects all subtexts of text k as separate strings, so a value laid on a line of its own by
    // mistake would change the vector's length as well as its contents.
    auto lines = [&](int k) {
        std::vector<std::string> out;
        const Gco_char_block2* b = record()->text[k];
        for (int i = 0; i < b->nstxt; ++i) {
            std::string line;
            for (int j = 0; j < b->stxt[i]->string->nchars; ++j)
                line += static_cast<char>(b->stxt[i]->string->gco_chars[j]);
            out.push_back(line);
        }
        return out;
    };
    EXPECT_EQ(lines(0), std::vector<std::string>{"123 (B) Bracket, Left"}) << log;
    // Only the first entry of the export notice is a line of the text. The second, "Note", is its
    // side text and has to be absent here.
    EXPECT_EQ(lines(1), std::vector<std::string>{"EAR99"}) << log;
    // The notice's side text is the input part's attribute.
    const GCO_Attributes* list = slots_[0].attributes;
    ASSERT_NE(list, nullptr) << log;
    ASSERT_EQ(list->count, 1);
    EXPECT_EQ(list->rows[0].code, PD_NOTICE_ATTR_CODE);
    ASSERT_EQ(list->rows[0].nvalues, 1);
    // The stored side text begins with a line break, which is part of the value.
    EXPECT_STREQ(list->rows[0].values[0].t, "\nNote");
}

// --- Datums.

TEST_F(Smart_Instance, FacesAndEdgesBecomeDatumsUnlessTheBodyIsPreferred)
{
    const tag_t body = solid_block();
    // The lambda is called at once and hands its list to list_items, which also deletes it, so no
    // list outlives this statement.
    const std::vector<tag_t> faces = list_items([&] {
        uf_list_p_t l = nullptr;
        EXPECT_EQ(UF_MODL_ask_body_faces(body, &l), 0);
        return l;
    }());
    const std::vector<tag_t> edges = list_items([&] {
        uf_list_p_t l = nullptr;
        EXPECT_EQ(UF_MODL_ask_body_edges(body, &l), 0);
        return l;
    }());
    ASSERT_FALSE(faces.empty());
    ASSERT_FALSE(edges.empty());
    // A line is neither a face nor an edge. Placed between the two, it shows that an unsuitable
    // reference is passed over and the ones after it are still taken.
    const tag_t other = line(0, 0, 0, 1, 0, 0);
    Nx_Smart_Instance_Spec s = spec(2);
    s.geometry_references = {faces[0], other, edges[0]};
    const tag_t t = make(s);
    read(t);
    ASSERT_NE(record(), nullptr);
    const GCO_Dimension2* d = record();
    // Three references give two datums, numbered without a gap and in the order of the references.
    ASSERT_EQ(d->ndatum, 2);
    EXPECT_EQ(d->datum[0]->he_id, static_cast<int32_t>(faces[0]));
    EXPECT_EQ(d->datum[0]->type, DATUM_FACE);
    EXPECT_EQ(d->datum[1]->he_id, static_cast<int32_t>(edges[0]));
    EXPECT_EQ(d->datum[1]->type, DATUM_EDGE);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(d->datum[k]->dim_point, 0);
        // Each datum carries the picture number of its record, so the two have to be set together.
        EXPECT_EQ(d->datum[k]->picture, d->picture_number);
    }
    // Having datums is what this record is marked associative for.
    EXPECT_EQ(d->associative, 'y');

    // With the body preferred, none.
    addin_options.view.pmi_assoc_body_prefer = 1;
    // A new instance with the same references, so the option is the only thing that differs from
    // the first read.
    const tag_t t2 = make(s);
    EXPECT_EQ(RD_smart_model_instance_UG(t2, 0, slots_, &counter_, kLayer, 1), 0);
    ASSERT_EQ(counter_, kStart + 2);
    // The note itself is still produced; the option takes away only its face and edge datums.
    EXPECT_EQ(static_cast<GCO_Dimension2*>(slots_[kStart + 1].entity)->ndatum, 0);
}

// --- Text box, orient and origin.

TEST_F(Smart_Instance, TextOrientIsThePlaneAndItsOriginThePlaneOrigin)
{
    Nx_Smart_Instance_Spec s = spec(2);
    const double turned[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1}; // X along model y
    std::copy_n(turned, 9, s.matrix);
    const tag_t t = make(s);
    // Taken with the same matrix that the instance has, so both boxes are in the turned plane and
    // can be compared directly.
    const std::vector<double> box = nx_box(t, turned);
    const std::string log = read(t);
    ASSERT_NE(record(), nullptr) << log;
    // In the check below orient.m[0][1] is turned[3], which is -1, and orient.m[1][0] is
    // turned[1], which is 1. Copied without the transpose, the two signs would change places and
    // the text would turn the other way.
    const Gco_char_block2* f = record()->text[0];
    // orient holds the plane's axes as columns: the transpose of the rows NX gives.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_DOUBLE_EQ(f->orient.m[i][j], turned[3 * j + i]);
    // M (10, 20, 0) = (20, -10, 0).
    EXPECT_DOUBLE_EQ(f->origin.x, 20);
    EXPECT_DOUBLE_EQ(f->origin.y, -10);
    EXPECT_DOUBLE_EQ(f->origin.z, 0);
    // The extents are in plane coordinates like the origin, and not in model coordinates.
    const std::vector<double> e = extents();
    ASSERT_EQ(e.size(), 8u) << log;
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(e[k], box[k], 1e-9) << k;
}

TEST_F(Smart_Instance, ABalloonsTextMovesIntoItsBox)
{
    const tag_t t = make(spec(12));
    double length = 0, height = 0;
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    nx_box(t, identity, &length, &height);
    // With a length or height of zero the shift below would be zero as well, and the test would
    // pass without the text having moved.
    ASSERT_GT(length, 0);
    ASSERT_GT(height, 0);
    read(t);
    ASSERT_NE(record(), nullptr);
    // The text goes 15 percent of the length to the right and 15 percent of the height down from
    // the top left at (10, 20). A box 10 long and 4 high would give (11.5, 19.4).
    EXPECT_DOUBLE_EQ(record()->text[0]->origin.x, 10 + 0.15 * length);
    EXPECT_DOUBLE_EQ(record()->text[0]->origin.y, 20 - 0.15 * height);
}

TEST_F(Smart_Instance, WithoutLinesNoTextBoxAndNoAttributes)
{
    Nx_Smart_Instance_Spec s = spec(12);
    // No shown line, so NX has no box to give. The reader then writes no extents, and as that was
    // the only attribute due, the list stays null.
    s.lines.clear();
    read(make(s));
    ASSERT_NE(record(), nullptr);
    EXPECT_EQ(slots_[kStart].attributes, nullptr);
    // A balloon without a box keeps its origin.
    EXPECT_DOUBLE_EQ(record()->text[0]->origin.x, 10);
    EXPECT_DOUBLE_EQ(record()->text[0]->origin.y, 20);
}

TEST_F(Smart_Instance, ASurfaceFinishBoxTurnsWithTheSymbolAboutItsTopLeft)
{
    Nx_Smart_Instance_Spec s = spec(9, "pmi:iso_std_surfin_mrr_with_ra");
    s.subtype = 1;
    const tag_t t = make(s);
    // The angle belongs to the symbol and not to the instance's matrix, so nx_box still returns
    // the unturned box.
    ASSERT_EQ(nx_set_surface_finish(t, 90.0, 1), 0);
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double length = 0, height = 0;
    const std::vector<double> box = nx_box(t, identity, &length, &height);
    read(t);
    const std::vector<double> e = extents();
    ASSERT_EQ(e.size(), 8u);
    // The top left corner is the fixed point of the turn. The bottom left lies one height below
    // it, and a quarter turn carries that offset (0, -height) to (height, 0).
    const double tl_x = box[4], tl_y = box[5];
    // Turned a quarter: the height now runs along +x, the length along +y.
    const double want[8] = {tl_x + height, tl_y, tl_x + height, tl_y + length,
                            tl_x,          tl_y, tl_x,          tl_y + length};
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(e[k], want[k], 1e-6) << k;
}

TEST_F(Smart_Instance, ADisplayInstanceTurnsToTheFirstViewThatDisagrees)
{
    addin_options.view.orient_pmi_in_view = 1;
    // Half a turn about y: x and z change sign and y stays, so the view looks at the plane from
    // behind.
    const double flipped[9] = {-1, 0, 0, 0, 1, 0, 0, 0, -1};
    Nx_Model_View_Spec v;
    v.name = "BACK";
    v.matrix = flipped;
    tag_t view = NULL_TAG;
    ASSERT_EQ(nx_create_model_view(&v, &view), 0);
    Nx_Smart_Instance_Spec s = spec(2);
    s.display_instance = true;
    const tag_t t = make(s);
    ASSERT_EQ(nx_set_annotation_views(t, {view}), 0);
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // Asked for before the read, because the reader changes the annotation's matrix in NX and the
    // box has to be the one of the old orientation.
    const std::vector<double> box = nx_box(t, identity);
    const std::string log = read(t);
    ASSERT_NE(record(), nullptr) << log;
    EXPECT_TRUE(has(log, "INFO : Dim (Tag " + std::to_string(t) + ") re-oriented\n")) << log;
    // The annotation keeps the view's orientation in NX, and its text takes it.
    tag_t m = NULL_TAG;
    double now[9] = {};
    // Looks in NX itself: turning the record alone would leave the annotation and its text in
    // different planes.
    ASSERT_EQ(UF_CSYS_ask_matrix_of_object(t, &m), 0);
    ASSERT_EQ(UF_CSYS_ask_matrix_values(m, now), 0);
    for (int k = 0; k < 9; ++k) EXPECT_NEAR(now[k], flipped[k], 1e-12) << k;
    const Gco_char_block2* f = record()->text[0];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(f->orient.m[i][j], flipped[3 * j + i], 1e-12);
    // The corners carried into the view's plane mirror x; left and right then change places.
    const std::vector<double> e = extents();
    ASSERT_EQ(e.size(), 8u);
    // Each x is negated. A box from x 10 to 30 becomes -10 to -30, so its old right side is the
    // new left; that is why the wanted bottom left takes box[2] and the bottom right box[0]. The y
    // values are unchanged, so top and bottom stay.
    const double want[8] = {-box[2], box[3], -box[0], box[1], -box[6], box[7], -box[4], box[5]};
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(e[k], want[k], 1e-9) << k;
    EXPECT_LT(e[0], e[2]);
    EXPECT_LT(e[1], e[5]);
    // The log has to say that the corners were put in order, which happens here because the
    // mirrored left lay to the right.
    EXPECT_TRUE(has(log, " Dim_extents (flipped)\n")) << log;
}

TEST_F(Smart_Instance, SeveralViewsTurnToTheFirstAndAFailedTurnKeepsTheBox)
{
    addin_options.view.orient_pmi_in_view = 1;
    nx_reader_environment.debug = true;
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double flipped[9] = {-1, 0, 0, 0, 1, 0, 0, 0, -1};
    tag_t views[2] = {};
    for (int k = 0; k < 2; ++k) {
        Nx_Model_View_Spec v;
        v.name = k == 0 ? "BACK" : "TOP2";
        // The first view disagrees with the annotation and the second agrees, so a turn can only
        // come from taking the first.
        v.matrix = k == 0 ? flipped : identity;
        ASSERT_EQ(nx_create_model_view(&v, &views[k]), 0);
    }
    Nx_Smart_Instance_Spec s = spec(2);
    s.display_instance = true;
    const tag_t t = make(s);
    ASSERT_EQ(nx_set_annotation_views(t, {views[0], views[1]}), 0);
    std::string log = read(t);
    EXPECT_TRUE(has(log, "INFO : Annot matrix rot angle = 0.000000\n")) << log;
    // More than one view is reported but does not stop the turn, which is still made to the first
    // of them.
    EXPECT_TRUE(has(log, "        but PMI is displayed in 2 views [NOT YET FULLY SUPPORTED]\n"))
        << log;
    EXPECT_TRUE(has(log, "INFO : Dim (Tag " + std::to_string(t) + ") re-oriented\n")) << log;

    // NX refusing the new matrix: nothing turned, the box as NX laid it out.
    const tag_t u = make(s);
    ASSERT_EQ(nx_set_annotation_views(u, {views[0]}), 0);
    const std::vector<double> box = nx_box(u, identity);
    // The new matrix is refused in NX, so the corners must not be carried into the view either;
    // otherwise the box and the annotation would disagree.
    ASSERT_EQ(nx_inject_faults("UF_CSYS_edit_matrix_of_object=ifail:947002@1"), 0);
    log = read(u);
    EXPECT_TRUE(has(log, "ERROR : UF_CSYS_edit_matrix_of_object - ")) << log;
    EXPECT_FALSE(has(log, "re-oriented")) << log;
    ASSERT_EQ(counter_, kStart + 2);
    double v[8] = {};
    // The second record sits one slot further on, so extents(), which looks at kStart, cannot be
    // used here.
    ASSERT_EQ(get_dim_extents_attribute(slots_[kStart + 1].attributes, v), 1);
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(v[k], box[k], 1e-9) << k;
}

TEST_F(Smart_Instance, DimensionDiagnosticsDumpTheRecord)
{
    // The option only adds a dump of the finished record to the messages; the entity is produced
    // as usual.
    addin_options.run.rddim_diags = 1;
    const std::string log = read(make(spec(12)));
    ASSERT_NE(record(), nullptr);
    EXPECT_TRUE(has(log, "----------- ZID DIMENSION2 OBJECT STRUCTURE ----------\n")) << log;
}

TEST_F(Smart_Instance, AViewThatAgreesOrANonDisplayInstanceIsNotTurned)
{
    addin_options.view.orient_pmi_in_view = 1;
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double flipped[9] = {-1, 0, 0, 0, 1, 0, 0, 0, -1};
    // Each round lacks one of the two conditions for a turn. The first is a display instance whose
    // view agrees, the second has a flipped view but is not a display instance.
    for (bool agrees : {true, false}) {
        Nx_Model_View_Spec v;
        v.name = agrees ? "TOP2" : "BACK2";
        v.matrix = agrees ? identity : flipped;
        tag_t view = NULL_TAG;
        ASSERT_EQ(nx_create_model_view(&v, &view), 0);
        Nx_Smart_Instance_Spec s = spec(2);
        s.display_instance = agrees; // the flipped view's instance displays no PMI
        const tag_t t = make(s);
        ASSERT_EQ(nx_set_annotation_views(t, {view}), 0);
        const std::string log = read(t);
        EXPECT_FALSE(has(log, "re-oriented")) << log;
        tag_t m = NULL_TAG;
        double now[9] = {};
        ASSERT_EQ(UF_CSYS_ask_matrix_of_object(t, &m), 0);
        ASSERT_EQ(UF_CSYS_ask_matrix_values(m, now), 0);
        // Exact comparison: with no turn, the identity that the instance was made with must be
        // kept to the last digit.
        for (int k = 0; k < 9; ++k) EXPECT_DOUBLE_EQ(now[k], identity[k]) << k;
    }
    // Both notes are still read; leaving out the turn does not cost the entity.
    EXPECT_EQ(counter_, kStart + 2);
}

// --- Leaders.

// The leader's line that ends at the text (its second point), in plane coordinates.
const GCO_Dim2_Graphics* leader_line(const GCO_Dimension2* d)
{
    // Gives the first graphic that has the leader's role, or null when the record has none, which
    // the test without a leader point relies on.
    for (int k = 0; k < d->ngraphics; ++k)
        if (d->graphics[k]->type == DIM2_ROLE_LEADER) return d->graphics[k];
    return nullptr;
}

class Smart_Leader : public Smart_Instance {
protected:
    void SetUp() override
    {
        // The base class sets the text sizes first; the general preferences are then read again
        // and written back with only the stub changed.
        Smart_Instance::SetUp();
        // No stub: the leader ends on the box's edge.
        int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
        double mpr[NX_DRF_REAL_PREFERENCES] = {};
        char r[NX_DRF_SYMBOL_BUFSIZE] = {}, d[NX_DRF_SYMBOL_BUFSIZE] = {};
        ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, r, d), 0);
        mpr[DRF_R_STUB_SIZE] = 0;
        ASSERT_EQ(UF_DRF_set_preferences(mpi, mpr, r, d), 0);
    }
    // The leader side preference of the instance.
    static void side(tag_t t, int value)
    {
        int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
        double mpr[NX_DRF_REAL_PREFERENCES] = {};
        char r[NX_DRF_SYMBOL_BUFSIZE] = {}, d[NX_DRF_SYMBOL_BUFSIZE] = {};
        ASSERT_EQ(UF_DRF_ask_object_preferences(t, mpi, mpr, r, d), 0);
        // 1 puts the leader on the left and 2 on the right. The object's preferences are read
        // first and written back whole, so nothing but the side changes.
        mpi[DRF_I_LEADER_ORIENTATION] = value;
        ASSERT_EQ(UF_DRF_set_object_preferences(t, mpi, mpr, r, d), 0);
    }
};

struct Side_Case {
    const char* name;
    int preference;    // 0: the object's preferences cannot be read
    double point_x;    // the leader point's x
    bool ends_on_left; // the leader ends on the box's left edge
};
class Smart_Leader_Side : public Smart_Leader, public ::testing::WithParamInterface<Side_Case> {};

TEST_P(Smart_Leader_Side, FromThePreferenceOrFromThePointsSide)
{
    const Side_Case& c = GetParam();
    const tag_t t = make(spec(2));
    // At y 21, which need not be the box's middle: the end expected below depends on the box
    // alone.
    leader_at(t, c.point_x, 21, 0);
    if (c.preference != 0) side(t, c.preference);
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const std::vector<double> box = nx_box(t, identity);
    // Armed last, because side() uses the same query. The reader then cannot learn a side and has
    // to take it from the point.
    if (c.preference == 0) {
        ASSERT_EQ(nx_inject_faults("UF_DRF_ask_object_preferences=ifail:947002@1+"), 0);
    }
    const std::string log = read(t);
    ASSERT_NE(record(), nullptr) << log;
    EXPECT_TRUE(has(log, "INFO : No leaders created using OPENPP, using old method\n")) << log;
    const GCO_Dim2_Graphics* g = leader_line(record());
    ASSERT_NE(g, nullptr) << log;
    EXPECT_NEAR(g->dim_graphics.dim_line.start.x, c.point_x, 1e-9);
    // box[4] is the x of the top left corner and box[6] that of the top right, so the leader stops
    // on the edge itself, with no stub between.
    EXPECT_NEAR(g->dim_graphics.dim_line.end.x, c.ends_on_left ? box[4] : box[6], 1e-9) << c.name;
    // Whatever the height of the point, the leader meets the edge halfway between bottom and top.
    EXPECT_NEAR(g->dim_graphics.dim_line.end.y, (box[1] + box[5]) / 2, 1e-9) << c.name;
}
// The first two cases set the preference against the point: left with a point at x 100, right with
// one at -100. The preference has to win in both. In the last two it cannot be read, so the leader
// ends on the side where the point lies.
INSTANTIATE_TEST_SUITE_P(Sides, Smart_Leader_Side,
                         ::testing::Values(Side_Case{"left preference", 1, 100, true},
                                           Side_Case{"right preference", 2, -100, false},
                                           Side_Case{"point right", 0, 100, false},
                                           Side_Case{"point left", 0, -100, true}));

TEST_F(Smart_Leader, WithoutATextBoxTheLeaderGoesToTheTextOrigin)
{
    Nx_Smart_Instance_Spec s = spec(2);
    // No box means no edge to end on, so the text's origin (10, 20) becomes the leader's end.
    s.lines.clear();
    const tag_t t = make(s);
    leader_at(t, 50, 60, 0);
    read(t);
    ASSERT_NE(record(), nullptr);
    const GCO_Dim2_Graphics* g = leader_line(record());
    ASSERT_NE(g, nullptr);
    EXPECT_NEAR(g->dim_graphics.dim_line.start.x, 50, 1e-9);
    EXPECT_NEAR(g->dim_graphics.dim_line.start.y, 60, 1e-9);
    EXPECT_NEAR(g->dim_graphics.dim_line.end.x, 10, 1e-9);
    EXPECT_NEAR(g->dim_graphics.dim_line.end.y, 20, 1e-9);
}

TEST_F(Smart_Leader, NoLeaderPointNoLeader)
{
    const std::string log = read(make(spec(2)));
    ASSERT_NE(record(), nullptr);
    EXPECT_EQ(leader_line(record()), nullptr);
    // The message about the old method is tied to a leader point being there; without one, the
    // fallback is not even tried.
    EXPECT_FALSE(has(log, "using old method")) << log;
}

// --- The entity completed, or nothing.

TEST_F(Smart_Instance, AnnotationDataNxRefusesLeavesTheSlotEmpty)
{
    const tag_t t = make(spec(2));
    leader_at(t, 50, 60, 0);
    // This refusal comes after the instance and its product definition were found, so the reader
    // already holds something that it has to give up again.
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_ann_data=ifail:947002@1"), 0);
    // A mark to show that the slot's identity is written only for a completed entity; the -1 has
    // to be there after the refused read.
    slots_[kStart].he_id = -1;
    const std::string log = read(t);
    EXPECT_TRUE(has(log, "ERROR : calling UF_DRF_ask_ann_data - ")) << log;
    expect_nothing(log); // the text box attribute it had gone with it
    EXPECT_EQ(slots_[kStart].he_id, -1);
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
}

TEST_F(Smart_Instance, PmiAttributesAddTheTestTextAndThePolyline)
{
    addin_options.view.pmi_attr = 1;
    read(make(spec(2)));
    ASSERT_NE(record(), nullptr);
    char* text = nullptr;
    // This getter returns 0 on success, while the one for the polyline below returns 1 when it has
    // found the attributes.
    ASSERT_EQ(get_pmi_polyline_unicode_attribute(slots_, kStart, &text), 0);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "Smart Dim - Test only");
    // The text handed out belongs to the caller and is released with the store's own free.
    gco_free(text);
    double length = -1, centre[3] = {};
    EXPECT_EQ(get_pmi_polyline_attributes(slots_, kStart, &length, centre), 1);

    addin_options.view.pmi_attr = 0;
    // The second note goes to the next slot, so the attributes of the first cannot be taken for
    // its own.
    counter_ = kStart + 1;
    const tag_t t = make(spec(2));
    EXPECT_EQ(RD_smart_model_instance_UG(t, 0, slots_, &counter_, kLayer, 1), 0);
    char* none = nullptr;
    EXPECT_NE(get_pmi_polyline_unicode_attribute(slots_, kStart + 1, &none), 0);
    EXPECT_EQ(none, nullptr);
}

TEST_F(Smart_Instance, TheDisplayPartIsGivenBackOnEveryWayOut)
{
    // Both instances are made while the fixture's part is displayed, so each read below starts
    // from a display part that is not theirs.
    const tag_t t = make(spec(2));
    const tag_t t_bad = make(spec(2));
    const tag_t other = new_part("other.prt");
    for (bool fail : {false, true}) {
        // Set again in each round, and before the fault is armed, so a part left wrong by the
        // first round cannot affect the second.
        ASSERT_EQ(UF_PART_set_display_part(other), 0);
        if (fail) {
            ASSERT_EQ(nx_inject_faults("UF_DRF_ask_ann_data=ifail:947002@1"), 0);
        }
        // The first round reads into slot 1 and advances to 2. The second starts at 2, fails and
        // stays there, so one expected value, kStart + 1, serves both.
        counter_ = kStart + (fail ? 1 : 0);
        const std::string log = read(fail ? t_bad : t);
        EXPECT_EQ(UF_PART_ask_display_part(), other) << log;
        // The product definition was found in its own part.
        EXPECT_EQ(counter_, kStart + 1) << log;
    }
    ASSERT_NE(record(), nullptr);
    // The failed round must not leave a record in its slot, although the display part was given
    // back as in the good one.
    EXPECT_EQ(slots_[kStart + 1].entity, nullptr);
}

TEST_F(Smart_Instance, TheNoteReaderLaysItsLetteringOnTheRecord)
{
    const tag_t t = make(spec(2));
    Nx_Builder_Bag bag;
    bag.kind = NX_BUILDER_BAG_NOTE;
    // Half of 255 is 127.5, cut to 127 in each channel: 127 x (1 + 256 + 65536) = 8355711, the
    // colour expected in the log and on the text.
    bag.text_colour[0] = bag.text_colour[1] = bag.text_colour[2] = 0.5;
    // Differs from the 3.5 set in the preferences, so a height of 5 on the record can only have
    // come from the builder.
    bag.text_size = 5;
    ASSERT_EQ(nx_set_builder_bag(t, bag), 0);
    // Emptied just before the read, so that the calls found in it are the reader's and not those
    // of the setup.
    nx_journal_clear();
    const std::string log = read(t);
    ASSERT_NE(record(), nullptr);
    EXPECT_TRUE(has(log, "INFO : RGB text colour (0.500000 0.500000 0.500000), gco_colour = "
                         "8355711)\n"))
        << log;
    const Gco_char_block2* main = record()->text[0];
    ASSERT_GT(main->nstxt, 0);
    EXPECT_EQ(main->stxt[0]->params.colour, 8355711);
    EXPECT_DOUBLE_EQ(main->stxt[0]->params.height, 5);
    const std::string journal = nx_journal_text();
    EXPECT_TRUE(has(journal, "NXOpen::Annotations::PmiAttributeCollection::CreatePmiStringBuilder"))
        << journal;
    EXPECT_TRUE(has(journal, "NXOpen::Builder::Destroy"));
    // The builder is opened only to read from it. It has to be destroyed without a commit, as a
    // commit would write to the part being read.
    EXPECT_FALSE(has(journal, "NXOpen::Builder::Commit"));
    EXPECT_EQ(run_status.read_status, RUN_STATUS_OK);
}

// --- Through the entity cycle.

struct Cycle_Case {
    const char* name;
    int mode;
    bool stroke_pmi, top_part, assy_pmi;
    // Whether the instance becomes an entity; otherwise its tag has to be in the list of unread
    // PMI.
    bool read;
};
class Smart_Cycle : public Smart_Instance, public ::testing::WithParamInterface<Cycle_Case> {};

TEST_P(Smart_Cycle, TheCycleReadsTheInstanceInTheModesThatAskForIt)
{
    const Cycle_Case& c = GetParam();
    const tag_t t = make(spec(2));
    Nx_Entity_Read read;
    read.settings.pmi_mode = c.mode;
    read.settings.stroke_pmi = c.stroke_pmi;
    read.settings.read_assy_pmi = c.assy_pmi;
    read.capacity = kSlots;
    // The cycle is given the fixture's own slots and counter, so its results can be checked, and
    // are freed, like those of a direct read.
    read.slots = slots_;
    read.counter = &counter_;
    read.top_part = c.top_part;
    read.first_id = kStart;
    Nx_Entity_Object o;
    o.tag = t;
    o.type = UF_smart_object_type;
    o.layer = kLayer;
    o.take_it = 1;
    // Goes in through the cycle's PMI route and not straight to the instance reader, because the
    // choice by mode and part is made there.
    const std::string log = messages([&] { read_pmi_route_ug(&read, &o); });
    EXPECT_EQ(counter_, c.read ? kStart + 1 : kStart) << c.name << log;
    EXPECT_EQ(slots_[kStart].entity != nullptr, c.read) << c.name;
    if (c.read) {
        ASSERT_NE(slots_[kStart].header, nullptr);
        EXPECT_EQ(slots_[kStart].header->layer_number, kLayer);
        // An instance ends up in one place only: read and not listed, or listed once by its tag
        // and not read.
        EXPECT_EQ(read.num_unread_pmi, 0);
    } else {
        ASSERT_EQ(read.num_unread_pmi, 1) << c.name;
        EXPECT_EQ(read.unread_pmi[0], static_cast<int>(t));
    }
    // The list is the caller's to release; where nothing was listed, free accepts a null pointer.
    std::free(read.unread_pmi);
}
// With no mode nothing is read, even with all the flags set. Rendered mode needs stroking as well,
// while semantic mode does without it in the top part. A part other than the top one is read in
// the last case, where assembly PMI is asked for, and not in the case before it, where it is not.
INSTANTIATE_TEST_SUITE_P(
    Modes, Smart_Cycle,
    ::testing::Values(Cycle_Case{"none", PMI_READ_NONE, true, true, true, false},
                      Cycle_Case{"rendered", PMI_READ_RENDERED, false, true, true, false},
                      Cycle_Case{"rendered stroked", PMI_READ_RENDERED, true, true, false, true},
                      Cycle_Case{"semantic", PMI_READ_SEMANTIC, false, true, false, true},
                      Cycle_Case{"other part", PMI_READ_SEMANTIC, false, false, false, false},
                      Cycle_Case{"other part, assembly PMI", PMI_READ_LINKED, false, false, true,
                                 true}));

} // namespace
