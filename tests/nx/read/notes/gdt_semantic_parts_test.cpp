// The pieces of the semantic display instance reader that need no NX objects: the text entries'
// order by x, font names as the record keeps them, and a GD&T symbol's leaders with the objects
// they point at.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/notes/gdt_instance_steps.h"
#include "platform/nx/nx_uf_labels.h"

namespace {

// Sets only x, y and the font, which carries the input position. order_of reads the fonts back
// after sorting, so {{8, 0}, {3, 0}} starts as fonts 0, 1 and must end as 1, 0.
std::vector<Gdt_Text_Entry> entries_at(const std::vector<std::vector<double>>& xy)
{
    std::vector<Gdt_Text_Entry> e(xy.size());
    for (std::size_t k = 0; k < xy.size(); ++k) {
        e[k].origin[0] = xy[k][0];
        e[k].origin[1] = xy[k][1];
        e[k].font = static_cast<int>(k); // which entry it was
    }
    return e;
}

std::vector<int> order_of(const std::vector<Gdt_Text_Entry>& e)
{
    std::vector<int> k;
    for (const Gdt_Text_Entry& x : e) k.push_back(x.font);
    return k;
}

TEST(Gdt_Semantic_Parts, EntriesAreOrderedByXFirstMetKeptOnTies)
{
    struct Case {
        std::vector<std::vector<double>> xy;
        std::vector<int> order;
    } cases[] = {
        {{{8, 0}, {3, 0}}, {1, 0}},
        {{{3, 5}, {8, 1}}, {0, 1}},
        // Equal x: the one met first stays first, whatever its y.
        {{{5, 1}, {5, 9}, {2, 0}}, {2, 1, 0}},
        {{{5, 1}, {5, 9}}, {0, 1}},
        {{{9, 0}, {-1, 0}, {4, 0}, {-1, 7}}, {1, 3, 2, 0}},
        {{{1, 1}}, {0}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        std::vector<Gdt_Text_Entry> e = entries_at(c.xy);
        // Sorts in place. The last case hands over a vector with no entries, which has to come
        // back empty.
        order_gdt_text_entries(&e);
        EXPECT_EQ(order_of(e), c.order);
    }
}

TEST(Gdt_Semantic_Parts, FontNamesFitTheRecordsRoomAndKanjiIsShortened)
{
    // Longer than the record's room, so the case built from it expects DIM2_FONT_NAME_SIZE - 1
    // characters, the last place going to the terminator.
    const std::string long_name(40, 'f');
    struct Case {
        const char* asked;
        std::string kept;
    } cases[] = {
        {"blockfont", "blockfont"},
        {"kanji", "KANJ"},
        {"kanjif", "kanjif"},
        {"fifteen_letters", "fifteen_letters"},
        {"sixteen_letters_", "sixteen_letters"},
        {long_name.c_str(), std::string(DIM2_FONT_NAME_SIZE - 1, 'f')},
        {"", ""},
        {nullptr, ""},
    };
    for (const Case& c : cases) {
        GCO_Dim2_Subtext_Params p;
        // Filling the room with a non-zero byte makes a missing terminator show. The empty and
        // null names must also write one, or the x's would be read back as the name.
        std::memset(p.font_name, 'x', sizeof p.font_name);
        gdt_record_font_name(c.asked, p.font_name, DIM2_FONT_NAME_SIZE);
        // Streaming a null char pointer is not allowed, so the null case gets a printable label.
        EXPECT_EQ(std::string(p.font_name), c.kept) << (c.asked ? c.asked : "(null)");
    }
    // A room of one holds the end alone; none is not written.
    char one[1] = {'x'};
    gdt_record_font_name("blockfont", one, 1);
    EXPECT_EQ(one[0], '\0');
    // The buffer still holds the '\0' of the call before, so a letter written despite the zero
    // room would show.
    gdt_record_font_name("blockfont", one, 0);
    EXPECT_EQ(one[0], '\0');
}

// Each test gets a fresh empty record from SetUp. TearDown frees it with what hangs on it, so
// anything a test attaches must come from the store's own allocator, as in add_datum.
class Gdt_Leaders : public testing::Test {
protected:
    void SetUp() override
    {
        record_ = create_dimension2(GCO_DIM2_EMPTY);
        ASSERT_NE(record_, nullptr);
    }
    void TearDown() override { free_dimension2(&record_); }

    // A leader of the segments (start x, y, z, end x, y, z each) pointing at the objects.
    UF_DRF_label_leader_s leader(std::vector<double>* segments,
                                 std::vector<UF_DRF_label_object_s>* objects)
    {
        UF_DRF_label_leader_s l;
        // Six doubles make one segment: 12 values give 2, and an empty vector gives 0.
        l.num_segments = static_cast<int>(segments->size() / 6);
        // The leader borrows the vectors' storage, so both must outlive its use and not be resized
        // meanwhile.
        l.segments = segments->empty() ? nullptr : segments->data();
        l.num_objects = static_cast<int>(objects->size());
        l.objects = objects->empty() ? nullptr : objects->data();
        return l;
    }
    // Returns void because ASSERT_NE leaves the function with a plain return.
    void add_datum(int he_id)
    {
        auto* grown = static_cast<GCO_Dim2_Datum**>(gco_realloc(
            record_->datum, static_cast<size_t>(record_->ndatum + 1) * sizeof(GCO_Dim2_Datum*)));
        ASSERT_NE(grown, nullptr);
        // Stored at once, since the old array may be gone after the realloc. The count rises only
        // when the datum is in its slot, so a failure in between leaves the record consistent.
        record_->datum = grown;
        auto* d = static_cast<GCO_Dim2_Datum*>(gco_calloc(1, sizeof(GCO_Dim2_Datum)));
        ASSERT_NE(d, nullptr);
        *d = {he_id, 4, DATUM_FACE, 0};
        record_->datum[record_->ndatum++] = d;
    }
    std::vector<int> datum_ids() const
    {
        std::vector<int> ids;
        for (int k = 0; k < record_->ndatum; ++k) ids.push_back(record_->datum[k]->he_id);
        return ids;
    }

    GCO_Dimension2* record_ = nullptr;
};

TEST_F(Gdt_Leaders, EachSegmentIsALeaderLineInThePlanesXAndY)
{
    // Two segments sharing the point (4, 6). The z of 9 must not turn up in the lines.
    std::vector<double> segments = {1, 2, 9, 4, 6, 9, 4, 6, 9, -3, 6.5, 9};
    std::vector<UF_DRF_label_object_s> none;
    EXPECT_EQ(util_gdt_add_leaders(record_, leader(&segments, &none)), 2);
    ASSERT_EQ(record_->ngraphics, 2);
    const double ends[2][4] = {{1, 2, 4, 6}, {4, 6, -3, 6.5}};
    for (int k = 0; k < 2; ++k) {
        const GCO_Dim2_Graphics* g = record_->graphics[k];
        EXPECT_EQ(g->type, DIM2_ROLE_LEADER);
        EXPECT_EQ(g->sub_type, DIM2_GEOM_LINE);
        EXPECT_EQ(g->visible, 'y');
        EXPECT_EQ(g->line_font, 1);
        EXPECT_EQ(g->line_density, 1);
        EXPECT_EQ(g->line_width, -1.0);
        EXPECT_EQ(g->nsymbols, 0);
        const Dim2_Line& l = g->dim_graphics.dim_line;
        EXPECT_EQ(std::vector<double>({l.start.x, l.start.y, l.end.x, l.end.y}),
                  std::vector<double>(ends[k], ends[k] + 4));
    }
    // No objects: the record stays unassociated.
    EXPECT_NE(record_->associative, 'y');
    EXPECT_EQ(record_->ndatum, 0);
}

TEST_F(Gdt_Leaders, ObjectsAlreadyDatumsOrNotPositiveAddNoReference)
{
    // Face type and picture 4 differ from what a new datum gets, so overwriting this one would
    // show.
    add_datum(41);
    std::vector<double> none;
    std::vector<UF_DRF_label_object_s> objects = {
        {41, 0}, {57, 0}, {0, 0}, {static_cast<tag_t>(-8), 0}, {57, 0}, {62, 3}};
    // The result counts lines, not datums: without segments it is 0 even though 57 and 62 are
    // added. 41 is already there, 0 and -8 are not positive, and the second 57 meets the one just
    // added.
    EXPECT_EQ(util_gdt_add_leaders(record_, leader(&none, &objects)), 0);
    EXPECT_EQ(record_->associative, 'y');
    EXPECT_EQ(datum_ids(), (std::vector<int>{41, 57, 62}));
    // The one there keeps its own; the new ones are point datums at the object.
    EXPECT_EQ(record_->datum[0]->type, DATUM_FACE);
    EXPECT_EQ(record_->datum[0]->picture, 4);
    for (int k = 1; k < 3; ++k) {
        EXPECT_EQ(record_->datum[k]->type, 2);
        EXPECT_EQ(record_->datum[k]->picture, 0);
        EXPECT_EQ(record_->datum[k]->dim_point, 1);
    }
    // A second leader at the same objects adds none.
    EXPECT_EQ(util_gdt_add_leaders(record_, leader(&none, &objects)), 0);
    EXPECT_EQ(record_->ndatum, 3);
}

TEST_F(Gdt_Leaders, MemoryRunningOutKeepsWhatWasAppended)
{
    std::vector<double> segments = {0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 0};
    std::vector<UF_DRF_label_object_s> objects = {{70, 0}, {71, 0}};
    // n is the number of allocations let through before one is refused, so the failure point moves
    // one step further each round.
    for (long n = 0; n < 12; ++n) {
        GCO_Dimension2* d = create_dimension2(GCO_DIM2_EMPTY);
        ASSERT_NE(d, nullptr);
        // Armed only after the record exists, so its creation does not use up the count, and
        // switched off again before the checks and the free.
        gco_fail_allocations_after(n);
        const int added = util_gdt_add_leaders(d, leader(&segments, &objects));
        gco_fail_allocations_after(-1);
        EXPECT_TRUE(added == -1 || added == 2) << n;
        // A slot may be counted only once its object is in place, whatever step failed.
        for (int k = 0; k < d->ngraphics; ++k) EXPECT_NE(d->graphics[k], nullptr) << n;
        for (int k = 0; k < d->ndatum; ++k) EXPECT_NE(d->datum[k], nullptr) << n;
        // A result of 2 promises the datums as well: running short after both lines were appended
        // has to give -1.
        if (added == 2) {
            EXPECT_EQ(d->ndatum, 2) << n;
        }
        free_dimension2(&d);
    }
    // A null record is an error, told apart from the 0 of a leader without segments.
    EXPECT_EQ(util_gdt_add_leaders(nullptr, UF_DRF_label_leader_s{}), -1);
}

} // namespace
