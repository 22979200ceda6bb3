// A fresh NX stand-in session, scratch folder, message capture and writer settings for each test
// of the NX writer's driver, and a small builder of neutral models: points, axis strings, texts,
// design entity, details and dittos.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "catia4/read/driver_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/records.h"
#include "gco/store/settings/store_settings.h"
#include "nx/write/driver/process_entity.h"
#include "nx/write/mapping/nx_mapping_files.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/settings/nx_write_settings.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/topology/ps_attributes.h"
#include "platform/kernel/kernel_session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/windows/fs.h"
#include "runtime/messages.h"
#include "runtime/progress.h"
#include "runtime/settings.h"
#include "tests/support/progress_capture.h"
#include "tests/support/scratch_dir.h"

namespace driver_test {

// Every variable the writer reads that a test may set: cleared before and after each test.
inline const std::vector<std::string>& writer_variables()
{
    // Built once and shared by all callers. A variable that a test sets but that is absent here
    // keeps its value into the next test, because reset_writer_state() unsets just these names.
    static const std::vector<std::string> names = {"KWL_DEBUG",
                                                   "KW_DEF_PROJ_ANGLE",
                                                   "KW_DEFAULT_CHAR",
                                                   "KW_SET_DRAW_ORIGIN",
                                                   "KW_ADJUST_DRAW_FRAME",
                                                   "KW_SCALE_DIM_TEXT",
                                                   "KWL_NOALLOC",
                                                   "KWL_LEAF_GEOM_MAXLOOP",
                                                   "KW_LAY_MAP_FILE",
                                                   "KW_LAY_THICK_MAP_FILE",
                                                   "KW_LAY_LFONT_MAP_FILE",
                                                   "KW_FONTID_ASPECT_MAPFILE",
                                                   "KW_FONT_MAP_NUM",
                                                   "KW_FONT_MAP_NAME",
                                                   "KW_FONT_CHAR_MAP_FILE",
                                                   "KW_ATTR_LINE_FONT",
                                                   "KWCDATAPROP",
                                                   "KWC_AUTOANN_ATTR_MAP",
                                                   "KWC_ATTR_MAP",
                                                   "KW_UG_CREATE_NON_ASSOCIATIVE",
                                                   "KWL_DIM_ASSORT_RGBCOL",
                                                   "KWL_DIM_ASSOC_RGBCOL",
                                                   "KWL_DIM_PT_ASSOC_RGBCOL",
                                                   "KW_RETAIN_DIM_COLOUR",
                                                   "KW_SET_LABEL_ASSORTED_GREEN",
                                                   "KW_DEF_NO_COLOUR",
                                                   "KW_MASTER_MODEL",
                                                   "KW_ALL_DWGS_IN_1PART",
                                                   "KW_DEF_MODEL_VIEW",
                                                   "UGII_LOAD_OPTIONS",
                                                   "KW_MASTER_SEED_PART",
                                                   "KW_DRAWING_SEED_PART",
                                                   "QEX_UGII_SEED_PART",
                                                   "KWL_UGII_SEED_DIR",
                                                   "KW_DEL_SEED_DWGS",
                                                   "KWC_UG_VIEW_SETTINGS",
                                                   "KWC_UG_SILHOUETTE_OFF",
                                                   "KW_FEATURE_AUDIT_FILE",
                                                   "KW_CREATE_ABC_FONT_FILE",
                                                   "KWL_USE_FRAME_GRAPHICS",
                                                   "KWL_IGNORE_FAKE",
                                                   "KWL_SET_INSPECTION_DIMS",
                                                   "KWL_NO_POINT_ASSOC_DIMS",
                                                   "KW_REAPPLY_LABEL_PREFS",
                                                   "KW_ADJUST_STEP_CHAR_WIDTH",
                                                   "KW_UG_STEP_GAP_FIX",
                                                   "KW_PLOT_DIM_COG_PT",
                                                   "KW_PLOT_DIM_EXTENT_PTS",
                                                   "KW_DONT_FREE_BLOCK"};
    return names;
}

// Brings the writer's global state back to a known start. The order matters: the variables are
// unset and the settings reset before read_nx_write_environment() runs, so that what it reads
// can't come from an earlier test.
inline void reset_writer_state()
{
    for (const std::string& n : writer_variables()) unsetenv(n.c_str());
    reset_nx_write_settings();
    reset_nx_write_run();
    reset_nx_mapping_tables();
    read_nx_write_environment();
    reset_dimension_writer_run();
    // The whole structure is replaced, so a field that a test changed, such as smart, returns to
    // its default without being named here.
    catia4_driver_settings = Catia4_Driver_Settings{};
    run_status = Run_Status{0, 0};
    units_factor = 1.0;
    base_layer = -1;
    cycle_layer = false;
    nocheck = 1;
}

// Base fixture that owns one session, one folder and one block per test. GoogleTest constructs a
// new fixture object for each test, so ids start again at 0. A derived SetUp must call this one
// first, because path() and the NX calls depend on it.
class Driver_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_writer_state();
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/quillon_nxw_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        Nx_Start_Options options;
        options.ignore_environment = true;
        // Lets a test read the NX calls made so far with nx_journal_text(), without a journal
        // file.
        options.journal_in_memory = true;
        ASSERT_EQ(nx_start(&options), 0);
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown even when an assertion in SetUp failed, so the session may
        // never have started. Open parts are closed while the session is still up.
        if (nx_started()) {
            UF_PART_close_all();
            nx_stop();
        }
        if (kernel_started()) kernel_stop();
        // The bridge keeps the kernel's attribute types it defined: they die with the session.
        reset_ps_attribute_types();
        free_gco_block(&block_);
        platform_remove_tree(dir_.c_str());
        // Repeated here so that variables and globals set by this test don't reach a test that
        // uses another fixture.
        reset_writer_state();
    }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    // What the call writes into the progress file.
    std::string messages(const std::function<void()>& call) { return capture_.written(call); }

    // A new slot of the type (he_id its gco id, usage 'n', model realm).
    int add(int type, void* record, int layer = 1, char usage = GCO_USAGE_NORMAL)
    {
        // The block starts with no room, so the first add() already grows it: 0 >= 0 holds. Later
        // growth comes each time the 16 new slots are used up. Growth can replace gco_data, so
        // keep ids across add() and fetch slot() or slots() again afterwards.
        if (block_.num_ents >= block_.max_ents) {
            EXPECT_EQ(expand_gco_block(&block_, 16), 0);
        }
        // The id is the count before the increment, so ids are dense and follow the order of the
        // calls: the first entity is 0, the second 1.
        const int id = block_.num_ents++;
        GCO_Data& s = block_.gco_data[id];
        s.header =
            create_entity_header(GCO_HEADER_FULL, type, layer, GCO_REALM_MODEL, 'y', 'y', usage);
        s.entity = record;
        s.he_id = id;
        // No NX object yet. The writer puts the tag of what it made here, which is how tests get
        // from a gco id to its NX object.
        s.tg_id = GCO_ID_NONE;
        return id;
    }

    // The slot has a header but no record, so code that handles it can't follow its entity
    // pointer.
    int add_design() { return add(GCO_DESIGN, nullptr); }

    int add_point(double x, double y, double z, int layer = 1)
    {
        return add(GCO_POINT, create_point(GCO_POINT_XYZ, x, y, z), layer);
    }

    // A two-point string; with a CSYS_TYPE text when one is given, and a TAG name.
    int add_string(const double a[3], const double b[3], const char* csys_type,
                   const char* name = nullptr, int npts = 2)
    {
        // There is room for two points, so npts must not exceed 2. With npts 1 just a counts,
        // though b must still point to three numbers.
        const double p[6] = {a[0], a[1], a[2], b[0], b[1], b[2]};
        GCO_String* s = create_string(GCO_STRING_POINT_ARRAY, npts, p, GCO_STRING_END);
        const int id = add(GCO_STRING, s);
        // Attributes are attached by slot id, so the string has to be in the block first. A null
        // csys_type leaves a plain line, without the attribute.
        if (csys_type != nullptr) {
            EXPECT_EQ(add_named_text_attribute(block_.gco_data, id, NX_ATTR_CSYS_TYPE, "CSYS_TYPE",
                                               csys_type),
                      0);
        }
        if (name != nullptr) {
            EXPECT_EQ(add_tag_attribute(block_.gco_data, id, name), 0);
        }
        return id;
    }

    GCO_Data* slots() { return block_.gco_data; }
    GCO_Data& slot(int id) { return block_.gco_data[id]; }

    // Value-initialised, so num_ents and max_ents are both 0 and add() takes its growth branch
    // before it touches gco_data.
    GCO_Block block_{};
    std::string dir_;
    quillon_test::Progress_Capture capture_;
};

// The count of non-overlapping occurrences of the text.
inline int occurrences(const std::string& text, const std::string& what)
{
    int n = 0;
    // The search resumes one character after the start of each hit, so "ab" in "abab" gives 2, and
    // a text that overlaps itself counts at each start: "aa" in "aaa" also gives 2.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// An exact, case-sensitive match, so spaces and line ends in the expected message count. An empty
// text is found in any string.
inline bool has(const std::string& text, const std::string& what)
{
    return text.find(what) != std::string::npos;
}

} // namespace driver_test
