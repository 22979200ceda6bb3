// A fresh NX stand-in session with one open part, message capture, writer settings and tables
// for the tests of the NX writer's utilities, mapping files, preparation, reports and GD&T
// pass; a small builder of neutral-model slots and a scratch folder for mapping files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "catia4/read/driver_settings.h"
#include "gco/attributes/transform_settings.h"
#include "gco/store/records.h"
#include "nx/write/mapping/nx_mapping_files.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/settings/nx_write_settings.h"
#include "platform/kernel/kernel_session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/windows/fs.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/support/progress_capture.h"

namespace writer_test {

constexpr char TEST_USAGE_NORMAL = 'n';

// Every variable these tests set: cleared before and after each test.
inline const std::vector<std::string>& test_variables()
{
    // Built on the first call and shared by all users of this inline function. A variable missing
    // from this list keeps its value from one test to the next unless the test clears it itself.
    static const std::vector<std::string> names = {"KWL_DEBUG",
                                                   "KW_LAY_MAP_FILE",
                                                   "KW_LAY_THICK_MAP_FILE",
                                                   "KW_LAY_LFONT_MAP_FILE",
                                                   "KW_FONTID_ASPECT_MAPFILE",
                                                   "KW_FONT_MAP_NUM",
                                                   "KW_FONT_MAP_NAME",
                                                   "KW_FONT_CHAR_MAP_FILE",
                                                   "KW_FONT_MAP_NAME_2",
                                                   "KW_FONT_CHAR_MAP_FILE_2",
                                                   "KW_FONT_MAP_NAME_3",
                                                   "KW_FONT_CHAR_MAP_FILE_3",
                                                   "KW_ATTR_LINE_FONT",
                                                   "KWCDATAPROP",
                                                   "KWC_AUTOANN_ATTR_MAP",
                                                   "KWC_ATTR_MAP",
                                                   "KW_UG_CREATE_NON_ASSOCIATIVE"};
    return names;
}

// The settings, run state, tables and masks are globals of the process, so without this a test
// would inherit what the one before it left.
inline void reset_writer_state()
{
    for (const std::string& n : test_variables()) unsetenv(n.c_str());
    // Covers the numbered font variables up to 12. Numbers 2 and 3 are also in the list above,
    // which does no harm because unsetting an absent variable is not an error.
    for (int n = 2; n <= 12; ++n) {
        unsetenv(("KW_FONT_MAP_NAME_" + std::to_string(n)).c_str());
        unsetenv(("KW_FONT_CHAR_MAP_FILE_" + std::to_string(n)).c_str());
    }
    reset_nx_write_settings();
    reset_nx_write_run();
    reset_nx_mapping_tables();
    // Has to follow the unsetting and the resets, so that the settings are read from an
    // environment free of test variables.
    read_nx_write_environment();
    catia4_driver_settings = Catia4_Driver_Settings{};
    for (int& m : entity_mask) m = 0;
    for (int& m : layer_mask) m = 0;
    surf_check = 0;
    run_status = Run_Status{0, 0};
    units_factor = 1.0;
}

// Owns the session, the part, the slot block and the scratch folder for one test. Records passed
// to add are released with the block, so a test must not free them.
class Writer_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_writer_state();
        char pattern[] = "/tmp/quillon_nxu_XXXXXX";
        // mkdtemp writes the final name over the X characters, which is why pattern is a local
        // array and not a string literal.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        Nx_Start_Options options;
        // Keeps variables of the calling shell from changing how the session behaves.
        options.ignore_environment = true;
        options.journal_in_memory = true;
        ASSERT_EQ(nx_start(&options), 0);
        ASSERT_EQ(UF_PART_new(path("part.prt").c_str(), UF_PART_METRIC, &part_), 0);
        progress_log.debug_on = 1;
    }

    // GoogleTest also calls this after a fatal failure in SetUp, hence the checks for a started
    // session and kernel. Some tests call TearDown and SetUp themselves between cases, so it has
    // to leave a state from which SetUp can begin again.
    void TearDown() override
    {
        if (nx_started()) {
            UF_PART_close_all();
            nx_stop();
        }
        if (kernel_started()) kernel_stop();
        free_gco_block(&block_);
        platform_remove_tree(dir_.c_str());
        reset_writer_state();
    }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    // A scratch file of the text; its path.
    std::string file(const std::string& name, const std::string& text) const
    {
        const std::string p = path(name);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

    // Sets the variable and reads the writer's environment again, as a write does at its start.
    void set_env(const char* name, const std::string& value)
    {
        setenv(name, value.c_str(), 1);
        read_nx_write_environment();
    }

    // Runs the call at once and returns the text written meanwhile. Results of the call itself
    // have to leave through variables the lambda captures.
    std::string messages(const std::function<void()>& call) { return capture_.written(call); }

    // A new slot of the type (he_id its gco id, usage 'n', model realm).
    int add(int type, void* record, int layer = 1)
    {
        // The block starts empty, so the first add already expands it. It then grows by 16
        // whenever it is full.
        if (block_.num_ents >= block_.max_ents) {
            EXPECT_EQ(expand_gco_block(&block_, 16), 0);
        }
        // The id is the index in gco_data. It is taken after the expansion, and the slot is looked
        // up from block_ only then.
        const int id = block_.num_ents++;
        GCO_Data& s = block_.gco_data[id];
        s.header = create_entity_header(GCO_HEADER_FULL, type, layer, GCO_REALM_MODEL, 'y', 'y',
                                        TEST_USAGE_NORMAL);
        s.entity = record;
        s.he_id = id;
        // No NX object belongs to the slot until a writer or the test stores a tag here.
        s.tg_id = GCO_ID_NONE;
        return id;
    }

    // Reads gco_data from the block at every call; a pointer kept across add may be out of date
    // once the block has expanded.
    GCO_Data* slots() { return block_.gco_data; }
    GCO_Data& slot(int id) { return block_.gco_data[id]; }

    GCO_Block block_{};
    tag_t part_ = NULL_TAG;
    std::string dir_;
    quillon_test::Progress_Capture capture_;
};

inline bool has(const std::string& text, const std::string& what)
{
    return text.find(what) != std::string::npos;
}

inline int occurrences(const std::string& text, const std::string& what)
{
    // The search resumes one character after the start of a match, so overlapping matches count
    // too: "aa" is found twice in "aaa".
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// An assorted parts dimension of no pieces: a drafting object with preferences of its own.
inline tag_t empty_assorted_dimension()
{
    // These four hold no values until the init calls below have run, so those calls must come
    // before the create call.
    UF_DRF_assortpart_arc_t arcs;
    UF_DRF_assortpart_arrow_t arrows;
    UF_DRF_assortpart_line_t lines;
    UF_DRF_assortpart_text_t texts;
    EXPECT_EQ(UF_DRF_init_assortpart_arc(&arcs), 0);
    EXPECT_EQ(UF_DRF_init_assortpart_arrow(&arrows), 0);
    EXPECT_EQ(UF_DRF_init_assortpart_line(&lines), 0);
    EXPECT_EQ(UF_DRF_init_assortpart_text(&texts), 0);
    tag_t tag = NULL_TAG;
    EXPECT_EQ(UF_DRF_create_assortpart_dim(&arcs, &arrows, &lines, &texts, &tag), 0);
    return tag;
}

} // namespace writer_test
