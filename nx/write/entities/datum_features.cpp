// The datum axis and datum coordinate system features of wireframe.h, built through the class
// interface. No exception leaves them.
#include <cmath>

#include "nx/write/entities/entity_common.h"
#include "nx/write/entities/wireframe.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

// The update option of the direction between the axis's two points.
constexpr int DIRECTION_UPDATE_OPTION = 1;
constexpr double CSYS_DISPLAY_SCALE = 1.0;

// A part is needed before a builder can be asked for, so having no display part is thrown as an
// NXException; both creators call this inside their try and report it like a failed NX call.
NXOpen::Part* display_part()
{
    NXOpen::Part* part = NXOpen::Session::GetSession()->Parts()->Display();
    if (part == nullptr) throw NXOpen::NXException::Create(NX_status_no_work_part);
    return part;
}

// Turns a null builder into an exception, so the lines after it can use the pointer without a test
// of their own.
template <typename B>
B* made(B* builder)
{
    if (builder == nullptr) throw NXOpen::NXException::Create(NX_status_bad_value);
    return builder;
}

// Ends the builder however the build went.
template <typename B>
struct Builder_End {
    B* builder = nullptr;
    // The holder is declared inside the creators' try block, so this runs on the normal way out
    // and also while an exception unwinds, before the catch handler reports it. When made()
    // throws, the pointer has not been assigned yet and is still null, hence the test.
    ~Builder_End()
    {
        if (builder != nullptr) builder->Destroy();
    }
};

// The object the feature made (the axis or the coordinate system), which carries the entity's
// layer, colour and name; the feature itself when NX gives none.
tag_t made_object(tag_t feature)
{
    int count = 0;
    tag_t* objects = nullptr;
    tag_t made = feature;
    // The call has to succeed and give at least one object before objects[0] is read; otherwise
    // the feature's own tag stands.
    if (UF_MODL_ask_feat_object(feature, &count, &objects) == 0 && count > 0 && objects != nullptr)
        made = objects[0];
    UF_free(objects);
    return made;
}

NXOpen::Point3d point_of(const double p[3])
{
    return NXOpen::Point3d{p[0], p[1], p[2]};
}

} // namespace

int create_datum_axis(const double start[3], const double end[3], tag_t* tag)
{
    if (entity_routine_trace()) print_info_message("DEBG : Begin create_datum_axis\n");
    try {
        NXOpen::Part* part = display_part();
        Builder_End<NXOpen::Features::DatumAxisBuilder> b;
        b.builder = made(part->Features()->CreateDatumAxisBuilder(nullptr));
        b.builder->SetType(NX_DATUM_AXIS_POINT_AND_VECTOR);
        NXOpen::Point* from = part->Points()->CreatePoint(point_of(start));
        NXOpen::Point* to = part->Points()->CreatePoint(point_of(end));
        NXOpen::Direction* direction =
            part->Directions()->CreateDirection(from, to, DIRECTION_UPDATE_OPTION);
        b.builder->SetPoint(from);
        b.builder->SetVector(direction);
        b.builder->SetResizedEndDistance(distance3(start, end));
        NXOpen::NXObject* axis = b.builder->Commit();
        // *tag is written here and nowhere else in the function. The result is 0 on each path, a
        // caught exception included, so a caller learns whether an axis exists from a tag it
        // cleared beforehand.
        if (axis != nullptr) *tag = made_object(axis->Tag());
    } catch (const NXOpen::NXException& e) {
        report_nx_exception("create_datum_axis", e.Message().c_str(), e.ErrorCode());
    } catch (...) {
        report_unknown_exception("creating DatumAxis ");
    }
    if (entity_routine_trace()) print_info_message("DEBG : End create_datum_axis [0]\n");
    return 0;
}

int create_csys(const double origin[3], const Mat3& axes, tag_t* tag)
{
    try {
        NXOpen::Part* part = display_part();
        Builder_End<NXOpen::Features::DatumCsysBuilder> b;
        b.builder = made(part->Features()->CreateDatumCsysBuilder(nullptr));
        NXOpen::Matrix3x3 m;
        // Each NX axis takes a column of axes, not a row. A frame turned a quarter about z has the
        // columns (0,1,0), (-1,0,0) and (0,0,1): m[1][0] = 1 becomes Xy and m[0][1] = -1 becomes
        // Yx. Copying row by row would give the inverse rotation.
        m.Xx = axes.m[0][0];
        m.Xy = axes.m[1][0];
        m.Xz = axes.m[2][0];
        m.Yx = axes.m[0][1];
        m.Yy = axes.m[1][1];
        m.Yz = axes.m[2][1];
        m.Zx = axes.m[0][2];
        m.Zy = axes.m[1][2];
        m.Zz = axes.m[2][2];
        NXOpen::CoordinateSystem* csys =
            part->CoordinateSystems()->CreateCoordinateSystem(point_of(origin), m, false);
        b.builder->SetCsys(csys);
        b.builder->SetDisplayScaleFactor(CSYS_DISPLAY_SCALE);
        NXOpen::NXObject* feature = b.builder->Commit();
        // A commit without a feature is thrown into the handler below, so it is logged and
        // answered with 1, and *tag is left as it was.
        if (feature == nullptr) throw NXOpen::NXException::Create(NX_status_bad_value);
        *tag = made_object(feature->Tag());
        return 0;
    } catch (const NXOpen::NXException& e) {
        print_error_message("WARN : Unable to create csys: '%s'\n", e.Message().c_str());
        return 1;
    } catch (...) {
        print_error_message("ERROR : Unknown Exception thrown create_csys.\n");
        return 1;
    }
}
