/*
 * Builds an in-memory recipients store for the benchmarks from a 91-column layout table.
 * Recipients turns the layout into field definitions, loads the empty table image they give into a
 * new cursor, and reuses one record buffer. For each row, every column's text is converted into
 * that buffer at the field's offset, and the buffer is then stored as a new record. Afterwards the
 * buffer is disposed, all records are accepted and the password is set. Value draws on a generator
 * seeded with 42, so equal record counts give equal rows.
 */
#include "RecipientsTable.h"

#include <iterator>
#include <map>
#include <random>

#include "db/FieldDefs.h"
#include "storage/ArnoDescriptors.h"
#include "storage/ArnoValueText.h"

namespace vz {
namespace {

// Recipients layout: name, type ('a' AutoInc, 's' String, 'm' Memo, 'd' Date, 'f' Float,
// 'i' Integer, 'b' Boolean) and size.
struct Column {
  const char* name;
  char type;
  // The length for 's' columns; other types carry 0, which is handed to defs.Add as is.
  int size;
};

// The entry order is the field order. Recipients pairs kClienti[i] with FieldDescAt(i), so the
// positions must match the definitions built from this same array.
const Column kClienti[] = {
    {"Codice", 'a', 0},
    {"Numero", 's', 20},
    {"Descrizione", 's', 120},
    {"Indirizzo", 's', 100},
    {"Citta", 's', 25},
    {"Cap", 's', 5},
    {"Provincia", 's', 2},
    {"Telefono", 's', 20},
    {"Fax", 's', 20},
    {"Cellulare", 's', 20},
    {"Email", 's', 60},
    {"Web", 's', 80},
    {"Note", 'm', 0},
    {"DataInserimento", 'd', 0},
    {"Contatti", 's', 20},
    {"PIva", 's', 11},
    {"CodiceFiscale", 's', 16},
    {"Attenzione", 's', 40},
    {"DescriSuCC", 's', 60},
    {"DescriSuCC1", 's', 60},
    {"CodSuCC1", 's', 3},
    {"CodSuCC2", 's', 3},
    {"CodSuCC3", 's', 3},
    {"CodSuCC4", 's', 3},
    {"CodSuCC5", 's', 3},
    {"NumeroCivico", 's', 10},
    {"UbiImmobileCitta", 's', 34},
    {"UbiImmobileCap", 's', 5},
    {"UbiImmobileProv", 's', 2},
    {"TerreniAgricoli", 'f', 0},
    {"AreaFabbricati", 'f', 0},
    {"AbitazionePrincipale", 'f', 0},
    {"AltriFabbricati", 'f', 0},
    {"DetrazioneAbitazione", 'f', 0},
    {"NumFabbricati", 'i', 0},
    {"Anno", 's', 2},
    {"VersaAcconto", 'b', 0},
    {"VersaSaldo", 'b', 0},
    {"Ravvedimento", 'b', 0},
    {"IRAPCodTributo", 's', 4},
    {"IRAPPeriodoAnno", 's', 4},
    {"IRAPPeriodoMese", 's', 2},
    {"AutoMese", 's', 2},
    {"AutoAnno", 's', 4},
    {"AutoTarga", 's', 8},
    {"AutoMesiValidi", 's', 2},
    {"AutoRiduzione", 's', 2},
    {"AutoCodiceFiscale", 's', 16},
    {"AutoTipo", 's', 1},
    {"AutoImportoTassa", 'f', 0},
    {"AutoSanzioni", 'f', 0},
    {"AutoInteressi", 'f', 0},
    {"TotaleICI", 'f', 0},
    {"Ent_Rilascio", 'b', 0},
    {"Ent_Annuale", 'b', 0},
    {"Ent_Integrazione", 'b', 0},
    {"Ent_CodTariffa", 's', 4},
    {"Ent_Sesso", 's', 1},
    {"Ent_DataNascita", 's', 6},
    {"Ent_ComNascita", 's', 11},
    {"Ent_ProvNascita", 's', 2},
    {"Ent_Anno", 's', 2},
    {"TS_Media", 'b', 0},
    {"TS_Universita", 'b', 0},
    {"TS_Integrazione", 'b', 0},
    {"TS_Classe", 's', 10},
    {"F35_NProg1", 's', 2},
    {"F35_NProg2", 's', 2},
    {"F35_NProg3", 's', 2},
    {"F35_Importo1", 'f', 0},
    {"F35_Importo2", 'f', 0},
    {"F35_Importo3", 'f', 0},
    {"F35_InteressiMora", 'f', 0},
    {"F35_CompRiscos", 'f', 0},
    {"F35_ImportoRata", 'f', 0},
    {"F35_NIdentificativo", 's', 17},
    {"F35_MagRateazione", 'b', 0},
    {"ICI_DetrazComunale", 'f', 0},
    {"Categoria", 's', 10},
    {"Seleziona", 'b', 0},
    {"ImportoEsecutore", 'f', 0},
    {"TLV_AttoLiquidazione", 's', 9},
    {"TLV_AttoLiquidazDel", 's', 6},
    {"TLV_ICI", 'b', 0},
    {"TLV_Tarsu", 'b', 0},
    {"TLV_ICP", 'b', 0},
    {"TLV_Tosap", 'b', 0},
    {"TLV_IPT", 'b', 0},
    {"TLV_Com_Prov", 's', 34},
    {"Des_Nazione", 's', 50},
    {"Mit_Nazione", 's', 50},
};
// Pins the column count at compile time, so adding or dropping a column fails the build until this
// number changes.
static_assert(std::size(kClienti) == 91);

TFieldType TypeOf(char type) {
  static const std::map<char, TFieldType> kTypes = {
      {'a', ftAutoInc}, {'s', ftString},  {'m', ftMemo},   {'d', ftDate},
      {'f', ftFloat},   {'i', ftInteger}, {'b', ftBoolean}};
  // at() throws std::out_of_range for any letter missing from the map, so a mistyped type aborts
  // Recipients with an exception.
  return kTypes.at(type);
}

// A recipient as the address book fills it: the shown fields set, most stored ones empty.
std::string Value(const Column& column, int row, std::mt19937& random) {
  // The column name is compared on each call; any column not matched below gets empty text.
  std::string name = column.name;
  // This is the only branch that uses the generator, once per row, so the row and column order
  // fixes the sequence. The numbers range over 0 to 999,999, so names may repeat.
  if (name == "Descrizione") return "Cliente " + std::to_string(random() % 1000000) + " S.r.l.";
  if (name == "Indirizzo") return "Via Giuseppe Garibaldi";
  if (name == "Citta") return "Reggio nell'Emilia";
  if (name == "Cap") return "42121";
  if (name == "Provincia") return "RE";
  // The row index as text; for example, row 41 gives "41".
  if (name == "Numero") return std::to_string(row);
  // Cycles from 1 to 200: row 199 gives 200 and row 200 gives 1.
  if (name == "NumeroCivico") return std::to_string(row % 200 + 1);
  if (name == "Email") return "cliente" + std::to_string(row) + "@esempio.it";
  if (name == "Telefono") return "0522 123456";
  if (name == "CodiceFiscale") return "RSSMRA80A01H223Z";
  if (name == "Des_Nazione") return "Italia";
  // Comma-decimal text; TextToFieldValue turns it into the float field's value.
  if (name == "ImportoEsecutore") return "6,35";
  if (name == "DataInserimento") return "12/05/2025";
  // Rows 0, 3, 6 and so on are marked "T"; all other rows leave the field empty.
  if (name == "Seleziona") return row % 3 == 0 ? "T" : "";
  // Only every tenth row, starting at row 0, carries a note.
  if (name == "Note") return row % 10 == 0 ? "Consegnare in orario d'ufficio" : "";
  return "";
}

}  // namespace

std::unique_ptr<TArnoCursor> Recipients(int records, const std::string& password) {
  TFieldDefs defs;
  for (const Column& column : kClienti) defs.Add(column.name, TypeOf(column.type), column.size);
  // The image string owns the bytes the span below points to while the cursor loads them.
  std::string image = EmptyTableImage(defs);
  auto cursor = std::make_unique<TArnoCursor>();
  cursor->LoadTableStream(
      std::span<uint8_t>(reinterpret_cast<uint8_t*>(image.data()), image.size()));
  std::mt19937 random(42);
  // A single buffer serves every row; each row writes all 91 fields into it before it is stored.
  ArnoRecordBytes buffer = cursor->NewRecord();
  for (int row = 0; row < records; ++row) {
    for (size_t i = 0; i < std::size(kClienti); ++i) {
      const TArnoField& field = *cursor->FieldDescAt(static_cast<int>(i));
      // Offset places the converted value at that field's position inside the record buffer.
      TextToFieldValue(buffer.get() + field.Offset, Value(kClienti[i], row, random), field);
    }
    cursor->StoreRecord(buffer.get(), kNoEntry);
  }
  // The shared buffer goes back to the cursor only after the last row is stored.
  cursor->DisposeRecord(buffer);
  // Records are accepted before the password is applied.
  cursor->AcceptAll();
  cursor->SetPassword(password);
  return cursor;
}

}  // namespace vz
