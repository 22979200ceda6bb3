// The region readers on stand-in regions: the pcurve form (entities, SET name, usage, the record
// and its one text, colour, sub_type by PMI read mode), the plain form with PMI pcurves off, a
// curve that cannot be read, regions of another kind or without curves, the planar form's plane
// and origin, the arbitrary reader's planar record and its plain fallback, a full block, and NX's
// and other exceptions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/pmi/curve_pmi/region_readers.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "runtime/settings.h"
#include "tests/nx/read/base_fixture.h"

namespace {

using reader_base_test::has;
using reader_base_test::occurrences;
namespace NXA = NXOpen::Annotations;

constexpr int kSlots = 64;
constexpr int kFirst = 40;
constexpr double kPi = 3.14159265358979323846;

using Reader = int (*)(tag_t, GCO_Data*, int*);

class Region_Readers : public reader_base_test::Reader_Base_Test {
protected:
    void SetUp() override
    {
        Reader_Base_Test::SetUp();
        saved_part("regions.prt");
        part_units_factor = 1.0;
        debug_was_ = progress_log.debug_on;
        progress_log.debug_on = 1;
        nx_reader_state.initial_capacity = kSlots;
        slots_.assign(kSlots + 4,
                      GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr});
        // The slot before the first one read: a curve of layer 7 (the layer a record falls back
        // on).
        slots_[kFirst - 1].header =
            create_entity_header(GCO_HEADER_FULL, GCO_POINT, 7, 'm', 'y', 'y', 'n');
    }
    void TearDown() override
    {
        release_all();
        progress_log.debug_on = debug_was_;
        Reader_Base_Test::TearDown();
    }
    void release_all()
    {
        for (int id = 0; id < static_cast<int>(slots_.size()); ++id) {
            free_gco_entity(slots_.data(), id);
            gco_free(slots_[id].header);
            if (slots_[id].attributes != nullptr) free_attributes(&slots_[id].attributes);
            slots_[id] = GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
        }
    }

    static tag_t line(double x0, double y0, double z0, double x1, double y1, double z1)
    {
        UF_CURVE_line_s l;
        const double s[3] = {x0, y0, z0}, e[3] = {x1, y1, z1};
        for (int k = 0; k < 3; ++k) {
            l.start_point[k] = s[k];
            l.end_point[k] = e[k];
        }
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &tag), 0);
        return tag;
    }
    // A quarter circle of radius 5 about (cx, cy, 0) in the xy plane.
    static tag_t arc(double cx, double cy)
    {
        const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        UF_CURVE_arc_s a;
        EXPECT_EQ(UF_CSYS_create_matrix(identity, &a.matrix_tag), 0);
        a.start_angle = 0;
        a.end_angle = kPi / 2;
        a.arc_center[0] = cx;
        a.arc_center[1] = cy;
        a.radius = 5;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_arc(&a, &tag), 0);
        return tag;
    }
    // The quadratic spline (0,0,0) (1,2h,0) (2,0,0): its middle lies h off the chord.
    static tag_t arch(double h)
    {
        const double knots[6] = {0, 0, 0, 1, 1, 1};
        const double poles[12] = {0, 0, 0, 1, 1, 2 * h, 0, 1, 2, 0, 0, 1};
        tag_t tag = NULL_TAG;
        int kf = 0, pf = 0;
        EXPECT_EQ(UF_MODL_create_spline(3, 3, knots, poles, &tag, &kf, &pf), 0);
        return tag;
    }
    // The quarter circle of radius 1 about the origin from (1, 0, 0) to (0, 1, 0) as a rational
    // quadratic spline: no line within 0.1 (its middle 0.29 off the chord), an arc.
    static tag_t quarter_circle()
    {
        const double w = std::sqrt(0.5);
        const double knots[6] = {0, 0, 0, 1, 1, 1};
        const double poles[12] = {1, 0, 0, 1, w, w, 0, w, 0, 1, 0, 1};
        tag_t tag = NULL_TAG;
        int kf = 0, pf = 0;
        EXPECT_EQ(UF_MODL_create_spline(3, 3, knots, poles, &tag, &kf, &pf), 0);
        return tag;
    }
    // An ellipse: neither a line, an arc nor a spline.
    static tag_t ellipse()
    {
        const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        UF_CURVE_conic_s c;
        EXPECT_EQ(UF_CSYS_create_matrix(identity, &c.matrix_tag), 0);
        c.conic_type = UF_conic_ellipse_subtype;
        c.start_param = 0;
        c.end_param = kPi;
        c.k1 = 4;
        c.k2 = 2;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_conic(&c, &tag), 0);
        return tag;
    }
    // Three sides of the unit square and its diagonal (a hatch line), all in z = 0.
    void square_curves(Nx_Pmi_Region_Spec* spec)
    {
        spec->boundary = {line(0, 0, 0, 10, 0, 0), line(10, 0, 0, 10, 10, 0),
                          line(10, 10, 0, 0, 10, 0)};
        spec->hatch = {line(0, 0, 0, 10, 10, 0)};
    }
    static tag_t region(const Nx_Pmi_Region_Spec& spec)
    {
        tag_t tag = NULL_TAG;
        EXPECT_EQ(nx_create_pmi_region(spec, &tag), 0);
        return tag;
    }
    tag_t square_region(int type, const std::vector<tag_t>& associated = {})
    {
        Nx_Pmi_Region_Spec spec = nx_region_of_kind(0, type);
        square_curves(&spec);
        spec.associated = associated;
        curves_ = spec.boundary;
        curves_.insert(curves_.end(), spec.hatch.begin(), spec.hatch.end());
        return region(spec);
    }

    struct Read {
        int answer = 0;
        int gco_id = kFirst;
        std::string log, out;
    };
    Read read(Reader reader, tag_t tag)
    {
        Read r;
        r.out = screen(
            [&] { r.log = messages([&] { r.answer = reader(tag, slots_.data(), &r.gco_id); }); });
        return r;
    }

    const GCO_Data& slot(int id) const { return slots_[id]; }
    int type_of(int id) const
    {
        return slots_[id].header != nullptr ? slots_[id].header->entity_type : -1;
    }
    // "SET=<value>" of the slot's first set name row, "" without one.
    std::string set_name(int id)
    {
        int row = -1;
        if (find_attribute(slots_.data(), id, ATTR_SET_NAME_CODE, &row) != 0 || row < 0) return "";
        char* text = get_text_attribute(slots_.data(), id, ATTR_SET_NAME_CODE);
        const std::string name = slots_[id].attributes->rows[row].name;
        const std::string value = text != nullptr ? text : "";
        gco_free(text);
        return name + "=" + value;
    }
    const GCO_Dimension2* record(int id) const
    {
        return type_of(id) == GCO_DIMENSION2 ? static_cast<const GCO_Dimension2*>(slot(id).entity)
                                             : nullptr;
    }
    int region_layer(tag_t tag) const
    {
        UF_OBJ_disp_props_t p;
        EXPECT_EQ(UF_OBJ_ask_display_properties(tag, &p), 0);
        return p.layer;
    }
    int colour_of(int id) const
    {
        int first = 0, rgb = -1;
        return get_colour_attribute(slots_.data(), id, &first, &rgb) == 0 ? rgb : -1;
    }

    std::vector<GCO_Data> slots_;
    std::vector<tag_t> curves_;
    int debug_was_ = 0;
};

