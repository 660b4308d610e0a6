#pragma once
// The picture of the printed return-receipt form ("Avviso di ricevimento") that fills the
// main window's card area. The card's edits are laid over its boxes and lines, so the places
// below are shared: the picture draws a box, line or caption for each of them, and the window
// puts the bound control of the same name exactly there. Coordinates are relative to the
// picture.
#include <QRect>
#include <QWidget>

namespace vz {

namespace avviso {

inline constexpr QSize kSize{679, 390};

// The three dispatch-type squares with their captions.
inline constexpr QRect kRaccomandata{14, 52, 124, 22};
inline constexpr QRect kPacco{150, 52, 84, 22};
inline constexpr QRect kAssicurata{246, 52, 104, 22};
inline constexpr QRect kAssicurataEuro{404, 52, 150, 22};

// The registered-letter number: eleven digit boxes, a dash, and the check digit's own box.
inline constexpr int kDigitBoxes = 11;
inline constexpr int kDigitBoxWidth = 26;
inline constexpr QRect kNumero{40, 98, kDigitBoxes* kDigitBoxWidth, 34};
// The number edit reaches past the last box: its text, spaced to the boxes, needs the room.
inline constexpr QRect kNumeroEdit = kNumero.adjusted(0, 0, 12, 0);
inline constexpr QRect kTrattino{338, 98, 14, 34};
inline constexpr QRect kCodiceControllo{354, 98, kDigitBoxWidth + 4, 34};
inline constexpr QRect kDataSpedizione{404, 108, 150, 22};

inline constexpr QRect kUfficioPostale{166, 150, 272, 22};
inline constexpr QRect kUfficioLista{438, 150, 22, 22};
inline constexpr QRect kLabelAffrancatura{462, 150, 126, 22};
// The postage has no line printed on the card: its edit draws one (OwnWritingLineStyle) and
// reaches one pixel lower, so that its line lies where the picture draws those of the others.
inline constexpr QRect kAffrancatura{590, 150, 76, 23};

// The recipient's box and its three lines.
inline constexpr QRect kDestinatarioBox{8, 186, 663, 150};
inline constexpr QRect kDestinatario{122, 216, 290, 22};
inline constexpr QRect kDesIndirizzo1{420, 216, 244, 22};
inline constexpr QRect kDesIndirizzo{122, 252, 420, 22};
inline constexpr QRect kDesNumero{580, 252, 84, 22};
inline constexpr QRect kDesCap{82, 288, 70, 22};
inline constexpr QRect kDesComune{232, 288, 336, 22};
inline constexpr QRect kDesProvincia{620, 288, 44, 22};

// Style-sheet declarations with which a line edit draws itself the writing line the picture
// draws under the other edits: the same ink and the same lightened space above it.
QString OwnWritingLineStyle();

}  // namespace avviso

// Paints the form: the heading, the type squares, the digit boxes, the captioned lines of
// dispatch and recipient, and the receiver's part at the foot. It holds no data.
class AvvisoRicevimento : public QWidget {
 public:
  explicit AvvisoRicevimento(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace vz
