// Surface check points of the faces the solids reader reads: facets picked
// evenly over the face, each facet's centroid put onto the face's surface and
// stored with the face as a FACET_POINT attribute (x, y, z, u, v), and
// written to the surface check file when one is named.
#pragma once

struct GCO_Block;
struct OGL_Fsurf;

// The face's facets and their check points. The result of the last surface
// projection (0 on success), or 0 when the face got no facets. The context
// is carried through and not used.
int check_face_surface(void* context, GCO_Block* block, int face_id);

// One check point per facet picked (every facet, or at most KWL_MAX_FACETS
// spread evenly). The result of the last projection; -1 when the working
// memory cannot be had. A facet whose corners are not points of the record
// is passed over, and so is a point whose projection fails.
int store_surface_check_points(void* context, GCO_Block* block, int face_id,
                               const OGL_Fsurf* fsurf);

// The facet of check point j when n of the record's F facets are taken,
// spread evenly: j x F / n in 64 bits.
long long picked_facet(long long j, long long F, long long n);

// Closes the surface check file after a model read (declared for the driver
// in solid_phases.h).
void close_surface_check_file();
