// What the stroked readers ask of drafting aids besides their texts: a GD&T symbol's rows, leaders
// and leader symbols in one block; weld symbols (NX's status for any other object); whether an
// annotation displays a PMI; the session's view update suppression; refusals that change
// nothing, journal lines and injected failures.
#include "tests/platform/nx/nx_fixture.h"

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_sket_reading.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace A = NXOpen::Annotations;

class Nx_Gdt_Symbol_Info_Test : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        new_part("gdt.prt");
        point_ = point(10, 0, 0);
    }

    // A two-row GD&T symbol (or label) at (1, 2, 0), its leader ending at (10, 0, 0).
    tag_t made(bool gdt)
    {
        char rows[2][NX_NOTE_ROW_SIZE] = {"<&70><&5>", "ROW2"};
        const double origin[3] = {1, 2, 0}, end[3] = {10, 0, 0};
        UF_DRF_object_s on;
        UF_DRF_init_object_structure(&on);
        tag_t t = NULL_TAG;
        if (gdt)
            EXPECT_EQ(UF_DRF_create_gdt_symbol(2, rows, origin, NX_GDT_SYMBOL_LEADER_PLAIN,
                                               NX_LEADER_ATTACH_POSITION, &on, end,
                                               NX_GDT_SYMBOL_FRAME_CORNER_DEFAULT, &t),
                      0);
        else
            EXPECT_EQ(UF_DRF_create_label(2, rows, origin, NX_LEADER_ATTACH_POSITION, &on, end, &t),
                      0);
        return t;
    }

    tag_t note()
    {
        char row[] = "N";
        char* lines[1] = {row};
        const double at[3] = {0, 0, 0};
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_note(1, lines, at, NX_NOTE_ORIENTATION_HORIZONTAL, &t), 0);
        return t;
    }

    tag_t point_ = NULL_TAG;
};

UF_DRF_label_symbol_s symbol(int type, int filled, double x, double y, double angle, double size)
{
    UF_DRF_label_symbol_s s;
    s.type = type;
    s.filled = filled;
    s.position[0] = x;
    s.position[1] = y;
    s.angle = angle;
    s.size = size;
    return s;
}

TEST_F(Nx_Gdt_Symbol_Info_Test, AGdtSymbolGivesItsRowsLeadersAndSymbols)
{
    const tag_t g = made(true);
    Nx_Label_Leader two;
    two.attach_type = NX_LEADER_ATTACH_OBJECT;
    two.objects = {{point_, NULL_TAG}};
    two.segments = {{{10, 5, 0, 15, 10, 0}}, {{15, 10, 0, 20, 15, 0}}};
    Nx_Label_Leader bare;
    bare.attach_type = NX_LEADER_ATTACH_POSITION;
    ASSERT_EQ(nx_set_label_leaders(g, {two, bare}), 0);
    ASSERT_EQ(nx_set_leader_symbols(g, {symbol(1, 1, 10, 5, 4, 2), symbol(15, 0, 20, 15, 0, 0)}),
              0);
    double mpr[NX_DRF_REAL_PREFERENCES] = {};
    int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
    char radius[27] = "", diameter[27] = "";
    ASSERT_EQ(UF_DRF_ask_object_preferences(g, mpi, mpr, radius, diameter), 0);

    UF_DRF_gdt_symbol_info_t* info = nullptr;
    ASSERT_EQ(UF_DRF_ask_gdt_symbol_info(g, &info), 0);
    // The rows are one text at the origin, sized by the drafting aid text preferences.
    ASSERT_EQ(info->num_text, 1);
    const UF_DRF_draft_aid_text_info_t& t = info->text_info[0];
    EXPECT_EQ(t.origin[0], 1);
    EXPECT_EQ(t.origin[1], 2);
    EXPECT_EQ(t.size, mpr[NX_NOTE_SIZE_REAL]);
    ASSERT_EQ(t.num_lines, 2);
    EXPECT_STREQ(t.text[0].string, "<&70><&5>");
    EXPECT_EQ(t.text[0].num_chars, 9);
    EXPECT_STREQ(t.text[1].string, "ROW2");
    ASSERT_EQ(info->num_leaders, 2);
    ASSERT_EQ(info->leaders[0].num_segments, 2);
    const double second_end[3] = {20, 15, 0};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(info->leaders[0].segments[9 + i], second_end[i]) << i;
    ASSERT_EQ(info->leaders[0].num_objects, 1);
    EXPECT_EQ(info->leaders[0].objects[0].object, point_);
    EXPECT_EQ(info->leaders[1].num_segments, 0);
    EXPECT_EQ(info->leaders[1].segments, nullptr);
    ASSERT_EQ(info->num_symbols, 2);
    const UF_DRF_label_symbol_s& s = info->symbols[0];
    EXPECT_EQ(s.type, 1);
    EXPECT_EQ(s.filled, 1);
    EXPECT_EQ(s.position[0], 10);
    EXPECT_EQ(s.position[1], 5);
    EXPECT_EQ(s.angle, 4);
    EXPECT_EQ(s.size, 2);
    EXPECT_EQ(info->symbols[1].type, 15);
    EXPECT_EQ(UF_DRF_free_gdtsymbol(&info), 0);
    EXPECT_EQ(info, nullptr);
    EXPECT_EQ(nx_allocated_count(), 0u);
}

