// Dittos: a workspace read once as a detail with a ditto entity per
// placement, nested dittos, component selection, the refusal of a ditto of
// a workspace being read or of a placement without scale, and exploded dittos.
#include <cmath>
#include <string>
#include <vector>

#include "catia4/read/walk/workspaces.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/structure_records.h"
#include "tests/support/catia4/catia4_driver_test_support.h"

namespace {

// Builds models whose workspaces are placed by ditto elements and checks the slots, log and status
// of the read. As a rule a workspace is read once into a detail that lists its members, and each
// placement becomes a ditto entity that points at this detail. With ditto_structure 0 the members
// are instead read again for each placement and moved by it. A placement is twelve numbers, a
// matrix row by row and then an offset. The driver settings and masks are shared state and have to
// be set before read_model; a refused ditto shows in the log and in run_status.
const std::vector<double> unit_placement = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

Catia4Entry shown_point()
{
    Catia4Entry e = typed(1);
    e.flags = 0x84;
    return e;
}

uint32_t add_point(Catia4Builder& b, Catia4Ring* ring, double x)
{
    const std::vector<Catia4SubRecord> subs = {{2, model_doubles({x, 0, 0}, b.flavour)}};
    // A null ring puts the point into the master workspace, otherwise it joins the ring of the
    // given one.
    return ring ? catia4_add_element_to(b, *ring, shown_point(), subs)
                : catia4_add_element(b, shown_point(), subs);
}

// A line member for a composite curve of the workspace.
Catia4Member line_member(Catia4Flavour f)
{
    return {-10, {{3, model_doubles({0, 1}, f)}, {2, model_doubles({2, 0, 0, 0, 0, 0}, f)}}, {}, 5};
}

} // namespace

// Adds look-ups by type, tag and ditto record to the driver fixture. The ids they give are slot
// indices and hold for the block of the latest read. ditto_at casts without looking at the type,
// so it may be given only the id of a GCO_DITTO slot.
class Catia4DittoTest : public Catia4DriverTest {
protected:
    std::vector<int> slots_of_type(int type) const
    {
        std::vector<int> ids;
        // Slot 0 is passed over: it is there even when a read yields nothing, which is why the
        // tests of refused or empty dittos expect num_ents 1.
        for (int i = 1; i < block.num_ents; ++i)
            if (type_of(&block.gco_data[i]) == type) ids.push_back(i);
        return ids;
    }
    std::string tag_of(int id) const
    {
        char text[64];
        return get_tag_attribute(block.gco_data, id, text, sizeof text) == 0 ? text : "<none>";
    }
    const GCO_Ditto* ditto_at(int id) const
    {
        return static_cast<const GCO_Ditto*>(block.gco_data[id].entity);
    }
};

