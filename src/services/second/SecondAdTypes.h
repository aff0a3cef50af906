#pragma once

#include <string>
#include <string_view>

namespace services {

// How a view of the second network ended. Only COMPLETED earns a reward.
enum class ShowCompletionState { COMPLETED, SKIPPED, UNKNOWN };

enum class InitializationError { INTERNAL_ERROR, INVALID_ARGUMENT };
enum class LoadError { INITIALIZE_FAILED, INVALID_ARGUMENT, NO_FILL, NO_CONNECTION };
enum class ShowError { NOT_INITIALIZED, NOT_READY, INVALID_ARGUMENT, ALREADY_SHOWING };

// Where the second network's banner sits.
enum class BannerPosition { TOP_LEFT, TOP_CENTER, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_CENTER, BOTTOM_RIGHT, CENTER };

std::string_view ToString(ShowCompletionState state);
std::string_view ToString(InitializationError error);
std::string_view ToString(LoadError error);
std::string_view ToString(ShowError error);
std::string_view ToString(BannerPosition position);

}  // namespace services
