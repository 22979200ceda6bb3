// Fixture of the CATIA V4 model access tests: a clean reader state, a model
// file written by the builder and opened, and the debug lines captured.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "catia4/read/model/model_file.h"
#include "catia4/read/model/open_sequence.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/reader_settings.h"
#include "catia4/read/records/draft_records.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/support/catia4/catia4_model_builder.h"
#include "tests/support/scratch_dir.h"

// An index entry of the given type and subtype, every other field at its default.
inline Catia4Entry typed(int t, int s = 0)
{
    Catia4Entry e;
    e.type = t;
    e.stype = s;
    return e;
}

// The model number load_single loads, passed by address like the reader's callers do.
inline const int model1 = 1;

// Turns one of the reader's environment switches on for the life of the guard.
struct SwitchGuard {
    bool& on;
    explicit SwitchGuard(bool& field) : on(field) { on = true; }
    ~SwitchGuard() { on = false; }
};

// A structure of 6 records that is not a model.
inline Catia4Structure foreign_structure()
{
    Catia4Structure s;
    s.title = "SESSION";
    s.identification = catia4_foreign_identification();
    s.sections = {Bytes(80, 0)};
    return s;
}

class Catia4ReadTest : public ::testing::Test {
protected:
    std::string path;
    FILE* log = nullptr;

    void SetUp() override
    {
        reset_catia4_reader_v4();
        debug_level = 0;
        mainframe_model = 0;
        reset_catia4_read_settings();
        path = catia4_test_path(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    void TearDown() override
    {
        reset_catia4_reader_v4();
        reset_catia4_read_settings();
        std::remove(path.c_str());
        if (log) {
            progress_log.progress_file = nullptr;
            progress_log.debug_on = 0;
            std::fclose(log);
        }
        debug_level = 0;
        mainframe_model = 0;
    }

    // Writes the file and opens it.
    void open_file(const Bytes& bytes)
    {
        catia4_write_file(path, bytes);
        ASSERT_EQ(open_model_file_v4(path.c_str()), 0);
    }

    // Writes one model, opens the file and loads model 1; returns the status.
    int load_single(Catia4Builder& b)
    {
        open_file(catia4_file_bytes({catia4_structure(b)}));
        const int model = 1;
        char title[81];
        int ier = 0;
        load_model_v4(&model, path.c_str(), title, nullptr, nullptr, &ier);
        return ier;
    }

    // Routes the debug channel into a temporary file.
    void capture_debug()
    {
        log = std::tmpfile();
        progress_log.progress_file = log;
        progress_log.debug_on = 1;
        progress_log.xml_mode = 0;
        progress_log.classify_mode = 0;
    }

    std::string captured()
    {
        if (!log) return std::string();
        std::fflush(log);
        std::string text = quillon_test::read_from_start(log);
        std::rewind(log);
        return text;
    }
};
