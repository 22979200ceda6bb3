// What the tests of the part reading driver share: a stand-in session and a scratch folder, every
// setting the driver reads at its default (masks on, no mask file, ditto on, draft unset), the
// reader's state and environment fresh, the messages captured, parts saved into the folder and
// closed, and the rows of a slot's attributes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/reader_settings.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "geometry/face_prep/facet_settings.h"
#include "nx/read/driver/entity_count.h"
#include "nx/read/driver/read_driver.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/progress_capture.h"

namespace read_driver_test {

// The variables the reader reads that a test may set.
inline const std::vector<std::string>& reader_variables()
{
    static const std::vector<std::string> names = {"KWL_DEBUG",
                                                   "KWL_CODE_DEBUG",
                                                   "KWL_LIST_ALL_TYPES",
                                                   "KW_UG_NO_REF_SET_TRANS",
                                                   "KW_NO_MODEL_VIEW_ENTS",
                                                   "KW_ONLY_WORK_VIEW_ENTS",
                                                   "KW_XSEC_GCO_FAC",
                                                   "UGII_LOAD_OPTIONS",
                                                   "KWL_PARENT_TYPE_FILE",
                                                   "KWL_NO_EXTRA_LOGIC",
                                                   "KW_FEATURE_AUDIT_FILE",
                                                   "KW_TIME_DATE"};
    return names;
}

inline void reset_reader_settings()
{
    for (const std::string& n : reader_variables()) unsetenv(n.c_str());
    reset_addin_options();
    reset_catia4_driver_settings();
    catia4_driver_settings = Catia4_Driver_Settings{};
    catia4_solid_settings = Catia4_Solid_Settings{};
    reset_readback_settings();
    noshow_option = 0;
    face_split_diags = 0;
    units_factor = 1.0;
    run_status = Run_Status{0, 0};
    read_nx_reader_environment();
    reset_nx_reader_state();
    reset_next_entity_cycle();
}

class Read_Driver_Test : public Nx_Test {
protected:
    // The reader reads parts as NX makes them: with the standard views and layout.
    bool bare_new_parts() const override { return false; }

    void SetUp() override
    {
        reset_reader_settings();
        Nx_Test::SetUp();
    }
    void TearDown() override
    {
        free_gco_block(&block_);
        close_feature_audit_file();
        Nx_Test::TearDown();
        reset_reader_settings();
    }

    std::string messages(const std::function<void()>& call) { return capture_.written(call); }

    // read_ug_part of the file in the scratch folder, with what it wrote.
    std::string read(const std::string& file, int* result)
    {
        return messages([&] { *result = read_ug_part(path(file).c_str(), &block_, "out"); });
    }

    // A part of the name saved into the folder with what fill makes in it, then closed.
    void save_part(const std::string& name, const std::function<void()>& fill,
                   int units = UF_PART_METRIC)
    {
        new_part(name, units);
        fill();
        ASSERT_EQ(UF_PART_save(), 0);
        ASSERT_EQ(UF_PART_close_all(), 0);
    }

    // The first row of the code on slot id, or null.
    const GCO_Attribute* row(int id, int code) const
    {
        const GCO_Attributes* list = block_.gco_data[id].attributes;
        if (list == nullptr) return nullptr;
        for (int r = 0; r < list->count; ++r)
            if (list->rows[r].code == code) return &list->rows[r];
        return nullptr;
    }

    // The text of the first row of the code on slot id, "<none>" without one.
    std::string text(int id, int code) const
    {
        const GCO_Attribute* a = row(id, code);
        if (a == nullptr || a->value_type != 't' || a->nvalues < 1) return "<none>";
        return a->values[0].t != nullptr ? a->values[0].t : "";
    }

    GCO_Block block_{};
    quillon_test::Progress_Capture capture_;
};

inline bool has(const std::string& text, const std::string& what)
{
    return text.find(what) != std::string::npos;
}

} // namespace read_driver_test
