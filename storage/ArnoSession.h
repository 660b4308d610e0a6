#pragma once
// TArnoSession: the table engine's one process-wide object. It knows the database objects of
// the process and decides whether a password opens a protected table file: it tries the
// table's own password, then the passwords known from this run, then asks through OnPassword.
//
// The session refers to its databases without owning them: a database registers when it is
// made and leaves when it is destroyed, so the two can go away in any order. The known
// passwords live in memory only; they are never written, logged or shown.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "storage/ArnoCursor.h"
#include "storage/Sapphire.h"

namespace vz {

class TArnoDatabase;

// Asked for a password: `password` holds the previous entry (or the table's own text) and
// receives the answer. True: a password was given; false: the user gave up.
using TArnoPasswordEvent = std::function<bool(std::string& password)>;
// Told that an entered password was wrong and another attempt follows.
using TArnoPasswordWarningEvent = std::function<void(const std::string& message)>;

class TArnoSession {
 public:
  TArnoSession() = default;
  TArnoSession(const TArnoSession&) = delete;
  TArnoSession& operator=(const TArnoSession&) = delete;

  // ---- Databases (non-owning) ----
  // Appends `database` unless it is listed.
  void RegisterDatabase(TArnoDatabase* database);
  // Removes it; an unlisted database is ignored.
  void UnregisterDatabase(TArnoDatabase* database);
  int DatabaseCount() const { return static_cast<int>(databases_.size()); }
  // The registered databases in order of creation.
  const std::vector<TArnoDatabase*>& Databases() const { return databases_; }

  // ---- Known passwords ----
  // Passwords are compared byte for byte: the cipher tells "Abc" from "abc". Each Add holds the
  // text once more and each Remove releases one hold, so two tables that set the same password
  // each keep it known until both have cleared it. The empty text is never known.
  void AddKnownPassword(const std::string& password);
  void RemoveKnownPassword(const std::string& password);
  int KnownPasswordCount() const { return static_cast<int>(known_.size()); }

  // ---- Password checks ----
  // Tests `candidate` on the stored block (TryPassword of ArnoPassword.h with the session's
  // cipher). On success the block becomes plain and `password` := candidate; a wrong
  // candidate changes nothing.
  bool TryPassword(TPasswordBlock& block, std::string& password, const std::string& candidate);
  // Whether a password opens the table: the table's own `password`, then each known password
  // in byte order, then up to PasswordAttempts entries through RequestPassword (a value below 1
  // is first set to 3). A wrong entry before the last calls OnPasswordWarning with "Password is
  // invalid. Try again"; an entry that opens the table becomes known. On success `block` is
  // plain and `password` is the one that opened it; on failure both are unchanged.
  bool CheckPassword(TPasswordBlock& block, std::string& password);
  // Asks OnPassword; false without a handler and when the user gives up (the prompt was
  // cancelled). What the handler raises propagates, leaving `password` unchanged.
  bool RequestPassword(std::string& password);

  int PasswordAttempts() const { return passwordAttempts_; }
  void SetPasswordAttempts(int attempts) { passwordAttempts_ = attempts; }

  TArnoPasswordEvent OnPassword;
  TArnoPasswordWarningEvent OnPasswordWarning;

 private:
  void WarnInvalidPassword();

  std::vector<TArnoDatabase*> databases_;
  std::map<std::string, int> known_;  // password -> number of holds
  int passwordAttempts_ = 3;
  TSapphire cipher_;
};

// The process-wide session, made on first use and never destroyed, so that databases
// destroyed during program exit can still leave it.
TArnoSession& ArnoSession();

}  // namespace vz
