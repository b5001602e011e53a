/* Watches an X screen until the lesson's whole board is on it, and prints when (CLOCK_MONOTONIC
 * seconds). The board is whole when cell 1's raised bevel is found and each of the 100 cells, 40
 * pixels apart, shows its bevel and some blue of its number.
 * usage: board_watch TIMEOUT_SECONDS   (DISPLAY names the screen; prints "ready" first) */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

static XImage* shot;
/* Xvfb's 24-bit screen keeps a pixel in 32 bits. */
static unsigned px(int x, int y) {
  return ((const unsigned*)(shot->data + (long)y * shot->bytes_per_line))[x] & 0xFFFFFF;
}

#define WHITE 0xFFFFFF
#define GREY 0xA0A0A0
#define BLUE 0x0000FF

static int bevel(int x, int y) {
  if (x < 0 || y < 0 || x + 38 > shot->width || y + 38 > shot->height) return 0;
  for (int i = 0; i < 37; ++i) {
    if (px(x + i, y) != WHITE || px(x, y + i) != WHITE) return 0;
    if (px(x + 1 + i, y + 37) != GREY || px(x + 37, y + 1 + i) != GREY) return 0;
  }
  return 1;
}

static int board_at(int x0, int y0) {
  for (int n = 0; n < 100; ++n) {
    const int x = x0 + n % 10 * 40, y = y0 + n / 10 * 40;
    if (!bevel(x, y)) return 0;
    int blue = 0;
    for (int v = y + 1; v < y + 37; ++v)
      for (int u = x + 1; u < x + 37; ++u) blue += px(u, v) == BLUE;
    if (blue < 5) return 0;
  }
  return 1;
}

int main(int argc, char** argv) {
  const double deadline = now() + (argc > 1 ? atof(argv[1]) : 60);
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "board_watch: no display\n");
    return 2;
  }
  const Window root = DefaultRootWindow(d);
  XWindowAttributes a;
  XGetWindowAttributes(d, root, &a);
  printf("ready\n");
  fflush(stdout);
  while (now() < deadline) {
    shot = XGetImage(d, root, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    const double seen = now();
    for (int y = 0; y + 400 < a.height; ++y) {
      for (int x = 0; x + 400 < a.width; ++x) {
        if (px(x, y) != WHITE || px(x + 37, y + 37) != GREY || px(x + 36, y) != WHITE) continue;
        if (board_at(x, y)) {
          printf("%.4f\n", seen);
          return 0;
        }
      }
    }
    XDestroyImage(shot);
    struct timespec pause = {0, 5000000};
    nanosleep(&pause, NULL);
  }
  fprintf(stderr, "board_watch: no whole board within the time\n");
  return 1;
}
