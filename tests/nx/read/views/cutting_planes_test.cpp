// The cutting plane symbols of lightweight section views rebuilt in their owning views: the
// outline reaching past the model's extent by the factors, the arrows as pcurves, the label in
// the TAG row (sized from its texts), the plane as a face in a group or as a facetted solid on
// request; symbols and views that do not qualify passed over, exceptions written and the session
// taken back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "addin/options/addin_settings.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/read/views/cutting_plane_arrows.h"
#include "nx/read/views/cutting_plane_solids.h"
#include "nx/read/views/cutting_planes.h"
#include "nx/read/views/view_visibility.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_notes.h"
#include "runtime/messages.h"
#include "tests/nx/read/base_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace {

using namespace reader_base_test;
using Builder = NXOpen::Annotations::LightweightSectionBuilder;

// Slot ids as the set-up hands them out: a point takes slot 0, then come the view and the symbol.
// New slots start at 3, and many expected ids are counted from there, so the order of the
// additions matters.
constexpr int VIEW = 1, SYMBOL = 2, FIRST_NEW = 3;
constexpr int SYMBOL_COLOUR = 0x00ff00;
constexpr double P[3] = {10, 20, 30}; // the section's origin and the symbol's anchor

// Holds an NX part with one section, and a block with the matching view and symbol. A test changes
// the section, the options or the records, calls run(), and reads the result from the symbol's
// graphics and the new slots.
class Cutting_Planes_Test : public Reader_Base_Test {
protected:
    void SetUp() override
    {
        Reader_Base_Test::SetUp();
        saved_part("cut.prt");
        // The section has to come before the query on the next line, which finds the view by the
        // name given to the section.
        section_ = make_section("CUT", [](Builder*) {});
        ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("CUT", &view_tag_), 0);
        // Fills slot 0, so that the view and the symbol get the ids in the constants above.
        model_.add(GCO_POINT, create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0));
        // The view's plane origin equals the symbol's anchor P. That match is what makes the view
        // the owner of the symbol.
        add_view(view_tag_, P);
        symbol_ = create_dimension2(GCO_DIM2_EMPTY);
        symbol_->dim_type = DIM2_CUTTING_PLANE;
        Gco_char_block2* b = quillon_test::add_block(symbol_, P[0], P[1], P[2]);
        // Carries the colour that the arrow's head lines, the face and the facetted solid are
        // later expected to take over.
        quillon_test::add_subtext(b, {65})->params.colour = SYMBOL_COLOUR;
        ASSERT_EQ(model_.add(GCO_DIMENSION2, symbol_, GCO_REALM_MODEL, 0, 1234), SYMBOL);
        // A layer of its own, so the tests can tell that new pcurves take the symbol's layer.
        model_.slot(SYMBOL).header->layer_number = 5;
        nx_reader_state.cutting_plane_symbols = {SYMBOL};
        // A width of 100 and a height of 50 turn the 5 % margin into 5 and 2.5, two different
        // numbers, so mixed-up axes would show.
        const double lo[3] = {0, 0, 0}, hi[3] = {100, 50, 60};
        std::copy(lo, lo + 3, nx_reader_state.extents_min);
        std::copy(hi, hi + 3, nx_reader_state.extents_max);
    }

    // A section through P along z with a displayed symbol "A" (size 5, arrowhead 3, direction 1,
    // one arrow), as edit changes it.
    template <class F>
    NXOpen::NXObject* make_section(const char* name, F edit)
    {
        // A null section asks for a builder that makes a new one; edit_section passes the existing
        // section and changes it.
        Builder* b = sections()->CreateLightweightSectionBuilder(nullptr);
        b->SetViewName(name);
        b->SetOrigin({P[0], P[1], P[2]});
        b->SetNormal({0, 0, 1});
        NXOpen::Annotations::CuttingPlaneSymbolBuilder* s = b->CuttingPlaneSymbol();
        s->SetDisplayCuttingPlaneSymbol(true);
        s->SetCuttingPlaneSymbolText("A");
        s->Style()->LetteringStyle()->SetGeneralTextSize(5);
        s->Style()->LineArrowStyle()->SetArrowheadLength(3);
        s->SetArrowDirection(1);
        // Runs after the defaults and before the commit, so a test can override any value set
        // above.
        edit(b);
        NXOpen::NXObject* section = b->Commit();
        b->Destroy();
        return section;
    }
    template <class F>
    void edit_section(F edit)
    {
        // Opened on the section from the set-up, so values that the edit leaves alone stay as they
        // were, from one edit to the next.
        Builder* b = sections()->CreateLightweightSectionBuilder(
            dynamic_cast<NXOpen::Annotations::LightweightSection*>(section_));
        edit(b);
        b->Commit();
        b->Destroy();
    }
    NXOpen::Annotations::PmiLightweightSectionCollection* sections()
    {
        return NXOpen::Session::GetSession()
            ->Parts()
            ->Work()
            ->PmiManager()
            ->PmiLightweightSections();
    }

    // A view_3d slot of the NX view with its section plane origin.
    int add_view(tag_t tag, const double origin[3])
    {
        // The view's NX tag goes into the slot's he_id, the link from the slot to the NX view. One
        // test redirects it later to a view without a section.
        const int id = model_.add(GCO_VIEW_3D, create_view_3d(GCO_MODE_EMPTY), GCO_REALM_MODEL, 0,
                                  static_cast<int>(tag));
        EXPECT_EQ(add_named_double_array_attribute(model_.slots(), id,
                                                   GCO_ATTR_SECTION_PLANE_ORIGIN_CODE,
                                                   GCO_ATTR_SECTION_PLANE_ORIGIN_NAME, 3, origin),
                  0);
        return id;
    }

    int run()
    {
        // Starts at -2, a value the tests never expect, so a call that was not made cannot look
        // like a success. Screen output and log are caught separately because exceptions are
        // checked in the one and traces in the other.
        int result = -2;
        out_ = screen([&] {
            log_ =
                messages([&] { result = process_pmi_cutting_plane_symbols(&model_.block, VIEW); });
        });
        return result;
    }

    const GCO_Dim2_Graphics* graphics(int k) const { return symbol_->graphics[k]; }
    std::string tag_text()
    {
        return text_or_empty(get_text_attribute(model_.slots(), SYMBOL, GCO_ATTR_TAG_CODE));
    }
    // Takes over the text and frees it, so it must be given a pointer the caller owns. A missing
    // attribute and an empty one both come back as an empty string.
    static std::string text_or_empty(char* t)
    {
        const std::string s = t != nullptr ? t : "";
        gco_free(t);
        return s;
    }
    int datum_planes() const
    {
        int n = 0;
        // The cycle starts from NULL_TAG and hands NULL_TAG back after the last object, which ends
        // the count.
        tag_t t = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_datum_plane_type, &t) ==
                   0 &&
               t != NULL_TAG)
            ++n;
        return n;
    }

    quillon_test::Model model_{8};
    GCO_Dimension2* symbol_ = nullptr;
    NXOpen::NXObject* section_ = nullptr;
    tag_t view_tag_ = NULL_TAG;
    std::string out_, log_;
};

