// Field lists of the store's records, each described once and expanded into the deep free and
// deep comparison of the record (see record_fields_impl.h). A list names every field in order:
//   S(f)            inline value (numbers, characters, Vec3, Mat3, fixed arrays)
//   A(f, n)         owned array of n elements (n an expression of the record r)
//   T(f)            owned zero-terminated text
//   R(f, kind)      owned record, released by free_<kind>, compared by <kind>_equal
//   RA(f, n, kind)  owned array of n owned records of one kind
//   SA(f, n, elem)  owned array of n plain structures described by the list of elem
//   C(f, release)   evaluation cache: released with the record, never compared or copied
#pragma once

#define GCO_POINT_FIELDS(S, A, T, R, RA, SA, C) S(record_type) S(x) S(y) S(z)

#define GCO_CONIC_FIELDS(S, A, T, R, RA, SA, C)                                                    \
    S(record_type)                                                                                 \
    S(type) S(vertex) S(theta) S(hmajor) S(hminor) S(start_angle) S(end_angle) S(orient)

#define GCO_STRING_SECTION_FIELDS(S, A, T, R, RA, SA, C) S(npts) A(points, 3 * (size_t)r->npts)

#define GCO_STRING_FIELDS(S, A, T, R, RA, SA, C)                                                   \
    S(record_type) S(nsections) SA(sections, r->nsections, GCO_String_Section)

#define GCO_PCURVE_FIELDS(S, A, T, R, RA, SA, C)                                                   \
    S(record_type)                                                                                 \
    S(kind) S(degree) S(npoints) A(points, 4 * (size_t)r->npoints)                                 \
        A(knots, (size_t)(r->npoints + r->degree - 1)) S(origin) S(trim) S(extents) S(uniform)     \
            S(rational) S(closed) S(iges_type) S(planar) C(eval_cache, free_pcurve_eval_data)

#define GCO_COMP_CRV_FIELDS(S, A, T, R, RA, SA, C)                                                 \
    S(record_type)                                                                                 \
    S(ncurves) A(curve_ids, gco_at_least_one(r->ncurves))                                          \
        A(directions, gco_at_least_one(r->ncurves)) A(continuity, gco_at_least_one(r->ncurves))    \
            S(closed) S(tolerance)

#define CST_POINT_BLOCK_FIELDS(S, A, T, R, RA, SA, C)                                              \
    S(constraints)                                                                                 \
    S(pt_lock_con) S(cst_pt) A(cst_vec, cst_vector_count(r->constraints))                          \
        A(cst_crv, cst_has_curve_value(r->constraints) ? 1u : 0u)

#define GCO_CST_FIELDS(S, A, T, R, RA, SA, C)                                                      \
    S(record_type) S(num_points) S(inv_dir) SA(cst_pt_blk, r->num_points, Cst_Point_Block)

#define GCO_GENERATOR_FIELDS(S, A, T, R, RA, SA, C) S(record_type) S(curve_type)

#define GCO_PSURFACE_FIELDS(S, A, T, R, RA, SA, C)                                                 \
    S(record_type)                                                                                 \
    S(kind) S(degree_u) S(degree_v) S(ncols) S(nrows) S(aux_value)                                 \
        A(uknots, (size_t)(r->ncols + r->degree_u - 1))                                            \
            A(vknots, (size_t)(r->nrows + r->degree_v - 1)) S(origin) S(uniform_u) S(uniform_v)    \
                S(rational) S(uclosed) S(vclosed) S(iges_type) S(planar) S(degenerate_code)        \
                    S(spare_flag) S(partial_degeneracy) C(eval_cache, free_psurface_eval_data)

#define GCO_TCYL_FIELDS(S, A, T, R, RA, SA, C)                                                     \
    S(record_type)                                                                                 \
    S(low_bound) S(high_bound) R(directrix, generator) R(generator, generator)                     \
        C(eval_cache, free_tcylinder_eval_data)

#define GCO_SREV_FIELDS(S, A, T, R, RA, SA, C)                                                     \
    S(record_type)                                                                                 \
    R(axis, string) S(start_angle) S(end_angle) R(generator, generator)                            \
        C(eval_cache, free_srevolution_eval_data)

#define GCO_RSURFACE_FIELDS(S, A, T, R, RA, SA, C)                                                 \
    S(record_type)                                                                                 \
    S(jdir) S(pform) S(vstart) S(vend) R(corners, string) RA(generators, 2u, generator)

#define GCO_PLANE_FIELDS(S, A, T, R, RA, SA, C)                                                    \
    S(record_type) S(a) S(b) S(c) S(d) S(org) S(uvec) S(vvec)

#define GCO_CYLINDER_FIELDS(S, A, T, R, RA, SA, C)                                                 \
    S(record_type) S(radius) S(centre_point) S(reference_axis) S(centre_vector)

