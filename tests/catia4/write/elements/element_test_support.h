// Fixture of the element encoder tests: an open model (no start part), the
// pending view blocks and solid-writing mode cleared, and readers of what the
// streams hold: a Data record or Index entry by its address, its sub-records.
// Also the read-back through the CATIA V4 reader of a closed model.
#pragma once

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "catia4/read/driver/read_driver.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/reader_settings.h"
#include "catia4/write/elements/element_frame.h"
#include "catia4/write/write_keywords.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "runtime/settings.h"
#include "tests/catia4/write/model/catia4_write_test_support.h"

namespace element_test {

using namespace catia4_write_test;

// One sub-record of a Data record: its header fields and the byte of its data.
struct Subrecord {
    int number = 0, kind = 0, units = 0;
    size_t data = 0; // byte of its data within the record
};

inline std::vector<Subrecord> subrecords(const Bytes& record)
{
    std::vector<Subrecord> out;
    const int count = be16(record, 10);
    size_t at = 16;
    for (int i = 0; i < count && at + 8 <= record.size(); ++i) {
        Subrecord s{be16(record, at), be16(record, at + 2), static_cast<int>(be32(record, at + 4)),
                    at + 8};
        out.push_back(s);
        if (s.units < 1) break;
        at += 8 * static_cast<size_t>(s.units);
    }
    return out;
}

// A trim entry of the view trim block: bpln, hidden, ranged and the range.
inline std::vector<unsigned char> trim_entry(int bpln, double start, double end)
{
    std::vector<unsigned char> e(CATIA_VIEW_TRIM_ENTRY, 0);
    e[0] = static_cast<unsigned char>(bpln >> 8);
    e[1] = static_cast<unsigned char>(bpln);
    e[2] = 1;
    e[3] = 1;
    e[7] = 8;
    set_view_trim_range_catia(e.data(), start, end);
    return e;
}

class ElementTest : public CatiaWriteTest {
protected:
    void SetUp() override
    {
        CatiaWriteTest::SetUp();
        clear_pending_views_catia();
        units_factor = 1.0;
        progress_log.errors_on = 1;
        progress_log.debug_on = 1;
    }
    void TearDown() override
    {
        clear_pending_views_catia();
        units_factor = 1.0;
        CatiaWriteTest::TearDown();
    }

    // Opens a model of the flavour (unit factor 1, model dimension d).
    void open(bool mainframe = false, double d = 10000.0)
    {
        mainframe_model = mainframe ? 1 : 0;
        ASSERT_EQ(open_model(1.0, d), 0);
        clear_log();
    }

    // Empties the captured progress file.
    void clear_log()
    {
        std::fflush(log);
        ASSERT_EQ(ftruncate(fileno(log), 0), 0);
        std::rewind(log);
    }

    static Bytes record_at(int32_t address)
    {
        const Bytes all = stream_bytes(CATIA_T3);
        const size_t at = 8 * (static_cast<size_t>(address) - 1);
        if (at + 8 > all.size()) return {};
        const size_t units = be32(all, at + 4);
        if (at + 8 * units > all.size()) return {};
        return Bytes(all.begin() + static_cast<long>(at),
                     all.begin() + static_cast<long>(at + 8 * units));
    }
    static Bytes entry_at(int32_t address)
    {
        const Bytes all = stream_bytes(CATIA_T5);
        const size_t at = 8 * (static_cast<size_t>(address) - 1);
        if (at + 2 > all.size()) return {};
        const size_t units = static_cast<size_t>(be16(all, at));
        if (at + 8 * units > all.size()) return {};
        return Bytes(all.begin() + static_cast<long>(at),
                     all.begin() + static_cast<long>(at + 8 * units));
    }
    // The entry of an element: word 0 of its record.
    static Bytes entry_of(int32_t element) { return entry_at(be32(record_at(element), 0)); }

    // The value of a model double of the open model's flavour.
    static double model_double(const Bytes& b, size_t at)
    {
        return catia_output_model.mainframe ? ibm_double(b, at) : be_double(b, at);
    }

    static std::vector<int32_t> list_entries(int row)
    {
        const Catia_Address_List& l = catia_output_model.lists[row];
        return std::vector<int32_t>(l.entries, l.entries + l.last + 1);
    }
};

// Closes the model written so far and reads it back into a block with the
// reader; the slot read from an element number by slot_of.
class ReadBack {
public:
    GCO_Block block{};
    ~ReadBack() { free_gco_block(&block); }

    // 0, or the failing step (-2 open, else get_cat_gco's result).
    int read(const std::string& path)
    {
        reset_catia4_reader_v4();
        reset_catia4_read_settings();
        reset_catia4_driver_settings();
        // NURBS curve and surface elements are read only when the mask asks for them.
        entity_mask[MASK_CURVE] |= MASK_BIT_NURBS;
        entity_mask[MASK_SURFACE] |= MASK_BIT_NURBS;
        char title[81] = {};
        if (open_cat_model(title, path.c_str(), 0, 0) != 0) return -2;
        const int status = get_cat_gco(&block);
        close_cat_model(0);
        return status;
    }
    const GCO_Data* slot_of(int32_t element) const
    {
        for (int i = 0; i < block.num_ents; ++i)
            if (block.gco_data[i].he_id == element && block.gco_data[i].header != nullptr)
                return &block.gco_data[i];
        return nullptr;
    }
};

// An element test that reads its model back: the reader's settings are
// reset after it.
class ReadBackTest : public ElementTest {
protected:
    void TearDown() override
    {
        reset_catia4_reader_v4();
        reset_catia4_read_settings();
        reset_catia4_driver_settings();
        ElementTest::TearDown();
    }
};

} // namespace element_test