// Checks the corners and also the fixed look shared by the four outline lines, which differs from
// that of the arrow's pcurves.
void expect_line(const GCO_Dim2_Graphics* g, double x0, double y0, double x1, double y1)
{
    EXPECT_EQ(g->type, 11);
    EXPECT_EQ(g->sub_type, DIM2_GEOM_LINE);
    EXPECT_NEAR(g->dim_graphics.dim_line.start.x, x0, 1e-9);
    EXPECT_NEAR(g->dim_graphics.dim_line.start.y, y0, 1e-9);
    EXPECT_NEAR(g->dim_graphics.dim_line.end.x, x1, 1e-9);
    EXPECT_NEAR(g->dim_graphics.dim_line.end.y, y1, 1e-9);
    EXPECT_EQ(g->colour, 10);
    EXPECT_EQ(g->line_font, 7);
    EXPECT_EQ(g->line_density, 2);
    EXPECT_EQ(g->line_width, -1.0);
    EXPECT_EQ(g->visible, 'y');
}

// The start or end point of the pcurve in the slot.
Vec3 pcurve_end(quillon_test::Model& m, int id, bool end)
{
    // The points are four numbers each, relative to the pcurve's origin, and have to be divided by
    // the fourth. The last point begins at index 4 * (npoints - 1).
    const auto* p = m.record<GCO_Pcurve>(id);
    const int k = end ? p->npoints - 1 : 0;
    const double w = p->points[4 * k + 3];
    return {p->origin.x + p->points[4 * k] / w, p->origin.y + p->points[4 * k + 1] / w,
            p->origin.z + p->points[4 * k + 2] / w};
}

