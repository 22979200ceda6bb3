// Creators of the primitive records of the form features (hole to thick) and of the fillet
// edges and points of a variable fillet.
#include "gco/store/feature_build.h"

GCO_Phole* create_phole(int mode, const GCO_Feature_Info* fi, int phole_type,
                        Feature_Value diameter, Feature_Value depth, Feature_Value tip_angle,
                        int through_flag, Feature_Value csunk_diameter,
                        Feature_Value cbore_diameter, Feature_Value cbore_depth,
                        Feature_Value csunk_angle)
{
    GCO_Phole* r = feature_alloc<GCO_Phole>("create_phole");
    if (r == nullptr) return nullptr;
    if (!feature_mode_fills(mode, GCO_FEATURE_FULL, "create_phole")) return r;
    Feature_Build b{"create_phole"};
    r->feature_info = b.info(fi);
    r->phole_type = phole_type;
    b.pair(&r->diameter, &r->diameter_exp, diameter);
    b.pair(&r->depth, &r->depth_exp, depth);
    b.pair(&r->tip_angle, &r->tip_angle_exp, tip_angle);
    r->through_flag = through_flag;
    b.pair(&r->csunk_diameter, &r->csunk_diameter_exp, csunk_diameter);
    b.pair(&r->cbore_diameter, &r->cbore_diameter_exp, cbore_diameter);
    b.pair(&r->cbore_depth, &r->cbore_depth_exp, cbore_depth);
    b.pair(&r->csunk_angle, &r->csunk_angle_exp, csunk_angle);
    return b.finish(r);
}

GCO_Pslot* create_pslot(int mode, const GCO_Feature_Info* fi, int slot_type, Feature_Value width,
                        Feature_Value depth, Feature_Value distance, int through_flag,
                        Feature_Value bottom_width, Feature_Value bottom_depth,
                        Feature_Value radius, Feature_Value angle)
{
    GCO_Pslot* r = feature_alloc<GCO_Pslot>("create_pslot");
    if (r == nullptr) return nullptr;
    if (!feature_mode_fills(mode, GCO_FEATURE_FULL, "create_pslot")) return r;
    Feature_Build b{"create_pslot"};
    r->feature_info = b.info(fi);
    r->slot_type = slot_type;
    b.pair(&r->width, &r->width_exp, width);
    b.pair(&r->depth, &r->depth_exp, depth);
    b.pair(&r->distance, &r->distance_exp, distance);
    r->through_flag = through_flag;
    b.pair(&r->bottom_width, &r->bottom_width_exp, bottom_width);
    b.pair(&r->bottom_depth, &r->bottom_depth_exp, bottom_depth);
    b.pair(&r->radius, &r->radius_exp, radius);
    b.pair(&r->angle, &r->angle_exp, angle);
    return b.finish(r);
}

GCO_Pgrve* create_pgrve(int mode, const GCO_Feature_Info* fi, int groove_type,
                        Feature_Value diameter, Feature_Value width, Feature_Value radius)
{
    GCO_Pgrve* r = feature_alloc<GCO_Pgrve>("create_pgrve");
    if (r == nullptr) return nullptr;
    if (!feature_mode_fills(mode, GCO_FEATURE_FULL, "create_pgrve")) return r;
    Feature_Build b{"create_pgrve"};
    r->feature_info = b.info(fi);
    r->groove_type = groove_type;
    b.pair(&r->diameter, &r->diameter_exp, diameter);
    b.pair(&r->width, &r->width_exp, width);
    b.pair(&r->radius, &r->radius_exp, radius);
    return b.finish(r);
}

GCO_Ppock* create_ppock(int mode, const GCO_Feature_Info* fi, int pocket_type,
                        Feature_Value diameter, Feature_Value length, Feature_Value width,
                        Feature_Value depth, Feature_Value floor_radius,
                        Feature_Value corner_radius, Feature_Value taper_angle)
{
    GCO_Ppock* r = feature_alloc<GCO_Ppock>("create_ppock");
    if (r == nullptr) return nullptr;
    if (!feature_mode_fills(mode, GCO_FEATURE_FULL, "create_ppock")) return r;
    Feature_Build b{"create_ppock"};
    r->feature_info = b.info(fi);
    r->pocket_type = pocket_type;
    b.pair(&r->diameter, &r->diameter_exp, diameter);
    b.pair(&r->length, &r->length_exp, length);
    b.pair(&r->width, &r->width_exp, width);
    b.pair(&r->depth, &r->depth_exp, depth);
    b.pair(&r->floor_radius, &r->floor_radius_exp, floor_radius);
    b.pair(&r->corner_radius, &r->corner_radius_exp, corner_radius);
    b.pair(&r->taper_angle, &r->taper_angle_exp, taper_angle);
    return b.finish(r);
}

