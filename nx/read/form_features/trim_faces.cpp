// The face data trace of the trim body reader.
#include "nx/read/form_features/trim_faces.h"

#include "nx/read/features/suppression_queries.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_reading.h"

int trace_trim_face_data(tag_t face, const char* lead, int* norm_dir)
{
    int type = 0, flag = 0;
    double point[3] = {}, dir[3] = {}, box[6] = {}, radius = 0.0, rad_data = 0.0;
    const int status = report_uf_failure(
        "calling UF_MODL_ask_face_data",
        UF_MODL_ask_face_data(face, &type, point, dir, box, &radius, &rad_data, &flag));
    // Leaving before the flag is written matters to callers that loop over faces:
    // decide_split_side passes the same variable each time, so after a failed face it still holds
    // the flag of the last face that could be read.
    if (status != 0) return status;
    if (norm_dir != nullptr) *norm_dir = flag;
    FEAT_TRACE("%s Face type : %d norm_dir : %d radius : %g rad_data %g\n", lead, type, flag,
               radius, rad_data);
    // box holds the minimum corner in entries 0 to 2 and the maximum in 3 to 5.
    FEAT_TRACE("%s Face box minimum : %f : %f : %f\n", lead, box[0], box[1], box[2]);
    FEAT_TRACE("%s Face box maximum : %f : %f : %f\n", lead, box[3], box[4], box[5]);
    FEAT_TRACE("%s Point     : %f : %f : %f \n", lead, point[0], point[1], point[2]);
    FEAT_TRACE("%s Direction : %f : %f : %f \n", lead, dir[0], dir[1], dir[2]);
    return status;
}
