// The rendered GD&T reader: the instance subtype each tolerance type is asked with; rendered
// entities in one plane merged into the first (graphics of all, the first's texts, the unicode
// texts joined), in another or a parallel plane kept; render conics as conic entities after
// them, never past the block's capacity; a record the instance reader leaves unrendered freed,
// also through the entity cycle; a datum identifier already rendered not asked again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/drafting/dim2_helpers.h"
#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/relations.h"
#include "gco/store/tables/entity_types.h"
#include "geometry/analysis/dimension2_graphics.h"
#include "nx/read/entities/entity_read_state.h"
#include "nx/read/entities/entity_reader.h"
#include "nx/read/pmi/gdt/gdt_readers.h"
#include "nx/read/pmi/gdt/gdt_stroke.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/read/wireframe.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_gdt.h"
#include "platform/nx/nx_uf_modl.h"
#include "runtime/settings.h"
#include "tests/nx/read/base_fixture.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/store/store_allocations.h"

namespace {

using reader_base_test::has;
using reader_base_test::occurrences;

constexpr int kSlots = 8;
constexpr tag_t kGdt = 4242; // the GD&T object the filled slots were rendered from

Mat3 identity()
{
    return Mat3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
}

class Gdt_Stroke : public reader_base_test::Reader_Base_Test {
protected:
    void SetUp() override
    {
        Reader_Base_Test::SetUp();
        saved_part("gdt_stroke.prt");
        progress_log.debug_on = 1;
        nx_reader_state.initial_capacity = kSlots;
        for (GCO_Data& s : slots_)
            s = GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
    }
    void TearDown() override
    {
        gco_fail_allocations_after(-1);
        for (int id = 0; id < kSlots; ++id) release(id);
        Reader_Base_Test::TearDown();
    }
    void release(int id)
    {
        GCO_Data& s = slots_[id];
        if (s.header == nullptr && s.entity != nullptr)
            free_dimension2(reinterpret_cast<GCO_Dimension2**>(&s.entity));
        free_gco_entity(slots_, id);
        gco_free(s.header);
        if (s.attributes != nullptr) free_attributes(&s.attributes);
        if (s.relations != nullptr) free_relations(&s.relations);
        s = GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
    }

    // A rendered entity at the slot: a dimension2 (rendered text) of one text at depth z, its
    // graphics render-text lines of length 2 starting at x = 10 id + k.
    GCO_Dimension2* rendered(int id, double z, int ngraphics, const Mat3& orient = identity())
    {
        GCO_Dimension2* d = create_dimension2(0);
        d->dim_type = DIM2_KIND_RENDERED_TEXT;
        Gco_char_block2* text = create_dim2_text(0);
        text->orient = orient;
        text->origin = Vec3{1, 2, z};
        d->ntext = 1;
        d->text = static_cast<Gco_char_block2**>(gco_calloc(1, sizeof(Gco_char_block2*)));
        d->text[0] = text;
        for (int k = 0; k < ngraphics; ++k) {
            GCO_Dim2_Graphics* g =
                append_dim2_graphic(d, DIM2_ROLE_RENDER_TEXT, DIM2_GEOM_LINE, Dim2_Graphic_Style{});
            const double x = 10.0 * id + k;
            g->dim_graphics.dim_line = {{x, 0}, {x + 2, 0}};
        }
        GCO_Data& s = slots_[id];
        s.he_id = static_cast<int32_t>(kGdt);
        s.header = create_entity_header(GCO_HEADER_FULL, GCO_DIMENSION2, 1, 'm', 'y', 'y', 'n');
        s.entity = d;
        return d;
    }
    std::vector<double> graphic_starts(int id) const
    {
        std::vector<double> xs;
        const auto* d = static_cast<const GCO_Dimension2*>(slots_[id].entity);
        for (int k = 0; k < d->ngraphics; ++k)
            xs.push_back(d->graphics[k]->dim_graphics.dim_line.start.x);
        return xs;
    }
    void expect_empty(int id)
    {
        SCOPED_TRACE("slot " + std::to_string(id));
        EXPECT_EQ(slots_[id].entity, nullptr);
        EXPECT_EQ(slots_[id].header, nullptr);
        EXPECT_EQ(slots_[id].attributes, nullptr);
        EXPECT_EQ(slots_[id].he_id, GCO_ID_NONE);
    }
    std::string merge(int first, int* gco_id)
    {
        return messages([&] { gdt_stroke_merge_instances(slots_, first, gco_id); });
    }

