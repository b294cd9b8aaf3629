#include "tools/hullform_math.h"

#include <algorithm>
#include <cmath>

std::vector<double> SimpsonWeights(const std::vector<double>& X) {
  std::vector<double> W(X.size(), 0.0);
  for (size_t i = 0; i + 2 < X.size(); i += 2) {
    const double H = X[i + 2] - X[i];
    if (std::fabs(H) <= 1e-6) continue;
    double R = (X[i + 1] - X[i]) / H;
    if (std::fabs(R) < 0.01) R = std::copysign(0.01, R);
    else if (std::fabs(1 - R) < 0.01) R = 0.99;
    W[i] += H / 6 * (3 * R - 1) / R;
    W[i + 1] += H / 6 / (R * (1 - R));
    W[i + 2] += H / 6 * (2 - 3 * R) / (1 - R);
  }
  return W;
}

TVeskAreaCurveIntegrals IntegrateAreaCurve(const std::vector<double>& X, const std::vector<double>& A, double Origin) {
  const std::vector<double> W = SimpsonWeights(X);
  double Volume = 0, Moment = 0, Inertia = 0;
  for (size_t i = 0; i < X.size() && i < A.size(); ++i) {
    Volume += W[i] * A[i];
    Moment += W[i] * A[i] * X[i];
    Inertia += W[i] * A[i] * (X[i] - Origin) * (X[i] - Origin);
  }
  TVeskAreaCurveIntegrals Result;
  if (Volume == 0) return Result;
  Result.Volume = Volume;
  Result.Centroid = Moment / Volume;
  Result.Gyradius = std::sqrt(std::fabs(Inertia) / Volume);
  return Result;
}

void LackenbyCoefficients(TVeskHalfBody& Body, double CentroidFraction, double GyradiusFraction) {
  const double Cp = Body.PrismaticCoefficient, P = Body.P, X = CentroidFraction;
  const double K2 = GyradiusFraction * GyradiusFraction;
  const double A = (1 - 2 * X) * Cp - (1 - Cp) * P;
  const double B = A != 0 ? Cp * (2 * X - 3 * K2 - (1 - 2 * X) * P) / A : 0;
  Body.A = static_cast<float>(A);
  Body.B = static_cast<float>(B);
  Body.C = static_cast<float>(((1 - Cp) * B - (1 - 2 * X) * Cp) / (1 - P));
}

bool LackenbyChanges(TVeskHalfBody& Aft, TVeskHalfBody& Fore, double Cp, double DCp, double C, double DC) {
  const double Sum = static_cast<double>(Aft.B) + Fore.B;
  if (Sum == 0) return false;
  const double Parallel = static_cast<double>(Fore.C) * Fore.DP - static_cast<double>(Aft.C) * Aft.DP;
  Aft.DCp = static_cast<float>((2 * ((Fore.B - C) * DCp - (Cp + DCp) * DC) - Parallel) / Sum);
  Fore.DCp = static_cast<float>((2 * ((Aft.B + C) * DCp + (Cp + DCp) * DC) + Parallel) / Sum);
  return true;
}

double LackenbyShift(const TVeskHalfBody& Body, double T) {
  const double P = Body.P, DP = Body.DP;
  return T + (1 - T) * (DP / (1 - P) + (T - P) / Body.A * (Body.DCp - DP * (1 - Body.PrismaticCoefficient) / (1 - P)));
}

double TVeskRelaxation::Next() {
  FFactor = std::pow(FFactor, 0.9);
  return FFactor;
}

T3DCoordinate MidshipMapping(const T3DCoordinate& P, double Factor, const T3DCoordinate& Min,
                             const T3DCoordinate& Max, double Slope) {
  const double Y = std::fabs(P.Y), Side = P.Y < 0 ? -1 : 1;
  const double G = P.Z - Slope * Y;
  double BY = (Min.Z - G) / Slope, BZ = Min.Z;
  if (BY > Max.Y) {
    BY = Max.Y;
    BZ = G + Slope * Max.Y;
  }
  const double ToEnd = std::hypot(BY, BZ - G);
  if (!(ToEnd > 0)) return P;
  const double Fraction = std::min(Factor * std::hypot(Y, P.Z - G) / ToEnd, 1.0);
  return SetCoordinate(P.X, static_cast<float>(Side * BY * Fraction), static_cast<float>(G + (BZ - G) * Fraction));
}
