// Fixture of the primitive reader tests: a model loaded, a block whose next
// gco id is 1, the element-to-slot table of the model, and one primitive read
// through the CSG primitive reader.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "catia4/read/driver_settings.h"
#include "catia4/read/solids/csg/csg_primitive_reader.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "tests/support/catia4/catia4_driver_test_support.h"

struct Csg_Step_Result {
    int status = 0;
    int kind = -1;
    int gco_id = -1; // the primitive's entity, 0 when none
};

// One primitive of the CSG solid read into the block (its num_ents the next
// gco id) with the smart-solid setting given; with `mark`, every slot the
// primitive added takes usage 'g', as the history walk leaves them.
inline Csg_Step_Result play_csg_primitive_step(int model, int solid, int primitive, int* gco_ids,
                                               GCO_Block* block, bool smart, bool mark = false)
{
    const int saved = catia4_driver_settings.smart;
    catia4_driver_settings.smart = smart ? 1 : 0;
    const int first = block->num_ents;
    Csg_Step_Result r;
    r.gco_id = 0;
    read_csg_primitive_cat(model, solid, primitive, 0, nullptr, gco_ids, block, &block->num_ents,
                           &r.kind, &r.gco_id, &r.status);
    catia4_driver_settings.smart = saved;
    if (mark)
        for (int id = first; id < block->num_ents; ++id)
            if (block->gco_data[id].header) block->gco_data[id].header->usage = 'g';
    return r;
}

class Catia4PrimitiveTest : public Catia4DriverTest {
protected:
    std::vector<int> gco_ids;

    void SetUp() override
    {
        Catia4DriverTest::SetUp();
        progress_log.errors_on = progress_log.warnings_on = progress_log.info_on = 1;
    }

    // Writes and loads the model, a block of a few slots (next gco id 1) and the table.
    void load(Catia4Builder& b)
    {
        ASSERT_EQ(load_single(b), 0);
        const int size = static_cast<int>(b.next_data);
        gco_ids.assign(static_cast<size_t>(size) + 1, -1);
        gco_ids[0] = -size;
        ASSERT_EQ(expand_gco_block(&block, 4), 0);
        block.num_ents = 1;
    }

    Csg_Step_Result step(uint32_t solid, uint32_t primitive, bool smart = false)
    {
        return play_csg_primitive_step(1, static_cast<int>(solid), static_cast<int>(primitive),
                                       gco_ids.data(), &block, smart);
    }

    int type_at(int id) const
    {
        return id >= 0 && id < block.max_ents && block.gco_data[id].header
                   ? block.gco_data[id].header->entity_type
                   : -1;
    }

    GCO_Psol* psol_at(int id) const
    {
        return type_at(id) == GCO_PSOL ? static_cast<GCO_Psol*>(block.gco_data[id].entity)
                                       : nullptr;
    }
};

// Sub-record data of the given size with model doubles at byte offsets.
inline Bytes doubles_at(size_t size,
                        std::initializer_list<std::pair<size_t, std::vector<double>>> fields,
                        Catia4Flavour flavour = CATIA4_WORKSTATION)
{
    Bytes b(size, 0);
    for (const auto& f : fields)
        for (size_t k = 0; k < f.second.size(); ++k)
            put_model_double(b, f.first + 8 * k, f.second[k], flavour);
    return b;
}

// Twelve placement values moving by (x, y, z), optionally scaling the axes.
inline std::vector<double> moved(double x, double y, double z, double sx = 1, double sy = 1,
                                 double sz = 1)
{
    return {sx, 0, 0, 0, sy, 0, 0, 0, sz, x, y, z};
}

inline Vec3 v3(double x, double y, double z)
{
    return Vec3{x, y, z};
}

#define EXPECT_VEC3_NEAR(a, b, tol)                                                                \
    do {                                                                                           \
        const Vec3 va_ = (a), vb_ = (b);                                                           \
        EXPECT_NEAR(va_.x, vb_.x, tol);                                                            \
        EXPECT_NEAR(va_.y, vb_.y, tol);                                                            \
        EXPECT_NEAR(va_.z, vb_.z, tol);                                                            \
    } while (0)
