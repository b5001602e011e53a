// The lesson's window written straight in Qt Widgets, as a yardstick for the Linux program: the same
// 640 x 436 window, faces and colours, a board of 100 numbers painted by the window itself, the
// step's title and hint, the logo, Exit, and Next hidden. Stopped at its first painted frame.
#include <QApplication>
#include <QBitmap>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

#include <array>

#include "Probe.h"

namespace {

// Integer division gives the row and the remainder the column, both from zero: 45 is row 4, column
// 4, so its corner is at (170, 170). The two pixels between cells belong to no cell.
QRect Cell(int n) { return {(n - 1) % 10 * 40 + 10, (n - 1) / 10 * 40 + 10, 38, 38}; }

class PeerWindow : public QWidget {
 public:
  PeerWindow() {
    setWindowTitle(QStringLiteral("Vantiso──Numira"));
    setFixedSize(640, 436);
    kai_.setFamily(QStringLiteral("AR PL UKai TW"));
    kai_.setPixelSize(21);
    serif_.setFamily(QStringLiteral("Liberation Serif"));
    serif_.setPixelSize(21);
    const QImage source(QStringLiteral(":/logo.bmp"));
    // Multiplying before dividing keeps the integer height in proportion to the width of 67.
    logo_ = QPixmap::fromImage(source.scaled(67, source.height() * 67 / source.width(), Qt::IgnoreAspectRatio,
                                             Qt::SmoothTransformation));
    // Pixels that are still exactly white after scaling become transparent, so the green shows
    // through.
    logo_.setMask(logo_.createMaskFromColor(Qt::white));
    auto* next = new QPushButton(QStringLiteral("下一步"), this);
    QFont big = kai_;
    big.setPixelSize(32);
    next->setFont(big);
    next->setGeometry(416, 278, 130, 82);
    next->hide();
    next_ = next;
    auto* exit = new QPushButton(QStringLiteral("Exit"), this);
    QFont small = serif_;
    small.setPixelSize(19);
    exit->setFont(small);
    exit->setGeometry(472, 400, 75, 33);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
  }

 protected:
  // The fixed parts are drawn on each paint and Qt clips them to the exposed region; only the
  // cells are skipped by hand. Later fills cover earlier ones, so the background must come first.
  void paintEvent(QPaintEvent* event) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x80, 0xFF, 0x80));
    p.fillRect(416, 23, 217, 249, Qt::black);
    // Inset by one pixel on each side, which leaves the black fill showing as a border.
    p.fillRect(417, 24, 215, 247, Qt::white);
    p.setPen(QColor(0, 0, 0x80));
    QFont title = kai_;
    title.setUnderline(true);
    p.setFont(title);
    p.drawText(QRect(424, 28, 66, 21), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("步驟一"));
    p.setFont(kai_);
    p.drawText(QRect(424, 56, 198, 63), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("請把 1 刪除，因為它既不是質數，也不是合成數。"));
    QFont brand = kai_;
    brand.setPixelSize(15);
    p.setFont(brand);
    p.drawText(QRect(574, 4, 48, 15), Qt::AlignRight | Qt::AlignTop, QStringLiteral("Numira"));
    p.fillRect(4, 412, 405, 1, Qt::red);
    p.fillRect(0, 0, 640, 1, Qt::blue);
    p.fillRect(0, 435, 640, 1, Qt::blue);
    p.fillRect(0, 0, 1, 436, Qt::blue);
    p.fillRect(639, 0, 1, 436, Qt::blue);
    p.drawPixmap(565, 354, logo_);
    p.setFont(serif_);
    for (int n = 1; n <= 100; ++n) {
      const QRect r = Cell(n);
      // After a click only the changed cell's rectangle is due, so the other numbers need no text
      // drawing.
      if (!event->rect().intersects(r)) continue;
      p.fillRect(r.x(), r.y(), 38, 1, Qt::white);
      p.fillRect(r.x(), r.y(), 1, 38, Qt::white);
      // QRect's bottom and right are the last pixels inside, 47 for cell 1, so the bevel stays
      // within its 38 pixels.
      p.fillRect(r.x(), r.bottom(), 38, 1, QColor(160, 160, 160));
      p.fillRect(r.right(), r.y(), 1, 38, QColor(160, 160, 160));
      p.setPen(marked_.at(static_cast<std::size_t>(n)) ? Qt::cyan : Qt::blue);
      p.drawText(r, Qt::AlignCenter, QString::number(n));
    }
  }

  // Cells do not overlap, so at most one is toggled; a release in a gap changes nothing. Showing
  // Next again when it is already visible has no effect.
  void mouseReleaseEvent(QMouseEvent* event) override {
    for (int n = 1; n <= 100; ++n) {
      if (!Cell(n).contains(event->position().toPoint())) continue;
      marked_.at(static_cast<std::size_t>(n)) = !marked_.at(static_cast<std::size_t>(n));
      next_->show();
      update(Cell(n));
    }
  }

 private:
  QFont kai_;
  QFont serif_;
  QPixmap logo_;
  QWidget* next_ = nullptr;
  // Indexed by the number itself, so slot 0 stays unused.
  std::array<bool, 101> marked_{};
};

}  // namespace

int main(int argc, char* argv[]) {
  {
    QApplication app(argc, argv);
    PeerWindow window;
    // Declared after the window it closes, so it is destroyed first. Closing the only window ends
    // the event loop, and the block then tears everything down before the cost is reported.
    StopAtFirstFrame probe([](const QWidget&) { return true; }, [&window] { window.close(); });
    window.installEventFilter(&probe);
    window.show();
    QApplication::exec();
  }
  ReportProcessCost();
  return 0;
}
