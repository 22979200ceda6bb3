// The class interface of PMI dimensions: their classes' values, their builders over the
// dimension's PMI data, the hole callout settings of their style, and hole packages as data.
#include "platform/nx/nx_open.h"

#include <memory>
#include <utility>

namespace NXOpen {

// A style copied takes the callout settings' data, not the objects handed out from them.
Annotations::StyleBuilder::StyleBuilder() = default;
Annotations::StyleBuilder::StyleBuilder(const StyleBuilder& other)
    : lettering_(other.lettering_), arrows_(other.arrows_), symbols_(other.symbols_),
      cell_(other.cell_), dimension_(other.dimension_)
{
    if (other.hole_callout_)
        hole_callout_ = std::make_unique<HoleCalloutSettingsBuilder>(other.hole_callout_->features_);
}
Annotations::StyleBuilder& Annotations::StyleBuilder::operator=(const StyleBuilder& other)
{
    if (this == &other) return *this;
    StyleBuilder copy(other);
    lettering_ = copy.lettering_;
    arrows_ = copy.arrows_;
    symbols_ = copy.symbols_;
    cell_ = copy.cell_;
    dimension_ = copy.dimension_;
    hole_callout_ = std::move(copy.hole_callout_);
    return *this;
}
Annotations::StyleBuilder::~StyleBuilder() = default;

Annotations::HoleCalloutSettingsBuilder::HoleCalloutSettingsBuilder(
    std::vector<Nx_Hole_Callout_Feature> features)
    : features_(std::move(features))
{}

} // namespace NXOpen
