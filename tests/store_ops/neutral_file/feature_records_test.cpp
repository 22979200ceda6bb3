// CSG solid and feature primitive bodies: versions, primitive kinds and their nested records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/store/records.h"
#include "tests/store_ops/neutral_file/reader_support.h"

using namespace kvn_test;

namespace {

class ReaderFeatures : public Reader_Test {};

// A feature information record with `faces` parent faces (ids 1, flags 1), no other list.
std::string feature_info(int faces)
{
    std::string s = "0,0," + std::to_string(faces);
    for (int i = 0; i < faces; ++i) s += ",1";
    for (int i = 0; i < faces; ++i) s += ",1";
    return s + ",0,0,0,1,0,0,0,1,0,0,0";
}

template <class T>
const T* prim_of(Read_Block& read)
{
    return static_cast<const T*>(read.record<GCO_Psol>(0)->prim.record);
}

TEST_F(ReaderFeatures, CsgSolidsByVersion)
{
    Read_Block read;
    // Version 3: two operation triples and their values, no solid list.
    ASSERT_EQ(read_one(GCO_CSOL, "3,2,1,1,0,2,-1,0,7,8", read), 2) << progress();
    const GCO_Csol* c = read.record<GCO_Csol>(0);
    EXPECT_EQ(c->num_ops, 2);
    EXPECT_EQ(c->ops[1].left, -1);
    EXPECT_EQ(c->op_values[1], 8);
    EXPECT_EQ(c->num_breps, 0);
    EXPECT_EQ(c->brep_ids, nullptr);
    ASSERT_EQ(read_one(GCO_CSOL, "4,1,1,1,0,7,2,0,1", read), 2);
    EXPECT_EQ(read.record<GCO_Csol>(0)->brep_ids[1], 1);
}

TEST_F(ReaderFeatures, OlderPsolsLackValueTexts)
{
    Read_Block read;
    // Version 7 offsets write their values alone; the texts are made from them.
    ASSERT_EQ(read_one(GCO_PSOL, "7,12," + feature_info(0) + ",1,2.5,-0.125", read), 2)
        << progress();
    const GCO_Pofst* o = prim_of<GCO_Pofst>(read);
    EXPECT_STREQ(o->offset1_exp, "2.5");
    EXPECT_STREQ(o->offset2_exp, "-0.125");
    // A version 7 hole has no counterbore diameter: it is the countersink's.
    std::string hole = "7,16," + feature_info(0) + ",1,1,1,a,2,1,b,3,1,c,0,6,1,d,7,1,e,8,1,f";
    ASSERT_EQ(read_one(GCO_PSOL, hole, read), 2) << progress();
    const GCO_Phole* h = prim_of<GCO_Phole>(read);
    EXPECT_EQ(h->cbore_diameter, 6.0);
    EXPECT_STREQ(h->cbore_diameter_exp, "d");
    EXPECT_EQ(h->cbore_depth, 7.0);
    EXPECT_STREQ(h->csunk_angle_exp, "f");
    // From version 8 on both are in the file.
    std::string hole8 =
        "8,16," + feature_info(0) + ",1,1,1,a,2,1,b,3,1,c,0,6,1,d,9,1,g,7,1,e,8,1,f";
    ASSERT_EQ(read_one(GCO_PSOL, hole8, read), 2) << progress();
    EXPECT_EQ(prim_of<GCO_Phole>(read)->cbore_diameter, 9.0);
    EXPECT_STREQ(prim_of<GCO_Phole>(read)->cbore_diameter_exp, "g");
}

TEST_F(ReaderFeatures, PrimitiveKinds)
{
    Read_Block read;
    ASSERT_EQ(read_one(GCO_PSOL, "8,14,1", read), 2);
    EXPECT_EQ(read.record<GCO_Psol>(0)->prim.solid_id, 1);
    // No primitive: the store's empty psol.
    ASSERT_EQ(read_one(GCO_PSOL, "8,0", read), 2);
    EXPECT_EQ(read.record<GCO_Psol>(0)->prim.record, nullptr);
    std::string messages;
    EXPECT_EQ(read_one(GCO_PSOL, "8,32", read, &messages), -1);
    EXPECT_EQ(messages, "Error unrecognised primitive type 32\nError for gco id 0 - psol entity\n");
    // A plane primitive has neither form nor feature information.
    ASSERT_EQ(read_one(GCO_PSOL, "8,10,0,0,1,-2,0,0,0,1,0,0,0,1,0", read), 2) << progress();
    EXPECT_EQ(prim_of<GCO_Plane>(read)->d, -2.0);
}

TEST_F(ReaderFeatures, NestedRecords)
{
    Read_Block read;
    // A thicken record takes as many values as its parent faces.
    ASSERT_EQ(read_one(GCO_PSOL, "8,31," + feature_info(3) + ",1,2,3,1,a,1,b,1,c", read), 2)
        << progress();
    const GCO_Pthck* t = prim_of<GCO_Pthck>(read);
    EXPECT_EQ(t->offsets[2], 3.0);
    EXPECT_STREQ(t->offsets_exp[2], "c");
    ASSERT_EQ(read_one(GCO_PSOL, "8,31," + feature_info(0), read), 2);
    EXPECT_EQ(prim_of<GCO_Pthck>(read)->offsets, nullptr);
    // A shell of two thicken records, each with its own feature information.
    std::string shell = "8,26," + feature_info(0) + ",1,1,a,2,1,b,2," + feature_info(1) +
                        ",4,1,x," + feature_info(2) + ",5,6,1,y,1,z";
    ASSERT_EQ(read_one(GCO_PSOL, shell, read), 2) << progress();
    const GCO_Pshll* s = prim_of<GCO_Pshll>(read);
    ASSERT_EQ(s->num_thick, 2);
    EXPECT_STREQ(s->thick[1]->offsets_exp[1], "z");
    // A variable fillet of two edges of three points each.
    std::string points = ",3,0.5,1,r,0.1,1,0.2,0.5,1,r,0.3,1,0.4,0.5,1,r,0.6,1,0.7";
    std::string edge = ",1,0,1,1,1,v,2,1,w" + points;
    std::string fillet = "8,30," + feature_info(0) + ",1,0,1,0,1,0.01,2" + edge + edge;
    ASSERT_EQ(read_one(GCO_PSOL, fillet, read), 2) << progress();
    const GCO_Pvfll* v = prim_of<GCO_Pvfll>(read);
    ASSERT_EQ(v->num_fillet_edges, 2);
    EXPECT_EQ(v->fillet_edges[1]->num_points, 3);
    EXPECT_EQ(v->fillet_edges[1]->points[2]->tangency, 0.7);
}

TEST_F(ReaderFeatures, FailuresNameTheirRecords)
{
    struct Case {
        std::string body;
        std::string messages;
    };
    const std::string info_failed = "Error in creation of feature info structure\n";
    const std::vector<Case> cases = {
        {"8,16,0,0,-1", info_failed + "Error in creation of primitive hole feature object\n"},
        {"8,16," + feature_info(0) + ",1,1,1",
         "Error in creation of primitive hole feature object\n"},
        // Kinds made from what was read say nothing of a failed field.
        {"8,1," + feature_info(0) + ",0,0,0", ""},
        {"8,31," + feature_info(1) + ",1", ""},
        {"8,30," + feature_info(0) + ",1,0,1,0,1,0.01,1,1,0,1,1,1,v,2,1,w,1,0.5",
         "Error in creation of fillet point structure\nError in creation of fillet edge "
         "structure\nError in creation of primitive fillet feature object\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Read_Block read;
        std::string messages;
        EXPECT_EQ(read_one(GCO_PSOL, c.body, read, &messages), -1);
        EXPECT_EQ(messages, c.messages + "Error for gco id 0 - psol entity\n");
    }
}

} // namespace
