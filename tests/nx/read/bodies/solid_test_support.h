// The fixture of the reader's solid checks and mass properties: the writer tests' session with
// one metric part and a block of slots, the reader's part-wide state and settings reset around
// each test, and cube bodies made through the kernel.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/structure_records.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/nx/nx_uf.h"
#include "runtime/settings.h"
#include "tests/nx/write/utilities/writer_fixture.h"

namespace solid_test {

using writer_test::has;
using writer_test::occurrences;

constexpr int MPROPS = 80001;

inline void reset_reader_side()
{
    reset_nx_reader_state();
    nx_reader_environment = Nx_Reader_Environment{};
    addin_options.assembly = Addin_Assembly_Options{};
    ditto = 1;
    memory_shortage_flag = 0;
}

class Solid_Test : public writer_test::Writer_Test {
protected:
    void SetUp() override
    {
        Writer_Test::SetUp();
        reset_reader_side();
    }
    void TearDown() override
    {
        Writer_Test::TearDown();
        reset_reader_side();
    }

    // A block body of the work part: corner and lengths in millimetres.
    tag_t cube(double x, double y, double z, double lx, double ly, double lz)
    {
        const double m = 0.001;
        const double c[3] = {x * m, y * m, z * m}, l[3] = {lx * m, ly * m, lz * m};
        const double ax[3] = {1, 0, 0}, ay[3] = {0, 1, 0};
        int kernel = 0;
        EXPECT_EQ(kernel_make_block(c, ax, ay, l, &kernel), 0);
        tag_t body = NULL_TAG;
        EXPECT_EQ(UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(kernel), &body), 0);
        return body;
    }

    int slot_of(int type, int he_id, void* record = nullptr)
    {
        const int id = add(type, record);
        slot(id).he_id = he_id;
        return id;
    }

    // Five MPROPS values on the slot.
    void mprops(int id, std::vector<double> v)
    {
        ASSERT_EQ(add_named_double_array_attribute(slots(), id, MPROPS, "MPROPS",
                                                   static_cast<int>(v.size()), v.data()),
                  0);
    }

    std::vector<double> mprops_of(int id)
    {
        int r = -1;
        if (find_attribute(slots(), id, MPROPS, &r) != 0) return {};
        double v[8];
        int n = 8;
        get_double_attribute_values(slots(), id, r, &n, v);
        return std::vector<double>(v, v + n);
    }
};

inline void expect_values(const std::vector<double>& got, const std::vector<double>& want,
                          double tol)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(got[k], want[k], tol) << "value " << k;
}

} // namespace solid_test