void expect_near(const Vec3& a, const Vec3& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-9) << what;
    EXPECT_NEAR(a.y, b.y, 1e-9) << what;
    EXPECT_NEAR(a.z, b.z, 1e-9) << what;
}

TEST_F(Cutting_Planes_Test, NoRecordedSymbolAnswersMinusOneAndAsksNothing)
{
    // The list of symbols decides whether anything is done: when it is empty the function answers
    // -1 before a single NX call, as the empty journal shows.
    nx_reader_state.cutting_plane_symbols.clear();
    int result = 0;
    const std::string journal =
        journal_of([&] { result = process_pmi_cutting_plane_symbols(&model_.block, VIEW); });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(journal, "");
    EXPECT_EQ(symbol_->ngraphics, 0);
    EXPECT_EQ(process_pmi_cutting_plane_symbols(nullptr, VIEW), -1);
}

TEST_F(Cutting_Planes_Test, TheSymbolGetsItsOutlineArrowAndLabelInTheOwningView)
{
    // The answer is 0 for a finished pass. The symbol's records have to be looked at to see
    // whether anything was built.
    ASSERT_EQ(run(), 0) << out_;
    EXPECT_EQ(out_, "");
    // The rectangle reaches 5 % of the extent's width and height past it, in the plane z = 30.
    ASSERT_EQ(symbol_->ngraphics, 8);
    expect_line(graphics(0), -5, -2.5, 105, -2.5);
    expect_line(graphics(1), 105, -2.5, 105, 52.5);
    expect_line(graphics(2), 105, 52.5, -5, 52.5);
    expect_line(graphics(3), -5, 52.5, -5, -2.5);
    // One arrow at the first corner: a shaft and three head lines, each a pcurve slot.
    EXPECT_EQ(model_.block.num_ents, FIRST_NEW + 4);
    for (int k = 0; k < 4; ++k) {
        const GCO_Dim2_Graphics* g = graphics(4 + k);
        const int id = FIRST_NEW + k;
        EXPECT_EQ(g->type, -1);
        EXPECT_EQ(g->sub_type, DIM2_GEOM_PCURVE);
        EXPECT_EQ(g->dim_graphics.dim_pcurve, id);
        // The first pcurve is the shaft, with a colour, font and width of its own. The three head
        // lines take the symbol's text colour and plain line values.
        EXPECT_EQ(g->colour, k == 0 ? 2119527 : SYMBOL_COLOUR);
        EXPECT_EQ(g->line_font, k == 0 ? 7 : 1);
        EXPECT_EQ(g->line_density, k == 0 ? 2 : 1);
        EXPECT_EQ(g->line_width, k == 0 ? 10.0 : -1.0);
        const GCO_Data& s = model_.slot(id);
        EXPECT_EQ(s.header->entity_type, GCO_PCURVE);
        EXPECT_EQ(s.header->layer_number, 5);
        EXPECT_EQ(s.header->usage, 'g');
        // The pcurves stand for no NX object, so there is no tag to record.
        EXPECT_EQ(s.he_id, 0);
    }
    // Direction 1, arrowhead 3: from the corner down to 9 below it, the head 6 below, 1 across.
    const Vec3 corner{-5, -2.5, 30};
    // The distances are multiples of the arrowhead length 3: the tip lies 3 * 3 = 9 below the
    // corner (30 - 9 = 21), the head 2 * 3 = 6 below (24), and its ends a third of the length, 1,
    // to either side.
    expect_near(pcurve_end(model_, FIRST_NEW, false), corner, "shaft base");
    expect_near(pcurve_end(model_, FIRST_NEW, true), {-5, -2.5, 21}, "shaft tip");
    expect_near(pcurve_end(model_, FIRST_NEW + 1, true), {-4, -2.5, 24}, "head 1");
    expect_near(pcurve_end(model_, FIRST_NEW + 2, true), {-6, -2.5, 24}, "head 2");
    // The text block in the plane's frame; the text and label rows.
    const Gco_char_block2* t = symbol_->text[0];
    // The section's normal is z, so the plane's frame is the model's and the anchor keeps its
    // coordinates.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(t->orient.m[r][c], r == c ? 1.0 : 0.0);
    expect_near(t->origin, {P[0], P[1], P[2]}, "anchor in the plane's frame");
    EXPECT_EQ(
        text_or_empty(get_text_attribute(model_.slots(), SYMBOL, GCO_ATTR_SECTION_PLANE_TEXT_CODE)),
        "A");
    // The blank at the end separates the text from a parenthesised part, and it stays when there
    // is none.
    EXPECT_EQ(tag_text(), "Cutting Plane Symbol A ");
    EXPECT_EQ(datum_planes(), 0) << "the undo mark takes the datum plane away";
}

