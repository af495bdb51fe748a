/*
 * Hands the command line to start_application and returns its exit code.
 */
#include "app/start_application.h"

int main(int argc, char** argv) { return start_application(argc, argv); }
