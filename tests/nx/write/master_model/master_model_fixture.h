// A master part in a fresh stand-in session for the master-model driver tests: drawings with
// member views and sheet-view lines, a drawing seed part, the run of either driver with its
// messages, and the drawing parts it made opened again for what they hold.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "nx/write/master_model/master_model.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_patterns.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/files.h"
#include "tests/nx/write/utilities/writer_fixture.h"

namespace master_model_test {

using writer_test::has;
using writer_test::occurrences;

// The variables of the master-model run these tests set: cleared before and after each test.
const char* const own_variables[] = {"KW_DWG_PREFIX",
                                     "KW_AUX_DWG_PREFIX",
                                     "KW_DWG_PREFIX_MAP_FILE",
                                     "KWL_VIEW_VIS",
                                     "KWL_SILHOETTE",
                                     "KWL_HIDDENEDGE",
                                     "KWL_SMOOTHEDGE",
                                     "KWL_NO_DEL_MASTER_DWGS",
                                     "KWL_ALWAYS_DEL_MASTER_DWGS",
                                     "KWL_NO_EXPORT",
                                     "KWL_NO_EXPORT_VIEWS",
                                     "KWL_NO_EXPORT_VIEW_ENTS",
                                     "KWL_NO_EXPORT_DRAW_VIEW",
                                     "KWL_ASSY_LAYER",
                                     "KW_LAY_VIS_FILE",
                                     "KWL_EXPORT_OPTION",
                                     "KW_UNGROUP_OBJS",
                                     "KW_NO_EXPORT_GROUPS",
                                     "KW_NO_MASTER_COL",
                                     "KW_NOAUTOANN_PROPS",
                                     "KW_MIGRATE_PATT_MAP_FILE",
                                     "KW_DEF_MODEL_VIEW",
                                     "KW_DRAWING_SEED_PART",
                                     "KW_CADDS_SEARCH_PATH",
                                     "KW_NO_CHOP_ATTR_LEN",
                                     "KW_MASTER_MODEL",
                                     "KW_ALL_DWGS_IN_1PART"};

// The buffer starts empty, so a call that writes nothing yields an empty string. Each use counts
// as a use of UF_OBJ_ask_name: calling this between injecting a fault on it and the run would use
// the fault up.
inline std::string name_of(tag_t object)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(object, name);
    return name;
}

// What a drawing part holds, read back after the run.
struct Drawing_Part_Content {
    // False when the file could not be opened. The lists are then empty, so check this before
    // them; member_views and sheet_layers have one entry for each entry of drawings.
    bool opened = false;
    std::vector<std::string> drawings;
    std::vector<std::vector<std::string>> member_views;    // per drawing, in order
    // components, component_transforms and component_files are filled together: the same index
    // means the same component in all three.
    std::vector<std::string> components;                   // instance names
    std::vector<std::vector<double>> component_transforms; // 12 values: 9 matrix, 3 origin
    std::vector<std::string> component_files;
    std::vector<std::pair<std::string, std::string>> attributes; // the part's string attributes
    std::vector<std::pair<std::string, int>> groups;             // name, member count
    std::vector<std::vector<int>> sheet_layers;                  // per drawing, 256 flags
};

// Base of the tests that run a driver. The base fixture supplies the master as part_; a test puts
// drawings, views and lines on it, run() drives it and keeps the messages, the journal and the
// count, and open_drawing_part() reads the results back from the files. The current part is
// session state, so the helpers that leave the master return to it before they end.
class Master_Model_Test : public writer_test::Writer_Test {
protected:
    void SetUp() override
    {
        for (const char* v : own_variables) unsetenv(v);
        Writer_Test::SetUp();
        // The master starts out saved, so whether it counts as modified later depends on what the
        // test and the driver do to it.
        ASSERT_EQ(UF_PART_save(), 0);
    }

    void TearDown() override
    {
        nx_clear_faults();
        Writer_Test::TearDown();
        for (const char* v : own_variables) unsetenv(v);
        // Comes last, once the variables are gone, so that no switch of this test is read into the
        // settings again.
        read_nx_write_environment();
    }

    // The call names no part: the drawing goes into whichever part is current. drawing_seed()
    // relies on this to fill the seed instead of the master.
    tag_t drawing(const char* name)
    {
        tag_t tag = NULL_TAG;
        EXPECT_EQ(nx_create_drawing(name, &tag), 0) << name;
        return tag;
    }

    // A model view of the name placed on the drawing: the member view.
    tag_t member_view(tag_t on, const std::string& view)
    {
        // Two steps: the view is first made in the model, then imported onto the drawing. The tag
        // returned is that of the imported view, not of the model view.
        Nx_Model_View_Spec spec;
        spec.name = view.c_str();
        tag_t model = NULL_TAG;
        EXPECT_EQ(nx_create_model_view(&spec, &model), 0) << view;
        UF_DRAW_view_info_t info;
        // info is an uninitialised local; this call fills in its defaults, without which the
        // import would read indeterminate fields.
        EXPECT_EQ(UF_DRAW_initialize_view_info(&info), 0);
        const double at[2] = {50, 50};
        tag_t member = NULL_TAG;
        EXPECT_EQ(UF_DRAW_import_view_nocheck(on, model, at, &info, &member), 0) << view;
        return member;
    }