TEST_F(Cutting_Planes_Test, TheArrowPointsFollowTheDirection)
{
    Cutting_Plane_Frame f;
    f.x = {1, 0, 0}, f.y = {0, 1, 0}, f.z = {0, 0, 1};
    Cutting_Plane_Style style;
    style.arrow_length = 3;
    const Vec3 p{1, 2, 3};
    // Direction 1 starts at the plane and points against its normal; with P at z = 3 the tip is at
    // 3 - 9 = -6.
    style.direction = 1;
    Cutting_Plane_Arrow a = cutting_plane_arrow_points(p, f, style);
    expect_near(a.base, p, "base on the plane");
    expect_near(a.tip, {1, 2, -6}, "tip P - (0,0,9)");
    expect_near(a.head1, {2, 2, -3}, "head P + (1,0,-6)");
    expect_near(a.head2, {0, 2, -3}, "head P + (-1,0,-6)");
    expect_near(a.text_origin, {1, 2, -12}, "text P - (0,0,15)");
    // Direction 0 is the same arrow moved 9 along the normal, so that the tip and not the base
    // touches the plane: base 3 + 9 = 12, head -3 + 9 = 6, text -12 + 9 = -3. In both directions
    // the text starts 6 past the tip.
    style.direction = 0;
    a = cutting_plane_arrow_points(p, f, style);
    expect_near(a.base, {1, 2, 12}, "base P + (0,0,9)");
    expect_near(a.tip, p, "tip on the plane");
    expect_near(a.head1, {2, 2, 6}, "head P + (1,0,3)");
    expect_near(a.text_origin, {1, 2, -3}, "text beyond the tip");
}

TEST_F(Cutting_Planes_Test, AFactorOfZeroGivesExactlyTheExtentAndTwoArrowsDrawTwice)
{
    // Zero is a real factor and must not be taken for a missing one: the margin becomes 100 * 0 =
    // 0 and the outline runs along the extent itself.
    nx_reader_environment.cutting_plane_x_fac = 0;
    nx_reader_environment.cutting_plane_y_fac = 0;
    // Marks the factor as given from outside; the log is then expected to name its keyword.
    nx_reader_environment.cutting_plane_x_fac_set = true;
    edit_section([](Builder* b) { b->CuttingPlaneSymbol()->SetUseTwoArrows(true); });
    ASSERT_EQ(run(), 0) << out_;
    // Four outline lines and two arrows of four lines each; the arrows' eight pcurves take slots 3
    // to 10.
    ASSERT_EQ(symbol_->ngraphics, 12);
    expect_line(graphics(0), 0, 0, 100, 0);
    expect_line(graphics(2), 100, 50, 0, 50);
    EXPECT_EQ(model_.block.num_ents, FIRST_NEW + 8);
    // The second arrow begins at the corner diagonally opposite the first, four slots further on.
    expect_near(pcurve_end(model_, FIRST_NEW + 4, false), {100, 50, 30}, "second arrow at P3");
    EXPECT_TRUE(has(log_, "KW_PMI_CUTTING_PLANE_X_FAC")) << log_;
}

