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
//   F(CID, f, when)        inline member that holds a gco id (in its first 32 bits) only while
//                          the condition `when` over r holds, and other values otherwise (a
//                          union read by a kind field); copied and compared as bytes
//   F(IDS, f, n)           owned array of n gco ids (negative: none)
//   F(SIDS, f, n)          owned array of n signed gco ids (0: none)
//   F(ARR, f, n)           owned array of n plain elements
//   F(TXT, f)              owned zero-terminated text
//   F(TXTS, f, n)          owned array of n owned zero-terminated texts (null entries allowed)
//   F(REC, f)              owned record of a described kind (its type tells the kind)
//   F(RECS, f, n)          owned array of n owned records of one described kind (null entries
//                          allowed)
//   F(ELEMS, f, n)         owned array of n structures described in GCO_ELEMENT_RECORDS
//   F(VARIANT, f, tag)     owned record whose entity type the field tag holds (a generator's
//                          curve by its curve type); copied, compared and freed as that type
//   F(CHOICE, f, tag, choose)
//                          what the value of the field tag chooses, by choose(tag) (a
//                          Gco_Chooser, record_kinds.h): an owned record of a described kind, an
//                          inline gco id, or nothing (a feature primitive's record by its
//                          primitive type, which is no entity type)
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

// Every field is inline, so the record owns no memory besides itself and names no gco id: a copy
// shares nothing with its source, and the id walk finds nothing here. If an owned pointer is ever
// added to GCO_Conic, do not list it as VAL, because the copy would then share the block with its
// source and the release would leave it out.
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

// points holds three elements per point, so npts = 5 means 15 elements and npts = 0 an empty
// section. The cast stands before the multiplication so that the product is formed in size_t and
// not in the type of npts. Raise npts only once points has grown, because copy and comparison read
// as many elements as the count gives.
#define GCO_STRING_SECTION_FIELDS(F)                                                               \
    F(VAL, npts)                                                                                   \
    F(ARR, points, 3 * (size_t)r->npts)

// sections is one block of nsections structures held by value, and each of them owns a points
// array. The string_section row of GCO_ELEMENT_RECORDS lets the release and the copy go down into
// them: two sections with 5 and 3 points own arrays of 15 and 9 elements besides the block. Listed
// as ARR, the block would be copied flat and the copy would share those arrays with its source.
#define GCO_STRING_FIELDS(F)                                                                       \
    F(VAL, record_type)                                                                            \
    F(VAL, nsections)                                                                              \
    F(ELEMS, sections, r->nsections)

// Both array lengths are derived. With npoints = 4 and degree = 3, points has 4 * 4 = 16 elements
// and knots has 4 + 3 - 1 = 6, so a change of npoints touches both arrays and a change of degree
// touches knots. The knot sum is widened to long long before the addition. spare_flags restarts at
// zero in a copy and does not make two curves differ. eval_cache stays with its record, so
// releasing a copy cannot release the cache of the source.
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

// curve_ids, directions and continuity all take their length from ncurves, so inserting or
// removing a curve means resizing the three arrays together with the count. The curves are named
// by id and not owned: releasing this record frees the id array and leaves the curve entities
// alone.
#define GCO_COMP_CRV_FIELDS(F)                                                                     \
    F(VAL, record_type)                                                                            \
    F(VAL, ncurves)                                                                                \
    F(IDS, curve_ids, r->ncurves)                                                                  \
    F(ARR, directions, r->ncurves)                                                                 \
    F(ARR, continuity, r->ncurves)                                                                 \
    F(VAL, closed)                                                                                 \
    F(VAL, tolerance)

// constraints has to be right before either array is sized, because both lengths are worked out
// from it and neither is stored. cst_has_curve_value serves directly as an element count, so a
// result of 1 means an array of one element. After changing constraints, reallocate cst_vec and
// cst_crv to match, or copy and comparison will read a length that the arrays do not have.
#define CST_POINT_BLOCK_FIELDS(F)                                                                  \
    F(VAL, constraints)                                                                            \
    F(VAL, pt_lock_con)                                                                            \
    F(VAL, cst_pt)                                                                                 \
    F(ARR, cst_vec, cst_vector_count(r->constraints))                                              \
    F(ARR, cst_crv, cst_has_curve_value(r->constraints))

// cst_pt_blk holds num_points blocks by value, and each block has two arrays of its own whose
// lengths depend on its own constraints field. Neighbouring blocks can therefore own arrays of
// different lengths. The ELEMS kind makes copy and release visit each block instead of treating
// the array as flat data.
#define GCO_CST_FIELDS(F)                                                                          \
    F(VAL, record_type)                                                                            \
    F(VAL, num_points)                                                                             \
    F(VAL, inv_dir)                                                                                \
    F(ELEMS, cst_pt_blk, r->num_points)

// curve_type decides which record curve points to, by the codes of the entity-type list: 2 makes
// it a GCO_Conic, 3 a GCO_String, 6 a GCO_Pcurve. Set the two together. If curve_type changes
// while the old curve is still attached, the release, copy and comparison would handle that curve
// as a record of the wrong structure.
#define GCO_GENERATOR_FIELDS(F)                                                                    \
    F(VAL, record_type)                                                                            \
    F(VAL, curve_type)                                                                             \
    F(VARIANT, curve, curve_type)

// Columns go with u and rows with v. With ncols = 5, nrows = 4, degree_u = 3 and degree_v = 2,
// rows has 4 pointers into one block of 4 x 20 = 80 elements, uknots has 5 + 3 - 1 = 7 entries and
// vknots 4 + 2 - 1 = 5. rows[0] must go on pointing at the start of the block, so do not reorder
// rows by swapping pointers. spare_flag is a VAL here, so unlike spare_flags of the pcurve it is
// copied and compared.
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

// directrix and generator are owned records, so a copy gets its own pair and the release frees
// both with the surface. Do not hang one record on two surfaces: each of them would free it. The
// cache is left out of copy and comparison, so two equal surfaces stay equal whether or not one
// has been evaluated.
#define GCO_TCYL_FIELDS(F)                                                                         \
    F(VAL, record_type)                                                                            \
    F(VAL, low_bound)                                                                              \
    F(VAL, high_bound)                                                                             \
    F(REC, directrix)                                                                              \
    F(REC, generator)                                                                              \
    F(CACHE, eval_cache, free_tcylinder_eval_data)

// Two owned records stand among the inline angles: axis before them, generator after them. The
// axis is a full record and not an inline direction, so it is copied deeply and released like the
// generator. The cache goes through its own release routine, free_srevolution_eval_data, and not
// the one of the tabulated cylinder list.
#define GCO_SREV_FIELDS(F)                                                                         \
    F(VAL, record_type)                                                                            \
    F(REC, axis)                                                                                   \
    F(VAL, start_angle)                                                                            \
    F(VAL, end_angle)                                                                              \
    F(REC, generator)                                                                              \
    F(CACHE, eval_cache, free_srevolution_eval_data)

// generators has a fixed length of 2 and no count field in the record. The array must therefore
// have room for both pointers even when one of them is null, which RECS allows. corners is a
// single owned record. There is no CACHE line, so the release has no evaluation data to deal with
// for this surface.
#define GCO_RSURFACE_FIELDS(F)                                                                     \
    F(VAL, record_type)                                                                            \
    F(VAL, jdir)                                                                                   \
    F(VAL, pform)                                                                                  \
    F(VAL, vstart)                                                                                 \
    F(VAL, vend)                                                                                   \
    F(REC, corners)                                                                                \
    F(RECS, generators, 2)

// All eight fields take part in the comparison. Two records that lie on the same geometric plane
// but differ in org, uvec or vvec are therefore not equal. Nothing in the list derives one field
// from another, so code that moves the plane has to update each field that describes its position.
#define GCO_PLANE_FIELDS(F)                                                                        \
    F(VAL, record_type)                                                                            \
    F(VAL, a)                                                                                      \
    F(VAL, b)                                                                                      \
    F(VAL, c)                                                                                      \
    F(VAL, d)                                                                                      \
    F(VAL, org)                                                                                    \
    F(VAL, uvec)                                                                                   \
    F(VAL, vvec)

