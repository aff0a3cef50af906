#pragma once

#include "engine/scene/FieldTraits.h"
#include "services/core/AdTypes.h"

// Scene files name a banner's place by its name.
SC_ENUM_NAMES(services::BannerPlace, {services::BannerPlace::Top, "Top"}, {services::BannerPlace::Bottom, "Bottom"},
              {services::BannerPlace::TopLeft, "TopLeft"}, {services::BannerPlace::TopRight, "TopRight"},
              {services::BannerPlace::BottomLeft, "BottomLeft"}, {services::BannerPlace::BottomRight, "BottomRight"},
              {services::BannerPlace::Centre, "Centre"});
