// LytMenu: the file manager's command that downloads a key configuration file into the panel.
#include "shellext/programs.h"

int main(int argc, char** argv) {
    return tav::shellext::runProgram(argc, argv, tav::shellext::Component::Menu,
                                     &tav::shellext::lytMenuMain);
}
