// A model view's visibility end to end, each step its own process: the views writer makes a 3D
// view whose layer mask shows layer 1 but not layer 2 in a part holding a block body on each
// layer, and saves it; another process opens the saved part with read_ug_part, its model views
// read into view_3d slots by the model view reader (the view's tag, name and layer mask row).
// The view's visibility bit mask then holds the layer-1 body's bit set and the
// layer-2 body's clear.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/views/model_views.h"
#include "nx/read/views/view_visibility.h"
#include "nx/write/views/model_views.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_views.h"
#include "platform/windows/process.h"
#include "tests/nx/read/driver/read_driver_fixture.h"
#include "tests/nx/write/views/views_test_support.h"
#include "tests/support/child_suite.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr const char* PART_VARIABLE = "QUILLON_VIEWS_E2E_PART";
constexpr const char* OUT_VARIABLE = "QUILLON_VIEWS_E2E_OUT";
constexpr int LAYER_COUNT = 256;

// The child's description of the read, or "" when the child failed.
std::string run_child(const std::string& part, const std::string& out)
{
    return child_suite::run_child_suite("Views_End_To_End_Child", PART_VARIABLE, part, OUT_VARIABLE,
                                        out);
}

// The writing side: a block body on layer 1 and one on layer 2, and a 3D view "Shown" made by the
// views writer from a view_3d slot whose layer mask row shows layer 1 only.
class Views_End_To_End : public views_test::Views_Test {
protected:
    tag_t block_body(double x, int layer)
    {
        double corner[3] = {x, 0, 0};
        char a[] = "10", b[] = "10", c[] = "10";
        char* lengths[3] = {a, b, c};
        tag_t feature = NULL_TAG, body = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature), 0);
        EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
        EXPECT_EQ(UF_OBJ_set_layer(body, layer), 0);
        return body;
    }

    int add_shown_view()
    {
        GCO_View3d* v = create_view_3d(GCO_MODE_DEFAULT);
        gco_free(v->name);
        v->name = gco_text_copy("Shown");
        v->origin = {0, 0, 0};
        v->xvec = {1, 0, 0};
        v->yvec = {0, 1, 0};
        v->scale = 1;
        v->autofit = 1;
        const int id = add(GCO_VIEW_3D, v);
        std::vector<int32_t> flags(LAYER_COUNT, 0);
        flags[0] = 1; // layer 1 shown, layer 2 not
        GCO_Attributes* row =
            create_attributes(GCO_ATTRIBUTES_ARRAYS, 1, KW_GCO_VIEW_3D_LAYMASK, ATTR_KNOWN,
                              "KW_GCO_VIEW_3D_LAYMASK", 'i', LAYER_COUNT, flags.data());
        EXPECT_NE(row, nullptr);
        EXPECT_EQ(add_attribute_record(block_.gco_data, id, row), 0);
        free_attributes(&row);
        return id;
    }
};

// The reading side, run only in the child: the part read with views on, and for the view
// "Shown" the bit of each body slot with its layer.
class Views_End_To_End_Child : public read_driver_test::Read_Driver_Test {};

TEST_F(Views_End_To_End_Child, ReadsTheSavedPartsViewBits)
{
    const char* part = std::getenv(PART_VARIABLE);
    const char* out = std::getenv(OUT_VARIABLE);
    if (part == nullptr || out == nullptr) GTEST_SKIP() << "run by Views_End_To_End only";
    addin_options.view.read_views = 1;
    int result = 0;
    const std::string log =
        messages([&] { result = read_ug_part(part, &block_, path("out").c_str()); });
    std::ostringstream text;
    text << "result " << (result > 0 ? "read" : "failed") << "\n";
    for (int view = 0; view < block_.num_ents; ++view) {
        const GCO_Data& v = block_.gco_data[view];
        if (v.header == nullptr || v.header->entity_type != GCO_VIEW_3D) continue;
        const GCO_View3d* record = static_cast<const GCO_View3d*>(v.entity);
        if (std::string(record->name != nullptr ? record->name : "") != "Shown") continue;
        const View_Bits bits = find_view_bits(block_.gco_data, view);
        text << "view bits " << bits.nbits << "\n";
        for (int id = 0; id < block_.num_ents; ++id) {
            const GCO_Data& s = block_.gco_data[id];
            // The bodies themselves: their faces and edges are not the view's to show.
            if (s.header == nullptr || s.header->entity_type != GCO_BREP) continue;
            text << "body layer " << s.header->layer_number << " bit "
                 << (view_bit_is_set(bits, id) ? 1 : 0) << "\n";
        }
    }
    std::ofstream(out) << text.str() << "--- log\n" << log;
}

TEST_F(Views_End_To_End, ALayerHiddenInAModelViewLeavesItsBodysBitClearAfterTheReopen)
{
    block_body(0, 1);
    block_body(50, 2);
    add_shown_view();
    ASSERT_EQ(create_3d_views_ug(&block_, 0), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    char file[MAX_FSPEC_BUFSIZE] = "";
    ASSERT_EQ(UF_PART_ask_part_name(part_, file), 0);
    ASSERT_EQ(UF_PART_close_all(), 0);

    const std::string seen = run_child(file, path("child.txt"));
    ASSERT_FALSE(seen.empty()) << "the child read failed";
    const std::string described = seen.substr(0, seen.find("--- log\n"));
    EXPECT_NE(described.find("result read\n"), std::string::npos) << seen;
    EXPECT_NE(described.find("view bits "), std::string::npos) << seen;
    const size_t bodies = described.find("body layer ");
    ASSERT_NE(bodies, std::string::npos) << seen;
    // One body a layer, in the order they were made.
    EXPECT_EQ(described.substr(bodies), "body layer 1 bit 1\nbody layer 2 bit 0\n") << seen;
}

} // namespace