// This list serves two structures, because GCO_SPHERE_FIELDS is defined as this one. A field added
// here must exist under the same name and in the same place in GCO_Sphere as well, or the sphere
// needs a list of its own. All fields are inline, so nothing is owned.
#define GCO_CYLINDER_FIELDS(F)                                                                     \
    F(VAL, record_type)                                                                            \
    F(VAL, radius)                                                                                 \
    F(VAL, centre_point)                                                                           \
    F(VAL, reference_axis)                                                                         \
    F(VAL, centre_vector)

// The list has the fields of the cylinder with cone_angle set between radius and centre_point.
// That position matters: the lists follow the order of the structure, and the build check that the
// fields cover the structure fails when a field is put elsewhere.
#define GCO_CONE_FIELDS(F)                                                                         \
    F(VAL, record_type)                                                                            \
    F(VAL, radius)                                                                                 \
    F(VAL, cone_angle)                                                                             \
    F(VAL, centre_point)                                                                           \
    F(VAL, reference_axis)                                                                         \
    F(VAL, centre_vector)

// An alias without a parameter: GCO_SPHERE_FIELDS(F) first becomes GCO_CYLINDER_FIELDS(F) and then
// the cylinder's five F calls. The fields are still looked up in GCO_Sphere by the code that
// expands them, so the field names of the two structures have to agree. Once the sphere gets a
// field the cylinder lacks, replace the alias by a full list.
#define GCO_SPHERE_FIELDS GCO_CYLINDER_FIELDS

// Two radii stand where the cylinder has one, and the remaining fields have the same names and
// order. major_radius comes before minor_radius. The list itself would accept them swapped, since
// both are VAL, so it is the check against the structure that guards the order.
#define GCO_TORUS_FIELDS(F)                                                                        \
    F(VAL, record_type)                                                                            \
    F(VAL, major_radius)                                                                           \
    F(VAL, minor_radius)                                                                           \
    F(VAL, centre_point)                                                                           \
    F(VAL, reference_axis)                                                                         \
    F(VAL, centre_vector)

// The length of edgelist is ncurves, although the count is not named after edges. solid and the
// entries of edgelist are gco ids of other entities, which this record names but does not own. A
// negative value is the mark for no entity, so write -1 and not 0 into an id that is not set.
#define GCO_VERTEX_FIELDS(F)                                                                       \
    F(VAL, record_type)                                                                            \
    F(VAL, org)                                                                                    \
    F(ID, solid)                                                                                   \
    F(VAL, ncurves)                                                                                \
    F(IDS, edgelist, r->ncurves)

// nface is a plain value and sizes nothing in this list: faceid and vertid are inline, so the id
// walk sees whatever they hold, however large nface is. Where they are arrays, entries not in use
// must be negative. catia_edge and catia_curve are work values: a copied edge starts with both at
// zero, and two edges that differ only there compare as equal.
#define GCO_EDGE_FIELDS(F)                                                                         \
    F(VAL, record_type)                                                                            \
    F(ID, curvid)                                                                                  \
    F(VAL, nface)                                                                                  \
    F(ID, faceid)                                                                                  \
    F(ID, vertid)                                                                                  \
    F(LOCAL, catia_edge)                                                                           \
    F(LOCAL, catia_curve)

// edgeptr, direction and edgecurve have one common length, face_entry_count(r), so they grow and
// shrink together. In edgeptr the sign is not the mark for none: -7 names id 7 with the other
// sense, and 0 names nothing. That is why it is SIDS, while solid and surfid are ID and use
// negative values for none. edgecurve holds owned records and may have null entries. The length of
// nedges goes through gco_at_least_one, so size it the same way when allocating.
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

// faceid is one flat id list for the whole record, while nfaces has one entry per shell. The
// length of faceid comes from brep_face_count(r), so keep nshells and nfaces up to date before
// anything copies or walks the record. Slots of type GCO_OPEN_SOLID hold this same record, so a
// change here reaches both types. Neither row names a copy routine, which leaves the generated
// deep copy.
#define GCO_BREP_FIELDS(F)                                                                         \
    F(VAL, record_type)                                                                            \
    F(VAL, complet)                                                                                \
    F(VAL, nshells)                                                                                \
    F(ARR, nfaces, r->nshells)                                                                     \
    F(IDS, faceid, brep_face_count(r))

// The record stores no length for loops. facet_loop_size works it out from the array itself and
// nloops, so the contents of loops must be complete and agree with nloops before the facet is
// copied or compared. The entries are plain elements and not gco ids, so the id walk does not look
// at them.
#define FSOL_FACET_FIELDS(F)                                                                       \
    F(VAL, normal)                                                                                 \
    F(VAL, nloops)                                                                                 \
    F(ARR, loops, facet_loop_size(r->loops, r->nloops))                                            \
    F(VAL, colour)

// points has three elements per point: 8 points give 24. The long long cast keeps the product from
// overflowing a 32-bit int, as 800,000,000 points would need 2,400,000,000 elements and such an
// int ends at 2,147,483,647. facets is an array of structures held by value, each with its own
// loops array, so it needs ELEMS for the copy to be deep.
#define GCO_FSOL_FIELDS(F)                                                                         \
    F(VAL, record_type)                                                                            \
    F(VAL, npts)                                                                                   \
    F(VAL, nfac)                                                                                   \
    F(ARR, points, 3 * (long long)r->npts)                                                         \
    F(ELEMS, facets, r->nfac)

// loops is sized as in the fsol facet, from its own contents and nloops. face_id is a VAL: it is
// copied and compared as a number, and the id walk does not report it as a gco id. reserved is
// also a VAL and not a LOCAL, so a difference in it makes two facets unequal.
#define FACET2_FIELDS(F)                                                                           \
    F(VAL, facet_type)                                                                             \
    F(VAL, nloops)                                                                                 \
    F(VAL, face_id)                                                                                \
    F(VAL, reserved)                                                                               \
    F(ARR, loops, facet_loop_size(r->loops, r->nloops))                                            \
    F(VAL, colour)

// facets is an array of plain elements here, unlike the field of the same name in the fsol2
// record, which holds facet structures. Copying it is a flat copy of nfacets elements. face_id is
// a plain number to the id walk, as in the facet itself.
#define FACE_FACETS_FIELDS(F)                                                                      \
    F(VAL, face_id)                                                                                \
    F(VAL, nfacets)                                                                                \
    F(ARR, facets, r->nfacets)

// points and normals both have 3 * npts elements, so there is one normal per point: 4 points need
// 12 elements in each array. Mind the two similar counts: nfac sizes facets, nfaces sizes ffac.
// The two arrays also differ in form, since facets holds its structures by value while ffac holds
// pointers to owned records, any of which may be null.
#define GCO_FSOL2_FIELDS(F)                                                                        \
    F(VAL, record_type)                                                                            \
    F(VAL, npts)                                                                                   \
    F(VAL, nfac)                                                                                   \
    F(ARR, points, 3 * (long long)r->npts)                                                         \
    F(ARR, normals, 3 * (long long)r->npts)                                                        \
    F(ELEMS, facets, r->nfac)                                                                      \
    F(VAL, nfaces)                                                                                 \
    F(RECS, ffac, r->nfaces)

// name is the one owned block, and the other fields are inline. Both dates take part in the
// comparison, so two designs with the same name and units but another modification date are not
// equal. Replacing name means freeing the old text first, because the release frees the pointer
// that is there at the end.
#define GCO_DESIGN_FIELDS(F)                                                                       \
    F(VAL, record_type)                                                                            \
    F(TXT, name)                                                                                   \
    F(VAL, read_leg_code)                                                                          \
    F(VAL, creation_date)                                                                          \
    F(VAL, last_modification_date)                                                                 \
    F(VAL, units)

// name is owned text; offset, scale and mapping are inline and travel with the record. A copy gets
// its own name, so renaming one espace leaves the copy as it was. No gco id appears here, so
// nothing in the record ties it to other entities.
#define GCO_ESPACE_FIELDS(F)                                                                       \
    F(VAL, record_type)                                                                            \
    F(TXT, name)                                                                                   \
    F(VAL, offset)                                                                                 \
    F(VAL, scale)                                                                                  \
    F(VAL, mapping)

// The entities in ents are named by id, so releasing this record frees the id list and none of the
// entities. Slots of type GCO_GROUP hold the same record through their alias row, so a field added
// here appears in groups as well. A group has no copy routine in its row, while a detail has
// copy_detail.
#define GCO_DETAIL_FIELDS(F)                                                                       \
    F(VAL, record_type)                                                                            \
    F(VAL, num_ents)                                                                               \
    F(IDS, ents, r->num_ents)

