#pragma once
// The application's registry of named top-level components (forms, data modules), through which
// code that knows only a name reaches them, as a mapping expression's LOOKUP does. A registered
// component leaves the registry when it is destroyed. Used from the user-interface thread only.
#include <string>

namespace vz {

class TComponent;

void RegisterApplicationComponent(TComponent* component);
void UnregisterApplicationComponent(TComponent* component);
// The registered component named `name` (without regard to case), or nullptr.
TComponent* FindApplicationComponent(const std::string& name);

}  // namespace vz
