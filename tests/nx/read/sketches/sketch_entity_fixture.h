// What the tests of sketch dimensions and constraints share: a display part loaded with a font
// table ("blockfont", "kanji" and a name longer than a sub-text holds) and text parameters, a
// block 100 x 50 x 20 with its faces and edges, two lines and a circle in a sketch, a gco block
// whose first slot is someone else's and whose next three hold the sketch's geometry, and makers
// of dimensions and constraints.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "gco/store/sketches.h"
#include "nx/read/reader_environment.h"
#include "nx/read/sketches/sketches.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "runtime/settings.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace sketch_entity_test {

using reader_filter_test::has;

// Gives each test a part with fonts, a solid block, a sketch and a gco block that already knows
// the sketch's curves, so that a test can go straight to making a dimension or constraint and
// reading it. SetUp loads and displays the part first, because the NX objects made afterwards
// belong in it; then come the curves, the sketch that takes them and, last, their slots. The NX
// tag ties the two sides together: it is in the list geometry() hands out and in the slot.
// TearDown puts the saved global factors back.
constexpr int ROOM = 200;
// The text parameters' slant, degrees.
constexpr double SLANT_DEGREES = 15;

// A part of fonts 1 "blockfont", 2 "kanji", 3 a long name, and the slant in its text parameters.
inline std::string font_part_text()
{
    std::string ints, reals;
    // The comma goes before every entry but the first, so a count of 3 would give "1,1,1". Both
    // loops run to the platform's constants, which keeps the lists at the length those name.
    for (int i = 0; i < NX_DRF_INTEGER_PREFERENCES; ++i) ints += i == 0 ? "1" : ",1";
    for (int i = 0; i < NX_DRF_REAL_PREFERENCES; ++i) reals += i == 0 ? "1" : ",1";
    // The 15 in text_reals is SLANT_DEGREES written out, so the two must change together. The font
    // lines refer to their table by its id, @1, and stand in the order of the font numbers 1 to 3.
    return "QPRT version=1\n"
           "part file_id=\"f\" units=1 tolerance=0.01 modified=0 next_id=2 objects=1\n"
           "drafting integers=" +
           ints + " reals=" + reals +
           " radius=\"R\" diameter=\"D\" text_integers=0,0,0,0,0 text_reals=15\n"
           "font_table id=1\n"
           "font of=@1 name=\"blockfont\"\n"
           "font of=@1 name=\"kanji\"\n"
           "font of=@1 name=\"an_unusually_long_font_name\"\n";
}