// Three boundary curves and a hatch curve at gco id 40, PMI pcurves on: pcurves 40 to 43 in
// reading order (he_id each curve's tag), each with SET CYLINDRICAL_REGION_40 and usage 'g'; the
// record at 44 draws them as pcurve graphics of the first curve's colour, its one text a blank;
// the index ends at 45.
TEST_F(Region_Readers, ACylindricalRegionBecomesPcurvesAndOneRecord)
{
    addin_options.view.pmi_pcurves = 1;
    const tag_t face_line = line(0, 0, 5, 1, 0, 5); // the object the region is associated with
    const tag_t tag = square_region(NXA::RegionBuilder::TypesCylindrical, {face_line});
    const Read r = read(get_cylindrical_region_data, tag);
    EXPECT_EQ(r.answer, 0) << r.log;
    EXPECT_EQ(r.gco_id, kFirst + 5);
    EXPECT_TRUE(has(r.log, "INFO : there are 1 associated objects \n")) << r.log;
    EXPECT_TRUE(has(r.log, "INFO : assoc obj Tag " + std::to_string(face_line) + " \n")) << r.log;
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(type_of(kFirst + k), GCO_PCURVE);
        EXPECT_EQ(slot(kFirst + k).he_id, static_cast<int>(curves_[k]));
        EXPECT_EQ(set_name(kFirst + k), "SET=CYLINDRICAL_REGION_40");
        EXPECT_EQ(slot(kFirst + k).header->usage, 'g');
    }
    const GCO_Dimension2* d = record(44);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(slot(44).he_id, static_cast<int>(tag));
    EXPECT_EQ(slot(44).header->layer_number, region_layer(tag));
    EXPECT_EQ(slot(44).header->usage, 'n');
    EXPECT_EQ(d->dim_type, DIM2_KIND_PATTERN);
    EXPECT_EQ(d->sub_type, 0);
    const int colour = colour_of(kFirst);
    ASSERT_EQ(d->ngraphics, 4);
    for (int j = 0; j < 4; ++j) {
        const GCO_Dim2_Graphics* g = d->graphics[j];
        EXPECT_EQ(g->type, -1);
        EXPECT_EQ(g->sub_type, DIM2_GEOM_PCURVE);
        EXPECT_EQ(g->dim_graphics.dim_pcurve, kFirst + j);
        EXPECT_EQ(g->colour, colour);
        EXPECT_EQ(g->visible, 'y');
        EXPECT_EQ(g->line_font, 1);
        EXPECT_EQ(g->line_density, 1);
        EXPECT_EQ(g->line_width, -1.0);
        EXPECT_EQ(g->nsymbols, 0);
    }
    ASSERT_EQ(d->ntext, 1);
    const Gco_char_block2* b = d->text[0];
    EXPECT_EQ(b->text_type, 0);
    EXPECT_EQ(b->nlines, 0);
    EXPECT_EQ(b->params.justification, 'l');
    EXPECT_EQ(b->params.vjustification, 'b');
    EXPECT_EQ(b->params.direction, 'l');
    EXPECT_EQ(b->orientation_relative_to, 2);
    EXPECT_EQ(b->text_orientation, 1);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(b->orient.m[i][j], i == j ? 1.0 : 0.0);
    ASSERT_EQ(b->nstxt, 1);
    const GCO_Dim2_Subtext* s = b->stxt[0];
    ASSERT_EQ(s->string->nchars, 1);
    EXPECT_EQ(s->string->gco_chars[0], 32);
    EXPECT_EQ(s->nline, 1);
    EXPECT_EQ(s->params.height, 1.0);
    EXPECT_EQ(s->params.line_spacing, 1.5);
    EXPECT_EQ(s->params.inter_char_spacing, 1.333);
    EXPECT_EQ(s->params.colour, colour);
    EXPECT_EQ(s->params.font_id, 1);
    EXPECT_TRUE(has(r.log, "INFO : PMI Cylindrical Region UG id " + std::to_string(tag) +
                               " processed as dim2 with pcurves- gco id 44\n"))
        << r.log;
    EXPECT_TRUE(has(r.log, "INFO : there are 3 boundary curves\n")) << r.log;
    EXPECT_TRUE(has(r.log, "INFO : Hatch curve 0 Tag " + std::to_string(curves_[3]) +
                               " (type 3, stype 0)\n"))
        << r.log;
    EXPECT_EQ(slot(45).entity, nullptr);
}

