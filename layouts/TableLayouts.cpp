/*
 * Holds fixed field layouts for four tables, each pairing a file name with an ordered array of
 * field entries (name, data type, size, display label), and turns a layout into field definitions
 * or live field objects of a data set. The layouts are namespace-scope constants returned by
 * reference, so they live for the whole program. PersistentTableLayouts lists only three of the
 * four: kComuni is reachable only through ComuniLayout. AddLayoutFieldDefs and CreateLayoutFields
 * both walk the entries in array order, so that order is the order the fields appear in.
 */
#include "layouts/TableLayouts.h"

#include "db/DataSet.h"
#include "db/FieldDefs.h"
#include "db/FieldFactory.h"
#include "db/NumericFields.h"

namespace vz {

namespace {

// Each entry is name, data type, size and display label. Size is 0 for types that take no size;
// CreateLayoutFields then leaves the size alone, while AddLayoutFieldDefs passes the 0 on
// unchanged. A nullptr label means no display label is set.
const LayoutField kClientiFields[] = {
    {"Codice", ftAutoInc, 0, nullptr},
    {"Numero", ftString, 20, nullptr},
    {"Descrizione", ftString, 120, nullptr},
    {"Indirizzo", ftString, 100, nullptr},
    {"Citta", ftString, 25, "Citt\xE0"},
    {"Cap", ftString, 5, nullptr},
    {"Provincia", ftString, 2, nullptr},
    {"Telefono", ftString, 20, nullptr},
    {"Fax", ftString, 20, nullptr},
    {"Cellulare", ftString, 20, nullptr},
    {"Email", ftString, 60, nullptr},
    {"Web", ftString, 80, nullptr},
    {"Note", ftMemo, 0, nullptr},
    {"DataInserimento", ftDate, 0, "Data Inserimento"},
    {"Contatti", ftString, 20, nullptr},
    {"PIva", ftString, 11, nullptr},
    {"CodiceFiscale", ftString, 16, "Codice Fiscale"},
    {"Attenzione", ftString, 40, "Contatto"},
    {"DescriSuCC", ftString, 60, "Descrizione su C/C"},
    {"DescriSuCC1", ftString, 60, nullptr},
    {"CodSuCC1", ftString, 3, "Codice C/C1"},
    {"CodSuCC2", ftString, 3, "Codice C/C2"},
    {"CodSuCC3", ftString, 3, "Codice C/C3"},
    {"CodSuCC4", ftString, 3, "Codice C/C4"},
    {"CodSuCC5", ftString, 3, "Codice C/C5"},
    {"NumeroCivico", ftString, 10, nullptr},
    {"UbiImmobileCitta", ftString, 34, nullptr},
    {"UbiImmobileCap", ftString, 5, nullptr},
    {"UbiImmobileProv", ftString, 2, nullptr},
    {"TerreniAgricoli", ftFloat, 0, nullptr},
    {"AreaFabbricati", ftFloat, 0, nullptr},
    {"AbitazionePrincipale", ftFloat, 0, nullptr},
    {"AltriFabbricati", ftFloat, 0, nullptr},
    {"DetrazioneAbitazione", ftFloat, 0, nullptr},
    {"NumFabbricati", ftInteger, 0, nullptr},
    {"Anno", ftString, 2, nullptr},
    {"VersaAcconto", ftBoolean, 0, nullptr},
    {"VersaSaldo", ftBoolean, 0, nullptr},
    {"Ravvedimento", ftBoolean, 0, nullptr},
    {"IRAPCodTributo", ftString, 4, nullptr},
    {"IRAPPeriodoAnno", ftString, 4, nullptr},
    {"IRAPPeriodoMese", ftString, 2, nullptr},
    {"AutoMese", ftString, 2, nullptr},
    {"AutoAnno", ftString, 4, nullptr},
    {"AutoTarga", ftString, 8, nullptr},
    {"AutoMesiValidi", ftString, 2, nullptr},
    {"AutoRiduzione", ftString, 2, nullptr},
    {"AutoCodiceFiscale", ftString, 16, nullptr},
    {"AutoTipo", ftString, 1, nullptr},
    {"AutoImportoTassa", ftFloat, 0, nullptr},
    {"AutoSanzioni", ftFloat, 0, nullptr},
    {"AutoInteressi", ftFloat, 0, nullptr},
    {"TotaleICI", ftFloat, 0, nullptr},
    {"Ent_Rilascio", ftBoolean, 0, nullptr},
    {"Ent_Annuale", ftBoolean, 0, nullptr},
    {"Ent_Integrazione", ftBoolean, 0, nullptr},
    {"Ent_CodTariffa", ftString, 4, nullptr},
    {"Ent_Sesso", ftString, 1, nullptr},
    {"Ent_DataNascita", ftString, 6, nullptr},
    {"Ent_ComNascita", ftString, 11, nullptr},
    {"Ent_ProvNascita", ftString, 2, nullptr},
    {"Ent_Anno", ftString, 2, nullptr},
    {"TS_Media", ftBoolean, 0, nullptr},
    {"TS_Universita", ftBoolean, 0, nullptr},
    {"TS_Integrazione", ftBoolean, 0, nullptr},
    {"TS_Classe", ftString, 10, nullptr},
    {"F35_NProg1", ftString, 2, nullptr},
    {"F35_NProg2", ftString, 2, nullptr},
    {"F35_NProg3", ftString, 2, nullptr},
    {"F35_Importo1", ftFloat, 0, nullptr},
    {"F35_Importo2", ftFloat, 0, nullptr},
    {"F35_Importo3", ftFloat, 0, nullptr},
    {"F35_InteressiMora", ftFloat, 0, nullptr},
    {"F35_CompRiscos", ftFloat, 0, nullptr},
    {"F35_ImportoRata", ftFloat, 0, nullptr},
    {"F35_NIdentificativo", ftString, 17, nullptr},
    {"F35_MagRateazione", ftBoolean, 0, nullptr},
    {"ICI_DetrazComunale", ftFloat, 0, nullptr},
    {"Categoria", ftString, 10, nullptr},
    {"Seleziona", ftBoolean, 0, nullptr},
    {"ImportoEsecutore", ftFloat, 0, "Importo"},
    {"TLV_AttoLiquidazione", ftString, 9, nullptr},
    {"TLV_AttoLiquidazDel", ftString, 6, nullptr},
    {"TLV_ICI", ftBoolean, 0, nullptr},
    {"TLV_Tarsu", ftBoolean, 0, nullptr},
    {"TLV_ICP", ftBoolean, 0, nullptr},
    {"TLV_Tosap", ftBoolean, 0, nullptr},
    {"TLV_IPT", ftBoolean, 0, nullptr},
    {"TLV_Com_Prov", ftString, 34, nullptr},
    {"Des_Nazione", ftString, 50, nullptr},
    {"Mit_Nazione", ftString, 50, nullptr},
};

// A table of a single string field of 40 characters.
const LayoutField kUfficioPostaleFields[] = {
    {"Ufficio", ftString, 40, nullptr},
};

const LayoutField kAnagaAziendaFields[] = {
    {"Descrizione", ftString, 60, nullptr}, {"Indirizzo", ftString, 100, nullptr},
    {"Localita", ftString, 20, nullptr},    {"Cap", ftString, 5, nullptr},
    {"Provincia", ftString, 2, nullptr},    {"Telefono", ftString, 20, nullptr},
    {"Fax", ftString, 20, nullptr},         {"CodiceSap", ftString, 25, nullptr},
};

// Only this layout besides kClienti starts with an ftAutoInc field, and it is the one left out of
// kPersistentTables.
const LayoutField kComuniFields[] = {
    {"Progressivo", ftAutoInc, 0, nullptr},
    {"COMUNE", ftString, 60, nullptr},
    {"PROVINCIA", ftString, 2, nullptr},
    {"CODAVVPOST", ftString, 5, nullptr},
};

const TableLayout kClienti{"Clienti.d", kClientiFields};
const TableLayout kUfficioPostale{"UfficioPostale.d", kUfficioPostaleFields};
const TableLayout kAnagaAzienda{"AnagaAzienda.d", kAnagaAziendaFields};
const TableLayout kComuni{"Comuni.d", kComuniFields};

// Holds three pointers, not four: kComuni is left out, so any caller walking
// PersistentTableLayouts never meets the Comuni layout.
const TableLayout* const kPersistentTables[] = {&kClienti, &kUfficioPostale, &kAnagaAzienda};

}  // namespace

// Each accessor returns a reference to a namespace-scope constant, so the reference stays valid
// for the program's whole run.
const TableLayout& ClientiLayout() {
  return kClienti;
}
const TableLayout& UfficioPostaleLayout() {
  return kUfficioPostale;
}
const TableLayout& AnagaAziendaLayout() {
  return kAnagaAzienda;
}
const TableLayout& ComuniLayout() {
  return kComuni;
}

// The array converts to a span of its three pointers; the span views the static array and copies
// nothing.
std::span<const TableLayout* const> PersistentTableLayouts() {
  return kPersistentTables;
}

// Adds one definition per entry, in array order, between BeginUpdate and EndUpdate so the
// additions are batched as one update; the display label plays no part here.
void AddLayoutFieldDefs(const TableLayout& layout, TFieldDefs& defs) {
  defs.BeginUpdate();
  for (const LayoutField& field : layout.Fields) defs.Add(field.Name, field.DataType, field.Size);
  defs.EndUpdate();
}

// Creates one field per entry. The component name joins the data set's name and the field name, so
// a data set named "T" and the entry "Cap" give "TCap", with "Cap" as the field name.
void CreateLayoutFields(std::span<const LayoutField> fields, TDataSet& dataSet) {
  for (const LayoutField& entry : fields) {
    TField* field = CreateFieldOfType(entry.DataType, &dataSet);
    field->SetName(dataSet.Name() + entry.Name);
    field->SetFieldName(entry.Name);
    // A size of 0 keeps whatever size the new field already has.
    if (entry.Size > 0) field->SetSize(entry.Size);
    if (entry.DisplayLabel != nullptr) field->SetDisplayLabel(entry.DisplayLabel);
    // The cast relies on the field made for ftFloat being a TNumericField. The format shows at
    // most six decimals with trailing zeros dropped: 1.25 shows as "1.25" and 1.1234567 as
    // "1.123457".
    if (entry.DataType == ftFloat) static_cast<TNumericField*>(field)->SetDisplayFormat("0.######");
    // The field joins the data set only after its name, size, label and format are set.
    field->SetDataSet(&dataSet);
  }
}

}  // namespace vz