// The record names its detail by id and does not own it. Several dittos can therefore name one
// detail, and releasing a ditto leaves the detail in place. scale, matrix and offset are inline,
// so each ditto has its own placement.
#define GCO_DITTO_FIELDS(F)                                                                        \
    F(VAL, record_type)                                                                            \
    F(ID, detail_id)                                                                               \
    F(VAL, scale)                                                                                  \
    F(VAL, matrix)                                                                                 \
    F(VAL, offset)

// gco_chars is an ARR of nchars elements and not a TXT, so its length comes from the count and not
// from a closing zero. Code that reads it must stop at nchars: a line of 5 characters has 5
// elements, with no terminator counted.
#define TEXT_LINE_FIELDS(F)                                                                        \
    F(VAL, nchars)                                                                                 \
    F(ARR, gco_chars, r->nchars)

// string is an array of nlines line structures held by value, each with its own character array.
// params is listed member by member, so a member added to it needs its own line here, in structure
// order; the drafting texts list params as one VAL instead. font_name is inline as well, so it
// must not be given an allocated pointer for the release to free.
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

// format decides whether the cells own memory. With numitems = 3 the array takes 3 * 8 = 24 bytes
// in either case, but with format 't' each cell also points to an owned text, while with 'd' the
// cells hold the values themselves. Set format and item together: a change from 'd' to 't' over
// old cells would make the release treat numbers as pointers, and the reverse would leave the
// texts unfreed. ctype is a separate owned text.
#define GCO_MATERIAL_PARAMETER_FIELDS(F)                                                           \
    F(VAL, unknown)                                                                                \
    F(VAL, type)                                                                                   \
    F(TXT, ctype)                                                                                  \
    F(VAL, format)                                                                                 \
    F(VAL, numitems)                                                                               \
    F(CELLS, item, r->numitems, format)

// analysis and render are two separate arrays of owned parameter records, each with its count
// right before it. A parameter record must hang in one place only, since the release frees the
// records of both arrays. name and family are owned texts as well, so a copy shares no block with
// its source.
#define GCO_MATERIAL_FIELDS(F)                                                                     \
    F(VAL, record_type)                                                                            \
    F(TXT, name)                                                                                   \
    F(TXT, family)                                                                                 \
    F(VAL, type)                                                                                   \
    F(VAL, num_analysis_parameters)                                                                \
    F(RECS, analysis, r->num_analysis_parameters)                                                  \
    F(VAL, num_render_parameters)                                                                  \
    F(RECS, render, r->num_render_parameters)

// ---- feature primitives, contours, CSG solids, sketches, constraints, expressions

#define GCO_FEATURE_INFO_FIELDS(F)                                                                 \
    F(VAL, info_flag)                                                                              \
    F(VAL, num_edges)                                                                              \
    F(IDS, edge_ids, r->num_edges)                                                                 \
    F(VAL, num_faces)                                                                              \
    F(IDS, face_ids, r->num_faces)                                                                 \
    F(ARR, face_flags, r->num_faces)                                                               \
    F(VAL, location)                                                                               \
    F(VAL, x_dir)                                                                                  \
    F(VAL, y_dir)                                                                                  \
    F(VAL, num_extra_ids)                                                                          \
    F(IDS, extra_ids, r->num_extra_ids)                                                            \
    F(VAL, num_feat_faces)                                                                         \
    F(IDS, feat_face_ids, r->num_feat_faces)

// A value and its expression text.
#define GCO_PAIR(F, f) F(VAL, f) F(TXT, f##_exp)

// The primitive records from here on have no record_type field and start with feature_info: their
// kind is told by prim_type of the owning GCO_Psol. GCO_PAIR(F, radius1) becomes F(VAL, radius1)
// F(TXT, radius1_exp), so the structure must hold the text directly after its value and name it
// with the _exp ending. This record has three such pairs, hence three owned texts.
#define GCO_PROT_FIELDS(F)                                                                         \
    F(REC, feature_info)                                                                           \
    F(VAL, point1)                                                                                 \
    F(VAL, point2)                                                                                 \
    GCO_PAIR(F, radius1)                                                                           \
    GCO_PAIR(F, radius2)                                                                           \
    GCO_PAIR(F, height)

// The three texts are listed by index because GCO_PAIR cannot write them: it pastes _exp to the
// name and adds one TXT, which fits a single pointer and not an array of three. Each pointer needs
// its own TXT line to be copied and freed. If lengths_exp gets a fourth entry, add a line for
// index 3.
#define GCO_PPIPD_FIELDS(F)                                                                        \
    F(REC, feature_info)                                                                           \
    F(VAL, origin)                                                                                 \
    F(VAL, x_dir)                                                                                  \
    F(VAL, y_dir)                                                                                  \
    F(VAL, z_dir)                                                                                  \
    F(VAL, lengths)                                                                                \
    F(TXT, lengths_exp[0])                                                                         \
    F(TXT, lengths_exp[1])                                                                         \
    F(TXT, lengths_exp[2])                                                                         \
    GCO_PAIR(F, extra_length)

// contour is an owned record that is copied and freed with the sweep, while axis_point and
// axis_dir are inline. The four pairs add four owned texts. Value and text are independent fields
// to the copy and the comparison: two sweeps with equal angles but different expression texts are
// not equal.
#define GCO_PRSWP_FIELDS(F)                                                                        \
    F(REC, feature_info)                                                                           \
    F(REC, contour)                                                                                \
    F(VAL, axis_point)                                                                             \
    F(VAL, axis_dir)                                                                               \
    GCO_PAIR(F, start_angle)                                                                       \
    GCO_PAIR(F, end_angle)                                                                         \
    GCO_PAIR(F, offset1)                                                                           \
    GCO_PAIR(F, offset2)

// The path is given by curve ids, so the curves stay entities of their own; contrast the contour
// of the prswp record, which is owned. num_curves sizes curve_ids alone. tolerance is part of the
// comparison, so the same pipe built with another tolerance counts as different.
#define GCO_PPIPE_FIELDS(F)                                                                        \
    F(REC, feature_info)                                                                           \
    F(VAL, num_curves)                                                                             \
    F(IDS, curve_ids, r->num_curves)                                                               \
    GCO_PAIR(F, outer_radius)                                                                      \
    GCO_PAIR(F, inner_radius)                                                                      \
    F(VAL, tolerance)

// The record holds limits in two forms, start_dist and end_dist as pairs and start_plane and
// end_plane as inline values. No entry here depends on parallel_limits, so all of them are copied
// and compared whatever that field says. Give the form not in use a fixed value, or two sweeps
// that mean the same will compare as different. The texts belonging to the distances are owned in
// both cases.
#define GCO_PLSWP_FIELDS(F)                                                                        \
    F(REC, feature_info)                                                                           \
    F(REC, contour)                                                                                \
    F(VAL, direction)                                                                              \
    F(VAL, parallel_limits)                                                                        \
    GCO_PAIR(F, start_dist)                                                                        \
    GCO_PAIR(F, end_dist)                                                                          \
    F(VAL, start_plane)                                                                            \
    F(VAL, end_plane)                                                                              \
    GCO_PAIR(F, offset1)                                                                           \
    GCO_PAIR(F, offset2)                                                                           \
    GCO_PAIR(F, taper_angle)                                                                       \
    F(VAL, sweep_flag)

// curve_ids names the base curves by id, with num_curves entries. base_plane and apex are inline
// values: the plane is not a reference to a plane entity, so the id walk does not report one.
#define GCO_PPRMD_FIELDS(F)                                                                        \
    F(REC, feature_info)                                                                           \
    F(VAL, num_curves)                                                                             \
    F(IDS, curve_ids, r->num_curves)                                                               \
    F(VAL, base_plane)                                                                             \
    F(VAL, apex)

// The primitive adds a single gco id to its feature_info. The record behind ref_id is not owned
// and outlives this one. Being an ID, the field counts as empty when it is negative, so a missing
// reference has to be -1 or another negative value, not 0.
#define GCO_PCLOS_FIELDS(F)                                                                        \
    F(REC, feature_info)                                                                           \
    F(ID, ref_id)

