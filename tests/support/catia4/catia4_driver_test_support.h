// Fixture of the read driver tests: the model access fixture, the driver's
// settings at their defaults (every mask on), every file channel captured,
// and a block that the test's read fills.
#pragma once

#include <string>
#include <unistd.h>

#include "catia4/read/driver/read_driver.h"
#include "catia4/read/driver_settings.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "tests/support/catia4/catia4_read_test_support.h"

class Catia4DriverTest : public Catia4ReadTest {
protected:
    GCO_Block block{};

    void SetUp() override
    {
        Catia4ReadTest::SetUp();
        reset_catia4_driver_settings();
        run_status = Run_Status{0, 0};
        units_factor = 1.0;
        progress_log.screen_on = 0;
    }

    void TearDown() override
    {
        free_gco_block(&block);
        reset_catia4_driver_settings();
        run_status = Run_Status{0, 0};
        units_factor = 1.0;
        progress_log.screen_on = 1;
        progress_log.errors_on = progress_log.warnings_on = progress_log.info_on = 1;
        progress_log.read_ents_on = 1;
        Catia4ReadTest::TearDown();
    }

    // Every file channel into the captured log.
    void capture_all()
    {
        capture_debug();
        progress_log.errors_on = progress_log.warnings_on = progress_log.info_on = 1;
        progress_log.read_ents_on = 1;
    }

    // The log written since the last call (the file is emptied).
    std::string take_log()
    {
        const std::string text = captured();
        if (log) ftruncate(fileno(log), 0);
        return text;
    }

    // Writes the model, opens it (model 1) and reads it into the block; the
    // result of get_cat_gco, or -2 when the open failed.
    int read_model(Catia4Builder& b)
    {
        catia4_write_file(path, catia4_file_bytes({catia4_structure(b)}));
        char title[81];
        if (open_cat_model(title, path.c_str(), 0, 1) != 0) return -2;
        return get_cat_gco(&block);
    }

    // The slot of the element read from CATIA id n; null when none was made.
    const GCO_Data* slot_of(uint32_t n) const
    {
        for (int i = 1; i < block.num_ents; ++i)
            if (block.gco_data[i].he_id == static_cast<int>(n)) return &block.gco_data[i];
        return nullptr;
    }

    int type_of(const GCO_Data* s) const { return s && s->header ? s->header->entity_type : -1; }
};
