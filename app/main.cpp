#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("Vorzano");
  QMainWindow window;
  window.setWindowTitle("Vorzano");
  window.show();
  return application.exec();
}
