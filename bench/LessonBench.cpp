#include <benchmark/benchmark.h>

#include <memory>

#include "Board.h"
#include "Button.h"
#include "Form.h"
#include "Label.h"
#include "Steps.h"

namespace {

using namespace numira;

struct BenchForm : TForm {
  BenchForm() : TForm(nullptr) {
    next = new TButton(this);
    next->Parent = this;
    title = new TLabel(this);
    title->Parent = this;
    hint = new TLabel(this);
    hint->Parent = this;
    lesson::BuildBoard(*this, {});
  }
  lesson::LessonControls Controls() { return {*this, *next, *title, *hint}; }
  TButton* next;
  TLabel* title;
  TLabel* hint;
};

// The check visits the whole board every time, so a full board is its worst case.
void StepCheckOnFullBoard(benchmark::State& state) {
  BenchForm form;
  for (auto _ : state) benchmark::DoNotOptimize(lesson::CheckStep(2, form));
}
BENCHMARK(StepCheckOnFullBoard);

// Times `act` on a fresh board whose cells `marked` picks are marked, at step `key`; making and
// freeing the board is not timed.
template <typename Marked, typename Act>
void TimeOnFreshBoard(benchmark::State& state, int key, Marked marked, Act act) {
  for (auto _ : state) {
    state.PauseTiming();
    auto form = std::make_unique<BenchForm>();
    for (int i = 0; i < form->ComponentCount(); ++i) {
      TComponent* c = form->Components(i);
      if (lesson::IsCell(*c) && marked(c->Tag)) static_cast<TControl*>(c)->Font.Color = clAqua;
    }
    form->next->Tag = key;
    state.ResumeTiming();
    act(*form);
    state.PauseTiming();
    form.reset();
    state.ResumeTiming();
  }
}

// Step one's advance: the check, freeing cell 1, and the new texts.
void PressNextPassingStepOne(benchmark::State& state) {
  TimeOnFreshBoard(
      state, 0, [](int n) { return n == 1; },
      [](BenchForm& form) { benchmark::DoNotOptimize(lesson::PressNext(form.Controls())); });
}
BENCHMARK(PressNextPassingStepOne);

// Step two's advance frees 49 cells from the middle of the owner's list.
void AdvanceStepTwo(benchmark::State& state) {
  TimeOnFreshBoard(
      state, 2, [](int n) { return n > 2 && n % 2 == 0; },
      [](BenchForm& form) { lesson::AdvanceStep(2, form.Controls()); });
}
BENCHMARK(AdvanceStepTwo);

void BuildBoard(benchmark::State& state) {
  for (auto _ : state) {
    TForm form(nullptr);
    lesson::BuildBoard(form, {});
    benchmark::DoNotOptimize(form.ComponentCount());
  }
}
BENCHMARK(BuildBoard);

}  // namespace

BENCHMARK_MAIN();