class Sketch_Entity_Test : public reader_filter_test::Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        nx_reader_environment.debug = true;
        // Both factors are saved before the first is set below. SetUp leaves scale_factor as it
        // is, but a change made during a test must not reach the next one.
        saved_units_ = units_factor;
        saved_scale_ = scale_factor;
        units_factor = 1.0;
        run_status = Run_Status{0, 0};
        const std::string text = font_part_text();
        std::string message;
        ASSERT_EQ(nx_load_part_text(text.data(), text.size(), path("fonts.prt").c_str(), &fonts_,
                                    &message),
                  0)
            << message;
        ASSERT_EQ(UF_PART_set_display_part(fonts_), 0);
        // With slot 0 taken, the curves at list indexes 0 to 2 get gco ids 1 to 3, so a mix-up of
        // index and id shows.
        m_.add(GCO_DETAIL, create_detail(GCO_MODE_DEFAULT)); // someone else's slot 0
        make_block();
        a_ = line(0, 0, 0, 10, 0, 0);
        b_ = line(10, 0, 0, 10, 5, 0);
        const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        UF_CURVE_arc_t arc;
        ASSERT_EQ(UF_CSYS_create_matrix(identity, &arc.matrix_tag), 0);
        // Two pi, a full turn in radians. With centre x 20 and radius 4 the circle spans x 16 to
        // 24, clear of the lines, which end at x 10.
        arc.end_angle = 6.283185307179586;
        arc.arc_center[0] = 20;
        arc.radius = 4;
        ASSERT_EQ(UF_CURVE_create_arc(&arc, &c_), 0);
        make_sketch();
        // These slots have a type and a tag but no record, which is enough for a search by tag.
        // tags_ and ids_ grow in step, so one index serves both.
        for (tag_t t : {a_, b_, c_}) {
            tags_.push_back(t);
            ids_.push_back(m_.add(t == c_ ? GCO_CONIC : GCO_STRING, nullptr, GCO_REALM_MODEL, 0,
                                  static_cast<int>(t)));
        }
    }
    void TearDown() override
    {
        units_factor = saved_units_;
        scale_factor = saved_scale_;
        run_status = Run_Status{0, 0};
        Reader_Filter_Test::TearDown();
    }

    void make_block()
    {
        double corner[3] = {0, 0, 0};
        // UF takes the lengths as expression text through char*, hence the strings and the casts.
        char* lengths[3] = {const_cast<char*>("100"), const_cast<char*>("50"),
                            const_cast<char*>("20")};
        tag_t block = NULL_TAG;
        ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &block), 0);
        // The block call gives a feature, not a body. body_ must be set before items() runs, since
        // items() asks it for the faces and edges.
        ASSERT_EQ(UF_MODL_ask_feat_body(block, &body_), 0);
        faces_ = items(UF_MODL_ask_body_faces);
        edges_ = items(UF_MODL_ask_body_edges);
        ASSERT_EQ(faces_.size(), 6u);
        ASSERT_EQ(edges_.size(), 12u);
    }

    void make_sketch()
    {
        char name[UF_OBJ_NAME_BUFSIZE] = "SKETCH_1";
        ASSERT_EQ(UF_SKET_initialize_sketch(name, &sketch_), 0);
        double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
        tag_t placed = NULL_TAG;
        ASSERT_EQ(
            UF_SKET_create_sketch(name, UF_SKET_ON_MATRIX, matrix, nullptr, nullptr, 0, &placed),
            0);
        tag_t members[3] = {a_, b_, c_};
        // The sketch is not terminated here, so dimensions and constraints can still be made in
        // it.
        ASSERT_EQ(UF_SKET_add_objects(sketch_, 3, members), 0);
    }

    // The tags are copied out before the UF list is deleted. A function that returns a value
    // cannot use ASSERT_, so here and in the makers below a failure is recorded and the function
    // goes on.
    std::vector<tag_t> items(int (*ask)(tag_t, uf_list_p_t*))
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(ask(body_, &list), 0);
        std::vector<tag_t> out;
        int count = 0;
        UF_MODL_ask_list_count(list, &count);
        for (int i = 0; i < count; ++i) {
            tag_t t = NULL_TAG;
            UF_MODL_ask_list_item(list, i, &t);
            out.push_back(t);
        }
        UF_MODL_delete_list(&list);
        return out;
    }

    Sketch_Geometry_List geometry() const
    {
        // Pointers into the vectors, not copies: ask again after tags_ or ids_ has grown.
        return {static_cast<int>(tags_.size()), tags_.data(), ids_.data()};
    }

    // The work part's drafting preferences, changed by the call, for the dimensions made next.
    template <class Change>
    static void set_preferences(Change change)
    {
        int integers[NX_DRF_INTEGER_PREFERENCES];
        double reals[NX_DRF_REAL_PREFERENCES];
        char r[NX_DRF_SYMBOL_BUFSIZE], d[NX_DRF_SYMBOL_BUFSIZE];
        // All the preferences are read and written back together, so entries the change leaves
        // alone keep their values, as do the two symbols.
        ASSERT_EQ(UF_DRF_ask_preferences(integers, reals, r, d), 0);
        change(integers, reals);
        ASSERT_EQ(UF_DRF_set_preferences(integers, reals, r, d), 0);
    }

    tag_t dimension(int type, std::vector<UF_SKET_dim_object_t> objects, double x = 5)
    {
        // Only x varies, so a test can tell its dimensions apart by place; the default gives (5,
        // 1, 2).
        double origin[3] = {x, 1, 2};
        tag_t k = NULL_TAG;
        EXPECT_EQ(UF_SKET_create_dimensional_constraint(
                      sketch_, type, static_cast<int>(objects.size()), objects.data(), origin, &k),
                  0);
        return k;
    }

    tag_t constraint(int type, std::vector<UF_SKET_con_geom_t> geoms)
    {
        tag_t k = NULL_TAG;
        EXPECT_EQ(UF_SKET_create_geometric_constraint(sketch_, type, static_cast<int>(geoms.size()),
                                                      geoms.data(), &k),
                  0);
        return k;
    }

    // With the defaults the constraint names the object as a whole; a vertex type and index pick a
    // point on it.
    static UF_SKET_con_geom_t on(tag_t object, int vertex = UF_SKET_no_vertex, int index = 0)
    {
        UF_SKET_con_geom_t g;
        g.geom_tag = object, g.vertex_type = vertex, g.vertex_index = index;
        return g;
    }

    // The id the next slot added will get: 4 right after SetUp.
    int next() const { return m_.block.num_ents; }
    int capacity() const { return m_.block.max_ents; }
    // The slot must be in use, since an unused one has no header to follow.
    int type_of(int id) { return m_.slot(id).header->entity_type; }
    template <class T>
    T* record(int id)
    {
        return m_.record<T>(id);
    }

    quillon_test::Model m_{ROOM};
    tag_t fonts_ = NULL_TAG, body_ = NULL_TAG, sketch_ = NULL_TAG;
    tag_t a_ = NULL_TAG, b_ = NULL_TAG, c_ = NULL_TAG;
    std::vector<tag_t> faces_, edges_, tags_;
    std::vector<int> ids_;
    double saved_units_ = 1.0, saved_scale_ = 1000.0;
};

} // namespace sketch_entity_test
