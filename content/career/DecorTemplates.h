#pragma once
// The career city's decoration templates, each marked with the RunTimeGenObj name that the
// placement asset (content/data/GamePlayDecor.json) refers to.
#include <array>

namespace content::career {

inline constexpr std::array<const char*, 4> kDecorTemplates{"Tree", "Lamp", "Bench", "Bush"};
void RegisterDecorTemplates();

}  // namespace content::career
