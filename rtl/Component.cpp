/*
 * Keeps the ownership tree and the two-way free-notification links of TComponent in step through
 * construction, renaming, re-parenting and destruction. An owner holds raw pointers to its
 * components in insertion order and deletes them in DestroyComponents, while each component points
 * back through owner_. Inserting, removing and destroying each send Notification down the owner's
 * subtree. An opRemove also drops any free-notification link to the departing component, so
 * neither list keeps it.
 */
#include "rtl/Component.h"

#include <algorithm>
#include <cctype>

#include "rtl/ComponentRegistry.h"
#include "rtl/Text.h"

namespace vz {
namespace {

// Non-empty, not starting with a digit, and only letters, digits and '_': "_a1" passes, while "1a"
// and "a-b" do not.
bool IsIdentifier(const std::string& name) {
  const auto identChar = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  };
  return !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0])) &&
         std::all_of(name.begin(), name.end(), identChar);
}

void Erase(std::vector<TComponent*>& list, TComponent* component) {
  list.erase(std::remove(list.begin(), list.end(), component), list.end());
}

}  // namespace

TComponent::TComponent(TComponent* owner) {
  // Insertion runs before any derived constructor body, so the opInsert it sends sees this object
  // as a plain TComponent.
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  // Set first so that code reached by the notifications below can see IsDestroying() on this
  // object.
  Destroying();
  UnregisterApplicationComponent(this);
  // Each one told may drop its link to us, so the list is taken first.
  const std::vector<TComponent*> notifies = std::move(freeNotifies_);
  // A moved-from vector is valid but not known to be empty, hence the explicit clear.
  freeNotifies_.clear();
  for (TComponent* component : notifies) {
    // Dropping the back link before the call leaves the notified component nothing to unlink about
    // this one.
    Erase(component->freeNotifies_, this);
    component->Notification(this, TOperation::opRemove);
  }
  DestroyComponents();
  // Unset for components deleted by their owner's DestroyComponents, so only a component destroyed
  // on its own tells its former owner and siblings.
  if (owner_) owner_->RemoveComponent(this);
}

void TComponent::SetName(const std::string& name) {
  // An unchanged name returns at once, so setting the current name never raises.
  if (name == name_) return;
  if (!name.empty() && !IsIdentifier(name))
    throw EComponentError("Component name \"" + AnsiToUtf8(name) + "\" is not valid");
  if (!name.empty() && owner_) {
    const TComponent* existing = owner_->FindComponent(name);
    // Finding this component itself lets a rename that changes only case pass, e.g. "Table1" to
    // "TABLE1".
    if (existing && existing != this)
      throw EComponentError("A component named " + AnsiToUtf8(name) + " already exists");
  }
  name_ = name;
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return components_[index];
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  // An empty name matches nothing, although unnamed components are allowed.
  if (name.empty()) return nullptr;
  for (TComponent* component : components_) {
    if (SameText(component->name_, name)) return component;
  }
  return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
  // Leaving the old owner first sends that owner's chain an opRemove; a component already owned
  // here moves to the end of the list.
  if (component->owner_) component->owner_->RemoveComponent(component);
  components_.push_back(component);
  component->owner_ = this;
  Notification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  Erase(components_, component);
  component->owner_ = nullptr;
  Notification(component, TOperation::opRemove);
}

void TComponent::DestroyComponents() {
  // The owner is going away with all it owns, so the siblings are not told of each other's end;
  // components that asked for a free notification still are.
  while (!components_.empty()) {
    TComponent* last = components_.back();
    // Popped and detached before the delete, so the child's destructor does not call
    // RemoveComponent on this owner.
    components_.pop_back();
    last->owner_ = nullptr;
    delete last;
  }
}

void TComponent::FreeNotification(TComponent* component) {
  if (component == nullptr || component == this) return;
  // Only this side is searched, because the functions here add and remove both directions
  // together.
  if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) == freeNotifies_.end()) {
    freeNotifies_.push_back(component);
    component->freeNotifies_.push_back(this);
  }
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  Unlink(component);
}

void TComponent::Unlink(TComponent* component) {
  Erase(freeNotifies_, component);
  Erase(component->freeNotifies_, this);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  // A removed component loses its free-notification link before the message spreads.
  if (operation == TOperation::opRemove) Unlink(component);
  // The list may shrink while the message travels, so it walks by index from the end.
  for (size_t i = components_.size(); i-- > 0;) {
    if (i < components_.size()) components_[i]->Notification(component, operation);
  }
}

}  // namespace vz
