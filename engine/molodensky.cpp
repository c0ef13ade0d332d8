// The abridged Molodensky computation, evaluated step by step with the roundings to double
// that fix the last bits of its results.
#include "engine/molodensky.h"

#include "platform/float_errors.h"

#include <cmath>

namespace geodatum {

namespace {

// Beyond this magnitude the x87 sine and cosine give up reducing their argument; the
// computation takes both as 0 there.
constexpr long double HugeAngle = 0x1p63L;

bool IsHugeAngle(long double x) noexcept {
    return std::isfinite(x) && std::fabs(x) >= HugeAngle;
}

// A point is computed once with the flags tested at its end (TCheckAtEnd). Only when an error
// flag is then raised, or a result is not a finite number, is it computed again with the flags
// tested after each step (TCheckEachStep), which throws the first error of the point. Both run
// the same steps below, and in both every checked value goes through memory (Settle), so the
// compiler moves no operation past the flag test that covers it.

// The checked path: each checked value throws the error it raised at once.
struct TCheckEachStep {
    template <typename T> static T Value(T value) { return Checked(value); }
    static void Flags() { RaiseFloatErrors(); }
    // A sum of step 9; one that is not a finite number is an invalid operation. The steps raise
    // no flag for an infinite height, which only its own sum meets, nor for a quiet NaN
    // anywhere, so this is where such a point fails, and no value that is not a number reaches
    // a file or the screen.
    static long double Sum(long double sum) {
        const long double settled = Checked(sum);
        if (!std::isfinite(settled)) {
            throw EInvalidOp();
        }
        return settled;
    }
};

// The fast path: values are only settled; the caller tests the flags and the sums once.
struct TCheckAtEnd {
    template <typename T> static T Value(T value) noexcept { return Settle(value); }
    static void Flags() noexcept {}
    static long double Sum(long double sum) noexcept { return Settle(sum); }
};

// Rounds an extended value to double where the formulas store a double. Only the conversions
// of the angles can overflow here; every other rounding is of a bounded value, and each step
// is checked once at its end.
double ToDouble(long double x) noexcept {
    return static_cast<double>(x);
}

// (angle * pi) / 180 in extended, rounded to double; overflow is raised here when the radian
// value does not fit a double.
template <typename TCheck> double ToRadians(long double degrees) {
    return TCheck::Value(ToDouble((degrees * Pi) / 180.0L));
}

// (value * 180) / pi in extended.
long double ToDegrees(long double radians) noexcept {
    return (radians * 180.0L) / Pi;
}

struct TSinCos {
    long double Sin;
    long double Cos;
};

// Sine and cosine of one angle with a single argument reduction; invalid for an infinity.
// sincosl serves phi and lambda, sinl (SinExtended) serves 2 phi. The C library (glibc on
// x86-64) computes both for the 80-bit format with the same code: the same reduction to
// [-pi/4, pi/4], the same sine and cosine kernels chosen by the same quadrant. So the sine
// sincosl gives has the bits of sinl for the same argument.
template <typename TCheck> TSinCos SinCos(double x) {
    TSinCos result{0.0L, 0.0L};
    const long double angle = x;
    if (!IsHugeAngle(angle)) {
        sincosl(angle, &result.Sin, &result.Cos);
    }
    result.Sin = Settle(result.Sin);
    result.Cos = Settle(result.Cos);
    TCheck::Flags();
    return result;
}

// The working record of one computation: the row's parameters, the terms and the trigonometric
// values of the point, filled in by the steps below in order.
struct TWork {
    long double a;
    long double f;
    TDatumShift shift;
    TMolodenskyTerms terms;
    double phiRad;
    long double sinPhi;
    long double cosPhi;
    double lambdaRad;
    long double sinLambda;
    long double cosLambda;
};

// Steps 1 to 3: the terms that depend on the row alone.
void ComputeEllipsoidTerms(TWork& w, const TTransformation& row) noexcept {
    w.a = row.Source.A;
    w.f = row.Source.F;
    w.shift = row.Shift;
    w.terms.E2 = 2.0L * w.f - w.f * w.f;
    w.terms.DA = row.Target.A - w.a;
    w.terms.DF = row.Target.F - w.f;
}

template <typename TCheck> void ComputeLatitudeTrig(TWork& w, long double latitude) {
    w.phiRad = ToRadians<TCheck>(latitude);
    const TSinCos phi = SinCos<TCheck>(w.phiRad);
    w.sinPhi = phi.Sin;
    w.cosPhi = phi.Cos;
}

template <typename TCheck> void ComputeLongitudeTrig(TWork& w, long double longitude) {
    w.lambdaRad = ToRadians<TCheck>(longitude);
    const TSinCos lambda = SinCos<TCheck>(w.lambdaRad);
    w.sinLambda = lambda.Sin;
    w.cosLambda = lambda.Cos;
}

// Steps 4 and 5: the radii of curvature N and M.
template <typename TCheck> void ComputeRadii(TWork& w) {
    const double q = ToDouble(w.terms.E2 * w.sinPhi * w.sinPhi);
    const double root = ToDouble(std::sqrt(1.0L - q));
    w.terms.N = Settle(w.a / root);
    const double v = ToDouble(1.0L - q);
    w.terms.M = TCheck::Value((1.0L - w.terms.E2) * w.terms.N / v);
}

// a*df + f*da, the flattening term shared by the latitude and height changes.
double FlatteningTerm(const TWork& w) noexcept {
    return ToDouble(w.a * w.terms.DF + w.f * w.terms.DA);
}

// Step 6: the change of latitude, degrees.
template <typename TCheck> long double DeltaLatitude(const TWork& w) {
    const double k = FlatteningTerm(w);
    // 2 * phiRad is exact in extended; its sine is taken in extended like every other.
    const long double sin2Phi =
        TCheck::Value(SinExtended(2.0L * static_cast<long double>(w.phiRad)));
    const double t1 = ToDouble(sin2Phi * k);
    const double t2 = ToDouble(w.sinPhi * w.shift.DX * w.cosLambda);
    const double t3 = ToDouble(w.sinPhi * w.shift.DY * w.sinLambda);
    const double t4 = ToDouble(w.cosPhi * w.shift.DZ);
    const double sum = ToDouble(static_cast<long double>(t1) - t2 - t3 + t4);
    const double r = ToDouble(1.0L / w.terms.M);
    const long double deltaPhiRad = static_cast<long double>(r) * sum;
    return TCheck::Value(ToDegrees(deltaPhiRad));
}

// Step 7: the change of longitude, degrees. N cos(phi) is 0 for a latitude of 2^63 radians or
// more, and the division raises division by zero.
template <typename TCheck> long double DeltaLongitude(const TWork& w) {
    const double u1 = ToDouble(w.sinLambda * w.shift.DX);
    const double u2 = ToDouble(w.cosLambda * w.shift.DY);
    const double sum = ToDouble(-static_cast<long double>(u1) + u2);
    const double d = ToDouble(w.cosPhi * w.terms.N);
    const double r = TCheck::Value(ToDouble(1.0L / d));
    const long double deltaLambdaRad = static_cast<long double>(r) * sum;
    return TCheck::Value(ToDegrees(deltaLambdaRad));
}

// Step 8: the change of ellipsoidal height, metres, a double.
template <typename TCheck> double DeltaHeight(const TWork& w) {
    const double k = FlatteningTerm(w);
    const double t1 = ToDouble(w.sinPhi * k * w.sinPhi);
    const double t2 = ToDouble(w.cosPhi * w.shift.DX * w.cosLambda);
    const double t3 = ToDouble(w.cosPhi * w.shift.DY * w.sinLambda);
    const double t4 = ToDouble(w.sinPhi * w.shift.DZ);
    return TCheck::Value(ToDouble(static_cast<long double>(t1) - w.terms.DA + t2 + t3 + t4));
}

// Steps 1 to 8 for (phi, lambda), already read through memory under a guard.
template <typename TCheck>
TGeoChange ComputeChange(const TTransformation& row, long double phi, long double lambda,
                         bool withHeight) {
    TWork w{};
    ComputeEllipsoidTerms(w, row);
    ComputeLatitudeTrig<TCheck>(w, phi);
    ComputeRadii<TCheck>(w);
    ComputeLongitudeTrig<TCheck>(w, lambda);

    TGeoChange change{};
    change.DeltaLatitude = DeltaLatitude<TCheck>(w);
    change.DeltaLongitude = DeltaLongitude<TCheck>(w);
    if (withHeight) {
        change.DeltaHeight = DeltaHeight<TCheck>(w);
    }
    return change;
}

// Steps 1 to 9: the point with its changes added.
template <typename TCheck>
TGeoPoint ComputePoint(const TTransformation& row, const TGeoPoint& point, bool withHeight) {
    TGeoPoint result = point;
    const long double phi = Settle(point.Latitude);
    const long double lambda = Settle(point.Longitude);
    const TGeoChange change = ComputeChange<TCheck>(row, phi, lambda, withHeight);
    result.Latitude = TCheck::Sum(phi + change.DeltaLatitude);
    result.Longitude = TCheck::Sum(lambda + change.DeltaLongitude);
    if (withHeight) {
        result.Height = TCheck::Sum(Settle(point.Height) + change.DeltaHeight);
    }
    return result;
}

// True when the fast path ended with an error flag raised; the flags are then cleared for the
// checked path to raise them again, step by step.
bool FastPathFailed() noexcept {
    if (!FloatErrorRaised()) {
        return false;
    }
    ClearFloatErrors();
    return true;
}

} // namespace

long double SinExtended(long double x) noexcept {
    if (IsHugeAngle(x)) {
        return 0.0L;
    }
    return std::sin(x);
}

long double CosExtended(long double x) noexcept {
    if (IsHugeAngle(x)) {
        return 0.0L;
    }
    return std::cos(x);
}

TGeoChange MolodenskyTransform(const TTransformation& row, long double latitude,
                               long double longitude, bool withHeight) {
    const TFloatGuard guard;
    // Read through memory so that no arithmetic on them runs before the guard cleared the flags.
    const long double phi = Settle(latitude);
    const long double lambda = Settle(longitude);
    const TGeoChange change = ComputeChange<TCheckAtEnd>(row, phi, lambda, withHeight);
    if (FastPathFailed()) {
        return ComputeChange<TCheckEachStep>(row, phi, lambda, withHeight);
    }
    return change;
}

// Computes the changes as MolodenskyTransform does and adds them under the same guard, so that
// the environment is saved and restored once a point.
std::optional<TGeoPoint> TransformPoint(int index, const TGeoPoint& point, bool withHeight) {
    const TTransformation* row = FindTransformation(index);
    if (row == nullptr) {
        return std::nullopt;
    }
    const TFloatGuard guard;
    const TGeoPoint result = ComputePoint<TCheckAtEnd>(*row, point, withHeight);
    const bool finite = std::isfinite(result.Latitude) && std::isfinite(result.Longitude) &&
                        (!withHeight || std::isfinite(result.Height));
    if (FastPathFailed() || !finite) {
        return ComputePoint<TCheckEachStep>(*row, point, withHeight);
    }
    return result;
}

} // namespace geodatum
