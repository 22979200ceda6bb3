// The attribute report and the bill of materials over a small ditto tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "gco/attributes/named_attributes.h"
#include "store_ops/reports/attribute_report.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr int TAG_CODE = 1001;

// Slot 0 the design; details and dittos added by the test.
struct Tree {
    GCO_Block block{nullptr, 0, 0, -1};
    explicit Tree(int n)
    {
        expand_gco_block(&block, n);
        // Set by hand, since put() writes straight into the slots. It also counts slots a test
        // leaves empty, such as slot 5 in the first tree of six, so the code under test has to
        // pass over those.
        block.num_ents = n;
        auto* d = static_cast<GCO_Design*>(std::calloc(1, sizeof(GCO_Design)));
        d->record_type = GCO_DESIGN;
        d->name = strdup("MODEL");
        put(0, GCO_DESIGN, d, 'n');
    }
    ~Tree() { free_gco_block(&block); }
    // Hands the record over to the block. The slot must be filled before attributes are added to
    // it, as detail() does.
    void put(int id, int type, void* record, char usage)
    {
        GCO_Data& s = block.gco_data[id];
        s.he_id = id;
        s.header = create_entity_header(600, type, 0, 'm', 0, 'y', usage);
        s.entity = record;
    }
    void detail(int id, const char* name, std::initializer_list<int> members)
    {
        auto* d = static_cast<GCO_Detail*>(std::calloc(1, sizeof(GCO_Detail)));
        d->record_type = GCO_DETAIL;
        d->num_ents = static_cast<int>(members.size());
        // One element more than needed, so that a detail without members still asks for a block of
        // nonzero size.
        d->ents = static_cast<int32_t*>(std::calloc(members.size() + 1, sizeof(int32_t)));
        int k = 0;
        for (int m : members) d->ents[k++] = m;
        put(id, GCO_DETAIL, d, 'g');
        // The detail's name is stored as an attribute, and this is the name that turns up in the
        // lines of the bill.
        add_text_attribute_k_u(block.gco_data, id, TAG_CODE, "TAG", name, 'k');
    }
    // The default usage is for a ditto placed at the top; the members of assembly A are given 'g'
    // instead.
    void ditto(int id, int detail_id, char usage = 'n')
    {
        auto* d = static_cast<GCO_Ditto*>(std::calloc(1, sizeof(GCO_Ditto)));
        d->record_type = GCO_DITTO;
        d->detail_id = detail_id;
        d->scale = 1.0;
        put(id, GCO_DITTO, d, usage);
    }
    // Reads the bill back from the attributes of the design, in row order. With no attributes at
    // all the list is empty.
    std::vector<std::string> bom() const
    {
        std::vector<std::string> lines;
        const GCO_Attributes* a = block.gco_data[0].attributes;
        for (int r = 0; a != nullptr && r < a->count; ++r)
            if (a->rows[r].code == ATTR_BOM_PROPERTY) lines.push_back(a->rows[r].values[0].t);
        return lines;
    }
};

// The search goes on one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
size_t occurrences(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

} // namespace

TEST(BillOfMaterials, ThreeTopDittosOfOnePartAndAnAssemblyOfTwo)
{
    Tree t(6);
    t.detail(1, "P", {});
    t.ditto(2, 1);
    t.ditto(3, 1);
    t.ditto(4, 1);
    EXPECT_EQ(add_bom_properties(&t.block), 0);
    EXPECT_EQ(t.bom(), (std::vector<std::string>{"BOM: Part: P: Quantity 3",
                                                 "BOM: Input: MODEL: Quantity 1"}));
    // A detail A holding two dittos of P, used once at the top.
    Tree a(7);
    a.detail(1, "P", {});
    // Dittos 2 and 3 belong to detail A, so they are not counted at the top. P still gets quantity
    // 2, because the one ditto of A brings both of them.
    a.ditto(2, 1, 'g');
    a.ditto(3, 1, 'g');
    a.detail(4, "A", {2, 3});
    a.ditto(5, 4);
    EXPECT_EQ(count_sub_dittos(&a.block, 5), 2);
    add_bom_properties(&a.block);
    EXPECT_EQ(a.bom(),
              (std::vector<std::string>{"BOM: Part: P: Quantity 2", "BOM: Assy: A: Quantity 1",
                                        "BOM: Input: MODEL: Quantity 1"}));
}

TEST(BillOfMaterials, DetailHoldingADittoOfItselfEndsAndBadDetailIdsAreNoDetail)
{
    Tree t(5);
    t.detail(1, "LOOP", {2});
    t.ditto(2, 1); // the detail's own member places the detail again
    t.ditto(3, 99);
    t.ditto(4, -7);
    // Ditto 2 places detail 1, whose only member is ditto 2 again. The walk must stop there:
    // nothing is counted below it, and it occurs once. Having a member still makes LOOP an
    // assembly and not a part.
    EXPECT_EQ(count_sub_dittos(&t.block, 2), 0);
    std::vector<Ditto_Occurrence> o;
    collect_ditto_occurrences(&t.block, 2, &o);
    EXPECT_EQ(o.size(), 1u);
    add_bom_properties(&t.block);
    // The ids 99 and -7 lie outside the five slots, so dittos 3 and 4 add no line.
    EXPECT_EQ(t.bom(), (std::vector<std::string>{"BOM: Assy: LOOP: Quantity 1",
                                                 "BOM: Input: MODEL: Quantity 1"}));
}

TEST(AttributeReport, TwoDittosOfOneDetailWriteTheDetailOnce)
{
    Tree t(4);
    t.detail(1, "P", {});
    t.ditto(2, 1);
    t.ditto(3, 1);
    add_text_attribute_k_u(t.block.gco_data, 2, 500, "PART_NO", "A\nB", 'u');
    add_text_attribute_k_u(t.block.gco_data, 3, 500, "PART_NO", "C", 'u');
    const std::string path = std::string(QUILLON_BINARY_DIR) + "/attribute_report_test.txt";
    write_attribute_report(&t.block, path, "");
    const std::string text = quillon_test::read_file(path);
    EXPECT_EQ(occurrences(text, "Ditto Ent Attrs - (instance_node) ("), 2u) << text;
    // Both dittos refer to detail 1, yet its section with the TAG line may appear only once, while
    // each ditto has a section of its own.
    EXPECT_EQ(occurrences(text, "Detail Ent Attrs - (part_node) (1)\n\n\tTAG = P\n"), 1u) << text;
    EXPECT_NE(text.find("\tPART_NO = A B\n"), std::string::npos); // line breaks as blanks
    // The heading and its two line breaks are 19 characters and must be the very start of the
    // file.
    EXPECT_EQ(text.compare(0, 19, "Attributes in ZID\n\n"), 0);
    std::remove(path.c_str());
}

TEST(AttributeReport, ValuesAreWrittenByTheirType)
{
    Tree t(1);
    const double d[] = {0.1, 1e20};
    add_named_double_array_attribute(t.block.gco_data, 0, 600, "REALS", 2, d);
    std::string value;
    // The design had no attributes before, so the new one is row 0. The values are separated by a
    // blank and written in short form: 0.1 without trailing digits, and 1e20 with an exponent.
    EXPECT_EQ(format_attribute_value(t.block.gco_data, 0, 0, &value), 1);
    EXPECT_EQ(value, "0.1 1e+20");
}