// This is the pclos list with two offset pairs added. Each offset has its own text, so offset1 and
// offset2 own one block each, even if the texts read the same. Pointing both at one text would
// have the release free it twice.
#define GCO_POFST_FIELDS(F)                                                                        \
    F(REC, feature_info)                                                                           \
    F(ID, ref_id)                                                                                  \
    GCO_PAIR(F, offset1)                                                                           \
    GCO_PAIR(F, offset2)

// Here ref_id is the single gco id apart from those in feature_info. proj_dir and proj_plane are
// both inline and both copied and compared, whichever of them the projection uses, so a stale
// value in one of them shows up as a difference.
#define GCO_PPROJ_FIELDS(F)                                                                        \
    F(REC, feature_info)                                                                           \
    F(ID, ref_id)                                                                                  \
    F(VAL, proj_dir)                                                                               \
    F(VAL, proj_plane)

// One structure serves all hole types: the fields of the seven pairs exist whatever phole_type
// says, and the list makes none of them conditional. Fields that a type does not use are still
// copied, compared and released, so they have to hold a defined value and a pointer that the
// release can deal with. through_flag stands between tip_angle and csunk_diameter, as in the
// structure.
#define GCO_PHOLE_FIELDS(F)                                                                        \
    F(REC, feature_info)                                                                           \
    F(VAL, phole_type)                                                                             \
    GCO_PAIR(F, diameter)                                                                          \
    GCO_PAIR(F, depth)                                                                             \
    GCO_PAIR(F, tip_angle)                                                                         \
    F(VAL, through_flag)                                                                           \
    GCO_PAIR(F, csunk_diameter)                                                                    \
    GCO_PAIR(F, cbore_diameter)                                                                    \
    GCO_PAIR(F, cbore_depth)                                                                       \
    GCO_PAIR(F, csunk_angle)

// As with the hole, slot_type does not select fields here: all seven pairs are handled for each
// type. The pairs are split by through_flag, three before it and four after it. Changing slot_type
// alone therefore leaves the old dimensions and their texts in the record, and they still count in
// a comparison.
#define GCO_PSLOT_FIELDS(F)                                                                        \
    F(REC, feature_info)                                                                           \
    F(VAL, slot_type)                                                                              \
    GCO_PAIR(F, width)                                                                             \
    GCO_PAIR(F, depth)                                                                             \
    GCO_PAIR(F, distance)                                                                          \
    F(VAL, through_flag)                                                                           \
    GCO_PAIR(F, bottom_width)                                                                      \
    GCO_PAIR(F, bottom_depth)                                                                      \
    GCO_PAIR(F, radius)                                                                            \
    GCO_PAIR(F, angle)

// Three pairs follow groove_type: diameter, width and radius. Each contributes one value and one
// owned text, so a fully filled record owns three texts besides its feature_info. groove_type is
// compared as a value but does not change which of the pairs are read.
#define GCO_PGRVE_FIELDS(F)                                                                        \
    F(REC, feature_info)                                                                           \
    F(VAL, groove_type)                                                                            \
    GCO_PAIR(F, diameter)                                                                          \
    GCO_PAIR(F, width)                                                                             \
    GCO_PAIR(F, radius)

// The record carries both diameter and length with width, so it has room for more than one pocket
// shape, and pocket_type tells them apart. The list treats all seven pairs alike, so clear the
// dimensions that the chosen type does not use if pockets are to compare as equal.
#define GCO_PPOCK_FIELDS(F)                                                                        \
    F(REC, feature_info)                                                                           \
    F(VAL, pocket_type)                                                                            \
    GCO_PAIR(F, diameter)                                                                          \
    GCO_PAIR(F, length)                                                                            \
    GCO_PAIR(F, width)                                                                             \
    GCO_PAIR(F, depth)                                                                             \
    GCO_PAIR(F, floor_radius)                                                                      \
    GCO_PAIR(F, corner_radius)                                                                     \
    GCO_PAIR(F, taper_angle)

// There is no type field, so feature_info is followed directly by the three pairs. Do not assume
// that a primitive's second field is its type: pads, pockets, holes, slots and grooves have one
// there, and this record has a dimension in its place.
#define GCO_PBOSS_FIELDS(F)                                                                        \
    F(REC, feature_info)                                                                           \
    GCO_PAIR(F, diameter)                                                                          \
    GCO_PAIR(F, height)                                                                            \
    GCO_PAIR(F, taper_angle)

// The list resembles the pocket but is not a prefix of it: it has no diameter and no floor_radius,
// and height stands where the pocket has depth. Read a pad through its own structure, since fields
// with the same name lie at different places in the two records.
#define GCO_PPAD_FIELDS(F)                                                                         \
    F(REC, feature_info)                                                                           \
    F(VAL, pad_type)                                                                               \
    GCO_PAIR(F, length)                                                                            \
    GCO_PAIR(F, width)                                                                             \
    GCO_PAIR(F, height)                                                                            \
    GCO_PAIR(F, corner_radius)                                                                     \
    GCO_PAIR(F, taper_angle)

// ref_id is a VAL here, whereas the pclos, pofst and pproj lists have a field of that name as ID.
// It is copied and compared as a number and the id walk does not report it. Code that renumbers or
// collects gco ids through the walk will not see this field.
#define GCO_PUSER_FIELDS(F)                                                                        \
    F(REC, feature_info)                                                                           \
    F(VAL, ref_id)

// The record has one radius for the whole primitive and no ids of its own, so the gco ids it can
// name are those in feature_info. Radii that vary along the edges belong to the pvfll record,
// which has a list of edges with points.
#define GCO_PFILL_FIELDS(F)                                                                        \
    F(REC, feature_info)                                                                           \
    GCO_PAIR(F, radius)

// One taper angle and its text are all this primitive adds. As with the pfill record, the entities
// concerned can be named only through feature_info, so the id walk has to go into that owned
// record to find them.
#define GCO_PDRFT_FIELDS(F)                                                                        \
    F(REC, feature_info)                                                                           \
    GCO_PAIR(F, taper_angle)

// chamfer_type does not switch any field on or off: offset1, offset2 and angle are handled in each
// case, with one owned text each. When the type changes, reset the values that no longer apply,
// because the comparison still includes them.
#define GCO_PCHMF_FIELDS(F)                                                                        \
    F(REC, feature_info)                                                                           \
    F(VAL, chamfer_type)                                                                           \
    GCO_PAIR(F, offset1)                                                                           \
    GCO_PAIR(F, offset2)                                                                           \
    GCO_PAIR(F, angle)

// offsets and offsets_exp share a length that no field of this record stores;
// pthck_offset_count(r) supplies it to both. It must give the same answer at allocation, copy and
// release, so whatever it reads has to stay unchanged while the arrays exist. This is the array
// form of GCO_PAIR: a value at an index and its text at the same index. A text entry may be null
// where a value has no expression.
#define GCO_PTHCK_FIELDS(F)                                                                        \
    F(REC, feature_info)                                                                           \
    F(ARR, offsets, pthck_offset_count(r))                                                         \
    F(TXTS, offsets_exp, pthck_offset_count(r))

// The two offsets apply to the record as a whole, and thick adds num_thick owned records after
// them. An entry of thick may be null, so test it before use. Removing an entry means freeing that
// record, closing the gap and lowering num_thick, since the release goes by the count.
#define GCO_PSHLL_FIELDS(F)                                                                        \
    F(REC, feature_info)                                                                           \
    GCO_PAIR(F, offset1)                                                                           \
    GCO_PAIR(F, offset2)                                                                           \
    F(VAL, num_thick)                                                                              \
    F(RECS, thick, r->num_thick)

// The record mixes ownership: contour is owned and goes with the sweep, while the guides, the
// reference plane and the axis are entities named by id. ref_plane_id and axis_id are single
// inline ids, where a negative value means there is none. num_guides = 0 leaves no guide for the
// walk, which then still reports the two inline ids when they are set.
#define GCO_PSWGD_FIELDS(F)                                                                        \
    F(REC, feature_info)                                                                           \
    F(REC, contour)                                                                                \
    GCO_PAIR(F, offset1)                                                                           \
    GCO_PAIR(F, offset2)                                                                           \
    GCO_PAIR(F, extra_value)                                                                       \
    F(VAL, num_guides)                                                                             \
    F(IDS, guide_ids, r->num_guides)                                                               \
    F(ID, ref_plane_id)                                                                            \
    F(ID, axis_id)

