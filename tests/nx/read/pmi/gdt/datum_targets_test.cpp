// A datum identifier read with its datum targets: a target entity per target of a kind the model
// holds, named by the datum's label and the target's number, with its point entities after it;
// then the datum feature on the datum's faces, naming the targets made. Targets are made with the
// stand-in's creators on the fixture's block; none of them has a display instance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/drafting/gdt_codes.h"
#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/relations.h"
#include "nx/read/notes/gdt_display_readers.h"
#include "nx/read/pmi/gdt/gdt_readers.h"
#include "platform/nx/nx_session.h"
#include "tests/nx/read/pmi/gdt/gdt_fixture.h"

namespace {

using gdt_test::has;

class Datum_Targets_Test : public gdt_test::Gdt_Reader_Test {
protected:
    void SetUp() override
    {
        Gdt_Reader_Test::SetUp();
        addin_options.view.read_pmi = PMI_READ_SEMANTIC;
        ASSERT_EQ(UF_MODL_ask_face_body(faces_[0], &body_), 0);
    }
    tag_t smart_point(double x, double y, double z)
    {
        tag_t s[3];
        const double v[3] = {x, y, z};
        for (int i = 0; i < 3; ++i) EXPECT_EQ(UF_SO_create_scalar_double(body_, 0, v[i], &s[i]), 0);
        tag_t p = NULL_TAG;
        EXPECT_EQ(UF_SO_create_point_3_scalars(body_, 3, s, &p), 0);
        return p;
    }
    tag_t point_target(tag_t datum, int number, double x, double y, double z)
    {
        UF_GDT_target_point_s r{smart_point(x, y, z), {x, y, z}, datum, number};
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_GDT_create_target_point(&r, &t), 0);
        return t;
    }
    tag_t line_target(tag_t datum, int number)
    {
        UF_GDT_target_line_s r{smart_point(0, 0, 10), smart_point(40, 0, 10), datum, number};
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_GDT_create_target_line(&r, &t), 0);
        return t;
    }
    tag_t circle_target(tag_t datum, int number, double diameter, double second)
    {
        UF_GDT_target_dia_s r{datum, number, smart_point(5, 5, 10), diameter, 2, second, 2, 1, 0};
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_GDT_create_target_dia_area(&r, &t), 0);
        return t;
    }
    tag_t rect_target(tag_t datum, int number, double width, double height)
    {
        UF_GDT_target_rect_s r{datum, number, smart_point(6, 7, 10), 1, 0, width, 2, height, 2};
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_GDT_create_target_rect_area(&r, &t), 0);
        return t;
    }
    // The relation values of the code on the slot, in order.
    std::vector<int> related(int id, int code) const
    {
        std::vector<int> values;
        const GCO_Relations* r = block_.gco_data[id].relations;
        for (int k = 0; r != nullptr && k < r->count; ++k)
            if (r->entries[k].code == code) values.push_back(r->entries[k].value);
        return values;
    }
    std::string name_of(int id)
    {
        char* text = dup_tag_attribute(slots(), id);
        std::string name = text != nullptr ? text : "";
        std::free(text);
        return name;
    }
    const GCO_Point* point(int id) const
    {
        const GCO_Data& s = block_.gco_data[id];
        return s.header != nullptr && s.header->entity_type == GCO_POINT
                   ? static_cast<const GCO_Point*>(s.entity)
                   : nullptr;
    }
    tag_t body_ = NULL_TAG;
};

// A point target and a line target: the point target with its point, the line target with its
// two, then the datum listing both in NX's order; the targets' names "%s%d", each entity's
// source id its NX object's.
TEST_F(Datum_Targets_Test, PointAndLineTargetsComeBeforeTheDatumThatListsThem)
{
    const tag_t a = datum(faces_[1], "A");
    const tag_t p = point_target(a, 1, 3, 4, 10), l = line_target(a, 2);
    int gco = 2;
    int id = -1;
    const std::string log = messages([&] { id = RD_GDT_datum_targets_UG(a, slots(), &gco); });
    ASSERT_EQ(id, 7) << log;
    EXPECT_EQ(gco, 8);
    EXPECT_EQ(record(2)->dim_type, DIM2_DATUM_TARGET);
    EXPECT_EQ(record(2)->sub_type, TARGET_POINT);
    EXPECT_EQ(slot(2).he_id, static_cast<int>(p));
    EXPECT_EQ(name_of(2), "A1");
    const GCO_Point* at = point(3);
    ASSERT_NE(at, nullptr);
    EXPECT_DOUBLE_EQ(at->x, 3);
    EXPECT_DOUBLE_EQ(at->y, 4);
    EXPECT_DOUBLE_EQ(at->z, 10);
    EXPECT_EQ(record(4)->sub_type, TARGET_LINE);
    EXPECT_EQ(slot(4).he_id, static_cast<int>(l));
    EXPECT_EQ(name_of(4), "A2");
    ASSERT_NE(point(5), nullptr);
    ASSERT_NE(point(6), nullptr);
    EXPECT_DOUBLE_EQ(point(6)->x, 40);
    EXPECT_EQ(record(7)->dim_type, DIM2_DATUM_FEATURE);
    EXPECT_EQ(slot(7).he_id, static_cast<int>(a));
    EXPECT_EQ(name_of(7), "A");
    EXPECT_EQ(related(7, REL_DATUM_TARGET), (std::vector<int>{2, 4}));
    EXPECT_EQ(related(7, REL_APPLIES_TO), (std::vector<int>{static_cast<int>(faces_[1])}));
    EXPECT_EQ(run_status.read_status, 0) << log;
    EXPECT_EQ(nx_allocated_count(), 0u) << "what NX gave is released";
}

