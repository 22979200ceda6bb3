// The B-rep back-ups of CSG solids: each CSG solid lists the B-rep solids of
// its own element, in gco id order, and those become members.
#include "catia4/read/driver/brep_backups.h"

#include <gtest/gtest.h>

#include "gco/store/tables/create_modes.h"
#include "gco/store/csg_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"

namespace {

void put(GCO_Block& b, int id, int type, int he_id, void* entity = nullptr)
{
    b.gco_data[id].header = create_entity_header(600, type, 0, 'm', 0, 'y', 'n');
    b.gco_data[id].he_id = he_id;
    b.gco_data[id].entity = entity;
}

} // namespace

TEST(Catia4BrepBackups, EachCsgSolidListsTheBrepSolidsOfItsElement)
{
    GCO_Block b{};
    ASSERT_EQ(expand_gco_block(&b, 7), 0);
    b.num_ents = 7;
    put(b, 1, GCO_CSOL, 7, create_csol(GCO_MODE_EMPTY));
    put(b, 2, GCO_BREP, 7);
    put(b, 3, GCO_BREP, 8); // another element's
    put(b, 4, GCO_BREP, 7);
    put(b, 5, GCO_CSOL, 0, create_csol(GCO_MODE_EMPTY)); // no CATIA id: passed over
    put(b, 6, GCO_CSOL, 8);                              // no record: its list cannot be made
    EXPECT_EQ(list_csg_brep_backups(&b), std::vector<int>{6});
    const GCO_Csol* c = static_cast<const GCO_Csol*>(b.gco_data[1].entity);
    ASSERT_EQ(c->num_breps, 2);
    EXPECT_EQ(c->brep_ids[0], 2);
    EXPECT_EQ(c->brep_ids[1], 4);
    EXPECT_EQ(b.gco_data[2].header->usage, 'g');
    EXPECT_EQ(b.gco_data[4].header->usage, 'g');
    EXPECT_EQ(b.gco_data[3].header->usage, 'g'); // listed under the record-less solid 8
    EXPECT_EQ(static_cast<const GCO_Csol*>(b.gco_data[5].entity)->num_breps, 0);
    // Listed again, the list is replaced, not doubled.
    list_csg_brep_backups(&b);
    EXPECT_EQ(static_cast<const GCO_Csol*>(b.gco_data[1].entity)->num_breps, 2);
    free_gco_block(&b);
}
