#include "platform/backend.h"

namespace tavro {

#ifndef TAVRO_HAVE_SDL
std::unique_ptr<DisplayBackend> MakeSdlBackend(Screen&, Clock&, const std::array<SerialChannel*, 5>&,
                                               const WindowOptions&, std::string* error) {
  if (error) *error = "this build has no window support (built without SDL)";
  return nullptr;
}

std::unique_ptr<Speaker> MakeAudioSpeaker() { return nullptr; }
#endif

}  // namespace tavro
