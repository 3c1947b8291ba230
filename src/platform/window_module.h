// The window and the audio device live in a module of their own
// (tavro-sdl.so), loaded only when a window or sound is wanted, so a
// headless station never maps the window system's libraries.
#pragma once

#include <array>
#include <string>

#include "platform/backend.h"

namespace tavro {

// What the module hands the program that loads it. Both sides are built
// together; the number guards against a stale module beside a new program.
struct WindowModule {
  int abi;
  DisplayBackend* (*make_backend)(Screen& screen, Clock& clock, const std::array<SerialChannel*, 5>& com,
                                  const WindowOptions& options, std::string* error);
  Speaker* (*make_speaker)();
};

inline constexpr int kWindowModuleAbi = 1;
inline constexpr char kWindowModuleEntry[] = "tavro_window_module";
inline constexpr char kWindowModuleFile[] = "tavro-sdl.so";
// Names the module file outright (tests, unusual installs).
inline constexpr char kWindowModuleVariable[] = "TAVRO_SDL_MODULE";

// Where the module is looked for: $TAVRO_SDL_MODULE, else beside the
// running program (the build tree), else in the library folder of an
// install relative to the program's bin/ folder.
std::string WindowModulePath();

}  // namespace tavro
