// Fixed costs of one spcSynSpeak request through the real voxgate.dll (memory mode): an empty
// request, in which the engine plays nothing, and a request refused because another is under way.
// The refused request is the export call, the one-request guard (one interlocked exchange) and the
// return, nothing else: the guard's cost per request shows as its difference to a forwarded call.
#pragma once

#include <cstdint>

#include "front_client.h"

namespace bench {

struct RequestCosts {
  double empty_ns = 0;    // per request that the engine answers without audio
  double refused_ns = 0;  // per request made from inside the host callback, refused at once
  int32_t refused_result = 0;
};

RequestCosts request_costs(const demo::FrontClient& front, uint32_t requests);

}  // namespace bench
