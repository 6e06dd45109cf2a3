#pragma once

#include "ads/AdAdapter.h"

namespace marbles {

// A network adapter that exists only as configuration: no provider name, never ready.
class AdapterIronSource : public AdAdapter {};

}  // namespace marbles
