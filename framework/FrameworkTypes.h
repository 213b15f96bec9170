#pragma once
// Registers the framework's components under their content names.

namespace Tamsel {
void RegisterFrameworkTypes();
}
