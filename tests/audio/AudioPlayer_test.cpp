// Button clicks for the whole run: one persistent player, one click per press on every button,
// whichever scene brought it and whenever it was made.
#include <gtest/gtest.h>

#include "audio/AudioPlayer.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/ui_button.h"
#include "tests/audio/audio_fixture.h"

namespace {

using nilo::AudioPlayer;

const char* kFirstScene = R"({"objects": [
  {"id": "audio", "template": "Audio"},
  {"id": "ok", "name": "OK", "components": [{"type": "UIButton"}]}
]})";
// A later scene that brings its own copy of the lasting sound, as every level does.
const char* kLevel = R"({"objects": [
  {"id": "audio", "template": "Audio"},
  {"id": "next", "name": "Next", "components": [{"type": "UIButton"}]}
]})";

class ButtonClicks : public testsupport::AudioFixture {
protected:
    void Press(const std::string& button) {
        auto* b = Get<engine::UIButton>(button);
        ASSERT_TRUE(b);
        engine::PointerEventData e;
        b->OnPointerDown(e);
        b->OnPointerUp(e);
        b->OnPointerClick(e);
    }
    size_t Clicks() {
        AudioPlayer* player = AudioPlayer::_singleton;
        return player && player->audioSourceSFX ? player->audioSourceSFX->PlayingOneShots() : 0;
    }
    void Quiet() { Seconds(0.2); }  // longer than a click
};

TEST_F(ButtonClicks, EachPressClicksOnceOnButtonsOfEveryScene) {
    Load(kFirstScene, "FirstScene");
    Frames(1);
    AudioPlayer* first = AudioPlayer::_singleton;
    ASSERT_TRUE(first);
    Press("OK");
    EXPECT_EQ(Clicks(), 1u);
    EXPECT_EQ(CountSounding("button"), 1u);
    Quiet();
    EXPECT_EQ(Clicks(), 0u);

    Load(kLevel, "Level");  // replaces the first scene; its lasting sound stays, the level's copy goes
    Frames(1);
    EXPECT_EQ(AudioPlayer::_singleton, first);
    EXPECT_EQ(engine->FindComponents<AudioPlayer>(true).size(), 1u);
    Press("Next");
    EXPECT_EQ(Clicks(), 1u);
    Quiet();

    // A button present at two loads, and one made after the last load, still click once per press.
    std::string error;
    auto overlay = engine::BuildSceneFromText(engine->Assets(), "Overlay.json", R"({"objects": []})", error);
    ASSERT_TRUE(overlay) << error;
    engine->AddLoadedScene(std::move(overlay), engine::LoadMode::Additive);
    Press("Next");
    EXPECT_EQ(Clicks(), 1u);
    Quiet();
    engine::SceneObject& made = engine->CreateObject("Resume");
    made.AddComponent<engine::UIButton>();
    Press("Resume");
    EXPECT_EQ(Clicks(), 1u);
    Quiet();
    Press("Resume");
    Press("Resume");
    EXPECT_EQ(Clicks(), 2u) << "two presses, two clicks layered";
}

TEST_F(ButtonClicks, ClicksFollowTheEffectsSwitchAndStopWhenThePlayerIsDisabled) {
    Load(kFirstScene, "FirstScene");
    Frames(1);
    audio->Mixer().SetFloat("sfxVol", -80);
    Press("OK");
    ASSERT_EQ(CountSounding("button"), 1u);
    for (auto& v : audio->System().ActiveVoices()) EXPECT_EQ(v.gain, 0.0f) << "the click goes through the effects group";
    Quiet();

    AudioPlayer::_singleton->SetEnabled(false);
    Press("OK");
    EXPECT_EQ(CountSounding("button"), 0u);
    AudioPlayer::_singleton->SetEnabled(true);
    Press("OK");
    EXPECT_EQ(CountSounding("button"), 1u);
}

}  // namespace
