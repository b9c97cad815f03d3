/*
 * Runs the picture story as one coroutine, Story, fed by three queues that OnFirstActive fills
 * from the scene's fields. Story takes a picture, then its captions one by one, and waits in real
 * time after each. All progress lives in the queues and in curFrame and curText, not in the
 * coroutine, so a tap can stop Story and start another that carries on from there. Fades run as
 * separate routines, tracked per object in fades_. The two FieldTraits blocks at the top convert
 * pictures and particle looks to and from JSON.
 */
#include "effects/CartoonImagesSwitcher.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/core/engine.h"
#include "scenes/ZorimSceneManager.h"  // up a floor: the cartoon asks the scene manager for the level it leads to

namespace engine {

// A picture and its captions, written in a scene as {"image": id, "texts": [id, ...]}.
template <>
struct FieldTraits<nilo::Frame> {
    // Both keys are optional, and a missing one leaves its member as it was. An unknown key is an
    // error, so a misspelt name is reported instead of being ignored. On failure `out` may already
    // hold a new image, because the fields are read straight into it.
    static bool Read(nilo::Frame& out, const Json& j, const ReferenceResolver& res, FieldError& err) {
        if (!j.is_object()) return err.message = "expected an object with 'image' and 'texts', got " + JsonTypeName(j), false;
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "image" && it.key() != "texts") return err.message = "unknown field '" + it.key() + "'", false;
        if (j.contains("image") && !FieldTraits<Ref<UIImage>>::Read(out.image, j["image"], res, err))
            return err.message = "image: " + err.message, false;
        if (j.contains("texts") && !FieldTraits<std::vector<Ref<SceneObject>>>::Read(out.texts, j["texts"], res, err))
            return err.message = "texts: " + err.message, false;
        return true;
    }
    static Json Write(const nilo::Frame& f) {
        return {{"image", FieldTraits<Ref<UIImage>>::Write(f.image)},
                {"texts", FieldTraits<std::vector<Ref<SceneObject>>>::Write(f.texts)}};
    }
    // The members are references, so they go through their own traits with the copy map instead of
    // plain assignment.
    static void Copy(const nilo::Frame& src, nilo::Frame& dst, const CopyMap& map) {
        FieldTraits<Ref<UIImage>>::Copy(src.image, dst.image, map);
        FieldTraits<std::vector<Ref<SceneObject>>>::Copy(src.texts, dst.texts, map);
    }
};

// The particle look of one picture.
template <>
struct FieldTraits<nilo::ScreenProps> {
    // Goes through the keys that are present, so an omitted one keeps the value already in `out`.
    // Errors from a field get its key as a prefix.
    static bool Read(nilo::ScreenProps& out, const Json& j, const ReferenceResolver& res, FieldError& err) {
        if (!j.is_object()) return err.message = "expected an object, got " + JsonTypeName(j), false;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            bool ok = true;
            if (k == "xVelocity") ok = FieldTraits<Vec2>::Read(out.xVelocity, *it, res, err);
            else if (k == "yVelocity") ok = FieldTraits<Vec2>::Read(out.yVelocity, *it, res, err);
            else if (k == "particleEmissionRate") ok = FieldTraits<int>::Read(out.particleEmissionRate, *it, res, err);
            else if (k == "isNoiseEnabled") ok = FieldTraits<bool>::Read(out.isNoiseEnabled, *it, res, err);
            else if (k == "maxParticles") ok = FieldTraits<int>::Read(out.maxParticles, *it, res, err);
            else return err.message = "unknown field '" + k + "'", false;
            if (!ok) return err.message = k + ": " + err.message, false;
        }
        return true;
    }
    static Json Write(const nilo::ScreenProps& p) {
        return {{"xVelocity", FieldTraits<Vec2>::Write(p.xVelocity)}, {"yVelocity", FieldTraits<Vec2>::Write(p.yVelocity)},
                {"particleEmissionRate", p.particleEmissionRate}, {"isNoiseEnabled", p.isNoiseEnabled},
                {"maxParticles", p.maxParticles}};
    }
    static void Copy(const nilo::ScreenProps& src, nilo::ScreenProps& dst, const CopyMap&) { dst = src; }
};

}  // namespace engine

