// A datum feature symbol's extension line from the first of its NX line components: at least
// three of them, the first with length in the annotation's plane (the model points through the
// transpose of the text's orient), an extension line in the first sub-text's colour; nothing for
// fewer components, a first one without plane length, another annotation or a record without
// text; once per call; NX's exceptions reach the caller.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/pmi/leaders/text_box_graphics.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_gdt.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_notes.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

using Line = std::array<double, 6>;
// Set only on the sub-text, so a graphics entry that carries it must have taken its colour from
// there.
constexpr int kColour = 0x336699;

// Each test starts with a dimension record in slot 0 that holds one text with one sub-text. The
// tests attach line components to an annotation, call read() and look at what was added to the
// record's graphics.
class Datum_Feature_Line : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        new_part("datum_line.prt");
        const Nx_Test_Block block = make_test_block();
        ASSERT_FALSE(block.faces.empty());
        face_ = block.faces[0];
        // The entity stays null until the record is complete. SetUp puts it in as its last step.
        slots_[0] = GCO_Data{1, 0, nullptr, nullptr, nullptr, nullptr};
        record_ = create_dimension2(0);
        ASSERT_NE(record_, nullptr);
        record_->dim_type = DIM2_DATUM_FEATURE;
        Gco_char_block2* text = create_dim2_text(0);
        GCO_Dim2_Subtext* sub = create_dim2_subtext(0);
        ASSERT_TRUE(text != nullptr && sub != nullptr);
        sub->params.colour = kColour;
        // The plane turned a quarter about z: model (x, y, z) is plane (y, -x).
        text->orient.m[0][1] = -1, text->orient.m[1][0] = 1, text->orient.m[2][2] = 1;
        text->nstxt = 1;
        // The record takes over the text and sub-text through these one-element arrays, and
        // TearDown releases only the record.
        text->stxt = static_cast<GCO_Dim2_Subtext**>(gco_calloc(1, sizeof(GCO_Dim2_Subtext*)));
        text->stxt[0] = sub;
        record_->ntext = 1;
        record_->text = static_cast<Gco_char_block2**>(gco_calloc(1, sizeof(Gco_char_block2*)));
        record_->text[0] = text;
        slots_[0].entity = record_;
    }
    void TearDown() override
    {
        // Cleared first so that the slot does not point at a freed record.
        slots_[0].entity = nullptr;
        free_dimension2(&record_);
        Nx_Test::TearDown();
    }

    // A datum feature symbol: a datum identifier's display instance on the block's face.
    tag_t datum_symbol()
    {
        UF_GDT_feature_s f;
        EXPECT_EQ(UF_GDT_init(UF_GDT_FEATURE_KIND, &f), 0);
        f.face_count = 1;
        f.faces = &face_;
        f.feature_type = UF_GDT_PLANE_FEATURE;
        UF_GDT_datum_s d;
        EXPECT_EQ(UF_GDT_init(UF_GDT_DATUM_KIND, &d), 0);
        // A named string gives the non-const buffer that the label needs and lives until the
        // create calls are done.
        std::string label = "A";
        d.label = label.data();
        tag_t datum = NULL_TAG, instance = NULL_TAG;
        EXPECT_EQ(UF_GDT_create_datum_identifier(&f, &d, &datum), 0);
        // The instance call takes origin before at, the reverse of the order here.
        const double at[3] = {1, 1, 10}, origin[3] = {1, -5, 10};
        EXPECT_EQ(UF_GDT_create_instance(UF_GDT_DATUM_INSTANCE, datum, NULL_TAG, face_, origin, at,
                                         &instance),
                  0);
        return instance;
    }
    tag_t note()
    {
        char line[] = "NOTE";
        char* lines[1] = {line};
        const double at[3] = {0, 0, 0};
        tag_t n = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_note(1, lines, at, NX_NOTE_ORIENTATION_HORIZONTAL, &n), 0);
        return n;
    }
    // A failed ASSERT leaves only this helper; the calling test carries on.
    void give_lines(tag_t annotation, const std::vector<Line>& lines, int kind)
    {
        Nx_Builder_Bag bag;
        bag.kind = kind;
        bag.line_components = lines;
        ASSERT_EQ(nx_set_builder_bag(annotation, bag), 0);
    }
    // The id counter starts at 0 on every call, so repeated reads share nothing but the record in
    // slot 0.
    int read(tag_t tag)
    {
        int cur_id = 0;
        return get_annotation_line_component_data(tag, 0, slots_, &cur_id);
    }
    // Exact comparison of doubles works because the inputs are small whole numbers and the plane's
    // axes hold only 0, 1 and -1. The bound is asserted before the entry is dereferenced.
    void expect_extension_line(int i, Vec2 s, Vec2 e)
    {
        SCOPED_TRACE("entry " + std::to_string(i));
        ASSERT_LT(i, record_->ngraphics);
        const GCO_Dim2_Graphics& g = *record_->graphics[i];
        EXPECT_EQ(g.type, DIM2_ROLE_EXTENSION);
        EXPECT_EQ(g.sub_type, DIM2_GEOM_LINE);
        EXPECT_EQ(g.dim_graphics.dim_line.start.x, s.x);
        EXPECT_EQ(g.dim_graphics.dim_line.start.y, s.y);
        EXPECT_EQ(g.dim_graphics.dim_line.end.x, e.x);
        EXPECT_EQ(g.dim_graphics.dim_line.end.y, e.y);
        EXPECT_EQ(g.visible, 'y');
        EXPECT_EQ(g.colour, kColour);
        EXPECT_EQ(g.line_font, 1);
        EXPECT_EQ(g.line_density, 1);
        EXPECT_EQ(g.line_width, -1.0);
        EXPECT_EQ(g.nsymbols, 0);
    }

    tag_t face_ = NULL_TAG;
    GCO_Data slots_[1];
    // Owned by the fixture; the entity in slot 0 is a second pointer to the same record.
    GCO_Dimension2* record_ = nullptr;
};

