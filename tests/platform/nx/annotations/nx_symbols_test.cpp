// ID symbols and user-defined symbols of the stand-in: made by the fixtures and asked back as
// given (blocks handed out and freed), refused inputs making nothing, the 2 x 2 vector product's
// convention, and injected faults answering their status.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_labels.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

class Nx_Symbols : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        part_ = new_part("symbols.prt");
    }

    static tag_t id_symbol(int type, double size, std::vector<UF_DRF_symbol_line_s> lines = {},
                           std::vector<UF_DRF_symbol_arc_s> arcs = {})
    {
        const double origin[3] = {10, 20, 0};
        tag_t s = NULL_TAG;
        EXPECT_EQ(nx_create_id_symbol(type, origin, size, static_cast<int>(lines.size()),
                                      lines.data(), static_cast<int>(arcs.size()), arcs.data(), &s),
                  0);
        return s;
    }

    tag_t part_ = NULL_TAG;
};

TEST_F(Nx_Symbols, AnIdSymbolAnswersItsInformationAndGeometryAsMade)
{
    UF_DRF_symbol_line_s line;
    line.start[0] = 5, line.end[0] = 15;
    UF_DRF_symbol_arc_s arc;
    arc.center[0] = 10, arc.center[1] = 20, arc.radius = 5, arc.end_angle = 6.5;
    const tag_t s = id_symbol(2, 10, {line}, {arc});
    int type = 0, subtype = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(s, &type, &subtype), 0);
    EXPECT_EQ(type, UF_drafting_entity_type);
    EXPECT_EQ(subtype, UF_draft_id_symbol_subtype);
    UF_DRF_id_symbol_info_t* info = nullptr;
    ASSERT_EQ(UF_DRF_ask_id_symbol_info(s, &info), 0);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->type, 2);
    EXPECT_EQ(info->origin[1], 20);
    EXPECT_EQ(info->size, 10);
    EXPECT_EQ(UF_DRF_free_idsymbol(&info), 0);
    EXPECT_EQ(info, nullptr);
    int nl = 0, na = 0;
    UF_DRF_symbol_line_s* lines = nullptr;
    UF_DRF_symbol_arc_s* arcs = nullptr;
    ASSERT_EQ(UF_DRF_ask_id_symbol_geometry(s, &nl, &lines, &na, &arcs), 0);
    ASSERT_EQ(nl, 1);
    ASSERT_EQ(na, 1);
    EXPECT_EQ(lines[0].end[0], 15);
    EXPECT_EQ(arcs[0].radius, 5);
    EXPECT_EQ(arcs[0].end_angle, 6.5);
    UF_free(lines);
    UF_free(arcs);
    EXPECT_EQ(UF_DRF_ask_id_symbol_geometry(s, nullptr, &lines, &na, &arcs),
              NX_status_null_argument);
    // No geometry: none handed out.
    ASSERT_EQ(UF_DRF_ask_id_symbol_geometry(id_symbol(1, 4), &nl, &lines, &na, &arcs), 0);
    EXPECT_EQ(nl + na, 0);
    EXPECT_EQ(lines, nullptr);
    EXPECT_EQ(arcs, nullptr);
}

TEST_F(Nx_Symbols, RefusedIdSymbolsMakeNothing)
{
    const double origin[3] = {0, 0, 0}, bad_origin[3] = {NAN, 0, 0};
    UF_DRF_symbol_arc_s flat;
    flat.radius = 0;
    struct Case {
        int type;
        const double* origin;
        double size;
        int arcs;
        const UF_DRF_symbol_arc_s* arc;
        int status;
    } const cases[] = {
        {0, origin, 10, 0, nullptr, NX_status_bad_value},
        {11, origin, 10, 0, nullptr, NX_status_bad_value},
        {1, origin, 0, 0, nullptr, NX_status_bad_value},
        {1, bad_origin, 10, 0, nullptr, NX_status_bad_value},
        {1, origin, 10, 1, &flat, NX_status_bad_value},
        {1, origin, 10, NX_ID_SYMBOL_CURVES_MAX + 1, &flat, NX_status_bad_value},
        {1, origin, 10, 1, nullptr, NX_status_null_argument},
        {1, nullptr, 10, 0, nullptr, NX_status_null_argument},
    };
    for (const Case& k : cases) {
        tag_t s = 7;
        EXPECT_EQ(nx_create_id_symbol(k.type, k.origin, k.size, 0, nullptr, k.arcs, k.arc, &s),
                  k.status);
    }
    tag_t o = NULL_TAG;
    EXPECT_EQ(UF_OBJ_cycle_objs_in_part(part_, UF_drafting_entity_type, &o), 0);
    EXPECT_EQ(o, NULL_TAG);
}

