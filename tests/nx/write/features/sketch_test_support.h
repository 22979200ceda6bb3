// A fresh NX stand-in part for each test of the sketch writer, the constraint pass and the
// sketch dimensions, with builders of sketch, constraint, dimension2 and expression slots and
// readers of what NX was given.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/sketches.h"
#include "nx/write/features/sketches.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/nx_uf_refsets.h"
#include "tests/nx/write/features/analytic_primitives_test_support.h"

namespace sketch_test {

using creators_test::has;
using creators_test::occurrences;

template <typename T>
T* array_of(const std::vector<T>& values)
{
    T* a = static_cast<T*>(std::calloc(values.size() > 0 ? values.size() : 1, sizeof(T)));
    for (size_t i = 0; i < values.size(); ++i) a[i] = values[i];
    return a;
}

// One datum of a dimension: entity, kind and point code.
struct Datum {
    int he_id;
    int type = DATUM_LINE;
    int dim_point = DATUM_END_1;
};

// A text block of a dimension: origin, orientation and sub-text height (0: no sub-text).
struct Text {
    Vec3 origin{0, 0, 0};
    int relative_to = DIM2_ORIENT_VIEW;
    int orientation = 1;
    double distance = 0;
    double base_angle = 0;
    double height = 0;
};

class Sketch_Test : public creators_test::Creators_Test {
protected:
    void SetUp() override
    {
        Creators_Test::SetUp();
        design_ = add_design();
    }

    struct Lists {
        std::vector<int> geoms, dims, exps, cons, prims;
    };

    // A sketch on the plane (origin, x axis, y axis; the XY plane by default), TAG name when given.
    int add_sketch(const Lists& l, const char* tag = nullptr, const double* cpln = nullptr)
    {
        const Sketch_Lists lists{static_cast<int>(l.prims.size()),
                                 l.prims.data(),
                                 static_cast<int>(l.geoms.size()),
                                 l.geoms.data(),
                                 static_cast<int>(l.dims.size()),
                                 l.dims.data(),
                                 l.exps.data(),
                                 static_cast<int>(l.cons.size()),
                                 l.cons.data()};
        static const double xy[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        const int id =
            add(GCO_SKETCH, create_sketch(GCO_SKETCH_FULL, cpln != nullptr ? cpln : xy, &lists));
        if (tag != nullptr) {
            EXPECT_EQ(add_tag_attribute(slots(), id, tag), 0);
        }
        return id;
    }

    int add_constraint(int type, const std::vector<Constraint_geometry>& geoms)
    {
        std::vector<Constraint_geometry*> g;
        for (const Constraint_geometry& c : geoms)
            g.push_back(create_constraint_geometry(GCO_CONSTRAINT_FULL, c.geom_id, c.vertex_type,
                                                   c.vertex_index, c.use_help, c.help_point,
                                                   c.help_parm));
        GCO_Constraint* c =
            create_gco_constraint(GCO_CONSTRAINT_FULL, type, static_cast<int>(g.size()), g.data());
        for (Constraint_geometry*& p : g) free_constraint_geometry(&p);
        return add(GCO_CONSTRAINT, c);
    }

    int add_expression(const char* text)
    {
        return add(GCO_EXPRESSION, create_expression(GCO_EXPRESSION_FULL, 0, text));
    }

    // A dimension2 of the kind with its datums and, when given, one text block.
    int add_dimension(int dim_type, int sub_type, const std::vector<Datum>& datums,
                      const Text* text = nullptr)
    {
        GCO_Dimension2* d = create_dimension2(0);
        d->dim_type = dim_type;
        d->sub_type = sub_type;
        d->ndatum = static_cast<int>(datums.size());
        d->datum = array_of(std::vector<GCO_Dim2_Datum*>(datums.size(), nullptr));
        for (size_t i = 0; i < datums.size(); ++i) {
            d->datum[i] = static_cast<GCO_Dim2_Datum*>(std::calloc(1, sizeof(GCO_Dim2_Datum)));
            *d->datum[i] = GCO_Dim2_Datum{datums[i].he_id, 0, datums[i].type, datums[i].dim_point};
        }
        if (text != nullptr) {
            d->ntext = 1;
            d->text = array_of(std::vector<Gco_char_block2*>{create_dim2_text(0)});
            Gco_char_block2& b = *d->text[0];
            b.origin = text->origin;
            b.orientation_relative_to = text->relative_to;
            b.text_orientation = text->orientation;
            b.text_to_dim_line_dist = text->distance;
            b.params.base_angle = text->base_angle;
            if (text->height > 0) {
                b.nstxt = 1;
                b.stxt = array_of(std::vector<GCO_Dim2_Subtext*>{create_dim2_subtext(0)});
                b.stxt[0]->params.height = text->height;
            }
        }
        return add(GCO_DIMENSION2, d);
    }

    // A full circle of radius r about (cx, cy, 0) in the XY plane.
    int add_circle(double cx, double cy, double r)
    {
        GCO_Conic* c = conic('a', 0, 2 * M_PI, r, r);
        c->vertex = Vec3{cx, cy, 0};
        return add(GCO_CONIC, c);
    }
    // An arc of radius r about the origin from a0 to a1 (radians).
    int add_arc(double r, double a0, double a1) { return add(GCO_CONIC, conic('a', a0, a1, r, r)); }

    // The sketch of the name in the work part, NULL_TAG when there is none.
    static tag_t sketch_named(const std::string& name)
    {
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_OBJ_cycle_by_name_and_type(UF_ASSEM_ask_work_part(), name.c_str(),
                                                UF_sketch_type, false, &t),
                  0);
        return t;
    }

