// The kernel layer's tokens: every class, type, state, option and failure code
// that crosses its interface, named once. Values that the bridge passes or tests
// are those of the vendor kernel's interface; the rows marked "ours" are values
// this layer chose where the interface leaves them open.
#pragma once

enum Kernel_Token : int {
    // --- Entity classes (IDCOEN, ENENTY types[1], CRTOBY class lists)
    KI_class_vertex = 5001,     // topology: vertex
    KI_class_edge = 5002,       // topology: edge
    KI_class_loop = 5003,       // topology: loop of a face
    KI_class_face = 5004,       // topology: face
    KI_class_shell = 5005,      // topology: shell
    KI_class_body = 5006,       // topology: body
    KI_class_region = 5007,     // topology: region of a body (ours)
    KI_class_assembly = 5008,   // wire assembly (no call here makes one)
    KI_class_fin = 5010,        // topology: one use of an edge by a loop
    KI_class_point = 2001,      // geometry: point
    KI_class_curve = 2002,      // geometry: curve (sp-curves included)
    KI_class_surface = 2003,    // geometry: surface (ours)
    KI_class_list = 7001,       // list (ours)
    KI_class_attribute = 7002,  // attribute (ours)
    KI_class_attrib_def = 7003, // attribute type definition (ours)
    KI_class_transform = 7004,  // transformation (ours)
    KI_family_topology = 7101,  // ENENTY types[0] of topology (ours)
    KI_family_geometry = 7102,  // ENENTY types[0] of geometry (ours)
    KI_family_other = 7103,     // ENENTY types[0] of lists, attributes, transforms (ours)

    // --- Lists (CRLIST)
    KI_list_integers = 10001, // list of integers
    KI_list_reals = 10002,    // list of reals (ours; made by the kernel's outputs)
    KI_list_tags = 10003,     // list of tags
    KI_list_strings = 10004,  // list of strings (ours; OUTATT's string values)

    // --- Topology builder (CRTOBY) and its states
    KI_crtoby_solid = 15201,             // CRTOBY: the table describes a solid body
    KI_crtoby_sheet = 15202,             // CRTOBY: the table describes a sheet body
    KI_crtoby_ok = 15101,                // state: valid topological body created
    KI_crtoby_bad_body_id = 15102,       // state: bad or missing body identifier
    KI_crtoby_duplicate_id = 15103,      // state: an identifier occurs more than once
    KI_crtoby_undefined_child = 15104,   // state: a child identifier is not in the table
    KI_crtoby_duplicate_child = 15105,   // state: an entity repeats a child
    KI_crtoby_wrong_child = 15106,       // state: children of the wrong class
    KI_crtoby_few_children = 15107,      // state: too few children
    KI_crtoby_many_children = 15108,     // state: too many children
    KI_crtoby_wrong_parent = 15109,      // state: parents of the wrong class
    KI_crtoby_few_parents = 15110,       // state: too few parents
    KI_crtoby_many_parents = 15111,      // state: too many parents
    KI_crtoby_disconnected_wire = 15112, // state: a wire's two loops do not match
    KI_crtoby_bad_loop = 15113,          // state: a loop's edges do not chain
    KI_crtoby_connected_shells = 15114,  // state: faces sharing an edge in two shells
    KI_crtoby_disjoint_shell = 15115,    // state: a shell's faces are not connected
    KI_crtoby_non_manifold = 15116,      // state: the edges at a vertex are not loop-connected

    // --- Trimmed sheet from sp-curves (CRTSFA) and its face states
    KI_crtsfa_repair = 16303,          // CRTSFA option: check and correct the face
    KI_face_ok = 16401,                // state: all checks passed
    KI_face_redundant = 16402,         // state: curves too short against etol
    KI_face_loops_senseless = 16403,   // state: no sense made of the loops
    KI_face_self_intersecting = 16404, // state: edges meet away from vertices
    KI_face_bad_loops = 16405,         // state: loop structure invalid
    KI_face_bad_vertex_order = 16406,  // state: edges misordered at a vertex

    // --- Body types (ENBYTY, PK_BODY_ask_type)
    KI_body_solid = 5601,   // solid body
    KI_body_sheet = 5602,   // sheet body
    KI_body_minimum = 5603, // minimum body (a single vertex)
    KI_body_wire = 5604,    // wire body

    // --- Curve types (OUTCUR, OUGEEF)
    KI_curve_line = 3001,         // line
    KI_curve_circle = 3002,       // circle
    KI_curve_ellipse = 3003,      // ellipse
    KI_curve_intersection = 3004, // intersection curve
    KI_curve_bcurve = 3005,       // B-curve
    KI_curve_spcurve = 3006,      // curve in a surface's parameter space
    KI_curve_trimmed = 3009,      // trimmed curve