TEST_F(Nx_Symbols, AUserDefinedSymbolAnswersItsDataAndFontEntriesInOneBlock)
{
    UF_DRF_symbol_data_t data;
    data.anchor_point[0] = 5, data.angle = 90, data.length = 10, data.height = 5;
    std::vector<UF_DRF_symbol_font_point_s> a = {{1, 0, 0}, {0, 127, 0}, {0, 127, 127}};
    std::vector<UF_DRF_symbol_font_point_s> b = {{0, -127, 3}};
    UF_DRF_ud_symbol_font_info_t entries[2];
    entries[0].anchor = 10 * NX_UD_ANCHOR_PACK + 2, entries[0].num_points = 3;
    entries[0].points = a.data();
    entries[1].anchor = 0, entries[1].num_points = 1, entries[1].points = b.data();
    tag_t s = NULL_TAG;
    ASSERT_EQ(nx_create_ud_symbol(&data, 2, entries, &s), 0);
    UF_DRF_symbol_data_t back;
    ASSERT_EQ(UF_DRF_ask_symbol_data(s, &back), 0);
    EXPECT_EQ(back.anchor_point[0], 5);
    EXPECT_EQ(back.angle, 90);
    EXPECT_EQ(back.height, 5);
    int count = 0;
    UF_DRF_ud_symbol_font_info_t* font = nullptr;
    ASSERT_EQ(UF_DRF_ask_ud_symbol_font_info(s, &count, &font), 0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(font[0].anchor, 1282);
    ASSERT_EQ(font[0].num_points, 3);
    EXPECT_EQ(font[0].points[2].y, 127);
    ASSERT_EQ(font[1].num_points, 1);
    EXPECT_EQ(font[1].points[0].x, -127);
    EXPECT_EQ(UF_DRF_free_font(count, &font), 0);
    EXPECT_EQ(font, nullptr);
    // An ID symbol is not one, nor the other way round.
    UF_DRF_id_symbol_info_t* info = nullptr;
    EXPECT_EQ(UF_DRF_ask_id_symbol_info(s, &info), NX_status_wrong_type);
    EXPECT_EQ(UF_DRF_ask_ud_symbol_font_info(id_symbol(1, 3), &count, &font), NX_status_wrong_type);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(font, nullptr);
}

TEST_F(Nx_Symbols, RefusedUserDefinedSymbolsMakeNothing)
{
    UF_DRF_symbol_data_t good;
    good.length = good.height = 1;
    UF_DRF_symbol_data_t flat = good;
    flat.height = 0;
    std::vector<UF_DRF_symbol_font_point_s> pen2 = {{2, 0, 0}}, far = {{0, 128, 0}};
    std::vector<UF_DRF_symbol_font_point_s> ok = {{0, 1, 1}};
    auto entry = [](int anchor, int n, UF_DRF_symbol_font_point_s* p) {
        UF_DRF_ud_symbol_font_info_t e;
        e.anchor = anchor, e.num_points = n, e.points = p;
        return e;
    };
    struct Case {
        const UF_DRF_symbol_data_t* data;
        int count;
        UF_DRF_ud_symbol_font_info_t entry;
        int status;
    } const cases[] = {
        {&flat, 1, entry(0, 1, ok.data()), NX_status_bad_value},
        {&good, 0, entry(0, 1, ok.data()), NX_status_bad_value},
        {&good, NX_UD_SYMBOL_ENTRIES_MAX + 1, entry(0, 1, ok.data()), NX_status_bad_value},
        {&good, 1, entry(0, 1, pen2.data()), NX_status_bad_value},
        {&good, 1, entry(0, 1, far.data()), NX_status_bad_value},
        {&good, 1, entry(-1, 1, ok.data()), NX_status_bad_value},
        {&good, 1, entry(NX_UD_ANCHOR_MAX + 1, 1, ok.data()), NX_status_bad_value},
        {&good, 1, entry(0, 0, ok.data()), NX_status_bad_value},
        {&good, 1, entry(0, 1, nullptr), NX_status_null_argument},
        {nullptr, 1, entry(0, 1, ok.data()), NX_status_null_argument},
    };
    for (const Case& k : cases) {
        tag_t s = 7;
        EXPECT_EQ(nx_create_ud_symbol(k.data, k.count, &k.entry, &s), k.status);
        EXPECT_EQ(s, NULL_TAG);
    }
    // An anchor's Y past the grid (X 0, Y 127 is the last one of its row).
    tag_t s = NULL_TAG;
    const UF_DRF_ud_symbol_font_info_t past = entry(NX_UD_ANCHOR_PACK - 1, 1, ok.data());
    EXPECT_EQ(nx_create_ud_symbol(&good, 1, &past, &s), 0);
    tag_t o = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part_, UF_drafting_entity_type, &o), 0);
    EXPECT_EQ(o, s);
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part_, UF_drafting_entity_type, &o), 0);
    EXPECT_EQ(o, NULL_TAG);
}

