// Fixture of the drafting reader tests: the driver fixture with drafts read
// (set_draft 2), the drafting options at their defaults, and helpers to find
// what a read made.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/model/reader_state.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "tests/support/catia4/catia4_driver_test_support.h"

class Catia4DraftingTest : public Catia4DriverTest {
protected:
    void SetUp() override
    {
        Catia4DriverTest::SetUp();
        reset_catia4_drafting_settings();
        catia4_driver_settings.drafting_level = 2;
    }

    void TearDown() override
    {
        reset_catia4_drafting_settings();
        Catia4DriverTest::TearDown();
    }

    // A model with planes 1 to 3 at the origin with the model's x and y axes.
    static Catia4Builder planes_model(Catia4Flavour f = CATIA4_WORKSTATION)
    {
        Catia4Builder b = catia4_builder(f);
        // CATIA id 1 is of no use: the workspace's record must not be id 1.
        catia4_add_element(b, typed(1), {{2, Bytes(24, 0)}});
        Catia4Plane p;
        std::vector<Catia4Plane> planes;
        for (int n = 1; n <= 3; ++n) {
            p.number = n;
            planes.push_back(p);
        }
        catia4_add_planes(b, planes);
        return b;
    }

    // The gco ids of the slots of the type, in order.
    std::vector<int> slots_of_type(int type) const
    {
        std::vector<int> ids;
        for (int i = 0; i < block.num_ents; ++i)
            if (block.gco_data[i].header && block.gco_data[i].header->entity_type == type)
                ids.push_back(i);
        return ids;
    }

    template <class T>
    const T* record(int id) const
    {
        return static_cast<const T*>(block.gco_data[id].entity);
    }

    // The row of the view's visibility bitmap; null without one.
    const GCO_Attribute* bitmap_row(int id) const
    {
        const GCO_Attributes* a = block.gco_data[id].attributes;
        for (int r = 0; a && r < a->count; ++r)
            if (a->rows[r].code == GCO_ATTR_MASK_CODE) return &a->rows[r];
        return nullptr;
    }

    // The rows of the code on a slot.
    std::vector<const GCO_Attribute*> rows_of(int id, int code) const
    {
        std::vector<const GCO_Attribute*> rows;
        const GCO_Attributes* a = block.gco_data[id].attributes;
        for (int r = 0; a && r < a->count; ++r)
            if (a->rows[r].code == code) rows.push_back(&a->rows[r]);
        return rows;
    }

    bool log_has(const std::string& log, const std::string& text) const
    {
        return log.find(text) != std::string::npos;
    }
};
