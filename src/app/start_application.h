#pragma once

// The program entry: initialises the units, shows the splash, creates every form in the start-up
// order and runs the event loop. Returns the process exit code.
int start_application(int argc, char** argv);
