// SPDX-License-Identifier: MIT
// Writes the manual page clusterpop(6) from the game's option table (the one --help prints):
//   clusterpop-gen-man OUT.6 VERSION DATE
#include <fstream>
#include <iostream>

#include "app/Options.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: clusterpop-gen-man OUT.6 VERSION DATE\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << Options::ManPage(argv[2], argv[3]);
    out.close();
    if (!out) {
        std::cerr << "clusterpop-gen-man: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