// count, count_x and count_y are dimensions of the feature with an expression text each, and not
// lengths of arrays: no field in this list is sized by them. Changing one of them therefore needs
// no reallocation. All seven pairs are kept for each inst_type.
#define GCO_PINST_FIELDS(F)                                                                        \
    F(REC, feature_info)                                                                           \
    F(VAL, inst_type)                                                                              \
    GCO_PAIR(F, count)                                                                             \
    GCO_PAIR(F, count_x)                                                                           \
    GCO_PAIR(F, count_y)                                                                           \
    GCO_PAIR(F, radius)                                                                            \
    GCO_PAIR(F, angle)                                                                             \
    GCO_PAIR(F, offset_x)                                                                          \
    GCO_PAIR(F, offset_y)

// matrix is inline and stands after the two pairs. number and scale are values with texts, and
// neither sizes anything. The list keeps no link between scale and matrix, so code that changes
// one has to decide for itself whether the other must follow.
#define GCO_PTRANSF_FIELDS(F)                                                                      \
    F(REC, feature_info)                                                                           \
    F(VAL, transf_type)                                                                            \
    GCO_PAIR(F, number)                                                                            \
    GCO_PAIR(F, scale)                                                                             \
    F(VAL, matrix)

// This record starts with a pair and not with feature_info, because it is no primitive itself but
// hangs in the points array of a fillet edge. radius has an owned text, so each point owns up to
// one block. tangency is copied and compared whatever tangency_type says.
#define GCO_FILLET_POINT_FIELDS(F)                                                                 \
    GCO_PAIR(F, radius)                                                                            \
    F(VAL, parameter)                                                                              \
    F(VAL, tangency_type)                                                                          \
    F(VAL, tangency)

// The CATIA V4 reader names no edge (0).
#define GCO_FILLET_EDGE_FIELDS(F)                                                                  \
    F(VAL, constraint_type)                                                                        \
    F(VAL, edge_flag)                                                                              \
    F(CID, edge_id, r->edge_id > 0)                                                                \
    GCO_PAIR(F, edge_value1)                                                                       \
    GCO_PAIR(F, edge_value2)                                                                       \
    F(VAL, num_points)                                                                             \
    F(RECS, points, r->num_points)

// Ownership goes down three levels: the primitive owns its fillet edges, each edge owns its
// points, and each point owns its radius text. With two edges that have 3 and 0 points, the
// release visits two edge records and three point records. The walk reports an edge only when its
// edge_id is above 0, so an edge without an id is still copied and freed in full.
#define GCO_PVFLL_FIELDS(F)                                                                        \
    F(REC, feature_info)                                                                           \
    F(VAL, blend_flags)                                                                            \
    F(VAL, tolerance)                                                                              \
    F(VAL, num_fillet_edges)                                                                       \
    F(RECS, fillet_edges, r->num_fillet_edges)

// prim has no fixed meaning: psol_prim_choice(prim_type) says whether it is an owned record, an
// inline gco id or nothing. Code must ask for the choice before following it as a pointer.
// prim_type has its own numbering, so a value of 2 does not stand for GCO_CONIC as a generator's
// curve_type of 2 would. Set prim_type and prim together, because the release relies on the tag to
// know what to free.
#define GCO_PSOL_FIELDS(F)                                                                         \
    F(VAL, record_type)                                                                            \
    F(VAL, prim_type)                                                                              \
    F(CHOICE, prim, prim_type, psol_prim_choice)

// The three arrays are parallel, with num_curves entries each: at one index stand a curve id, its
// value and the text of that value. The curves are not owned, but the texts are, and a text may be
// null. Removing curve 1 of 3 means moving entry 2 down in all three arrays and freeing the text
// that went with it.
#define GCO_CONT_DOM_FIELDS(F)                                                                     \
    F(VAL, num_curves)                                                                             \
    F(IDS, curve_ids, r->num_curves)                                                               \
    F(ARR, curve_values, r->num_curves)                                                            \
    F(TXTS, curve_value_exps, r->num_curves)

// This is the middle level of a contour: it owns num_doms domain records through an array of
// pointers. closed is stored for the whole set and not per domain. The curve ids sit one level
// below, so a walk has to go through doms to reach them.
#define GCO_CONT_SOL_FIELDS(F)                                                                     \
    F(VAL, num_doms)                                                                               \
    F(RECS, doms, r->num_doms)                                                                     \
    F(VAL, closed)

// This is the top level of a contour, which sweeps own through their contour field. One entry in
// sols with two domains of 4 and 1 curves gives four records in all: this one, one sol and two
// doms, naming 5 curve ids between them. plane is inline, so a copied contour has its own plane
// and names no plane entity.
#define GCO_CONT_DEF_FIELDS(F)                                                                     \
    F(VAL, num_sols)                                                                               \
    F(RECS, sols, r->num_sols)                                                                     \
    F(VAL, plane)

// An operand above 0 is a gco id; below 0 the result of an operation.
#define CSG_OPERATION_FIELDS(F)                                                                    \
    F(VAL, code)                                                                                   \
    F(CID, left, r->left > 0)                                                                      \
    F(CID, right, r->right > 0)

// ops holds the operations by value, and op_values has one entry for each, so the two arrays
// change length together. In an operation with left = 12 and right = -1 the walk reports id 12 and
// skips the right side, since just operands above 0 are gco ids. brep_ids has its own count and
// names its solids without owning them.
#define GCO_CSOL_FIELDS(F)                                                                         \
    F(VAL, record_type)                                                                            \
    F(VAL, num_ops)                                                                                \
    F(ELEMS, ops, r->num_ops)                                                                      \
    F(ARR, op_values, r->num_ops)                                                                  \
    F(VAL, num_breps)                                                                              \
    F(IDS, brep_ids, r->num_breps)

// exp_ids has no count of its own: it uses no_of_dim2s, so there is one expression slot for each
// dimension. With 4 dimensions and one expression, exp_ids still has 4 entries, three of them
// negative. Adding a dimension means growing both dim2_ids and exp_ids. The sketch owns the five
// id arrays but not the entities they name, so releasing it leaves the geometry, dimensions and
// constraints in place.
#define GCO_SKETCH_FIELDS(F)                                                                       \
    F(VAL, record_type)                                                                            \
    F(VAL, cpln)                                                                                   \
    F(VAL, no_of_prims)                                                                            \
    F(IDS, prim_ids, r->no_of_prims)                                                               \
    F(VAL, no_of_geoms)                                                                            \
    F(IDS, geom_ids, r->no_of_geoms)                                                               \
    F(VAL, no_of_dim2s)                                                                            \
    F(IDS, dim2_ids, r->no_of_dim2s)                                                               \
    F(IDS, exp_ids, r->no_of_dim2s)                                                                \
    F(VAL, no_of_cons)                                                                             \
    F(IDS, con_ids, r->no_of_cons)

// geom_id is the one gco id of this record. help_point and help_parm are not conditional on
// use_help: they are copied and compared even when that field is off. Give them a fixed value in
// that case, so that leftovers do not make two equal references differ.
#define GCO_CONSTRAINT_GEOMETRY_FIELDS(F)                                                          \
    F(ID, geom_id)                                                                                 \
    F(VAL, vertex_type)                                                                            \
    F(VAL, vertex_index)                                                                           \
    F(VAL, use_help)                                                                               \
    F(VAL, help_point)                                                                             \
    F(VAL, help_parm)

// con_geoms is an array of pointers to owned records, so each reference to a geometry is a block
// of its own. The gco ids are one level down in those records, and the constraint holds none
// directly. Freeing a constraint frees its references and not the geometries they name.
#define GCO_CONSTRAINT_FIELDS(F)                                                                   \
    F(VAL, record_type)                                                                            \
    F(VAL, type)                                                                                   \
    F(VAL, no_of_geoms)                                                                            \
    F(RECS, con_geoms, r->no_of_geoms)

// expression is owned text, and value is stored beside it. Nothing in the list works out one from
// the other, so code that changes the text has to store the new value as well. Both limits take
// part in the comparison, which means that equal expressions with different limits are not equal.
#define GCO_EXPRESSION_FIELDS(F)                                                                   \
    F(VAL, record_type)                                                                            \
    F(VAL, type)                                                                                   \
    F(TXT, expression)                                                                             \
    F(VAL, value)                                                                                  \
    F(VAL, lower_limit)                                                                            \
    F(VAL, upper_limit)
