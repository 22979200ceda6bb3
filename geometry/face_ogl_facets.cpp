/*
 * Answers -1 without reading an argument, so null pointers pass too.
 */
#include "geometry/face_ogl_facets.h"

int create_face_ogl_facets(GCO_Block*, int, OGL_Fsurf*)
{
    return -1;
}
