// KORVAline: the hull-design program.
#include "ui/program.h"

int main(int argc, char** argv) { return RunKorvaline(argc, argv); }
