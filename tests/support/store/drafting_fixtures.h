// Small drafting models for the tests of tests/gco: a block whose slots are filled one by one,
// and dimension2 records with the parts a test needs.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>

#include "gco/store/records.h"

namespace quillon_test {

template <class T>
T* zeroed_array(size_t n = 1)
{
    return static_cast<T*>(std::calloc(n, sizeof(T)));
}

inline int32_t* int_array(std::initializer_list<int32_t> v)
{
    int32_t* p = zeroed_array<int32_t>(v.size());
    std::copy(v.begin(), v.end(), p);
    return p;
}

inline double* double_array(std::initializer_list<double> v)
{
    double* p = zeroed_array<double>(v.size());
    std::copy(v.begin(), v.end(), p);
    return p;
}

// A block freed with the model; add() fills the next slot with a header (layer 1, status 'y',
// visible 'y', usage 'n') and the record, and gives its gco id.
class Model {
public:
    explicit Model(int room = 16) { EXPECT_EQ(expand_gco_block(&block, room), 0); }
    ~Model() { free_gco_block(&block); }
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    int add(int type, void* record, char realm = GCO_REALM_MODEL, int realm_id = 0, int he_id = -2)
    {
        if (block.num_ents >= block.max_ents) {
            EXPECT_EQ(expand_gco_block(&block, 8), 0);
        }
        int id = block.num_ents++;
        GCO_Data& s = block.gco_data[id];
        s.header = create_entity_header(600, type, 1, realm, 'y', 'y', 'n');
        s.header->realm_id = realm_id;
        s.entity = record;
        s.he_id = he_id < -1 ? id : he_id;
        return id;
    }
    GCO_Data* slots() { return block.gco_data; }
    GCO_Data& slot(int id) { return block.gco_data[id]; }
    template <class T>
    T* record(int id)
    {
        return static_cast<T*>(block.gco_data[id].entity);
    }

    GCO_Block block{nullptr, 0, 0, -1};
};

// A graphics entry of the geometry kind, visible, of the role.
inline GCO_Dim2_Graphics* graphics_of(int sub_type, int role = DIM2_ROLE_DIMENSION)
{
    GCO_Dim2_Graphics* g = zeroed_array<GCO_Dim2_Graphics>();
    g->type = role;
    g->sub_type = sub_type;
    g->visible = DRAFT_YES;
    return g;
}

inline GCO_Dim2_Graphics* line_of(double x0, double y0, double x1, double y1,
                                  int role = DIM2_ROLE_DIMENSION)
{
    GCO_Dim2_Graphics* g = graphics_of(DIM2_GEOM_LINE, role);
    g->dim_graphics.dim_line = {{x0, y0}, {x1, y1}};
    return g;
}

inline GCO_Dim2_Graphics* arc_of(double cx, double cy, double r, double a0, double a1)
{
    GCO_Dim2_Graphics* g = graphics_of(DIM2_GEOM_ARC);
    g->dim_graphics.dim_arc = {{cx, cy}, r, a0, a1};
    return g;
}

// Appends a graphics entry to the dimension2.
inline void add_graphics(GCO_Dimension2* d, GCO_Dim2_Graphics* g)
{
    d->graphics = static_cast<GCO_Dim2_Graphics**>(
        std::realloc(d->graphics, sizeof(GCO_Dim2_Graphics*) * (d->ngraphics + 1)));
    d->graphics[d->ngraphics++] = g;
}

inline GCO_Dim2_Term_Symbol* add_symbol(GCO_Dimension2* d, int kind, int variant, double x,
                                        double y)
{
    GCO_Dim2_Term_Symbol* s = zeroed_array<GCO_Dim2_Term_Symbol>();
    s->type = kind;
    s->sub_type = variant;
    s->visible = DRAFT_YES;
    s->position = {x, y};
    d->term_symbols = static_cast<GCO_Dim2_Term_Symbol**>(
        std::realloc(d->term_symbols, sizeof(GCO_Dim2_Term_Symbol*) * (d->nsymbols + 1)));
    d->term_symbols[d->nsymbols++] = s;
    return s;
}

// Appends a text block with an identity frame at the origin, its plane at height z.
inline Gco_char_block2* add_block(GCO_Dimension2* d, double x, double y, double z)
{
    Gco_char_block2* b = create_dim2_text(0);
    mat3_identity(&b->orient);
    b->origin = {x, y, z};
    d->text = static_cast<Gco_char_block2**>(
        std::realloc(d->text, sizeof(Gco_char_block2*) * (d->ntext + 1)));
    d->text[d->ntext++] = b;
    return b;
}

// Appends a sub-text of the character codes to the block.
inline GCO_Dim2_Subtext* add_subtext(Gco_char_block2* b, std::initializer_list<int32_t> codes)
{
    GCO_Dim2_Subtext* s = create_dim2_subtext(0);
    s->string->nchars = static_cast<int32_t>(codes.size());
    s->string->gco_chars = int_array(codes);
    b->stxt = static_cast<GCO_Dim2_Subtext**>(
        std::realloc(b->stxt, sizeof(GCO_Dim2_Subtext*) * (b->nstxt + 1)));
    b->stxt[b->nstxt++] = s;
    return s;
}

} // namespace quillon_test