TEST_F(Nx_Gdt_Symbol_Info_Test, AMadeSymbolHasItsOneLeaderAndNoSymbols)
{
    const tag_t g = made(true);
    UF_DRF_gdt_symbol_info_t* info = nullptr;
    ASSERT_EQ(UF_DRF_ask_gdt_symbol_info(g, &info), 0);
    ASSERT_EQ(info->num_leaders, 1);
    ASSERT_EQ(info->leaders[0].num_segments, 1);
    const double segment[6] = {10, 0, 0, 1, 2, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(info->leaders[0].segments[i], segment[i]) << i;
    EXPECT_EQ(info->num_symbols, 0);
    EXPECT_EQ(info->symbols, nullptr);
    ASSERT_EQ(UF_DRF_free_gdtsymbol(&info), 0);
    // Symbols set on a label come back in its label info too; none set: none again.
    const tag_t l = made(false);
    ASSERT_EQ(nx_set_leader_symbols(l, {symbol(7, 0, 3, 4, 0.5, 1)}), 0);
    UF_DRF_label_info_t* label = nullptr;
    ASSERT_EQ(UF_DRF_ask_label_info(l, &label), 0);
    ASSERT_EQ(label->num_symbols, 1);
    EXPECT_EQ(label->symbols[0].type, 7);
    EXPECT_EQ(label->symbols[0].position[1], 4);
    ASSERT_EQ(UF_DRF_free_label(&label), 0);
    ASSERT_EQ(nx_set_leader_symbols(l, {}), 0);
    ASSERT_EQ(UF_DRF_ask_label_info(l, &label), 0);
    EXPECT_EQ(label->num_symbols, 0);
    ASSERT_EQ(UF_DRF_free_label(&label), 0);
    EXPECT_EQ(nx_allocated_count(), 0u);
}

TEST_F(Nx_Gdt_Symbol_Info_Test, BadSymbolsAndObjectsAreRefusedChangingNothing)
{
    const tag_t g = made(true);
    ASSERT_EQ(nx_set_leader_symbols(g, {symbol(4, 1, 1, 1, 0, 1)}), 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void(UF_DRF_label_symbol_s&)> damage;
    };
    const Case cases[] = {
        {"type 0", [](UF_DRF_label_symbol_s& s) { s.type = 0; }},
        {"type 16", [](UF_DRF_label_symbol_s& s) { s.type = 16; }},
        {"filled 2", [](UF_DRF_label_symbol_s& s) { s.filled = 2; }},
        {"filled -1", [](UF_DRF_label_symbol_s& s) { s.filled = -1; }},
        {"position not finite", [nan](UF_DRF_label_symbol_s& s) { s.position[2] = nan; }},
        {"angle not finite", [nan](UF_DRF_label_symbol_s& s) { s.angle = nan; }},
        {"size below 0", [](UF_DRF_label_symbol_s& s) { s.size = -0.5; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UF_DRF_label_symbol_s bad = symbol(1, 0, 0, 0, 0, 1);
        c.damage(bad);
        EXPECT_EQ(nx_set_leader_symbols(g, {symbol(1, 0, 0, 0, 0, 1), bad}), NX_status_bad_value);
    }
    EXPECT_EQ(nx_set_leader_symbols(g, std::vector<UF_DRF_label_symbol_s>(
                                           NX_LEADER_SYMBOLS_MAX + 1, symbol(1, 0, 0, 0, 0, 1))),
              NX_status_bad_value);
    UF_DRF_gdt_symbol_info_t* info = nullptr;
    ASSERT_EQ(UF_DRF_ask_gdt_symbol_info(g, &info), 0);
    ASSERT_EQ(info->num_symbols, 1);
    EXPECT_EQ(info->symbols[0].type, 4);
    ASSERT_EQ(UF_DRF_free_gdtsymbol(&info), 0);

    // Other objects, dead tags, null arguments, a block not handed out.
    const tag_t n = note(), l = made(false);
    EXPECT_EQ(nx_set_leader_symbols(n, {}), NX_status_wrong_type);
    EXPECT_EQ(nx_set_leader_symbols(NULL_TAG, {}), NX_status_bad_tag);
    EXPECT_EQ(nx_set_label_leaders(n, {}), NX_status_wrong_type);
    for (tag_t other : {n, l, point_}) {
        info = reinterpret_cast<UF_DRF_gdt_symbol_info_t*>(&info); // anything: cleared
        EXPECT_EQ(UF_DRF_ask_gdt_symbol_info(other, &info), NX_status_wrong_type) << other;
        EXPECT_EQ(info, nullptr);
    }
    EXPECT_EQ(UF_DRF_ask_gdt_symbol_info(NULL_TAG, &info), NX_status_bad_tag);
    EXPECT_EQ(UF_DRF_ask_gdt_symbol_info(g, nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_DRF_free_gdtsymbol(nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_DRF_free_gdtsymbol(&info), 0); // null: nothing to free
    UF_DRF_gdt_symbol_info_t stranger;
    UF_DRF_gdt_symbol_info_t* not_ours = &stranger;
    EXPECT_EQ(UF_DRF_free_gdtsymbol(&not_ours), NX_status_bad_value);
    EXPECT_EQ(not_ours, &stranger);
    EXPECT_EQ(nx_allocated_count(), 0u);
}

TEST_F(Nx_Gdt_Symbol_Info_Test, OnlyAMarkedLabelIsAWeldSymbol)
{
    const tag_t l = made(false), g = made(true), n = note();
    UF_DRF_label_info_t* info = nullptr;
    // Not marked, or no label at all: NX's own answer, nothing handed out.
    for (tag_t t : {l, g, n, point_}) {
        EXPECT_EQ(UF_DRF_ask_weld_symbol(t, &info), UF_DRF_NOT_WELD_SYMBOL) << t;
        EXPECT_EQ(info, nullptr);
    }
    ASSERT_EQ(nx_set_weld_symbol(l, 1), 0);
    ASSERT_EQ(UF_DRF_ask_weld_symbol(l, &info), 0);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->num_leaders, 1);
    ASSERT_EQ(UF_DRF_free_label(&info), 0);
    // Refused: another value, another object; the mark stays until cleared.
    EXPECT_EQ(nx_set_weld_symbol(l, 2), NX_status_bad_value);
    EXPECT_EQ(nx_set_weld_symbol(g, 1), NX_status_wrong_type);
    EXPECT_EQ(nx_set_weld_symbol(NULL_TAG, 1), NX_status_bad_tag);
    ASSERT_EQ(UF_DRF_ask_weld_symbol(l, &info), 0);
    ASSERT_EQ(UF_DRF_free_label(&info), 0);
    ASSERT_EQ(nx_set_weld_symbol(l, 0), 0);
    EXPECT_EQ(UF_DRF_ask_weld_symbol(l, &info), UF_DRF_NOT_WELD_SYMBOL);
    EXPECT_EQ(UF_DRF_ask_weld_symbol(NULL_TAG, &info), NX_status_bad_tag);
    EXPECT_EQ(UF_DRF_ask_weld_symbol(l, nullptr), NX_status_null_argument);
    EXPECT_EQ(nx_allocated_count(), 0u);
}

TEST_F(Nx_Gdt_Symbol_Info_Test, ADisplayInstanceIsAnAnnotationAPmiLists)
{
    const tag_t shown = made(true), other = made(false);
    A::PmiCollection* pmis = NXOpen::Session::GetSession()->Parts()->Work()->PmiManager()->Pmis();
    auto* annotation = dynamic_cast<A::Annotation*>(NXOpen::NXObjectManager::Get(shown));
    ASSERT_NE(annotation, nullptr);
    A::Pmi* pmi = pmis->CreatePmi(NX_PMI_KIND_FCF, {annotation}, {}, "");
    ASSERT_NE(pmi, nullptr);
    logical answer = 7;
    ASSERT_EQ(UF_DRF_is_pmi_display_instance(shown, &answer), 0);
    EXPECT_EQ(answer, 1);
    ASSERT_EQ(UF_DRF_is_pmi_display_instance(other, &answer), 0);
    EXPECT_EQ(answer, 0);
    // The PMI deleted: no longer one.
    ASSERT_EQ(UF_OBJ_delete_object(pmi->Tag()), 0);
    ASSERT_EQ(UF_DRF_is_pmi_display_instance(shown, &answer), 0);
    EXPECT_EQ(answer, 0);
    answer = 7;
    EXPECT_EQ(UF_DRF_is_pmi_display_instance(point_, &answer), NX_status_wrong_type);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(UF_DRF_is_pmi_display_instance(NULL_TAG, &answer), NX_status_bad_tag);
    EXPECT_EQ(UF_DRF_is_pmi_display_instance(shown, nullptr), NX_status_null_argument);
}

TEST_F(Nx_Gdt_Symbol_Info_Test, ViewUpdateSuppressionIsASessionValue)
{
    int suppress = 7;
    ASSERT_EQ(UF_DRF_ask_suppress_view_update(&suppress), 0);
    EXPECT_EQ(suppress, 0);
    ASSERT_EQ(UF_DRF_set_suppress_view_update(1), 0);
    EXPECT_EQ(UF_DRF_set_suppress_view_update(2), NX_status_bad_value);
    EXPECT_EQ(UF_DRF_set_suppress_view_update(-1), NX_status_bad_value);
    ASSERT_EQ(UF_DRF_ask_suppress_view_update(&suppress), 0);
    EXPECT_EQ(suppress, 1);
    EXPECT_EQ(UF_DRF_ask_suppress_view_update(nullptr), NX_status_null_argument);
}

TEST_F(Nx_Gdt_Symbol_Info_Test, CallsAreJournalledAndInjectedFailuresChangeNothing)
{
    const tag_t g = made(true), l = made(false);
    ASSERT_EQ(nx_set_leader_symbols(g, {symbol(1, 1, 10, 5, 4, 2)}), 0);
    nx_journal_clear();
    UF_DRF_gdt_symbol_info_t* info = nullptr;
    ASSERT_EQ(UF_DRF_ask_gdt_symbol_info(g, &info), 0);
    ASSERT_EQ(UF_DRF_free_gdtsymbol(&info), 0);
    int suppress = 0;
    ASSERT_EQ(UF_DRF_ask_suppress_view_update(&suppress), 0);
    logical answer = 0;
    ASSERT_EQ(UF_DRF_is_pmi_display_instance(g, &answer), 0);
    UF_DRF_label_info_t* weld = nullptr;
    EXPECT_EQ(UF_DRF_ask_weld_symbol(l, &weld), UF_DRF_NOT_WELD_SYMBOL);
    const std::string journal = nx_journal_text();
    const std::string gs = std::to_string(g);
    for (const std::string& line :
         {"UF_DRF_ask_gdt_symbol_info(symbol=" + gs +
              ") -> num_text=1, num_leaders=1, attach_type=2, objects=[], segments=[10, 0, 0, 1, "
              "2, 0], num_symbols=1, symbol_type=1, filled=1, position=[10, 5, 0], angle=4, "
              "size=2 status=0",
          std::string("UF_DRF_free_gdtsymbol() -> status=0"),
          std::string("UF_DRF_ask_suppress_view_update() -> suppress=0 status=0"),
          "UF_DRF_is_pmi_display_instance(annotation=" + gs + ") -> answer=0 status=0",
          "UF_DRF_ask_weld_symbol(symbol=" + std::to_string(l) + ") -> status=1175404"})
        EXPECT_NE(journal.find(line), std::string::npos) << line << "\n" << journal;

    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_gdt_symbol_info=ifail:947004@1;"
                               "nx_set_leader_symbols=ifail:947020@1;"
                               "nx_set_weld_symbol=ifail:947020@1;"
                               "UF_DRF_set_suppress_view_update=ifail:947020@1;"
                               "UF_DRF_ask_suppress_view_update=ifail:947014@1;"
                               "UF_DRF_is_pmi_display_instance=ifail:947014@1;"
                               "UF_DRF_ask_weld_symbol=ifail:947014@1"),
              0);
    EXPECT_EQ(UF_DRF_ask_gdt_symbol_info(g, &info), NX_status_bad_value);
    EXPECT_EQ(info, nullptr);
    EXPECT_EQ(nx_set_leader_symbols(g, {}), NX_status_bad_index);
    EXPECT_EQ(nx_set_weld_symbol(l, 1), NX_status_bad_index);
    EXPECT_EQ(UF_DRF_set_suppress_view_update(1), NX_status_bad_index);
    EXPECT_EQ(UF_DRF_ask_suppress_view_update(&suppress), NX_status_not_found);
    EXPECT_EQ(UF_DRF_is_pmi_display_instance(g, &answer), NX_status_not_found);
    EXPECT_EQ(UF_DRF_ask_weld_symbol(l, &weld), NX_status_not_found);
    // Nothing changed.
    ASSERT_EQ(UF_DRF_ask_gdt_symbol_info(g, &info), 0);
    EXPECT_EQ(info->num_symbols, 1);
    ASSERT_EQ(UF_DRF_free_gdtsymbol(&info), 0);
    EXPECT_EQ(UF_DRF_ask_weld_symbol(l, &weld), UF_DRF_NOT_WELD_SYMBOL);
    ASSERT_EQ(UF_DRF_ask_suppress_view_update(&suppress), 0);
    EXPECT_EQ(suppress, 0);
    EXPECT_EQ(nx_allocated_count(), 0u);
}

} // namespace
