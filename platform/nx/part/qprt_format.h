// Our part file, QPRT 1: UTF-8 text, LF line ends (a CR before the LF is dropped), one record a
// line: the record's kind, then key=value fields separated by blanks. Texts are quoted ("\""
// and "\\" inside, "\n" and "\r" for line ends), reals written "%.17g", lists of reals joined by
// ',', references "@id". The records:
//
//   QPRT version=1
//   part file_id="..." units=1 tolerance=0.001 modified=0 next_id=5 objects=4
//   attribute of=@0 title="T" type=5 index=-3 value="text"     (of=@0: the part)
//   point id=1 at=1,2,3
//   display of=@1 layer=10 color=6 blank=0 font=1 width=0
//   name of=@1 text="P1"
//   line id=2 start=0,0,0 end=100,0,0
//   matrix id=3 values=1,0,0,0,1,0,0,0,1
//   csys id=4 origin=0,0,0 matrix=@3
//   daxis id=5 from=0,0,0 to=0,0,1
//   settings display=0,...(24 integers) gdt_standard=2 gdt_edge_selection=3 work_layer=1
//            color=1 font=1 width=0
//   layer number=5 status=4                    (a layer not selectable, not the work layer)
//   create_width type=26 subtype=-1 width=5
//   color number=7 name="Dark" rgb=0.1,0.2,0.3 (a palette entry that is not ours)
//   view matrix=1,0,0,0,1,0,0,0,1 centre=0,0,0 size=100 display=1,1,1,1,1,1
//   drafting integers=...(100) reals=...(70) radius="R" diameter="DIA" text_integers=...(5)
//            text_reals=0
//   wcs csys=@4                                (a WCS other than the part's own)
//   feature id=6 kind="DATUM_AXIS" inputs=1,2 parameters=4 objects=5 body=@0   (lists of ids)
//   facet_model id=7 finished=1 solid=@3 faces=6   (optional: the solid faceted, its faces)
//         face_tags=13,14,15,16,17,18          (optional: the face object of each facet face,
//                                               in order, every one a face of the solid)
//   facet of=@7 vertices=...(3 a vertex) normals=...(none or 3 a vertex) adjacencies=-1,0,-1
//         face=2                               (optional: its facet face; -1 none)
//   group id=8 members=1,5                     (in order; lists may name later objects)
//   expression id=9 text="b=a*2" value=10      (the value as made; the text is checked)
//   font_table id=10 / font of=@10 name="blockfont"   (positions from 1, in order)
//   layer_category id=12 name="DATUMS" description="..." layers=1,61   (ascending)
//   note id=11 / note_text of=@11 type=1 font=2 origin=0,0,0 size=2.5 height=3 gap=0.5
//            line_spacing=1 lines="FIRST\nSECOND" angle=30   (optional: degrees, 0 left out)
//            aspect=0.6                    (optional: width over height; left out reads as
//                                           NX_NOTE_DEFAULT_ASPECT)
//            text_mode=1                   (optional: 1 lines made in UTF-8 mode, well-formed
//                                           UTF-8; left out reads as 0, locale)
//   note_plane of=@11 drawing=@30 matrix=1,0,0,0,1,0,0,0,1 origin=0,0,0
//       the plane a note was made in (as an assorted parts object's; drawing optional), once
//   kanji_note of=@11 codes=1,1601,0 mode=0 flag=0 values=1,0,3.5,3.5,0
//       a Kanji note's codes (counts and row x 100 + cell codes, 0 last, NX_KANJI_CODES_MAX at
//       most) and its scale, angle, height, width and gap as given, once; its one note_text
//       record before it holds its text values and no lines
//   arc id=6 matrix=@3 angles=0,3.1 centre=0,0,0 radius=5
//   conic id=7 type=2 matrix=@3 rotation=0 range=0,6.2 centre=0,0,0 sizes=5,2  (type: subtype)
//   spline id=8 order=4 range=0,1 knots=...(poles + order) poles=...(x·w,y·w,z·w,w a pole)
//   bsurf id=9 counts=2,2 orders=2,2 knots_u=... knots_v=... poles=...   (u fastest)
//   plane id=10 origin=0,0,0 normal=0,0,1
//   sheet id=11 body="..."                     (a sheet body, its kernel transmit text)
//   solid id=12 body="..."                     (a solid body, its kernel transmit text)
//   face id=13 body=@12 label=1                (a face object: the face of the body's kernel
//   edge id=14 body=@12 label=1                 body that carries our label; an edge likewise)
//   edge id=15 body=@12 label=2 consumed=1     (optional: 1 a face or edge a feature consumed,
//                                               whose label the body does not hold)
//   density of=@12 value=7.85e-06 units=3      (a body's density and its units code)
//
// Assemblies, views and the reading data of objects and features:
//   component id=7 file="b.prt" refset="MODEL" instance="B1" origin=10,0,0
//            matrix=1,0,0,0,1,0,0,0,1 layer=1 color=6 blank=0
//       a component of the part (an NX_instance_type object): the child part's file name (1..1156
//       characters; a relative name is found as the load options say), its reference set
//       (0..384 bytes, "" for none) and instance name (0..UF_OBJ_NAME_MAX), its origin and
//       orthonormal matrix (rows: the child's X, Y and Z axes in the parent), and the display of
//       its part occurrence; optional layer_option: -1 its objects keep their own layers, -2 the
//       work layer (0: the layer field's). Part occurrences and body occurrences are built at
//       open, never written.
//   explosion id=9                             (an explosion of the assembly; a name record may
//                                               name it)
//   explosion_view of=@20 explosion=@9         (model view @20 shows explosion @9 of the part;
//                                               once a view)
//   explosion_position of=@9 path=7,3 e=...(16)
//       a part occurrence the explosion moves, by instance path (1..64 component ids from the
//       root down, the first a component of this part; once a path) and its 4x4 position (rows,
//       finite, e[3][3] not 0); one not listed stands where its assembly places it
//   promotion of=@12 component=@7 body=5       (the body @12 of this part promotes the body of id
//                                               5 of the part that component @7 names)
//   display ... translucency=30                (optional: 0..100 percent)
//   modelview id=20 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=1,2,5
//       a view (type NX_VIEW_TYPE_MODELING or NX_VIEW_TYPE_DRAWING_MEMBER), its orientation
//       (rows, orthonormal) and the layers it shows (1..256, ascending; none for none); its name
//       the name record's, one view a name
//   modelview ... centre=0,0,0 size=100 display=1,1,1,1,1,1 clipping=2,2 clip_distances=5,-5
//       optional, each left out at a new view's value: the view's centre, the model extent it
//       shows (> 0; its scale is 100 over it), its six display values, the clipping status
//       (1 off, 2 at the distance, 3 the system's) of its front and back plane and their
//       distances (the front not behind the back when both are at their distance)
//   view ... clipping=2,2 clip_distances=5,-5   (optional: the work view's clipping, likewise)
//   layout id=21 views=20,22 work=@20 current=1
//       a layout (its name the name record's): its views in order, each a modelview, the work
//       view one of them; current=1 on at most one layout (the part's current layout)
//   view_dependent of=@5 view=@20              (the object depends on that modelview; once an
//                                               object)
//   view_erased of=@5 view=@20                 (the displayable object is erased from view @20:
//                                               a modelview, or a drawing for its sheet view;
//                                               once a view)
//   view_edit of=@5 view=@20 range=0.3,0.7 color=-1 font=0 width=2
//       a view-dependent edit of curve @5 (a line, arc, conic, spline or edge) in view @20 as
//       above: finite parameters in order within 0..1, the colour (-1 or 1..216), font (-1, 0
//       hidden, or 1..11) and width (-1, 0..2 or 5..13); erasures and edits of an object are
//       kept in file order
//   feature ... body=@0 suppressed=1 link="<file_id>:<id>" link_broken=1
//       the feature record's optional fields: suppressed 0/1, the source of a WAVE link as its
//       handle ("" none; found when that part is loaded) and whether the link is broken (0/1);
//       the feature's name is its name record's
//   feature ... master=@5 boolean=7
//       optional too: the master feature an instance copies (a feature of this part that is no
//       instance itself) and how the feature combines with its body (6 unite, 7 subtract, 8
//       intersect; left out, or 4, for none)
//   feature ... kind="MIRROR_SET" plane=@15
//       optional: the datum plane of this part a mirror set mirrors in (only a mirror set's)
//   feature_model of=@6 kind="BLOCK" sign=0 texts="len=10\n20\n30" parents=3 expressions=9
//         faces=1,2,3,4,5,6 edges=1,2,3   (what a modelling feature is applied again from: its
//         sign, parameter texts (one a line), parent features (made before it), expressions,
//         and the labels of the faces and edges it made; kind repeats the feature's, one of
//         the modelling kinds)
//   feature_model ... trim_faces=3,5 trim_option=2
//       optional: a sweep's trim, the labels of its faces (faces of its one solid input, each
//       once) and the option (0-2; 1 one face, 2 two); a sign other than 0 of an extrusion
//       needs trim faces, a thickened sheet's is 0
//   feature_model ... made_parents=3,5
//       optional: the parent features (made before it) its inputs and reference parents stood
//       for when it was made, which its relatives keep after a Boolean used a body up
//   feature_model of=@9 kind="BLEND" sign=0 texts="r=2" parents=6 expressions=10 faces=7
//         edges=13,14 targets=3
//       a form feature (kinds "BLEND", "CHAMFER", "TAPER", "HOLLOW", "OFFSET", "FLANGE"; sign 0):
//       targets the labels, each once, of the edges (blend, chamfer) or faces (taper, hollow,
//       offset; a flange's one attachment face) of its one input, a solid body, that it works on;
//       its feature record's values by kind: none (a blend of one radius); per edge its count of
//       radius points then their parameters in 0..1 (an edge blend: texts the default radius then
//       every point's radius); the subtype 1-3 (a chamfer: texts the offset, the two offsets, or
//       the offset and the angle); origin and unit direction (a taper); none (a hollow, an
//       offset, a flange: texts one each, a flange's its height)
//   sweep_path of=@6 form=2 guide=3 guide_dirs=1 section=4 section_dirs=1 spine= spine_dirs=
//         orientation=0,0,0 orientation_values=0,0,0 scaling=0,0,0 scaling_values=0,0,0
//         settings=0,0,0 tolerances=0,0,0
//       a sweep along a path (after its feature_model; kind "SWP104"): its form (1 free-form,
//       2 along a guide, 3 a tube), each string's count of the feature's objects (guides, then
//       sections, then spines; curves) and direction (1 or -1), the free-form sweep's
//       orientation and scaling (method, interpolation, object id or 0) with their values, its
//       alignment, interpolation and body type, and three tolerances
//   sketch id=30 matrix=1,0,0,0,1,0,0,0,0 preferences=0,0,0,0,0,0,0,3.5,0 members=5,6
//         feature=@31 evaluated=1
//       a placed sketch: its matrix rows (x axis, y axis, origin), nine preference values, its
//       members (points and curves of this part, each once) and its feature (kind "SKETCH",
//       whose one object is the sketch); evaluated=1 once updated (optional)
//   sketch_constraint id=32 sketch=@30 type=1 objects=5 vertex=0 vertex_index=0 help=0
//         help_points=0,0,0 help_params=0
//       a geometric constraint (type 1-16, 30-35) of the sketch: per geometry its point or
//       curve, vertex type (0-5) and index, help type (0-2), help point (3 reals), parameter
//   sketch_dimension id=33 sketch=@30 type=19 objects=5 assoc=1 modifiers=0 origin=0,0,0
//         expression=@34
//       a dimension (type 17-23, 36): per object its point or curve, association (1-3) and
//       modifier (0-100), its origin and expression
//   object_preferences of=@33 integers=... reals=... radius="R" diameter="D"
//       the drafting preferences sketch dimension @33 (written before it) keeps, those in force
//       when it was made or set since: 100 integers, 70 finite reals and the two symbols (1-26
//       printable characters); at most once. Likewise a drafting object's (of type 25 or 26),
//       a note's with text_integers=...(5) text_reals=...(1 finite) (optional: its text
//       parameter block, both or neither)
//   sketch_subtype of=@30 subtype=2
//       a sketch that is not a current one (after its sketch record, once): 0 an older sketch,
//       2 an extracted one
//   feature_order features=3,9,6     (the part's features in their moved order, each once)
//   feature_parent of=@6 parent=@3 text="Tool Body"
//       a reference parent of feature @6 (an object of this part) with its description, one a
//       parent, in order
//   dplane id=15 origin=0,0,0 normal=0,0,1 size=50
//       a fixed datum plane (UF_datum_plane_type): its origin, unit normal and display size (the
//       half side of the square drawn, > 0, its corners finite); display and name records as
//       for other objects; a feature record of kind "DATUM_PLANE" whose objects hold it is its
//       feature
//   traceline id=16 shape=@8                   (a trace line over a curve of this part: a point,
//                                               line, arc, conic or spline written before it)
//   expression ... group="G"                   (optional: the expression group, at most 128
//                                               characters, none below a blank; "" or left out
//                                               the default group)
//   pmi_object id=17 type=26 subtype=1         (a PMI object without data, of type 25, 26, 151,
//                                               158, 165 or 251 and a subtype 0..999; one of
//                                               type 25 and subtype 1 is a note, written as
//                                               its note record)
//   refset id=22 origin=0,0,0 matrix=1,0,0,0,1,0,0,0,1 members=12,5 subtype=5
//       a reference set (its name the name record's): its origin, orthonormal matrix (rows) and
//       members (objects of this part, in order, each once); optional: subtype 5, the model set
//   attribute ... locked=1                     (optional: the attribute keeps its value)
//   occurrence path=3,7 color=6 blank=1
//       a part occurrence's colour and blank status where they are not its instance's: the
//       occurrence reached from the root through the component of id 3 of this part, then the
//       component of id 7 of that one's part (1..64 ids, each above 0; a path once)
//   occurrence_attribute path=3,7 title="T" type=1 index=-3 value=5 locked=1
//       an attribute of that part occurrence, as an attribute record's fields
//   Both are kept for a path whose occurrence is not loaded, and written again.
//   object_occurrence path=3 object="<file_id>:12" blank=1
//       the blank status of an object occurrence (a point, line, arc, plane or csys of a
//       component) where it is not its prototype's: the occurrence under the part occurrence of
//       the path whose prototype has that handle (1..128 characters, a ':' in them; once a key)
//   object_occurrence_view path=3 object="<file_id>:12" view=@20 range=0,1 color=-1 font=0
//            width=-1 erased=1
//       an erasure (erased=1: range 0,1 and font 0) or a view-dependent edit of that object
//       occurrence in view @20 of this part (a modelview or a drawing for its sheet view), as a
//       view_edit record's fields; erasures once a view; kept like occurrence records
//   group_occurrence of=@3 path=3 object="<file_id>:12"
//       an occurrence member of group @3 of this part: the object occurrence of that key, or
//       with object="" the part occurrence of the path; once a group; added to the group when
//       the occurrence is built, kept while it is not
//   pattern id=23 file="valve.prt" mode=2 parameters=...(13) display=1,1,1 drawing=@24
//       a drawing pattern (its name the name record's): its pattern part's file name
//       (1..1156 characters), auto-scale mode (1 or 2), orientation (9, rows, orthonormal of
//       either hand), origin (3) and non-zero scale, three display switches (0 or 1) and the
//       drawing it was placed on (optional: @0 none)
//   drawing id=30 layers=1,2,5
//       a drawing (its name the name record's, one drawing a name) and the layers its sheet view
//       "<name>@0" shows (1..256, ascending; none for none)
//   view_display of=@20 hidden_line=1 hidden_line_font=0 hidden_line_width=0 ... auto_update=1
//       the display settings of model view @20 (one field per member, core/view_display.h), once
//       a view, written where they differ from a new view's
//   drawing_sheet of=@30 size_state=2 code=0 size=297,420 scale=1 units=1 projection=1
//       drawing @30's sheet data, once a drawing: size state (0 metric, 1 English: code 1..5;
//       2 custom: height and width above 0), scale above 0, units 1 or 2, projection 1 or 2
//   member_view of=@22 drawing=@30 view=@20 order=1 reference=10,20 scale=1 bounded=1
//               rect=0,0,50,40 angle=0 perspective=1
//       modelview @22 (type 1) placed on drawing @30 from modelling view @20 (optional: @0 gone
//       or a section view), its place in the part's placement order (above 0, one view a
//       place), reference point, scale above 0, boundary (bounded=1: xmin < xmax, ymin < ymax),
//       angle in degrees and perspective (optional, 0 or 1); once a view, finite values
//   section_view of=@23 parent=@22 step=1,0,0 arrow=0,1,0 point=5,5 background=1 crosshatch=1
//       member view @23 is a simple section view of member view @22 (on the same drawing), cut
//       along step at the drawing position point, seen along arrow (both non-zero), with its
//       two display switches (0 or 1); after its member_view record, once a view
//   arrangement id=40 components=7,8 placements=...(12 a component) active=1
//       an arrangement of the assembly (its name the name record's, one arrangement a name): the
//       components it places (components of this part, each once) and each one's origin (3) and
//       orthonormal matrix (9, rows); optional: active=1 on at most one, the part's active
//       arrangement (none: the first). A part with components saved without one gets its default
//       arrangement at open.
// What blends, face blends and chamfers answer a history reader, and smart containers:
//   form_data of=@9 flag=0 options=0,0,0,0,0 tolerance=0 radius="r=2" subtype=0 offset1=""
//             offset2="" angle=""
//       after the feature's feature_model (if any), once a feature of kind "BLEND", "FACE_BLEND"
//       or "CHAMFER": an edge blend's flag, five one-byte options (-128..127) and finite
//       tolerance; the radius of a blend or face blend as data (a made blend's is its
//       feature_model's); a chamfer's subtype (1-3; a made one's its feature's, every other kind
//       0) and its three texts as given. Each text at most 3072 characters.
//   blend_edge of=@9 edge=@14 cliff=@15 first="" second=""
//       an edge of a blend's edge data, in order after its form_data: the edge (an edge of this
//       part; @0 for a made blend, whose edges are its reference parents, or an edge not kept),
//       its cliff edge (optional: @0 none) and two texts; a made blend has one a target at most
//   blend_point of=@9 edge=0 radius="4" parameter=0.5
//       a radius point of edge 0 (from 0, in the order of the blend_edge records before it) of a
//       blend as data (a made blend's points are its feature_model's): its radius text and a
//       parameter in 0..1
//   smart_container id=16 subtype=0 rules=2 members=3,4
//       a smart container (UF_smart_container_type): subtype 0 of faces, 1 of edges, its rule
//       count (0 or more) and members (faces or edges of this part's bodies, each once, in order)
// What scales and instance sets as data answer a history reader:
//   transform_data of=@9 type=1 point=@3 direction=@0 csys=@0 absent=0 first="2" second="3"
//                  third="" fourth=""
//       once a feature as data of kind "SCALE", "CIRCULAR_ISET" or "LINEAR_ISET": a scale's type
//       (0-2), point, direction and CSYS (objects of this part; optional: @0 none) and its three
//       factors (first to third, each at most 255 characters; fourth ""); a set's texts in its
//       query's order (circular: radius, number, angle, fourth ""; linear: X count, Y count, X
//       offset, Y offset; each at most 3072 characters), absent the bits of the texts missing
//       (bit 0 the first; a missing text ""), type 0 and no objects. A scale has none absent.
// What hollows and subdivided faces answer a history reader beyond their creators' data:
//   hollow_data of=@9 tolerance=0.01 boundary=14,15
//       after the feature's feature_model, once a made "HOLLOW": its tolerance and boundary
//       faces (faces of this part, each once)
//   hollow_offset of=@9 face=@16 thickness="t=1.5"
//       an offset face of the hollow, in order after its hollow_data: a face of this part (once
//       among its offset faces) and its thickness text (at most 3072 characters)
//   subdiv_data of=@9 face=@14 curves=3,4 projection_type=1 projection=0,0,1
//       once a "SUBDIVIDE_FACE" feature as data: its face (of this part), curves (lines, arcs,
//       conics or splines of this part, each once), projection type (0 or more) and vector
// What a placed feature as data answers a history reader:
//   placed_parms of=@9 through=1 given=0,1,1 texts="\n12\n118"
//       after its feature, once a feature as data of a placed kind (a hole, slot, groove,
//       pocket, boss or pad; core/placed_rules.h): whether each of its kind's texts is given
//       (0 or 1, one a text), the texts one a line ("" for one not given; none may hold a line
//       end; each at most 3072 characters) and its through flag (0 or 1; 1 only for a hole or a
//       slot)
// Direction objects, sections and the extrude feature as data (qprt_section_records.cpp):
//   direction id=17 vector=0,0,1
//       a direction object (UF_smart_object_type, our subtype 1001): its unit vector
//   section id=18 starting=@5 point=0,0,0 direction=0,0,1
//       a section (our type 231): its starting object (optional: @0 none; a point, curve or edge
//       of this part), starting point and direction; its rules follow in order:
//   section_rule of=@18 chaining=0.01 distance=0.02 start_connector=@3 end_connector=@4
//                help=0,0,0 intersections=0,0,0,0,0,0
//       a rule of section @18 (after those before it): its two tolerances (not below 0), its
//       connectors (optional: @0 none; points, curves or edges) and its help point and two
//       intersection points; its inputs and output objects follow it
//   section_input of=@18 depth=1 type=17 list1=13,14 list2= tags=15 flags=1 reals=0.5
//       an input of the section's last rule (depth 1), or a rule nested in the last input of
//       the depth above it (depth 2 up to 8; only a region or tangent faces input nests): its
//       selection type (0 or more) and, as that type lays them out, its lists of objects, its
//       single objects (0 none), its logicals (0 or 1) and tolerances (not below 0); objects of
//       this part of the kinds the type's fields take (edges, faces, features, bodies, curves or
//       edges, faces or features)
//   section_output of=@18 object=@7 start_connected=@0 start=0,0,0 end_connected=@8 end=10,0,0
//       an output object of the section's last rule (a point, curve or edge of this part), the
//       objects it connects to at its ends (optional: @0 none) and its end points
//   extrude_data of=@9 section=@18 direction=@17 limits=0,1 taper_type=1 offset=1 absent=2
//                start="10" end="" start_offset="2" end_offset="3" taper="5" faces=1,2
//       once a feature as data of kind "EXTRUDE": its section and direction object (optional:
//       @0 none), its two limit types (0-1), taper type (0-1), offset flag (0-1), the texts it
//       was given none for as bits (absent: start, end, start offset, end offset, taper from bit
//       0; such a text ""), its five texts (each at most 3072 characters) and the labels of the
//       faces it made (faces of its body, each once)
// What an SWP104 sweep as data answers a history reader:
//   sweep_data of=@9 kind=1 profile=3,4 guides= absent=0 taper="0" limit1="0" limit2="50"
//              offset1="" offset2="" trimmed=1 trim_objects=14 trim_option=1
//              region_point=0,0,0 region=1 solid=1 point=0,0,0 direction=0,0,1
//       once a feature as data of kind "SWP104": its kind (1 extrusion, 2 revolution, 3 sweep,
//       4 cable), profile and guide curves (lines, arcs, conics, splines, edges or datum axes of
//       this part, each once in its list), the bits of its texts missing (bit 0 the taper; a
//       missing text ""), five texts (those its kind has none of "": a revolution's taper, a
//       sweep's or cable's offsets; each at most 3072 characters), optional: its trim (trimmed
//       0 or 1; faces, bodies, datum planes or planes of this part, each once; option 0-2, 1 one
//       object, 2 two; none without a trim), its region point and flag (0 or 1), solid-creation
//       flag (0 or 1), and an extrusion's or revolution's point and direction (not zero; the
//       others' 0,0,0)
// Cameras, lightweight sections and views kept in step:
//   camera id=41 view=@20 values=...(26)
//       a camera (UF_camera_type; its name the name record's) and the model view it is the own
//       camera of (optional: @0 none; a view has at most one): eye (3), target (3), camera and
//       target matrices (9 each, rows, orthonormal), field of view in degrees (inside 0..180) and
//       magnification (above 0); eye and target apart
//   lwsection id=42 view=@43 origin=0,0,0 normal=0,0,1 bodies=12,13
//       a lightweight section (its name the name record's, not empty): the model view that shows
//       it (optional: @0 none once that view is deleted; a view shows at most one), its plane's
//       origin and unit normal, and the bodies it cuts (solids of this part, each once, in order)
//   view_sync of=@20                           (the model view keeps its layout's views in step;
//                                               once a view)
// Section lines and kanji notes of drawings:
//   sxline id=44 kind=1 arrow=1,0,0 parent=@30 views=31,32 display=5,30 style=1
//       a section line (UF_section_line_type; its view dependence the view_dependent record's):
//       kind 1-4, arrow direction (finite), parent view (optional: @0 once it is deleted) and
//       the section views it makes (member views of one drawing, the parent's, each once), arrow
//       length (0 or above) and angle (degrees), arrow style 1-3; then its segments, in path
//       order:
//   sxsegment id=45 of=@44 type=1 curve=@46
//       a segment (type 1-3) of the section line @44 and its curve (a line or an arc of this
//       file, the segment's only); a line has 1..NX_SXLINE_SEGMENT_MAX segments
//   kanji_object id=47 data=2,1601,1701,0 density=1 values=1,0,10,20,0,3.5,3.5,0
//       a kanji note (UF_kanji_note_type): its line data as made (at most NX_KANJI_DATA_MAX
//       ints, each a 32-bit value), text density 1-3, size factor, angle, origin (3), character
//       height, width and gap (finite)
// Hidden components and boolean user attributes:
//   occurrence_hidden path=3,7 view=@20
//       the part occurrence of the path (as an occurrence record's) is hidden in model view @20
//       of this part (a modelview; once a path and view); kept like occurrence records
//   boolean_attribute of=@20 title="NX_Disclosure" value=1
//       a boolean user attribute of object @20 (the class interface's only): its title
//       (1..NX_ATTR_TITLE_MAX characters, no NUL; once an object) and value 0 or 1, in order
//   pmi id=60 kind=1 instances=51,52 objects=13,14 label="A"
//       a PMI (ours, NX_pmi_type) of kind 0 other, 1 FCF, 2 datum; the annotations that display
//       it (drafting aids, dimensions, GD&T display instances or PMI regions, each once, each
//       displaying no other PMI), the objects it is associated with (each once, in order) and a datum's label
//       (at most 1024 characters); both lists may name later objects; number=3 (optional: its
//       number in the part, 1..below the pmi_numbering record's next, each once; left out, in
//       files of before, the part's next in file order)
//   pmi_numbering next=5
//       the number the part's next PMI gets (1..2147483647; numbers are never given twice),
//       once, before the objects; left out: 1
//   pmi_occurrence of=@60 place=2 path=3,7 object="<file_id>:12"
//       an occurrence of the assembly among PMI @60's objects, at its place in the list (places
//       ascending, after the PMI's pmi record): the part occurrence of the path (as an
//       occurrence record's) or, with a handle (at most 128 characters, a ':' in them), the
//       object occurrence below it of that prototype; once a key, kept while not loaded
//   assoc_origin of=@51 type=3 alignment=2 annotation=@52 origin=0,0,0
//       an annotation's associative origin, once: its type (0..8), alignment position (0..9),
//       the other annotation it is placed against (@0 none; not itself) and its finite origin
//   association of=@51 object1=@13 object2=@0 view=@0 point_type=1
//       an associativity entry of a drafting object (an annotation that is no associative
//       dimension and no label), in order, at most NX_ASSOC_ENTRIES_MAX of them: its object 1 and
//       object 2 (@0 none; objects of the part, not the annotation), its model view (@0 none),
//       point type and point (optional: point=x,y,z in model coordinates, left out (0,0,0));
//       the objects may be written after it
//   point_parents of=@1 parents=13,14
//       a point's smart parents, once, in order (1..NX_POINT_PARENTS_MAX objects of the part,
//       each once, not the point; they may be written after it)
//   builder_bag of=@51 kind=2 colour=1,0.5,0.25 text_size=3.5 id_symbol_size=8 draw_x=1
//         leaders=2 lines=0,0,0,5,0,0
//       an annotation's builder bag, once: its kind (1..5), lettering colour (each within 0..1),
//       text size, ID symbol size, draw X (0/1), the number of bag_leader records that follow
//       it (0..NX_BAG_LEADERS_MAX) and its line components (6 reals each: start, end; at most
//       NX_BAG_LINE_COMPONENTS_MAX); index=3 (optional: a datum target's index, 2..
//       NX_BAG_INDEX_MAX; left out 1)
//   bag_leader of=@51 arrow=10,0,0 object=@13 view=@20 stub_size=2 arrowhead=13 stub_side=1
//         terminator=3 jog_array=-1 jogs=1,2,0,3,4,0
//       a leader of the bag, after its builder_bag, in order: its arrow point, the object and
//       view it was picked on (@0 none; not the annotation; a view or drawing), its stub size,
//       arrowhead, stub side and terminator type (any values), the size of the array its jog
//       list hands out (-1 every jog, else 0..the jogs) and its jogs (3 reals each, at most
//       NX_BAG_JOGS_MAX)
//   bag_note of=@51 number=2.5 places=4 tracking=1.5,-2,0 toggles=1,0,1,0,0,0,0,0
//       a note's typed number, coordinate note decimal places (0..NX_BAG_DECIMAL_PLACES_MAX),
//       tracking point and its elements' toggles (X, Y, Z, I, J, K, Label, Level; each 0/1),
//       once, after its builder_bag; left out when all are 0
//   bag_affix of=@51 element=0 prefix="X=" suffix=" mm"
//       a coordinate note element's (0..7) prefix and suffix (each at most NX_BAG_TEXT_MAX
//       bytes), once per element, after its builder_bag; left out when both are empty
//   bag_finish of=@51 tolerance=0.1 lower_tolerance=-0.1 finish=3 e="0.8" tolerance_type=1
//         precision=2
//       a surface finish's tolerances, finish type and tolerance type (any values), E text (at
//       most NX_BAG_TEXT_MAX bytes) and tolerance precision (0..NX_BAG_DECIMAL_PLACES_MAX),
//       once, after its builder_bag; left out when all are 0 or empty
//   annotation_views of=@51 views=20,21
//       the model views an annotation is shown in, once, in order (model views of the part,
//       each once, at most NX_ANNOTATION_VIEWS_MAX)
//   annotation_pick_points of=@51 points=1,2,0,3,4,0.5
//       the pick points of an annotation's associativities, in order (3 reals each, at most
//       NX_ANNOTATION_PICK_POINTS_MAX), once
//   label_leaders of=@51 leaders=2
//       a label's leaders as set, once: the number of label_leader records that follow it
//       (0..NX_LABEL_LEADERS_MAX; without this record the label has its made leader)
//   label_leader of=@51 attach=1 objects=13,20,14,0 segments=0,0,0,1,1,0
//       a leader of the label, after its label_leaders, in order: its attach type (1 objects, 2
//       a position), the objects it is attached to, each with the view it was picked in (pairs
//       of ids: an object of the part other than the label, then a view or drawing or 0; at most
//       NX_LABEL_LEADER_OBJECTS_MAX pairs) and its segments (6 reals each: start, end; at most
//       NX_LABEL_LEADER_SEGMENTS_MAX)
//       (label_leaders and label_leader records name a label or a GD&T symbol)
//   leader_symbol of=@51 type=1 filled=1 position=10,5,0 angle=4 size=2
//       a symbol at a leader's end of a label or GD&T symbol, in order: its type (1..15), filled
//       (0/1), position, angle (radians) and size (at least 0); at most NX_LEADER_SYMBOLS_MAX
//   weld_symbol of=@51
//       the label is a weld symbol, once
//   dimension_texts of=@52 frames=2 texts=2
//       a dimension's texts and frames as set (nx_uf_dimensions.h), once, not of an assorted
//       parts dimension: its frames (NX_DIM_FRAME_* flags) and the number of dimension_text
//       records that follow it (0..NX_DIM_TEXTS_MAX)
//   dimension_text of=@52 type=2 origin=1,2,0 lines="[0.47]\nMAX"
//       a text of the dimension, after its dimension_texts, in order: its type (1..7), origin
//       and lines (one a line: 1..NX_DIM_TEXT_LINES_MAX, each at most NX_DIM_TEXT_LINE_MAX
//       bytes, no NUL); the whole set as nx_set_dimension_texts takes it (one value text at
//       most, a dual text with the brackets)
//   pmi_dimension of=@26 class=1 reference=0 tolerance_type=13 method=9 hole_style=1
//                 objects=13,14 features=0,3 parameters=2,1
//       a dimension's PMI data as the class interface gives them (nx_set_pmi_dimension_data),
//       once a dimension, written where they are not a new dimension's: its class
//       (0..NX_PMI_DIMENSION_CLASS_MAX), reference flag and hole style (0/1), tolerance type and
//       measurement method, its associated objects (objects of the part other than it, each once,
//       at most NX_PMI_DIMENSION_OBJECTS_MAX), its callout's feature types (each once, at most
//       NX_HOLE_CALLOUT_FEATURES_MAX) and each one's number of parameters (as many, each at most
//       NX_HOLE_CALLOUT_PARAMETERS_MAX); its callout_parameter records follow it, as many as it
//       announced:
//   callout_parameter of=@26 type=0 display=1 prefixes=2 prefix_texts="<O>\n" value="10"
//                     suffixes=1 suffix_texts=" DEEP" tolerance=0.1
//       a parameter of the callout, feature type by feature type in order: its type, display
//       flag (0/1), its prefixes and suffixes (how many, 0..NX_HOLE_CALLOUT_AFFIXES_MAX, and their
//       texts one a line: "" for none), its value text and its style's upper tolerance; each text
//       UTF-8 of at most NX_HOLE_CALLOUT_TEXT_MAX bytes without a NUL
//   hole_package of=@6 type=3 depth_limit=3 threaded_hole_depth=@9 thread_depth=@0
//                drill_size_hole_depth=@0 thread_size="M6"
//       what the builder of a feature of kind "HOLE PACKAGE" answers (nx_create_hole_package),
//       once a feature: its type and depth limit option, its depth expressions (optional: @0
//       none; expressions of the part) and thread size (as a callout text)
//   instance_class of=@26 class="MinorAngularDimension"
//       the class interface class an annotation was refined into (nx_set_instance_class), once:
//       a dimension class (nx_find_instance_class) for a dimension, another for a drafting aid
//       or smart model instance
//   pmi_region of=@27 type=3
//       a PMI region's kind (RegionBuilder::Types, 1..NX_REGION_TYPE_MAX), once; left out 0
//   region_data of=@27 boundary=5,6,7 hatch=8 associated=12 plane=0,0,5,1,0,0,0,1,0,0,0,1
//               point=1,2,5
//       what a PMI region was made with (nx_create_pmi_region), once, left out when it has
//       nothing of it: its boundary and hatch curves (lines, arcs, conics and splines of the part,
//       each once in the two lists) and associated objects (objects of the part other than it,
//       each once), in order; its plane (none, or its origin and then its orthonormal
//       right-handed orientation, rows X, Y, Z) and the origin point picked for it (none, or 3)
//   centerline_3d of=@29 start=0,0,0 end=0,0,50 colour=1,0.5,0
//       a PMI centre line's ends (apart) and its settings' colour (each within 0..1), once, on a
//       drafting aid refined into a PmiCenterline3d (its instance_class record before it)
//   surface_finish of=@28 angle=30 standard=4
//       a smart model instance's surface finish angle (degrees) and standard
//       (0..NX_SURFACE_FINISH_STANDARD_MAX), once; left out 0 and the ISO standard
//   expression ... type="String"               (optional: its class interface type, 1..32
//                                               printable characters; left out "Number")
//   tabular_note id=60 header_rows=1 rows=3 columns=2 sections=2 builder=25,8,3.5,0.7,0.2
//                font=2 alignment=5
//       a tabular note (nx_uf_notes.h): how many header rows, rows, columns and sections it has (0..NX_TABNOT_ROWS_MAX, 0..NX_TABNOT_ROWS_MAX, 0..NX_TABNOT_COLUMNS_MAX,
//       1..NX_TABNOT_SECTIONS_MAX, at most NX_TABNOT_CELLS_MAX cells) and what its sections'
//       builder shows: column width, row height, text size, aspect ratio and character space
//       factor (finite, at least 0), text font, alignment (1..9); its rows, columns, cells and
//       merges follow it, each naming it
//   tabular_row of=@60 height=10 cfw=5,1,2     (a row in order, header rows first: height at
//                                               least 0, pen)
//   tabular_column of=@60 width=30             (a column in order: width at least 0)
//   tabular_cell of=@60 text="A1" evaluated="a1" just=0,0 angle=0 cfw=0,0,0 height=2.5 font=7
//                aspect=0.8
//       a cell, row by row (header rows first), columns fastest: its raw and evaluated texts (at
//       most NX_TABNOT_TEXT_MAX bytes each, no NUL), horizontal and vertical justification,
//       angle (radians, finite), pen, text height and aspect ratio (at least 0) and font; every
//       cell its note announced, none more
//   tabular_merge of=@60 row=0 column=0 end_row=0 end_column=2
//       cells merged into the first (rows counted without the header rows): inside the rows and
//       columns the note announced, end not before start, apart from the note's other merges
//   tabular_section id=61 note=@60 first_row=0 rows=2 matrix=0,1,0,-1,0,0,0,0,1 origin=100,50,5
//                   border=9,1,4 max_height=40
//       a section of a note written before it, in order: the run of rows it shows (each section
//       from where the one before ends, at least one row, the runs summing to the note's rows;
//       a note of no rows has one section of none), its plane (orthonormal rows) and upper-left
//       corner, border pen and most height (finite, at least 0); its object_preferences,
//       display and name records as a drafting object's; a note gets every section it announced
//   lwsection_symbol of=@42 clip=1 displayed=1 text="A" size=3.5 font=1 arrow_length=5
//         direction=1 two_arrows=0 listing=1
//       after lwsection @42, once, where its values are not a new section's: its clip shown
//       (0/1), its cutting plane symbol shown (0/1), text (at most 1024 characters), text size
//       and arrowhead length (above 0), font (0 or more), arrow direction (0 toward the plane, 1
//       away), two arrows (0/1), and the label its view lists (0 none, 1 "Lightweight Section
//       View", 2 "SECTION VIEW INPUT")
//   lwsection_shape of=@42 type=2 clip=0 cap=1 cap_colour=1,0,0 thickness=10,20,30
//         origins=0,0,0,0,0,0 normals=0,1,0,0,0,1
//       after lwsection @42, once, where its values are not a new section's (a file without it
//       gives one plane, clipped, no cap): its type (0 one plane, 1 two parallel planes, 2 a
//       box), clip type (0 clip, 1 slice), cap shown (0/1) and colour (each 0..1), each plane's
//       thickness (X, Y, Z; finite, 0 or more) and the near origins and normals of a box's Y and
//       Z planes (finite; a box's normals not zero)
// Drafting objects made from loose pieces (qprt_drawing_records.cpp):
//   assorted_parts id=50 type=26 drawing=@30 matrix=1,0,0,0,1,0,0,0,1 origin=0,0,0 arc_flags=1
//         arcs=1,2,3,0,1.5 arrow_types=7 arrows=10,20,4.7 segments=1,2 lines=...(4 a segment)
//         text_flags=1,1 texts=2,3,4,5
//       an assorted parts dimension (type 26, subtype 15) or drafting aid (type 25, subtype 7):
//       the drawing it lies on (optional: @0 none, then in the plane of the matrix, orthonormal
//       rows X, Y, Z, and origin, the WCS it was made in), its arcs (a flag each, 5 reals each:
//       centre x, y, radius, start and end angle), arrows (an arrowhead type each, 3 reals each:
//       x, y, angle), lines (a segment count each, not below 0, 4 reals a segment: start x, y,
//       end x, y) and texts (a flag each, 2 reals each: x, y); every real finite, every integer
//       within 32 bits; its name, display, view_dependent and object_preferences records as
//       other objects'
//   assorted_string of=@50 text="12.5"
//       the strings of its texts, in order after it, one for each text flag
//   dim_inspection of=@50 type=1               (a dimension's inspection display, once, 1: on;
//                                               left out: none)
// Associative dimensions and ordinates (qprt_drawing_records.cpp):
//   dimension id=70 subtype=1 drawing=@30 matrix=1,0,0,0,1,0,0,0,1 origin=0,0,0 at=40,25,0
//         user_text="R<$s>"
//       an associative dimension or ordinate origin (type 26; subtype 1-14 but 15, or 18): the
//       drawing it lies on (optional: @0 none, then in the plane of the matrix and origin as an
//       assorted parts object's), its origin (at, finite) and user text (optional: "" NX's own)
//   dim_object of=@70 object=@12 view=@40 type=1 modifier=1 object2=@0 position=0,0
//       its association records in order after it, as many as its kind takes (2 for subtypes
//       1-7 and 12, else 1; a margin's 0 or 1): the object (optional: @0 once deleted; else a
//       point, line, arc, conic, spline or edge of this part), the view (optional: @0 none; a
//       model or member view, or a drawing for its sheet view), the association type (1 end
//       point, modifier 1 or 2; 2 arc centre and 3 tangency, modifier 50, of an arc or an edge;
//       5 a drawing position, any modifier, on a linear or angular dimension, its view needed),
//       the second object (optional) and the drawing position (finite)
//   dim_text of=@70 text="2 HOLES"             (its appended text lines, in order after it)
//   dim_appended of=@70 location=1 lines="<T0.1!0.2>\nX"
//       an appended text set on it since: the location (0 before, 1 after, 2 above, 3 below;
//       each once a dimension) and its lines, one a line of the text (1-10, each at most 132
//       characters), in the order they were set
//   ordinate_origin of=@70 pos_quad=5 inherit=1 display=1
//       an ordinate origin's quadrant code (1-5), inherit (1) and display flag (1 or 2); once,
//       and only for subtype 18, which needs it
//   ordinate_margin id=71 origin=@70 type=1 drawing=@30 matrix=1,0,0,0,1,0,0,0,1 plane=0,0,0
//         point=0,0,0 direction=1,0,0 offset=2.5
//       an ordinate margin (our type 232) on the ordinate origin: horizontal (1) or vertical (2),
//       its plane as a dimension's (plane: the origin), through the point along the direction
//       (not zero) at the offset, every real finite
//   ordinate_dim of=@72 margin=@71 dogleg=0,0 text_origin=1
//       an ordinate dimension's margin (of its type: 1 for subtype 13, 2 for 14), dogleg angle
//       and distance (finite) and text origin flag (1 or 2); once, needed by subtypes 13 and 14
//       only
// GD&T (qprt_datum_records.cpp; every list bounded as the GD&T calls bound it):
//   gdt_feature id=80 faces=13,14 name="#12" description=" " type=4 option=3 display=5
//         last_display= set_counts=2 set_faces=13,14 types=5,6 label="A" members=
//       a tolerance feature (UF_gdt_type): its faces (faces of this part, each once; none for a
//       multiple datum), name and description (at most 1024 characters), feature type (0-32),
//       option (0 or 3), display lists, face sets (a count each, their faces of its own), what it
//       carries in order (types: 3 identifier, 4 multiple, 5 an FCF each, 6 size, 9 directed;
//       each but 5 at most once, as its records and fields say), its datum label (optional;
//       "" none) or a multiple datum's members (optional: 1-3 datum identifiers, each once) and
//       the multiple datum's field (optional)
//   gdt_size of=@80 type=1 values=20,0.1,-0.1 fields=0,4,0,4,6,4 display=5 last_display=
//       its size tolerance (once, type 0-5): nominal, upper and lower (finite) and the six
//       integer fields in order
//   gdt_directed of=@80 kind=0 type=1 values=... fields=... display= last_display= origins=15,16
//       its directed dimension (once, after its gdt_size; kind 0-1): the size as given and the
//       origin faces (faces of this part, 1 or more)
//   gdt_fcf id=81 feature=@80 characteristic=9
//       an FCF (characteristic 0-13) of feature @80, its frames after it in order (1-16):
//   gdt_frame of=@81 tolerance=1,0,0,4,0 value=0.1 datums=82,83,0 counts=1,0,0 modifiers=2
//         display= last_display=
//       zone (0-2), two fields, a field and the material modifier (0-4); the value (finite, not
//       below 0); the primary, secondary and tertiary datum (0 none; else a datum identifier or
//       multiple datum of this part), their modifier counts (0-4; none for an absent one) and
//       modifiers in order
//   gdt_text of=@81 location=1 text="2X"      (an appended line, in order: 0 above, 1 below;
//                                               at most 64 a location)
//   gdt_target id=84 kind=0 datum=@80 number=12 points=90,0 location=1,2,3 sizes=0,0
//         fields=0,0,0,0
//       a datum target (kind 0 point, 1 line, 7 circular, 8 rectangular) on datum identifier
//       @80: its number (0 or more), smart points (a line's two apart, else one and 0), a point
//       target's location, an area's sizes (not below 0), the fields after the sizes, its byte
//       and the field beside it
//   smart_scalar id=88 value=1.5 context=@12 update=0
//   smart_point id=91 scalars=88,89,90 at=1,2,3 context=@12 update=3
//       smart scalars (finite) and points of three scalars of this part, where they were made;
//       the context an object of this part, the update option 0 or more
//   gdt_instance id=92 type=5 object=@80 view=@0 attach=@13 origin=0,0,0 attach_point=0,0,0
//         wcs_matrix=1,0,0,0,1,0,0,0,1 wcs_origin=0,0,0
//       a display instance (type 248, its subtype by its type: 5 an FCF's, 3 a datum's) of
//       tolerance feature @80 in model view @20 (optional: @0 the part's own), attached to a face
//       or edge of this part, with the WCS it was made in
//   gdt_drawn of=@92 curves=12,13 texts=14,15
//       what a display instance or FCF (read before it) draws, once each: its curves and its
//       texts in order, 0 to 1000 of each, not both none, each an object of this part a display
//       draws (a point or curve, a drafting object or a dimension; a list may hold one twice)
// Labels and GD&T symbols (qprt_drawing_records.cpp):
//   label id=60 drawing=@30 matrix=1,0,0,0,1,0,0,0,1 plane=0,0,0 rows="A\nB" origin=10,20,0
//         attach=1 object=@12 view=@40 assoc_type=5 assoc_modifier=0 object2=@0 position=1,2
//         model=30,40,0 above=3
//       a label (type 25, subtype 2): the drawing it lies on (optional: @0 none, then in the
//       plane of the matrix, orthonormal rows, and plane origin, the WCS it was made in), its rows
//       (1-100, one a line, each at most 132 characters, none holding a NUL), origin, leader
//       attach type (1 an object, 2 a position) and association: the object (optional: @0 none,
//       or gone since), the view (optional: @0 none; a modelview, or a drawing for its sheet
//       view), type and modifier (optional), the second object (optional) and
//       the drawing position; the leader's end (model) and the text-above-leader value stamped
//       on it (optional); every real finite; its name, display, view_dependent
//       and object_preferences records as other drafting objects'
//   gdt_symbol id=61 ... leader=1 corner=0
//       a GD&T symbol (type 25, subtype 4): a label's fields, then its leader type and frame
//       corner (optional)
// Crosshatches (qprt_drawing_records.cpp):
//   crosshatch id=62 drawing=@30 view=@40 counts=4,1 curves=12,13,14,15,16 material=2 color=6
//         density=3 angle=45 distance=5 tolerance=0.01
//       a crosshatch (type 25, subtype 6): the drawing it lies on (optional: @0 a model
//       crosshatch), the view it was made in (optional: @0 none; a model or member view, or a
//       drawing for its sheet view), its boundaries' curve counts (1-1000, each at least 1) and
//       curves (as many as the counts add up to; lines, arcs, conics or splines of this part,
//       each once, 0 one deleted since), and the crosshatch preferences it was made with
//       (material 1-10, colour 1-216, density 1-3, angle finite, distance and tolerance finite
//       above 0); its hatch is derived from them, never stored; its name, display,
//       view_dependent and object_preferences records as other drafting objects'
// ID and user-defined symbols (qprt_symbol_records.cpp):
//   id_symbol id=63 type=3 origin=10,20,0 size=10 lines=...(6 a line) arcs=...(6 an arc)
//         matrix=1,0,0,0,1,0,0,0,1 plane=0,0,0
//       an ID symbol (type 25, subtype 3): its type (1-10), origin, size (above 0), NX's lines
//       (start, end) and arcs (centre, radius above 0, start and end angle), at most 64 each,
//       every real finite, and the plane it lies in (orthonormal rows, origin)
//   ud_symbol id=64 anchor=5,5,0 angle=90 length=10 height=5 entries=2 matrix=... plane=...
//       a user-defined symbol (type 25, subtype 10): its anchor point, angle (degrees), length
//       and height (above 0), finite, the number of font entries that follow it (1-256) and
//       its plane as an ID symbol's
//   ud_symbol_entry of=@64 anchor=1290 count=3 points=1,0,0,0,127,0,0,127,127
//       one of them, in order: its anchor (X * 128 + Y, X and Y 0..127) and its count (1-4096)
//       of points, each a pen status (0 draw, 1 move) and x, y within -127..127 (127ths of the
//       length and height); once every record is read each symbol has the entries it announced
// Smart model instances (qprt_symbol_records.cpp), each followed at once by the records that
// announce it, in this order:
//   smart_instance id=70 subtype=1 origin=5,7,2 matrix=0,1,0,-1,0,0,0,0,1 display_instance=1
//                  lines=2 definition=1
//       a smart model instance (type 158, subtype 0..2): its origin (finite), plane (orthonormal
//       rows), display instance flag (0/1), how many smart_line records follow (0..256) and
//       whether a product_definition record follows them (0/1); its display, name,
//       object_preferences and association records as a drafting object's
//   smart_line of=@70 text="RA 1.6"            (a line it shows, in order: at most 1024 bytes)
//   product_definition of=@70 record=1 type=9 group="Finish" name="SF1"
//                      symbol="pmi:iso_surfin" texts=2 references=5,6 attributes=2
//       its product definition, once: whether it has an attribute record (0/1; without one its
//       type, group, name and symbol are 0 and empty and it has no texts), the record's type
//       (0..999), group, name and symbol display string, how many pd_text records follow
//       (0..256), its geometry references (at most 256 ids of objects of the part, each once,
//       the instance not among them; a reference deleted since it was made is left out) and how
//       many pd_attribute records follow its texts (0..256)
//   pd_text of=@70 title="Note" strings=2      (a titled text of the record, in order, then its
//                                               pd_string records: 0..256)
//   pd_attribute of=@70 type=1 type_name="Coordinate Note" name="A1" values=5 value_dats=3
//       a product attribute, in order: its type (0..999), type name and name, how many pd_value
//       and then pd_value_data records follow it (0..256 each)
//   pd_value of=@70 type=0 title="I" integer=7 number=0 text=""
//       a value of the attribute: its type (0 integer, 1 number, 2 string, 3 list, 4 URL
//       note), title, integer (32 bits), number (finite) and text
//   pd_value_data of=@70 title="P0" strings=2  (a value data entry of the attribute, by
//                                               position, then its pd_string records: 0..256)
//   pd_string of=@70 text="1.6"                (a string of the text or value data entry before)
//   Every text at most 1024 bytes; every count met exactly before the next record of the
//   instance's definition, and by the end of the file.
// An optional field may be left out (its value 0, empty or @0) and is not written at that value.
//
// One field-list table per record kind (below) drives both the writer and the loader. Derived
// data (tags, types, what an object's kind implies) is never stored. The settings records are
// optional (a part without them has a new part's settings), each at most once but layer,
// create_width and color once per number or type.
#pragma once

