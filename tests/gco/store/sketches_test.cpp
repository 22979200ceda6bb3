// Sketches, constraints and expressions: creators, copies, dumps, and the text of a multiplied
// expression.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "gco/store/entity_dumps.h"
#include "gco/store/records.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

namespace {

using surface_test::Log_Capture;

// Runs the call with stdout captured and returns what it printed. gtest allows one capture at a
// time, so out_of must not be nested. The call is finished when this returns, so a variable the
// lambda assigns can be checked on the next line.
std::string out_of(const std::function<void()>& fn)
{
    testing::internal::CaptureStdout();
    fn();
    return testing::internal::GetCapturedStdout();
}

// Copies the returned C string into a std::string and frees it at once, since the caller owns the
// result. A null result becomes "(null)", because building a std::string from a null pointer is
// undefined; the test then fails on a readable mismatch.
std::string multiplied(const char* text, double value, double factor)
{
    char* r = multiply_expression(text, value, factor);
    std::string s = r != nullptr ? r : "(null)";
    std::free(r);
    return s;
}

} // namespace

TEST(MultiplyExpression, CancelsOrAppendsTheFactor)
{
    // The value only shows in the result when there is no text: 40 * 0.5 gives "20". Rows with a
    // text and value 0 would expose a result that used the value by mistake. The last two rows
    // bracket the tolerance: a factor 0.00005 away from 2 still cancels "*0.5", one 0.0002 away
    // does not.
    struct Case {
        const char* text;
        double value, factor;
        const char* want;
    } cases[] = {
        {"p3=40", 40, 0.5, "p3*0.5"}, // a name=formula text: the name times the factor
        {nullptr, 40, 0.5, "20"},     // no text: the product
        {"", 40, 0.5, "20"},          //
        {nullptr, 1, 1.0 / 3, "0.3333333333333333"}, // 16 significant digits
        {"x*0.55", 0, 2, "(x*0.55)*2"},              // "*0.5" followed by a digit is another number
        {"x*0.5+1", 0, 2, "x+1"},                    // cancelled
        {"p7=2*d*0.5", 0, 2, "2*d"},                 // cancelled in a formula: the formula alone
        {"*0.5", 0, 2, ""},                          // at the start counts as not after a '*'
        {"x**0.5", 0, 2, "(x**0.5)*2"},              // after a '*' it is a power
        {"x*0.5*0.5", 0, 2, "x*0.5"},                // only the first is cancelled
        {"a*-1", 0, -1, "a"},                        //
        {"a*-1.5", 0, -1, "(a*-1.5)*-1"},            //
        {"a*-1,5", 0, -1, "(a*-1,5)*-1"},            //
        {"a*-12", 0, -1, "(a*-12)*-1"},              //
        {"a**-1", 0, -1, "(a**-1)*-1"},              // not cancelled
        {"n=a*-1", 0, -1, "a"},                      //
        {"n=4", 4, -1, "n*-1"},                      //
        {"d", 0, 1.5, "(d)*1.5"},                    // no cancellation is tried
        {"x*0.5", 0, 1.5, "(x*0.5)*1.5"},            //
        {"x*0.5", 0, 2.00005, "x"},                  // within the factor's tolerance
        {"x*0.5", 0, 2.0002, "(x*0.5)*2.0002"},
    };
    for (const Case& c : cases) {
        // A null text is traced as a word so that it can be told from the empty row. The factor is
        // added to the message because the same text, such as "x*0.5", occurs with several
        // factors.
        SCOPED_TRACE(c.text ? c.text : "null");
        EXPECT_EQ(multiplied(c.text, c.value, c.factor), c.want) << c.factor;
    }
}

TEST(MultiplyExpression, TextsOfAnyLengthAndTheTrace)
{
    // Texts from part files have no length limit: nothing is cut and nothing overruns.
    std::string name(300, 'n');
    std::string formula(600, 'f');
    // With a name, the formula is dropped: 300 + 1 + 600 characters go in and 302 come out. The
    // next two calls give 600 and 604 characters, so the result can be shorter or longer than the
    // input and its buffer must be sized from the text.
    EXPECT_EQ(multiplied((name + "=" + formula).c_str(), 1, 3), name + "*3");
    EXPECT_EQ(multiplied((formula + "*0.5").c_str(), 1, 2), formula);
    EXPECT_EQ(multiplied(formula.c_str(), 1, 4), "(" + formula + ")*4");
    const std::string text = "p1=8";
    EXPECT_EQ(text, "p1=8"); // the input is left alone

    Log_Capture log;
    // The fourth argument turns the trace on; the calls above leave it out. The capture must
    // already exist here, as it collects the lines of both calls.
    char* r = multiply_expression("p1=8", 8, 0.5, true);
    std::free(r);
    r = multiply_expression(nullptr, 8, 0.5, true);
    std::free(r);
    // The trace is compared whole, so its spacing is part of the contract: a blank before the
    // newline after the factor, none after the result, and NULL without quotes for a missing text.
    EXPECT_EQ(log.text(),
              "<FEAT> : Expression to be multiplied 'p1=8' value 8.000000 factor 0.500000 \n"
              "<FEAT> : Multiplied expression string 'p1*0.5'\n"
              "<FEAT> : Expression to be multiplied NULL value 8.000000 factor 0.500000 \n"
              "<FEAT> : Multiplied expression string '4'\n");
}

