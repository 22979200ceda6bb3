// Field lists of the store's records. Each record is described once here, every field in the
// order of its structure, and the list is expanded into its deep release, deep copy, deep
// comparison, field descriptors and gco id walk (record_fields_impl.h, record_kinds.cpp). The
// entity-type list (entity_types.h) ties each entity record to its list; the owned records and
// the structures of struct arrays that are not entities have their rows in GCO_MEMBER_RECORDS and
// GCO_ELEMENT_RECORDS below.
//
// A list takes one macro F and calls it once per field as F(kind, field, ...). Count expressions
// read the record through `r` (a const pointer to it). Field kinds:
//   F(VAL, f)              inline value (numbers, characters, Vec3, Mat3, fixed arrays)
//   F(ID, f)               inline gco id, or fixed array of gco ids; a negative value names none
//   F(SID, f)              inline signed gco id: |value| is the id, the sign carries a meaning
//                          of the record (a vertex loop, an orientation); 0 names none
//   F(IDS, f, n)           owned array of n gco ids (negative: none)
//   F(SIDS, f, n)          owned array of n signed gco ids (0: none)
//   F(ARR, f, n)           owned array of n plain elements
//   F(TXT, f)              owned zero-terminated text
//   F(REC, f)              owned record of a described kind (its type tells the kind)
//   F(RECS, f, n)          owned array of n owned records of one described kind (null entries
//                          allowed)
//   F(ELEMS, f, n)         owned array of n structures described in GCO_ELEMENT_RECORDS
//   F(VARIANT, f, tag)     owned record whose entity type the field tag holds (a generator's
//                          curve by its curve type); copied, compared and freed as that type
//   F(ROWS, f, nrows, len) owned table of nrows row pointers into one block of nrows x len
//                          elements (rows[0] is the block)
//   F(CELLS, f, n, letter) owned array of n 8-byte value cells typed by the letter field: 'c',
//                          's', 'i', 'f', 'd' hold a value at the start of the cell, 't' an owned
//                          text; other letters hold nothing
//   F(CACHE, f, release)   evaluation cache: released by release(&f) with the record, never
//                          copied or compared
//   F(LOCAL, f)            inline work value: never copied (a copy starts at zero), never compared
//
// Owned arrays are copied with at least one element, so that an array present in the source is
// present in the copy even when its count is 0.
#pragma once

// clang-format off

#define GCO_POINT_FIELDS(F)                                                                        \
    F(VAL, record_type)                                                                            \
    F(VAL, x)                                                                                      \
    F(VAL, y)                                                                                      \
    F(VAL, z)

// Each field is inline, so the record owns no further memory. As with the other lists, a member
// added to the structure but not here is left out of the generated copy, comparison and
// descriptors, and it has to be entered at its structure position rather than at the end.
#define GCO_CONIC_FIELDS(F)                                                                        \
    F(VAL, record_type)                                                                            \
    F(VAL, type)                                                                                   \
    F(VAL, vertex)                                                                                 \
    F(VAL, theta)                                                                                  \
    F(VAL, hmajor)                                                                                 \
    F(VAL, hminor)                                                                                 \
    F(VAL, start_angle)                                                                            \
    F(VAL, end_angle)                                                                              \
    F(VAL, orient)

// This structure sits by value inside a string's sections array and has no record_type of its own.
// points holds three values per point, so npts 5 means 15 elements. The cast widens npts before
// the multiplication; because it is unsigned, npts must be 0 or more, as -1 would become a huge
// count.
#define GCO_STRING_SECTION_FIELDS(F)                                                               \
    F(VAL, npts)                                                                                   \
    F(ARR, points, 3 * (size_t)r->npts)

// Ownership has two levels: one array of nsections structures, and inside each structure its own
// points array. Two sections of 3 and 4 points give one array of 2 structures plus arrays of 9 and
// 12 values, so the inner arrays have to be released before the array that holds their pointers.
#define GCO_STRING_FIELDS(F)                                                                       \
    F(VAL, record_type)                                                                            \
    F(VAL, nsections)                                                                              \
    F(ELEMS, sections, r->nsections)

