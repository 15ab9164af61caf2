// The built program as a user starts it: --help and --version answered, and one program per
// desktop, a later start handing its books to the running one. Each test has a runtime folder of
// its own, so that tests running at once never meet at one socket.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

#include "handover/handover.h"
#include "handover/handoverlistener.h"
#include "shell/version.h"

namespace cimtekercs::testing {
namespace {

// Whether another process holds the book's writer's lock.
bool Locked(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return held;
}

bool WaitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > ms) return false;
    QThread::msleep(20);
  }
  return true;
}

class ProgramStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("run")));
    ASSERT_TRUE(QFile::setPermissions(
        dir.filePath(QStringLiteral("run")),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment = env;
  }

  void Start(QProcess& program, const QStringList& args) {
    program.setProgram(QStringLiteral(CIMTEKERCS_PROGRAM));
    program.setArguments(args);
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(dir.path());
    program.start();
    ASSERT_TRUE(program.waitForStarted(10000));
  }

  // Runs the program to its end, which must come soon.
  int Run(const QStringList& args, QByteArray* out = nullptr) {
    QProcess program;
    Start(program, args);
    const bool ended = program.waitForFinished(20000);
    if (!ended) {
      program.kill();
      program.waitForFinished();
    }
    EXPECT_TRUE(ended) << args.join(QLatin1Char(' ')).toStdString()
                       << ": still running (a message box of its own?)";
    if (out) *out = program.readAllStandardOutput();
    return ended && program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
  }

  QString Book(const char* name) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));  // an empty book
    return path;
  }

  QTemporaryDir dir;
  QProcessEnvironment environment;
};

TEST_F(ProgramStartTest, HelpAndVersionAreAnsweredNotOpened) {
  QByteArray out;
  EXPECT_EQ(Run({QStringLiteral("--version")}, &out), 0);
  EXPECT_EQ(out, QByteArray("cimtekercs ") + VersionText + "\n");
  EXPECT_EQ(QByteArray(VersionText), QByteArray(CIMTEKERCS_PROJECT_VERSION));
  EXPECT_EQ(Run({QStringLiteral("--help")}, &out), 0);
  EXPECT_TRUE(out.startsWith("usage: cimtekercs [BOOK.cir|BOOK.vcf...]\n")) << out.toStdString();
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("run/cimtekercs-.socket"))))
      << "no program was started";
}

TEST_F(ProgramStartTest, ALaterStartHandsItsBooksToTheRunningProgram) {
  const QString first_book = Book("elso.cir");
  const QString second_book = Book("masodik.cir");
  QProcess running;
  Start(running, {first_book});
  ASSERT_TRUE(WaitFor([&] { return Locked(first_book); }, 20000)) << "the first book opened";

  // A relative name, from the later start's current folder.
  EXPECT_EQ(Run({QStringLiteral("masodik.cir")}), 0);
  EXPECT_TRUE(WaitFor([&] { return Locked(second_book); }, 20000))
      << "the running program opened the handed book";
  // A book the running program holds already is not refused as another program's: the later
  // start hands it over too, and ends.
  EXPECT_EQ(Run({first_book}), 0);
  EXPECT_EQ(running.state(), QProcess::Running);

  running.terminate();
  if (!running.waitForFinished(10000)) {
    running.kill();
    running.waitForFinished();
  }
  // With the program gone, a start is the running program again: it opens its book itself.
  QProcess next;
  Start(next, {second_book});
  EXPECT_TRUE(WaitFor([&] { return Locked(second_book); }, 20000));
  next.kill();
  next.waitForFinished();
}

// The running program's side, in this process: a later start's books arrive as one signal.
TEST(HandoverListenerTest, BooksArriveAsOneSignal) {
  QTemporaryDir dir;
  const std::string socket = dir.filePath(QStringLiteral("s.socket")).toStdString();
  const handover::TStartRole role = handover::HandOverOrListen(socket, {});
  ASSERT_GE(role.listening, 0);
  handover::THandoverListener listener(role.listening);
  QStringList received;
  int signals_seen = 0;
  QObject::connect(&listener, &handover::THandoverListener::booksHandedOver,
                   [&](const QStringList& paths) {
                     received = paths;
                     ++signals_seen;
                   });
  ASSERT_TRUE(handover::HandOverOrListen(socket, {"/k/Család.cir", "/k/b.vcf"}).handed_over);
  QElapsedTimer timer;
  timer.start();
  while (signals_seen == 0 && timer.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  EXPECT_EQ(signals_seen, 1);
  EXPECT_EQ(received, QStringList({QStringLiteral("/k/Család.cir"), QStringLiteral("/k/b.vcf")}));
}

}  // namespace
}  // namespace cimtekercs::testing
