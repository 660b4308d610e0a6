/*
 * Paints the printed return-receipt card on which the main window lays its edits. The paint event
 * fills the cream paper, sets the one-pixel ink pen and draws the border. It then calls the
 * section painters in a fixed order: heading, type squares, number boxes, post-office line,
 * recipient box and receiver's part. Each of them draws at the shared places of the avviso
 * namespace, so every line lands under the edit put there. They all share one QPainter: a section
 * that changes the pen brackets that change with save/restore, while Caption leaves its font set
 * on the painter for whatever comes next.
 */
#include "app/AvvisoRicevimento.h"

#include <QPainter>
#include <QPainterPath>

namespace vz {

namespace {

// The printed card is green ink on cream card stock.
const QColor kPaper(251, 247, 230);
const QColor kInk(29, 92, 60);
// Opaque white behind each digit box and the check-digit box.
const QColor kWriting(255, 255, 255);
// White at alpha 120 of 255, so the cream card shows through the shade above each writing line.
const QColor kLineShade(255, 255, 255, 120);

// Writes the alpha as the 0–255 integer QColor holds, so kLineShade becomes "rgba(255, 255, 255,
// 120)".
QString CssColor(const QColor& color) {
  return QStringLiteral("rgba(%1, %2, %3, %4)")
      .arg(color.red())
      .arg(color.green())
      .arg(color.blue())
      .arg(color.alpha());
}

void Caption(QPainter& painter, int x, int baseline, const QString& text, int pointSize = 8,
             bool bold = false) {
  // The font is changed on the painter itself and stays set, so later fontMetrics calls measure
  // with the last caption's size and weight.
  QFont font = painter.font();
  font.setPointSize(pointSize);
  font.setBold(bold);
  painter.setFont(font);
  painter.drawText(x, baseline, text);
}

// The writing line under an edit, with the space above it lightened a little so the typed
// text reads well on the card.
void WritingLine(QPainter& painter, const QRect& place) {
  // The shade starts 2 px below the top. A 22-high place at y 52 has its bottom at 73, so it is
  // shaded over y 54–73.
  painter.fillRect(place.adjusted(0, 2, 0, 0), kLineShade);
  // Drawn one pixel below the place's bottom (y 74 in that example), so the edit sitting on the
  // place never covers its line.
  painter.drawLine(place.left(), place.bottom() + 1, place.right(), place.bottom() + 1);
}

void Heading(QPainter& painter) {
  Caption(painter, 14, 30, QStringLiteral("AVVISO DI RICEVIMENTO"), 15, true);
  Caption(painter, 300, 30, QStringLiteral("da restituire al mittente"), 8);
  // A rule across the card, 10 px in from each side: x 10 to 669.
  painter.drawLine(10, 40, avviso::kSize.width() - 10, 40);
}

void TypeSquares(QPainter& painter) {
  for (const QRect& place : {avviso::kRaccomandata, avviso::kPacco, avviso::kAssicurata}) {
    // Grown 2 px sideways and 1 px vertically, so the square's outline sits just outside the check
    // box placed on it.
    painter.drawRoundedRect(place.adjusted(-2, -1, 2, 1), 3, 3);
  }
  // "Euro" ends just before the amount line: x 370, baseline 69, which is 4 px above the place's
  // bottom.
  Caption(painter, avviso::kAssicurataEuro.left() - 34, avviso::kAssicurataEuro.bottom() - 4,
          QStringLiteral("Euro"), 9, true);
  WritingLine(painter, avviso::kAssicurataEuro);
}

void NumberBoxes(QPainter& painter) {
  Caption(painter, avviso::kNumero.left(), avviso::kNumero.top() - 6,
          QStringLiteral("Raccomandata / Assicurata / Pacco  N."), 8);
  QRect box = avviso::kNumero;
  // The digit boxes are cut from kNumero one width at a time; eleven boxes of 26 px span x 40 to
  // 325.
  box.setWidth(avviso::kDigitBoxWidth);
  for (int i = 0; i < avviso::kDigitBoxes; ++i) {
    painter.fillRect(box, kWriting);
    painter.drawRect(box);
    box.translate(avviso::kDigitBoxWidth, 0);
  }
  painter.fillRect(avviso::kCodiceControllo, kWriting);
  QPen thick = painter.pen();
  thick.setWidth(2);
  // save/restore returns the painter to the one-pixel pen for everything drawn after the thick
  // check-digit box.
  painter.save();
  painter.setPen(thick);
  painter.drawRect(avviso::kCodiceControllo);
  painter.restore();
  Caption(painter, avviso::kDataSpedizione.left(), avviso::kDataSpedizione.top() - 6,
          QStringLiteral("Data di spedizione"), 8);
  WritingLine(painter, avviso::kDataSpedizione);
}

void PostOfficeLine(QPainter& painter) {
  Caption(painter, 14, avviso::kUfficioPostale.bottom() - 4,
          QStringLiteral("Dall'ufficio postale di"), 9);
  // One continuous line under both the office edit and the list place beside it, from x 166 to
  // 459.
  WritingLine(painter, avviso::kUfficioPostale.united(avviso::kUfficioLista));
}

void RecipientBox(QPainter& painter) {
  const QRect& box = avviso::kDestinatarioBox;
  painter.drawRect(box);
  // A faint ink band across the top 20 px inside the border, behind the "DESTINATARIO" heading.
  painter.fillRect(QRect(box.left() + 1, box.top() + 1, box.width() - 1, 20),
                   QColor(29, 92, 60, 30));
  Caption(painter, box.left() + 8, box.top() + 15, QStringLiteral("DESTINATARIO"), 9, true);
  struct Line {
    QString caption;
    QRect place;
  };
  const Line lines[] = {
      {QStringLiteral("Destinatario"), avviso::kDestinatario},
      {QStringLiteral("Via"), avviso::kDesIndirizzo},
      {QStringLiteral("N."), avviso::kDesNumero},
      {QStringLiteral("C.A.P."), avviso::kDesCap},
      {QStringLiteral("Località"), avviso::kDesComune},
      {QStringLiteral("Prov."), avviso::kDesProvincia},
  };
  for (const Line& line : lines) {
    const int width = painter.fontMetrics().horizontalAdvance(line.caption);
    // The caption is right-aligned 8 px before its line. For "Destinatario" at 122, x = 114 −
    // width.
    const int x = line.place.left() - width - 8;
    // A caption too wide to fit before its line is clamped to 8 px inside the box (x 16).
    Caption(painter, x < box.left() + 8 ? box.left() + 8 : x, line.place.bottom() - 4, line.caption,
            9);
    WritingLine(painter, line.place);
  }
  // The second address line carries no caption of its own.
  WritingLine(painter, avviso::kDesIndirizzo1);
}

// The receiver's part: filled in by hand at delivery, never by the program.
void DeliveryPart(QPainter& painter) {
  // The baseline sits 18 px above the card's foot, at 372 on the 390-high card.
  const int baseline = avviso::kSize.height() - 18;
  int x = 14;
  for (const auto& [caption, lineEnd] :
       {std::pair{QStringLiteral("Data di consegna"), 230},
        std::pair{QStringLiteral("Firma del destinatario o di chi ne fa le veci"), 664}}) {
    Caption(painter, x, baseline, caption, 8);
    // Each hand line starts 6 px after its caption and runs to lineEnd. The next caption then
    // starts 20 px further on, so the second caption begins at x 250.
    x += painter.fontMetrics().horizontalAdvance(caption) + 6;
    painter.drawLine(x, baseline + 2, lineEnd, baseline + 2);
    x = lineEnd + 20;
  }
  QPen dashed = painter.pen();
  dashed.setStyle(Qt::DashLine);
  painter.save();
  painter.setPen(dashed);
  // A fixed 76 px circle near the top-right corner, drawn dashed; the pen is restored right after.
  const QRect stamp(588, 48, 76, 76);
  painter.drawEllipse(stamp);
  painter.restore();
  QFont font = painter.font();
  font.setPointSize(7);
  painter.setFont(font);
  painter.drawText(stamp, Qt::AlignCenter, QStringLiteral("Bollo\ndell'ufficio"));
}

}  // namespace

QString avviso::OwnWritingLineStyle() {
  // Gives an edit the same shade as its background and a one-pixel ink bottom border, matching
  // WritingLine.
  return QStringLiteral("background: %1; border: none; border-bottom: 1px solid %2;")
      .arg(CssColor(kLineShade), CssColor(kInk));
}

AvvisoRicevimento::AvvisoRicevimento(QWidget* parent) : QWidget(parent) {
  // The size is fixed, because the shared places are absolute coordinates within the picture.
  setFixedSize(avviso::kSize);
}

void AvvisoRicevimento::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), kPaper);
  painter.setPen(QPen(kInk, 1));
  // The border is inset 3 px at the top-left and 4 px at the bottom-right of the widget.
  painter.drawRect(rect().adjusted(3, 3, -4, -4));
  Heading(painter);
  TypeSquares(painter);
  NumberBoxes(painter);
  PostOfficeLine(painter);
  RecipientBox(painter);
  DeliveryPart(painter);
}

}  // namespace vz
