/*
 * Keeps the registry as a plain vector of raw pointers in registration order, searched linearly on
 * each call. TComponent's destructor calls UnregisterApplicationComponent, which is how a
 * destroyed component leaves.
 */
#include "rtl/ComponentRegistry.h"

#include <algorithm>
#include <vector>

#include "rtl/Component.h"
#include "rtl/Text.h"

namespace vz {
namespace {

// Never destroyed, so that components destroyed at exit can still leave it.
std::vector<TComponent*>& ApplicationComponents() {
  static auto* components = new std::vector<TComponent*>;
  return *components;
}

}  // namespace

void RegisterApplicationComponent(TComponent* component) {
  std::vector<TComponent*>& components = ApplicationComponents();
  // Registering the same component twice keeps one entry.
  if (std::find(components.begin(), components.end(), component) == components.end())
    components.push_back(component);
}

void UnregisterApplicationComponent(TComponent* component) {
  std::vector<TComponent*>& components = ApplicationComponents();
  // Unregistering a component that is not there changes nothing.
  components.erase(std::remove(components.begin(), components.end(), component), components.end());
}

TComponent* FindApplicationComponent(const std::string& name) {
  // The first match in registration order wins, with names compared by SameText.
  for (TComponent* component : ApplicationComponents())
    if (SameText(component->Name(), name)) return component;
  return nullptr;
}

}  // namespace vz
