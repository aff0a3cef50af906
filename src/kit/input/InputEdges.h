#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kit {

// Named keys or buttons as down and up events report them: which are held now, and which
// went down since the presses were last cleared. The events come between frames and the
// reads once a frame, so a press that goes down and up within one frame still counts,
// once; a key held down counts as pressed only on its way down.
class InputEdges {
public:
    void Down(std::string_view name);
    void Up(std::string_view name);
    // Everything let go and forgotten (the window lost the keyboard).
    void ReleaseAll();
    // Forgets the presses once they were read.
    void ClearPresses() { pressed_.clear(); }

    bool Held(std::string_view name) const { return Contains(held_, name); }
    // Went down since the presses were last cleared.
    bool Pressed(std::string_view name) const { return Contains(pressed_, name); }
    // Held, or pressed and let go again since the last read: what a held action (fire,
    // walk, cover) acts on for one read at least.
    bool Active(std::string_view name) const { return Held(name) || Pressed(name); }

    const std::vector<std::string>& held() const { return held_; }
    const std::vector<std::string>& pressed() const { return pressed_; }

private:
    static bool Contains(const std::vector<std::string>& names, std::string_view name);

    // A handful of names at a time: lists beat hash sets here.
    std::vector<std::string> held_;
    std::vector<std::string> pressed_;
};

}  // namespace kit
