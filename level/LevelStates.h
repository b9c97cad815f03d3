/*
 * Names the phases of a level, which decide how SetPauseState resumes.
 */
#pragma once

namespace nilo {

enum class LevelStates : int { WaitingAfterRespawn = 0, LevelStart = 1, Tutorial = 2, Normal = 3 };

}  // namespace nilo
