/*
 * Checks the template reader. A valid template must be read into its page, variables, bands and
 * objects. Bad input must raise errors that name the file and, for most cases, the line.
 * ParseError runs a parse through ErrorOf with EReadError, so each case can search the resulting
 * error text. Loading from disk is checked separately for missing and unreadable paths.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ErrorOf.h"
#include "report/TemplateReader.h"
#include "rtl/Exception.h"

namespace vz {
namespace {

// A small template touching every element and most attributes.
const char kValid[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<report>
  <page width="210" height="297" left="5" top="1" right="5" bottom="1" columns="2" column-width="100" fill="down"/>
  <variable name="Visibile" value="1"/>
  <band kind="page-header" height="10">
    <rect left="0" top="0" width="200" height="10" color="navy" fill="navy"/>
    <text left="0" top="0" width="200" height="10" color="white" bold="true" align="center">ELENCO</text>
  </band>
  <band kind="master-data" dataset="repDBDataset1" height="59">
    <text left="1" top="2" width="50" height="6" format="dd/mm/yyyy" visible-if="Visibile = 1">Data [repDBDataset1."DataSpedizione"]</text>
    <line left="0" top="58" width="100" height="0" line-width="0.3"/>
    <barcode left="1" top="10" width="60" height="12" show-text="false">[repDBDataset1."NumRaccomandata"]</barcode>
  </band>
</report>
)";

std::string ParseError(const QByteArray& bytes) {
  return ErrorOf<EReadError>([&] { ParseReportTemplate(bytes, QStringLiteral("Prova.fr3")); });
}

TEST(TemplateReaderTest, ReadsEveryPart) {
  ReportTemplate t = ParseReportTemplate(kValid, QStringLiteral("Prova.fr3"));
  EXPECT_EQ(t.Page.Columns, 2);
  EXPECT_EQ(t.Page.ColumnWidthMm, 100);
  EXPECT_EQ(t.Page.Fill, ColumnFill::Down);
  EXPECT_EQ(t.Page.BottomMm, 1);
  ASSERT_EQ(t.Variables.size(), 1u);
  EXPECT_EQ(t.Variables[0].Value, QStringLiteral("1"));
  ASSERT_EQ(t.Bands.size(), 2u);
  EXPECT_EQ(t.Bands[0].Kind, BandKind::PageHeader);
  // Objects[0] of the header is the rect, so the text is at index 1.
  EXPECT_EQ(t.Bands[0].Objects[1].Color, QColor(Qt::white));
  EXPECT_EQ(t.Bands[0].Objects[1].Align, HAlign::Center);
  const ReportBand& data = t.Bands[1];
  EXPECT_EQ(data.DataSetName, QStringLiteral("repDBDataset1"));
  EXPECT_EQ(data.HeightMm, 59);
  ASSERT_EQ(data.Objects.size(), 3u);
  EXPECT_EQ(data.Objects[0].DisplayFormat, QStringLiteral("dd/mm/yyyy"));
  EXPECT_TRUE(data.Objects[0].VisibleIf.Present);
  // The content splits into the literal "Data " and the field reference.
  EXPECT_EQ(data.Objects[0].Content.Segments.size(), 2u);
  EXPECT_EQ(data.Objects[1].Kind, ObjectKind::Line);
  EXPECT_EQ(data.Objects[1].LineWidthMm, 0.3);
  EXPECT_EQ(data.Objects[2].Kind, ObjectKind::Barcode);
  EXPECT_FALSE(data.Objects[2].ShowBarcodeText);
}

TEST(TemplateReaderTest, ErrorsNameFileAndLine) {
  struct Case {
    const char* body;  // placed after "<report>\n", so it starts on line 2
    const char* expected;
  };
  const Case kCases[] = {
      {"<band kind=\"master-data\" dataset=\"d\" height=\"5\">\n<txt/>\n</band>",
       "line 3: unknown element <txt>"},
      {"<band kind=\"master-data\" dataset=\"d\" heigth=\"5\"/>",
       "line 2: unknown attribute heigth"},
      {"<band kind=\"master-data\" height=\"5\"/>", "line 2: a master-data band needs a dataset"},
      {"<band height=\"5\"/>", "line 2: <band> needs a kind"},
      {"<band kind=\"footer\"/>", "line 2: attribute kind: unknown value 'footer'"},
      {"<page/>\n<page/>", "line 3: more than one <page>"},
      {"<page width=\"abc\"/>", "line 2: attribute width must be a number from 10 to 2000"},
      {"<page width=\"nan\"/>", "line 2: attribute width must be a number"},
      {"<page columns=\"1.5\"/>", "line 2: columns must be a whole number"},
      {"<page width=\"20\" left=\"10\" right=\"10\"/>", "line 2: the margins leave no room"},
      {"<band kind=\"page-header\">\n<text bold=\"yes\"/>\n</band>",
       "line 3: attribute bold must be true or false"},
      {"<band kind=\"page-header\">\n<text color=\"blu\"/>\n</band>",
       "line 3: attribute color: unknown colour"},
      {"<band kind=\"page-header\">\n<text>[Via</text>\n</band>", "line 3: '[' without ']'"},
      {"<band kind=\"page-header\">\n<text visible-if=\"Visibile\"/>\n</band>",
       "line 3: condition 'Visibile' needs = or <>"},
      {"<band kind=\"page-header\">\n<barcode>[TotalPages#]</barcode>\n</band>",
       "TotalPages# cannot be used in a barcode"},
      {"<band kind=\"page-header\">\n<text>a<b/></text>\n</band>", "line 3:"},
      {"<band kind=\"page-header\"/>\n<band kind=\"page-header\"/>",
       "line 3: more than one band of kind page-header"},
      {"<variable name=\"a b\"/>", "line 2: invalid variable name 'a b'"},
      {"loose text", "unexpected text"},
      {"<band kind=\"page-header\">", "Prova.fr3\", line 3: "},
  };
  for (const Case& c : kCases) {
    QByteArray bytes = QByteArray("<report>\n") + c.body + "\n</report>";
    std::string error = ParseError(bytes);
    // Every message, whatever its cause, must contain the quoted file name.
    EXPECT_NE(error.find("Report template \"Prova.fr3\""), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.body << " -> " << error;
  }
}

TEST(TemplateReaderTest, RefusesDocumentTypeAndWrongRoot) {
  // A document type declaration, here one that defines an entity, is refused.
  EXPECT_NE(ParseError("<!DOCTYPE r [<!ENTITY a \"aaaa\">]><report/>").find("document type"),
            std::string::npos);
  EXPECT_NE(ParseError("<rapporto/>").find("line 1: the root element must be <report>"),
            std::string::npos);
  // Empty input, and a file holding only a declaration and a comment, both report that no <report>
  // element was found.
  EXPECT_NE(ParseError("").find("line 1: the file holds no <report> element"), std::string::npos);
  EXPECT_NE(ParseError("<?xml version=\"1.0\"?>\n<!-- nothing -->").find("no <report> element"),
            std::string::npos);
}

TEST(TemplateReaderTest, EveryTruncationFailsCleanly) {
  QByteArray valid(kValid);
  size_t parsed = 0;
  // Adding 9, the length of "</report>", puts end just past the closing tag. So n stops short of
  // it, and every prefix tried lacks at least the tag's last character.
  qsizetype end = valid.lastIndexOf("</report>") + 9;
  for (qsizetype n = 0; n < end; ++n) {
    // Only EReadError is caught, so any other exception thrown on a cut-off input fails the test.
    try {
      ParseReportTemplate(valid.left(n), QStringLiteral("Prova.fr3"));
      ++parsed;
    } catch (const EReadError&) {
    }
  }
  EXPECT_EQ(parsed, 0u);  // every prefix lacks the end of the <report> element
}

TEST(TemplateReaderTest, MissingAndUnreadableFilesNameTheFile) {
  QTemporaryDir dir;
  QString missing = dir.filePath(QStringLiteral("Manca.fr3"));
  try {
    LoadReportTemplate(missing);
    FAIL() << "no error";
  } catch (const EFOpenError& e) {
    // A path that does not exist is reported as not found.
    EXPECT_EQ(std::string(e.what()), "Report template \"" + missing.toStdString() + "\" not found");
  }
  try {
    // A folder exists but cannot be read as a template, which gives the "Cannot read" message
    // instead.
    LoadReportTemplate(dir.path());
    FAIL() << "no error";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot read report template \"" + dir.path().toStdString() + "\"");
  }
}

}  // namespace
}  // namespace vz
