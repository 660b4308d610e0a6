#pragma once
// The import engine's message table: every caption and message text of the engine, addressed by
// index, in English. The texts are modifiable (a program may translate them before an import
// runs); the engine reads them when it needs them.
#include <array>
#include <string>

namespace vz {

inline constexpr int kImpMessageCount = 158;

// Indexes the engine itself uses.
enum ImpMessageIndex : int {
  kImpMsgPropertyMissing = 0,  // "Property %s wasn't specified."
  kImpMsgCompleted = 1,
  kImpMsgFailed = 2,
  kImpMsgImporting = 8,
  kImpMsgNoProcessDialog = 9,
  kImpMsgCancel = 12,
  kImpMsgCanceled = 17,
  kImpMsgAllFiles = 87,
  kImpMsgProcessed = 96,
  kImpMsgErrors = 97,
  kImpMsgAdded = 98,
  kImpMsgUpdated = 99,
  kImpMsgDeleted = 100,
  kImpMsgTrue = 117,
  kImpMsgFalse = 118,
};

// The table itself, created with its defaults on first use; lives until the program ends. Used
// from the user-interface thread only.
std::array<std::string, kImpMessageCount>& ImpMessages();
// The text at `index`; empty outside 0..157.
const std::string& ImpMessage(int index);

}  // namespace vz
