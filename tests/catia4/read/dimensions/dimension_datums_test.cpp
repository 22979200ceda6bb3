// Which part of a parent a dimension touches: its parent's ends brought into
// the dimension's plane and tested against the lines the dimension draws.
#include <cstdlib>

#include "catia4/read/dimensions/dimension_datums.h"
#include "catia4/read/drafting/arrows_areas.h"
#include "gco/store/curve_records.h"
#include "tests/support/catia4/catia4_dimension_test_support.h"

namespace {

constexpr int PLANE = 2;

class Catia4DatumTest : public Catia4DimensionTest {
protected:
    GCO_Dimension2* d = nullptr;

    void SetUp() override
    {
        Catia4DimensionTest::SetUp();
        // Plane 2 lies 100 along x: model (110, 5) is (10, 5) on it.
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        catia4_add_element(b, typed(1), {{2, Bytes(24, 0)}});
        std::vector<Catia4Plane> planes(2);
        planes[0].number = 1;
        planes[1].number = PLANE;
        planes[1].origin[0] = 100;
        catia4_add_planes(b, planes);
        ASSERT_EQ(load_single(b), 0);
        // A dimension line from (0, 0) to (10, 0) and a witness line on x = 20,
        // projected along y.
        d = create_dimension2(-2);
        d->proj_angle = 90;
        const double line[6] = {0, 0, 10, 0, 0, 0}, witness[6] = {20, 0, 20, 5, 0, 0};
        const double arc[6] = {30, 0, 0, 30, 0, 0};
        dr_cat_dim_grapics(0, 0.1, 0, 1, 1, line, &d->ngraphics, &d->graphics);
        dr_cat_dim_grapics(1, 0.2, 0, 1, 1, witness, &d->ngraphics, &d->graphics);
        dr_cat_dim_grapics(0, 0.2, 0, 1, 2, arc, &d->ngraphics, &d->graphics); // no location
        ASSERT_EQ(expand_gco_block(&block, 8), 0);
    }

    void TearDown() override
    {
        free_dimension2(&d);
        Catia4DimensionTest::TearDown();
    }

    void put(int slot, int he_id, int type, char realm, int realm_id, void* entity)
    {
        GCO_Data& s = block.gco_data[slot];
        s.header = create_entity_header(GCO_HEADER_FULL, type, 0, realm, 'y', 'y', 'n');
        s.header->realm_id = realm_id;
        s.he_id = he_id;
        s.entity = entity;
        if (slot >= block.num_ents) block.num_ents = slot + 1;
    }

    static GCO_Point* point(double x, double y)
    {
        GCO_Point* p = static_cast<GCO_Point*>(std::calloc(1, sizeof(GCO_Point)));
        p->record_type = GCO_POINT;
        p->x = x;
        p->y = y;
        return p;
    }

    // A string of two sections: (x0, y0) ... (x1, y1).
    static GCO_String* string(double x0, double y0, double x1, double y1)
    {
        GCO_String* s = static_cast<GCO_String*>(std::calloc(1, sizeof(GCO_String)));
        s->record_type = GCO_STRING;
        s->nsections = 2;
        s->sections = static_cast<GCO_String_Section*>(std::calloc(2, sizeof(GCO_String_Section)));
        const double a[6] = {x0, y0, 0, 50, 50, 0}, b[6] = {50, 50, 0, x1, y1, 0};
        for (int k = 0; k < 2; ++k) {
            s->sections[k].npts = 2;
            s->sections[k].points = static_cast<double*>(std::malloc(6 * sizeof(double)));
            for (int i = 0; i < 6; ++i) s->sections[k].points[i] = k == 0 ? a[i] : b[i];
        }
        return s;
    }

    int check(int he_id)
    {
        return check_datum_dim_catia(1, 77, block.num_ents, block.gco_data, he_id, PLANE, d);
    }
};

} // namespace

TEST_F(Catia4DatumTest, APointOnTheProjectionOfALineEnd)
{
    put(0, 1, GCO_POINT, 'm', 0, point(110, 5));   // on x = 10 once on the plane
    put(1, 2, GCO_POINT, 'm', 0, point(110.2, 5)); // 0.2 off it
    put(2, 3, GCO_POINT, 'v', PLANE, point(110, -40));
    put(3, 4, GCO_POINT, 'v', 1, point(110, 5)); // in another view
    put(4, 5, GCO_CONIC, 'm', 0, std::calloc(1, sizeof(GCO_Conic)));
    EXPECT_EQ(check(1), 0);
    EXPECT_EQ(check(2), -1);
    EXPECT_EQ(check(3), 0); // a view parent of the plane goes through its transform too
    EXPECT_EQ(check(4), -1);
    EXPECT_EQ(check(5), -1); // neither point nor string
    EXPECT_EQ(check(6), -1); // not read
}

TEST_F(Catia4DatumTest, TheEndsOfAString)
{
    put(0, 1, GCO_STRING, 'm', 0, string(120, 7, 125, 9)); // its first end on the witness axis
    put(1, 2, GCO_STRING, 'm', 0, string(130, 7, 100, 9)); // its last end on x = 0
    put(2, 3, GCO_STRING, 'm', 0, string(120, 7, 110, -3));
    put(3, 4, GCO_STRING, 'm', 0, string(140, 7, 150, 9));
    EXPECT_EQ(check(1), 1);
    EXPECT_EQ(check(2), 2);
    EXPECT_EQ(check(3), 0);
    EXPECT_EQ(check(4), -1);
}

TEST_F(Catia4DatumTest, ADimensionOnADrawing)
{
    GCO_Drawing* sheet = create_drawing(GCO_MODE_EMPTY);
    sheet->number = PLANE;
    put(0, 900, GCO_DRAWING, 'm', 0, sheet);
    put(1, 1, GCO_POINT, 'v', PLANE, point(10, 5));
    put(2, 2, GCO_POINT, 'd', PLANE, point(10, 5)); // already on the sheet
    put(3, 3, GCO_POINT, 'm', 0, point(110, 5));    // through the plane
    put(4, 4, GCO_POINT, 'd', PLANE, point(110, 5));
    EXPECT_EQ(check(1), -1);
    EXPECT_EQ(check(2), 0);
    EXPECT_EQ(check(3), 0);
    EXPECT_EQ(check(4), -1);
}