// Through the transpose, (1, 2, 3) gives x = 2 and y = -1. The untransposed matrix would give (-2,
// 1), so a mix-up of the two fails the test.
const Line kFirst = {1, 2, 3, 4, 6, 3}; // plane (2, -1) to (6, -4)
// Its plane points are (9, -9) and (8, -8), so an entry built from the wrong component shows up at
// once.
const Line kOther = {9, 9, 9, 8, 8, 8};
// Four units long in the model, yet both ends land on (2, -1) in the plane.
const Line kAcross = {1, 2, 3, 1, 2, 7}; // along the plane's normal: no length in the plane

TEST_F(Datum_Feature_Line, FirstOfAtLeastThreeLineComponentsBecomesTheExtensionLine)
{
    struct Lines_Case {
        const char* name;
        std::vector<Line> lines;
        bool drawn;
    };
    // Two and three lines pin the threshold from both sides. The last case puts usable lines after
    // the flat one, to show that no later component takes the first one's place.
    const Lines_Case cases[] = {
        {"three", {kFirst, kOther, kOther}, true},
        {"four", {kFirst, kOther, kOther, kOther}, true},
        {"two", {kFirst, kOther}, false},
        {"none", {}, false},
        {"first without plane length", {kAcross, kFirst, kFirst}, false},
    };
    for (const Lines_Case& c : cases) {
        SCOPED_TRACE(c.name);
        record_->ngraphics = 0;
        const tag_t symbol = datum_symbol();
        give_lines(symbol, c.lines, NX_BUILDER_BAG_DATUM);
        EXPECT_EQ(read(symbol), 0);
        ASSERT_EQ(record_->ngraphics, c.drawn ? 1 : 0);
        if (!c.drawn) continue;
        expect_extension_line(0, {2, -1}, {6, -4});
        // Freed here because the next round sets the count back to 0, and the record then no
        // longer counts this entry.
        free_dim2_graphics(&record_->graphics[0]);
    }
}

TEST_F(Datum_Feature_Line, EachCallAddsOneLineSoTwoLeadersGiveTwo)
{
    const tag_t symbol = datum_symbol();
    give_lines(symbol, {kFirst, kOther, kOther}, NX_BUILDER_BAG_DATUM);
    EXPECT_EQ(read(symbol), 0);
    EXPECT_EQ(read(symbol), 0);
    ASSERT_EQ(record_->ngraphics, 2);
    expect_extension_line(0, {2, -1}, {6, -4});
    expect_extension_line(1, {2, -1}, {6, -4});
}

TEST_F(Datum_Feature_Line, NothingForAnotherAnnotationNoTagOrARecordWithoutText)
{
    const tag_t other = note();
    // Three usable lines, so a shortage of components cannot be why nothing is drawn.
    give_lines(other, {kFirst, kOther, kOther}, NX_BUILDER_BAG_NOTE);
    EXPECT_EQ(read(other), 0);
    EXPECT_EQ(read(NULL_TAG), 0);
    const tag_t symbol = datum_symbol();
    give_lines(symbol, {kFirst, kOther, kOther}, NX_BUILDER_BAG_DATUM);
    // Only the count changes, so the text stays attached. Both counts are restored after their
    // reads, so the record again matches what it holds before TearDown frees it.
    record_->ntext = 0;
    EXPECT_EQ(read(symbol), 0);
    record_->ntext = 1;
    record_->text[0]->nstxt = 0;
    EXPECT_EQ(read(symbol), 0);
    record_->text[0]->nstxt = 1;
    // One check covers all four reads, since any entry added by one of them would still be
    // counted.
    EXPECT_EQ(record_->ngraphics, 0);
}

TEST_F(Datum_Feature_Line, NxExceptionsReachTheCaller)
{
    const tag_t symbol = datum_symbol();
    give_lines(symbol, {kFirst, kOther, kOther}, NX_BUILDER_BAG_DATUM);
    // The tag is now stale but not null. That must throw, whereas NULL_TAG in the test above
    // quietly returns 0.
    ASSERT_EQ(UF_OBJ_delete_object(symbol), 0);
    EXPECT_THROW(read(symbol), NXOpen::NXException);
    EXPECT_EQ(record_->ngraphics, 0);
}

TEST_F(Datum_Feature_Line, NoMemoryForTheLineIsReportedAndLeavesTheRecord)
{
    const tag_t symbol = datum_symbol();
    give_lines(symbol, {kFirst, kOther, kOther}, NX_BUILDER_BAG_DATUM);
    // Switched on only after the symbol and its lines exist, so the failure falls inside the read.
    gco_fail_allocations_after(0);
    const int result = read(symbol);
    // Back to normal before the checks and TearDown run.
    gco_fail_allocations_after(-1);
    // Distinct from the 0 returned when there is simply nothing to draw.
    EXPECT_EQ(result, -1);
    EXPECT_EQ(record_->ngraphics, 0);
}

} // namespace
