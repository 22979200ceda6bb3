// A dimension2's datums after the part's read: each NX tag becomes the gco id of the first slot
// read from that object (a component datum by |tg_id| too), the dimension2 gets the AT-TYPE text
// of its kind; a datum with no such slot is removed, warned of only when PMI are read and no slot
// of an unsupported kind was met; an unsupported kind is logged and the search goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/drafting/gdt_codes.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/relations.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/pmi/datum_attributes.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

using quillon_test::Model;
using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

constexpr int kPmiTag = 900;

struct Row {
    int code;
    char flag;
    std::string text;
};

class Datum_Attributes : public Reader_Filter_Test {
protected:
    // A dimension2 slot of NX tag kPmiTag with datums of these (tag, type) pairs.
    int dimension(const std::vector<std::pair<int, int>>& datums, int he_id = kPmiTag)
    {
        GCO_Dimension2* d = create_dimension2(0);
        EXPECT_NE(d, nullptr);
        d->ndatum = static_cast<int>(datums.size());
        d->datum = static_cast<GCO_Dim2_Datum**>(gco_calloc(datums.size(), sizeof(void*)));
        for (size_t k = 0; k < datums.size(); ++k) {
            d->datum[k] = static_cast<GCO_Dim2_Datum*>(gco_calloc(1, sizeof(GCO_Dim2_Datum)));
            *d->datum[k] = GCO_Dim2_Datum{datums[k].first, 0, datums[k].second, 0};
        }
        return m_.add(GCO_DIMENSION2, d, GCO_REALM_MODEL, 0, he_id);
    }
    // A slot of the type read from NX tag he_id; no record (the routine reads none).
    int entity(int type, int he_id, int tg_id = 0)
    {
        const int id = m_.add(type, nullptr, GCO_REALM_MODEL, 0, he_id);
        m_.slot(id).tg_id = tg_id;
        return id;
    }
    GCO_Dimension2& dim(int id) { return *m_.record<GCO_Dimension2>(id); }
    std::vector<int> datum_ids(int id)
    {
        std::vector<int> ids;
        for (int k = 0; k < dim(id).ndatum; ++k) ids.push_back(dim(id).datum[k]->he_id);
        return ids;
    }
    std::vector<Row> rows(int id)
    {
        std::vector<Row> out;
        const GCO_Attributes* a = m_.slot(id).attributes;
        for (int r = 0; a != nullptr && r < a->count; ++r) {
            const GCO_Attribute& row = a->rows[r];
            EXPECT_STREQ(row.name, "AT-TYPE");
            EXPECT_EQ(row.value_type, 't');
            EXPECT_EQ(row.nvalues, 1);
            out.push_back({row.code, row.unknown, row.values[0].t});
        }
        return out;
    }
    std::string run(int first = 0, int end = -1)
    {
        return messages([&] {
            EXPECT_EQ(
                add_pmi_datum_attributes(m_.slots(), first, end < 0 ? m_.block.num_ents : end), 0);
        });
    }

    Model m_;
};

TEST_F(Datum_Attributes, AFaceDatumBecomesItsGcoIdWithItsKindAsAnAtTypeText)
{
    const int d = dimension({{501, DATUM_POINT}});
    entity(GCO_FACE, 777);
    const int face = entity(GCO_FACE, 501);
    const std::string log = run();
    EXPECT_EQ(datum_ids(d), std::vector<int>{face});
    ASSERT_EQ(rows(d).size(), 1u);
    EXPECT_EQ(rows(d)[0].code, 8884);
    EXPECT_EQ(rows(d)[0].flag, 'k');
    EXPECT_EQ(rows(d)[0].text, "FACE,501");
    EXPECT_TRUE(has(log, "DEBG : Begin add_pmi_datum_attributes\n")) << log;
    EXPECT_TRUE(has(log, "INFO : Adding AT-TYPE attr 'FACE,501' to gco id 0\n")) << log;
    EXPECT_TRUE(has(log, "DEBG : End add_pmi_datum_attributes [0]\n")) << log;
}

