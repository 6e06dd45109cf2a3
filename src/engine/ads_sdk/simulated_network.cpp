/*
 * Simulates an ad SDK on a clock that moves only when advance() is called. Loading or showing an
 * ad records the call, looks up the planned outcome and schedules callbacks in the shared Core;
 * advance() takes those that are due and hands them to worker threads, where the handlers run.
 * Scheduled jobs hold their ad object strongly, while ad objects hold the Core weakly, so an ad
 * may outlive its network. The Core's m and each ad's m_ are never held together, and neither is
 * held while a handler runs. shutdown() ends all delivery and must come from outside the workers.
 */
#include "engine/ads_sdk/simulated_network.h"

#include <algorithm>
#include <cassert>
#include <deque>
#include <optional>

namespace engine::ads_sdk {

namespace pa = platform::ads;

// The names go into the recorded calls and the overlay's element paths, so changing one changes
// both.
const char* kindName(AdKind kind) {
  switch (kind) {
    case AdKind::Interstitial: return "Interstitial";
    case AdKind::Rewarded: return "Rewarded";
    case AdKind::Banner: return "Banner";
    case AdKind::AppOpen: return "AppOpen";
  }
  return "?";
}

class SimBanner;

// The state behind one network, shared by its public methods, its workers and its ads. All that
// changes here is guarded by m; delivery is const and is read freely.
struct SimulatedNetwork::Core {
  struct Scheduled {
    // A time on the network's clock, not a delay.
    double due;
    // Grows with each scheduling and keeps callbacks with equal due times in the order they were
    // asked for.
    std::uint64_t seq;
    std::function<void()> run;
  };

  explicit Core(NetworkConfig c, Delivery d) : config(std::move(c)), delivery(d) {}

  mutable std::mutex m;
  std::condition_variable work;  // workers wait for ready jobs
  std::condition_variable done;  // advance() waits for the workers to go idle
  NetworkConfig config;
  const Delivery delivery;
  double now = 0;
  std::uint64_t seq = 0;
  std::vector<Scheduled> scheduled;
  std::deque<std::function<void()>> ready;
  // Jobs running at this moment. The workers are idle only when this is 0 and ready is empty.
  int busy = 0;
  // Goes from false to true once, in shutdown(); from then on schedule() and showCover() drop what
  // they are given.
  bool stopping = false;
  std::vector<std::string> calls;
  // Lets advance() and shutdown() detect that they were called from a callback.
  std::vector<std::thread::id> workerIds;
  // Weak, so the network does not keep alive a banner its user has let go; createBanner() sweeps
  // out the expired ones.
  std::vector<std::weak_ptr<SimBanner>> banners;

  // Full-screen ads on the screen. With playerCloses an ad keeps what its time's end would
  // have run until the player closes it; otherwise that runs when its time is up.
  struct Cover {
    std::uint64_t id;
    AdKind kind;
    std::string placement;
    // Both are clock times. An ad shown at 10 with a delay of 0.1 and a view of 2 has from 10.1
    // and timeUp 12.1.
    double from, timeUp;
    std::function<void()> end;  // playerCloses only
  };
  std::vector<Cover> covers;
  std::uint64_t nextAd = 1;  // numbers the ads that show (and the banners)

  // The ad comes on the screen after showDelay and its time is up viewSeconds later; then
  // `end` runs (its closing events), at once or when the player closes it.
  void showCover(AdKind kind, const std::string& placement, double showDelay, double viewSeconds,
                 std::function<void()> end) {
    std::unique_lock lock(m);
    if (stopping) return;
    const std::uint64_t id = nextAd++;
    const double from = now + std::max(0.0, showDelay);
    covers.push_back({id, kind, placement, from, from + std::max(0.0, viewSeconds), {}});
    // Nothing is scheduled in this case: the cover stays, even past timeUp, until closeAd() takes
    // it off and schedules its end.
    if (config.playerCloses) {
      covers.back().end = std::move(end);
      return;
    }
    // schedule() locks m itself, and a std::mutex cannot be locked twice by one thread.
    lock.unlock();
    // The job holds the core itself: jobs run on the workers only, and they are joined
    // before the core goes.
    schedule(showDelay + viewSeconds, [this, id, end = std::move(end)] {
      {
        // The cover goes before end() runs, so a closing handler that asks what is on screen no
        // longer finds this ad.
        std::lock_guard inner(m);
        std::erase_if(covers, [id](const Cover& c) { return c.id == id; });
      }
      end();
    });
  }

