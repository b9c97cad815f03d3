// What the autoplayer makes of the screen, checked against the game's own state while it plays a real
// level (Level 6, the boosts: blocked offers, thorns, the placement outlines): where she is and
// whether she stands, how fast the world comes, the strip's offers with their rows and colours, and
// no ground that is only an outline or lies off the screen.
#include "devtools/LevelSight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/host/GameHost.h"
#include "support/hosted_game.h"
#include "character/PlatformerCharacter2D.h"
#include "devtools/Autoplayer.h"
#include "devtools/ScreenPicture.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "common/GlobalParams.h"
#include "level/LevelManager.h"
#include "placement/Platform.h"
#include "placement/PlacementPreview.h"
#include "support/temp_dir.h"

using namespace nilo;

namespace {

float Right(const engine::Rect& r) { return r.x + r.w; }

TEST(LevelSight, AgreesWithTheGameAboutHerTheWorldAndTheStripWhileALevelIsPlayed) {
    testsupport::HostedGame game;
    engine::Engine& engine = game.Engine();
    InstallAutoplayer(engine);
    ASSERT_TRUE(game.Open("Level 6"));

    ScreenPicture picture;
    SightReader reader;
    int frames = 0, placedSeen = 0, groundedAgrees = 0, standing = 0, speedAgrees = 0, offersRead = 0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        engine.RunFrame(1.0 / 60);
        picture.Take(engine);
        LevelSight sight;
        if (!reader.Read(picture, sight)) continue;
        const auto* her = engine.FindComponent<PlatformerCharacter2D>(true);
        const LevelManager* level = LevelManager::Find(engine);
        ASSERT_TRUE(her && level);
        if (!her->Object().ActiveInHierarchy() || engine.GetClock().time < 1) continue;
        ++frames;

        // Her place, from her drawing alone.
        EXPECT_NEAR(sight.heroine.x, her->GetTransform().Position().x, 0.2f) << "at " << engine.GetClock().time;
        EXPECT_NEAR(sight.heroine.y, her->GetTransform().Position().y, 0.2f) << "at " << engine.GetClock().time;
        if (her->m_Grounded() && std::fabs(her->Velocity().y) < 0.01f) {
            ++standing;
            groundedAgrees += sight.grounded;
        }
        speedAgrees += std::fabs(sight.worldSpeed - level->LevelSpeed()) < 0.15f;

        // Ground only where the screen shows it, and never a faint outline of a platform to come.
        const engine::Rect seen = picture.LevelSeen();
        for (const LevelSight::Piece& p : sight.ground) {
            EXPECT_TRUE(p.box.x < Right(seen) && Right(p.box) > seen.x) << "ground off the screen at " << p.box.x;
            if (const auto* preview = engine.FindComponent<PlacementPreview>()) {
                for (const PlacementPreview::Ghost& ghost : preview->Ghosts()) {
                    EXPECT_NE(p.identity, ghost.plate ? &ghost.plate->Object() : nullptr) << "an outline read as ground";
                }
            }
        }
        // A flake is seen once part of it is on the screen.
        for (const engine::Vec2& f : sight.flakes) EXPECT_LE(f.x, Right(seen) + 0.5f);

        // Every offer resting in the strip, with its row and whether it takes a tap.
        const engine::Camera* strip = engine::Camera::FindByName(GlobalParams::CAMERA_PLATFORM_NAME);
        if (!strip) continue;
        const engine::Rect stripSeen = strip->VisibleWorldRect();
        int resting = 0;
        for (const Platform* p : engine.FindComponents<Platform>()) {
            const engine::Vec3 c = p->GetPlatformCenter();
            if (p->isMoving || c.x < stripSeen.x || c.x > Right(stripSeen) || c.y < stripSeen.y || c.y > stripSeen.y + stripSeen.h)
                continue;
            ++resting;
            bool found = false;
            for (const LevelSight::Offer& o : sight.offers)
                if (o.identity == &p->backgrSprite->Object()) {
                    found = true;
                    EXPECT_EQ(o.height, p->height) << "at " << engine.GetClock().time;
                    EXPECT_EQ(o.selectable, p->IsSelectable()) << "at " << engine.GetClock().time;
                }
            EXPECT_TRUE(found) << "an offer of height " << p->height << " not seen";
        }
        offersRead += resting > 0 && resting == static_cast<int>(sight.offers.size());
        placedSeen += !sight.ground.empty();
    }
    ASSERT_GT(frames, 600);
    EXPECT_EQ(placedSeen, frames);
    EXPECT_GT(groundedAgrees, standing * 95 / 100) << "of " << standing << " frames standing";
    EXPECT_GT(speedAgrees, frames * 9 / 10);
    EXPECT_GT(offersRead, frames * 9 / 10);
}

}  // namespace
