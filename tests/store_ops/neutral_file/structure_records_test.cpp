// Cst, constraint, sketch, comp_crv and material bodies, and the creator of the old dimension.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "store_ops/neutral_file/dimension_create.h"
#include "gco/store/records.h"
#include "gco/store/memory/store_memory.h"
#include "tests/store_ops/neutral_file/reader_support.h"

using namespace kvn_test;

namespace {

// Feeds short neutral-file bodies to the reader and checks the records that come back, then builds
// dimension records directly. In the reader tests read_one takes an entity type and a
// comma-separated body and fills a Read_Block, from which the record is fetched by slot;
// read_bytes does the same for a whole binary stream. A refused body returns -1 and the tests then
// compare the messages or the slot. The same Read_Block serves several reads in a test, so the
// record is fetched anew after each successful one. The dimension test needs no reader: it calls
// create_dimension in its different modes and frees each record with free_dimension.
class ReaderStructure : public Reader_Test {};

TEST_F(ReaderStructure, CstBlocksByTheirConstraintCode)
{
    // Code 115: two vectors and a curve value; 9: a curve value only; 100: one vector.
    std::string body = "1,3,1,"
                       "1,2,3,0,115,1,0,0,0,1,0,0.5,"
                       "4,5,6,1,9,0.25,"
                       "7,8,9,0,100,0,0,1";
    Read_Block read;
    ASSERT_EQ(read_one(GCO_CST, body, read), 2) << progress();
    const GCO_Cst* c = read.record<GCO_Cst>(0);
    ASSERT_EQ(c->num_points, 3);
    EXPECT_EQ(c->inv_dir, 1);
    const Cst_Point_Block* b = c->cst_pt_blk;
    // The numbers after code 115 are the vectors (1,0,0) and (0,1,0) and then the curve value 0.5,
    // so the second vector has j = 1.
    EXPECT_EQ(b[0].cst_vec[1].j, 1.0);
    EXPECT_EQ(*b[0].cst_crv, 0.5);
    // A part that the code does not call for is a null pointer, not a zero value, so users of a
    // block must test cst_vec and cst_crv before reading them.
    EXPECT_EQ(b[1].cst_vec, nullptr);
    EXPECT_EQ(*b[1].cst_crv, 0.25);
    EXPECT_EQ(b[1].pt_lock_con, 1);
    EXPECT_EQ(b[2].cst_vec[0].k, 1.0);
    EXPECT_EQ(b[2].cst_crv, nullptr);
    // No point blocks: the body ends after inv_dir.
    ASSERT_EQ(read_one(GCO_CST, "1,0,0", read), 2);
    EXPECT_EQ(read.record<GCO_Cst>(0)->cst_pt_blk, nullptr);
    // Three ways to fail: two blocks announced but one given, a count of 40000 with nothing behind
    // it, and a block whose constraint code is 70000.
    for (const char* cut : {"1,2,0,1,2,3,0,9,0.25", "1,40000,0", "1,1,0,1,2,3,0,70000"}) {
        SCOPED_TRACE(cut);
        std::string messages;
        EXPECT_EQ(read_one(GCO_CST, cut, read, &messages), -1);
        EXPECT_EQ(messages, "Error in creation of cst object\nError for gco id 0 - cst entity\n");
        // A failed read must not leave a partly filled record in the slot.
        EXPECT_EQ(read.slot(0).entity, nullptr);
    }
}

TEST_F(ReaderStructure, SketchesConstraintsAndCompositeCurves)
{
    Read_Block read;
    // Two dim2 ids, then their two expression ids.
    ASSERT_EQ(read_one(GCO_SKETCH, "8,0,0,0,1,0,0,0,1,0,1,1,0,2,0,1,1,0,0", read), 2) << progress();
    // The run 2,0,1,1,0 in the body is the count of two, the dim2 ids 0 and 1, and the expression
    // ids 1 and 0.
    const GCO_Sketch* s = read.record<GCO_Sketch>(0);
    EXPECT_EQ(s->no_of_prims, 1);
    // A primitive count of 1 does not promise an id list, so no_of_prims alone is no bound for
    // indexing geom_ids.
    EXPECT_EQ(s->geom_ids, nullptr);
    EXPECT_EQ(s->dim2_ids[1], 1);
    EXPECT_EQ(s->exp_ids[0], 1);
    EXPECT_EQ(s->con_ids, nullptr);
    // With a geometry count of 0 the body ends there and the array stays null; the next body has a
    // count of 1 and the eight values of one geometry, the last being help_parm.
    ASSERT_EQ(read_one(GCO_CONSTRAINT, "8,3,0", read), 2);
    EXPECT_EQ(read.record<GCO_Constraint>(0)->con_geoms, nullptr);
    ASSERT_EQ(read_one(GCO_CONSTRAINT, "8,3,1,1,2,3,1,0.5,0.5,0.5,0.25", read), 2);
    EXPECT_EQ(read.record<GCO_Constraint>(0)->con_geoms[0]->help_parm, 0.25);
    std::string messages;
    // The same body without its last two values, so the failure happens inside the nested
    // geometry.
    EXPECT_EQ(read_one(GCO_CONSTRAINT, "8,3,1,1,2,3,1,0.5,0.5", read, &messages), -1);
    // The messages run from the inside out: the geometry, the constraint that holds it, then the
    // line with the id. A change in the order of reporting breaks this comparison.
    EXPECT_EQ(messages, "Error in creation of constraint geometry object\n"
                        "Error in creation of constraint object\n"
                        "Error for gco id 0 - constraint entity\n");
    // A comp_crv needs a curve; it says nothing of its own.
    EXPECT_EQ(read_one(GCO_COMP_CRV, "9,0,0,0.1", read, &messages), -1);
    EXPECT_EQ(messages, "Error for gco id 0 - comp_crv entity\n");
    ASSERT_EQ(read_one(GCO_COMP_CRV, "9,1,1,-1,2,1,0.1", read), 2);
    EXPECT_EQ(read.record<GCO_Comp_crv>(0)->directions[0], -1);
}

TEST_F(ReaderStructure, MaterialsAndTheirParameters)
{
    Read_Block read;
    // No analysis parameter, one render parameter of a format that reads no items; then a
    // second of floats, held in single precision.
    std::string body = "4,5,steel,5,metal,3,0,2,107,1,1,N,120,3,117,2,1,F,102,1,0.1";
    ASSERT_EQ(read_one(GCO_MATERIAL, body, read), 2) << progress();
    const GCO_Material* m = read.record<GCO_Material>(0);
    EXPECT_STREQ(m->name, "steel");
    EXPECT_EQ(m->analysis, nullptr);
    ASSERT_EQ(m->num_render_parameters, 2);
    // The format travels as a character code, 120 for 'x'. Its item count of 3 is kept although no
    // items follow, so the next number, 117, must already belong to the second parameter.
    EXPECT_EQ(m->render[0]->format, 'x');
    EXPECT_EQ(m->render[0]->numitems, 3);
    // An exact comparison works only because the item was rounded to float: 0.1 as a double
    // differs from 0.1f.
    EXPECT_EQ(m->render[1]->item[0].f, 0.1f);
    // The writer's -1 for a missing material, and for a missing parameter in either form.
    ASSERT_EQ(read_one(GCO_MATERIAL, "4,-1", read), 2);
    // A missing material is a successful read with an empty slot. The return value, not the null
    // entity, tells it from a failure.
    EXPECT_EQ(read.slot(0).entity, nullptr);
    ASSERT_EQ(read_one(GCO_MATERIAL, "4,1,a,1,b,3,1,-1,0", read), 2) << progress();
    // The array of one entry exists and only the entry is null, unlike the null array that a count
    // of 0 gave above.
    EXPECT_EQ(read.record<GCO_Material>(0)->analysis[0], nullptr);
    // The same material in binary form: numbers are four bytes, high byte first, and the strings
    // follow their lengths with no separators.
    std::string binary = binary_header(1) + binary_frame(0, GCO_MATERIAL) + be32(4) + be32(1) +
                         "a" + be32(1) + "b" + be32(3) + be32(1) + be32(-1) + be32(0);
    ASSERT_EQ(read_bytes(binary, read), 1) << progress();
    EXPECT_EQ(read.record<GCO_Material>(0)->analysis[0], nullptr);
    // Three bytes 0xFF and another are no missing parameter.
    binary.replace(binary.size() - 8, 4, "\xFF\xFF\xFF\x01");
    // The last eight bytes are the -1 and the closing 0, so the replacement turned -1 into -255.
    // The whole word has to match, not just its leading bytes.
    EXPECT_EQ(read_bytes(binary, read), -1);
}

TEST(CreateDimension, Modes)
{
    // The first argument selects the mode and with it what else is passed: the full list here, a
    // single number for the default mode, nothing for the empty one.
    GCO_Dimension* d = create_dimension(GCO_DIMENSION_VALUES, 2.0, 2, 1, 1, 1, 1, 5, 6, 7, 'y', 'n',
                                        'n', 'y', 2, 3, 's', ',', 'y', "+-", 'y', "MILLIMTR",
                                        "INCHES", 4, 'n', 1.5, 5.0, 8, 0.5, 0.25, 'y');
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->value_factor, 2.0);
    EXPECT_EQ(d->nvals, 2);
    EXPECT_EQ(d->appearance->standard, 7);
    EXPECT_EQ(d->appearance->decimal_separator, ',');
    // The mode fields hold 8 characters at most: a full one keeps no terminator.
    EXPECT_EQ(std::string(d->appearance->first_mode, DIM_MODE_SIZE), "MILLIMTR");
    // Six characters leave room for the terminator, so this one can be compared as a C string
    // while the full field above needs an explicit length.
    EXPECT_STREQ(d->appearance->second_mode, "INCHES");
    // No values are passed in, only their number, so the entries start at zero and the text
    // pointers at null.
    EXPECT_EQ(d->value[1], 0.0);
    EXPECT_EQ(d->suffix[7], nullptr);
    EXPECT_EQ(d->text[9], nullptr);
    EXPECT_EQ(d->dimline[0]->end_arrow, 'y');
    EXPECT_EQ(d->extline[0]->start_arrow, 'n');
    EXPECT_EQ(d->dimarc[0]->visible, 'y');
    EXPECT_EQ(d->datum[0]->he_id, 0);
    EXPECT_EQ(d->proj_angle, 0.25);
    free_dimension(&d);

