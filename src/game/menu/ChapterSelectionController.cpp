#include "game/menu/ChapterSelectionController.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/PanelParts.h"
#include "game/profile/PlayerProfile.h"

namespace game {

using panel_parts::At;

// The panel only reads how many chapters are open: the first chapter's last episode
// stores that the second one opened, and nothing here may take it back.
void ChapterSelectionController::OnActivate() {
    for (std::size_t i = 0; i < ChapterTextProgress.size(); ++i) ShowProgress(static_cast<int>(i), 0);
    StartRoutine(ChapterProgress(0));
    StartRoutine(ChapterProgress(1));
}

// The warning's routine ends with the panel; the top bar must not stay hidden with it.
void ChapterSelectionController::OnDeactivate() {
    // Without a warning on screen the upper bar is left as it is.
    if (!Mode_2_Warning_Panel || !Mode_2_Warning_Panel->active()) return;
    panel_parts::Show(Mode_2_Warning_Panel, false);
    panel_parts::Show(Upper_Bar, true);
}

void ChapterSelectionController::ChapterBtnAction(int index) { PlayerProfile(settings()).SetChapter(index); }

std::string ChapterSelectionController::PercentText(float fraction) {
    // Cutting rather than rounding keeps an unfinished chapter from reading as complete: 2 of 3
    // episodes gives 66%, and 0.999 gives 99%.
    const auto percent = static_cast<std::int64_t>(std::trunc(fraction * 100.0f));
    return fmt::format("{:02}%", percent);
}

void ChapterSelectionController::ShowProgress(int index, float fraction) {
    if (engine::Text* label = At(ChapterTextProgress, index)) label->text = PercentText(fraction);
    if (engine::Image* bar = At(ChapterImageProgress, index)) bar->SetFillAmount(fraction);
}

// The open share of a chapter's episodes: a fresh chapter shows 0 %, one whose last
// episode is completed (one more open than it has) 100 %.
float ChapterSelectionController::TargetFraction(int index) const {
    // A missing or non-positive count is logged and read as no progress, which also keeps the
    // division below from dividing by zero.
    if (!panel_parts::InRange(ChapterTotalEpisodes, index) || ChapterTotalEpisodes[static_cast<std::size_t>(index)] <= 0) {
        log().Error(object().path() + ": ChapterTotalEpisodes has no episode count for chapter " + std::to_string(index));
        return 0;
    }
    // With 10 episodes, 5 open gives 4 / 10 = 0.4 and 11 open gives 1. A stored 0 would give -0.1,
    // which the clamp raises to 0.
    const int open = PlayerProfile(settings()).LevelsUnlocked(index);
    const float fraction =
        static_cast<float>(open - 1) / static_cast<float>(ChapterTotalEpisodes[static_cast<std::size_t>(index)]);
    return std::clamp(fraction, 0.0f, 1.0f);
}

// The first chapter is always open, even where the stored count says less.
bool ChapterSelectionController::IsOpen(int index) const {
    return index == 0 || index < PlayerProfile(settings()).ChapterUnlocked();
}

void ChapterSelectionController::Lock(int index) {
    panel_parts::Show(At(Locks, index), true);
    if (engine::Button* button = At(ChaptersBtn, index)) button->interactable = false;
    // Hiding the parent takes the frame away together with the text.
    if (engine::Text* label = At(ChapterTextProgress, index); label && label->object().parent())
        label->object().parent()->Activate(false);
}

// The bar climbs one full bar per second of scaled time, then the button opens.
engine::Routine ChapterSelectionController::ChapterProgress(int index) {
    if (!IsOpen(index)) {
        Lock(index);
        co_return;
    }
    panel_parts::Show(At(Locks, index), false);
    const float target = TargetFraction(index);
    float running = 0;
    co_await engine::NextFrame();
    while (running <= target) {
        ShowProgress(index, running);
        running += time().delta();
        co_await engine::NextFrame();
    }
    ShowProgress(index, target);
    if (engine::Button* button = At(ChaptersBtn, index)) button->interactable = true;
}

void ChapterSelectionController::Enable_Mode_2_Warning_Panel() {
    panel_parts::Show(Mode_2_Warning_Panel, true);
    panel_parts::Show(Upper_Bar, false);
    StartRoutine(WarningRoutine());
}

engine::Routine ChapterSelectionController::WarningRoutine() {
    // Real time lets the warning end even while the time scale is 0.
    co_await engine::WaitRealSeconds(kWarningSeconds);
    panel_parts::Show(Mode_2_Warning_Panel, false);
    panel_parts::Show(Upper_Bar, true);
}

}  // namespace game

SC_REGISTER_COMPONENT(game::ChapterSelectionController, "ChapterSelectionController") {
    SC_FIELD(ChapterTotalEpisodes);
    SC_FIELD(ChapterImageProgress);
    SC_FIELD(ChapterTextProgress);
    SC_FIELD(ChaptersBtn);
    SC_FIELD(Locks);
    SC_FIELD(Upper_Bar);
    SC_FIELD(Mode_2_Warning_Panel);
    SC_METHOD(ChapterBtnAction);
    SC_METHOD(Enable_Mode_2_Warning_Panel);
}