// points takes four values per point, and knots holds npoints + degree - 1 entries: 4 points of
// degree 3 give 16 values and 6 knots, two fewer than the common npoints + degree + 1 convention,
// which matters when knots are exchanged with other code. The signed cast keeps the sum at -1,
// rather than a wrapped huge value, when npoints and degree are both 0. Curves that differ only in
// spare_flags or eval_cache compare equal, and a copy starts with zero spare_flags.
#define GCO_PCURVE_FIELDS(F)                                                                       \
    F(VAL, record_type)                                                                            \
    F(VAL, kind)                                                                                   \
    F(VAL, degree)                                                                                 \
    F(VAL, npoints)                                                                                \
    F(ARR, points, 4 * (size_t)r->npoints)                                                         \
    F(ARR, knots, (long long)r->npoints + r->degree - 1)                                           \
    F(VAL, origin)                                                                                 \
    F(VAL, trim)                                                                                   \
    F(VAL, extents)                                                                                \
    F(VAL, uniform)                                                                                \
    F(VAL, rational)                                                                               \
    F(VAL, closed)                                                                                 \
    F(VAL, iges_type)                                                                              \
    F(VAL, planar)                                                                                 \
    F(LOCAL, spare_flags)                                                                          \
    F(CACHE, eval_cache, free_pcurve_eval_data)

// The three arrays share the single count ncurves, so adding or removing a curve means resizing
// them together before the count changes. The curves are referred to by id and not owned:
// releasing this record frees the array of ids and leaves the curve entities in their slots, and a
// copy names the same curves.
#define GCO_COMP_CRV_FIELDS(F)                                                                     \
    F(VAL, record_type)                                                                            \
    F(VAL, ncurves)                                                                                \
    F(IDS, curve_ids, r->ncurves)                                                                  \
    F(ARR, directions, r->ncurves)                                                                 \
    F(ARR, continuity, r->ncurves)                                                                 \
    F(VAL, closed)                                                                                 \
    F(VAL, tolerance)

// Neither array has a stored count; both lengths are worked out from constraints. That field must
// therefore hold its final value before the arrays are sized, and a later change to it needs the
// arrays rebuilt to match, or a copy or comparison would run over a length that differs from what
// was allocated.
#define CST_POINT_BLOCK_FIELDS(F)                                                                  \
    F(VAL, constraints)                                                                            \
    F(VAL, pt_lock_con)                                                                            \
    F(VAL, cst_pt)                                                                                 \
    F(ARR, cst_vec, cst_vector_count(r->constraints))                                              \
    F(ARR, cst_crv, cst_has_curve_value(r->constraints))

// The blocks lie by value in one array of num_points structures, and each block sizes its own
// arrays from its own constraints. Two blocks of the same record can therefore own arrays of
// different lengths, and raising num_points requires the new blocks to be filled in first.
#define GCO_CST_FIELDS(F)                                                                          \
    F(VAL, record_type)                                                                            \
    F(VAL, num_points)                                                                             \
    F(VAL, inv_dir)                                                                                \
    F(ELEMS, cst_pt_blk, r->num_points)

// curve_type is the tag that decides which structure curve is treated as when it is copied,
// compared or freed. The two must change together: a new curve under the old tag would be handled
// with the field list of the wrong entity type. The record is itself a member record, so its owner
// releases it and it has no slot.
#define GCO_GENERATOR_FIELDS(F)                                                                    \
    F(VAL, record_type)                                                                            \
    F(VAL, curve_type)                                                                             \
    F(VARIANT, curve, curve_type)