TEST_F(Datum_Attributes, EachKindOfEntityHasItsText)
{
    const struct {
        int type;
        const char* text;
    } cases[] = {
        {GCO_POINT, "VERTEX,41"}, {GCO_CONIC, "EDGE,41"},
        {GCO_STRING, "EDGE,41"},  {GCO_EDGE, "EDGE,41"},
        {GCO_FACE, "FACE,41"},    {GCO_BREP, "BREPSOL,41"},
        {GCO_DITTO, "DITTO,41"},  {GCO_DIMENSION2, "DIMENSION2,41"},
    };
    for (const auto& c : cases) {
        Model fresh;
        std::swap(m_.block, fresh.block);
        const int d = dimension({{41, DATUM_UNKNOWN}});
        const int e = entity(c.type, 41);
        run();
        ASSERT_EQ(rows(d).size(), 1u) << c.text;
        EXPECT_EQ(rows(d)[0].text, c.text);
        EXPECT_EQ(datum_ids(d), std::vector<int>{e}) << c.text;
    }
}

TEST_F(Datum_Attributes, AnUnsupportedKindIsLoggedAndTheSearchGoesOn)
{
    const int d = dimension({{41, DATUM_UNKNOWN}});
    const int text = entity(GCO_TEXT, 41);
    const int face = entity(GCO_FACE, 41);
    addin_options.view.read_pmi = PMI_READ_SEMANTIC;
    const std::string log = run();
    EXPECT_TRUE(has(log, "Unsupported type (4) for dim2 datum he_id 41 (gco id " +
                             std::to_string(d) + ")\n"))
        << log;
    EXPECT_EQ(datum_ids(d), std::vector<int>{face});
    EXPECT_EQ(rows(d)[0].text, "FACE,41");
    EXPECT_NE(text, face);
}

TEST_F(Datum_Attributes, ADatumOfNothingReadIsRemovedAndTheOthersMoveDown)
{
    const tag_t p = point(1, 2, 3);
    const int d = dimension({{51, DATUM_UNKNOWN}, {static_cast<int>(p), DATUM_POINT}, {52, 0}});
    const int a = entity(GCO_EDGE, 51);
    const int b = entity(GCO_FACE, 52);
    const std::string quiet = run();
    EXPECT_EQ(datum_ids(d), (std::vector<int>{a, b}));
    EXPECT_EQ(dim(d).ndatum, 2);
    EXPECT_FALSE(has(quiet, "Warning - No ZID")) << quiet;
    ASSERT_EQ(rows(d).size(), 2u);
    EXPECT_EQ(rows(d)[1].text, "FACE,52");
}

// A datum target's datums name the gco ids of its own point entities: the pass leaves them (and
// the datum feature's references to the target) as they are, while another record's NX tag
// datum in the same pass is still converted.
TEST_F(Datum_Attributes, DatumTargetsKeepTheirPointsAndTheDatumItsTargets)
{
    const int target = dimension({{-1, DATUM_POINT}}, 61);
    const int point = entity(GCO_POINT, -2);
    dim(target).dim_type = DIM2_DATUM_TARGET;
    dim(target).datum[0]->he_id = point;
    const int datum = dimension({}, 62);
    dim(datum).dim_type = DIM2_DATUM_FEATURE;
    m_.slot(datum).relations =
        create_relations(GCO_RELATIONS_TRIPLES, 1, REL_DATUM_TARGET, ATTR_KNOWN, target);
    const int other = dimension({{71, DATUM_UNKNOWN}});
    const int face = entity(GCO_FACE, 71);
    run();
    EXPECT_EQ(datum_ids(target), std::vector<int>{point});
    EXPECT_TRUE(rows(target).empty());
    EXPECT_EQ(datum_ids(other), std::vector<int>{face});
    ASSERT_NE(m_.slot(datum).relations, nullptr);
    ASSERT_EQ(m_.slot(datum).relations->count, 1);
    EXPECT_EQ(m_.slot(datum).relations->entries[0].code, REL_DATUM_TARGET);
    EXPECT_EQ(m_.slot(datum).relations->entries[0].value, target);
}

TEST_F(Datum_Attributes, WithPmiReadAnUnmatchedDatumIsWarnedOfUnlessAnUnsupportedKindWasMet)
{
    const tag_t p = point(1, 2, 3);
    const int pt = static_cast<int>(p);
    const int d = dimension({{pt, DATUM_POINT}, {99999, DATUM_UNKNOWN}, {61, DATUM_UNKNOWN}});
    entity(GCO_TEXT, 61);
    addin_options.view.read_pmi = PMI_READ_RENDERED;
    const std::string log = run();
    EXPECT_EQ(dim(d).ndatum, 0);
    EXPECT_TRUE(has(log, "Warning - No ZID associativity found for datum id (NX tag " +
                             std::to_string(pt) + ", type [2, 0]) for PMI 900\n"))
        << log;
    EXPECT_TRUE(has(log, "Warning - No ZID associativity found for datum id (NX tag 99999) for "
                         "PMI 900\n"))
        << log;
    EXPECT_FALSE(has(log, "(NX tag 61)") || has(log, "(NX tag 61,")) << log;
    EXPECT_TRUE(rows(d).empty());
}

