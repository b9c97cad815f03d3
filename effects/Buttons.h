#pragma once
// A delayed effect on a tapped object: 0.4 s of game time after the press, a copy of the effect
// template appears at `effectPos`.
#include <string>

#include "engine/core/component.h"
#include "engine/core/vec.h"
#include "engine/input/tap_handler.h"

namespace nilo {

class Buttons : public engine::Component, public engine::ITapHandler {
public:
    std::string effectToPlay;  // object template name
    engine::Vec3 effectPos;
    float effectAngle = 0;  // degrees; our transforms turn in the picture plane only

    static constexpr float kEffectDelay = 0.4f;

    void OnPointerDown(const engine::PointerEventData&) override;
};

}  // namespace nilo
