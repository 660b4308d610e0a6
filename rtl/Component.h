#pragma once
// The root of the program's named, owned objects (datasets, fields, importers, windows' parts).
// An owner destroys what it owns; a component that refers to another asks to be told when that
// one goes away, so that no reference outlives its target.
#include <string>
#include <vector>

#include "rtl/Exception.h"

namespace vz {

class EComponentError : public Exception {
 public:
  using Exception::Exception;
};

enum class TOperation { opInsert, opRemove };

class TComponent {
 public:
  // Registers with `owner` (when given), which then destroys this component with itself.
  explicit TComponent(TComponent* owner = nullptr);
  // Tells every component that asked (FreeNotification) and the owner's components that this one
  // goes away, destroys the owned components, and leaves the owner.
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  // Windows-1252 name; empty by default.
  const std::string& Name() const { return name_; }
  // Raises EComponentError "Component name "%s" is not valid" unless the name is empty or an
  // identifier (a letter or '_', then letters, digits and '_'), and "A component named %s already
  // exists" when another component of the same owner has it (compared without regard to case).
  void SetName(const std::string& name);

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  // The owned component at `index`, in order of insertion. Raises EListError
  // "List index out of bounds (%d)" outside 0..ComponentCount()-1.
  TComponent* Components(int index) const;
  // The owned component with that name (without regard to case), or nullptr.
  TComponent* FindComponent(const std::string& name) const;

  // Takes `component` over from its owner, if any; Notification(component, opInsert) reaches this
  // component and its owned ones.
  void InsertComponent(TComponent* component);
  // Gives `component` up without destroying it, then sends Notification(component, opRemove).
  void RemoveComponent(TComponent* component);
  // Destroys every owned component, the last one first, without telling the others.
  void DestroyComponents();

  // `component` will receive Notification(this, opRemove) when this component is destroyed; the
  // link is kept both ways, so whichever of the two goes first undoes it.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);

  // True from the start of destruction (derived destructors call Destroying()).
  bool IsDestroying() const { return destroying_; }
  // True while the component's stored settings are being loaded; owners set it around the load.
  bool IsLoading() const { return loading_; }
  void SetLoading(bool loading) { loading_ = loading; }

 protected:
  // Called when `component` is inserted into or removed from this component's owner chain or
  // when a component this one asked about goes away. A removed component may be half destroyed:
  // overrides only compare it with their references, clear those that match, and then call this,
  // which passes the message on to the owned components.
  virtual void Notification(TComponent* component, TOperation operation);
  // Marks the start of destruction; a derived destructor calls it first so that its own code
  // and its components can tell that the owner is going away.
  void Destroying() { destroying_ = true; }

 private:
  void Unlink(TComponent* component);

  TComponent* owner_ = nullptr;
  std::string name_;
  std::vector<TComponent*> components_;
  std::vector<TComponent*> freeNotifies_;
  bool destroying_ = false;
  bool loading_ = false;
};

}  // namespace vz
