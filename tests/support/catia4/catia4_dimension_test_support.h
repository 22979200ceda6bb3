// Fixture of the type-91 dimension tests: models with planes 1 to 3, the
// drafting defaults of a dimension, and dimensions on a plane; the loaded
// model with a plane made current, and the tables of one dimension.
#pragma once

#include <string>
#include <vector>

#include "catia4/read/dimensions/dimension_block.h"
#include "catia4/read/dimensions/dimension_graphics.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/queries.h"
#include "tests/support/catia4/catia4_drafting_test_support.h"

class Catia4DimensionTest : public Catia4DraftingTest {
protected:
    // Planes 1 to 3; the defaults unless without_defaults.
    static Catia4Builder dim_model(Catia4Flavour f = CATIA4_WORKSTATION,
                                   const Catia4DimDefaults& defaults = Catia4DimDefaults{},
                                   bool without_defaults = false)
    {
        Catia4Builder b = planes_model(f);
        if (!without_defaults)
            catia4_add_misc_record(b, 1, {{2, catia4_dimension_defaults(defaults, f)}});
        return b;
    }

    static int add_dim(Catia4Builder& b, const Catia4DimBlock& d, int plane = 1,
                       const std::vector<uint32_t>& parents = {})
    {
        return static_cast<int>(catia4_add_element(b,
                                                   catia4_dimension_entry(d.stype, plane, parents),
                                                   {{2, catia4_dimension_block(d, b.flavour)}}));
    }

    // Loads the model and makes the plane current.
    void load_on_plane(Catia4Builder& b, int plane = 1)
    {
        ASSERT_EQ(load_single(b), 0);
        const int model = 1;
        int ier = 0;
        cicbpl(&model, &plane, &ier);
    }

    // The tables of dimension n as cirdgl and cirdgv give them; *ier their status.
    static Dim_Table_Store tables_of(int n, Dim_Graphic_Counts* c, int* ier)
    {
        Dim_Table_Store store;
        cirdgl(nullptr, n, c, ier);
        if (*ier != 0) return store;
        store.make(*c);
        Dim_Tables t = store.tables();
        cirdgv(nullptr, n, &t, ier);
        return store;
    }

    // Word k of a table as its two integers.
    static std::pair<int, int> pair_at(const std::vector<double>& t, size_t k)
    {
        return {table_first(t[k]), table_second(t[k])};
    }
};
