/*
 * Reaches window and sound support through a module loaded at run time, so the program itself
 * starts without it. Both factories go through LoadWindowModule, which finds the file with
 * WindowModulePath, opens it and checks its entry point. When that fails they return null, and
 * MakeSdlBackend also passes on the reason.
 */
#include "platform/backend.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

#include "platform/window_module.h"

namespace tavro {

namespace {

namespace fs = std::filesystem;

// The module, loaded once and kept for the life of the process (its code
// runs the window until the end); null with *error set when it cannot be.
const WindowModule* LoadWindowModule(std::string* error) {
  // Static like the module, because the load is tried once: a later call after a failure gets the
  // same stored reason, not a new attempt.
  static std::string failure;
  static const WindowModule* module = [] () -> const WindowModule* {
#ifndef TAVRO_HAVE_SDL
    failure = "this build has no window support (built without SDL)";
    return nullptr;
#else
    const std::string path = WindowModulePath();
    // RTLD_NOW resolves the module's functions here, so an unresolved one fails the load rather
    // than a later call.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      failure = "window support cannot be loaded: " + std::string(why ? why : path);
      return nullptr;
    }
    using Entry = const WindowModule* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(handle, kWindowModuleEntry));
    const WindowModule* found = entry ? entry() : nullptr;
    // The version number is compared before either factory in the table is called, since a
    // mismatched table could have another layout.
    if (!found || found->abi != kWindowModuleAbi) {
      failure = path + " is not this program's window module";
      return nullptr;
    }
    return found;
#endif
  }();
  if (!module && error) *error = failure;
  return module;
}

}  // namespace

std::string WindowModulePath() {
  // A variable that is set but empty counts as not set.
  if (const char* named = std::getenv(kWindowModuleVariable); named && *named) return named;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // Without the program's own location the bare name is returned, which leaves the search to
  // dlopen's library paths.
  if (ec) return kWindowModuleFile;
  const fs::path beside = exe.parent_path() / kWindowModuleFile;
  if (fs::exists(beside, ec)) return beside.string();
  // This last choice is not tested for existence; if it is wrong, dlopen reports it.
  return (exe.parent_path() / TAVRO_WINDOW_MODULE_DIR / kWindowModuleFile).lexically_normal().string();
}

std::unique_ptr<DisplayBackend> MakeSdlBackend(Screen& screen, Clock& clock, const std::array<SerialChannel*, 5>& com,
                                               const WindowOptions& options, std::string* error) {
  const WindowModule* module = LoadWindowModule(error);
  if (!module) return nullptr;
  return std::unique_ptr<DisplayBackend>(module->make_backend(screen, clock, com, options, error));
}

std::unique_ptr<Speaker> MakeAudioSpeaker() {
  const WindowModule* module = LoadWindowModule(nullptr);
  return module ? std::unique_ptr<Speaker>(module->make_speaker()) : nullptr;
}

}  // namespace tavro
