// Marking an entity in a view's bit mask: a ditto's shown members down through nested dittos,
// an edge's curve, a cutting plane symbol's group and members; members hidden by their layer or
// their view rows left clear; ids past the mask's bits never written; a loop of dittos ends.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/records.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/views/view_marking.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/drafting_fixtures.h"

using quillon_test::Model;
using quillon_test::Progress_Capture;

namespace {

constexpr int kViewTag = 7001;
constexpr int kOtherTag = 7002;

class View_Marking : public ::testing::Test {
protected:
    void SetUp() override
    {
        progress_log.debug_on = 1;
        const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        view_ = model_.add(GCO_VIEW_3D, create_view_3d(GCO_VIEW3D_FRAME, "Front", o, x, y),
                           GCO_REALM_MODEL, 0, kViewTag);
        other_ = model_.add(GCO_VIEW_3D, create_view_3d(GCO_VIEW3D_FRAME, "Top", o, x, y),
                            GCO_REALM_MODEL, 0, kOtherTag);
    }

    int add_point(int layer = 1)
    {
        const int id = model_.add(GCO_POINT, nullptr);
        model_.slot(id).header->layer_number = layer;
        return id;
    }
    int add_detail(std::vector<int32_t> members, int type = GCO_DETAIL)
    {
        return model_.add(type,
                          create_detail(type == GCO_GROUP ? GCO_GROUP_MEMBERS : GCO_DETAIL_MEMBERS,
                                        static_cast<int>(members.size()), members.data()));
    }
    int add_ditto(int detail)
    {
        const double frame[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        return model_.add(GCO_DITTO, create_ditto(GCO_DITTO_FULL, detail, 1.0, frame));
    }
    int add_edge(int curve)
    {
        const int32_t faces[2] = {-1, -1}, vertices[2] = {-1, -1};
        return model_.add(GCO_EDGE, create_edge(GCO_EDGE_FULL, curve, 0, faces, vertices));
    }
    int add_symbol(int group)
    {
        GCO_Dimension2* d = create_dimension2(0);
        d->dim_type = DIM2_CUTTING_PLANE;
        const int id = model_.add(GCO_DIMENSION2, d);
        model_.slot(id).tg_id = group;
        return id;
    }
    void add_state(int id, int view, int tag, int state)
    {
        const int32_t v[3] = {view, tag, state};
        ASSERT_EQ(add_int_arr_attribute_k_u(model_.slots(), id, 20150109, "KW_GCO_OBJ_3D_VIEW_VIS",
                                            3, v, 'k'),
                  0);
    }
    // A mask of nbits (default: the slots in use) as the store keeps it, (nbits + 8) / 8 bytes.
    void make_mask(int nbits = -1)
    {
        nbits_ = nbits < 0 ? model_.block.num_ents : nbits;
        bytes_.assign(static_cast<size_t>(nbits_ + 8) / 8, 0);
    }
    View_Bits bits() { return View_Bits{nbits_, bytes_.data()}; }
    int mark(int id)
    {
        return mark_entity_visible_in_view(model_.slots(), model_.block.num_ents, id, view_,
                                           "Front", bits(), layers_.data(),
                                           static_cast<int>(layers_.size()));
    }
    std::set<int> marked()
    {
        std::set<int> out;
        for (int id = 0; id < nbits_ + 8; ++id)
            if (view_bit_is_set(bits(), id)) out.insert(id);
        return out;
    }

    Model model_{40};
    Progress_Capture capture_;
    int view_ = -1, other_ = -1;
    std::vector<int> layers_ = std::vector<int>(256, 1);
    int nbits_ = 0;
    std::vector<unsigned char> bytes_;
};

TEST_F(View_Marking, ADittoMarksItsEdgeTheCurveAndTheNestedDittosShownMembers)
{
    const int curve = add_point();
    const int edge = add_edge(curve);
    const int shown = add_point(3);
    const int layer_0 = add_point(0);
    const int past_list = add_point(300); // beyond the 256 layer flags
    const int hidden_layer = add_point(4);
    layers_[3] = 0; // layer 4
    const int inner = add_ditto(add_detail({shown, layer_0, past_list, hidden_layer}));
    const int outer = add_ditto(add_detail({edge, inner}));
    make_mask();
    const std::string said = capture_.written([&] { EXPECT_EQ(mark(outer), 0); });
    EXPECT_EQ(marked(), (std::set<int>{outer, edge, curve, inner, shown}));
    // Under dimension diagnostics the curve's bit is said.
    make_mask();
    addin_options.run.rddim_diags = 1;
    const std::string diags = capture_.written([&] { EXPECT_EQ(mark(edge), 0); });
    addin_options.run.rddim_diags = 0;
    EXPECT_EQ(marked(), (std::set<int>{edge, curve}));
    EXPECT_NE(diags.find("UG curve entity ZID id " + std::to_string(curve) + " (for edge " +
                         std::to_string(edge) + ") ZID id " + std::to_string(curve) +
                         " enabled in view Front \n"),
              std::string::npos)
        << diags;
    const std::string o = std::to_string(outer);
    EXPECT_NE(said.find("INFO : gco id " + o + " (type 36) is visible in view (" +
                        std::to_string(view_) + ") 'Front'\n"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("ZID id " + o + " ZID type 36\n"), std::string::npos) << said;
    EXPECT_NE(said.find("ZID id " + o + " (type 36) enabled in view Front \n"), std::string::npos)
        << said;
}

TEST_F(View_Marking, AMembersViewRowsDecideWhetherItIsMarked)
{
    const int no_rows = add_point();
    const int other_shown = add_point();
    add_state(other_shown, other_, kOtherTag, 1);
    const int this_hidden = add_point();
    add_state(this_hidden, view_, kViewTag, 0);
    const int this_pmi = add_point();
    add_state(this_pmi, view_, kViewTag, 2);
    // A later row for this view overrules a row that shows it elsewhere.
    const int both = add_point();
    add_state(both, other_, kOtherTag, 2);
    add_state(both, view_, kViewTag, 1);
    // A row hidden in another view does not hide it here.
    const int other_hidden = add_point();
    add_state(other_hidden, other_, kOtherTag, 0);
    // A row naming no view is passed over (said); one naming this view under a stale tag too.
    const int not_a_view = add_point();
    add_state(not_a_view, no_rows, 1, 1);
    const int stale = add_point();
    add_state(stale, view_, kViewTag + 100, 0);
    // Not a shown model entity, or a 3D view: never a member shown.
    const int drawing_realm = add_point();
    model_.slot(drawing_realm).header->realm = GCO_REALM_DRAWING;
    const int blanked = add_point();
    model_.slot(blanked).header->visible = 'n';
    const int ditto =
        add_ditto(add_detail({no_rows, other_shown, this_hidden, this_pmi, both, other_hidden,
                              not_a_view, stale, drawing_realm, blanked, other_, 99, -4}));
    make_mask();
    const std::string said = capture_.written([&] {
        EXPECT_EQ(mark_ditto_members_visible_in_view(model_.slots(), model_.block.num_ents, ditto,
                                                     view_, "Front", bits(), layers_.data(), 256),
                  0);
    });
    EXPECT_EQ(marked(), (std::set<int>{no_rows, this_pmi, both, other_hidden, not_a_view, stale}));
    EXPECT_NE(said.find("INFO : KW_GCO_OBJ_3D_VIEW_VIS attr gco_id = " + std::to_string(no_rows) +
                        " is not a view\n"),
              std::string::npos)
        << said;
    // The ditto itself is the caller's to mark; a slot that is no ditto is refused.
    EXPECT_FALSE(view_bit_is_set(bits(), ditto));
    EXPECT_EQ(mark_ditto_members_visible_in_view(model_.slots(), model_.block.num_ents, no_rows,
                                                 view_, "Front", bits(), layers_.data(), 256),
              -1);
    EXPECT_EQ(mark_ditto_members_visible_in_view(model_.slots(), model_.block.num_ents,
                                                 model_.block.num_ents, view_, "Front", bits(),
                                                 layers_.data(), 256),
              -1);
}

TEST_F(View_Marking, ACuttingPlaneSymbolMarksItsGroupAndMembersOrOnlyItself)
{
    const int a = add_point();
    const int b = add_point(200); // a group member is marked whatever its layer
    const int group = add_detail({a, b, 77}, GCO_GROUP);
    const int symbol = add_symbol(group);
    const int alone = add_symbol(-1);
    const int to_detail = add_symbol(add_detail({a}));
    make_mask();
    EXPECT_EQ(mark(symbol), 0);
    EXPECT_EQ(marked(), (std::set<int>{symbol, group, a, b}));
    make_mask();
    EXPECT_EQ(mark(alone), 0);
    EXPECT_EQ(mark(to_detail), 0);
    EXPECT_EQ(marked(), (std::set<int>{alone, to_detail}));
}

TEST_F(View_Marking, IdsPastTheMasksBitsAreNeverMarked)
{
    // The mask was built for the slots in use then; what came later has no bit.
    const int old_point = add_point();
    make_mask();
    const int late_curve = add_point();
    const int late_edge = add_edge(late_curve);
    const int late_member = add_point();
    const int group = add_detail({old_point, late_member}, GCO_GROUP);
    const int symbol = add_symbol(group);
    const int ditto = add_ditto(add_detail({late_member, late_edge}));
    const std::vector<unsigned char> before = bytes_;
    std::string said;
    for (int id : {late_edge, symbol, ditto})
        said += capture_.written([&] { EXPECT_EQ(mark(id), 0); });
    EXPECT_EQ(marked(), (std::set<int>{old_point}));
    std::vector<unsigned char> expected = before;
    expected[old_point / 8] |= static_cast<unsigned char>(0x80 >> (old_point % 8));
    EXPECT_EQ(bytes_, expected); // the spare bit at nbits stays as it was
    EXPECT_NE(said.find("INFO : gco id " + std::to_string(symbol) + " is past the " +
                        std::to_string(nbits_) + " bits of the mask of view " +
                        std::to_string(view_) + ": not marked\n"),
              std::string::npos)
        << said;
}

TEST_F(View_Marking, ALoopOfDittosEnds)
{
    // A damaged model: a ditto whose detail holds the ditto itself, and two dittos placing each
    // other's details.
    const int p = add_point();
    const int self_detail = add_detail({p});
    const int self = add_ditto(self_detail);
    static_cast<GCO_Detail*>(model_.slot(self_detail).entity)->ents[0] = self;
    const int d1 = add_detail({p});
    const int d2 = add_detail({p});
    const int a = add_ditto(d1);
    const int b = add_ditto(d2);
    auto* r1 = static_cast<GCO_Detail*>(model_.slot(d1).entity);
    auto* r2 = static_cast<GCO_Detail*>(model_.slot(d2).entity);
    r1->ents[0] = b;
    r2->ents[0] = a;
    make_mask();
    EXPECT_EQ(mark(self), 0);
    EXPECT_EQ(mark(a), 0);
    EXPECT_EQ(marked(), (std::set<int>{self, a, b}));
}

TEST_F(View_Marking, BadArgumentsMarkNothing)
{
    const int p = add_point();
    make_mask();
    EXPECT_EQ(mark_entity_visible_in_view(nullptr, model_.block.num_ents, p, view_, "Front", bits(),
                                          layers_.data(), 256),
              -1);
    EXPECT_EQ(mark(-1), -1);
    EXPECT_EQ(mark(model_.block.num_ents), -1);
    const int bare = model_.block.num_ents++;
    EXPECT_EQ(mark(bare), -1);
    // No layer flags: no ditto member is on a visible layer.
    const int ditto = add_ditto(add_detail({p}));
    make_mask();
    EXPECT_EQ(mark_entity_visible_in_view(model_.slots(), model_.block.num_ents, ditto, view_,
                                          nullptr, bits(), nullptr, 0),
              0);
    EXPECT_EQ(marked(), (std::set<int>{ditto}));
}

} // namespace