  // Runs nothing itself: even a job with zero delay waits for advance() to take it. The delay
  // counts from the clock's time at this call, and a negative one counts as zero.
  void schedule(double delay, std::function<void()> run) {
    std::lock_guard lock(m);
    if (stopping) return;
    scheduled.push_back({now + std::max(0.0, delay), seq++, std::move(run)});
  }

  // Entries read kind, call and placement, as in "Rewarded.show:" followed by the placement. Locks
  // m, so callers must not hold it.
  void record(AdKind kind, std::string_view call, const std::string& placement) {
    std::lock_guard lock(m);
    calls.push_back(std::string(kindName(kind)) + "." + std::string(call) + ":" + placement);
  }

  // What one load or show will do, copied out under the lock so that a later configure() or
  // setOutcome() does not alter an ad already under way.
  struct Plan {
    Outcome outcome;
    double loadDelay;
    double showDelay;
    double viewSeconds;
  };

  // A rule naming the placement beats one with an empty placement, wherever they stand in the
  // list. Among equals the last wins, which is how a rule appended by setOutcome() overrides
  // earlier ones. With no match, a default Outcome applies.
  Plan plan(AdKind kind, const std::string& placement) const {
    std::lock_guard lock(m);
    const OutcomeRule* exact = nullptr;
    const OutcomeRule* anyPlacement = nullptr;
    for (const OutcomeRule& r : config.outcomes) {
      if (r.kind != kind) continue;
      if (r.placement == placement)
        exact = &r;
      else if (r.placement.empty())
        anyPlacement = &r;
    }
    const OutcomeRule* best = exact ? exact : anyPlacement;
    Outcome o = best ? best->outcome : Outcome{};
    // Zero is a real delay here; only a negative one falls back to the network's. This is worked
    // out before o is moved from.
    const double load = o.loadDelay >= 0 ? o.loadDelay : config.loadDelay;
    return {std::move(o), load, config.showDelay, config.viewSeconds};
  }

