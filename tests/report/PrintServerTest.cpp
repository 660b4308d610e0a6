// The print tests' own scheduler has to start wherever a checkout lies: its files go to the
// test's temporary folder, inside the build folder, which can be as deep as any path.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <cstdlib>

#include "PrintServer.h"

namespace vz::test {
namespace {

// Makes `path` the process's temporary folder while the object lives.
class TemporaryFolderAt {
 public:
  explicit TemporaryFolderAt(const QString& path) : previous_(qgetenv("TMPDIR")) {
    qputenv("TMPDIR", QFile::encodeName(path));
  }
  ~TemporaryFolderAt() { qputenv("TMPDIR", previous_); }
  TemporaryFolderAt(const TemporaryFolderAt&) = delete;
  TemporaryFolderAt& operator=(const TemporaryFolderAt&) = delete;

 private:
  QByteArray previous_;
};

TEST(PrintServerTest, AQueueStartedFromADeepFolderTakesAJobAndLeavesNoSocketBehind) {
  const QTemporaryDir base;
  QString deep = base.path();
  while (deep.size() < 200) deep += QStringLiteral("/progetti-di-un-utente-con-nomi-lunghi");
  ASSERT_TRUE(QDir().mkpath(deep));
  QString socketFolder;
  {
    const TemporaryFolderAt temporary(deep);
    PrintServer printers(PrintServer::Printers::DefaultCupsQueue);
    if (!printers.Installed()) GTEST_SKIP() << "the CUPS scheduler cupsd is not installed";
    ASSERT_TRUE(printers.Ready()) << printers.Log().toStdString();
    ASSERT_FALSE(QDir(deep).isEmpty()) << "the scheduler's files are not in the deep folder";

    QPrinter printer;
    ASSERT_EQ(printer.printerName().toStdString(), "Etichette");
    printer.setDocName(QStringLiteral("Prova da una cartella profonda"));
    QPainter painter(&printer);
    painter.drawText(100, 100, QStringLiteral("Prova"));
    ASSERT_TRUE(painter.end());
    EXPECT_EQ(printers.JobNames().join(u'|').toStdString(), "Prova da una cartella profonda");
    socketFolder = QFileInfo(QFile::decodeName(std::getenv("CUPS_SERVER"))).path();
  }
  EXPECT_FALSE(QFileInfo::exists(socketFolder)) << socketFolder.toStdString();
}

}  // namespace
}  // namespace vz::test