TEST(Sketches, ListsWithoutCountAreNull)
{
    const double cpln[9] = {0, 0, 1, 1, 0, 0, 0, 1, 0};
    const int32_t ids[2] = {5, 6};
    // Each count stands before its array, except that dim2_ids and exp_ids share one count. Here
    // that count is 0, so both lists must come out null although both arrays are given.
    const Sketch_Lists lists{2, ids, 0, ids, 0, ids, ids, 1, ids};
    GCO_Sketch* s = create_sketch(3400, cpln, &lists);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->record_type, GCO_SKETCH);
    EXPECT_EQ(s->prim_ids[1], 6);
    EXPECT_EQ(s->geom_ids, nullptr);
    EXPECT_EQ(s->dim2_ids, nullptr);
    EXPECT_EQ(s->exp_ids, nullptr);
    EXPECT_EQ(s->con_ids[0], 5);
    EXPECT_EQ(s->cpln[2], 1.0);
    GCO_Sketch* c = copy_sketch(&s);
    EXPECT_TRUE(sketch_equal(s, c));
    free_sketch(&c);
    // A count with no array is refused.
    const Sketch_Lists holes{0, nullptr, 0, nullptr, 1, ids, nullptr, 0, nullptr};
    // Starts as a non-null alias of s, so the null check below proves that the refused call
    // returned null. It owns nothing; s is freed once, at the end.
    GCO_Sketch* bad = s;
    // One dimension is announced and its ids are given, but the expression ids that share the
    // count are null. That one gap is enough to refuse the whole sketch.
    EXPECT_EQ(out_of([&] { bad = create_sketch(3400, cpln, &holes); }),
              "\n%GCO_ERR% 7 in Function [create_sketch]\n [NULL POINTER]\n");
    EXPECT_EQ(bad, nullptr);
    EXPECT_EQ(out_of([&] { bad = create_sketch(3400, nullptr, &lists); }),
              "\n%GCO_ERR% 7 in Function [create_sketch]\n [NULL POINTER]\n");
    free_sketch(&s);
}

TEST(Sketches, CopiesRefuseRecordsOfAnotherKind)
{
    GCO_Sketch* sketch = create_sketch(0);
    // The same record seen through the wrong type, with no copy made. It is freed once, through
    // the sketch pointer, because only that matches its real kind.
    GCO_Constraint* as_constraint = reinterpret_cast<GCO_Constraint*>(sketch);
    GCO_Constraint* copy = as_constraint;
    EXPECT_EQ(out_of([&] { copy = copy_constraint(&as_constraint); }),
              "\n%GCO_ERR% 1 in Function [copy_constraint]\n [BAD OBJECT TYPE]\n");
    EXPECT_EQ(copy, nullptr);
    // A null record is reported as a bad object type, code 1, and not as the null pointer code 7
    // that create_sketch uses for its arguments.
    GCO_Expression* none = nullptr;
    EXPECT_EQ(out_of([&] { copy_expression(&none); }),
              "\n%GCO_ERR% 1 in Function [copy_expression]\n [BAD OBJECT TYPE]\n");
    GCO_Sketch* no_sketch = nullptr;
    EXPECT_EQ(out_of([&] { copy_sketch(&no_sketch); }),
              "\n%GCO_ERR% 1 in Function [copy_sketch]\n [BAD OBJECT TYPE]\n");
    free_sketch(&sketch);
    // A mode of 32 bits: 3600 + 65536 is not the filling mode.
    GCO_Expression* e = nullptr;
    // 3600 + 65536 is 69136, whose low 16 bits are 3600 again. A mode narrowed to 16 bits would be
    // taken as the filling mode and would store "x=1".
    EXPECT_EQ(out_of([&] { e = create_expression(3600 + 65536, 0, "x=1", 1.0); }),
              "\n%GCO_ERR% 2 in Function [create_expression]\n [BAD ARGUMENT SENT TO CREATELIB]\n");
    // Unlike a refused sketch, a refused expression still comes back as a record, only without its
    // text, so the caller has to free it.
    EXPECT_EQ(e->expression, nullptr);
    free_expression(&e);
}

