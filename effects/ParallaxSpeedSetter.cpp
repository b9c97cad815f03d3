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
    LevelManager* level = LevelManager::singleton;
    if (!level || listening_) return;
    OnLevelSpeedChanged(level->LevelSpeed());
    level->OnLevelSpeedChanged.Add(this, &ParallaxSpeedSetter::OnLevelSpeedChanged);
    listening_ = true;
}

void ParallaxSpeedSetter::OnFirstActive() {
    if (!parallax) parallax = GetComponent<Parallax>();
    started_ = true;
    Listen();
}

// Re-enabled later, it catches up with a speed change it missed while it was off.
void ParallaxSpeedSetter::OnEnabled() {
    if (started_) Listen();
}

void ParallaxSpeedSetter::OnDisabled() {
    if (!listening_) return;
    listening_ = false;
    if (LevelManager* level = LevelManager::singleton)
        level->OnLevelSpeedChanged.Remove(this, &ParallaxSpeedSetter::OnLevelSpeedChanged);
}

}  // namespace nilo
