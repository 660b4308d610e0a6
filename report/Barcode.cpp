/*
 * Encodes text as Code 128 with zint's vector output and turns its rectangles into fractions of
 * the symbol's size.
 */
#include "report/Barcode.h"

#include <zint.h>

#include <memory>

#include "rtl/Exception.h"

namespace vz {
namespace {

// Lets unique_ptr free the symbol on every exit, the throws below included.
struct SymbolDeleter {
  void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

}  // namespace

std::vector<QRectF> EncodeCode128(const QString& data) {
  std::vector<QRectF> bars;
  if (data.isEmpty()) return bars;
  std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
  if (!symbol) throw Exception("Cannot encode barcode: out of memory");
  symbol->symbology = BARCODE_CODE128;
  symbol->input_mode = UNICODE_MODE;
  symbol->show_hrt = 0;  // the renderer prints the text itself, in the object's font
  QByteArray utf8 = data.toUtf8();
  int rc = ZBarcode_Encode_and_Buffer_Vector(
      symbol.get(), reinterpret_cast<const unsigned char*>(utf8.constData()),
      static_cast<int>(utf8.size()), 0);
  // Zint warnings below ZINT_ERROR pass, but a missing or empty vector also fails, because the
  // divisions below need a positive size.
  if (rc >= ZINT_ERROR || !symbol->vector || symbol->vector->width <= 0 ||
      symbol->vector->height <= 0) {
    throw Exception("Cannot encode barcode \"" + utf8.toStdString() + "\": " + symbol->errtxt);
  }
  const zint_vector& v = *symbol->vector;
  for (const zint_vector_rect* r = v.rectangles; r; r = r->next) {
    // A bar at x 20 in a symbol 200 wide gets x 0.1.
    bars.emplace_back(r->x / v.width, r->y / v.height, r->width / v.width, r->height / v.height);
  }
  return bars;
}

}  // namespace vz
