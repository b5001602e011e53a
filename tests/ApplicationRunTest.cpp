/*
 * Checks which events on a form end the application, using a backend whose Run returns at once, so
 * that the test can act on the forms itself. The fixture creates two forms, the first being the
 * main one, and counts the calls to Terminate.
 */
#include <gtest/gtest.h>

#include "Application.h"
#include "Form.h"

namespace numira {
namespace {

struct RecordingBackend : ApplicationBackend {
  void Initialize() override {}
  void Run(TForm&) override {}
  void Terminate() override { ++terminations; }
  int terminations = 0;
};

// The application with a main form and a second form, run by a backend that records its ending.
struct Run : ::testing::Test {
  Run() {
    Application->SetBackend(&backend);
    Application->CreateForm(main);
    Application->CreateForm(second);
    Application->Run();
  }
  // The forms go while the backend is still installed, and it is withdrawn before the member dies.
  ~Run() override {
    Application->DestroyForms();
    Application->SetBackend(nullptr);
  }
  RecordingBackend backend;
  TForm* main = nullptr;
  TForm* second = nullptr;
};

TEST_F(Run, EndsWhenTheMainFormsWindowClosesAndOnlyThen) {
  struct Case {
    const char* rule;
    void (*act)(TForm& main, TForm& second);
    int terminations;
  };
  const Case cases[] = {
      {"the main form's window closed (Exit or the close box)", [](TForm& m, TForm&) { m.WindowClosed(); },
       1},
      {"another form's window closed", [](TForm&, TForm& s) { s.WindowClosed(); }, 0},
      {"the main form merely hidden", [](TForm& m, TForm&) { m.Visible = false; }, 0},
      {"the main form closed without a presentation", [](TForm& m, TForm&) { m.Close(); }, 1},
  };
  for (const Case& c : cases) {
    backend.terminations = 0;
    // The cases share one application, and the first leaves it terminated; running again must
    // clear that, or the second would find Terminated() still true.
    Application->Run();
    c.act(*main, *second);
    EXPECT_EQ(backend.terminations, c.terminations) << c.rule;
    EXPECT_EQ(Application->Terminated(), c.terminations > 0) << c.rule;
  }
  // The last case closed the main form, which must also hide it.
  EXPECT_FALSE(main->Visible);
}

}  // namespace
}  // namespace numira
