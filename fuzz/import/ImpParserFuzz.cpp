// Mapping lines are typed by users: any bytes must give a value or one of the language's
// exceptions, never a crash, a hang or a stack overflow.
#include <cstddef>
#include <cstdint>
#include <string>

#include "import/ImpParser.h"
#include "rtl/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vz::TImpParser parser;
  // Every name resolves to a number, so that arithmetic deep inside the input gets exercised.
  parser.OnEvaluate = [](vz::TImpParser&, const std::string& name, vz::ExpArgs&, int,
                         vz::Variant& value, bool&) {
    if (name.size() == 1) value = vz::Variant(static_cast<int32_t>(name[0]));
  };
  parser.SetText(std::string(reinterpret_cast<const char*>(data), size));
  try {
    parser.Evaluate();
  } catch (const vz::Exception&) {
  }
  return 0;
}