TEST_F(Cutting_Planes_Test, SymbolsAndViewsThatDoNotQualifyArePassedOver)
{
    // Moved by 0.002 along x alone, which is already too far for the view to own the symbol.
    const double off[3] = {P[0] + 0.002, P[1], P[2]};
    // The old origin is removed first, so the view carries one plane origin and not two.
    free_attributes(&model_.slot(VIEW).attributes);
    add_named_double_array_attribute(model_.slots(), VIEW, GCO_ATTR_SECTION_PLANE_ORIGIN_CODE,
                                     GCO_ATTR_SECTION_PLANE_ORIGIN_NAME, 3, off);
    // Passing a symbol over is no failure, so the answer stays 0 in each case of this test. The
    // graphics count stays 0 as well, which lets each case be checked by itself.
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(symbol_->ngraphics, 0) << "0.002 off: no owner";
    EXPECT_EQ(tag_text(), "");

    // Near again, but the section hides its clip, or its symbol.
    free_attributes(&model_.slot(VIEW).attributes);
    add_named_double_array_attribute(model_.slots(), VIEW, GCO_ATTR_SECTION_PLANE_ORIGIN_CODE,
                                     GCO_ATTR_SECTION_PLANE_ORIGIN_NAME, 3, P);
    edit_section([](Builder* b) { b->SetShowClip(false); });
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(symbol_->ngraphics, 0) << "clip not shown";
    edit_section([](Builder* b) {
        // The clip is shown again in the same edit, so the hidden symbol is the one reason left
        // for passing over.
        b->SetShowClip(true);
        b->CuttingPlaneSymbol()->SetDisplayCuttingPlaneSymbol(false);
    });
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(symbol_->ngraphics, 0) << "symbol not displayed";

    // A view of no section; a symbol of another kind.
    edit_section([](Builder* b) { b->CuttingPlaneSymbol()->SetDisplayCuttingPlaneSymbol(true); });
    Nx_Model_View_Spec spec;
    spec.name = "PLAIN";
    tag_t plain = NULL_TAG;
    ASSERT_EQ(nx_create_model_view(&spec, &plain), 0);
    // The slot keeps its matching plane origin and now names an NX view that has no section.
    model_.slot(VIEW).he_id = static_cast<int>(plain);
    ASSERT_EQ(run(), 0) << out_;
    EXPECT_EQ(out_, "");
    EXPECT_EQ(symbol_->ngraphics, 0) << "no section of the view's name";
    // Back to the right view, which leaves the kind of the symbol as the sole obstacle.
    model_.slot(VIEW).he_id = static_cast<int>(view_tag_);
    symbol_->dim_type = DIM2_TEXT;
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(symbol_->ngraphics, 0) << "not a cutting plane symbol";
    symbol_->dim_type = DIM2_CUTTING_PLANE;
    // Id 42 lies past the block's end and -1 before its start. A recorded id has to be checked
    // against the block before its slot is read.
    nx_reader_state.cutting_plane_symbols = {SYMBOL + 40, -1};
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(symbol_->ngraphics, 0) << "ids outside the block";
}

TEST_F(Cutting_Planes_Test, ThePresentTagKeepsItsParenthesisedPartAndLongTextsAreKeptWhole)
{
    // A text of 150 characters and a parenthesised part of 82, both of which must arrive without
    // being cut.
    const std::string long_text(150, 'Q'), suffix = "(" + std::string(80, 'z') + ")";
    // What stood before the parenthesis is replaced and the rest kept: "SYMBOL_7 (view 3)" with
    // text "A" becomes "Cutting Plane Symbol A (view 3)". Without a parenthesis nothing of the old
    // tag is kept.
    const struct {
        bool has_tag;
        std::string present;
        std::string text;
        std::string expected;
    } cases[] = {
        {false, "", "A", "Cutting Plane Symbol A "},
        {true, "SYMBOL_7 (view 3)", "A", "Cutting Plane Symbol A (view 3)"},
        {true, "SYMBOL_7", "A", "Cutting Plane Symbol A "},
        {true, "", "A", "Cutting Plane Symbol A "},
        {true, "S" + suffix, long_text, "Cutting Plane Symbol " + long_text + " " + suffix},
    };
    for (const auto& k : cases) {
        // Removes the tag written by the case before, which would otherwise count as the present
        // tag of this one.
        if (model_.slot(SYMBOL).attributes != nullptr)
            free_attributes(&model_.slot(SYMBOL).attributes);
        if (k.has_tag) {
            ASSERT_EQ(add_tag_attribute(model_.slots(), SYMBOL, k.present.c_str()), 0);
        }
        const std::string text = k.text;
        edit_section([&](Builder* b) { b->CuttingPlaneSymbol()->SetCuttingPlaneSymbolText(text); });
        ASSERT_EQ(run(), 0);
        EXPECT_EQ(tag_text(), k.expected) << k.present;
    }
}