    // --- Surface types (OUTSUR)
    KI_surface_plane = 4001,    // plane
    KI_surface_cylinder = 4002, // cylinder
    KI_surface_cone = 4003,     // cone
    KI_surface_sphere = 4004,   // sphere
    KI_surface_torus = 4005,    // torus
    KI_surface_bsurface = 4006, // B-surface
    KI_surface_blend = 4007,    // blend surface
    KI_surface_offset = 4008,   // offset surface
    KI_surface_swept = 4009,    // swept (extruded) surface
    KI_surface_swung = 4010,    // swung (revolved) surface

    // --- B-spline properties (OUBS*, CRBSPC, CRBSPS)
    KI_prop_periodic = 13701,   // the curve is periodic
    KI_prop_periodic_u = 13717, // the surface is periodic in u
    KI_prop_periodic_v = 13718, // the surface is periodic in v
    KI_loft_ruled = 13711,      // CRLFPS option: ruled between the curves

    // --- Checker faults (CHCKEN)
    KI_fault_inside_out = 13801,          // body inside out (entity: the body)
    KI_fault_face_self_int = 13804,       // face self-intersects
    KI_fault_geom_self_int = 13805,       // geometry self-intersects
    KI_fault_degenerate = 13806,          // degenerate geometry
    KI_fault_bad_geom_tag = 13808,        // invalid or missing geometry
    KI_fault_face_face = 13816,           // face-to-face inconsistency (entity: list of two faces)
    KI_fault_vertex_not_on_curve = 13818, // vertex not on its edge's curve (entity: the edge)
    KI_fault_vertices_touch = 13821,      // the two vertices of an edge touch (entity: the edge)
    KI_fault_vertex_not_on_surface = 13822, // vertex not on a face's surface (entity: the face)
    KI_fault_edge_not_on_surface = 13823,   // edge not on a face's surface (entity: the face)
    KI_fault_missing_vertex = 13825,        // missing vertex at a surface singularity
    KI_fault_bad_loops = 13826,             // inconsistent loops (entity: the face)
    KI_fault_checker_failed = 13829,        // face-to-face checking problem: the checker failed

    // --- Mass properties (MASSPR option; PK_TOPOL_eval_mass_props option fields)
    KI_mass_amount = 14001,        // amount only (ours)
    KI_mass_periphery = 14002,     // amount and periphery
    KI_mass_centre = 14003,        // amount, periphery and centre of gravity
    KI_mass_inertia = 14004,       // all of these and the moments of inertia (ours)
    KI_mass_periphery_no = 14005,  // PK option: no periphery (ours)
    KI_mass_periphery_yes = 14006, // PK option: periphery (ours)
    KI_mass_inertia_no = 14007,    // PK option: no moments of inertia (ours)
    KI_mass_inertia_yes = 14008,   // PK option: moments of inertia (ours)

    // --- Clean-up and solids
    KI_simplify_geometry = 13681, // SIMPEN option: simplify the geometry
    KI_mend_done = 15501,         // MENDEN state: body mended
    KI_mend_failed = 15502,       // MENDEN state: body still faulty (ours)
    KI_crsofa_solid = 13301,      // CRSOFA option: make a solid
    KI_crsofa_ok = 13401,         // CRSOFA state: solid made
    KI_crsofa_not_closed = 13402, // CRSOFA state: the faces do not close a volume (ours)
    KI_offset_ok = 13501,         // OFFABY state: body offset (ours)
    KI_offset_failed = 13502,     // OFFABY state: offset not possible (ours)
    KI_abort_operation = 2,       // KABORT code: abort the running operation

    // --- Shell signs (PK_SHELL_find_sign)
    KI_shell_external = 3550, // outer shell of a solid region
    KI_shell_void = 3551,     // inner shell bounding a void
    KI_shell_open = 3552,     // shell of a sheet

    // --- Attribute definitions (CRATDF keys, classes, field types)
    KI_attkey_owners = 14201,   // key: list of owner classes
    KI_attkey_fields = 14202,   // key: list of field types
    KI_attkey_class = 14203,    // key: attribute class
    KI_attclass_simple = 5801,  // attribute class: plain value
    KI_attclass_moniker = 5806, // attribute class: moniker data
    KI_attclass_body_id = 5807, // attribute class: body identifier
    KI_attclass_system = 5808,  // attribute class of the session's own types (ours)
    KI_field_integer = 5901,    // field of integers
    KI_field_real = 5902,       // field of reals (ours)
    KI_field_string = 5903,     // field of strings

    // --- Interface parameters (SEINTP, OUINTP)
    KI_param_self_int_check = 10, // 1: geometry checked for self-intersection when attached
    KI_param_attach_lenient = 12, // 1: attached geometry not checked against its neighbours

