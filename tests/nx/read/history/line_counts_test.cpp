// History line counts: the records classified from a body's features (instances and mirrors
// corrected), the recount after the readers, the checks of the counts, the booleaned primitives
// put right, and the record dump.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/store/csg_records.h"
#include "nx/read/history/line_counts.h"
#include "nx/read/reader_environment.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/nx/read/filter_fixture.h"

using reader_filter_test::has;
using reader_filter_test::occurrences;
using reader_filter_test::Reader_Filter_Test;

namespace {

// Tests of the classification make real features with make() and pass them through classify(),
// since types, names and relatives are read from NX. Tests of the later steps mostly use bare
// records from of_classes(), because those steps work on the classes and references already in the
// records.
class Line_Counts_Test : public Reader_Filter_Test {
protected:
    // A feature of the kind, named when a name is given, made from the inputs (its parents).
    tag_t make(const char* kind, const char* name = nullptr, std::vector<tag_t> inputs = {})
    {
        Nx_Feature_Spec spec;
        spec.kind = kind;
        // The spec only points into the by-value vector, which lives until make() returns and so
        // outlasts the create call.
        spec.inputs = inputs.empty() ? nullptr : inputs.data();
        spec.input_count = static_cast<int>(inputs.size());
        tag_t tag = NULL_TAG;
        // EXPECT is used because ASSERT macros need a function returning void. After a failure the
        // test goes on with whatever tag holds, NULL_TAG at the start.
        EXPECT_EQ(nx_create_feature(&spec, &tag), 0) << kind;
        if (name != nullptr) {
            Nx_Feature_Data data;
            data.name = name;
            EXPECT_EQ(nx_set_feature_data(tag, &data), 0) << name;
        }
        return tag;
    }

    // What one classification gives back: the returned line count, prim_ops as the call left it,
    // the filled records in the order of the features, and the messages logged meanwhile.
    struct Classified {
        int lines = 0;
        int prim_ops = 0;
        std::vector<Feat_struc> feat;
        std::string log;
    };

    // The features classified as the driver does it: records at their start, prim_ops 7 (to see
    // whether it is left alone).
    Classified classify(const std::vector<tag_t>& features)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_create_list(&list), 0);
        for (tag_t f : features) EXPECT_EQ(UF_MODL_put_list_item(list, f), 0);
        Classified c;
        c.prim_ops = 7;
        c.feat.resize(features.size());
        // The records must be at their start values before the classification fills them in.
        init_feature_records(c.feat.data(), static_cast<int>(c.feat.size()));
        c.log = messages([&] {
            c.lines = classify_body_features(static_cast<int>(features.size()), c.feat.data(), list,
                                             &c.prim_ops);
        });
        UF_MODL_delete_list(&list);
        return c;
    }
};

// Records with nothing but a class and a tag. Tags count from 1, so the record at index i has tag
// i + 1; the child_tags in the tests below rely on this.
std::vector<Feat_struc> of_classes(const std::vector<int>& classes)
{
    std::vector<Feat_struc> feat(classes.size());
    for (std::size_t i = 0; i < classes.size(); ++i) {
        feat[i].ftype_id = classes[i];
        feat[i].ug_tag = static_cast<tag_t>(i + 1);
    }
    return feat;
}

} // namespace

TEST_F(Line_Counts_Test, TheLinesOfABodyFromItsFeatures)
{
    const tag_t block = make("BLOCK");
    const tag_t cylinder = make("CYLINDER");
    const tag_t unite = make("META", "UNITE(3)", {block, cylinder});
    const tag_t blend = make("BLEND");

    Classified c = classify({block});
    EXPECT_EQ(c.lines, 0);
    EXPECT_EQ(c.prim_ops, 7); // every later primitive has its boolean: left alone
    EXPECT_EQ(c.feat[0].ftype, "BLOCK");
    EXPECT_EQ(c.feat[0].ftype_id, FEAT_PRIM);
    EXPECT_EQ(c.feat[0].ug_tag, block);

    // Two primitives need one boolean to become one body, and the unite is that one. No boolean is
    // left to be implied, so prim_ops keeps its 7 and the unite is the only line.
    c = classify({block, cylinder, unite});
    EXPECT_EQ(c.lines, 1);
    EXPECT_EQ(c.prim_ops, 7);
    EXPECT_EQ(c.feat[2].fname, "UNITE(3)");
    EXPECT_EQ(c.feat[2].ftype_id, FEAT_BOOL);

    // The cylinder united as it was made: one implicit boolean and the blend.
    nx_reader_environment.debug = true;
    c = classify({block, cylinder, blend});
    // Two primitives with no recorded boolean leave 2 - 1 - 0 = 1 implied boolean, which goes to
    // prim_ops. With the one operation that makes 2 lines.
    EXPECT_EQ(c.lines, 2);
    EXPECT_EQ(c.prim_ops, 1);
    EXPECT_TRUE(has(c.log, "1 boolean operations performed at primary creation time\n")) << c.log;
    EXPECT_TRUE(has(c.log, "nfeat_prim = 2, nfeat_bool = 0, nfeat_oper = 1\n")) << c.log;
    EXPECT_TRUE(has(c.log, "No of lines in history table = 2\n")) << c.log;
}

