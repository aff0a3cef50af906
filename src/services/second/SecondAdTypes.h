#pragma once

#include <string>
#include <string_view>

namespace services {

// How a view of the second network ended. Only completed earns a reward.
enum class ShowResult { Completed, Skipped, Failed };

enum class StartError { Internal, BadArgument };
enum class PlacementLoadError { NotStarted, BadArgument, NoFill, Offline, Internal };
enum class PlacementShowError { NotStarted, NotReady, BadArgument, AlreadyShowing, Internal };

// Where the second network's banner sits.
enum class SecondBannerPlace { TopLeft, TopCentre, TopRight, BottomLeft, BottomCentre, BottomRight, Centre };

std::string_view ToString(ShowResult state);
std::string_view ToString(StartError error);
std::string_view ToString(PlacementLoadError error);
std::string_view ToString(PlacementShowError error);
std::string_view ToString(SecondBannerPlace position);

}  // namespace services
