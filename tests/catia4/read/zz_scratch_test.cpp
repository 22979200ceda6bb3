/*
 * Reads two fixture models and prints what comes of them, the only assertion being that each model
 * opens. Each pass first reads the whole model into the block and lists its slots, then goes back
 * to single elements of types 117 and 12 and reads each into a slot of its own.
 */
#include "tests/catia4/read/catia4_driver_test_support.h"
#include "catia4/read/records/element_values.h"
#include "catia4/read/elements/element_dispatch.h"
#include "catia4/read/model/queries.h"
#include <fstream>
#include <iterator>
TEST_F(Catia4DriverTest, ZzScratch)
{
    for (const char* name : {"free_form_workstation.model", "free_form_mainframe.model"}) {
    std::ifstream in(std::string(QUILLON_FIXTURES) + "/fuzz/catia4_model_fuzz/" + name, std::ios::binary);
    Bytes all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fixture's first eight bytes are left out, so a file of 108 bytes gives a model of 100.
    catia4_write_file(path, Bytes(all.begin() + 8, all.end()));
    entity_mask[MASK_CURVE] = entity_mask[MASK_SURFACE] = 7;
    capture_all();
    char title[81];
    ASSERT_EQ(open_cat_model(title, path.c_str(), 0, 1), 0);
    get_cat_gco(&block);
    printf("%s\n", take_log().c_str());
    for (int i = 0; i < block.num_ents; ++i) printf("slot %d type %d he %d\n", i, type_of(&block.gco_data[i]), block.gco_data[i].he_id);
    // the faceted solid
    int model = 1;
    for (int n = 1; n < 200; ++n) {
        int ptype=0, stype=0, lmat=0, lay=0, sho=0, col=0, cd=0;
        if (entity_info(1, n, &ptype, &stype, &lmat, &lay, &sho, &col, &cd) != 0) continue;
        if (ptype != 117 && ptype != 12) continue;
        // Eight bytes for each unit of lmat: an lmat of 5 needs 40 bytes.
        std::vector<unsigned char> v(8 * lmat);
        int cap = lmat, ier = 0;
        read_element_values_v4(&model, &n, &cap, v.data(), &ier);
        GCO_Data slot{-1,-1,nullptr,nullptr,nullptr,nullptr};
        int r = read_element_gco(1, n, v.data(), cap, ptype, stype, 0, 'n', &slot);
        printf("element %d type %d lmat %d ier %d -> %d\n", n, ptype, lmat, ier, r);
        printf("%s\n", take_log().c_str());
    }
    free_gco_block(&block);
    close_cat_model(0);
    // Set after the first model has been read, so they bear on the second pass.
    catia4_driver_settings.cont = 1; catia4_driver_settings.ditto_structure = 0;
    }
}
