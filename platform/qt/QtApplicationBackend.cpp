#include "QtApplicationBackend.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

#include "Accessibility.h"
#include "FontMapping.h"
#include "Form.h"
#include "FormPort.h"
#include "ProgramIcon.h"
#include "QtDesktop.h"

namespace numira::qt {
namespace {

constexpr const char* kNoDisplay = "Numira cannot start: no display could be opened (is DISPLAY set?).";
constexpr const char* kNoChineseFace =
    "Numira cannot start: no installed font can show Traditional Chinese (install fonts-arphic-ukai).";

[[noreturn]] void Fail(const char* sentence) {
  std::fprintf(stderr, "%s\n", sentence);
  std::fflush(stderr);
  // Nothing has been built that needs tearing down, and Qt may be half-initialised.
  std::_Exit(1);
}

// Qt ends a failed platform start with a fatal message and an abort; turn that into our one
// sentence and a plain exit, and keep its own warnings from the screen while it tries.
void StartupMessages(QtMsgType type, const QMessageLogContext&, const QString&) {
  if (type == QtFatalMsg) Fail(kNoDisplay);
}

bool DisplayNamed() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland")) return true;
  return !qgetenv("DISPLAY").isEmpty() || !qgetenv("WAYLAND_DISPLAY").isEmpty();
}

}  // namespace

QtApplicationBackend::QtApplicationBackend(int& argc, char** argv) : argc_(argc), argv_(argv) {}

QtApplicationBackend::~QtApplicationBackend() {
  InstallTextMeasurer(nullptr);
  Screen->SetSource(nullptr);
}

void QtApplicationBackend::Initialize() {
  if (!DisplayNamed()) Fail(kNoDisplay);
  const QtMessageHandler previous = qInstallMessageHandler(StartupMessages);
  app_ = std::make_unique<QApplication>(argc_, argv_);
  qInstallMessageHandler(previous);
  // Closing the main form ends Run; no other window's closing should.
  QApplication::setQuitOnLastWindowClosed(false);
  if (!HasTraditionalChineseFace()) Fail(kNoChineseFace);
  QApplication::setApplicationName(QStringLiteral("Numira"));
  QApplication::setApplicationVersion(QStringLiteral(NUMIRA_VERSION));
  QApplication::setWindowIcon(ProgramIcon());
  QGuiApplication::setDesktopFileName(QStringLiteral("numira"));
  InstallAccessibility();
  InstallTextMeasurer(&measurer_);
  Screen->SetSource(this);
}

void QtApplicationBackend::Run(TForm& mainForm) {
  FormPort port(mainForm);
  port.Show();
  QApplication::exec();
}

void QtApplicationBackend::Terminate() { QApplication::quit(); }

int QtApplicationBackend::DesktopWidth() const { return DesktopMonitors().Desktop().width; }

int QtApplicationBackend::DesktopHeight() const { return DesktopMonitors().Desktop().height; }

QtPlatform::QtPlatform(int& argc, char** argv) : backend_(argc, argv) { Application->SetBackend(&backend_); }

QtPlatform::~QtPlatform() {
  // Forms go before the backend's Qt application does.
  Application->DestroyForms();
  Application->SetBackend(nullptr);
}

}  // namespace numira::qt
