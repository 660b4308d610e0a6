#pragma once
// Code 128 barcodes for report objects, encoded by the zint library.
#include <QRectF>
#include <QString>
#include <vector>

namespace vz {

// Encodes `data` as Code 128 and returns its bars as rectangles in unit coordinates: x and
// width are fractions of the symbol's width, y and height of its height (bars span the whole
// height, quiet zones excluded). Empty `data` gives no bars. Throws Exception "Cannot encode
// barcode \"<data>\": <reason>" when Code 128 cannot hold the text (characters outside
// Latin-1, too long).
std::vector<QRectF> EncodeCode128(const QString& data);

}  // namespace vz