TEST_F(Line_Counts_Test, AMirrorWithItsBooleanAndASetsLaterInstancesMakeOneLineEach)
{
    const tag_t block = make("BLOCK");
    const tag_t mirror = make("MIRROR", nullptr, {block});
    const tag_t meta = make("META", "UNITE(3)", {mirror});
    // Mirror and unite are counted together: one line for the pair, and no implied boolean.
    Classified c = classify({block, mirror, meta});
    EXPECT_EQ(c.lines, 1);
    EXPECT_EQ(c.prim_ops, 7);

    // Without its boolean, the mirror is warned about whatever the debug switch says.
    const tag_t lone = make("MIRROR", nullptr, {block});
    c = classify({block, lone});
    EXPECT_EQ(c.lines, 1);
    EXPECT_TRUE(has(c.log, "Warning - Mirror feature (Tag " + std::to_string(lone) +
                               ") is not booleaned\n"))
        << c.log;

    const tag_t first = make("INSTANCE", "INSTANCE[0](2)/BLOCK(1)");
    const tag_t second = make("INSTANCE", "INSTANCE[1](3)/BLOCK(1)");
    const tag_t third = make("INSTANCE", "INSTANCE[2](4)/BLOCK(1)");
    c = classify({block, first, second, third});
    EXPECT_EQ(c.lines, 1);
    // All three instances keep the class FEAT_OPER although they add one line together, so the
    // line count cannot be read off the classes at this stage. The recount, which goes by classes,
    // needs the later instances marked FEAT_NOPROCESS by then.
    for (int i = 1; i < 4; ++i) EXPECT_EQ(c.feat[static_cast<std::size_t>(i)].ftype_id, FEAT_OPER);
}

TEST_F(Line_Counts_Test, AnUnknownTypeIsWarnedAboutWithoutTheDebugSwitch)
{
    const tag_t block = make("BLOCK");
    const tag_t widget = make("WIDGET");
    const Classified c = classify({block, widget});
    EXPECT_EQ(c.feat[1].ftype_id, FEAT_UNSUPPORTED);
    EXPECT_TRUE(has(c.log, "Warning - feature type (WIDGET) not recognised\n")) << c.log;
    EXPECT_TRUE(has(c.log, "Warning - feat_type = 'WIDGET' unsupported\n")) << c.log;
    EXPECT_FALSE(has(c.log, "nfeat_unsupported")) << c.log; // the counts are traces
    // The unsupported feature adds no line and does not make the classification fail.
    EXPECT_EQ(c.lines, 0);

    std::vector<Feat_struc> feat(1);
    int prim_ops = 0;
    // Both a negative count and a count of 1 without records or list are refused with -1.
    EXPECT_EQ(classify_body_features(-1, feat.data(), nullptr, &prim_ops), -1);
    EXPECT_EQ(classify_body_features(1, nullptr, nullptr, &prim_ops), -1);
}

