/*
 * Runs poppler's command-line tools on a PDF and parses what they print: the -layout text is split
 * into pages, the -bbox HTML is scanned with regular expressions for page sizes and word boxes,
 * and pdfinfo's Title line gives the title. Poppler reports coordinates in points, and each one is
 * converted to millimetres here. Each call starts its own tool process, so PdfWords and
 * PdfPageSizesMm run pdftotext separately on the same file.
 */
#include "PdfText.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace vz {
namespace {

// A point is 1/72 inch and an inch is 25.4 mm, so A4's 595-point width gives about 209.9 mm.
constexpr double kMmPerPoint = 25.4 / 72;

QString RunPoppler(const QString& tool, const QStringList& args) {
  QProcess process;
  process.start(tool, args);
  // Waits at most 30 seconds and returns whatever the tool wrote by then; a tool that cannot be
  // started gives an empty string.
  process.waitForFinished(30000);
  // Compatibility form turns the fonts' ligatures ("ﬀ" in "Uff.") back into letters.
  return QString::fromUtf8(process.readAllStandardOutput())
      .normalized(QString::NormalizationForm_KC);
}

QString RunPdfToText(const QStringList& args) {
  return RunPoppler(QStringLiteral("pdftotext"), args);
}

}  // namespace

QStringList PdfPages(const QString& pdfPath) {
  QStringList pages =
      RunPdfToText({QStringLiteral("-layout"), pdfPath, QStringLiteral("-")}).split(u'\f');
  // pdftotext ends each page with a form feed, so splitting leaves one blank entry after the last
  // page; dropping it makes a two-page file give two entries.
  if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

std::vector<PdfWord> PdfWords(const QString& pdfPath) {
  QString html = RunPdfToText({QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")});
  static const QRegularExpression kTag(QStringLiteral(
      R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)"[^>]*>([^<]*)</word>)re"));
  std::vector<PdfWord> words;
  // Starts at -1 because each "<page" match comes before that page's words and raises the count,
  // so the first page's words get 0.
  int page = -1;
  // The alternation matches either a page's opening tag or a whole word element, in document
  // order.
  for (const QRegularExpressionMatch& m : kTag.globalMatch(html)) {
    if (m.captured(0).startsWith(QStringLiteral("<page"))) {
      ++page;
      continue;
    }
    // Word text in -bbox output is HTML-escaped; converting the fragment turns entities such as
    // &amp; back into characters.
    QString text = QTextDocumentFragment::fromHtml(m.captured(4)).toPlainText();
    // The values follow PdfWord's field order: page, left, top, text, right. yMax is never
    // captured.
    words.push_back({page, m.captured(1).toDouble() * kMmPerPoint,
                     m.captured(2).toDouble() * kMmPerPoint, text,
                     m.captured(3).toDouble() * kMmPerPoint});
  }
  return words;
}

std::vector<QSizeF> PdfPageSizesMm(const QString& pdfPath) {
  QString html = RunPdfToText({QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")});
  static const QRegularExpression kPage(
      QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)")re"));
  std::vector<QSizeF> sizes;
  for (const QRegularExpressionMatch& m : kPage.globalMatch(html)) {
    sizes.emplace_back(m.captured(1).toDouble() * kMmPerPoint,
                       m.captured(2).toDouble() * kMmPerPoint);
  }
  return sizes;
}

QString PdfTitle(const QString& pdfPath) {
  const QString info = RunPoppler(QStringLiteral("pdfinfo"),
                                  {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdfPath});
  static const QRegularExpression kTitle(QStringLiteral(R"re(^Title:[ \t]*(.*)$)re"),
                                         QRegularExpression::MultilineOption);
  // Without a Title line the capture is empty, so the title is empty.
  return kTitle.match(info).captured(1).trimmed();
}

const PdfWord* FindWord(const std::vector<PdfWord>& words, const QString& text) {
  for (const PdfWord& w : words) {
    // Words are searched in the order pdftotext lists them, page by page.
    if (w.Text == text) return &w;
  }
  return nullptr;
}

}  // namespace vz
