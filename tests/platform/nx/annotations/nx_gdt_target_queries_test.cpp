// What readers ask of datums and their targets: a datum's label and alive targets in creation
// order; each target's record as UF_GDT_create_* made it, of the kind its first tolerance type
// names (a cylindrical or unknown kind a test sets), released by UF_GDT_free of its kind only;
// a target area's cross hatch; a GD&T symbol's leaders with their alive objects; refusals that
// answer nothing, journal lines and injected failures.
#include "tests/platform/nx/nx_fixture.h"

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_crosshatch.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_gdt.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_modl.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

class Nx_Gdt_Target_Queries : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        new_part("targets.prt");
        const Nx_Test_Block block = make_test_block();
        faces_ = block.faces;
        body_ = block.body;
    }

    tag_t feature_on(tag_t face, const char* label)
    {
        std::vector<tag_t> faces = {face};
        UF_GDT_feature_s f;
        EXPECT_EQ(UF_GDT_init(UF_GDT_FEATURE_KIND, &f), 0);
        f.face_count = 1;
        f.faces = faces.data();
        f.feature_type = UF_GDT_PLANE_FEATURE;
        tag_t t = NULL_TAG;
        if (label == nullptr) {
            // A tolerance feature carrying a size only: no datum.
            UF_GDT_size_s s;
            EXPECT_EQ(UF_GDT_init(UF_GDT_SIZE_KIND, &s), 0);
            s.nominal = 5;
            EXPECT_EQ(UF_GDT_create_size_tolerance(&f, &s, &t), 0);
            return t;
        }
        UF_GDT_datum_s d;
        EXPECT_EQ(UF_GDT_init(UF_GDT_DATUM_KIND, &d), 0);
        std::string text = label;
        d.label = text.data();
        EXPECT_EQ(UF_GDT_create_datum_identifier(&f, &d, &t), 0);
        return t;
    }

    tag_t smart_point(double x, double y, double z)
    {
        tag_t scalars[3];
        const double v[3] = {x, y, z};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(UF_SO_create_scalar_double(body_, 0, v[i], &scalars[i]), 0);
        tag_t p = NULL_TAG;
        EXPECT_EQ(UF_SO_create_point_3_scalars(body_, 3, scalars, &p), 0);
        return p;
    }

    // Datum A with, in this order, a point, a line, a circular and a rectangular target.
    struct Made {
        tag_t datum, point, line, dia, rect;
        tag_t p1, p2, p3;
    };
    Made datum_with_targets()
    {
        Made m{};
        m.datum = feature_on(faces_[0], "A");
        m.p1 = smart_point(1, 2, 3);
        m.p2 = smart_point(4, 5, 6);
        m.p3 = smart_point(7, 8, 9);
        UF_GDT_target_point_s tp;
        EXPECT_EQ(UF_GDT_init(UF_GDT_TARGET_POINT_KIND, &tp), 0);
        tp.point = m.p1;
        tp.location[0] = 1;
        tp.location[1] = 2;
        tp.location[2] = 3;
        tp.datum = m.datum;
        tp.number = 1;
        EXPECT_EQ(UF_GDT_create_target_point(&tp, &m.point), 0);
        UF_GDT_target_line_s tl;
        EXPECT_EQ(UF_GDT_init(UF_GDT_TARGET_LINE_KIND, &tl), 0);
        tl.point1 = m.p1;
        tl.point2 = m.p2;
        tl.datum = m.datum;
        tl.number = 2;
        EXPECT_EQ(UF_GDT_create_target_line(&tl, &m.line), 0);
        UF_GDT_target_dia_s td;
        EXPECT_EQ(UF_GDT_init(UF_GDT_TARGET_DIA_KIND, &td), 0);
        td.datum = m.datum;
        td.number = 3;
        td.point = m.p3;
        td.diameter = 6;
        td.field4 = 44;
        td.second = 1.5;
        td.field6 = 66;
        td.flag = 'y';
        td.field8 = 88;
        EXPECT_EQ(UF_GDT_create_target_dia_area(&td, &m.dia), 0);
        UF_GDT_target_rect_s tr;
        EXPECT_EQ(UF_GDT_init(UF_GDT_TARGET_RECT_KIND, &tr), 0);
        tr.datum = m.datum;
        tr.number = 12;
        tr.point = m.p2;
        tr.flag = 'n';
        tr.field4 = 4;
        tr.width = 10;
        tr.field6 = 6;
        tr.height = 4;
        tr.field8 = 8;
        EXPECT_EQ(UF_GDT_create_target_rect_area(&tr, &m.rect), 0);
        return m;
    }

    std::vector<tag_t> targets_of(tag_t datum)
    {
        int count = -1;
        tag_t* list = nullptr;
        EXPECT_EQ(UF_GDT_ask_targets_of_datum(datum, &count, &list), 0);
        std::vector<tag_t> out =
            list == nullptr ? std::vector<tag_t>{} : std::vector<tag_t>(list, list + count);
        EXPECT_EQ(list == nullptr, count == 0);
        UF_free(list);
        return out;
    }

    void set_kind(tag_t target, int kind)
    {
        ASSERT_EQ(nx_set_gdt_tolerance_types(target, 1, &kind), 0);
    }

    std::vector<tag_t> faces_;
    tag_t body_ = NULL_TAG;
};

