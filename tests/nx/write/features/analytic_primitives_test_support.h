// A fresh NX stand-in part for each test of the feature creators, with builders of primitive
// slots and the measures the tests compare with analytic values: volumes, centroids, the WCS and
// the texts of expressions.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/store/feature_records.h"
#include "maths/vecmath.h"
#include "nx/write/settings/nx_write_settings.h"
#include "platform/nx/nx_uf.h"
#include "tests/nx/write/entities/entities_test_support.h"

namespace creators_test {

using driver_test::has;
using driver_test::occurrences;

// Both values are in millimetre units, as mass_of converts what NX reports in metres, and both
// stay zero until it does.
struct Mass {
    double volume = 0; // mm^3
    double centroid[3] = {0, 0, 0};
};

class Creators_Test : public entities_test::Entities_Test {
protected:
    // A sphere, cylinder, cone or torus slot; null texts stand for the value printed.
    int add_prot(int kind, const Vec3& p1, const Vec3& p2, double r1, double r2, double h = 0,
                 const char* r1_exp = nullptr, const char* r2_exp = nullptr,
                 const char* h_exp = nullptr)
    {
        GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
        // Each number gets its own buffer because all three texts are in use during this one call.
        // With a shared buffer, radii 5 and 3 would both read as whichever was printed last.
        GCO_Prot* prot = create_prot(GCO_FEATURE_FULL, fi, &p1, &p2, value(r1, r1_exp, t1_),
                                     value(r2, r2_exp, t2_), value(h, h_exp, t3_));
        free_feature_info(&fi);
        return add_psol(kind, prot);
    }

    // A null exps prints all three lengths, and a null entry prints just its own. Lengths 10, 20,
    // 30 with exps {nullptr, "w", nullptr} give the texts "10", "w" and "30".
    int add_ppipd(const Vec3& origin, const Vec3& x, const Vec3& y, const Vec3& z,
                  const double lengths[3], const char* const* exps = nullptr)
    {
        char texts[3][32];
        const char* e[3];
        for (int i = 0; i < 3; ++i) {
            std::snprintf(texts[i], sizeof texts[i], "%.16g", lengths[i]);
            e[i] = exps != nullptr && exps[i] != nullptr ? exps[i] : texts[i];
        }
        GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
        GCO_Ppipd* p = create_ppipd(GCO_FEATURE_FULL, fi, &origin, &x, &y, &z, lengths, e,
                                    Feature_Value{0.0, "0.0"});
        free_feature_info(&fi);
        return add_psol(PSOL_BOX, p);
    }

    // The cast and the choice of prim.prot are unchecked, so id must name a slot made by add_prot,
    // not by add_ppipd.
    GCO_Prot* prot(int id) { return static_cast<GCO_Psol*>(slot(id).entity)->prim.prot; }

    // The mass of a body, or of a feature's body.
    static Mass mass_of(tag_t object)
    {
        Mass m;
        tag_t body = object;
        int type = 0, subtype = 0;
        // EXPECT rather than ASSERT, since GoogleTest's fatal assertions can't be used in a
        // function that returns a value. After a failure the code therefore runs on, with its
        // initial values in place.
        EXPECT_EQ(UF_OBJ_ask_type_and_subtype(object, &type, &subtype), 0);
        if (type == UF_feature_type) {
            EXPECT_EQ(UF_MODL_ask_feat_body(object, &body), 0);
        }
        double props[NX_MASS_PROPS_COUNT] = {};
        const double accuracy[11] = {0.99};
        EXPECT_EQ(UF_MODL_ask_mass_props_3d(&body, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0,
                                            NX_MASS_ACCURACY_RELATIVE, accuracy, props, nullptr),
                  0);
        // 1 m^3 is 1e9 mm^3 and 1 m is 1e3 mm: a 100 mm cube reported as 0.001 becomes 1e6, and a
        // centroid at 0.05 becomes 50.
        m.volume = props[NX_MASS_VOLUME] * 1e9;
        for (int k = 0; k < 3; ++k) m.centroid[k] = props[NX_MASS_CENTROID + k] * 1e3;
        return m;
    }

    static tag_t wcs()
    {
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CSYS_ask_wcs(&t), 0);
        return t;
    }

    // The parameter texts a feature was made with, in the order the feature keeps them.
    static std::vector<std::string> expressions_of(tag_t feature)
    {
        std::vector<std::string> out;
        int n = 0;
        tag_t* exps = nullptr;
        EXPECT_EQ(nx_feature_expressions(feature, &n, &exps), 0);
        for (int i = 0; i < n; ++i) {
            char* s = nullptr;
            EXPECT_EQ(UF_MODL_ask_exp_tag_string(exps[i], &s), 0);
            // A null text becomes an empty one, so entry i of the result still belongs to
            // expression i.
            out.push_back(s != nullptr ? s : "");
            UF_free(s);
        }
        UF_free(exps);
        return out;
    }

    static int sign_of(tag_t feature)
    {
        UF_FEATURE_SIGN s = -1;
        EXPECT_EQ(nx_feature_sign(feature, &s), 0);
        return s;
    }

private:
    // A given text is passed on beside v without comparing the two. Otherwise buffer must hold at
    // least 32 characters and outlive the result, which points into it.
    static Feature_Value value(double v, const char* exp, char* buffer)
    {
        if (exp != nullptr) return Feature_Value{v, exp};
        std::snprintf(buffer, 32, "%.16g", v);
        return Feature_Value{v, buffer};
    }

    int add_psol(int kind, void* record)
    {
        GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, kind);
        psol->prim.record = record;
        return add(GCO_PSOL, psol);
    }

    // Members, because value() returns pointers into them. The next add_prot call that prints a
    // number overwrites its text.
    char t1_[32], t2_[32], t3_[32];
};

} // namespace creators_test