TEST_F(Cutting_Planes_Test, ThePlaneAsAFaceFillsSixteenSlotsInAGroupOfTheSymbol)
{
    addin_options.view.cut_plane_section_face = 1;
    // A known value before the run: the new slots must carry it on, while the symbol itself moves
    // to the new group.
    model_.slot(SYMBOL).tg_id = -1;
    ASSERT_EQ(run(), 0) << out_;
    const int e = FIRST_NEW;
    // The order within the sixteen slots from e: plane at 0, vertices at 1 to 4, strings at 5 to
    // 8, edges at 9 to 12, face at 13, open solid at 14 and group at 15. The links checked below
    // are these offsets added to e.
    const int types[16] = {GCO_PLANE,  GCO_VERTEX, GCO_VERTEX,     GCO_VERTEX,
                           GCO_VERTEX, GCO_STRING, GCO_STRING,     GCO_STRING,
                           GCO_STRING, GCO_EDGE,   GCO_EDGE,       GCO_EDGE,
                           GCO_EDGE,   GCO_FACE,   GCO_OPEN_SOLID, GCO_GROUP};
    for (int k = 0; k < 16; ++k) {
        const GCO_Data& s = model_.slot(e + k);
        ASSERT_NE(s.header, nullptr) << k;
        EXPECT_EQ(s.header->entity_type, types[k]) << k;
        EXPECT_EQ(s.he_id, 0) << k;
        // The new group takes the symbol's former place, so it and its contents hold the old
        // tg_id.
        EXPECT_EQ(s.tg_id, -1) << k << ": the symbol's tg_id before";
        EXPECT_EQ(s.header->usage, k == 15 ? 'n' : 'g') << k;
    }
    // The symbol belongs to the group through its tg_id. The group's own list names the open solid
    // and not the symbol.
    EXPECT_EQ(model_.slot(SYMBOL).tg_id, e + 15);
    const auto* group = model_.record<GCO_Detail>(e + 15);
    ASSERT_EQ(group->num_ents, 1);
    EXPECT_EQ(group->ents[0], e + 14);
    const auto* face = model_.record<GCO_Face>(e + 13);
    // The links run both ways: the face names its solid by slot, and the solid is what the group
    // lists.
    EXPECT_EQ(face->surfid, e);
    EXPECT_EQ(face->solid, e + 14);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(face->edgeptr[k], e + 9 + k);
    // These three are tied to the owning view; the geometry below the face is not checked for a
    // state of its own.
    for (int id : {e + 13, e + 14, e + 15}) {
        EXPECT_EQ(get_3d_view_vis_state(model_.slots(), id, VIEW), VIEW_VIS_VIEW_DEPENDENT) << id;
    }
    int colour[2] = {};
    EXPECT_EQ(get_colour_attribute(model_.slots(), e + 14, &colour[0], &colour[1]), 0);
    EXPECT_EQ(colour[1], SYMBOL_COLOUR);
    for (int id : {e + 14, e + 15}) {
        EXPECT_EQ(text_or_empty(get_text_attribute(model_.slots(), id, GCO_ATTR_TAG_CODE)),
                  "Cutting Plane Symbol A ");
    }
    // The arrow's pcurves follow the face's slots.
    EXPECT_EQ(model_.block.num_ents, e + 16 + 4);
    EXPECT_EQ(graphics(4)->dim_graphics.dim_pcurve, e + 16);
}

