// What the GD&T writers read of an annotation where the file may mislead them: the tolerance
// compartment of a frame whose symbol stands alone on its line, and ids that name no slot.
#include "store_ops/operations/gdt_queries.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gco/drafting/gdt_codes.h"
#include "gco/store/records.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/drafting_fixtures.h"

using namespace quillon_test;

namespace {

constexpr int kPosition = 160; // the symbol character of the position characteristic
constexpr int kMaximum = 167;
constexpr int kRegardless = 168;
constexpr int kLeast = 169;

std::vector<int> taken(int* list, int count)
{
    std::vector<int> v(list, list + count);
    std::free(list);
    return v;
}

TEST(GdtFrameTolerance, TheCompartmentReadDependsOnWhatTheLineHolds)
{
    using Line = std::vector<std::vector<int32_t>>;
    struct Case {
        const char* what;
        std::vector<Line> lines;
        int line;
        int zone;
    } cases[] = {
        {"split frame: its tolerance compartment",
         {{{kPosition}, {'0', '.', '1', kMaximum}, {'A', kLeast}}, {{kRegardless}}},
         1,
         GDT_ZONE_167},
        {"the symbol alone: the next line's first sub-text",
         {{{kPosition}}, {{'0', '.', '1', kLeast}, {'A', kMaximum}}},
         1,
         GDT_ZONE_169},
        // Read as the next line before: the modifier of another frame.
        {"an unsplit frame: the line itself",
         {{{kPosition, '0', '.', '1', kMaximum}}, {{kRegardless}}},
         1,
         GDT_ZONE_167},
        {"the symbol alone on the last line", {{{'x'}}, {{kPosition}}}, 2, GDT_ZONE_NONE},
        {"no zone character", {{{kPosition}, {'0', '.', '1'}}}, 1, GDT_ZONE_NONE},
    };
    for (const Case& c : cases) {
        Model m;
        GCO_Dimension2* d = create_dimension2(0);
        d->dim_type = DIM2_GDT;
        d->nvals = 1;
        d->value = double_array({0.1});
        for (const Line& l : c.lines) {
            Gco_char_block2* b = add_block(d, 0, 0, 0);
            for (const auto& chars : l) {
                GCO_Dim2_Subtext* s = add_subtext(b, {});
                std::free(s->string->gco_chars);
                s->string->gco_chars = zeroed_array<int32_t>(chars.size() + 1);
                std::copy(chars.begin(), chars.end(), s->string->gco_chars);
                s->string->nchars = static_cast<int32_t>(chars.size());
                s->nline = 1; // every sub-text on the first line of its block
            }
        }
        const int id = m.add(GCO_DIMENSION2, d);
        double value = 0;
        int zone = 0;
        EXPECT_EQ(get_frame_tolerance(m.slots(), id, 1, c.line, &value, &zone), 0) << c.what;
        EXPECT_EQ(value, 0.1) << c.what;
        EXPECT_EQ(zone, c.zone) << c.what;
    }
}

void relate(Model* m, int id, std::vector<std::pair<int, int>> code_value)
{
    std::vector<GCO_Relation> entries;
    for (auto [code, value] : code_value) entries.push_back({'k', code, value});
    m->slot(id).relations =
        create_relations(GCO_RELATIONS_COPY, static_cast<int>(entries.size()), entries.data());
}

void add_face_datum(GCO_Dimension2* d, int he_id)
{
    auto* t = zeroed_array<GCO_Dim2_Datum>();
    *t = {he_id, 0, DATUM_FACE, 0};
    d->datum = static_cast<GCO_Dim2_Datum**>(
        std::realloc(d->datum, sizeof(GCO_Dim2_Datum*) * (d->ndatum + 1)));
    d->datum[d->ndatum++] = t;
}

TEST(GdtRelatedIds, IdsOutsideTheBlockAreReportedAndLeftOut)
{
    Model m;
    m.add(GCO_POINT, create_point(-1));
    const int face = m.add(GCO_FACE, create_face(-1));
    const int target = m.add(GCO_DIMENSION2, create_dimension2(0));
    const int a = m.add(GCO_DIMENSION2, create_dimension2(0));
    relate(&m, a,
           {{REL_APPLIES_TO, 500},
            {REL_APPLIES_TO, face},
            {REL_APPLIES_TO, -7},
            {REL_DATUM_TARGET, 9000},
            {REL_DATUM_TARGET, target}});
    int* list = nullptr;
    int count = -1, flag = -1;
    Progress_Capture progress;
    std::string out = progress.written(
        [&] { EXPECT_EQ(get_tolerance_feature_ids(&m.block, a, &list, &count, &flag), 0); });
    EXPECT_EQ(taken(list, count), std::vector<int>({face}));
    EXPECT_NE(out.find("Error - gco id 500 related to gco id 3 is outside the model\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("gco id -7 related"), std::string::npos) << out;
    out = progress.written([&] { EXPECT_EQ(get_datum_target_ids(&m.block, a, &list, &count), 0); });
    EXPECT_EQ(taken(list, count), std::vector<int>({target}));
    EXPECT_NE(out.find("gco id 9000 related"), std::string::npos) << out;

    // Only faces outside the block: none found, so the face datums are read; one outside the
    // block is left out of the list but stays a datum.
    GCO_Dimension2* d = create_dimension2(0);
    add_face_datum(d, 800);
    add_face_datum(d, face);
    const int b = m.add(GCO_DIMENSION2, d);
    relate(&m, b, {{REL_APPLIES_TO, 600}});
    EXPECT_EQ(get_tolerance_feature_ids(&m.block, b, &list, &count, &flag), 0);
    EXPECT_EQ(taken(list, count), std::vector<int>({face}));
    EXPECT_EQ(d->ndatum, 2);
    // Nothing inside the block at all: an empty list.
    d->datum[1]->he_id = 801;
    EXPECT_EQ(get_tolerance_feature_ids(&m.block, b, &list, &count, &flag), 0);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(count, 0);
}

} // namespace
