/*
 * Tests ClientiBeforePost, the rule the data module puts on the recipients' BeforePost, using an
 * in-memory table built only from ClientiLayout's string fields. An empty DescriSuCC is filled
 * from Descrizione cut to sixty characters. A DescriSuCC that already holds text is kept.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/DataModule1.h"
#include "db/Field.h"
#include "layouts/TableLayouts.h"
#include "memdata/MemData.h"

namespace vz {
namespace {

// The recipients' text fields in an in-memory dataset, with the module's BeforePost rule.
class ClientiBeforePostTest : public testing::Test {
 protected:
  ClientiBeforePostTest() {
    clienti.SetName("Clienti");
    for (const LayoutField& field : ClientiLayout().Fields) {
      // Only string fields are kept, which covers the two columns the rule reads and writes.
      if (field.DataType == ftString) textFields.push_back(field);
    }
    CreateLayoutFields(textFields, clienti);
    // The rule is hooked up before Open, so it runs on every Post, the first one included.
    clienti.BeforePost = ClientiBeforePost;
    clienti.Open();
  }

  void Post(const std::string& descrizione, const std::string& descriSuCC) {
    clienti.FieldByName("Descrizione")->SetAsString(descrizione);
    clienti.FieldByName("DescriSuCC")->SetAsString(descriSuCC);
    clienti.Post();
  }
  std::string DescriSuCC() { return clienti.FieldByName("DescriSuCC")->AsString(); }

  std::vector<LayoutField> textFields;
  TMemData clienti;
};

TEST_F(ClientiBeforePostTest, AnEmptyDescriSuCCTakesTheNameCutToSixty) {
  // 110 characters, sixty "a" then fifty "b", so a cut at sixty leaves only the a's.
  const std::string longName = std::string(60, 'a') + std::string(50, 'b');
  const struct {
    std::string name;
    std::string expected;
  } kCases[] = {{"Mario Rossi", "Mario Rossi"}, {longName, std::string(60, 'a')}, {"", ""}};
  for (const auto& c : kCases) {
    clienti.Append();
    Post(c.name, "");
    EXPECT_EQ(DescriSuCC(), c.expected);
  }
}

TEST_F(ClientiBeforePostTest, ADescriSuCCWithTextIsKept) {
  clienti.Append();
  Post("Mario Rossi", "");
  // A later change of name leaves DescriSuCC alone, since it is no longer empty.
  clienti.Edit();
  clienti.FieldByName("Descrizione")->SetAsString("Mario Rossi S.p.A.");
  clienti.Post();
  EXPECT_EQ(DescriSuCC(), "Mario Rossi");
  clienti.Append();
  Post("Luigi Bianchi", "Conto Bianchi");
  EXPECT_EQ(DescriSuCC(), "Conto Bianchi");
}

}  // namespace
}  // namespace vz
