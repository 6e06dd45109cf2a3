// The C library's single-precision maths, as the steps of a race call it (Bullet's rotations,
// damping and joints, our poses), made the same on every C library: each is its double-precision
// function, rounded once to float. Libraries round some float results differently (glibc's and
// musl's sinf differ, and glibc picks versions by processor), so a seed parted between the
// desktop and the page; their double results differ by at most an ulp of a double, which the
// rounding to float hides except within 2^-29 of a tie. These definitions take the place of the
// C library's in every program that links the physics (the linker meets them first).
//
// No headers: their declarations of these very functions would clash; and no built-ins, so
// that the compiler does not turn a double call back into the float one.

extern "C" {
double sin(double) noexcept;
double cos(double) noexcept;
double asin(double) noexcept;
double acos(double) noexcept;
double atan2(double, double) noexcept;
double pow(double, double) noexcept;
double exp2(double) noexcept;
double log2(double) noexcept;
double hypot(double, double) noexcept;

// Referenced by the physics library's link options, so that this file is always linked.
extern const int marbles_portable_maths = 1;

float sinf(float x) noexcept { return static_cast<float>(sin(x)); }
float cosf(float x) noexcept { return static_cast<float>(cos(x)); }
void sincosf(float x, float* s, float* c) noexcept {
  *s = static_cast<float>(sin(x));
  *c = static_cast<float>(cos(x));
}
float asinf(float x) noexcept { return static_cast<float>(asin(x)); }
float acosf(float x) noexcept { return static_cast<float>(acos(x)); }
float atan2f(float y, float x) noexcept { return static_cast<float>(atan2(y, x)); }
float powf(float x, float y) noexcept { return static_cast<float>(pow(x, y)); }
float exp2f(float x) noexcept { return static_cast<float>(exp2(x)); }
float log2f(float x) noexcept { return static_cast<float>(log2(x)); }
float hypotf(float x, float y) noexcept { return static_cast<float>(hypot(x, y)); }
}
