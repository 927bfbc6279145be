// The scene the app starts in, built in code.
#pragma once

inline constexpr const char* kStartSceneName = "Main";

// Registers the start scene's builder under kStartSceneName.
void RegisterStartScene();