  // Takes every callback due by now, in due order (ties in scheduling order). Holds m.
  std::vector<std::function<void()>> takeDue() {
    std::vector<Scheduled> due;
    // Jobs still in the future stay in front and the due ones gather at the tail. With now at 2
    // and due times 3, 1 and 2, the 3 stays and the others are returned as 1, 2; a job due exactly
    // now is taken.
    auto split = std::stable_partition(scheduled.begin(), scheduled.end(),
                                       [this](const Scheduled& s) { return s.due > now; });
    std::move(split, scheduled.end(), std::back_inserter(due));
    scheduled.erase(split, scheduled.end());
    std::sort(due.begin(), due.end(),
              [](const Scheduled& a, const Scheduled& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    std::vector<std::function<void()>> out;
    for (Scheduled& s : due) out.push_back(std::move(s.run));
    return out;
  }

  void workerLoop() {
    std::unique_lock lock(m);
    for (;;) {
      work.wait(lock, [this] { return stopping || !ready.empty(); });
      // Tested before ready is looked at, so a stopping worker leaves waiting jobs unrun.
      if (stopping) return;
      std::function<void()> job = std::move(ready.front());
      ready.pop_front();
      // Raised under the same lock as the pop, so advance() cannot see an empty queue and no busy
      // worker while this job is about to start.
      ++busy;
      lock.unlock();
      try {
        job();
      } catch (...) {
        // A throwing handler must not take the worker down; the SDK carries on.
      }
      // It also comes before busy drops, so a waiting advance() returns after the job's captures
      // are gone as well.
      job = nullptr;  // released outside the lock
      lock.lock();
      --busy;
      done.notify_all();
    }
  }
};

namespace {

using Core = SimulatedNetwork::Core;

// Handlers of one event; fired from a copy, outside the owner's lock.
template <class... A>
class Handlers {
 public:
  // An empty function is left out, since calling one would throw.
  void add(std::function<void(A...)> h) {
    if (h) list_.push_back(std::move(h));
  }
  // Firing from a copy lets a handler subscribe, or destroy its banner, without deadlocking on the
  // ad's lock or changing the list being walked.
  std::vector<std::function<void(A...)>> copy() const { return list_; }
  void clear() { list_.clear(); }

 private:
  std::vector<std::function<void(A...)>> list_;
};

// The arguments are not forwarded: each handler in the list gets the same values, so none may be
// moved from on the way.
template <class... A, class... B>
void fire(const std::vector<std::function<void(A...)>>& handlers, B&&... args) {
  for (const auto& h : handlers) h(args...);
}

// State shared by the ad objects.
class SimAd {
 public:
  SimAd(std::weak_ptr<Core> core, AdKind kind, std::string placement)
      : core_(std::move(core)), kind_(kind), placement_(std::move(placement)) {}

 protected:
  // Null once the network is gone. The helpers below then do nothing, or give an empty plan, so
  // calls on a surviving ad are harmless no-ops.
  std::shared_ptr<Core> core() const { return core_.lock(); }
  void record(std::string_view call) const {
    if (auto c = core()) c->record(kind_, call, placement_);
  }
  Core::Plan plan() const {
    auto c = core();
    return c ? c->plan(kind_, placement_) : Core::Plan{Outcome{}, 0, 0, 0};
  }
  // On the screen for the plan's view, then `end` (its closing events).
  void showFor(const Core::Plan& p, std::function<void()> end) const {
    if (auto c = core()) c->showCover(kind_, placement_, p.showDelay, p.viewSeconds, std::move(end));
  }
  void schedule(double delay, std::function<void()> run) const {
    if (auto c = core()) c->schedule(delay, std::move(run));
  }

  // Guards the handlers and flags of the derived ads. The helpers above lock the Core, so they are
  // called without holding this.
  mutable std::mutex m_;
  std::weak_ptr<Core> core_;
  const AdKind kind_;
  const std::string placement_;
};

// Load, loaded-until-shown and response info, shared by interstitial and rewarded ads.
template <class Self, class Interface>
class SimFullScreen : public Interface, public SimAd, public std::enable_shared_from_this<Self> {
 public:
  using SimAd::SimAd;

  void subscribeLoaded(pa::AdEvent h) override {
    std::lock_guard lock(m_);
    loaded_.add(std::move(h));
  }
  void subscribeFailedToLoad(pa::AdErrorEvent h) override {
    std::lock_guard lock(m_);
    failed_.add(std::move(h));
  }
  void subscribeClosed(pa::AdEvent h) override {
    std::lock_guard lock(m_);
    closed_.add(std::move(h));
  }
  bool isLoaded() const override {
    std::lock_guard lock(m_);
    return isLoaded_;
  }
  pa::ResponseInfo responseInfo() const override {
    std::lock_guard lock(m_);
    return info_;
  }
  void load(const pa::LoadRequest&) override {
    record("load");
    // The outcome is fixed when load() is called, not when the result arrives.
    Core::Plan p = plan();
    auto self = this->shared_from_this();
    // The captured self keeps the ad alive until its result is delivered, even if the caller drops
    // it meanwhile.
    schedule(p.loadDelay, [self, o = p.outcome] {
      if (o.fill) {
        std::vector<pa::AdEvent> hs;
        {
          std::lock_guard lock(self->m_);
          // Set before the handlers are called, so a loaded handler that calls isLoaded() gets
          // true and may show the ad at once.
          self->isLoaded_ = true;
          self->info_ = {o.mediationAdapter};
          hs = self->loaded_.copy();
        }
        fire(hs);
      } else {
        std::vector<pa::AdErrorEvent> hs;
        {
          std::lock_guard lock(self->m_);
          hs = self->failed_.copy();
        }
        fire(hs, pa::AdError{o.error});
      }
    });
  }

 protected:
  // Takes the loaded ad off for showing; false when none is loaded (then nothing shows).
  bool takeForShow() {
    // Recorded even when nothing is loaded, so the call list also has the shows that came to
    // nothing.
    record("show");
    std::lock_guard lock(m_);
    if (!isLoaded_) return false;
    // One load pays for one show: a second show() does nothing until another load succeeds. Test
    // and reset share the lock, so two threads cannot both take the ad.
    isLoaded_ = false;
    return true;
  }
  void fireClosed() {
    std::vector<pa::AdEvent> hs;
    {
      std::lock_guard lock(m_);
      hs = closed_.copy();
    }
    fire(hs);
  }

  Handlers<> loaded_, closed_;
  Handlers<const pa::AdError&> failed_;
  bool isLoaded_ = false;
  pa::ResponseInfo info_;
};

class SimInterstitial final : public SimFullScreen<SimInterstitial, pa::InterstitialAd> {
 public:
  using SimFullScreen::SimFullScreen;

  void subscribeOpening(pa::AdEvent h) override {
    std::lock_guard lock(m_);
    opening_.add(std::move(h));
  }
  void show() override {
    if (!takeForShow()) return;
    Core::Plan p = plan();
    auto self = shared_from_this();
    // Scheduled ahead of the closing, so with a view of zero seconds, when both fall due together,
    // the opening handlers still run first.
    schedule(p.showDelay, [self] {
      std::vector<pa::AdEvent> hs;
      {
        std::lock_guard lock(self->m_);
        hs = self->opening_.copy();
      }
      fire(hs);
    });
    showFor(p, [self] { self->fireClosed(); });
  }

 private:
  Handlers<> opening_;
};

class SimRewarded final : public SimFullScreen<SimRewarded, pa::RewardedAd> {
 public:
  using SimFullScreen::SimFullScreen;

  void subscribeUserEarnedReward(std::function<void(const pa::Reward&)> h) override {
    std::lock_guard lock(m_);
    earned_.add(std::move(h));
  }
  void show() override {
    if (!takeForShow()) return;
    Core::Plan p = plan();
    auto self = shared_from_this();
    // The reward is earned at the end of the view, then the ad closes.
    showFor(p, [self, reward = pa::Reward{p.outcome.rewardType, p.outcome.rewardAmount}] {
      std::vector<std::function<void(const pa::Reward&)>> hs;
      {
        std::lock_guard lock(self->m_);
        hs = self->earned_.copy();
      }
      fire(hs, reward);
      // In the same job as the reward, so the reward handlers have returned before a closed
      // handler runs. With playerCloses both wait for the player.
      self->fireClosed();
    });
  }

 private:
  Handlers<const pa::Reward&> earned_;
};

}  // namespace

// Defined outside the unnamed namespaces because it must be the very type Core's weak pointers
// name. A banner starts visible, can be hidden and shown repeatedly, and ends for good with
// destroy().
class SimBanner final : public pa::BannerView, public SimAd, public std::enable_shared_from_this<SimBanner> {
 public:
  SimBanner(std::weak_ptr<Core> core, std::string placement, std::uint64_t id, pa::AdSize size,
            pa::BannerAnchor position)
      : SimAd(std::move(core), AdKind::Banner, std::move(placement)), id_(id), size_(size), position_(position) {}

  void subscribeLoaded(pa::AdEvent h) override { add(loaded_, std::move(h)); }
  void subscribeFailedToLoad(pa::AdErrorEvent h) override { add(failed_, std::move(h)); }
  void subscribeOpening(pa::AdEvent h) override { add(opening_, std::move(h)); }
  void subscribeClosed(pa::AdEvent h) override { add(closed_, std::move(h)); }
  void load(const pa::LoadRequest&) override {
    record("load");
    Core::Plan p = plan();
    auto self = shared_from_this();
    schedule(p.loadDelay, [self, o = p.outcome] {
      std::vector<pa::AdEvent> ok;
      std::vector<pa::AdErrorEvent> bad;
      {
        std::lock_guard lock(self->m_);
        // destroy() may come between load() and this result; then neither the loaded nor the
        // failed handlers hear of it.
        if (self->destroyed_) return;
        if (o.fill) {
          self->info_ = {o.mediationAdapter};
          self->hasAd_ = true;
          ok = self->loaded_.copy();
        } else {
          bad = self->failed_.copy();
        }
      }
      // At most one of the two lists has entries, so the other call does nothing.
      fire(ok);
      fire(bad, pa::AdError{o.error});
    });
  }
  void show() override { setVisible("show", true); }
  void hide() override { setVisible("hide", false); }
  // Final: later subscriptions are dropped and show() no longer has an effect. Clearing the
  // handlers also releases what they captured, which may include the banner itself.
  void destroy() override {
    record("destroy");
    std::lock_guard lock(m_);
    destroyed_ = true;
    visible_ = false;
    loaded_.clear();
    failed_.clear();
    opening_.clear();
    closed_.clear();
  }
  pa::ResponseInfo responseInfo() const override {
    std::lock_guard lock(m_);
    return info_;
  }

  // Says whether the banner is switched on, loaded or not; shown() also asks for an ad in it.
  bool visible() const {
    std::lock_guard lock(m_);
    return visible_;
  }
  std::uint64_t id() const { return id_; }
  // Visible with an ad in it: what the screen shows.
  std::optional<ShownBanner> shown() const {
    std::lock_guard lock(m_);
    if (!visible_ || !hasAd_ || destroyed_) return std::nullopt;
    return ShownBanner{id_, placement_, size_, position_};
  }
  void tap() {
    std::vector<pa::AdEvent> open, close;
    {
      std::lock_guard lock(m_);
      if (!visible_) return;
      open = opening_.copy();
      close = closed_.copy();
    }
    // Scheduled rather than called, so the handlers run on a worker and not on the tapping thread.
    // The closing follows after viewSeconds.
    schedule(0, [open] { fire(open); });
    schedule(plan().viewSeconds, [close] { fire(close); });
  }

 private:
  template <class H, class F>
  void add(H& list, F h) {
    // A handler added after destroy() is ignored.
    std::lock_guard lock(m_);
    if (!destroyed_) list.add(std::move(h));
  }
  void setVisible(std::string_view call, bool on) {
    record(call);
    std::lock_guard lock(m_);
    if (!destroyed_) visible_ = on;
  }

  Handlers<> loaded_, opening_, closed_;
  Handlers<const pa::AdError&> failed_;
  bool visible_ = true;  // a fresh view shows where it is placed
  bool destroyed_ = false;
  bool hasAd_ = false;  // loaded: there is something to see
  pa::ResponseInfo info_;
  const std::uint64_t id_;
  const pa::AdSize size_;
  const pa::BannerAnchor position_;
};

namespace {

// Has no load of its own: loadAppOpen() creates it once its load has succeeded.
class SimAppOpen final : public pa::AppOpenAd, public SimAd, public std::enable_shared_from_this<SimAppOpen> {
 public:
  using SimAd::SimAd;

  void subscribeDismissed(pa::AdEvent h) override { add(dismissed_, std::move(h)); }
  void subscribeFailedToPresent(pa::AdErrorEvent h) override { add(failed_, std::move(h)); }
  void subscribePresented(pa::AdEvent h) override { add(presented_, std::move(h)); }
  void subscribeImpressionRecorded(pa::AdEvent h) override { add(impression_, std::move(h)); }
  void subscribePaid(std::function<void(const pa::PaidValue&)> h) override { add(paid_, std::move(h)); }
  void show() override {
    record("show");
    {
      // Test and set share one lock, so of two simultaneous calls only one goes on. A failed
      // presentation uses up the ad too.
      std::lock_guard lock(m_);
      if (shown_) return;  // an app-open ad shows once
      shown_ = true;
    }
    Core::Plan p = plan();
    auto self = shared_from_this();
    // A failure is reported after showDelay and ends the matter: no cover appears and no dismissal
    // follows.
    if (p.outcome.presentFails) {
      schedule(p.showDelay, [self, e = pa::AdError{p.outcome.presentError}] { fire(self->copy(self->failed_), e); });
      return;
    }
    // One job, so these three events keep their order even with several workers.
    schedule(p.showDelay, [self] {
      fire(self->copy(self->presented_));
      fire(self->copy(self->impression_));
      fire(self->copy(self->paid_), pa::PaidValue{0.0015, "USD"});
    });
    showFor(p, [self] { fire(self->copy(self->dismissed_)); });
  }

 private:
  template <class H, class F>
  void add(H& list, F h) {
    std::lock_guard lock(m_);
    list.add(std::move(h));
  }
  // Called when an event fires, so handlers subscribed between show() and the event are still
  // reached.
  template <class H>
  auto copy(const H& list) const -> decltype(list.copy()) {
    std::lock_guard lock(m_);
    return list.copy();
  }

  Handlers<> dismissed_, presented_, impression_;
  Handlers<const pa::AdError&> failed_;
  Handlers<const pa::PaidValue&> paid_;
  bool shown_ = false;
};

}  // namespace

// ----- SimulatedNetwork -----

SimulatedNetwork::SimulatedNetwork(NetworkConfig config, Delivery delivery, int workers)
    : core_(std::make_shared<Core>(std::move(config), delivery)) {
  // With no worker at all, a waiting advance() would never return.
  const int n = std::max(1, workers);
  // A new worker needs this lock to enter its loop, so none runs a job before the list of ids is
  // complete.
  std::lock_guard lock(core_->m);
  for (int i = 0; i < n; ++i) {
    workers_.emplace_back([core = core_.get()] { core->workerLoop(); });
    core_->workerIds.push_back(workers_.back().get_id());
  }
}

SimulatedNetwork::~SimulatedNetwork() { shutdown(); }

// Drops what has not started, lets running jobs finish and joins the workers. A second call finds
// nothing left to do. The Core stays, so calls() and now() still answer afterwards.
void SimulatedNetwork::shutdown() {
  // Declared outside the locked block, so the dropped callbacks and their captures are destroyed
  // without m held and after the workers have ended.
  std::vector<Core::Scheduled> dropped;
  std::deque<std::function<void()>> droppedReady;
  std::vector<Core::Cover> droppedCovers;
  {
    std::lock_guard lock(core_->m);
    // A worker calling this would end up joining itself.
    assert(std::find(core_->workerIds.begin(), core_->workerIds.end(), std::this_thread::get_id()) ==
               core_->workerIds.end() &&
           "a network cannot be shut down from its own callback");
    core_->stopping = true;
    dropped.swap(core_->scheduled);
    droppedReady.swap(core_->ready);
    droppedCovers.swap(core_->covers);
  }
  core_->work.notify_all();
  // Frees a thread that is waiting in advance() for jobs that will no longer run.
  core_->done.notify_all();
  for (std::thread& t : workers_)
    if (t.joinable()) t.join();
  workers_.clear();
}

// Replaces the whole config, including rules added by setOutcome(). The clock and the callbacks
// already scheduled stay as they are.
void SimulatedNetwork::configure(NetworkConfig config) {
  std::lock_guard lock(core_->m);
  core_->config = std::move(config);
}

void SimulatedNetwork::setOutcome(AdKind kind, std::string placement, Outcome outcome) {
  std::lock_guard lock(core_->m);
  core_->config.outcomes.push_back({kind, std::move(placement), std::move(outcome)});
}

void SimulatedNetwork::advance(double seconds) {
  Core& c = *core_;
  std::unique_lock lock(c.m);
  assert(std::find(c.workerIds.begin(), c.workerIds.end(), std::this_thread::get_id()) == c.workerIds.end() &&
         "advance() from a callback would wait for itself");
  if (c.stopping) return;
  // The clock jumps to the end of the step before anything runs, so chained delays count from
  // there. After advance(5) from 0, a callback that was due at 1 and schedules another with delay
  // 2 gets it at 7, not 3.
  c.now += std::max(0.0, seconds);
  // Callbacks may schedule more that are due at once (a zero delay); a bound on the rounds
  // keeps a configuration that loops from hanging the caller.
  constexpr int kMaxRounds = 1000;
  for (int round = 0; round < kMaxRounds && !c.stopping; ++round) {
    std::vector<std::function<void()>> due = c.takeDue();
    if (due.empty()) return;
    // One round only: what these callbacks schedule waits for the next advance(), even with zero
    // delay, and several workers may run them at the same time.
    if (c.delivery == Delivery::Async) {
      for (auto& job : due) c.ready.push_back(std::move(job));
      c.work.notify_all();
      return;
    }
    // The whole batch is one job, so a single worker runs it in due order; separate jobs could
    // overlap.
    c.ready.push_back([jobs = std::move(due)] {
      for (const auto& job : jobs) job();
    });
    c.work.notify_one();
    // Waiting releases m, which the worker needs to finish the job and the callbacks need to
    // schedule more. The next round picks up whatever is due by then.
    c.done.wait(lock, [&c] { return c.stopping || (c.ready.empty() && c.busy == 0); });
  }
}

double SimulatedNetwork::now() const {
  std::lock_guard lock(core_->m);
  return core_->now;
}

std::size_t SimulatedNetwork::scheduled() const {
  // A job that a worker has already taken is in neither list and is not counted.
  std::lock_guard lock(core_->m);
  return core_->scheduled.size() + core_->ready.size();
}

std::vector<std::string> SimulatedNetwork::calls() const {
  std::lock_guard lock(core_->m);
  return core_->calls;
}

void SimulatedNetwork::clearCalls() {
  std::lock_guard lock(core_->m);
  core_->calls.clear();
}

bool SimulatedNetwork::isWorkerThread() const {
  std::lock_guard lock(core_->m);
  return std::find(core_->workerIds.begin(), core_->workerIds.end(), std::this_thread::get_id()) !=
         core_->workerIds.end();
}

void SimulatedNetwork::tapBanners() {
  std::vector<std::shared_ptr<SimBanner>> live;
  {
    std::lock_guard lock(core_->m);
    for (auto& w : core_->banners)
      if (auto b = w.lock()) live.push_back(std::move(b));
  }
  // Done after m is released, because tap() schedules and so locks it again.
  for (auto& b : live) b->tap();
}

OnScreen SimulatedNetwork::onScreen() const {
  OnScreen out;
  std::vector<std::shared_ptr<SimBanner>> live;
  {
    std::lock_guard lock(core_->m);
    const Core& c = *core_;
    // A cover is listed once the clock reaches its from. With from 10.1 and timeUp 12.1, at 11.1
    // it has 1 second left; at 12.5 it has 0 and, if it kept an end, waits to be closed.
    for (const Core::Cover& cover : c.covers)
      if (cover.from <= c.now)
        out.ads.push_back({cover.id, cover.kind, cover.placement, std::max(0.0, cover.timeUp - c.now),
                           cover.end && c.now >= cover.timeUp});
    for (auto& w : c.banners)
      if (auto b = w.lock()) live.push_back(std::move(b));
    out.screenWidth = std::max(1, c.config.screenWidth);
  }
  // Each banner is asked under its own lock, after m is released.
  for (const auto& b : live)
    if (auto shown = b->shown()) out.banners.push_back(std::move(*shown));
  return out;
}

bool SimulatedNetwork::closeAd(std::uint64_t id) {
  std::function<void()> end;
  {
    std::lock_guard lock(core_->m);
    Core& c = *core_;
    auto it = std::find_if(c.covers.begin(), c.covers.end(), [id](const Core::Cover& k) { return k.id == id; });
    // Refuses an unknown number, an ad that ends by itself and one whose time is not yet up.
    if (it == c.covers.end() || !it->end || c.now < it->timeUp) return false;
    end = std::move(it->end);
    c.covers.erase(it);
  }
  // The closing handlers run on a worker at a later advance(), not inside the call that closed the
  // ad. The cover is already gone, so a second close returns false.
  core_->schedule(0, std::move(end));
  return true;
}

void SimulatedNetwork::tapBanner(std::uint64_t id) {
  std::shared_ptr<SimBanner> banner;
  {
    std::lock_guard lock(core_->m);
    // Numbers are unique, so at most one banner matches; for a number with no living banner the
    // tap is ignored.
    for (auto& w : core_->banners)
      if (auto b = w.lock(); b && b->id() == id) banner = std::move(b);
  }
  if (banner) banner->tap();
}

// Counts banners that are switched on, including those with no ad loaded yet.
int SimulatedNetwork::visibleBanners() const {
  std::vector<std::shared_ptr<SimBanner>> live;
  {
    std::lock_guard lock(core_->m);
    for (auto& w : core_->banners)
      if (auto b = w.lock()) live.push_back(std::move(b));
  }
  return static_cast<int>(std::count_if(live.begin(), live.end(), [](const auto& b) { return b->visible(); }));
}

void SimulatedNetwork::initialize(std::function<void(const pa::InitializationStatus&)> completion) {
  pa::InitializationStatus status;
  double delay = 0;
  {
    std::lock_guard lock(core_->m);
    core_->calls.push_back("initialize");
    // The status is copied now, so completion reports the adapters as they stood at this call, not
    // at delivery.
    status.adapterStatusMap = core_->config.adapters;
    delay = core_->config.initDelay;
  }
  core_->schedule(delay, [completion = std::move(completion), status = std::move(status)] {
    if (completion) completion(status);
  });
}

std::shared_ptr<pa::InterstitialAd> SimulatedNetwork::createInterstitial(const std::string& placementId) {
  core_->record(AdKind::Interstitial, "create", placementId);
  return std::make_shared<SimInterstitial>(core_, AdKind::Interstitial, placementId);
}

std::shared_ptr<pa::RewardedAd> SimulatedNetwork::createRewarded(const std::string& placementId) {
  core_->record(AdKind::Rewarded, "create", placementId);
  return std::make_shared<SimRewarded>(core_, AdKind::Rewarded, placementId);
}

// The height follows the width in whole dp: 360 gives 54, while 320 would give 48 and is raised to
// 50, and 700 would give 105 and is cut to 90.
pa::AdSize SimulatedNetwork::portraitAnchoredAdaptiveBannerSizeAtFullWidth() {
  std::lock_guard lock(core_->m);
  const int width = std::max(1, core_->config.screenWidth);
  // Anchored adaptive height: about a sixth of the width, within the usual 50..90 dp (in 64
  // bits, since the width is scene data).
  const long long height = std::clamp(static_cast<long long>(width) * 15 / 100, 50LL, 90LL);
  return {width, static_cast<int>(height)};
}

std::shared_ptr<pa::BannerView> SimulatedNetwork::createBanner(const std::string& placementId, pa::AdSize size,
                                                               pa::BannerAnchor position) {
  // Before the lock below, since record() takes m as well.
  core_->record(AdKind::Banner, "create", placementId);
  std::lock_guard lock(core_->m);
  auto banner = std::make_shared<SimBanner>(core_, placementId, core_->nextAd++, size, position);
  std::erase_if(core_->banners, [](const auto& w) { return w.expired(); });
  core_->banners.push_back(banner);
  return banner;
}

void SimulatedNetwork::loadAppOpen(const std::string& placementId, pa::ScreenOrientation orientation,
                                   const pa::LoadRequest& request, pa::AppOpenLoaded completion) {
  (void)orientation;
  (void)request;
  core_->record(AdKind::AppOpen, "load", placementId);
  Core::Plan p = core_->plan(AdKind::AppOpen, placementId);
  // Weak because the job lies in the Core's own list: a strong pointer there would be a cycle that
  // keeps the Core alive.
  std::weak_ptr<Core> weak = core_;
  core_->schedule(p.loadDelay, [weak, placementId, o = p.outcome, completion = std::move(completion)] {
    if (!completion) return;
    if (!o.fill) {
      completion(nullptr, pa::AdError{o.error});
      return;
    }
    // The ad object first exists here, so the caller gets either a ready ad and no error, or a
    // null ad with one.
    completion(std::make_shared<SimAppOpen>(weak, AdKind::AppOpen, placementId), std::nullopt);
  });
}

// ----- ScopedNetwork -----

ScopedNetwork::ScopedNetwork(NetworkConfig config, Delivery delivery, int workers)
    : network_(std::make_unique<SimulatedNetwork>(std::move(config), delivery, workers)) {
  // Installed for the life of this object, so code that asks for the platform's SDK meanwhile gets
  // this network.
  pa::installSdk(network_.get());
}

ScopedNetwork::~ScopedNetwork() {
  // Uninstalled before the shutdown, so nobody is handed a network that is stopping; an SDK
  // installed since by someone else is left in place.
  if (pa::sdk() == network_.get()) pa::installSdk(nullptr);
  network_->shutdown();
}

}  // namespace engine::ads_sdk
