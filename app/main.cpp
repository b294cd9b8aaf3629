// Until the main window exists, the program is the smallest real thing there is.
#include <cstdio>

int main() {
  std::printf("KORVAline hull design (core build, no main window yet)\n");
  return 0;
}
