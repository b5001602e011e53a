#include "WebApplicationBackend.h"

#include <emscripten/bind.h>
#include <emscripten/emscripten.h>

#include <utility>

#include "FormPort.h"
#include "PageTexts.h"
#include "WebFaces.h"

// Zooming or moving to another monitor changes the density, and the form's canvases follow it.
// A resolution query tells of it, armed afresh for each new density. An emulated change fires
// neither that nor resize, and asks for no frame, so a timer compares the density four times a
// second. Comparing at each animation frame had the browser make sixty frames a second for as long
// as the page was open, a tenth of a core with nothing on the screen changing.
EM_JS(void, FollowDensity, (), {
  var density = devicePixelRatio;
  var query = null;
  function follow() {
    density = devicePixelRatio;
    if (query) query.removeEventListener("change", follow);
    query = matchMedia("(resolution: " + density + "dppx)");
    query.addEventListener("change", follow);
    Module["numiraRescale"]();
  }
  function compare() {
    if (devicePixelRatio != density) follow();
  }
  follow();
  setInterval(compare, 250);
});

namespace numira::web {

using emscripten::val;

namespace {

WebApplicationBackend* instance = nullptr;

val Document() { return val::global("document"); }

val Callback(const char* name) { return val::module_property(name); }

}  // namespace

WebApplicationBackend::WebApplicationBackend() {
  instance = this;
  Application->SetBackend(this);
}

WebApplicationBackend::~WebApplicationBackend() {
  port_.reset();
  Application->DestroyForms();
  Application->SetBackend(nullptr);
  InstallTextMeasurer(nullptr);
  Screen->SetSource(nullptr);
  instance = nullptr;
}

WebApplicationBackend* WebApplicationBackend::Instance() { return instance; }

val WebApplicationBackend::Host() const {
  val host = Document().call<val>("getElementById", val("numira"));
  return host.isNull() ? Document()["body"] : host;
}

void WebApplicationBackend::LoadFaces(std::function<void()> start) {
  start_ = std::move(start);
  val loads = val::array();
  for (const WebFace& face : kWebFaces) {
    val font = val::global("FontFace")
                   .new_(val(std::string(face.family)), val("url(" + std::string(face.file) + ")"));
    Document()["fonts"].call<void>("add", font);
    loads.call<void>("push", font.call<val>("load"));
  }
  val::global("Promise")
      .call<val>("all", loads)
      .call<val>("then", Callback("numiraFacesLoaded"), Callback("numiraFacesFailed"));
}

void WebApplicationBackend::FacesLoaded() {
  if (start_) std::exchange(start_, nullptr)();
}

void WebApplicationBackend::Initialize() {
  text_ = std::make_unique<CanvasText>();
  InstallTextMeasurer(text_.get());
  Screen->SetSource(this);
  FollowDensity();
}

void WebApplicationBackend::Run(TForm& mainForm) {
  port_ = std::make_unique<FormPort>(mainForm, Host(), *text_);
  port_->Show();
  port_->Commit();
  Host()["dataset"].set("state", "running");
  val::global("performance").call<void>("mark", val("numira-first-frame"));
}

void WebApplicationBackend::Terminate() {
  // Not from inside the handler that closed the form: it is still running.
  val::global("setTimeout")(Callback("numiraEndProgram"), 0);
}

void WebApplicationBackend::Failed(const std::string& sentence) {
  val line = Document().call<val>("createElement", val("p"));
  line.set("className", "numira-line");
  line.set("textContent", sentence);
  ShowLine(line);
  Host()["dataset"].set("state", "failed");
}

void WebApplicationBackend::ShowLine(val content) {
  val host = Host();
  host.call<void>("replaceChildren", content);
}

void WebApplicationBackend::HandleEvent(val event) {
  if (port_) port_->HandleEvent(std::move(event));
}

void WebApplicationBackend::Flush() {
  if (port_) port_->Flush();
}

void WebApplicationBackend::Paint() {
  if (port_) port_->Paint();
}

void WebApplicationBackend::Rescale() {
  if (port_) port_->Rescale();
}

void WebApplicationBackend::Commit() {
  if (port_) port_->Commit();
}

void WebApplicationBackend::EndProgram() {
  port_.reset();
  Application->DestroyForms();
  val line = Document().call<val>("createElement", val("p"));
  line.set("className", "numira-line");
  line.call<void>("append", val(std::string(kLessonEnded) + " "));
  val again = Document().call<val>("createElement", val("a"));
  again.set("href", "./");
  again.set("textContent", std::string(kStartAgain));
  line.call<void>("append", again);
  ShowLine(line);
  Host()["dataset"].set("state", "ended");
}

int WebApplicationBackend::DesktopWidth() const { return val::global("innerWidth").as<int>(); }

int WebApplicationBackend::DesktopHeight() const { return val::global("innerHeight").as<int>(); }

namespace {

template <typename F>
void WithInstance(F f) {
  WebApplicationBackend* backend = WebApplicationBackend::Instance();
  if (backend == nullptr) return;
  f(*backend);
  // Whatever ran, the page sees its elements as the module left them.
  if (WebApplicationBackend* still = WebApplicationBackend::Instance()) still->Commit();
}

// The page hands its callbacks what it has (a promise's value, an event): each takes it.
void OnFacesLoaded(val) {
  WithInstance([](auto& b) { b.FacesLoaded(); });
}
void OnFacesFailed(val) {
  WithInstance([](auto& b) { b.Failed(std::string(kNoFaces)); });
}
void OnEvent(val event) {
  WithInstance([&](auto& b) { b.HandleEvent(event); });
}
void OnFlush() {
  WithInstance([](auto& b) { b.Flush(); });
}
void OnPaint(val) {
  WithInstance([](auto& b) { b.Paint(); });
}
void OnRescale() {
  WithInstance([](auto& b) { b.Rescale(); });
}
void OnEndProgram() {
  WithInstance([](auto& b) { b.EndProgram(); });
}

}  // namespace

EMSCRIPTEN_BINDINGS(numira_page) {
  emscripten::function("numiraFacesLoaded", &OnFacesLoaded);
  emscripten::function("numiraFacesFailed", &OnFacesFailed);
  emscripten::function("numiraEvent", &OnEvent);
  emscripten::function("numiraFlush", &OnFlush);
  emscripten::function("numiraPaint", &OnPaint);
  emscripten::function("numiraRescale", &OnRescale);
  emscripten::function("numiraEndProgram", &OnEndProgram);
}

}  // namespace numira::web
