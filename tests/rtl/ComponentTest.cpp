/*
 * Checks TComponent ownership and notification: an owner destroys what it owns, keeps its
 * children's names unique, and tells owned siblings and FreeNotification subscribers when a
 * component is removed. Probe logs its destruction and the notifications it receives into an
 * optional shared vector, and drops its single stored reference when told that component is going
 * away. Each test builds a small owner tree and checks the log, counts or pointers after
 * deletions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rtl/Component.h"

namespace vz {
namespace {

// Records what it hears and drops its reference when the referenced component goes away.
class Probe : public TComponent {
 public:
  // log may be null; the probe then records nothing.
  explicit Probe(TComponent* owner, std::vector<std::string>* log = nullptr)
      : TComponent(owner), log_(log) {}
  ~Probe() override {
    Destroying();
    if (log_) log_->push_back("destroy " + Name());
  }

  void SetTarget(TComponent* target) {
    // Unsubscribes from the old target first, so it cannot later notify this probe about a
    // reference the probe no longer holds.
    if (target_) target_->RemoveFreeNotification(this);
    target_ = target;
    if (target_) target_->FreeNotification(this);
  }
  TComponent* Target() const { return target_; }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    if (log_) {
      log_->push_back(
          Name() +
          (operation == TOperation::opRemove ? " heard removal of " : " heard insert of ") +
          component->Name());
    }
    // Only removal of the component it points at clears target_; other removals leave it alone.
    if (operation == TOperation::opRemove && component == target_) target_ = nullptr;
    // Passes the notification on so the base class handling still runs.
    TComponent::Notification(component, operation);
  }

 private:
  std::vector<std::string>* log_;
  TComponent* target_ = nullptr;
};

TEST(ComponentTest, OwnerDestroysOwnedComponentsLastFirst) {
  std::vector<std::string> log;
  auto* owner = new Probe(nullptr, &log);
  owner->SetName("Form");
  Probe* a = new Probe(owner, &log);
  a->SetName("A");
  Probe* b = new Probe(owner, &log);
  b->SetName("B");
  EXPECT_EQ(owner->ComponentCount(), 2);
  // Lookup ignores case: "b" finds the component named "B".
  EXPECT_EQ(owner->FindComponent("b"), b);
  EXPECT_EQ(owner->FindComponent("C"), nullptr);
  EXPECT_EQ(b->Owner(), owner);
  log.clear();
  delete owner;
  // Form logs in its own destructor body before the base destructor frees its children, and those
  // go B then A, the reverse of creation.
  const std::vector<std::string> expected = {"destroy Form", "destroy B", "destroy A"};
  EXPECT_EQ(log, expected);
}

TEST(ComponentTest, FreeNotificationClearsReferencesEitherWay) {
  TComponent form;
  auto* dataset = new Probe(&form);
  dataset->SetName("Clienti");
  auto* importer = new Probe(nullptr);  // not owned by the form: only FreeNotification tells it
  importer->SetTarget(dataset);
  // The dataset is owned by the form, yet deleting it must still reach the unowned importer
  // through its subscription.
  delete dataset;
  EXPECT_EQ(importer->Target(), nullptr);

  // The referring component going first must not leave a dangling link behind.
  auto* other = new Probe(&form);
  auto* referrer = new Probe(nullptr);
  referrer->SetTarget(other);
  // Deleting the referrer first must take it off other's notification list, otherwise deleting
  // other would call into a freed probe.
  delete referrer;
  delete other;
  delete importer;
  // Deleting an owned component removes it from its owner, so the stack form ends empty and frees
  // nothing in its destructor.
  EXPECT_EQ(form.ComponentCount(), 0);
}

TEST(ComponentTest, SiblingsHearRemovalThroughTheOwner) {
  std::vector<std::string> log;
  TComponent form;
  auto* source = new Probe(&form, &log);
  source->SetName("Source");
  auto* table = new Probe(&form, &log);
  table->SetName("Table");
  log.clear();
  delete table;
  // Table logs its destruction before the owner removes it and notifies the remaining sibling;
  // Table itself hears nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"destroy Table", "Source heard removal of Table"}));
}

TEST(ComponentTest, NamesAreIdentifiersUniqueWithinTheOwner) {
  TComponent form;
  auto* a = new Probe(&form);
  auto* b = new Probe(&form);
  a->SetName("Clienti");
  // Uniqueness ignores case, so a differently cased duplicate is refused.
  EXPECT_THROW(b->SetName("CLIENTI"), EComponentError);
  // A leading digit, a space, a hyphen and a byte above 0x7F each make a name invalid.
  const char* kInvalid[] = {"1abc", "a b", "a-b", "\xE8"};
  for (const char* name : kInvalid) EXPECT_THROW(b->SetName(name), EComponentError) << name;
  b->SetName("_Clienti2");
  // Setting a component's current name again does not clash with itself.
  a->SetName("Clienti");  // its own name again
  // An empty name is accepted.
  a->SetName("");
  EXPECT_EQ(b->Name(), "_Clienti2");
  try {
    b->SetName("\xE8");
  } catch (const EComponentError& e) {
    // The message converts the rejected Windows-1252 name to UTF-8, so the single byte appears as
    // two.
    EXPECT_STREQ(e.what(), "Component name \"\xC3\xA8\" is not valid");
  }
}

TEST(ComponentTest, InsertMovesBetweenOwners) {
  TComponent first, second;
  auto* c = new Probe(&first);
  // Inserting into a second owner takes the component out of the first owner's list.
  second.InsertComponent(c);
  EXPECT_EQ(first.ComponentCount(), 0);
  EXPECT_EQ(second.Components(0), c);
  // Components indexes from 0; an index past the end throws EListError.
  EXPECT_THROW(second.Components(1), EListError);
  second.RemoveComponent(c);
  EXPECT_EQ(c->Owner(), nullptr);
  // After RemoveComponent nothing owns c, so the test must delete it itself.
  delete c;
}

}  // namespace
}  // namespace vz