// Each kind its target code, display instance subtype and sizes: a circle passes its diameter
// and second size, a rectangle its sides in their order.
TEST_F(Datum_Targets_Test, EachKindHasItsCodeInstanceSubtypeAndSizes)
{
    const tag_t b = datum(faces_[1], "B");
    point_target(b, 1, 0, 0, 10);
    line_target(b, 2);
    circle_target(b, 3, 6, 1.5);
    rect_target(b, 4, 10, 4);
    int gco = 0;
    int id = -1;
    const std::string log = messages([&] { id = RD_GDT_datum_targets_UG(b, slots(), &gco); });
    ASSERT_EQ(id, 9) << log;
    struct Expected {
        int id, code, subtype;
        double sizes[2];
    };
    const Expected kinds[] = {{0, TARGET_POINT, 2, {0, 0}},
                              {2, TARGET_LINE, 3, {0, 0}},
                              {5, TARGET_CIRCLE, 6, {6, 1.5}},
                              {7, TARGET_RECTANGLE, 5, {10, 4}}};
    for (const Expected& k : kinds) {
        SCOPED_TRACE(k.code);
        EXPECT_EQ(record(k.id)->sub_type, k.code);
        EXPECT_TRUE(has(log, "(req type,subtype = (248, " + std::to_string(k.subtype) + "))"))
            << log;
        if (k.code == TARGET_CIRCLE || k.code == TARGET_RECTANGLE) {
            ASSERT_EQ(record(k.id)->nvals, 2);
            EXPECT_DOUBLE_EQ(record(k.id)->value[0], k.sizes[0]);
            EXPECT_DOUBLE_EQ(record(k.id)->value[1], k.sizes[1]);
        }
    }
    EXPECT_TRUE(has(log, "(req type,subtype = (248, 1))")) << log;
    EXPECT_EQ(related(9, REL_DATUM_TARGET), (std::vector<int>{0, 2, 5, 7}));
}

// A cylindrical target, or one of a kind the model does not hold, makes no entity and no
// relation: the datum names only the targets made (a relation has no place for an absent one).
TEST_F(Datum_Targets_Test, TargetOfAnotherKindMakesNothingAndIsNotListed)
{
    const tag_t a = datum(faces_[1], "A");
    const tag_t cyl = circle_target(a, 1, 6, 2), other = circle_target(a, 2, 6, 2);
    point_target(a, 3, 1, 1, 10);
    const int cylindrical = UF_GDT_DATUM_TARGET_CYL_TYPE, unknown = 99;
    ASSERT_EQ(nx_set_gdt_tolerance_types(cyl, 1, &cylindrical), 0);
    ASSERT_EQ(nx_set_gdt_tolerance_types(other, 1, &unknown), 0);
    int gco = 0;
    ASSERT_EQ(RD_GDT_datum_targets_UG(a, slots(), &gco), 2);
    EXPECT_EQ(gco, 3);
    EXPECT_EQ(record(0)->sub_type, TARGET_POINT);
    EXPECT_EQ(name_of(0), "A3");
    EXPECT_EQ(related(2, REL_DATUM_TARGET), (std::vector<int>{0}));
    EXPECT_EQ(run_status.read_status, 0);
}