// ---- drafting records

#define GCO_DIM2_VALUE_FORMAT_FIELDS(F)                                                            \
    F(VAL, value_show)                                                                             \
    F(VAL, linear_precision)                                                                       \
    F(VAL, toler_precision)                                                                        \
    F(VAL, fraction_denominator)                                                                   \
    F(VAL, angular_precision)                                                                      \
    F(VAL, decimal_separator)                                                                      \
    F(VAL, suppress_trailing_zeros)                                                                \
    F(VAL, tolerance_show)                                                                         \
    F(VAL, tolerance_type)                                                                         \
    F(VAL, tolerance_site)                                                                         \
    F(VAL, units)

// first_value and dual_value are two owned records, so each has its own precision, units and
// tolerance settings. They must be separate blocks even when their contents are the same, because
// the release frees both. dual_mode_display does not affect whether dual_value is copied or freed.
#define GCO_DIM2_APPEARANCE_FIELDS(F)                                                              \
    F(VAL, standard)                                                                               \
    F(VAL, dual_mode_display)                                                                      \
    F(VAL, dual_mode_position)                                                                     \
    F(REC, first_value)                                                                            \
    F(REC, dual_value)                                                                             \
    F(VAL, presentation_type)                                                                      \
    F(VAL, folded)                                                                                 \
    F(VAL, text_pos)                                                                               \
    F(VAL, break_pos)

// graphics is an array of ngraphics plain elements, so it is copied flat and the id walk does not
// look into it. Both colour fields and the line settings are inline. A frame with ngraphics = 0
// still copies correctly, as the array length then comes down to nothing but the minimum
// allocation.
#define GCO_TEXT_FRAME_FIELDS(F)                                                                   \
    F(VAL, type)                                                                                   \
    F(VAL, length)                                                                                 \
    F(VAL, height)                                                                                 \
    F(VAL, end_size)                                                                               \
    F(VAL, colour)                                                                                 \
    F(VAL, int_colour)                                                                             \
    F(VAL, line_font)                                                                              \
    F(VAL, line_density)                                                                           \
    F(VAL, line_width)                                                                             \
    F(VAL, ngraphics)                                                                              \
    F(ARR, graphics, r->ngraphics)

// graphics is an inline VAL here, while the frame has an owned array of that name with a count. Do
// not free it or treat it as optional: it is part of the record's own block. The score therefore
// owns no memory apart from itself.
#define GCO_TEXT_SCORE_FIELDS(F)                                                                   \
    F(VAL, type)                                                                                   \
    F(VAL, colour)                                                                                 \
    F(VAL, dist)                                                                                   \
    F(VAL, line_font)                                                                              \
    F(VAL, line_density)                                                                           \
    F(VAL, line_width)                                                                             \
    F(VAL, graphics)

// The fields match those of the text line used by GCO_Text, but the two are stored differently.
// This one is a member record that its owner reaches through a pointer and frees as a block, while
// a text line lies by value inside an array. As there, the length is nchars and no closing zero is
// promised.
#define GCO_CHAR_STRING_FIELDS(F)                                                                  \
    F(VAL, nchars)                                                                                 \
    F(ARR, gco_chars, r->nchars)

// string, frame and score are three owned records; params and origin are inline. origin_in_use is
// a plain value to the copy and comparison, so origin counts in a comparison even when that field
// is off. nline sizes nothing here: the record has a single string record and no array of them.
#define GCO_DIM2_SUBTEXT_FIELDS(F)                                                                 \
    F(VAL, nline)                                                                                  \
    F(REC, string)                                                                                 \
    F(VAL, origin_in_use)                                                                          \
    F(VAL, origin)                                                                                 \
    F(VAL, radius)                                                                                 \
    F(VAL, params)                                                                                 \
    F(REC, frame)                                                                                  \
    F(REC, score)

// stxt is sized by nstxt and not by nlines, which is an ordinary value. Texts can have a frame and
// a score at two levels, here for the whole text and again in each subtext. Each level owns its
// own records, so give them separate blocks: a frame shared by a text and its subtext would be
// freed twice.
#define GCO_DIM2_TEXT_FIELDS(F)                                                                    \
    F(VAL, text_type)                                                                              \
    F(VAL, nlines)                                                                                 \
    F(VAL, nstxt)                                                                                  \
    F(RECS, stxt, r->nstxt)                                                                        \
    F(VAL, origin)                                                                                 \
    F(VAL, params)                                                                                 \
    F(VAL, orient)                                                                                 \
    F(VAL, orientation_relative_to)                                                                \
    F(VAL, text_orientation)                                                                       \
    F(VAL, text_to_dim_line_dist)                                                                  \
    F(REC, frame)                                                                                  \
    F(REC, score)

// dim_graphics holds a gco id or other values, and sub_type decides which through
// dim2_geometry_is_entity. Set sub_type first and keep it in step: with the wrong value the id
// walk would take the first 32 bits of a coordinate or other number for an id, or miss a real one.
// term_symbols is an array of plain elements here, not the array of owned records that the
// dimension has under that name.
#define GCO_DIM2_GRAPHICS_FIELDS(F)                                                                \
    F(VAL, type)                                                                                   \
    F(VAL, sub_type)                                                                               \
    F(CID, dim_graphics, dim2_geometry_is_entity(r->sub_type))                                     \
    F(VAL, visible)                                                                                \
    F(VAL, colour)                                                                                 \
    F(VAL, line_font)                                                                              \
    F(VAL, line_density)                                                                           \
    F(VAL, line_width)                                                                             \
    F(VAL, nsymbols)                                                                               \
    F(ARR, term_symbols, r->nsymbols)

// graphics is an owned array of ngraphics plain elements, so it needs no deeper copy.
// assoc_graphics is a VAL and is not reported by the id walk. The remaining fields are inline, so
// apart from its own block a symbol owns this one array.
#define GCO_DIM2_TERM_SYMBOL_FIELDS(F)                                                             \
    F(VAL, type)                                                                                   \
    F(VAL, sub_type)                                                                               \
    F(VAL, assoc_graphics)                                                                         \
    F(VAL, location)                                                                               \
    F(VAL, visible)                                                                                \
    F(VAL, length)                                                                                 \
    F(VAL, diam)                                                                                   \
    F(VAL, angle)                                                                                  \
    F(VAL, symbol_in)                                                                              \
    F(VAL, colour)                                                                                 \
    F(VAL, int_colour)                                                                             \
    F(VAL, line_font)                                                                              \
    F(VAL, line_density)                                                                           \
    F(VAL, line_width)                                                                             \
    F(VAL, position)                                                                               \
    F(VAL, ngraphics)                                                                              \
    F(ARR, graphics, r->ngraphics)

// he_id is listed as an ID, so the id walk reports it as a gco id and a negative value stands for
// none. picture and type are ordinary values. dim_point is inline, so the datum keeps its own
// point and owns nothing.
#define GCO_DIM2_DATUM_FIELDS(F)                                                                   \
    F(ID, he_id)                                                                                   \
    F(VAL, picture)                                                                                \
    F(VAL, type)                                                                                   \
    F(VAL, dim_point)

// nvals sizes five arrays at once: value, its lower and upper tolerances and the dual lower and
// upper tolerances. With nvals = 2 each has two entries, and the dual pair has no count of its
// own. Below them come four arrays of owned records, each with its own count: text, graphics,
// term_symbols and datum. The gco ids sit in the graphics and datum records and not in this one,
// so a walk that stops at the top level finds none.
#define GCO_DIMENSION2_FIELDS(F)                                                                   \
    F(VAL, record_type)                                                                            \
    F(VAL, dim_type)                                                                               \
    F(VAL, sub_type)                                                                               \
    F(REC, appearance)                                                                             \
    F(VAL, picture_number)                                                                         \
    F(VAL, nvals)                                                                                  \
    F(VAL, value_factor)                                                                           \
    F(ARR, value, r->nvals)                                                                        \
    F(ARR, lower_tol_value, r->nvals)                                                              \
    F(ARR, upper_tol_value, r->nvals)                                                              \
    F(ARR, dual_lower_tol_value, r->nvals)                                                         \
    F(ARR, dual_upper_tol_value, r->nvals)                                                         \
    F(VAL, ntext)                                                                                  \
    F(RECS, text, r->ntext)                                                                        \
    F(VAL, dim_angle)                                                                              \
    F(VAL, proj_angle)                                                                             \
    F(VAL, associative)                                                                            \
    F(VAL, ngraphics)                                                                              \
    F(RECS, graphics, r->ngraphics)                                                                \
    F(VAL, nsymbols)                                                                               \
    F(RECS, term_symbols, r->nsymbols)                                                             \
    F(VAL, ndatum)                                                                                 \
    F(RECS, datum, r->ndatum)

