#pragma once

namespace numira {

// Builds the lesson's window and runs it until it closes. Each platform's entry point sets up its
// presentation first; this part is the same everywhere.
int RunNumira();

}  // namespace numira