// The rows table has nrows pointers into one block, each row being 4 x ncols values long. With
// nrows 3 and ncols 5 the block holds 60 values and rows[1] starts at element 20. rows[0] must
// keep pointing at the start of the block, so reversing the rows means moving values, not
// exchanging pointers. uknots goes with the columns and vknots with the rows: degree_u 3 gives 5 +
// 3 - 1 = 7, degree_v 2 gives 3 + 2 - 1 = 4. Unlike the spare_flags of a curve, spare_flag is a
// plain value here, so it is copied and compared.
#define GCO_PSURFACE_FIELDS(F)                                                                     \
    F(VAL, record_type)                                                                            \
    F(VAL, kind)                                                                                   \
    F(VAL, degree_u)                                                                               \
    F(VAL, degree_v)                                                                               \
    F(VAL, ncols)                                                                                  \
    F(VAL, nrows)                                                                                  \
    F(VAL, aux_value)                                                                              \
    F(ROWS, rows, r->nrows, 4 * (size_t)r->ncols)                                                  \
    F(ARR, uknots, (long long)r->ncols + r->degree_u - 1)                                          \
    F(ARR, vknots, (long long)r->nrows + r->degree_v - 1)                                          \
    F(VAL, origin)                                                                                 \
    F(VAL, uniform_u)                                                                              \
    F(VAL, uniform_v)                                                                              \
    F(VAL, rational)                                                                               \
    F(VAL, uclosed)                                                                                \
    F(VAL, vclosed)                                                                                \
    F(VAL, iges_type)                                                                              \
    F(VAL, planar)                                                                                 \
    F(VAL, degenerate_code)                                                                        \
    F(VAL, spare_flag)                                                                             \
    F(VAL, partial_degeneracy)                                                                     \
    F(CACHE, eval_cache, free_psurface_eval_data)

// directrix and generator are owned records rather than ids, so a deep copy gets its own pair and
// a change to one surface does not reach its copy. Their kind is read from the records themselves,
// with no tag field here. Code that edits either curve or a bound has to consider eval_cache,
// which the list ties only to release.
#define GCO_TCYL_FIELDS(F)                                                                         \
    F(VAL, record_type)                                                                            \
    F(VAL, low_bound)                                                                              \
    F(VAL, high_bound)                                                                             \
    F(REC, directrix)                                                                              \
    F(REC, generator)                                                                              \
    F(CACHE, eval_cache, free_tcylinder_eval_data)

// axis and generator are separate owned records, each copied and released with the surface, and
// neither may be shared with another record because both owners would free it. The angles stand
// between them only because the list follows the structure order. The cache is left out of copies,
// so a copied surface has to build its own.
#define GCO_SREV_FIELDS(F)                                                                         \
    F(VAL, record_type)                                                                            \
    F(REC, axis)                                                                                   \
    F(VAL, start_angle)                                                                            \
    F(VAL, end_angle)                                                                              \
    F(REC, generator)                                                                              \
    F(CACHE, eval_cache, free_srevolution_eval_data)

// The length of generators is the constant 2 and is not stored in the record, so the array must be
// allocated with two entries even when one of them is null. corners is a single owned record whose
// own type tells its kind, and it is released along with the generators.
#define GCO_RSURFACE_FIELDS(F)                                                                     \
    F(VAL, record_type)                                                                            \
    F(VAL, jdir)                                                                                   \
    F(VAL, pform)                                                                                  \
    F(VAL, vstart)                                                                                 \
    F(VAL, vend)                                                                                   \
    F(REC, corners)                                                                                \
    F(RECS, generators, 2)

// Nothing here is owned. org, uvec and vvec are stored beside the other values and none is worked
// out from another by the list, so code that moves or turns a plane has to update each field that
// depends on its position; the generated comparison looks at them one by one.
#define GCO_PLANE_FIELDS(F)                                                                        \
    F(VAL, record_type)                                                                            \
    F(VAL, a)                                                                                      \
    F(VAL, b)                                                                                      \
    F(VAL, c)                                                                                      \
    F(VAL, d)                                                                                      \
    F(VAL, org)                                                                                    \
    F(VAL, uvec)                                                                                   \
    F(VAL, vvec)

// The sphere list is an alias of this one, so a field added, removed or moved here changes both
// records and must exist in both structures. The fields are inline, which leaves no member to
// release separately.
#define GCO_CYLINDER_FIELDS(F)                                                                     \
    F(VAL, record_type)                                                                            \
    F(VAL, radius)                                                                                 \
    F(VAL, centre_point)                                                                           \
    F(VAL, reference_axis)                                                                         \
    F(VAL, centre_vector)

// This matches the cylinder list except for cone_angle, which stands between radius and
// centre_point because the descriptors follow the structure order. It is a list of its own, so
// changes to the cylinder list do not carry over.
#define GCO_CONE_FIELDS(F)                                                                         \
    F(VAL, record_type)                                                                            \
    F(VAL, radius)                                                                                 \
    F(VAL, cone_angle)                                                                             \
    F(VAL, centre_point)                                                                           \
    F(VAL, reference_axis)                                                                         \
    F(VAL, centre_vector)

