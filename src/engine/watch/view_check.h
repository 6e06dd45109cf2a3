#pragma once

// Whether a race is worth watching, frame by frame, from the picture the player gets: the
// leading racer (by the race order) is inside the view, not hidden behind a piece drawn opaque
// and not under a panel of the screen; and the view itself is never inside a piece or down in a
// piece's hollow. Over a race, from the start to the winner's finish.

#include <string>

#include "engine/runtime/draw_list.h"
#include "engine/runtime/runtime.h"
#include "engine/watch/race_watch.h"

namespace engine::watch {

struct ViewJudgement {
  bool inFrame = false;      // inside the view's picture
  bool behindPiece = false;  // a piece drawn opaque is between the view and it
  bool underPanel = false;   // a panel or button of the screen covers it
  bool viewInside = false;   // the view is inside a piece or its hollow
  bool seen() const { return inFrame && !behindPiece && !underPanel; }
};

// The leader at `leader` in the picture of `list`, with the runtime's physics for sight.
ViewJudgement judgeView(Runtime& runtime, const DrawList& list, platform::Vec3 leader);

struct ViewTally {
  int frames = 0;            // race frames: from the start to the winner's finish
  int seen = 0;              // of them, with the leader seen
  int inside = 0;            // with the view inside a piece or its hollow
  int outOfFrame = 0;        // with the leader outside the picture
  int behindPiece = 0;       // in it, but behind a piece drawn opaque
  int underPanel = 0;        // in it and in the open, but under a panel
  double longestHidden = 0;  // seconds of the longest run of frames without the leader
  bool finished = false;     // the winner finished within the bound
  double share() const { return frames ? double(seen) / frames : 0; }
  ViewTally& operator+=(const ViewTally& t);  // races one after another; finished is not summed
};

// Starts `scene` and runs it (pressing `startControl` after a second, as autoplay would not when
// off) until the winner finishes or `boundSeconds` pass, judging every frame's picture at the
// runtime's window size.
ViewTally watchRace(Runtime& runtime, const RaceWatch& watch, const std::string& scene, const std::string& startControl,
                    double boundSeconds = 120);

}  // namespace engine::watch
