// A master part with a drawing, written as QPRT text, and a drawing part holding the master as
// a component: what the master-model export works on.
//
// master.prt: lines L1 (id 1, colour 6, attribute "MAKER"="ACME") and L2 (id 2), group G of both
// (3), drawing D1 (4), model view TOP (5) placed on D1 as member view TOP@1 (6, L2 erased from
// it), a note (7) on D1's sheet view, an expression (8), a point P1 (9) blanked-marked with the
// null attribute "KW_BLANKED", a second drawing D2 (10), a matrix (11) that arc A1 (12) and a
// csys (13) use, a trace line over L1 (14); the extra records given after them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_drawings.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/platform/nx/nx_fixture.h"

namespace nx_test {

inline std::string all_layers()
{
    std::string layers;
    for (int l = 1; l <= 256; ++l) layers += (l > 1 ? "," : "") + std::to_string(l);
    return layers;
}

inline std::string master_text(const std::vector<std::string>& extra = {})
{
    const std::string identity = "1,0,0,0,1,0,0,0,1";
    std::vector<std::string> records = {
        "line id=1 start=0,0,0 end=10,0,0",
        "name of=@1 text=\"L1\"",
        "display of=@1 layer=1 color=6 blank=0 font=1 width=0",
        "attribute of=@1 title=\"MAKER\" type=5 index=-3 value=\"ACME\"",
        "line id=2 start=0,0,0 end=0,10,0",
        "name of=@2 text=\"L2\"",
        "group id=3 members=1,2",
        "name of=@3 text=\"G\"",
        "drawing id=4 layers=" + all_layers(),
        "name of=@4 text=\"D1\"",
        "modelview id=5 type=0 matrix=" + identity + " layers=" + all_layers(),
        "name of=@5 text=\"TOP\"",
        "modelview id=6 type=1 matrix=" + identity + " layers=" + all_layers(),
        "name of=@6 text=\"TOP@1\"",
        "member_view of=@6 drawing=@4 view=@5 order=1 reference=100,50 scale=1 rect=0,0,0,0 "
        "angle=0",
        "view_erased of=@2 view=@6",
        "note id=7",
        "note_text of=@7 type=1 font=0 origin=5,5,0 size=1 height=1 gap=0 line_spacing=0 "
        "lines=\"TITLE\"",
        "view_dependent of=@7 view=@4",
        "expression id=8 text=\"a=1\" value=1",
        "point id=9 at=1,2,3",
        "name of=@9 text=\"P1\"",
        "attribute of=@9 title=\"KW_BLANKED\" type=4 index=-3 value=null",
        "drawing id=10 layers=" + all_layers(),
        "name of=@10 text=\"D2\"",
        "matrix id=11 values=" + identity,
        "arc id=12 matrix=@11 angles=0,3 centre=1,2,3 radius=5",
        "name of=@12 text=\"A1\"",
        "csys id=13 origin=4,5,6 matrix=@11",
        "traceline id=14 shape=@1"};
    records.insert(records.end(), extra.begin(), extra.end());
    return part_file("master", 16, records);
}

inline std::string object_name(tag_t object)
{
    char text[UF_OBJ_NAME_BUFSIZE] = {};
    return UF_OBJ_ask_name(object, text) == 0 ? text : "";
}

class Drawing_Part_Test : public Nx_Test {
protected:
    // Opens master.prt (the display and work part).
    void open_master(const std::vector<std::string>& extra = {})
    {
        write_text(path("master.prt"), master_text(extra));
        UF_PART_load_status_t status;
        ASSERT_EQ(UF_PART_open(path("master.prt").c_str(), &master_, &status), 0)
            << nx_last_load_error();
        UF_PART_free_load_status(&status);
    }

    // A new drawing part master_dr01.prt holding the master at the identity as MASTER; the
    // master is the display and work part again.
    void make_drawing_part(const std::string& name = "master_dr01.prt")
    {
        ASSERT_EQ(UF_PART_new(path(name).c_str(), UF_PART_METRIC, &drawing_part_), 0);
        const double origin[3] = {0, 0, 0}, axes[6] = {1, 0, 0, 0, 1, 0};
        tag_t instance = NULL_TAG;
        UF_PART_load_status_t status;
        ASSERT_EQ(UF_ASSEM_add_part_to_assembly(drawing_part_, path("master.prt").c_str(), "",
                                                "MASTER", origin, axes, -1, &instance, &status),
                  0);
        UF_PART_free_load_status(&status);
        ASSERT_EQ(UF_PART_set_display_part(master_), 0);
    }

    // The part's own objects of the type (no occurrences of its components').
    static std::vector<tag_t> own_objects(tag_t part, int type)
    {
        std::vector<tag_t> own;
        for (tag_t t : objects_of_type(part, type))
            if (!UF_ASSEM_is_occurrence(t)) own.push_back(t);
        return own;
    }

    // The part's own object of the type and name (the first), or NULL_TAG.
    static tag_t named(tag_t part, int type, const std::string& name)
    {
        for (tag_t t : own_objects(part, type)) {
            char text[UF_OBJ_NAME_BUFSIZE] = {};
            if (UF_OBJ_ask_name(t, text) == 0 && name == text) return t;
        }
        return NULL_TAG;
    }

    static std::string name_of(tag_t object) { return object_name(object); }

    // The view an object depends on, as uc6409 names it ("" for none).
    static std::string view_of(tag_t object)
    {
        int dependent = -1;
        char view[UF_OBJ_NAME_BUFSIZE + 2] = {};
        EXPECT_EQ(uc6409(object, &dependent, view), 0);
        return view;
    }

    std::string drawing_part_base() const { return path("master_dr01"); }

    tag_t master_ = NULL_TAG;
    tag_t drawing_part_ = NULL_TAG;
};

} // namespace nx_test
