// Support of the neutral file reader tests: files made from bytes or by the writer, read back
// into a fresh block, and slots compared field by field.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <utility>
#include <vector>

#include "gco/store/attributes.h"
#include "gco/store/gco_header.h"
#include "store_ops/neutral_file/neutral_reader.h"
#include "store_ops/neutral_file/polygon_conversion.h"
#include "store_ops/neutral_file/reader_settings.h"
#include "gco/store/record_kinds.h"
#include "gco/store/records.h"
#include "gco/store/relations.h"
#include "tests/support/store/kvn_test_support.h"

namespace kvn_test {

// ---- hand-made files

// The frame line of gco id `id`: he_id, tg_id 0, a header of form 2 (layer 0, realm 'm', realm
// id 0, 'y', 'y', 'n'), no relations, no attributes.
inline std::string frame_line(int id, int type, int he_id = 0)
{
    return "#" + std::to_string(id) + "," + std::to_string(he_id) + ",0,2," + std::to_string(type) +
           ",0,109,0,121,121,110,10,0,1,0\n";
}

// Lines of at most 80 characters, as the writer makes them: a line too long breaks before a ','
// (the next line then begins with it). Strings of the fixtures that are broken so hold no comma.
inline std::string wrapped(const std::string& text)
{
    std::string out, line;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of(",\n", start + 1);
        if (end == std::string::npos) end = text.size();
        std::string item = text.substr(start, end - start);
        if (!item.empty() && item[0] == '\n') {
            out += line + "\n";
            line = item.substr(1);
        } else if (!line.empty() && line.size() + item.size() > 80) {
            out += line + "\n";
            line = item;
        } else {
            line += item;
        }
        if (end == text.size()) break;
        start = end;
    }
    return out + line;
}

// A text file of the entities given as (type, body) pairs; body lines end each with a newline.
inline std::string text_file(const std::vector<std::pair<int, std::string>>& entities,
                             double units = 1.0)
{
    char factor[32];
    std::snprintf(factor, sizeof factor, "%.16g", units);
    std::string file = "KWC ZID ,9," + std::to_string(entities.size()) + "," + factor + "\n";
    for (size_t i = 0; i < entities.size(); ++i) {
        file += frame_line((int)i, entities[i].first);
        if (!entities[i].second.empty()) file += wrapped(entities[i].second) + "\n";
    }
    return file;
}

// Big-endian items of the binary form.
inline std::string be32(int32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = (char)((uint32_t)v >> (24 - 8 * i));
    return s;
}

inline std::string be64(double d)
{
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    std::string s(8, '\0');
    for (int i = 0; i < 8; ++i) s[i] = (char)(bits >> (56 - 8 * i));
    return s;
}

// The binary frame of gco id `id` of the type, as frame_line has it.
inline std::string binary_frame(int id, int type)
{
    std::string s = "#" + be32(id).substr(1) + be32(0) + be32(0) + be32(2) + (char)type + be32(0) +
                    "m" + be32(0) + "yyn" + be32(10) + be32(0) + be32(1) + be32(0);
    return s;
}

inline std::string binary_header(int n, double units = 1.0)
{
    return std::string("kwc gco ") + be32(9) + be32(n) + be64(units);
}

// Open file descriptors of the process (a read must close its file on every path).
inline int open_descriptors()
{
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d) != nullptr) ++n;
        closedir(d);
    }
    return n;
}

// A block get_gco fills, freed with what it holds.
struct Read_Block {
    GCO_Block block{nullptr, 0, 0, -1};
    ~Read_Block() { free_gco_block(&block); }
    GCO_Data& slot(int id) { return block.gco_data[id]; }
    template <class T>
    T* record(int id)
    {
        return static_cast<T*>(block.gco_data[id].entity);
    }
};