// The alias has no parameter list: it is replaced by the cylinder macro's name, which is then
// called with whatever F follows. It works in the entity table in the same way, where the list is
// passed by name. A field that only one of the two records has would require a separate list here.
#define GCO_SPHERE_FIELDS GCO_CYLINDER_FIELDS

// Both radii are plain values, and the list does not order or relate them: a torus with the two
// exchanged is a different record to the comparison. There are no ids and no owned members.
#define GCO_TORUS_FIELDS(F)                                                                        \
    F(VAL, record_type)                                                                            \
    F(VAL, major_radius)                                                                           \
    F(VAL, minor_radius)                                                                           \
    F(VAL, centre_point)                                                                           \
    F(VAL, reference_axis)                                                                         \
    F(VAL, centre_vector)

// solid and the entries of edgelist are references that the id walk visits: with ncurves 3 it has
// four places to look at, of which negative ones name nothing. Renumbering slots must go through
// both. Releasing the vertex frees the edgelist array but not the edges it names.
#define GCO_VERTEX_FIELDS(F)                                                                       \
    F(VAL, record_type)                                                                            \
    F(VAL, org)                                                                                    \
    F(ID, solid)                                                                                   \
    F(VAL, ncurves)                                                                                \
    F(IDS, edgelist, r->ncurves)

// The ids here are of the unsigned kind: a negative value means no entity and does not carry an
// orientation, unlike the edge references of a face. The record owns no arrays. further is a work
// value, so a copied edge starts with it at zero and edges that differ only there compare equal;
// lasting information must not be kept in it.
#define GCO_EDGE_FIELDS(F)                                                                         \
    F(VAL, record_type)                                                                            \
    F(ID, curvid)                                                                                  \
    F(VAL, nface)                                                                                  \
    F(ID, faceid)                                                                                  \
    F(ID, vertid)                                                                                  \
    F(LOCAL, further)

// edgeptr, direction and edgecurve run in parallel over one total that no field stores;
// face_entry_count works it out from the record, so the fields it reads must be in place before
// these arrays are sized. Entries of edgeptr are signed: -7 refers to slot 7 with the sign as
// extra meaning, and 0 names none, so an id walk that renumbers must keep the sign. The edgecurve
// records are owned by the face and may be null, while the solid, the surface and the edges are
// only referred to.
#define GCO_FACE_FIELDS(F)                                                                         \
    F(VAL, record_type)                                                                            \
    F(ID, solid)                                                                                   \
    F(ID, surfid)                                                                                  \
    F(VAL, ndom)                                                                                   \
    F(ARR, nedges, gco_at_least_one(r->ndom))                                                      \
    F(SIDS, edgeptr, face_entry_count(r))                                                          \
    F(ARR, direction, face_entry_count(r))                                                         \
    F(RECS, edgecurve, face_entry_count(r))                                                        \
    F(VAL, dirn)

// nfaces has one element per shell, and faceid is one flat array across the shells whose length
// brep_face_count derives from the record. A change to the shells or their face counts must
// therefore be matched by a rebuilt faceid. nfaces holds counts and is a plain array; only faceid
// is visited by the id walk.
#define GCO_BREP_FIELDS(F)                                                                         \
    F(VAL, record_type)                                                                            \
    F(VAL, complet)                                                                                \
    F(VAL, nshells)                                                                                \
    F(ARR, nfaces, r->nshells)                                                                     \
    F(IDS, faceid, brep_face_count(r))

// nloops is not the length of loops. The length is found by passing the array itself to
// facet_loop_size, so the content of loops must be complete and readable before the facet is
// copied or compared, and the array cannot be measured once it has been freed.
#define FSOL_FACET_FIELDS(F)                                                                       \
    F(VAL, normal)                                                                                 \
    F(VAL, nloops)                                                                                 \
    F(ARR, loops, facet_loop_size(r->loops, r->nloops))                                            \
    F(VAL, colour)