GCO_Pboss* create_pboss(int mode, const GCO_Feature_Info* fi, Feature_Value diameter,
                        Feature_Value height, Feature_Value taper_angle)
{
    GCO_Pboss* r = feature_alloc<GCO_Pboss>("create_pboss");
    if (r == nullptr) return nullptr;
    if (!feature_mode_fills(mode, GCO_FEATURE_FULL, "create_pboss")) return r;
    Feature_Build b{"create_pboss"};
    r->feature_info = b.info(fi);
    b.pair(&r->diameter, &r->diameter_exp, diameter);
    b.pair(&r->height, &r->height_exp, height);
    b.pair(&r->taper_angle, &r->taper_angle_exp, taper_angle);
    return b.finish(r);
}

GCO_Ppad* create_ppad(int mode, const GCO_Feature_Info* fi, int pad_type, Feature_Value length,
                      Feature_Value width, Feature_Value height, Feature_Value corner_radius,
                      Feature_Value taper_angle)
{
    GCO_Ppad* r = feature_alloc<GCO_Ppad>("create_ppad");
    if (r == nullptr) return nullptr;
    if (!feature_mode_fills(mode, GCO_FEATURE_FULL, "create_ppad")) return r;
    Feature_Build b{"create_ppad"};
    r->feature_info = b.info(fi);
    r->pad_type = pad_type;
    b.pair(&r->length, &r->length_exp, length);
    b.pair(&r->width, &r->width_exp, width);
    b.pair(&r->height, &r->height_exp, height);
    b.pair(&r->corner_radius, &r->corner_radius_exp, corner_radius);
    b.pair(&r->taper_angle, &r->taper_angle_exp, taper_angle);
    return b.finish(r);
}

GCO_Puser* create_puser(int mode, const GCO_Feature_Info* fi, int ref_id)
{
    GCO_Puser* r = feature_alloc<GCO_Puser>("create_puser");
    if (r == nullptr) return nullptr;
    if (!feature_mode_fills(mode, GCO_FEATURE_FULL, "create_puser")) return r;
    Feature_Build b{"create_puser"};
    r->feature_info = b.info(fi);
    r->ref_id = ref_id;
    return b.finish(r);
}

GCO_Pfill* create_pfill(int mode, const GCO_Feature_Info* fi, Feature_Value radius)
{
    GCO_Pfill* r = feature_alloc<GCO_Pfill>("create_pfill");
    if (r == nullptr) return nullptr;
    if (!feature_mode_fills(mode, GCO_FEATURE_FULL, "create_pfill")) return r;
    Feature_Build b{"create_pfill"};
    r->feature_info = b.info(fi);
    b.pair(&r->radius, &r->radius_exp, radius);
    return b.finish(r);
}

GCO_Pdrft* create_pdrft(int mode, const GCO_Feature_Info* fi, Feature_Value taper_angle)
{
    GCO_Pdrft* r = feature_alloc<GCO_Pdrft>("create_pdrft");
    if (r == nullptr) return nullptr;
    if (!feature_mode_fills(mode, GCO_FEATURE_FULL, "create_pdrft")) return r;
    Feature_Build b{"create_pdrft"};
    r->feature_info = b.info(fi);
    b.pair(&r->taper_angle, &r->taper_angle_exp, taper_angle);
    return b.finish(r);
}

GCO_Pchmf* create_pchmf(int mode, const GCO_Feature_Info* fi, int chamfer_type,
                        Feature_Value offset1, Feature_Value offset2, Feature_Value angle)
{
    GCO_Pchmf* r = feature_alloc<GCO_Pchmf>("create_pchmf");
    if (r == nullptr) return nullptr;
    if (!feature_mode_fills(mode, GCO_FEATURE_FULL, "create_pchmf")) return r;
    Feature_Build b{"create_pchmf"};
    r->feature_info = b.info(fi);
    r->chamfer_type = chamfer_type;
    b.pair(&r->offset1, &r->offset1_exp, offset1);
    b.pair(&r->offset2, &r->offset2_exp, offset2);
    b.pair(&r->angle, &r->angle_exp, angle);
    return b.finish(r);
}