TEST_F(Line_Counts_Test, TheRecountTakesTheClassesTheReadersLeft)
{
    // Lines are the sum of FEAT_BOOL, FEAT_PRIMBOOL and FEAT_OPER records, and prim_ops is the
    // number of FEAT_PRIMBOOL alone. The second case has one booleaned primitive and one
    // operation: 2 lines, prim_ops 1. Suppressed, unprocessed and unsupported records add nothing.
    const struct {
        std::vector<int> classes;
        int lines, prim_ops;
    } cases[] = {
        {{FEAT_PRIM}, 0, 0},
        {{FEAT_PRIM, FEAT_PRIMBOOL, FEAT_OPER}, 2, 1},
        {{FEAT_PRIM, FEAT_PRIMBOOL, FEAT_PRIMBOOL}, 2, 2},
        {{FEAT_PRIM, FEAT_PRIM, FEAT_BOOL, FEAT_SUPPRESSED, FEAT_NOPROCESS, FEAT_UNSUPPORTED},
         1,
         0},
        {{FEAT_PRIM, FEAT_OPER, FEAT_OPER, FEAT_NOPROCESS}, 2, 0},
        {{}, -1, -1}, // no primitive at all: no count, the body is given up
    };
    for (const auto& c : cases) {
        std::vector<Feat_struc> feat = of_classes(c.classes);
        // The 5 appears in no expected result, so it shows that the recount writes prim_ops each
        // time, even to 0 or -1, unlike the classification, which may leave it alone.
        int prim_ops = 5;
        EXPECT_EQ(count_history_lines(static_cast<int>(feat.size()), feat.data(), &prim_ops),
                  c.lines)
            << c.classes.size();
        EXPECT_EQ(prim_ops, c.prim_ops) << c.classes.size();
    }
    nx_reader_environment.debug = true;
    std::vector<Feat_struc> feat = of_classes({FEAT_PRIM, FEAT_PRIMBOOL});
    int prim_ops = 0;
    const std::string log = messages([&] { count_history_lines(2, feat.data(), &prim_ops); });
    EXPECT_TRUE(has(log, "<INFO> - 1 boolean operations performed at primary creation time\n"))
        << log;
    EXPECT_EQ(count_history_lines(-2, feat.data(), &prim_ops), -1);
}

TEST_F(Line_Counts_Test, TheCountsFitTheLinesOrSayWhatDoesNot)
{
    // Two rules are checked. Plain primitives must outnumber booleans by one, else the result is
    // 1; booleans, booleaned primitives and operations must add up to lhis, else it is 2. The
    // third case has 0 + 1 + 1 = 2 against 3. The fourth breaks both rules and gives 1. An unknown
    // class is logged but does not change the result.
    const struct {
        std::vector<int> classes;
        int lhis, result;
        const char* error;
    } cases[] = {
        {{FEAT_PRIM, FEAT_PRIMBOOL, FEAT_OPER}, 2, 0, nullptr},
        {{FEAT_PRIM, FEAT_PRIM, FEAT_BOOL, FEAT_UNSUPPORTED, FEAT_SUPPRESSED}, 1, 0, nullptr},
        {{FEAT_PRIM, FEAT_PRIMBOOL, FEAT_OPER}, 3, 2, "nbools = 0, nfeatbools = 1, nops = 1\n"},
        {{FEAT_PRIM, FEAT_PRIM, FEAT_OPER}, 2, 1, "nprims = 2, nbools = 0\n"},
        {{FEAT_PRIM, 9}, 0, 0, "unrecognised ftype_id (9)\n"},
    };
    for (const auto& c : cases) {
        const std::vector<Feat_struc> feat = of_classes(c.classes);
        // The result is stored from inside the lambda because messages() returns the log; the -1
        // matches no expected result, so a call that never ran would show.
        int result = -1;
        const std::string log = messages([&] {
            result = check_feature_counts(feat.data(), static_cast<int>(feat.size()), c.lhis);
        });
        EXPECT_EQ(result, c.result) << c.lhis;
        if (c.error != nullptr)
            EXPECT_TRUE(has(log, c.error)) << log;
        else
            EXPECT_EQ(log, "");
    }
    // The code debug switch adds the records to a misfit.
    nx_reader_environment.code_debug = true;
    // Two plain primitives without a boolean give the misfit 1, which is what brings out the
    // listing of the records.
    const std::vector<Feat_struc> feat = of_classes({FEAT_PRIM, FEAT_PRIM});
    const std::string log =
        messages([&] { EXPECT_EQ(check_feature_counts(feat.data(), 2, 1), 1); });
    EXPECT_TRUE(has(log, "feat[1].ftype_id = 1\n")) << log;
}