    static std::vector<tag_t> members_of(tag_t sketch)
    {
        int n = 0;
        tag_t* m = nullptr;
        EXPECT_EQ(nx_sketch_members(sketch, &n, &m), 0);
        std::vector<tag_t> out(m, m + n);
        UF_free(m);
        return out;
    }

    static std::vector<tag_t> constraints_of(tag_t sketch)
    {
        int n = 0;
        tag_t* c = nullptr;
        EXPECT_EQ(nx_sketch_constraints(sketch, &n, &c), 0);
        std::vector<tag_t> out(c, c + n);
        UF_free(c);
        return out;
    }

    static int constraint_type(tag_t constraint)
    {
        UF_SKET_con_type_t t = 0;
        EXPECT_EQ(nx_sketch_constraint_type(constraint, &t), 0);
        return t;
    }

    static std::string expression_text(tag_t exp)
    {
        char* s = nullptr;
        EXPECT_EQ(UF_MODL_ask_exp_tag_string(exp, &s), 0);
        std::string out = s != nullptr ? s : "";
        UF_free(s);
        return out;
    }

    // The origin the dimension was made with, from the call's journal line.
    static bool dimension_origin(tag_t dim, double origin[3])
    {
        const std::string journal = nx_journal_text();
        const std::string call = "UF_SKET_create_dimensional_constraint(";
        const std::string out = "constraint=" + std::to_string(dim);
        for (size_t at = journal.find(call); at != std::string::npos;
             at = journal.find(call, at + 1)) {
            const std::string line = journal.substr(at, journal.find('\n', at) - at);
            const size_t o = line.find(out);
            if (o == std::string::npos ||
                std::isdigit(static_cast<unsigned char>(line[o + out.size()])))
                continue;
            const size_t p = line.find("origin=[");
            if (p == std::string::npos) return false;
            return std::sscanf(line.c_str() + p, "origin=[%lf, %lf, %lf]", &origin[0], &origin[1],
                               &origin[2]) == 3;
        }
        return false;
    }

    // The sketch written and reopened by the constraint pass; its tag.
    tag_t write_and_constrain(int sketch, std::string* text = nullptr)
    {
        tag_t tag = NULL_TAG;
        const std::string t = messages([&] {
            EXPECT_EQ(wr_sketch_ug(slots(), block_.num_ents, sketch), 0);
            constrain_sketch_ug(slots(), block_.num_ents, sketch, 0, nullptr, &tag);
        });
        if (text != nullptr) *text = t;
        return tag;
    }

    int count() const { return block_.num_ents; }

    int design_ = 0;
};

} // namespace sketch_test
