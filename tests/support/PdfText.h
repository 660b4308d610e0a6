#pragma once
// Reads back the text, the paper and the title of a PDF file with poppler's pdftotext and
// pdfinfo, for tests of printed output.
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

namespace vz {

struct PdfWord {
  int Page = 0;    // from 0
  double XMm = 0;  // left edge, millimetres from the paper's left
  double YMm = 0;  // top edge, millimetres from the paper's top
  QString Text;
  double RightMm = 0;  // right edge, millimetres from the paper's left
};

// The text of every page (pdftotext -layout), one entry per page.
QStringList PdfPages(const QString& pdfPath);

// Every word with its position (pdftotext -bbox).
std::vector<PdfWord> PdfWords(const QString& pdfPath);

// The paper of every page, in millimetres (pdftotext -bbox).
std::vector<QSizeF> PdfPageSizesMm(const QString& pdfPath);

// The document title the file's metadata holds (pdfinfo), empty when it holds none.
QString PdfTitle(const QString& pdfPath);

// The first word equal to `text`, or nullptr.
const PdfWord* FindWord(const std::vector<PdfWord>& words, const QString& text);

}  // namespace vz
