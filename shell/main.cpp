// Start-up of the desktop program.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Címtekercs"));
  QLabel placeholder(QStringLiteral("Címtekercs"));
  placeholder.show();
  return QApplication::exec();
}
