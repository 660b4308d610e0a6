#include "storage/ArnoSession.h"

#include <algorithm>

#include "storage/ArnoPassword.h"

namespace vz {

namespace {

constexpr const char* kMsgPasswordInvalid = "Password is invalid. Try again";
constexpr int kDefaultPasswordAttempts = 3;

}  // namespace

void TArnoSession::RegisterDatabase(TArnoDatabase* database) {
  if (!database || std::find(databases_.begin(), databases_.end(), database) != databases_.end())
    return;
  databases_.push_back(database);
}

void TArnoSession::UnregisterDatabase(TArnoDatabase* database) {
  databases_.erase(std::remove(databases_.begin(), databases_.end(), database), databases_.end());
}

void TArnoSession::AddKnownPassword(const std::string& password) {
  if (!password.empty()) ++known_[password];
}

void TArnoSession::RemoveKnownPassword(const std::string& password) {
  const auto it = known_.find(password);
  if (it != known_.end() && --it->second <= 0) known_.erase(it);
}

bool TArnoSession::TryPassword(TPasswordBlock& block, std::string& password,
                               const std::string& candidate) {
  const bool right = ::vz::TryPassword(block, candidate, cipher_);
  // The key schedule holds the candidate; it is not kept past the test.
  cipher_.Burn();
  if (right) password = candidate;
  return right;
}

bool TArnoSession::RequestPassword(std::string& password) {
  if (!OnPassword) return false;
  // Giving up is the handler's false. Anything it raises is a real failure (no dialog could be
  // shown, no memory) and goes on to the table's open, which then fails with that reason
  // instead of a misleading "Invalid password"; the store is emptied either way.
  std::string entered = password;
  if (!OnPassword(entered)) return false;
  password = std::move(entered);
  return true;
}

void TArnoSession::WarnInvalidPassword() {
  if (!OnPasswordWarning) return;
  try {
    OnPasswordWarning(kMsgPasswordInvalid);
  } catch (...) {
    // The warning is a courtesy; the next prompt follows whether or not it could be shown.
  }
}

bool TArnoSession::CheckPassword(TPasswordBlock& block, std::string& password) {
  if (!password.empty() && TryPassword(block, password, password)) return true;
  for (const auto& [known, holds] : known_) {
    if (TryPassword(block, password, known)) return true;
  }
  if (passwordAttempts_ < 1) passwordAttempts_ = kDefaultPasswordAttempts;
  // Each prompt starts from the previous entry, so the user can correct a typing slip.
  std::string entered = password;
  for (int attempt = 1; attempt <= passwordAttempts_; ++attempt) {
    if (!RequestPassword(entered)) return false;
    if (TryPassword(block, password, entered)) {
      AddKnownPassword(password);
      return true;
    }
    if (attempt < passwordAttempts_) WarnInvalidPassword();
  }
  return false;
}

TArnoSession& ArnoSession() {
  // Never destroyed: a database destroyed during program exit, after any static of this file,
  // must still find the session to leave it.
  static TArnoSession& session = *new TArnoSession();
  return session;
}

}  // namespace vz
