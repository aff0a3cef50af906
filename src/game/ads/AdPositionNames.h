#pragma once

#include "engine/scene/FieldTraits.h"
#include "services/core/AdTypes.h"

// Scene files name a banner's place by its name.
SC_ENUM_NAMES(services::AdPosition, {services::AdPosition::Top, "Top"}, {services::AdPosition::Bottom, "Bottom"},
              {services::AdPosition::TopLeft, "TopLeft"}, {services::AdPosition::TopRight, "TopRight"},
              {services::AdPosition::BottomLeft, "BottomLeft"}, {services::AdPosition::BottomRight, "BottomRight"},
              {services::AdPosition::Center, "Center"});
