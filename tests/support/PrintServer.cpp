#include "PrintServer.h"

#include <cups/cups.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace vz::test {
namespace {

// Where libcups looks for the server. The default printer a user may name (PRINTER, LPDEST,
// lpoptions) is out of the tests' way already: PrivateHome sees to it for the whole process.
constexpr char kServerVariable[] = "CUPS_SERVER";

// Everything the scheduler writes stays in the temporary folder; it listens on a local socket
// only (%1), in a folder only this user can enter, and lets anyone who reaches it ask.
const char kSchedulerConf[] = R"(Listen %1
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
)";

const char kFilesConf[] = R"(ServerRoot %1
StateDir %1/state
CacheDir %1/cache
RequestRoot %1/spool
TempDir %1/tmp
ServerKeychain %1/ssl
ErrorLog %1/log/error_log
AccessLog %1/log/access_log
PageLog %1/log/page_log
Printcap %1/printcap
)";

const char kPrinters[] = R"(<DefaultPrinter Etichette>
DeviceURI file:///dev/null
State Idle
Accepting Yes
</DefaultPrinter>
)";

// A label printer as such drivers describe it: two named papers, A4 the default, and any size
// in between as custom paper. It takes the PDF files print jobs carry as they come, so that a job
// is accepted and done without the filters a machine may lack.
const char kLabelPrinterPpd[] = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "ETICHETT.PPD"
*Manufacturer: "Vorzano"
*Product: "(Etichette)"
*ModelName: "Etichette"
*ShortNickName: "Etichette"
*NickName: "Etichette"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*cupsFilter2: "application/pdf application/pdf 0 -"
*ColorDevice: False
*FileSystem: False
*HWMargins: 0 0 0 0
*MaxMediaWidth: 100000
*MaxMediaHeight: 100000
*CustomPageSize True: "pop pop pop <</PageSize [5 -2 roll]>>setpagedevice"
*ParamCustomPageSize Width: 1 points 36 100000
*ParamCustomPageSize Height: 2 points 36 100000
*ParamCustomPageSize Orientation: 3 int 0 3
*ParamCustomPageSize WidthOffset: 4 points 0 0
*ParamCustomPageSize HeightOffset: 5 points 0 0
*OpenUI *PageSize: PickOne
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*DefaultImageableArea: A4
*ImageableArea A4: "0 0 595 842"
*ImageableArea Letter: "0 0 612 792"
*DefaultPaperDimension: A4
*PaperDimension A4: "595 842"
*PaperDimension Letter: "612 792"
)ppd";

void WriteText(const QString& path, const QString& text) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(text.toUtf8());
}

std::optional<QByteArray> Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<QByteArray>(value) : std::nullopt;
}

void SetVariable(const char* name, const std::optional<QByteArray>& value) {
  if (value) {
    setenv(name, value->constData(), 1);
  } else {
    unsetenv(name);
  }
}

// libcups keeps the server it first talked to for the rest of the process; forgetting it makes
// the next request read CUPS_SERVER again.
void ForgetCupsServer() {
  cupsSetServer(nullptr);
}

bool Answers(const QString& socketPath) {
  const QByteArray path = QFile::encodeName(socketPath);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (static_cast<size_t>(path.size()) >= sizeof(address.sun_path)) return false;
  std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
  const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (socket < 0) return false;
  const bool answered =
      ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  ::close(socket);
  return answered;
}

}  // namespace

PrintServer::PrintServer(Printers printers) {
  previousServer_ = Variable(kServerVariable);
  // Without a scheduler behind the socket, libcups finds no printer at all.
  SetVariable(kServerVariable, QFile::encodeName(Socket()));
  ForgetCupsServer();
  if (printers == Printers::None) {
    ready_ = socketFolder_.isValid();
    return;
  }
  StartScheduler();
}

PrintServer::~PrintServer() {
  if (scheduler_.state() != QProcess::NotRunning) {
    scheduler_.terminate();
    if (!scheduler_.waitForFinished(10000)) scheduler_.kill();
    scheduler_.waitForFinished();
  }
  SetVariable(kServerVariable, previousServer_);
  ForgetCupsServer();
}

void PrintServer::StartScheduler() {
  QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"));
  if (cupsd.isEmpty()) {
    cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"),
                                           {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
  }
  installed_ = !cupsd.isEmpty();
  if (!installed_ || !folder_.isValid() || !socketFolder_.isValid()) return;
  const QDir folder(folder_.path());
  for (const char* sub : {"state", "cache", "spool", "tmp", "ssl", "log", "ppd"})
    folder.mkpath(QString::fromLatin1(sub));
  WriteText(Path("cupsd.conf"), QString::fromLatin1(kSchedulerConf).arg(Socket()));
  WriteText(Path("cups-files.conf"), QString::fromLatin1(kFilesConf).arg(folder_.path()));
  WriteText(Path("printers.conf"), QString::fromLatin1(kPrinters));
  WriteText(Path("ppd/Etichette.ppd"), QString::fromLatin1(kLabelPrinterPpd));

  scheduler_.setProcessChannelMode(QProcess::MergedChannels);
  // A test process that is killed leaves no scheduler behind.
  scheduler_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
  scheduler_.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), Path("cupsd.conf"),
                           QStringLiteral("-s"), Path("cups-files.conf")});
  // The scheduler reads its queues before it listens: once the socket answers, the queue is there.
  const QDeadlineTimer deadline(10000);
  while (!(ready_ = Answers(Socket()))) {
    if (deadline.hasExpired() || scheduler_.state() == QProcess::NotRunning) return;
    scheduler_.waitForFinished(20);
  }
}

QStringList PrintServer::JobNames() const {
  // Every job of every queue, whoever sent it, done or not, over the default connection.
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
  QStringList names;
  for (int i = 0; i < count; ++i) names.append(QString::fromUtf8(jobs[i].title));
  cupsFreeJobs(count, jobs);
  return names;
}

QString PrintServer::Log() {
  QString log;
  for (const QTemporaryDir* folder : {&folder_, &socketFolder_}) {
    if (!folder->isValid())
      log += QStringLiteral("cannot make %1: %2\n").arg(folder->path(), folder->errorString());
  }
  QFile errors(Path("log/error_log"));
  const QByteArray logged = errors.open(QIODevice::ReadOnly) ? errors.readAll() : QByteArray();
  return log + QString::fromLocal8Bit(scheduler_.readAll() + logged);
}

}  // namespace vz::test
