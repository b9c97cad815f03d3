// Every shipped level walked by the placement cursor: the path ending at each distance before
// every island of the level's own ground, and restarted at every lantern as a respawn does; each
// time the cursor, the outlines of the next platforms and the platform a tap lays must stay out
// of that ground. The world stands still meanwhile, so each case is one look of the real probe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "level/LevelManager.h"
#include "placement/PlacementPreview.h"
#include "placement/Platform.h"
#include "placement/PlatformPlacerUI.h"
#include "level/PlatformSet.h"
#include "progress/RespawnPoint.h"
#include "scenarios/fixed_ground.h"
#include "scenes/SceneManagerData.h"
#include "support/shipped_levels.h"
#include "support/hosted_game.h"

namespace {

using testsupport::GroundBox;

class PlacementWalk : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        ASSERT_TRUE(game_.Open(GetParam()));
        // Until the run is under way; then the world stands still for the walk.
        ASSERT_TRUE(game_.UntilLevelStart(120));
        lm_ = nilo::LevelManager::singleton;
        lm_->SetWorldIdleState(true);
        engine::Engine& engine = game_.Engine();
        cursor_ = engine.FindComponent<nilo::PlatformPlacerUI>();
        preview_ = engine.FindComponent<nilo::PlacementPreview>();
        ASSERT_TRUE(cursor_ && cursor_->platformSet && preview_);
        ground_ = testsupport::FixedGround(engine);
        for (const auto& [height, queue] : cursor_->platformSet->Entries())
            if (!queue.empty()) heights_.push_back(height);
        ASSERT_FALSE(heights_.empty());
    }

    engine::Engine& Engine() { return game_.Engine(); }
    nilo::PlatformSet& Pool() { return *cursor_->platformSet.Get(); }

    // One look of the probe at the cursor's new place: the physics step of the next two frames
    // (a frame is shorter than a step), with the game's clock running even where a hint or a
    // tutorial step holds it.
    void Look() {
        for (int i = 0; i < 2; ++i) {
            Engine().SetTimeScale(1);
            Engine().RunFrame(1.0 / 60);
        }
    }

    // Lays the front platform of that height as a tap does and returns it.
    engine::SceneObject* Tap(int height) {
        const nilo::PlatformSet::Queue* q = Pool().GetList(height);
        if (!q || q->empty()) return nullptr;
        engine::SceneObject* front = q->front().Get();
        cursor_->PlatformSelectHandler(height);
        if (front) laid_.push_back({front, height});
        return front;
    }

    // Hands every platform laid by the walk back to the pool, as the reuser does.
    void GiveBack() {
        for (auto& [ref, height] : laid_)
            if (engine::SceneObject* o = ref.Get()) {
                if (auto* p = o->GetComponent<nilo::Platform>()) {
                    p->isMoving = false;
                    p->IsSelectable(true);
                    p->SetState(false);
                }
                o->GetTransform().SetPosition({200, 200, 0});
                if (!Pool().Contains(o)) Pool().AddOneElementToList(o, height);
            }
        laid_.clear();
    }

    // Whatever the walk has made so far: the cursor off the ground once the probe has looked (a
    // path passing high above an island may end over its last stretch, where the probe's boxes,
    // which start 0.43 ahead of the cursor, no longer see it), the outlines and the laid platforms.
    void CheckNothingInTheGround(const std::string& where) {
        const float c = cursor_->currentXPosition;
        for (const GroundBox& g : ground_)
            if (c > g.left + 0.05f && c < g.right - 0.45f && g.top >= cursor_->startPosition.y - 0.05f)
                ADD_FAILURE() << where << ": the cursor stands at " << c << " inside " << g.name << " (" << g.left
                              << ".." << g.right << ")";
        Engine().RunFrame(1.0 / 60);  // the outlines follow the cursor in the late pass
        for (const nilo::PlacementPreview::Ghost& ghost : preview_->Ghosts()) {
            const engine::SceneObject* root = ghost.root.Get();
            const engine::SpriteRenderer* plate = ghost.plate.Get();
            if (!root || !root->ActiveInHierarchy() || !plate) continue;
            const engine::Vec3 at = root->GetTransform().Position();
            if (const GroundBox* in = testsupport::GroundInside(ground_, testsupport::BoxAt(at.x, at.y, plate->Width(), 0.5f)))
                ADD_FAILURE() << where << ": the outline of row " << ghost.height << " at " << at.x << " stands inside "
                              << in->name << " (" << in->left << ".." << in->right << ")";
        }
        for (auto& [ref, height] : laid_)
            if (const engine::SceneObject* o = ref.Get())
                if (const GroundBox* in = testsupport::GroundInside(ground_, testsupport::BoxOf(*o)))
                    ADD_FAILURE() << where << ": the platform of row " << height << " laid at "
                                  << o->GetTransform().Position().x << " stands inside " << in->name << " (" << in->left
                                  << ".." << in->right << ")";
    }

    testsupport::HostedGame game_;
    nilo::LevelManager* lm_ = nullptr;
    nilo::PlatformPlacerUI* cursor_ = nullptr;
    nilo::PlacementPreview* preview_ = nullptr;
    std::vector<GroundBox> ground_;
    std::vector<int> heights_;
    std::vector<std::pair<engine::Ref<engine::SceneObject>, int>> laid_;
};

