// Walks over the slots of a block: the id range and source-id reset of a brep solid with ids
// from a file that point outside the block, detail slots with their NUM_ALLOC attribute, and
// the point rotation.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "gco/store/records.h"
#include "gco/store/memory/store_memory.h"
#include "runtime/messages.h"
#include "runtime/progress.h"
#include "tests/support/scratch_dir.h"

namespace {

// A block of n slots, every one with he_id 7, freed with what its slots hold.
struct Block {
    GCO_Block b{nullptr, 0, 0, -1};
    explicit Block(int n)
    {
        expand_gco_block(&b, n);
        b.num_ents = n;
        for (int i = 0; i < n; ++i) b.gco_data[i].he_id = 7;
    }
    ~Block() { free_gco_block(&b); }
    GCO_Data* slots() { return b.gco_data; }
    void put(int id, int type, void* record)
    {
        b.gco_data[id].header = create_entity_header(601, type, 0, 0, 0, 0, 0);
        b.gco_data[id].entity = record;
    }
    std::vector<int> he_ids() const
    {
        std::vector<int> ids;
        for (int i = 0; i < b.num_ents; ++i) ids.push_back(b.gco_data[i].he_id);
        return ids;
    }
};

GCO_Face* face_of(int surfid, std::initializer_list<int32_t> entries)
{
    GCO_Face* f = create_face(2100, 0, surfid, 1, (int)entries.size(), 1);
    f->nedges[0] = (int32_t)entries.size();
    int k = 0;
    for (int32_t e : entries) f->edgeptr[k++] = e;
    return f;
}

// What the error channel writes during a call, through a plain progress file.
class BrepWalks : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_progress_log_switches();
        char name[] = "/tmp/quillon_walks_XXXXXX";
        int fd = mkstemp(name);
        close(fd);
        path_ = name;
        progress_log.progress_file = fopen(path_.c_str(), "w");
        ASSERT_NE(progress_log.progress_file, nullptr);
    }
    void TearDown() override
    {
        close_progress_log();
        unlink(path_.c_str());
        reset_progress_log_switches();
    }
    std::string reported(const std::function<void()>& call)
    {
        fflush(progress_log.progress_file);
        size_t before = quillon_test::read_file(path_).size();
        call();
        fflush(progress_log.progress_file);
        return quillon_test::read_file(path_).substr(before);
    }
    std::string path_;
};

} // namespace

TEST_F(BrepWalks, BrepOfAConsistentModel)
{
    // 0 brep; 1 face on plane 2 with edge 3 (conic 4, vertices 5 and 5) and a vertex loop on 6;
    // 7 a point the solid does not use.
    Block k(8);
    const int32_t nf[1] = {1}, faces[1] = {1}, verts[2] = {5, 5};
    k.put(0, GCO_BREP, create_bsolid(2400, 1, 1, nf, faces));
    k.put(1, GCO_FACE, face_of(2, {3, -6}));
    k.put(2, GCO_PLANE, create_plane(-1));
    k.put(3, GCO_EDGE, create_edge(2200, 4, 1, faces, verts));
    k.put(4, GCO_CONIC, create_conic(-1));
    k.put(5, GCO_VERTEX, create_vertex(-1));
    k.put(6, GCO_VERTEX, create_vertex(-1));
    k.put(7, GCO_POINT, create_point(-1));
    int low = -5, high = -5;
    EXPECT_EQ(reported([&] { EXPECT_EQ(get_brep_id_range(k.slots(), 0, &low, &high, 8), 0); }), "");
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 6);
    EXPECT_EQ(reported([&] { EXPECT_EQ(clear_brep_he_ids(k.slots(), 0, 8), 0); }), "");
    EXPECT_EQ(k.he_ids(), (std::vector<int>{-1, -1, -1, -1, -1, -1, -1, 7}));

    // Slots that hold no solid are not read as one.
    EXPECT_EQ(get_brep_id_range(k.slots(), 3, &low, &high, 8), -1); // an edge
    EXPECT_EQ(clear_brep_he_ids(k.slots(), 1, 8), -1);              // a face
    // A face list naming a slot of another type passes over it.
    static_cast<GCO_Brep*>(k.slots()[0].entity)->faceid[0] = 7;
    EXPECT_EQ(get_brep_id_range(k.slots(), 0, &low, &high, 8), 0);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 0);
    EXPECT_EQ(clear_brep_he_ids(k.slots(), 8, 8), -1); // outside the block
    EXPECT_EQ(get_brep_id_range(k.slots(), 8, &low, &high, 8), -1);
}

