#include "platform/backend.h"

namespace tavro {

std::unique_ptr<DisplayBackend> MakeSdlBackend(Screen&, Clock&, const std::array<SerialChannel*, 5>&,
                                               const WindowOptions&, std::string* error) {
  if (error) *error = "the window backend is not ready yet";
  return nullptr;
}

}  // namespace tavro