// The coordinates form one flat array, three per point, and the facets are structures held by
// value that each own a loops array. The cast makes the product 64 bits wide: 800,000,000 points
// need 2,400,000,000 values, which a 32-bit int cannot hold.
#define GCO_FSOL_FIELDS(F)                                                                         \
    F(VAL, record_type)                                                                            \
    F(VAL, npts)                                                                                   \
    F(VAL, nfac)                                                                                   \
    F(ARR, points, 3 * (long long)r->npts)                                                         \
    F(ELEMS, facets, r->nfac)

// The loops array is measured from its own content, as in the first facet form. face_id is listed
// as a plain value and not as a gco id, so the id walk does not visit it and renumbering slots
// leaves it unchanged. reserved is a plain value too, which means that it is copied and that a
// difference in it makes two facets unequal.
#define FACET2_FIELDS(F)                                                                           \
    F(VAL, facet_type)                                                                             \
    F(VAL, nloops)                                                                                 \
    F(VAL, face_id)                                                                                \
    F(VAL, reserved)                                                                               \
    F(ARR, loops, facet_loop_size(r->loops, r->nloops))                                            \
    F(VAL, colour)

// facets holds plain elements, not facet structures, so this record owns one array and no facet
// storage. face_id is again a plain value outside the id walk. The record has no record_type, so
// its kind has to come from the list of its owner, the second facetted solid.
#define FACE_FACETS_FIELDS(F)                                                                      \
    F(VAL, face_id)                                                                                \
    F(VAL, nfacets)                                                                                \
    F(ARR, facets, r->nfacets)

// points and normals are both sized by npts, so 8 points need 24 values in each and a point cannot
// be added without its normal. nfac and nfaces are different counts: the first is for the facets,
// held by value in one array, the second for ffac, an array of pointers to separately owned
// records that may be null. Mixing them up would run past the shorter array.
#define GCO_FSOL2_FIELDS(F)                                                                        \
    F(VAL, record_type)                                                                            \
    F(VAL, npts)                                                                                   \
    F(VAL, nfac)                                                                                   \
    F(ARR, points, 3 * (long long)r->npts)                                                         \
    F(ARR, normals, 3 * (long long)r->npts)                                                        \
    F(ELEMS, facets, r->nfac)                                                                      \
    F(VAL, nfaces)                                                                                 \
    F(RECS, ffac, r->nfaces)

// name is the one member with its own allocation and is duplicated in a copy. The dates are
// ordinary values that take part in the comparison, so two designs with the same name and units
// but different modification dates are not equal.
#define GCO_DESIGN_FIELDS(F)                                                                       \
    F(VAL, record_type)                                                                            \
    F(TXT, name)                                                                                   \
    F(VAL, read_leg_code)                                                                          \
    F(VAL, creation_date)                                                                          \
    F(VAL, last_modification_date)                                                                 \
    F(VAL, units)

// Only name needs a release of its own. offset, scale and mapping are inline, and a copy can be
// changed without touching the source.
#define GCO_ESPACE_FIELDS(F)                                                                       \
    F(VAL, record_type)                                                                            \
    F(TXT, name)                                                                                   \
    F(VAL, offset)                                                                                 \
    F(VAL, scale)                                                                                  \
    F(VAL, mapping)

// ents refers to the members without owning them, so releasing a detail frees the array and leaves
// the entities in their slots. One entity can be listed by two groups, which is why
// transform_detail_members marks what it has moved. A copied detail names the same members, not
// copies of them.
#define GCO_DETAIL_FIELDS(F)                                                                       \
    F(VAL, record_type)                                                                            \
    F(VAL, num_ents)                                                                               \
    F(IDS, ents, r->num_ents)

// The placement belongs to this record, while the geometry is reached through detail_id, so
// several of these can place one detail differently. Copying one does not copy the detail: a copy
// taken to another set of slots still holds the old id until the id walk is used to translate it.
#define GCO_DITTO_FIELDS(F)                                                                        \
    F(VAL, record_type)                                                                            \
    F(ID, detail_id)                                                                               \
    F(VAL, scale)                                                                                  \
    F(VAL, matrix)                                                                                 \
    F(VAL, offset)