TEST_F(Catia4DittoTest, TwoDittosOfOneWorkspaceShareOneDetail)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    // The ring stands for the workspace while it is filled; its workspace number is what a ditto
    // refers to.
    Catia4Ring wheel = catia4_add_named_workspace(b, "WHEEL");
    const uint32_t p = add_point(b, &wheel, 1);
    const uint32_t c = catia4_add_composite(b, &wheel, 1, {line_member(b.flavour)}, "RIM");
    const uint32_t d1 = catia4_add_ditto(b, nullptr, wheel.workspace, unit_placement);
    const uint32_t d2 =
        catia4_add_ditto(b, nullptr, wheel.workspace, {0, 1, 0, -1, 0, 0, 0, 0, 1, 5, 6, 7});
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    const std::vector<int> details = slots_of_type(GCO_DETAIL);
    const std::vector<int> dittos = slots_of_type(GCO_DITTO);
    ASSERT_EQ(details.size(), 1u);
    ASSERT_EQ(dittos.size(), 2u);
    const int detail = details[0];
    const GCO_Data& ds = block.gco_data[detail];
    EXPECT_EQ(ds.he_id, static_cast<int>(wheel.workspace));
    // Usage 'g' marks a slot that is used by another one, as a detail and its members are; the
    // dittos placed in the master workspace keep 'n'.
    EXPECT_EQ(ds.header->usage, 'g');
    EXPECT_EQ(tag_of(detail), "WHEEL");
    // Its members: the point and the composite curve's line, both used by it.
    const GCO_Detail* list = static_cast<const GCO_Detail*>(ds.entity);
    ASSERT_EQ(list->num_ents, 2);
    const GCO_Data* point = slot_of(p);
    // The composite has one member and gets no slot of its own here: the line carries the
    // composite's element number, so the look-up leads straight to it.
    const GCO_Data* line = slot_of(c);
    ASSERT_NE(point, nullptr);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(list->ents[0], point - block.gco_data);
    EXPECT_EQ(list->ents[1], line - block.gco_data);
    EXPECT_EQ(point->header->usage, 'g');
    EXPECT_EQ(line->header->usage, 'g');
    // Each ditto entity names its element and the detail.
    const int expected_he[2] = {static_cast<int>(d1), static_cast<int>(d2)};
    for (int k = 0; k < 2; ++k) {
        const GCO_Data& s = block.gco_data[dittos[k]];
        EXPECT_EQ(s.he_id, expected_he[k]);
        EXPECT_EQ(s.header->usage, 'n');
        EXPECT_EQ(ditto_at(dittos[k])->detail_id, detail);
    }
    EXPECT_EQ(ditto_at(dittos[1])->offset.x, 5.0);
    // The second of the twelve numbers lands in row 0, column 1, so the matrix is stored row by
    // row.
    EXPECT_EQ(ditto_at(dittos[1])->matrix.m[0][1], 1.0);
    const std::string log = take_log();
    EXPECT_NE(log.find("catia detail WHEEL id " + std::to_string(wheel.workspace) +
                       " processed - gco id " + std::to_string(detail) + "\n"),
              std::string::npos)
        << log;
    // The second ditto finds the detail that the first one made and reuses it, so the workspace is
    // not read again.
    EXPECT_NE(log.find("catia detail id " + std::to_string(wheel.workspace) +
                       " previously processed - gco id " + std::to_string(detail) + "\n"),
              std::string::npos);
    EXPECT_EQ(run_status.read_status, 0);
}

TEST_F(Catia4DittoTest, ThePlacementsScaleComesOutOfItsMatrix)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Ring ws = catia4_add_workspace(b);
    add_point(b, &ws, 1);
    // Each matrix row has length 2. That becomes the scale and is divided out, leaving entries of
    // 1 and -1, while the offset stays as it is.
    catia4_add_ditto(b, nullptr, ws.workspace, {0, 2, 0, -2, 0, 0, 0, 0, 2, 10, 20, 30});
    ASSERT_EQ(read_model(b), 0);
    const std::vector<int> dittos = slots_of_type(GCO_DITTO);
    ASSERT_EQ(dittos.size(), 1u);
    const GCO_Ditto* d = ditto_at(dittos[0]);
    EXPECT_EQ(d->scale, 2.0);
    EXPECT_EQ(d->matrix.m[0][1], 1.0);
    EXPECT_EQ(d->matrix.m[1][0], -1.0);
    EXPECT_EQ(d->matrix.m[2][2], 1.0);
    EXPECT_EQ(d->offset.z, 30.0);
}

TEST_F(Catia4DittoTest, AWorkspaceWithNothingToReadMakesNoDetailAndNoDitto)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Ring empty = catia4_add_workspace(b);
    catia4_add_ditto(b, nullptr, empty.workspace, unit_placement);
    ASSERT_EQ(read_model(b), 0);
    // An empty workspace is no failure: neither detail nor ditto is made, the status stays 0 and
    // slot 0 alone remains.
    EXPECT_EQ(block.num_ents, 1);
    EXPECT_EQ(run_status.read_status, 0);
}