#define GCO_CONE_FIELDS(S, A, T, R, RA, SA, C)                                                     \
    S(record_type) S(radius) S(cone_angle) S(centre_point) S(reference_axis) S(centre_vector)

#define GCO_SPHERE_FIELDS GCO_CYLINDER_FIELDS

#define GCO_TORUS_FIELDS(S, A, T, R, RA, SA, C)                                                    \
    S(record_type)                                                                                 \
    S(major_radius) S(minor_radius) S(centre_point) S(reference_axis) S(centre_vector)

#define GCO_VERTEX_FIELDS(S, A, T, R, RA, SA, C)                                                   \
    S(record_type) S(org) S(solid) S(ncurves) A(edgelist, gco_count(r->ncurves))

#define GCO_EDGE_FIELDS(S, A, T, R, RA, SA, C)                                                     \
    S(record_type) S(curvid) S(nface) S(faceid) S(vertid) S(further)

#define GCO_FACE_FIELDS(S, A, T, R, RA, SA, C)                                                     \
    S(record_type)                                                                                 \
    S(solid) S(surfid) S(ndom) A(nedges, gco_at_least_one(r->ndom))                                \
        A(edgeptr, face_entry_count(r)) A(direction, face_entry_count(r))                          \
            RA(edgecurve, face_entry_count(r), pcurve) S(dirn)

#define GCO_BREP_FIELDS(S, A, T, R, RA, SA, C)                                                     \
    S(record_type)                                                                                 \
    S(complet) S(nshells) A(nfaces, gco_count(r->nshells)) A(faceid, brep_face_count(r))

#define FSOL_FACET_FIELDS(S, A, T, R, RA, SA, C)                                                   \
    S(normal) S(nloops) A(loops, facet_loop_size(r->loops, r->nloops)) S(colour)

#define GCO_FSOL_FIELDS(S, A, T, R, RA, SA, C)                                                     \
    S(record_type)                                                                                 \
    S(npts) S(nfac) A(points, 3 * gco_count(r->npts)) SA(facets, gco_count(r->nfac), Fsol_Facet)

#define FACET2_FIELDS(S, A, T, R, RA, SA, C)                                                       \
    S(facet_type)                                                                                  \
    S(nloops) S(face_id) S(reserved) A(loops, facet_loop_size(r->loops, r->nloops)) S(colour)

#define FACE_FACETS_FIELDS(S, A, T, R, RA, SA, C)                                                  \
    S(face_id) S(nfacets) A(facets, gco_count(r->nfacets))

#define GCO_FSOL2_FIELDS(S, A, T, R, RA, SA, C)                                                    \
    S(record_type)                                                                                 \
    S(npts) S(nfac) A(points, 3 * gco_count(r->npts)) A(normals, 3 * gco_count(r->npts))           \
        SA(facets, gco_count(r->nfac), Facet2) S(nfaces)                                           \
            RA(ffac, gco_count(r->nfaces), face_facets)

#define GCO_DESIGN_FIELDS(S, A, T, R, RA, SA, C)                                                   \
    S(record_type) T(name) S(read_leg_code) S(creation_date) S(last_modification_date) S(units)

#define GCO_ESPACE_FIELDS(S, A, T, R, RA, SA, C)                                                   \
    S(record_type) T(name) S(offset) S(scale) S(mapping)

#define GCO_DETAIL_FIELDS(S, A, T, R, RA, SA, C)                                                   \
    S(record_type) S(num_ents) A(ents, gco_count(r->num_ents))

#define GCO_DITTO_FIELDS(S, A, T, R, RA, SA, C)                                                    \
    S(record_type) S(detail_id) S(scale) S(matrix) S(offset)

#define TEXT_LINE_FIELDS(S, A, T, R, RA, SA, C) S(nchars) A(gco_chars, gco_count(r->nchars))

#define GCO_TEXT_FIELDS(S, A, T, R, RA, SA, C)                                                     \
    S(record_type)                                                                                 \
    S(nlines) SA(string, gco_count(r->nlines), Text_Line) S(origin) S(params.justification)        \
        S(params.vjustification) S(params.proportional) S(params.mirror) S(params.height)          \
            S(params.thickness) S(params.slant) S(params.width) S(params.base_angle)               \
                S(params.line_spacing) S(params.inter_char_spacing) S(orient) S(font_id)           \
                    S(font_name)

#define GCO_MATERIAL_FIELDS(S, A, T, R, RA, SA, C)                                                 \
    S(record_type)                                                                                 \
    T(name) T(family) S(type) S(num_analysis_parameters)                                           \
        RA(analysis, gco_count(r->num_analysis_parameters), material_parameter)                    \
            S(num_render_parameters)                                                               \
                RA(render, gco_count(r->num_render_parameters), material_parameter)
