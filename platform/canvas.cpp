#include "platform/canvas.h"

#include <algorithm>
#include <cctype>

bool SameFontName(const std::string& A, const std::string& B) {
  return std::equal(A.begin(), A.end(), B.begin(), B.end(), [](unsigned char X, unsigned char Y) {
    return std::tolower(X) == std::tolower(Y);
  });
}

int StatefulCanvas::GetFontHeight() const {
  if (FState.FontHeight > 0) return FState.FontHeight;
  return std::max((FState.FontSize * DpiX() + 36) / 72, 1);
}