// The older dimension keeps all its display settings in one flat record with no owned parts. The
// dim2 appearance instead splits the value formats into two records of their own. A copy is
// therefore complete once the fields are copied, and there is nothing to release below this level.
#define GCO_DIM_APPEARANCE_FIELDS(F)                                                               \
    F(VAL, standard)                                                                               \
    F(VAL, value_show)                                                                             \
    F(VAL, prefix_show)                                                                            \
    F(VAL, suffix_show)                                                                            \
    F(VAL, text_show)                                                                              \
    F(VAL, linear_precision)                                                                       \
    F(VAL, toler_precision)                                                                        \
    F(VAL, angular_precision)                                                                      \
    F(VAL, decimal_separator)                                                                      \
    F(VAL, tolerance_show)                                                                         \
    F(VAL, tolerance_type)                                                                         \
    F(VAL, dual_mode)                                                                              \
    F(VAL, first_mode)                                                                             \
    F(VAL, second_mode)                                                                            \
    F(VAL, arrow_type)                                                                             \
    F(VAL, arrows_in)                                                                              \
    F(VAL, arrow_diam)                                                                             \
    F(VAL, arrow_length)

// start and end are held inline, so the line is complete in itself and names no curve entity.
// visible does not make other fields conditional: a hidden line still has its points copied and
// compared, so moving a hidden line changes the result of a comparison.
#define GCO_DIM_LINE_FIELDS(F)                                                                     \
    F(VAL, visible)                                                                                \
    F(VAL, start_arrow)                                                                            \
    F(VAL, end_arrow)                                                                              \
    F(VAL, start)                                                                                  \
    F(VAL, end)

// As with the line, the geometry is inline and no curve entity is named. start_arrow and end_arrow
// come before the geometry, in the same places as in the line. From the fourth field on the two
// records differ, so one cannot be read as the other.
#define GCO_DIM_ARC_FIELDS(F)                                                                      \
    F(VAL, visible)                                                                                \
    F(VAL, start_arrow)                                                                            \
    F(VAL, end_arrow)                                                                              \
    F(VAL, origin)                                                                                 \
    F(VAL, radius)                                                                                 \
    F(VAL, start_angle)                                                                            \
    F(VAL, end_angle)

// Two different lengths are at work. The three number arrays have nvals entries, while value_text,
// the tolerance texts, prefix and suffix have dimension_text_slots(r), so do not index the texts
// by nvals. text has a fixed DIM_EXTRA_TEXTS entries and no count field. Entries without a text
// are null. Mind the order too: the lower tolerance comes first among the numbers, but the upper
// one comes first among the texts. The table names no copy routine for this type.
#define GCO_DIMENSION_FIELDS(F)                                                                    \
    F(VAL, record_type)                                                                            \
    F(VAL, dim_type)                                                                               \
    F(VAL, sub_type)                                                                               \
    F(REC, appearance)                                                                             \
    F(VAL, picture_number)                                                                         \
    F(VAL, nvals)                                                                                  \
    F(VAL, value_factor)                                                                           \
    F(ARR, value, r->nvals)                                                                        \
    F(ARR, lower_tol_value, r->nvals)                                                              \
    F(ARR, upper_tol_value, r->nvals)                                                              \
    F(RECS, value_text, dimension_text_slots(r))                                                   \
    F(RECS, upper_tol_text, dimension_text_slots(r))                                               \
    F(RECS, lower_tol_text, dimension_text_slots(r))                                               \
    F(RECS, prefix, dimension_text_slots(r))                                                       \
    F(RECS, suffix, dimension_text_slots(r))                                                       \
    F(RECS, text, DIM_EXTRA_TEXTS)                                                                 \
    F(VAL, dim_angle)                                                                              \
    F(VAL, proj_angle)                                                                             \
    F(VAL, associative)                                                                            \
    F(VAL, ndimline)                                                                               \
    F(RECS, dimline, r->ndimline)                                                                  \
    F(VAL, nextline)                                                                               \
    F(RECS, extline, r->nextline)                                                                  \
    F(VAL, ndimarc)                                                                                \
    F(RECS, dimarc, r->ndimarc)                                                                    \
    F(VAL, ndatum)                                                                                 \
    F(RECS, datum, r->ndatum)

// View numbers and drawing ids are he_ids and numbers, never gco ids.
#define GCO_DRAWING_FIELDS(F)                                                                      \
    F(VAL, record_type)                                                                            \
    F(TXT, name)                                                                                   \
    F(VAL, number)                                                                                 \
    F(VAL, units)                                                                                  \
    F(VAL, extents)                                                                                \
    F(VAL, scale)                                                                                  \
    F(VAL, view_count)                                                                             \
    F(ARR, view_ids, r->view_count)                                                                \
    F(VAL, layer_mask_count)                                                                       \
    F(ARR, layer_mask, draft_mask_words(r->layer_mask_count))                                      \
    F(VAL, entity_mask_count)                                                                      \
    F(ARR, entity_mask, draft_mask_words(r->entity_mask_count))                                    \
    F(VAL, creation_date)                                                                          \
    F(VAL, last_modification_date)

// These are plain settings with nothing owned: five fields for hidden lines, five for smooth
// edges, then three more. The view reaches them through its parms pointer, so each view has its
// own block. Two views must not share one, since each frees it.
#define GCO_VIEW_PARMS_FIELDS(F)                                                                   \
    F(VAL, hidden_line)                                                                            \
    F(VAL, hidden_line_colour)                                                                     \
    F(VAL, hidden_line_font)                                                                       \
    F(VAL, hidden_line_density)                                                                    \
    F(VAL, hidden_line_width)                                                                      \
    F(VAL, smooth_edges)                                                                           \
    F(VAL, smooth_edge_colour)                                                                     \
    F(VAL, smooth_edge_font)                                                                       \
    F(VAL, smooth_edge_density)                                                                    \
    F(VAL, smooth_edge_width)                                                                      \
    F(VAL, silhouettes)                                                                            \
    F(VAL, section_background)                                                                     \
    F(VAL, section_xhatch)

// layer_mask_count and entity_mask_count are not the array lengths: draft_mask_words turns each
// into the number of words to allocate, and new masks have to be sized by the same call. name,
// both masks and parms are owned. drawing_id and parent_view are plain numbers, so the id walk
// reports neither, and whoever renumbers drawings or views has to update them separately.
#define GCO_VIEW_FIELDS(F)                                                                         \
    F(VAL, record_type)                                                                            \
    F(TXT, name)                                                                                   \
    F(VAL, number)                                                                                 \
    F(VAL, drawing_id)                                                                             \
    F(VAL, extents)                                                                                \
    F(VAL, zmin)                                                                                   \
    F(VAL, zmax)                                                                                   \
    F(VAL, scale)                                                                                  \
    F(VAL, model_origin)                                                                           \
    F(VAL, model_to_draw)                                                                          \
    F(VAL, layer_mask_count)                                                                       \
    F(ARR, layer_mask, draft_mask_words(r->layer_mask_count))                                      \
    F(VAL, entity_mask_count)                                                                      \
    F(ARR, entity_mask, draft_mask_words(r->entity_mask_count))                                    \
    F(VAL, draw_data)                                                                              \
    F(VAL, draw_angle)                                                                             \
    F(VAL, draw_tr)                                                                                \
    F(REC, parms)                                                                                  \
    F(VAL, view_type)                                                                              \
    F(VAL, parent_view)                                                                            \
    F(VAL, section_line)

