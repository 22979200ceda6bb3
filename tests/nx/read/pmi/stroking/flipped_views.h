// What the stroked readers' view tests share: a model view facing the work part and one seen
// from behind it (in a layout), and an annotation shown in the one from behind as the display
// instance of a PMI.
#pragma once

#include <gtest/gtest.h>

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_reading.h"

namespace flipped_views {

inline tag_t model_view(const char* name, const double* m)
{
    Nx_Model_View_Spec spec;
    spec.name = name;
    spec.matrix = m;
    tag_t v = NULL_TAG;
    EXPECT_EQ(nx_create_model_view(&spec, &v), 0);
    return v;
}

struct Views {
    tag_t work = NULL_TAG, behind = NULL_TAG;

    void make()
    {
        const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        const double from_behind[9] = {-1, 0, 0, 0, 1, 0, 0, 0, -1};
        work = model_view("W", identity);
        behind = model_view("B", from_behind);
        tag_t layout = NULL_TAG;
        ASSERT_EQ(nx_create_layout("L", &work, 1, work, &layout), 0);
    }
    // The annotation shown in the view from behind, displaying a PMI of the kind.
    void show_flipped(tag_t annotation, int pmi_kind) const
    {
        ASSERT_EQ(nx_set_annotation_views(annotation, {behind}), 0);
        auto* a = dynamic_cast<NXOpen::Annotations::Annotation*>(
            NXOpen::NXObjectManager::Get(annotation));
        ASSERT_NE(a, nullptr);
        NXOpen::Annotations::PmiCollection* pmis =
            NXOpen::Session::GetSession()->Parts()->Work()->PmiManager()->Pmis();
        ASSERT_NE(pmis->CreatePmi(pmi_kind, {a}, {}, ""), nullptr);
    }
};

} // namespace flipped_views
