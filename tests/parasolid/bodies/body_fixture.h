// The body builders' tests: the bridge's fixture (a kernel session per test) with the attribute
// types defined afresh in each session, and a body's signed volume (kernel units).
#pragma once

#include <gtest/gtest.h>

#include "parasolid/bridge/topology/ps_attributes.h"
#include "tests/parasolid/bridge/bridge_fixture.h"
#include "tests/support/kernel/kernel_bodies.h"

class Body_Test : public Bridge_Test {
protected:
    void SetUp() override
    {
        Bridge_Test::SetUp();
        reset_ps_attribute_types();
    }
    void TearDown() override
    {
        reset_ps_attribute_types();
        Bridge_Test::TearDown();
    }
    static double volume_of(int body)
    {
        double volume = 0.0, area = 0.0;
        EXPECT_EQ(kernel_bodies::volume_and_area(body, &volume, &area), 0);
        return volume;
    }
};
