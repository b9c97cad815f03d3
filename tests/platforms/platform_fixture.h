#pragma once
// The level of tests/level with helpers for the platform kinds: templates placed where a test wants
// them (standing still unless asked), the heroine floating free of the floor so that only the object
// under test acts on her, and runs up to a moment of game time.
#include <string>

#include "character/PlatformerCharacter2D.h"
#include "engine/core/engine.h"
#include "engine/physics/rigidbody2d.h"
#include "level/LevelManager.h"
#include "level/MovableObject.h"
#include "level/level_scene.h"
#include "support/game_fixture.h"

namespace testsupport {

class PlatformFixture : public GameFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(Load(LevelScene(extraObjects)));
        lm = nilo::LevelManager::singleton;
        nilo = Find("Nilo");
        character = nilo->GetComponent<nilo::PlatformerCharacter2D>();
        body = nilo->GetComponent<engine::Rigidbody2D>();
    }

    // A copy of a template at a world position; it does not scroll unless asked.
    engine::SceneObject* Place(const std::string& templateName, engine::Vec3 position, bool scroll = false) {
        engine::SceneObject* o = engine->InstantiateTemplate(templateName);
        EXPECT_TRUE(o) << templateName;
        if (!o) return nullptr;
        o->GetTransform().SetPosition(position);
        for (auto* m : o->GetComponentsInChildren<nilo::MovableObject>(true)) m->isMoving = scroll;
        return o;
    }
    // Nilo without gravity, high above the floor, at rest.
    void Float(engine::Vec2 at, engine::Vec2 velocity = {}) {
        body->SetGravityScale(0);
        character->startgravityScale = 0;
        MoveNilo(at);
        body->SetVelocity(velocity);
    }
    void MoveNilo(engine::Vec2 at) { nilo->GetTransform().SetPosition({at.x, at.y, 0}); }
    engine::Vec3 NiloAt() const { return nilo->GetTransform().Position(); }
    double Now() const { return engine->GetClock().time; }
    void RunUntil(double gameSeconds) {
        while (Now() < gameSeconds - 1e-9) Frames(1);
    }
    // Frames until the condition holds; false if it did not within the limit.
    template <class F>
    bool FramesUntil(F condition, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            Frames(1);
        }
        return condition();
    }

    std::string extraObjects;
    nilo::LevelManager* lm = nullptr;
    engine::SceneObject* nilo = nullptr;
    nilo::PlatformerCharacter2D* character = nullptr;
    engine::Rigidbody2D* body = nullptr;
};

}  // namespace testsupport