TEST_F(Catia4DittoTest, ANestedDittoIsReadInsideItsDetailAndTheWalkGoesOnAfterIt)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Ring inner = catia4_add_named_workspace(b, "BOLT");
    add_point(b, &inner, 1);
    Catia4Ring outer = catia4_add_named_workspace(b, "PLATE");
    const uint32_t op = add_point(b, &outer, 2);
    const uint32_t nested = catia4_add_ditto(b, &outer, inner.workspace, unit_placement);
    // Added behind the nested ditto, so it reaches PLATE's list only if the walk takes up the
    // outer workspace again after BOLT is done.
    add_point(b, &outer, 3);
    catia4_add_ditto(b, nullptr, outer.workspace, unit_placement);
    const uint32_t after = add_point(b, nullptr, 4);
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    const std::vector<int> details = slots_of_type(GCO_DETAIL);
    ASSERT_EQ(details.size(), 2u);
    // The inner detail is made while the outer workspace is still being walked, so BOLT gets the
    // lower slot although the read began with PLATE.
    EXPECT_EQ(tag_of(details[0]), "BOLT");
    EXPECT_EQ(tag_of(details[1]), "PLATE");
    // PLATE lists its two points and the ditto of BOLT.
    const GCO_Detail* plate = static_cast<const GCO_Detail*>(block.gco_data[details[1]].entity);
    ASSERT_EQ(plate->num_ents, 3);
    EXPECT_EQ(plate->ents[0], slot_of(op) - block.gco_data);
    const GCO_Data& inner_ditto = block.gco_data[plate->ents[1]];
    EXPECT_EQ(type_of(&inner_ditto), GCO_DITTO);
    EXPECT_EQ(inner_ditto.he_id, static_cast<int>(nested));
    // A ditto inside a detail is itself a member, hence 'g' where a ditto of the master workspace
    // has 'n'.
    EXPECT_EQ(inner_ditto.header->usage, 'g');
    // The master workspace's walk goes on after the ditto, in its own workspace.
    const GCO_Data* last = slot_of(after);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->header->usage, 'n');
    // Nothing may be left in this list once the read is over, neither from the nested workspace
    // nor from the outer one.
    EXPECT_EQ(reader_state_v4.workspaces_read.size(), 0u);
    EXPECT_EQ(run_status.read_status, 0) << take_log();
}

TEST_F(Catia4DittoTest, ADittoOfAWorkspaceBeingReadIsRefused)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Ring a = catia4_add_workspace(b);
    Catia4Ring c = catia4_add_workspace(b);
    add_point(b, &a, 1);
    // The read goes from the master to A and from A to C. This ditto leads from A to A and the one
    // in C leads back to A; both would go round for ever, while the step from A to C is sound and
    // must be kept.
    const uint32_t self = catia4_add_ditto(b, &a, a.workspace, unit_placement);
    const uint32_t to_c = catia4_add_ditto(b, &a, c.workspace, unit_placement);
    add_point(b, &c, 2);
    const uint32_t back = catia4_add_ditto(b, &c, a.workspace, unit_placement);
    catia4_add_ditto(b, nullptr, a.workspace, unit_placement);
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    const std::string log = take_log();
    for (uint32_t refused : {self, back})
        EXPECT_NE(log.find("Error: for catia id " + std::to_string(refused) + " type 28\n"),
                  std::string::npos)
            << log;
    // The blank after the number keeps a longer id that starts with the same digits from matching.
    EXPECT_EQ(log.find("Error: for catia id " + std::to_string(to_c) + " "), std::string::npos);
    EXPECT_NE(log.find("Error: processing nested ditto - -1\n"), std::string::npos);
    // read_model still returns 0 when single elements fail; their failure shows only in run_status
    // and in the log.
    EXPECT_EQ(run_status.read_status, 1);
    // The rest is read: both details, the ditto of C inside A and the ditto of A.
    EXPECT_EQ(slots_of_type(GCO_DETAIL).size(), 2u);
    // One is the ditto of C inside A, the other the ditto of A in the master workspace.
    EXPECT_EQ(slots_of_type(GCO_DITTO).size(), 2u);
}

