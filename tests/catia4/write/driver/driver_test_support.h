// The write driver's tests: a gco block of the store's own (the driver may grow
// it), built from points and lines, and the fixture of the model writer tests
// with the driver's steps and settings back to their defaults.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "catia4/write/driver/driver_steps.h"
#include "catia4/write/driver/model_file_write.h"
#include "catia4/write/tgid_map.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "geometry/face_prep/facet_settings.h"
#include "runtime/settings.h"
#include "tests/catia4/write/model/catia4_write_test_support.h"

namespace driver_test {

// A block the store owns and frees, grown the way the readers grow theirs.
class Store_Block {
public:
    GCO_Block block{};

    Store_Block() { expand_gco_block(&block, 16); }
    ~Store_Block() { free_gco_block(&block); }
    Store_Block(const Store_Block&) = delete;
    Store_Block& operator=(const Store_Block&) = delete;

    int add(int type, void* record, char usage = 'n', int layer = 0)
    {
        if (block.num_ents >= block.max_ents) expand_gco_block(&block, 16);
        const int id = block.num_ents++;
        GCO_Data& s = block.gco_data[id];
        s.he_id = 100 + id;
        s.tg_id = -1;
        s.header = create_entity_header(GCO_HEADER_FULL, type, layer, 'm', 0, 'y', usage);
        s.entity = record;
        return id;
    }
    int point(double x, double y, double z, char usage = 'n', int layer = 0)
    {
        const double p[3] = {x, y, z};
        return add(GCO_POINT, create_point(GCO_POINT_ARRAY, p), usage, layer);
    }
    GCO_Data& operator[](int id) { return block.gco_data[id]; }
};

inline catia4_write_test::Bytes file_bytes_of(const std::string& path)
{
    const std::string all = quillon_test::read_file(path);
    return catia4_write_test::Bytes(all.begin(), all.end());
}

// Preparation that leaves the model as it is (the blocks here hold no B-rep).
inline int no_preparation(GCO_Block*, int*, const Brep_Preparation_Steps&)
{
    return BREP_PREP_DONE;
}

class DriverTest : public catia4_write_test::CatiaWriteTest {
protected:
    void SetUp() override
    {
        CatiaWriteTest::SetUp();
        reset_catia_driver_steps();
        reset_catia_model_write_steps();
        catia_driver_steps.prepare = no_preparation;
        units_factor = 1.0;
        surf_facet_tol = KVN_FACET_TOL_UNSET;
        progress_log.errors_on = 1;
        progress_log.options_on = 1;
    }
    void TearDown() override
    {
        reset_catia_driver_steps();
        reset_catia_model_write_steps();
        free_catia_tgid_map();
        units_factor = 1.0;
        surf_facet_tol = KVN_FACET_TOL_UNSET;
        CatiaWriteTest::TearDown();
    }
    // What the screen channel printed during f.
    template <class F>
    std::string screen_of(F f)
    {
        progress_log.screen_on = 1;
        testing::internal::CaptureStdout();
        f();
        progress_log.screen_on = 0;
        return testing::internal::GetCapturedStdout();
    }
};

} // namespace driver_test
