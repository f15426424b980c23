// Stands in for the on-panel loader in the transfer tests: records the argument it was started
// with, one line per start, in loader-runs.txt of its working folder (the device's root).
#include <fstream>

int main(int argc, char** argv) {
    std::ofstream runs("loader-runs.txt", std::ios::app);
    runs << (argc > 1 ? argv[1] : "") << '\n';
    return 0;
}
