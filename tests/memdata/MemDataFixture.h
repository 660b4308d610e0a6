#pragma once
// Small in-memory datasets made by code, and a scratch folder for batch files.
#include <string>

#include "TempFolder.h"
#include "db/BooleanField.h"
#include "db/DateTimeFields.h"
#include "db/FieldFactory.h"
#include "db/NumericFields.h"
#include "db/StringFields.h"
#include "memdata/MemData.h"

namespace vz::test {

// Adds a field of class F named `name` to `dataSet`, which owns it.
template <typename F>
F* AddField(TDataSet& dataSet, const std::string& name, int size = 0) {
  auto* field = new F(&dataSet);
  field->SetFieldName(name);
  if (size > 0) field->SetSize(size);
  field->SetDataSet(&dataSet);
  return field;
}

// A dataset named "Batch" with one field of each kind a card uses:
// Nome string 12, Importo currency, Pezzi integer, Urgente Boolean, Giorno date, Peso float.
struct Batch {
  TMemData data;
  TStringField* nome;
  TCurrencyField* importo;
  TIntegerField* pezzi;
  TBooleanField* urgente;
  TDateField* giorno;
  TFloatField* peso;

  Batch() {
    data.SetName("Batch");
    nome = AddField<TStringField>(data, "Nome", 12);
    importo = AddField<TCurrencyField>(data, "Importo");
    pezzi = AddField<TIntegerField>(data, "Pezzi");
    urgente = AddField<TBooleanField>(data, "Urgente");
    giorno = AddField<TDateField>(data, "Giorno");
    peso = AddField<TFloatField>(data, "Peso");
  }

  // Appends and posts one row; empty texts leave their fields null.
  void Add(const std::string& nomeText, const std::string& importoText = "",
           const std::string& pezziText = "", const std::string& urgenteText = "",
           const std::string& giornoText = "", const std::string& pesoText = "") {
    data.Append();
    if (!nomeText.empty()) nome->SetText(nomeText);
    if (!importoText.empty()) importo->SetText(importoText);
    if (!pezziText.empty()) pezzi->SetText(pezziText);
    if (!urgenteText.empty()) urgente->SetText(urgenteText);
    if (!giornoText.empty()) giorno->SetText(giornoText);
    if (!pesoText.empty()) peso->SetText(pesoText);
    data.Post();
  }

  // The RecId of every row, in order (moves to the last row).
  std::vector<int> RecIds() {
    std::vector<int> ids;
    for (data.First(); !data.Eof(); data.Next()) ids.push_back(data.RecIdField()->AsInteger());
    return ids;
  }

  // The names of every row, in order.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (data.First(); !data.Eof(); data.Next()) names.push_back(nome->AsString());
    return names;
  }
};

// The blob field types the blob tests run over.
inline constexpr TFieldType kBlobTypes[] = {ftMemo, ftFmtMemo, ftBlob, ftGraphic};

// An open dataset named "Blobs" with an integer key N and a blob field M of `type` (one of
// kBlobTypes), with four rows: N = 1 .. 4, M = "abcdefg", "bb", null and Binary().
struct BlobRows {
  TMemData data;
  TIntegerField* n;
  TField* m;

  // A value that no text conversion may touch: a zero byte, a byte no Windows-1252 character
  // has, and 0xFF.
  static std::string Binary() { return std::string("g\0\x81\xff", 4); }

  explicit BlobRows(TFieldType type) {
    data.SetName("Blobs");
    n = AddField<TIntegerField>(data, "N");
    m = CreateFieldOfType(type, &data);
    m->SetFieldName("M");
    m->SetDataSet(&data);
    data.Open();
    int key = 1;
    for (const std::string& value :
         {std::string("abcdefg"), std::string("bb"), std::string(), Binary()}) {
      data.Append();
      n->SetAsInteger(key++);
      if (!value.empty()) m->SetAsString(value);
      data.Post();
    }
  }
};

}  // namespace vz::test