TEST_F(Cutting_Planes_Test, ThePlaneAsAFacettedSolidIsListedByTheSymbol)
{
    addin_options.view.cut_plane_section = 1;
    ASSERT_EQ(run(), 0) << out_;
    const GCO_Data& s = model_.slot(FIRST_NEW);
    ASSERT_NE(s.header, nullptr);
    EXPECT_EQ(s.header->entity_type, GCO_FSOL);
    const auto* fsol = model_.record<GCO_Fsol>(FIRST_NEW);
    // The four corners are shared by two triangles, both with the normal of the section plane.
    EXPECT_EQ(fsol->npts, 4);
    EXPECT_EQ(fsol->nfac, 2);
    EXPECT_EQ(fsol->facets[1].normal.z, 1.0);
    EXPECT_EQ(get_3d_view_vis_state(model_.slots(), FIRST_NEW, VIEW), VIEW_VIS_VIEW_DEPENDENT);
    // The solid's entry comes first, so the outline moves to places 1 to 4 and the arrow to 5 to
    // 8.
    ASSERT_EQ(symbol_->ngraphics, 1 + 4 + 4);
    EXPECT_EQ(graphics(0)->sub_type, DIM2_GEOM_FSOL);
    EXPECT_EQ(graphics(0)->dim_graphics.dim_fsol, FIRST_NEW);
    EXPECT_EQ(graphics(0)->colour, SYMBOL_COLOUR);
}

TEST_F(Cutting_Planes_Test, AnExceptionIsWrittenAndTheSessionTakenBack)
{
    // The corner points are asked for once the datum plane exists, so the undo has something to
    // take away.
    ASSERT_EQ(nx_inject_faults("NXOpen::DatumPlane::GetCornerPoints=ifail:947004@1"), 0);
    // The exception does not leave the function: it is written to the screen and the answer is
    // still 0.
    ASSERT_EQ(run(), 0);
    // The message text is asked from NX by the same code, so the check does not depend on its
    // wording.
    EXPECT_EQ(out_, "ERROR : Exception thrown in 'process_pmi_cutting_plane_symbols' : Message : " +
                        NXOpen::NXException::Create(947004).Message() + " Code : 947004\n");
    EXPECT_EQ(datum_planes(), 0) << "the datum plane made goes with the mark";
    // The corners are needed before the first entry is made, so the symbol is left without a
    // half-built outline.
    EXPECT_EQ(symbol_->ngraphics, 0);
}

