/*
 * Raises a static flag, so the value is shared by all instances and outlives any of them.
 */
#include "flow/transfer_data.h"

namespace marbles {

std::int32_t transfer_data::a = 0;

void transfer_data::sceneStart() { self().keepAcrossLoads(); }

void transfer_data::datatransfer() { a = 1; }

void transfer_data::resetStatics() { a = 0; }

}  // namespace marbles
