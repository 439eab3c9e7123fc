#include "app/ui/icons.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <QStringList>

namespace kavrin::ui {

namespace {

constexpr char kOwnPrefix[] = "kavrin-";
constexpr char kFallbackTheme[] = "breeze";

// The icon folders of the freedesktop base directories, in their order of precedence. Qt's own
// list is empty on some platforms (offscreen, a bare X session).
QStringList FreedesktopIconFolders() {
  QStringList folders;
  const QString home = QDir::homePath();
  const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
  folders << dataHome + QStringLiteral("/icons") << home + QStringLiteral("/.icons");
  QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
  if (dataDirs.isEmpty()) dataDirs = QStringLiteral("/usr/local/share:/usr/share");
  for (const QString& d : dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) folders << d + QStringLiteral("/icons");
  return folders;
}

// Once per run: the user's theme first, Breeze for every name it lacks.
void UseFallbackTheme() {
  static const bool done = [] {
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& f : FreedesktopIconFolders())
      if (!paths.contains(f)) paths << f;
    QIcon::setThemeSearchPaths(paths);
    QIcon::setFallbackThemeName(QString::fromLatin1(kFallbackTheme));
    // Without a desktop session Qt names no theme at all; Breeze then stands in for it.
    if (QIcon::themeName().isEmpty()) QIcon::setThemeName(QString::fromLatin1(kFallbackTheme));
    return true;
  }();
  (void)done;
}

}  // namespace

QIcon NamedIcon(const char* name) {
  if (!name || !*name) return {};
  const QString n = QString::fromLatin1(name);
  if (n.startsWith(QLatin1String(kOwnPrefix))) {
    const QString path = QStringLiteral(":/icons/") + n + QStringLiteral(".svg");
    return QFile::exists(path) ? QIcon(path) : QIcon();
  }
  UseFallbackTheme();
  return QIcon::fromTheme(n);
}

QPixmap NamedPixmap(const char* name, int size) {
  const QIcon icon = NamedIcon(name);
  if (icon.isNull()) return {};
  return icon.pixmap(QSize(size, size), qApp ? qApp->devicePixelRatio() : 1.0);
}

QIcon ProgramIcon() { return QIcon(QStringLiteral(":/icons/kavrin.svg")); }

}  // namespace kavrin::ui
