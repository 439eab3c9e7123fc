// kavrin_make_icons SVG OUT_DIR SIZE...: renders the program's scalable icon at each SIZE into
// OUT_DIR/SIZExSIZE/apps/kavrin.png (the hicolor theme's layout). Run by the build; exit status 1
// when the picture cannot be read (Qt's SVG plug-in, libqt6svg6, missing) or a file not written.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s SVG OUT_DIR SIZE...\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");  // no display needed at build time
  QGuiApplication app(argc, argv);
  const QString svg = QString::fromLocal8Bit(argv[1]);
  const QString out = QString::fromLocal8Bit(argv[2]);
  for (int i = 3; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size <= 0 || size > 1024) {
      std::fprintf(stderr, "kavrin_make_icons: bad size %s\n", argv[i]);
      return 2;
    }
    QImageReader reader(svg, "svg");
    reader.setScaledSize(QSize(size, size));
    const QImage image = reader.read();
    if (image.isNull()) {
      std::fprintf(stderr, "kavrin_make_icons: cannot read %s: %s\n", argv[1], qPrintable(reader.errorString()));
      return 1;
    }
    const QString dir = QStringLiteral("%1/%2x%2/apps").arg(out).arg(size);
    const QString file = dir + QStringLiteral("/kavrin.png");
    if (!QDir().mkpath(dir) || !image.convertToFormat(QImage::Format_ARGB32).save(file, "PNG")) {
      std::fprintf(stderr, "kavrin_make_icons: cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