TEST_F(Nx_Gdt_Target_Queries, ADatumAnswersItsLabelAndItsTargetsInOrderEachItsRecord)
{
    const Made m = datum_with_targets();
    const std::size_t held = nx_allocated_count();
    char* label = nullptr;
    ASSERT_EQ(UF_GDT_ask_label_of_datum(m.datum, &label), 0);
    EXPECT_STREQ(label, "A");
    UF_free(label);
    EXPECT_EQ(targets_of(m.datum), (std::vector<tag_t>{m.point, m.line, m.dia, m.rect}));

    UF_GDT_target_point_s* p = nullptr;
    ASSERT_EQ(UF_GDT_ask_target_point_parms(m.point, &p), 0);
    EXPECT_EQ(p->point, m.p1);
    EXPECT_EQ(p->datum, m.datum);
    EXPECT_EQ(p->number, 1);
    EXPECT_EQ(std::vector<double>(p->location, p->location + 3), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(UF_GDT_free(UF_GDT_TARGET_POINT_KIND, p), 0);

    UF_GDT_target_line_s* l = nullptr;
    ASSERT_EQ(UF_GDT_ask_target_line_parms(m.line, &l), 0);
    EXPECT_EQ(l->point1, m.p1);
    EXPECT_EQ(l->point2, m.p2);
    EXPECT_EQ(l->datum, m.datum);
    EXPECT_EQ(l->number, 2);
    EXPECT_EQ(UF_GDT_free(UF_GDT_TARGET_LINE_KIND, l), 0);

    UF_GDT_target_dia_s* d = nullptr;
    ASSERT_EQ(UF_GDT_ask_target_dia_parms(m.dia, &d), 0);
    EXPECT_EQ(d->datum, m.datum);
    EXPECT_EQ(d->number, 3);
    EXPECT_EQ(d->point, m.p3);
    EXPECT_EQ(d->diameter, 6);
    EXPECT_EQ(d->field4, 44);
    EXPECT_EQ(d->second, 1.5);
    EXPECT_EQ(d->field6, 66);
    EXPECT_EQ(d->flag, 'y');
    EXPECT_EQ(d->field8, 88);
    EXPECT_EQ(UF_GDT_free(UF_GDT_TARGET_DIA_KIND, d), 0);

    UF_GDT_target_rect_s* r = nullptr;
    ASSERT_EQ(UF_GDT_ask_target_rect_parms(m.rect, &r), 0);
    EXPECT_EQ(r->number, 12);
    EXPECT_EQ(r->point, m.p2);
    EXPECT_EQ(r->flag, 'n');
    EXPECT_EQ(r->field4, 4);
    EXPECT_EQ(r->width, 10);
    EXPECT_EQ(r->field6, 6);
    EXPECT_EQ(r->height, 4);
    EXPECT_EQ(r->field8, 8);
    EXPECT_EQ(UF_GDT_free(UF_GDT_TARGET_RECT_KIND, r), 0);
    EXPECT_EQ(nx_allocated_count(), held);

    // A deleted target is left out; a datum without targets answers none.
    ASSERT_EQ(UF_OBJ_delete_object(m.line), 0);
    EXPECT_EQ(targets_of(m.datum), (std::vector<tag_t>{m.point, m.dia, m.rect}));
    EXPECT_TRUE(targets_of(feature_on(faces_[1], "B")).empty());
}

// Each parameter call against each target: only the kind its first tolerance type names.
TEST_F(Nx_Gdt_Target_Queries, EachTargetAnswersOnlyTheCallOfItsKind)
{
    const Made m = datum_with_targets();
    const tag_t targets[4] = {m.point, m.line, m.dia, m.rect};
    const auto statuses = [](tag_t t) {
        UF_GDT_target_point_s* p = nullptr;
        UF_GDT_target_line_s* l = nullptr;
        UF_GDT_target_dia_s* d = nullptr;
        UF_GDT_target_rect_s* r = nullptr;
        UF_GDT_target_cyl_s* c = nullptr;
        std::vector<int> s = {
            UF_GDT_ask_target_point_parms(t, &p), UF_GDT_ask_target_line_parms(t, &l),
            UF_GDT_ask_target_dia_parms(t, &d), UF_GDT_ask_target_rect_parms(t, &r),
            UF_GDT_ask_target_cyl_parms(t, &c)};
        EXPECT_EQ(UF_GDT_free(UF_GDT_TARGET_POINT_KIND, p), 0);
        EXPECT_EQ(UF_GDT_free(UF_GDT_TARGET_LINE_KIND, l), 0);
        EXPECT_EQ(UF_GDT_free(UF_GDT_TARGET_DIA_KIND, d), 0);
        EXPECT_EQ(UF_GDT_free(UF_GDT_TARGET_RECT_KIND, r), 0);
        EXPECT_EQ(UF_GDT_free(UF_GDT_TARGET_CYL_KIND, c), 0);
        return s;
    };
    const int W = NX_status_wrong_type;
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        std::vector<int> expected(5, W);
        expected[static_cast<std::size_t>(k)] = 0;
        EXPECT_EQ(statuses(targets[k]), expected);
    }
    // Made a cylindrical one by a test: its point and first two sizes.
    set_kind(m.dia, UF_GDT_DATUM_TARGET_CYL_TYPE);
    EXPECT_EQ(statuses(m.dia), (std::vector<int>{W, W, W, W, 0}));
    UF_GDT_target_cyl_s* c = nullptr;
    ASSERT_EQ(UF_GDT_ask_target_cyl_parms(m.dia, &c), 0);
    EXPECT_EQ(c->datum, m.datum);
    EXPECT_EQ(c->number, 3);
    EXPECT_EQ(c->point, m.p3);
    EXPECT_EQ(c->diameter, 6);
    EXPECT_EQ(c->length, 1.5);
    EXPECT_EQ(UF_GDT_free(UF_GDT_TARGET_CYL_KIND, c), 0);
    int count = 0;
    int* types = nullptr;
    ASSERT_EQ(UF_GDT_ask_tolerance_types(m.dia, &count, &types), 0);
    EXPECT_EQ(std::vector<int>(types, types + count), std::vector<int>{10});
    UF_free(types);
    // An unknown kind, or none, answers no call.
    set_kind(m.rect, 99);
    EXPECT_EQ(statuses(m.rect), std::vector<int>(5, W));
    ASSERT_EQ(nx_set_gdt_tolerance_types(m.point, 0, nullptr), 0);
    EXPECT_EQ(statuses(m.point), std::vector<int>(5, W));
    // Other objects, dead tags and null outs.
    UF_GDT_target_point_s* p = nullptr;
    EXPECT_EQ(UF_GDT_ask_target_point_parms(m.datum, &p), W);
    EXPECT_EQ(UF_GDT_ask_target_point_parms(m.p1, &p), W);
    EXPECT_EQ(UF_GDT_ask_target_point_parms(m.line, nullptr), NX_status_null_argument);
    ASSERT_EQ(UF_OBJ_delete_object(m.line), 0);
    UF_GDT_target_line_s* l = nullptr;
    EXPECT_EQ(UF_GDT_ask_target_line_parms(m.line, &l), NX_status_bad_tag);
    EXPECT_EQ(l, nullptr);
    const int kind = UF_GDT_DATUM_TARGET_POINT_TYPE;
    EXPECT_EQ(nx_set_gdt_tolerance_types(m.line, 1, &kind), NX_status_bad_tag);
}