TEST_F(Catia4DittoTest, APlacementWithoutScaleIsRefused)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Ring ws = catia4_add_workspace(b);
    add_point(b, &ws, 1);
    // The first matrix row is all zeros and so has no length to take a scale from or divide by.
    const uint32_t d =
        catia4_add_ditto(b, nullptr, ws.workspace, {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    // Nothing stays behind for the refused placement: no ditto, no detail and not the workspace's
    // point either.
    EXPECT_EQ(block.num_ents, 1);
    EXPECT_EQ(run_status.read_status, 1);
    const std::string log = take_log();
    EXPECT_NE(log.find("Error: for catia id " + std::to_string(d) + " type 28\n"),
              std::string::npos);
    EXPECT_NE(log.find("Error: in ditto processing -1\n"), std::string::npos);
}

TEST_F(Catia4DittoTest, TheSelectedComponentIsReadAloneAsOrdinaryEntities)
{
    // Mode and name must be set before the read, since they decide which workspace is read at all.
    catia4_driver_settings.component_mode = COMPONENT_ONLY;
    catia4_driver_settings.component_name = "PART";
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Ring part = catia4_add_named_workspace(b, "PART");
    const uint32_t inside = add_point(b, &part, 1);
    Catia4Ring other = catia4_add_named_workspace(b, "OTHER");
    const uint32_t elsewhere = add_point(b, &other, 2);
    const uint32_t master = add_point(b, nullptr, 3);
    // PART is placed like any other workspace, yet in this mode its content is read directly and
    // the placement makes neither a detail nor a ditto.
    catia4_add_ditto(b, nullptr, part.workspace, unit_placement);
    catia4_add_ditto(b, nullptr, other.workspace, unit_placement);
    ASSERT_EQ(read_model(b), 0);
    const GCO_Data* s = slot_of(inside);
    ASSERT_NE(s, nullptr);
    // Without a detail to own it, the point counts as an ordinary entity and keeps usage 'n'.
    EXPECT_EQ(s->header->usage, 'n');
    EXPECT_EQ(slot_of(master), nullptr);
    EXPECT_EQ(slot_of(elsewhere), nullptr); // read after the component: nothing more
    EXPECT_TRUE(slots_of_type(GCO_DETAIL).empty());
    EXPECT_TRUE(slots_of_type(GCO_DITTO).empty());
    EXPECT_EQ(entity_mask[MASK_POINT], 1); // given back after the read
}

TEST_F(Catia4DittoTest, ExplodedDittosReadTheWorkspaceAgainAndPlaceEachCopy)
{
    // Switches from shared details to copies: each ditto reads the workspace anew and applies its
    // own placement to what it has just read.
    catia4_driver_settings.ditto_structure = 0;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Ring ws = catia4_add_workspace(b);
    const uint32_t p = add_point(b, &ws, 1);
    const uint32_t d1 =
        catia4_add_ditto(b, nullptr, ws.workspace, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 5});
    const uint32_t d2 =
        catia4_add_ditto(b, nullptr, ws.workspace, {0, 2, 0, -2, 0, 0, 0, 0, 2, 10, 0, 0});
    const uint32_t after = add_point(b, nullptr, 7);
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    const std::vector<int> points = slots_of_type(GCO_POINT);
    // Two copies of the workspace's point and the point that follows the dittos.
    ASSERT_EQ(points.size(), 3u);
    // The point (1, 0, 0) multiplies the matrix from the left, so it picks out row 0. The first
    // placement gives (1, 0, 0) + (0, 0, 5) = (1, 0, 5), the second (0, 2, 0) + (10, 0, 0) = (10,
    // 2, 0). With rows and columns exchanged, the second would give y = -2.
    const double want[2][3] = {{1, 0, 5}, {10, 2, 0}};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const GCO_Data& s = block.gco_data[points[k]];
        // Copies keep the element number of their source, so one number can belong to several
        // slots and they are told apart by slot order.
        EXPECT_EQ(s.he_id, static_cast<int>(p));
        EXPECT_EQ(s.header->usage, 'n');
        const GCO_Point* q = static_cast<const GCO_Point*>(s.entity);
        EXPECT_NEAR(q->x, want[k][0], 1e-12);
        EXPECT_NEAR(q->y, want[k][1], 1e-12);
        EXPECT_NEAR(q->z, want[k][2], 1e-12);
    }
    EXPECT_EQ(block.gco_data[points[2]].he_id, static_cast<int>(after));
    EXPECT_TRUE(slots_of_type(GCO_DETAIL).empty());
    EXPECT_TRUE(slots_of_type(GCO_DITTO).empty());
    const std::string log = take_log();
    for (uint32_t d : {d1, d2})
        EXPECT_NE(log.find("ditto catia id " + std::to_string(d) + " layer 0 processed \n"),
                  std::string::npos)
            << log;
    EXPECT_EQ(run_status.read_status, 0);
}

TEST_F(Catia4DittoTest, ADetailWhoseWalkBreaksKeepsNoneOfItsMembers)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Ring ws = catia4_add_workspace(b);
    const uint32_t p = add_point(b, &ws, 1);
    // The point's ring link leads past the Index: the walk cannot go on.
    put_be32(b.index, (catia4_entry_of(b, p) - 1) * 8 + 28, 0xFFFFFF);
    catia4_add_ditto(b, nullptr, ws.workspace, unit_placement);
    const uint32_t after = add_point(b, nullptr, 2);
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    // The point itself can be read, but the walk fails on the way to the next element, and the
    // members gathered so far are dropped with the detail.
    EXPECT_EQ(slot_of(p), nullptr);
    EXPECT_TRUE(slots_of_type(GCO_DETAIL).empty());
    EXPECT_NE(slot_of(after), nullptr);
    // Slot 0 and the point behind the ditto: the failure stays within the ditto and the master
    // walk goes on.
    EXPECT_EQ(block.num_ents, 2);
    EXPECT_EQ(run_status.read_status, 1);
    EXPECT_NE(take_log().find("Error: in ditto processing -1\n"), std::string::npos);
}