TEST_P(PlacementWalk, ThePathMeetsEveryIslandAtItsEdgesFromEveryDistance) {
    const float start = cursor_->startPosition.x;
    const int lowest = heights_.front();
    int islands = 0;
    for (const GroundBox& island : std::vector<GroundBox>(ground_)) {
        if (island.left <= start + 0.5f) continue;  // the start ground lies behind the path
        ++islands;
        // Every 0.2 from meeting it to a whole wide platform before it: the probe's boxes reach from
        // 0.43 to 2.08 ahead of the cursor, the platforms are 2 to 3.5 wide.
        for (int step = 0; step <= 18; ++step) {
            const float gap = 0.2f * static_cast<float>(step);
            for (int height : heights_) {
                std::ostringstream where;
                where << GetParam() << ", " << island.name << " at " << island.left << ", path ending " << gap
                      << " before it, a tap on row " << height;
                // The path ends `gap` before the island with a platform of the lowest row.
                const nilo::PlatformSet::Queue* q = Pool().GetList(lowest);
                ASSERT_TRUE(q && !q->empty());
                cursor_->currentXPosition =
                    island.left - gap - nilo::PlatformPlacerUI::GetPlatformOffset(*q->front().Get());
                Tap(lowest);
                Look();
                CheckNothingInTheGround(where.str());
                Tap(height);
                Look();
                CheckNothingInTheGround(where.str());
                GiveBack();
                if (HasFailure()) return;
            }
        }
    }
    if (GetParam() != "Test Level") {
        EXPECT_GT(islands, 0) << "every level has ground of its own";
    }
}

TEST_P(PlacementWalk, ARespawnAtEveryLanternRestartsThePathOutOfTheGround) {
    for (nilo::RespawnPoint* lantern : Engine().FindComponents<nilo::RespawnPoint>()) {
        for (int height : heights_) {
            std::ostringstream where;
            const engine::Vec3 at = lantern->GetTransform().Position();
            where << GetParam() << ", the lantern at " << at.x << ", then a tap on row " << height;
            lm_->SetNewStart(at - lantern->platformDeltaPos, lantern->height);
            // A platform the respawn lays is handed back with the others.
            for (nilo::Platform* p : Engine().FindComponents<nilo::Platform>())
                if (p->isMoving && !Pool().Contains(&p->Object())) laid_.push_back({&p->Object(), p->height});
            Look();
            CheckNothingInTheGround(where.str());
            Tap(height);
            Look();
            CheckNothingInTheGround(where.str());
            GiveBack();
            if (HasFailure()) return;
        }
    }
}

// Level 9's first lantern past the start stands on an island whose far end meets the exit island.
// With the exit island moved on, the gap between the two is narrower than the platform (as where a
// teleport pad lies between them): a platform laid from the lantern must not be pulled back into the
// island behind to end at the exit island's edge.
TEST(PlacementGap, APlatformWiderThanTheGapBetweenTwoIslandsIsNotLaidInsideTheIslandBehind) {
    testsupport::HostedGame game;
    ASSERT_TRUE(game.Open("Level 9"));
    ASSERT_TRUE(game.UntilLevelStart(120));
    nilo::LevelManager* lm = nilo::LevelManager::singleton;
    lm->SetWorldIdleState(true);
    engine::Engine& engine = game.Engine();
    auto* cursor = engine.FindComponent<nilo::PlatformPlacerUI>();
    ASSERT_TRUE(cursor && cursor->platformSet);
    nilo::RespawnPoint* lantern = nullptr;
    for (nilo::RespawnPoint* r : engine.FindComponents<nilo::RespawnPoint>())
        if (r->GetTransform().Position().x > 0 &&
            (!lantern || r->GetTransform().Position().x < lantern->GetTransform().Position().x))
            lantern = r;  // the first past the start
    ASSERT_TRUE(lantern);
    const float lanternX = lantern->GetTransform().Position().x;
    // The island the lantern stands on, and the ground that meets its far end.
    std::vector<GroundBox> ground = testsupport::FixedGround(engine);
    const GroundBox* island = nullptr;
    for (const GroundBox& g : ground)
        if (g.left <= lanternX && g.right > lanternX) island = &g;
    ASSERT_TRUE(island) << "the first lantern should stand on an island";
    engine::SceneObject* next = nullptr;
    for (engine::Collider* c : engine.FindComponents<engine::Collider>())
        if (!c->IsTrigger() && nilo::PlatformPlacerUI::IsFixedGround(c->Object()) &&
            std::fabs(testsupport::BoxOf(c->Object()).left - island->right) < 0.1f)
            next = &c->Object();
    ASSERT_TRUE(next) << "Level 9's exit island should meet the lantern's island";
    // A gap one unit narrower than row 1's front platform.
    const nilo::PlatformSet::Queue* q = cursor->platformSet->GetList(1);
    ASSERT_TRUE(q && !q->empty());
    const float width = nilo::PlatformPlacerUI::GetPlatformOffset(*q->front().Get());
    next->GetTransform().Translate({width - 1.0f, 0, 0});
    ground = testsupport::FixedGround(engine);

    lm->SetNewStart(lantern->GetTransform().Position() - lantern->platformDeltaPos, lantern->height);
    for (int i = 0; i < 2; ++i) engine.RunFrame(1.0 / 60);
    engine::SceneObject* laid = q->front().Get();
    cursor->PlatformSelectHandler(1);
    for (int i = 0; i < 2; ++i) engine.RunFrame(1.0 / 60);
    const GroundBox at = testsupport::BoxOf(*laid);
    if (const GroundBox* in = testsupport::GroundInside(ground, at))
        ADD_FAILURE() << "the platform of row 1 laid at " << at.left << " stands inside " << in->name << " (" << in->left
                      << ".." << in->right << ")";
    EXPECT_GE(at.left, island->right - 0.05f) << "it goes on from the lantern's island";
}

std::string LevelName(const ::testing::TestParamInfo<std::string>& info) {
    std::string n = info.param;
    for (char& c : n)
        if (c == ' ') c = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, PlacementWalk, ::testing::ValuesIn(testsupport::ShippedLevelNames()), LevelName);

}  // namespace