TEST_F(Line_Counts_Test, ABooleanedPrimitiveFeedingABooleanIsAPlainPrimitiveAgain)
{
    // Three booleaned primitives, more than the dispatch counted: the list holds them all.
    std::vector<Feat_struc> feat =
        of_classes({FEAT_PRIM, FEAT_PRIMBOOL, FEAT_BOOL, FEAT_PRIMBOOL, FEAT_OPER, FEAT_PRIMBOOL});
    // Tag 5 is the operation at index 4 and tag 3 the boolean at index 2, so the search must go on
    // past the first child.
    feat[1].child_tags = {5, 3}; // the operation first, then the boolean
    // Tag 99 belongs to no record here and tag 5 is the operation. Neither is a boolean, so this
    // primitive stays booleaned.
    feat[3].child_tags = {99, 5};
    // The copy is taken with the children set but before the first call, which changes classes in
    // place; the second call needs the same start.
    std::vector<Feat_struc> again = feat;
    int processed = 0;
    EXPECT_EQ(resolve_primbool_mismatch(feat.data(), 6, 2, &processed), 0);
    // Three booleaned primitives less the one turned plain leave 2, which agrees with the prim_ops
    // of 2 passed in.
    EXPECT_EQ(processed, 2);
    EXPECT_EQ(feat[1].ftype_id, FEAT_PRIM);
    EXPECT_EQ(feat[3].ftype_id, FEAT_PRIMBOOL);
    EXPECT_EQ(feat[5].ftype_id, FEAT_PRIMBOOL);

    // The same records again leave 2 booleaned primitives against a prim_ops of 1. The call
    // returns 1 and does not write processed.
    processed = 0;
    const std::string log =
        messages([&] { EXPECT_EQ(resolve_primbool_mismatch(again.data(), 6, 1, &processed), 1); });
    EXPECT_EQ(processed, 0);
    EXPECT_TRUE(has(log, "Unable to resolve primitive boolean mis-match\n")) << log;
    EXPECT_TRUE(has(log, "prim_ops = 1, np = 2\n")) << log;
}

TEST_F(Line_Counts_Test, APrimitiveBooleanedIntoASubtractedBodyWorksTheOtherWay)
{
    // One earlier subtracting record on the target body swaps unite and subtract, and two cancel
    // each other out. ug_boolean and the matching entry of oper have to change together, so each
    // case gives both before and after.
    const struct {
        const char* what;
        int subtracting_records; // earlier records on the target body that subtract
        int boolean, oper;
        int boolean_after, oper_after;
    } cases[] = {
        {"a subtract becomes a unite", 1, NX_FEATURE_BOOLEAN_SUBTRACT, CSG_SUBTRACT,
         NX_FEATURE_BOOLEAN_UNITE, CSG_UNION},
        {"a unite becomes a subtract", 1, NX_FEATURE_BOOLEAN_UNITE, CSG_UNION,
         NX_FEATURE_BOOLEAN_SUBTRACT, CSG_SUBTRACT},
        {"two subtracting records leave it as it was", 2, NX_FEATURE_BOOLEAN_SUBTRACT, CSG_SUBTRACT,
         NX_FEATURE_BOOLEAN_SUBTRACT, CSG_SUBTRACT},
        {"an intersect is left alone", 1, NX_FEATURE_BOOLEAN_INTERSECT, CSG_INTERSECT,
         NX_FEATURE_BOOLEAN_INTERSECT, CSG_INTERSECT},
        {"no subtracting record", 0, NX_FEATURE_BOOLEAN_UNITE, CSG_UNION, NX_FEATURE_BOOLEAN_UNITE,
         CSG_UNION},
    };
    for (const auto& c : cases) {
        std::vector<Feat_struc> feat = of_classes({FEAT_PRIM, FEAT_PRIM, FEAT_PRIMBOOL, FEAT_PRIM});
        for (int j = 0; j < 2; ++j) {
            // Records belong to the same body when their work_id equals the target_ref of the
            // booleaned primitive, 1001 for records 0 and 1 here.
            feat[static_cast<std::size_t>(j)].work_id = 1001;
            feat[static_cast<std::size_t>(j)].ug_boolean =
                j < c.subtracting_records ? NX_FEATURE_BOOLEAN_SUBTRACT : NX_FEATURE_BOOLEAN_UNITE;
        }
        // A later subtracting record on the same body does not count.
        feat[3].work_id = 1001;
        feat[3].ug_boolean = NX_FEATURE_BOOLEAN_SUBTRACT;
        feat[2].target_ref = 1001;
        feat[2].ug_boolean = c.boolean;
        // The array runs parallel to the records, so the entry at index 2 belongs to the booleaned
        // primitive.
        std::vector<int> oper = {0, 0, c.oper, 0};
        EXPECT_EQ(adjust_primbool_booleans(feat.data(), 4, oper.data()), 0) << c.what;
        EXPECT_EQ(feat[2].ug_boolean, c.boolean_after) << c.what;
        EXPECT_EQ(oper[2], c.oper_after) << c.what;
    }
    std::vector<Feat_struc> feat = of_classes({FEAT_PRIMBOOL, FEAT_PRIMBOOL, FEAT_PRIM});
    feat[0].target_ref = 0;
    feat[1].target_ref = 0;
    // Neither booleaned primitive has a target here and no oper array is given; the call then
    // returns 2 instead of 0.
    EXPECT_EQ(adjust_primbool_booleans(feat.data(), 3, nullptr), 2);
}

