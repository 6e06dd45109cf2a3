/*
 * Keeps at most one waiting reward completion in an atomic pointer; whoever swaps the pointer out
 * owns the object and alone deletes or queues it.
 */
#include "ads/AdAdapter.h"

#include "ads/ThreadSaveExecutor.h"

namespace marbles {

AdAdapter::~AdAdapter() { delete rewardAction_.exchange(nullptr); }

void AdAdapter::ShowRewarded(Action callback) { SetRewardAction(std::move(callback)); }

void AdAdapter::SetRewardAction(Action action) {
  // An empty function is stored as null, so it counts as no completion.
  Action* fresh = action ? new Action(std::move(action)) : nullptr;
  delete rewardAction_.exchange(fresh);
}

void AdAdapter::GiveReward() {
  std::unique_ptr<Action> taken(rewardAction_.exchange(nullptr));
  if (taken) ThreadSaveExecutor::Execute(std::move(*taken));
}

}  // namespace marbles