    // --- Geometry and topology repairs (PK_*_fix_*, PK_*_repair)
    KI_fix_method_local = 24020,    // self-intersection fix: local repair
    KI_fix_surface_replace = 24050, // surface self-intersection fix: replace the surface
    KI_fix_surface_done = 24030,    // status: surface self-intersections fixed
    KI_fix_curve_done = 24040,      // status: curve self-intersections fixed
    KI_fix_not_done = 24041,        // status: self-intersections not fixed (ours)
    KI_fix_curve_bspline = 25711,   // curve fix result: B-curve
    KI_shells_repair_all = 5607,    // shell repair: all shells of the body
    KI_shells_orient = 24590,       // shell repair: orient the shells
    KI_shells_repaired = 24600,     // status: shells valid (nothing left to do)
    KI_shells_unrepaired = 24601,   // status: shell repair unsuccessful
    KI_shells_partial = 24602,      // status: shell repair partially successful
    KI_track_modified = 24700,      // track record: entity modified (ours)
    KI_track_deleted = 24701,       // track record: entity deleted (ours)

    // --- Sewing (PK_BODY_sew_bodies)
    KI_sew_overlapping = 18060,       // problem: overlapping sheets
    KI_sew_many_sheets = 18061,       // problem: more than two sheets meet along an edge
    KI_sew_twisted = 18062,           // problem: sheet body twisted
    KI_sew_unspecified = 18063,       // problem: unspecified
    KI_sew_method_default = 18073,    // option: sewing method
    KI_sew_keep_duplicates = 18076,   // option: duplicate faces kept
    KI_sew_delete_duplicates = 18078, // option: duplicate faces deleted
    KI_sew_edge_matching = 24190,     // option: edge matching
    KI_sew_sheet_check = 24240,       // option: sheet check
    KI_sew_orientation = 25500,       // option: orientation
    KI_sew_result_form = 26450,       // option: result form
    KI_behaviour_sewing = 25841,      // session behaviour set while sewing

    // --- Marks (PK_MARK_goto_2 options)
    KI_mark_goto_plain = 26290, // mark option: plain roll back

    // --- Trims (kernel_trim_body)
    KI_trim_keep_front = 28101, // keep the pieces the cutter's normal points to (ours)
    KI_trim_keep_back = 28102,  // keep the pieces behind the cutter (ours)

    // --- Sweeps along a guide (kernel_sweep_along_guide): the profile's attitude
    KI_sweep_follow_guide = 28201, // turned with the guide's tangent (ours)
    KI_sweep_fixed = 28202,        // kept as it is, only moved along the guide (ours)

    // --- Closest points (PK_TOPOL_range)
    KI_range_found = 27001,     // range result: found (ours)
    KI_range_not_found = 27002, // range result: not found (ours)