namespace nilo {

NILO_COMPONENT(CartoonImagesSwitcher) {
    type.Field("particle", &CartoonImagesSwitcher::particle)
        .Field("frames", &CartoonImagesSwitcher::frames)
        .Field("frameFadeDuration", &CartoonImagesSwitcher::frameFadeDuration)
        .Field("frameDuration", &CartoonImagesSwitcher::frameDuration)
        .Field("props", &CartoonImagesSwitcher::props)
        .Field("FaderPanel", &CartoonImagesSwitcher::FaderPanel)
        .Method("OnScreenTap", &CartoonImagesSwitcher::OnScreenTap);
}

// Hides all pictures and captions first, so that each appears only when Story reaches it. The
// queues must be full before Story starts, because it takes two empty queues as the end of the
// cartoon.
void CartoonImagesSwitcher::OnFirstActive() {
    if (frames.empty()) return;
    for (const Frame& f : frames) {
        if (engine::UIImage* image = f.image.Get()) image->Object().SetActive(false);
        for (const auto& text : f.texts)
            if (text) text->SetActive(false);
    }
    StartRoutine(FadeCover(frameFadeDuration));
    qFrames.assign(frames.begin(), frames.end());
    // Looks are matched to pictures by position: the first entry goes with the first frame, and so
    // on.
    qProps.assign(props.begin(), props.end());
    curRoutine = StartRoutine(Story());
}

void CartoonImagesSwitcher::OnDisabled() {
    StopAllRoutines();
    // The handles belong to routines that have just been stopped, so none is kept.
    fades_.clear();
}

// Skips by replacing the coroutine. If a picture has captions A, B and C and the tap comes during
// A, the queue still holds B and C, so the new Story keeps the picture and shows B. A tap during C
// finds the caption queue empty and moves on to the next picture.
void CartoonImagesSwitcher::OnScreenTap() {
    StopRoutine(curRoutine);
    if (engine::SceneObject* text = curText.Get()) text->SetActive(false);
    curRoutine = StartRoutine(Story());
}

engine::Routine CartoonImagesSwitcher::Story() {
    while (true) {
        // Advance to what comes next.
        if (qFrames.empty() && qTexts.empty()) {
            ZorimSceneManager::StartPreloadedScene();
            co_return;
        }
        // Captions still queued mean that a tap restarted Story in the middle of a picture, so
        // that picture stays.
        if (!qFrames.empty() && qTexts.empty()) {
            const Frame next = qFrames.front();
            qFrames.pop_front();
            SwitchFrame(next);
        }
        if (qTexts.empty()) qTexts.assign(curFrame.texts.begin(), curFrame.texts.end());
        // A picture without captions skips the loop below, so it needs its own wait to be seen at
        // all. With the default durations that is 0.5 + 3 = 3.5 s.
        if (curFrame.texts.empty()) co_await engine::WaitRealSeconds(Wait());
        // The captions of this picture, one per wait.
        while (!qTexts.empty()) {
            const engine::Ref<engine::SceneObject> next = qTexts.front();
            qTexts.pop_front();
            SwitchCaption(next);
            co_await engine::WaitRealSeconds(Wait());
        }
        if (engine::SceneObject* text = curText.Get()) text->SetActive(false);
    }
}

void CartoonImagesSwitcher::SwitchFrame(const Frame& next) {
    if (engine::UIImage* old = curFrame.image.Get()) Fade(&old->Object(), 0, true);
    curFrame = next;
    if (engine::UIImage* image = curFrame.image.Get()) {
        image->Object().SetActive(true);
        Fade(&image->Object(), 1, false);
    }
    // Particles are off unless this picture has a look of its own, so pictures beyond the end of
    // the props list show none.
    if (engine::ParticleSystem* p = particle.Get()) p->maxParticles = 0;
    if (!qProps.empty()) {
        ApplyProps(qProps.front());
        qProps.pop_front();
    }
}

void CartoonImagesSwitcher::ApplyProps(const ScreenProps& s) {
    engine::ParticleSystem* p = particle.Get();
    if (!p) return;
    p->maxParticles = s.maxParticles;
    p->noise = s.isNoiseEnabled;
    p->emissionRate = static_cast<float>(s.particleEmissionRate);
    // The bounds go to the particle system: each particle draws its own velocity between them at
    // birth, so the snow drifts apart instead of moving as one sheet.
    p->velocityOverLifetime = true;
    p->velocityX = s.xVelocity;
    p->velocityY = s.yVelocity;
}

void CartoonImagesSwitcher::Fade(engine::SceneObject* object, float alpha, bool disableGOafter) {
    // One fade per object: a tap in the middle of a fade-in must not leave it racing the fade-out.
    engine::RoutineHandle& running = fades_[object];
    StopRoutine(running);
    running = StartRoutine(CrossFadeAlpha(object, alpha, frameFadeDuration / 2, disableGOafter));
}

void CartoonImagesSwitcher::SwitchCaption(engine::Ref<engine::SceneObject> next) {
    if (engine::SceneObject* old = curText.Get()) {
        Fade(old, 0, true);
        old->SetActive(false);  // the old caption goes at once
    }
    curText = next;
    if (engine::SceneObject* text = curText.Get()) {
        text->SetActive(true);
        engine::CanvasGroup* group = text->GetComponent<engine::CanvasGroup>();
        if (!group) group = text->AddComponent<engine::CanvasGroup>();
        // CrossFadeAlpha works out its speed from the current opacity. Without this reset, a
        // caption already at 1 would count as finished and pop in without a fade.
        group->alpha = 0;
        Fade(next.Get(), 1, false);
    }
}

engine::Routine CartoonImagesSwitcher::CrossFadeAlpha(engine::Ref<engine::SceneObject> object, float alpha, float duration,
                                                      bool disableGOafter) {
    engine::SceneObject* o = object.Get();
    if (!o) co_return;
    engine::CanvasGroup* group = o->GetComponent<engine::CanvasGroup>();
    if (!group) group = o->AddComponent<engine::CanvasGroup>();
    // Opacity lost per second, negative for a fade-in. Going from 0 to 1 in 0.25 s gives -4, so
    // each 0.01 s step adds 0.04 and 25 steps complete it. With no duration, the value 100 reaches
    // the target in a single step in either direction.
    const float d = duration > 0 ? (group->alpha - alpha) / duration : 100.0f;
    o->SetActive(true);
    while (true) {
        // The object may be destroyed during a wait, so the reference is resolved again before
        // each step.
        o = object.Get();
        if (!o) co_return;
        if (std::abs(group->alpha - alpha) < 1e-4f) {
            if (disableGOafter) o->SetActive(false);
            co_return;
        }
        // Held within 0..1 and never past the target, so the fade always reaches its end.
        const float nextAlpha = std::clamp(group->alpha - d * 0.01f, 0.0f, 1.0f);
        group->alpha = d > 0 ? std::max(nextAlpha, alpha) : std::min(nextAlpha, alpha);
        co_await engine::WaitRealSeconds(0.01f);
    }
}

engine::Routine CartoonImagesSwitcher::FadeCover(float duration) {
    // The cover fades on game time, like the interface's own cross-fade.
    engine::UIImage* cover = FaderPanel.Get();
    if (!cover) co_return;
    const float start = cover->color.a;
    // Goes down in a straight line from the starting opacity: a cover at 0.8 is at 0.4 halfway
    // through. A duration of zero skips the loop, so the division is never reached.
    for (float t = 0; t < 1 && duration > 0; t += engine::Time::DeltaTime() / duration) {
        if (!FaderPanel) co_return;
        cover->color.a = start * (1 - t);
        co_await engine::NextFrame();
    }
    // The loop stops once t reaches 1 without drawing that value, so the last bit of opacity is
    // cleared here.
    if (FaderPanel) cover->color.a = 0;
}

}  // namespace nilo
