// Random learners: seeded sequences of what a person can do to the window, each followed by a
// comparison with a model of the lesson's rules written here over sets of numbers.
#include <QTest>

#include <cstdlib>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "WindowHarness.h"

namespace numira::testing {
namespace {

enum class Act { Click, Hover, MarkRight, Next, Reactivate };

struct Action {
  Act act;
  QPoint at;  // Click and Hover: a client point
};

std::string Describe(const Action& a) {
  std::ostringstream out;
  switch (a.act) {
    case Act::Click:
      out << "click(" << a.at.x() << "," << a.at.y() << ")";
      break;
    case Act::Hover:
      out << "hover(" << a.at.x() << "," << a.at.y() << ")";
      break;
    case Act::MarkRight:
      out << "mark-right";
      break;
    case Act::Next:
      out << "next";
      break;
    case Act::Reactivate:
      out << "reactivate";
      break;
  }
  return out.str();
}

const QRect kNextRect(416, 278, 130, 82);
const QRect kExitRect(472, 400, 75, 33);

// Gaps give nothing: cell 23 covers x 90 to 127 and cell 24 starts at 130, so 128 and 129 hit
// neither. Removed cells still count here, so callers check the board.
std::optional<int> CellAt(QPoint p) {
  for (int n = 1; n <= 100; ++n) {
    const TBounds b = CellBounds(n);
    if (b.Contains(p.x(), p.y())) return n;
  }
  return std::nullopt;
}

// The lesson as a teacher would write it down.
struct Model {
  std::set<int> board;
  std::set<int> marked;
  int key = 0;
  bool nextShown = false;
  bool overlayShown = false;
  std::string message;
  TBounds frame{0, 0, 1, 1};

  Model() {
    for (int n = 1; n <= 100; ++n) board.insert(n);
  }

  // Erasing returns 0 for a number not marked, which is then added. Next stays shown even when the
  // last mark is taken back.
  void Toggle(int n) {
    if (!marked.erase(n)) marked.insert(n);
    nextShown = true;
  }

  // The marks must equal the required set exactly: one too many fails as one too few does, and a
  // failure leaves board, marks, key and Next alone. The key must name a step here; at 999 Click
  // refuses marks, so Next stays hidden and this is not reached.
  void PressNext() {
    if (marked == RequiredMarks(key, board)) {
      for (int n : marked) board.erase(n);
      marked.clear();
      key = TaughtStepAt(key)->nextKey;
      nextShown = false;
    } else {
      overlayShown = true;
      message = std::string(TaughtStepAt(key)->error);
    }
  }

  // The order follows what lies on top: an open warning takes the click wherever it lands and only
  // closes, then comes a shown Next, then the cells.
  void Click(QPoint p) {
    if (overlayShown) {
      overlayShown = false;
      return;
    }
    if (nextShown && kNextRect.contains(p)) {
      PressNext();
      return;
    }
    const auto n = CellAt(p);
    if (n && board.contains(*n) && key != 999) Toggle(*n);
  }

  // A point in a gap or on a removed cell leaves the frame where it was. Cell 23 at 90, 90 and 38
  // wide gives a frame at 88, 88 and 42 wide.
  void Hover(QPoint p) {
    if (overlayShown || (nextShown && kNextRect.contains(p))) return;
    const auto n = CellAt(p);
    if (!n || !board.contains(*n)) return;
    const TBounds b = CellBounds(*n);
    frame = {b.left - 2, b.top - 2, b.width + 4, b.height + 4};
  }

  std::string Title() const {
    const TaughtStep* s = TaughtStepAt(key);
    return std::string(s != nullptr ? s->title : kFinishedTitle);
  }
  std::string Hint() const {
    const TaughtStep* s = TaughtStepAt(key);
    return std::string(s != nullptr ? s->hint : kFinishedHint);
  }
};

// Drives the real window and the model in lockstep. The model starts from the opening state, so
// Play needs a window nothing has touched yet.
class Learner : public WindowTest {
 public:
  // Plays the actions on this window and the model; the first divergence, or nothing.
  std::optional<std::string> Play(const std::vector<Action>& actions) {
    Model model;
    for (std::size_t i = 0; i < actions.size(); ++i) {
      Do(actions[i], model);
      if (auto diff = Compare(model))
        return "after step " + std::to_string(i + 1) + " (" + Describe(actions[i]) + "): " + *diff;
    }
    return std::nullopt;
  }