// The same region with PMI pcurves off: the curves as read (strings), the same SET name, usage
// 'n', no record, the range logged; the index ends at 44.
TEST_F(Region_Readers, WithPcurvesOffTheCylindricalCurvesStayPlain)
{
    const tag_t tag = square_region(NXA::RegionBuilder::TypesCylindrical);
    const Read r = read(get_cylindrical_region_data, tag);
    EXPECT_EQ(r.answer, 0);
    EXPECT_EQ(r.gco_id, kFirst + 4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(type_of(kFirst + k), GCO_STRING) << k;
        EXPECT_EQ(set_name(kFirst + k), "SET=CYLINDRICAL_REGION_40") << k;
        EXPECT_EQ(slot(kFirst + k).header->usage, 'n') << k;
    }
    EXPECT_EQ(slot(44).entity, nullptr);
    EXPECT_EQ(slot(44).header, nullptr);
    EXPECT_TRUE(has(r.log, "INFO : PMI Cylindrical Region UG id " + std::to_string(tag) +
                               " processed as graphic lines - gco id (40 - 43)\n"))
        << r.log;
}

// The second curve cannot be read: no gap, the first, third and fourth curve at 40 to 42 and the
// record at 43 with three graphics.
TEST_F(Region_Readers, ACurveThatCannotBeReadLeavesNoGap)
{
    addin_options.view.pmi_pcurves = 1;
    const tag_t tag = square_region(NXA::RegionBuilder::TypesCylindrical);
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_display_properties=ifail:947002@3"), 0);
    const Read r = read(get_cylindrical_region_data, tag);
    nx_clear_faults();
    EXPECT_EQ(r.gco_id, kFirst + 4);
    const tag_t kept[3] = {curves_[0], curves_[2], curves_[3]};
    for (int k = 0; k < 3; ++k) EXPECT_EQ(slot(kFirst + k).he_id, static_cast<int>(kept[k])) << k;
    const GCO_Dimension2* d = record(43);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->ngraphics, 3);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(d->graphics[j]->dim_graphics.dim_pcurve, kFirst + j);
}

