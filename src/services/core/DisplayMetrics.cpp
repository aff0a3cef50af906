/*
 * Converts pixels to density units, rounded to nearest: 1080 pixels at 420 dpi give 411.
 */
#include "services/core/DisplayMetrics.h"

#include <cmath>

namespace services {

int DisplayInfo::widthUnits() const { return static_cast<int>(std::lround(widthPixels / density())); }
int DisplayInfo::heightUnits() const { return static_cast<int>(std::lround(heightPixels / density())); }

}  // namespace services
