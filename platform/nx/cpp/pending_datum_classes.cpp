// Datum planes, trace lines, expression groups and the modelling preferences: refused until they
// are built.
#include "platform/nx/nx_open.h"

namespace NXOpen {
namespace {
// Being [[noreturn]], this lets the methods below that have a result end without a return
// statement.
[[noreturn]] void refuse()
{
    throw NXException::Create(NX_status_not_found);
}
} // namespace
int DatumPlane::Color() const
{
    refuse();
}
int DatumPlane::Layer() const
{
    refuse();
}
bool DatumPlane::IsBlanked() const
{
    refuse();
}
Vector3d DatumPlane::Normal() const
{
    refuse();
}
Point3d DatumPlane::Origin() const
{
    refuse();
}
// Throws before writing, so the four points keep what the caller had in them.
void DatumPlane::GetCornerPoints(Point3d*, Point3d*, Point3d*, Point3d*) const
{
    refuse();
}
bool AutomaticTraceline::IsBlanked() const
{
    refuse();
}
NXObject* AutomaticTraceline::AskShape() const
{
    refuse();
}
std::string Expression::Equation() const
{
    refuse();
}
std::vector<Expression*> ExpressionGroup::GetExpressions() const
{
    refuse();
}
// Throws rather than giving an empty list, so callers cannot take the refusal for a part without
// expression groups.
std::vector<ExpressionGroup*> ExpressionGroupCollection::GetAllExpressionGroupsInPart()
{
    refuse();
}
void PreferencesModeling::SetUpdatePending(bool)
{
    refuse();
}
bool PreferencesModeling::UpdatePending() const
{
    refuse();
}
} // namespace NXOpen
