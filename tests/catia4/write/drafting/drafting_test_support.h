// Fixture of the drafting writer tests: an open model (no start part), the
// drafting state cleared, readers of the view parameters and of the 2D
// records in the model's flavour, and small neutral drawings and views.
#pragma once

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "catia4/write/drafting/current_view.h"
#include "catia4/write/drafting/view_elements.h"
#include "catia4/write/tgid_map.h"
#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "runtime/settings.h"
#include "tests/catia4/write/elements/element_test_support.h"

namespace drafting_test {

using namespace element_test;

// A single of the model's flavour.
inline double model_single(const Bytes& b, size_t at)
{
    return catia_output_model.mainframe ? ibm_to_ieee_single(b.data() + at)
                                        : static_cast<double>(be_single(b, at));
}

// r1..r13 of a view record (identifier of a doublewords).
inline std::vector<double> view_parameters(const Bytes& record)
{
    const size_t a = be32(record, 20) - 1;
    const size_t b = 24 + 8 * a;
    std::vector<double> r;
    for (int i = 0; i < 13; ++i) r.push_back(model_single(record, b + 12 + 4 * size_t(i)));
    return r;
}

// A small gco block the tests own: slots added with a header and a record.
class Block {
public:
    GCO_Block block{};
    Block() { expand_gco_block(&block, 64); }
    ~Block() { free_gco_block(&block); }
    GCO_Data* slots() { return block.gco_data; }
    int count() const { return block.num_ents; }

    int add(int type, void* record, char realm = 'd', int realm_id = 1, int layer = 1,
            char visible = 'y')
    {
        if (block.num_ents == block.max_ents) expand_gco_block(&block, block.max_ents);
        const int id = block.num_ents++;
        GCO_Data& s = block.gco_data[id];
        s = GCO_Data{};
        s.he_id = 100 + id;
        s.tg_id = 0;
        s.header = create_entity_header(600, type, layer, realm, 'a', visible, 'n');
        s.header->realm_id = realm_id;
        s.entity = record;
        return id;
    }
};

inline char* text_copy(const std::string& s)
{
    char* t = static_cast<char*>(std::calloc(s.size() + 1, 1));
    std::memcpy(t, s.c_str(), s.size());
    return t;
}

// A drawing of the name and number listing the views' he_ids (units 1).
inline GCO_Drawing* make_drawing(const std::string& name, int number, std::vector<int> view_ids,
                                 Draft_Extents extents = {{0, 0}, {420, 297}})
{
    auto* d = static_cast<GCO_Drawing*>(std::calloc(1, sizeof(GCO_Drawing)));
    d->record_type = 14;
    d->name = text_copy(name);
    d->number = number;
    d->units = 1.0;
    d->extents = extents;
    d->scale = 1.0;
    d->view_count = static_cast<int32_t>(view_ids.size());
    d->view_ids = static_cast<int32_t*>(std::calloc(view_ids.size() + 1, sizeof(int32_t)));
    for (size_t i = 0; i < view_ids.size(); ++i) d->view_ids[i] = view_ids[i];
    return d;
}

// A view: identity axes unless given, scale 1, the box given.
inline GCO_View* make_view(const std::string& name, int number,
                           Draft_Extents extents = {{-50, -30}, {50, 30}}, double scale = 1.0)
{
    auto* v = static_cast<GCO_View*>(std::calloc(1, sizeof(GCO_View)));
    v->record_type = 15;
    v->name = text_copy(name);
    v->number = number;
    v->extents = extents;
    v->scale = Vec2{scale, scale};
    v->model_origin = Vec2{0, 0};
    for (int i = 0; i < 3; ++i) v->model_to_draw.m[i][i] = 1.0;
    return v;
}

class DraftingTest : public ElementTest {
protected:
    void SetUp() override
    {
        ElementTest::SetUp();
        clear_pending_view_name_catia();
        run_status.write_status = 0;
    }
    void TearDown() override
    {
        clear_pending_view_name_catia();
        run_status.write_status = 0;
        free_catia_tgid_map();
        ElementTest::TearDown();
    }

    // One element appended to T3: its number, Data record and Index entry.
    struct Written {
        int32_t element;
        Bytes record, entry;
    };
    // The elements appended to T3 from the address on.
    static std::vector<Written> written_from(int32_t from)
    {
        std::vector<Written> out;
        for (int32_t e = from; e < catia_output_model.t3_counter;) {
            Bytes r = record_at(e);
            if (r.empty()) break;
            out.push_back({e, r, entry_of(e)});
            e += int32_t(r.size() / 8);
        }
        return out;
    }
    // Those of the element type (Index entry byte 4).
    static std::vector<Written> of_type(const std::vector<Written>& all, int type)
    {
        std::vector<Written> out;
        for (const Written& w : all)
            if (!w.entry.empty() && w.entry[4] == type) out.push_back(w);
        return out;
    }

    // A new view with identity axes; its element, plane and status.
    struct Made {
        int32_t view = 0, axis = 0;
        int plane = 0, status = -99;
    };
    static Made new_view(int show = 1, const double u[3] = nullptr, const double v[3] = nullptr)
    {
        static const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        Made m;
        create_view_catia(o, u ? u : x, v ? v : y, &show, &m.plane, &m.view, &m.axis, &m.status);
        return m;
    }
};

// A drafting test that closes its model and reads it back with the CATIA V4
// reader, drafting on; the reader's settings are reset after it.
class DraftingReadBackTest : public DraftingTest {
protected:
    GCO_Block read_block{};
    void TearDown() override
    {
        free_gco_block(&read_block);
        reset_catia4_reader_v4();
        reset_catia4_read_settings();
        reset_catia4_driver_settings();
        DraftingTest::TearDown();
    }
    // 0, or the failing step (-2 open, else get_cat_gco's result).
    int read_back()
    {
        reset_catia4_reader_v4();
        reset_catia4_read_settings();
        reset_catia4_driver_settings();
        catia4_driver_settings.drafting_level = 2;
        char title[81] = {};
        if (open_cat_model(title, model_path.c_str(), 0, 0) != 0) return -2;
        const int status = get_cat_gco(&read_block);
        close_cat_model(0);
        return status;
    }
    // The read slots of the type that are read entities (he_id 0 or more).
    std::vector<GCO_Data*> read_of_type(int type)
    {
        std::vector<GCO_Data*> out;
        for (int i = 0; i < read_block.num_ents; ++i) {
            GCO_Data& s = read_block.gco_data[i];
            if (s.header != nullptr && s.header->entity_type == type && s.he_id >= 0)
                out.push_back(&s);
        }
        return out;
    }
};

} // namespace drafting_test
