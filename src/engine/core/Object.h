#pragma once

#include <memory>

namespace engine {

// Shared by an object and every handle to it; cleared when the object is freed so that
// a handle kept past the object's life tests false instead of dangling.
struct LifeToken {
    bool alive = true;
};

// Base of everything a Ref<T> can point at: game objects and components.
class Object {
public:
    Object() : token_(std::make_shared<LifeToken>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { token_->alive = false; }

    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

private:
    std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