TEST_F(Nx_Gdt_Target_Queries, OnlyADatumIdentifierHasALabelAndTargets)
{
    const Made m = datum_with_targets();
    const tag_t sized = feature_on(faces_[2], nullptr);
    UF_GDT_feature_s f;
    ASSERT_EQ(UF_GDT_init(UF_GDT_FEATURE_KIND, &f), 0);
    std::vector<tag_t> faces = {faces_[3]};
    f.face_count = 1;
    f.faces = faces.data();
    UF_GDT_multiple_s two;
    ASSERT_EQ(UF_GDT_init(UF_GDT_MULTIPLE_KIND, &two), 0);
    two.count = 2;
    two.datums[0] = m.datum;
    two.datums[1] = feature_on(faces_[1], "B");
    tag_t multiple = NULL_TAG;
    ASSERT_EQ(UF_GDT_create_datum_multiple(&f, &two, &multiple), 0);
    const std::size_t held = nx_allocated_count();
    struct Refusal {
        const char* what;
        tag_t object;
        int status;
    };
    const Refusal refusals[] = {
        {"a size tolerance's feature", sized, NX_status_wrong_type},
        {"a multiple datum", multiple, NX_status_wrong_type},
        {"a target", m.point, NX_status_wrong_type},
        {"a body", body_, NX_status_wrong_type},
        {"no object", NULL_TAG, NX_status_bad_tag},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        char mark[] = "x";
        char* label = mark;
        EXPECT_EQ(UF_GDT_ask_label_of_datum(r.object, &label), r.status);
        EXPECT_EQ(label, nullptr);
        int count = -1;
        tag_t* list = &f.faces[0];
        EXPECT_EQ(UF_GDT_ask_targets_of_datum(r.object, &count, &list), r.status);
        EXPECT_EQ(list, nullptr);
        EXPECT_EQ(count, 0);
    }
    EXPECT_EQ(UF_GDT_ask_label_of_datum(m.datum, nullptr), NX_status_null_argument);
    int count = 0;
    EXPECT_EQ(UF_GDT_ask_targets_of_datum(m.datum, &count, nullptr), NX_status_null_argument);
    EXPECT_EQ(nx_allocated_count(), held);
    // Journalled; an injected failure answers nothing.
    nx_journal_clear();
    EXPECT_EQ(targets_of(m.datum).size(), 4u);
    EXPECT_NE(nx_journal_text().find("UF_GDT_ask_targets_of_datum("), std::string::npos);
    ASSERT_EQ(nx_inject_faults("UF_GDT_ask_label_of_datum=ifail:947004@1;"
                               "UF_GDT_ask_target_point_parms=ifail:947004@1"),
              0);
    char* label = nullptr;
    EXPECT_EQ(UF_GDT_ask_label_of_datum(m.datum, &label), 947004);
    EXPECT_EQ(label, nullptr);
    UF_GDT_target_point_s* p = nullptr;
    EXPECT_EQ(UF_GDT_ask_target_point_parms(m.point, &p), 947004);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(nx_allocated_count(), held);
}

