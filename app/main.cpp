// The Linux entry point: no command line is read.
#include "app/presentation.h"

int main() { return vesk::runPresentation(); }