class Reader_Test : public Writer_Test {
protected:
    void SetUp() override
    {
        Writer_Test::SetUp();
        reset_reader_settings();
        reset_polygon_conversion_notes();
    }
    void TearDown() override
    {
        reset_reader_settings();
        reset_polygon_conversion_notes();
        Writer_Test::TearDown();
    }
    // get_gco of a file holding the bytes.
    int read_bytes(const std::string& bytes, Read_Block& out)
    {
        FILE* f = std::fopen(input_.path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return get_gco(input_.path.c_str(), &out.block);
    }
    // The model written by put_gco in the form of mode, and read back.
    int read_back(Model& m, int mode, Read_Block& out, int count = -1)
    {
        EXPECT_EQ(
            put_gco(input_.path.c_str(), mode, &m.block, count < 0 ? m.block.num_ents : count), 0);
        return get_gco(input_.path.c_str(), &out.block);
    }
    // The read of the bytes; what the progress file gained in *messages.
    int read_with_messages(const std::string& bytes, Read_Block& out, std::string* messages)
    {
        size_t before = progress().size();
        int result = read_bytes(bytes, out);
        *messages = progress().substr(before);
        return result;
    }
    // A file of the body as gco id 0 and a point as gco id 1 (so that ids 0 and 1 name slots).
    int read_one(int type, const std::string& body, Read_Block& read,
                 std::string* messages = nullptr)
    {
        std::string gained;
        int result =
            read_with_messages(text_file({{type, body}, {GCO_POINT, "1,0,0,0"}}), read, &gained);
        if (messages != nullptr) *messages = gained;
        return result;
    }
    std::string input_path() const { return input_.path; }
    Scratch input_;
};

// Slot ids, header, relations, attributes and record alike.
inline void expect_same_slot(const GCO_Data& a, const GCO_Data& b)
{
    EXPECT_EQ(a.he_id, b.he_id);
    EXPECT_EQ(a.tg_id, b.tg_id);
    ASSERT_NE(a.header, nullptr);
    ASSERT_NE(b.header, nullptr);
    const GCO_Header &x = *a.header, &y = *b.header;
    EXPECT_EQ(x.entity_type, y.entity_type);
    EXPECT_EQ(x.layer_number, y.layer_number);
    EXPECT_EQ(x.realm, y.realm);
    EXPECT_EQ(x.realm_id, y.realm_id);
    EXPECT_EQ(x.status, y.status);
    EXPECT_EQ(x.visible, y.visible);
    EXPECT_EQ(x.usage, y.usage);
    EXPECT_TRUE(relations_equal(a.relations, b.relations));
    EXPECT_TRUE(attributes_equal(a.attributes, b.attributes));
    EXPECT_TRUE(gco_entity_equal(x.entity_type, a.entity, b.entity));
}

} // namespace kvn_test

namespace kvn_test {

// A facetted solid of the points; each facet a list of loops (the outer loop first), normal +z.
inline GCO_Fsol* fsol_of(const std::vector<std::array<double, 3>>& points,
                         const std::vector<std::vector<std::vector<int>>>& facets)
{
    GCO_Fsol* s = create_fsol(GCO_FSOL_SIZES, (int)points.size(), (int)facets.size());
    for (size_t i = 0; i < points.size(); ++i)
        for (int k = 0; k < 3; ++k) s->points[3 * i + k] = points[i][k];
    for (size_t f = 0; f < facets.size(); ++f) {
        std::vector<int32_t> loops;
        for (const std::vector<int>& loop : facets[f]) {
            loops.push_back((int32_t)loop.size());
            loops.insert(loops.end(), loop.begin(), loop.end());
        }
        Fsol_Facet& facet = s->facets[f];
        facet.normal = Vec3{0, 0, 1};
        facet.nloops = (int32_t)facets[f].size();
        facet.loops = static_cast<int32_t*>(std::calloc(loops.size() + 1, sizeof(int32_t)));
        std::copy(loops.begin(), loops.end(), facet.loops);
        facet.colour = (int32_t)(100 + f);
    }
    return s;
}

// The CGR flag on the slot, and the mark that asks for the polygon conversion.
inline void mark_cgr(GCO_Data& slot, bool convert)
{
    slot.attributes =
        convert
            ? create_attributes(GCO_ATTRIBUTES_VALUES, 2, 46238, 'k', "CGR_FLAG", 't', 1, "CGR",
                                GCO_ATTR_POLYS_TO_TRIS, 'k', "POLYS_TO_TRIS", 'i', 1, 1)
            : create_attributes(GCO_ATTRIBUTES_VALUES, 1, 46238, 'k', "CGR_FLAG", 't', 1, "CGR");
}

// A 10 x 10 grid of points in z = 0 (index 10 j + i at (i, j)).
inline std::vector<std::array<double, 3>> grid_points()
{
    std::vector<std::array<double, 3>> p;
    for (int j = 0; j < 10; ++j)
        for (int i = 0; i < 10; ++i) p.push_back({(double)i, (double)j, 0.0});
    return p;
}

} // namespace kvn_test
