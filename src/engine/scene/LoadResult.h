#pragma once

#include <memory>
#include <optional>

#include "engine/content/LoadError.h"

namespace engine {

// A checked content file, or the one error that refused it.
template <typename T>
struct LoadResult {
    std::shared_ptr<const T> value;
    std::optional<LoadError> error;

    static LoadResult Fail(LoadError e) { return {nullptr, std::move(e)}; }
    explicit operator bool() const { return value != nullptr; }
};

}  // namespace engine
