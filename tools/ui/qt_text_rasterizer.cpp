/*
 * Measures and draws single lines of text with Qt for the text tip. MakeFont turns a TextFont into
 * a QFont whose ascent plus descent is fitted to the requested cell height. MeasureWidth and
 * DrawLine both build their font through MakeFont, so a measured width matches the line that is
 * drawn. InstalledFontNames returns the font database's families, sorted.
 */
#include "tools/ui/qt_text_rasterizer.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>

namespace kavrin::ui {

namespace {

QFont MakeFont(const TextFont& f) {
  QFont q(QString::fromStdString(f.Face));
  q.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
  // Weights of 600 and above become bold; anything lighter becomes normal.
  q.setWeight(f.Weight >= 600 ? QFont::Bold : QFont::Normal);
  q.setItalic(f.Italic);
  q.setUnderline(f.Underline);
  q.setStrikeOut(f.StrikeOut);
  const int want = std::max(1, f.CellHeight);
  int px = want;
  q.setPixelSize(px);
  // The pixel size is the em; scale it so that ascent + descent meets the cell height.
  for (int i = 0; i < 3; ++i) {
    const QFontMetrics fm(q);
    const int cell = fm.ascent() + fm.descent();
    if (cell <= 0 || cell == want) break;
    // Scales the size by want/cell and stops after three tries, on an exact match, or when
    // rounding no longer changes it. For example, want 20 at px 20 giving a cell of 23 yields
    // 20*20/23 = 17. The product is taken in long long.
    const int next = std::max(1, static_cast<int>(static_cast<long long>(px) * want / cell));
    if (next == px) break;
    px = next;
    q.setPixelSize(px);
  }
  return q;
}

}  // namespace

int32_t QtTextRasterizer::MeasureWidth(const TextFont& font, const std::string& line) {
  const QFontMetrics fm(MakeFont(font));
  return fm.horizontalAdvance(QString::fromStdString(line));
}

void QtTextRasterizer::DrawLine(const TextFont& font, const std::string& line, int32_t x, int32_t y, Bitmap& target) {
  if (target.Empty()) return;
  // The QImage wraps the bitmap's own bytes as 3-byte BGR pixels with its stride, so painting
  // writes straight into target.
  QImage img(target.Bits(), target.Width(), target.Height(), static_cast<qsizetype>(target.Stride()), QImage::Format_BGR888);
  QPainter p(&img);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setPen(Qt::black);
  const QFont f = MakeFont(font);
  p.setFont(f);
  const QFontMetrics fm(f);
  // drawText takes a baseline, so adding the ascent puts the top of the line at y.
  p.drawText(x, y + fm.ascent(), QString::fromStdString(line));
}

std::vector<std::string> InstalledFontNames() {
  QStringList names = QFontDatabase::families();
  names.sort();
  std::vector<std::string> out;
  out.reserve(static_cast<size_t>(names.size()));
  for (const QString& n : names) out.push_back(n.toStdString());
  return out;
}

}  // namespace kavrin::ui