    // Both ends lie on the x axis, so x0 and x1 must differ for the line to have a length.
    tag_t line(double x0, double x1, const char* name = nullptr)
    {
        UF_CURVE_line_s l{{x0, 0, 0}, {x1, 0, 0}};
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &tag), 0);
        if (name != nullptr) {
            EXPECT_EQ(UF_OBJ_set_name(tag, name), 0);
        }
        return tag;
    }

    // A line drawn on the drawing's sheet view.
    tag_t sheet_line(tag_t on, double x0, double x1)
    {
        tag_t sheet = NULL_TAG;
        EXPECT_EQ(UF_DRAW_ask_view_of_drawing(on, &sheet), 0);
        const tag_t l = line(x0, x1);
        // Tying the line to the drawing's own view is what makes it an object of the sheet, and so
        // an entry of the drawing's export list.
        EXPECT_EQ(nx_set_view_dependent(l, sheet), 0);
        return l;
    }

    // A drawing seed part of the drawings, saved and closed; the master stays the display part.
    void drawing_seed(const std::vector<std::string>& drawings)
    {
        const std::string seed = path("seed.prt");
        tag_t part = NULL_TAG;
        // The new part becomes the current one, so the drawings made next and the save after them
        // go to the seed and not to the master.
        ASSERT_EQ(UF_PART_new(seed.c_str(), UF_PART_METRIC, &part), 0);
        for (const std::string& d : drawings) drawing(d.c_str());
        ASSERT_EQ(UF_PART_save(), 0);
        // Only the file is needed from here on: the driver is told of the seed by its path.
        ASSERT_EQ(UF_PART_close(part, NX_PART_CLOSE_ONLY_PART, NX_PART_CLOSE_EVEN_IF_MODIFIED), 0);
        // Back to the master, or the drawings and views a test makes next would land in the wrong
        // part.
        ASSERT_EQ(UF_PART_set_display_part(part_), 0);
        set_env("KW_DRAWING_SEED_PART", seed);
    }

    // Runs the driver (all drawings in one part when asked) with the messages kept.
    int run(bool one_part = false)
    {
        // The environment is read here, so a variable counts for a run only if the test sets it
        // before calling run().
        read_nx_write_environment();
        // Emptied for each run, since tests that run a driver several times count its calls run by
        // run.
        nx_journal_clear();
        int result = 0;
        // No driver reports a count of -1, so one that returned without setting the count would
        // show.
        handled_ = -1;
        said_ = messages([&] {
            result = one_part ? process_master_model_one_part(part_, &handled_)
                              : process_master_model(part_, &handled_);
        });
        // Copied at once, because the calls a test makes afterwards to inspect the results could
        // add lines of their own.
        journal_ = nx_journal_text();
        return result;
    }

    // Starts from NULL_TAG and ends when the cycle hands NULL_TAG back. A failing call ends it as
    // well, so a fault on the cycle must be cleared first or the master would seem to have no
    // drawings.
    std::vector<std::string> master_drawings()
    {
        std::vector<std::string> out;
        tag_t d = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part_, UF_drawing_type, &d) == 0 && d != NULL_TAG)
            out.push_back(name_of(d));
        return out;
    }

    // The suffix dr01 gives part_dr01.prt, and the bare prefix of a run into one part gives
    // part_dr.prt.
    std::string drawing_part_file(const std::string& suffix) const
    {
        return path("part_" + suffix + ".prt");
    }

    // The drawing part of the suffix opened in this session (the master stays loaded), read,
    // and closed again; the master is the display part afterwards.
    Drawing_Part_Content open_drawing_part(const std::string& suffix)
    {
        Drawing_Part_Content c;
        const std::string file = drawing_part_file(suffix);
        tag_t part = NULL_TAG;
        UF_PART_load_status_t status;
        // A part that cannot be opened is an answer and not a failure of the helper: the caller
        // sees opened as false.
        if (UF_PART_open(file.c_str(), &part, &status) != 0) return c;
        UF_PART_free_load_status(&status);
        c.opened = true;
        // Has to come before the reading: the layer query below goes by view name and not by tag,
        // so it depends on the current part.
        EXPECT_EQ(UF_PART_set_display_part(part), 0);
        read_drawings(part, &c);
        read_components(part, &c);
        read_attributes(part, &c);
        read_groups(part, &c);
        // Closed again so that a later run in the same test finds the part on disk only; the
        // driver refuses to replace one that is loaded.
        EXPECT_EQ(UF_PART_close(part, NX_PART_CLOSE_ONLY_PART, NX_PART_CLOSE_EVEN_IF_MODIFIED), 0);
        EXPECT_EQ(UF_PART_set_display_part(part_), 0);
        return c;
    }

    static void read_drawings(tag_t part, Drawing_Part_Content* c)
    {
        tag_t d = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part, UF_drawing_type, &d) == 0 && d != NULL_TAG) {
            c->drawings.push_back(name_of(d));
            int n = 0;
            tag_t* views = nullptr;
            EXPECT_EQ(UF_DRAW_ask_views(d, &n, &views), 0);
            std::vector<std::string> names;
            for (int i = 0; i < n; ++i) names.push_back(name_of(views[i]));
            UF_free(views);
            c->member_views.push_back(names);
            // Filled with -1, so that a layer the call does not write is told from one that is off
            // (0) or on (1).
            std::vector<int> flags(NX_LAYER_MAX, -1);
            // The sheet view is addressed by the drawing's name with "@0" added, so D1 is asked as
            // "D1@0".
            EXPECT_EQ(uc6446((name_of(d) + "@0").c_str(), flags.data()), 0);
            c->sheet_layers.push_back(flags);
        }
    }

    static void read_attributes(tag_t part, Drawing_Part_Content* c)
    {
        int n = 0;
        EXPECT_EQ(nx_attribute_count(part, &n), 0);
        for (int i = 0; i < n; ++i) {
            Nx_Attribute_View a;
            EXPECT_EQ(nx_attribute_at(part, i, &a), 0);
            // The null checks must come before the pair is built, because a std::string cannot be
            // made from a null pointer. Attributes of other types are left out.
            if (a.type == UF_ATTR_string && a.title != nullptr && a.value.value.string != nullptr)
                c->attributes.push_back({a.title, a.value.value.string});
        }
    }

    static void read_groups(tag_t part, Drawing_Part_Content* c)
    {
        tag_t g = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part, UF_group_type, &g) == 0 && g != NULL_TAG) {
            tag_t* members = nullptr;
            int n = 0;
            EXPECT_EQ(UF_GROUP_ask_group_data(g, &members, &n), 0);
            UF_free(members);
            c->groups.push_back({name_of(g), n});
        }
    }

    static void read_components(tag_t part, Drawing_Part_Content* c)
    {
        const tag_t root = UF_ASSEM_ask_root_part_occ(part);
        // A part without components has no root occurrence; the component lists then stay empty.
        if (root == NULL_TAG) return;
        tag_t* children = nullptr;
        // The return value is the number of children and not a status. The array is released with
        // UF_free once the loop is done.
        const int n = UF_ASSEM_ask_part_occ_children(root, &children);
        for (int i = 0; i < n; ++i) {
            char file[MAX_FSPEC_BUFSIZE] = "", refset[NX_REFSET_NAME_BUFSIZE] = "",
                 instance[UF_OBJ_NAME_BUFSIZE] = "";
            double origin[3] = {}, matrix[9] = {}, transform[4][4] = {};
            EXPECT_EQ(UF_ASSEM_ask_component_data(children[i], file, refset, instance, origin,
                                                  matrix, transform),
                      0);
            c->components.push_back(instance);
            c->component_files.push_back(file);
            // Nine matrix values, then the three of the origin: the order of IDENTITY_AT_ORIGIN,
            // with which the tests compare it.
            std::vector<double> placed(matrix, matrix + 9);
            placed.insert(placed.end(), origin, origin + 3);
            c->component_transforms.push_back(placed);
        }
        UF_free(children);
    }

    // The journal lines of the call.
    std::vector<std::string> journal_lines(const std::string& call) const
    {
        std::vector<std::string> out;
        size_t at = 0;
        // After a hit the search goes on from the line's end, so a line that holds the text twice
        // is listed once. The first line has no newline before it and starts at 0. The last may
        // have none after it: end is then npos, and substr cuts the oversized length at the end of
        // the text.
        while ((at = journal_.find(call, at)) != std::string::npos) {
            const size_t start = journal_.rfind('\n', at);
            const size_t end = journal_.find('\n', at);
            const size_t from = start == std::string::npos ? 0 : start + 1;
            out.push_back(journal_.substr(from, end - from));
            at = end == std::string::npos ? journal_.size() : end;
        }
        return out;
    }

    // The tags of an export call's journal line ("objects=1,2,3").
    static std::vector<tag_t> exported_tags(const std::string& call)
    {
        std::vector<tag_t> out;
        const size_t at = call.find("objects=");
        if (at == std::string::npos) return out;
        // 8 is the length of "objects=". Each run of digits becomes a tag and a comma leads to the
        // next one; any other character sets i to the end and stops the loop. From "objects=12,7
        // x" come 12 and 7.
        size_t i = at + 8;
        // The cast matters: isdigit is undefined for a negative char.
        while (i < call.size() && std::isdigit(static_cast<unsigned char>(call[i]))) {
            size_t end = i;
            while (end < call.size() && std::isdigit(static_cast<unsigned char>(call[end]))) ++end;
            out.push_back(static_cast<tag_t>(std::stoul(call.substr(i, end - i))));
            i = end < call.size() && call[end] == ',' ? end + 1 : call.size();
        }
        return out;
    }

    // These three hold the last run() only; the next one overwrites them.
    int handled_ = -1;
    std::string said_, journal_;
};

// inline gives this header constant a single definition, however many test files include it.
inline const std::vector<double> IDENTITY_AT_ORIGIN = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

} // namespace master_model_test
