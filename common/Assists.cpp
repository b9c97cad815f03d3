/*
 * Keeps the two assist choices in the preferences and hands the game speed to the engine. Nothing
 * is cached: each getter asks the store again. Speeds are snapped to the allowed list both when
 * written and when read, so a hand-edited value cannot reach the engine.
 */
#include "common/Assists.h"

#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/preferences_service.h"

namespace nilo {

namespace {

// The allowed speed nearest to `percent` (the slower one of two equally near).
int NearestSpeed(int percent) {
    int best = Assists::kSpeeds.front();
    // The list runs downwards, so accepting equal distances lets the slower speed win: 85 is 5
    // away from both 90 and 80 and gives 80. Values outside the range end at 100 or 60.
    for (int s : Assists::kSpeeds)
        if (std::abs(s - percent) <= std::abs(best - percent)) best = s;
    return best;
}

}  // namespace

int Assists::GameSpeedPercent(engine::Engine& engine) {
    engine::PreferencesStore& prefs = engine::PreferencesService::Of(engine);
    const int stored = prefs.GetInt(GAME_SPEED_PERCENT, 100);
    const int speed = NearestSpeed(stored);
    if (speed != stored) {
        static int warned = 0x7fffffff;  // once per value, not once a frame
        if (warned != stored)
            engine::Log::Warning(prefs.FilePath().string() + ": " + GAME_SPEED_PERCENT + " " + std::to_string(stored) +
                                 " is not one of 100, 90, 80, 70, 60; playing at " + std::to_string(speed) + " %");
        warned = stored;
    }
    return speed;
}

bool Assists::ReduceFlashing(engine::Engine& engine) {
    return engine::PreferencesService::Of(engine).GetInt(REDUCE_FLASHING, 0) != 0;
}

void Assists::SetGameSpeedPercent(engine::Engine& engine, int percent) {
    engine::PreferencesService::Of(engine).SetInt(GAME_SPEED_PERCENT, NearestSpeed(percent));
    Apply(engine);
}

void Assists::SetReduceFlashing(engine::Engine& engine, bool on) {
    engine::PreferencesService::Of(engine).SetInt(REDUCE_FLASHING, on ? 1 : 0);
}

// Snapping first guarantees a match in the list; the remainder wraps the last index, 4, to 0.
int Assists::NextGameSpeed(int percent) {
    const int current = NearestSpeed(percent);
    for (size_t i = 0; i < kSpeeds.size(); ++i)
        if (kSpeeds[i] == current) return kSpeeds[(i + 1) % kSpeeds.size()];
    return kSpeeds.front();
}

void Assists::Apply(engine::Engine& engine) {
    engine.SetGameSpeed(static_cast<float>(GameSpeedPercent(engine)) / 100.0f);
}

}  // namespace nilo