GCO_Pthck* create_pthck(int mode, const GCO_Feature_Info* fi, const double* offsets,
                        const char* const* offsets_exp)
{
    GCO_Pthck* r = feature_alloc<GCO_Pthck>("create_pthck");
    if (r == nullptr) return nullptr;
    if (!feature_mode_fills(mode, GCO_FEATURE_FULL, "create_pthck")) return r;
    Feature_Build b{"create_pthck"};
    r->feature_info = b.info(fi);
    if (r->feature_info != nullptr) {
        int faces = r->feature_info->num_faces;
        r->offsets = b.array(offsets, faces);
        r->offsets_exp = b.texts(offsets_exp, faces);
    }
    return b.finish(r);
}

GCO_Pshll* create_pshll(int mode, const GCO_Feature_Info* fi, Feature_Value offset1,
                        Feature_Value offset2, int num_thick, const Pthck_Template* thick)
{
    GCO_Pshll* r = feature_alloc<GCO_Pshll>("create_pshll");
    if (r == nullptr) return nullptr;
    if (!feature_mode_fills(mode, GCO_FEATURE_FULL, "create_pshll")) return r;
    Feature_Build b{"create_pshll"};
    r->feature_info = b.info(fi);
    b.pair(&r->offset1, &r->offset1_exp, offset1);
    b.pair(&r->offset2, &r->offset2_exp, offset2);
    r->num_thick = num_thick;
    if (num_thick >= 1 && b.require(thick)) {
        r->thick = static_cast<GCO_Pthck**>(gco_calloc((size_t)num_thick, sizeof(GCO_Pthck*)));
        if (r->thick == nullptr) b.fail(GCO_ERR_ALLOC);
        for (int i = 0; i < num_thick && !b.failed; ++i)
            r->thick[i] = b.sub(create_pthck(GCO_FEATURE_FULL, thick[i].feature_info,
                                             thick[i].offsets, thick[i].offsets_exp));
    }
    return b.finish(r);
}

GCO_Pswgd* create_pswgd(int mode, const GCO_Feature_Info* fi, const GCO_Cont_Def* contour,
                        Feature_Value offset1, Feature_Value offset2, Feature_Value extra_value,
                        int num_guides, const int32_t* guide_ids, int ref_plane_id, int axis_id)
{
    GCO_Pswgd* r = feature_alloc<GCO_Pswgd>("create_pswgd");
    if (r == nullptr) return nullptr;
    // No reference plane and no axis system until the record is filled.
    r->ref_plane_id = r->axis_id = GCO_ID_NONE;
    if (!feature_mode_fills(mode, GCO_FEATURE_FULL, "create_pswgd")) return r;
    Feature_Build b{"create_pswgd"};
    r->feature_info = b.info(fi);
    r->contour = b.contour(contour);
    b.pair(&r->offset1, &r->offset1_exp, offset1);
    b.pair(&r->offset2, &r->offset2_exp, offset2);
    b.pair(&r->extra_value, &r->extra_value_exp, extra_value);
    r->num_guides = num_guides;
    r->guide_ids = b.array(guide_ids, num_guides);
    r->ref_plane_id = ref_plane_id;
    r->axis_id = axis_id;
    return b.finish(r);
}

GCO_Pinst* create_pinst(int mode, const GCO_Feature_Info* fi, int inst_type,
                        const Pinst_Counts* counts, Feature_Value radius, Feature_Value angle,
                        Feature_Value offset_x, Feature_Value offset_y)
{
    GCO_Pinst* r = feature_alloc<GCO_Pinst>("create_pinst");
    if (r == nullptr) return nullptr;
    if (!feature_mode_fills(mode, GCO_FEATURE_FULL, "create_pinst")) return r;
    Feature_Build b{"create_pinst"};
    r->feature_info = b.info(fi);
    r->inst_type = inst_type;
    if (b.require(counts)) {
        r->count = counts->count;
        r->count_exp = b.text(counts->count_exp);
        r->count_x = counts->count_x;
        r->count_x_exp = b.text(counts->count_x_exp);
        r->count_y = counts->count_y;
        r->count_y_exp = b.text(counts->count_y_exp);
    }
    b.pair(&r->radius, &r->radius_exp, radius);
    b.pair(&r->angle, &r->angle_exp, angle);
    b.pair(&r->offset_x, &r->offset_x_exp, offset_x);
    b.pair(&r->offset_y, &r->offset_y_exp, offset_y);
    return b.finish(r);
}