#include <string>
#include <vector>

namespace nx::qprt {

enum class Field_Type { integer, integers, real, reals, text, reference, value };

struct Field {
    const char* key;
    Field_Type type;
    int count = 1; // integers, reals: how many, or any_count
    // May be left out (read as 0, empty or @0) and is not written at that value. Never a real.
    bool optional = false;
};

// The count of an integers or reals field that holds a list of any length (none written as an
// empty value).
constexpr int any_count = -1;

enum class Kind {
    header,
    part,
    attribute,
    point,
    display,
    name,
    line,
    matrix,
    csys,
    daxis,
    settings,
    layer,
    create_width,
    color,
    view,
    drafting,
    wcs,
    // Features, facet models, groups, expressions, font tables and notes.
    feature,
    facet_model,
    facet,
    group,
    expression,
    font_table,
    font,
    note,
    note_text,
    layer_category,
    // Curves, surfaces and sheets.
    arc,
    conic,
    spline,
    bsurf,
    plane,
    sheet,
    // Solids, the face and edge objects of bodies, and body densities.
    solid,
    face,
    edge,
    density,
    // Assemblies, model views and the reading data of objects and features.
    component,
    explosion,
    promotion,
    modelview,
    layout,
    view_dependent,
    feature_parent,
    feature_model,
    // Datum planes, trace lines and PMI objects without data.
    dplane,
    traceline,
    pmi_object,
    // Drawings and the display settings of views.
    drawing,
    view_display,
    drawing_sheet,
    member_view,
    section_view,
    // Reference sets.
    refset,
    // What part occurrences hold of their own, by instance path.
    occurrence,
    occurrence_attribute,
    // What object occurrences hold of their own, by instance path and prototype handle.
    object_occurrence,
    object_occurrence_view,
    group_occurrence,
    // Drawing patterns.
    pattern,
    // Arrangements of an assembly part.
    arrangement,
    // Cameras, lightweight sections and views kept in step.
    camera,
    lwsection,
    view_sync,
    sxline,
    sxsegment,
    kanji_object,
    // Erasures from views and view-dependent edits.
    view_erased,
    view_edit,
    // Sketches, their constraints and dimensions, and the moved order of features.
    sketch,
    sketch_constraint,
    sketch_dimension,
    sketch_subtype,
    feature_order,
    // The drafting preferences a sketch dimension was made with.
    object_preferences,
    // What a sweep along a path was made from.
    sweep_path,
    // What blends, face blends and chamfers answer a history reader; smart containers.
    form_data,
    blend_edge,
    blend_point,
    smart_container,
    // What scales and instance sets as data answer a history reader.
    transform_data,
    // What hollows and subdivided faces answer a history reader beyond their creators' data.
    hollow_data,
    hollow_offset,
    subdiv_data,
    // What a placed feature as data answers a history reader.
    placed_parms,
    // Direction objects, sections with their rules and output objects, and what an extrude
    // feature as data answers a history reader.
    direction,
    section,
    section_rule,
    section_input,
    section_output,
    extrude_data,
    // What an SWP104 sweep as data answers a history reader.
    sweep_data,
    // Drafting objects made from loose pieces, their texts, a dimension's inspection display.
    assorted_parts,
    assorted_string,
    dim_inspection,
    // Associative dimensions and ordinates: the object, its association records, appended texts
    // (made with it, set on it since), an ordinate origin's flags, a margin, an ordinate dimension's margin.
    dimension,
    dim_object,
    dim_text,
    dim_appended,
    ordinate_origin,
    ordinate_margin,
    ordinate_dim,
    // GD&T: tolerance features, their size tolerance and directed dimension, FCFs with their
    // frames and appended lines, datum targets, smart scalars and points, display instances,
    // what an instance or FCF draws.
    gdt_feature,
    gdt_size,
    gdt_directed,
    gdt_fcf,
    gdt_frame,
    gdt_text,
    gdt_target,
    smart_scalar,
    smart_point,
    gdt_instance,
    gdt_drawn,
    // What notes were made with beyond their texts: their plane, a Kanji note's codes and values.
    note_plane,
    kanji_note,
    // Labels and GD&T symbols.
    label,
    gdt_symbol,
    // Crosshatches on their boundary curves.
    crosshatch,
    // The views a part occurrence is hidden in; boolean user attributes of objects.
    occurrence_hidden,
    boolean_attribute,
    // A lightweight section's clip, cutting plane symbol and listing label.
    lwsection_symbol,
    // A lightweight section's kind, cap and box planes.
    lwsection_shape,
    // Explosions: the model views showing one, the part occurrences one moves.
    explosion_view,
    explosion_position,
    // ID symbols; user-defined symbols with their symbol font entries.
    id_symbol,
    ud_symbol,
    ud_symbol_entry,
    // Smart model instances: the instance, its lines, its product definition with its titled
    // texts, product attributes, their values and value data, and their strings.
    smart_instance,
    smart_line,
    product_definition,
    pd_text,
    pd_attribute,
    pd_value,
    pd_value_data,
    pd_string,
    // PMIs and annotations' associative origins (qprt_pmi_records.cpp).
    pmi,
    assoc_origin,
    pmi_occurrence,
    // Drafting objects' associativity entries and smart points' parents
    // (qprt_pmi_records.cpp).
    association,
    point_parents,
    // Annotations' builder bags with their leaders, the views annotations are shown in, and
    // labels' leaders as set (qprt_pmi_records.cpp).
    builder_bag,
    bag_leader,
    bag_note,
    bag_affix,
    bag_finish,
    annotation_views,
    annotation_pick_points,
    label_leaders,
    label_leader,
    // Labels' and GD&T symbols' leader symbols as set, labels' weld marks (qprt_pmi_records.cpp).
    leader_symbol,
    weld_symbol,
    // Dimensions' texts and frames as set (qprt_pmi_records.cpp).
    dimension_texts,
    dimension_text,
    // PMI dimensions' class interface data with their callouts' parameters, hole packages
    // (qprt_pmi_records.cpp).
    pmi_dimension,
    callout_parameter,
    hole_package,
    // The part's next PMI number, annotations' class refinements, PMI regions' kinds and
    // surface finish symbols' data (qprt_pmi_records.cpp).
    pmi_numbering,
    instance_class,
    pmi_region,
    surface_finish,
    // PMI regions' curves, associated objects, plane and origin point (qprt_pmi_records.cpp).
    region_data,
    // PMI centre lines' ends and colour (qprt_pmi_records.cpp).
    centerline_3d,
    // Tabular notes: the note, its sections, rows, columns, cells and merges
    // (qprt_pmi_records.cpp).
    tabular_note,
    tabular_section,
    tabular_row,
    tabular_column,
    tabular_cell,
    tabular_merge
};

struct Record_Kind {
    Kind kind;
    const char* word;
    std::vector<Field> fields;
};

const std::vector<Record_Kind>& record_kinds();
const Record_Kind& record_kind(Kind kind);

// One field's value as read or to be written; which member holds it follows the field type.
struct Value {
    long long integer = 0;           // integer, reference
    std::vector<long long> integers; // integers
    std::vector<double> reals;       // real (one), reals
    std::string text;                // text; value: the raw lexeme (a quoted text keeps its quotes)
};

struct Record {
    const Record_Kind* kind = nullptr;
    int line = 0;
    std::vector<Value> values; // in the order of the kind's fields
};

// The record as one line, without its line end.
std::string format_record(const Record& record);
// Appends the record of the kind with the values, and its line end, to the text.
void add_record(std::string* out, Kind kind, std::vector<Value> values);
// An integer value of a record.
Value integer(long long v);
// Parses one line; false with *error naming what is wrong (the caller adds the line number).
bool parse_record(const std::string& line, Record* record, std::string* error);

std::string format_real(double value);
std::string quote(const std::string& text);
// "@id", as a reference to an object is written.
std::string reference_text(long long id);
// A quoted lexeme's text; false when it is not one whole quoted text.
bool unquote(const std::string& lexeme, std::string* text);
bool parse_int(const std::string& lexeme, long long* value);
bool parse_real(const std::string& lexeme, double* value);

constexpr int format_version = 1;

} // namespace nx::qprt