TEST_F(Nx_Gdt_Target_Queries, FreeTakesATargetsRecordOnlyAsItsKind)
{
    const Made m = datum_with_targets();
    const std::size_t held = nx_allocated_count();
    UF_GDT_target_point_s* p = nullptr;
    ASSERT_EQ(UF_GDT_ask_target_point_parms(m.point, &p), 0);
    UF_GDT_target_line_s* l = nullptr;
    ASSERT_EQ(UF_GDT_ask_target_line_parms(m.line, &l), 0);
    // Another kind's record, or a block never handed out, frees nothing.
    EXPECT_EQ(UF_GDT_free(UF_GDT_TARGET_LINE_KIND, p), NX_status_bad_value);
    EXPECT_EQ(UF_GDT_free(UF_GDT_TARGET_POINT_KIND, l), NX_status_bad_value);
    EXPECT_EQ(UF_GDT_free(UF_GDT_FEATURE_KIND, p), NX_status_bad_value);
    // A line's record is as large as an FCF's: taken as one, its points would be read as lists.
    EXPECT_EQ(UF_GDT_free(UF_GDT_FCF_KIND, l), NX_status_bad_value);
    EXPECT_EQ(UF_GDT_free(UF_GDT_SIZE_KIND, l), NX_status_bad_value);
    EXPECT_EQ(UF_GDT_free(UF_GDT_MULTIPLE_KIND, p), NX_status_bad_value);
    UF_GDT_target_cyl_s mine;
    EXPECT_EQ(UF_GDT_free(UF_GDT_TARGET_CYL_KIND, &mine), NX_status_bad_value);
    EXPECT_EQ(UF_GDT_free(UF_GDT_TARGET_CYL_KIND, nullptr), 0);
    EXPECT_EQ(UF_GDT_free(UF_GDT_TARGET_POINT_KIND, p), 0);
    EXPECT_EQ(UF_GDT_free(UF_GDT_TARGET_LINE_KIND, l), 0);
    EXPECT_EQ(nx_allocated_count(), held);
    // The cylindrical record has its defaults like the others.
    UF_GDT_target_cyl_s c;
    c.number = 7;
    ASSERT_EQ(UF_GDT_init(UF_GDT_TARGET_CYL_KIND, &c), 0);
    EXPECT_EQ(c.number, 0);
    EXPECT_EQ(c.point, NULL_TAG);
}

