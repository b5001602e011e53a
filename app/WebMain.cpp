#include "Startup.h"
#include "WebApplicationBackend.h"

// The page's entry: the backend lives as long as the page, and the lesson starts once the page's
// faces are in, since labels size themselves to their text as the form is built.
int main() {
  static numira::web::WebApplicationBackend backend;
  backend.LoadFaces([] { numira::RunNumira(); });
  return 0;
}
