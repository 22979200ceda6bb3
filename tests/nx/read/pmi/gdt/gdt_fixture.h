// What the GD&T readers' tests share: a session with a saved part holding a 40 x 20 x 10 block,
// GD&T objects on its faces made with the stand-in's creators, a block of slots with the reader's
// capacity, and datum feature records put in slots by hand (their own reader is not built yet).
#pragma once

#include <string>
#include <vector>

#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_gdt.h"
#include "platform/nx/nx_uf_modl.h"
#include "runtime/progress.h"
#include "tests/nx/read/base_fixture.h"

namespace gdt_test {

using reader_base_test::has;

class Gdt_Reader_Test : public reader_base_test::Reader_Base_Test {
protected:
    void SetUp() override
    {
        Reader_Base_Test::SetUp();
        saved_part("gdt.prt");
        double corner[3] = {0, 0, 0};
        char a[] = "40", b[] = "20", h[] = "10";
        char* lengths[3] = {a, b, h};
        tag_t feature = NULL_TAG, body = NULL_TAG;
        ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature), 0);
        ASSERT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
        uf_list_p_t list = nullptr;
        ASSERT_EQ(UF_MODL_ask_body_faces(body, &list), 0);
        int count = 0;
        UF_MODL_ask_list_count(list, &count);
        for (int i = 0; i < count; ++i) {
            tag_t f = NULL_TAG;
            UF_MODL_ask_list_item(list, i, &f);
            faces_.push_back(f);
        }
        UF_MODL_delete_list(&list);
        ASSERT_EQ(faces_.size(), 6u);
        ASSERT_EQ(expand_gco_block(&block_, kSlots / 2), 0);
        nx_reader_state.initial_capacity = block_.max_ents;
        debug_was_ = progress_log.debug_on;
        progress_log.debug_on = 1;
    }
    void TearDown() override
    {
        // A temporary record a reader left has no header: the block would not free it.
        for (int id = 0; id < block_.max_ents; ++id) {
            GCO_Data& s = block_.gco_data[id];
            if (s.header == nullptr && s.entity != nullptr)
                free_dimension2(reinterpret_cast<GCO_Dimension2**>(&s.entity));
        }
        block_.num_ents = block_.max_ents;
        free_gco_block(&block_);
        progress_log.debug_on = debug_was_;
        Reader_Base_Test::TearDown();
    }

    GCO_Data* slots() { return block_.gco_data; }
    GCO_Data& slot(int id) { return block_.gco_data[id]; }
    const GCO_Dimension2* record(int id) const
    {
        return static_cast<const GCO_Dimension2*>(block_.gco_data[id].entity);
    }

    // A feature record over the faces (none for a multiple datum).
    UF_GDT_feature_s feature_over(std::vector<tag_t>& faces, int type = UF_GDT_PLANE_FEATURE)
    {
        UF_GDT_feature_s f;
        EXPECT_EQ(UF_GDT_init(UF_GDT_FEATURE_KIND, &f), 0);
        f.face_count = static_cast<int>(faces.size());
        f.faces = faces.empty() ? nullptr : faces.data();
        f.feature_type = type;
        return f;
    }
    tag_t datum(tag_t face, const char* label)
    {
        std::vector<tag_t> faces = {face};
        UF_GDT_feature_s f = feature_over(faces);
        UF_GDT_datum_s d;
        EXPECT_EQ(UF_GDT_init(UF_GDT_DATUM_KIND, &d), 0);
        std::string text = label;
        d.label = text.data();
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_GDT_create_datum_identifier(&f, &d, &t), 0);
        return t;
    }
    tag_t multiple(const std::vector<tag_t>& members)
    {
        std::vector<tag_t> none;
        UF_GDT_feature_s f = feature_over(none);
        UF_GDT_multiple_s m;
        EXPECT_EQ(UF_GDT_init(UF_GDT_MULTIPLE_KIND, &m), 0);
        m.count = static_cast<int>(members.size());
        for (std::size_t k = 0; k < members.size(); ++k) m.datums[k] = members[k];
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_GDT_create_datum_multiple(&f, &m, &t), 0);
        return t;
    }
    // A display instance of the object: an FCF one (type 5) or a datum one (type 3).
    tag_t instance(tag_t object, int type = UF_GDT_FCF_INSTANCE)
    {
        const double origin[3] = {5, 5, 12}, attach[3] = {5, 5, 10};
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_GDT_create_instance(type, object, NULL_TAG, faces_[0], origin, attach, &t), 0);
        return t;
    }

    // An FCF of frames (value, datums NULL_TAG for none) on a new tolerance feature over the
    // faces: the feature's tag, and the FCF's in *fcf_tag.
    struct Frames {
        UF_GDT_tolerance_s tolerance[4];
        UF_GDT_datum_ref_s refs[4][3];
        UF_GDT_frame_s frame[4];
        UF_GDT_fcf_s fcf;
    };
    struct Frame {
        double value;
        tag_t datums[3];
    };
    void build(Frames* p, const std::vector<Frame>& frames)
    {
        ASSERT_LE(frames.size(), 4u);
        ASSERT_EQ(UF_GDT_init(UF_GDT_FCF_KIND, &p->fcf), 0);
        for (std::size_t k = 0; k < frames.size(); ++k) {
            ASSERT_EQ(UF_GDT_init(UF_GDT_TOLERANCE_KIND, &p->tolerance[k]), 0);
            ASSERT_EQ(UF_GDT_init(UF_GDT_FRAME_KIND, &p->frame[k]), 0);
            p->tolerance[k].value = frames[k].value;
            p->tolerance[k].material_modifier = NX_GDT_MODIFIER_NONE;
            p->frame[k].tolerance = &p->tolerance[k];
            UF_GDT_datum_ref_s** refs[3] = {&p->frame[k].primary, &p->frame[k].secondary,
                                            &p->frame[k].tertiary};
            for (int i = 0; i < 3; ++i) {
                if (frames[k].datums[i] == NULL_TAG) continue;
                p->refs[k][i] = UF_GDT_datum_ref_s{};
                p->refs[k][i].datum = frames[k].datums[i];
                *refs[i] = &p->refs[k][i];
            }
        }
        p->fcf.characteristic = 5;
        p->fcf.frame_count = static_cast<int>(frames.size());
        p->fcf.frames = p->frame;
    }
    tag_t fcf_on(std::vector<tag_t> faces, const std::vector<Frame>& frames, tag_t* fcf_tag,
                 int option = 0)
    {
        UF_GDT_feature_s f = feature_over(faces);
        f.option = option;
        Frames p;
        build(&p, frames);
        tag_t feature = NULL_TAG;
        EXPECT_EQ(UF_GDT_create_fcf(&f, &p.fcf, &feature, fcf_tag), 0);
        return feature;
    }
    tag_t add_fcf(tag_t feature, const std::vector<Frame>& frames)
    {
        Frames p;
        build(&p, frames);
        tag_t fcf = NULL_TAG;
        EXPECT_EQ(UF_GDT_add_fcf(feature, &p.fcf, &fcf), 0);
        return fcf;
    }
    // A size tolerance of the type (3: NX's kind for the code 5020) with its values.
    UF_GDT_size_s size_record(int type, double nominal, double upper, double lower)
    {
        UF_GDT_size_s s;
        EXPECT_EQ(UF_GDT_init(UF_GDT_SIZE_KIND, &s), 0);
        s.type = type;
        s.nominal = nominal;
        s.upper = upper;
        s.lower = lower;
        return s;
    }

    // A datum feature record of the tag at the slot, as the datum identifier reader leaves one.
    void put_datum_feature(int id, tag_t tag)
    {
        GCO_Dimension2* d = create_dimension2(GCO_DIM2_EMPTY);
        ASSERT_NE(d, nullptr);
        d->dim_type = DIM2_DATUM_FEATURE;
        slot(id).header = create_entity_header(GCO_HEADER_FULL, GCO_DIMENSION2, 1, GCO_REALM_MODEL,
                                               DRAFT_YES, DRAFT_YES, DRAFT_USAGE_NORMAL);
        slot(id).entity = d;
        slot(id).he_id = static_cast<int>(tag);
    }

    static constexpr int kSlots = 20;
    GCO_Block block_{};
    std::vector<tag_t> faces_;
    int debug_was_ = 0;
};

} // namespace gdt_test
