// The detail listings below the list of entities.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "gco/attributes/named_attributes.h"
#include "store_ops/reports/entity_listings.h"
#include "gco/store/csg_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "runtime/messages.h"
#include "tests/support/breps/brep_fixtures.h"

namespace {

// A block whose slots may hold records that it owns or records that live on the test's stack. The
// second kind is noted in borrowed, so that the destructor can take it out before the block is
// released.
struct Listing_Block {
    GCO_Block block{nullptr, 0, 0, -1};
    std::vector<void*> borrowed;
    explicit Listing_Block(int n)
    {
        expand_gco_block(&block, n);
        block.num_ents = n;
    }
    ~Listing_Block()
    {
        // Releasing the block must not reach records that were never on the heap, so their slots
        // are emptied first. Only the addresses are compared: the tests declare these records
        // after the block, so their lifetime is already over here.
        for (int id = 0; id < block.num_ents; ++id)
            for (void* p : borrowed)
                if (block.gco_data[id].entity == p) block.gco_data[id].entity = nullptr;
        free_gco_block(&block);
    }
    // Pass own as false for a record on the stack; otherwise the block would release it.
    void put(int id, int type, void* record, char usage = 'n', bool own = true)
    {
        block.gco_data[id].he_id = id;
        block.gco_data[id].header = create_entity_header(600, type, 0, 'm', 'y', 'y', usage);
        block.gco_data[id].entity = record;
        if (!own) borrowed.push_back(record);
    }
};

// Runs f with screen output switched on and returns what it wrote to stdout. The earlier screen
// setting is put back afterwards. Calls must not be nested, since gtest allows one capture of
// stdout at a time.
std::string screen_of(const std::function<void()>& f)
{
    const int saved = progress_log.screen_on;
    progress_log.screen_on = 1;
    testing::internal::CaptureStdout();
    f();
    progress_log.screen_on = saved;
    return testing::internal::GetCapturedStdout();
}

} // namespace

TEST(EntityListings, CsgSolidsByOperationCountNewestCountFirst)
{
    Listing_Block m(4);
    GCO_Csol csols[4] = {};
    Listing_Input in;
    const int ops[4] = {3, 5, 3, 7}; // in list order
    for (int k = 0; k < 4; ++k) {
        csols[k].record_type = GCO_CSOL;
        csols[k].num_ops = ops[k];
        m.put(k, GCO_CSOL, &csols[k], 'n', false);
        in.solids.push_back({GCO_CSOL, k});
    }
    // Level 2 has one line per operation count. The counts first appear as 3, 5, 7 and are printed
    // the other way round. The second solid with 3 operations joins its group without moving it to
    // the front, otherwise 3 would come before 5.
    EXPECT_EQ(screen_of([&] { list_csg_details(&m.block, in, 2); }),
              "      +----------------------------------+\n"
              "        1       CSGsols  -  7   operations each\n"
              "        1       CSGsols  -  5   operations each\n"
              "        2       CSGsols  -  3   operations each\n"
              "      +----------------------------------+\n\n");
    // Level 1 adds everything up: 3 + 5 + 3 + 7 = 18 operations in 4 solids.
    EXPECT_EQ(screen_of([&] { list_csg_details(&m.block, in, 1); }),
              "        4       CSGsols  -  18  operations in total\n"
              "      +----------------------------------+\n\n");
}

TEST(EntityListings, DittosByDetailWithBadDetailIdsNamedBlank)
{
    Listing_Block m(6);
    GCO_Detail p{GCO_DETAIL, 0, nullptr}, q{GCO_DETAIL, 0, nullptr};
    m.put(0, GCO_DETAIL, &p, 'g', false);
    m.put(1, GCO_DETAIL, &q, 'g', false);
    // The detail records are left without a name, so the listing has to take it from this
    // attribute.
    add_text_attribute_k_u(m.block.gco_data, 0, 1001, "TAG", "P", 'k');
    add_text_attribute_k_u(m.block.gco_data, 1, 1001, "TAG", "Q", 'k');
    GCO_Ditto d[4] = {};
    const int details[4] = {0, 0, 1, 55}; // 55 is outside the block
    Listing_Input in;
    for (int k = 0; k < 4; ++k) {
        d[k].record_type = GCO_DITTO;
        d[k].detail_id = details[k];
        m.put(2 + k, GCO_DITTO, &d[k], 'n', false);
        // Inserting at the front makes the list run from the newest ditto to the oldest, slots 5,
        // 4, 3, 2.
        in.dittos.insert(in.dittos.begin(), 2 + k);
    }
    const std::string text = screen_of([&] { list_ditto_details(&m.block, in, 2); });
    EXPECT_NE(text.find("        2       Dittos  -  Detail 'P'\n"), std::string::npos) << text;
    EXPECT_NE(text.find("        1       Dittos  -  Detail 'Q'\n"), std::string::npos) << text;
    // Id 55 is no slot of this block of six. The ditto is not dropped: an error is reported, and
    // it is still counted under the name BLANK.
    EXPECT_NE(text.find("Error getting gco detail name for gco id 55\n"), std::string::npos);
    EXPECT_NE(text.find("        1       Dittos  -  Detail 'BLANK'\n"), std::string::npos);
}

TEST(EntityListings, SolidBrokenDownIntoFacesEdgesAndVertices)
{
    brep_fixtures::Brep_Model m;
    ASSERT_EQ(brep_fixtures::build_one_shell_brep(
                  {brep_fixtures::plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1, 1})}, &m),
              0);
    // Only the solid and the number of vertices are given; the faces, edges, planes and lines have
    // to be found from the solid in the block.
    Listing_Input in;
    in.solids = {{GCO_BREP, m.solid_id}};
    in.vertices = 4;
    const std::string per_solid = screen_of([&] { list_solid_details(&m.block, in, GCO_BREP, 2); });
    // One flat face with four straight edges, so the count of planes equals that of faces and the
    // count of lines that of edges.
    EXPECT_EQ(per_solid, "      +----------------------------------+\n"
                         "        Bsolid (1)   \n"
                         "                       Faces         1       \n"
                         "                       Planes        1       \n"
                         "                       Edges         4       \n"
                         "                       Lines         4       \n"
                         "                       Vertices      4       \n"
                         "      +----------------------------------+\n\n");
    // At level 1 the heading has no number in brackets; only this heading is checked here.
    EXPECT_NE(screen_of([&] {
                  list_solid_details(&m.block, in, GCO_BREP, 1);
              }).find("        Bsolid   \n"),
              std::string::npos);
}
