// The master-model variables reach the writer's environment when it is read, and nowhere is
// one of them read again while a drawing part is made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "nx/write/settings/nx_write_environment.h"

namespace {

// Runs each master-model variable through set, read, check and undo, using a table whose
// predicates look at single fields of the global nx_write_environment. After each read the row's
// own predicate must be true and the others false, which catches a variable stored in a
// neighbour's field. The turns depend on each other: each must end with its variable unset and the
// environment read again.
struct Row {
    const char* variable;
    const char* value;
    std::function<bool(const Nx_Write_Environment&)> reached;
};

// The unnamed namespace keeps this helper, Row and rows local to the file, so the same names in
// another test source do not clash at link time.
bool text_is(const Nx_Env_Text& t, const char* value)
{
    return t.set && t.value == value;
}

// KWL_SILHOETTE is a text row, so its "0" counts as a value that was set and not as off. The paths
// are compared as text, and the test creates no files for them. A new row needs a variable of its
// own and a predicate that is false by default.
const Row rows[] = {
    {"KW_DWG_PREFIX", "sht", [](const auto& e) { return text_is(e.dwg_prefix, "sht"); }},
    {"KW_AUX_DWG_PREFIX", "aux", [](const auto& e) { return text_is(e.aux_dwg_prefix, "aux"); }},
    {"KW_DWG_PREFIX_MAP_FILE", "/m/p.txt",
     [](const auto& e) { return text_is(e.dwg_prefix_map_file, "/m/p.txt"); }},
    {"KWL_VIEW_VIS", "1", [](const auto& e) { return e.view_vis; }},
    {"KWL_SILHOETTE", "0", [](const auto& e) { return text_is(e.silhoette, "0"); }},
    {"KWL_HIDDENEDGE", "2", [](const auto& e) { return text_is(e.hiddenedge, "2"); }},
    {"KWL_SMOOTHEDGE", "3", [](const auto& e) { return text_is(e.smoothedge, "3"); }},
    {"KWL_NO_DEL_MASTER_DWGS", "1", [](const auto& e) { return e.no_del_master_dwgs; }},
    {"KWL_ALWAYS_DEL_MASTER_DWGS", "1", [](const auto& e) { return e.always_del_master_dwgs; }},
    {"KWL_NO_EXPORT", "1", [](const auto& e) { return e.no_export; }},
    {"KWL_NO_EXPORT_VIEWS", "1", [](const auto& e) { return e.no_export_views; }},
    {"KWL_NO_EXPORT_VIEW_ENTS", "1", [](const auto& e) { return e.no_export_view_ents; }},
    {"KWL_NO_EXPORT_DRAW_VIEW", "1", [](const auto& e) { return e.no_export_draw_view; }},
    {"KWL_ASSY_LAYER", "17", [](const auto& e) { return text_is(e.assy_layer, "17"); }},
    {"KW_LAY_VIS_FILE", "/m/v.txt",
     [](const auto& e) { return text_is(e.lay_vis_file, "/m/v.txt"); }},
    {"KWL_EXPORT_OPTION", "4", [](const auto& e) { return text_is(e.export_option, "4"); }},
    {"KW_UNGROUP_OBJS", "1", [](const auto& e) { return e.ungroup_objs; }},
    {"KW_NO_EXPORT_GROUPS", "1", [](const auto& e) { return e.no_export_groups; }},
    {"KW_NO_MASTER_COL", "1", [](const auto& e) { return e.no_master_col; }},
    {"KW_NOAUTOANN_PROPS", "1", [](const auto& e) { return e.noautoann_props; }},
    {"KW_MIGRATE_PATT_MAP_FILE", "/m/q.txt",
     [](const auto& e) { return text_is(e.migrate_patt_map_file, "/m/q.txt"); }},
    {"KW_DEF_MODEL_VIEW", "FRONT",
     [](const auto& e) { return text_is(e.def_model_view, "FRONT"); }},
    {"KW_MASTER_MODEL", "1", [](const auto& e) { return e.master_model; }},
    {"KW_ALL_DWGS_IN_1PART", "1", [](const auto& e) { return e.all_dwgs_in_1part; }},
    {"KW_CADDS_SEARCH_PATH", "/p",
     [](const auto& e) { return text_is(e.cadds_search_path, "/p"); }},
    {"KW_NO_CHOP_ATTR_LEN", "1", [](const auto& e) { return e.no_chop_attr_len; }},
    {"KW_SEARCH_PATH", "/g", [](const auto& e) { return text_is(e.general_search_path, "/g"); }},
    {"VOZ_PATH", "/v", [](const auto& e) { return text_is(e.voz_path, "/v"); }},
};

class Master_Model_Environment : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear()
    {
        // Clears every listed variable, not just the last one used, so values from the calling
        // shell are dropped as well.
        for (const Row& r : rows) unsetenv(r.variable);
        read_nx_write_environment();
    }
};

TEST_F(Master_Model_Environment, EachVariableReachesItsOwnFieldOnlyWhenTheWriteStarts)
{
    for (const Row& r : rows) {
        SCOPED_TRACE(r.variable);
        // Also proves the previous turn's undo for the shared global, and that the field's default
        // does not already pass.
        EXPECT_FALSE(r.reached(nx_write_environment)) << "unset";
        setenv(r.variable, r.value, 1);
        // With KWL_ASSY_LAYER set to "17", assy_layer must still be without it here; the read on
        // the next line brings it in.
        EXPECT_FALSE(r.reached(nx_write_environment)) << "not before the environment is read";
        read_nx_write_environment();
        EXPECT_TRUE(r.reached(nx_write_environment));
        // No other row's field moves with this variable.
        for (const Row& other : rows) {
            if (&other == &r) continue;
            // An expectation that does not stop the test, so one run names every field that moved
            // wrongly.
            EXPECT_FALSE(other.reached(nx_write_environment)) << other.variable;
        }
        unsetenv(r.variable);
        // Brings the fields back to their unset state, which the next turn's first check and its
        // loop over the other rows rely on.
        read_nx_write_environment();
    }
}

} // namespace
