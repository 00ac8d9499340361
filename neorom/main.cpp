#include "cli.hpp"

int main(int argc, char** argv) { return neo::rom::run(argc, argv, neo::standard_console()); }
