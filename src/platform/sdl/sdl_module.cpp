// The entry the program finds with dlsym; nothing else of the module is
// visible outside it.
#include "platform/sdl/sdl_module.h"

#include "platform/window_module.h"

namespace tavro {
namespace {

DisplayBackend* MakeBackend(Screen& screen, Clock& clock, const std::array<SerialChannel*, 5>& com,
                            const WindowOptions& options, std::string* error) {
  return MakeSdlWindowBackend(screen, clock, com, options, error).release();
}

Speaker* MakeSpeaker() { return MakeSdlSpeaker().release(); }

const WindowModule kModule{kWindowModuleAbi, MakeBackend, MakeSpeaker};

}  // namespace
}  // namespace tavro

extern "C" __attribute__((visibility("default"))) const tavro::WindowModule* tavro_window_module() {
  return &tavro::kModule;
}
