#pragma once
// Registers the debug tools' content types.

namespace Client {

void RegisterDebugTypes();

}  // namespace Client