// The characters are a counted array and not a zero-terminated text: nchars alone gives the
// length, and string functions must not be used on gco_chars, since the list promises no
// terminator. A line with nchars 0 is valid and still gets an array of one element when it is
// copied.
#define TEXT_LINE_FIELDS(F)                                                                        \
    F(VAL, nchars)                                                                                 \
    F(ARR, gco_chars, r->nchars)

// The params members are listed one by one, so a new text parameter has to be added here or it is
// left out of copies and comparisons. An F used with this list must treat the field as a member
// expression, because a name such as params.height cannot be pasted into an identifier. string is
// an array of nlines structures that each own their characters. font_name is inline, unlike the
// owned names of other records, and must not be freed.
#define GCO_TEXT_FIELDS(F)                                                                         \
    F(VAL, record_type)                                                                            \
    F(VAL, nlines)                                                                                 \
    F(ELEMS, string, r->nlines)                                                                    \
    F(VAL, origin)                                                                                 \
    F(VAL, params.justification)                                                                   \
    F(VAL, params.vjustification)                                                                  \
    F(VAL, params.proportional)                                                                    \
    F(VAL, params.mirror)                                                                          \
    F(VAL, params.height)                                                                          \
    F(VAL, params.thickness)                                                                       \
    F(VAL, params.slant)                                                                           \
    F(VAL, params.width)                                                                           \
    F(VAL, params.base_angle)                                                                      \
    F(VAL, params.line_spacing)                                                                    \
    F(VAL, params.inter_char_spacing)                                                              \
    F(VAL, orient)                                                                                 \
    F(VAL, font_id)                                                                                \
    F(VAL, font_name)

// format types the whole item array, so it decides what release and copy do with the cells. With
// numitems 3, format 'd' means 24 bytes of values and no further memory, while 't' means three
// cells that each own a text. Changing format on a filled record would either leave texts
// unreleased or make values be freed as pointers, so the cells must be emptied first.
#define GCO_MATERIAL_PARAMETER_FIELDS(F)                                                           \
    F(VAL, unknown)                                                                                \
    F(VAL, type)                                                                                   \
    F(TXT, ctype)                                                                                  \
    F(VAL, format)                                                                                 \
    F(VAL, numitems)                                                                               \
    F(CELLS, item, r->numitems, format)

// analysis and render are two independent arrays of owned parameter records, each with its own
// count and each allowing null entries, so code that walks them has to test the pointer. A
// parameter record must not be placed in both arrays, or in two materials, because each array
// releases its entries. name and family are separately owned texts, while type is an inline value.
#define GCO_MATERIAL_FIELDS(F)                                                                     \
    F(VAL, record_type)                                                                            \
    F(TXT, name)                                                                                   \
    F(TXT, family)                                                                                 \
    F(VAL, type)                                                                                   \
    F(VAL, num_analysis_parameters)                                                                \
    F(RECS, analysis, r->num_analysis_parameters)                                                  \
    F(VAL, num_render_parameters)                                                                  \
    F(RECS, render, r->num_render_parameters)

// Records owned by other records and never the entity of a slot: R(name, structure, field list).
// Each gets the generated release, deep copy (its copy inside an owner), comparison name_equal
// and field descriptors.
#define GCO_MEMBER_RECORDS(R)                                                                      \
    R(generator, GCO_Generator, GCO_GENERATOR_FIELDS)                                              \
    R(face_facets, Face_facets, FACE_FACETS_FIELDS)                                                \
    R(material_parameter, GCO_Material_parameter, GCO_MATERIAL_PARAMETER_FIELDS)

// Structures held by value in an owned array (F(ELEMS, ...)): E(name, structure, field list).
#define GCO_ELEMENT_RECORDS(E)                                                                     \
    E(string_section, GCO_String_Section, GCO_STRING_SECTION_FIELDS)                               \
    E(cst_point_block, Cst_Point_Block, CST_POINT_BLOCK_FIELDS)                                    \
    E(fsol_facet, Fsol_Facet, FSOL_FACET_FIELDS)                                                   \
    E(facet2, Facet2, FACET2_FIELDS)                                                               \
    E(text_line, Text_Line, TEXT_LINE_FIELDS)
// clang-format on
