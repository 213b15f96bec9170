#pragma once
// Registers the content names of the level flow, the progression models and the input relays.

namespace Client {
void RegisterFlowTypes();
}
