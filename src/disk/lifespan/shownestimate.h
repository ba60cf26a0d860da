#pragma once

#include "disk/diskinfo.h"
#include "disk/lifespan/lifespanestimate.h"

#include <functional>

// The remaining-life estimate that the detail view and the reports show for a
// disk. A disk whose health could not be read (score below 0) gets none: nothing
// was read to estimate from, so it shows "Unknown" without months or risk rather
// than the rules' answer for a record of defaults. Every other disk gets what
// `estimate` gives (by default LifespanEstimator::estimate).
using LifespanEstimateSource = std::function<LifespanEstimate(const DiskInfo&)>;
LifespanEstimate shownLifespanEstimate(const DiskInfo& disk, const LifespanEstimateSource& estimate = {});