    // The default mode brings its own appearance, with millimetres and a factor of 1.0, but
    // creates no dimension lines.
    d = create_dimension(GCO_MODE_DEFAULT, 1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->value_factor, 1.0);
    EXPECT_EQ(d->associative, 'y');
    EXPECT_EQ(d->appearance->toler_precision, 3);
    EXPECT_STREQ(d->appearance->tolerance_type, "+-");
    EXPECT_STREQ(d->appearance->first_mode, "MM");
    EXPECT_EQ(d->appearance->arrow_length, 5.0);
    EXPECT_EQ(d->value_text[3], nullptr);
    EXPECT_EQ(d->dimline, nullptr);
    free_dimension(&d);

    // The empty mode still allocates the appearance, with zeros in it, so it can be dereferenced;
    // the value array is not there.
    d = create_dimension(GCO_MODE_EMPTY);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->appearance->arrow_diam, 0.0);
    EXPECT_EQ(d->value, nullptr);
    free_dimension(&d);

    ::testing::internal::CaptureStdout();
    // An unknown mode is reported on stdout yet still returns a record, without an appearance. A
    // null check alone does not detect it, and the caller still has to free the result.
    d = create_dimension(2701);
    std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->appearance, nullptr);
    EXPECT_NE(out.find("%GCO_ERR% 2 in Function [create_dimension]"), std::string::npos);
    free_dimension(&d);

    // Memory that runs out part-way leaves nothing behind.
    for (long n = 0; n < 12; ++n) {
        // Each round sets a different n, so that the failure strikes at another stage of the
        // creation.
        gco_fail_allocations_after(n);
        ::testing::internal::CaptureStdout();
        d = create_dimension(GCO_DIMENSION_VALUES, 1.0, 1, 2, 1, 1, 1, 0, 0, 0, 'y', 'n', 'n', 'n',
                             1, 3, 's', '.', 'y', "+-", 'n', "MM", "IN", 1, 'y', 1.5, 5.0, 0, 0.0,
                             0.0, 'y');
        ::testing::internal::GetCapturedStdout();
        // Switched off again before anything else runs, or the failure would carry over into later
        // allocations.
        gco_fail_allocations_after(-1);
        // Both outcomes are accepted: a finished record is freed here, and null leaves nothing for
        // the caller to free.
        if (d != nullptr) free_dimension(&d);
    }
}

} // namespace