TEST_F(Datum_Attributes, ARowThatCannotBeAddedIsAFailureAndTheDatumStillConverted)
{
    const int d = dimension({{41, DATUM_UNKNOWN}});
    const int face = entity(GCO_FACE, 41);
    gco_fail_allocations_after(0);
    std::string log;
    log = messages(
        [&] { EXPECT_EQ(add_pmi_datum_attributes(m_.slots(), 0, m_.block.num_ents), -1); });
    gco_fail_allocations_after(-1);
    EXPECT_EQ(datum_ids(d), std::vector<int>{face});
    EXPECT_TRUE(has(log, "ERROR : unable to add AT-TYPE attr to gco id 0\n")) << log;
    EXPECT_TRUE(has(log, "DEBG : End add_pmi_datum_attributes [-1]\n")) << log;
}

TEST_F(Datum_Attributes, AComponentDatumMatchesByTgIdInAbsoluteValue)
{
    // Datum tag 70: the component's slot has he_id 300 but tg_id -70; a plain datum of the same
    // tag does not look at tg_id.
    const int d = dimension({{70, DATUM_COMPONENT}, {70, DATUM_UNKNOWN}});
    const int ditto = entity(GCO_DITTO, 300, -70);
    const std::string log = run();
    EXPECT_EQ(datum_ids(d), std::vector<int>{ditto});
    ASSERT_EQ(rows(d).size(), 1u);
    EXPECT_EQ(rows(d)[0].text, "DITTO,300");
}

TEST_F(Datum_Attributes, TheFirstMatchInSlotOrderWinsOverBothKeys)
{
    // A component datum: the tg_id slot comes before the he_id slot, and one slot matches both.
    const int d1 = dimension({{80, DATUM_COMPONENT}});
    const int by_tg = entity(GCO_DITTO, 301, 80);
    entity(GCO_DITTO, 80);
    const int d2 = dimension({{81, DATUM_COMPONENT}, {81, DATUM_UNKNOWN}});
    const int both = entity(GCO_TEXT, 81, 81);
    const int face = entity(GCO_FACE, 81, 0);
    const std::string log = run();
    EXPECT_EQ(datum_ids(d1), std::vector<int>{by_tg});
    EXPECT_EQ(datum_ids(d2), (std::vector<int>{face, face}));
    // The slot on both lists is met once.
    const std::string line =
        "Unsupported type (4) for dim2 datum he_id 81 (gco id " + std::to_string(d2) + ")\n";
    const size_t at = log.find(line);
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_NE(log.find(line, at + 1), std::string::npos); // once for each datum
    EXPECT_EQ(log.find(line, log.find(line, at + 1) + 1), std::string::npos);
    EXPECT_NE(both, face);
}

TEST_F(Datum_Attributes, OnlySlotsReadFromAnObjectAndDimensionsInTheRangeTakePart)
{
    // he_id 0 and slots without a header never match; a dimension2 with a negative he_id, or
    // outside first .. end - 1, is left as it is; the search looks at slots below end only.
    const int skipped = dimension({{90, DATUM_UNKNOWN}}, -1);
    const int d = dimension({{90, DATUM_UNKNOWN}, {0, DATUM_UNKNOWN}});
    const int zero = entity(GCO_FACE, 0);
    const int bare = m_.add(GCO_FACE, nullptr, GCO_REALM_MODEL, 0, 90);
    free_entity_header(&m_.slot(bare).header);
    const int face = entity(GCO_FACE, 90);
    const int outside = dimension({{90, DATUM_UNKNOWN}});
    const int beyond = entity(GCO_EDGE, 91);
    const int last = dimension({{91, DATUM_UNKNOWN}});
    run(d, outside);
    EXPECT_EQ(datum_ids(skipped), std::vector<int>{90});
    EXPECT_EQ(datum_ids(d), std::vector<int>{face});
    EXPECT_EQ(datum_ids(outside), std::vector<int>{90});
    run(last, last + 1);
    EXPECT_EQ(datum_ids(last), std::vector<int>{beyond});
    run(last, last); // an empty range changes nothing
    EXPECT_NE(zero, face);
}

} // namespace
