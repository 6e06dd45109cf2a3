#pragma once

#include <cstdint>
#include <atomic>
#include <cassert>
#include <functional>
#include <string>
#include <string_view>

#include "platform/object.h"
#include "platform/save_store.h"

namespace platform {

enum class LogLevel { Info, Warning, Error };

// Every engine service the game reaches. One host runs at a time; engine/ installs it.
// All of it is main-thread only unless a line says otherwise.
class Host {
 public:
  virtual ~Host() = default;

  // The saved state. A host serves one store for its whole life, which game code reads in
  // every step: a plain read, not a call.
  SaveStore& store() {
    assert(store_ && "host without a store");
    return *store_;
  }

  // Clocks. Scaled frame time = real frame time x time scale; the scale is process-wide and
  // survives scene loads.
  virtual float deltaTime() const = 0;  // scaled seconds of the current frame
  virtual float timeScale() const = 0;
  virtual void setTimeScale(float scale) = 0;
  virtual double realtimeSinceLaunch() const = 0;  // unscaled seconds
  virtual double realDeltaTime() const = 0;        // unscaled seconds of the last frame
  // Physics steps (of 1/60 s) since launch, and a hold that keeps the next frame from stepping
  // past a step, for what must act after every step or after a given one (a host with no
  // physics: none).
  virtual std::uint64_t stepClock() const { return 0; }
  virtual void holdStepsAt(std::uint64_t step) { (void)step; }

  // Uniform integer in [low, high], both included, from the run's seeded source.
  virtual int randomRange(int low, int high) = 0;

  // Scenes. A load takes effect after the current frame's steps; a name that names no scene
  // of the catalogue loads nothing and logs an error.
  virtual void loadScene(std::string_view name) = 0;
  virtual std::string activeSceneName() const = 0;
  // Whether the catalogue's scene of that name loads and holds a component of the registered
  // class componentClass, on any object, active or not. Reads the scene; loads nothing.
  virtual bool sceneHolds(std::string_view name, std::string_view componentClass) const = 0;
  virtual bool hasScene(std::string_view name) const = 0;      // names a scene of the catalogue
  virtual Object findByName(std::string_view name) const = 0;  // active objects only
  virtual Object findByTag(std::string_view tag) const = 0;    // active objects only
  virtual Object createObject(std::string_view name) = 0;      // a new root object, active
  virtual SceneObject* resolve(ObjectId id) const = 0;         // nullptr when gone

  virtual void log(LogLevel level, std::string_view text) = 0;  // any thread
  // Hands url to the device's browser as one argument; failures change nothing in the game.
  virtual void openLink(std::string_view url) = 0;

  virtual bool onMainThread() const = 0;  // any thread
  // A process-wide hook run on the main thread at the start of every frame's per-frame steps.
  virtual void addFrameHook(std::function<void()> hook) = 0;

  const ObjectTable& objectTable() const { return objectTable_; }

 protected:
  ObjectTable objectTable_;     // kept by a host that publishes its objects; empty: resolve() answers
  SaveStore* store_ = nullptr;  // set by the host before any step runs
};

namespace detail {
inline std::atomic<Host*> installedHost{nullptr};  // inline: game code asks for it in every step
}  // namespace detail

// The installed host or nullptr, read once (safe from any thread).
inline Host* currentHost() { return detail::installedHost.load(std::memory_order_acquire); }
// The installed host; calling it with none installed is a programmer error.
inline Host& host() {
  Host* h = currentHost();
  assert(h && "no engine host installed");
  return *h;
}
inline bool hasHost() { return currentHost() != nullptr; }
void installHost(Host* h);  // engine only; nullptr uninstalls

inline SaveStore& store() { return host().store(); }
inline void logInfo(std::string_view t) { host().log(LogLevel::Info, t); }
inline void logWarning(std::string_view t) { host().log(LogLevel::Warning, t); }
inline void logError(std::string_view t) { host().log(LogLevel::Error, t); }

// The longest value (a stored string, a scene name) that a log line quotes whole.
inline constexpr std::size_t kMaxLoggedValue = 200;
// value as a log line quotes it: whole up to kMaxLoggedValue bytes; a longer one as its start,
// cut between UTF-8 characters, and "... (N bytes)", so that no value makes a line of its size.
std::string loggedValue(std::string_view value);

}  // namespace platform
