/*
 * Holds one process-wide folder path, empty until Set is called, that callers read back by
 * reference.
 */
#include "engine/services/ServiceFolder.h"

namespace Engine::ServiceFolder {
namespace {
std::filesystem::path& Folder() {
    static std::filesystem::path f;
    return f;
}
}  // namespace
void Set(const std::filesystem::path& folder) { Folder() = folder; }
const std::filesystem::path& Get() { return Folder(); }
}  // namespace Engine::ServiceFolder
