// A gco block of test-owned records for the entity writer and dispatch
// tests: slots point at headers and records the fixture keeps; attributes are
// the store's own and freed with the block.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"

namespace entity_test {

class Test_Block {
public:
    static constexpr int CAPACITY = 64;
    GCO_Block block{};

    Test_Block()
    {
        slots_.resize(CAPACITY);
        for (GCO_Data& s : slots_) s = GCO_Data{-1, -1, nullptr, nullptr, nullptr, nullptr};
        block.gco_data = slots_.data();
        block.max_ents = CAPACITY;
    }
    ~Test_Block()
    {
        for (GCO_Data& s : slots_)
            if (s.attributes != nullptr) free_attributes(&s.attributes);
    }
    Test_Block(const Test_Block&) = delete;
    Test_Block& operator=(const Test_Block&) = delete;

    // A new slot of the type holding the record; its gco id.
    int add(int type, void* record, char realm = 'm', char usage = 'n', int layer = 0)
    {
        const int id = block.num_ents++;
        GCO_Header& h = headers_.emplace_back();
        h.entity_type = static_cast<uint8_t>(type);
        h.layer_number = layer;
        h.realm = realm;
        h.visible = 'y';
        h.usage = usage;
        slots_[id].he_id = 1000 + id;
        slots_[id].tg_id = -1;
        slots_[id].header = &h;
        slots_[id].entity = record;
        return id;
    }
    GCO_Data& operator[](int id) { return slots_[id]; }
    void tag(int id, const char* name) { add_tag_attribute(block.gco_data, id, name); }
    void colour(int id, int kind, int colour)
    {
        add_colour_attribute(block.gco_data, id, kind, colour);
    }
    // An ENT_VIS_ATTR row: view, segments and parameters, font, thickness, colour.
    void view_edit(int id, int view, int seg0, double t0, int seg1, double t1, int font, int thick)
    {
        GCO_Attributes* row =
            create_attributes(GCO_ATTRIBUTES_VALUES, 1, 2, ATTR_KNOWN, "ENT VIS ATTR", 'i', 8, view,
                              seg0, 0, seg1, 0, font, thick, -1);
        row->rows[0].values[2].d = t0;
        row->rows[0].values[4].d = t1;
        add_attribute_record(block.gco_data, id, row);
        free_attributes(&row);
    }

private:
    std::vector<GCO_Data> slots_;
    std::deque<GCO_Header> headers_;
};

} // namespace entity_test