 private:
  void Do(const Action& a, Model& model) {
    switch (a.act) {
      case Act::Click:
        ClickAt(a.at);
        model.Click(a.at);
        break;
      case Act::Hover:
        HoverAt(a.at);
        model.Hover(a.at);
        break;
      case Act::MarkRight: {
        // Click each cell whose mark is wrong, as a learner correcting the board would.
        const std::set<int> right = RequiredMarks(model.key, model.board);
        // These clicks change marks but not the board or the key, so the set being looped over and
        // the required marks stay valid. With a warning up, the first click only closes it and
        // that cell stays wrong.
        for (int n : model.board) {
          if (right.contains(n) != model.marked.contains(n)) {
            const TBounds b = CellBounds(n);
            const QPoint centre(b.left + 19, b.top + 19);
            ClickAt(centre);
            model.Click(centre);
          }
        }
        break;
      }
      case Act::Next:
        ClickAt(kNextRect.center());
        model.Click(kNextRect.center());
        break;
      case Act::Reactivate: {
        ReactivateFromAnotherWindow();
        model.frame = {0, 0, 1, 1};
        model.overlayShown = false;
        break;
      }
    }
  }

  std::optional<std::string> Compare(const Model& m) {
    std::set<int> marked;
    for (int n : Numbers()) {
      if (Cell(n)->Font.Color == clAqua) marked.insert(n);
    }
    auto str = [](const std::set<int>& s) {
      std::ostringstream out;
      for (int n : s) out << n << ' ';
      return out.str();
    };
    if (Numbers() != m.board) return "board is {" + str(Numbers()) + "}, model {" + str(m.board) + "}";
    if (marked != m.marked) return "marks are {" + str(marked) + "}, model {" + str(m.marked) + "}";
    if (form_->btnNext->Tag != m.key)
      return "key " + std::to_string(form_->btnNext->Tag) + ", model " + std::to_string(m.key);
    if (form_->Steps->Caption.Value() != m.Title()) return "title " + form_->Steps->Caption.Value();
    if (form_->StepHints->Caption.Value() != m.Hint()) return "hint " + form_->StepHints->Caption.Value();
    // A widget covered by the warning still counts as visible in Qt, so this check holds with the
    // overlay up. The value printed is the window's own, the opposite of the model's.
    if (Widget(*form_->btnNext)->isVisible() != m.nextShown)
      return "Next shown " + std::to_string(!m.nextShown);
    if (Widget(*form_->paneWarning)->isVisible() != m.overlayShown)
      return "overlay shown " + std::to_string(!m.overlayShown);
    if (m.overlayShown && form_->shwWarning->Caption.Value() != m.message)
      return "message " + form_->shwWarning->Caption.Value();
    if (form_->boxSelect->BoundsRect() != m.frame)
      return "frame at " + std::to_string(form_->boxSelect->Left);
    return std::nullopt;
  }
};

// Anywhere in the client area but on the border lines and Exit, which would end the run.
QPoint RandomPoint(std::mt19937& rng, bool nearCell) {
  if (nearCell) {
    const int n = std::uniform_int_distribution<int>(1, 100)(rng);
    const TBounds b = CellBounds(n);
    // A cell is 38 pixels wide, so offsets -1 and 38 fall just outside it and try its edges too:
    // for cell 23, x runs from 89 to 128.
    return {b.left + std::uniform_int_distribution<int>(-1, 38)(rng),
            b.top + std::uniform_int_distribution<int>(-1, 38)(rng)};
  }
  // Draws again until the point misses Exit widened by a pixel on each side, which rules out x 471
  // to 547 with y 399 to 433.
  for (;;) {
    const QPoint p(std::uniform_int_distribution<int>(1, 638)(rng),
                   std::uniform_int_distribution<int>(1, 434)(rng));
    if (!kExitRect.adjusted(-1, -1, 1, 1).contains(p)) return p;
  }
}

std::vector<Action> RandomActions(std::uint32_t seed) {
  std::mt19937 rng(seed);
  const int length = std::uniform_int_distribution<int>(1, 40)(rng);
  std::vector<Action> out;
  for (int i = 0; i < length; ++i) {
    // One roll picks both the action and its aim. Of 100 values, 45 click (40 near a cell), 15
    // hover (10 near a cell), 15 mark right, 22 press Next and 3 reactivate.
    const int roll = std::uniform_int_distribution<int>(0, 99)(rng);
    if (roll < 45) {
      out.push_back({Act::Click, RandomPoint(rng, roll < 40)});
    } else if (roll < 60) {
      out.push_back({Act::Hover, RandomPoint(rng, roll < 55)});
    } else if (roll < 75) {
      out.push_back({Act::MarkRight, {}});
    } else if (roll < 97) {
      out.push_back({Act::Next, {}});
    } else {
      out.push_back({Act::Reactivate, {}});
    }
  }
  return out;
}

int SequenceCount() {
  const char* env = std::getenv("NUMIRA_RANDOM_SEQUENCES");
  return env != nullptr ? std::atoi(env) : 200;
}

std::uint32_t BaseSeed() {
  const char* env = std::getenv("NUMIRA_RANDOM_SEED");
  return env != nullptr ? static_cast<std::uint32_t>(std::strtoul(env, nullptr, 10)) : 20261215u;
}

// Replays on a fresh window each time, so a shrunk sequence is judged from the start.
std::optional<std::string> PlayFresh(const std::vector<Action>& actions) {
  // TestBody is pure virtual in gtest, so an empty one lets the fixture be built here. gtest does
  // not call SetUp on such an object, so Play relies on what construction alone provides.
  struct Fresh : Learner {
    void TestBody() override {}
  } fresh;
  return fresh.Play(actions);
}

// Drops chunks, then single actions, while the sequence still diverges.
std::vector<Action> Shrink(std::vector<Action> actions) {
  // Chunks halve each round: 10 actions are cut by 5, then 2, then 1. A single action gives chunk
  // 0 and comes back as it is.
  for (std::size_t chunk = actions.size() / 2; chunk >= 1; chunk /= 2) {
    for (std::size_t start = 0; start + chunk <= actions.size();) {
      std::vector<Action> shorter(actions.begin(), actions.begin() + static_cast<std::ptrdiff_t>(start));
      shorter.insert(shorter.end(), actions.begin() + static_cast<std::ptrdiff_t>(start + chunk),
                     actions.end());
      // After a successful cut, start stays put because the later actions have moved up to it. Any
      // divergence keeps the cut, even one unlike the first.
      if (PlayFresh(shorter)) {
        actions = std::move(shorter);
      } else {
        start += chunk;
      }
    }
    if (chunk == 1) break;
  }
  return actions;
}

TEST(RandomLearners, NeverDivergeFromTheRules) {
  const std::uint32_t base = BaseSeed();
  const int count = SequenceCount();
  for (int i = 0; i < count; ++i) {
    // Seeds are consecutive, so a failing one, given back as the base with a count of 1, is the
    // only sequence played.
    const std::uint32_t seed = base + static_cast<std::uint32_t>(i);
    const std::vector<Action> actions = RandomActions(seed);
    if (!PlayFresh(actions)) continue;
    const std::vector<Action> shortest = Shrink(actions);
    std::ostringstream steps;
    for (const Action& a : shortest) steps << "  " << Describe(a) << "\n";
    FAIL() << "seed " << seed << " (NUMIRA_RANDOM_SEED=" << seed
           << " NUMIRA_RANDOM_SEQUENCES=1) diverges: " << *PlayFresh(shortest) << "\nshortest sequence:\n"
           << steps.str();
  }
}

}  // namespace
}  // namespace numira::testing