TEST_F(Line_Counts_Test, TheRecordDumpNamesRelativesAndListsReferences)
{
    const tag_t block = make("BLOCK", "BLOCK(1)");
    std::vector<Feat_struc> feat(2);
    // The work_id of -1, the ug_boolean of -2 and the hist_proc_no expected below are start
    // values, as the test does not set them itself.
    init_feature_records(feat.data(), 2);
    feat[1].ftype = "BLEND";
    feat[1].fname = "BLEND(2)";
    feat[1].ftype_id = FEAT_OPER;
    feat[1].ug_tag = 77;
    // The parent is a real feature because the dump looks up its name by tag. The 77 in ug_tag is
    // only printed as a number.
    feat[1].parent_tags = {block};
    feat[1].target_ref_feats = {5, 6};
    feat[1].tool_ref_feats = {8};
    const std::string log = messages([&] { print_feature_records(feat.data(), 2); });
    for (const std::string line :
         {"feat[1].ftype = BLEND\n", "feat[1].ftype_id = 0\n", "feat[1].fname = BLEND(2)\n",
          "feat[1].ug_tag = 77\n", "feat[1].work_id = -1\n", "feat[1].num_parents = 1\n",
          "feat[1].num_childs = 0\n", "feat[1].hist_proc_no = 1\n", "feat[1].ug_boolean = -2\n",
          "feat[1].target_ref_feats[1] = 6\n", "feat[1].tool_ref_feats[0] = 8\n"})
        EXPECT_TRUE(has(log, line)) << line << log;
    EXPECT_TRUE(
        has(log, "feat[1].parent_tags[0] = " + std::to_string(block) + ", Name = 'BLOCK(1)'\n"))
        << log;
    // Each record prints the line once, so 2 shows that record 0, left at its start values, is
    // dumped as well.
    EXPECT_EQ(occurrences(log, ".suppressed = 0\n"), 2);
}

TEST_F(Line_Counts_Test, AMetaChildIsFoundAmongTheChildren)
{
    const tag_t block = make("BLOCK");
    const tag_t mirror = make("MIRROR", nullptr, {block});
    // The blend is made before the META feature so that the mirror has another child too; the
    // search must pick by type and not take just any child.
    make("BLEND", nullptr, {mirror});
    const tag_t meta = make("META", "UNITE(4)", {mirror});
    tag_t found = NULL_TAG;
    EXPECT_EQ(has_meta_child(mirror, &found), 1);
    EXPECT_EQ(found, meta);

    found = NULL_TAG;
    const tag_t blended = make("BLEND", nullptr, {block});
    EXPECT_EQ(has_meta_child(blended, &found), 0); // no children
    // Being a META feature itself does not count; only the children are looked at, and this one
    // has none.
    EXPECT_EQ(has_meta_child(meta, &found), 0);
    // Without a match found is not written, so a caller must go by the return value or set the tag
    // beforehand.
    EXPECT_EQ(found, NULL_TAG);
    // For a tag NX has no relatives for, the answer is the same 0 as for no META child; only the
    // logged name of the failed call tells the two apart.
    const std::string log = messages([&] { EXPECT_EQ(has_meta_child(999999, &found), 0); });
    EXPECT_TRUE(has(log, "UF_MODL_ask_feat_relatives")) << log;
}
