// The slot dump reaches the record dump of every type it lists, and prints no record for the
// others.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "gco/store/entity_dumps.h"
#include "gco/store/records.h"
#include "tests/support/store/kvn_test_models.h"
#include "tests/support/progress_capture.h"

using namespace kvn_test;

TEST(SlotDumps, EveryListedTypeReachesItsRecordDump)
{
    // Titles are matched to the letter, runs of blanks included. Two pairs of types share a dump,
    // the brep with the open solid and the detail with the group, so a title alone does not
    // identify a type.
    const std::map<int, std::string> titles = {
        {GCO_POINT, "ZID POINT OBJECT"},         {GCO_CONIC, "ZID CONIC OBJECT"},
        {GCO_STRING, "ZID STRING OBJECT"},       {GCO_TEXT, "ZID TEXT OBJECT"},
        {GCO_PCURVE, "ZID PCURVE OBJECT"},       {GCO_PSURFACE, "ZID PSURFACE OBJECT"},
        {GCO_TCYLINDER, "ZID TCYL OBJECT"},      {GCO_SREVOLUTION, "ZID SREV OBJECT"},
        {GCO_DIMENSION, "ZID DIMENSION OBJECT"}, {GCO_DRAWING, "ZID DRAWING OBJECT"},
        {GCO_VIEW, "ZID VIEW OBJECT"},           {GCO_ESPACE, "ZID ESPACE OBJECT"},
        {GCO_PLANE, "ZID PLANE OBJECT"},         {GCO_VERTEX, "ZID VERTEX OBJECT"},
        {GCO_EDGE, "ZID EDGE OBJECT"},           {GCO_FACE, "ZID FACE OBJECT"},
        {GCO_BREP, "ZID BREP OBJECT"},           {GCO_OPEN_SOLID, "ZID BREP OBJECT"},
        {GCO_FSOL, "ZID FSOL OBJECT"},           {GCO_CYLINDER, "ZID CYLINDER OBJECT"},
        {GCO_CONE, "ZID CONE OBJECT"},           {GCO_SPHERE, "ZID SPHERE   OBJECT"},
        {GCO_TORUS, "ZID TORUS    OBJECT"},      {GCO_DETAIL, "ZID DETAIL OBJECT"},
        {GCO_DITTO, "ZID DITTO OBJECT"},         {GCO_DIMENSION2, "ZID DIMENSION2 OBJECT"},
        {GCO_XHATCH, "ZID X_HATCH OBJECT"},      {GCO_CST, "ZID CST OBJECT"},
        {GCO_COMP_CRV, "ZID COMP_CRV OBJECT"},   {GCO_GROUP, "ZID DETAIL OBJECT"},
        {GCO_VIEW_3D, "ZID VIEW 3D OBJECT"},     {GCO_FSOL2, "ZID FSOL2 OBJECT"},
        {GCO_MATERIAL, "ZID MATERIAL OBJECT"},
    };
    quillon_test::Progress_Capture log;
    Model m(80);
    int n = fill_every_kind(m);
    // Continues at the slot index where the first fill stopped and returns the new end. The order
    // matters: the loop below reads the header of every slot from 0 to n - 1.
    n = fill_drafting_and_feature_kinds(m, n);
    std::map<int, int> seen;
    for (int id = 0; id < n; ++id) {
        int type = m.slot(id).header->entity_type;
        std::string dump = log.written([&] { print_gco_data(&m.slot(id)); });
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        ASSERT_EQ(dump.rfind("----------- GCO_DATA OBJECT ----------- \n", 0), 0u);
        ASSERT_NE(dump.find("ZID HEADER OBJECT STRUCTURE"), std::string::npos);
        auto title = titles.find(type);
        // Types the slot dump does not list (the rsurface, design, feature and CSG solids,
        // sketches, constraints, expressions) print the header and nothing after it.
        size_t records = 0;
        // Counts the structure titles in the dump. The header's own title is one of them, so an
        // unlisted type must give exactly 1; the first line of the dump lacks the phrase and is
        // not counted.
        for (size_t at = dump.find("OBJECT STRUCTURE"); at != std::string::npos;
             at = dump.find("OBJECT STRUCTURE", at + 1))
            ++records;
        if (title == titles.end()) {
            EXPECT_EQ(records, 1u) << "type " << type;
            continue;
        }
        EXPECT_NE(dump.find(title->second), std::string::npos) << "type " << type;
        seen[type]++;
    }
    // Guards the model as well as the dump: if the fill functions stopped making one of the listed
    // types, its title would never be looked for and the loop would still pass.
    EXPECT_EQ(seen.size(), titles.size());
}
