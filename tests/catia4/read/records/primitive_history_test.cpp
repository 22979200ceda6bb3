// A CSG solid whose history combines a primitive of every kind, read
// operand by operand through the CSG step as the history walk reads it.
#include <map>

#include "catia4/read/model/index_entries.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/records/csg_history.h"
#include "catia4/read/records/solid_record_codes.h"
#include "tests/support/catia4/catia4_primitive_test_support.h"
#include "tests/support/catia4/primitive_fuzz_seed_models.h"

TEST_F(Catia4PrimitiveTest, EveryKindOfAHistoryReadOrReported)
{
    for (Catia4Flavour f : {CATIA4_WORKSTATION, CATIA4_MAINFRAME}) {
        SCOPED_TRACE(f);
        reset_catia4_reader_v4();
        free_gco_block(&block);
        block = GCO_Block{};
        open_file(catia4_file_bytes({primitive_seeds::primitives_model(f)}));
        int ier = 0;
        load_model_v4(&model1, path.c_str(), nullptr, nullptr, nullptr, &ier);
        ASSERT_EQ(ier, 0);
        gco_ids.assign(static_cast<size_t>(reader_state_v4.data_free_pointer) + 1, -1);
        gco_ids[0] = -reader_state_v4.data_free_pointer;
        ASSERT_EQ(expand_gco_block(&block, 4), 0);
        block.num_ents = 1;
        // The solid is the last but one element: find it by its history.
        int solid = 0, size = 0;
        for (int n = 1; n < reader_state_v4.data_free_pointer && size < 2; ++n) {
            if (!valid_catia_id_v4(n) ||
                entity_ptype_v4(element_entry_word_v4(n)) != V4_CODE_CSG_SOLID)
                continue;
            get_history_size_v4(&model1, &n, &size, &ier);
            solid = n;
        }
        ASSERT_EQ(size, 20); // 21 operands, 20 operations
        std::vector<int> table(3 * static_cast<size_t>(size));
        const int ids[2] = {solid, 0};
        get_history_table_v4(&model1, ids, &size, table.data(), &ier);
        ASSERT_EQ(ier, 0);
        capture_all();
        std::map<int, int> status_of_kind;
        for (int j = 0; j < size; ++j) {
            for (int k = 1; k <= 2; ++k) {
                if (table[3 * j + k] <= 0) continue;
                const Csg_Step_Result r = play_csg_primitive_step(
                    1, solid, table[3 * j + k], gco_ids.data(), &block, true, true);
                status_of_kind[r.kind] = r.status;
            }
        }
        const std::string log = take_log();
        // Read: the analytic kinds, isolates, the split plane, surface-based
        // kinds of a surface or plane, the projection and the contour kinds.
        for (int kind :
             {PRIM_ISOLATE, PRIM_SPLIT_PLANE, PRIM_CUBOID, PRIM_SPHERE, PRIM_CYLINDER, PRIM_CONE,
              PRIM_TORUS, PRIM_PRISM, PRIM_PYRAMID, PRIM_PIPE, PRIM_VASE, PRIM_POLY_SURFACE,
              PRIM_PLANAR_FACE, PRIM_OFFSET, PRIM_PROJECT, PRIM_CLOSE})
            EXPECT_TRUE(status_of_kind.count(kind) && status_of_kind[kind] == 0)
                << "kind " << kind << "\n"
                << log;
        // The volume and the import name nothing the model holds; the fillet has no edges
        // picked, and its reader makes its record without them.
        ASSERT_TRUE(status_of_kind.count(PRIM_VOLUME) && status_of_kind.count(PRIM_IMPORT) &&
                    status_of_kind.count(PRIM_FILLET));
        EXPECT_NE(status_of_kind[PRIM_VOLUME], 0);
        EXPECT_NE(status_of_kind[PRIM_IMPORT], 0);
        EXPECT_EQ(status_of_kind[PRIM_FILLET], 0);
        // Every slot the history added is marked as used by it.
        for (int id = 1; id < block.num_ents; ++id) {
            if (block.gco_data[id].header) {
                EXPECT_EQ(block.gco_data[id].header->usage, 'g') << id;
            }
        }
        close_cat_model(0);
    }
}
