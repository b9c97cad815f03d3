// The local ad network on the real engine: seeded load delays and failures on the real clock, the
// advert card over the game with its countdown and close button, the rewarded video's end reported
// from the network's own thread, and listeners that have gone never being called.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/local_ad_network.h"
#include "engine/core/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"

namespace engine {
namespace {

// Every frame advances the engine by this fixed step, so 60 frames count as one second and the
// frame counts below follow from the delays in the settings.
constexpr double kFrame = 1.0 / 60.0;

// Writes what the network reported, with the thread it came on.
struct Recorder : Lifetime, RewardedVideoListener, InterstitialListener {
    // Kept in order of arrival, so tests can compare the whole sequence and notice extra or
    // repeated calls.
    std::vector<std::string> heard;
    std::thread::id finishedOn;
    void onRewardedVideoLoaded(bool) override { heard.push_back("rewarded loaded"); }
    void onRewardedVideoFailedToLoad() override { heard.push_back("rewarded failed"); }
    void onRewardedVideoShown() override { heard.push_back("rewarded shown"); }
    void onRewardedVideoFinished(double, std::string) override {
        finishedOn = std::this_thread::get_id();
        heard.push_back("rewarded finished");
    }
    void onRewardedVideoClosed(bool finished) override {
        // The flag is written into the text, which lets a test tell a video watched to its end
        // from one closed without that.
        heard.push_back(finished ? "rewarded closed finished" : "rewarded closed");
    }
    void onRewardedVideoExpired() override { heard.push_back("rewarded expired"); }
    void onInterstitialLoaded(bool) override { heard.push_back("interstitial loaded"); }
    void onInterstitialFailedToLoad() override { heard.push_back("interstitial failed"); }
    void onInterstitialShown() override { heard.push_back("interstitial shown"); }
    void onInterstitialClicked() override { heard.push_back("interstitial clicked"); }
    void onInterstitialClosed() override { heard.push_back("interstitial closed"); }
    void onInterstitialExpired() override { heard.push_back("interstitial expired"); }
};

// Short times with no failures, so a load takes 30 to 90 frames. Two cards with different texts
// let a test see which one is shown; tests that want failures change the copy they get.
AdNetworkSettings Quick() {
    AdNetworkSettings s;
    s.loadDelayMin = 0.5f;
    s.loadDelayMax = 1.5f;
    s.failureRate = 0;
    s.retryDelay = 2;
    s.interstitialSeconds = 1;
    s.rewardedSeconds = 2;
    s.cards = {{"Title one", "Text one"}, {"Title two", "Text two"}};
    return s;
}

// A real engine with input, the interface pass and a null drawing target, and the network on it.
struct AdRig {
    AdRig() : backend(CreateNullBackend(1280, 720)) {}
    // Passes the settings straight to the network instead of reading an asset, and fixes the seed
    // so that a test's delays are the same on each run.
    void Start(AdNetworkSettings settings, unsigned seed = 7) {
        InputSystem::Install(engine);
        UISystem::Install(engine);
        engine.AddSystem<RenderSystem>(*backend);
        engine.CreateScene("Game");
        network = engine.AddSystem<LocalAdNetwork>(engine, std::move(settings), seed);
        // The life handle goes along with the raw pointer so that the network can tell when the
        // listener has been destroyed.
        network->SetRewardedVideoListener(&recorder, recorder.LifeHandle());
        network->SetInterstitialListener(&recorder, recorder.LifeHandle());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
    }
    // Runs frames until the predicate holds; false after `limit` frames.
    template <class P>
    bool RunUntil(P done, int limit = 60 * 30) {
        // The condition is tested before each frame, so one that already holds costs no frames.
        // The default limit of 1800 frames is 30 seconds of engine time.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            engine.RunFrame(kFrame);
        }
        // Looks once more, because the last frame in the loop may have made the condition true.
        return done();
    }
    // Searches all descendants of the card with a stack, not just its direct children. The card
    // itself is not a candidate, and the result is null when no card is up or no part has the
    // name.
    SceneObject* CardPart(const std::string& name) {
        SceneObject* card = network->Card();
        if (!card) return nullptr;
        std::vector<Transform*> open(card->GetTransform().Children().begin(), card->GetTransform().Children().end());
        while (!open.empty()) {
            Transform* t = open.back();
            open.pop_back();
            if (t->Object().Name() == name) return &t->Object();
            open.insert(open.end(), t->Children().begin(), t->Children().end());
        }
        return nullptr;
    }
    std::string CardText(const std::string& name) {
        SceneObject* o = CardPart(name);
        UIText* t = o ? o->GetComponent<UIText>() : nullptr;
        // A missing card, part or text component gives this marker, so a comparison fails with a
        // readable message instead of dereferencing null.
        return t ? t->text : "<none>";
    }
    void Tap(SceneObject& o) {
        Vec2 at;
        ASSERT_TRUE(o.GetComponent<UIRect>()->ScreenCentre(at));
        // Down and up are queued together at the same point, so the single frame below handles a
        // complete tap. The object must have a UIRect, as the line above uses it unchecked.
        InputSystem::Of(engine)->State().QueuePointer({PointerPhase::Down, 0, at});
        InputSystem::Of(engine)->State().QueuePointer({PointerPhase::Up, 0, at});
        Frames(1);
    }