    // A datum identifier "A" on a face of a block, shown by one display instance.
    tag_t datum_identifier()
    {
        const Nx_Test_Block block = make_test_block();
        EXPECT_FALSE(block.faces.empty());
        tag_t face = block.faces.empty() ? NULL_TAG : block.faces[0];
        UF_GDT_feature_s f;
        EXPECT_EQ(UF_GDT_init(UF_GDT_FEATURE_KIND, &f), 0);
        f.face_count = 1;
        f.faces = &face;
        f.feature_type = UF_GDT_PLANE_FEATURE;
        UF_GDT_datum_s d;
        EXPECT_EQ(UF_GDT_init(UF_GDT_DATUM_KIND, &d), 0);
        std::string label = "A";
        d.label = label.data();
        tag_t datum = NULL_TAG, instance = NULL_TAG;
        EXPECT_EQ(UF_GDT_create_datum_identifier(&f, &d, &datum), 0);
        const double at[3] = {1, 1, 10}, origin[3] = {1, -5, 10};
        EXPECT_EQ(UF_GDT_create_instance(UF_GDT_DATUM_INSTANCE, datum, NULL_TAG, face, origin, at,
                                         &instance),
                  0);
        return datum;
    }

    GCO_Data slots_[kSlots];
};

// The subtype each type is asked with: the rows top to bottom, so that under the target area
// requirement (a circular target among the types) every type from the third row on asks 6,
// and under the size requirement every type but a datum identifier asks 0.
TEST_F(Gdt_Stroke, EachTypeAsksTheInstanceSubtypeOfTheFirstRowThatFits)
{
    struct Case {
        int type, size_req, area_req, subtype;
    } cases[] = {
        {UF_GDT_DATUM_IDENTIFIER_TYPE, 1, 1, GDT_INSTANCE_DATUM},
        {UF_GDT_GEOMETRIC_TOLERANCE_TYPE, -1, 1, GDT_INSTANCE_FCF},
        {GDT_TYPE_WALL_THICKNESS, 0, 1, GDT_INSTANCE_FCF},
        {GDT_TYPE_DEPTH_TOLERANCE, 0, 1, GDT_INSTANCE_FCF},
        {UF_GDT_DATUM_TARGET_RECT_TYPE, 1, 1, GDT_INSTANCE_FCF},
        {UF_GDT_DATUM_TARGET_DIA_TYPE, 0, 1, GDT_INSTANCE_CIRCLE_TARGET},
        {UF_GDT_DATUM_TARGET_RECT_TYPE, 0, 1, GDT_INSTANCE_CIRCLE_TARGET},
        {GDT_TYPE_CYLINDRICAL_TARGET, 0, 1, GDT_INSTANCE_CIRCLE_TARGET},
        {UF_GDT_DATUM_TARGET_LINE_TYPE, 0, 1, GDT_INSTANCE_CIRCLE_TARGET},
        {UF_GDT_DATUM_TARGET_POINT_TYPE, 0, 1, GDT_INSTANCE_CIRCLE_TARGET},
        {UF_GDT_SIZE_TOLERANCE_TYPE, -1, 1, GDT_INSTANCE_CIRCLE_TARGET},
        {UF_GDT_DATUM_TARGET_RECT_TYPE, 0, 0, GDT_INSTANCE_RECT_TARGET},
        {GDT_TYPE_CYLINDRICAL_TARGET, 0, 0, GDT_INSTANCE_CYLINDER_TARGET},
        {UF_GDT_DATUM_TARGET_LINE_TYPE, 0, 0, GDT_INSTANCE_LINE_TARGET},
        {UF_GDT_DATUM_TARGET_POINT_TYPE, -1, 0, GDT_INSTANCE_POINT_TARGET},
        {UF_GDT_SIZE_TOLERANCE_TYPE, 1, 0, GDT_INSTANCE_FCF},
        {UF_GDT_SIZE_TOLERANCE_TYPE, -1, 0, GDT_INSTANCE_NONE},
        {UF_GDT_DATUM_MULTIPLE_TYPE, 0, 0, GDT_INSTANCE_NONE},
        {13, 0, 0, GDT_INSTANCE_NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gdt_stroke_instance_subtype(c.type, c.size_req, c.area_req), c.subtype)
            << "type " << c.type << " size " << c.size_req << " area " << c.area_req;

    struct Req {
        std::vector<int> types;
        int size, area;
    } reqs[] = {
        {{}, 0, 0},
        {{UF_GDT_DATUM_IDENTIFIER_TYPE}, 0, 0},
        {{UF_GDT_SIZE_TOLERANCE_TYPE}, 1, 0},
        {{UF_GDT_DIRECTED_DIMENSION_TYPE}, 1, 0},
        {{UF_GDT_SIZE_TOLERANCE_TYPE, UF_GDT_GEOMETRIC_TOLERANCE_TYPE}, -1, 0},
        {{UF_GDT_GEOMETRIC_TOLERANCE_TYPE, UF_GDT_SIZE_TOLERANCE_TYPE}, -1, 0},
        {{UF_GDT_DATUM_TARGET_POINT_TYPE, UF_GDT_DATUM_TARGET_DIA_TYPE}, 0, 1},
    };
    for (const Req& r : reqs) {
        const int n = static_cast<int>(r.types.size());
        EXPECT_EQ(gdt_stroke_size_requirement(r.types.data(), n), r.size) << n;
        EXPECT_EQ(gdt_stroke_target_area_requirement(r.types.data(), n), r.area) << n;
    }
}

// Through the reader, on an object whose tolerance types are set: each type asks its subtype
// in the order of the types (a circular target among them: every type from the third row on
// asks 6), a type without a row asks nothing and says so.
TEST_F(Gdt_Stroke, TheReaderAsksEachTypesSubtypeInOrder)
{
    const tag_t object = datum_identifier();
    addin_options.view.read_pmi = PMI_READ_SEMANTIC;
    struct Case {
        std::vector<int> types;
        std::vector<int> asked;
        const char* line;
    } cases[] = {
        {{UF_GDT_GEOMETRIC_TOLERANCE_TYPE, UF_GDT_DATUM_TARGET_DIA_TYPE,
          UF_GDT_DATUM_TARGET_RECT_TYPE, UF_GDT_DATUM_IDENTIFIER_TYPE, 13},
         {0, 6, 6, 1, 6},
         ""},
        {{UF_GDT_DATUM_TARGET_RECT_TYPE, GDT_TYPE_CYLINDRICAL_TARGET, UF_GDT_DATUM_TARGET_LINE_TYPE,
          UF_GDT_DATUM_TARGET_POINT_TYPE},
         {5, 7, 3, 2},
         ""},
        {{UF_GDT_SIZE_TOLERANCE_TYPE, UF_GDT_DATUM_TARGET_POINT_TYPE}, {0, 0}, ""},
        {{13},
         {},
         "INFO : Tolerance Feature (0) type 13, datum_target_area_req = 0, size_dim_req = 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.types.size());
        ASSERT_EQ(
            nx_set_gdt_tolerance_types(object, static_cast<int>(c.types.size()), c.types.data()),
            0);
        int gco_id = 1;
        const std::string log =
            messages([&] { EXPECT_EQ(RD_GDT_stroke_info_UG(object, 0, slots_, &gco_id), 0); });
        std::vector<int> asked;
        const std::string key = "(req type,subtype = (248, ";
        for (size_t at = log.find(key); at != std::string::npos; at = log.find(key, at + 1))
            asked.push_back(std::atoi(log.c_str() + at + key.size()));
        EXPECT_EQ(asked, c.asked) << log;
        EXPECT_TRUE(has(log, c.line)) << log;
        EXPECT_EQ(gco_id, 1);
        expect_empty(1);
    }
}

// Matrices differ when any one of the nine elements, the last too, is more than 1e-5 off.
TEST_F(Gdt_Stroke, MatricesDifferBeyondTheTolerance)
{
    const double a[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int k = 0; k < 9; ++k) {
        double b[9];
        std::memcpy(b, a, sizeof b);
        b[k] += 2e-5;
        EXPECT_EQ(orient_matrices_differ(a, b), 1) << k;
        b[k] = a[k] - 5e-6;
        EXPECT_EQ(orient_matrices_differ(a, b), 0) << k;
    }
}

// b's entries follow a's, the same entries moved (a list made when a had none); b left without
// any; nothing moves for a b without graphics, into itself, or when memory runs out.
TEST_F(Gdt_Stroke, GraphicsMoveAfterTheOnesHeld)
{
    GCO_Dimension2* a = rendered(1, 0, 1);
    GCO_Dimension2* b = rendered(2, 0, 2);
    GCO_Dim2_Graphics* moved[2] = {b->graphics[0], b->graphics[1]};
    GCO_Dim2_Graphics* own = a->graphics[0];

    gco_fail_allocations_after(0);
    append_dim2_graphics(a, b);
    gco_fail_allocations_after(-1);
    EXPECT_EQ(a->ngraphics, 1);
    EXPECT_EQ(b->ngraphics, 2);
    EXPECT_EQ(b->graphics[0], moved[0]);

    append_dim2_graphics(a, b);
    ASSERT_EQ(a->ngraphics, 3);
    EXPECT_EQ(a->graphics[0], own);
    EXPECT_EQ(a->graphics[1], moved[0]);
    EXPECT_EQ(a->graphics[2], moved[1]);
    EXPECT_EQ(b->ngraphics, 0);
    EXPECT_EQ(b->graphics, nullptr);

    append_dim2_graphics(a, b); // b has none now
    append_dim2_graphics(a, a);
    EXPECT_EQ(a->ngraphics, 3);

    GCO_Dimension2* empty = rendered(3, 0, 0);
    append_dim2_graphics(empty, a);
    EXPECT_EQ(empty->ngraphics, 3);
    EXPECT_EQ(empty->graphics[2], moved[1]);
    EXPECT_EQ(a->ngraphics, 0);
}

// Instances in the first's plane merge into it: its graphics followed by theirs, its texts
// alone kept, the merged slots given back and the counter after the first. A z 2e-4 off is a
// parallel plane, a turned orient another plane: nothing merged, even for the instances that
// would fit (the first finding decides).
TEST_F(Gdt_Stroke, InstancesInOnePlaneMergeIntoTheFirst)
{
    Mat3 turned = identity();
    turned.m[0][1] = 1e-3;
    struct Case {
        const char* what;
        std::vector<double> z;
        std::vector<bool> turn;
        bool merged;
        const char* line;
    } cases[] = {
        {"coplanar", {5, 5}, {false, false}, true, ""},
        {"5e-5 apart", {5, 5.00005}, {false, false}, true, ""},
        {"three coplanar", {5, 5, 5}, {false, false, false}, true, ""},
        {"2e-4 apart",
         {5, 5.0002},
         {false, false},
         false,
         "INFO : GDT multiple instances on different (parallel) planes - no merging of "
         "instances done\n"},
        {"turned",
         {5, 5},
         {false, true},
         false,
         "INFO : GDT multiple instances on different planes - no merging of instances done\n"},
        {"the third parallel", {5, 5, 5.0002}, {false, false, false}, false, "(parallel) planes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int id = 0; id < kSlots; ++id) release(id);
        const int first = 2, n = static_cast<int>(c.z.size());
        std::vector<double> all;
        for (int k = 0; k < n; ++k) {
            rendered(first + k, c.z[k], 2, c.turn[k] ? turned : identity());
            for (double x : graphic_starts(first + k)) all.push_back(x);
        }
        const Gco_char_block2* own_text =
            static_cast<GCO_Dimension2*>(slots_[first].entity)->text[0];
        int gco_id = first + n;
        const std::string log = merge(first, &gco_id);
        if (!c.merged) {
            EXPECT_TRUE(has(log, c.line)) << log;
            EXPECT_EQ(gco_id, first + n);
            for (int k = 0; k < n; ++k) EXPECT_EQ(graphic_starts(first + k).size(), 2u);
            continue;
        }
        EXPECT_EQ(gco_id, first + 1);
        EXPECT_EQ(graphic_starts(first), all);
        const auto* d = static_cast<const GCO_Dimension2*>(slots_[first].entity);
        EXPECT_EQ(d->ntext, 1);
        EXPECT_EQ(d->text[0], own_text);
        for (int id = first + 1; id < first + n; ++id) expect_empty(id);
    }
}

// Nothing to merge: one entity, or a first slot that holds no dimension2.
TEST_F(Gdt_Stroke, ALoneOrForeignFirstSlotMergesNothing)
{
    rendered(1, 5, 1);
    int gco_id = 2;
    merge(1, &gco_id);
    EXPECT_EQ(gco_id, 2);

    rendered(3, 5, 1);
    slots_[2].header = create_entity_header(GCO_HEADER_FULL, GCO_PCURVE, 0, 'm', 'y', 'y', 'g');
    gco_id = 4;
    merge(2, &gco_id);
    EXPECT_EQ(gco_id, 4);
    EXPECT_NE(slots_[3].entity, nullptr);
}

// An entity of another kind among the instances (a pcurve one of them drew) is not merged and
// stays: the counter is left past it, so that no later object is read over it.
TEST_F(Gdt_Stroke, AnotherEntityAmongTheInstancesIsKept)
{
    rendered(1, 5, 1);
    slots_[2].header = create_entity_header(GCO_HEADER_FULL, GCO_PCURVE, 0, 'm', 'y', 'y', 'g');
    slots_[2].he_id = 77;
    rendered(3, 5, 1);
    int gco_id = 4;
    merge(1, &gco_id);
    EXPECT_EQ(graphic_starts(1), (std::vector<double>{10, 30}));
    EXPECT_EQ(gco_id, 3);
    EXPECT_NE(slots_[2].header, nullptr);
    EXPECT_EQ(slots_[2].he_id, 77);
    expect_empty(3);
}

// With PMI attributes on, each merged instance's unicode text follows the first's after "\x"
// (one without a text adds nothing) and the polyline length is measured again over all the
// graphics; off, the first's text is left alone.
TEST_F(Gdt_Stroke, MergedUnicodeTextsAreJoined)
{
    for (int attr : {1, 0}) {
        SCOPED_TRACE(attr);
        for (int id = 0; id < kSlots; ++id) release(id);
        addin_options.view.pmi_attr = attr;
        for (int id = 1; id <= 3; ++id) rendered(id, 5, 1);
        ASSERT_EQ(add_pmi_unicode_text_attribute(slots_, 1, "0041"), 0);
        ASSERT_EQ(add_pmi_polyline_attributes(0, slots_, 1), 0);
        ASSERT_EQ(add_pmi_unicode_text_attribute(slots_, 3, "0042"), 0);
        int gco_id = 4;
        const std::string log = merge(1, &gco_id);
        EXPECT_EQ(gco_id, 2);
        char* text = nullptr;
        ASSERT_EQ(get_pmi_polyline_unicode_attribute(slots_, 1, &text), 0);
        EXPECT_STREQ(text, attr ? "0041\\x0042" : "0041");
        gco_free(text);
        double length = 0, centre[3] = {};
        ASSERT_EQ(get_pmi_polyline_attributes(slots_, 1, &length, centre), 1);
        EXPECT_DOUBLE_EQ(length, attr ? 6.0 : 2.0) << "three lines of 2, or the first's alone";
        EXPECT_EQ(has(log, "INFO : Merging dim (3) unicode attr str '0042' to dim (1)\n"),
                  attr == 1)
            << log;
        EXPECT_FALSE(has(log, "Merging dim (2)")) << log;
    }
}

// A render entry holding a conic: the conic becomes an entity (he_id the object, type 2, layer 0,
// usage 'g') at the next gco id, in the order of the entities and their entries, and the entry
// names it. Without a free slot below the capacity the entry goes with its conic, the symbols'
// indices after it move down, an error line is written and the read marked.
TEST_F(Gdt_Stroke, RenderConicsBecomeEntitiesAfterTheInstances)
{
    auto hold_conic = [](GCO_Dimension2* d, double radius) {
        const double centre[3] = {0, 0, 0}, m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        void* conic = nullptr;
        EXPECT_EQ(dr_ug_arc(0, 1, centre, radius, m, &conic), 0);
        GCO_Dim2_Graphics* g =
            append_dim2_graphic(d, DIM2_ROLE_RENDER, DIM2_GEOM_CONIC, Dim2_Graphic_Style{});
        gdt_hold_render_conic(g, static_cast<GCO_Conic*>(conic));
        return static_cast<GCO_Conic*>(conic);
    };
    GCO_Dimension2* a = rendered(1, 5, 1);
    GCO_Conic* c1 = hold_conic(a, 1);
    GCO_Dimension2* b = rendered(2, 7, 0);
    GCO_Conic* c2 = hold_conic(b, 2);
    GCO_Conic* c3 = hold_conic(b, 3);
    int gco_id = 3;
    EXPECT_EQ(gdt_stroke_add_render_conics(kGdt, slots_, 1, &gco_id), 0);
    EXPECT_EQ(gco_id, 6);
    const GCO_Conic* expected[3] = {c1, c2, c3};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const GCO_Data& s = slots_[3 + k];
        EXPECT_EQ(s.entity, expected[k]);
        EXPECT_EQ(s.he_id, static_cast<int32_t>(kGdt));
        ASSERT_NE(s.header, nullptr);
        EXPECT_EQ(s.header->entity_type, GCO_CONIC);
        EXPECT_EQ(s.header->layer_number, 0);
        EXPECT_EQ(s.header->realm, 'm');
        EXPECT_EQ(s.header->status, 'y');
        EXPECT_EQ(s.header->visible, 'y');
        EXPECT_EQ(s.header->usage, 'g');
        EXPECT_EQ(s.attributes, nullptr);
        EXPECT_EQ(s.relations, nullptr);
    }
    EXPECT_EQ(a->graphics[1]->dim_graphics.dim_conic, 3);
    EXPECT_EQ(b->graphics[0]->dim_graphics.dim_conic, 4);
    EXPECT_EQ(b->graphics[1]->dim_graphics.dim_conic, 5);
    for (const GCO_Dim2_Graphics* g : {a->graphics[1], b->graphics[0], b->graphics[1]}) {
        EXPECT_EQ(g->term_symbols, nullptr);
        EXPECT_EQ(gdt_render_conic(g), nullptr);
    }
}

TEST_F(Gdt_Stroke, ARenderConicWithoutRoomIsDroppedAndReported)
{
    nx_reader_state.initial_capacity = 3;
    GCO_Dimension2* a = rendered(1, 5, 1);
    auto hold_conic = [a] {
        const double centre[3] = {0, 0, 0}, m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        void* conic = nullptr;
        EXPECT_EQ(dr_ug_arc(0, 1, centre, 1, m, &conic), 0);
        GCO_Dim2_Graphics* g =
            append_dim2_graphic(a, DIM2_ROLE_RENDER, DIM2_GEOM_CONIC, Dim2_Graphic_Style{});
        gdt_hold_render_conic(g, static_cast<GCO_Conic*>(conic));
    };
    hold_conic();
    append_dim2_graphic(a, DIM2_ROLE_RENDER_TEXT, DIM2_GEOM_LINE, Dim2_Graphic_Style{});
    // A symbol on the entry after the conic's, one on the conic's.
    a->term_symbols =
        static_cast<GCO_Dim2_Term_Symbol**>(gco_calloc(2, sizeof(GCO_Dim2_Term_Symbol*)));
    for (int k = 0; k < 2; ++k)
        a->term_symbols[k] =
            static_cast<GCO_Dim2_Term_Symbol*>(gco_calloc(1, sizeof(GCO_Dim2_Term_Symbol)));
    a->term_symbols[0]->assoc_graphics = 2;
    a->term_symbols[1]->assoc_graphics = 1;
    a->nsymbols = 2;
    const char* line = "ERROR : no free gco id for conic of GDT tag 4242 - graphic dropped\n";

    // The next slot taken.
    slots_[2].header = create_entity_header(GCO_HEADER_FULL, GCO_PCURVE, 0, 'm', 'y', 'y', 'g');
    int gco_id = 2;
    std::string log =
        messages([&] { EXPECT_EQ(gdt_stroke_add_render_conics(kGdt, slots_, 1, &gco_id), -1); });
    EXPECT_TRUE(has(log, line)) << log;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    EXPECT_EQ(gco_id, 2);
    ASSERT_EQ(a->ngraphics, 2);
    EXPECT_EQ(a->graphics[1]->type, DIM2_ROLE_RENDER_TEXT);
    EXPECT_EQ(a->term_symbols[0]->assoc_graphics, 1);
    EXPECT_EQ(a->term_symbols[1]->assoc_graphics, -1);

    // No memory for the entity's header: dropped too.
    run_status.read_status = 0;
    hold_conic();
    gco_id = 3;
    nx_reader_state.initial_capacity = 4;
    gco_fail_allocations_after(0);
    int no_header = 0;
    log = messages([&] { no_header = gdt_stroke_add_render_conics(kGdt, slots_, 1, &gco_id); });
    gco_fail_allocations_after(-1);
    EXPECT_EQ(no_header, -1);
    EXPECT_TRUE(has(log, "ERROR : no memory for conic of GDT tag 4242 - graphic dropped\n")) << log;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    EXPECT_EQ(a->ngraphics, 2);
    EXPECT_EQ(gco_id, 3);
    expect_empty(3);
    nx_reader_state.initial_capacity = 3;

    // The next slot past the capacity.
    run_status.read_status = 0;
    hold_conic();
    gco_id = 3;
    log = messages([&] { EXPECT_EQ(gdt_stroke_add_render_conics(kGdt, slots_, 1, &gco_id), -1); });
    EXPECT_TRUE(has(log, line)) << log;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    EXPECT_EQ(a->ngraphics, 2);
    EXPECT_EQ(gco_id, 3);
}

// The whole reader on a datum identifier shown by one display instance. Outside PMI read mode 1
// the instance reader leaves its record unrendered in the current slot: freed, the slot empty
// and the counter where it was, so that the next reader starts on a clean slot.
TEST_F(Gdt_Stroke, AnUnrenderedRecordIsFreedAndTheSlotLeftEmpty)
{
    const tag_t datum = datum_identifier();
    for (int mode : {PMI_READ_SEMANTIC, PMI_READ_LINKED}) {
        SCOPED_TRACE(mode);
        addin_options.view.read_pmi = mode;
        int gco_id = 2;
        const std::string log =
            messages([&] { EXPECT_EQ(RD_GDT_stroke_info_UG(datum, 0, slots_, &gco_id), 0); });
        EXPECT_TRUE(has(log, "(req type,subtype = (248, 1))")) << log;
        EXPECT_EQ(gco_id, 2);
        expect_empty(2);
        EXPECT_TRUE(has(log, "\nINFO : Processing GDT tag " + std::to_string(datum) + "\n")) << log;
        EXPECT_TRUE(has(log, "UF_GDT_ask_tolerance_types returns 1 types\n")) << log;
        EXPECT_TRUE(has(log, "INFO : type 0 = 3\n")) << log;
    }
}

// A datum identifier the object already has a rendered entity of (slots 1 on, dim_type 23, its
// he_id the object) is not asked again; a datum feature record (dim_type 11), one in slot 0 or
// one of another object does not count.
TEST_F(Gdt_Stroke, ADatumIdentifierAlreadyRenderedIsNotAskedAgain)
{
    const tag_t datum = datum_identifier();
    addin_options.view.read_pmi = PMI_READ_SEMANTIC;
    struct Case {
        const char* what;
        int id;
        int dim_type;
        tag_t he_id;
        bool asked;
    } cases[] = {
        {"rendered", 1, DIM2_KIND_RENDERED_TEXT, datum, false},
        {"rendered later", 3, DIM2_KIND_RENDERED_TEXT, datum, false},
        {"a datum feature", 1, DIM2_DATUM_FEATURE, datum, true},
        {"in slot 0", 0, DIM2_KIND_RENDERED_TEXT, datum, true},
        {"another object's", 1, DIM2_KIND_RENDERED_TEXT, datum + 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int id = 0; id < kSlots; ++id) release(id);
        rendered(c.id, 0, 0)->dim_type = c.dim_type;
        slots_[c.id].he_id = static_cast<int32_t>(c.he_id);
        int gco_id = 4;
        const std::string log = messages([&] { RD_GDT_stroke_info_UG(datum, 0, slots_, &gco_id); });
        EXPECT_EQ(has(log, "(248, 1)"), c.asked) << log;
        EXPECT_EQ(gco_id, 4);
        expect_empty(4);
    }
}

// An object whose types NX cannot give yields nothing: what it is and its instance count
// logged, the failures reported with the debug switch; the routine traced when asked.
TEST_F(Gdt_Stroke, AnObjectWithoutTypesYieldsNothing)
{
    double p[3] = {1, 2, 3};
    tag_t point = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(p, &point), 0);
    nx_reader_environment.routine_tracing = true;
    run_status.read_status = RUN_STATUS_OK;
    int gco_id = 1;
    const std::string log =
        messages([&] { EXPECT_EQ(RD_GDT_stroke_info_UG(point, 0, slots_, &gco_id), 0); });
    EXPECT_EQ(gco_id, 1);
    for (int id = 0; id < kSlots; ++id) expect_empty(id);
    const std::string t = std::to_string(point);
    EXPECT_TRUE(has(log, "DEBG : Begin RD_GDT_stroke_info_UG\n")) << log;
    EXPECT_TRUE(has(log, "INFO : Tag " + t + ", type 2, stype 0 \n")) << log;
    EXPECT_TRUE(has(log, "INFO : Tag " + t + ", type 2, stype 0\n")) << log;
    EXPECT_TRUE(has(log, "ERROR : UF_GDT_ask_tolerance_types - ")) << log;
    EXPECT_TRUE(has(log, "DEBG : End RD_GDT_stroke_info_UG [0]\n")) << log;
    EXPECT_FALSE(has(log, "returns 0 types")) << log;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED); // an object not read is reported

    // A GD&T object NX fails to give the types of: its instances still counted for the log.
    const tag_t datum = datum_identifier();
    ASSERT_EQ(nx_inject_faults("UF_GDT_ask_tolerance_types=ifail:947002@1"), 0);
    const std::string failed =
        messages([&] { EXPECT_EQ(RD_GDT_stroke_info_UG(datum, 0, slots_, &gco_id), 0); });
    EXPECT_TRUE(has(failed, "UF_GDT_ask_tol_feat_instance returns 1 instances\n")) << failed;
    EXPECT_FALSE(has(failed, "(req type,subtype")) << failed;
    EXPECT_EQ(gco_id, 1);

    progress_log.debug_on = 0;
    nx_reader_environment.routine_tracing = false;
    const std::string quiet = messages([&] { RD_GDT_stroke_info_UG(point, 0, slots_, &gco_id); });
    EXPECT_FALSE(has(quiet, "ERROR : UF_GDT_ask_tolerance_types")) << quiet;
    EXPECT_FALSE(has(quiet, "DEBG")) << quiet;
    EXPECT_TRUE(has(quiet, "INFO : Processing GDT tag " + t)) << quiet;
}

// Through the entity cycle in PMI read mode 3: the semantic reader first (a test's own here),
// then this one, whose unrendered record is freed: the slot after the semantic record stays
// empty, the object is listed as not read in its stroked form, and the counter stays.
TEST_F(Gdt_Stroke, TheCycleReadsItAfterTheSemanticReaderInModeThree)
{
    const tag_t datum = datum_identifier();
    static std::vector<std::string> called;
    called.clear();
    nx_pmi_readers = default_pmi_readers();
    nx_pmi_readers.gdt_info = [](tag_t t, int, GCO_Data* s, int* c) {
        called.push_back("semantic");
        s[*c].entity = create_dimension2(0);
        s[*c].header = create_entity_header(GCO_HEADER_FULL, GCO_DIMENSION2, 1, 'm', 'y', 'y', 'n');
        s[*c].he_id = static_cast<int32_t>(t);
        ++*c;
        return 0;
    };
    for (int mode : {PMI_READ_LINKED, PMI_READ_RENDERED, PMI_READ_SEMANTIC}) {
        SCOPED_TRACE(mode);
        for (int id = 0; id < kSlots; ++id) release(id);
        called.clear();
        addin_options.view.read_pmi = mode;
        int counter = 1;
        Nx_Entity_Read read;
        read.capacity = kSlots;
        read.slots = slots_;
        read.counter = &counter;
        read.part_name = "gdt_stroke.prt";
        read.top_part = true;
        read.first_id = 1;
        read.settings.pmi_mode = mode;
        Nx_Entity_Object o;
        o.tag = datum;
        o.type = UF_gdt_type;
        int type = 0;
        UF_OBJ_ask_type_and_subtype(datum, &type, &o.subtype);
        o.layer = 1;
        o.take_it = 1;
        const std::string log = messages([&] { read_pmi_route_ug(&read, &o); });
        const bool semantic = mode != PMI_READ_RENDERED;
        EXPECT_EQ(called.size(), semantic ? 1u : 0u);
        EXPECT_EQ(has(log, "INFO : Processing GDT tag"), mode != PMI_READ_SEMANTIC) << log;
        EXPECT_EQ(counter, semantic ? 2 : 1);
        expect_empty(counter);
        std::free(read.unread_pmi);
    }
    nx_pmi_readers = default_pmi_readers();
}

} // namespace