// name is the one owned block. autofit, zclip and perspective are ordinary values here, so scale,
// zmin, zmax and pdist are copied and compared whatever those three say. Two views that look the
// same can therefore compare as different when a setting not in use differs.
#define GCO_VIEW_3D_FIELDS(F)                                                                      \
    F(VAL, record_type)                                                                            \
    F(TXT, name)                                                                                   \
    F(VAL, origin)                                                                                 \
    F(VAL, xvec)                                                                                   \
    F(VAL, yvec)                                                                                   \
    F(VAL, autofit)                                                                                \
    F(VAL, scale)                                                                                  \
    F(VAL, zclip)                                                                                  \
    F(VAL, zmin)                                                                                   \
    F(VAL, zmax)                                                                                   \
    F(VAL, perspective)                                                                            \
    F(VAL, pdist)                                                                                  \
    F(VAL, xmin)                                                                                   \
    F(VAL, xmax)                                                                                   \
    F(VAL, ymin)                                                                                   \
    F(VAL, ymax)

// A hatch line has its two end points inline and nothing else, so it owns no memory. It is a
// member record all the same and not an array element, which means the hatch stores pointers to
// separately allocated lines.
#define XHATCH_LINE_FIELDS(F)                                                                      \
    F(VAL, start)                                                                                  \
    F(VAL, end)

// The length of graphics is ngraphics and not a sum over nbnd_graphics, so a changed boundary
// needs both the per-boundary entry and the total brought up to date. ent_list names entities by
// id and leaves them alone on release, while graphics and lines are arrays of owned records that
// go with the hatch. nlines = 0 is a valid state for a hatch without stored lines: release and
// copy then have no line records to visit.
#define GCO_XHATCH_FIELDS(F)                                                                       \
    F(VAL, record_type)                                                                            \
    F(VAL, hatch_type)                                                                             \
    F(VAL, nbnds)                                                                                  \
    F(ARR, nbnd_graphics, r->nbnds)                                                                \
    F(VAL, ngraphics)                                                                              \
    F(RECS, graphics, r->ngraphics)                                                                \
    F(VAL, nents)                                                                                  \
    F(IDS, ent_list, r->nents)                                                                     \
    F(VAL, angle)                                                                                  \
    F(VAL, offset)                                                                                 \
    F(VAL, tolerance)                                                                              \
    F(VAL, nlines)                                                                                 \
    F(RECS, lines, r->nlines)

// Records owned by other records and never the entity of a slot: R(name, structure, field list).
// Each gets the generated release, deep copy (its copy inside an owner), comparison name_equal
// and field descriptors.
#define GCO_MEMBER_RECORDS(R)                                                                      \
    R(generator, GCO_Generator, GCO_GENERATOR_FIELDS)                                              \
    R(face_facets, Face_facets, FACE_FACETS_FIELDS)                                                \
    R(material_parameter, GCO_Material_parameter, GCO_MATERIAL_PARAMETER_FIELDS)                   \
    R(feature_info, GCO_Feature_Info, GCO_FEATURE_INFO_FIELDS)                                     \
    R(prot, GCO_Prot, GCO_PROT_FIELDS)                                                             \
    R(ppipd, GCO_Ppipd, GCO_PPIPD_FIELDS)                                                          \
    R(cont_dom, GCO_Cont_Dom, GCO_CONT_DOM_FIELDS)                                                 \
    R(cont_sol, GCO_Cont_Sol, GCO_CONT_SOL_FIELDS)                                                 \
    R(cont_def, GCO_Cont_Def, GCO_CONT_DEF_FIELDS)                                                 \
    R(prswp, GCO_Prswp, GCO_PRSWP_FIELDS)                                                          \
    R(ppipe, GCO_Ppipe, GCO_PPIPE_FIELDS)                                                          \
    R(plswp, GCO_Plswp, GCO_PLSWP_FIELDS)                                                          \
    R(pprmd, GCO_Pprmd, GCO_PPRMD_FIELDS)                                                          \
    R(pclos, GCO_Pclos, GCO_PCLOS_FIELDS)                                                          \
    R(pofst, GCO_Pofst, GCO_POFST_FIELDS)                                                          \
    R(pproj, GCO_Pproj, GCO_PPROJ_FIELDS)                                                          \
    R(phole, GCO_Phole, GCO_PHOLE_FIELDS)                                                          \
    R(pslot, GCO_Pslot, GCO_PSLOT_FIELDS)                                                          \
    R(pgrve, GCO_Pgrve, GCO_PGRVE_FIELDS)                                                          \
    R(ppock, GCO_Ppock, GCO_PPOCK_FIELDS)                                                          \
    R(pboss, GCO_Pboss, GCO_PBOSS_FIELDS)                                                          \
    R(ppad, GCO_Ppad, GCO_PPAD_FIELDS)                                                             \
    R(puser, GCO_Puser, GCO_PUSER_FIELDS)                                                          \
    R(pfill, GCO_Pfill, GCO_PFILL_FIELDS)                                                          \
    R(pdrft, GCO_Pdrft, GCO_PDRFT_FIELDS)                                                          \
    R(pchmf, GCO_Pchmf, GCO_PCHMF_FIELDS)                                                          \
    R(pthck, GCO_Pthck, GCO_PTHCK_FIELDS)                                                          \
    R(pshll, GCO_Pshll, GCO_PSHLL_FIELDS)                                                          \
    R(pswgd, GCO_Pswgd, GCO_PSWGD_FIELDS)                                                          \
    R(pinst, GCO_Pinst, GCO_PINST_FIELDS)                                                          \
    R(ptransf, GCO_Ptransf, GCO_PTRANSF_FIELDS)                                                    \
    R(fillet_point, GCO_Fillet_Point, GCO_FILLET_POINT_FIELDS)                                     \
    R(fillet_edge, GCO_Fillet_Edge, GCO_FILLET_EDGE_FIELDS)                                        \
    R(pvfll, GCO_Pvfll, GCO_PVFLL_FIELDS)                                                          \
    R(constraint_geometry, Constraint_geometry, GCO_CONSTRAINT_GEOMETRY_FIELDS)                    \
    R(dim2_value_format, GCO_Dim2_Value_Format, GCO_DIM2_VALUE_FORMAT_FIELDS)                      \
    R(dim2_appearance, GCO_Dim2_Appearance, GCO_DIM2_APPEARANCE_FIELDS)                            \
    R(text_frame, GCO_Text_Frame, GCO_TEXT_FRAME_FIELDS)                                           \
    R(text_score, GCO_Text_Score, GCO_TEXT_SCORE_FIELDS)                                           \
    R(char_string, GCO_Char_String, GCO_CHAR_STRING_FIELDS)                                        \
    R(dim2_subtext, GCO_Dim2_Subtext, GCO_DIM2_SUBTEXT_FIELDS)                                     \
    R(dim2_text, Gco_char_block2, GCO_DIM2_TEXT_FIELDS)                                            \
    R(dim2_graphics, GCO_Dim2_Graphics, GCO_DIM2_GRAPHICS_FIELDS)                                  \
    R(dim2_term_symbol, GCO_Dim2_Term_Symbol, GCO_DIM2_TERM_SYMBOL_FIELDS)                         \
    R(dim2_datum, GCO_Dim2_Datum, GCO_DIM2_DATUM_FIELDS)                                           \
    R(dim_appearance, GCO_Dim_Appearance, GCO_DIM_APPEARANCE_FIELDS)                               \
    R(dim_line, GCO_Dim_Line, GCO_DIM_LINE_FIELDS)                                                 \
    R(dim_arc, GCO_Dim_Arc, GCO_DIM_ARC_FIELDS)                                                    \
    R(view_parms, GCO_View_Parms, GCO_VIEW_PARMS_FIELDS)                                           \
    R(xhatch_line, Xhatch_Line, XHATCH_LINE_FIELDS)

// Structures held by value in an owned array (F(ELEMS, ...)): E(name, structure, field list).
#define GCO_ELEMENT_RECORDS(E)                                                                     \
    E(string_section, GCO_String_Section, GCO_STRING_SECTION_FIELDS)                               \
    E(cst_point_block, Cst_Point_Block, CST_POINT_BLOCK_FIELDS)                                    \
    E(fsol_facet, Fsol_Facet, FSOL_FACET_FIELDS)                                                   \
    E(facet2, Facet2, FACET2_FIELDS)                                                               \
    E(text_line, Text_Line, TEXT_LINE_FIELDS)                                                      \
    E(csg_operation, Csg_Operation, CSG_OPERATION_FIELDS)
// clang-format on