TEST_F(Cutting_Planes_Test, ThePlaneEntitiesRefuseWhatTheyCannotPlace)
{
    const double c[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    // Slot 99 is far past the block's three slots, so there is no symbol to take a layer, tag or
    // group from.
    Cutting_Plane_Place outside;
    outside.symbol_id = 99;
    EXPECT_EQ(make_cutting_plane_face_ug(&model_.block, outside, o, x, y, z, c), -1);
    EXPECT_EQ(make_cutting_plane_fsol_ug(&model_.block, symbol_, outside, c), -1);
    Cutting_Plane_Place place;
    place.symbol_id = SYMBOL;
    EXPECT_EQ(make_cutting_plane_face_ug(nullptr, place, o, x, y, z, c), -1);
    EXPECT_EQ(make_cutting_plane_face_ug(&model_.block, place, nullptr, x, y, z, c), -1);
    EXPECT_EQ(make_cutting_plane_fsol_ug(&model_.block, nullptr, place, c), -1);
    EXPECT_EQ(model_.block.num_ents, FIRST_NEW) << "nothing made";
    // Made: the open solid's id, e + 14, of the 16 slots from e.
    place.view_id = VIEW;
    // The slots run from 3 to 18 and the open solid is in slot 3 + 14 = 17.
    EXPECT_EQ(make_cutting_plane_face_ug(&model_.block, place, o, x, y, z, c), FIRST_NEW + 14);
    EXPECT_EQ(model_.block.num_ents, FIRST_NEW + 16);
    // The face has just put the symbol into its group; this takes it out before the solid is made.
    model_.slot(SYMBOL).tg_id = -1;
    const int e = model_.block.num_ents;
    // Four corners on one line: neither triangle, an empty facetted solid still made and listed.
    const double line[4][3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    // Three points on a line span no area, so both triangles are left out. The solid still gets
    // its slot and entry, and the answer is its id.
    EXPECT_EQ(make_cutting_plane_fsol_ug(&model_.block, symbol_, place, line), e);
    EXPECT_EQ(model_.record<GCO_Fsol>(e)->nfac, 0);
    EXPECT_EQ(graphics(0)->colour, 0) << "no colour: 0";
}

TEST_F(Cutting_Planes_Test, DebugTracesTheFactorsAndASymbolWithoutTextIsPassedOver)
{
    progress_log.debug_on = 1;
    // Only the second factor is marked as given here, the counterpart of the test that marks the
    // first.
    nx_reader_environment.cutting_plane_y_fac_set = true;
    ASSERT_EQ(run(), 0);
    EXPECT_TRUE(has(log_, "INFO :  Current part tag = ")) << log_;
    EXPECT_TRUE(has(log_, "KW_PMI_CUTTING_PLANE_Y_FAC")) << log_;
    EXPECT_TRUE(has(log_, "INFO : datum Plane corner points - EXTENDED\n")) << log_;
    // Switched off again before the second run, since the switch is global and not part of the
    // fixture's members.
    progress_log.debug_on = 0;
    // Without a text block the symbol is no cutting plane symbol to rebuild.
    const int before = symbol_->ngraphics;
    free_dimension2_text(&symbol_->text[0]);
    // The count has to go to 0 together with the freed block, or the next run would look for a
    // text that is gone.
    symbol_->ntext = 0;
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(symbol_->ngraphics, before);
}

// With a text default the text is stroked beyond each arrow's tip: once for one arrow, twice for
// two, its pcurves after the arrows' in the symbol's graphics.
TEST_F(Cutting_Planes_Test, TheTextIsStrokedOncePerArrow)
{
    // Drafting aid text of size 3.5, aspect 0.6, gap 0.1, line spacing 1, as a part keeps it.
    int mpi[NX_DRF_INTEGER_PREFERENCES];
    double mpr[NX_DRF_REAL_PREFERENCES];
    char r[NX_DRF_SYMBOL_BUFSIZE], d[NX_DRF_SYMBOL_BUFSIZE];
    // Asked for and set again as whole arrays, with just the four lettering values changed.
    ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, r, d), 0);
    mpr[44] = 3.5, mpr[45] = 0.6, mpr[46] = 0.1, mpr[47] = 1;
    ASSERT_EQ(UF_DRF_set_preferences(mpi, mpr, r, d), 0);
    char line[] = "A";
    char* lines[] = {line};
    const double at[3] = {0, 0, 0};
    tag_t note = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_note(1, lines, at, NX_NOTE_ORIENTATION_HORIZONTAL, &note), 0);
    // This is what turns the stroking on. The other tests set no text default, and their exact
    // counts hold the outline and arrow alone.
    nx_reader_state.default_text_tag = note;
    std::string journal = journal_of([&] { ASSERT_EQ(run(), 0) << out_; });
    // The journal shows how often NX rendered a text, independently of how many strokes came out
    // of it.
    EXPECT_EQ(occurrences(journal, "UF_DRF_render_text("), 1) << journal;
    // Outline, arrow and the strokes of one text; the number of strokes depends on the lettering,
    // so it is measured and not written down.
    const int one = symbol_->ngraphics;
    EXPECT_GT(one, 8) << "the text's strokes follow the outline and the arrow\n" << log_;
    for (int k = 8; k < one; ++k) {
        const int id = graphics(k)->dim_graphics.dim_pcurve;
        ASSERT_EQ(model_.slot(id).header->entity_type, GCO_PCURVE) << k;
        // The text stands in the plane of x and z through the first corner (y = -2.5), below
        // the arrow's tip.
        EXPECT_NEAR(pcurve_end(model_, id, false).y, -2.5, 1e-6) << k;
        // The arrow's tip is at z = 21 and the text's origin at 30 - 15 = 15, so the strokes begin
        // below the tip.
        EXPECT_LT(pcurve_end(model_, id, false).z, 21) << k;
    }
    edit_section([](Builder* b) { b->CuttingPlaneSymbol()->SetUseTwoArrows(true); });
    // The symbol is not emptied between the runs. The second run appends to the first, so just the
    // difference is compared.
    const int before = symbol_->ngraphics;
    journal = journal_of([&] { ASSERT_EQ(run(), 0) << out_; });
    EXPECT_EQ(occurrences(journal, "UF_DRF_render_text("), 2) << journal;
    // An arrow with its text makes one - 4 entries, as the outline is drawn once. Had the first
    // run given 11, the second would add 4 + 2 * 7 = 18.
    EXPECT_EQ(symbol_->ngraphics - before, 4 + 2 * (one - 4))
        << "outline, then two arrows each with its text";
}

} // namespace
