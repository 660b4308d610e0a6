#pragma once
// The stored layouts of the program's four table files: the address book, the post offices,
// the sender company and the municipalities. They define the empty tables the build puts in
// the program folder and the persistent fields of the tables the program opens, so both
// always agree field for field.
#include <span>

#include "db/FieldType.h"

namespace vz {

class TDataSet;
class TFieldDefs;

// One stored field. Texts are Windows-1252.
struct LayoutField {
  const char* Name;
  TFieldType DataType;
  int Size;                  // characters of a string field, 0 for the other types
  const char* DisplayLabel;  // null when the field shows its own name
};

// One table file: its name in the program folder and its fields in descriptor order.
struct TableLayout {
  const char* TableName;
  std::span<const LayoutField> Fields;
};

// Recipients, "Clienti.d": 91 fields, an AutoInc key `Codice` first.
const TableLayout& ClientiLayout();
// Post offices, "UfficioPostale.d": the single field `Ufficio`.
const TableLayout& UfficioPostaleLayout();
// Sender company, "AnagaAzienda.d": eight fields.
const TableLayout& AnagaAziendaLayout();
// Municipalities, "Comuni.d": `Progressivo`, `COMUNE`, `PROVINCIA`, `CODAVVPOST`.
const TableLayout& ComuniLayout();

// The three tables the program opens at start-up and writes back, in their opening order.
std::span<const TableLayout* const> PersistentTableLayouts();

// Appends one definition per field of `layout`, in order, to `defs`.
void AddLayoutFieldDefs(const TableLayout& layout, TFieldDefs& defs);

// Adds to the closed `dataSet` one persistent field per entry of `fields`, in order, owned by
// the dataset: the field class of the type, the size and display label of the entry, the
// component name `dataSet`'s name + field name (RaccomandaNumRaccomandata), and "0.######" as
// the display format of float fields. Raises as TField::SetDataSet on an open dataset.
void CreateLayoutFields(std::span<const LayoutField> fields, TDataSet& dataSet);

}  // namespace vz
