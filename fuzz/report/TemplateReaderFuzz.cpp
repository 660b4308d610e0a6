// Feeds arbitrary bytes to the report template reader, lays out every template it accepts
// over a few records and paints its first pages to images, barcodes included: reading must
// give a template or raise its read error, and laying out and painting must end, whatever the
// sizes, columns and conditions say.
#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "FuzzApplication.h"
#include "report/PageRenderer.h"
#include "report/ReportBuilder.h"
#include "report/TemplateReader.h"
#include "rtl/Exception.h"

namespace {

// Three records whose every field holds the record's number.
class Records : public vz::ReportDataSource {
 public:
  void First() override { current_ = 0; }
  void Next() override { ++current_; }
  bool Eof() const override { return current_ >= 3; }
  bool IsEmpty() const override { return false; }
  vz::Variant FieldValue(const std::string&) const override { return vz::Variant(current_); }

 private:
  int32_t current_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Painting needs an application for its fonts.
  vz::test::EnsureFuzzApplication<QGuiApplication>();
  QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  try {
    auto tmpl = std::make_shared<vz::ReportTemplate>(
        vz::ParseReportTemplate(bytes, QStringLiteral("fuzz.fr3")));
    Records records;
    std::vector<vz::ReportBinding> bindings;
    for (const vz::ReportBand& band : tmpl->Bands) {
      if (!band.DataSetName.isEmpty())
        bindings.push_back({band.DataSetName, &records, vz::ReportRange::AllRecords});
    }
    const vz::PreparedReport report = vz::BuildReport(tmpl, bindings, {});
    // A low resolution keeps the largest paper a small image.
    for (size_t page = 0; page < std::min<size_t>(report.Pages.size(), 2); ++page)
      vz::RenderPage(report, page, 12);
  } catch (const vz::Exception&) {
  }
  return 0;
}