// The region's colour: the first curve in reading order that has a COLOUR attribute (here NX
// cannot give the RGB of the first two curves' colours: the third's is the record's); -1 when
// no curve has one.
TEST_F(Region_Readers, TheRecordTakesTheFirstCurveColourThatHasOne)
{
    addin_options.view.pmi_pcurves = 1;
    const tag_t tag = square_region(NXA::RegionBuilder::TypesCylindrical);
    ASSERT_EQ(UF_OBJ_set_color(curves_[2], 186), 0);
    struct Case {
        const char* what;
        const char* faults;
        int coloured; // the first curve with a COLOUR attribute, -1 none
    } cases[] = {
        {"the third", "UF_DISP_ask_color=ifail:947002@1;UF_DISP_ask_color=ifail:947002@2", 2},
        {"none", "UF_DISP_ask_color=ifail:947002@1+", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        release_all();
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        const Read r = read(get_cylindrical_region_data, tag);
        nx_clear_faults();
        const int expected = c.coloured < 0 ? -1 : colour_of(kFirst + c.coloured);
        if (c.coloured >= 0) {
            EXPECT_GE(expected, 0);
            for (int k = 0; k < c.coloured; ++k) EXPECT_EQ(colour_of(kFirst + k), -1) << k;
        }
        const GCO_Dimension2* d = record(44);
        ASSERT_NE(d, nullptr) << r.log;
        EXPECT_EQ(d->text[0]->stxt[0]->params.colour, expected);
        for (int j = 0; j < d->ngraphics; ++j) EXPECT_EQ(d->graphics[j]->colour, expected) << j;
    }
}

// Without the region's display the record takes the layer of the slot before it: the last
// curve's in the pcurve form, the caller's slot before in the planar form. With the dimension
// diagnostics each record is dumped once built.
TEST_F(Region_Readers, WithoutItsDisplayTheRecordTakesTheLayerBefore)
{
    addin_options.view.pmi_pcurves = 1;
    addin_options.run.rddim_diags = RDDIM_DIAGS_ON;
    const tag_t tag = square_region(NXA::RegionBuilder::TypesCylindrical);
    ASSERT_EQ(UF_OBJ_set_layer(curves_[3], 9), 0);
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_display_properties=ifail:947002@9"), 0);
    const Read r = read(get_cylindrical_region_data, tag);
    nx_clear_faults();
    ASSERT_NE(record(44), nullptr) << r.log;
    EXPECT_EQ(slot(44).header->layer_number, 9);
    EXPECT_NE(r.answer, 0) << "the display's status";
    EXPECT_EQ(occurrences(r.log, "ZID DIMENSION2 OBJECT STRUCTURE"), 1) << r.log;

    release_all();
    slots_[kFirst - 1].header =
        create_entity_header(GCO_HEADER_FULL, GCO_POINT, 7, 'm', 'y', 'y', 'n');
    Nx_Pmi_Region_Spec spec = nx_region_of_kind(0, NXA::RegionBuilder::TypesRectangular);
    square_curves(&spec);
    spec.has_plane = true;
    const tag_t flat = region(spec);
    // The planar reader asks the region's display last, after the four lines' own.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_display_properties=ifail:947002@1+"), 0);
    const Read q = read(get_planar_region_data, flat);
    nx_clear_faults();
    ASSERT_NE(record(kFirst), nullptr) << q.log;
    EXPECT_EQ(slot(kFirst).header->layer_number, 7);
    EXPECT_EQ(occurrences(q.log, "ZID DIMENSION2 OBJECT STRUCTURE"), 1) << q.log;
}

// The record's sub_type by the PMI read mode: 99 (rendered) for 1 and 3, else 0, in the pcurve
// and the planar form.
TEST_F(Region_Readers, TheSubTypeFollowsThePmiReadMode)
{
    addin_options.view.pmi_pcurves = 1;
    const tag_t cylinder = square_region(NXA::RegionBuilder::TypesCylindrical);
    Nx_Pmi_Region_Spec spec = nx_region_of_kind(0, NXA::RegionBuilder::TypesRectangular);
    square_curves(&spec);
    spec.has_plane = true;
    const tag_t flat = region(spec);
    const struct {
        int mode, sub_type;
    } cases[] = {
        {PMI_READ_NONE, 0}, {PMI_READ_RENDERED, 99}, {PMI_READ_SEMANTIC, 0}, {PMI_READ_LINKED, 99}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        addin_options.view.read_pmi = c.mode;
        release_all();
        const Read p = read(get_cylindrical_region_data, cylinder);
        ASSERT_NE(record(44), nullptr) << p.log;
        EXPECT_EQ(record(44)->sub_type, c.sub_type);
        release_all();
        const Read q = read(get_planar_region_data, flat);
        ASSERT_NE(record(kFirst), nullptr) << q.log;
        EXPECT_EQ(record(kFirst)->sub_type, c.sub_type);
    }
}

// Each reader refuses a region of a kind it does not take: its line, -1, nothing added, the
// index as it was (the planar reader's prepared record not kept).
TEST_F(Region_Readers, ARegionOfAnotherKindIsRefused)
{
    const struct {
        const char* reader;
        Reader read;
        int kind;
        const char* line;
    } cases[] = {
        {"cylindrical", get_cylindrical_region_data, NXA::RegionBuilder::TypesArbitrary,
         "ERROR: Non cyclindrical region\n"},
        {"arbitrary", get_arbitrary_region_data, NXA::RegionBuilder::TypesCylindrical,
         "ERROR: Non Arbitrary region\n"},
        {"arbitrary pcurves", get_arbitrary_region_data_pcurves,
         NXA::RegionBuilder::TypesRectangular, "ERROR: Non Arbitrary region\n"},
        {"planar, cylindrical", get_planar_region_data, NXA::RegionBuilder::TypesCylindrical,
         "ERROR: Non planar region\n"},
        {"planar, arbitrary", get_planar_region_data, NXA::RegionBuilder::TypesArbitrary,
         "ERROR: Non planar region\n"},
        {"rectangular pcurves", get_rectangular_region_data_pcurves,
         NXA::RegionBuilder::TypesCylindrical, "ERROR: Non Rectangular region\n"},
    };
    const size_t live = gco_slab_objects();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reader);
        addin_options.view.pmi_pcurves = 1;
        const tag_t tag = square_region(c.kind);
        const std::string journal = journal_of([&] {
            const Read r = read(c.read, tag);
            EXPECT_EQ(r.answer, -1);
            EXPECT_EQ(r.gco_id, kFirst);
            EXPECT_TRUE(has(r.log, c.line)) << r.log;
        });
        for (int id = kFirst; id < kSlots; ++id) EXPECT_EQ(slot(id).header, nullptr) << id;
        EXPECT_EQ(gco_slab_objects(), live);
        EXPECT_TRUE(has(journal, "NXOpen::Builder::Destroy")) << "the builder ended";
    }
    // An object that is no region: the same answer, no builder made.
    const Read r = read(get_cylindrical_region_data, curves_[0]);
    EXPECT_EQ(r.answer, -1);
    EXPECT_TRUE(has(r.log, "ERROR: Non cyclindrical region\n")) << r.log;
}

