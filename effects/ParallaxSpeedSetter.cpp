/*
 * Copies the level speed, times `speedCoef`, into a `Parallax`, and holds a subscription to later
 * changes only while enabled.
 */
#include "effects/ParallaxSpeedSetter.h"

#include "effects/Parallax.h"
#include "engine/core/reflection.h"
#include "level/LevelManager.h"

namespace nilo {

NILO_COMPONENT(ParallaxSpeedSetter) {
    type.Field("parallax", &ParallaxSpeedSetter::parallax).Field("speedCoef", &ParallaxSpeedSetter::speedCoef);
}

void ParallaxSpeedSetter::OnLevelSpeedChanged(float speed) {
    if (Parallax* p = parallax.Get()) p->speed = speedCoef * speed;
}

void ParallaxSpeedSetter::Listen() {
    LevelManager* level = LevelManager::Find(GetEngine());
    // Guards against subscribing twice, as first activation and enabling both lead here.
    if (!level || speedChanged_) return;
    // Applied by hand before subscribing, so the backdrop matches the level without waiting for a
    // change.
    OnLevelSpeedChanged(level->LevelSpeed());
    speedChanged_ = level->OnLevelSpeedChanged.Subscribe(this, &ParallaxSpeedSetter::OnLevelSpeedChanged);
}

void ParallaxSpeedSetter::OnFirstActive() {
    if (!parallax) parallax = GetComponent<Parallax>();
    // From here on enabling may listen too, as `parallax` has had its fallback.
    started_ = true;
    Listen();
}

// Re-enabled later, it catches up with a speed change it missed while it was off.
void ParallaxSpeedSetter::OnEnabled() {
    if (started_) Listen();
}

void ParallaxSpeedSetter::OnDisabled() { speedChanged_.Reset(); }

}  // namespace nilo
