/*
 * Turns a list of NX tags into curves and joins them into one composite curve feature in the work
 * part. The work part is looked up first, then the tags are filtered to usable curves, and the
 * builder runs only when at least two remain. An NXException is caught at the stage that raised it
 * and becomes a message and a count, so one refused tag does not stop the others from being tried.
 */
#include "nx/write/groups/composite_curve.h"

#include <vector>

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

constexpr int LINE_SUBTYPE = 0;

// Whether the object's type and subtype make it one of the curve classes taken.
bool is_taken_curve(int type, int subtype)
{
    switch (type) {
    // A line passes only with one of these two subtypes, whereas a circle passes whatever its
    // subtype.
    case UF_line_type: return subtype == LINE_SUBTYPE || subtype == UF_infinite_line_subtype;
    case UF_circle_type: return true;
    case UF_conic_type:
        return subtype == UF_conic_ellipse_subtype || subtype == UF_conic_hyperbola_subtype ||
               subtype == UF_conic_parabola_subtype;
    default: return false;
    }
}

// The curves among the tags; *failures counts the fetches NX refused.
std::vector<NXOpen::Curve*> fetch_curves(const tag_t* tags, int count, int* failures)
{
    std::vector<NXOpen::Curve*> curves;
    for (int i = 0; i < count; ++i) {
        // A null tag is passed over without adding to the failures.
        if (tags[i] == NULL_TAG) continue;
        try {
            NXOpen::TaggedObject* object = NXOpen::NXObjectManager::Get(tags[i]);
            int type = 0, subtype = 0;
            // The null test comes first, so the type is asked only for an object that was found. A
            // non-zero status here drops the tag silently; only an exception raises the failure
            // count.
            if (object == nullptr || UF_OBJ_ask_type_and_subtype(tags[i], &type, &subtype) != 0 ||
                !is_taken_curve(type, subtype))
                continue;
            if (auto* curve = dynamic_cast<NXOpen::Curve*>(object)) curves.push_back(curve);
        } catch (const NXOpen::NXException& e) {
            print_error_message("Failed to get NXOpen object for tag %d - exception:\n\t%s",
                                static_cast<int>(tags[i]), e.Message().c_str());
            ++*failures;
        }
    }
    return curves;
}

// The builder's steps on the work part; false when NX threw.
bool build_composite(NXOpen::Part* work, const std::vector<NXOpen::Curve*>& curves)
{
    // Declared outside the try so that the handler can reach it; still null there when the
    // creation itself threw.
    NXOpen::Features::CompositeCurveBuilder* builder = nullptr;
    try {
        builder = work->Features()->CreateCompositeCurveBuilder(nullptr);
        builder->CurveFitData()->SetTolerance(NX_COMPOSITE_FIT_TOLERANCE);
        builder->CurveFitData()->SetAngleTolerance(NX_COMPOSITE_FIT_ANGLE_TOLERANCE);
        builder->SetAllowSelfIntersection(true);
        builder->SetParentPart(NX_COMPOSITE_PARENT_PART);
        builder->SetAssociative(true);
        builder->Section()->AllowSelfIntersection(true);
        builder->Section()->AllowDegenerateCurves(false);
        NXOpen::CurveDumbRule* rule = work->ScRuleFactory()->CreateRuleBaseCurveDumb(curves);
        const std::vector<NXOpen::SelectionIntentRule*> rules = {rule};
        builder->Section()->AddToSection(rules, nullptr, nullptr, nullptr, NXOpen::Point3d{},
                                         NX_COMPOSITE_SECTION_MODE, false);
        builder->Commit();
        builder->Destroy();
        return true;
    } catch (const NXOpen::NXException& e) {
        print_error_message("Exception in creation of composite curve:\n%s", e.Message().c_str());
        if (builder != nullptr) builder->Destroy();
        return false;
    }
}

} // namespace

int create_composite_curve_ug(const tag_t* tags, int count)
{
    if (tags == nullptr || count <= 0) return 0;
    NXOpen::Part* work = nullptr;
    try {
        work = NXOpen::Session::GetSession()->Parts()->Work();
    } catch (const NXOpen::NXException& e) {
        print_error_message("Exception in creation of composite curve:\n%s", e.Message().c_str());
        return 1;
    }
    print_info_message("Retrieving NX curves for composite curve - %d curve tags given\n", count);
    int failures = 0;
    const std::vector<NXOpen::Curve*> curves = fetch_curves(tags, count, &failures);
    print_info_message("%d curve(s) found\n", static_cast<int>(curves.size()));
    // With three tags, one throwing and one a spline, a single curve is left: nothing is built and
    // the result is 1, for the throw alone.
    if (curves.size() < 2) {
        print_info_message("Insufficient curves - composite not created\n");
        return failures;
    }
    // Tested after the curve count, so too few curves without a work part is not reported as an
    // error.
    if (work == nullptr) {
        print_error_message("Exception in creation of composite curve:\n%s", "no work part");
        return failures > 0 ? failures : 1;
    }
    print_info_message("Creating composite curve");
    // A failed build adds nothing to earlier fetch failures: with two of them the result stays 2,
    // and the message tells the build failed.
    if (!build_composite(work, curves) && failures == 0) return 1;
    return failures;
}
