// Faces of test bodies found by where they lie, for the sweep tests that trim to them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "platform/nx/nx_uf.h"

namespace nx_test {

// The body's face whose box is flat at z (NULL_TAG: none).
inline tag_t face_at_z(tag_t body, double z)
{
    uf_list_p_t faces = nullptr;
    EXPECT_EQ(UF_MODL_ask_body_faces(body, &faces), 0);
    int n = 0;
    UF_MODL_ask_list_count(faces, &n);
    tag_t found = NULL_TAG;
    for (int i = 0; i < n; ++i) {
        tag_t f = NULL_TAG;
        double box[6];
        UF_MODL_ask_list_item(faces, i, &f);
        if (UF_MODL_ask_bounding_box(f, box) == 0 && std::fabs(box[2] - z) < 1e-6 &&
            std::fabs(box[5] - z) < 1e-6)
            found = f;
    }
    UF_MODL_delete_list(&faces);
    return found;
}

} // namespace nx_test