    // Declared before the engine so that it is destroyed after it: the render system inside the
    // engine was given a reference to this backend. The recorder, declared last, goes first.
    std::unique_ptr<RenderBackend> backend;
    Engine engine;
    LocalAdNetwork* network = nullptr;
    Recorder recorder;
};

// The rig is kept apart from the GoogleTest base so that a test can also build several rigs of its
// own, as the seed test does.
class LocalAdNetworkTest : public ::testing::Test, public AdRig {};

TEST_F(LocalAdNetworkTest, NothingLoadsBeforeInitialisationOrWithoutAKey) {
    Start(Quick());
    // Four seconds, well past the longest load delay of 1.5, so a load that had been started would
    // have finished.
    Frames(240);
    EXPECT_FALSE(network->IsLoaded(AdInterstitial));
    EXPECT_FALSE(network->Show(AdRewardedVideo));
    // Captures from here on, so both calls below are covered; together they may log only one
    // error.
    LogCapture log;
    network->Initialize("", AdInterstitial | AdRewardedVideo, true);
    network->Initialize("", AdInterstitial, true);
    Frames(240);
    EXPECT_FALSE(network->IsLoaded(AdInterstitial));
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Text();
    EXPECT_TRUE(recorder.heard.empty());
}

TEST_F(LocalAdNetworkTest, LoadsEachKindAfterItsDelayOnTheRealClockEvenAtTimeScaleZero) {
    Start(Quick());
    // Stops scaled game time; loads must still progress, as adverts have to work while the game is
    // paused.
    engine.SetTimeScale(0);
    network->Initialize("key", AdRewardedVideo, true);
    network->Initialize("key", AdInterstitial, true);
    // 29 frames are about 0.483 seconds, under the 0.5 minimum. The 62 frames further down bring
    // the total to 91, about 1.517 seconds, just over the 1.5 maximum.
    Frames(29);  // under the shortest delay
    EXPECT_FALSE(network->IsLoaded(AdRewardedVideo));
    Frames(62);  // past the longest
    EXPECT_TRUE(network->IsLoaded(AdRewardedVideo));
    EXPECT_TRUE(network->IsLoaded(AdInterstitial));
    EXPECT_EQ(recorder.heard.size(), 2u);
}

TEST(LocalAdNetwork, TheSameSeedGivesTheSameTimelineOfLoadsAndFailures) {
    // Builds a fresh rig for each call, so nothing carries over and the seed is the only input
    // that differs between runs.
    auto timeline = [](unsigned seed) {
        AdRig run;
        AdNetworkSettings s = Quick();
        s.failureRate = 0.5f;
        s.retryDelay = 0.5f;
        run.Start(s, seed);
        run.network->Initialize("key", AdInterstitial | AdRewardedVideo, true);
        std::string seen;
        size_t heard = 0;
        for (int frame = 0; frame < 60 * 20; ++frame) {
            run.Frames(1);
            // Adds only the entries that are new since the last frame, each with its frame number,
            // so two timelines match only if both the order and the timing agree.
            for (; heard < run.recorder.heard.size(); ++heard)
                seen += std::to_string(frame) + " " + run.recorder.heard[heard] + "; ";
            // Show and close whatever loads so that the network keeps loading.
            for (AdKind kind : {AdInterstitial, AdRewardedVideo})
                if (!run.network->IsShowing() && run.network->IsLoaded(kind)) run.network->Show(kind);
            // An open card would block further Show calls, so it is closed as soon as that is
            // allowed.
            if (run.network->CanClose()) run.network->CloseCard();
        }
        return seen;
    };
    const std::string first = timeline(3);
    EXPECT_EQ(first, timeline(3));
    EXPECT_NE(first, timeline(4));
    // Makes sure the compared timeline holds failures as well as loads; otherwise equal strings
    // would prove little.
    EXPECT_NE(first.find("failed"), std::string::npos) << first;
    EXPECT_NE(first.find("loaded"), std::string::npos) << first;
}

TEST_F(LocalAdNetworkTest, AFailedLoadIsReportedAndTriedAgainAfterTheRetryDelay) {
    AdNetworkSettings s = Quick();
    s.failureRate = 1;
    Start(s);
    network->Initialize("key", AdInterstitial, true);
    ASSERT_TRUE(RunUntil([&] { return recorder.heard.size() == 1; }));
    EXPECT_EQ(recorder.heard[0], "interstitial failed");
    // Two seconds are 120 frames; this stops about two short of that, and the four frames below
    // step past it. The second failure is therefore due with the retry delay alone, with no
    // further load delay of 30 frames or more on top.
    Frames(int(2 / kFrame) - 2);
    EXPECT_EQ(recorder.heard.size(), 1u) << "the retry waits for its delay";
    Frames(4);
    EXPECT_EQ(recorder.heard.size(), 2u);
    EXPECT_FALSE(network->IsLoaded(AdInterstitial));
}

TEST_F(LocalAdNetworkTest, TheInterstitialCardCountsDownThenCloses) {
    Start(Quick());
    network->Initialize("key", AdInterstitial, true);
    ASSERT_TRUE(RunUntil([&] { return network->IsLoaded(AdInterstitial); }));
    ASSERT_TRUE(network->Show(AdInterstitial));
    EXPECT_FALSE(network->Show(AdInterstitial)) << "one advert at a time";
    EXPECT_FALSE(network->IsLoaded(AdInterstitial)) << "a shown advert is used up";
    Frames(1);
    EXPECT_EQ(CardText("Title"), "Title one");
    // One frame has passed, so about 0.98 seconds remain; the text must not cut that down to 0.
    EXPECT_EQ(CardText("Countdown"), "Close in 1 s");
    ASSERT_NE(CardPart("Close"), nullptr);
    // The close button exists from the start but stays inactive during the countdown.
    EXPECT_FALSE(CardPart("Close")->ActiveSelf());

    network->CloseCard();  // too early: the button is not there yet
    EXPECT_TRUE(network->IsShowing());
    // The countdown is one second, or 60 frames; a limit of 70 leaves a small margin and still
    // catches one that runs too long.
    ASSERT_TRUE(RunUntil([&] { return network->CanClose(); }, 70));
    Frames(1);
    EXPECT_TRUE(CardPart("Close")->ActiveSelf());
    Tap(*CardPart("Close"));
    EXPECT_FALSE(network->IsShowing());
    // IsShowing turns false at once, but the card object is looked for only after another frame,
    // which gives its destruction time to take effect.
    Frames(1);
    EXPECT_EQ(engine.Find("AdCard"), nullptr);
    // Comparing the whole list also shows that the refused second Show and the early CloseCard
    // reported nothing.
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"interstitial loaded", "interstitial shown", "interstitial closed"}));
    // The next one is precached at once, with the next card's text.
    ASSERT_TRUE(RunUntil([&] { return network->IsLoaded(AdInterstitial); }));
    ASSERT_TRUE(network->Show(AdInterstitial));
    // Read straight after Show with no frame between, so the card and its text must be built
    // within that call.
    EXPECT_EQ(CardText("Title"), "Title two");
}