TEST_F(Catia4DittoTest, EachKindOfAWorkspaceTakesItsRoadIntoTheDetail)
{
    // Both bits are needed, because the workspace holds plain curves as well as a NURBS curve.
    entity_mask[MASK_CURVE] = MASK_BIT_PLAIN | MASK_BIT_NURBS;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const Catia4Flavour f = b.flavour;
    Catia4Ring ws = catia4_add_named_workspace(b, "KINDS");
    // Captures by reference, so that each element extends the same ring and the members keep the
    // order of these calls.
    auto add = [&](int type, const std::vector<Catia4SubRecord>& subs) {
        Catia4Entry e = typed(type);
        e.flags = 0x84;
        return catia4_add_element_to(b, ws, e, subs);
    };
    const uint32_t line =
        add(2, {{3, model_doubles({0, 1}, f)}, {2, model_doubles({1, 0, 0, 0, 0, 0}, f)}});
    const Bytes segments = catia4_curve_segments({{{0, 1}, {0, 1}, {0, 0}}}, f);
    const uint32_t curve = add(3, {{3, catia4_curve_limits(1, 1, 0.0, 1.0, f)}, {2, segments}});
    // Changed in a copy, so that the intact curve and the damaged one share limits and differ only
    // in the order of their segment.
    Bytes broken = segments;
    put_be16(broken, 8 + 2, 0); // its segment of order 0
    const uint32_t damaged = add(3, {{3, catia4_curve_limits(1, 1, 0.0, 1.0, f)}, {2, broken}});
    const uint32_t plane = add(4, {{2, model_doubles({0, 1, 0, 0, 0, 1, 0, 0, 0}, f)}});
    Catia4NurbsCurve nc;
    // Four poles of three coordinates each. The multiplicities 4 and 4 make eight knots, and 8 - 4
    // - 1 gives degree 3.
    nc.poles = {0, 0, 0, 1, 0, 0, 2, 1, 0, 3, 1, 1};
    nc.multiplicities = {4, 4};
    nc.knots = {0, 1};
    nc.weights = {1, 1, 1, 1};
    const uint32_t nurbs = add(46, catia4_nurbs_curve(nc, f));
    // Sixteen zero bytes are no usable solid data, so this element fails with a message of its
    // own.
    const uint32_t solid = add(17, {{2, Bytes(16, 0)}});
    catia4_add_ditto(b, nullptr, ws.workspace, unit_placement);
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    const std::vector<int> details = slots_of_type(GCO_DETAIL);
    ASSERT_EQ(details.size(), 1u);
    const GCO_Detail* list = static_cast<const GCO_Detail*>(block.gco_data[details[0]].entity);
    std::vector<int> members(list->ents, list->ents + list->num_ents);
    std::vector<int> expected;
    // The expected list follows the order in which the elements were added, with the failed ones
    // and the NURBS curve left out.
    for (uint32_t n : {line, curve, plane}) {
        const GCO_Data* s = slot_of(n);
        ASSERT_NE(s, nullptr) << n;
        EXPECT_EQ(s->header->usage, 'g');
        expected.push_back(static_cast<int>(s - block.gco_data));
    }
    EXPECT_EQ(members, expected);
    // The NURBS curve is read but not listed; the damaged curve and the solid fail alone.
    const GCO_Data* n = slot_of(nurbs);
    ASSERT_NE(n, nullptr);
    // Not being listed in the detail, the NURBS curve keeps 'n' although it comes from the same
    // workspace.
    EXPECT_EQ(n->header->usage, 'n');
    EXPECT_EQ(slot_of(damaged), nullptr);
    EXPECT_EQ(slot_of(solid), nullptr);
    const std::string log = take_log();
    EXPECT_NE(log.find("Error: for catia id " + std::to_string(damaged) + " type 3\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Error: isolated solid data is invalid\n"), std::string::npos) << log;
    // The two failures set the status, but the detail and its three good members remain.
    EXPECT_EQ(run_status.read_status, 1);
}