    // --- Failure codes (ifails, and the results of PK calls)
    KI_no_errors = 0,                // success
    KI_bad_angle = 1,                // angle out of range
    KI_radii_both_0 = 3,             // both radii zero
    KI_cone_too_sharp = 4,           // cone half angle too small or too large
    KI_bad_argument = 20,            // an argument is missing or out of range (ours)
    KI_wrong_class = 21,             // a tag of the wrong class (ours)
    KI_bad_tag = 22,                 // a tag of no entity
    KI_outside_list = 23,            // a list position outside 1..length (ours)
    KI_no_session = 24,              // the kernel session is not started (ours)
    KI_aborted = 25,                 // the operation was aborted by KABORT (ours)
    KI_not_supported = 26,           // a case this layer does not build (ours)
    KI_no_mark = 27,                 // no roll mark, or roll marks refused (ours)
    KI_has_geometry = 28,            // the entity already carries geometry (ours)
    KI_geometry_in_use = 29,         // the geometry is attached to topology (ours)
    KI_kernel_failure = 30,          // the geometry engine failed (ours)
    KI_identity_transform = 32,      // the transformation would change nothing
    KI_bad_attribute = 33,           // attribute values do not fit their type (ours)
    KI_no_common_volume = 34,        // an intersection that leaves no volume (ours)
    KI_current_partition = 35,       // the current partition cannot be dropped (ours)
    KI_nothing_merged = 48,          // MERGEN: nothing to merge
    KI_no_geometry = 61,             // no geometry
    KI_missing_geom = 96,            // the face has no surface, the edge no curve
    KI_corrupt_body = 103,           // corrupt body
    KI_bad_geom_topol = 105,         // geometry does not fit the topology
    KI_negative_body = 106,          // negative body
    KI_bad_parameter = 120,          // parameter outside the curve or surface
    KI_discontinuous_surface = 129,  // discontinuous surface
    KI_discontinuous_curve = 131,    // discontinuous curve
    KI_order_lt_2 = 132,             // order below 2
    KI_su_self_intersect = 141,      // self-intersecting surface
    KI_cant_do_intersect = 157,      // intersection failed
    KI_closed_faces = 531,           // closed faces
    KI_at_singularity = 532,         // at a singularity
    KI_invalid_bodies = 546,         // invalid bodies
    KI_non_manifold = 547,           // the result would be non-manifold
    KI_bad_position = 911,           // position outside the model space
    KI_not_approximated = 914,       // no B-spline form of this entity's own geometry
    KI_not_on_surface = 915,         // curve not on the surface
    KI_radius_eq_0 = 925,            // radius zero
    KI_radius_too_large = 926,       // radius too large
    KI_distance_too_large = 927,     // distance too large
    KI_bad_precision = 930,          // bad precision
    KI_bad_end_points = 941,         // bad end points
    KI_crossing_edge = 942,          // a scribed curve crosses an edge
    KI_crossing_vertex = 943,        // a scribed curve passes through a vertex
    KI_bad_vertex = 944,             // bad vertex
    KI_coplanar = 952,               // coplanar
    KI_ends_reversed = 961,          // end positions in the wrong order along the curve
    KI_non_orth_matrix = 962,        // non-orthogonal matrix
    KI_all_faces_in_body = 969,      // all faces of the body
    KI_bad_knots = 978,              // knots decreasing
    KI_bad_derivative = 979,         // zero or bad derivative
    KI_wrong_number_knots = 980,     // wrong number of knots
    KI_wrong_number_derivs = 981,    // wrong number of derivatives
    KI_repeated_knots = 983,         // a knot repeated more than the order allows
    KI_insufficient_curves = 985,    // too few curves
    KI_bad_curves = 986,             // bad curves
    KI_bad_order = 987,              // bad order
    KI_insufficient_points = 988,    // too few points
    KI_incompatible_curves = 992,    // incompatible curves
    KI_cant_make_bspline = 993,      // no B-spline can be made
    KI_face_not_planar = 996,        // face not planar
    KI_invalid_geometry = 999,       // the geometry fails the kernel's checks
    KI_too_many_control_pts = 1001,  // too many control points
    KI_bad_degen_vertices = 1012,    // bad degenerate vertices
    KI_not_on_edge = 1013,           // not on the edge
    KI_topol_not_from_body = 1019,   // topology not from one body
    KI_solid_body = 1026,            // solid body not allowed
    KI_wrong_number_edges = 1028,    // wrong number of edges
    KI_edges_intersect = 1031,       // edges intersect
    KI_not_in_same_body = 1032,      // entities not in one body
    KI_cu_self_intersect = 1034,     // self-intersecting curve
    KI_bodies_dont_knit = 1041,      // bodies do not knit
    KI_bad_tolerance = 1043,         // bad tolerance
    KI_cant_extract_geom = 1044,     // geometry cannot be extracted
    KI_curve_already_trimmed = 1056, // curve already trimmed
    KI_curve_too_short = 1057,       // curve too short
    KI_duplicate_item = 1059,        // duplicate item
    KI_failed_to_trim = 1060,        // trim failed
    KI_unsuitable_loop = 1061,       // unsuitable loop
    KI_failed_to_create_sp = 1063,   // sp-curve could not be made
    KI_tolerances_too_tight = 1064,  // tolerances too tight for the request
    KI_general_body = 1071,          // general body
    KI_bad_thickness = 1072,         // bad thickness
    KI_non_smooth_edge = 1073,       // non-smooth edge
    KI_degenerate_vertex = 1074,     // degenerate vertex
    KI_crossing_face = 1076,         // crossing face
    KI_empty_body = 1078,            // empty body
    KI_plane_misses_body = 1301,     // the cutting plane or sheet leaves the body whole (ours)
    KI_trim_keeps_nothing = 1302,    // the trim would keep nothing of the body (ours)

    // --- Blends, chamfers, thicken, shell, face offsets and drafts (kernel_features.h)
    KI_blend_failed = 1201,       // the engine could not blend the edges as one set (ours)
    KI_chamfer_failed = 1202,     // the engine could not chamfer the edges as one set (ours)
    KI_thicken_failed = 1203,     // the engine could not thicken the sheet (ours)
    KI_shell_failed = 1204,       // the engine could not shell the body (ours)
    KI_face_offset_failed = 1205, // the engine could not offset the faces (ours)
    KI_draft_failed = 1206,       // the engine could not taper the faces (ours)
    KI_edge_one_face = 1207,      // the edge bounds fewer than two faces: nothing to round (ours)

    // --- Sweeps along a guide (kernel_sweep_along_guide)
    KI_guide_not_connected = 1208,   // the guide's curves do not run on into one chain (ours)
    KI_sweep_failed = 1209,          // the engine could not sweep the profile along it (ours)
    KI_profile_not_planar = 1210,    // the profile does not lie in one plane (ours)
    KI_profile_offset_failed = 1211, // the offset profile collapses or the engine fails (ours)
};