// A region without boundary or hatch curves: the two pcurve readers of their own kinds answer
// -1; the cylindrical one 0; none adds anything or writes a closing line.
TEST_F(Region_Readers, ARegionWithoutCurvesAddsNothing)
{
    addin_options.view.pmi_pcurves = 1;
    const struct {
        Reader read;
        int kind, answer;
    } cases[] = {{get_arbitrary_region_data_pcurves, NXA::RegionBuilder::TypesArbitrary, -1},
                 {get_rectangular_region_data_pcurves, NXA::RegionBuilder::TypesAnnular, -1},
                 {get_cylindrical_region_data, NXA::RegionBuilder::TypesCylindrical, 0},
                 {get_arbitrary_region_data, NXA::RegionBuilder::TypesArbitrary, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const Read r = read(c.read, region(nx_region_of_kind(0, c.kind)));
        EXPECT_EQ(r.answer, c.answer);
        EXPECT_EQ(r.gco_id, kFirst);
        EXPECT_FALSE(has(r.log, "processed as")) << r.log;
        EXPECT_EQ(slot(kFirst).header, nullptr);
    }
}

// The rectangular and arbitrary pcurve readers build the same form under their own set names
// and closing lines.
TEST_F(Region_Readers, ThePcurveReadersNameTheirSets)
{
    const struct {
        Reader read;
        int kind;
        const char* set;
        const char* closing;
    } cases[] = {
        {get_rectangular_region_data_pcurves, NXA::RegionBuilder::TypesCircular,
         "SET=RECTANGULAR_REGION_40",
         "INFO : PMI Rectangular Region NX id %d processed as dim2 "
         "with pcurves- gco id 44\n"},
        {get_arbitrary_region_data_pcurves, NXA::RegionBuilder::TypesArbitrary,
         "SET=ARBITRARY_REGION_40",
         "INFO : PMI Arbitrary Region UG id %d processed as dim2 "
         "with pcurves- gco id 44\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        release_all();
        const tag_t tag = square_region(c.kind);
        const Read r = read(c.read, tag);
        EXPECT_EQ(r.answer, 0);
        EXPECT_EQ(r.gco_id, kFirst + 5);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(set_name(kFirst + k), c.set) << k;
        ASSERT_NE(record(44), nullptr);
        EXPECT_EQ(record(44)->ngraphics, 4);
        char closing[160];
        std::snprintf(closing, sizeof closing, c.closing, static_cast<int>(tag));
        EXPECT_TRUE(has(r.log, closing)) << r.log;
    }
}

// A planar region whose builder has no origin point is placed at its annotation origin P: with
// the plane's orientation rows X, Y, Z the text's orient has them as columns and its origin is
// (X.P, Y.P, Z.P); the builder's origin point wins when given. Its lines become line graphics
// in the plane; the record sits at the first gco id (he_id the region, its layer).
TEST_F(Region_Readers, APlanarRegionLiesInItsAnnotationPlane)
{
    const double c = std::sqrt(0.5);
    Nx_Pmi_Region_Spec spec = nx_region_of_kind(0, NXA::RegionBuilder::TypesRectangular);
    square_curves(&spec);
    spec.has_plane = true;
    spec.plane_origin = {100, 200, 300}; // the region's annotation origin
    spec.plane_orientation = {c, c, 0, -c, c, 0, 0, 0, 1};
    spec.boundary.push_back(ellipse()); // adds no graphic
    spec.origin_point = {4, 0, 5};
    const struct {
        bool origin_point;
        double x, y, z; // (X.P, Y.P, Z.P)
    } cases[] = {{false, 300 * c, 100 * c, 300}, {true, 4 * c, -4 * c, 5}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.origin_point);
        release_all();
        spec.has_origin_point = k.origin_point;
        const tag_t tag = region(spec);
        const Read r = read(get_planar_region_data, tag);
        EXPECT_EQ(r.answer, 0) << r.log;
        EXPECT_EQ(r.gco_id, kFirst + 1);
        const GCO_Dimension2* d = record(kFirst);
        ASSERT_NE(d, nullptr) << r.log;
        EXPECT_EQ(slot(kFirst).he_id, static_cast<int>(tag));
        EXPECT_EQ(slot(kFirst).header->layer_number, region_layer(tag));
        EXPECT_EQ(d->dim_type, DIM2_KIND_PATTERN);
        const Gco_char_block2* b = d->text[0];
        const double rows[3][3] = {{c, c, 0}, {-c, c, 0}, {0, 0, 1}};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_NEAR(b->orient.m[i][j], rows[j][i], 1e-12);
        EXPECT_NEAR(b->origin.x, k.x, 1e-9);
        EXPECT_NEAR(b->origin.y, k.y, 1e-9);
        EXPECT_NEAR(b->origin.z, k.z, 1e-9);
        // The four lines (three sides and the diagonal), (10, 0) turned 45 degrees back.
        ASSERT_EQ(d->ngraphics, 4);
        EXPECT_EQ(d->graphics[0]->sub_type, DIM2_GEOM_LINE);
        EXPECT_NEAR(d->graphics[0]->dim_graphics.dim_line.end.x, 10 * c, 1e-9);
        EXPECT_NEAR(d->graphics[0]->dim_graphics.dim_line.end.y, -10 * c, 1e-9);
        EXPECT_TRUE(has(r.log, "INFO : PMI Planar Region NX id " + std::to_string(tag) +
                                   " processed - gco id 40\n"))
            << r.log;
    }
}

// A planar region without a model plane (NX gives none for one on a drawing): its lines are
// still drawn, in the placement the plane origin's text was given.
TEST_F(Region_Readers, APlanarRegionWithoutAPlaneKeepsItsTextPlacement)
{
    Nx_Pmi_Region_Spec spec = nx_region_of_kind(0, NXA::RegionBuilder::TypesCircular);
    square_curves(&spec);
    const Read r = read(get_planar_region_data, region(spec));
    EXPECT_EQ(r.gco_id, kFirst + 1);
    const GCO_Dimension2* d = record(kFirst);
    ASSERT_NE(d, nullptr) << r.log;
    EXPECT_EQ(d->ngraphics, 4);
    EXPECT_FALSE(has(r.log, "plane tag is type")) << r.log;
}

// A planar region none of whose curves is a line, an arc or a spline adds nothing and keeps the
// index; the prepared record goes.
TEST_F(Region_Readers, APlanarRegionThatDrawsNothingIsNotStored)
{
    Nx_Pmi_Region_Spec spec = nx_region_of_kind(0, NXA::RegionBuilder::TypesAnnular);
    spec.boundary = {ellipse()};
    spec.has_plane = true;
    const tag_t tag = region(spec);
    const size_t live = gco_slab_objects();
    const Read r = read(get_planar_region_data, tag);
    EXPECT_EQ(r.gco_id, kFirst);
    EXPECT_EQ(slot(kFirst).entity, nullptr);
    EXPECT_EQ(slot(kFirst).header, nullptr);
    EXPECT_FALSE(has(r.log, "processed")) << r.log;
    EXPECT_EQ(gco_slab_objects(), live);
}

// The arbitrary reader with PMI pcurves off: lines, and a spline straight within 0.1 mm (its
// middle 0.05 off the chord) that fails at 0.01, make one planar record; one spline that is
// neither a line within 0.1 mm nor an arc sends the region to plain entities named
// ARBITRARY_REGION_40, no record. The temporary entities are gone either way.
TEST_F(Region_Readers, AnArbitraryRegionIsPlanarUnlessACurveIsFreeForm)
{
    const struct {
        const char* what;
        double h; // 0: the quarter circle
        bool planar;
    } cases[] = {{"nearly straight", 0.05, true}, {"circular", 0, true}, {"free-form", 1.0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        release_all();
        const size_t live = gco_slab_objects();
        Nx_Pmi_Region_Spec spec = nx_region_of_kind(0, NXA::RegionBuilder::TypesArbitrary);
        spec.boundary = {line(0, 0, 0, 2, 0, 0), line(2, 0, 0, 2, 3, 0),
                         c.h > 0 ? arch(c.h) : quarter_circle()};
        const tag_t tag = region(spec);
        const Read r = read(get_arbitrary_region_data, tag);
        const std::string t = std::to_string(tag);
        if (c.planar) {
            EXPECT_EQ(r.gco_id, kFirst + 1) << r.log;
            ASSERT_NE(record(kFirst), nullptr) << r.log;
            EXPECT_EQ(record(kFirst)->dim_type, DIM2_KIND_PATTERN);
            EXPECT_EQ(set_name(kFirst), "");
            EXPECT_TRUE(
                has(r.log, "INFO : PMI Arbitrary Region UG id " + t + " processed - gco id 40\n"))
                << r.log;
        } else {
            EXPECT_EQ(r.gco_id, kFirst + 3);
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(slot(kFirst + k).he_id, static_cast<int>(spec.boundary[k])) << k;
                EXPECT_EQ(set_name(kFirst + k), "SET=ARBITRARY_REGION_40") << k;
                EXPECT_EQ(slot(kFirst + k).header->usage, 'n') << k;
            }
            EXPECT_EQ(type_of(kFirst + 2), GCO_PCURVE);
            EXPECT_EQ(slot(kFirst + 3).header, nullptr);
            EXPECT_TRUE(has(r.log, "INFO : PMI Planar Region UG id " + t +
                                       " processed as graphic lines - gco id (40 - 42)\n"))
                << r.log;
        }
        release_all();
        EXPECT_EQ(gco_slab_objects(), live) << "the temporary curves removed";
    }
}

// A full block: a reader takes no slot past the block the part reader sized; one error line,
// the read status set, nothing written past it (the cylindrical curves read before it keep
// their set name, without a record).
TEST_F(Region_Readers, AFullBlockIsNeverWrittenPast)
{
    const struct {
        const char* what;
        Reader read;
        int kind, pcurves, capacity, end;
        const char* routine;
    } cases[] = {
        {"cylindrical curves", get_cylindrical_region_data, NXA::RegionBuilder::TypesCylindrical, 1,
         kFirst + 2, kFirst + 2, "get_cylindrical_region_data"},
        {"cylindrical record", get_cylindrical_region_data, NXA::RegionBuilder::TypesCylindrical, 1,
         kFirst + 4, kFirst + 4, "get_cylindrical_region_data"},
        {"rectangular", get_rectangular_region_data_pcurves, NXA::RegionBuilder::TypesRectangular,
         1, kFirst, kFirst, "get_rectangular_region_data_pcurves"},
        {"planar record", get_planar_region_data, NXA::RegionBuilder::TypesRectangular, 0, kFirst,
         kFirst, "get_planar_region_data"},
        {"arbitrary", get_arbitrary_region_data, NXA::RegionBuilder::TypesArbitrary, 0, kFirst,
         kFirst, "get_arbitrary_region_data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        release_all();
        addin_options.view.pmi_pcurves = c.pcurves;
        nx_reader_state.initial_capacity = c.capacity;
        run_status.read_status = RUN_STATUS_OK;
        Nx_Pmi_Region_Spec spec = nx_region_of_kind(0, c.kind);
        square_curves(&spec);
        spec.has_plane = true;
        if (c.kind == NXA::RegionBuilder::TypesArbitrary) spec.boundary.push_back(arch(1.0));
        const Read r = read(c.read, region(spec));
        EXPECT_EQ(r.gco_id, c.end);
        EXPECT_EQ(occurrences(r.log, std::string("ERROR : No room in the entity block for ") +
                                         c.routine + " (gco id " + std::to_string(c.end) + ")\n"),
                  1)
            << r.log;
        EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
        for (int id = c.capacity; id < static_cast<int>(slots_.size()); ++id)
            EXPECT_EQ(slot(id).header, nullptr) << id;
        for (int id = kFirst; id < c.end; ++id) {
            EXPECT_EQ(set_name(id), "SET=CYLINDRICAL_REGION_40") << id;
            EXPECT_EQ(slot(id).header->usage, 'n') << id;
        }
    }
}

// NX's exception ends the reader: its line on standard output (the tag, NX's message and
// code), what it added before stays, no record, the builder ended and the read status set. Any
// other exception: its own line (ended only in the planar reader).
TEST_F(Region_Readers, AnExceptionEndsTheReaderAndIsWritten)
{
    const struct {
        Reader read;
        int kind;
        const char *nx, *other;
        bool newline;
    } cases[] = {
        {get_cylindrical_region_data, NXA::RegionBuilder::TypesCylindrical,
         "ERROR : Exception thown in 'get_cylindrical_region_data' for tag ",
         "ERROR : Unknown Exception thown for Cylindrical Region Data PMI Tag ", false},
        {get_planar_region_data, NXA::RegionBuilder::TypesRectangular,
         "ERROR : Exception thrown in 'get_planar_region_data' for tag ",
         "ERROR : Unknown Exception thrown for Planar Region PMI Tag ", true},
        {get_arbitrary_region_data, NXA::RegionBuilder::TypesArbitrary,
         "ERROR : Exception thown in 'get_arbitrary_region_data' for tag ",
         "ERROR : Unknown Exception thown for Arbitrary Region PMI Tag ", false},
        {get_arbitrary_region_data_pcurves, NXA::RegionBuilder::TypesArbitrary,
         "ERROR : Exception thown in 'get_arbitrary_region_data_pcurves' for tag ",
         "ERROR : Unknown Exception thown for Arbitrary Region PMI Tag ", false},
        {get_rectangular_region_data_pcurves, NXA::RegionBuilder::TypesRectangular,
         "ERROR : Exception thrown in 'get_rectangular_region_data_pcurves' for tag ",
         "ERROR : Unknown Exception thrown for (pcurve) Rectangular Region PMI Tag ", false},
    };
    addin_options.view.pmi_pcurves = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nx);
        Nx_Pmi_Region_Spec spec = nx_region_of_kind(0, c.kind);
        square_curves(&spec);
        spec.has_plane = true;
        const tag_t tag = region(spec);
        const std::string t = std::to_string(tag);
        for (bool nx : {true, false}) {
            release_all();
            run_status.read_status = RUN_STATUS_OK;
            ASSERT_EQ(nx_inject_faults(nx ? "NXOpen::Annotations::Region::GetHatchCurves=ifail:"
                                            "947002@1"
                                          : "NXOpen::Annotations::Region::GetHatchCurves=text:"
                                            "notNX@1"),
                      0);
            std::string journal;
            Read r;
            journal = journal_of([&] { r = read(c.read, tag); });
            nx_clear_faults();
            if (nx) {
                EXPECT_TRUE(has(r.out, c.nx + t + " Message : ")) << r.out;
                EXPECT_TRUE(has(r.out, " Code : 947002\n")) << r.out;
            } else {
                EXPECT_EQ(r.out, c.other + t + (c.newline ? "\n" : ""));
            }
            EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
            EXPECT_TRUE(has(journal, "NXOpen::Builder::Destroy")) << journal;
            for (int id = kFirst; id < kSlots; ++id) EXPECT_NE(type_of(id), GCO_DIMENSION2) << id;
        }
    }
    // The cylindrical reader walks the boundary before it asks for the hatch: those three stay.
    release_all();
    ASSERT_EQ(nx_inject_faults("NXOpen::Annotations::Region::GetHatchCurves=ifail:947002@1"), 0);
    const Read r =
        read(get_cylindrical_region_data, square_region(NXA::RegionBuilder::TypesCylindrical));
    nx_clear_faults();
    EXPECT_EQ(r.gco_id, kFirst + 3);
    EXPECT_EQ(type_of(kFirst + 2), GCO_PCURVE);
}