TEST_F(Catia4DittoTest, ExplodedCopiesReadWithDraftingKeepTheirVisibility)
{
    // Both settings matter: dittos are exploded while drafting is read as well, so the line is
    // copied and moved with the drafting steps active.
    catia4_driver_settings.ditto_structure = 0;
    catia4_driver_settings.drafting_level = 2;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Ring ws = catia4_add_workspace(b);
    const Catia4Flavour f = b.flavour;
    Catia4Entry e = typed(2);
    e.flags = 0x84;
    const uint32_t line = catia4_add_element_to(
        b, ws, e, {{3, model_doubles({0, 1}, f)}, {2, model_doubles({1, 0, 0, 0, 0, 0}, f)}});
    catia4_add_ditto(b, nullptr, ws.workspace, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 3, 0});
    ASSERT_EQ(read_model(b), 0);
    const GCO_Data* s = slot_of(line);
    ASSERT_NE(s, nullptr);
    // The line is stored as a string of points, and the placement has to move those points.
    EXPECT_EQ(type_of(s), GCO_STRING);
    const GCO_String* str = static_cast<const GCO_String*>(s->entity);
    // Index 1 is the y of the first point: 0 in the workspace plus the offset 3.
    EXPECT_EQ(str->sections[0].points[1], 3.0); // moved by the placement
}

TEST_F(Catia4DittoTest, ADittoWithoutAWorkspaceIsReported)
{
    // Raised before the read, so that the Debug line looked for below is written to the log.
    debug_level = 4;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Entry e = typed(28);
    e.flags = 0x84;
    catia4_add_element(b, e, {{2, model_doubles(unit_placement, b.flavour)}}); // no link to one
    // Its count is -1: the points make the model's count positive.
    add_point(b, nullptr, 1);
    add_point(b, nullptr, 2);
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    const std::string log = take_log();
    EXPECT_NE(log.find("ERROR : finding workspace from ditto \n"), std::string::npos) << log;
    EXPECT_NE(log.find("Debug: ditto referenced from master wsp \n"), std::string::npos);
    // The ditto is the first element added to the model, hence id 1.
    EXPECT_NE(log.find("Error: for catia id 1 type 28\n"), std::string::npos);
    EXPECT_EQ(run_status.read_status, 1);
    // Slot 0 and the two points; the ditto without a workspace takes none.
    EXPECT_EQ(block.num_ents, 3);
}

TEST_F(Catia4DittoTest, ADittoWhoseNestedCountsMultiplyReservesABoundedShare)
{
    // Six levels of sixteen dittos of the next workspace: the estimate of the
    // top ditto is 16^6 slots, while the structure the read makes holds a
    // detail per workspace and a ditto per instance.
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    constexpr int levels = 6, per_level = 16;
    std::vector<Catia4Ring> rings;
    // All workspaces are created first, since a ditto on one level needs the workspace number of
    // the next.
    for (int i = 0; i < levels; ++i) rings.push_back(catia4_add_workspace(b));
    // Only the deepest workspace holds a point. Without it that level would be empty and make
    // neither detail nor ditto, and so would each level above it.
    add_point(b, &rings[levels - 1], 1);
    // Stops one short of the last level, which has no further workspace to place.
    for (int i = 0; i + 1 < levels; ++i)
        for (int k = 0; k < per_level; ++k)
            catia4_add_ditto(b, &rings[i], rings[i + 1].workspace, unit_placement);
    catia4_add_ditto(b, nullptr, rings[0].workspace, unit_placement);
    ASSERT_EQ(read_model(b), 0);
    EXPECT_EQ(slots_of_type(GCO_DETAIL).size(), static_cast<size_t>(levels));
    // Five levels of sixteen dittos and the one in the master workspace: 5 * 16 + 1 = 81. Each
    // workspace is read once, so the count grows by sums and not by products.
    EXPECT_EQ(slots_of_type(GCO_DITTO).size(), static_cast<size_t>((levels - 1) * per_level + 1));
    // Looks at the slots reserved, not at those in use: the multiplied estimate must be cut off by
    // the limit before it turns into memory.
    EXPECT_LT(block.max_ents, 2 * DITTO_RESERVE_LIMIT);
    EXPECT_EQ(run_status.read_status, 0);
}
