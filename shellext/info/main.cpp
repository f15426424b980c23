// LytInfo: the info tip of key configuration files for the file manager.
#include "shellext/programs.h"

int main(int argc, char** argv) {
    return tav::shellext::runProgram(argc, argv, tav::shellext::Component::Info,
                                     &tav::shellext::lytInfoMain);
}