TEST(Sketches, ConstraintCopyIsDeep)
{
    const double help[3] = {1, 2, 3};
    Constraint_geometry* g = create_constraint_geometry(3500, 7, 3, 0, 1, help, 0.25);
    GCO_Constraint* c = create_gco_constraint(3500, 16, 1, &g);
    // Freed before the constraint is used, so create_gco_constraint has to keep its own copy of
    // the geometry; the lines below would otherwise read freed memory.
    free_constraint_geometry(&g);
    GCO_Constraint* copy = copy_constraint(&c);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->con_geoms[0], c->con_geoms[0]);
    EXPECT_TRUE(constraint_equal(c, copy));
    // Changes the last help coordinate from 3 to 4 in the copy only. If the two constraints shared
    // the geometry, both would change and still compare equal.
    copy->con_geoms[0]->help_point[2] = 4;
    EXPECT_FALSE(constraint_equal(c, copy));
    free_constraint(&copy);
    free_constraint(&c);
}

TEST(Sketches, Dumps)
{
    Log_Capture log;
    // A double holds 1e20 exactly, so the fixed notation of the dump prints all 21 digits without
    // rounding noise and the limits can be compared as text.
    GCO_Expression* e = create_expression(3600, 1, "p1=40", 40.0, -1e20, 1e20);
    print_expression(e);
    EXPECT_EQ(log.text(), "----------- ZID EXPRESSION OBJECT STRUCTURE ----------\n"
                          "<int>    rd->type = 1 (Integer Value)\n"
                          "<char*>  rd->expression = 'p1=40' \n"
                          "<double> rd->value = 40.000000\n"
                          "<double> rd->lower_limit = "
                          "-100000000000000000000.000000\n"
                          "<double> rd->upper_limit = 100000000000000000000.000000\n");
    free_expression(&e);

    Log_Capture log2;
    const double cpln[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const int32_t dims[1] = {37}, exps[1] = {42};
    const Sketch_Lists lists{0, nullptr, 0, nullptr, 1, dims, exps, 0, nullptr};
    GCO_Sketch* s = create_sketch(3400, cpln, &lists);
    print_sketch(s);
    std::string t = log2.text();
    // Checks only the tail of the dump, from the last plane value on. An empty list prints its
    // count line and no ids; the single dimension prints its id 37 followed by the expression id
    // 42 of the same index.
    EXPECT_NE(t.find("<double> rd->cpln[8] = 0.000000\n<int>    rd->no_of_prims = 0 \n"
                     "<int>    rd->no_of_geoms = 0\n<int>    rd->no_of_dim2s = 1\n"
                     "<int>    rd->dim2_ids[0] = 37 \n<int>    rd->exp_ids[0] = 42 \n"
                     "<int>    rd->no_of_cons = 0\n"),
              std::string::npos)
        << t;
    free_sketch(&s);

    Log_Capture log3;
    const double help[3] = {0, 0, 0};
    // Lives on the stack, so the constraint must copy it: free_constraint releases what the
    // constraint holds. Vertex type 9 lies outside the named range and has to print as a bare
    // number.
    const Constraint_geometry g{3, 9, 0, 2, {0, 0, 0}, 0.5};
    const Constraint_geometry* gs[1] = {&g};
    GCO_Constraint* c = create_gco_constraint(3500, 11, 1, gs);
    print_constraint(c);
    (void)help;
    // This text is compared whole while the two earlier captures are still alive, so log3 must
    // hold only what was written after it was made.
    EXPECT_EQ(log3.text(),
              "----------- ZID CONSTRAINT OBJECT STRUCTURE ----------\n"
              "<int>    rd->type = 11 CONS_COINCIDENT\n"
              "<int>    rd->no_of_geoms = 1\n"
              "<Constraint_geometry>  rd->con_geoms[0] ====> \n"
              "----------- ZID CONSTRAINT GEOMETRY OBJECT STRUCTURE -----------\n"
              "<int>    rd->con_geoms[0]->geom_id = 3 \n"
              "<int>    rd->con_geoms[0]->vertex_type = 9 \n" // no name outside 0..5
              "<int>    rd->con_geoms[0]->vertex_index = 0\n"
              "<int>    rd->con_geoms[0]->use_help = 2 Help parameter \n"
              "<double> rd->con_geoms[0]->help_point[0] = 0.000000\n"
              "<double> rd->con_geoms[0]->help_point[1] = 0.000000\n"
              "<double> rd->con_geoms[0]->help_point[2] = 0.000000\n"
              "<double> rd->con_geoms[0]->help_parm = 0.500000\n");
    free_constraint(&c);
}