TEST_F(LocalAdNetworkTest, TheRewardedVideoReportsItsEndOnceFromAThreadOfItsOwnThenCloses) {
    Start(Quick());
    network->Initialize("key", AdRewardedVideo, true);
    ASSERT_TRUE(RunUntil([&] { return network->IsLoaded(AdRewardedVideo); }));
    ASSERT_TRUE(network->Show(AdRewardedVideo));
    EXPECT_EQ(CardText("Countdown"), "Reward in 2 s");
    // The card shows over a scene load: it lives with the objects kept across loads.
    engine.UnloadSceneNow(*engine.ActiveScene());
    // The scene that was active when the card opened is gone by now; a card belonging to it would
    // have been destroyed with it.
    engine.CreateScene("Next");
    // The video lasts two seconds, or 120 frames, so 130 leaves a margin of ten.
    ASSERT_TRUE(RunUntil([&] { return network->CanClose(); }, 130));
    ASSERT_NE(network->Card(), nullptr);
    // Keeps running after the end, so that a report repeated on later frames would raise the count
    // above one.
    Frames(30);
    EXPECT_EQ(std::count(recorder.heard.begin(), recorder.heard.end(), "rewarded finished"), 1);
    // An id that was never set would also differ from this thread's; the count above rules that
    // out by showing that the callback did run.
    EXPECT_NE(recorder.finishedOn, std::this_thread::get_id());
    EXPECT_EQ(CardText("Countdown"), "Reward earned");
    network->CloseCard();
    EXPECT_EQ(recorder.heard.back(), "rewarded closed finished");
}

