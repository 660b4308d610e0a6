#pragma once
// Gives this process a print server of its own while the object lives, so that print and
// page-setup dialogs meet the same printers on every machine and the machine's own printers
// stay out of sight: no printer at all, or a CUPS scheduler of its own whose one queue, a label
// printer taking A4, Letter and any custom paper, with A4 as its default paper, is the default
// printer. The queue accepts what is printed on it, sends it nowhere and keeps the names of its
// jobs.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

namespace vz::test {

class PrintServer {
 public:
  enum class Printers { None, DefaultCupsQueue };

  explicit PrintServer(Printers printers);
  ~PrintServer();
  PrintServer(const PrintServer&) = delete;
  PrintServer& operator=(const PrintServer&) = delete;

  // False when the CUPS scheduler is not installed (Debian package cups-daemon); the printers
  // then are those of the machine, and a test that needs the queue skips.
  bool Installed() const { return installed_; }
  // True once the printers asked for are in place; else Log() says why not.
  bool Ready() const { return ready_; }
  QString Log();
  // The names of the print jobs the queue has been sent, done or not, in the order the
  // scheduler lists them; empty without the queue.
  QStringList JobNames() const;

 private:
  void StartScheduler();
  QString Path(const char* name) const { return folder_.filePath(QString::fromLatin1(name)); }
  QString Socket() const { return socketFolder_.filePath(QStringLiteral("cups.sock")); }

  // The scheduler's settings, queue, spool and logs, in the test's temporary folder.
  QTemporaryDir folder_;
  // The scheduler's socket, alone in a folder of its own with a short name in the machine's
  // temporary folder. A local socket's name holds at most 107 bytes, and the test's temporary
  // folder lies in the build folder, as deep as the checkout is. The folder is the user's alone.
  QTemporaryDir socketFolder_{QStringLiteral("/tmp/vz-cups-XXXXXX")};
  QProcess scheduler_;
  bool installed_ = true;
  bool ready_ = false;
  // The server libcups was told to ask before this object, to be put back.
  std::optional<QByteArray> previousServer_;
};

}  // namespace vz::test