TEST_F(Nx_Gdt_Target_Queries, ATargetAreasCrossHatchIsWhatATestGaveIt)
{
    const Made m = datum_with_targets();
    tag_t hatch = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, UF_draft_crosshatch_subtype, &hatch),
              0);
    double distance = -1, angle = -1;
    for (tag_t t : {m.rect, hatch}) {
        EXPECT_EQ(UF_GDT_ask_target_area_xhatch(t, &distance, &angle), NX_status_not_found);
        ASSERT_EQ(nx_set_gdt_target_xhatch(t, 2.5, -45), 0);
        ASSERT_EQ(UF_GDT_ask_target_area_xhatch(t, &distance, &angle), 0);
        EXPECT_EQ(distance, 2.5);
        EXPECT_EQ(angle, -45);
    }
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    struct Refusal {
        const char* what;
        tag_t object;
        double distance, angle;
        int status;
    };
    const Refusal refusals[] = {
        {"no distance", m.rect, 0, 10, NX_status_bad_value},
        {"distance below", m.rect, -1, 10, NX_status_bad_value},
        {"distance not a number", m.rect, nan, 10, NX_status_bad_value},
        {"angle infinite", m.rect, 1, inf, NX_status_bad_value},
        {"a datum", m.datum, 1, 10, NX_status_wrong_type},
        {"a body", body_, 1, 10, NX_status_wrong_type},
        {"no object", NULL_TAG, 1, 10, NX_status_bad_tag},
    };
    for (const Refusal& r : refusals)
        EXPECT_EQ(nx_set_gdt_target_xhatch(r.object, r.distance, r.angle), r.status) << r.what;
    ASSERT_EQ(UF_GDT_ask_target_area_xhatch(m.rect, &distance, &angle), 0);
    EXPECT_EQ(distance, 2.5);
    EXPECT_EQ(UF_GDT_ask_target_area_xhatch(m.datum, &distance, &angle), NX_status_wrong_type);
    EXPECT_EQ(UF_GDT_ask_target_area_xhatch(m.rect, nullptr, &angle), NX_status_null_argument);
}

TEST_F(Nx_Gdt_Target_Queries, AGdtSymbolsLeadersHandOutTheirAliveObjects)
{
    char rows[1][NX_NOTE_ROW_SIZE] = {"<&70>A<&90>"};
    const double origin[3] = {1, 2, 0}, end[3] = {10, 0, 0};
    UF_DRF_object_s on;
    UF_DRF_init_object_structure(&on);
    tag_t g = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_gdt_symbol(1, rows, origin, NX_GDT_SYMBOL_LEADER_PLAIN,
                                       NX_LEADER_ATTACH_POSITION, &on, end,
                                       NX_GDT_SYMBOL_FRAME_CORNER_DEFAULT, &g),
              0);
    const tag_t kept = point(10, 0, 0), gone = point(20, 0, 0);
    Nx_Label_Leader l;
    l.attach_type = NX_LEADER_ATTACH_OBJECT;
    l.objects = {{gone, NULL_TAG}, {kept, NULL_TAG}};
    l.segments = {{10, 0, 0, 1, 2, 0}};
    ASSERT_EQ(nx_set_label_leaders(g, {l}), 0);
    ASSERT_EQ(UF_OBJ_delete_object(gone), 0);
    UF_DRF_gdt_symbol_info_t* info = nullptr;
    ASSERT_EQ(UF_DRF_ask_gdt_symbol_info(g, &info), 0);
    ASSERT_EQ(info->num_leaders, 1);
    ASSERT_EQ(info->leaders[0].num_objects, 1);
    EXPECT_EQ(info->leaders[0].objects[0].object, kept);
    EXPECT_EQ(info->leaders[0].leader_attach_type, NX_LEADER_ATTACH_OBJECT);
    EXPECT_EQ(UF_DRF_free_gdtsymbol(&info), 0);
}

} // namespace