TEST_F(BrepWalks, BrepIdsOutsideTheBlockAreReportedNotFollowed)
{
    // 4 slots: 0 brep whose faces are 1 and 9999; face 1 on plane 2 uses edge 50000 and a
    // vertex loop on 3.
    Block k(4);
    const int32_t nf[1] = {2}, faces[2] = {1, 9999};
    k.put(0, GCO_BREP, create_bsolid(2400, 1, 1, nf, faces));
    k.put(1, GCO_FACE, face_of(2, {50000, -3}));
    k.put(2, GCO_PLANE, create_plane(-1));
    k.put(3, GCO_VERTEX, create_vertex(-1));
    int low = -5, high = -5;
    std::string range_errors =
        reported([&] { EXPECT_EQ(get_brep_id_range(k.slots(), 0, &low, &high, 4), 0); });
    EXPECT_EQ(range_errors, "get_brep_id_range - gco id 50000 outside the block (0 to 3)\n"
                            "get_brep_id_range - gco id 9999 outside the block (0 to 3)\n");
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 3);
    std::string clear_errors = reported([&] { EXPECT_EQ(clear_brep_he_ids(k.slots(), 0, 4), 0); });
    EXPECT_EQ(clear_errors, "clear_brep_he_ids - gco id 50000 outside the block (0 to 3)\n"
                            "clear_brep_he_ids - gco id 9999 outside the block (0 to 3)\n");
    EXPECT_EQ(k.he_ids(), (std::vector<int>{-1, -1, -1, -1}));
}

TEST(BlockWalks, DetailForSlotRecordsItsAllocatedSize)
{
    const int32_t members[3] = {4, 9, 2};
    GCO_Detail* d = create_detail(2700, 3, members);
    struct Case {
        const char* what;
        bool with_list; // the slot already holds a TAG row
        int rows_after;
    } cases[] = {{"slot without a list", false, 1}, {"slot with a list", true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Block k(2);
        if (c.with_list)
            k.slots()[1].attributes = create_attributes(1900, 1, 1001, 'k', "TAG", 't', 1, "A");
        ASSERT_EQ(create_detail_for_slot(k.slots(), 1, &d), 0);
        const GCO_Detail* made = static_cast<const GCO_Detail*>(k.slots()[1].entity);
        EXPECT_EQ(made->record_type, GCO_GROUP);
        ASSERT_EQ(made->num_ents, 3);
        EXPECT_NE(made->ents, d->ents);
        EXPECT_EQ(made->ents[2], 2);
        int value = -1;
        EXPECT_EQ(get_num_alloc_attribute(k.slots(), 1, &value), 0);
        EXPECT_EQ(value, 3);
        const GCO_Attributes* list = k.slots()[1].attributes;
        ASSERT_EQ(list->count, c.rows_after);
        const GCO_Attribute& row = list->rows[c.rows_after - 1];
        EXPECT_EQ(row.code, 50704);
        EXPECT_STREQ(row.name, "NUM_ALLOC");
        EXPECT_EQ(row.unknown, 'k');
        EXPECT_EQ(row.value_type, 'i');
        k.put(1, GCO_GROUP, k.slots()[1].entity); // so that the block free releases it
    }
    Block k(2);
    GCO_Detail* none = nullptr;
    EXPECT_EQ(create_detail_for_slot(k.slots(), 1, &none), -1);
    EXPECT_EQ(create_detail_for_slot(k.slots(), -1, &d), -1);
    EXPECT_EQ(create_detail_for_slot(nullptr, 1, &d), -1);
    testing::internal::CaptureStdout();
    gco_fail_allocations_after(0);
    EXPECT_EQ(create_detail_for_slot(k.slots(), 1, &d), -1);
    gco_fail_allocations_after(-1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(k.slots()[1].entity, nullptr);
    EXPECT_EQ(k.slots()[1].attributes, nullptr); // no attribute without the detail
    free_detail(&d);
}

TEST(BlockWalks, RotatePointMultipliesTheRowVector)
{
    // A quarter turn about z as a row-vector matrix: (x, y, z) goes to (-y, x, z).
    const Mat3 quarter{{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};
    GCO_Point* p = create_point(100, 1.0, 2.0, 3.0);
    ASSERT_EQ(rotate_point(quarter, &p), 0);
    EXPECT_EQ(p->x, -2.0);
    EXPECT_EQ(p->y, 1.0);
    EXPECT_EQ(p->z, 3.0);
    free_point(&p);
    EXPECT_EQ(rotate_point(quarter, &p), -1);
    EXPECT_EQ(rotate_point(quarter, nullptr), -1);
}
