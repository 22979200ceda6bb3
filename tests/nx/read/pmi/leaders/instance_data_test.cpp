// A drafting aid's record completed from its builder: the dispatch by subtype (a GD&T symbol by
// its dim_type), the class each reader needs, the lettering colour (truncated) and size (kept
// within 1e-4, the width with it), leaders read only where the record has none drawn but for a
// datum target with pmi_pcurves and a datum feature symbol whose first line has length, the
// builder destroyed on every way out, and each reader's exception lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "nx/read/pmi/leaders/instance_data.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf_datums.h"
#include "tests/nx/read/pmi/leaders/leader_fixture.h"

using leader_test::leader_at;
using reader_filter_test::has;
using reader_filter_test::occurrences;

namespace {

namespace A = NXOpen::Annotations;

constexpr int kSubtypeLabel = UF_draft_label_subtype;
constexpr int kSubtypeTarget = UF_draft_id_symbol_subtype;
constexpr int kSubtypeGdt = UF_draft_gdt_subtype;
constexpr int kSubtypeCustom = UF_draft_user_defined_subtype;
// (0.5, 1, 0): 127 x 65536 + 255 x 256.
constexpr int kColour = 8388352;

// The annotations the readers are tried on.
enum class Aid { LABEL, TARGET, FCF, DATUM, CUSTOM, PLAIN_SYMBOL };

class Instance_Data : public leader_test::Leader_Test {
protected:
    // An annotation of the kind with a bag of the leaders, text size 5 and colour (0.5, 1, 0).
    tag_t aid(Aid kind, const std::vector<Nx_Leader_Bag>& leaders = {leader_at(0, 0)},
              std::vector<std::array<double, 6>> lines = {})
    {
        static constexpr struct {
            Aid kind;
            int subtype;
            int bag;
            int pmi;
        } table[] = {
            {Aid::LABEL, kSubtypeLabel, NX_BUILDER_BAG_NOTE, -1},
            {Aid::TARGET, kSubtypeTarget, NX_BUILDER_BAG_DATUM_TARGET, -1},
            {Aid::FCF, kSubtypeGdt, NX_BUILDER_BAG_FCF, NX_PMI_KIND_FCF},
            {Aid::DATUM, kSubtypeGdt, NX_BUILDER_BAG_DATUM, NX_PMI_KIND_DATUM},
            {Aid::CUSTOM, kSubtypeCustom, NX_BUILDER_BAG_CUSTOM_SYMBOL, -1},
            {Aid::PLAIN_SYMBOL, kSubtypeTarget, NX_BUILDER_BAG_NOTE, -1},
        };
        for (const auto& row : table) {
            if (row.kind != kind) continue;
            tag_t t = NULL_TAG;
            EXPECT_EQ(nx_create_pmi_object(UF_drafting_entity_type, row.subtype, &t), 0);
            if (row.pmi >= 0) {
                auto* a = dynamic_cast<A::Annotation*>(NXOpen::NXObjectManager::Get(t));
                NXOpen::Session::GetSession()->Parts()->Work()->PmiManager()->Pmis()->CreatePmi(
                    row.pmi, {a}, {}, "");
            }
            Nx_Builder_Bag bag;
            bag.kind = row.bag;
            bag.text_colour[0] = 0.5, bag.text_colour[1] = 1.0;
            bag.text_size = 5;
            bag.id_symbol_size = 4;
            bag.leaders = leaders;
            bag.line_components = std::move(lines);
            EXPECT_EQ(nx_set_builder_bag(t, bag), 0);
            return t;
        }
        return NULL_TAG;
    }
    int subtype_of(tag_t t)
    {
        int type = 0, subtype = 0;
        EXPECT_EQ(UF_OBJ_ask_type_and_subtype(t, &type, &subtype), 0);
        return subtype;
    }
    // The entry on the slot (its he_id the aid's tag, as the readers store it): its answer, what
    // it wrote in *log.
    int complete(tag_t t, int subtype, std::string* log = nullptr)
    {
        model_.slot(id_).he_id = static_cast<int>(t);
        int cur = id_, answer = -2;
        const std::string written = messages(
            [&] { answer = get_draft_aid_instance_data(t, subtype, id_, model_.slots(), &cur); });
        if (log != nullptr) *log = written;
        EXPECT_EQ(cur, id_);
        return answer;
    }
    const GCO_Dim2_Subtext_Params& params(int text = 0, int sub = 0)
    {
        return record()->text[text]->stxt[sub]->params;
    }
    void add_drawn_leader()
    {
        quillon_test::add_graphics(record(), quillon_test::line_of(0, 0, 1, 1, DIM2_ROLE_LEADER));
    }
};

TEST_F(Instance_Data, EachSubtypeGoesToItsReader)
{
    struct Case {
        Aid kind;
        int dim_type;
        int answer;
        bool lettered;
        int leaders; // leader graphics added
    } cases[] = {
        {Aid::LABEL, DIM2_TEXT, 0, true, 1},
        {Aid::TARGET, DIM2_DATUM_TARGET, 0, true, 2}, // its stub: a quarter of the symbol size
        {Aid::FCF, DIM2_GDT, 0, true, 1},
        {Aid::DATUM, DIM2_DATUM_FEATURE, 0, true, 1},
        {Aid::CUSTOM, DIM2_TEXT, 0, false, 1}, // no lettering for a custom symbol
        // A GD&T symbol whose record is neither a frame nor a datum feature: untouched, 0.
        {Aid::FCF, DIM2_TEXT, 0, false, 0},
        {Aid::DATUM, DIM2_DATUM_TARGET, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " dim_type " << c.dim_type);
        fresh_record(c.dim_type);
        const tag_t t = aid(c.kind);
        nx_journal_clear();
        std::string log;
        EXPECT_EQ(complete(t, subtype_of(t), &log), c.answer);
        EXPECT_EQ(params().colour, c.lettered ? kColour : 0);
        EXPECT_DOUBLE_EQ(params().height, c.lettered ? 5 : leader_test::TEXT_HEIGHT);
        EXPECT_EQ(graphics(), c.leaders);
        if (c.leaders == 0) {
            EXPECT_FALSE(has(nx_journal_text(), "Builder")) << "no builder made";
        }
    }
}

TEST_F(Instance_Data, AnotherSubtypeIsNotSupported)
{
    const tag_t t = aid(Aid::LABEL);
    for (int subtype : {5, 0, 1, 11, -1}) {
        std::string log;
        EXPECT_EQ(complete(t, subtype, &log), -1);
        EXPECT_TRUE(has(log, "INFO : draft aid subtype " + std::to_string(subtype) +
                                 ", not supported in get_draft_aid_instance_data\n"))
            << log;
        EXPECT_EQ(params().colour, 0);
        EXPECT_EQ(graphics(), 0);
    }
}

// A reader leaves an object of another class as it is.
TEST_F(Instance_Data, AnObjectOfAnotherClassIsLeftAlone)
{
    struct Case {
        Aid kind;
        int subtype;
        int dim_type;
    } cases[] = {
        {Aid::PLAIN_SYMBOL, kSubtypeTarget, DIM2_DATUM_TARGET}, // an ID symbol, no datum target
        {Aid::LABEL, kSubtypeCustom, DIM2_TEXT},
        {Aid::DATUM, kSubtypeGdt, DIM2_GDT}, // a datum read as a frame
        {Aid::FCF, kSubtypeGdt, DIM2_DATUM_FEATURE},
        {Aid::FCF, kSubtypeLabel, DIM2_TEXT}, // a frame is no simple drafting aid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " as " << c.subtype);
        fresh_record(c.dim_type);
        EXPECT_EQ(complete(aid(c.kind), c.subtype), 0);
        EXPECT_EQ(params().colour, 0);
        EXPECT_DOUBLE_EQ(params().height, leader_test::TEXT_HEIGHT);
        EXPECT_EQ(graphics(), 0);
    }
    EXPECT_EQ(complete(NULL_TAG, kSubtypeLabel), 0);
}

// Colour components are truncated: 0.5 gives 127, 1 gives 255.
TEST_F(Instance_Data, TheLetteringColourIsTruncated)
{
    struct Case {
        double r, g, b;
        int zid;
    } cases[] = {
        {0.5, 1.0, 0.0, kColour},
        {1.0, 1.0, 1.0, 16777215},
        {0.999, 0.004, 0.5, 254 * 65536 + 1 * 256 + 127},
        {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        fresh_record();
        const tag_t t = aid(Aid::LABEL);
        Nx_Builder_Bag bag;
        ASSERT_EQ(nx_ask_builder_bag(t, &bag), 0);
        bag.text_colour[0] = c.r, bag.text_colour[1] = c.g, bag.text_colour[2] = c.b;
        ASSERT_EQ(nx_set_builder_bag(t, bag), 0);
        std::string log;
        complete(t, kSubtypeLabel, &log);
        EXPECT_EQ(params().colour, c.zid);
        char trace[160];
        std::snprintf(trace, sizeof trace, "INFO : RGB text colour (%f %f %f), gco_colour = %d)\n",
                      c.r, c.g, c.b, c.zid);
        EXPECT_TRUE(has(log, trace)) << log;
    }
}

// Every sub-text of every text takes the colour; a height more than 1e-4 from the lettering
// size takes it, and the width with it; only the first sub-text's change is traced.
TEST_F(Instance_Data, TheLetteringSizeAndColourReachEverySubtext)
{
    Gco_char_block2* first = record()->text[0];
    record()->text[0]->stxt[0]->params.height = 3;
    GCO_Dim2_Subtext* kept = quillon_test::add_subtext(first, {'B'});
    kept->params.height = 5.00005;
    kept->params.width = 1.1;
    Gco_char_block2* second = quillon_test::add_block(record(), 0, 0, 2);
    quillon_test::add_subtext(second, {'C'})->params.height = 2;
    std::string log;
    EXPECT_EQ(complete(aid(Aid::LABEL), kSubtypeLabel, &log), 0);
    EXPECT_DOUBLE_EQ(params(0, 0).height, 5);
    EXPECT_DOUBLE_EQ(params(0, 0).width, 5);
    EXPECT_DOUBLE_EQ(params(0, 1).height, 5.00005);
    EXPECT_DOUBLE_EQ(params(0, 1).width, 1.1);
    EXPECT_DOUBLE_EQ(params(1, 0).height, 5);
    EXPECT_DOUBLE_EQ(params(1, 0).width, 5);
    for (auto [t, s] : {std::pair{0, 0}, {0, 1}, {1, 0}}) EXPECT_EQ(params(t, s).colour, kColour);
    EXPECT_EQ(occurrences(log, "INFO : adjusting text height"), 1) << log;
    EXPECT_TRUE(has(log, "INFO : adjusting text height from 3.000000 to 5.000000\n")) << log;

    // The first sub-text within 1e-4: kept and not traced, though the next one changes.
    fresh_record();
    record()->text[0]->stxt[0]->params.height = 4.99991;
    quillon_test::add_subtext(record()->text[0], {'B'})->params.height = 1;
    complete(aid(Aid::LABEL), kSubtypeLabel, &log);
    EXPECT_DOUBLE_EQ(params(0, 0).height, 4.99991);
    EXPECT_DOUBLE_EQ(params(0, 1).height, 5);
    EXPECT_EQ(params(0, 0).colour, kColour);
    EXPECT_FALSE(has(log, "adjusting text height")) << log;
}

// Without a text, or a sub-text in the first text, nothing takes the lettering; the colour is
// traced all the same.
TEST_F(Instance_Data, NoSubtextInTheFirstTextTakesNoLettering)
{
    GCO_Data& slot = model_.slot(id_);
    free_dimension2(reinterpret_cast<GCO_Dimension2**>(&slot.entity));
    slot.entity = create_dimension2(0);
    record()->dim_type = DIM2_GDT;
    std::string log;
    EXPECT_EQ(complete(aid(Aid::FCF, {}), kSubtypeGdt, &log), 0);
    EXPECT_TRUE(has(log, "INFO : RGB text colour (0.500000 1.000000 0.000000), gco_colour = "
                         "8388352)\n"))
        << log;

    quillon_test::add_block(record(), 0, 0, 0);
    Gco_char_block2* second = quillon_test::add_block(record(), 0, 0, 0);
    quillon_test::add_subtext(second, {'C'})->params.height = 2;
    EXPECT_EQ(complete(aid(Aid::FCF, {}), kSubtypeGdt), 0);
    EXPECT_DOUBLE_EQ(params(1, 0).height, 2);
    EXPECT_EQ(params(1, 0).colour, 0);
}

// Leaders already drawn are not drawn again, but for a datum target while pmi_pcurves is on and
// a datum feature symbol whose first line component has length (its first of three lines then
// the datum feature line after the leader).
TEST_F(Instance_Data, LeadersAlreadyDrawnAreNotDrawnTwice)
{
    using Lines = std::vector<std::array<double, 6>>;
    const Lines long_first = {{0, 0, 2, 0, 9, 2}, {0, 0, 2, 1, 1, 2}, {1, 1, 2, 2, 2, 2}};
    const Lines short_first = {{3, 3, 2, 3, 3, 2}, {0, 0, 2, 1, 1, 2}, {1, 1, 2, 2, 2, 2}};
    struct Case {
        Aid kind;
        int dim_type;
        int pcurves;
        Lines lines;
        int added;
    } cases[] = {
        {Aid::LABEL, DIM2_TEXT, 1, {}, 0},
        {Aid::FCF, DIM2_GDT, 0, {}, 0},
        {Aid::CUSTOM, DIM2_TEXT, 0, {}, 0},
        {Aid::TARGET, DIM2_DATUM_TARGET, 0, {}, 0},
        {Aid::TARGET, DIM2_DATUM_TARGET, 1, {}, 2}, // the leader and its stub
        {Aid::DATUM, DIM2_DATUM_FEATURE, 0, {}, 0},
        {Aid::DATUM, DIM2_DATUM_FEATURE, 0, short_first, 0},
        {Aid::DATUM, DIM2_DATUM_FEATURE, 0, long_first, 2}, // the leader, the datum line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " pcurves " << c.pcurves
                                        << " lines " << c.lines.size());
        fresh_record(c.dim_type);
        add_drawn_leader();
        addin_options.view.pmi_pcurves = c.pcurves;
        const tag_t t = aid(c.kind, {leader_at(0, 0)}, c.lines);
        std::string log;
        EXPECT_EQ(complete(t, subtype_of(t), &log), 0);
        ASSERT_EQ(graphics(), 1 + c.added);
        EXPECT_EQ(has(log, "INFO : leader info already created\n"), c.added == 0) << log;
        if (c.kind == Aid::DATUM && c.added == 2) {
            EXPECT_EQ(graphic(2).type, DIM2_ROLE_EXTENSION);
            EXPECT_DOUBLE_EQ(graphic(2).dim_graphics.dim_line.end.x, 0);
            EXPECT_DOUBLE_EQ(graphic(2).dim_graphics.dim_line.end.y, 9);
        }
    }
}

// Every leader of the builder is read, in order; a datum feature symbol's datum line follows each.
TEST_F(Instance_Data, EveryLeaderIsReadInOrder)
{
    fresh_record(DIM2_DATUM_FEATURE);
    const tag_t t = aid(Aid::DATUM, {leader_at(-10, 0), leader_at(-20, 0)},
                        {{0, 0, 2, 2, 0, 2}, {0, 0, 2, 1, 1, 2}, {1, 1, 2, 2, 2, 2}});
    EXPECT_EQ(complete(t, kSubtypeGdt), 0);
    ASSERT_EQ(graphics(), 4);
    EXPECT_DOUBLE_EQ(line(0).start.x, -10);
    EXPECT_EQ(graphic(1).type, DIM2_ROLE_EXTENSION);
    EXPECT_DOUBLE_EQ(line(2).start.x, -20);
    EXPECT_EQ(graphic(3).type, DIM2_ROLE_EXTENSION);

    // A datum target's leaders through the datum target reader: the stub grows by a quarter of
    // the ID symbol size (4).
    fresh_record(DIM2_DATUM_TARGET);
    std::string log;
    const tag_t target = aid(Aid::TARGET, {leader_at(-10, 0, 2)});
    EXPECT_EQ(complete(target, kSubtypeTarget, &log), 0);
    EXPECT_TRUE(has(log, "INFO : in get_pmi_datum_target_leader_data()\n")) << log;
    ASSERT_EQ(graphics(), 2);
    EXPECT_DOUBLE_EQ(line(1).end.x - line(1).start.x, 3);

    // An empty leader list adds nothing.
    fresh_record();
    EXPECT_EQ(complete(aid(Aid::LABEL, {}), kSubtypeLabel), 0);
    EXPECT_EQ(graphics(), 0);
    EXPECT_EQ(params().colour, kColour);
}

// The builder is destroyed whichever way the reader leaves.
TEST_F(Instance_Data, TheBuilderIsAlwaysDestroyed)
{
    struct Case {
        Aid kind;
        int dim_type;
        const char* fault;
        bool drawn;
        bool leaders = true;
    } cases[] = {
        {Aid::LABEL, DIM2_TEXT, nullptr, false},
        {Aid::LABEL, DIM2_TEXT, nullptr, false, false},
        {Aid::LABEL, DIM2_TEXT, nullptr, true},
        {Aid::CUSTOM, DIM2_TEXT, nullptr, false},
        {Aid::DATUM, DIM2_DATUM_FEATURE,
         "NXOpen::Annotations::LineComponent::StartPoint="
         "text:947004/no line@1",
         false},
        {Aid::TARGET, DIM2_DATUM_TARGET,
         "NXOpen::Annotations::PmiDatumTargetBuilder::DrawX="
         "text:odd@1",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        fresh_record(c.dim_type);
        if (c.drawn) add_drawn_leader();
        const tag_t t =
            aid(c.kind, c.leaders ? std::vector{leader_at(0, 0)} : std::vector<Nx_Leader_Bag>{},
                {{0, 0, 2, 1, 0, 2}});
        if (c.fault != nullptr) {
            ASSERT_EQ(nx_inject_faults(c.fault), 0);
        }
        nx_journal_clear();
        const std::string out = quillon_test::stdout_of([&] { complete(t, subtype_of(t)); });
        EXPECT_EQ(occurrences(out, "Exception"), c.fault != nullptr ? 1 : 0) << out;
        EXPECT_EQ(occurrences(nx_journal_text(), "NXOpen::Builder::Destroy"), 1)
            << nx_journal_text();
        ASSERT_EQ(nx_inject_faults(""), 0);
    }
}

// Each reader's lines for an NX exception (the tag, its message and code) and for another (the
// tag, no line end); what it set before stays: the lettering, and the first leader's graphics.
TEST_F(Instance_Data, EachReaderWritesItsExceptionLines)
{
    struct Case {
        Aid kind;
        int dim_type;
        const char* nx_text;
        const char* other_text;
    } cases[] = {
        {Aid::LABEL, DIM2_TEXT, "ERROR : Exception thown in 'get_pmi_label_data' for tag ",
         "ERROR : Unknown Exception thown for Label PMI Tag "},
        {Aid::FCF, DIM2_GDT, "ERROR : Exception thrown in 'get_pmi_fcf_data' for tag ",
         "ERROR : Unknown Exception thrown for FCF PMI Tag "},
        {Aid::DATUM, DIM2_DATUM_FEATURE, "ERROR : Exception thown in 'get_pmi_datum_data' for tag ",
         "ERROR : Unknown Exception thown for PMI Tag "},
        {Aid::TARGET, DIM2_DATUM_TARGET,
         "ERROR : Exception thown in 'get_pmi_symbol_data' for tag ",
         "ERROR : Unknown Exception thown for Symbol Data PMI Tag "},
        {Aid::CUSTOM, DIM2_TEXT, "ERROR : Exception thown in 'get_pmi_user_defined_data' for tag ",
         "ERROR : Unknown Exception thown for User Defined Data PMI Tag "},
    };
    for (const Case& c : cases) {
        for (bool nx : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.nx_text << nx);
            fresh_record(c.dim_type);
            const tag_t t = aid(c.kind, {leader_at(0, 0), leader_at(-5, 0)});
            ASSERT_EQ(nx_inject_faults(nx ? "NXOpen::Annotations::LeaderDataList::FindItem="
                                            "text:947004/no leader@2"
                                          : "NXOpen::Annotations::LeaderDataList::FindItem="
                                            "text:no leader@2"),
                      0);
            int answer = -2;
            const std::string out =
                quillon_test::stdout_of([&] { answer = complete(t, subtype_of(t)); });
            EXPECT_EQ(answer, 0);
            const std::string tag = std::to_string(t);
            EXPECT_EQ(out,
                      nx ? std::string(c.nx_text) + tag + " Message : no leader Code : 947004\n"
                         : std::string(c.other_text) + tag);
            EXPECT_EQ(graphics(), c.kind == Aid::TARGET ? 2 : 1) << "the first leader kept";
            EXPECT_EQ(params().colour, c.kind == Aid::CUSTOM ? 0 : kColour);
            ASSERT_EQ(nx_inject_faults(""), 0);
        }
    }
}

TEST_F(Instance_Data, ASlotWithoutARecordIsRefused)
{
    GCO_Data& slot = model_.slot(id_);
    free_dimension2(reinterpret_cast<GCO_Dimension2**>(&slot.entity));
    const tag_t t = aid(Aid::LABEL);
    for (int subtype : {kSubtypeLabel, kSubtypeTarget, kSubtypeGdt, kSubtypeCustom}) {
        std::string log;
        EXPECT_EQ(complete(t, subtype, &log), -1);
        EXPECT_TRUE(has(log, "- no dimension2 in slot " + std::to_string(id_) + "\n")) << log;
    }
    int cur = 0;
    EXPECT_EQ(get_pmi_label_data(t, 0, nullptr, &cur), -1);
}

} // namespace
