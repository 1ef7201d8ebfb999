// SPDX-License-Identifier: MIT
#include "app/App.h"

// Hands the command line to App::Main and returns its result.
int main(int argc, char** argv) {
    return App::Main(argc, argv);
}