TEST_F(LocalAdNetworkTest, AListenerThatHasGoneIsNeverCalled) {
    Start(Quick());
    auto gone = std::make_unique<Recorder>();
    // Replaces the recorder set in Start, which is why that one must have heard nothing at the
    // end.
    network->SetRewardedVideoListener(gone.get(), gone->LifeHandle());
    network->Initialize("key", AdRewardedVideo, true);
    // Destroyed while the load is still pending, so the loaded, shown, finished and closed reports
    // all fall due with no listener, and the advert must still run its full course.
    gone.reset();
    ASSERT_TRUE(RunUntil([&] { return network->IsLoaded(AdRewardedVideo); }));
    ASSERT_TRUE(network->Show(AdRewardedVideo));
    ASSERT_TRUE(RunUntil([&] { return network->CanClose(); }, 130));
    network->CloseCard();
    EXPECT_TRUE(recorder.heard.empty());
}

TEST(AdNetworkSettings, TheShippedAssetLoadsAndBrokenOnesNameTheField) {
    AssetStore shipped(NILO_DEFAULT_ASSET_DIR);
    AdNetworkSettings s;
    std::string error;
    ASSERT_TRUE(LoadAdNetworkSettings(shipped, s, error)) << error;
    EXPECT_FALSE(s.cards.empty());
    EXPECT_GT(s.rewardedSeconds, 0);

    struct Case {
        const char* json;
        const char* mentions;
    };
    // Covers values out of range, a maximum below its minimum (blamed on the maximum), wrong
    // types, with the index for a list entry, and JSON cut short, where the message gives the file
    // and line instead of a field.
    const Case cases[] = {
        {R"({"failureRate": 2})", "\"failureRate\""},
        {R"({"loadDelayMin": -1})", "\"loadDelayMin\""},
        {R"({"loadDelayMin": 3, "loadDelayMax": 1})", "\"loadDelayMax\""},
        {R"({"cards": [{"title": 5}]})", "cards[0].\"title\""},
        {R"({"cards": {}})", "\"cards\""},
        {R"({"rewardedSeconds": )", "AdNetwork.json:1:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The process id keeps test runs going on at the same time out of each other's folders.
        const std::string dir = ::testing::TempDir() + "/ad-settings-" + std::to_string(::getpid());
        std::filesystem::create_directories(dir + "/settings");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the store reads it.
        std::ofstream(dir + "/settings/AdNetwork.json") << c.json;
        AssetStore broken(dir);
        AdNetworkSettings out;
        // A marker that no case supplies: it survives only if a failed load leaves the caller's
        // settings untouched.
        out.rewardedSeconds = 99;
        std::string message;
        EXPECT_FALSE(LoadAdNetworkSettings(broken, out, message));
        EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
        EXPECT_EQ(out.rewardedSeconds, 99) << "nothing is half-read";
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(LocalAdNetwork, BrokenSettingsAreReportedOnceAndLeaveTheAdvertsOff) {
    const std::string dir = ::testing::TempDir() + "/ad-broken-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir + "/settings");
    std::ofstream(dir + "/settings/AdNetwork.json") << R"({"failureRate": "often"})";
    // Has to exist before Install, since that is where the error is logged.
    LogCapture log;
    EngineOptions options;
    // Install takes only the engine and a seed, so the broken file reaches it through the engine's
    // asset folder.
    options.assetDir = dir;
    Engine engine(options);
    engine.CreateScene("Game");
    LocalAdNetwork& network = LocalAdNetwork::Install(engine, 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Text();
    EXPECT_TRUE(log.Contains("failureRate")) << log.Text();
    // Initialised with a key, as in the tests where loading works, so the broken settings are what
    // keeps the adverts off.
    network.Initialize("key", AdInterstitial | AdRewardedVideo, true);
    // Ten seconds of frames give a load every chance to appear if one had been started.
    for (int i = 0; i < 600; ++i) engine.RunFrame(kFrame);
    EXPECT_FALSE(network.IsLoaded(AdInterstitial));
    EXPECT_FALSE(network.Show(AdRewardedVideo));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