// A datum without targets is the datum entity alone; faces NX gives as negative numbers are
// related by their absolute values; a long label names its targets whole.
TEST_F(Datum_Targets_Test, LabelsFacesAndDatumsWithoutTargets)
{
    const tag_t a = datum(faces_[2], "A");
    ASSERT_EQ(nx_inject_faults("UF_GDT_ask_feature_parms=answer:1@1"), 0);
    int gco = 4;
    ASSERT_EQ(RD_GDT_datum_targets_UG(a, slots(), &gco), 4);
    EXPECT_EQ(gco, 5);
    EXPECT_EQ(related(4, REL_DATUM_TARGET), std::vector<int>{});
    EXPECT_EQ(related(4, REL_APPLIES_TO), (std::vector<int>{static_cast<int>(faces_[2])}));
    nx_clear_faults();
    const std::string label(40, 'L');
    const tag_t l = datum(faces_[3], label.c_str());
    point_target(l, 12, 0, 0, 10);
    ASSERT_EQ(RD_GDT_datum_targets_UG(l, slots(), &gco), 7);
    EXPECT_EQ(name_of(5), label + "12");
}

// The semantic display record the walker leaves in the slot becomes the datum entity.
TEST_F(Datum_Targets_Test, DisplayRecordInTheSlotBecomesTheDatum)
{
    const tag_t a = datum(faces_[1], "A");
    instance(a, UF_GDT_DATUM_INSTANCE);
    int gco = 3;
    ASSERT_EQ(RD_GDT_datum_targets_UG(a, slots(), &gco), 3);
    ASSERT_NE(slot(3).header, nullptr);
    EXPECT_EQ(slot(3).header->entity_type, GCO_DIMENSION2);
    EXPECT_EQ(record(3)->dim_type, DIM2_DATUM_FEATURE);
    EXPECT_EQ(slot(3).he_id, static_cast<int>(a));
    EXPECT_EQ(gco, 4);
}

// A full block: a target whose points have no room is an error and is not listed, the datum still
// takes the free slot; a datum without a free slot is not stored. Nothing past the capacity.
TEST_F(Datum_Targets_Test, FullBlockIsAnErrorAndNothingIsWrittenPastIt)
{
    const tag_t a = datum(faces_[1], "A");
    const tag_t t = line_target(a, 1);
    nx_reader_state.initial_capacity = 4;
    int gco = 2;
    int id = -1;
    std::string log = messages([&] { id = RD_GDT_datum_targets_UG(a, slots(), &gco); });
    ASSERT_EQ(id, 2) << log;
    EXPECT_TRUE(has(log, "ERROR : no free gco id for datum target of GDT tag " + std::to_string(t)))
        << log;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    EXPECT_EQ(record(2)->dim_type, DIM2_DATUM_FEATURE);
    EXPECT_EQ(related(2, REL_DATUM_TARGET), std::vector<int>{});
    EXPECT_EQ(slot(4).entity, nullptr);
    run_status.read_status = 0;
    gco = 4;
    log = messages([&] { EXPECT_EQ(RD_GDT_datum_targets_UG(a, slots(), &gco), -1); });
    EXPECT_TRUE(has(log, "ERROR : no free gco id for datum feature of GDT tag")) << log;
    EXPECT_EQ(gco, 4);
    EXPECT_EQ(slot(4).entity, nullptr);
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
}

// NX failing to give the label stores nothing; failing to give a target's kind, parameters or
// points leaves that target out; failing to give the faces leaves the datum without them. Each
// time the run is told.
TEST_F(Datum_Targets_Test, NxFailuresLeaveOutWhatTheyCannotGive)
{
    const tag_t a = datum(faces_[1], "A");
    line_target(a, 1);
    point_target(a, 2, 1, 1, 10);
    struct Case {
        const char* fault;
        int result;
        std::vector<int> targets;
    };
    const Case cases[] = {{"UF_GDT_ask_label_of_datum=ifail:947002@1", -1, {}},
                          {"UF_GDT_ask_feature_parms=ifail:947002@1", 5, {0, 3}},
                          {"UF_GDT_ask_tolerance_types=ifail:947002@1", 2, {0}},
                          {"UF_GDT_ask_target_line_parms=ifail:947002@1", 2, {0}},
                          {"UF_CURVE_ask_point_data=ifail:947002@2", 2, {0}},
                          {"UF_GDT_ask_targets_of_datum=ifail:947002@1", 0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        for (int id = 0; id < 6; ++id) remove_gco_entity(slots(), id);
        run_status.read_status = 0;
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        int gco = 0;
        messages([&] { EXPECT_EQ(RD_GDT_datum_targets_UG(a, slots(), &gco), c.result); });
        if (c.result >= 0) {
            EXPECT_EQ(related(c.result, REL_DATUM_TARGET), c.targets);
            EXPECT_EQ(related(c.result, REL_APPLIES_TO).empty(), c.result == 5);
        }
        EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
        nx_clear_faults();
    }
}

} // namespace