TEST_F(Nx_Symbols, TheVectorProductTurnsByTheRotationsAngle)
{
    // R = (cos, -sin, sin, cos) by rows at 90 degrees: (1, 0) -> (0, 1), (0, 1) -> (-1, 0).
    const double r[4] = {0, -1, 1, 0};
    const double x[2] = {1, 0}, y[2] = {0, 1};
    double out[2];
    ASSERT_EQ(UF_MTX2_vec_multiply(x, r, out), 0);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 1);
    ASSERT_EQ(UF_MTX2_vec_multiply(y, r, out), 0);
    EXPECT_EQ(out[0], -1);
    EXPECT_EQ(out[1], 0);
    const double m[4] = {1, 2, 3, 4}, v[2] = {5, 6};
    ASSERT_EQ(UF_MTX2_vec_multiply(v, m, out), 0);
    EXPECT_EQ(out[0], 17);
    EXPECT_EQ(out[1], 39);
    EXPECT_EQ(UF_MTX2_vec_multiply(nullptr, m, out), NX_status_null_argument);
}

TEST_F(Nx_Symbols, InjectedFaultsAnswerTheirStatusAndAreJournalled)
{
    const tag_t s = id_symbol(3, 10);
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_id_symbol_info=ifail:947004@1;"
                               "UF_DRF_ask_ud_symbol_font_info=ifail:947002@1;"
                               "UF_MTX2_vec_multiply=ifail:947004@1"),
              0);
    UF_DRF_id_symbol_info_t* info = nullptr;
    EXPECT_EQ(UF_DRF_ask_id_symbol_info(s, &info), 947004);
    EXPECT_EQ(info, nullptr);
    ASSERT_EQ(UF_DRF_ask_id_symbol_info(s, &info), 0);
    EXPECT_EQ(UF_DRF_free_idsymbol(&info), 0);
    int count = 3;
    UF_DRF_ud_symbol_font_info_t* font = nullptr;
    EXPECT_EQ(UF_DRF_ask_ud_symbol_font_info(s, &count, &font), 947002);
    const double v[2] = {1, 0}, m[4] = {1, 0, 0, 1};
    double out[2];
    EXPECT_EQ(UF_MTX2_vec_multiply(v, m, out), 947004);
    const std::string journal = nx_journal_text();
    EXPECT_NE(journal.find("nx_create_id_symbol"), std::string::npos);
    EXPECT_NE(journal.find("UF_DRF_ask_id_symbol_info"), std::string::npos);
    EXPECT_NE(journal.find("UF_MTX2_vec_multiply"), std::string::npos);
}

} // namespace