// Memory running out at any point of a read: no crash or leak, and a region whose curves stay
// without their record is told as lost (the read status set).
TEST_F(Region_Readers, MemoryRunningOutLosesNothingSilently)
{
    addin_options.view.pmi_pcurves = 1;
    const tag_t cylinder = square_region(NXA::RegionBuilder::TypesCylindrical);
    Nx_Pmi_Region_Spec spec = nx_region_of_kind(0, NXA::RegionBuilder::TypesRectangular);
    square_curves(&spec);
    spec.has_plane = true;
    const tag_t flat = region(spec);
    spec = nx_region_of_kind(0, NXA::RegionBuilder::TypesArbitrary);
    spec.boundary = {line(0, 0, 0, 2, 0, 0), arch(1.0)};
    const tag_t loose = region(spec);
    const struct {
        Reader read;
        tag_t tag;
    } cases[] = {{get_cylindrical_region_data, cylinder},
                 {get_planar_region_data, flat},
                 {get_arbitrary_region_data, loose}};
    for (const auto& c : cases) {
        for (long allowed = 0; allowed < 400; ++allowed) {
            SCOPED_TRACE(allowed);
            release_all();
            const size_t live = gco_slab_objects();
            run_status.read_status = RUN_STATUS_OK;
            gco_fail_allocations_after(allowed);
            const Read r = read(c.read, c.tag);
            gco_fail_allocations_after(-1);
            bool record = false;
            for (int id = kFirst; id < r.gco_id; ++id) record |= type_of(id) == GCO_DIMENSION2;
            const bool loose_curves =
                r.gco_id > kFirst && !record && c.read != get_arbitrary_region_data;
            if (loose_curves) {
                EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED) << r.log;
            }
            release_all();
            EXPECT_EQ(gco_slab_objects(), live);
        }
    }
}

// Without a display part there is no region to open: NX's exception line, nothing added.
TEST_F(Region_Readers, WithoutADisplayPartNothingIsRead)
{
    const tag_t tag = square_region(NXA::RegionBuilder::TypesCylindrical);
    UF_PART_close_all();
    const Read r = read(get_cylindrical_region_data, tag);
    EXPECT_TRUE(has(r.out, "ERROR : Exception thown in 'get_cylindrical_region_data' for tag " +
                               std::to_string(tag) + " Message : "))
        << r.out;
    EXPECT_EQ(r.gco_id, kFirst);
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
}

} // namespace
