#pragma once
// The data module's rules for the persistent tables that do not depend on the table engine.
namespace vz {

class TDataSet;

// BeforePost of the recipients table: a recipient whose `DescriSuCC` holds the empty text
// takes the text of `Descrizione` there (cut to the field's 60 characters); a `DescriSuCC`
// with text is left alone, so a later change of the name does not reach it. Raises the
// dataset's "Field '...' not found" when either field is missing.
void ClientiBeforePost(TDataSet& clienti);

}  // namespace vz
