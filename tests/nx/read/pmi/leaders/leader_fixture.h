// What the tests of the PMI leader and instance readers share: a stand-in session whose work part
// is the display part, a label dimension2 (one text at (5, 7, 2) in an identity plane, one
// sub-text of height 3.5) in a slot of a model, the text box [10, 30] x [20, 26], annotations
// with builder bags, and the graphics the leader readers append.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/attributes/named_attributes_more.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/records.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_labels.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace leader_test {

constexpr double TEXT_HEIGHT = 3.5;
constexpr double ORIGIN[3] = {5, 7, 2};
// The text box: its left edge's middle (10, 23), its right edge's (30, 23), its centre x 20.
constexpr double BOX[8] = {10, 20, 30, 20, 10, 26, 30, 26};

// A leader of a bag, its arrow in the text's plane (z 2), no arrowhead drawn unless asked.
inline Nx_Leader_Bag leader_at(double x, double y, double stub = 0, int side = 0,
                               int terminator = 0, int arrowhead = 8)
{
    Nx_Leader_Bag b;
    b.arrow[0] = x, b.arrow[1] = y, b.arrow[2] = ORIGIN[2];
    b.stub_size = stub;
    b.stub_side = side;
    b.terminator_type = terminator;
    b.arrowhead = arrowhead;
    return b;
}

class Leader_Test : public reader_filter_test::Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        ASSERT_EQ(UF_PART_set_display_part(part_), 0);
        id_ = model_.add(GCO_DIMENSION2, new_record(DIM2_TEXT), GCO_REALM_MODEL, 0, 0);
    }
    static GCO_Dimension2* new_record(int dim_type)
    {
        GCO_Dimension2* d = create_dimension2(0);
        d->dim_type = dim_type;
        Gco_char_block2* b = quillon_test::add_block(d, ORIGIN[0], ORIGIN[1], ORIGIN[2]);
        quillon_test::add_subtext(b, {'A'})->params.height = TEXT_HEIGHT;
        return d;
    }
    // A new record of the kind in the slot, without the box.
    void fresh_record(int dim_type = DIM2_TEXT)
    {
        GCO_Data& s = model_.slot(id_);
        free_dimension2(reinterpret_cast<GCO_Dimension2**>(&s.entity));
        if (s.attributes != nullptr) free_attributes(&s.attributes);
        s.entity = new_record(dim_type);
    }
    void TearDown() override
    {
        if (builder_ != nullptr) builder_->Destroy();
        builder_ = nullptr;
        Reader_Filter_Test::TearDown();
    }

    void set_box(const double box[8] = BOX)
    {
        ASSERT_EQ(set_dim_extents_attribute(model_.slots(), id_, box), 0);
    }

    // A label at the text origin with a note bag of these leaders.
    tag_t label(const std::vector<Nx_Leader_Bag>& leaders, int kind = NX_BUILDER_BAG_NOTE)
    {
        const char rows[1][NX_NOTE_ROW_SIZE] = {"LABEL"};
        UF_DRF_object_s association;
        const double position[3] = {0, 0, ORIGIN[2]};
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_label(1, rows, ORIGIN, NX_LEADER_ATTACH_POSITION, &association,
                                      position, &tag),
                  0);
        Nx_Builder_Bag bag;
        bag.kind = kind;
        bag.leaders = leaders;
        EXPECT_EQ(nx_set_builder_bag(tag, bag), 0);
        return tag;
    }

    // Leader k of the label's note builder (the builder kept until the test ends).
    NXOpen::Annotations::LeaderData* leader_of(tag_t label, int k = 0)
    {
        if (builder_ != nullptr) builder_->Destroy();
        auto* aid = dynamic_cast<NXOpen::Annotations::SimpleDraftingAid*>(
            NXOpen::NXObjectManager::Get(label));
        EXPECT_NE(aid, nullptr);
        builder_ =
            NXOpen::Session::GetSession()->Parts()->Display()->Annotations()->CreatePmiNoteBuilder(
                aid);
        return builder_->Leader()->Leaders()->FindItem(k);
    }

    GCO_Dimension2* record() { return model_.record<GCO_Dimension2>(id_); }
    int graphics() { return record()->ngraphics; }
    const GCO_Dim2_Graphics& graphic(int k) { return *record()->graphics[k]; }
    const Dim2_Line& line(int k) { return graphic(k).dim_graphics.dim_line; }
    GCO_Dim2_Term_Symbol* last_symbol()
    {
        return record()->nsymbols > 0 ? record()->term_symbols[record()->nsymbols - 1] : nullptr;
    }
    void add_render_line(double x0, double y0, double x1, double y1)
    {
        quillon_test::add_graphics(record(),
                                   quillon_test::line_of(x0, y0, x1, y1, DIM2_ROLE_RENDER_TEXT));
    }

    quillon_test::Model model_;
    int id_ = 0;
    NXOpen::Annotations::PmiNoteBuilder* builder_ = nullptr;
};

} // namespace leader_test