GCO_Ptransf* create_ptransf(int mode, const GCO_Feature_Info* fi, int transf_type, int number,
                            const char* number_exp, Feature_Value scale, const double* matrix)
{
    GCO_Ptransf* r = feature_alloc<GCO_Ptransf>("create_ptransf");
    if (r == nullptr) return nullptr;
    if (!feature_mode_fills(mode, GCO_FEATURE_FULL, "create_ptransf")) return r;
    Feature_Build b{"create_ptransf"};
    r->feature_info = b.info(fi);
    r->transf_type = transf_type;
    r->number = number;
    r->number_exp = b.text(number_exp);
    b.pair(&r->scale, &r->scale_exp, scale);
    if (b.require(matrix)) std::memcpy(r->matrix, matrix, sizeof r->matrix);
    return b.finish(r);
}

GCO_Fillet_Point* create_fillet_point(int mode, double radius, const char* radius_exp,
                                      double parameter, int tangency_type, double tangency)
{
    GCO_Fillet_Point* r = feature_alloc<GCO_Fillet_Point>("create_fillet_point");
    if (r == nullptr) return nullptr;
    if (!feature_mode_fills(mode, GCO_FEATURE_FULL, "create_fillet_point")) return r;
    Feature_Build b{"create_fillet_point"};
    b.pair(&r->radius, &r->radius_exp, {radius, radius_exp});
    r->parameter = parameter;
    r->tangency_type = tangency_type;
    r->tangency = tangency;
    return b.finish(r);
}

GCO_Fillet_Edge* create_fillet_edge(int mode, int constraint_type, int edge_flag, int edge_id,
                                    Feature_Value edge_value1, Feature_Value edge_value2,
                                    int num_points, const GCO_Fillet_Point* const* points)
{
    GCO_Fillet_Edge* r = feature_alloc<GCO_Fillet_Edge>("create_fillet_edge");
    if (r == nullptr) return nullptr;
    if (!feature_mode_fills(mode, GCO_FEATURE_FULL, "create_fillet_edge")) return r;
    Feature_Build b{"create_fillet_edge"};
    r->constraint_type = constraint_type;
    r->edge_flag = edge_flag;
    r->edge_id = edge_id;
    b.pair(&r->edge_value1, &r->edge_value1_exp, edge_value1);
    b.pair(&r->edge_value2, &r->edge_value2_exp, edge_value2);
    r->num_points = num_points;
    r->points = b.records<GCO_Fillet_Point>(points, num_points, [](const GCO_Fillet_Point& p) {
        return create_fillet_point(GCO_FEATURE_FULL, p.radius, p.radius_exp, p.parameter,
                                   p.tangency_type, p.tangency);
    });
    return b.finish(r);
}

GCO_Pvfll* create_pvfll(int mode, const GCO_Feature_Info* fi, const int32_t* blend_flags,
                        double tolerance, int num_fillet_edges, const GCO_Fillet_Edge* const* edges)
{
    GCO_Pvfll* r = feature_alloc<GCO_Pvfll>("create_pvfll");
    if (r == nullptr) return nullptr;
    if (!feature_mode_fills(mode, GCO_FEATURE_FULL, "create_pvfll")) return r;
    Feature_Build b{"create_pvfll"};
    r->feature_info = b.info(fi);
    if (b.require(blend_flags)) std::memcpy(r->blend_flags, blend_flags, sizeof r->blend_flags);
    r->tolerance = tolerance;
    r->num_fillet_edges = num_fillet_edges;
    r->fillet_edges =
        b.records<GCO_Fillet_Edge>(edges, num_fillet_edges, [](const GCO_Fillet_Edge& e) {
            return create_fillet_edge(GCO_FEATURE_FULL, e.constraint_type, e.edge_flag, e.edge_id,
                                      {e.edge_value1, e.edge_value1_exp},
                                      {e.edge_value2, e.edge_value2_exp}, e.num_points, e.points);
        });
    return b.finish(r);
}
