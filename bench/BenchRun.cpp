// One piece of work per process, for scripts/bench to time from outside as a user's process
// runs it: the data sets are written by "make", and every other command does its work on a
// file and prints one number, so that the work cannot be skipped.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "BenchWorkbook.h"
#include "CardBatch.h"
#include "RecipientsTable.h"
#include "db/Field.h"
#include "storage/ArnoTable.h"

namespace vz {
namespace {

constexpr int kRecipients = 100000;

// Writes the rows of an open dataset as tab-separated text, names first, for the SQL peer.
void WriteTabSeparated(TDataSet& table, const std::string& file) {
  std::ofstream out(file, std::ios::binary);
  for (int i = 0; i < table.FieldCount(); ++i)
    out << (i ? "\t" : "") << table.Fields(i)->FieldName();
  out << '\n';
  for (table.First(); !table.Eof(); table.Next()) {
    for (int i = 0; i < table.FieldCount(); ++i)
      out << (i ? "\t" : "") << table.Fields(i)->AsString();
    out << '\n';
  }
}

void Make(const std::string& folder) {
  Recipients(kRecipients, "")->SaveTableFile(folder + "/recipients.d", 0, false, "");
  {
    TArnoTable table;
    table.SetTableName(folder + "/recipients.d");
    table.Open();
    WriteTabSeparated(table, folder + "/recipients.tsv");
  }
  {
    bench::CardBatch cards;
    cards.Fill();
    cards.data.SaveToDelimitedFile(folder + "/cards.bck");
  }
  const test::Bytes workbook = bench::BuildWorkbook();
  std::ofstream(folder + "/workbook.xls", std::ios::binary)
      .write(reinterpret_cast<const char*>(workbook.data()), std::streamsize(workbook.size()));
}

long ReadEveryField(TDataSet& table) {
  long bytes = 0;
  for (table.First(); !table.Eof(); table.Next()) {
    for (int i = 0; i < table.FieldCount(); ++i) bytes += long(table.Fields(i)->AsString().size());
  }
  return bytes;
}

long Run(const std::string& command, const std::string& file) {
  if (command == "batch") {
    bench::CardBatch cards;
    cards.data.LoadFromDelimitedFile(file);
    return cards.data.RecordCount();
  }
  TArnoTable table;
  table.SetTableName(file);
  table.Open();
  if (command == "read") return ReadEveryField(table);
  if (command == "index") {
    table.SetSortOptions({vsoCaseInsensitive});
    table.SetIndexFieldNames("Descrizione");
  }
  return table.RecordCount();
}

}  // namespace
}  // namespace vz

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s make FOLDER | open|read|index|batch FILE\n", argv[0]);
    return 2;
  }
  try {
    if (std::strcmp(argv[1], "make") == 0) {
      vz::Make(argv[2]);
    } else {
      std::printf("%ld\n", vz::Run(argv[1], argv[2]));
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
