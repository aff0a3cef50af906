/*
 * Draws one index into the clip list as its object begins and leaves the sound setting to
 * PlayEffect.
 */
#include "kit/audio/RandomStartAudio.h"

#include "engine/scene/ComponentRegistration.h"
#include "engine/util/Random.h"
#include "kit/KitAudio.h"

namespace kit {

void RandomStartAudio::OnBegin() {
    // An empty list has no valid index to draw.
    if (clips.empty()) return;
    PlayEffect(*this, clips[static_cast<std::size_t>(random().Range(0, static_cast<int>(clips.size())))]);
}

}  // namespace kit

SC_REGISTER_COMPONENT(kit::RandomStartAudio, "RandomStartAudio") { SC_FIELD(clips); }
