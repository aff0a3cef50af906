#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

// The chapter panel: per chapter a lock, or a progress bar that climbs to the share of its
// episodes already open; stores the chapter the player picks and warns, for a moment,
// when the second chapter is tried while it is locked. Its entry runs every time the
// panel is shown.
class ChapterSelectionController : public engine::Behaviour {
public:
    static constexpr float kWarningSeconds = 1.4f;

    // Indexed by chapter.
    std::vector<std::int32_t> ChapterTotalEpisodes;
    std::vector<engine::Ref<engine::Image>> ChapterImageProgress;
    std::vector<engine::Ref<engine::Text>> ChapterTextProgress;  // the label's parent is its frame
    std::vector<engine::Ref<engine::Button>> ChaptersBtn;
    std::vector<engine::Ref<engine::SceneObject>> Locks;
    engine::Ref<engine::SceneObject> Upper_Bar;
    engine::Ref<engine::SceneObject> Mode_2_Warning_Panel;

    void ChapterBtnAction(int index);
    void Enable_Mode_2_Warning_Panel();

    // "05%", "40%", "100%": the percentage truncated, at least two digits.
    static std::string PercentText(float fraction);

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    engine::Routine ChapterProgress(int index);
    engine::Routine WarningRoutine();
    void ShowProgress(int index, float fraction);
    float TargetFraction(int index) const;
    bool IsOpen(int index) const;
    void Lock(int index);
};

}  // namespace game
